// The calculator window's layout: its controls, their places, texts, fonts,
// designed colours and tab order, as the stored layout of the desktop window
// gives them (ui/RetUnit.ui, read when the program is built). The window,
// the page and the command-line calculator take from here every caption,
// place and order they show, so that a control moved or renamed in the
// stored layout moves or changes everywhere.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "DispositionGeneree.h"
#include "DispositionTypes.h"

namespace pension::disposition {

constexpr std::span<const Controle> Controles() {
    return genere::Controles;
}

// The control of that name, or none.
constexpr const Controle* Trouver(std::string_view nom) {
    for (const Controle& c : genere::Controles)
        if (c.nom == nom)
            return &c;
    return nullptr;
}

// The control of that name, which the layout must have.
constexpr const Controle& Nomme(std::string_view nom) {
    const Controle* c = Trouver(nom);
    if (c == nullptr)
        throw "control missing from the window's layout";
    return *c;
}

// The window itself, the first control of the layout.
constexpr const Controle& Fenetre() {
    return genere::Controles[0];
}

// The place of a control in the window's client area: its own place moved by
// its parents'.
constexpr Rectangle PlaceDansFenetre(std::string_view nom) {
    const Controle* c = &Nomme(nom);
    Rectangle r = c->place;
    while (!c->parent.empty() && c->parent != Fenetre().nom) {
        c = &Nomme(c->parent);
        r.x += c->place.x;
        r.y += c->place.y;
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
constexpr const Controle* Libelle(std::string_view nom) {
    const Controle& c = Nomme(nom);
    for (const Controle& l : genere::Controles)
        if (l.genre == Genre::Libelle && l.compagnon == nom)
            return &l;
    for (const Controle& cadre : genere::Controles)
        if (cadre.genre == Genre::Cadre && cadre.parent == c.parent && cadre.nom != nom &&
            cadre.place.contient(c.place))
            return &cadre;
    return nullptr;
}

// The pixel height of a font size in points, at 96 dots per inch: 8 points
// are 11 pixels, 10 points 13, 12 points 16.
constexpr int PixelsDePoints(int points) {
    return (points * 96 + 36) / 72;
}

} // namespace pension::disposition
