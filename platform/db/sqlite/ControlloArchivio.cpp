// The checks of a company's database file; see ControlloArchivio.h.
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/AttesaBlocco.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/ImprontaValori.h"
#include "db/sqlite/ConfrontoIndici.h"
#include "db/sqlite/LetturePagine.h"
#include "db/sqlite/SchemaIndici.h"
#include "db/ResultSet.h"
#include "db/sqlite/SqliteFile.h"
#include "db/Values.h"
#include "ui/UserInterface.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <algorithm>
#include <sqlite3.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ravo::db {

sqlite3* sqliteHandle(Connection& cn);
void sqliteSegnaDanno(Connection& cn);

QString MessaggioSolaLettura(const QString& path, const QString& causa) {
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" è in sola lettura: ") +
           (causa.isEmpty() ? QStringLiteral("il motore del database lo ha aperto in sola lettura") : causa) +
           QStringLiteral(". L'azienda non è stata aperta perché ogni salvataggio sarebbe rifiutato: rendere "
                          "scrivibili il file e la sua cartella (permessi, disco montato in scrittura) e riaprire "
                          "l'azienda.");
}

namespace {

QStringList Controllo(Connection& cn, const char* pragma) {
    ResultSet rs;
    try {
        cn.Query(QString::fromLatin1(pragma), {}, rs);
    } catch (const RuntimeError& e) {
        return {e.Description()};
    }
    QStringList righe;
    for (size_t r = 0; r < rs.rows && righe.size() < 5; ++r) righe << rs.at(r, 0).toString();
    if (righe == QStringList{QStringLiteral("ok")}) return {};
    if (righe.isEmpty()) righe << QStringLiteral("nessuna risposta");
    return righe;
}

// As the engine's own opening would be let: by the effective user.
bool Accessibile(const QString& file, int modo) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), modo, AT_EACCESS) == 0;
}

// Why `file` cannot be written, "" when it can (or is not there).
QString NonScrivibile(const QString& file, const QString& nome) {
    if (!QFileInfo::exists(file) || Accessibile(file, W_OK)) return {};
    if (errno == EROFS) return QStringLiteral("il file system che contiene ") + nome + QStringLiteral(" è in sola lettura");
    return nome + QStringLiteral(" non consente la scrittura");
}


// The file or folder (the file's own first) that stops the program reading the file.
QString CausaNonLeggibile(const QString& path) {
    const QString assoluto = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(assoluto).constData(), &st) == 0)
        return Accessibile(assoluto, R_OK) ? QString() : QStringLiteral("il file ") + assoluto + QStringLiteral(" non consente la lettura");
    if (errno != EACCES) return {};
    // A folder on the way that cannot be searched: the first from the root.
    const QStringList parti = QFileInfo(assoluto).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cartella;
    for (const QString& p : parti) {
        cartella += QLatin1Char('/') + p;
        if (!Accessibile(cartella, X_OK)) return QStringLiteral("la cartella ") + cartella + QStringLiteral(" non consente la lettura");
    }
    return {};
}

quint32 Be32(const QByteArray& b, int i) {
    const auto u = [&b](int k) { return quint32(static_cast<unsigned char>(b[k])); };
    return u(i) << 24 | u(i + 1) << 16 | u(i + 2) << 8 | u(i + 3);
}

// The first row of a statement of the open file, raw: a probe of a few pages that no
// statement of the program reuses (so none goes to the connection's cache).
QString PrimaRiga(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    const QString errore = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return errore;
}

// The columns of an index's entry, as a statement names them.
QByteArray ColonneDi(const TabellaSchema& t, const IndiceSchema& i) {
    QByteArray sql;
    for (const int cid : i.voce) {
        if (!sql.isEmpty()) sql += ", ";
        sql += cid < 0 ? t.aliasRowid.toUtf8() : NomeCitato(t.NomeColonna(cid));
    }
    return sql;
}

