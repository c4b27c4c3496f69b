// The purchases VAT register print on both kinds: both layouts against golden files
// written from the layout, the deductible and non-deductible totals of a partly
// deductible code, the final print's stores (progressives of types 2 and 9, the
// purchase pool, protocols per series, marks), the start-of-year credit, and a
// purchase registered in one month with its VAT date in the next.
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

const char* const kGoldenAcquisti =
#include "golden/registro_acquisti.txt.inc"
    ;
const char* const kGoldenAcquistiRif =
#include "golden/registro_acquisti_rif.txt.inc"
    ;

class RegistroAcquisti : public test::RegistroStampaTest {
protected:
    RegistroAcquisti()
        : RegistroStampaTest({"Prima Nota", "Codici Iva", "Causali Contabili", "Progressivi Registri Iva",
                            "Progressivi Numerazione Ravo", "Numerazione Fogli", "Tabella Azienda",
                            "Monte Acquisti Ventilazione"}) {}

    test::BarraMuta barra;

    void SetUp() override {
        RegistroStampaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::InserisciAzienda(cn);
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Percentuale indetraibilità], "
                    "[Codice IVA detraibile], [Flag Monte Acquisti], [Flag Fatture Esenti]) VALUES "
                    "('22', 22, 'Iva 22%', 0, NULL, 0, '0'), ('10', 10, 'Iva 10%', 0, NULL, 0, '0'), "
                    "('04', 4, 'Iva 4%', 0, NULL, 0, '0'), ('T40', 22, 'Iva 22% indetraibile 40%', 40, '22', 0, '0'), "
                    "('RV', 22, 'Iva 22% rivendita', 0, NULL, 1, '0')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                    "('FA', '0', 'Fattura acquisto'), ('NA', '1', 'Nota credito'), ('FR', '5', 'Fattura rivendita'), "
                    "('NR', '6', 'Nota rivendita'), ('FD', '7', 'Fattura differita')");
        cn->Execute("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] IN ('F00001', 'F00002')");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES "
                    "('F00001', 'Fornitore Uno Srl'), ('F00002', 'Forniture Generali Meccaniche di Precisione Spa')");
        // The year so far: type 2 on 22 and on the partly deductible code (its
        // non-deductible taxable amount, no VAT), type 9 only on 04.
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES "
                    "('PI', 'R', '2', '01', '22', 1000, 220), ('PI', 'R', '2', '01', 'T40', 40, 0), "
                    "('PI', 'R', '9', '01', '04', 500, 20)");
        // May 2024 by VAT date: a purchase registered on 28 April, two invoices of one
        // day (protocols 3 and 1; one of goods for resale of a 47-character
        // supplier), an invoice on the 40 % code, a credit note, a deferred invoice.
        documento("00005", "FA", 2, 5, "", QDate(2024, 4, 28), QDate(2024, 5, 2), "F00001", {{"22", 10, 2.2}});
        documento("00002", "FR", 1, 77, "A", QDate(2024, 5, 5), QDate(2024, 5, 5), "F00002", {{"RV", 200, 44}});
        documento("00001", "FA", 3, 120, "", QDate(2024, 5, 5), QDate(2024, 5, 5), "F00001",
                  {{"22", 100, 22}, {"T40", 100, 22}});
        documento("00003", "NA", 4, 9, "A", QDate(2024, 5, 12), QDate(2024, 5, 12), "F00001", {{"10", 50, 5}});
        documento("00004", "FD", 5, 15, "", QDate(2024, 5, 20), QDate(2024, 5, 20), "F00001", {{"22", 300, 66}});
    }

    void documento(const char* numero, const char* causale, int protocollo, int doc, const char* serie, const QDate& data,
                   const QDate& dataIva, const char* fornitore, std::initializer_list<Iva> righe) {
        double totale = 0;
        for (const Iva& i : righe) totale += i.imponibile + i.imposta;
        const auto inserisci = [&](const char* tipoRiga, const QString& nRiga, const char* da, const char* ind,
                                   const char* cod, const char* codiceIva, double imponibile, double importo) {
            cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                        "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                        "[TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], [NumeroDocumento], "
                        "[SerieDocumento], [NumeroDiProtocollo], [IndClienteFornitore], [CodClienteFornitore]) "
                        "VALUES (?, ?, ?, ?, '2', '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {Variant(numero), Variant(tipoRiga), Variant(nRiga), Variant(da), Variant(causale),
                         Variant(codiceIva), Variant(imponibile), Variant(importo), Variant(totale), Variant(data),
                         Variant(dataIva), Variant(data), Variant(doc), Variant(serie), Variant(protocollo), Variant(ind),
                         Variant(cod)});
        };
        inserisci("", "001", "A", "F", fornitore, "", 0, totale);
        int n = 0;
        for (const Iva& i : righe)
            inserisci("I", QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')), "D", "", "", i.codice, i.imponibile,
                      i.imposta);
    }

    bool Stampa(const char* prova, const char* rif = "0", const char* mese = "5", double credito = 0,
                const char* ordine = "0") {
        ParametriRegistroIva p = Parametri(barra, prova, mese);
        p.IndOrdinamRegistriIVA = Variant(ordine);
        p.RifDocContrRegistriIVA = Variant(rif);
        p.acur_CreditoIva = Variant(Currency::fromDouble(credito));
        return reg.RegistroIvaAcquisti(p);
    }
    QStringList Progressivi() {
        return Query("SELECT [IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], [CodiceIva], [Imponibile], [IVA], "
                     "[DataUltimaStampaBollato] FROM [Progressivi Registri Iva] ORDER BY [IndicatoreFisso], "
                     "[IndTipoRecord], [TipoRegistroIva], [CodiceIva]");
    }
    QStringList Monte() {
        return Query("SELECT [IndicatoreFisso], [NumRegistroCorrisp], [CodiceIva], [ImportoMonteAcquisti] "
                     "FROM [Monte Acquisti Ventilazione] ORDER BY [CodiceIva]");
    }
    QStringList Stati() {
        return Query("SELECT DISTINCT [NumeroRegistrazione], substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] "
                     "WHERE [TipoRigaIvaNormale] = 'I' ORDER BY [NumeroRegistrazione]");
    }
};

