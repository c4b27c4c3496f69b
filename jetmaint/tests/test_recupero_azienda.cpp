// The recovery of a company file of the program's own definitions, with its standard
// rows and every index, held to the undamaged original: a table's root written over by
// another table's leaf, two roots swapped, a root swapped with a leaf of the schema, a
// leaf of a table written over by its twin's, index pages swapped, and damages drawn at
// random (a page zeroed, written over by another page of the file, two pages swapped, an
// older copy of a page, bytes of a cell changed, the file cut, two at once). Whatever
// the damage, no row the original's table did not hold is kept as that table's, a table
// none of whose pages was touched comes back whole, every row missing is counted lost or
// set aside or its count said unknown, and the recovery never calls itself complete, nor
// says "nessuna perduta", with a row missing.
#include "DbTest.h"
#include "FileDiProva.h"
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/RecuperoPagine.h"
#include "modMurvex.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

using namespace ravo;

namespace recupero_azienda {

constexpr qint64 kPagina = 4096;

QStringList Colonna(db::Connection& cn, const QString& sql) {
    db::ResultSet rs;
    cn.Query(sql, {}, rs);
    QStringList v;
    for (size_t r = 0; r < rs.rows; ++r) v << rs.at(r, 0).toString();
    return v;
}

struct Pagina {
    QString albero, tipo, percorso;
    qint64 celle = 0;
};

struct Originale {
    QString file;
    QByteArray byte, vecchio; // the file, and as it was before its causals were named anew
    std::map<qint64, Pagina> pagine;
    QStringList tabelle;                 // with rows ids (the recovery's page walk)
    QHash<QString, QString> riga;        // each table's statement of its rows, every value quoted
    QHash<QString, QSet<QString>> righe; // each table's rows
    QHash<QString, qint64> radice;       // the root page of each tree
    QHash<QString, QString> tabellaDi;   // the table of each tree
};

// The test prototype (the program's definitions, its standard rows), vacuumed into a
// file of its own, once.
const Originale& Fixture() {
    static QTemporaryDir dir;
    static const Originale o = [] {
        Originale o;
        o.file = dir.filePath(QStringLiteral("ORIGINALE.MDB"));
        {
            const db::ConnectionPtr prototipo = db::Connection::OpenFileWithoutLog(test::PrototipoDiProva());
            prototipo->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(o.file)});
            prototipo->Close();
        }
        db::ConnectionPtr cn = db::Connection::OpenFile(o.file, QString());
        // The company's own causals named otherwise than the simplified books' twins (the
        // same codes under the same row ids).
        cn->Close();
        o.vecchio = test::contenuto(o.file);
        cn = db::Connection::OpenFile(o.file, QString());
        cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'Normale ' || [CodiceCausale]"));
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT name, tbl_name, rootpage, type, sql FROM sqlite_master WHERE rootpage > 0"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) {
            o.radice[rs.at(r, 0).toString()] = rs.at(r, 2).toLong();
            o.tabellaDi[rs.at(r, 0).toString()] = rs.at(r, 1).toString();
            if (rs.at(r, 3).toString() == QLatin1String("table") && !rs.at(r, 0).toString().startsWith(QLatin1String("sqlite_")) &&
                !rs.at(r, 4).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
                o.tabelle << rs.at(r, 0).toString();
        }
        for (const QString& t : std::as_const(o.tabelle)) {
            QStringList valori{QStringLiteral("quote(rowid)")};
            for (const QString& c : Colonna(*cn, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t)))
                valori << QStringLiteral("quote([%1])").arg(c);
            o.riga[t] = QStringLiteral("SELECT %1 FROM [%2]").arg(valori.join(QStringLiteral(" || '|' || ")), t);
            const QStringList righe = Colonna(*cn, o.riga[t]);
            o.righe[t] = QSet<QString>(righe.begin(), righe.end());
        }
        cn->Query(QStringLiteral("SELECT pageno, name, pagetype, path, ncell FROM dbstat"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r)
            o.pagine[rs.at(r, 0).toLong()] =
                Pagina{rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toString(), rs.at(r, 4).toLong()};
        cn->Close();
        o.byte = test::contenuto(o.file);
        return o;
    }();
    return o;
}

QByteArray Byte(qint64 n) { return Fixture().byte.mid((n - 1) * kPagina, kPagina); }

// The pages of a tree of a kind, in the order of the tree.
std::vector<qint64> PagineDi(const QString& albero, const char* tipo) {
    std::vector<std::pair<QString, qint64>> v;
    for (const auto& [n, p] : Fixture().pagine)
        if (p.albero == albero && p.tipo == QLatin1String(tipo)) v.emplace_back(p.percorso, n);
    std::sort(v.begin(), v.end());
    std::vector<qint64> n;
    for (const auto& [percorso, pagina] : v) n.push_back(pagina);
    return n;
}

QByteArray Sostituita(QByteArray b, qint64 n, const QByteArray& pagina) {
    b.replace((n - 1) * kPagina, kPagina, pagina);
    return b;
}
QByteArray Scambiate(QByteArray b, qint64 n, qint64 m) {
    const QByteArray pn = b.mid((n - 1) * kPagina, kPagina), pm = b.mid((m - 1) * kPagina, kPagina);
    b.replace((n - 1) * kPagina, kPagina, pm);
    b.replace((m - 1) * kPagina, kPagina, pn);
    return b;
}

