// Answers the value list (frmLookup) that a test's next step opens: records
// what it showed, then picks a row with Enter, presses Enter on the heading or
// Esc. Shared by the tests of every window that opens a list.
#pragma once
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "fields/frmFiltriAnagrafiche.h"
#include "fields/frmLookup.h"
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace ravo::test {

// What a list showed, and what the test did with it.
struct Lista {
    QString titolo, sql;
    QStringList intestazioni;
    std::vector<QStringList> righe;
    int larghezzaTwip = 0;
    bool filtriVisibili = false;
};

enum Azione { Esc = -1, OkSenzaRiga = 0 };

// Answers the next value list that opens: records it, then picks data row `scelta`
// (1 = first) with Enter, presses Enter on the heading (0) or Esc (-1).
inline void rispondiLista(Lista* out, int scelta, std::function<void(frmLookup*)> prima = nullptr) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* f = qobject_cast<frmLookup*>(QApplication::activeModalWidget());
        if (f && !f->isActiveWindow()) {
            f->activateWindow();   // keys reach the list once it is the active window
            f = nullptr;
        }
        if (!f) {
            if (++*tentativi > 1000) {
                // Never hang: whatever modal window is open is closed and the test fails.
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no value list opened";
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (out) {
            out->titolo = f->windowTitle();
            out->sql = f->Sql();
            FlexGrid* g = f->vsGriglia();
            for (int c = 0; c < g->Cols(); ++c) out->intestazioni << g->TextMatrix(0, c);
            for (int r = 1; r < g->Rows(); ++r) {
                QStringList riga;
                for (int c = 0; c < g->Cols(); ++c) riga << g->TextMatrix(r, c);
                out->righe.push_back(riga);
            }
            out->larghezzaTwip = f->width() * 15;
            out->filtriVisibili = f->acbControlli()->Tool(QStringLiteral("bandaLookUp"), QStringLiteral("mnuFiltri"))->Visible();
        }
        if (prima) prima(f);
        if (!f->isVisible()) return;
        if (scelta == Esc) {
            QTest::keyClick(f->vsGriglia(), Qt::Key_Escape);
            return;
        }
        if (scelta > 0) f->vsGriglia()->setRow(scelta);
        QTest::keyClick(f->vsGriglia(), Qt::Key_Return);
    });
    timer->start();
}

// Answers the filter window of the registry search that a test's next step opens:
// `compila` fills it once it is the active window, then Enter confirms it in the
// field that has the focus (or `tasto` is pressed there; no key: the close box).
inline void rispondiFiltri(std::function<void(frmFiltriAnagrafiche*)> compila = nullptr,
                           std::optional<Qt::Key> tasto = Qt::Key_Return) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, compila, tasto] {
        auto* f = qobject_cast<frmFiltriAnagrafiche*>(QApplication::activeModalWidget());
        if (!f) return;
        if (!f->isActiveWindow()) {
            f->activateWindow();
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (compila) compila(f);
        if (!tasto) {
            f->close();
            return;
        }
        QWidget* campo = QApplication::focusWidget();
        QTest::keyClick(campo && f->isAncestorOf(campo) ? campo : f, *tasto);
    });
    timer->start();
}

} // namespace ravo::test
