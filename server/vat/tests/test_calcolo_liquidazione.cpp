// The settlement box of the trial settlement, on both kinds: one table of cases,
// each a period's VAT, the caller's amounts and the company's carry-overs, against
// the box's lines as printed and the values handed back to the caller.
#include "LiquidazioneFixture.h"
#include <functional>

namespace ravo::test {
namespace {

using Versamento = VersamentoProva;

// The rules are built from exact column counts because the box is compared as whole strings. R1
// runs over columns 37-99, R2 over 76-94 under the amounts and their marks, and R3 over 6-131. A
// rule shifted by one column makes the comparison fail.
const QString R1 = QString(36, ' ') + QString(63, '-');
const QString R2 = QString(75, ' ') + QString(19, '-');
const QString R3 = QString(5, ' ') + QString(126, '-');
// A line of the box: label, amount in columns 75-92, mark.
QString L(const char* etichetta, const char* importo, const char* segno = "") {
    // The columns hold for labels of 33 characters: 37 + 33 + 4 = 74, so the amount starts in
    // column 75 and the mark in 93. A label of another length moves the amount. The padding does
    // not cut, so an amount longer than 18 characters would push the mark to the right.
    return QString(37, ' ') + etichetta + QString(4, ' ') + QString::fromUtf8(importo).rightJustified(18) + segno;
}

// Drives the settlement through its parameter block p and the canned register totals in registri.
// A test sets p.avar_Mese, calls Periodo to put entries and totals in that month, then calls
// Esegui, which runs the settlement and returns the box. The balance and the new plafond are read
// afterwards from liq.Quantita.
class CalcoloLiquidazione : public LiquidazioneFixture {
protected:
    // Held as a member because p keeps its address for the whole test. Reset it by assigning to
    // it, as Casi does, so that the pointer in p stays good.
    Versamento versamento;

