// The final settlement from the progressives ("Bollato") on both kinds: what it
// stores (carry-overs, period progressives, the month's row, the periodic VAT data,
// the December advance base, the year's credit, the book's page), what it refuses,
// and the VAT advance print.
#include "LiquidazioneFixture.h"
#include "SecondaPostazione.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include "journal/clsPrimaNota.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsDatiIVA.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsRegistriIva.h"

namespace ravo::test {
namespace {


class LiquidazioneDefinitiva : public LiquidazioneFixture {
protected:
    ParametriLiquidazioneBollata b;
    clsNumerazioneFogli fogli;
    clsDatiIVA datiIva;
    VersamentoProva pagamento;

    void SetUp() override {
        LiquidazioneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fogli.cn = datiIva.cn = cn;
        p.avar_RegimeIva = Variant("M");
        pagamento.tipo = Variant(2);
        p.objDatiVersamento = &pagamento;
        static_cast<ParametriLiquidazioneSimulazione&>(b) = p;
        b.avar_ProvaBollato = Variant("B");
        b.objNumerazioneFogli = &fogli;
        b.objDatiIVA = &datiIva;
        b.avar_NumerazionePagine = Variant(false);
        b.TipoRegLiquidazione = Variant("0");
        b.NumRegLiquidazione = Variant("");
        b.clientID = Variant("prova");
        for (const char* t : {"Progressivi Registri Iva", "Corrispettivi Ventilazione", "Liquidazioni Periodiche",
                              "DatiIVA", "Numerazione Fogli", "Codici Iva"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota], [Descrizione Iva], [Flag Articolo 8]) "
                    "VALUES ('22', 22, 'Iva 22%', 0), ('10', 10, 'Iva 10%', 0)");
        Azienda(0, 0, 0, 0, 25.82);
    }
    void Azienda(double perPrec, double inizioAnno, double inizioAnnoUt, double plafond, double minimo) {
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = ?, [CreditoIVAInizioAnno] = ?, "
                    "[CreditoIVAInizioAnnoUt] = ?, [PlafondIvaResiduo] = ?, [ValoreTotImpComp] = 100, "
                    "[UltimaLiquidazioneIva] = NULL, [DebitoIvaAnnoPrec] = 0, [ImpIVACalcoloAcconto] = 0",
                    {Variant(perPrec), Variant(inizioAnno), Variant(inizioAnnoUt), Variant(plafond)});
        cn->Execute("UPDATE [Importi Fissi] SET [ImportoMinLiqIva] = ?, [PercForfSemp] = 0", {Variant(minimo)});
    }
    void Progressivo(const char* tipoRecord, const char* tipo, const char* numero, const char* codice, double imponibile,
                     double iva) {
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES ('PI', ?, ?, ?, ?, ?, ?)",
                    {Variant(tipoRecord), Variant(tipo), Variant(numero), Variant(codice), Variant(imponibile),
                     Variant(iva)});
    }
    // A period's sales and purchase VAT on registers 1.
    void Periodo(double vendite, double acquisti) {
        cn->Execute("DELETE FROM [Progressivi Registri Iva]");
        Progressivo("D", "1", "1", "22", vendite / 0.22, vendite);
        Progressivo("D", "2", "1", "22", acquisti / 0.22, acquisti);
        Progressivo("R", "1", "1", "22", 99999, 9999);
    }
    double Valore(const QString& sql) { return cn->Scalar(sql).toDouble(); }
    double Azienda(const char* colonna) {
        return Valore(QStringLiteral("SELECT [%1] FROM [Progressivi Azienda Ravo]").arg(QLatin1String(colonna)));
    }
    double Mese(const char* mese, const char* colonna) {
        return Valore(QStringLiteral("SELECT [%1] FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '%2'")
                          .arg(QLatin1String(colonna), QLatin1String(mese)));
    }
    // Every stored row of the tables a final run writes, as text.
    QString Tutto() {
        QString out;
        for (const char* t : {"Progressivi Azienda Ravo", "Progressivi Registri Iva", "Corrispettivi Ventilazione",
                              "Liquidazioni Periodiche", "DatiIVA", "Numerazione Fogli"}) {
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(t)), cn, db::CursorType::ForwardOnly,
                    db::LockType::ReadOnly);
            QStringList righe;
            for (; !rs.Eof(); rs.MoveNext()) {
                QString r;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r += (rs.Fields(i).Value().isNull() ? QStringLiteral("null") : vb::AsText(rs.Fields(i).Value())) + '|';
                righe << r;
            }
            righe.sort();
            out += QLatin1String(t) + ':' + righe.join('\n') + '\n';
        }
        return out;
    }
    bool Esegui() {
        const bool esito = liq.LiquidazioneIvaBollata(b);
        if (esito) cn->CommitTrans();
        return esito;
    }
};

