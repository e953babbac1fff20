// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/SpareIndexes.h"

#include "storage/PlanetIndex.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace talvir::storage {

namespace {

constexpr const char* kTable = "planet";
constexpr int kRowid = -1;

// One column of an index as the index orders by it: the table column (kRowid for the row's ID), the direction
// and the collation.
struct OrderColumn
{
    int column = kRowid;
    bool descending = false;
    std::string collation;
    bool operator==(const OrderColumn&) const = default;
};

struct IndexShape
{
    std::string name;
    bool unique = false;
    bool partial = false;
    std::vector<OrderColumn> key; // the declared columns, an ID column as kRowid
};

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

struct TableColumns
{
    std::vector<std::string> names; // by column number, upper case
    std::optional<int> rowidAlias;  // the INTEGER PRIMARY KEY column
};

TableColumns tableColumns(Connection& db)
{
    Statement info = db.prepare("SELECT cid, name, type, pk FROM pragma_table_info(?1) ORDER BY cid");
    info.bind(1, std::string(kTable));
    TableColumns columns;
    int keys = 0;
    std::optional<int> integerKey;
    while (info.step()) {
        columns.names.push_back(upper(info.text(1)));
        if (info.integer(3) != 0) {
            ++keys;
            if (upper(info.text(2)) == "INTEGER")
                integerKey = static_cast<int>(info.integer(0));
        }
    }
    if (keys == 1)
        columns.rowidAlias = integerKey;
    return columns;
}

std::vector<IndexShape> planetIndexes(Connection& db, const TableColumns& table)
{
    std::vector<IndexShape> indexes;
    Statement list = db.prepare("SELECT name, \"unique\", partial FROM pragma_index_list(?1)");
    list.bind(1, std::string(kTable));
    while (list.step())
        indexes.push_back({list.text(0), list.integer(1) != 0, list.integer(2) != 0, {}});
    for (IndexShape& index : indexes) {
        Statement columns =
            db.prepare("SELECT cid, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
        columns.bind(1, index.name);
        while (columns.step()) {
            int column = static_cast<int>(columns.integer(0));
            if (column == table.rowidAlias)
                column = kRowid;
            index.key.push_back({column, columns.integer(1) != 0, upper(columns.text(2))});
        }
    }
    return indexes;
}

// The order an index keeps its rows in: its columns, then the row's ID (every index entry ends with it);
// nothing after an ID column counts, since the ID alone tells rows apart.
std::vector<OrderColumn> rowOrder(const IndexShape& index)
{
    std::vector<OrderColumn> order;
    for (const OrderColumn& c : index.key) {
        order.push_back(c.column == kRowid ? OrderColumn{kRowid, c.descending, "BINARY"} : c);
        if (c.column == kRowid)
            return order;
    }
    order.push_back({kRowid, false, "BINARY"});
    return order;
}

std::vector<OrderColumn> reportKeyColumns(const TableColumns& table)
{
    static const char* const kKey[] = {"UNI", "GALAXYID", "SOLARSYSTEMID", "PLANETID", "PLANETNAME", "DATE"};
    std::vector<OrderColumn> key;
    for (const char* name : kKey) {
        const auto at = std::find(table.names.begin(), table.names.end(), name);
        if (at == table.names.end())
            return {};
        key.push_back({static_cast<int>(at - table.names.begin()), false, "BINARY"});
    }
    return key;
}

const IndexShape* findReportKey(const std::vector<IndexShape>& indexes, const TableColumns& table)
{
    const std::vector<OrderColumn> key = reportKeyColumns(table);
    if (key.empty())
        return nullptr;
    for (const IndexShape& index : indexes)
        if (index.unique && !index.partial && index.key == key)
            return &index;
    return nullptr;
}

const IndexShape* named(const std::vector<IndexShape>& indexes, const std::string& name)
{
    for (const IndexShape& index : indexes)
        if (index.name == name)
            return &index;
    return nullptr;
}

// Whether `wider`, on the whole table, begins with every column of `narrow` and has more.
bool begunBy(const IndexShape& wider, const IndexShape& narrow)
{
    return !wider.partial && wider.key.size() > narrow.key.size() &&
           std::equal(narrow.key.begin(), narrow.key.end(), wider.key.begin());
}

} // namespace

std::optional<std::string> reportKeyIndex(Connection& db)
{
    const TableColumns table = tableColumns(db);
    const std::vector<IndexShape> indexes = planetIndexes(db, table);
    if (const IndexShape* key = findReportKey(indexes, table))
        return key->name;
    return std::nullopt;
}

bool hasReportKey(Connection& db)
{
    return reportKeyIndex(db).has_value();
}

std::vector<std::string> dropSpareIndexes(Connection& db)
{
    const TableColumns table = tableColumns(db);
    std::vector<IndexShape> indexes = planetIndexes(db, table);
    const IndexShape* key = findReportKey(indexes, table);
    if (!key)
        return {};
    const std::string keyName = key->name;
    std::vector<std::string> dropped;
    auto drop = [&](const std::string& name) {
        db.exec("DROP INDEX \"" + name + "\"");
        dropped.push_back(name);
        indexes.erase(
            std::find_if(indexes.begin(), indexes.end(), [&](const IndexShape& i) { return i.name == name; }));
    };

    // The report key is unique over its columns, so its rows come in the order the planet index keeps.
    if (const IndexShape* planet = named(indexes, kPlanetIndexName);
        planet && !planet->unique && rowOrder(*planet) == rowOrder(*named(indexes, keyName)))
        drop(planet->name);

    if (const IndexShape* coordinates = named(indexes, kCoordinateIndexName); coordinates && !coordinates->unique) {
        const IndexShape narrow = *coordinates;
        const bool served = std::any_of(indexes.begin(), indexes.end(), [&](const IndexShape& other) {
            return other.name != narrow.name && begunBy(other, narrow);
        });
        if (served)
            drop(narrow.name);
    }
    return dropped;
}

} // namespace talvir::storage
