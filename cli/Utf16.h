// Texts between the UTF-16 of Windows' wide calls (the command line, file
// names, the console) and the UTF-8 the program works in, without loss
// either way: a half of a UTF-16 pair standing alone, which a Windows file
// name may hold, is written as the three bytes its code would take in UTF-8
// (the way WTF-8 does) and read back as itself, so that every name given
// opens its file. Bytes that are not UTF-8, nor such a half, are read as
// U+FFFD, one for each maximal part of a sequence that cannot go on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pension {

std::string Utf8SansPerte(std::u16string_view texte);
std::u16string Utf16SansPerte(std::string_view texte);

// Appends the UTF-16 of `texte` to `sortie`. Unless `complet`, a sequence
// cut short by the end of `texte` is left for the next call, with the bytes
// that follow it: returns the bytes read.
std::size_t AjouterUtf16(std::string_view texte, std::u16string& sortie, bool complet);

} // namespace pension
