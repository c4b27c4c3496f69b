// The apportionment of receipts over the purchases of goods for resale, from the
// stored pool and from the journal, on both kinds.
#include "DbTest.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace ravo;

// kPre, the temporary tables' prefix, as the other register tests name it: a namespace
// of its own keeps it apart when the sources share a unit.
namespace registri_iva_ventilazione {
namespace {

const QString kPre = QStringLiteral("_");

struct Quota {
    double aliquota, imponibile, imposta, base;
};

class RegistriIvaVentilazione : public test::DbTest {
protected:
    clsRegistriIva reg;
    clsProgressiviIva prog;
    int numero = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        modFWRavo::Decimali_importi = 2;
        reg.cn = cn;
        prog.cn = cn;
        for (const char* t : {"Prima Nota", "Codici Iva", "Causali Contabili", "Monte Acquisti Ventilazione",
                              "Corrispettivi Ventilazione"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        for (auto [c, tipo] : {std::pair{"FA", "5"}, {"NA", "6"}, {"FO", "0"}, {"CO", "2"}, {"SC", "3"}})
            cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale]) VALUES (?, ?)",
                        {Variant(c), Variant(tipo)});
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    void CodiceIva(const char* codice, double aliquota, bool monte = true, const Variant& ventilare = Variant::null()) {
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Monte Acquisti], [Codice IVA ventilare]) "
                    "VALUES (?, ?, ?, ?)",
                    {Variant(codice), Variant(aliquota), Variant(monte ? 1 : 0), ventilare});
    }
    void Monte(const char* registro, const char* codice, double importo) {
        cn->Execute("INSERT INTO [Monte Acquisti Ventilazione] ([IndicatoreFisso], [NumRegistroCorrisp], [CodiceIva], "
                    "[ImportoMonteAcquisti]) VALUES ('MA', ?, ?, ?)",
                    {Variant(registro), Variant(codice), Variant(importo)});
    }
    // One journal line: a purchase VAT line by default.
    void Riga(const char* causale, const char* codice, double imponibile, double imposta, QDate data,
              const char* tipoRegistro = "2", const char* registro = "01", const char* tipoRiga = "I") {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [NumRigaAVideo], [TipoRigaIvaNormale], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[DataCompetenza], [DataCompetenzaIVA]) VALUES (?, '001', ?, 'D', ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(tipoRiga),
                     Variant(tipoRegistro), Variant(registro), Variant(causale), Variant(codice), Variant(imponibile),
                     Variant(imposta), Variant(data), Variant(data)});
    }
    std::map<QString, Quota> Tabella() {
        std::map<QString, Quota> r;
        db::Recordset rs;
        rs.Open("SELECT [CodiceIVA], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], [ProgressivoImponibile], "
                "[ProgressivoImposta], [BaseVentilazione] FROM [_Registro iva corrispettivi ventilazione totali]",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            EXPECT_EQ(rs.Fields(4).Value().toDouble(), 0);
            EXPECT_EQ(rs.Fields(5).Value().toDouble(), 0);
            EXPECT_FALSE(r.count(vb::AsText(rs.Fields(0).Value()))) << "one row per code";
            r[vb::AsText(rs.Fields(0).Value())] = {rs.Fields(1).Value().toDouble(), rs.Fields(2).Value().toDouble(),
                                                   rs.Fields(3).Value().toDouble(), rs.Fields(6).Value().toDouble()};
        }
        return r;
    }
    void Corrispettivi(double periodo, double anno) {
        cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], "
                    "[CorrispettiviPeriodo], [CorrispettiviAnno]) VALUES ('CV', '01', ?, ?)",
                    {Variant(periodo), Variant(anno)});
    }
};

// 1.220,00 over bases 600 (22 %) and 400 (10 %): shares 732 and 488, split unrounded.
TEST_P(RegistriIvaVentilazione, QuoteDalMonteAcquisti) {
    CodiceIva("22", 22);
    CodiceIva("10", 10);
    Monte("00", "22", 600);
    Monte("00", "10", 400);
    Corrispettivi(1220, 5000);
    struct Caso {
        const char* mese;
        double corrispettivi;
    };
    for (const Caso& c : {Caso{"5", 1220}, Caso{"05", 1220}, Caso{"13", 5000}, Caso{"0", 0}, Caso{"14", 0}, Caso{"ab", 0}}) {
        SCOPED_TRACE(c.mese);
        ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01",
                                                                                            Variant(c.mese)));
        auto t = Tabella();
        ASSERT_EQ(t.size(), 2u);
        const double q22 = c.corrispettivi * 0.6, q10 = c.corrispettivi * 0.4;
        const auto cent = [](double v) { return std::round(v * 100) / 100; };
        EXPECT_DOUBLE_EQ(t["22"].aliquota, 22);
        EXPECT_DOUBLE_EQ(t["22"].base, 600);
        EXPECT_DOUBLE_EQ(t["10"].base, 400);
        EXPECT_NEAR(t["22"].imponibile, cent(q22 / 1.22), 1e-9);
        EXPECT_NEAR(t["22"].imposta, q22 - cent(q22 / 1.22), 1e-9);
        EXPECT_NEAR(t["10"].imponibile, cent(q10 / 1.1), 1e-9);
        EXPECT_NEAR(t["10"].imposta, q10 - cent(q10 / 1.1), 1e-9);
        EXPECT_NEAR(t["22"].imponibile + t["22"].imposta + t["10"].imponibile + t["10"].imposta, c.corrispettivi, 1e-9);
    }
    // The example's figures, to the cent.
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01", Variant(5));
    auto t = Tabella();
    EXPECT_NEAR(t["22"].imponibile, 600, 1e-9);
    EXPECT_NEAR(t["22"].imposta, 132, 1e-9);
    EXPECT_NEAR(t["10"].imponibile, 443.64, 1e-9);
    EXPECT_NEAR(t["10"].imposta, 44.36, 1e-9);
}

