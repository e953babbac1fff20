// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A call to the alliance archive from the window: `work` runs on a thread of Qt's pool while the window goes
// on handling its events (repaints, "Отключиться"), the busy pointer on; the caller waits for it and gets
// back its failure as the exception `work` threw, on the interface thread. A connection takes one call at a
// time: calls started meanwhile (another page, a nested wait) wait for the one before on their own thread.
// `waiting`, the widget a second press could start the same action from, is disabled until the call ends.
//
//   intake::SaveCounts counts;
//   runServerCall(saveFrame, [&, server = session.server] { counts =
//   storage::ServerReportStore(*server).saveBatch(rows); });
//   // throws ServerError NoConnection when the commit was not confirmed
//
// A ServerCallWatcher (the window's link to the alliance archive) is told of the calls: callsStarting on the
// interface thread when the first of them starts, beforeWork on the call's thread with the one-call lock held
// just before each work (what it throws fails that call, the work is not run), callsEnded on the interface
// thread once the last of them is over. Between callsEnded and the next callsStarting no call touches a
// connection, so the interface thread may.
#include <functional>
#include <memory>

class QWidget;

namespace talvir::ui {

void runServerCall(QWidget* waiting, const std::function<void()>& work);

// Whether a server call is running or waiting for the one before (interface thread).
bool serverCallRunning();

class ServerCallWatcher
{
  public:
    virtual ~ServerCallWatcher() = default;
    virtual void callsStarting() = 0;
    virtual void beforeWork() = 0;
    virtual void callsEnded() = 0;
};

// Watchers are kept (shared) until removed; a call that began meanwhile may still tell the removed one.
void addServerCallWatcher(const std::shared_ptr<ServerCallWatcher>& watcher);
void removeServerCallWatcher(const ServerCallWatcher* watcher);

} // namespace talvir::ui
