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
#include <functional>

class QWidget;

namespace talvir::ui {

void runServerCall(QWidget* waiting, const std::function<void()>& work);

} // namespace talvir::ui
