// Shared fixture of the window tests: answers every modal box as soon as it
// opens and records what it showed, so that a test checks the boxes it
// expects and any other box fails the test that raised it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QtTest>

struct BoiteVue {
    QString titre;
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    bool modale = false;
    bool texteEntier = false;     // the text shows whole, not cut by the box
    Qt::WindowFlags drapeaux;     // what the title bar offers
    bool boutonAvecIcone = false; // a button shows an icon beside its text
    QWindow* proprietaire = nullptr; // the window it is a dialog of
    bool tailleFixe = false;         // the box cannot be resized
};

class RepondeurBoites : public QObject {
    Q_OBJECT

public:
    RepondeurBoites() {
        minuterie_.setInterval(5);
        connect(&minuterie_, &QTimer::timeout, this, &RepondeurBoites::repondre);
    }

    void demarrer() {
        vues_.clear();
        minuterie_.start();
    }
    void arreter() { minuterie_.stop(); }

    // The boxes seen since the last call, in order.
    QList<BoiteVue> prendre() {
        QList<BoiteVue> v = vues_;
        vues_.clear();
        return v;
    }

    // The key that answers the next boxes (Enter, Escape) instead of a click
    // on their first button.
    void repondreAvecTouche(int touche) { touche_ = touche; }

private:
    void repondre() {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (boite == nullptr || !boite->isVisible())
            return;
        BoiteVue vue;
        vue.titre = boite->windowTitle();
        vue.texte = boite->text();
        vue.icone = boite->icon();
        vue.modale = boite->isModal();
        if (auto* libelle = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const QRect place = libelle->contentsRect();
            vue.texteEntier =
                libelle->wordWrap()
                    ? libelle->heightForWidth(place.width()) <= place.height()
                    : libelle->fontMetrics().horizontalAdvance(libelle->text()) <= place.width();
        }
        vue.drapeaux = boite->windowFlags();
        if (const QWindow* fenetre = boite->windowHandle())
            vue.proprietaire = fenetre->transientParent();
        vue.tailleFixe = boite->minimumSize() == boite->maximumSize();
        for (QAbstractButton* b : boite->buttons()) {
            vue.boutons << b->text().remove(QLatin1Char('&'));
            vue.boutonAvecIcone |= !b->icon().isNull();
        }
        vues_.append(vue);
        if (touche_ != 0)
            QTest::keyClick(boite, static_cast<Qt::Key>(touche_));
        else if (!boite->buttons().isEmpty())
            boite->buttons().first()->click();
        else
            boite->reject();
    }

    QTimer minuterie_;
    QList<BoiteVue> vues_;
    int touche_ = 0;
};
