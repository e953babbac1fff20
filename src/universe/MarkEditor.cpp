// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/MarkEditor.h"

#include "universe/UniverseRules.h"

#include <exception>

namespace talvir::universe {
namespace {

const std::string kWarning = "Предупреждение";

} // namespace

MarkLoad MarkEditor::load(const std::string& number, const intake::MarkList& previous,
                          const std::string& currentPlayer) const
{
    const auto key = universeKey(number);
    if (!key) {
        // No universe to load for: nothing is read and nothing is written.
        MarkLoad none = loadMarks(std::nullopt, previous, currentPlayer);
        none.defaultRow = DefaultMarkRow::None;
        return none;
    }
    const storage::MarkStore store(m_database);
    std::optional<std::vector<storage::MarkRow>> rows;
    try {
        rows = store.loadMarks(*key);
    } catch (const std::exception&) {
    }
    MarkLoad out = loadMarks(rows, previous, currentPlayer);
    if (out.defaultRow != DefaultMarkRow::None) {
        try {
            store.ensureDefaultMark(*key, out.defaultRow == DefaultMarkRow::Rewrite);
        } catch (const std::exception&) {
        }
    }
    return out;
}

Outcome MarkEditor::give(const std::string& number, const std::string& nickname, const std::string& mark,
                         const intake::MarkList& marks) const
{
    const Outcome failed{Outcome::Kind::Refused, "Не удалось добавить метку.", kWarning};
    const auto key = universeKey(number);
    if (!key)
        return failed;
    try {
        storage::MarkStore(m_database).giveMark(*key, nickname, mark, rewritesMarkRow(marks, nickname));
    } catch (const std::exception&) {
        return failed;
    }
    return Outcome{Outcome::Kind::Done, "Новая метка добавлена.", kWarning};
}

Outcome MarkEditor::remove(const std::string& number, const std::string& mark) const
{
    // The only message a failed delete has: without it the user could not tell it from a delete that worked.
    const Outcome failed{Outcome::Kind::Refused, "Не удалось удалить метку.", kWarning};
    const auto key = universeKey(number);
    if (!key)
        return failed;
    bool found = false;
    try {
        found = storage::MarkStore(m_database).deleteMark(*key, mark);
    } catch (const std::exception&) {
        return failed;
    }
    // No player row and no report of the universe carried it (a list loaded for another universe, or a mark
    // another program deleted meanwhile): "deleted" would claim a change that did not happen.
    if (!found)
        return Outcome{Outcome::Kind::Refused, "Метка не найдена.", kWarning};
    return Outcome{Outcome::Kind::Done, "Метка удалена.", kWarning};
}

} // namespace talvir::universe
