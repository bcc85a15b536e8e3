#include "Lot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The batch computes on several threads wherever the program has them: not
// in WebAssembly.
#if !defined(__EMSCRIPTEN__)
#define CALCUL_PENSION_TACHES 1
#include <cfenv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#else
#define CALCUL_PENSION_TACHES 0
#endif

#include "Colonnes.h"
#include "Csv.h"
#include "Encodage.h"
#include "Json.h"
#include "LigneLot.h"
#include "Options.h"

namespace pension {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view Programme = NomProgramme;

constexpr std::size_t NbColonnes = EntreesFichier.size();
// The inputs by their rank in EntreesFichier.
enum Colonne { ColSMB5A, ColNBA, ColSF, ColAllFam, ColNbrEnf };

// ---------------------------------------------------------------- reading

struct EnTete {
    char separateur = ',';
    csv::Enregistrement champs;
    std::array<std::optional<std::size_t>, NbColonnes> positions;
    bool bom = false;
    std::string finLigne; // the results end their lines as the header does
};

// The header under one separator: the columns found, and what is wrong with
// it when something is (a column twice, columns missing).
struct EssaiEnTete {
    EnTete enTete;
    TColonnesTrouvees colonnes;
};

bool Essayer(std::string_view ligne, char sep, std::span<const TCorrespondance> correspondances,
             EssaiEnTete& essai) {
    essai.enTete.separateur = sep;
    if (!csv::DecouperLigne(ligne, sep, essai.enTete.champs))
        return false;
    essai.colonnes = TrouverColonnes(essai.enTete.champs, correspondances);
    essai.enTete.positions = essai.colonnes.positions;
    return true;
}

// Finds the separator under which the header names every needed column.
// Returns an empty text on success, the reason otherwise: that of the
// separator under which the fewest columns are missing.
std::string AnalyserEnTete(std::string_view ligne, std::span<const TCorrespondance> correspondances,
                           EnTete& enTete) {
    std::string raison;
    std::size_t meilleurManquantes = NbColonnes + correspondances.size() + 1;
    for (const char sep : {',', ';', '\t'}) {
        EssaiEnTete essai;
        if (!Essayer(ligne, sep, correspondances, essai))
            continue;
        const TColonnesTrouvees& c = essai.colonnes;
        if (c.nbManquantes == 0 && c.probleme.empty()) {
            enTete.separateur = sep;
            enTete.champs = std::move(essai.enTete.champs);
            enTete.positions = essai.enTete.positions;
            return {};
        }
        if (c.nbManquantes >= meilleurManquantes)
            continue;
        meilleurManquantes = c.nbManquantes;
        if (!c.probleme.empty())
            raison = c.probleme;
        else
            raison = "colonnes manquantes dans l'en-tête : " + c.manquantes +
                     " (attendues : SMB5A, NBA, SF, AllFam et, au choix, NbrEnf ; séparateur "
                     "virgule, point-virgule ou tabulation)";
    }
    if (raison.empty())
        raison = "en-tête illisible (guillemet mal placé)";
    return raison;
}

// Reads the header: the first line that is not blank. A byte-order mark at
// the start of a line up to the header is the mark, even after blank lines:
// left in the first column's name, it would stand first in the output, where
// every reader takes it for the mark and drops it. The limits hold as the
// bytes come: a header longer than a line may be is refused as soon as its
// first bytes over the limit are read, and so are blank lines before it that
// add up to more, so that an endless input without a header ends at once.
// Returns an empty text on success, the message otherwise.
std::string LireEnTete(csv::SourceLignes& source, std::span<const TCorrespondance> correspondances,
                       EnTete& enTete) {
    csv::SourceLignes::Ligne premiere;
    std::string_view texte;
    std::size_t blancs = 0; // bytes of the blank lines before the header
    while (texte.empty()) {
        if (blancs > csv::LongueurMaximale)
            return "pas de ligne d'en-tête dans le premier Mio (que des lignes vides)";
        if (!source.suivante(premiere, csv::SourceLignes::Reste::Laisser))
            return source.erreurLecture() ? "erreur de lecture du fichier"
                                          : "fichier vide : la ligne d'en-tête manque";
        texte = premiere.texte;
        if (texte.substr(0, Bom.size()) == Bom) {
            texte.remove_prefix(Bom.size());
            enTete.bom = true;
        }
        blancs += premiere.longueur();
    }
    if (premiere.coupee)
        return "ligne d'en-tête trop longue (plus de 1 Mio)";
    if (std::string raison = AnalyserEnTete(texte, correspondances, enTete); !raison.empty())
        return raison;
    enTete.finLigne = premiere.fin.empty() ? "\n" : std::string(premiere.fin);
    return {};
}

// ---------------------------------------------------------------- writing

// The results, written out in large blocks. Every block is pushed through to
// the file, so that a failed write is known as soon as it happens and never
// taken for success.
// A row computed on another thread is written into a Sortie of its own that
// keeps its bytes and the points where it would try to send them out; the
// batch's own then takes them up to each point in turn and tries there
// (Rejouer), so that the file is written in the same blocks, and fails at
// the same place, whatever the thread that wrote the rows.
class Sortie {
public:
    explicit Sortie(std::ostream& flux) : flux_(&flux) { tampon_.reserve(TailleVidage + 4096); }
    Sortie() = default; // keeps its bytes, and the points where it would send them out
    std::string& tampon() { return tampon_; }
    // Sends the buffer out once it holds a block: after each row, and within
    // the rows that have many fields (EcrireChamps), so that no row piles up
    // in it whatever its count of fields. False once a write has failed;
    // nothing more is written then.
    bool peutVider() {
        if (flux_ == nullptr) {
            points_.push_back(static_cast<std::uint32_t>(tampon_.size()));
            return true;
        }
        return tampon_.size() < TailleVidage || vider();
    }
    static void Vidage(void* sortie) { static_cast<Sortie*>(sortie)->peutVider(); }
    // A field as csv::EcrireChamp writes it. A long one goes out a block at
    // a time, never held whole: its quotes doubled, it may be twice as long.
    void champ(std::string_view texte, char sep) {
        if (texte.size() <= TailleVidage) {
            csv::EcrireChamp(tampon_, texte, sep);
            peutVider();
            return;
        }
        const bool guillemets = csv::AGuillemets(texte, sep);
        if (guillemets)
            tampon_ += '"';
        for (std::size_t i = 0; i < texte.size(); i += TailleVidage) {
            if (guillemets)
                csv::AjouterEntreGuillemets(tampon_, texte.substr(i, TailleVidage));
            else
                tampon_.append(texte.substr(i, TailleVidage));
            peutVider();
        }
        if (guillemets)
            tampon_ += '"';
    }
    bool vider() {
        if (echec_)
            return false;
        if (!tampon_.empty())
            flux_->write(tampon_.data(), static_cast<std::streamsize>(tampon_.size()));
        tampon_.clear();
        flux_->flush();
        echec_ = !*flux_;
        return !echec_;
    }
    // The bytes kept and their points, taken up to each point in turn by
    // `sortie`, which tries to send them out there. False once a write has
    // failed.
    bool rejouer(Sortie& sortie) const {
        std::size_t debut = 0;
        for (const std::uint32_t point : points_) {
            sortie.tampon_.append(tampon_, debut, point - debut);
            debut = point;
            if (!sortie.peutVider())
                return false;
        }
        return true;
    }
    void effacer() {
        tampon_.clear();
        points_.clear();
    }
    // Its room back to `octets` at most, after a batch of long rows.
    void alleger(std::size_t octets) {
        if (tampon_.capacity() > octets)
            std::string().swap(tampon_);
        if (points_.capacity() * sizeof(std::uint32_t) > octets)
            std::vector<std::uint32_t>().swap(points_);
    }

