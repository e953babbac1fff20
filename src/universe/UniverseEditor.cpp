// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/UniverseEditor.h"

#include "storage/Connection.h"
#include "storage/MarkStore.h"

#include <exception>

namespace talvir::universe {
namespace {

const std::string kWarning = "Предупреждение";
const std::string kAddFailed = "Не удалось добавить Вселенную.";
const std::string kChangeFailed = "Не удалось изменить Вселенную.";
const std::string kDeleteFailed = "Не удалось удалить Вселенную.";

// The first line as it always was, then one line for each reason the program knows.
std::string withReasons(std::string text, const std::vector<std::string>& reasons)
{
    for (const auto& reason : reasons)
        text += "\n" + reason;
    return text;
}

Outcome refused(const std::string& text, const std::vector<std::string>& reasons = {})
{
    return Outcome{Outcome::Kind::Refused, withReasons(text, reasons), kWarning};
}

} // namespace

std::optional<std::vector<storage::UniverseRow>> UniverseEditor::loadUniverses() const
{
    try {
        return storage::UniverseStore(m_database).loadUniverses();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<storage::OwnPlanetRow>> UniverseEditor::loadOwnPlanets(const std::string& number) const
{
    const auto key = universeKey(number);
    if (!key)
        return std::vector<storage::OwnPlanetRow>{};
    try {
        return storage::UniverseStore(m_database).loadOwnPlanets(*key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Outcome UniverseEditor::add(UniverseForm& form) const
{
    // The reasons are read before the check empties the boxes it refuses and the rows it takes.
    const std::vector<std::string> problems = formProblems(form, true);
    const auto entry = checkForAdd(form);
    if (!entry)
        return refused(kAddFailed, problems);
    try {
        // A number that is stored already is refused here too: numbers identify universes everywhere.
        storage::UniverseStore(m_database).insertUniverse(entry->row, entry->planets);
    } catch (const storage::Error& e) {
        const auto key = universeKey(entry->row.number);
        if (e.code() == storage::kUniqueViolation && key)
            return refused(kAddFailed, {"Вселенная с номером " + std::to_string(*key) + " уже есть."});
        return refused(kAddFailed);
    } catch (const std::exception&) {
        return refused(kAddFailed);
    }
    // Rows left out stay in the grid; the message says which and why.
    return Outcome{
        Outcome::Kind::Done,
        withReasons("Новая вселенная добавлена, и [ " + std::to_string(entry->planets.size()) + " ] планет.", problems),
        kWarning};
}

Outcome UniverseEditor::change(UniverseForm& form, const std::string& number, const Confirm& confirm) const
{
    if (number.empty())
        return {};
    const std::vector<std::string> problems = formProblems(form, false);
    const auto entry = checkForChange(form, number);
    if (!entry)
        return refused(kChangeFailed, problems);
    if (!confirm("Изменить " + number + " Вселенную?"))
        return {};
    try {
        storage::UniverseStore(m_database).replaceUniverse(entry->row, entry->planets);
    } catch (const std::exception&) {
        return refused(kChangeFailed);
    }
    // The rows left out were emptied: the message says which they were and why.
    return Outcome{Outcome::Kind::Done, withReasons("Вселенная изменена", problems), ""};
}

Outcome UniverseEditor::remove(const std::string& number, const Confirm& confirm, storage::DeletedRows rows) const
{
    if (number.empty())
        return {};
    std::string question = "Удалить " + number + " Вселенную?";
    if (rows == storage::DeletedRows::UniverseAndOwnPlanets)
        question += "\nИз локального архива удалятся только вселенная и её свои планеты; архив альянса не изменится.";
    if (!confirm(question))
        return {};
    const auto key = universeKey(number);
    if (!key)
        return refused(kDeleteFailed);
    try {
        storage::UniverseStore(m_database).deleteUniverse(*key, rows);
    } catch (const std::exception&) {
        // Nothing was committed; saying so beats a delete that silently did not happen.
        return refused(kDeleteFailed);
    }
    return Outcome{Outcome::Kind::Done, "Вселенная удалена", ""};
}

intake::MarkList UniverseEditor::loadMarks(const std::string& number) const
{
    const auto key = universeKey(number);
    if (!key)
        return {};
    intake::MarkList marks;
    try {
        const storage::MarkStore store(m_database);
        marks = store.loadMarkList(*key);
        // As the mark dialog does on loading: a universe without marks gets "--" to choose from.
        if (marks.empty())
            store.ensureDefaultMark(*key, false);
    } catch (const std::exception&) {
        return {};
    }
    return marks;
}

} // namespace talvir::universe