// Whether a message says in the engine's own English what the program's words should
// (the engine's text given after them, in brackets, is not read).
bool TestoDelMotore(QString t) {
    static const QRegularExpression traParentesi(QStringLiteral("\\([^()]*\\)"));
    for (qsizetype n = -1; n != t.size();) {
        n = t.size();
        t.remove(traParentesi);
    }
    static const QRegularExpression inglese(
        QStringLiteral("\\b(no such|malformed|not a|unable|failed|error|locked|no more rows|out of|the database|"
                       "disk I/O|constraint|unrecognized|invalid|cannot)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return inglese.match(t).hasMatch();
}

// What the recovery of a damaged file did, held to the original: the failures it
// adds, and whether it recovered at all.
struct Esito {
    bool riparato = false, visto = false, completo = false;
    QString descrizione;
    QStringList contateDiPiu; // the tables said to have lost more rows than are missing
};

// The file `guasto` written as a company and repaired as the maintenance does; every
// result held to the original. `toccate`: the pages the damage changed (a cut: every
// page from it on).
// `alterate`: pages whose bytes were changed in place: a row of them may come back with a
// value changed that no index covers (what no recovery can tell from data), counted
// neither as another's row nor as missing.
// `definizioni`: the repair given the program's definitions, as the maintenance window
// gives them; without, a table the damaged file no longer lists cannot be made, and is
// named (or the damaged list said to have lost what cannot be named).
Esito RiparaEConfronta(const QString& f, const QByteArray& guasto, const std::vector<qint64>& toccate,
                       const std::vector<qint64>& alterate = {}, bool definizioni = true) {
    const Originale& o = Fixture();
    Esito e;
    murvex::RimuoviArchivioEAccessori(f);
    const QString base = murvex::TogliEstensione(f);
    for (const QString& b : QDir(QFileInfo(f).absolutePath()).entryList({QStringLiteral("*.BAK")}))
        QFile::remove(QFileInfo(f).absolutePath() + QLatin1Char('/') + b);
    {
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(guasto), guasto.size());
    }
    // The trees the damage touched, and whether the schema was one.
    QSet<QString> toccati;
    bool schema = false;
    for (qint64 t : toccate) {
        const auto p = o.pagine.find(t);
        if (p == o.pagine.end()) continue;
        if (p->second.albero.startsWith(QLatin1String("sqlite_schema")) || p->second.albero == QLatin1String("sqlite_master"))
            schema = true;
        toccati << o.tabellaDi.value(p->second.albero, p->second.albero);
    }
    QSet<QString> conValoriAlterati;
    for (qint64 t : alterate)
        if (const auto p = o.pagine.find(t); p != o.pagine.end()) conValoriAlterati << p->second.albero;
    // Bytes of the schema changed in place: a column's name garbled, which only the program's
    // definitions give back; without them the table comes back under the garbled name.
    const bool nomiAlterati = !definizioni && (conValoriAlterati.contains(QStringLiteral("sqlite_schema")) ||
                                               conValoriAlterati.contains(QStringLiteral("sqlite_master")));
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    e.riparato = murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, definizioni ? o.file : QString());
    if (!e.riparato) {
        EXPECT_TRUE(schema || toccate.size() > 1 || toccate.front() == 1)
            << "refused, the schema whole: " << trovato.join(u';').toStdString();
        // Why, in the user's words.
        for (const QString& t : std::as_const(trovato))
            if (t.startsWith(QLatin1String("ricostruzione non riuscita"))) {
                EXPECT_FALSE(TestoDelMotore(t)) << t.toStdString();
                // Not sent to the maintenance they are running.
                EXPECT_FALSE(t.contains(QStringLiteral("eseguire la manutenzione"))) << t.toStdString();
            }
        return e;
    }
    if (recuperate.empty()) return e;
    e.visto = true;
    e.completo = murvex::RecuperoCompleto(recuperate);
    e.descrizione = murvex::DescrizioneRecupero(recuperate);
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
    for (const QString& t : o.tabelle) {
        SCOPED_TRACE(t.toStdString());
        const db::TabellaRecuperata* r = nullptr;
        for (const db::TabellaRecuperata& x : recuperate)
            if (x.nome == t) r = &x;
        QStringList lette;
        if (!definizioni && murvex::NomeMemorizzato(*cn, "table", t).isEmpty()) {
            // Its definition lost with the damaged list: not made, and said.
            EXPECT_TRUE(e.descrizione.contains(QLatin1Char('[') + t + QStringLiteral("]: la tabella non è più")) ||
                        e.descrizione.contains(QLatin1Char('[') + t + QStringLiteral("]: la sua definizione")) ||
                        e.descrizione.contains(QStringLiteral("quali non si può dire senza le definizioni del programma")))
                << e.descrizione.toStdString();
            EXPECT_FALSE(e.completo) << e.descrizione.toStdString();
            continue;
        }
        try {
            lette = Colonna(*cn, o.riga[t]);
        } catch (const RuntimeError& err) {
            if (nomiAlterati) continue;
            ADD_FAILURE() << "the recovered table does not read: " << err.Description().toStdString() << "\n"
                          << e.descrizione.replace(u'\r', u'\n').toStdString();
            continue;
        }
        qint64 estranee = 0, alterate = 0;
        QString prima;
        QSet<QString> ids;
        if (conValoriAlterati.contains(t))
            for (const QString& riga : o.righe[t]) ids << riga.section(QLatin1Char('|'), 0, 0);
        for (const QString& riga : std::as_const(lette)) {
            if (o.righe[t].contains(riga)) continue;
            if (ids.contains(riga.section(QLatin1Char('|'), 0, 0))) ++alterate;
            else if (++estranee == 1) prima = riga;
        }
        EXPECT_EQ(estranee, 0) << "rows the table did not hold, as " << prima.toStdString() << ": "
                               << e.descrizione.toStdString();
        const qint64 mancanti = o.righe[t].size() - (qint64(lette.size()) - estranee);
        if (!toccati.contains(t) && !schema) {
            EXPECT_EQ(mancanti, 0) << "untouched, and not whole: " << e.descrizione.toStdString();
        }
        // More rows said lost than are missing: a count drawn from another index's entries,
        // rows the table never had (held by the callers that ask it: drawn cases still say so).
        if (r && r->elencata && r->perdute > mancanti) e.contateDiPiu << t;
        if (mancanti == 0) continue;
        if (!r) {
            ADD_FAILURE() << "rows missing from a table not named";
            continue;
        }
        EXPECT_TRUE(!r->elencata || r->perdute < 0 || r->perdute + r->messeDaParte >= mancanti)
            << mancanti << " missing: " << e.descrizione.toStdString();
        EXPECT_FALSE(e.completo) << mancanti << " missing: " << e.descrizione.toStdString();
        const qsizetype dove = e.descrizione.indexOf(QLatin1Char('[') + t + QStringLiteral("]: "));
        EXPECT_GE(dove, 0) << e.descrizione.toStdString();
        if (dove >= 0) {
            const QString riga = e.descrizione.mid(dove, e.descrizione.indexOf(QLatin1Char('\r'), dove) - dove);
            EXPECT_FALSE(riga.contains(QStringLiteral("nessuna perduta"))) << mancanti << " missing: " << riga.toStdString();
        }
    }
    cn->Close();
    return e;
}

