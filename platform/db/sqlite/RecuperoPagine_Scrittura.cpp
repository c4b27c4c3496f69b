// Writing the rows of a damaged table into the recovered file: each kept with its row
// id, or set aside in a table of its own with why; the table's columns and defaults,
// and the count of what came back.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/DbError.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/Values.h"
#include <algorithm>

namespace ravo::db::recupero {

namespace {

// The run being written, as the engine reads its rows from the damaged file: each row
// handed, in the run's own statement, to a function that takes its imprint.
struct SequenzaLetta {
    ImprontaRapida impronta;
    qint64 righe = 0;
    int alias = -1;
};

// Found through the thread, never through a pointer the engine keeps: a statement
// stepped outside a run fails.
thread_local SequenzaLetta* tl_sequenza = nullptr;

void ValoreInImpronta(ImprontaRapida& imp, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return imp.Intero(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return imp.Reale(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const unsigned char* t = sqlite3_value_text(v);
        return imp.Testo(t, sqlite3_value_bytes(v));
    }
    case SQLITE_BLOB: {
        const void* b = sqlite3_value_blob(v);
        return imp.Blob(b, sqlite3_value_bytes(v));
    }
    default: return imp.Nullo();
    }
}

// The row id, then the row's columns as the engine read them; true, so the row goes on.
void FunzioneSequenza(sqlite3_context* c, int n, sqlite3_value** v) {
    SequenzaLetta* s = tl_sequenza;
    if (!s || n < 1) return sqlite3_result_error(c, "riga fuori da una sequenza", -1);
    s->impronta.Intero(sqlite3_value_int64(v[0]));
    // The record keeps no value for the column that is the row id.
    for (int k = 1; k < n; ++k)
        if (k - 1 == s->alias)
            s->impronta.Nullo();
        else
            ValoreInImpronta(s->impronta, v[k]);
    ++s->righe;
    sqlite3_result_int(c, 1);
}

} // namespace

Tavola::Tavola(File& file, int numero, const QString& tabella, const QString& schema, bool elencata)
    : m_file(file), m_numero(numero), m_db(sqliteHandle(file.cn)), m_tabella(tabella), m_schema(schema) {
    m_esito.nome = tabella;
    m_esito.elencata = elencata;
    Colonne();
}

Tavola::~Tavola() {
    for (sqlite3_stmt* st : std::as_const(m_inserimenti)) sqlite3_finalize(st);
    for (Indice& i : m_indici) {
        EseguiComunque(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(Citato(i.tabella + QStringLiteral("_perse"))));
    }
    sqlite3_finalize(m_aParte);
    sqlite3_finalize(m_dubbia);
    sqlite3_finalize(m_tenuta);
    sqlite3_finalize(m_riga);
    sqlite3_finalize(m_blocco);
    // Once the walks are done (the tables go together at the recovery's end).
    if (m_funzione)
        sqlite3_create_function_v2(m_db, kFunzioneSequenza, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    EseguiComunque(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(Citato(Dubbie())));
}

void Tavola::Prendi(qint64 n, Celle& celle) {
    m_file.DiAlbero(n);
    m_toccata = true;
    for (qint64 rowid : m_spostabili)
        Sposta(rowid, QStringLiteral("una pagina della tabella fuori dal suo albero, che i suoi indici conoscono, ha "
                                     "un'altra riga con il suo numero"));
    m_spostabili.clear();
    for (auto& [rowid, record] : celle) Copia(rowid, record);
}

void Tavola::Cedi(qint64 n, const Celle& celle) {
    const auto f = std::find_if(m_foglieLette.begin(), m_foglieLette.end(), [n](const FogliaLetta& l) { return l.pagina == n; });
    if (f == m_foglieLette.end()) return;
    sqlite3_stmt* via =
        Prepara(QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
    for (const auto& [rowid, record] : celle) {
        if (rowid < f->minimo || rowid > f->massimo) continue;
        sqlite3_bind_int64(via, 1, rowid);
        Passo(via);
        m_copiate -= sqlite3_changes(m_db);
    }
    sqlite3_finalize(via);
    m_foglieLette.erase(f);
    ++m_illeggibili;
    m_toccata = true;
}

bool Tavola::DaFogliaSospetta(qint64 rowid) const {
    return std::any_of(m_foglieLette.begin(), m_foglieLette.end(), [&](const FogliaLetta& f) {
        return f.minimo <= rowid && rowid <= f.massimo && m_file.Sospetta(f.pagina);
    });
}

TabellaRecuperata Tavola::Esito() {
    m_esito.pagineIllegibili = m_illeggibili;
    m_esito.indiciRicostruiti.removeDuplicates();
    if (m_illeggibili == 0 && m_esito.elencata && m_nelMotore) {
        // Every page read: the walk must have read as many rows as the engine's scan
        // of the table's own tree (a count would read the smallest index instead).
        const qint64 contate =
            Intero(QStringLiteral("SELECT count(*) FROM main.%1 NOT INDEXED").arg(Citato(m_tabella)), QString());
        if (contate != m_lette)
            values::raise(dberr::Generic,
                          QStringLiteral("la lettura per pagine di %1 dà %2 righe, la tabella ne ha %3")
                              .arg(m_tabella)
                              .arg(m_lette)
                              .arg(contate));
    }
    if (m_secca) {
        // Nothing written: the rows its walk copied, none lost when every index's entries
        // each named one of them with its values (otherwise it is no longer untouched).
        m_esito.recuperate = m_copiate;
        const bool perse = std::any_of(m_indici.begin(), m_indici.end(),
                                       [](const Indice& i) { return i.saltate > 0 || !i.finito; });
        m_esito.perdute = perse ? -1 : 0;
        if (perse) m_smentita = true;
        return m_esito;
    }
    m_esito.recuperate =
        Intero(QStringLiteral("SELECT count(*) FROM %1.%2").arg(Citato(m_schema), Citato(m_tabella)), QString());
    Perdute();
    // Every page read, no index believed and no leaf of its shape out of every tree:
    // nothing says a row is missing; unless rows were set aside (a page of another table
    // in its tree) or an index that read whole was found against the rows: its own rows
    // may be missing then, and no witness vouches for them.
    if (m_illeggibili == 0 && !m_fuoriAlbero && m_esito.elencata && m_esito.perdute < 0 && !m_smentita &&
        m_esito.tabellaMesseDaParte.isEmpty())
        m_esito.perdute = 0;
    m_esito.senzaTestimoni = m_esito.perdute < 0 && m_illeggibili == 0 && m_esito.elencata && !ConTestimoni();
    if (!m_esito.tabellaMesseDaParte.isEmpty()) {
        m_esito.messeDaParte = Intero(
            QStringLiteral("SELECT count(*) FROM %1.%2").arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte)),
            QString());
        if (!m_esito.colonnaChiave.isEmpty()) {
            // The same columns as the lost rows' names (several, joined as they are).
            const QStringList nomi = m_esito.colonnaChiave.split(QStringLiteral(", "));
            QStringList parti;
            for (const QString& c : nomi) parti << QStringLiteral("coalesce(%1, '')").arg(Citato(c));
            const QString espressione = nomi.size() == 1 ? Citato(nomi.front())
                                                         : QStringLiteral("trim(%1)").arg(parti.join(QStringLiteral(" || ' ' || ")));
            sqlite3_stmt* st = Prepara(QStringLiteral("SELECT %1 FROM %2.%3")
                                           .arg(espressione, Citato(m_schema), Citato(m_esito.tabellaMesseDaParte)));
            std::vector<Chiave> chiavi;
            while (sqlite3_step(st) == SQLITE_ROW) {
                chiavi.push_back(ChiaveDi(st, 0));
                if (chiavi.size() > 4096) Riduci(chiavi);
            }
            sqlite3_finalize(st);
            Riduci(chiavi);
            for (const Chiave& k : chiavi) m_esito.chiaviMesseDaParte << k.testo;
        }
    }
    return m_esito;
}

void Tavola::Riduci(std::vector<Chiave>& chiavi) {
    std::sort(chiavi.begin(), chiavi.end());
    chiavi.erase(std::unique(chiavi.begin(), chiavi.end()), chiavi.end());
    if (chiavi.size() > 20) chiavi.resize(20);
}

void Tavola::Colonne() {
    if (!m_colonne.isEmpty()) return;
    // A statement the engine cannot read in the damaged file (its bytes garbled) gives no
    // columns there: those of the table made for it from the program's definition.
    m_nelMotore = m_esito.elencata &&
                  Intero(QStringLiteral("SELECT count(*) FROM pragma_table_info(?, 'main')"), m_tabella) > 0;
    sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA %1.table_info(%2)")
                                   .arg(m_nelMotore ? QStringLiteral("main") : Citato(m_schema), Citato(m_tabella)));
    int chiavi = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString nome = Testo(st, 1);
        const QString tipo = Testo(st, 2).toUpper();
        if (sqlite3_column_int(st, 5) > 0) {
            ++chiavi;
            if (tipo == QLatin1String("INTEGER")) m_alias = int(m_colonne.size());
        }
        m_colonne << nome;
        m_tipi << Testo(st, 2);
        m_default << Testo(st, 4);
        m_nonNulla.push_back(sqlite3_column_int(st, 3) != 0);
        // The column's affinity, by the engine's rules on its declared type.
        m_affinita.push_back(tipo.contains(QLatin1String("INT")) ? 'I'
                             : tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("CLOB")) ||
                                     tipo.contains(QLatin1String("TEXT"))
                                 ? 'T'
                             : tipo.contains(QLatin1String("BLOB")) || tipo.isEmpty() ? 'B'
                             : tipo.contains(QLatin1String("REAL")) || tipo.contains(QLatin1String("FLOA")) ||
                                     tipo.contains(QLatin1String("DOUB"))
                                 ? 'R'
                                 : 'N');
    }
    sqlite3_finalize(st);
    if (chiavi != 1) m_alias = -1;
    if (m_colonne.isEmpty())
        values::raise(dberr::Generic, QStringLiteral("la tabella %1 non ha colonne").arg(m_tabella));
    // The value a row written before a column was added holds in it, as the engine
    // stores its default in the column: a work row of the same types and defaults.
    m_predefiniti.assign(size_t(m_colonne.size()), Tenuto());
    QStringList colonne;
    for (int i = 0; i < m_colonne.size(); ++i)
        colonne << QStringLiteral("c%1 %2").arg(i).arg(m_tipi[i]) +
                       (m_default[i].isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + m_default[i]);
    const QString lavoro = Citato(QStringLiteral("ravo_recupero_%1_predefiniti").arg(m_numero));
    sqlite3_stmt* riga = nullptr;
    if (sqlite3_exec(m_db,
                     QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 (%2); "
                                    "INSERT INTO temp.%1 DEFAULT VALUES")
                         .arg(lavoro, colonne.join(QStringLiteral(", ")))
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(m_db, QStringLiteral("SELECT * FROM temp.%1").arg(lavoro).toUtf8().constData(), -1,
                           &riga, nullptr) == SQLITE_OK &&
        sqlite3_step(riga) == SQLITE_ROW)
        for (int i = 0; i < m_colonne.size(); ++i) m_predefiniti[size_t(i)].Da(riga, i);
    sqlite3_finalize(riga);
    Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(lavoro));
}

