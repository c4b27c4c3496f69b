// The posting of depreciation into the journal: the proposal (grouping by
// category, kind, currency and date, average rates, descriptions), the dates, and
// the registrations written from the proposal rows: lines, screen rows, counters,
// rows skipped; on the server kind, journal entries of another workstation during
// the posting keep their own numbers and every balance equals its lines.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "assets/clsCespitiContabilizza.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace ravo;

namespace {

using P = PropostaContabilizzazione;

// The proposal as a window holds it: the recordset's rows, values kept.
class Proposta : public PropostaContabilizzazione {
public:
    std::vector<std::vector<Variant>> righe;
    std::function<void()> allaLettura;   // runs at each cell read (a second workstation's step)
    int Rows() const override { return int(righe.size()) + 1; }
    Variant Valore(int riga, int colonna) const override {
        if (allaLettura) allaLettura();
        return righe.at(size_t(riga - 1)).at(size_t(colonna));
    }
};

std::string S(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }
std::string S(const QString& t) { return t.toStdString(); }
QString T(const Variant& v) { return v.isNull() ? QStringLiteral("null") : vb::AsText(v).trimmed(); }
QString Imp(const Variant& v) { return vb::Format(v, QStringLiteral("0.00##")); }

class Contabilizza : public ravo::test::DbTest {
protected:
    ScriptedUserInterface ui;
    clsCespitiContabilizza con;
    clsPrimaNota pn;
    clsCausaliContabili cc;
    clsElaboraFatture ef;
    int numero = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        con.cn = pn.cn = cc.cn = ef.cn = cn;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Prima Nota", "Saldi Piano Dei Conti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // A: two accounts of the chart for each side; B: its ordinary fund account is not in the chart.
        cn->Execute(QStringLiteral(
            "INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura], [SottCostoAmmOrd], "
            "[SottFondoAmmOrd], [SottCostoAmmAnt], [SottFondoAmmAnt]) VALUES "
            "('A', 'Impianti', 0, '3401001', '0301001', '3401002', '0301002'), "
            "('B', 'Marchi', 1, '3401002', '0399999', NULL, NULL)"));
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria]) VALUES "
                                   "('A1', 'A'), ('A2', 'A'), ('B1', 'B')"));
    }
    // A movement of one row; causal "11" ordinary, "12" accelerated, "01" purchase.
    void Movimento(const char* causale, const char* data, const char* cespite, double fisc, const char* valuta = "",
                   Variant cambio = Variant::null()) {
        ++numero;
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                   "[DataCompetenza], [CodiceValuta], [Cambio]) VALUES (?, ?, ?, ?, ?)"),
                    {Variant(numero), Variant(causale),
                     Variant(QDateTime(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd/MM/yyyy")), QTime())),
                     Variant(valuta), cambio});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                                   "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (?, 1, ?, ?, 0)"),
                    {Variant(numero), Variant(cespite), Variant(fisc)});
    }
    Proposta Carica(int anno) {
        Proposta p;
        db::Recordset rs;
        const bool trovato = vb::CBool(con.LocalizzaAmmDaContab(rs, Variant(anno)));
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<Variant> r;
            for (int c = 0; c < P::NumeroColonne; ++c) r.push_back(rs.Fields(c).Value());
            p.righe.push_back(std::move(r));
        }
        EXPECT_EQ(trovato, !p.righe.empty());
        return p;
    }
    // Column texts of the proposal: category, kind, debit, credit, amount, descriptions, currency, rate, date.
    static QStringList Testi(const Proposta& p) {
        QStringList out;
        for (const auto& r : p.righe)
            out << T(r[P::colDesNatura]) + " " + T(r[P::colCodiceCategoria]) + " " + T(r[P::colTipoMovimentazione]) +
                       " " + T(r[P::colDesTipoAmm]) + " " + T(r[P::colCDare]) + "/" + T(r[P::colCAvere]) + " " +
                       Imp(r[P::colImporto]) + " [" + T(r[P::colDesCDare]) + "|" + T(r[P::colDesCAvere]) + "] " +
                       T(r[P::colCodiceValuta]) + " " + Imp(r[P::colCambio]) + " " +
                       vb::DateValue(r[P::colDataReg]).date().toString(QStringLiteral("dd/MM/yyyy"));
        return out;
    }
    qint32 Genera(const Proposta& p, qint16 tipo, const QString& data, Variant* numeroCreato = nullptr) {
        Variant n;
        const qint32 k = con.GeneraScritturaPrimaNota(nullptr, pn, cc, ef, p, tipo, data, QStringLiteral("63"),
                                                      QStringLiteral("64"), n, Variant("PC"), 7);
        if (numeroCreato) *numeroCreato = n;
        return k;
    }
    QStringList Righe() {
        QStringList out;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [NumeroRegistrazione], [DataRegistrazione], [NumRigaAVideo], [DareAvere], "
                               "[ContoPrimaNota], [CodiceCausale], [ImportoInValuta], [Valuta], [Cambio] FROM [Prima Nota] "
                               "ORDER BY [NumeroRegistrazione], [NumRigaAVideo], [DareAvere] DESC"),
                cn);
        for (; !rs.Eof(); rs.MoveNext())
            out << T(rs.Fields(0).Value()) + " " + vb::DateValue(rs.Fields(1).Value()).date().toString("dd/MM/yyyy") +
                       " " + T(rs.Fields(2).Value()) + " " + T(rs.Fields(3).Value()) + " " + T(rs.Fields(4).Value()) +
                       " " + T(rs.Fields(5).Value()) + " " + Imp(rs.Fields(6).Value()) + " " + T(rs.Fields(7).Value()) +
                       " " + Imp(rs.Fields(8).Value());
        return out;
    }
    QString Ultima() { return T(cn->Scalar(QStringLiteral("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]"))); }
    // Sub-account balance rows that differ from the sum of their lines.
    qint32 SaldiDiversiDalleRighe() {
        return vb::CLng(cn->Scalar(QStringLiteral(
            "SELECT count(*) FROM [Saldi Piano Dei Conti] s WHERE coalesce(s.[CodiceSottoconto], '') <> '' AND ("
            "round(coalesce(s.[SaldoDarePeriodo], 0), 2) <> round(coalesce((SELECT sum(p.[ImportoMovimento]) FROM [Prima Nota] p "
            "WHERE p.[ContoPrimaNota] = s.[CodiceGruppo] || s.[CodiceConto] || s.[CodiceSottoconto] AND p.[DareAvere] = 'D'), 0), 2) "
            "OR round(coalesce(s.[SaldoAverePeriodo], 0), 2) <> round(coalesce((SELECT sum(p.[ImportoMovimento]) FROM [Prima Nota] p "
            "WHERE p.[ContoPrimaNota] = s.[CodiceGruppo] || s.[CodiceConto] || s.[CodiceSottoconto] AND p.[DareAvere] = 'A'), 0), 2))")));
    }
};

