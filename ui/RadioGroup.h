// A radio group: a framed, captioned set of mutually exclusive entries laid
// out in columns, with one selected index.
#pragma once

#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList entrees READ entrees WRITE setEntrees)
    Q_PROPERTY(int colonnes READ colonnes WRITE setColonnes)
    Q_PROPERTY(int indexChoisi READ indexChoisi WRITE setIndexChoisi NOTIFY selectionChangee)
    Q_PROPERTY(QColor couleurEntrees READ couleurEntrees WRITE setCouleurEntrees)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList entrees() const { return entrees_; }
    void setEntrees(const QStringList& entrees);
    int colonnes() const { return colonnes_; }
    void setColonnes(int colonnes);
    // Index of the selected entry, -1 when none is.
    int indexChoisi() const;
    void setIndexChoisi(int index);
    QColor couleurEntrees() const { return couleurEntrees_; }
    void setCouleurEntrees(const QColor& couleur);

    QRadioButton* bouton(int index) const { return boutons_.value(index); }
    const QList<QRadioButton*>& boutons() const { return boutons_; }

signals:
    // Each time the selected entry changes (mouse, keyboard or code); not
    // when the entry already selected is clicked.
    void selectionChangee(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void disposer();
    void arreterTabulation();
    void appliquerCouleur(QRadioButton* bouton) const;

    QStringList entrees_;
    int colonnes_ = 1;
    int indexVoulu_ = -1; // selection asked for before the entries exist
    QColor couleurEntrees_;
    QButtonGroup groupe_;
    QList<QRadioButton*> boutons_;
};
