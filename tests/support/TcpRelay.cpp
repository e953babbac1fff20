// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TcpRelay.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace talvir::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

} // namespace

TcpRelay::TcpRelay(int targetPort) : m_targetPort(targetPort)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&a), size) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size) != 0 || listen(m_listener, 16) != 0 ||
        pipe(m_wake) != 0)
        throw std::runtime_error("the relay has no socket");
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay()
{
    m_stop = true;
    const char byte = 0;
    (void)!write(m_wake[1], &byte, 1);
    m_thread.join();
    close(m_listener);
    close(m_wake[0]);
    close(m_wake[1]);
}

void TcpRelay::down()
{
    m_isDown = false;
    m_down = true;
    while (!m_isDown)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TcpRelay::run()
{
    std::vector<std::pair<int, int>> pairs; // client, server
    const auto closeAll = [&] {
        for (auto [c, s] : pairs) {
            close(c);
            close(s);
        }
        pairs.clear();
    };
    while (!m_stop) {
        if (m_cut.exchange(false) || m_down)
            closeAll();
        if (m_down)
            m_isDown = true;
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (!m_silent)
            for (auto [c, s] : pairs) {
                fds.push_back({c, POLLIN, 0});
                fds.push_back({s, POLLIN, 0});
            }
        if (poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = accept(m_listener, nullptr, nullptr);
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in target = loopback(m_targetPort);
            if (!m_down && client >= 0 && server >= 0 &&
                connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0)
                pairs.emplace_back(client, server);
            else {
                close(client);
                close(server);
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto& [c, s] = pairs[(i - 2) / 2];
            if (c < 0)
                continue;
            const int from = fds[i].fd, to = from == c ? s : c;
            char buffer[16384];
            const ssize_t n = read(from, buffer, sizeof buffer);
            if (n <= 0 || write(to, buffer, static_cast<std::size_t>(n)) != n) {
                close(c);
                close(s);
                c = s = -1;
            }
        }
        std::erase_if(pairs, [](const auto& p) { return p.first < 0; });
    }
    closeAll();
}

} // namespace talvir::test