class RecuperoAzienda : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString File() const { return dir.filePath(QStringLiteral("AZIENDA.MDB")); }
};

// The shapes a page written in the wrong place leaves among the tables of the program:
// each held to the original.
TEST_F(RecuperoAzienda, PagineAlPostoSbagliato) {
    const Originale& o = Fixture();
    const QString causali = QStringLiteral("Causali Contabili"), conti = QStringLiteral("Piano Dei Conti");
    const QString contiS = QStringLiteral("Piano Dei Conti Mod Semplificati");
    ASSERT_EQ(o.righe.value(causali).size(), 70);
    ASSERT_GT(o.righe.value(conti).size(), 300);
    const std::vector<qint64> foglieConti = PagineDi(conti, "leaf"), foglieCausali = PagineDi(causali, "leaf");
    ASSERT_GE(foglieConti.size(), 2u);
    ASSERT_FALSE(foglieCausali.empty());
    // The schema's leaf that holds the definitions of the chart's twin's indexes.
    qint64 fogliaSchema = 0;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(o.file, QString());
        for (const auto& [n, p] : o.pagine)
            if (p.albero.startsWith(QLatin1String("sqlite_")) && p.tipo == QLatin1String("leaf") && n != 1 && !fogliaSchema &&
                Byte(n).contains(QStringLiteral("CREATE INDEX [%1_").arg(contiS).toUtf8()))
                fogliaSchema = n;
        cn->Close();
    }
    struct Caso {
        const char* cosa;
        QByteArray guasto;
        std::vector<qint64> toccate;
    };
    const qint64 rc = o.radice.value(causali), rp = o.radice.value(conti), rps = o.radice.value(contiS);
    std::vector<Caso> casi{
        {"a leaf of the chart over the causals' root", Sostituita(o.byte, rc, Byte(foglieConti.front())), {rc}},
        {"the causals' and the chart's roots swapped", Scambiate(o.byte, rc, rp), {rc, rp}},
        {"a leaf of the chart over a leaf of the causals",
         Sostituita(o.byte, foglieCausali.front(), Byte(foglieConti[1])), {foglieCausali.front()}},
        {"a leaf of the chart's twin over the chart's root", Sostituita(o.byte, rp, Byte(PagineDi(contiS, "leaf").front())),
         {rp}},
    };
    // A table no index speaks for: a leaf of the places over the company table's only leaf
    // (which no check sees), with an index page of the currencies zeroed.
    const std::vector<qint64> foglieLocalita = PagineDi(QStringLiteral("Localita"), "leaf");
    const qint64 ra = o.radice.value(QStringLiteral("Tabella Azienda"));
    const qint64 rv = o.radice.value(QStringLiteral("sqlite_autoindex_Valute_1"));
    if (!foglieLocalita.empty() && ra > 0 && rv > 0)
        casi.push_back({"a leaf of the places over the company table's root",
                        Sostituita(Sostituita(o.byte, ra, Byte(foglieLocalita[foglieLocalita.size() / 2])), rv,
                                   QByteArray(kPagina, '\0')),
                        {ra, rv}});
    if (fogliaSchema)
        casi.push_back({"the twin chart's root swapped with the schema leaf of its indexes",
                        Scambiate(o.byte, rps, fogliaSchema), {rps, fogliaSchema}});
    // An index's pages swapped with another index's.
    const std::vector<qint64> indiceCausali = PagineDi(QStringLiteral("sqlite_autoindex_Causali Contabili_1"), "leaf");
    const std::vector<qint64> indiceConti = PagineDi(conti + QStringLiteral("_Descrizione"), "leaf");
    if (!indiceCausali.empty() && !indiceConti.empty())
        casi.push_back({"an index leaf of the causals swapped with one of the chart's",
                        Scambiate(o.byte, indiceCausali.front(), indiceConti.front()),
                        {indiceCausali.front(), indiceConti.front()}});
    // The root of the causals' twin over the causals' root, and the other way: both trees
    // reach the same leaves, whose rows both tables' indexes (on the code alone) know. The
    // file is the same as the other root written over with the two tables' leaves swapped,
    // so neither table can be told untouched: both roots are counted touched.
    const qint64 rcs = o.radice.value(QStringLiteral("Causali Contabili Mod Semplificati"));
    casi.push_back({"the causals' twin's root over the causals' root", Sostituita(o.byte, rc, Byte(rcs)), {rc, rcs}});
    casi.push_back({"the causals' root over their twin's root", Sostituita(o.byte, rcs, Byte(rc)), {rc, rcs}});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const Esito e = RiparaEConfronta(File(), c.guasto, c.toccate);
        EXPECT_TRUE(e.riparato && e.visto) << e.descrizione.toStdString();
        EXPECT_TRUE(e.contateDiPiu.isEmpty())
            << e.contateDiPiu.join(u',').toStdString() << ": " << e.descrizione.toStdString();
    }
}

