// A power cut at each durable step of a restart of the log and of the last close: a
// workstation saves and closes as the program does while every sync of a file beside
// the company, every sync of its folder and every removal is seen (the data layer's
// hook), the folder copied by another process at each (so no lock of the workstation's
// is dropped). From that order the states a cut can leave are built: each file as its
// last sync left it, each name as the last folder sync left it or as it is. Every such
// state opens with no question and with every row committed before it.
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::SecondaPostazione;

namespace tagli_corrente {

QByteArray LeggiTutto(const QString& f) {
    QFile file(f);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ScriviTutto(const QString& f, const QByteArray& dati) {
    QFile file(f);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(dati) == dati.size();
}

// The log header's first salt ("" without a log): read by a descriptor of the log, which
// holds none of the engine's locks.
QByteArray SaleDelLog(const QString& f) { return LeggiTutto(f + QStringLiteral("-wal")).mid(16, 4); }

// The company at `argomenti[0]` saved one row a commit; each durable step from
// `argomenti[2]` on ("riparte": the checkpoint before a restart of the log, to the restart's
// commit; "chiude": the last close) copies its folder under `argomenti[1]`, numbered, with
// the step and the rows committed by then.
RAVO_SECONDA_POSTAZIONE(FotografaOgniPasso) {
    const QString f = argomenti.value(0), foto = argomenti.value(1);
    const bool chiude = argomenti.value(2) == QLatin1String("chiude");
    int n = 0;
    long righe = 0;
    bool attivo = false;
    const auto fotografa = [&](const QString& evento, const QString& file) {
        const QString dove = foto + QStringLiteral("/%1").arg(n++, 3, 10, QLatin1Char('0'));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QFileInfo(f).absolutePath(), dove});
        ScriviTutto(dove + QStringLiteral(".passo"),
                    (evento + QLatin1Char(' ') + QFileInfo(file).fileName() + QLatin1Char(' ') + QString::number(righe))
                        .toUtf8());
    };
    registrolog::ImpostaProvaDurata([&](const char* evento, const QString& file) {
        if (attivo) fotografa(QString::fromLatin1(evento), file);
    });
    const ConnectionPtr c = Connection::OpenFile(f);
    const auto salva = [&] {
        c->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QString(800, u'r'))});
        ++righe;
    };
    salva();
    const QByteArray sale = SaleDelLog(f);
    if (chiude) {
        for (int i = 0; i < 40; ++i) salva();
        registrolog::ImpostaProvaPassi([&](const char* passo) {
            if (!attivo && qstrcmp(passo, "chiusura") == 0) {
                attivo = true;
                fotografa(QStringLiteral("inizio"), f);
            }
        });
        c->Close();
        fotografa(QStringLiteral("fine"), f);
        return QStringLiteral("chiusa");
    }
    registrolog::ImpostaProvaPassi([&](const char* passo) {
        if (!attivo && qstrcmp(passo, "checkpoint eseguito") == 0) {
            attivo = true;
            fotografa(QStringLiteral("inizio"), f);
        } else if (attivo && qstrcmp(passo, "commit scritto") == 0 && SaleDelLog(f) != sale) {
            ++righe;
            fotografa(QStringLiteral("fine"), f);
            ::_exit(0);
        }
    });
    for (int i = 0; i < 20000; ++i) salva();
    return QStringLiteral("il log non è ripartito");
}

struct Foto {
    QString cartella, passo, file;
    long righe = 0;
};

std::vector<Foto> LeggiFoto(const QString& foto) {
    std::vector<Foto> tutte;
    for (const QString& n : QDir(foto).entryList({QStringLiteral("???")}, QDir::Dirs, QDir::Name)) {
        const QStringList parti = QString::fromUtf8(LeggiTutto(foto + QLatin1Char('/') + n + QStringLiteral(".passo")))
                                      .split(QLatin1Char(' '));
        tutte.push_back({foto + QLatin1Char('/') + n, parti.value(0), parti.value(1), parti.value(2).toLong()});
    }
    return tutte;
}

