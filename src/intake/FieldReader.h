// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads fields 10..77 of one report body in a single pass over the text, with exactly the results of
// running each field's pattern (ReportLayout) over the body with ExtractAll (10..73) or PatternFound
// (74..77). The patterns all have one shape: a label, one or two characters (any character but a line
// feed, or white space), a run of digits, and a tail (an optional Cyrillic letter, or required white
// space). The reader is built from the pattern texts themselves, so the layouts stay the one place where
// the patterns live; a pattern of another shape is a programming error.
//
// One pass finds every label occurrence (a table keyed by a label's first four bytes), and each field's
// matches are then taken left to right without overlap, as a global pattern search takes them: an
// occurrence that starts inside the field's previous match is passed over, one whose tail does not fit
// is tried no further.
//
//   const FieldReader& r = FieldReader::of(Layout::Classic);
//   FieldValues v = r.read("металла: 5 металла: 6\r\nФлоты\r\n");
//   v.text(10) == "56";  v.found(74) == true;  v.text(11) == ""  (the parser stores "0" then)
#include "intake/ReportLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::intake {

class FieldValues
{
  public:
    static constexpr int kFirst = ReportLayout::kFirstPatternField;
    static constexpr int kLast = ReportLayout::kLastPatternField;

    // Group 1 of every match of the field's pattern, joined (fields 10..73).
    const std::string& text(int field) const { return m_text[index(field)]; }
    std::string& text(int field) { return m_text[index(field)]; }
    // Whether the field's pattern matched at all (fields 74..77).
    bool found(int field) const { return m_found[index(field)]; }
    void setFound(int field) { m_found[index(field)] = true; }

  private:
    static std::size_t index(int field) { return static_cast<std::size_t>(field - kFirst); }
    std::array<std::string, kLast - kFirst + 1> m_text;
    std::array<bool, kLast - kFirst + 1> m_found{};
};

class FieldReader
{
  public:
    explicit FieldReader(const ReportLayout& layout); // throws std::logic_error for a pattern of another shape

    static const FieldReader& of(Layout layout);

    // `body` is the report text behind its header with the full stops removed. A body that is not valid
    // UTF-8 gives no matches at all, as the pattern engine gives none for such a subject; the check is made
    // in the same walk over the body that finds the labels.
    FieldValues read(std::string_view body) const;

  private:
    enum class Step : std::uint8_t { AnyButLineFeed, WhiteSpace };
    enum class Tail : std::uint8_t { OptionalCyrillicLetter, WhiteSpace };
    struct Field
    {
        int number = 0;
        std::string label;
        std::vector<Step> steps; // between the label and the digits
        Tail tail = Tail::OptionalCyrillicLetter;
        std::size_t resume = 0; // the earliest byte of the label at which another label may start
    };

    static bool labelAt(const Field& field, std::string_view body, std::size_t at);

    // The end of the match of `field` whose label stands at `at`, or npos when the rest does not match there.
    std::size_t matchEnd(const Field& field, std::string_view body, std::size_t at, std::size_t& digitsBegin,
                         std::size_t& digitsEnd) const;

    std::vector<Field> m_fields;
    // For a hash of the four bytes a label starts with: 1 + the index into m_fields of the first field whose
    // label may start so, 0 for none; further fields with the same hash follow in m_nextSamePrefix. One byte
    // per entry keeps the table in the cache.
    std::vector<std::uint8_t> m_byPrefix;
    std::vector<std::uint8_t> m_nextSamePrefix;
};

// The same values read the reference way, one pattern search per field (ExtractAll, PatternFound); the
// reader is tested against it.
FieldValues readFieldsWithPatterns(const ReportLayout& layout, std::string_view body);

// The character at `at` of valid UTF-8 text and its length in bytes.
struct CodePoint
{
    char32_t value;
    std::size_t length;
};
CodePoint codePointAt(std::string_view text, std::size_t at);

// Strict UTF-8, as the pattern engine checks a subject: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);
// The same check a character at a time, which the faster one (sixteen bytes at a time) is tested against.
bool isValidUtf8Plain(std::string_view text);
// The length of the valid UTF-8 character at `at`, 0 when the bytes there are not one.
std::size_t validLength(std::string_view text, std::size_t at);

// White space as "\s" matches it with Unicode properties on.
bool isPatternWhiteSpace(char32_t c);

} // namespace talvir::intake
