// The apportionment of receipts over the resale purchases (from the journal and
// from the stored pool), and the trial settlement run on the real register service
// through its adapter.
#include "LiquidazioneFixture.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsRegistriIva.h"
#include <QRegularExpression>

namespace ravo::test {
namespace {

class VentilazioneTotali : public LiquidazioneFixture {
protected:
    clsRegistriIva reg;
    const QString pre = QStringLiteral("_");

    void SetUp() override {
        LiquidazioneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        reg.cn = cn;
        for (const char* t : {"Codici Iva", "Causali Contabili", "Monte Acquisti Ventilazione", "Corrispettivi Ventilazione"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        // 22 and 10 resale codes; R22 names 22 for apportionment; Z names a missing
        // code; E22 is a 22 % code outside the pool.
        const auto codice = [&](const char* c, int aliquota, int monte, const Variant& ventilare) {
            cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Flag Monte Acquisti], "
                        "[Codice IVA ventilare]) VALUES (?, ?, ?, ?, ?)",
                        {Variant(c), Variant(aliquota), Variant(QStringLiteral("Iva %1").arg(c)), Variant(monte), ventilare});
        };
        codice("22", 22, 1, Variant::null());
        codice("10", 10, 1, Variant(""));
        codice("R22", 4, 1, Variant("22"));
        codice("Z", 5, 1, Variant("ZZZ"));
        codice("E22", 22, 0, Variant::null());
        for (const auto& [c, t] : {std::pair{"FM", "5"}, {"NM", "6"}, {"FA", "0"}, {"FV", "0"}, {"CO", "2"}, {"RC", "1"}})
            cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale]) "
                        "VALUES (?, 'prova', ?)",
                        {Variant(c), Variant(t)});
    }

    void Linea(const char* tipoRiga, const char* tipoRegistro, const char* registro, const char* causale,
               const char* codice, double imponibile, double imposta, const QDate& data) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento]) "
                    "VALUES (?, ?, '001', 'D', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(tipoRiga),
                     Variant(tipoRegistro), Variant(registro), Variant(causale), Variant(codice), Variant(imponibile),
                     Variant(imposta), Variant(imponibile + imposta), Variant(data), Variant(data), Variant(data)});
    }
    void Pool(const char* registro, const char* codice, const char* importo) {
        cn->Execute("INSERT INTO [Monte Acquisti Ventilazione] ([IndicatoreFisso], [NumRegistroCorrisp], [CodiceIva], "
                    "[ImportoMonteAcquisti]) VALUES ('MA', ?, ?, ?)",
                    {Variant(registro), Variant(codice), Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))});
    }

    struct Quota {
        QString codice;
        double aliquota, imponibile, imposta, base;
    };
    std::vector<Quota> Tabella() {
        std::vector<Quota> q;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [CodiceIva], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], "
                               "[BaseVentilazione], [ProgressivoImponibile], [ProgressivoImposta] FROM [_%1] "
                               "ORDER BY [CodiceIva]")
                    .arg(clsRegistriIva::TabellaVentilazioneTotali),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            EXPECT_EQ(rs.Fields(5).Value().toDouble(), 0.0);
            EXPECT_EQ(rs.Fields(6).Value().toDouble(), 0.0);
            q.push_back({vb::AsText(rs.Fields(0).Value()), rs.Fields(1).Value().toDouble(), rs.Fields(2).Value().toDouble(),
                         rs.Fields(3).Value().toDouble(), rs.Fields(4).Value().toDouble()});
        }
        return q;
    }
};

