// LireNombre on arbitrary bytes. It gives a finite double, or refuses the text
// with EConvertError quoting the whole text, or raises EOverflow; nothing
// else escapes. Every outcome, the double bit for bit included, is the one of
// the witness, which follows the reading rules in MPFR.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Erreurs.h"
#include "Lecture.h"
#include "Temoin.h"
#include "Verifier.h"

using verifier::Echec;
using verifier::Montrer;

namespace {

std::string Attendu(const temoin::LectureNombre& l) {
    switch (l.issue) {
    case temoin::Issue::Valeur:
        return Montrer(l.valeur);
    case temoin::Issue::Refus:
        return "EConvertError";
    case temoin::Issue::Debordement:
        return "EOverflow";
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const temoin::LectureNombre attendu = temoin::LireNombre(texte);
    auto cas = [&] { return "LireNombre(" + Montrer(texte) + ")"; };

    try {
        const double v = pension::LireNombre(texte);
        if (!std::isfinite(v))
            Echec(cas() + " rend une valeur non finie " + Montrer(v));
        if (attendu.issue != temoin::Issue::Valeur ||
            verifier::Bits(v) != verifier::Bits(attendu.valeur))
            Echec(cas() + " rend " + Montrer(v) + " au lieu de " + Attendu(attendu));
    } catch (const pension::EConvertError& e) {
        if (e.message() != temoin::MessageRefusNombre(texte))
            Echec(cas() + " : message " + Montrer(e.message()) + " au lieu de " +
                  Montrer(temoin::MessageRefusNombre(texte)));
        if (attendu.issue != temoin::Issue::Refus)
            Echec(cas() + " refuse le texte au lieu de rendre " + Attendu(attendu));
    } catch (const pension::EOverflow& e) {
        if (e.message() != temoin::MessageDebordement)
            Echec(cas() + " : message de débordement " + Montrer(e.message()));
        if (attendu.issue != temoin::Issue::Debordement)
            Echec(cas() + " lève EOverflow au lieu de rendre " + Attendu(attendu));
    } catch (const pension::Exception& e) {
        Echec(cas() + " lève une autre défaillance : " + Montrer(e.message()));
    } catch (...) {
        Echec(cas() + " laisse passer une exception étrangère");
    }
    return 0;
}
