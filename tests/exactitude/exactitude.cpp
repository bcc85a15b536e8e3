// calcul-pension-exactitude: the software extended format against the x87
// unit, bit for bit, on random operations of every kind the calculation and
// the number reader use: the four operations (a division through Diviser),
// the change of sign and the conversions into the format, each result looked
// at every way the program looks at a value (its bits, a NaN's sign and
// payload included, its rounding to double, its store with enDouble and that
// store's failures, the comparisons). The operands aim at the format's hard
// places (ties, subnormals, both ends of the double and extended ranges),
// NaNs and every 80-bit encoding, those the unit does not support included.
// MPFR is a second witness of the values where it is built in. Where the x87
// unit is missing (arm64, WebAssembly), the digest of the results stands for
// it: the same seed gives the same operations everywhere, so it must give the
// digest that the x86-64 build gives.
//
//   calcul-pension-exactitude [--operations N] [--graine G] [--empreinte HEX]
//
// Exit status 0 when every result agrees (and the digest, if given, is the
// one computed), 1 otherwise.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Bits.h"
#include "EtenduLogiciel.h"
#include "EtenduX87.h"
#include "Operations.h"

#if defined(CALCUL_PENSION_AVEC_MPFR)
#include <mpfr.h>
#endif

using namespace pension;
using namespace pension::exactitude;

namespace {

// A conversion into the format: a double (any bit pattern), a 32-bit
// integer, a 64-bit one, or a value given by its parts (significand with its
// top bit set, exponent of the normal range), as the constants are.
struct Conversion {
    int sorte;
    std::uint64_t x;
    std::int32_t exposant;
};

Conversion TirerConversion(Generateur& g) {
    Conversion c;
    c.x = g();
    c.sorte = static_cast<int>(g.sous(4));
    c.exposant = EtenduLogiciel::ExposantMin +
                 static_cast<std::int32_t>(
                     g.sous(EtenduLogiciel::ExposantMax - EtenduLogiciel::ExposantMin + 1));
    return c;
}

template <class E>
Resultat Convertir(const Conversion& c) {
    switch (c.sorte) {
    case 0: {
        // Looked at through its bits: the compiler takes a double widened
        // and narrowed back for the same double and drops both conversions,
        // where the x87 unit quiets a signalling NaN.
        const E e(CopieBits<double>(c.x));
        return Constater(E::depuisBits(e.bits()));
    }
    case 1:
        return Constater(E(static_cast<std::int32_t>(static_cast<std::uint32_t>(c.x))));
    case 2:
        return Constater(E::entier(c.x));
    default:
        return Constater(E::parties(c.x | 1ull << 63, c.exposant));
    }
}

#if defined(CALCUL_PENSION_AVEC_MPFR) && defined(CALCUL_PENSION_X87_DISPONIBLE)
// The x87 extended format in MPFR: 64 bits, the x87 exponent range, the
// subnormals by mpfr_subnormalize. MPFR knows values, not encodings: its
// results are compared through Valeur.
class Mpfr {
public:
    Mpfr() {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Mpfr() { mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr)); }

    Resultat calculer(const Cas& c) {
        lire(a_, c.a);
        lire(b_, c.b);
        int t = 0;
        switch (c.operation) {
        case Operation::Addition:
            t = mpfr_add(r_, a_, b_, MPFR_RNDN);
            break;
        case Operation::Soustraction:
            t = mpfr_sub(r_, a_, b_, MPFR_RNDN);
            break;
        case Operation::Multiplication:
            t = mpfr_mul(r_, a_, b_, MPFR_RNDN);
            break;
        case Operation::Division:
            if (mpfr_zero_p(b_)) {
                Resultat z;
                z.echec = mpfr_zero_p(a_) || mpfr_nan_p(a_) ? 'I' : 'Z';
                return z;
            }
            t = mpfr_div(r_, a_, b_, MPFR_RNDN);
            break;
        default:
            t = mpfr_neg(r_, a_, MPFR_RNDN);
            break;
        }
        mpfr_subnormalize(r_, t, MPFR_RNDN);
        return constater();
    }

