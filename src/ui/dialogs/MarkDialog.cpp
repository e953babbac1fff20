// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/MarkDialog.h"

#include "storage/ServerMarkStore.h"
#include "ui/Guarded.h"
#include "ui/ServerCall.h"
#include "ui/pages/ObjectNames.h"
#include "ui/ports/BusyCursor.h"
#include "universe/MarkEditor.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace talvir::ui {
namespace {

// What the editor itself would say, for a failure outside it (memory).
const QString kGiveFailed = QStringLiteral("Не удалось добавить метку.");
const QString kDeleteFailed = QStringLiteral("Не удалось удалить метку.");

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QPushButton* actionButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The three buttons share one spot; it keeps the room of the widest whichever is shown.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

} // namespace

MarkDialog::MarkDialog(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("MarkDialog"));
    setWindowTitle(QStringLiteral("Управление метками"));

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("markMenuBar"));
    QMenu* menu = bar->addMenu(QStringLiteral("Метка"));
    menu->setObjectName(QString::fromLatin1(objectName::kMarkMenu));
    const auto item = [this, menu](const char* name, const QString& caption, Mode mode) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, mode] { enterMode(mode); });
    };
    item(objectName::kChooseMarkItem, QStringLiteral("Выбрать метку"), Mode::Choose);
    item(objectName::kAddMarkItem, QStringLiteral("Добавить метку"), Mode::NewMark);
    item(objectName::kDeleteMarkItem, QStringLiteral("Удалить метку"), Mode::Delete);

    auto* caption = new QLabel(QStringLiteral("Метка:"), this);
    caption->setObjectName(QStringLiteral("markCaption"));
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("promptLabel"));
    m_playerLabel = new QLabel(this);
    m_playerLabel->setObjectName(QStringLiteral("playerLabel"));
    m_playerLabel->setTextFormat(Qt::PlainText);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("markList"));
    m_list->setMinimumWidth(220);
    m_newMark = new QLineEdit(this);
    m_newMark->setObjectName(QStringLiteral("newMarkBox"));

    m_choose = actionButton(QStringLiteral("Выбрать метку"), "chooseButton", this);
    m_add = actionButton(QStringLiteral("Добавить новую метку"), "addButton", this);
    m_delete = actionButton(QStringLiteral("Удалить метку"), "deleteButton", this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));

    connect(m_choose, &QPushButton::clicked, this, [this] { giveMark(m_list->currentText()); });
    connect(m_add, &QPushButton::clicked, this, [this] { giveMark(m_newMark->text()); });
    connect(m_delete, &QPushButton::clicked, this, &MarkDialog::deleteMark);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_list, &QComboBox::currentTextChanged, this, [this] {
        if (m_mode == Mode::Delete)
            showSelectedMark();
    });

    auto* grid = new QGridLayout;
    grid->addWidget(m_prompt, 0, 0, 1, 2);
    grid->addWidget(m_playerLabel, 1, 0, 1, 2);
    grid->addWidget(caption, 2, 0);
    // The new-mark box lies exactly over the list.
    grid->addWidget(m_list, 2, 1);
    grid->addWidget(m_newMark, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(m_choose, 0, 0);
    buttons->addWidget(m_add, 0, 0);
    buttons->addWidget(m_delete, 0, 0);
    buttons->addWidget(cancel, 0, 1);
    buttons->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
    setMinimumWidth(380);

    showMode(Mode::Choose);
}

void MarkDialog::openFor(const QString& nickname)
{
    // Loaded before the new player is remembered: the load decides the default row by the player before.
    if (!isVisible())
        enterMode(Mode::Choose);
    m_player = nickname;
    m_playerLabel->setText(m_player);
    show();
    raise();
    activateWindow();
}

