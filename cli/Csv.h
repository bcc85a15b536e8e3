// Streaming CSV (RFC 4180): a reader that keeps every record, even a
// malformed one, and names the line and the problem; a writer whose output
// any standard CSV reader reads back to exactly the texts given.
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace pension::csv {

enum class Probleme {
    Aucun,
    GuillemetNonFerme,       // a quoted field that never closes
    CaractereApresGuillemet, // text between a closing quote and the separator
    NombreDeChamps,          // not as many fields as the header
};

struct Enregistrement {
    std::vector<std::string> champs; // only the first nbChamps are in use
    std::size_t nbChamps = 0;
    long long ligne = 0; // physical line where the record starts, from 1
    Probleme probleme = Probleme::Aucun;

    std::string_view champ(std::size_t i) const {
        return i < nbChamps ? std::string_view(champs[i]) : std::string_view();
    }
};

// French description of a problem of the record, for the user.
std::string DecrireProbleme(const Enregistrement& e, std::size_t champsAttendus);

// Physical lines of a stream, with their terminators, read in large blocks.
class SourceLignes {
public:
    struct Ligne {
        std::string texte;
        std::string_view fin; // "\n", "\r\n" or "" at the end of the stream
        long long numero = 0;
    };

    explicit SourceLignes(std::istream& entree);

    bool suivante(Ligne& ligne);
    // Lines given back are read again, in order, before any new one.
    void remettre(std::vector<Ligne>&& lignes);
    bool erreurLecture() const { return erreur_; }

private:
    bool remplir();

    std::istream& entree_;
    std::vector<char> tampon_;
    std::size_t debut_ = 0;
    std::size_t fin_ = 0;
    bool epuise_ = false;
    bool erreur_ = false;
    long long numero_ = 0;
    std::deque<Ligne> remises_;
};

class Lecteur {
public:
    // Longest text a quoted field may carry over several lines before the
    // record is declared unclosed and the lines it took are read again.
    static constexpr std::size_t SuiteMaximale = 1 << 20;
    static constexpr std::size_t LignesSuiteMaximales = 10000;

    // With `champsAttendus` given, a record that spans several lines is only
    // accepted if it is well formed with that many fields; otherwise its
    // opening quote is taken as unclosed and the next lines are read again.
    Lecteur(SourceLignes& source, char separateur, std::size_t champsAttendus = 0)
        : source_(source), sep_(separateur), champsAttendus_(champsAttendus) {}

    // Next record; blank lines carry no record and are passed over.
    bool lire(Enregistrement& e);

private:
    SourceLignes& source_;
    char sep_;
    std::size_t champsAttendus_;
    SourceLignes::Ligne ligne_;
    std::vector<SourceLignes::Ligne> suite_;
};

// Splits one line as a whole record (for the header line). Returns false when
// a quote is left open.
bool DecouperLigne(std::string_view ligne, char separateur, std::vector<std::string>& champs);

// Appends a field, quoted when a reader could otherwise misread it.
void EcrireChamp(std::string& sortie, std::string_view champ, char separateur);

} // namespace pension::csv
