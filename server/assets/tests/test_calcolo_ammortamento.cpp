// The depreciation run: the edge cases of a year's fiscal and civil depreciation
// as one table (first year, civil modes, nature, leap year, sales with and without
// their own movements, residuals, evening-out, negative residual, integral flag,
// limit, deductible share), the asset errors, the empty selection, a second run,
// and a failure that leaves nothing written.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "assets/clsCespitiMovimenti.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

struct Esito {
    qint32 righe = 0, numOrd = 0, numAnt = 0, infra = 0;
    QString errori;
};

class CalcoloAmmortamento : public ravo::test::DbTest {
protected:
    ScriptedUserInterface ui;
    clsCespitiAmm amm;
    clsCespiti ces;
    clsCespitiCategorie cat;
    clsCespitiMovimenti mov;
    clsParametriAzienda par;
    test::BarraTesti barra;
    int numero = 100;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        amm.cn = ces.cn = cat.cn = mov.cn = par.cn = cn;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Causali Cespiti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        for (int k = 0; k <= 14; ++k)
            cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES (?, ?)"),
                        {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [IndNatura]) VALUES ('MAT', 0), ('IMM', 1)"));
        cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [PercAbbattimAmmAnno1] = 50"));
    }
    static Variant D(const char* ddmmyyyy) {
        return Variant(QDateTime(QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")), QTime()));
    }
    void Cespite(const char* codice, const char* categoria, double ordFisc = 20, double antFisc = 0, double ordCiv = 20,
                 double limite = 0, double deduc = 0, bool integrale = false) {
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria], [PercAmmOrdFisc], "
                                   "[PercAmmAntFisc], [PercAmmOrdCiv], [LimiteAmmortizzFisc], [PercDeducFisc], "
                                   "[FlagAmmIntegraleFisc], [IndStato]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                    {Variant(codice), Variant(categoria), Variant(ordFisc), Variant(antFisc), Variant(ordCiv),
                     Variant(limite), Variant(deduc), Variant(integrale ? 1 : 0)});
    }
    void Movimento(const char* causale, const char* competenza, const char* cespite, double fisc, double civ,
                   const char* documento = nullptr) {
        ++numero;
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                   "[DataCompetenza], [DataDocumento]) VALUES (?, ?, ?, ?)"),
                    {Variant(numero), Variant(causale), D(competenza), documento ? D(documento) : Variant()});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                                   "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (?, 1, ?, ?, ?)"),
                    {Variant(numero), Variant(cespite), Variant(fisc), Variant(civ)});
    }
    Esito Calcola(qint16 anno, qint16 metodo = 0, qint16 modoCiv = 1, bool infra = false, const QString& filtro = QString()) {
        Esito e;
        QString rif = QStringLiteral("Rif");
        qint16 decimali = 2;
        e.righe = amm.CalcolaAmmortamento(&barra, par, ces, cat, mov, QString(), QString(), filtro, anno, 0, metodo, modoCiv,
                                          e.numOrd, e.numAnt, QStringLiteral("K11"), QStringLiteral("K12"), rif, e.errori,
                                          e.infra, infra, decimali);
        return e;
    }
    // The written depreciation rows: causal, date, fiscal, deductible, civil, description.
    QStringList Righe() {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT t.[CausaleCespiti], t.[DataCompetenza], r.[ImportoMovimentoFisc], "
                               "r.[ImportoMovimentoFiscDed], r.[ImportoMovimentoCiv], r.[DescrizioneSupplem], r.[CodiceCespite] "
                               "FROM [CespitiMovimentiRighe] r JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = "
                               "r.[NumeroMovimento] WHERE t.[CausaleCespiti] IN ('K11', 'K12') AND t.[Note] = 'Rif' "
                               "ORDER BY t.[CausaleCespiti], r.[CodiceCespite]"),
                cn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3/%4/%5 %6")
                       .arg(vb::AsText(rs.Fields(0).Value()),
                            vb::DateValue(rs.Fields(1).Value()).date().toString(QStringLiteral("dd/MM/yyyy")),
                            QString::number(vb::CDbl(rs.Fields(2).Value()), 'f', 2),
                            QString::number(vb::CDbl(rs.Fields(3).Value()), 'f', 2),
                            QString::number(vb::CDbl(rs.Fields(4).Value()), 'f', 2), vb::AsText(rs.Fields(5).Value()));
        return out;
    }
};

