// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/DiskFiles.h"

#include "storage/Connection.h"
#include "storage/Schema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace talvir::storage {

namespace {

bool fsyncPath(const std::filesystem::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool DiskFiles::exists(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

bool DiskFiles::remove(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return !ec && !exists(file);
}

bool DiskFiles::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

std::optional<std::uintmax_t> DiskFiles::size(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec)
        return std::nullopt;
    return bytes;
}

bool DiskFiles::createLike(const std::filesystem::path& file, const std::filesystem::path& model)
{
    struct stat like
    {
    };
    if (::stat(model.c_str(), &like) != 0)
        return false;
    // Owner only until the attributes are set: the file is never more open than the archive, not even empty.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool root = ::geteuid() == 0;
    mode_t mode = like.st_mode & 0777;
    bool ok = true;
    // The owner first: a change of owner or group may clear mode bits, so the mode is set after it.
    if (::fchown(fd, root ? like.st_uid : static_cast<uid_t>(-1), like.st_gid) != 0) {
        if (root)
            ok = false;
        else
            mode &= ~static_cast<mode_t>(070); // a group this user is not in: the file's group gets nothing
    }
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(file.c_str());
    return ok;
}

void DiskFiles::compactInto(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // Read-only: the source is only read, so it keeps every byte it had, whatever happens to the copy.
    Connection db = Connection::openExisting(source, true);
    Statement vacuum = db.prepare("VACUUM INTO ?1");
    vacuum.bind(1, target.string());
    vacuum.step();
}

bool DiskFiles::sync(const std::filesystem::path& file)
{
    return fsyncPath(file, O_RDONLY);
}

bool DiskFiles::checkCopy(const std::filesystem::path& file)
{
    try {
        Connection db = Connection::openExisting(file, true);
        if (schemaMismatch(db))
            return false;
        Statement check = db.prepare("PRAGMA quick_check");
        return check.step() && check.text(0) == "ok" && !check.step();
    } catch (const Error&) {
        return false;
    }
}

bool DiskFiles::syncDirectory(const std::filesystem::path& directory)
{
    return fsyncPath(directory.empty() ? std::filesystem::path(".") : directory, O_RDONLY | O_DIRECTORY);
}

} // namespace talvir::storage