void MarkDialog::showMode(Mode mode)
{
    m_mode = mode;
    static const QString prompts[] = {QStringLiteral("Добавить метку ко всем планетам игрока:"),
                                      QStringLiteral("Добавить новую метку всем планетам игрока :"),
                                      QStringLiteral("Удалить выбранную метку:")};
    m_prompt->setText(prompts[static_cast<int>(mode)]);
    m_list->setVisible(mode != Mode::NewMark);
    m_newMark->setVisible(mode == Mode::NewMark);
    m_choose->setVisible(mode == Mode::Choose);
    m_add->setVisible(mode == Mode::NewMark);
    m_delete->setVisible(mode == Mode::Delete);
}

void MarkDialog::enterMode(Mode mode)
{
    showMode(mode);
    if (mode == Mode::Delete)
        showSelectedMark();
    else
        m_playerLabel->setText(m_player);
    if (mode != Mode::NewMark)
        loadMarks();
}

void MarkDialog::showSelectedMark()
{
    // In delete mode the label names the mark the delete button would remove: the one the list shows.
    m_playerLabel->setText(m_list->currentText());
}

void MarkDialog::withEditor(const std::function<void(const universe::MarkEditor&)>& work)
{
    if (!m_session.server) {
        BusyCursor busy;
        work(universe::MarkEditor(m_session.database));
        return;
    }
    runServerCall(this, [&work, server = m_session.server] {
        const storage::ServerMarkStore marks(*server);
        work(universe::MarkEditor(marks));
    });
}

void MarkDialog::loadMarks()
{
    universe::MarkLoad load;
    try {
        withEditor([&](const universe::MarkEditor& editor) {
            load = editor.load(utf8(m_session.universeNumber), m_session.marks, utf8(m_player));
        });
    } catch (const std::exception&) {
        // A load that fails is a load without marks: the list empties and MarkList stays.
        load.marks = m_session.marks;
    }
    m_session.marks = std::move(load.marks);
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const auto& mark : load.items)
            m_list->addItem(qt(mark));
        m_list->setCurrentIndex(m_list->count() > 0 ? 0 : -1);
    }
    if (m_mode == Mode::Delete)
        showSelectedMark();
}

void MarkDialog::giveMark(const QString& mark)
{
    universe::Outcome outcome;
    const bool ran = guarded(m_prompter, kGiveFailed, [&] {
        withEditor([&](const universe::MarkEditor& editor) {
            outcome = editor.give(utf8(m_session.universeNumber), utf8(m_player), utf8(mark), m_session.marks);
        });
    });
    if (!ran)
        return;
    m_prompter.inform(qt(outcome.text), qt(outcome.title));
    if (outcome.kind != universe::Outcome::Kind::Done)
        return; // the dialog stays as it was, so the user may try again
    emit marksChanged();
    loadMarks();
    close();
}

void MarkDialog::deleteMark()
{
    // Deleting takes the mark off every report that carries it: the user confirms first. With nothing listed
    // there is nothing to confirm, and the delete says the mark is not found.
    const QString mark = m_list->currentText();
    if (!mark.isEmpty() && m_prompter.ask(QStringLiteral("Удалить метку «") + mark +
                                              QStringLiteral("»? Она снимется со всех докладов с этой меткой."),
                                          QStringLiteral("Управление метками")) != Answer::Ok)
        return;
    universe::Outcome outcome;
    const bool ran = guarded(m_prompter, kDeleteFailed, [&] {
        withEditor([&, mark = utf8(m_list->currentText())](const universe::MarkEditor& editor) {
            outcome = editor.remove(utf8(m_session.universeNumber), mark);
        });
    });
    if (!ran)
        return;
    m_prompter.inform(qt(outcome.text), qt(outcome.title));
    // A mark not found was listed from a universe no longer selected or deleted by another program: the list
    // is loaded afresh then too, so it shows what the archive holds.
    if (outcome.kind == universe::Outcome::Kind::Done)
        emit marksChanged();
    loadMarks();
}

void MarkDialog::closeEvent(QCloseEvent* event)
{
    // Closing forgets the listed marks; the next opening lists them afresh.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    event->accept();
}

} // namespace talvir::ui
