// The invoice-data tools of the main window: enabled once their windows are
// registered; the extraction opens modal, the file generation as a child window.
#include "invoicedata/frmDatiFattureEstrai.h"
#include "invoicedata/frmDatiFattureGeneraFile.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class DatiFattureDalMenu : public test::AziendaTest {};

TEST_P(DatiFattureDalMenu, GliStrumentiApronoLeFinestre) {
    frmMain m;
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuEstraiDatiFatture")));
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuGeneraFileDatiFatture")));
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));

    QString modale, titolo;
    const auto chiudi = [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (modale.isEmpty()) {
                modale = QString::fromLatin1(w->metaObject()->className());
                titolo = w->windowTitle();
            }
            w->close();
        }
    };
    QTimer::singleShot(0, &m, chiudi);
    QTimer::singleShot(3000, &m, chiudi);
    m.Esegui_Comando_Form(QStringLiteral("mnuEstraiDatiFatture"));
    EXPECT_EQ(modale, "ravo::client::frmDatiFattureEstrai");
    EXPECT_EQ(titolo, "Estrazione dati - Comunicazione dati fatture");

    EXPECT_EQ(m.findChild<client::frmDatiFattureGeneraFile*>(), nullptr);
    m.Esegui_Comando_Form(QStringLiteral("mnuGeneraFileDatiFatture"));
    QApplication::processEvents();
    auto* f = m.findChild<client::frmDatiFattureGeneraFile*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Trasmissione dati fatture - Generazione file telematico (agg. febbraio 2018)");
}

RAVO_BOTH_KINDS(DatiFattureDalMenu);

} // namespace
