#include "Encodage.h"

#include <algorithm>

namespace pension::encodage {

namespace {

constexpr char32_t Remplacement = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F, where it differs from Latin-1; 0 for the
// five bytes it leaves undefined. Every other byte is its own code point.
constexpr std::array<char16_t, 32> Plage80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

// The UTF-8 of each byte, worked out once: its length, then its bytes.
struct Utf8Octet {
    unsigned char longueur = 0;
    char octets[3] = {};
};

constexpr void Coder(char32_t c, Utf8Octet& u) {
    if (c < 0x80) {
        u.longueur = 1;
        u.octets[0] = static_cast<char>(c);
    } else if (c < 0x800) {
        u.longueur = 2;
        u.octets[0] = static_cast<char>(0xC0 | (c >> 6));
        u.octets[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        u.longueur = 3;
        u.octets[0] = static_cast<char>(0xE0 | (c >> 12));
        u.octets[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        u.octets[2] = static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t Point(unsigned char octet) {
    if (octet < 0x80 || octet >= 0xA0)
        return octet;
    const char16_t c = Plage80[octet - 0x80];
    return c == 0 ? Remplacement : c;
}

constexpr std::array<Utf8Octet, 256> TableUtf8 = [] {
    std::array<Utf8Octet, 256> t{};
    for (unsigned i = 0; i < 256; ++i)
        Coder(Point(static_cast<unsigned char>(i)), t[i]);
    return t;
}();

// The byte of Windows-1252 for a code point, or -1.
int Octet(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t i = 0; i < Plage80.size(); ++i) {
        if (Plage80[i] != 0 && Plage80[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool Suite(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The strict UTF-8 sequence at s[i]: its length, and its code point, or 0
// when no sequence starts there (then `lus` is the bytes of the maximal part
// that cannot go on), or when it is cut short by the end (`coupee`).
struct Sequence {
    std::size_t longueur = 0;
    std::size_t lus = 1;
    bool coupee = false;
    char32_t point = 0;
};

Sequence LireSequence(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    Sequence r;
    if (c < 0x80) {
        r.longueur = 1;
        r.point = c;
        return r;
    }
    // The length, and the range of the second byte, narrower than that of
    // the others after some first bytes: no overlong form, no half of a
    // pair (ED A0 to ED BF), nothing past U+10FFFF.
    std::size_t longueur = 0;
    unsigned char bas = 0x80;
    unsigned char haut = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        longueur = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        longueur = 3;
        bas = c == 0xE0 ? 0xA0 : 0x80;
        haut = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        longueur = 4;
        bas = c == 0xF0 ? 0x90 : 0x80;
        haut = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return r;
    }
    std::size_t lus = 1;
    while (lus < longueur && i + lus < s.size()) {
        const auto o = static_cast<unsigned char>(s[i + lus]);
        if (!Suite(o) || (lus == 1 && (o < bas || o > haut)))
            break;
        ++lus;
    }
    r.lus = lus;
    if (lus < longueur) {
        r.coupee = i + lus == s.size();
        return r;
    }
    char32_t point = c & (0xFF >> (longueur + 1));
    for (std::size_t k = 1; k < longueur; ++k)
        point = (point << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    r.longueur = longueur;
    r.point = point;
    return r;
}

} // namespace

bool Utf8Valide(std::string_view octets, bool coupe) {
    std::size_t i = 0;
    while (i < octets.size()) {
        // Runs of ASCII, the most of most files, eight bytes at a time.
        while (i + 8 <= octets.size()) {
            unsigned char ou = 0;
            for (std::size_t k = 0; k < 8; ++k)
                ou |= static_cast<unsigned char>(octets[i + k]);
            if (ou & 0x80)
                break;
            i += 8;
        }
        if (i == octets.size())
            break;
        const Sequence s = LireSequence(octets, i);
        if (s.longueur == 0)
            return coupe && s.coupee;
        i += s.longueur;
    }
    return true;
}

std::string SensAuto() {
    return "UTF-8 si le fichier commence par sa marque d'ordre des octets ou si ses " +
           std::to_string(TailleExamen >> 10) + " premiers Kio sont de l'UTF-8, Windows-1252 sinon";
}

Encodage Reconnaitre(std::string_view debut, bool coupe) {
    if (debut.starts_with(MarqueUtf8) || Utf8Valide(debut, coupe))
        return Encodage::Utf8;
    return Encodage::Windows1252;
}

char32_t DepuisOctet(unsigned char octet) {
    return Point(octet);
}

int OctetWindows1252(char32_t c) {
    return Octet(c);
}

TCaractere LireCaractere(std::string_view texte, std::size_t i) {
    const Sequence s = LireSequence(texte, i);
    if (s.longueur == 0)
        return {0, s.lus, false};
    return {s.point, s.longueur, true};
}

void AjouterDepuisWindows1252(std::string_view octets, std::string& utf8) {
    const std::size_t debut = utf8.size();
    utf8.resize(debut + 3 * octets.size());
    char* d = utf8.data() + debut;
    for (const char o : octets) {
        const Utf8Octet& u = TableUtf8[static_cast<unsigned char>(o)];
        d[0] = u.octets[0];
        d[1] = u.octets[1];
        d[2] = u.octets[2];
        d += u.longueur;
    }
    utf8.resize(static_cast<std::size_t>(d - utf8.data()));
}

std::size_t AjouterEnWindows1252(std::string_view utf8, std::string& sortie, bool complet) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // Runs of ASCII as they are.
            std::size_t j = i + 1;
            while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80)
                ++j;
            sortie.append(utf8.substr(i, j - i));
            i = j;
            continue;
        }
        const Sequence s = LireSequence(utf8, i);
        if (s.longueur == 0) {
            if (s.coupee && !complet)
                return i; // the rest comes with the next call
            sortie += Substitut;
            i += s.lus;
            continue;
        }
        const int octet = Octet(s.point);
        sortie += octet < 0 ? Substitut : static_cast<char>(octet);
        i += s.longueur;
    }
    return i;
}

std::string EnWindows1252(std::string_view utf8) {
    std::string sortie;
    sortie.reserve(utf8.size());
    AjouterEnWindows1252(utf8, sortie, true);
    return sortie;
}

// ---------------------------------------------------------------- input

namespace {

// The blocks read from the source once the first bytes are served.
constexpr std::size_t TailleBloc = std::size_t{1} << 16;

} // namespace

class EntreeDecodee::Tampon : public std::streambuf {
public:
    Tampon(std::istream& source, Choix choix, std::istream& flux) : source_(source), flux_(flux) {
        lire(TailleExamen);
        switch (choix) {
        case Choix::Auto:
            encodage_ = Reconnaitre(brut_, !fin_);
            break;
        case Choix::Utf8:
            encodage_ = Encodage::Utf8;
            break;
        case Choix::Windows1252:
            encodage_ = Encodage::Windows1252;
            break;
        }
    }

    Encodage encodage() const { return encodage_; }

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (lu_ == brut_.size()) {
                if (fin_) {
                    // The source's error is the stream's, once all it gave
                    // is read.
                    if (erreur_)
                        flux_.setstate(std::ios::badbit);
                    return traits_type::eof();
                }
                lire(TailleBloc);
                continue;
            }
            if (encodage_ == Encodage::Utf8) {
                // The bytes as they are, from the block itself.
                setg(brut_.data() + lu_, brut_.data() + lu_, brut_.data() + brut_.size());
                lu_ = brut_.size();
            } else {
                const std::size_t n = std::min(TailleBloc, brut_.size() - lu_);
                decode_.clear();
                AjouterDepuisWindows1252(std::string_view(brut_).substr(lu_, n), decode_);
                lu_ += n;
                setg(decode_.data(), decode_.data(), decode_.data() + decode_.size());
            }
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    // The next `taille` bytes of the source, or what is left of them. The
    // buffer of the first bytes serves to the end: given back, it would make
    // the allocator serve the blocks of the reading after it from its heap,
    // which costs more than it.
    void lire(std::size_t taille) {
        brut_.resize(taille);
        source_.read(brut_.data(), static_cast<std::streamsize>(taille));
        brut_.resize(static_cast<std::size_t>(source_.gcount()));
        lu_ = 0;
        if (source_.bad())
            erreur_ = true;
        if (!source_)
            fin_ = true;
    }

    std::istream& source_;
    std::istream& flux_;
    Encodage encodage_ = Encodage::Utf8;
    std::string brut_;   // bytes of the source read
    std::size_t lu_ = 0; // of brut_, served or decoded
    std::string decode_; // the UTF-8 of a block of Windows-1252
    bool fin_ = false;   // the source gives nothing more
    bool erreur_ = false;
};

EntreeDecodee::EntreeDecodee(std::istream& source, Choix choix) : std::istream(nullptr) {
    tampon_ = std::make_unique<Tampon>(source, choix, *this);
    rdbuf(tampon_.get());
}

EntreeDecodee::~EntreeDecodee() = default;

Encodage EntreeDecodee::encodage() const {
    return tampon_->encodage();
}

// ---------------------------------------------------------------- output

class SortieWindows1252::Tampon : public std::streambuf {
public:
    explicit Tampon(std::ostream& cible) : cible_(cible) { octets_.reserve(TailleBloc + 4096); }

    ~Tampon() override {
        // Nothing is cut short at the end of what is written; should a
        // sequence be, it shows.
        if (!reste_.empty() && !echec_) {
            octets_.append(reste_.size(), Substitut);
            reste_.clear();
            envoyer();
        }
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return ajouter(std::string_view(s, static_cast<std::size_t>(n))) ? n : std::streamsize{0};
    }

    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char octet = traits_type::to_char_type(c);
        return ajouter(std::string_view(&octet, 1)) ? c : traits_type::eof();
    }

    int sync() override {
        if (!envoyer())
            return -1;
        cible_.flush();
        echec_ = !cible_;
        return echec_ ? -1 : 0;
    }

private:
    // Converts the text and sends out each block. A sequence cut short at
    // the end of the text waits for the bytes of the next one.
    bool ajouter(std::string_view texte) {
        if (echec_)
            return false;
        std::size_t i = 0;
        if (!reste_.empty()) {
            // The sequence left over, with the bytes that may complete it.
            const std::size_t pris = std::min<std::size_t>(texte.size(), 3);
            std::string suite = reste_;
            suite.append(texte.substr(0, pris));
            const std::size_t lus = AjouterEnWindows1252(suite, octets_, false);
            if (lus == 0) {
                reste_ = std::move(suite); // still cut short: the text was all of it
                return true;
            }
            i = lus - reste_.size();
            reste_.clear();
        }
        while (i < texte.size()) {
            // In blocks; a sequence cut by a block's end is read again with
            // the next, and one cut by the text's end waits.
            const std::string_view morceau = texte.substr(i, TailleBloc);
            const std::size_t lus = AjouterEnWindows1252(morceau, octets_, false);
            if (lus < morceau.size() && i + morceau.size() == texte.size()) {
                reste_.assign(morceau.substr(lus));
                i = texte.size();
            } else {
                i += lus;
            }
            if (octets_.size() >= TailleBloc && !envoyer())
                return false;
        }
        return true;
    }

    bool envoyer() {
        if (echec_)
            return false;
        if (!octets_.empty())
            cible_.write(octets_.data(), static_cast<std::streamsize>(octets_.size()));
        octets_.clear();
        echec_ = !cible_;
        return !echec_;
    }

    std::ostream& cible_;
    std::string octets_; // converted, not yet sent
    std::string reste_;  // a sequence cut short at the end of the last text
    bool echec_ = false;
};

SortieWindows1252::SortieWindows1252(std::ostream& cible) : std::ostream(nullptr) {
    tampon_ = std::make_unique<Tampon>(cible);
    rdbuf(tampon_.get());
}

SortieWindows1252::~SortieWindows1252() = default;

} // namespace pension::encodage
