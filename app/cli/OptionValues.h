// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "--name value" and "--name=value" options of one command line, each name at most once, and the flags
// the command names (options without a value, such as --yes). A command takes the options it knows one by
// one and then asks whether any are left, so an unknown one is refused.
//
//   auto o = OptionValues::read({"--db", "a.mdb", "--yes", "--uni=3"}, {"yes"});   // nullopt for {"a.mdb"},
//   o->take("db") == "a.mdb";  o->takeFlag("yes");  o->take("uni") == "3";  o->empty()  // {"--db"}, a repeat
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::cli {

class OptionValues
{
  public:
    static std::optional<OptionValues> read(const std::vector<std::string>& args,
                                            const std::vector<std::string>& flags = {});

    // The value of --name, removed from what is left; nullopt when it was not given.
    std::optional<std::string> take(const std::string& name);
    // Whether the flag --name was given, removed from what is left.
    bool takeFlag(const std::string& name);
    bool empty() const { return m_values.empty() && m_flags.empty(); }

  private:
    std::map<std::string, std::string> m_values;
    std::set<std::string> m_flags;
};

// "G:S:P" (--own, --planet): three whole numbers within 16 bits as the coordinate boxes take them
// (universe::parseWholeInt16 each), between exactly two ':'.
//   planetCoordinates("1:234:5") == {1, 234, 5};  planetCoordinates("1:2") == nullopt;  ("1:2:3:4") == nullopt
std::optional<std::array<std::int16_t, 3>> planetCoordinates(const std::string& text);

// A universe number as the universe selector holds stored numbers: digits within 16 bits ("3", not " 3" or "-1").
bool isUniverseNumber(const std::string& text);

// A whole number given on the command line: digits after an optional sign, blanks around them allowed; nullopt
// for anything else ("2.5", "1e3", "") or a number outside low..high.
//   wholeNumber("-5", -32768, 32767) == -5;  wholeNumber("2.5", 0, 9) == nullopt;  wholeNumber("10", 0, 9) == nullopt
std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t low, std::int64_t high);

// The refusal of an option's value, naming both: wrongValue("amount", "2.5", "нужно целое число от 1 до 9")
// == "Неверное значение --amount: «2.5»; нужно целое число от 1 до 9."
std::string wrongValue(std::string_view option, std::string_view value, std::string_view wanted);

} // namespace talvir::cli