    static constexpr std::size_t TailleVidage = 1 << 16;

private:
    std::ostream* flux_ = nullptr;
    std::string tampon_;
    std::vector<std::uint32_t> points_;
    bool echec_ = false;
};

// A record's fields, as many as `nb` from the `premier`, each after a
// separator but the record's first, going out as they are written: however
// many fields a record has and however long they are, the buffer holds a
// block and a field's piece.
void EcrireChamps(Sortie& sortie, const csv::Enregistrement& e, std::size_t premier, std::size_t nb,
                  char sep) {
    for (std::size_t i = premier; i < premier + nb; ++i) {
        if (i)
            sortie.tampon() += sep;
        sortie.champ(e.champ(i), sep);
    }
}

// A row's own fields, as many as the header has; a row of many fields, or of
// long ones, through EcrireChamps.
void EcrireChampsLus(Sortie& sortie, const csv::Enregistrement& e, std::size_t nb, char sep) {
    constexpr std::size_t ChampsParVidage = 64;
    if (nb > ChampsParVidage || e.contenu.size() > Sortie::TailleVidage) {
        EcrireChamps(sortie, e, 0, nb, sep);
        return;
    }
    std::string& out = sortie.tampon();
    for (std::size_t i = 0; i < nb; ++i) {
        if (i)
            out += sep;
        csv::EcrireChamp(out, e.champ(i), sep);
    }
}

// The header's own columns, then the result columns in the window's order,
// the error and, with the detail, the detail columns.
void EcrireEnTete(Sortie& sortie, const EnTete& e, bool detail) {
    const char sep = e.separateur;
    std::string& out = sortie.tampon();
    if (e.bom)
        out += Bom;
    EcrireChamps(sortie, e.champs, 0, e.champs.nbChamps, sep);
    AjouterNomsResultats(out, sep, detail);
    out += e.finLigne;
}

// A computed row's results in the window's order, its error and its detail
// columns. Result texts hold only digits, '.', '-', '%' and 'E' (and the
// decimal comma, quoted when it separates fields). The error quotes a
// refused text, which may be as long as a field.
void EcrireResultats(Sortie& sortie, const TLigneCalculee& l, bool detail, char sep) {
    std::string& out = sortie.tampon();
    AjouterResultats(out, l.affichage, sep);
    out += sep;
    if (l.erreur.size() > Sortie::TailleVidage)
        sortie.champ(l.erreur, sep);
    else
        csv::EcrireChamp(out, l.erreur, sep);
    if (!detail)
        return;
    for (const std::string& texte : l.detail) {
        out += sep;
        csv::EcrireChamp(out, texte, sep);
    }
}

// A malformed row: no results, its problem in the error column, and the
// fields beyond the header's columns after all the others, so that none is
// lost.
void EcrireLigneIllisible(Sortie& sortie, const csv::Enregistrement& e, std::size_t nbEntree,
                          bool detail, char sep) {
    std::string& out = sortie.tampon();
    out.append(NombreChamps, sep);
    out += sep;
    csv::EcrireChamp(out, csv::DecrireProbleme(e, nbEntree), sep);
    if (detail)
        out.append(ColonnesDetail.size(), sep);
    if (e.nbChamps > nbEntree)
        EcrireChamps(sortie, e, nbEntree, e.nbChamps - nbEntree, sep);
}

// ---------------------------------------------------------------- one row

struct Bilan {
    long long lignes = 0;
    long long illisibles = 0;
    long long enErreur = 0;
    bool virguleRefusee = false; // an average gross refused for its decimal comma

