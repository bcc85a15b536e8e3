// The texts of the progress line of the batch: sizes, times left, the line
// with and without the size of the input.
#include <gtest/gtest.h>

#include "Progression.h"

namespace pension {
namespace {

TEST(Avancement, Tailles) {
    struct {
        long long octets;
        const char* texte;
    } const cas[] = {
        {0, "0 o"},           {812, "812 o"},       {1023, "1023 o"},       {1024, "1,0 Kio"},
        {10188, "9,9 Kio"},   {10200, "10 Kio"},    {1048064, "1,0 Mio"}, // 1023.5 KiB: rounded, a
                                                                          // MiB
        {6501171, "6,2 Mio"}, {25165824, "24 Mio"}, {1LL << 40, "1,0 Tio"}, {1LL << 52, "4096 Tio"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteTaille(c.octets), c.texte) << c.octets;
}

TEST(Avancement, Durees) {
    struct {
        double secondes;
        const char* texte;
    } const cas[] = {
        {0, "0 s"},           {0.4, "0 s"},         {28.4, "28 s"},
        {59.6, "1 min 00 s"}, {245, "4 min 05 s"},  {3599, "59 min 59 s"},
        {3600, "1 h 00 min"}, {7620, "2 h 07 min"}, {-3, "0 s"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteDuree(c.secondes), c.texte) << c.secondes;
}

TEST(Avancement, Ligne) {
    // The size known: the share read and the time left at the rate so far.
    EXPECT_EQ(TexteAvancement(250000, 6501171, 25165824, 10),
              "calcul-pension-cli : 250000 lignes, 6,2 Mio sur 24 Mio (25 %), 25000 lignes/s, "
              "reste 29 s");
    // Unknown (a pipe): the size read alone.
    EXPECT_EQ(TexteAvancement(1, 812, std::nullopt, 1),
              "calcul-pension-cli : 1 ligne, 812 o, 1 ligne/s");
    EXPECT_EQ(TexteAvancement(0, 0, std::nullopt, 1.2),
              "calcul-pension-cli : 0 ligne, 0 o, 0 ligne/s");
    // Nothing read yet of a known size: no time left to give; an empty
    // file, nor a share.
    EXPECT_EQ(TexteAvancement(0, 0, 1000, 2), "calcul-pension-cli : 0 ligne, 0 o sur 1000 o (0 %), "
                                              "0 ligne/s");
    EXPECT_EQ(TexteAvancement(0, 0, 0, 2), "calcul-pension-cli : 0 ligne, 0 o, 0 ligne/s");
    // A file that grows while it is read: no more than all of it.
    EXPECT_EQ(TexteAvancement(10, 2048, 1024, 1),
              "calcul-pension-cli : 10 lignes, 2,0 Kio sur 1,0 Kio (100 %), 10 lignes/s");
}

} // namespace
} // namespace pension
