// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/JetArchive.h"

#include "common/DateTime.h"
#include "common/Numbers.h"
#include "storage/ColumnValues.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mdbtools.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool isJetFile(const std::filesystem::path& file)
{
    char head[19] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(head, sizeof head))
        return false;
    return std::memcmp(head + 4, "Standard Jet DB", 15) == 0;
}

std::string skipReason(const JetSkip& skip)
{
    return "Таблица «" + skip.table + "», " + skip.oldId + ": значение «" + skip.value + "» в столбце «" + skip.column +
           "» не подходит.";
}

namespace {

[[noreturn]] void failFile(const std::string& name, const std::string& why)
{
    throw JetError("Старый архив «" + name + "» не читается: " + why + ". Ничего не перенесено.");
}

// The library's view of the file. It trusts the file's inner pointers, so a damaged file can make it read
// out of bounds or crash: it runs only in the reading process (below), never in the program's own.
class Library
{
  public:
    Library(const std::string& fileName, const std::vector<char>& bytes) : m_name(fileName), m_size(bytes.size())
    {
        // The library never writes a buffer it opened read-only; the cast only meets its signature.
        mdb = mdb_open_buffer(const_cast<char*>(bytes.data()), bytes.size(), MDB_NOFLAGS);
        check();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library()
    {
        if (mdb)
            mdb_close(mdb);
    }

    std::int64_t rowCount(const std::string& table) const;
    std::int64_t read(const std::string& table, const std::vector<JetColumn>& columns,
                      const std::function<void(const std::vector<Value>&)>& onRow,
                      const std::function<void(const JetSkip&)>& onSkip) const;

  private:
    std::string m_name;
    std::size_t m_size;
    MdbHandle* mdb = nullptr;
    std::map<std::string, MdbCatalogEntry*> tables; // by lower-case name

    [[noreturn]] void fail(const std::string& why) const { failFile(m_name, why); }

    void check()
    {
        if (!mdb)
            fail("это не файл Access (Jet) или он повреждён");
        if (mdb->f->jet_version != 1) // MDB_VER_JET4
            fail("это не архив Access 2000 (Jet 4)");
        // A Jet file is a whole number of pages: one cut short is damaged.
        if (mdb->fmt->pg_size <= 0 || m_size % static_cast<std::size_t>(mdb->fmt->pg_size) != 0)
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

std::int64_t Library::rowCount(const std::string& table) const
{
    const auto it = tables.find(lower(table));
    if (it == tables.end())
        return 0;
    MdbTableDef* def = mdb_read_table(it->second);
    if (!def)
        return 0;
    const std::int64_t rows = def->num_rows;
    mdb_free_tabledef(def);
    return rows;
}

std::int64_t Library::read(const std::string& table, const std::vector<JetColumn>& columns,
                           const std::function<void(const std::vector<Value>&)>& onRow,
                           const std::function<void(const JetSkip&)>& onSkip) const
{
    const auto it = tables.find(lower(table));
    if (it == tables.end())
        fail("в нём нет таблицы «" + table + "»");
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
        fail("таблица «" + table + "» повреждена");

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
            fail("в таблице «" + table + "» нет столбца «" + column.name + "»");
        wanted.push_back(col);
    }
    const int key = find("ID");

    // Every column is bound (the library reads into the bound buffers only), each to its own buffer.
    std::vector<std::vector<char>> buffers(def->columns->len, std::vector<char>(kBindSize, '\0'));
    std::vector<int> lengths(def->columns->len, 0);
    for (guint i = 0; i < def->columns->len; ++i)
        mdb_bind_column(def, static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);

    const int pageSize = static_cast<int>(mdb->fmt->pg_size);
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
                    cell.number = mdb_get_double(mdb->pg_buf, start);
                else
                    cell.kind = JetKind::Other;
                break;
            case JetKind::Single:
                if (fits(4))
                    cell.number = mdb_get_single(mdb->pg_buf, start);
                else
                    cell.kind = JetKind::Other;
                break;
            case JetKind::Currency:
                if (fits(8)) {
                    std::int64_t units = 0;
                    std::memcpy(&units, mdb->pg_buf + start, 8); // little-endian, as the file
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
                onSkip({table, id, columns[c].name, jetCellText(cell)});
                ok = false;
                break;
            }
            row[c] = std::move(*value);
        }
        if (ok)
            onRow(row);
    }
    if (read < static_cast<std::int64_t>(def->num_rows))
        fail("в таблице «" + table + "» прочитано строк " + std::to_string(read) + " из " +
             std::to_string(def->num_rows) + ", файл повреждён или обрезан");
    return read;
}

} // namespace

