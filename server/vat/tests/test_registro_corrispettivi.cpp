// The receipts register with VAT separation and the suspended-VAT register on both
// kinds: body and totals against a golden text written from the layout, the date
// switch, the final print's progressives of their own type, and the titles and
// books that set them apart from the sales register.
#include "DbTest.h"
#include "RegistriStampaTest.h"
#include "QtPrinters.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using ravo::test::Confronta;
using ravo::test::Golden;

namespace {

// Body block, "#", totals block.
const char* const kGoldenCorrispettivi =
#include "golden/registro_corrispettivi.txt.inc"
    ;

// Fixture for the receipts register (type 3) and the suspended-VAT register (type 5). SetUp stores
// the type 3 registrations of spring 2024. Each test adds what else it needs through
// registrazione, prints through Corrispettivi or Sospensione, then reads back the page lines and
// the stored tables.
class RegistroCorrispettivi : public test::RegistroStampaTest {
protected:
    // Anagrafica Clienti and Piano Dei Conti are not in this list, so SetUp and Semplificata
    // delete their own keys from those two tables before they insert.
    RegistroCorrispettivi()
        : RegistroStampaTest({"Prima Nota", "Codici Iva", "Causali Contabili", "Progressivi Registri Iva",
                            "Progressivi Numerazione Ravo", "Numerazione Fogli"}) {}

    test::BarraMuta barra;

    void SetUp() override {
        RegistroStampaTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                    "('22', 22, 'Iva 22%'), ('10', 10, 'Iva 10% ridotta'), ('04', 4, 'Iva 4%'), ('05', 5, 'Iva 5%')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                    "('CO', '2', 'Corrispettivi del giorno'), ('SC', '3', 'Storno corrispettivi'), "
                    "('FD', '7', 'Fattura differita'), ('FS', '0', 'Fattura sospesa'), ('IS', '4', 'Incasso sospesa')");
        cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = 'C00001'");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('C00001', 'Rossi Spa')");
        // The year so far on the receipts register: 04 (with lines this month) and 05 (none).
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES "
                    "('PI', 'R', '3', '01', '04', 300, 12), ('PI', 'R', '3', '01', '05', 100, 5), "
                    "('PI', 'R', '1', '01', '22', 999, 99)");
        // By registration date May holds 00001 to 00003, so code 22 adds up to 100 - 10 + 200 =
        // 290 taxable and 22 - 2,2 + 44 = 63,8 VAT. The reversal is stored with positive amounts;
        // its causal SC makes it count as negative.
        const QDate d3(2024, 5, 3), d10(2024, 5, 10), d15(2024, 5, 15);
        registrazione("00001", "3", "CO", 1, d3, d3, "", {{"22", 100, 22}, {"10", 50, 5}, {"04", 25, 1}});
        registrazione("00002", "3", "SC", 2, d10, d10, "", {{"22", 10, 2.2}});
        registrazione("00003", "3", "FD", 3, d15, d15, "C00001", {{"22", 200, 44}});
        // Registered on 30 April with its VAT date in May.
        registrazione("00004", "3", "CO", 4, QDate(2024, 4, 30), QDate(2024, 5, 2), "", {{"22", 10, 2.2}});
    }

    // Writes one document as the journal holds it: a header row with an empty line type, the
    // customer and the document total on the debit side, then one credit row of type "I" for each
    // VAT line. The register type is a parameter, so the same helper feeds types 3 and 5.
    void registrazione(const char* numero, const char* tipoRegistro, const char* causale, int doc, const QDate& data,
                       const QDate& dataIva, const char* cliente, std::initializer_list<Iva> righe) {
        double totale = 0;
        // The total is worked out first because every row carries it, the VAT rows too. For 00001
        // it is 122 + 55 + 26 = 203.
        for (const Iva& i : righe) totale += i.imponibile + i.imposta;
        const auto inserisci = [&](const char* tipoRiga, const QString& nRiga, const char* da, const char* cod,
                                   const char* codiceIva, double imponibile, double importo) {
            // Register number '01', the empty series and the customer flag 'C' are fixed in the
            // SQL, and the 15 values follow the order of the placeholders. The variable data is
            // bound twice, as accounting date and as document date; only the VAT date can differ.
            cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                        "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                        "[TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], [NumeroDocumento], "
                        "[SerieDocumento], [IndClienteFornitore], [CodClienteFornitore]) "
                        "VALUES (?, ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 'C', ?)",
                        {Variant(numero), Variant(tipoRiga), Variant(nRiga), Variant(da), Variant(tipoRegistro),
                         Variant(causale), Variant(codiceIva), Variant(imponibile), Variant(importo), Variant(totale),
                         Variant(data), Variant(dataIva), Variant(data), Variant(doc), Variant(cod)});
        };
        inserisci("", "001", "D", cliente, "", 0, totale);
        int n = 0;
        // Numbering starts again at "001", the number the header row already has; the line type,
        // empty against "I", is what tells the two rows apart. The movement amount of a VAT row is
        // the tax alone, its taxable amount being in Imponibile.
        for (const Iva& i : righe)
            inserisci("I", QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')), "A", "", i.codice, i.imponibile,
                      i.imposta);
    }

    // The third argument is the date switch: "0" takes the registration date, "1" the VAT date.
    // The defaults give an ordinary May print, so a test names only what it changes.
    bool Corrispettivi(const char* prova, const char* mese = "5", const char* autotrasportatori = "0",
                       const char* ordine = "0") {
        ParametriRegistroIva p = Parametri(barra, prova, mese);
        p.IndOrdinamRegistriIVA = Variant(ordine);
        p.str_IndIVAAutotrasportatori = Variant(autotrasportatori);
        return reg.RegistroIvaCorrispettivi(p);
    }
    // Pages are cut to 16 lines so that a few VAT lines already fill several pages. Output of this
    // print must be read with Contenuto(16); the default of 110 would take the wrong lines.
    bool Sospensione(const char* prova, bool numeri = false) {
        ParametriRegistroIva p = Parametri(barra, prova);
        p.avar_RighePagina = Variant(16);
        p.avar_NumerazionePagine = numeri;
        return reg.RegistroIvaSospensione(p);
    }
    // The print's own lines: page lines 10 to length - 2 of every page, barred ones left out.
    QStringList Contenuto(int righePagina = 110) {
        QStringList r = Righe(), out;
        for (int i = 0; i < r.size(); ++i) {
            const int riga = i % righePagina + 1;
            if (riga < 10 || riga > righePagina - 2 || r[i].trimmed() == "*") continue;
            out << r[i];
        }
        return out;
    }
    // The fixed order lets whole lists be compared, before and after a print or against literals.
    // The P2 row with the date of the last final print comes before the PI rows.
    QStringList Progressivi() {
        return Query("SELECT [IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], [CodiceIva], [Imponibile], [IVA], "
                     "[DataUltimaStampaBollato] FROM [Progressivi Registri Iva] ORDER BY [IndicatoreFisso], "
                     "[IndTipoRecord], [TipoRegistroIva], [CodiceIva]");
    }
};

