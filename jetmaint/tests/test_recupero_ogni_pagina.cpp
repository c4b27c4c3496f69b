// The recovery held to what it may say, on every page of a small company file in
// turn: the chart of accounts and its twin of the simplified books (the same codes and
// row ids, other descriptions, the program's own definitions and indexes) and the VAT
// codes with their long notes (chains of overflow pages). Each page is zeroed, written
// over by another leaf of its own tree, by its tree's root, by a leaf and by the root
// of another table, by an index page and by a schema page, and the file is cut at the
// page and inside it. Whatever the damage, the recovered file holds no row the
// original did not; a table none of whose pages was touched comes back whole; the rows
// missing from a table are never more than its touched pages held, and are counted
// lost or set aside, or their count said unknown, so the recovery never calls itself
// complete; a table the file no longer lists is named.
#include "DbTest.h"
#include "FileDiProva.h"
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RecuperoPagine.h"
#include "modMurvex.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

using namespace ravo;

namespace recupero_ogni_pagina {

const QStringList kTabelle{QStringLiteral("Piano Dei Conti"), QStringLiteral("Piano Dei Conti Mod Semplificati"),
                           QStringLiteral("Codici Iva")};
constexpr qint64 kPagina = 4096;

QStringList Righe(db::Connection& cn, const QString& sql) {
    db::ResultSet rs;
    cn.Query(sql, {}, rs);
    QStringList v;
    for (size_t r = 0; r < rs.rows; ++r) v << rs.at(r, 0).toString();
    return v;
}

// A page of the original file: the tree it belongs to (a table, an index, the schema),
// its kind, its place in the tree and its cells.
struct Pagina {
    QString albero, tipo, percorso;
    qint64 celle = 0;
};

struct Originale {
    QString file;
    QByteArray byte;
    std::map<qint64, Pagina> pagine;
    QHash<QString, QString> riga;           // each table's statement of its rows, every value quoted
    QHash<QString, QSet<QString>> righe;    // each table's rows
    QHash<QString, QString> radici;         // the root page of each tree
};

// The company file, made once: the program's own definitions of its tables, from the
// test prototype.
const Originale& Fixture() {
    static QTemporaryDir dir;
    static const Originale o = [] {
        Originale o;
        o.file = dir.filePath(QStringLiteral("ORIGINALE.MDB"));
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(o.file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "PRAGMA page_size = 4096; VACUUM;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const db::ConnectionPtr prototipo = db::Connection::OpenFileWithoutLog(test::PrototipoDiProva());
        const db::ConnectionPtr cn = db::Connection::OpenFile(o.file, QString());
        for (const QString& t : kTabelle) {
            db::ResultSet rs;
            prototipo->Query(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
                                            "ORDER BY type = 'index', name"),
                             {Variant(t)}, rs);
            for (size_t r = 0; r < rs.rows; ++r) cn->Execute(rs.at(r, 0).toString());
        }
        prototipo->Close();
        cn->BeginTrans();
        // The twins: the same codes under the same row ids, other descriptions.
        int rowid = 0;
        for (int g = 1; g <= 6; ++g)
            for (int c = 1; c <= 5; ++c)
                for (int s = 0; s <= 4; ++s) {
                    ++rowid;
                    const QString gruppo = QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0'));
                    const QString conto = QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
                    const QString sotto = s ? QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0')) : QString();
                    for (const QString& t : kTabelle.mid(0, 2))
                        cn->Execute(QStringLiteral("INSERT INTO [%1] (rowid, [Gruppo], [Conto], [Sottoconto], "
                                                   "[Descrizione], [IndDiBilancio]) VALUES (?, ?, ?, ?, ?, ?)")
                                        .arg(t),
                                    {Variant(rowid), Variant(gruppo), Variant(conto), Variant(sotto),
                                     Variant((t == kTabelle[0] ? QStringLiteral("Conto %1.%2.%3 della ditta, per esteso")
                                                               : QStringLiteral("Voce %1.%2.%3 del piano semplificato"))
                                                 .arg(gruppo, conto, sotto)),
                                     Variant(QString(g <= 3 ? QStringLiteral("A") : QStringLiteral("P")))});
                }
        for (int i = 1; i <= 10; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], "
                                       "[Nota su documenti]) VALUES (?, ?, ?, ?)"),
                        {Variant(QStringLiteral("%1").arg(i * 2, 2, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("Aliquota %1").arg(i)), Variant(i * 1.5),
                         Variant(QStringLiteral("Nota %1 da riportare sui documenti. ").arg(i).repeated(160))});
        cn->CommitTrans();
        for (const QString& t : kTabelle) {
            QStringList valori{QStringLiteral("quote(rowid)")};
            for (const QString& c : Righe(*cn, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t)))
                valori << QStringLiteral("quote([%1])").arg(c);
            o.riga[t] = QStringLiteral("SELECT %1 FROM [%2]").arg(valori.join(QStringLiteral(" || '|' || ")), t);
            const QStringList righe = Righe(*cn, o.riga[t]);
            o.righe[t] = QSet<QString>(righe.begin(), righe.end());
        }
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno, name, pagetype, path, ncell FROM dbstat"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r)
            o.pagine[rs.at(r, 0).toLong()] =
                Pagina{rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toString(), rs.at(r, 4).toLong()};
        cn->Query(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) o.radici[rs.at(r, 0).toString()] = rs.at(r, 1).toString();
        cn->Close();
        o.byte = test::contenuto(o.file);
        return o;
    }();
    return o;
}

