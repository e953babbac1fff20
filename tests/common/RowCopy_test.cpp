// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RowCopy.h"
#include "intake/ReportRecord.h"

#include <gtest/gtest.h>
#include <string_view>
#include <utility>

namespace talvir {
namespace {

// Every named position of a row copy is the record field of that column name: a name that slipped one place
// (or a field left out of the list) reads another column.
#define TALVIR_ROW_FIELD(name) std::pair<int, std::string_view>(RowField::name, #name)

TEST(RowCopy, EveryNamedPositionIsTheColumnOfThatName)
{
    const std::pair<int, std::string_view> fields[] = {
        TALVIR_ROW_FIELD(GalaxyID),
        TALVIR_ROW_FIELD(SolarsystemID),
        TALVIR_ROW_FIELD(PlanetID),
        TALVIR_ROW_FIELD(Moon),
        TALVIR_ROW_FIELD(date),
        TALVIR_ROW_FIELD(nic),
        TALVIR_ROW_FIELD(aliance),
        TALVIR_ROW_FIELD(metka),
        TALVIR_ROW_FIELD(PlanetName),
        TALVIR_ROW_FIELD(Metal),
        TALVIR_ROW_FIELD(Crystal),
        TALVIR_ROW_FIELD(Deuterium),
        TALVIR_ROW_FIELD(Energy),
        TALVIR_ROW_FIELD(SmallTransport),
        TALVIR_ROW_FIELD(LargeTransport),
        TALVIR_ROW_FIELD(LightFighter),
        TALVIR_ROW_FIELD(HeavyFighter),
        TALVIR_ROW_FIELD(Cruiser),
        TALVIR_ROW_FIELD(Battleship),
        TALVIR_ROW_FIELD(Recycler),
        TALVIR_ROW_FIELD(SpyProbe),
        TALVIR_ROW_FIELD(Bomber),
        TALVIR_ROW_FIELD(ColonyShip),
        TALVIR_ROW_FIELD(LineCruiser),
        TALVIR_ROW_FIELD(Destroyer),
        TALVIR_ROW_FIELD(DeathStar),
        TALVIR_ROW_FIELD(SolarSatellite),
        TALVIR_ROW_FIELD(RocketLauncher),
        TALVIR_ROW_FIELD(LightLaser),
        TALVIR_ROW_FIELD(HeavyLaser),
        TALVIR_ROW_FIELD(GaussCannon),
        TALVIR_ROW_FIELD(IonCannon),
        TALVIR_ROW_FIELD(PlasmaCannon),
        TALVIR_ROW_FIELD(SmallShieldDome),
        TALVIR_ROW_FIELD(LargeShieldDome),
        TALVIR_ROW_FIELD(InterceptorMissile),
        TALVIR_ROW_FIELD(InterplanetaryMissile),
        TALVIR_ROW_FIELD(LunarBase),
        TALVIR_ROW_FIELD(SensorPhalanx),
        TALVIR_ROW_FIELD(Gate),
        TALVIR_ROW_FIELD(MetalMine),
        TALVIR_ROW_FIELD(CrystalMine),
        TALVIR_ROW_FIELD(DeuteriumSynthesizer),
        TALVIR_ROW_FIELD(SolarPlant),
        TALVIR_ROW_FIELD(FusionPlant),
        TALVIR_ROW_FIELD(RobotFactory),
        TALVIR_ROW_FIELD(NaniteFactory),
        TALVIR_ROW_FIELD(Shipyard),
        TALVIR_ROW_FIELD(MetalStorage),
        TALVIR_ROW_FIELD(CrystalStorage),
        TALVIR_ROW_FIELD(DeuteriumTank),
        TALVIR_ROW_FIELD(ResearchLab),
        TALVIR_ROW_FIELD(AllianceDepot),
        TALVIR_ROW_FIELD(MissileSilo),
        TALVIR_ROW_FIELD(Terraformer),
        TALVIR_ROW_FIELD(AssaultPower),
        TALVIR_ROW_FIELD(DefencePower),
        TALVIR_ROW_FIELD(EspionageTech),
        TALVIR_ROW_FIELD(ComputerTech),
        TALVIR_ROW_FIELD(WeaponsTech),
        TALVIR_ROW_FIELD(ShieldTech),
        TALVIR_ROW_FIELD(ArmourTech),
        TALVIR_ROW_FIELD(EnergyTech),
        TALVIR_ROW_FIELD(HyperspaceTech),
        TALVIR_ROW_FIELD(JetDrive),
        TALVIR_ROW_FIELD(ImpulseDrive),
        TALVIR_ROW_FIELD(HyperspaceDrive),
        TALVIR_ROW_FIELD(LaserTech),
        TALVIR_ROW_FIELD(IonTech),
        TALVIR_ROW_FIELD(PlasmaTech),
        TALVIR_ROW_FIELD(GravitonTech),
        TALVIR_ROW_FIELD(ResearchNetwork),
        TALVIR_ROW_FIELD(ExpeditionTech),
        TALVIR_ROW_FIELD(HasFleet),
        TALVIR_ROW_FIELD(HasDefence),
        TALVIR_ROW_FIELD(HasBuildings),
        TALVIR_ROW_FIELD(HasResearch),
    };
    ASSERT_EQ(std::size(fields), std::size_t{intake::kFieldCount - 1}); // the universe is not loaded
    for (const auto& [position, name] : fields)
        EXPECT_EQ(intake::columnName(position), name) << "RowField::" << name << " == " << position;
    // The ID before the fields, the distance after the last, where the list loads them.
    EXPECT_EQ(RowField::ID, 0);
    EXPECT_EQ(RowField::Distance, kRowFieldCount - 1);
}

#undef TALVIR_ROW_FIELD

} // namespace
} // namespace talvir
