// Registration numbers, the series and last-registration counters, and new
// registrations saved at the same time by several connections.
#include "PrimaNotaFixture.h"
#include "SecondaPostazione.h"
#include <tuple>
#include <QHash>
#include <atomic>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

// Another workstation takes the journal's lock and commits.
RAVO_SECONDA_POSTAZIONE(BloccaGiornale) {
    clsPrimaNota pn;
    pn.cn = cn;
    cn->BeginTrans();
    pn.BloccaProgressiviPrimaNota();
    cn->CommitTrans();
    return QStringLiteral("presa");
}

// The series of sales register 01 moved to the number given, inside a save's
// transaction, committed once the first workstation let the counters go.
RAVO_SECONDA_POSTAZIONE(MuoviSerie) {
    clsPrimaNota pn;
    pn.cn = cn;
    cn->BeginTrans();
    pn.AggiornaProgressiviPrimaNota(Variant("00002"), Variant("10/03/2024"), Variant("1"), Variant("01"), Variant("A"),
                                    Variant(argomenti.value(0).toInt()), Variant("10/03/2024"), Variant(0), Variant("PC2"), 2);
    cn->CommitTrans();
    return QStringLiteral("mossa");
}

// Another workstation runs the statement given, in a transaction of its own.
RAVO_SECONDA_POSTAZIONE(EseguiIstruzione) {
    cn->Execute(argomenti.value(0));
    return QStringLiteral("fatto");
}

class Numerazione : public PrimaNotaDb {
protected:
    void Registrazione(int n) { Salva(Riga(QString::number(n), "", "001", "D", "0101001", "1", "01")); }
    QString Serie(const char* tipo, const char* registro, const char* serie) {
        db::Recordset rs;
        rs.Open("SELECT [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo] "
                "WHERE [TipoRegistro] = ? AND [NumeroRegistro] = ? AND coalesce([SerieDocumento], '') = ?",
                cn, db::LockType::ReadOnly, {Variant(tipo), Variant(registro), Variant(serie)});
        if (rs.Eof()) return "none";
        const Variant d = rs.Fields(1).Value();
        return T(rs.Fields(0).Value()) + " " + (d.isNull() ? QString("-") : d.toDate().date().toString("dd/MM/yyyy")) +
               " " + T(rs.Fields(2).Value());
    }
    void NuovaSerie(const char* tipo, const char* registro, const char* serie, int numero, const char* data, int bollato) {
        cn->Execute("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], "
                    "[Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato]) "
                    "VALUES (?, NULL, ?, '000', ?, ?, ?, ?)",
                    {Variant(tipo), Variant(registro), Variant(serie), Variant(numero),
                     Variant(QDate::fromString(data, "dd/MM/yyyy")), Variant(bollato)});
    }
    long Ultima() { return vb::CLng(Leggi("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]")); }
};

TEST_P(Numerazione, NumbersWithGaps) {
    Variant v("");
    EXPECT_EQ(T(pn.GetMaxRegistrazionePrimaNota()), "00000");
    EXPECT_EQ(pn.GetNumeroNuovaRegistrazionePrimaNota().toCurrency(), Currency(1));
    EXPECT_FALSE(pn.RecordSuccessivo(v));
    EXPECT_FALSE(pn.RecordPrecedente(v));

    for (int n = 1; n <= 7; ++n) Registrazione(n);
    pn.CancellaRecord(Variant("00005"));
    EXPECT_EQ(pn.GetNumeroNuovaRegistrazionePrimaNota().toCurrency(), Currency(8));
    EXPECT_EQ(pn.GetNumeroNuovaRegistrazionePrimaNota().type(), Variant::Type::Currency);
    struct Caso {
        bool avanti;
        const char* da;
        bool trovato;
        const char* atteso;
    };
    const Caso casi[] = {
        {true, "00004", true, "00006"}, {false, "00006", true, "00004"}, {true, "00007", false, "00007"},
        {false, "00001", false, "00001"}, {true, "  ", true, "00007"}, {false, "", true, "00001"},
        {true, "4", true, "00006"},   // a number typed without its zeros
    };
    for (const auto& c : casi) {
        Variant n(c.da);
        EXPECT_EQ(c.avanti ? pn.RecordSuccessivo(n) : pn.RecordPrecedente(n), c.trovato) << c.da;
        EXPECT_EQ(T(n), c.atteso) << c.da;
    }
    EXPECT_FALSE(pn.ExistRegistrazione(Variant("00005")));
    EXPECT_TRUE(pn.ExistRegistrazione(Variant(6)));
    EXPECT_EQ(T(pn.GetMaxRegistrazionePrimaNota()), "00007");
    // Deleting the highest makes its number the next one again.
    pn.CancellaRecord(Variant("00007"));
    EXPECT_EQ(pn.GetNumeroNuovaRegistrazionePrimaNota().toCurrency(), Currency(7));
}

