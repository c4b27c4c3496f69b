// A company file whose log cannot be told its own: the user sees the registrations
// with the log and without it and chooses; the log is applied after a copy of the
// file is kept, or kept aside under a name of its own, or nothing is touched. While
// another workstation has the company open nothing is offered that moves the log.
#include "SecondaPostazione.h"
#include "core/AperturaAzienda.h"
#include "core/clsDB.h"
#include "db/DbError.h"
#include "core/RegistroLogAzienda.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/sqlite/RegistroLog.h"
#include "ui/ScriptedUserInterface.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <utility>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::SecondaPostazione;

namespace registro_log_azienda {

void Registra(Connection& cn, int numero, const QDate& data) {
    cn.BeginTrans();
    for (const char* riga : {"001", "002"})
        cn.Execute(QStringLiteral("INSERT INTO [Prima Nota] ([DataRegistrazione], [NumeroRegistrazione], [NumRigaAVideo]) "
                                  "VALUES (?, ?, ?)"),
                   {Variant(data), Variant(QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'))),
                    Variant(QString::fromLatin1(riga))});
    cn.CommitTrans();
}

// Registrations 4 to 6 in February, then a crash.
RAVO_SECONDA_POSTAZIONE(RegistraEMuore) {
    for (int n = 4; n <= 6; ++n) Registra(*cn, n, QDate(2026, 2, n));
    ::_exit(0);
}

// Once open, makes the file at argomenti[1]; holds the company open until the file
// at argomenti[0] exists, then dies.
RAVO_SECONDA_POSTAZIONE(TieneAperta) {
    QFile pronta(argomenti.value(1));
    if (!pronta.open(QIODevice::WriteOnly)) return QStringLiteral("no ready file");
    pronta.close();
    while (!QFile::exists(argomenti.value(0))) QThread::msleep(10);
    ::_exit(0);
}

// Another workstation's opening of the company at argomenti[0]: asked about the log,
// it sets it aside (its answer), opens, keys registration 7; with argomenti[1] it
// holds the company open until the file at argomenti[2] exists, telling so by the
// file at argomenti[1].
RAVO_SECONDA_POSTAZIONE(DecideEApre) {
    const QString file = argomenti.value(0);
    if (!DecidiRegistroLog(file, QString(), QStringLiteral("Ravo"))) return QStringLiteral("not opened");
    const ConnectionPtr c = Connection::OpenFile(file);
    Registra(*c, 7, QDate(2026, 3, 7));
    if (!argomenti.value(1).isEmpty()) {
        QFile pronta(argomenti.value(1));
        if (!pronta.open(QIODevice::WriteOnly)) return QStringLiteral("no ready file");
        pronta.close();
        for (int i = 0; i < 3000 && !QFile::exists(argomenti.value(2)); ++i) QThread::msleep(10);
    }
    c->Close();
    return QStringLiteral("opened");
}

// Registrations 4 to 6 in February and a table made, then a crash: the log holds the
// schema's page.
RAVO_SECONDA_POSTAZIONE(RegistraCreaEMuore) {
    for (int n = 4; n <= 6; ++n) Registra(*cn, n, QDate(2026, 2, n));
    cn->Execute(QStringLiteral("CREATE TABLE [Nuova] (a INTEGER)"));
    ::_exit(0);
}

QByteArray Leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

long Registrazioni(const ConnectionPtr& cn) {
    const long n = cn->Scalar(QStringLiteral("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")).toLong();
    cn->Close();
    return n;
}

class RegistroLogAzienda : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    QString cartella, f;
    QByteArray log;
    void SetUp() override { Prepara(0); }
    // Three registrations closed in the file, three more in a crash log with no record.
    void Prepara(int caso) {
        cartella = dir.filePath(QString::number(caso));
        ASSERT_TRUE(QDir().mkpath(cartella));
        f = cartella + QStringLiteral("/AZIENDA.MDB");
        {
            const ConnectionPtr cn = Connection::CreateFile(f);
            cn->Execute(QStringLiteral("CREATE TABLE [Prima Nota] ([DataRegistrazione] DATE, [NumeroRegistrazione] TEXT, "
                                       "[NumRigaAVideo] TEXT)"));
            for (int n = 1; n <= 3; ++n) Registra(*cn, n, QDate(2026, 1, n + 2));
            cn->Close();
        }
        {
            SecondaPostazione s(f, "RegistraEMuore");
            s.Esito();
        }
        ASSERT_TRUE(QFile::remove(registrolog::FileRegistro(f))) << "left as a version that kept no record";
        ASSERT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
        log = Leggi(f + QStringLiteral("-wal"));
        ASSERT_GT(log.size(), 32);
    }
    QStringList Accanto(const QString& filtro) const {
        return QDir(cartella).entryList({filtro}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(RegistroLogAzienda, LUtenteVedeEScegliePrimaDiAprire) {
    struct Caso {
        MsgBoxResult risposta;
        bool prosegue;
        long registrazioni;   // in the company once opened
    };
    int caso = 0;
    for (const Caso& c : {Caso{vbYes, true, 6}, Caso{vbNo, true, 3}, Caso{vbCancel, false, 0}}) {
        SCOPED_TRACE(int(c.risposta));
        // Each case from the same file and log.
        if (caso++ > 0) Prepara(caso);
        ui.messages.clear();
        const QByteArray file = Leggi(f);
        ui.answer(c.risposta);
        EXPECT_EQ(DecidiRegistroLog(f, QString(), QStringLiteral("Ravo")), c.prosegue);
        ASSERT_GE(ui.messages.size(), 1u);
        const QString domanda = ui.messages[0].prompt;
        EXPECT_TRUE(domanda.startsWith(QStringLiteral("Non è possibile stabilire se il file ") + f +
                                       QStringLiteral("-wal accanto all'archivio ") + f))
            << domanda.toStdString();
        EXPECT_TRUE(domanda.contains(
            QStringLiteral("Con il registro: 6 registrazioni in prima nota, l'ultima n. 00006 del 06/02/2026.")))
            << domanda.toStdString();
        EXPECT_TRUE(domanda.contains(
            QStringLiteral("Senza il registro: 3 registrazioni in prima nota, l'ultima n. 00003 del 05/01/2026.")))
            << domanda.toStdString();
        EXPECT_EQ(ui.messages[0].style & 7, vbYesNoCancel);
        EXPECT_EQ(DefaultButtonOf(ui.messages[0].style), vbCancel);
        if (c.risposta == vbCancel) {
            EXPECT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(Leggi(f), file);
            EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log);
            EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 2u);
        const QString esito = ui.messages[1].prompt;
        if (c.risposta == vbYes) {
            const QStringList copie = Accanto(QStringLiteral("AZIENDA.MDB.senza-registro-*"));
            ASSERT_EQ(copie.size(), 1);
            EXPECT_TRUE(esito.contains(cartella + QLatin1Char('/') + copie[0])) << esito.toStdString();
            EXPECT_EQ(Leggi(cartella + QLatin1Char('/') + copie[0]), file) << "the file kept as it was on disk";
            EXPECT_EQ(QFile::permissions(cartella + QLatin1Char('/') + copie[0]), QFile::permissions(f))
                << "as private as the company file";
            EXPECT_EQ(Registrazioni(Connection::OpenFileWithoutLog(cartella + QLatin1Char('/') + copie[0])), 3);
        } else {
            const QStringList messi = Accanto(QStringLiteral("AZIENDA.MDB-wal.messo-da-parte-*"));
            ASSERT_EQ(messi.size(), 1);
            EXPECT_TRUE(esito.contains(cartella + QLatin1Char('/') + messi[0])) << esito.toStdString();
            EXPECT_EQ(Leggi(cartella + QLatin1Char('/') + messi[0]), log) << "the log kept whole";
            EXPECT_FALSE(QFile::exists(f + QStringLiteral("-wal")));
        }
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::NessunLog);
        EXPECT_EQ(Registrazioni(Connection::OpenFile(f)), c.registrazioni);
    }
}

// The pages a log holds, by their numbers in its frames' headers.
QSet<quint32> PagineDelLog(const QByteArray& log) {
    QSet<quint32> pagine;
    const auto be = [&log](qsizetype i) {
        const auto* p = reinterpret_cast<const unsigned char*>(log.constData()) + i;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    };
    if (log.size() < 32) return pagine;
    const quint32 misura = be(8);
    for (qsizetype i = 32; i + 24 + qsizetype(misura) <= log.size(); i += 24 + misura) pagine.insert(be(i));
    return pagine;
}

// A company in `qui` with a crash log and no record, one page of its file zeroed: one the
// log holds (`delLog`: the file without the log is damaged, as a checkpoint cut half-way
// leaves it) or one it does not (the log would damage the company). Its file, with its
// log and the file's bytes as left; "" when it could not be made.
QString Danneggiata(const QString& qui, bool delLog, QByteArray* logG, QByteArray* file) {
    if (!QDir().mkpath(qui)) return {};
    const QString g = qui + QStringLiteral("/AZIENDA.MDB");
    {
        const ConnectionPtr cn = Connection::CreateFile(g);
        cn->Execute(QStringLiteral("CREATE TABLE [Prima Nota] ([DataRegistrazione] DATE, [NumeroRegistrazione] TEXT, "
                                   "[NumRigaAVideo] TEXT)"));
        cn->Execute(QStringLiteral("CREATE TABLE riempitivo (a INTEGER PRIMARY KEY, b TEXT)"));
        for (int n = 1; n <= 3; ++n) Registra(*cn, n, QDate(2026, 1, n + 2));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO riempitivo (b) SELECT printf('%d%.80c', i, 'x') FROM n"));
        cn->Close();
    }
    {
        SecondaPostazione s(g, "RegistraEMuore");
        s.Esito();
    }
    if (!QFile::remove(registrolog::FileRegistro(g))) return {};
    *logG = Leggi(g + QStringLiteral("-wal"));
    const QSet<quint32> nelLog = PagineDelLog(*logG);
    *file = Leggi(g);
    const quint32 pagine = quint32(file->size() / 4096);
    quint32 pagina = 0;
    if (delLog) {
        for (const quint32 p : nelLog)
            if (p > 1 && p <= pagine) pagina = std::max(pagina, p);
    } else {
        pagina = pagine / 2;
        while (nelLog.contains(pagina)) ++pagina;
    }
    if (pagina < 2) return {};
    file->replace((pagina - 1) * 4096, 4096, QByteArray(4096, '\0'));
    QFile out(g);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*file) != file->size()) return {};
    return g;
}

