// The tools of the invoice-data grid and file analyser: enabled once their windows
// are registered, each opening a new child window of the main window.
#include "invoicedata/frmDatiFattureAnalizza.h"
#include "invoicedata/frmDatiFattureGestione.h"
#include "FinestraDalMenu.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class GriglieDatiFattureDalMenu : public test::AziendaTest {};

TEST_P(GriglieDatiFattureDalMenu, OgniStrumentoApreLaSuaFinestra)
{
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    for (int volta = 0; volta < 2; ++volta) {
        test::ApreFiglia<client::frmDatiFattureGestione>(m, "mnuGestioneDatiFatture",
                                                         "Gestione dati fatture (estratti da prima nota)");
        test::ApreFiglia<client::frmDatiFattureAnalizza>(m, "mnuAnalizzaFileDatiFatture",
                                                         "Visualizza dati file telematico 'Trasmissione dati fatture'");
    }
}

RAVO_BOTH_KINDS(GriglieDatiFattureDalMenu);

} // namespace
