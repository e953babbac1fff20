#pragma once
// A compiled PCRE2 pattern in the dialect reports are read with: 8-bit UTF mode with Unicode properties
// (so "\s" also covers the non-breaking spaces browsers put into copied text), newline convention LF only
// (so "." matches a carriage return but not a line feed), case-sensitive. Compiling is the dear part,
// so `cached` compiles each distinct pattern text once for the whole run and hands out the same object.
//
//   const Pattern& p = Pattern::cached("металла:.([0-9]*)[а-яА-Я]?");
//   p.forEachMatch("металла: 5 металла: 6", [](std::string_view whole, std::string_view group1) { ... });
//   // called twice: ("металла: 5", "5") and ("металла: 6", "6")
#include <functional>
#include <string>
#include <string_view>

namespace talvir::intake {

class Pattern
{
  public:
    // A pattern that does not compile is a programming error: throws std::logic_error with PCRE2's message.
    explicit Pattern(std::string_view source);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    Pattern(Pattern&& other) noexcept;
    Pattern& operator=(Pattern&& other) noexcept;

    // The compiled pattern for `source`, compiled on first use and kept for the rest of the run.
    static const Pattern& cached(std::string_view source);

    const std::string& source() const { return m_source; }

    using MatchFn = std::function<void(std::string_view whole, std::string_view group1)>;
    // Every non-overlapping match, left to right. After an empty match the search goes on one character
    // (not one byte) further. group1 is empty when the pattern has no group 1 or it did not take part.
    // A subject that is not valid UTF-8 has no matches.
    void forEachMatch(std::string_view subject, const MatchFn& onMatch) const;

  private:
    std::string m_source;
    void* m_code = nullptr; // pcre2_code_8*, kept opaque so users of this header need no pcre2.h
};

} // namespace talvir::intake
