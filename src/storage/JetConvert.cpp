// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/JetConvert.h"

#include "intake/ReportRecord.h"
#include "storage/ArchiveLock.h"
#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/ReportStore.h"
#include "storage/Transaction.h"
#include "storage/UniverseStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <utility>

namespace talvir::storage {

namespace {

using intake::Field;

// Reports go to the archive in parts of this many, so a large old archive never sits in memory whole.
constexpr std::size_t kReportChunk = 2000;

std::int64_t whole(const Value& v)
{
    return std::get<std::int64_t>(v);
}

const std::string& text(const Value& v)
{
    return std::get<std::string>(v);
}

// A value as the record's text, which the save converts back into the column's kind unchanged.
std::string recordText(const Value& v)
{
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buffer[400];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d, std::chars_format::fixed);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

JetTarget reportTarget(int field)
{
    switch (static_cast<Field>(field)) {
    case Field::Moon:
    case Field::HasFleet:
    case Field::HasDefence:
    case Field::HasBuildings:
    case Field::HasResearch:
        return JetTarget::Flag;
    default:
        break;
    }
    switch (reportColumnKind(field)) {
    case ColumnKind::Integer:
        return JetTarget::Whole;
    case ColumnKind::Real:
        return JetTarget::Fraction;
    case ColumnKind::Date:
        return JetTarget::Date;
    case ColumnKind::Text:
        break;
    }
    return JetTarget::Text;
}

using PlayerKey = std::pair<std::int64_t, std::string>; // universe, nickname

class Converter
{
  public:
    Converter(Connection& connection, const JetArchive& archive, bool made, ConvertCounts& c, const ConvertProgress& p)
        : db(connection), old(archive), created(made), counts(c), progress(p)
    {
    }

    void run()
    {
        for (const char* table : {"uni", "meplanet", "metka", "Properties", "planet"})
            total += old.rowCount(table);
        if (progress)
            progress(0, total);
        {
            Statement query = db.prepare("SELECT uni FROM uni");
            while (query.step())
                universesBefore.insert(query.integer(0));
        }
        {
            Statement query = db.prepare("SELECT Uni, Nic, Metka FROM metka ORDER BY Id");
            while (query.step())
                marks.emplace(PlayerKey{query.integer(0), query.text(1)}, query.text(2));
        }
        universes();
        ownPlanets();
        playerMarks();
        if (created)
            settings();
        reports();
        // A mark new to the archive goes into the reports it held before, as giving the mark does.
        if (!created) {
            Statement mark = db.prepare("UPDATE planet SET metka = ?1 WHERE nic = ?2 AND Uni = ?3");
            for (const auto& [player, text] : newMarks) {
                mark.bindAll({text, player.second, player.first});
                mark.step();
                mark.reset();
            }
        }
    }

  private:
    Connection& db;
    const JetArchive& old;
    bool created;
    ConvertCounts& counts;
    const ConvertProgress& progress;
    std::int64_t done = 0, total = 0;

    std::set<std::int64_t> universesBefore;
    std::map<PlayerKey, std::string> marks; // the mark each player has after the conversion
    std::vector<std::pair<PlayerKey, std::string>> newMarks;

    void tick(std::int64_t rows)
    {
        done += rows;
        if (progress)
            progress(std::min(done, total), total);
    }

    // Rows sorted by their first value (the old ID), as the old program's lists read them.
    std::vector<std::vector<Value>> readSorted(const char* table, const std::vector<JetColumn>& columns)
    {
        std::vector<std::vector<Value>> rows;
        const std::int64_t read = old.readTable(
            table, columns, [&](const std::vector<Value>& row) { rows.push_back(row); }, counts.skipped);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return whole(a[0]) < whole(b[0]); });
        tick(read);
        return rows;
    }

