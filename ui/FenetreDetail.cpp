/*
 * Shows the detail of a calculation and turns it into a printed or PDF sheet. The dialog holds two
 * tabs: the first has the explanation text above a waterfall chart (TGraphiqueCascade), and the
 * second is the "what if" tab (TOngletEtSi). DessinerCascade draws the waterfall both on screen,
 * in theme-derived colours, and on paper, in fixed paper colours. DessinerFeuille lays out an HTML
 * sheet (HtmlFeuille), the waterfall and the salary curve, shrinking the text until all three fit
 * one page. Copy, print and PDF each run inside Garder, so a failure shows an error box.
 */
#include "FenetreDetail.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BoiteErreur.h"
#include "Detail.h"
#include "Explication.h"
#include "OngletEtSi.h"
#include "ReglesFenetre.h"
#include "TextesNombres.h"
#include "Theme.h"

namespace {

// Converts engine texts, which are UTF-8 in std::string, to the toolkit's strings.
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

// Built once at load from the engine's constants; they are used as the window title, the sheet
// title and the waterfall heading.
const QString TitreFenetre = Q(pension::TitreDetail);
const QString TitreFeuille = Q(pension::TitreFeuille());
const QString TitreCascade = Q(pension::TitreCascade);

// ---------------------------------------------------------------- waterfall

using pension::Barre;
using pension::GenreBarre;

QColor Couleur(pension::Couleur c) {
    return QColor(c.r, c.g, c.b);
}

// toRgb first, so a colour held as HSV or another spec still yields its red, green and blue; alpha
// is dropped.
pension::Couleur Couleur(const QColor& couleur) {
    const QColor c = couleur.toRgb();
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

QString Etiquette(const Barre& b) {
    return Q(pension::EtiquetteBarre(b));
}

// A copy of the font at a pixel size, the drawings' unit whatever the device.
QFont Taille(QFont police, double pixels) {
    // Floors and keeps at least one pixel, so 9.7 gives 9 and 0.4 gives 1.
    police.setPixelSize(std::max(1, static_cast<int>(std::floor(pixels))));
    return police;
}

// The largest pixel size, at most `pixels`, at which every text is at most
// `largeur` wide.
int TailleQuiTient(const QFont& police, int pixels, const QStringList& textes, double largeur) {
    // Tries each size from `pixels` down to 5 and returns the first at which every text fits. For
    // example, with pixels 12, if the widest label first fits at 10, it returns 10. When no size
    // above 4 fits, it returns 4 without checking it.
    for (int t = pixels; t > 4; --t) {
        const QFontMetricsF m(Taille(police, t));
        bool tient = true;
        for (const QString& s : textes)
            tient = tient && m.horizontalAdvance(s) <= largeur;
        if (tient)
            return t;
    }
    return 4;
}

// ---------------------------------------------------------------- sheet

QString Echappe(const QString& s) {
    return s.toHtmlEscaped();
}

// A row of caption and value; amounts are aligned to the right, the inputs
// read from the left.
QString LigneTableau(const QString& libelle, const QString& valeur, bool aDroite = true) {
    // The row's three placeholders take the escaped caption, the escaped value in bold, and the
    // cell's alignment, in that order.
    return QStringLiteral("<tr><td style=\"padding-right:10px\">%1</td>"
                          "<td align=\"%3\"><b>%2</b></td></tr>")
        .arg(Echappe(libelle), Echappe(valeur),
             aDroite ? QStringLiteral("right") : QStringLiteral("left"));
}

QString Intertitre(const QString& texte) {
    return QStringLiteral("<p style=\"font-size:12px; font-weight:bold; color:#2c5d9e; "
                          "margin-top:9px; margin-bottom:3px\">%1</p>")
        .arg(Echappe(texte));
}

// The text part of the sheet, at a body size of 10 units.
QString HtmlFeuille(const TFicheCalcul& f, const QDate& date) {
    // The sections, in order: the title and the date, the inputs, the results, the explanation
    // steps, and the waterfall's heading last. The heading comes last because DessinerFeuille
    // draws the chart directly below the text's height.
    QString h = QStringLiteral("<p style=\"font-size:16px; font-weight:bold; margin-bottom:2px\">"
                               "%1</p><p style=\"color:#555555; margin-top:0px\">%2</p>")
                    .arg(Echappe(TitreFeuille), Echappe(DateEnFrancais(date)));

    // The inputs, captioned as the window's controls are.
    h += Intertitre(Q(pension::IntertitreDonnees));
    h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    const pension::TDonneesFiche donnees{U8(f.salaire), U8(f.annees), U8(f.situation),
                                         U8(f.allocation), U8(f.enfants)};
    for (const pension::LigneFiche& l : pension::LignesDonnees(donnees))
        h += LigneTableau(Q(l.libelle), Q(l.valeur), false);
    h += QStringLiteral("</table>");

    // The ten results in two columns, in the window's order from top to
    // bottom; a field the calculation did not write shows a dash.
    h += Intertitre(Q(pension::IntertitreResultats));
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>");
    std::array<std::string, pension::NombreChamps> textes;
    for (std::size_t i = 0; i < textes.size(); ++i)
        textes[i] = U8(f.resultats[i]);
    const std::vector<pension::LigneFiche> resultats = pension::LignesResultats(textes);
    // Rounds up so the first column is never shorter: 10 results give 5 and 5, and 9 would give 5
    // and 4.
    const std::size_t parColonne = (resultats.size() + 1) / 2;
    for (std::size_t colonne = 0; colonne < 2; ++colonne) {
        h += QStringLiteral("<td width=\"50%\"><table cellspacing=\"0\" cellpadding=\"1\">");
        for (std::size_t i = colonne * parColonne;
             i < std::min(resultats.size(), (colonne + 1) * parColonne); ++i)
            h += LigneTableau(Q(resultats[i].libelle), Q(resultats[i].valeur));
        h += QStringLiteral("</table></td>");
    }
    h += QStringLiteral("</tr></table>");

    h += Intertitre(Q(pension::IntertitreExplication));
    for (const pension::TEtape& e : f.calcul.etapes)
        h += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:2px\"><b>%1 :</b> %2</p>")
                 .arg(Echappe(Q(e.nom)), Echappe(Q(e.phrase)));

    h += Intertitre(TitreCascade);
    return h;
}

// The height in the drawing of a level of the waterfall: from the lowest
// level (or 0) at `bas` to the highest (or 0) at `haut`.
class EchelleVerticale {
public:
    // The engine's range of the bars gives the value scale; haut and bas are drawing coordinates,
    // with y growing downward.
    EchelleVerticale(const std::vector<Barre>& barres, double haut, double bas)
        : haut_(haut), bas_(bas), etendue_(pension::Etendue(barres)) {}
    double operator()(double v) const {
        // The value's fraction of the range, clamped to 0–1; a non-finite value maps to the
        // bottom. With a range of 0 to 1000 and a drawing from 50 to 250, the value 250 gives t =
        // 0.25 and y = 250 − 0.25 × 200 = 200.
        const double t =
            std::isfinite(v) ? (v - etendue_.bas) / (etendue_.haut - etendue_.bas) : 0;
        return bas_ - std::clamp(t, 0.0, 1.0) * (bas_ - haut_);
    }

private:
    double haut_, bas_;
    pension::EtendueCascade etendue_;
};

// The legend of the waterfall, on one line at the top of `cadre`, in the
// painter's font. Returns the height it takes; adds the places of its words
// to `zones`.
double DessinerLegende(QPainter& p, const QRectF& cadre, const pension::CouleursCascade& couleurs,
                       std::vector<QRectF>& zones) {
    // Each legend entry is a colour square 0.7 line heights tall, centred on the line, then a
    // 0.35-height gap, then its words. The next entry starts 1.2 heights after the words.
    const QFontMetricsF mesure(p.font());
    double x = cadre.left();
    const double carre = mesure.height() * 0.7;
    const double y = cadre.top() + (mesure.height() - carre) / 2;
    for (const auto& [genre, mots] : pension::LegendeCascade) {
        const QString texte = Q(mots);
        p.fillRect(QRectF(x, y, carre, carre), Couleur(couleurs.barre(genre)));
        x += carre + mesure.height() * 0.35;
        p.setPen(Couleur(couleurs.texte));
        // Two pixels wider than the text's advance so its last glyph is not clipped; this
        // rectangle is also what goes into `zones`.
        const QRectF place(x, cadre.top(), mesure.horizontalAdvance(texte) + 2, mesure.height());
        p.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, texte);
        zones.push_back(place);
        x += mesure.horizontalAdvance(texte) + mesure.height() * 1.2;
    }
    // The returned height is 1.6 lines: the legend line and a gap before the bars.
    return mesure.height() * 1.6;
}

} // namespace

