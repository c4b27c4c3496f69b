// The opening balances of an asset: the movements generated for each balance (the
// funds spread year by year, the limit and deductible share, the sale with the
// state), a failure half-way that leaves nothing, and the window: computed rows,
// checks, the outcome, the check in the asset window and the clearing.
#include "AzioniUtente.h"
#include "client/assets/SaldiInizialiCespite.h"
#include "common/modComuniRavo.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiMovimenti.h"
#include "client/assets/frmCespiti.h"
#include "client/assets/frmCespitiSaldiIniziali.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "QtPrinters.h"
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

namespace ravo::test {
namespace {

using client::DatiSaldiIniziali;
using client::frmCespitiSaldiIniziali;
namespace mcr = client::modComuniRavo;


// Fixture for the opening balances, used in two ways: genera() calls the generator directly with
// mov and ces, while the later tests go through the window. Each test starts with the asset CE1
// and no movements.
class SaldiIniziali : public FinestraTest<frmCespitiSaldiIniziali> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::Decimali_importi = 2;
        for (const char* t : {"Cespiti", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // No limit and no deductible share, the plain case; tests that need them store the asset
        // again.
        cespite(0, 0);
        // Both objects work on the test's own connection, so the movements and the asset's state
        // can be written and undone together.
        mov.cn = ces.cn = cn;
    }
    void TearDown() override {
        mrc::Decimali_importi = 0;
        FinestraTest::TearDown();
    }
    // Replaces the whole asset table with CE1. The rates that matter below are 20 % ordinary
    // fiscal and 15 % ordinary civil; the state starts at 1.
    void cespite(double limite, double deduc) {
        esegui(QStringLiteral("DELETE FROM [Cespiti]"));
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria], "
                              "[PercAmmOrdFisc], [PercAmmOrdCiv], [PercAmmAntFisc], [PercAmmAntCiv], "
                              "[LimiteAmmortizzFisc], [PercDeducFisc], [IndStato]) "
                              "VALUES ('CE1', 'Tornio', 'M01', 20, 15, 10, 0, ?, ?, 1)"),
               {Variant(limite), Variant(deduc)});
    }
    // The year 2010 with a purchase in 2007 gives four years to spread a fund over. The amounts
    // are left to the test.
    static DatiSaldiIniziali base() {
        DatiSaldiIniziali d;
        d.anno = QStringLiteral("2010");
        d.codiceCespite = QStringLiteral("CE1");
        // The positions follow the causals and not the balances: the cost in fisc[0] goes out with
        // '01', at position 2, and the charges in fisc[1] with '06', at position 7.
        d.causali = {"11", "12", "01", "04", "05", "02", "03", "06", "13", "14", "08"};
        d.dataAcquisto = QStringLiteral("15/03/2007");
        return d;
    }
    // Every stored movement: "number causal date kind counterpart fisc/ded/civ row".
    QString movimenti() {
        QStringList l;
        db::Recordset rs;
        // The LEFT JOIN keeps a movement whose row is missing: it would appear with zero amounts
        // and a bare "r" instead of vanishing from the comparison.
        rs.Open(QStringLiteral("SELECT t.[NumeroMovimento], t.[CausaleCespiti], t.[DataCompetenza], t.[IndClienteFornitore], "
                               "t.[DataDocumento], r.[ImportoMovimentoFisc], r.[ImportoMovimentoFiscDed], "
                               "r.[ImportoMovimentoCiv], r.[NumeroRiga] FROM [CespitiMovimentiTestate] t "
                               "LEFT JOIN [CespitiMovimentiRighe] r ON r.[NumeroMovimento] = t.[NumeroMovimento] "
                               "ORDER BY t.[NumeroMovimento]"),
                cn);
        // A missing date is written "-". Movements without a counterpart leave that place empty,
        // which gives the two spaces before the dash in the expected texts.
        const auto data = [](const Variant& v) {
            return v.isNull() ? QStringLiteral("-") : vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
        };
        // QString::number writes six significant digits: 2000.01 fits, 10000.03 would come out as
        // 10000. Expected amounts with cents must stay below ten thousand.
        const auto n = [](const Variant& v) { return QString::number(mcr::ConvertiInDouble(v)); };
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::AsText(rs.Fields(0).Value()) + " " + vb::AsText(rs.Fields(1).Value()) + " " +
                     data(rs.Fields(2).Value()) + " " + vb::AsText(rs.Fields(3).Value()) + " " +
                     data(rs.Fields(4).Value()) + " " + n(rs.Fields(5).Value()) + "/" + n(rs.Fields(6).Value()) + "/" +
                     n(rs.Fields(7).Value()) + " r" + vb::AsText(rs.Fields(8).Value());
        return l.join(QStringLiteral(" | "));
    }
    // Runs the generator with fixed settings and returns its count of movements.
    qint32 genera(const DatiSaldiIniziali& d, QString* righe = nullptr) {
        QString r;
        const qint32 k = client::GeneraMovimentiSaldiIniziali(d, mov, ces, 2, Variant("NODO1"), 5, r);
        // Reached only when the generator returns; if it throws, the caller's text stays as it
        // was.
        if (righe) *righe = r;
        return k;
    }
    qint32 stato() { return vb::CLng(cn->Scalar(QStringLiteral("SELECT [IndStato] FROM [Cespiti] WHERE [CodiceCespite] = 'CE1'"))); }
    clsCespitiMovimenti mov;
    clsCespiti ces;
};

