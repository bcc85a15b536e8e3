#include "Progression.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Options.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <csignal>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pension {

namespace {

// A number with one decimal, the decimal comma of French.
std::string UneDecimale(double x) {
    const long long dixiemes = std::llround(x * 10);
    return std::to_string(dixiemes / 10) + "," + std::to_string(dixiemes % 10);
}

std::string Pluriel(long long n, const char* mot) {
    return std::to_string(n) + " " + mot + (n > 1 ? "s" : "");
}

} // namespace

std::string TexteTaille(long long octets) {
    if (octets < 1024)
        return std::to_string(octets) + " o";
    static constexpr const char* Unites[] = {"Kio", "Mio", "Gio", "Tio"};
    double x = static_cast<double>(octets) / 1024;
    std::size_t u = 0;
    // Rounded as written: 1023.96 KiB shows as 1,0 MiB, not 1024 KiB.
    while (u + 1 < std::size(Unites) && std::llround(x) >= 1024) {
        x /= 1024;
        ++u;
    }
    const std::string nombre =
        std::llround(x * 10) < 100 ? UneDecimale(x) : std::to_string(std::llround(x));
    return nombre + " " + Unites[u];
}

std::string TexteDuree(double secondes) {
    const long long s = std::max(0LL, std::llround(secondes));
    const auto deuxChiffres = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (s < 60)
        return std::to_string(s) + " s";
    if (s < 3600)
        return std::to_string(s / 60) + " min " + deuxChiffres(s % 60) + " s";
    const long long minutes = (s + 30) / 60;
    return std::to_string(minutes / 60) + " h " + deuxChiffres(minutes % 60) + " min";
}

std::string TexteAvancement(long long lignes, long long octets, std::optional<long long> taille,
                            double secondes) {
    std::string texte =
        std::string(NomProgramme) + " : " + Pluriel(lignes, "ligne") + ", " + TexteTaille(octets);
    if (taille && *taille > 0) {
        const long long pourcent = std::min(100LL, octets * 100 / *taille);
        texte += " sur " + TexteTaille(*taille) + " (" + std::to_string(pourcent) + " %)";
    }
    const double duree = std::max(secondes, 1e-3);
    texte += ", " + Pluriel(std::llround(static_cast<double>(lignes) / duree), "ligne") + "/s";
    if (taille && octets > 0 && *taille >= octets)
        texte += ", reste " + TexteDuree(static_cast<double>(*taille - octets) * duree /
                                         static_cast<double>(octets));
    return texte;
}

// ---------------------------------------------------------------- the terminal

