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
    case Probleme::LigneTropLongue:
        texte +=
            "champ " + std::to_string(e.nbChamps) + " trop long (une ligne est limitée à 1 Mio)";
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

SourceLignes::SourceLignes(std::istream& entree, std::size_t longueurMaximale)
    : entree_(entree), longueurMaximale_(longueurMaximale), tampon_(TailleBloc) {}

// Moves the unread bytes to the front and reads more after them. False once
// the stream gives nothing more.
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
    ligne.coupee = false;
    // Bytes of the line already looked at, from debut_; and, for a line too
    // long, how many of its bytes were passed over without being kept.
    std::size_t vus = 0;
    bool debutGarde = false;
    for (;;) {
        const char* const d = tampon_.data();
        std::size_t i = debut_ + vus;
        while (i < fin_ && d[i] != '\n' && d[i] != '\r')
            ++i;
        if (i < fin_) {
            std::size_t apres = i + 1;
            if (d[i] == '\n') {
                ligne.fin = "\n";
            } else if (apres < fin_) {
                ligne.fin = d[apres] == '\n' ? "\r\n" : "\r";
                apres += d[apres] == '\n';
            } else if (!epuise_) {
                // A CR at the end of what is read: a LF may follow.
                vus = i - debut_;
                remplir();
                continue;
            } else {
                ligne.fin = "\r";
            }
            const std::size_t longueur = i - debut_;
            if (!debutGarde) {
                ligne.texte.assign(d + debut_, std::min(longueur, longueurMaximale_));
                ligne.coupee = longueur > longueurMaximale_;
            }
            ligne.numero = ++numero_;
            debut_ = apres;
            return true;
        }
        vus = fin_ - debut_;
        if (vus > longueurMaximale_) {
            // Too long: keep its beginning and pass over the rest of it,
            // holding no more than a block at a time.
            if (!debutGarde) {
                ligne.texte.assign(d + debut_, longueurMaximale_);
                ligne.coupee = true;
                debutGarde = true;
            }
            debut_ = fin_;
            vus = 0;
        }
        if (!remplir()) {
            if (fin_ == debut_ && !debutGarde)
                return false;
            if (!debutGarde) {
                ligne.texte.assign(tampon_.data() + debut_, fin_ - debut_);
            }
            ligne.fin = "";
            ligne.numero = ++numero_;
            debut_ = fin_;
            return true;
        }
    }
}

// ---------------------------------------------------------------- records

namespace {

// Receives the fields of a record as they are read.
struct Remplisseur {
    Enregistrement& e;

    void nouveauChamp() {
        const auto fin = static_cast<std::uint32_t>(e.contenu.size());
        if (e.fins.size() <= e.nbChamps)
            e.fins.push_back(fin);
        else
            e.fins[e.nbChamps] = fin;
        ++e.nbChamps;
    }
    void ajouter(std::string_view s) {
        e.contenu.append(s);
        e.fins[e.nbChamps - 1] = static_cast<std::uint32_t>(e.contenu.size());
    }
    void signaler(Probleme p) {
        if (e.probleme == Probleme::Aucun)
            e.probleme = p;
    }
};

// Only counts what a line gives, for a line read from inside the quotes.
struct Compteur {
    std::size_t champs = 0;
    bool probleme = false;

