// The journal bulk-change window: the exclusive boxes and their labels, the
// deletion and the printed flags over a selection, one transaction each.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "db/DbError.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "client/maintenance/frmManipolazionePrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// The fixture posts three balanced registrations through clsPrimaNota, opens the window over them,
// and lets each test work its boxes and fields as a user would. Results are read back from the
// tables by flags(), dare() and righe(), so a test does not depend on what the window claims to
// have done.
class FinestraManipolazioneTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure inside DbTest::SetUp leaves only that function, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The window takes no connection in its constructor, so these globals are filled before it
        // is built.
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        for (const char* c : {"T0", "T9"})
            cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], "
                                       "[OperativitaContabile]) VALUES (?, 'PROVA', '0')"),
                        {Variant(QString::fromLatin1(c))});
        // Causal T0 owns registrations 1 and 3, T9 only number 2: a selection by T0 covers four of
        // the six lines and leaves two.
        registra(QStringLiteral("00001"), QDate(2024, 1, 10), QStringLiteral("T0"));
        registra(QStringLiteral("00002"), QDate(2024, 2, 10), QStringLiteral("T9"));
        registra(QStringLiteral("00003"), QDate(2024, 3, 10), QStringLiteral("T0"));
        w = std::make_unique<frmManipolazionePrimaNota>();
        w->show();
        test::AttivaFinestra(w.get());
    }
    void TearDown() override {
        // The window goes first, while the connection and the globals it was opened with are still
        // there.
        w.reset();
        mrc::objDB.reset();
        mrc::clientID = Variant();
        DbTest::TearDown();
    }
    // Saves a debit line on 1501001 and a credit line on 0601001, 100 each. A failed ASSERT
    // returns only from this helper, but it marks the test as fatally failed, so gtest does not
    // run the body after SetUp.
    void registra(const QString& numero, const QDate& data, const QString& causale) {
        clsPrimaNota pn;
        pn.cn = cn;
        int riga = 0;
        for (const char* da : {"D", "A"}) {
            RigaPrimaNota r;
            r.NumeroRegistrazione = Variant(numero);
            r.DataRegistrazione = r.DataCompetenza = Variant(data);
            r.TipoRigaIvaNormale = Variant(QString());
            r.NumRigaAVideo = Variant(QStringLiteral("00%1").arg(++riga));
            r.DareAvere = Variant(QString::fromLatin1(da));
            r.ContoPrimaNota = Variant(QLatin1String(da) == QLatin1String("D") ? QStringLiteral("1501001")
                                                                              : QStringLiteral("0601001"));
            r.CodiceCausale = Variant(causale);
            r.ImportoMovimento = Variant(Currency(100));
            r.Stringa10indicatori = Variant(QString());
            bool Cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(r, mrc::clientID, 5, Cancel));
        }
    }
    // The flags of each registration's first line, in number order.
    QString flags() {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [NumRigaAVideo] = '001' "
                               "ORDER BY [NumeroRegistrazione]"),
                cn);
        QStringList out;
        // Only the first two places are compared: R in the first for the VAT registers, G in the
        // second for the journal. " G| G|  " means that registrations 1 and 2 carry G and the
        // third has neither.
        for (; !rs.Eof(); rs.MoveNext()) out << vb::AsText(rs.Fields(0).Value()).left(2);
        return out.join(QLatin1Char('|'));
    }
    // The period's debit balance of group 15, which holds account 1501001. It starts at 300, one
    // debit of 100 per registration, and shows whether a deletion also takes its amounts off the
    // balances.
    Currency dare() {
        return cn->Scalar(QStringLiteral("SELECT [SaldoDarePeriodo] FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '15'"))
            .toCurrency();
    }
    qint64 righe() { return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))); }
    void elabora(MsgBoxResult risposta) {
        // The answer is set before the click, because the question comes up while the click is
        // still being handled.
        ui.answer(risposta);
        test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    }
    // An empty text stands for no message yet, so a comparison fails normally instead of reading
    // the back of an empty vector.
    QString ultimo() const { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }

    // Declared before the window, so it is destroyed after it.
    ScriptedUserInterface ui;
    std::unique_ptr<frmManipolazionePrimaNota> w;
};

TEST_P(FinestraManipolazioneTest, BoxesExcludeEachOther) {
    EXPECT_EQ(w->txtUltimoNumero->text(), QStringLiteral("00003"));
    EXPECT_EQ(w->cmbTipoElaborazione->currentText(), QStringLiteral("Rimozione indicatore"));
    elabora(vbYes);
    EXPECT_EQ(ultimo(), QStringLiteral("Selezionare almeno una elaborazione"));
    // One message only: with no box chosen the run stops before asking for confirmation, and the
    // vbYes is not needed.
    EXPECT_EQ(ui.messages.size(), 1u);
    w->chkBollatoRI->click();
    EXPECT_FALSE(w->chkBollatoLG->isEnabled());
    EXPECT_FALSE(w->chkCancellaPN->isEnabled());
    EXPECT_TRUE(w->cmbTipoElaborazione->isEnabled());
    // The VAT register box makes the date range work on the VAT competence date, and the labels
    // say so. Unticking it brings the registration date back.
    EXPECT_EQ(w->lblDaData->text(), QStringLiteral("Da data compet. IVA"));
    EXPECT_EQ(w->lblAData->text(), QStringLiteral("A data compet. IVA"));
    w->chkBollatoRI->click();
    EXPECT_TRUE(w->chkBollatoLG->isEnabled());
    EXPECT_EQ(w->lblDaData->text(), QStringLiteral("Da data registraz."));
    w->chkCancellaPN->click();
    // Deletion has no set or remove mode, so the combo is closed along with the other boxes.
    EXPECT_FALSE(w->cmbTipoElaborazione->isEnabled());
    EXPECT_FALSE(w->chkBollatoRI->isEnabled());
    w->chkCancellaPN->click();
    EXPECT_TRUE(w->cmbTipoElaborazione->isEnabled());
    // Ticking boxes alone must not touch the journal: three registrations of two lines are still
    // there.
    EXPECT_EQ(righe(), 6);
}

