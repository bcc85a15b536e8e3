#include "Arguments.h"

#include <algorithm>
#include <deque>

namespace pension {

const std::string& TDemande::valeur(std::string_view nom) const {
    static const std::string rien;
    const auto v = valeurs.find(nom);
    return v != valeurs.end() ? v->second : rien;
}

bool TDemande::drapeau(std::string_view nom) const {
    const auto d = drapeaux.find(nom);
    return d != drapeaux.end() && d->second;
}

const std::vector<std::string>& TDemande::liste(std::string_view nom) const {
    static const std::vector<std::string> aucune;
    const auto l = listes.find(nom);
    return l != listes.end() ? l->second : aucune;
}

std::optional<bool> LireBooleen(std::string_view texte) {
    std::string mot(texte);
    for (char& c : mot) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    for (const char* oui : {"true", "t", "yes", "y", "on", "enable"}) {
        if (mot == oui)
            return true;
    }
    for (const char* non : {"false", "f", "no", "n", "off", "disable"}) {
        if (mot == non)
            return false;
    }
    // An integer, of any length: its sign and whether it is zero are enough.
    std::string_view chiffres = mot;
    const bool negatif = chiffres.starts_with('-');
    if (negatif || chiffres.starts_with('+'))
        chiffres.remove_prefix(1);
    if (chiffres.empty() || chiffres.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return !negatif && chiffres.find_first_not_of('0') != std::string_view::npos;
}

namespace {

std::string Joindre(const std::vector<std::string_view>& mots, std::string_view entre) {
    std::string texte;
    for (const std::string_view mot : mots) {
        if (!texte.empty())
            texte += entre;
        texte += mot;
    }
    return texte;
}

// The boolean words a flag's misuse names.
const std::vector<std::string_view> MotsBooleens = {"true", "false", "1",   "0",      "yes",
                                                    "no",   "on",    "off", "enable", "disable"};

// A name starts with any character but '-', '!', a blank or a line break.
bool DebutDeNom(char c) {
    return c != '-' && c != '!' && c != ' ' && c != '\n';
}

// A word that names an option: "--name", "--name=value", or "-x" with
// perhaps more letters glued. "-" alone (the standard input), a word that
// starts with "-" then a digit (a negative number), and a word that starts
// with "/" (a file name, on Windows too) are not options.
bool EstOption(std::string_view mot) {
    if (mot.size() < 2 || mot[0] != '-')
        return false;
    if (mot[1] == '-')
        return mot.size() > 2 && DebutDeNom(mot[2]);
    return DebutDeNom(mot[1]) && !(mot[1] >= '0' && mot[1] <= '9');
}

const TOption* Chercher(Commande commande, std::string_view nom) {
    for (const TOption& o : Options()) {
        if (o.commande == commande && o.nature != Nature::Operande &&
            (o.nom == nom || (!o.court.empty() && o.court == nom)))
            return &o;
    }
    return nullptr;
}

const TOption* OperandeDe(Commande commande) {
    for (const TOption& o : Options()) {
        if (o.commande == commande && o.nature == Nature::Operande)
            return &o;
    }
    return nullptr;
}

std::optional<Commande> CommandeNommee(std::string_view mot) {
    for (const TCommande& c : Commandes()) {
        if (!c.nom.empty() && c.nom == mot)
            return c.commande;
    }
    return std::nullopt;
}

struct TOccurrence {
    const TOption* option;
    std::optional<std::string> valeur; // the word taken, or the text after "="
};

struct TLecture {
    Commande commande = Commande::Programme;
    std::vector<TOccurrence> occurrences; // in the order given
    std::optional<std::string> operande;
    // The words nothing took, before "--" and after it.
    std::vector<std::string> restes;
    std::vector<std::string> restesApres;
};

// A word that is no option: the command's operand if it is still to come,
// otherwise a word too many.
void Ranger(TLecture& lecture, std::string mot, bool apresFin) {
    if (!lecture.operande && OperandeDe(lecture.commande) != nullptr)
        lecture.operande = std::move(mot);
    else
        (apresFin ? lecture.restesApres : lecture.restes).push_back(std::move(mot));
}

// Reads the words in order. Before the command come the program's own
// options; the first word that names a command starts it, and the words
// after it are the command's. An option that takes a value takes the next
// word whatever it is, "-5" or "-h", unless it starts with "--": that one is
// an option, and the value is missing. The reading stops there.
std::optional<std::string> Lire(const std::vector<std::string>& mots, TLecture& lecture) {
    std::deque<std::string> aLire(mots.begin(), mots.end());
    bool finDesOptions = false;
    while (!aLire.empty()) {
        std::string mot = std::move(aLire.front());
        aLire.pop_front();
        if (finDesOptions) {
            Ranger(lecture, std::move(mot), true);
            continue;
        }
        if (mot == "--") {
            finDesOptions = true;
            continue;
        }
        if (!EstOption(mot)) {
            const auto commande = CommandeNommee(mot);
            if (commande && lecture.commande == Commande::Programme)
                lecture.commande = *commande;
            else
                Ranger(lecture, std::move(mot), false);
            continue;
        }
        const bool longue = mot[1] == '-';
        const std::size_t egal = longue ? mot.find('=') : std::string::npos;
        const std::string nom = longue ? mot.substr(0, egal) : mot.substr(0, 2);
        const TOption* const option = Chercher(lecture.commande, nom);
        if (option == nullptr) {
            lecture.restes.push_back(std::move(mot));
            continue;
        }
        std::optional<std::string> valeur;
        if (egal != std::string::npos) {
            valeur = mot.substr(egal + 1);
        } else if (!longue && mot.size() > 2) {
            // Letters glued to a short option: its value, or more short
            // options ("-hx" is "-h" then "-x").
            if (option->nature == Nature::Valeur)
                valeur = mot.substr(2);
            else
                aLire.push_front("-" + mot.substr(2));
        }
        if (option->nature == Nature::Valeur && !valeur) {
            if (aLire.empty() || aLire.front().starts_with("--"))
                return "l'option " + nom + " attend une valeur";
            valeur = std::move(aLire.front());
            aLire.pop_front();
        }
        lecture.occurrences.push_back({option, std::move(valeur)});
    }
    return std::nullopt;
}

// An option given more than once counts as its last occurrence.
const TOccurrence* Derniere(const TLecture& lecture, const TOption& option) {
    const TOccurrence* derniere = nullptr;
    for (const TOccurrence& occurrence : lecture.occurrences) {
        if (occurrence.option == &option)
            derniere = &occurrence;
    }
    return derniere;
}

std::string HorsListe(std::string_view option, std::string_view valeur,
                      const std::vector<std::string_view>& possibles) {
    return std::string(option) + " : '" + std::string(valeur) +
           "' n'est pas une valeur possible (" + Joindre(possibles, ", ") + ")";
}

// A value outside the option's list, or a flag's value that is no boolean
// word: the program's options first, then the command's, in the table's
// order. Every value of an option with a list is checked; a flag's earlier
// occurrences are not read.
std::optional<std::string> ValeurRefusee(const TLecture& lecture) {
    for (const TOption& o : Options()) {
        if (o.nature == Nature::Valeur && !o.possibles.empty()) {
            for (const TOccurrence& occurrence : lecture.occurrences) {
                if (occurrence.option == &o && std::find(o.possibles.begin(), o.possibles.end(),
                                                         *occurrence.valeur) == o.possibles.end())
                    return HorsListe(o.nom, *occurrence.valeur, o.possibles);
            }
        }
        if (o.nature != Nature::Drapeau && o.nature != Nature::Version)
            continue;
        const TOccurrence* const derniere = Derniere(lecture, o);
        if (derniere != nullptr && derniere->valeur && !LireBooleen(*derniere->valeur))
            return HorsListe(o.nom, *derniere->valeur, MotsBooleens);
    }
    return std::nullopt;
}

// On when given without "=", its value read once ValeurRefusee let it pass.
bool DrapeauLeve(const TLecture& lecture, const TOption& option) {
    const TOccurrence* const derniere = Derniere(lecture, option);
    if (derniere == nullptr)
        return false;
    return !derniere->valeur || LireBooleen(*derniere->valeur).value_or(false);
}

std::size_t Nombre(const TLecture& lecture, const TOption& option) {
    return static_cast<std::size_t>(
        std::count_if(lecture.occurrences.begin(), lecture.occurrences.end(),
                      [&](const TOccurrence& o) { return o.option == &option; }));
}

// Every value of an option, in the order given.
std::vector<std::string> Valeurs(const TLecture& lecture, const TOption& option) {
    std::vector<std::string> valeurs;
    for (const TOccurrence& o : lecture.occurrences) {
        if (o.option == &option && o.valeur)
            valeurs.push_back(*o.valeur);
    }
    return valeurs;
}

// The characters of a UTF-8 text, each as its bytes: a lead byte and the
// continuation bytes after it (a stray continuation byte stands alone).
std::vector<std::string_view> Caracteres(std::string_view texte) {
    std::vector<std::string_view> caracteres;
    std::size_t debut = 0;
    for (std::size_t i = 1; i <= texte.size(); ++i) {
        if (i == texte.size() || (static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80) {
            caracteres.push_back(texte.substr(debut, i - debut));
            debut = i;
        }
    }
    return caracteres;
}

// Edits (insertions, deletions, substitutions of a character) from one word
// to the other: "--années" is one edit from "--annees".
std::size_t Distance(std::string_view texteA, std::string_view texteB) {
    const std::vector<std::string_view> a = Caracteres(texteA), b = Caracteres(texteB);
    std::vector<std::size_t> ligne(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        ligne[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonale = ligne[0];
        ligne[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t haut = ligne[j];
            ligne[j] = std::min(
                {ligne[j] + 1, ligne[j - 1] + 1, diagonale + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonale = haut;
        }
    }
    return ligne[b.size()];
}

// The name nearest to a mistyped word, if it is near enough to be a slip
// of the keyboard (two edits at most), the first of the nearest in the
// table's order; nothing otherwise.
std::string_view PlusProche(std::string_view mot, const std::vector<std::string_view>& noms) {
    std::string_view proche;
    std::size_t meilleure = 3;
    for (const std::string_view nom : noms) {
        if (const std::size_t d = Distance(mot, nom); d < meilleure) {
            meilleure = d;
            proche = nom;
        }
    }
    return proche;
}

std::string Suggestion(std::string_view proche) {
    return " (vouliez-vous dire « " + std::string(proche) + " » ?)";
}

// A word given where a command is expected: the nearest command is
// suggested, or else the commands are listed.
std::string CommandeInconnue(const std::string& mot) {
    const std::string_view proche = PlusProche(mot, NomsCommandes());
    return "commande inconnue : " + mot +
           (proche.empty() ? " (commandes : " + Joindre(NomsCommandes(), ", ") + ")"
                           : Suggestion(proche));
}

// A word taken for an option that the command (or, before any command, the
// program) has not: the nearest of its long options is suggested.
std::string OptionInconnue(Commande commande, const std::string& mot) {
    const std::string nom = mot.substr(0, mot.find('='));
    std::vector<std::string_view> noms;
    for (const TOption& o : Options()) {
        if (o.commande == commande && o.nature != Nature::Operande)
            noms.push_back(o.nom);
    }
    const std::string_view proche = PlusProche(nom, noms);
    return "option inconnue : " + nom + (proche.empty() ? "" : Suggestion(proche));
}

// The words nothing took. Without a command, the first one was meant for
// one; a word that starts with "-" is an unknown option, named without its
// value; any other word is unexpected, and all are quoted with it.
std::optional<std::string> MotsEnTrop(const TLecture& lecture) {
    if (!lecture.restes.empty()) {
        const std::string& premier = lecture.restes.front();
        if (lecture.commande == Commande::Programme && !premier.empty() && premier[0] != '-')
            return CommandeInconnue(premier);
        if (premier.size() > 1 && premier[0] == '-')
            return OptionInconnue(lecture.commande, premier);
    }
    if (lecture.restes.empty() && lecture.restesApres.empty())
        return std::nullopt;
    std::string liste;
    for (const auto* mots : {&lecture.restes, &lecture.restesApres}) {
        for (const std::string& mot : *mots)
            liste += (liste.empty() ? "" : " ") + mot;
    }
    return "argument inattendu : " + liste;
}

// The value given, or the default.
std::optional<std::string> ValeurDonnee(const TLecture& lecture, const TOption& option) {
    if (const TOccurrence* const derniere = Derniere(lecture, option))
        return derniere->valeur;
    if (option.defaut)
        return std::string(*option.defaut);
    return std::nullopt;
}

// The command's own rules, each over its options in the table's order: an
// option given twice, a required option missing, a value without meaning.
std::optional<std::string> RegleEnfreinte(const TLecture& lecture) {
    const auto& options = Options();
    for (const TOption& o : options) {
        if (o.commande == lecture.commande && !o.repetable && !o.cumule && Nombre(lecture, o) > 1)
            return "l'option " + std::string(o.nom) + " est donnée plus d'une fois";
    }
    for (const TOption& o : options) {
        if (o.commande == lecture.commande && o.obligatoire && Nombre(lecture, o) == 0)
            return "l'option " + std::string(o.nom) + " est obligatoire";
    }
    for (const TOption& o : options) {
        if (o.commande != lecture.commande)
            continue;
        std::optional<std::string> refus;
        if (o.refus != nullptr)
            refus = o.refus(ValeurDonnee(lecture, o).value_or(""));
        if (!refus && o.refusListe != nullptr)
            refus = o.refusListe(Valeurs(lecture, o));
        if (refus)
            return std::string(o.nom) + " : " + *refus;
    }
    return std::nullopt;
}

TDemande MauvaisUsage(std::string message, Commande commande = Commande::Programme) {
    TDemande demande;
    demande.genre = TDemande::Genre::MauvaisUsage;
    demande.commande = commande;
    demande.message = std::move(message);
    return demande;
}

// "help COMMANDE": the help that "COMMANDE --help" gives, or, for a word
// that names no command, the misuse of an unknown command; "help" alone: the
// program's help.
TDemande AideNommee(const std::optional<std::string>& nom) {
    if (!nom) {
        TDemande demande;
        demande.genre = TDemande::Genre::Aide;
        return demande;
    }
    const auto commande = CommandeNommee(*nom);
    if (!commande)
        return MauvaisUsage(CommandeInconnue(*nom));
    TDemande demande;
    demande.genre = TDemande::Genre::Aide;
    demande.commande = *commande;
    return demande;
}

TDemande CommandeLue(const TLecture& lecture) {
    TDemande demande;
    demande.genre = TDemande::Genre::Commande;
    demande.commande = lecture.commande;
    for (const TOption& o : Options()) {
        if (o.commande != lecture.commande)
            continue;
        const std::string nom(o.nom);
        switch (o.nature) {
        case Nature::Valeur:
            if (o.cumule)
                demande.listes[nom] = Valeurs(lecture, o);
            else if (auto valeur = ValeurDonnee(lecture, o))
                demande.valeurs[nom] = std::move(*valeur);
            break;
        case Nature::Operande:
            demande.valeurs[nom] = lecture.operande.value_or(std::string(o.defaut.value_or("")));
            break;
        case Nature::Drapeau:
            demande.drapeaux[nom] = DrapeauLeve(lecture, o);
            break;
        case Nature::Aide:
        case Nature::Version:
            break;
        }
    }
    return demande;
}

} // namespace

// What the command line asks for. Its misuses are looked for in this order:
// an option left without its value, a value refused; then the help and the
// version are given if asked for, whatever else is wrong; then the words
// nothing took, the command missing, and the command's own rules. The
// command "help" asks for the help of the command it names.
TDemande Analyser(const std::vector<std::string>& mots) {
    TLecture lecture;
    if (auto erreur = Lire(mots, lecture))
        return MauvaisUsage(std::move(*erreur));
    if (auto erreur = ValeurRefusee(lecture))
        return MauvaisUsage(std::move(*erreur));

    TDemande demande;
    demande.commande = lecture.commande;
    const auto aide =
        std::find_if(lecture.occurrences.begin(), lecture.occurrences.end(),
                     [](const TOccurrence& o) { return o.option->nature == Nature::Aide; });
    if (aide != lecture.occurrences.end()) {
        demande.genre = TDemande::Genre::Aide;
        return demande;
    }
    for (const TOption& o : Options()) {
        if (o.nature == Nature::Version && DrapeauLeve(lecture, o)) {
            demande.genre = TDemande::Genre::Version;
            demande.commande = Commande::Programme;
            return demande;
        }
    }

    if (auto erreur = MotsEnTrop(lecture))
        return MauvaisUsage(std::move(*erreur));
    if (lecture.commande == Commande::Programme)
        return MauvaisUsage("indiquez une commande, " + Enumerer(NomsCommandes(), "ou"));
    if (auto erreur = RegleEnfreinte(lecture))
        return MauvaisUsage(std::move(*erreur), lecture.commande);
    if (lecture.commande == Commande::Aide)
        return AideNommee(lecture.operande);
    return CommandeLue(lecture);
}

} // namespace pension
