// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection of a command to the alliance archive given with --server ADDRESS. A password the server asks
// for and no libpq way gave is read from the terminal without echo; with no terminal (a script, a pipe) the
// command says how to give it and fails.
//
//   auto server = connectServer(address);   // nullopt: the reason is on standard error, exit 1
#include "storage/ServerConnection.h"

#include <optional>
#include <string>

namespace talvir::cli {

// The question on the terminal (/dev/tty), the answer read with echo off; nullopt with no terminal, after a
// line on standard error saying where the password may come from instead.
std::optional<std::string> askPasswordOnTerminal(const std::string& question);

// Connects with askPasswordOnTerminal; on failure writes the message (without a password) to standard error.
std::optional<storage::ServerConnection> connectServer(const std::string& address);

} // namespace talvir::cli
