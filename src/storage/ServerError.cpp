// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerError.h"

namespace talvir::storage {

namespace {

std::string messageOf(ServerFailure failure, const std::string& reason)
{
    switch (failure) {
    case ServerFailure::NoConnection:
        return "Нет связи с архивом альянса: " + reason;
    case ServerFailure::NoRights:
        return "Нет прав на это действие в архиве альянса.";
    case ServerFailure::Conflict:
        return "Архив альянса занят другими участниками; повторите действие. (" + reason + ")";
    case ServerFailure::Other:
        break;
    }
    return "Ошибка архива альянса: " + reason;
}

} // namespace

ServerError::ServerError(ServerFailure failure, const std::string& reason, std::string sqlstate)
    : Error(kGenericError, messageOf(failure, reason)), m_failure(failure), m_reason(reason),
      m_sqlstate(std::move(sqlstate))
{
}

ServerFailure failureOfSqlstate(const std::string& sqlstate)
{
    if (sqlstate == "42501")
        return ServerFailure::NoRights;
    if (sqlstate == "40001" || sqlstate == "40P01")
        return ServerFailure::Conflict;
    if (sqlstate.starts_with("08") || sqlstate == "57P01" || sqlstate == "57P02" || sqlstate == "57P03")
        return ServerFailure::NoConnection;
    return ServerFailure::Other;
}

} // namespace talvir::storage
