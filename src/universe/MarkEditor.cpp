// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/MarkEditor.h"

#include "storage/MarkStore.h"
#include "storage/ServerError.h"
#include "universe/UniverseRules.h"

#include <exception>

namespace talvir::universe {
namespace {

const std::string kWarning = "Предупреждение";

// The alliance archive's own answer where it tells the user more than the local failure text: no rights (the
// login's roles) or no connection (the action may be repeated).
Outcome refusal(const std::exception& e, const Outcome& failed)
{
    if (const auto* server = dynamic_cast<const storage::ServerError*>(&e))
        if (server->failure() == storage::ServerFailure::NoRights ||
            server->failure() == storage::ServerFailure::NoConnection)
            return Outcome{Outcome::Kind::Refused, server->what(), kWarning};
    return failed;
}

} // namespace

MarkEditor::MarkEditor(std::filesystem::path database)
    : m_marks(std::make_shared<storage::MarkStore>(std::move(database)))
{
}

MarkEditor::MarkEditor(const storage::MarkArchive& marks) : m_marks(std::shared_ptr<void>(), &marks) {}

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
    const storage::MarkArchive& store = *m_marks;
    std::optional<std::vector<storage::MarkRow>> rows;
    try {
        rows = store.loadMarks(*key);
    } catch (const std::exception&) {
    }
    MarkLoad out = loadMarks(rows, previous, currentPlayer);
    bool mayWrite = true;
    if (rows && rows->empty()) {
        try {
            mayWrite = store.mayChangeMarks();
        } catch (const std::exception&) {
        }
    }
    if (!mayWrite) {
        // A login that may only read cannot add the default row for the next load: "--" is listed now instead.
        out.items = {"--"};
        out.defaultRow = DefaultMarkRow::None;
    } else if (out.defaultRow != DefaultMarkRow::None) {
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
        m_marks->giveMark(*key, nickname, mark, rewritesMarkRow(marks, nickname));
    } catch (const std::exception& e) {
        return refusal(e, failed);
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
        found = m_marks->deleteMark(*key, mark);
    } catch (const std::exception& e) {
        return refusal(e, failed);
    }
    // No player row and no report of the universe carried it (a list loaded for another universe, or a mark
    // another program deleted meanwhile): "deleted" would claim a change that did not happen.
    if (!found)
        return Outcome{Outcome::Kind::Refused, "Метка не найдена.", kWarning};
    return Outcome{Outcome::Kind::Done, "Метка удалена.", kWarning};
}

} // namespace talvir::universe
