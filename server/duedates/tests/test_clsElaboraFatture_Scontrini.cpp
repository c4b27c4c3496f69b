// Retail receipts posting: the entries of a fixture of takings (days, currencies,
// VAT included or added, discounts, lines without code, a line under an unknown
// code), the document numbers, the flags, a second run, an entry refused.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "core/modFWRavo.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "setup/clsProgrNumerazione.h"
#include "SecondaPostazione.h"
#include "BarraTesti.h"
#include "GuastiDelCommit.h"
#include "Staffetta.h"
#include "db/DbError.h"

using namespace ravo;
using namespace ravo::test;

namespace {

void ElaboraScontriniDaPostazione(const db::ConnectionPtr& cn, clsPrimaNota& pn, const Variant& postazione,
                                  int dalGiorno = 1, int alGiorno = 31) {
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsProgrNumerazione numerazione;
    ef.cn = causali.cn = numerazione.cn = cn;
    ef.ElaboraScontrini(nullptr, numerazione, pn, causali, Variant(QDate(2024, 3, dalGiorno)),
                        Variant(QDate(2024, 3, alGiorno)),
                        Variant("VC"), Variant("0106001"), Variant("0201001"), Variant("CO"), Variant("0110002"),
                        postazione, 9);
}

RAVO_SECONDA_POSTAZIONE(ElaboraScontrini) {
    modFWRavo::Decimali_importi = 2;
    clsPrimaNota pn;
    pn.cn = cn;
    ElaboraScontriniDaPostazione(cn, pn, Variant("PC2"));
    return QStringLiteral("fatto");
}

RAVO_SECONDA_POSTAZIONE(ElaboraScontriniDal2Marzo) {
    modFWRavo::Decimali_importi = 2;
    clsPrimaNota pn;
    pn.cn = cn;
    ElaboraScontriniDaPostazione(cn, pn, Variant("PC2"), 2, 31);
    return QStringLiteral("fatto");
}

class Scontrini : public PrimaNotaDb {
protected:
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsProgrNumerazione numerazione;
    BarraTesti barra;
    qint16 m_decimali = 0;
    int m_numero = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ef.cn = causali.cn = numerazione.cn = cn;
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                    "[TipoCausale], [OperativitaContabile], [RegistroIVAProposto]) VALUES "
                    "('CO', 'Corrispettivi', '3', '0', '0', '02')");
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                    "('V22', 22, 'Iva 22'), ('V10', 10, 'Iva 10')");
        cn->Execute("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], "
                    "[Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato]) "
                    "VALUES ('3', '', '02', '000', '', 40, ?, 0)",
                    {Variant(QDate(2024, 2, 29))});
        struct L {
            const char *giorno, *causale, *valuta;
            double cambio;
            const char *codice, *importo;
            bool scorporo;
            double scontoPagamento;
            bool elaborato;
        };
        const L linee[] = {
            {"2024-03-01", "VC", "", 1, "V22", "122", true, 0, false},
            {"2024-03-01", "VC", "", 1, "V10", "50", false, 10, false},
            {"2024-03-01", "VC", "", 1, "", "30", false, 0, false},
            {"2024-03-01", "VC", "", 1, "X99", "99", true, 0, false},   // unknown code: left out, listed
            {"2024-03-01", "ZZ", "", 1, "V22", "1000", true, 0, false},  // another causal
            {"2024-03-01", "VC", "", 1, "V22", "500", true, 0, true},    // already posted
            {"2024-03-02", "VC", "", 1, "", "10", false, 0, false},      // no VAT: the number does not move
            {"2024-03-02", "VC", "USD", 2, "V22", "244", true, 0, false},
            {"2024-03-03", "VC", "", 1, "V22", "61", true, 0, false},
            {"2024-04-01", "VC", "", 1, "V22", "61", true, 0, false},    // outside the range
        };
        for (const L& l : linee)
            cn->Execute("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Data Registrazione], "
                        "[Causale Magazzino], [Codice valuta], [Cambio], [Codice Iva], [Importo], [Scorporo iva], "
                        "[Sconto Pagamento %], [Flag Elaborato Scontrini]) VALUES (?, 'S', 'SC', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {Variant(++m_numero), Variant(QDate::fromString(l.giorno, Qt::ISODate)), Variant(l.causale),
                         Variant(l.valuta), Variant(l.cambio), Variant(l.codice),
                         Variant(Currency::fromDecimalText(l.importo)), Variant(qint16(l.scorporo ? 1 : 0)),
                         Variant(l.scontoPagamento), Variant(qint16(l.elaborato ? 1 : 0))});
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    void elabora() {
        ef.ElaboraScontrini(&barra, numerazione, pn, causali, Variant(QDate(2024, 3, 1)), Variant(QDate(2024, 3, 31)),
                            Variant("VC"), Variant("0106001"), Variant("0201001"), Variant("CO"), Variant("0110002"),
                            Variant("PC1"), 9);
    }
    QStringList messaggi() {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
    }
    QStringList flaggate() {
        QStringList out;
        AccodaRighe(out, "SELECT [Numero] FROM [Movimenti Magazzino] WHERE [Flag Elaborato Scontrini] <> 0 ORDER BY 1");
        return out;
    }
};

