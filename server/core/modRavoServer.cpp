// Ownership stamp, table probe and drop, unknown-code warning, currency decimals.
#include "core/modRavoServer.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "db/DbError.h"
#include "db/TransactionId.h"
#include "runtime/VbRuntime.h"
#include "schema/DdlGenerator.h"
#include "ui/UiDefaults.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QProcess>
#include <algorithm>
#include <mutex>

namespace ravo::modRavoServer {

using namespace ravo::modComuniRavo;

// Gives the service classes their shared database and window routines, working on the connection
// they are handed; the currency reads fall back on cnGlobale when given none. Savepoints, advisory
// locks and planner settings follow the connection's transaction level and are not used outside a
// transaction. MarcaRecordUtente writes a row's stamp, RecordVariato later compares it with the
// caller's, and ConfermaSovrascrittura puts the question. Decimals read inside a transaction go
// into a process-wide list shared under a mutex. Windows and controls are reached through abstract
// classes.
db::ConnectionPtr cnGlobale;

namespace {
// The rule of no question inside a transaction watches the company's connection.
int livelloTransazioni() { return cnGlobale && cnGlobale->IsOpen() ? cnGlobale->TransactionLevel() : 0; }
// The comma expression registers the probe during static initialisation, and the constant exists
// to make that happen. The probe reads cnGlobale when it is called, so it follows later
// connections and answers 0 while there is none or it is closed.
[[maybe_unused]] const bool sondaInstallata = (setCompanyTransactionProbe(&livelloTransazioni), true);
} // namespace

// ---- Record ownership stamp ----

void MarcaRecordUtente(db::Recordset& rs, const Variant& clientID, qint32 hWnd) {
    // Read before the two assignments, so that it tells of the caller's own edit. When one is
    // pending, the stamp waits for the caller's save together with the row's other changes.
    const bool pending = rs.EditMode();
    rs.Fields(QStringLiteral("clientName")) = clientID;
    rs.Fields(QStringLiteral("hWnd")) = Variant(hWnd);
    // The last window to open the row owns it, whoever stamped it since the read; a
    // row deleted meanwhile keeps no stamp, and its save then asks as for any other's.
    if (!pending) rs.UpdateOverwrite();
}

void MarcaTuttiRecordUtente(db::Recordset& rs, const Variant& clientID, qint32 hWnd) {
    while (!rs.Eof()) {
        MarcaRecordUtente(rs, clientID, hWnd);
        rs.MoveNext();
    }
    rs.MoveFirst();
}

bool RecordVariato(db::Recordset& rs, const Variant& clientID, qint32 hWnd) {
    // Variant comparison: a stored Null reads as the number 0, which never equals
    // a textual clientID; two texts compare exactly, case included.
    const Variant stored = GetValoreCampo(rs.Fields(QStringLiteral("clientName")), Variant(0));
    if (stored.isString()) {
        // An Empty clientID goes on to be compared as text; a Null or a number differs from a
        // stored text at once.
        if (!(clientID.isString() || clientID.isEmpty())) return true;
        if (*stored.get<QString>() != vb::AsText(clientID)) return true;
    } else {
        // With a Null stamp, stored is 0 here: a client "PC1" gets True from this line, before the
        // window is looked at.
        if (clientID.isString() || clientID.isNull()) return true;
        if (ConvertiInDouble(stored) != ConvertiInDouble(clientID)) return true;
    }
    // The same client in another window still counts as a change. A Null hWnd reads as 0, and a
    // 32-bit handle converts to double exactly, so the comparison loses nothing.
    const Variant storedHWnd = GetValoreCampo(rs.Fields(QStringLiteral("hWnd")), Variant(0));
    return ConvertiInDouble(storedHWnd) != double(hWnd);
}

// Yes is the default button, so Enter alone accepts the overwriting. The pointer goes back to
// normal first, as the user has to answer.
bool ConfermaSovrascrittura(const QString& titolo) {
    MousePointerDefault();
    Beep();
    return MsgBox(QStringLiteral("Il record è stato variato da un altro utente/istanza.") + QChar(13) +
                      QStringLiteral("Si desidera proseguire sovrascrivendo le variazioni?"),
                  vbYesNo + vbQuestion + vbDefaultButton1, titolo) == vbYes;
}

// With no transaction open, or no connection, fn runs directly and what it did before failing is
// not undone here. The inner BeginTrans nests in the caller's transaction, so the rollback takes
// back fn's work alone.
void EseguiProtetto(const db::ConnectionPtr& cn, const std::function<void()>& fn) {
    if (!cn || cn->TransactionLevel() == 0) {
        fn();
        return;
    }
    cn->BeginTrans();
    try {
        fn();
    } catch (...) {
        // A failing rollback is swallowed so that the throw below still passes on fn's own error,
        // which tells the caller what went wrong.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
    cn->CommitTrans();
}

// ---- Tables ----

namespace {
// A closing bracket inside the name is doubled so that it cannot end the identifier early: a]b
// becomes [a]]b].
QString bracketed(const QString& name) {
    QString n = name;
    n.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}
} // namespace

void BloccaLavoro(const db::ConnectionPtr& cn, const QString& lavoro, qint32 chiave) {
    // The lock is of the kind released at commit or rollback; taken outside a transaction it would
    // be gone as soon as the statement ended.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    // The lock function returns void, so it sits in a subquery and the row read back is a plain 1.
    // The number is used as it is, while the overload below hashes its text: 2024 and "2024" are
    // different keys, so one job must keep to one overload.
    cn->Scalar(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?), ?)) x"),
               {Variant(lavoro), Variant(chiave)});
}

