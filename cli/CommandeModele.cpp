#include "CommandeModele.h"

#include <iostream>

#include "Lot.h"
#include "Modele.h"
#include "Sortie.h"

namespace pension {

int ExecuterModele(const TDemande& demande) {
    const std::string& separateur = demande.valeur("--separateur");
    TOptionsModele options;
    options.separateur = separateur == "tab" ? '\t' : separateur.front();
    options.virgule = demande.valeur("--decimale") == "virgule";
    // A console of Windows shows characters, which it is given in UTF-8.
    if (demande.valeur("--encodage") == "windows-1252" && !SortieConsole())
        options.encodage = encodage::Encodage::Windows1252;
    std::cout << EcrireModele(options);
    return SortieSucces;
}

} // namespace pension
