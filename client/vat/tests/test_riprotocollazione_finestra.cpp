// The purchase-protocol renumbering window: the year list, the register field's
// rewrite, the checks in their order, the two result messages with the count.
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vat/frmRiprotocollazioneAcquisti.h"
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Each test starts with both tables empty and a window of its own, shown and active; registrazione
// feeds the rows and registro plays the user at the register field.
class RiprotocollazioneFinestra : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so this override has
        // to test for it before using cn.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Prima Nota", "Scadenziario"}) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        w = std::make_unique<frmRiprotocollazioneAcquisti>();
        // QApplication::focusWidget() reports a widget only in the active window, so the focus
        // checks of the test depend on this.
        ASSERT_TRUE(MostraAttiva(w.get()));
    }
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    // Writes one registration as two rows, 001 and 002, with the same date and protocol, so each
    // call adds 2 to the count of updated records. The register '01' is the form that a typed 1
    // takes in the field.
    void registrazione(const char* numero, const QDate& data, int protocollo) {
        for (const char* riga : {"001", "002"})
            cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [NumRigaAVideo], [TipoRigaIvaNormale], "
                        "[DareAvere], [TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataRegistrazione], "
                        "[NumeroDiProtocollo]) VALUES (?, ?, '', 'D', '2', '01', ?, ?, ?)",
                        {Variant(numero), Variant(riga), Variant(data), Variant(data), Variant(protocollo)});
    }
    // The register typed and the field left (its validation).
    void registro(const QString& testo) {
        // The field must hold the focus first: setText alone does not end the editing, and only
        // moving on to cmbAnno makes the field lose focus and validate.
        w->txtNumeroRegistro->setFocus();
        w->txtNumeroRegistro->setText(testo);
        w->cmbAnno->setFocus();
        QApplication::processEvents();
    }
    std::unique_ptr<frmRiprotocollazioneAcquisti> w;
};

// The steps build on each other: ui.messages keeps growing, so each run of Elabora checks the next
// index, and the year and register set in one step still hold in the following ones.
TEST_P(RiprotocollazioneFinestra, ControlliEMessaggi) {
    EXPECT_EQ(w->windowTitle(), "Riprotocollazione acquisti");
    ASSERT_GT(w->cmbAnno->count(), 0);
    EXPECT_EQ(w->cmbAnno->itemText(0), "2000");
    EXPECT_EQ(w->cmbAnno->itemText(w->cmbAnno->count() - 1), QString::number(QDate::currentDate().year()));

    // Typed 1 it becomes 01; typed 0 it empties.
    registro("1");
    EXPECT_EQ(w->txtNumeroRegistro->text(), "01");
    registro("0");
    EXPECT_EQ(w->txtNumeroRegistro->text(), "");

    // Neither year nor register: the year first; then the register.
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.");
    EXPECT_EQ(ui.messages[0].title, "Riprotocollazione acquisti");
    EXPECT_EQ(QApplication::focusWidget(), w->cmbAnno);
    // From here the year stays chosen, while the register is still empty from the typed 0, so the
    // second check is the one that stops the run.
    w->cmbAnno->setCurrentText("2024");
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "Campo obbligatorio.");
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumeroRegistro);

    // Nothing to renumber: the message without a count.
    registro("1");
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].prompt, "Operazione terminata, non è stato individuato nessun record da aggiornare.");
    EXPECT_EQ(ui.messages[2].title, "Riprotocollazione acquisti");

    // Two registrations of two lines and a due date: 5 rows, numbered by date.
    registrazione("00001", QDate(2024, 3, 1), 8);
    // The old protocols run against the dates: 00002 is of February with 9, 00001 of March with 8.
    // Numbering by date must therefore swap their order.
    registrazione("00002", QDate(2024, 2, 1), 9);
    cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [NumeroRegistrazione], [NumeroDiProtocollo]) "
                "VALUES (1, 'FO', '00001', 8)");
    // Two rows for 00001, two for 00002 and the due date of 00001 make the 5 of the message.
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[3].prompt, "Operazione terminata con successo, aggiornati numero 5 record nelle tabelle "
                                     "'Prima nota' e 'Scadenzario'.");
    db::Recordset rs;
    // DISTINCT folds the two lines of a registration into one entry only if both got the same
    // protocol; a line left behind would show as an extra entry.
    rs.Open("SELECT DISTINCT [NumeroRegistrazione], [NumeroDiProtocollo] FROM [Prima Nota] ORDER BY 1", cn);
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) righe << vb::AsText(rs.Fields(0).Value()) + "|" + vb::AsText(rs.Fields(1).Value());
    EXPECT_EQ(righe, QStringList({"00001|2", "00002|1"}));
}

RAVO_BOTH_KINDS(RiprotocollazioneFinestra);

} // namespace
