// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Database.h"

#include "storage/Archive.h"
#include "storage/ArchiveLock.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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

constexpr const char* kScratchInfix = ".new-";

// A name beside `file` that no other process uses: the pid and a counter, "zartadb.mdb.new-4711-1".
std::filesystem::path scratchName(const std::filesystem::path& file)
{
    static std::atomic<unsigned> counter{0};
    return file.string() + kScratchInfix + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The pid of a scratch name's tail "<pid>-<counter>", or 0 when the tail is not one.
pid_t scratchPid(const std::string& tail)
{
    const auto dash = tail.find('-');
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1)))
        return 0;
    const long long pid = std::stoll(tail.substr(0, dash));
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

bool processAlive(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// The scratch files of creations that were killed: no one holds their lock, so they are removed with their
// journals. One whose creator may still live (its pid runs: it may be between creating and locking it) or
// whose lock is held stays.
void removeDeadScratch(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + kScratchInfix;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    }
    const std::string journal = "-journal";
    for (const auto& path : found) {
        std::string tail = path.filename().string().substr(prefix.size());
        const bool isJournal =
            tail.size() > journal.size() && tail.compare(tail.size() - journal.size(), journal.size(), journal) == 0;
        if (isJournal)
            tail.resize(tail.size() - journal.size());
        const pid_t pid = scratchPid(tail);
        if (pid == 0 || processAlive(pid))
            continue;
        std::error_code ignored;
        if (isJournal) {
            // A journal left after its scratch file went (the creator was killed between the two removals).
            const std::filesystem::path scratch = folder / (prefix + tail);
            if (!std::filesystem::exists(std::filesystem::symlink_status(scratch, ignored)))
                std::filesystem::remove(path, ignored);
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::filesystem::remove(path, ignored);
            std::filesystem::remove(path.string() + journal, ignored);
        }
        ::close(fd);
    }
}

void removeWithJournal(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file.string() + "-journal", ignored);
}

// Builds the archive under a scratch name beside `file` (tables, then `fill` when given) and links it into
// place, which fails when the name is taken: the file at `file` is therefore always a finished archive, never
// one another start is still filling, and an archive that appears meanwhile is never overwritten. Returns 0
// when placed, EEXIST when the name was taken, another errno when the scratch file could not be made or
// placed; what creating or filling throws removes the scratch file and goes on.
int buildDatabase(const std::filesystem::path& file, const std::function<void(const std::filesystem::path&)>& fill)
{
    const std::filesystem::path scratch = scratchName(file);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // Held until the scratch name is gone: a start that finds the file locked leaves it to this one.
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct ScratchHold
    {
        int fd;
        ~ScratchHold() { ::close(fd); }
    } hold{fd};
    try {
        {
            Connection db = Connection::openExisting(scratch);
            createSchema(db);
        }
        if (fill)
            fill(scratch);
    } catch (...) {
        removeWithJournal(scratch);
        throw;
    }
    int placed = ::link(scratch.c_str(), file.c_str());
    int placeError = errno;
    if (placed != 0 && placeError != EEXIST) {
        // A file system without hard links (a memory card): a rename that refuses to replace does the same.
        placed = ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
        placeError = errno;
    }
    removeWithJournal(scratch);
    return placed == 0 ? 0 : placeError;
}

// Two starts racing to create the archive both end with one archive: the loser opens the winner's.
DatabaseCheck createDatabase(const std::filesystem::path& file)
{
    int placed = 0;
    try {
        placed = buildDatabase(file, {});
    } catch (const Error& e) {
        return refuse("Не удалось создать базу данных " + quoted(file) + ": " + e.what() + ".");
    }
    if (placed == EEXIST)
        return prepareExisting(file); // another start created it first: open that one
    if (placed != 0)
        return refuse("Не удалось создать файл базы данных " + quoted(file) + ": " + std::strerror(placed) + ".");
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

// The message for a missing archive with the backup or the compaction output beside it (beside the file a
// link points to), if there is one. It names the file to restore from: the backup, else the output. While a
// compaction holds the archive the files are its own, and the message says to wait instead.
std::optional<std::string> compactionLeftover(const std::filesystem::path& file)
{
    const std::filesystem::path target = archiveTarget(file);
    const ArchivePaths paths = archivePaths(target);
    std::string found;
    std::filesystem::path restore;
    int count = 0;
    for (const auto& sibling : {paths.backup, paths.output}) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(sibling, ec))) {
            found += (count++ ? " и " : "") + quoted(sibling.filename());
            if (restore.empty())
                restore = sibling;
        }
    }
    if (count == 0)
        return std::nullopt;
    if (compactionRunning(target))
        return std::string(kCompactionInProgress);
    const std::string archive = target.filename().string();
    const std::string lies = count > 1 ? "лежат " : "лежит ";
    return "Файл базы данных " + quoted(target) + " не найден, но рядом с ним " + lies + found +
           ": похоже, сжатие базы данных не завершилось. Новая база данных не создана. Восстановите архив из файла " +
           restore.filename().string() + ", переименовав его в " + archive + ".";
}

// A symbolic link whose target is missing: the archive is missing, and none is made through the link.
std::optional<std::string> danglingLink(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)))
        return std::nullopt;
    return "Файл базы данных " + quoted(file) + " — символическая ссылка на файл " + quoted(archiveTarget(file)) +
           ", которого нет. Новая база данных не создана; восстановите этот файл или укажите другой файл базы данных.";
}

} // namespace

void createFilledDatabase(const std::filesystem::path& file,
                          const std::function<void(const std::filesystem::path&)>& fill)
{
    const int placed = buildDatabase(file, fill);
    if (placed != 0)
        throw Error(kGenericError, "cannot create " + file.string() + ": " + std::strerror(placed));
}

DatabaseCheck prepareExistingDatabase(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
        if (const auto left = compactionLeftover(file))
            return refuse(*left);
        if (const auto link = danglingLink(file))
            return refuse(*link);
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
    removeDeadScratch(archiveTarget(file));
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        // A compaction that did not end leaves the data in the backup: that is no first start.
        if (const auto left = compactionLeftover(file))
            return refuse(*left);
        if (const auto link = danglingLink(file))
            return refuse(*link);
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
