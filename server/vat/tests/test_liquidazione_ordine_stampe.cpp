// The settlement from the printed registers, on both kinds, with the real register
// service: October, November and December of a monthly company, each register
// (sales with a credit note and a deferred-VAT invoice and its collection,
// purchases with a credit note, receipts with VAT separation) printed final up to
// two months ahead of the settlement, in either order of its months. Every month's
// trial ("Prova") and final ("Bollato") settlement gives the books' figure, which
// the settlement from the journal ("Simulazione") gives too.
#include "LiquidazioneFixture.h"
#include "RegistriStampaTest.h"
#include "journal/clsPrimaNota.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsDatiIVA.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsRegistriIva.h"
#include <array>

namespace ravo::test {
namespace {

struct Cifre {
    // The VAT of the sales (net of the deferred invoices' VAT, with their collections)
    // and of the purchases, the period's taxable of each: as the month's row and the
    // periodic VAT data store them.
    QString ivaVendite, ivaAcquisti, attive, passive;
    bool operator==(const Cifre&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Cifre& c) {
    return o << "vendite " << c.ivaVendite.toStdString() << ", acquisti " << c.ivaAcquisti.toStdString()
             << ", attive " << c.attive.toStdString() << ", passive " << c.passive.toStdString();
}

class LiquidazioneOrdineStampe : public LiquidazioneFixture {
protected:
    clsRegistriIva reg;
    std::unique_ptr<RegistriIvaPerLiquidazione> adattatore;
    clsAnagraficaAzienda anagrafica;
    clsPrimaNota primaNota;
    clsProgrNumerazione numerazione;
    clsNumerazioneFogli fogli;
    clsDatiIVA datiIva;
    BarraMuta barra;
    VersamentoProva pagamento;
    ParametriLiquidazioneBollata b;

    void SetUp() override {
        LiquidazioneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        reg.cn = anagrafica.cn = primaNota.cn = numerazione.cn = fogli.cn = datiIva.cn = cn;
        adattatore = std::make_unique<RegistriIvaPerLiquidazione>(reg);
        p.objRegistriIva = adattatore.get();
        p.avar_RegimeIva = Variant("M");
        p.avar_Anno = Variant("2026");
        p.objDatiVersamento = &pagamento;
        for (const char* t : {"Codici Iva", "Causali Contabili", "Tabella Azienda"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        InserisciAzienda(cn);
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                    "('22', 22, 'Iva 22%'), ('10', 10, 'Iva 10%')");
        for (const auto& [c, t] : {std::pair{"FV", "0"}, {"NC", "1"}, {"FD", "7"}, {"IN", "4"}, {"FA", "5"},
                                   {"NA", "6"}, {"CO", "2"}})
            cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale]) "
                        "VALUES (?, 'prova', ?)",
                        {Variant(c), Variant(t)});
        cn->Execute("UPDATE [Importi Fissi] SET [ImportoMinLiqIva] = 25.82, [PercForfSemp] = 0");
        // Each month its own amounts, so a month's lines counted in another show.
        for (int mese = 10; mese <= 12; ++mese) {
            const int k = mese - 9;
            const QDate giorno(2026, mese, 10 + k);
            Linea("1", "FV", "22", 1000 * k, 220 * k, giorno);
            Linea("1", "NC", "22", 100, 22, giorno.addDays(1));
            Linea("1", "FD", "10", 300 * k, 30 * k, giorno.addDays(2));
            Linea("2", "FA", "22", 400 * k, 88 * k, giorno);
            Linea("2", "NA", "10", 50, 5, giorno.addDays(3));
            Linea("3", "CO", "22", 200 * k, 44 * k, giorno.addDays(4));
        }
        // October's deferred invoice collected in December.
        Linea("6", "IN", "10", 300, 30, QDate(2026, 12, 20));
        static_cast<ParametriLiquidazioneSimulazione&>(b) = p;
        b.avar_ProvaBollato = Variant("B");
        b.objNumerazioneFogli = &fogli;
        b.objDatiIVA = &datiIva;
        b.avar_NumerazionePagine = Variant(false);
        b.TipoRegLiquidazione = Variant("0");
        b.NumRegLiquidazione = Variant("");
        b.clientID = Variant("prova");
    }

