#include "ComboSaisie.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "ReglesFenetre.h"

namespace {

// List rows of the designed height.
class LigneListe : public QStyledItemDelegate {
public:
    explicit LigneListe(const ComboSaisie* combo) : QStyledItemDelegate(combo->view()), combo_(combo) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (combo_->hauteurLignes() > 0)
            s.setHeight(combo_->hauteurLignes());
        return s;
    }

private:
    const ComboSaisie* combo_;
};

} // namespace

ComboSaisie::ComboSaisie(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // The list changes on the wheel once the box has the focus, but the
    // wheel does not give it the focus.
    setFocusPolicy(Qt::StrongFocus);
    view()->setItemDelegate(new LigneListe(this));
    brancherEdition();
}

void ComboSaisie::brancherEdition() {
    QLineEdit* edition = lineEdit();
    if (edition == nullptr)
        return;
    setCompleter(nullptr);
    // The toolkit's combo box selects the entry that matches the text when
    // the edit is left or Enter is pressed: here only typing and choosing
    // from the list select an entry.
    disconnect(edition, &QLineEdit::editingFinished, this, nullptr);
    disconnect(edition, &QLineEdit::returnPressed, this, nullptr);
    connect(edition, &QLineEdit::textEdited, this, [this](const QString& texte) {
        if (currentIndex() >= 0 && texte != itemText(currentIndex()))
            deselectionner();
    });
}

void ComboSaisie::setTexteInitial(const QString& texte) {
    setCurrentIndex(-1);
    setEditText(texte);
}

void ComboSaisie::deselectionner() {
    QLineEdit* edition = lineEdit();
    const QString texte = edition->text();
    const int debut = edition->selectionStart();
    const int longueur = edition->selectionLength();
    const int curseur = edition->cursorPosition();
    const QSignalBlocker blocage(edition);
    setCurrentIndex(-1);
    edition->setText(texte);
    if (longueur > 0) {
        // Keep the caret at the end where it was.
        if (curseur == debut)
            edition->setSelection(debut + longueur, -longueur);
        else
            edition->setSelection(debut, longueur);
    } else {
        edition->setCursorPosition(curseur);
    }
}

// Keys reach the combo box, which hands them to its edit.
void ComboSaisie::keyPressEvent(QKeyEvent* touche) {
    QLineEdit* edition = lineEdit();
    if (edition == nullptr) {
        QComboBox::keyPressEvent(touche);
        return;
    }
    switch (touche->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does nothing special: no button is the default one, and the
        // text is not matched against the list.
        touche->accept();
        return;
    case Qt::Key_Backspace:
        // Deletes the highlight or the character before the caret, and
        // always leaves no entry selected.
        deselectionner();
        QComboBox::keyPressEvent(touche);
        return;
    default:
        break;
    }

    const QString caractere = touche->text();
    const bool controle = touche->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (caractere.size() != 1 || !caractere[0].isPrint() || controle) {
        QComboBox::keyPressEvent(touche);
        return;
    }

    std::vector<std::u16string> liste;
    liste.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        liste.push_back(itemText(i).toStdU16String());
    const auto debut = static_cast<std::size_t>(
        edition->hasSelectedText() ? edition->selectionStart() : edition->cursorPosition());
    const auto fin = static_cast<std::size_t>(
        edition->hasSelectedText() ? edition->selectionEnd() : edition->cursorPosition());
    const pension::EtatCombo etat = pension::Completer(liste, edition->text().toStdU16String(),
                                                     debut, fin, caractere.toStdU16String());
    if (etat.index >= 0) {
        setCurrentIndex(etat.index);
        edition->setText(QString::fromStdU16String(etat.texte));
        // The added tail is highlighted, the caret after the typed part.
        edition->setSelection(static_cast<int>(etat.selFin),
                              -static_cast<int>(etat.selFin - etat.selDebut));
        touche->accept();
        return;
    }
    // Typed normally, with no entry selected.
    deselectionner();
    QComboBox::keyPressEvent(touche);
}
