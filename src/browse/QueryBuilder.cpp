// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/QueryBuilder.h"

#include "common/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace talvir::browse {

namespace {

using storage::Value;

std::string_view trimmed(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A text that names a number goes in as that number, so it compares with an INTEGER column the way the
// typed text would; anything else goes in as the text itself and simply matches no row.
Value numberOrText(const std::string& text)
{
    const std::string_view t = trimmed(text);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size())
        return value;
    return text;
}

std::string str(std::int64_t v)
{
    return std::to_string(v);
}

bool fitsInt16(std::int64_t v)
{
    return v >= -32768 && v <= 32767;
}

// A run of minDigits..maxDigits digits at the front of `text`, taken off it; nullopt (text untouched) otherwise.
std::optional<int> takeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits)
{
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (++digits > maxDigits)
            return std::nullopt;
        value = value * 10 + (text[digits - 1] - '0');
    }
    if (digits < minDigits)
        return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

bool takeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// The calendar text as the calendar panel writes it ("27/6/2009") or as a user types a date, day first:
// "1/1/26" (a two-digit year is 2000 + yy), "01.01.2026", or year first "2026-01-01"; a time of day may
// follow ("01.01.2026 18:30", "2026-01-01 18:30:15"). nullopt for anything else, or a date that does not exist.
std::optional<DateTime> parseCalendarDate(std::string_view text)
{
    text = trimmed(text);
    int year = 0, month = 0, day = 0;
    std::string_view rest = text;
    if (const auto leadingYear = takeNumber(rest, 4, 4); leadingYear && takeChar(rest, '-')) {
        const auto m = takeNumber(rest, 1, 2);
        const auto d = m && takeChar(rest, '-') ? takeNumber(rest, 1, 2) : std::nullopt;
        if (!d)
            return std::nullopt;
        year = *leadingYear, month = *m, day = *d;
    } else {
        rest = text;
        const auto d = takeNumber(rest, 1, 2);
        if (!d || rest.empty() || (rest.front() != '/' && rest.front() != '.'))
            return std::nullopt;
        const char separator = rest.front();
        rest.remove_prefix(1);
        const auto m = takeNumber(rest, 1, 2);
        if (!m || !takeChar(rest, separator))
            return std::nullopt;
        const std::size_t before = rest.size();
        const auto y = takeNumber(rest, 2, 4);
        const std::size_t yearDigits = before - rest.size();
        if (!y || yearDigits == 3)
            return std::nullopt;
        year = yearDigits == 2 ? 2000 + *y : *y, month = *m, day = *d;
    }
    int hour = 0, minute = 0, second = 0;
    if (!rest.empty()) {
        const std::string_view time = trimmed(rest);
        if (time.size() == rest.size()) // the time stands apart from the date
            return std::nullopt;
        rest = time;
        const auto h = takeNumber(rest, 1, 2);
        const auto mi = h && takeChar(rest, ':') ? takeNumber(rest, 2, 2) : std::nullopt;
        if (!mi)
            return std::nullopt;
        hour = *h, minute = *mi;
        if (takeChar(rest, ':')) {
            const auto sec = takeNumber(rest, 2, 2);
            if (!sec)
                return std::nullopt;
            second = *sec;
        }
        if (!rest.empty())
            return std::nullopt;
    }
    return DateTime::make(year, month, day, hour, minute, second);
}

struct TimeSection
{
    Clause clause;
    std::string part;
};

Clause window(const DateTime& start, const DateTime& now)
{
    // BETWEEN keeps its meaning: a start after now selects nothing.
    return Clause{" AND date BETWEEN ? AND ?", {start.sqlText(), now.sqlText()}};
}

std::string windowText(const DateTime& start, const DateTime& now)
{
    return " за время с " + start.displayText() + " по " + now.displayText();
}

// A fleet or defence value column counted from an older report of the planet when the row's report lacks the
// section of flag column `has`.
#define TALVIR_COUNTED(value, has)                                                                                     \
    "(CASE WHEN " has " <> 0 THEN " value " ELSE COALESCE((SELECT q." value " FROM planet AS q"                        \
    " WHERE q.Uni = planet.Uni AND q.GalaxyID = planet.GalaxyID AND q.SolarsystemID = planet.SolarsystemID"            \
    " AND q.PlanetID = planet.PlanetID AND q.PlanetName = planet.PlanetName AND q.date < planet.date"                  \
    " AND q." has " <> 0 ORDER BY q.date DESC, q.ID DESC LIMIT 1), 0) END)"

