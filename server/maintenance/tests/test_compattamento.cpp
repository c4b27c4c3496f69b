// The journal compaction: its refusals, the limit date, the history numbers, and
// the balances, which a compaction moves but never changes.
#include "DbTest.h"
#include "core/AvvisiDifferiti.h"
#include "db/DbError.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsCompPrimaNota.h"
#include "maintenance/clsStoricoPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <algorithm>
#include <random>

using namespace ravo;

namespace {

// Title that esegui hands to the compaction and that the refusals are expected to carry back. The
// empty-journal notice is the exception: it comes with a title of its own, checked in
// EmptyJournalHasNothingToCompact.
const QString kCaption = QStringLiteral("Scarica prima nota");

// Stands in for the status bar and keeps the texts in the order they arrive, so that a test can
// look for a progress message after the run. The numeric argument is dropped.
struct Registro : modRavoServer::BarraStato {
    QStringList testi;
    void MsgBar(const QString& t, int) override { testi << t; }
};

// One journal line as a test writes it. The tests fill it with positional brace lists, so the
// order of the fields is part of its contract: a field inserted in the middle would shift the
// values of the existing lists, and a new one belongs at the end with a default.
struct Riga {
    QString conto;
    QString da;
    double importo;
    QString causale = QStringLiteral("T0");
    QString ind{};
    QString cod{};
    // Left invalid, it makes registra use the registration date as the competence date.
    QDate competenza{};
    // The first character marks the line as printed on the VAT register, the second as printed on
    // the journal book. "RG" passes both print checks, " G" is missing from the register, and two
    // blanks are missing from both.
    QString flags = QStringLiteral("RG");
    QString tipo{};   // "I" for a VAT line
};

// Each test posts lines with registra, which go through clsPrimaNota and so update the stored
// balances as a normal save does, then runs the compaction with esegui and reads the tables back
// by SQL. The five objects under test share the fixture's connection, so a transaction opened on
// cn covers whatever they write.
class CompattamentoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns here and does not stop this function
        // by itself. Going on would use a connection that may not have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        for (auto* c : {&pn.cn, &prog.cn, &storico.cn, &saldi.cn, &comp.cn}) *c = cn;
        // Causals T0, T1 and T2 carry operativity 0, 1 and 2, which decides the balance column a
        // line moves: T0 lines go to the debit or credit column, T1 lines to the initial balance,
        // as TwoCustomersOnOneSubAccountAndASecondRun checks.
        for (const char* op : {"0", "1", "2"})
            cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], "
                                       "[OperativitaContabile]) VALUES (?, ?, ?)"),
                        {Variant(QStringLiteral("T") + QLatin1String(op)), Variant(QStringLiteral("PROVA")),
                         Variant(QString::fromLatin1(op))});
        // Customers and suppliers get the same two codes, so a code identifies a subject only
        // together with its C or F indicator. Customers belong to 1501001, suppliers to 2001001.
        for (const char* t : {"Clienti", "Fornitori"})
            for (const char* c : {"000001", "000002"})
                cn->Execute(QStringLiteral("INSERT INTO [Anagrafica %1] ([Codice Cliente], [Ragione Sociale], "
                                           "[SottocontoApparten]) VALUES (?, 'PROVA', ?)")
                                .arg(QLatin1String(t)),
                            {Variant(QString::fromLatin1(c)),
                             Variant(QLatin1String(t) == QLatin1String("Clienti") ? QStringLiteral("1501001")
                                                                                   : QStringLiteral("2001001"))});
    }

    // Saves one registration line by line through SalvaRecord. The ASSERT inside leaves only this
    // function when it fails: the calling test goes on with fewer lines, and its later checks may
    // then fail as a consequence.
    void registra(const QString& numero, const QDate& data, const std::vector<Riga>& righe) {
        // VAT lines and accounting lines are numbered separately. A registration with one of each
        // gives "001" to both, and the line type tells them apart.
        int n[2] = {0, 0};
        for (const Riga& r : righe) {
            RigaPrimaNota p;
            const bool iva = r.tipo == QLatin1String("I");
            p.NumeroRegistrazione = Variant(numero);
            p.DataRegistrazione = Variant(data);
            p.TipoRigaIvaNormale = Variant(r.tipo);
            p.NumRigaAVideo = Variant(QStringLiteral("%1").arg(++n[iva ? 1 : 0], 3, 10, QLatin1Char('0')));
            p.DareAvere = Variant(r.da);
            p.ContoPrimaNota = Variant(r.conto);
            p.IndClienteFornitore = Variant(r.ind);
            p.CodClienteFornitore = Variant(r.cod);
            p.DataCompetenza = Variant(r.competenza.isValid() ? r.competenza : data);
            p.CodiceCausale = Variant(r.causale);
            p.ImportoMovimento = Variant(Currency::fromDouble(r.importo));
            p.Stringa10indicatori = Variant(r.flags);
            p.DescrizioneSupplem = Variant(QStringLiteral("riga ") + numero);
            // Series A and document number 12 are the same on every line;
            // LeapFebruaryAndHistoryNumbers looks for them again in the history rows.
            p.SerieDocumento = Variant(QStringLiteral("A"));
            p.NumeroDocumento = Variant(12);
            bool Cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(p, Variant(QStringLiteral("NODO1")), 10, Cancel));
        }
    }

    // Runs one compaction up to the given month. The default for the last compaction is the empty
    // date mask, which means that the caller knows of none. No transaction is opened here: a test
    // that expects a failure half way has to open one and roll it back itself.
    bool esegui(const QString& mese, const QString& anno, const Variant& ultima = Variant(QStringLiteral("__/__/____")),
                bool forza = false, bool conStorico = true) {
        // Notices pile up across runs. Cleared here, they let avviso() and the size checks speak
        // of the latest run alone.
        avvisi.clear();
        return comp.CompattamentoPrimaNota(&barra, kCaption, pn, prog, storico, saldi, mese, anno, ultima, forza, conStorico,
                                           Variant(QStringLiteral("NODO1")), 10, avvisi);
    }
    qint64 conta(const QString& tabella) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella)));
    }
    // There is no WHERE, so the table is read as holding a single row of counters and dates.
    Variant progressivo(const QString& colonna) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Progressivi Azienda Ravo]").arg(colonna));
    }
    // The stored total of a sub-account, or of a customer or supplier: progressive and period columns.
    Currency totaleSottoconto(const QString& conto) {
        // Progressive and period parts are added together, initial plus debit minus credit for
        // each. Compacting a debit of 100 takes it from the period column to the progressive one,
        // 0 + 100 becoming 100 + 0, and the total stands still. The coalesce calls matter because
        // one Null column would make the whole sum Null. The account is cut as 2, 2 and 3
        // characters: "1501001" gives 15, 01, 001.
        return cn->Scalar(QStringLiteral("SELECT coalesce([SaldoInizialeProgr], 0) + coalesce([DareProgressivo], 0) - "
                                         "coalesce([AvereProgressivo], 0) + coalesce([SaldoInizialePeriodo], 0) + "
                                         "coalesce([SaldoDarePeriodo], 0) - coalesce([SaldoAverePeriodo], 0) FROM "
                                         "[Saldi Piano Dei Conti] WHERE [CodiceGruppo] = ? AND [CodiceConto] = ? AND "
                                         "[CodiceSottoconto] = ?"),
                          {Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4))})
            .toCurrency();
    }
    Currency totaleCliFor(const QString& ind, const QString& cod) {
        // The same sum as for a sub-account, on the registry tables, whose columns have different
        // names. An indicator other than "C" reads the suppliers.
        return cn->Scalar(QStringLiteral("SELECT coalesce([SaldoInizProgress], 0) + coalesce([SaldoDareProgress], 0) - "
                                         "coalesce([SaldoAvereProgress], 0) + coalesce([SaldoInizPeriodo], 0) + "
                                         "coalesce([SaldoDarePeriodo], 0) - coalesce([SaldoAverePeriodo], 0) FROM "
                                         "[Anagrafica %1] WHERE [Codice Cliente] = ?")
                              .arg(ind == QLatin1String("C") ? QStringLiteral("Clienti") : QStringLiteral("Fornitori")),
                          {Variant(cod)})
            .toCurrency();
    }
    // Text of the first notice, or an empty string when the run left none, so a failed expectation
    // shows a mismatch instead of reading the front of an empty list.
    QString avviso() const { return avvisi.empty() ? QString() : avvisi.Elenco().front().testo; }

    ScriptedUserInterface ui;
    Registro barra;
    AvvisiDifferiti avvisi;
    clsPrimaNota pn;
    clsProgAzienda prog;
    clsStoricoPrimaNota storico;
    clsSaldiContabili saldi;
    clsCompPrimaNota comp;
};

