// The invoice-data tools of the main window: enabled once their windows are
// registered; the extraction opens modal, the file generation as a child window.
#include "invoicedata/frmDatiFattureEstrai.h"
#include "invoicedata/frmDatiFattureGeneraFile.h"
#include "invoicedata/frmDatiIVA.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "common/frmVisualizzaTesto.h"
#include <QApplication>
#include <QCursor>
#include <QStatusBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ravo;

namespace {

class DatiFattureDalMenu : public test::AziendaTest {};

// Runs the command and closes the modal window it opens: its class and title.
std::pair<QString, QString> ApriModale(frmMain& m, const QString& comando) {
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
    m.Esegui_Comando_Form(comando);
    return *visto;
}

TEST_P(DatiFattureDalMenu, GliStrumentiApronoLeFinestre) {
    frmMain m;
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuEstraiDatiFatture")));
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuGeneraFileDatiFatture")));
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));

    const auto [modale, titolo] = ApriModale(m, QStringLiteral("mnuEstraiDatiFatture"));
    EXPECT_EQ(modale, "ravo::client::frmDatiFattureEstrai");
    EXPECT_EQ(titolo, "Estrazione dati - Comunicazione dati fatture");

    EXPECT_EQ(m.findChild<client::frmDatiFattureGeneraFile*>(), nullptr);
    m.Esegui_Comando_Form(QStringLiteral("mnuGeneraFileDatiFatture"));
    QApplication::processEvents();
    auto* f = m.findChild<client::frmDatiFattureGeneraFile*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Trasmissione dati fatture - Generazione file telematico (agg. febbraio 2018)");
}

// The file generation's tool tells its description while the pointer is on it;
// once its command has run (here by Ctrl+R) the
// status line no longer shows that text but what the run left (its outcome told
// in a box, the line ready).
TEST_P(DatiFattureDalMenu, StatoDopoLaGenerazione) {
    frmMain m;
    m.resize(1366, 700);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.Esegui_Comando_Form(QStringLiteral("mnuGeneraFileDatiFatture"));
    QApplication::processEvents();
    auto* f = m.findChild<client::frmDatiFattureGeneraFile*>();
    ASSERT_NE(f, nullptr);
    // The run's report opens in the program's own viewer, a window of its own: closed
    // as the user would, else it stays over the tests that follow.
    struct ChiudiResoconto {
        ~ChiudiResoconto() {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<client::frmVisualizzaTesto*>(w)) w->close();
            QApplication::processEvents();
        }
    } chiudiResoconto;
    int scelte = 0;
    QTemporaryDir cartella;
    f->ScegliNomeFile = [&](const QString&, const QString& proposto) {
        ++scelte;
        return cartella.filePath(proposto);
    };
    if (f->cmbAnno->findText(QStringLiteral("2024")) < 0) f->cmbAnno->addItem(QStringLiteral("2024"));
    f->cmbAnno->setCurrentIndex(f->cmbAnno->findText(QStringLiteral("2024")));
    ActiveBarTool* genera = f->Strumento(QStringLiteral("mnuElabora"));
    ASSERT_NE(genera, nullptr);
    EXPECT_EQ(genera->Description(), QStringLiteral("Salva i dati"));
    QWidget* pulsante = nullptr;
    for (QObject* o : genera->action()->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) pulsante = b;
    ASSERT_NE(pulsante, nullptr);
    // The pointer goes back where it was: left on a tool, it would hover over the
    // windows of the tests that follow.
    struct Puntatore {
        QPoint prima = QCursor::pos();
        ~Puntatore() { QCursor::setPos(prima); }
    } puntatore;
    QTest::mouseMove(pulsante);
    QApplication::processEvents();
    ASSERT_EQ(m.statusBar()->currentMessage(), QStringLiteral("Salva i dati"));
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_TRUE(fuoco && f->isAncestorOf(fuoco));
    QTest::keyClick(fuoco, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(scelte, 1) << "Ctrl+R runs the generation " << (ui.messages.empty() ? std::string() : ui.messages.back().prompt.toStdString());
    EXPECT_EQ(m.statusBar()->currentMessage(), QString());
    auto* stato = f->findChild<StatusBar*>();
    ASSERT_NE(stato, nullptr);
    EXPECT_EQ(stato->Panel(QStringLiteral("pnlMessaggi"))->Text(), QStringLiteral("Pronto"));
}

// The settlement communication opens modally by its command, though its tool stays
// hidden for every user.
TEST_P(DatiFattureDalMenu, ComunicazioneDatiIVA) {
    frmMain m;
    EXPECT_TRUE(frmMain::ComandoDisponibile(QStringLiteral("mnuDatiIVA")));
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    const auto [modale, titolo] = ApriModale(m, QStringLiteral("mnuDatiIVA"));
    EXPECT_EQ(modale, "ravo::client::frmDatiIVA");
    EXPECT_EQ(titolo, "Comunicazione trimestrale dati IVA");
}

RAVO_BOTH_KINDS(DatiFattureDalMenu);

} // namespace
