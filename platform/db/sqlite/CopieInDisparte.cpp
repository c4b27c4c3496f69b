// The engine's copies of a held damaged file's tables, on a thread of their own.
#include "db/sqlite/CopieInDisparte.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Values.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/SchemaIndici.h"
#include "db/sqlite/TempiRiparazione.h"
#include <QFile>
#include <sqlite3.h>
#include <system_error>

namespace ravo::db {

sqlite3* sqliteHandle(Connection& cn);

namespace {

void Esegui(sqlite3* db, const QByteArray& sql) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        values::raise(dberr::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
}

qint64 Numero(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (n < 0) values::raise(dberr::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
    return n;
}

std::function<void(const QString&)>& Prova() {
    static std::function<void(const QString&)> p;
    return p;
}

} // namespace

void CopieInDisparte::ImpostaProva(std::function<void(const QString&)> prova) {
    Prova() = std::move(prova);
}

CopieInDisparte::~CopieInDisparte() {
    Ferma(true);
    Attendi();
}

bool CopieInDisparte::Avvia(const QString& archivio, const QString& password, const QString& file, qint64 pagina,
                            std::vector<Tabella> tabelle, std::function<void(Connection&)> aperta,
                            std::function<void(bool)> copia) {
    try {
        m_filo = std::thread(&CopieInDisparte::Lavora, this, archivio, password, file, pagina, std::move(tabelle),
                             std::move(aperta), std::move(copia));
        return true;
    } catch (const std::system_error& e) {
        m_errore = QStringLiteral("nessun thread per le copie delle tabelle: ") + QString::fromLocal8Bit(e.what());
        m_uscita = true;
        return false;
    }
}

void CopieInDisparte::Ferma(bool subito) {
    m_ferma = true;
    if (!subito) return;
    const std::lock_guard<std::mutex> tieni(m_connessione);
    if (m_db) sqlite3_interrupt(m_db);
}

void CopieInDisparte::NonSiLegge(const QString& tabella, const QString& indice) {
    const std::lock_guard<std::mutex> tieni(m_connessione);
    const QString t = tabella.toLower(), i = indice.toLower();
    // Once: a walk made again tells it again, and a copy that kept the index stays.
    const QString parola = t + QLatin1Char('\n') + i;
    if (m_nonSiLeggono.contains(parola)) return;
    m_nonSiLeggono.insert(parola);
    if (m_db && m_inCopia == t && m_indiciInCopia.contains(i) && !m_interrotta) {
        m_interrotta = true;
        NotaTempo("parola", tabella + QLatin1Char(' ') + indice);
        sqlite3_interrupt(m_db);
    }
}

bool CopieInDisparte::Attendi() {
    if (m_filo.joinable()) m_filo.join();
    return m_finita && m_errore.isEmpty();
}

qint64 CopieInDisparte::Copiate(const QString& nome) const {
    return m_copiate.value(nome, -1);
}

QStringList CopieInDisparte::Tralasciati(const QString& nome) const {
    return m_tralasciati.value(nome);
}

void CopieInDisparte::Lavora(QString archivio, QString password, QString file, qint64 pagina,
                             std::vector<Tabella> tabelle, std::function<void(Connection&)> aperta,
                             std::function<void(bool)> avvisa) {
    struct Uscita {
        std::atomic<bool>& u;
        ~Uscita() { u = true; }
    } uscita{m_uscita};
    ConnectionPtr cn;
    try {
        cn = ApriInDisparte(archivio, password);
        if (aperta) aperta(*cn);
        sqlite3* db = sqliteHandle(*cn);
        {
            const std::lock_guard<std::mutex> tieni(m_connessione);
            m_db = db;
        }
        // Each page of the file read once: a small cache, so the repair's memory stays as it was.
        Esegui(db, "PRAGMA main.cache_size = -2048");
        {
            sqlite3_stmt* st = nullptr;
            const QByteArray nome = QFile::encodeName(file);
            const bool ok =
                sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS nuovo", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
            if (!ok) values::raise(dberr::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
        }
        Esegui(db, "PRAGMA nuovo.page_size = " + QByteArray::number(pagina));
        // A journal in memory, of the few pages a table's copy changes that were there before
        // it (the file's first page, the schema's): a copy the engine cannot finish is undone,
        // and the file is as if it had not been tried.
        Esegui(db, "PRAGMA nuovo.journal_mode = MEMORY");
        Esegui(db, "PRAGMA nuovo.synchronous = OFF");
        Esegui(db, "BEGIN");
        for (const Tabella& t : tabelle) Esegui(db, t.crea.toUtf8());
        Esegui(db, "COMMIT");
        // A table copied with the indexes given in a transaction of its own, kept whole or
        // undone: a page the engine cannot read is the walk's to judge, the table not copied
        // here. Its engine's copy is open to a word of the readings beside (NonSiLegge).
        qint64 righe = -1;
        const auto copia = [&](const Tabella& t, const QStringList& indici, const QStringList& nomi) {
            NotaTempo("copia", t.nome);
            if (avvisa) avvisa(false);
            Esegui(db, "BEGIN");
            bool copiata = false;
            try {
                {
                    const std::lock_guard<std::mutex> tieni(m_connessione);
                    m_inCopia = t.nome.toLower();
                    m_indiciInCopia = nomi;
                    m_interrotta = false;
                }
                struct Fuori {
                    CopieInDisparte& c;
                    ~Fuori() {
                        const std::lock_guard<std::mutex> tieni(c.m_connessione);
                        c.m_inCopia.clear();
                        c.m_indiciInCopia.clear();
                    }
                } fuori{*this};
                copiata = CopiaDiretta(*cn, t.nome, QStringLiteral("nuovo"), indici, -1, QStringLiteral("main"), &righe);
            } catch (const RuntimeError&) {
                copiata = false;
            }
            NotaTempo(copiata ? "copiata" : "non copiata", t.nome);
            if (copiata)
                Esegui(db, "COMMIT");
            else if (!sqlite3_get_autocommit(db))   // (one the engine undid is undone already)
                Esegui(db, "ROLLBACK");
            if (avvisa) avvisa(!copiata);
            return copiata;
        };
        // Whether the engine reads the index through whole (its entries counted by a scan of
        // it alone, a small part of its copy's time; a plain count(*) reads another tree).
        const auto siLegge = [&](const Tabella& t, const QString& indice) {
            const QByteArray conta =
                "SELECT count(*) FROM main." + NomeCitato(t.nome) + " INDEXED BY " + NomeCitato(indice) + " WHERE 1";
            sqlite3_stmt* st = nullptr;
            const bool letto = sqlite3_prepare_v2(db, conta.constData(), -1, &st, nullptr) == SQLITE_OK &&
                               sqlite3_step(st) == SQLITE_ROW;
            sqlite3_finalize(st);
            NotaTempo(letto ? "contato" : "non contato", indice);
            return letto;
        };
        for (const Tabella& t : tabelle) {
            if (m_ferma) break;
            if (!t.copiare) continue;
            if (Prova()) Prova()(t.nome);
            // An index the engine cannot read through (a page of it damaged) leaves the table
            // to be copied without it, made again once the walk has judged the table. Only
            // those counted so here are left out: first those the readings beside named, then,
            // should the copy fail for another cause, every index of it.
            QStringList tralasciati, contati;
            bool tutti = false;
            for (;;) {
                QStringList nominati;
                {
                    const std::lock_guard<std::mutex> tieni(m_connessione);
                    for (const QString& n : t.nomiIndici)
                        if (m_nonSiLeggono.contains(t.nome.toLower() + QLatin1Char('\n') + n)) nominati << n;
                }
                for (const QString& n : std::as_const(nominati)) {
                    if (m_ferma || contati.contains(n)) continue;
                    contati << n;
                    if (!siLegge(t, n)) tralasciati << n;
                }
                if (m_ferma) break;
                QStringList indici, nomi;
                for (qsizetype i = 0; i < t.indici.size(); ++i) {
                    if (i < t.nomiIndici.size() && tralasciati.contains(t.nomiIndici[i])) continue;
                    indici << t.indici[i];
                    if (i < t.nomiIndici.size()) nomi << t.nomiIndici[i];
                }
                if (copia(t, indici, nomi)) {
                    m_copiate.insert(t.nome, righe);
                    if (!tralasciati.isEmpty()) m_tralasciati.insert(t.nome, tralasciati);
                    break;
                }
                if (m_ferma) break;
                bool parola = false;
                {
                    const std::lock_guard<std::mutex> tieni(m_connessione);
                    parola = m_interrotta;
                    m_interrotta = false;
                }
                // Stopped by a word: its index counted, and copied again.
                if (parola) {
                    ++m_fermate;
                    continue;
                }
                if (tutti) break;
                tutti = true;
                const qsizetype prima = tralasciati.size();
                for (const QString& n : t.nomiIndici) {
                    if (m_ferma) break;
                    if (contati.contains(n)) continue;
                    contati << n;
                    if (!siLegge(t, n)) tralasciati << n;
                }
                // Nothing more to leave out: the table is the walk's.
                if (tralasciati.size() == prima || m_ferma) break;
            }
        }
        m_pagine = Numero(db, "PRAGMA nuovo.page_count") - Numero(db, "PRAGMA nuovo.freelist_count");
        Esegui(db, "DETACH DATABASE nuovo");
        {
            const std::lock_guard<std::mutex> tieni(m_connessione);
            m_db = nullptr;
        }
        cn->Close();
        m_finita = true;
    } catch (const RuntimeError& e) {
        m_errore = QStringLiteral("copie delle tabelle non riuscite: ") + e.Description();
    } catch (const std::exception& e) {
        m_errore = QStringLiteral("copie delle tabelle non riuscite: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        m_errore = QStringLiteral("copie delle tabelle non riuscite: errore sconosciuto");
    }
    if (!m_finita) {
        {
            const std::lock_guard<std::mutex> tieni(m_connessione);
            m_db = nullptr;
        }
        if (cn && cn->IsOpen()) {
            try {
                cn->Close();
            } catch (...) {
                // Its cause named already.
            }
        }
    }
}

} // namespace ravo::db
