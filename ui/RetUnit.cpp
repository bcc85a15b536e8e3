#include "RetUnit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTranslator>
#include <QWindow>

#include <algorithm>

#include "Accessibilite.h"
#include "Affichage.h"
#include "Apparence.h"
#include "BoiteErreur.h"
#include "ComboSaisie.h"
#include "Detail.h"
#include "Disposition.h"
#include "Explication.h"
#include "FenetreDetail.h"
#include "RadioGroup.h"
#include "ReglesFenetre.h"
#include "Theme.h"
#include "ui_RetUnit.h"

const QString TRetCalc::TexteDefil = QString::fromStdU16String(std::u16string(pension::TexteDefil));

namespace {

// Swallows the next mouse press on a control, then goes; if none comes by
// the end of the current event, it goes all the same.
class AvaleurAppui : public QObject {
public:
    explicit AvaleurAppui(QWidget* cible) : QObject(cible) {
        cible->installEventFilter(this);
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (fait_ || (event->type() != QEvent::MouseButtonPress &&
                      event->type() != QEvent::MouseButtonDblClick))
            return false;
        fait_ = true;
        deleteLater();
        return true;
    }

private:
    bool fait_ = false;
};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A text of the window as the engine takes it: a lone surrogate as U+FFFD,
// never paired with its neighbour, as the page's texts are.
std::string U8(const QString& s) {
    return pension::EnUtf8(s.toStdU16String());
}

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The copy command of an edit's standard context menu, whatever its
// language: the toolkit writes its shortcut after a tab. Named "edit-copy",
// as the toolkit names the icon it gives it.
QAction* ActionCopier(QMenu& menu) {
    const QString raccourci =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions())
        if (action->text().endsWith(raccourci)) {
            action->setObjectName(QStringLiteral("edit-copy"));
            return action;
        }
    return nullptr;
}

} // namespace

TRetCalc::TRetCalc(QWidget* parent) : QWidget(parent), ui_(new Ui::TRetCalc) {
    // Before any control exists, so that screen readers see each one as it
    // is meant to be seen from the start.
    InstallerAccessibiliteFenetres();
    SubstituerPolices();
    Q_INIT_RESOURCE(retraite);
    ui_->setupUi(this);
    PolicesEnPixels(*this);
    AjusterLibelles(*this);
    fixerOrdreTabulation();
    // Screen readers announce each field with its caption: the captions are
    // the buddies of their fields; the other controls are named as the
    // layout names them.
    NommerPourLesLecteurs(*this);

    // The designed text colours, kept to be fitted to each theme.
    for (QWidget* controle : findChildren<QWidget*>()) {
        if (!controle->testAttribute(Qt::WA_SetPalette))
            continue;
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            if (controle->palette().isBrushSet(QPalette::Active, role))
                couleursDessinees_.push_back(
                    {controle, role, controle->palette().color(QPalette::Active, role)});
    }
    appliquerTheme();
    qApp->installEventFilter(this);

    // The window keeps its designed client size whatever is done to its
    // frame, and starts at its designed place.
    setFixedSize(Largeur, Hauteur);
    move(484, 94);
    setAttribute(Qt::WA_QuitOnClose, false);

    // Every edit's context menu reads left to right, as menus do, although
    // the edits themselves are right to left; no edit takes a text longer
    // than a field holds.
    for (QLineEdit* edition : findChildren<QLineEdit*>()) {
        edition->installEventFilter(this);
        edition->setMaxLength(static_cast<int>(pension::LongueurMaximaleTexte));
    }
    // Only typed keys reach the average gross: no text composed by an input
    // method gets past the key filter.
    ui_->SMB5A->setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(ui_->Calculer, &QPushButton::clicked, this, garde(&TRetCalc::CalculerClick));
    connect(ui_->Effacer, &QPushButton::clicked, this, garde(&TRetCalc::EffacerClick));
    connect(ui_->Fermer, &QPushButton::clicked, this, garde(&TRetCalc::FermerClick));
    connect(ui_->AllFam, &TRadioGroup::selectionChangee, this, garde(&TRetCalc::AllFamClick));
    connect(qApp, &QApplication::focusChanged, this, &TRetCalc::changementFocus);

    // The detail of the calculation, from any result field: its context menu
    // or its shortcut, which only the result fields take (the average
    // gross's key filter sees every key as before).
    actionDetail_ = new QAction(Q(pension::CommandeDetail), this);
    actionDetail_->setShortcut(QKeySequence(
        Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + (pension::RaccourciDetail - 'A'))));
    actionDetail_->setShortcutContext(Qt::WidgetShortcut);
    actionDetail_->setShortcutVisibleInContextMenu(true);
    actionDetail_->setEnabled(false);
    for (QLineEdit* champ : champsResultat())
        champ->addAction(actionDetail_);
    connect(actionDetail_, &QAction::triggered, this, garde(&TRetCalc::DetailClick));
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TRetCalc::changementFenetreActive);

    // The banner's timer runs from the window's creation on.
    timer1_.setInterval(pension::PeriodeBandeau);
    connect(&timer1_, &QTimer::timeout, this, garde(&TRetCalc::Timer1Timer));
    timer1_.start();

    FormCreate();
}

