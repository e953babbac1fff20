#include "storage/Database.h"

#include "storage/Archive.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace talvir::storage {

namespace {

DatabaseCheck prepareExisting(const std::filesystem::path& file);

constexpr char kSqliteMagic[] = "SQLite format 3"; // followed by a NUL in the first 16 bytes

std::string quoted(const std::filesystem::path& file)
{
    return "«" + file.string() + "»";
}

DatabaseCheck refuse(std::string message)
{
    DatabaseCheck check;
    check.message = std::move(message);
    return check;
}

std::string foreignFile(const std::filesystem::path& file)
{
    return "Файл " + quoted(file) +
           " не является базой данных программы. Файл оставлен без изменений; укажите другой файл базы данных.";
}

// A name beside `file` that no other process uses: the pid and a counter.
std::filesystem::path scratchName(const std::filesystem::path& file)
{
    static std::atomic<unsigned> counter{0};
    return file.string() + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void removeWithJournal(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file.string() + "-journal", ignored);
}

// The archive is built under a scratch name beside the file and then linked into place, which fails when
// the name is taken: the file at `file` is therefore always a finished archive, never one another start is
// still filling, and an archive that appears meanwhile is never overwritten. Two starts racing to create it
// both end with that one archive: the loser opens the winner's.
DatabaseCheck createDatabase(const std::filesystem::path& file)
{
    const std::filesystem::path scratch = scratchName(file);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return refuse("Не удалось создать файл базы данных " + quoted(file) + ": " + std::strerror(errno) + ".");
    ::close(fd);
    try {
        Connection db = Connection::openExisting(scratch);
        createSchema(db);
    } catch (const Error& e) {
        removeWithJournal(scratch);
        return refuse("Не удалось создать базу данных " + quoted(file) + ": " + e.what() + ".");
    }
    int placed = ::link(scratch.c_str(), file.c_str());
    int placeError = errno;
    if (placed != 0 && placeError != EEXIST) {
        // A file system without hard links (a memory card): a rename that refuses to replace does the same.
        placed = ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
        placeError = errno;
    }
    removeWithJournal(scratch);
    if (placed != 0 && placeError == EEXIST)
        return prepareExisting(file); // another start created it first: open that one
    if (placed != 0)
        return refuse("Не удалось создать файл базы данных " + quoted(file) + ": " + std::strerror(placeError) + ".");
    DatabaseCheck check;
    check.ok = true;
    check.created = true;
    return check;
}

// Looks at an existing SQLite file without writing to it. A read-only connection cannot roll back the hot
// journal a crash left behind; then the file is opened for writing, which only restores its last committed
// state, and looked at again.
DatabaseCheck checkDatabase(const std::filesystem::path& file, bool mayRecover)
{
    for (bool readOnly : {true, false}) {
        try {
            Connection db = Connection::openExisting(file, readOnly);
            if (const auto table = schemaMismatch(db))
                return refuse("Файл " + quoted(file) + " не является базой данных программы: таблица «" + *table +
                              "» отсутствует или устроена иначе. Файл оставлен без изменений.");
            if (const auto extra = schemaExtra(db))
                return refuse("Файл " + quoted(file) + " не является базой данных программы: " + *extra +
                              ". Файл оставлен без изменений.");
            DatabaseCheck check;
            check.ok = true;
            return check;
        } catch (const Error& e) {
            const int primary = e.code() & 0xff;
            if (readOnly && mayRecover && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN))
                continue;
            if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
                return refuse(foreignFile(file));
            return refuse("Не удалось открыть файл базы данных " + quoted(file) + ": " + e.what() + ".");
        }
    }
    return refuse(foreignFile(file));
}

// The message for a missing archive with the backup or the compaction output beside it, if there is one.
std::optional<std::string> compactionLeftover(const std::filesystem::path& file)
{
    const ArchivePaths paths = archivePaths(file);
    std::string found;
    int count = 0;
    for (const auto& sibling : {paths.backup, paths.output}) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(sibling, ec)))
            found += (count++ ? " и " : "") + quoted(sibling.filename());
    }
    if (count == 0)
        return std::nullopt;
    const std::string archive = file.filename().string();
    const std::string backup = paths.backup.filename().string();
    const std::string lies = count > 1 ? "лежат " : "лежит ";
    return "Файл базы данных " + quoted(file) + " не найден, но рядом с ним " + lies + found +
           ": похоже, сжатие базы данных не завершилось. Новая база данных не создана. Восстановите архив из файла " +
           backup + ", переименовав его в " + archive + ".";
}

} // namespace

DatabaseCheck prepareExistingDatabase(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
        if (const auto left = compactionLeftover(file))
            return refuse(*left);
        return refuse("Файл базы данных " + quoted(file) + " не найден.");
    }
    return prepareDatabase(file);
}

std::filesystem::path defaultDatabasePath(const std::filesystem::path& executableDir)
{
    return executableDir / kDatabaseFileName;
}

DatabaseCheck prepareDatabase(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        // A compaction that did not end leaves the data in the backup: that is no first start.
        if (const auto left = compactionLeftover(file))
            return refuse(*left);
        return createDatabase(file);
    }
    return prepareExisting(file);
}

namespace {

DatabaseCheck prepareExisting(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec)
        return refuse("Не удалось открыть файл базы данных " + quoted(file) + ": " + ec.message() + ".");
    if (status.type() != std::filesystem::file_type::regular)
        return refuse(quoted(file) + " не является файлом базы данных (это папка или особый файл).");

    char head[32] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return refuse("Не удалось прочитать файл базы данных " + quoted(file) + ".");
    in.read(head, sizeof head);
    const auto size = static_cast<std::size_t>(in.gcount());

    // An empty file is not taken for a missing one: something made it, and it is not ours to fill.
    if (size == 0)
        return refuse("Файл базы данных " + quoted(file) +
                      " пуст. Файл оставлен без изменений; удалите его, чтобы программа создала новую базу данных.");
    // The old archives in the Access (Jet) format carry their engine's name from byte 4 on.
    if (size >= 19 &&
        (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0))
        return refuse("Файл " + quoted(file) +
                      " — архив старого формата (Access). Эта версия программы пока не читает такие архивы. "
                      "Файл оставлен без изменений.");
    if (size < sizeof kSqliteMagic || std::memcmp(head, kSqliteMagic, sizeof kSqliteMagic) != 0)
        return refuse(foreignFile(file));
    // Bytes 18 and 19 are 1 in rollback-journal mode (2 for WAL, which the program never uses).
    const bool rollbackMode = size >= 20 && head[18] == 1 && head[19] == 1;
    return checkDatabase(file, rollbackMode && std::filesystem::exists(file.string() + "-journal", ec));
}

} // namespace

} // namespace talvir::storage
