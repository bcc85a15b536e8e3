// The JSON output of the command-line calculator: one case as an object
// (calcul --format json, and each row of lot --format json), written as it
// goes, pretty-printed or on one line.
//
// Texts are written as nlohmann's writer writes them (UTF-8 kept, bytes
// that are not UTF-8 as U+FFFD), a long one a piece at a time so that no
// copy of it is held whole; numbers in their shortest form that reads back
// to the same double.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"

namespace pension {

// The option of calcul whose text an input is, or nothing.
std::optional<std::string_view> OptionDe(Entree entree);

} // namespace pension

namespace pension::json {

// Called after each piece of a long text, and where a caller may send out
// what has been written so far.
using Vidage = void (*)(void* contexte);

// The longest piece of a text escaped at once.
inline constexpr std::size_t TailleMorceau = std::size_t{1} << 14;

// The end of the piece of `texte` that starts at `debut` and is at most
// `taille` bytes long, placed where cutting the text changes nothing to its
// escaping: never inside a character that the bytes so far begin well.
std::size_t FinMorceau(std::string_view texte, std::size_t debut, std::size_t taille);

// The escaping of a piece of text, without the quotes.
void AjouterEchappe(std::string& sortie, std::string_view morceau);

// A text as a JSON string, quotes included, in pieces of `taille` bytes at
// most, `vidage` called after each.
void AjouterTexte(std::string& sortie, std::string_view texte, Vidage vidage = nullptr,
                  void* contexte = nullptr, std::size_t taille = TailleMorceau);

// A double in its shortest form that reads back to it (62.5, 32000,
// 32000.000000000004, 1e+16); null for what JSON cannot carry (infinities,
// NaN).
void AjouterNombre(std::string& sortie, double x);

// Writes a JSON value member by member: indented by `indentation` spaces a
// level as nlohmann's dump(indentation) lays it out, or on one line without
// blanks (indentation < 0).
class Ecrivain {
public:
    Ecrivain(std::string& sortie, int indentation, Vidage vidage = nullptr,
             void* contexte = nullptr)
        : sortie_(sortie), indentation_(indentation), vidage_(vidage), contexte_(contexte) {}

    void debutObjet() { ouvrir('{'); }
    void finObjet() { fermer('}'); }
    void debutTableau() { ouvrir('['); }
    void finTableau() { fermer(']'); }
    // The name of the next member of the object being written.
    void cle(std::string_view nom);
    void texte(std::string_view t);
    void texteOuNul(std::optional<std::string_view> t) { t ? texte(*t) : nul(); }
    void nombre(double x);
    void entier(long long n);
    void nul();
    // Lets the caller send out what has been written so far.
    void vider() const {
        if (vidage_ != nullptr)
            vidage_(contexte_);
    }

private:
    void ouvrir(char c);
    void fermer(char c);
    void avantValeur();
    void nouvelleLigne(std::size_t niveau);

    std::string& sortie_;
    int indentation_;
    Vidage vidage_;
    void* contexte_;
    std::vector<char> vides_; // for each level open: nothing written in it yet
    bool apresCle_ = false;
};

// The input texts of a case, as given, in the order of the inputs; nothing
// for a text that a malformed row of a file does not have.
using TEntreesCas = std::array<std::optional<std::string_view>, 5>;

// The members of one case, in an object that the caller has opened and
// closes: "entrees" (the texts as given), "resultats" (the ten texts, null
// where not written), "valeurs" (the same fields as numbers: the rates in
// percent, the amounts as the doubles stored), both in the window's order,
// "erreur" (the message or null), "option" (the option whose text is
// refused, or null) and, with the detail, "etapes" (each with "nom",
// "champ", "montant" and "phrase").
void EcrireCas(Ecrivain& e, const TEntreesCas& entrees, const TAffichage& a, bool detail);

} // namespace pension::json