TRetCalc::~TRetCalc() {
    // The application's focus signals must not reach a window that is being
    // taken apart (its controls lose the focus as they go).
    disconnect(qApp, nullptr, this, nullptr);
    if (RetCalc == this)
        RetCalc = nullptr;
    delete ui_;
}

void TRetCalc::appliquerTheme() {
    const QPalette theme = QGuiApplication::palette();
    if (theme::FautPaletteClaire(theme))
        setPalette(theme::PaletteClaire(theme));
    else
        setPalette(QPalette());
    const double minimum = theme::MinimumPour(theme);
    // Captions and panels stand on the window's background (none fills its
    // own), buttons on their face, fields on their base. Styles shade the
    // first two slightly (inside group frames, across a button's face): the
    // texts are read against the darker shade.
    auto ombre = [](const QColor& c) { return c.darker(103); };
    const QColor fond = ombre(palette().color(QPalette::Active, QPalette::Window));
    for (const CouleurDessinee& dessinee : couleursDessinees_) {
        if (dessinee.controle.isNull())
            continue;
        QPalette p = dessinee.controle->palette();
        QColor derriere = fond;
        if (dessinee.role == QPalette::Text)
            derriere = p.color(QPalette::Active, QPalette::Base);
        else if (dessinee.role == QPalette::ButtonText)
            derriere = ombre(p.color(QPalette::Active, QPalette::Button));
        const QColor couleur = theme::Lisible(dessinee.couleur, derriere, minimum);
        for (const auto groupe : {QPalette::Active, QPalette::Inactive})
            p.setColor(groupe, dessinee.role, couleur);
        dessinee.controle->setPalette(p);
    }
}

std::array<QLineEdit*, 10> TRetCalc::champsResultat() const {
    return {ui_->TxReel, ui_->TxMax, ui_->SalP,    ui_->RSS,  ui_->RIRG,
            ui_->MajC,   ui_->Rev12, ui_->CompDif, ui_->NetM, ui_->NetMAF};
}

void TRetCalc::fixerOrdreTabulation() {
    // The layout's order; a radio group is entered on its entries.
    QList<QWidget*> ordre;
    for (const std::string_view nom : pension::disposition::OrdreTabulation()) {
        QWidget* controle = findChild<QWidget*>(Q(nom));
        if (controle == nullptr)
            continue;
        if (auto* groupe = qobject_cast<TRadioGroup*>(controle)) {
            for (QRadioButton* b : groupe->boutons())
                ordre.append(b);
        } else {
            ordre.append(controle);
        }
    }
    for (qsizetype i = 0; i + 1 < ordre.size(); ++i)
        QWidget::setTabOrder(ordre[i], ordre[i + 1]);
}

// ---------------------------------------------------------------- handlers

