// The calculator window: the inputs, the ten result fields, the Calculate,
// Clear and Close commands, and the scrolling banner at its foot.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "Accessibilite.h"
#include "Apparence.h"
#include "BoiteErreur.h"
#include "Disposition.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QWindow;
class TFenetreDetail;
struct TFicheCalcul;

namespace pension {
struct TAffichage;
}

namespace Ui {
class TRetCalc;
}

class TRetCalc : public QWidget {
    Q_OBJECT

public:
    explicit TRetCalc(QWidget* parent = nullptr);
    ~TRetCalc() override;

    // The window's client size, whatever is done to its frame.
    static constexpr int Largeur = pension::disposition::Fenetre().place.largeur;
    static constexpr int Hauteur = pension::disposition::Fenetre().place.hauteur;
    // The credits line of the banner.
    static const QString TexteDefil;

    const Ui::TRetCalc& controles() const { return *ui_; }
    QTimer& Timer1() { return timer1_; }

    // Handlers, named after the control and the event.
    void FormCreate();
    void FormActivate();
    void FormClose();
    // Tells whether the typed character is let through.
    bool SMB5AKeyPress(const QKeyEvent& touche);
    void SMB5AExit();
    void AllFamClick();
    void CalculerClick();
    void EffacerClick();
    void FermerClick();
    // Opens the detail of the last calculation (the result fields' context
    // menu command), in place of the one open.
    void DetailClick();
    void Timer1Timer();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The designed colours on the desktop's theme: the designed light look
    // where the theme's background is dark, and every text at least as
    // readable against its background as the theme asks.
    void appliquerTheme();
    void changementFocus(QWidget* ancien, QWidget* nouveau);
    // Leaving the control named `quitte` for another one of the window, by a
    // press on `pressee` (none from the keyboard): the exit rule where it
    // applies. Tells whether the window carries on without a box.
    bool quitter(const QString& quitte, QWidget* pressee);
    void changementFenetreActive(QWindow* fenetre);
    void fixerOrdreTabulation();
    std::array<QLineEdit*, 10> champsResultat() const;
    // The explanations of the fields written, and the detail, kept from a
    // calculation; taken away when the fields no longer show its figures.
    void retenirCalcul(const pension::TAffichage& affichage, TFicheCalcul fiche);
    void oublierCalcul();
    // A slot that runs a handler under the default error box.
    auto garde(void (TRetCalc::*gestionnaire)()) {
        return [this, gestionnaire] { Garder([this, gestionnaire] { (this->*gestionnaire)(); }); };
    }

    Ui::TRetCalc* ui_;
    QTimer timer1_;
    // This window is the program's active window (not counting message
    // boxes, and kept while another program has the focus).
    bool active_ = false;
    // "Détail du calcul…": in the result fields' context menus, and their
    // shortcut; enabled while a calculation is kept.
    QAction* actionDetail_ = nullptr;
    std::unique_ptr<TFicheCalcul> fiche_;
    QPointer<TFenetreDetail> detail_;
    // The colours the layout gives the controls, as designed, before any
    // theme is applied.
    struct CouleurDessinee {
        QPointer<QWidget> controle;
        QPalette::ColorRole role;
        QColor couleur;
    };
    std::vector<CouleurDessinee> couleursDessinees_;
};

// The window's single instance.
inline TRetCalc* RetCalc = nullptr;
