#include "Lot.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "Csv.h"
#include "Encodage.h"
#include "LotInterne.h"
#include "Options.h"

#if CALCUL_PENSION_TACHES
#include <thread>
#endif

namespace pension {

namespace lot {

namespace {

constexpr std::string_view Programme = NomProgramme;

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

} // namespace

} // namespace lot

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
    std::ostream& flux =
        entree.encodage() == encodage::Encodage::Windows1252 && !options.sortieUtf8 && !options.json
            ? windows1252.emplace(resultats)
            : resultats;
    csv::SourceLignes source(entree);
    lot::EnTete enTete;
    if (const std::string raison = lot::LireEnTete(source, options.colonnes, enTete);
        !raison.empty()) {
        messages << lot::Programme << " : " << raison << '\n';
        return SortieMauvaisUsage;
    }
    const char sep = enTete.separateur;
    const std::size_t nbEntree = enTete.champs.nbChamps;
    const lot::Contexte contexte{
        enTete,
        nbEntree,
        {options.detail, options.virgule ? ',' : '.', sep == ';' && !options.virgule, options.json},
        options.detail,
        options.json};

    lot::Sortie sortie(flux);
    // The header's names are those of the other columns of every JSON row.
    if (!options.json) {
        lot::EcrireEnTete(sortie, enTete, options.detail);
        // The header's fields are written: only their count and the columns'
        // places are needed from now on.
        enTete.champs = csv::Enregistrement{};
    }

    lot::Lecture lecture(source, sep, nbEntree, options.avancement);
    lot::Bilan bilan;
    bool ecrit = true;
#if CALCUL_PENSION_TACHES
    // Rows that stand on many fields, or JSON rows that repeat a long
    // header, are written on one thread, a block at a time.
    const bool large = nbEntree > lot::ChampsGros ||
                       (options.json && enTete.champs.contenu.size() > lot::OctetsGros);
    if (const unsigned taches = TachesEffectives(options.taches); taches > 1 && !large)
        ecrit = lot::TraiterLignesEnParallele(lecture, contexte, taches, options.lignesParPaquet,
                                              sortie, bilan);
    else
#endif
        ecrit = lot::TraiterLignes(lecture, contexte, sortie, bilan);

    if (!ecrit || !sortie.vider()) {
        messages << lot::Programme << " : erreur d'écriture des résultats\n";
        return SortieMauvaisUsage;
    }
    if (source.erreurLecture()) {
        messages << lot::Programme << " : erreur de lecture du fichier\n";
        return SortieMauvaisUsage;
    }
    return lot::Conclure(bilan, options.strict, messages);
}

} // namespace pension
