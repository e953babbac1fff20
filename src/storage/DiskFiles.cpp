#include "storage/DiskFiles.h"

#include "storage/Connection.h"
#include "storage/Schema.h"

#include <fcntl.h>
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
