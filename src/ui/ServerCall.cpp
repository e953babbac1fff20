// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ServerCall.h"

#include "ui/ports/BusyCursor.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <exception>
#include <memory>
#include <mutex>

namespace talvir::ui {

namespace {
std::mutex& serverCalls()
{
    static std::mutex calls;
    return calls;
}
} // namespace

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
    auto call = std::make_shared<Call>();
    QEventLoop loop;
    call->loop = &loop;
    BusyCursor busy;
    QThreadPool::globalInstance()->start([call, work] {
        std::exception_ptr failure;
        try {
            const std::lock_guard one(serverCalls());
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
