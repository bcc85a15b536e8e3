// The bits of a value read as another type of the same size. std::bit_cast
// where the standard library has it; the compiler's own builtin, which
// std::bit_cast is made of, where it does not (emscripten's library).
#pragma once

#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace pension {

template <class Vers, class De>
constexpr Vers CopieBits(const De& de) noexcept {
    static_assert(sizeof(Vers) == sizeof(De));
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<Vers>(de);
#else
    return __builtin_bit_cast(Vers, de);
#endif
}

} // namespace pension
