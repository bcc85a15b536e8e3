// calcul-pension-exactitude: the software extended format against the x87
// unit, bit for bit, on random operations of every kind the calculation and
// the number reader use, and on the format's hard places (ties, subnormals,
// both ends of the double and extended ranges); MPFR as a second witness
// where it is built in. Where the x87 unit is missing (arm64, WebAssembly),
// the digest of the results stands for it: the same seed gives the same
// operations everywhere, so it must give the digest that the x86-64 build
// gives.
//
//   calcul-pension-exactitude [--operations N] [--graine G] [--empreinte HEX]
//
// Exit status 0 when every result agrees (and the digest, if given, is the
// one computed), 1 otherwise.
#include <chrono>
#include <cinttypes>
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

#if defined(CALCUL_PENSION_AVEC_MPFR) && defined(CALCUL_PENSION_X87_DISPONIBLE)
// The x87 extended format in MPFR: 64 bits, the x87 exponent range, the
// subnormals by mpfr_subnormalize.
class Mpfr {
public:
    Mpfr() {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Mpfr() { mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr)); }

    Resultat calculer(const Cas& c) {
        const long double a = EtenduX87::depuisBits(c.a).valeur();
        const long double b = EtenduX87::depuisBits(c.b).valeur();
        mpfr_set_ld(a_, a, MPFR_RNDN);
        mpfr_set_ld(b_, b, MPFR_RNDN);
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
        default:
            if (mpfr_zero_p(b_)) {
                Resultat z;
                z.echec = mpfr_zero_p(a_) || mpfr_nan_p(a_) ? 'I' : 'Z';
                return z;
            }
            t = mpfr_div(r_, a_, b_, MPFR_RNDN);
            break;
        }
        mpfr_subnormalize(r_, t, MPFR_RNDN);
        Resultat res;
        res.etendu = Canonique(EtenduX87::natif(mpfr_get_ld(r_, MPFR_RNDN)).bits());
        res.enDouble = DoubleCanonique(mpfr_get_d(r_, MPFR_RNDN));
        return res;
    }

private:
    mpfr_t a_, b_, r_;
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
    void signaler(const char* qui, const Cas& c, const Resultat& attendu, const Resultat& obtenu) {
        if (++ecarts > 10)
            return;
        std::printf("ÉCART %s : %s %s %s (%s, %s) : attendu %s %016" PRIx64 " %c, obtenu %s %016" PRIx64
                    " %c\n",
                    qui, Texte(c.a).c_str(), NomOperation(c.operation), Texte(c.b).c_str(),
                    NomSorte(c.sorteA), NomSorte(c.sorteB), Texte(attendu.etendu).c_str(),
                    attendu.enDouble, attendu.echec ? attendu.echec : '-',
                    Texte(obtenu.etendu).c_str(), obtenu.enDouble, obtenu.echec ? obtenu.echec : '-');
    }
};

// The conversions into the format: a double (any bit pattern), a 32-bit
// integer, a 64-bit one; the reference is the software format when no x87
// unit is there, so only the digest then speaks.
template <class E>
BitsEtendu Conversion(std::uint64_t x, int sorte) {
    switch (sorte) {
    case 0:
        return Canonique(E(CopieBits<double>(x)).bits());
    case 1:
        return E(static_cast<std::int32_t>(static_cast<std::uint32_t>(x))).bits();
    default:
        return E::entier(x).bits();
    }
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
            bilan.signaler("logiciel", c, x87, logiciel);
        if (!(portable == x87))
            bilan.signaler("portable", c, x87, portable);
#if defined(CALCUL_PENSION_AVEC_MPFR)
        const Resultat m = mpfr.calculer(c);
        if (!(m == x87))
            bilan.signaler("MPFR", c, m, x87);
#endif
#else
        if (!(portable == logiciel))
            bilan.signaler("portable", c, logiciel, portable);
#endif
        // One conversion into the format in every eight operations.
        if ((i & 7) == 0) {
            const std::uint64_t x = g();
            const int sorte = static_cast<int>(g.sous(3));
            Resultat conv;
            conv.etendu = Conversion<EtenduLogiciel>(x, sorte);
#if defined(CALCUL_PENSION_X87_DISPONIBLE)
            Resultat attendu;
            attendu.etendu = Conversion<EtenduX87>(x, sorte);
#else
            Resultat attendu = conv;
#endif
            Resultat p;
            p.etendu = Conversion<EtenduPortable>(x, sorte);
            if (!(conv == attendu) || !(p == attendu))
                bilan.signaler("conversion", c, attendu, conv == attendu ? p : conv);
            empreinte.ajouter(conv);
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
