// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadArchive.h"

#include <iostream>

namespace talvir::cli {

int openCommandArchive(const std::filesystem::path& file, storage::ArchiveNeed need, storage::ArchiveLock& lock)
{
    storage::ArchiveOpening opening = storage::openArchive(file, need);
    if (!opening.check.ok) {
        std::cerr << opening.check.message << "\n";
        return opening.busy ? 1 : 2;
    }
    lock = std::move(opening.lock);
    return 0;
}

} // namespace talvir::cli
