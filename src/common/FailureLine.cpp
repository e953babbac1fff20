// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FailureLine.h"

#include <regex>

namespace talvir::common {

std::string withoutSecrets(std::string_view text)
{
    // The value runs to a space, ';', '&' or ',' (or is quoted), as in connection strings and URL queries.
    static const std::regex keyword(R"((password)\s*=\s*('[^']*'|"[^"]*"|[^\s;&,]*))", std::regex::icase);
    // userinfo before '@': a user name without ':', then a password up to the last '@' before the host.
    static const std::regex userinfo(R"(((?:^|[\s/"'(=])[^\s:@/"'(=]+):[^\s@/]*@)");
    std::string out = std::regex_replace(std::string(text), keyword, "$1=***");
    return std::regex_replace(out, userinfo, "$1:***@");
}

std::string failureMessage(std::string_view operation, std::string_view cause)
{
    std::string line = withoutSecrets(std::string(operation).append(": ").append(cause));
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

std::string failureLine(std::string_view operation, std::string_view cause)
{
    return "talvir: " + failureMessage(operation, cause);
}

} // namespace talvir::common
