// Batch mode: a CSV file of cases in, the same file with the ten result texts
// and the error text of each case appended, out.
#pragma once

#include <atomic>
#include <cstddef>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include "Colonnes.h"
#include "Encodage.h"

namespace pension {

// Exit statuses of the command-line calculator.
inline constexpr int SortieSucces = 0;
inline constexpr int SortieEchec = 1; // a case refused, or a row that could not be read
inline constexpr int SortieMauvaisUsage = 2;
// The status of a program that found the reader of its output gone: on
// Linux, SIGPIPE ends it, and a shell reports 128 + 13. Where no signal ends
// it (on Windows, which has none, or when SIGPIPE is ignored), it ends with
// the same status, so that a script sees the same on every system.
inline constexpr int SortieLecteurParti = 141;
inline constexpr std::string_view SensLecteurParti =
    "si le lecteur de la sortie s'en va avant la fin (comme head) : le programme s'arrête sans "
    "un mot, comme l'arrête SIGPIPE sous Linux, sur tous les systèmes";

// Reads the cases from `entree` and writes the results to `sortie`, one row
// for each row read, in order; messages for the user go to `messages`.
// Returns 0 when every row could be read, 1 when some row was malformed, 2
// when the input cannot be used at all (no header, missing columns, columns
// that cannot be told apart, read or write error). Each row is computed by CalculerLigne
// (LigneLot.h). With `detail`, the columns of ColonnesDetail follow the error column: the
// calculation's intermediate quantities, empty where the row was not
// computed.
// A refused text is named in the error column by its column's name ("SF :
// 'x' n'est pas une valeur entière correcte."), and a situation or an
// allowance code outside its meanings is refused there too, the row left
// uncomputed, and so is a negative average gross or years count (a negative
// children count, read with the allowance, leaves the first nine results).
// A refused average gross gets the hints of IndicesMontant; in a file
// separated by semicolons, without `virgule`, one refused with a comma and no
// point suggests the decimal comma, in its row and once on `messages`.
// Rows whose error column is not empty are counted on `messages`; with
// `strict`, they make the status 1. With `virgule`, the decimal separator is
// the comma, as French spreadsheets write it: in the average gross read, and
// in every amount and rate written.
// The file is read in the encoding named, or else in the one its first bytes
// show (encodage::Reconnaitre), and the results are written in the same, but
// with `sortieUtf8`: for a reader of characters rather than bytes (a console
// of Windows), they are written in UTF-8 whatever the file's encoding.
// Messages are UTF-8 always. The columns are found by TrouverColonnes, with
// the headers given in `colonnes`.
// With `json`, the rows are written as JSON Lines instead: one object a
// line, the object of calcul --format json for the row's texts (with the
// detail, its steps rather than the detail columns), followed by "ligne"
// (where the row starts in the file), "colonnes" (the row's other columns,
// under their names in the header, null where the row lacks them) and, for
// a row with fields beyond the header's, "champs_en_trop"; a malformed row
// has no results, and its problem as the error.
// With `taches` above 1, the rows are computed on that many threads, and
// the output is the same, byte for byte, as on one (0: one for each core).
// `lignesParPaquet` fixes the rows handed to a thread at a time (0: as many
// as make a block of output), so that the tests make them change hands at
// every row. `avancement`, when given, follows the reading.
struct TAvancement {
    std::atomic<long long> lignes{0}; // records read
    std::atomic<long long> octets{0}; // bytes taken from the input
};
struct TOptionsLot {
    bool detail = false;
    bool strict = false;
    bool virgule = false;
    encodage::Choix encodage = encodage::Choix::Auto;
    std::vector<TCorrespondance> colonnes;
    bool sortieUtf8 = false;
    bool json = false;
    unsigned taches = 1;
    std::size_t lignesParPaquet = 0;
    TAvancement* avancement = nullptr;
};
// The most threads a batch runs on.
inline constexpr unsigned TachesMaximum = 64;
// The number of threads that `taches` asks for, 0 meaning one for each
// core, within 1 and TachesMaximum; 1 where the program has no threads
// (WebAssembly).
unsigned TachesEffectives(unsigned taches);
int TraiterLot(std::istream& entree, std::ostream& sortie, std::ostream& messages,
               const TOptionsLot& options);
inline int TraiterLot(std::istream& entree, std::ostream& sortie, std::ostream& messages) {
    return TraiterLot(entree, sortie, messages, TOptionsLot{});
}

} // namespace pension
