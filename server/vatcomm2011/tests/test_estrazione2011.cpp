// Extraction of a year from the journal, its companions (forcing, folding), the
// all-or-nothing rebuild and two workstations extracting one year.
#include "RifiutaScrittura.h"
#include "Spesometro2011Fixture.h"
#include "runtime/RuntimeError.h"
#include <atomic>
#include <thread>

namespace {

using namespace ravo;
using namespace ravo::test;

class Estrazione2011 : public Spesometro2011Db {
protected:
    void Giornale2011() {
        const Riga righe[] = {
            // two VAT lines of one invoice: one row of 1500
            {"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 1000, 220},
            {"00001", "002", "C", "C00001", "10/01/2011", "1", "QFT", "Q10", 500, 50},
            // credit notes: the sign turned, "C" for a positive line, "D" otherwise
            {"00002", "001", "C", "C00001", "11/01/2011", "5", "QNC", "Q22", 1000, 220},
            {"00003", "001", "C", "C00001", "12/01/2011", "7", "QN8", "Q22", -1000, -220},
            {"00004", "001", "C", "C00002", "13/01/2011", "1", "QFT", "Q22", 900, 198},   // black list
            {"00005", "001", "C", "C00004", "14/01/2011", "1", "QFT", "Q22", 4000, 0},    // non-resident, kind 2
            {"00006", "001", "C", "C00006", "15/01/2011", "1", "QFT", "Q22", 4000, 0},    // kind 3
            {"00007", "001", "C", "C00007", "16/01/2011", "1", "QFT", "Q22", 4000, 880},  // no country: in, the file refuses it
            {"00008", "001", "C", "C00008", "17/01/2011", "1", "QFT", "Q22", 4000, 880},  // unknown country: the same
            {"00009", "001", "C", "C00009", "18/01/2011", "1", "QFT", "Q22", 4000, 880},  // kept out by its registry
            {"00010", "001", "C", "C00001", "19/01/2011", "1", "QNO", "Q22", 4000, 880},  // kept out by its causal
            {"00011", "001", "C", "C00001", "20/01/2011", "1", "QFT", "QES", 4000, 0},    // VAT code excluded
            {"00012", "001", "C", "C00001", "21/01/2011", "1", "QFT", "QNU", 100, 0},     // VAT code without kind
            {"00013", "001", "C", "C00005", "22/01/2011", "1", "QFT", "Q22", 500, 110, 2},
            {"00014", "001", "C", "C00005", "23/01/2011", "1", "QFT", "Q22", 200, 44, 1},
            {"00015", "001", "C", "C00001", "24/01/2011", "2", "QFT", "Q22", 4000, 880},  // purchase register
            {"00016", "001", "F", "F00001", "25/01/2011", "2", "QFT", "Q22", 3000, 660},
            {"00017", "001", "F", "F00003", "26/01/2011", "9", "QFT", "Q22", 3000, 0},    // kind 4
            {"00018", "001", "C", "C00001", "02/01/2012", "1", "QFT", "Q22", 4000, 880},  // next year
            {"00019", "001", "F", "F00002", "31/12/2011", "9", "QN9", "Q22", 700, 0},
            {"00020", "001", "F", "F00001", "01/01/2011", "1", "QFT", "Q22", 3000, 660},  // sales register
        };
        for (const Riga& r : righe) Giornale(r);
    }

    const QStringList atteso = {
        "00001|0|0|C|C00001|Alfa S.p.A.|1500|270|0|||1|1|1",
        "00002|0|0|C|C00001|Alfa S.p.A.|-1000|-220|1|C|C|1|1|2",
        "00003|0|0|C|C00001|Alfa S.p.A.|1000|220|1|D|D|1|1|3",
        "00005|0|2|C|C00004|Titano S.A.|4000|0|0|||1|1|5",
        "00007|0|0|C|C00007|Senza nazione|4000|880|0|||1|1|7",
        "00008|0|0|C|C00008|Nazione ignota|4000|880|0|||1|1|8",
        "00012|0|0|C|C00001|Alfa S.p.A.|100|0|0|||1|1|12",
        "00014|1|1|C|C00005|Rossi Anna|200|44|0|||1|1|14",
        "00016|0|0|F|F00001|Fornitore Italia|3000|660|0|||1|2|16",
        "00019|0|2|F|F00002|Fornitore Titano|-700|0|1|C|C|1|2|19",
    };
};

TEST_P(Estrazione2011, UnaRigaPerDocumentoDelleRigheAmmesse) {
    Giornale2011();
    EXPECT_FALSE(s.ExistDatiAnno(2011));
    EXPECT_EQ(s.EstraiDatiSpesometroDaPrimaNota(Variant("2011")), 10);
    EXPECT_EQ(Riepilogo(2011), atteso);
    // The line kept out by its indicator is copied, not summarised.
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione], [IndSpesometro], [Imponibile] FROM [Spesometro] WHERE [Anno] = 2011 "
                    "ORDER BY [NumeroRegistrazione], [NumRigaAVideo]"),
              QStringList({"00001|0|1000", "00001|0|500", "00002|0|-1000", "00003|0|1000",
                           "00005|0|4000", "00007|0|4000", "00008|0|4000", "00012|0|100", "00013|2|500", "00014|1|200",
                           "00016|0|3000", "00019|0|-700"}));
    EXPECT_TRUE(s.ExistDatiAnno(2011));
    EXPECT_FALSE(s.ExistDatiAnno(2012) && s.ExistDatiAnno(2013));
    EXPECT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2013), 0);
    EXPECT_FALSE(s.ExistDatiAnno(2013));
    EXPECT_EQ(Riepilogo(2011), atteso) << "another year's extraction touched 2011";
}

