// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's connection to the alliance archive. Connecting runs on a thread of Qt's pool, never on the
// user-interface thread, and its outcome comes back as a queued call, so the window stays usable for the
// whole attempt (at most the connection limit, 10 s, for a server that does not answer). One attempt at a
// time; disconnecting during an attempt gives it up at once, and a connection it still brings is closed.
//
// When the server asks for a password and the address gave none, passwordRequested is emitted and the
// attempt waits for answerPassword (nullopt: the user gave none). A password given that way is kept in
// memory for the run, per address, so connecting again to that address in the same run asks no more; it is
// forgotten when the server refuses it. Nothing here ever writes a password anywhere.
//
//   link.connectTo("host=db.example.org dbname=alliance user=anna");   // state() == Connecting
//   ... stateChanged: state() == Connected, displayName() == "db.example.org/alliance (anna)"
//   ... or connectFailed("Нет связи с архивом альянса: …"), state() == Disconnected
//   link.disconnectNow();                                               // state() == Disconnected
//
// A connection the server or the network drops is noticed on the first call that fails with it and, while no
// call runs, as soon as the server's closing comes on the socket (a socket notifier, never a wait): the state
// is then Lost, lostReason() says why, and connection() stays, so the window keeps the alliance archive in
// use. Before each server call (ui/ServerCall) a lost connection is connected again once, on the call's
// thread, with its address and the password it was made with; a failure fails that call with "Нет связи с
// архивом альянса: …" and the state stays Lost. reconnect() does the same on the user's request.
//
//   ... the session terminated: state() == Lost, lostReason() == "terminating connection due to administrator command"
//   runServerCall(button, work);   // reconnected first: state() == Connected, then `work` runs
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "storage/ServerConnection.h"
#endif

#include <QObject>
#include <QString>

class QSocketNotifier;

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace talvir::ui {

class AllianceLink : public QObject
{
    Q_OBJECT
  public:
    enum class State { Disconnected, Connecting, Connected, Lost };

    explicit AllianceLink(QObject* parent = nullptr);
    ~AllianceLink() override;

    // Starts an attempt with `address` (libpq's URI or key=value form); ignored while one is running.
    void connectTo(const QString& address);
    // Closes the connection or gives up the attempt; the state is Disconnected at once.
    void disconnectNow();
    // The user's answer to passwordRequested.
    void answerPassword(const std::optional<QString>& password);
    // While Lost: connects again at once, as the next call would; a failure is said by connectFailed.
    void reconnect();

    State state() const { return m_state; }
    QString displayName() const;                        // "host/база (login)" while connected or lost, else empty
    QString lostReason() const { return m_lostReason; } // while Lost: why, without secrets
    // The address of the last attempt without its password ("" when libpq could not read it).
    const QString& address() const { return m_address; }
    // The connection while connected or lost, else null; shared so that a call running elsewhere keeps it
    // alive.
    std::shared_ptr<storage::ServerConnection> connection() const { return m_connection; }

  signals:
    void stateChanged();
    void passwordRequested(const QString& question);
    void connectFailed(const QString& message); // "Нет связи с архивом альянса: " + the reason

  private:
    struct Attempt;
    struct Watch;
    void finish(const std::shared_ptr<Attempt>& attempt, std::shared_ptr<storage::ServerConnection> connection,
                const QString& failure);
    void giveUp();
    void setState(State state);
    void useConnection(std::shared_ptr<storage::ServerConnection> connection);
    // After the calls: Lost or Connected again, as the connection now is; the socket watched while idle.
    void checkConnection();
    void watchSocket();
    void stopWatchingSocket();
    void socketReady();

    State m_state = State::Disconnected;
    QString m_address;
    std::shared_ptr<Attempt> m_attempt;
    std::shared_ptr<storage::ServerConnection> m_connection;
    std::shared_ptr<Watch> m_watch;      // told of every server call
    QSocketNotifier* m_socket = nullptr; // the connection's socket while connected and no call runs
    QString m_lostReason;
    std::map<std::string, std::string> m_passwords; // typed this run, by the address without its password
};

} // namespace talvir::ui
