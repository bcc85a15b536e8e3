#include "SplashUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include "BoiteErreur.h"
#include "RetUnit.h"
#include "ui_SplashUnit.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void FonduEntrant(QWidget& fenetre, int duree, bool plateformeSaitFondre) {
    if (duree <= 0 || !plateformeSaitFondre)
        return;
    fenetre.setWindowOpacity(0.0);
    fenetre.repaint();
    const auto drapeaux = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    QElapsedTimer temps;
    temps.start();
    for (qint64 ecoule = 0; ecoule < duree; ecoule = temps.elapsed()) {
        fenetre.setWindowOpacity(static_cast<double>(ecoule) / duree);
        QCoreApplication::processEvents(drapeaux);
        QThread::msleep(16);
    }
    fenetre.setWindowOpacity(1.0);
    QCoreApplication::processEvents(drapeaux);
}

namespace {
// The X11 windows take an opacity; elsewhere (no call of the platform's
// own) the splash is simply shown.
bool PlateformeSaitFondre() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}
} // namespace

TFSplash::TFSplash(int intervalle, int fondu, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui_(new Ui::TFSplash),
      fondu_(fondu) {
    Q_INIT_RESOURCE(retraite);
    ui_->setupUi(this);
    // The window takes the size of its picture and cannot be resized.
    const QSize taille = ui_->Image1->pixmap().size();
    ui_->Image1->resize(taille);
    setFixedSize(taille);
    move(409, 187); // as designed, not centred
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_QuitOnClose, false);
    InstallerAccessibiliteFenetres();
    setAccessibleName(TitreApplication);
    ui_->Image1->setAccessibleName(TitreApplication);

    // Armed as the window is created: the interval counts from now, not from
    // the moment the window is shown.
    timer1_.setTimerType(Qt::PreciseTimer);
    timer1_.setInterval(intervalle);
    connect(&timer1_, &QTimer::timeout, this, [this] { Garder([this] { Timer1Timer(); }); });
    timer1_.start();
}

TFSplash::~TFSplash() {
    if (FSplash == this)
        FSplash = nullptr;
    delete ui_;
}

void TFSplash::setVisible(bool visible) {
    const bool montrer = visible && !isVisible();
#ifdef Q_OS_WIN
    // The system's animation itself brings the window up from hidden.
    if (montrer) {
        create();
        Garder([this] { FormShow(); });
    }
    QWidget::setVisible(visible);
#else
    // The window is put on screen transparent, then faded in before the
    // showing returns to the event loop.
    if (montrer && fondu_ > 0 && PlateformeSaitFondre())
        setWindowOpacity(0.0);
    QWidget::setVisible(visible);
    if (montrer)
        Garder([this] { FormShow(); });
#endif
}

void TFSplash::FormShow() {
#ifdef Q_OS_WIN
    // The system's own blended fade-in, from the centre; its result is not
    // needed: without it the window is simply shown.
    AnimateWindow(reinterpret_cast<HWND>(winId()), static_cast<DWORD>(fondu_),
                  AW_BLEND | AW_CENTER);
#else
    FonduEntrant(*this, fondu_, PlateformeSaitFondre());
#endif
}

void TFSplash::Timer1Timer() {
    // Hands over to the calculator window, then keeps raising it.
    if (RetCalc != nullptr) {
        RetCalc->show();
        RetCalc->raise();
        RetCalc->activateWindow();
        // A box open at this moment stays open, above the window.
        if (QWidget* boite = QApplication::activeModalWidget())
            boite->raise();
    }
    if (FSplash != nullptr)
        FSplash->hide();
}
