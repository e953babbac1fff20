// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

#include "common/FailureLine.h"

#include <iostream>

namespace talvir::cli {

void appendEscaped(std::string& out, std::string_view text)
{
    // Runs without a character to escape are copied whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* escaped = c == '\t' ? "\\t" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : nullptr;
        if (!escaped)
            continue;
        out.append(text.substr(from, i - from));
        out += escaped;
        from = i + 1;
    }
    out.append(text.substr(from));
}

std::string escapeField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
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
