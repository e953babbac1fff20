// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/FieldReader.h"

#include "common/Numbers.h"
#include "intake/PatternHelpers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talvir::intake {

namespace {

constexpr std::string_view kDigits = "([0-9]*)";
constexpr std::string_view kCyrillicLetter = "[а-яА-Я]?";
constexpr std::string_view kWhiteSpace = "\\s";
constexpr std::string_view kMetaCharacters = ".\\()[]{}*+?|^$";

// A hash of the four bytes at `at` (every label is longer), into the 65536 entries of the start table.
std::size_t labelKey(std::string_view text, std::size_t at)
{
    std::uint32_t word;
    __builtin_memcpy(&word, text.data() + at, 4);
    return (word * 0x9E3779B1u) >> 16;
}

} // namespace

CodePoint codePointAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    if (lead < 0xE0)
        return {static_cast<char32_t>((lead & 0x1F) << 6 | (byte(1) & 0x3F)), 2};
    if (lead < 0xF0)
        return {static_cast<char32_t>((lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)), 3};
    return {
        static_cast<char32_t>((lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F)),
        4};
}

std::size_t validLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    const auto continues = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && continues(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continues(1) || !continues(2))
            return 0;
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continues(1) || !continues(2) || !continues(3))
            return 0;
        // No overlong forms (F0 80..8F) and nothing above U+10FFFF (F4 90..).
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

bool isValidUtf8Plain(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII go eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            __builtin_memcpy(&word, text.data() + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        // Two-byte characters (Cyrillic) need no check beyond their lead byte's range.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        const std::size_t length = validLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

namespace {

#if defined(__x86_64__)
// Sixteen bytes at a time, after Keiser and Lemire, "Validating UTF-8 in less than one instruction per byte"
// (2021): three table lookups on the nibbles of each byte and of the byte before it name every error two
// bytes can show; the third and fourth bytes of long characters are checked by the bytes two and three back.
namespace utf8 {
constexpr std::uint8_t kTooShort = 1 << 0;  // a lead byte followed by a lead byte or ASCII
constexpr std::uint8_t kTooLong = 1 << 1;   // ASCII followed by a continuation byte
constexpr std::uint8_t kOverlong3 = 1 << 2; // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;  // F4 90.. and F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4; // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5; // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6; // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;  // a continuation byte after a continuation byte
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;
} // namespace utf8

// The tables, and what one block leaves for the next.
struct Utf8Blocks
{
    __m128i byte1High;
    __m128i byte1Low;
    __m128i byte2High;
    __m128i incompleteAbove;
    __m128i lowNibble;
    __m128i error;
    __m128i previous;
    __m128i previousIncomplete;

    __attribute__((target("ssse3"))) void check(__m128i input)
    {
        const auto c = [](int v) { return static_cast<char>(v); };
        if (_mm_movemask_epi8(input) == 0) { // ASCII only: only an unfinished character before it is wrong
            error = _mm_or_si128(error, previousIncomplete);
        } else {
            const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
            const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
            const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
            const __m128i high1 = _mm_and_si128(_mm_srli_epi16(prev1, 4), lowNibble);
            const __m128i low1 = _mm_and_si128(prev1, lowNibble);
            const __m128i high2 = _mm_and_si128(_mm_srli_epi16(input, 4), lowNibble);
            const __m128i special =
                _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(byte1High, high1), _mm_shuffle_epi8(byte1Low, low1)),
                              _mm_shuffle_epi8(byte2High, high2));
            const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(c(0xE0 - 0x80)));
            const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(c(0xF0 - 0x80)));
            const __m128i must23 = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(c(0x80)));
            error = _mm_or_si128(error, _mm_xor_si128(must23, special));
            previousIncomplete = _mm_subs_epu8(input, incompleteAbove);
        }
        previous = input;
    }
};