void BloccaLavoro(const db::ConnectionPtr& cn, const QString& lavoro, const QString& chiave) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    // Both texts are reduced to 32-bit hashes. Two different jobs that happen to share both hashes
    // merely wait for one another; equal texts always meet on the same lock.
    cn->Scalar(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))) x"),
               {Variant(lavoro), Variant(chiave)});
}

void AccodaBloccoLavoro(const db::ConnectionPtr& cn, const QString& lavoro, const QString& chiave) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    // Must build its key exactly as the text overload of BloccaLavoro does, or the two would no
    // longer exclude each other.
    cn->Accoda(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))) x"),
               {Variant(lavoro), Variant(chiave)});
}

bool EsisteTabella(const db::ConnectionPtr& cn, const QString& nomeTabella) {
    if (!cn || !cn->IsOpen() || nomeTabella.trimmed().isEmpty()) return false;
    try {
        // The catalogue is asked rather than the table probed: on the server kind a
        // failed statement would abort the caller's open transaction.
        Variant found;
        if (cn->kind() == db::Kind::PostgreSQL) {
            // Lower case matches the way unquoted names are stored, and the quotes keep a space or
            // a dot inside the name: "Righe.2024" is looked for as one name, not as a table in a
            // schema. to_regclass gives Null for an absent name instead of failing.
            QString ident = nomeTabella.toLower();
            ident.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            found = cn->Scalar(QStringLiteral("SELECT CASE WHEN to_regclass(?) IS NULL THEN 0 ELSE 1 END"),
                               {Variant(QLatin1Char('"') + ident + QLatin1Char('"'))});
        } else {
            // Temporary objects are listed in a catalogue of their own, hence the union. NOCASE
            // folds the ASCII letters only.
            found = cn->Scalar(
                QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                               "UNION ALL SELECT name FROM sqlite_temp_master WHERE type IN ('table','view')) "
                               "WHERE name = ? COLLATE NOCASE"),
                {Variant(nomeTabella)});
        }
        return ConvertiInLong(found) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool EliminaTabella(const db::ConnectionPtr& cn, const QString& nomeTabella) {
    if (!EsisteTabella(cn, nomeTabella)) return false;
    try {
        // The savepoint keeps the caller's transaction usable after a refused drop. A view passes
        // the probe above, but DROP TABLE refuses it, and that ends in the message below.
        EseguiProtetto(cn, [&] { cn->Execute(QStringLiteral("DROP TABLE ") + bracketed(nomeTabella) + QLatin1Char(';')); });
        return true;
    } catch (const RuntimeError& e) {
        Beep();
        MsgBox(QStringLiteral("Errore in fase di eliminazione della tabella ") + nomeTabella + QChar(13) +
                   e.Description(),
               vbExclamation, QStringLiteral("RavoPlus"));
        return false;
    }
}

// ---- Work tables of one run ----

void CreaTemporanea(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<ColonnaTemporanea>& colonne) {
    // Carries just the name, as the context columnDefinition asks for; the columns are not added
    // to it. The type of a column is spelled for the connection's kind.
    schema::Table t;
    t.name = tabella;
    QStringList parti;
    for (const ColonnaTemporanea& c : colonne) {
        schema::Column col;
        col.name = QString::fromUtf8(c.nome);
        col.type = c.tipo;
        col.size = c.lunghezza;
        parti << QLatin1Char('[') + col.name + QStringLiteral("] ") + schema::columnDefinition(col, t, cn->kind());
    }
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [%1] (%2)").arg(tabella, parti.join(QStringLiteral(", "))));
}

namespace {
bool cercaTemporanea(const db::ConnectionPtr& cn, const QString& tabella) {
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    // Another session may have a temporary table of the same name in pg_class; the visibility test
    // leaves it out, because its schema is not on this session's search path.
    const QString sql = pg ? QStringLiteral("SELECT 1 FROM pg_class WHERE relname = ? AND relpersistence = 't' "
                                            "AND pg_table_is_visible(oid)")
                           : QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ?");
    return !cn->Scalar(sql, {Variant(pg ? tabella.toLower() : tabella)}).isNull();
}
} // namespace

bool EsisteTemporanea(const db::ConnectionPtr& cn, const QString& tabella) {
    // A table lost with the connection is not missing: the run that made it is told.
    cn->VerificaTemporanea(tabella);
    return cercaTemporanea(cn, tabella);
}

void EliminaTemporanea(const db::ConnectionPtr& cn, const QString& tabella) {
    // Searches without the check EsisteTemporanea makes first, since a table lost with its
    // connection leaves nothing to drop.
    if (!cercaTemporanea(cn, tabella)) return;
    // The schema prefix is what keeps a stored table of the same name out of reach of the drop.
    const QString schema = cn->kind() == db::Kind::PostgreSQL ? QStringLiteral("pg_temp") : QStringLiteral("temp");
    cn->Execute(QStringLiteral("DROP TABLE %1.[%2]").arg(schema, tabella));
}

void SvuotaTemporanea(const db::ConnectionPtr& cn, const QString& tabella, const QString& clientName) {
    // One foreign row is enough to decide, hence LIMIT 1. With rows of A and B, clearing A deletes
    // by name; clearing B afterwards finds no others and empties the whole table.
    const bool altri = !cn->Scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [ClientName] <> ? LIMIT 1").arg(tabella),
                                   {Variant(clientName)})
                            .isNull();
    if (altri)
        cn->Execute(QStringLiteral("DELETE FROM [%1] WHERE [ClientName] = ?").arg(tabella), {Variant(clientName)});
    else if (cn->kind() == db::Kind::PostgreSQL)
        cn->Execute(QStringLiteral("TRUNCATE pg_temp.[%1]").arg(tabella));
    else
        cn->Execute(QStringLiteral("DELETE FROM temp.[%1]").arg(tabella));
}