// A final settlement while a register of the period has VAT lines no final print
// holds: each such register named (purchases by the VAT date, receipts by the
// competence date), nothing stored and no transaction left; the trial still runs,
// and once every register is printed final the settlement is stored.
TEST_P(LiquidazioneDefinitiva, RifiutataConRegistriNonStampatiSuBollato) {
    b.avar_Anno = Variant("2024");
    Riga("I", "1", Variant("1"), QDate(2024, 6, 5));
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R'");
    Riga("I", "2", Variant("1"), QDate(2024, 6, 10));
    Riga("I", "2", Variant("2"), QDate(2024, 5, 30), QDate(2024, 6, 2));
    Riga("I", "3", Variant("1"), QDate(2024, 7, 1), QDate(2024, 6, 30));
    Riga("I", "2", Variant("3"), QDate(2024, 7, 2));
    Periodo(330, 550);
    const QString prima = Tutto();

    EXPECT_FALSE(liq.LiquidazioneIvaBollata(b));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.message(0).prompt.toStdString(),
              "Le righe IVA del periodo non sono ancora tutte stampate su bollato nei registri:\r"
              "- Registro IVA acquisti n. 1\r- Registro IVA acquisti n. 2\r\r"
              "Stampare su bollato questi registri prima della liquidazione IVA su bollato: la stampa su bollato non "
              "viene eseguita.");
    EXPECT_EQ(ui.message(0).title, "Liquidazione IVA");
    EXPECT_EQ(ui.message(0).transactionLevel, 0);
    EXPECT_EQ(Tutto().toStdString(), prima.toStdString());
    EXPECT_FALSE(QFile::exists(vb::AsText(b.nomeFile)));

    // The trial from the progressives is not held back.
    ui.messages.clear();
    b.avar_ProvaBollato = Variant("P");
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b)) << Avvisi().join('|').toStdString();
    cn->RollbackTrans();
    EXPECT_TRUE(ui.messages.empty()) << Avvisi().join('|').toStdString();
    EXPECT_EQ(Tutto().toStdString(), prima.toStdString());

    // The purchases registers printed final: the settlement is stored, with their 550.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R' WHERE [TipoRegistroIva] = '2'");
    b.avar_ProvaBollato = Variant("B");
    ui.messages.clear();
    ASSERT_TRUE(Esegui()) << Avvisi().join('|').toStdString();
    EXPECT_EQ(Azienda("CodIvaPerPrec"), 220);
    EXPECT_EQ(cn->Scalar("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]").toDate().date(),
              QDate(2024, 6, 30));
}

// The registers the refusal names are those the settlement reads, each line judged
// by the date its print picks it by: the collections (6) and payments (8) by their
// VAT date, named as the sales or purchases register they are printed with, without
// a limit; a register above its limit, a suspended-VAT register and the VAT lines of
// an apportionment register never block; the period is the month's or the quarter's.
TEST_P(LiquidazioneDefinitiva, RegistriGiudicatiComeLiLeggeLaLiquidazione) {
    struct Linea {
        const char* tipoRiga;
        const char* tipo;
        const char* numero;
        QDate competenza, competenzaIva;
    };
    struct Caso {
        const char* nome;
        std::vector<Linea> righe;
        const char* regime;
        int limiteVendite, limiteAcquisti;
        QStringList nomi;   // none: the settlement is stored
    };
    const QDate giugno(2024, 6, 10);
    const Caso casi[] = {
        {"collection of June", {{"I", "6", "1", giugno, giugno}}, "M", 99, 99, {"Registro IVA vendite n. 1"}},
        {"payment of May for VAT in June", {{"I", "8", "1", QDate(2024, 5, 28), QDate(2024, 6, 3)}}, "M", 99, 99,
         {"Registro IVA acquisti n. 1"}},
        {"payment of June for VAT in July", {{"I", "8", "1", QDate(2024, 6, 5), QDate(2024, 7, 1)}}, "M", 99, 99, {}},
        {"collection of a sales register above the limit", {{"I", "6", "3", giugno, giugno}}, "M", 1, 99,
         {"Registro IVA vendite n. 3"}},
        {"sales register above the limit", {{"I", "1", "3", giugno, giugno}}, "M", 1, 99, {}},
        {"purchases register above the limit", {{"I", "2", "2", giugno, giugno}}, "M", 99, 1, {}},
        {"suspended VAT", {{"I", "5", "1", giugno, giugno}}, "M", 99, 99, {}},
        {"VAT line of an apportionment register", {{"I", "4", "1", giugno, giugno}}, "M", 99, 99, {}},
        {"receipt of an apportionment register", {{"", "4", "1", giugno, giugno}}, "M", 99, 99,
         {"Registro IVA corrispettivi in ventilazione n. 1"}},
        {"day before the month", {{"I", "8", "1", QDate(2024, 5, 31), QDate(2024, 5, 31)}}, "M", 99, 99, {}},
        {"last day of the month", {{"I", "8", "1", QDate(2024, 6, 30), QDate(2024, 6, 30)}}, "M", 99, 99,
         {"Registro IVA acquisti n. 1"}},
        {"day before the quarter", {{"I", "6", "1", QDate(2024, 3, 31), QDate(2024, 3, 31)}}, "T", 99, 99, {}},
        {"first day of the quarter", {{"I", "6", "1", QDate(2024, 4, 1), QDate(2024, 4, 1)}}, "T", 99, 99,
         {"Registro IVA vendite n. 1"}},
        {"sales and collections of one register, payments of another",
         {{"I", "1", "1", giugno, giugno}, {"I", "6", "01", giugno, giugno}, {"I", "8", "2", giugno, giugno}}, "M", 99,
         99, {"Registro IVA vendite n. 1", "Registro IVA acquisti n. 2"}},
    };
    b.avar_Anno = Variant("2024");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Liquidazioni Periodiche]");
        cn->Execute("DELETE FROM [DatiIVA]");
        Azienda(0, 0, 0, 0, 25.82);
        Periodo(330, 110);
        for (const Linea& l : c.righe) Riga(l.tipoRiga, l.tipo, Variant(l.numero), l.competenza, l.competenzaIva);
        b.avar_RegimeIva = Variant(c.regime);
        b.NumRegIVAVenditeLiq = Variant(c.limiteVendite);
        b.NumRegIVAAcquistiLiq = Variant(c.limiteAcquisti);
        ui.messages.clear();
        const bool esito = Esegui();
        EXPECT_EQ(cn->TransactionLevel(), 0);
        if (c.nomi.isEmpty()) {
            EXPECT_TRUE(esito) << Avvisi().join('|').toStdString();
            EXPECT_EQ(cn->Scalar("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]").toDate().date(),
                      QDate(2024, 6, 30));
            for (const QString& a : Avvisi()) EXPECT_FALSE(a.contains("non sono ancora tutte stampate")) << a.toStdString();
            continue;
        }
        EXPECT_FALSE(esito);
        ASSERT_EQ(ui.messages.size(), 1u) << Avvisi().join('|').toStdString();
        EXPECT_EQ(ui.message(0).prompt.toStdString(),
                  ("Le righe IVA del periodo non sono ancora tutte stampate su bollato nei registri:\r- " +
                   c.nomi.join("\r- ") +
                   "\r\rStampare su bollato questi registri prima della liquidazione IVA su bollato: la stampa su "
                   "bollato non viene eseguita.")
                      .toStdString());
        EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 0);
        EXPECT_TRUE(cn->Scalar("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]").isNull());
    }
}

