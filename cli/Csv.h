// Streaming CSV (RFC 4180): a reader that keeps every record, even a
// malformed one, and names the line and the problem; a writer whose output
// any standard CSV reader reads back to exactly the texts given.
//
// LF, CR LF and CR alone all end a line, in any mix. A quoted field may run
// over several lines. The time to read a file is linear in its size whatever
// its content, and the memory held is bounded by LongueurMaximale: no buffer
// grows past what a line or a record of that length needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace pension::csv {

// The longest line, and the longest record over all its lines: 1 MiB.
inline constexpr std::size_t LongueurMaximale = std::size_t{1} << 20;
// The most lines a quoted field may run over after its first one.
inline constexpr std::size_t LignesSuiteMaximales = 10000;

struct Limites {
    std::size_t octets = LongueurMaximale;
    std::size_t lignesSuite = LignesSuiteMaximales;
};

enum class Probleme {
    Aucun,
    GuillemetNonFerme,       // a quoted field that never closes
    CaractereApresGuillemet, // text between a closing quote and the separator
    NombreDeChamps,          // not as many fields as the header
    LigneTropLongue,         // a line of more than LongueurMaximale bytes
};

// A field of a line too long, by its number from 1: the one to blame for the
// length, or 0 when no single field is (SourceLignes::mesurerChamps).
using NumeroChamp = std::size_t;

// One record: its fields side by side in one text.
struct Enregistrement {
    std::string contenu;             // the fields' texts, one after the other
    std::vector<std::uint32_t> fins; // end of each field in contenu; nbChamps in use
    std::size_t nbChamps = 0;
    long long ligne = 0; // physical line where the record starts, from 1
    Probleme probleme = Probleme::Aucun;
    NumeroChamp champTropLong = 0; // for LigneTropLongue

    std::string_view champ(std::size_t i) const {
        if (i >= nbChamps)
            return {};
        const std::size_t debut = i == 0 ? 0 : fins[i - 1];
        return std::string_view(contenu).substr(debut, fins[i] - debut);
    }
};

// French description of a problem of the record, for the user.
std::string DecrireProbleme(const Enregistrement& e, std::size_t champsAttendus);

// Physical lines of a stream, with their terminators, read in large blocks.
class SourceLignes {
public:
    struct Ligne {
        std::string texte;    // at most the longest line allowed
        std::string_view fin; // "\n", "\r\n", "\r", or "" at the end of the stream
        long long numero = 0;
        bool coupee = false; // longer than allowed: texte is its beginning
        // For a line cut and passed over to its end, with the fields
        // measured: the field to blame.
        NumeroChamp champTropLong = 0;
        std::size_t longueur() const { return texte.size() + fin.size(); }
    };

    // What becomes of the rest of a line too long: passed over, so that the
    // next line can be read (the rows), or left unread, the reading stopped
    // at the limit (the header: nothing is read after it).
    enum class Reste { Passer, Laisser };

    explicit SourceLignes(std::istream& entree, std::size_t longueurMaximale = LongueurMaximale);

    // From now on, a line too long that is passed over is measured field by
    // field under `separateur` as it goes by, from its start as a record's
    // first line: the field to blame is one longer than the limit, or one
    // longer than the rest of the line together; otherwise no single field
    // is.
    void mesurerChamps(char separateur) {
        mesure_ = true;
        separateurMesure_ = separateur;
    }

    bool suivante(Ligne& ligne, Reste reste = Reste::Passer);
    bool erreurLecture() const { return erreur_; }
    // The bytes taken from the stream so far.
    long long octetsLus() const { return octetsLus_; }

private:
    bool remplir();
    bool finDeLigne(std::size_t i, std::string_view& fin, std::size_t& apres) const;
    bool couper(Ligne& ligne, Reste reste);

    std::istream& entree_;
    std::size_t longueurMaximale_;
    std::vector<char> tampon_;
    std::size_t debut_ = 0;
    std::size_t fin_ = 0;
    bool epuise_ = false;
    bool erreur_ = false;
    long long numero_ = 0;
    long long octetsLus_ = 0;
    bool mesure_ = false;
    char separateurMesure_ = ',';
};

class Lecteur {
public:
    // With `champsAttendus` given, a record that spans several lines is only
    // accepted if it is well formed with that many fields; otherwise its
    // opening quote is taken as unclosed and the next lines are read again as
    // records of their own. A record spans at most `limites.lignesSuite`
    // lines after its first and `limites.octets` bytes in all.
    // The lines too long of `source` are measured under `separateur` from
    // then on, so that their records name the field to blame.
    Lecteur(SourceLignes& source, char separateur, std::size_t champsAttendus = 0,
            Limites limites = {})
        : source_(source), sep_(separateur), champsAttendus_(champsAttendus), limites_(limites) {
        source_.mesurerChamps(separateur);
    }

    // Next record; blank lines carry no record and are passed over.
    bool lire(Enregistrement& e);

private:
    // A line read ahead. Every record whose quoted field is still open at the
    // start of a line reads that line alike, whatever came before: what the
    // line gives when read from inside the quotes is worked out once, for a
    // run of such lines, and serves each record that reaches it.
    struct LigneLue {
        SourceLignes::Ligne ligne;
        bool ferme = false; // the quotes close on this line and the record ends with it
        // Running sums along the window, up to and including this line: the
        // fields the lines open, the lines with text after a closing quote,
        // their bytes. What lines 1 to k give is the difference of the sums
        // of lines k and 0, whatever the sums started from.
        std::size_t champs = 0;
        std::size_t problemes = 0;
        std::size_t octets = 0;
    };
    // The run of lines read from inside the quotes: consecutive lines, from
    // `debut` to `fin` (line numbers), the last one closing the quotes or not.
    struct Suite {
        long long debut = 0; // 0: no run yet
        long long fin = 0;
        bool fermee = false;  // the quotes close at the end of line `fin`
        bool bloquee = false; // no line can follow: end of the file, or a line too long
    };

    bool charger(std::size_t rang); // lines ahead up to fenetre_[rang]; false at the end
    std::size_t suite(std::size_t champsPremiereLigne, bool problemePremiereLigne);
    void lireDansGuillemets(std::size_t rang);

    SourceLignes& source_;
    char sep_;
    std::size_t champsAttendus_;
    Limites limites_;
    std::deque<LigneLue> fenetre_; // lines read and not yet taken; front: the record's first
    Suite suite_;
};

// Splits one line as a whole record (for the header line). Returns false when
// a quote is left open or text follows a closing quote.
bool DecouperLigne(std::string_view ligne, char separateur, Enregistrement& champs);

// Appends a field, quoted when a reader could otherwise misread it.
void EcrireChamp(std::string& sortie, std::string_view champ, char separateur);

// The end of the lines of the files the program writes of itself (the
// template of a file of cases, a sweep), as a spreadsheet writes them.
inline constexpr std::string_view FinLigneEcrite = "\r\n";

// The same in pieces, for a field too long to be held whole on its way out:
// whether it is quoted, then each piece of its text, its quotes doubled,
// between the quotes that the caller writes.
bool AGuillemets(std::string_view champ, char separateur);
void AjouterEntreGuillemets(std::string& sortie, std::string_view morceau);

} // namespace pension::csv
