// The VAT-communication tools of the main window: enabled once their windows are
// registered; the extraction opens modal, the file screen as a child window.
#include "main/frmMain.h"
#include "reference_tables/frmNazioni.h"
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

// F3 in the San Marino code of the modal extraction opens the countries window
// over it, where the user can reach it; closing it comes back to the extraction.
TEST_P(SpesometroDalMenu, F3ApreLeNazioniSopraLEstrazione) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    auto visto = std::make_shared<QStringList>();
    QTimer::singleShot(0, &m, [visto] {
        auto* e = qobject_cast<client::frmSpesometroEstraiDati*>(QApplication::activeModalWidget());
        if (!e) return;
        *visto << QStringLiteral("estrazione");
        if (!QTest::qWaitForWindowActive(e)) return;
        e->txtCodiceNazione->setFocus();
        QApplication::processEvents();
        // Waits for the window that F3 opens over the extraction, then closes it.
        auto* attesa = new QTimer(e);
        attesa->setInterval(10);
        QObject::connect(attesa, &QTimer::timeout, [visto, e, attesa] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d == e) return;
            attesa->stop();
            auto* nazioni = qobject_cast<client::frmNazioni*>(d);
            *visto << (nazioni ? QStringLiteral("nazioni sopra") : QString::fromLatin1(d->metaObject()->className()));
            if (nazioni) nazioni->close();
            else d->close();
        });
        attesa->start();
        QTest::keyClick(e->txtCodiceNazione, Qt::Key_F3);
        *visto << (QApplication::activeModalWidget() == e ? QStringLiteral("di nuovo l'estrazione") : QString());
        e->close();
    });
    QTimer::singleShot(5000, &m, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuEstraiDatiSpesometro"));
    EXPECT_EQ(*visto, QStringList({"estrazione", "nazioni sopra", "di nuovo l'estrazione"})) << visto->join("/").toStdString();
    // Nothing left behind in the main window.
    EXPECT_EQ(m.findChild<client::frmNazioni*>(), nullptr);
}

RAVO_BOTH_KINDS(SpesometroDalMenu);

} // namespace