    void SetUp() override {
        LiquidazioneFixture::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this function by itself, and the
        // lines below need its connection.
        if (IsSkipped() || HasFatalFailure()) return;
        // Monthly is the default; the cases about the quarterly increase change it to "T".
        p.avar_RegimeIva = Variant("M");
        p.objDatiVersamento = &versamento;
        cn->Execute("DELETE FROM [Codici Iva]");
        // Each code exists for one behaviour: 22 is the plain rate, SP is flagged as split
        // payment, N8 is flagged for article 8 and so feeds the plafond, and 10 serves the
        // apportionment case.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota], [Descrizione Iva], [Flag Articolo 8], "
                    "[Flag Split Payment fattura PA]) VALUES ('22', 22, 'Iva 22%', 0, 0), ('SP', 22, 'Split', 0, 1), "
                    "('N8', 0, 'Art. 8', 1, 0), ('10', 10, 'Iva 10%', 0, 0)");
        Azienda(0, 0, 0, 0, 0, 0);
    }
    // The company's carry-overs and fixed amounts.
    void Azienda(double perPrec, double minimo, double forfait, double plafondResiduo, double plafondIniziale,
                 double inizioAnnoUt) {
        // The value list follows the columns, not the parameters: the residual plafond is this
        // method's fourth argument and the initial one its fifth. All six arguments are doubles,
        // so a swap compiles. Azienda(0, 25.82, 0, 0, 1000, 290) means minimum 25,82, initial
        // plafond 1000 and start-of-year credit used 290. An UPDATE changes nothing in an empty
        // table, so both tables need their row beforehand.
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = ?, [PlafondIvaResiduo] = ?, "
                    "[PlafondIvaIniziale] = ?, [CreditoIVAInizioAnnoUt] = ?",
                    {Variant(perPrec), Variant(plafondResiduo), Variant(plafondIniziale), Variant(inizioAnnoUt)});
        cn->Execute("UPDATE [Importi Fissi] SET [ImportoMinLiqIva] = ?, [PercForfSemp] = ?",
                    {Variant(minimo), Variant(forfait)});
    }
    // A month's sales and purchase VAT (and split-payment sales VAT) through one
    // sales and one purchase register.
    void Periodo(const char* vendite, const char* acquisti, const char* split = "0") {
        // Month 13 stands for the whole year and would give an invalid QDate, so a day in March
        // takes its place. Since the month is read here, p.avar_Mese must be set before Periodo is
        // called.
        const QDate d = vb::CInt(p.avar_Mese) == 13 ? QDate(2024, 3, 1) : QDate(2024, vb::CInt(p.avar_Mese), 5);
        Riga("I", "1", Variant("1"), d);
        Riga("I", "2", Variant("1"), d);
        // Assignment replaces the totals of an earlier call, so a test may call Periodo again for
        // its next run. For the same reason a case that appends a row with << must do so after
        // Periodo, or the row is lost. The amounts are spliced in as text and need a decimal
        // point, as in "333.33".
        registri.righe["Registro iva vendite totali/1"] = {QStringLiteral("'22', 22, '0', 0, %1, 0, 0").arg(vendite),
                                                           QStringLiteral("'SP', 22, '0', 0, %1, 0, 0").arg(split)};
        registri.righe["Registro iva acquisti totali/1"] = {QStringLiteral("'22', 22, 0, %1, 0, 0, 0, '5'").arg(acquisti)};
    }
    // The box: the settlement file's lines from its first rule on.
    QStringList Riquadro() {
        // The print is read as pages of 110 lines, and the search starts at index 110, the second
        // page.
        const QStringList r = Stampa();
        QStringList box;
        bool dentro = false;
        for (int i = 110; i < r.size(); ++i) {
            const int riga = i % 110;
            // Drops the lines that belong to the page and not to the box: the first nine, the last
            // two, and any line with just an asterisk. On the second page this leaves indexes 119
            // to 217, so a box that crosses a page break still comes out as one run of lines.
            if (riga < 9 || riga >= 108 || r[i].trimmed() == "*") continue;
            // The flag is never lowered: from the first R1 on, everything to the end of the file
            // counts as box, including later R1 rules such as those around the plafond. Without an
            // R1 the result is empty.
            if (r[i] == R1) dentro = true;
            if (dentro) box << r[i];
        }
        return box;
    }
    QStringList Esegui() {
        // Starts each run with no messages, so a test's count covers the latest run alone.
        ui.messages.clear();
        EXPECT_TRUE(liq.LiquidazioneIvaSimulazione(p)) << Avvisi().join('|').toStdString();
        // Undoes what the run left in its transaction, so that the next run in the same test
        // starts from the rows the test wrote. Those rows survive: the advance that DicembreEAnno
        // inserts before its November run is still there for December. The box is read after this
        // point, from the print and not from the database.
        cn->RollbackTrans();
        return Riquadro();
    }
};

// Monthly, ordinary: 1.000,00 of sales VAT, 400,00 deductible, nothing else.
TEST_P(CalcoloLiquidazione, DebitoOrdinarioRiquadroCompleto) {
    p.avar_Mese = Variant(6);
    Periodo("1000", "400");
    // Compares the complete box, so an extra, missing or moved line fails here. The cases in Casi
    // look for selected lines instead. The arithmetic is 1.000,00 - 0,00 = 1.000,00 due, less
    // 400,00 = 600,00.
    EXPECT_EQ(Esegui(), QStringList({R1, L("Totale  IVA  Vendite ...........:", "1.000,00", " +"),
                                     L("Totale  IVA  Vend. Split Payment:", "0,00", " -"), R2,
                                     L("Totale  IVA  Dovuta ............:", "1.000,00", " +"),
                                     L("Totale  IVA  Detraibile ........:", "400,00", " -"),
                                     L("Credito Precedente .............:", "0,00", " -"),
                                     L("Debito Artt. 27 e 33 DPR 633/72.:", "0,00", " +"), R2,
                                     L("IVA  A  DEBITO .................:", "600,00"),
                                     L("IMPOSTA Artt. 27 e 33 DPR 633/72:", "0,00"), R3,
                                     L("Importo da Versare .............:", "600,00")}));
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDecimalText(), "600");
    EXPECT_TRUE(ui.messages.empty());
}

