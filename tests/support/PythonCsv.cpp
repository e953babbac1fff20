// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PythonCsv.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace talvir::test {
namespace {

// Each record on one line, each cell as the hex of its UTF-8 bytes, cells separated by commas, so any text
// (commas, quotes, line breaks) comes back exactly.
constexpr const char* kScript = R"py(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f, open(sys.argv[2], "w") as out:
    for row in csv.reader(f, strict=True):
        out.write(",".join(cell.encode("utf-8").hex() for cell in row) + "\n")
)py";

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string unhex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

std::optional<CsvRows> readCsvWithPython(const std::filesystem::path& file)
{
    const std::filesystem::path script = file.string() + ".read.py";
    const std::filesystem::path decoded = file.string() + ".cells";
    std::ofstream(script) << kScript;
    const std::string command =
        "python3 " + quoted(script.string()) + " " + quoted(file.string()) + " " + quoted(decoded.string());
    const int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove(script, ignored);
    if (status != 0)
        return std::nullopt;
    std::ifstream in(decoded);
    CsvRows rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream parts(line);
        std::string cell;
        while (std::getline(parts, cell, ','))
            cells.push_back(unhex(cell));
        if (!line.empty() && line.back() == ',')
            cells.emplace_back();
        rows.push_back(std::move(cells));
    }
    std::filesystem::remove(decoded, ignored);
    return rows;
}

} // namespace talvir::test
