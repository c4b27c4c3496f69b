// The checks of a company's database file; see ControlloArchivio.h.
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/ImprontaValori.h"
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
#include <functional>
#include <sqlite3.h>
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

QByteArray Citato(const QString& nome) {
    QString n = nome;
    n.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return (QStringLiteral("\"") + n + QStringLiteral("\"")).toUtf8();
}

// The indexes a check can hold against their table: of table columns only (no
// expression), whole (not partial), of a table with row ids; each with its table and
// the names of its columns in the index's order.
struct IndiceSemplice {
    QString nome, tabella;
    QStringList colonne;
};

std::vector<IndiceSemplice> IndiciSemplici(sqlite3* db) {
    const auto testo = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    };
    const auto righe = [db](const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& riga) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) riga(st);
        sqlite3_finalize(st);
    };
    std::vector<IndiceSemplice> indici;
    QStringList tabelle;
    righe("SELECT name FROM main.sqlite_master WHERE type = 'table' AND rootpage > 0 AND name NOT LIKE 'sqlite\\_%' "
          "ESCAPE '\\' AND sql NOT LIKE '%WITHOUT ROWID%'",
          [&](sqlite3_stmt* st) { tabelle << testo(st, 0); });
    for (const QString& t : std::as_const(tabelle)) {
        QStringList colonne;
        righe("PRAGMA main.table_info(" + Citato(t) + ")", [&](sqlite3_stmt* st) { colonne << testo(st, 1); });
        QStringList nomi;
        righe("PRAGMA main.index_list(" + Citato(t) + ")", [&](sqlite3_stmt* st) {
            if (sqlite3_column_int(st, 4) == 0) nomi << testo(st, 1);
        });
        for (const QString& i : std::as_const(nomi)) {
            IndiceSemplice indice{i, t, {}};
            bool semplice = true;
            righe("PRAGMA main.index_info(" + Citato(i) + ")", [&](sqlite3_stmt* st) {
                const int cid = sqlite3_column_int(st, 1);
                if (cid < 0 || cid >= colonne.size()) semplice = false;
                else indice.colonne << colonne[cid];
            });
            if (semplice && !indice.colonne.isEmpty()) indici.push_back(std::move(indice));
        }
    }
    return indici;
}

