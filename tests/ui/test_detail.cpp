// The detail of a calculation in the window: each result field's own
// explanation, the command of their context menus and its shortcut, the
// detail window with its "Et si…" view, and the sheet it writes as PDF.
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

#include "Affichage.h"
#include "ComboSaisie.h"
#include "Explication.h"
#include "FenetreDetail.h"
#include "FixtureFenetre.h"
#include "OngletEtSi.h"
#include "RadioGroup.h"
#include "RetUnit.h"
#include "TextesQt.h"
#include "ui_RetUnit.h"

namespace {

// The caption actionDetail looks for in a context menu; it must match the entry's text exactly,
// ellipsis included, or the command is reported missing.
const QString TexteAction = QStringLiteral("Détail du calcul…");

// The inputs of one case, as typed and chosen in the window.
struct Cas {
    QString salaire;
    QString annees;
    // Index of the marital-status button, passed to SF->bouton and used to pick SF->entrees() when
    // the detail and the sheet are checked.
    int situation = 1;
    // Index of the allowance button; fenetreDuDetail expects 1 to read "Oui" in the detail and 0
    // to read "Non".
    int allocation = 0;
    // Kept as text, like the salary and the years, so that a refused count such as "abc" can be
    // typed, as the refusal tests do.
    QString enfants = QStringLiteral("0");
};

// The engine's own explanation of the same inputs.
pension::TAffichage Reference(const Cas& c) {
    // The two choices become their decimal digits, so situation 1 is given to the engine as "1",
    // the same text the Calculate command reads.
    const std::string salaire = c.salaire.toStdString(), annees = c.annees.toStdString(),
                      situation = std::to_string(c.situation),
                      allocation = std::to_string(c.allocation), enfants = c.enfants.toStdString();
    pension::TSaisie s;
    s.SMB5A = salaire;
    s.NBA = annees;
    s.SF = situation;
    s.AllFam = allocation;
    s.NbrEnf = enfants;
    // The second argument is named detail; the tests read a.calcul->etapes from this result, which
    // both Explication and TexteExplication take.
    return pension::CalculerAffichage(s, /*detail=*/true);
}

// The inputs of the case as the Calculate command reads them.
pension::TTextesSaisie Saisie(const Cas& c) {
    // The same five texts in the order salary, years, situation, allowance, children; callers take
    // .saisie() of it to get the model's input for VueEtSi, ChercherCible and CourbeSalaire.
    return {c.salaire.toStdString(), c.annees.toStdString(), std::to_string(c.situation),
            std::to_string(c.allocation), c.enfants.toStdString()};
}

// Index champ is cast to pension::Champ, and the tests pass the index of a field in champs(), so
// that array must list the fields in the order of the enum.
QString Explication(const pension::TAffichage& a, std::size_t champ) {
    return QString::fromStdString(
        pension::ExplicationChamp(a.calcul->etapes, static_cast<pension::Champ>(champ)));
}

// Every text the toolkit looks up while it is installed, in order: it is
// asked first and answers nothing, so the lookups go on to the
// translations.
class EspionTextes : public QTranslator {
public:
    // One lookup, its three C strings copied so they can be read after the translator is removed.
    struct Recherche {
        QByteArray contexte, source, desambiguisation;
    };
    // Mutable because translate is const and still has to record every lookup.
    mutable QList<Recherche> recherches;
    QString translate(const char* contexte, const char* source, const char* desambiguisation,
                      int) const override {
        // Null and empty sources are skipped, so only real texts are later checked for a French
        // translation.
        if (source != nullptr && *source != '\0')
            recherches.append({contexte, source, desambiguisation});
        return {};
    }
    // The spy loads no catalogue, so it reports content of its own rather than the default
    // emptiness.
    bool isEmpty() const override { return false; }
};

// Shows every page of the tabs of a dialog, so that each is laid out with
// its texts.
void MontrerOnglets(QWidget& dialogue) {
    for (QTabWidget* onglets : dialogue.findChildren<QTabWidget*>())
        for (int i = 0; i < onglets->count(); ++i) {
            // Each page is made current and events are processed, so a page's widgets are built
            // and laid out, and look up their texts, while the spy is installed.
            onglets->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
}

// The texts a dialog shows: its title, its tabs, captions, buttons, frames
// and the entries of its lists.
QStringList TextesMontres(QWidget& dialogue) {
    // The title comes first; the rest follows the kinds of widgets in turn, not their order on
    // screen.
    QStringList textes{dialogue.windowTitle()};
    for (QTabWidget* onglets : dialogue.findChildren<QTabWidget*>())
        for (int i = 0; i < onglets->count(); ++i)
            textes << onglets->tabText(i);
    for (QLabel* l : dialogue.findChildren<QLabel*>())
        textes << l->text();
    // QAbstractButton also covers radio buttons, check boxes and tool buttons, so their captions
    // are gathered as well.
    for (QAbstractButton* b : dialogue.findChildren<QAbstractButton*>())
        textes << b->text();
    for (QGroupBox* g : dialogue.findChildren<QGroupBox*>())
        textes << g->title();
    for (QComboBox* c : dialogue.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            textes << c->itemText(i);
    // Widgets with no caption give empty strings; removing them leaves only the texts actually
    // shown.
    textes.removeAll(QString());
    return textes;
}

// Runs a program of poppler-utils and gives its standard output.
QString Lancer(const QString& programme, const QStringList& arguments) {
    QProcess p;
    // The program runs synchronously; the call waits at most 30 seconds for it to end.
    p.start(programme, arguments);
    // On a timeout, a crash or a non-zero exit, a French failure sentence with the program's error
    // output is returned instead; callers then fail their contains checks and print this text.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("échec de %1 : %2")
            .arg(programme, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Lets QTest::addColumn<Cas> and QFETCH carry the struct through the data-driven tests.
Q_DECLARE_METATYPE(Cas)

class TestDetail : public QObject {
    Q_OBJECT

    TRetCalc* w = nullptr;
    // Started in init and stopped in cleanup; a test takes the boxes seen with prendre() and reads
    // each one's texte, and cleanup fails on any box no test took.
    RepondeurBoites boites;

    // The window's generated controls, through which every test reaches the fields and buttons.
    const Ui::TRetCalc& ui() const { return w->controles(); }
    // The ten result fields in one order, shared by a.textes, fiche().resultats and the indices
    // given to Explication.
    std::array<QLineEdit*, 10> champs() const {
        return {ui().TxReel, ui().TxMax, ui().SalP,    ui().RSS,  ui().RIRG,
                ui().MajC,   ui().Rev12, ui().CompDif, ui().NetM, ui().NetMAF};
    }
    // The accessible description, which the tests expect to equal the field's tooltip once a
    // calculation explains it and to be empty otherwise.
    static QString Description(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }
    void focaliser(QWidget* cible) {
        // Waiting for activation first: setFocus in an inactive window only takes effect once the
        // window becomes active, so hasFocus would stay false.
        QTRY_VERIFY(w->isActiveWindow());
        cible->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(cible->hasFocus());
    }
    void cliquer(QAbstractButton* bouton) {
        // A radio button is clicked 6 pixels from its left edge at half height, over its
        // indicator, because the centre of a wide radio button can fall outside the area it
        // answers to.
        const QPoint point = qobject_cast<QRadioButton*>(bouton) ? QPoint(6, bouton->height() / 2)
                                                                 : bouton->rect().center();
        QTest::mouseClick(bouton, Qt::LeftButton, {}, point);
    }
    void calculer(const Cas& c) {
        // The salary is set directly; the years are typed into the combo after selecting its text,
        // so the keys replace the former value rather than append to it.
        ui().SMB5A->setText(c.salaire);
        focaliser(ui().NBA);
        ui().NBA->lineEdit()->selectAll();
        QTest::keyClicks(ui().NBA, c.annees);
        // Typing must have matched one of the combo's entries; otherwise Calculate would show the
        // box asking to choose the number of years.
        QVERIFY(ui().NBA->entreeChoisie());
        cliquer(ui().SF->bouton(c.situation));
        cliquer(ui().AllFam->bouton(c.allocation));
        ui().NbrEnf->setEditText(c.enfants);
        cliquer(ui().Calculer);
    }
    // The context menu of an edit, as a right click opens it.
    QMenu* ouvrirMenu(QLineEdit* edition) {
        // A mouse-reason event at the centre of the edit, with the matching global position, as a
        // right click would send it.
        QContextMenuEvent clic(QContextMenuEvent::Mouse, edition->rect().center(),
                               edition->mapToGlobal(edition->rect().center()));
        QApplication::sendEvent(edition, &clic);
        QMenu* menu = nullptr;
        // QTRY_VERIFY returns from the function it fails in, so it is wrapped in a lambda
        // returning nothing; on timeout menu stays null and callers check that.
        [&] { QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))); }();
        return menu;
    }
    static QAction* actionDetail(QMenu* menu) {
        // Matched by exact text; null when absent, which verifierMenus uses for the edits that
        // must not carry the command.
        for (QAction* a : menu->actions())
            if (a->text() == TexteAction)
                return a;
        return nullptr;
    }
    void fermerMenu(QMenu* menu) {
        // The menu is closed and its popup waited away, then the main window is made active again,
        // so the next menu or focus change starts from the same state.
        menu->close();
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Checks the command in every result field's menu, enabled or not, and
    // in no other edit's.
    void verifierMenus(bool actif) {
        // Each of the ten result fields gets its own menu, opened and closed in turn.
        for (QLineEdit* champ : champs()) {
            QMenu* menu = ouvrirMenu(champ);
            QVERIFY(menu != nullptr);
            QAction* action = actionDetail(menu);
            QVERIFY2(action != nullptr, qPrintable(champ->objectName()));
            QCOMPARE(action->isEnabled(), actif);
            // Ctrl+D is the shortcut the keyboard test raccourciDesChampsDeResultat also presses.
            QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
            QVERIFY(action->isShortcutVisibleInContextMenu());
            fermerMenu(menu);
        }
        // The salary edit and the edit inside the years combo keep the toolkit's plain menu,
        // without the command.
        for (QLineEdit* autre : {ui().SMB5A, ui().NBA->lineEdit()}) {
            QMenu* menu = ouvrirMenu(autre);
            QVERIFY(menu != nullptr);
            QVERIFY(actionDetail(menu) == nullptr);
            fermerMenu(menu);
        }
    }
    TFenetreDetail* detailOuvert() const {
        // Detail windows are children of the main window; the last one found is returned, or null
        // when none is open.
        const auto fenetres = w->findChildren<TFenetreDetail*>();
        return fenetres.isEmpty() ? nullptr : fenetres.last();
    }
    // The detail of the case calculated, on its "Et si…" tab.
    TOngletEtSi* ouvrirEtSi() {
        // Opens the detail of the case last calculated, then shows its "Et si…" page before
        // waiting for the window to be exposed.
        w->DetailClick();
        TFenetreDetail* detail = detailOuvert();
        // Null when no window opened or it was never exposed; every caller verifies the result
        // before using it.
        if (detail == nullptr)
            return nullptr;
        detail->findChild<QTabWidget*>()->setCurrentWidget(detail->etSi());
        if (!QTest::qWaitForWindowExposed(detail))
            return nullptr;
        return detail->etSi();
    }
    void ajouterCas() {
        // The four rows shared by the data functions of the tooltip, window, what-if and sheet
        // tests.
        QTest::addColumn<Cas>("cas");
        QTest::newRow("conjoint et deux enfants") << Cas{"40000", "32", 1, 1, "2"};
        QTest::newRow("plancher, revalorisation et complément") << Cas{"20000", "20", 0, 0, "0"};
        QTest::newRow("taux plafonné, six enfants") << Cas{"60000", "40", 2, 1, "6"};
        QTest::newRow("plancher, sept enfants") << Cas{"20000", "20", 1, 1, "7"};
    }

private slots:
    void init() {
        // A fresh window for each test, also assigned to the global RetCalc.
        w = new TRetCalc;
        RetCalc = w;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        boites.repondreAvecTouche(0);
        // The responder starts only once the window is active, after being told which key to
        // answer with.
        boites.demarrer();
    }

    void cleanup() {
        // Stopped before reading, so the boxes it lists are final; any box a test left untaken
        // fails the test with its text.
        boites.arreter();
        const auto restantes = boites.prendre();
        for (const BoiteVue& b : restantes)
            QFAIL(qPrintable("boîte inattendue : " + b.texte));
        // The window is deleted with its children, detail windows included, so no test sees
        // another's.
        delete w;
        w = nullptr;
    }

    // ------------------------------------------------------------ tooltips

    void explicationsDesChamps_data() { ajouterCas(); }

    void explicationsDesChamps() {
        QFETCH(Cas, cas);
        for (QLineEdit* champ : champs()) {
            // Before any calculation no field has a tooltip or an accessible description.
            QVERIFY(champ->toolTip().isEmpty());
            QVERIFY(Description(champ).isEmpty());
        }
        calculer(cas);
        const pension::TAffichage a = Reference(cas);
        // nbEcrits is 10 when the engine wrote all ten fields for these cases.
        QCOMPARE(a.nbEcrits, 10u);
        for (std::size_t i = 0; i < 10; ++i) {
            QLineEdit* champ = champs()[i];
            const QString texte = champ->text();
            // The window shows exactly the engine's text for each field, which the figure search
            // below relies on.
            QCOMPARE(texte, QString::fromStdString(a.textes[i]));
            const QString bulle = champ->toolTip();
            QVERIFY2(!bulle.isEmpty(), qPrintable(champ->objectName()));
            // Each tooltip is the engine's explanation for that very field, and its accessible
            // description repeats it.
            QCOMPARE(bulle, Explication(a, i));
            QCOMPARE(Description(champ), bulle);
            // Each field's own figure, as a whole number of the text: a
            // field explained by another's sentences would miss it.
            if (texte != QStringLiteral("0.00")) {
                // For a text such as "31824.40", the pattern matches in "net : 31824.40." but not
                // inside "131824.40" or "31824.405": no digit or dot may precede it and no digit
                // may follow.
                const QRegularExpression nombre(QStringLiteral("(?<![0-9.])%1(?![0-9])")
                                                    .arg(QRegularExpression::escape(texte)));
                QVERIFY2(bulle.contains(nombre),
                         qPrintable(champ->objectName() + " " + texte + " : " + bulle));
            }
        }
    }

    void explicationsRetirees_data() {
        // Each row names the gesture to make and the text of the one box it must show, empty when
        // none.
        QTest::addColumn<QString>("geste");
        QTest::addColumn<QString>("boite");
        QTest::newRow("Effacer") << "effacer"
                                 << "";
        QTest::newRow("salaire refusé") << "salaire"
                                        << "'' n'est pas une valeur en virgule flottante correcte.";
        QTest::newRow("années manquantes") << "manquantes"
                                           << "Choisir Nombre Années...";
        QTest::newRow("années refusées") << "refusees"
                                         << "'abc' n'est pas une valeur entière correcte.";
    }

    void explicationsRetirees() {
        // Whatever takes the figures away takes their explanations with
        // them, and the detail command is greyed.
        QFETCH(QString, geste);
        QFETCH(QString, boite);
        calculer({"40000", "32", 1, 1, "2"});
        QVERIFY(!ui().NetMAF->toolTip().isEmpty());
        if (geste == QStringLiteral("effacer")) {
            cliquer(ui().Effacer);
        } else if (geste == QStringLiteral("salaire")) {
            // An empty salary, then Calculate pressed with the space key while focused, which
            // gives the floating-point refusal box of the data row.
            ui().SMB5A->setText(QString());
            focaliser(ui().Calculer);
            QTest::keyClick(ui().Calculer, Qt::Key_Space);
        } else if (geste == QStringLiteral("manquantes")) {
            focaliser(ui().NBA);
            ui().NBA->lineEdit()->selectAll();
            // "45" matches no entry of the years list, so entreeChoisie is false and Calculate
            // asks to choose the number of years.
            QTest::keyClicks(ui().NBA, QStringLiteral("45"));
            QVERIFY(!ui().NBA->entreeChoisie());
            cliquer(ui().Calculer);
        } else {
            // setEditText counts as a chosen entry, so Calculate goes on and refuses "abc" as an
            // integer.
            ui().NBA->setEditText(QStringLiteral("abc"));
            QVERIFY(ui().NBA->entreeChoisie());
            cliquer(ui().Calculer);
        }
        const auto vues = boites.prendre();
        // Exactly one box for the refusals and none for Effacer, checked before the fields so the
        // box text is reported first.
        QCOMPARE(vues.size(), boite.isEmpty() ? 0 : 1);
        if (!boite.isEmpty())
            QCOMPARE(vues[0].texte, boite);
        for (QLineEdit* champ : champs()) {
            QVERIFY2(champ->toolTip().isEmpty(), qPrintable(champ->objectName()));
            QVERIFY(Description(champ).isEmpty());
        }
        // Whatever the gesture, every result field's command is greyed afterwards.
        verifierMenus(false);
    }

    void enfantsRefusesLaissentLeDernierSansExplication() {
        calculer({"60000", "40", 2, 1, "6"});
        // The net with allowance of the first case, kept in view to check that the refused
        // calculation leaves it shown.
        QCOMPARE(ui().NetMAF->text(), QStringLiteral("42728.00"));
        QVERIFY(!ui().NetMAF->toolTip().isEmpty());

        // A new salary and an unreadable children count: the fields before the last one are
        // rewritten, the last one keeps its figure.
        const Cas refuse{"40000", "40", 2, 1, "abc"};
        ui().SMB5A->setText(refuse.salaire);
        ui().NbrEnf->setEditText(refuse.enfants);
        cliquer(ui().Calculer);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, QStringLiteral("'abc' n'est pas une valeur entière correcte."));

        // The nine fields written explain the new figures; the last one,
        // which still shows the former net, explains nothing.
        const pension::TAffichage a = Reference(refuse);
        // With the children refused the engine writes nine fields, so indices 0 to 8 are compared
        // and NetMAF is left out.
        QCOMPARE(a.nbEcrits, 9u);
        for (std::size_t i = 0; i < 9; ++i) {
            QVERIFY(!champs()[i]->toolTip().isEmpty());
            QCOMPARE(champs()[i]->toolTip(), Explication(a, i));
            QCOMPARE(Description(champs()[i]), champs()[i]->toolTip());
        }
        QCOMPARE(ui().NetMAF->text(), QStringLiteral("42728.00"));
        QVERIFY(ui().NetMAF->toolTip().isEmpty());
        QVERIFY(Description(ui().NetMAF).isEmpty());

        // The detail is that of the nine fields: no allowance in it.
        verifierMenus(true);
        focaliser(ui().NetM);
        // The shortcut pressed in a result field opens the detail, here for the partly written
        // case.
        QTest::keyClick(ui().NetM, Qt::Key_D, Qt::ControlModifier);
        TFenetreDetail* detail = nullptr;
        QTRY_VERIFY((detail = detailOuvert()) != nullptr);
        QCOMPARE(detail->texte(),
                 QString::fromStdString(pension::TexteExplication(a.calcul->etapes)));
        QVERIFY(!detail->texte().contains(QStringLiteral("Allocation familiale")));
        // The sheet's tenth result is empty even though the field still shows the former net, and
        // the children count is kept as typed.
        QVERIFY(detail->fiche().resultats[9].isEmpty());
        QCOMPARE(detail->fiche().enfants, QStringLiteral("abc"));
    }

    // ------------------------------------------------------------ command

    void commandeDuMenuContextuel() {
        // Greyed in every result field before a calculation, enabled in each after it.
        verifierMenus(false);
        calculer({"40000", "32", 1, 1, "2"});
        verifierMenus(true);
        QMenu* menu = ouvrirMenu(ui().CompDif);
        QVERIFY(menu != nullptr);
        // Triggered while the menu is open, as a click on the entry would; the detail opens once
        // the menu is gone.
        actionDetail(menu)->trigger();
        fermerMenu(menu);
        QTRY_VERIFY(detailOuvert() != nullptr && detailOuvert()->isVisible());
    }

    // "Copier" in a result field's menu: the selection when there is one,
    // the whole value otherwise.
    void copierUnChampDeResultat() {
        calculer({"40000", "32", 1, 1, "2"});
        // The toolkit's copy command, its shortcut after a tab.
        const auto copier = [](QMenu* menu) {
            // The toolkit's caption may be translated, so Copy is found by the shortcut it ends
            // with, for instance "\tCtrl+C" where Copy is Ctrl+C.
            const QString raccourci = QLatin1Char('\t') + QKeySequence(QKeySequence::Copy).toString(
                                                              QKeySequence::NativeText);
            for (QAction* action : menu->actions())
                if (action->text().endsWith(raccourci))
                    return action;
            // The cast gives both returns the same type, so the lambda's return type is QAction*.
            return static_cast<QAction*>(nullptr);
        };
        for (QLineEdit* champ : {ui().RIRG, ui().NetMAF, ui().TxReel}) {
            champ->deselect();
            // The clipboard is seeded with "avant", so a copy that did nothing fails the
            // comparison instead of passing on an earlier value.
            QApplication::clipboard()->setText(QStringLiteral("avant"));
            QMenu* menu = ouvrirMenu(champ);
            QVERIFY(menu != nullptr);
            QAction* action = copier(menu);
            QVERIFY2(action != nullptr, "pas de commande Copier dans le menu");
            QVERIFY(action->isEnabled());
            action->trigger();
            fermerMenu(menu);
            // With nothing selected, the whole value of the field is copied.
            QCOMPARE(QApplication::clipboard()->text(), champ->text());
        }
        // The first three characters are selected, so for "31824.40" only "318" is expected on the
        // clipboard.
        ui().NetM->setSelection(0, 3);
        QVERIFY(ui().NetM->hasSelectedText());
        QMenu* menu = ouvrirMenu(ui().NetM);
        QVERIFY(menu != nullptr);
        QVERIFY(copier(menu)->isEnabled());
        copier(menu)->trigger();
        fermerMenu(menu);
        QCOMPARE(QApplication::clipboard()->text(), ui().NetM->text().left(3));
        // The average gross's menu is the toolkit's own: nothing selected,
        // nothing to copy.
        ui().SMB5A->deselect();
        menu = ouvrirMenu(ui().SMB5A);
        QVERIFY(menu != nullptr);
        // In the salary edit Copy is present but disabled while nothing is selected.
        QVERIFY(copier(menu) != nullptr && !copier(menu)->isEnabled());
        fermerMenu(menu);
    }

    void raccourciDesChampsDeResultat() {
        // Nothing to detail before a calculation.
        focaliser(ui().RIRG);
        QTest::keyClick(ui().RIRG, Qt::Key_D, Qt::ControlModifier);
        // A short wait gives the shortcut a chance to open a window before checking that none did.
        QTest::qWait(20);
        QVERIFY(detailOuvert() == nullptr);

        calculer({"40000", "32", 1, 1, "2"});
        // In the average gross, the key goes to its filter, as before.
        focaliser(ui().SMB5A);
        // The cursor goes to the end without selecting; a Ctrl+D taken by the edit then has
        // nothing to act on, and the salary stays as calculation formatted it, "40000" shown as
        // "40000.00".
        ui().SMB5A->end(false);
        QTest::keyClick(ui().SMB5A, Qt::Key_D, Qt::ControlModifier);
        QTest::qWait(20);
        QVERIFY(detailOuvert() == nullptr);
        QCOMPARE(ui().SMB5A->text(), QStringLiteral("40000.00"));

        for (QLineEdit* champ : {ui().RIRG, ui().NetMAF}) {
            focaliser(champ);
            QTest::keyClick(champ, Qt::Key_D, Qt::ControlModifier);
            // The shortcut works in a field whether or not a detail window is already open.
            QTRY_VERIFY(detailOuvert() != nullptr && detailOuvert()->isVisible());
            // One detail window at a time.
            QTRY_COMPARE(w->findChildren<TFenetreDetail*>().size(), 1);
            // The main window is made active again, so focaliser can focus the next field.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
        // The calculator window is as it was designed.
        QCOMPARE(w->size(), QSize(TRetCalc::Largeur, TRetCalc::Hauteur));
    }

    // ------------------------------------------------------------ window

    void fenetreDuDetail_data() { ajouterCas(); }

    void fenetreDuDetail() {
        QFETCH(Cas, cas);
        calculer(cas);
        w->DetailClick();
        TFenetreDetail* detail = detailOuvert();
        QVERIFY(detail != nullptr);
        // Waiting for exposure before reading the window, so its layout and texts are in place.
        QVERIFY(QTest::qWaitForWindowExposed(detail));
        QCOMPARE(detail->windowTitle(), QStringLiteral("Détail du calcul"));
        const QString attendu =
            QString::fromStdString(pension::TexteExplication(Reference(cas).calcul->etapes));
        QCOMPARE(detail->texte(), attendu);
        auto* texte = detail->findChild<QPlainTextEdit*>();
        // Read-only but selectable by mouse and keyboard, so the explanation can be copied without
        // being edited.
        QVERIFY(texte->isReadOnly());
        QVERIFY(texte->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(texte->textInteractionFlags() & Qt::TextSelectableByKeyboard);

        // The inputs as they were given, the texts of the ten fields.
        QCOMPARE(detail->fiche().salaire, ui().SMB5A->text());
        QCOMPARE(detail->fiche().annees, cas.annees);
        QCOMPARE(detail->fiche().situation, ui().SF->entrees()[cas.situation]);
        // The allowance is written in words, "Oui" for index 1 and "Non" otherwise.
        QCOMPARE(detail->fiche().allocation,
                 cas.allocation == 1 ? QStringLiteral("Oui") : QStringLiteral("Non"));
        for (std::size_t i = 0; i < 10; ++i)
            QCOMPARE(detail->fiche().resultats[i], champs()[i]->text());

        QStringList boutons;
        for (QAbstractButton* b : detail->findChild<QDialogButtonBox*>()->buttons())
            boutons << b->text();
        // Sorted, so the order in which the button box lays out its buttons does not matter.
        boutons.sort();
        QCOMPARE(boutons, (QStringList{"Copier", "Enregistrer en PDF…", "Fermer", "Imprimer…"}));

        // Cleared first, so the mime data read below can only come from the Copy button.
        QApplication::clipboard()->clear();
        // Finds a button of the box by its caption; null when none has it.
        const auto bouton = [&](const QString& nom) {
            for (QAbstractButton* b : detail->findChild<QDialogButtonBox*>()->buttons())
                if (b->text() == nom)
                    return b;
            return static_cast<QAbstractButton*>(nullptr);
        };
        cliquer(bouton(QStringLiteral("Copier")));
        // On the clipboard: the inputs as given, the ten results with their
        // captions, then the whole explanation, as text and as a table.
        const QMimeData* copie = QApplication::clipboard()->mimeData();
        QVERIFY(copie != nullptr);
        QVERIFY(copie->hasText());
        QVERIFY(copie->hasHtml());
        const QString copieTexte = copie->text();
        const QString html = copie->html();
        QVERIFY2(copieTexte.startsWith(QStringLiteral("Calcul de Pension Retraite — Détail du calcul\n")),
                 qPrintable(copieTexte));
        QVERIFY2(copieTexte.endsWith(QStringLiteral("\nExplication\n") + attendu), qPrintable(copieTexte));
        // The five inputs as caption and value; the group boxes' titles get a colon added, the
        // labels already carry theirs.
        const QList<std::pair<QString, QString>> lignes = {
            {ui().Label1->text(), ui().SMB5A->text()},
            {ui().Label4->text(), ui().NBA->currentText()},
            {ui().SF->title() + ':', ui().SF->entrees()[cas.situation]},
            {ui().AllFam->title() + ':', ui().AllFam->entrees()[cas.allocation]},
            {ui().GroupBox3->title() + ':', ui().NbrEnf->currentText()},
        };
        for (const auto& [libelle, valeur] : lignes) {
            // In the text form each input is a line of its own, "caption", tab, "value"; in the
            // HTML form it is a row of two cells, both escaped.
            QVERIFY2(copieTexte.contains(QStringLiteral("\n") + libelle + QLatin1Char('\t') + valeur +
                                    QLatin1Char('\n')),
                     qPrintable(libelle + " " + valeur + "\n" + copieTexte));
            QVERIFY2(html.contains(QStringLiteral("<tr><td>") + libelle.toHtmlEscaped() +
                                   QStringLiteral("</td><td>") + valeur.toHtmlEscaped() +
                                   QStringLiteral("</td></tr>")),
                     qPrintable(libelle + "\n" + html));
        }
        // Labels whose buddy is a read-only line edit are the result fields' captions; each gives
        // a line "caption", tab, "value" in the copy.
        for (QLabel* libelle : w->findChildren<QLabel*>()) {
            auto* champ = qobject_cast<QLineEdit*>(libelle->buddy());
            if (champ == nullptr || !champ->isReadOnly())
                continue;
            const QString ligne = libelle->text() + QLatin1Char('\t') + champ->text();
            QVERIFY2(copieTexte.contains(QStringLiteral("\n") + ligne + QLatin1Char('\n')),
                     qPrintable(ligne + "\n" + copieTexte));
            // The HTML check takes the result's text unescaped, as the figures hold no characters
            // HTML would change.
            QVERIFY(html.contains(QStringLiteral("<td>") + champ->text() + QStringLiteral("</td>")));
        }
        // A table that a document keeps as one: ten results and five inputs
        // in its rows, with the explanation's steps.
        QTextDocument document;
        document.setHtml(html);
        const QTextTable* tableau = nullptr;
        for (QTextFrame* cadre : document.rootFrame()->childFrames())
            if ((tableau = qobject_cast<QTextTable*>(cadre)))
                break;
        QVERIFY(tableau != nullptr);
        QCOMPARE(tableau->columns(), 2);
        // The table's rows add up as 4, plus 5 inputs, plus 10 results, plus one per step: with 12
        // steps, 31 rows.
        QCOMPARE(tableau->rows(), 4 + 5 + 10 + static_cast<int>(Reference(cas).calcul->etapes.size()));
        // A QPointer turns null when the window is destroyed, so clicking Fermer must delete the
        // window, not only hide it.
        const QPointer<TFenetreDetail> garde = detail;
        cliquer(bouton(QStringLiteral("Fermer")));
        QTRY_VERIFY(garde.isNull());
    }

    // ------------------------------------------------------------ what if

    void etSiCourbesDuModele_data() { ajouterCas(); }

    // The view's curves are the model's, point for point, and drawn where
    // the model places them: the case ringed, the net's line through each
    // point, the list of thresholds and zones under it.
    void etSiCourbesDuModele() {
        QFETCH(Cas, cas);
        calculer(cas);
        TOngletEtSi* etSi = ouvrirEtSi();
        QVERIFY(etSi != nullptr);
        // The "Et si…" page is the second tab of the detail window.
        QCOMPARE(detailOuvert()->findChild<QTabWidget*>()->tabText(1), QStringLiteral("Et si…"));
        QVERIFY(etSi->erreur().empty());
        // The model's own view of the same inputs, against which each curve is compared point for
        // point.
        const pension::TEtSi attendu = pension::VueEtSi(Saisie(cas).saisie());
        for (const pension::Variable v : {pension::Variable::Salaire, pension::Variable::Annees}) {
            // Clicking a variable's button must check it and redraw the graph with that variable's
            // curve.
            cliquer(etSi->choixCourbe(v));
            QVERIFY(etSi->choixCourbe(v)->isChecked());
            const pension::TCourbe& modele =
                v == pension::Variable::Salaire ? attendu.salaire : attendu.annees;
            TGraphiqueEtSi* g = etSi->graphique();
            const pension::TCourbe& vue = g->courbe();
            QCOMPARE(vue.titre, modele.titre);
            QCOMPARE(g->accessibleName(), QString::fromStdString(modele.titre));
            QCOMPARE(g->accessibleDescription(), QString::fromStdString(modele.description));
            QCOMPARE(vue.points.size(), modele.points.size());
            for (std::size_t i = 0; i < vue.points.size(); ++i) {
                QCOMPARE(vue.points[i].entree, modele.points[i].entree);
                QCOMPARE(vue.points[i].textes, modele.points[i].textes);
                QCOMPARE(vue.points[i].bulle, modele.points[i].bulle);
            }
            // The case is marked on the curve, and its point's first text is exactly the net the
            // main window shows.
            QCOMPARE(vue.courant, modele.courant);
            QVERIFY(vue.courant.has_value());
            QCOMPARE(vue.points[*vue.courant].textes[0], ui().NetM->text().toStdString());
            QStringList lignes;
            for (int i = 0; i < etSi->listeSeuils()->count(); ++i)
                lignes << etSi->listeSeuils()->item(i)->text();
            QStringList attendues;
            // The list under the graph holds the model's threshold lines, in the same order.
            for (const std::string& l : pension::LignesSeuils(modele))
                attendues << QString::fromStdString(l);
            QCOMPARE(lignes, attendues);

            // Each point where the model places it, from left to right and
            // up with the net; the net's line drawn under each point away
            // from the marks.
            const QImage image = g->grab().toImage();
            const pension::Couleur net = g->couleurs().element(pension::ElementCourbe::NetM);
            int sousLeTrait = 0, essais = 0;
            for (std::size_t i = 1; i < vue.points.size(); ++i) {
                // Screen y grows downward, so a point is drawn higher exactly when its net exceeds
                // the previous one; equal nets give the same height.
                const QPointF a = g->position(i - 1), b = g->position(i);
                QVERIFY(b.x() > a.x());
                QCOMPARE(b.y() < a.y(), vue.points[i].nets[0] > vue.points[i - 1].nets[0]);
                QVERIFY(g->rect().contains(b.toPoint()));
                // Thresholds, the case, the last point and points less than 12 pixels across from
                // the case's ring are skipped, as marks drawn there can cover the line.
                if (vue.points[i].seuil || vue.points[i].courant || i == vue.points.size() - 1 ||
                    std::abs(b.x() - g->position(*vue.courant).x()) < 12)
                    continue;
                ++essais;
                // The line is smoothed: one pixel of the three across it.
                bool dessus = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    // Positions are in widget units; multiplying by the device pixel ratio gives
                    // the pixel in the grabbed image.
                    const QRgb pixel =
                        image.pixel(((b + QPointF(0, dy)) * image.devicePixelRatio()).toPoint());
                    // Close enough when the three channel differences add up to less than 60:
                    // differences of 10, 20 and 25 give 55 and count.
                    dessus = dessus || std::abs(qRed(pixel) - net.r) +
                                               std::abs(qGreen(pixel) - net.g) +
                                               std::abs(qBlue(pixel) - net.b) <
                                           60;
                }
                sousLeTrait += dessus;
            }
            // At least nine tenths of the points tried, with integer division: 25 tried need 22,
            // since 225 / 10 is 22.
            QVERIFY2(sousLeTrait >= essais * 9 / 10,
                     qPrintable(QStringLiteral("%1 sur %2").arg(sousLeTrait).arg(essais)));
            // The ring of the case, in its colour, around the point.
            const pension::Couleur anneau = g->couleurs().element(pension::ElementCourbe::Courant);
            const QPointF centre = g->position(*vue.courant);
            bool trouve = false;
            // The ring is looked for as an exact colour in a 25 by 25 square around the case's
            // point.
            for (int dx = -12; dx <= 12 && !trouve; ++dx)
                for (int dy = -12; dy <= 12 && !trouve; ++dy) {
                    const QRgb pixel = image.pixel(
                        ((centre + QPointF(dx, dy)) * image.devicePixelRatio()).toPoint());
                    trouve = pixel == qRgb(anneau.r, anneau.g, anneau.b);
                }
            QVERIFY(trouve);
        }
    }

    // Hovering a point, or reaching it from the keyboard, gives its figures
    // and the marginal rate of the segment that ends there.
    void etSiBulleDUnPoint() {
        const Cas cas{"40000", "32", 1, 1, "2"};
        calculer(cas);
        TOngletEtSi* etSi = ouvrirEtSi();
        QVERIFY(etSi != nullptr);
        TGraphiqueEtSi* g = etSi->graphique();
        const pension::TCourbe& c = g->courbe();
        QVERIFY(c.courant.has_value());
        const std::size_t i = *c.courant;
        // The pointer is moved onto the case's point, which the graph must then report as shown.
        QTest::mouseMove(g, g->position(i).toPoint());
        QTRY_COMPARE(g->pointMontre(), std::optional<std::size_t>(i));
        // This case's tooltip: the average gross, the two nets, the marginal rate since the
        // previous point, then the mark of the case.
        const QString attendue = QStringLiteral(
            "Mensuel moyen des bruts : 40000.00\nMensuel Retraite Net : 31824.40\n"
            "Mensuel Retraite Net + Alloc. Fam. : 33024.40\nTaux marginal depuis 39600.00 : "
            "61.94%\nCe cas");
        QCOMPARE(QString::fromStdString(c.points[i].bulle), attendue);
        QTRY_COMPARE(QToolTip::text(), attendue);
        QCOMPARE(g->accessibleDescription(), attendue);
        // Between two points, the nearer one.
        const QPointF entre = g->position(i + 1) * 0.3 + g->position(i) * 0.7;
        QTest::mouseMove(g, entre.toPoint());
        QTRY_COMPARE(g->pointMontre(), std::optional<std::size_t>(i));
        // From the keyboard: the next point, the last one.
        g->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(g->hasFocus());
        // The right arrow moves to the next point, which must exist: the case cannot be the last
        // point of its curve.
        QTest::keyClick(g, Qt::Key_Right);
        QCOMPARE(g->pointMontre(), std::optional<std::size_t>(i + 1));
        QTRY_COMPARE(QToolTip::text(), QString::fromStdString(c.points[i + 1].bulle));
        QVERIFY(
            QToolTip::text().contains(QStringLiteral("Taux marginal depuis 40000.00 : ") +
                                      QString::fromStdString(c.points[i + 1].tauxMarginaux[0])));
        QTest::keyClick(g, Qt::Key_End);
        QCOMPARE(g->pointMontre(), std::optional<std::size_t>(c.points.size() - 1));
        // A threshold says which rules change there.
        const auto seuil = std::find_if(c.points.begin(), c.points.end(),
                                        [](const pension::TPointCourbe& p) { return p.seuil; });
        QVERIFY(seuil != c.points.end());
        // The first threshold point is shown directly, and its tooltip must name the rules that
        // change there.
        g->montrerPoint(static_cast<std::size_t>(seuil - c.points.begin()));
        QTRY_VERIFY(QToolTip::text().contains(QStringLiteral("\nSeuil : ")));
        // Escape clears the shown point and puts the curve's own description back.
        QTest::keyClick(g, Qt::Key_Escape);
        QVERIFY(!g->pointMontre().has_value());
        QCOMPARE(g->accessibleDescription(), QString::fromStdString(c.description));
        // Escape is taken by the graph, so the detail window stays open.
        QVERIFY(detailOuvert() != nullptr);
    }

    // "Net visé" finds what the model's search finds, says it in the model's
    // sentence, and marks it on the curve against the average gross.
    void etSiNetVise() {
        const Cas cas{"40000", "32", 1, 1, "2"};
        calculer(cas);
        TOngletEtSi* etSi = ouvrirEtSi();
        QVERIFY(etSi != nullptr);
        // Guards the detail window, so its closing by Enter in the field would show as a null
        // pointer.
        const QPointer<TFenetreDetail> detail = detailOuvert();
        // The years curve is shown first; each search must bring the salary curve back.
        cliquer(etSi->choixCourbe(pension::Variable::Annees));
        const pension::TTextesSaisie textes = Saisie(cas);
        const pension::TSaisie saisie = textes.saisie();
        struct Recherche {
            int choix;
            QString texte;
            bool entree; // by Enter in the field, otherwise by the button
        };
        // A target typed with Enter and the plain net, a fractional target by the button with the
        // net plus allowance, and a very large target.
        for (const Recherche& r : {Recherche{0, QStringLiteral("30000"), true},
                                   Recherche{1, QStringLiteral("45000.5"), false},
                                   Recherche{0, QStringLiteral("900000000"), true}}) {
            etSi->choixNet()->setCurrentIndex(r.choix);
            etSi->champNetVise()->setFocus();
            QTRY_VERIFY(etSi->champNetVise()->hasFocus());
            etSi->champNetVise()->setText(r.texte);
            if (r.entree)
                QTest::keyClick(etSi->champNetVise(), Qt::Key_Return);
            else
                cliquer(etSi->boutonChercher());
            // Enter searched: the window stays open.
            QVERIFY(!detail.isNull() && detail->isVisible());
            // Choice 0 of the combo searches the plain net, choice 1 the net with allowance.
            const pension::Champ net = r.choix == 0 ? pension::Champ::NetM : pension::Champ::NetMAF;
            const pension::TCible cible =
                pension::ChercherCible(saisie, net, r.texte.toStdString());
            QVERIFY(cible.erreur.empty());
            QCOMPARE(etSi->reponse()->text(), QString::fromStdString(pension::PhraseCible(cible)));
            QVERIFY(etSi->choixCourbe(pension::Variable::Salaire)->isChecked());
            const pension::TCourbe& c = etSi->graphique()->courbe();
            QVERIFY(c.cible.has_value());
            // The marked point's value equals the centimes the search found, and the curve's
            // target series is the choice made.
            QCOMPARE(c.points[*c.cible].valeur, cible.centimes);
            QCOMPARE(c.serieCible, static_cast<std::size_t>(r.choix));
            QCOMPARE(etSi->courbeSalaire().cible, c.cible);
            // The diamond, in its colour, on the curve.
            const QImage image = etSi->graphique()->grab().toImage();
            const pension::Couleur losange =
                etSi->graphique()->couleurs().element(pension::ElementCourbe::Cible);
            int pixels = 0;
            // Counts pixels of exactly the diamond's colour; more than 20 shows the diamond was
            // drawn.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += image.pixel(x, y) == qRgb(losange.r, losange.g, losange.b);
            QVERIFY(pixels > 20);
        }
        // The valid searches showed no box.
        QVERIFY(boites.prendre().isEmpty());
        // A refused target: the error box, the answer and the curve kept.
        const QString avant = etSi->reponse()->text();
        // "trente" is refused as a number; the previous answer and the marked target stay as they
        // were.
        etSi->champNetVise()->setText(QStringLiteral("trente"));
        cliquer(etSi->boutonChercher());
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte,
                 QStringLiteral("'trente' n'est pas une valeur en virgule flottante correcte."));
        QCOMPARE(etSi->reponse()->text(), avant);
        QVERIFY(etSi->graphique()->courbe().cible.has_value());
    }

    // A case whose children count was refused: the net alone, and no
    // target for the net with the allowance.
    void etSiSansEnfantsLisibles() {
        // A full case is calculated first, then the same children refusal as in
        // enfantsRefusesLaissentLeDernierSansExplication.
        calculer({"60000", "40", 2, 1, "6"});
        const Cas refuse{"40000", "40", 2, 1, "abc"};
        ui().SMB5A->setText(refuse.salaire);
        ui().NbrEnf->setEditText(refuse.enfants);
        cliquer(ui().Calculer);
        QCOMPARE(boites.prendre().size(), 1);
        TOngletEtSi* etSi = ouvrirEtSi();
        QVERIFY(etSi != nullptr);
        // Series 0, the plain net, is drawn; series 1, the net with allowance, is absent when the
        // children count cannot be read.
        QVERIFY(etSi->graphique()->courbe().series[0]);
        QVERIFY(!etSi->graphique()->courbe().series[1]);
        // Searching the net with allowance repeats the children refusal and leaves the answer
        // empty.
        etSi->choixNet()->setCurrentIndex(1);
        etSi->champNetVise()->setText(QStringLiteral("30000"));
        cliquer(etSi->boutonChercher());
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].texte, QStringLiteral("'abc' n'est pas une valeur entière correcte."));
        QVERIFY(etSi->reponse()->text().isEmpty());
    }