// The three registrations hold five lines in all, and every refused run must leave those five, an
// empty history and a counter at zero. One set of data serves all the cases because a refusal
// changes nothing.
TEST_P(CompattamentoTest, RefusalsWriteNothing) {
    registra(QStringLiteral("00001"), QDate(2024, 1, 15),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 100}, {QStringLiteral("1501001"), QStringLiteral("A"), 100}});
    // A VAT line not on its register yet; the accounting lines of the same month are.
    registra(QStringLiteral("00002"), QDate(2024, 2, 10),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 50},
              {QStringLiteral("1501001"), QStringLiteral("A"), 50, QStringLiteral("T0"), {}, {}, {}, QStringLiteral(" G"),
               QStringLiteral("I")}});
    // Not on the journal book, and not on the register.
    registra(QStringLiteral("00003"), QDate(2024, 3, 5),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 70, QStringLiteral("T0"), {}, {}, {}, QStringLiteral("  "),
               QStringLiteral("I")}});
    const QString kGiornale = QStringLiteral("Sono presenti movimenti non stampati su libro giornale. Impossibile continuare.");
    const QString kRegistri = QStringLiteral("Sono presenti movimenti non stampati sui registri. Impossibile continuare.");
    const QString kUltimo = QStringLiteral("La data indicata è inferiore o uguale alla data di ultimo compattamento della "
                                           "prima nota, impossibile proseguire.");
    struct Caso {
        const char* nome;
        QString mese, anno;
        // The last compaction as the caller knows it, in the dd/mm/yyyy form of the input mask.
        Variant ultima;
        QString memorizzata;   // the stored date of the last compaction (another workstation's)
        QString atteso;
    };
    // The month and year stand for the last day of that month. December 2023 ends before the first
    // line of 15 January 2024, while January 2024 ends on the 31st, equal to the last compaction
    // and therefore refused. Up to March both print checks would fail, and the journal book
    // message is the one expected, so that check comes first. Up to February, registration 00003
    // is out of range and only the VAT line of 00002 is left to refuse.
    const Caso casi[] = {
        {"before the first line", "12", "2023", Variant(QStringLiteral("__/__/____")), {},
         QStringLiteral("Non esistono registrazioni di Prima Nota inferiori alla data indicata.")},
        {"equal to the last compaction", "01", "2024", Variant(QStringLiteral("31/01/2024")), {}, kUltimo},
        {"before the last compaction", "01", "2024", Variant(QStringLiteral("29/02/2024")), {}, kUltimo},
        {"stored by another workstation", "01", "2024", Variant(QStringLiteral("__/__/____")), "2024-01-31", kUltimo},
        {"journal book first", "03", "2024", Variant(QStringLiteral("__/__/____")), {}, kGiornale},
        {"unprinted VAT line", "02", "2024", Variant(QStringLiteral("__/__/____")), {}, kRegistri},
        {"month 13", "13", "2024", Variant(QStringLiteral("__/__/____")), {}, QStringLiteral("Valore errato.")},
        {"year 24", "02", "24", Variant(QStringLiteral("__/__/____")), {}, QStringLiteral("Valore errato.")},
        {"year 0000", "02", "0000", Variant(QStringLiteral("__/__/____")), {}, QStringLiteral("Valore errato.")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Written before each case, so a date set for one does not leak into the next. In the
        // workstation case the caller's own date is empty, and the refusal can come only from this
        // stored one.
        cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimoScaricoPN] = ?"),
                    {c.memorizzata.isEmpty() ? Variant::null() : Variant(QDate::fromString(c.memorizzata, Qt::ISODate))});
        EXPECT_FALSE(esegui(c.mese, c.anno, c.ultima));
        // Fatal on purpose: the lines below take the front of the list, which must not be empty.
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_EQ(avviso(), c.atteso);
        EXPECT_EQ(avvisi.Elenco().front().titolo, kCaption);
        EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 5);
        EXPECT_EQ(conta(QStringLiteral("Storico Contabile")), 0);
        EXPECT_EQ(vb::CLng(progressivo(QStringLiteral("ProgressivoXMovimenti"))), 0);
    }
    EXPECT_TRUE(ui.messages.empty()) << "a refusal is the caller's to show";
    // Forced: both checks skipped.
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimoScaricoPN] = NULL"));
    // The run that was refused for March now goes through with the force flag. The five lines are
    // dated by 31 March, so the journal ends up empty.
    EXPECT_TRUE(esegui(QStringLiteral("03"), QStringLiteral("2024"), Variant(QStringLiteral("__/__/____")), true));
    EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 0);
}

