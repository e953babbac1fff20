// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/OlderSections.h"

#include "browse/ListCells.h"
#include "browse/QueryBuilder.h"
#include "browse/RowReading.h"
#include "common/DateTime.h"
#include "storage/OlderReports.h"

#include <charconv>
#include <unordered_map>

namespace talvir::browse {

namespace {

constexpr int kFirstFlagField = 74;

std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A row's date as the archive holds it: the list shows "YYYY-MM-DD HH:MM:SS" day first (RowReading.h), any other
// text as it is.
std::string storedDate(std::string_view text)
{
    if (text.size() == 19 && text[2] == '.' && text[5] == '.' && text[10] == ' ')
        return std::string(text.substr(6, 4)) + "-" + std::string(text.substr(3, 2)) + "-" +
               std::string(text.substr(0, 2)) + std::string(text.substr(10));
    return std::string(text);
}

std::optional<DateTime> listDate(std::string_view text)
{
    if (auto date = DateTime::parseDisplay(text))
        return date;
    return DateTime::parseSql(text);
}

// The sections `rows` lack from their planets' older reports; `readOlder(wishes, each)` hands each row of the
// older reports' statement for those wishes to `each`, from either engine.
template <class ReadOlder>
std::vector<FilledSections> olderSectionsBy(const std::vector<RowFields>& rows, ReadOlder&& readOlder)
{
    std::vector<FilledSections> out(rows.size());
    struct Wanted
    {
        std::size_t row;
        std::size_t section;
    };
    std::vector<storage::OlderReportWish> wishes;
    std::vector<Wanted> wanted;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowFields& row = rows[r];
        const auto id = wholeNumber(row.field(RowField::ID));
        const auto g = detail::coordinateText(row.field(RowField::GalaxyID));
        const auto s = detail::coordinateText(row.field(RowField::SolarsystemID));
        const auto p = detail::coordinateText(row.field(RowField::PlanetID));
        if (!id || !g || !s || !p)
            continue;
        for (std::size_t k = 0; k < 4; ++k) {
            const int flag = kFirstFlagField + static_cast<int>(k);
            if (sectionHeld(row.field(flag)))
                continue;
            wishes.push_back({*id, *g, *s, *p, std::string(row.field(RowField::PlanetName)),
                              storedDate(row.field(RowField::date)), flag});
            wanted.push_back({r, k});
        }
    }

    std::unordered_map<std::string, std::shared_ptr<const RowCopy>> byId; // one copy of a report serving many
    std::string spare;
    for (std::size_t first = 0; first < wishes.size(); first += storage::kOlderWishesPerStatement) {
        const std::size_t last = std::min(wishes.size(), first + storage::kOlderWishesPerStatement);
        const std::vector<storage::OlderReportWish> part(wishes.begin() + static_cast<std::ptrdiff_t>(first),
                                                         wishes.begin() + static_cast<std::ptrdiff_t>(last));
        readOlder(part, [&](const auto& stmt) {
            const auto k = static_cast<std::size_t>(stmt.integer(0));
            if (k >= part.size())
                return;
            const Wanted& w = wanted[first + k];
            std::string id(stmt.textView(1));
            auto& report = byId[id];
            if (!report) {
                auto copy = std::make_shared<RowCopy>();
                for (int field = 0; field < kRowFieldCount - 1; ++field)
                    (*copy)[static_cast<std::size_t>(field)] = detail::columnText(stmt, field + 1, field, spare);
                report = std::move(copy);
            }
            out[w.row].from[w.section] = report;
        });
    }
    return out;
}

} // namespace

std::vector<FilledSections> olderSections(storage::Connection& connection, const std::vector<RowFields>& rows)
{
    return olderSectionsBy(rows, [&](const std::vector<storage::OlderReportWish>& wishes, const auto& each) {
        storage::Statement stmt = storage::prepareOlderReports(connection, wishes);
        while (stmt.step())
            each(stmt);
    });
}

std::vector<FilledSections> olderSections(storage::ServerConnection& server, const std::vector<RowFields>& rows)
{
    return olderSectionsBy(rows, [&](const std::vector<storage::OlderReportWish>& wishes, const auto& each) {
        storage::ServerRows found = server.streamPrepared(serverSql(storage::olderReportsSql(wishes.size())),
                                                          storage::olderReportBindings(wishes));
        while (found.next())
            each(found);
    });
}

namespace {

std::vector<RowFields> rowsOf(const ResultSet& rows)
{
    std::vector<RowFields> fields;
    fields.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        fields.emplace_back(rows, r);
    return fields;
}

} // namespace

std::vector<FilledSections> olderSections(storage::Connection& connection, const ResultSet& rows)
{
    return olderSections(connection, rowsOf(rows));
}

std::vector<FilledSections> olderSections(storage::ServerConnection& server, const ResultSet& rows)
{
    return olderSections(server, rowsOf(rows));
}

std::int64_t hoursEarlier(std::string_view rowDate, std::string_view olderDate)
{
    const auto row = listDate(rowDate);
    const auto older = listDate(olderDate);
    if (!row || !older || *older >= *row)
        return 0;
    return (row->toSeconds() - older->toSeconds()) / 3600;
}

} // namespace talvir::browse
