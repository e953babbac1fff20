// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One espionage report: 78 text fields numbered 1 to 78, in the column order of table `planet` after its
// key `ID`. Whatever a field means, it is held as text ("0"/"1" flags, digit runs, the composed date);
// the database converts the texts into the column kinds when the row is written.
//
//   ReportRecord r;  r[Field::GalaxyID] = "1";  r.at(9) = "Колония";  // the same as r[Field::PlanetName]
#include "common/ReportFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::intake {

constexpr int kFieldCount = 78;

// Field positions; the enumerator names are the column names of table `planet`.
enum class Field : int {
    None = 0, // no field: fields are numbered from 1
#define TALVIR_RECORD_FIELD(name) name,
    TALVIR_REPORT_FIELDS(TALVIR_RECORD_FIELD)
#undef TALVIR_RECORD_FIELD
        Uni,
};
static_assert(static_cast<int>(Field::Uni) == kFieldCount);

// Column name of field j (1..78), e.g. columnName(56) == "AssaultPower".
std::string_view columnName(int field);
inline std::string_view columnName(Field field)
{
    return columnName(static_cast<int>(field));
}

struct ReportRecord
{
    std::array<std::string, kFieldCount> fields{}; // fields[0] is field 1

    std::string& at(int field) { return fields.at(static_cast<std::size_t>(field - 1)); }
    const std::string& at(int field) const { return fields.at(static_cast<std::size_t>(field - 1)); }
    std::string& operator[](Field f) { return at(static_cast<int>(f)); }
    const std::string& operator[](Field f) const { return at(static_cast<int>(f)); }
    bool operator==(const ReportRecord&) const = default;
};

// The parsed reports not yet stored: the count and that many records (all fields of a fresh batch empty).
struct ReportBatch
{
    std::int16_t count = 0;
    std::vector<ReportRecord> records;
};

// The marks of the selected universe as (mark, nickname) pairs, in the order they were loaded.
struct MarkEntry
{
    std::string mark;
    std::string nickname;
    bool operator==(const MarkEntry&) const = default;
};
using MarkList = std::vector<MarkEntry>;

// First entry whose nickname equals `nickname` exactly (case-sensitive) gives the mark; "--" otherwise.
std::string lookupMark(const MarkList& marks, std::string_view nickname);

} // namespace talvir::intake