// A damage drawn at random over the whole file, one or two at once: a page zeroed,
// written over by another page of the file, two pages swapped, an older copy of a page,
// bytes of a page changed at random, the file cut at or inside a page. The draw is the
// seed's and the case's alone, so a case is drawn again by its two numbers.
struct Danno {
    QByteArray byte;
    std::vector<qint64> toccate, alterate;
    std::string nome;
};

Danno Sorteggia(quint32 seme, int caso) {
    const Originale& o = Fixture();
    const qint64 pagine = o.byte.size() / kPagina;
    QRandomGenerator g(seme * 7919u + quint32(caso));
    Danno d;
    QByteArray& b = d.byte;
    b = o.byte;
    QStringList cosa;
    const int quanti = g.bounded(4) == 0 ? 2 : 1;
    for (int k = 0; k < quanti; ++k) {
        const qint64 n = 2 + g.bounded(int(pagine - 1));
        const qint64 m = 2 + g.bounded(int(pagine - 1));
        switch (g.bounded(k == quanti - 1 ? 7 : 5)) {
        case 0:
            b.replace((n - 1) * kPagina, kPagina, QByteArray(kPagina, '\0'));
            cosa << QStringLiteral("page %1 zeroed").arg(n);
            d.toccate.push_back(n);
            break;
        case 1:
            b.replace((n - 1) * kPagina, kPagina, b.mid((m - 1) * kPagina, kPagina));
            cosa << QStringLiteral("page %1 over page %2").arg(m).arg(n);
            d.toccate.push_back(n);
            break;
        case 2:
            b = Scambiate(b, n, m);
            cosa << QStringLiteral("pages %1 and %2 swapped").arg(n).arg(m);
            d.toccate.insert(d.toccate.end(), {n, m});
            break;
        case 3: {
            // An older copy of a page the renaming changed (else of any page).
            qint64 v = n;
            for (int i = 0; i < 64 && o.vecchio.mid((v - 1) * kPagina, kPagina) == o.byte.mid((v - 1) * kPagina, kPagina); ++i)
                v = 2 + g.bounded(int(pagine - 1));
            b.replace((v - 1) * kPagina, kPagina, o.vecchio.mid((v - 1) * kPagina, kPagina));
            cosa << QStringLiteral("an older copy of page %1").arg(v);
            d.toccate.push_back(v);
            // Its rows' older values in a column no index covers: told only by the last
            // good copy.
            d.alterate.push_back(v);
            break;
        }
        case 4: {
            const int dove = g.bounded(int(kPagina - 16)), lunghi = 1 + g.bounded(16);
            for (int i = 0; i < lunghi; ++i) b[(n - 1) * kPagina + dove + i] = char(g.bounded(256));
            cosa << QStringLiteral("%1 bytes at %2 of page %3").arg(lunghi).arg(dove).arg(n);
            d.toccate.push_back(n);
            d.alterate.push_back(n);
            break;
        }
        default: {
            const qint64 dentro = g.bounded(2) ? 0 : 1 + g.bounded(int(kPagina - 1));
            b.truncate((n - 1) * kPagina + dentro);
            cosa << QStringLiteral("the file cut at %1 of page %2").arg(dentro).arg(n);
            for (qint64 t = n; t <= pagine; ++t) d.toccate.push_back(t);
            break;
        }
        }
    }
    d.nome = "seed " + std::to_string(seme) + " case " + std::to_string(caso) + ": " +
             cosa.join(QStringLiteral(", ")).toStdString();
    return d;
}

// Damages drawn at random (above), each case named by its seed and number, so a failure
// is run again alone (RAVO_RECUPERO_SEME=<seed> RAVO_RECUPERO_PRIMO=<n>
// RAVO_RECUPERO_CASI=1); by default a fixed seed and a number of cases CI runs in a
// minute or so.
void Sorteggiati(const QString& f, bool definizioni, quint32 semeFisso, int casiFissi) {
    const Originale& o = Fixture();
    ASSERT_EQ(o.vecchio.size(), o.byte.size());
    const quint32 seme = qEnvironmentVariableIsSet("RAVO_RECUPERO_SEME")
                             ? quint32(qEnvironmentVariableIntValue("RAVO_RECUPERO_SEME"))
                             : semeFisso;
    const int casi =
        qEnvironmentVariableIsSet("RAVO_RECUPERO_CASI") ? qEnvironmentVariableIntValue("RAVO_RECUPERO_CASI") : casiFissi;
    const int primo = qEnvironmentVariableIntValue("RAVO_RECUPERO_PRIMO");
    int riparati = 0, rifiutati = 0;
    for (int caso = primo; caso < primo + casi; ++caso) {
        const Danno d = Sorteggia(seme, caso);
        if (d.byte == o.byte) continue;
        SCOPED_TRACE(d.nome);
        const Esito e = RiparaEConfronta(f, d.byte, d.toccate, d.alterate, definizioni);
        EXPECT_TRUE(e.contateDiPiu.isEmpty())
            << e.contateDiPiu.join(u',').toStdString() << ": " << e.descrizione.toStdString();
        if (e.riparato) ++riparati;
        else ++rifiutati;
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "first failing case: " << d.nome;
            break;
        }
    }
    EXPECT_GT(riparati, rifiutati);
}

