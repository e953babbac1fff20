#pragma once
// The archive a reading command (query, detail, history) works on: it must exist and be the program's. A
// reading command never creates an archive, so a missing file is named and left missing.
//
//   if (!archiveToRead(path)) return 2;   // "Файл базы данных "x.mdb" не найден." or the check's message
#include <filesystem>

namespace talvir::cli {

// False, with the reason on standard error, when the file is missing or not the program's archive. Throws
// storage::Error as the check does when the file cannot be read.
bool archiveToRead(const std::filesystem::path& file);

} // namespace talvir::cli
