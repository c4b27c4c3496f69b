// The repair killed at random: a process of its own repairs a damaged company and is
// killed at each named step of its run and at drawn moments; the company must then be
// the damaged file as it was, byte for byte, or the repaired one whole (it opens as the
// program opens a company, passes the engine's integrity check, holds the rows of an
// uncut run), with the damaged file kept as it was beside it; the next repair leaves no
// working file of the killed one. An uncut repair leaves a company whose next opening
// needs no whole read. The moments are drawn from a seed (RAVO_RIPARAZIONE_SEME, else a
// fixed one), RAVO_RIPARAZIONE_CASI of them (else 8).
#include "FileDiProva.h"
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "clsMurvex.h"
#include "modMurvex.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "ui/ScriptedUserInterface.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace ravo;
using ravo::test::SecondaPostazione;

namespace riparazione_interrotta {

// Repairs the company (arguments: company, when to die) in this process: at the named
// step ("passo:rinomina") or so many microseconds into the run it kills itself as the
// system would. "fatto <microseconds> <its steps, by commas>" when the run ended first.
RAVO_SECONDA_POSTAZIONE(RiparaEMuori) {
    const QString quando = argomenti.value(1);
    QStringList passi;
    if (quando.startsWith(QLatin1String("passo:"))) {
        const QByteArray nome = quando.mid(6).toUtf8();
        clsMurvex::PassoAllineamento = [nome](const char* passo) {
            if (nome == passo) ::kill(::getpid(), SIGKILL);
        };
    } else if (quando == QLatin1String("0")) {
        clsMurvex::PassoAllineamento = [&passi](const char* passo) { passi << QString::fromLatin1(passo); };
    } else if (const qint64 us = quando.toLongLong(); us > 0) {
        std::thread([us] {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            ::kill(::getpid(), SIGKILL);
        }).detach();
    }
    QElapsedTimer t;
    t.start();
    clsMurvex m;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    const bool fatto = m.RiparaDatabaseJet(argomenti.value(0), QString(), &trovato, &recuperate);
    return fatto ? QStringLiteral("fatto %1 %2").arg(t.nsecsElapsed() / 1000).arg(passi.join(u','))
                 : QStringLiteral("fallito: ") + trovato.join(QStringLiteral("; "));
}

QByteArray Valore(const Variant& v) { return v.isNull() ? QByteArray("\x1eNull") : (v.toString() + QLatin1Char('\x1f')).toUtf8(); }

// What the company holds, as the engine reads it: its schema and every row of every table, as one hash.
QByteArray Contenuto(const QString& file) {
    const db::ConnectionPtr cn = db::Connection::OpenFile(file);
    QCryptographicHash h(QCryptographicHash::Sha256);
    db::ResultSet schema;
    cn->Query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"), {}, schema);
    for (size_t r = 0; r < schema.rows; ++r) {
        for (size_t i = 0; i < 4; ++i) h.addData(Valore(schema.at(r, i)));
        if (schema.at(r, 0).toString() != QLatin1String("table")) continue;
        db::ResultSet righe;
        cn->Query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(schema.at(r, 1).toString()), {}, righe);
        for (size_t k = 0; k < righe.rows; ++k)
            for (size_t i = 0; i < righe.columns.size(); ++i) h.addData(Valore(righe.at(k, i)));
    }
    cn->Close();
    return h.result();
}

// The working files of a repair beside the company ("<name>-xxxxxxxx.RIP", ".DAN" and
// what the engine keeps beside them), hidden ones included.
QStringList FileDiLavoro(const QString& cartella) {
    return QDir(cartella).entryList({QStringLiteral("*-????????.RIP*"), QStringLiteral("*-????????.DAN*"),
                                     QStringLiteral(".*-????????.RIP*"), QStringLiteral(".*-????????.DAN*")},
                                    QDir::Files | QDir::Hidden | QDir::System);
}

