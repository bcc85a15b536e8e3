#include "Colonnes.h"

#include "Encodage.h"

namespace pension {

namespace {

// The simple form of each character of Windows-1252 from 0x80 up: the
// letters without their accents, nothing for the rest (punctuation, symbols,
// the no-break space).
// clang-format off
constexpr std::array<std::string_view, 128> FormesHautes = {
    // 80-8F: € ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ (8D) Ž (8F)
    "", "", "", "f", "", "", "", "", "", "", "s", "", "oe", "", "z", "",
    // 90-9F: (90) ‘ ’ “ ” • – — ˜ ™ š › œ (9D) ž Ÿ
    "", "", "", "", "", "", "", "", "", "", "s", "", "oe", "", "z", "y",
    // A0-BF: spaces, signs and symbols
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // C0-CF: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // D0-DF: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    // E0-EF: à á â ã ä å æ ç è é ê ë ì í î ï
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // F0-FF: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
};
// clang-format on

std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string ListeEntrees(std::string_view entre) {
    std::string liste;
    for (std::size_t i = 0; i < EntreesFichier.size(); ++i) {
        if (i > 0)
            liste += i + 1 == EntreesFichier.size() ? entre : ", ";
        liste += NomEntree(EntreesFichier[i]);
    }
    return liste;
}

std::size_t Rang(Entree e) {
    for (std::size_t i = 0; i < EntreesFichier.size(); ++i) {
        if (EntreesFichier[i] == e)
            return i;
    }
    return 0;
}

std::string Cite(std::string_view texte) {
    return "« " + std::string(texte) + " »";
}

// The fields of the header whose name is `nom` as it is, or else in its
// simple form, among those not taken.
std::vector<std::size_t> Designes(std::span<const std::string_view> noms,
                                  const std::vector<std::string>& formes,
                                  const std::vector<bool>& pris, std::string_view nom) {
    std::vector<std::size_t> trouves;
    for (std::size_t i = 0; i < noms.size(); ++i) {
        if (!pris[i] && noms[i] == nom)
            trouves.push_back(i);
    }
    if (!trouves.empty())
        return trouves;
    const std::string forme = FormeSimple(nom);
    if (forme.empty())
        return trouves;
    for (std::size_t i = 0; i < noms.size(); ++i) {
        if (!pris[i] && formes[i] == forme)
            trouves.push_back(i);
    }
    return trouves;
}

} // namespace

std::string FormeSimple(std::string_view nom) {
    std::string forme;
    std::size_t i = 0;
    while (i < nom.size()) {
        const auto c = static_cast<unsigned char>(nom[i]);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                forme += static_cast<char>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                forme += static_cast<char>(c);
            ++i;
            continue;
        }
        const encodage::TCaractere car = encodage::LireCaractere(nom, i);
        const int octet = car.valide ? encodage::OctetWindows1252(car.point) : -1;
        if (octet >= 0x80)
            forme += FormesHautes[static_cast<std::size_t>(octet - 0x80)];
        else
            forme.append(nom.substr(i, car.longueur));
        i += car.longueur;
    }
    return forme;
}

std::optional<Entree> EntreeNommee(std::string_view nom) {
    for (const Entree e : EntreesFichier) {
        if (nom == NomEntree(e))
            return e;
    }
    const std::string forme = FormeSimple(nom);
    for (const Entree e : EntreesFichier) {
        if (forme == FormeSimple(NomEntree(e)))
            return e;
    }
    return std::nullopt;
}

