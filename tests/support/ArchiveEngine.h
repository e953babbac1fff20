// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One archive of reports and marks for a test, in either engine: a fresh local archive file, or a database of
// its own on the test run's server with the alliance archive made in it (reached as its owner). The tests of
// behaviour both engines share are parameterized over the engine and look only at what the archive types
// give, plus the stored reports in ID order.
//
//   ArchiveEngine archive(ArchiveEngine::Server);
//   archive.reports().saveBatch(page);
//   archive.stored(3) == {{1, "Колония", "Вася", "--", "2026-10-28 14:03:21"}, …}
#include "storage/MarkArchive.h"
#include "storage/ReportArchive.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace talvir::test {

class TempDatabase;
class ServerDatabase;

struct StoredRow
{
    std::int64_t id = 0;
    std::string planetName, nickname, mark, date;
    bool operator==(const StoredRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StoredRow& row);

class ArchiveEngine
{
  public:
    enum Kind { Local, Server };
    explicit ArchiveEngine(Kind kind);
    ArchiveEngine(const ArchiveEngine&) = delete;
    ArchiveEngine& operator=(const ArchiveEngine&) = delete;
    ~ArchiveEngine();

    Kind kind() const { return m_kind; }
    const storage::ReportArchive& reports() const;
    const storage::MarkArchive& marks() const;
    // The universe's stored reports in ID order.
    std::vector<StoredRow> stored(std::int64_t uni) const;
    // The server's database (Server only).
    ServerDatabase& serverDatabase() const;

  private:
    struct Parts;
    Kind m_kind;
    std::unique_ptr<Parts> m_parts;
};

// For INSTANTIATE_TEST_SUITE_P: "Local", "Server".
std::string engineName(ArchiveEngine::Kind kind);

} // namespace talvir::test