// June's collection and payment printed final by the deferred-VAT runs the register
// window makes (the payment dated for VAT in June, in May by competence): their lines
// marked, and the settlement stores the hand figure, sales 220 + 22 less purchases
// 110 + 11 = 121 to pay.
TEST_P(LiquidazioneDefinitiva, IncassoEPagamentoStampatiNellaLiquidazione) {
    b.avar_Anno = Variant("2024");
    cn->Execute("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] IN ('IN', 'PA')");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale]) VALUES ('IN', '4'), ('PA', ':')");
    const auto riga = [&](const char* numero, const char* tipo, const char* causale, double imponibile, double imposta,
                          const QDate& competenza, const QDate& competenzaIva) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[DataCompetenza], [DataCompetenzaIVA], [NumeroDocumento]) "
                    "VALUES (?, 'I', '001', 'A', ?, '1', ?, '22', ?, ?, ?, ?, 1)",
                    {Variant(numero), Variant(tipo), Variant(causale), Variant(imponibile), Variant(imposta),
                     Variant(competenza), Variant(competenzaIva)});
    };
    riga("00001", "6", "IN", 100, 22, QDate(2024, 6, 10), QDate(2024, 6, 10));
    riga("00002", "8", "PA", 50, 11, QDate(2024, 5, 28), QDate(2024, 6, 3));
    Periodo(220, 110);

    ASSERT_FALSE(Esegui());
    ASSERT_EQ(Avvisi().size(), 1);
    EXPECT_TRUE(Avvisi()[0].contains("- Registro IVA vendite n. 1\r- Registro IVA acquisti n. 1\r")) << Avvisi()[0].toStdString();

    clsRegistriIva registriIva;
    clsAnagraficaAzienda anagrafica;
    clsPrimaNota primaNota;
    clsProgrNumerazione numerazione;
    registriIva.cn = anagrafica.cn = primaNota.cn = numerazione.cn = cn;
    const ParametriRegistroIva par{.formAttiva = finestra,
                                   .objAnagraficaAzienda = anagrafica,
                                   .objProgressiviIVA = progIva,
                                   .objPrimaNota = primaNota,
                                   .objProgrNumerazione = numerazione,
                                   .objNumerazioneFogli = fogli,
                                   .avar_NumeroRegistro = Variant("1"),
                                   .avar_Mese = Variant("6"),
                                   .avar_Anno = Variant("2024"),
                                   .avar_ProvaBollato = Variant("B"),
                                   .avar_PrefissoTabelleTmp = "_",
                                   .avar_RighePagina = Variant(110),
                                   .avar_NumerazionePagine = false,
                                   .IndOrdinamRegistriIVA = Variant("0"),
                                   .acur_CreditoIva = Variant(0),
                                   .clientID = Variant("t"),
                                   .hWnd = 7};
    cn->BeginTrans();
    ASSERT_TRUE(registriIva.RegistroIvaDifferitaVendite(par));
    ASSERT_TRUE(registriIva.RegistroIvaDifferitaAcquisti(par));
    cn->CommitTrans();
    EXPECT_EQ(Valore("SELECT count(*) FROM [Prima Nota] WHERE substr([Stringa10indicatori], 1, 1) = 'R'"), 2);

    // Printed final by the program, the collections and payments are settled from
    // their lines, through the real register service.
    RegistriIvaPerLiquidazione adattatore(registriIva);
    b.objRegistriIva = &adattatore;
    ui.messages.clear();
    ASSERT_TRUE(Esegui()) << Avvisi().join('|').toStdString();
    EXPECT_EQ(Mese("06", "TotaleIVADebito"), 242);
    EXPECT_EQ(Mese("06", "TotaleIVACredito"), 121);
    EXPECT_EQ(Mese("06", "Importo_versato"), 121);
    EXPECT_EQ(Valore("SELECT [IVADovuta] FROM [DatiIVA] WHERE [Anno] = 2024 AND [Mese] = 6"), 121);
    EXPECT_EQ(Valore("SELECT sum([IVA]) FROM [Progressivi Registri Iva] WHERE [IndTipoRecord] = 'D'"), 0);
}