bool DelloSchema(const Pagina& p) {
    return p.albero == QLatin1String("sqlite_schema") || p.albero == QLatin1String("sqlite_master");
}

class RecuperoOgniPagina : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // The bytes of a page of the original.
    static QByteArray Byte(qint64 n) { return Fixture().byte.mid((n - 1) * kPagina, kPagina); }
    // The first page of a tree of the kind given (other than `non`), 0 when none.
    static qint64 PaginaDi(const std::function<bool(const Pagina&)>& scelta, qint64 non) {
        for (const auto& [n, p] : Fixture().pagine)
            if (n != non && scelta(p)) return n;
        return 0;
    }
    static qint64 Radice(const QString& albero) {
        return Fixture().radici.value(albero, QStringLiteral("0")).toLongLong();
    }
};

// The damages, each given a page of the original: the file as the damage leaves it
// (empty when the damage does not apply to that page).
struct Danno {
    const char* nome;
    std::function<QByteArray(qint64)> applica;
};

TEST_F(RecuperoOgniPagina, OgniDannoDiOgniPagina) {
    const Originale& o = Fixture();
    ASSERT_GT(o.pagine.size(), 20u);
    const qint64 pagine = o.byte.size() / kPagina;
    const QString tabellaA = kTabelle[0], tabellaB = kTabelle[1];
    const auto sostituita = [&](qint64 n, qint64 da) {
        if (da == 0 || da == n) return QByteArray();
        QByteArray b = o.byte;
        b.replace((n - 1) * kPagina, kPagina, Byte(da));
        return b;
    };
    const auto albero = [&](qint64 n) { return o.pagine.count(n) ? o.pagine.at(n).albero : QString(); };
    // Another table than the page's: the chart's twin for the chart, the chart for the others.
    const auto altra = [&](qint64 n) { return albero(n) == tabellaA ? tabellaB : tabellaA; };
    const std::vector<Danno> danni{
        {"azzerata", [&](qint64 n) {
             QByteArray b = o.byte;
             b.replace((n - 1) * kPagina, kPagina, QByteArray(kPagina, '\0'));
             return b;
         }},
        {"una foglia del suo albero",
         [&](qint64 n) {
             return sostituita(n, PaginaDi([&](const Pagina& p) { return p.albero == albero(n) && p.tipo == "leaf"; }, n));
         }},
        {"la radice del suo albero", [&](qint64 n) { return sostituita(n, Radice(albero(n))); }},
        {"una foglia di un'altra tabella",
         [&](qint64 n) {
             return sostituita(n, PaginaDi([&](const Pagina& p) { return p.albero == altra(n) && p.tipo == "leaf"; }, n));
         }},
        {"la radice di un'altra tabella", [&](qint64 n) { return sostituita(n, Radice(altra(n))); }},
        {"una pagina di indice",
         [&](qint64 n) {
             return sostituita(n, PaginaDi([&](const Pagina& p) {
                                   return p.albero != albero(n) && p.albero.startsWith(altra(n) + QLatin1Char('_'));
                               }, n));
         }},
        {"una pagina dello schema",
         [&](qint64 n) { return sostituita(n, PaginaDi([&](const Pagina& p) { return DelloSchema(p) && p.tipo == "leaf"; }, n)); }},
        {"il file tagliato alla pagina", [&](qint64 n) { return n > 1 ? o.byte.left((n - 1) * kPagina) : QByteArray(); }},
        {"il file tagliato dentro la pagina",
         [&](qint64 n) { return n > 1 ? o.byte.left((n - 1) * kPagina + 1500) : QByteArray(); }},
    };
    const QString f = dir.filePath(QStringLiteral("AZIENDA.MDB"));
    int recuperi = 0, rifiutati = 0, nonVisti = 0;
    for (qint64 n = 1; n <= pagine; ++n) {
        for (const Danno& d : danni) {
            const QByteArray guasto = d.applica(n);
            if (guasto.isEmpty() || guasto == o.byte) continue;
            const std::string caso = "page " + std::to_string(n) + " (" + albero(n).toStdString() + "), " + d.nome;
            SCOPED_TRACE(caso);
            murvex::RimuoviArchivioEAccessori(f);
            for (const QString& b : QDir(dir.path()).entryList({QStringLiteral("*.BAK")})) QFile::remove(dir.filePath(b));
            {
                QFile file(f);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(guasto), guasto.size());
            }
            // The pages touched, and the rows of each table they held (a leaf its cells, a
            // page above leaves theirs, an overflow page its row).
            const bool taglio = guasto.size() < o.byte.size();
            std::vector<qint64> toccate;
            for (qint64 t = n; t <= (taglio ? pagine : n); ++t) toccate.push_back(t);
            bool schemaToccato = false;
            QHash<QString, qint64> tenute;
            QSet<QString> tabelleToccate;
            for (qint64 t : toccate) {
                if (!o.pagine.count(t)) continue;
                const Pagina& p = o.pagine.at(t);
                if (DelloSchema(p)) schemaToccato = true;
                if (!kTabelle.contains(p.albero)) continue;
                tabelleToccate << p.albero;
                if (p.tipo == QLatin1String("overflow")) {
                    ++tenute[p.albero];
                    continue;
                }
                for (const auto& [m, q] : o.pagine)
                    if (q.albero == p.albero && q.tipo == QLatin1String("leaf") && q.percorso.startsWith(p.percorso))
                        tenute[p.albero] += q.celle;
            }
            // The maintenance looks first, as its window does: the file opened for a recovery,
            // both checks, closed; then the repair.
            try {
                const db::ConnectionPtr c = db::ApriPerRecupero(f, QString());
                db::ControlloRapido(*c);
                db::ControlloIntegrita(*c);
                c->Close();
            } catch (const RuntimeError&) {
            }
            clsMurvex murvex;
            QStringList trovato;
            std::vector<db::TabellaRecuperata> recuperate;
            const bool riparato = murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, o.file);
            if (!riparato) {
                // Refused (a file whose header or schema cannot be read): left as it was.
                ++rifiutati;
                EXPECT_TRUE(schemaToccato) << "refused, the schema whole: " << trovato.join(u';').toStdString();
                EXPECT_TRUE(recuperate.empty());
                if (!taglio) {
                    EXPECT_EQ(test::contenuto(f), guasto) << "a refused recovery leaves the file";
                }
                continue;
            }
            if (recuperate.empty()) {
                // No check of the file's structure sees it: only a value's own bytes on a page
                // of its overflow chain were changed (what no recovery can tell from data).
                EXPECT_TRUE(o.pagine.count(n) && o.pagine.at(n).tipo == QLatin1String("overflow") && !taglio)
                    << "a damage the checks do not see";
                ++nonVisti;
                continue;
            }
            ++recuperi;
            const bool completo = murvex::RecuperoCompleto(recuperate);
            const QString descrizione = murvex::DescrizioneRecupero(recuperate);
            const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
            for (const QString& t : kTabelle) {
                SCOPED_TRACE(t.toStdString());
                const db::TabellaRecuperata* esito = nullptr;
                for (const db::TabellaRecuperata& r : recuperate)
                    if (r.nome == t) esito = &r;
                QStringList lette;
                try {
                    lette = Righe(*cn, o.riga[t]);
                } catch (const RuntimeError& e) {
                    ADD_FAILURE() << "the recovered table does not read: " << e.Description().toStdString();
                    continue;
                }
                qint64 estranee = 0;
                for (const QString& r : lette)
                    if (!o.righe[t].contains(r)) ++estranee;
                EXPECT_EQ(estranee, 0) << "rows the original did not hold";
                const qint64 mancanti = o.righe[t].size() - (qint64(lette.size()) - estranee);
                if (!tabelleToccate.contains(t) && !schemaToccato) {
                    EXPECT_EQ(mancanti, 0) << "untouched, and not whole: " << descrizione.toStdString();
                }
                if (mancanti == 0) continue;
                if (!esito) {
                    ADD_FAILURE() << "rows missing from a table not named";
                    continue;
                }
                if (esito->elencata) {
                    EXPECT_LE(mancanti, tenute.value(t)) << "more rows missing than its touched pages held";
                }
                EXPECT_TRUE(!esito->elencata || esito->perdute < 0 || esito->perdute + esito->messeDaParte >= mancanti)
                    << mancanti << " missing: " << descrizione.toStdString();
                EXPECT_FALSE(completo) << descrizione.toStdString();
                EXPECT_TRUE(descrizione.contains(QLatin1Char('[') + t + QStringLiteral("]: ")))
                    << descrizione.toStdString();
            }
            cn->Close();
        }
    }
    // Most damages are recovered from; those of the header or the schema that leave no
    // definition to read are refused.
    EXPECT_GT(recuperi, 4 * (rifiutati + nonVisti))
        << recuperi << " recovered, " << rifiutati << " refused, " << nonVisti << " not seen";
}