__attribute__((target("ssse3"))) bool isValidUtf8Ssse3(std::string_view text)
{
    using namespace utf8;
    const auto c = [](int v) { return static_cast<char>(v); };
    const __m128i byte1High = _mm_setr_epi8(
        c(kTooLong), c(kTooLong), c(kTooLong), c(kTooLong), c(kTooLong), c(kTooLong), c(kTooLong), c(kTooLong),
        c(kTwoConts), c(kTwoConts), c(kTwoConts), c(kTwoConts), c(kTooShort | kOverlong2), c(kTooShort),
        c(kTooShort | kOverlong3 | kSurrogate), c(kTooShort | kTooLarge | kTooLarge1000 | kOverlong4));
    const __m128i byte1Low =
        _mm_setr_epi8(c(kCarry | kOverlong3 | kOverlong2 | kOverlong4), c(kCarry | kOverlong2), c(kCarry), c(kCarry),
                      c(kCarry | kTooLarge), c(kCarry | kTooLarge | kTooLarge1000),
                      c(kCarry | kTooLarge | kTooLarge1000), c(kCarry | kTooLarge | kTooLarge1000),
                      c(kCarry | kTooLarge | kTooLarge1000), c(kCarry | kTooLarge | kTooLarge1000),
                      c(kCarry | kTooLarge | kTooLarge1000), c(kCarry | kTooLarge | kTooLarge1000),
                      c(kCarry | kTooLarge | kTooLarge1000), c(kCarry | kTooLarge | kTooLarge1000 | kSurrogate),
                      c(kCarry | kTooLarge | kTooLarge1000), c(kCarry | kTooLarge | kTooLarge1000));
    const __m128i byte2High =
        _mm_setr_epi8(c(kTooShort), c(kTooShort), c(kTooShort), c(kTooShort), c(kTooShort), c(kTooShort), c(kTooShort),
                      c(kTooShort), c(kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4),
                      c(kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge),
                      c(kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge),
                      c(kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge), c(kTooShort), c(kTooShort),
                      c(kTooShort), c(kTooShort));
    // A block ending in the first bytes of a character that the block behind it must finish.
    const __m128i incompleteAbove =
        _mm_setr_epi8(c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF), c(0xFF),
                      c(0xFF), c(0xFF), c(0xF0 - 1), c(0xE0 - 1), c(0xC0 - 1));
    Utf8Blocks blocks{
        byte1High,           byte1Low,           byte2High, incompleteAbove, _mm_set1_epi8(0x0F), _mm_setzero_si128(),
        _mm_setzero_si128(), _mm_setzero_si128()};
    __m128i& error = blocks.error;
    __m128i& previousIncomplete = blocks.previousIncomplete;
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        blocks.check(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)));
        if ((i & 0x3FF) == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
    if (i < n) {
        // The rest, padded with zero bytes: ASCII, so a character cut off at the end shows as too short.
        alignas(16) char last[16] = {};
        std::memcpy(last, text.data() + i, n - i);
        blocks.check(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    }
    error = _mm_or_si128(error, previousIncomplete);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}
#endif

} // namespace

bool isValidUtf8(std::string_view text)
{
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3 && text.size() >= 64)
        return isValidUtf8Ssse3(text);
#endif
    return isValidUtf8Plain(text);
}