void Fallita(sqlite3* db, const QString& tabella, sqlite3_stmt* azzera) {
    const QString e = QString::fromUtf8(sqlite3_errmsg(db));
    const CausaErrore causa = CausaSqlite(db, sqlite3_extended_errcode(db));
    if (azzera) sqlite3_reset(azzera);
    values::raise(dberr::Generic, tabella.isEmpty() ? e : QStringLiteral("%1: %2").arg(tabella, e), {}, causa);
}

sqlite3_stmt* Tavola::Prepara(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray t = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, t.constData(), int(t.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        Fallita(m_db, QString());
    }
    return st;
}

void Tavola::Esegui(const QString& sql) {
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) Fallita(m_db, m_tabella);
}

void Tavola::Passo(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) Fallita(m_db, m_tabella, st);
    sqlite3_reset(st);
}

qint64 Tavola::Intero(const QString& sql, const QString& valore) {
    sqlite3_stmt* st = Prepara(sql);
    const QByteArray v = valore.toUtf8();
    if (!valore.isNull()) sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    const QString e = rc == SQLITE_ROW ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    if (n < 0) values::raise(dberr::Generic, e);
    return n;
}

bool Tavola::Tenuta(qint64 rowid) {
    if (m_secca) return CellaDi(rowid, nullptr);
    sqlite3_bind_int64(m_tenuta, 1, rowid);
    const bool tenuta = sqlite3_step(m_tenuta) == SQLITE_ROW;
    // Not left on its row: a statement under way keeps the engine from dropping any table
    // of the connection (a work table made again by a second walk).
    sqlite3_reset(m_tenuta);
    return tenuta;
}