// A leaf of the chart written over by the leaf of its twin in the same place (the same
// codes under the same row ids, other descriptions): the twin's rows are set aside, never
// taken as the chart's, and the chart's own rows of that leaf are lost and named by the
// whole code of the account (group, account, sub-account), not by a group many share.
TEST_F(RecuperoOgniPagina, FogliaDelGemelloAlPostoDiUnaFoglia) {
    const Originale& o = Fixture();
    std::vector<qint64> proprie, gemelle;
    for (const auto& [n, p] : o.pagine) {
        if (p.tipo != QLatin1String("leaf")) continue;
        if (p.albero == kTabelle[0]) proprie.push_back(n);
        if (p.albero == kTabelle[1]) gemelle.push_back(n);
    }
    ASSERT_GE(proprie.size(), 2u);
    ASSERT_GE(gemelle.size(), 2u);
    QByteArray b = o.byte;
    b.replace((proprie[1] - 1) * kPagina, kPagina, Byte(gemelle[1]));
    const QString f = dir.filePath(QStringLiteral("GEMELLI.MDB"));
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(b), b.size());
    }
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, o.file)) << trovato.join(u';').toStdString();
    const db::TabellaRecuperata* conti = nullptr;
    for (const db::TabellaRecuperata& r : recuperate)
        if (r.nome == kTabelle[0]) conti = &r;
    ASSERT_NE(conti, nullptr);
    const qint64 nellaFoglia = o.pagine.at(proprie[1]).celle;
    EXPECT_EQ(conti->recuperate, 150 - nellaFoglia);
    EXPECT_EQ(conti->perdute, nellaFoglia);
    EXPECT_EQ(conti->messeDaParte, o.pagine.at(gemelle[1]).celle);
    EXPECT_EQ(conti->colonnaChiave, QStringLiteral("Gruppo, Conto, Sottoconto"));
    ASSERT_FALSE(conti->chiaviPerdute.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0[1-6] 0[1-5]( 00[1-4])?$")).match(conti->chiaviPerdute.front()).hasMatch())
        << conti->chiaviPerdute.join(u',').toStdString();
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
    EXPECT_EQ(Righe(*cn, QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Descrizione] LIKE 'Voce %'")),
              QStringList{QStringLiteral("0")});
    cn->Close();
    EXPECT_FALSE(murvex::RecuperoCompleto(recuperate));
}