    Bilan& operator+=(const Bilan& b) {
        lignes += b.lignes;
        illisibles += b.illisibles;
        enErreur += b.enErreur;
        virguleRefusee |= b.virguleRefusee;
        return *this;
    }
};

// What every row is written with, the same on every thread.
struct Contexte {
    const EnTete& enTete;
    std::size_t nbEntree;
    TOptionsLigne optionsLigne;
    bool detail;
    bool json;

    // For the JSON rows: whether a column of the header is an input, or one
    // of the others, which a row gives under their names.
    bool entree(std::size_t i) const {
        return std::find(enTete.positions.begin(), enTete.positions.end(), i) !=
               enTete.positions.end();
    }
};

// Writes rows one after the other: a thread's own, its calculation reused
// from row to row.
class Redacteur {
public:
    explicit Redacteur(const Contexte& c) : c_(c) {}

    // The row of `e`, counted in `bilan`, then its end point (a point where
    // the batch's output may be sent out).
    void ecrire(Sortie& sortie, csv::Enregistrement& e, Bilan& bilan) {
        if (e.probleme == csv::Probleme::Aucun && e.nbChamps != c_.nbEntree)
            e.probleme = csv::Probleme::NombreDeChamps;
        ++bilan.lignes;
        const bool illisible = e.probleme != csv::Probleme::Aucun;
        if (illisible) {
            ++bilan.illisibles;
            ++bilan.enErreur;
        } else {
            CalculerLigne({texte(e, ColSMB5A, {}), texte(e, ColNBA, {}), texte(e, ColSF, {}),
                           texte(e, ColAllFam, {}), texte(e, ColNbrEnf, "0")},
                          c_.optionsLigne, ligne_);
            bilan.enErreur += !ligne_.erreur.empty();
            bilan.virguleRefusee |= ligne_.virguleRefusee;
        }
        if (c_.json)
            ecrireJson(sortie, e, illisible);
        else
            ecrireCsv(sortie, e, illisible);
    }

private:
    std::string_view texte(const csv::Enregistrement& e, Colonne c,
                           std::string_view parDefaut) const {
        return c_.enTete.positions[c] ? e.champ(*c_.enTete.positions[c]) : parDefaut;
    }

