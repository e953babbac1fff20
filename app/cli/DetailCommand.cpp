// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli detail: the detail view of one stored report, as the tab "Статистика" shows it after the row's
// statistics button: the nine cells of "Общие данные", the debris grid, the production grid and the simulator
// text, one tab-separated line each (caption, then the values; an empty cell stays an empty field). With
// --filled the report is shown as the tab shows it: the sections it lacks from the newest older report of its
// planet that has them (the full costs, the debris and the production count with them), and before the
// simulator text (which keeps the report's own values) one line "Раздел" per section frame shown, with its
// caption ("Флот (доклад от 14.06.2026 12:00:00)"). With --server ADDRESS the report is the alliance archive's
// (--db still gives the universe's speed and drive levels), and a last line "Добавил" names the login that added
// it and the time the server got it, in this computer's time zone.
//
//   talvir-cli detail --db zartadb.mdb --uni 3 --id 17 --own 1:100:5
//   Дата<TAB>15.06.2026 11:30:00   ...   Флот<TAB>6000<TAB>6000<TAB>12000   ...   Металл<TAB>798<TAB>9576<TAB>19152
//   Симулятор<TAB>Сырье на Колония [1:90:5] (Игрок 'Анна ') на 15.06.2026 11:30:00\t\tметалла: ...
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "ServerLogin.h"
#include "browse/AddedBy.h"
#include "browse/OlderSections.h"
#include "browse/ResultSet.h"
#include "fleet/ReportDetail.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/UniverseStore.h"
#include "universe/Settings.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "detail";

struct Options
{
    std::filesystem::path db;
    std::int16_t universe = 0;
    std::int64_t id = 0;
    storage::OwnPlanetRow own;
    std::optional<std::string> speed;  // as typed into the universe tab's speed box
    bool filled = false;               // --filled: the sections the report lacks from older reports
    std::optional<std::string> server; // --server ADDRESS: the report of the alliance archive
};

// "G:S:P" as the own planet's three texts.
bool readOwnPlanet(const std::string& text, storage::OwnPlanetRow& own)
{
    const auto planet = planetCoordinates(text);
    if (!planet)
        return false;
    own.galaxy = std::to_string((*planet)[0]);
    own.system = std::to_string((*planet)[1]);
    own.position = std::to_string((*planet)[2]);
    return true;
}

bool readDigits(const std::string& text, std::int64_t& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Reads "--name value" and "--name=value"; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& o)
{
    std::optional<OptionValues> given = OptionValues::read(args, {"filled"});
    if (!given)
        return false;
    o.filled = given->takeFlag("filled");
    auto take = [&](const char* name) { return given->take(name); };
    const auto db = take("db");
    const auto uni = take("uni");
    const auto id = take("id");
    const auto own = take("own");
    o.speed = take("speed");
    o.server = take("server");
    if (o.server && o.server->empty())
        return false;
    if (!db || db->empty() || !uni || !id || !own || !given->empty())
        return false;
    o.db = *db;
    std::int64_t number = 0;
    if (!readDigits(*uni, number) || number > 32767)
        return false;
    o.universe = static_cast<std::int16_t>(number);
    return readDigits(*id, o.id) && readOwnPlanet(*own, o.own);
}

std::string line(std::string_view caption, std::initializer_list<std::string> values)
{
    std::string out(caption);
    for (const std::string& v : values) {
        out += '\t';
        out += escapeField(v);
    }
    out += '\n';
    return out;
}

int runDetail(const std::vector<std::string>& args)
{
    Options o;
    if (!readOptions(args, o))
        return usageError(kName);

    try {
        storage::ArchiveLock lock;
        if (const int refused = openCommandArchive(o.db, storage::ArchiveNeed::MustExist, lock))
            return refused;
        std::optional<storage::ServerConnection> server;
        if (o.server) {
            server = connectServer(*o.server);
            if (!server)
                return 1;
        }
        const std::optional<RowCopy> row = server ? browse::loadRowById(*server, o.id, o.universe, o.own)
                                                  : browse::loadRowById(o.db, o.id, o.universe, o.own);
        if (!row) {
            std::cerr << "Доклад с ID " << o.id << " во вселенной " << o.universe << " не найден.\n";
            return 1;
        }
        // The universe's stored speed and drive levels, as the window's detail tab takes them; --speed overrides
        // the stored speed.
        storage::UniverseRow stored;
        for (const storage::UniverseRow& u : storage::UniverseStore(o.db).loadUniverses())
            if (universe::parseWholeInt16(u.number) == o.universe)
                stored = u;
        const std::string speed = o.speed.value_or(stored.speed);
        std::vector<browse::FilledSections> filled;
        fleet::OlderReports older{};
        if (o.filled) {
            if (server) {
                filled = browse::olderSections(*server, {browse::RowFields(*row)});
            } else {
                storage::Connection connection = storage::Connection::openExisting(o.db, true);
                filled = browse::olderSections(connection, {browse::RowFields(*row)});
            }
            for (std::size_t s = 0; s < older.size() && !filled.empty(); ++s)
                older[s] = filled[0].from[s].get();
        }
        const fleet::ReportDetail d =
            fleet::fillReportDetail(*row, fleet::OwnPlanet{o.own.galaxy, o.own.system, o.own.position, ""},
                                    {stored.jetDrive, stored.impulseDrive, stored.hyperspaceDrive}, speed, older);

        std::string out;
        for (std::size_t i = 0; i < d.general.size(); ++i)
            out += line(fleet::kGeneralCaptions[i], {d.general[i]});
        for (std::size_t r = 0; r < d.debris.size(); ++r)
            out += line(fleet::kDebrisRows[r], {d.debris[r][0], d.debris[r][1], d.debris[r][2]});
        for (std::size_t r = 0; r < d.production.size(); ++r)
            out += line(fleet::kProductionRows[r], {d.production[r][0], d.production[r][1], d.production[r][2]});
        if (o.filled)
            for (std::size_t s = 0; s < d.sections.size(); ++s)
                if (d.sections[s])
                    out += line("Раздел", {fleet::sectionCaption(s, d)});
        out += line("Симулятор", {d.simText});
        if (server)
            if (const auto added = browse::addedBy(*server, std::to_string(o.universe), *row))
                out +=
                    line("Добавил", {added->sender, DateTime::localFromSeconds(added->receivedSeconds).displayText()});
        std::cout << out;
        if (!outputWritten())
            return 1;
        if (!d.speedAccepted) {
            std::cerr << "Скорость вселенной \"" << speed
                      << "\" не целое число от 1: производство ресурсов не рассчитано.\n";
            return 1;
        }
        return 0;
    } catch (const storage::ServerError& e) {
        std::cout.flush();
        std::cerr << e.what() << "\n";
        logFailure(kName, e.reason());
        return 1;
    } catch (const storage::Error& e) {
        std::cout.flush();
        std::cerr << "Ошибка базы данных: " << e.what() << "\n";
        logFailure(kName, e.what());
        return 1;
    }
}

const Registration kRegistration{
    kName, "detail --db PATH --uni N --id ID --own G:S:P [--speed S] [--filled] [--server ADDRESS]", runDetail};

} // namespace

} // namespace talvir::cli
