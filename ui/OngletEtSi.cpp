/*
 * Draws the "Et si…" curves, nets against one varying input, and puts them in an interactive
 * widget and in a tab of the detail window. Disposer works out where the legend rows and the axes'
 * rectangle go. DessinerCourbe paints everything on any device and gives back the rectangles of
 * its texts; TraceCourbe repeats the same layout, so the widget's hit tests land where the drawing
 * did. TGraphiqueEtSi holds one curve and the index of the highlighted point, which the mouse and
 * the arrow keys move. TOngletEtSi builds the view once from the inputs, switches between the
 * salary and years curves, lists their thresholds and, after a search for a target net, replaces
 * the salary curve with the one the search returns.
 */
#include "OngletEtSi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "BoiteErreur.h"
#include "ReglesFenetre.h"
#include "Theme.h"

namespace {

using pension::ElementCourbe;
using pension::TCourbe;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
// A string_view need not end in a null, so its length is passed explicitly.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A text of the window as the engine takes it (a lone surrogate as U+FFFD).
std::string U8(const QString& s) {
    return pension::EnUtf8(s.toStdU16String());
}

QColor Couleur(pension::Couleur c) {
    return QColor(c.r, c.g, c.b);
}

pension::Couleur Couleur(const QColor& couleur) {
    // Converting to RGB first means red, green and blue are read as RGB values, whatever spec the
    // colour was held in.
    const QColor c = couleur.toRgb();
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// The places of a curve in its frame: the legend's entries, the axes' area.
struct Mise {
    std::vector<QRectF> legende; // one for each entry, its sample and words
    double basLegende = 0;       // where the legend ends
    // The axes' rectangle, in the frame's coordinates.
    QRectF trace;
};

// Together with a gap of 0.35 line, the sample comes before each entry's words.
constexpr double LargeurEchantillon = 1.8; // a legend's sample, in lines

// Legend entries go left to right and wrap to a new row 1.2 lines lower. The test x > cadre.left()
// keeps an entry at the start of its row even if it is wider than the frame. With h = 16 and words
// 100 wide, an entry is 16 × 2.15 + 100 = 134.4 wide, and the next one starts 16 further on.
Mise Disposer(const QFont& police, const QRectF& cadre, const TCourbe& c,
              const std::vector<pension::TEntreeLegende>& legende) {
    const QFontMetricsF m(police);
    const double h = m.height();
    Mise mise;
    double x = cadre.left(), y = cadre.top();
    for (const pension::TEntreeLegende& e : legende) {
        const double largeur = h * (LargeurEchantillon + 0.35) + m.horizontalAdvance(Q(e.mots));
        if (x > cadre.left() && x + largeur > cadre.right()) {
            x = cadre.left();
            y += h * 1.2;
        }
        mise.legende.emplace_back(x, y, largeur, h);
        x += largeur + h;
    }
    // With no legend the legend takes no height; otherwise the last row's top plus 1.4 lines.
    mise.basLegende = legende.empty() ? cadre.top() : y + h * 1.4;
    double gauche = 0;
    for (const pension::TGraduation& g : c.axeY.graduations)
        gauche = std::max(gauche, m.horizontalAdvance(Q(g.texte)));
    // The last X tick text is centred on the right end of the axis, so only half of it sticks out
    // to the right.
    const double droite = c.axeX.graduations.empty()
                              ? h
                              : m.horizontalAdvance(Q(c.axeX.graduations.back().texte)) / 2;
    // Above the axes the nets' caption; below them the ticks' texts and the
    // caption of the average gross or the years.
    mise.trace =
        QRectF(QPointF(cadre.left() + gauche + h * 0.5, mise.basLegende + h * 1.6),
               QPointF(cadre.right() - std::max(droite, h * 0.3), cadre.bottom() - h * 2.5));
    return mise;
}

QPointF Place(const QRectF& t, double x, double y) {
    // x and y are fractions of the axes' rectangle, and y counts up from its bottom. With t =
    // (100, 50, 400×200), (0.5, 0.25) gives (300, 200).
    return {t.left() + x * t.width(), t.bottom() - y * t.height()};
}

// The first series drawn at a point.
std::optional<std::size_t> PremiereSerie(const TCourbe& c, const pension::TPointCourbe& p) {
    // Series are tried in index order; only a series that is drawn and has a net at this point
    // counts.
    for (std::size_t s = 0; s < pension::NombreSeries; ++s)
        if (c.series[s] && p.nets[s])
            return s;
    return std::nullopt;
}

// The diamond's corners sit at top, right, bottom and left, at distance r from the centre.
QPolygonF Losange(QPointF centre, double r) {
    return QPolygonF({centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r),
                      centre + QPointF(-r, 0)});
}

// A legend's sample: the line, the mark or the zone it stands for.
void DessinerEchantillon(QPainter& p, const QRectF& place, ElementCourbe e,
                         const pension::CouleursCourbe& k, double epaisseur) {
    const QColor couleur = Couleur(k.element(e));
    const QPointF centre = place.center();
    p.setBrush(Qt::NoBrush);
    switch (e) {
    case ElementCourbe::NetM:
    case ElementCourbe::NetMAF:
        p.setPen(QPen(couleur, epaisseur, e == ElementCourbe::NetM ? Qt::SolidLine : Qt::DashLine,
                      Qt::FlatCap));
        p.drawLine(QPointF(place.left(), centre.y()), QPointF(place.right(), centre.y()));
        break;
    case ElementCourbe::Courant:
        p.setPen(QPen(couleur, epaisseur));
        // Filling the ring with the background colour makes it look hollow, as the case marks do
        // on the plot.
        p.setBrush(Couleur(k.fond));
        p.drawEllipse(centre, place.height() * 0.3, place.height() * 0.3);
        break;
    case ElementCourbe::Cible:
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawPolygon(Losange(centre, place.height() * 0.4));
        break;
    case ElementCourbe::Seuil:
        p.setPen(QPen(couleur, 1, Qt::DashLine));
        p.drawLine(QPointF(centre.x(), place.top()), QPointF(centre.x(), place.bottom()));
        break;
    case ElementCourbe::ZonePlate:
    case ElementCourbe::ZoneDescendante:
        // Zone samples are trimmed by 15 % at the top and the bottom, so they read as a band
        // rather than a full block.
        p.fillRect(place.adjusted(0, place.height() * 0.15, 0, -place.height() * 0.15), couleur);
        break;
    }
}

} // namespace