QString DateEnFrancais(const QDate& date) {
    return Q(pension::DateEnFrancais(date.year(), date.month(), date.day()));
}

// Converts the window's texts into the engine's sheet; the results array is filled after
// construction, and the explanation steps are copied from the calculation.
pension::TFiche Fiche(const TFicheCalcul& f) {
    pension::TFiche fiche{
        {U8(f.salaire), U8(f.annees), U8(f.situation), U8(f.allocation), U8(f.enfants)},
        {},
        f.calcul.etapes};
    for (std::size_t i = 0; i < fiche.resultats.size(); ++i)
        fiche.resultats[i] = U8(f.resultats[i]);
    return fiche;
}

// Returns the rectangles where text was drawn: legend words, then each bar's amount and name. Each
// bar gets an equal slot across the frame, and the bar takes 62% of its slot.
std::vector<QRectF> DessinerCascade(QPainter& p, const QRectF& cadre,
                                    const pension::TCalculDetaille& calcul,
                                    const pension::CouleursCascade& couleurs) {
    std::vector<QRectF> zones;
    const std::vector<Barre> barres = pension::BarresCascade(calcul);
    const QFont police = p.font();
    // A font set in points has no pixel size (pixelSize() is −1), so 12 is used then; the result
    // is never below 5.
    const int taille = std::max(5, police.pixelSize() > 0 ? police.pixelSize() : 12);
    const double fente = cadre.width() / static_cast<double>(barres.size());
    const double largeurBarre = fente * 0.62;

    QStringList etiquettes, noms, mots;
    for (const Barre& b : barres) {
        etiquettes << Etiquette(b);
        noms << Q(b.nom);
        // Names wrap onto up to three lines, so their font is sized on single words; amounts stay
        // on one line, so their font is sized on the whole label.
        mots += Q(b.nom).split(QLatin1Char(' '));
    }
    // Amounts on one line, names on up to three, each fitting its slot.
    const QFont policeMontant =
        Taille(police, TailleQuiTient(police, taille, etiquettes, fente * 0.96));
    const QFont policeNom = Taille(police, TailleQuiTient(police, taille, mots, fente * 0.96));
    const double hauteurMontant = QFontMetricsF(policeMontant).height();
    const double hauteurNom = QFontMetricsF(policeNom).height();
    const QFontMetricsF mesure(Taille(police, taille));

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    p.setFont(Taille(police, taille));
    const double hauteurLegende = DessinerLegende(p, cadre, couleurs, zones);

    // The top leaves room for the legend and for an amount label above the highest bar; the bottom
    // leaves three name lines plus half an amount height.
    const double haut = cadre.top() + hauteurLegende + hauteurMontant * 1.2;
    const double bas = cadre.bottom() - hauteurNom * 3 - hauteurMontant * 0.5;
    // When the frame is too short for any bars, only the legend is drawn, and only its zones are
    // returned.
    if (bas <= haut) {
        p.restore();
        return zones;
    }

    const EchelleVerticale y(barres, haut, bas);

    // The zero line.
    p.setPen(QPen(Couleur(couleurs.axe), 0));
    // The zero line is clamped into the drawing like any other level.
    p.drawLine(QPointF(cadre.left(), y(0)), QPointF(cadre.right(), y(0)));

    for (std::size_t i = 0; i < barres.size(); ++i) {
        const Barre& b = barres[i];
        // The bar is centred in its slot: with a 100-pixel slot, the bar is 62 pixels wide with 19
        // pixels on each side.
        const double gauche =
            cadre.left() + fente * static_cast<double>(i) + (fente - largeurBarre) / 2;
        // A bar spans from its start level to its end level; the higher of the two gives its top,
        // whether the step rises or falls.
        const double y1 = y(b.debut), y2 = y(b.fin);
        const double sommet = std::min(y1, y2);
        const double hauteur = std::abs(y2 - y1);
        const QColor couleur = Couleur(couleurs.barre(b.genre));
        if (hauteur >= 1) {
            p.fillRect(QRectF(gauche, sommet, largeurBarre, hauteur), couleur);
        } else {
            // A nil step (or one too small to see): a thin line at its level.
            p.setPen(QPen(couleur, std::max(1.0, hauteurMontant / 10)));
            p.drawLine(QPointF(gauche, y2), QPointF(gauche + largeurBarre, y2));
        }

        // The connector to the next bar, at the level this one ends.
        if (i + 1 < barres.size()) {
            // Width 0 is the toolkit's cosmetic one-pixel pen, which stays thin under the sheet's
            // scaling.
            QPen trait(Couleur(couleurs.liaison), 0, Qt::DashLine);
            p.setPen(trait);
            p.drawLine(QPointF(gauche + largeurBarre, y2), QPointF(gauche + fente, y2));
        }

        p.setPen(Couleur(couleurs.texte));
        p.setFont(policeMontant);
        QRectF place;
        // The amount sits in a one-line box ending 0.15 line heights above the bar's top, aligned
        // to its bottom; drawText writes the rectangle actually used into `place`.
        p.drawText(QRectF(cadre.left() + fente * static_cast<double>(i),
                          sommet - hauteurMontant * 1.15, fente, hauteurMontant),
                   Qt::AlignHCenter | Qt::AlignBottom, etiquettes[static_cast<qsizetype>(i)],
                   &place);
        zones.push_back(place);
        p.setFont(policeNom);
        // The name box starts 0.4 amount heights below the chart's bottom and is three name lines
        // tall, wrapped at word breaks.
        p.drawText(QRectF(cadre.left() + fente * static_cast<double>(i), bas + hauteurMontant * 0.4,
                          fente, hauteurNom * 3),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Q(b.nom), &place);
        zones.push_back(place);
    }
    // Restores the caller's pen, font and render hints, since this function changed all three.
    p.restore();
    return zones;
}

