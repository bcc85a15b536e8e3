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

// Gives the simple form of a name piece by piece to `recevoir`, which
// returns false to stop.
template <class Recevoir> void Plier(std::string_view nom, Recevoir&& recevoir) {
    std::size_t i = 0;
    while (i < nom.size()) {
        const auto c = static_cast<unsigned char>(nom[i]);
        if (c < 0x80) {
            char lettre = 0;
            if (c >= 'A' && c <= 'Z')
                lettre = static_cast<char>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                lettre = static_cast<char>(c);
            ++i;
            if (lettre != 0 && !recevoir(std::string_view(&lettre, 1)))
                return;
            continue;
        }
        const encodage::TCaractere car = encodage::LireCaractere(nom, i);
        const int octet = car.valide ? encodage::OctetWindows1252(car.point) : -1;
        const std::string_view morceau = octet >= 0x80
                                             ? FormesHautes[static_cast<std::size_t>(octet - 0x80)]
                                             : nom.substr(i, car.longueur);
        i += car.longueur;
        if (!morceau.empty() && !recevoir(morceau))
            return;
    }
}

// Whether the simple form of `nom` is `forme`, compared as it is worked out:
// the fields of a header are many, and most differ from their first letter.
bool AFormeSimple(std::string_view nom, std::string_view forme) {
    std::size_t p = 0;
    bool pareil = true;
    Plier(nom, [&](std::string_view morceau) {
        pareil = forme.substr(p, morceau.size()) == morceau;
        p += morceau.size();
        return pareil;
    });
    return pareil && p == forme.size();
}

// The first two fields of the header whose name is `nom` as it is, or else
// in its simple form, among those not taken, and how many there are.
struct Designes {
    std::size_t nombre = 0;
    std::size_t champs[2] = {};
    bool exacts = false;
};

Designes Chercher(const csv::Enregistrement& enTete, const std::vector<bool>* pris,
                  std::string_view nom) {
    Designes d;
    auto ajouter = [&](std::size_t i) {
        if (d.nombre < 2)
            d.champs[d.nombre] = i;
        ++d.nombre;
    };
    const auto libre = [&](std::size_t i) { return pris == nullptr || !(*pris)[i]; };
    for (std::size_t i = 0; i < enTete.nbChamps; ++i) {
        if (libre(i) && SansBlancs(enTete.champ(i)) == nom)
            ajouter(i);
    }
    d.exacts = d.nombre > 0;
    const std::string forme = FormeSimple(nom);
    if (d.exacts || forme.empty())
        return d;
    for (std::size_t i = 0; i < enTete.nbChamps; ++i) {
        if (libre(i) && AFormeSimple(SansBlancs(enTete.champ(i)), forme))
            ajouter(i);
    }
    return d;
}

} // namespace

std::string FormeSimple(std::string_view nom) {
    std::string forme;
    Plier(nom, [&](std::string_view morceau) {
        forme += morceau;
        return true;
    });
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

TColonnesTrouvees TrouverColonnes(const csv::Enregistrement& enTete,
                                  std::span<const TCorrespondance> correspondances) {
    TColonnesTrouvees t;
    const auto nom = [&](std::size_t i) { return SansBlancs(enTete.champ(i)); };
    auto signaler = [&](std::string probleme) {
        if (t.probleme.empty())
            t.probleme = std::move(probleme);
    };

    // The headers the user gives, the first ones taken first; a field taken
    // is no other input's.
    std::vector<bool> pris(enTete.nbChamps, false);
    std::array<bool, EntreesFichier.size()> donnee{}; // by the user
    for (const TCorrespondance& c : correspondances) {
        const std::size_t rang = Rang(c.entree);
        donnee[rang] = true;
        const std::string option = "--colonne " + std::string(NomEntree(c.entree)) + "=" + c.enTete;
        const Designes d = Chercher(enTete, nullptr, SansBlancs(c.enTete));
        if (d.nombre == 0) {
            ++t.nbManquantes;
            signaler("pas de colonne " + Cite(c.enTete) + " dans l'en-tête (" + option + ")");
        } else if (d.nombre > 1 && d.exacts) {
            signaler("la colonne " + Cite(nom(d.champs[0])) + " figure deux fois dans l'en-tête");
        } else if (d.nombre > 1) {
            signaler("les en-têtes " + Cite(nom(d.champs[0])) + " et " + Cite(nom(d.champs[1])) +
                     " répondent tous deux à " + option);
        } else if (pris[d.champs[0]]) {
            std::string_view autre;
            for (std::size_t r = 0; r < EntreesFichier.size(); ++r) {
                if (t.positions[r] == d.champs[0])
                    autre = NomEntree(EntreesFichier[r]);
            }
            signaler("la colonne " + Cite(nom(d.champs[0])) + " est donnée à deux entrées, " +
                     std::string(autre) + " et " + std::string(NomEntree(c.entree)));
        } else {
            pris[d.champs[0]] = true;
            t.positions[rang] = d.champs[0];
        }
    }

    // The other inputs, by their names, among the fields left.
    for (std::size_t rang = 0; rang < EntreesFichier.size(); ++rang) {
        if (donnee[rang])
            continue;
        const std::string_view entree = NomEntree(EntreesFichier[rang]);
        const Designes d = Chercher(enTete, &pris, entree);
        if (d.nombre == 1) {
            t.positions[rang] = d.champs[0];
        } else if (d.nombre > 1 && d.exacts) {
            signaler("la colonne " + std::string(entree) + " figure deux fois dans l'en-tête");
        } else if (d.nombre > 1) {
            signaler("les en-têtes " + Cite(nom(d.champs[0])) + " et " + Cite(nom(d.champs[1])) +
                     " désignent tous deux la colonne " + std::string(entree) +
                     " ; choisissez avec --colonne " + std::string(entree) + "=EN-TÊTE");
        } else if (rang < EntreesObligatoires) {
            t.manquantes += t.manquantes.empty() ? "" : ", ";
            t.manquantes += entree;
            ++t.nbManquantes;
        }
    }
    return t;
}

} // namespace pension
