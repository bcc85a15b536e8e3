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

namespace pension {

// Title of the program, of the message box and of the error box.
inline constexpr std::string_view TitreApplication = "Calcul de Pension Retraite";
// Title of the calculator window, with its trailing blank.
inline constexpr std::string_view TitreFenetre = "Calcul Pension de Retraite (Mr T. VARNOLEC) ";

// The banner's credits line.
inline constexpr std::u16string_view TexteDefil =
    u"\u00a7          Mr:  T.  VARNOLEC   email: t.varnolec@example.org   ORBALINE          \u00a7";

// The initial texts of the ten result fields, which the Clear command writes
// back, in writing order (TxReel, TxMax, SalP, RSS, RIRG, MajC, Rev12,
// CompDif, NetM, NetMAF).
inline constexpr std::array<std::string_view, 10> TextesEffaces = {
    "0.00%", "0.00%", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};

// Text of the children count when the allowance is not claimed.
inline constexpr std::string_view TexteInitialEnfants = "0";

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
