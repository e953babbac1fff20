// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every page test starts from: a fresh archive, a session that points at it, the fake prompter,
// clipboard and clock, and the ports that hand them to a page. A test's fixture derives from it, sets the
// session further and builds its page on `session` and `ports`:
//
//   class IntakePageTest : public testing::PageTest<>
//   {
//   protected:
//       IntakePageTest() { session.universeNumber = QStringLiteral("3"); }
//       IntakePage page{session, ports};
//   };
//
// A test that needs a prompter of its own (one that records more, or acts while a question is open) names
// it: `testing::PageTest<BusyArchivePrompter>`.
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/Session.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::ui::testing {

template <class PrompterT = FakePrompter> class PageTest : public ::testing::Test
{
  protected:
    using Shown = ::talvir::ui::testing::Shown;

    PageTest() { session.database = db.path(); }

    // Everything the user was shown, in order: the kind, the title and the text of each message.
    void expectShown(const std::vector<Shown>& expected)
    {
        std::vector<std::string> texts;
        for (const auto& t : prompter.texts())
            texts.push_back(t.toStdString());
        ASSERT_EQ(prompter.shown.size(), expected.size()) << ::testing::PrintToString(texts);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(prompter.shown[i].kind, expected[i].kind);
            EXPECT_EQ(prompter.shown[i].title, expected[i].title);
            EXPECT_EQ(prompter.shown[i].text, expected[i].text);
        }
    }

    test::TempDatabase db;
    Session session;
    PrompterT prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    Ports ports{prompter, clipboard, clock};
};

} // namespace talvir::ui::testing