TEST_P(CalcoloAmmortamento, EdgeCasesOfOneYear) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        qint16 anno, metodo, modoCiv;
        bool infra;
        QStringList righe;
        qint32 risultato, movimentiInfra;
    };
    const QString ord23 = QStringLiteral("Amm.to ordinario per l'anno 2023");
    const Caso casi[] = {
        {"material, first year from 01/07", [&] { Cespite("A", "MAT"); Movimento("K1", "01/07/2023", "A", 10000, 10000); },
         2023, 0, 1, false, {"K11 31/12/2023 1000.00/1000.00/1008.22 " + ord23}, 1, 0},
        {"civil mode 0", [&] { Cespite("A", "MAT"); Movimento("K1", "01/07/2023", "A", 10000, 10000); },
         2023, 0, 0, false, {"K11 31/12/2023 1000.00/1000.00/504.11 " + ord23}, 1, 0},
        {"intangible", [&] { Cespite("A", "IMM"); Movimento("K1", "01/07/2023", "A", 10000, 10000); },
         2023, 0, 0, false, {"K11 31/12/2023 2000.00/2000.00/1008.22 " + ord23}, 1, 0},
        {"leap year from 01/03/2024", [&] { Cespite("A", "MAT"); Movimento("K1", "01/03/2024", "A", 10000, 10000); },
         2024, 0, 1, false, {"K11 31/12/2024 1000.00/1000.00/1672.13 Amm.to ordinario per l'anno 2024"}, 1, 0},
        {"sold 30/06, own movement",
         [&] { Cespite("A", "MAT"); Movimento("K1", "01/01/2020", "A", 10000, 10000);
               Movimento("K13", "31/12/2022", "A", 6000, 6000); Movimento("K2", "30/06/2023", "A", 1, 1, "30/06/2023"); },
         2023, 0, 1, true, {"K11 30/06/2023 986.30/986.30/986.30 Amm.to ordinario infrannuale"}, 0, 1},
        {"sold 30/06, not asked",
         [&] { Cespite("A", "MAT"); Movimento("K1", "01/01/2020", "A", 10000, 10000);
               Movimento("K13", "31/12/2022", "A", 6000, 6000); Movimento("K2", "30/06/2023", "A", 1, 1, "30/06/2023"); },
         2023, 0, 1, false, {}, 0, 0},
        {"accelerated, sold 30/06: the day factor on both amounts",
         [&] { Cespite("A", "MAT", 20, 20); Movimento("K1", "01/01/2020", "A", 10000, 10000);
               Movimento("K13", "31/12/2022", "A", 4000, 4000); Movimento("K2", "30/06/2023", "A", 1, 1, "30/06/2023"); },
         2023, 1, 1, true,
         {"K11 30/06/2023 986.30/986.30/986.30 Amm.to ordinario infrannuale",
          "K12 30/06/2023 986.30/986.30/0.00 Amm.to anticipato infrannuale"}, 0, 2},
        {"rate 12.5 on 10000.04: 1250.005 rounded once",
         [&] { Cespite("A", "MAT", 12.5, 0, 12.5); Movimento("K1", "01/01/2020", "A", 10000.04, 10000.04); },
         2023, 0, 1, false, {"K11 31/12/2023 1250.01/1250.01/1250.01 " + ord23}, 1, 0},
        {"rate 33.33 and deductible 66.67: each booked amount from the exact chain",
         [&] { Cespite("A", "MAT", 33.33, 0, 33.33, 0, 66.67); Movimento("K1", "01/01/2020", "A", 1234.5, 1234.5); },
         2023, 0, 1, false, {"K11 31/12/2023 411.46/274.32/411.46 " + ord23}, 1, 0},
        {"bought and sold in the year",
         [&] { Cespite("A", "MAT"); Movimento("K1", "01/03/2023", "A", 10000, 10000);
               Movimento("K2", "30/09/2023", "A", 1, 1, "30/09/2023"); },
         2023, 0, 1, true, {"K11 30/09/2023 583.56/583.56/1167.12 Amm.to ordinario infrannuale"}, 0, 1},
        {"residual 500", [&] { Cespite("A", "MAT"); Movimento("K1", "01/01/2020", "A", 10000, 10000);
                               Movimento("K13", "31/12/2022", "A", 9500, 9500); },
         2023, 0, 1, false, {"K11 31/12/2023 500.00/500.00/500.00 " + ord23}, 1, 0},
        {"fully depreciated", [&] { Cespite("A", "MAT"); Movimento("K1", "01/01/2020", "A", 10000, 10000);
                                    Movimento("K13", "31/12/2022", "A", 10000, 10000); },
         2023, 0, 1, false, {}, 0, 0},
        {"evening-out", [&] { Cespite("A", "MAT", 20, 20); Movimento("K1", "01/01/2020", "A", 10000, 10000);
                              Movimento("K13", "31/12/2022", "A", 8000, 0); },
         2023, 1, 1, false,
         {"K11 31/12/2023 1000.00/1000.00/2000.00 " + ord23, "K12 31/12/2023 1000.00/1000.00/0.00 Amm.to anticipato per l'anno 2023"},
         2, 0},
        {"accelerated with residual left", [&] { Cespite("A", "MAT", 20, 20); Movimento("K1", "01/01/2020", "A", 10000, 10000); },
         2023, 1, 1, false,
         {"K11 31/12/2023 2000.00/2000.00/2000.00 " + ord23, "K12 31/12/2023 2000.00/2000.00/0.00 Amm.to anticipato per l'anno 2023"},
         2, 0},
        {"negative residual", [&] { Cespite("A", "MAT"); Movimento("K1", "01/01/2020", "A", 10000, 10000);
                                    Movimento("K13", "31/12/2022", "A", 11000, 11000); },
         2023, 0, 1, false, {"K11 31/12/2023 -1000.00/-1000.00/-1000.00 " + ord23}, 1, 0},
        {"limit", [&] { Cespite("A", "MAT", 20, 0, 20, 18075.99); Movimento("K1", "01/01/2020", "A", 30000, 30000); },
         2023, 0, 1, false, {"K11 31/12/2023 3615.20/3615.20/6000.00 " + ord23}, 1, 0},
        {"deductible 40", [&] { Cespite("A", "MAT", 20, 0, 20, 0, 40); Movimento("K1", "01/01/2020", "A", 10000, 10000); },
         2023, 0, 1, false, {"K11 31/12/2023 2000.00/800.00/2000.00 " + ord23}, 1, 0},
        {"integral flag, first year", [&] { Cespite("A", "MAT", 20, 20, 20, 0, 0, true); Movimento("K1", "01/01/2023", "A", 400, 400); },
         2023, 1, 1, false, {"K11 31/12/2023 400.00/400.00/80.00 " + ord23}, 1, 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        for (const char* t : {"Cespiti", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        k.prepara();
        const Esito e = Calcola(k.anno, k.metodo, k.modoCiv, k.infra);
        EXPECT_EQ(Righe(), k.righe);
        EXPECT_EQ(e.righe, k.risultato);
        EXPECT_EQ(e.infra, k.movimentiInfra);
        EXPECT_EQ(e.errori, QString());
    }
}

TEST_P(CalcoloAmmortamento, IntegralFlagNextYearAndASecondRun) {
    Cespite("A", "MAT", 20, 20, 20, 0, 0, true);
    Movimento("K1", "01/01/2023", "A", 400, 400);
    Esito e = Calcola(2023, 1);
    ASSERT_EQ(e.righe, 1);
    EXPECT_GT(e.numOrd, 0);
    EXPECT_EQ(e.numAnt, 0) << "no accelerated movement";
    e = Calcola(2024, 1);
    EXPECT_EQ(Righe().last(), "K11 31/12/2024 0.00/0.00/80.00 Amm.to ordinario per l'anno 2024")
        << "fiscal 0 after the integral year, civil by its rate";
    // Again for 2024: every asset is listed, nothing is written.
    const QStringList prima = Righe();
    e = Calcola(2024, 1);
    EXPECT_EQ(e.righe, 0);
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(e.errori, QStringLiteral("Cespite: ") + QStringLiteral("A").leftJustified(23) +
                            QStringLiteral(" - Per il periodo elaborato esistono già dei movimenti di ammortamento, per "
                                           "poterli rigenerare vanno eliminati quelli precedenti.\r\n"));
    EXPECT_TRUE(barra.testi.contains("Calcolo ammortamento cespite: A"));
}

TEST_P(CalcoloAmmortamento, AssetErrorsAndEmptySelection) {
    Esito e = Calcola(2023);
    EXPECT_EQ(e.righe, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Non è stato trovato nessun cespite per i parametri di selezione indicati");

    Cespite("E1", "");
    Cespite("E2", "GONE");
    Cespite("E3", "MAT");                                     // no purchase
    Cespite("E4", "MAT");
    Movimento("K1", "01/02/2024", "E4", 100, 100);            // bought after the year
    Cespite("E5", "MAT");
    Movimento("K1", "01/02/2023", "E5", 100, 100);
    Movimento("K2", "01/01/2023", "E5", 1, 1, "15/01/2023"); // sold before the purchase
    Cespite("E6", "MAT");
    Movimento("K1", "01/02/2020", "E6", 100, 100);
    Movimento("K2", "01/01/2022", "E6", 1, 1, "15/01/2022"); // sold earlier
    e = Calcola(2023);
    EXPECT_EQ(e.righe, 0);
    EXPECT_EQ(e.numOrd, 0);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiTestate] WHERE [Note] = 'Rif'"))), "0");
    const QStringList righe = e.errori.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 6);
    EXPECT_EQ(righe[0], QStringLiteral("Cespite: ") + QStringLiteral("E1").leftJustified(23) +
                            QStringLiteral(" - Categoria non indicata quindi impossibile calcolare l'ammortamento."));
    EXPECT_TRUE(righe[1].endsWith(" - La categoria indicata 'GONE' non piu' esistente, impossibile calcolare l'ammortamento."));
    EXPECT_TRUE(righe[2].endsWith(" - Non è stato caricato il movimento di acquisto, impossibile calcolare l'ammortamento."));
    EXPECT_TRUE(righe[3].endsWith(" - Non incluso in quanto acquistato in data 01/02/2024 che è successiva all'anno di elaborazione 2023"));
    EXPECT_TRUE(righe[4].endsWith(" - E' stata caricata una data di dismissione inferiore alla data di acquisto, impossibile calcolare l'ammortamento."));
    EXPECT_TRUE(righe[5].endsWith(" - Risulta dismesso nell'anno 2022, ammortamento non calcolato."));
}

TEST_P(CalcoloAmmortamento, AFailureLeavesNothingWritten) {
    for (const char* c : {"C1", "C2", "C3", "C4"}) {
        Cespite(c, "MAT");
        Movimento("K1", "01/01/2020", c, 1000, 1000);
    }
    ravo::test::RifiutaInserimento(cn, isPostgres(), QStringLiteral("CespitiMovimentiRighe"),
                                   QStringLiteral("CodiceCespite"), QStringLiteral("C3"));
    const QString prima = vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe]")));
    Esito e;
    QString rif = QStringLiteral("Rif");
    qint16 decimali = 2;
    bool dataRegistrata = false;
    EXPECT_ANY_THROW(amm.CalcolaAmmortamento(&barra, par, ces, cat, mov, QString(), QString(), QString(), 2023, 0, 0, 1,
                                             e.numOrd, e.numAnt, QStringLiteral("K11"), QStringLiteral("K12"), rif,
                                             e.errori, e.infra, false, decimali, [&] { dataRegistrata = true; }));
    EXPECT_FALSE(dataRegistrata);
    EXPECT_EQ(e.numOrd, 0) << "no number of a movement that is not stored";
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe]"))), prima);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiTestate] WHERE [Note] = 'Rif'"))), "0");
    // The connection stays usable: the run of the other assets goes through.
    e = Calcola(2023, 0, 1, false, QStringLiteral("C4"));
    EXPECT_EQ(e.righe, 1);
}

