// The tools of the VAT-communication grids and file viewer: enabled once their
// windows are registered, each opening a new child window of the main window.
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "vatcomm/frmSpesometroAnalizza.h"
#include "vatcomm/frmSpesometroGestione.h"
#include "vatcomm/frmSpesometroGestioneNoFattura.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class GriglieSpesometroDalMenu : public test::AziendaTest {};

template <class W> void apre(frmMain& m, const char* comando, const char* caption)
{
    SCOPED_TRACE(comando);
    EXPECT_TRUE(frmMain::ComandoDisponibile(QString::fromLatin1(comando)));
    const qsizetype prima = m.findChildren<W*>().size();
    m.Esegui_Comando_Form(QString::fromLatin1(comando));
    QApplication::processEvents();
    const QList<W*> aperte = m.findChildren<W*>();
    ASSERT_EQ(aperte.size(), prima + 1);
    W* f = aperte.last();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(caption));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(f->parentWidget()), nullptr);
}

TEST_P(GriglieSpesometroDalMenu, OgniStrumentoApreLaSuaFinestra)
{
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    for (int volta = 0; volta < 2; ++volta) {
        apre<client::frmSpesometroGestione>(m, "mnuGestioneDatiSpesometro",
                                           "Gestione operazioni spesometro - Dati estratti da Prima Nota");
        apre<client::frmSpesometroGestioneNoFattura>(
            m, "mnuGestioneDatiSpesometroNoFattura",
            "Gestione operazioni spesometro 2013 - Caricamento manuale di operazioni senza fattura");
        apre<client::frmSpesometroAnalizza>(m, "mnuAnalizzaFileSpesometro",
                                           "Visualizza dati file telematico spesometro");
    }
}

RAVO_BOTH_KINDS(GriglieSpesometroDalMenu);

} // namespace
