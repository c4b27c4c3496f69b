// The VAT-communication tools of the main window: enabled once their windows are
// registered; the extraction opens modal, the file screen as a child window.
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "vatcomm/frmSpesometroEstraiDati.h"
#include "vatcomm/frmSpesometroGeneraFile.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ravo;

namespace {

class SpesometroDalMenu : public test::AziendaTest {};

TEST_P(SpesometroDalMenu, GliStrumentiApronoLeFinestre) {
    frmMain m;
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuEstraiDatiSpesometro")));
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuSpesometroGeneraFile")));
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));

    // The state outlives the call: the later timer may still fire.
    auto visto = std::make_shared<std::pair<QString, QString>>();
    const auto chiudi = [visto] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (visto->first.isEmpty()) *visto = {QString::fromLatin1(w->metaObject()->className()), w->windowTitle()};
            w->close();
        }
    };
    QTimer::singleShot(0, &m, chiudi);
    QTimer::singleShot(3000, &m, chiudi);
    m.Esegui_Comando_Form(QStringLiteral("mnuEstraiDatiSpesometro"));
    EXPECT_EQ(visto->first, "ravo::client::frmSpesometroEstraiDati");
    EXPECT_EQ(visto->second, "Estrazione dati spesometro dalla contabilità (Spesometro 2.0)");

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

RAVO_BOTH_KINDS(SpesometroDalMenu);

} // namespace
