// The command "bareme": the calculation over a range of average gross or of
// years, one row per point, or the thresholds and zones of the average gross.
#pragma once

#include "Arguments.h"

namespace pension {

int ExecuterBareme(const TDemande& demande);

} // namespace pension
