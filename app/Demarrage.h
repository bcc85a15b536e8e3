// The program's start-up, run and end.
#pragma once

#include <exception>
#include <functional>
#include <new>

class QApplication;

// Creates a window into its process-wide reference: the reference holds the
// window before the window's own construction runs, so that anything run
// during it already reaches the window; if the construction fails, the
// reference is set back to empty.
template <typename Fenetre, typename... Arguments>
void CreerFenetre(Fenetre*& reference, Arguments&&... arguments) {
    void* memoire = ::operator new(sizeof(Fenetre));
    reference = static_cast<Fenetre*>(memoire);
    try {
        new (memoire) Fenetre(std::forward<Arguments>(arguments)...);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memoire);
        throw;
    }
}

struct OptionsDemarrage {
    int intervalleSplash = 10000; // the splash timer's interval, milliseconds
    int dureeFondu = 10000;       // the fade-in, milliseconds
    // Called before each start-up step 2 to 5 with its number; a test makes
    // a step fail by throwing from it.
    std::function<void(int etape)> avantEtape;
};

// Runs the program on an application already initialised by the toolkit:
// titles it, creates the splash window (the main window) and the calculator
// window, shows the splash, handles events until the program is asked to
// end, then destroys the windows. Returns the exit status: 0 after a normal
// end, 1 when the start-up failed (reported in a box titled "Erreur
// d'application").
int LancerProgramme(QApplication& application, const OptionsDemarrage& options = {});
