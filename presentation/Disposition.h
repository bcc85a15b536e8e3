// The calculator window's layout: its controls, their places, texts, fonts,
// designed colours and tab order, as the stored layout of the desktop window
// gives them (ui/RetUnit.ui, read when the program is built). The window,
// the page and the command-line calculator take from here every caption,
// place and order they show, so that a control moved or renamed in the
// stored layout moves or changes everywhere.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "DispositionGeneree.h"
#include "DispositionTypes.h"

namespace pension::disposition {

constexpr std::span<const Controle> Controles() {
    return genere::Controles;
}

// Lookups go by index: pointers compared while a constant is worked out
// are not constant under the sanitizers' instrumentation.
inline constexpr std::size_t Aucun = static_cast<std::size_t>(-1);

// The index of the control of that name, or Aucun.
constexpr std::size_t Indice(std::string_view nom) {
    for (std::size_t i = 0; i < std::size(genere::Controles); ++i)
        if (genere::Controles[i].nom == nom)
            return i;
    return Aucun;
}

// The control of that name, or none.
constexpr const Controle* Trouver(std::string_view nom) {
    const std::size_t i = Indice(nom);
    return i == Aucun ? nullptr : &genere::Controles[i];
}

// The control of that name, which the layout must have.
constexpr const Controle& Nomme(std::string_view nom) {
    const std::size_t i = Indice(nom);
    if (i == Aucun)
        throw "control missing from the window's layout";
    return genere::Controles[i];
}

// The window itself, the first control of the layout.
constexpr const Controle& Fenetre() {
    return genere::Controles[0];
}

// The place of a control in the window's client area: its own place moved by
// its parents'.
constexpr Rectangle PlaceDansFenetre(std::string_view nom) {
    Rectangle r = Nomme(nom).place;
    for (std::string_view parent = Nomme(nom).parent;
         !parent.empty() && parent != genere::Controles[0].nom; parent = Nomme(parent).parent) {
        r.x += Nomme(parent).place.x;
        r.y += Nomme(parent).place.y;
    }
    return r;
}

// The controls that take the keyboard focus, in the order Tab goes through
// them.
constexpr std::span<const std::string_view> OrdreTabulation() {
    return genere::OrdreTabulation;
}

// The caption that names a control: its buddy caption, or else the frame
// behind it (a group box of the same parent whose place holds it); none
// otherwise.
constexpr std::size_t IndiceLibelle(std::string_view nom) {
    const Controle& c = Nomme(nom);
    for (std::size_t i = 0; i < std::size(genere::Controles); ++i) {
        const Controle& l = genere::Controles[i];
        if (l.genre == Genre::Libelle && l.compagnon == nom)
            return i;
    }
    for (std::size_t i = 0; i < std::size(genere::Controles); ++i) {
        const Controle& cadre = genere::Controles[i];
        if (cadre.genre == Genre::Cadre && cadre.parent == c.parent && cadre.nom != nom &&
            cadre.place.contient(c.place))
            return i;
    }
    return Aucun;
}

constexpr const Controle* Libelle(std::string_view nom) {
    const std::size_t i = IndiceLibelle(nom);
    return i == Aucun ? nullptr : &genere::Controles[i];
}

// The pixel height of a font size in points, at 96 dots per inch: 8 points
// are 11 pixels, 10 points 13, 12 points 16.
constexpr int PixelsDePoints(int points) {
    return (points * 96 + 36) / 72;
}

} // namespace pension::disposition
