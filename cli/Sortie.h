// The standard streams of calcul-pension-cli: bytes as they are on every
// system, and a standard output whose failures are told apart.
#pragma once

#include <streambuf>

namespace pension {

// The status of a program that found the reader of its output gone: on
// Linux, SIGPIPE ends it, and a shell reports 128 + 13. Where no signal ends
// it (on Windows, which has none, or when SIGPIPE is ignored), it ends with
// the same status, so that a script sees the same on every system.
inline constexpr int SortieLecteurParti = 141;

// The standard output, written with the system's own calls, so that the
// cause of a failed write is known where it happens. A reader that has gone
// ends the program at once, quietly, as SIGPIPE does on Linux: it took what
// it wanted of the results. Any other failure (a full disk, a closed output)
// is the stream's failure, which the commands report.
class SortieStandard : public std::streambuf {
public:
    SortieStandard() { setp(tampon_, tampon_ + sizeof tampon_); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override { return vider() ? 0 : -1; }

private:
    bool vider();

    char tampon_[1 << 14];
};

// The bytes read and written are those of every other system: on Windows,
// the standard streams neither add a CR before each LF, nor take one away,
// nor stop at a Ctrl-Z.
void FluxBinaires();

} // namespace pension
