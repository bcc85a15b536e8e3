// LireEntier on arbitrary bytes. It gives the 32-bit integer of the witness
// (decimal within the signed bounds, or a hexadecimal 32-bit pattern), or
// refuses exactly the texts the witness refuses, with EConvertError quoting
// the whole text; nothing else escapes.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const temoin::LectureEntier attendu = temoin::LireEntier(texte);
    auto cas = [&] { return "LireEntier(" + Montrer(texte) + ")"; };
    auto attenduTexte = [&] {
        return attendu.accepte ? std::to_string(attendu.valeur) : std::string("EConvertError");
    };

    try {
        const std::int32_t v = pension::LireEntier(texte);
        if (!attendu.accepte || v != attendu.valeur)
            Echec(cas() + " rend " + std::to_string(v) + " au lieu de " + attenduTexte());
    } catch (const pension::EConvertError& e) {
        if (e.message() != temoin::MessageRefusEntier(texte))
            Echec(cas() + " : message " + Montrer(e.message()) + " au lieu de " +
                  Montrer(temoin::MessageRefusEntier(texte)));
        if (attendu.accepte)
            Echec(cas() + " refuse le texte au lieu de rendre " + attenduTexte());
    } catch (const pension::Exception& e) {
        Echec(cas() + " lève une autre défaillance : " + Montrer(e.message()));
    } catch (...) {
        Echec(cas() + " laisse passer une exception étrangère");
    }
    return 0;
}
