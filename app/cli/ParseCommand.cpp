// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli parse: reads a message page as the intake page does (empty mark list) and prints every record
// of the batch as one JSON object per line, keys "1" to "78"; the parse log goes to standard error.
//
//   talvir-cli parse --uni 3 tests/data/sample-page.txt        exit 0, five lines {"1":"9","2":"94",…}
//   talvir-cli parse --layout redesign < page.txt              exit 1 after "Не удалось обработать доклад."
#include "Command.h"
#include "Json.h"
#include "OptionValues.h"
#include "Output.h"
#include "ParseInput.h"
#include "common/Numbers.h"
#include "common/Parallel.h"
#include "intake/IntakeSummary.h"
#include "intake/ReportParser.h"

#include <array>
#include <iostream>
#include <vector>

namespace talvir::cli {

namespace {

const char* const kName = "parse";

// What goes before the value of field j: its key, and the comma behind the previous value.
const std::array<std::string, intake::kFieldCount> kKeys = [] {
    std::array<std::string, intake::kFieldCount> keys;
    for (int field = 1; field <= intake::kFieldCount; ++field)
        keys[static_cast<std::size_t>(field - 1)] = (field > 1 ? ",\"" : "\"") + std::to_string(field) + "\":";
    return keys;
}();

struct Options
{
    intake::Layout layout = intake::Layout::Classic;
    std::string universe = "1";
    DateTime now = localNow();
    std::string file; // empty: standard input
};

// Reads "--name value" and "--name=value"; false on anything unknown or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& options)
{
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            } else if (arg == "--layout" || arg == "--uni" || arg == "--now") {
                if (i + 1 >= args.size())
                    return false;
                value = args[++i];
                hasValue = true;
            }
        }
        if (arg == "--layout" && hasValue) {
            const auto layout = layoutFromName(value);
            if (!layout)
                return false;
            options.layout = *layout;
        } else if (arg == "--uni" && hasValue) {
            if (!isUniverseNumber(value))
                return false;
            options.universe = value;
        } else if (arg == "--now" && hasValue) {
            const auto now = DateTime::parseSql(value);
            if (!now)
                return false;
            options.now = *now;
        } else if (arg.rfind("--", 0) == 0 || haveFile) {
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return true;
}

// One JSON object per record, keys "1" to "78".
void appendJsonLine(std::string& out, const intake::ReportRecord& record)
{
    out += '{';
    for (int field = 1; field <= intake::kFieldCount; ++field) {
        out += kKeys[static_cast<std::size_t>(field - 1)];
        appendJsonString(out, record.at(field));
    }
    out += "}\n";
}

// Each part of the page writes its records' lines as it reads them, so no batch is kept.
class JsonLines : public intake::RecordSink
{
  public:
    void start(std::size_t count, std::size_t parts) override
    {
        m_parts.resize(parts);
        // A line holds a little under a kilobyte.
        for (Part& part : m_parts)
            part.text.reserve(count / parts * 1024);
    }
    intake::ReportRecord& slot(std::size_t part, std::size_t) override
    {
        intake::ReportRecord& record = m_parts[part].record;
        for (std::string& field : record.fields)
            field.clear();
        return record;
    }
    void done(std::size_t part, std::size_t) override
    {
        Part& p = m_parts[part];
        appendJsonLine(p.text, p.record);
    }
    const std::string& text(std::size_t part) const { return m_parts[part].text; }

  private:
    struct Part
    {
        intake::ReportRecord record;
        std::string text;
    };
    std::vector<Part> m_parts;
};

int runParse(const std::vector<std::string>& args)
{
    Options options;
    InputText input;
    if (const int refused = readOptionsAndPage(args, readOptions, kName, options, input))
        return refused;

    JsonLines lines;
    const intake::ReadSummary result =
        intake::readReports(options.layout, input.text(), options.universe, intake::MarkList{}, options.now,
                            intake::FieldReading::SinglePass, 0, lines);
    for (std::size_t part = 0; part < result.parts; ++part)
        std::cout.write(lines.text(part).data(), static_cast<std::streamsize>(lines.text(part).size()));
    // Every record behind a failing one is empty.
    if (result.failedAt != std::string_view::npos && result.failedAt + 1 < result.count) {
        std::string empty;
        appendJsonLine(empty, intake::ReportRecord{});
        for (std::size_t k = result.failedAt + 1; k < result.count; ++k)
            std::cout.write(empty.data(), static_cast<std::streamsize>(empty.size()));
    }
    std::cout.flush();
    if (!result.logParts.empty()) {
        for (const std::string& piece : result.logParts)
            std::cerr.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        std::cerr << "\n";
    }
    if (!result.ok) {
        std::cerr << intake::parseFailureMessage(result.tooMany) << "\n";
        return 1;
    }
    // The records are the result: output that did not get through (a full disk, a closed pipe) is no success.
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{
    kName, "parse [--layout classic|redesign] [--uni N] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"] [FILE]", runParse};

} // namespace

} // namespace talvir::cli
