// The register sections of the trial settlement and its summary by VAT code, on
// both kinds: the blocks against golden texts, the run totals (deferred VAT,
// plafond, apportionment), the rows handed to the summary, the nine summary totals
// and the two plafond look-ups.
#include "LiquidazioneFixture.h"
#include "db/Recordset.h"

namespace ravo::test {
namespace {

const char* const kGoldenFatture =
#include "golden/sezioni_fatture.txt.inc"
    ;
const char* const kGoldenCorrispettivi =
#include "golden/sezioni_corrispettivi.txt.inc"
    ;
const char* const kGoldenRiepilogo =
#include "golden/riepilogo_fatture.txt.inc"
    ;

QStringList Golden(const char* testo) {
    QStringList r = QString::fromUtf8(testo).split(u'\n');
    r.removeLast();
    return r;
}

class SezioniLiquidazione : public LiquidazioneFixture {
protected:
    void SetUp() override {
        LiquidazioneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        p.avar_RegimeIva = Variant("M");
        cn->Execute("DELETE FROM [Codici Iva]");
        const auto codice = [&](const char* c, int aliquota, const char* descrizione, int art8, int split) {
            cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota], [Descrizione Iva], [Flag Articolo 8], "
                        "[Flag Split Payment fattura PA]) VALUES (?, ?, ?, ?, ?)",
                        {Variant(c), Variant(aliquota), Variant(descrizione), Variant(art8), Variant(split)});
        };
        codice("10", 10, "Iva 10%", 0, 0);
        codice("22", 22, "Iva 22%", 0, 0);
        codice("22N", 22, "Iva 22% indetraibile 50%", 0, 0);
        codice("N8", 0, "Non imp. art.8 c.1 lett.c", 1, 0);
        codice("SP", 22, "Split payment 22%", 0, 1);
        for (const auto& [c, t] : {std::pair{"Z05", "5"}, {"Z06", "6"}, {"Z07", "7"}})
            cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale]) "
                        "VALUES (?, 'prova', ?)",
                        {Variant(c), Variant(t)});
    }

    // A VAT line of a register with the fields the plafond look-up reads.
    void RigaIva(const char* registro, const char* numeroRegistro, const char* codiceIva, const char* causale,
                 const char* imponibile, const QDate& dataIva, const QDate& documento) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataCompetenzaIVA], [DataDocumento], "
                    "[CodiceIva], [CodiceCausale], [Imponibile]) VALUES (?, 'I', '001', 'D', ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(registro),
                     Variant(numeroRegistro), Variant(dataIva), Variant(dataIva), Variant(documento), Variant(codiceIva),
                     Variant(causale), Variant(Currency::fromDecimalText(QString::fromLatin1(imponibile)))});
    }

    // The body lines of page `pagina` of the print (110 lines), barred lines left out.
    QStringList Corpo(int pagina) const {
        const QStringList r = Stampa();
        QStringList c;
        for (int i = pagina * 110 + 9; i < pagina * 110 + 108 && i < r.size(); ++i)
            if (r[i].trimmed() != QLatin1String("*")) c << r[i];
        return c;
    }
    static void Confronta(const QStringList& righe, const QStringList& attese) {
        ASSERT_EQ(righe.size(), attese.size()) << righe.join('\n').toStdString();
        for (int i = 0; i < righe.size(); ++i)
            EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << "line " << i + 1;
    }
    QString Riepilogo(const QString& tabella) {
        QStringList r;
        db::Recordset rs;
        rs.Open("SELECT [CodiceIva], [Imponibile Incassi], [Imposta Incassi], [Imponibile Fatture Emesse], "
                "[Imposta Fatture Emesse], [Imponibile Fatture Ricevute], [Imposta Fatture Ricevute] "
                "FROM [" + tabella + "]",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < 7; ++i) {
                const Variant& v = rs.Fields(i).Value();
                c << (v.isNull() ? QStringLiteral("-") : i == 0 ? vb::AsText(v) : v.toCurrency().toDecimalText());
            }
            r << c.join('/');
        }
        r.sort();
        return r.join(' ');
    }
};

