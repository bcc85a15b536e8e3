// The calculator window driven as a user would: keys, focus, clicks, boxes.
#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include "ComboSaisie.h"
#include "Disposition.h"
#include "FixtureFenetre.h"
#include "RadioGroup.h"
#include "ReglesFenetre.h"
#include "RetUnit.h"
#include "TextesQt.h"
#include "ui_RetUnit.h"

namespace {
// Title expected on every box the window opens, message or error. It differs from the window's own
// title, which etatInitial checks separately.
const QString Titre = QStringLiteral("Calcul de Pension Retraite");
// Object names of the ten read-only result fields, in the order resultats() reads them.
// TextesInitiaux and every expected list in calculer_data and enfantsRefusesLaissentLeDernierChamp
// follow this order; the first two are rates.
const QStringList ChampsResultat = {"TxReel", "TxMax", "SalP",    "RSS",  "RIRG",
                                    "MajC",   "Rev12", "CompDif", "NetM", "NetMAF"};
// Texts the ten result fields show before any calculation and after Effacer, index for index with
// ChampsResultat: the two rates as "0.00%", the eight amounts as "0.00".
const QStringList TextesInitiaux = {"0.00%", "0.00%", "0.00", "0.00", "0.00",
                                    "0.00",  "0.00",  "0.00", "0.00", "0.00"};

// A style that puts icons on the standard buttons of dialogs, as some
// desktops' styles do.
class StyleBoutonsAIcones : public QProxyStyle {
public:
    // Answers 1 only for SH_DialogButtonBox_ButtonsHaveIcons and hands every other hint to the
    // base style. boitesDeMemeFacture can then check that the boxes keep a plain "OK" button even
    // under such a style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};
} // namespace

// QtTest runs each private slot as a test and wraps each in init() and cleanup(), so every test
// gets a new window and a new box responder state.
class TestFenetre : public QObject {
    Q_OBJECT

    TRetCalc* w = nullptr;
    // Answers the boxes the window opens and records them. Tests take the boxes they expect with
    // prendre(), and cleanup fails on any box still held.
    RepondeurBoites boites;

    // Generated form controls of the window under test, reached through TRetCalc::controles().
    // Only usable between init and cleanup, while w points at a live window.
    const Ui::TRetCalc& ui() const { return w->controles(); }
    // Looks up a line edit by object name among w's descendants. When none matches it returns
    // null, which resultats() does not check.
    QLineEdit* champ(const QString& nom) const { return w->findChild<QLineEdit*>(nom); }
    // Reads the ten result texts in ChampsResultat order, so a whole result state compares against
    // one list.
    QStringList resultats() const {
        QStringList t;
        for (const QString& nom : ChampsResultat)
            t << champ(nom)->text();
        return t;
    }
    // The reason is passed on to setFocus so the widget reacts as to a real Tab or click. With
    // TabFocusReason, for instance, the salary field selects its whole text. The second
    // QTRY_VERIFY polls until the focus has really arrived.
    void focaliser(QWidget* cible, Qt::FocusReason raison = Qt::OtherFocusReason) {
        // After a box, the window takes the focus back first.
        QTRY_VERIFY(w->isActiveWindow());
        cible->setFocus(raison);
        QTRY_VERIFY(cible->hasFocus());
    }
    // Sets the salary text directly, with no key events and no focus change, so the key filter is
    // bypassed. Texts it would refuse, such as the empty text, can be placed this way. The exit
    // rule meets them only when a field is later left.
    void saisirSalaire(const QString& texte) { ui().SMB5A->setText(texte); }
    // Enters the years box as a Tab would and types the keys one by one. The box's completion
    // therefore runs on each key, as completionDesAnnees exercises it.
    void taperAnnees(const QString& frappe) {
        focaliser(ui().NBA, Qt::TabFocusReason);
        QTest::keyClicks(ui().NBA, frappe);
    }
    void cliquer(QAbstractButton* bouton) {
        // On its indicator for a radio entry, in the middle for a button.
        const QPoint point = qobject_cast<QRadioButton*>(bouton) ? QPoint(6, bouton->height() / 2)
                                                                 : bouton->rect().center();
        // mouseClick sends both press and release at that point. The press is what moves the
        // focus, so leaving the salary field runs its exit rule before the button acts.
        QTest::mouseClick(bouton, Qt::LeftButton, {}, point);
    }

private slots:
    // A new window for each test, published through the global RetCalc before it is shown. Waiting
    // for activation matters: focus checks and the return of focus after a box depend on the
    // window being active. The responder then starts with key 0, which the "clic sur OK" rows show
    // to be a click on OK.
    void init() {
        w = new TRetCalc;
        RetCalc = w;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        boites.repondreAvecTouche(0);
        boites.demarrer();
    }

    // The responder is stopped before its record is read, so no further box can arrive. Each box
    // no test took is reported with its text before the window is deleted.
    void cleanup() {
        boites.arreter();
        const auto restantes = boites.prendre();
        for (const BoiteVue& b : restantes)
            QFAIL(qPrintable("boîte inattendue : " + b.texte));
        delete w;
        w = nullptr;
    }

    // ------------------------------------------------------------ layout

    void etatInitial() {
        // The trailing space is part of the expected title.
        QCOMPARE(w->windowTitle(), QStringLiteral("Calcul Pension de Retraite (Mr T. VARNOLEC) "));
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("0"));
        // The years box starts with the text "Années" and no entry chosen. It has 36 entries; the
        // completion data shows index 15 is "20", 20 is "25", 27 is "32" and 35 is "40", so entry
        // i reads i+5 and the entries run from 5 to 40.
        QCOMPARE(ui().NBA->currentText(), QStringLiteral("Années"));
        QVERIFY(!ui().NBA->entreeChoisie());
        QCOMPARE(ui().NBA->count(), 36);
        // The situation group starts on its second entry and the allowance group on its first.
        // That is why the children count and GroupBox3 start disabled.
        QCOMPARE(ui().SF->indexChoisi(), 1);
        QCOMPARE(ui().AllFam->indexChoisi(), 0);
        QCOMPARE(ui().NbrEnf->currentText(), QStringLiteral("0"));
        QVERIFY(!ui().NbrEnf->isEnabled());
        QVERIFY(!ui().GroupBox3->isEnabled());
        QCOMPARE(resultats(), TextesInitiaux);
        for (const QString& nom : ChampsResultat)
            QVERIFY(champ(nom)->isReadOnly());
        // Focus in the first control, its "0" selected so the first digit
        // typed replaces it.
        QCOMPARE(QApplication::focusWidget(), ui().SMB5A);
        // Typing "7" into the selected "0" replaces it rather than giving "07".
        QCOMPARE(ui().SMB5A->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(ui().SMB5A, QStringLiteral("7"));
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("7"));
    }

