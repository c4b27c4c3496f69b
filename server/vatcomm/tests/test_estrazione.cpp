// The extraction of the VAT communication from the journal: which lines each kind
// takes and what it writes, refused arguments, all or nothing, two workstations.
#include "SpesometroFixture.h"
#include "RifiutaScrittura.h"
#include "db/DbError.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

// Checks what the three extraction methods of clsSpesometro2013 take from a fixed journal and what
// they leave in the database. SetUp stores the same 22 journal lines for the tests, which then
// extract through s and compare the rows read back by Estratte, Operazioni, Query or Conta. An
// extraction replaces the rows of its own kind, year and period, so the order of calls within a
// test matters: later steps build on rows left by earlier ones. The rebuild of the operations
// comes after an extraction and works on the rows it stored. The last tests add refused inserts, a
// caller's open transaction and a second connection.
class SpesometroEstrazione : public SpesometroDb {
protected:
    void SetUp() override {
        SpesometroDb::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that method, and this one
        // would go on. Without the check the journal would be written to a database that may not
        // be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // 2013: invoice on 31 December, next year's on 1 January, credit notes of
        // the three kinds, VAT codes of each communication kind, a causal and a
        // customer kept out, a black-list customer in February and March, a
        // counterpart without a registry row, receipts and deferred registers.
        Giornale({"00001", "001", "C", "C00001", "31/12/2013", "1", "QFT", "Q22", 100, 22});
        Giornale({"00002", "001", "C", "C00001", "01/01/2014", "1", "QFT", "Q22", 100, 22});
        // The three notes are stored with positive amounts and must come out negative: 100 and 22
        // here become -100 and -22, with the last flag at 1.
        Giornale({"00003", "001", "C", "C00001", "15/03/2013", "5", "QNC", "Q22", 100, 22});
        Giornale({"00004", "001", "C", "C00001", "16/03/2013", "7", "QN8", "Q10", 50, 5});
        Giornale({"00005", "001", "F", "F00001", "17/03/2013", "2", "QN9", "Q22", 10, 2.2});
        Giornale({"00006", "001", "C", "C00001", "18/04/2013", "1", "QFT", "QES", 300, 0});
        Giornale({"00007", "001", "C", "C00001", "19/04/2013", "1", "QFT", "QNE", 400, 0});
        Giornale({"00008", "001", "C", "C00001", "20/04/2013", "1", "QNO", "Q22", 500, 110});
        Giornale({"00009", "001", "C", "C00003", "21/04/2013", "1", "QFT", "Q22", 600, 132});
        // 00010 and 00011 fall on either side of the month's end: period 2 must take the first
        // alone, T1 must take both.
        Giornale({"00010", "001", "C", "C00002", "28/02/2013", "1", "QFT", "Q22", 700, 154});
        Giornale({"00011", "001", "C", "C00002", "01/03/2013", "1", "QFT", "Q22", 800, 176});
        // C99999 has no registry row and QNU no communication kind, yet the line is expected with
        // and without filters, with NULL in place of the joined values. An inner join, or a filter
        // that drops nulls, would lose it.
        Giornale({"00012", "001", "C", "C99999", "20/05/2013", "1", "QFT", "QNU", 900, 0});
        // Registers 3, 4, 6 and 8 keep 00013 to 00016 out of both ordinary extractions, even the
        // one without filters.
        Giornale({"00013", "001", "C", "C00001", "21/05/2013", "3", "QFT", "Q22", 1, 0.22});
        Giornale({"00014", "001", "C", "C00001", "22/05/2013", "4", "QFT", "Q22", 2, 0.44});
        Giornale({"00015", "001", "F", "F00001", "23/05/2013", "6", "QFT", "Q22", 3, 0.66});
        Giornale({"00016", "001", "F", "F00001", "24/05/2013", "8", "QFT", "Q22", 4, 0.88});
        Giornale({"00017", "001", "F", "F00002", "10/06/2013", "9", "QFT", "Q22", 1000, 0});
        Giornale({"00018", "001", "C", "C00004", "11/06/2013", "1", "QFT", "Q22", 1100, 0});
        Giornale({"00019", "001", "F", "F00003", "12/06/2013", "2", "QFT", "Q22", 1200, 0});
        // A period end fixed at the 28th would lose this line and the next from period 2 of 2012.
        Giornale({"00020", "001", "C", "C00002", "29/02/2012", "1", "QFT", "Q22", 1300, 286});
        Giornale({"00021", "001", "F", "F00002", "29/02/2012", "2", "QFT", "Q22", 1400, 0});
        // A black-list customer with VAT code QES: the black-list extraction for T1 leaves its
        // 1500 out, while the unfiltered ordinary one takes it.
        Giornale({"00022", "001", "C", "C00002", "28/02/2013", "1", "QFT", "QES", 1500, 0});
    }
};

