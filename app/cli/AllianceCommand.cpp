// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli alliance: the member table of one alliance from a pasted statistics page, as "Обработать
// статистику" leaves it in the intake box: the header and one CR LF-ended line per member, tab-separated,
// nothing added (so it can go straight into a spreadsheet). The page is read as `parse` reads it.
//
//   talvir-cli alliance --tag ТЕГ stats.txt   exit 0, "Имя игрока\tОчков\t…\r\nВася (I)(B)\t150000\t1\t90000\t2\r\n"
//   no member of the alliance on the page     exit 0, nothing printed
//   talvir-cli alliance --tag "(" stats.txt   exit 1, "Не удалось обработать доклад." on stderr, nothing on stdout
#include "Command.h"
#include "Output.h"
#include "ParseInput.h"
#include "intake/AllianceStats.h"

#include <exception>
#include <iostream>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "alliance";

struct Options
{
    std::optional<std::string> tag; // may be empty: members without an alliance
    std::string file;               // empty: standard input
};

// Reads "--tag value" and "--tag=value" (the value may start with "--" or be empty); false on anything
// unknown, repeated or incomplete, and without a tag.
bool readOptions(const std::vector<std::string>& args, Options& options)
{
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg.rfind("--", 0) == 0) {
            std::string value;
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
            } else {
                if (i + 1 >= args.size())
                    return false;
                value = args[++i];
            }
            if (arg != "--tag" || options.tag)
                return false;
            options.tag = value;
        } else if (haveFile) {
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return options.tag.has_value();
}

int runAlliance(const std::vector<std::string>& args)
{
    Options options;
    InputText input;
    if (const int refused = readOptionsAndPage(args, readOptions, kName, options, input))
        return refused;
    intake::AllianceStats stats;
    std::string cause; // what a caught failure said; empty for a tag that is no pattern or gave up
    try {
        stats = intake::allianceStats(*options.tag, input.text());
    } catch (const std::exception& e) { // memory for the pattern engine ran out
        stats.ok = false;
        cause = e.what();
    }
    // A table cut short by a failure is not the table: nothing of it is printed.
    if (!stats.ok) {
        std::cerr << "Не удалось обработать доклад.\n";
        if (!cause.empty())
            logFailure(kName, cause);
        return 1;
    }
    std::cout << stats.table;
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{kName, "alliance --tag TAG [FILE]", runAlliance};

} // namespace

} // namespace talvir::cli
