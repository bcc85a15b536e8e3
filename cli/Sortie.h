// The standard streams of calcul-pension-cli: bytes as they are on every
// system, a standard output whose failures are told apart, and the consoles
// of Windows written and read in UTF-16.
#pragma once

#include <memory>
#include <streambuf>

#include "Lot.h"

namespace pension {

// Called, when given, just before the program ends for a reader of its
// output that has gone, from the thread that found it gone: what it shows
// on the terminal is put right first. Nothing when null.
void QuandLecteurParti(void (*action)());

// The standard output (or, for Consoles, the standard error), written with
// the system's own calls, so that the cause of a failed write is known where
// it happens. A reader that has gone ends the program at once, quietly, as
// SIGPIPE does on Linux: it took what it wanted of the results. Any other
// failure (a full disk, a closed output) is the stream's failure, which the
// commands report. On a console of Windows, the text goes out in UTF-16
// through the console's own call: every character shows as it is, whatever
// the console's code page; files and pipes get the bytes as they are.
class SortieStandard : public std::streambuf {
public:
    enum class Flux { Sortie, Erreurs };
    explicit SortieStandard(Flux flux = Flux::Sortie);
    ~SortieStandard() override;
    SortieStandard(const SortieStandard&) = delete;
    SortieStandard& operator=(const SortieStandard&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return vider() ? 0 : -1; }

private:
    bool vider();
    bool ecrire(const char* s, std::size_t n);

    Flux flux_;
    struct Console;
    std::unique_ptr<Console> console_; // a console of Windows, or nothing
    char tampon_[1 << 14];
};

// Whether the standard output is a console of Windows, which is given
// characters rather than bytes (SortieStandard writes them in UTF-16).
bool SortieConsole();

// The bytes read and written are those of every other system: on Windows,
// the standard streams neither add a CR before each LF, nor take one away,
// nor stop at a Ctrl-Z.
void FluxBinaires();

// On Windows, for the life of the object, the standard error and the
// standard input that are a console go through the console's own calls in
// UTF-16, as the standard output does (SortieStandard): messages show their
// accents, and the cases typed reach the batch in UTF-8, Ctrl+Z first on a
// line ending them as it does for the console's narrow reading. Anywhere
// else, nothing changes.
class Consoles {
public:
    Consoles();
    ~Consoles();
    Consoles(const Consoles&) = delete;
    Consoles& operator=(const Consoles&) = delete;

private:
    std::unique_ptr<std::streambuf> erreurs_;
    std::unique_ptr<std::streambuf> entree_;
    std::streambuf* erreursCpp_ = nullptr;
    std::streambuf* entreeCpp_ = nullptr;
};

} // namespace pension