    void tailleTenueMalgreLeCadre() {
        // The expected size comes from the same layout data the controls are placed from.
        // Resizing, maximising and restoring must all leave it unchanged. QTRY_COMPARE after
        // showMaximized waits out the asynchronous state change of the windowing system.
        const pension::Rectangle fenetre = pension::disposition::Fenetre().place;
        const QSize taille(fenetre.largeur, fenetre.hauteur);
        QCOMPARE(w->size(), taille);
        w->resize(900, 700);
        QCOMPARE(w->size(), taille);
        w->showMaximized();
        QTRY_COMPARE(w->size(), taille);
        w->showNormal();
        QCOMPARE(w->size(), taille);
    }

    // Every control that is not a caption stands at its place in the
    // window's layout, the one the page draws from too.
    void controlesASaPlace() {
        // Window and caption entries are skipped: the window's size is checked in
        // tailleTenueMalgreLeCadre and the captions in libellesAlignesSurLeurChamp. The name's
        // length is passed explicitly instead of relying on a terminator.
        for (const pension::Controle& c : pension::disposition::Controles()) {
            if (c.genre == pension::Genre::Fenetre || c.genre == pension::Genre::Libelle)
                continue;
            auto* controle = w->findChild<QWidget*>(QString::fromUtf8(c.nom.data(),
                                                                        qsizetype(c.nom.size())));
            QVERIFY2(controle != nullptr, c.nom.data());
            const pension::Rectangle p = c.place;
            // geometry() is relative to the parent widget, so the layout's places are compared as
            // parent coordinates.
            QCOMPARE(controle->geometry(), QRect(p.x, p.y, p.largeur, p.hauteur));
        }
    }

    void ordreDeTabulation() {
        // Each radio group is a single tab stop at its checked entry: SF's second and AllFam's
        // first, as set at start. The read-only result fields are stops too. The list has 17 steps
        // and ends back on SMB5A, so the order is a closed loop.
        focaliser(ui().SMB5A, Qt::TabFocusReason);
        const QList<QWidget*> attendu = {ui().SF->bouton(1), ui().NBA,    ui().AllFam->bouton(0),
                                         ui().RSS,           ui().RIRG,   ui().MajC,
                                         ui().Calculer,      ui().Fermer, ui().SalP,
                                         ui().Effacer,       ui().TxReel, ui().TxMax,
                                         ui().CompDif,       ui().Rev12,  ui().NetM,
                                         ui().NetMAF,        ui().SMB5A};
        for (QWidget* suivant : attendu) {
            // Tab goes to whatever holds the focus at each step, and QTRY_COMPARE waits for the
            // focus change before the next key.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), suivant);
        }
    }

    void menusContextuelsEnFrancaisDeGaucheADroite() {
        // The toolkit's French texts are installed with the package's
        // dependencies; the menus read left to right in right-to-left edits.
        QVERIFY(InstallerTextesQtFrancais());
        // Three kinds of edit are checked: the salary field, a read-only result field and the line
        // edit inside the years box.
        for (QLineEdit* edition : {ui().SMB5A, ui().NetMAF, ui().NBA->lineEdit()}) {
            QContextMenuEvent clic(QContextMenuEvent::Mouse, edition->rect().center(),
                                   edition->mapToGlobal(edition->rect().center()));
            QApplication::sendEvent(edition, &clic);
            QMenu* menu = nullptr;
            // The assignment sits inside QTRY_VERIFY, which polls until a popup menu is active;
            // the double parentheses mark it as intended.
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            QCOMPARE(menu->layoutDirection(), Qt::LeftToRight);
            QStringList textes;
            for (const QAction* action : menu->actions())
                textes << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
            QVERIFY2(textes.contains(QStringLiteral("Copier")), qPrintable(textes.join('|')));
            QVERIFY2(!textes.contains(QStringLiteral("Copy")), qPrintable(textes.join('|')));
            // The menu is closed and the test waits until no popup is active, since an open popup
            // would take the input meant for the next edit.
            menu->close();
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        }
    }

