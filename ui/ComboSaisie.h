// An editable combo box that completes typed text from its list: each typed
// character is added to the text in front of the highlighted completion; if
// an entry begins with the result (ignoring case), that entry is selected and
// its added tail highlighted, otherwise the character is typed normally and
// no entry is selected. Any other edit (backspace, delete, paste) leaves no
// entry selected.
#pragma once

#include <QComboBox>
#include <QString>

class ComboSaisie : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString texteInitial READ currentText WRITE setTexteInitial)
    Q_PROPERTY(int hauteurLignes READ hauteurLignes WRITE setHauteurLignes)

public:
    explicit ComboSaisie(QWidget* parent = nullptr);

    // Sets the text with no entry selected.
    void setTexteInitial(const QString& texte);
    // An entry of the list is selected.
    bool entreeChoisie() const { return currentIndex() >= 0; }
    // The height of the list's rows, in pixels at 96 dots per inch; the
    // style's own when 0.
    int hauteurLignes() const { return hauteurLignes_; }
    void setHauteurLignes(int pixels) { hauteurLignes_ = pixels; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void brancherEdition();
    // No entry selected, the text, caret and highlight kept as they are.
    void deselectionner();

    int hauteurLignes_ = 0;
};
