// The "modele" command: a template of a file of cases on the standard
// output.
#pragma once

#include "Arguments.h"

namespace pension {

// Runs the command with the values read (Genre::Commande, Commande::Modele);
// returns 0: a failed write is the caller's to report.
int ExecuterModele(const TDemande& demande);

} // namespace pension
