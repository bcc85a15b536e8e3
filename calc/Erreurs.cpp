#include "Erreurs.h"

namespace pension {

std::string TexteBoiteErreur(std::string_view message) {
    std::string texte(message);
    // A byte of a multi-byte UTF-8 character is above '.' like the character
    // itself, so the test on the last byte is the test on the last character.
    if (!texte.empty() && static_cast<unsigned char>(texte.back()) > '.')
        texte += '.';
    return texte;
}

} // namespace pension
