// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in Russian: the standard buttons of message boxes ("Отмена" beside "OK"), the context menu
// of text boxes and the other texts Qt writes itself. They come from Qt's translation catalogue qtbase_ru in
// Qt's translations folder (Debian's qt6-translations-l10n); without it Qt's texts stay English and the
// program works on.
//
//   QApplication app(argc, argv);
//   loadQtTranslations(app);   // not null: QMessageBox's Cancel button now reads "Отмена"
#include <QCoreApplication>
#include <QTranslator>

namespace talvir::ui {

// Installs the catalogue on `app` and returns its translator, a child of `app`; null when it is missing.
QTranslator* loadQtTranslations(QCoreApplication& app);

} // namespace talvir::ui
