#include "Lot.h"

#include "LotInterne.h"

#if CALCUL_PENSION_TACHES

#include <algorithm>
#include <cfenv>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Csv.h"

namespace pension::lot {

namespace {

// The records of a batch side by side, written and read in order: the
// thread that reads them and the one that computes them each keep a record
// of their own, and the batch's memory is gone through once each way.
class Enregistrements {
public:
    std::size_t nb() const { return rangs_.size(); }
    std::size_t octets() const { return contenus_.size() + 4 * fins_.size(); }
    void effacer() {
        contenus_.clear();
        fins_.clear();
        rangs_.clear();
    }
    void ajouter(const csv::Enregistrement& e) {
        rangs_.push_back(
            {contenus_.size(), fins_.size(), e.nbChamps, e.ligne, e.probleme, e.champTropLong});
        contenus_.append(e.contenu);
        fins_.insert(fins_.end(), e.fins.begin(),
                     e.fins.begin() + static_cast<std::ptrdiff_t>(e.nbChamps));
    }
    // The record of rank `i`, into `e`.
    void lire(std::size_t i, csv::Enregistrement& e) const {
        const Rang& r = rangs_[i];
        const std::size_t fin = i + 1 < rangs_.size() ? rangs_[i + 1].contenu : contenus_.size();
        e.contenu.assign(contenus_, r.contenu, fin - r.contenu);
        e.fins.assign(fins_.begin() + static_cast<std::ptrdiff_t>(r.fins),
                      fins_.begin() + static_cast<std::ptrdiff_t>(r.fins + r.nbChamps));
        e.nbChamps = r.nbChamps;
        e.ligne = r.ligne;
        e.probleme = r.probleme;
        e.champTropLong = r.champTropLong;
    }

private:
    struct Rang {
        std::size_t contenu, fins, nbChamps;
        long long ligne;
        csv::Probleme probleme;
        csv::NumeroChamp champTropLong;
    };
    std::string contenus_;
    std::vector<std::uint32_t> fins_;
    std::vector<Rang> rangs_;
};

// A batch of rows handed to a thread: their records, then the rows written
// and counted.
struct Paquet {
    Enregistrements enregistrements;
    Sortie sortie;
    Bilan bilan;
    bool fait = false;
};

// A record written on its own: over OctetsGros or ChampsGros.
bool Gros(const csv::Enregistrement& e) {
    return e.contenu.size() > OctetsGros || e.nbChamps > ChampsGros;
}

// The batches in flight at most: two for each thread and the one being
// read, up to 17, so that the memory they hold stays the same whatever the
// number of threads (past 8 threads, the reading is as fast as they go).
constexpr unsigned PaquetsEnVol = 17;

// The threads that compute the batches, and the ring of the batches in
// flight: the reading fills them in order, the threads compute them in any
// order, the writing takes them in order. The reading thread is one of the
// `taches`: where it would wait for a batch to write, it computes the next
// batch that no thread has taken. The other threads compute in the
// floating-point environment of the reading thread.
class Atelier {
public:
    Atelier(const Contexte& c, unsigned taches) : contexte_(c), redacteur_(c) {
        std::fegetenv(&environnement_);
        for (unsigned i = 0; i < std::min(2 * taches + 1, PaquetsEnVol); ++i)
            paquets_.push_back(std::make_unique<Paquet>());
        for (unsigned i = 1; i < taches; ++i)
            fils_.emplace_back([this] { travailler(); });
    }
    ~Atelier() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            arret_ = true;
        }
        travail_.notify_all();
        for (std::thread& f : fils_)
            f.join();
    }
    Atelier(const Atelier&) = delete;
    Atelier& operator=(const Atelier&) = delete;