// The year's run on connection c: the rows it wrote.
qint32 CalcolaSu(const db::ConnectionPtr& c, qint16 anno) {
    clsCespitiAmm amm;
    clsCespiti ces;
    clsCespitiCategorie cat;
    clsCespitiMovimenti mov;
    clsParametriAzienda par;
    amm.cn = ces.cn = cat.cn = mov.cn = par.cn = c;
    qint32 ord = 0, ant = 0, infra = 0;
    QString rif = QStringLiteral("Rif"), errori;
    qint16 decimali = 2;
    return amm.CalcolaAmmortamento(nullptr, par, ces, cat, mov, QString(), QString(), QString(), anno, 0, 0, 1, ord, ant,
                                   QStringLiteral("K11"), QStringLiteral("K12"), rif, errori, infra, false, decimali);
}

RAVO_SECONDA_POSTAZIONE(CalcolaAnno) { return QString::number(CalcolaSu(cn, qint16(argomenti.value(0).toInt()))); }

// Two runs of one year at once: the second waits for the first's year lock, then
// finds its movements; every asset is depreciated once in the year.
TEST_P(CalcoloAmmortamento, DueStazioniUnAnno) {
    for (const char* c : {"A", "B", "C"}) {
        Cespite(c, "MAT");
        Movimento("K1", "01/01/2023", c, 1000, 1000);
    }
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    ASSERT_EQ(CalcolaSu(cn, 2023), 3);
    ravo::test::SecondaPostazione altra(*this, "CalcolaAnno", {"2023"}, &ui);
    EXPECT_FALSE(altra.Finita(400)) << "the second run waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(altra.Esito(), "0");
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral(
                  "SELECT max(n) FROM (SELECT count(*) AS n FROM [CespitiMovimentiRighe] r JOIN [CespitiMovimentiTestate] t "
                  "ON t.[NumeroMovimento] = r.[NumeroMovimento] WHERE t.[CausaleCespiti] IN ('K11', 'K12') "
                  "GROUP BY r.[CodiceCespite], t.[CausaleCespiti]) x"))),
              1);
    EXPECT_EQ(Righe().size(), 3);
}

RAVO_BOTH_KINDS(CalcoloAmmortamento);

} // namespace