    void universes()
    {
        const auto rows = readSorted("uni", {{"ID", JetTarget::Whole},
                                             {"uni", JetTarget::Whole},
                                             {"Speed", JetTarget::Whole},
                                             {"JetDrive", JetTarget::Whole},
                                             {"ImpulseDrive", JetTarget::Whole},
                                             {"HyperspaceDrive", JetTarget::Whole},
                                             {"NewDesign", JetTarget::Flag}});
        Statement insert = db.prepare("INSERT INTO uni (uni, Speed, JetDrive, ImpulseDrive, HyperspaceDrive, NewDesign)"
                                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        std::set<std::int64_t> carried;
        for (const auto& row : rows) {
            const std::int64_t number = whole(row[1]);
            if (universesBefore.count(number))
                continue; // the archive's own universe keeps its values
            if (!carried.insert(number).second) {
                // The old file holds the number twice: the first row is the universe, this one is left out.
                counts.skipped.push_back({"uni", "ID " + std::to_string(whole(row[0])), "uni", std::to_string(number)});
                continue;
            }
            insert.bindAll({row[1], row[2], row[3], row[4], row[5], row[6]});
            insert.step();
            insert.reset();
            ++counts.universes;
        }
    }

    void ownPlanets()
    {
        const auto rows = readSorted("meplanet", {{"ID", JetTarget::Whole},
                                                  {"GalaxyID", JetTarget::Whole},
                                                  {"SolarsystemID", JetTarget::Whole},
                                                  {"PlanetID", JetTarget::Whole},
                                                  {"PlanetName", JetTarget::Text},
                                                  {"Uni", JetTarget::Whole}});
        OwnPlanetInsert insert(db);
        for (const auto& row : rows) {
            if (universesBefore.count(whole(row[5])))
                continue; // an existing universe keeps its own planets
            insert.append({row[1], row[2], row[3], row[4], row[5]});
            ++counts.ownPlanets;
        }
    }

    void playerMarks()
    {
        const auto rows = readSorted("metka", {{"Id", JetTarget::Whole},
                                               {"Metka", JetTarget::Text},
                                               {"Nic", JetTarget::Text},
                                               {"Uni", JetTarget::Whole}});
        std::set<PlayerKey> before;
        for (const auto& [player, mark] : marks)
            before.insert(player);
        Statement insert = db.prepare("INSERT INTO metka (Metka, Nic, Uni) VALUES (?1, ?2, ?3)");
        for (const auto& row : rows) {
            const PlayerKey player{whole(row[3]), text(row[2])};
            if (before.count(player))
                continue; // the player has a mark in the archive: it stays
            insert.bindAll({row[1], row[2], row[3]});
            insert.step();
            insert.reset();
            ++counts.marks;
            if (marks.emplace(player, text(row[1])).second)
                newMarks.push_back({player, text(row[1])});
        }
    }

    void settings()
    {
        static const char* const kNames[] = {"TimeUnit", "TimeAmount",    "SelectionMode", "SelectionValue",
                                             "SortKey",  "SortDirection", "HourOffset"};
        std::vector<JetColumn> columns{{"ID", JetTarget::Whole}};
        for (const char* name : kNames)
            columns.push_back({name, JetTarget::Whole});
        auto rows = readSorted("Properties", columns);
        // The settings row is the one whose ID is 1, else the first there is.
        const auto one = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return whole(row[0]) == 1; });
        if (rows.empty())
            return;
        const auto& row = one != rows.end() ? *one : rows.front();
        // The settings are read back as 16-bit numbers: a value beyond them cannot be kept.
        for (std::size_t i = 1; i < row.size(); ++i)
            if (whole(row[i]) < -32768 || whole(row[i]) > 32767) {
                counts.skipped.push_back({"Properties", "ID " + std::to_string(whole(row[0])), kNames[i - 1],
                                          std::to_string(whole(row[i]))});
                return;
            }
        Statement update = db.prepare("UPDATE Properties SET TimeUnit = ?1, TimeAmount = ?2, SelectionMode = ?3,"
                                      " SelectionValue = ?4, SortKey = ?5, SortDirection = ?6, HourOffset = ?7"
                                      " WHERE ID = 1");
        update.bindAll({row[1], row[2], row[3], row[4], row[5], row[6], row[7]});
        update.step();
    }

    void reports()
    {
        std::vector<JetColumn> columns;
        for (int j = 1; j <= intake::kFieldCount; ++j)
            columns.push_back({std::string(intake::columnName(j)), reportTarget(j)});
        std::vector<intake::ReportRecord> chunk;
        chunk.reserve(kReportChunk);
        const auto flush = [&] {
            const intake::SaveCounts saved = saveReports(db, chunk);
            counts.reports += saved.stored;
            counts.known += saved.skipped;
            tick(static_cast<std::int64_t>(chunk.size()));
            chunk.clear();
        };
        const auto nic = static_cast<std::size_t>(Field::nic) - 1;
        const auto metka = static_cast<std::size_t>(Field::metka) - 1;
        const auto uni = static_cast<std::size_t>(Field::Uni) - 1;
        const std::size_t skippedBefore = counts.skipped.size();
        old.readTable(
            "planet", columns,
            [&](const std::vector<Value>& row) {
                intake::ReportRecord record;
                for (std::size_t c = 0; c < row.size(); ++c)
                    record.fields[c] = recordText(row[c]);
                // The player's mark, as every report of a marked player carries it; "--" for none.
                const auto mark = marks.find(PlayerKey{whole(row[uni]), record.fields[nic]});
                if (mark != marks.end())
                    record.fields[metka] = mark->second;
                else if (record.fields[metka].empty())
                    record.fields[metka] = "--";
                chunk.push_back(std::move(record));
                if (chunk.size() == kReportChunk)
                    flush();
            },
            counts.skipped);
        if (!chunk.empty())
            flush();
        tick(static_cast<std::int64_t>(counts.skipped.size() - skippedBefore));
    }
};

} // namespace