// A leaf of the schema written over by another of its leaves: the tables it listed are
// no longer in the file's list. Their definitions are the program's: each is made anew,
// its tree found among the pages no tree reaches, its rows taken back (every one of them
// the original's), and it is named, its count of lost rows unknown.
TEST_F(RecuperoOgniPagina, TabelleCheLoSchemaNonElencaPiu) {
    const Originale& o = Fixture();
    std::vector<qint64> foglie;
    for (const auto& [n, p] : o.pagine)
        if (DelloSchema(p) && p.tipo == QLatin1String("leaf") && n != 1) foglie.push_back(n);
    ASSERT_GE(foglie.size(), 2u);
    int ritrovate = 0;
    for (size_t i = 0; i < foglie.size(); ++i) {
        SCOPED_TRACE(foglie[i]);
        QByteArray b = o.byte;
        b.replace((foglie[i] - 1) * kPagina, kPagina, Byte(foglie[(i + 1) % foglie.size()]));
        const QString f = dir.filePath(QStringLiteral("SCHEMA%1.MDB").arg(i));
        {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(b), b.size());
        }
        clsMurvex murvex;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        if (!murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, o.file)) continue;
        const QString descrizione = murvex::DescrizioneRecupero(recuperate);
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
        for (const db::TabellaRecuperata& r : recuperate) {
            if (r.elencata || !kTabelle.contains(r.nome)) continue;
            SCOPED_TRACE(r.nome.toStdString());
            const QStringList righe = Righe(*cn, o.riga[r.nome]);
            EXPECT_EQ(qint64(righe.size()), r.recuperate);
            for (const QString& riga : righe) EXPECT_TRUE(o.righe[r.nome].contains(riga)) << riga.toStdString();
            EXPECT_LT(r.perdute, 0);
            if (r.recuperate > 0) {
                ++ritrovate;
                EXPECT_TRUE(descrizione.contains(QStringLiteral("[%1]: la tabella non è più nell'elenco dell'archivio, "
                                                                "danneggiato: %2 righe ritrovate fra le sue pagine")
                                                     .arg(r.nome)
                                                     .arg(r.recuperate)))
                    << descrizione.toStdString();
            }
            EXPECT_FALSE(murvex::RecuperoCompleto(recuperate));
        }
        cn->Close();
    }
    EXPECT_GT(ritrovate, 0) << "no table the schema lost was found among the pages";
}

