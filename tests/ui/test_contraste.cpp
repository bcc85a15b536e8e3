// Every caption and field of the window read on the pixels drawn, under a
// light, a dark and two high-contrast desktop palettes, at the opening and
// after the desktop changes its palette: each text stands out from its
// background by at least 4.5 to 1 (7 to 1 under a high-contrast palette),
// and the designed colours that read well stay exactly as designed.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QtTest>

#include <cmath>

#include "Affichage.h"
#include "FenetreDetail.h"
#include "FixtureFenetre.h"
#include "OngletEtSi.h"
#include "RadioGroup.h"
#include "RetUnit.h"
#include "ui_RetUnit.h"

namespace {

// The contrast ratio of two colours as screen-reading guidelines define it.
double Rapport(QRgb a, QRgb b) {
    auto lineaire = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](QRgb c) {
        return 0.2126 * lineaire(qRed(c)) + 0.7152 * lineaire(qGreen(c)) +
               0.0722 * lineaire(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette Palette(const QColor& fenetre, const QColor& texte, const QColor& base,
                 const QColor& selection, const QColor& texteSelection) {
    QPalette p(texte, fenetre, fenetre.lighter(150), fenetre.darker(150), fenetre.darker(120),
               texte, Qt::red, base, fenetre);
    p.setColor(QPalette::ButtonText, texte);
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, texteSelection);
    return p;
}

// Desktop palettes: a dark scheme as desktop colour tools give it, the
// high-contrast black and white schemes.
QPalette Sombre() {
    return Palette(QColor(53, 53, 53), Qt::white, QColor(42, 42, 42), QColor(42, 130, 218),
                   Qt::black);
}
QPalette HautContrasteNoir() {
    return Palette(Qt::black, Qt::white, Qt::black, QColor(26, 235, 255), Qt::black);
}
QPalette HautContrasteBlanc() {
    return Palette(Qt::white, Qt::black, Qt::white, QColor(55, 0, 110), Qt::white);
}

struct Mesure {
    QRgb fond = 0;
    QRgb texte = 0;
    double rapport = 0;
    bool trouve = false;
};

// The background is the colour most of the zone shows; the text is the
// colour, among those drawn on at least a few pixels, that stands out most
// from it (the core of the glyphs, not their smoothed edges).
Mesure Mesurer(const QImage& image, const QRect& zone) {
    QHash<QRgb, int> comptes;
    const QRect dedans = zone.intersected(image.rect());
    for (int y = dedans.top(); y <= dedans.bottom(); ++y)
        for (int x = dedans.left(); x <= dedans.right(); ++x)
            ++comptes[image.pixel(x, y) | 0xff000000u];
    Mesure m;
    int plus = 0;
    for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
        if (it.value() > plus) {
            plus = it.value();
            m.fond = it.key();
        }
    for (auto it = comptes.cbegin(); it != comptes.cend(); ++it) {
        if (it.key() == m.fond || it.value() < 4)
            continue;
        const double r = Rapport(it.key(), m.fond);
        if (r > m.rapport) {
            m.rapport = r;
            m.texte = it.key();
            m.trouve = true;
        }
    }
    return m;
}

QString Couleur(QRgb c) {
    return QColor(c).name();
}

// A calculation with every kind of bar, as the window keeps it for its
// detail.
TFicheCalcul FicheCas() {
    pension::TSaisie s;
    s.SMB5A = "20000";
    s.NBA = "20";
    s.SF = "1";
    s.AllFam = "1";
    s.NbrEnf = "7";
    const pension::TAffichage a = pension::CalculerAffichage(s, /*detail=*/true);
    TFicheCalcul f;
    f.salaire = QStringLiteral("20000.00");
    f.annees = QStringLiteral("20");
    f.situation = QStringLiteral("Marié avec Conjoint à Charge (Conjoint non salarié)");
    f.allocation = QStringLiteral("Oui");
    f.enfants = QStringLiteral("7");
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        f.resultats[i] = QString::fromStdString(a.textes[i]);
    f.calcul = *a.calcul;
    f.saisie = {"20000", "20", "1", "1", "7"};
    return f;
}

double Luminance(QRgb c) {
    return Rapport(c, qRgb(0, 0, 0)) / 21.0;
}

} // namespace

class TestContraste : public QObject {
    Q_OBJECT