TEST_F(RecuperoAzienda, DanniACaso) { Sorteggiati(File(), true, 20270101u, 90); }

// The same without the program's definitions, as a caller with no prototype at hand
// repairs: fewer cases by default (the damages that differ are those of the schema).
TEST_F(RecuperoAzienda, DanniACasoSenzaDefinizioni) { Sorteggiati(File(), false, 20270102u, 40); }

// The drawn cases that once failed, kept: each drawn again by its seed and number and
// held to the original, and each must be recovered (its schema whole).
TEST_F(RecuperoAzienda, CasiSorteggiatiCheFallivano) {
    struct Caso {
        quint32 seme;
        int caso;
        const char* cosa;
        bool nessunoLoVede = false; // no check finds the damage: not refused, nothing to recover
    };
    const Caso casi[] = {
        // Another table's leaf at the root of a table no index speaks for: its rows kept
        // as that table's, and lost to their own.
        {5, 26, "a leaf of the places swapped with the company table's root"},
        {11, 19, "a leaf of the places swapped with the accounting references' root"},
        // An empty root over a leaf of another table: the engine's own reading of that
        // table fails.
        {2027, 5, "an empty root over a leaf of the places"},
        // The engine's table of counters lost: the repair refused the whole file.
        {77, 52, "the counters' only page zeroed"},
        // A leaf of the schema over an empty table's root: its rows kept as the table's.
        {101, 63, "a leaf of the schema over the root of the used stamps"},
        // Two tables' only leaves swapped, one of them empty: the other's row unreadable
        // where it is, and the table it was taken from called whole.
        {10, 27, "the roots of the standard and the accounting references swapped"},
        // The twin's leaves named by the causals' index on the code alone: taken for the
        // causals' own, lost to the twin, before the causals' own lost leaves came back.
        {31337, 60, "the causals' root swapped with the twin's index"},
        // Bytes of a column's name changed in the schema: the table made anew under the
        // garbled name, which no statement of the program's finds.
        {26, 46, "a column's name in the schema garbled"},
        // Bytes between two columns changed in the schema: the first's type runs on over
        // the second's name, the table made anew without that column.
        {31337, 218, "a column's type in the schema garbled over the next one's name"},
        // The engine's run of the parameters' rows gave another row than the walk read (the
        // same row id): kept, a row the table never held, and the recovery called complete.
        {2513496, 22, "bytes of a page changed and another page zeroed: the parameters' row written otherwise"},
        // A leaf of the causals' twin over a leaf of the schema: the causals' lost leaf of the
        // same row ids and codes, named by the twin's index, took the place of the twin's own.
        {5341179, 49, "a leaf of the twin causals over the schema's leaf of the causals"},
        // The same leaf over the causals' root: kept as the causals' own, the same row ids
        // and codes as theirs, and the recovery called complete.
        {6597927, 83, "a leaf of the twin causals over the causals' root"},
        // A leaf of the schema swapped with the root of a table no index speaks for: the
        // schema's rows kept as the table's, its own row lost unsaid.
        {5445908, 31, "a leaf of the schema swapped with the counters' root"},
        // The only leaf of a table no index speaks for over a leaf of the chart's twin: the
        // copy is the twin's, whose index does not know its row; the table's own stays.
        {7100005, 64, "the references' only leaf over a leaf of the chart's twin"},
        // A leaf of the places over the empty root of a table no index speaks for, the file
        // cut where the places' indexes and that leaf lay: kept as that table's.
        {7100003, 28, "a leaf of the places over an empty root, the file cut after it"},
        {7200005, 10, "a leaf of the places swapped with the company table's root, the file cut after it"},
        // A value's type garbled in the schema's row of a table: the engine reads the row as
        // none, and the schema's tree counted whole; the table was neither made nor named.
        {7300004, 87, "the type of a value of the destinations' row in the schema garbled"},
        // The root of the causals' twin over a leaf of the causals: both trees reach the
        // twin's leaves, which both tables' indexes (on the code alone) know; they went to
        // the causals, set aside there, and the untouched twin lost the rows of its last.
        {8420006, 55, "the twin causals' root over the causals' last leaf"},
        // Bytes of a table's statement in the schema garbled: the engine refused to make it
        // in the new file, and the repair stopped.
        {20270101, 8, "a table's statement in the schema garbled"},
        // A column's collation garbled there, which no check sees: the engine knows no
        // collation of that name, and the file made anew while the check runs beside was
        // refused before the check could say the file sound.
        {9120002, 6, "a column's collation in the schema garbled", true},
        // A table read without writing judged touched after all: the file walked again on
        // the same connection, where two statements left on their rows kept the engine from
        // dropping the lost rows' work table of the first walk, and the second walk's rows
        // went into it.
        {9110001, 81, "a byte of a page changed and another page written over a third: the places walked twice"},
        // A leaf of the places' index over the nations' index's only page, the file cut before
        // the places' leaf and the nations' leaves: the towns counted and named as lost nations.
        {7900001, 72, "a leaf of the places' index over the nations' index, the file cut after it"},
        // The same over the assets' index's only page, the assets none: towns said lost assets.
        {9210002, 51, "a leaf of the places' index over the empty assets' index"},
        // A leaf of the twin chart's index swapped with an index of the empty journal: chart
        // descriptions said lost entries of the journal, the journal's other indexes empty.
        {9210001, 8, "a leaf of the twin chart's index swapped with an index of the empty journal"},
        // The same leaf swapped with the root of an index of five columns on an empty table:
        // its entries of two values read as the five with Nulls after.
        {9210005, 50, "a leaf of the twin chart's index swapped with the sheets' index of five columns"},
        // A leaf of the places' index swapped with the only page of the payments' index: every
        // payment set aside, and towns said lost payments.
        {9210006, 1, "a leaf of the places' index swapped with the payments' index"},
        // A leaf of the places' index swapped with the only page of the empty languages' index,
        // the file cut before the page it went to: towns said lost languages.
        {9210009, 45, "a leaf of the places' index swapped with the empty languages' index, the file cut after it"},
        // The root of an index of the twin chart swapped with the root of the empty destinations'
        // index, of as many columns: the chart's accounts said lost destinations.
        {9210015, 74, "the twin chart's index root swapped with the empty destinations' index root"},
    };
    // With the program's definitions, as the maintenance window repairs, and without.
    for (const bool definizioni : {true, false})
        for (const Caso& c : casi) {
            const Danno d = Sorteggia(c.seme, c.caso);
            SCOPED_TRACE(d.nome + " (" + c.cosa + (definizioni ? ")" : ", without the definitions)"));
            const Esito e = RiparaEConfronta(File(), d.byte, d.toccate, d.alterate, definizioni);
            EXPECT_TRUE(e.riparato && (e.visto || c.nessunoLoVede)) << e.descrizione.toStdString();
            EXPECT_TRUE(e.contateDiPiu.isEmpty()) << e.contateDiPiu.join(u',').toStdString() << ": "
                                                  << e.descrizione.toStdString();
        }
}