void TRetCalc::FormCreate() {
    // Numbers are written and read with "." whatever the regional settings:
    // the computation never consults them, and the toolkit's own number
    // texts follow the same convention.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);

    // The toolkit handles right-to-left text in every process; the eleven
    // edits are put in right-to-left mode, their texts aligned to the right
    // edge (the toolkit's line edit takes the reading order of a text from
    // the text itself, so numbers keep reading left to right).
    QList<QLineEdit*> edits{ui_->SMB5A};
    for (QLineEdit* champ : champsResultat())
        edits.append(champ);
    for (QLineEdit* edit : edits) {
        edit->setLayoutDirection(Qt::RightToLeft);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TRetCalc::FormActivate() {
    ui_->DefilInfo->setText(TexteDefil);
}

void TRetCalc::FormClose() {
    // Ends the application: a quit request goes into the event queue, and
    // handlers already under way finish normally. The event loop just ends:
    // no other window is asked to close on the way out.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TRetCalc::SMB5AKeyPress(const QKeyEvent& touche) {
    switch (touche.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true; // moving between controls and deleting forward type nothing
    default:
        break;
    }
    char16_t c = 0;
    const bool controle = touche.modifiers() & Qt::ControlModifier;
    if (controle && touche.key() == Qt::Key_Backspace) {
        c = 127; // deleting a whole word is not backspace
    } else if (controle && touche.key() >= Qt::Key_A && touche.key() <= Qt::Key_Z) {
        // The control character of the letter: copy, cut, paste, undo...
        c = static_cast<char16_t>(touche.key() - Qt::Key_A + 1);
    } else if (!touche.text().isEmpty()) {
        c = touche.text().at(0).unicode();
    } else {
        return true; // a key that types no character (arrows, Home, End...)
    }
    return pension::CaractereAccepte(c);
}

void TRetCalc::SMB5AExit() {
    quitter(ui_->SMB5A->objectName(), nullptr);
}

bool TRetCalc::quitter(const QString& quitte, QWidget* pressee) {
    QLineEdit* salaire = ui_->SMB5A;
    const auto debut =
        salaire->hasSelectedText() ? salaire->selectionStart() : salaire->cursorPosition();
    const auto fin =
        salaire->hasSelectedText() ? salaire->selectionEnd() : salaire->cursorPosition();
    const pension::Sortie sortie = pension::QuitterControle(
        quitte.toStdString(), salaire->text().toStdU16String(), static_cast<std::size_t>(debut),
        static_cast<std::size_t>(fin), pressee != nullptr);
    if (!sortie.regle)
        return true;
    if (!sortie.accepte) {
        AfficherErreur(Q(sortie.erreur));
        // The mouse press that moved the focus is delivered once this
        // returns, after the error box: it is swallowed.
        if (sortie.avalerAppui)
            new AvaleurAppui(pressee);
        return false;
    }
    salaire->setText(QString::fromStdU16String(sortie.texte));
    if (sortie.toutSelectionner)
        salaire->selectAll();
    return true;
}

void TRetCalc::AllFamClick() {
    const pension::EtatEnfants etat = pension::RegleAllocation(ui_->AllFam->indexChoisi());
    if (!etat.change)
        return;
    ui_->NbrEnf->setEnabled(etat.actif);
    if (etat.remettre)
        ui_->NbrEnf->setEditText(QString::fromStdU16String(etat.texte));
}

void TRetCalc::CalculerClick() {
    const std::string salaire = U8(ui_->SMB5A->text());
    const std::string annees = U8(ui_->NBA->currentText());
    const std::string situation = std::to_string(ui_->SF->indexChoisi());
    const std::string allocation = std::to_string(ui_->AllFam->indexChoisi());
    const std::string enfants = U8(ui_->NbrEnf->currentText());

    pension::TSaisie saisie;
    saisie.SMB5A = salaire;
    saisie.NBA = annees;
    saisie.NBAChoisi = ui_->NBA->entreeChoisie();
    saisie.SF = situation;
    saisie.AllFam = allocation;
    saisie.NbrEnf = enfants;
    const pension::TAffichage a = pension::CalculerAffichage(saisie, /*detail=*/true);

    if (a.anneesManquantes) {
        oublierCalcul();
        AfficherMessage(Q(std::string(pension::MessageAnneesManquantes)));
        return;
    }
    const auto champs = champsResultat();
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        champs[i]->setText(Q(a.textes[i]));
    if (a.calcul) {
        TFicheCalcul fiche;
        fiche.salaire = ui_->SMB5A->text();
        fiche.annees = ui_->NBA->currentText();
        fiche.situation = ui_->SF->entrees().value(ui_->SF->indexChoisi());
        fiche.allocation = ui_->AllFam->entrees().value(ui_->AllFam->indexChoisi());
        fiche.enfants = ui_->NbrEnf->currentText();
        for (std::size_t i = 0; i < a.nbEcrits; ++i)
            fiche.resultats[i] = Q(a.textes[i]);
        fiche.calcul = *a.calcul;
        fiche.saisie = {salaire, annees, situation, allocation, enfants, saisie.NBAChoisi};
        retenirCalcul(a, std::move(fiche));
    } else {
        oublierCalcul();
    }
    if (!a.erreur.empty())
        AfficherErreur(Q(a.erreur));
}

void TRetCalc::EffacerClick() {
    oublierCalcul();
    const auto champs = champsResultat();
    for (std::size_t i = 0; i < champs.size(); ++i)
        champs[i]->setText(Q(std::string(pension::TextesEffaces[i])));
}

void TRetCalc::FermerClick() {
    close();
}

void TRetCalc::DetailClick() {
    if (!fiche_)
        return;
    if (detail_)
        detail_->close();
    detail_ = new TFenetreDetail(*fiche_, this);
    detail_->show();
    detail_->raise();
    detail_->activateWindow();
}

void TRetCalc::retenirCalcul(const pension::TAffichage& a, TFicheCalcul fiche) {
    const auto champs = champsResultat();
    for (std::size_t i = 0; i < champs.size(); ++i) {
        const QString explication =
            i < a.nbEcrits
                ? Q(pension::ExplicationChamp(fiche.calcul.etapes, static_cast<pension::Champ>(i)))
                : QString();
        champs[i]->setToolTip(explication);
        champs[i]->setAccessibleDescription(explication);
    }
    fiche_ = std::make_unique<TFicheCalcul>(std::move(fiche));
    actionDetail_->setEnabled(true);
}

void TRetCalc::oublierCalcul() {
    for (QLineEdit* champ : champsResultat()) {
        champ->setToolTip(QString());
        champ->setAccessibleDescription(QString());
    }
    fiche_.reset();
    actionDetail_->setEnabled(false);
}

void TRetCalc::Timer1Timer() {
    // The caption turns left by one character.
    const QString s = ui_->DefilInfo->text();
    if (s.size() > 1)
        ui_->DefilInfo->setText(
            QString::fromStdU16String(pension::TourBandeau(s.toStdU16String())));
}

// ---------------------------------------------------------------- events

bool TRetCalc::eventFilter(QObject* objet, QEvent* event) {
    // The desktop's theme changed: the application hears of it after its
    // windows.
    if (objet == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        appliquerTheme();
        return false;
    }
    if (objet == ui_->SMB5A && event->type() == QEvent::KeyPress) {
        bool passe = true;
        Garder([&] { passe = SMB5AKeyPress(*static_cast<QKeyEvent*>(event)); });
        return !passe;
    }
    if (objet == ui_->SMB5A && event->type() == QEvent::InputMethod) {
        // Text composed by an input method passes only if it is made of
        // characters the key filter lets through.
        const QString texte = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!pension::TexteAccepte(texte.toStdU16String()))
            return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        if (auto* edition = qobject_cast<QLineEdit*>(objet)) {
            QMenu* menu = edition->createStandardContextMenu();
            menu->setLayoutDirection(Qt::LeftToRight);
            const auto champs = champsResultat();
            if (std::find(champs.begin(), champs.end(), edition) != champs.end()) {
                // With nothing selected, "Copier" copies the whole value.
                QAction* copier = ActionCopier(*menu);
                if (copier != nullptr && !edition->hasSelectedText()) {
                    copier->disconnect();
                    copier->setEnabled(!edition->text().isEmpty());
                    connect(copier, &QAction::triggered, edition, [edition] {
                        QApplication::clipboard()->setText(edition->text());
                    });
                }
                menu->addSeparator();
                menu->addAction(actionDetail_);
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

void TRetCalc::closeEvent(QCloseEvent* event) {
    garde (&TRetCalc::FormClose)();
    event->accept();
}

void TRetCalc::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Any other size (a maximise request the platform carried out, say) is
    // replaced by the designed one.
    if (size() != QSize(Largeur, Hauteur))
        QTimer::singleShot(0, this, [this] { resize(Largeur, Hauteur); });
}

void TRetCalc::changementFocus(QWidget* ancien, QWidget* nouveau) {
    // Only a move to another control of this window leaves a control: not a
    // box opening or another program taking the focus.
    if (ancien == nullptr || nouveau == nullptr || nouveau->window() != this ||
        ancien->window() != this)
        return;
    const bool boutonSouris = QApplication::mouseButtons() != Qt::NoButton;
    quitter(ancien->objectName(), boutonSouris ? nouveau : nullptr);
}

void TRetCalc::changementFenetreActive(QWindow* fenetre) {
    // The activation handler runs when this window becomes the program's
    // active window, coming from another of its windows or shown first; not
    // when the user comes back from another program or closes a box.
    if (fenetre == nullptr)
        return;
    if (fenetre == windowHandle()) {
        if (!active_) {
            active_ = true;
            // Entering the window puts the focus in its first control with
            // its text selected, so that the first digit typed replaces it.
            if (QApplication::focusWidget() == ui_->SMB5A)
                ui_->SMB5A->selectAll();
            garde (&TRetCalc::FormActivate)();
        }
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == fenetre) {
            if (w->windowType() == Qt::Window && qobject_cast<QDialog*>(w) == nullptr)
                active_ = false;
            return;
        }
    }
}
