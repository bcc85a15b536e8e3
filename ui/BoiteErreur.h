// How failures reach the user: the default error box, the plain message box,
// and the guard that every event handler runs in, so that no exception ever
// crosses the toolkit's event dispatch.
#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "ReglesFenetre.h"

// The application title: caption of the message and error boxes.
inline const QString TitreApplication = QString::fromUtf8(
    pension::TitreApplication.data(), static_cast<qsizetype>(pension::TitreApplication.size()));

// The default error box: the message with its final period, the application
// title as caption, the stop icon and one plain OK button (the message box's
// own), modal, with a close button only in its title bar. The window that
// was active and the control that had the focus get them back afterwards.
void AfficherErreur(const QString& message);

// Reports a failure that escaped a handler.
void SignalerErreur(const std::exception& erreur);

// A plain modal message box: no icon, one plain "OK" button that answers
// Enter and Escape, a close button only in its title bar, centred on the
// screen, the text wrapped at half the screen width.
void AfficherMessage(const QString& texte);

// Runs a handler; a failure ends it where it occurred (nothing is undone)
// and is shown in the default error box. Tells whether the handler ran to
// its end.
template <typename Gestionnaire> bool Garder(Gestionnaire&& gestionnaire) noexcept {
    try {
        std::forward<Gestionnaire>(gestionnaire)();
        return true;
    } catch (const std::exception& erreur) {
        SignalerErreur(erreur);
    } catch (...) {
        AfficherErreur(QStringLiteral("Erreur inattendue"));
    }
    return false;
}
