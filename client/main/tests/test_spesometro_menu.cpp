// The VAT-communication tools of the main window: enabled once their windows are
// registered; the extraction opens modal, the file screen as a child window.
#include "accounts/tests/ModaleTest.h"
#include "main/frmMain.h"
#include "reference_tables/frmNazioni.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vatcomm/frmSpesometroEstraiDati.h"
#include "client/vatcomm/frmSpesometroGeneraFile.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class SpesometroDalMenu : public test::AziendaTest {};

TEST_P(SpesometroDalMenu, GliStrumentiApronoLeFinestre) {
    frmMain m;
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuEstraiDatiSpesometro")));
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuSpesometroGeneraFile")));
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));

    QString titolo;
    test::rispondiModale<client::frmSpesometroEstraiDati>([&](client::frmSpesometroEstraiDati* f) {
        titolo = f->windowTitle();
        f->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuEstraiDatiSpesometro"));
    EXPECT_EQ(titolo, "Estrazione dati spesometro dalla contabilità (Spesometro 2.0)");

    EXPECT_EQ(m.findChild<client::frmSpesometroGeneraFile*>(), nullptr);
    m.Esegui_Comando_Form(QStringLiteral("mnuSpesometroGeneraFile"));
    QApplication::processEvents();
    auto* f = m.findChild<client::frmSpesometroGeneraFile*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa di controllo spesometro e generazione del file telematico");
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(f->parentWidget()), nullptr);
    // Every command opens a further instance.
    m.Esegui_Comando_Form(QStringLiteral("mnuSpesometroGeneraFile"));
    QApplication::processEvents();
    EXPECT_EQ(m.findChildren<client::frmSpesometroGeneraFile*>().size(), 2);
}

// F3 in the San Marino code of the modal extraction opens the countries window
// over it, where the user can reach it; closing it comes back to the extraction.
TEST_P(SpesometroDalMenu, F3ApreLeNazioniSopraLEstrazione) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QStringList visto;
    test::rispondiModale<client::frmSpesometroEstraiDati>([&](client::frmSpesometroEstraiDati* e) {
        visto << QStringLiteral("estrazione");
        if (!QTest::qWaitForWindowActive(e)) {
            e->close();
            return;
        }
        e->txtCodiceNazione->setFocus();
        QApplication::processEvents();
        test::rispondiModale<client::frmNazioni>([&](client::frmNazioni* n) {
            visto << QStringLiteral("nazioni sopra");
            n->close();
        });
        QTest::keyClick(e->txtCodiceNazione, Qt::Key_F3);
        if (QApplication::activeModalWidget() == e) visto << QStringLiteral("di nuovo l'estrazione");
        e->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuEstraiDatiSpesometro"));
    EXPECT_EQ(visto, QStringList({"estrazione", "nazioni sopra", "di nuovo l'estrazione"}))
        << visto.join("/").toStdString();
    // Nothing left behind in the main window.
    EXPECT_EQ(m.findChild<client::frmNazioni*>(), nullptr);
}

RAVO_BOTH_KINDS(SpesometroDalMenu);

} // namespace
