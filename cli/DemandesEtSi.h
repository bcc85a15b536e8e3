// The requests of the "what if" commands, read from the values of their
// command line: the sweep of "bareme" and the target of "cible", or the
// misuse found in them (bounds, a step, both sweeps or neither, a negative
// value), in French.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "Arguments.h"
#include "EtSi.h"

namespace pension {

// The inputs of a case as the command gives them, the average gross and the
// years as given (empty where the command has none), with the separator of
// --decimale; the codes and the negative values refused as "calcul" and
// "lot" refuse them. The texts are those of `demande`, which must outlive it.
TSaisie SaisieDe(const TDemande& demande);

// A negative value of the inputs of `saisie`, as "calcul" refuses it: the
// option and the engine's message ("--annees : la valeur '-5' ne peut pas
// être négative"); nothing otherwise.
std::optional<std::string> RefusNegatif(const TSaisie& saisie);

// The message of a case refused, as "calcul" writes it on the standard
// error: the option whose text is refused, the engine's message and, for an
// average gross (`SMB5A`, its text), the hints of IndicesMontant.
std::string MessageRefus(const TAffichage& a, std::string_view SMB5A, char separateur);

struct TDemandeBareme {
    TDemandeBalayage balayage; // its saisie's texts are those of the TDemande
    bool seuils = false;
    bool json = false;
};

// The sweep of "bareme": of the average gross (--salaire-de, --salaire-a,
// --pas, with --annees) or of the years (--annees-de, --annees-a, --pas
// defaulting to 1, with --salaire). The misuse otherwise, the bounds and the
// step refused as the model refuses them (RefusBalayage, LireCentimes).
std::variant<TDemandeBareme, std::string> LireBareme(const TDemande& demande);

} // namespace pension
