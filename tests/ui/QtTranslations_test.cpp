// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts read Russian once the program has loaded Qt's translations as it does at start: the
// buttons of the program's questions and messages, as the user sees them in the real message boxes.
#include "ui/QtTranslations.h"
#include "ui/ports/QtPorts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace talvir::ui {
namespace {

class QtTranslationsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        translator = loadQtTranslations(*qApp);
        ASSERT_NE(translator, nullptr) << "Qt's Russian translations are not installed (qt6-translations-l10n)";
    }
    void TearDown() override
    {
        // The other window tests of this binary see Qt's texts as they were.
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // Runs `look` on the message box once it shows, then presses the button `press` of it.
    void whenShown(std::function<void(QMessageBox&)> look, QMessageBox::StandardButton press)
    {
        QTimer::singleShot(0, qApp, [look, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box shown";
                return;
            }
            look(*box);
            QAbstractButton* button = box->button(press);
            if (button)
                button->click();
            else
                box->done(QMessageBox::Cancel);
        });
    }

    QTranslator* translator = nullptr;
    QtPrompter prompter;
};

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text().remove(u'&');
    texts.sort();
    return texts;
}

TEST_F(QtTranslationsTest, QuestionsOfferOkAndCancelInRussian)
{
    QStringList shown;
    QString text;
    whenShown(
        [&](QMessageBox& box) {
            shown = buttonTexts(box);
            text = box.text();
        },
        QMessageBox::Cancel);
    EXPECT_EQ(prompter.ask(QStringLiteral("Удалить вселенную?"), QString()), Answer::Cancel);
    EXPECT_EQ(text, QStringLiteral("Удалить вселенную?"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("OK"), QStringLiteral("Отмена")}));

    whenShown([](QMessageBox&) {}, QMessageBox::Ok);
    EXPECT_EQ(prompter.ask(QStringLiteral("Удалить вселенную?"), QString()), Answer::Ok);
}

TEST_F(QtTranslationsTest, MessagesOfferOkAlone)
{
    QStringList shown;
    QString title;
    whenShown(
        [&](QMessageBox& box) {
            shown = buttonTexts(box);
            title = box.windowTitle();
        },
        QMessageBox::Ok);
    prompter.inform(QStringLiteral("Не удалось обработать доклад."), QStringLiteral("Предупреждение"));
    EXPECT_EQ(title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("OK")});
}

} // namespace
} // namespace talvir::ui
