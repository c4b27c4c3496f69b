// The tools of the VAT-communication grids and file viewer: enabled once their
// windows are registered, each opening a new child window of the main window.
#include "FinestraDalMenu.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vatcomm/frmSpesometroAnalizza.h"
#include "client/vatcomm/frmSpesometroGestione.h"
#include "client/vatcomm/frmSpesometroGestioneNoFattura.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Sends three commands to one shown main window and has the shared helper check each against the
// expected window class and title. The window type is the template argument, so a command tied to
// the wrong class fails even if the titles agree.
class GriglieSpesometroDalMenu : public test::AziendaTest {};

TEST_P(GriglieSpesometroDalMenu, OgniStrumentoApreLaSuaFinestra)
{
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    // The second round repeats every command on the same main window, so a tool that worked only
    // the first time would fail here.
    for (int volta = 0; volta < 2; ++volta) {
        test::ApreFiglia<client::frmSpesometroGestione>(m, "mnuGestioneDatiSpesometro",
                                                        "Gestione operazioni spesometro - Dati estratti da Prima Nota");
        test::ApreFiglia<client::frmSpesometroGestioneNoFattura>(
            m, "mnuGestioneDatiSpesometroNoFattura",
            "Gestione operazioni spesometro 2013 - Caricamento manuale di operazioni senza fattura");
        test::ApreFiglia<client::frmSpesometroAnalizza>(m, "mnuAnalizzaFileSpesometro",
                                                        "Visualizza dati file telematico spesometro");
    }
}

RAVO_BOTH_KINDS(GriglieSpesometroDalMenu);

} // namespace