    void ecrireCsv(Sortie& sortie, const csv::Enregistrement& e, bool illisible) {
        const char sep = c_.enTete.separateur;
        EcrireChampsLus(sortie, e, c_.nbEntree, sep);
        if (illisible)
            EcrireLigneIllisible(sortie, e, c_.nbEntree, c_.detail, sep);
        else
            EcrireResultats(sortie, ligne_, c_.detail, sep);
        sortie.tampon() += c_.enTete.finLigne;
    }

    void ecrireJson(Sortie& sortie, const csv::Enregistrement& e, bool illisible) {
        TAffichage& a = ligne_.affichage;
        if (illisible) {
            a.nbEcrits = 0;
            a.erreur = csv::DecrireProbleme(e, c_.nbEntree);
            a.entreeRefusee = Entree::Aucune;
            a.calcul.reset();
        }
        // A text of the row, or nothing where it stops short of its column.
        const auto champ = [&](std::size_t i) -> std::optional<std::string_view> {
            if (i < e.nbChamps)
                return e.champ(i);
            return std::nullopt;
        };
        json::TEntreesCas entrees;
        for (std::size_t c = 0; c < NbColonnes; ++c) {
            if (const auto& position = c_.enTete.positions[c])
                entrees[c] = champ(*position);
            else
                entrees[c] = "0"; // the children count without its column
        }
        json::Ecrivain j(sortie.tampon(), -1, &Sortie::Vidage, &sortie);
        j.debutObjet();
        json::EcrireCas(j, entrees, a, c_.detail);
        j.cle("ligne");
        j.entier(e.ligne);
        constexpr std::size_t ChampsParVidage = 64;
        j.cle("colonnes");
        j.debutObjet();
        for (std::size_t i = 0; i < c_.nbEntree; ++i) {
            if (c_.entree(i))
                continue;
            j.cle(c_.enTete.champs.champ(i));
            j.texteOuNul(champ(i));
            if (i % ChampsParVidage == ChampsParVidage - 1)
                j.vider();
        }
        j.finObjet();
        if (e.nbChamps > c_.nbEntree) {
            j.cle("champs_en_trop");
            j.debutTableau();
            for (std::size_t i = c_.nbEntree; i < e.nbChamps; ++i) {
                j.texte(e.champ(i));
                if ((i - c_.nbEntree) % ChampsParVidage == ChampsParVidage - 1)
                    j.vider();
            }
            j.finTableau();
        }
        j.finObjet();
        sortie.tampon() += '\n';
    }

    const Contexte& c_;
    TLigneCalculee ligne_;
};

// ---------------------------------------------------------------- the batch

// The status, and the counts told on `messages`.
int Conclure(const Bilan& b, bool strict, std::ostream& messages) {
    int statut = SortieSucces;
    if (b.illisibles > 0) {
        messages << Programme << " : " << b.illisibles
                 << (b.illisibles > 1 ? " lignes illisibles" : " ligne illisible")
                 << " (voir la colonne Erreur)\n";
        statut = SortieEchec;
    } else if (b.enErreur > 0) {
        messages << Programme << " : " << b.enErreur << (b.enErreur > 1 ? " lignes" : " ligne")
                 << " sur " << b.lignes << " en erreur (voir la colonne Erreur)\n";
        if (strict)
            statut = SortieEchec;
    }
    if (b.virguleRefusee)
        messages << Programme
                 << " : des montants SMB5A sont refusés pour leur virgule décimale ; essayez "
                 << OptionDecimale << ' ' << DecimaleVirgule << '\n';
    return statut;
}

// The reading of the rows, which tells its advance as it goes.
class Lecture {
public:
    Lecture(csv::SourceLignes& source, char sep, std::size_t nbEntree, TAvancement* avancement)
        : source_(source), lecteur_(source, sep, nbEntree), avancement_(avancement) {}