// A company the program opened (its note of a clean close beside it) at `azienda`, a
// leaf of its larger table ("righe"; or of `tabella`) then zeroed outside the program: the
// damaged bytes, also written at `guastoFile`.
QByteArray AziendaGuasta(const QString& azienda, const QString& guastoFile, const char* tabella = "righe") {
    {
        const db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
        cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY AUTOINCREMENT, testo TEXT, importo NUMERIC)"));
        cn->Execute(QStringLiteral("CREATE INDEX righe_testo ON righe (testo)"));
        cn->Execute(QStringLiteral("CREATE TABLE conti (codice TEXT PRIMARY KEY, nome TEXT)"));
        cn->BeginTrans();
        for (int i = 0; i < 20000; ++i)
            cn->Execute(QStringLiteral("INSERT INTO righe (testo, importo) VALUES (?, ?)"),
                        {Variant(QStringLiteral("riga %1 ").arg(i, 5, 10, QLatin1Char('0')).repeated(3)), Variant(i * 0.01)});
        for (int i = 0; i < 500; ++i)
            cn->Execute(QStringLiteral("INSERT INTO conti VALUES (?, ?)"),
                        {Variant(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))), Variant(QStringLiteral("conto %1").arg(i))});
        cn->CommitTrans();
        cn->Close();
        db::AperturaArchivio apertura(azienda, QString());
        EXPECT_EQ(apertura.Esegui(), db::AperturaArchivio::Verdetto::Apri) << apertura.Messaggio().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(db::chiusura::FileNota(azienda)));
    const QByteArray buono = test::contenuto(azienda);
    qint64 foglia = 0;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(azienda);
        const QString foglie = QStringLiteral("FROM dbstat WHERE name = '%1' AND pagetype = 'leaf'").arg(QLatin1String(tabella));
        const qint64 quante = cn->Scalar(QStringLiteral("SELECT count(*) ") + foglie).toLong();
        foglia = cn->Scalar(QStringLiteral("SELECT pageno %1 ORDER BY pageno LIMIT 1 OFFSET %2")
                                .arg(foglie)
                                .arg(std::min<qint64>(20, quante / 2)))
                     .toLong();
        cn->Close();
    }
    EXPECT_GT(foglia, 0);
    return test::ScriviConPaginaAzzerata(guastoFile, buono, foglia);
}

// The sweep on a company whose table `guastata` is damaged.
void UccisaAOgniPasso(const char* guastata) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QStringList ambiente{QStringLiteral("RAVO_HOME=") + home.path()};
    QDir(home.path()).mkpath(QStringLiteral("ARCHIVI"));
    const QString cartella = home.filePath(QStringLiteral("ARCHIVI"));
    const QString azienda = home.filePath(QStringLiteral("ARCHIVI/DITARCHI.MDB"));
    const QString tenuto = home.filePath(QStringLiteral("ARCHIVI/DITARCHI-DANNEGGIATO.BAK"));

    const QByteArray guasto = AziendaGuasta(azienda, home.filePath(QStringLiteral("GUASTO.MDB")), guastata);
    ASSERT_FALSE(guasto.isEmpty());
    const auto daCapo = [&] {
        for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!f.endsWith(QLatin1String(".chiusura"))) QFile::remove(QDir(cartella).filePath(f));
        QFile::remove(azienda);
        return QFile::copy(home.filePath(QStringLiteral("GUASTO.MDB")), azienda);
    };

    // The repaired company of an uncut run, and how long a run takes in a process of its own.
    ASSERT_TRUE(daCapo());
    qint64 durata = 0;
    {
        SecondaPostazione misura(QString(), "RiparaEMuori", {azienda, QStringLiteral("0")}, {}, ambiente);
        const QString esito = misura.Esito();
        ASSERT_TRUE(esito.startsWith(QLatin1String("fatto "))) << esito.toStdString();
        durata = esito.split(u' ').value(1).toLongLong();
        // The smaller table damaged, the larger one's copy by the thread makes the new file.
        EXPECT_EQ(esito.split(u' ').value(2).split(u',').contains(QStringLiteral("composta")),
                  qstrcmp(guastata, "conti") == 0)
            << esito.toStdString();
    }
    // Read whole before it took the company's place: its next opening reads it no more,
    // and finds no file changing its log mode.
    EXPECT_EQ(db::chiusura::MotivoControlloCompleto(azienda), QString());
    EXPECT_EQ(test::contenuto(azienda).mid(18, 2), QByteArray("\x02\x02", 2));
    {
        db::AperturaArchivio apertura(azienda, QString());
        ASSERT_EQ(apertura.Esegui(), db::AperturaArchivio::Verdetto::Apri) << apertura.Messaggio().toStdString();
    }
    const QByteArray riparata = Contenuto(azienda);
    EXPECT_TRUE(test::contenuto(tenuto) == guasto);
    EXPECT_TRUE(FileDiLavoro(cartella).isEmpty()) << FileDiLavoro(cartella).join(u' ').toStdString();

    bool conSeme = false;
    const quint32 seme = quint32(qEnvironmentVariableIntValue("RAVO_RIPARAZIONE_SEME", &conSeme));
    const int casi =
        std::max(1, qEnvironmentVariableIsSet("RAVO_RIPARAZIONE_CASI") ? qEnvironmentVariableIntValue("RAVO_RIPARAZIONE_CASI") : 8);
    QRandomGenerator caso(conSeme ? seme : 20270102u);
    QStringList quando;
    for (const char* p :
         {"conservata", "accanto", "controllo", "copiate", "composta", "ricostruita", "controllata", "sostituzione", "rinomina",
          "riparata"})
        quando << QStringLiteral("passo:") + QString::fromLatin1(p);
    // Over the whole run and a little past it (the kill may come after the end).
    for (int i = 0; i < casi; ++i) quando << QString::number(1 + qint64(caso.bounded(1.1) * double(durata)));

    int vecchie = 0, nuove = 0;
    for (const QString& q : quando) {
        SCOPED_TRACE(("seme " + QString::number(conSeme ? seme : 20270102u) + ", uccisa a " + q).toStdString());
        ASSERT_TRUE(daCapo());
        {
            SecondaPostazione uccisa(QString(), "RiparaEMuori", {azienda, q}, {}, ambiente);
            const QString esito = uccisa.Esito();
            EXPECT_FALSE(esito.startsWith(QLatin1String("fallito"))) << esito.toStdString();
        }
        // Left as it was: its pages (the lock's last write, before the rename, is the header's log mode).
        const QByteArray ora = test::contenuto(azienda);
        const bool eraVecchia = ora.size() == guasto.size() && ora.mid(100) == guasto.mid(100) &&
                                QFileInfo(azienda + QStringLiteral("-wal")).size() == 0;
        // Its id given while it was no company's: its first opening as the company writes
        // nothing, so no kill there leaves a log beside it that its record cannot prove.
        if (q == QLatin1String("passo:riparata")) {
            EXPECT_NE(ora.mid(68, 4), QByteArray(4, '\0'));
        }
        bool eraNuova = false;
        if (!eraVecchia) {
            // Opened as the program opens a company: no question, no refusal.
            db::AperturaArchivio apertura(azienda, QString());
            ASSERT_EQ(apertura.Esegui(), db::AperturaArchivio::Verdetto::Apri) << apertura.Messaggio().toStdString();
            const db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
            EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            cn->Close();
            eraNuova = Contenuto(azienda) == riparata;
            // The damaged file is kept, as it was, before the company is the repaired one.
            EXPECT_TRUE(test::contenuto(tenuto) == guasto);
        }
        EXPECT_TRUE(eraVecchia || eraNuova) << "a company neither as it was nor repaired";
        vecchie += eraVecchia;
        nuove += eraNuova;
        // The next repair repairs it (or finds it sound) and takes away what the killed one left.
        clsMurvex m;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        EXPECT_TRUE(m.RiparaDatabaseJet(azienda, QString(), &trovato, &recuperate)) << trovato.join(u'\n').toStdString();
        EXPECT_EQ(Contenuto(azienda), riparata);
        EXPECT_TRUE(FileDiLavoro(cartella).isEmpty()) << FileDiLavoro(cartella).join(u' ').toStdString();
    }
    // The named steps met both outcomes, or the sweep proved little.
    EXPECT_GT(vecchie, 0);
    EXPECT_GT(nuove, 0);
    qunsetenv("RAVO_HOME");
}