void DessinerFeuille(QPainter& p, const QRectF& page, const TFicheCalcul& fiche, const QDate& date,
                     const pension::TCourbe* courbe) {
    // When no curve is given, one is computed from the sheet's inputs; `propre` lives until the
    // end of the function, so the pointer stays valid.
    pension::TCourbe propre;
    if (courbe == nullptr) {
        propre = pension::CourbeSalaire(fiche.saisie.saisie());
        courbe = &propre;
    }
    const bool avecCourbe = !courbe->points.empty();

    QTextDocument document;
    // Design metrics keep the layout independent of the device's resolution, so the printer and
    // the PDF lay the text out alike.
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    QFont police(QStringLiteral("Liberation Sans"));
    police.setStyleHint(QFont::SansSerif);
    // Ten units of body text; the painter's units are points, and the text is later scaled by
    // `echelle`, so 0.9 gives 9-point text.
    police.setPixelSize(10);
    document.setDefaultFont(police);
    document.setHtml(HtmlFeuille(fiche, date));
    // The curve's heading, in the sheet's style, below the waterfall.
    QTextDocument titreCourbe;
    titreCourbe.setUseDesignMetrics(true);
    titreCourbe.setDocumentMargin(0);
    titreCourbe.setDefaultFont(police);
    titreCourbe.setHtml(
        Intertitre(Q(pension::TitreEtSi) + QStringLiteral(" \u2014 ") + Q(courbe->titre)));

    // The text at 9 points, smaller if the waterfall and the curve would not
    // keep a fair height below it.
    const double hauteurCascadeMin = std::min(avecCourbe ? 150.0 : 200.0, page.height() / 3);
    const double hauteurCascadeMax = std::min(avecCourbe ? 220.0 : 300.0, page.height() / 2.5);
    const double hauteurCourbeMin = avecCourbe ? std::min(170.0, page.height() / 3) : 0;
    const double hauteurCourbeMax = avecCourbe ? std::min(260.0, page.height() / 2.5) : 0;
    double echelle = 0.9;
    double hauteurTitre = 0;
    // Each try lays the text out at page.width() / echelle, so once scaled it spans the page;
    // smaller scales therefore also wrap into fewer lines. The loop stops at the first scale where
    // text, waterfall minimum, curve title and curve minimum fit the page height.
    for (; echelle > 0.4; echelle -= 0.025) {
        document.setTextWidth(page.width() / echelle);
        titreCourbe.setTextWidth(page.width() / echelle);
        hauteurTitre = avecCourbe ? titreCourbe.size().height() * echelle : 0;
        if (document.size().height() * echelle + hauteurCascadeMin + hauteurTitre +
                hauteurCourbeMin <=
            page.height())
            break;
    }
    const double hauteurTexte = document.size().height() * echelle;
    const double reste = std::max(0.0, page.height() - hauteurTexte - hauteurTitre);
    // Whatever height remains is split in proportion to the two minimums, then capped. On A4 with
    // 15 mm margins (about 510 by 757 points), the minimums are 150 and 170; a remainder of 400
    // gives the waterfall 187.5 and the curve 212.5.
    const double hauteurCascade = std::clamp(
        reste * hauteurCascadeMin / (hauteurCascadeMin + hauteurCourbeMin), 0.0, hauteurCascadeMax);
    const double hauteurCourbe = std::clamp(reste - hauteurCascade, 0.0, hauteurCourbeMax);

    QAbstractTextDocumentLayout::PaintContext contexte;
    // Black text on paper, whatever the screen's palette.
    contexte.palette.setColor(QPalette::Text, Qt::black);
    p.save();
    p.translate(page.topLeft());
    p.scale(echelle, echelle);
    document.documentLayout()->draw(&p, contexte);
    p.restore();

    p.save();
    // The waterfall's font follows the text's scale, so its 10 units match the scaled sheet;
    // DessinerCascade reads this pixel size.
    p.setFont(Taille(police, std::round(10 * echelle)));
    // Paper stays light whatever the screen's theme.
    DessinerCascade(p, QRectF(page.left(), page.top() + hauteurTexte, page.width(), hauteurCascade),
                    fiche.calcul, pension::CouleursPapier());
    p.restore();

    // Without curve points, the sheet ends with the waterfall, and no curve title is drawn.
    if (!avecCourbe)
        return;
    const double haut = page.top() + hauteurTexte + hauteurCascade;
    p.save();
    // The curve's title is drawn at the text's scale directly below the waterfall, and the curve
    // below that title.
    p.translate(page.left(), haut);
    p.scale(echelle, echelle);
    titreCourbe.documentLayout()->draw(&p, contexte);
    p.restore();
    p.save();
    p.setFont(Taille(police, std::round(10 * echelle)));
    DessinerCourbe(p, QRectF(page.left(), haut + hauteurTitre, page.width(), hauteurCourbe),
                   *courbe, pension::CouleursCourbePapier());
    p.restore();
}

