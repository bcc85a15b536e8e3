/*
 * Binds both public calculations to the Etendu format and the default table of rules, so the plain
 * and detailed forms share one template.
 */
#include "Pension.h"

#include "PensionAvec.h"

namespace pension {

TResultatCalcul CalculerPension(const TDonneesCalcul& d) {
    return CalculerPensionAvec<Etendu>(d);
}

TResultatCalcul CalculerPensionDetaillee(const TDonneesCalcul& d, TDetailCalcul& detail) {
    // The template resets detail before filling it, so nothing from an earlier call remains.
    return CalculerPensionAvec<Etendu, true>(d, &detail);
}

} // namespace pension
