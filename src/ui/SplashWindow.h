// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The borderless splash window shown at program start: one picture of 500 × 262 pixels, drawn here, and a
// 2000 ms timer. When the timer fires the window emits `timeUp`; app/main.cpp then builds and shows the main
// window and closes the splash.
//
//   SplashWindow splash;  connect(&splash, &SplashWindow::timeUp, ...);  splash.start();   // shown, timer running
//   splash.onTimer();     // what the timer calls; tests call it directly
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace talvir::ui {

class SplashWindow : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 262;
    static constexpr int kDelayMs = 2000;

    explicit SplashWindow(QWidget* parent = nullptr);

    void start(); // show, centred on the screen, and start the timer
    QPixmap picture() const { return m_picture; }
    const QTimer& timer() const { return m_timer; }

    static QPixmap drawPicture();

  public slots:
    void onTimer();

  signals:
    void timeUp();

  private:
    QPixmap m_picture;
    QLabel* m_label = nullptr;
    QTimer m_timer;
};

} // namespace talvir::ui
