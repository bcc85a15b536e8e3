// The ten result fields of the window: their names, and from the window's
// layout their captions, the order in which they are shown and their first
// texts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "Disposition.h"

namespace pension {

// The ten result fields, in the order in which they are written.
enum class Champ : std::size_t {
    TxReel,
    TxMax,
    SalP,
    RSS,
    RIRG,
    MajC,
    Rev12,
    CompDif,
    NetM,
    NetMAF
};
inline constexpr std::size_t NombreChamps = 10;

// Field names, in writing order.
inline constexpr std::array<std::string_view, NombreChamps> NomsChamps = {
    "TxReel", "TxMax", "SalP", "RSS", "RIRG", "MajC", "Rev12", "CompDif", "NetM", "NetMAF"};

// The caption of each field in the window, in writing order: the caption
// whose buddy it is.
inline constexpr std::array<std::string_view, NombreChamps> LibellesChamps = [] {
    std::array<std::string_view, NombreChamps> libelles{};
    for (std::size_t i = 0; i < NombreChamps; ++i)
        libelles[i] = disposition::Controles()[disposition::IndiceLibelle(NomsChamps[i])].texte;
    return libelles;
}();

// The fields as the window shows them from top to bottom (the differential
// supplement stands above the revaluation).
inline constexpr std::array<Champ, NombreChamps> OrdreAffichage = [] {
    std::array<Champ, NombreChamps> ordre{};
    for (std::size_t i = 0; i < NombreChamps; ++i)
        ordre[i] = static_cast<Champ>(i);
    std::sort(ordre.begin(), ordre.end(), [](Champ a, Champ b) {
        return disposition::PlaceDansFenetre(NomsChamps[static_cast<std::size_t>(a)]).y <
               disposition::PlaceDansFenetre(NomsChamps[static_cast<std::size_t>(b)]).y;
    });
    return ordre;
}();

// The texts of the ten fields before any calculation, which the Clear
// command writes back, in writing order.
inline constexpr std::array<std::string_view, NombreChamps> TextesEffaces = [] {
    std::array<std::string_view, NombreChamps> textes{};
    for (std::size_t i = 0; i < NombreChamps; ++i)
        textes[i] = disposition::Nomme(NomsChamps[i]).texte;
    return textes;
}();

} // namespace pension
