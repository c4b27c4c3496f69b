// The movement-causal window and list: every kind round trip and a stored kind
// out of range, the kind names in the grid and in the print, add through the real
// editor (new code appended, listed code edited in place), and the deletion that
// keeps a causal named by movements.
#include "accounts/tests/ModaleTest.h"
#include "client/assets/frmCausaleCespiti.h"
#include "client/assets/frmCausaliCespiti.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "db/Recordset.h"
#include "SecondaPostazione.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>

namespace ravo::test {
namespace {

using client::frmCausaleCespiti;
using client::frmCausaliCespiti;

// Another workstation renames the causal and stamps it as its own.
RAVO_SECONDA_POSTAZIONE(RinominaCausale) {
    // A lock held by the first station makes this update wait for its release instead of failing
    // at once.
    cn->SetBusyTimeout(30000);
    // The code 'V1' is fixed here, so a test that starts this routine must have stored a row with
    // that code first.
    cn->Execute(QStringLiteral("UPDATE [Causali Cespiti] SET [Descrizione] = 'Altrui', [clientName] = 'ALTRA', "
                               "[hWnd] = 9 WHERE [Codice] = 'V1'"));
    // Returned whatever the number of rows changed: it says that the statement ran, not that it
    // found 'V1'.
    return QStringLiteral("fatto");
}

// Fixture for the editor of a single causal. The table is emptied before each test, so a code
// counts as new unless the test inserts it.
class Causale : public FinestraTest<frmCausaleCespiti> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it must
        // be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Causali Cespiti]"));
    }
    // Types the code and leaves the field with Tab, because leaving it is what makes the editor
    // read the stored row. The window must already be open.
    void carica(const QString& codice) {
        digita(w->txtCodice, codice);
        QTest::keyClick(w->txtCodice, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Reads the stored kind as text, so the tests compare it with "1" or "0" and not with a
    // number.
    QString tipo(const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [TipoMovimentazione] FROM [Causali Cespiti] WHERE [Codice] = ?"),
                                     {Variant(codice)}));
    }
};

TEST_P(Causale, EveryKindRoundTripsAndAnUnknownOneIsSavedAsNone) {
    // The code carries its own kind, K0 with 0 up to K14 with 14, so a kind shown against the
    // wrong code is noticed.
    for (int k = 0; k <= 14; ++k)
        esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) VALUES (?, 'D', ?)"),
               {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
    // Two kinds with no entry in the combo: 15 is one past the last index, and NULL is no number.
    // Both are expected to show entry 0.
    esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) VALUES "
                          "('X15', 'D', 15), ('XN', 'D', NULL)"));
    struct Caso { QString codice; int mostrato; };
    std::vector<Caso> casi;
    for (int k = 0; k <= 14; ++k) casi.push_back({QStringLiteral("K%1").arg(k), k});
    casi.push_back({QStringLiteral("X15"), 0});
    casi.push_back({QStringLiteral("XN"), 0});
    for (const Caso& k : casi) {
        // Each case gets a fresh window, so premutoOk tells about this save and not about the one
        // before.
        apri();
        carica(k.codice);
        EXPECT_EQ(w->cmbTipoMovimentazione->currentIndex(), k.mostrato) << k.codice.toStdString();
        strumento(QStringLiteral("mnuOk"));
        ASSERT_TRUE(w->premutoOk) << k.codice.toStdString();
        // The save writes what the combo shows: for X15 the stored 15 becomes 0 merely by opening
        // and confirming, and the NULL of XN becomes 0 too.
        EXPECT_EQ(tipo(k.codice), QString::number(k.mostrato)) << k.codice.toStdString();
        // The grid line is "code|description|kind", so section 2 onwards of "K1|D|Acquisto" is
        // "Acquisto".
        EXPECT_EQ(w->StringaRigaGriglia.section(QLatin1Char('|'), 2), w->cmbTipoMovimentazione->itemText(k.mostrato));
    }
    EXPECT_EQ(w->cmbTipoMovimentazione->count(), 15);
    EXPECT_EQ(w->cmbTipoMovimentazione->itemText(13), "VariazioneFondoOrdinario");
}

