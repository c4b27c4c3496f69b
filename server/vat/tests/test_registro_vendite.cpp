// The sales VAT register print on both kinds: the print against a golden file
// written from the layout, page numbers, the final print's stores (progressives by
// type, last print date, series numbers, page number, lines marked by key), the
// simplified regime, and what a trial, a second final and a rollback leave.
#include "DbTest.h"
#include "RegistriStampaTest.h"
#include "QtPrinters.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include "BarraTesti.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ravo;
using ravo::test::Confronta;
using ravo::test::Golden;

namespace {

const char* const kGoldenVendite =
#include "golden/registro_vendite.txt.inc"
    ;

class RegistroVendite : public test::RegistroStampaTest {
protected:
    RegistroVendite()
        : RegistroStampaTest({"Prima Nota", "Codici Iva", "Causali Contabili", "Progressivi Registri Iva",
                            "Progressivi Numerazione Ravo", "Numerazione Fogli", "Tabella Azienda"}) {}

    test::BarraTesti barra;
    db::ConnectionPtr altra;   // when set, fattura() writes through this connection

    void SetUp() override {
        RegistroStampaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::InserisciAzienda(cn);
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                    "('22', 22, 'Iva 22%'), ('10', 10, 'Iva 10%'), ('04', 4, 'Iva 4%')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                    "('FV', '0', 'Fattura vendita'), ('NC', '1', 'Nota credito'), ('FD', '7', 'Fattura differita'), "
                    "('CO', '2', 'Corrispettivi del giorno')");
        cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] IN ('C00001', 'C00002')");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES "
                    "('C00001', 'Rossi Spa'), ('C00002', 'Una ragione sociale lunga cinquanta caratteri esatti')");
        // The year so far: codes 22 and 04 (no line this month) of type 1, 22 of type 7.
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES "
                    "('PI', 'R', '1', '01', '22', 500, 110), ('PI', 'R', '1', '01', '04', 1000, 40), "
                    "('PI', 'R', '7', '01', '22', 100, 22), ('PI', 'R', '1', '02', '22', 9, 9)");
        // May 2024: an invoice with three VAT lines, a credit note, a deferred invoice
        // (8-digit number, 50-character name), receipts without document date, an
        // invoice printed before.
        fattura("00001", "FV", 5, "A", QDate(2024, 5, 3), "C00001", {{"22", 100, 22}, {"10", 50, 5}, {"22", 10, 2.2}});
        fattura("00002", "NC", 6, "A", QDate(2024, 5, 20), "C00001", {{"22", 20, 4.4}});
        fattura("00003", "FD", 12345678, "B", QDate(2024, 5, 10), "C00002", {{"22", 200, 44}});
        fattura("00004", "FV", 4, "A", QDate(2024, 5, 2), "C00001", {{"22", 1, 0.22}}, "R");
        fattura("00005", "CO", 7, "A", QDate(2024, 5, 15), "", {{"22", 50, 11}}, " ", false);
    }

    void fattura(const char* numero, const char* causale, int documento, const char* serie, const QDate& data,
                 const char* cliente, std::initializer_list<Iva> righe, const char* stato = " ",
                 bool conDataDocumento = true) {
        double totale = 0;
        for (const Iva& i : righe) totale += i.imponibile + i.imposta;
        const auto inserisci = [&](const char* tipoRiga, const QString& nRiga, const char* da, const char* ind,
                                   const char* cod, const char* codiceIva, double imponibile, double importo) {
            (altra ? altra : cn)
                ->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                        "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                        "[TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], [NumeroDocumento], "
                        "[SerieDocumento], [IndClienteFornitore], [CodClienteFornitore], [Stringa10indicatori]) "
                        "VALUES (?, ?, ?, ?, '1', '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {Variant(numero), Variant(tipoRiga), Variant(nRiga), Variant(da), Variant(causale), Variant(codiceIva),
                         Variant(imponibile), Variant(importo), Variant(totale), Variant(data), Variant(data),
                         conDataDocumento ? Variant(data) : Variant::null(), Variant(documento), Variant(serie),
                         Variant(ind), Variant(cod), Variant(QString(stato) + "         ")});
        };
        inserisci("", "001", "D", "C", cliente, "", 0, totale);
        int n = 0;
        for (const Iva& i : righe)
            inserisci("I", QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')), "A", "", "", i.codice, i.imponibile,
                      i.imposta);
    }

    bool Stampa(const char* prova, int righe = 110, bool numeri = false, const char* mese = "5",
                const char* ordine = "0", const char* autotrasportatori = "0", const char* anno = "2024") {
        ParametriRegistroIva p = Parametri(barra, prova, mese);
        p.avar_Anno = Variant(anno);
        p.avar_RighePagina = Variant(righe);
        p.avar_NumerazionePagine = numeri;
        p.IndOrdinamRegistriIVA = Variant(ordine);
        p.str_IndIVAAutotrasportatori = Variant(autotrasportatori);
        return reg.RegistroIvaVendite(p);
    }
    QStringList Progressivi() {
        return Query("SELECT [IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], [Imponibile], "
                     "[IVA], [DataUltimaStampaBollato] FROM [Progressivi Registri Iva] ORDER BY [IndicatoreFisso], "
                     "[IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva]");
    }
    QStringList Marcate() {
        return Query("SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], substr([Stringa10indicatori], 1, 1) "
                     "FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo]");
    }
    QStringList Serie() {
        return Query("SELECT [SerieDocumento], [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo] "
                     "WHERE [TipoRegistro] = '1' AND [NumeroRegistro] = '01' ORDER BY [SerieDocumento]");
    }
};