// Both layouts against their golden files; the order switch changes nothing; a
// trial stores nothing.
TEST_P(RegistroAcquisti, ProvaRigaPerRiga) {
    const QStringList prima = Progressivi(), monte = Monte(), stati = Stati();
    ASSERT_TRUE(Stampa("P", "1"));
    Confronta(Righe(), Golden(kGoldenAcquistiRif));
    for (const char* rif : {"0", "", "X"}) {
        SCOPED_TRACE(rif);
        ASSERT_TRUE(Stampa("P", rif));
        Confronta(Righe(), Golden(kGoldenAcquisti));
    }
    ASSERT_TRUE(Stampa("P", "0", "05", 0, "1"));
    Confronta(Righe(), Golden(kGoldenAcquisti));
    EXPECT_TRUE(reg.Avvisi.empty());
    EXPECT_EQ(Progressivi(), prima);
    EXPECT_EQ(Monte(), monte);
    EXPECT_EQ(Stati(), stati);
}

// The final print: the 40 % code's non-deductible part (taxable, no VAT) on the
// code, the rest on its twin; the deferred invoice on type 9; a code with type 9
// progressives only gets type 2 rows at 0; the pool of the goods for resale;
// protocols per series; every printed line marked. The next month carries the
// non-deductible 40,00 in its year column.
TEST_P(RegistroAcquisti, Bollato) {
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B"));
    cn->CommitTrans();
    Confronta(Righe(), Golden(kGoldenAcquisti));
    EXPECT_EQ(Progressivi(), QStringList({
                                 "P2|R|2|00|0|0|31/05/2024",
                                 "PI|D|2|04|0|0|null",
                                 "PI|D|2|10|-50|-5|null",
                                 "PI|D|2|22|170|37,4|null",
                                 "PI|D|2|RV|200|44|null",
                                 "PI|D|2|T40|40|0|null",
                                 "PI|D|9|22|300|66|null",
                                 "PI|R|2|04|0|0|null",
                                 "PI|R|2|10|-50|-5|null",
                                 "PI|R|2|22|1170|257,4|null",
                                 "PI|R|2|RV|200|44|null",
                                 "PI|R|2|T40|80|0|null",
                                 "PI|R|9|04|500|20|null",
                                 "PI|R|9|22|300|66|null",
                             }));
    EXPECT_EQ(Monte(), QStringList({"MA|00|RV|244"}));
    EXPECT_EQ(Query("SELECT [SerieDocumento], [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo] "
                    "WHERE [TipoRegistro] = '2' AND [NumeroRegistro] = '01' ORDER BY [SerieDocumento]"),
              QStringList({"|5", "A|4"}));
    EXPECT_EQ(Stati(), QStringList({"00001|R", "00002|R", "00003|R", "00004|R", "00005|R"}));

    // June: nothing of May again; the 40 % code's year column holds its 80,00.
    documento("00006", "NR", 6, 3, "", QDate(2024, 6, 3), QDate(2024, 6, 3), "F00002", {{"RV", 50, 11}});
    ASSERT_TRUE(Stampa("P", "0", "6"));
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 220);
    EXPECT_EQ(r[11].left(30).toStdString(), "03/06/24 03/06/24      6   For");
    const QString t40 = "    T40    22,00   " + QString("Iva 22% indetraibile 40%").leftJustified(31) + " " +
                        QString("0,00").rightJustified(15) + QString(6, ' ') + QString("0,00").rightJustified(15) +
                        QString(8, ' ') + QString("80,00").rightJustified(15) + QString(6, ' ') +
                        QString("0,00").rightJustified(15);
    EXPECT_TRUE(r.contains(t40)) << r.mid(110).join('\n').toStdString();
    // A credit note of goods for resale lowers the pool.
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", "0", "6"));
    cn->CommitTrans();
    EXPECT_EQ(Monte(), QStringList({"MA|00|RV|183"}));
}

