// Writes the page's window from the window's layout, when the page is built:
//   calcul-pension-page MODELE.html DOSSIER DISPOSITION.json
// reads the model page and writes, into the site's DOSSIER, index.html (the
// model with the window's markup and titles in place) and fenetre.css (the
// window's controls), and the layout for the page's tests beside the site.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "Page.h"

namespace {

bool Ecrire(const std::string& chemin, const std::string& contenu) {
    std::ofstream f(chemin, std::ios::binary);
    f << contenu;
    f.close();
    if (!f)
        std::cerr << "calcul-pension-page : écriture impossible de " << chemin << '\n';
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Utilisation : calcul-pension-page MODELE.html DOSSIER DISPOSITION.json\n";
        return 2;
    }
    std::ifstream modele(argv[1], std::ios::binary);
    if (!modele) {
        std::cerr << "calcul-pension-page : lecture impossible de " << argv[1] << '\n';
        return 2;
    }
    const std::string texte((std::istreambuf_iterator<char>(modele)), std::istreambuf_iterator<char>());
    const std::string dossier = argv[2];
    const bool ecrit = Ecrire(dossier + "/index.html", page::Page(texte)) &&
                       Ecrire(dossier + "/fenetre.css", page::FeuilleDeStyle()) &&
                       Ecrire(argv[3], page::DispositionJson());
    return ecrit ? 0 : 1;
}