TEST_P(SaldiIniziali, MovementsOfTheBalances) {
    struct Caso {
        const char* nome;
        std::function<void(DatiSaldiIniziali&)> dati;
        double limite, deduc;
        const char* attesi;
    };
    // The base in [5] times the rate is the share of a year, taken from the fund in [6] going
    // backwards from 2010. Fiscal: 20 % of 10000 is 2000, so 7000 gives 2000, 2000, 2000 and the
    // remaining 1000 in 2007. Civil: 15 % is 1500, so 4000 gives 1500, 1500, 1000 and 0. With a
    // deductible share of 80 the 2000 carries 1600; with 0 it carries the full amount.
    const auto fondo = [](DatiSaldiIniziali& d) {
        d.fisc[5] = 10000;
        d.fisc[6] = 7000;
        d.civ[5] = 10000;
        d.civ[6] = 4000;
    };
    const Caso casi[] = {
        {"fund spread back to the purchase year", fondo, 0, 0,
         "1 11 31/12/2010  - 2000/2000/1500 r1 | 2 11 31/12/2009  - 2000/2000/1500 r1 | "
         "3 11 31/12/2008  - 2000/2000/1000 r1 | 4 11 31/12/2007  - 1000/1000/0 r1"},
        {"deductible share", fondo, 0, 80,
         "1 11 31/12/2010  - 2000/1600/1500 r1 | 2 11 31/12/2009  - 2000/1600/1500 r1 | "
         "3 11 31/12/2008  - 2000/1600/1000 r1 | 4 11 31/12/2007  - 1000/800/0 r1"},
        // Shares with a half cent: each rounded once, and the years add up to the fund.
        {"half-cent shares, years add up to the funds",
         [](DatiSaldiIniziali& d) {
             // The rounded share is what is subtracted: three times 2000.01 is 6000.03, and 7000
             // less that leaves 999.97 for 2007.
             d.fisc[5] = 10000.03;   // 20 %: 2000.006
             d.fisc[6] = 7000;
             // Rounded to 1500.02; two of them make 3000.04, so 2008 gets the remaining 999.96 and
             // 2007 nothing.
             d.civ[5] = 10000.10;    // 15 %: 1500.015
             d.civ[6] = 4000;
         },
         0, 0,
         "1 11 31/12/2010  - 2000.01/2000.01/1500.02 r1 | 2 11 31/12/2009  - 2000.01/2000.01/1500.02 r1 | "
         "3 11 31/12/2008  - 2000.01/2000.01/999.96 r1 | 4 11 31/12/2007  - 999.97/999.97/0 r1"},
        {"half-cent deductible parts",
         [&](DatiSaldiIniziali& d) {
             fondo(d);
             // The deductible half is rounded on its own: 1000.005 becomes 1000.01, and in 2007
             // half of 999.97, that is 499.985, becomes 499.99.
             d.fisc[5] = 10000.05;   // 2000.01, half of it 1000.005
         },
         0, 50,
         "1 11 31/12/2010  - 2000.01/1000.01/1500 r1 | 2 11 31/12/2009  - 2000.01/1000.01/1500 r1 | "
         "3 11 31/12/2008  - 2000.01/1000.01/1000 r1 | 4 11 31/12/2007  - 999.97/499.99/0 r1"},
        {"base within the limit",
         [&](DatiSaldiIniziali& d) {
             fondo(d);
             // The limit of 10000 caps the fiscal base, so the share is 2000 and not 6000. The
             // civil base is 10000 here as well, and its shares stay at 1500.
             d.fisc[5] = 30000;
         },
         10000, 0,
         "1 11 31/12/2010  - 2000/2000/1500 r1 | 2 11 31/12/2009  - 2000/2000/1500 r1 | "
         "3 11 31/12/2008  - 2000/2000/1000 r1 | 4 11 31/12/2007  - 1000/1000/0 r1"},
        {"fund used up before the purchase year",
         [&](DatiSaldiIniziali& d) {
             fondo(d);
             // 5000 is used up by 2000, 2000 and 1000. The year 2007 still gets its movement, with
             // zeros, because the spreading runs back to the purchase year.
             d.fisc[6] = 5000;
         },
         0, 0,
         "1 11 31/12/2010  - 2000/2000/1500 r1 | 2 11 31/12/2009  - 2000/2000/1500 r1 | "
         "3 11 31/12/2008  - 1000/1000/1000 r1 | 4 11 31/12/2007  - 0/0/0 r1"},
        {"purchase after the year",
         [&](DatiSaldiIniziali& d) {
             fondo(d);
             // The purchase lies after the balance year 2010, so there is no year to put a share
             // in and no movement is written.
             d.dataAcquisto = QStringLiteral("01/02/2011");
         },
         0, 0, ""},
        {"purchase in the year, with its cost and charges, accelerated fund too",
         [&](DatiSaldiIniziali& d) {
             // With the purchase in 2010 there is a single year, which takes each fund whole: 900,
             // 700 and the accelerated 300. The cost and the charges are dated on the purchase,
             // the funds on 31 December, and the counterpart F appears on the purchase alone.
             d.dataAcquisto = QStringLiteral("01/02/2010");
             d.fornitore = QStringLiteral("000007");
             d.fisc[0] = d.civ[0] = 5000;
             d.fisc[1] = 100;
             d.fisc[5] = 5100;
             d.fisc[6] = 900;
             d.civ[6] = 700;
             d.fisc[7] = 300;
         },
         0, 0,
         "1 01 01/02/2010 F 01/02/2010 5000/0/5000 r1 | 2 06 01/02/2010  - 100/0/0 r1 | "
         "3 11 31/12/2010  - 900/900/700 r1 | 4 12 31/12/2010  - 300/300/0 r1"},
        {"civil-only revaluation and a reinvested gain",
         [](DatiSaldiIniziali& d) {
             // A balance on one side is enough for a movement: the fiscal amount is 0 and the
             // civil one 250. No cost is given, so the purchase date of base() produces nothing.
             d.civ[3] = 250;
             d.fisc[11] = 40;
         },
         0, 0, "1 04 31/12/2010  - 0/0/250 r1 | 2 08 31/12/2010  - 40/0/0 r1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Numbering goes on from the highest stored movement, so the table must be empty for each
        // case to start at 1.
        esegui(QStringLiteral("DELETE FROM [CespitiMovimentiTestate]"));
        esegui(QStringLiteral("DELETE FROM [CespitiMovimentiRighe]"));
        cespite(c.limite, c.deduc);
        DatiSaldiIniziali d = base();
        c.dati(d);
        genera(d);
        // The whole table is compared as one text, so a movement too many fails just like a wrong
        // amount.
        EXPECT_EQ(Std(movimenti()), c.attesi);
    }
}

TEST_P(SaldiIniziali, SaleLinesStateAndNumbers) {
    // A movement already numbered 41 makes the generated one 42, the number expected in the text
    // and in the query below.
    esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti]) VALUES (41, '01')"));
    DatiSaldiIniziali d = base();
    // A sale alone needs no purchase date; without costs and funds there is nothing to date by it.
    d.dataAcquisto = QString();
    d.vendita = 650;
    d.dataVendita = QStringLiteral("30/06/2010");
    d.cliente = QStringLiteral("000003");
    d.numeroVendita = QStringLiteral("12");
    d.serieVendita = QStringLiteral("B");
    QString righe;
    EXPECT_EQ(genera(d, &righe), 1);
    EXPECT_EQ(Std(righe), "- Registrazione. 42 per la rilevazione della 'Vendita/Dismissione' al 30/06/2010.\r\n"
                        "- Per il cespite 'CE1' è stato aggiornato lo stato a valore 'Ceduto'\r\n");
    // The sale moves the asset from state 1 to 4, the value that the text calls 'Ceduto'.
    EXPECT_EQ(stato(), 4);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [CausaleCespiti], [IndClienteFornitore], [CodClienteFornitore], [AnnoDocumento], "
                           "[SerieDocumento], [NumeroDocumento], [Cambio] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] = 42"),
            cn);
    ASSERT_FALSE(rs.Eof());
    // In the order of the query: causal, customer mark C, customer code, document year, series,
    // number and an exchange rate of 1.
    EXPECT_EQ(Std(vb::AsText(rs.Fields(0).Value()) + " " + vb::AsText(rs.Fields(1).Value()) + " " +
                vb::AsText(rs.Fields(2).Value()) + " " + vb::AsText(rs.Fields(3).Value()) + " " +
                vb::AsText(rs.Fields(4).Value()) + " " + vb::AsText(rs.Fields(5).Value()) + " " +
                vb::AsText(rs.Fields(6).Value())),
              "02 C 000003 2010 B 12 1");
    rs.Close();

    // A purchase and a fund on an empty table: numbers from 1, the lines of each movement.
    esegui(QStringLiteral("DELETE FROM [CespitiMovimentiTestate]"));
    // Starts again from base(), which drops the sale, so what follows is the purchase and the fund
    // alone.
    d = base();
    d.fisc[0] = 1000;
    d.fisc[5] = 1000;
    // 20 % of 1000 is 200 for 2010, and the remaining 100 goes to 2009, the purchase year. With
    // the purchase that makes three movements.
    d.fisc[6] = 300;
    d.dataAcquisto = QStringLiteral("15/03/2009");
    EXPECT_EQ(genera(d, &righe), 3);
    EXPECT_EQ(Std(righe), "- Registrazione n. 1 per la rilevazione del movimento di 'Acquisto' al 15/03/2009.\r\n"
                        "- Registrazione n. 2 per il riporto del saldo del 'Fondo Ammortamento Ordinario' al 31/12/2010.\r\n"
                        "- Registrazione n. 3 per il riporto del saldo del 'Fondo Ammortamento Ordinario' al 31/12/2009.\r\n");
}

