// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Файл" > "Отправить доклады в архив альянса…": every report of the local archive sent to the alliance
// archive in batches of 1,000, each its own transaction on the server, with a progress window whose "Отмена"
// stops the push after the batch being sent. The end says the two counts of the committed batches, as a
// save does ("Новые докдады добавлены [ N ]", "Уже были в базе: K"); a push stopped by "Отмена" or by a
// failure says so before them, so the user knows what the server keeps (a second push sends the rest).
//
//   pushToAlliance(window, session.database, session.server, prompter)
//   -> "Новые докдады добавлены [ 2500 ]\nУже были в базе: 0"
//   the connection lost in batch 3 -> "Нет связи с архивом альянса: …\n\nНовые докдады добавлены [ 2000 ]…"
#include "storage/ServerConnection.h"
#include "ui/ports/Ports.h"

#include <filesystem>
#include <memory>

class QWidget;

namespace talvir::ui {

void pushToAlliance(QWidget* parent, const std::filesystem::path& database,
                    const std::shared_ptr<storage::ServerConnection>& server, Prompter& prompter);

} // namespace talvir::ui