// The stored pool: one row per apportionment code whatever register a pool row was
// kept under, shares adding up to the receipts of the month (of the year for 13),
// nothing apportioned for another month, and no rounding.
TEST_P(VentilazioneTotali, DalMonteAcquistiMemorizzato) {
    Pool("00", "22", "450");
    Pool("01", "R22", "150");   // counts under 22
    Pool("00", "10", "300");
    Pool("02", "10", "100");    // same code, another register: added, not replaced
    bool annulla = false;
    ASSERT_TRUE(progIva.SalvaRecord_CorrispettivoVen(Variant("01"), Variant(Currency::fromDecimalText("1220")),
                                                     Variant(Currency::fromDecimalText("2440")), Variant("t"), 0, annulla));
    struct Caso {
        int mese;
        double quota22, quota10;
    };
    for (const Caso& c : {Caso{6, 732, 488}, Caso{13, 1464, 976}, Caso{0, 0, 0}, Caso{14, 0, 0}}) {
        SCOPED_TRACE(c.mese);
        ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, pre, progIva, Variant("01"),
                                                                                           Variant(c.mese)));
        const auto t = Tabella();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].codice, "10");
        EXPECT_EQ(t[0].aliquota, 10);
        EXPECT_EQ(t[0].base, 400);
        EXPECT_DOUBLE_EQ(t[0].imponibile, c.quota10 / 1.1);
        EXPECT_DOUBLE_EQ(t[0].imposta, c.quota10 / 1.1 * 10 / 100);
        EXPECT_EQ(t[1].codice, "22");
        EXPECT_EQ(t[1].base, 600);
        EXPECT_DOUBLE_EQ(t[1].imponibile, c.quota22 / 1.22);
        EXPECT_DOUBLE_EQ(t[1].imposta + t[1].imponibile + t[0].imposta + t[0].imponibile, c.quota22 + c.quota10);
    }
    // 443,6363... taxable and 44,3636... VAT are kept with their decimals.
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, pre, progIva, Variant("01"),
                                                                                       Variant(6)));
    EXPECT_NEAR(Tabella()[0].imposta, 44.363636, 1e-6);

    // A pool of zero: shares 0, bases written; an empty pool: an empty table.
    cn->Execute("UPDATE [Monte Acquisti Ventilazione] SET [ImportoMonteAcquisti] = 0");
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, pre, progIva, Variant("01"),
                                                                                       Variant(6)));
    for (const Quota& q : Tabella()) EXPECT_EQ(q.imponibile + q.imposta + q.base, 0) << q.codice.toStdString();
    cn->Execute("DELETE FROM [Monte Acquisti Ventilazione]");
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, pre, progIva, Variant("01"),
                                                                                       Variant(6)));
    EXPECT_TRUE(Tabella().empty());
}