// A one-page index whose page holds a leaf of another, deeper index: its entries are not
// the table's rows, and the table's account never counts nor names them. Believed, they
// made the towns lost assets, or lost nations in place of the nations lost.
TEST_F(RecuperoAzienda, IndiceDiUnaPaginaConLaFogliaDiUnAltro) {
    const Originale& o = Fixture();
    const std::vector<qint64> foglie = PagineDi(QStringLiteral("Localita_Localita"), "leaf");
    const qint64 cespiti = o.radice.value(QStringLiteral("sqlite_autoindex_Cespiti_1"));
    const qint64 nazioni = o.radice.value(QStringLiteral("sqlite_autoindex_Nazioni_1"));
    const std::vector<qint64> righeNazioni = PagineDi(QStringLiteral("Nazioni"), "leaf");
    ASSERT_GE(foglie.size(), 3u);
    ASSERT_GT(cespiti, 0);
    ASSERT_GT(nazioni, 0);
    ASSERT_TRUE(o.righe.value(QStringLiteral("Cespiti")).isEmpty());
    ASSERT_GE(righeNazioni.size(), 2u);
    ASSERT_TRUE(PagineDi(QStringLiteral("sqlite_autoindex_Nazioni_1"), "internal").empty());
    ASSERT_TRUE(PagineDi(QStringLiteral("sqlite_autoindex_Cespiti_1"), "internal").empty());
    const qint64 foglia = foglie[foglie.size() / 2];
    // The nations' rows lost, and the leaf's own place zeroed: nothing else holds its bytes.
    QByteArray senza = Sostituita(Sostituita(o.byte, nazioni, Byte(foglia)), foglia, QByteArray(kPagina, '\0'));
    for (qint64 n : righeNazioni) senza = Sostituita(senza, n, QByteArray(kPagina, '\0'));
    std::vector<qint64> toccateNazioni = righeNazioni;
    toccateNazioni.insert(toccateNazioni.end(), {nazioni, foglia});
    struct Caso {
        const char* cosa;
        QByteArray guasto;
        std::vector<qint64> toccate;
        const char* intera = nullptr; // a table the account leaves among the whole
    };
    const Caso casi[] = {
        {"a leaf of the places' index over the empty assets' index",
         Sostituita(o.byte, cespiti, Byte(foglia)),
         {cespiti}},
        {"the same over the nations' index, their leaves and its own place lost", senza, toccateNazioni},
        // An empty leaf below an inner page is never the engine's: the copy is the places'.
        {"the empty assets' index over a leaf of the places' index",
         Sostituita(o.byte, foglia, Byte(cespiti)),
         {foglia},
         "Cespiti"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const Esito e = RiparaEConfronta(File(), c.guasto, c.toccate);
        EXPECT_TRUE(e.riparato && e.visto) << e.descrizione.toStdString();
        EXPECT_TRUE(e.contateDiPiu.isEmpty()) << e.contateDiPiu.join(u',').toStdString() << ": "
                                              << e.descrizione.toStdString();
        if (c.intera) {
            EXPECT_FALSE(e.descrizione.contains(QLatin1Char('[') + QLatin1String(c.intera) + QLatin1Char(']')))
                << e.descrizione.toStdString();
        }
    }
}

// Two tables that hold the same rows have leaves alike byte for byte (the file as it was
// before the causals were named anew: the causals and their twin of the simplified books).
// A damage elsewhere leaves both whole: each tree found whole keeps its own leaves, none
// of their rows set aside or counted lost.
TEST_F(RecuperoAzienda, DueTabelleConLeStesseRighe) {
    const Originale& o = Fixture();
    const QString causali = QStringLiteral("Causali Contabili"), gemella = QStringLiteral("Causali Contabili Mod Semplificati");
    const auto pagina = [&](qint64 n) { return o.vecchio.mid((n - 1) * kPagina, kPagina); };
    int uguali = 0;
    for (qint64 a : PagineDi(causali, "leaf"))
        for (qint64 b : PagineDi(gemella, "leaf"))
            if (pagina(a) == pagina(b)) ++uguali;
    ASSERT_GT(uguali, 0);
    // The rows of each as that file holds them.
    QHash<QString, QSet<QString>> righe;
    {
        const QString f = dir.filePath(QStringLiteral("VECCHIO.MDB"));
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(o.vecchio), o.vecchio.size());
        file.close();
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
        for (const QString& t : {causali, gemella}) {
            const QStringList r = Colonna(*cn, o.riga[t]);
            righe[t] = QSet<QString>(r.begin(), r.end());
        }
        cn->Close();
    }
    struct Caso {
        const char* cosa;
        QString tabella;
    };
    const Caso casi[] = {
        {"a leaf of the places zeroed", QStringLiteral("Localita")},
        {"a leaf of the chart zeroed", QStringLiteral("Piano Dei Conti")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const std::vector<qint64> foglie = PagineDi(c.tabella, "leaf");
        ASSERT_FALSE(foglie.empty());
        const QString f = File();
        murvex::RimuoviArchivioEAccessori(f);
        {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray guasto = Sostituita(o.vecchio, foglie[foglie.size() / 2], QByteArray(kPagina, '\0'));
            ASSERT_EQ(file.write(guasto), guasto.size());
        }
        clsMurvex murvex;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, o.file)) << trovato.join(u';').toStdString();
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
        for (const QString& t : {causali, gemella}) {
            SCOPED_TRACE(t.toStdString());
            const auto r = std::find_if(recuperate.begin(), recuperate.end(), [&](const db::TabellaRecuperata& x) { return x.nome == t; });
            ASSERT_NE(r, recuperate.end());
            EXPECT_EQ(r->messeDaParte, 0);
            EXPECT_EQ(r->perdute, 0);
            const QStringList lette = Colonna(*cn, o.riga[t]);
            const QSet<QString> recuperate(lette.begin(), lette.end());
            EXPECT_EQ(recuperate.size(), righe[t].size());
            EXPECT_EQ(QSet<QString>(recuperate).subtract(righe[t]).size(), 0) << "rows the table did not hold";
        }
        cn->Close();
    }
}

} // namespace recupero_azienda

