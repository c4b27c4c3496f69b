// The settlement from the VAT register progressives ("Prova"), on both kinds: the
// list of registers, the empty list, the limits, the year's rows, and the same
// print as the trial settlement when both read the same amounts.
#include "LiquidazioneFixture.h"
#include "vat/RegistriDaStampare.h"

namespace ravo::test {
namespace {

class LiquidazioneBollata : public LiquidazioneFixture {
protected:
    ParametriLiquidazioneBollata b;

    void SetUp() override {
        LiquidazioneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        p.avar_RegimeIva = Variant("M");
        static_cast<ParametriLiquidazioneSimulazione&>(b) = p;
        b.avar_ProvaBollato = Variant("P");
        cn->Execute("DELETE FROM [Progressivi Registri Iva]");
        cn->Execute("DELETE FROM [Corrispettivi Ventilazione]");
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota], [Descrizione Iva], [Flag Articolo 8]) "
                    "VALUES ('22', 22, 'Iva 22%', 0), ('10', 10, 'Iva 10%', 0), ('N8', 0, 'Art. 8', 1)");
    }
    void Progressivo(const char* fisso, const char* tipoRecord, const char* tipo, const char* numero, const char* codice,
                     int imponibile, int iva) {
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {Variant(fisso), Variant(tipoRecord), Variant(tipo), Variant(numero), Variant(codice),
                     Variant(imponibile), Variant(iva)});
    }
    QStringList Corpo(int pagina) const {
        const QStringList r = Stampa();
        QStringList c;
        for (int i = pagina * 110 + 9; i < pagina * 110 + 108 && i < r.size(); ++i)
            if (r[i].trimmed() != QLatin1String("*")) c << r[i];
        return c;
    }
};

TEST_P(LiquidazioneBollata, ElencoDaiProgressivi) {
    Progressivo("PI", "D", "1", "1", "22", 1, 1);
    Progressivo("PI", "R", "1", "10", "10", 1, 1);
    Progressivo("P2", "R", "2", "2", "00", 0, 0);
    Progressivo("PI", "D", "5", "1", "22", 1, 1);
    Progressivo("PI", "D", "4", "9", "22", 1, 1);   // receipts with apportionment come from their receipts only
    cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], [CorrispettiviPeriodo], "
                "[CorrispettiviAnno]) VALUES ('CV', '3', 100, 100), ('CV', '4', 0, 500), ('CV', '5', 0, 0)");
    const auto elenco = [&](bool annuale) {
        QStringList r;
        for (const auto& x : liq.ElencoRegistriIvaBollata(annuale)) r << x.tipo + "/" + x.numero;
        return r;
    };
    EXPECT_EQ(elenco(false), QStringList({"1/1", "1/10", "2/2", "4/3", "5/1"}));
    EXPECT_EQ(elenco(true), QStringList({"1/1", "1/10", "2/2", "4/3", "4/4", "5/1"}));
}

// No progressive rows: the message, no print, and the run still ends True with the
// caller's transaction; a final run with nothing to settle stores nothing.
TEST_P(LiquidazioneBollata, NessunDatoEModoBollato) {
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    EXPECT_EQ(Avvisi(), QStringList{"Nessun dato da stampare."});
    EXPECT_EQ(ui.message(0).title, "Stampa liquidazione iva");
    EXPECT_EQ(cn->TransactionLevel(), 1);
    EXPECT_FALSE(QFile::exists(vb::AsText(b.nomeFile)));
    cn->RollbackTrans();

    ui.messages.clear();
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = 75, [PlafondIvaResiduo] = 900");
    b.avar_ProvaBollato = Variant("B");
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    EXPECT_EQ(Avvisi(), QStringList{"Nessun dato da stampare."});
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->CommitTrans();
    EXPECT_EQ(cn->Scalar("SELECT [CodIvaPerPrec] FROM [Progressivi Azienda Ravo]").toDouble(), 75);
    EXPECT_EQ(cn->Scalar("SELECT [PlafondIvaResiduo] FROM [Progressivi Azienda Ravo]").toDouble(), 900);
    EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Liquidazioni Periodiche]").toDouble(), 0);
}

