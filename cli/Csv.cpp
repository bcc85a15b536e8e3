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
        if (e.champTropLong != 0)
            texte += "champ " + std::to_string(e.champTropLong) + " trop long";
        else
            texte += "trop longue";
        texte += " (une ligne est limitée à 1 Mio)";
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

// The fields of a line too long, measured in the file's bytes as the line
// goes by, block after block, as a record's first line is read: a quote
// opens a field only at its start, "" inside quotes is a quote, and a
// separator outside quotes ends the field.
class MesureChamps {
public:
    MesureChamps(char separateur, std::size_t limite) : sep_(separateur), limite_(limite) {}

    void lire(const char* d, std::size_t n) {
        longueur_ += n;
        const char* const fin = d + n;
        while (d < fin) {
            switch (etat_) {
            case Etat::Debut:
            case Etat::GuillemetVu:
                if (*d == sep_) {
                    finChamp();
                } else {
                    // After a closing quote, a quote is a quote inside the
                    // field again; anywhere else, text up to the separator.
                    etat_ = *d == '"' ? Etat::Guillemets : Etat::Texte;
                    ++champ_;
                }
                ++d;
                break;
            case Etat::Texte:
            case Etat::Guillemets: {
                const bool texte = etat_ == Etat::Texte;
                const auto* const trouve = static_cast<const char*>(
                    std::memchr(d, texte ? sep_ : '"', static_cast<std::size_t>(fin - d)));
                if (trouve == nullptr) {
                    champ_ += static_cast<std::size_t>(fin - d);
                    d = fin;
                } else if (texte) {
                    champ_ += static_cast<std::size_t>(trouve - d);
                    finChamp();
                    d = trouve + 1;
                } else {
                    champ_ += static_cast<std::size_t>(trouve + 1 - d);
                    etat_ = Etat::GuillemetVu;
                    d = trouve + 1;
                }
                break;
            }
            }
        }
    }

    // After the line's last byte: the first field longer than the limit,
    // else a field longer than the rest of the line together, else none.
    NumeroChamp finir() {
        finChamp();
        if (premierTropLong_ != 0)
            return premierTropLong_;
        return longueurPlusLong_ > longueur_ - longueurPlusLong_ ? plusLong_ : 0;
    }

private:
    enum class Etat : unsigned char { Debut, Texte, Guillemets, GuillemetVu };

    void finChamp() {
        if (champ_ > limite_ && premierTropLong_ == 0)
            premierTropLong_ = numero_;
        if (champ_ > longueurPlusLong_) {
            plusLong_ = numero_;
            longueurPlusLong_ = champ_;
        }
        ++numero_;
        champ_ = 0;
        etat_ = Etat::Debut;
    }

    char sep_;
    std::size_t limite_;
    Etat etat_ = Etat::Debut;
    std::size_t longueur_ = 0; // of the line so far, separators included
    std::size_t champ_ = 0;    // of the field being read
    NumeroChamp numero_ = 1;   // of the field being read
    NumeroChamp premierTropLong_ = 0;
    NumeroChamp plusLong_ = 0;
    std::size_t longueurPlusLong_ = 0;
};

} // namespace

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
    if (fin_ == tampon_.size()) {
        // The unread bytes are the start of a line no longer than the limit,
        // and perhaps a CR: the buffer needs never hold more than the limit
        // and a block.
        std::size_t taille = std::min(tampon_.size() * 2, longueurMaximale_ + TailleBloc);
        taille = std::max(taille, tampon_.size() + 1);
        tampon_.reserve(taille);
        tampon_.resize(taille);
    }
    entree_.read(tampon_.data() + fin_, static_cast<std::streamsize>(tampon_.size() - fin_));
    const auto lus = static_cast<std::size_t>(entree_.gcount());
    fin_ += lus;
    octetsLus_ += static_cast<long long>(lus);
    if (entree_.bad())
        erreur_ = true;
    if (lus == 0 || !entree_) {
        epuise_ = true;
        return lus > 0;
    }
    return true;
}

// The line end at d[i], a CR or a LF: its text, and where the next line
// starts. False for a CR at the end of what is read, which a LF may follow.
inline bool SourceLignes::finDeLigne(std::size_t i, std::string_view& fin,
                                     std::size_t& apres) const {
    const char* const d = tampon_.data();
    apres = i + 1;
    if (d[i] == '\n') {
        fin = "\n";
    } else if (apres < fin_) {
        fin = d[apres] == '\n' ? "\r\n" : "\r";
        apres += d[apres] == '\n';
    } else if (!epuise_) {
        return false;
    } else {
        fin = "\r";
    }
    return true;
}