TEST_P(CompattamentoTest, PrintChecksReadTheRightLines) {
    // An accounting line is never on a VAT register; a Null flags string is unprinted.
    registra(QStringLiteral("00001"), QDate(2024, 1, 15),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 100, QStringLiteral("T0"), {}, {}, {}, QStringLiteral(" G")}});
    // The flags are " G" on a line whose type is not "I". The missing register mark does not
    // count, and the run succeeds without being forced.
    EXPECT_TRUE(esegui(QStringLiteral("01"), QStringLiteral("2024")));
    registra(QStringLiteral("00002"), QDate(2024, 2, 15),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 100}, {QStringLiteral("2601001"), QStringLiteral("A"), 100}});
    // The first run has already removed registration 00001, so '002' matches just the second line
    // of 00002. Its sister line keeps "RG": one unprinted line is enough to refuse the whole
    // month.
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = NULL WHERE [NumRigaAVideo] = '002'"));
    EXPECT_FALSE(esegui(QStringLiteral("02"), QStringLiteral("2024"), Variant(QStringLiteral("31/01/2024"))));
    EXPECT_EQ(avviso(), QStringLiteral("Sono presenti movimenti non stampati su libro giornale. Impossibile continuare."));
}

TEST_P(CompattamentoTest, EmptyJournalHasNothingToCompact) {
    // December 2024 is a valid month with no earlier compaction, so the refusal comes from the
    // empty table alone. The stored date must stay Null, otherwise a later compaction of the same
    // months would be refused.
    EXPECT_FALSE(esegui(QStringLiteral("12"), QStringLiteral("2024")));
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avviso(), QStringLiteral("Non sono presenti movimenti di prima nota compattabili."));
    EXPECT_EQ(avvisi.Elenco().front().titolo, QStringLiteral("Compattamento prima nota"));
    EXPECT_TRUE(progressivo(QStringLiteral("UltimoScaricoPN")).isNull());
}

