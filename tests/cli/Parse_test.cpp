// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli parse, run as a user runs it: the built program, a file or standard input, its exit code and
// both output streams.
#include "intake/ReportParser.h"
#include "intake/ReportRecord.h"
#include "support/RecordDump.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace talvir {
namespace {

namespace fs = std::filesystem;

const std::string kFailed = "Не удалось обработать доклад.\n";
const std::string kFixtureClock = "2026-01-02 10:00:00";

class ScratchDir
{
  public:
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "talvir-parse-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~ScratchDir() { fs::remove_all(m_path); }
    fs::path file(const std::string& name) const { return m_path / name; }

  private:
    fs::path m_path;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct CliRun
{
    int code = -1;
    std::string out;
    std::string err;
};

// Runs talvir-cli parse with `args`; `input` becomes its standard input (empty input when nullopt).
CliRun runParse(const std::vector<std::string>& args, const std::optional<std::string>& input = std::nullopt)
{
    ScratchDir dir;
    writeFile(dir.file("in"), input.value_or(""));
    std::string command = shellQuoted(TALVIR_CLI_PATH) + " parse";
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    command += " <" + shellQuoted(dir.file("in").string()) + " >" + shellQuoted(dir.file("out").string()) + " 2>" +
               shellQuoted(dir.file("err").string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(dir.file("out"));
    run.err = readFile(dir.file("err"));
    return run;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A JSON string starting at text[pos] ('"'); pos ends behind its closing quote.
std::optional<std::string> readJsonString(const std::string& text, std::size_t& pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string value;
    auto hex4 = [&](std::size_t at) -> std::optional<char32_t> {
        if (at + 4 > text.size())
            return std::nullopt;
        return static_cast<char32_t>(std::stoul(text.substr(at, 4), nullptr, 16));
    };
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return value;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt; // raw control characters are not JSON
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++pos >= text.size())
            return std::nullopt;
        switch (text[pos]) {
        case '"':
            value += '"';
            break;
        case '\\':
            value += '\\';
            break;
        case '/':
            value += '/';
            break;
        case 'b':
            value += '\b';
            break;
        case 'f':
            value += '\f';
            break;
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case 't':
            value += '\t';
            break;
        case 'u': {
            auto code = hex4(pos + 1);
            if (!code)
                return std::nullopt;
            pos += 4;
            if (*code >= 0xD800 && *code <= 0xDBFF && text.compare(pos + 1, 2, "\\u") == 0) {
                const auto low = hex4(pos + 3);
                if (!low)
                    return std::nullopt;
                code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                pos += 6;
            }
            appendUtf8(value, *code);
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// One output line: an object whose keys are "1".."78" and whose values are strings.
std::optional<intake::ReportRecord> readRecordLine(const std::string& line)
{
    std::map<std::string, std::string> object;
    std::size_t pos = 0;
    if (line.empty() || line[pos++] != '{')
        return std::nullopt;
    while (pos < line.size() && line[pos] != '}') {
        if (!object.empty() && line[pos++] != ',')
            return std::nullopt;
        const auto key = readJsonString(line, pos);
        if (!key || pos >= line.size() || line[pos++] != ':')
            return std::nullopt;
        const auto value = readJsonString(line, pos);
        if (!value || !object.emplace(*key, *value).second)
            return std::nullopt;
    }
    if (pos + 1 != line.size() || object.size() != static_cast<std::size_t>(intake::kFieldCount))
        return std::nullopt;
    intake::ReportRecord record;
    for (int field = 1; field <= intake::kFieldCount; ++field) {
        const auto it = object.find(std::to_string(field));
        if (it == object.end())
            return std::nullopt;
        record.at(field) = it->second;
    }
    return record;
}

// Standard output read back as a batch: one record per line.
intake::ReportBatch readBatch(const std::string& out)
{
    intake::ReportBatch batch;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto record = readRecordLine(line);
        EXPECT_TRUE(record) << "not a record line: " << line;
        if (record)
            batch.records.push_back(*record);
    }
    EXPECT_TRUE(out.empty() || out.back() == '\n');
    batch.count = static_cast<std::int16_t>(batch.records.size());
    return batch;
}

TEST(ParseCommand, FixturePagesPrintExactRecordsAndTheLog)
{
    struct Case
    {
        const char* page;
        std::vector<std::string> options;
        const char* expected;
        int code;
    };
    const Case cases[] = {
        {"sample-page.txt", {}, "sample-page", 0},
        {"sample-page-crlf.txt", {"--layout", "classic", "--uni", "1"}, "sample-page", 0},
        {"redesign-page.txt", {"--layout", "redesign", "--uni", "7"}, "redesign-page", 0},
        {"redesign-page-crlf.txt", {"--layout=redesign", "--uni=7"}, "redesign-page", 0},
        {"partial-page.txt", {}, "partial-page", 1},
        {"partial-page-crlf.txt", {}, "partial-page", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--now", kFixtureClock, std::string(TALVIR_TEST_DATA) + "/" + c.page});
        const CliRun run = runParse(args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(test::dumpBatch(readBatch(run.out)), test::readTestData(std::string(c.expected) + ".dump"));
        // Standard error: the log, a line end, and after a failure the message.
        std::string log = run.err;
        if (c.code == 1) {
            ASSERT_GE(log.size(), kFailed.size());
            EXPECT_EQ(log.substr(log.size() - kFailed.size()), kFailed);
            log.resize(log.size() - kFailed.size());
        }
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n');
        log.pop_back();
        EXPECT_EQ(test::dumpLog(log), test::readTestData(std::string(c.expected) + ".log"));
    }
}

// A long page is read in parts side by side and written as it is read; what comes out is what reading it
// in order gives, also when a report in a later part fails or the last one was cut off.
TEST(ParseCommand, LongPagesPrintWhatReadingInOrderGives)
{
    std::string page;
    for (int r = 0; r < 1500; ++r)
        page += "Сырьё на Колония " + std::to_string(r) + " [1:" + std::to_string(1 + r % 499) + ":7] (Игрок 'Игрок " +
                std::to_string(r % 9) + "') на 10-2" + std::to_string(r % 8) + " 12:10:07\r\nметалла:\t" +
                std::to_string(1000 + r) + "\tЛинкор\t" + std::to_string(r % 13) +
                "\r\nШанс на защиту от шпионажа: 5 %\r\n";
    std::string badHeader = page;
    badHeader.replace(badHeader.find("[1:", badHeader.find("Колония 1100 ")), 3, "[1:70000");
    const std::string cutOff = page.substr(0, page.rfind("Шанс на защиту"));
    const DateTime now{2026, 10, 28, 15, 0, 0};
    for (const auto& [name, text, code] :
         {std::tuple{"whole", page, 0}, std::tuple{"bad header", badHeader, 1}, std::tuple{"cut off", cutOff, 1}}) {
        SCOPED_TRACE(name);
        const intake::ParseResult inOrder =
            intake::parseReports(intake::Layout::Classic, text, "1", {}, now, intake::FieldReading::SinglePass, 1);
        const CliRun run = runParse({"--now", "2026-10-28 15:00:00"}, text);
        EXPECT_EQ(run.code, code);
        EXPECT_EQ(inOrder.ok, code == 0);
        ASSERT_EQ(readBatch(run.out).records.size(), 1500u);
        EXPECT_TRUE(test::dumpBatch(readBatch(run.out)) == test::dumpBatch(inOrder.batch));
        EXPECT_TRUE(run.err == inOrder.log + "\n" + (code == 0 ? "" : kFailed));
    }
}

TEST(ParseCommand, ReadsStandardInputWithTheDefaults)
{
    const std::string page = test::readTestData("sample-page.txt");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--now", kFixtureClock}, std::vector<std::string>{"--now", kFixtureClock, "-"}}) {
        const CliRun run = runParse(args, page);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(test::dumpBatch(readBatch(run.out)), test::readTestData("sample-page.dump"));
    }
}

TEST(ParseCommand, EscapesQuotesBackslashesAndControlCharacters)
{
    const std::string page = "Сырьё на \tДом \"№1\" \\ угол [1:2:3] (Игрок 'Ва\x01ся') на 10-28 14:03:21\r\n"
                             "металла:\t5\r\nШанс на защиту от шпионажа: 0 %\r\n";
    const CliRun run = runParse({"--now", "2026-10-28 15:00:00"}, page);
    ASSERT_EQ(run.code, 0);
    EXPECT_NE(run.out.find(R"("9":"\tДом \"№1\" \\ угол")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("6":"Ва\u0001ся")"), std::string::npos) << run.out;
    const intake::ReportBatch batch = readBatch(run.out);
    ASSERT_EQ(batch.count, 1);
    EXPECT_EQ(batch.records[0][intake::Field::PlanetName], "\tДом \"№1\" \\ угол");
    EXPECT_EQ(batch.records[0][intake::Field::nic], "Ва\x01ся");
    EXPECT_EQ(batch.records[0][intake::Field::Metal], "5");
}

TEST(ParseCommand, ANumberBeyondSixtyFourBitsAndTooManyReportsFail)
{
    const std::string report = "Сырьё на База [1:2:3] (Игрок 'Вася') на 10-28 14:03:21\r\n"
                               "Линкор\t99.999.999.999.999.999.999\r\nШанс на защиту от шпионажа: 0 %\r\n";
    CliRun run = runParse({"--now", "2026-10-28 15:00:00"}, report);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("\rДоклад 1: число вне допустимого диапазона в поле «Линкор».\n" + kFailed),
              std::string::npos)
        << run.err;

    std::string page;
    for (int i = 0; i < 32768; ++i)
        page += "Сырьё на \r\n";
    run = runParse({}, page);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Не удалось обработать доклад.\nНа странице больше 32767 докладов; разделите её на части.\n");
}

TEST(ParseCommand, WrongArgumentsShowTheUsage)
{
    const std::vector<std::string> cases[] = {
        {"--layout", "new"}, {"--layout"}, {"--uni", "abc"},   {"--uni", ""},      {"--uni", "-3"},
        {"--uni", "40000"},  {"--bogus"},  {"a.txt", "b.txt"}, {"--now", "вчера"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const CliRun run = runParse(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("Использование: talvir-cli parse [--layout classic|redesign] [--uni N]", 0), 0u)
            << run.err;
    }
}

TEST(ParseCommand, UnreadableInputNamesTheFile)
{
    ScratchDir dir;
    const std::string missing = dir.file("нет такого.txt").string();
    const std::string latin1 = dir.file("latin1.txt").string();
    writeFile(latin1, "Ce\xe9\r\n");
    struct Case
    {
        std::vector<std::string> args;
        std::optional<std::string> input;
        std::string message;
    };
    const Case cases[] = {
        {{missing}, std::nullopt, "Не удалось открыть файл \"" + missing + "\".\n"},
        {{latin1}, std::nullopt, "Файл \"" + latin1 + "\" не в кодировке UTF-8.\n"},
        // A directory opens like a file on Linux, but reading it fails: that is no empty page.
        {{dir.file("").string()}, std::nullopt, "Не удалось прочитать файл \"" + dir.file("").string() + "\".\n"},
        {{}, std::string("Сырьё на \xc0\xaf"), "Стандартный ввод не в кодировке UTF-8.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = runParse(c.args, c.input);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

TEST(ParseCommand, OutputThatCannotBeWrittenIsAFailure)
{
    // The records are the whole result: when standard output refuses them, the run must not end in success.
    const std::string page = std::string(TALVIR_TEST_DATA) + "/sample-page.txt";
    ScratchDir dir;
    const std::string command = shellQuoted(TALVIR_CLI_PATH) + " parse --now " + shellQuoted(kFixtureClock) + " " +
                                shellQuoted(page) + " >/dev/full 2>" + shellQuoted(dir.file("err").string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = readFile(dir.file("err"));
    const std::string message = "Не удалось записать стандартный вывод.\n";
    ASSERT_GE(err.size(), message.size()) << err;
    EXPECT_EQ(err.substr(err.size() - message.size()), message);
}

TEST(ParseCommand, WithoutAClockOptionTakesTheLocalYear)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char monthDay[32];
    std::snprintf(monthDay, sizeof monthDay, "%02d-%02d", local.tm_mon + 1, local.tm_mday);
    const std::string page = "Сырьё на Дом [1:2:3] (Игрок 'Вася') на " + std::string(monthDay) +
                             " 00:00:00\r\nШанс на защиту от шпионажа: 0 %\r\n";
    const CliRun run = runParse({}, page);
    ASSERT_EQ(run.code, 0);
    const intake::ReportBatch batch = readBatch(run.out);
    ASSERT_EQ(batch.count, 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%02d.%02d.%04d 00:00:00", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    EXPECT_EQ(batch.records[0][intake::Field::date], expected);
    EXPECT_EQ(batch.records[0][intake::Field::Uni], "1");
}

} // namespace
} // namespace talvir
