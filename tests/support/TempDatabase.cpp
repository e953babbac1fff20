// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDatabase.h"

#include "storage/Database.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace talvir::test {

namespace {
std::filesystem::path freshDirectory()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("talvir-test-" + std::to_string(random()));
        // create_directory is false when the name is taken, so two tests never share a directory.
        if (std::filesystem::create_directory(dir))
            return dir;
    }
    throw std::runtime_error("no free temporary directory");
}
} // namespace

TempDatabase::TempDatabase(Kind kind) : m_directory(freshDirectory()), m_path(m_directory / storage::kDatabaseFileName)
{
    if (kind == Prepared) {
        const auto check = storage::prepareDatabase(m_path);
        if (!check.ok)
            throw std::runtime_error("temporary database not prepared: " + check.message);
    }
}

TempDatabase::~TempDatabase()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

void TempDatabase::writeRaw(const std::string& bytes) const
{
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + m_path.string());
}

std::string TempDatabase::readRaw() const
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + m_path.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace talvir::test
