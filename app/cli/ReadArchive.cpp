#include "ReadArchive.h"

#include "storage/Database.h"

#include <iostream>

namespace talvir::cli {

bool archiveToRead(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::cerr << "Файл базы данных \"" << file.string() << "\" не найден.\n";
        return false;
    }
    const storage::DatabaseCheck check = storage::prepareDatabase(file);
    if (!check.ok)
        std::cerr << check.message << "\n";
    return check.ok;
}

} // namespace talvir::cli
