#include "Lot.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Affichage.h"
#include "Codes.h"
#include "Csv.h"
#include "TextesNombres.h"

namespace pension {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view Programme = "calcul-pension-cli";

// Input columns; the children count may be absent (it is then "0").
enum Colonne { ColSMB5A, ColNBA, ColSF, ColAllFam, ColNbrEnf, NbColonnes };
constexpr std::array<std::string_view, NbColonnes> NomsColonnes = {"SMB5A", "NBA", "SF", "AllFam",
                                                                   "NbrEnf"};
constexpr int ColonnesObligatoires = ColNbrEnf; // all but the last

// The column whose text was refused.
std::string_view ColonneDe(Entree entree) {
    switch (entree) {
    case Entree::SMB5A:
        return NomsColonnes[ColSMB5A];
    case Entree::NBA:
        return NomsColonnes[ColNBA];
    case Entree::SF:
        return NomsColonnes[ColSF];
    case Entree::AllFam:
        return NomsColonnes[ColAllFam];
    case Entree::NbrEnf:
        return NomsColonnes[ColNbrEnf];
    default:
        return {};
    }
}

// Told after a refused average gross that holds a comma and no point, in a
// file separated by semicolons: the file of a French spreadsheet, most likely.
constexpr std::string_view IndiceVirgule =
    " (fichier à virgule décimale ? essayez --decimale virgule)";

std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct EnTete {
    char separateur = ',';
    csv::Enregistrement champs;
    std::array<std::optional<std::size_t>, NbColonnes> positions;
};

// Finds the separator under which the header names every needed column.
// Returns an empty text on success, the reason otherwise.
std::string AnalyserEnTete(std::string_view ligne, EnTete& enTete) {
    std::string raison;
    std::size_t meilleurManquantes = NbColonnes + 1;
    for (const char sep : {',', ';', '\t'}) {
        EnTete essai;
        essai.separateur = sep;
        if (!csv::DecouperLigne(ligne, sep, essai.champs))
            continue;
        std::string doublon;
        for (std::size_t i = 0; i < essai.champs.nbChamps; ++i) {
            const std::string_view nom = SansBlancs(essai.champs.champ(i));
            for (std::size_t c = 0; c < NbColonnes; ++c) {
                if (nom == NomsColonnes[c]) {
                    if (essai.positions[c])
                        doublon = NomsColonnes[c];
                    else
                        essai.positions[c] = i;
                }
            }
        }
        std::string manquantes;
        std::size_t nbManquantes = 0;
        for (int c = 0; c < ColonnesObligatoires; ++c) {
            if (!essai.positions[c]) {
                manquantes += (nbManquantes++ ? ", " : "");
                manquantes += NomsColonnes[c];
            }
        }
        if (nbManquantes == 0 && doublon.empty()) {
            enTete = std::move(essai);
            return {};
        }
        if (nbManquantes == 0) {
            raison = "la colonne " + doublon + " figure deux fois dans l'en-tête";
            meilleurManquantes = 0;
        } else if (nbManquantes < meilleurManquantes) {
            meilleurManquantes = nbManquantes;
            raison = "colonnes manquantes dans l'en-tête : " + manquantes +
                     " (attendues : SMB5A, NBA, SF, AllFam et, au choix, NbrEnf ; séparateur "
                     "virgule, point-virgule ou tabulation)";
        }
    }
    if (raison.empty())
        raison = "en-tête illisible (guillemet mal placé)";
    return raison;
}

// The results, written out in large blocks. Every block is pushed through to
// the file, so that a failed write is known as soon as it happens and never
// taken for success.
class Sortie {
public:
    explicit Sortie(std::ostream& flux) : flux_(flux) { tampon_.reserve(TailleVidage + 4096); }
    std::string& tampon() { return tampon_; }
    // False once a write has failed.
    bool peutVider() { return tampon_.size() < TailleVidage || vider(); }
    bool vider() {
        if (!tampon_.empty())
            flux_.write(tampon_.data(), static_cast<std::streamsize>(tampon_.size()));
        tampon_.clear();
        flux_.flush();
        return static_cast<bool>(flux_);
    }

private:
    static constexpr std::size_t TailleVidage = 1 << 16;
    std::ostream& flux_;
    std::string tampon_;
};

} // namespace

