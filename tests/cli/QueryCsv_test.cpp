// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli query --format: tsv is the default and unchanged; csv is the file "Экспорт списка…" writes,
// read back by Python's csv module, with the description on standard error.
#include "browse/ArchiveFixture.h"
#include "support/CliRun.h"
#include "support/PythonCsv.h"
#include "support/TempDatabase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir {
namespace {

class QueryFormat : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        test::storeReports(m_db.path(), {{.galaxy = 1,
                                          .system = 90,
                                          .position = 5,
                                          .date = "2026-06-15 11:30:00",
                                          .nic = "+Вася",
                                          .metka = "--",
                                          .planetName = "Дом, \"милый\"",
                                          .metal = 368769779,
                                          .energy = -20,
                                          .assaultPower = 10000000000.0},
                                         {.galaxy = 1,
                                          .system = 101,
                                          .position = 5,
                                          .date = "2026-06-15 09:00:00",
                                          .nic = "Анна",
                                          .metka = "=1+1",
                                          .planetName = "Дом\nдва",
                                          .sections = ""}});
    }

    std::vector<std::string> query(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args{"query",   "--db",  m_db.path().string(), "--uni", "3", "--own",
                                      "1:100:5", "--now", "2026-06-15 12:00:00"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    test::TempDatabase m_db;
};

const std::string kDescription = "От планеты [1:100:5]  С расстояние до 20001 сортировка По времени По убыванию\n";

TEST_F(QueryFormat, TsvIsTheDefault)
{
    const test::CliRun plain = test::runCli(query());
    const test::CliRun tsv = test::runCli(query({"--format", "tsv"}));
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(tsv.code, 0);
    EXPECT_EQ(tsv.out, plain.out);
    EXPECT_EQ(tsv.err, "");
    EXPECT_EQ(plain.out.rfind(kDescription + "1\t3650\t1\t90\t5\tДом, \"милый\"\t+Вася\t--\t368769779\t", 0), 0u);
    EXPECT_NE(plain.out.find("\tДом\\nдва\t"), std::string::npos);
    // The loot columns as plain numbers, then the sections the report held (none: "-"), the empty sender and
    // the fleet and defence the list counts ("?" when no report saw them).
    EXPECT_NE(plain.out.find("\t15.06.2026 11:30:00\t184384890\t7376\t--\tfd\t\t10000000000\t\t0\t\n"),
              std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("\t15.06.2026 09:00:00\t0\t0\t--\t-\t\t?\t\t?\t\n"), std::string::npos) << plain.out;
}

TEST_F(QueryFormat, CsvIsTheExportFile)
{
    const test::CliRun run = test::runCli(query({"--format=csv"}));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, kDescription);
    EXPECT_EQ(run.out.rfind("\xEF\xBB\xBFID,Расстояние,Галактика,Система,Позиция,Планета,Ник,Метка,Металл,Кристалл,"
                            "Дейтерий,Энергия,Флот,Оборона,Дата,Добыча,Б. тр.,Добыча/ч,Разделы,Добавил,Флот (учтённый),"
                            "Флот: доклад,Оборона (учтённая),Оборона: доклад\r\n",
                            0),
              0u);
    const auto file = m_db.directory() / "list.csv";
    std::ofstream(file, std::ios::binary) << run.out;
    const auto rows = test::readCsvWithPython(file);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[1], (std::vector<std::string>{"1",
                                                    "3650",
                                                    "1",
                                                    "90",
                                                    "5",
                                                    "Дом, \"милый\"",
                                                    "'+Вася",
                                                    "--",
                                                    "368769779",
                                                    "0",
                                                    "0",
                                                    "-20",
                                                    "10000000000",
                                                    "0",
                                                    "15.06.2026 11:30:00",
                                                    "184384890",
                                                    "7376",
                                                    "--",
                                                    "fd",
                                                    "",
                                                    "10000000000",
                                                    "",
                                                    "0",
                                                    ""}));
    EXPECT_EQ((*rows)[2][5], "Дом\nдва");
    EXPECT_EQ((*rows)[2][7], "'=1+1");
    EXPECT_EQ((*rows)[2][18], "-"); // no sections: no apostrophe, as the mark "--"

    // A page of the list: the header and that page's rows; a page past the end writes nothing.
    const test::CliRun page = test::runCli(query({"--format", "csv", "--page", "1"}));
    EXPECT_EQ(page.out, run.out);
    const test::CliRun past = test::runCli(query({"--format", "csv", "--page", "2"}));
    EXPECT_EQ(past.code, 1);
    EXPECT_EQ(past.out, "");
    EXPECT_EQ(past.err, kDescription + "Не удалось обнаружить докладов.\n");
}

TEST_F(QueryFormat, OtherFormatsAreRefused)
{
    for (const char* format : {"xlsx", "CSV", ""}) {
        SCOPED_TRACE(format);
        const test::CliRun run = test::runCli(query({"--format", format}));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--format tsv|csv"), std::string::npos) << run.err;
    }
    // Standard output that cannot be written is a failure.
    const test::CliRun full = test::runCli(query({"--format", "csv"}), "", "/dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("Не удалось записать стандартный вывод."), std::string::npos) << full.err;
}

} // namespace
} // namespace talvir
