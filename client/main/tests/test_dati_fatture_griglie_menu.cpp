// The tools of the invoice-data grid and file analyser: enabled once their windows
// are registered, each opening a new child window of the main window.
#include "invoicedata/frmDatiFattureAnalizza.h"
#include "invoicedata/frmDatiFattureGestione.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class GriglieDatiFattureDalMenu : public test::AziendaTest {};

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

TEST_P(GriglieDatiFattureDalMenu, OgniStrumentoApreLaSuaFinestra)
{
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    for (int volta = 0; volta < 2; ++volta) {
        apre<client::frmDatiFattureGestione>(m, "mnuGestioneDatiFatture",
                                            "Gestione dati fatture (estratti da prima nota)");
        apre<client::frmDatiFattureAnalizza>(m, "mnuAnalizzaFileDatiFatture",
                                            "Visualizza dati file telematico 'Trasmissione dati fatture'");
    }
}

RAVO_BOTH_KINDS(GriglieDatiFattureDalMenu);

} // namespace
