#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the old-format (Access, Jet 4) archives the conversion tests read, with a Jet 4 writer given by path:
#
#   python3 tests/data/jet/make-fixtures.py --jetwrite DIR [--out tests/data/jet]    # the committed fixtures
#   python3 tests/data/jet/make-fixtures.py --jetwrite DIR --reports 100000 --only OUT.mdb   # one large archive
#
# DIR holds jetwrite.py (write_mdb). The files are committed; the tests never run this script.
#   full.mdb           every table, numbers as Long, dates as Date/Time, flags as Boolean; Cyrillic names,
#                      apostrophes and names the game allows; a report twice
#   kinds.mdb          the same kinds of data as Double, Text, Integer, Byte, Single, Currency, Memo, flags as
#                      numbers and words, dates as text; column names in other letter case and order
#   bad-rows.mdb       a report, a universe and the settings row with values that do not convert
#   missing-table.mdb  no table metka
#   truncated.mdb      full.mdb cut off in its last page
# (damaged-catalog.mdb beside them is not made here: the fuzz target found it.)
#   reports-10000.mdb  10,000 reports of one universe
import argparse
import datetime
import os
import sys

REPORT_COLUMNS = (
    "GalaxyID SolarsystemID PlanetID Moon date nic aliance metka PlanetName Metal Crystal Deuterium Energy "
    "SmallTransport LargeTransport LightFighter HeavyFighter Cruiser Battleship Recycler SpyProbe Bomber ColonyShip "
    "LineCruiser Destroyer DeathStar SolarSatellite RocketLauncher LightLaser HeavyLaser GaussCannon IonCannon "
    "PlasmaCannon SmallShieldDome LargeShieldDome InterceptorMissile InterplanetaryMissile LunarBase SensorPhalanx "
    "Gate MetalMine CrystalMine DeuteriumSynthesizer SolarPlant FusionPlant RobotFactory NaniteFactory Shipyard "
    "MetalStorage CrystalStorage DeuteriumTank ResearchLab AllianceDepot MissileSilo Terraformer AssaultPower "
    "DefencePower EspionageTech ComputerTech WeaponsTech ShieldTech ArmourTech EnergyTech HyperspaceTech JetDrive "
    "ImpulseDrive HyperspaceDrive LaserTech IonTech PlasmaTech GravitonTech ResearchNetwork ExpeditionTech HasFleet "
    "HasDefence HasBuildings HasResearch Uni"
).split()
TEXTS = {"nic", "aliance", "metka", "PlanetName"}
FLAGS = {"Moon", "HasFleet", "HasDefence", "HasBuildings", "HasResearch"}
REALS = {"AssaultPower", "DefencePower"}
MONEY = 5  # Jet's Currency type code


def plain_types():
    """The kinds a freshly made archive of the old program most likely had."""
    types = [("ID", "long")]
    for name in REPORT_COLUMNS:
        if name in TEXTS:
            types.append((name, "text(255)"))
        elif name in FLAGS:
            types.append((name, "bool"))
        elif name in REALS:
            types.append((name, "double"))
        elif name == "date":
            types.append((name, "datetime"))
        else:
            types.append((name, "long"))
    return types


def report(uni, g, s, p, when, nic, mark, name, metal, extra=None):
    """One report row of full.mdb's kinds: Long numbers, Boolean flags, a datetime."""
    row = {c: 0 for c in REPORT_COLUMNS}
    row.update(GalaxyID=g, SolarsystemID=s, PlanetID=p, Moon=False, date=when, nic=nic, aliance="--", metka=mark,
               PlanetName=name, Metal=metal, Crystal=metal // 2, Deuterium=metal // 4, Energy=15,
               AssaultPower=1.5, DefencePower=0.0, HasFleet=True, HasDefence=True, HasBuildings=False,
               HasResearch=False, Uni=uni)
    if extra:
        row.update(extra)
    return row


def planet_table(types, rows, first_id=1):
    names = [n for n, _ in types]
    return ("planet", types, [[first_id + i] + [r[n] for n in names[1:]] for i, r in enumerate(rows)])


def own_planets_table(rows):
    """meplanet: the report columns, 0 in every one an own planet does not use."""
    types = plain_types()
    out = []
    for i, (uni, g, s, p, name) in enumerate(rows, 1):
        r = {c: 0 for c in REPORT_COLUMNS}
        r.update(GalaxyID=g, SolarsystemID=s, PlanetID=p, PlanetName=name, Uni=uni, date=datetime.datetime(1899, 12, 30),
                 nic="0", aliance="0", metka="0")
        for f in FLAGS:
            r[f] = False
        out.append([i] + [r[n] for n, _ in types[1:]])
    return ("meplanet", types, out)


