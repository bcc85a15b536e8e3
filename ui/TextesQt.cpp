/*
 * Installs two translators on the application: the toolkit's French catalogue, loaded from the
 * toolkit's translations directory, and one that answers only from the Complements table.
 * Installation runs once per process; later calls just repeat its result. TexteQtTraduit asks both
 * translators directly for one source text and reports whether either has French for it.
 */
#include "TextesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

struct Traduction {
    const char* contexte;
    const char* source;
    const char* francais;
    // The empty default lets entries without a disambiguation match calls that pass none, since
    // translate maps a null disambiguation to the empty string.
    const char* desambiguisation = "";
};

// What the toolkit's French translations leave in English in the dialogs
// the program opens: the print dialog's options and its printer's
// properties, and the kinds of entries of the file dialog.
constexpr Traduction Complements[] = {
    {"QPrintSettingsOutput", "Pages", "Pages"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indiquez des pages ou des intervalles séparés par des virgules ; un intervalle s'écrit "
     "avec deux nombres séparés par un tiret. Par exemple, 3,5-7,9 imprime les pages 3, 5, 6, "
     "7 et 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Désactivée"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure sur le bord long"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure sur le bord court"},
    {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
    {"QPrintPropertiesWidget", "Advanced", "Avancé"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Certaines options sont en conflit. Veuillez les corriger."},
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "Folder", "Dossier", "All other platforms"},
};

class TraductionsComplementaires : public QTranslator {
public:
    QString translate(const char* contexte, const char* source, const char* desambiguisation,
                      int) const override {
        // The toolkit may pass a null disambiguation; strcmp needs a real string, and the table's
        // default is empty.
        const char* sens = desambiguisation != nullptr ? desambiguisation : "";
        for (const Traduction& t : Complements)
            if (std::strcmp(t.contexte, contexte) == 0 && std::strcmp(t.source, source) == 0 &&
                std::strcmp(t.desambiguisation, sens) == 0)
                return QString::fromUtf8(t.francais);
        // A null QString means no translation here, so the application goes on to its other
        // translators; TexteQtTraduit tests for null too.
        return {};
    }
    // No file is ever loaded into this translator, so the base class would report it empty.
    bool isEmpty() const override { return false; }
};

QTranslator& TraductionQt() {
    // A function-local static outlives its installation, since the application keeps a pointer to
    // the translator.
    static QTranslator traduction;
    return traduction;
}

TraductionsComplementaires& Complement() {
    static TraductionsComplementaires complement;
    return complement;
}

} // namespace

bool InstallerTextesQtFrancais() {
    static const bool installee = [] {
        const bool trouvee = TraductionQt().load(
            QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        // A missing catalogue only skips it; the complement below is still installed, so the
        // table's texts appear either way.
        if (trouvee)
            QCoreApplication::installTranslator(&TraductionQt());
        // Installed last, so the application searches it before the toolkit's catalogue.
        QCoreApplication::installTranslator(&Complement());
        return trouvee;
    }();
    return installee;
}

bool TexteQtTraduit(const char* contexte, const char* source, const char* desambiguisation) {
    // The complement takes the plural count as a plain argument, here -1 for none.
    return !TraductionQt().translate(contexte, source, desambiguisation).isNull() ||
           !Complement().translate(contexte, source, desambiguisation, -1).isNull();
}