namespace {

// The rate of the bracket the row's base fell in, as a rate field shows it.
std::string TexteTranche(int tranche) {
    return FormatTaux(Bareme.tranches[static_cast<std::size_t>(tranche)].taux.pourcent());
}

// The detail columns of a row; empty where the row was not computed, and the
// allowance empty where the children count was refused.
void EcrireDetail(std::string& out, char sep, const TAffichage& a, bool virgule) {
    const auto ecrire = [&](std::string texte) {
        out += sep;
        if (virgule)
            std::replace(texte.begin(), texte.end(), '.', ',');
        csv::EcrireChamp(out, texte, sep);
    };
    if (!a.calcul) {
        out.append(std::size(ColonnesDetail), sep);
        return;
    }
    const TDetailCalcul& x = a.calcul->detail;
    for (const std::string& texte :
         {FormatMontant(x.assiette), TexteTranche(x.tranche),
          FormatMontant(x.impotBrut), FormatMontant(x.abattementGeneral),
          FormatMontant(x.abattementRetraite), FormatMontant(x.netAvantComplements)})
        ecrire(texte);
    ecrire(a.calcul->avecAllocation ? FormatMontant(a.calcul->resultat.AllocFam) : std::string());
}

} // namespace

int TraiterLot(std::istream& entree, std::ostream& flux, std::ostream& messages,
               const TOptionsLot& options) {
    const bool detail = options.detail;
    const bool strict = options.strict;
    const bool virgule = options.virgule;
    csv::SourceLignes source(entree);
    csv::SourceLignes::Ligne premiere;
    // The header is the first line that is not blank. A byte-order mark at
    // the start of a line up to the header is the mark, even after blank
    // lines: left in the first column's name, it would stand first in the
    // output, where every reader takes it for the mark and drops it.
    bool bom = false;
    std::string_view enTeteTexte;
    while (enTeteTexte.empty()) {
        if (!source.suivante(premiere)) {
            messages << Programme << " : "
                     << (source.erreurLecture() ? "erreur de lecture du fichier"
                                                : "fichier vide : la ligne d'en-tête manque")
                     << '\n';
            return SortieMauvaisUsage;
        }
        enTeteTexte = premiere.texte;
        if (enTeteTexte.substr(0, Bom.size()) == Bom) {
            enTeteTexte.remove_prefix(Bom.size());
            bom = true;
        }
    }

    if (premiere.coupee) {
        messages << Programme << " : ligne d'en-tête trop longue (plus de 1 Mio)\n";
        return SortieMauvaisUsage;
    }
    EnTete enTete;
    if (const std::string raison = AnalyserEnTete(enTeteTexte, enTete); !raison.empty()) {
        messages << Programme << " : " << raison << '\n';
        return SortieMauvaisUsage;
    }
    const char sep = enTete.separateur;
    // The results end their lines as the header does.
    const std::string finLigne(premiere.fin.empty() ? "\n" : premiere.fin);
    const std::size_t nbEntree = enTete.champs.nbChamps;

    Sortie sortie(flux);
    std::string& out = sortie.tampon();
    if (bom)
        out += Bom;
    for (std::size_t i = 0; i < nbEntree; ++i) {
        if (i)
            out += sep;
        csv::EcrireChamp(out, enTete.champs.champ(i), sep);
    }
    for (const std::string_view nom : NomsChamps) {
        out += sep;
        out += nom;
    }
    out += sep;
    out += "Erreur";
    if (detail) {
        for (const char* nom : ColonnesDetail) {
            out += sep;
            out += nom;
        }
    }
    out += finLigne;

    csv::Lecteur lecteur(source, sep, nbEntree);
    csv::Enregistrement e;
    TAffichage affichage;
    std::string salaire; // the average gross with the comma read as the point
    long long illisibles = 0;
    long long lignes = 0;
    long long enErreur = 0;
    bool virguleRefusee = false; // an average gross refused for its decimal comma
    auto texte = [&](Colonne c, std::string_view parDefaut) {
        return enTete.positions[c] ? e.champ(*enTete.positions[c]) : parDefaut;
    };

    bool ecrit = true;
    while (ecrit && lecteur.lire(e)) {
        if (e.probleme == csv::Probleme::Aucun && e.nbChamps != nbEntree)
            e.probleme = csv::Probleme::NombreDeChamps;

        for (std::size_t i = 0; i < nbEntree; ++i) {
            if (i)
                out += sep;
            csv::EcrireChamp(out, e.champ(i), sep);
        }

        ++lignes;
        if (e.probleme != csv::Probleme::Aucun) {
            ++illisibles;
            ++enErreur;
            out.append(NombreChamps, sep);
            out += sep;
            csv::EcrireChamp(out, csv::DecrireProbleme(e, nbEntree), sep);
            if (detail)
                out.append(std::size(ColonnesDetail), sep);
            // Fields beyond the header's columns are not lost: they follow
            // the error.
            for (std::size_t i = nbEntree; i < e.nbChamps; ++i) {
                out += sep;
                csv::EcrireChamp(out, e.champ(i), sep);
            }
        } else {
            TSaisie saisie;
            saisie.SMB5A = texte(ColSMB5A, {});
            if (virgule) {
                // The comma is the decimal point, and a point is no longer
                // one: the two trade places before the reading.
                salaire.assign(saisie.SMB5A);
                for (char& c : salaire)
                    c = c == ',' ? '.' : c == '.' ? ',' : c;
                saisie.SMB5A = salaire;
            }
            saisie.NBA = texte(ColNBA, {});
            saisie.SF = texte(ColSF, {});
            saisie.AllFam = texte(ColAllFam, {});
            saisie.NbrEnf = texte(ColNbrEnf, "0");
            CalculerAffichage(saisie, affichage, detail, false);
            if (virgule) {
                // The refusal quotes the text as the file gives it.
                const std::string cite = "'" + salaire + "'";
                if (affichage.entreeRefusee == Entree::SMB5A &&
                    affichage.erreur.compare(0, cite.size(), cite) == 0)
                    affichage.erreur.replace(1, salaire.size(), texte(ColSMB5A, {}));
                for (std::size_t i = 0; i < affichage.nbEcrits; ++i)
                    std::replace(affichage.textes[i].begin(), affichage.textes[i].end(), '.', ',');
            }
            // A code outside its meanings stops the row where the reading
            // finds it: after the average gross and the years, the situation
            // before the allowance. The row is then not computed.
            if (affichage.entreeRefusee != Entree::SMB5A &&
                affichage.entreeRefusee != Entree::NBA) {
                std::optional<std::string> refus = RefusSituation(saisie.SF);
                Entree code = Entree::SF;
                if (!refus && affichage.entreeRefusee != Entree::SF) {
                    refus = RefusAllocation(saisie.AllFam);
                    code = Entree::AllFam;
                }
                if (refus) {
                    affichage.nbEcrits = 0;
                    affichage.calcul.reset();
                    affichage.entreeRefusee = code;
                    affichage.erreur = std::move(*refus);
                }
            }
            // A refused text is named by its column, as the header names it.
            if (affichage.entreeRefusee != Entree::Aucune) {
                affichage.erreur.insert(0, " : ");
                affichage.erreur.insert(0, ColonneDe(affichage.entreeRefusee));
                if (sep == ';' && !virgule && affichage.entreeRefusee == Entree::SMB5A &&
                    saisie.SMB5A.find(',') != std::string_view::npos &&
                    saisie.SMB5A.find('.') == std::string_view::npos) {
                    affichage.erreur += IndiceVirgule;
                    virguleRefusee = true;
                }
            }
            // Result texts hold only digits, '.', '-', '%' and 'E' (and the
            // comma with the decimal comma, quoted when it separates fields).
            for (std::size_t i = 0; i < NombreChamps; ++i) {
                out += sep;
                if (i < affichage.nbEcrits)
                    csv::EcrireChamp(out, affichage.textes[i], sep);
            }
            out += sep;
            csv::EcrireChamp(out, affichage.erreur, sep);
            enErreur += !affichage.erreur.empty();
            if (detail)
                EcrireDetail(out, sep, affichage, virgule);
        }
        out += finLigne;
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
    int statut = SortieSucces;
    if (illisibles > 0) {
        messages << Programme << " : " << illisibles
                 << (illisibles > 1 ? " lignes illisibles" : " ligne illisible")
                 << " (voir la colonne Erreur)\n";
        statut = SortieEchec;
    } else if (enErreur > 0) {
        messages << Programme << " : " << enErreur << (enErreur > 1 ? " lignes" : " ligne")
                 << " sur " << lignes << " en erreur (voir la colonne Erreur)\n";
        if (strict)
            statut = SortieEchec;
    }
    if (virguleRefusee)
        messages << Programme
                 << " : des montants SMB5A sont refusés pour leur virgule décimale ; essayez "
                    "--decimale virgule\n";
    return statut;
}

} // namespace pension
