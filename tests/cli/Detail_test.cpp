// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli detail, run as a user runs it: one stored report's detail view as caption/value lines.
#include "intake/ReportRecord.h"
#include "storage/ReportStore.h"
#include "storage/UniverseStore.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir {
namespace {

intake::ReportRecord colony()
{
    intake::ReportRecord rec;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        rec.at(j) = "0";
    using F = intake::Field;
    rec[F::GalaxyID] = "1";
    rec[F::SolarsystemID] = "90";
    rec[F::PlanetID] = "5";
    rec[F::date] = "06.15.2026 11:30:00"; // month first, as the parser composes it
    rec[F::nic] = "O'Neil";
    rec[F::aliance] = "--";
    rec[F::metka] = "ферма";
    rec[F::PlanetName] = "Колония";
    rec[F::Metal] = "1000";
    rec[F::Crystal] = "250";
    rec[F::SmallTransport] = "10";
    rec[F::RocketLauncher] = "1";
    rec[F::InterceptorMissile] = "20";
    rec[F::MetalMine] = "10";
    rec[F::DeuteriumSynthesizer] = "1";
    rec[F::AssaultPower] = "40000";
    rec[F::DefencePower] = "2000";
    rec[F::HasFleet] = "1";
    rec[F::HasDefence] = "1";
    rec[F::HasBuildings] = "1";
    rec[F::Uni] = "3";
    return rec;
}

class DetailCommand : public ::testing::Test
{
  protected:
    // Universe 3 at speed 2; report 1 in it, report 2 (a name with a tab) in it, report 3 in universe 4.
    void SetUp() override
    {
        storage::UniverseStore(m_db.path()).insertUniverse({"3", "2", "6", "4", "2", "0"}, {{"1", "100", "5", "Дом"}});
        intake::ReportRecord tabbed = colony();
        tabbed[intake::Field::PlanetName] = "Новая\tколония";
        intake::ReportRecord other = colony();
        other[intake::Field::Uni] = "4";
        storage::ReportStore(m_db.path()).saveBatch({colony(), tabbed, other});
    }

    test::CliRun detail(const std::string& id, std::vector<std::string> more = {}, const std::string& to = "")
    {
        std::vector<std::string> args{"detail", "--db",   m_db.path().string(), "--uni", "3", "--id", id,
                                      "--own",  "1:100:5"};
        args.insert(args.end(), more.begin(), more.end());
        return test::runCli(args, "", to);
    }