// A credit note on a deferred-VAT invoice (causal type 8) moves the deferred
// progressives (type 9) as the invoice (type 7) does, never the ordinary ones.
TEST_P(RegistroAcquisti, NotaDifferitaNeiProgressiviDifferiti) {
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                "('ND', '8', 'Nota credito differita')");
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B"));
    cn->CommitTrans();
    documento("00007", "ND", 6, 4, "", QDate(2024, 6, 10), QDate(2024, 6, 10), "F00001", {{"22", 100, 22}});
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", "0", "6"));
    cn->CommitTrans();
    const QStringList p = Progressivi();
    for (const char* riga : {"PI|D|9|22|200|44|null", "PI|R|9|22|200|44|null", "PI|D|2|22|170|37,4|null",
                             "PI|R|2|22|1170|257,4|null"})
        EXPECT_TRUE(p.contains(riga)) << riga << "\n" << p.join('\n').toStdString();
}

// A purchase registered in April with its VAT date in May: an April final print
// neither prints nor marks it; May prints it once.
TEST_P(RegistroAcquisti, DataIvaNelMeseDopo) {
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", "0", "4"));
    cn->CommitTrans();
    ASSERT_EQ(reg.Avvisi.size(), 1u);
    EXPECT_EQ(reg.Avvisi.Elenco()[0].testo, "Nessun dato da stampare.");
    EXPECT_EQ(Query("SELECT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00005' "
                    "AND [TipoRigaIvaNormale] = 'I'"),
              QStringList({" "}));
    EXPECT_TRUE(Query("SELECT * FROM [Progressivi Numerazione Ravo]").isEmpty());
    ASSERT_TRUE(Stampa("P"));
    EXPECT_TRUE(Righe()[11].startsWith("28/04/24 28/04/24      2"));
}

// The start-of-year credit: January only ("1" or "01"), and only when not 0.
TEST_P(RegistroAcquisti, CreditoInizioAnno) {
    documento("00009", "FA", 1, 1, "", QDate(2024, 1, 10), QDate(2024, 1, 10), "F00001", {{"22", 10, 2.2}});
    const QString credito = "CREDITO IVA INIZIO ANNO: " + QString("1.234,50").rightJustified(18);
    for (const char* mese : {"1", "01"}) {
        ASSERT_TRUE(Stampa("P", "0", mese, 1234.5));
        const QStringList r = Righe();
        EXPECT_EQ(r[10], QString(131, '-'));
        EXPECT_EQ(r[11].toStdString(), credito.toStdString());
        EXPECT_TRUE(r[12].startsWith("10/01/24"));
    }
    ASSERT_TRUE(Stampa("P", "0", "1", 0));
    EXPECT_TRUE(Righe()[11].startsWith("10/01/24"));
    ASSERT_TRUE(Stampa("P", "0", "5", 1234.5));
    Confronta(Righe(), Golden(kGoldenAcquisti));
}