// A log that would damage the company: with it the scratch copy fails its check (a
// page of the file it does not hold is zeroed). Applying it is not offered: the box has
// No (the log set aside, the company opens without it) and Annulla (nothing moved, the
// company not opened), Annulla the default.
TEST_F(RegistroLogAzienda, LogCheDanneggiaNonOfferto) {
    for (const MsgBoxResult risposta : {vbCancel, vbNo}) {
        SCOPED_TRACE(int(risposta));
        const QString qui = dir.filePath(QStringLiteral("danno%1").arg(int(risposta)));
        QByteArray logG, file;
        const QString g = Danneggiata(qui, false, &logG, &file);
        ASSERT_FALSE(g.isEmpty());
        ASSERT_EQ(registrolog::Esame(g), registrolog::Esito::Incerto);
        ui.messages.clear();
        ui.answer(risposta);
        EXPECT_EQ(DecidiRegistroLog(g, QString(), QStringLiteral("Ravo")), risposta == vbNo);
        ASSERT_GE(ui.messages.size(), 1u);
        const QString domanda = ui.messages[0].prompt;
        EXPECT_TRUE(domanda.contains(QStringLiteral("Applicare il registro danneggerebbe l'archivio dell'azienda")))
            << domanda.toStdString();
        EXPECT_EQ(ui.messages[0].style & 7, vbNoCancel) << "two answers: set the log aside, or do not open";
        EXPECT_EQ(DefaultButtonOf(ui.messages[0].style), vbCancel);
        EXPECT_TRUE(domanda.contains(QStringLiteral("\r\nNo: il registro non viene applicato")))
            << domanda.toStdString();
        EXPECT_TRUE(domanda.contains(QStringLiteral("\r\nAnnulla: l'azienda non viene aperta")))
            << domanda.toStdString();
        EXPECT_FALSE(domanda.contains(QStringLiteral("Sì"))) << domanda.toStdString();
        EXPECT_TRUE(QDir(qui).entryList({QStringLiteral("AZIENDA.MDB.senza-registro-*")}, QDir::Files).isEmpty());
        EXPECT_EQ(Leggi(g), file) << "the log never applied";
        const QStringList messi = QDir(qui).entryList({QStringLiteral("AZIENDA.MDB-wal.messo-da-parte-*")}, QDir::Files);
        if (risposta == vbCancel) {
            EXPECT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(Leggi(g + QStringLiteral("-wal")), logG) << "the log left where it was";
            EXPECT_TRUE(messi.isEmpty());
            EXPECT_EQ(registrolog::Esame(g), registrolog::Esito::Incerto) << "asked again at the next opening";
        } else {
            ASSERT_EQ(messi.size(), 1);
            EXPECT_EQ(Leggi(qui + QLatin1Char('/') + messi[0]), logG);
            EXPECT_FALSE(QFile::exists(g + QStringLiteral("-wal")));
            ASSERT_EQ(ui.messages.size(), 2u);
            EXPECT_TRUE(ui.messages[1].prompt.contains(qui + QLatin1Char('/') + messi[0])) << "where the log is kept";
            EXPECT_EQ(registrolog::Esame(g), registrolog::Esito::NessunLog);
        }
    }
}