// One case per behaviour: the lines expected among the box's and the balance.
TEST_P(CalcoloLiquidazione, Casi) {
    struct Caso {
        const char* nome;
        // Called after the loop has reset the shared state and set the month to June, so it states
        // just what differs from an empty company.
        std::function<void()> prepara;
        QStringList righe;      // each must be in the box, in this order
        QStringList assenti;    // labels that must not be printed
        // Written as plain decimal text, with a point and no trailing zeros: "25.82" here is the
        // "25,82" of the printed line. A credit is negative.
        const char* saldo;
        const char* plafond = nullptr;   // the plafond left handed on, when checked
    };
    // Several amounts are picked to sit on an edge. 60 % of 333,33 is 199,998, which must become
    // 200,00 before it is subtracted, giving 800. A debt of 25,82 equal to the minimum is not
    // paid, while 25,83 is. 33,33 % of 50,03 is 16,674999: rounding first to four decimals gives
    // 16,6750 and then 16,68, whereas one rounding gives the expected 16,67.
    const Caso casi[] = {
        {"pro-rata 80",
         [&] { Periodo("1000", "400"); p.GestioneProrataIVA = Variant("1"); p.PercentualeProrata = Variant(80); },
         {QString(37, ' ') + "IVA Detraibile su acquisti .....:    " + QString("400,00").rightJustified(16) + " +",
          QString(37, ' ') + "80,00  % IVA detr. (PRORATA)....:    " + QString("320,00").rightJustified(16),
          L("Totale  IVA  Detraibile ........:", "320,00", " -"), L("IVA  A  DEBITO .................:", "680,00")},
         {},
         "680"},
        {"pro-rata 60 rounded where formed",
         [&] { Periodo("1000", "333.33"); p.GestioneProrataIVA = Variant("1"); p.PercentualeProrata = Variant(60); },
         {L("Totale  IVA  Detraibile ........:", "200,00", " -"), L("IVA  A  DEBITO .................:", "800,00")},
         {},
         "800"},
        {"pro-rata switch not \"1\"",
         [&] { Periodo("1000", "400"); p.GestioneProrataIVA = Variant("S"); p.PercentualeProrata = Variant(80); },
         {L("Totale  IVA  Detraibile ........:", "400,00", " -")},
         {"PRORATA"},
         "600"},
        {"flat rate 50 with a further credit",
         [&] { Azienda(0, 0, 50, 0, 0, 0); Periodo("1000", "400"); p.DebitoCreditoForfetario = Variant(-30); },
         {L("Totale  IVA  vendite ...........:", "1.000,00"),
          QString(37, ' ') + "Determinaz. forfetaria  50,00 %.:    " + QString("500,00").rightJustified(18) + " +",
          L("Totale  IVA  Dovuta ............:", "500,00", " +"), L("Ulteriore IVA credito ..........:", "-30,00", " -"),
          L("IVA  A  DEBITO .................:", "470,00")},
         {"Detraibile"},
         "470"},
        {"further credit ignored by the ordinary balance",
         [&] { Periodo("1000", "400"); p.DebitoCreditoForfetario = Variant(-30); },
         {L("Ulteriore IVA credito ..........:", "-30,00", " -"), L("IVA  A  DEBITO .................:", "600,00")},
         {},
         "600"},
        {"previous debt",
         [&] { Azienda(-20, 0, 0, 0, 0, 0); Periodo("1000", "400"); },
         {L("Credito Precedente .............:", "0,00", " -"), L("Debito Artt. 27 e 33 DPR 633/72.:", "20,00", " +")},
         {},
         "620"},
        {"previous credit, annual credit and interim credit used",
         [&] {
             // The printed previous credit is a sum: 20 from the company, 5 annual and 5 interim
             // make 30,00, and 1000 - 400 - 30 = 570. A negative first argument would be a debt,
             // as in the case before this one.
             Azienda(20, 0, 0, 0, 0, 0);
             Periodo("1000", "400");
             p.ImportoCreditoAnnuale = Currency::fromDecimalText("5");
             p.CreditoIVAInfrannualeUsato = Variant(5);
         },
         {L("Credito Precedente .............:", "30,00", " -")},
         {},
         "570"},
        {"split payment and deferred VAT memo lines",
         [&] {
             // Split-payment VAT goes into the sales total and out again: 1100 - 100 = 1000 due.
             // The deferred 36,60 is printed in brackets as a memo and leaves the balance at 600.
             Periodo("1000", "400", "100");
             registri.differita["1/1"] = Currency::fromDecimalText("36.6");
         },
         {L("Totale  IVA  Vendite ...........:", "1.100,00", " +"), L("Totale  IVA  Vend. Split Payment:", "100,00", " -"),
          L("Totale  IVA  Dovuta ............:", "1.000,00", " +"),
          QString(37, ' ') + "Totale  IVA ad esig. diff. vend.:   (" + QString("36,60").rightJustified(18) + " )"},
         {"diff. acqu."},
         "600"},
        {"further deductions and transferred credit",
         [&] {
             // The deduction lowers the debt and the transferred credit raises it: 600 - 50 + 7 =
             // 557. The percentage and the base are passed beside the amount, and 10 % of 500 is
             // the 50 given.
             Periodo("1000", "400");
             p.PercentualeDetrazione1 = Variant(10);
             p.BaseDetrazione1 = Variant(500);
             p.Detrazione1 = Variant(50);
             p.ImportoTrasferito = Currency::fromDecimalText("7");
         },
         {QString(37, ' ') + "Ulteriore detrazione IVA ........",
          QString(37, ' ') + "10,00 % su   " + QString("500,00").rightJustified(18) + " :    " +
              QString("50,00").rightJustified(18) + " -",
          L("Cred. IVA da dichiar. ann. trasf.", "7,00", " +")},
         {},
         "557"},
        {"debt 20,00 under the minimum",
         [&] { Azienda(0, 25.82, 0, 0, 0, 0); Periodo("420", "400"); },
         {L("IMPOSTA Artt. 27 e 33 DPR 633/72:", "20,00")},
         {"Importo da Versare"},
         "20"},
        {"debt of exactly the minimum",
         [&] { Azienda(0, 25.82, 0, 0, 0, 0); Periodo("425.82", "400"); },
         {L("IMPOSTA Artt. 27 e 33 DPR 633/72:", "25,82")},
         {"Importo da Versare"},
         "25.82"},
        {"debt above the minimum",
         [&] { Azienda(0, 25.82, 0, 0, 0, 0); Periodo("425.83", "400"); },
         {L("IMPOSTA Artt. 27 e 33 DPR 633/72:", "0,00"), L("Importo da Versare .............:", "25,83")},
         {},
         "25.83"},
        {"credit: nothing to pay",
         [&] { Periodo("100", "400"); },
         {L("IVA  A  CREDITO ................:", "300,00"), L("IMPOSTA Artt. 27 e 33 DPR 633/72:", "0,00")},
         {"Importo da Versare"},
         "-300"},
        {"credit 500 with refund 200",
         [&] { Periodo("100", "600"); p.RimborsoArt38Bis = Variant(200); },
         {L("IVA  A  CREDITO ................:", "500,00"), L("Cred.art.38bis chiesto a rimborso", "200,00", " -"),
          L("IVA  A  CREDITO RESIDUA.........:", "300,00")},
         {},
         "-300"},
        {"increase 1 % and offset 2000 cut to 1010",
         [&] {
             // The debt is 1000, the increase 1 % of it, so 1010 is to be paid. The offset of 2000
             // is cut to that figure, which leaves 0,00 net. The balance handed back includes the
             // increase, and the cut offset is checked in p after the run.
             Periodo("1400", "400");
             p.avar_RegimeIva = Variant("T");   // the quarterly filers' increase
             versamento.maggiorazione = 1;
             // Brings in the bank code and payment date lines expected below; the full box of the
             // ordinary debt test, which leaves this field alone, has neither.
             versamento.stampa = true;
             p.ImportoCompensatoDL241 = Currency::fromDecimalText("2000");
         },
         {QString(37, ' ') + "Cod. Azienda di Credito (o ABI).:    03069",
          QString(37, ' ') + "Data Versamento ................:    16/07/2024",
          L("Importo da Versare .............:", "1.000,00"),
          QString(37, ' ') + "Maggiorazione del   1,00 % .....:    " + QString("10,00").rightJustified(18),
          L("Importo da Versare Maggiorato ..:", "1.010,00"), L("Importo compensato D.Lgs 241/97.:", "1.010,00"), R2,
          L("Importo da versare al netto comp:", "0,00")},
         {},
         "1010"},
        {"quarterly surcharge 1.5 % of 1000.33 rounded once",   // 15,00495
         [&] {
             // 1,5 % of 1000,33 is 15,00495. Rounded once to two decimals it is 15,00; passing
             // through four decimals would give 15,0050 and then, with halves rounded up, 15,01.
             Periodo("1400.33", "400");
             p.avar_RegimeIva = Variant("T");
             versamento.maggiorazione = 1.5;
         },
         {QString(37, ' ') + "Maggiorazione del   1,50 % .....:    " + QString("15,00").rightJustified(18),
          L("Importo da Versare Maggiorato ..:", "1.015,33")},
         {},
         "1015.33"},
        {"monthly: no quarterly increase",
         [&] {
             // The same debt and percentage as in the 1 % increase case. Regime "M" alone must
             // keep the increase out, so the balance stays at 1000.
             Periodo("1400", "400");
             p.avar_RegimeIva = Variant("M");
             versamento.maggiorazione = 1;
         },
         {L("Importo da Versare .............:", "1.000,00")},
         {"Maggiorazione del", "Importo da Versare Maggiorato"},
         "1000"},
        {"plafond used beyond the available",
         [&] {
             // 5000 - 6000 = -1000. The print shows the remainder as 0,00 with a warning, but the
             // value handed on keeps its sign, so the two are checked separately.
             Azienda(0, 0, 0, 5000, 0, 0);
             Periodo("1000", "400");
             // Appended after Periodo, which has just assigned this list. The row carries a
             // taxable amount and no VAT, so it uses plafond while the balance remains 1000 - 400
             // = 600.
             registri.righe["Registro iva acquisti totali/1"] << "'N8', 0, 6000, 0, 0, 0, 0, '5'";
         },
         {R1, L("Plafond Precedente .............:", "5.000,00", " +"),
          L("Plafond Utilizzato .............:", "6.000,00", " -"), R2, L("Plafond Residuo ................:", "0,00"),
          QString(30, ' ') + "***  ATTENZIONE !!  Plafond Utilizzato superiore alla disponibilita' !! ***", R1},
         {},
         "600",
         "-1000"},
        {"plafond partly used",
         [&] {
             // 5000 - 1234,56 = 3765,44, here printed and handed on alike, and without the
             // warning.
             Azienda(0, 0, 0, 5000, 0, 0);
             Periodo("1000", "400");
             registri.righe["Registro iva acquisti totali/1"] << "'N8', 0, 1234.56, 0, 0, 0, 0, '5'";
         },
         {L("Plafond Utilizzato .............:", "1.234,56", " -"), R2,
          L("Plafond Residuo ................:", "3.765,44"), R1},
         {"ATTENZIONE"},
         "600",
         "3765.44"},
        {"no starting plafond: no lines, the overrun still carried",
         [&] {
             // The loop has already set the starting plafond to 0, so the use of 6000 is carried
             // on as -6000 although the box says nothing of it.
             Periodo("1000", "400");
             registri.righe["Registro iva acquisti totali/1"] << "'N8', 0, 6000, 0, 0, 0, 0, '5'";
         },
         {},
         {"Plafond"},
         "600",
         "-6000"},
        {"negative starting plafond: no lines, the overrun grows",
         [&] {
             // A starting value below zero prints like a missing one, and the use is still taken
             // from it: -500 - 300 = -800.
             Azienda(0, 0, 0, -500, 0, 0);
             Periodo("1000", "400");
             registri.righe["Registro iva acquisti totali/1"] << "'N8', 0, 300, 0, 0, 0, 0, '5'";
         },
         {},
         {"Plafond"},
         "600",
         "-800"},
        // Each rate times an amount rounded once: 48,50 at 66,67 % is 32,33495.
        {"flat rate 66.67 on 48.50",
         [&] { Azienda(0, 0, 66.67, 0, 0, 0); Periodo("48.5", "0"); },
         {QString(37, ' ') + "Determinaz. forfetaria  66,67 %.:    " + QString("32,33").rightJustified(18) + " +"},
         {},
         "32.33"},
        {"pro-rata 33.33 of 50.03",   // 16,674999
         [&] { Periodo("100", "50.03"); p.GestioneProrataIVA = Variant("1"); p.PercentualeProrata = Variant(33.33); },
         {L("Totale  IVA  Detraibile ........:", "16,67", " -")},
         {},
         "83.33"},
        {"pro-rata 12.5 of 3.96: 0.495",
         [&] { Periodo("100", "3.96"); p.GestioneProrataIVA = Variant("1"); p.PercentualeProrata = Variant(12.5); },
         {L("Totale  IVA  Detraibile ........:", "0,50", " -")},
         {},
         "99.5"},
        {"apportionment reminder",
         [&] {
             // Receipts of 110 at 10 % contain 100 of revenue and 10 of VAT. That 10 raises the
             // balance to 1000 + 10 - 400 = 610 and is the amount named in the reminder.
             Periodo("1000", "400");
             // The entry's date must lie in June, the month the loop sets, for the register to
             // belong to the period.
             Riga("", "4", Variant("1"), QDate(2024, 6, 5));
             registri.righe["Registro iva corrispettivi ventilazione totali/1"] = {"'10', 10, 100, 10, 0, 0, 110"};
             registri.corrispettivi["1"] = Currency::fromDecimalText("110");
         },
         {L("IMPOSTA Artt. 27 e 33 DPR 633/72:", "0,00"), R3,
          QString(5, ' ') + "N.B. Effettuare registrazione in Prima Nota stornando ricavi ventilazione per " +
              modFWRavo::Simbolo_valuta_conto + QString("10,00").rightJustified(15) + " al conto IVA corrispondente!",
          R3},
         {},
         "610"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one database and one registri, so entries and totals of the previous
        // case must go before the next one adds its own.
        cn->Execute("DELETE FROM [Prima Nota]");
        registri.righe.clear();
        registri.differita.clear();
        registri.corrispettivi.clear();
        Azienda(0, 0, 0, 0, 0, 0);
        // Copied before the month and the case change p, and put back at the end of the pass. This
        // keeps a pro-rata or a refund from reaching the following cases.
        ParametriLiquidazioneSimulazione base = p;
        versamento = Versamento();
        // Set before prepara, because Periodo takes the date of its entries from it.
        p.avar_Mese = Variant(6);
        c.prepara();
        const QStringList box = Esegui();
        int da = 0;
        for (const QString& attesa : c.righe) {
            // Searching from the line after the last match enforces the order and lets a rule
            // appear twice in the list: the closing R1 of the plafond must be a later line than
            // the opening one.
            const int i = box.indexOf(attesa, da);
            EXPECT_GE(i, 0) << "missing or out of order: [" << attesa.toStdString() << "]\n" << box.join('\n').toStdString();
            // After a miss the start stays where it was, so the remaining lines are still looked
            // for and reported.
            if (i >= 0) da = i + 1;
        }
        // Looks for the text anywhere in the joined box, so a fragment such as "Plafond" rules out
        // every line containing it.
        for (const QString& a : c.assenti) EXPECT_FALSE(box.join('\n').contains(a)) << a.toStdString();
        EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDecimalText().toStdString(), c.saldo);
        if (c.plafond) { EXPECT_EQ(liq.Quantita.PlafondResiduoNuovo.toDecimalText().toStdString(), c.plafond); }
        // Tied to the case by the start of its name: renaming that case would drop this check
        // without a failure. It has to come before p is restored.
        if (std::string(c.nome).starts_with("increase")) { EXPECT_EQ(p.ImportoCompensatoDL241.toDecimalText(), "1010"); }
        p = base;
    }
}