    bool lire(csv::Enregistrement& e) {
        if (!lecteur_.lire(e))
            return false;
        if (avancement_ != nullptr) {
            avancement_->lignes.store(++lignes_, std::memory_order_relaxed);
            avancement_->octets.store(source_.octetsLus(), std::memory_order_relaxed);
        }
        return true;
    }

private:
    csv::SourceLignes& source_;
    csv::Lecteur lecteur_;
    TAvancement* avancement_;
    long long lignes_ = 0;
};

// The rows read, computed and written in turn. False once a write has
// failed.
bool TraiterLignes(Lecture& lecture, const Contexte& c, Sortie& sortie, Bilan& bilan) {
    Redacteur redacteur(c);
    csv::Enregistrement e;
    bool ecrit = true;
    while (ecrit && lecture.lire(e)) {
        redacteur.ecrire(sortie, e, bilan);
        ecrit = sortie.peutVider();
    }
    return ecrit;
}

#if CALCUL_PENSION_TACHES

// The records of a batch side by side, written and read in order: the
// thread that reads them and the one that computes them each keep a record
// of their own, and the batch's memory is gone through once each way.
class Enregistrements {
public:
    std::size_t nb() const { return rangs_.size(); }
    std::size_t octets() const { return contenus_.size() + 4 * fins_.size(); }
    void effacer() {
        contenus_.clear();
        fins_.clear();
        rangs_.clear();
    }
    void ajouter(const csv::Enregistrement& e) {
        rangs_.push_back(
            {contenus_.size(), fins_.size(), e.nbChamps, e.ligne, e.probleme, e.champTropLong});
        contenus_.append(e.contenu);
        fins_.insert(fins_.end(), e.fins.begin(),
                     e.fins.begin() + static_cast<std::ptrdiff_t>(e.nbChamps));
    }
    // The record of rank `i`, into `e`.
    void lire(std::size_t i, csv::Enregistrement& e) const {
        const Rang& r = rangs_[i];
        const std::size_t fin = i + 1 < rangs_.size() ? rangs_[i + 1].contenu : contenus_.size();
        e.contenu.assign(contenus_, r.contenu, fin - r.contenu);
        e.fins.assign(fins_.begin() + static_cast<std::ptrdiff_t>(r.fins),
                      fins_.begin() + static_cast<std::ptrdiff_t>(r.fins + r.nbChamps));
        e.nbChamps = r.nbChamps;
        e.ligne = r.ligne;
        e.probleme = r.probleme;
        e.champTropLong = r.champTropLong;
    }

private:
    struct Rang {
        std::size_t contenu, fins, nbChamps;
        long long ligne;
        csv::Probleme probleme;
        csv::NumeroChamp champTropLong;
    };
    std::string contenus_;
    std::vector<std::uint32_t> fins_;
    std::vector<Rang> rangs_;
};

// A batch of rows handed to a thread: their records, then the rows written
// and counted.
struct Paquet {
    Enregistrements enregistrements;
    Sortie sortie;
    Bilan bilan;
    bool fait = false;
};

// A record that takes more room than a batch is meant to hold, or whose row
// may: it is written on its own, straight to the output, as it would be on
// one thread.
constexpr std::size_t OctetsGros = std::size_t{1} << 14;
constexpr std::size_t ChampsGros = 256;

bool Gros(const csv::Enregistrement& e) {
    return e.contenu.size() > OctetsGros || e.nbChamps > ChampsGros;
}

// The batches in flight at most: two for each thread and the one being
// read, up to 17, so that the memory they hold stays the same whatever the
// number of threads (past 8 threads, the reading is as fast as they go).
constexpr unsigned PaquetsEnVol = 17;

// The threads that compute the batches, and the ring of the batches in
// flight: the reading fills them in order, the threads compute them in any
// order, the writing takes them in order. The reading thread is one of the
// `taches`: where it would wait for a batch to write, it computes the next
// batch that no thread has taken. The other threads compute in the
// floating-point environment of the reading thread.
class Atelier {
public:
    Atelier(const Contexte& c, unsigned taches) : contexte_(c), redacteur_(c) {
        std::fegetenv(&environnement_);
        for (unsigned i = 0; i < std::min(2 * taches + 1, PaquetsEnVol); ++i)
            paquets_.push_back(std::make_unique<Paquet>());
        for (unsigned i = 1; i < taches; ++i)
            fils_.emplace_back([this] { travailler(); });
    }
    ~Atelier() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            arret_ = true;
        }
        travail_.notify_all();
        for (std::thread& f : fils_)
            f.join();
    }
    Atelier(const Atelier&) = delete;
    Atelier& operator=(const Atelier&) = delete;

    bool plein() const { return soumis_ - ecrits_ == paquets_.size(); }
    // The batch to fill next, emptied; the ring is not full.
    Paquet& aRemplir() {
        Paquet& p = *paquets_[soumis_ % paquets_.size()];
        p.enregistrements.effacer();
        p.sortie.effacer();
        p.bilan = {};
        return p;
    }
    void soumettre() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            ++soumis_;
        }
        travail_.notify_one();
    }
    // Writes the batches done in order, from the oldest not written, and
    // waits for the oldest while more than `enVol` remain in flight,
    // computing meanwhile the batches that no thread has taken. False once
    // a write has failed.
    bool ecrire(Sortie& sortie, Bilan& bilan, std::size_t enVol) {
        while (ecrits_ < soumis_) {
            Paquet& p = *paquets_[ecrits_ % paquets_.size()];
            {
                std::unique_lock<std::mutex> verrou(mutex_);
                if (!p.fait && soumis_ - ecrits_ <= enVol)
                    return true;
                while (!p.fait) {
                    if (prochain_ < soumis_) {
                        const std::size_t rang = prochain_++;
                        verrou.unlock();
                        calculer(rang, redacteur_, enregistrement_);
                        verrou.lock();
                    } else {
                        fait_.wait(verrou);
                    }
                }
                p.fait = false;
            }
            ++ecrits_;
            bilan += p.bilan;
            if (!p.sortie.rejouer(sortie))
                return false;
            octets_ += p.sortie.tampon().size();
            lignes_ += p.enregistrements.nb();
            p.sortie.alleger(std::size_t{1} << 18);
        }
        return true;
    }
    std::size_t taille() const { return paquets_.size(); }
    // The reading thread's own.
    Redacteur& redacteur() { return redacteur_; }
    // The output's bytes a row so far, for the size of the batches.
    double octetsParLigne() const {
        return lignes_ == 0 ? 0 : static_cast<double>(octets_) / static_cast<double>(lignes_);
    }