// The year's bounds are its first and last day: a customer's line registered on
// 1 January is in, one of 1 January of the next year is not.
TEST_P(Estrazione2011, PrimoGennaioDentroEQuelloDopoFuori) {
    Giornale({"00031", "001", "C", "C00001", "01/01/2011", "1", "QFT", "Q22", 4000, 880});
    Giornale({"00032", "001", "C", "C00001", "31/12/2011", "1", "QFT", "Q22", 4100, 902});
    Giornale({"00033", "001", "C", "C00001", "01/01/2012", "1", "QFT", "Q22", 4200, 924});
    Giornale({"00034", "001", "C", "C00001", "31/12/2010", "1", "QFT", "Q22", 4300, 946});
    EXPECT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 2);
    EXPECT_EQ(Riepilogo(2011), QStringList({"00031|0|0|C|C00001|Alfa S.p.A.|4000|880|0|||1|1|31",
                                            "00032|0|0|C|C00001|Alfa S.p.A.|4100|902|0|||1|1|32"}));
    EXPECT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2012), 1);
    EXPECT_EQ(Riepilogo(2012), QStringList({"00033|0|0|C|C00001|Alfa S.p.A.|4200|924|0|||1|1|33"}));
}

TEST_P(Estrazione2011, UnaNuovaEstrazionePerdeLeCorrezioni) {
    Giornale2011();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 10);
    // Forcing touches the invoices only, and only where a value differs.
    EXPECT_EQ(s.ForzaFattureCliente(2011, "C", "C00001", 1, 2), 2);
    EXPECT_EQ(s.ForzaFattureCliente(2011, "C", "C00001", 1, 2), 0);
    EXPECT_EQ(s.ForzaFattureCliente(2011, "C", "C00001", 1, 3), 2);
    EXPECT_EQ(s.ForzaFattureCliente(2012, "C", "C00001", 0, 1), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro riepilogato] WHERE [ModalitaPagamento] = 3"), 2);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro riepilogato] WHERE [TipologiaNV] = 1 AND "
                    "[ModalitaPagamento] = 1"),
              3);
    EXPECT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 10);
    EXPECT_EQ(Riepilogo(2011), atteso);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro] WHERE [Anno] = 2011"), 12);
}

TEST_P(Estrazione2011, AnnoNonValidoNonCancellaNulla) {
    Giornale2011();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 10);
    for (const Variant& anno : {Variant("abc"), Variant(""), Variant::null(), Variant(2011.5)}) {
        EXPECT_THROW(s.EstraiDatiSpesometroDaPrimaNota(anno), RuntimeError) << CellaElenco(anno).toStdString();
        EXPECT_EQ(Riepilogo(2011), atteso);
    }
}