// The journal's lock is taken once per transaction and held to its end, also when a
// savepoint that asked for it again is rolled back; a hold taken only inside a
// savepoint rolled back is gone, and asking again takes it anew. Either way a
// second workstation waits for the commit.
TEST_P(Numerazione, BloccoDelGiornaleFinoAlCommit) {
    cn->SetBusyTimeout(30000);
    for (const bool prima : {true, false}) {
        SCOPED_TRACE(prima ? "taken by the transaction first" : "taken first inside a savepoint");
        cn->BeginTrans();
        if (prima) pn.BloccaProgressiviPrimaNota();
        cn->BeginTrans();
        pn.BloccaProgressiviPrimaNota();
        cn->RollbackTrans();
        pn.BloccaProgressiviPrimaNota();
        cn->Sincronizza();   // the server kind sends the lock with the next statement
        SecondaPostazione b(*this, "BloccaGiornale", {}, &ui);
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), QStringLiteral("presa"));
    }
}

TEST_P(Numerazione, SeriesCounters) {
    struct Caso {
        const char* nome;
        const char* tipo;
        int numero;
        const char* data;
        bool conferma;
        bool risultato;
        const char* dopo;   // "number date printed" of the series row
    };
    // Sales register 01, series A: last 7 of 05/03/2024, 40 printed.
    const Caso casi[] = {
        {"smaller", "1", 5, "10/03/2024", true, false, "7 05/03/2024 40"},
        {"earlier date, No", "1", 8, "01/03/2024", false, false, "7 05/03/2024 40"},
        {"earlier date, Yes", "1", 8, "01/03/2024", true, true, "8 01/03/2024 40"},
        {"the same again", "1", 7, "05/03/2024", false, true, "7 05/03/2024 40"},
        {"greater", "3", 9, "06/03/2024", false, true, "9 06/03/2024 40"},
        {"no valid date", "5", 9, "", false, true, "9 - 40"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo]");
        NuovaSerie(c.tipo, "01", "A", 7, "05/03/2024", 40);
        EXPECT_EQ(pn.AggiornaNumeroUltimoDocumento(Variant(c.tipo), Variant("01"), Variant("A"), Variant(c.numero),
                                                   Variant(c.data), c.conferma),
                  c.risultato);
        EXPECT_EQ(Serie(c.tipo, "01", "A"), c.dopo);
    }
    EXPECT_TRUE(ui.messages.empty()) << "the counters never ask: the caller asked before";

    // A series without a row: created with what is given and nothing printed.
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo]");
    EXPECT_TRUE(pn.AggiornaProgressiviPrimaNota(Variant("00003"), Variant("02/03/2024"), Variant("1"), Variant("01"),
                                                Variant("B"), Variant(12), Variant("01/03/2024"), Variant(99),
                                                Variant("PC1"), 5));
    EXPECT_EQ(Serie("1", "01", "B"), "12 01/03/2024 0");
    EXPECT_EQ(Ultima(), 3);
    // A purchase: the protocol and the registration date, series empty.
    pn.AggiornaProgressiviPrimaNota(Variant("00020"), Variant("02/03/2024"), Variant("2"), Variant("01"), Variant("B"),
                                    Variant(12), Variant("01/03/2024"), Variant(41), Variant("PC1"), 5);
    EXPECT_EQ(Serie("2", "01", ""), "41 02/03/2024 0");
    EXPECT_EQ(Ultima(), 20);
    // Types "0" and "4" move only the last registration, which follows the last save.
    for (const char* tipo : {"0", "4"})
        pn.AggiornaProgressiviPrimaNota(Variant("00010"), Variant("02/03/2024"), Variant(tipo), Variant("01"), Variant(""),
                                        Variant(50), Variant("01/03/2024"), Variant(50), Variant("PC1"), 5);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo]"), 2);
    EXPECT_EQ(Ultima(), 10);
    EXPECT_EQ(T(Leggi("SELECT [clientName] FROM [Progressivi Azienda Ravo]")), "PC1");
    // Without a row of the company counters: added.
    cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
    EXPECT_TRUE(pn.AggiornaNumeroUltimaRegistrazione(Variant("00011"), Variant("PC1"), 5));
    EXPECT_EQ(Ultima(), 11);
}