// The periodic carry-overs by the balance: a credit forward as a positive amount, a
// debt under the minimum as a negative one, a debt paid as 0; the period rows
// zeroed, the year's kept; the month's row with the payment data.
TEST_P(LiquidazioneDefinitiva, PeriodicoRiportiERigaDelMese) {
    struct Caso {
        double vendite, acquisti, perPrec;
        double saldo, debitoSottoMinimo;
    };
    b.avar_Anno = Variant("2016");
    // The year's credit of 800 used in each: 100 - 300 - 800, 1020 - 200 - 800, 1600 - 200 - 800.
    for (const Caso& c : {Caso{100, 300, 1000, -1000, 0}, Caso{1020, 200, -20, 20, 20}, Caso{1600, 200, 0, 600, 0}}) {
        SCOPED_TRACE(c.saldo);
        Azienda(0, 5000, 4500, 3000, 25.82);
        cn->Execute("DELETE FROM [Liquidazioni Periodiche]");
        Periodo(c.vendite, c.acquisti);
        cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], "
                    "[CorrispettiviPeriodo], [CorrispettiviAnno]) VALUES ('CV', '7', 0, 500)");
        b.ImportoCreditoAnnuale = Currency::fromDecimalText("800");
        b.ImportoCompensatoDL241 = Currency();
        ASSERT_TRUE(Esegui()) << Avvisi().join('|').toStdString();
        EXPECT_EQ(Azienda("CodIvaPerPrec"), c.perPrec);
        // 4500 + 800 capped at the year's credit.
        EXPECT_EQ(Azienda("CreditoIVAInizioAnnoUt"), 5000);
        EXPECT_EQ(Azienda("PlafondIvaResiduo"), 3000);
        EXPECT_EQ(Azienda("ValoreTotImpComp"), 100);
        EXPECT_EQ(cn->Scalar("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]").toDate().date(),
                  QDate(2016, 6, 30));
        EXPECT_EQ(Valore("SELECT sum([IVA]) FROM [Progressivi Registri Iva] WHERE [IndTipoRecord] = 'D'"), 0);
        EXPECT_EQ(Valore("SELECT sum([IVA]) FROM [Progressivi Registri Iva] WHERE [IndTipoRecord] = 'R'"), 9999);
        EXPECT_EQ(Valore("SELECT [CorrispettiviAnno] FROM [Corrispettivi Ventilazione]"), 500);
        EXPECT_EQ(Mese("06", "Importo_versato"), c.saldo);
        EXPECT_EQ(Mese("06", "DebitoInferioreMinimo"), c.debitoSottoMinimo);
        EXPECT_EQ(Mese("06", "TotaleIVADebito"), c.vendite);
        EXPECT_EQ(Mese("06", "TotaleIVACredito"), c.acquisti);
        EXPECT_EQ(Mese("06", "CreditoUsato"), 800);
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [TipoVersamento] FROM [Liquidazioni Periodiche]")), "C");
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [CodiceAziendaVersam] FROM [Liquidazioni Periodiche]")), "03069");
        // Before 2017 no periodic VAT data.
        EXPECT_EQ(Valore("SELECT count(*) FROM [DatiIVA]"), 0);
        EXPECT_TRUE(liq.AvvisoDatiIva.isEmpty());
        // The same period again is refused before anything.
        ui.messages.clear();
        const QString prima = Tutto();
        EXPECT_FALSE(liq.LiquidazioneIvaBollata(b));
        EXPECT_EQ(cn->TransactionLevel(), 0);
        ASSERT_EQ(Avvisi().size(), 1);
        EXPECT_TRUE(Avvisi()[0].contains("già stata stampata su bollato")) << Avvisi()[0].toStdString();
        EXPECT_EQ(Tutto(), prima);
        cn->Execute("DELETE FROM [Corrispettivi Ventilazione]");
    }
    // An unknown payment kind stores no letter.
    Azienda(0, 0, 0, 0, 25.82);
    Periodo(800, 200);
    pagamento.tipo = Variant(5);
    ASSERT_TRUE(Esegui());
    EXPECT_TRUE(cn->Scalar("SELECT [TipoVersamento] FROM [Liquidazioni Periodiche]").isNull());
}

// The periodic VAT data from 2017: monthly and quarterly keys, the notice handed to
// the caller, the balance to pay or to carry with the debt under the minimum.
TEST_P(LiquidazioneDefinitiva, DatiIvaDal2017) {
    struct Caso {
        const char* regime;
        int mese;
        double vendite, acquisti, perPrec;
        const char* avviso;
        double daVersare, aCredito, debitoPrecedente;
    };
    const Caso casi[] = {
        {"M", 5, 300, 400, -50, "Anno: 2017 - Mese: 5", 0, 50, 50},       // -100 + 50: -50
        {"T", 6, 300, 220, 0, "Anno: 2017 - Trimestre: 2", 80, 0, 0},     // 80
        {"M", 7, 100, 250, 0, "Anno: 2017 - Mese: 7", 0, 150, 0},         // -150
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.avviso);
        Azienda(c.perPrec, 0, 0, 0, 0);
        Periodo(c.vendite, c.acquisti);
        b.avar_Anno = Variant("2017");
        b.avar_RegimeIva = Variant(c.regime);
        b.avar_Mese = Variant(c.mese);
        ASSERT_TRUE(liq.LiquidazioneIvaBollata(b)) << Avvisi().join('|').toStdString();
        // The notice waits for the caller's commit.
        EXPECT_TRUE(liq.AvvisoDatiIva.endsWith(QString::fromLatin1(c.avviso))) << liq.AvvisoDatiIva.toStdString();
        EXPECT_TRUE(liq.AvvisoDatiIva.startsWith("Aggiornati i dati per la comunicazione trimestrale dei dati IVA "
                                                 "richiesta dal 2017.\n\nAnno"));
        EXPECT_TRUE(ui.messages.empty());
        cn->CommitTrans();
        const QString chiave = QStringLiteral(" FROM [DatiIVA] WHERE [Anno] = 2017 AND [Mese] = %1").arg(c.mese);
        EXPECT_EQ(Valore("SELECT [Trimestre]" + chiave), c.mese <= 6 ? 2 : 3);
        EXPECT_EQ(Valore("SELECT [IVAEsigibile]" + chiave), c.vendite);
        EXPECT_EQ(Valore("SELECT [IVADetratta]" + chiave), c.acquisti);
        EXPECT_EQ(Valore("SELECT [ImportoDaVersare]" + chiave), c.daVersare);
        EXPECT_EQ(Valore("SELECT [ImportoACredito]" + chiave), c.aCredito);
        EXPECT_EQ(Valore("SELECT [DebitoPrecedente]" + chiave), c.debitoPrecedente);
    }
    EXPECT_EQ(Valore("SELECT count(*) FROM [DatiIVA]"), 3);
    // The year's credit used this period is the year's, not the previous period's.
    Azienda(40, 1000, 0, 0, 0);
    Periodo(500, 100);
    b.avar_Mese = Variant(8);
    b.avar_RegimeIva = Variant("M");
    b.ImportoCreditoAnnuale = Currency::fromDecimalText("300");
    ASSERT_TRUE(Esegui());
    EXPECT_EQ(Valore("SELECT [CreditoAnnoPrecedente] FROM [DatiIVA] WHERE [Mese] = 8"), 300);
    EXPECT_EQ(Valore("SELECT [CreditoPeriodoPrecedente] FROM [DatiIVA] WHERE [Mese] = 8"), 40);
    EXPECT_EQ(Valore("SELECT [ImportoDaVersare] FROM [DatiIVA] WHERE [Mese] = 8"), 60);
    EXPECT_EQ(Mese("08", "Importo_versato"), 60);
}

