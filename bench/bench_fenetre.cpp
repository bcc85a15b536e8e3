// Speed of the calculator window: building it, and the Calculate command
// from the button press to the ten fields written.
#include <QApplication>
#include <QElapsedTimer>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "ComboSaisie.h"
#include "Demarrage.h"
#include "RadioGroup.h"
#include "RetUnit.h"
#include "SplashUnit.h"
#include "ui_RetUnit.h"

namespace {

void BM_ConstructionFenetre(benchmark::State& etat) {
    for (auto _ : etat) {
        TRetCalc fenetre;
        benchmark::DoNotOptimize(&fenetre);
    }
}
BENCHMARK(BM_ConstructionFenetre)->Unit(benchmark::kMillisecond);

void BM_ConstructionEtAffichageFenetre(benchmark::State& etat) {
    for (auto _ : etat) {
        TRetCalc fenetre;
        fenetre.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&fenetre);
    }
}
BENCHMARK(BM_ConstructionEtAffichageFenetre)->Unit(benchmark::kMillisecond);

void BM_Calculer(benchmark::State& etat) {
    TRetCalc fenetre;
    fenetre.show();
    const auto& ui = fenetre.controles();
    ui.SMB5A->setText(QStringLiteral("40000"));
    ui.NBA->setCurrentIndex(27); // 32 years
    ui.AllFam->setIndexChoisi(1);
    ui.NbrEnf->setEditText(QStringLiteral("2"));
    QApplication::processEvents();
    for (auto _ : etat) {
        // The press and release of the button, as the mouse gives them.
        QTest::mouseClick(ui.Calculer, Qt::LeftButton);
    }
    if (ui.NetMAF->text() != QStringLiteral("33024.40"))
        etat.SkipWithError("résultat inattendu");
}
BENCHMARK(BM_Calculer)->Unit(benchmark::kMicrosecond);

// From the splash timer's tick to the calculator window shown, active and
// ready for typing, the splash hidden.
void BM_PassageDeMain(benchmark::State& etat) {
    CreerFenetre(FSplash, 3600000, 0);
    CreerFenetre(RetCalc);
    for (auto _ : etat) {
        etat.PauseTiming();
        RetCalc->hide();
        FSplash->show();
        QApplication::processEvents();
        etat.ResumeTiming();
        FSplash->Timer1Timer();
        while (!RetCalc->isActiveWindow() || FSplash->isVisible())
            QApplication::processEvents();
    }
    delete RetCalc;
    delete FSplash;
}
BENCHMARK(BM_PassageDeMain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes (it cannot raise a window...) would
    // drown the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    {
        // The first window of the process also loads fonts, styles and
        // pictures: timed once on its own, before the repeated runs.
        QElapsedTimer temps;
        temps.start();
        TRetCalc premiere;
        const double construction = temps.nsecsElapsed() / 1e6;
        premiere.show();
        QApplication::processEvents();
        std::printf("première fenêtre du processus : construite en %.1f ms, affichée en %.1f ms\n",
                    construction, temps.nsecsElapsed() / 1e6);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