private:
    // Computes the batch of rank `rang`, then marks it done.
    void calculer(std::size_t rang, Redacteur& redacteur, csv::Enregistrement& e) {
        Paquet& p = *paquets_[rang % paquets_.size()];
        for (std::size_t i = 0; i < p.enregistrements.nb(); ++i) {
            p.enregistrements.lire(i, e);
            redacteur.ecrire(p.sortie, e, p.bilan);
            p.sortie.peutVider();
        }
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            p.fait = true;
        }
        fait_.notify_one();
    }

    void travailler() {
        std::fesetenv(&environnement_);
        Redacteur redacteur(contexte_);
        csv::Enregistrement e;
        for (;;) {
            std::size_t rang = 0;
            {
                std::unique_lock<std::mutex> verrou(mutex_);
                travail_.wait(verrou, [&] { return arret_ || prochain_ < soumis_; });
                if (arret_)
                    return;
                rang = prochain_++;
            }
            calculer(rang, redacteur, e);
        }
    }

    const Contexte& contexte_;
    Redacteur redacteur_;                // the reading thread's
    csv::Enregistrement enregistrement_; // the reading thread's
    std::fenv_t environnement_;
    std::vector<std::unique_ptr<Paquet>> paquets_;
    std::vector<std::thread> fils_;
    std::mutex mutex_;
    std::condition_variable travail_; // a batch to compute, or the end
    std::condition_variable fait_;    // a batch computed
    bool arret_ = false;
    // Batches counted from the start: handed to the threads, taken by one,
    // written. Only the reading thread changes soumis_ and ecrits_.
    std::size_t soumis_ = 0;
    std::size_t prochain_ = 0;
    std::size_t ecrits_ = 0;
    std::size_t octets_ = 0;
    long long lignes_ = 0;
};

