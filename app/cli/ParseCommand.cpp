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
#include "intake/ReportParser.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "parse";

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

int runParse(const std::vector<std::string>& args)
{
    Options options;
    if (!readOptions(args, options))
        return usageError(kName);
    const InputText input = readInputText(options.file);
    if (!input.ok) {
        std::cerr << input.error << "\n";
        return 2;
    }

    const intake::ParseResult result =
        intake::parseReports(options.layout, input.text, options.universe, intake::MarkList{}, options.now);
    // One JSON object per record, written in large pieces.
    std::string out;
    out.reserve(1 << 20);
    for (const intake::ReportRecord& record : result.batch.records) {
        out += '{';
        for (int field = 1; field <= intake::kFieldCount; ++field) {
            if (field > 1)
                out += ',';
            out += '"';
            out += std::to_string(field);
            out += "\":";
            appendJsonString(out, record.at(field));
        }
        out += "}\n";
        if (out.size() >= (1 << 20)) {
            std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    if (!result.log.empty())
        std::cerr << result.log << "\n";
    if (!result.ok) {
        std::cerr << "Не удалось обработать доклад.\n";
        return 1;
    }
    // The records are the result: output that did not get through (a full disk, a closed pipe) is no success.
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{
    kName, "parse [--layout classic|redesign] [--uni N] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"] [FILE]", runParse};

} // namespace

} // namespace talvir::cli
