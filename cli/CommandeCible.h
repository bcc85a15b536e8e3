// The command "cible": the smallest average gross whose net reaches a given
// amount, and the calculation of that case.
#pragma once

#include "Arguments.h"

namespace pension {

int ExecuterCible(const TDemande& demande);

} // namespace pension