const char* const kEscluse =
    "Le seguenti righe con IVA inclusa hanno un codice IVA non codificato e non sono state elaborate:\n"
    "01/03/2024 n. 4/S codice IVA \"X99\" importo 99,00";

TEST_P(Scontrini, UnaRegistrazionePerGiornoValutaECambio) {
    elabora();
    QStringList r;
    AccodaRighe(r, "SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
                   "[ImportoMovimento], [CodiceIva], [Imponibile], [TipoRegistroIva], [NumRegistroIva], [NumeroDocumento], "
                   "[Valuta], [ImportoInValuta], [TotaleDocumento], [CodiceCausale], [DataRegistrazione] "
                   "FROM [Prima Nota] ORDER BY 1, 2, 3");
    for (QString& s : r) s.replace(" 00:00:00", "");
    // Day 1: 100 + 22 separated, 45 + 4.50 after the discount, 30 without VAT.
    // Day 2: a line without VAT (document 42 not moved), then 244 USD at 2 under the same number.
    EXPECT_EQ(r.join("\n").toStdString(),
              QStringList({"00001||001|D|0106001|201.5||0|0|00|41||201.5|0|CO|01/03/2024",
                           "00001||002|A|0201001|175||0|0|00|41||175|0|CO|01/03/2024",
                           "00001|I|001|A|0110002|4.5|010|45|3|02|41||4.5|201.5|CO|01/03/2024",
                           "00001|I|002|A|0110002|22|022|100|3|02|41||22|201.5|CO|01/03/2024",
                           "00002||001|D|0106001|10||0|0|00|42||10|0|CO|02/03/2024",
                           "00002||002|A|0201001|10||0|0|00|42||10|0|CO|02/03/2024",
                           "00003||001|D|0106001|122||0|0|00|42|USD|244|0|CO|02/03/2024",
                           "00003||002|A|0201001|100||0|0|00|42|USD|200|0|CO|02/03/2024",
                           "00003|I|001|A|0110002|22|022|100|3|02|42|USD|44|122|CO|02/03/2024",
                           "00004||001|D|0106001|61||0|0|00|43||61|0|CO|03/03/2024",
                           "00004||002|A|0201001|50||0|0|00|43||50|0|CO|03/03/2024",
                           "00004|I|001|A|0110002|11|022|50|3|02|43||11|61|CO|03/03/2024"})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(messaggi(), QStringList({kEscluse, "Create 4 registrazioni di prima nota."}));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Elaborazione scontrini"));
    EXPECT_EQ(flaggate(), QStringList({"1", "2", "3", "6", "7", "8", "9"}));
    EXPECT_EQ(T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '3'")), "43");
    EXPECT_EQ(barra.testi, QStringList({"Elaborazione scontrini del giorno 01/03/2024",
                                        "Elaborazione scontrini del giorno 02/03/2024",
                                        "Elaborazione scontrini del giorno 02/03/2024",
                                        "Elaborazione scontrini del giorno 03/03/2024",
                                        "Elaborazione scontrini completata."}));

    // The same range again: nothing to post, the unknown code still listed.
    ui.messages.clear();
    elabora();
    EXPECT_EQ(messaggi(), QStringList({kEscluse, "Nessuno scontrino elaborabile."}));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 12);
}

// The third day's entry refused by the database: the two days before stay posted
// and flagged, the third has no line and no flag, the error reaches the caller.
TEST_P(Scontrini, RegistrazioneRifiutata) {
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "NumeroRegistrazione", "00004");
    EXPECT_ANY_THROW(elabora());
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 9);
    EXPECT_EQ(flaggate(), QStringList({"1", "2", "3", "6", "7", "8"}));
    EXPECT_EQ(T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '3'")), "42");
}

