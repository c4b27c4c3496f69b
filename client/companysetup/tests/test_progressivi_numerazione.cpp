// The numbering series list and its row dialog: kinds and their texts, the
// dialog's field states and proposals, the rewrite of the table in one
// transaction, and the numbers issued elsewhere meanwhile.
#include "companysetup/frmProgressiviNumerazione.h"
#include "companysetup/frmProgressivoNumerazione.h"
#include "controls/FlexGrid.h"
#include "fields/tests/RispostaDialogo.h"
#include "inputs/TextBoxDate.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QPushButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Drives the series list window and its row dialog against the stored table, once per database
// kind. SetUp leaves three known rows, apri loads them into the grid, and the tests then press
// tools and buttons as a user would. Inserts and changes go through a dialog whose answers are
// registered before the click that opens it, and they stay in the grid until mnuSalva rewrites the
// table. Results are therefore checked twice: in the grid through riga, and in the database
// through cn. Texts expected later, such as number 40 or date 05/03/2021, come from SetUp's rows.
class ProgressiviNumerazione : public AziendaTest {
public:
    // A skip or fatal failure in the base SetUp returns from that function alone, so it must be
    // tested again here before the connection is used.
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo]"));
        // One row for each case the list has to tell apart: a dated sales series, a type '0' row
        // whose indicator 'O' makes it a supplier order, and a type '6' row that has no kind of
        // its own. The Nulls in the last two cover empty dates and numbers.
        cn->Execute(QStringLiteral(
            "INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], "
            "[Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato]) VALUES "
            "('1', '', '01', '000', 'A', 40, '2021-03-05', 38), ('0', 'O', '00', '001', '', 7, NULL, 0), "
            "('6', '', '02', '000', '', 3, NULL, NULL)"));
    }
    void TearDown() override {
        // The window goes first, so that its destructor runs while what the base fixture set up is
        // still in place.
        w.reset();
        AziendaTest::TearDown();
    }
    // Rows meant for the grid must be stored before this call; what is stored afterwards counts as
    // another workstation's work. A failed assertion here leaves this helper but not the calling
    // test.
    void apri() {
        w = std::make_unique<frmProgressiviNumerazione>();
        w->resize(900, 400);
        ASSERT_TRUE(MostraAttiva(w.get()));
    }
    void attiva() { AttivaFinestra(w.get()); }
    // Pending events are run after the click, so that the checks that follow see the finished
    // state.
    void strumento(const QString& nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    // Column 0 is included, which is why callers compare from mid(1). From 1 on the columns are
    // kind, register type, indicator, register number, warehouse, series, last number, its date
    // and last stamped number.
    QStringList riga(int r) {
        QStringList out;
        for (int c = 0; c < w->vsProgressivi->Cols(); ++c) out << w->vsProgressivi->TextMatrix(r, c);
        return out;
    }
    int righeRegistrate() {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Progressivi Numerazione Ravo]")).toLong();
    }
    std::unique_ptr<frmProgressiviNumerazione> w;
};

// The kind follows from the register type and the indicator, both ways.
TEST(TipoProgressivo, TabellaDeiTipi) {
    // The indicator counts only for register type "0": "5" with "O" stays kind 5, while "0" with
    // "O" becomes kind 6. An unknown indicator on type "0" gives an empty text, whereas type "6"
    // or an empty type gives kind 9.
    struct Caso {
        const char* tipo;
        const char* ind;
        const char* testo;
    } casi[] = {{"0", "", "0 = Documenti di trasporto"}, {"1", "", "1 = Fatture vendita"},
                {"5", "O", "5 = Fatture in sospensione"}, {"0", "O", "6 = Ordini a fornitori"},
                {"0", "I", "7 = Impegni da clienti"},     {"0", "D", "8 = Documentale"},
                {"0", "X", ""},                           {"6", "", "9 = Non definito"},
                {"", "", "9 = Non definito"}};
    for (const Caso& c : casi)
        EXPECT_EQ(frmProgressiviNumerazione::GetTipoProgressivo(QString::fromUtf8(c.tipo), QString::fromUtf8(c.ind)),
                  QString::fromUtf8(c.testo))
            << c.tipo << "/" << c.ind;
    // Stored indicator to shown text and back must lose nothing, the empty indicator included.
    for (const char* ind : {"", "O", "I", "D"}) {
        const QString i = QString::fromUtf8(ind);
        EXPECT_EQ(frmProgressiviNumerazione::IndicatoreDaTesto(frmProgressiviNumerazione::TestoIndicatore(i)), i);
    }
    EXPECT_EQ(frmProgressiviNumerazione::IndicatoreDaTesto(QStringLiteral("3 = Document.")), QStringLiteral("D"));
}

