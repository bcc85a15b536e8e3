// What the harnesses share: stopping on a broken property with a message
// that names it, and showing texts and doubles unambiguously.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace verifier {

// A text in double quotes, with the bytes outside printable ASCII escaped.
inline std::string Montrer(std::string_view s) {
    std::string r = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            r += '\\';
            r += c;
        } else if (c == '\n') {
            r += "\\n";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c == '\t') {
            r += "\\t";
        } else if (u < 0x20 || u >= 0x7f) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", u);
            r += b;
        } else {
            r += c;
        }
    }
    return r + "\"";
}

inline std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// A double with its bit pattern, so that two neighbours or two zeros differ.
inline std::string Montrer(double x) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g (0x%016" PRIx64 ")", x, Bits(x));
    return b;
}

// A broken property: says which and stops, so that libFuzzer keeps the input.
[[noreturn]] inline void Echec(const std::string& propriete) {
    std::fprintf(stderr, "\n*** Propriété violée : %s\n", propriete.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace verifier
