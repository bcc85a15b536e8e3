#include "Modele.h"

#include <algorithm>

#include "Codes.h"
#include "Colonnes.h"
#include "Csv.h"
#include "Disposition.h"

namespace pension {

namespace {

constexpr std::string_view FinLigne = csv::FinLigneEcrite;

// "SF (Situation Familiale) : 0 Célibataire, ...": a coded input, the title
// of its group in the window and its meanings.
std::string SensDe(Entree entree) {
    const std::string_view nom = NomEntree(entree);
    return std::string(nom) + " (" + std::string(disposition::Nomme(nom).texte) +
           ") : " + SensCodes(nom);
}

// The text of each example's Codes column: the meanings of the situation,
// then of the allowance, with the children's rule.
std::array<std::string, ExemplesModele.size()> TextesCodes() {
    return {SensDe(Entree::SF), SensDe(Entree::AllFam) + " ; " +
                                    std::string(NomEntree(Entree::NbrEnf)) +
                                    " n'est lu qu'avec l'allocation"};
}

} // namespace

std::string EcrireModele(const TOptionsModele& options) {
    const char sep = options.separateur;
    std::string texte;
    for (const Entree e : EntreesFichier) {
        csv::EcrireChamp(texte, NomEntree(e), sep);
        texte += sep;
    }
    texte += ColonneCodes;
    texte += FinLigne;
    const auto codes = TextesCodes();
    for (std::size_t i = 0; i < ExemplesModele.size(); ++i) {
        const TExemple& x = ExemplesModele[i];
        std::string montant(x.SMB5A);
        if (options.virgule)
            std::replace(montant.begin(), montant.end(), '.', ',');
        for (const std::string_view champ :
             {std::string_view(montant), x.NBA, x.SF, x.AllFam, x.NbrEnf}) {
            csv::EcrireChamp(texte, champ, sep);
            texte += sep;
        }
        csv::EcrireChamp(texte, codes[i], sep);
        texte += FinLigne;
    }
    if (options.encodage == encodage::Encodage::Windows1252)
        return encodage::EnWindows1252(texte);
    return texte;
}

} // namespace pension
