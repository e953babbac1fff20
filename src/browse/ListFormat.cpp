// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ListFormat.h"

#include <climits>
#include <vector>

namespace talvir::browse {

namespace {

// Start offsets of the UTF-8 characters of `text` (continuation bytes 10xxxxxx belong to the character
// before them), so the compact form counts and cuts characters, never bytes.
std::vector<std::size_t> characterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    starts.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

} // namespace

std::string compactNumber(std::string_view text)
{
    const std::vector<std::size_t> starts = characterStarts(text);
    const std::size_t length = starts.size();
    if (length < 4)
        return std::string(text);
    std::string out(text.substr(0, starts[1]));
    out += " + [";
    // From 16 characters on a number used to be written in exponent form ("1,23456789012346E+15"), whose last
    // two characters are the count of further digits. Numbers are plain digit runs now, so a long digit run
    // counts its digits like a short one; only an exponent text is shortened by its last two characters.
    const bool exponentText = text.find_first_of("Ee") != std::string_view::npos;
    if (length <= 15 || !exponentText)
        out += std::to_string(length - 1);
    else
        out += text.substr(starts[length - 2]);
    out += "]";
    return out;
}

std::string groupedNumber(std::string_view text)
{
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::string_view digits = text.substr(sign);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(text);
    std::string out(text.substr(0, sign));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += "\u202F";
        out += digits[i];
    }
    return out;
}

std::string moonMark(std::string_view text)
{
    return text == "True" ? "Луна" : "";
}

int columnWidthTwips(std::size_t maxTextLength)
{
    if (maxTextLength < 8)
        return 800;
    if (maxTextLength > static_cast<std::size_t>(INT_MAX / 100))
        return INT_MAX / 100 * 100;
    return static_cast<int>(maxTextLength) * 100;
}

} // namespace talvir::browse