TEST_P(Contabilizza, TwoCategoriesOneRegistrationAndNothingForTheOtherKind) {
    Movimento("11", "31/12/2024", "A1", 600);
    Movimento("11", "31/12/2024", "A2", 400);
    Movimento("11", "31/12/2024", "B1", 500);
    Movimento("11", "31/12/2023", "A1", 77);     // another year
    Movimento("01", "31/12/2024", "A1", 9000);   // not depreciation
    const Proposta p = Carica(2024);
    EXPECT_EQ(S(Testi(p)), S(QStringList{
                            "Materiale A 11 Ammort. Ordin. 3401001/0301001 1000,00 [AMM. COSTI DI IMPIANTO E "
                            "AMPLIAMENTO|F.DO AMM. COSTI DI IMPIANTO E AMPLIAMENTO]  1,00 31/12/2024",
                            "Immateriale B 11 Ammort. Ordin. 3401002/0399999 500,00 [AMM. COSTI DI SVILUPPO|null]  1,00 "
                            "31/12/2024",
                        }));
    db::Recordset date;
    ASSERT_TRUE(con.LocalizzaAmmDaContabRiepilogoDate(date, 2024));
    EXPECT_EQ(vb::DateValue(date.Fields(QStringLiteral("DataReg")).Value()).date(), QDate(2024, 12, 31));
    date.MoveNext();
    EXPECT_TRUE(date.Eof());
    date.Close();

    const QString prima = Ultima();
    Variant n12;
    EXPECT_EQ(Genera(p, 12, "31/12/2024", &n12), 0);
    EXPECT_EQ(vb::CLng(n12), 1) << "the number read is given back, also when nothing is posted";
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_EQ(S(Ultima()), S(prima)) << "no counter moves";

    Variant n11;
    EXPECT_EQ(Genera(p, 11, "31/12/2024", &n11), 2);
    EXPECT_EQ(vb::CLng(n11), 1);
    EXPECT_EQ(S(Righe()), S(QStringList{"00001 31/12/2024 001 D 3401001 63 1000,00  1,00",
                                    "00001 31/12/2024 001 A 0301001 63 1000,00  1,00",
                                    "00001 31/12/2024 002 D 3401002 63 500,00  1,00",
                                    "00001 31/12/2024 002 A 0399999 63 500,00  1,00"}));
    EXPECT_EQ(S(Ultima()), "1");
    EXPECT_EQ(SaldiDiversiDalleRighe(), 0);
    // The unknown sub-account is a warning for after the transaction, not a refusal.
    ASSERT_FALSE(pn.Avvisi.empty());
    EXPECT_TRUE(pn.Avvisi.Elenco()[0].testo.contains("0399999"));
    EXPECT_TRUE(ui.messages.empty()) << "nothing shown by the service";
}

