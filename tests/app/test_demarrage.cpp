// Start-up, hand-over, re-raising and the two ways out, with short timers.
#include <QElapsedTimer>
#include <QSignalSpy>

#include <QPushButton>
#include <QtTest>
#include <functional>

#include "BoiteErreur.h"
#include "Demarrage.h"
#include "FixtureFenetre.h"
#include "RetUnit.h"
#include "SplashUnit.h"
#include "ui_RetUnit.h"

namespace {

// A window whose construction fails after it could already reach itself
// through its reference.
struct FenetreRefusee;
// The reference that CreerFenetre fills for FenetreRefusee; the last test expects it to be null
// again once the constructor has thrown.
FenetreRefusee* ReferenceRefusee = nullptr;
// Records what the reference held while the constructor was running, before the throw could empty
// it.
FenetreRefusee* VueDansLaConstruction = nullptr;
struct FenetreRefusee {
    FenetreRefusee() {
        // Copying the reference before throwing lets the test prove that the reference already
        // pointed at the half-built object.
        VueDansLaConstruction = ReferenceRefusee;
        throw std::runtime_error("refus");
    }
};

constexpr int Intervalle = 300; // the splash timer, instead of 10 seconds

// Runs `alors` once `condition` holds, polling from within the event loop
// (so that slow machines only take longer); gives up after 20 seconds.
void QuandIlLeFaut(std::function<bool()> condition, std::function<void()> alors) {
    // The timer is parented to qApp and the elapsed clock is on the heap, so both outlive this
    // function; the lambda below copies their pointers and frees them once it fires.
    auto* sonde = new QTimer(qApp);
    auto* temps = new QElapsedTimer;
    temps->start();
    sonde->setInterval(5);
    // The capture is by value: the condition, the action and both pointers are copies, so callers
    // may pass lambdas that refer to their own locals only as long as those outlive the run of the
    // event loop.
    QObject::connect(sonde, &QTimer::timeout, [=] {
        // After 20 seconds `alors` still runs, so the test's checks fail instead of the event loop
        // waiting forever.
        if (condition() || temps->elapsed() > 20000) {
            sonde->stop();
            sonde->deleteLater();
            // The polling stops before the clock is freed, so no later timeout reads it; `alors`
            // runs last and may itself start a new poll.
            delete temps;
            alors();
        }
    });
    sonde->start();
}

// The hand-over is done only when the calculator window exists, is shown and has become the active
// window.
bool PassageFait() {
    return RetCalc != nullptr && RetCalc->isVisible() && RetCalc->isActiveWindow();
}

// Counts the events of one kind a watched object receives.
class Compteur : public QObject {
public:
    explicit Compteur(QEvent::Type type) : type_(type) {}
    int nombre = 0;

protected:
    // Only counts: it returns the base filter's answer, so the event still reaches the watched
    // object.
    bool eventFilter(QObject* objet, QEvent* event) override {
        if (event->type() == type_)
            ++nombre;
        return QObject::eventFilter(objet, event);
    }

private:
    QEvent::Type type_;
};

} // namespace

class TestDemarrage : public QObject {
    Q_OBJECT

    RepondeurBoites boites;

    // A short splash interval and no fade make each run of LancerProgramme end in well under a
    // second.
    OptionsDemarrage options() const {
        OptionsDemarrage o;
        o.intervalleSplash = Intervalle;
        o.dureeFondu = 0;
        return o;
    }

private slots:
    void init() { boites.demarrer(); }
    // Any box the answerer saw that the test did not take fails the test, and both window globals
    // must be null again after each run.
    void cleanup() {
        boites.arreter();
        for (const BoiteVue& b : boites.prendre())
            QFAIL(qPrintable("boîte inattendue : " + b.texte));
        QVERIFY(FSplash == nullptr);
        QVERIFY(RetCalc == nullptr);
    }

    void ordreDeCreationEtPassageDeMain() {
        QList<int> etapes;
        bool splashAvantCalculatrice = false;
        OptionsDemarrage o = options();
        // Called before each start-up step; at step 5 the splash must already exist while the
        // calculator does not yet.
        o.avantEtape = [&](int etape) {
            etapes << etape;
            if (etape == 5)
                splashAvantCalculatrice = FSplash != nullptr && RetCalc == nullptr;
        };

        bool splashSeulAvant = false, calculatriceApres = false, splashCacheApres = false;
        bool banniere = false;
        Compteur montrees(QEvent::Show);
        // At a third of the splash interval the splash must be showing alone; from then on, any
        // new Show of the splash is counted.
        QTimer::singleShot(Intervalle / 3, [&] {
            splashSeulAvant = FSplash->isVisible() && !RetCalc->isVisible();
            FSplash->installEventFilter(&montrees);
        });
        QuandIlLeFaut(PassageFait, [&] {
            calculatriceApres = PassageFait();
            splashCacheApres = !FSplash->isVisible();
            banniere = !RetCalc->controles().DefilInfo->text().isEmpty();
            // Clicking the calculator's close button ends the program, so LancerProgramme returns
            // and the checks below can run.
            QTest::mouseClick(RetCalc->controles().Fermer, Qt::LeftButton);
        });

        QCOMPARE(LancerProgramme(*qApp, o), 0);
        // Steps 2 to 5 are each reported once, in order.
        QCOMPARE(etapes, (QList<int>{2, 3, 4, 5}));
        QVERIFY(splashAvantCalculatrice);
        QVERIFY(splashSeulAvant);
        QVERIFY(calculatriceApres);
        QVERIFY(splashCacheApres);
        QVERIFY(banniere);
        QCOMPARE(montrees.nombre, 0); // never shown again, not even on the way out
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Calcul de Pension Retraite"));
    }

