/*
 * Reads the header line of a batch file and the records after it. LireEnTete skips leading blank
 * lines, strips a byte order mark and hands the line to AnalyserEnTete, which tries the comma, the
 * semicolon and the tab in turn and keeps the first under which every needed column is found. The
 * chosen separator, the fields and the column positions are stored in the EnTete. Lecture then
 * reads each record and, when a progress record is given, publishes the counts of records and
 * bytes read after each one.
 */
#include "Lot.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Colonnes.h"
#include "Csv.h"
#include "LotInterne.h"

namespace pension::lot {

namespace {

// The header under one separator: the columns found, and what is wrong with
// it when something is (a column twice, columns missing).
struct EssaiEnTete {
    EnTete enTete;
    TColonnesTrouvees colonnes;
};

bool Essayer(std::string_view ligne, char sep, std::span<const TCorrespondance> correspondances,
             EssaiEnTete& essai) {
    essai.enTete.separateur = sep;
    // A line that cannot be split under this separator is no candidate at all.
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
    // Starts above any count of missing columns up to NbColonnes + correspondances.size(), so the
    // first separator that splits the line sets the reason.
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
        // On a tie the earlier separator's reason stays: comma before semicolon before tab.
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
    // Empty only when no separator could split the line.
    if (raison.empty())
        raison = "en-tête illisible (guillemet mal placé)";
    return raison;
}

} // namespace

std::string LireEnTete(csv::SourceLignes& source, std::span<const TCorrespondance> correspondances,
                       EnTete& enTete) {
    csv::SourceLignes::Ligne premiere;
    std::string_view texte;
    std::size_t blancs = 0; // bytes of the blank lines before the header
    // Each line read is checked for a byte order mark; a line holding only the mark counts as
    // blank and reading goes on.
    while (texte.empty()) {
        // The total of blank bytes already read is checked before each further read.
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
    // A header that the reader cut for its length is refused rather than analysed in part.
    if (premiere.coupee)
        return "ligne d'en-tête trop longue (plus de 1 Mio)";
    if (std::string raison = AnalyserEnTete(texte, correspondances, enTete); !raison.empty())
        return raison;
    // The header's own line ending is kept; a header that ends the file without one gets "\n".
    enTete.finLigne = premiere.fin.empty() ? "\n" : std::string(premiere.fin);
    return {};
}

bool Lecture::lire(csv::Enregistrement& e) {
    if (!lecteur_.lire(e))
        return false;
    if (avancement_ != nullptr) {
        // Relaxed stores: each counter is written only here, once per record, and stands alone.
        avancement_->lignes.store(++lignes_, std::memory_order_relaxed);
        avancement_->octets.store(source_.octetsLus(), std::memory_order_relaxed);
    }
    return true;
}

} // namespace pension::lot