// A copy of the company made without its hidden record, its file left damaged without
// the log (a checkpoint cut half-way: a page the log holds is not as the rest of the file
// needs it). Each side is checked as the opening checks a file: the question says the file
// without the log is damaged instead of counting its registrations, and No is offered
// saying where it leads. Sì applies the log and the company opens whole; No sets it aside
// and says the company will not open until repaired.
TEST_F(RegistroLogAzienda, SenzaRegistroDanneggiatoLoDiceIlNo) {
    for (const MsgBoxResult risposta : {vbYes, vbNo}) {
        SCOPED_TRACE(int(risposta));
        const QString qui = dir.filePath(QStringLiteral("senza%1").arg(int(risposta)));
        QByteArray logG, file;
        const QString g = Danneggiata(qui, true, &logG, &file);
        ASSERT_FALSE(g.isEmpty());
        ASSERT_EQ(registrolog::Esame(g), registrolog::Esito::Incerto);
        ui.messages.clear();
        ui.answer(risposta);
        EXPECT_TRUE(DecidiRegistroLog(g, QString(), QStringLiteral("Ravo")));
        ASSERT_GE(ui.messages.size(), 2u);
        const QString domanda = ui.messages[0].prompt;
        EXPECT_EQ(ui.messages[0].style & 7, vbYesNoCancel);
        EXPECT_TRUE(domanda.contains(QStringLiteral("Con il registro: 6 registrazioni in prima nota")))
            << domanda.toStdString();
        EXPECT_TRUE(domanda.contains(QStringLiteral("Senza il registro: l'archivio è danneggiato e non supera il controllo (")))
            << domanda.toStdString();
        const QString no = domanda.mid(domanda.indexOf(QStringLiteral("\r\nNo: ")));
        EXPECT_TRUE(no.left(no.indexOf(QStringLiteral("\r\nAnnulla"))).contains(
            QStringLiteral("senza il registro l'archivio è danneggiato e l'azienda non si aprirà")))
            << domanda.toStdString();
        if (risposta == vbYes) {
            EXPECT_FALSE(QFile::exists(g + QStringLiteral("-wal")) && QFileInfo(g + QStringLiteral("-wal")).size() > 0);
            EXPECT_EQ(ControllaArchivioAzienda(g, QString(), QStringLiteral("Ravo")), true) << ui.lastMessage().prompt.toStdString();
            const ConnectionPtr cn = Connection::OpenFile(g);
            EXPECT_EQ(Registrazioni(cn), 6);
        } else {
            EXPECT_TRUE(ui.messages[1].prompt.contains(QStringLiteral("l'azienda non si apre finché l'archivio non viene "
                                                                      "riparato")))
                << ui.messages[1].prompt.toStdString();
            EXPECT_EQ(Leggi(g), file) << "the log never applied";
            EXPECT_EQ(QDir(qui).entryList({QStringLiteral("AZIENDA.MDB-wal.messo-da-parte-*")}, QDir::Files).size(), 1);
        }
    }
}

