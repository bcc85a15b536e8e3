#include "Apparence.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>

#include "Disposition.h"

// Fonts the designed window names, and free fonts that stand in for them
// where they are not installed (DejaVu Sans also has the Arabic glyphs).
void SubstituerPolices() {
    static const bool fait = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(
            QStringLiteral("@Arial Unicode MS"),
            {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Arabic Transparent"),
                                   {QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)fait;
}

// The layout gives fonts in points; they are drawn at the pixel heights of
// the design at 96 dots per inch (8 points 11 pixels, 10 points 13, 12
// points 16), which the toolkit scales with the screen.
void PolicesEnPixels(QWidget& racine) {
    QList<QWidget*> widgets = racine.findChildren<QWidget*>();
    widgets.prepend(&racine);
    for (QWidget* w : widgets) {
        if (!w->testAttribute(Qt::WA_SetFont))
            continue;
        QFont f = w->font();
        if (f.pointSizeF() > 0) {
            f.setPixelSize(pension::disposition::PixelsDePoints(qRound(f.pointSizeF())));
            w->setFont(f);
        }
    }
}

// Captions are never cut, whatever the width of the stand-in font. Those
// beside a field end where the designed ones end, lined up against their
// fields: right-aligned on their designed right edge, and never under their
// field (a designed edge past the field's is taken back to 2 pixels before
// it, as its neighbours are). Other captions take the size of their text from
// their left edge, as the designed ones do.
void AjusterLibelles(QWidget& racine) {
    for (QLabel* libelle : racine.findChildren<QLabel*>()) {
        if (!libelle->pixmap().isNull() || libelle->frameShape() != QFrame::NoFrame ||
            libelle->text().isEmpty())
            continue;
        const int largeurTexte = libelle->fontMetrics().horizontalAdvance(libelle->text()) + 2;
        const QWidget* champ = libelle->buddy();
        if (champ == nullptr) {
            libelle->resize(largeurTexte, libelle->height());
            continue;
        }
        int droite = libelle->x() + libelle->width();
        if (champ->parentWidget() == libelle->parentWidget() && droite > champ->x())
            droite = champ->x() - 2;
        const int largeur = std::max(largeurTexte, droite - libelle->x());
        libelle->setGeometry(droite - largeur, libelle->y(), largeur, libelle->height());
        libelle->setAlignment((libelle->alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight);
    }
}