// The trial print against the golden file written from the layout: page heading,
// body lines at their columns, legend, barred page end, totals on a page of their
// own with the year progressives of types 1 and 7; nothing stored.
TEST_P(RegistroVendite, ProvaRigaPerRiga) {
    const QStringList prima = Progressivi(), marcatePrima = Marcate();
    ASSERT_TRUE(Stampa("P"));
    EXPECT_TRUE(reg.Avvisi.empty());
    Confronta(Righe(), Golden(kGoldenVendite));
    EXPECT_EQ(Progressivi(), prima);
    EXPECT_EQ(Marcate(), marcatePrima);
    ASSERT_FALSE(barra.testi.isEmpty());
    EXPECT_EQ(barra.testi.last(), "");
    // The work files went with the run; the work tables too.
    EXPECT_TRUE(QDir(home.path() + "/Temp").entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, "_" + clsRegistriIva::TabellaVenditeCorpo));

    // Series first: series A before B whatever the dates.
    ASSERT_TRUE(Stampa("P", 110, false, "5", "1"));
    QStringList r = Righe();
    EXPECT_TRUE(r[11].startsWith("03/05/24"));
    EXPECT_TRUE(r[14].startsWith("15/05/24"));
    EXPECT_TRUE(r[15].startsWith("20/05/24"));
    EXPECT_TRUE(r[16].startsWith("10/05/24 10/05/24 123456 B"));

    // The haulier switch heads and shows the VAT date; the month is the VAT date's.
    cn->Execute("UPDATE [Prima Nota] SET [DataCompetenza] = '2024-04-28' WHERE [NumeroRegistrazione] = '00001'");
    ASSERT_TRUE(Stampa("P", 110, false, "5", "0", "1"));
    r = Righe();
    EXPECT_TRUE(r[9].startsWith("Data Ann Data Doc"));
    EXPECT_TRUE(r[11].startsWith("03/05/24 03/05/24"));
    ASSERT_TRUE(Stampa("P"));
    r = Righe();
    EXPECT_TRUE(r[9].startsWith("Data Reg Data Doc"));
    EXPECT_TRUE(r[11].startsWith("28/04/24 03/05/24")) << r[11].toStdString();
}

// Pages numbered from the book's first number; the trial numbers as the final will
// and stores nothing; without numbers lines 1-2 stay empty and the rest is the same.
TEST_P(RegistroVendite, NumerazionePagine) {
    ASSERT_TRUE(Stampa("P", 110, true));
    const QStringList numerate = Righe(), attese = Golden(kGoldenVendite);
    ASSERT_EQ(numerate.size(), 220);
    const QString riga1 = QString("Ditta Prova S.p.A.").leftJustified(40) + "  P. IVA: " +
                          QString("12345678901").leftJustified(16) + " ";
    for (int pagina = 0; pagina < 2; ++pagina) {
        SCOPED_TRACE(pagina);
        const int p = pagina * 110;
        EXPECT_TRUE(numerate[p].startsWith(riga1)) << numerate[p].toStdString();
        EXPECT_EQ(numerate[p + 1].size(), 131);
        EXPECT_EQ(numerate[p + 1].right(11), QString("2024/%1").arg(pagina + 1).rightJustified(11));
        for (int i = 2; i < 110; ++i) EXPECT_EQ(numerate[p + i].toStdString(), attese[p + i].toStdString()) << i;
    }
    EXPECT_TRUE(Query("SELECT [Numero] FROM [Numerazione Fogli]").isEmpty());

    // A book of 3 pages (20 lines: the body's 11 lines on 2 pages, the totals on 1):
    // the final print stores 4 as the next page; the next print starts there.
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", 20, true));
    cn->CommitTrans();
    ASSERT_EQ(Righe().size(), 60);
    EXPECT_TRUE(Righe()[41].endsWith("2024/3"));
    EXPECT_EQ(Query("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'R' AND [TipoRegistro] = 'V' "
                    "AND [NumeroRegistro] = '01'"),
              QStringList{"4"});
    fattura("00009", "FV", 9, "A", QDate(2024, 5, 30), "C00001", {{"22", 1, 0.22}});
    ASSERT_TRUE(Stampa("P", 20, true));
    EXPECT_TRUE(Righe()[1].endsWith("2024/4"));
}

