#pragma once
// The "--name value" and "--name=value" options of one command line, each name at most once. A command
// takes the options it knows one by one and then asks whether any are left, so an unknown one is refused.
//
//   auto o = OptionValues::read({"--db", "a.mdb", "--uni=3"});   // nullopt for {"a.mdb"}, {"--db"}, a repeat
//   o->take("db") == "a.mdb";  o->take("own") == std::nullopt;  o->take("uni") == "3";  o->empty()
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvir::cli {

class OptionValues
{
  public:
    static std::optional<OptionValues> read(const std::vector<std::string>& args);

    // The value of --name, removed from what is left; nullopt when it was not given.
    std::optional<std::string> take(const std::string& name);
    bool empty() const { return m_values.empty(); }

  private:
    std::map<std::string, std::string> m_values;
};

} // namespace talvir::cli
