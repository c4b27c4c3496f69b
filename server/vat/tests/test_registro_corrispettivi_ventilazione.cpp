// The register of receipts with apportionment on both kinds: the print against a
// golden file written from the layout, the page numbers of a new book, the final
// print's stores (receipts of the period and the year, last print date, series
// numbers, lines marked by key and the register's VAT lines), a second final, the
// simplified regime and the bad input.
#include "DbTest.h"
#include "RegistriStampaTest.h"
#include "QtPrinters.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using ravo::test::Confronta;
using ravo::test::Golden;

namespace {

const char* const kGoldenVentilazione =
#include "golden/registro_corrispettivi_ventilazione.txt.inc"
    ;

class RegistroVentilazione : public test::RegistroStampaTest {
protected:
    RegistroVentilazione()
        : RegistroStampaTest({"Prima Nota", "Codici Iva", "Causali Contabili", "Progressivi Registri Iva",
                            "Progressivi Numerazione Ravo", "Numerazione Fogli", "Tabella Azienda",
                            "Corrispettivi Ventilazione"}) {}

    clsCausaliContabili causali;
    test::BarraMuta barra;

    void SetUp() override {
        RegistroStampaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        causali.cn = cn;
        test::InserisciAzienda(cn);
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('22', 22, 'Iva 22%')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale]) VALUES "
                    "('CO', '2', 'Corrispettivi del giorno'), ('SC', '3', 'Storno corrispettivi'), "
                    "('CL', '2', 'Corrispettivi giornalieri del punto vendita di via Garibaldi 12')");
        cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], "
                    "[CorrispettiviPeriodo], [CorrispettiviAnno]) VALUES ('CV', '01', 500, 3000), ('CV', '02', 7, 7)");
        // May 2024: receipts without document number (and a VAT line), a reversal, a
        // causal that no longer exists with no document date, two registrations of
        // one date, number and series (the second with two lines saved out of order).
        // Left out: a line printed before, April, register 02.
        riga("00001", "001", "", "CO", QDate(2024, 5, 3), 0, "", 1220);
        riga("00001", "002", "I", "CO", QDate(2024, 5, 3), 0, "", 220);
        riga("00002", "001", "", "SC", QDate(2024, 5, 10), 12, "A", 20);
        riga("00003", "001", "", "XX", QDate(2024, 5, 15), 5, "", 100, false);
        riga("00005", "002", "", "CL", QDate(2024, 5, 20), 7, "B", 30);
        riga("00005", "001", "", "CL", QDate(2024, 5, 20), 7, "B", 70);
        riga("00004", "001", "", "CO", QDate(2024, 5, 20), 7, "B", 10);
        riga("00006", "001", "", "CO", QDate(2024, 5, 25), 9, "", 999, true, "R");
        riga("00007", "001", "", "CO", QDate(2024, 4, 28), 9, "", 888);
        riga("00008", "001", "", "CO", QDate(2024, 5, 26), 9, "", 777, true, " ", "02");
    }

    void riga(const char* numero, const char* nRiga, const char* tipoRiga, const char* causale, const QDate& data,
              int documento, const char* serie, double importo, bool conDataDocumento = true, const char* stato = " ",
              const char* registro = "01", const QDate& dataIva = QDate()) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [ImportoMovimento], "
                    "[DataCompetenza], [DataCompetenzaIVA], [DataDocumento], [NumeroDocumento], [SerieDocumento], "
                    "[Stringa10indicatori]) VALUES (?, ?, ?, 'A', '4', ?, ?, '22', ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(numero), Variant(tipoRiga), Variant(nRiga), Variant(registro), Variant(causale),
                     Variant(importo), Variant(data), Variant(dataIva.isValid() ? dataIva : data),
                     conDataDocumento ? Variant(data) : Variant::null(), Variant(documento), Variant(serie),
                     Variant(QString(stato) + "         ")});
    }

    bool Stampa(const char* prova, bool numeri = false, const char* mese = "5", int righe = 110,
                const char* autotrasportatori = "0", qint16 regime = 0, const char* soloEconomici = "0",
                const char* anno = "2024") {
        ParametriRegistroIva p = Parametri(barra, prova, mese);
        p.avar_Anno = Variant(anno);
        p.avar_RighePagina = Variant(righe);
        p.avar_NumerazionePagine = numeri;
        p.str_IndIVAAutotrasportatori = Variant(autotrasportatori);
        p.avar_RegimeContabile = regime;
        p.str_RegIVASemSoloContiEco = Variant(soloEconomici);
        p.PeriodicitaLiquidazione = Variant("M");
        return reg.RegistroIvaCorrispettiviVen(p, causali);
    }
    QStringList Corrispettivi() {
        return Query("SELECT [NumRegistriCorrisp], [CorrispettiviPeriodo], [CorrispettiviAnno] FROM [Corrispettivi Ventilazione] "
                     "ORDER BY [NumRegistriCorrisp]");
    }
    QStringList Marcate() {
        return Query("SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], substr([Stringa10indicatori], 1, 1) "
                     "FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo]");
    }
    QStringList Stampati() {
        return Query("SELECT [IndicatoreFisso], [TipoRegistroIva], [NumRegistroIva], [DataUltimaStampaBollato] "
                     "FROM [Progressivi Registri Iva]");
    }
    QStringList Serie() {
        return Query("SELECT [SerieDocumento], [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo] "
                     "WHERE [TipoRegistro] = '4' AND [NumeroRegistro] = '01' ORDER BY [SerieDocumento]");
    }
};

