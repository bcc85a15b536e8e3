#include "Demarrage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>

#include "BoiteErreur.h"
#include "RetUnit.h"
#include "SplashUnit.h"
#include "TextesQt.h"

namespace {

// Closing the main window ends the program (the splash window has no close
// handler of its own).
class FinSurFermeture : public QObject {
protected:
    bool eventFilter(QObject* objet, QEvent* event) override {
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return QObject::eventFilter(objet, event);
    }
};

void Detruire() {
    // Hidden first, then destroyed: the calculator window, then the splash.
    for (QWidget* w : {static_cast<QWidget*>(RetCalc), static_cast<QWidget*>(FSplash)})
        if (w != nullptr)
            w->hide();
    delete RetCalc;
    delete FSplash;
}

} // namespace

int LancerProgramme(QApplication& application, const OptionsDemarrage& options) {
    auto etape = [&](int numero) {
        if (options.avantEtape)
            options.avantEtape(numero);
    };
    FinSurFermeture finSurFermeture;
    try {
        // 2. Initialise the application.
        etape(2);
        QApplication::setQuitOnLastWindowClosed(false);
        QGuiApplication::setDesktopFileName(QStringLiteral(CALCUL_PENSION_ID_APPLICATION));
        QIcon icone;
        for (const int taille : {16, 32, 48, 64, 128, 256})
            icone.addFile(QStringLiteral(":/images/icone-%1.png").arg(taille));
        QApplication::setWindowIcon(icone);
        InstallerTextesQtFrancais();

        // 3. The title of the taskbar entry and of every box.
        etape(3);
        QApplication::setApplicationName(TitreApplication);

        // 4. The splash window, whose timer counts from now; the main window.
        etape(4);
        CreerFenetre(FSplash, options.intervalleSplash, options.dureeFondu);
        FSplash->installEventFilter(&finSurFermeture);

        // 5. The calculator window, hidden.
        etape(5);
        CreerFenetre(RetCalc);
    } catch (const std::exception& erreur) {
        Detruire();
        QMessageBox boite(QMessageBox::Critical, QStringLiteral("Erreur d'application"),
                          QString::fromUtf8(erreur.what()), QMessageBox::Ok);
        boite.exec();
        return 1;
    }

    // 6. Show the main window (its fade-in runs to its end), then handle
    // events until the program is asked to end.
    FSplash->show();
    application.exec();
    Detruire();
    return 0;
}
