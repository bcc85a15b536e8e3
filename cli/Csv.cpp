#include "Csv.h"

#include <algorithm>
#include <cstring>

namespace pension::csv {

std::string DecrireProbleme(const Enregistrement& e, std::size_t champsAttendus) {
    std::string texte = "Ligne " + std::to_string(e.ligne) + " : ";
    switch (e.probleme) {
    case Probleme::GuillemetNonFerme:
        texte += "guillemet non fermé";
        break;
    case Probleme::CaractereApresGuillemet:
        texte += "caractère inattendu après un guillemet fermant";
        break;
    case Probleme::NombreDeChamps:
        texte += std::to_string(e.nbChamps) + (e.nbChamps > 1 ? " champs" : " champ") +
                 " au lieu de " + std::to_string(champsAttendus);
        break;
    case Probleme::Aucun:
        texte += "aucun problème";
        break;
    }
    return texte;
}

// ---------------------------------------------------------------- lines

namespace {
constexpr std::size_t TailleBloc = 1 << 16;
}

SourceLignes::SourceLignes(std::istream& entree) : entree_(entree), tampon_(TailleBloc) {}

bool SourceLignes::remplir() {
    if (epuise_)
        return false;
    if (debut_ > 0) {
        std::memmove(tampon_.data(), tampon_.data() + debut_, fin_ - debut_);
        fin_ -= debut_;
        debut_ = 0;
    }
    if (fin_ == tampon_.size())
        tampon_.resize(tampon_.size() * 2);
    entree_.read(tampon_.data() + fin_, static_cast<std::streamsize>(tampon_.size() - fin_));
    const auto lus = static_cast<std::size_t>(entree_.gcount());
    fin_ += lus;
    if (entree_.bad())
        erreur_ = true;
    if (lus == 0 || !entree_) {
        epuise_ = true;
        return lus > 0;
    }
    return true;
}

bool SourceLignes::suivante(Ligne& ligne) {
    if (!remises_.empty()) {
        ligne = std::move(remises_.front());
        remises_.pop_front();
        return true;
    }
    std::size_t cherche = debut_;
    for (;;) {
        const char* p =
            static_cast<const char*>(std::memchr(tampon_.data() + cherche, '\n', fin_ - cherche));
        if (p != nullptr) {
            const auto nl = static_cast<std::size_t>(p - tampon_.data());
            std::size_t finTexte = nl;
            ligne.fin = "\n";
            if (finTexte > debut_ && tampon_[finTexte - 1] == '\r') {
                --finTexte;
                ligne.fin = "\r\n";
            }
            ligne.texte.assign(tampon_.data() + debut_, finTexte - debut_);
            ligne.numero = ++numero_;
            debut_ = nl + 1;
            return true;
        }
        const std::size_t dejaVu = fin_ - debut_;
        if (!remplir()) {
            if (fin_ == debut_)
                return false;
            ligne.texte.assign(tampon_.data() + debut_, fin_ - debut_);
            ligne.fin = "";
            ligne.numero = ++numero_;
            debut_ = fin_;
            return true;
        }
        cherche = debut_ + dejaVu;
    }
}

void SourceLignes::remettre(std::vector<Ligne>&& lignes) {
    for (auto it = lignes.rbegin(); it != lignes.rend(); ++it)
        remises_.push_front(std::move(*it));
    lignes.clear();
}

// ---------------------------------------------------------------- records

namespace {

// Parsing state of one record across the lines it spans.
struct Etat {
    Enregistrement& e;
    char sep;
    bool dansGuillemets = false;
    bool apresGuillemet = false;

    std::string& courant() {
        if (e.champs.size() < e.nbChamps)
            e.champs.resize(e.nbChamps);
        return e.champs[e.nbChamps - 1];
    }

    void nouveauChamp() {
        ++e.nbChamps;
        courant().clear();
        apresGuillemet = false;
    }

    void signaler(Probleme p) {
        if (e.probleme == Probleme::Aucun)
            e.probleme = p;
    }

