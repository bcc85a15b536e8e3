// The "Et si…" view of the detail window: the net and the net with the
// allowance as curves against the average gross or against the years, the
// case, the thresholds and the zones marked, each point's figures and
// marginal rate in a tooltip, and the target net found on the curve. The
// curve is drawn the same on screen (in the theme's colours) and on paper.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "VueEtSi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRadioButton;
class QRectF;

// Draws a curve into `cadre` with the painter's font as its largest text, in
// `couleurs` (its background is the caller's to fill): the legend on top,
// the zones shaded, the thresholds as dashed uprights, the axes with their
// ticks and captions, the net as a line, the net with the allowance as a
// dashed one, the case as rings on a dotted upright, the target as a
// diamond, and the point `montre` picked out. Works on any paint device.
// Gives the places of the texts it drew (legend, ticks, captions).
std::vector<QRectF> DessinerCourbe(QPainter& peintre, const QRectF& cadre,
                                   const pension::TCourbe& courbe,
                                   const pension::CouleursCourbe& couleurs,
                                   std::optional<std::size_t> montre = std::nullopt);

// The area of the axes within `cadre`, for a curve drawn with `police`.
QRectF TraceCourbe(const QFont& police, const QRectF& cadre, const pension::TCourbe& courbe);

// A curve as a widget, in the colours of its palette (on the field
// background of the theme, its texts as readable as the theme asks). The
// pointer over it, or the arrow keys, Home and End once it has the focus,
// show a point: picked out on the curve, its words in a tooltip and as the
// widget's description.
class TGraphiqueEtSi : public QWidget {
public:
    explicit TGraphiqueEtSi(QWidget* parent = nullptr);
    void setCourbe(pension::TCourbe courbe);
    const pension::TCourbe& courbe() const { return courbe_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The colours it is drawn in under its palette.
    pension::CouleursCourbe couleurs() const;
    // The places of the texts drawn last, in its coordinates.
    const std::vector<QRectF>& zonesTexte() const { return zonesTexte_; }
    // Where a point lies (on its first series drawn), and the point nearest
    // a place across the axis.
    QPointF position(std::size_t point) const;
    std::optional<std::size_t> pointPres(const QPointF& place) const;
    std::optional<std::size_t> pointMontre() const { return montre_; }
    void montrerPoint(std::optional<std::size_t> point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont police() const;
    QRectF cadre() const;
    pension::TCourbe courbe_;
    std::optional<std::size_t> montre_;
    std::vector<QRectF> zonesTexte_;
};

class TOngletEtSi : public QWidget {
public:
    // The view of the case whose inputs the Calculate command read.
    explicit TOngletEtSi(pension::TTextesSaisie saisie, QWidget* parent = nullptr);

    // The refusal of the case, when it has no curve.
    const std::string& erreur() const { return vue_.erreur; }
    TGraphiqueEtSi* graphique() const { return graphique_; }
    QRadioButton* choixCourbe(pension::Variable variable) const;
    QListWidget* listeSeuils() const { return seuils_; }
    QLineEdit* champNetVise() const { return netVise_; }
    QComboBox* choixNet() const { return choixNet_; }
    QPushButton* boutonChercher() const { return chercher_; }
    QLabel* reponse() const { return reponse_; }

    // Shows the curve against the average gross or against the years.
    void choisirCourbe(pension::Variable variable);
    // The target net typed, for the net chosen: the smallest average gross
    // that reaches it, in words, and marked on the curve against the
    // average gross; a refused text in the error box.
    void ChercherClick();
    // The curve the printed sheet carries: against the average gross, with
    // the target found.
    const pension::TCourbe& courbeSalaire() const { return vue_.salaire; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    pension::TTextesSaisie saisie_;
    pension::TEtSi vue_;
    TGraphiqueEtSi* graphique_ = nullptr;
    QRadioButton* choixSalaire_ = nullptr;
    QRadioButton* choixAnnees_ = nullptr;
    QListWidget* seuils_ = nullptr;
    QLineEdit* netVise_ = nullptr;
    QComboBox* choixNet_ = nullptr;
    QPushButton* chercher_ = nullptr;
    QLabel* reponse_ = nullptr;
};