TEST_P(Contabilizza, DatesCurrenciesKindsAndZeroRows) {
    Movimento("11", "30/06/2024", "A1", 120);                          // sold in June
    Movimento("11", "31/12/2024", "A2", 100, "01", Variant(1.5));      // dollars, rate 1.5 and 2.5
    Movimento("11", "31/12/2024", "A2", 50, "01", Variant(2.5));
    Movimento("11", "31/12/2024", "A1", 300, "06", Variant::null());  // euro, no rate: 1
    Movimento("12", "31/12/2024", "A1", 80);
    Movimento("11", "31/12/2024", "B1", 40);                           // B sums to zero
    Movimento("11", "31/12/2024", "B1", -40);
    const Proposta p = Carica(2024);
    const QStringList t = Testi(p);
    ASSERT_EQ(t.size(), 5) << t.join("\n").toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Materiale A 11 Ammort. Ordin. 3401001/0301001 150,00 [AMM. COSTI DI IMPIANTO E "
                                          "AMPLIAMENTO|F.DO AMM. COSTI DI IMPIANTO E AMPLIAMENTO] 01 2,00 31/12/2024")))
        << t.join("\n").toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Materiale A 12 Ammort. Anticip. 3401002/0301002 80,00 [AMM. COSTI DI SVILUPPO|"
                                          "F.DO AMM. COSTI DI SVILUPPO]  1,00 31/12/2024")));
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("Immateriale B 11 Ammort. Ordin. 3401002/0399999 0,00")));

    db::Recordset date;
    ASSERT_TRUE(con.LocalizzaAmmDaContabRiepilogoDate(date, 2024));
    QStringList giorni;
    for (; !date.Eof(); date.MoveNext())
        giorni << vb::DateValue(date.Fields(0).Value()).date().toString(QStringLiteral("dd/MM"));
    date.Close();
    EXPECT_EQ(S(giorni), S(QStringList{"30/06", "31/12"}));

    EXPECT_EQ(Genera(p, 11, "30/06/2024"), 1);
    EXPECT_EQ(Genera(p, 12, "30/06/2024"), 0);
    EXPECT_EQ(Genera(p, 11, "31/12/2024"), 2) << "the zero row of B is not posted";
    EXPECT_EQ(Genera(p, 12, "31/12/2024"), 1);
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 8) << r.join("\n").toStdString();
    EXPECT_EQ(S(r[0]), "00001 30/06/2024 001 D 3401001 63 120,00  1,00");
    // Two currencies of one category: two pairs in the same registration, each at its average rate.
    QStringList seconda = r.mid(2, 4);
    std::sort(seconda.begin(), seconda.end());
    EXPECT_EQ(S(seconda), S(QStringList{"00002 31/12/2024 001 A 0301001 63 150,00 01 2,00",
                                    "00002 31/12/2024 001 D 3401001 63 150,00 01 2,00",
                                    "00002 31/12/2024 002 A 0301001 63 300,00 06 1,00",
                                    "00002 31/12/2024 002 D 3401001 63 300,00 06 1,00"}))
        << "the zero row uses no screen row";
    EXPECT_EQ(S(r[6]), "00003 31/12/2024 001 D 3401002 64 80,00  1,00");
    // The account amount is the currency amount divided by the average rate.
    EXPECT_EQ(S(Imp(cn->Scalar(QStringLiteral("SELECT [ImportoMovimento] FROM [Prima Nota] WHERE [Valuta] = '01' AND "
                                            "[DareAvere] = 'D'")))),
              "75,00");
    EXPECT_EQ(S(Ultima()), "3");
    EXPECT_EQ(SaldiDiversiDalleRighe(), 0);
}

