/*
 * Decides what screen readers are told about the program's windows and combo boxes. A factory,
 * installed once, gives two top-level window classes the window role and gives ComboSaisie boxes
 * their own interface; for any other class it returns null, so the toolkit's default interface
 * applies. NommerPourLesLecteurs walks the layout's controls, finds each one in the window by
 * object name, and sets accessible names from their captions. AccessibiliteCombo reads those names
 * back when it is asked for a box's name.
 */
#include "Accessibilite.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "BoiteErreur.h"
#include "ComboSaisie.h"
#include "Disposition.h"

namespace {

// Builds the QString from the view's explicit length, so the view need not end in a null
// character.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A combo box as screen readers see it: announced by its accessible name when
// it has one (the toolkit's own announces its text there on this system),
// its text as its value; its children are its list and, when editable, its
// edit; opening the list is its action.
class AccessibiliteCombo : public QAccessibleWidget {
public:
    explicit AccessibiliteCombo(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    // The list view is always child 0, and the edit is child 1 only when the box is editable;
    // child and indexOfChild keep the same numbering.
    int childCount() const override { return combo()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit() != nullptr)
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* enfant) const override {
        if (enfant == nullptr)
            return -1;
        if (enfant->object() == combo()->view())
            return 0;
        if (enfant->object() != nullptr && enfant->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QLineEdit* edition = combo()->lineEdit();
        // x and y are screen coordinates, so the edit's origin is mapped to global before the
        // test; any other point gives null.
        if (edition != nullptr && edition->isVisible() &&
            QRect(edition->mapToGlobal(QPoint(0, 0)), edition->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        // If the box has no accessible name, its current text is used instead. For example, a box
        // named "Age" showing "65" announces "Age" with the value "65", and an unnamed one
        // announces "65" for both.
        if (t == QAccessible::Name && !combo()->accessibleName().isEmpty())
            return combo()->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // The show-menu and press actions both toggle the popup, closing it when the list is
        // visible and opening it otherwise.
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (combo()->view()->isVisible()) {
            combo()->hidePopup();
        } else {
            combo()->showPopup();
        }
    }
};

// Top-level windows are announced as windows (frames), not as plain panes;
// the window's combo boxes by their names.
QAccessibleInterface* FabriqueAccessibilite(const QString& classe, QObject* objet) {
    auto* widget = qobject_cast<QWidget*>(objet);
    // The class name must match one of these two and the widget must be a top-level window.
    if (widget != nullptr && widget->isWindow() &&
        (classe == QLatin1String("TRetCalc") || classe == QLatin1String("TFSplash")))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (classe == QLatin1String("ComboSaisie"))
        return new AccessibiliteCombo(static_cast<ComboSaisie*>(objet));
    return nullptr;
}

} // namespace

void InstallerAccessibiliteFenetres() {
    // The static initializer installs the factory once, however many times this function is
    // called.
    static const bool installe = [] {
        QAccessible::installFactory(FabriqueAccessibilite);
        return true;
    }();
    (void)installe;
}

void NommerPourLesLecteurs(QWidget& fenetre) {
    using pension::Genre;
    for (const pension::Controle& c : pension::disposition::Controles()) {
        // Controls the layout lists but this window lacks are skipped.
        auto* controle = fenetre.findChild<QWidget*>(Q(c.nom));
        if (controle == nullptr)
            continue;
        switch (c.genre) {
        case Genre::Cadre:
        case Genre::ChoixRadio:
            controle->setAccessibleName(Q(c.texte));
            break;
        case Genre::Image:
            controle->setAccessibleName(TitreApplication);
            break;
        case Genre::Liste: {
            // A list is named only through the caption the layout ties to it; without a caption,
            // or if the control is not a combo box, nothing is set.
            const pension::Controle* libelle = pension::disposition::Libelle(c.nom);
            auto* combo = qobject_cast<QComboBox*>(controle);
            if (libelle == nullptr || combo == nullptr)
                break;
            // A frame that names a combo box names the box itself, its
            // number being its value.
            if (libelle->genre == Genre::Cadre) {
                combo->setAccessibleName(Q(libelle->texte));
                combo->setAccessibleDescription(Q(libelle->texte));
            }
            // The edit takes the caption whatever kind of caption it is, so an editable box's text
            // field is always named.
            if (combo->lineEdit() != nullptr)
                combo->lineEdit()->setAccessibleName(Q(libelle->texte));
            break;
        }
        default:
            break;
        }
    }
}