    void reaffichageSansReactivation() {
        // Later ticks raise the calculator window again without running its
        // activation handler, and leave an open box open.
        bool ouverteApresTic = false;
        QString banniereApresTic;
        QuandIlLeFaut(PassageFait, [&] {
            // With the calculator's own timer stopped, only a splash tick could change the banner
            // text set next.
            RetCalc->Timer1().stop();
            RetCalc->controles().DefilInfo->setText(QStringLiteral("ab"));
            boites.arreter(); // the box is answered by hand below
            // The spy is on the heap because it must outlive this lambda; the inner callback
            // deletes it.
            auto* tics = new QSignalSpy(&FSplash->Timer1(), &QTimer::timeout);
            QuandIlLeFaut([tics] { return tics->count() >= 1; },
                          [&, tics] {
                              QVERIFY(tics->count() >= 1);
                              delete tics;
                              auto* boite =
                                  qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                              ouverteApresTic = boite != nullptr && boite->isVisible();
                              banniereApresTic = RetCalc->controles().DefilInfo->text();
                              if (boite != nullptr)
                                  boite->accept();
                          });
            // The splash tick and the inner callback run while the box this opens waits, so the
            // callback finds it still open and accepts it; only then do the next lines run.
            AfficherMessage(QStringLiteral("Choisir Nombre Années..."));
            boites.demarrer();
            RetCalc->close(); // the title bar's close button
        });
        QCOMPARE(LancerProgramme(*qApp, options()), 0);
        QVERIFY(ouverteApresTic);
        QCOMPARE(banniereApresTic, QStringLiteral("ab"));
    }

    void fermerLaFenetrePrincipaleSansFormClose() {
        Compteur fermetures(QEvent::Close);
        QuandIlLeFaut(PassageFait, [&] {
            RetCalc->installEventFilter(&fermetures);
            // Closing the splash after the hand-over must not send the calculator any Close event.
            FSplash->close();
        });
        QCOMPARE(LancerProgramme(*qApp, options()), 0);
        QCOMPARE(fermetures.nombre, 0);
    }

    void echecAuDemarrage_data() {
        QTest::addColumn<int>("etape");
        // One row per step, 2 to 5; a throw at any of them must give exit code 1 and exactly one
        // critical box with the exception's text and a single OK button.
        for (int e = 2; e <= 5; ++e)
            QTest::addRow("étape %d", e) << e;
    }

    void echecAuDemarrage() {
        QFETCH(int, etape);
        OptionsDemarrage o = options();
        o.avantEtape = [etape](int e) {
            if (e == etape)
                throw std::runtime_error("Pas assez de timers disponibles");
        };
        QCOMPARE(LancerProgramme(*qApp, o), 1);
        const auto vues = boites.prendre();
        QCOMPARE(vues.size(), 1);
        QCOMPARE(vues[0].titre, QStringLiteral("Erreur d'application"));
        QCOMPARE(vues[0].texte, QStringLiteral("Pas assez de timers disponibles"));
        QCOMPARE(vues[0].icone, QMessageBox::Critical);
        QCOMPARE(vues[0].boutons, QStringList{QStringLiteral("OK")});
    }

    void fonduSansAucunEvenementDuProgramme() {
        QWidget fenetre;
        int tics = 0;
        QTimer minuterie;
        minuterie.setInterval(10);
        connect(&minuterie, &QTimer::timeout, [&] { ++tics; });
        minuterie.start();
        fenetre.show();
        QElapsedTimer temps;
        temps.start();
        // The fade must last at least its 300 ms, deliver no tick of the program's timer
        // meanwhile, and end fully opaque.
        FonduEntrant(fenetre, 300, true);
        QVERIFY(temps.elapsed() >= 300);
        QCOMPARE(tics, 0);
        QCOMPARE(fenetre.windowOpacity(), 1.0);
        // QTRY_VERIFY spins the event loop until the timer ticks again.
        QTRY_VERIFY(tics > 0); // the program goes on afterwards
    }

    void splashTelQueDessine() {
        // Built directly, outside LancerProgramme, so the test deletes it itself.
        CreerFenetre(FSplash, 10000, 0);
        QCOMPARE(FSplash->size(), QSize(490, 378));
        QCOMPARE(FSplash->windowTitle(), QStringLiteral("FSplash"));
        QVERIFY(FSplash->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(FSplash->Timer1().isActive()); // armed at creation, before any showing
        QCOMPARE(FSplash->Timer1().interval(), 10000);
        QCOMPARE(FSplash->pos(), QPoint(409, 187));
        delete FSplash;
    }

    void referenceVideeSiLaConstructionEchoue() {
        // The reference is handed to the constructor's throw without any window being kept.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CreerFenetre(ReferenceRefusee));
        QVERIFY(VueDansLaConstruction != nullptr); // set before the construction ran
        QVERIFY(ReferenceRefusee == nullptr);      // emptied after it failed
    }
};

QTEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
