// The "calcul" command: one case, its ten results as the window writes them,
// as text or as a JSON object, with the explanation if asked for.
#pragma once

#include "Affichage.h"
#include "Arguments.h"

namespace pension {

// Runs the command with the values read (Genre::Commande, Commande::Calcul);
// returns the exit status: 0, 1 for a text the calculation refuses, or 2 for
// a negative value, a misuse of the command, which writes no result.
int ExecuterCalcul(const TDemande& demande);

// The results written, one line each, their caption before them, as the
// command writes them on the standard output.
void EcrireLignesResultats(const TAffichage& a);

} // namespace pension
