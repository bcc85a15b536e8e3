// Calcul de Pension Retraite: the splash picture, then the calculator window.
#include <QApplication>

#include <iostream>

#include "Demarrage.h"
#include "LigneCommande.h"
#include "Ouverture.h"

int main(int argc, char* argv[]) {
    // Help, version and refused options are answered before the toolkit
    // opens the display.
    if (const auto statut = RepondreLigneCommande(argc, argv, std::cout, std::cerr))
        return *statut;
    const auto application = OuvrirApplication(argc, argv);
    return LancerProgramme(*application);
}
