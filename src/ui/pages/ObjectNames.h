#pragma once
// The objectNames of the controls a user (and a user-level test) finds by name: the reports tab, the universe
// tab and the main window's tabs. The pages set them from here; ObjectNames_test spells every one,
// so a name changed by mistake fails there and not in some test that happens to look it up.
//
//   auto* run = named(new QPushButton(QStringLiteral("Выполнить")), objectName::kRunButton);   // "cmd"
//   page.findChild<QComboBox*>(QString::fromLatin1(objectName::kOwnPlanet));                  // "Combo7"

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

// Main window.
inline constexpr char kTabs[] = "SSTab1";

} // namespace talvir::ui::objectName
