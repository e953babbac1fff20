// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HelpWindow.h"

#include "ui/TextBreaks.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvir::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Cправка")); // Latin C, as the window has always been titled

    m_title = new QLabel(QStringLiteral("Программа Талвир 2.1"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    QFont bigger = m_title->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    bigger.setBold(true);
    m_title->setFont(bigger);

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("ArchiveLabel"));
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_file->setWordWrap(true);
    m_file->hide();

    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("RichTextBox1"));
    m_box->setReadOnly(true);

    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_file);
    layout->addWidget(m_box, 1);
    layout->addLayout(buttons);

    resize(520, 320);
}

void HelpWindow::setDatabaseFile(const std::filesystem::path& file)
{
    m_file->setText(QStringLiteral("Файл базы данных: ") + QFile::decodeName(QByteArray::fromStdString(file.string())));
    m_file->setVisible(!file.empty());
}

void HelpWindow::open()
{
    m_history =
        QStringLiteral("\tИстория изменений\n\r1) Добавлена возможность добавлять доклады с Вселенных с редизайном.");
    m_box->setPlainText(displayText(m_history));
    // The first opening puts the window over the middle of the main window; later it stays where the user left it.
    if (!m_placed && parentWidget()) {
        const QWidget* owner = parentWidget()->window();
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

} // namespace talvir::ui
