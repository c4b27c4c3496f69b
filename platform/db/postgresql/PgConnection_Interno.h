// The server kind's connection over libpq, shared by its files: PgConnection.cpp
// (the connection, its entry points and settings), _Invio (statements sent and
// prepared), _Transazioni (BEGIN, savepoints, COMMIT and ROLLBACK), _Esito (the
// outcome of a COMMIT whose answer did not come), _Attesa (the wait for the
// server and the cancel), _Riconnessione (a connection lost between statements),
// _Temporanee (work tables lost with it), _Gettone (a write outside a transaction
// sent with its COMMIT, marked so that its outcome can be asked), _Lettura (results
// and streamed reads),
// _Catalogo (tables from pg_attribute). Internal to platform/db.
#pragma once
#include "db/Catalog.h"
#include "db/Connection_Interno.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/SqlText.h"
#include "db/TestiRisultato.h"
#include "db/DopoIlCommit.h"
#include "db/TransactionId.h"
#include "db/Values.h"
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ravo::db::pg {

using namespace values;

// Type oids of the built-in types the layer reads.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};
constexpr Oid kFirstNormalObjectId = 16384;

struct ResultPtr {
    PGresult* r = nullptr;
    ResultPtr() = default;
    explicit ResultPtr(PGresult* p) : r(p) {}
    ResultPtr(ResultPtr&& o) noexcept : r(o.r) { o.r = nullptr; }
    ResultPtr& operator=(ResultPtr&& o) noexcept {
        std::swap(r, o.r);
        return *this;
    }
    ~ResultPtr() {
        if (r) PQclear(r);
    }
    PGresult* get() const { return r; }
};

// Parameters as libpq takes them: text values with the oid of their type
// (0 lets the server infer it, which text needs to meet citext columns).
struct Params {
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<Oid> types;
    QByteArray signature;
};

// `sql` names the column of a value that cannot be sent.
Params encode(const std::vector<Variant>& params, const QString& sql);

// A connection to the server with the session's parameters, or the error.
PGconn* connettiServer(const ServerParams& params);

// The cancel request of the statement running on c, sent without waiting: the flag
// tells when the server has taken it.
std::shared_ptr<std::atomic<bool>> annullaSenzaAttendere(PGconn* c);

struct Verifica;
// What a new connection asks about a COMMIT whose answer did not come: the
// transaction's number, or the mark it left (see PgConnection_Gettone.cpp).
struct DomandaEsito {
    QByteArray transazione;
    int processo = 0;
    QByteArray gettone, registro, avvio;
};
std::shared_ptr<Verifica> avviaVerifica(ServerParams params, DomandaEsito domanda);

class PgConnection final : public ConnessioneMotore {
public:
    PgConnection(PGconn* c, ServerParams params)
        : m_conn(c), m_params(std::move(params)),
          m_catalog([this](const QString& name, unsigned oid) { return loadTable(name, oid); },
                    [this] { return listTables(); }, [this] { return loadTables(); }, [this] { return m_giri; }) {
        ascoltaAvvisi();
    }
    ~PgConnection() override {
        Close();
        ForgetTransactions(*this);
        DimenticaLivelli(*this);
    }

    Kind kind() const override { return Kind::PostgreSQL; }
    long Execute(const QString& sql, const std::vector<Variant>& params) override;

    EsitoCommit UltimoCommit() const override { return m_ultimoCommit; }
    EsitoCommit VerificaEsito(const EsitoCommit& esito) override;
    void VerificaTemporanea(const QString& tabella) override;
    void Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
               const std::vector<LogicalType>* types = nullptr) override;
    std::unique_ptr<RowStream> Stream(const QString& sql, const std::vector<Variant>& params, ResultSet& out) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionLevel() const override { return m_level; }
    void Close() override;
    bool IsOpen() const override { return m_conn != nullptr; }
    QString Translate(const QString& sql) const override { return sqltext::toPostgres(sql); }
    const Catalog& catalog() override { return m_catalog; }
    void InvalidateCatalog() override { m_catalog.clear(); }
    void SetBusyTimeout(int ms) override;
    void SetReadOnly(bool on);
    void SetStatementTimeLimit(int ms);
    const ServerParams& Parametri() const { return m_params; }
    // The settings the program set on `da` (its SETs outside a transaction), set here too.
    void CopiaImpostazioni(const PgConnection& da);
    // The guard on statements a user typed (IstruzioniUtente.h); the previous state.
    bool Guardia(bool on) { return std::exchange(m_guardia, on); }
    // The statements prepared on the session changed under the layer (a user's block
    // released or made some): all released, and prepared again as they come.
    void DimenticaPreparate() {
        forgetPrepared();
        simpleNoThrow("DEALLOCATE ALL");
    }
    void Accoda(const QString& sql, const std::vector<Variant>& params, std::function<void(long)> righe,
                bool soloAvviso) override;
    void AccodaLettura(const QString& sql, const std::vector<Variant>& params,
                       std::function<void(const ResultSet&)> righe) override;
    void AccodaVerifica(const QString& condizione, const std::vector<Variant>& params,
                        std::function<void()> rifiutata) override;
    void Sincronizza() override;
    quint64 GiriServer() const override { return m_giri; }

private:
    void requireOpen() const;
    void guardiaTesto(const QString& sql) const;
    void schemaRolledBack();
    void forgetSchema();
    void forgetPrepared();
    [[noreturn]] void failWith(PGresult* r);
    [[noreturn]] void raisePersa(CausaErrore causa);
    [[noreturn]] void raisePersa() { raisePersa(m_persa); }
    void pronta();
    QByteArray testoDaAccodare(const QString& sql, const std::vector<Variant>& params);
    void attendiAnnullo();
    void ascoltaAvvisi();
    static void avviso(void* arg, const PGresult* r);
    void riconnetti();
    void ricordaImpostazione(const QString& sql);
    void ricordaImpostazione(const QByteArray& sql) { ricordaImpostazione(QString::fromUtf8(sql)); }

    // The temporary tables a statement makes or drops. Names are kept as the server
    // folds them: brackets and quotes off, lower case, without pg_temp.
    struct ComandoTabelle {
        enum Tipo { Altro, Crea, CreaSeManca, Elimina } tipo = Altro;
        QStringList tabelle;
    };
    static QStringList nomiIn(const QString& sql);
    static ComandoTabelle comandoTabelle(const QString& sql);
    void ricordaTemporanee(const QString& sql);
    void verificaTemporanee(const QString& sql);
    [[noreturn]] void raiseTemporaneePerse(const QStringList& perse);
    // The catalogue kept true to the session (PgConnection_Catalogo.cpp): a statement
    // that may change the search path; a change of the schema limited to work tables
    // of this session (names: those whose reach changed), and what it made stale.
    static bool toccaPercorso(const QString& sql);
    void notaPercorso(const QString& sql);
    // `eliminate`: the names' tables were dropped.
    bool soloTabelleDiLavoro(const QString& sql, const std::vector<Variant>& params, QStringList& nomi, bool& eliminate);
    void dimenticaTabelle(const QStringList& nomi, bool eliminate);
    void attendi();
    ResultPtr commitSegnato();
    QByteArray numeroTransazione();
    EsitoSalvataggio attendiVerifica(const std::shared_ptr<Verifica>& v, long* righe = nullptr);
    static DomandaEsito domandaDi(const EsitoCommit& e);
    // While a COMMIT waits: a notice shown says the outcome will be asked, and stays
    // while it is.
    struct AttesaCommit {
        PgConnection& cn;
        explicit AttesaCommit(PgConnection& c);
        ~AttesaCommit();
    };
    long scritturaConfermata(const QString& sql, const std::vector<Variant>& params);

    // The write outside a transaction marked by a token of its own: the write, the mark
    // and the COMMIT in one round trip (PgConnection_Gettone.cpp).
    enum class StatoGettoni { DaProvare, Pronti, NonUsabili };
    // creaTabella: the table made when missing (by a write outside a transaction); without,
    // a session whose company has no table yet leaves it to that write.
    bool gettoniPronti(bool creaTabella = true);
    // The write as sent with its mark: in one statement that counts its rows, or (a
    // single-row INSERT ... VALUES, whose count is 1) as it is, followed by the mark.
    struct ConGettone {
        QByteArray testo;
        bool unaRiga = false;
    };
    ConGettone testoConGettone(const QByteArray& text, size_t valori);
    static bool inserisceUnaRiga(const QByteArray& text);
    // The write's count; none when the server refused the statement in that form.
    std::optional<long> scritturaConGettone(const ConGettone& forma, const QString& sql,
                                            const std::vector<Variant>& params);
    static QByteArray nuovoGettone();
    static constexpr const char* kTabellaGettoni = "ravo_esiti_commit";
    // Marks whose answer came are deleted together, with a later write, once this many.
    static constexpr size_t kGettoniPerPulizia = 100;
    void annullaScrittura() noexcept;
    PGresult* getResult();
    PGresult* exec(const char* sql);
    PGresult* collect();
    static bool ok(PGresult* r);
    void simple(const QByteArray& sql);
    void simpleNoThrow(const QByteArray& sql);
    QByteArray withPending(const QByteArray& sql);
    static QByteArray savepointName(const char* command, int level);
    // The outermost transaction has not reached the server yet.
    bool pendingBegin() const { return !m_pending.empty() && m_pending.front() == "BEGIN"; }
    bool dropPendingSavepoint(int level);
    [[noreturn]] void raiseFailedTransaction();
    ResultPtr run(const QString& sql, const std::vector<Variant>& params);
    // A user's text inside a transaction: its rows let go as they come, the last count.
    long testoUtente(const QString& sql);

    // The text that asks the open transaction's number on the server.
    static constexpr const char* kNumeroTransazione = "SELECT pg_current_xact_id_if_assigned()::text";
    static QByteArray numeroDi(PGresult* r);
    bool isStalePlan(const DbError& e) const;
    QByteArray serverText(const QString& sql, const std::vector<Variant>& params);

    // The statement prepared for a text and its values' types: its name, and whether
    // it is still to be prepared (under that name, kept once prepared).
    struct Prepared {
        QByteArray key, name;
        bool prepare;
    };
    // After five runs the server may keep one plan for any values, made for the tables
    // as they were then: a plan chosen while a table was nearly empty (a scan of it)
    // would stay as the table grows. A statement is prepared again, under a new name,
    // after this many runs, and planned for the tables as they are.
    static constexpr int kRunsPerPlan = 250;
    Prepared preparedFor(const QByteArray& text, const Params& p);
    void releaseRetired();
    ResultPtr runOnce(const QString& sql, const std::vector<Variant>& params);
    static bool isWrite(const QByteArray& text);
    static bool singleStatement(const QByteArray& text);
    std::vector<ResultPtr> piped(const std::function<int()>& send, bool guarded, int prepareAt = -1,
                                 bool* prepared = nullptr, int prepareAt2 = -1, bool* prepared2 = nullptr);
    ResultPtr runSimple(const QByteArray& text, bool guarded, bool numero = false);
    ResultPtr righeUnite(ResultPtr prima);

    // A statement kept by Accoda: an entry kSegnoAccodata of m_pending stands for the
    // next of m_accodate, so that it goes to the server in its place among the BEGIN
    // and savepoint commands. Its values are encoded when it is kept; its prepared
    // statement is chosen when it is sent.
    static constexpr const char* kSegnoAccodata = "\x01";
    struct Accodata {
        QByteArray text;
        Params params;
        std::function<void(long)> righe;
        bool soloAvviso = false;
        bool scrittura = false;   // an INSERT, UPDATE or DELETE (else a SELECT)
        int livello = 0;          // the transaction level it was kept at
        std::function<void(const ResultSet&)> valori;   // a read whose rows are handed over
        std::function<void()> rifiutata;                // a condition the server refuses (it raises)
    };
    // What one result of a pipeline answers: a command, a preparation, a statement kept
    // (its index), the question of the transaction's number.
    struct Posto {
        int accodata = -1;
        QByteArray preparata;
        bool numero = false;
    };
    void inviaAccodate();
    bool inviaAttese(const std::vector<QByteArray>& pending, std::deque<Accodata>& accodate, std::vector<Posto>& posti);
    void esitiAttese(std::deque<Accodata>& accodate, const std::vector<Posto>& posti,
                     const std::vector<ResultPtr>& results, bool fallito);
    // Before the COMMIT: a check that may refuse is waiting, or a write whose
    // transaction's number is not known yet (unless the COMMIT goes with a mark).
    bool accodateDaRisolvere(bool conGettone) const;
    // The transaction has written, or may have, on the server or in what is kept.
    bool transazioneScrive() const;
    // A condition kept whose refusal the server answered: its own error raised.
    static void rifiutoDiVerifica(std::deque<Accodata>& accodate, const std::vector<Posto>& posti,
                                  const std::vector<ResultPtr>& results);
    // The mark of the transaction's outcome and the marks to delete, kept for its COMMIT.
    void accodaGettone(const QByteArray& gettone, size_t daCancellare);
    // A statement kept inside the savepoint of level (or after the last one sent).
    bool accodateDopo(int level) const;
    // m_accodate cut to the entries m_pending still holds.
    void allineaAccodate();
    static bool senzaScrittura(const QByteArray& text);
    // A statement sent in a transaction whose number is not known: without the question
    // of the number after it, one that may write leaves the COMMIT to ask it.
    void notaInvio(const QByteArray& text, bool conNumero);
    void notaNumero(const QByteArray& numero);
    void describe(PGresult* r, ResultSet& out, const std::vector<LogicalType>* types, std::vector<Oid>& oids);

    // The last short value of a column: a name, a code, a series or a date repeated
    // down a result is decoded once and its value shared by the cells that follow.
    // It points at that cell, which stays where it is while its batch lasts.
    struct UltimoValore {
        static constexpr int kMax = 32;
        char byte[kMax];
        int n = -1;
        const Variant* valore = nullptr;
    };
    static bool ripetibile(LogicalType type);
    // What a read keeps from one row to the next.
    struct Lettura {
        std::vector<UltimoValore> ultimi;
        std::vector<LogicalType> tipi; // of the columns, beside ultimi
        TestiRisultato testi;
    };
    static void appendCell(std::vector<Variant>& cells, const char* p, int n, LogicalType type, Oid oid,
                           TestiRisultato& testi);
    static void appendRows(PGresult* r, ResultSet& out, const std::vector<Oid>& oids, Lettura& lettura);

    // A forward-only read in libpq's single-row mode: the rows come as the server sends
    // them and the connection is busy until the last. Any other use of the connection
    // first reads the rest (spoolStreams).
    class PgStream final : public RowStream {
    public:
        PgStream(PgConnection& cn, ResultSet& out, std::vector<Oid> oids, bool savepoint)
            : m_cn(&cn), m_out(out), m_oids(std::move(oids)), m_savepoint(savepoint) {
            cn.m_streams.push_back(this);
        }
        ~PgStream() override {
            if (m_cn) m_cn->cancelStream(this);
        }
        bool next() override {
            m_out.clearRows();
            m_lettura.ultimi.clear(); // their cells went with the last batch
            if (!m_cn) return false;
            m_cn->readStream(*this, m_out.batchRows());
            return m_out.rows > 0;
        }
        void spool() {
            if (m_cn) m_cn->readStream(*this, std::numeric_limits<size_t>::max());
        }
        // The connection is closing: nothing more comes.
        void abandon() {
            if (!m_cn) return;
            PgConnection* cn = m_cn;
            m_cn = nullptr;
            cn->m_streams.erase(std::remove(cn->m_streams.begin(), cn->m_streams.end(), this), cn->m_streams.end());
        }

    private:
        friend class PgConnection;
        PgConnection* m_cn;
        ResultSet& m_out;
        std::vector<Oid> m_oids;
        Lettura m_lettura; // across the single-row results of the stream
        bool m_savepoint;  // inside a transaction: the read runs in its own savepoint
    };
    static bool perValori(const QByteArray& text);
    std::unique_ptr<RowStream> startStream(const QString& sql, const std::vector<Variant>& params, ResultSet& out);
    void readStream(PgStream& s, size_t limit);
    void endStream(PgStream& s, ResultPtr* error);
    void cancelStream(PgStream* s) noexcept;
    void spoolStreams();
    ResultSet catalogQuery(const QString& sql, const std::vector<Variant>& params, std::vector<LogicalType> types);
    std::shared_ptr<CatalogTable> loadTable(const QString& name, unsigned oid);
    std::vector<std::shared_ptr<CatalogTable>> loadTables();
    std::vector<std::shared_ptr<CatalogTable>> describeTables(const QString& relations, const std::vector<Variant>& params);
    QStringList listTables();

    PGconn* m_conn;
    ServerParams m_params;                                         // to open the connection again
    std::vector<std::pair<QByteArray, QByteArray>> m_impostazioni; // the session's SETs, by name
    // The open transaction's connection was lost (or given up after a cancel): why.
    CausaErrore m_persa = CausaErrore::Nessuna;
    bool m_annullato = false; // the user cancelled the wait of the statement running
    bool m_inAttesa = false;
    bool m_chiusaDalServer = false; // a FATAL notice came between statements
    QString m_testoChiusura;        // ... and what it said
    bool m_tieniAvviso = false;     // a COMMIT waits: a notice shown stays while its outcome is asked
    bool m_avvisoAperto = false;    // ... and it is still shown
    EsitoCommit m_ultimoCommit;
    std::shared_ptr<std::atomic<bool>> m_annullo; // the last cancel request, until the server took it
    bool m_chiediNumero = false;                  // the write runs with the question of its transaction's number
    std::optional<QByteArray> m_numeroNoto;       // ... and its answer
    // The temporary tables the session made (lower case), those lost with a
    // connection opened again and not made anew since, and among these the ones a
    // run's look-up by name (VerificaTemporanea) was told of.
    QSet<QString> m_temporanee, m_temporaneePerse, m_temporaneeDette;
    PQnoticeReceiver m_ricevitore = nullptr;
    int m_level = 0;
    bool m_guardia = false;
    Catalog m_catalog;
    struct Kept {
        QByteArray name;
        int runs = 0;
    };
    QHash<QByteArray, Kept> m_prepared;
    // The server text of each statement text met: the same few come again and again.
    struct Translated {
        QByteArray text;
        int count = 0; // of values
    };
    static constexpr qsizetype kTranslatedKept = 2048;
    QHash<QString, Translated> m_translated;
    std::vector<QByteArray> m_retired; // prepared again meanwhile, still to be released
    int m_nextStatement = 0;
    std::vector<PgStream*> m_streams; // at most one: the connection is busy while it reads
    bool m_schemaChangedInTrans = false;
    bool m_percorsoInTrans = false; // the path changed inside the open transaction
    std::vector<QByteArray> m_pending; // BEGIN and savepoint commands not sent yet
    std::deque<Accodata> m_accodate;   // the statements kept, in m_pending's order
    // The open transaction's number, asked with its first write; a statement that may
    // have written went without the question; the level of the outermost statement
    // kept whose check refused (0: none; only the rollback of that level goes on).
    std::optional<QByteArray> m_numeroTrans;
    bool m_scrittoSenzaNumero = false;
    int m_livelloRifiuto = 0;
    quint64 m_giri = 0;   // round trips to the server
    // The COMMIT goes in the pipeline being answered: what its kept reads need of the
    // connection (the catalogue that types their columns) runs outside the transaction.
    bool m_conCommit = false;
    // The marks of writes outside a transaction: whether this session can leave them,
    // the table (qualified) and when the server process started; the statements' texts
    // with their mark (empty: sent without); marks whose answer came, still stored;
    // texts the server refused in that form.
    StatoGettoni m_statoGettoni = StatoGettoni::DaProvare;
    bool m_gettoniSondati = false;   // a transaction's start looked for the table already
    QByteArray m_tabellaGettoni, m_avvioProcesso;
    int m_processoServer = 0;
    QHash<QByteArray, ConGettone> m_testiConGettone;
    std::vector<QByteArray> m_gettoniLetti;
    QSet<QByteArray> m_senzaGettone;
};

} // namespace ravo::db::pg