void Tavola::Lega(sqlite3_stmt* st, int primo, qint64 rowid, const std::vector<Valore>& valori) const {
    // Texts and blobs bound where they lie in the record, not copied: each caller steps
    // the statement while the record lives and binds every parameter again (or clears them) before the next.
    for (size_t i = 0; i < valori.size(); ++i) {
        const Valore& v = valori[i];
        const int k = primo + int(i);
        if (int(i) == m_alias)
            sqlite3_bind_int64(st, k, rowid);
        else if (v.tipo == 0)
            sqlite3_bind_null(st, k);
        else if (v.tipo <= 6 || v.tipo == 8 || v.tipo == 9)
            sqlite3_bind_int64(st, k, InteroDi(v));
        else if (v.tipo == 7)
            sqlite3_bind_double(st, k, RealeDi(v));
        else if (v.tipo % 2 == 0)
            sqlite3_bind_blob(st, k, v.dati, int(v.n), SQLITE_STATIC);
        else
            sqlite3_bind_text(st, k, reinterpret_cast<const char*>(v.dati), int(v.n), SQLITE_STATIC);
    }
}

bool Tavola::Inserisci(qint64 rowid, const std::vector<Valore>& valori) {
    if (m_secca) {
        // Not written: what the engine would refuse of it is noted (a unique key twice is
        // the unique index's, LeggiIndici).
        for (size_t k = 0; k < m_nonNulla.size(); ++k)
            if (m_nonNulla[k] && int(k) != m_alias &&
                (k < valori.size() ? valori[k].tipo == 0 : m_predefiniti[k].tipo == SQLITE_NULL))
                m_vincolo = true;
        ++m_copiate;
        return true;
    }
    // Every parameter bound again below: none is left pointing into an earlier record.
    sqlite3_stmt* st = Inserimento(int(valori.size()));
    sqlite3_reset(st);
    if (m_alias < 0) sqlite3_bind_int64(st, 1, rowid);
    Lega(st, m_alias < 0 ? 2 : 1, rowid, valori);
    Passo(st);
    if (sqlite3_changes(m_db) == 0) return false;
    ++m_copiate;
    return true;
}

