// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli history: how one planet changed over its stored reports, as the window "История планеты" shows
// it: one tab-separated line per report, oldest first (by date, then ID): planet name, date, metal, crystal,
// deuterium, fleet and defence values, then the growth per hour of metal, crystal and deuterium since the
// previous report of the same name ("--" for the first one, or when no time lies between). Without --name
// every planet name at the coordinates is listed (a planet and its moon), each growing from its own reports.
// With --server ADDRESS the reports are the alliance archive's (--db is still opened, as by the other commands).
//
//   talvir-cli history --db zartadb.mdb --uni 3 --planet 1:100:5 --name Колония
//   Колония<TAB>01.02.2026 10:00:00<TAB>1000<TAB>500<TAB>100<TAB>0<TAB>0<TAB>--<TAB>--<TAB>--
//   Колония<TAB>01.02.2026 12:00:00<TAB>2600<TAB>900<TAB>150<TAB>0<TAB>0<TAB>800<TAB>200<TAB>25
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "ServerLogin.h"
#include "browse/PlanetReports.h"
#include "fleet/PlanetHistory.h"
#include "storage/Database.h"
#include "universe/Settings.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "history";

struct Options
{
    std::filesystem::path db;
    std::int16_t universe = 0;
    browse::Coordinates planet{};
    std::optional<std::string> name;
    std::optional<std::string> server; // --server ADDRESS: the reports of the alliance archive
};

bool readPlanet(const std::string& text, browse::Coordinates& planet)
{
    const auto coordinates = planetCoordinates(text);
    if (!coordinates)
        return false;
    planet = {(*coordinates)[0], (*coordinates)[1], (*coordinates)[2]};
    return true;
}

// "--name value" and "--name=value"; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& o)
{
    std::optional<OptionValues> given = OptionValues::read(args);
    if (!given)
        return false;
    auto take = [&](const char* name) { return given->take(name); };
    const auto db = take("db");
    const auto uni = take("uni");
    const auto planet = take("planet");
    o.name = take("name");
    o.server = take("server");
    if (o.server && o.server->empty())
        return false;
    if (!db || db->empty() || !uni || !planet || !given->empty())
        return false;
    o.db = *db;
    const auto number = universe::parseWholeInt16(*uni);
    if (!number || uni->find_first_not_of(" 0123456789") != std::string::npos)
        return false;
    o.universe = *number;
    return readPlanet(*planet, o.planet);
}

int runHistory(const std::vector<std::string>& args)
{
    Options o;
    if (!readOptions(args, o))
        return usageError(kName);
    try {
        storage::ArchiveLock lock;
        if (const int refused = openCommandArchive(o.db, storage::ArchiveNeed::MustExist, lock))
            return refused;
        std::optional<storage::ServerConnection> server;
        if (o.server) {
            server = connectServer(*o.server);
            if (!server)
                return 1;
        }
        const auto reports = server ? browse::planetReports(*server, o.universe, o.planet, o.name)
                                    : browse::planetReports(o.db, o.universe, o.planet, o.name);
        const std::string where = "[" + std::to_string(o.planet[0]) + ":" + std::to_string(o.planet[1]) + ":" +
                                  std::to_string(o.planet[2]) + "]";
        if (reports.empty()) {
            std::cerr << "Докладов о планете " << where << (o.name ? " «" + *o.name + "»" : std::string())
                      << " во вселенной " << o.universe << " нет.\n";
            return 1;
        }
        const fleet::PlanetHistory history = fleet::planetHistory(reports, "");
        std::string text;
        for (std::size_t i = 0; i < history.points.size(); ++i) {
            const fleet::HistoryPoint& p = history.points[i];
            const RowCopy& row = reports[i];
            for (const std::string* field :
                 {&p.name, &p.date, &row[RowField::Metal], &row[RowField::Crystal], &row[RowField::Deuterium],
                  &row[RowField::AssaultPower], &row[RowField::DefencePower]}) {
                text += escapeField(*field);
                text += '\t';
            }
            text += fleet::growthText(p.growth[0]) + '\t' + fleet::growthText(p.growth[1]) + '\t' +
                    fleet::growthText(p.growth[2]) + '\n';
        }
        std::cout << text;
        return outputWritten() ? 0 : 1;
    } catch (const storage::ServerError& e) {
        std::cerr << e.what() << "\n";
        logFailure(kName, e.reason());
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Ошибка базы данных: " << e.what() << "\n";
        logFailure(kName, e.what());
        return 1;
    }
}

const Registration kRegistration{kName, "history --db PATH --uni N --planet G:S:P [--name NAME] [--server ADDRESS]",
                                 runHistory};

} // namespace

} // namespace talvir::cli