// Each kind's selection and the values it writes, as one table.
TEST_P(SpesometroEstrazione, SelezioniDelleTreComunicazioni) {
    // estrai is a function and not a result, so the call runs inside the loop, on the database as
    // the preceding cases left it. righe is in the order in which Estratte returns the rows.
    struct Caso {
        const char* nome;
        std::function<qint32(clsSpesometro2013&)> estrai;
        int tipo, anno;
        const char* periodo;  // nullptr: the whole year
        QStringList righe;
    };
    // registration|period|side|code|name|taxable|VAT|VAT-code kind|subject kind|country|area|black list|San Marino|note
    const Caso casi[] = {
        {"ordinaria con filtri", [](clsSpesometro2013& c) { return c.EstraiDatiSpesometroDaPrimaNota(0, "2013", "ZS"); },
         0, 2013, nullptr,
         {"00001|12|C|C00001|Alfa S.p.A.|100|22|0|0|IT|0|0|0|0",
          "00003|3|C|C00001|Alfa S.p.A.|-100|-22|0|0|IT|0|0|0|1",
          "00004|3|C|C00001|Alfa S.p.A.|-50|-5|0|0|IT|0|0|0|1",
          "00005|3|F|F00001|Fornitore Italia|-10|-2.2|0|0|IT|0|0|0|1",
          "00012|5|C|C99999|NULL|900|0|NULL|0|NULL|NULL|NULL|0|0",
          "00017|6|F|F00002|Fornitore Titano|1000|0|0|2|ZS|2|0|1|0",
          "00018|6|C|C00004|Titano S.A.|1100|0|0|2|ZS|2|0|1|0"}},
        {"ordinaria senza filtri",
         [](clsSpesometro2013& c) { return c.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS", true); }, 0, 2013, nullptr,
         {"00001|12|C|C00001|Alfa S.p.A.|100|22|0|0|IT|0|0|0|0",
          "00003|3|C|C00001|Alfa S.p.A.|-100|-22|0|0|IT|0|0|0|1",
          "00004|3|C|C00001|Alfa S.p.A.|-50|-5|0|0|IT|0|0|0|1",
          "00005|3|F|F00001|Fornitore Italia|-10|-2.2|0|0|IT|0|0|0|1",
          "00006|4|C|C00001|Alfa S.p.A.|300|0|1|0|IT|0|0|0|0",
          "00007|4|C|C00001|Alfa S.p.A.|400|0|4|0|IT|0|0|0|0",
          "00008|4|C|C00001|Alfa S.p.A.|500|110|0|0|IT|0|0|0|0",
          "00009|4|C|C00003|Riservata S.r.l.|600|132|0|0|IT|0|0|0|0",
          "00010|2|C|C00002|Offshore Ltd|700|154|0|2|ZB|2|1|0|0",
          "00011|3|C|C00002|Offshore Ltd|800|176|0|2|ZB|2|1|0|0",
          "00012|5|C|C99999|NULL|900|0|NULL|0|NULL|NULL|NULL|0|0",
          "00017|6|F|F00002|Fornitore Titano|1000|0|0|2|ZS|2|0|1|0",
          "00018|6|C|C00004|Titano S.A.|1100|0|0|2|ZS|2|0|1|0",
          "00019|6|F|F00003|Fornitore Offshore|1200|0|0|2|ZB|2|1|0|0",
          "00022|2|C|C00002|Offshore Ltd|1500|0|1|2|ZB|2|1|0|0"}},
        {"black list T1: ogni riga T1",
         [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"); }, 1, 2013, "T1",
         {"00010|T1|C|C00002|Offshore Ltd|700|154|0|2|ZB|2|1|0|0",
          "00011|T1|C|C00002|Offshore Ltd|800|176|0|2|ZB|2|1|0|0"}},
        {"black list febbraio 2013 fino al 28",
         [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, 2013, "2", "ZS"); }, 1, 2013, "2",
         {"00010|2|C|C00002|Offshore Ltd|700|154|0|2|ZB|2|1|0|0"}},
        {"black list febbraio bisestile fino al 29",
         [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, "2012", Variant(2), "ZS"); }, 1, 2012, "2",
         {"00020|2|C|C00002|Offshore Ltd|1300|286|0|2|ZB|2|1|0|0"}},
        {"black list T2 fornitore", [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, 2013, "t2", "ZS"); },
         1, 2013, "T2", {"00019|T2|F|F00003|Fornitore Offshore|1200|0|0|2|ZB|2|1|0|0"}},
        {"San Marino febbraio bisestile",
         [](clsSpesometro2013& c) { return c.EstraiDatiAcquistiRSMDaPrimaNota(2, 2012, "2", "ZS"); }, 2, 2012, "2",
         {"00021|2|F|F00002|Fornitore Titano|1400|0|0|2|ZS|2|0|1|0"}},
        {"San Marino T2: solo fornitori",
         [](clsSpesometro2013& c) { return c.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "T2", "ZS"); }, 2, 2013, "T2",
         {"00017|T2|F|F00002|Fornitore Titano|1000|0|0|2|ZS|2|0|1|0"}},
        {"San Marino senza codice", [](clsSpesometro2013& c) { return c.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "T2", ""); },
         2, 2013, "T2", {}},
    };
    // The cases share one database. The second ordinary case puts 15 rows in place of the first
    // one's 7. The last San Marino case, without a country code, must return 0 and also empty the
    // T2 selection, where the case before it left 00017.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.estrai(s), c.righe.size());
        // The period narrows the reading too: the T1 rows of kind 1 are still stored when the
        // February case adds its own under 2. Text is normalised before it is stored, so t2 is
        // read back as T2.
        EXPECT_EQ(Estratte(c.tipo, c.anno, nullptr, c.periodo), c.righe);
    }
}

