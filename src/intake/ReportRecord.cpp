// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/ReportRecord.h"

#include <stdexcept>

namespace talvir::intake {

namespace {
constexpr std::array<std::string_view, kFieldCount> kColumns = {
    "GalaxyID",
    "SolarsystemID",
    "PlanetID",
    "Moon",
    "date",
    "nic",
    "aliance",
    "metka",
    "PlanetName",
    "Metal",
    "Crystal",
    "Deuterium",
    "Energy",
    "SmallTransport",
    "LargeTransport",
    "LightFighter",
    "HeavyFighter",
    "Cruiser",
    "Battleship",
    "Recycler",
    "SpyProbe",
    "Bomber",
    "ColonyShip",
    "LineCruiser",
    "Destroyer",
    "DeathStar",
    "SolarSatellite",
    "RocketLauncher",
    "LightLaser",
    "HeavyLaser",
    "GaussCannon",
    "IonCannon",
    "PlasmaCannon",
    "SmallShieldDome",
    "LargeShieldDome",
    "InterceptorMissile",
    "InterplanetaryMissile",
    "LunarBase",
    "SensorPhalanx",
    "Gate",
    "MetalMine",
    "CrystalMine",
    "DeuteriumSynthesizer",
    "SolarPlant",
    "FusionPlant",
    "RobotFactory",
    "NaniteFactory",
    "Shipyard",
    "MetalStorage",
    "CrystalStorage",
    "DeuteriumTank",
    "ResearchLab",
    "AllianceDepot",
    "MissileSilo",
    "Terraformer",
    "AssaultPower",
    "DefencePower",
    "EspionageTech",
    "ComputerTech",
    "WeaponsTech",
    "ShieldTech",
    "ArmourTech",
    "EnergyTech",
    "HyperspaceTech",
    "JetDrive",
    "ImpulseDrive",
    "HyperspaceDrive",
    "LaserTech",
    "IonTech",
    "PlasmaTech",
    "GravitonTech",
    "ResearchNetwork",
    "ExpeditionTech",
    "HasFleet",
    "HasDefence",
    "HasBuildings",
    "HasResearch",
    "Uni",
};
} // namespace

std::string_view columnName(int field)
{
    if (field < 1 || field > kFieldCount)
        throw std::out_of_range("report field out of range");
    return kColumns[static_cast<std::size_t>(field - 1)];
}

std::string lookupMark(const MarkList& marks, std::string_view nickname)
{
    for (const auto& entry : marks)
        if (entry.nickname == nickname)
            return entry.mark;
    return "--";
}

} // namespace talvir::intake
