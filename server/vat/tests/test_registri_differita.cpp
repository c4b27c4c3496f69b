// The deferred-VAT registers on both kinds: the collections and payments of one month
// moved into the progressives of types 6 and 8 by a final run (signed, a
// non-deductible share without VAT), the register's date and the marks; trial and
// second runs store nothing; a month without lines only rewrites the year's codes.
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
#include <gtest/gtest.h>

using namespace ravo;
using ravo::test::Confronta;
using ravo::test::Golden;

namespace {

class RegistriDifferita : public test::DbTest {
protected:
    clsRegistriIva reg;
    clsAnagraficaAzienda azienda;
    clsProgressiviIva progressivi;
    clsPrimaNota primaNota;
    clsProgrNumerazione numerazione;
    clsNumerazioneFogli fogli;
    ScriptedUserInterface ui;
    test::BarraMuta barra;
    int numero = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        modFWRavo::Decimali_importi = 2;
        reg.cn = azienda.cn = progressivi.cn = primaNota.cn = numerazione.cn = fogli.cn = cn;
        for (const char* t : {"Prima Nota", "Codici Iva", "Causali Contabili", "Progressivi Registri Iva"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Percentuale indetraibilità], "
                    "[Codice IVA detraibile], [Flag Fatture Esenti]) VALUES "
                    "('22', 22, 'Iva 22%', 0, NULL, '0'), ('T40', 22, 'Iva 22% indetraibile 40%', 40, '22', '0'), "
                    "('10', 10, 'Iva 10%', 0, NULL, '0')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale]) VALUES "
                    "('IN', '4'), ('IC', '9'), ('PA', ':')");
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    void Riga(const char* tipoRegistro, const char* causale, const char* codice, double imponibile, double imposta,
              const QDate& data = QDate(2024, 5, 10)) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[DataCompetenza], [DataCompetenzaIVA], [NumeroDocumento]) "
                    "VALUES (?, 'I', '001', 'A', ?, '01', ?, ?, ?, ?, ?, ?, 1)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(tipoRegistro),
                     Variant(causale), Variant(codice), Variant(imponibile), Variant(imposta), Variant(data),
                     Variant(data)});
    }
    // The deferred runs print nothing: no heading, no file.
    ParametriRegistroIva Parametri(const char* prova, const char* mese) {
        return {.formAttiva = barra,
                .objAnagraficaAzienda = azienda,
                .objProgressiviIVA = progressivi,
                .objPrimaNota = primaNota,
                .objProgrNumerazione = numerazione,
                .objNumerazioneFogli = fogli,
                .avar_NumeroRegistro = Variant("01"),
                .avar_Mese = Variant(mese),
                .avar_Anno = Variant("2024"),
                .avar_ProvaBollato = Variant(prova),
                .avar_PrefissoTabelleTmp = "_",
                .avar_RighePagina = Variant(110),
                .avar_NumerazionePagine = false,
                .IndOrdinamRegistriIVA = Variant("0"),
                .acur_CreditoIva = Variant(0),
                .clientID = Variant("t"),
                .hWnd = 7};
    }
    bool Vendite(const char* prova, const char* mese = "5") {
        return reg.RegistroIvaDifferitaVendite(Parametri(prova, mese));
    }
    bool Acquisti(const char* prova, const char* mese = "5") {
        return reg.RegistroIvaDifferitaAcquisti(Parametri(prova, mese));
    }
    QStringList Query(const QString& sql) { return test::RigheQuery(cn, sql); }
    QStringList Progressivi() {
        return Query("SELECT [IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], [CodiceIva], [Imponibile], [IVA], "
                     "[DataUltimaStampaBollato] FROM [Progressivi Registri Iva] ORDER BY [IndicatoreFisso], "
                     "[IndTipoRecord], [TipoRegistroIva], [CodiceIva]");
    }
    QStringList Marche() {
        return Query("SELECT [NumeroRegistrazione], substr([Stringa10indicatori], 1, 1) FROM [Prima Nota] "
                     "ORDER BY [NumeroRegistrazione]");
    }
};