bool isPatternWhiteSpace(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

FieldReader::FieldReader(const ReportLayout& layout) : m_byPrefix(1 << 16, 0)
{
    for (int number = ReportLayout::kFirstPatternField; number <= ReportLayout::kLastPatternField; ++number) {
        const std::string_view source = layout.pattern(number);
        auto fail = [&] { throw std::logic_error("field pattern of another shape: " + std::string(source)); };
        Field field;
        field.number = number;
        std::size_t pos = source.find_first_of(kMetaCharacters);
        // The scan looks labels up by their first four bytes and only where a character beyond ASCII starts.
        if (pos == std::string_view::npos || pos < 4 || static_cast<unsigned char>(source[0]) < 0x80)
            fail();
        field.label = source.substr(0, pos);
        std::string_view rest = source.substr(pos);
        while (!rest.starts_with(kDigits)) {
            if (rest.starts_with('.')) {
                field.steps.push_back(Step::AnyButLineFeed);
                rest.remove_prefix(1);
            } else if (rest.starts_with(kWhiteSpace)) {
                field.steps.push_back(Step::WhiteSpace);
                rest.remove_prefix(kWhiteSpace.size());
            } else {
                fail();
            }
        }
        rest.remove_prefix(kDigits.size());
        if (rest == kCyrillicLetter)
            field.tail = Tail::OptionalCyrillicLetter;
        else if (rest == kWhiteSpace)
            field.tail = Tail::WhiteSpace;
        else
            fail();
        // Appended behind the fields that start with the same two bytes, so each search keeps field order.
        const auto index = static_cast<std::uint8_t>(m_fields.size() + 1);
        std::uint8_t* link = &m_byPrefix[labelKey(field.label, 0)];
        while (*link != 0)
            link = &m_nextSamePrefix[*link - 1];
        *link = index;
        m_nextSamePrefix.push_back(0);
        m_fields.push_back(std::move(field));
    }
    // Where, behind the start of a label found in the text, the next label could start at the earliest: the
    // first character of the label from which on it agrees with the start of some label. Labels rarely
    // overlap, so the scan mostly steps over a found label at once.
    for (Field& field : m_fields) {
        const std::string_view label = field.label;
        field.resume = label.size();
        for (std::size_t o = validLength(label, 0); o < label.size() && field.resume == label.size();
             o += validLength(label, o))
            for (const Field& other : m_fields) {
                const std::size_t common = std::min(label.size() - o, other.label.size());
                if (label.compare(o, common, other.label, 0, common) == 0) {
                    field.resume = o;
                    break;
                }
            }
    }
}

const FieldReader& FieldReader::of(Layout layout)
{
    static const FieldReader classic(ReportLayout::classic());
    static const FieldReader redesign(ReportLayout::redesign());
    return layout == Layout::Redesign ? redesign : classic;
}

bool FieldReader::labelAt(const Field& field, std::string_view body, std::size_t at)
{
    return body.size() - at >= field.label.size() &&
           std::memcmp(body.data() + at, field.label.data(), field.label.size()) == 0;
}

std::size_t FieldReader::matchEnd(const Field& field, std::string_view body, std::size_t at, std::size_t& digitsBegin,
                                  std::size_t& digitsEnd) const
{
    const std::size_t n = body.size();
    // The characters behind the label are not checked yet; one that is not UTF-8 ends the match attempt here,
    // and the scan then finds the body invalid as a whole.
    const auto character = [&](std::size_t p) -> std::optional<CodePoint> {
        if (p >= n || validLength(body, p) == 0)
            return std::nullopt;
        return codePointAt(body, p);
    };
    std::size_t pos = at + field.label.size();
    for (const Step step : field.steps) {
        const std::optional<CodePoint> next = character(pos);
        if (!next)
            return std::string_view::npos;
        const CodePoint c = *next;
        if (step == Step::AnyButLineFeed ? c.value == '\n' : !isPatternWhiteSpace(c.value))
            return std::string_view::npos;
        pos += c.length;
    }
    digitsBegin = pos;
    while (pos < n && isDigit(body[pos]))
        ++pos;
    digitsEnd = pos;
    // Giving back digits never helps the tail: the character before it would then be a digit.
    const std::optional<CodePoint> c = character(pos);
    if (field.tail == Tail::WhiteSpace)
        return c && isPatternWhiteSpace(c->value) ? pos + c->length : std::string_view::npos;
    if (c && c->value >= 0x0410 && c->value <= 0x044F)
        pos += c->length;
    return pos;
}

FieldValues FieldReader::read(std::string_view body) const
{
    FieldValues values;
    // Where each field's next match may start: a global search goes on behind the previous match.
    std::array<std::size_t, ReportLayout::kLastPatternField - ReportLayout::kFirstPatternField + 1> next{};
    const std::size_t n = body.size();
    // One walk from character to character checks the body's UTF-8 and finds where labels start.
    for (std::size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(body[i]);
        // Every label starts with a letter beyond ASCII: digits, blanks and line ends are only stepped over.
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length =
            lead >= 0xC2 && lead <= 0xDF && i + 1 < n && (static_cast<unsigned char>(body[i + 1]) & 0xC0) == 0x80
                ? 2
                : validLength(body, i);
        if (length == 0)
            return FieldValues{};
        std::size_t advance = length;
        bool labelFound = false;
        if (n - i >= 4) {
            for (std::uint8_t link = m_byPrefix[labelKey(body, i)]; link != 0; link = m_nextSamePrefix[link - 1u]) {
                const std::size_t k = link - 1u;
                const Field& field = m_fields[k];
                if (!labelAt(field, body, i))
                    continue;
                // The label's own bytes are valid UTF-8 and hold no other label's start before `resume`.
                advance = labelFound ? std::min(advance, field.resume) : field.resume;
                labelFound = true;
                if (i < next[k])
                    continue;
                std::size_t digitsBegin = 0;
                std::size_t digitsEnd = 0;
                const std::size_t end = matchEnd(field, body, i, digitsBegin, digitsEnd);
                if (end == std::string_view::npos)
                    continue;
                next[k] = end;
                values.text(field.number).append(body, digitsBegin, digitsEnd - digitsBegin);
                values.setFound(field.number);
            }
        }
        i += advance;
    }
    return values;
}

FieldValues readFieldsWithPatterns(const ReportLayout& layout, std::string_view body)
{
    FieldValues values;
    for (int field = FieldValues::kFirst; field <= FieldValues::kLast; ++field) {
        const std::string_view pattern = layout.pattern(field);
        values.text(field) = ExtractAll(pattern, body);
        if (PatternFound(pattern, body))
            values.setFound(field);
    }
    return values;
}

} // namespace talvir::intake
