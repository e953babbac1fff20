// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AllianceLink.h"

#include "storage/ServerAddress.h"
#include "ui/Guarded.h"
#include "ui/ServerCall.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace talvir::ui {

namespace {
const QString kNoConnection = QStringLiteral("Нет связи с архивом альянса");
} // namespace

// What the attempt's thread and the window share. `link` is null once the window gave the attempt up: from
// then on the thread posts nothing and a password it waits for comes as none.
struct AllianceLink::Attempt
{
    std::mutex mutex;
    std::condition_variable answered;
    AllianceLink* link = nullptr;
    std::optional<std::optional<std::string>> answer; // set once the user answered the password dialog
    std::string addressKey;                           // the address without its password
    std::optional<std::string> kept;                  // a password typed earlier this run for that address
    bool keptUsed = false;
    std::optional<std::string> typed; // the password the user typed for this attempt
};

// What the server calls and the window share: the connection in use, which a call's thread connects again
// before its work when it was lost. `link` is the window's side, told when the calls start and end; it is
// used on the interface thread only, and is null once the link is gone.
struct AllianceLink::Watch : ServerCallWatcher
{
    std::mutex mutex;
    std::shared_ptr<storage::ServerConnection> connection; // under `mutex`
    AllianceLink* link = nullptr;

    void callsStarting() override
    {
        if (link)
            link->stopWatchingSocket();
    }
    void beforeWork() override
    {
        std::shared_ptr<storage::ServerConnection> c;
        {
            const std::lock_guard lock(mutex);
            c = connection;
        }
        if (c && !c->isOpen())
            c->reopen(); // throws NoConnection: this call fails with the reason
    }
    void callsEnded() override
    {
        if (link)
            link->checkConnection();
    }
};

AllianceLink::AllianceLink(QObject* parent) : QObject(parent), m_watch(std::make_shared<Watch>())
{
    m_watch->link = this;
    addServerCallWatcher(m_watch);
}

AllianceLink::~AllianceLink()
{
    removeServerCallWatcher(m_watch.get());
    m_watch->link = nullptr;
    giveUp();
}

QString AllianceLink::displayName() const
{
    return m_connection ? QString::fromStdString(m_connection->displayName()) : QString();
}

void AllianceLink::connectTo(const QString& address)
{
    if (m_state != State::Disconnected)
        return;
    auto attempt = std::make_shared<Attempt>();
    attempt->link = this;
    const std::string text = address.toStdString();
    attempt->addressKey = storage::addressWithoutPassword(text);
    m_address = QString::fromStdString(attempt->addressKey);
    if (const auto kept = m_passwords.find(attempt->addressKey); kept != m_passwords.end())
        attempt->kept = kept->second;
    m_attempt = attempt;
    setState(State::Connecting);

    QThreadPool::globalInstance()->start([attempt, text] {
        const storage::PasswordPrompt prompt = [attempt](const std::string& question) -> std::optional<std::string> {
            std::unique_lock lock(attempt->mutex);
            if (attempt->kept) {
                attempt->keptUsed = true;
                return attempt->kept;
            }
            if (!attempt->link)
                return std::nullopt;
            AllianceLink* link = attempt->link;
            // Asked only while this attempt is still the window's: one given up meanwhile gets no dialog.
            QMetaObject::invokeMethod(
                link,
                [link, attempt, q = QString::fromStdString(question)] {
                    if (link->m_attempt == attempt)
                        emit link->passwordRequested(q);
                },
                Qt::QueuedConnection);
            attempt->answered.wait(lock, [&] { return attempt->answer.has_value() || !attempt->link; });
            attempt->typed = attempt->answer ? *attempt->answer : std::nullopt;
            return attempt->typed;
        };
        std::shared_ptr<storage::ServerConnection> connection;
        QString failure;
        try {
            connection = std::make_shared<storage::ServerConnection>(storage::ServerConnection::connect(text, prompt));
        } catch (const storage::ServerError& e) {
            failure = QString::fromStdString(e.reason());
        } catch (const std::exception& e) {
            failure = QString::fromStdString(e.what());
        } catch (...) {
            failure = QStringLiteral("неизвестная ошибка");
        }
        std::lock_guard lock(attempt->mutex);
        if (AllianceLink* link = attempt->link)
            QMetaObject::invokeMethod(
                link, [link, attempt, connection, failure] { link->finish(attempt, connection, failure); },
                Qt::QueuedConnection);
    });
}

