#pragma once
// The value list of the filter box: the distinct players, marks or alliances of the universe's reports,
// in Russian alphabetical order.
//
//   filterValues(db, "Игроки", "3") == {"Анна", "борис", "Вера"}   // nullopt for "Нет"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvir::browse {

// The filter value list for a filter kind ("Игроки", "Метки", "Альянсы"); nullopt for any other kind.
std::optional<std::vector<std::string>> filterValues(const std::filesystem::path& db, const std::string& filterKind,
                                                     const std::string& universe);

} // namespace talvir::browse
