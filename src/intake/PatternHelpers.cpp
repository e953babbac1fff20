// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/PatternHelpers.h"

#include "intake/Pattern.h"

#include <cstring>

namespace talvir::intake {

std::string ExtractAll(const Pattern& pattern, std::string_view subject)
{
    std::string result;
    pattern.forEachMatch(subject, [&](std::string_view, std::string_view group1) { result += group1; });
    return result;
}

std::string ExtractAll(std::string_view pattern, std::string_view subject)
{
    return ExtractAll(Pattern::cached(pattern), subject);
}

void StripDotsInto(std::string_view subject, std::string& out)
{
    // In UTF-8 the byte 0x2E never occurs inside another character, so removing bytes is removing full stops.
    out.clear();
    out.reserve(subject.size());
    std::size_t from = 0;
    while (from < subject.size()) {
        const void* hit = std::memchr(subject.data() + from, '.', subject.size() - from);
        const std::size_t dot =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - subject.data()) : subject.size();
        out.append(subject, from, dot - from);
        from = dot + 1;
    }
}

std::string StripDots(std::string_view subject)
{
    std::string result;
    StripDotsInto(subject, result);
    return result;
}

int PatternFound(const Pattern& pattern, std::string_view subject)
{
    bool found = false;
    pattern.forEachMatch(subject, [&](std::string_view whole, std::string_view) { found = found || !whole.empty(); });
    return found ? 1 : 0;
}

int PatternFound(std::string_view pattern, std::string_view subject)
{
    return PatternFound(Pattern::cached(pattern), subject);
}

} // namespace talvir::intake