    Resultat convertir(const Conversion& c) {
        switch (c.sorte) {
        case 0:
            mpfr_set_d(r_, CopieBits<double>(c.x), MPFR_RNDN);
            break;
        case 1:
            mpfr_set_si(r_, static_cast<std::int32_t>(static_cast<std::uint32_t>(c.x)), MPFR_RNDN);
            break;
        case 2:
            mpfr_set_uj(r_, c.x, MPFR_RNDN);
            break;
        default:
            mpfr_set_uj(r_, c.x | 1ull << 63, MPFR_RNDN);
            mpfr_mul_2si(r_, r_, c.exposant - 63, MPFR_RNDN);
            break;
        }
        return constater();
    }

private:
    mpfr_t a_, b_, r_;

    // An encoding read as the x87 manuals define it: significand x
    // 2^(field - 16383 - 63), the field 0 counting as 1 (subnormals and
    // pseudo-denormals); an infinity; a NaN for a NaN and for the encodings
    // the unit does not support (a non-zero field with the top bit clear).
    static void lire(mpfr_t x, const BitsEtendu& b) {
        const int signe = b.signeExposant >> 15 ? -1 : 1;
        const std::int32_t champ = b.signeExposant & 0x7FFF;
        const bool haut = b.significande >> 63;
        if (champ == 0x7FFF || (champ != 0 && !haut)) {
            if (haut && (b.significande << 1) == 0)
                mpfr_set_inf(x, signe);
            else
                mpfr_set_nan(x);
            return;
        }
        mpfr_set_uj(x, b.significande, MPFR_RNDN); // 64 bits: exact
        mpfr_mul_2si(x, x, std::max(champ, 1) - 16383 - 63, MPFR_RNDN);
        mpfr_setsign(x, x, signe < 0, MPFR_RNDN);
    }

    Resultat constater() const {
        Resultat res;
        res.etendu = EtenduX87::natif(mpfr_get_ld(r_, MPFR_RNDN)).bits();
        const double d = mpfr_get_d(r_, MPFR_RNDN);
        res.versDouble = CopieBits<std::uint64_t>(d);
        if (mpfr_nan_p(r_))
            res.echecStockage = 'I';
        else if (std::isinf(d))
            res.echecStockage = 'O';
        else
            res.enDouble = res.versDouble;
        res.classes = static_cast<std::uint8_t>(
            (mpfr_zero_p(r_) ? 1 : 0) | (mpfr_inf_p(r_) ? 2 : 0) | (mpfr_nan_p(r_) ? 4 : 0));
        return Valeur(res);
    }
};
#endif

struct Options {
    std::uint64_t operations = 1'000'000;
    std::uint64_t graine = 20121231;
    bool empreinteDonnee = false;
    std::uint64_t empreinte = 0;
};

bool LireOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        char* fin = nullptr;
        if (a == "--operations")
            o.operations = std::strtoull(v, &fin, 10);
        else if (a == "--graine")
            o.graine = std::strtoull(v, &fin, 10);
        else if (a == "--empreinte") {
            o.empreinte = std::strtoull(v, &fin, 16);
            o.empreinteDonnee = true;
        } else
            return false;
        if (fin == v || *fin != '\0')
            return false;
    }
    return true;
}

struct Bilan {
    std::uint64_t ecarts = 0;
    void signaler(const char* qui, const std::string& cas, const Resultat& attendu,
                  const Resultat& obtenu) {
        if (++ecarts > 10)
            return;
        std::printf("ÉCART %s : %s : attendu %s, obtenu %s\n", qui, cas.c_str(),
                    Texte(attendu).c_str(), Texte(obtenu).c_str());
    }
};