// Its larger table damaged (the new file made by the lock's connection), or its smaller
// one (the new file made of the engine's copies, by a thread, of the larger).
TEST(RiparazioneInterrotta, LAziendaRestaComEraORiparata) {
    for (const char* guastata : {"righe", "conti"}) {
        SCOPED_TRACE(guastata);
        UccisaAOgniPasso(guastata);
    }
}

} // namespace riparazione_interrotta

namespace riparazione_interrotta {

// The damaged file's copy, written first and named last, that cannot be made whole on
// disk when the new file is ready: the repair fails naming why, the company stays as it
// was, and nothing of the repair is left beside it (neither its new file nor the copy).
TEST(RiparazioneInterrotta, CopiaDelDannoCheNonSiScrive) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString azienda = home.filePath(QStringLiteral("DITARCHI.MDB"));
    const QByteArray guasto = AziendaGuasta(azienda, azienda);
    ASSERT_FALSE(guasto.isEmpty());
    int chiamate = 0;
    ScritturaFile::ImpostaSincronizzaDati([&](const QString& p, int) {
        if (!p.endsWith(QLatin1String(".DAN"))) return 0;
        ++chiamate;
        return EIO;
    });
    struct Ripristina {
        ~Ripristina() { ScritturaFile::ImpostaSincronizzaDati({}); }
    } ripristina;
    clsMurvex m;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    EXPECT_FALSE(m.RiparaDatabaseJet(azienda, QString(), &trovato, &recuperate));
    EXPECT_EQ(chiamate, 1);
    EXPECT_TRUE(trovato.join(u' ').contains(QStringLiteral("Impossibile conservare il file danneggiato"))) << trovato.join(u'\n').toStdString();
    EXPECT_TRUE(test::contenuto(azienda) == guasto);
    EXPECT_TRUE(m.FileDanneggiato.isEmpty());
    const QStringList accanto = QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : accanto)
        EXPECT_TRUE(f == QLatin1String("DITARCHI.MDB") || f.startsWith(QLatin1String(".DITARCHI.MDB.")) ||
                    f == QLatin1String("DITARCHI.MDB-wal") || f == QLatin1String("DITARCHI.MDB-shm"))
            << f.toStdString();
    EXPECT_LE(QFileInfo(azienda + QStringLiteral("-wal")).size(), 0);
}

} // namespace riparazione_interrotta

