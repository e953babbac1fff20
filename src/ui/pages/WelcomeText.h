// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide on the universe tab: a greeting and the sections "Начало работы.", "Добавление докладов.",
// "Обработка докладов.", "Дополнительные настройки" and "Сжатие базы данных", 50 lines after one tab
// character. Each line ends with LF, and a line that closes a paragraph with LF CR (in that order), which the
// box shows as an empty line (ui::displayText). Start-up writes it in six pieces: the first replaces the
// box's text, the others are appended in turn.
//
//   WelcomeText::pieces().size() == 6
//   WelcomeText::text().startsWith("\t Вас приветствует программа 'Талвир 2.0',\n\rПрограмма")
#include <QString>
#include <QStringList>

namespace talvir::ui {

class WelcomeText
{
  public:
    static QStringList pieces(); // lines 1-11, 12-19, 20-32, 33-44, 45-47, 48-50
    static QString text();       // the pieces joined, as the box holds them after start-up
};

} // namespace talvir::ui
