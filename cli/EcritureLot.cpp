#include "Lot.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Colonnes.h"
#include "Csv.h"
#include "Json.h"
#include "LigneLot.h"
#include "LotInterne.h"

namespace pension::lot {

// ---------------------------------------------------------------- the output

void Sortie::champ(std::string_view texte, char sep) {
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

bool Sortie::vider() {
    if (echec_)
        return false;
    if (!tampon_.empty())
        flux_->write(tampon_.data(), static_cast<std::streamsize>(tampon_.size()));
    tampon_.clear();
    flux_->flush();
    echec_ = !*flux_;
    return !echec_;
}

bool Sortie::rejouer(Sortie& sortie) const {
    std::size_t debut = 0;
    for (const std::uint32_t point : points_) {
        sortie.tampon_.append(tampon_, debut, point - debut);
        debut = point;
        if (!sortie.peutVider())
            return false;
    }
    return true;
}

void Sortie::alleger(std::size_t octets) {
    if (tampon_.capacity() > octets)
        std::string().swap(tampon_);
    if (points_.capacity() * sizeof(std::uint32_t) > octets)
        std::vector<std::uint32_t>().swap(points_);
}

// ---------------------------------------------------------------- fields and
// rows

namespace {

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

} // namespace

void EcrireEnTete(Sortie& sortie, const EnTete& e, bool detail) {
    const char sep = e.separateur;
    std::string& out = sortie.tampon();
    if (e.bom)
        out += Bom;
    EcrireChamps(sortie, e.champs, 0, e.champs.nbChamps, sep);
    AjouterNomsResultats(out, sep, detail);
    out += e.finLigne;
}

namespace {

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

} // namespace

// ---------------------------------------------------------------- one row

void Redacteur::ecrire(Sortie& sortie, csv::Enregistrement& e, Bilan& bilan) {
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

void Redacteur::ecrireCsv(Sortie& sortie, const csv::Enregistrement& e, bool illisible) {
    const char sep = c_.enTete.separateur;
    EcrireChampsLus(sortie, e, c_.nbEntree, sep);
    if (illisible)
        EcrireLigneIllisible(sortie, e, c_.nbEntree, c_.detail, sep);
    else
        EcrireResultats(sortie, ligne_, c_.detail, sep);
    sortie.tampon() += c_.enTete.finLigne;
}

void Redacteur::ecrireJson(Sortie& sortie, const csv::Enregistrement& e, bool illisible) {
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

} // namespace pension::lot