// The same counters moved by a save, inside its transaction (on the server kind by
// one statement sent with the save's others): the same refusals and the same rows,
// a series of old data (a Null key part) moved in its row, a missing one made.
TEST_P(Numerazione, SeriesCountersMovedInsideTheSavesTransaction) {
    struct Caso {
        const char* nome;
        const char* tipo;
        int numero;
        const char* data;
        bool conferma;
        const char* dopo;
    };
    const Caso casi[] = {
        {"smaller", "1", 5, "10/03/2024", true, "7 05/03/2024 40"},
        {"earlier date, No", "1", 8, "01/03/2024", false, "7 05/03/2024 40"},
        {"earlier date, Yes", "1", 8, "01/03/2024", true, "8 01/03/2024 40"},
        {"the same again", "1", 7, "05/03/2024", false, "7 05/03/2024 40"},
        {"the same day", "1", 8, "05/03/2024", false, "8 05/03/2024 40"},
        {"greater", "3", 9, "06/03/2024", false, "9 06/03/2024 40"},
        {"no valid date", "5", 9, "", false, "9 - 40"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo]");
        NuovaSerie(c.tipo, "01", "A", 7, "05/03/2024", 40);
        cn->BeginTrans();
        pn.BloccaProgressiviPrimaNota();
        pn.AggiornaProgressiviPrimaNota(Variant("00004"), Variant("10/03/2024"), Variant(c.tipo), Variant("01"), Variant("A"),
                                        Variant(c.numero), Variant(c.data), Variant(0), Variant("PC1"), 5, c.conferma);
        cn->CommitTrans();
        EXPECT_EQ(Serie(c.tipo, "01", "A"), c.dopo);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo]"), 1);
        EXPECT_EQ(Ultima(), 4);
    }
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo]");
    cn->BeginTrans();
    pn.AggiornaProgressiviPrimaNota(Variant("00005"), Variant("02/03/2024"), Variant("1"), Variant("01"), Variant("B"),
                                    Variant(12), Variant("01/03/2024"), Variant(99), Variant("PC1"), 5);
    cn->CommitTrans();
    EXPECT_EQ(Serie("1", "01", "B"), "12 01/03/2024 0");
    EXPECT_TRUE(ui.messages.empty());
}

// Two workstations moving one series: the second waits for the first's row and
// moves it only forward from what the first stored.
TEST_P(Numerazione, SeriesCounterMovedByTwoWorkstations) {
    for (const auto& [primo, secondo, atteso] : {std::tuple{8, 9, "9"}, std::tuple{9, 8, "9"}}) {
        SCOPED_TRACE(std::to_string(primo) + " then " + std::to_string(secondo));
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo]");
        NuovaSerie("1", "01", "A", 7, "05/03/2024", 0);
        cn->BeginTrans();
        pn.AggiornaProgressiviPrimaNota(Variant("00001"), Variant("10/03/2024"), Variant("1"), Variant("01"), Variant("A"),
                                        Variant(primo), Variant("10/03/2024"), Variant(0), Variant("PC1"), 1);
        // What was sent with the save's statements reaches the server before the next one.
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo]"), 1);
        SecondaPostazione b(*this, "MuoviSerie", {QString::number(secondo)}, &ui);
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), QStringLiteral("mossa"));
        EXPECT_EQ(Serie("1", "01", "A").section(' ', 0, 0), atteso);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo]"), 1);
    }
}