// The art. 38 bis amounts that do not match the balance: the warning, the lines,
// and the caller's amounts cleared when the period is a debt.
TEST_P(CalcoloLiquidazione, CreditoInfrannualeIncoerente) {
    p.avar_Mese = Variant(6);
    // A credit of 100 - 600 = -500, against which a refund of 600 is asked. The excess of 100
    // triggers the warning and turns the balance into a debt.
    Periodo("100", "600");
    p.RimborsoArt38Bis = Variant(600);
    QStringList box = Esegui();
    EXPECT_TRUE(box.contains(L("Cred.art.38bis chiesto a rimborso", "600,00", " -")));
    EXPECT_FALSE(box.join('\n').contains("RESIDUA"));
    // Fatal on purpose: the lines below index the first message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Attenzione l'importo totale indicato per il credito IVA infrannuale"));
    EXPECT_EQ(ui.messages[0].title, "Liquidazione IVA");
    // The balance is then a debt of 100,00, paid.
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDecimalText(), "100");
    EXPECT_TRUE(box.contains(L("Importo da Versare .............:", "100,00")));
    // The period itself was a credit, so the caller's refund is left as given. The second half
    // shows the opposite for a period in debt.
    EXPECT_EQ(vb::CLng(p.RimborsoArt38Bis), 600);

    Periodo("1000", "400");
    // Emptied so that the second run sees the offset amount alone. That amount is printed, yet the
    // balance stays at 1000 - 400 = 600 and the caller's 50 comes back as 0.
    p.RimborsoArt38Bis = Variant();
    p.CompensazioneArt38Bis = Variant(50);
    box = Esegui();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(box.contains(L("Cred.art.38bis da usare x compen.", "50,00", " +")));
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDecimalText(), "600");
    EXPECT_EQ(vb::CLng(p.CompensazioneArt38Bis), 0);
}