namespace riparazione_interrotta {

// Another workstation keeps the company open (argument 0: the file it makes once it holds
// it) until the file named by argument 1 appears, for half a minute at most.
RAVO_SECONDA_POSTAZIONE(TieneLAzienda) {
    cn->Scalar(QStringLiteral("SELECT count(*) FROM conti"));
    QFile segno(argomenti.value(0));
    if (!segno.open(QIODevice::WriteOnly)) return QStringLiteral("segno non scritto");
    segno.close();
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(argomenti.value(1)))
        if (t.elapsed() > 30000) return QStringLiteral("mai lasciata");
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return QStringLiteral("fine");
}

// The damaged file is held first and checked on a connection of its own beside the walk:
// a sound file is still told sound, with another workstation in it or not, and left as it
// was; a damaged one with another workstation in it is refused, left byte for byte as it
// was, and nothing of the repair stays beside it.
TEST(RiparazioneConAltraPostazione, SanaOGuastaAccantoAdAltri) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString azienda = home.filePath(QStringLiteral("DITARCHI.MDB"));
    const QString tenuto = home.filePath(QStringLiteral("DITARCHI-DANNEGGIATO.BAK"));
    const QByteArray guasto = AziendaGuasta(azienda, home.filePath(QStringLiteral("GUASTO.MDB")));
    ASSERT_FALSE(guasto.isEmpty());
    const QByteArray sana = test::contenuto(azienda);
    const QByteArray righeSane = Contenuto(azienda);
    struct Caso {
        const char* cosa;
        bool guasta, altra, riparata;
    };
    for (const Caso& c : {Caso{"sound, alone", false, false, true}, Caso{"sound, another workstation in it", false, true, true},
                          Caso{"damaged, another workstation in it", true, true, false},
                          Caso{"damaged, alone", true, false, true}}) {
        SCOPED_TRACE(c.cosa);
        murvex::RimuoviArchivioEAccessori(azienda);
        QFile::remove(tenuto);
        {
            QFile f(azienda);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray& b = c.guasta ? guasto : sana;
            ASSERT_EQ(f.write(b), b.size());
        }
        const QString segno = home.filePath(QStringLiteral("tenuta")), lascia = home.filePath(QStringLiteral("lascia"));
        QFile::remove(segno);
        QFile::remove(lascia);
        std::unique_ptr<SecondaPostazione> altra;
        if (c.altra) {
            altra = std::make_unique<SecondaPostazione>(azienda, "TieneLAzienda", QStringList{segno, lascia});
            QElapsedTimer t;
            t.start();
            while (!QFileInfo::exists(segno) && !altra->Finita(0) && t.elapsed() < 20000)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(QFileInfo::exists(segno)) << altra->Esito().toStdString();
        }
        clsMurvex m;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        const bool ok = m.RiparaDatabaseJet(azienda, QString(), &trovato, &recuperate);
        if (altra) {
            QFile f(lascia);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            EXPECT_EQ(altra->Esito(), QStringLiteral("fine"));
        }
        EXPECT_EQ(ok, c.riparata) << trovato.join(u'\n').toStdString();
        EXPECT_TRUE(FileDiLavoro(home.path()).isEmpty()) << FileDiLavoro(home.path()).join(u' ').toStdString();
        if (!c.guasta) {
            // Nothing to repair: no file made, none kept, the rows as they were.
            EXPECT_TRUE(trovato.isEmpty()) << trovato.join(u'\n').toStdString();
            EXPECT_TRUE(recuperate.empty());
            EXPECT_FALSE(QFileInfo::exists(tenuto));
            EXPECT_EQ(Contenuto(azienda), righeSane);
        } else if (!c.riparata) {
            // Why, in the user's words: what to do about it.
            EXPECT_TRUE(trovato.join(u' ').contains(
                QStringLiteral("ricostruzione non riuscita: l'archivio è aperto su un'altra postazione o da un altro "
                               "programma: chiudere l'azienda sulle altre postazioni e ripetere il recupero")))
                << trovato.join(u'\n').toStdString();
            EXPECT_TRUE(test::contenuto(azienda) == guasto);
            EXPECT_FALSE(QFileInfo::exists(tenuto));
        } else {
            EXPECT_TRUE(test::contenuto(tenuto) == guasto);
            EXPECT_FALSE(recuperate.empty());
            const db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
            EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM conti")).toLong(), 500);
            cn->Close();
        }
    }
}

} // namespace riparazione_interrotta