TEST_P(CompattamentoTest, LeapFebruaryAndHistoryNumbers) {
    // A history key above the stored counter, which is still 0. New keys must start from 121;
    // numbering from the counter would begin at 1 and could run into keys already in use.
    cn->Execute(QStringLiteral("INSERT INTO [Storico Contabile] ([IDProgressivo], [NumeroRegistrazione]) VALUES (120, '00000')"));
    // Dated on the last day of the limit, which is included. The second line has its competence on
    // 2 March, after the limit, and is still compacted: the registration date decides.
    registra(QStringLiteral("00001"), QDate(2024, 2, 29),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 122},
              {QStringLiteral("1501001"), QStringLiteral("A"), 122, QStringLiteral("T0"), QStringLiteral("C"),
               QStringLiteral("000001"), QDate(2024, 3, 2)}});
    // One day past 29 February, so it stays in the journal. A limit worked out one day too long
    // would take it.
    registra(QStringLiteral("00002"), QDate(2024, 3, 1), {{QStringLiteral("0601001"), QStringLiteral("D"), 5}});
    // Posted last but dated within the limit: lines are chosen by date, not by registration
    // number.
    registra(QStringLiteral("00003"), QDate(2024, 2, 10), {{QStringLiteral("2601001"), QStringLiteral("A"), 7.25}});
    ASSERT_TRUE(esegui(QStringLiteral("02"), QStringLiteral("2024")));
    EXPECT_TRUE(avvisi.empty());
    EXPECT_EQ(vb::CDate(progressivo(QStringLiteral("UltimoScaricoPN"))).date(), QDate(2024, 2, 29));
    // Three lines after key 120 take 121, 122 and 123, and the counter is left on the last key
    // used.
    EXPECT_EQ(vb::CLng(progressivo(QStringLiteral("ProgressivoXMovimenti"))), 123);
    // Together with the count of one below, this proves that 00002 is the line that was kept.
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT min([NumeroRegistrazione]) FROM [Prima Nota]"))),
              QStringLiteral("00002"));
    EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 1);
    struct Atteso {
        qint32 id;
        const char* registrazione;
        const char* conto;
        const char* da;
        double importo;
        QDate competenza;
    };
    // Keys follow the registration number rather than the date: 00001 of 29 February comes before
    // 00003 of 10 February. The competence of 2 March must arrive in the history unchanged.
    const Atteso attesi[] = {{121, "00001", "0601001", "D", 122, QDate(2024, 2, 29)},
                             {122, "00001", "1501001", "A", 122, QDate(2024, 3, 2)},
                             {123, "00003", "2601001", "A", 7.25, QDate(2024, 2, 10)}};
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.id);
        db::Recordset T;
        ASSERT_TRUE(storico.LocalizzaRecord(T, Variant(a.id), Variant(QStringLiteral("NODO1")), 10));
        EXPECT_EQ(vb::AsText(T[QStringLiteral("NumeroRegistrazione")]), QLatin1String(a.registrazione));
        EXPECT_EQ(vb::AsText(T[QStringLiteral("SottocontoMovimento")]), QLatin1String(a.conto));
        EXPECT_EQ(vb::AsText(T[QStringLiteral("DareAvere")]), QLatin1String(a.da));
        EXPECT_EQ(T[QStringLiteral("ImportoMovimento")].toCurrency(), Currency::fromDouble(a.importo));
        EXPECT_EQ(vb::CDate(T[QStringLiteral("DataCompetenza")]).date(), a.competenza);
        EXPECT_EQ(vb::AsText(T[QStringLiteral("CausaleContabile")]), QStringLiteral("T0"));
        EXPECT_EQ(vb::AsText(T[QStringLiteral("SerieDocumento")]), QStringLiteral("A"));
        EXPECT_EQ(vb::CLng(T[QStringLiteral("NumeroDocumento")]), 12);
    }
    // A stored counter above the history's highest key is kept.
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [ProgressivoXMovimenti] = 500"));
    ASSERT_TRUE(esegui(QStringLiteral("03"), QStringLiteral("2024"), Variant(QStringLiteral("29/02/2024"))));
    EXPECT_EQ(vb::CLng(progressivo(QStringLiteral("ProgressivoXMovimenti"))), 500);
    // The next key is 123 + 1, taken from the history's highest key and not from the stored 500.
    // The counter keeps the larger of the two values and never goes backwards here.
    EXPECT_TRUE(storico.ExistRegistrazione(Variant(124)));
    EXPECT_EQ(vb::CDate(progressivo(QStringLiteral("UltimoScaricoPN"))).date(), QDate(2024, 3, 31));
}