    // Reads a segment of text: a whole line, or what follows a line break
    // inside a quoted field.
    void analyser(std::string_view s) {
        std::size_t i = 0;
        const std::size_t n = s.size();
        while (i < n) {
            if (dansGuillemets) {
                const auto q = s.find('"', i);
                if (q == std::string_view::npos) {
                    courant().append(s.substr(i));
                    return;
                }
                courant().append(s.substr(i, q - i));
                if (q + 1 < n && s[q + 1] == '"') {
                    courant() += '"';
                    i = q + 2;
                } else {
                    dansGuillemets = false;
                    apresGuillemet = true;
                    i = q + 1;
                }
                continue;
            }
            const char c = s[i];
            if (c == sep) {
                nouveauChamp();
                ++i;
                continue;
            }
            if (c == '"' && courant().empty() && !apresGuillemet) {
                dansGuillemets = true;
                ++i;
                continue;
            }
            // Unquoted text up to the next separator; a quote inside it is
            // taken as it stands.
            auto s2 = s.find(sep, i);
            if (s2 == std::string_view::npos)
                s2 = n;
            if (apresGuillemet)
                signaler(Probleme::CaractereApresGuillemet);
            courant().append(s.substr(i, s2 - i));
            i = s2;
        }
    }
};

} // namespace

bool Lecteur::lire(Enregistrement& e) {
    do {
        if (!source_.suivante(ligne_))
            return false;
    } while (ligne_.texte.empty());

    e.nbChamps = 0;
    e.ligne = ligne_.numero;
    e.probleme = Probleme::Aucun;
    Etat etat{e, sep_};
    etat.nouveauChamp();
    etat.analyser(ligne_.texte);
    if (!etat.dansGuillemets)
        return true;

    // A quoted field goes on over the next lines. Keep what the first line
    // gave, in case the quote never closes.
    const std::size_t champsPremiereLigne = e.nbChamps;
    const std::string champOuvert = e.champs[e.nbChamps - 1];
    std::size_t taille = 0;
    suite_.clear();
    std::string_view finPrecedente = ligne_.fin;
    SourceLignes::Ligne suivante;
    auto nonFerme = [&] {
        // The record is what its first line holds, and the lines taken are
        // read again as records of their own.
        e.nbChamps = champsPremiereLigne;
        e.champs[e.nbChamps - 1] = champOuvert;
        e.probleme = Probleme::GuillemetNonFerme;
        source_.remettre(std::move(suite_));
        return true;
    };
    while (etat.dansGuillemets) {
        if (finPrecedente.empty() || taille > SuiteMaximale ||
            suite_.size() >= LignesSuiteMaximales || !source_.suivante(suivante))
            return nonFerme();
        etat.courant().append(finPrecedente);
        etat.analyser(suivante.texte);
        taille += suivante.texte.size() + 2;
        finPrecedente = suivante.fin;
        suite_.push_back(std::move(suivante));
    }
    // A quote that closes on a later line but leaves a malformed record was
    // most likely a stray one: keep the following lines as their own rows.
    if (e.probleme != Probleme::Aucun || (champsAttendus_ != 0 && e.nbChamps != champsAttendus_))
        return nonFerme();
    return true;
}

bool DecouperLigne(std::string_view ligne, char separateur, std::vector<std::string>& champs) {
    Enregistrement e;
    Etat etat{e, separateur};
    etat.nouveauChamp();
    etat.analyser(ligne);
    e.champs.resize(e.nbChamps);
    champs = std::move(e.champs);
    return !etat.dansGuillemets && e.probleme == Probleme::Aucun;
}

// ---------------------------------------------------------------- writing

void EcrireChamp(std::string& sortie, std::string_view champ, char separateur) {
    bool guillemets = false;
    if (!champ.empty()) {
        const char premier = champ.front();
        const char dernier = champ.back();
        guillemets = premier == ' ' || premier == '\t' || dernier == ' ' || dernier == '\t';
        // Characters that need quotes are all below '#' ('"', CR, LF, tab,
        // space) or the separator: most texts are passed over by one test.
        for (std::size_t i = 0; !guillemets && i < champ.size(); ++i) {
            const char c = champ[i];
            guillemets = c == separateur || (static_cast<unsigned char>(c) < '#' &&
                                             (c == '"' || c == '\n' || c == '\r'));
        }
    }
    if (!guillemets) {
        sortie.append(champ);
        return;
    }
    sortie += '"';
    std::size_t i = 0;
    for (;;) {
        const auto q = champ.find('"', i);
        if (q == std::string_view::npos) {
            sortie.append(champ.substr(i));
            break;
        }
        sortie.append(champ.substr(i, q + 1 - i));
        sortie += '"';
        i = q + 1;
    }
    sortie += '"';
}

} // namespace pension::csv