    TRetCalc* w = nullptr;
    RepondeurBoites boites;
    QPalette paletteDepart;

    const Ui::TRetCalc& ui() const { return w->controles(); }

    // A radio entry's text, beside its indicator.
    static QRect texteEntree(QRadioButton* entree) {
        QStyleOptionButton option;
        option.initFrom(entree);
        option.text = entree->text();
        return entree->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, entree);
    }

    // Where each text of the window is drawn, in the window's coordinates,
    // with its name. Disabled controls (the greyed frame behind the children
    // count) are not texts to read.
    QList<QPair<QString, QRect>> zonesDeTexte() const {
        QList<QPair<QString, QRect>> zones;
        auto ajouter = [&](QWidget* controle, const QRect& zone) {
            if (controle->isEnabled() && controle->isVisible())
                zones.append({controle->objectName(),
                              QRect(controle->mapTo(w, zone.topLeft()), zone.size())});
        };
        for (QLabel* libelle : w->findChildren<QLabel*>())
            if (libelle->pixmap().isNull() && !libelle->text().isEmpty())
                ajouter(libelle, libelle->contentsRect());
        for (QGroupBox* groupe : w->findChildren<QGroupBox*>()) {
            QStyleOptionGroupBox option;
            option.initFrom(groupe);
            option.text = groupe->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            ajouter(groupe, groupe->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxLabel, groupe));
        }
        for (QRadioButton* entree : w->findChildren<QRadioButton*>())
            ajouter(entree, texteEntree(entree));
        for (QPushButton* bouton : w->findChildren<QPushButton*>())
            ajouter(bouton, bouton->rect().adjusted(5, 5, -5, -5));
        for (QLineEdit* champ : w->findChildren<QLineEdit*>())
            ajouter(champ, champ->rect().adjusted(3, 3, -3, -3));
        return zones;
    }

