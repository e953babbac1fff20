// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Файл" > "Экспорт списка…": the last run's result, every row of it and not only the shown page, into a
// CSV file the user chooses in the save dialog (browse::writeResultCsv: byte-order mark, header, the result
// columns with full values). The file is written under a scratch name and put in place only when complete,
// so a cancel or a failure leaves no partial file and an older file of that name as it was. A result longer
// than a few chunks shows the progress dialog `exportProgress`, whose "Отмена" stops the export.
//
//   exportList(window, session.database, ports, reports->result());
//   // save dialog -> /home/u/список.csv; "Список сохранён в файл «/home/u/список.csv». Докладов в нём: 120."
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ResultIndex.h"
#endif
#include "ui/Session.h"

#include <filesystem>

class QWidget;

namespace talvir::ui {

// Results with more rows than this show the progress dialog.
inline constexpr std::size_t kExportProgressRows = 1000;

void exportList(QWidget* parent, const std::filesystem::path& database, Ports& ports,
                const browse::ResultIndex& result);

} // namespace talvir::ui
