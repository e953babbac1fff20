// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failure every call to the alliance archive throws: a storage Error (so every handler that shows a
// storage failure shows this one too) with the class of the failure and the server's SQLSTATE. Its text is
// the one the user sees, never with a password in it.
//
//   catch (const ServerError& e) { if (e.failure() == ServerFailure::NoRights) ...; }
//   ServerError(ServerFailure::NoConnection, "timeout expired").what()
//       == "Нет связи с архивом альянса: timeout expired"
#include "storage/Error.h"

#include <string>

namespace talvir::storage {

enum class ServerFailure {
    NoConnection, // no server, a lost connection or one that stopped answering: the action may be repeated
    NoRights,     // SQLSTATE 42501: the login's roles do not allow the action; nothing changed
    Conflict,     // SQLSTATE 40001 or 40P01 (serialization failure, deadlock): the transaction may be retried
    Other,        // anything else the server or libpq refused
};

class ServerError : public Error
{
  public:
    // `reason` is libpq's or the server's text (already without secrets); the message is built from it.
    ServerError(ServerFailure failure, const std::string& reason, std::string sqlstate = "");

    ServerFailure failure() const noexcept { return m_failure; }
    const std::string& sqlstate() const noexcept { return m_sqlstate; } // "" when the server gave none
    const std::string& reason() const noexcept { return m_reason; }

  private:
    ServerFailure m_failure;
    std::string m_reason;
    std::string m_sqlstate;
};

// The failure class of a SQLSTATE: 42501 NoRights, 40001/40P01 Conflict, class 08 (connection exception) and
// 57P01..57P03 (the server shut down or terminated the session) NoConnection, anything else Other.
ServerFailure failureOfSqlstate(const std::string& sqlstate);

} // namespace talvir::storage