ConvertCounts convertJetArchive(const std::filesystem::path& from, const std::filesystem::path& to,
                                const ConvertProgress& progress)
{
    return convertJetArchive(JetArchive::open(from), to, progress);
}

ConvertCounts convertJetArchive(const JetArchive& old, const std::filesystem::path& to, const ConvertProgress& progress)
{
    ConvertCounts counts;
    std::error_code ec;
    const bool missing = std::filesystem::status(to, ec).type() == std::filesystem::file_type::not_found;
    if (missing) {
        createFilledDatabase(to, [&](const std::filesystem::path& scratch) {
            Connection db = Connection::openExisting(scratch);
            Transaction tx(db);
            Converter(db, old, true, counts, progress).run();
            tx.commit();
        });
        counts.created = true;
        return counts;
    }
    Connection db = Connection::openExisting(to);
    Transaction tx(db);
    Converter(db, old, false, counts, progress).run();
    tx.commit();
    return counts;
}

std::filesystem::path oldArchiveBackup(const std::filesystem::path& archive)
{
    return archive.parent_path() / (archive.stem().string() + ".jet" + archive.extension().string());
}

ConvertCounts convertInPlace(const std::filesystem::path& archive, const ConvertProgress& progress)
{
    const std::filesystem::path file = archiveTarget(archive);
    const std::filesystem::path backup = oldArchiveBackup(file);
    const auto quoted = [](const std::filesystem::path& p) { return "«" + p.filename().string() + "»"; };
    // Never over another file: the name may hold an earlier carried-over archive.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        if (error == EEXIST)
            throw JetError("Рядом с архивом уже есть файл " + quoted(backup) +
                           ". Уберите или переименуйте его и запустите программу снова. Старый архив не тронут.");
        throw JetError("Не удалось переименовать " + quoted(file) + " в " + quoted(backup) + ": " +
                       std::strerror(error) + ". Старый архив не тронут.");
    }
    try {
        return convertJetArchive(backup, file, progress);
    } catch (...) {
        // The conversion made nothing under the archive's name (it appears only complete): the old file goes back.
        ::renameat2(AT_FDCWD, backup.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
        throw;
    }
}

std::string convertSummary(const ConvertCounts& counts)
{
    std::string out = "Вселенных перенесено: " + std::to_string(counts.universes) + "\n" +
                      "Своих планет перенесено: " + std::to_string(counts.ownPlanets) + "\n" +
                      "Меток перенесено: " + std::to_string(counts.marks) + "\n" +
                      "Докладов перенесено: " + std::to_string(counts.reports) + "\n" +
                      "Уже были в архиве: " + std::to_string(counts.known) + "\n";
    if (!counts.skipped.empty())
        out += "Пропущено строк: " + std::to_string(counts.skipped.size()) + "\n";
    return out;
}

} // namespace talvir::storage
