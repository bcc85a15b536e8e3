// What the sweeps (EtSi.cpp), the analysis of the average gross
// (SeuilsEtSi.cpp) and the target search (CibleEtSi.cpp) share: the texts of
// amounts in cents, the calculation of one point, and the calculation at each
// cent of average gross with the domain cut where the rules change branch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EtSi.h"
#include "Pension.h"

namespace pension::etsi {

// ---------------------------------------------------------------------------
// Amounts to the cent

// The longest text of a number of cents: a sign, 17 digits, the separator and
// two digits.
constexpr std::size_t LongueurCentimes = 24;

// Writes the text of an amount in cents into `t`; returns its length.
std::size_t EcrireCentimes(char (&t)[LongueurCentimes], std::int64_t centimes, char separateur);

// A number read by the program's number reader with the separator asked for.
double Lire(std::string_view texte, char separateur);

// The cents of an amount as the fields show it, which every net of the
// domain is.
std::int64_t CentimesMontres(double x, char separateur);

// ---------------------------------------------------------------------------
// One point

// One case of a sweep, or of the target's answer, through the Calculate
// command. `s` holds the fixed inputs; the swept one is pointed at the
// point's own text.
void CalculerPoint(TSaisie& s, Variable variable, std::int64_t valeur, TPoint& p);

// ---------------------------------------------------------------------------
// The calculation at each cent of average gross

// What one calculation's detail says of each rule: its branch as TSeuil
// reports it, a rank of that branch that runs monotone with the average
// gross wherever the rules searched before it keep theirs, and the quantity
// that the calculation compares with the table's figures to choose it.
struct Evaluation {
    std::array<int, NombreGenresSeuil> branches{};
    std::array<int, NombreGenresSeuil> rangs{};
    std::array<double, NombreGenresSeuil> grandeurs{};
    double netM = 0;
    double netMAF = 0;
};

// The calculation at each cent of average gross, the other inputs read once
// by the Calculate command's own road.
class Evaluateur {
public:
    explicit Evaluateur(const TSaisie& saisie);

    bool refuse() const { return !erreur_.empty(); }
    const std::string& erreur() const { return erreur_; }
    Entree entree() const { return entree_; }
    bool avecAllocation() const { return avecAllocation_; }
    const std::string& erreurAllocation() const { return erreurAllocation_; }
    Entree entreeAllocation() const { return entreeAllocation_; }

    Evaluation operator()(std::int64_t centimes);

    TNets nets(const Evaluation& e) const;

private:
    char separateur_;
    TDonneesCalcul donnees_;
    bool avecAllocation_ = false;
    std::string erreur_;
    Entree entree_ = Entree::Aucune;
    std::string erreurAllocation_;
    Entree entreeAllocation_ = Entree::Aucune;
};

struct Bout {
    std::int64_t centimes;
    Evaluation e;
};

// Cents where every rule keeps one branch, both ends evaluated.
struct Morceau {
    Bout debut, fin;
};

// The first cent of (bas, haut] where `change` holds, which holds at `haut`
// and not at `bas` and is monotone in between. Two cents on either side of
// `estime` are tried first, ecart - 1 below its whole part and ecart above
// (a first cent that the estimate gives to within a cent lies between them);
// the search then goes on by halves between the nearest cents known.
template <class Evaluer, class Change>
std::pair<std::int64_t, std::int64_t> Premier(std::int64_t bas, std::int64_t haut,
                                              std::optional<double> estime, std::int64_t ecart,
                                              Evaluer&& evaluer, Change&& change) {
    const auto essayer = [&](std::int64_t c) {
        if (c <= bas || c >= haut)
            return;
        (change(evaluer(c), c) ? haut : bas) = c;
    };
    if (estime && *estime > static_cast<double>(bas) && *estime < static_cast<double>(haut)) {
        const auto c = static_cast<std::int64_t>(*estime);
        essayer(c - ecart + 1);
        essayer(c + ecart);
    }
    while (haut - bas > 1)
        essayer(bas + (haut - bas) / 2);
    return {bas, haut};
}

// The domain cut where the rules change branch, from 0.00 to CentimesMaximum,
// the pieces one after the other.
std::vector<Morceau> Decouper(Evaluateur& evaluer);

} // namespace pension::etsi