// ---------------------------------------------------------------- widget

TGraphiqueCascade::TGraphiqueCascade(const pension::TCalculDetaille& calcul, QWidget* parent)
    : QWidget(parent), calcul_(calcul) {
    // Screen readers get a text description built from the same bars the chart draws.
    setAccessibleName(TitreCascade);
    setAccessibleDescription(Q(pension::DescriptionCascade(pension::BarresCascade(calcul))));
    setMinimumSize(560, 240);
}

QSize TGraphiqueCascade::sizeHint() const {
    return {760, 300};
}

// The chart's colours are derived from the widget's field background and text colours and the
// contrast its palette requires.
pension::CouleursCascade TGraphiqueCascade::couleurs() const {
    const QPalette& theme = palette();
    return pension::CouleursCascadeSur(Couleur(theme.color(QPalette::Active, QPalette::Base)),
                                       Couleur(theme.color(QPalette::Active, QPalette::Text)),
                                       theme::MinimumPour(theme));
}

void TGraphiqueCascade::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const pension::CouleursCascade c = couleurs();
    p.fillRect(rect(), Couleur(c.fond));
    QFont police = font();
    // Gives the font an explicit pixel size; otherwise a font set in points would reach
    // DessinerCascade with no pixel size and fall back to 12.
    police.setPixelSize(QFontInfo(font()).pixelSize());
    p.setFont(police);
    const double marge = QFontMetricsF(police).height() * 0.6;
    // The text rectangles are kept from each paint, so they always match the last drawing.
    zonesTexte_ = DessinerCascade(p, QRectF(rect()).adjusted(marge, marge, -marge, -marge), calcul_, c);
}

