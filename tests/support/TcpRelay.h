// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TCP relay on 127.0.0.1 in front of a local port, for the network between the program and a server: it
// passes every byte both ways until told to go silent (connections stay open, nothing passes: a network
// that drops everything), to cut every connection (a connection that breaks), or to go down (every
// connection cut and new ones closed at once, until up(): the server out of reach, then back).
//
//   TcpRelay relay(std::stoi(testServer().port));
//   connect to 127.0.0.1:relay.port() ...; relay.silence(); the next call gets no answer
#include <atomic>
#include <thread>

namespace talvir::test {

class TcpRelay
{
  public:
    explicit TcpRelay(int targetPort);
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;
    ~TcpRelay();

    int port() const { return m_port; }
    void silence() { m_silent = true; }
    void cut() { m_cut = true; }
    void down(); // returns once the connections are cut
    void up() { m_down = false; }

  private:
    void run();

    int m_targetPort;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_down{false};
    std::atomic<bool> m_isDown{false}; // the relay thread has cut everything since down()
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace talvir::test
