// The whole road of one calculation, from the texts of the five inputs to the
// ten result texts and the error text. The bytes are split at line feeds:
// SMB5A, NBA, SF, AllFam, NbrEnf; a missing SF, AllFam or NbrEnf takes the
// window's initial text ("1", "0", "0"); a sixth part means that no entry of
// the years list is selected.
//
// - Shape: 0, 9 or 10 fields written; 9 only when the allowance is claimed
//   and the children text is refused; the error text, when there is one,
//   ends with "." and is the failure message as the error box shows it; the
//   missing years stop everything without an error text.
// - Everything is what the witness gives: where the road stops, the error
//   text, and the ten texts, rendered from the witness's doubles.
// - CalculerPension on the inputs read gives the witness's doubles bit for
//   bit, or raises EOverflow exactly where the witness leaves the double
//   range.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Erreurs.h"
#include "Pension.h"
#include "Temoin.h"
#include "TextesNombres.h"
#include "Verifier.h"

using verifier::Echec;
using verifier::Montrer;

namespace {

std::array<double, 11> Valeurs(const pension::TResultatCalcul& r) {
    return {r.TxReel, r.TxMax,   r.SalP, r.RSS,      r.RIRG,  r.MajC,
            r.Rev12,  r.CompDif, r.NetM, r.AllocFam, r.NetMAF};
}

std::array<double, 11> Valeurs(const temoin::Resultat& r) {
    return {r.TxReel, r.TxMax,   r.SalP, r.RSS,      r.RIRG,  r.MajC,
            r.Rev12,  r.CompDif, r.NetM, r.AllocFam, r.NetMAF};
}

constexpr std::array<const char*, 11> Noms = {"TxReel", "TxMax",    "SalP",  "RSS",
                                              "RIRG",   "MajC",     "Rev12", "CompDif",
                                              "NetM",   "AllocFam", "NetMAF"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    std::vector<std::string_view> parties;
    for (std::size_t debut = 0;;) {
        const std::size_t fin = octets.find('\n', debut);
        parties.push_back(octets.substr(debut, fin == std::string_view::npos ? fin : fin - debut));
        if (fin == std::string_view::npos)
            break;
        debut = fin + 1;
    }
    pension::TSaisie saisie;
    saisie.SMB5A = parties[0];
    saisie.NBA = parties.size() > 1 ? parties[1] : std::string_view();
    saisie.SF = parties.size() > 2 ? parties[2] : std::string_view("1");
    saisie.AllFam = parties.size() > 3 ? parties[3] : std::string_view("0");
    saisie.NbrEnf = parties.size() > 4 ? parties[4] : std::string_view("0");
    saisie.NBAChoisi = parties.size() <= 5;

    auto cas = [&] {
        return "SMB5A " + Montrer(saisie.SMB5A) + ", NBA " + Montrer(saisie.NBA) +
               (saisie.NBAChoisi ? "" : " (non choisi)") + ", SF " + Montrer(saisie.SF) +
               ", AllFam " + Montrer(saisie.AllFam) + ", NbrEnf " + Montrer(saisie.NbrEnf);
    };

    pension::TAffichage a;
    try {
        a = pension::CalculerAffichage(saisie);
    } catch (...) {
        Echec(cas() + " : CalculerAffichage laisse passer une exception");
    }
    // With its detail, the same road and the same texts, and an explanation
    // whose own step of each written field gives that field's text.
    pension::TAffichage ad;
    try {
        ad = pension::CalculerAffichage(saisie, true);
    } catch (...) {
        Echec(cas() + " : CalculerAffichage avec le détail laisse passer une exception");
    }
    if (ad.nbEcrits != a.nbEcrits || ad.textes != a.textes || ad.erreur != a.erreur ||
        ad.anneesManquantes != a.anneesManquantes)
        Echec(cas() + " : le détail change l'affichage");
    if (ad.calcul.has_value() != (a.nbEcrits > 0))
        Echec(cas() + " : détail présent sans calcul, ou absent après un calcul");
    if (ad.calcul) {
        for (std::size_t i = 0; i < pension::NombreChamps; ++i) {
            const pension::TEtape* propre = nullptr;
            for (const pension::TEtape& e : ad.calcul->etapes)
                if (e.champ == static_cast<pension::Champ>(i))
                    propre = &e;
            if ((propre != nullptr) != (i < ad.nbEcrits) ||
                (propre != nullptr && propre->montant != ad.textes[i]))
                Echec(cas() + " : l'explication de " + std::string(pension::NomsChamps[i]) +
                      " ne s'accorde pas avec le champ " + Montrer(ad.textes[i]));
        }
    }

    const temoin::Deroulement w = temoin::Derouler(saisie.SMB5A, saisie.NBA, saisie.SF,
                                                   saisie.AllFam, saisie.NbrEnf, saisie.NBAChoisi);

    // Shape.
    if (a.nbEcrits != 0 && a.nbEcrits != 9 && a.nbEcrits != 10)
        Echec(cas() + " : " + std::to_string(a.nbEcrits) + " champs écrits");
    if (a.nbEcrits == 10 && !a.erreur.empty())
        Echec(cas() + " : dix champs écrits et une erreur " + Montrer(a.erreur));
    if (a.nbEcrits < 10 && !a.anneesManquantes && a.erreur.empty())
        Echec(cas() + " : arrêt sans erreur après " + std::to_string(a.nbEcrits) + " champs");
    if (a.anneesManquantes && (a.nbEcrits != 0 || !a.erreur.empty()))
        Echec(cas() + " : années manquantes, mais " + std::to_string(a.nbEcrits) +
              " champs écrits et l'erreur " + Montrer(a.erreur));
    if (!a.erreur.empty() && a.erreur.back() != '.')
        Echec(cas() + " : le texte d'erreur " + Montrer(a.erreur) + " ne finit pas par un point");
    if (a.nbEcrits == 9 && (w.donnees.AllFam != 1 || !w.calcule))
        Echec(cas() + " : neuf champs écrits sans allocation demandée");

    // The witness's road.
    if (a.anneesManquantes != w.anneesManquantes || a.nbEcrits != w.nbEcrits ||
        a.erreur != w.erreur)
        Echec(cas() + " : " + std::to_string(a.nbEcrits) + " champs écrits, erreur " +
              Montrer(a.erreur) + (a.anneesManquantes ? ", années manquantes" : "") +
              " ; attendu " + std::to_string(w.nbEcrits) + " champs, erreur " + Montrer(w.erreur) +
              (w.anneesManquantes ? ", années manquantes" : ""));

    if (!w.calcule)
        return 0;

    // The calculation itself, bit for bit.
    pension::TDonneesCalcul d;
    d.SMB5A = w.donnees.SMB5A;
    d.NBA = w.donnees.NBA;
    d.SF = w.donnees.SF;
    d.AllFam = w.donnees.AllFam;
    d.NbrEnf = w.donnees.NbrEnf;
    auto entrees = [&] {
        return "CalculerPension(SMB5A " + Montrer(d.SMB5A) + ", NBA " + std::to_string(d.NBA) +
               ", SF " + std::to_string(d.SF) + ", AllFam " + std::to_string(d.AllFam) +
               ", NbrEnf " + std::to_string(d.NbrEnf) + ")";
    };
    pension::TResultatCalcul r;
    try {
        r = pension::CalculerPension(d);
        if (w.resultat.debordement)
            Echec(entrees() + " ne déborde pas");
    } catch (const pension::EOverflow&) {
        if (!w.resultat.debordement)
            Echec(entrees() + " lève EOverflow");
        return 0;
    } catch (const pension::Exception& e) {
        Echec(entrees() + " lève " + Montrer(e.message()));
    }
    const std::array<double, 11> obtenu = Valeurs(r);
    const std::array<double, 11> attendu = Valeurs(w.resultat);
    for (std::size_t i = 0; i < obtenu.size(); ++i)
        if (verifier::Bits(obtenu[i]) != verifier::Bits(attendu[i]))
            Echec(entrees() + " : " + Noms[i] + " = " + Montrer(obtenu[i]) + " au lieu de " +
                  Montrer(attendu[i]));

    // The ten texts, rendered from the witness's doubles.
    const std::array<std::string, pension::NombreChamps> textes = {
        pension::FormatTaux(w.resultat.TxReel),   pension::FormatTaux(w.resultat.TxMax),
        pension::FormatMontant(w.resultat.SalP),  pension::FormatMontant(w.resultat.RSS),
        pension::FormatMontant(w.resultat.RIRG),  pension::FormatMontant(w.resultat.MajC),
        pension::FormatMontant(w.resultat.Rev12), pension::FormatMontant(w.resultat.CompDif),
        pension::FormatMontant(w.resultat.NetM),  pension::FormatMontant(w.resultat.NetMAF)};
    for (std::size_t i = 0; i < a.nbEcrits; ++i)
        if (a.textes[i] != textes[i])
            Echec(cas() + " : " + std::string(pension::NomsChamps[i]) + " " + Montrer(a.textes[i]) +
                  " au lieu de " + Montrer(textes[i]));
    return 0;
}