// Sales: a collection and the collection of a credit note on one code move type 6
// by their signed sum; trial first, then final, then a second final.
TEST_P(RegistriDifferita, Vendite) {
    Riga("6", "IN", "22", 100, 22);
    Riga("6", "IC", "22", 30, 6.6);
    Riga("6", "IN", "22", 999, 99, QDate(2024, 6, 1));   // next month
    Riga("1", "IN", "22", 999, 99);                      // the ordinary register
    const QStringList marche = Marche();
    ASSERT_TRUE(Vendite("P"));
    EXPECT_TRUE(Progressivi().isEmpty());
    EXPECT_EQ(Marche(), marche);

    cn->BeginTrans();
    ASSERT_TRUE(Vendite("B"));
    cn->CommitTrans();
    EXPECT_EQ(Progressivi(), QStringList({"P2|R|6|00|0|0|31/05/2024", "PI|D|6|22|70|15,4|null", "PI|R|6|22|70|15,4|null"}));
    EXPECT_EQ(Marche().mid(0, 2).join(';'), "00001|R;00002|R");
    EXPECT_NE(Marche()[2].right(1), "R");
    EXPECT_NE(Marche()[3].right(1), "R");
    EXPECT_TRUE(reg.Avvisi.empty());

    cn->BeginTrans();
    ASSERT_TRUE(Vendite("B"));
    cn->CommitTrans();
    EXPECT_EQ(Progressivi(), QStringList({"P2|R|6|00|0|0|31/05/2024", "PI|D|6|22|70|15,4|null", "PI|R|6|22|70|15,4|null"}));
    // The work tables went with the run.
    EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, "_" + clsRegistriIva::TabellaDifferitaVenditeCorpo));
}

// Purchases: a payment on a 40 % code: the non-deductible taxable amount and no VAT
// on the code, the deductible rest on its twin.
TEST_P(RegistriDifferita, AcquistiIndetraibili) {
    Riga("8", "PA", "T40", 100, 22);
    Riga("8", "PA", "10", 50, 5);
    cn->BeginTrans();
    ASSERT_TRUE(Acquisti("B"));
    cn->CommitTrans();
    EXPECT_EQ(Progressivi(), QStringList({"P2|R|8|00|0|0|31/05/2024", "PI|D|8|10|50|5|null", "PI|D|8|22|60|13,2|null",
                                          "PI|D|8|T40|40|0|null", "PI|R|8|10|50|5|null", "PI|R|8|22|60|13,2|null",
                                          "PI|R|8|T40|40|0|null"}));
    EXPECT_EQ(Marche(), QStringList({"00001|R", "00002|R"}));
}

// A month without lines: with year progressives every code is rewritten (a missing
// period row created at 0) and the date stored; without, nothing is stored.
TEST_P(RegistriDifferita, MeseSenzaRighe) {
    cn->BeginTrans();
    ASSERT_TRUE(Vendite("B", "7"));
    ASSERT_TRUE(Acquisti("B", "7"));
    cn->CommitTrans();
    EXPECT_TRUE(Progressivi().isEmpty());

    cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES ('PI', 'R', '8', '01', '10', 80, 8), "
                "('PI', 'R', '8', '02', '22', 1, 1)");
    cn->BeginTrans();
    ASSERT_TRUE(Vendite("B", "7"));
    ASSERT_TRUE(Acquisti("B", "7"));
    cn->CommitTrans();
    EXPECT_EQ(Query("SELECT [IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], "
                    "[Imponibile], [IVA], [DataUltimaStampaBollato] FROM [Progressivi Registri Iva] "
                    "ORDER BY [IndicatoreFisso], [IndTipoRecord], [NumRegistroIva], [CodiceIva]"),
              QStringList({"P2|R|8|01|00|0|0|31/07/2024", "PI|D|8|01|10|0|0|null", "PI|R|8|01|10|80|8|null",
                           "PI|R|8|02|22|1|1|null"}));
    // A month that is not one: an error before anything.
    EXPECT_ANY_THROW(Vendite("B", "13"));
}

RAVO_BOTH_KINDS(RegistriDifferita);

} // namespace
