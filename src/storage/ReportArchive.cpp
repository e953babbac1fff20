// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ReportArchive.h"

#include "common/DateTime.h"
#include "storage/Error.h"

namespace talvir::storage {

const char* columnSqlName(ReportArchive::Column column)
{
    switch (column) {
    case ReportArchive::Column::Alliance:
        return "aliance";
    case ReportArchive::Column::Nickname:
        return "nic";
    case ReportArchive::Column::Mark:
        break;
    }
    return "metka";
}

std::string checkedMoment(const std::string& moment)
{
    const auto cutoff = DateTime::parseSql(moment);
    if (!cutoff)
        throw Error(kTypeMismatch, "not a date and time: \"" + moment + "\"");
    return cutoff->sqlText();
}

} // namespace talvir::storage