TEST_P(Causale, NewCodeInUpperCaseAndBlankCodeBeeps) {
    apri();
    digita(w->txtCodice, QStringLiteral("abcde"));
    EXPECT_EQ(w->txtCodice->text(), "abcd") << "a fifth character cannot be typed";
    digita(w->txtCodice, QString());
    // Tab on an empty code must neither load nor move on: the editor beeps and keeps the focus in
    // the field.
    QTest::keyClick(w->txtCodice, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_GE(ui.beeps, 1);
    EXPECT_TRUE(w->txtCodice->hasFocus());
    carica(QStringLiteral("ac"));
    // "AC" is not stored, so the kind starts from entry 0.
    EXPECT_EQ(w->cmbTipoMovimentazione->currentIndex(), 0);
    digita(w->txtDescrizione, QStringLiteral("Acquisto"));
    w->cmbTipoMovimentazione->setCurrentIndex(1);
    strumento(QStringLiteral("mnuOk"));
    EXPECT_EQ(w->CausaleAttiva, "AC");
    // The two equal words have different sources: the first is the typed description, the second
    // the name of kind 1.
    EXPECT_EQ(w->StringaRigaGriglia, "AC|Acquisto|Acquisto");
    EXPECT_EQ(tipo(QStringLiteral("AC")), "1");
}

// Changed on another workstation after the load: the save asks with no transaction
// open; No keeps the other's row and the editor open, Yes writes the editor's.
TEST_P(Causale, VariataAltroveChiedeFuoriTransazione) {
    // Each pass stores 'V1' afresh, since the first leaves the row renamed by the other station.
    for (const MsgBoxResult risposta : {vbNo, vbYes}) {
        SCOPED_TRACE(risposta == vbYes ? "Yes" : "No");
        esegui(QStringLiteral("DELETE FROM [Causali Cespiti]"));
        esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) "
                              "VALUES ('V1', 'Prima', 1)"));
        apri();
        carica(QStringLiteral("V1"));
        // Typed before the other station writes, so the editor holds an unsaved text that competes
        // with 'Altrui'.
        digita(w->txtDescrizione, QStringLiteral("Mia"));
        {
            SecondaPostazione altra(*this, "RinominaCausale", {}, &ui);
            ASSERT_EQ(altra.Esito(), "fatto");
        }
        ui.messages.clear();
        // The answer is set before the click because the question is asked while the click is
        // still being handled.
        ui.answer(risposta);
        strumento(QStringLiteral("mnuOk"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
        // The level is the one noted when the message appeared; 0 means that a user who lingers
        // over the question holds no transaction open.
        EXPECT_EQ(ui.messages[0].transactionLevel, 0);
        EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Causali Cespiti] WHERE [Codice] = 'V1'"))),
                  risposta == vbYes ? QStringLiteral("Mia") : QStringLiteral("Altrui"));
        EXPECT_EQ(w->premutoOk, risposta == vbYes);
        if (risposta == vbNo) {
            EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Mia"));
            // After No the typed text is still unsaved. Clearing the flag lets this window go
            // without another question.
            w->DatiModificati = false;
        }
    }
}

RAVO_BOTH_KINDS(Causale);