    bool plein() const { return soumis_ - ecrits_ == paquets_.size(); }
    // The batch to fill next, emptied; the ring is not full.
    Paquet& aRemplir() {
        Paquet& p = *paquets_[soumis_ % paquets_.size()];
        p.enregistrements.effacer();
        p.sortie.effacer();
        p.bilan = {};
        return p;
    }
    void soumettre() {
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            ++soumis_;
        }
        travail_.notify_one();
    }
    // Writes the batches done in order, from the oldest not written, and
    // waits for the oldest while more than `enVol` remain in flight,
    // computing meanwhile the batches that no thread has taken. False once
    // a write has failed.
    bool ecrire(Sortie& sortie, Bilan& bilan, std::size_t enVol) {
        while (ecrits_ < soumis_) {
            Paquet& p = *paquets_[ecrits_ % paquets_.size()];
            {
                std::unique_lock<std::mutex> verrou(mutex_);
                if (!p.fait && soumis_ - ecrits_ <= enVol)
                    return true;
                while (!p.fait) {
                    if (prochain_ < soumis_) {
                        const std::size_t rang = prochain_++;
                        verrou.unlock();
                        calculer(rang, redacteur_, enregistrement_);
                        verrou.lock();
                    } else {
                        fait_.wait(verrou);
                    }
                }
                p.fait = false;
            }
            ++ecrits_;
            bilan += p.bilan;
            if (!p.sortie.rejouer(sortie))
                return false;
            octets_ += p.sortie.tampon().size();
            lignes_ += p.enregistrements.nb();
            p.sortie.alleger(std::size_t{1} << 18);
        }
        return true;
    }
    std::size_t taille() const { return paquets_.size(); }
    // The reading thread's own.
    Redacteur& redacteur() { return redacteur_; }
    // The output's bytes a row so far, for the size of the batches.
    double octetsParLigne() const {
        return lignes_ == 0 ? 0 : static_cast<double>(octets_) / static_cast<double>(lignes_);
    }

private:
    // Computes the batch of rank `rang`, then marks it done.
    void calculer(std::size_t rang, Redacteur& redacteur, csv::Enregistrement& e) {
        Paquet& p = *paquets_[rang % paquets_.size()];
        for (std::size_t i = 0; i < p.enregistrements.nb(); ++i) {
            p.enregistrements.lire(i, e);
            redacteur.ecrire(p.sortie, e, p.bilan);
            p.sortie.peutVider();
        }
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            p.fait = true;
        }
        fait_.notify_one();
    }

    void travailler() {
        std::fesetenv(&environnement_);
        Redacteur redacteur(contexte_);
        csv::Enregistrement e;
        for (;;) {
            std::size_t rang = 0;
            {
                std::unique_lock<std::mutex> verrou(mutex_);
                travail_.wait(verrou, [&] { return arret_ || prochain_ < soumis_; });
                if (arret_)
                    return;
                rang = prochain_++;
            }
            calculer(rang, redacteur, e);
        }
    }

    const Contexte& contexte_;
    Redacteur redacteur_;                // the reading thread's
    csv::Enregistrement enregistrement_; // the reading thread's
    std::fenv_t environnement_;
    std::vector<std::unique_ptr<Paquet>> paquets_;
    std::vector<std::thread> fils_;
    std::mutex mutex_;
    std::condition_variable travail_; // a batch to compute, or the end
    std::condition_variable fait_;    // a batch computed
    bool arret_ = false;
    // Batches counted from the start: handed to the threads, taken by one,
    // written. Only the reading thread changes soumis_ and ecrits_.
    std::size_t soumis_ = 0;
    std::size_t prochain_ = 0;
    std::size_t ecrits_ = 0;
    std::size_t octets_ = 0;
    long long lignes_ = 0;
};

} // namespace

bool TraiterLignesEnParallele(Lecture& lecture, const Contexte& c, unsigned taches,
                              std::size_t lignesParPaquet, Sortie& sortie, Bilan& bilan) {
    constexpr std::size_t OctetsLus = std::size_t{1} << 14;
    constexpr double OctetsEcrits = 1 << 16;
    Atelier atelier(c, taches);
    csv::Enregistrement e;
    std::size_t lignesMax = lignesParPaquet != 0 ? lignesParPaquet : 64;
    bool ecrit = true;
    bool fin = false;
    while (ecrit && !fin) {
        if (atelier.plein()) {
            // The oldest batch must be out before another can be read.
            ecrit = atelier.ecrire(sortie, bilan, atelier.taille() - 1);
            continue;
        }
        Paquet& p = atelier.aRemplir();
        bool long_ = false;
        while (p.enregistrements.nb() < lignesMax && p.enregistrements.octets() < OctetsLus) {
            if (!lecture.lire(e)) {
                fin = true;
                break;
            }
            if (Gros(e)) {
                long_ = true;
                break;
            }
            p.enregistrements.ajouter(e);
        }
        if (p.enregistrements.nb() > 0)
            atelier.soumettre();
        ecrit = atelier.ecrire(sortie, bilan, long_ ? 0 : std::numeric_limits<std::size_t>::max());
        if (ecrit && long_) {
            atelier.redacteur().ecrire(sortie, e, bilan);
            ecrit = sortie.peutVider();
        }
        if (lignesParPaquet == 0 && atelier.octetsParLigne() > 0)
            lignesMax = static_cast<std::size_t>(
                std::clamp(OctetsEcrits / atelier.octetsParLigne(), 16.0, 1024.0));
    }
    return ecrit && atelier.ecrire(sortie, bilan, 0);
}

} // namespace pension::lot

#endif
