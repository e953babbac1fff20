// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the alliance statistics on any tag and any pasted page. The input is the tag, a NUL byte
// and the page (no NUL: all of it is the tag, the page is empty). The processing must not crash, leak or
// trip a sanitizer, whatever pattern the tag makes; its result must hold together: a table only when members
// were found, one CR LF line per member behind the header.
//
//   input "ТЕГ\0" "1\tВася  5 ТЕГ 1200 (7) 0 (0) 300 (12)\n"  -> one member
//
// fuzz-seeds: tests/data/alliance-page*.txt
// fuzz-prefixes: 00
#include "intake/AllianceStats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::size_t countLines(std::string_view text)
{
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view tag = input.substr(0, nul);
    const std::string_view page = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    const talvir::intake::AllianceStats r = talvir::intake::allianceStats(tag, page);
    if (r.ok && r.members == 0)
        require(r.table.empty());
    if (r.ok && r.members > 0)
        require(countLines(r.table) >= r.members + 1);
    return 0;
}
