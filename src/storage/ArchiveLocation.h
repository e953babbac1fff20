// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its archive when no --db names one. An archive beside the executable is the
// portable way and wins whenever it is there; otherwise the archive lives in the user's data folder,
// $XDG_DATA_HOME/talvir/zartadb.mdb (~/.local/share/talvir/ when the variable is unset, empty or not an
// absolute path). A zartadb2.mdb or zartadb3.mdb beside the executable without zartadb.mdb is a portable
// archive whose compaction did not end: the choice stays beside the executable, so that start-up refuses
// it with the restore message instead of silently opening another, emptier archive in the data folder.
//
//   chooseArchivePath("/opt/t", {.xdgDataHome = "", .home = "/home/u"}, exists)
//       == {DataFolder, "/home/u/.local/share/talvir/zartadb.mdb"}          // nothing in /opt/t
//   exists("/opt/t/zartadb.mdb")  -> {BesideProgram, "/opt/t/zartadb.mdb"}
//   exists("/opt/t/zartadb2.mdb") -> {BesideProgram, "/opt/t/zartadb.mdb"}  // refused at start-up
//   no usable $XDG_DATA_HOME nor $HOME -> {Nowhere, "", "Не удалось определить папку данных ..."}
#include "storage/ArchiveLock.h"
#include "storage/Database.h"

#include <filesystem>
#include <functional>
#include <string>

namespace talvir::storage {

// The folder inside the data folder, whatever name the program shows.
inline constexpr const char* kDataFolderName = "talvir";

struct ArchiveEnvironment
{
    std::string xdgDataHome; // $XDG_DATA_HOME, "" when unset
    std::string home;        // $HOME, or the account's home folder when that is unset; "" when unknown

    // The running process's values.
    static ArchiveEnvironment current();
};

enum class ArchivePlace { BesideProgram, DataFolder, Nowhere };

struct ArchiveChoice
{
    ArchivePlace place = ArchivePlace::Nowhere;
    std::filesystem::path file; // empty for Nowhere
    std::string message;        // for Nowhere: why, in Russian
};

using FileExists = std::function<bool(const std::filesystem::path&)>;

// The choice from the executable's folder (empty when unknown), the environment and what lies on the disk.
ArchiveChoice chooseArchivePath(const std::filesystem::path& executableDir, const ArchiveEnvironment& env,
                                const FileExists& exists);

// The choice for the running program: its own folder, its environment, the real disk.
ArchiveChoice locateArchive();

// The folder of the running executable (symbolic links resolved); empty when it cannot be told.
std::filesystem::path executableDirectory();

// openArchive for a chosen archive (created when missing): the data folder is created first when missing
// (owner only), so that the lock file can lie there.
ArchiveOpening openChosenArchive(const ArchiveChoice& choice, const LockWaitHook& onWait = {});

// The check of openChosenArchive, the lock given back at once.
DatabaseCheck prepareChosenArchive(const ArchiveChoice& choice);

// "Архив: <file> (рядом с программой)" or "(папка данных пользователя)", or the Nowhere message.
std::string describeArchive(const ArchiveChoice& choice);

} // namespace talvir::storage
