#include "Ouverture.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "LigneCommande.h"

namespace {

// A message of the toolkit held back while the application is constructed.
struct MessageRetenu {
    QtMsgType type;
    const char* categorie; // the logging categories' names are static
    QString texte;
};

// The toolkit may write from its own threads while the application is
// constructed.
std::mutex Verrou;
QList<MessageRetenu>* Retenus = nullptr;
QtMessageHandler Precedent = nullptr;
std::string PlateformeDemandee;

// The platform named by the command line or the environment: its first
// choice, without its options ("wayland;xcb", "xcb:option").
std::string Plateforme(int argc, char** argv) {
    QByteArray nom = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if ((a == "-platform" || a == "--platform") && i + 1 < argc)
            nom = argv[i + 1];
        else if (a.substr(0, 10) == "-platform=" || a.substr(0, 11) == "--platform=")
            nom = QByteArray(argv[i]).mid(a.find('=') + 1);
    }
    return nom.split(';').first().split(':').first().toStdString();
}

// The platform the toolkit said it has no plugin for, from its own warning
// ("Could not find the Qt platform plugin "name" in ..."); empty if it found
// the plugin.
std::string PlateformeIntrouvable() {
    for (const MessageRetenu& m : *Retenus) {
        if (m.texte.contains(QLatin1String("Could not find the Qt platform plugin")))
            return m.texte.section(QLatin1Char('"'), 1, 1).toStdString();
    }
    return {};
}

std::string Variable(const char* nom, const char* valeur) {
    return valeur != nullptr && *valeur != '\0' ? std::string(nom) + "=" + valeur
                                                : std::string(nom) + " non défini";
}

// The line written when the platform cannot be opened. `introuvable` is the
// name of a platform the toolkit has no plugin for, empty when the plugin was
// found but could not reach its display; the platform asked for (empty if
// none was) tells which display variables to show.
std::string MessageSansEcran(const std::string& introuvable, const std::string& plateforme,
                             const char* display, const char* waylandDisplay) {
    std::string ligne = std::string(ProgrammeFenetre) + " : la fenêtre ne peut s'ouvrir, ";
    if (!introuvable.empty())
        return ligne + "la plateforme graphique « " + introuvable + " » est introuvable.";
    ligne += "aucun écran n'est accessible (";
    if (plateforme == "xcb")
        ligne += Variable("DISPLAY", display);
    else if (plateforme.rfind("wayland", 0) == 0)
        ligne += Variable("WAYLAND_DISPLAY", waylandDisplay);
    else
        ligne += Variable("DISPLAY", display) + ", " + Variable("WAYLAND_DISPLAY", waylandDisplay);
    return ligne + ") ; sans écran, le calcul se fait avec calcul-pension-cli.";
}

void RetenirMessage(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    std::unique_lock verrou(Verrou);
    if (Retenus == nullptr) {
        // The construction is over: passed on at once.
        verrou.unlock();
        Precedent(type, contexte, texte);
        return;
    }
    if (type == QtFatalMsg) {
        // The toolkit could not open any platform: it would abort.
        const std::string ligne =
            MessageSansEcran(PlateformeIntrouvable(), PlateformeDemandee, std::getenv("DISPLAY"),
                             std::getenv("WAYLAND_DISPLAY")) +
            "\n";
        std::fwrite(ligne.data(), 1, ligne.size(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    Retenus->append({type, contexte.category, texte});
}

} // namespace

std::unique_ptr<QApplication> OuvrirApplication(int& argc, char** argv) {
    QList<MessageRetenu> retenus;
    PlateformeDemandee = Plateforme(argc, argv);
    {
        const std::lock_guard verrou(Verrou);
        Retenus = &retenus;
        Precedent = qInstallMessageHandler(RetenirMessage);
    }
    auto application = std::make_unique<QApplication>(argc, argv);
    {
        const std::lock_guard verrou(Verrou);
        qInstallMessageHandler(Precedent);
        Retenus = nullptr;
    }
    for (const MessageRetenu& m : retenus)
        Precedent(m.type, QMessageLogContext(nullptr, 0, nullptr, m.categorie), m.texte);
    return application;
}
