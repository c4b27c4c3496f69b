// The pages the engine reads, told as it reads them; see LetturePagine.h.
#include "db/sqlite/LetturePagine.h"
#include <QByteArray>
#include <cstddef>

namespace ravo::db {

namespace {

// A frame's page in the log: its data after the log's header (32 bytes) and the frame's (24).
bool PaginaDelLog(qint64 da, int quanti, int dimensione) {
    return quanti == dimensione && da >= 56 && (da - 32) % (dimensione + 24) == 24;
}

// Whether the file keeps a log of frames (a rollback journal's pages are never read here).
bool InLog(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    const bool wal = sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW &&
                     qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    return wal;
}

} // namespace

LetturePagine::LetturePagine(sqlite3* db, int dimensione, Letta letta, void* chi, bool numeriDelLog)
    : m_dimensione(dimensione), m_letta(letta), m_chi(chi), m_numeriDelLog(numeriDelLog) {
    // `metodi` is the first member of Metodi: the methods the engine hands back lead to it.
    static_assert(offsetof(Metodi, metodi) == 0);
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
        m_file = {*f->pMethods, this, f->pMethods, f};
        m_file.metodi.xRead = [](sqlite3_file* f, void* dove, int quanti, sqlite3_int64 da) {
            const Metodi& m = *reinterpret_cast<const Metodi*>(f->pMethods);
            const LetturePagine& l = *m.chi;
            const int rc = m.originali->xRead(f, dove, quanti, da);
            const bool pagina = rc == SQLITE_OK && quanti == l.m_dimensione && da % l.m_dimensione == 0;
            l.m_letta(l.m_chi, pagina ? quint32(da / l.m_dimensione + 1) : 0, static_cast<const unsigned char*>(dove));
            return rc;
        };
        f->pMethods = &m_file.metodi;
    }
    // The newest pages may be in the log (a session that did not close, another
    // workstation's commits): read there, known by the frame's header.
    sqlite3_file* log = nullptr;
    if (InLog(db) && sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods) {
        m_log = {*log->pMethods, this, log->pMethods, log};
        m_log.metodi.xRead = [](sqlite3_file* f, void* dove, int quanti, sqlite3_int64 da) {
            const Metodi& m = *reinterpret_cast<const Metodi*>(f->pMethods);
            const LetturePagine& l = *m.chi;
            const int rc = m.originali->xRead(f, dove, quanti, da);
            if (!PaginaDelLog(da, quanti, l.m_dimensione)) return rc;
            unsigned char n[4];
            const bool nota = l.m_numeriDelLog && rc == SQLITE_OK && m.originali->xRead(f, n, 4, da - 24) == SQLITE_OK;
            l.m_letta(l.m_chi, nota ? quint32(n[0]) << 24 | quint32(n[1]) << 16 | quint32(n[2]) << 8 | n[3] : 0,
                      static_cast<const unsigned char*>(dove));
            return rc;
        };
        log->pMethods = &m_log.metodi;
    }
}

LetturePagine::~LetturePagine() {
    if (m_file.file) m_file.file->pMethods = m_file.originali;
    if (m_log.file) m_log.file->pMethods = m_log.originali;
}

} // namespace ravo::db
