/*
 * Builds the one-line messages written to the standard error: the program's name as a prefix, then
 * the text with its control bytes escaped; for a misuse, a second line names the help command to
 * run.
 */
#include "Messages.h"

#include <iostream>

namespace pension {

std::string LigneMessage(std::string_view texte) {
    std::string ligne(NomProgramme);
    ligne += " : ";
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if (c == '\n') {
            ligne += "\\n";
        } else if (c == '\r') {
            ligne += "\\r";
        } else if ((octet < 0x20 && c != '\t') || octet == 0x7F) {
            constexpr char Chiffres[] = "0123456789ABCDEF";
            ligne += "\\x";
            ligne += Chiffres[octet >> 4];
            ligne += Chiffres[octet & 0xF];
        } else {
            ligne += c;
        }
    }
    ligne += '\n';
    return ligne;
}

std::string TexteMauvaisUsage(std::string_view message, Commande commande) {
    std::string texte = LigneMessage(message);
    texte += "Pour l'aide : ";
    texte += NomProgramme;
    if (commande != Commande::Programme) {
        texte += ' ';
        texte += DeclarationCommande(commande).nom;
    }
    texte += " --help\n";
    return texte;
}

void Signaler(std::string_view texte) {
    std::cerr << LigneMessage(texte);
}

} // namespace pension