// December keeps the base of next year's advance; the year's run sets the credit
// that starts the next year and clears the carry-overs, with no month's row.
TEST_P(LiquidazioneDefinitiva, DicembreEAnno) {
    cn->Execute("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento], [Importo_versato]) VALUES ('14', 100)");
    Azienda(0, 0, 0, 0, 0);
    Periodo(900, 200);
    b.avar_Mese = Variant(12);
    ASSERT_TRUE(Esegui());
    // 700 less the advance paid: 600 paid; the base is the balance before the advance.
    EXPECT_EQ(Mese("12", "Importo_versato"), 600);
    EXPECT_EQ(Azienda("DebitoIvaAnnoPrec"), 700);
    EXPECT_EQ(Azienda("ImpIVACalcoloAcconto"), 700);

    Azienda(300, 0, 700, 0, 0);
    cn->Execute("DELETE FROM [Progressivi Registri Iva]");
    Progressivo("R", "1", "1", "22", 1000, 220);
    Progressivo("R", "2", "1", "22", 10000, 2220);
    b.avar_Mese = Variant(13);
    const double righe = Valore("SELECT count(*) FROM [Liquidazioni Periodiche]");
    ASSERT_TRUE(Esegui());
    // 220 - 2220, less the start-of-year credit used (700), the advance (100) and
    // December's payment (600).
    EXPECT_EQ(liq.Quantita.SaldoLiquidazione.toDouble(), -2000 - 700 - 100 - 600);
    EXPECT_EQ(Azienda("CreditoIVAInizioAnno"), 3400);
    EXPECT_EQ(Azienda("CodIvaPerPrec"), 0);
    EXPECT_EQ(Azienda("CreditoIVAInizioAnnoUt"), 0);
    EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), righe);
    // The year's rows are what the year's run read: they stay.
    EXPECT_EQ(Valore("SELECT sum([IVA]) FROM [Progressivi Registri Iva]"), 2440);
}

// Page numbering on the settlements book: "01" for an empty register number, the
// page numbers printed, the next page stored by the final run only; a book outside
// the five stores nothing. The trial run stores nothing, and the final print leaves
// out the reminder to post the apportioned VAT.
TEST_P(LiquidazioneDefinitiva, NumerazioneEProva) {
    Periodo(800, 200);
    cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], [CorrispettiviPeriodo], "
                "[CorrispettiviAnno]) VALUES ('CV', '3', 110, 110)");
    registri.righe["Registro iva corrispettivi ventilazione totali/3"] = {"'10', 10, 100, 10, 0, 0, 110"};
    b.avar_NumerazionePagine = Variant(true);
    const QString nota = "N.B. Effettuare registrazione in Prima Nota";

    b.avar_ProvaBollato = Variant("P");
    const QString prima = Tutto();
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    EXPECT_EQ(vb::AsText(b.NumRegLiquidazione), "01");
    QStringList stampa = Stampa();
    EXPECT_EQ(stampa.filter(nota).size(), 1);
    cn->CommitTrans();
    EXPECT_EQ(Tutto(), prima);

    b.avar_ProvaBollato = Variant("B");
    b.NumRegLiquidazione = Variant("0");
    ASSERT_TRUE(Esegui()) << Avvisi().join('|').toStdString();
    stampa = Stampa();
    ASSERT_EQ(stampa.size(), 220);
    EXPECT_EQ(stampa.filter(nota).size(), 0);
    EXPECT_TRUE(stampa[1].endsWith("2024/1")) << stampa[1].toStdString();
    EXPECT_TRUE(stampa[111].endsWith("2024/2")) << stampa[111].toStdString();
    EXPECT_EQ(stampa[1].size(), 131);
    EXPECT_EQ(Valore("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'L' AND [NumeroRegistro] = '01' "
                     "AND [Anno] = '2024'"),
              3);

    // A book outside the five: pages from 1, nothing stored.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = NULL");
    Periodo(800, 200);
    b.TipoRegLiquidazione = Variant("7");
    ASSERT_TRUE(Esegui());
    EXPECT_TRUE(Stampa()[1].endsWith("2024/1"));
    EXPECT_EQ(Valore("SELECT count(*) FROM [Numerazione Fogli] WHERE [Numero] > 1"), 1);
}

// Refusals inside the transaction: what the run read changed before it stored
// (another workstation's final print), and a store that fails; both leave every
// table as it was and no transaction. A final run the caller rolls back leaves
// every table as it was too.
TEST_P(LiquidazioneDefinitiva, CambiatiNelFrattempoEGuasti) {
    Periodo(800, 200);
    registri.aOgniChiamata = [&](const QString& chiamata) {
        if (chiamata.startsWith("GetTotaliIvaDifferitaVenditeBol"))
            cn->Execute("UPDATE [Progressivi Registri Iva] SET [IVA] = [IVA] + 1 WHERE [TipoRegistroIva] = '2'");
    };
    EXPECT_FALSE(liq.LiquidazioneIvaBollata(b));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    ASSERT_EQ(Avvisi().size(), 1);
    EXPECT_TRUE(Avvisi()[0].contains("modificati da un'altra postazione")) << Avvisi()[0].toStdString();
    EXPECT_EQ(Azienda("CodIvaPerPrec"), 0);
    EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 0);
    registri.aOgniChiamata = nullptr;

    Periodo(800, 200);
    const QString dopo = Tutto();
    ui.messages.clear();
    b.avar_Anno = Variant("2018");
    b.objDatiIVA = nullptr;
    EXPECT_FALSE(liq.LiquidazioneIvaBollata(b));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    ASSERT_EQ(Avvisi().size(), 1);
    EXPECT_TRUE(Avvisi()[0].startsWith("Errore non gestito. 91")) << Avvisi()[0].toStdString();
    EXPECT_EQ(Tutto(), dopo);

    b.objDatiIVA = &datiIva;
    ASSERT_TRUE(liq.LiquidazioneIvaBollata(b));
    EXPECT_NE(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 0);
    cn->RollbackTrans();
    EXPECT_EQ(Tutto(), dopo);
}

