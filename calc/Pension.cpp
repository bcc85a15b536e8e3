#include "Pension.h"

#include "PensionAvec.h"

namespace pension {

TResultatCalcul CalculerPension(const TDonneesCalcul& d) {
    return CalculerPensionAvec<Etendu>(d);
}

} // namespace pension
