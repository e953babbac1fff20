// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles of the desktop ports: every message is recorded as {kind, title, text}; questions are
// answered from a script, and a question nobody scripted fails the test.
#include "ui/ports/Ports.h"

#include <QDateTime>

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace talvir::ui::testing {

struct Shown
{
    enum class Kind { Inform, Ask } kind;
    QString title;
    QString text;
};

class FakePrompter : public Prompter
{
  public:
    void inform(const QString& text, const QString& title) override
    {
        shown.push_back({Shown::Kind::Inform, title, text});
    }
    Answer ask(const QString& text, const QString& title) override
    {
        shown.push_back({Shown::Kind::Ask, title, text});
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Texts of everything shown, in order.
    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const auto& s : shown)
            out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;
};

class FakeClipboard : public ClipboardPort
{
  public:
    QString text() const override { return content; }
    void setText(const QString& t) override { content = t; }
    QString content;
};

// The save and open dialogs: answer every question with `answer` (empty: the user cancelled) and keep what
// they were asked (the open dialog's folder in `suggested`).
class FakeFileChooser : public FileChooser
{
  public:
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter) override
    {
        asked.push_back({title, suggested, filter});
        return answer;
    }
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override
    {
        asked.push_back({title, folder, filter});
        return answer;
    }
    struct Question
    {
        QString title, suggested, filter;
    };
    std::vector<Question> asked;
    QString answer;
};

class FakeClock : public ClockPort
{
  public:
    QDateTime now() const override { return current; }
    QDateTime current = QDateTime(QDate(2026, 10, 8), QTime(12, 0, 0));
};

} // namespace talvir::ui::testing
