// The base of the deductible-maintenance ceiling: which flagged assets enter (an
// ordinary year and the company's first), at which year's value, with their
// deductible share and limit; the error lines; the line format; the empty cases.
#include "DbTest.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "core/modFWRavo.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class BaseManutenzioni : public ravo::test::DbTest {
protected:
    ScriptedUserInterface ui;
    clsCespitiAmm amm;
    clsCespiti ces;
    clsCespitiCategorie cat;
    test::BarraTesti barra;
    int numero = 0;
    qint16 decimaliPrima = 0;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        amm.cn = ces.cn = cat.cn = cn;
        decimaliPrima = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Causali Cespiti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        for (int k : {1, 2, 4, 11})
            cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES (?, ?)"),
                        {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [IndNatura]) VALUES ('MAT', 0), ('IMM', 1)"));
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimaliPrima;
        DbTest::TearDown();
    }
    void Cespite(const char* codice, bool flag = true, const char* categoria = "MAT", double deduc = 0, double limite = 0) {
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria], [FlagManutenzioneContr], "
                                   "[PercDeducFisc], [LimiteAmmortizzFisc]) VALUES (?, ?, ?, ?, ?)"),
                    {Variant(codice), Variant(categoria), Variant(flag ? 1 : 0), Variant(deduc), Variant(limite)});
    }
    void Mov(const char* cespite, const char* causale, const char* data, double fisc) {
        ++numero;
        const Variant d(QDateTime(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd/MM/yyyy")), QTime()));
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                   "[DataCompetenza], [DataDocumento], [Cambio]) VALUES (?, ?, ?, ?, 1)"),
                    {Variant(numero), Variant(causale), d, d});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                                   "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (?, 1, ?, ?, ?)"),
                    {Variant(numero), Variant(cespite), Variant(fisc), Variant(fisc)});
    }
    struct Esito {
        double base = 0;
        QString dati, errori;
    };
    Esito Calcola(qint16 anno, qint16 costituzione) {
        Esito e;
        e.base = amm.GetBaseCalcoloLimiteDeducibilita(&barra, QStringLiteral("PC1"), anno, costituzione, e.dati, e.errori,
                                                      ces, cat);
        return e;
    }
    static QString Riga(const char* codice, int anno, const char* valore, const char* acquisto) {
        return QStringLiteral("Cespite: %1 - Valore cespite al 31/12/%2 : %3 - DataAcq.: %4\r\n")
            .arg(QString::fromLatin1(codice))
            .arg(anno)
            .arg(QString::fromUtf8(valore).leftJustified(16, QLatin1Char(' ')))
            .arg(QString::fromLatin1(acquisto));
    }
};

TEST_P(BaseManutenzioni, AdmissionByYearAndValueAtTheReferenceYear) {
    Cespite("A");                 // bought 2020, revalued in 2023, depreciated
    Mov("A", "K1", "10/05/2020", 10000);
    Mov("A", "K11", "31/12/2022", 1000);
    Mov("A", "K4", "30/09/2023", 500);
    Cespite("B");                 // bought 2023
    Mov("B", "K1", "01/03/2023", 700);
    Cespite("C", true, "MAT", 50);   // sold 2023, half deductible
    Mov("C", "K1", "01/01/2019", 3000);
    Mov("C", "K2", "30/06/2023", 3000);
    Cespite("D");                 // sold 2022
    Mov("D", "K1", "01/01/2019", 500);
    Mov("D", "K2", "30/06/2022", 500);
    Cespite("E", true, "MAT", 0, 1234.5);   // its limit below the cost
    Mov("E", "K1", "02/02/2021", 5000);
    Cespite("F", false);          // not flagged
    Mov("F", "K1", "02/02/2021", 5000);

    Esito e = Calcola(2023, 2010);
    EXPECT_DOUBLE_EQ(e.base, 10000 + 1500 + 1234.5);
    EXPECT_EQ(e.dati.toStdString(), (Riga("A", 2022, "10.000,000", "10/05/2020") + Riga("C", 2022, "1.500,000", "01/01/2019") +
                                     Riga("E", 2022, "1.234,500", "02/02/2021"))
                                        .toStdString());
    EXPECT_TRUE(e.errori.isEmpty());
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Creazione scheda cespite: A")));
    EXPECT_FALSE(barra.testi.contains(QStringLiteral("Creazione scheda cespite: F")));

    // The company's first year: bought in it counts at its own value, sold in it does not.
    Cespite("G");
    Mov("G", "K1", "01/02/2023", 800);
    Mov("G", "K2", "01/10/2023", 800);
    e = Calcola(2023, 2023);
    EXPECT_EQ(e.dati.toStdString(), (Riga("A", 2023, "10.500,000", "10/05/2020") + Riga("B", 2023, "700,000", "01/03/2023") +
                                     Riga("E", 2023, "1.234,500", "02/02/2021"))
                                        .toStdString());
    EXPECT_DOUBLE_EQ(e.base, 10500 + 700 + 1234.5);
}

