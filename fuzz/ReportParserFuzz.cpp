// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: both report parsers on any pasted text. The first byte chooses how the text is read,
// the rest is the page:
//   bit 0  layout: 0 classic, 1 redesign
//   bit 1  clock: 28.10.2026 15:00 or 01.01.2026 00:30 (the year rule's edge at the turn of the year)
//   bit 2  clock in a leap year (29.02.2028 12:00), over bit 1
//   bit 3  a mark list that names the players of the seed pages
// The parser must not crash, leak or trip a sanitizer, and its result must hold together: the batch counts
// its records, and a page it read without failure gives every record the universe it was read for and
// numbers the archive can hold.
//
//   input "\x01Сырьё на Колония [1:2:3] (Игрок 'Вася') 01-02 09:31:07\r\n..."  -> redesign layout
//
// fuzz-seeds: tests/data/*.txt
// fuzz-prefixes: 00 01 02 05 08 09
#include "common/DateTime.h"
#include "intake/ReportParser.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace talvir;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);

    const intake::Layout layout = (selector & 1) != 0 ? intake::Layout::Redesign : intake::Layout::Classic;
    DateTime now{2026, 10, 28, 15, 0, 0};
    if ((selector & 2) != 0)
        now = DateTime{2026, 1, 1, 0, 30, 0};
    if ((selector & 4) != 0)
        now = DateTime{2028, 2, 29, 12, 0, 0};
    intake::MarkList marks;
    if ((selector & 8) != 0)
        marks = {{"враг", "Вася"}, {"ферма", "Лена на Луне"}, {"", "Игрок"}};

    const intake::ParseResult r = intake::parseReports(layout, page, "7", marks, now);
    require(r.batch.count >= 0 && static_cast<std::size_t>(r.batch.count) == r.batch.records.size());
    require(!r.tooMany || (!r.ok && r.batch.count == 0));
    if (r.ok && !r.tooMany)
        for (const auto& record : r.batch.records) {
            require(record[intake::Field::Uni] == "7");
            // What parsed can be stored: every number read fits the archive's 64 bits.
            for (int field = 10; field <= 73; ++field) {
                if (field == static_cast<int>(intake::Field::AssaultPower) ||
                    field == static_cast<int>(intake::Field::DefencePower))
                    continue;
                const std::string& text = record.at(field);
                std::int64_t value = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                require(ec == std::errc() && end == text.data() + text.size());
            }
        }

    const std::string crlf = intake::withCrlfLineEnds(page);
    require(intake::withCrlfLineEnds(crlf) == crlf);
    return 0;
}