// A final run on a full disk (its work files, the print, numbered or not): nothing
// stored, no transaction left, the cause told, no cut print or work file left in
// Temp; a print to a file of the user's keeps the older one.
TEST_P(LiquidazioneDefinitiva, DiscoPienoNonRegistraNulla) {
    const QString liqiva = vb::AsText(b.nomeFile);
    for (const bool numerata : {true, false})
        for (const qint64 liberi : {qint64(0), qint64(4000), qint64(30000), qint64(-2)}) {
            SCOPED_TRACE(std::to_string(liberi) + (numerata ? " numerata" : ""));
            b.avar_NumerazionePagine = Variant(numerata);
            // -2: only the folder of a print to a file of the user's is full.
            const QString uscita = home.path() + QStringLiteral("/Uscite/LIQ.txt");
            if (liberi == -2) {
                QDir().mkpath(QFileInfo(uscita).absolutePath());
                QFile f(uscita);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("stampa di ieri");
            }
            b.nomeFile = Variant(liberi == -2 ? uscita : liqiva);
            QFile::remove(liqiva);
            Periodo(800, 200);
            const QString prima = Tutto();
            ui.messages.clear();
            if (liberi == -2)
                ScritturaFile::ProvaDiscoPieno(100, QFileInfo(uscita).absolutePath());
            else
                ScritturaFile::ProvaDiscoPieno(liberi);
            bool esito = true;
            QString errore;
            try {
                esito = liq.LiquidazioneIvaBollata(b);
            } catch (const RuntimeError& e) {
                esito = false;
                errore = e.Description();
            }
            ScritturaFile::ProvaDiscoPieno(-1);
            EXPECT_FALSE(esito);
            EXPECT_EQ(cn->TransactionLevel(), 0);
            EXPECT_EQ(Tutto(), prima);
            EXPECT_TRUE(errore.contains("disco pieno") || Avvisi().join('|').contains("disco pieno"))
                << errore.toStdString() << Avvisi().join('|').toStdString();
            EXPECT_EQ(FileTemp(), QStringList());
            if (liberi == -2) {
                QFile f(uscita);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), QByteArray("stampa di ieri"));
            }
        }
    b.nomeFile = Variant(liqiva);
}

// A register left out by its limit keeps its period amounts (and its deferred
// invoices') for a later settlement; the settled ones start again from zero.
TEST_P(LiquidazioneDefinitiva, RegistroEsclusoConservaIlPeriodo) {
    Periodo(800, 200);
    Progressivo("D", "2", "2", "22", 500, 110);
    Progressivo("D", "9", "2", "22", 50, 11);
    Progressivo("D", "9", "1", "22", 50, 11);
    b.NumRegIVAAcquistiLiq = Variant(1);
    ASSERT_TRUE(Esegui());
    EXPECT_EQ(Valore("SELECT sum([IVA]) FROM [Progressivi Registri Iva] WHERE [IndTipoRecord] = 'D' "
                     "AND [NumRegistroIva] = '2'"),
              121);
    EXPECT_EQ(Valore("SELECT sum([IVA]) FROM [Progressivi Registri Iva] WHERE [IndTipoRecord] = 'D' "
                     "AND [NumRegistroIva] = '1'"),
              0);
}

// The advance print: the body with and without the presumed VAT, the payment box,
// the heading; the final mode stores row "14" from the display amount and the page.
TEST_P(LiquidazioneDefinitiva, AccontoIva) {
    ParametriAccontoIva a;
    a.objAnagraficaAzienda = &azienda;
    a.objProgressiviIVA = &progIva;
    a.objNumerazioneFogli = &fogli;
    a.AzRagSoc = Variant("STUDIO BIANCHI");
    a.AzParIva = Variant("09876543210");
    a.nomeFile = p.nomeFile;
    a.avar_ImportoIvaPresunto = Variant("10.000,00");
    a.avar_PercentualeAcconto = Variant("88,00");
    a.avar_TotaleAcconto = Variant("8.800,00");
    a.avar_Anno = Variant("2024");
    a.avar_RighePagina = Variant(40);
    a.objDatiVersamento = &pagamento;
    a.avar_ProvaBollato = Variant("P");
    a.TipoRegLiquidazione = Variant("0");
    a.clientID = Variant("prova");

    const QString b37(37, ' '), regola = QString(36, ' ') + QString(60, '-');
    const auto importo = [&](const char* etichetta, const char* valore) {
        return (b37 + etichetta).leftJustified(70) + QString::fromLatin1(valore).rightJustified(20);
    };
    QStringList corpo = {QString(), regola, importo("Totale acconto .................:", "8.800,00"), regola,
                         b37 + "Cod. Azienda di Credito (o ABI).:    03069",
                         b37 + "Descrizione Azienda di Credito..:    Banca Prova",
                         b37 + "Codice Dipendenza (o CAB).......:    01600",
                         b37 + "Descrizione Dipendenza .........:    Filiale 1",
                         b37 + "Localita' Dipendenza ...........:    Milano",
                         b37 + "Provincia Dipendenza ...........:    MI",
                         b37 + "Data Versamento ................:    16/07/2024", regola};
    for (const bool completa : {false, true}) {
        SCOPED_TRACE(completa);
        a.abool_StampaCompleta = completa;
        ASSERT_TRUE(liq.AccontoIva(a)) << Avvisi().join('|').toStdString();
        EXPECT_EQ(cn->TransactionLevel(), 1);
        cn->CommitTrans();
        const QStringList r = Stampa();
        ASSERT_EQ(r.size(), 40);
        EXPECT_EQ(r[4], QString(26, ' ') + "ANNOTAZIONE ACCONTO I.V.A. ANNO 2024");
        EXPECT_EQ(r[5], QString(131, '='));
        EXPECT_TRUE(r[6].startsWith(" Azienda: ALFA BETA"));
        if (completa)
            corpo = corpo.mid(0, 2) + QStringList{importo("Importo IVA presunto ...........:", "10.000,00"),
                                                  importo("Percentuale acconto ............:", "88,00")} +
                    corpo.mid(2);
        for (int i = 0; i < corpo.size(); ++i) EXPECT_EQ(r[9 + i].toStdString(), corpo[i].toStdString()) << i;
        EXPECT_TRUE(r[38].startsWith("************************  ELABORATO PRESSO : STUDIO BIANCHI"));
    }
    EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 0);
    EXPECT_TRUE(FileTemp() == QStringList{"Liqiva.txt"}) << FileTemp().join(',').toStdString();

    a.avar_ProvaBollato = Variant("B");
    a.avar_NumerazionePagine = true;
    a.NumRegLiquidazione = Variant("");
    ASSERT_TRUE(liq.AccontoIva(a));
    cn->CommitTrans();
    EXPECT_EQ(vb::AsText(a.NumRegLiquidazione), "01");
    EXPECT_TRUE(Stampa()[1].endsWith("2024/1"));
    EXPECT_EQ(Mese("14", "Importo_versato"), 8800);
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [TipoVersamento] FROM [Liquidazioni Periodiche]")), "C");
    EXPECT_EQ(Valore("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'L' AND [NumeroRegistro] = '01'"), 2);

    // An advance that is no amount stops before anything is written.
    a.avar_TotaleAcconto = Variant("otto");
    ui.messages.clear();
    EXPECT_FALSE(liq.AccontoIva(a));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Mese("14", "Importo_versato"), 8800);
}