// Two sales registers (a credit note under one code, an uncoded line), a purchase
// register with a 50% non-deductible code and a plafond code, a purchase register
// of deferred-VAT invoices only, a collections register listing each causal type,
// a payments register without rows.
TEST_P(SezioniLiquidazione, RegistriFattureEdIlRiepilogo) {
    const QDate d(2024, 6, 10);
    for (const auto& [t, n] : {std::pair{"1", "1"}, {"1", "2"}, {"2", "2"}, {"6", "1"}, {"8", "1"}})
        Riga("I", t, Variant(n), d);
    // A plafond purchase of a document of last year, and one of this year.
    RigaIva("2", "1", "N8", "Z05", "100", d, QDate(2023, 12, 20));
    RigaIva("2", "1", "N8", "Z05", "200", d, QDate(2024, 6, 1));
    registri.righe["Registro iva vendite totali/1"] = {"'22', 22, '0', 1000, 220, 0, 0", "'10', 10, '0', 100, 10, 0, 0",
                                                       "'22', 22, '1', -200, -44, 0, 0", "'', 0, '0', 50, 0, 0, 0"};
    registri.righe["Registro iva vendite totali/2"] = {"'SP', 22, '0', 100, 22, 0, 0"};
    registri.righe["Registro iva acquisti totali/1"] = {"'22', 22, 500, 110, 0, 0, 0, '5'",
                                                        "'22N', 22, 500, 110, 1, 0, 0, '5'",
                                                        "'N8', 0, 300, 0, 0, 0, 0, '5'"};
    registri.righe["Registro iva differita vendite totali/1"] = {"'22', 22, '7', 300, 66, 0, 0",
                                                                 "'22', 22, '8', -100, -22, 0, 0"};
    registri.differita["1/1"] = Currency::fromDecimalText("36.6");
    registri.differita["1/2"] = Currency::fromDecimalText("-6.1");
    registri.differita["2/1"] = Currency::fromDecimalText("12.2");
    registri.differita["2/2"] = Currency::fromDecimalText("5");

    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p)) << Avvisi().join('|').toStdString();
    Confronta(Corpo(0), Golden(kGoldenFatture));
    const QStringList riepilogo = Golden(kGoldenRiepilogo);
    Confronta(Corpo(1).mid(0, riepilogo.size()), riepilogo);

    EXPECT_EQ(liq.TotaleIvaDifferitaVendite.toDecimalText(), "30.5");
    EXPECT_EQ(liq.TotaleIvaDifferitaAcquisti.toDecimalText(), "17.2");
    // 300 of plafond purchases, 100 of them documents of last year.
    EXPECT_EQ(liq.PlafondUtilizzato.toDecimalText(), "200");
    EXPECT_EQ(liq.PlafondAnniPrecedenti.toDecimalText(), "100");
    const auto& t = liq.Riepilogo;
    EXPECT_EQ(t.ImponibileFattureEmesse.toDecimalText(), "1250");
    EXPECT_EQ(t.ImpostaFattureEmesse.toDecimalText(), "252");
    EXPECT_EQ(t.ImpostaFattureEmesseSP.toDecimalText(), "22");
    EXPECT_EQ(t.ImponibileFattureRicevute.toDecimalText(), "1300");
    EXPECT_EQ(t.ImpostaFattureRicevute.toDecimalText(), "110");
    EXPECT_EQ(t.ImpostaFattureRicevuteSP.toDecimalText(), "0");
    EXPECT_EQ(t.ImpostaIncassi.toDecimalText(), "0");

    // The builders in settlement order; the payments register's builders ran, its block did not.
    EXPECT_TRUE(registri.chiamate.contains("MakeTable_RegistroIvaDifferitaAcquistiCorpo 1"));
    EXPECT_EQ(registri.chiamate.indexOf("GetTotaliIvaDifferitaVenditeSim 1") + 1,
              registri.chiamate.indexOf("MakeTable_RegistroIvaVenditeCorpo 1"));
    EXPECT_TRUE(ui.messages.empty());
}

// What the invoice sections leave in the work table, copied when the next register's
// builder is called (the run drops the table at its end).
TEST_P(SezioniLiquidazione, RigheAlRiepilogo) {
    Riga("I", "2", Variant("1"), QDate(2024, 6, 10));
    Riga("I", "1", Variant("1"), QDate(2024, 6, 10));
    Riga("I", "6", Variant("1"), QDate(2024, 6, 10));
    registri.righe["Registro iva vendite totali/1"] = {"'22', 22, '0', 1000, 220, 0, 0", "'22', 22, '1', -200, -44, 0, 0",
                                                       "NULL, 0, '0', 50, 0, 0, 0"};
    registri.righe["Registro iva acquisti totali/1"] = {"'22', 22, 500, 110, 0, 0, 0, '5'",
                                                        "'22N', 22, 500, 110, 1, 0, 0, '5'"};
    registri.aOgniChiamata = [&](const QString& chiamata) {
        if (chiamata == "MakeTable_RegistroIvaDifferitaVenditeCorpo 1")
            cn->Execute("CREATE TEMP TABLE [copia] AS SELECT * FROM [_Riepilogo liquidazione iva]");
    };
    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p));
    cn->InvalidateCatalog();
    // Sales rows one per totals row (the uncoded one under ""); the non-deductible
    // purchase row with its taxable and no VAT.
    EXPECT_EQ(Riepilogo("copia"), "/-/-/50/0/-/- 22/-/-/-/-/500/110 22/-/-/-200/-44/-/- 22/-/-/1000/220/-/- 22N/-/-/-/-/500/0");
}

