// The round of Tab over a window, as the tests of the user's journeys walk it: the
// controls a user must reach by Tab, and the walk from the focus until it comes
// back, typing into the fields named so on the way and failing for every control
// it never passed.
#pragma once
#include "ImmaginiFinestre.h"
#include "PercorsoUtente.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace ravo::test {

// The controls of a window a user must reach by Tab: shown, enabled, placed by
// the window (the parts of a combo or a date box are the control's), taking the
// focus by Tab or made to be typed into (a field, a list, a button, a grid) — a
// field taken out of the Tab chain is one the keyboard never reaches.
inline QSet<QWidget*> Raggiungibili(QWidget* finestra) {
    QSet<QWidget*> s;
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        QWidget* p = c->parentWidget();
        if (!p || !immagini::contenitore(p) || !c->isVisibleTo(finestra) || !c->isEnabled() ||
            c->objectName() == QLatin1String("vsSfondo"))
            continue;
        auto* testo = qobject_cast<QLineEdit*>(c);
        const bool daScrivere = (testo && !testo->isReadOnly()) || qobject_cast<QComboBox*>(c) ||
                                qobject_cast<QAbstractButton*>(c) || qobject_cast<QAbstractItemView*>(c) ||
                                qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QPlainTextEdit*>(c);
        if ((c->focusPolicy() & Qt::TabFocus) || daScrivere) s.insert(c);
    }
    return s;
}

// Tab from the focus until it comes back to where it started: every control the
// window shows must be passed on the way; `testi` are typed into the fields named
// so when reached. False when the focus never came back.
inline bool GiroDiTab(QWidget* finestra, const std::vector<std::pair<const char*, const char*>>& testi,
                      QStringList& visti) {
    QWidget* inizio = QApplication::focusWidget();
    const QSet<QWidget*> attesi = Raggiungibili(finestra);
    QSet<QWidget*> passati;
    std::vector<const char*> scritti;
    for (int i = 0; i < 80; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || !finestra->isAncestorOf(f)) {
            ADD_FAILURE() << "the focus left the window after " << visti.join(u' ').toStdString();
            return false;
        }
        if (!f->isEnabled() || !f->isVisible())
            ADD_FAILURE() << "the focus is on a hidden or disabled " << NomeFuoco().toStdString();
        for (QWidget* a = f; a && a != finestra; a = a->parentWidget())
            if (attesi.contains(a)) passati.insert(a);
        for (const auto& [campo, testo] : testi)
            if (FuocoIn(finestra, campo) && std::find(scritti.begin(), scritti.end(), campo) == scritti.end()) {
                scritti.push_back(campo);
                Scrivi(QString::fromUtf8(testo));
            }
        if (i > 0 && f == inizio) break;
        visti << NomeFuoco();
        Tab();
        if (i == 79) return false;
    }
    // Tab stops once in a group of options, on the one chosen: the arrows move within it.
    const auto passato = [&](QWidget* c) {
        if (passati.contains(c)) return true;
        if (!qobject_cast<QRadioButton*>(c)) return false;
        for (QWidget* p : passati)
            if (qobject_cast<QRadioButton*>(p) && p->parentWidget() == c->parentWidget()) return true;
        return false;
    };
    for (QWidget* c : attesi)
        if (!passato(c)) ADD_FAILURE() << "Tab never reaches " << immagini::nomeDi(c).toStdString();
    for (const auto& [campo, testo] : testi)
        if (std::find(scritti.begin(), scritti.end(), campo) == scritti.end())
            ADD_FAILURE() << "Tab never reaches " << campo;
    return true;
}

} // namespace ravo::test
