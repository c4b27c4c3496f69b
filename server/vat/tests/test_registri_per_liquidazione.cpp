// The trial settlement run on the real register service through the adapter the
// settlement window hands it.
#include "LiquidazioneFixture.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsRegistriIva.h"
#include <QRegularExpression>

namespace ravo::test {
namespace {

// Runs the settlement with a real clsRegistriIva in place of a test double. The settlement object,
// its parameters, the connection and the registration counter come from the base fixture; this
// class adds the one VAT code and the causals that the journal lines refer to.
class RegistriPerLiquidazione : public LiquidazioneFixture {
protected:
    clsRegistriIva reg;

    void SetUp() override {
        LiquidazioneFixture::SetUp();
        // Returning from the base SetUp doesn't stop this one, so a skip or fatal failure there
        // has to be checked before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        reg.cn = cn;
        for (const char* t : {"Codici Iva", "Causali Contabili"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        // A null ventilare leaves the code's purchases under the code itself when receipts are
        // apportioned.
        const auto codice = [&](const char* c, int aliquota, int monte, const Variant& ventilare) {
            cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Flag Monte Acquisti], "
                        "[Codice IVA ventilare]) VALUES (?, ?, ?, ?, ?)",
                        {Variant(c), Variant(aliquota), Variant(QStringLiteral("Iva %1").arg(c)), Variant(monte), ventilare});
        };
        codice("22", 22, 1, Variant::null());
        // The causal type decides how a line counts: 5 is a purchase for resale, 0 an ordinary
        // invoice, 7 a deferred one, 2 receipts.
        for (const auto& [c, t] : {std::pair{"FM", "5"}, {"FV", "0"}, {"FD", "7"}, {"CO", "2"}})
            cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale]) "
                        "VALUES (?, 'prova', ?)",
                        {Variant(c), Variant(t)});
    }

    // Each call takes a new registration number (00001, 00002 and so on), so the fixed row number
    // 001 never repeats within a registration.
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
};

// The trial settlement over the real register service: a sales invoice, a deferred
// one, a resale purchase and apportioned receipts reach the summary and the balance.
TEST_P(RegistriPerLiquidazione, LiquidazioneSulServizioRegistri) {
    // The parameters hold a plain pointer to this local adapter, so the run must end before the
    // test body does.
    RegistriIvaPerLiquidazione adattatore(reg);
    p.objRegistriIva = &adattatore;
    p.avar_RegimeIva = Variant("M");
    p.avar_Mese = Variant(5);
    const QDate maggio(2024, 5, 10);
    Linea("I", "1", "01", "FV", "22", 100, 22, maggio);
    Linea("I", "1", "01", "FD", "22", 200, 44, maggio);
    Linea("I", "2", "01", "FM", "22", 50, 11, maggio);
    // Receipts carry no VAT code and a blank row type; the gross 244 goes in as the movement
    // amount, and the apportionment splits it.
    Linea("", "4", "01", "CO", "", 0, 244, maggio);
    // Another connection's register service must not matter: the run hands its own.
    reg.cn.reset();
    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p)) << Avvisi().join('|').toStdString();
    cn->RollbackTrans();
    EXPECT_EQ(liq.Riepilogo.ImpostaFattureEmesse, Currency::fromDecimalText("22"));
    EXPECT_EQ(liq.Riepilogo.ImpostaFattureRicevute, Currency::fromDecimalText("11"));
    // Code 22 is the whole purchase base, so it takes all the receipts: 244 / 1.22 = 200 taxable,
    // leaving 44 VAT.
    EXPECT_EQ(liq.Riepilogo.ImponibileIncassi, Currency::fromDecimalText("200"));
    EXPECT_EQ(liq.Riepilogo.ImpostaIncassi, Currency::fromDecimalText("44"));
    EXPECT_EQ(liq.TotaleIvaVentilazione, Currency::fromDecimalText("44"));
    EXPECT_EQ(liq.TotaleIvaDifferitaVendite, Currency::fromDecimalText("44"));
    // Sales 22 plus receipts 44 less purchases 11 gives 55; the deferred 44 stays out of the
    // balance.
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione, Currency::fromDecimalText("55"));
    const QStringList stampa = Stampa();
    EXPECT_TRUE(stampa.filter("Registro IVA Corrispettivi Ventilazione  N. 01").size() == 1) << stampa.join('\n').toStdString();
    // The last column is the apportionment base, purchases with their VAT: 50 + 11 = 61.
    EXPECT_EQ(stampa.filter(QRegularExpression("^ +22 +22(,00)? +Iva 22 +200,00 +44,00 +61,00$")).size(), 1)
        << stampa.join('\n').toStdString();
}

} // namespace
RAVO_BOTH_KINDS(RegistriPerLiquidazione);
} // namespace ravo::test
