// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

#include "common/FailureLine.h"

#include <iostream>

namespace talvir::cli {

std::string escapeField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool outputWritten()
{
    std::cout.flush();
    if (std::cout)
        return true;
    std::cerr << "Не удалось записать стандартный вывод.\n";
    return false;
}

void logFailure(std::string_view operation, std::string_view cause)
{
    std::cerr << common::failureLine(operation, cause) << "\n";
}

} // namespace talvir::cli