// Runs the same two lines twice: first refused because the history has no room, then compacted
// with the history switched off.
TEST_P(CompattamentoTest, HistoryOffOrExhausted) {
    registra(QStringLiteral("00001"), QDate(2024, 1, 10),
             {{QStringLiteral("0601001"), QStringLiteral("D"), 10}, {QStringLiteral("1501001"), QStringLiteral("A"), 10}});
    // One below the largest signed 32-bit value, 2147483647. A single key is left and the journal
    // has two lines, so the run must refuse before it writes anything.
    cn->Execute(QStringLiteral("INSERT INTO [Storico Contabile] ([IDProgressivo]) VALUES (2147483646)"));
    EXPECT_FALSE(esegui(QStringLiteral("01"), QStringLiteral("2024")));
    EXPECT_EQ(avviso(), QStringLiteral("Numerazione dello storico contabile esaurita, impossibile proseguire."));
    EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 2);
    // With the history off no keys are needed, so the full numbering is no obstacle. The journal
    // is emptied and the date is stored, while the history keeps just the row inserted above and
    // the counter stays at 0.
    ASSERT_TRUE(esegui(QStringLiteral("01"), QStringLiteral("2024"), Variant(QStringLiteral("__/__/____")), false, false));
    EXPECT_EQ(conta(QStringLiteral("Storico Contabile")), 1);
    EXPECT_EQ(vb::CLng(progressivo(QStringLiteral("ProgressivoXMovimenti"))), 0);
    EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 0);
    EXPECT_EQ(vb::CDate(progressivo(QStringLiteral("UltimoScaricoPN"))).date(), QDate(2024, 1, 31));
}