std::string Decrire(const Cas& c) {
    return Texte(c.a) + " " + NomOperation(c.operation) + " " + Texte(c.b) + " (" +
           NomSorte(c.sorteA) + ", " + NomSorte(c.sorteB) + ")";
}

std::string Decrire(const Conversion& c) {
    static const char* const noms[] = {"double", "entier de 32 bits", "entier de 64 bits",
                                       "parties"};
    return std::string("conversion ") + noms[c.sorte] + " " + Hex(c.x) +
           (c.sorte == 3 ? " 2^" + std::to_string(c.exposant) : "");
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!LireOptions(argc, argv, o)) {
        std::fprintf(stderr, "utilisation : %s [--operations N] [--graine G] [--empreinte HEX]\n",
                     argv[0]);
        return 2;
    }

    Generateur g(o.graine);
    Empreinte empreinte;
    Bilan bilan;
    const auto debut = std::chrono::steady_clock::now();
#if defined(CALCUL_PENSION_AVEC_MPFR) && defined(CALCUL_PENSION_X87_DISPONIBLE)
    Mpfr mpfr;
    const char* temoins = "x87, logiciel, logiciel portable et MPFR";
#elif defined(CALCUL_PENSION_X87_DISPONIBLE)
    const char* temoins = "x87, logiciel et logiciel portable";
#else
    const char* temoins = "logiciel et logiciel portable (l'empreinte tient lieu d'x87)";
#endif

    for (std::uint64_t i = 0; i < o.operations; ++i) {
        const Cas c = Tirer(g);
        const Resultat logiciel = Calculer<EtenduLogiciel>(c);
        const Resultat portable = Calculer<EtenduPortable>(c);
        empreinte.ajouter(logiciel);
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
        const Resultat x87 = Calculer<EtenduX87>(c);
        if (!(logiciel == x87))
            bilan.signaler("logiciel", Decrire(c), x87, logiciel);
        if (!(portable == x87))
            bilan.signaler("portable", Decrire(c), x87, portable);
#if defined(CALCUL_PENSION_AVEC_MPFR)
        const Resultat m = mpfr.calculer(c);
        if (!(m == Valeur(x87)))
            bilan.signaler("MPFR", Decrire(c), m, Valeur(x87));
#endif
#else
        if (!(portable == logiciel))
            bilan.signaler("portable", Decrire(c), logiciel, portable);
#endif
        // One conversion into the format in every eight operations.
        if ((i & 7) == 0) {
            const Conversion conversion = TirerConversion(g);
            const Resultat conv = Convertir<EtenduLogiciel>(conversion);
            const Resultat p = Convertir<EtenduPortable>(conversion);
            empreinte.ajouter(conv);
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
            const Resultat attendu = Convertir<EtenduX87>(conversion);
#else
            const Resultat attendu = conv;
#endif
            if (!(conv == attendu))
                bilan.signaler("logiciel", Decrire(conversion), attendu, conv);
            if (!(p == attendu))
                bilan.signaler("portable", Decrire(conversion), attendu, p);
#if defined(CALCUL_PENSION_AVEC_MPFR) && defined(CALCUL_PENSION_X87_DISPONIBLE)
            const Resultat m = mpfr.convertir(conversion);
            if (!(m == Valeur(attendu)))
                bilan.signaler("MPFR", Decrire(conversion), m, Valeur(attendu));
#endif
        }
    }
    const double secondes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();

    std::printf("%" PRIu64 " opérations (graine %" PRIu64 ") comparées entre %s en %.1f s ; "
                "empreinte %s\n",
                o.operations, o.graine, temoins, secondes, Hex(empreinte.valeur()).c_str());
    bool ok = bilan.ecarts == 0;
    if (!ok)
        std::printf("%" PRIu64 " écarts\n", bilan.ecarts);
    if (o.empreinteDonnee && empreinte.valeur() != o.empreinte) {
        std::printf("ÉCART d'empreinte : attendue %s\n", Hex(o.empreinte).c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
