// The calculator window's look as designed, whatever fonts the system has:
// the designed fonts or free ones in their place, drawn at the designed pixel
// heights, and captions that are never cut.
#pragma once

class QWidget;

// Free fonts in place of the designed ones where these are not installed.
void SubstituerPolices();

// The fonts of the layout, given in points, drawn at the pixel heights of the
// design at 96 dots per inch, which the toolkit scales with the screen.
void PolicesEnPixels(QWidget& racine);

// Captions beside their fields end where the designed ones end, lined up
// against their fields; other captions take the size of their text.
void AjusterLibelles(QWidget& racine);
