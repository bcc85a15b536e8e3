// The splash window: the program's picture, fading in at start-up, and the
// timer that hands over to the calculator window and keeps raising it.
#pragma once

#include <QTimer>
#include <QWidget>

namespace Ui {
class TFSplash;
}

class TFSplash : public QWidget {
    Q_OBJECT

public:
    // intervalle: the hand-over timer's interval; fondu: how long the
    // fade-in lasts (the designed window has 10 seconds for both).
    explicit TFSplash(int intervalle = 10000, int fondu = 10000, QWidget* parent = nullptr);
    ~TFSplash() override;

    QTimer& Timer1() { return timer1_; }

    // Handlers.
    void FormShow();
    void Timer1Timer();

    // Showing the window runs its show handler, FormShow.
    void setVisible(bool visible) override;

private:
    Ui::TFSplash* ui_;
    QTimer timer1_;
    int fondu_;
};

// The fade-in where the platform has no call of its own for it: the window's
// opacity goes from 0 to 1 over `duree` milliseconds while the program
// handles none of its own events (no timer, no input); only what draws the
// window goes through. Where windows cannot be faded, nothing is done and
// the window is simply shown.
void FonduEntrant(QWidget& fenetre, int duree, bool plateformeSaitFondre);

// The window's single instance: the program's main window for the whole run.
inline TFSplash* FSplash = nullptr;
