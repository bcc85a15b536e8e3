#include "BoiteErreur.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "Erreurs.h"
#include "ReglesFenetre.h"
#include "RetUnit.h"

namespace {

// Makes the box wide enough for its caption to show whole in its title bar
// (the title bar's buttons take about as much again as its icon and
// margins): a spacer of that width below the box's contents. Under Wayland
// the toolkit may draw the title bar itself, its caption centred in a
// 14-pixel font between the icon (35 pixels from the left edge) and three
// buttons (77 pixels from the right one): the box is made wide enough for
// that too.
void ElargirPourLeTitre(QMessageBox& boite) {
    auto* grille = qobject_cast<QGridLayout*>(boite.layout());
    if (grille == nullptr)
        return;
    QFont gras = boite.font();
    gras.setBold(true);
    int largeur = QFontMetrics(gras).horizontalAdvance(boite.windowTitle()) + 120;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QFont barre = QGuiApplication::font();
        barre.setPixelSize(14);
        largeur = std::max(largeur,
                           QFontMetrics(barre).horizontalAdvance(boite.windowTitle()) + 2 * 77 + 8);
    }
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
}

// The one button of the boxes: plain "OK" with no icon, whatever the style
// gives standard buttons; it answers Enter and Escape.
void AjouterOK(QMessageBox& boite) {
    QPushButton* ok = boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon());
    boite.setDefaultButton(ok);
    boite.setEscapeButton(ok);
}

// Runs a modal box, then gives the focus back to the window and the control
// that had it. The box's title bar has a close button only, as message boxes
// have everywhere: no minimise, no maximise. The box belongs to the window
// that was active, or else to the calculator window: the desktop keeps it
// above that window, and where the desktop places the windows itself (under
// Wayland), it places the box as a dialog of that window.
void Executer(QMessageBox& boite) {
    const QPointer<QWidget> fenetre = QApplication::activeWindow();
    const QPointer<QWidget> controle = QApplication::focusWidget();
    // The message box sets its window type again with its modality: the
    // flags come after it.
    boite.setWindowModality(Qt::ApplicationModal);
    boite.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    boite.setLayoutDirection(Qt::LeftToRight);
    QWidget* proprietaire = fenetre;
    if (proprietaire == nullptr && RetCalc != nullptr && RetCalc->isVisible())
        proprietaire = RetCalc;
    boite.winId();
    if (proprietaire != nullptr && proprietaire != &boite)
        boite.windowHandle()->setTransientParent(proprietaire->windowHandle());
    // Where the title bar offers to minimise it anyway (the one Qt draws
    // under Wayland), a minimised box is answered as closed: no hidden box
    // is left holding the program's windows.
    QObject::connect(boite.windowHandle(), &QWindow::windowStateChanged, &boite,
                     [&boite](Qt::WindowState etat) {
                         if (etat == Qt::WindowMinimized)
                             boite.reject();
                     });
    boite.exec();
    if (fenetre) {
        fenetre->activateWindow();
        if (controle && controle->window() == fenetre)
            controle->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace

void AfficherErreur(const QString& message) {
    const std::string texte = pension::TexteBoiteErreur(pension::EnUtf8(message.toStdU16String()));
    QMessageBox boite(QMessageBox::Critical, TitreApplication, QString::fromStdString(texte));
    boite.setObjectName(QStringLiteral("BoiteErreur"));
    AjouterOK(boite);
    ElargirPourLeTitre(boite);
    Executer(boite);
}

void SignalerErreur(const std::exception& erreur) {
    // The program's failures give their whole message, NUL characters of a
    // text they quote included.
    if (const auto* e = dynamic_cast<const pension::Exception*>(&erreur)) {
        const std::string& message = e->message();
        AfficherErreur(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        return;
    }
    AfficherErreur(QString::fromUtf8(erreur.what()));
}

void AfficherMessage(const QString& texte) {
    QMessageBox boite(QMessageBox::NoIcon, TitreApplication, texte);
    boite.setObjectName(QStringLiteral("BoiteMessage"));
    AjouterOK(boite);
    const QWidget* active = QApplication::activeWindow();
    if (const QScreen* ecran =
            active != nullptr ? active->screen() : QGuiApplication::primaryScreen()) {
        if (auto* libelle = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            libelle->setMaximumWidth(ecran->availableGeometry().width() / 2);
        ElargirPourLeTitre(boite);
        boite.adjustSize();
        boite.move(ecran->availableGeometry().center() - boite.rect().center());
    }
    Executer(boite);
}