void Tavola::Copia(qint64 rowid, QByteArray& record) {
    std::vector<Valore> valori;
    // Not one of the rows of the tree's walk, which a scan of the tree counts too.
    if (!Valori(record, valori)) return;
    if (!Inserisci(rowid, valori))
        MettiDaParte(rowid, valori, QStringLiteral("un'altra riga della tabella ha la stessa chiave"));
}

void Tavola::PerBlocchi(const QHash<qint64, QList<int>>& contese) {
    if (!m_esito.elencata || m_secca || m_chiaviGuaste || m_doppie) return;
    for (auto it = contese.cbegin(); it != contese.cend(); ++it)
        if (it.value().contains(m_numero)) return;
    // The columns as the engine reads and writes them: none hidden or generated, none
    // that the row id's names would mean instead.
    const auto colonne = [&](const QString& schema, QStringList& nomi, QStringList& tipi, int& alias) {
        sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, Citato(m_tabella)));
        int chiavi = 0;
        bool adatte = true;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString nome = Testo(st, 1), tipo = Testo(st, 2).toUpper();
            if (sqlite3_column_int(st, 6) != 0 || nome.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ||
                nome.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0 ||
                nome.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0)
                adatte = false;
            if (sqlite3_column_int(st, 5) > 0) {
                ++chiavi;
                if (tipo == QLatin1String("INTEGER")) alias = int(nomi.size());
            }
            nomi << nome;
            tipi << tipo;
        }
        sqlite3_finalize(st);
        if (chiavi != 1) alias = -1;
        return adatte;
    };
    QStringList vecchi, tipiVecchi, nuovi, tipiNuovi;
    int aliasVecchio = -1, aliasNuovo = -1;
    if (!colonne(QStringLiteral("main"), vecchi, tipiVecchi, aliasVecchio) ||
        !colonne(Citato(m_schema), nuovi, tipiNuovi, aliasNuovo) || vecchi != m_colonne || tipiVecchi != tipiNuovi ||
        aliasVecchio != m_alias || aliasNuovo != m_alias)
        return;
    QStringList verso, da;
    if (m_alias < 0) {
        verso << QStringLiteral("rowid");
        da << QStringLiteral("rowid");
    }
    for (int i = 0; i < nuovi.size(); ++i) {
        verso << Citato(nuovi[i]);
        da << Citato(vecchi[i]);
    }
    // The same conflict rule as a row bound: a row it leaves out shows in the count. Each
    // row the engine reads for the run is handed to the function with the values it
    // writes, in the same statement: held against the walk's without reading the new
    // file again.
    if (sqlite3_create_function_v2(m_db, kFunzioneSequenza, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   FunzioneSequenza, nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    m_funzione = true;
    const QByteArray blocco =
        QStringLiteral("INSERT OR IGNORE INTO %1.%2 (%3) SELECT %4 FROM main.%2 WHERE rowid >= ?1 AND %5(rowid, %6) "
                       "ORDER BY rowid LIMIT ?2")
            .arg(Citato(m_schema), Citato(m_tabella), verso.join(QStringLiteral(", ")), da.join(QStringLiteral(", ")),
                 QString::fromLatin1(kFunzioneSequenza), da.mid(m_alias < 0 ? 1 : 0).join(QStringLiteral(", ")))
            .toUtf8();
    // A table of more columns than a function takes: its rows bound one by one.
    if (sqlite3_prepare_v2(m_db, blocco.constData(), int(blocco.size()), &m_blocco, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_blocco);
        m_blocco = nullptr;
        return;
    }
    m_blocchi = true;
}

void Tavola::Accoda(qint64 rowid, const std::vector<Valore>& valori) {
    if (m_bloccoRighe == 0) m_bloccoDa = rowid;
    m_bloccoId.Intero(rowid);
    for (const Valore& v : valori) Aggiungi(m_bloccoId, v);
    ++m_bloccoRighe;
    ++m_copiate;
}

void Tavola::Svuota() {
    if (m_bloccoRighe == 0) return;
    const qint64 righe = m_bloccoRighe, da = m_bloccoDa;
    const quint64 attese = m_bloccoId.Valore();
    m_bloccoRighe = 0;
    m_bloccoId = ImprontaRapida();
    SequenzaLetta letta;
    letta.alias = m_alias;
    tl_sequenza = &letta;
    sqlite3_bind_int64(m_blocco, 1, da);
    sqlite3_bind_int64(m_blocco, 2, righe);
    const qint64 scritte = sqlite3_step(m_blocco) == SQLITE_DONE ? sqlite3_changes(m_db) : -1;
    sqlite3_reset(m_blocco);
    tl_sequenza = nullptr;
    // A page the engine refused, a row it left out or read from elsewhere (another value
    // than the walk's): the new file is made again, every row bound. The table held no row
    // from `da` on before the run (the walk's row ids only grow), and the engine writes
    // what it read, by the same rules as a row bound.
    if (scritte != righe || letta.righe != righe || letta.impronta.Valore() != attese) throw TabellaNonIntatta{};
}

void Tavola::TabellaAParte() {
    if (m_aParte) return;
    m_esito.tabellaMesseDaParte = m_tabella + QStringLiteral(" (righe messe da parte)");
    QStringList colonne{Citato(kColonnaMotivo) + QStringLiteral(" TEXT"),
                        Citato(kColonnaRiga) + QStringLiteral(" INTEGER")};
    QStringList segni{QStringLiteral("?"), QStringLiteral("?")};
    for (int i = 0; i < m_colonne.size(); ++i) {
        colonne << Citato(m_colonne[i]) + QLatin1Char(' ') + m_tipi[i];
        segni << QStringLiteral("?");
    }
    sqlite3_stmt* crea = Prepara(
        QStringLiteral("CREATE TABLE %1.%2 (%3)")
            .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), colonne.join(QStringLiteral(", "))));
    Passo(crea);
    sqlite3_finalize(crea);
    m_aParte =
        Prepara(QStringLiteral("INSERT INTO %1.%2 VALUES (%3)")
                    .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), segni.join(QStringLiteral(", "))));
}

