// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An old archive in the Access (Jet) format, in the window: the question at start-up when such a file lies
// where the archive should be, and "Файл" > "Перенести старый архив…". Both convert with a progress
// dialog and then show the counts (and the rows left out, with their reasons).
//
//   switch (offerStartConversion(archive, prompter)) {          // before the archive is opened
//   case StartConversion::Failed: exit;                         // the old file is back under its name
//   default: open the archive as always;                        // Declined: today's refusal follows
//   }
//   if (convertIntoArchive(chosenFile, archive, prompter, this)) reload();
#include "ui/ports/Ports.h"

#include <QString>

#include <filesystem>

class QWidget;

namespace talvir::storage {
struct ConvertCounts;
}

namespace talvir::ui {

enum class StartConversion {
    NotOld,    // no Jet file at the archive's place: nothing asked
    Converted, // carried over: the archive is the new one, the old file beside it
    Declined,  // "Отмена": nothing changed
    Failed,    // the reason was shown; the old file is under its name again
};

// "Найден архив старого формата (Access). Перенести его в новый формат? Старый файл сохранится как
// zartadb.jet.mdb." (the name beside the archive, as it will be).
QString startQuestion(const std::filesystem::path& archive);

StartConversion offerStartConversion(const std::filesystem::path& archive, Prompter& prompter,
                                     QWidget* parent = nullptr);

// Converts the old archive `old` into the archive in use; false (after the message) when it failed.
bool convertIntoArchive(const std::filesystem::path& old, const std::filesystem::path& archive, Prompter& prompter,
                        QWidget* parent);

// "Старый архив перенесён." and the counts, one a line; the rows left out after them (the first 20 with their
// reasons, the number of the others).
QString conversionMessage(const storage::ConvertCounts& counts);

} // namespace talvir::ui