// ---------------------------------------------------------------- window

TFenetreDetail::TFenetreDetail(TFicheCalcul fiche, QWidget* parent)
    : QDialog(parent), fiche_(std::move(fiche)) {
    setObjectName(QStringLiteral("FenetreDetail"));
    setWindowTitle(TitreFenetre);
    // Closing the dialog deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::LeftToRight);

    texte_ = new QPlainTextEdit(this);
    texte_->setReadOnly(true);
    // Read-only, yet the text can still be selected by mouse or keyboard and copied.
    texte_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texte_->setPlainText(Q(pension::TexteExplication(fiche_.calcul.etapes)));
    texte_->setAccessibleName(Q(pension::NomExplication));

    auto* onglets = new QTabWidget(this);
    auto* detail = new QWidget(onglets);
    auto* graphique = new TGraphiqueCascade(fiche_.calcul, detail);
    auto* dispositionDetail = new QVBoxLayout(detail);
    dispositionDetail->addWidget(texte_, 1);
    dispositionDetail->addWidget(graphique, 1);
    onglets->addTab(detail, Q(pension::IntertitreExplication));
    // The "what if" tab works on the sheet's inputs; printing later takes its salary curve from
    // this tab.
    etSi_ = new TOngletEtSi(fiche_.saisie, onglets);
    onglets->addTab(etSi_, Q(pension::TitreEtSi));

    auto* boutons = new QDialogButtonBox(this);
    QPushButton* copier =
        boutons->addButton(Q(pension::CommandeCopier), QDialogButtonBox::ActionRole);
    QPushButton* imprimer =
        boutons->addButton(Q(pension::CommandeImprimer), QDialogButtonBox::ActionRole);
    QPushButton* pdf = boutons->addButton(Q(pension::CommandePdf), QDialogButtonBox::ActionRole);
    QPushButton* fermer =
        boutons->addButton(Q(pension::CommandeFermer), QDialogButtonBox::RejectRole);
    // Enter closes the dialog; the other buttons act only when clicked.
    fermer->setDefault(true);
    // Each action runs inside Garder, so an exception ends that action with an error box instead
    // of leaving the click handler.
    connect(copier, &QPushButton::clicked, this, [this] { Garder([this] { CopierClick(); }); });
    connect(imprimer, &QPushButton::clicked, this, [this] { Garder([this] { ImprimerClick(); }); });
    connect(pdf, &QPushButton::clicked, this,
            [this] { Garder([this] { EnregistrerPdfClick(); }); });
    // Close and Escape both reject the dialog, which closes it and so deletes it.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(onglets, 1);
    disposition->addWidget(boutons);
    resize(800, 680);
}