TEST_P(Contabilizza, ChangedSubAccountAndOrderOfTheRowsArePosted) {
    Movimento("11", "31/12/2024", "A1", 1000);
    Movimento("11", "31/12/2024", "B1", 500);
    Proposta p = Carica(2024);
    std::swap(p.righe[0], p.righe[1]);            // sorted by the user
    p.righe[0][P::colCAvere] = Variant("0301002");   // B's fund changed in the row dialog
    EXPECT_EQ(Genera(p, 11, "31/12/2024"), 2);
    EXPECT_EQ(S(Righe()), S(QStringList{"00001 31/12/2024 001 D 3401002 63 500,00  1,00",
                                    "00001 31/12/2024 001 A 0301002 63 500,00  1,00",
                                    "00001 31/12/2024 002 D 3401001 63 1000,00  1,00",
                                    "00001 31/12/2024 002 A 0301001 63 1000,00  1,00"}));
}

TEST_P(Contabilizza, AFailingLineLeavesNoHalfRegistration) {
    Movimento("11", "31/12/2024", "A1", 1000);
    Movimento("11", "31/12/2024", "B1", 500);
    const Proposta p = Carica(2024);
    ravo::test::RifiutaInserimento(cn, isPostgres(), QStringLiteral("Prima Nota"), QStringLiteral("NumRigaAVideo"),
                                   QStringLiteral("002"));
    EXPECT_ANY_THROW(Genera(p, 11, "31/12/2024"));
    EXPECT_TRUE(Righe().isEmpty()) << "the first row's lines are gone with the second's";
    EXPECT_EQ(S(Ultima()), "0");
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Saldi Piano Dei Conti] WHERE "
                                                 "coalesce([SaldoDarePeriodo], 0) <> 0 OR coalesce([SaldoAverePeriodo], 0) <> 0"))),
              0);
}

