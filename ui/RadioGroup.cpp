#include "RadioGroup.h"

#include <QEvent>

#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    groupe_.setExclusive(true);
    connect(&groupe_, &QButtonGroup::idToggled, this, [this](int id, bool choisi) {
        if (choisi) {
            arreterTabulation();
            emit selectionChangee(id);
        }
    });
}

void TRadioGroup::setEntrees(const QStringList& entrees) {
    const int index = boutons_.isEmpty() ? indexVoulu_ : indexChoisi();
    qDeleteAll(boutons_);
    boutons_.clear();
    entrees_ = entrees;
    for (int i = 0; i < entrees_.size(); ++i) {
        auto* b = new QRadioButton(entrees_[i], this);
        b->setObjectName(objectName() + QString::number(i));
        appliquerCouleur(b);
        groupe_.addButton(b, i);
        boutons_.append(b);
        b->show();
    }
    if (index >= 0 && index < boutons_.size())
        boutons_[index]->setChecked(true);
    arreterTabulation();
    disposer();
}

void TRadioGroup::setColonnes(int colonnes) {
    colonnes_ = colonnes < 1 ? 1 : colonnes;
    disposer();
}

int TRadioGroup::indexChoisi() const {
    return groupe_.checkedId();
}

void TRadioGroup::setIndexChoisi(int index) {
    indexVoulu_ = index;
    if (index >= 0 && index < boutons_.size()) {
        boutons_[index]->setChecked(true);
    } else if (QAbstractButton* b = groupe_.checkedButton()) {
        groupe_.setExclusive(false);
        b->setChecked(false);
        groupe_.setExclusive(true);
    }
}

void TRadioGroup::setCouleurEntrees(const QColor& couleur) {
    couleurEntrees_ = couleur;
    for (QRadioButton* b : boutons_)
        appliquerCouleur(b);
}

void TRadioGroup::appliquerCouleur(QRadioButton* bouton) const {
    if (!couleurEntrees_.isValid())
        return;
    QPalette p = bouton->palette();
    for (const auto groupe : {QPalette::Active, QPalette::Inactive})
        p.setColor(groupe, QPalette::WindowText, couleurEntrees_);
    bouton->setPalette(p);
}

// Only the selected entry is a tab stop (the first one when none is): Tab
// enters the group on its selection, the arrow keys move within it.
void TRadioGroup::arreterTabulation() {
    const int choisi = indexChoisi() >= 0 ? indexChoisi() : 0;
    for (int i = 0; i < boutons_.size(); ++i)
        boutons_[i]->setFocusPolicy(i == choisi ? Qt::StrongFocus : Qt::ClickFocus);
}

// Entries share the room inside the frame evenly, column by column, as a
// radio group of the designed window lays them out: each entry's row lies
// wholly inside the frame, below the caption, whatever the font and the
// screen's scale make of the caption's height.
void TRadioGroup::disposer() {
    if (boutons_.isEmpty())
        return;
    const QRect place = contentsRect();
    const int parColonne = (static_cast<int>(boutons_.size()) + colonnes_ - 1) / colonnes_;
    // The entries start 8 pixels from the group's left edge, as designed.
    const int gauche = std::max(place.left(), 8);
    const int largeur = (place.right() + 1 - gauche) / colonnes_;
    auto haut = [&](int ligne) { return place.top() + ligne * place.height() / parColonne; };
    for (int i = 0; i < boutons_.size(); ++i) {
        const int colonne = i / parColonne;
        const int ligne = i % parColonne;
        boutons_[i]->setGeometry(gauche + colonne * largeur, haut(ligne), largeur,
                                 haut(ligne + 1) - haut(ligne));
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    disposer();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // The frame follows the caption's font and the style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        disposer();
}
