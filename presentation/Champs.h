// The ten result fields of the window: their names, their captions and the
// order in which they are written and shown.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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

// The caption of each field in the window, in writing order.
inline constexpr std::array<std::string_view, NombreChamps> LibellesChamps = {
    "Taux Années de Travail:", "Taux de Calcul(80% Max):",
    "Salaire Principal:",      "Retenue Sécurité Sociale:",
    "Retenue I.R.G:",          "Majoration Conjoint:",
    "Revalorisation 2012:",    "Complément Différenciel:",
    "Mensuel Retraite Net:",   "Mensuel Retraite Net + Alloc. Fam.:"};

// The fields as the window shows them from top to bottom: the differential
// supplement stands above the revaluation.
inline constexpr std::array<Champ, NombreChamps> OrdreAffichage = {
    Champ::TxReel, Champ::TxMax,   Champ::SalP,  Champ::RSS,  Champ::RIRG,
    Champ::MajC,   Champ::CompDif, Champ::Rev12, Champ::NetM, Champ::NetMAF};

} // namespace pension