// A copy of the folder made without its hidden files, of a crash whose log holds the
// schema's page, that page of the file left unreadable without the log (a checkpoint cut
// half-way): the side without the log does not open at all. The question is asked all
// the same, saying that side is damaged and counting the other; Sì applies the log and
// the company opens whole.
TEST_F(RegistroLogAzienda, SenzaRegistroNonSiApreLaDomandaSiFaConLAltro) {
    const QString qui = dir.filePath(QStringLiteral("schema"));
    ASSERT_TRUE(QDir().mkpath(qui));
    const QString g = qui + QStringLiteral("/AZIENDA.MDB");
    {
        const ConnectionPtr cn = Connection::CreateFile(g);
        cn->Execute(QStringLiteral("CREATE TABLE [Prima Nota] ([DataRegistrazione] DATE, [NumeroRegistrazione] TEXT, "
                                   "[NumRigaAVideo] TEXT)"));
        for (int n = 1; n <= 3; ++n) Registra(*cn, n, QDate(2026, 1, n + 2));
        cn->Close();
    }
    {
        SecondaPostazione s(g, "RegistraCreaEMuore");
        s.Esito();
    }
    ASSERT_TRUE(QFile::remove(registrolog::FileRegistro(g)));
    ASSERT_TRUE(PagineDelLog(Leggi(g + QStringLiteral("-wal"))).contains(1u)) << "the schema's page in the log";
    QByteArray file = Leggi(g);
    file.replace(100, 4096 - 100, QByteArray(4096 - 100, '\xff'));
    {
        QFile out(g);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size());
    }
    try {
        Connection::OpenFileWithoutLog(g)->Close();
        FAIL() << "the file without its log opened";
    } catch (const RuntimeError&) {
    }
    ASSERT_EQ(registrolog::Esame(g), registrolog::Esito::Incerto);
    ui.messages.clear();
    ui.answer(vbYes);
    EXPECT_TRUE(DecidiRegistroLog(g, QString(), QStringLiteral("Ravo")));
    ASSERT_GE(ui.messages.size(), 2u);
    const QString domanda = ui.message(0).prompt;
    EXPECT_EQ(ui.message(0).style & 7, vbYesNoCancel);
    EXPECT_FALSE(domanda.contains(QStringLiteral("leggerne una copia"))) << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(QStringLiteral("Con il registro: 6 registrazioni in prima nota"))) << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(QStringLiteral("Senza il registro: l'archivio è danneggiato e non supera il controllo (")))
        << domanda.toStdString();
    EXPECT_EQ(ControllaArchivioAzienda(g, QString(), QStringLiteral("Ravo")), true) << ui.lastMessage().prompt.toStdString();
    const ConnectionPtr cn = Connection::OpenFile(g);
    EXPECT_EQ(Registrazioni(cn), 6);
}

