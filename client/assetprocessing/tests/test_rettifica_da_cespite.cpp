// The movement window opened by the asset window on a movement of its list: in
// data entry on that movement, navigation hidden, save-and-return captioned for
// the asset register; the asset window waits, disabled, and shows the corrected
// movement once the movement window has closed.
#include "QtPrinters.h"
#include "assetprocessing/frmCespitiMovimenti.h"
#include "assetprocessing/frmCespitiMovimentiRiga.h"
#include "client/assets/frmCespiti.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "fields/RigheGriglia.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QTimer>

namespace ravo::test {
namespace {

using client::frmCespiti;
using client::frmCespitiMovimenti;

// Seeds one asset, A, with movement 3 of 10/01/2025, whose single line carries 500 both as fiscal
// and as civil amount. The test changes that amount to 750 and looks for it in the asset window.
class RettificaDaCespite : public FinestraTest<frmCespiti> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skipped or failed base set-up ends here, before the statements below touch the
        // database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The number of decimals lives in two separate globals. Both are set to 2 so that the
        // amounts read as "750,00", and TearDown puts both to 0.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        // Makes the movement window creatable by its name. TearDown removes the name again, so the
        // registration lasts no longer than one test.
        FormRegistry::Register(QStringLiteral("frmCespitiMovimenti"), [] { return new frmCespitiMovimenti; });
        for (const char* t : {"Cespiti", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite]) VALUES ('A', 'Tornio')"));
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataMovimento], [DataCompetenza], "
                              "[CausaleCespiti]) VALUES (3, ?, ?, '01')"),
               {Variant(QDateTime(QDate(2025, 1, 10), QTime())), Variant(QDateTime(QDate(2025, 1, 10), QTime()))});
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                              "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (3, 1, 'A', 500, 500)"));
    }
    void TearDown() override {
        FormRegistry::Unregister(QStringLiteral("frmCespitiMovimenti"));
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        FinestraTest::TearDown();
    }
};

TEST_P(RettificaDaCespite, SalvaRitornaShowsTheCorrectedMovement) {
    apri();
    digita(w->txtCodiceCespite, QStringLiteral("A"));
    QTest::keyClick(w->txtCodiceCespite, Qt::Key_Tab);
    QApplication::processEvents();
    // Row 0 holds the headings, so two rows mean that exactly the one seeded movement is listed.
    // Row 1 is then made current for ApriMovimento.
    ASSERT_EQ(w->vsRighe->Rows(), 2);
    w->vsRighe->setRow(1);
    // What the timer saw of the movement window, kept as plain values because that window has
    // already closed when the expectations run.
    struct Visto {
        QString titolo, salvaRitorna, numero, data;
        bool datiModo = false, padreDisabilitato = false;
        std::map<QString, bool> visibili;
    } visto;
    // ApriMovimento comes back after the movement window has closed, so the test cannot act on
    // that window in sequence. A timer started beforehand polls every 5 ms and does the work while
    // the call is still waiting.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        frmCespitiMovimenti* m = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCespitiMovimenti*>(t); f && f->isVisible()) m = f;
        // The window is not visible yet: the timer keeps running and the next tick looks again.
        if (!m) return;
        // Stopped before the window is used, so that events processed by the steps below cannot
        // start this handler a second time. Deletion is deferred because the timer is still
        // emitting its signal.
        timer->stop();
        timer->deleteLater();
        visto.titolo = m->windowTitle();
        visto.numero = m->txtNumeroMovimento->text();
        visto.data = m->txtDataMovimento->Text();
        visto.datiModo = m->property("Tag").toString() == QLatin1String("DATI");
        visto.padreDisabilitato = !w->isEnabled();
        for (const char* n : {"mnuPrecedente", "mnuSuccessivo", "mnuNuovo", "mnuRipristina", "mnuCancella",
                              "mnuSalvaRitorna", "mnuChiudi"})
            visto.visibili[QString::fromLatin1(n)] =
                m->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(n))->Visible();
        visto.salvaRitorna = m->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalvaRitorna"))->Caption();
        m->vsRighe->setRow(1);
        m->CancellaRiga();
        // The row as the row dialog writes it.
        client::RigheGriglia::ScriviRiga(m->vsRighe, 0, {"A", "Tornio", "750,00", "0,00", "750,00", ""});
        // Saves and closes the movement window, which lets the waiting ApriMovimento call return
        // to the test.
        m->SalvaRitorna();
    });
    timer->start();
    w->ApriMovimento();
    EXPECT_EQ(visto.titolo, "Cespiti -> Rettifica movimenti cespiti");
    EXPECT_EQ(visto.numero, "3");
    EXPECT_EQ(visto.data, "10/01/2025");
    EXPECT_TRUE(visto.datiModo);
    EXPECT_TRUE(visto.padreDisabilitato);
    EXPECT_EQ(visto.salvaRitorna, "Salva e ritorna all'anagrafica Cespiti");
    const std::map<QString, bool> attesi{{"mnuPrecedente", false}, {"mnuSuccessivo", false}, {"mnuNuovo", false},
                                         {"mnuRipristina", false}, {"mnuCancella", true},   {"mnuSalvaRitorna", true},
                                         {"mnuChiudi", true}};
    EXPECT_EQ(visto.visibili, attesi);
    EXPECT_TRUE(w->isEnabled());
    // Still one movement: the correction changed the listed one, from 500 to 750, and added no
    // second one.
    ASSERT_EQ(w->vsRighe->Rows(), 2);
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 10), "750,00") << "the grid reloaded after the correction";
}

RAVO_BOTH_KINDS(RettificaDaCespite);

} // namespace
} // namespace ravo::test