// Folding a note into its invoice: no row, one row, two rows (the lower ID).
TEST_P(Estrazione2011, AccorpaNotaNellaFattura) {
    Giornale2011();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 10);
    bool cancel = false;
    const QDate d(2011, 1, 10);
    EXPECT_FALSE(s.AccorpaNotaVariazioneInFattura("C", "C00001", Variant(d), 99, "A", -1, -1, "P2", 5, cancel));
    EXPECT_FALSE(s.AccorpaNotaVariazioneInFattura("C", "C00001", Variant(d), 1, "B", -1, -1, "P2", 5, cancel));
    EXPECT_EQ(Riepilogo(2011), atteso);
    EXPECT_TRUE(s.AccorpaNotaVariazioneInFattura("C", "C00001", Variant(d), 1, "A", -100.25, -22.055, "P2", 5, cancel));
    EXPECT_EQ(Query("SELECT [Imponibile], [Imposta], [clientName], [hWnd] FROM [Spesometro riepilogato] "
                    "WHERE [NumeroRegistrazione] = '00001'"),
              QStringList({"1399.75|247.945|P2|5"}));
    // A second row of the same document, saved by hand: only the lower ID moves.
    const qint32 id = Salva("", 2011, 0, "C", "C00001", 10, 1, 0, 0, 1, "10/01/2011", "A");
    EXPECT_TRUE(s.AccorpaNotaVariazioneInFattura("C", "C00001", Variant(d), 1, "A", 0.25, 0.055, "P3", 6, cancel));
    EXPECT_EQ(Query("SELECT [Imponibile], [Imposta], [clientName] FROM [Spesometro riepilogato] "
                    "WHERE [NumeroDocumento] = 1 ORDER BY [ID]"),
              QStringList({"1400|248|P3", "10|1|POSTAZIONE1"}));
    EXPECT_GT(id, 0);
}

// A failure in the suppliers' insert undoes the whole run: the year keeps the
// rows of the run before, inside the caller's transaction too.
TEST_P(Estrazione2011, FallimentoASetaLasciaLeRighePrecedenti) {
    Giornale2011();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 10);
    RifiutaInserimento(cn, isPostgres(), "Spesometro", "IndicatoreCliFor", "F");
    EXPECT_ANY_THROW(s.EstraiDatiSpesometroDaPrimaNota(2011));
    EXPECT_EQ(Riepilogo(2011), atteso);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro] WHERE [Anno] = 2011"), 12);
    cn->BeginTrans();
    cn->Execute("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'Prima' WHERE [CodiceCausale] = 'QFT'");
    EXPECT_ANY_THROW(s.EstraiDatiSpesometroDaPrimaNota(2011));
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->CommitTrans();
    EXPECT_EQ(Conta("SELECT count(*) FROM [Causali Contabili] WHERE [DescrizioneCausale] = 'Prima'"), 1);
    EXPECT_EQ(Riepilogo(2011), atteso);
}

TEST_P(Estrazione2011, AnniEdEsclusioneCodiciIva) {
    ListaVoci lista;
    lista.voci << "2010";
    s.InitAnni(lista);
    s.InitAnni(lista);
    EXPECT_EQ(lista.voci, QStringList({"2010", "2010", "2011", "2012", "2010", "2011", "2012"}));
    const qint32 senza = Conta("SELECT count(*) FROM [Codici Iva] WHERE [Tipo operazione spesometro] IS NULL");
    EXPECT_GE(senza, 1);
    EXPECT_EQ(s.ForzaTipoOperazioneSpesometroZeroSeNull(), senza);
    EXPECT_EQ(s.ForzaTipoOperazioneSpesometroZeroSeNull(), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Codici Iva] WHERE [Codice IVA] = 'QES' AND [Tipo operazione spesometro] = 1"), 1);
}

// Two workstations extracting one year: the second waits for the first, then
// replaces its rows; one set stays.
TEST_P(Estrazione2011, DuePostazioniEstraggono) {
    Giornale2011();
    db::ConnectionPtr altra = openAgain();
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    clsSpesometro b;
    b.cn = altra;
    cn->BeginTrans();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 10);
    std::atomic<bool> fatto{false};
    qint32 righeB = -1;
    std::string errore;
    std::thread t([&] {
        try {
            righeB = b.EstraiDatiSpesometroDaPrimaNota(2011);
        } catch (const std::exception& e) {
            errore = e.what();
        }
        fatto = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(fatto.load()) << "the second workstation did not wait";
    // The first one's work is still whole while the second waits.
    EXPECT_EQ(Riepilogo(2011), atteso);
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(errore, "");
    EXPECT_EQ(righeB, 10);
    EXPECT_EQ(Riepilogo(2011), atteso);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro] WHERE [Anno] = 2011"), 12);
    altra->Close();
}

RAVO_BOTH_KINDS(Estrazione2011);

} // namespace
