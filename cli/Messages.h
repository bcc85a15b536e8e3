// The messages of calcul-pension-cli for its user, on the standard error:
// each one line that starts with the program's name.
#pragma once

#include <string>
#include <string_view>

#include "Options.h"

namespace pension {

// A message as the standard error gets it: "calcul-pension-cli : ", the
// text, a line break. A line break or another control character in the text
// (a value or a file name quoted) is written as its escape ("\n", "\r",
// "\x1B"), so that the message stays one line whatever it quotes; a tab is
// kept.
std::string LigneMessage(std::string_view texte);

// A misuse of the command line: its message, then the help to read, the
// program's or that of the command whose rules the misuse breaks.
std::string TexteMauvaisUsage(std::string_view message, Commande commande);

// Writes the message's line on the standard error.
void Signaler(std::string_view texte);

} // namespace pension
