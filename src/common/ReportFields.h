// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report fields 1..77 in their order, by the column names of table `planet` (field 78, the universe,
// is the record's last and no row copy's): one list for the record's Field numbers (intake) and the row
// copy's positions (RowCopy.h), so the two can never disagree.
//
//   #define NAME(n) #n,
//   const char* names[] = {TALVIR_REPORT_FIELDS(NAME)};   // "GalaxyID", "SolarsystemID", ..., "HasResearch"
// clang-format off
#define TALVIR_REPORT_FIELDS(X) \
    X(GalaxyID) X(SolarsystemID) X(PlanetID) X(Moon) X(date) X(nic) X(aliance) X(metka) X(PlanetName) X(Metal) \
    X(Crystal) X(Deuterium) X(Energy) X(SmallTransport) X(LargeTransport) X(LightFighter) X(HeavyFighter) X(Cruiser) \
    X(Battleship) X(Recycler) X(SpyProbe) X(Bomber) X(ColonyShip) X(LineCruiser) X(Destroyer) X(DeathStar) \
    X(SolarSatellite) X(RocketLauncher) X(LightLaser) X(HeavyLaser) X(GaussCannon) X(IonCannon) X(PlasmaCannon) \
    X(SmallShieldDome) X(LargeShieldDome) X(InterceptorMissile) X(InterplanetaryMissile) X(LunarBase) \
    X(SensorPhalanx) X(Gate) X(MetalMine) X(CrystalMine) X(DeuteriumSynthesizer) X(SolarPlant) X(FusionPlant) \
    X(RobotFactory) X(NaniteFactory) X(Shipyard) X(MetalStorage) X(CrystalStorage) X(DeuteriumTank) X(ResearchLab) \
    X(AllianceDepot) X(MissileSilo) X(Terraformer) X(AssaultPower) X(DefencePower) X(EspionageTech) X(ComputerTech) \
    X(WeaponsTech) X(ShieldTech) X(ArmourTech) X(EnergyTech) X(HyperspaceTech) X(JetDrive) X(ImpulseDrive) \
    X(HyperspaceDrive) X(LaserTech) X(IonTech) X(PlasmaTech) X(GravitonTech) X(ResearchNetwork) X(ExpeditionTech) \
    X(HasFleet) X(HasDefence) X(HasBuildings) X(HasResearch)
// clang-format on
