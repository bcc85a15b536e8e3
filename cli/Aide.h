// The help of calcul-pension-cli and of each of its commands, made from the
// table of its options, and its version. The manual pages are written from
// this help by help2man: its layout is theirs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Options.h"

namespace pension {

// Width of the help, and of its left column (option names).
inline constexpr std::size_t LargeurAide = 80;
inline constexpr std::size_t ColonneAide = 30;

// The text broken into lines of at most `largeur` characters at its blanks
// (a word longer than that stands alone on its line). Its own line breaks are
// kept, and each of its lines keeps its indentation on the lines it becomes.
// French punctuation that stands after a blank (":", ";", "»", "?", "!")
// stays on the line of the word before it, and "«" goes with the word it
// opens.
std::string Replier(std::string_view texte, std::size_t largeur);

// The help of the program (Commande::Programme) or of one command, as
// printed, its last line ended.
std::string TexteAide(Commande commande);

// The version, with the copyright and the licence, its last line not ended.
std::string TexteVersion();

} // namespace pension
