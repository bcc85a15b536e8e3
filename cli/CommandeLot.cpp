#include "CommandeLot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "Colonnes.h"
#include "Lot.h"
#include "Messages.h"
#include "Progression.h"
#include "Sortie.h"

#ifdef _WIN32
#include <io.h>

#include "Utf16.h"
#else
#include <unistd.h>
#endif

namespace pension {

namespace {

std::string RaisonFichier(int erreur) {
    switch (erreur) {
    case ENOENT:
        return "fichier introuvable";
    case EACCES:
        return "accès refusé";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    default:
        return "lecture impossible (" + std::string(std::strerror(erreur)) + ")";
    }
}

// The file a name given on the command line names. On Windows, the path goes
// to the system in UTF-16, which holds any name; through the narrow calls,
// the code page would turn most characters into '?'.
std::filesystem::path Chemin(const std::string& nom) {
#ifdef _WIN32
    const std::u16string utf16 = Utf16SansPerte(nom);
    return std::filesystem::path(std::wstring(utf16.begin(), utf16.end()));
#else
    return std::filesystem::path(nom);
#endif
}

bool ConsoleInteractive() {
#if defined(__EMSCRIPTEN__)
    return false; // under Node.js every standard stream passes for a terminal
#elif defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(0) != 0;
#endif
}

// The batch, with its progress line when it may be shown: the messages of
// the batch then wait for the line to be cleared.
int Traiter(std::istream& entree, TOptionsLot options, std::optional<long long> taille,
            bool avancement) {
    if (!avancement)
        return TraiterLot(entree, std::cout, std::cerr, options);
    TAvancement suivi;
    options.avancement = &suivi;
    std::ostringstream messages;
    int statut = 0;
    {
        const Progression progression(suivi, taille);
        QuandLecteurParti(&Progression::Effacer);
        statut = TraiterLot(entree, std::cout, messages, options);
        QuandLecteurParti(nullptr);
    }
    std::cerr << messages.str();
    return statut;
}

} // namespace

int ExecuterLot(const TDemande& demande) {
    const std::string& fichier = demande.valeur("FICHIER");
    TOptionsLot options;
    options.detail = demande.drapeau("--detail");
    options.strict = demande.drapeau("--strict");
    options.virgule = demande.valeur(OptionDecimale) == DecimaleVirgule;
    const std::string& encodage = demande.valeur("--encodage");
    options.encodage = encodage == "utf-8"          ? encodage::Choix::Utf8
                       : encodage == "windows-1252" ? encodage::Choix::Windows1252
                                                    : encodage::Choix::Auto;
    // The values were checked as the command line was read.
    LireCorrespondances(demande.liste("--colonne"), &options.colonnes);
    // A console of Windows shows characters, which it is given in UTF-8.
    options.sortieUtf8 = SortieConsole();
    options.json = demande.valeur("--format") == "json";
    options.taches = LireTaches(demande.valeur("--taches")).value_or(0); // 0: auto
    const bool avancement = !demande.drapeau("--silencieux") && AvancementPossible(fichier == "-");
    if (fichier == "-") {
        // Typed by hand, the cases would otherwise be awaited without a word.
        if (ConsoleInteractive())
            Signaler("lecture des cas au clavier (en-tête, puis une ligne par "
#ifdef _WIN32
                     "cas ; Ctrl+Z puis Entrée pour finir)");
#else
                     "cas ; Ctrl+D pour finir)");
#endif
        return Traiter(std::cin, options, avancement ? TailleEntreeStandard() : std::nullopt,
                       avancement);
    }
    auto refuser = [&](int erreur) {
        Signaler("« " + fichier + " » : " + RaisonFichier(erreur));
        return SortieMauvaisUsage;
    };
    const std::filesystem::path chemin = Chemin(fichier);
    std::error_code ec;
    if (std::filesystem::is_directory(chemin, ec))
        return refuser(EISDIR);
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree)
        return refuser(errno);
    std::optional<long long> taille;
    if (avancement && std::filesystem::is_regular_file(chemin, ec)) {
        const auto octets = std::filesystem::file_size(chemin, ec);
        if (!ec)
            taille = static_cast<long long>(octets);
    }
    return Traiter(entree, options, taille, avancement);
}

} // namespace pension