void Tavola::MettiDaParte(qint64 rowid, const std::vector<Valore>& valori, const QString& motivo) {
    TabellaAParte();
    sqlite3_clear_bindings(m_aParte);
    const QByteArray m = motivo.toUtf8();
    sqlite3_bind_text(m_aParte, 1, m.constData(), int(m.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(m_aParte, 2, rowid);
    Lega(m_aParte, 3, rowid, valori);
    Passo(m_aParte);
}

void Tavola::Sposta(qint64 rowid, const QString& motivo) {
    TabellaAParte();
    sqlite3_stmt* sposta =
        Prepara(QStringLiteral("INSERT INTO %1.%2 SELECT ?, rowid, * FROM %1.%3 WHERE rowid = ?")
                    .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), Citato(m_tabella)));
    const QByteArray m = motivo.toUtf8();
    sqlite3_bind_text(sposta, 1, m.constData(), int(m.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(sposta, 2, rowid);
    Passo(sposta);
    sqlite3_finalize(sposta);
    sqlite3_stmt* via =
        Prepara(QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
    sqlite3_bind_int64(via, 1, rowid);
    Passo(via);
    m_copiate -= sqlite3_changes(m_db);
    sqlite3_finalize(via);
}

sqlite3_stmt* Tavola::Inserimento(int valori) {
    if (sqlite3_stmt* st = m_inserimenti.value(valori)) return st;
    // The recovered table's own names (a name the damaged schema holds garbled is the
    // program's there), at the same places.
    QStringList colonne;
    {
        sqlite3_stmt* info = Prepara(QStringLiteral("PRAGMA %1.table_info(%2)").arg(Citato(m_schema), Citato(m_tabella)));
        while (sqlite3_step(info) == SQLITE_ROW) colonne << Testo(info, 1);
        sqlite3_finalize(info);
    }
    if (colonne.size() != m_colonne.size()) colonne = m_colonne;
    QStringList nomi, segni;
    if (m_alias < 0) {
        nomi << QStringLiteral("rowid");
        segni << QStringLiteral("?");
    }
    for (int i = 0; i < valori; ++i) {
        nomi << Citato(colonne[i]);
        segni << QStringLiteral("?");
    }
    sqlite3_stmt* st = Prepara(QStringLiteral("INSERT OR IGNORE INTO %1.%2 (%3) VALUES (%4)")
                                   .arg(Citato(m_schema), Citato(m_tabella), nomi.join(QStringLiteral(", ")),
                                        segni.join(QStringLiteral(", "))));
    m_inserimenti.insert(valori, st);
    return st;
}

} // namespace ravo::db::recupero
