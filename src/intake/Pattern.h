// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A compiled PCRE2 pattern in the dialect reports are read with: 8-bit UTF mode with Unicode properties
// (so "\s" also covers the non-breaking spaces browsers put into copied text), newline convention LF only
// (so "." matches a carriage return but not a line feed), case-sensitive unless asked otherwise. Compiling
// is the dear part, so `cached` compiles each distinct pattern text once for the whole run and hands out the
// same object.
//
//   const Pattern& p = Pattern::cached("металла:.([0-9]*)[а-яА-Я]?");
//   p.forEachMatch("металла: 5 металла: 6", [](std::string_view whole, std::string_view group1) { ... });
//   // called twice: ("металла: 5", "5") and ("металла: 6", "6")
//
// Patterns that contain what a user typed are compiled with `tryCompile` (a typing error is no programming
// error) and matched with `forEachMatchLimited`, which stops a pattern that would backtrack for minutes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::intake {

struct PatternOptions
{
    bool caseless = false; // letters match in either case, Cyrillic and Latin alike (Unicode case folding)
};

class Pattern
{
  public:
    // A pattern that does not compile is a programming error: throws std::logic_error with PCRE2's message.
    explicit Pattern(std::string_view source, PatternOptions options = {});
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    Pattern(Pattern&& other) noexcept;
    Pattern& operator=(Pattern&& other) noexcept;

    // A pattern built from user input: nullopt when it does not compile, with PCRE2's message in `error`.
    static std::optional<Pattern> tryCompile(std::string_view source, PatternOptions options,
                                             std::string* error = nullptr);

    // The compiled pattern for `source`, compiled on first use and kept for the rest of the run.
    static const Pattern& cached(std::string_view source);

    const std::string& source() const { return m_source; }

    // Number of capture groups (group 0, the whole match, not counted).
    int captureCount() const;

    using MatchFn = std::function<void(std::string_view whole, std::string_view group1)>;
    // Every non-overlapping match, left to right. After an empty match the search goes on one character
    // (not one byte) further. group1 is empty when the pattern has no group 1 or it did not take part.
    // A subject that is not valid UTF-8 has no matches.
    void forEachMatch(std::string_view subject, const MatchFn& onMatch) const;

    // Work allowed to one match attempt of `forEachMatchLimited`: PCRE2's match limit counts backtracking
    // steps from one start position (reaching it takes about 0.02 s in machine code, 0.1 s in the
    // interpreter that runs where JIT is unavailable), and the heap limit bounds the interpreter's memory.
    // The limits are per start position, so a pattern that stays just below them at every position of a
    // long subject is slow without failing; a tag that backtracks exponentially fails at its first line.
    static constexpr std::uint32_t kMatchLimit = 10'000'000;
    static constexpr std::uint32_t kHeapLimitKiB = 64 * 1024;

    using GroupsFn = std::function<void(const std::vector<std::string_view>& groups)>;
    // Matches as forEachMatch finds them, with every group: groups[0] is the whole match, groups[k] group k
    // (empty when it did not take part). Returns false when matching gave up part-way (the limits above, a
    // subject that is not UTF-8); the matches reported until then stand.
    bool forEachMatchLimited(std::string_view subject, const GroupsFn& onMatch) const;

  private:
    Pattern(std::string source, void* code) : m_source(std::move(source)), m_code(code) {}

    // Calls onMatch(ovector, count) for every match; returns PCRE2's code that ended the search.
    using OvectorFn = std::function<void(const std::size_t* ovector, int count)>;
    int scan(std::string_view subject, void* matchContext, const OvectorFn& onMatch) const;

    std::string m_source;
    void* m_code = nullptr; // pcre2_code_8*, kept opaque so users of this header need no pcre2.h
};

} // namespace talvir::intake
