// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerLogin.h"

#include "Output.h"

#include <fcntl.h>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace talvir::cli {

namespace {

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::optional<std::string> askPasswordOnTerminal(const std::string& question)
{
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios saved{};
    if (tty < 0 || tcgetattr(tty, &saved) != 0) {
        if (tty >= 0)
            close(tty);
        std::cerr << "Сервер архива альянса просит пароль, а терминала для его ввода нет: задайте пароль в "
                     "~/.pgpass (или файле PGPASSFILE), в файле служб или в переменной PGPASSWORD.\n";
        return std::nullopt;
    }
    writeAll(tty, question + " ");
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    tcsetattr(tty, TCSAFLUSH, &quiet);
    std::string password;
    char c = 0;
    bool ended = false;
    while (read(tty, &c, 1) == 1) {
        if (c == '\n' || c == '\r') {
            ended = true;
            break;
        }
        password += c;
    }
    tcsetattr(tty, TCSAFLUSH, &saved);
    writeAll(tty, "\n");
    close(tty);
    if (!ended && password.empty())
        return std::nullopt; // end of input: no answer
    return password;
}

std::optional<storage::ServerConnection> connectServer(const std::string& address)
{
    try {
        return storage::ServerConnection::connect(address, askPasswordOnTerminal);
    } catch (const storage::Error& e) {
        std::cerr << e.what() << "\n";
        return std::nullopt;
    }
}

} // namespace talvir::cli