// The grid shows the stored series with their texts; saving and reloading gives
// the same rows back, a register type "6" included.
TEST_P(ProgressiviNumerazione, CaricamentoESalvataggio) {
    apri();
    // Rows() counts the heading row too: three stored series make 4, and data starts at row 1.
    ASSERT_EQ(w->vsProgressivi->Rows(), 4);
    bool vendite = false, ordini = false, nonDefinito = false;
    // Rows are recognised by content because no grid order is assumed. With three rows and three
    // flags, all flags set means that each series appeared exactly once.
    for (int r = 1; r < 4; ++r) {
        const QStringList c = riga(r);
        if (c[4] == QLatin1String("01")) {
            vendite = true;
            EXPECT_EQ(c.mid(1), (QStringList{"1 = Fatture vendita", "1 = VENDITE", "0 = Non definito", "01", "000", "A",
                                             "40", "05/03/2021", "38"}));
        } else if (c[3] == QLatin1String("1 = Ordine")) {
            ordini = true;
            EXPECT_EQ(c[1], QStringLiteral("6 = Ordini a fornitori"));
            // The Null date shows as an empty cell.
            EXPECT_EQ(c[8], QString());
        } else {
            nonDefinito = true;
            EXPECT_EQ(c[1], QStringLiteral("9 = Non definito"));
            EXPECT_EQ(c[2], QStringLiteral("6 = INCASSO FATT. ESIGIBILITA' DIFFERITA"));
        }
    }
    EXPECT_TRUE(vendite && ordini && nonDefinito);
    EXPECT_FALSE(w->DatiModificati);

    // Nothing was edited, so the flag is raised by hand; the check after the save then shows that
    // saving clears it.
    w->DatiModificati = true;
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_EQ(righeRegistrate(), 3);
    // The grid showed this row as kind 6, but the table must get the pair '0' and 'O' back.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [IndOrdiniImpegni] FROM [Progressivi Numerazione Ravo] "
                                        "WHERE [TipoRegistro] = '0'")).toString(),
              QStringLiteral("O"));
    // The kind column says "9 = Non definito" for this row, which does not tell the register type;
    // '6' survives only if it is taken from the register type itself.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '6' "
                                        "AND [NumeroRegistro] = '02'")).toLong(),
              1);
    // The grid shows 05/03/2021, day first. Read month first on the way back, it would be stored
    // as 3 May.
    EXPECT_EQ(vb::CDate(cn->Scalar(QStringLiteral("SELECT [DataUltimoDoc] FROM [Progressivi Numerazione Ravo] "
                                                  "WHERE [TipoRegistro] = '1'"))).date(),
              QDate(2021, 3, 5));

    // Enter and Esc do nothing; closing a changed list asks, Cancel keeps it open,
    // Yes saves and closes.
    QTest::keyClick(w->vsProgressivi, Qt::Key_Escape);
    QTest::keyClick(w->vsProgressivi, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    // The delete button works without a selection: it still takes one row away, as the count of 2
    // at the end shows.
    w->vsProgressivi->clearSelection();
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    // The answer is queued beforehand because the question is asked inside close().
    ui.answer(vbCancel);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Progressivi numerazione - Dati modificati"));
    ui.answer(vbYes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Two of the three rows remain, so Yes stored the deletion before the window closed.
    EXPECT_EQ(righeRegistrate(), 2);
}

// Field states and proposals of every kind of a new row; the rules of the fields.
TEST_P(ProgressiviNumerazione, DialogoPerTipo) {
    // With no stored series the new row is number 1 and no key can clash with SetUp's rows.
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo]"));
    apri();
    // For each kind: the expected positions in the two shut combo boxes, which fields are open,
    // and the proposed register and warehouse. Kind 6, for example, gives register type 0 with
    // indicator 1, a register fixed at "00" and an open, empty warehouse.
    struct Caso {
        int tipo;
        int registro, indicatore;
        bool numReg, deposito, serie, bollato;
        const char* testoReg;
        const char* testoDep;
    } casi[] = {{0, 0, 0, false, true, true, false, "00", ""},  {1, 1, 0, true, false, true, true, "00", "000"},
                {2, 2, 0, true, false, false, true, "00", "000"}, {3, 3, 0, true, false, true, true, "00", "000"},
                {5, 5, 0, true, false, true, true, "00", "000"},  {6, 0, 1, false, true, true, false, "00", ""},
                {7, 0, 2, false, true, true, false, "00", ""},    {8, 0, 3, false, false, false, false, "00", ""}};
    // Only registered here; the body runs when the click on cmdIns opens the dialog. It captures
    // by reference, so casi must still be alive at that click.
    rispondiDialogo<frmProgressivoNumerazione>([&](frmProgressivoNumerazione* d) {
        EXPECT_EQ(d->txtRigo->text(), QStringLiteral("1"));
        EXPECT_FALSE(d->cmbTipoRegistro->isEnabled());
        EXPECT_FALSE(d->cmbTipoOI->isEnabled());
        for (const Caso& c : casi) {
            // From kind 0 each time, so a dash of the table shows kind 0's value.
            d->cmbTipoDocumento->setCurrentIndex(0);
            // An "X" in the series and an empty warehouse show what the kind itself changes: kind
            // 1 fills in "000", kind 2 wipes the series, and kind 8 shuts both fields but leaves
            // their contents alone.
            d->txtSerieDoc->setText(QStringLiteral("X"));
            d->txtDeposito->clear();
            d->cmbTipoDocumento->setCurrentIndex(c.tipo);
            EXPECT_EQ(d->cmbTipoRegistro->currentIndex(), c.registro) << c.tipo;
            EXPECT_EQ(d->cmbTipoOI->currentIndex(), c.indicatore) << c.tipo;
            EXPECT_EQ(d->txtRegistroIva->isEnabled(), c.numReg) << c.tipo;
            EXPECT_EQ(d->txtDeposito->isEnabled(), c.deposito) << c.tipo;
            EXPECT_EQ(d->txtSerieDoc->isEnabled(), c.serie) << c.tipo;
            EXPECT_EQ(d->txtUltimoDocBollato->isEnabled(), c.bollato) << c.tipo;
            EXPECT_EQ(d->txtRegistroIva->text(), QString::fromUtf8(c.testoReg)) << c.tipo;
            EXPECT_EQ(d->txtDeposito->text(), QString::fromUtf8(c.testoDep)) << c.tipo;
            EXPECT_EQ(d->txtSerieDoc->text(), c.tipo == 2 ? QString() : QStringLiteral("X")) << c.tipo;
        }
        // Kind 9 keeps what the kind before it left.
        d->cmbTipoDocumento->setCurrentIndex(9);
        // Index 3 was set by kind 8, the last case of the loop, so this check depends on the order
        // of casi.
        EXPECT_EQ(d->cmbTipoOI->currentIndex(), 3);
        EXPECT_FALSE(d->txtDeposito->isEnabled());

        // Kind 1 with register "0": mandatory; "7" becomes "07".
        d->cmbTipoDocumento->setCurrentIndex(1);
        // The proposed "00" counts as not filled in, so the dialog refuses it and stays open.
        strumentoDialogo(d, QStringLiteral("mnuOk"));
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio.\nNumero registro"));
        EXPECT_TRUE(d->isVisible());
        d->txtRegistroIva->setFocus();
        d->txtRegistroIva->selectAll();
        QTest::keyClicks(d->txtRegistroIva, QStringLiteral("7"));
        // Padding happens when the field loses focus, hence the move to another field before the
        // check.
        d->txtSerieDoc->setFocus();
        EXPECT_EQ(d->txtRegistroIva->text(), QStringLiteral("07"));
        d->txtSerieDoc->selectAll();
        QTest::keyClicks(d->txtSerieDoc, QStringLiteral("a1b"));
        d->txtNumeroDoc->setFocus();
        EXPECT_EQ(d->txtSerieDoc->text(), QStringLiteral("AB")) << "digits refused, capitals on leaving";
        d->txtData->setFocus();
        d->txtData->SetText(QStringLiteral("31/02/2021"));
        strumentoDialogo(d, QStringLiteral("mnuChiudi"));
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data errata."));
        EXPECT_TRUE(d->isVisible()) << "no close while the date is wrong";
        // The empty mask counts as no date, which lets the dialog be confirmed and leaves the date
        // cell empty in the grid.
        d->txtData->SetText(QStringLiteral("__/__/____"));
        strumentoDialogo(d, QStringLiteral("mnuOk"));
        EXPECT_FALSE(d->isVisible());
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
    ASSERT_EQ(w->vsProgressivi->Rows(), 2);
    // The "000" is kind 1's own proposal; number, date and stamped number were left empty and stay
    // so.
    EXPECT_EQ(riga(1).mid(1), (QStringList{"1 = Fatture vendita", "1 = VENDITE", "0 = Non definito", "07", "000", "AB",
                                           "", "", ""}));
    EXPECT_TRUE(w->DatiModificati);

    // Kind 0: a warehouse "5" becomes "005"; the same five key parts again are refused.
    for (int volta = 0; volta < 2; ++volta) {
        // No kind is chosen here: a new row starts at kind 0, where the warehouse is open and the
        // register is not. The key parts are register type, indicator, register number, warehouse
        // and series.
        rispondiDialogo<frmProgressivoNumerazione>([&](frmProgressivoNumerazione* d) {
            d->txtDeposito->setFocus();
            QTest::keyClicks(d->txtDeposito, QStringLiteral("5"));
            d->txtNumeroDoc->setFocus();
            EXPECT_EQ(d->txtDeposito->text(), QStringLiteral("005"));
            strumentoDialogo(d, QStringLiteral("mnuOk"));
            if (volta == 1) {
                EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
                EXPECT_TRUE(d->isVisible());
                // The refused dialog is still open, and Esc leaves it without adding anything. The
                // grid therefore ends with 3 rows: the heading, register 07 and warehouse 005.
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(w->cmdIns, Qt::LeftButton);
        attiva();
    }
    EXPECT_EQ(w->vsProgressivi->Rows(), 3);

    // A change keeps its row, the kind shut; the dialog shows the row's values.
    w->vsProgressivi->setRow(1);
    // The change button opens the grid's current row, which was just set to 1, the sales series.
    rispondiDialogo<frmProgressivoNumerazione>([](frmProgressivoNumerazione* d) {
        EXPECT_FALSE(d->cmbTipoDocumento->isEnabled());
        EXPECT_EQ(d->cmbTipoDocumento->currentIndex(), 1);
        EXPECT_EQ(d->txtRegistroIva->text(), QStringLiteral("07"));
        EXPECT_EQ(d->txtSerieDoc->text(), QStringLiteral("AB"));
        d->txtNumeroDoc->setText(QStringLiteral("12"));
        strumentoDialogo(d, QStringLiteral("mnuOk"));
    });
    QTest::mouseClick(w->cmdVar, Qt::LeftButton);
    attiva();
    // The new number lands in the same row and the second series is still below it, so the change
    // neither added nor moved a row.
    EXPECT_EQ(w->vsProgressivi->TextMatrix(1, 7), QStringLiteral("12"));
    EXPECT_EQ(w->vsProgressivi->TextMatrix(2, 5), QStringLiteral("005"));
}

// A row the database refuses half-way leaves the stored table as it was.
TEST_P(ProgressiviNumerazione, RiscritturaAtomica) {
    // The row marked 'ERR' has to be stored before the refusal is installed, otherwise this insert
    // would be refused as well.
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                               "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc]) VALUES "
                               "('2', '', '03', '000', 'ERR', 1)"));
    apri();
    // From here on the database rejects this series value, so the rewrite fails when it reaches
    // the loaded 'ERR' row.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Progressivi Numerazione Ravo"), QStringLiteral("SerieDocumento"),
                       QStringLiteral("ERR"));
    w->vsProgressivi->clearSelection();
    w->DatiModificati = true;
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore in fase di salvataggio"));
    // SetUp's three rows plus 'ERR': whatever the rewrite had removed or inserted before the error
    // was rolled back.
    EXPECT_EQ(righeRegistrate(), 4);
    // The flag stays up, since the grid still holds work that was not stored.
    EXPECT_TRUE(w->DatiModificati);
}

// A number issued on another workstation after the load: the save asks first,
// and No keeps it; a series this list added that was stored meanwhile is refused.
TEST_P(ProgressiviNumerazione, NumeriEmessiAltrove) {
    apri();
    {
        clsProgrNumerazione altro;
        // A connection of its own makes these calls come from outside the window's session, as
        // another workstation's would.
        altro.cn = openAgain();
        const Variant prossimo = altro.GetNumeroNuovoDocumento(Variant(QStringLiteral("1")), Variant(QStringLiteral("01")),
                                                               Variant(QStringLiteral("A")));
        // The stored last number is 40, so the next one is 41, while the open grid goes on showing
        // 40.
        EXPECT_EQ(prossimo.toLong(), 41);
        bool c = false;
        // The other workstation's window opens the series, then saves it.
        db::Recordset t;
        ASSERT_TRUE(altro.LocalizzaRecord(t, Variant(QStringLiteral("1")), Variant(QString()), Variant(QStringLiteral("01")),
                                          Variant(QStringLiteral("000")), Variant(QStringLiteral("A")),
                                          Variant(QStringLiteral("ALTRO")), 9));
        t.Close();
        ASSERT_TRUE(altro.SalvaRecord(Variant(QStringLiteral("1")), Variant(QString()), Variant(QStringLiteral("01")),
                                      Variant(QStringLiteral("000")), Variant(QStringLiteral("A")), prossimo,
                                      Variant(QDate(2021, 3, 6)), Variant(38), Variant(QStringLiteral("ALTRO")), 9, c));
    }
    w->DatiModificati = true;
    // Queued before the save, because the question comes up while the save is running.
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.lastMessage().prompt.left(20), QStringLiteral("Il record è stato va"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Ravo Plus"));
    // Had the list been written, its old 40 would have replaced 41, and the next document would
    // have received 41 a second time.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] "
                                        "WHERE [TipoRegistro] = '1'")).toLong(),
              41);
    EXPECT_TRUE(w->DatiModificati);

    // Reloaded, the list saves without asking.
    ui.answer(vbYes);
    // The list is still marked as changed when the reload starts, so an answer is already queued.
    // Afterwards the grid holds 41 and the row's present owner.
    strumento(QStringLiteral("mnuAggiorna"));
    w->vsProgressivi->clearSelection();
    QTest::mouseClick(w->cmdCanc, Qt::LeftButton);
    // Counted after the reload and the deletion, so that only a message from the save itself can
    // change the total.
    const size_t messaggi = ui.messages.size();
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.messages.size(), messaggi);
    EXPECT_EQ(righeRegistrate(), 2);

    // A series added here that another workstation stored meanwhile.
    rispondiDialogo<frmProgressivoNumerazione>([](frmProgressivoNumerazione* d) {
        // Kind 2 proposes warehouse "000" and an empty series; with register "04" the key equals
        // that of the row inserted below.
        d->cmbTipoDocumento->setCurrentIndex(2);
        d->txtRegistroIva->setText(QStringLiteral("04"));
        strumentoDialogo(d, QStringLiteral("mnuOk"));
    });
    QTest::mouseClick(w->cmdIns, Qt::LeftButton);
    attiva();
    // Stored after the dialog was confirmed, so its own duplicate check could not have met this
    // row; the clash can come to light only at the save.
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                               "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc]) VALUES "
                               "('2', '', '04', '000', '', 9)"));
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    // The other workstation's 9 is kept, not replaced by the new row's empty number.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] "
                                        "WHERE [TipoRegistro] = '2'")).toLong(),
              9);
}

// TEST_P bodies run only for an instantiated suite, which this line provides. TipoProgressivo is a
// plain TEST and runs once, without the fixture.
RAVO_BOTH_KINDS(ProgressiviNumerazione);

} // namespace
