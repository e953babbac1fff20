// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CSV file read back by Python's csv module, as a spreadsheet user's script reads it: opened as UTF-8 with
// the byte-order mark taken off (encoding "utf-8-sig"), newline="" as the module asks, the default dialect.
// python3 is one of the packages scripts/deps installs.
//
//   auto rows = readCsvWithPython(file);   // rows->at(0) == {"ID", "Расстояние", ...}
//   !rows: python3 could not read the file (its message went to the test's standard error)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvir::test {

using CsvRows = std::vector<std::vector<std::string>>;

std::optional<CsvRows> readCsvWithPython(const std::filesystem::path& file);

} // namespace talvir::test
