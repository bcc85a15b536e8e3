// The "lot" command: a CSV file of cases, or the standard input, through the
// batch mode.
#pragma once

#include "Arguments.h"

namespace pension {

// Runs the command with the values read (Genre::Commande, Commande::Lot);
// returns the batch mode's exit status, or 2 for a file that cannot be read.
int ExecuterLot(const TDemande& demande);

} // namespace pension