// The user's interface that lets something happen while the question stands.
struct DomandaConIntervallo : ScriptedUserInterface {
    std::function<void()> durante;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        if ((style & 7) != vbOKOnly && durante) std::exchange(durante, nullptr)();
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
};

// Between the question and the answer Sì another workstation opens the company (it
// set the log aside) and writes: while it holds the company nothing is applied; once
// it closed, the log the user was asked about is gone and nothing is applied either.
// The other's registration stays, and no copy is made.
TEST_F(RegistroLogAzienda, UnAltraPostazioneApreTraDomandaERisposta) {
    for (const bool tiene : {true, false}) {
        SCOPED_TRACE(tiene);
        Prepara(tiene ? 10 : 11);
        const QString pronta = cartella + QStringLiteral("-pronta"), fine = cartella + QStringLiteral("-fine");
        std::unique_ptr<SecondaPostazione> altra;
        DomandaConIntervallo qui;
        qui.durante = [&] {
            altra = std::make_unique<SecondaPostazione>(QString(), "DecideEApre",
                                                        QStringList{f, tiene ? pronta : QString(), fine},
                                                        std::vector<int>{vbNo});
            if (tiene) {
                for (int i = 0; i < 3000 && !QFile::exists(pronta); ++i) QThread::msleep(10);
                EXPECT_TRUE(QFile::exists(pronta)) << "the other workstation opened";
            } else {
                EXPECT_EQ(altra->Esito(), QStringLiteral("opened"));
            }
        };
        qui.answer(vbYes);
        EXPECT_FALSE(DecidiRegistroLog(f, QString(), QStringLiteral("Ravo")));
        ASSERT_EQ(qui.messages.size(), 2u);
        const QString esito = qui.messages[1].prompt;
        EXPECT_TRUE(esito.startsWith(QStringLiteral("Il registro ") + f + QStringLiteral("-wal non è stato applicato")))
            << esito.toStdString();
        EXPECT_TRUE(esito.contains(tiene ? QStringLiteral("è aperto su un'altra postazione")
                                         : QStringLiteral("è cambiato dopo la domanda")))
            << esito.toStdString();
        EXPECT_TRUE(Accanto(QStringLiteral("AZIENDA.MDB.senza-registro-*")).isEmpty());
        if (tiene) {
            QFile t(fine);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.close();
            EXPECT_EQ(altra->Esito(), QStringLiteral("opened"));
        }
        EXPECT_EQ(Accanto(QStringLiteral("AZIENDA.MDB-wal.messo-da-parte-*")).size(), 1);
        EXPECT_EQ(Registrazioni(Connection::OpenFile(f)), 4) << "the three in the file and the other's";
    }
}