void MemoriaPerRaggruppare(const db::ConnectionPtr& cn) {
    // The server plans a grouping or a sort of a year of lines with its default memory
    // and sorts on disk, or sorts instead of hashing: several times slower.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    // The third argument limits the setting to this transaction. From 4MB the value rises to 64MB;
    // at 128MB the WHERE yields no row, set_config is not run and the larger value stays.
    cn->Scalar(QStringLiteral("SELECT set_config('work_mem', '64MB', true) WHERE "
                              "pg_size_bytes(current_setting('work_mem')) < pg_size_bytes('64MB')"));
}

void PianoPerIValori(const db::ConnectionPtr& cn) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    cn->Execute(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
}

// ---- Unknown code ----

void MsgCodiceInesistente(bool& Cancel, const QString& titolo) {
    // The hourglass state is saved before the message resets the pointer, and put back afterwards
    // so that a caller still working shows it again. Cancel is never set to False here: the caller
    // initialises it.
    const bool clessidra = MousePointerIsClessidra();
    MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Codice inesistente."), vbExclamation + vbOKOnly,
           titolo.isEmpty() ? QStringLiteral("Ravo7Server") : titolo);
    Cancel = true;
    MousePointerRipristina(clessidra);
}

void EvidenziaTesto(Controllo& c) {
    c.setBackColor(ColoreGiallo);
    const QString t = vb::Trim(Variant(c.Text()));
    // The trimmed text is written back before selecting, because the selection is measured on it:
    // "  AB1 " becomes "AB1" with 3 characters selected.
    c.setText(t);
    if (!t.isEmpty()) {
        c.setSelStart(0);
        c.setSelLength(int(t.size()));
    }
}

void EvidenziaControllo(Controllo& c) {
    c.setEnabled(true);
    EvidenziaTesto(c);
}

void RipristinaColoreControllo(Controllo& c) {
    const Variant en = c.Enabled();
    const bool* b = en.get<bool>();
    // When the enabled state is not a Boolean, neither the colour nor the text is touched.
    if (!b) return;
    c.setBackColor(*b ? ColoreBianco : ColoreFacciaPulsante);
    c.setText(vb::Trim(Variant(c.Text())));
}

void CentraForm(Finestra& f) {
    // A window larger than the screen gets a negative position and overflows equally on both
    // sides: (12000 - 15000) / 2 gives -1500.
    f.setLeft((f.ScreenWidth() - f.Width()) / 2);
    f.setTop((f.ScreenHeight() - f.Height()) / 2);
}

// ---- Currency decimals ----

