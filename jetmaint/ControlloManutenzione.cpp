// The maintenance's check with its progress; see ControlloManutenzione.h.
#include "ControlloManutenzione.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/LetturePagine.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/VbRuntime.h"
#include <algorithm>
#include <sqlite3.h>

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn); // the engine's handle of a file-kind connection
}

namespace ravo::murvex {

namespace {

constexpr int kLettureTraDueSguardi = 32;
constexpr int kPassiMotore = 1000; // engine steps between two counts of the index check
// The index check against the walk of the trees: engine steps per row, each index and
// each column; the time of a thousand steps against a page read (measured on a file of
// 220 MB, a table of 1.5 million rows and three indexes: 0.5 s the walk, 8 s the rest).
constexpr double kPassiRiga = 4, kPassiIndice = 4, kPassiColonna = 1, kPesoMillePassi = 30;

// The rows of the tree rooted at `radice`, estimated from its leftmost path: each level
// taken as wide as its first page, the leaves as full as the first. A few page reads.
qint64 RigheStimate(db::Connection& cn, quint32 radice, int dimensione) {
    qint64 larghezza = 1;
    quint32 pagina = radice;
    // A tree of this engine is at most some twenty levels deep; a loop in a damaged file ends there.
    for (int livello = 0; livello < 20 && pagina >= 1; ++livello) {
        const QByteArray p = db::SqliteFileBytes(cn, qint64(pagina - 1) * dimensione, dimensione);
        const int testata = pagina == 1 ? 100 : 0;
        if (p.size() < testata + 12) return 0;
        const auto b = [&p](int i) { return quint32(quint8(p[i])); };
        const quint8 tipo = quint8(p[testata]);
        const quint32 celle = b(testata + 3) << 8 | b(testata + 4);
        if (tipo == 10 || tipo == 13) return larghezza * qint64(celle);
        if ((tipo != 2 && tipo != 5) || celle == 0) return 0;
        larghezza *= qint64(celle) + 1;
        const int cella = int(b(testata + 12) << 8 | b(testata + 13));
        if (cella + 4 > p.size()) return 0;
        pagina = b(cella) << 24 | b(cella + 1) << 16 | b(cella + 2) << 8 | b(cella + 3);
    }
    return 0;
}

// The engine steps, in thousands, of the integrity check's comparison of each table's rows
// with its indexes.
qint64 MigliaiaDiPassi(db::Connection& cn, int dimensione) {
    db::ResultSet tabelle;
    cn.Query(QStringLiteral("SELECT t.name, t.rootpage, (SELECT count(*) FROM sqlite_master i WHERE i.type = 'index' "
                            "AND i.tbl_name = t.name) FROM sqlite_master t WHERE t.type = 'table' AND t.rootpage > 0"),
             {}, tabelle);
    double passi = 0;
    for (size_t r = 0; r < tabelle.rows; ++r) {
        db::ResultSet colonne;
        cn.Query(QStringLiteral("SELECT count(*) FROM pragma_table_info(?)"), {tabelle.at(r, 0)}, colonne);
        const double n = colonne.rows ? double(vb::CLng(colonne.at(0, 0))) : 0.0;
        const double righe = double(RigheStimate(cn, quint32(vb::CLng(tabelle.at(r, 1))), dimensione));
        passi += righe * (kPassiRiga + kPassiIndice * double(vb::CLng(tabelle.at(r, 2))) + kPassiColonna * n);
    }
    return qint64(passi / kPassiMotore);
}

// The pages the engine's integrity check reads counted into the part under way, up to
// `limite` (the walk's; the comparison after it reads again), a look every few reads.
struct LettureDelControllo {
    AvanzamentoAllineamento& avanzamento;
    qint64 limite, lette = 0;
    static void Letta(void* p, quint32, const unsigned char*) {
        auto& l = *static_cast<LettureDelControllo*>(p);
        if (l.lette < l.limite && ++l.lette % kLettureTraDueSguardi == 0) l.avanzamento.Conta(kLettureTraDueSguardi);
    }
};

qint64 PagineInUso(db::Connection& cn) {
    return std::max<qint64>(1, vb::CLng(cn.Scalar(QStringLiteral("PRAGMA page_count"))) -
                                   vb::CLng(cn.Scalar(QStringLiteral("PRAGMA freelist_count"))));
}

} // namespace

qint64 StimaControlloIntegrita(db::Connection& cn) {
    const int dimensione = int(vb::CLng(cn.Scalar(QStringLiteral("PRAGMA page_size"))));
    return PagineInUso(cn) + qint64(double(MigliaiaDiPassi(cn, dimensione)) * kPesoMillePassi);
}

QStringList ControlloIntegritaContato(db::Connection& cn, AvanzamentoAllineamento& avanzamento) {
    // The walk of every tree reads each page in use once (of the free ones only their
    // list), inside one step of the engine's program: counted in the pages the file
    // gives, up to those. The comparison of the rows with their indexes, after it or
    // beside it, in engine steps. Both in one part, whatever order the engine takes.
    sqlite3* const motore = db::sqliteHandle(cn);
    LettureDelControllo contate{avanzamento, PagineInUso(cn)};
    const db::LetturePagine letture(motore, int(vb::CLng(cn.Scalar(QStringLiteral("PRAGMA page_size")))),
                                    &LettureDelControllo::Letta, &contate, false);
    sqlite3_progress_handler(
        motore, kPassiMotore,
        [](void* a) {
            static_cast<AvanzamentoAllineamento*>(a)->Conta(qint64(kPesoMillePassi));
            return 0;
        },
        &avanzamento);
    struct Sgancia {
        sqlite3* motore;
        ~Sgancia() { sqlite3_progress_handler(motore, 0, nullptr, nullptr); }
    } sgancia{motore};
    return db::ControlloIntegrita(cn);
}

QStringList ControlloConAvanzamento(db::Connection& cn, const AvanzamentoAllineamento::Barra& barra) {
    AvanzamentoAllineamento avanzamento(barra);
    try {
        const qint64 peso = StimaControlloIntegrita(cn);
        avanzamento.Pianifica(peso);
        avanzamento.Parte(peso, nullptr, peso);
        avanzamento.Testo(QStringLiteral("Controllo dell'archivio"));
        QStringList trovato = db::ControlloRapido(cn);
        trovato += ControlloIntegritaContato(cn, avanzamento);
        avanzamento.Fine(QString());
        return trovato;
    } catch (...) {
        avanzamento.Fine(QString());
        throw;
    }
}

} // namespace ravo::murvex