TEST_P(Numerazione, QuestionOfAnEarlierDateComesBeforeTheSave) {
    NuovaSerie("1", "01", "A", 7, "05/03/2024", 0);
    NuovaSerie("2", "02", "", 30, "10/03/2024", 0);
    struct Caso {
        const char* tipo;
        const char* registro;
        int numero;
        const char* dataDoc;
        int protocollo;
        const char* dataReg;
        MsgBoxResult risposta;
        bool atteso;
        const char* testo;   // nullptr: no question
    };
    const Caso casi[] = {
        {"1", "01", 8, "01/03/2024", 0, "10/03/2024", vbNo, false,
         "Il numero del documento '8' che si sta registrando per la serie 'A' ha una data documento inferiore alla data "
         "dell'ultimo documento registrato.\rProseguo ugualmente con l'aggiornamento del numero dell'ultimo documento per "
         "la serie 'A'?"},
        {"1", "01", 8, "01/03/2024", 0, "10/03/2024", vbYes, true, ""},
        {"1", "01", 6, "01/03/2024", 0, "10/03/2024", vbNo, true, nullptr},   // smaller: nothing to ask
        {"1", "01", 8, "06/03/2024", 0, "10/03/2024", vbNo, true, nullptr},
        {"2", "02", 31, "", 31, "09/03/2024", vbNo, false,
         "La registrazione di acquisto che si sta memorizzando ha una data regitrazione inferiore alla data di ultimo "
         "numero di protocollo ma numero di protocollo superiore.\rProseguo ugualmente con l'aggiornamento del protocollo?"},
        {"0", "01", 8, "01/03/2024", 0, "01/01/2024", vbNo, true, nullptr},
    };
    for (const auto& c : casi) {
        ui.messages.clear();
        if (c.testo) ui.answer(c.risposta);
        EXPECT_EQ(pn.DomandaDataInferiore(Variant(c.dataReg), Variant(c.tipo), Variant(c.registro), Variant("A"),
                                          Variant(c.numero), Variant(c.dataDoc), Variant(c.protocollo)),
                  c.atteso)
            << c.tipo << " " << c.numero;
        if (!c.testo) {
            EXPECT_TRUE(ui.messages.empty()) << c.tipo << " " << c.numero;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        if (*c.testo) {
            EXPECT_EQ(ui.messages[0].prompt, c.testo);
        }
        EXPECT_EQ(ui.messages[0].title, "Prima nota") << "the window's caption, not a method's name";
        EXPECT_EQ(ui.messages[0].style, vbYesNo + vbQuestion);
    }
}

// Saves `quante` new registrations of four lines each, numbering in the transaction
// and retrying with the next number when a key is taken.
void SalvaNuove(const db::ConnectionPtr& cn, int quante, int cliente, std::atomic<int>& errori) {
    clsPrimaNota p;
    p.cn = cn;
    bool cancel = false;
    for (int i = 0; i < quante; ++i) {
        for (int tentativo = 0;; ++tentativo) {
            try {
                cn->BeginTrans();
                const QString n = T(p.GetNumeroNuovaRegistrazionePrimaNota());
                auto riga = [&](const char* tipo, const char* r, const char* da, const char* conto, const char* imp) {
                    RigaPrimaNota x = PrimaNotaDb::Riga(n, tipo, r, da, conto, imp, i % 5 == 0 ? "AP" : "01");
                    if (QString(conto) == "0105003") {
                        x.IndClienteFornitore = Variant("C");
                        x.CodClienteFornitore = Variant(QString("%1").arg(cliente, 6, 10, QLatin1Char('0')));
                    }
                    p.SalvaRecord(x, Variant("PC"), cliente, cancel, true);
                };
                riga("", "001", "D", "0105003", "122.01");
                riga("", "002", "A", "0201001", "100.01");
                riga("", "003", "A", "0101002", "22");
                riga("I", "001", "A", "0101002", "22");
                p.AggiornaProgressiviPrimaNota(Variant(n), Variant("01/03/2024"), Variant("1"), Variant("01"), Variant(""),
                                               Variant(i + 1), Variant("01/03/2024"), Variant(0), Variant("PC"), cliente);
                cn->CommitTrans();
                break;
            } catch (const RuntimeError& e) {
                if (cn->TransactionLevel() > 0) cn->RollbackTrans();
                if (tentativo > 20) {
                    ++errori;
                    ADD_FAILURE() << e.Description().toStdString();
                    return;
                }
            }
        }
    }
}

TEST_P(Numerazione, ConcurrentNewRegistrations) {
    // Two workstations: the second asks for a number while the first holds its save open.
    db::ConnectionPtr altra = openAgain();
    clsPrimaNota a;
    a.cn = cn;
    bool cancel = false;
    cn->BeginTrans();
    const QString primo = T(a.GetNumeroNuovaRegistrazionePrimaNota());
    a.SalvaRecord(Riga(primo, "", "001", "D", "0101001", "5", "01"), Variant("A"), 1, cancel, true);
    std::atomic<int> errori{0};
    std::thread t([&] { SalvaNuove(altra, 1, 2, errori); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(errori.load(), 0);
    EXPECT_EQ(primo, "1");   // callers format it; the line stores "00001"
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001'"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'"), 4);

    // A save held open (a question on another workstation) makes the next one wait
    // only for the busy time-out, then fail with 70 for its caller to report.
    cn->BeginTrans();
    a.GetNumeroNuovaRegistrazionePrimaNota();
    altra->SetBusyTimeout(300);
    clsPrimaNota b;
    b.cn = altra;
    try {
        altra->BeginTrans();
        b.GetNumeroNuovaRegistrazionePrimaNota();
        ADD_FAILURE() << "the second save did not wait for the first";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), db::dberr::FileLocked);
    }
    if (altra->TransactionLevel() > 0) altra->RollbackTrans();
    cn->RollbackTrans();
    altra.reset();

    // Eight at once, 200 registrations each: the server kind's case (the file kind
    // takes one writer at a time and lets the others wait out its busy time-out).
    if (!isPostgres()) return;
    Azzera();
    constexpr int kConnessioni = 8, kRegistrazioni = 200;
    std::vector<db::ConnectionPtr> connessioni;
    for (int i = 0; i < kConnessioni; ++i) connessioni.push_back(openAgain());
    std::vector<std::thread> fili;
    for (int i = 0; i < kConnessioni; ++i)
        fili.emplace_back([&, i] { SalvaNuove(connessioni[size_t(i)], kRegistrazioni, i + 1, errori); });
    for (auto& f : fili) f.join();
    connessioni.clear();
    EXPECT_EQ(errori.load(), 0);
    EXPECT_EQ(Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), kConnessioni * kRegistrazioni);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 4 * kConnessioni * kRegistrazioni);
    EXPECT_EQ(T(pn.GetMaxRegistrazionePrimaNota()), "01600");

    // Every balance equals the sum of its lines, recomputed from the journal.
    QHash<QString, QString> attesi, clienti;
    {
        QHash<QString, std::array<Currency, 3>> s, c;
        db::Recordset rs;
        rs.Open("SELECT [ContoPrimaNota], [DareAvere], [ImportoMovimento], [Stringa10indicatori], [CodClienteFornitore] "
                "FROM [Prima Nota]", cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            const bool apertura = T(rs.Fields(3).Value()).mid(2, 1) == "1";
            const bool dare = T(rs.Fields(1).Value()) == "D";
            const Currency imp = rs.Fields(2).Value().toCurrency();
            auto somma = [&](std::array<Currency, 3>& a) {
                if (apertura) a[0] += dare ? imp : -imp;
                else a[dare ? 1 : 2] += imp;
            };
            somma(s[T(rs.Fields(0).Value())]);
            if (!T(rs.Fields(4).Value()).isEmpty()) somma(c[T(rs.Fields(4).Value())]);
        }
        auto testo = [](const std::array<Currency, 3>& a) {
            return a[0].toDecimalText() + "/" + a[1].toDecimalText() + "/" + a[2].toDecimalText();
        };
        for (auto it = s.cbegin(); it != s.cend(); ++it) attesi[it.key()] = testo(it.value());
        for (auto it = c.cbegin(); it != c.cend(); ++it) clienti[it.key()] = testo(it.value());
    }
    EXPECT_EQ(attesi.size(), 3);
    for (auto it = attesi.cbegin(); it != attesi.cend(); ++it) EXPECT_EQ(Saldo(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti]"), 3);
    EXPECT_EQ(clienti.size(), kConnessioni);
    for (auto it = clienti.cbegin(); it != clienti.cend(); ++it)
        EXPECT_EQ(SaldoCliFor("Anagrafica Clienti", it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(Serie("1", "01", ""), QString("%1 01/03/2024 0").arg(kRegistrazioni));
}

// The engine's posting of new registrations by a caller that starts its save again
// after a DuplicateKey (NumeroPrevisto): from the second on, one round trip each on the
// server kind (the counters' lock, the foreseen number's and the kept causals' checks,
// the lines, the balances, the counters and the COMMIT in one flight); a causal not kept
// yet costs its read once. A causal another workstation changed meanwhile refuses the
// flight, and the caller's save again posts under what the causal says now.
TEST_P(Numerazione, UnGiroARegistrazioneConLeCausaliTenute) {
    clsPrimaNota p;
    p.cn = cn;
    p.NumeroPrevisto = true;
    bool cancel = false;
    const auto registra = [&](const char* causale) {
        for (int tentativo = 0; tentativo < 5; ++tentativo) {
            cn->BeginTrans();
            try {
                const QString n = T(p.GetNumeroNuovaRegistrazionePrimaNota());
                p.SalvaRecord(Riga(n, "", "001", "D", "0101001", "10", causale), Variant("PC"), 1, cancel, true);
                p.SalvaRecord(Riga(n, "", "002", "A", "0201001", "10", "01"), Variant("PC"), 1, cancel, true);
                p.AggiornaProgressiviPrimaNota(Variant(n), Variant("01/03/2024"), Variant("0"), Variant("00"), Variant(""),
                                               Variant(0), Variant("01/03/2024"), Variant(0), Variant("PC"), 1);
                cn->CommitTrans();
                return tentativo;
            } catch (const db::DbError& e) {
                if (cn->TransactionLevel() > 0) cn->RollbackTrans();
                if (e.Number() != db::dberr::DuplicateKey) throw;
            }
        }
        ADD_FAILURE() << "not saved in five attempts";
        return -1;
    };
    const auto giri = [&](const char* causale) {
        const quint64 inizio = cn->GiriServer();
        EXPECT_EQ(registra(causale), 0);
        return cn->GiriServer() - inizio;
    };
    registra("01");
    const quint64 attesi = isPostgres() ? 1 : 0;
    EXPECT_EQ(giri("01"), attesi);
    EXPECT_EQ(giri("01"), attesi);
    EXPECT_EQ(giri("AP"), isPostgres() ? 2u : 0u) << "a causal not kept yet: its read";
    EXPECT_EQ(giri("AP"), attesi);
    EXPECT_EQ(Saldo("0101001"), "20/30/0");
    {
        SecondaPostazione b(*this, "EseguiIstruzione",
                            {"UPDATE [Causali Contabili] SET [OperativitaContabile] = '0' WHERE [CodiceCausale] = 'AP'"}, &ui);
        ASSERT_EQ(b.Esito(), QStringLiteral("fatto"));
    }
    const int tentativi = registra("AP");
    if (isPostgres()) {
        EXPECT_GE(tentativi, 1) << "refused in the flight";
    }
    EXPECT_EQ(Saldo("0101001"), "20/40/0") << "posted under the causal as it is now";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'AP' AND "
                    "substr([Stringa10indicatori], 3, 1) = '1'"),
              2);
    EXPECT_EQ(giri("AP"), attesi);
    EXPECT_EQ(Saldo("0101001"), "20/50/0");
    EXPECT_EQ(Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 7);
}

RAVO_BOTH_KINDS(Numerazione);

} // namespace
