#include "Detail.h"

#include "Disposition.h"
#include "ReglesFenetre.h"
#include "TextesNombres.h"

namespace pension {

namespace {

// A caption of the window for a control, with the colon the window's field
// captions end with.
std::string Libelle(std::string_view controle) {
    const Controle& c = disposition::Nomme(controle);
    const Controle* libelle =
        c.genre == Genre::ChoixRadio ? &c : disposition::Libelle(controle);
    std::string texte(libelle != nullptr ? libelle->texte : controle);
    if (texte.empty() || texte.back() != ':')
        texte += ':';
    return texte;
}

} // namespace

std::string TitreFeuille() {
    return std::string(TitreApplication) + " — " + std::string(TitreDetail);
}

std::vector<LigneFiche> LignesDonnees(const TDonneesFiche& d) {
    return {{Libelle("SMB5A"), d.salaire},
            {Libelle("NBA"), d.annees},
            {Libelle("SF"), d.situation},
            {Libelle("AllFam"), d.allocation},
            {Libelle("NbrEnf"), d.enfants}};
}

std::vector<LigneFiche> LignesResultats(const std::array<std::string, NombreChamps>& textes) {
    std::vector<LigneFiche> lignes;
    for (const Champ c : OrdreAffichage) {
        const auto i = static_cast<std::size_t>(c);
        lignes.push_back({std::string(LibellesChamps[i]), textes[i].empty() ? "\u2014" : textes[i]});
    }
    return lignes;
}

std::vector<Barre> BarresCascade(const TCalculDetaille& c) {
    const TResultatCalcul& r = c.resultat;
    std::vector<Barre> b;
    double niveau = r.SalP;
    b.push_back({"Salaire principal", GenreBarre::Total, 0, niveau, r.SalP});
    const auto pas = [&](std::string nom, GenreBarre genre, double montant) {
        const double avant = niveau;
        niveau = genre == GenreBarre::Baisse ? niveau - montant : niveau + montant;
        b.push_back({std::move(nom), genre, avant, niveau, montant});
    };
    pas("Sécurité sociale", GenreBarre::Baisse, r.RSS);
    pas("Impôt (I.R.G)", GenreBarre::Baisse, r.RIRG);
    pas("Majoration conjoint", GenreBarre::Hausse, r.MajC);
    pas("Revalorisation 2012", GenreBarre::Hausse, r.Rev12);
    pas("Complément différenciel", GenreBarre::Hausse, r.CompDif);
    b.push_back({"Net mensuel", GenreBarre::Total, 0, r.NetM, r.NetM});
    if (c.avecAllocation) {
        niveau = r.NetM;
        pas("Allocation familiale", GenreBarre::Hausse, r.AllocFam);
        b.push_back({"Net + allocation", GenreBarre::Total, 0, r.NetMAF, r.NetMAF});
    }
    return b;
}

std::string EtiquetteBarre(const Barre& b) {
    const std::string texte = FormatMontant(b.montant);
    if (b.genre == GenreBarre::Total || !(b.montant > 0))
        return texte;
    return (b.genre == GenreBarre::Baisse ? "\u2212" : "+") + texte;
}

Couleur CouleurBarre(GenreBarre genre) {
    switch (genre) {
    case GenreBarre::Total:
        return {0x2c, 0x5d, 0x9e};
    case GenreBarre::Baisse:
        return {0xc0, 0x39, 0x2b};
    case GenreBarre::Hausse:
        return {0x2e, 0x8b, 0x3e};
    }
    return {};
}

} // namespace pension