// What another workstation's final settlement of June stores, or its advance
// print's page of the book.
RAVO_SECONDA_POSTAZIONE(LiquidaGiugno) {
    cn->BeginTrans();
    if (argomenti.value(0) == "acconto") {
        cn->Execute("UPDATE [Numerazione Fogli] SET [Numero] = [Numero] + 2");
    } else {
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = '2024-06-30', [CodIvaPerPrec] = 7");
        cn->Execute("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento], [Importo_versato]) VALUES ('6', 600)");
    }
    cn->CommitTrans();
    return QStringLiteral("fatto");
}

// Another workstation settles June, or prints an advance on the same book, while
// this one's final run is printing: this one stores nothing, the month is settled once.
TEST_P(LiquidazioneDefinitiva, UnaSolaLiquidazioneDelMese) {
    Periodo(800, 200);
    QString esito;
    registri.aOgniChiamata = [&](const QString&) {
        if (!esito.isEmpty()) return;
        SecondaPostazione altra(*this, "LiquidaGiugno");
        esito = altra.Esito();
    };
    EXPECT_FALSE(liq.LiquidazioneIvaBollata(b));
    registri.aOgniChiamata = nullptr;
    EXPECT_EQ(esito, "fatto");
    EXPECT_EQ(cn->TransactionLevel(), 0);
    ASSERT_EQ(Avvisi().size(), 1);
    EXPECT_TRUE(Avvisi()[0].contains("modificati da un'altra postazione")) << Avvisi()[0].toStdString();
    EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 1);
    EXPECT_EQ(Azienda("CodIvaPerPrec"), 7) << "the other's carry-over stays";
    // Run again, the period is seen as settled.
    ui.messages.clear();
    EXPECT_FALSE(liq.LiquidazioneIvaBollata(b));
    ASSERT_EQ(Avvisi().size(), 1);
    EXPECT_TRUE(Avvisi()[0].contains("è già stata stampata su bollato")) << Avvisi()[0].toStdString();

    // The advance: the book moved by another print meanwhile refuses the final print.
    ParametriAccontoIva a;
    a.objAnagraficaAzienda = &azienda;
    a.objProgressiviIVA = &progIva;
    a.objNumerazioneFogli = &fogli;
    a.nomeFile = p.nomeFile;
    a.avar_TotaleAcconto = Variant("8.800,00");
    a.avar_Anno = Variant("2024");
    a.avar_RighePagina = Variant(40);
    a.objDatiVersamento = &pagamento;
    a.avar_ProvaBollato = Variant("B");
    a.avar_NumerazionePagine = true;
    a.TipoRegLiquidazione = Variant("0");
    a.NumRegLiquidazione = Variant("01");
    a.clientID = Variant("prova");
    cn->Execute("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], [Anno], [Serie], "
                "[Numero]) VALUES ('L', '', '01', '2024', '2024', 4)");
    esito.clear();
    azienda.allaLettura = [&] {
        if (!esito.isEmpty()) return;
        SecondaPostazione altra(*this, "LiquidaGiugno", {"acconto"});
        esito = altra.Esito();
    };
    ui.messages.clear();
    EXPECT_FALSE(liq.AccontoIva(a));
    azienda.allaLettura = nullptr;
    EXPECT_EQ(esito, "fatto");
    EXPECT_EQ(cn->TransactionLevel(), 0);
    ASSERT_EQ(Avvisi().size(), 1);
    EXPECT_TRUE(Avvisi()[0].startsWith("La numerazione dei fogli del registro è stata modificata")) << Avvisi()[0].toStdString();
    EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '14'"), 0);
    EXPECT_EQ(Valore("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'L'"), 6);
}