    void Linea(const char* tipoRegistro, const char* causale, const char* codice, double imponibile, double imposta,
               const QDate& data) {
        const QString n = QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'));
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[TotaleDocumento], [DataRegistrazione], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], "
                    "[NumeroDocumento]) VALUES (?, 'I', '001', 'D', ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(n), Variant(tipoRegistro), Variant(causale), Variant(codice), Variant(imponibile),
                     Variant(imposta), Variant(imponibile + imposta), Variant(data), Variant(data), Variant(data),
                     Variant(data), Variant(numero)});
    }

    // Nothing printed, nothing settled: the journal as it was keyed.
    void DaCapo() {
        for (const char* t : {"Progressivi Registri Iva", "Corrispettivi Ventilazione", "Monte Acquisti Ventilazione",
                              "Liquidazioni Periodiche", "DatiIVA"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = NULL");
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = 0, [CreditoIVAInizioAnno] = 0, "
                    "[CreditoIVAInizioAnnoUt] = 0, [PlafondIvaResiduo] = 0, [ValoreTotImpComp] = 0, "
                    "[UltimaLiquidazioneIva] = NULL, [DebitoIvaAnnoPrec] = 0, [ImpIVACalcoloAcconto] = 0");
    }

    // A final print of one register ("V" sales with its collections, "A" purchases,
    // "C" receipts) for a month.
    void Stampa(char registro, int mese) {
        const ParametriRegistroIva par{.formAttiva = barra,
                                       .objAnagraficaAzienda = anagrafica,
                                       .objProgressiviIVA = progIva,
                                       .objPrimaNota = primaNota,
                                       .objProgrNumerazione = numerazione,
                                       .objNumerazioneFogli = fogli,
                                       .AzRagSoc = QStringLiteral("STUDIO ROSSI").leftJustified(40),
                                       .AzParIva = QStringLiteral("01234567890"),
                                       .nomeFile = home.path() + QStringLiteral("/Registro.txt"),
                                       .avar_NumeroRegistro = Variant("01"),
                                       .avar_Mese = Variant(QString::number(mese)),
                                       .avar_Anno = Variant("2026"),
                                       .avar_ProvaBollato = Variant("B"),
                                       .avar_PrefissoTabelleTmp = QStringLiteral("_"),
                                       .avar_RighePagina = Variant(110),
                                       .avar_NumerazionePagine = false,
                                       .IndOrdinamRegistriIVA = Variant("0"),
                                       .str_IndIVAAutotrasportatori = Variant("0"),
                                       .avar_RegimeContabile = 0,
                                       .str_RegIVASemSoloContiEco = Variant("0"),
                                       .acur_CreditoIva = Variant(0),
                                       .clientID = Variant("t"),
                                       .hWnd = 7};
        cn->BeginTrans();
        const bool fatto = registro == 'V'   ? reg.RegistroIvaVenditeConDifferita(par)
                           : registro == 'A' ? reg.RegistroIvaAcquistiConDifferita(par)
                                             : reg.RegistroIvaCorrispettivi(par);
        cn->CommitTrans();
        ASSERT_TRUE(fatto) << registro << ' ' << mese;
    }

    Cifre DallaCorsa() const {
        const auto& q = liq.Quantita;
        const auto& r = liq.Riepilogo;
        return {(q.TotaleIvaVendite - q.TotaleIvaSplitPayment).toDecimalText(), q.IvaDetraibile.toDecimalText(),
                (r.ImponibileFattureEmesse + r.ImponibileIncassi).toDecimalText(), r.ImponibileFattureRicevute.toDecimalText()};
    }
    Cifre Memorizzate(int mese) {
        const Variant m(QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'))), n(mese);
        const auto v = [&](const char* colonna, const char* tabella, const char* dove, const Variant& chiave) {
            const Variant x = cn->Scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE %3")
                                             .arg(QLatin1String(colonna), QLatin1String(tabella), QLatin1String(dove)),
                                         {chiave});
            return x.isNull() ? QStringLiteral("null") : Currency::fromDecimalText(vb::AsText(x)).toDecimalText();
        };
        return {v("TotaleIVADebito", "Liquidazioni Periodiche", "[MeseVersamento] = ?", m),
                v("TotaleIVACredito", "Liquidazioni Periodiche", "[MeseVersamento] = ?", m),
                v("TotaleOperazioniAttive", "DatiIVA", "[Anno] = 2026 AND [Mese] = ?", n),
                v("TotaleOperazioniPassive", "DatiIVA", "[Anno] = 2026 AND [Mese] = ?", n)};
    }
    QString Messaggi() const { return Avvisi().join('|'); }
};