// Order clauses: " ORDER BY " + the expression, with " DESC" when the direction is not "По возрастанию". The
// three text keys of players, alliances and marks pair the other way round (`reversed`).
struct OrderRow
{
    SortKey key;
    std::string_view expression;
    bool reversed = false;
};
constexpr std::array<OrderRow, 15> kOrders{{
    {SortKey::Time, "date"},
    {SortKey::Coords, {}}, // the three coordinates, each in the direction (orderSql)
    {SortKey::Planets, "PlanetName COLLATE russian"},
    {SortKey::Players, "nic COLLATE russian", true},
    {SortKey::Alliances, "aliance COLLATE russian", true},
    {SortKey::Marks, "metka COLLATE russian", true},
    {SortKey::Resources, "Metal + Crystal * 1.5 + Deuterium * 2"},
    {SortKey::Metal, "Metal"},
    {SortKey::Crystal, "Crystal"},
    {SortKey::Deuterium, "Deuterium"},
    // The fleet and defence as the list shows them: the report's own when it saw the section, else the value of
    // the newest older report of the planet that did (the planet's key index finds it), else 0 ("?").
    {SortKey::Fleet, TALVIR_COUNTED("AssaultPower", "HasFleet")},
    {SortKey::Defence, TALVIR_COUNTED("DefencePower", "HasDefence")},
    {SortKey::Power, TALVIR_COUNTED("DefencePower", "HasDefence") " + " TALVIR_COUNTED("AssaultPower", "HasFleet")},
    // The database orders by the distance from the fixed planet 1:11:11; the loader re-sorts the rows by
    // their distance from the chosen own planet, so this order only decides how equal distances come in.
    {SortKey::Distance, "talvir_distance(1, 11, 11, GalaxyID, SolarsystemID, PlanetID)"},
    // Loot per hour needs the own planet and the universe's drives: the result is sorted by it after the pass
    // (ResultIndex); the database's order is the loot, which it follows wherever the flights are equally long.
    {SortKey::Profit, "Metal + Crystal + Deuterium"},
}};

#undef TALVIR_COUNTED

std::string orderSql(const OrderRow& row, bool descending)
{
    if (row.key == SortKey::Coords)
        return descending ? " ORDER BY GalaxyID DESC, SolarsystemID DESC, PlanetID DESC"
                          : " ORDER BY GalaxyID, SolarsystemID, PlanetID";
    return " ORDER BY " + std::string(row.expression) + (descending ? " DESC" : "");
}

void buildCoordinates(const QueryRequest& c, const QueryContext& context, std::int32_t d, BuildResult& out)
{
    if (c.selectionMode == Selection::All) {
        // The unary "+" keeps the meaning and keeps this catch-all range off the coordinate index, so the
        // planner serves the universe, date, player and mark conditions and the order from their own indexes.
        out.state.coordinate = Clause{
            " WHERE +GalaxyID BETWEEN 0 AND 100 AND +SolarsystemID BETWEEN 0 AND 500 AND +PlanetID BETWEEN 0 AND 16",
            {}};
        out.state.coordinatePart = " От координат 1:1:1 до 9:499:15 ";
        out.selectionAmountVisible = false;
        return;
    }
    const bool galaxies = c.selectionMode == Selection::Galaxies;
    const bool systems = c.selectionMode == Selection::Systems;
    const bool distance = c.selectionMode == Selection::Distance;
    if (!galaxies && !systems && !distance)
        return;
    // Every other mode works from the chosen own planet; without one the section keeps what it had.
    if (c.ownPlanetIndex < 0 || static_cast<std::size_t>(c.ownPlanetIndex) >= context.ownPlanets.size())
        return;
    const storage::OwnPlanetRow& own = context.ownPlanets[static_cast<std::size_t>(c.ownPlanetIndex)];

    if (galaxies || systems) {
        const auto centre = parseInt16(galaxies ? own.galaxy : own.system);
        if (!centre)
            return;
        std::int64_t low = std::int64_t{*centre} - d;
        std::int64_t high = std::int64_t{*centre} + d;
        if (!fitsInt16(low) || !fitsInt16(high))
            return;
        const std::int64_t top = galaxies ? 9 : 499;
        low = std::max<std::int64_t>(low, 1);
        high = std::min(high, top);
        if (galaxies) {
            out.state.coordinatePart = " От координат " + str(low) + ":" + own.system + ":" + own.position + " до " +
                                       str(high) + ":" + own.system + ":" + own.position + " ";
            out.state.coordinate = Clause{" WHERE GalaxyID > ? AND GalaxyID < ?", {low - 1, high + 1}};
        } else {
            out.state.coordinatePart = " От координат " + own.galaxy + ":" + str(low) + ":" + own.position + " до " +
                                       own.galaxy + ":" + str(high) + ":" + own.position + " ";
            out.state.coordinate = Clause{" WHERE GalaxyID = ? AND SolarsystemID > ? AND SolarsystemID < ?",
                                          {numberOrText(own.galaxy), low - 1, high + 1}};
        }
        out.selectionAmountVisible = true;
        return;
    }

    const auto g = parseInt16(own.galaxy);
    const auto s = parseInt16(own.system);
    const auto p = parseInt16(own.position);
    if (!g || !s || !p)
        return;
    out.state.coordinatePart =
        " С расстояние до " + (out.selectionAmountText ? *out.selectionAmountText : c.selectionAmount);
    out.state.coordinate = Clause{" WHERE talvir_distance(?, ?, ?, GalaxyID, SolarsystemID, PlanetID) < ?",
                                  {std::int64_t{*g}, std::int64_t{*s}, std::int64_t{*p}, std::int64_t{d}}};
    out.selectionAmountVisible = true;
}