QByteArray ColonneDi(const IndiceSemplice& indice) {
    QByteArray sql = "rowid";
    for (const QString& c : indice.colonne) sql += ", " + Citato(c);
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
// root or first leaf written over by another index's page reads as sound otherwise.
QString PrimaVoceEstranea(sqlite3* db) {
    const UnaLettura lettura(db);
    for (const IndiceSemplice& indice : IndiciSemplici(db)) {
        const QByteArray colonne = ColonneDi(indice);
        const QByteArray voce = "SELECT " + colonne + " FROM main." + Citato(indice.tabella) + " INDEXED BY " +
                                Citato(indice.nome) + " LIMIT 1";
        const QByteArray riga = "SELECT " + colonne + " FROM main." + Citato(indice.tabella) + " NOT INDEXED WHERE rowid = ?";
        sqlite3_stmt* a = nullptr;
        sqlite3_stmt* b = nullptr;
        QString esito;
        if (sqlite3_prepare_v2(db, voce.constData(), int(voce.size()), &a, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, riga.constData(), int(riga.size()), &b, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(a);
            if (rc == SQLITE_ROW) {
                sqlite3_bind_int64(b, 1, sqlite3_column_int64(a, 0));
                ImprontaValori x, y;
                for (int i = 0; i < sqlite3_column_count(a); ++i) x.Colonna(a, i);
                const int rb = sqlite3_step(b);
                if (rb == SQLITE_ROW)
                    for (int i = 0; i < sqlite3_column_count(b); ++i) y.Colonna(b, i);
                if (rb != SQLITE_ROW && rb != SQLITE_DONE)
                    esito = indice.tabella + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
                else if (rb == SQLITE_DONE || x.Valore() != y.Valore())
                    esito = QStringLiteral("l'indice %1 non corrisponde alla tabella %2").arg(indice.nome, indice.tabella);
            } else if (rc != SQLITE_DONE) {
                esito = indice.nome + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
            }
        }
        sqlite3_finalize(a);
        sqlite3_finalize(b);
        if (!esito.isEmpty()) return esito;
    }
    return {};
}

// Every index holds the rows of its table, with their values: the engine's quick check
// reads every page but never holds an index against its table, so a leaf of another
// index written over one of an index reads as sound, and a read through it later fails.
// One scan of each index and one of its table, each in the order of its own pages, an
// order-free sum of the entries' imprints on each side: no row looked up, no memory
// that grows with the file.
QStringList IndiciDiscordi(sqlite3* db) {
    const UnaLettura lettura(db);
    // The rows of a statement: for each group of its columns (after the row id in the
    // first), the sum of the imprints of the row id with those columns.
    const auto somme = [db](const QByteArray& sql, const std::vector<std::vector<int>>& gruppi,
                            std::vector<quint64>& totali, qint64& quante) -> QString {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        totali.assign(gruppi.size(), 0);
        quante = 0;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                for (size_t g = 0; g < gruppi.size(); ++g) {
                    ImprontaValori imp;
                    imp.Colonna(st, 0);
                    for (int i : gruppi[g]) imp.Colonna(st, i);
                    totali[g] += imp.Valore();
                }
                ++quante;
            }
        }
        const QString errore = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return errore;
    };
    const std::vector<IndiceSemplice> indici = IndiciSemplici(db);
    for (size_t primo = 0; primo < indici.size();) {
        // The indexes of one table, held against one scan of it.
        size_t dopo = primo;
        while (dopo < indici.size() && indici[dopo].tabella == indici[primo].tabella) ++dopo;
        const QString& tabella = indici[primo].tabella;
        QStringList colonne;
        std::vector<std::vector<int>> gruppi;
        for (size_t k = primo; k < dopo; ++k) {
            std::vector<int> g;
            for (const QString& c : indici[k].colonne) {
                if (!colonne.contains(c)) colonne << c;
                g.push_back(int(colonne.indexOf(c)) + 1);
            }
            gruppi.push_back(std::move(g));
        }
        QByteArray elenco = "rowid";
        for (const QString& c : std::as_const(colonne)) elenco += ", " + Citato(c);
        std::vector<quint64> daTabella;
        qint64 righe = 0;
        if (const QString e = somme("SELECT " + elenco + " FROM main." + Citato(tabella) + " NOT INDEXED", gruppi,
                                    daTabella, righe);
            !e.isEmpty())
            return {tabella + QStringLiteral(": ") + e};
        for (size_t k = primo; k < dopo; ++k) {
            std::vector<int> tutte(indici[k].colonne.size());
            for (size_t i = 0; i < tutte.size(); ++i) tutte[i] = int(i) + 1;
            std::vector<quint64> daIndice;
            qint64 voci = 0;
            const QString e = somme("SELECT " + ColonneDi(indici[k]) + " FROM main." + Citato(tabella) + " INDEXED BY " +
                                        Citato(indici[k].nome),
                                    {tutte}, daIndice, voci);
            if (e.startsWith(QLatin1String("no query solution"))) continue;
            if (!e.isEmpty()) return {indici[k].nome + QStringLiteral(": ") + e};
            if (voci != righe || daIndice[0] != daTabella[k - primo])
                return {QStringLiteral("l'indice %1 non corrisponde alla tabella %2 (%3 voci, %4 righe)")
                            .arg(indici[k].nome, tabella)
                            .arg(voci)
                            .arg(righe)};
        }
        primo = dopo;
    }
    return {};
}

constexpr int kPassiAvanzamento = 20000;        // engine steps between two looks at the clock
constexpr qint64 kIntervalloAvanzamentoMs = 100;

int PaginaDi(Connection& cn) {
    const QByteArray h = SqliteFileBytes(cn, 0, 100);
    if (h.size() < 18) return 4096;
    const int p = (static_cast<unsigned char>(h[16]) << 8) | static_cast<unsigned char>(h[17]);
    return p == 1 ? 65536 : (p >= 512 ? p : 4096);
}

