// The document flags window: the fixed-width list of the invoices and the two
// states changed one invoice at a time after a Yes/No/Cancel question.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "db/Recordset.h"
#include "client/maintenance/frmManipolazioneDocumenti.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// A database Null, kept apart from an empty or blank text: the tests use it for a missing series,
// date or printed state, which the window must show or match differently from "".
const Variant kNull = Variant::null();
Variant T(const char* t) { return Variant(QString::fromUtf8(t)); }
// Arguments run year, month, day, so D(2024, 3, 15) is midnight of 15 March 2024.
Variant D(int a, int m, int g) { return Variant(QDateTime(QDate(a, m, g), QTime(0, 0))); }

// Fixture that puts the test connection behind the global objDB, fills [Fatture] row by row and
// reads back both sides of a change: the text of the list line through righe and the stored
// columns through flag.
class FinestraDocumenti : public test::DbTest {
protected:
    ScriptedUserInterface ui;
    void SetUp() override {
        DbTest::SetUp();
        // The return in a skipped or failed base SetUp ends that function alone, so the state is
        // asked here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The windows are built without a connection argument, so the global has to be set before
        // a test creates one.
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
    }
    void TearDown() override {
        // Let go before the base tears down, in the reverse order of SetUp.
        mrc::objDB.reset();
        DbTest::TearDown();
    }
    // Inserts one invoice with [Tipo fattura] fixed at 1. The other columns come from the caller,
    // and kNull stores a Null in them.
    void fattura(const Variant& numero, const Variant& serie, const Variant& data, const Variant& codice,
                 const Variant& ragione, const Variant& stampata, const Variant& elaborata) {
        cn->Execute(QStringLiteral("INSERT INTO [Fatture] ([Numero], [Serie], [Data], [Codice Cliente], [Ragione Sociale], "
                                   "[Tipo fattura], [Stampata], [Elaborata]) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                    {numero, serie, data, codice, ragione, stampata, elaborata});
    }
    QStringList righe(const frmManipolazioneDocumenti& w) {
        QStringList out;
        for (int i = 0; i < w.lstDocumenti->count(); ++i) out << w.lstDocumenti->item(i)->text();
        return out;
    }
    // "[Stampata] Elaborata" of the invoices of that number, by date.
    QStringList flag(int numero) {
        // The search is by number alone, so invoices sharing a number give one entry each, the
        // earliest date first. A printed state of "1" on an invoice not yet posted reads "[1] 0";
        // a blank one reads "[ ] 0", and a Null one "[null] 0", so the two can be told apart.
        db::Recordset R;
        R.Open(QStringLiteral("SELECT [Stampata], [Elaborata] FROM [Fatture] WHERE [Numero] = ? ORDER BY [Data]"), cn,
               db::LockType::ReadOnly, {Variant(numero)});
        QStringList out;
        for (; !R.Eof(); R.MoveNext())
            out << QStringLiteral("[%1] %2").arg(R["Stampata"].isNull() ? QStringLiteral("null") : vb::AsText(R["Stampata"]),
                                                 vb::CBool(R["Elaborata"]) ? QStringLiteral("1") : QStringLiteral("0"));
        return out;
    }
    // Sets the row as both current and selected, so the outcome does not depend on which of the
    // two the window looks at. The row must exist, since item(riga) is dereferenced.
    static void seleziona(frmManipolazioneDocumenti& w, int riga) {
        w.lstDocumenti->setCurrentRow(riga);
        w.lstDocumenti->item(riga)->setSelected(true);
    }
};

// Checks the layout with one ordinary invoice, one without a series and one whose values overflow
// their columns. They are inserted as 123, 7, 1234567 and expected back in number order.
TEST_P(FinestraDocumenti, RigheColonnaPerColonna) {
    fattura(Variant(123), T("A"), D(2024, 3, 15), T("000001"), T("Rossi S.r.l."), T("1"), Variant(qint16(1)));
    fattura(Variant(7), kNull, D(2024, 1, 2), T("000002"), T("Bianchi & C."), T(" "), Variant(qint16(0)));
    // Overflow is cut, not wrapped: 1234567 keeps its first six digits, the series is trimmed and
    // then cut to "SERIEL", and the name stops after 33 characters, which with the six of the code
    // and a space fill columns 26-65. The Null date leaves ten blanks and the Null printed state
    // shows as 0.
    fattura(Variant(1234567), T(" SERIELUNGA "), kNull, T("000003"),
            T("Una ragione sociale molto lunga che non sta nella sua colonna"), kNull, Variant(qint16(0)));
    frmManipolazioneDocumenti w;
    EXPECT_EQ(w.cmbTipoDocumento->count(), 1);
    EXPECT_EQ(w.cmbTipoDocumento->currentText(), QStringLiteral("Fatture"));
    EXPECT_EQ(w.lblTestata->text(), frmManipolazioneDocumenti::kTestata);
    //                          1-6   7 8-13  14 15-24     25 26-65                                    66 67-76     77 78
    const QStringList attese{QStringLiteral("     7        02/01/2024 000002 Bianchi & C.                      0          0"),
                             QStringLiteral("   123/A      15/03/2024 000001 Rossi S.r.l.                      1          1"),
                             QStringLiteral("123456/SERIEL            000003 Una ragione sociale molto lunga c 0          0")};
    EXPECT_EQ(righe(w), attese);
    // A constant length of 78 keeps the two state characters at fixed positions, which the other
    // tests read by index.
    for (const QString& r : righe(w)) EXPECT_EQ(r.size(), 78);
    // The list is loaded once at opening.
    EXPECT_TRUE(ui.messages.empty());
}

// Runs six answers against one invoice, the state carrying over from case to case, so their order
// matters. From "[1] 0", No blanks the printed state, Cancel leaves it blank and Yes restores "1";
// then Yes, Cancel and No take the posted state through 1, 1 and 0.
TEST_P(FinestraDocumenti, SiNoAnnullaSuiDueStati) {
    fattura(Variant(5), T("A"), D(2024, 6, 1), T("000001"), T("Rossi"), T("1"), Variant(qint16(0)));
    // flagAttesi is what the table must hold after the answer, in the format of flag; attesoInRiga
    // is the character the list line must show for the state just asked about.
    struct Caso {
        bool generato;
        MsgBoxResult risposta;
        const char* flagAttesi;
        QChar attesoInRiga;
    } casi[] = {
        {true, vbNo, "[ ] 0", QLatin1Char('0')},   {true, vbCancel, "[ ] 0", QLatin1Char('0')},
        {true, vbYes, "[1] 0", QLatin1Char('1')},  {false, vbYes, "[1] 1", QLatin1Char('1')},
        {false, vbCancel, "[1] 1", QLatin1Char('1')}, {false, vbNo, "[1] 0", QLatin1Char('0')},
    };
    frmManipolazioneDocumenti w;
    // Selected once for the whole loop: the selection has to survive the change of the line's
    // text, or the next question would not be asked.
    seleziona(w, 0);
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.generato ? "generato " : "elaborata ") + std::to_string(int(c.risposta)));
        ui.messages.clear();
        // Queued before the call, because the question is put and answered inside it.
        ui.answer(c.risposta);
        if (c.generato) w.VariaStatoGeneratoScadenze();
        else w.VariaStatoElaborata();
        // Fatal on purpose: the lines below read messages[0].
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Fattura n. 5/A del 01/06/2024\r\n\r\n") +
                                             (c.generato ? QStringLiteral("Generato scadenze?")
                                                         : QStringLiteral("Fattura contabilizzata?")));
        EXPECT_EQ(ui.messages[0].style, vbYesNoCancel + vbQuestion);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Manipolazione documenti"));
        // The whole pair is compared, so a change that also touched the other state would show.
        EXPECT_EQ(flag(5), QStringList{QString::fromLatin1(c.flagAttesi)});
        // Positions count from zero: 66 is column 67, the printed state, and 77 is column 78, the
        // posted state.
        EXPECT_EQ(w.lstDocumenti->item(0)->text().at(c.generato ? 66 : 77), c.attesoInRiga);
    }
    // The rest of the line stays as it was.
    EXPECT_EQ(w.lstDocumenti->item(0)->text(),
              QStringLiteral("     5/A      01/06/2024 000001 Rossi                             1          0"));
}

