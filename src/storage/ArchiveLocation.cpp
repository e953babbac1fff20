// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ArchiveLocation.h"

#include "storage/Archive.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace talvir::storage {

namespace {

namespace fs = std::filesystem;

// The base folders of the data folder must be absolute; a relative one is taken for unset, as desktops do.
bool usableBase(const std::string& folder)
{
    return !folder.empty() && fs::path(folder).is_absolute();
}

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Creates every missing folder on the way to `folder`, each readable by its owner only: the archive holds
// the user's game notes.
std::error_code createFolders(const fs::path& folder)
{
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = folder; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return {errno, std::generic_category()};
    }
    return {};
}

} // namespace

ArchiveEnvironment ArchiveEnvironment::current()
{
    ArchiveEnvironment env;
    env.xdgDataHome = variable("XDG_DATA_HOME");
    env.home = variable("HOME");
    if (env.home.empty()) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            env.home = found->pw_dir;
    }
    return env;
}

ArchiveChoice chooseArchivePath(const fs::path& executableDir, const ArchiveEnvironment& env, const FileExists& exists)
{
    ArchiveChoice choice;
    if (!executableDir.empty()) {
        const ArchivePaths beside = archivePaths(defaultDatabasePath(executableDir));
        if (exists(beside.archive) || exists(beside.backup) || exists(beside.output)) {
            choice.place = ArchivePlace::BesideProgram;
            choice.file = beside.archive;
            return choice;
        }
    }
    fs::path base;
    if (usableBase(env.xdgDataHome))
        base = env.xdgDataHome;
    else if (usableBase(env.home))
        base = fs::path(env.home) / ".local" / "share";
    else {
        choice.message = "Не удалось определить папку данных пользователя: переменные XDG_DATA_HOME и HOME не "
                         "заданы или не содержат полный путь. Укажите файл базы данных параметром --db.";
        return choice;
    }
    choice.place = ArchivePlace::DataFolder;
    choice.file = (base / kDataFolderName / kDatabaseFileName).lexically_normal();
    return choice;
}

fs::path executableDirectory()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

ArchiveChoice locateArchive()
{
    return chooseArchivePath(executableDirectory(), ArchiveEnvironment::current(), [](const fs::path& file) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(file, ec));
    });
}

ArchiveOpening openChosenArchive(const ArchiveChoice& choice, const LockWaitHook& onWait)
{
    ArchiveOpening opening;
    if (choice.place == ArchivePlace::Nowhere) {
        opening.check.message = choice.message;
        return opening;
    }
    if (choice.place == ArchivePlace::DataFolder) {
        const fs::path folder = choice.file.parent_path();
        if (const std::error_code ec = createFolders(folder)) {
            opening.check.message =
                "Не удалось создать папку базы данных «" + folder.string() + "»: " + ec.message() + ".";
            return opening;
        }
    }
    return openArchive(choice.file, ArchiveNeed::CreateMissing, onWait);
}

DatabaseCheck prepareChosenArchive(const ArchiveChoice& choice)
{
    return openChosenArchive(choice).check;
}

std::string describeArchive(const ArchiveChoice& choice)
{
    switch (choice.place) {
    case ArchivePlace::BesideProgram:
        return "Архив: " + choice.file.string() + " (рядом с программой)";
    case ArchivePlace::DataFolder:
        return "Архив: " + choice.file.string() + " (папка данных пользователя)";
    case ArchivePlace::Nowhere:
        break;
    }
    return choice.message;
}

} // namespace talvir::storage