QString TFenetreDetail::texte() const {
    return texte_->toPlainText();
}

void TFenetreDetail::CopierClick() {
    const pension::TFiche fiche = Fiche(fiche_);
    // The clipboard takes ownership of the data. The sheet goes on the clipboard both as plain
    // text and as HTML, so a rich editor keeps its tables.
    auto* donnees = new QMimeData;
    donnees->setText(Q(pension::TexteFiche(fiche)));
    donnees->setHtml(Q(pension::HtmlFiche(fiche)));
    QApplication::clipboard()->setMimeData(donnees);
}

// Returns false when the painter cannot start on the device, otherwise the result of ending the
// painting.
bool TFenetreDetail::Imprimer(QPagedPaintDevice& imprimante) const {
    QPainter p;
    if (!p.begin(&imprimante))
        return false;
    // Drawn in points from the corner of the printable area.
    p.scale(imprimante.logicalDpiX() / 72.0, imprimante.logicalDpiY() / 72.0);
    const QRectF page(QPointF(0, 0), imprimante.pageLayout().paintRect(QPageLayout::Point).size());
    // The printed curve is the one shown in the "what if" tab, so paper matches the window.
    DessinerFeuille(p, page, fiche_, QDate::currentDate(), &etSi_->courbeSalaire());
    return p.end();
}

void TFenetreDetail::ImprimerClick() {
    // A4 with 15 mm margins is the default; the print dialog may change both, and cancelling it
    // prints nothing.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    imprimante.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    imprimante.setDocName(TitreFenetre);
    QPrintDialog dialogue(&imprimante, this);
    dialogue.setWindowTitle(QStringLiteral("Imprimer le détail du calcul"));
    if (dialogue.exec() != QDialog::Accepted)
        return;
    if (!Imprimer(imprimante))
        AfficherErreur(QStringLiteral("Impossible d'imprimer le détail du calcul"));
}

// Same page as printing; the title and the creator go into the PDF's properties. It returns false
// when painting on the file cannot start or end.
bool TFenetreDetail::EnregistrerPdf(const QString& chemin) const {
    QPdfWriter pdf(chemin);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(TitreFeuille);
    pdf.setCreator(TitreApplication);
    return Imprimer(pdf);
}

void TFenetreDetail::EnregistrerPdfClick() {
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Proposes detail-calcul.pdf in the user's documents folder.
    QString chemin =
        QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer en PDF"),
                                     QDir(dossier).filePath(QStringLiteral("detail-calcul.pdf")),
                                     QStringLiteral("Documents PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (chemin.isEmpty())
        return;
    // Adds the extension only when there is none: "rapport" becomes "rapport.pdf", while
    // "rapport.v2" is kept as it is.
    if (QFileInfo(chemin).suffix().isEmpty())
        chemin += QStringLiteral(".pdf");
    if (!EnregistrerPdf(chemin))
        AfficherErreur(
            QStringLiteral("Impossible d'écrire %1").arg(QDir::toNativeSeparators(chemin)));
}
