// The rows of a damaged table read page by page; see RecuperoPagine.h. The pieces
// are in RecuperoPagine_Interno.h; here the walk over them, table by table.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/DbError.h"
#include "db/Values.h"
#include "db/sqlite/TempiRiparazione.h"
#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace ravo::db {

using namespace recupero;

namespace {

// Whether a cell's record, of `totale` bytes, its header read from `q` (the bytes up to
// `fine` on its page), is of the schema's shape: a kind, a name and its table's as texts,
// the root page as a number, the statement as a text or none; its values' lengths make up
// the record. A header changed in place (a value's type garbled) leaves the row, and the
// table or index it defines, unread by the engine.
bool RecordDelloSchema(const Byte* q, const Byte* fine, quint64 totale) {
    const Byte* inizio = q;
    quint64 testata = 0;
    if (!Varint(q, fine, testata) || testata > totale || qint64(testata) > fine - inizio) return false;
    const Byte* fineTestata = inizio + testata;
    quint64 lunghezze = testata;
    int campo = 0;
    for (; q < fineTestata; ++campo) {
        quint64 tipo = 0;
        if (!Varint(q, fineTestata, tipo)) return false;
        const bool testo = tipo >= 13 && tipo % 2 == 1;
        const bool numero = tipo <= 6 || tipo == 8 || tipo == 9;
        if (campo > 4 || (campo < 3 && !testo) || (campo == 3 && !numero) || (campo == 4 && !testo && tipo != 0))
            return false;
        static const int larghezze[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        lunghezze += tipo >= 12 ? (tipo - 12) / 2 : quint64(larghezze[tipo]);
    }
    return campo == 5 && lunghezze == totale;
}

// The pages of an index's tree guessed from its leftmost path, a few pages read: the
// readings beside take the largest first, so they end together and a damaged large one is
// known early (the copies beside told the sooner).
qint64 PagineStimate(const File& file, qint64 n) {
    qint64 larghezza = 1, pagine = 0;
    for (int livello = 0; livello < 20 && n > 1; ++livello) {
        const QByteArray b = file.Leggi(n);
        if (b.size() < 16) break;
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        pagine += larghezza;
        const qint64 celle = qint64(Be(p + 3, 2));
        if (p[0] != 0x02 || celle == 0) break; // a leaf, or not an index's inner page
        // Bounded: a damaged page that points back up the path must not overflow the guess.
        larghezza = std::min<qint64>(larghezza * (celle + 1), qint64(1) << 40);
        const int cella = int(Be(p + 12, 2));
        if (cella + 4 > b.size()) break;
        n = qint64(Be(p + cella, 4));
    }
    return pagine;
}

// The schema's tree from page 1: every page of a table kind, reached once, its row ids
// inside the bounds its parent gives and growing, every row of the schema's shape; the
// rows it holds counted.
bool AlberoIntero(const File& file, qint64 n, const Limiti& limiti, int profondita, std::vector<bool>& viste,
                  qint64& righe) {
    if (profondita > 64 || n < 1 || n > file.pagine || viste[size_t(n)]) return false;
    viste[size_t(n)] = true;
    const QByteArray b = file.Leggi(n);
    if (b.isEmpty()) return false;
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const int h = n == 1 ? 100 : 0;
    const bool interna = p[h] == 0x05;
    if (!interna && p[h] != 0x0D) return false;
    const int testata = h + (interna ? 12 : 8), celle = int(Be(p + h + 3, 2));
    // An empty page below the root is none of the tree's: the engine refuses it.
    if (testata + 2 * celle > file.utile || (profondita > 0 && celle == 0)) return false;
    Limiti figlio = limiti;
    for (int i = 0; i < celle; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        if (inizio < testata + 2 * celle || inizio + 5 > file.utile) return false;
        const Byte* q = p + inizio + (interna ? 4 : 0);
        quint64 lunghezza = 0, chiave = 0;
        if (!interna && !Varint(q, p + file.utile, lunghezza)) return false;
        if (!Varint(q, p + file.utile, chiave) || !limiti.Tiene(qint64(chiave)) ||
            (figlio.conMinimo && qint64(chiave) <= figlio.minimo))
            return false;
        if (interna) {
            figlio.massimo = qint64(chiave);
            if (!AlberoIntero(file, Be(p + inizio, 4), figlio, profondita + 1, viste, righe)) return false;
        } else {
            if (!RecordDelloSchema(q, p + file.utile, lunghezza)) return false;
            ++righe;
        }
        figlio.minimo = qint64(chiave);
        figlio.conMinimo = true;
    }
    if (!interna) return true;
    figlio.massimo = limiti.massimo;
    return AlberoIntero(file, Be(p + h + 8, 4), figlio, profondita + 1, viste, righe);
}

} // namespace

bool SchemaIntero(Connection& cn) {
    try {
        const File file(cn, -1);
        std::vector<bool> viste(size_t(file.pagine + 1), false);
        qint64 righe = 0;
        if (!AlberoIntero(file, 1, Limiti(), 0, viste, righe)) return false;
        sqlite3_stmt* st = nullptr;
        sqlite3* db = sqliteHandle(cn);
        qint64 contate = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM main.sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            contate = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return contate == righe;
    } catch (const DbError&) {
        return false;
    }
}

std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione, const QStringList& nonElencate,
                                               const QStringList& difetti, bool senzaScrivere) {
    return RecuperaTabelle(cn, tabelle, schema, dimensione, nonElencate, [&difetti] { return difetti; }, senzaScrivere);
}

