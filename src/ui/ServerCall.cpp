// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ServerCall.h"

#include "ui/ports/BusyCursor.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace talvir::ui {

namespace {
std::mutex& serverCalls()
{
    static std::mutex calls;
    return calls;
}

int running = 0; // calls started and not yet over; the interface thread's only

struct Watchers
{
    std::mutex mutex;
    std::vector<std::shared_ptr<ServerCallWatcher>> list;
};

Watchers& watchers()
{
    static Watchers all;
    return all;
}

std::vector<std::shared_ptr<ServerCallWatcher>> currentWatchers()
{
    Watchers& all = watchers();
    const std::lock_guard lock(all.mutex);
    return all.list;
}
} // namespace

bool serverCallRunning()
{
    return running > 0;
}

void addServerCallWatcher(const std::shared_ptr<ServerCallWatcher>& watcher)
{
    Watchers& all = watchers();
    const std::lock_guard lock(all.mutex);
    all.list.push_back(watcher);
}

void removeServerCallWatcher(const ServerCallWatcher* watcher)
{
    Watchers& all = watchers();
    const std::lock_guard lock(all.mutex);
    std::erase_if(all.list, [watcher](const auto& w) { return w.get() == watcher; });
}

void runServerCall(QWidget* waiting, const std::function<void()>& work)
{
    // Enabled again on every path; a widget gone meanwhile (its window closed) is left alone.
    struct Disabled
    {
        QPointer<QWidget> widget;
        ~Disabled()
        {
            if (widget)
                widget->setEnabled(true);
        }
    } disabled{waiting};
    if (waiting)
        waiting->setEnabled(false);
    struct Call
    {
        std::mutex mutex;
        bool done = false;
        std::exception_ptr failure;
        QEventLoop* loop = nullptr; // null once the caller stopped waiting
    };
    // The watchers hear of the first call starting and of the last one ending, on every path.
    struct Running
    {
        Running()
        {
            if (running++ == 0)
                for (const auto& w : currentWatchers())
                    w->callsStarting();
        }
        ~Running()
        {
            if (--running != 0)
                return;
            // Run while the call's failure may be on its way out: nothing may leave a destructor.
            try {
                for (const auto& w : currentWatchers())
                    w->callsEnded();
            } catch (...) {
            }
        }
    } counted;
    auto call = std::make_shared<Call>();
    QEventLoop loop;
    call->loop = &loop;
    BusyCursor busy;
    QThreadPool::globalInstance()->start([call, work] {
        std::exception_ptr failure;
        try {
            const std::lock_guard one(serverCalls());
            for (const auto& w : currentWatchers())
                w->beforeWork();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(call->mutex);
        call->failure = failure;
        call->done = true;
        if (QEventLoop* l = call->loop)
            QMetaObject::invokeMethod(l, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        std::unique_lock lock(call->mutex);
        if (!call->done) {
            lock.unlock();
            loop.exec();
        }
    }
    // A quit posted before the loop ran is still queued: the loop goes with this scope, and so does the post.
    while (true) {
        const std::lock_guard lock(call->mutex);
        if (call->done) {
            call->loop = nullptr;
            break;
        }
    }
    if (call->failure)
        std::rethrow_exception(call->failure);
}

} // namespace talvir::ui