// Another workstation has the company open: said, nothing asked, nothing moved.
TEST_F(RegistroLogAzienda, ApertaAltroveNienteSiSposta) {
    // The record put back for the other workstation's opening only.
    const QString fine = dir.filePath(QStringLiteral("fine"));
    registrolog::PrimaDiUnoStrumento(f);
    const QString pronta = dir.filePath(QStringLiteral("pronta"));
    SecondaPostazione altra(f, "TieneAperta", {fine, pronta});
    for (int i = 0; i < 3000 && !QFile::exists(pronta); ++i) QThread::msleep(10);
    ASSERT_TRUE(registrolog::ApertoAltrove(f));
    ASSERT_TRUE(QFile::remove(registrolog::FileRegistro(f)));
    const QByteArray file = Leggi(f);
    const QStringList prima = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(DecidiRegistroLog(f, QString(), QStringLiteral("Ravo")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style & 7, vbOKOnly);
    EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("chiudere l'azienda sulle altre postazioni")))
        << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), prima);
    EXPECT_EQ(Leggi(f), file);
    EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log);
    QFile t(fine);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.close();
    altra.Esito();
}

// The company's connection refused because of what lies beside the file (a log that
// cannot be told, the same while another workstation holds the company, another file's
// log): the message is the refusal, which names the files and what to do, never an
// unexpected error; nothing beside the file is touched.
TEST_F(RegistroLogAzienda, ConnessioneRifiutataDiceIlSuoMotivo) {
    struct Caso {
        const char* nome;
        bool altrove;         // another workstation holds the company
        bool altroFile;       // the record names another file
        const char* inizio;   // of the message
    };
    const Caso casi[] = {
        {"a log that cannot be told", false, false, "Non è possibile stabilire se il file "},
        {"held elsewhere", true, false, "L'archivio "},
        {"another file's log", false, true, "Il file "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        const QString fine = dir.filePath(QStringLiteral("fine-%1").arg(QString::fromLatin1(c.nome).left(4)));
        const QString pronta = fine + QStringLiteral(".pronta");
        std::unique_ptr<SecondaPostazione> altra;
        if (c.altrove) {
            registrolog::PrimaDiUnoStrumento(f);
            altra = std::make_unique<SecondaPostazione>(f, "TieneAperta", QStringList{fine, pronta});
            for (int i = 0; i < 3000 && !QFile::exists(pronta); ++i) QThread::msleep(10);
            ASSERT_TRUE(registrolog::ApertoAltrove(f));
            ASSERT_TRUE(QFile::remove(registrolog::FileRegistro(f)));
        }
        if (c.altroFile) {
            registrolog::PrimaDiUnoStrumento(f);
            QList<QByteArray> campi = Leggi(registrolog::FileRegistro(f)).split(' ');
            ASSERT_GT(campi.size(), 6);
            campi[5] = QByteArray::number(campi[5].toLongLong() ^ 0x5a5a);
            QFile r(registrolog::FileRegistro(f));
            ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
            r.write(campi.join(' '));
            r.close();
            ASSERT_EQ(registrolog::Esame(f), registrolog::Esito::Estraneo);
        }
        const QStringList prima = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
        clsDB db;
        EXPECT_FALSE(db.ConnettiDatabaseJet(Variant(f), Variant(QString())));
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString testo = ui.messages[0].prompt;
        EXPECT_TRUE(testo.startsWith(QString::fromUtf8(c.inizio))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QStringLiteral("Errore non gestito"))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(f + QStringLiteral("-wal"))) << testo.toStdString();
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), prima);
        EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log);
        if (altra) {
            QFile t(fine);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.close();
            altra->Esito();
        }
        QFile::remove(registrolog::FileRegistro(f));
    }
}

