#include "Lot.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Csv.h"
#include "LigneLot.h"

namespace pension {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view Programme = "calcul-pension-cli";

// Input columns; the children count may be absent (it is then "0").
enum Colonne { ColSMB5A, ColNBA, ColSF, ColAllFam, ColNbrEnf, NbColonnes };
constexpr std::array<Entree, NbColonnes> EntreesColonnes = {Entree::SMB5A, Entree::NBA, Entree::SF,
                                                            Entree::AllFam, Entree::NbrEnf};
constexpr int ColonnesObligatoires = ColNbrEnf; // all but the last

std::string_view NomColonne(std::size_t c) {
    return NomEntree(EntreesColonnes[c]);
}

std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// ---------------------------------------------------------------- reading

struct EnTete {
    char separateur = ',';
    csv::Enregistrement champs;
    std::array<std::optional<std::size_t>, NbColonnes> positions;
    bool bom = false;
    std::string finLigne; // the results end their lines as the header does
};

// The header under one separator: the columns found, and what is wrong with
// it when something is (a column twice, the number of columns missing).
struct EssaiEnTete {
    EnTete enTete;
    std::string doublon;
    std::string manquantes;
    std::size_t nbManquantes = 0;
};

bool Essayer(std::string_view ligne, char sep, EssaiEnTete& essai) {
    essai.enTete.separateur = sep;
    if (!csv::DecouperLigne(ligne, sep, essai.enTete.champs))
        return false;
    for (std::size_t i = 0; i < essai.enTete.champs.nbChamps; ++i) {
        const std::string_view nom = SansBlancs(essai.enTete.champs.champ(i));
        for (std::size_t c = 0; c < NbColonnes; ++c) {
            if (nom != NomColonne(c))
                continue;
            if (essai.enTete.positions[c])
                essai.doublon = NomColonne(c);
            else
                essai.enTete.positions[c] = i;
        }
    }
    for (int c = 0; c < ColonnesObligatoires; ++c) {
        if (!essai.enTete.positions[c]) {
            essai.manquantes += (essai.nbManquantes++ ? ", " : "");
            essai.manquantes += NomColonne(static_cast<std::size_t>(c));
        }
    }
    return true;
}

// Finds the separator under which the header names every needed column.
// Returns an empty text on success, the reason otherwise.
std::string AnalyserEnTete(std::string_view ligne, EnTete& enTete) {
    std::string raison;
    std::size_t meilleurManquantes = NbColonnes + 1;
    for (const char sep : {',', ';', '\t'}) {
        EssaiEnTete essai;
        if (!Essayer(ligne, sep, essai))
            continue;
        if (essai.nbManquantes == 0 && essai.doublon.empty()) {
            enTete.separateur = sep;
            enTete.champs = std::move(essai.enTete.champs);
            enTete.positions = essai.enTete.positions;
            return {};
        }
        if (essai.nbManquantes == 0) {
            raison = "la colonne " + essai.doublon + " figure deux fois dans l'en-tête";
            meilleurManquantes = 0;
        } else if (essai.nbManquantes < meilleurManquantes) {
            meilleurManquantes = essai.nbManquantes;
            raison = "colonnes manquantes dans l'en-tête : " + essai.manquantes +
                     " (attendues : SMB5A, NBA, SF, AllFam et, au choix, NbrEnf ; séparateur "
                     "virgule, point-virgule ou tabulation)";
        }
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
std::string LireEnTete(csv::SourceLignes& source, EnTete& enTete) {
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
    if (std::string raison = AnalyserEnTete(texte, enTete); !raison.empty())
        return raison;
    enTete.finLigne = premiere.fin.empty() ? "\n" : std::string(premiere.fin);
    return {};
}

// ---------------------------------------------------------------- writing

// The results, written out in large blocks. Every block is pushed through to
// the file, so that a failed write is known as soon as it happens and never
// taken for success.
class Sortie {
public:
    explicit Sortie(std::ostream& flux) : flux_(flux) { tampon_.reserve(TailleVidage + 4096); }
    std::string& tampon() { return tampon_; }
    // Sends the buffer out once it holds a block: after each row, and within
    // the rows that have many fields (EcrireChamps), so that no row piles up
    // in it whatever its count of fields. False once a write has failed;
    // nothing more is written then.
    bool peutVider() { return tampon_.size() < TailleVidage || vider(); }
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
            flux_.write(tampon_.data(), static_cast<std::streamsize>(tampon_.size()));
        tampon_.clear();
        flux_.flush();
        echec_ = !flux_;
        return !echec_;
    }

    static constexpr std::size_t TailleVidage = 1 << 16;

private:
    std::ostream& flux_;
    std::string tampon_;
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
    for (const Champ c : OrdreAffichage) {
        out += sep;
        out += NomsChamps[static_cast<std::size_t>(c)];
    }
    out += sep;
    out += "Erreur";
    if (detail) {
        for (const std::string_view nom : ColonnesDetail) {
            out += sep;
            out += nom;
        }
    }
    out += e.finLigne;
}

// A computed row's results in the window's order, its error and its detail
// columns. Result texts hold only digits, '.', '-', '%' and 'E' (and the
// decimal comma, quoted when it separates fields). The error quotes a
// refused text, which may be as long as a field.
void EcrireResultats(Sortie& sortie, const TLigneCalculee& l, bool detail, char sep) {
    std::string& out = sortie.tampon();
    for (const Champ c : OrdreAffichage) {
        out += sep;
        if (l.affichage.ecrit(c))
            csv::EcrireChamp(out, l.affichage.texte(c), sep);
    }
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

// ---------------------------------------------------------------- the batch

struct Bilan {
    long long lignes = 0;
    long long illisibles = 0;
    long long enErreur = 0;
    bool virguleRefusee = false; // an average gross refused for its decimal comma
};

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
                    "--decimale virgule\n";
    return statut;
}

} // namespace

int TraiterLot(std::istream& entree, std::ostream& flux, std::ostream& messages,
               const TOptionsLot& options) {
    csv::SourceLignes source(entree);
    EnTete enTete;
    if (const std::string raison = LireEnTete(source, enTete); !raison.empty()) {
        messages << Programme << " : " << raison << '\n';
        return SortieMauvaisUsage;
    }
    const char sep = enTete.separateur;
    const std::size_t nbEntree = enTete.champs.nbChamps;
    const TOptionsLigne optionsLigne{options.detail, options.virgule ? ',' : '.',
                                     sep == ';' && !options.virgule};

    Sortie sortie(flux);
    std::string& out = sortie.tampon();
    EcrireEnTete(sortie, enTete, options.detail);
    // The header's fields are written: only their count and the columns'
    // places are needed from now on.
    enTete.champs = csv::Enregistrement{};

    csv::Lecteur lecteur(source, sep, nbEntree);
    csv::Enregistrement e;
    TLigneCalculee ligne;
    Bilan bilan;
    const auto texte = [&](Colonne c, std::string_view parDefaut) {
        return enTete.positions[c] ? e.champ(*enTete.positions[c]) : parDefaut;
    };
    bool ecrit = true;
    while (ecrit && lecteur.lire(e)) {
        if (e.probleme == csv::Probleme::Aucun && e.nbChamps != nbEntree)
            e.probleme = csv::Probleme::NombreDeChamps;
        ++bilan.lignes;
        EcrireChampsLus(sortie, e, nbEntree, sep);
        if (e.probleme != csv::Probleme::Aucun) {
            ++bilan.illisibles;
            ++bilan.enErreur;
            EcrireLigneIllisible(sortie, e, nbEntree, options.detail, sep);
        } else {
            CalculerLigne({texte(ColSMB5A, {}), texte(ColNBA, {}), texte(ColSF, {}),
                           texte(ColAllFam, {}), texte(ColNbrEnf, "0")},
                          optionsLigne, ligne);
            bilan.enErreur += !ligne.erreur.empty();
            bilan.virguleRefusee |= ligne.virguleRefusee;
            EcrireResultats(sortie, ligne, options.detail, sep);
        }
        out += enTete.finLigne;
        ecrit = sortie.peutVider();
    }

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