// The flag setter alone: the day and causal, the unknown-code line left out; a
// currency and rate narrow it to their lines.
TEST_P(Scontrini, FlagDelGiorno) {
    EXPECT_TRUE(ef.Aggiorna_Campo_Movimento_Elaborato_Scontrino(Variant(QDate(2024, 3, 2)), Variant("VC"), Variant("USD"),
                                                                 Variant(2.0)));
    EXPECT_EQ(flaggate(), QStringList({"6", "8"}));
    EXPECT_TRUE(ef.Aggiorna_Campo_Movimento_Elaborato_Scontrino(Variant(QDate(2024, 3, 1)), Variant("VC")));
    EXPECT_EQ(flaggate(), QStringList({"1", "2", "3", "6", "8"}));
    EXPECT_FALSE(ef.Aggiorna_Campo_Movimento_Elaborato_Scontrino(Variant(QDate(2024, 3, 1)), Variant("VC")));
}

// The discounts applied and the VAT added or taken out exactly, summed by code and
// rounded once: 48.50 less 33.33 % is 32.33 (32.33495), two lines of 0.25 at 22 %
// carry 0.11 of VAT, not 0.12; 33.33 less 50 % with VAT at 10 % inside is 15.15 and
// 1.52 (1.515).
TEST_P(Scontrini, ImportiArrotondatiUnaVoltaPerCodice) {
    cn->Execute("DELETE FROM [Movimenti Magazzino]");
    struct L {
        const char *codice, *importo;
        bool scorporo;
        double scontoPagamento, scontoCliente;
    };
    const L linee[] = {
        {"V22", "48.50", false, 33.33, 0},
        {"V22", "0.25", false, 0, 0},
        {"V22", "0.25", false, 0, 0},
        {"V10", "33.33", true, 0, 50},
    };
    for (const L& l : linee)
        cn->Execute("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Data Registrazione], "
                    "[Causale Magazzino], [Codice valuta], [Cambio], [Codice Iva], [Importo], [Scorporo iva], "
                    "[Sconto Pagamento %], [Sconto (cliente)%], [Flag Elaborato Scontrini]) "
                    "VALUES (?, 'S', 'SC', ?, 'VC', '', 1, ?, ?, ?, ?, ?, 0)",
                    {Variant(++m_numero), Variant(QDate(2024, 3, 5)), Variant(l.codice),
                     Variant(Currency::fromDecimalText(l.importo)), Variant(qint16(l.scorporo ? 1 : 0)),
                     Variant(l.scontoPagamento), Variant(l.scontoCliente)});
    elabora();
    QStringList r;
    AccodaRighe(r, "SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
                   "[ImportoMovimento], [CodiceIva], [Imponibile] FROM [Prima Nota] ORDER BY 1, 2, 3");
    EXPECT_EQ(r.join("\n").toStdString(), QStringList({"00001||001|D|0106001|56.72||0", "00001||002|A|0201001|47.98||0",
                                                       "00001|I|001|A|0110002|1.52|010|15.15",
                                                       "00001|I|002|A|0110002|7.22|022|32.83"})
                                              .join("\n")
                                              .toStdString());
}