UNI_TYPES = [("ID", "long"), ("uni", "long"), ("Speed", "long"), ("JetDrive", "long"), ("ImpulseDrive", "long"),
             ("HyperspaceDrive", "long"), ("NewDesign", "bool")]
METKA_TYPES = [("Id", "long"), ("Metka", "text(255)"), ("Nic", "text(255)"), ("Uni", "long")]
PROPERTIES = ["ID", "TimeUnit", "TimeAmount", "SelectionMode", "SelectionValue", "SortKey", "SortDirection",
              "HourOffset"]


def full_tables():
    d = datetime.datetime
    reports = [
        report(3, 1, 2, 3, d(2026, 5, 6, 10, 0, 0), "Вася", "враг", "Колония", 120000),
        report(3, 1, 2, 3, d(2026, 5, 7, 11, 30, 15), "Вася", "враг", "Колония", 130500),
        report(3, 4, 81, 14, d(2026, 5, 7, 12, 0, 0), "O'Brien", "--", "Сырьё на складе", 5000,
               {"Moon": True, "SmallTransport": 12, "RocketLauncher": 40, "HasResearch": True}),
        report(3, 2, 5, 9, d(2026, 5, 8, 0, 0, 1), "Пётр", "", "[1:2:3]", 0, {"HasFleet": False}),
        report(7, 1, 1, 1, d(2026, 1, 2, 3, 4, 5), "Вася", "--", "Главная", 999),
        # the same report again (universe, coordinates, planet name, date): stored once
        report(3, 1, 2, 3, d(2026, 5, 6, 10, 0, 0), "Вася", "враг", "Колония", 120000),
    ]
    return [
        ("uni", UNI_TYPES, [[1, 3, 1, 6, 4, 2, False], [2, 7, 2, 10, 8, 6, True]]),
        own_planets_table([(3, 1, 100, 5, "Дом"), (3, 2, 200, 7, "Дача 'Север'"), (7, 9, 499, 15, "[9:499:15]")]),
        ("metka", METKA_TYPES, [[1, "--", "Метка по умолчанию", 3], [2, "враг", "Вася", 3], [3, "друг", "Пётр", 3],
                                [4, "цель", "O'Brien", 7]]),
        ("Properties", [(n, "long") for n in PROPERTIES], [[1, 2, 12, 1, 300, 4, 0, -3]]),
        planet_table(plain_types(), reports),
    ]


def kinds_tables():
    # Other kinds, other letter case, other order (the columns are written backwards).
    types = [("id", "long")]
    for name in REPORT_COLUMNS:
        kind = "long"
        if name == "GalaxyID":
            kind = "double"
        elif name in ("SolarsystemID", "Metal", "Uni"):
            kind = "text(20)"
        elif name == "PlanetID":
            kind = "int"
        elif name in ("Moon", "HasFleet"):
            kind = "long"
        elif name == "HasDefence":
            kind = "text(10)"
        elif name == "HasBuildings":
            kind = "byte"
        elif name == "HasResearch":
            kind = "int"
        elif name == "date":
            kind = "text(30)"
        elif name == "Crystal":
            kind = "double"
        elif name == "Deuterium":
            kind = MONEY
        elif name == "Energy":
            kind = "single"
        elif name == "SmallTransport":
            kind = "byte"
        elif name == "AssaultPower":
            kind = "text(20)"
        elif name == "DefencePower":
            kind = "long"
        elif name == "PlanetName":
            kind = "memo"
        elif name in TEXTS:
            kind = "text(255)"
        types.append((name.lower() if name in ("GalaxyID", "PlanetName") else name, kind))
    base = {c: 0 for c in REPORT_COLUMNS}
    rows = []
    for i, (when, moon, flag_word) in enumerate([("10.28.2026 14:03:21", -1, "True"),
                                                 ("2026-10-29 08:00:00", 0, "false")]):
        r = dict(base)
        r.update(GalaxyID=2.0, SolarsystemID=" 45 ", PlanetID=6, Moon=moon, date=when, nic="Иван", aliance="--",
                 metka="--", PlanetName="Луна 'Б'", Metal="1250000", Crystal=300.0, Deuterium=70.0, Energy=-12.0,
                 SmallTransport=255, AssaultPower="2,5", DefencePower=7, HasFleet=1, HasDefence=flag_word,
                 HasBuildings=0, HasResearch=-1, Uni="5")
        r["Metal"] = str(1250000 + i)
        rows.append([i + 1] + [r[n] for n in REPORT_COLUMNS])
    planet_types = list(reversed(types))
    names = [n for n, _ in types]
    planet_rows = [list(reversed(row)) for row in rows]
    assert len(names) == len(planet_rows[0])
    return [
        ("Planet", planet_types, planet_rows),
        ("UNI", [("ID", "long"), ("Uni", "text(10)"), ("speed", "double"), ("JetDrive", "int"),
                 ("ImpulseDrive", "byte"), ("HyperspaceDrive", "single"), ("NewDesign", "text(5)")],
         [[1, "5", 2.0, 11, 9, 7.0, "1"]]),
        ("METKA", [("ID", "long"), ("metka", "memo"), ("nic", "text(255)"), ("uni", "double")],
         [[1, "ферма", "Иван", 5.0]]),
        ("properties", [("id", "long")] + [(n, "text(10)" if n == "HourOffset" else "double") for n in PROPERTIES[1:]],
         [[1, 1.0, 3.0, 2.0, 150.0, 2.0, 1.0, "-2"]]),
        own_planets_table([(5, 3, 33, 3, "Ферма")]),
    ]