// The server's backend ending in the middle of the posting (terminated, the server
// restarted): the error shown is the loss, not the rollback's, and nothing is stored.
TEST_P(Contabilizza, AConnectionLostMidPostingShowsTheLoss) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's ended transaction is the data layer's test";
    Movimento("11", "31/12/2024", "A1", 1000);
    Movimento("11", "31/12/2024", "B1", 500);
    const Proposta p = Carica(2024);
    cn->Execute(QStringLiteral("CREATE FUNCTION termina_sessione() RETURNS trigger AS $$ BEGIN "
                               "IF NEW.numrigaavideo = '002' THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                               "PERFORM pg_sleep(5); END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
    cn->Execute(QStringLiteral("CREATE TRIGGER termina BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION "
                               "termina_sessione()"));
    long numero = 0;
    db::CausaErrore causa = db::CausaErrore::Nessuna;
    try {
        Genera(p, 11, "31/12/2024");
    } catch (const db::DbError& e) {
        numero = e.Number();
        causa = e.Causa();
    }
    EXPECT_EQ(numero, db::dberr::ServerUnreachable);
    EXPECT_EQ(causa, db::CausaErrore::ConnessionePersa);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_EQ(S(Ultima()), "0");
}

// A second workstation saves a journal entry while the posting holds its number:
// it waits for the posting's commit and takes the next number; an entry stored
// meanwhile without the counters' lock makes the posting take the next one.
TEST_P(Contabilizza, OtherWorkstationKeepsItsOwnNumber) {
    if (!isPostgres()) GTEST_SKIP() << "one writer at a time on the file kind";
    Movimento("11", "31/12/2024", "A1", 1000);
    Proposta p = Carica(2024);
    db::ConnectionPtr altra = openAgain();
    clsPrimaNota pn2;
    pn2.cn = altra;
    auto riga = [](qint32 n, const char* da, const char* conto) {
        RigaPrimaNota r;
        r.NumeroRegistrazione = Variant(vb::Format(Variant(n), QStringLiteral("00000")));
        r.DataRegistrazione = r.DataCompetenza = Variant(QDateTime(QDate(2024, 5, 2), QTime()));
        r.TipoRigaIvaNormale = Variant(QString());
        r.NumRigaAVideo = Variant("001");
        r.DareAvere = Variant(da);
        r.ContoPrimaNota = Variant(conto);
        r.CodiceCausale = Variant("63");
        r.ImportoMovimento = Variant(Currency(25));
        return r;
    };

    // 1. Locked: the other save waits, then numbers after the posting.
    std::atomic<bool> avviato{false}, finito{false};
    std::string errore;
    qint32 numeroAltro = 0;
    std::thread t;
    p.allaLettura = [&] {
        if (avviato.exchange(true)) return;
        t = std::thread([&] {
            try {
                altra->BeginTrans();
                numeroAltro = vb::CLng(pn2.GetNumeroNuovaRegistrazionePrimaNota());
                bool c = false;
                pn2.SalvaRecord(riga(numeroAltro, "D", "3401001"), Variant("PC2"), 9, c, true);
                pn2.SalvaRecord(riga(numeroAltro, "A", "0301001"), Variant("PC2"), 9, c, true);
                altra->CommitTrans();
            } catch (const std::exception& e) {
                errore = e.what();
                try { altra->RollbackTrans(); } catch (...) {}
            }
            finito = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(finito.load()) << "the other save waits for the posting";
    };
    Variant n;
    EXPECT_EQ(Genera(p, 11, "31/12/2024", &n), 1);
    t.join();
    EXPECT_TRUE(errore.empty()) << errore;
    EXPECT_EQ(vb::CLng(n), 1);
    EXPECT_EQ(numeroAltro, 2);

    // 2. Not locked: a line stored under the number the posting took; the posting moves on.
    p.allaLettura = [&, fatto = false]() mutable {
        if (fatto) return;
        fatto = true;
        altra->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                                      "[NumRigaAVideo], [DareAvere], [ContoPrimaNota], [ImportoMovimento], [clientName]) "
                                      "VALUES ('00003', '', '001', 'D', '0101001', 25, 'PC2')"));
    };
    EXPECT_EQ(Genera(p, 11, "31/12/2024", &n), 1);
    EXPECT_EQ(vb::CLng(n), 4);
    EXPECT_EQ(T(cn->Scalar(QStringLiteral("SELECT [ClientName] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00003'"))),
              "PC2");
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00004'"))), 2);
    EXPECT_EQ(SaldiDiversiDalleRighe(), 0);
    altra->Close();
}

RAVO_BOTH_KINDS(Contabilizza);

} // namespace
