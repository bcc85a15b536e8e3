// The encodings of the files of cases: UTF-8, with or without its byte-order
// mark, and Windows-1252, in which older spreadsheets export. Inside the
// program every text is UTF-8: a file of Windows-1252 is decoded as it is
// read, and the results are encoded back as they are written, so that the
// output is in the encoding of the input, error messages included.
//
// The conversion is this program's own, a table of the 32 characters in
// which Windows-1252 differs from Latin-1 (0x80 to 0x9F), rather than the
// system's: the cross-built arm64 program has no conversion modules to load
// under QEMU (iconv_open fails), emscripten's iconv writes '*' for a
// character Windows-1252 lacks without a word, and Windows' own conversion
// puts look-alike characters in its place ("best fit"). None gives the same
// bytes on every build; the table does, and the tests hold it against
// glibc's iconv over all 256 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace pension::encodage {

enum class Encodage { Utf8, Windows1252 };

// The encoding asked for: found from the file's first bytes, or named.
enum class Choix { Auto, Utf8, Windows1252 };

// The names the command line takes, with what each means.
struct TEncodageNomme {
    std::string_view nom;
    Encodage encodage;
    std::string_view sens;
};
inline constexpr std::array<TEncodageNomme, 2> Encodages = {{
    {"utf-8", Encodage::Utf8,
     "UTF-8, avec ou sans marque d'ordre des octets (gardée en sortie), les octets repris tels "
     "quels"},
    {"windows-1252", Encodage::Windows1252,
     "Windows-1252 (« ANSI » des tableurs de Windows en français) ; un caractère qu'il n'a pas "
     "s'écrit « ? »"},
}};
inline constexpr std::string_view NomAuto = "auto";

// How much of the input the automatic choice looks at before anything is
// written.
inline constexpr std::size_t TailleExamen = std::size_t{256} << 10;

// What the automatic choice does.
std::string SensAuto();

inline constexpr std::string_view MarqueUtf8 = "\xEF\xBB\xBF";

// Written for a character the output's encoding cannot hold.
inline constexpr char Substitut = '?';

// Whether the bytes are strict UTF-8: no overlong form, no half of a UTF-16
// pair, nothing past U+10FFFF. A sequence cut short by the end of the bytes
// counts as valid when more bytes follow (`coupe`), as at the end of the
// part looked at.
bool Utf8Valide(std::string_view octets, bool coupe);

// The automatic choice, from the first bytes of the input (`coupe`: the
// input goes on after them): UTF-8 for a file that starts with its mark or
// whose first bytes are UTF-8, Windows-1252 otherwise.
Encodage Reconnaitre(std::string_view debut, bool coupe);

// The character that a byte of Windows-1252 stands for; U+FFFD for the five
// bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t DepuisOctet(unsigned char octet);

// The byte of Windows-1252 for a character, or -1 where it has none.
int OctetWindows1252(char32_t c);

// The character of a UTF-8 text at byte `i`: its code point and its length;
// for bytes that start no strict sequence, not `valide`, and `longueur` the
// bytes of the part that cannot go on.
struct TCaractere {
    char32_t point = 0;
    std::size_t longueur = 1;
    bool valide = false;
};
TCaractere LireCaractere(std::string_view texte, std::size_t i);

// Appends the UTF-8 of bytes of Windows-1252.
void AjouterDepuisWindows1252(std::string_view octets, std::string& utf8);

// Appends the Windows-1252 of a UTF-8 text, each character it lacks (and
// each byte that is no UTF-8) written as Substitut. Unless `complet`, a
// sequence cut short by the end of `utf8` is left for the next call: returns
// the bytes read.
std::size_t AjouterEnWindows1252(std::string_view utf8, std::string& sortie, bool complet);

std::string EnWindows1252(std::string_view utf8);

// The input of the batch, in UTF-8 whatever its encoding. The first bytes
// of the source (up to TailleExamen) are read at once, to choose the
// encoding when it is not named, and served first; then the rest, a block
// at a time. A read error of the source is one of this stream.
class EntreeDecodee : public std::istream {
public:
    EntreeDecodee(std::istream& source, Choix choix);
    ~EntreeDecodee() override;
    Encodage encodage() const;

private:
    class Tampon;
    std::unique_ptr<Tampon> tampon_;
};

// The results, written in Windows-1252 to `cible` as the UTF-8 given
// arrives: in blocks, each pushed through to `cible` when this stream is
// flushed, its failures this stream's.
class SortieWindows1252 : public std::ostream {
public:
    explicit SortieWindows1252(std::ostream& cible);
    ~SortieWindows1252() override;

private:
    class Tampon;
    std::unique_ptr<Tampon> tampon_;
};

} // namespace pension::encodage