std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione, const QStringList& nonElencate,
                                               const std::function<QStringList()>& chiediDifetti, bool senzaScrivere,
                                               AvanzamentoRecupero* avanzamento,
                                               const std::function<std::shared_ptr<Connection>()>& lettore,
                                               const std::function<void(const QString&, const QString&)>& illeggibile) {
    sqlite3* db = sqliteHandle(cn);
    // The work tables on disk: the recovery's memory does not grow with the file. The
    // caller's setting comes back after.
    QByteArray primaStore = "PRAGMA temp_store = ";
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA temp_store", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            primaStore += QByteArray::number(sqlite3_column_int(st, 0));
        else
            primaStore += "MEMORY";
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "PRAGMA temp_store = FILE", nullptr, nullptr, nullptr);
    const bool propria = sqlite3_get_autocommit(db) != 0;
    std::vector<TabellaRecuperata> esito;
    try {
        QStringList difetti;
        QSet<qint64> numeri;
        File file(cn, dimensione);
        file.avanzamento = avanzamento;
        const auto passo = [avanzamento](AvanzamentoRecupero::Passo p, const QString& t) {
            NotaTempo(QByteArray("recupero ").append(QByteArray::number(int(p))).constData(), t);
            if (avanzamento) avanzamento->Inizia(p, t);
        };
        passo(AvanzamentoRecupero::Passo::AlberiIndici, QString());
        // The pages of the trees that are not the tables', first: never taken for a row's.
        // Page 1 holds the schema's tree, which the walk of a table never takes. Marked
        // while the indexes are read beside (nothing of a table is asked of them before).
        const auto segna = [&] {
            file.Segna(1, false, 1);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT type, name, rootpage, sql FROM main.sqlite_master WHERE rootpage > 0", -1,
                                   &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) {
                    if (tabelle.contains(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))))
                        continue;
                    const bool indice =
                        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "index") == 0 ||
                        Testo(st, 3).contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
                    file.Segna(sqlite3_column_int64(st, 2), indice, quint32(sqlite3_column_int64(st, 2)));
                }
            sqlite3_finalize(st);
        };
        std::vector<std::unique_ptr<Tavola>> tavole;
        for (const QString& t : tabelle) {
            tavole.push_back(std::make_unique<Tavola>(file, int(tavole.size()), t, schema));
            tavole.back()->LeggiIndici();
        }
        for (const QString& t : nonElencate) {
            tavole.push_back(std::make_unique<Tavola>(file, int(tavole.size()), t, schema, false));
            tavole.back()->LeggiIndici();
        }
        {
            // The largest index first (each table's own readings taken in their order after).
            std::vector<LetturaIndice*> letture;
            std::vector<std::pair<qint64, std::pair<LetturaIndice*, Tavola*>>> stime;
            for (const auto& t : tavole) {
                std::vector<LetturaIndice*> sue;
                t->Letture(sue);
                for (LetturaIndice* l : sue)
                    stime.push_back({PagineStimate(file, qint64(l->indice.radice)), {l, t.get()}});
            }
            std::stable_sort(stime.begin(), stime.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            // A table's reading told begun once the tables before it are read, in the order
            // their readings begin (their indexes read beside as this thread reads its own);
            // those with none after.
            std::vector<Tavola*> ordine;
            for (const auto& [pagine, l] : stime) {
                letture.push_back(l.first);
                if (std::find(ordine.begin(), ordine.end(), l.second) == ordine.end()) ordine.push_back(l.second);
            }
            for (const auto& t : tavole)
                if (std::find(ordine.begin(), ordine.end(), t.get()) == ordine.end()) ordine.push_back(t.get());
            size_t annunciate = 0;
            const auto annuncia = [&] {
                while (annunciate < ordine.size() && (annunciate == 0 || ordine[annunciate - 1]->IndiciFatti()))
                    passo(AvanzamentoRecupero::Passo::Indici, ordine[annunciate++]->Nome());
            };
            LeggiInsieme(
                db, letture, lettore,
                [&] {
                    annuncia();
                    if (avanzamento) avanzamento->Attesa();
                },
                [&] {
                    segna();
                    annuncia();
                },
                [&illeggibile](const LetturaIndice& l) {
                    if (illeggibile) illeggibile(l.nomeTabella, l.indice.nome);
                });
            annuncia();
            file.CopieFuoriLivello();
            for (const auto& t : tavole) t->IndiciLetti();
        }
        // A page two tables' trees reach (a page of one written over the other's, which
        // points into it) belongs to the table whose rows its leaves are: the one whose
        // indexes know them, else the one of their shape, else the first. Where two know
        // them alike (twins, the same row ids and keys), the first reads it, its rows in
        // doubt (Tavola::MettiDaParteDubbie).
        passo(AvanzamentoRecupero::Passo::AlberiTabelle, QString());
        {
            std::vector<qint32> giunte(size_t(file.pagine + 1), -1);
            file.livello.assign(size_t(file.pagine + 1), 0);
            QHash<qint64, QList<int>> contese;
            for (const auto& t : tavole) t->Raggiungi(t->Radice(), giunte, contese);
            for (auto it = contese.cbegin(); it != contese.cend(); ++it) {
                const QByteArray foglia = file.PrimaFoglia(it.key());
                int migliore = it.value().front(), punti = -1;
                bool pari = false;
                for (int t : it.value()) {
                    const int a = foglia.isEmpty() ? 0 : tavole[size_t(t)]->Adatta(foglia);
                    if (a > punti) {
                        punti = a;
                        migliore = t;
                        pari = false;
                    } else if (a == punti) {
                        pari = true;
                    }
                }
                // Known alike: a leaf is not of a tree that holds its other leaves at
                // another depth (a copy of the other tree's page put it there).
                if (pari && punti > 0 && it.key() > 1 && !foglia.isEmpty() && foglia == file.Leggi(it.key())) {
                    std::vector<int> restano;
                    for (int t : it.value()) {
                        const int livello = t == it.value().front() ? int(file.livello[size_t(it.key())])
                                                                    : file.livelliContesi.value(it.key()).value(t, -1);
                        if (!tavole[size_t(t)]->FogliaFuoriLivello(livello, contese)) restano.push_back(t);
                    }
                    if (restano.size() == 1) {
                        migliore = restano.front();
                        pari = false;
                    }
                }
                file.padroni.insert(it.key(), pari ? it.value().front() : migliore);
                file.sospette.insert(it.key());
                if (pari && punti > 0) file.incerte.insert(it.key());
            }
            // The file's check may run meanwhile: its findings are first needed here. The
            // numbers they give: pages of the trees it found damaged among them.
            if (chiediDifetti) difetti = chiediDifetti();
            // (Not the engine's own error code, nor a cell's place on its page: "returns error
            // code 11", "page 45 cell 3".)
            static const QRegularExpression cifre(QStringLiteral("[0-9]+"));
            static const QRegularExpression nonPagine(QStringLiteral("error code [0-9]+|cell [0-9]+"));
            for (QString d : std::as_const(difetti)) {
                d.replace(nonPagine, QStringLiteral(" "));
                for (auto m = cifre.globalMatch(d); m.hasNext();) numeri.insert(m.next().captured().toLongLong());
            }
            if (senzaScrivere)
                for (const auto& t : tavole)
                    if (t->Candidata(numeri, difetti, giunte, contese)) t->SenzaScrivere();
            // A failed run makes the file again, as a table not untouched after all does.
            if (senzaScrivere)
                for (const auto& t : tavole) t->PerBlocchi(contese);
        }
        // The walk reads the file's pages itself (the engine reads only the runs of rows
        // the walk took whole, by row id): one transaction for all its writes (the new
        // file, the work tables), not one a row.
        if (propria) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < tavole.size(); ++i) {
            passo(tavole[i]->Secca() ? AvanzamentoRecupero::Passo::SoloLettura : AvanzamentoRecupero::Passo::Righe,
                  i < size_t(tabelle.size()) ? tabelle[qsizetype(i)] : nonElencate[qsizetype(i) - tabelle.size()]);
            tavole[i]->Albero();
        }
        passo(AvanzamentoRecupero::Passo::Giudizio, QString());
        const std::vector<bool> libere = file.Libere();
        // An index page no tree reaches (an index's page written over by another of its
        // pages, its own root by its leaf): an index whose entries have its shape may
        // have lost it, and is in doubt.
        {
            QSet<int> campi;
            for (qint64 n = 2; n <= file.pagine; ++n) {
                if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
                const QByteArray b = file.Leggi(n);
                if (const int c = CampiDiIndice(b, file.utile); c > 0) campi.insert(c);
            }
            if (!campi.isEmpty())
                for (const auto& t : tavole) t->InDubbio(campi);
        }
        for (const auto& t : tavole) t->Giudica();
        // Two tables' leaves of the very same bytes: a page is its tree's own when that tree
        // proves whole (two tables may hold the same rows), or when the other copy is shown
        // not to be its tree's (the copy written in the wrong place). Else it is in doubt,
        // as a twin of a leaf of a tree not read for rows stays.
        {
            QSet<qint64> proprie, altrui;
            const auto propria = [&](qint64 pagina, int tavola, qint64 altra, int dellAltra) {
                return tavola >= 0 && dellAltra >= 0 &&
                       (tavole[size_t(tavola)]->Intera() || tavole[size_t(dellAltra)]->Smentita(altra));
            };
            for (const File::Coppia& c : file.coppie) {
                (propria(c.pagina, c.tavola, c.altra, c.dellAltra) ? proprie : altrui).insert(c.pagina);
                (propria(c.altra, c.dellAltra, c.pagina, c.tavola) ? proprie : altrui).insert(c.altra);
            }
            for (qint64 n : std::as_const(proprie))
                if (!altrui.contains(n)) file.gemelle.remove(n);
        }
        // The rows the believed indexes do not know set aside now: their row ids do not
        // keep a lost leaf whose rows those indexes name from its table.
        for (const auto& t : tavole) {
            t->MettiDaParteDubbie();
            t->MettiDaParteGemelle();
            t->MettiDaParteIgnote();
        }
        // Leaves that no tree reached: taken back by the table whose believed indexes name
        // every row of the leaf with its values, when exactly one does. A leaf of deleted
        // rows (free, its list lost) or of a table not asked for is named by no index of
        // these; one of a table's shape that no index can place leaves that table's count
        // of lost rows unknown.
        {
            Celle celle, trovate;
            for (qint64 n = 2; n <= file.pagine; ++n) {
                if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
                const QByteArray b = file.Leggi(n);
                if (b.isEmpty() || static_cast<Byte>(b[0]) != 0x0D || Be(reinterpret_cast<const Byte*>(b.constData()) + 3, 2) == 0)
                    continue;
                Tavola* a = nullptr;
                int quante = 0;
                for (const auto& t : tavole)
                    if (t->Riconosce(reinterpret_cast<const Byte*>(b.constData()), celle)) {
                        a = t.get();
                        ++quante;
                        trovate.swap(celle);
                    }
                if (quante == 1) a->Prendi(n, trovate);
            }
        }
        // A leaf in the tree of a table no index speaks for, whose rows have not each
        // exactly the table's columns, and whose every row another table's believed
        // indexes name with its values while that table's pages (its lost leaves taken
        // back first) did not hold it: the other table's leaf written in its place,
        // given back to the table it was taken from. So too, when no index names them,
        // to the one table no index speaks for whose columns they have exactly and whose
        // tree lost the span of their row ids. A leaf of rows of exactly its columns
        // stays its own (a twin's indexes may name its keys).
        {
            Celle celle, trovate;
            for (const auto& a : tavole) {
                if (!a->SenzaTestimoni()) continue;
                for (qint64 n : a->FoglieInesatte()) {
                    const QByteArray b = file.Leggi(n);
                    if (b.isEmpty() || static_cast<Byte>(b[0]) != 0x0D) continue;
                    Tavola* di = nullptr;
                    int quante = 0;
                    for (const auto& t : tavole)
                        if (t != a && t->Riconosce(reinterpret_cast<const Byte*>(b.constData()), celle)) {
                            di = t.get();
                            ++quante;
                            trovate.swap(celle);
                        }
                    // With no index of any to name them: the table whose tree lost the span
                    // of their row ids, whose columns they have exactly.
                    if (quante == 0)
                        for (const auto& t : tavole)
                            if (t != a && t->NeiSuoiBuchi(reinterpret_cast<const Byte*>(b.constData()), celle)) {
                                di = t.get();
                                ++quante;
                                trovate.swap(celle);
                            }
                    if (quante != 1) continue;
                    a->Cedi(n, trovate);
                    di->Prendi(n, trovate);
                }
            }
        }
        // A table left with no row whose index names another table's rows: that index's
        // pages (once every leaf a believed index could place is placed).
        for (const auto& t : tavole) t->IndiciAltrui(tavole);
        // The trees of the tables the file no longer lists: a page of a table's kind that
        // no tree reaches and no such page points to, of the shape of one of them (its first
        // and last leaves, the last with a row of exactly its columns), and of no table
        // listed that lost pages.
        if (!nonElencate.isEmpty()) {
            std::vector<bool> puntate(size_t(file.pagine + 1), false);
            std::vector<qint64> orfane;
            for (qint64 n = 2; n <= file.pagine; ++n) {
                if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
                const QByteArray b = file.Leggi(n);
                if (b.isEmpty()) continue;
                const Byte* p = reinterpret_cast<const Byte*>(b.constData());
                if (p[0] != 0x05 && p[0] != 0x0D) continue;
                orfane.push_back(n);
                if (p[0] != 0x05) continue;
                const int celle = int(Be(p + 3, 2));
                if (12 + 2 * celle > file.utile) continue;
                for (int i = 0; i <= celle; ++i) {
                    const int inizio = i < celle ? int(Be(p + 12 + 2 * i, 2)) : 8;
                    if (i < celle && (inizio < 12 + 2 * celle || inizio + 4 > file.utile)) continue;
                    const qint64 figlio = Be(p + inizio, 4);
                    if (figlio >= 1 && figlio <= file.pagine) puntate[size_t(figlio)] = true;
                }
            }
            for (qint64 n : orfane) {
                if (puntate[size_t(n)] || file.stato[size_t(n)] != Libera) continue;
                const QByteArray foglia = file.PrimaFoglia(n);
                if (foglia.isEmpty()) continue;
                const Byte* p = reinterpret_cast<const Byte*>(foglia.constData());
                Tavola* a = nullptr;
                int quante = 0;
                for (const auto& t : tavole) {
                    // A table listed may claim it only when it lost pages and has no index
                    // that would have placed it already.
                    if (t->Elencata() ? t->Guasta() && t->SenzaTestimoni() && t->DellaSuaForma(p)
                                      : t->AlberoDellaSuaForma(n)) {
                        a = t.get();
                        quante += t->Elencata() ? 2 : 1;
                    }
                }
                if (quante == 1) a->AlberoRitrovato(n);
            }
        }
        // The leaves still out of every tree, and those a tree reached whose rows were not
        // of its table's shape, that are no copy of rows kept: a table of their shape
        // that no index can speak for may have lost them.
        for (qint64 n = 2; n <= file.pagine; ++n) {
            const auto rifiutata = file.rifiutate.constFind(n);
            const int di = rifiutata == file.rifiutate.cend() ? -1 : *rifiutata;
            if (di < 0 && (file.stato[size_t(n)] != Libera || libere[size_t(n)])) continue;
            const QByteArray b = file.Leggi(n);
            if (b.isEmpty()) continue;
            const Byte* p = reinterpret_cast<const Byte*>(b.constData());
            const auto altra = [di](const std::unique_ptr<Tavola>& t) { return t->Numero() != di; };
            if (p[0] != 0x0D || std::any_of(tavole.begin(), tavole.end(), [&](const std::unique_ptr<Tavola>& t) {
                    return altra(t) && t->TieneTutte(p);
                }))
                continue;
            for (const auto& t : tavole)
                if (altra(t) && t->SenzaTestimoni() && t->DellaSuaForma(p)) t->FuoriAlbero();
        }
        for (const Riga& r : file.contese)
            if (r.tavola >= 0 && size_t(r.tavola) < tavole.size()) tavole[size_t(r.tavola)]->RigaContesa(r.rowid);
        if (propria && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            values::raise(dberr::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
        // A scan of the damaged file's tables: outside the transaction.
        // The tables read without writing first: one of them not untouched after all, and
        // the recovery is made again.
        std::vector<TabellaRecuperata> esiti(tavole.size());
        for (size_t i = 0; i < tavole.size(); ++i) {
            if (!tavole[i]->Secca()) continue;
            esiti[i] = tavole[i]->Esito();
            esiti[i].scritte = false;
            esiti[i].intatta = tavole[i]->Intatta(numeri, difetti);
            esiti[i].copiabile = esiti[i].intatta || tavole[i]->Intatta(numeri, difetti, true);
            if (!esiti[i].copiabile) throw TabellaNonIntatta{};
        }
        for (size_t i = 0; i < tavole.size(); ++i) {
            if (tavole[i]->Secca()) continue;
            esiti[i] = tavole[i]->Esito();
            esiti[i].intatta = tavole[i]->Intatta(numeri, difetti);
            esiti[i].copiabile = esiti[i].intatta || tavole[i]->Intatta(numeri, difetti, true);
        }
        esito = std::move(esiti);
    } catch (...) {
        if (propria && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, primaStore.constData(), nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(db, primaStore.constData(), nullptr, nullptr, nullptr);
    return esito;
}

} // namespace ravo::db