// Two workstations posting the same days: the second waits for the first, then
// finds the lines flagged and posts nothing again.
TEST_P(Scontrini, DuePostazioniNonRegistranoDueVolte) {
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    elabora();
    const int righe = Conta("SELECT count(*) FROM [Prima Nota]");
    ASSERT_EQ(righe, 12);
    SecondaPostazione b(*this, "ElaboraScontrini", {}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "fatto");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), righe);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 4);
    EXPECT_EQ(b.Messaggi().last(), QStringLiteral("Nessuno scontrino elaborabile.")) << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '3'")), "43");
}

// Two workstations posting different days: the second waits for the first's numbers
// and takes the register's next document numbers, never one the first took.
TEST_P(Scontrini, DuePostazioniGiorniDiversiNumeriDiversi) {
    // The second's first entry one with VAT, so that it takes a document number.
    cn->Execute("DELETE FROM [Movimenti Magazzino] WHERE [Numero] = 7");
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    ElaboraScontriniDaPostazione(cn, pn, Variant("PC1"), 1, 1);
    ASSERT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
    SecondaPostazione b(*this, "ElaboraScontriniDal2Marzo", {}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first's numbers";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "fatto");
    QStringList documenti;
    AccodaRighe(documenti, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDocumento] FROM [Prima Nota] "
                           "WHERE [TipoRigaIvaNormale] = 'I' ORDER BY 1");
    EXPECT_EQ(documenti, QStringList({"00001|41", "00002|42", "00003|43"}));
    EXPECT_EQ(T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '3'")), "43");
}

// Round trips on the server kind: the run's own reads (the table descriptions, the
// day groups with their sums, the causal, and the series' document number its first
// entry reads; a run with nothing to post reads the left-out lines instead) are at most
// four, and an entry costs one: the day's lock, the counters' lock, the checks of the
// day's sums, of the foreseen document and registration numbers and of the kept reads,
// the writes and the COMMIT in one flight, the last day's with the left-out lines. Each
// day's takings are stamped with two times of day: one entry a day all the same.
TEST_P(Scontrini, UnGiroPerRegistrazione) {
    constexpr int kGiorni = 5;
    for (int i = 0; i < kGiorni; ++i)
        for (const QTime ora : {QTime(9, 15), QTime(17, 40)})
            cn->Execute("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Data Registrazione], "
                        "[Causale Magazzino], [Codice valuta], [Cambio], [Codice Iva], [Importo], [Scorporo iva], "
                        "[Sconto Pagamento %], [Flag Elaborato Scontrini]) VALUES (?, 'S', 'SC', ?, 'VC', '', 1, 'V22', 61, 1, 0, 0)",
                        {Variant(++m_numero), Variant(QDateTime(QDate(2024, 3, 10 + i), ora))});
    ElaboraScontriniDaPostazione(cn, pn, Variant("PC1"), 1, 1);
    ASSERT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
    cn->InvalidateCatalog();
    quint64 inizio = cn->GiriServer();
    ElaboraScontriniDaPostazione(cn, pn, Variant("PC1"), 20, 31);   // nothing to post
    const quint64 proprie = cn->GiriServer() - inizio;
    cn->InvalidateCatalog();
    inizio = cn->GiriServer();
    ElaboraScontriniDaPostazione(cn, pn, Variant("PC1"), 10, 14);
    const quint64 giri = cn->GiriServer() - inizio;
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1 + kGiorni);
    EXPECT_EQ(T(Leggi("SELECT max([NumeroRegistrazione]) FROM [Prima Nota]")), "00006");
    // Both times of each day in its entry: 122 in cash, 100 of revenue, 22 of VAT.
    QStringList importi;
    AccodaRighe(importi, "SELECT [TipoRigaIvaNormale], [NumRigaAVideo], [ImportoMovimento], count(*) FROM [Prima Nota] "
                         "WHERE [NumeroRegistrazione] > '00001' GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
    EXPECT_EQ(importi, QStringList({"|001|122|5", "|002|100|5", "I|001|22|5"}));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Movimenti Magazzino] WHERE [Numero] > 10 AND [Flag Elaborato Scontrini] <> 0"),
              2 * kGiorni);
    // The register's numbers in a row, the run's first read and the others foreseen.
    QStringList documenti;
    AccodaRighe(documenti, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDocumento] FROM [Prima Nota] ORDER BY 1");
    EXPECT_EQ(documenti, QStringList({"00001|41", "00002|42", "00003|43", "00004|44", "00005|45", "00006|46"}));
    if (cn->kind() == db::Kind::PostgreSQL) {
        EXPECT_GT(proprie, 0u);
        EXPECT_LE(proprie, 4u);
        EXPECT_LE(giri - quint64(kGiorni), 4u);
        // The first entry's document number read, in place of the left-out lines' own read.
        EXPECT_EQ(giri - proprie, quint64(kGiorni));
    }
}

