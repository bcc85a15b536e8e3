// The detail of one calculation: its whole explanation and a waterfall from
// the main pension to the net, and the "Et si…" view of its case, on screen,
// on the clipboard, on a printer and as a one-page PDF sheet.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

#include "Affichage.h"
#include "Detail.h"
#include "VueEtSi.h"

class QPainter;
class QPagedPaintDevice;
class QPlainTextEdit;
class QRectF;

// One calculation as the window made it: the inputs as the user gave them,
// the texts of the ten result fields (empty where a field was not written)
// and the calculation with its explanation.
struct TFicheCalcul {
    QString salaire;    // average gross, as typed
    QString annees;     // years of work
    QString situation;  // text of the chosen family situation
    QString allocation; // "Oui" or "Non"
    QString enfants;    // children, as typed
    // The texts of the fields, in writing order.
    std::array<QString, pension::NombreChamps> resultats;
    pension::TCalculDetaille calcul;
    // The inputs as the Calculate command read them, the codes of the
    // choices as their indices: the case of the "Et si…" view.
    pension::TTextesSaisie saisie;
};

// The sheet in the front model's terms: the inputs, the ten texts and the
// explanation, which the detail copies.
pension::TFiche Fiche(const TFicheCalcul& fiche);

// Draws the waterfall into `cadre` with the painter's font as its largest
// text, in `couleurs` (its background is the caller's to fill): the main
// pension as a starting bar, each deduction going down, each supplement
// going up, the net as a subtotal, the allowance going up and the net with
// the allowance as the last bar (without the allowance when the children
// count was refused). Each bar carries its amount as the fields show
// amounts. Works on any paint device. Gives the places of the texts it drew
// (legend, amounts, names).
std::vector<QRectF> DessinerCascade(QPainter& peintre, const QRectF& cadre,
                                    const pension::TCalculDetaille& calcul,
                                    const pension::CouleursCascade& couleurs);

// Draws the whole sheet into `page` (in points): the title, the date, the
// inputs, the ten results, the explanation, the waterfall and the "Et si…"
// curve against the average gross (`courbe`, or the case's own without a
// target when none is given; left out when the case has none), the font
// made smaller until everything fits.
void DessinerFeuille(QPainter& peintre, const QRectF& page, const TFicheCalcul& fiche,
                     const QDate& date, const pension::TCourbe* courbe = nullptr);

// The date as French writes it: "1er janvier 2027", "15 décembre 2026".
QString DateEnFrancais(const QDate& date);

// The waterfall as a widget, in the colours of its palette: on the field
// background of the theme, its texts as readable as the theme asks.
class TGraphiqueCascade : public QWidget {
public:
    TGraphiqueCascade(const pension::TCalculDetaille& calcul, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The colours it is drawn in under its palette.
    pension::CouleursCascade couleurs() const;
    // The places of the texts drawn last, in its coordinates.
    const std::vector<QRectF>& zonesTexte() const { return zonesTexte_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    pension::TCalculDetaille calcul_;
    std::vector<QRectF> zonesTexte_;
};

class TOngletEtSi;

class TFenetreDetail : public QDialog {
    Q_OBJECT

public:
    explicit TFenetreDetail(TFicheCalcul fiche, QWidget* parent = nullptr);

    const TFicheCalcul& fiche() const { return fiche_; }
    // The "Et si…" view, the window's second tab.
    TOngletEtSi* etSi() const { return etSi_; }
    // The explanation as shown, one step a line.
    QString texte() const;

    // Commands of the buttons. Copying puts the inputs, the ten results with
    // their captions and the explanation on the clipboard, as plain text and
    // as an HTML table.
    void CopierClick();
    void ImprimerClick();
    void EnregistrerPdfClick();

    // Prints the sheet on a device already set up (A4 asked for). Tells
    // whether the device could be painted on.
    bool Imprimer(QPagedPaintDevice& imprimante) const;
    // Writes the sheet as a one-page A4 PDF file. Tells whether the file
    // could be written.
    bool EnregistrerPdf(const QString& chemin) const;

private:
    TFicheCalcul fiche_;
    QPlainTextEdit* texte_ = nullptr;
    TOngletEtSi* etSi_ = nullptr;
};
