// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 5 "Добавление": the intake box `RichTextBox1` and, in one place above it, either the report frame
// `Frame40` or the alliance statistics frame `Frame23`.
//
// The box holds the pasted page before a parse and the parse log after it. The log breaks its lines with
// lone CRs; the box shows every break as a new line but keeps the text itself, so a second parse reads the
// log exactly as the parser wrote it. Unnamed controls carry descriptive object names: PasteButton,
// ParseButton, SaveButton and the status line IntakeStatus under them (Frame40); Label21, StatPasteButton,
// StatProcessButton, StatSaveButton (Frame23).
//
// While the alliance archive is in use (session.server), saving stores there, off the interface thread; a save
// the server did not take (no connection, no rights) keeps the batch and the box and shows the server's
// message, and "Сохранить в локальный архив" (LocalSaveButton, shown only then) keeps the batch locally.
//
// Saving stores only the reports the archive does not hold yet. A page whose parse failed part-way keeps its
// whole reports in front; saving it asks "Сохранить N полных докладов?" and stores just those on OK.
//
//   IntakePage page(session, ports);  page.showReportFrame();
//   clipboard "Сырьё на ..." -> PasteButton -> ParseButton: session.batch.count == 3, the box shows the log
//   IntakeStatus "Найдено докладов: 3"
//   SaveButton -> 3 rows in `planet`, "Новые докдады добавлены [ 3 ]", batch empty, box empty
//   the same page again -> "Новые докдады добавлены [ 0 ]\nУже были в базе: 3"
//   showStatisticsFrame(); Text21 "ТЕГ", StatProcessButton -> the box holds the member table of ТЕГ
#include "ui/Session.h"

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace talvir::ui {

class IntakePage : public QWidget
{
    Q_OBJECT
  public:
    IntakePage(Session& session, Ports& ports, QWidget* parent = nullptr);

    void showReportFrame();     // Frame40 shown, Frame23 hidden (menu NewDoc)
    void showStatisticsFrame(); // Frame23 shown, Frame40 hidden (menu NewStat)

    // The box's text as its users read and write it (line breaks as they were put in, not as shown).
    QString boxText() const { return m_text; }
    void setBoxText(const QString& text);

  public slots:
    void pasteReports(); // "Добавить доклад из буфера обмена"
    void parseReports(); // "Обработать докдад "
    void saveReports(); // "Добавить все в базу данных": the alliance archive while in use, else the local one
    void saveLocally();              // "Сохранить в локальный архив"
    void setServerInUse(bool inUse); // LocalSaveButton shown while the alliance archive is in use
    // "Обработать статистику": the member table of the alliance typed into Text21.
    void processStatistics();

  private:
    enum class Target { Local, Server };
    void saveBatch(Target target);
    void onUserEdit();

    Session& m_session;
    Ports& m_ports;
    QString m_text;
    bool m_settingText = false;

    QGroupBox* m_reportFrame = nullptr;
    QGroupBox* m_statisticsFrame = nullptr;
    QPlainTextEdit* m_box = nullptr;
    QLineEdit* m_alliance = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_localSave = nullptr;
};

} // namespace talvir::ui