// The trial print line by line: rows by date, number, series, registration and row,
// the causal's description cut at 55 (blank for a missing causal), no number for 0,
// the month's receipts and the year's (stored 3.000 + 1.410); nothing stored. With
// page numbers a new book starts from 1 and the rest of every page is the same.
TEST_P(RegistroVentilazione, ProvaRigaPerRiga) {
    const QStringList corrispettivi = Corrispettivi(), marcate = Marcate();
    ASSERT_TRUE(Stampa("P"));
    EXPECT_TRUE(reg.Avvisi.empty());
    Confronta(Righe(), Golden(kGoldenVentilazione));
    EXPECT_EQ(Corrispettivi(), corrispettivi);
    EXPECT_EQ(Marcate(), marcate);
    EXPECT_TRUE(Stampati().isEmpty());
    EXPECT_TRUE(QDir(home.path() + "/Temp").entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, "_" + clsRegistriIva::TabellaVentilazioneCorpo));

    ASSERT_TRUE(Stampa("P", true));
    const QStringList numerate = Righe(), attese = Golden(kGoldenVentilazione);
    ASSERT_EQ(numerate.size(), 220);
    for (int pagina = 0; pagina < 2; ++pagina) {
        SCOPED_TRACE(pagina);
        const int p = pagina * 110;
        EXPECT_TRUE(numerate[p].startsWith("Ditta Prova S.p.A.")) << numerate[p].toStdString();
        EXPECT_EQ(numerate[p + 1].right(11), QString("2024/%1").arg(pagina + 1).rightJustified(11));
        for (int i = 2; i < 110; ++i) EXPECT_EQ(numerate[p + i].toStdString(), attese[p + i].toStdString()) << i;
    }
    EXPECT_TRUE(Query("SELECT [Numero] FROM [Numerazione Fogli]").isEmpty());

    // The haulier switch heads "Data Ann" and takes the month of the VAT date.
    riga("00009", "001", "", "CO", QDate(2024, 4, 30), 0, "", 1, true, " ", "01", QDate(2024, 5, 2));
    ASSERT_TRUE(Stampa("P", false, "5", 110, "1"));
    QStringList r = Righe();
    EXPECT_TRUE(r[9].startsWith("Data Ann Data Doc  N.Doc S.Doc  Descrizione "));
    EXPECT_TRUE(r[11].startsWith("02/05/24 30/04/24")) << r[11].toStdString();
    ASSERT_TRUE(Stampa("P"));
    EXPECT_EQ(Righe()[11].toStdString(), attese[11].toStdString());
}

// The final print: period and year receipts moved by the month, the last print
// date, the highest number per series, the printed lines and the register's VAT
// lines marked, the book's next page; a second final finds nothing and adds 0; a
// rollback leaves every store as it was.
TEST_P(RegistroVentilazione, Bollato) {
    const QStringList corrispettivi = Corrispettivi(), marcate = Marcate();
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", true));
    cn->RollbackTrans();
    EXPECT_EQ(Corrispettivi(), corrispettivi);
    EXPECT_EQ(Marcate(), marcate);
    EXPECT_TRUE(Stampati().isEmpty());

    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", true));
    cn->CommitTrans();
    EXPECT_TRUE(reg.Avvisi.empty());
    const QStringList attese = Golden(kGoldenVentilazione), r = Righe();
    ASSERT_EQ(r.size(), 220);
    for (int i = 2; i < 220; ++i) {
        if (i % 110 > 1) { EXPECT_EQ(r[i].toStdString(), attese[i].toStdString()) << i; }
    }
    EXPECT_EQ(Corrispettivi(), QStringList({"01|1910|4410", "02|7|7"}));
    EXPECT_EQ(Stampati(), QStringList({"P2|4|01|31/05/2024"}));
    EXPECT_EQ(Serie(), QStringList({"|5", "A|12", "B|7"}));
    EXPECT_EQ(Query("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'R' AND [TipoRegistro] = 'E' "
                    "AND [NumeroRegistro] = '01'"),
              QStringList({"3"}));
    EXPECT_EQ(Marcate(), QStringList({"00001||001|R", "00001|I|002|R", "00002||001|R", "00003||001|R", "00004||001|R",
                                      "00005||001|R", "00005||002|R", "00006||001|R", "00007||001| ", "00008||001| "}));

    reg.Avvisi.clear();
    QFile::remove(file);
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", true));
    cn->CommitTrans();
    ASSERT_EQ(reg.Avvisi.size(), 1u);
    EXPECT_EQ(reg.Avvisi.Elenco()[0].testo, "Nessun dato da stampare.");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Corrispettivi(), QStringList({"01|1910|4410", "02|7|7"}));
    EXPECT_EQ(Stampati(), QStringList({"P2|4|01|31/05/2024"}));

    // A month without rows on a register without receipts yet: the row at 0.
    cn->Execute("DELETE FROM [Corrispettivi Ventilazione] WHERE [NumRegistriCorrisp] = '01'");
    cn->BeginTrans();
    ASSERT_TRUE(Stampa("B", false, "6"));
    cn->CommitTrans();
    EXPECT_EQ(Corrispettivi(), QStringList({"01|0|0", "02|7|7"}));
    EXPECT_EQ(Stampati(), QStringList({"P2|4|01|30/06/2024"}));
}