// This uses the same layout as DessinerCourbe, so with the same font and frame the rectangle
// matches the drawn axes.
QRectF TraceCourbe(const QFont& police, const QRectF& cadre, const TCourbe& courbe) {
    return Disposer(police, cadre, courbe, pension::LegendeCourbe(courbe)).trace;
}

std::vector<QRectF> DessinerCourbe(QPainter& p, const QRectF& cadre, const TCourbe& c,
                                   const pension::CouleursCourbe& k,
                                   std::optional<std::size_t> montre) {
    std::vector<QRectF> zones;
    // With no points nothing is drawn and no text rectangles are returned.
    if (c.points.empty())
        return zones;
    const std::vector<pension::TEntreeLegende> legende = pension::LegendeCourbe(c);
    const QFontMetricsF m(p.font());
    const double h = m.height();
    const Mise mise = Disposer(p.font(), cadre, c, legende);
    const QRectF& t = mise.trace;
    // If the axes' area is narrower or shorter than one line, the frame is too small and nothing
    // is drawn.
    if (t.width() < h || t.height() < h)
        return zones;
    // The line width grows with the font but never drops below 1.5: h = 21 gives 3.
    const double epaisseur = std::max(1.5, h / 7);
    // A text of one line in `place`, aligned as asked, started on a whole
    // pixel so that its strokes stay sharp.
    const auto texte = [&](const QRectF& place, Qt::Alignment alignement, const std::string& mots) {
        const QString s = Q(mots);
        const double largeur = m.horizontalAdvance(s);
        const double x = (alignement & Qt::AlignRight)     ? place.right() - largeur
                         : (alignement & Qt::AlignHCenter) ? place.center().x() - largeur / 2
                                                           : place.left();
        // The written rectangle is also recorded in zones, so the caller gets back every text that
        // was drawn.
        const QRectF ecrit(std::round(x), std::round(place.center().y() - h / 2),
                           std::ceil(largeur), h);
        p.setPen(Couleur(k.texte));
        p.drawText(ecrit, Qt::AlignLeft | Qt::AlignVCenter, s);
        zones.push_back(ecrit);
    };

    // Saving and restoring keeps the pen, brush and antialiasing set here from reaching the
    // caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // The zones and the thresholds, under everything else.
    for (const pension::TZoneCourbe& z : c.zones) {
        const double x0 = Place(t, z.x0, 0).x();
        // A zone is drawn at least one unit wide, so even a zone of no width still shows.
        const double x1 = std::max(Place(t, z.x1, 0).x(), x0 + 1);
        p.fillRect(QRectF(QPointF(x0, t.top()), QPointF(x1, t.bottom())),
                   Couleur(k.element(z.genre == pension::GenreZone::Plate
                                         ? ElementCourbe::ZonePlate
                                         : ElementCourbe::ZoneDescendante)));
    }
    p.setPen(QPen(Couleur(k.element(ElementCourbe::Seuil)), 1, Qt::DashLine));
    for (const pension::TSeuilCourbe& s : c.seuils) {
        const double x = Place(t, s.x, 0).x();
        p.drawLine(QPointF(x, t.top()), QPointF(x, t.bottom()));
    }

    // The axes, their ticks and captions.
    p.setPen(QPen(Couleur(k.axe), 1));
    p.drawLine(t.bottomLeft(), t.bottomRight());
    p.drawLine(t.bottomLeft(), t.topLeft());
    const double marque = h * 0.25;
    for (const pension::TGraduation& g : c.axeX.graduations) {
        const double x = Place(t, g.position, 0).x();
        p.setPen(QPen(Couleur(k.axe), 1));
        p.drawLine(QPointF(x, t.bottom()), QPointF(x, t.bottom() + marque));
        // The 2 extra units of width give the centred tick text a little slack around its measured
        // advance.
        const double largeur = m.horizontalAdvance(Q(g.texte)) + 2;
        texte(QRectF(x - largeur / 2, t.bottom() + marque, largeur, h), Qt::AlignCenter, g.texte);
    }
    for (const pension::TGraduation& g : c.axeY.graduations) {
        const double y = Place(t, 0, g.position).y();
        p.setPen(QPen(Couleur(k.axe), 1));
        p.drawLine(QPointF(t.left() - marque, y), QPointF(t.left(), y));
        // Y tick texts are right-aligned in the space between the frame's left edge and the tick
        // mark, with 1 unit to spare.
        texte(QRectF(cadre.left(), y - h / 2, t.left() - marque - cadre.left() - 1, h),
              Qt::AlignRight | Qt::AlignVCenter, g.texte);
    }
    // The Y caption goes on the line just under the legend, in the 1.6 lines kept above the axes.
    texte(QRectF(cadre.left(), mise.basLegende, cadre.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
          c.axeY.libelle);
    texte(QRectF(t.left(), t.bottom() + marque + h * 1.1, t.width(), h),
          Qt::AlignHCenter | Qt::AlignVCenter, c.axeX.libelle);

    // The lines, each series where it is written.
    const auto place = [&](const pension::TPointCourbe& point, std::size_t s) {
        return Place(t, point.x, point.y[s]);
    };
    // Each drawn series is cut into separate polylines wherever a point has no net. Nets present
    // at points 0, 1, 3 and 4 but not at 2 give two strokes, 0–1 and 3–4; the last stroke is drawn
    // after the loop.
    for (std::size_t s = 0; s < pension::NombreSeries; ++s) {
        if (!c.series[s])
            continue;
        p.setPen(QPen(Couleur(k.element(s == 0 ? ElementCourbe::NetM : ElementCourbe::NetMAF)),
                      epaisseur, s == 0 ? Qt::SolidLine : Qt::DashLine, Qt::FlatCap,
                      Qt::RoundJoin));
        QPolygonF trait;
        for (const pension::TPointCourbe& point : c.points) {
            if (point.nets[s]) {
                trait << place(point, s);
                continue;
            }
            p.drawPolyline(trait);
            trait.clear();
        }
        p.drawPolyline(trait);
    }

    // The case: a dotted upright and a ring on each line; the target: a
    // diamond on the net aimed at.
    const double rayon = h * 0.32;
    if (c.courant) {
        // The dotted upright follows series 0's x, which every series shares; rings go only on
        // series that have a net at the case.
        const pension::TPointCourbe& point = c.points[*c.courant];
        const QColor couleur = Couleur(k.element(ElementCourbe::Courant));
        p.setPen(QPen(couleur, 1, Qt::DotLine));
        p.drawLine(QPointF(place(point, 0).x(), t.top()), QPointF(place(point, 0).x(), t.bottom()));
        p.setPen(QPen(couleur, epaisseur));
        p.setBrush(Couleur(k.fond));
        for (std::size_t s = 0; s < pension::NombreSeries; ++s)
            if (c.series[s] && point.nets[s])
                p.drawEllipse(place(point, s), rayon, rayon);
    }
    if (c.cible) {
        const pension::TPointCourbe& point = c.points[*c.cible];
        p.setPen(Qt::NoPen);
        p.setBrush(Couleur(k.element(ElementCourbe::Cible)));
        // The diamond sits on the aimed series when that series has a net at the point, and on
        // series 0 otherwise.
        p.drawPolygon(
            Losange(place(point, point.nets[c.serieCible] ? c.serieCible : 0), rayon * 1.4));
    }
    // A shown index past the end is ignored. The shown point gets a solid upright in the axes'
    // colour and smaller filled dots, so it differs from the case's rings.
    if (montre && *montre < c.points.size()) {
        const pension::TPointCourbe& point = c.points[*montre];
        p.setPen(QPen(Couleur(k.axe), 1));
        p.drawLine(QPointF(place(point, 0).x(), t.top()), QPointF(place(point, 0).x(), t.bottom()));
        p.setPen(Qt::NoPen);
        for (std::size_t s = 0; s < pension::NombreSeries; ++s) {
            if (!c.series[s] || !point.nets[s])
                continue;
            p.setBrush(Couleur(k.element(s == 0 ? ElementCourbe::NetM : ElementCourbe::NetMAF)));
            p.drawEllipse(place(point, s), rayon * 0.8, rayon * 0.8);
        }
    }

    // The legend.
    for (std::size_t i = 0; i < legende.size(); ++i) {
        // Disposer made one rectangle per legend entry, in the same order as legende.
        const QRectF& entree = mise.legende[i];
        DessinerEchantillon(p, QRectF(entree.left(), entree.top(), h * LargeurEchantillon, h),
                            legende[i].element, k, epaisseur);
        texte(QRectF(entree.left() + h * (LargeurEchantillon + 0.35), entree.top(),
                     entree.width() - h * (LargeurEchantillon + 0.35), h),
              Qt::AlignLeft | Qt::AlignVCenter, legende[i].mots);
    }
    p.restore();
    return zones;
}

// ---------------------------------------------------------------- widget

TGraphiqueEtSi::TGraphiqueEtSi(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers moves without a pressed button, for the hover tooltip; strong focus
    // lets the keys move the highlight.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TGraphiqueEtSi::setCourbe(pension::TCourbe courbe) {
    courbe_ = std::move(courbe);
    // The shown index pointed into the old points, so it is cleared.
    montre_.reset();
    setAccessibleName(Q(courbe_.titre));
    setAccessibleDescription(Q(courbe_.description));
    update();
}

QSize TGraphiqueEtSi::sizeHint() const {
    return {760, 320};
}

QSize TGraphiqueEtSi::minimumSizeHint() const {
    return {420, 220};
}

pension::CouleursCourbe TGraphiqueEtSi::couleurs() const {
    const QPalette& theme = palette();
    // The colours come from the palette's Base and Text roles, with the theme's minimum for
    // readable contrast.
    return pension::CouleursCourbeSur(Couleur(theme.color(QPalette::Active, QPalette::Base)),
                                      Couleur(theme.color(QPalette::Active, QPalette::Text)),
                                      theme::MinimumPour(theme));
}

QFont TGraphiqueEtSi::police() const {
    QFont p = font();
    // The widget's font is pinned to the pixel size it actually resolves to. Painting and hit
    // tests both use it, so both lay out alike.
    p.setPixelSize(QFontInfo(font()).pixelSize());
    return p;
}

QRectF TGraphiqueEtSi::cadre() const {
    // A margin of 0.6 line is kept on every side.
    const double marge = QFontMetricsF(police()).height() * 0.6;
    return QRectF(rect()).adjusted(marge, marge, -marge, -marge);
}

QPointF TGraphiqueEtSi::position(std::size_t i) const {
    // at() checks the index. The point is placed on the first series drawn there, or on series 0
    // when none is.
    const pension::TPointCourbe& p = courbe_.points.at(i);
    return Place(TraceCourbe(police(), cadre(), courbe_), p.x,
                 p.y[PremiereSerie(courbe_, p).value_or(0)]);
}

std::optional<std::size_t> TGraphiqueEtSi::pointPres(const QPointF& place) const {
    if (courbe_.points.empty())
        return std::nullopt;
    const QRectF t = TraceCourbe(police(), cadre(), courbe_);
    if (t.width() <= 0)
        return std::nullopt;
    const double x = (place.x() - t.left()) / t.width();
    const auto suivant =
        std::lower_bound(courbe_.points.begin(), courbe_.points.end(), x,
                         [](const pension::TPointCourbe& p, double v) { return p.x < v; });
    if (suivant == courbe_.points.begin())
        return 0;
    if (suivant == courbe_.points.end())
        return courbe_.points.size() - 1;
    const auto avant = suivant - 1;
    return static_cast<std::size_t>((x - avant->x <= suivant->x - x ? avant : suivant) -
                                    courbe_.points.begin());
}

void TGraphiqueEtSi::montrerPoint(std::optional<std::size_t> point) {
    // An index past the end is treated as no point. An unchanged point returns early, so the
    // tooltip is not shown again and no repaint is asked.
    if (point && *point >= courbe_.points.size())
        point.reset();
    if (point == montre_)
        return;
    montre_ = point;
    update();
    if (!montre_) {
        QToolTip::hideText();
        // With nothing shown, the accessible description goes back to the curve's own; with a
        // point shown, it is that point's tooltip text.
        setAccessibleDescription(Q(courbe_.description));
        return;
    }
    const QString bulle = Q(courbe_.points[*montre_].bulle);
    setAccessibleDescription(bulle);
    QToolTip::showText(mapToGlobal(position(*montre_).toPoint()), bulle, this);
}

void TGraphiqueEtSi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const pension::CouleursCourbe c = couleurs();
    // DessinerCourbe leaves the background to its caller, so it is filled here first.
    p.fillRect(rect(), Couleur(c.fond));
    p.setFont(police());
    zonesTexte_ = DessinerCourbe(p, cadre(), courbe_, c, montre_);
    // A focus ring is drawn, dotted and inset 1.5 so it stays inside the widget.
    if (hasFocus()) {
        p.setPen(QPen(Couleur(c.texte), 1, Qt::DotLine));
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

void TGraphiqueEtSi::mouseMoveEvent(QMouseEvent* event) {
    montrerPoint(pointPres(event->position()));
}

void TGraphiqueEtSi::leaveEvent(QEvent*) {
    montrerPoint(std::nullopt);
}

void TGraphiqueEtSi::keyPressEvent(QKeyEvent* event) {
    const std::size_t n = courbe_.points.size();
    if (n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys start from the shown point, else the case, else the first point. When nothing is shown,
    // the first Left or Right shows that point without moving. With ten points and the case at 4,
    // Right shows 4, then 5, and stops at 9.
    const std::size_t i = montre_.value_or(courbe_.courant.value_or(0));
    switch (event->key()) {
    case Qt::Key_Right:
        montrerPoint(montre_ ? std::min(n - 1, i + 1) : i);
        break;
    case Qt::Key_Left:
        montrerPoint(montre_ ? (i > 0 ? i - 1 : 0) : i);
        break;
    case Qt::Key_Home:
        montrerPoint(0);
        break;
    case Qt::Key_End:
        montrerPoint(n - 1);
        break;
    // Escape only clears a shown point. With nothing shown it goes on to QWidget, so the window
    // can handle it.
    case Qt::Key_Escape:
        if (montre_) {
            montrerPoint(std::nullopt);
            break;
        }
        [[fallthrough]];
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only the keys handled above are accepted; all others were passed on before this point.
    event->accept();
}

// ---------------------------------------------------------------- tab

TOngletEtSi::TOngletEtSi(pension::TTextesSaisie saisie, QWidget* parent)
    : QWidget(parent), saisie_(std::move(saisie)), vue_(pension::VueEtSi(saisie_.saisie())) {
    auto* disposition = new QVBoxLayout(this);
    // When the view refuses the case, only its message is shown. None of the other controls are
    // created, which the early returns in choisirCourbe and ChercherClick allow for.
    if (!vue_.erreur.empty()) {
        auto* refus = new QLabel(Q(vue_.erreur), this);
        refus->setWordWrap(true);
        disposition->addWidget(refus);
        disposition->addStretch(1);
        return;
    }

    auto* ligneChoix = new QHBoxLayout;
    auto* nomChoix = new QLabel(Q(pension::NomChoixCourbe) + QStringLiteral(" :"), this);
    choixSalaire_ = new QRadioButton(Q(pension::ChoixCourbeSalaire), this);
    choixAnnees_ = new QRadioButton(Q(pension::ChoixCourbeAnnees), this);
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(choixSalaire_);
    groupe->addButton(choixAnnees_);
    // The button is checked before any connection, so no signal fires here; the curve is set by
    // the explicit call at the end of the constructor.
    choixSalaire_->setChecked(true);
    ligneChoix->addWidget(nomChoix);
    ligneChoix->addWidget(choixSalaire_);
    ligneChoix->addWidget(choixAnnees_);
    ligneChoix->addStretch(1);
    // toggled fires for the button turned off as well as the one turned on. Acting only on true
    // sets the curve once per switch.
    connect(choixSalaire_, &QRadioButton::toggled, this, [this](bool oui) {
        if (oui)
            choisirCourbe(pension::Variable::Salaire);
    });
    connect(choixAnnees_, &QRadioButton::toggled, this, [this](bool oui) {
        if (oui)
            choisirCourbe(pension::Variable::Annees);
    });

    graphique_ = new TGraphiqueEtSi(this);

    auto* titreSeuils = new QLabel(Q(pension::IntertitreSeuils), this);
    seuils_ = new QListWidget(this);
    seuils_->setAccessibleName(Q(pension::IntertitreSeuils));
    seuils_->setWordWrap(true);
    seuils_->setResizeMode(QListView::Adjust);
    seuils_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The threshold list is capped at six lines of text and scrolls beyond that.
    seuils_->setMaximumHeight(QFontMetrics(font()).height() * 6);
    titreSeuils->setBuddy(seuils_);

    auto* ligneCible = new QHBoxLayout;
    auto* nomNetVise = new QLabel(Q(pension::LibelleNetVise) + QStringLiteral(" :"), this);
    netVise_ = new QLineEdit(this);
    netVise_->setMaxLength(static_cast<int>(pension::LongueurMaximaleTexte));
    netVise_->setAccessibleName(Q(pension::LibelleNetVise));
    nomNetVise->setBuddy(netVise_);
    // The filter catches Enter in this field; see eventFilter.
    netVise_->installEventFilter(this);
    choixNet_ = new QComboBox(this);
    choixNet_->setAccessibleName(Q(pension::NomChoixNetVise));
    // Each item carries its field's code as an int, which ChercherClick reads back.
    for (const pension::Champ c : pension::SeriesEtSi)
        choixNet_->addItem(Q(pension::NomChamp(c)), static_cast<int>(c));
    chercher_ = new QPushButton(Q(pension::CommandeChercherCible), this);
    // Not auto-default, so focusing the button does not make it the dialog's default button.
    chercher_->setAutoDefault(false);
    connect(chercher_, &QPushButton::clicked, this,
            [this] { Garder([this] { ChercherClick(); }); });
    ligneCible->addWidget(nomNetVise);
    ligneCible->addWidget(netVise_, 1);
    ligneCible->addWidget(choixNet_);
    ligneCible->addWidget(chercher_);

    reponse_ = new QLabel(this);
    reponse_->setWordWrap(true);
    reponse_->setTextFormat(Qt::PlainText);
    reponse_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    disposition->addLayout(ligneChoix);
    disposition->addWidget(graphique_, 1);
    disposition->addWidget(titreSeuils);
    disposition->addWidget(seuils_);
    disposition->addLayout(ligneCible);
    disposition->addWidget(reponse_);
    // The tab order follows the on-screen layout, top to bottom and left to right.
    setTabOrder(choixSalaire_, choixAnnees_);
    setTabOrder(choixAnnees_, graphique_);
    setTabOrder(graphique_, seuils_);
    setTabOrder(seuils_, netVise_);
    setTabOrder(netVise_, choixNet_);
    setTabOrder(choixNet_, chercher_);
    choisirCourbe(pension::Variable::Salaire);
}

QRadioButton* TOngletEtSi::choixCourbe(pension::Variable variable) const {
    return variable == pension::Variable::Salaire ? choixSalaire_ : choixAnnees_;
}

void TOngletEtSi::choisirCourbe(pension::Variable variable) {
    if (graphique_ == nullptr)
        return;
    // The curve comes from vue_, so after a search it is the salary curve that the search put in.
    const TCourbe& c = variable == pension::Variable::Salaire ? vue_.salaire : vue_.annees;
    {
        // The blocker stops the programmatic check from firing toggled, which would call
        // choisirCourbe again.
        const QSignalBlocker bloque(choixCourbe(variable));
        choixCourbe(variable)->setChecked(true);
    }
    graphique_->setCourbe(c);
    // The threshold list is rebuilt from the chosen curve each time.
    seuils_->clear();
    for (const std::string& ligne : pension::LignesSeuils(c))
        seuils_->addItem(Q(ligne));
}

void TOngletEtSi::ChercherClick() {
    if (netVise_ == nullptr)
        return;
    const std::string texte = U8(netVise_->text());
    // The field code comes from the combo item's data, set in the constructor.
    const auto net = static_cast<pension::Champ>(choixNet_->currentData().toInt());
    pension::TNetVise r = pension::ChercherNetVise(saisie_.saisie(), net, texte);
    // On error an error box is shown, and the answer and the curves stay as they were.
    if (!r.erreur.empty()) {
        AfficherErreur(Q(r.erreur));
        return;
    }
    reponse_->setText(Q(r.phrase));
    // The curve from the search takes the salary curve's place, and the view switches to salary
    // even when the years curve was shown.
    vue_.salaire = std::move(r.courbe);
    choisirCourbe(pension::Variable::Salaire);
}

bool TOngletEtSi::eventFilter(QObject* objet, QEvent* event) {
    // Enter in the target's field searches, rather than closing the window
    // by its default button.
    if (objet == netVise_ && event->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(event);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            Garder([this] { ChercherClick(); });
            // Returning true consumes the key, so the dialog never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}
