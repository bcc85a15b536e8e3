// The encodings of the files of cases: Windows-1252 to and from UTF-8 held
// against glibc's iconv over every byte, the strict reading of UTF-8 and the
// automatic choice, and the streams that decode the input and encode the
// results a block at a time, whatever the blocks' ends cut.
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Encodage.h"

#if defined(__GLIBC__)
#include <iconv.h>
#endif

namespace pension::encodage {
namespace {

#if defined(__GLIBC__)
// One conversion by glibc's iconv; false where it refuses the text.
bool Iconv(const char* vers, const char* depuis, std::string_view texte, std::string& sortie) {
    const iconv_t c = iconv_open(vers, depuis);
    if (c == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string entree(texte);
    sortie.assign(4 * entree.size() + 4, '\0');
    char* e = entree.data();
    char* s = sortie.data();
    std::size_t ne = entree.size();
    std::size_t ns = sortie.size();
    const std::size_t r = iconv(c, &e, &ne, &s, &ns);
    iconv_close(c);
    sortie.resize(sortie.size() - ns);
    return r != static_cast<std::size_t>(-1);
}

bool IconvDisponible() {
    const iconv_t c = iconv_open("UTF-8", "WINDOWS-1252");
    if (c == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(c);
    return true;
}
#endif

std::string Utf8De(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Every byte both ways, as glibc's iconv converts it: the five bytes it
// leaves undefined read as U+FFFD (and so write back as '?'), every other
// one its character and back to itself.
TEST(Windows1252, ChaqueOctetCommeIconv) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "pas d'iconv de la glibc sur ce système";
#else
    if (!IconvDisponible())
        GTEST_SKIP() << "iconv de la glibc sans ses modules de conversion (émulateur)";
    int indefinis = 0;
    for (int o = 0; o < 256; ++o) {
        SCOPED_TRACE(o);
        const std::string octet(1, static_cast<char>(o));
        std::string nous;
        AjouterDepuisWindows1252(octet, nous);
        std::string reference;
        if (Iconv("UTF-8", "WINDOWS-1252", octet, reference)) {
            EXPECT_EQ(nous, reference);
            EXPECT_EQ(EnWindows1252(nous), octet);
            EXPECT_EQ(OctetWindows1252(DepuisOctet(static_cast<unsigned char>(o))), o);
        } else {
            ++indefinis;
            EXPECT_EQ(nous, "\xEF\xBF\xBD");
            EXPECT_EQ(EnWindows1252(nous), "?");
        }
    }
    EXPECT_EQ(indefinis, 5);

    // Characters that Windows-1252 lacks, which iconv refuses: '?' each,
    // never dropped, never a look-alike.
    for (const char32_t c :
         {char32_t{0x81}, char32_t{0x9D}, char32_t{0x100}, char32_t{0x142}, char32_t{0x2028},
          char32_t{0x20AD}, char32_t{0xFFFD}, char32_t{0x1F600}}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        std::string reference;
        EXPECT_FALSE(Iconv("WINDOWS-1252", "UTF-8", Utf8De(c), reference));
        EXPECT_EQ(EnWindows1252("a" + Utf8De(c) + "b"), "a?b");
    }
#endif
}

// The same table without a reference: the characters a French file holds,
// and the 27 of 0x80 to 0x9F.
TEST(Windows1252, TexteFrancais) {
    const std::string utf8 = "Élodie Bérénice Œuvre « ça » 10 € – naïve …";
    const std::string octets = "\xC9lodie B\xE9r\xE9nice \x8Cuvre \xAB \xE7\x61 \xBB 10 \x80 "
                               "\x96 na\xEFve \x85";
    EXPECT_EQ(EnWindows1252(utf8), octets);
    std::string relu;
    AjouterDepuisWindows1252(octets, relu);
    EXPECT_EQ(relu, utf8);
    // Bytes that are no UTF-8: one '?' for each part that cannot go on.
    EXPECT_EQ(EnWindows1252("a\xFF\xC3z\xE2\x82"), "a??z?");
}

TEST(Utf8, LectureStricte) {
    struct {
        std::string_view octets;
        bool coupe; // more bytes follow
        bool valide;
    } const cas[] = {
        {"", false, true},
        {"SMB5A,NBA\n", false, true},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", false, true},
        {"\xEF\xBB\xBF", false, true},
        {"\xE9", false, false}, // é in Windows-1252
        {"Cl\xE9ment,20", false, false},
        {"\xC0\x80", false, false},         // overlong NUL
        {"\xE0\x80\xAF", false, false},     // overlong
        {"\xED\xA0\x80", false, false},     // half of a UTF-16 pair
        {"\xF4\x90\x80\x80", false, false}, // past U+10FFFF
        {"\xF5\x80\x80\x80", false, false},
        {"\x80", false, false}, // a continuation alone
        // A sequence cut by the end of what is looked at: valid when more
        // follows, not at the end of the file.
        {"abc\xE2\x82", true, true},
        {"abc\xE2\x82", false, false},
        {"abc\xF0\x9F\x98", true, true},
        {"abc\xE2\x28", true, false}, // broken before the end
        {"abc\xE9", true, true},      // could be the start of a sequence
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.octets)) + (c.coupe ? " coupé" : ""));
        EXPECT_EQ(Utf8Valide(c.octets, c.coupe), c.valide);
    }
    // Long runs of ASCII, with the first byte that is no UTF-8 anywhere.
    std::string long_(1000, 'a');
    for (const std::size_t i : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{999}}) {
        std::string t = long_;
        t[i] = '\xE9';
        EXPECT_FALSE(Utf8Valide(t, false)) << i;
    }
    // The automatic choice: the mark decides, whatever follows.
    EXPECT_EQ(Reconnaitre("\xEF\xBB\xBF\xE9", false), Encodage::Utf8);
    EXPECT_EQ(Reconnaitre("Cl\xC3\xA9ment", false), Encodage::Utf8);
    EXPECT_EQ(Reconnaitre("Cl\xE9ment", false), Encodage::Windows1252);
    EXPECT_EQ(Reconnaitre("", false), Encodage::Utf8);
}