// What an entry takes without a read on the server kind changed between two entries of
// the run, as another workstation would change it: a line added to a day after the run
// read its sums, the register's series moved past the number the run foresaw. The entry
// after the change is refused by the server and made again on what is stored now; the
// entries before keep what they were posted with. The file kind reads both in each entry.
TEST_P(Scontrini, VariatiDaUnAltraPostazioneDuranteLaCorsa) {
    bool aggiunta = false, mossa = false;
    barra.azione = [&](const QString& t) {
        if (t == QStringLiteral("Elaborazione scontrini del giorno 02/03/2024") && !mossa) {
            mossa = true;
            cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 50 WHERE [TipoRegistro] = '3'");
        }
        if (t == QStringLiteral("Elaborazione scontrini del giorno 03/03/2024") && !aggiunta) {
            aggiunta = true;
            cn->Execute("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Data Registrazione], "
                        "[Causale Magazzino], [Codice valuta], [Cambio], [Codice Iva], [Importo], [Scorporo iva], "
                        "[Sconto Pagamento %], [Flag Elaborato Scontrini]) VALUES (?, 'S', 'SC', ?, 'VC', '', 1, 'V22', "
                        "122, 1, 0, 0)",
                        {Variant(++m_numero), Variant(QDate(2024, 3, 3))});
        }
    };
    elabora();
    barra.azione = nullptr;
    QStringList r;
    AccodaRighe(r, "SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [ImportoMovimento], "
                   "[NumeroDocumento] FROM [Prima Nota] ORDER BY 1, 2, 3");
    EXPECT_EQ(r, QStringList({"00001||001|201.5|41", "00001||002|175|41", "00001|I|001|4.5|41", "00001|I|002|22|41",
                              "00002||001|10|51", "00002||002|10|51", "00003||001|122|51", "00003||002|100|51",
                              "00003|I|001|22|51", "00004||001|183|52", "00004||002|150|52", "00004|I|001|33|52"}));
    EXPECT_EQ(messaggi(), QStringList({kEscluse, "Create 4 registrazioni di prima nota."}));
    EXPECT_EQ(flaggate(), QStringList({"1", "2", "3", "6", "7", "8", "9", "11"}));
    EXPECT_EQ(T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '3'")), "52");
}

// The causal's register changed by another workstation during the run, as the second
// day's entry begins (on the server kind by another connection): the entries from that
// day on are posted into the register stored now, as a run from that day that found it
// stored from its start (the same lines, document numbers and counters); the first day's
// entry keeps the register it was posted with.
TEST_P(Scontrini, CausaleVariataDaUnAltraPostazioneDuranteLaCorsa) {
    struct Caso {
        const char* colonna;
        const char* valore;
    };
    const Caso casi[] = {{"TipoRegistroIva", "1"}, {"RegistroIVAProposto", "05"}};
    const db::ConnectionPtr altra = isPostgres() ? db::Connection::OpenServer(serverParams()) : cn;
    const QString dal2 = "WHERE [DataRegistrazione] >= '2024-03-02'";
    const auto esito = [&](const QString& dove) {
        QStringList out;
        AccodaRighe(out, "SELECT [DataRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [ContoPrimaNota], "
                         "[ImportoMovimento], [TipoRegistroIva], [NumRegistroIva], [NumeroDocumento], [Valuta] "
                         "FROM [Prima Nota] " + dove + " ORDER BY [NumeroRegistrazione], 2, 3");
        return out;
    };
    const auto contatori = [&] {
        QStringList out;
        AccodaRighe(out, "SELECT [TipoRegistro], [NumeroRegistro], [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] "
                         "ORDER BY 1, 2");
        return out;
    };
    const auto rifai = [&] {
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] <> '3' OR [NumeroRegistro] <> '02'");
        cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 40, [DataUltimoDoc] = ?",
                    {Variant(QDate(2024, 2, 29))});
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = 0");
        cn->Execute("UPDATE [Movimenti Magazzino] SET [Flag Elaborato Scontrini] = 0 WHERE [Numero] <> 6");
        cn->Execute("UPDATE [Causali Contabili] SET [TipoRegistroIva] = '3', [RegistroIVAProposto] = '02' "
                    "WHERE [CodiceCausale] = 'CO'");
    };
    rifai();
    elabora();
    const QStringList primoGiorno = esito("WHERE [DataRegistrazione] < '2024-03-02'");
    ASSERT_FALSE(primoGiorno.isEmpty());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonna);
        const QString varia = QStringLiteral("UPDATE [Causali Contabili] SET [%1] = ? WHERE [CodiceCausale] = 'CO'")
                                  .arg(QLatin1String(c.colonna));
        // A run from the second day on, the register changed before it.
        rifai();
        cn->Execute(varia, {Variant(c.valore)});
        ElaboraScontriniDaPostazione(cn, pn, Variant("PC1"), 2, 31);
        const QStringList atteso = esito(dal2);
        const QStringList contatoriAttesi = contatori();
        // The whole run, the register changed as the second day begins.
        rifai();
        ui.messages.clear();
        bool variata = false;
        barra.azione = [&](const QString& t) {
            if (variata || t != QStringLiteral("Elaborazione scontrini del giorno 02/03/2024")) return;
            variata = true;
            altra->Execute(varia, {Variant(c.valore)});
        };
        elabora();
        barra.azione = nullptr;
        EXPECT_TRUE(variata);
        EXPECT_EQ(esito("WHERE [DataRegistrazione] < '2024-03-02'"), primoGiorno);
        EXPECT_EQ(esito(dal2), atteso);
        // The first day's document in the register it was posted into.
        QStringList attesi = contatoriAttesi;
        ASSERT_TRUE(attesi.contains("3|02|40")) << attesi.join(' ').toStdString();
        attesi.replace(attesi.indexOf("3|02|40"), "3|02|41");
        EXPECT_EQ(contatori(), attesi);
        EXPECT_EQ(messaggi(), QStringList({kEscluse, "Create 4 registrazioni di prima nota."}));
    }
}

