/*
 * Carries out the "bareme" command once its values are read: ExecuterBareme either sweeps the
 * range, writing one CSV or JSON row per point, or lists the thresholds, zones and falls of the
 * average gross found between the sweep's bounds. Points streams its rows through Envoi in blocks
 * as Balayer calls back, so a long sweep is never held whole in memory. Seuils builds its whole
 * text before writing it. In both, the CSV separator is ';' when the decimal separator is ',', so
 * a decimal comma never splits a field.
 */
#include "CommandeBareme.h"

#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

#include "Csv.h"
#include "DemandesEtSi.h"
#include "Json.h"
#include "LigneLot.h"
#include "Lot.h"
#include "Messages.h"

namespace pension {

namespace {

// The column after the batch's: the marginal rate of the net pension. That
// of the net with the allowance would say the same, the allowance not
// depending on the average gross.
constexpr std::string_view ColonneTauxMarginal = "TauxMarginal";

// The thresholds list: what each row is, and its columns.
constexpr std::string_view ElementSeuil = "Seuil";
// The values of the Element column, naming what each row of the thresholds list describes; the
// other columns are left empty where they do not apply to that element.
constexpr std::string_view ElementZone = "Zone";
constexpr std::string_view ElementChute = "Chute";
constexpr std::array<std::string_view, 8> ColonnesSeuils = {
    "Element", "Debut", "Fin", "Genre", "Libelle", "NetDebut", "NetFin", "Baisse"};

// The output, sent out a block at a time. False once a write has failed.
class Envoi {
public:
    std::string texte;
    // Writes nothing until the held text reaches Bloc, 65536 bytes, unless `tout` forces it; the
    // stream's state after the write tells the caller whether to go on.
    bool envoyer(bool tout = false) {
        if (!tout && texte.size() < Bloc)
            return true;
        std::cout.write(texte.data(), static_cast<std::streamsize>(texte.size()));
        texte.clear();
        return static_cast<bool>(std::cout);
    }

private:
    static constexpr std::size_t Bloc = 1 << 16;
};

// The inputs of a point, as given: the swept one is the point's text.
json::TEntreesCas EntreesPoint(const TDemandeBareme& d, const TPoint& p) {
    // The swept input takes the point's text: on a salary sweep it replaces SMB5A, otherwise NBA;
    // the other three inputs stay as the user gave them.
    const TSaisie& s = d.balayage.saisie;
    const bool salaire = d.balayage.variable == Variable::Salaire;
    return {salaire ? std::string_view(p.entree) : s.SMB5A,
            salaire ? s.NBA : std::string_view(p.entree), s.SF, s.AllFam, s.NbrEnf};
}

// Runs the sweep and writes its points; the first refusal of a point is
// kept for the message.
int Points(const TDemandeBareme& d) {
    const TSaisie& s = d.balayage.saisie;
    // With a decimal comma, e.g. "1234,56", the fields are split by ';' so the amount stays one
    // field.
    const char sep = s.separateur == ',' ? ';' : ',';
    TOptionsLigne options;
    options.decimale = s.separateur;
    options.suggererVirgule = true;
    Envoi envoi;
    std::string& out = envoi.texte;
    std::string erreur, refus;
    bool ecrit = true;
    std::size_t n = 0;
    std::optional<json::Ecrivain> j;
    // JSON writes an array of objects, indented by 2; CSV starts with its header row instead: the
    // input names in EntreesFichier order, the result names, then TauxMarginal.
    if (d.json) {
        j.emplace(out, 2);
        j->debutTableau();
    } else {
        for (std::size_t i = 0; i < EntreesFichier.size(); ++i) {
            if (i)
                out += sep;
            out += NomEntree(EntreesFichier[i]);
        }
        AjouterNomsResultats(out, sep, false);
        out += sep;
        out += ColonneTauxMarginal;
        out += csv::FinLigneEcrite;
    }
    Balayer(d.balayage, [&](const TPoint& p) {
        // Once a write has failed, the remaining points are still computed by Balayer but nothing
        // more is added to the output.
        if (!ecrit)
            return;
        const json::TEntreesCas entrees = EntreesPoint(d, p);
        // Only the first refused point gives the message signalled after the output; later
        // refusals still show in their own rows.
        if (refus.empty() && !p.affichage.erreur.empty())
            refus = MessageRefus(p.affichage, *entrees[0], s.separateur);
        if (j) {
            j->debutObjet();
            json::EcrireCas(*j, entrees, p.affichage, false);
            j->cle("taux_marginal");
            // An empty marginal rate is written as JSON null, not as an empty string.
            if (p.tauxMarginalNetM.empty())
                j->nul();
            else
                j->texte(p.tauxMarginalNetM);
            j->finObjet();
        } else {
            for (std::size_t i = 0; i < entrees.size(); ++i) {
                if (i)
                    out += sep;
                csv::EcrireChamp(out, *entrees[i], sep);
            }
            AjouterResultats(out, p.affichage, sep);
            out += sep;
            // The row's error column holds the refusal of this point, if any, worded with the
            // average gross text and the decimal options.
            ErreurLigne(p.affichage, *entrees[0], options, erreur);
            csv::EcrireChamp(out, erreur, sep);
            out += sep;
            csv::EcrireChamp(out, p.tauxMarginalNetM, sep);
            out += csv::FinLigneEcrite;
        }
        ++n;
        // Flushes only when the buffer has reached a block, so most points just append to it.
        ecrit = envoi.envoyer();
    });
    if (j) {
        // The array is closed and a newline added before the final forced flush sends what
        // remains.
        j->finTableau();
        out += '\n';
    }
    // A failed write leaves the stream failed: main reports it.
    if (!ecrit || !envoi.envoyer(true))
        return SortieSucces;
    if (!refus.empty()) {
        Signaler(refus);
        return SortieEchec;
    }
    return SortieSucces;
}

// The thresholds, the flat or falling zones and the falls between the
// bounds of the sweep.
int Seuils(const TDemandeBareme& d) {
    const TDemandeBalayage& b = d.balayage;
    // The analysis runs on the fixed inputs; its error is prefixed by the option naming the
    // refused input, when one is known.
    const TAnalyse analyse = AnalyserSalaire(b.saisie);
    if (!analyse.erreur.empty()) {
        std::string message;
        if (const auto option = OptionDe(analyse.entreeRefusee))
            message = std::string(*option) + " : ";
        Signaler(message + analyse.erreur);
        return SortieEchec;
    }
    // Both bounds are inclusive: a threshold exactly at b.de or b.a is listed.
    const auto dedans = [&](std::int64_t c) { return c >= b.de && c <= b.a; };
    // Rising zones are left out; any other zone is kept if it overlaps the range at all, even when
    // it starts before b.de or ends after b.a.
    const auto zoneRetenue = [&](const TZone& z) {
        return z.genre != GenreZone::Montante && z.debut <= b.a && z.fin >= b.de;
    };
    std::string out;
    if (d.json) {
        json::Ecrivain j(out, 2);
        j.debutObjet();
        j.cle("seuils");
        j.debutTableau();
        for (const TSeuil& s : analyse.seuils) {
            if (!dedans(s.centimes))
                continue;
            j.debutObjet();
            j.cle("montant");
            j.texte(s.montant);
            j.cle("genre");
            j.texte(NomGenreSeuil(s.genre));
            j.cle("libelle");
            j.texte(s.libelle);
            j.finObjet();
        }
        j.finTableau();
        j.cle("zones");
        j.debutTableau();
        for (const TZone& z : analyse.zones) {
            if (!zoneRetenue(z))
                continue;
            j.debutObjet();
            j.cle("debut");
            j.texte(z.texteDebut);
            j.cle("fin");
            j.texte(z.texteFin);
            j.cle("genre");
            j.texte(NomGenreZone(z.genre));
            j.cle("net_debut");
            j.texte(z.netDebut.texteNetM);
            j.cle("net_fin");
            j.texte(z.netFin.texteNetM);
            j.finObjet();
        }
        j.finTableau();
        j.cle("chutes");
        j.debutTableau();
        for (const TChute& c : analyse.chutes) {
            if (!dedans(c.centimes))
                continue;
            j.debutObjet();
            j.cle("montant");
            j.texte(c.montant);
            j.cle("net_avant");
            j.texte(c.avant.texteNetM);
            j.cle("net_apres");
            j.texte(c.apres.texteNetM);
            j.cle("baisse");
            j.texte(c.texteBaisse);
            j.finObjet();
        }
        j.finTableau();
        j.finObjet();
        out += '\n';
    } else {
        const char sep = b.saisie.separateur == ',' ? ';' : ',';
        // Every row has the eight columns of ColonnesSeuils, each field escaped for the chosen
        // separator.
        const auto ligne = [&](const std::array<std::string_view, ColonnesSeuils.size()>& champs) {
            for (std::size_t i = 0; i < champs.size(); ++i) {
                if (i)
                    out += sep;
                csv::EcrireChamp(out, champs[i], sep);
            }
            out += csv::FinLigneEcrite;
        };
        ligne(ColonnesSeuils);
        for (const TSeuil& s : analyse.seuils) {
            if (dedans(s.centimes))
                ligne({ElementSeuil, s.montant, "", NomGenreSeuil(s.genre), s.libelle, "", "", ""});
        }
        for (const TZone& z : analyse.zones) {
            if (zoneRetenue(z))
                ligne({ElementZone, z.texteDebut, z.texteFin, NomGenreZone(z.genre), "",
                       z.netDebut.texteNetM, z.netFin.texteNetM, ""});
        }
        for (const TChute& c : analyse.chutes) {
            if (dedans(c.centimes))
                ligne({ElementChute, c.montant, "", "", "", c.avant.texteNetM, c.apres.texteNetM,
                       c.texteBaisse});
        }
    }
    // The whole text is written in one go, after the analysis has succeeded.
    std::cout << out;
    return SortieSucces;
}

} // namespace

int ExecuterBareme(const TDemande& demande) {
    auto lue = LireBareme(demande);
    // A text in the variant is the misuse found while reading the values; it goes to the error
    // stream with the command's help pointer, and nothing is computed.
    if (const auto* refus = std::get_if<std::string>(&lue)) {
        std::cerr << TexteMauvaisUsage(*refus, Commande::Bareme);
        return SortieMauvaisUsage;
    }
    const TDemandeBareme& d = std::get<TDemandeBareme>(lue);
    return d.seuils ? Seuils(d) : Points(d);
}

} // namespace pension