    test::TempDatabase m_db;
};

const std::string kGeneral = "Дата\t15.06.2026 11:30:00\n"
                             "Тип\tПланета\n"
                             "Координаты\t[1:90:5]\n"
                             "Расстояние\t3650\n"
                             "Название\tКолония\n"
                             "Ник\tO'Neil\n"
                             "Метка\tферма\n"
                             "Полная стоимость флота\t40000\n"
                             "Полная стоимость обороны\t2000\n"
                             "Флот\t6000\t6000\t12000\n"
                             "Оборона (ОВО)\t600\t0\t600\n";

// The simulator line with its tabs written as \t: the header, then 64 items.
std::string simulatorLine(const std::string& name)
{
    return "Симулятор\tСырье на " + name +
           " [1:90:5] (Игрок 'O'Neil ') на 15.06.2026 11:30:00\\t"
           "\\tметалла: 1000\\tкристалла: 250\\tдейтерия: \\tэнергии: "
           "\\tМалый транспорт 10\\tБольшой транспорт \\tЛёгкий истребитель. \\tТяжёлый истребитель \\tКрейсер "
           "\\tЛинкор \\tПереработчик \\tШпионский зонд \\tБомбардировщик. \\tКолонизатор \\tЛинейный крейсер "
           "\\tУничтожитель \\tЗвезда смерти \\tСолнечный спутник "
           "\\tРакетная установка 1\\tЛёгкий лазер \\tТяжёлый лазер \\tПушка Гаусса \\tИонное орудие "
           "\\tПлазменное орудие \\tМалый щитовой купол \\tБольшой щитовой купол \\tРакета-перехватчик 20"
           "\\tМежпланетная ракета "
           "\\tЛунная база \\tСенсорная фаланга  \\tВорота \\tРудник по добыче металла 10"
           "\\tРудник по добыче кристалла \\tСинтезатор дейтерия 1\\tСолнечная электростанция "
           "\\tТермоядерная электростанция \\tФабрика роботов \\tФабрика нанитов \\tВерфь \\tХранилище металла "
           "\\tХранилище кристалла \\tЁмкость для дейтерия \\tИсследовательская лаборатория \\tСклад альянса "
           "\\tРакетная шахта \\tТерраформер "
           "\\tСила атаки 40000\\tСила обороны 2000"
           "\\tШпионаж \\tКомпьютерная технология \\tОружейная технология \\tЩитовая технология "
           "\\tБроня космических кораблей \\tЭнергетическая технология \\tГиперпространственная технология "
           "\\tРеактивный двигатель \\tИмпульсный двигатель \\tГиперпространственный двигатель "
           "\\tЛазерная технология \\tИонная технология \\tПлазменная технология \\tГравитационная технология "
           "\\tМежгалактическая исследовательская сеть \\tЭкспедиционная технология \n";
}

TEST_F(DetailCommand, PrintsTheDetailViewAtTheUniversesStoredSpeed)
{
    const test::CliRun run = detail("1");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // Speed 2: metal mine 10 gives 798 × 2 an hour; the crystal row is empty (no mine), its fields kept.
    EXPECT_EQ(run.out, kGeneral +
                           "Металл\t1596\t19152\t38304\n"
                           "Кристалл\t\t\t\n"
                           "Деитерей\t26\t312\t624\n" +
                           simulatorLine("Колония"));
}

TEST_F(DetailCommand, SpeedOptionAndEscapedValues)
{
    test::CliRun run = detail("1", {"--speed", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("Металл\t798\t9576\t19152\nКристалл\t\t\t\nДеитерей\t13\t156\t312\n"), std::string::npos)
        << run.out;

    // A tab inside a value is written as \t, so every line keeps its fields.
    run = detail("2");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("\nНазвание\tНовая\\tколония\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(simulatorLine("Новая\\tколония")), std::string::npos) << run.out;
}

// A later probe of Колония that brought only its resources (report 4): as stored, it has no fleet, defence or
// buildings to count; with --filled they come from report 1, as the tab shows them, and say so, while the
// simulator text keeps the probe's own empty sections.
TEST_F(DetailCommand, FilledShowsTheSectionsTheReportLacksFromTheOlderReport)
{
    intake::ReportRecord probe;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        probe.at(j) = "0";
    for (const auto f :
         {intake::Field::GalaxyID, intake::Field::SolarsystemID, intake::Field::PlanetID, intake::Field::nic,
          intake::Field::aliance, intake::Field::metka, intake::Field::PlanetName, intake::Field::Uni})
        probe[f] = colony()[f];
    probe[intake::Field::date] = "06.15.2026 14:00:00";
    probe[intake::Field::Metal] = "5000";
    storage::ReportStore(m_db.path()).saveBatch({probe});

    const test::CliRun stored = detail("4");
    EXPECT_EQ(stored.code, 0) << stored.err;
    EXPECT_NE(stored.out.find("Полная стоимость флота\t\nПолная стоимость обороны\t\nФлот\t0\t0\t0\n"),
              std::string::npos)
        << stored.out;
    EXPECT_EQ(stored.out.find("Раздел\t"), std::string::npos);

    const test::CliRun run = detail("4", {"--filled"});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string from = " (доклад от 15.06.2026 11:30:00)";
    const std::string expected = "Полная стоимость флота\t40000\nПолная стоимость обороны\t2000\n"
                                 "Флот\t6000\t6000\t12000\nОборона (ОВО)\t600\t0\t600\n"
                                 "Металл\t1596\t19152\t38304\nКристалл\t\t\t\nДеитерей\t26\t312\t624\n"
                                 "Раздел\tФлот" +
                                 from + "\nРаздел\tОборона" + from + "\nРаздел\tПостройки" + from +
                                 "\nСимулятор\tСырье на Колония [1:90:5] (Игрок 'O'Neil ') на 15.06.2026 14:00:00\\t"
                                 "\\tметалла: 5000\\t";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\\tМалый транспорт \\t"), std::string::npos) << run.out;
    // Report 1 itself holds every section it shows: no older report, the plain captions.
    const test::CliRun deep = detail("1", {"--filled"});
    EXPECT_NE(deep.out.find("Раздел\tФлот\nРаздел\tОборона\nРаздел\tПостройки\nСимулятор\t"), std::string::npos)
        << deep.out;
}

TEST_F(DetailCommand, ASpeedTheProductionCannotUseIsSaidAndFails)
{
    for (const char* speed : {"0", "1.5", "x"}) {
        SCOPED_TRACE(speed);
        const test::CliRun run = detail("1", {"--speed", speed});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, kGeneral + "Металл\t\t\t\nКристалл\t\t\t\nДеитерей\t\t\t\n" + simulatorLine("Колония"));
        EXPECT_EQ(run.err, "Скорость вселенной \"" + std::string(speed) +
                               "\" не целое число от 1: производство ресурсов не рассчитано.\n");
    }
}

TEST_F(DetailCommand, UnknownIdsAndIdsOfAnotherUniverse)
{
    for (const char* id : {"3", "99"}) {
        SCOPED_TRACE(id);
        const test::CliRun run = detail(id);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Доклад с ID " + std::string(id) + " во вселенной 3 не найден.\n");
    }
    // Report 3 is found in its own universe.
    const test::CliRun run = test::runCli(
        {"detail", "--db", m_db.path().string(), "--uni", "4", "--id", "3", "--own", "1:100:5", "--speed", "1"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, kGeneral.size()), kGeneral);
}

TEST_F(DetailCommand, WrongArgumentsMissingArchiveAndRefusedOutput)
{
    const std::string usage =
        "Использование: talvir-cli detail --db PATH --uni N --id ID --own G:S:P [--speed S] [--filled] "
        "[--server ADDRESS]\n";
    const std::vector<std::vector<std::string>> wrong = {
        {"detail", "--db", m_db.path().string(), "--uni", "3", "--own", "1:100:5"},
        {"detail", "--db", m_db.path().string(), "--uni", "3", "--id", "x1", "--own", "1:100:5"},
        {"detail", "--db", m_db.path().string(), "--uni", "3", "--id", "1", "--own", "1:100"},
        {"detail", "--db", m_db.path().string(), "--uni", "3", "--id", "1", "--own", "1:100:5", "--fleet", "1"},
        {"detail", "--db", m_db.path().string(), "--uni", "3", "--id", "1", "--own", "1:100:5", "--filled=1"},
        {"detail", "--db", m_db.path().string(), "--uni", "x", "--id", "1", "--own", "1:100:5"},
    };
    for (const auto& args : wrong) {
        const test::CliRun run = test::runCli(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, usage);
    }

    const std::string missing = (m_db.directory() / "none.mdb").string();
    test::CliRun run = test::runCli({"detail", "--db", missing, "--uni", "3", "--id", "1", "--own", "1:100:5"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "Файл базы данных «" + missing + "» не найден.\n");
    EXPECT_FALSE(std::filesystem::exists(missing));

    run = detail("1", {}, "/dev/full");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Не удалось записать стандартный вывод.\n");
}

} // namespace
} // namespace talvir