// The company's whole opening as the program makes it, one pass and one message: the log
// that cannot be told is asked about; Annulla leaves everything as it was, No sets the
// log aside and the pass made again reads the file whole (a crash left it) and opens,
// noting the check; Sì applies it after a copy. Then a page zeroed by a write outside
// the program: refused as damaged with one message and a beep, no question, the file
// left as it is.
TEST_F(RegistroLogAzienda, AperturaInUnPasso) {
    struct Caso {
        MsgBoxResult risposta;
        bool apre;
        std::size_t messaggi;   // the question, then what was done
        long registrazioni;
    };
    const Caso casi[] = {{vbCancel, false, 1, 3}, {vbNo, true, 2, 3}, {vbYes, true, 2, 6}};
    int n = 20;
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.risposta));
        Prepara(n++);
        ScriptedUserInterface qui;
        qui.answer(c.risposta);
        EXPECT_EQ(ControllaArchivioAzienda(f, QStringLiteral("  "), QStringLiteral("Ravo")), c.apre);
        ASSERT_EQ(qui.messages.size(), c.messaggi);
        EXPECT_TRUE(qui.message(0).prompt.startsWith(QStringLiteral("Non è possibile stabilire se il file ") + f))
            << qui.message(0).prompt.toStdString();
        EXPECT_EQ(qui.message(0).style & 7, vbYesNoCancel);
        if (!c.apre) {
            EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log) << "nothing moved";
            EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
            continue;
        }
        EXPECT_EQ(qui.beeps, 0);
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::NessunLog);
        EXPECT_EQ(chiusura::MotivoControlloCompleto(f), QString()) << "checked whole, closed cleanly";
        EXPECT_EQ(Registrazioni(Connection::OpenFile(f)), c.registrazioni);
    }
    Prepara(n++);
    ScriptedUserInterface qui;
    qui.answer(vbNo);
    ASSERT_TRUE(ControllaArchivioAzienda(f, QString(), QStringLiteral("Ravo")));
    QByteArray file = Leggi(f);
    file.replace(4096, 4096, QByteArray(4096, '\0'));
    {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(file), file.size());
    }
    qui.messages.clear();
    EXPECT_FALSE(ControllaArchivioAzienda(f, QString(), QStringLiteral("Ravo")));
    ASSERT_EQ(qui.messages.size(), 1u);
    EXPECT_TRUE(qui.message(0).prompt.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato")))
        << qui.message(0).prompt.toStdString();
    EXPECT_EQ(qui.beeps, 1);
    EXPECT_EQ(Leggi(f), file) << "left as it is";

    // Asked for the damage: the refusal of a damaged file comes back unsaid, for the
    // caller to offer the recovery with it.
    qui.messages.clear();
    QString danno;
    EXPECT_FALSE(ControllaArchivioAzienda(f, QString(), QStringLiteral("Ravo"), &danno));
    EXPECT_TRUE(qui.messages.empty());
    EXPECT_TRUE(danno.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato"))) << danno.toStdString();
    EXPECT_TRUE(danno.contains(QStringLiteral("L'azienda non è stata aperta")));
    EXPECT_EQ(Leggi(f), file) << "left as it is";
}

} // namespace registro_log_azienda