    void nouveauChamp() { ++champs; }
    void ajouter(std::string_view) {}
    void signaler(Probleme) { probleme = true; }
};

// The reading of one record across the lines it spans. The same rules serve
// the record itself and the counts of a line read ahead.
template <class Puits> struct Automate {
    Puits& puits;
    char sep;
    bool dansGuillemets = false;
    bool apresGuillemet = false;
    bool debutChamp = true;

    // Reads a segment of text: a whole line, or a line that follows a line
    // break inside a quoted field.
    void analyser(std::string_view s) {
        std::size_t i = 0;
        const std::size_t n = s.size();
        while (i < n) {
            if (dansGuillemets) {
                const auto q = s.find('"', i);
                if (q == std::string_view::npos) {
                    puits.ajouter(s.substr(i));
                    return;
                }
                puits.ajouter(s.substr(i, q - i));
                if (q + 1 < n && s[q + 1] == '"') {
                    puits.ajouter("\"");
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
                puits.nouveauChamp();
                apresGuillemet = false;
                debutChamp = true;
                ++i;
                continue;
            }
            if (c == '"' && debutChamp && !apresGuillemet) {
                dansGuillemets = true;
                debutChamp = false;
                ++i;
                continue;
            }
            // Unquoted text up to the next separator; a quote inside it is
            // taken as it stands.
            auto s2 = s.find(sep, i);
            if (s2 == std::string_view::npos)
                s2 = n;
            if (apresGuillemet)
                puits.signaler(Probleme::CaractereApresGuillemet);
            puits.ajouter(s.substr(i, s2 - i));
            debutChamp = false;
            i = s2;
        }
    }
};

void Vider(Enregistrement& e) {
    e.contenu.clear();
    e.nbChamps = 0;
    e.probleme = Probleme::Aucun;
}

} // namespace

bool Lecteur::charger(std::size_t rang) {
    while (fenetre_.size() <= rang) {
        LigneLue l;
        if (!source_.suivante(l.ligne))
            return false;
        fenetre_.push_back(std::move(l));
    }
    return true;
}

// Works out what fenetre_[rang] gives when read from inside the quotes, as
// the next line of the run.
void Lecteur::lireDansGuillemets(std::size_t rang) {
    LigneLue& l = fenetre_[rang];
    Compteur compteur;
    Automate<Compteur> a{compteur, sep_, true, false, false};
    a.analyser(l.ligne.texte);
    const LigneLue& p = fenetre_[rang - 1];
    l.ferme = !a.dansGuillemets;
    l.champs = p.champs + compteur.champs;
    l.problemes = p.problemes + compteur.probleme;
    l.octets = p.octets + l.ligne.longueur();
    suite_.fin = l.ligne.numero;
    if (l.ferme)
        suite_.fermee = true;
    else if (l.ligne.fin.empty())
        suite_.bloquee = true;
}

// The record of fenetre_[0] leaves a quoted field open at the end of its
// first line. Returns the rank of the line that closes it when the record so
// formed is acceptable, 0 when its quote is to be taken as unclosed.
std::size_t Lecteur::suite(std::size_t champsPremiereLigne, bool problemePremiereLigne) {
    const SourceLignes::Ligne& premiere = fenetre_[0].ligne;
    if (premiere.fin.empty() || !charger(1))
        return 0;
    const long long numero1 = premiere.numero + 1;
    if (suite_.debut == 0 || numero1 < suite_.debut || numero1 > suite_.fin)
        suite_ = Suite{numero1, numero1 - 1, false, false};
    auto rangDe = [&](long long numero) {
        return static_cast<std::size_t>(numero - premiere.numero);
    };
    // Sums over the lines of ranks 1 to `rang`.
    auto somme = [&](std::size_t rang, std::size_t LigneLue::*cumul) {
        return fenetre_[rang].*cumul - fenetre_[0].*cumul;
    };
    auto octets = [&](std::size_t rang) {
        return premiere.longueur() + somme(rang, &LigneLue::octets);
    };

    // Read the run on as far as this record may reach.
    while (!suite_.fermee && !suite_.bloquee) {
        const std::size_t rang = rangDe(suite_.fin) + 1;
        if (rang > limites_.lignesSuite || (rang > 1 && octets(rang - 1) > limites_.octets))
            break;
        if (!charger(rang) || fenetre_[rang].ligne.coupee) {
            suite_.bloquee = true;
            break;
        }
        lireDansGuillemets(rang);
    }
    if (!suite_.fermee)
        return 0;
    const std::size_t rang = rangDe(suite_.fin);
    if (rang > limites_.lignesSuite || octets(rang) > limites_.octets)
        return 0;
    const std::size_t champs = champsPremiereLigne + somme(rang, &LigneLue::champs);
    const bool probleme = problemePremiereLigne || somme(rang, &LigneLue::problemes) > 0;
    // A quote that closes on a later line but leaves a malformed record was
    // most likely a stray one: the following lines are rows of their own.
    if (probleme || (champsAttendus_ != 0 && champs != champsAttendus_))
        return 0;
    return rang;
}

bool Lecteur::lire(Enregistrement& e) {
    for (;;) {
        if (!charger(0))
            return false;
        const SourceLignes::Ligne& l = fenetre_.front().ligne;
        if (!l.texte.empty() || l.coupee)
            break;
        fenetre_.pop_front();
    }
    const SourceLignes::Ligne& premiere = fenetre_.front().ligne;
    Vider(e);
    e.ligne = premiere.numero;
    Remplisseur puits{e};
    Automate<Remplisseur> a{puits, sep_};
    puits.nouveauChamp();
    a.analyser(premiere.texte);

    std::size_t derniere = 0;
    if (premiere.coupee) {
        // The field the line is cut in is not kept.
        e.contenu.resize(e.nbChamps > 1 ? e.fins[e.nbChamps - 2] : 0);
        e.fins[e.nbChamps - 1] = static_cast<std::uint32_t>(e.contenu.size());
        e.probleme = Probleme::LigneTropLongue;
    } else if (a.dansGuillemets) {
        derniere = suite(e.nbChamps, e.probleme != Probleme::Aucun);
        if (derniere == 0)
            e.probleme = Probleme::GuillemetNonFerme;
        for (std::size_t rang = 1; rang <= derniere; ++rang) {
            puits.ajouter(fenetre_[rang - 1].ligne.fin);
            a.analyser(fenetre_[rang].ligne.texte);
        }
    }
    fenetre_.erase(fenetre_.begin(), fenetre_.begin() + static_cast<std::ptrdiff_t>(derniere + 1));
    return true;
}

bool DecouperLigne(std::string_view ligne, char separateur, Enregistrement& e) {
    Vider(e);
    Remplisseur puits{e};
    Automate<Remplisseur> a{puits, separateur};
    puits.nouveauChamp();
    a.analyser(ligne);
    return !a.dansGuillemets && e.probleme == Probleme::Aucun;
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