// Shares, taxable amounts and VAT rounded once to the cent: each code's parts add
// up to its share, the shares to the receipts (the largest base takes the cents the
// others leave).
TEST_P(RegistriIvaVentilazione, QuoteArrotondateUnaVolta) {
    struct Caso {
        const char* nome;
        double corrispettivi;
        std::vector<std::pair<const char*, double>> monte;   // code (its rate is the number) and base
        const char* atteso;   // code: share = taxable + VAT, in code order
    };
    const Caso casi[] = {
        {"thirds", 100, {{"04", 1}, {"10", 1}, {"22", 1}},
         "04: 33.34 = 32.06 + 1.28 | 10: 33.33 = 30.3 + 3.03 | 22: 33.33 = 27.32 + 6.01"},
        {"largest base takes the rest", 100, {{"04", 1}, {"10", 1}, {"22", 2}},
         "04: 25 = 24.04 + 0.96 | 10: 25 = 22.73 + 2.27 | 22: 50 = 40.98 + 9.02"},
        {"half-cent taxable", 0.01, {{"99", 1}}, "99: 0.01 = 0.01 + 0"},   // 0.01 / 1.99 ... 0.005025
        {"half-cent share", 0.01, {{"10", 1}, {"22", 1}}, "10: 0 = 0 + 0 | 22: 0.01 = 0.01 + 0"},
        {"a credit note over the base", 50.01, {{"10", -1}, {"22", 3}},
         "10: -25.01 = -22.74 + -2.27 | 22: 75.02 = 61.49 + 13.53"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Codici Iva", "Monte Acquisti Ventilazione", "Corrispettivi Ventilazione"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        for (const auto& [codice, base] : c.monte) {
            CodiceIva(codice, QString::fromLatin1(codice).toDouble());
            Monte("00", codice, base);
        }
        Corrispettivi(c.corrispettivi, 0);
        ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01",
                                                                                            Variant(1)));
        QStringList righe;
        for (const auto& [codice, q] : Tabella()) {
            const double quota = q.imponibile + q.imposta;
            for (double v : {q.imponibile, q.imposta, quota})
                EXPECT_NEAR(v, std::round(v * 100) / 100, 1e-9) << "whole cents";
            righe << QStringLiteral("%1: %2 = %3 + %4").arg(codice).arg(std::round(quota * 100) / 100).arg(q.imponibile).arg(q.imposta);
        }
        EXPECT_EQ(righe.join(" | ").toStdString(), c.atteso);
    }
}

// Pool rows of one code under several registers add up; a code may send its
// purchases to another for the apportionment, unless it names no code.
TEST_P(RegistriIvaVentilazione, MonteAcquistiRaggruppatoPerCodiceVentilato) {
    CodiceIva("22", 22);
    CodiceIva("2A", 22, true, Variant("10"));  // counts under 10
    CodiceIva("2B", 22, true, Variant("ZZ"));  // names no row: its own code
    CodiceIva("10", 10);
    Monte("00", "22", 300);
    Monte("01", "22", 300);
    Monte("00", "2A", 250);
    Monte("00", "10", 150);
    Monte("00", "2B", 100);
    Monte("00", "XX", 200);  // code gone: rate 0, whole share taxable
    Corrispettivi(1300, 0);
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01", Variant(3));
    auto t = Tabella();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_DOUBLE_EQ(t["22"].base, 600);
    EXPECT_DOUBLE_EQ(t["10"].base, 400);
    EXPECT_DOUBLE_EQ(t["10"].aliquota, 10);
    EXPECT_DOUBLE_EQ(t["2B"].base, 100);
    EXPECT_DOUBLE_EQ(t["2B"].aliquota, 22);
    EXPECT_DOUBLE_EQ(t["XX"].aliquota, 0);
    EXPECT_NEAR(t["XX"].imponibile, 200, 1e-9);
    EXPECT_DOUBLE_EQ(t["XX"].imposta, 0);
    double somma = 0;
    for (const auto& [codice, q] : t) somma += q.imponibile + q.imposta;
    EXPECT_NEAR(somma, 1300, 1e-9);

    // No purchases at all: shares 0 and bases written; an empty pool: an empty table.
    cn->Execute("UPDATE [Monte Acquisti Ventilazione] SET [ImportoMonteAcquisti] = 0");
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01", Variant(3));
    t = Tabella();
    ASSERT_EQ(t.size(), 4u);
    for (const auto& [codice, q] : t) {
        EXPECT_EQ(q.imponibile, 0) << codice.toStdString();
        EXPECT_EQ(q.base, 0);
    }
    cn->Execute("DELETE FROM [Monte Acquisti Ventilazione]");
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01", Variant(3));
    EXPECT_TRUE(Tabella().empty());
    // The register without a receipts row apportions nothing.
    Monte("00", "22", 10);
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "07", Variant(3));
    t = Tabella();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t["22"].imponibile, 0);
    EXPECT_DOUBLE_EQ(t["22"].base, 10);
}

