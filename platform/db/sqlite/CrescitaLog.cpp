// The growth of a file's log in pieces written once; see CrescitaLog.h.
#include "db/sqlite/CrescitaLog.h"
#include "db/sqlite/RegistroLog.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace ravo::db::crescitalog {

namespace {

constexpr int kBlocco = 64 * 1024; // zeros a write at a time: the engine writes less than 128 KB at once

// The engine's own layer under this one: its pAppData (the engine's default, or its
// "unix-excl" for a file one process at a time holds).
sqlite3_vfs* Sotto(sqlite3_vfs* strato) { return static_cast<sqlite3_vfs*>(strato->pAppData); }

std::function<void(qint64)>& ProvaEstensione() {
    static std::function<void(qint64)> f;
    return f;
}

// A log opened through this layer: the engine's file after it.
struct FileLog {
    sqlite3_file base;
    sqlite3_int64 pronto;  // bytes the file is known to have (frames or zeros)
    sqlite3_int64 pagina;  // the database's page size, as the log's header gives it (0: not read yet)
    const char* nome;      // the engine's name of the log, kept by it while the file is open
    sqlite3_file* vero() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
static_assert(sizeof(FileLog) % 8 == 0);

sqlite3_file* Vero(sqlite3_file* f) {
    return reinterpret_cast<FileLog*>(f)->vero();
}

// Zeros from `da` (the file's end) to `a`; on a failure the file goes back to `da`: a
// disk that cannot take the piece still takes the frames it can.
void Estendi(FileLog* p, sqlite3_int64 da, sqlite3_int64 a) {
    static const char zeri[kBlocco] = {};
    sqlite3_file* v = p->vero();
    for (sqlite3_int64 o = da; o < a; o += kBlocco) {
        const int n = int(std::min<sqlite3_int64>(kBlocco, a - o));
        if (v->pMethods->xWrite(v, zeri, n, o) != SQLITE_OK) {
            (void)v->pMethods->xTruncate(v, da);
            p->pronto = da;
            return;
        }
        if (ProvaEstensione()) ProvaEstensione()(o + n);
    }
    p->pronto = a;
}

constexpr int kTestataFrame = 24;
constexpr int kTestataLog = 32;

// The header of a transaction's last frame (the log's format: 24 bytes, the file's size
// in pages after the commit in its second word, 0 in every other frame).
bool TestataDiCommit(const void* dati, int n) {
    const auto* b = static_cast<const unsigned char*>(dati);
    return n == kTestataFrame && (b[4] | b[5] | b[6] | b[7]) != 0;
}

// The page size the log's header names (its third word), read once: the engine writes a
// frame's header before its page, and the piece must hold the page too. 0 when unread.
sqlite3_int64 Pagina(FileLog* p) {
    if (p->pagina > 0) return p->pagina;
    unsigned char b[4];
    sqlite3_file* v = p->vero();
    if (v->pMethods->xRead(v, b, 4, 8) != SQLITE_OK) return 0;
    const sqlite3_int64 n = sqlite3_int64(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    // A page is a power of two from 512 to 65536 bytes.
    if (n >= 512 && n <= 65536 && (n & (n - 1)) == 0) p->pagina = n;
    return p->pagina;
}

int Sincronizza(sqlite3_file* f, int flags);

thread_local bool t_oltreIlLimite = false;

int Scrivi(sqlite3_file* f, const void* dati, int n, sqlite3_int64 da) {
    FileLog* p = reinterpret_cast<FileLog*>(f);
    sqlite3_file* v = p->vero();
    const int rc = v->pMethods->xWrite(v, dati, n, da);
    // A write past the file-size limit is a disk with no room for it: the engine ends the
    // statement as it ends one on a full disk, and the message says the limit.
    if ((rc & 0xff) == SQLITE_IOERR && errno == EFBIG) {
        t_oltreIlLimite = true;
        return SQLITE_FULL;
    }
    // A new or restarted log's header, written before any of its frames: on disk before
    // the record names it (a cut then leaves the old log whole or the new one), then noted.
    if (rc == SQLITE_OK && da == 0 && n == kTestataLog) {
        if (const int s = Sincronizza(f, SQLITE_SYNC_NORMAL); s != SQLITE_OK) return s;
        registrolog::TestataScritta(p->nome, dati);
    }
    // Grown at a commit only: a large transaction's frames grow the file as the engine
    // writes them (one sync for them all), the piece after them readies the next commits.
    if (rc != SQLITE_OK || !TestataDiCommit(dati, n)) return rc;
    // The commit's frame ends past its header by a page, which the engine writes next.
    const sqlite3_int64 fine = da + n + Pagina(p);
    if (fine <= p->pronto || fine <= kInizio) return rc;
    // The size as it is now, under the log's write lock: another workstation may have
    // grown the log, or emptied it, since this connection last wrote.
    sqlite3_int64 dimensione = 0;
    if (v->pMethods->xFileSize(v, &dimensione) != SQLITE_OK) return rc;
    p->pronto = dimensione;
    if (fine < dimensione) return rc;
    Estendi(p, dimensione, (fine / kPasso + 1) * kPasso);
    return rc;
}

int Tronca(sqlite3_file* f, sqlite3_int64 misura) {
    FileLog* p = reinterpret_cast<FileLog*>(f);
    const int rc = p->vero()->pMethods->xTruncate(p->vero(), misura);
    p->pronto = 0;
    return rc;
}

int Chiudi(sqlite3_file* f) {
    sqlite3_file* v = Vero(f);
    return v->pMethods ? v->pMethods->xClose(v) : SQLITE_OK;
}
int Leggi(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Vero(f)->pMethods->xRead(Vero(f), b, n, o);
}
int Sincronizza(sqlite3_file* f, int flags) {
    const int rc = Vero(f)->pMethods->xSync(Vero(f), flags);
    if (rc == SQLITE_OK) registrolog::Durata("sync", QString::fromUtf8(reinterpret_cast<FileLog*>(f)->nome));
    return rc;
}
int Dimensione(sqlite3_file* f, sqlite3_int64* s) {
    return Vero(f)->pMethods->xFileSize(Vero(f), s);
}
int Blocca(sqlite3_file* f, int l) {
    return Vero(f)->pMethods->xLock(Vero(f), l);
}
int Sblocca(sqlite3_file* f, int l) {
    return Vero(f)->pMethods->xUnlock(Vero(f), l);
}
int Riservato(sqlite3_file* f, int* r) {
    return Vero(f)->pMethods->xCheckReservedLock(Vero(f), r);
}
int Controllo(sqlite3_file* f, int op, void* a) {
    return Vero(f)->pMethods->xFileControl(Vero(f), op, a);
}
int Settore(sqlite3_file* f) {
    return Vero(f)->pMethods->xSectorSize(Vero(f));
}
int Caratteristiche(sqlite3_file* f) {
    return Vero(f)->pMethods->xDeviceCharacteristics(Vero(f));
}
int ShmMappa(sqlite3_file* f, int i, int n, int e, void volatile** pp) {
    return Vero(f)->pMethods->xShmMap(Vero(f), i, n, e, pp);
}
int ShmBlocca(sqlite3_file* f, int o, int n, int fl) {
    return Vero(f)->pMethods->xShmLock(Vero(f), o, n, fl);
}
void ShmBarriera(sqlite3_file* f) {
    Vero(f)->pMethods->xShmBarrier(Vero(f));
}
int ShmLascia(sqlite3_file* f, int d) {
    return Vero(f)->pMethods->xShmUnmap(Vero(f), d);
}
int Prendi(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) {
    if (Vero(f)->pMethods->iVersion < 3 || !Vero(f)->pMethods->xFetch) {
        *pp = nullptr;
        return SQLITE_OK;
    }
    return Vero(f)->pMethods->xFetch(Vero(f), o, n, pp);
}
int Rendi(sqlite3_file* f, sqlite3_int64 o, void* p) {
    if (Vero(f)->pMethods->iVersion < 3 || !Vero(f)->pMethods->xUnfetch) return SQLITE_OK;
    return Vero(f)->pMethods->xUnfetch(Vero(f), o, p);
}

const sqlite3_io_methods kMetodiLog = {
    3,         Chiudi,  Leggi,           Scrivi,   Tronca,    Sincronizza, Dimensione, Blocca, Sblocca, Riservato,
    Controllo, Settore, Caratteristiche, ShmMappa, ShmBlocca, ShmBarriera, ShmLascia,  Prendi, Rendi};

// Only the log is this layer's: every other file is the engine's own, as it opens it.
int Apri(sqlite3_vfs* s, sqlite3_filename nome, sqlite3_file* f, int flags, int* esce) {
    if (!(flags & SQLITE_OPEN_WAL)) return Sotto(s)->xOpen(Sotto(s), nome, f, flags, esce);
    FileLog* p = reinterpret_cast<FileLog*>(f);
    std::memset(p, 0, sizeof *p);
    const int rc = Sotto(s)->xOpen(Sotto(s), nome, p->vero(), flags, esce);
    p->nome = nome;
    p->base.pMethods = p->vero()->pMethods ? &kMetodiLog : nullptr;
    return rc;
}
int Elimina(sqlite3_vfs* s, const char* n, int syncDir) {
    const int rc = Sotto(s)->xDelete(Sotto(s), n, syncDir);
    if (rc == SQLITE_OK) registrolog::Durata("elimina", QString::fromUtf8(n));
    return rc;
}
int Accesso(sqlite3_vfs* s, const char* n, int fl, int* r) {
    return Sotto(s)->xAccess(Sotto(s), n, fl, r);
}
int Percorso(sqlite3_vfs* s, const char* n, int m, char* o) {
    return Sotto(s)->xFullPathname(Sotto(s), n, m, o);
}
void* ApriLib(sqlite3_vfs* s, const char* n) {
    return Sotto(s)->xDlOpen(Sotto(s), n);
}
void ErroreLib(sqlite3_vfs* s, int n, char* m) {
    Sotto(s)->xDlError(Sotto(s), n, m);
}
void (*SimboloLib(sqlite3_vfs* v, void* h, const char* s))(void) {
    return Sotto(v)->xDlSym(Sotto(v), h, s);
}
void ChiudiLib(sqlite3_vfs* s, void* h) {
    Sotto(s)->xDlClose(Sotto(s), h);
}
int Caso(sqlite3_vfs* s, int n, char* o) {
    return Sotto(s)->xRandomness(Sotto(s), n, o);
}
int Dormi(sqlite3_vfs* s, int us) {
    return Sotto(s)->xSleep(Sotto(s), us);
}
int Ora(sqlite3_vfs* s, double* t) {
    return Sotto(s)->xCurrentTime(Sotto(s), t);
}
int UltimoErrore(sqlite3_vfs* s, int n, char* o) {
    return Sotto(s)->xGetLastError(Sotto(s), n, o);
}
int Ora64(sqlite3_vfs* s, sqlite3_int64* t) {
    return Sotto(s)->xCurrentTimeInt64(Sotto(s), t);
}
int ImpostaChiamata(sqlite3_vfs* s, const char* n, sqlite3_syscall_ptr p) {
    return Sotto(s)->xSetSystemCall(Sotto(s), n, p);
}
sqlite3_syscall_ptr Chiamata(sqlite3_vfs* s, const char* n) {
    return Sotto(s)->xGetSystemCall(Sotto(s), n);
}
const char* ProssimaChiamata(sqlite3_vfs* s, const char* n) {
    return Sotto(s)->xNextSystemCall(Sotto(s), n);
}

sqlite3_vfs g_strato, g_stratoEsclusivo;

sqlite3_vfs Strato(sqlite3_vfs* sotto, const char* nome) {
    return sqlite3_vfs{3,
                       int(sizeof(FileLog)) + sotto->szOsFile,
                       sotto->mxPathname,
                       nullptr,
                       nome,
                       sotto,
                       Apri,
                       Elimina,
                       Accesso,
                       Percorso,
                       ApriLib,
                       ErroreLib,
                       SimboloLib,
                       ChiudiLib,
                       Caso,
                       Dormi,
                       Ora,
                       UltimoErrore,
                       Ora64,
                       ImpostaChiamata,
                       Chiamata,
                       ProssimaChiamata};
}

} // namespace

const char* Nome(bool esclusivo) {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        // The engine's count of the memory it holds, off: kept, each allocation of every
        // connection takes one lock of the process, and connections at work on threads of
        // their own (the repair's check, witnesses and copies beside its walk) wait on one
        // another at it. Nothing reads that count. Only before the engine starts: where
        // something started it first, the count stays.
        (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_initialize();
        sqlite3_vfs* motore = sqlite3_vfs_find(nullptr);
        sqlite3_vfs* esclusivoDelMotore = sqlite3_vfs_find("unix-excl");
        g_strato = Strato(motore, "ravo-log");
        g_stratoEsclusivo = Strato(esclusivoDelMotore ? esclusivoDelMotore : motore, "ravo-log-excl");
        sqlite3_vfs_register(&g_strato, 0);
        sqlite3_vfs_register(&g_stratoEsclusivo, 0);
    });
    return esclusivo ? g_stratoEsclusivo.zName : g_strato.zName;
}

bool OltreIlLimite() { return std::exchange(t_oltreIlLimite, false); }

void ImpostaProvaEstensione(std::function<void(qint64)> prova) {
    ProvaEstensione() = std::move(prova);
}

} // namespace ravo::db::crescitalog
