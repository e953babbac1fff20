// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An old archive in the Access (Jet 4) format, read only: the file is opened for reading and never written.
// The tables are found and their columns read by name, letter case aside, never by position; each value, of
// whatever Jet kind the old file gave its column, is converted into the kind of our column. A row with a
// value that does not convert is skipped and reported (table, old ID, column, value); the rest is read.
// Nothing outside storage/ sees the Jet library. The library trusts the file's inner pointers, so it runs
// in a child process (one per open and per table) that sends the converted rows down a pipe: a damaged file
// that crashes it, or keeps it reading for more than ten minutes, is a JetError here, never a crash.
//
//   JetArchive old = JetArchive::open("zartadb.jet.mdb");   // throws JetError: not Jet, damaged, a table missing
//   old.readTable("uni", {{"uni", JetTarget::Whole}, {"NewDesign", JetTarget::Flag}},
//                 [](const std::vector<Value>& row) { ... }, skipped);
//   convertJetCell({JetKind::Double, false, "", 3.0}, JetTarget::Whole) == Value(std::int64_t{3})
//   convertJetCell({JetKind::Text, false, "05.06.2026 10:00:00"}, JetTarget::Date) == Value("2026-05-06 10:00:00")
#include "storage/Statement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvir::storage {

// The old file cannot be read: not a Jet file, damaged or cut short, or a table or column missing. The
// message is Russian and names the file or the table.
class JetError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The kinds a Jet column may have; Other is OLE, binary and replication IDs, which convert to nothing.
enum class JetKind { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Decimal, Other };

// The kind of our column a value is read into. Whole: INTEGER; Fraction: REAL; Text: TEXT; Date: the text
// "YYYY-MM-DD HH:MM:SS"; Flag: INTEGER 0 or 1.
enum class JetTarget { Whole, Fraction, Text, Date, Flag };

// One value as the old file holds it. `text` is the library's text of it (Text, Memo, Decimal and the whole
// kinds); `number` the value of Single, Double and DateTime (days since 1899-12-30) and Currency (in units,
// not ten-thousandths); `null` an empty value (the library reads an empty text as NULL too).
struct JetCell
{
    JetKind kind = JetKind::Text;
    bool null = false;
    std::string text;
    double number = 0;
};

// `cell` in our column's kind; nullopt when it does not convert (a fraction or letters for a whole number,
// a date that does not exist, NULL for anything but a text, which reads as "").
std::optional<Value> convertJetCell(const JetCell& cell, JetTarget target);
// The value as the reasons for a skipped row show it ("12,5", "abc", "NULL").
std::string jetCellText(const JetCell& cell);

struct JetColumn
{
    std::string name;
    JetTarget target;
};

// One row that was left out.
struct JetSkip
{
    std::string table;
    std::string oldId; // the row's ID in the old file, or "строка N" where it has none
    std::string column;
    std::string value;
};

// "Таблица «planet», ID 17: значение «abc» в столбце «Metal» не подходит."
std::string skipReason(const JetSkip& skip);

// Whether the file begins as a Jet (Access 97 to 2003) file does: its engine's name from byte 4 on. Reads
// those bytes only; false for a missing or unreadable file.
bool isJetFile(const std::filesystem::path& file);

class JetArchive
{
  public:
    // Opens the file read-only and checks that it is a Jet file holding the five tables (uni, meplanet,
    // metka, Properties, planet). Throws JetError.
    static JetArchive open(const std::filesystem::path& file);
    // The same for bytes in memory (copied), for the fuzz target.
    static JetArchive openBytes(const std::string& bytes);

    JetArchive(JetArchive&&) noexcept;
    JetArchive& operator=(JetArchive&&) noexcept;
    ~JetArchive();

    // How many rows the table says it holds (for progress); 0 for a table it does not have.
    std::int64_t rowCount(const std::string& table) const;

    // Calls onRow with the columns' values in the order asked for, one call per row that converts; a row
    // that does not is appended to `skipped`. A column the table lacks, or a table whose rows cannot all be
    // read (a damaged file), throws JetError; rows already handed on stay handed on. Returns the rows read.
    std::int64_t readTable(const std::string& table, const std::vector<JetColumn>& columns,
                           const std::function<void(const std::vector<Value>&)>& onRow,
                           std::vector<JetSkip>& skipped) const;

  private:
    struct Impl;
    explicit JetArchive(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace talvir::storage
