// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ListCells.h"

#include "browse/ListFormat.h"
#include "common/Numbers.h"

namespace talvir::browse {

namespace {

constexpr int kMoonField = 4;
constexpr int kFleetField = 56;   // AssaultPower
constexpr int kDefenceField = 57; // DefencePower
constexpr int kFirstSectionField = 74;

constexpr std::string_view kUnknown = "?";

bool compactField(int field)
{
    return (field >= 10 && field <= 13) || field == kFleetField || field == kDefenceField;
}

std::string_view changeArrow(const Change& change)
{
    switch (change.direction) {
    case Change::Up:
        return " ▲";
    case Change::Down:
        return " ▼";
    case Change::None:
        break;
    }
    return {};
}

// The note on the loot per hour of a report that did not see what defends the planet.
std::string_view lootNote(const Sections& s)
{
    if (!s.fleet && !s.defence)
        return "Добыча известна, риск неизвестен: флот и оборона не видны в докладе";
    if (!s.fleet)
        return "Добыча известна, риск неизвестен: флот не виден в докладе";
    if (!s.defence)
        return "Добыча известна, риск неизвестен: оборона не видна в докладе";
    return {};
}

} // namespace

bool sectionHeld(std::string_view flag)
{
    const auto value = parseDecimal(flag);
    return value && *value != 0;
}

Sections sectionsOf(const RowFields& row)
{
    return {sectionHeld(row.field(kFirstSectionField)), sectionHeld(row.field(kFirstSectionField + 1)),
            sectionHeld(row.field(kFirstSectionField + 2)), sectionHeld(row.field(kFirstSectionField + 3))};
}

Sections knownSections(const RowFields& row, const FilledSections* filled)
{
    Sections s = sectionsOf(row);
    if (filled) {
        s.fleet = s.fleet || filled->fleet();
        s.defence = s.defence || filled->defence();
        s.buildings = s.buildings || filled->buildings();
        s.research = s.research || filled->research();
    }
    return s;
}

std::string olderReportLine(std::string_view rowDate, std::string_view olderDate)
{
    return "Из доклада от " + std::string(olderDate) + " (" + std::to_string(hoursEarlier(rowDate, olderDate)) +
           " ч раньше)";
}

std::string sectionLetters(const Sections& s)
{
    std::string letters;
    if (s.fleet)
        letters += 'f';
    if (s.defence)
        letters += 'd';
    if (s.buildings)
        letters += 'b';
    if (s.research)
        letters += 't';
    return letters.empty() ? std::string("-") : letters;
}

std::string cellTip(const TipFacts& facts)
{
    std::string tip;
    auto line = [&](std::string_view text) {
        if (text.empty())
            return;
        if (!tip.empty())
            tip += '\n';
        tip += text;
    };
    const std::string full = groupedNumber(facts.full);
    if (facts.full != facts.shown && full != facts.shown)
        line(full);
    line(facts.source);
    if (facts.change && facts.change->direction != Change::None)
        line("В предыдущем докладе (" + facts.change->previousDate + "): " + groupedNumber(facts.change->previous));
    line(facts.lootNote);
    return tip;
}

ListCell fieldCell(int field, const RowFields& row, const Change* change, NumberForm form, const FilledSections* filled)
{
    const std::string_view stored = row.field(field);
    const Sections sections = sectionsOf(row);
    if ((field == kFleetField && !sections.fleet) || (field == kDefenceField && !sections.defence)) {
        const RowCopy* older = !filled ? nullptr : field == kFleetField ? filled->fleet() : filled->defence();
        if (older) {
            const std::string& value = (*older)[static_cast<std::size_t>(field)];
            const std::string shown = form == NumberForm::Full ? groupedNumber(value) : compactNumber(value);
            const std::string source = olderReportLine(row.field(RowField::date), (*older)[RowField::date]);
            TipFacts facts;
            facts.shown = shown;
            facts.full = value;
            facts.source = source;
            return {"≈ " + shown, cellTip(facts), true};
        }
        TipFacts facts;
        facts.shown = facts.full = kUnknown;
        facts.source = field == kFleetField ? "Флот не виден в докладе" : "Оборона не видна в докладе";
        return {std::string(kUnknown), cellTip(facts)};
    }
    ListCell cell;
    if (field == kMoonField)
        cell.text = moonMark(stored);
    else if (compactField(field))
        cell.text = form == NumberForm::Full ? groupedNumber(stored) : compactNumber(stored);
    else
        cell.text.assign(stored);
    const bool changes = field == kFleetField || field == kDefenceField;
    TipFacts facts;
    facts.shown = cell.text;
    facts.full = compactField(field) ? stored : std::string_view(cell.text);
    facts.change = changes ? change : nullptr;
    cell.tip = cellTip(facts);
    if (facts.change)
        cell.text += changeArrow(*facts.change);
    return cell;
}

ListCell lootCell(int k, const LootCells& shown, const LootCells& full, const Sections& sections, NumberForm form,
                  std::string_view source)
{
    const std::string* const texts[][2] = {
        {&shown.loot, &full.loot}, {&shown.transports, &full.transports}, {&shown.perHour, &full.perHour}};
    if (k < 0 || k > 2)
        return {};
    const std::string text = form == NumberForm::Full ? groupedNumber(*texts[k][1]) : *texts[k][0];
    TipFacts facts;
    facts.shown = text;
    facts.full = *texts[k][1];
    facts.source = source;
    ListCell cell{text, {}};
    // Without a figure ("--": no loot, or no flight) there is nothing at risk to speak of.
    if (k == 2 && text != "--" && (!sections.fleet || !sections.defence)) {
        facts.lootNote = lootNote(sections);
        cell.text += " ?";
    }
    cell.tip = cellTip(facts);
    return cell;
}

} // namespace talvir::browse
