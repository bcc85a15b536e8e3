// calcul-pension-cli: the pension calculator on the command line, giving the
// same texts as the calculator window, for one case or a whole CSV file.
#include <cwchar>
#include <iostream>
#include <string>
#include <vector>

#include "Aide.h"
#include "Arguments.h"
#include "CommandeBareme.h"
#include "CommandeCalcul.h"
#include "CommandeCible.h"
#include "CommandeLot.h"
#include "CommandeModele.h"
#include "Lot.h"
#include "Messages.h"
#include "Sortie.h"
#include "Utf16.h"

namespace {

using namespace pension;

// A misuse of the command line, with the help to read: the program's, or
// that of the command whose rules the misuse breaks.
int ErreurUsage(const TDemande& demande) {
    std::cerr << TexteMauvaisUsage(demande.message, demande.commande);
    return SortieMauvaisUsage;
}

int Executer(const std::vector<std::string>& mots) {
    const TDemande demande = Analyser(mots);
    switch (demande.genre) {
    case TDemande::Genre::Aide:
        std::cout << TexteAide(demande.commande);
        return SortieSucces;
    case TDemande::Genre::Version:
        std::cout << TexteVersion() << '\n';
        return SortieSucces;
    case TDemande::Genre::MauvaisUsage:
        return ErreurUsage(demande);
    case TDemande::Genre::Commande:
        break;
    }
    switch (demande.commande) {
    case Commande::Calcul:
        return ExecuterCalcul(demande);
    case Commande::Lot:
        return ExecuterLot(demande);
    case Commande::Bareme:
        return ExecuterBareme(demande);
    case Commande::Cible:
        return ExecuterCible(demande);
    case Commande::Modele:
        return ExecuterModele(demande);
    case Commande::Programme:
    case Commande::Aide: // answered by the reading of the command line
        break;
    }
    return SortieMauvaisUsage;
}

// The words of the command line, the program's name left out.
int Principal(const std::vector<std::string>& mots) {
    FluxBinaires();
    // Nothing here uses C's stdio: the C++ streams need not keep in step
    // with it, and read the input in large blocks.
    std::ios::sync_with_stdio(false);
    SortieStandard sortie;
    std::streambuf* const sortieCpp = std::cout.rdbuf(&sortie);
    const Consoles consoles;
    int statut = Executer(mots);
    // Whatever the command wrote on the standard output (results, help,
    // version) must have reached it before the status says anything.
    if (!std::cout.flush() && statut != SortieMauvaisUsage) {
        Signaler("erreur d'écriture des résultats");
        statut = SortieMauvaisUsage;
    }
    // The stream outlives main; its own buffer, empty, takes over again.
    std::cout.rdbuf(sortieCpp);
    return statut;
}

} // namespace

#ifdef _WIN32
// Windows gives the words as the user typed them only in UTF-16: its
// narrow command line goes through the code page, which has no room for most
// characters. They reach the engine in UTF-8, as on every other system.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> mots;
    for (int i = 1; i < argc; ++i)
        mots.push_back(Utf8SansPerte(std::u16string(argv[i], argv[i] + std::wcslen(argv[i]))));
    return Principal(mots);
}
#else
int main(int argc, char** argv) {
    return Principal(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