namespace {

// The line on the terminal. A signal handler may clear it while the thread
// of the line draws: `actif` falls first, then the handler waits for a
// drawing that saw it up, so that no drawing comes after the clearing.
struct Ligne {
    std::atomic<bool> actif{false};
    std::atomic<bool> dessin{false};
    std::atomic<std::size_t> longueur{0}; // of the text on the terminal
};
Ligne LigneTerminal;

// Bytes to the terminal of the standard error, by the system's own call.
void Ecrire(const char* s, std::size_t n) {
#ifdef _WIN32
    const HANDLE erreurs = GetStdHandle(STD_ERROR_HANDLE);
    while (n > 0) {
        DWORD ecrits = 0;
        if (!WriteConsoleA(erreurs, s, static_cast<DWORD>(n), &ecrits, nullptr) || ecrits == 0)
            return;
        s += ecrits;
        n -= ecrits;
    }
#else
    while (n > 0) {
        const auto ecrits = ::write(2, s, n);
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            return;
        s += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
#endif
}

// The columns of the terminal, 0 when unknown.
std::size_t Colonnes() {
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
    return 0;
#else
    winsize taille{};
    if (ioctl(2, TIOCGWINSZ, &taille) == 0)
        return taille.ws_col;
    return 0;
#endif
}

// Writes over the text on the terminal: back to the start of the line, the
// new text, blanks over what is left of the old one.
void Dessiner(std::string texte) {
    // One column short of the width: a line that fills the width moves the
    // cursor to the next one on some terminals.
    if (const std::size_t colonnes = Colonnes(); colonnes > 1 && texte.size() >= colonnes)
        texte.resize(colonnes - 1);
    LigneTerminal.dessin.store(true);
    if (LigneTerminal.actif.load()) {
        const std::size_t avant = LigneTerminal.longueur.load();
        std::string ligne = "\r" + texte;
        if (avant > texte.size())
            ligne.append(avant - texte.size(), ' ');
        Ecrire(ligne.data(), ligne.size());
        LigneTerminal.longueur.store(texte.size());
    }
    LigneTerminal.dessin.store(false);
}

#ifndef _WIN32
struct sigaction SigpipeAvant;
bool SigpipeRemplace = false;

// The reader of the results has gone: the line cleared, the program ends
// on the signal as it would have.
extern "C" void QuandSigpipe(int) {
    Progression::Effacer();
    std::raise(SIGPIPE); // delivered once this returns, to the default action
}
#endif

} // namespace

void Progression::Effacer() {
    if (!LigneTerminal.actif.exchange(false))
        return;
    // A drawing that saw the line up ends its write first.
    for (long i = 0; LigneTerminal.dessin.load() && i < 100000000; ++i) {
    }
    static constexpr char Blancs[] =
        "                                                                ";
    std::size_t n = LigneTerminal.longueur.load();
    if (n == 0)
        return;
    Ecrire("\r", 1);
    while (n > 0) {
        const std::size_t morceau = std::min(n, sizeof Blancs - 1);
        Ecrire(Blancs, morceau);
        n -= morceau;
    }
    Ecrire("\r", 1);
}

bool AvancementPossible([[maybe_unused]] bool entreeStandard) {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    if (const char* ci = std::getenv("CI"); ci != nullptr && *ci != '\0')
        return false;
#ifdef _WIN32
    const auto console = [](DWORD flux) {
        DWORD mode = 0;
        const HANDLE h = GetStdHandle(flux);
        return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
    };
    return console(STD_ERROR_HANDLE) && !console(STD_OUTPUT_HANDLE) &&
           !(entreeStandard && console(STD_INPUT_HANDLE));
#else
    struct stat erreurs {};
    if (!isatty(2) || fstat(2, &erreurs) != 0)
        return false;
    for (const int fd : {0, 1}) {
        struct stat flux {};
        if ((fd == 1 || entreeStandard) && isatty(fd) && fstat(fd, &flux) == 0 &&
            flux.st_rdev == erreurs.st_rdev)
            return false;
    }
    return true;
#endif
#endif
}

std::optional<long long> TailleEntreeStandard() {
#ifdef _WIN32
    struct _stat64 etat {};
    if (_fstat64(0, &etat) != 0 || (etat.st_mode & _S_IFREG) == 0)
        return std::nullopt;
    const long long position = _telli64(0);
    return etat.st_size - std::max(0LL, position);
#else
    struct stat etat {};
    if (fstat(0, &etat) != 0 || !S_ISREG(etat.st_mode))
        return std::nullopt;
    const off_t position = lseek(0, 0, SEEK_CUR);
    return static_cast<long long>(etat.st_size) - std::max<long long>(0, position);
#endif
}

Progression::Progression(const TAvancement& avancement, std::optional<long long> taille)
    : avancement_(avancement), taille_(taille), debut_(std::chrono::steady_clock::now()) {
    LigneTerminal.longueur.store(0);
    LigneTerminal.actif.store(true);
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = QuandSigpipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    // A SIGPIPE that the caller ignores ends nothing: the failed write
    // does (Sortie.cpp).
    if (sigaction(SIGPIPE, nullptr, &SigpipeAvant) == 0 && SigpipeAvant.sa_handler == SIG_DFL)
        SigpipeRemplace = sigaction(SIGPIPE, &action, nullptr) == 0;
#endif
    fil_ = std::thread([this] { suivre(); });
}

Progression::~Progression() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        arret_ = true;
    }
    fin_.notify_one();
    fil_.join();
    Effacer();
#ifndef _WIN32
    if (SigpipeRemplace)
        sigaction(SIGPIPE, &SigpipeAvant, nullptr);
    SigpipeRemplace = false;
#endif
}

void Progression::suivre() {
    std::unique_lock<std::mutex> verrou(mutex_);
    auto prochain = debut_ + DelaiAvancement;
    while (!fin_.wait_until(verrou, prochain, [&] { return arret_; })) {
        const auto maintenant = std::chrono::steady_clock::now();
        const double secondes = std::chrono::duration<double>(maintenant - debut_).count();
        Dessiner(TexteAvancement(avancement_.lignes.load(std::memory_order_relaxed),
                                 avancement_.octets.load(std::memory_order_relaxed), taille_,
                                 secondes));
        prochain = maintenant + PeriodeAvancement;
    }
}

} // namespace pension