// Another workstation's final print moving the book, its transaction open while
// this one reads the book's page: it tells when it holds the row (a file "bloccata"
// in the folder of argument 0) and commits once this one waits for the row (the
// server kind sees the wait; the file kind gives it a second).
RAVO_SECONDA_POSTAZIONE(SpostaLibroLiquidazione) {
    const QDir cartella(argomenti.value(0));
    cn->BeginTrans();
    cn->Execute("UPDATE [Numerazione Fogli] SET [Numero] = [Numero] + 2, [clientName] = 'altra', [hWnd] = 5");
    QFile segnale(cartella.filePath("bloccata"));
    if (!segnale.open(QIODevice::WriteOnly)) return QStringLiteral("cartella non scrivibile");
    segnale.close();
    if (cn->kind() == db::Kind::PostgreSQL) {
        for (int i = 0; i < 4000; ++i) {
            if (cn->Scalar("SELECT count(*) FROM pg_locks WHERE NOT granted AND "
                           "pg_backend_pid() = ANY (pg_blocking_pids(pid))")
                    .toLong() > 0)
                break;
            QThread::msleep(5);
        }
    } else {
        QThread::msleep(1000);
    }
    cn->CommitTrans();
    return QStringLiteral("fatto");
}

// Two final prints of the same book at once: the one that reads the book while
// the other stores it is refused with the Italian reason, never an unhandled
// error, and stores nothing.
TEST_P(LiquidazioneDefinitiva, LibroSpostatoDuranteLaLettura) {
    Periodo(800, 200);
    b.avar_NumerazionePagine = Variant(true);
    b.NumRegLiquidazione = Variant("01");
    cn->Execute("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], [Anno], [Serie], "
                "[Numero], [clientName], [hWnd]) VALUES ('L', '', '01', '2024', '2024', 4, 'prima', 1)");
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    std::unique_ptr<SecondaPostazione> altra;
    registri.aOgniChiamata = [&](const QString&) {
        if (altra) return;
        altra = std::make_unique<SecondaPostazione>(*this, "SpostaLibroLiquidazione", QStringList{cartella.path()});
        for (int i = 0; i < 6000 && !QFile::exists(QDir(cartella.path()).filePath("bloccata")); ++i)
            QThread::msleep(5);
    };
    const bool esito = liq.LiquidazioneIvaBollata(b);
    registri.aOgniChiamata = nullptr;
    ASSERT_TRUE(altra);
    EXPECT_EQ(altra->Esito(), "fatto");
    for (const QString& a : Avvisi()) EXPECT_FALSE(a.startsWith("Errore non gestito")) << a.toStdString();
    if (esito) cn->CommitTrans();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Valore("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'L'"), esito ? 7 : 6);
    // The server kind's order is certain: this run read the book before the other stored it.
    if (!esito || isPostgres()) {
        EXPECT_FALSE(esito);
        ASSERT_EQ(Avvisi().size(), 1);
        EXPECT_TRUE(Avvisi()[0].contains("modificati da un'altra postazione")) << Avvisi()[0].toStdString();
        EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 0);
    }
}

// Another workstation posting a VAT line of register 1, not printed final: its
// number, register type, competence and VAT dates (ISO) as the arguments.
RAVO_SECONDA_POSTAZIONE(RigaIvaNonStampata) {
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                "[TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataCompetenzaIVA]) "
                "VALUES (?, 'I', '001', 'D', ?, '1', ?, ?)",
                {Variant(argomenti.value(0)), Variant(argomenti.value(1)),
                 Variant(QDate::fromString(argomenti.value(2), Qt::ISODate)),
                 Variant(QDate::fromString(argomenti.value(3), Qt::ISODate))});
    return QStringLiteral("fatto");
}

// Another workstation printing final a collection of June of sales register 1: the
// line marked printed and its VAT added to the period's type-6 progressives, as the
// deferred-VAT print does.
RAVO_SECONDA_POSTAZIONE(IncassoStampatoSuBollato) {
    cn->BeginTrans();
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                "[TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataCompetenzaIVA], [Stringa10indicatori]) "
                "VALUES ('09997', 'I', '001', 'A', '6', '1', ?, ?, 'R         ')",
                {Variant(QDate(2024, 6, 12)), Variant(QDate(2024, 6, 12))});
    cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES ('PI', 'D', '6', '1', '22', 100, 22)");
    cn->CommitTrans();
    return QStringLiteral("fatto");
}

// A purchase, or a payment of a deferred-VAT purchase, posted by another workstation
// while the final settlement prints: the check under the storing transaction finds
// its register not printed final, and nothing is stored. A collection another
// workstation posts and prints final meanwhile changes what the run read: nothing
// stored either.
TEST_P(LiquidazioneDefinitiva, RigaNonStampataDiUnAltraPostazioneDuranteLaStampa) {
    // A purchase of June; a payment of May by competence and of June for VAT; (none)
    // a collection printed final.
    for (const QStringList& riga : {QStringList{"09999", "2", "2024-06-20", "2024-06-20"},
                                    QStringList{"09998", "8", "2024-05-30", "2024-06-02"}, QStringList{}}) {
        SCOPED_TRACE(riga.join(' ').toStdString());
        cn->Execute("DELETE FROM [Prima Nota]");
        ui.messages.clear();
        Periodo(800, 200);
        std::unique_ptr<SecondaPostazione> altra;
        QString esitoAltra;
        registri.aOgniChiamata = [&](const QString&) {
            if (altra) return;
            altra = std::make_unique<SecondaPostazione>(
                *this, riga.isEmpty() ? "IncassoStampatoSuBollato" : "RigaIvaNonStampata", riga);
            esitoAltra = altra->Esito();
        };
        const bool esito = liq.LiquidazioneIvaBollata(b);
        registri.aOgniChiamata = nullptr;
        ASSERT_TRUE(altra);
        EXPECT_EQ(esitoAltra, "fatto");
        EXPECT_FALSE(esito);
        if (esito) cn->CommitTrans();
        EXPECT_EQ(cn->TransactionLevel(), 0);
        ASSERT_EQ(Avvisi().size(), 1);
        EXPECT_TRUE(Avvisi()[0].contains("modificati da un'altra postazione")) << Avvisi()[0].toStdString();
        EXPECT_EQ(Valore("SELECT count(*) FROM [Liquidazioni Periodiche]"), 0);
        EXPECT_EQ(Azienda("CodIvaPerPrec"), 0);
    }
}

} // namespace
RAVO_BOTH_KINDS(LiquidazioneDefinitiva);
} // namespace ravo::test