void buildTime(const QueryRequest& c, const QueryContext& context, const std::string& amount, std::int16_t n,
               BuildResult& out)
{
    const std::int64_t h = context.hourOffset;
    // Reports carry the server's time. With the server ahead of the local clock (a positive offset) the
    // newest reports are dated after local "now", and a window that ended there would never show the last
    // hours of reports: the window ends at the server's now instead. With the usual negative offsets the end
    // stays the local now.
    const DateTime now = h > 0 ? context.now.addSeconds(h * 3600) : context.now;
    if (c.timeMode == TimeWindow::All) {
        out.state.time = Clause{};
        out.state.timePart.clear();
        out.timeAmountVisible = false;
        return;
    }
    if (c.timeMode == TimeWindow::Hours || c.timeMode == TimeWindow::Minutes || c.timeMode == TimeWindow::Days) {
        std::int64_t seconds = 0;
        if (c.timeMode == TimeWindow::Hours)
            seconds = (h - n) * 3600;
        else if (c.timeMode == TimeWindow::Minutes)
            seconds = (60 * h - n) * 60;
        else
            seconds = -std::int64_t{n} * 86400;
        const DateTime start = context.now.addSeconds(seconds);
        out.state.time = window(start, now);
        out.state.timePart = windowText(start, now);
        out.timeAmountVisible = true;
        return;
    }
    if (c.timeMode == TimeWindow::Calendar) {
        if (const auto day = parseCalendarDate(amount))
            out.state.time = window(*day, now);
        else
            out.state.time = Clause{" AND 0", {}}; // not a date: the window holds no report
        out.state.timePart = " за время с " + amount + " по " + now.displayText();
        out.timeAmountVisible = true;
        out.calendarPanelPlaced = true;
    }
}

void buildFilter(const QueryRequest& c, const QueryContext& context, BuildResult& out)
{
    const Value uni = numberOrText(context.universe);
    const char* column = nullptr;
    if (!c.filterKind)
        return;
    switch (*c.filterKind) {
    case FilterKind::None:
        out.state.filter = Clause{" AND Uni = ?", {uni}};
        out.state.filterPart.clear();
        return;
    case FilterKind::Alliances:
        column = "aliance";
        break;
    case FilterKind::Players:
        column = "nic";
        break;
    case FilterKind::Marks:
        column = "metka";
        break;
    }
    out.state.filter = Clause{std::string(" AND ") + column + " = ? AND Uni = ?", {c.filterValue, uni}};
    out.state.filterPart = " из " + std::string(caption(*c.filterKind)) + " по " + c.filterValue;
}

void buildOrder(const QueryRequest& c, BuildResult& out)
{
    const bool ascending = c.sortDirection == SortDirection::Ascending;
    for (const OrderRow& row : kOrders) {
        if (row.key == c.sortKey) {
            const bool descending = row.reversed ? ascending : !ascending;
            out.state.order = Clause{orderSql(row, descending), {}};
            out.state.orderKey = row.key;
            out.state.orderDescending = descending;
            return;
        }
    }
}

} // namespace

