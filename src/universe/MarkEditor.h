// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mark operations of the mark dialog (and of `talvir-cli mark`) on the archive: loading the marks of a
// universe, giving a mark to a player, deleting a mark. Each returns what the user is to be told; nothing here
// shows anything itself. The universe is the number as the universe selector shows it.
//
// Giving writes the player's metka row (rewritten or appended, see MarkRules) and the mark into every stored
// report of the player in the universe, in one transaction; deleting removes the mark's rows and sets "--" in
// every report that carried it, in one transaction. A failure changes neither table.
//
//   MarkEditor editor(path);
//   auto load = editor.load("3", session.marks, "Аня");  // {} in a universe without marks; default row written
//   editor.give("3", "О'Нил", "фарм", load.marks) -> {Done, "Новая метка добавлена.", "Предупреждение"}
//   editor.remove("3", "фарм")                   -> {Done, "Метка удалена.", "Предупреждение"}
//   editor.remove("3", "фарм") again             -> {Refused, "Метка не найдена.", "Предупреждение"}
//   a read-only archive: give -> {Refused, "Не удалось добавить метку.", "Предупреждение"}
//
// On the alliance archive (MarkEditor(serverMarks)) a login that may not write marks loads "--" for a universe
// without marks at once, and writes nothing; its give and remove say "Нет прав на это действие в архиве
// альянса.", and a lost connection says "Нет связи с архивом альянса: " and the reason.
#include "intake/ReportRecord.h"
#include "storage/MarkArchive.h"
#include "universe/MarkRules.h"
#include "universe/UniverseEditor.h"

#include <filesystem>
#include <memory>
#include <string>

namespace talvir::universe {

class MarkEditor
{
  public:
    explicit MarkEditor(std::filesystem::path database);
    // Over marks kept elsewhere (the alliance archive); `marks` must outlive the editor.
    explicit MarkEditor(const storage::MarkArchive& marks);

    // MetkaLoad: reads the universe's rows and, when there are none, writes the default row as the load
    // decides. That write failing changes nothing the caller sees: the list is empty either way.
    MarkLoad load(const std::string& number, const intake::MarkList& previous, const std::string& currentPlayer) const;
    // Gives `mark` (stored as it stands, also empty) to `nickname`; `marks` decides rewrite or append.
    Outcome give(const std::string& number, const std::string& nickname, const std::string& mark,
                 const intake::MarkList& marks) const;
    Outcome remove(const std::string& number, const std::string& mark) const;

  private:
    std::shared_ptr<const storage::MarkArchive> m_marks;
};

} // namespace talvir::universe