std::optional<std::string> LireCorrespondances(const std::vector<std::string>& valeurs,
                                               std::vector<TCorrespondance>* correspondances) {
    std::vector<TCorrespondance> lues;
    for (const std::string& valeur : valeurs) {
        const std::size_t egal = valeur.find('=');
        if (egal == std::string::npos)
            return "'" + valeur +
                   "' n'est pas de la forme ENTRÉE=EN-TÊTE (ENTRÉE : " + ListeEntrees(" ou ") + ")";
        const std::string_view nom = std::string_view(valeur).substr(0, egal);
        const std::optional<Entree> entree = EntreeNommee(SansBlancs(nom));
        if (!entree)
            return "'" + std::string(nom) + "' n'est pas une entrée possible (" +
                   ListeEntrees(", ") + ")";
        const std::string_view enTete = SansBlancs(std::string_view(valeur).substr(egal + 1));
        if (enTete.empty())
            return "'" + valeur + "' ne nomme aucun en-tête";
        for (const TCorrespondance& c : lues) {
            if (c.entree == *entree)
                return "l'entrée " + std::string(NomEntree(*entree)) + " est donnée deux fois";
        }
        lues.push_back({*entree, std::string(enTete)});
    }
    if (correspondances != nullptr)
        *correspondances = std::move(lues);
    return std::nullopt;
}

TColonnesTrouvees TrouverColonnes(std::span<const std::string_view> champs,
                                  std::span<const TCorrespondance> correspondances) {
    TColonnesTrouvees t;
    std::vector<std::string_view> noms(champs.size());
    std::vector<std::string> formes(champs.size());
    for (std::size_t i = 0; i < champs.size(); ++i) {
        noms[i] = SansBlancs(champs[i]);
        formes[i] = FormeSimple(noms[i]);
    }
    std::vector<bool> pris(champs.size(), false);
    std::vector<bool> donnee(EntreesFichier.size(), false); // by the user
    auto signaler = [&](std::string probleme) {
        if (t.probleme.empty())
            t.probleme = std::move(probleme);
    };

    // The headers the user gives, the first ones taken first.
    std::vector<Entree> attributions(champs.size(), Entree::Aucune);
    for (const TCorrespondance& c : correspondances) {
        const std::size_t rang = Rang(c.entree);
        donnee[rang] = true;
        const std::string option = "--colonne " + std::string(NomEntree(c.entree)) + "=" + c.enTete;
        const std::vector<bool> aucun(champs.size(), false);
        const std::vector<std::size_t> d = Designes(noms, formes, aucun, SansBlancs(c.enTete));
        if (d.empty()) {
            ++t.nbManquantes;
            signaler("pas de colonne " + Cite(c.enTete) + " dans l'en-tête (" + option + ")");
        } else if (d.size() > 1 && noms[d[0]] == noms[d[1]]) {
            signaler("la colonne " + Cite(noms[d[0]]) + " figure deux fois dans l'en-tête");
        } else if (d.size() > 1) {
            signaler("les en-têtes " + Cite(noms[d[0]]) + " et " + Cite(noms[d[1]]) +
                     " répondent tous deux à " + option);
        } else if (pris[d[0]]) {
            signaler("la colonne " + Cite(noms[d[0]]) + " est donnée à deux entrées, " +
                     std::string(NomEntree(attributions[d[0]])) + " et " +
                     std::string(NomEntree(c.entree)));
        } else {
            pris[d[0]] = true;
            attributions[d[0]] = c.entree;
            t.positions[rang] = d[0];
        }
    }

    // The other inputs, by their names, among the fields left.
    for (std::size_t rang = 0; rang < EntreesFichier.size(); ++rang) {
        if (donnee[rang])
            continue;
        const std::string_view nom = NomEntree(EntreesFichier[rang]);
        const std::vector<std::size_t> d = Designes(noms, formes, pris, nom);
        if (d.size() == 1) {
            t.positions[rang] = d[0];
        } else if (d.size() > 1 && noms[d[0]] == nom) {
            signaler("la colonne " + std::string(nom) + " figure deux fois dans l'en-tête");
        } else if (d.size() > 1) {
            signaler("les en-têtes " + Cite(noms[d[0]]) + " et " + Cite(noms[d[1]]) +
                     " désignent tous deux la colonne " + std::string(nom) +
                     " ; choisissez avec --colonne " + std::string(nom) + "=EN-TÊTE");
        } else if (rang < EntreesObligatoires) {
            t.manquantes += t.manquantes.empty() ? "" : ", ";
            t.manquantes += nom;
            ++t.nbManquantes;
        }
    }
    return t;
}

} // namespace pension
