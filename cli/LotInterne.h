// What the batch's files share: the header read (LectureLot.cpp), the
// output and the rows written (EcritureLot.cpp), the rows computed on several
// threads (TachesLot.cpp) and the batch itself (Lot.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Colonnes.h"
#include "Csv.h"
#include "LigneLot.h"
#include "Lot.h"

// The batch computes on several threads wherever the program has them: not
// in WebAssembly.
#if !defined(__EMSCRIPTEN__)
#define CALCUL_PENSION_TACHES 1
#else
#define CALCUL_PENSION_TACHES 0
#endif

namespace pension::lot {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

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

// Reads the header: the first line that is not blank. A byte-order mark at
// the start of a line up to the header is the mark, even after blank lines:
// left in the first column's name, it would stand first in the output, where
// every reader takes it for the mark and drops it. The limits hold as the
// bytes come: a header longer than a line may be is refused as soon as its
// first bytes over the limit are read, and so are blank lines before it that
// add up to more, so that an endless input without a header ends at once.
// Returns an empty text on success, the message otherwise.
std::string LireEnTete(csv::SourceLignes& source, std::span<const TCorrespondance> correspondances,
                       EnTete& enTete);

// The reading of the rows, which tells its advance as it goes.
class Lecture {
public:
    Lecture(csv::SourceLignes& source, char sep, std::size_t nbEntree, TAvancement* avancement)
        : source_(source), lecteur_(source, sep, nbEntree), avancement_(avancement) {}

    bool lire(csv::Enregistrement& e);

private:
    csv::SourceLignes& source_;
    csv::Lecteur lecteur_;
    TAvancement* avancement_;
    long long lignes_ = 0;
};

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
    void champ(std::string_view texte, char sep);
    bool vider();
    // The bytes kept and their points, taken up to each point in turn by
    // `sortie`, which tries to send them out there. False once a write has
    // failed.
    bool rejouer(Sortie& sortie) const;
    void effacer() {
        tampon_.clear();
        points_.clear();
    }
    // Its room back to `octets` at most, after a batch of long rows.
    void alleger(std::size_t octets);

    static constexpr std::size_t TailleVidage = 1 << 16;

private:
    std::ostream* flux_ = nullptr;
    std::string tampon_;
    std::vector<std::uint32_t> points_;
    bool echec_ = false;
};

// The header's own columns, then the result columns in the window's order,
// the error and, with the detail, the detail columns.
void EcrireEnTete(Sortie& sortie, const EnTete& e, bool detail);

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
    void ecrire(Sortie& sortie, csv::Enregistrement& e, Bilan& bilan);

private:
    std::string_view texte(const csv::Enregistrement& e, Colonne c,
                           std::string_view parDefaut) const {
        return c_.enTete.positions[c] ? e.champ(*c_.enTete.positions[c]) : parDefaut;
    }

    void ecrireCsv(Sortie& sortie, const csv::Enregistrement& e, bool illisible);
    void ecrireJson(Sortie& sortie, const csv::Enregistrement& e, bool illisible);

    const Contexte& c_;
    TLigneCalculee ligne_;
};

// ---------------------------------------------------------------- threads

#if CALCUL_PENSION_TACHES

// A record that takes more room than a batch is meant to hold, or whose row
// may: it is written on its own, straight to the output, as it would be on
// one thread.
constexpr std::size_t OctetsGros = std::size_t{1} << 14;
constexpr std::size_t ChampsGros = 256;

// The rows read in batches, computed on `taches` threads and written in
// order. A long record is written on its own once the rows before it are
// out. The batches hold up to 16 KiB of records and aim at 64 KiB of output
// each. False once a write has failed.
bool TraiterLignesEnParallele(Lecture& lecture, const Contexte& c, unsigned taches,
                              std::size_t lignesParPaquet, Sortie& sortie, Bilan& bilan);

#endif

} // namespace pension::lot