// Checks the columns one by one, where the random test checks only totals: a total would not
// notice an amount that landed in the wrong column.
TEST_P(CompattamentoTest, TwoCustomersOnOneSubAccountAndASecondRun) {
    // A sale: debit on the customers' sub-account with the customer's code, credit of the same
    // amount on 0601001.
    auto vendita = [&](const QString& n, const QDate& d, const QString& cliente, double importo) {
        registra(n, d,
                 {{QStringLiteral("1501001"), QStringLiteral("D"), importo, QStringLiteral("T0"), QStringLiteral("C"), cliente},
                  {QStringLiteral("0601001"), QStringLiteral("A"), importo}});
    };
    vendita(QStringLiteral("00001"), QDate(2024, 1, 10), QStringLiteral("000001"), 100);
    vendita(QStringLiteral("00002"), QDate(2024, 1, 20), QStringLiteral("000002"), 30.5);
    // Causal T1 sends these lines to the initial balance instead of debit and credit.
    registra(QStringLiteral("00003"), QDate(2024, 1, 25),
             {{QStringLiteral("1501001"), QStringLiteral("D"), 40, QStringLiteral("T1"), QStringLiteral("C"), QStringLiteral("000001")},
              {QStringLiteral("0601001"), QStringLiteral("A"), 40, QStringLiteral("T1")}});
    // Falls after the first limit, so its 1000 must stay in the period columns until the second
    // run.
    vendita(QStringLiteral("00004"), QDate(2024, 2, 5), QStringLiteral("000001"), 1000);
    auto sottoconto = [&](const QString& g, const QString& c, const QString& s, const char* col) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = ? AND "
                                         "[CodiceConto] = ? AND [CodiceSottoconto] = ?")
                              .arg(QLatin1String(col)),
                          {Variant(g), Variant(c), Variant(s)})
            .toCurrency();
    };
    auto cliente = [&](const char* cod, const char* col) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = ?").arg(QLatin1String(col)),
                          {Variant(QString::fromLatin1(cod))})
            .toCurrency();
    };
    ASSERT_TRUE(esegui(QStringLiteral("01"), QStringLiteral("2024")));
    // The two January sales of both customers, 100 + 30.5. The 40 of causal T1 is kept apart in
    // the initial balance.
    EXPECT_EQ(sottoconto("15", "01", "001", "DareProgressivo"), Currency::fromDouble(130.5));
    EXPECT_EQ(sottoconto("15", "01", "001", "SaldoInizialeProgr"), Currency::fromDouble(40));
    EXPECT_EQ(sottoconto("15", "01", "001", "SaldoDarePeriodo"), Currency::fromDouble(1000));
    EXPECT_EQ(sottoconto("15", "01", "001", "SaldoInizialePeriodo"), Currency());
    EXPECT_EQ(sottoconto("06", "01", "001", "AvereProgressivo"), Currency::fromDouble(130.5));
    // The initial balance is one signed column, so a credit of 40 is stored as -40.
    EXPECT_EQ(sottoconto("06", "01", "001", "SaldoInizialeProgr"), Currency::fromDouble(-40));
    EXPECT_EQ(cliente("000001", "SaldoDareProgress"), Currency::fromDouble(100));
    EXPECT_EQ(cliente("000001", "SaldoInizProgress"), Currency::fromDouble(40));
    EXPECT_EQ(cliente("000001", "SaldoDarePeriodo"), Currency::fromDouble(1000));
    EXPECT_EQ(cliente("000002", "SaldoDareProgress"), Currency::fromDouble(30.5));
    // This customer has no line after January, so its period column must be back at zero.
    EXPECT_EQ(cliente("000002", "SaldoDarePeriodo"), Currency());
    // A later run adds to what the first stored.
    ASSERT_TRUE(esegui(QStringLiteral("02"), QStringLiteral("2024"), Variant(QStringLiteral("31/01/2024"))));
    // 130.5 from the first run plus the 1000 of February. Overwriting the progressive column
    // instead of adding would leave 1000.
    EXPECT_EQ(sottoconto("15", "01", "001", "DareProgressivo"), Currency::fromDouble(1130.5));
    EXPECT_EQ(sottoconto("15", "01", "001", "SaldoDarePeriodo"), Currency());
    EXPECT_EQ(cliente("000001", "SaldoDareProgress"), Currency::fromDouble(1100));
    // Customer 000002 has no February line, and its total must not pick up what was moved for the
    // other customer on the same sub-account.
    EXPECT_EQ(cliente("000002", "SaldoDareProgress"), Currency::fromDouble(30.5));
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Aggiornamento saldi progressivi sottoconto 15.01.001")));
}

