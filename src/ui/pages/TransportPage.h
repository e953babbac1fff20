// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 2 "Транспорт": the flight calculator. The page copies its field texts and the selected universe's speed
// (session.universe.speed, as stored; the universe tab's box counts once saved) into fleet::polet on "Расчитать" and
// shows what comes back; nothing is recomputed on typing. A detail view hands a report over with `handOver`.
//
// Object names: input fields Text2, Text6, Text8 (row "От": galaxy, system, planet), Text3, Text7, Text9 (row
// "До"), Text10..Text12 (engine levels), Text13..Text15 (metal, crystal, deuterium); ship counts Text16_0 ..
// Text16_12 in the calculator's index order (Text16_0 "Малый транспорт" .. Text16_12 "Звезда смерти");
// displays distanceText ("Расстояние") and totalText ("Всего"); result cells thereCell0..9 ("Туда"),
// backCell0..9 ("Обратно"), fuelCell0..9 ("Необходимо"), capacityCell0..9 ("Максимальная"), leftCell0..9
// ("Не вывезено"), row 0 being "100%"; buttons calculateButton ("Расчитать"), clearFleetButton ("Очистить"),
// clearAllButton ("Очистить все"); handover lines fromPlanetLine, toPlanetLine, playerLine; the status text
// calculateStatus beside the buttons ("Укажите корабли флота." after a run without ships, empty after one with).
//
//   TransportPage page(session);             // session.universe.speed == "1"
//   Text16_0 = "1"; click "Расчитать"        // thereCell0 "0:06:00", backCell0 "0:12:00", fuelCell0 "1",
//                                            // capacityCell0 "4999" on green, Text16_1..12 emptied
//
// A cell's colour stays until a run sets it again. When the universe speed or a level cannot be used the rows
// show dashes on yellow and every result cell carries the reason as its tool tip.
#include "ui/Session.h"
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "fleet/CalculatorInputs.h"
#include "fleet/FlightCalculator.h"
#endif

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;

namespace talvir::ui {

class TransportPage : public QWidget
{
    Q_OBJECT
  public:
    explicit TransportPage(const Session& session, QWidget* parent = nullptr);
    ~TransportPage() override;

    // Writes the twelve input fields and the three handover lines; nothing is calculated and the results stay.
    // The ship counts stay too, but for one case: when every count box is empty (blanks count as empty) and
    // `largeTransports` (the report's "Б. тр.") is above 0, it goes into "Большой транспорт".
    void handOver(const fleet::CalculatorInputs& inputs, const fleet::HandoverLines& lines,
                  std::int64_t largeTransports = 0);

  public slots:
    void calculate();  // "Расчитать"
    void clearFleet(); // "Очистить": the thirteen ship counts
    void clearAll();   // "Очистить все": counts, inputs, distance, total and the handover lines

  private:
    QWidget* buildOwnFrame();
    QWidget* buildFleetFrame();
    QWidget* buildControlFrame();
    QWidget* buildHandoverFrame();
    QWidget* buildResultFrame();
    QWidget* resultTable(std::size_t column, const QString& caption, const char* cellName, const QString& initial);

    fleet::CalculatorInputs inputs() const;
    void showInputs(const fleet::CalculatorInputs& inputs);

    const Session& m_session;
    // In the order of fleet::CalculatorInputs: own galaxy, system, planet, target galaxy, system, planet,
    // combustion, impulse, hyperspace, metal, crystal, deuterium.
    std::array<QLineEdit*, 12> m_inputs{};
    std::array<QLineEdit*, fleet::kShipTypes> m_ships{};
    QLabel* m_distance = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_status = nullptr; // calculateStatus
    std::array<std::array<QLabel*, fleet::kResultColumns>, fleet::kSpeedSteps> m_cells{};
    QLabel* m_fromPlanet = nullptr;
    QLabel* m_toPlanet = nullptr;
    QLabel* m_player = nullptr;
};

} // namespace talvir::ui