// A source that gives its text `morceau` bytes at a time, then fails if
// `echec`, as a disk that cannot be read further.
class SourceMorcelee : public std::streambuf {
public:
    SourceMorcelee(std::string texte, std::size_t morceau, bool echec)
        : texte_(std::move(texte)), morceau_(morceau), echec_(echec) {}

protected:
    int_type underflow() override {
        if (position_ >= texte_.size()) {
            if (echec_)
                throw std::ios_base::failure("lecture impossible");
            return traits_type::eof();
        }
        const std::size_t n = std::min(morceau_, texte_.size() - position_);
        char* d = texte_.data() + position_;
        setg(d, d, d + n);
        position_ += n;
        return traits_type::to_int_type(*d);
    }

private:
    std::string texte_;
    std::size_t morceau_;
    bool echec_;
    std::size_t position_ = 0;
};

std::string ToutLire(std::istream& in) {
    std::string lu;
    char bloc[777];
    while (in.read(bloc, sizeof bloc) || in.gcount() > 0)
        lu.append(bloc, static_cast<std::size_t>(in.gcount()));
    return lu;
}

// The input decoded as it is read, across the ends of the first part looked
// at and of the blocks, in each encoding, named or found.
TEST(EntreeDecodee, DecodeCommeUnTout) {
    std::string windows;
    std::string utf8;
    for (int i = 0; windows.size() < 3 * TailleExamen; ++i) {
        windows += i % 5 ? "Cl\xE9ment \x80 " : "\x9D\n";
        utf8 += i % 5 ? "Clément € " : "\xEF\xBF\xBD\n";
    }
    struct {
        std::string entree;
        Choix choix;
        Encodage encodage;
        std::string lu;
    } const cas[] = {
        {windows, Choix::Auto, Encodage::Windows1252, utf8},
        {windows, Choix::Windows1252, Encodage::Windows1252, utf8},
        {windows, Choix::Utf8, Encodage::Utf8, windows}, // forced: the bytes as they are
        {utf8, Choix::Auto, Encodage::Utf8, utf8},
        {"\xEF\xBB\xBF" + windows, Choix::Auto, Encodage::Utf8, "\xEF\xBB\xBF" + windows},
        // Past the part looked at, a byte that is no UTF-8 is passed on.
        {std::string(TailleExamen, 'a') + "\xE9", Choix::Auto, Encodage::Utf8,
         std::string(TailleExamen, 'a') + "\xE9"},
        {std::string(TailleExamen, 'a') + "\xE9", Choix::Windows1252, Encodage::Windows1252,
         std::string(TailleExamen, 'a') + "é"},
        // A sequence cut by the end of the part looked at is still UTF-8.
        {std::string(TailleExamen - 1, 'a') + "é", Choix::Auto, Encodage::Utf8,
         std::string(TailleExamen - 1, 'a') + "é"},
        {"", Choix::Auto, Encodage::Utf8, ""},
    };
    for (const auto& c : cas) {
        for (const std::size_t morceau : {std::size_t{1} << 20, std::size_t{4093}}) {
            SCOPED_TRACE(c.entree.substr(0, 20) + " " + std::to_string(c.entree.size()) +
                         " octets, morceaux de " + std::to_string(morceau));
            SourceMorcelee source(c.entree, morceau, false);
            std::istream brut(&source);
            EntreeDecodee entree(brut, c.choix);
            EXPECT_EQ(entree.encodage(), c.encodage);
            EXPECT_TRUE(ToutLire(entree) == c.lu);
            EXPECT_FALSE(entree.bad());
        }
    }

    // A read that fails is the stream's failure, in either encoding, after
    // what came before it (the standard library drops the part of a block
    // read when the failure cuts it).
    for (const Choix choix : {Choix::Auto, Choix::Windows1252}) {
        for (const std::size_t taille : {std::size_t{10}, 2 * TailleExamen}) {
            SCOPED_TRACE(taille);
            SourceMorcelee source(std::string(taille, 'x'), 1000, true);
            std::istream brut(&source);
            EntreeDecodee entree(brut, choix);
            const std::string lu = ToutLire(entree);
            EXPECT_LE(lu.size(), taille);
            EXPECT_EQ(lu.find_first_not_of('x'), std::string::npos);
            EXPECT_TRUE(entree.bad());
        }
    }
}

