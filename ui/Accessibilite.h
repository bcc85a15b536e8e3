// How screen readers see the program's windows: windows announced as
// windows, the calculator's combo boxes by their names, and each control of
// the calculator window named after the caption the window's layout gives it.
#pragma once

class QWidget;

// Installs the accessibility of the windows and combo boxes, before any
// control exists, so that screen readers see each one as it is meant to be
// seen from the start.
void InstallerAccessibiliteFenetres();

// Names the controls of the calculator window for screen readers: frames and
// radio groups by their titles; a combo box's text by its caption, and the
// combo box itself by the frame behind it when that is what names it;
// pictures by the application title. Captions with a buddy name their field
// through the toolkit already.
void NommerPourLesLecteurs(QWidget& fenetre);