TEST_P(FinestraManipolazioneTest, DeletionBySelection) {
    // A number typed short is padded; the causal alone selects.
    test::DigitaTesto(w->txtDaRegistrazione, QStringLiteral("2"));
    QTest::keyClick(w->txtDaRegistrazione, Qt::Key_Tab);
    EXPECT_EQ(w->txtDaRegistrazione->text(), QStringLiteral("00002"));
    // Emptied so that it no longer limits the selection: from 00002 on, causal T0 would match only
    // registration 3, two lines instead of four.
    test::DigitaTesto(w->txtDaRegistrazione, QString());
    test::DigitaTesto(w->txtCausale, QStringLiteral("t0"));
    QTest::keyClick(w->txtCausale, Qt::Key_Tab);
    EXPECT_EQ(w->txtCausale->text(), QStringLiteral("T0"));
    w->chkCancellaPN->click();
    // Answering No must leave every line in place, with the same selection that deletes four lines
    // just below.
    elabora(vbNo);
    EXPECT_EQ(righe(), 6);
    elabora(vbYes);
    EXPECT_EQ(ultimo(), QStringLiteral("Record cancellati: 4"));
    EXPECT_EQ(righe(), 2);
    // What remains is registration 2, whose debit of 100 is the whole balance of the group.
    EXPECT_EQ(dare(), Currency(100));
    // Every field empty: the whole journal, balances at zero.
    test::DigitaTesto(w->txtCausale, QString());
    // The deletion box is still ticked from the first run; only the causal has been cleared.
    elabora(vbYes);
    EXPECT_EQ(ultimo(), QStringLiteral("Record cancellati: 2"));
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(dare(), Currency());
}

TEST_P(FinestraManipolazioneTest, FlagsSetAndCleared) {
    w->chkBollatoLG->click();
    // Index 1 sets the flag, while index 0, the one shown at opening, removes it.
    w->cmbTipoElaborazione->setCurrentIndex(1);
    // With no lower limit this covers registrations 1 and 2, so the third must stay blank.
    test::DigitaTesto(w->txtARegistrazione, QStringLiteral("2"));
    elabora(vbYes);
    EXPECT_EQ(ultimo(), QStringLiteral("Indicatori stampato su Libro Giornale variati con successo."));
    EXPECT_EQ(flags(), QStringLiteral(" G| G|  "));
    // The journal box has to be unticked first, because while it is ticked the register box is
    // disabled.
    w->chkBollatoLG->click();
    w->chkBollatoRI->click();
    test::DigitaTesto(w->txtARegistrazione, QString());
    elabora(vbYes);
    EXPECT_EQ(ultimo(), QStringLiteral("Indicatori stampato su Registri IVA variati con successo."));
    // R is written in its own place on all three registrations, and the G of the first two is
    // kept.
    EXPECT_EQ(flags(), QStringLiteral("RG|RG|R "));
    w->cmbTipoElaborazione->setCurrentIndex(0);
    elabora(vbYes);
    // Removing R leaves G alone, which brings back the flags of the first step.
    EXPECT_EQ(flags(), QStringLiteral(" G| G|  "));
}

TEST_P(FinestraManipolazioneTest, AFailedFlagChangeChangesNothing) {
    // The second of the two register statements (lines not of a sales register) is refused.
    if (isPostgres()) {
        cn->Execute(QStringLiteral("CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN IF NEW.\"numeroregistrazione\" = "
                                   "'00003' THEN RAISE EXCEPTION 'rifiutato'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON \"prima nota\" FOR EACH ROW EXECUTE FUNCTION rifiuta()"));
    } else {
        // In SQLite, ABORT undoes the failing statement but keeps the transaction and its earlier
        // statements. The first statement's changes therefore disappear only if the window rolls
        // back.
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON [Prima Nota] WHEN NEW.[NumeroRegistrazione] = '00003' "
                                   "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    }
    // Puts registration 1 on a sales register, so the first statement has a line to change and
    // there is something to undo when the second fails on 00003.
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [TipoRegistroIva] = '1' WHERE [NumeroRegistrazione] = '00001'"));
    const QString prima = flags();
    w->chkBollatoRI->click();
    w->cmbTipoElaborazione->setCurrentIndex(1);
    ui.answer(vbYes);
    // Called directly and not through the tool, so that the exception reaches the test without
    // passing through Qt's event handling.
    EXPECT_THROW(w->Elabora(), db::DbError);
    // Level 0 shows that the failed run did not leave its transaction open on the shared
    // connection.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(flags(), prima);
}

RAVO_BOTH_KINDS(FinestraManipolazioneTest);

} // namespace