// The final print: progressives by type ("7" for the deferred invoice; the code
// with progressives only rewritten, its period row created at 0), the last print
// date, the series numbers (B lowered to this print's), the printed lines marked; a
// second final finds nothing; a rollback leaves every store as it was.
TEST_P(RegistroVendite, Bollato) {
    cn->Execute("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], [Deposito], "
                "[SerieDocumento], [NumeroUltimoDoc], [NumeroUltimoDocBollato]) VALUES ('1', '', '01', '000', 'B', 99999999, 99999999)");
    const QStringList prima = Progressivi(), marcatePrima = Marcate();
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B"));
    cn->RollbackTrans();
    EXPECT_EQ(Progressivi(), prima);
    EXPECT_EQ(Marcate(), marcatePrima);
    EXPECT_EQ(Serie(), QStringList({"B|99999999"}));

    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B"));
    cn->CommitTrans();
    Confronta(Righe(), Golden(kGoldenVendite));
    EXPECT_EQ(Progressivi(), QStringList({
                                 "P2|R|1|01|00|0|0|31/05/2024",
                                 "PI|D|1|01|04|0|0|null",
                                 "PI|D|1|01|10|50|5|null",
                                 "PI|D|1|01|22|140|30,8|null",
                                 "PI|D|7|01|22|200|44|null",
                                 "PI|R|1|01|04|1000|40|null",
                                 "PI|R|1|01|10|50|5|null",
                                 "PI|R|1|01|22|640|140,8|null",
                                 "PI|R|1|02|22|9|9|null",
                                 "PI|R|7|01|22|300|66|null",
                             }));
    EXPECT_EQ(Serie(), QStringList({"A|7", "B|12345678"}));
    // The VAT lines printed now carry "R"; the customer lines do not.
    EXPECT_EQ(Marcate(), QStringList({"00001||001| ", "00001|I|001|R", "00001|I|002|R", "00001|I|003|R", "00002||001| ",
                                      "00002|I|001|R", "00003||001| ", "00003|I|001|R", "00004||001|R", "00004|I|001|R",
                                      "00005||001| ", "00005|I|001|R"}));

    reg.Avvisi.clear();
    QFile::remove(file);
    cn->Execute("UPDATE [Progressivi Registri Iva] SET [DataUltimaStampaBollato] = NULL WHERE [IndicatoreFisso] = 'P2'");
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B"));
    cn->CommitTrans();
    ASSERT_EQ(reg.Avvisi.size(), 1u);
    EXPECT_EQ(reg.Avvisi.Elenco()[0].testo, "Nessun dato da stampare.");
    EXPECT_EQ(reg.Avvisi.Elenco()[0].titolo, "Stampa registri IVA");
    EXPECT_FALSE(QFile::exists(file));
    // Nothing moved, but the last print date is stored again.
    EXPECT_EQ(Progressivi().first(), "P2|R|1|01|00|0|0|31/05/2024");
    EXPECT_EQ(Progressivi().mid(1), QStringList({
                                         "PI|D|1|01|04|0|0|null",
                                         "PI|D|1|01|10|50|5|null",
                                         "PI|D|1|01|22|140|30,8|null",
                                         "PI|D|7|01|22|200|44|null",
                                         "PI|R|1|01|04|1000|40|null",
                                         "PI|R|1|01|10|50|5|null",
                                         "PI|R|1|01|22|640|140,8|null",
                                         "PI|R|1|02|22|9|9|null",
                                         "PI|R|7|01|22|300|66|null",
                                     }));
    EXPECT_EQ(Serie(), QStringList({"A|7", "B|12345678"}));
}

