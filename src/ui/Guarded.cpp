// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Guarded.h"

#include "common/FailureLine.h"

Q_LOGGING_CATEGORY(lcTalvir, "talvir")

namespace talvir::ui {

void logFailure(const QString& failureText, const char* cause)
{
    QString operation = failureText;
    if (operation.endsWith(u'.'))
        operation.chop(1);
    // Qt's default message pattern puts the category before the message: "talvir: <operation>: <cause>".
    qCWarning(lcTalvir).noquote() << QString::fromStdString(
        common::failureMessage(operation.toStdString(), cause ? cause : "an exception without a message"));
}

} // namespace talvir::ui