// The names in a copy of the folder that a cut may keep or lose (the index is left out:
// the engine builds it again from the log).
QSet<QString> Nomi(const QString& cartella) {
    QSet<QString> nomi;
    for (const QString& n : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        if (!n.endsWith(QLatin1String("-shm"))) nomi.insert(n);
    return nomi;
}

class TagliCorrente : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Every state a cut can leave at each step photographed, opened: no question, and
    // at least the rows committed before the steps began.
    void ApriOgniStato(const QString& come) {
        const QString cartella = dir.filePath(come + QStringLiteral("/azienda"));
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString f = cartella + QStringLiteral("/AZ.mdb");
        {
            const ConnectionPtr cn = Connection::CreateFile(f);
            cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
            cn->Close();
        }
        ASSERT_EQ(ProblemaArchivio(f, QString()), QString());
        const QString foto = dir.filePath(come + QStringLiteral("/foto"));
        ASSERT_TRUE(QDir().mkpath(foto));
        {
            SecondaPostazione s(QString(), "FotografaOgniPasso", {f, foto, come});
            const QString esito = s.Esito();
            ASSERT_TRUE(esito == QStringLiteral("chiusa") || esito.startsWith(QStringLiteral("errore: uscita senza esito")))
                << esito.toStdString();
        }
        const std::vector<Foto> tutte = LeggiFoto(foto);
        ASSERT_GE(tutte.size(), 3u);
        ASSERT_EQ(tutte.front().passo, QStringLiteral("inizio"));
        ASSERT_EQ(tutte.back().passo, QStringLiteral("fine"));
        QString passi;
        for (const Foto& p : tutte) passi += p.passo + QLatin1Char(' ') + p.file + QStringLiteral(", ");
        SCOPED_TRACE(passi.toStdString());
        const QString nome = QFileInfo(f).fileName();
        int stati = 0;
        for (size_t k = 0; k < tutte.size(); ++k) {
            // The names as the last folder sync left them, the files as their last sync did.
            size_t d = 0;
            QMap<QString, size_t> sync;
            for (size_t j = 0; j <= k; ++j) {
                if (tutte[j].passo == QLatin1String("cartella")) d = j;
                if (tutte[j].passo == QLatin1String("sync")) sync[tutte[j].file] = j;
            }
            const QSet<QString> ora = Nomi(tutte[k].cartella), fermi = Nomi(tutte[d].cartella);
            QStringList incerti = ((ora - fermi) + (fermi - ora)).values();
            incerti.sort();
            for (int maschera = 0; maschera < (1 << incerti.size()); ++maschera) {
                QSet<QString> nomi = fermi & ora;
                for (int i = 0; i < incerti.size(); ++i)
                    if (maschera & (1 << i)) nomi.insert(incerti[i]);
                const QString stato = dir.filePath(come + QStringLiteral("/stato%1").arg(stati++));
                ASSERT_TRUE(QDir().mkpath(stato));
                for (const QString& n : nomi) {
                    // A file whose syncs are seen is as its last one left it (as it was when
                    // the steps began, if none came since); the database file as it is
                    // (its last sync was the checkpoint's, before the steps).
                    const size_t da = n == nome                ? k
                                      : sync.contains(n)       ? sync[n]
                                      : QFileInfo::exists(tutte[0].cartella + QLatin1Char('/') + n) ? 0
                                                                                                     : k;
                    const QString sorgente = tutte[da].cartella + QLatin1Char('/') + n;
                    if (QFileInfo::exists(sorgente)) {
                        ASSERT_TRUE(QFile::copy(sorgente, stato + QLatin1Char('/') + n));
                    }
                }
                SCOPED_TRACE(QStringLiteral("at %1 (%2 %3), names %4")
                                 .arg(k)
                                 .arg(tutte[k].passo, tutte[k].file, QStringList(nomi.values()).join(u' '))
                                 .toStdString());
                const QString g = stato + QLatin1Char('/') + nome;
                AperturaArchivio apertura(g, QString());
                const AperturaArchivio::Verdetto v = apertura.Esegui();
                EXPECT_EQ(v, AperturaArchivio::Verdetto::Apri) << apertura.Messaggio().toStdString();
                if (v != AperturaArchivio::Verdetto::Apri) continue;
                const ConnectionPtr cn = Connection::OpenFile(g);
                const long righe = cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
                cn->Close();
                EXPECT_GE(righe, tutte.front().righe);
                EXPECT_LE(righe, tutte.back().righe);
            }
        }
    }
};

TEST_F(TagliCorrente, RipartenzaDelLog) { ApriOgniStato(QStringLiteral("riparte")); }

TEST_F(TagliCorrente, UltimaChiusura) { ApriOgniStato(QStringLiteral("chiude")); }

} // namespace tagli_corrente
