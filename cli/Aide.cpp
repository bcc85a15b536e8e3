#include "Aide.h"

#include <vector>

namespace pension {

namespace {

// Characters of a UTF-8 text, as a terminal shows them side by side.
std::size_t Largeur(std::string_view texte) {
    std::size_t n = 0;
    for (const char c : texte)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The words of a line, each with the French punctuation that stands after a
// blank (":", ";", "»", "?", "!") kept on its line, and "«" with the word it
// opens: a break never leaves them alone at the start or the end of a line.
std::vector<std::string> Mots(std::string_view ligne) {
    std::vector<std::string> mots;
    bool collerSuivant = false;
    while (!ligne.empty()) {
        const std::size_t blanc = ligne.find(' ');
        const std::string_view mot = ligne.substr(0, blanc);
        ligne = blanc == std::string_view::npos ? std::string_view() : ligne.substr(blanc + 1);
        const bool ponctuation =
            mot == ":" || mot == ";" || mot == "\u00bb" || mot == "?" || mot == "!";
        if (!mots.empty() && (ponctuation || collerSuivant)) {
            mots.back() += ' ';
            mots.back() += mot;
        } else {
            mots.emplace_back(mot);
        }
        collerSuivant = mot == "\u00ab";
    }
    return mots;
}

// The description of an option, with its default for an option that has
// one and no list of values.
std::string DescriptionAide(const TOption& option) {
    if (option.nature == Nature::Valeur && option.defaut && option.possibles.empty())
        return option.description + " (par défaut " + std::string(*option.defaut) + ")";
    return option.description;
}

// The option's name: "-h, --help", "    --salaire TEXTE", "    --format texte|json"; the
// long names stand under one another, after the room of a short name.
std::string NomAide(const TOption& option) {
    std::string nom;
    if (!option.court.empty()) {
        nom += option.court;
        nom += ", ";
    } else if (option.nature != Nature::Operande) {
        nom += "    ";
    }
    nom += option.nom;
    if (option.nature == Nature::Valeur) {
        nom += ' ';
        if (option.possibles.empty())
            nom += option.nomValeur;
        for (std::size_t i = 0; i < option.possibles.size(); ++i)
            nom += (i > 0 ? "|" : "") + std::string(option.possibles[i]);
    }
    return nom;
}

// One line of a list: the name, then the description in the right-hand
// column, its lines under one another; a name too wide for its column puts
// the description on the next line.
void AjouterEntree(std::string& aide, std::string_view nom, std::string_view description) {
    std::string gauche = "  ";
    gauche += nom;
    aide += gauche;
    // Its width in characters: a value's name may hold accents.
    const std::size_t largeur = Largeur(gauche);
    if (largeur >= ColonneAide) {
        aide += '\n';
        aide.append(ColonneAide, ' ');
    } else {
        aide.append(ColonneAide - largeur, ' ');
    }
    for (const char c : Replier(description, LargeurAide - ColonneAide)) {
        aide += c;
        if (c == '\n')
            aide.append(ColonneAide, ' ');
    }
    aide += '\n';
}

} // namespace

std::string Replier(std::string_view texte, std::size_t largeur) {
    constexpr auto npos = std::string_view::npos;
    std::string sortie;
    std::size_t debut = 0;
    while (true) {
        const std::size_t fin = texte.find('\n', debut);
        std::string_view paragraphe = texte.substr(debut, fin == npos ? npos : fin - debut);
        const std::size_t retrait = paragraphe.find_first_not_of(' ');
        if (retrait == npos) {
            sortie += paragraphe;
        } else {
            const std::string marge(retrait, ' ');
            sortie += marge;
            std::size_t ligne = retrait;
            bool premier = true;
            for (const std::string& mot : Mots(paragraphe.substr(retrait))) {
                if (!premier && ligne + 1 + Largeur(mot) > largeur) {
                    sortie += '\n';
                    sortie += marge;
                    ligne = retrait;
                } else if (!premier) {
                    sortie += ' ';
                    ++ligne;
                }
                sortie += mot;
                ligne += Largeur(mot);
                premier = false;
            }
        }
        if (fin == npos)
            break;
        sortie += '\n';
        debut = fin + 1;
    }
    return sortie;
}

// The description, then the usage line, the operands ("Arguments"), the
// options and, for the program, its commands, each list followed by a blank
// line, then the closing text, all folded to the width of the help.
std::string TexteAide(Commande commande) {
    const TCommande& declaration = DeclarationCommande(commande);
    const bool programme = commande == Commande::Programme;
    std::string aide = Replier(declaration.description, LargeurAide);
    aide += "\nUtilisation : ";
    aide += NomProgramme;
    if (!programme) {
        aide += ' ';
        aide += declaration.nom;
    }
    aide += " [OPTIONS]";
    std::string operandes, options;
    for (const TOption& o : Options()) {
        if (o.commande != commande)
            continue;
        if (o.nature == Nature::Operande) {
            aide += " [" + std::string(o.nom) + "]";
            AjouterEntree(operandes, NomAide(o), DescriptionAide(o));
        } else {
            AjouterEntree(options, NomAide(o), DescriptionAide(o));
        }
    }
    if (programme)
        aide += " [COMMANDE]";
    aide += "\n\n";
    if (!operandes.empty())
        aide += "Arguments :\n" + operandes + "\n";
    aide += "Options :\n" + options + "\n";
    if (programme) {
        aide += "Commandes :\n";
        for (const TCommande& c : Commandes()) {
            if (!c.nom.empty())
                AjouterEntree(aide, c.nom, c.description);
        }
        aide += '\n';
    }
    aide += Replier(declaration.pied, LargeurAide);
    aide += '\n';
    return aide;
}

std::string TexteVersion() {
    return std::string(NomProgramme) + " " + CALCUL_PENSION_VERSION +
           "\nCopyright (C) 2026 T. Varnolec"
           "\nLicence GPLv3+ : GNU GPL version 3 ou ultérieure,"
           "\n<https://www.gnu.org/licenses/gpl-3.0.html>."
           "\nCeci est un logiciel libre : vous pouvez le modifier et le redistribuer."
           "\nIl n'y a AUCUNE GARANTIE, dans la mesure permise par la loi.";
}

} // namespace pension