void AllianceLink::finish(const std::shared_ptr<Attempt>& attempt,
                          std::shared_ptr<storage::ServerConnection> connection, const QString& failure)
{
    if (attempt != m_attempt)
        return; // given up meanwhile; the connection closes with the last copy of it
    m_attempt.reset();
    {
        std::lock_guard lock(attempt->mutex);
        if (connection && attempt->typed)
            m_passwords[attempt->addressKey] = *attempt->typed;
        if (!connection && attempt->keptUsed)
            m_passwords.erase(attempt->addressKey);
    }
    if (!connection) {
        setState(State::Disconnected);
        logFailure(kNoConnection, failure.toStdString().c_str());
        emit connectFailed(kNoConnection + QStringLiteral(": ") + failure);
        return;
    }
    useConnection(std::move(connection));
}

void AllianceLink::useConnection(std::shared_ptr<storage::ServerConnection> connection)
{
    stopWatchingSocket();
    {
        const std::lock_guard lock(m_watch->mutex);
        m_watch->connection = connection;
    }
    m_connection = std::move(connection);
    m_lostReason.clear();
    // A new connection is open and no call has it yet, even while an older call is still running.
    setState(m_connection ? State::Connected : State::Disconnected);
    watchSocket();
}

void AllianceLink::checkConnection()
{
    // Only between calls: a call running may be connecting again right now.
    if (!m_connection || serverCallRunning())
        return;
    if (m_connection->isOpen()) {
        m_lostReason.clear();
        setState(State::Connected);
        watchSocket();
        return;
    }
    stopWatchingSocket();
    const QString reason = QString::fromStdString(m_connection->lostReason());
    if (m_state == State::Lost && reason == m_lostReason)
        return;
    if (m_state != State::Lost)
        logFailure(kNoConnection, reason.toStdString().c_str());
    m_lostReason = reason;
    if (m_state == State::Lost)
        emit stateChanged(); // still lost, for another reason
    else
        setState(State::Lost);
}

void AllianceLink::watchSocket()
{
    if (m_socket || serverCallRunning() || !m_connection || !m_connection->isOpen())
        return;
    const int socket = m_connection->socket();
    if (socket < 0)
        return;
    m_socket = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_socket, &QSocketNotifier::activated, this, &AllianceLink::socketReady);
}

void AllianceLink::stopWatchingSocket()
{
    if (!m_socket)
        return;
    m_socket->setEnabled(false);
    m_socket->deleteLater();
    m_socket = nullptr;
}

void AllianceLink::socketReady()
{
    // No call runs while the socket is watched; what came is read at once, without waiting.
    if (!m_socket || !m_connection || serverCallRunning())
        return;
    m_socket->setEnabled(false);
    if (m_connection->closedWhileIdle())
        checkConnection();
    else if (m_socket)
        m_socket->setEnabled(true);
}

void AllianceLink::reconnect()
{
    if (m_state != State::Lost)
        return;
    // An empty call: the connection is connected again before it, as before any other.
    try {
        runServerCall(nullptr, [] {});
    } catch (const std::exception& e) {
        emit connectFailed(QString::fromUtf8(e.what()));
    }
}

void AllianceLink::answerPassword(const std::optional<QString>& password)
{
    if (!m_attempt)
        return;
    {
        std::lock_guard lock(m_attempt->mutex);
        m_attempt->answer.emplace(password ? std::optional<std::string>(password->toStdString()) : std::nullopt);
    }
    m_attempt->answered.notify_all();
}

void AllianceLink::disconnectNow()
{
    giveUp();
    useConnection(nullptr);
}

void AllianceLink::giveUp()
{
    if (!m_attempt)
        return;
    {
        std::lock_guard lock(m_attempt->mutex);
        m_attempt->link = nullptr;
    }
    m_attempt->answered.notify_all();
    m_attempt.reset();
}

void AllianceLink::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

} // namespace talvir::ui