// From the journal: the receipts of the body table against the register's resale
// purchases of the year to the period's end, credit notes lowering their base.
TEST_P(VentilazioneTotali, DaiMovimentiDellAnno) {
    const QDate maggio(2024, 5, 10);
    Linea("I", "2", "01", "FM", "22", 500, 110, maggio);
    Linea("I", "2", "01", "NM", "22", 10, 2.2, QDate(2024, 1, 1));    // credit note: -12,20
    Linea("I", "2", "01", "FM", "R22", 100, 22, maggio);              // under 22
    Linea("I", "2", "01", "FM", "Z", 100, 5, maggio);                 // names no code: its own
    Linea("I", "2", "01", "FM", "10", 200, 20, QDate(2024, 5, 31));
    // Left out: last year, after the period, another register, not for resale, not
    // a resale causal, not a VAT line.
    Linea("I", "2", "01", "FM", "10", 1000, 100, QDate(2023, 12, 31));
    Linea("I", "2", "01", "FM", "10", 1000, 100, QDate(2024, 6, 1));
    Linea("I", "2", "02", "FM", "10", 1000, 100, maggio);
    Linea("I", "2", "01", "FM", "E22", 1000, 220, maggio);
    Linea("I", "2", "01", "FA", "10", 1000, 100, maggio);
    Linea("C", "2", "01", "FM", "10", 1000, 100, maggio);

    // No receipts yet: the body is empty, every share 0.
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), QDate(2024, 5, 1), QDate(2024, 5, 31),
                                                                        pre, true, Variant("0")));
    EXPECT_EQ(reg.GetCorrispettiviPeriodo(cn, pre), Currency());
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(cn, pre, QDate(2024, 5, 31),
                                                                                       Variant("01")));
    auto t = Tabella();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].codice, "10");
    EXPECT_EQ(t[0].base, 220);
    EXPECT_EQ(t[1].codice, "22");
    EXPECT_DOUBLE_EQ(t[1].base, 610 - 12.2 + 122);
    EXPECT_EQ(t[1].aliquota, 22);
    EXPECT_EQ(t[2].codice, "Z");
    EXPECT_EQ(t[2].aliquota, 5);
    EXPECT_EQ(t[2].base, 105);
    for (const Quota& q : t) EXPECT_EQ(q.imponibile, 0);

    // Receipts 1.892,80 (a refund of 20 among them) over bases 220, 719,80, 105.
    Linea("", "4", "01", "CO", "", 0, 1912.8, QDate(2024, 5, 3));
    Linea("", "4", "01", "RC", "", 0, 20, QDate(2024, 5, 4));
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), QDate(2024, 5, 1), QDate(2024, 5, 31),
                                                                        pre, true, Variant("0")));
    const Currency r = reg.GetCorrispettiviPeriodo(cn, pre);
    EXPECT_EQ(r, Currency::fromDecimalText("1892.8"));
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(cn, pre, QDate(2024, 5, 31),
                                                                                       Variant("01")));
    t = Tabella();
    ASSERT_EQ(t.size(), 3u);
    const double T = 220 + 719.8 + 105;
    EXPECT_DOUBLE_EQ(t[0].imponibile, 1892.8 * 220 / T / 1.1);
    EXPECT_DOUBLE_EQ(t[1].imposta, 1892.8 * 719.8 / T / 1.22 * 22 / 100);
    double somma = 0;
    for (const Quota& q : t) somma += q.imponibile + q.imposta;
    EXPECT_NEAR(somma, 1892.8, 1e-9);
}

// The trial settlement over the real register service: a sales invoice, a resale
// purchase and apportioned receipts reach the summary and the balance.
TEST_P(VentilazioneTotali, LiquidazioneSulServizioRegistri) {
    RegistriIvaPerLiquidazione adattatore(reg);
    p.objRegistriIva = &adattatore;
    p.avar_RegimeIva = Variant("M");
    p.avar_Mese = Variant(5);
    const QDate maggio(2024, 5, 10);
    Linea("I", "1", "01", "FV", "22", 100, 22, maggio);
    Linea("I", "2", "01", "FM", "22", 50, 11, maggio);
    Linea("", "4", "01", "CO", "", 0, 244, maggio);
    // Another connection's register service must not matter: the run hands its own.
    reg.cn.reset();
    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p)) << Avvisi().join('|').toStdString();
    cn->RollbackTrans();
    EXPECT_EQ(liq.Riepilogo.ImpostaFattureEmesse, Currency::fromDecimalText("22"));
    EXPECT_EQ(liq.Riepilogo.ImpostaFattureRicevute, Currency::fromDecimalText("11"));
    EXPECT_EQ(liq.Riepilogo.ImponibileIncassi, Currency::fromDecimalText("200"));
    EXPECT_EQ(liq.Riepilogo.ImpostaIncassi, Currency::fromDecimalText("44"));
    EXPECT_EQ(liq.TotaleIvaVentilazione, Currency::fromDecimalText("44"));
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione, Currency::fromDecimalText("55"));
    const QStringList stampa = Stampa();
    EXPECT_TRUE(stampa.filter("Registro IVA Corrispettivi Ventilazione  N. 01").size() == 1) << stampa.join('\n').toStdString();
    EXPECT_EQ(stampa.filter(QRegularExpression("^ +22 +22(,00)? +Iva 22 +200,00 +44,00 +61,00$")).size(), 1)
        << stampa.join('\n').toStdString();
}

} // namespace
RAVO_BOTH_KINDS(VentilazioneTotali);
} // namespace ravo::test
