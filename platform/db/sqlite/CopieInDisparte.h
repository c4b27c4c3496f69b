// The engine's copies of a damaged file's tables (records and index entries moved as they
// are: CopiaDiretta) made on a thread of their own, into a second new file, while the
// recovery's connection reads and walks the same file. The recovery holds the file (its
// lock taken, its log emptied into it) and writes only into its own new file, so the bytes
// the thread reads are the ones the walk judges: a table the walk then proves untouched is
// copied already, as the recovery's connection would have copied it.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace ravo::db {

class Connection;

// The file the caller's recovery holds, opened through the gate as a second connection of
// the process: the file read as it is, with no lock and no log of its own
// (Connection::OpenFileWithoutLog), on a connection that writes into the files it
// attaches. Refused on a network file system, where the file is one process's through a
// file system of its own.
std::shared_ptr<Connection> ApriInDisparte(const QString& path, const QString& password);

class CopieInDisparte {
public:
    struct Tabella {
        QString nome;
        QString crea;         // the statement that makes it, in the schema `nuovo`
        QStringList indici;   // its indexes' statements, in `nuovo`, made on it empty before its copy
        QStringList nomiIndici; // their names, in the same order
        bool copiare = false; // false: made, left empty
    };

    CopieInDisparte() = default;
    CopieInDisparte(const CopieInDisparte&) = delete;
    CopieInDisparte& operator=(const CopieInDisparte&) = delete;
    // Stopped at once and joined; the file stays, the caller's to remove.
    ~CopieInDisparte();

    // Makes in `file` (new, empty; pages of `pagina` bytes) every table of `tabelle` in their
    // order, then copies those to copy one by one from `archivio`, each in a transaction of
    // its own: one the engine cannot copy whole (a page it cannot read) is rolled back,
    // nothing of it left, and copied again without those of its indexes (`nomiIndici`) the
    // engine cannot read through, when with the others it can (Tralasciati); then the next
    // one copied. False, nothing started, when no thread
    // can be had (why in Errore()). `aperta`, when given, is called on the thread with its
    // connection once open (to count its work; it may only publish what it counts);
    // `copia`, when given, on the thread as each engine's copy of a table begins and once it
    // is committed (false), and after one undone (true), so what the undone one counted is
    // not taken for done.
    bool Avvia(const QString& archivio, const QString& password, const QString& file, qint64 pagina,
               std::vector<Tabella> tabelle, std::function<void(Connection&)> aperta = {},
               std::function<void(bool disfatta)> copia = {});
    // No table started after this one; `subito`: the one in hand interrupted too.
    void Ferma(bool subito);
    // From any thread: a reading beside found that the engine cannot read the index
    // `indice` of `tabella` through. Only a word to stop early: a copy of that table with
    // that index under way is interrupted, and the thread counts that index through on its
    // own connection before it copies the table (again) without it. An index that does read
    // stays in the copy; a copy that ended whole stays as it is.
    void NonSiLegge(const QString& tabella, const QString& indice);
    // Joined (at once when it was never started). True when it ran to its end and its file
    // was closed with every copy in it committed; false with why in Errore().
    bool Attendi();
    // Whether the thread ended (Attendi then returns at once), from any thread.
    bool Finita() const { return m_uscita.load(); }

    // After Attendi: the rows of a table copied whole, -1 for one not copied.
    qint64 Copiate(const QString& nome) const;
    // After Attendi: the indexes (their names as given) a table copied was copied without.
    QStringList Tralasciati(const QString& nome) const;
    // After Attendi: the copies a word (NonSiLegge) stopped midway.
    int Fermate() const { return m_fermate; }
    // The pages its tables hold (none free).
    qint64 Pagine() const { return m_pagine; }
    const QString& Errore() const { return m_errore; }

    // For the tests: runs on the thread before each table's copy (an exception from it is
    // the thread's failure); empty for none.
    static void ImpostaProva(std::function<void(const QString& tabella)> prova);

private:
    void Lavora(QString archivio, QString password, QString file, qint64 pagina, std::vector<Tabella> tabelle,
                std::function<void(Connection&)> aperta, std::function<void(bool)> avvisa);

    std::thread m_filo;
    std::atomic<bool> m_ferma{false};
    std::atomic<bool> m_uscita{false};
    // Guards m_db against its close while it is interrupted, and the words of the readings
    // beside against the copy they may interrupt.
    std::mutex m_connessione;
    sqlite3* m_db = nullptr;
    QSet<QString> m_nonSiLeggono;  // "table\nindex", both in lower case
    QString m_inCopia;             // the table whose engine's copy is under way, in lower case
    QStringList m_indiciInCopia;   // the indexes it is copied with (nomiIndici)
    bool m_interrotta = false;     // that copy interrupted by a word
    bool m_finita = false;
    QHash<QString, qint64> m_copiate;
    QHash<QString, QStringList> m_tralasciati;
    int m_fermate = 0;
    qint64 m_pagine = 0;
    QString m_errore;
};

} // namespace ravo::db