// Fixture for the list window, with its own apri() and TearDown(). The rows it stores come out in
// the grid as rows 1 to 4, in code order.
class Causali : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("DELETE FROM [Causali Cespiti]"));
        // Kinds 13 and 14 are there because the grid and the print name them differently; 1 and 2
        // have one name in both.
        cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) VALUES "
                                   "('A', 'Prima', 13), ('B', 'Seconda', 14), ('C', 'Terza', 1), ('D', 'Quarta', 2)"));
        // The factory under this name lets the list open the editor by itself. The registry
        // outlives the fixture, so TearDown takes the entry out again.
        FormRegistry::Register(QStringLiteral("frmCausaleCespiti"), [] { return new frmCausaleCespiti; });
    }
    void TearDown() override {
        // The window goes first, while the base fixture still has what the window was opened on.
        w.reset();
        FormRegistry::Unregister(QStringLiteral("frmCausaleCespiti"));
        AziendaTest::TearDown();
    }
    void apri() {
        w = std::make_unique<frmCausaliCespiti>();
        w->resize(600, 400);
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        // A failed ASSERT in a helper leaves the helper alone; the calling test would go on with a
        // window that is not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Gives "code=kind" for each row. Row 0 is the header and is skipped; the description in
    // column 1 is left out.
    QStringList righe() {
        QStringList l;
        for (int r = 1; r < w->vsElenco->Rows(); ++r)
            l << w->vsElenco->TextMatrix(r, 0) + "=" + w->vsElenco->TextMatrix(r, 2);
        return l;
    }
    std::unique_ptr<frmCausaliCespiti> w;
};

TEST_P(Causali, KindNamesInGridAndPrint) {
    apri();
    EXPECT_EQ(righe(), (QStringList{"A=VariazioneFondoOrdinario", "B=VariazioneFondoAnticipato", "C=Acquisto",
                                    "D=VenditaDismissione"}));
    db::Recordset rs;
    rs.Open(frmCausaliCespiti::QueryStampaCausali(), cn);
    QStringList stampa;
    for (; !rs.Eof(); rs.MoveNext()) stampa << vb::AsText(rs.Fields(QStringLiteral("DesTipoMovimentazione")).Value());
    EXPECT_EQ(stampa, (QStringList{"VariazioneFondoOrdRid", "VariazioneFondoAnt", "Acquisto", "VenditaDismissione"}));
}

TEST_P(Causali, AddThroughTheEditorAppendsOrEditsInPlace) {
    apri();
    auto aggiungi = [&](const QString& codice, const QString& descrizione) {
        // Prepared before Aggiungi(), which does not return until the editor is closed. The
        // captured references stay valid because the editor is answered within this same call.
        rispondiModale<frmCausaleCespiti>([&](frmCausaleCespiti* e) {
            DigitaTesto(e->txtCodice, codice);
            QTest::keyClick(e->txtCodice, Qt::Key_Tab);
            DigitaTesto(e->txtDescrizione, descrizione);
            CliccaStrumento(e, e->acbControlli, QStringLiteral("mnuOk"));
        });
        w->Aggiungi();
    };
    // The lower-case "b" must find the listed 'B' in row 2; taken as another code it would add a
    // fifth row.
    aggiungi(QStringLiteral("b"), QStringLiteral("Cambiata"));
    EXPECT_EQ(righe().size(), 4) << "a listed code is edited in place";
    EXPECT_EQ(w->vsElenco->TextMatrix(2, 1), "Cambiata");
    EXPECT_EQ(w->vsElenco->TextMatrix(2, 2), "VariazioneFondoAnticipato") << "its stored kind kept";
    aggiungi(QStringLiteral("Z"), QStringLiteral("Nuova"));
    // The kind was not chosen for Z, so the list shows the name of entry 0.
    EXPECT_EQ(righe().last(), "Z=Nessuna");
    // Four rows were listed, so the appended one is row 5, and it becomes the current row.
    EXPECT_EQ(w->vsElenco->Row(), 5);
}

TEST_P(Causali, ACausalNamedByMovementsIsKeptAndNamed) {
    cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti]) VALUES (1, 'B')"));
    apri();
    // Rows 1, 2 and 4 are A, B and D. The refused B lies between two that can go, so the test
    // shows that a refusal does not stop the rest.
    for (int r : {1, 2, 4}) w->vsElenco->setIsSelected(r, true);
    ui.answer(vbYes);
    w->Elimina();
    EXPECT_EQ(righe(), (QStringList{"B=VariazioneFondoAnticipato", "C=Acquisto"}));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Cespiti]"))), "2");
    // The first message is the question answered with Yes, the second the notice about B.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "La causale 'B' è utilizzata da movimenti cespiti e non è stata cancellata.");
}

RAVO_BOTH_KINDS(Causali);

} // namespace
} // namespace ravo::test
