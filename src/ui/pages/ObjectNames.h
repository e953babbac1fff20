// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objectNames of the controls a user (and a user-level test) finds by name: the reports tab, the universe
// tab, the intake tab, the transport tab, the statistics tab, the mark dialog's menu, the main window's tabs and its
// menus with their items. The pages set them from here; ObjectNames_test spells every one, so a name changed by mistake
// fails there and not in some test that happens to look it up.
//
//   auto* run = named(new QPushButton(QStringLiteral("Выполнить")), objectName::kRunButton);   // "cmd"
//   page.findChild<QComboBox*>(QString::fromLatin1(objectName::kOwnPlanet));                  // "Combo7"
//   page.findChild<QLineEdit*>(objectName::shipCount(1));                                     // "Text16_1"

#include <QString>

#include <cstddef>

namespace talvir::ui::objectName {

// Reports tab: the filter frame.
inline constexpr char kFilterFrame[] = "Frame1";
inline constexpr char kSelection[] = "Combo2";        // "Выборка 1": selection mode
inline constexpr char kSelectionAmount[] = "Text4";   // "Выборка 1": its amount
inline constexpr char kTimeWindow[] = "Combo3";       // "За последние": time mode
inline constexpr char kTimeAmount[] = "Text5";        // "За последние": its amount
inline constexpr char kCalendarButton[] = "Command9"; // "...": opens the calendar
inline constexpr char kFilterKind[] = "Combo4";       // "Выборка 2": filter kind
inline constexpr char kFilterValue[] = "Combo1";      // "Выборка 2": filter value
inline constexpr char kSortKey[] = "Combo5";          // "Сортировка по": key
inline constexpr char kSortDirection[] = "Combo6";    // "Сортировка по": direction
inline constexpr char kOwnPlanet[] = "Combo7";        // "Позиция": own planet
inline constexpr char kRunButton[] = "cmd";           // "Выполнить"
inline constexpr char kPreviousButton[] = "Lastbtm";  // "Пред"
inline constexpr char kNextButton[] = "Nextbtm";      // "След"
inline constexpr char kFirstShown[] = "LabelNachalo"; // first shown row
inline constexpr char kLastShown[] = "LabeKonez";     // last shown row
inline constexpr char kResultCount[] = "Label5";      // row count
inline constexpr char kDescription[] = "Label7";      // query description
// Reports tab: the calendar and the list.
inline constexpr char kCalendarFrame[] = "Frame3";
inline constexpr char kCalendar[] = "Calendar1";
inline constexpr char kCalendarSave[] = "Command11";   // "Сохранить"
inline constexpr char kCalendarCancel[] = "Command10"; // "Отмена"
inline constexpr char kReportList[] = "Frame6";

// Universe tab.
inline constexpr char kUniverseSelector[] = "Combo8";
inline constexpr char kUniverseNumber[] = "Text24";
inline constexpr char kUniverseSpeed[] = "Text26";
inline constexpr char kRedesignFlag[] = "Check1";

// Intake tab.
inline constexpr char kIntakeFrame[] = "Frame40"; // "Добавление докладов в базу данных"
inline constexpr char kStatisticsFrame[] = "Frame23"; // "Добавление альянсовой статистики"
inline constexpr char kAllianceName[] = "Text21";     // "Альянс"
inline constexpr char kIntakeBox[] = "RichTextBox1";  // the pasted text, then the parse log

// Transport tab: the calculator's inputs.
inline constexpr char kOwnGalaxy[] = "Text2";        // "От" / "Галактика"
inline constexpr char kOwnSystem[] = "Text6";        // "От" / "Система"
inline constexpr char kOwnPosition[] = "Text8";      // "От" / "Планета"
inline constexpr char kTargetGalaxy[] = "Text3";     // "До" / "Галактика"
inline constexpr char kTargetSystem[] = "Text7";     // "До" / "Система"
inline constexpr char kTargetPosition[] = "Text9";   // "До" / "Планета"
inline constexpr char kCombustionLevel[] = "Text10"; // "Реактивный"
inline constexpr char kImpulseLevel[] = "Text11";    // "Импульсный"
inline constexpr char kHyperspaceLevel[] = "Text12"; // "Гиперпространственный"
inline constexpr char kTargetMetal[] = "Text13";     // "Металл"
inline constexpr char kTargetCrystal[] = "Text14";   // "Кристалл"
inline constexpr char kTargetDeuterium[] = "Text15"; // "Дейтерий"
// Transport tab: the count of ship m (0 "Малый транспорт" .. 12 "Звезда смерти") is "Text16_<m>".
inline constexpr char kShipCountPrefix[] = "Text16_";
inline QString shipCount(std::size_t m)
{
    return QString::fromLatin1(kShipCountPrefix) + QString::number(m);
}

// Statistics tab: value cell k (k = 7..70) shows field k + 3 and is "Label52_<k>".
inline constexpr char kDetailValuePrefix[] = "Label52_";
inline QString detailValue(int k)
{
    return QString::fromLatin1(kDetailValuePrefix) + QString::number(k);
}
inline constexpr char kReportTextBox[] = "ClipTextBox"; // the report text for the simulator

// Mark dialog: the menu "Метка" and its items.
inline constexpr char kMarkMenu[] = "metkamenu";
inline constexpr char kChooseMarkItem[] = "selectmetka"; // "Выбрать метку"
inline constexpr char kAddMarkItem[] = "InsertMetka";    // "Добавить метку"
inline constexpr char kDeleteMarkItem[] = "DeleteMetka"; // "Удалить метку"

// Main window.
inline constexpr char kTabs[] = "SSTab1";
// Main window: the menus and their items, in menu order; OptimExit, ViewLog, ViewFal, NewStat, NewLog and
// NewScan are greyed.
inline constexpr char kFileMenu[] = "file";                    // "Файл"
inline constexpr char kExportListItem[] = "exportList";        // "Экспорт списка…"
inline constexpr char kCompactItem[] = "compactdb";            // "Сжатие базы данных"
inline constexpr char kRemoveCopiesItem[] = "dedupeReports";   // "Удалить повторы докладов"
inline constexpr char kConvertOldItem[] = "convertOldArchive"; // "Перенести старый архив…"
inline constexpr char kAllianceItem[] = "allianceArchive";     // "Архив альянса…"
inline constexpr char kCompactAndExitItem[] = "OptimExit";     // "Сжатие и выход"
inline constexpr char kExitItem[] = "Exit";                    // "Выход"

inline constexpr char kUniverseMenu[] = "UniMenu";         // "Вселенная"
inline constexpr char kSelectUniverseItem[] = "SelectUni"; // "Выбор вселенной"
inline constexpr char kChangeUniverseItem[] = "ChangeUni"; // "Изменение вселенной"
inline constexpr char kAddUniverseItem[] = "NewUni";       // "Добавление вселенной"
inline constexpr char kDeleteUniverseItem[] = "DeleteUni"; // "Удаление вселенной"

inline constexpr char kViewMenu[] = "View";               // "Просмотр"
inline constexpr char kViewReportsItem[] = "ViewDoc";     // "Докдады"
inline constexpr char kFullNumbersItem[] = "fullNumbers"; // "Полные числа"
inline constexpr char kViewLogsItem[] = "ViewLog";        // "Логи боев"
inline constexpr char kViewScansItem[] = "ViewFal";       // "Сканы фаланги"

inline constexpr char kAddMenu[] = "New";               // "Добавление"
inline constexpr char kAddReportsItem[] = "NewDoc";     // "Добавить доклады"
inline constexpr char kAddStatisticsItem[] = "NewStat"; // "Добавить альянсовую статистику"
inline constexpr char kAddLogItem[] = "NewLog";         // "Добавить лог боя"
inline constexpr char kAddScanItem[] = "NewScan";       // "Добавить скан фаланги"

inline constexpr char kCalculationsMenu[] = "Calc";        // "Расчеты"
inline constexpr char kFlightTimeItem[] = "CalcFleetTime"; // "Время полета"

inline constexpr char kSettingsMenu[] = "nastr";           // "Настройки"
inline constexpr char kReportDefaultsItem[] = "nastrDoc";  // "Настройки докладов"
inline constexpr char kTimeOffsetItem[] = "TimePropities"; // "Настройка времени"

inline constexpr char kHelpMenu[] = "spravka";        // "Справка"
inline constexpr char kUsageHelpItem[] = "usageHelp"; // "Как пользоваться"
inline constexpr char kAboutItem[] = "News";          // "О программе"

} // namespace talvir::ui::objectName
