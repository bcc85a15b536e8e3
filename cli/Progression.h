// The progress line of a long batch on the terminal of the standard error:
// redrawn in place a few times a second once the batch has run for a
// second, and cleared at the end, or when the reader of the results goes
// away.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Lot.h"

namespace pension {

// The first redraw, and the time between two.
inline constexpr std::chrono::milliseconds DelaiAvancement{1000};
inline constexpr std::chrono::milliseconds PeriodeAvancement{250};

// A size as the line gives it: bytes, then KiB, MiB, GiB, TiB, one decimal
// below 10 ("812 o", "6,2 Mio", "24 Mio").
std::string TexteTaille(long long octets);

// A time left: "28 s", "4 min 05 s", "2 h 07 min".
std::string TexteDuree(double secondes);

// The line after `secondes` of reading: "calcul-pension-cli : 250000 lignes,
// 6,2 Mio sur 24 Mio (26 %), 25000 lignes/s, reste 28 s"; without the
// size of the input, the size read alone and no time left.
std::string TexteAvancement(long long lignes, long long octets, std::optional<long long> taille,
                            double secondes);

// Whether the line may be shown: the standard error is a terminal that
// neither the results nor, when the cases are read from the standard input
// (`entreeStandard`), the cases typed are on, outside continuous integration
// (the CI variable set). A file named on the command line leaves the
// standard input unread, wherever it stands. Never in WebAssembly, where
// every stream passes for a terminal.
bool AvancementPossible(bool entreeStandard);

// The size of the standard input when it is a file, from where it stands.
std::optional<long long> TailleEntreeStandard();

// Shows the advance of `avancement` for its life, on the standard error
// (its own writes, so that they never mix with the stream's). A reader of
// the results that goes away stops the program on SIGPIPE or on the
// failed write: the line is cleared first (Effacer, which a signal handler
// may call).
class Progression {
public:
    Progression(const TAvancement& avancement, std::optional<long long> taille);
    ~Progression();
    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;

    static void Effacer();

private:
    void suivre();

    const TAvancement& avancement_;
    std::optional<long long> taille_;
    std::chrono::steady_clock::time_point debut_;
    std::mutex mutex_;
    std::condition_variable fin_;
    bool arret_ = false;
    std::thread fil_;
};

} // namespace pension
