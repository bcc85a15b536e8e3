#include "Sortie.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
#else
#include <unistd.h>
#endif

namespace pension {

namespace {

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

// On Windows, through the system's handle: the C library (Wine's at least)
// takes a write cut short by the closing of the pipe for a failure, and
// loses its cause.
bool Ecrire(const char* s, std::size_t n) {
#ifdef _WIN32
    const HANDLE sortie = GetStdHandle(STD_OUTPUT_HANDLE);
#endif
    while (n > 0) {
        const auto morceau = static_cast<unsigned int>(std::min<std::size_t>(n, 1u << 30));
#ifdef _WIN32
        DWORD ecrits = 0;
        const bool ok = WriteFile(sortie, s, morceau, &ecrits, nullptr);
#else
        const auto ecrits = ::write(1, s, morceau);
        const bool ok = ecrits >= 0;
        if (!ok && errno == EINTR)
            continue;
#endif
        if (!ok && LecteurParti())
            std::_Exit(SortieLecteurParti);
        if (!ok || ecrits == 0)
            return false;
        s += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

} // namespace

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
    if (!vider() || !Ecrire(s, static_cast<std::size_t>(n)))
        return 0;
    return n;
}

bool SortieStandard::vider() {
    const bool ecrit = Ecrire(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(tampon_, tampon_ + sizeof tampon_);
    return ecrit;
}

void FluxBinaires() {
#ifdef _WIN32
    for (FILE* flux : {stdin, stdout, stderr}) {
        if (const int fd = _fileno(flux); fd >= 0)
            _setmode(fd, _O_BINARY);
    }
#endif
}

} // namespace pension