// The receipts register against the golden text: three VAT lines (the further ones
// 130 wide), a reversal, a deferred invoice counted as any receipt, a code with
// progressives only; titles of its own.
TEST_P(RegistroCorrispettivi, ProvaRigaPerRiga) {
    ASSERT_TRUE(Corrispettivi("P"));
    const QStringList r = Righe();
    // Two pages of 110 lines, the body and the totals. Index 114 below is therefore the fifth line
    // of page two, as index 4 is of page one.
    ASSERT_EQ(r.size(), 220);
    EXPECT_EQ(r[4].toStdString(), (QString(26, ' ') + "REGISTRO CORRISPETTIVI SCORPORAZIONE" + QString(4, ' ') +
                                   "nr. 01     di competenza del Mese di Maggio 2024")
                                      .toStdString());
    EXPECT_EQ(r[114].toStdString(), (QString(19, ' ') + "TOTALI REGISTRO CORRISPETTIVI SCORPORAZIONE" + QString(4, ' ') +
                                     "nr. 01     di competenza del Mese di Maggio 2024")
                                        .toStdString());
    // The "#" only parts the two blocks in the golden text and is never printed, while Contenuto
    // runs through both pages without a break.
    QStringList attese = Golden(kGoldenCorrispettivi);
    attese.removeAll("#");
    const QStringList righe = Contenuto();
    ASSERT_EQ(righe.size(), attese.size()) << righe.join('\n').toStdString();
    for (int i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << i;
    // The order switch: the same lines here (one series).
    ASSERT_TRUE(Corrispettivi("P", "5", "0", "1"));
    EXPECT_EQ(Contenuto(), righe);
}

// The date switch chooses the month, the date shown and the heading: a line of 30
// April with its VAT date in May.
TEST_P(RegistroCorrispettivi, DataAnnotazione) {
    // With the switch at "0" April takes 00004 by its registration date. It is the only line: the
    // rule follows it at once.
    ASSERT_TRUE(Corrispettivi("P", "4"));
    QStringList r = Contenuto();
    EXPECT_TRUE(r[0].startsWith("Data Reg"));
    EXPECT_TRUE(r[2].startsWith("30/04/24 30/04/24      4")) << r[2].toStdString();
    EXPECT_EQ(r[3], QString(131, '-'));
    // With the switch at "1" the same line belongs to May and comes first, since its VAT date of 2
    // May is earlier than 3 May.
    ASSERT_TRUE(Corrispettivi("P", "5", "1"));
    r = Contenuto();
    EXPECT_TRUE(r[0].startsWith("Data Ann"));
    EXPECT_TRUE(r[2].startsWith("02/05/24 30/04/24      4")) << r[2].toStdString();
    // April by VAT date is empty. A print without data still returns true, so the notice is the
    // only sign of it.
    ASSERT_TRUE(Corrispettivi("P", "4", "1"));
    EXPECT_EQ(reg.Avvisi.Elenco().back().testo, "Nessun dato da stampare.");
}

// Final: every line under type 3, the code without lines rewritten (its period row
// created at 0), the sales progressives untouched, book and series of type 3; a
// second final prints nothing.
TEST_P(RegistroCorrispettivi, Bollato) {
    cn->BeginTrans();
    ASSERT_TRUE(Corrispettivi("B"));
    cn->CommitTrans();
    // D rows hold the month, R rows the year so far: for 04 the year goes from 300 to 300 + 25 =
    // 325 and its VAT from 12 to 13. The type 1 row stays at 999 and 99 though its code 22 is also
    // printed here.
    EXPECT_EQ(Progressivi(), QStringList({
                                 "P2|R|3|00|0|0|31/05/2024",
                                 "PI|D|3|04|25|1|null",
                                 "PI|D|3|05|0|0|null",
                                 "PI|D|3|10|50|5|null",
                                 "PI|D|3|22|290|63,8|null",
                                 "PI|R|1|22|999|99|null",
                                 "PI|R|3|04|325|13|null",
                                 "PI|R|3|05|100|5|null",
                                 "PI|R|3|10|50|5|null",
                                 "PI|R|3|22|290|63,8|null",
                             }));
    // The last number stored is 3, not 4: document 4 was registered in April and is not part of
    // this print.
    EXPECT_EQ(Query("SELECT [TipoRegistro], [SerieDocumento], [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo]"),
              QStringList({"3||3"}));
    EXPECT_EQ(Query("SELECT DISTINCT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I' "
                    "AND [NumeroRegistrazione] <> '00004'"),
              QStringList({"R"}));
    // Emptied so that the notice checked below can only come from the second print.
    reg.Avvisi.clear();
    const QStringList dopo = Progressivi();
    cn->BeginTrans();
    // The first print marked its lines with R, and marked lines are not taken again. Otherwise the
    // year's 290 on code 22 would be added a second time.
    ASSERT_TRUE(Corrispettivi("B"));
    cn->CommitTrans();
    EXPECT_EQ(reg.Avvisi.Elenco().back().testo, "Nessun dato da stampare.");
    EXPECT_EQ(Progressivi(), dopo);
}

// The suspended-VAT register: an invoice and its collection (letter I) both counted,
// its own title, type 5 progressives, pages numbered in its own book.
TEST_P(RegistroCorrispettivi, Sospensione) {
    const QDate d(2024, 5, 6), i(2024, 5, 26);
    registrazione("00010", "5", "FS", 10, d, d, "C00001", {{"22", 100, 22}});
    registrazione("00011", "5", "IS", 10, i, i, "C00001", {{"22", 100, 22}});
    ASSERT_TRUE(Sospensione("P"));
    QStringList r = Contenuto(16);
    ASSERT_GE(Righe().size(), 16);
    EXPECT_EQ(Righe()[4].toStdString(), (QString(26, ' ') + "REGISTRO FATTURE SOSPENSIONE IVA" + QString(8, ' ') +
                                         "nr. 01     di competenza del Mese di Maggio 2024")
                                            .toStdString());
    EXPECT_TRUE(r[0].startsWith("Data Reg Data Doc  N.Doc S.Doc  Cliente "));
    EXPECT_EQ(r[2].mid(32, 9), "Rossi Spa");
    EXPECT_EQ(r[2].mid(73, 1), "F");
    EXPECT_EQ(r[3].mid(73, 1), "I");
    EXPECT_EQ(r[3].mid(89, 11), "     100,00");

    cn->BeginTrans();
    ASSERT_TRUE(Sospensione("B", true));
    cn->CommitTrans();
    // Both documents add up, 100 + 100 = 200 taxable and 22 + 22 = 44 VAT: the collection does not
    // cancel the invoice. The R row with code 00 is the P2 record, which sorts first.
    EXPECT_EQ(Query("SELECT [IndTipoRecord], [CodiceIva], [Imponibile], [IVA] FROM [Progressivi Registri Iva] "
                    "WHERE [TipoRegistroIva] = '5' ORDER BY [IndicatoreFisso], [IndTipoRecord]"),
              QStringList({"R|00|0|0", "D|22|200|44", "R|22|200|44"}));
    // The book is filed under the letter S, while the progressives of the same register are under
    // type 5. With no book stored beforehand the pages start at 1.
    EXPECT_EQ(Query("SELECT [TipoStampa], [TipoRegistro], [NumeroRegistro] FROM [Numerazione Fogli]"),
              QStringList({"R|S|01"}));
    EXPECT_TRUE(Righe()[1].endsWith("2024/1"));
}

// Page numbers of a book that goes on from page 15: three body pages and one of
// totals numbered 15 to 18, 19 stored as the next; on the suspended-VAT register.
TEST_P(RegistroCorrispettivi, PagineDaQuindici) {
    // Numero is the next page to be printed, not the last one used.
    cn->Execute("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], [Anno], [Serie], "
                "[Numero], [Azienda], [PartitaIVA], [Descrizione], [Indirizzo]) "
                "VALUES ('R', 'S', '01', '2024', '2024', 15, 'ROSSI SPA', '01234567890', 'REGISTRO SOSPENSIONE', 'Via Roma 1')");
    const QDate d(2024, 5, 6);
    // Seven VAT lines: with 16 lines a page (five of print each) the body's 12
    // lines take three pages, the totals' five one.
    registrazione("00010", "5", "FS", 10, d, d, "C00001", {{"22", 100, 22}});
    registrazione("00011", "5", "IS", 10, d.addDays(20), d.addDays(20), "C00001", {{"22", 100, 22}});
    registrazione("00012", "5", "FS", 11, d.addDays(1), d.addDays(1), "C00001",
                  {{"22", 1, 0.22}, {"22", 2, 0.44}, {"22", 3, 0.66}, {"22", 4, 0.88}, {"22", 5, 1.1}});
    ASSERT_TRUE(Sospensione("P", true));
    // Reads the number from the second line of each 16-line page, and checks on the way that each
    // page opens with the company name stored in the book.
    const auto numeri = [&] {
        QStringList n;
        const QStringList r = Righe();
        for (int i = 0; i < r.size(); i += 16) {
            EXPECT_TRUE(r[i].startsWith("ROSSI SPA")) << r[i].toStdString();
            n << r[i + 1].right(11).trimmed();
        }
        return n;
    };
    const QStringList attese({"2024/15", "2024/16", "2024/17", "2024/18"});
    EXPECT_EQ(numeri(), attese);
    // A trial prints the numbers but does not use them up, so the final print below gets the same
    // four and only then stores 15 + 4 = 19.
    EXPECT_EQ(Query("SELECT [Numero] FROM [Numerazione Fogli]"), QStringList({"15"}));
    const QStringList c = Contenuto(16);
    // The 17 lines are 12 of the body (5 + 5 + 2 over three pages) and 5 of totals, so index 12 is
    // the heading of the totals and 16 their last line.
    ASSERT_EQ(c.size(), 17) << c.join('\n').toStdString();
    EXPECT_TRUE(c[12].startsWith(" Cod.Iva Aliquota"));
    EXPECT_TRUE(c[16].contains("Totali"));
    cn->BeginTrans();
    ASSERT_TRUE(Sospensione("B", true));
    cn->CommitTrans();
    EXPECT_EQ(numeri(), attese);
    EXPECT_EQ(Query("SELECT [Numero] FROM [Numerazione Fogli]"), QStringList({"19"}));
}

// The simplified regime on the receipts register: a registration of four journal
// lines that gives its costs and revenues to the register prints four lines, credit
// first, only the first with date, number and "/"-series; a second final print
// prints them again and moves no progressive.
TEST_P(RegistroCorrispettivi, Semplificata) {
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] IN ('18', '26', '40')");
    // Group, account and subaccount joined give the account code used on the journal lines: 18 +
    // 01 + 001 is 1801001. The description printed is that of the subaccount.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES "
                "('18', '', '', 'Disponibilita', '0'), ('18', '01', '', 'Liquidita', '0'), "
                "('18', '01', '001', 'Cassa', '0'), ('18', '01', '002', 'Banca', '0'), ('26', '', '', 'Debiti', '0'), "
                "('26', '01', '', 'Erario', '0'), ('26', '01', '001', 'Iva a debito', '0'), ('40', '', '', 'Ricavi', '1'), "
                "('40', '01', '', 'Vendite', '1'), ('40', '01', '001', 'Vendite al banco', '1')");
    // The causal is the only link to the register: the journal lines below carry no register type
    // or number, and RS assigns them to type 3, number 01.
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale], "
                "[TipoRegistroIVACRSemp], [RegistroIVACRSemp]) VALUES ('RS', '2', 'Ricavo semplificato', '3', '01')");
    const auto linea = [&](const char* riga, const char* da, const char* conto, double importo, const char* descr) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[CodiceCausale], [ContoPrimaNota], [ImportoMovimento], [DataCompetenza], [DataCompetenzaIVA], "
                    "[NumeroDocumento], [SerieDocumento], [DescrizioneSupplem]) "
                    "VALUES ('00020', '', ?, ?, 'RS', ?, ?, ?, ?, 8, 'C', ?)",
                    {Variant(riga), Variant(da), Variant(conto), Variant(importo), Variant(QDate(2024, 6, 12)),
                     Variant(QDate(2024, 6, 12)), Variant(descr)});
    };
    // Saved with a debit line first and last, so that the printed order 002, 003, 001, 004 can
    // only come from putting credits first. The sides balance: 112 + 10 = 100 + 22.
    linea("001", "D", "1801001", 112, "incasso");
    linea("002", "A", "4001001", 100, "banco");
    linea("003", "A", "2601001", 22, "iva");
    linea("004", "D", "1801002", 10, "pos");
    // The heading part must be 32 characters wide, either date, number and series or blanks. The
    // account then starts at column 32, the amount fills columns 73 to 87 and the D/A letter
    // stands at 88.
    const auto riga = [](const QString& testa, const char* conto, const char* importo, const char* da, const char* d) {
        return testa + QString(conto).leftJustified(34) + QString(7, ' ') + QString(importo).rightJustified(15) + da +
               " Descr.Op.: " + QString(d).leftJustified(20);
    };
    const QStringList attese({
        riga("12/06/24" + QString(10, ' ') + "     8" + QString("/C").leftJustified(7) + " ", "4001001 Vendite al banco",
             "100,00", "A", "banco"),
        riga(QString(32, ' '), "2601001 Iva a debito", "22,00", "A", "iva"),
        riga(QString(32, ' '), "1801001 Cassa", "112,00", "D", "incasso"),
        riga(QString(32, ' '), "1801002 Banca", "10,00", "D", "pos"),
        QString(131, '-'),
    });
    // Month 6 keeps the registrations of SetUp out, so the four journal lines are the whole body.
    const auto stampa = [&](const char* prova) {
        ParametriRegistroIva p = Parametri(barra, prova, "6");
        p.avar_RegimeContabile = 1;
        return reg.RegistroIvaCorrispettivi(p);
    };
    QStringList dopoPrima;
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        cn->BeginTrans();
        ASSERT_TRUE(stampa("B"));
        cn->CommitTrans();
        const QStringList r = Contenuto();
        // The loop below reads up to index 2 + 4 = 6, the first two lines being the heading.
        ASSERT_GT(r.size(), 6);
        EXPECT_EQ(r[0].mid(32, 17).toStdString(), "Conto/Descrizione");
        for (int i = 0; i < attese.size(); ++i) EXPECT_EQ(r[2 + i].toStdString(), attese[i].toStdString()) << i;
        if (volta == 0) dopoPrima = Progressivi();
        else EXPECT_EQ(Progressivi(), dopoPrima);
    }
    // These lines stay unmarked, unlike VAT lines after a final print, and that is why the second
    // pass could print them again.
    EXPECT_EQ(Query("SELECT DISTINCT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] "
                    "WHERE [NumeroRegistrazione] = '00020'"),
              QStringList({" "}));
}

// TEST_P bodies do not run until they are instantiated; a new fixture needs its own line like this
// one.
RAVO_BOTH_KINDS(RegistroCorrispettivi);

} // namespace
