#include "Sortie.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "Utf16.h"
#else
#include <unistd.h>
#endif

namespace pension {

namespace {

std::atomic<void (*)()> AvantSortieLecteurParti{nullptr};

// True when the write that just failed found no reader at the other end: a
// pipe whose reader has gone, as when the output goes through "head".
bool LecteurParti() {
#ifdef _WIN32
    // ERROR_NO_DATA from Windows ("the pipe is being closed"),
    // ERROR_PIPE_NOT_CONNECTED from Wine, ERROR_BROKEN_PIPE from either.
    switch (GetLastError()) {
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BROKEN_PIPE:
        return true;
    default:
        return false;
    }
#else
    return errno == EPIPE;
#endif
}

#ifdef _WIN32
HANDLE Poignee(SortieStandard::Flux flux) {
    return GetStdHandle(flux == SortieStandard::Flux::Sortie ? STD_OUTPUT_HANDLE
                                                             : STD_ERROR_HANDLE);
}

bool EstConsole(HANDLE poignee) {
    DWORD mode = 0;
    return poignee != nullptr && poignee != INVALID_HANDLE_VALUE &&
           GetConsoleMode(poignee, &mode) != 0;
}
#endif

// On Windows, through the system's handle: the C library (Wine's at least)
// takes a write cut short by the closing of the pipe for a failure, and
// loses its cause.
bool EcrireOctets(SortieStandard::Flux flux, const char* s, std::size_t n) {
#ifdef _WIN32
    const HANDLE sortie = Poignee(flux);
#else
    const int sortie = flux == SortieStandard::Flux::Sortie ? 1 : 2;
#endif
    while (n > 0) {
        const auto morceau = static_cast<unsigned int>(std::min<std::size_t>(n, 1u << 30));
#ifdef _WIN32
        DWORD ecrits = 0;
        const bool ok = WriteFile(sortie, s, morceau, &ecrits, nullptr);
#else
        const auto ecrits = ::write(sortie, s, morceau);
        const bool ok = ecrits >= 0;
        if (!ok && errno == EINTR)
            continue;
#endif
        if (!ok && LecteurParti()) {
            if (const auto action = AvantSortieLecteurParti.load())
                action();
            std::_Exit(SortieLecteurParti);
        }
        if (!ok || ecrits == 0)
            return false;
        s += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

#ifdef _WIN32
// The standard input that is a console, read in UTF-16 a line at a time and
// given in UTF-8. The first half of a pair that ends a reading waits for the
// second.
class EntreeConsole : public std::streambuf {
public:
    explicit EntreeConsole(HANDLE poignee) : poignee_(poignee) {}

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (fin_)
                return traits_type::eof();
            lire();
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    void lire() {
        wchar_t lus[4096];
        DWORD n = 0;
        std::u16string texte = std::move(moitie_);
        moitie_.clear();
        if (!ReadConsoleW(poignee_, lus, 4096, &n, nullptr) || n == 0 ||
            (debutLigne_ && lus[0] == 0x1A)) {
            fin_ = true;
        } else {
            texte.append(lus, lus + n);
            debutLigne_ = lus[n - 1] == L'\n';
            if (texte.back() >= 0xD800 && texte.back() <= 0xDBFF) {
                moitie_ = texte.back();
                texte.pop_back();
            }
        }
        tampon_ = Utf8SansPerte(texte);
        setg(tampon_.data(), tampon_.data(), tampon_.data() + tampon_.size());
    }

    HANDLE poignee_;
    std::string tampon_;
    std::u16string moitie_;
    bool debutLigne_ = true;
    bool fin_ = false;
};
#endif

} // namespace

#ifdef _WIN32
// A console of Windows. The bytes of a character that a write cut short
// wait for the next write; at the very end, they show as U+FFFD.
struct SortieStandard::Console {
    HANDLE poignee;
    std::string reste;
    std::u16string texte;

    bool ecrire(const char* s, std::size_t n, bool complet) {
        reste.append(s, n);
        texte.clear();
        reste.erase(0, AjouterUtf16(reste, texte, complet));
        // In pieces that any console takes, a pair never split.
        std::size_t i = 0;
        while (i < texte.size()) {
            std::size_t morceau = std::min<std::size_t>(texte.size() - i, 8192);
            if (morceau > 1 && texte[i + morceau - 1] >= 0xD800 && texte[i + morceau - 1] <= 0xDBFF)
                --morceau;
            DWORD ecrits = 0;
            if (!WriteConsoleW(poignee, texte.data() + i, static_cast<DWORD>(morceau), &ecrits,
                               nullptr) ||
                ecrits == 0)
                return false;
            i += ecrits;
        }
        return true;
    }
};
#else
struct SortieStandard::Console {
    bool ecrire(const char*, std::size_t, bool) { return false; }
};
#endif

SortieStandard::SortieStandard(Flux flux) : flux_(flux) {
    setp(tampon_, tampon_ + sizeof tampon_);
#ifdef _WIN32
    if (const HANDLE poignee = Poignee(flux); EstConsole(poignee))
        console_ = std::make_unique<Console>(Console{poignee, {}, {}});
#endif
}

SortieStandard::~SortieStandard() {
    if (console_)
        console_->ecrire(tampon_, 0, true);
}

bool SortieStandard::ecrire(const char* s, std::size_t n) {
    return console_ ? console_->ecrire(s, n, false) : EcrireOctets(flux_, s, n);
}

SortieStandard::int_type SortieStandard::overflow(int_type c) {
    if (!vider())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize SortieStandard::xsputn(const char* s, std::streamsize n) {
    if (n <= epptr() - pptr()) {
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // Large blocks (the batch results) go out as they are.
    if (!vider() || !ecrire(s, static_cast<std::size_t>(n)))
        return 0;
    return n;
}

bool SortieStandard::vider() {
    const bool ecrit = ecrire(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(tampon_, tampon_ + sizeof tampon_);
    return ecrit;
}

bool SortieConsole() {
#ifdef _WIN32
    return EstConsole(Poignee(SortieStandard::Flux::Sortie));
#else
    return false;
#endif
}

void QuandLecteurParti(void (*action)()) {
    AvantSortieLecteurParti.store(action);
}

void FluxBinaires() {
#ifdef _WIN32
    for (FILE* flux : {stdin, stdout, stderr}) {
        if (const int fd = _fileno(flux); fd >= 0)
            _setmode(fd, _O_BINARY);
    }
#endif
}

Consoles::Consoles() {
#ifdef _WIN32
    if (EstConsole(GetStdHandle(STD_ERROR_HANDLE))) {
        erreurs_ = std::make_unique<SortieStandard>(SortieStandard::Flux::Erreurs);
        erreursCpp_ = std::cerr.rdbuf(erreurs_.get());
    }
    if (const HANDLE entree = GetStdHandle(STD_INPUT_HANDLE); EstConsole(entree)) {
        entree_ = std::make_unique<EntreeConsole>(entree);
        entreeCpp_ = std::cin.rdbuf(entree_.get());
    }
#endif
}

Consoles::~Consoles() {
    if (erreurs_) {
        std::cerr.flush();
        std::cerr.rdbuf(erreursCpp_);
    }
    if (entree_)
        std::cin.rdbuf(entreeCpp_);
}

} // namespace pension