TEST_P(SaldiIniziali, AFailureAtTheThirdMovementLeavesNothing) {
    DatiSaldiIniziali d = base();
    d.fisc[0] = 1000;
    d.vendita = 800;
    d.dataVendita = QStringLiteral("30/06/2010");
    d.fisc[11] = 50;   // the third movement, after the sale has set the state
    // Makes the database itself refuse a movement with causal '08'. The purchase and the sale
    // before it are accepted, so there is work to undo when the third fails.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("CespitiMovimentiTestate"), QStringLiteral("CausaleCespiti"),
                       QStringLiteral("08"));
    QString righe;
    EXPECT_ANY_THROW(genera(d, &righe));
    // The two movements written before the failure must be gone as well, headers and rows alike.
    EXPECT_EQ(Std(movimenti()), "");
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe]"))), 0);
    // The sale had already set the state to 4; it is back at 1 because that change was undone with
    // the movements.
    EXPECT_EQ(stato(), 1);
    EXPECT_TRUE(righe.isEmpty());
}

// Amounts keyed into the balances come back as they were typed, with their
// thousands points, once the box is left.
TEST_P(SaldiIniziali, ImportiDigitatiTornanoComeDigitati) {
    apri();
    // The window must be active, or the keystrokes and the Tab would not move the focus between
    // the boxes.
    attiva();
    struct Caso {
        client::ValutaBox* campo;
        const char *digitato, *atteso;
    };
    // Thousands points are added and two decimals filled in, so "650" becomes "650,00", while
    // "0,05" has nothing to gain.
    const Caso casi[] = {{w->txtImportoMovimentoFisc[0], "1234567,89", "1.234.567,89"},
                         {w->txtImportoMovimentoCiv[1], "0,05", "0,05"},
                         {w->txtImportoVendita, "650", "650,00"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        test::DigitaTesto(c.campo->txtValuta(), QString::fromLatin1(c.digitato));
        // Tab is sent to the widget that has the focus, because the typing went to the inner field
        // and not to the box around it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Std(c.campo->Text()), c.atteso);
    }
}

// The order of the steps matters: each check is reached with the earlier ones satisfied, and the
// entries made for the computed rows serve the checks further down.
TEST_P(SaldiIniziali, ComputedRowsAndChecks) {
    apri();
    EXPECT_EQ(Std(w->cmbAnno->currentText()), "");
    EXPECT_EQ(Std(w->txtCodCausaleAmm[6]->text()), "03");
    EXPECT_FALSE(w->txtDesCausaleAmm[10]->text().isEmpty());
    EXPECT_EQ(w->tabSchede->currentWidget()->objectName(), "ValoriScheda");
    w->cmbAnno->setCurrentIndex(w->cmbAnno->findText("2010"));
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so it is emitted by hand to run the window's handler.
    Q_EMIT w->cmbAnno->activated(w->cmbAnno->currentIndex());
    EXPECT_EQ(Std(w->txtDataSaldoFinale->Text()), "31/12/2010");

    // Fills the named rows of one column by setting formatted text. No focus moves, so the
    // computed rows wait for the explicit call below.
    auto imposta = [&](std::array<client::ValutaBox*, 12>& colonna, std::initializer_list<std::pair<int, double>> valori) {
        for (const auto& [i, v] : valori) colonna[size_t(i)]->SetText(mcr::FormattaImporto(Variant(v)));
    };
    // Rows 5 and 9 get deliberately wrong values, 99 and 7, to show that the computation
    // overwrites computed rows instead of keeping what was typed.
    imposta(w->txtImportoMovimentoFisc, {{0, 1000}, {1, 100}, {2, 50}, {3, 20}, {4, 70}, {5, 99}, {6, 300}, {7, 200}, {9, 7}});
    w->txtImportoVendita->SetText(mcr::FormattaImporto(Variant(650.0)));
    w->Calcola_Valori_Fiscali();
    const auto testo = [&](int i) { return Std(w->txtImportoMovimentoFisc[size_t(i)]->Text()); };
    EXPECT_EQ(testo(5), "1.100,00") << "a typed value is replaced";
    // The base of 1100 less the funds of 300 and 200 leaves 600.
    EXPECT_EQ(testo(8), "600,00");
    // Sold for 650 against the remaining 600: a gain of 50 in row 9 and no loss in row 10.
    EXPECT_EQ(testo(9), "50,00");
    EXPECT_EQ(testo(10), "0,00");
    w->txtImportoVendita->SetText(mcr::FormattaImporto(Variant(500.0)));
    w->Calcola_Valori_Fiscali();
    // At 500 the result changes side: the loss of 100 goes to row 10, and the earlier gain must be
    // put back to zero.
    EXPECT_EQ(testo(9), "0,00");
    EXPECT_EQ(testo(10), "100,00");
    // Leaving a box computes its column.
    attiva();
    w->txtImportoMovimentoCiv[0]->setFocus();
    w->txtImportoMovimentoCiv[0]->SetText(mcr::FormattaImporto(Variant(40.0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The civil column has no other amounts, so its base is the 40 just entered.
    EXPECT_EQ(Std(w->txtImportoMovimentoCiv[5]->Text()), "40,00");

    // The checks, in order.
    w->cmbAnno->setEditText(QString());
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "Campo obbligatorio.");
    w->cmbAnno->setEditText(QStringLiteral("2010"));
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    // After its message the check puts the focus on the missing field, here the asset code.
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceCespite);
    w->txtCodiceCespite->setText(QStringLiteral("CE1"));
    // One causal is taken away to reach the check on the causals, which come after the year and
    // the asset.
    w->txtCodCausaleAmm[6]->clear();
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "La causale di manutenzione cespite è un campo obbligatorio.");
    // The window also turns to the page of the field that is missing; otherwise the message would
    // point at something out of sight.
    EXPECT_EQ(w->tabSchede->currentWidget()->objectName(), "Riferimenti");
    w->txtCodCausaleAmm[6]->setText(QStringLiteral("03"));
    // The sale amount is taken out, so its own check does not mix with the count of messages
    // below.
    w->txtImportoVendita->SetText(QString());
    // Cost, both funds (the fiscal column) and the civil cost without a purchase date: four times.
    ui.messages.clear();
    w->Elabora();
    // Unlike the checks before it, this one does not stop at the first balance: each balance that
    // needs the date gives its own message.
    ASSERT_EQ(ui.messages.size(), 4u);
    for (const auto& m : ui.messages) EXPECT_EQ(Std(m.prompt), "La data di acquisto è un campo obbligatorio.");
    // The checks run before anything is written, so the refused runs have left no movement behind.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiTestate]"))), 0);
    // A sale amount without its date.
    w->txtDataDoc->SetText(QStringLiteral("15/03/2007"));
    w->txtImportoVendita->SetText(QStringLiteral("500,00"));
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Nel caso in cui è valorizzato il campo 'Valore di vendita/dismissione'"));
}

TEST_P(SaldiIniziali, GenerationCheckInTheAssetWindowAndClearing) {
    apri();
    w->cmbAnno->setEditText(QStringLiteral("2010"));
    w->txtCodiceCespite->setText(QStringLiteral("CE1"));
    // Nothing to carry: the message, the entries stay.
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt),
              "Non è stato generato alcun movimento per l'aggiornamento della scheda contabile del cespite.");
    EXPECT_EQ(Std(w->txtCodiceCespite->text()), "CE1");

    // A cost and a maintenance amount without funds: two movements, which is the number expected
    // in the asset window and in the later question.
    w->txtImportoMovimentoFisc[0]->SetText(QStringLiteral("1.000,00"));
    w->txtImportoMovimentoFisc[2]->SetText(QStringLiteral("80,00"));
    w->txtDataDoc->SetText(QStringLiteral("15/03/2007"));
    w->txtCliFor->setText(QStringLiteral("000001"));
    // The asset window shows the movements; the test closes it.
    QString caption;
    // The starting values are the opposite of what is expected, so the checks fail if the timer
    // does not find the window.
    bool nuovoVisibile = true, chiudiVisibile = false;
    int righeMovimenti = -1;
    // Started before Elabora(), which opens the asset window and does not return until it is
    // closed. The timer fires while that window runs, reads it and closes it; the locals captured
    // by reference are still alive then.
    QTimer::singleShot(200, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<client::frmCespiti*>(t);
            if (!f || !f->isVisible()) continue;
            caption = f->windowTitle();
            nuovoVisibile = f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuNuovo"))->Visible();
            chiudiVisibile = f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuChiudi"))->Visible();
            // Less the header row, so the number is that of the movements.
            righeMovimenti = f->vsRighe->Rows() - 1;
            f->close();
        }
    });
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt),
              "Operazione conclusa con successo sono stati generati i seguenti movimenti cespiti:\r\n"
              "- Registrazione n. 1 per la rilevazione del movimento di 'Acquisto' al 15/03/2007.\r\n"
              "- Registrazione n. 2 per il riporto del saldo delle 'Manutenzioni e Riparazioni' al "
              "31/12/2010.\r\n");
    EXPECT_EQ(Std(caption), "Caricamento saldi iniziali cespiti -> Verifica movimenti generati");
    EXPECT_EQ(righeMovimenti, 2) << "the asset window shows the movements generated";
    EXPECT_FALSE(nuovoVisibile);
    EXPECT_TRUE(chiudiVisibile);
    EXPECT_TRUE(w->isEnabled());
    // After a run that succeeded, the entries are cleared for the next asset. The year and the
    // causals stay, since they hold for the following one too.
    EXPECT_EQ(Std(w->txtCodiceCespite->text() + w->txtCliFor->text() + w->txtImportoMovimentoFisc[0]->Text()), "");
    EXPECT_EQ(Std(w->cmbAnno->currentText()), "2010");
    EXPECT_EQ(Std(w->txtCodCausaleAmm[2]->text()), "01");

    // Movements already there: the question; No writes nothing.
    w->txtCodiceCespite->setText(QStringLiteral("CE1"));
    // The amount gives the run something to write, so the unchanged count below is due to the
    // answer.
    w->txtImportoMovimentoFisc[3]->SetText(QStringLiteral("10,00"));
    ui.messages.clear();
    ui.answer(vbNo);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "Attenzione per il cespite 'CE1' sono già stati caricati n. 2 movimenti, si "
                                        "desidera proseguire ugualmente con la generazione dei movimenti di riporto saldo?");
    // Still the two movements of the first run.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiTestate]"))), 2);
}

TEST_P(SaldiIniziali, MissingReferences) {
    // Emptied before the window opens, because the causals are proposed from these references at
    // that moment.
    esegui(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    ui.messages.clear();
    apri();
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "Mancano i dati nell'archivio Riferimenti Azienda.");
    // Without references the fields stay empty, and the window opens all the same after its
    // message.
    for (QLineEdit* c : w->txtCodCausaleAmm) EXPECT_TRUE(c->text().isEmpty());
}

RAVO_BOTH_KINDS(SaldiIniziali);

} // namespace
} // namespace ravo::test