// The simulation: receipts of the body table over the journal's purchases for
// resale of the register's number from 1 January.
TEST_P(RegistriIvaVentilazione, QuoteDallaPrimaNota) {
    CodiceIva("22", 22);
    CodiceIva("10", 10);
    CodiceIva("2A", 22, true, Variant("10"));
    CodiceIva("NO", 22, false);
    const QDate maggio(2024, 5, 31);
    Riga("FA", "22", 500, 110, QDate(2024, 1, 1));
    Riga("FA", "22", 100, 22, QDate(2024, 5, 31));
    Riga("NA", "22", 100, 22, QDate(2024, 3, 3));       // credit note lowers the base
    Riga("FA", "2A", 250, 55, QDate(2024, 2, 2));       // counts under 10
    Riga("FA", "10", 100, 10, QDate(2024, 2, 2));
    Riga("FA", "22", 900, 198, QDate(2023, 12, 31));    // last year
    Riga("FA", "22", 900, 198, QDate(2024, 6, 1));      // after the period
    Riga("FA", "22", 900, 198, QDate(2024, 4, 1), "2", "02");  // another register
    Riga("FA", "NO", 900, 198, QDate(2024, 4, 1));      // not goods for resale
    Riga("FO", "22", 900, 198, QDate(2024, 4, 1));      // ordinary purchase causal
    Riga("FA", "22", 900, 198, QDate(2024, 4, 1), "2", "01", "");  // not a VAT line
    // The month's receipts of register 01 (non-VAT lines of register type 4), one reversed.
    Riga("CO", "", 0, 1500, QDate(2024, 5, 10), "4", "01", "");
    Riga("SC", "", 0, 280, QDate(2024, 5, 12), "4", "01", "");
    Riga("CO", "", 0, 999, QDate(2024, 4, 30), "4", "01", "");

    // An empty body table gives no receipts.
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), QDate(2024, 7, 1), QDate(2024, 7, 31), kPre,
                                                            true, Variant());
    EXPECT_EQ(reg.GetCorrispettiviPeriodo(cn, kPre).toDecimalText(), "0");

    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), QDate(2024, 5, 1), maggio, kPre, true,
                                                            Variant());
    EXPECT_EQ(reg.GetCorrispettiviPeriodo(cn, kPre).toDecimalText(), "1220");
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(cn, kPre, maggio, " 01"));
    auto t = Tabella();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t["22"].base, 610 + 122 - 122);
    EXPECT_DOUBLE_EQ(t["10"].base, 305 + 110);
    EXPECT_DOUBLE_EQ(t["10"].aliquota, 10);
    const double totale = 610 + 415;
    // The smaller share to the cent, the larger the rest of the receipts.
    const double q10 = std::round(1220 * 415 / totale * 100) / 100, q22 = 1220 - q10;
    EXPECT_NEAR(t["22"].imponibile, std::round(q22 / 1.22 * 100) / 100, 1e-9);
    EXPECT_NEAR(t["10"].imposta, q10 - std::round(q10 / 1.1 * 100) / 100, 1e-9);
    EXPECT_NEAR(t["22"].imponibile + t["22"].imposta + t["10"].imponibile + t["10"].imposta, 1220, 1e-9);

    // Each run starts from an empty table.
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(cn, kPre, QDate(2023, 5, 31), "01"));
    EXPECT_TRUE(Tabella().empty());
}

// A second write of one code replaces its row.
TEST_P(RegistriIvaVentilazione, SalvaRecordSostituisce) {
    CodiceIva("22", 22);
    Monte("00", "22", 10);
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, kPre, prog, "01", Variant(1));
    reg.SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(cn, kPre, Variant("22"), 22, 1.5, 2.5, 0, 0, 7);
    reg.SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(cn, kPre, Variant("O'1"), 4, 1, 2, 0, 0, 3);
    auto t = Tabella();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t["22"].imponibile, 1.5);
    EXPECT_DOUBLE_EQ(t["22"].base, 7);
    EXPECT_DOUBLE_EQ(t["O'1"].aliquota, 4);
    // The register's clean-up drops the table too.
    reg.EliminaTabelleTemporaneeIvaCorrispettiviVen(kPre);
    EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, kPre + clsRegistriIva::TabellaVentilazioneTotali));
}

RAVO_BOTH_KINDS(RegistriIvaVentilazione);

} // namespace

} // namespace registri_iva_ventilazione