// December subtracts the paid advance, November does not; the year pays any debt,
// reads the year's sums and starts the plafond from its initial amount.
TEST_P(CalcoloLiquidazione, DicembreEAnno) {
    // The row with month '14' holds the advance: December prints its 88 and subtracts it.
    cn->Execute("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento], [Importo_versato]) VALUES ('14', 88)");
    cn->Execute("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento], [Importo_versato], [Interessi]) "
                "VALUES ('03', 200, 2)");
    // The advance is already in the table, so its absence from this box shows that the month
    // decides, not the data. December then gives 600 - 88 = 512.
    p.avar_Mese = Variant(11);
    Periodo("1000", "400");
    QStringList box = Esegui();
    EXPECT_FALSE(box.join('\n').contains("Acconto versato"));
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDecimalText(), "600");

    p.avar_Mese = Variant(12);
    Periodo("1000", "400");
    box = Esegui();
    EXPECT_TRUE(box.contains(L("Acconto versato ................:", "88,00")));
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDecimalText(), "512");

    // The year: sales 1000, purchases 400, advance 88, paid 200 (interest 2 within it,
    // added back), start-of-year credit used 290: a debt of 24,00, paid though under
    // the minimum.
    Azienda(0, 25.82, 0, 0, 1000, 290);
    // The November and December entries also fall in 2024 and would count among the year's
    // entries.
    cn->Execute("DELETE FROM [Prima Nota]");
    p.avar_Mese = Variant(13);
    Periodo("1000", "400");
    box = Esegui();
    // Compares from the deductible line to the end of the box, so the order of the yearly lines
    // and the plafond part are fixed too. The sum is 1000 - 400 - 290 - 88 + 2 - 200 = 24. The
    // residual plafond was set to 0, so the 1.000,00 can come only from the initial one.
    EXPECT_EQ(box.mid(box.indexOf(L("Totale  IVA  Detraibile ........:", "400,00", " -"))).join('\n').toStdString(),
              QStringList({L("Totale  IVA  Detraibile ........:", "400,00", " -"),
                           L("Credito Inizio Anno ............:", "290,00", " -"),
                           L("Acconto versato ................:", "88,00", " -"),
                           L("Interessi precedenti liquidazioni", "2,00", " +"),
                           L("IVA Versata/Compensata nell'anno:", "200,00", " -"), R2,
                           L("IVA  A  DEBITO .................:", "24,00"), R3,
                           L("Importo da Versare .............:", "24,00"), R1,
                           L("Plafond Iniziale ...............:", "1.000,00", " +"),
                           L("Plafond Utilizzato .............:", "0,00", " -"), R2,
                           L("Plafond Residuo ................:", "1.000,00"), R1})
                  .join('\n')
                  .toStdString());
}

// GoogleTest runs a TEST_P body only for an instantiated suite, so the tests above depend on this
// line.
RAVO_BOTH_KINDS(CalcoloLiquidazione);

} // namespace
} // namespace ravo::test
