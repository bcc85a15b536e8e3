// The powers of ten of the number reader, as their bits: significand (top bit
// set) and the exponent of that top bit, so that every backend builds exactly
// the same values. Each is the extended value nearest to the exact power,
// which the tests check for every one of them. The calculation's own
// constants come from its table of rules (BaremeEtendu.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pension {

struct PartiesEtendu {
    std::uint64_t significande;
    std::int32_t exposant;
};

namespace parties {

// 10^k for k = 0 to 31.
inline constexpr PartiesEtendu Puissances1[32] = {
    {0x8000000000000000u, 0}, // 1e0
    {0xA000000000000000u, 3}, // 1e1
    {0xC800000000000000u, 6}, // 1e2
    {0xFA00000000000000u, 9}, // 1e3
    {0x9C40000000000000u, 13}, // 1e4
    {0xC350000000000000u, 16}, // 1e5
    {0xF424000000000000u, 19}, // 1e6
    {0x9896800000000000u, 23}, // 1e7
    {0xBEBC200000000000u, 26}, // 1e8
    {0xEE6B280000000000u, 29}, // 1e9
    {0x9502F90000000000u, 33}, // 1e10
    {0xBA43B74000000000u, 36}, // 1e11
    {0xE8D4A51000000000u, 39}, // 1e12
    {0x9184E72A00000000u, 43}, // 1e13
    {0xB5E620F480000000u, 46}, // 1e14
    {0xE35FA931A0000000u, 49}, // 1e15
    {0x8E1BC9BF04000000u, 53}, // 1e16
    {0xB1A2BC2EC5000000u, 56}, // 1e17
    {0xDE0B6B3A76400000u, 59}, // 1e18
    {0x8AC7230489E80000u, 63}, // 1e19
    {0xAD78EBC5AC620000u, 66}, // 1e20
    {0xD8D726B7177A8000u, 69}, // 1e21
    {0x878678326EAC9000u, 73}, // 1e22
    {0xA968163F0A57B400u, 76}, // 1e23
    {0xD3C21BCECCEDA100u, 79}, // 1e24
    {0x84595161401484A0u, 83}, // 1e25
    {0xA56FA5B99019A5C8u, 86}, // 1e26
    {0xCECB8F27F4200F3Au, 89}, // 1e27
    {0x813F3978F8940984u, 93}, // 1e28
    {0xA18F07D736B90BE5u, 96}, // 1e29
    {0xC9F2C9CD04674EDFu, 99}, // 1e30
    {0xFC6F7C4045812296u, 102}, // 1e31
};
// 10^(32 k) for k = 0 to 15.
inline constexpr PartiesEtendu Puissances32[16] = {
    {0x8000000000000000u, 0}, // 1e0
    {0x9DC5ADA82B70B59Eu, 106}, // 1e32
    {0xC2781F49FFCFA6D5u, 212}, // 1e64
    {0xEFB3AB16C59B14A3u, 318}, // 1e96
    {0x93BA47C980E98CE0u, 425}, // 1e128
    {0xB616A12B7FE617AAu, 531}, // 1e160
    {0xE070F78D3927556Bu, 637}, // 1e192
    {0x8A5296FFE33CC930u, 744}, // 1e224
    {0xAA7EEBFB9DF9DE8Eu, 850}, // 1e256
    {0xD226FC195C6A2F8Cu, 956}, // 1e288
    {0x81842F29F2CCE376u, 1063}, // 1e320
    {0x9FA42700DB900AD2u, 1169}, // 1e352
    {0xC4C5E310AEF8AA17u, 1275}, // 1e384
    {0xF28A9C07E9B09C59u, 1381}, // 1e416
    {0x957A4AE1EBF7F3D4u, 1488}, // 1e448
    {0xB83ED8DC0795A262u, 1594}, // 1e480
};
// 10^(512 k) for k = 0 to 9.
inline constexpr PartiesEtendu Puissances512[10] = {
    {0x8000000000000000u, 0}, // 1e0
    {0xE319A0AEA60E91C7u, 1700}, // 1e512
    {0xC976758681750C17u, 3401}, // 1e1024
    {0xB2B8353B3993A7E4u, 5102}, // 1e1536
    {0x9E8B3B5DC53D5DE5u, 6803}, // 1e2048
    {0x8CA554C020A1F0A6u, 8504}, // 1e2560
    {0xF9895D25D88B5A8Bu, 10204}, // 1e3072
    {0xDD5DC8A2BF27F3F8u, 11905}, // 1e3584
    {0xC46052028A20979Bu, 13606}, // 1e4096
    {0xAE3511626ED559F0u, 15307}, // 1e4608
};

} // namespace parties

template <class E>
constexpr E Construire(PartiesEtendu p) {
    return E::parties(p.significande, p.exposant);
}

template <class E, std::size_t N>
constexpr std::array<E, N> Construire(const PartiesEtendu (&p)[N]) {
    std::array<E, N> t{};
    for (std::size_t i = 0; i < N; ++i)
        t[i] = Construire<E>(p[i]);
    return t;
}

// The constants in the format E.
template <class E>
struct ConstantesEtendues {
    static constexpr std::array<E, 32> Puissances1 = Construire<E>(parties::Puissances1);
    static constexpr std::array<E, 16> Puissances32 = Construire<E>(parties::Puissances32);
    static constexpr std::array<E, 10> Puissances512 = Construire<E>(parties::Puissances512);
};

} // namespace pension