// The simplified regime: a registration whose causal gives its costs to the
// register prints its accounting lines, debit first, in both layouts; only the
// income-statement ones when the company asks (a registration on balance-sheet
// accounts alone then prints nothing); the lines come again in every final print,
// stay unmarked, and their marker rows leave the series' stored protocol alone.
TEST_P(RegistroAcquisti, Semplificata) {
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] IN ('18', '24', '60')");
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES "
                "('18', '', '', 'Disponibilita', '0'), ('18', '01', '', 'Cassa', '0'), ('18', '01', '001', 'Cassa contanti', '0'), "
                "('24', '', '', 'Debiti', '0'), ('24', '01', '', 'Fornitori', '0'), "
                "('24', '01', '001', 'Fornitori Italia', '0'), ('60', '', '', 'Costi', '1'), "
                "('60', '01', '', 'Acquisti', '1'), ('60', '01', '001', 'Acquisti merci', '1')");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale], "
                "[TipoRegistroIVACRSemp], [RegistroIVACRSemp]) VALUES ('CS', '2', 'Costo semplificato', '2', '01')");
    cn->Execute("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], "
                "[Deposito], [SerieDocumento], [NumeroUltimoDoc], [NumeroUltimoDocBollato]) "
                "VALUES ('2', '', '01', '000', 'C', 5, 5)");
    const auto linea = [&](const char* numero, const QDate& data, const char* riga, const char* da, const char* conto,
                           double importo, const char* descr) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[CodiceCausale], [ContoPrimaNota], [ImportoMovimento], [DataCompetenza], [DataCompetenzaIVA], "
                    "[NumeroDocumento], [SerieDocumento], [DescrizioneSupplem]) "
                    "VALUES (?, '', ?, ?, 'CS', ?, ?, ?, ?, 8, 'C', ?)",
                    {Variant(numero), Variant(riga), Variant(da), Variant(conto), Variant(importo), Variant(data),
                     Variant(data), Variant(descr)});
    };
    // The supplier's line is saved first: the debit cost line still prints first.
    linea("00020", QDate(2024, 6, 12), "001", "A", "2401001", 122, "fatt. 8");
    linea("00020", QDate(2024, 6, 12), "002", "D", "6001001", 100, "merce");
    linea("00021", QDate(2024, 6, 13), "001", "D", "2401001", 50, "saldo");
    linea("00021", QDate(2024, 6, 13), "002", "A", "1801001", 50, "cassa");
    const auto stampa = [&](const char* prova, const char* rif, const char* soloEconomici) {
        ParametriRegistroIva p = Parametri(barra, prova, "6");
        p.avar_RegimeContabile = 1;
        p.str_RegIVASemSoloContiEco = Variant(soloEconomici);
        p.RifDocContrRegistriIVA = Variant(rif);
        p.acur_CreditoIva = Variant(Currency());
        return reg.RegistroIvaAcquisti(p);
    };
    // Columns: date 1-8, number 19-24, "/"-series 25-31, account and description
    // 40-73, amount 75-89, D/A 90, "Descr.Op.:" 91-102, the line's description 103-122.
    const auto costoRicavo = [](const QString& testa, const char* conto, const char* importo, const char* da,
                                const char* descr) {
        return testa + QString(conto).leftJustified(34) + " " + QString(importo).rightJustified(15) + da +
               " Descr.Op.: " + QString(descr).leftJustified(20);
    };
    const QString testa12 = "12/06/24" + QString(10, ' ') + "     8" + QString("/C").leftJustified(7) + QString(8, ' ');
    const QString testa13 = "13/06/24" + QString(10, ' ') + "     8" + QString("/C").leftJustified(7) + QString(8, ' ');
    const QString costo = costoRicavo(testa12, "6001001 Acquisti merci", "100,00", "D", "merce");
    const QString fornitore = costoRicavo(QString(39, ' '), "2401001 Fornitori Italia", "122,00", "A", "fatt. 8");
    ASSERT_EQ(costo.size(), 122);

    for (const auto& [rif, colonna] : {std::pair{"0", 27}, std::pair{"1", 39}}) {
        SCOPED_TRACE(rif);
        ASSERT_TRUE(stampa("P", rif, "0"));
        const QStringList r = Righe();
        ASSERT_GT(r.size(), 16);
        EXPECT_EQ(r[9].mid(colonna, 21).toStdString(), "Conto/Ragione Sociale");
        EXPECT_EQ(r[11].toStdString(), costo.toStdString());
        EXPECT_EQ(r[12].toStdString(), fornitore.toStdString());
        EXPECT_EQ(r[13].toStdString(), costoRicavo(testa13, "2401001 Fornitori Italia", "50,00", "D", "saldo").toStdString());
        EXPECT_EQ(r[14].toStdString(),
                  costoRicavo(QString(39, ' '), "1801001 Cassa contanti", "50,00", "A", "cassa").toStdString());
        EXPECT_EQ(r[15], QString(131, '-'));
    }
    ASSERT_TRUE(stampa("P", "0", "1"));
    QStringList r = Righe();
    EXPECT_EQ(r[11].toStdString(), costo.toStdString());
    EXPECT_EQ(r[12], QString(131, '-'));

    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        cn->BeginTrans();
        ASSERT_TRUE(stampa("B", "0", "0"));
        cn->CommitTrans();
        EXPECT_EQ(Righe()[11].toStdString(), costo.toStdString());
    }
    EXPECT_EQ(Query("SELECT [SerieDocumento], [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo] "
                    "WHERE [TipoRegistro] = '2' AND [NumeroRegistro] = '01' ORDER BY [SerieDocumento]"),
              QStringList({"C|5"}));
    EXPECT_EQ(Query("SELECT DISTINCT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] "
                    "WHERE [NumeroRegistrazione] IN ('00020', '00021')"),
              QStringList({" "}));
}

RAVO_BOTH_KINDS(RegistroAcquisti);

} // namespace
