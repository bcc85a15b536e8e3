// The calculator window's rules that do not depend on a toolkit: its fixed
// texts, the key filter of the average gross, its exit rule, the completion
// of the editable combo boxes, the allowance switch, the banner's turn and
// the texts the Clear command writes. The desktop window and the web page
// both apply them, so that each rule is written once.
//
// Texts the controls hold are UTF-16, as both toolkits keep them, and
// positions in them count UTF-16 units.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Champs.h"
#include "Disposition.h"

namespace pension {

// Title of the program, of the message box and of the error box.
inline constexpr std::string_view TitreApplication = "Calcul de Pension Retraite";
// Title of the calculator window, with its trailing blank.
inline constexpr std::string_view TitreFenetre = disposition::Fenetre().texte;

// The banner's credits line.
inline constexpr std::u16string_view TexteDefil =
    u"\u00a7          Mr:  T.  VARNOLEC   email: t.varnolec@example.org   ORBALINE          \u00a7";

// Text of the children count when the allowance is not claimed: its text
// before any choice.
inline constexpr std::string_view TexteInitialEnfants = disposition::Nomme("NbrEnf").texte;

// The lists of the two combo boxes: years "5" to "40", children "0" to "15".
std::vector<std::u16string> ListeAnnees();
std::vector<std::u16string> ListeEnfants();

// Key filter of the average gross: a typed character passes only if it is
// backspace (code 8), "." or a digit.
constexpr bool CaractereAccepte(char16_t c) {
    return c == 8 || c == u'.' || (c >= u'0' && c <= u'9');
}
// Text inserted in one go (composed, pasted, dropped) passes only if every
// character of it would pass the key filter.
bool TexteAccepte(std::u16string_view texte);

// Exit rule: the new text of the average gross, FormatMontant of LireNombre
// of its text. Throws the reader's failure when the text is not a number.
std::string TexteApresSortie(std::string_view texte);

struct ResultatSortie {
    bool accepte = false;
    std::string texte;  // the new text when accepted
    std::string erreur; // the error box's text otherwise
};
// The exit rule without exceptions: the new text, or the error box's text.
ResultatSortie RegleSortie(std::string_view texte);

// The controls whose leaving runs the exit rule: the average gross and the
// ten result fields.
bool SortieSurveillee(std::string_view controle);

// What leaving a control for another control of the window does. The exit
// rule runs when the control left is watched; the average gross then shows
// its text reformatted, selected whole again if it was selected whole (so
// that a digit typed after coming back replaces it). A text that is not a
// number stays as it is and the error box shows; if a pointer press moved
// the focus, that press is swallowed once the box is closed, so that no
// button is left pressed, or clicked, behind the box. Leaving for another
// window or for a box runs nothing: the fronts only ask when the focus went
// to another control of the window.
struct Sortie {
    bool regle = false;            // the exit rule ran
    bool accepte = false;          // the text was a number
    std::u16string texte;          // the average gross's new text, when accepted
    bool toutSelectionner = false; // its whole text selected again
    std::string erreur;            // the error box's text, when refused
    bool avalerAppui = false;      // the pointer press that moved the focus is swallowed
};
Sortie QuitterControle(std::string_view quitte, std::u16string_view salaire, std::size_t selDebut,
                       std::size_t selFin, bool parAppui);

// The longest text a field of the window holds, in UTF-16 units (that of the
// toolkit's edits): the fronts cut a longer text to it before it reaches the
// model.
inline constexpr std::size_t LongueurMaximaleTexte = 32767;

// The banner turns every this many milliseconds, from the window's creation
// on.
inline constexpr int PeriodeBandeau = 200;

// Allowance switch for the selected entry of AllFam: "Non" (0) disables the
// children count and resets its text to "0"; "Oui" (1) enables it and keeps
// its text; any other index changes nothing.
struct EtatEnfants {
    bool change = false;   // the children box is affected at all
    bool actif = false;    // enabled
    bool remettre = false; // its text becomes `texte`
    std::u16string texte;
};
EtatEnfants RegleAllocation(int index);

// An editable combo box as completion leaves it.
struct EtatCombo {
    std::u16string texte;
    std::size_t selDebut = 0; // the highlight [selDebut, selFin); the caret is at selDebut
    std::size_t selFin = 0;
    int index = -1; // the selected entry, -1 for none
};

// A printable character typed into an editable combo box holding `texte`
// with the selection [selDebut, selFin) (equal: the caret, nothing
// highlighted). The character is added to the text in front of the
// highlight, or to the whole text when nothing is highlighted; if an entry of
// `liste` begins with the result (ignoring case), that entry is selected, the
// text becomes the entry and its added tail is highlighted. Otherwise the
// character is typed normally (replacing the selection, or at the caret) and
// no entry is selected.
EtatCombo Completer(const std::vector<std::u16string>& liste, std::u16string_view texte,
                    std::size_t selDebut, std::size_t selFin, std::u16string_view caractere);

// The banner's step: the caption turned left by one character (UTF-16 unit).
std::u16string TourBandeau(std::u16string_view legende);

// Conversions between the toolkits' UTF-16 texts and the engine's UTF-8.
// Ill-formed input is replaced by U+FFFD.
std::string EnUtf8(std::u16string_view texte);
std::u16string EnUtf16(std::string_view texte);

} // namespace pension