// ---- The reading process: a child that reads with the library and sends what it read down a pipe.

namespace {

// Frames from the child: a row (its values), a skipped row (four texts), the end of a table (rows read),
// the row counts of the five tables, or the JetError that stopped it.
enum Frame : char { kRow = 'R', kSkip = 'S', kDone = 'D', kCounts = 'C', kFailed = 'E' };
enum Tag : char { kNull = 0, kInt = 1, kReal = 2, kText = 3 };

class PipeWriter
{
  public:
    explicit PipeWriter(int fd) : m_fd(fd) {}
    void byte(char c) { m_buffer.push_back(c); }
    void int64(std::int64_t v) { m_buffer.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void real(double v) { m_buffer.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& s)
    {
        int64(static_cast<std::int64_t>(s.size()));
        m_buffer += s;
    }
    void value(const Value& v)
    {
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            byte(kInt);
            int64(*i);
        } else if (const auto* d = std::get_if<double>(&v)) {
            byte(kReal);
            real(*d);
        } else if (const auto* t = std::get_if<std::string>(&v)) {
            byte(kText);
            text(*t);
        } else
            byte(kNull);
    }
    void flushIfFull()
    {
        if (m_buffer.size() >= 1 << 16)
            flush();
    }
    bool flush()
    {
        std::size_t at = 0;
        while (at < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + at, m_buffer.size() - at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            at += static_cast<std::size_t>(n);
        }
        m_buffer.clear();
        return true;
    }

  private:
    int m_fd;
    std::string m_buffer;
};

class PipeReader
{
  public:
    explicit PipeReader(int fd) : m_fd(fd) {}
    // False at the end of the pipe (or a frame cut off, which the caller treats alike).
    bool bytes(void* out, std::size_t n)
    {
        auto* to = static_cast<char*>(out);
        while (n > 0) {
            if (m_at == m_size && !fill())
                return false;
            const std::size_t take = std::min(n, m_size - m_at);
            std::memcpy(to, m_buffer + m_at, take);
            m_at += take;
            to += take;
            n -= take;
        }
        return true;
    }
    bool byte(char& c) { return bytes(&c, 1); }
    bool int64(std::int64_t& v) { return bytes(&v, sizeof v); }
    bool text(std::string& s)
    {
        std::int64_t size = 0;
        if (!int64(size) || size < 0 || size > (1 << 30))
            return false;
        s.resize(static_cast<std::size_t>(size));
        return bytes(s.data(), s.size());
    }
    bool value(Value& v)
    {
        char tag = 0;
        if (!byte(tag))
            return false;
        switch (tag) {
        case kInt: {
            std::int64_t i = 0;
            if (!int64(i))
                return false;
            v = i;
            return true;
        }
        case kReal: {
            double d = 0;
            if (!bytes(&d, sizeof d))
                return false;
            v = d;
            return true;
        }
        case kText: {
            std::string t;
            if (!text(t))
                return false;
            v = std::move(t);
            return true;
        }
        case kNull:
            v = std::monostate{};
            return true;
        default:
            return false;
        }
    }

  private:
    bool fill()
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, m_buffer, sizeof m_buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_size = static_cast<std::size_t>(n);
            m_at = 0;
            return true;
        }
    }
    int m_fd;
    char m_buffer[1 << 16];
    std::size_t m_at = 0, m_size = 0;
};

