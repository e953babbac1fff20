// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Archive.h"

#include "storage/ArchiveLock.h"
#include "storage/Connection.h"

#include <sqlite3.h>

#include <exception>
#include <optional>

namespace talvir::storage {

namespace {

const std::string kFailed = "Не удалось сжать базу данных.";

// How long the checks wait for another program's short transaction or command before they count the archive
// as held.
constexpr int kLockWaitMs = 500;

std::filesystem::path sibling(const std::filesystem::path& file, const char* suffix)
{
    return file.string() + suffix;
}

std::string shownName(const std::filesystem::path& file)
{
    return "«" + file.filename().string() + "»";
}

CompactionResult failed(const std::string& reason = {})
{
    CompactionResult result;
    result.message = reason.empty() ? kFailed : kFailed + " " + reason;
    return result;
}

enum class Takeover { Free, Held, Unusable };

// Opening the archive and reading from it rolls back a journal a crash left behind; BEGIN EXCLUSIVE then
// fails while any other connection reads or writes it. The lock is given back and the connection closed
// before anything moves: nothing may hold the file open while it is renamed.
Takeover takeOver(const std::filesystem::path& archive)
{
    try {
        Connection db = Connection::openExisting(archive);
        sqlite3_busy_timeout(db.handle(), kLockWaitMs);
        db.exec("SELECT count(*) FROM sqlite_master; BEGIN EXCLUSIVE; ROLLBACK");
        return Takeover::Free;
    } catch (const Error& e) {
        const int primary = e.code() & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Takeover::Held : Takeover::Unusable;
    }
}

} // namespace

ArchivePaths archivePaths(const std::filesystem::path& archive)
{
    const auto numbered = [&](const char* digit) {
        std::filesystem::path name = archive.stem();
        name += digit;
        name += archive.extension();
        return archive.parent_path() / name;
    };
    return {archive, numbered("2"), numbered("3")};
}

namespace {

// Megabytes of 10^6 bytes: one decimal after a comma below 10 MB, a whole number from 10 MB; halves go to
// the even neighbour. A size whose tenths round up to 10,0 is shown as the whole number 10.
std::string megabytes(std::uintmax_t bytes)
{
    const auto rounded = [](std::uintmax_t value, std::uintmax_t unit) {
        const std::uintmax_t whole = value / unit, rest = value % unit;
        const bool up = rest * 2 > unit || (rest * 2 == unit && whole % 2 == 1);
        return whole + (up ? 1 : 0);
    };
    const std::uintmax_t tenths = rounded(bytes, 100000);
    if (tenths < 100)
        return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
    return std::to_string(rounded(bytes, 1000000));
}

} // namespace

std::string compactionMessage(std::uintmax_t bytesBefore, std::uintmax_t bytesAfter)
{
    // The "C" is the Latin letter, as the program has always written it.
    return "База данных успешно сжата. C " + megabytes(bytesBefore) + " до " + megabytes(bytesAfter) + " Mb";
}

CompactionResult compactArchive(const std::filesystem::path& archive, ArchiveFiles& files)
{
    try {
        // Through a symbolic link the file it points to is compacted beside itself; the link stays as it is.
        const ArchivePaths p = archivePaths(archiveTarget(archive));
        // Alone from the first look until the compacted file carries the archive's name: no program opens
        // the archive meanwhile, so none writes into the file that becomes the backup or finds the name empty.
        const ArchiveLock lock = ArchiveLock::take(p.archive, ArchiveLock::Kind::Exclusive, kLockWaitMs);
        switch (lock.state()) {
        case ArchiveLock::State::Held:
            break;
        case ArchiveLock::State::NoLockFile:
            return failed("Не удалось создать файл блокировки " + shownName(lockFilePath(p.archive)) + ": " +
                          lock.error() + ".");
        case ArchiveLock::State::Busy:
            if (compactionRunning(p.archive))
                return failed(kCompactionInProgress);
            return failed("База данных занята другой программой: закройте её и повторите сжатие.");
        }
        if (!files.exists(p.archive))
            return failed("Файл " + shownName(p.archive) + " не найден.");
        switch (takeOver(p.archive)) {
        case Takeover::Free:
            break;
        case Takeover::Held:
            return failed("База данных занята другой программой: закройте её и повторите сжатие.");
        case Takeover::Unusable:
            return failed();
        }
        // A journal that is still there belongs to a transaction in progress or to one no one could roll
        // back; renaming the archive away from it would lose that transaction.
        for (const char* suffix : {"-journal", "-wal"})
            if (files.exists(sibling(p.archive, suffix)))
                return failed("Рядом с базой данных лежит файл журнала " + shownName(sibling(p.archive, suffix)) +
                              ": база данных ещё используется или не восстановлена после сбоя.");

        // The new file is made empty below, before anything is written into it. An old journal beside the
        // backup's name would be taken for the new backup's own and rolled back into it, so it goes too.
        if (!files.remove(p.output) || !files.remove(sibling(p.output, "-journal")))
            return failed();
        files.remove(p.backup); // whatever is left of it, the rename below replaces it
        if (!files.remove(sibling(p.backup, "-journal")))
            return failed();

        const auto before = files.size(p.archive);
        if (!before || !files.rename(p.archive, p.backup))
            return failed(); // nothing moved: the archive is as it was

        std::optional<std::uintmax_t> after;
        try {
            // The copy has the archive's mode, group and owner from its first byte: it is never readable by
            // anyone the archive was not.
            if (files.createLike(p.output, p.backup)) {
                files.compactInto(p.backup, p.output);
                // The copy is on the disk and reads as this program's database before it takes the archive's
                // name, so a crash after the rename cannot leave a half-written archive.
                if (files.sync(p.output) && files.checkCopy(p.output))
                    after = files.size(p.output);
                if (after && !files.rename(p.output, p.archive))
                    after.reset();
            }
        } catch (const std::exception&) {
            after.reset();
        }
        if (!after) {
            files.remove(p.output);
            files.remove(sibling(p.output, "-journal"));
            if (!files.exists(p.archive) && !files.rename(p.backup, p.archive))
                return failed("Данные сохранены в файле " + shownName(p.backup) + ": переименуйте его в " +
                              shownName(p.archive) + ".");
            return failed();
        }
        // Both files are complete now; a directory that cannot be synced loses nothing.
        files.syncDirectory(p.archive.parent_path());

        CompactionResult result;
        result.ok = true;
        result.bytesBefore = *before;
        result.bytesAfter = *after;
        result.message = compactionMessage(*before, *after);
        return result;
    } catch (const std::exception&) {
        return failed();
    }
}

} // namespace talvir::storage