// San Marino marked as a black-list country: kind 2 still takes its purchases,
// kind 1 takes them too, kind 0 with filters no longer does.
TEST_P(SpesometroEstrazione, SanMarinoInBlackList) {
    cn->Execute("UPDATE [Nazioni] SET [Nazione Black List] = 1 WHERE [Codice Nazione] = 'ZS'");
    EXPECT_EQ(s.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "T2", "ZS"), 1);
    EXPECT_EQ(Estratte(2, 2013), (QStringList{"00017|T2|F|F00002|Fornitore Titano|1000|0|0|2|ZS|2|1|1|0"}));
    // T2 now takes three lines: supplier 00017 and customer 00018, both of ZS, join 00019, which
    // is the only one while ZS is off the black list.
    EXPECT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T2", "ZS"), 3);
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione], [FlagSanMarino] FROM [Spesometro2013] WHERE [Tipo] = 1 "
                    "ORDER BY 1"),
              (QStringList{"00017|1", "00018|1", "00019|0"}));
    // With filters, kind 0 drops black-list countries. 00017 and 00018 therefore go, and no row
    // with the San Marino flag may be left.
    s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013] WHERE [Tipo] = 0 AND [FlagSanMarino] <> 0"), 0);
}

// Bad kinds, years and periods extract nothing and delete nothing.
TEST_P(SpesometroEstrazione, ArgomentiRifiutati) {
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 7);
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"), 2);
    ASSERT_EQ(s.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "T2", "ZS"), 1);
    // The snapshot covers the ten rows of the three kinds. It includes the ID, so it would also
    // differ if a refused call deleted rows and wrote equal ones under new IDs.
    const QStringList prima = Query("SELECT [ID], [Tipo], [Periodo] FROM [Spesometro2013] ORDER BY [ID]");
    struct Caso {
        const char* nome;
        std::function<qint32(clsSpesometro2013&)> estrai;
    };
    const Caso casi[] = {
        {"tipo 3", [](clsSpesometro2013& c) { return c.EstraiDatiSpesometroDaPrimaNota(3, 2013, "ZS"); }},
        {"tipo 1 all'ordinaria", [](clsSpesometro2013& c) { return c.EstraiDatiSpesometroDaPrimaNota(1, 2013, "ZS"); }},
        {"anno abc", [](clsSpesometro2013& c) { return c.EstraiDatiSpesometroDaPrimaNota(0, "abc", "ZS"); }},
        {"anno vuoto", [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, "", "T1", "ZS"); }},
        {"periodo 13", [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, 2013, "13", "ZS"); }},
        {"periodo T5", [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, 2013, "T5", "ZS"); }},
        {"periodo 0", [](clsSpesometro2013& c) { return c.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "0", "ZS"); }},
        {"periodo vuoto", [](clsSpesometro2013& c) { return c.EstraiDatiAcquistiRSMDaPrimaNota(2, 2013, "", "ZS"); }},
        {"periodo con apostrofo",
         [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(1, 2013, "1' OR '1'='1", "ZS"); }},
        {"tipo 2 alla black list", [](clsSpesometro2013& c) { return c.EstraiDatiBlackListDaPrimaNota(2, 2013, "T2", "ZS"); }},
        {"tipo 0 a San Marino", [](clsSpesometro2013& c) { return c.EstraiDatiAcquistiRSMDaPrimaNota(0, 2013, "T2", "ZS"); }},
        {"ricostruzione tipo 3", [](clsSpesometro2013& c) { return c.AccodaASpesometro2013RiepilogatoDatiSpesometro(3, 2013); }},
        {"ricostruzione periodo 13",
         [](clsSpesometro2013& c) { return c.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "13"); }},
    };
    // A refusal is a return of 0 and not an exception, which would end the test here. The snapshot
    // is compared after every case, so the trace names the one that touched the rows.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.estrai(s), 0);
        EXPECT_EQ(Query("SELECT [ID], [Tipo], [Periodo] FROM [Spesometro2013] ORDER BY [ID]"), prima);
    }
    EXPECT_TRUE(s.ExistDatiAnnoPeriodo(1, "2013", "T1"));
    // An impossible period or year makes the existence checks answer false, not fail.
    EXPECT_FALSE(s.ExistDatiAnnoPeriodo(1, "2013", "T5"));
    EXPECT_FALSE(s.ExistDatiAnno(0, "abc"));
}