namespace recupero_azienda {

// The program's tables with a journal of some leaves, vacuumed into a file of its own:
// its bytes, its pages, each table's rows and the schema's objects.
struct ConGiornale {
    QByteArray byte;
    std::map<qint64, Pagina> pagine;
    QHash<QString, QSet<QString>> righe;
    QStringList oggetti; // "type|name|tbl_name" of each object the statements made
};

const ConGiornale& FixtureConGiornale() {
    static QTemporaryDir dir;
    static const ConGiornale g = [] {
        const Originale& o = Fixture();
        ConGiornale g;
        const QString prima = dir.filePath(QStringLiteral("PRIMA.MDB")), file = dir.filePath(QStringLiteral("GIORNALE.MDB"));
        {
            QFile f(prima);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            EXPECT_EQ(f.write(o.byte), o.byte.size());
        }
        const db::ConnectionPtr cn = db::Connection::OpenFile(prima, QString());
        cn->BeginTrans();
        for (int i = 0; i < 800; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([DataRegistrazione], [NumeroRegistrazione], [NumRigaAVideo], "
                                       "[DareAvere], [ContoPrimaNota], [DescrizioneSupplem], [ImportoMovimento]) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {Variant(QStringLiteral("2026-%1-10").arg(1 + i % 12, 2, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("%1").arg(i / 2, 5, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("%1").arg(i % 2 + 1, 3, 10, QLatin1Char('0'))),
                         Variant(i % 2 ? QStringLiteral("A") : QStringLiteral("D")), Variant(QStringLiteral("0101001")),
                         Variant(QStringLiteral("registrazione %1").arg(i)), Variant(double(100 + i))});
        cn->CommitTrans();
        cn->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(file)});
        cn->Close();
        const db::ConnectionPtr g2 = db::Connection::OpenFileWithoutLog(file, QString());
        for (const QString& t : std::as_const(o.tabelle)) {
            const QStringList r = Colonna(*g2, o.riga[t]);
            g.righe[t] = QSet<QString>(r.begin(), r.end());
        }
        g.oggetti = Colonna(*g2, QStringLiteral("SELECT type || '|' || name || '|' || tbl_name FROM sqlite_master "
                                                "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%'"));
        db::ResultSet rs;
        g2->Query(QStringLiteral("SELECT pageno, name, pagetype, path, ncell FROM dbstat"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r)
            g.pagine[rs.at(r, 0).toLong()] =
                Pagina{rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toString(), rs.at(r, 4).toLong()};
        g2->Close();
        g.byte = test::contenuto(file);
        return g;
    }();
    return g;
}