TEST_P(CompattamentoTest, AFailureAfterTheCopyLeavesEverythingAsItWas) {
    registra(QStringLiteral("00001"), QDate(2024, 1, 10),
             {{QStringLiteral("1501001"), QStringLiteral("D"), 10, QStringLiteral("T0"), QStringLiteral("C"), QStringLiteral("000001")},
              {QStringLiteral("0601001"), QStringLiteral("A"), 10}});
    // The journal refuses the deletion, the last write of the run.
    if (isPostgres()) {
        // The function always raises, so it needs no RETURN. It must exist before the trigger that
        // names it.
        cn->Execute(QStringLiteral("CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rifiutato'; "
                                   "END $$ LANGUAGE plpgsql"));
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE DELETE ON \"prima nota\" FOR EACH ROW EXECUTE FUNCTION rifiuta()"));
    } else {
        // RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the writes
        // made before it are still pending and the rollback below has to remove them.
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE DELETE ON [Prima Nota] BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    }
    // Stored debit of the sub-account and of the customer, progressive and period, as one text to
    // compare. Inside this test the name hides the fixture's member of the same name; esegui still
    // passes the member.
    auto saldi = [&] {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [DareProgressivo] || '/' || [SaldoDarePeriodo] FROM [Saldi Piano Dei Conti] "
                                                    "WHERE [CodiceGruppo] = '15'"))) +
               QLatin1Char(' ') +
               vb::AsText(cn->Scalar(QStringLiteral("SELECT [SaldoDareProgress] || '/' || [SaldoDarePeriodo] FROM [Anagrafica Clienti] "
                                                    "WHERE [Codice Cliente] = '000001'")));
    };
    const QString prima = saldi();
    // The caller owns the transaction. By the time the deletion is refused, history and balances
    // have been written, and this rollback takes them back as one.
    cn->BeginTrans();
    EXPECT_THROW(esegui(QStringLiteral("01"), QStringLiteral("2024")), db::DbError);
    cn->RollbackTrans();
    EXPECT_EQ(saldi(), prima);
    EXPECT_EQ(conta(QStringLiteral("Storico Contabile")), 0);
    EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 2);
    EXPECT_EQ(vb::CLng(progressivo(QStringLiteral("ProgressivoXMovimenti"))), 0);
    EXPECT_TRUE(progressivo(QStringLiteral("UltimoScaricoPN")).isNull());
}