    void champsNommesPourLesLecteursDEcran() {
        // Each result field and the salary field must carry the exact text of its caption as its
        // accessible name, colon included.
        const QList<QPair<QWidget*, QString>> attendus = {
            {ui().SMB5A, "Mensuel Moyen des Bruts des 5 Années:"},
            {ui().TxReel, "Taux Années de Travail:"},
            {ui().TxMax, "Taux de Calcul(80% Max):"},
            {ui().SalP, "Salaire Principal:"},
            {ui().RSS, "Retenue Sécurité Sociale:"},
            {ui().RIRG, "Retenue I.R.G:"},
            {ui().MajC, "Majoration Conjoint:"},
            {ui().CompDif, "Complément Différenciel:"},
            {ui().Rev12, "Revalorisation 2012:"},
            {ui().NetM, "Mensuel Retraite Net:"},
            {ui().NetMAF, "Mensuel Retraite Net + Alloc. Fam.:"}};
        for (const auto& [widget, nom] : attendus) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(a != nullptr);
            QCOMPARE(a->text(QAccessible::Name), nom);
        }
        // Combo boxes are named by their label relation (their name is their
        // text); the children count by its description.
        QAccessibleInterface* annees = QAccessible::queryAccessibleInterface(ui().NBA);
        bool libelle = false;
        // The years box is checked through its Label relations instead of its name: at least one
        // related object must be named after the caption.
        for (const auto& [autre, relation] : annees->relations(QAccessible::Label))
            libelle |=
                autre->text(QAccessible::Name) == QStringLiteral("Nombre Années de Travail:");
        QVERIFY(libelle);
        // The children count's caption text is checked as its description here;
        // enfantsAnnoncesParLeurCadre checks it as its name too.
        QCOMPARE(QAccessible::queryAccessibleInterface(ui().NbrEnf)->text(QAccessible::Description),
                 QStringLiteral("Nbr. Enfant"));
    }

    void enfantsAnnoncesParLeurCadre() {
        // The children count is announced by the frame's caption, not by the
        // number it shows, whether it is enabled or not; the number is its
        // value, and its list and edit are still there to be reached.
        for (const bool allocation : {false, true}) {
            // Entry 1 of the allowance group enables the children count and entry 0 disables it.
            // The same accessible checks run in both states.
            cliquer(ui().AllFam->bouton(allocation ? 1 : 0));
            QCOMPARE(ui().NbrEnf->isEnabled(), allocation);
            QAccessibleInterface* enfants = QAccessible::queryAccessibleInterface(ui().NbrEnf);
            QVERIFY(enfants != nullptr);
            QCOMPARE(enfants->role(), QAccessible::ComboBox);
            QCOMPARE(enfants->text(QAccessible::Name), QStringLiteral("Nbr. Enfant"));
            QCOMPARE(enfants->text(QAccessible::Value), QStringLiteral("0"));
            QCOMPARE(enfants->childCount(), 2);
            QCOMPARE(enfants->child(0)->role(), QAccessible::List);
            // The list child holds the box's 16 entries. The edit child maps back to the box both
            // ways: through indexOfChild and through its parent.
            QCOMPARE(enfants->child(0)->childCount(), 16);
            QAccessibleInterface* edition = enfants->child(1);
            QCOMPARE(edition->object(), ui().NbrEnf->lineEdit());
            QCOMPARE(enfants->indexOfChild(edition), 1);
            QCOMPARE(edition->text(QAccessible::Name), QStringLiteral("Nbr. Enfant"));
            QCOMPARE(edition->parent()->object(), ui().NbrEnf);
        }
        // A new edit text changes the accessible value to "3" while the name stays the caption's.
        ui().NbrEnf->setEditText(QStringLiteral("3"));
        QAccessibleInterface* enfants = QAccessible::queryAccessibleInterface(ui().NbrEnf);
        QCOMPARE(enfants->text(QAccessible::Name), QStringLiteral("Nbr. Enfant"));
        QCOMPARE(enfants->text(QAccessible::Value), QStringLiteral("3"));
        // Its list opens from its action, as the toolkit's combo boxes' do.
        QVERIFY(enfants->actionInterface() != nullptr);
        // The accessible show-menu action must open the list. It is then hidden and the test waits
        // until it is gone, so no popup stays open.
        enfants->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(ui().NbrEnf->view()->isVisible());
        ui().NbrEnf->hidePopup();
        QTRY_VERIFY(!ui().NbrEnf->view()->isVisible());
    }

    // Captions beside their fields end where the designed captions end
    // (their designed left edge plus width), whatever the width of the
    // stand-in font, drawn right-aligned on that edge; "Taux de
    // Calcul(80% Max):", designed to run under its field, ends 2 pixels
    // before it as its neighbours do. None is cut.
    void libellesAlignesSurLeurChamp_data() {
        // One row per caption that has a companion field. The expected right edge is the caption's
        // designed right edge, or the field's left x minus 2 when the caption would run under the
        // field. For example, a caption at x 10, 200 wide (right edge 210), beside a field at x
        // 190, expects 188.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("droite");
        // The designed right edge of each caption of a field (the layout's),
        // taken back to 2 pixels before its field where it runs under it.
        for (const pension::Controle& c : pension::disposition::Controles()) {
            if (c.genre != pension::Genre::Libelle || c.compagnon.empty())
                continue;
            const int champ = pension::disposition::Nomme(c.compagnon).place.x;
            const QString nom = QString::fromUtf8(c.nom.data(), qsizetype(c.nom.size()));
            QTest::newRow(qPrintable(nom))
                << nom << (c.place.droite() > champ ? champ - 2 : c.place.droite());
        }
    }

    // Checks the caption's geometry against the data, then measures the text as the font sets it.
    // The caption must be right-aligned, share a parent with its buddy field, end exactly at the
    // expected edge, and be at least as wide as its text's advance.
    void libellesAlignesSurLeurChamp() {
        QFETCH(QString, nom);
        QFETCH(int, droite);
        auto* libelle = w->findChild<QLabel*>(nom);
        QVERIFY(libelle != nullptr);
        QWidget* champ = libelle->buddy();
        QVERIFY(champ != nullptr);
        QCOMPARE(champ->parentWidget(), libelle->parentWidget());
        QVERIFY2(droite <= champ->x(), "le libellé passe sous son champ");
        QCOMPARE(libelle->x() + libelle->width(), droite);
        QVERIFY(libelle->alignment() & Qt::AlignRight);
        QVERIFY2(libelle->fontMetrics().horizontalAdvance(libelle->text()) <=
                     libelle->contentsRect().width(),
                 "libellé coupé");
        // As drawn: the caption's last pixel is at its right edge (the colon's
        // own side bearing aside), and nothing of it is under the field.
        const QImage image = libelle->grab().toImage();
        // The grab is in device pixels, so the last inked column is turned back into logical
        // pixels by the ratio. For example, at ratio 2 with ink last in column 399, the text ends
        // (399+1)/2 = 200 pixels right of the caption's left edge. Any pixel whose colour differs
        // from the background counts as ink, antialiasing included.
        const qreal echelle = image.devicePixelRatio();
        const QColor fond = libelle->palette().color(libelle->backgroundRole());
        int derniere = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (QColor(image.pixel(x, y)) != fond)
                    derniere = x;
        QVERIFY2(derniere >= 0, "libellé vide");
        const qreal finTexte = libelle->x() + (derniere + 1) / echelle;
        // The text's end must fall within the last three pixels before the edge. That leaves room
        // for the colon's side bearing while ruling out text past the edge.
        QVERIFY2(finTexte > droite - 3 && finTexte <= droite,
                 qPrintable(QStringLiteral("texte fini à %1").arg(finTexte)));
    }

    // Every entry of the radio groups lies inside its frame, below the
    // caption, tall enough for its text and wide enough for the whole of it,
    // at any scale of the screen (the test also runs at 1.5 and 2).
    void entreesDansLeCadre() {
        // The option is built for the group box the way the style would build it, so
        // subControlRect gives the same contents and caption rectangles the style uses to draw.
        for (TRadioGroup* groupe : {ui().SF, ui().AllFam}) {
            QStyleOptionGroupBox option;
            option.initFrom(groupe);
            option.text = groupe->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QStyle* style = groupe->style();
            const QRect dedans = style->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxContents, groupe);
            const QRect titre = style->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, groupe);
            // Starts as an empty rectangle, which intersects nothing, so the first entry passes
            // the overlap check.
            QRect precedente;
            for (QRadioButton* b : groupe->boutons()) {
                // Failure message naming the group, the entry and both rectangles, for reading
                // failures at other screen scales.
                const QString quoi = groupe->objectName() + " « " + b->text() + " » " +
                                     QStringLiteral("%1,%2 %3×%4 dans %5,%6 %7×%8")
                                         .arg(b->x())
                                         .arg(b->y())
                                         .arg(b->width())
                                         .arg(b->height())
                                         .arg(dedans.x())
                                         .arg(dedans.y())
                                         .arg(dedans.width())
                                         .arg(dedans.height());
                QVERIFY2(dedans.contains(b->geometry()), qPrintable(quoi));
                QVERIFY2(b->y() > titre.bottom(), qPrintable(quoi));
                QVERIFY2(!b->geometry().intersects(precedente), qPrintable(quoi));
                QVERIFY2(b->height() >= b->fontMetrics().height(), qPrintable(quoi));
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(quoi));
                precedente = b->geometry();
            }
        }
    }

    // ------------------------------------------------------------ key filter

    void filtreDesTouches_data() {
        // Each row types its keys into the salary field and gives the text that results. Only
        // digits and points get through, and several points are let through here: the exit rule
        // checks the format when the field is left. For example, "1e3" keeps "13".
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("texte");
        QTest::newRow("chiffres et point") << "1.5"
                                           << "1.5";
        QTest::newRow("lettres ignorées") << "1a2b"
                                          << "12";
        QTest::newRow("moins et virgule ignorés") << "-1,5"
                                                  << "15";
        QTest::newRow("espaces ignorés") << "1 000"
                                         << "1000";
        QTest::newRow("plusieurs points passent") << "1.2.3"
                                                  << "1.2.3";
        QTest::newRow("exposant ignoré") << "1e3"
                                         << "13";
    }

    void filtreDesTouches() {
        QFETCH(QString, frappe);
        QFETCH(QString, texte);
        focaliser(ui().SMB5A);
        // With the "0" selected, the first accepted key replaces it, so the expected text starts
        // fresh.
        ui().SMB5A->selectAll(); // "0" selected: replaced
        QTest::keyClicks(ui().SMB5A, frappe);
        QCOMPARE(ui().SMB5A->text(), texte);
    }

    void raccourcisDEditionBloques() {
        // The clipboard holds "999" so that a paste, were it allowed, would change the text
        // visibly.
        QApplication::clipboard()->setText(QStringLiteral("999"));
        saisirSalaire(QStringLiteral("12"));
        focaliser(ui().SMB5A);
        ui().SMB5A->end(false);
        QTest::keyClick(ui().SMB5A, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12"));
        ui().SMB5A->selectAll();
        // Neither paste nor cut changes "12", and undo leaves the newly typed "3" in place.
        QTest::keyClick(ui().SMB5A, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12"));
        ui().SMB5A->end(false);
        QTest::keyClick(ui().SMB5A, Qt::Key_3);
        QTest::keyClick(ui().SMB5A, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("123"));
        QTest::keyClick(ui().SMB5A, Qt::Key_Backspace);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12"));
        // Backspace removes one character, while Ctrl+Backspace, which would delete a word, does
        // nothing. Home followed by Delete removes the first character, turning "12" into "2".
        QTest::keyClick(ui().SMB5A, Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12"));
        QTest::keyClick(ui().SMB5A, Qt::Key_Home);
        QTest::keyClick(ui().SMB5A, Qt::Key_Delete);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("2"));
    }

    void texteDUneMethodeDeSaisieFiltre() {
        saisirSalaire(QStringLiteral("12"));
        focaliser(ui().SMB5A);
        ui().SMB5A->end(false);
        // A commit made only of refused characters adds nothing. A commit of digits and a point is
        // inserted at the cursor, which end() put after "12".
        QInputMethodEvent refuse(QString(), {});
        refuse.setCommitString(QStringLiteral("a,-"));
        QApplication::sendEvent(ui().SMB5A, &refuse);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12"));
        QInputMethodEvent chiffres(QString(), {});
        chiffres.setCommitString(QStringLiteral("3.5"));
        QApplication::sendEvent(ui().SMB5A, &chiffres);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("123.5"));
    }

    // ------------------------------------------------------------ exit rule

    void reformatageEnSortant_data() {
        // Columns are: the text left with Tab, the text after leaving, and the expected box text,
        // empty when no box opens. Accepted texts get two decimals, rounded: "12.345" becomes
        // "12.35". Below one the leading zero is dropped ("0.5" gives ".50"), though "0" and "."
        // give "0.00". Refused texts stay as typed.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("entier") << "15000"
                                << "15000.00"
                                << "";
        QTest::newRow("une décimale") << "12.5"
                                      << "12.50"
                                      << "";
        QTest::newRow("zéro") << "0"
                              << "0.00"
                              << "";
        QTest::newRow("sous un") << "0.5"
                                 << ".50"
                                 << "";
        QTest::newRow("point seul") << "."
                                    << "0.00"
                                    << "";
        QTest::newRow("demi-centime") << "12.345"
                                      << "12.35"
                                      << "";
        QTest::newRow("vide") << ""
                              << ""
                              << "'' n'est pas une valeur en virgule flottante correcte.";
        QTest::newRow("deux points")
            << "1.2.3"
            << "1.2.3"
            << "'1.2.3' n'est pas une valeur en virgule flottante correcte.";
        QTest::newRow("trop grand") << "1e400"
                                    << "1e400"
                                    << "Débordement en virgule flottante.";
    }

    void reformatageEnSortant() {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QFETCH(QString, erreur);
        saisirSalaire(texte);
        focaliser(ui().SMB5A);
        // Tab from the salary field moves the focus to the situation group's checked entry, which
        // is where the focus is expected once the box has closed.
        QTest::keyClick(ui().SMB5A, Qt::Key_Tab);
        QCOMPARE(ui().SMB5A->text(), attendu);
        const auto vues = boites.prendre();
        if (erreur.isEmpty()) {
            QVERIFY(vues.isEmpty());
            return;
        }
        // An exit-rule error opens exactly one box: critical icon, a single button, modal, with
        // the whole message shown.
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, erreur);
        QCOMPARE(vues[0].titre, Titre);
        QCOMPARE(vues[0].icone, QMessageBox::Critical);
        QCOMPARE(vues[0].boutons.size(), 1);
        QVERIFY(vues[0].modale);
        QVERIFY(vues[0].texteEntier);
        // The window carries on, the focus where it was when the box opened.
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), ui().SF->bouton(1));
    }

    void sortieDesChampsDeResultat() {
        saisirSalaire(QStringLiteral("7"));
        // The salary field never had the focus here. The exit rule still reformats its text when
        // focus leaves the salary field for a result field, and again when it moves from one
        // result field to the next.
        focaliser(ui().RSS, Qt::TabFocusReason); // leaving the average gross
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("7.00"));
        saisirSalaire(QStringLiteral("6"));
        QTest::keyClick(ui().RSS, Qt::Key_Tab); // from one result field to the next
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("6.00"));
        saisirSalaire(QStringLiteral("8"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("8.00"));

        // The rule also runs when leaving the second-to-last result field, and there it reports an
        // empty salary text with the usual error box.
        focaliser(ui().NetM);
        saisirSalaire(QString());
        QTest::keyClick(ui().NetM, Qt::Key_Tab);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte,
                 QStringLiteral("'' n'est pas une valeur en virgule flottante correcte."));
    }

    void tabulationVersLeSalaireSelectionneTout() {
        // From the last field round to the first: reformatted, and its whole
        // text selected as entering from the keyboard does.
        saisirSalaire(QStringLiteral("15000"));
        // From the last result field Tab wraps round to the salary field, as in ordreDeTabulation.
        // The text is reformatted on the way and selected whole, so a typed "7" replaces it.
        focaliser(ui().NetMAF);
        QTest::keyClick(ui().NetMAF, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), ui().SMB5A);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("15000.00"));
        QCOMPARE(ui().SMB5A->selectedText(), QStringLiteral("15000.00"));
        QTest::keyClicks(ui().SMB5A, QStringLiteral("7"));
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("7"));
    }

    void clicSuivantApresUnEchecDeSortie() {
        // The press that failed to leave the average gross is swallowed, its
        // release comes separately (as a real mouse gives it, after the box);
        // the next click on the button works at once.
        saisirSalaire(QString());
        focaliser(ui().SMB5A);
        // Only the press is sent. The failed exit opens the box during the press, and the button
        // must not be left down once it closes.
        QTest::mousePress(ui().Calculer, Qt::LeftButton);
        QCOMPARE(boites.prendre().size(), 1);
        QVERIFY(!ui().Calculer->isDown());
        QTest::mouseRelease(ui().Calculer, Qt::LeftButton);
        // The separate release must not run the calculation, so the results stay at their initial
        // texts.
        QCOMPARE(resultats(), TextesInitiaux);

        saisirSalaire(QStringLiteral("40000"));
        taperAnnees(QStringLiteral("32"));
        cliquer(ui().Calculer);
        // 40000 with 32 years gives 80%, so SalP is 32000.00; no box opens.
        QCOMPARE(ui().SalP->text(), QStringLiteral("32000.00"));
        QVERIFY(boites.prendre().isEmpty());
    }

    void pasDeSortieQuandLaFenetrePerdLeFocus() {
        saisirSalaire(QStringLiteral("12.5"));
        focaliser(ui().SMB5A);
        // Dropping the focus inside the window, and then losing activation to another window, must
        // both leave "12.5" unformatted: neither counts as leaving the field.
        ui().SMB5A->clearFocus();
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12.5"));
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("12.5"));
    }

    // ------------------------------------------------------------ completion

    void completionDesAnnees_data() {
        // The surligne column is the completed tail left selected after the typed keys. For
        // example, "2" completes to "20" with "0" selected, which the next key replaces. Entries
        // run from 5 to 40, so "45" and "205" match none.
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("entree"); // index of the selected entry, -1 for none
        QTest::addColumn<QString>("surligne");
        QTest::newRow("2 choisit 20") << "2"
                                      << "20" << 15 << "0";
        QTest::newRow("2 puis 5 choisit 25") << "25"
                                             << "25" << 20 << "";
        QTest::newRow("4 puis 5 ne choisit rien") << "45"
                                                  << "45" << -1 << "";
        QTest::newRow("3 puis 2") << "32"
                                  << "32" << 27 << "";
        QTest::newRow("4 choisit 40") << "4"
                                      << "40" << 35 << "0";
        QTest::newRow("retour arrière") << "2\b"
                                        << "2" << -1 << "";
        QTest::newRow("retour arrière puis 5") << "2\b5"
                                               << "25" << 20 << "";
        QTest::newRow("lettre") << "a"
                                << "a" << -1 << "";
        QTest::newRow("205 ne choisit rien") << "205"
                                             << "205" << -1 << "";
    }

    void completionDesAnnees() {
        QFETCH(QString, frappe);
        QFETCH(QString, texte);
        QFETCH(int, entree);
        QFETCH(QString, surligne);
        focaliser(ui().NBA, Qt::TabFocusReason);
        // Keys are sent one at a time so completion runs after each. A '\b' in the data stands for
        // a Backspace key press.
        for (const QChar c : frappe) {
            if (c == QLatin1Char('\b'))
                QTest::keyClick(ui().NBA, Qt::Key_Backspace);
            else
                QTest::keyClicks(ui().NBA, QString(c));
        }
        QCOMPARE(ui().NBA->currentText(), texte);
        QCOMPARE(ui().NBA->currentIndex(), entree);
        QCOMPARE(ui().NBA->lineEdit()->selectedText(), surligne);
    }

    void anneesNonChoisiesLeRestentEnSortant() {
        // "25" typed back to after a backspace matches an entry, but none is
        // selected: leaving the box does not select it, and "Calculer" asks
        // for the years.
        taperAnnees(QStringLiteral("2"));
        QTest::keyClick(ui().NBA, Qt::Key_Backspace);
        QTest::keyClicks(ui().NBA, QStringLiteral("56"));
        QTest::keyClick(ui().NBA, Qt::Key_Backspace);
        QCOMPARE(ui().NBA->currentText(), QStringLiteral("25"));
        QCOMPARE(ui().NBA->currentIndex(), -1);
        // Leaving with Tab does not choose the matching entry either, so Calculer opens the box
        // asking for the years.
        QTest::keyClick(ui().NBA, Qt::Key_Tab);
        QTRY_VERIFY(!ui().NBA->hasFocus());
        QCOMPARE(ui().NBA->currentIndex(), -1);
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, QStringLiteral("Choisir Nombre Années..."));
    }

    void entreeNeChoisitRien() {
        taperAnnees(QStringLiteral("2"));
        QTest::keyClick(ui().NBA, Qt::Key_Backspace);
        QTest::keyClicks(ui().NBA, QStringLiteral("5")); // "2" then 5: the entry "25"
        QTest::keyClicks(ui().NBA, QStringLiteral("6")); // "256": typed normally
        QTest::keyClick(ui().NBA, Qt::Key_Backspace);    // "25", no entry
        // Return, like Tab, leaves the box without choosing an entry for the typed text.
        QTest::keyClick(ui().NBA, Qt::Key_Return);
        QCOMPARE(ui().NBA->currentText(), QStringLiteral("25"));
        QCOMPARE(ui().NBA->currentIndex(), -1);
    }

    // ------------------------------------------------------------ allowance

    void interrupteurAllocation() {
        // Switching the allowance on enables the children count but leaves GroupBox3 disabled.
        // Switching it off resets the count to "0", and switching it back on keeps "0" instead of
        // restoring "3".
        cliquer(ui().AllFam->bouton(1));
        QVERIFY(ui().NbrEnf->isEnabled());
        QVERIFY(!ui().GroupBox3->isEnabled());
        ui().NbrEnf->setEditText(QStringLiteral("3"));
        cliquer(ui().AllFam->bouton(0));
        QVERIFY(!ui().NbrEnf->isEnabled());
        QCOMPARE(ui().NbrEnf->currentText(), QStringLiteral("0"));
        cliquer(ui().AllFam->bouton(1));
        QVERIFY(ui().NbrEnf->isEnabled());
        QCOMPARE(ui().NbrEnf->currentText(), QStringLiteral("0"));
        // From the keyboard too.
        focaliser(ui().AllFam->bouton(1));
        // The left arrow key moves the check from the second entry to the first, and the allowance
        // switches off just as with a click.
        QTest::keyClick(ui().AllFam->bouton(1), Qt::Key_Left);
        QTRY_COMPARE(ui().AllFam->indexChoisi(), 0);
        QVERIFY(!ui().NbrEnf->isEnabled());
    }

    // ------------------------------------------------------------ Calculate

    void calculer_data() {
        // In every row TxReel is 2.5% per year (32 years gives 80%, 35 gives 87.5%) and TxMax is
        // that rate capped at 80%. SalP is the salary times TxMax. NetM is SalP − RSS − RIRG +
        // MajC + Rev12 + CompDif; for the first row, 32000 − 640 − 2035.60 + 2500 = 31824.40.
        QTest::addColumn<QString>("salaire");
        QTest::addColumn<QString>("annees");
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("allocation");
        QTest::addColumn<QString>("enfants");
        QTest::addColumn<QStringList>("textes");
        QTest::newRow("conjoint et deux enfants")
            << "40000"
            << "32" << 1 << 1 << "2"
            << QStringList{"80%",     "80%",  "32000.00", "640.00",   "2035.60",
                           "2500.00", "0.00", "0.00",     "31824.40", "33024.40"};
        QTest::newRow("plancher") << "20000"
                                  << "20" << 0 << 0 << "0"
                                  << QStringList{"50%",      "50%",     "10000.00", "0.00",
                                                 "0.00",     "0.00",    "1500.00",  "3500.00",
                                                 "15000.00", "15000.00"};
        // The children text "abc" is given with the allowance off and no box is expected; since
        // cleanup fails on any box left, the row shows the children text is not read in that case.
        QTest::newRow("taux plafonné")
            << "200000"
            << "35" << 3 << 0 << "abc"
            << QStringList{"87.5%", "80%",  "160000.00", "3200.00",   "42380.00",
                           "0.00",  "0.00", "0.00",      "114420.00", "114420.00"};
        QTest::newRow("six enfants")
            << "60000"
            << "40" << 2 << 1 << "6"
            << QStringList{"100%", "80%",  "48000.00", "960.00",   "7612.00",
                           "0.00", "0.00", "0.00",     "39428.00", "42728.00"};
    }

    void calculer() {
        QFETCH(QString, salaire);
        QFETCH(QString, annees);
        QFETCH(int, situation);
        QFETCH(int, allocation);
        QFETCH(QString, enfants);
        QFETCH(QStringList, textes);
        // A Tab focus selects the initial "0", so the typed salary replaces it.
        focaliser(ui().SMB5A, Qt::TabFocusReason);
        QTest::keyClicks(ui().SMB5A, salaire);
        taperAnnees(annees);
        cliquer(ui().SF->bouton(situation));
        cliquer(ui().AllFam->bouton(allocation));
        ui().NbrEnf->setEditText(enfants);
        cliquer(ui().Calculer);
        QCOMPARE(resultats(), textes);
        // A calculation must not change the inputs. The second click must give the same texts, so
        // repeating a calculation is stable.
        QCOMPARE(ui().NBA->currentText(), annees); // inputs untouched
        // Again: the same texts.
        cliquer(ui().Calculer);
        QCOMPARE(resultats(), textes);
    }

    void anneesManquantes_data() {
        QTest::addColumn<int>("touche");
        // Each row answers the years box in its own way: key 0 as a click on OK, then Enter, then
        // Escape.
        QTest::newRow("clic sur OK") << 0;
        QTest::newRow("Entrée") << int(Qt::Key_Return);
        QTest::newRow("Échap") << int(Qt::Key_Escape);
    }

    void anneesManquantes() {
        QFETCH(int, touche);
        boites.repondreAvecTouche(touche);
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, QStringLiteral("Choisir Nombre Années..."));
        QCOMPARE(vues[0].titre, Titre);
        QCOMPARE(vues[0].icone, QMessageBox::NoIcon);
        QCOMPARE(vues[0].boutons, QStringList{"OK"});
        QVERIFY(vues[0].modale);
        QVERIFY(vues[0].texteEntier);
        // Leaving the average gross for the button reformatted it first.
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("0.00"));
        QCOMPARE(resultats(), TextesInitiaux);
    }

    // The message box and the error box: dialogs of the calculator window
    // with a title bar with a close button only, and the same plain "OK"
    // button, even where the style gives the
    // standard buttons of dialogs an icon; it answers a click, Enter and
    // Escape alike.
    void boitesDeMemeFacture_data() {
        // The rows cover both boxes, each answered by a click, Enter and Escape; addRow builds the
        // row names from the format.
        QTest::addColumn<bool>("erreur");
        QTest::addColumn<int>("touche");
        for (const bool erreur : {false, true}) {
            const char* boite = erreur ? "erreur" : "message";
            QTest::addRow("%s, clic sur OK", boite) << erreur << 0;
            QTest::addRow("%s, Entrée", boite) << erreur << int(Qt::Key_Return);
            QTest::addRow("%s, Échap", boite) << erreur << int(Qt::Key_Escape);
        }
    }

    void boitesDeMemeFacture() {
        QFETCH(bool, erreur);
        QFETCH(int, touche);
        boites.repondreAvecTouche(touche);
        // The current style is saved by name and restored through QStyleFactory before any
        // comparison. A failing comparison returns at once, and this order keeps the icon style
        // from outlasting the test.
        const QString style = QApplication::style()->name();
        QApplication::setStyle(new StyleBoutonsAIcones);
        if (erreur) {
            saisirSalaire(QString());
            focaliser(ui().SMB5A);
            QTest::keyClick(ui().SMB5A, Qt::Key_Tab);
        } else {
            cliquer(ui().Calculer);
        }
        const auto vues = boites.prendre();
        QApplication::setStyle(QStyleFactory::create(style));
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].icone, erreur ? QMessageBox::Critical : QMessageBox::NoIcon);
        QCOMPARE(vues[0].boutons, QStringList{"OK"});
        QVERIFY(!vues[0].boutonAvecIcone);
        const Qt::WindowFlags drapeaux = vues[0].drapeaux;
        // The window type must be Dialog with a title bar and a close button, and no minimise,
        // maximise or help buttons.
        QCOMPARE(drapeaux & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(drapeaux.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint));
        QVERIFY(!(drapeaux & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint)));
        // A dialog of the calculator window, which the desktop keeps it above
        // (and places it over, where the desktop places windows), of a size
        // that cannot be changed, so not maximised either.
        QCOMPARE(vues[0].proprietaire, w->windowHandle());
        QVERIFY(vues[0].tailleFixe);
    }

    // A box minimised from a title bar that offers it anyway (Qt's own under
    // Wayland) is answered as closed: no hidden box holds the window.
    void boiteReduiteFermee_data() {
        QTest::addColumn<bool>("erreur");
        QTest::newRow("message") << false;
        QTest::newRow("erreur") << true;
    }

    void boiteReduiteFermee() {
        QFETCH(bool, erreur);
        // The responder is stopped so that this test answers the box itself, through timers firing
        // inside the box's modal loop. The responder is started again at the end so that cleanup
        // finds it as usual.
        boites.arreter();
        bool vue = false, restee = false;
        // Runs once the box's modal loop is spinning. It minimises the active modal box through
        // its window handle and records that a box was seen.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* boite = QApplication::activeModalWidget()) {
                vue = true;
                boite->windowHandle()->setWindowState(Qt::WindowMinimized);
            }
        });
        // Were it left open, the test would end it and fail.
        QTimer::singleShot(2000, this, [&] {
            if (QWidget* b = QApplication::activeModalWidget()) {
                restee = true;
                b->close();
            }
        });
        // The call blocks while the box is open and returns only once the box has ended.
        if (erreur) {
            saisirSalaire(QString());
            focaliser(ui().SMB5A);
            QTest::keyClick(ui().SMB5A, Qt::Key_Tab);
        } else {
            cliquer(ui().Calculer);
        }
        QVERIFY(vue);
        QVERIFY2(!restee, "boîte réduite restée ouverte");
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        boites.demarrer();
    }

    void anneesSansEntreeChoisie() {
        // "45" matches no entry, so none is chosen and Calculer asks for the years.
        taperAnnees(QStringLiteral("45"));
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, QStringLiteral("Choisir Nombre Années..."));
    }

    void salaireRefuseAvantLesAnnees() {
        // The exit rule meets the empty text as the focus goes to the button:
        // one error box, no years message, and the button is not left down.
        saisirSalaire(QString());
        focaliser(ui().SMB5A);
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte,
                 QStringLiteral("'' n'est pas une valeur en virgule flottante correcte."));
        QVERIFY(!ui().Calculer->isDown());
        QCOMPARE(resultats(), TextesInitiaux);

        // Run from the keyboard, the command itself reports the empty text.
        focaliser(ui().Calculer);
        QTest::keyClick(ui().Calculer, Qt::Key_Space);
        const auto vues2 = boites.prendre();
        QCOMPARE(vues2.size(), 1);
        QCOMPARE(vues2[0].texte, vues[0].texte);
    }

    void enfantsRefusesLaissentLeDernierChamp() {
        // A first full calculation fills every field; NetMAF becomes 42728.00.
        saisirSalaire(QStringLiteral("60000"));
        taperAnnees(QStringLiteral("40"));
        cliquer(ui().SF->bouton(2));
        cliquer(ui().AllFam->bouton(1));
        ui().NbrEnf->setEditText(QStringLiteral("6"));
        cliquer(ui().Calculer);
        QCOMPARE(ui().NetMAF->text(), QStringLiteral("42728.00"));

        saisirSalaire(QStringLiteral("40000"));
        ui().NbrEnf->setEditText(QStringLiteral("abc"));
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, QStringLiteral("'abc' n'est pas une valeur entière correcte."));
        QCOMPARE(vues[0].icone, QMessageBox::Critical);
        QCOMPARE(vues[0].titre, Titre);
        // With the children text refused, the fields before NetMAF are recomputed from 40000 (SalP
        // 32000.00, MajC 0.00 for situation 2), while NetMAF keeps the 42728.00 of the earlier
        // calculation.
        QCOMPARE(resultats(), (QStringList{"100%", "80%", "32000.00", "640.00", "2035.60", "0.00",
                                           "0.00", "0.00", "29324.40", "42728.00"}));
    }

    // A text of any characters is quoted whole in the error box: a lone
    // surrogate as U+FFFD, one for each, never paired with its neighbour; a
    // NUL and a byte-order mark kept; and the fields take no more than they
    // hold.
    void textesQuelconquesCitesEntiers_data() {
        QTest::addColumn<QString>("enfants");
        QTest::addColumn<QString>("cite");
        // Builds the QString from the explicit length, so the embedded NUL in the "nul" row is
        // kept.
        const auto u = [](std::u16string_view s) {
            return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
        };
        QTest::newRow("haut seul") << u(u"\xD800") << u(u"\xFFFD");
        QTest::newRow("bas avant une lettre") << u(u"\xDC00\x00E9") << u(u"\xFFFD\x00E9");
        // The first high surrogate has no low one after it and becomes U+FFFD. The second pairs
        // with the following low surrogate into U+10000.
        QTest::newRow("deux hauts puis un bas") << u(u"\xD800\xD800\xDC00") << u(u"\xFFFD\U00010000");
        QTest::newRow("nul") << u(std::u16string_view(u"a\0b", 3)) << u(std::u16string_view(u"a\0b", 3));
        // (QString::fromUtf16 would take a leading mark for the text's byte order.)
        const QString marque = QString(QChar(0xFEFF)) + QStringLiteral("7");
        QTest::newRow("marque d'ordre") << marque << marque;
    }

    void textesQuelconquesCitesEntiers() {
        QFETCH(QString, enfants);
        QFETCH(QString, cite);
        saisirSalaire(QStringLiteral("40000"));
        taperAnnees(QStringLiteral("32"));
        // The allowance is switched on so that the children text is read, and the quoted text must
        // match the expected one exactly.
        cliquer(ui().AllFam->bouton(1));
        ui().NbrEnf->setEditText(enfants);
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, "'" + cite + "' n'est pas une valeur entière correcte.");
    }

    void champsBornes() {
        // Every line edit of the window has the same length limit, including those inside the
        // combo boxes.
        for (QLineEdit* edition : w->findChildren<QLineEdit*>())
            QCOMPARE(edition->maxLength(), static_cast<int>(pension::LongueurMaximaleTexte));
        // QLineEdit::setText cuts the text to maxLength, so the 100000 nines are cut to the limit.
        ui().NbrEnf->lineEdit()->setText(QString(100000, QLatin1Char('9')));
        QCOMPARE(ui().NbrEnf->currentText().size(), static_cast<int>(pension::LongueurMaximaleTexte));
    }

    void effacer() {
        saisirSalaire(QStringLiteral("40000"));
        taperAnnees(QStringLiteral("32"));
        cliquer(ui().Calculer);
        QVERIFY(resultats() != TextesInitiaux);
        // Effacer resets only the results. The inputs keep their values: the salary stays as
        // reformatted when it was left, and the years and situation are unchanged.
        cliquer(ui().Effacer);
        QCOMPARE(resultats(), TextesInitiaux);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("40000.00"));
        QCOMPARE(ui().NBA->currentText(), QStringLiteral("32"));
        QCOMPARE(ui().SF->indexChoisi(), 1);
    }

    void fermerEtBoutonDeFermeture_data() {
        QTest::addColumn<bool>("bouton");
        QTest::newRow("Fermer") << true;
        QTest::newRow("bouton de fermeture") << false;
    }

    void fermerEtBoutonDeFermeture() {
        QFETCH(bool, bouton);
        // The close button and a close() call must behave the same way: the window is hidden and
        // the program is asked to end.
        if (bouton)
            cliquer(ui().Fermer);
        else
            w->close();
        QVERIFY(!w->isVisible());
        // The end of the program was asked for: the event loop ends at once,
        // with status 0 (a safety timer would end it with 1).
        QTimer garde;
        garde.setSingleShot(true);
        connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        garde.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // ------------------------------------------------------------ banner

    void banniereALActivation() {
        // At start the banner shows its full text and its 200 ms timer is running.
        QCOMPARE(w->controles().DefilInfo->text(), TRetCalc::TexteDefil);
        QCOMPARE(w->Timer1().interval(), 200);
        QVERIFY(w->Timer1().isActive());
    }

    void banniereTourne() {
        // The timer is stopped so ticks run only when called by hand. Each tick moves the first
        // character to the end ("abcd" becomes "bcda"), so after as many ticks as characters the
        // text is whole again.
        w->Timer1().stop();
        const QString texte = TRetCalc::TexteDefil;
        QVERIFY(texte.startsWith(QChar(0xA7)) && texte.endsWith(QChar(0xA7)));
        w->Timer1Timer();
        QCOMPARE(ui().DefilInfo->text(), texte.mid(1) + texte.at(0));
        for (qsizetype i = 1; i < texte.size(); ++i)
            w->Timer1Timer();
        QCOMPARE(ui().DefilInfo->text(), texte);

        // An empty text and a one-character text come out of a tick unchanged.
        ui().DefilInfo->setText(QString());
        w->Timer1Timer();
        QCOMPARE(ui().DefilInfo->text(), QString());
        ui().DefilInfo->setText(QStringLiteral("x"));
        w->Timer1Timer();
        QCOMPARE(ui().DefilInfo->text(), QStringLiteral("x"));
    }

    void banniereNeRepartQueDepuisUneAutreFenetre() {
        w->Timer1().stop();
        // One tick leaves the banner moved away from its starting text, so a restart would show.
        w->Timer1Timer();
        const QString avance = ui().DefilInfo->text();
        // A message box opening and closing does not restart it.
        cliquer(ui().Calculer);
        QCOMPARE(boites.prendre().size(), 1);
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(ui().DefilInfo->text(), avance);
        // Another window of the program, then back: restarted.
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Activating another window of the program and then this window again puts the banner back
        // to its full text.
        QCOMPARE(ui().DefilInfo->text(), TRetCalc::TexteDefil);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestFenetre)
#include "test_fenetre.moc"
