// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh archive file for one test, in a directory of its own that is removed with everything in it when
// the object goes. By default the file is created as the program creates a missing archive (five tables,
// the settings row); TempDatabase(TempDatabase::Missing) only reserves the path.
//
//   TempDatabase db;
//   storage::ReportStore(db.path()).saveBatch(records);
//   TempDatabase none(TempDatabase::Missing);   // none.path() does not exist yet
#include <filesystem>
#include <string>

namespace talvir::test {

class TempDatabase
{
  public:
    enum Kind { Prepared, Missing };

    explicit TempDatabase(Kind kind = Prepared);
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;
    ~TempDatabase();

    const std::filesystem::path& path() const { return m_path; }           // <dir>/zartadb.mdb
    const std::filesystem::path& directory() const { return m_directory; } // for sibling files

    // Writes `bytes` as the whole content of path() (foreign-file cases).
    void writeRaw(const std::string& bytes) const;
    // The whole content of path(), for byte-for-byte comparisons.
    std::string readRaw() const;

  private:
    std::filesystem::path m_directory;
    std::filesystem::path m_path;
};

} // namespace talvir::test