TEST_P(CompattamentoTest, RandomJournalsKeepEveryBalance) {
    // A fixed seed, with plain remainders instead of a library distribution, gives the same
    // journal on each run, so a failure can be repeated.
    std::mt19937 rng(20240229u);
    auto caso = [&](int n) { return int(rng() % unsigned(n)); };
    const QStringList conti{QStringLiteral("0601001"), QStringLiteral("0601002"), QStringLiteral("1501001"),
                            QStringLiteral("2001001"), QStringLiteral("2601001")};
    struct CliFor {
        QString ind, cod;
    };
    const std::vector<CliFor> soggetti{{QStringLiteral("C"), QStringLiteral("000001")},
                                       {QStringLiteral("C"), QStringLiteral("000002")},
                                       {QStringLiteral("F"), QStringLiteral("000001")}};
    for (int r = 1; r <= 60; ++r) {
        // Offsets 0 to 119 reach from 1 January to 29 April 2024. Lines dated in April lie beyond
        // both limits and give the final check its remaining journal.
        const QDate data = QDate(2024, 1, 1).addDays(caso(120));
        std::vector<Riga> righe;
        const int n = 1 + caso(4);
        for (int i = 0; i < n; ++i) {
            // Amounts go from 0.01 to 5000.00. A brace list is evaluated from left to right, which
            // keeps the order of the random draws fixed.
            Riga x{conti[caso(conti.size())], caso(2) ? QStringLiteral("D") : QStringLiteral("A"),
                   double(1 + caso(500000)) / 100.0};
            x.causale = QStringLiteral("T%1").arg(caso(3));
            // Customers and suppliers also on sub-accounts that are not theirs.
            if (caso(2)) {
                const CliFor& s = soggetti[size_t(caso(int(soggetti.size())))];
                x.ind = s.ind;
                x.cod = s.cod;
            }
            // Competence up to two months after the registration, or back to the first
            // of its month: a compacted line may have it after the limit. (A line kept
            // in the journal never has it on or before the last compaction: the balance
            // at a date starts its period the day after that.)
            const QDate primo(data.year(), data.month(), 1);
            // For a registration of 10 March, a draw of 0 means 60 days earlier, 10 January, and
            // is raised to 1 March; a draw of 120 gives 9 May.
            x.competenza = std::max(primo, data.addDays(caso(121) - 60));
            righe.push_back(x);
        }
        registra(QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')), data, righe);
    }
    // The balance at today of each sub-account and customer (a customer's summed over
    // every sub-account its lines carry and the one it belongs to), and the stored totals.
    auto fotografia = [&] {
        std::map<QString, Currency> f;
        Currency i, d, a, ip, dp, ap;
        for (const QString& c : conti) {
            Variant da{QString()};
            f[c] = saldi.GetSaldiADataSottoconto(prog, da, Variant(QString()), Variant(c), i, d, a, ip, dp, ap);
            // The prefix keeps the stored total beside the computed balance under a key of its
            // own. Customers and suppliers do the same below, with "C000001" and "AC000001".
            f[QStringLiteral("S") + c] = totaleSottoconto(c);
        }
        for (const CliFor& s : soggetti) {
            Currency somma;
            for (const QString& c : conti) {
                Variant da{QString()};
                // The inner loop goes through all five sub-accounts because the random lines put a
                // subject on any of them. Asking for its own sub-account alone would miss part of
                // the balance.
                somma += saldi.GetSaldiADataCliFor(prog, da, Variant(QString()), Variant(c), Variant(s.ind), Variant(s.cod),
                                                   i, d, a, ip, dp, ap);
            }
            f[s.ind + s.cod] = somma;
            f[QStringLiteral("A") + s.ind + s.cod] = totaleCliFor(s.ind, s.cod);
        }
        return f;
    };
    const auto prima = fotografia();
    const qint64 righe = conta(QStringLiteral("Prima Nota"));
    ASSERT_TRUE(esegui(QStringLiteral("02"), QStringLiteral("2024")));
    // Comparing the maps compares each value with its own value before the run, so a difference on
    // one account cannot be hidden by an opposite one on another.
    EXPECT_EQ(fotografia(), prima);
    ASSERT_TRUE(esegui(QStringLiteral("03"), QStringLiteral("2024"), Variant(QStringLiteral("29/02/2024"))));
    EXPECT_EQ(fotografia(), prima);
    EXPECT_GT(conta(QStringLiteral("Prima Nota")), 0);
    // Every line compacted went to the history, numbered one by one.
    EXPECT_EQ(conta(QStringLiteral("Storico Contabile")) + conta(QStringLiteral("Prima Nota")), righe);
    // The history started empty, so keys run from 1 and the last one equals the number of rows.
    EXPECT_EQ(conta(QStringLiteral("Storico Contabile")), vb::CLng(progressivo(QStringLiteral("ProgressivoXMovimenti"))));
}

RAVO_BOTH_KINDS(CompattamentoTest);

} // namespace