// An older copy of an index's leaf put back in its place, after some accounts changed
// their description: the index reads whole and in order, so it is believed. The rows it
// contradicts are set aside with their values, never dropped, and the recovery does not
// call itself complete: the last good copy stays.
TEST_F(RecuperoOgniPagina, FogliaVecchiaDiUnIndice) {
    const Originale& o = Fixture();
    const QString indice = kTabelle[0] + QStringLiteral("_Descrizione");
    qint64 foglia = 0;
    for (const auto& [n, p] : o.pagine)
        if (p.albero == indice && p.tipo == QLatin1String("leaf") && !foglia) foglia = n;
    ASSERT_GT(foglia, 0);
    const QString f = dir.filePath(QStringLiteral("VECCHIA.MDB"));
    ASSERT_TRUE(QFile::copy(o.file, f));
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QStringList righe;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        cn->Execute(QStringLiteral("UPDATE [Piano Dei Conti] SET [Descrizione] = [Descrizione] || '!' WHERE rowid IN "
                                   "(SELECT rowid FROM [Piano Dei Conti] ORDER BY [Descrizione] LIMIT 3)"));
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path LIMIT 1"),
                  {Variant(indice)}, rs);
        ASSERT_EQ(rs.rows, 1u);
        ASSERT_EQ(rs.at(0, 0).toLong(), foglia) << "the leaf kept its place";
        righe = Righe(*cn, o.riga[kTabelle[0]]);
        cn->Close();
    }
    QByteArray b = test::contenuto(f);
    b.replace((foglia - 1) * kPagina, kPagina, Byte(foglia));
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(b), b.size());
    }
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, o.file)) << trovato.join(u';').toStdString();
    ASSERT_FALSE(recuperate.empty()) << "the older leaf not seen";
    EXPECT_FALSE(murvex::RecuperoCompleto(recuperate)) << murvex::DescrizioneRecupero(recuperate).toStdString();
    // Every row of the file before the damage still in it: in the table or set aside.
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
    QStringList valori{QStringLiteral("quote(\"Riga originale\")")};
    for (const QString& c : Righe(*cn, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(kTabelle[0])))
        valori << QStringLiteral("quote([%1])").arg(c);
    QStringList tenute = Righe(*cn, o.riga[kTabelle[0]]);
    tenute += Righe(*cn, QStringLiteral("SELECT %1 FROM [Piano Dei Conti (righe messe da parte)]")
                             .arg(valori.join(QStringLiteral(" || '|' || "))));
    cn->Close();
    for (const QString& r : righe) EXPECT_TRUE(tenute.contains(r)) << "dropped: " << r.toStdString();
}

} // namespace recupero_ogni_pagina
