// The calculator on a narrow screen: below this width the page lays the
// window out in one column (each caption with its field), with texts and
// targets a finger and an eye can use without zooming. Wider, the window
// keeps its designed places.
#pragma once

namespace pension::une_colonne {

// The widest screen (in CSS pixels) that takes the one-column layout.
inline constexpr int LargeurMaximum = 600;
// The smallest side of anything one taps, in CSS pixels.
inline constexpr int Cible = 44;
// The smallest text, in CSS pixels.
inline constexpr int Texte = 16;

} // namespace pension::une_colonne