bool SourceLignes::suivante(Ligne& ligne, Reste reste) {
    ligne.coupee = false;
    ligne.champTropLong = 0;
    // Bytes of the line already looked at, from debut_.
    std::size_t vus = 0;
    for (;;) {
        const char* const d = tampon_.data();
        std::size_t i = debut_ + vus;
        while (i < fin_ && d[i] != '\n' && d[i] != '\r')
            ++i;
        if (i - debut_ > longueurMaximale_)
            return couper(ligne, reste);
        if (i < fin_) {
            std::size_t apres;
            if (!finDeLigne(i, ligne.fin, apres)) {
                vus = i - debut_;
                remplir();
                continue;
            }
            ligne.texte.assign(d + debut_, i - debut_);
            ligne.numero = ++numero_;
            debut_ = apres;
            return true;
        }
        vus = fin_ - debut_;
        if (!remplir()) {
            if (fin_ == debut_)
                return false;
            ligne.texte.assign(tampon_.data() + debut_, fin_ - debut_);
            ligne.fin = "";
            ligne.numero = ++numero_;
            debut_ = fin_;
            return true;
        }
    }
}

// The line from debut_ is longer than the limit: keeps its beginning, then
// passes over the rest, holding no more than a block at a time, and
// measures its fields as they go by; or leaves the rest unread.
bool SourceLignes::couper(Ligne& ligne, Reste reste) {
    ligne.texte.assign(tampon_.data() + debut_, longueurMaximale_);
    ligne.coupee = true;
    ligne.numero = ++numero_;
    if (reste == Reste::Laisser) {
        ligne.fin = "";
        debut_ += longueurMaximale_;
        return true;
    }
    MesureChamps mesure(separateurMesure_, longueurMaximale_);
    for (;;) {
        const char* const d = tampon_.data();
        std::size_t i = debut_;
        while (i < fin_ && d[i] != '\n' && d[i] != '\r')
            ++i;
        if (mesure_)
            mesure.lire(d + debut_, i - debut_);
        debut_ = i;
        std::size_t apres;
        if (i < fin_ && finDeLigne(i, ligne.fin, apres)) {
            debut_ = apres;
            break;
        }
        // No line end yet, or a CR that a LF may follow: the CR stays unread.
        if (!remplir() && debut_ == fin_) {
            ligne.fin = "";
            break;
        }
    }
    if (mesure_)
        ligne.champTropLong = mesure.finir();
    return true;
}

// ---------------------------------------------------------------- records

namespace {

// Receives the fields of a record as they are read.
struct Remplisseur {
    Enregistrement& e;

    void nouveauChamp() {
        const auto fin = static_cast<std::uint32_t>(e.contenu.size());
        if (e.fins.size() <= e.nbChamps) {
            if (e.fins.size() == e.fins.capacity())
                agrandir();
            e.fins.push_back(fin);
        } else {
            e.fins[e.nbChamps] = fin;
        }
        ++e.nbChamps;
    }
    // The fields' ends grow as a vector does up to a few tens of thousands
    // of fields; past that, they take at once all that a record of
    // LongueurMaximale bytes may need, so that they never hold more, nor
    // twice as much while they move.
    void agrandir() {
        constexpr std::size_t Plafond = LongueurMaximale + 1;
        constexpr std::size_t Saut = std::size_t{1} << 16;
        const std::size_t n = e.fins.size();
        e.fins.reserve(n < Saut ? std::max<std::size_t>(2 * n, 8) : std::max(Plafond, 2 * n));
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
    e.champTropLong = 0;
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
        e.champTropLong = premiere.champTropLong;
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

namespace {

inline bool QuotesNecessaires(std::string_view champ, char separateur) {
    if (champ.empty())
        return false;
    const char premier = champ.front();
    const char dernier = champ.back();
    if (premier == ' ' || premier == '\t' || dernier == ' ' || dernier == '\t')
        return true;
    // Characters that need quotes are all below '#' ('"', CR, LF, tab,
    // space) or the separator: most texts are passed over by one test.
    for (const char c : champ) {
        if (c == separateur ||
            (static_cast<unsigned char>(c) < '#' && (c == '"' || c == '\n' || c == '\r')))
            return true;
    }
    return false;
}

inline void DoublerGuillemets(std::string& sortie, std::string_view texte) {
    std::size_t i = 0;
    for (;;) {
        const auto q = texte.find('"', i);
        if (q == std::string_view::npos) {
            sortie.append(texte.substr(i));
            return;
        }
        sortie.append(texte.substr(i, q + 1 - i));
        sortie += '"';
        i = q + 1;
    }
}

} // namespace

bool AGuillemets(std::string_view champ, char separateur) {
    return QuotesNecessaires(champ, separateur);
}

void AjouterEntreGuillemets(std::string& sortie, std::string_view morceau) {
    DoublerGuillemets(sortie, morceau);
}

void EcrireChamp(std::string& sortie, std::string_view champ, char separateur) {
    if (!QuotesNecessaires(champ, separateur)) {
        sortie.append(champ);
        return;
    }
    sortie += '"';
    DoublerGuillemets(sortie, champ);
    sortie += '"';
}

} // namespace pension::csv
