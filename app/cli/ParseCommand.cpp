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
        intake::parseReports(options.layout, input.text(), options.universe, intake::MarkList{}, options.now);
    // One JSON object per record; a long batch is written out in parts, each made side by side beforehand.
    const std::vector<intake::ReportRecord>& records = result.batch.records;
    const std::size_t parts = partsFor(records.size(), 512);
    std::vector<std::string> text(parts);
    runInParts(parts, [&](std::size_t part) {
        const Piece piece = pieceOf(records.size(), parts, part);
        std::string& out = text[part];
        out.reserve((piece.end - piece.begin) * 1024);
        for (std::size_t k = piece.begin; k < piece.end; ++k) {
            out += '{';
            for (int field = 1; field <= intake::kFieldCount; ++field) {
                out += kKeys[static_cast<std::size_t>(field - 1)];
                appendJsonString(out, records[k].at(field));
            }
            out += "}\n";
        }
    });
    for (const std::string& piece : text)
        std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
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
