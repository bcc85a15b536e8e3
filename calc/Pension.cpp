#include "Pension.h"

#include "Etendu.h"

namespace pension {

namespace {

// The decimal rates enter as the extended values nearest to them.
constexpr Etendu TauxSecuriteSociale = Etendu::natif(0.02L);
constexpr Etendu TauxTranche1 = Etendu::natif(0.20L);
constexpr Etendu TauxTranche2 = Etendu::natif(0.30L);
constexpr Etendu TauxTranche3 = Etendu::natif(0.35L);
constexpr Etendu TauxAbattementGeneral = Etendu::natif(0.40L);

// Tax reached at the top of the middle bracket, as the extended result of
// 90000 x 0.30 + 4000: one unit in the last place above 31000.
constexpr Etendu ImpotHautTranche2 = Etendu::natif(31000.0L + 0x1p-49L);
static_assert(90000.0L * 0.30L + 4000.0L == 31000.0L + 0x1p-49L);

double ImpotBrut(double B) {
    if (B <= 10000)
        return 0;
    if (B <= 30000)
        return ((Etendu(B) - Etendu(10000.0)) * TauxTranche1).enDouble();
    if (B <= 120000)
        return ((Etendu(B) - Etendu(30000.0)) * TauxTranche2 + Etendu(4000.0)).enDouble();
    return ((Etendu(B) - Etendu(120000.0)) * TauxTranche3 + ImpotHautTranche2).enDouble();
}

// Retiree abatement factor by band of the taxable amount; 0 outside them.
Etendu FacteurAbattementRetraite(double B, bool& applicable) {
    applicable = true;
    if (B > 20000 && B <= 25000)
        return Etendu::natif(0.80L);
    if (B > 25000 && B <= 30000)
        return Etendu::natif(0.60L);
    if (B > 30000 && B <= 35000)
        return Etendu::natif(0.30L);
    if (B > 35000 && B <= 40000)
        return Etendu::natif(0.10L);
    applicable = false;
    return Etendu();
}

} // namespace

TResultatCalcul CalculerPension(const TDonneesCalcul& d) {
    TResultatCalcul r;

    r.TxReel = (Etendu(d.NBA) * Etendu(2.5)).enDouble();
    r.TxMax = r.TxReel;
    if (r.TxMax > 80)
        r.TxMax = 80;

    r.SalP = (Etendu(verifierEntree(d.SMB5A)) * Etendu(r.TxMax) / Etendu(100.0)).enDouble();

    r.RSS = 0;
    if (r.SalP > 15000)
        r.RSS = (TauxSecuriteSociale * Etendu(r.SalP)).enDouble();

    const double B = (Etendu(r.SalP) - Etendu(r.RSS)).enDouble();

    double T = ImpotBrut(B);

    double A = (TauxAbattementGeneral * Etendu(T)).enDouble();
    if (A < 1000)
        A = 1000;
    if (A > 1500)
        A = 1500;
    if (T == 0)
        A = 0;
    T = (Etendu(T) - Etendu(A)).enDouble();

    // Low-pension exemption.
    if (B <= 20000)
        T = 0;

    bool applicable = false;
    const Etendu f = FacteurAbattementRetraite(B, applicable);
    double R = applicable ? (f * Etendu(T)).enDouble() : 0.0;
    if (R > 1000)
        R = 1000;
    T = (Etendu(T) - Etendu(R)).enDouble();

    r.RIRG = T;
    r.MajC = d.SF == 1 ? 2500 : 0;

    // Net before the supplements; SalP - RSS is formed again, not taken from B.
    const double N0 =
        ((Etendu(r.SalP) - Etendu(r.RSS)) - Etendu(r.RIRG) + Etendu(r.MajC)).enDouble();

    r.Rev12 = 0;
    r.CompDif = 0;
    if (d.NBA >= 15 && N0 < 15000) {
        r.Rev12 = (Etendu(15000.0) - Etendu(N0)).enDouble();
        if (r.Rev12 > 1500) {
            r.Rev12 = 1500;
            r.CompDif = ((Etendu(15000.0) - Etendu(N0)) - Etendu(1500.0)).enDouble();
        }
    }

    r.NetM = ((((Etendu(r.SalP) - Etendu(r.RSS)) - Etendu(r.RIRG)) + Etendu(r.MajC)) +
              Etendu(r.Rev12) + Etendu(r.CompDif))
                 .enDouble();

    // The allowance in exact 64-bit arithmetic: the same value as 32-bit
    // arithmetic wherever that does not wrap around, the true value where it
    // would (for counts of several million children).
    std::int64_t allocation = 0;
    if (d.AllFam == 1) {
        const std::int64_t n = d.NbrEnf;
        allocation = n <= 5 ? n * 600 : (n - 5) * 300 + 3000;
    }
    r.AllocFam = static_cast<double>(allocation);

    r.NetMAF = (Etendu(r.NetM) + Etendu(r.AllocFam)).enDouble();
    return r;
}

} // namespace pension