TEST_P(BaseManutenzioni, ErrorLinesEmptyCasesAndTheWorkTable) {
    // No asset at all: the message, 0, texts untouched.
    Esito e;
    e.dati = QStringLiteral("x");
    e.base = amm.GetBaseCalcoloLimiteDeducibilita(&barra, QStringLiteral("PC1"), 2023, 2010, e.dati, e.errori, ces, cat);
    EXPECT_EQ(e.base, 0);
    EXPECT_EQ(e.dati.toStdString(), "x");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt.toStdString(), "Non è stato trovato nessun cespite per i parametri di selezione indicati");

    Cespite("I", true, "IMM");   // intangible
    Mov("I", "K1", "01/01/2020", 100);
    Cespite("N");                // no purchase
    Mov("N", "K11", "31/12/2020", 10);
    Cespite("U", false);
    Mov("U", "K1", "01/01/2020", 100);
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([ClientName], [numeroRiga], [CodiceCespite], [Anno]) VALUES "
                               "('PC1', 1, 'OLD', 2000), ('PC2', 1, 'OTHER', 2000)")
                    .arg(clsCespitiAmm::TabellaSchede));
    e = Calcola(2023, 2010);
    EXPECT_EQ(e.base, 0);
    EXPECT_TRUE(e.dati.isEmpty());
    EXPECT_EQ(e.errori.toStdString(),
              "Cespite: I - Riscontrato il flag Manutenzioni Contrattuali per un bene immateriale, il cespite non è "
              "considerato nella calcolo.\r\n"
              "Cespite: N - Il cespite ha il flag Manutenzioni Contrattuali ma non ha una data di acquisto, non è stato "
              "considerato nel calcolo.\r\n");
    const auto righe = [&](const char* tag) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [ClientName] = ?").arg(clsCespitiAmm::TabellaSchede),
                                   {Variant(tag)}));
    };
    EXPECT_EQ(righe("PC1"), 0) << "the tag's rows are replaced";
    EXPECT_EQ(righe("PC2"), 1) << "another workstation's rows stay";
}

// Each asset's deductible value rounded once, half away from zero; the base is the
// sum of the values listed.
TEST_P(BaseManutenzioni, DeductibleValuesRoundedOnce) {
    struct Caso {
        double costo, deduc;
        const char* riga;
        double base;
    };
    const Caso casi[] = {
        {1000.03, 50, "500,020", 500.02},       // 500.015
        {48.50, 33.33, "16,170", 16.17},        // 16.16505
        {50.03, 33.33, "16,670", 16.67},        // 16.674999
        {100.01, 12.5, "12,500", 12.5},         // 12.50125
        {100.04, 12.5, "12,510", 12.51},        // 12.505
        {0.01, 50, "0,010", 0.01},              // 0.005
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        for (const char* t : {"Cespiti", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        Cespite("A", true, "MAT", c.deduc);
        Mov("A", "K1", "10/05/2020", c.costo);
        Cespite("B", true, "MAT", c.deduc);
        Mov("B", "K1", "10/05/2020", c.costo);
        const Esito e = Calcola(2023, 2010);
        EXPECT_EQ(e.dati.toStdString(),
                  (Riga("A", 2022, c.riga, "10/05/2020") + Riga("B", 2022, c.riga, "10/05/2020")).toStdString());
        EXPECT_DOUBLE_EQ(e.base, 2 * c.base);
    }
}

RAVO_BOTH_KINDS(BaseManutenzioni);

} // namespace
