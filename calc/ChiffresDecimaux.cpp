#include "ChiffresDecimaux.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Bits.h"

namespace pension {

namespace {

// A natural number in base 10^9, least significant limb first.
class Naturel {
public:
    explicit Naturel(std::uint64_t n) {
        do {
            limbes_.push_back(static_cast<std::uint32_t>(n % Base));
            n /= Base;
        } while (n != 0);
    }

    // Multiplies by f, with f below 2^32 (then every step fits in 64 bits).
    void multiplier(std::uint32_t f) {
        std::uint64_t retenue = 0;
        for (std::uint32_t& l : limbes_) {
            const std::uint64_t p = static_cast<std::uint64_t>(l) * f + retenue;
            l = static_cast<std::uint32_t>(p % Base);
            retenue = p / Base;
        }
        while (retenue != 0) {
            limbes_.push_back(static_cast<std::uint32_t>(retenue % Base));
            retenue /= Base;
        }
    }

    // All the decimal digits, most significant first, without leading zeros.
    std::vector<char> chiffres() const {
        std::vector<char> c;
        c.reserve(limbes_.size() * 9);
        char neuf[9];
        for (std::size_t i = limbes_.size(); i-- > 0;) {
            std::uint32_t l = limbes_[i];
            for (int k = 8; k >= 0; --k) {
                neuf[k] = static_cast<char>('0' + l % 10);
                l /= 10;
            }
            int debut = 0;
            if (i + 1 == limbes_.size())
                while (debut < 8 && neuf[debut] == '0')
                    ++debut;
            c.insert(c.end(), neuf + debut, neuf + 9);
        }
        return c;
    }

private:
    static constexpr std::uint32_t Base = 1000000000u;
    std::vector<std::uint32_t> limbes_;
};

} // namespace

int ChiffresSignificatifs(double x, int n, char* sortie) {
    // x = m x 2^e exactly, m an integer below 2^53.
    const std::uint64_t b = CopieBits<std::uint64_t>(x);
    const int champ = static_cast<int>((b >> 52) & 0x7FF);
    std::uint64_t m = b & ((1ull << 52) - 1);
    int e = -1074;
    if (champ != 0) {
        m |= 1ull << 52;
        e = champ - 1075;
    }

    // x = N x 10^decalage with N a natural number: N = m 2^e when e >= 0,
    // N = m 5^-e and decalage = e otherwise (2^e = 5^-e x 10^e).
    Naturel N(m);
    int decalage = 0;
    if (e >= 0) {
        for (int k = e; k > 0; k -= 29)
            N.multiplier(1u << (k < 29 ? k : 29));
    } else {
        for (int k = -e; k > 0; k -= 13) {
            std::uint32_t f = 1;
            for (int j = 0; j < (k < 13 ? k : 13); ++j)
                f *= 5;
            N.multiplier(f);
        }
        decalage = e;
    }

    const std::vector<char> c = N.chiffres();
    const int total = static_cast<int>(c.size());
    int E = total + decalage;

    // The first n digits, then the rest decides: more than half, half, less.
    std::vector<char> t(static_cast<std::size_t>(n), '0');
    for (int i = 0; i < n && i < total; ++i)
        t[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)];
    bool plus = false;
    if (total > n) {
        const char suivant = c[static_cast<std::size_t>(n)];
        bool resteNul = true;
        for (int i = n + 1; i < total && resteNul; ++i)
            resteNul = c[static_cast<std::size_t>(i)] == '0';
        const bool dernierImpair = (t[static_cast<std::size_t>(n - 1)] - '0') & 1;
        plus = suivant > '5' || (suivant == '5' && (!resteNul || dernierImpair));
    }
    if (plus) {
        int i = n - 1;
        while (i >= 0 && t[static_cast<std::size_t>(i)] == '9')
            t[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++t[static_cast<std::size_t>(i)];
        } else { // 99...9 became 100...0: one more digit before the point
            t[0] = '1';
            ++E;
        }
    }
    std::memcpy(sortie, t.data(), static_cast<std::size_t>(n));
    return E;
}

} // namespace pension