TEST_P(LiquidazioneOrdineStampe, OgniOrdineDelleStampeDaLeCifreDeiLibri) {
    // By hand, month k of three: sales VAT 220k - 22 and receipts 44k (the deferred
    // invoice's 30k held back until collected: October's 30 in December), purchases
    // 88k - 5. Taxables: sales 1000k - 100 and receipts 200k, December's collection
    // 300; purchases 400k - 50.
    const std::array<Cifre, 3> libri{{{"242", "83", "1100", "350"},
                                      {"506", "171", "2300", "750"},
                                      {"800", "259", "3800", "1150"}}};
    for (int mese = 10; mese <= 12; ++mese) {
        p.avar_Mese = Variant(mese);
        ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p)) << Messaggi().toStdString();
        cn->RollbackTrans();
        EXPECT_EQ(DallaCorsa(), libri[mese - 10]) << "Simulazione del mese " << mese;
    }

    // For each register how many months ahead of the settlement it is printed final;
    // purchases and receipts print a month's batch latest month first.
    int ordini = 0;
    for (int avanti = 0; avanti < 27; ++avanti) {
        const int anticipo[3] = {avanti % 3, avanti / 3 % 3, avanti / 9};
        SCOPED_TRACE(testing::Message() << "anticipo vendite " << anticipo[0] << ", acquisti " << anticipo[1]
                                        << ", corrispettivi " << anticipo[2]);
        DaCapo();
        int stampato[3] = {9, 9, 9};
        for (int mese = 10; mese <= 12; ++mese) {
            for (int r = 0; r < 3; ++r) {
                const int fino = std::min(12, mese + anticipo[r]);
                std::vector<int> mesi;
                for (int m = stampato[r] + 1; m <= fino; ++m) mesi.push_back(m);
                if (r > 0) std::reverse(mesi.begin(), mesi.end());
                for (int m : mesi) {
                    Stampa("VAC"[r], m);
                    if (HasFatalFailure()) return;
                }
                stampato[r] = std::max(stampato[r], fino);
            }
            ui.messages.clear();
            b.avar_Mese = Variant(mese);
            b.avar_ProvaBollato = Variant("P");
            ASSERT_TRUE(liq.LiquidazioneIvaBollata(b)) << Messaggi().toStdString();
            cn->RollbackTrans();
            EXPECT_EQ(DallaCorsa(), libri[mese - 10]) << "Prova del mese " << mese;
            b.avar_ProvaBollato = Variant("B");
            ASSERT_TRUE(liq.LiquidazioneIvaBollata(b)) << Messaggi().toStdString();
            cn->CommitTrans();
            EXPECT_EQ(Memorizzate(mese), libri[mese - 10]) << "Bollato del mese " << mese;
        }
        ++ordini;
    }
    EXPECT_EQ(ordini, 27);
}

} // namespace
RAVO_BOTH_KINDS(LiquidazioneOrdineStampe);
} // namespace ravo::test