BuildResult buildQuery(const QueryRequest& controls, const QueryContext& context, const QueryState& previous)
{
    BuildResult out;
    out.state = previous;
    out.state.planetPart = "От планеты " + controls.ownPlanetText;

    // The time amount: empty, unreadable or too far from the hour offset for 16 bits becomes "1".
    // (Copies of kOne rather than literal assignments: g++ 12 -O2 warns falsely on the latter.)
    static const std::string kOne = "1";
    std::string timeAmount = controls.timeAmount;
    std::int16_t n = 1;
    if (timeAmount.empty())
        out.timeAmountText = timeAmount = kOne;
    if (controls.timeMode != TimeWindow::Calendar) {
        const auto value = parseInt16(timeAmount);
        if (!value || !fitsInt16(std::int64_t{context.hourOffset} - *value)) {
            if (timeAmount != kOne)
                out.timeAmountText = timeAmount = kOne;
            n = 1;
        } else {
            n = *value;
        }
    }
    buildTime(controls, context, timeAmount, n, out);

    // The selection amount: empty, unreadable or the lowest number becomes "1". Galaxy and system counts are
    // 16-bit numbers; a distance reaches 160000 (eight galaxies), so there, and in the modes where the box is
    // hidden, the amount is read in 32 bits and a typed 40000 is not lost on the way.
    std::int32_t d = 1;
    const bool counts = controls.selectionMode == Selection::Galaxies || controls.selectionMode == Selection::Systems;
    const auto amount = counts ? std::optional<std::int32_t>(parseInt16(controls.selectionAmount))
                               : parseInt32(controls.selectionAmount);
    const std::int32_t lowest = counts ? -32768 : std::numeric_limits<std::int32_t>::min();
    if (!amount || *amount == lowest)
        out.selectionAmountText = kOne;
    else
        d = *amount;
    buildCoordinates(controls, context, d, out);

    buildFilter(controls, context, out);
    buildOrder(controls, out);
    if (controls.latestOnly) {
        out.state.latest = latestClause(out.state);
        out.state.latestPart = " последние доклады";
    } else {
        out.state.latest = Clause{};
        out.state.latestPart.clear();
    }

    out.description = out.state.planetPart + out.state.timePart + out.state.coordinatePart + out.state.filterPart +
                      out.state.latestPart + (controls.atArrival ? " к прилёту" : "") + " сортировка " +
                      std::string(caption(controls.sortKey)) + " " + std::string(caption(controls.sortDirection));
    return out;
}

Clause latestClause(const QueryState& state, std::string_view index)
{
    // Inside the subquery the bare column names are the newer report's (the innermost table), so the
    // selection's own clauses select among the newer ones; planet.* is the report that may stay.
    Clause c;
    c.sql = " AND NOT EXISTS (SELECT 1 FROM planet AS newer";
    if (!index.empty())
        c.sql += " INDEXED BY " + std::string(index);
    c.sql += " WHERE newer.Uni = planet.Uni AND newer.GalaxyID = planet.GalaxyID"
             " AND newer.SolarsystemID = planet.SolarsystemID AND newer.PlanetID = planet.PlanetID"
             " AND newer.PlanetName = planet.PlanetName AND (newer.date, newer.ID) > (planet.date, planet.ID)";
    // A galaxy or system range compares the coordinates alone, and the newer report has the row's own, which
    // the range has chosen already: left in, the planner would walk the range once a row instead of seeking
    // the planet. The distance compares them through a function that takes whole numbers only, so it stays.
    constexpr std::string_view kWhere = " WHERE ";
    const bool range = state.coordinate.sql.find(" WHERE GalaxyID") == 0;
    if (!range && state.coordinate.sql.starts_with(kWhere)) {
        c.sql += " AND " + state.coordinate.sql.substr(kWhere.size());
        c.bindings = state.coordinate.bindings;
    }
    for (const Clause* clause : {&state.time, &state.filter}) {
        c.sql += clause->sql;
        c.bindings.insert(c.bindings.end(), clause->bindings.begin(), clause->bindings.end());
    }
    c.sql += ")";
    return c;
}

bool narrowedByIndex(const QueryState& state)
{
    const auto has = [](const Clause& clause, std::string_view part) {
        return clause.sql.find(part) != std::string::npos;
    };
    return !state.time.sql.empty() || state.coordinate.sql.starts_with(" WHERE GalaxyID") ||
           has(state.filter, " nic = ?") || has(state.filter, " metka = ?");
}

std::optional<Value> selectedUniverse(const QueryState& state)
{
    constexpr std::string_view kUni = " AND Uni = ?";
    const std::string& sql = state.filter.sql;
    if (sql.size() < kUni.size() || sql.compare(sql.size() - kUni.size(), kUni.size(), kUni) != 0 ||
        state.filter.bindings.empty())
        return std::nullopt;
    return state.filter.bindings.back();
}