// An entry in one flight under each fault of its COMMIT (the table of the data layer's
// tests), met at the run's second entry: an answer held is the entry saved and the run
// goes on; a COMMIT held or a backend ended before it arrived stops the run with its
// cause, nothing of that entry stored; run again, every day is posted once, its lines
// flagged once, the series' numbers in a row.
TEST_P(Scontrini, UnGiroPerRegistrazioneSottoOgniGuastoDelCommit) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    for (const CasoGuastoCommit& c : CasiGuastoCommit()) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
        cn->Execute("UPDATE [Movimenti Magazzino] SET [Flag Elaborato Scontrini] = 0 WHERE [Numero] <> 6");
        cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 40, [DataUltimoDoc] = ? "
                    "WHERE [TipoRegistro] = '3'",
                    {Variant(QDate(2024, 2, 29))});
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        const db::ConnectionPtr via = postazione.cn;
        clsElaboraFatture ef2;
        clsPrimaNota pn2;
        clsCausaliContabili causali2;
        clsProgrNumerazione numerazione2;
        ef2.cn = pn2.cn = causali2.cn = numerazione2.cn = via;
        BarraTesti barra2;
        bool armata = false;
        barra2.azione = [&](const QString& t) {
            if (armata || t != QStringLiteral("Elaborazione scontrini del giorno 02/03/2024")) return;
            armata = true;
            postazione.Arma(c, *cn, ui);
        };
        const auto corsa = [&](modRavoServer::BarraStato* barra) {
            ef2.ElaboraScontrini(barra, numerazione2, pn2, causali2, Variant(QDate(2024, 3, 1)),
                                 Variant(QDate(2024, 3, 31)), Variant("VC"), Variant("0106001"), Variant("0201001"),
                                 Variant("CO"), Variant("0110002"), Variant("PC1"), 9);
        };
        ui.messages.clear();
        bool fermata = false;
        try {
            corsa(&barra2);
        } catch (const db::DbError& e) {
            fermata = true;
            EXPECT_NE(c.atteso, db::EsitoSalvataggio::Salvato) << e.Description().toStdString();
            EXPECT_EQ(e.Causa(), c.causa) << e.Description().toStdString();
        }
        ui.annullaAttesa = false;
        ui.duranteAttesa = nullptr;
        barra2.azione = nullptr;
        EXPECT_TRUE(staffetta.Visto());
        EXPECT_EQ(via->TransactionLevel(), 0);
        staffetta.Rilascia();
        postazione.Finito(*cn);
        if (c.atteso == db::EsitoSalvataggio::Salvato) {
            EXPECT_FALSE(fermata);
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Create 4 registrazioni di prima nota."));
        } else {
            EXPECT_TRUE(fermata);
            EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
            EXPECT_EQ(flaggate(), QStringList({"1", "2", "3", "6"}));
            // Run again: what the first run left is posted now.
            corsa(nullptr);
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Create 3 registrazioni di prima nota."));
        }
        QStringList documenti;
        AccodaRighe(documenti, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDocumento] FROM [Prima Nota] ORDER BY 1");
        EXPECT_EQ(documenti, QStringList({"00001|41", "00002|42", "00003|42", "00004|43"}));
        EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 12);
        EXPECT_EQ(flaggate(), QStringList({"1", "2", "3", "6", "7", "8", "9"}));
        EXPECT_EQ(T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '3'")), "43");
    }
}

// Receipts posted into a year the year change closed: told once after the run's report,
// with the earliest day of the closed year; a run over days of the open year tells nothing.
TEST_P(Scontrini, EsercizioChiuso) {
    const QDate apertura(2024, 3, 2);
    AperturaEsercizio(cn, apertura);
    struct Caso {
        int dal, al;
        const char* ultimo;
        QDate competenza;
    };
    const Caso casi[] = {
        {2, 31, "Create 3 registrazioni di prima nota.", {}},
        {1, 1, "Create 1 registrazioni di prima nota.", QDate(2024, 3, 1)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dal);
        ui.messages.clear();
        ElaboraScontriniDaPostazione(cn, pn, Variant("PC1"), c.dal, c.al);
        VerificaAvvisoDopo(ui, c.ultimo, c.competenza, apertura);
    }
}

RAVO_BOTH_KINDS(Scontrini);

} // namespace