// An index and its table read in one snapshot of the file: another workstation's
// commit between the two reads is no discord (nothing is held when a transaction is
// open already).
class UnaLettura {
public:
    explicit UnaLettura(sqlite3* db)
        : m_db(db),
          m_aperta(sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {}
    ~UnaLettura() {
        if (m_aperta && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    UnaLettura(const UnaLettura&) = delete;
    UnaLettura& operator=(const UnaLettura&) = delete;

private:
    sqlite3* m_db;
    bool m_aperta;
};

// The first entry of every index is a row of its table with the same values: an index's
// root or first leaf written over by another index's page reads as sound otherwise. The
// row found by its row id, or by its primary key in a table without row ids.
QString PrimaVoceEstranea(sqlite3* db, const std::vector<TabellaSchema>& tabelle) {
    for (const TabellaSchema& t : tabelle) {
        for (const IndiceSchema& indice : t.indici) {
            const QByteArray colonne = ColonneDi(t, indice);
            const QByteArray tabella = " FROM main." + NomeCitato(t.nome);
            const QByteArray voce = "SELECT " + colonne + tabella + " INDEXED BY " + NomeCitato(indice.nome) + " LIMIT 1";
            // Where the entry holds the row's key.
            std::vector<int> dove;
            QByteArray riga = "SELECT " + colonne + tabella + t.PropriaLettura();
            if (t.conRowid) {
                riga += " WHERE " + t.aliasRowid.toUtf8() + " = ?";
                dove.push_back(int(indice.voce.size()) - 1);
            } else {
                for (const int cid : t.chiave) {
                    const auto it = std::find(indice.voce.begin(), indice.voce.end(), cid);
                    if (it == indice.voce.end()) break;
                    riga += (dove.empty() ? " WHERE " : " AND ") + NomeCitato(t.NomeColonna(cid)) + " = ?";
                    dove.push_back(int(it - indice.voce.begin()));
                }
                if (dove.size() != t.chiave.size() || dove.empty()) continue;
            }
            sqlite3_stmt* a = nullptr;
            sqlite3_stmt* b = nullptr;
            QString esito;
            if (sqlite3_prepare_v2(db, voce.constData(), int(voce.size()), &a, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, riga.constData(), int(riga.size()), &b, nullptr) == SQLITE_OK) {
                const int rc = sqlite3_step(a);
                if (rc == SQLITE_ROW) {
                    for (size_t k = 0; k < dove.size(); ++k) sqlite3_bind_value(b, int(k) + 1, sqlite3_column_value(a, dove[k]));
                    ImprontaValori x, y;
                    for (int i = 0; i < sqlite3_column_count(a); ++i) x.Colonna(a, i);
                    const int rb = sqlite3_step(b);
                    if (rb == SQLITE_ROW)
                        for (int i = 0; i < sqlite3_column_count(b); ++i) y.Colonna(b, i);
                    if (rb != SQLITE_ROW && rb != SQLITE_DONE)
                        esito = t.nome + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
                    else if (rb == SQLITE_DONE || x.Valore() != y.Valore())
                        esito = QStringLiteral("l'indice %1 non corrisponde alla tabella %2").arg(indice.nome, t.nome);
                } else if (rc != SQLITE_DONE) {
                    esito = indice.nome + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
                }
            }
            sqlite3_finalize(a);
            sqlite3_finalize(b);
            if (!esito.isEmpty()) return esito;
        }
    }
    return {};
}

// The tables named held by the engine's own whole check of each, where the pages could
// not tell (ConfrontoIndici: an index of an expression or a partial one, columns the
// engine computes, a page of a shape not foreseen): every index against its table, in its
// order, a unique one without two entries of one key. What it finds is said of the index
// it names, with the engine's own words.
QStringList IndiciDiscordi(sqlite3* db, const std::vector<TabellaSchema>& tabelle, const QStringList& quali) {
    QStringList discordi;
    for (const TabellaSchema& t : tabelle) {
        if (!quali.contains(t.nome) || discordi.size() >= 5) continue;
        QStringList indici = t.altriIndici;
        for (const IndiceSchema& i : t.indici) indici << i.nome;
        const QByteArray sql = "PRAGMA main.integrity_check(" + NomeCitato(t.nome) + ")";
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW && discordi.size() < 5) {
            const QString riga = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (riga == QLatin1String("ok")) continue;
            // The index the line names: the longest name it holds.
            QString indice;
            for (const QString& i : std::as_const(indici))
                if (i.size() > indice.size() && riga.contains(QStringLiteral("index ") + i)) indice = i;
            discordi << (indice.isEmpty() ? QStringLiteral("la tabella %1 non supera il controllo del motore del database (%2)").arg(t.nome, riga)
                                          : QStringLiteral("l'indice %1 non corrisponde alla tabella %2 (%3)").arg(indice, t.nome, riga));
        }
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) discordi << t.nome + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    return discordi;
}

constexpr int kPassiAvanzamento = 20000;        // engine steps between two looks at the clock
// The thousandths of the whole check told for its phases: the file read from start to end
// (none when the system holds it), the engine's check of its pages, then any scan.
constexpr int kMillesimiLettura = 100, kMillesimiPagine = 970;
constexpr qint64 kIntervalloAvanzamentoMs = 100;
// A check run beside other work, off the window's thread: it shows nothing and paints nothing.
thread_local bool g_inDisparte = false;

int PaginaDi(const QByteArray& h) {
    if (h.size() < 18) return 4096;
    const int p = (static_cast<unsigned char>(h[16]) << 8) | static_cast<unsigned char>(h[17]);
    return p == 1 ? 65536 : (p >= 512 ? p : 4096);
}

// A phase of the full check that reads pages through the engine, and what the status
// text shows of it: the pages read against those the phase will read.
struct Avanzamento {
    QString testo, fase;
    qint64 pagine = 1, lette = 0;
    int mostrata = -1;
    // Told instead of the status text, when given: the thousandths of the whole check done,
    // the phase under way spanning `ampiezza` of them from `base`.
    const std::function<void(int)>* riporta = nullptr;
    int base = 0, ampiezza = 1000, riportati = -1;
    QElapsedTimer ultimo;
    int dimensione = 4096;
    ConfrontoIndici* confronto = nullptr;   // fed the pages read, while the engine checks them
    // The engine's check reads every tree's pages, then each table's again for its rows:
    // when the file does not fit in the engine's cache, the pages of tables met on the way
    // are read twice.
    bool righeDopo = false;
    std::vector<bool> viste;
    qint64 diTabelle = 0;
    // The count of pages read at which the next percent is due. Between two percents the
    // clock is looked at only every 64 pages: a page the system holds costs little more
    // to read than a look at the clock.
    qint64 prossima = 0;
    // A phase of `n` pages starts at 0%, each new percent is shown; the window is painted
    // at least every interval. `conRighe`: the tables' pages, of `numeri` pages in all, are
    // read twice.
    void inizia(const QString& f, qint64 n, int da, int a, bool conRighe = false, qint64 numeri = 0) {
        fase = f;
        base = da;
        ampiezza = a - da;
        pagine = std::max<qint64>(1, n);
        lette = 0;
        righeDopo = conRighe;
        viste.assign(conRighe ? size_t(numeri) + 1 : 0, false);
        diTabelle = 0;
        prossima = 0;
        mostrata = -1;
        ultimo.start();
        mostra();
    }
    // A page read (its number when known, else 0), counted.
    void letta(quint32 numero, const unsigned char* dati) {
        ++lette;
        if (numero && confronto) confronto->Pagina(numero, dati);
        if (righeDopo && numero && numero < viste.size() && !viste[numero]) {
            viste[numero] = true;
            const unsigned char tipo = dati[numero == 1 ? 100 : 0];
            if (tipo == 13 || tipo == 5) ++diTabelle;
        }
        if (lette >= prossima || (lette & 63) == 0) mostra();
    }
    void mostra() {
        const qint64 tutte = pagine + diTabelle;
        const int percento = std::max(mostrata, int(std::min<qint64>(99, lette * 100 / tutte)));
        // More pages to count only move the next percent later.
        prossima = ((percento + 1) * tutte + 99) / 100;
        const bool nuovo = percento != mostrata;
        if (riporta) {
            const int m = base + int(std::min<qint64>(ampiezza, lette * ampiezza / tutte));
            if (m > riportati) (*riporta)(riportati = m);
            mostrata = percento;
            return;
        }
        if (g_inDisparte || (!nuovo && ultimo.elapsed() < kIntervalloAvanzamentoMs)) return;
        ultimo.restart();
        if (nuovo) {
            mostrata = percento;
            ui().SetStatusText(testo + QStringLiteral(": ") + fase + QStringLiteral(" %1%").arg(percento));
        }
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
};

// How many pages of the file the engine's cache of the connection holds.
qint64 PagineInCache(sqlite3* db, int dimensione) {
    sqlite3_stmt* st = nullptr;
    qint64 n = 2000;
    if (sqlite3_prepare_v2(db, "PRAGMA main.cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // A negative size is in KiB; each page also carries the cache's own header.
    return n >= 0 ? n : -n * 1024 / (dimensione + 256);
}

// While it lives, the pages the engine reads from the file and from its log are counted
// for the progress and handed to the holding of the indexes, and the window is painted
// at the engine's steps.
class LettureContate {
public:
    LettureContate(sqlite3* db, Avanzamento& a)
        : m_db(db),
          // A page's number from the log only where it is used: the pages' phase (the holding
          // of the indexes, the tables' pages read twice), not the scan's.
          m_letture(
              db, a.dimensione,
              [](void* p, quint32 numero, const unsigned char* dati) { static_cast<Avanzamento*>(p)->letta(numero, dati); },
              &a, a.confronto != nullptr) {
        sqlite3_progress_handler(
            db, kPassiAvanzamento,
            [](void* p) {
                static_cast<Avanzamento*>(p)->mostra();
                return 0;
            },
            &a);
    }
    ~LettureContate() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    LettureContate(const LettureContate&) = delete;
    LettureContate& operator=(const LettureContate&) = delete;
private:
    sqlite3* m_db;
    const LetturePagine m_letture;
};

// Which pieces of `pezzo` bytes of the file the system holds in memory already (read
// before, by this program or another): asked of a map of the file that the engine makes
// on its own descriptor and lets go at once, no byte of it touched (nothing read, no
// fault of a damaged disk met). Empty when it cannot tell: then every piece is read.
std::vector<bool> PezziInMemoria(sqlite3_file* f, qint64 dimensione, qint64 pezzo) {
    const sqlite3_io_methods* m = f->pMethods;
    if (dimensione <= 0 || m->iVersion < 3 || !m->xFetch || !m->xUnfetch) return {};
    sqlite3_int64 limite = dimensione;
    if (m->xFileControl(f, SQLITE_FCNTL_MMAP_SIZE, &limite) != SQLITE_OK) return {};
    const sqlite3_int64 prima = limite;
    sqlite3_int64 concesso = -1;   // the engine's own limit may be lower than the file
    m->xFileControl(f, SQLITE_FCNTL_MMAP_SIZE, &concesso);
    const qint64 mappati = std::min<qint64>({dimensione, concesso, std::numeric_limits<int>::max()});
    std::vector<bool> esito;
    void* p = nullptr;
    if (mappati > 0 && m->xFetch(f, 0, int(mappati), &p) == SQLITE_OK && p) {
        const qint64 sistema = ::sysconf(_SC_PAGESIZE);
        std::vector<unsigned char> residenti(size_t((mappati + sistema - 1) / sistema));
        if (::mincore(p, size_t(mappati), residenti.data()) == 0) {
            esito.assign(size_t((dimensione + pezzo - 1) / pezzo), false);
            for (size_t k = 0; k < esito.size(); ++k) {
                const qint64 da = qint64(k) * pezzo, a = std::min(da + pezzo, dimensione);
                if (a > mappati) break;   // past the map: read
                bool tutti = true;
                for (qint64 q = da / sistema; tutti && q * sistema < a; ++q) tutti = residenti[size_t(q)] & 1;
                esito[k] = tutti;
            }
        }
        m->xUnfetch(f, 0, p);
    }
    sqlite3_int64 indietro = prima;
    m->xFileControl(f, SQLITE_FCNTL_MMAP_SIZE, &indietro);
    return esito;
}

} // namespace

// Every page read, the file from start to end first (a sequential read costs a
// fraction of the check's scattered one on a cold disk), with its progress. The
// engine's check of every page then feeds the holding of every index against its
// table (ConfrontoIndici): the engine's quick check never holds an index against its
// table, so a leaf of another index written over one of an index, an entry lost or
// one left of an older copy reads as sound, and a read through it later fails or
// finds the wrong rows. A table the pages could not tell about is scanned instead.
namespace {
QStringList Completo(Connection& cn, const QString& path, const QString& motivo, const std::function<void(int)>& avanzamento,
                     bool accanto) {
    const QString testo = QStringLiteral("Controllo completo dell'archivio ") + QFileInfo(path).fileName() +
                          (motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + QLatin1Char(')'));
    const qint64 dimensione = SqliteFileSize(cn);
    sqlite3* db = sqliteHandle(cn);
    {
        // Through the engine's descriptor, into one buffer that stays in the processor's
        // cache (a buffer of its own for each piece costs as much as the reading). Every
        // byte of a piece is read (a read of a few bytes a piece leaves the system's
        // read-ahead short of the rest, and the check then reads it scattered), but a piece
        // the system holds in memory already is not read again.
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
            file = nullptr;
        constexpr qint64 kPezzo = 256 << 10;
        const std::vector<bool> inMemoria = file ? PezziInMemoria(file, dimensione, kPezzo) : std::vector<bool>();
        std::vector<qint64> daLeggere;
        for (qint64 da = 0; file && da < dimensione; da += kPezzo)
            if (size_t(da / kPezzo) >= inMemoria.size() || !inMemoria[size_t(da / kPezzo)]) daLeggere.push_back(da);
        std::vector<char> pezzo(daLeggere.empty() ? 0 : static_cast<size_t>(kPezzo));
        int mostrata = -1;
        for (size_t i = 0; i < daLeggere.size(); ++i) {
            const int percento = int(i * 100 / daLeggere.size());
            if (percento != mostrata && avanzamento) {
                avanzamento(kMillesimiLettura * percento / 100);
                mostrata = percento;
            } else if (percento != mostrata && !g_inDisparte) {
                ui().SetStatusText(testo + QStringLiteral(": lettura %1%").arg(percento));
                mostrata = percento;
                if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            const qint64 da = daLeggere[i];
            if (file->pMethods->xRead(file, pezzo.data(), int(std::min(kPezzo, dimensione - da)), da) != SQLITE_OK) break;
        }
    }
    const QByteArray testata = SqliteFileBytes(cn, 0, 100);
    Avanzamento a;
    a.testo = testo;
    if (avanzamento) a.riporta = &avanzamento;
    a.dimensione = PaginaDi(testata);
    const int riservati = testata.size() > 20 ? static_cast<unsigned char>(testata[20]) : 0;
    QStringList trovato;
    {
        // The schema, the pages and a scan in one snapshot; the engine's cache emptied,
        // so every page of a tree comes through the count as the check reads it.
        const UnaLettura lettura(db);
        const std::vector<TabellaSchema> tabelle = TabelleConIndici(db);
        qint64 pagine = 0, libere = 0;
        try {
            pagine = cn.Scalar(QStringLiteral("PRAGMA page_count")).toLong();
            libere = cn.Scalar(QStringLiteral("PRAGMA freelist_count")).toLong();
        } catch (const RuntimeError& e) {
            return {e.Description()};
        }
        ConfrontoIndici confronto(db, tabelle, pagine, a.dimensione, a.dimensione - riservati);
        if (accanto) confronto.Accanto();
        sqlite3_db_release_memory(db);
        {
            a.confronto = &confronto;
            const LettureContate contate(db, a);
            // The pages of the trees: a free page is not read (but the list's own).
            const qint64 usate = std::max<qint64>(1, pagine - libere);
            a.inizia(QStringLiteral("verifica delle pagine"), usate, kMillesimiLettura, kMillesimiPagine,
                     usate > PagineInCache(db, a.dimensione), pagine);
            trovato = ControlloPagine(cn);
            a.confronto = nullptr;
        }
        if (trovato.isEmpty()) trovato = confronto.Discordanze();
        if (trovato.isEmpty() && !confronto.DaScorrere().isEmpty()) {
            // The scan's pages read again, counted.
            sqlite3_db_release_memory(db);
            const LettureContate contate(db, a);
            // Each tree walked, then each row's entries looked up in the pages the engine keeps.
            a.inizia(QStringLiteral("verifica degli indici"), confronto.PagineDaScorrere(), kMillesimiPagine, 1000);
            trovato = IndiciDiscordi(db, tabelle, confronto.DaScorrere());
        }
    }
    if (avanzamento)
        avanzamento(1000);
    else if (!g_inDisparte)
        ui().SetStatusText(QString());
    return trovato;
}
} // namespace

QStringList ControlloCompleto(Connection& cn, const QString& path, const QString& motivo,
                              const std::function<void(int)>& avanzamento) {
    return Completo(cn, path, motivo, avanzamento, false);
}

QStringList ControlloCompletoADueFili(Connection& cn, const QString& path, const QString& motivo,
                                      const std::function<void(int)>& avanzamento) {
    return Completo(cn, path, motivo, avanzamento, true);
}

QStringList ControlloCompletoInDisparte(Connection& cn, const QString& path, const std::function<void(int)>& avanzamento) {
    struct InDisparte {
        InDisparte() { g_inDisparte = true; }
        ~InDisparte() { g_inDisparte = false; }
    } inDisparte;
    return ControlloCompleto(cn, path, QString(), avanzamento);
}

QStringList ControlloPagine(Connection& cn) { return Controllo(cn, "PRAGMA quick_check"); }
QStringList ControlloIntegrita(Connection& cn) { return Controllo(cn, "PRAGMA integrity_check"); }

QString DifettoTestata(const QByteArray& h, qint64 dimensione) {
    const QString testata = QStringLiteral("l'inizio del file non è quello di un archivio di dati");
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return testata;
    const auto byte = [&h](int i) { return unsigned(static_cast<unsigned char>(h[i])); };
    const unsigned pagina = (byte(16) << 8 | byte(17)) == 1 ? 65536u : (byte(16) << 8 | byte(17));
    if (pagina < 512 || (pagina & (pagina - 1)) || byte(18) < 1 || byte(18) > 2 || byte(19) < 1 || byte(19) > 2 ||
        byte(21) != 64 || byte(22) != 32 || byte(23) != 32)
        return testata;
    if (dimensione % pagina != 0) return QStringLiteral("il file non è fatto di pagine intere");
    // A schema of a later format than the engine's: it refuses every statement.
    if (const quint32 formato = Be32(h, 44); formato > 4)
        return QStringLiteral("l'intestazione indica un formato dello schema (%1) che il motore del database non sa leggere").arg(formato);
    return {};
}

QStringList ControlloRapido(Connection& cn) {
    sqlite3* db = sqliteHandle(cn);
    const qint64 dimensione = SqliteFileSize(cn);
    const QByteArray h = SqliteFileBytes(cn, 0, 100);
    if (h.isEmpty() && dimensione == 0) return {};   // a new file: nothing written yet
    if (const QString d = DifettoTestata(h, dimensione); !d.isEmpty()) return {d};
    const qint64 pagina = (Be32(h, 16) >> 16) == 1 ? 65536 : qint64(Be32(h, 16) >> 16);
    const qint64 suDisco = dimensione / pagina;
    try {
        const qint64 pagine = cn.Scalar(QStringLiteral("PRAGMA page_count")).toLong();
        // The log may hold the newest pages, not yet in the file.
        const QString log = QString::fromUtf8(sqlite3_db_filename(db, "main")) + QStringLiteral("-wal");
        const bool conLog = QFileInfo(log).size() > 32;
        const qint64 indicate = Be32(h, 92) == Be32(h, 24) ? qint64(Be32(h, 28)) : 0;
        if (!conLog && std::max(pagine, indicate) > suDisco)
            return {QStringLiteral("il file contiene %1 delle sue %2 pagine: è stato troncato").arg(suDisco).arg(std::max(pagine, indicate))};
        if (qint64(Be32(h, 32)) > pagine || qint64(Be32(h, 36)) >= std::max<qint64>(pagine, 1))
            return {QStringLiteral("l'elenco delle pagine libere indica pagine fuori dal file")};
        // The schema and the first pages in one snapshot.
        const UnaLettura lettura(db);
        const std::vector<TabellaSchema> tabelle = TabelleConIndici(db);
        ResultSet rs;
        cn.Query(QStringLiteral("SELECT type, name, tbl_name, rootpage FROM sqlite_master WHERE type IN ('table', 'index')"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) {
            const QString tipo = rs.at(r, 0).toString(), nome = rs.at(r, 1).toString();
            const qint64 radice = rs.at(r, 3).isNull() ? 0 : rs.at(r, 3).toLong();
            if (radice == 0) continue;   // a virtual table
            if (radice < 0 || radice > pagine)
                return {QStringLiteral("%1 %2 inizia alla pagina %3, fuori dal file").arg(tipo == QLatin1String("index") ? QStringLiteral("l'indice") : QStringLiteral("la tabella"), nome).arg(radice)};
            // A table through its own tree: the engine would answer from a covering index.
            const auto propria = std::find_if(tabelle.begin(), tabelle.end(), [&](const TabellaSchema& t) { return t.nome == nome; });
            const QByteArray sql = tipo == QLatin1String("index")
                                       ? "SELECT 1 FROM main." + NomeCitato(rs.at(r, 2).toString()) + " INDEXED BY " + NomeCitato(nome) + " LIMIT 1"
                                       : "SELECT 1 FROM main." + NomeCitato(nome) +
                                             (propria == tabelle.end() ? QByteArray(" NOT INDEXED") : propria->PropriaLettura()) + " LIMIT 1";
            // An index of an expression or a partial one cannot be named for a scan: its table was read.
            if (const QString e = PrimaRiga(db, sql); !e.isEmpty() && !e.startsWith(QLatin1String("no query solution")))
                return {nome + QStringLiteral(": ") + e};
        }
        if (const QString e = PrimaVoceEstranea(db, tabelle); !e.isEmpty()) return {e};
    } catch (const RuntimeError& e) {
        return {e.Description()};
    }
    return {};
}

QString CausaSolaLettura(const QString& path) {
    const QFileInfo f(path);
    const QString cartella = f.absolutePath();
    QString c = NonScrivibile(path, QStringLiteral("il file ") + path);
    if (c.isEmpty()) c = NonScrivibile(cartella, QStringLiteral("la cartella ") + cartella);
    // The engine writes its log and index beside the file.
    for (const char* s : {"-wal", "-shm"})
        if (c.isEmpty()) c = NonScrivibile(path + QLatin1String(s), QStringLiteral("il file ") + path + QLatin1String(s));
    return c;
}

QString ProblemaLettura(const QString& path) {
    const QString causa = CausaNonLeggibile(path);
    if (causa.isEmpty()) return {};
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" non può essere letto: ") + causa +
           QStringLiteral(". L'azienda non è stata aperta: rendere leggibili il file e la sua cartella (permessi) e "
                          "riaprire l'azienda.");
}

QString DescrizioneDanno(const QString& path, const QStringList& trovato) {
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" è danneggiato (il controllo ha trovato: ") +
           trovato.join(QStringLiteral("; ")) + QStringLiteral(")");
}

QString MessaggioDanneggiatoDa(const QString& path, const QString& descrizione) {
    // A description that is this file's damage already: one sentence, not one inside another.
    const QString inizio = DescrizioneDanno(path, {}).chopped(1);
    if (descrizione.startsWith(inizio) && descrizione.endsWith(QStringLiteral(")."))) {
        const QString coda = MessaggioDanneggiato(path, {}).mid(DescrizioneDanno(path, {}).size());
        return descrizione.chopped(1) + coda;
    }
    return MessaggioDanneggiato(path, {descrizione});
}

QString MessaggioDanneggiato(const QString& path, const QStringList& trovato) {
    return DescrizioneDanno(path, trovato) +
           QStringLiteral(". L'azienda non è stata aperta, per non registrare altri dati in un archivio danneggiato: "
                          "eseguire \"Recupera e compatta archivi\" da Manutenzione archivi, oppure ripristinare "
                          "l'ultima copia di sicurezza dell'archivio.");
}

void ControllaArchivioAperto(Connection& cn, const QString& path, TipoControllo tipo, const QString& motivo) {
    sqlite3* db = sqliteHandle(cn);
    if (sqlite3_db_readonly(db, "main") == 1) values::raise(dberr::ReadOnly, MessaggioSolaLettura(path, CausaSolaLettura(path)));
    // The log and its index may refuse what the file allows: the write lock tells. Not
    // waited for while another workstation writes: then the files themselves tell. Rolled
    // back, not committed: a commit would hold the log's record for the check that follows.
    attesablocco::Imposta(db, 0);
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
    const int primario = sqlite3_extended_errcode(db) & 0xff;
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    attesablocco::Imposta(db, Connection::DefaultBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        const bool occupato = primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
        if (primario == SQLITE_READONLY || primario == SQLITE_CANTOPEN || primario == SQLITE_PERM ||
            (occupato && !CausaSolaLettura(path).isEmpty()))
            values::raise(dberr::ReadOnly, MessaggioSolaLettura(path, CausaSolaLettura(path)));
    }
    const QStringList trovato = tipo == TipoControllo::Completo ? ControlloCompleto(cn, path, motivo) : ControlloRapido(cn);
    if (!trovato.isEmpty()) {
        // Checked whole again next time, whatever the note says of the close.
        sqliteSegnaDanno(cn);
        values::raise(dberr::Damaged, MessaggioDanneggiato(path, trovato));
    }
}

QString ProblemaScrittura(const QString& path) {
    QString c = NonScrivibile(path, QStringLiteral("il file ") + path);
    if (c.isEmpty()) c = NonScrivibile(QFileInfo(path).absolutePath(), QStringLiteral("la cartella ") + QFileInfo(path).absolutePath());
    return c.isEmpty() ? QString() : MessaggioSolaLettura(path, c);
}

} // namespace ravo::db