// Kind 1 "T1" and "3" are different selections: each replaces its own rows.
TEST_P(SpesometroEstrazione, PeriodiDistinti) {
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"), 2);
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "3", "ZS"), 1);
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"), 2);
    EXPECT_EQ(Query("SELECT [Periodo], [NumeroRegistrazione] FROM [Spesometro2013] WHERE [Tipo] = 1 ORDER BY 1, 2"),
              (QStringList{"3|00011", "T1|00010", "T1|00011"}));
    // The return value counts the VAT codes changed: QNU has a null kind, so the first call gives
    // 1 and the second finds nothing left to set.
    EXPECT_EQ(s.ForzaTipoOperazioneSpesometroZeroSeNull(), 1);
    EXPECT_EQ(s.ForzaTipoOperazioneSpesometroZeroSeNull(), 0);
    EXPECT_EQ(Conta("SELECT [Tipo operazione spesometro] FROM [Codici Iva] WHERE [Codice IVA] = 'QNU'"), 0);
}

// A failure after the delete leaves the selection as the last extraction made
// it, on its own and inside a caller's transaction that goes on.
TEST_P(SpesometroEstrazione, ErroreLasciaLaSelezione) {
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 7);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 7);
    const QStringList estratte = Estratte(0, 2013), operazioni = Operazioni(0, 2013);
    // Both steps have succeeded once by now, so there is a stored state to compare with. 00017 is
    // one of the seven selected lines, so a new extraction is bound to meet the refusal.
    RifiutaInserimento(cn, isPostgres(), "Spesometro2013", "NumeroRegistrazione", "00017");
    // The same refusal on the operations (the server kind's trigger function is shared).
    if (isPostgres())
        cn->Execute("CREATE TRIGGER rifiuta2 BEFORE INSERT ON \"spesometro2013riepilogato\" FOR EACH ROW "
                    "EXECUTE FUNCTION rifiuta()");
    else
        cn->Execute("CREATE TRIGGER rifiuta2 BEFORE INSERT ON [Spesometro2013Riepilogato] WHEN "
                    "NEW.[NumeroRegistrazione] = '00017' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    EXPECT_ANY_THROW(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"));
    // Level 0 shows that the method closed its own transaction before letting the error out. One
    // left open would take in the statements that follow.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Estratte(0, 2013), estratte);
    EXPECT_ANY_THROW(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013));
    EXPECT_EQ(Operazioni(0, 2013), operazioni);

    // Inside a caller's transaction the failed extraction may undo only its own work: the
    // description changed just before it must survive the commit, and the level must be back at 1.
    cn->BeginTrans();
    cn->Execute("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'Prima' WHERE [CodiceCausale] = 'QFT'");
    EXPECT_ANY_THROW(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"));
    EXPECT_EQ(cn->TransactionLevel(), 1);
    // After an error PostgreSQL refuses further work until a rollback, at least to a savepoint,
    // and a commit in that state rolls everything back. The description found afterwards shows
    // that the failure was contained.
    cn->CommitTrans();
    EXPECT_EQ(Conta("SELECT count(*) FROM [Causali Contabili] WHERE [DescrizioneCausale] = 'Prima'"), 1);
    EXPECT_EQ(Estratte(0, 2013), estratte);
}

