// The toolkit's own texts in French, whatever the system's language: those
// of its dialogs (printing, saving, message boxes) and of the edits' context
// menus. The toolkit's French translations leave a few of them in English;
// the program gives these itself.
#pragma once

// Installs the toolkit's French translations and the program's own for the
// texts they leave out. Tells whether the toolkit's translations were found.
bool InstallerTextesQtFrancais();

// Whether the translations installed above have a French text for this
// source text of the toolkit.
bool TexteQtTraduit(const char* contexte, const char* source, const char* desambiguisation);