    // ------------------------------------------------------------ sheet

    void feuillePdf_data() { ajouterCas(); }

    void feuillePdf() {
        QFETCH(Cas, cas);
        // Both tools are given as string macros; an empty one means the sheet cannot be read back,
        // so the test is skipped.
        if (QStringLiteral(PDFTOTEXT).isEmpty() || QStringLiteral(PDFINFO).isEmpty())
            QSKIP("pdftotext et pdfinfo (poppler-utils) absents");
        calculer(cas);
        w->DetailClick();
        TFenetreDetail* detail = detailOuvert();
        QVERIFY(detail != nullptr);
        // The temporary folder and the sheet in it are removed when the test ends.
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("detail-calcul.pdf"));
        QVERIFY(detail->EnregistrerPdf(chemin));

        const QString info = Lancer(QStringLiteral(PDFINFO), {chemin});
        // Exactly one page, matched as a whole line of pdfinfo's output, and an A4 page size.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages: +1$"),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

        const QString texte = Lancer(QStringLiteral(PDFTOTEXT),
                                     {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
        for (const QString& attendu :
             {QStringLiteral("Calcul de Pension Retraite — Détail du calcul"),
              DateEnFrancais(QDate::currentDate()), ui().NetM->text(), ui().NetMAF->text(),
              ui().RIRG->text(), ui().SF->entrees()[cas.situation]})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + "\n" + texte));
        // The whole explanation, to its last step.
        const pension::TAffichage reference = Reference(cas);
        QVERIFY(texte.contains(QString::fromStdString(reference.calcul->etapes.back().nom)));
        // The "Et si…" curve against the average gross: its heading, its
        // axes' captions and ticks, its legend.
        const pension::TCourbe courbe = pension::CourbeSalaire(Saisie(cas).saisie());
        QStringList attendus{QStringLiteral("Et si… — Le net selon le mensuel moyen"),
                             QStringLiteral("Mensuel moyen des bruts"),
                             QStringLiteral("Mensuel net"), QStringLiteral("Ce cas")};
        for (const pension::TGraduation& g : courbe.axeX.graduations)
            attendus << QString::fromStdString(g.texte);
        for (const pension::TGraduation& g : courbe.axeY.graduations)
            attendus << QString::fromStdString(g.texte);
        for (const QString& attendu : attendus)
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + "\n" + texte));
        // No search was made, so the sheet carries no target.
        QVERIFY(!texte.contains(QStringLiteral("Net visé")));

        // Every word lies within the page and its margins (15 mm, 42.5
        // points): nothing was drawn past the bottom of the sheet.
        const QString boites = Lancer(QStringLiteral(PDFTOTEXT),
                                      {QStringLiteral("-bbox"), chemin, QStringLiteral("-")});
        const QRegularExpression mot(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
        int mots = 0;
        for (const auto& m : mot.globalMatch(boites)) {
            ++mots;
            // Every word lies 40 points or more inside each edge of an A4 page, 595.3 by 841.9
            // points.
            QVERIFY2(m.captured(1).toDouble() >= 40 && m.captured(3).toDouble() <= 595.3 - 40 &&
                         m.captured(2).toDouble() >= 40 && m.captured(4).toDouble() <= 841.9 - 40,
                     qPrintable(m.captured(0)));
        }
        // More than 200 words, so an empty or failed listing cannot pass the bounds loop.
        QVERIFY(mots > 200);
    }

    // The sheet carries the curve as the view shows it: with the target
    // found.
    void feuillePdfAvecNetVise() {
        if (QStringLiteral(PDFTOTEXT).isEmpty() || QStringLiteral(PDFINFO).isEmpty())
            QSKIP("pdftotext et pdfinfo (poppler-utils) absents");
        calculer({"40000", "32", 1, 1, "2"});
        TOngletEtSi* etSi = ouvrirEtSi();
        QVERIFY(etSi != nullptr);
        // A high target, whose average gross lies beyond the case's own range.
        etSi->champNetVise()->setText(QStringLiteral("100000"));
        cliquer(etSi->boutonChercher());
        const pension::TCourbe& c = etSi->courbeSalaire();
        QVERIFY(c.cible.has_value());
        // The range reaches past the average gross found.
        const QString bout = QString::fromStdString(c.axeX.graduations.back().texte);
        // Values are in centimes, as they are compared with cible.centimes, so 2 * 4000000 is
        // twice the case's 40000.00.
        QVERIFY(c.axeX.max > c.points[*c.cible].valeur);
        QVERIFY(c.axeX.max > 2 * 4000000);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("detail-calcul.pdf"));
        // The sheet is written after the search, so it must show the curve with its target and the
        // last tick of the widened axis.
        QVERIFY(detailOuvert()->EnregistrerPdf(chemin));
        QVERIFY(Lancer(QStringLiteral(PDFINFO), {chemin})
                    .contains(QRegularExpression(QStringLiteral("^Pages: +1$"),
                                                 QRegularExpression::MultilineOption)));
        const QString texte = Lancer(QStringLiteral(PDFTOTEXT),
                                     {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
        for (const QString& attendu : {QStringLiteral("Net visé"), bout, QStringLiteral("Ce cas")})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + "\n" + texte));
    }

    // The toolkit's dialogs that the detail opens speak French: every text
    // they look up, on every page of the print dialog, of its printer's
    // properties and of the file dialog, has a French translation.
    void dialoguesDuToolkitEnFrancais() {
        // The toolkit's French texts are installed first; the spy installed after them is asked
        // before them.
        QVERIFY(InstallerTextesQtFrancais());
        calculer({"40000", "32", 1, 1, "2"});
        w->DetailClick();
        TFenetreDetail* detail = detailOuvert();
        QVERIFY(detail != nullptr);
        const auto bouton = [&](const QString& nom) {
            for (QAbstractButton* b : detail->findChild<QDialogButtonBox*>()->buttons())
                if (b->text() == nom)
                    return b;
            return static_cast<QAbstractButton*>(nullptr);
        };
        // Records every text the toolkit looks up while the dialogs below are open.
        EspionTextes espion;
        QCoreApplication::installTranslator(&espion);
        // The box responder is stopped while the toolkit's own dialogs are open, and started again
        // once they are closed.
        boites.arreter();

        bool impression = false, proprietes = false, fichiers = false;
        QStringList textesImpression;
        // The print dialog runs its own loop inside the click, so this zero timer fires within
        // that loop, while the dialog is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* dialogue = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialogue == nullptr)
                return;
            impression = true;
            MontrerOnglets(*dialogue);
            textesImpression = TextesMontres(*dialogue);
            // The printer's properties, a dialog of their own.
            for (QPushButton* b : dialogue->findChildren<QPushButton*>()) {
                if (b->objectName() != QLatin1String("properties") || !b->isEnabled())
                    continue;
                QTimer::singleShot(0, this, [&] {
                    QWidget* p = QApplication::activeModalWidget();
                    if (auto* d = qobject_cast<QDialog*>(p); d != nullptr && p != dialogue) {
                        proprietes = true;
                        MontrerOnglets(*d);
                        d->reject();
                    }
                });
                b->click();
            }
            // Rejecting returns from the print dialog's loop, so the click below returns with the
            // flags set.
            dialogue->reject();
        });
        cliquer(bouton(QStringLiteral("Imprimer…")));
        // The timer found the print dialog; without it nothing below would have been looked up.
        QVERIFY(impression);
        // What one reads in it: the two-sided printing in French.
        for (const char* francais :
             {"Impression recto verso", "Désactivée", "Reliure sur le bord long", "Copies"})
            QVERIFY2(textesImpression.contains(QString::fromUtf8(francais)),
                     qPrintable(textesImpression.join(QLatin1String(" | "))));
        for (const char* anglais : {"Off", "Long side binding", "Short side binding", "Print",
                                    "Cancel", "Properties"})
            QVERIFY2(!textesImpression.contains(QLatin1String(anglais)), anglais);

        // The same for the file dialog opened by the save button.
        QTimer::singleShot(0, this, [&] {
            auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialogue == nullptr)
                return;
            fichiers = true;
            // The folder's entries, with their kinds, once it is read.
            QTest::qWait(500);
            dialogue->reject();
        });
        cliquer(bouton(QStringLiteral("Enregistrer en PDF…")));
        // The spy is removed as soon as the dialogs are closed, so later lookups are not recorded.
        QCoreApplication::removeTranslator(&espion);
        boites.demarrer();
        QVERIFY(fichiers);
        if (!proprietes)
            qInfo("pas de propriétés d'imprimante à ouvrir ici");

        QStringList anglais;
        // Each recorded lookup is checked against the installed French texts; those without a
        // translation are listed by context, source and disambiguation.
        for (const auto& r : espion.recherches)
            if (!TexteQtTraduit(r.contexte.constData(), r.source.constData(),
                                r.desambiguisation.constData()))
                anglais << QString::fromUtf8(r.contexte + " : " + r.source + " (" + r.desambiguisation + ")");
        anglais.removeDuplicates();
        QVERIFY2(anglais.isEmpty(), qPrintable(anglais.join(QLatin1Char('\n'))));
        // More than 50 lookups shows the spy was really consulted, so an empty list of English
        // texts means something.
        QVERIFY(espion.recherches.size() > 50);
    }

    void pdfImpossibleAEcrire() {
        calculer({"40000", "32", 1, 1, "2"});
        w->DetailClick();
        QVERIFY(detailOuvert() != nullptr);
        QTemporaryDir dossier;
        // The path lies in a subfolder that does not exist; writing fails, the call returns false
        // and no file is left behind.
        QVERIFY(!detailOuvert()->EnregistrerPdf(dossier.filePath(QStringLiteral("absent/x.pdf"))));
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("absent/x.pdf"))));
    }
};

// Creates the application and runs each private slot in turn, with init before and cleanup after
// every test.
QTEST_MAIN(TestDetail)
#include "test_detail.moc"
