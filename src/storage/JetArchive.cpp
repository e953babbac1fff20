// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/JetArchive.h"

#include "common/DateTime.h"
#include "common/Numbers.h"
#include "storage/ColumnValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mdbtools.h>

namespace talvir::storage {

namespace {

// The five tables of an old archive; every one must be there.
const char* const kTables[] = {"uni", "meplanet", "metka", "Properties", "planet"};

// Room for one bound value: a Memo longer than this would be cut, and no field of a report comes near it.
constexpr std::size_t kBindSize = 65536;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// A double that holds a whole number a 64-bit integer keeps exactly.
std::optional<std::int64_t> wholeOf(double value)
{
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// A number written as text: digits with an optional sign, a point or a comma (the Russian decimal sign).
std::optional<double> textNumber(const std::string& text)
{
    std::string t = trimmed(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (const auto whole = wholeNumber(t))
        return static_cast<double>(*whole);
    return fractionalNumber(t);
}

std::optional<std::int64_t> textWhole(const std::string& text)
{
    const std::string t = trimmed(text);
    if (const auto whole = wholeNumber(t))
        return whole;
    if (const auto number = textNumber(t))
        return wholeOf(*number);
    return std::nullopt;
}

// The number of a numeric kind; nullopt for texts, dates and the kinds without one.
std::optional<double> numberOf(const JetCell& cell)
{
    switch (cell.kind) {
    case JetKind::Boolean:
        return cell.text == "1" ? 1.0 : 0.0;
    case JetKind::Byte:
    case JetKind::Integer:
    case JetKind::Long:
    case JetKind::Decimal:
        return textNumber(cell.text);
    case JetKind::Currency:
    case JetKind::Single:
    case JetKind::Double:
        return std::isfinite(cell.number) ? std::optional<double>(cell.number) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Plain decimal digits, as few as give the value back (no exponent: the number columns read no exponent).
std::string shortest(double value)
{
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Jet's date: whole days since 1899-12-30, the time of day as the fraction's size (also for days before it).
std::optional<std::string> jetDate(double days)
{
    if (!std::isfinite(days) || days < -657434.0 || days > 2958466.0) // 0100-01-01 .. 9999-12-31
        return std::nullopt;
    const double whole = std::trunc(days);
    const auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
    constexpr std::int64_t kDaysTo1970 = 25569;
    const DateTime date = DateTime::fromSeconds((static_cast<std::int64_t>(whole) - kDaysTo1970) * 86400 + seconds);
    if (date.year < 100 || date.year > 9999)
        return std::nullopt;
    return date.sqlText();
}

std::optional<std::int64_t> textFlag(const std::string& text)
{
    const std::string t = lower(trimmed(text));
    // lower() leaves the Cyrillic letters as they are.
    if (t == "true" || t == "истина" || t == "Истина")
        return 1;
    if (t == "false" || t == "ложь" || t == "Ложь")
        return 0;
    if (const auto whole = textWhole(t))
        return *whole != 0 ? 1 : 0;
    return std::nullopt;
}

JetKind kindOf(int type)
{
    switch (type) {
    case MDB_BOOL:
        return JetKind::Boolean;
    case MDB_BYTE:
        return JetKind::Byte;
    case MDB_INT:
        return JetKind::Integer;
    case MDB_LONGINT:
        return JetKind::Long;
    case MDB_MONEY:
        return JetKind::Currency;
    case MDB_FLOAT:
        return JetKind::Single;
    case MDB_DOUBLE:
        return JetKind::Double;
    case MDB_DATETIME:
        return JetKind::DateTime;
    case MDB_TEXT:
        return JetKind::Text;
    case MDB_MEMO:
        return JetKind::Memo;
    case MDB_NUMERIC:
        return JetKind::Decimal;
    default:
        return JetKind::Other;
    }
}

} // namespace

std::optional<Value> convertJetCell(const JetCell& cell, JetTarget target)
{
    const bool isText = cell.kind == JetKind::Text || cell.kind == JetKind::Memo;
    if (cell.null && cell.kind != JetKind::Boolean)
        return target == JetTarget::Text ? std::optional<Value>(Value(std::string())) : std::nullopt;
    if (cell.kind == JetKind::Other)
        return std::nullopt;
    switch (target) {
    case JetTarget::Whole:
        if (isText) {
            if (const auto v = textWhole(cell.text))
                return Value(*v);
            return std::nullopt;
        }
        if (const auto n = numberOf(cell))
            if (const auto v = wholeOf(*n))
                return Value(*v);
        return std::nullopt;
    case JetTarget::Fraction:
        if (const auto n = isText ? textNumber(cell.text) : numberOf(cell))
            return Value(*n);
        return std::nullopt;
    case JetTarget::Flag:
        if (isText) {
            if (const auto v = textFlag(cell.text))
                return Value(*v);
            return std::nullopt;
        }
        if (const auto n = numberOf(cell))
            if (const auto v = wholeOf(*n))
                return Value(std::int64_t{*v != 0 ? 1 : 0});
        return std::nullopt;
    case JetTarget::Date:
        if (cell.kind == JetKind::DateTime) {
            if (auto v = jetDate(cell.number))
                return Value(std::move(*v));
            return std::nullopt;
        }
        if (isText) {
            if (auto v = reportDate(trimmed(cell.text)))
                return Value(std::move(*v));
        }
        return std::nullopt;
    case JetTarget::Text:
        break;
    }
    switch (cell.kind) {
    case JetKind::Single:
    case JetKind::Double:
    case JetKind::Currency:
        if (const auto v = wholeOf(cell.number))
            return Value(std::to_string(*v));
        return Value(shortest(cell.number));
    case JetKind::DateTime:
        if (auto v = jetDate(cell.number))
            return Value(std::move(*v));
        return std::nullopt;
    default:
        return Value(cell.text);
    }
}

std::string jetCellText(const JetCell& cell)
{
    if (cell.null && cell.kind != JetKind::Boolean)
        return "NULL";
    switch (cell.kind) {
    case JetKind::Single:
    case JetKind::Double:
    case JetKind::Currency:
    case JetKind::DateTime:
        return shortest(cell.number);
    default:
        return cell.text;
    }
}

std::string skipReason(const JetSkip& skip)
{
    return "Таблица «" + skip.table + "», " + skip.oldId + ": значение «" + skip.value + "» в столбце «" + skip.column +
           "» не подходит.";
}

struct JetArchive::Impl
{
    std::string name; // for the messages
    std::vector<char> bytes;
    MdbHandle* mdb = nullptr;
    std::map<std::string, MdbCatalogEntry*> tables; // by lower-case name

    ~Impl()
    {
        if (mdb)
            mdb_close(mdb);
    }

    [[noreturn]] void fail(const std::string& why) const
    {
        throw JetError("Старый архив «" + name + "» не читается: " + why + ". Ничего не перенесено.");
    }

    void check()
    {
        if (!mdb)
            fail("это не файл Access (Jet) или он повреждён");
        if (mdb->f->jet_version != 1) // MDB_VER_JET4
            fail("это не архив Access 2000 (Jet 4)");
        // A Jet file is a whole number of pages: one cut short is damaged.
        if (mdb->fmt->pg_size <= 0 || bytes.size() % static_cast<std::size_t>(mdb->fmt->pg_size) != 0)
            fail("файл обрезан или повреждён");
        mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(mdb);
        mdb_set_bind_size(mdb, kBindSize);
        GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
        if (!catalog)
            fail("его список таблиц повреждён");
        for (guint i = 0; i < catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
            if (entry && entry->object_type == MDB_TABLE)
                tables.emplace(lower(entry->object_name), entry);
        }
        for (const char* table : kTables)
            if (!tables.count(lower(table)))
                fail(std::string("в нём нет таблицы «") + table + "»");
    }
};

JetArchive::JetArchive(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
JetArchive::JetArchive(JetArchive&&) noexcept = default;
JetArchive& JetArchive::operator=(JetArchive&&) noexcept = default;
JetArchive::~JetArchive() = default;

JetArchive JetArchive::open(const std::filesystem::path& file)
{
    // Read into memory whole: the library then never holds the file, and the size check sees what it reads.
    auto impl = std::make_unique<Impl>();
    impl->name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        impl->fail("не удалось открыть файл");
    impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        impl->fail("не удалось прочитать файл");
    if (impl->bytes.empty())
        impl->fail("файл пуст");
    impl->mdb = mdb_open_buffer(impl->bytes.data(), impl->bytes.size(), MDB_NOFLAGS);
    impl->check();
    return JetArchive(std::move(impl));
}

JetArchive JetArchive::openBytes(const std::string& bytes)
{
    auto impl = std::make_unique<Impl>();
    impl->name = "(память)";
    impl->bytes.assign(bytes.begin(), bytes.end());
    if (impl->bytes.empty())
        impl->fail("файл пуст");
    impl->mdb = mdb_open_buffer(impl->bytes.data(), impl->bytes.size(), MDB_NOFLAGS);
    impl->check();
    return JetArchive(std::move(impl));
}

std::int64_t JetArchive::rowCount(const std::string& table) const
{
    const auto it = m_impl->tables.find(lower(table));
    if (it == m_impl->tables.end())
        return 0;
    MdbTableDef* def = mdb_read_table(it->second);
    if (!def)
        return 0;
    const std::int64_t rows = def->num_rows;
    mdb_free_tabledef(def);
    return rows;
}

std::int64_t JetArchive::readTable(const std::string& table, const std::vector<JetColumn>& columns,
                                   const std::function<void(const std::vector<Value>&)>& onRow,
                                   std::vector<JetSkip>& skipped) const
{
    Impl& impl = *m_impl;
    const auto it = impl.tables.find(lower(table));
    if (it == impl.tables.end())
        impl.fail("в нём нет таблицы «" + table + "»");
    struct TableHold
    {
        MdbTableDef* def;
        ~TableHold()
        {
            if (def)
                mdb_free_tabledef(def);
        }
    } hold{mdb_read_table(it->second)};
    MdbTableDef* def = hold.def;
    if (!def || !mdb_read_columns(def))
        impl.fail("таблица «" + table + "» повреждена");

    // The columns by name, case aside; the key for the reasons, where there is one.
    const auto find = [&](const std::string& name) -> int {
        for (guint i = 0; i < def->columns->len; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            if (col && lower(col->name) == lower(name))
                return static_cast<int>(i);
        }
        return -1;
    };
    std::vector<int> wanted;
    for (const auto& column : columns) {
        const int col = find(column.name);
        if (col < 0)
            impl.fail("в таблице «" + table + "» нет столбца «" + column.name + "»");
        wanted.push_back(col);
    }
    const int key = find("ID");

    // Every column is bound (the library reads into the bound buffers only), each to its own buffer.
    std::vector<std::vector<char>> buffers(def->columns->len, std::vector<char>(kBindSize, '\0'));
    std::vector<int> lengths(def->columns->len, 0);
    for (guint i = 0; i < def->columns->len; ++i)
        mdb_bind_column(def, static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);

    const int pageSize = static_cast<int>(impl.mdb->fmt->pg_size);
    const auto cellOf = [&](int i) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, static_cast<guint>(i)));
        JetCell cell;
        cell.kind = kindOf(col->col_type);
        cell.text.assign(buffers[i].data(), strnlen(buffers[i].data(), kBindSize));
        cell.null = col->col_type != MDB_BOOL && col->cur_value_len == 0;
        const int start = col->cur_value_start;
        const auto fits = [&](int size) { return start >= 0 && start + size <= pageSize; };
        if (!cell.null) {
            switch (cell.kind) {
            case JetKind::Double:
            case JetKind::DateTime:
                if (fits(8))
                    cell.number = mdb_get_double(impl.mdb->pg_buf, start);
                else
                    cell.kind = JetKind::Other;
                break;
            case JetKind::Single:
                if (fits(4))
                    cell.number = mdb_get_single(impl.mdb->pg_buf, start);
                else
                    cell.kind = JetKind::Other;
                break;
            case JetKind::Currency:
                if (fits(8)) {
                    std::int64_t units = 0;
                    std::memcpy(&units, impl.mdb->pg_buf + start, 8); // little-endian, as the file
                    cell.number = static_cast<double>(units) / 10000.0;
                } else
                    cell.kind = JetKind::Other;
                break;
            default:
                break;
            }
        }
        return cell;
    };

    std::vector<Value> row(columns.size());
    std::int64_t read = 0;
    mdb_rewind_table(def);
    while (mdb_fetch_row(def)) {
        ++read;
        bool ok = true;
        for (std::size_t c = 0; c < wanted.size() && ok; ++c) {
            const JetCell cell = cellOf(wanted[c]);
            auto value = convertJetCell(cell, columns[c].target);
            if (!value) {
                std::string id = "строка " + std::to_string(read);
                if (key >= 0) {
                    const JetCell keyCell = cellOf(key);
                    if (!keyCell.null)
                        id = "ID " + jetCellText(keyCell);
                }
                skipped.push_back({table, id, columns[c].name, jetCellText(cell)});
                ok = false;
                break;
            }
            row[c] = std::move(*value);
        }
        if (ok)
            onRow(row);
    }
    if (read < static_cast<std::int64_t>(def->num_rows))
        impl.fail("в таблице «" + table + "» прочитано строк " + std::to_string(read) + " из " +
                  std::to_string(def->num_rows) + ", файл повреждён или обрезан");
    return read;
}

} // namespace talvir::storage