// The simplified regime: a registration whose causal gives its costs and revenues
// to the register prints its accounting lines, credit first, under the heading
// "Conto/Descrizione"; only the income-statement ones when the company asks.
TEST_P(RegistroVentilazione, Semplificata) {
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] IN ('18', '40')");
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES "
                "('18', '', '', 'Disponibilita', '0'), ('18', '01', '', 'Cassa', '0'), ('18', '01', '001', 'Cassa contanti', '0'), "
                "('40', '', '', 'Ricavi', '1'), ('40', '01', '', 'Vendite', '1'), ('40', '01', '001', 'Vendite al banco', '1')");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale], "
                "[TipoRegistroIVACRSemp], [RegistroIVACRSemp]) VALUES ('RS', '2', 'Ricavo semplificato', '4', '01')");
    const auto linea = [&](const char* nRiga, const char* da, const char* conto, double importo, const char* descr) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[CodiceCausale], [ContoPrimaNota], [ImportoMovimento], [DataCompetenza], [DataCompetenzaIVA], "
                    "[NumeroDocumento], [SerieDocumento], [DescrizioneSupplem]) "
                    "VALUES ('00020', '', ?, ?, 'RS', ?, ?, ?, ?, 8, 'C', ?)",
                    {Variant(nRiga), Variant(da), Variant(conto), Variant(importo), Variant(QDate(2024, 5, 12)),
                     Variant(QDate(2024, 5, 12)), Variant(descr)});
    };
    linea("001", "D", "1801001", 122, "incasso");
    linea("002", "A", "4001001", 122, "banco");
    const QString ricavo = "12/05/24" + QString(10, ' ') + "     8" + QString("/C").leftJustified(7) + " " +
                           QString("4001001 Vendite al banco").leftJustified(34) + QString(7, ' ') +
                           QString("122,00").rightJustified(15) + "A Descr.Op.: " + QString("banco").leftJustified(20);
    const QString cassa = QString(32, ' ') + QString("1801001 Cassa contanti").leftJustified(34) + QString(7, ' ') +
                          QString("122,00").rightJustified(15) + "D Descr.Op.: " + QString("incasso").leftJustified(20);
    ASSERT_TRUE(Stampa("P", false, "5", 110, "0", 1, "0"));
    QStringList r = Righe();
    ASSERT_GT(r.size(), 13);
    EXPECT_EQ(r[9].toStdString(),
              "Data Reg Data Doc  N.Doc S.Doc  Conto/Descrizione                                     Tipo   Totale Doc. ");
    EXPECT_EQ(r[11].toStdString(), ricavo.toStdString());
    EXPECT_EQ(r[12].toStdString(), cassa.toStdString());
    EXPECT_EQ(r[13], QString(131, '-'));
    ASSERT_TRUE(Stampa("P", false, "5", 110, "0", 1, "1"));
    r = Righe();
    EXPECT_EQ(r[11].toStdString(), ricavo.toStdString());
    EXPECT_EQ(r[12], QString(131, '-'));
    // The marker rows add nothing to the receipts.
    EXPECT_TRUE(r[110 + 9].contains("Mese" + QString(22, ' ') + QString("0,00").rightJustified(15)))
        << r[119].toStdString();
}

// Bad input: a page shorter than 12 lines is refused, a month or year that is not
// one is an error; neither leaves a file or a table.
TEST_P(RegistroVentilazione, ParametriErrati) {
    EXPECT_FALSE(Stampa("P", false, "5", 11));
    ASSERT_EQ(reg.Avvisi.size(), 1u);
    EXPECT_EQ(reg.Avvisi.Elenco()[0].testo, "Il numero di righe per pagina deve essere almeno 12.");
    for (const char* mese : {"0", "13", "14", "ab"}) {
        SCOPED_TRACE(mese);
        EXPECT_THROW(Stampa("B", false, mese), RuntimeError);
    }
    EXPECT_THROW(Stampa("P", false, "5", 110, "0", 0, "0", "20x4"), RuntimeError);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, "_" + clsRegistriIva::TabellaVentilazioneCorpo));
    EXPECT_TRUE(Stampati().isEmpty());
    EXPECT_EQ(Corrispettivi(), QStringList({"01|500|3000", "02|7|7"}));
}

RAVO_BOTH_KINDS(RegistroVentilazione);

} // namespace
