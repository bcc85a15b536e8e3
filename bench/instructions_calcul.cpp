// The calculation over 4096 realistic cases, once each, for callgrind to
// count the instructions of CalculerPension (bench/instructions_calcul.py):
// a count that does not depend on the machine's load, to compare two builds.
#include <cstdio>
#include <random>
#include <vector>

#include "Pension.h"

int main() {
    std::mt19937_64 g(20121);
    std::uniform_int_distribution<long> centimes(0, 40000000);
    std::uniform_int_distribution<int> annees(5, 40), situation(0, 4), allocation(0, 1),
        enfants(0, 15);
    std::vector<pension::TDonneesCalcul> cas;
    for (int i = 0; i < 4096; ++i)
        cas.push_back({static_cast<double>(centimes(g)) / 100.0, annees(g), situation(g),
                       allocation(g), enfants(g)});
    double somme = 0;
    for (const pension::TDonneesCalcul& d : cas)
        somme += pension::CalculerPension(d).NetMAF;
    std::printf("%zu cas, somme des nets %.2f\n", cas.size(), somme);
}