// A leaf of the journal written over each leaf of the schema in turn, the repair called
// without the program's definitions (as a caller with no prototype at hand): every table
// the damaged file still lists comes back whole; what the file names and the repair
// cannot make (a table only its indexes name, an index or a view of a table no longer
// listed) is left out and named, and the recovery is not called complete.
TEST_F(RecuperoAzienda, FogliaDelGiornaleSulloSchemaSenzaDefinizioni) {
    const Originale& o = Fixture();
    const ConGiornale& g = FixtureConGiornale();
    std::vector<qint64> giornale, schema;
    for (const auto& [n, p] : g.pagine) {
        if (p.albero == QLatin1String("Prima Nota") && p.tipo == QLatin1String("leaf")) giornale.push_back(n);
        if ((p.albero == QLatin1String("sqlite_schema") || p.albero == QLatin1String("sqlite_master")) && n != 1 &&
            p.tipo == QLatin1String("leaf"))
            schema.push_back(n);
    }
    ASSERT_GE(giornale.size(), 3u);
    ASSERT_GE(schema.size(), 3u);
    const QByteArray foglia = g.byte.mid((giornale[giornale.size() / 2] - 1) * kPagina, kPagina);
    for (qint64 n : schema) {
        SCOPED_TRACE("schema leaf " + std::to_string(n));
        const QString f = File();
        murvex::RimuoviArchivioEAccessori(f);
        for (const QString& b : QDir(dir.path()).entryList({QStringLiteral("*.BAK")})) QFile::remove(dir.filePath(b));
        {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray guasto = Sostituita(g.byte, n, foglia);
            ASSERT_EQ(file.write(guasto), guasto.size());
        }
        clsMurvex murvex;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        if (!murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate) || recuperate.empty()) {
            ADD_FAILURE() << "not repaired: " << trovato.join(u';').toStdString();
            continue;
        }
        const QString descrizione = murvex::DescrizioneRecupero(recuperate);
        EXPECT_FALSE(murvex::RecuperoCompleto(recuperate)) << descrizione.toStdString();
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
        const QStringList fatti = Colonna(*cn, QStringLiteral("SELECT type || '|' || name || '|' || tbl_name FROM "
                                                              "sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%'"));
        const auto nominato = [&descrizione](const QString& nome) {
            return descrizione.contains(QLatin1Char('[') + nome + QLatin1Char(']'));
        };
        // What the damaged file still lists: an index or a trigger of a table it no longer
        // lists is named, its table too, and neither is in the recovered file.
        {
            const db::ConnectionPtr danno = db::ApriPerRecupero(murvex.FileDanneggiato, QString());
            db::ResultSet orfani;
            danno->Query(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
                                        "sql IS NOT NULL AND tbl_name NOT IN (SELECT name FROM sqlite_master WHERE "
                                        "type = 'table')"),
                         {}, orfani);
            for (size_t r = 0; r < orfani.rows; ++r) {
                const QString nome = orfani.at(r, 0).toString(), tabella = orfani.at(r, 1).toString();
                const qsizetype dove = descrizione.indexOf(QLatin1Char('[') + tabella + QStringLiteral("]: "));
                ASSERT_GE(dove, 0) << tabella.toStdString() << ": " << descrizione.toStdString();
                const QString riga = descrizione.mid(dove, descrizione.indexOf(QLatin1Char('\r'), dove) - dove);
                EXPECT_TRUE(riga.contains(QLatin1Char('[') + nome + QLatin1Char(']'))) << riga.toStdString();
                EXPECT_TRUE(riga.contains(QStringLiteral("non è stata creata"))) << riga.toStdString();
                EXPECT_FALSE(fatti.contains(QStringLiteral("index|") + nome + QLatin1Char('|') + tabella));
                EXPECT_FALSE(fatti.contains(QStringLiteral("table|") + tabella + QLatin1Char('|') + tabella));
            }
            // A view it lists and the recovered file lacks is named.
            for (const QString& vista : Colonna(*danno, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
                if (!fatti.contains(QStringLiteral("view|") + vista + QLatin1Char('|') + vista)) {
                    EXPECT_TRUE(nominato(vista)) << descrizione.toStdString();
                }
            danno->Close();
        }
        // With the schema's leaf lost, what it listed cannot all be told: said so.
        const bool ignoti = descrizione.contains(QStringLiteral("quali non si può dire senza le definizioni del programma"));
        EXPECT_TRUE(ignoti) << descrizione.toStdString();
        int persi = 0;
        for (const QString& oggetto : g.oggetti) {
            const QStringList parti = oggetto.split(u'|');
            const QString &tipo = parti[0], &nome = parti[1];
            SCOPED_TRACE(oggetto.toStdString());
            if (!fatti.contains(oggetto)) {
                ++persi;
                continue;
            }
            if (tipo == QLatin1String("view")) {
                // A view made reads.
                EXPECT_NO_THROW(Colonna(*cn, QStringLiteral("SELECT count(*) FROM ") + murvex::NomeSql(nome)));
                continue;
            }
            if (tipo != QLatin1String("table") || !g.righe.contains(nome)) continue;
            // A table the file still lists, whole.
            const QStringList lette = Colonna(*cn, o.riga[nome]);
            EXPECT_EQ(QSet<QString>(lette.begin(), lette.end()), g.righe[nome]) << descrizione.toStdString();
        }
        EXPECT_GT(persi, 0);
        for (const char* inglese : {"no such", "malformed", "error"})
            EXPECT_FALSE(descrizione.contains(QLatin1String(inglese), Qt::CaseInsensitive)) << descrizione.toStdString();
        cn->Close();
    }
}

} // namespace recupero_azienda