// The same amounts as progressives and as the register service's totals: the
// settlement from the progressives prints what the trial settlement prints.
TEST_P(LiquidazioneBollata, StessaStampaDellaSimulazione) {
    const QDate d(2024, 6, 5);
    for (const auto& [t, n] : {std::pair{"1", "1"}, {"2", "1"}, {"3", "1"}}) Riga("I", t, Variant(n), d);
    Progressivo("PI", "D", "1", "1", "22", 1000, 220);
    Progressivo("PI", "D", "1", "1", "10", 100, 10);
    Progressivo("P2", "R", "1", "1", "00", 0, 0);
    Progressivo("PI", "R", "1", "1", "22", 9000, 1980);
    Progressivo("PI", "D", "2", "1", "22", 500, 110);
    Progressivo("PI", "D", "2", "1", "N8", 1000, 0);
    Progressivo("PI", "D", "3", "1", "22", 900, 198);
    registri.righe["Registro iva vendite totali/1"] = {"'22', 22, '0', 1000, 220, 0, 0", "'10', 10, '0', 100, 10, 0, 0"};
    registri.righe["Registro iva acquisti totali/1"] = {"'22', 22, 500, 110, 0, 0, 0, '5'", "'N8', 0, 1000, 0, 0, 0, 0, '5'"};
    registri.righe["Registro iva corrispettivi scorporo totali/1"] = {"'22', 22, '0', 900, 198, 0, 0"};
    registri.differita["1/1"] = Currency::fromDecimalText("12");

    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p));
    cn->RollbackTrans();
    const QStringList registriSim = Corpo(0), liquidazioneSim = Corpo(1);
    const Currency plafondSim = liq.PlafondUtilizzato;

    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b)) << Avvisi().join('|').toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->RollbackTrans();
    ASSERT_GT(registriSim.size(), 20);
    EXPECT_EQ(Corpo(0).join('\n').toStdString(), registriSim.join('\n').toStdString());
    EXPECT_EQ(Corpo(1).join('\n').toStdString(), liquidazioneSim.join('\n').toStdString());
    EXPECT_EQ(liq.PlafondUtilizzato, plafondSim);
    EXPECT_EQ(liq.PlafondUtilizzato.toDecimalText(), "1000");
    EXPECT_EQ(liq.TotaleIvaDifferitaVendite.toDecimalText(), "12");
    EXPECT_TRUE(registri.chiamate.contains("GetTotaliIvaDifferitaVenditeBol D 1"));
    // Code "00" never prints.
    EXPECT_FALSE(Corpo(0).join('\n').contains("   00 "));

    // The year reads the year's rows.
    b.avar_Mese = Variant(13);
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    cn->RollbackTrans();
    EXPECT_TRUE(Corpo(0).join('\n').contains(QString("9.000,00").rightJustified(15) + QString(16, ' ') +
                                              QString("1.980,00").rightJustified(15)));
    EXPECT_TRUE(registri.chiamate.contains("GetTotaliIvaDifferitaVenditeBol R 1"));
}

// The registers a register print of a month looks at: one register alone by type
// and number, the haulier switch dating every line by its VAT date.
TEST_P(LiquidazioneBollata, RegistriDaStampareDelPeriodo) {
    Riga("I", "3", Variant("1"), QDate(2024, 7, 1), QDate(2024, 6, 30));
    Riga("I", "2", Variant("1"), QDate(2024, 6, 10));
    Riga("C", "1", Variant("1"), QDate(2024, 6, 10));   // not a VAT line
    const auto nomi = [&](const QString& autotrasportatori, const QString& tipo, const QString& numero) {
        QStringList r;
        for (const auto& x : registriDaStampare::ConRigheNonStampate(cn, QDate(2024, 6, 1), QDate(2024, 6, 30),
                                                                     autotrasportatori, clsLiquidazioneIva::LimitiRegistri(p),
                                                                     tipo, numero))
            r << registriDaStampare::Nome(x);
        return r;
    };
    EXPECT_EQ(nomi("0", "", ""), QStringList{"Registro IVA acquisti n. 1"});
    EXPECT_EQ(nomi("1", "", ""), QStringList({"Registro IVA acquisti n. 1", "Registro IVA corrispettivi in scorporo n. 1"}));
    EXPECT_EQ(nomi("0", "2", "1"), QStringList{"Registro IVA acquisti n. 1"});
    EXPECT_TRUE(nomi("0", "2", "2").isEmpty());
    EXPECT_TRUE(nomi("0", "1", "").isEmpty());
}

// A purchase register above its count is warned of under the final run's title and
// adds nothing; at the count it is settled.
TEST_P(LiquidazioneBollata, LimiteRegistriAcquisti) {
    Progressivo("PI", "D", "2", "2", "N8", 1000, 0);
    b.NumRegIVAAcquistiLiq = Variant(1);
    registri.differita["2/2"] = Currency::fromDecimalText("5");
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    cn->RollbackTrans();
    EXPECT_EQ(Avvisi(), QStringList{"Attenzione il registro IVA acquisti n. 2 non verrà liquidato: di indice superiore al "
                                    "numero di registri da portare in liquidazione"});
    EXPECT_EQ(ui.message(0).title, "Stampa liquidazione iva");
    EXPECT_EQ(liq.TotaleIvaDifferitaAcquisti.toDecimalText(), "0");
    EXPECT_EQ(liq.PlafondUtilizzato.toDecimalText(), "0");

    ui.messages.clear();
    b.NumRegIVAAcquistiLiq = Variant(2);
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    cn->RollbackTrans();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(liq.TotaleIvaDifferitaAcquisti.toDecimalText(), "5");
    EXPECT_EQ(liq.PlafondUtilizzato.toDecimalText(), "1000");
}

// A register with apportionment: listed by its receipts, its block headed by the
// receipts of the period, or of the year in the annual run.
TEST_P(LiquidazioneBollata, CorrispettiviInVentilazione) {
    cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], [CorrispettiviPeriodo], "
                "[CorrispettiviAnno]) VALUES ('CV', '1', 2000, 5000)");
    registri.righe["Registro iva corrispettivi ventilazione totali/1"] = {"'10', 10, 100, 10, 0, 0, 110"};
    const QString titolo = "Registro IVA Corrispettivi Ventilazione  N. 1 " + QString(53, ' ') + "Tot. Corrisp.    ";
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    cn->RollbackTrans();
    EXPECT_TRUE(Corpo(0).contains(titolo + QString("2.000,00").rightJustified(15))) << Corpo(0).join('\n').toStdString();
    EXPECT_EQ(liq.TotaleIvaVentilazione.toDecimalText(), "10");
    EXPECT_EQ(liq.Riepilogo.ImpostaIncassi.toDecimalText(), "10");

    b.avar_Mese = Variant(13);
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    cn->RollbackTrans();
    EXPECT_TRUE(Corpo(0).contains(titolo + QString("5.000,00").rightJustified(15)));
}

RAVO_BOTH_KINDS(LiquidazioneBollata);

} // namespace
} // namespace ravo::test
