// The window program's command line, read before the toolkit starts: help,
// version and a refused option are answered without opening anything, so
// without a display.
#pragma once

#include <iosfwd>
#include <optional>

inline constexpr const char* ProgrammeFenetre = "calcul-pension";

// Reads the arguments. Returns the exit status when the command line is
// answered here: the help or the version on `sortie`, status 0; an unknown
// option or an unexpected argument, one line and a hint on `erreurs`, status
// 2. Returns nothing when the program is to start; the toolkit's own options
// (-style, -platform, -display...) are left to it.
std::optional<int> RepondreLigneCommande(int argc, const char* const* argv, std::ostream& sortie,
                                         std::ostream& erreurs);
