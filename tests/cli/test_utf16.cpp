// The conversions between Windows' UTF-16 and the program's UTF-8: every
// text, halves of pairs standing alone included, goes from UTF-16 and back
// unchanged; bytes that are not UTF-8 are read as U+FFFD; a sequence cut by
// the end of a piece waits for the next.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utf16.h"

namespace {

using pension::AjouterUtf16;
using pension::Utf16SansPerte;
using pension::Utf8SansPerte;

TEST(Utf16, AllerEtRetourSansPerte) {
    struct {
        std::u16string utf16;
        std::string utf8;
    } const cas[] = {
        {u"", ""},
        {u"Clément.csv", "Clément.csv"},
        {u"cas-ł", "cas-\xC5\x82"},
        {u"日本", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {u"😀", "\xF0\x9F\x98\x80"},
        {u"\u2028", "\xE2\x80\xA8"},
        {u"𝄞", "\xF0\x9D\x84\x9E"},
        {std::u16string(1, u'\0') + u"x", std::string(1, '\0') + "x"},
        {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        // Halves standing alone: at the end, before a character, in the
        // wrong order.
        {std::u16string(1, char16_t{0xD800}), "\xED\xA0\x80"},
        {std::u16string{char16_t{0xDFFF}, u'a'}, "\xED\xBF\xBF"
                                                 "a"},
        {std::u16string{u'a', char16_t{0xDC00}, char16_t{0xD800}}, "a\xED\xB0\x80\xED\xA0\x80"},
        {std::u16string{char16_t{0xDBFF}, char16_t{0xDBFF}, char16_t{0xDC00}},
         "\xED\xAF\xBF\xF4\x8F\xB0\x80"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf8SansPerte(c.utf16), c.utf8);
        EXPECT_EQ(Utf16SansPerte(c.utf8), c.utf16);
    }
}

TEST(Utf16, OctetsQuiNeSontPasDeLUtf8) {
    const std::u16string r(1, char16_t{0xFFFD});
    struct {
        std::string utf8;
        std::u16string utf16;
    } const cas[] = {
        {"\xFF", r},
        {"a\xE9t\xE9", u"a" + r + u"t" + r}, // Latin-1
        {"\xC3", r},                         // cut at the end
        {"\xE6\x97x", r + u"x"},             // cut before a character: one U+FFFD
        {"\xC0\xAF", r + r},                 // overlong
        {"\xE0\x80\x80", r + r + r},         // overlong
        {"\xF4\x90\x80\x80", r + r + r + r}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", r + r + r + r + r},
        {"\x80\xBF", r + r}, // continuations alone
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf16SansPerte(c.utf8), c.utf16);
    }
}

// A text given in two pieces, cut anywhere: the same as given whole.
TEST(Utf16, SequenceCoupeeEntreDeuxMorceaux) {
    const std::string texte = "a\xC3\xA9\xE2\x80\xA8\xF0\x9D\x84\x9E\xED\xA0\x80z\xE6\x97";
    const std::u16string attendu = Utf16SansPerte(texte);
    for (std::size_t coupure = 0; coupure <= texte.size(); ++coupure) {
        SCOPED_TRACE(coupure);
        std::u16string sortie;
        const std::size_t lus = AjouterUtf16(texte.substr(0, coupure), sortie, false);
        ASSERT_LE(lus, coupure);
        EXPECT_GE(lus + 3, coupure);
        AjouterUtf16(texte.substr(lus), sortie, true);
        EXPECT_EQ(sortie, attendu);
    }
}

} // namespace