// A destination that takes `capacite` bytes and refuses the rest.
class DestinationBornee : public std::streambuf {
public:
    explicit DestinationBornee(std::size_t capacite) : capacite_(capacite) {}
    std::string recu;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::size_t pris =
            std::min<std::size_t>(static_cast<std::size_t>(n), capacite_ - recu.size());
        recu.append(s, pris);
        return static_cast<std::streamsize>(pris);
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char o = traits_type::to_char_type(c);
        return xsputn(&o, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::size_t capacite_;
};

// The results encoded as they are written, however the writes cut the
// characters, and the destination's failure this stream's.
TEST(SortieWindows1252, EncodeCommeUnTout) {
    std::string utf8;
    while (utf8.size() < 200000)
        utf8 += "Clément € ł ";
    const std::string attendu = EnWindows1252(utf8);
    for (const std::size_t morceau : {std::size_t{1}, std::size_t{2}, std::size_t{7},
                                      std::size_t{65535}, std::size_t{65537}, utf8.size()}) {
        SCOPED_TRACE(morceau);
        std::ostringstream cible;
        {
            SortieWindows1252 sortie(cible);
            for (std::size_t i = 0; i < utf8.size(); i += morceau) {
                sortie.write(utf8.data() + i,
                             static_cast<std::streamsize>(std::min(morceau, utf8.size() - i)));
                if (i % 3 == 0)
                    sortie.flush();
            }
            EXPECT_TRUE(sortie.flush());
        }
        EXPECT_TRUE(cible.str() == attendu);
    }
    // A sequence left cut at the very end shows.
    std::ostringstream cible;
    {
        SortieWindows1252 sortie(cible);
        sortie << "fin \xC3";
    }
    EXPECT_EQ(cible.str(), "fin ?");

    for (const std::size_t capacite : {std::size_t{0}, std::size_t{100}, std::size_t{70000}}) {
        DestinationBornee destination(capacite);
        std::ostream brut(&destination);
        SortieWindows1252 sortie(brut);
        sortie.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
        sortie.flush();
        EXPECT_FALSE(sortie) << capacite;
        EXPECT_LE(destination.recu.size(), capacite);
    }
}

} // namespace
} // namespace pension::encodage
