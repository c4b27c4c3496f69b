// The alignment killed at random: a process of its own aligns a company and is killed at
// a drawn moment of its run (and at each named step); the company must then open as the
// program opens it, pass the engine's integrity check and hold either the old company
// whole or the aligned one complete, never a half; the next run aligns it and leaves no
// working file of the killed one beside it. The moments are drawn from a seed
// (RAVO_ALLINEAMENTO_SEME, else a fixed one), RAVO_ALLINEAMENTO_CASI of them (else 8).
#include "AllineamentoGrande.h"
#include "SecondaPostazione.h"
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/sqlite/AperturaArchivio.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace ravo;
using ravo::test::SecondaPostazione;

namespace allineamento_interrotto {

// Aligns the company (arguments: prototype, company, when to die) in this process: at the
// named step ("passo:copia") or so many microseconds into the run, it kills itself as the
// system would kill it. "fatto <microseconds>" when the run ended first.
RAVO_SECONDA_POSTAZIONE(AllineaEMuori) {
    const QString quando = argomenti.value(2);
    if (quando.startsWith(QLatin1String("passo:"))) {
        const QByteArray nome = quando.mid(6).toUtf8();
        clsMurvex::PassoAllineamento = [nome](const char* passo) {
            if (nome == passo) ::kill(::getpid(), SIGKILL);
        };
    } else if (const qint64 us = quando.toLongLong(); us > 0) {
        std::thread([us] {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            ::kill(::getpid(), SIGKILL);
        }).detach();
    }
    QElapsedTimer t;
    t.start();
    clsMurvex m;
    m.TaciErroreAllineamento = true;
    const bool fatto = m.EseguiAllineamentoArchivi(nullptr, argomenti.value(0), argomenti.value(1), QString());
    return fatto ? QStringLiteral("fatto %1").arg(t.nsecsElapsed() / 1000) : QStringLiteral("fallito: ") + m.MessaggioAllineamento;
}

// What the company holds, as the engine reads it: every object of its schema and every
// row of every table, in their order, as one hash.
QByteArray Valore(const Variant& v) { return v.isNull() ? QByteArray("\x1eNull") : (v.toString() + QLatin1Char('\x1f')).toUtf8(); }

QByteArray Contenuto(const QString& file) {
    db::ConnectionPtr cn = db::Connection::OpenFile(file);
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList tabelle;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"), cn);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < 4; ++i) h.addData(Valore(rs.Fields(i).Value()));
        if (rs.Fields(0).Value().toString() == QLatin1String("table")) tabelle << rs.Fields(1).Value().toString();
    }
    rs.Close();
    for (const QString& t : tabelle) {
        QString nome = t;
        nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        rs.Open(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(nome), cn);
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i) h.addData(Valore(rs.Fields(i).Value()));
        rs.Close();
    }
    cn->Close();
    return h.result();
}

// The working files a run leaves beside the company ("<name>-xxxxxxxx.BAK", and what
// the engine and the data layer keep beside them), hidden ones included.
QStringList FileDiLavoro(const QString& cartella) {
    return QDir(cartella).entryList({QStringLiteral("*-????????.BAK*"), QStringLiteral(".*-????????.BAK*")},
                                    QDir::Files | QDir::Hidden | QDir::System);
}

TEST(AllineamentoInterrotto, LAziendaRestaIntegraVecchiaONuova) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QStringList ambiente{QStringLiteral("RAVO_HOME=") + home.path()};
    QDir(home.path()).mkpath(QStringLiteral("ARCHIVI"));
    const QString cartella = home.filePath(QStringLiteral("ARCHIVI"));
    const QString prototipo = home.filePath(QStringLiteral("Ravo.mdb"));
    const QString originale = home.filePath(QStringLiteral("ORIGINALE.MDB"));
    const QString azienda = home.filePath(QStringLiteral("ARCHIVI/DITARCHI.MDB"));
    test::AziendaEPrototipoGrandi(originale, prototipo, 20000);
    const QByteArray vecchia = Contenuto(originale);

    // The aligned company of an uncut run, and how long a run takes in a process of its own.
    ASSERT_TRUE(QFile::copy(originale, azienda));
    qint64 durata = 0;
    {
        SecondaPostazione misura(QString(), "AllineaEMuori", {prototipo, azienda, QStringLiteral("0")}, {}, ambiente);
        const QString esito = misura.Esito();
        ASSERT_TRUE(esito.startsWith(QLatin1String("fatto "))) << esito.toStdString();
        durata = esito.mid(6).toLongLong();
    }
    const QByteArray nuova = Contenuto(azienda);
    ASSERT_NE(nuova, vecchia);
    EXPECT_TRUE(FileDiLavoro(cartella).isEmpty()) << FileDiLavoro(cartella).join(u' ').toStdString();

    bool conSeme = false;
    const quint32 seme = quint32(qEnvironmentVariableIntValue("RAVO_ALLINEAMENTO_SEME", &conSeme));
    const int casi = std::max(1, qEnvironmentVariableIsSet("RAVO_ALLINEAMENTO_CASI") ? qEnvironmentVariableIntValue("RAVO_ALLINEAMENTO_CASI") : 8);
    QRandomGenerator caso(conSeme ? seme : 20270101u);
    QStringList quando{QStringLiteral("passo:copia"), QStringLiteral("passo:sostituzione"), QStringLiteral("passo:rinomina"),
                       QStringLiteral("passo:sostituita")};
    // Over the whole run and a little past it (the kill may come after the end).
    for (int i = 0; i < casi; ++i) quando << QString::number(1 + qint64(caso.bounded(1.1) * double(durata)));

    int vecchie = 0, nuove = 0;
    for (const QString& q : quando) {
        SCOPED_TRACE(("seme " + QString::number(conSeme ? seme : 20270101u) + ", uccisa a " + q).toStdString());
        for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(QDir(cartella).filePath(f));
        ASSERT_TRUE(QFile::copy(originale, azienda));
        {
            SecondaPostazione uccisa(QString(), "AllineaEMuori", {prototipo, azienda, q}, {}, ambiente);
            const QString esito = uccisa.Esito();
            EXPECT_FALSE(esito.startsWith(QLatin1String("fallito"))) << esito.toStdString();
        }
        // Opened as the program opens a company: no question, no refusal.
        {
            db::AperturaArchivio apertura(azienda, QString());
            ASSERT_EQ(apertura.Esegui(), db::AperturaArchivio::Verdetto::Apri) << apertura.Messaggio().toStdString();
        }
        {
            db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
            EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            cn->Close();
        }
        const QByteArray dopo = Contenuto(azienda);
        const bool eraVecchia = dopo == vecchia, eraNuova = dopo == nuova;
        EXPECT_TRUE(eraVecchia || eraNuova) << "a company neither old nor aligned";
        vecchie += eraVecchia;
        nuove += eraNuova;
        // The next run aligns it (again, when it was) and takes away what the killed one left.
        ScriptedUserInterface ui;
        ui.answer(vbNo);
        clsMurvex m;
        EXPECT_TRUE(m.EseguiAllineamentoArchivi(nullptr, prototipo, azienda, QString())) << m.MessaggioAllineamento.toStdString();
        EXPECT_EQ(Contenuto(azienda), nuova);
        EXPECT_TRUE(FileDiLavoro(cartella).isEmpty()) << FileDiLavoro(cartella).join(u' ').toStdString();
    }
    // The draws met both outcomes, or the sweep proved little.
    EXPECT_GT(vecchie, 0);
    EXPECT_GT(nuove, 0);
    qunsetenv("RAVO_HOME");
}

} // namespace allineamento_interrotto