// Runs `work` in a child process that writes its frames to a pipe, and `consume` on them here. The child
// ends without running anything of this process's (no destructors, no atexit), so a crash, or the library
// reading wild, stays in the child: it then ends without its last frame, and `consume` sees the pipe end
// early. Returns whether the child ended normally. What `consume` throws ends the child first.
bool inChild(const std::function<void(PipeWriter&)>& work, const std::function<void(PipeReader&)>& consume)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw JetError(std::string("Не удалось начать чтение старого архива: ") + std::strerror(errno) + ".");
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw JetError(std::string("Не удалось начать чтение старого архива: ") + std::strerror(error) + ".");
    }
    if (pid == 0) {
        ::close(fds[0]);
        // A crash ends the child at once, whatever handlers the program had set up for itself.
        for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGALRM})
            ::signal(sig, SIG_DFL);
        // A file whose pages point in a circle could keep the library reading for ever: ten minutes is far
        // beyond what the largest archive takes (100,000 reports are read in about a second).
        ::alarm(600);
        // The library's own complaints about a damaged file are no news to the user: the error says it.
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0)
            ::dup2(null, 2);
        PipeWriter out(fds[1]);
        try {
            work(out);
        } catch (const JetError& e) {
            out.byte(kFailed);
            out.text(e.what());
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(out.flush() ? 0 : 4);
    }
    ::close(fds[1]);
    struct Child
    {
        pid_t pid;
        int fd;
        bool waited = false;
        int status = 0;
        void wait()
        {
            ::close(fd);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            waited = true;
        }
        ~Child()
        {
            if (!waited) {
                ::kill(pid, SIGKILL);
                wait();
            }
        }
    } child{pid, fds[0]};
    PipeReader in(fds[0]);
    consume(in);
    child.wait();
    return WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0;
}

} // namespace

struct JetArchive::Impl
{
    std::string name; // for the messages
    std::vector<char> bytes;
    std::map<std::string, std::int64_t> rows; // the five tables' row counts, by lower-case name

    [[noreturn]] void fail(const std::string& why) const { failFile(name, why); }
    [[noreturn]] void damaged() const { fail("файл повреждён"); }

    void probe()
    {
        if (bytes.empty())
            fail("файл пуст");
        std::string failed;
        bool counted = false;
        const bool ended = inChild(
            [&](PipeWriter& out) {
                const Library library(name, bytes);
                out.byte(kCounts);
                for (const char* table : kTables)
                    out.int64(library.rowCount(table));
            },
            [&](PipeReader& in) {
                char frame = 0;
                if (!in.byte(frame))
                    return;
                if (frame == kFailed) {
                    in.text(failed);
                    return;
                }
                for (const char* table : kTables) {
                    std::int64_t count = 0;
                    if (frame != kCounts || !in.int64(count))
                        return;
                    rows[lower(table)] = count;
                }
                counted = true;
            });
        if (!failed.empty())
            throw JetError(failed);
        if (!ended || !counted)
            damaged();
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
    impl->probe();
    return JetArchive(std::move(impl));
}

JetArchive JetArchive::openBytes(const std::string& bytes)
{
    auto impl = std::make_unique<Impl>();
    impl->name = "(память)";
    impl->bytes.assign(bytes.begin(), bytes.end());
    impl->probe();
    return JetArchive(std::move(impl));
}

std::int64_t JetArchive::rowCount(const std::string& table) const
{
    const auto it = m_impl->rows.find(lower(table));
    return it == m_impl->rows.end() ? 0 : it->second;
}

std::int64_t JetArchive::readTable(const std::string& table, const std::vector<JetColumn>& columns,
                                   const std::function<void(const std::vector<Value>&)>& onRow,
                                   std::vector<JetSkip>& skipped) const
{
    const Impl& impl = *m_impl;
    std::string failed;
    std::int64_t read = -1;
    const bool ended = inChild(
        [&](PipeWriter& out) {
            const Library library(impl.name, impl.bytes);
            const std::int64_t rows = library.read(
                table, columns,
                [&](const std::vector<Value>& row) {
                    out.byte(kRow);
                    for (const auto& v : row)
                        out.value(v);
                    out.flushIfFull();
                },
                [&](const JetSkip& skip) {
                    out.byte(kSkip);
                    for (const std::string* t : {&skip.table, &skip.oldId, &skip.column, &skip.value})
                        out.text(*t);
                    out.flushIfFull();
                });
            out.byte(kDone);
            out.int64(rows);
        },
        [&](PipeReader& in) {
            std::vector<Value> row(columns.size());
            char frame = 0;
            while (in.byte(frame)) {
                if (frame == kRow) {
                    for (auto& v : row)
                        if (!in.value(v))
                            return;
                    onRow(row);
                } else if (frame == kSkip) {
                    JetSkip skip;
                    if (!in.text(skip.table) || !in.text(skip.oldId) || !in.text(skip.column) || !in.text(skip.value))
                        return;
                    skipped.push_back(std::move(skip));
                } else if (frame == kDone) {
                    in.int64(read);
                    return;
                } else if (frame == kFailed) {
                    in.text(failed);
                    return;
                } else
                    return;
            }
        });
    if (!failed.empty())
        throw JetError(failed);
    if (!ended || read < 0)
        impl.damaged();
    return read;
}

} // namespace talvir::storage