// The full check's second phase: its pages read from the file, and what the status text shows.
struct Avanzamento {
    sqlite3* db = nullptr;
    QString testo;
    qint64 pagine = 1, lette = 0;
    int mostrata = -1;
    QElapsedTimer ultimo;
    const sqlite3_io_methods* originali = nullptr;
    // Each new percent is shown; the window is painted at least every interval.
    void mostra() {
        const int percento = int(std::min<qint64>(99, lette * 100 / pagine));
        const bool nuovo = percento != mostrata;
        if (!nuovo && ultimo.elapsed() < kIntervalloAvanzamentoMs) return;
        ultimo.restart();
        if (nuovo) {
            mostrata = percento;
            ui().SetStatusText(testo + QStringLiteral(": verifica delle pagine %1%").arg(percento));
        }
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
};
// The check under way (one at a time, on the thread that runs it).
thread_local Avanzamento* g_avanzamento = nullptr;

// Every page read, the file from start to end first (a sequential read costs a
// fraction of the check's scattered one on a cold disk), with its progress.
QStringList ControlloCompleto(Connection& cn, const QString& path, const QString& motivo) {
    const QString testo = QStringLiteral("Controllo completo dell'archivio ") + QFileInfo(path).fileName() +
                          (motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + QLatin1Char(')'));
    const qint64 dimensione = SqliteFileSize(cn);
    constexpr qint64 kBlocco = 1 << 20;
    int mostrata = -1;
    for (qint64 letti = 0; letti < dimensione;) {
        const int percento = int(letti * 100 / dimensione);
        if (percento != mostrata) {
            ui().SetStatusText(testo + QStringLiteral(": lettura %1%").arg(percento));
            mostrata = percento;
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        const qint64 n = SqliteFileBytes(cn, letti, kBlocco).size();
        if (n <= 0) break;
        letti += n;
    }
    ui().SetStatusText(testo + QStringLiteral(": verifica delle pagine"));
    // The engine checks the trees' pages inside one of its steps, where no progress
    // handler is called: the pages it reads from the file tell how far it went, seen
    // at each read (the window painted meanwhile, no input taken), then the checks of
    // the rows at the engine's steps.
    Avanzamento a;
    a.db = sqliteHandle(cn);
    a.testo = testo;
    a.pagine = std::max<qint64>(1, dimensione / std::max(1, PaginaDi(cn)));
    a.ultimo.start();
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(a.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        file = nullptr;
    const sqlite3_io_methods* originali = file ? file->pMethods : nullptr;
    sqlite3_io_methods contati {};
    if (file) {
        contati = *originali;
        contati.xRead = [](sqlite3_file* f, void* dove, int quanti, sqlite3_int64 da) {
            Avanzamento& a = *g_avanzamento;
            const int rc = a.originali->xRead(f, dove, quanti, da);
            ++a.lette;
            a.mostra();
            return rc;
        };
        a.originali = originali;
        g_avanzamento = &a;
        file->pMethods = &contati;
    }
    sqlite3_progress_handler(
        a.db, kPassiAvanzamento,
        [](void* p) {
            static_cast<Avanzamento*>(p)->mostra();
            return 0;
        },
        &a);
    // The file's own methods back, whatever the check ends with.
    struct Ripristino {
        sqlite3* db;
        sqlite3_file* file;
        const sqlite3_io_methods* originali;
        ~Ripristino() {
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
            if (file) file->pMethods = originali;
            g_avanzamento = nullptr;
        }
    };
    QStringList trovato;
    {
        const Ripristino ripristino{a.db, file, originali};
        trovato = ControlloPagine(cn);
    }
    if (trovato.isEmpty()) {
        ui().SetStatusText(testo + QStringLiteral(": verifica degli indici"));
        trovato = IndiciDiscordi(a.db);
    }
    ui().SetStatusText(QString());
    return trovato;
}

} // namespace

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
        ResultSet rs;
        cn.Query(QStringLiteral("SELECT type, name, tbl_name, rootpage FROM sqlite_master WHERE type IN ('table', 'index')"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) {
            const QString tipo = rs.at(r, 0).toString(), nome = rs.at(r, 1).toString();
            const qint64 radice = rs.at(r, 3).isNull() ? 0 : rs.at(r, 3).toLong();
            if (radice == 0) continue;   // a virtual table
            if (radice < 0 || radice > pagine)
                return {QStringLiteral("%1 %2 inizia alla pagina %3, fuori dal file").arg(tipo == QLatin1String("index") ? QStringLiteral("l'indice") : QStringLiteral("la tabella"), nome).arg(radice)};
            // A table through its own tree: the engine would answer from a covering index.
            const QByteArray sql = tipo == QLatin1String("index")
                                       ? "SELECT 1 FROM main." + Citato(rs.at(r, 2).toString()) + " INDEXED BY " + Citato(nome) + " LIMIT 1"
                                       : "SELECT 1 FROM main." + Citato(nome) + " NOT INDEXED LIMIT 1";
            // An index of an expression or a partial one cannot be named for a scan: its table was read.
            if (const QString e = PrimaRiga(db, sql); !e.isEmpty() && !e.startsWith(QLatin1String("no query solution")))
                return {nome + QStringLiteral(": ") + e};
        }
        if (const QString e = PrimaVoceEstranea(db); !e.isEmpty()) return {e};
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
    // waited for while another workstation writes: then the files themselves tell.
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    const int primario = sqlite3_extended_errcode(db) & 0xff;
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, Connection::DefaultBusyTimeoutMs);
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