// A change must reach the one invoice behind the selected line, even when others share its number
// and series or differ from it by an empty against a Null series.
TEST_P(FinestraDocumenti, SoloLaFatturaSelezionata) {
    // The same number and series in two years, a blank series and a Null one.
    fattura(Variant(5), T("A"), D(2023, 5, 10), T("000001"), T("Rossi"), T("1"), Variant(qint16(1)));
    fattura(Variant(5), T("A"), D(2024, 5, 10), T("000001"), T("Rossi"), T("1"), Variant(qint16(1)));
    fattura(Variant(6), T(""), D(2024, 5, 11), T("000002"), T("Verdi"), T("1"), Variant(qint16(0)));
    fattura(Variant(6), kNull, D(2024, 5, 12), T("000002"), T("Verdi"), T("1"), Variant(qint16(0)));
    frmManipolazioneDocumenti w;
    ASSERT_EQ(w.lstDocumenti->count(), 4);
    // Row 1 is the 2024 invoice; row 0 has the same number and series but is of 2023.
    seleziona(w, 1);
    ASSERT_TRUE(w.lstDocumenti->item(1)->text().contains(QStringLiteral("10/05/2024")));
    ui.answer(vbNo);
    w.VariaStatoElaborata();
    // By date, the 2023 invoice comes first and keeps its 1; the 2024 one drops to 0.
    EXPECT_EQ(flag(5), (QStringList{QStringLiteral("[1] 1"), QStringLiteral("[1] 0")}));
    EXPECT_EQ(w.lstDocumenti->item(0)->text().at(77), QLatin1Char('1'));
    EXPECT_EQ(w.lstDocumenti->item(1)->text().at(77), QLatin1Char('0'));

    // A blank series: no "/" in the question; only the invoice of that line. The
    // Null series comes before the empty one, as on the old engines.
    ASSERT_TRUE(w.lstDocumenti->item(2)->text().contains(QStringLiteral("12/05/2024")));
    seleziona(w, 2);
    ui.messages.clear();
    ui.answer(vbYes);
    w.VariaStatoElaborata();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Fattura n. 6 del 12/05/2024\r\n")));
    // By date, the empty-series invoice of 11/05 comes first and stays at 0, while the Null-series
    // one of 12/05 goes to 1.
    EXPECT_EQ(flag(6), (QStringList{QStringLiteral("[1] 0"), QStringLiteral("[1] 1")}));
}