namespace {
// A currency's decimals read once per transaction of a connection: a posting asks them
// for every line it writes. Another workstation may change a currency between two
// transactions, never inside this one's reading of it.
struct DecimaliLetti {
    // A weak reference, so that remembering decimals does not keep a discarded connection alive.
    std::weak_ptr<db::Connection> cn;
    quint64 transazione = 0;
    QHash<QString, qint16> valute;
};
// Guards g_decimali, and is not held while the database is being read.
std::mutex g_mutexDecimali;
std::vector<DecimaliLetti> g_decimali;
} // namespace

const QString kSqlDecimali = QStringLiteral("SELECT [Numero decimali valuta] FROM [Valute] WHERE [Codice Valuta] = ?");

void PrecaricaDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn) {
    const db::ConnectionPtr& c = cn ? cn : cnGlobale;
    // Without a connection nothing is announced and nothing raised; GetDecimaliValuta is the one
    // that raises.
    if (c) letture::Precarica(c, kSqlDecimali, {Variant(vb::AsText(codiceValuta))});
}

void AccodaDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn, std::function<void(qint16)> letto) {
    const db::ConnectionPtr& c = cn ? cn : cnGlobale;
    if (!c) throw db::DbError(3704, QStringLiteral("Nessuna connessione al database aperta"));
    // letto is moved into the callback and runs when the answer arrives, so whatever it refers to
    // must live until then. The value is not added to the list GetDecimaliValuta keeps.
    c->AccodaLettura(kSqlDecimali, {Variant(vb::AsText(codiceValuta))}, [letto = std::move(letto)](const db::ResultSet& r) {
        bool trovata = false;
        const Variant v = letture::Valore(std::make_shared<const db::ResultSet>(r), 0, Variant("2"), &trovata);
        letto(trovata ? qint16(ConvertiInLong(v)) : modFWRavo::Decimali_importi);
    });
}

qint16 GetDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn) {
    const db::ConnectionPtr& c = cn ? cn : cnGlobale;
    if (!c) throw db::DbError(3704, QStringLiteral("Nessuna connessione al database aperta"));
    const QString codice = vb::AsText(codiceValuta);
    const quint64 transazione = db::TransactionId(*c);
    // Compares ownership rather than addresses: a new connection allocated where a destroyed one
    // stood is not mistaken for it.
    const auto stessa = [&](const DecimaliLetti& d) { return !d.cn.owner_before(c) && !c.owner_before(d.cn); };
    if (transazione != 0) {
        std::lock_guard<std::mutex> lock(g_mutexDecimali);
        for (const DecimaliLetti& d : g_decimali)
            if (stessa(d) && d.transazione == transazione)
                if (const auto it = d.valute.constFind(codice); it != d.valute.constEnd()) return *it;
    }
    // Two threads may both miss and read the same code; the later insertion simply replaces the
    // earlier. The "2" stands in for a Null column, while a missing row takes the company's
    // decimals, and that fallback is remembered too.
    bool trovata = false;
    const Variant v = letture::Valore(letture::Leggi(c, kSqlDecimali, {Variant(codice)}), 0, Variant("2"), &trovata);
    const qint16 n = trovata ? qint16(ConvertiInLong(v)) : modFWRavo::Decimali_importi;
    // Outside a transaction nothing bounds how long a value stays valid, so it is not kept.
    if (transazione == 0) return n;
    std::lock_guard<std::mutex> lock(g_mutexDecimali);
    // Entries of destroyed connections are dropped here, which keeps the list from growing with
    // each reconnection.
    g_decimali.erase(std::remove_if(g_decimali.begin(), g_decimali.end(), [](const DecimaliLetti& d) { return d.cn.expired(); }),
                     g_decimali.end());
    auto it = std::find_if(g_decimali.begin(), g_decimali.end(), stessa);
    if (it == g_decimali.end()) it = g_decimali.insert(g_decimali.end(), DecimaliLetti{c, transazione, {}});
    // One entry serves a connection for its whole life. If it holds EUR from transaction 7 and USD
    // is asked in transaction 8, EUR is forgotten before USD goes in.
    if (it->transazione != transazione) {
        it->transazione = transazione;
        it->valute.clear();
    }
    it->valute.insert(codice, n);
    return n;
}

// ---- Showing a file ----

namespace {
ApriDocumentoFn& apri() {
    // Started detached: the call does not wait for the viewer, which may outlive this process.
    static ApriDocumentoFn fn = [](const QString& path) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    };
    return fn;
}
} // namespace

void RegistraApriDocumento(ApriDocumentoFn fn) { apri() = std::move(fn); }

void ApriDocumento(const QString& path) {
    try {
        // Registering an empty function turns the showing off.
        if (apri()) apri()(path);
    } catch (...) {
        // Showing the file is a courtesy; its failure changes nothing.
    }
}

} // namespace ravo::modRavoServer
