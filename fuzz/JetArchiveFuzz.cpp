// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the reader of old archives (Access, Jet) on any bytes. Opening and reading the five
// tables with the columns the conversion asks for must not crash, hang or trip a sanitizer, whatever the
// file holds; a file that cannot be read is a JetError, and every row read is either handed on or skipped.
//
// fuzz-seeds: tests/data/jet/full.mdb tests/data/jet/kinds.mdb tests/data/jet/bad-rows.mdb
// tests/data/jet/missing-table.mdb tests/data/jet/truncated.mdb
// fuzz-max-len: 65536
#include "storage/JetArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using talvir::storage::JetArchive;
using talvir::storage::JetColumn;
using talvir::storage::JetError;
using talvir::storage::JetSkip;
using talvir::storage::JetTarget;
using talvir::storage::Value;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Table
{
    const char* name;
    std::vector<JetColumn> columns;
};

const std::vector<Table>& tables()
{
    using T = JetTarget;
    static const std::vector<Table> all{
        {"uni", {{"uni", T::Whole}, {"Speed", T::Whole}, {"NewDesign", T::Flag}}},
        {"meplanet", {{"GalaxyID", T::Whole}, {"PlanetName", T::Text}, {"Uni", T::Whole}}},
        {"metka", {{"Metka", T::Text}, {"Nic", T::Text}, {"Uni", T::Whole}}},
        {"Properties", {{"TimeUnit", T::Whole}, {"HourOffset", T::Whole}}},
        {"planet",
         {{"GalaxyID", T::Whole},
          {"Moon", T::Flag},
          {"date", T::Date},
          {"nic", T::Text},
          {"PlanetName", T::Text},
          {"Metal", T::Whole},
          {"AssaultPower", T::Fraction},
          {"HasFleet", T::Flag},
          {"Uni", T::Whole}}},
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const JetArchive old = JetArchive::openBytes(std::string(reinterpret_cast<const char*>(data), size));
        for (const auto& table : tables()) {
            std::vector<JetSkip> skipped;
            std::int64_t handed = 0;
            try {
                const std::int64_t read = old.readTable(
                    table.name, table.columns,
                    [&](const std::vector<Value>& row) {
                        require(row.size() == table.columns.size());
                        ++handed;
                    },
                    skipped);
                require(handed + static_cast<std::int64_t>(skipped.size()) == read);
            } catch (const JetError& e) {
                require(*e.what() != '\0');
            }
        }
    } catch (const JetError& e) {
        require(*e.what() != '\0');
    }
    return 0;
}