def bad_rows_tables():
    d = datetime.datetime
    reports = [
        report(3, 1, 2, 3, d(2026, 5, 6, 10, 0, 0), "Вася", "--", "Колония", 100),
        report(3, 1, 2, 4, d(2026, 5, 6, 10, 0, 0), "Вася", "--", "Колония", 0),
        report(3, 1, 2, 5, d(2026, 5, 6, 10, 0, 0), "Вася", "--", "Колония", 300),
    ]
    types = plain_types()
    types[[n for n, _ in types].index("Metal")] = ("Metal", "text(20)")
    for r in reports:
        r["Metal"] = str(r["Metal"])
    reports[1]["Metal"] = "12a"
    return [
        ("uni", [(n, "double" if n == "Speed" else t) for n, t in UNI_TYPES],
         [[1, 3, 1.0, 6, 4, 2, False], [2, 4, 2.5, 1, 1, 1, True]]),
        own_planets_table([]),
        ("metka", METKA_TYPES, []),
        ("Properties", [(n, "long") for n in PROPERTIES], [[1, 0, 40000, 3, 20001, 1, 1, 0]]),
        planet_table(types, reports),
    ]


def many_reports(count):
    start = datetime.datetime(2026, 1, 1)
    rows = []
    for i in range(count):
        g, s, p = 1 + i % 9, 1 + (i // 9) % 499, 1 + (i // (9 * 499)) % 15
        rows.append(report(1, g, s, p, start + datetime.timedelta(minutes=7 * i), "Игрок%d" % (i % 500), "--",
                           "Планета %d" % (i % 97), 1000 + i * 37 % 900000,
                           {"LightFighter": i % 50, "MetalMine": 1 + i % 30, "EspionageTech": i % 12}))
    return [
        ("uni", UNI_TYPES, [[1, 1, 1, 6, 4, 2, False]]),
        own_planets_table([(1, 5, 250, 8, "Дом")]),
        ("metka", METKA_TYPES, [[1, "враг", "Игрок7", 1]]),
        ("Properties", [(n, "long") for n in PROPERTIES], [[1, 0, 1, 3, 20001, 1, 1, 0]]),
        planet_table(plain_types(), rows),
    ]


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--jetwrite", required=True, help="the folder that holds jetwrite.py")
    args.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    args.add_argument("--reports", type=int, default=0, help="with --only: that many reports")
    args.add_argument("--only", help="write only this file: the archive of --reports reports")
    options = args.parse_args()
    sys.path.insert(0, options.jetwrite)
    from jetwrite import write_mdb

    when = datetime.datetime(2026, 1, 1)
    if options.only:
        write_mdb(options.only, many_reports(options.reports), when)
        return
    out = options.out
    write_mdb(os.path.join(out, "full.mdb"), full_tables(), when)
    write_mdb(os.path.join(out, "kinds.mdb"), kinds_tables(), when)
    write_mdb(os.path.join(out, "bad-rows.mdb"), bad_rows_tables(), when)
    write_mdb(os.path.join(out, "missing-table.mdb"), [t for t in full_tables() if t[0] != "metka"], when)
    write_mdb(os.path.join(out, "reports-10000.mdb"), many_reports(10000), when)
    with open(os.path.join(out, "full.mdb"), "rb") as f:
        data = f.read()
    with open(os.path.join(out, "truncated.mdb"), "wb") as f:
        f.write(data[:len(data) - 1000])


if __name__ == "__main__":
    main()
