// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Report records the way the parsers hand them over: every field a text, numbers as digit runs, field 5
// "MM.DD.YYYY HH:MM:SS" (month first).
//
//   auto r = makeReport(3, "Вася", "10.28.2026 14:03:21");  r[Field::GalaxyID] == "1", r[Field::Uni] == "3"
#include "intake/ReportRecord.h"
#include "storage/Connection.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace talvir::test {

inline intake::ReportRecord makeReport(std::int64_t uni, const std::string& nickname, const std::string& date,
                                       const std::string& mark = "--")
{
    using intake::Field;
    intake::ReportRecord r;
    for (auto& field : r.fields)
        field = "0";
    r[Field::GalaxyID] = "1";
    r[Field::SolarsystemID] = "234";
    r[Field::PlanetID] = "5";
    r[Field::date] = date;
    r[Field::nic] = nickname;
    r[Field::aliance] = "--";
    r[Field::metka] = mark;
    r[Field::PlanetName] = "Колония";
    r[Field::Uni] = std::to_string(uni);
    return r;
}

// One value of the first row that a query gives, as text.
inline std::string queryText(const std::filesystem::path& file, const std::string& sql)
{
    auto db = storage::Connection::openExisting(file);
    auto st = db.prepare(sql);
    return st.step() ? st.text(0) : std::string("<no row>");
}

inline std::int64_t queryCount(const std::filesystem::path& file, const std::string& sql)
{
    auto db = storage::Connection::openExisting(file);
    auto st = db.prepare(sql);
    st.step();
    return st.integer(0);
}

} // namespace talvir::test
