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
// application's for "@TITRE_APPLICATION@".
std::string Page(std::string_view modele);

// The style sheet of the window's controls.
std::string FeuilleDeStyle();

// The layout as the page's tests read it: every control with its place in
// the window's client area and the element that shows it, the tab order, the
// titles and the fields' first texts.
std::string DispositionJson();

} // namespace page
