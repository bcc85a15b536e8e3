// Calcul de Pension Retraite: the splash picture, then the calculator window.
#include <QApplication>

#include "Demarrage.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return LancerProgramme(application);
}
