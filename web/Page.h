// The calculator window of the page, drawn from the window's layout (the
// front model's, read from the desktop window's stored layout): its markup
// (captions, controls in their tab order, the names screen readers give
// them), its style sheet (places, sizes, fonts, and the designed colours in
// the readable shades the page's backgrounds call for) and its layout as
// data for the page's tests. Written when the page is built.
#pragma once

#include <string>
#include <string_view>

namespace page {

// The window's markup, to stand in the page where the model page has
// "@FENETRE@"; the window's title stands in for "@TITRE_FENETRE@" and the
// application's for "@TITRE_APPLICATION@"; the page's own commands for
// "@COMMANDES@", the result fields' explanations for "@BULLES@", their
// context menu for "@MENU@", the detail for "@DETAIL@", and the media query
// of the one-column layout for "@MEDIA_UNE_COLONNE@".
std::string Page(std::string_view modele);

// The media query of the screens that take the one-column layout.
std::string MediaUneColonne();

// A control's place in the one-column layout, among the children of its
// frame (the flex order): each caption just before its field; in a frame,
// the inputs in the order they are read, the buttons from top to bottom,
// the results in the window's order from top to bottom, then what takes no
// focus; directly in the window, the page's order.
int RangUneColonne(std::string_view nom);

// The style sheet of the window's controls.
std::string FeuilleDeStyle();

// The layout as the page's tests read it: every control with its place in
// the window's client area and the element that shows it, the tab order, the
// titles and the fields' first texts.
std::string DispositionJson();

} // namespace page
