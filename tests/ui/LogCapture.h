// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines the program writes to standard error through Qt's message handler, as they would be written
// (qFormatLogMessage with the pattern in force), while one object lives; other categories pass on unchanged.
//
//   LogCapture log;
//   clean();                                               // a failing handler
//   EXPECT_EQ(log.lines, QStringList{"talvir: Не удалось очистить архив: stop"});
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

namespace talvir::ui::testing {

class LogCapture
{
  public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::record)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines; // the program's own lines (category "talvir")

  private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* capture = current();
        if (capture && context.category && std::strcmp(context.category, "talvir") == 0)
            capture->lines << qFormatLogMessage(type, context, message);
        else if (capture && capture->m_previous)
            capture->m_previous(type, context, message);
    }

    QtMessageHandler m_previous;
};

} // namespace talvir::ui::testing