// The rows read in batches, computed on `taches` threads and written in
// order. A long record is written on its own once the rows before it are
// out. The batches hold up to 16 KiB of records and aim at 64 KiB of output
// each. False once a write has failed.
bool TraiterLignesEnParallele(Lecture& lecture, const Contexte& c, unsigned taches,
                              std::size_t lignesParPaquet, Sortie& sortie, Bilan& bilan) {
    constexpr std::size_t OctetsLus = std::size_t{1} << 14;
    constexpr double OctetsEcrits = 1 << 16;
    Atelier atelier(c, taches);
    csv::Enregistrement e;
    std::size_t lignesMax = lignesParPaquet != 0 ? lignesParPaquet : 64;
    bool ecrit = true;
    bool fin = false;
    while (ecrit && !fin) {
        if (atelier.plein()) {
            // The oldest batch must be out before another can be read.
            ecrit = atelier.ecrire(sortie, bilan, atelier.taille() - 1);
            continue;
        }
        Paquet& p = atelier.aRemplir();
        bool long_ = false;
        while (p.enregistrements.nb() < lignesMax && p.enregistrements.octets() < OctetsLus) {
            if (!lecture.lire(e)) {
                fin = true;
                break;
            }
            if (Gros(e)) {
                long_ = true;
                break;
            }
            p.enregistrements.ajouter(e);
        }
        if (p.enregistrements.nb() > 0)
            atelier.soumettre();
        ecrit = atelier.ecrire(sortie, bilan, long_ ? 0 : std::numeric_limits<std::size_t>::max());
        if (ecrit && long_) {
            atelier.redacteur().ecrire(sortie, e, bilan);
            ecrit = sortie.peutVider();
        }
        if (lignesParPaquet == 0 && atelier.octetsParLigne() > 0)
            lignesMax = static_cast<std::size_t>(
                std::clamp(OctetsEcrits / atelier.octetsParLigne(), 16.0, 1024.0));
    }
    return ecrit && atelier.ecrire(sortie, bilan, 0);
}

#endif

} // namespace

unsigned TachesEffectives(unsigned taches) {
#if CALCUL_PENSION_TACHES
    if (taches == 0)
        taches = std::thread::hardware_concurrency();
    return std::clamp(taches, 1u, TachesMaximum);
#else
    (void)taches;
    return 1;
#endif
}

int TraiterLot(std::istream& fichier, std::ostream& resultats, std::ostream& messages,
               const TOptionsLot& options) {
    // The rows are read and written in UTF-8, whatever the file's encoding;
    // the results go out in the file's, but JSON, which is UTF-8 always.
    encodage::EntreeDecodee entree(fichier, options.encodage);
    std::optional<encodage::SortieWindows1252> windows1252;
    std::ostream& flux = entree.encodage() == encodage::Encodage::Windows1252 &&
                                 !options.sortieUtf8 && !options.json
                             ? windows1252.emplace(resultats)
                             : resultats;
    csv::SourceLignes source(entree);
    EnTete enTete;
    if (const std::string raison = LireEnTete(source, options.colonnes, enTete); !raison.empty()) {
        messages << Programme << " : " << raison << '\n';
        return SortieMauvaisUsage;
    }
    const char sep = enTete.separateur;
    const std::size_t nbEntree = enTete.champs.nbChamps;
    const Contexte contexte{
        enTete,
        nbEntree,
        {options.detail, options.virgule ? ',' : '.', sep == ';' && !options.virgule, options.json},
        options.detail,
        options.json};

    Sortie sortie(flux);
    // The header's names are those of the other columns of every JSON row.
    if (!options.json) {
        EcrireEnTete(sortie, enTete, options.detail);
        // The header's fields are written: only their count and the columns'
        // places are needed from now on.
        enTete.champs = csv::Enregistrement{};
    }

    Lecture lecture(source, sep, nbEntree, options.avancement);
    Bilan bilan;
    bool ecrit = true;
#if CALCUL_PENSION_TACHES
    // Rows that stand on many fields, or JSON rows that repeat a long
    // header, are written on one thread, a block at a time.
    const bool large =
        nbEntree > ChampsGros || (options.json && enTete.champs.contenu.size() > OctetsGros);
    if (const unsigned taches = TachesEffectives(options.taches); taches > 1 && !large)
        ecrit = TraiterLignesEnParallele(lecture, contexte, taches, options.lignesParPaquet, sortie,
                                         bilan);
    else
#endif
        ecrit = TraiterLignes(lecture, contexte, sortie, bilan);

    if (!ecrit || !sortie.vider()) {
        messages << Programme << " : erreur d'écriture des résultats\n";
        return SortieMauvaisUsage;
    }
    if (source.erreurLecture()) {
        messages << Programme << " : erreur de lecture du fichier\n";
        return SortieMauvaisUsage;
    }
    return Conclure(bilan, options.strict, messages);
}

} // namespace pension