Query statement(const QueryState& state)
{
    Query q;
    q.sql = "SELECT * FROM planet";
    for (const Clause* clause : {&state.coordinate, &state.time, &state.filter, &state.latest, &state.order}) {
        q.sql += clause->sql;
        q.bindings.insert(q.bindings.end(), clause->bindings.begin(), clause->bindings.end());
    }
    return q;
}

namespace {

bool wordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

// The words, numbers, parameters, texts in quotes and single signs of a statement, each with the blank before it.
struct Token
{
    std::string blank;
    std::string text;
    int depth = 0; // the parentheses around it
};

std::vector<Token> tokens(std::string_view sql)
{
    std::vector<Token> out;
    std::size_t i = 0;
    int depth = 0;
    while (i < sql.size()) {
        Token t;
        while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\t'))
            t.blank += sql[i++];
        if (i == sql.size()) {
            if (!t.blank.empty())
                out.push_back(std::move(t));
            break;
        }
        const std::size_t start = i;
        if (sql[i] == '\'') {
            for (++i; i < sql.size(); ++i)
                if (sql[i] == '\'' && !(i + 1 < sql.size() && sql[i + 1] == '\'')) {
                    ++i;
                    break;
                } else if (sql[i] == '\'') {
                    ++i;
                }
        } else if (sql[i] == '?') {
            for (++i; i < sql.size() && sql[i] >= '0' && sql[i] <= '9'; ++i) {
            }
        } else if (wordChar(sql[i])) {
            while (i < sql.size() && wordChar(sql[i]))
                ++i;
        } else {
            ++i;
        }
        t.text.assign(sql.substr(start, i - start));
        if (t.text == ")")
            --depth;
        t.depth = depth;
        if (t.text == "(")
            ++depth;
        out.push_back(std::move(t));
    }
    return out;
}

bool endsCondition(const std::vector<Token>& t, std::size_t i)
{
    return i >= t.size() || t[i].text == ")" || sameWord(t[i].text, "AND") || sameWord(t[i].text, "OR") ||
           sameWord(t[i].text, "ORDER") || sameWord(t[i].text, "LIMIT");
}

} // namespace

std::string serverSql(std::string_view sql)
{
    std::vector<Token> t = tokens(sql);
    std::vector<Token> kept;
    int largest = 0;
    std::size_t lastOrder = std::string::npos; // the statement's own ORDER BY among `kept`
    for (std::size_t i = 0; i < t.size(); ++i) {
        Token token = t[i];
        const std::string_view word = token.text;
        if (word.starts_with('?')) {
            const int number = word.size() > 1 ? std::stoi(std::string(word.substr(1))) : largest + 1;
            largest = std::max(largest, number);
            token.text = "$" + std::to_string(number);
        } else if (sameWord(word, "russian") && !kept.empty() && sameWord(kept.back().text, "COLLATE")) {
            token.text = "talvir_ru";
        } else if (sameWord(word, "NOT") && i + 1 < t.size() && sameWord(t[i + 1].text, "INDEXED")) {
            ++i;
            continue;
        } else if (sameWord(word, "INDEXED") && i + 2 < t.size() && sameWord(t[i + 1].text, "BY")) {
            i += 2;
            continue;
        } else if (word == "0" && !kept.empty() && sameWord(kept.back().text, "AND") && endsCondition(t, i + 1)) {
            token.text = "false";
        } else if (sameWord(word, "ORDER") && token.depth == 0) {
            lastOrder = kept.size();
        }
        kept.push_back(std::move(token));
    }
    std::string out;
    auto closeTerm = [&](const Token* previous) {
        if (previous != nullptr)
            out += sameWord(previous->text, "DESC") ? " NULLS LAST" : " NULLS FIRST";
    };
    const Token* termEnd = nullptr; // the last token of the current order term
    bool ordering = false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Token& token = kept[i];
        if (ordering && token.depth == 0 && (token.text == "," || sameWord(token.text, "LIMIT"))) {
            closeTerm(termEnd);
            termEnd = nullptr;
            ordering = token.text == ",";
        }
        out += token.blank;
        out += token.text;
        if (lastOrder != std::string::npos && i == lastOrder + 1) // "BY"
            ordering = true;
        else if (ordering && token.text != ",")
            termEnd = &token;
    }
    if (ordering)
        closeTerm(termEnd);
    return out;
}

std::optional<DateTime> calendarDate(std::string_view text)
{
    return parseCalendarDate(text);
}

} // namespace talvir::browse