TEST_P(FinestraDocumenti, SenzaFattureNienteDaFare) {
    frmManipolazioneDocumenti w;
    EXPECT_EQ(w.lstDocumenti->count(), 0);
    w.VariaStatoGeneratoScadenze();
    w.VariaStatoElaborata();
    EXPECT_TRUE(ui.messages.empty());

    // A list with rows but none selected: nothing either.
    fattura(Variant(1), T("A"), D(2024, 1, 1), T("000001"), T("Rossi"), T("1"), Variant(qint16(0)));
    // Reloaded by hand, because the window read the table at construction, when it was still
    // empty.
    w.CaricaFatture();
    ASSERT_EQ(w.lstDocumenti->count(), 1);
    w.lstDocumenti->clearSelection();
    // In Qt, clearing the selection leaves the current item in place, so that is removed as well.
    w.lstDocumenti->setCurrentItem(nullptr);
    w.VariaStatoElaborata();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(flag(1), QStringList{QStringLiteral("[1] 0")});
}

// Goes through the toolbar instead of calling the methods, to check that the tools are wired to
// them.
TEST_P(FinestraDocumenti, StrumentiDellaBarra) {
    fattura(Variant(9), T("B"), D(2024, 9, 9), T("000001"), T("Rossi"), T("1"), Variant(qint16(0)));
    auto f = std::make_unique<frmManipolazioneDocumenti>();
    frmManipolazioneDocumenti* w = f.get();
    ASSERT_TRUE(test::MostraAttiva(w));
    seleziona(*w, 0);
    // The answer has to be waiting before the click, which opens the question.
    ui.answer(vbNo);
    test::CliccaStrumento(w, w->acbControlli, QStringLiteral("mnuVariaGenScad"));
    EXPECT_EQ(flag(9), QStringList{QStringLiteral("[ ] 0")});
    EXPECT_EQ(w->lstDocumenti->item(0)->text().at(66), QLatin1Char('0'));
    if (!isPostgres()) {
        EXPECT_TRUE(w->grab().save(QDir::temp().filePath(QStringLiteral("frmManipolazioneDocumenti.png"))));
    }
    // The exit tool hides the window; f still owns the object, so w can be asked whether it is
    // visible.
    test::CliccaStrumento(w, w->acbControlli, QStringLiteral("mnuEsci"));
    EXPECT_FALSE(w->isVisible());
}

// A TEST_P body does not run until it is instantiated; isPostgres() tells the kinds of database
// apart inside a test.
RAVO_BOTH_KINDS(FinestraDocumenti);

} // namespace
