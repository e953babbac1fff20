// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The universe operations of the universe tab on the archive: loading the universes and the own planets of
// the chosen one, adding, changing and deleting a universe, and loading the marks of the selected one.
// Each operation returns what the user is to be told; nothing here shows anything itself.
//
// Adding and changing check the form first (UniverseRules) and store the uni row with its own planets in one
// transaction, so a refusal or a database failure stores nothing. Changing and deleting ask `confirm` first;
// anything but yes leaves the archive alone. With no universe (an empty number) they do nothing at all.
//
//   UniverseEditor editor(path);
//   editor.add(form)        -> {Done, "Новая вселенная добавлена, и [ 1 ] планет.", "Предупреждение"}
//   editor.add(sameNumber)  -> {Refused, "Не удалось добавить Вселенную.", "Предупреждение"}
//   editor.remove("5", ask) -> ask("Удалить 5 Вселенную?"); yes -> {Done, "Вселенная удалена", ""}
#include "intake/ReportRecord.h"
#include "storage/UniverseStore.h"
#include "universe/UniverseRules.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace talvir::universe {

struct Outcome
{
    enum class Kind { Done, Refused, Declined } kind = Kind::Declined;
    std::string text;  // the message to show; empty when there is none
    std::string title; // "" means no title of its own
    bool operator==(const Outcome&) const = default;
};

// The question to put to the user; true only for OK.
using Confirm = std::function<bool(const std::string& question)>;

class UniverseEditor
{
  public:
    explicit UniverseEditor(std::filesystem::path database) : m_database(std::move(database)) {}

    // Every universe in ascending number; nullopt when the archive cannot be read.
    std::optional<std::vector<storage::UniverseRow>> loadUniverses() const;
    // Every stored own planet of universe `number` in grid order; nullopt when it cannot be read.
    std::optional<std::vector<storage::OwnPlanetRow>> loadOwnPlanets(const std::string& number) const;

    Outcome add(UniverseForm& form) const;                                                       // UniInsert
    Outcome change(UniverseForm& form, const std::string& number, const Confirm& confirm) const; // UniUpdate
    // unidelete; with UniverseAndOwnPlanets (while the alliance archive holds the reports and marks) the
    // question says that only the universe and its own planets leave the local archive, and only they do.
    Outcome remove(const std::string& number, const Confirm& confirm,
                   storage::DeletedRows rows = storage::DeletedRows::Everything) const;

    // The (mark, nickname) pairs of universe `number` in the stored order (mark descending). A universe
    // without any mark row gets the default row "--" for the next load; a failure gives an empty list.
    intake::MarkList loadMarks(const std::string& number) const;

  private:
    std::filesystem::path m_database;
};

} // namespace talvir::universe