// Two workstations extracting one kind and year: the second waits for the first,
// then replaces its rows; one set stays, and the rebuild of each sees it whole.
TEST_P(SpesometroEstrazione, DuePostazioniEstraggono) {
    // A second connection to the same database acts as the other workstation. The long busy
    // timeout makes it wait through the pause below instead of giving up.
    db::ConnectionPtr altra = openAgain();
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    clsSpesometro2013 b;
    b.cn = altra;

    // The first extraction stays uncommitted, so the thread meets it while it is still in
    // progress.
    cn->BeginTrans();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 7);
    std::atomic<bool> fatto{false};
    qint32 righeB = -1, operazioniB = -1;
    std::string errore;
    // An exception leaving a thread's function would end the process, so its text is kept and
    // checked later. The counts and errore are plain variables, read only after the join; fatto is
    // read while the thread runs, hence the atomic.
    std::thread t([&] {
        try {
            righeB = b.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS");
            operazioniB = b.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013);
        } catch (const std::exception& e) {
            errore = e.what();
        }
        fatto = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(fatto.load()) << "the second workstation did not wait";
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 7);
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(errore, "");
    EXPECT_EQ(righeB, 7);
    EXPECT_EQ(operazioniB, 7);
    // Seven and not fourteen: the second extraction removed the first one's rows before adding its
    // own.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013] WHERE [Tipo] = 0 AND [Anno] = 2013"), 7);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = 0 AND [Anno] = 2013"), 7);
    // An operation carries the ID of its extracted row. One left over from the first rebuild would
    // point to a row since deleted and would fall out of the join.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] r INNER JOIN [Spesometro2013] e "
                    "ON e.[ID] = r.[ID]"),
              7);
    altra->Close();
}

// A TEST_P body runs only for the parameters an instantiation supplies, so the tests above depend
// on this line.
RAVO_BOTH_KINDS(SpesometroEstrazione);

} // namespace