private slots:
    void initTestCase() { paletteDepart = QApplication::palette(); }

    void init() { boites.demarrer(); }

    void cleanup() {
        boites.arreter();
        for (const BoiteVue& b : boites.prendre())
            QFAIL(qPrintable("boîte inattendue : " + b.texte));
        delete w;
        w = nullptr;
        QApplication::setPalette(paletteDepart);
    }

    // The detail window's waterfall on the theme: its background is the
    // theme's field background, dark under a dark theme, and every text it
    // draws (legend, amounts, names) reads on it; the printed sheet stays
    // light.
    void cascadeSuitLeTheme_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<double>("minimum");
        QTest::newRow("claire") << QApplication::palette() << 4.5;
        QTest::newRow("sombre") << Sombre() << 4.5;
        QTest::newRow("haut contraste noir") << HautContrasteNoir() << 7.0;
        QTest::newRow("haut contraste blanc") << HautContrasteBlanc() << 7.0;
    }

    void cascadeSuitLeTheme() {
        QFETCH(QPalette, palette);
        QFETCH(double, minimum);
        QApplication::setPalette(palette);
        const TFicheCalcul fiche = FicheCas();
        TFenetreDetail detail(fiche);
        detail.setAttribute(Qt::WA_DeleteOnClose, false);
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        TGraphiqueCascade* graphique = nullptr;
        for (QWidget* enfant : detail.findChildren<QWidget*>())
            if (auto* g = dynamic_cast<TGraphiqueCascade*>(enfant))
                graphique = g;
        QVERIFY(graphique != nullptr);
        const QImage image = graphique->grab().toImage();
        if (const QString dossier = qEnvironmentVariable("CAPTURES_CONTRASTE"); !dossier.isEmpty()) {
            QDir().mkpath(dossier);
            image.save(dossier + QStringLiteral("/cascade-") +
                       QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) +
                       QStringLiteral(".png"));
        }
        const QRgb base = palette.color(QPalette::Active, QPalette::Base).rgb() | 0xff000000u;
        QCOMPARE(Couleur(Mesurer(image, image.rect()).fond), Couleur(base));

        // Legend, nine amounts and nine names.
        const std::vector<QRectF>& zones = graphique->zonesTexte();
        QCOMPARE(zones.size(), std::size(pension::LegendeCascade) + 2 * 9);
        QStringList illisibles;
        const qreal echelle = image.devicePixelRatio();
        for (const QRectF& zone : zones) {
            const QRect pixels = QRectF(zone.topLeft() * echelle, zone.size() * echelle).toAlignedRect();
            const Mesure m = Mesurer(image, pixels);
            if (!m.trouve || m.rapport < minimum || (m.fond | 0xff000000u) != base)
                illisibles << QStringLiteral("(%1, %2) : %3 sur %4, %5 pour 1")
                                  .arg(zone.x())
                                  .arg(zone.y())
                                  .arg(Couleur(m.texte), Couleur(m.fond))
                                  .arg(m.rapport, 0, 'f', 2);
        }
        QVERIFY2(illisibles.isEmpty(), qPrintable(illisibles.join(QStringLiteral("\n"))));
        // Each kind of bar stands out from the background as graphics must.
        const pension::CouleursCascade c = graphique->couleurs();
        for (const pension::Couleur barre : c.barres)
            QVERIFY(Rapport(qRgb(barre.r, barre.g, barre.b), base) >= 3.0);

        // The sheet is drawn for paper: light, black texts, whatever the
        // theme.
        QImage feuille(595, 842, QImage::Format_RGB32);
        feuille.fill(Qt::white);
        {
            QPainter p(&feuille);
            DessinerFeuille(p, QRectF(40, 40, 515, 762), fiche, QDate(2027, 1, 1));
        }
        const Mesure bas = Mesurer(feuille, QRect(0, 421, 595, 421));
        QCOMPARE(Couleur(bas.fond), QStringLiteral("#ffffff"));
        QVERIFY2(bas.rapport >= 15, qPrintable(Couleur(bas.texte)));
        QVERIFY(Luminance(bas.texte) < 0.1);
    }

    // The "Et si…" curve on the theme, as the waterfall: the theme's field
    // background, every text it draws (legend, ticks, captions) readable on
    // it, its lines and marks standing out from it and from the zones'
    // shades; the printed sheet's curve stays on paper.
    void courbeSuitLeTheme_data() { cascadeSuitLeTheme_data(); }

    void courbeSuitLeTheme() {
        QFETCH(QPalette, palette);
        QFETCH(double, minimum);
        QApplication::setPalette(palette);
        const TFicheCalcul fiche = FicheCas();
        TFenetreDetail detail(fiche);
        detail.setAttribute(Qt::WA_DeleteOnClose, false);
        detail.findChild<QTabWidget*>()->setCurrentWidget(detail.etSi());
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        TGraphiqueEtSi* graphique = detail.etSi()->graphique();
        QVERIFY(graphique != nullptr && graphique->isVisible());
        QVERIFY(graphique->courbe().courant.has_value());
        // A point shown, with its upright and its dots.
        graphique->montrerPoint(graphique->courbe().points.size() / 3);
        const QImage image = graphique->grab().toImage();
        if (const QString dossier = qEnvironmentVariable("CAPTURES_CONTRASTE");
            !dossier.isEmpty()) {
            QDir().mkpath(dossier);
            image.save(dossier + QStringLiteral("/et-si-") +
                       QString::fromUtf8(QTest::currentDataTag())
                           .replace(QLatin1Char(' '), QLatin1Char('-')) +
                       QStringLiteral(".png"));
        }
        const QRgb base = palette.color(QPalette::Active, QPalette::Base).rgb() | 0xff000000u;
        QCOMPARE(Couleur(Mesurer(image, image.rect()).fond), Couleur(base));

        // The legend's words, the ticks of both axes and their two captions.
        const pension::TCourbe& c = graphique->courbe();
        const std::vector<QRectF>& zones = graphique->zonesTexte();
        QCOMPARE(zones.size(), pension::LegendeCourbe(c).size() + c.axeX.graduations.size() +
                                   c.axeY.graduations.size() + 2);
        QStringList illisibles;
        const qreal echelle = image.devicePixelRatio();
        int mesurees = 0;
        for (const QRectF& zone : zones) {
            // A lone digit ("0", "5") has too few pixels at the core of its
            // strokes for the measure; its colour is that of the other texts.
            if (zone.width() < zone.height())
                continue;
            ++mesurees;
            const QRect pixels =
                QRectF(zone.topLeft() * echelle, zone.size() * echelle).toAlignedRect();
            const Mesure m = Mesurer(image, pixels);
            if (!m.trouve || m.rapport < minimum || (m.fond | 0xff000000u) != base)
                illisibles << QStringLiteral("(%1, %2) : %3 sur %4, %5 pour 1")
                                  .arg(zone.x())
                                  .arg(zone.y())
                                  .arg(Couleur(m.texte), Couleur(m.fond))
                                  .arg(m.rapport, 0, 'f', 2);
        }
        QVERIFY2(illisibles.isEmpty(), qPrintable(illisibles.join(QStringLiteral("\n"))));
        QVERIFY(mesurees >= 10);
        // The lines and marks, drawn in colours that stand out from the
        // background and the shaded zones.
        const pension::CouleursCourbe k = graphique->couleurs();
        QCOMPARE(Couleur(qRgb(k.fond.r, k.fond.g, k.fond.b)), Couleur(base));
        for (const pension::ElementCourbe e :
             {pension::ElementCourbe::NetM, pension::ElementCourbe::NetMAF,
              pension::ElementCourbe::Courant, pension::ElementCourbe::Seuil}) {
            const pension::Couleur trait = k.element(e);
            QVERIFY(Rapport(qRgb(trait.r, trait.g, trait.b), base) >= 3.0);
            const pension::Couleur zone = k.element(pension::ElementCourbe::ZonePlate);
            QVERIFY(Rapport(qRgb(trait.r, trait.g, trait.b), qRgb(zone.r, zone.g, zone.b)) >= 3.0);
        }
        // The net's line is on the picture, in its colour: at a point far
        // from the marks, the pixel under it.
        const pension::Couleur net = k.element(pension::ElementCourbe::NetM);
        std::size_t loin = c.points.size() - 2;
        const QPoint sous = (graphique->position(loin) * echelle).toPoint();
        QVERIFY2(Rapport(image.pixel(sous), qRgb(net.r, net.g, net.b)) < 1.3,
                 qPrintable(Couleur(image.pixel(sous)) + " au lieu de " +
                            Couleur(qRgb(net.r, net.g, net.b))));

        // The sheet's curve is drawn for paper: under it, white and dark.
        QImage feuille(595, 842, QImage::Format_RGB32);
        feuille.fill(Qt::white);
        {
            QPainter p(&feuille);
            DessinerFeuille(p, QRectF(40, 40, 515, 762), fiche, QDate(2027, 1, 1));
        }
        const Mesure bas = Mesurer(feuille, QRect(0, 640, 595, 160));
        QCOMPARE(Couleur(bas.fond), QStringLiteral("#ffffff"));
        QVERIFY2(bas.rapport >= 10, qPrintable(Couleur(bas.texte)));
    }

    void chaqueTexteLisible_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("changeeFenetreOuverte");
        QTest::addColumn<double>("minimum");
        const QList<std::tuple<const char*, QPalette, double>> palettes = {
            {"claire", QApplication::palette(), 4.5},
            {"sombre", Sombre(), 4.5},
            {"haut contraste noir", HautContrasteNoir(), 7.0},
            {"haut contraste blanc", HautContrasteBlanc(), 7.0},
        };
        for (const auto& [nom, palette, minimum] : palettes) {
            QTest::newRow(nom) << palette << false << minimum;
            QTest::newRow(qPrintable(QStringLiteral("%1, changée fenêtre ouverte").arg(nom)))
                << palette << true << minimum;
        }
    }

    void chaqueTexteLisible() {
        QFETCH(QPalette, palette);
        QFETCH(bool, changeeFenetreOuverte);
        QFETCH(double, minimum);

        if (!changeeFenetreOuverte)
            QApplication::setPalette(palette);
        w = new TRetCalc;
        RetCalc = w;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (changeeFenetreOuverte)
            QApplication::setPalette(palette);
        // The children count enabled, the banner showing, no selection
        // highlighted in a field.
        ui().AllFam->setIndexChoisi(1);
        QTRY_VERIFY(!ui().DefilInfo->text().trimmed().isEmpty());
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        const QImage image = w->grab().toImage();
        // The window as drawn, to be looked at.
        if (const QString dossier = qEnvironmentVariable("CAPTURES_CONTRASTE");
            !dossier.isEmpty()) {
            QDir().mkpath(dossier);
            image.save(dossier + QLatin1Char('/') +
                       QString::fromUtf8(QTest::currentDataTag())
                           .replace(QLatin1Char(' '), QLatin1Char('-'))
                           .remove(QLatin1Char(',')) +
                       QStringLiteral(".png"));
        }

        const auto zones = zonesDeTexte();
        QVERIFY(zones.size() >= 40);
        QStringList illisibles;
        for (const auto& [nom, zone] : zones) {
            const Mesure m = Mesurer(image, zone);
            if (!m.trouve || m.rapport < minimum)
                illisibles << QStringLiteral("%1 : %2 sur %3, %4 pour 1")
                                  .arg(nom, Couleur(m.texte), Couleur(m.fond))
                                  .arg(m.rapport, 0, 'f', 2);
        }
        QVERIFY2(illisibles.isEmpty(), qPrintable(illisibles.join(QStringLiteral("\n"))));

        // The designed colours that read well are kept, whatever the theme.
        const QList<std::tuple<QWidget*, QRgb, QRgb>> dessinees = {
            {ui().Label1, qRgb(0, 0, 255), 0},
            {ui().Label7, qRgb(0, 0, 255), 0},
            {ui().SMB5A, qRgb(128, 0, 0), 0},
            {ui().NBA->lineEdit(), qRgb(128, 0, 0), 0},
            {ui().SF->boutons().at(0), qRgb(128, 0, 128), 0},
            {ui().AllFam->boutons().at(1), qRgb(128, 0, 0), 0},
            {ui().SalP, qRgb(0, 0, 0), qRgb(192, 220, 192)},
            {ui().NetM, 0, qRgb(0, 255, 255)},
        };
        for (const auto& [controle, texte, fond] : dessinees) {
            auto* entree = qobject_cast<QRadioButton*>(controle);
            const QRect zone =
                entree != nullptr ? texteEntree(entree) : controle->rect().adjusted(3, 3, -3, -3);
            const Mesure m = Mesurer(image, zone.translated(controle->mapTo(w, QPoint(0, 0))));
            if (texte != 0)
                QVERIFY2(m.texte == texte,
                         qPrintable(controle->objectName() + " : " + Couleur(m.texte) + " sur " +
                                    Couleur(m.fond)));
            if (fond != 0)
                QVERIFY2(m.fond == fond,
                         qPrintable(controle->objectName() + " : fond " + Couleur(m.fond)));
        }
    }
};

QTEST_MAIN(TestContraste)
#include "test_contraste.moc"