// A line saved after the body was built is not marked by the final print's marking.
TEST_P(RegistroVendite, MarcaturaPerChiave) {
    reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), QDate(2024, 5, 1), QDate(2024, 5, 31), "_", false, Variant("0"));
    fattura("00009", "FV", 9, "A", QDate(2024, 5, 30), "C00001", {{"22", 1, 0.22}});
    EXPECT_EQ(primaNota.MarcaStampatoRegistriIvaPerChiave("_" + clsRegistriIva::TabellaVenditeCorpo), 6);
    EXPECT_EQ(Query("SELECT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00009' "
                    "ORDER BY [TipoRigaIvaNormale]"),
              QStringList({" ", " "}));
    EXPECT_EQ(Query("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001' "
                    "AND [NumRigaAVideo] = '002' AND [TipoRigaIvaNormale] = 'I'"),
              QStringList({"R         "}));
}

// Another workstation during a final print (server kind): it holds the year
// progressive of code 22 and, while the print waits for that row, saves an invoice
// of the month and commits. The print neither prints nor marks that invoice, and
// its move of the progressive adds to the other workstation's change instead of
// overwriting it; the next final print takes the invoice.
TEST_P(RegistroVendite, SecondaPostazioneDuranteBollato) {
    if (!isPostgres()) GTEST_SKIP() << "the file kind has one writer: a second one waits for the print's transaction";
    db::ConnectionPtr cn2 = openAgain(), spia = openAgain();
    const Variant pid = cn->Scalar("SELECT pg_backend_pid()");
    cn2->BeginTrans();
    cn2->Execute("UPDATE [Progressivi Registri Iva] SET [Imponibile] = [Imponibile] + 1000, [IVA] = [IVA] + 220 "
                 "WHERE [IndicatoreFisso] = 'PI' AND [IndTipoRecord] = 'R' AND [TipoRegistroIva] = '1' "
                 "AND [NumRegistroIva] = '01' AND [CodiceIva] = '22'");
    std::atomic<bool> attendeva{false};
    std::thread t([&] {
        // Until the print waits for the row this connection holds (10 s at most).
        for (int i = 0; i < 1000 && !attendeva; ++i) {
            attendeva = vb::AsText(spia->Scalar("SELECT coalesce(wait_event_type, '') FROM pg_stat_activity "
                                                "WHERE pid = ?",
                                                {pid})) == "Lock";
            if (!attendeva) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        altra = cn2;
        fattura("00009", "FV", 9, "A", QDate(2024, 5, 30), "C00001", {{"22", 1000, 220}});
        altra.reset();
        cn2->CommitTrans();
    });
    cn->BeginTrans();
    const bool stampata = Stampa("B");
    if (stampata) cn->CommitTrans(); else cn->RollbackTrans();
    t.join();
    ASSERT_TRUE(stampata);
    EXPECT_TRUE(attendeva) << "the print never waited for the other workstation's row";

    for (const QString& r : Righe()) EXPECT_FALSE(r.startsWith("30/05/24")) << r.toStdString();
    EXPECT_EQ(Query("SELECT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00009' "
                    "ORDER BY [TipoRigaIvaNormale]"),
              QStringList({" ", " "}));
    // 500 stored + 1000 of the other workstation + 140 of this month.
    EXPECT_EQ(Query("SELECT [Imponibile], [IVA] FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' "
                    "AND [IndTipoRecord] = 'R' AND [TipoRegistroIva] = '1' AND [NumRegistroIva] = '01' "
                    "AND [CodiceIva] = '22'"),
              QStringList({"1640|360,8"}));

    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B"));
    cn->CommitTrans();
    const QStringList r = Righe();
    ASSERT_GT(r.size(), 12);
    EXPECT_TRUE(r[11].startsWith("30/05/24 30/05/24      9 A")) << r[11].toStdString();
    EXPECT_EQ(r[12], QString(131, '-'));
    EXPECT_EQ(Query("SELECT DISTINCT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] "
                    "WHERE [NumeroRegistrazione] = '00009' AND [TipoRigaIvaNormale] = 'I'"),
              QStringList({"R"}));
    EXPECT_EQ(Query("SELECT [Imponibile], [IVA] FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' "
                    "AND [IndTipoRecord] = 'R' AND [TipoRegistroIva] = '1' AND [NumRegistroIva] = '01' "
                    "AND [CodiceIva] = '22'"),
              QStringList({"2640|580,8"}));
}

// The simplified regime: a registration whose causal gives its costs and revenues to
// the register prints its accounting lines, credit first; only the income-statement
// ones when the company asks; a second final print prints them again.
TEST_P(RegistroVendite, Semplificata) {
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] IN ('14', '40')");
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES "
                "('14', '', '', 'Crediti', '0'), ('14', '01', '', 'Clienti', '0'), ('14', '01', '001', 'Clienti Italia', '0'), "
                "('40', '', '', 'Ricavi', '1'), ('40', '01', '', 'Vendite', '1'), ('40', '01', '001', 'Vendite merci', '1')");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale], "
                "[TipoRegistroIVACRSemp], [RegistroIVACRSemp]) VALUES ('CS', '2', 'Incasso semplificato', '1', '01')");
    const auto linea = [&](const char* riga, const char* da, const char* conto, double importo, const char* descr) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[CodiceCausale], [ContoPrimaNota], [ImportoMovimento], [DataCompetenza], [DataCompetenzaIVA], "
                    "[NumeroDocumento], [SerieDocumento], [DescrizioneSupplem]) "
                    "VALUES ('00020', '', ?, ?, 'CS', ?, ?, ?, ?, 8, 'C', ?)",
                    {Variant(riga), Variant(da), Variant(conto), Variant(importo), Variant(QDate(2024, 6, 12)),
                     Variant(QDate(2024, 6, 12)), Variant(descr)});
    };
    linea("001", "D", "1401001", 122, "fatt. 8");
    linea("002", "A", "4001001", 100, "merce");
    const auto stampa = [&](const char* prova, const char* soloEconomici) {
        ParametriRegistroIva p = Parametri(barra, prova, "6");
        p.avar_RegimeContabile = 1;
        p.str_RegIVASemSoloContiEco = Variant(soloEconomici);
        return reg.RegistroIvaVendite(p);
    };
    // Columns: date 1-8, number 19-24, "/"-series 25-31, account and description
    // 33-66, amount 74-88, D/A 89, "Descr.Op.:" 91-100, the line's description 102-121.
    const QString ricavo = "12/06/24" + QString(10, ' ') + "     8" + QString("/C").leftJustified(7) + " " +
                           QString("4001001 Vendite merci").leftJustified(34) + QString(7, ' ') +
                           QString("100,00").rightJustified(15) + "A Descr.Op.: " + QString("merce").leftJustified(20);
    const QString cliente = QString(32, ' ') + QString("1401001 Clienti Italia").leftJustified(34) + QString(7, ' ') +
                            QString("122,00").rightJustified(15) + "D Descr.Op.: " + QString("fatt. 8").leftJustified(20);
    ASSERT_TRUE(stampa("P", "0"));
    QStringList r = Righe();
    ASSERT_GT(r.size(), 13);
    EXPECT_EQ(r[9].mid(32, 21).toStdString(), "Conto/Ragione Sociale");
    EXPECT_EQ(r[11].toStdString(), ricavo.toStdString());
    EXPECT_EQ(r[12].toStdString(), cliente.toStdString());
    EXPECT_EQ(r[13], QString(131, '-'));
    ASSERT_TRUE(stampa("P", "1"));
    r = Righe();
    EXPECT_EQ(r[11].toStdString(), ricavo.toStdString());
    EXPECT_EQ(r[12], QString(131, '-'));

    // Final twice: the lines come again, the series takes their number.
    for (int volta = 0; volta < 2; ++volta) {
        cn->BeginTrans();
        ASSERT_TRUE(stampa("B", "0"));
        cn->CommitTrans();
        EXPECT_EQ(Righe()[11].toStdString(), ricavo.toStdString());
    }
    EXPECT_EQ(Serie(), QStringList({"C|8"}));
    EXPECT_EQ(Query("SELECT DISTINCT substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] "
                    "WHERE [NumeroRegistrazione] = '00020'"),
              QStringList({" "}));
}

// Bad input: a page shorter than 12 lines is refused, a month or year that is not
// one is an error; neither leaves a file or a table.
TEST_P(RegistroVendite, ParametriErrati) {
    EXPECT_FALSE(Stampa("P", 11));
    ASSERT_EQ(reg.Avvisi.size(), 1u);
    EXPECT_EQ(reg.Avvisi.Elenco()[0].testo, "Il numero di righe per pagina deve essere almeno 12.");
    for (const char* mese : {"0", "13", "ab"}) {
        SCOPED_TRACE(mese);
        EXPECT_THROW(Stampa("P", 110, false, mese), RuntimeError);
    }
    EXPECT_THROW(Stampa("P", 110, false, "5", "0", "0", "20x4"), RuntimeError);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, "_" + clsRegistriIva::TabellaVenditeCorpo));
    EXPECT_TRUE(QDir(home.path() + "/Temp").entryList(QDir::Files).isEmpty());
    // "05" is May as "5" is.
    ASSERT_TRUE(Stampa("P", 110, false, "05"));
    Confronta(Righe(), Golden(kGoldenVendite));
}

RAVO_BOTH_KINDS(RegistroVendite);

} // namespace
