#pragma once
// The "--name value" and "--name=value" options of one command line, each name at most once, and the flags
// the command names (options without a value, such as --yes). A command takes the options it knows one by
// one and then asks whether any are left, so an unknown one is refused.
//
//   auto o = OptionValues::read({"--db", "a.mdb", "--yes", "--uni=3"}, {"yes"});   // nullopt for {"a.mdb"},
//   o->take("db") == "a.mdb";  o->takeFlag("yes");  o->take("uni") == "3";  o->empty()  // {"--db"}, a repeat
#include <map>
#include <optional>
#include <set>
#include <string>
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

// A universe number as the universe selector holds stored numbers: digits within 16 bits ("3", not " 3" or "-1").
bool isUniverseNumber(const std::string& text);

} // namespace talvir::cli
