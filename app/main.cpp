// Calcul de Pension Retraite: the calculator window.
#include <QApplication>

#include "RetUnit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calcul de Pension Retraite"));
    QApplication::setApplicationDisplayName(QString());
    RetCalc = new TRetCalc;
    RetCalc->show();
    RetCalc->raise();
    RetCalc->activateWindow();
    const int statut = QApplication::exec();
    delete RetCalc;
    return statut;
}