// Receipts: a separation register with coded and uncoded lines and two causal types
// of one code, one with uncoded lines only, one above its count; apportionment
// registers with a pool, without one (receipts left out: warned), with a pool
// that adds up to zero.
TEST_P(SezioniLiquidazione, RegistriCorrispettivi) {
    const QDate d(2024, 6, 10);
    for (const auto& [t, n] : {std::pair{"3", "1"}, {"3", "2"}, {"3", "10"}, {"4", "1"}, {"4", "2"}, {"4", "3"}})
        Riga(t == std::string("4") ? "" : "I", t, Variant(n), d);
    p.NumRegIVACorrispScorpLiq = Variant(9);
    const QString scorporo = "Registro iva corrispettivi scorporo totali/", ventilazione =
                                 "Registro iva corrispettivi ventilazione totali/";
    registri.righe[scorporo + "1"] = {"'22', 22, '0', 1000, 220, 0, 0", "'22', 22, '1', -100, -22, 0, 0",
                                      "'', 0, '0', 30, 0, 0, 0"};
    registri.righe[scorporo + "2"] = {"'', 0, '0', 40, 0, 0, 0"};
    registri.righe[scorporo + "10"] = {"'22', 22, '0', 5000, 1100, 0, 0"};
    registri.righe[ventilazione + "1"] = {"'22', 22, 819.672131147541, 180.327868852459, 0, 0, 2000",
                                          "'10', 10, 909.090909090909, 90.9090909090909, 0, 0, 1100"};
    registri.righe[ventilazione + "3"] = {"'22', 22, 0, 0, 0, 0, 0"};
    registri.corrispettivi["1"] = Currency::fromDecimalText("2000");
    registri.corrispettivi["2"] = Currency::fromDecimalText("500");
    registri.corrispettivi["3"] = Currency::fromDecimalText("300");

    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p));
    Confronta(Corpo(0), Golden(kGoldenCorrispettivi));
    EXPECT_EQ(liq.TotaleIvaVentilazione.toDecimalText(), "271.237");
    // Register 1's uncoded receipts count; register 2 (uncoded lines only) and the
    // register above its count add nothing.
    EXPECT_EQ(liq.Riepilogo.ImponibileIncassi.toDecimalText(), "2658.763");
    EXPECT_EQ(liq.Riepilogo.ImpostaIncassi.toDecimalText(), "469.237");
    EXPECT_FALSE(registri.chiamate.contains("MakeTable_RegistroIvaCorrispettiviScorporoCorpo 10"));
    EXPECT_EQ(Avvisi(),
              QStringList({"Attenzione il registro IVA corrispettivi n. 10 non verrà liquidato: di indice superiore al "
                           "numero di registri da portare in liquidazione",
                           "Attenzione il registro IVA corrispettivi in ventilazione n. 2: non ci sono acquisti da "
                           "ventilare, i corrispettivi del periodo (500,00) non vengono liquidati."}));
}

// The plafond look-ups: the flag of a code, and the taxable of last year's documents
// by VAT date, signed by causal, with or without the deferred-VAT invoices.
TEST_P(SezioniLiquidazione, LookUpDelPlafond) {
    cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota]) VALUES ('NUL', 0)");
    cn->Execute("UPDATE [Codici Iva] SET [Flag Articolo 8] = NULL WHERE [Codice Iva] = 'NUL'");
    EXPECT_EQ(vb::AsText(liq.GetPlafondIva(Variant("N8"))), "1");
    EXPECT_EQ(vb::AsText(liq.GetPlafondIva(Variant("22"))), "0");
    EXPECT_EQ(vb::AsText(liq.GetPlafondIva(Variant("XX"))), "");
    EXPECT_EQ(vb::AsText(liq.GetPlafondIva(Variant("NUL"))), "");

    const QDate da(2024, 6, 1), a(2024, 6, 30), prima(2023, 11, 5);
    RigaIva("2", "1", "N8", "Z05", "100", QDate(2024, 6, 30), prima);
    RigaIva("2", "1", "N8", "Z06", "30", da, prima);                       // credit note: minus
    RigaIva("2", "1", "N8", "Z07", "7", da, prima);                        // deferred-VAT invoice
    RigaIva("2", "1", "N8", "ZZZ", "1000", da, prima);                     // causal missing
    RigaIva("2", "1", "N8", "Z05", "50", da, QDate(2024, 1, 1));           // this year's document
    RigaIva("2", "1", "22", "Z05", "60", da, prima);                       // no plafond code
    RigaIva("2", "2", "N8", "Z05", "70", da, prima);                       // other register
    RigaIva("2", "1", "N8", "Z05", "80", QDate(2024, 7, 1), prima);        // outside the period
    // Dated by the VAT date: accounting date in July, VAT date in June.
    cn->Execute("UPDATE [Prima Nota] SET [DataCompetenza] = ? WHERE [Imponibile] = 100", {Variant(QDate(2024, 7, 2))});
    EXPECT_EQ(liq.GetPlafondFattureAnniPrecedenti(da, a, Variant("2"), Variant("1"), true).toDecimalText(), "70");
    EXPECT_EQ(liq.GetPlafondFattureAnniPrecedenti(da, a, Variant("2"), Variant("1"), false).toDecimalText(), "1077");
    EXPECT_EQ(liq.GetPlafondFattureAnniPrecedenti(da, a, Variant("8"), Variant("1"), false).toDecimalText(), "0");
}

RAVO_BOTH_KINDS(SezioniLiquidazione);

} // namespace
} // namespace ravo::test
