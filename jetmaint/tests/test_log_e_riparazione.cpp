// A log that is not the file's beside a company being copied and beside a copy
// being restored, and the recovery of a damaged company file: the copy refuses the
// company (naming both files) and touches nothing; the restore takes the copy as it
// is on disk and leaves nothing beside it; the recovery rebuilds a damaged file page
// by page with every row its pages still hold, and says what it lost.
#include "DiscoPiccolo.h"
#include "FileDiProva.h"
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "clsMurvex.h"
#include "modMurvex.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/FilePassword.h"
#include "db/ResultSet.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using ravo::test::ScriviConPaginaAzzerata;
using ravo::test::SecondaPostazione;

namespace log_e_riparazione {

// Writes rows, one commit each, and dies with its log beside the file.
RAVO_SECONDA_POSTAZIONE(RigheEMorte) {
    for (int i = 0; i < argomenti.value(0).toInt(); ++i)
        cn->Execute(QStringLiteral("INSERT INTO righe (testo) VALUES ('della sessione morta')"));
    ::_exit(0);
}

class LogERiparazione : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedUserInterface ui;

    QString Archivio(const char* nome, int righe, const QString& password = QString()) {
        const QString f = dir.filePath(QString::fromLatin1(nome));
        const db::ConnectionPtr cn = db::Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY AUTOINCREMENT, testo TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX righe_testo ON righe (testo)"));
        cn->Execute(QStringLiteral("CREATE VIEW lunghe AS SELECT id FROM righe WHERE length(testo) > 20"));
        cn->BeginTrans();
        for (int i = 0; i < righe; ++i)
            cn->Execute(QStringLiteral("INSERT INTO righe (testo) VALUES (?)"),
                        {Variant(QStringLiteral("riga %1 ").arg(i, 5, 10, QLatin1Char('0')).repeated(3))});
        cn->CommitTrans();
        cn->Close();
        if (!password.isEmpty()) db::SetFilePassword(f, QString(), password);
        return f;
    }
    // The log of another company's crashed session, put beside `f`.
    void LogDiUnAltro(const QString& f) {
        const QString altro = Archivio("ALTRO.MDB", 50);
        SecondaPostazione s(altro, "RigheEMorte", {QStringLiteral("30")});
        const QString esito = s.Esito();
        ASSERT_GT(QFileInfo(altro + QStringLiteral("-wal")).size(), 32) << esito.toStdString();
        // In place of the empty log a read-only opening leaves.
        ASSERT_LE(QFileInfo(f + QStringLiteral("-wal")).size(), 0);
        QFile::remove(f + QStringLiteral("-wal"));
        ASSERT_TRUE(QFile::copy(altro + QStringLiteral("-wal"), f + QStringLiteral("-wal")));
    }
    static long Righe(const QString& f, const QString& password = QString()) {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, password);
        const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM righe")).toLong();
        cn->Close();
        return n;
    }
    static QByteArray Impronta(const QString& f) {
        return QCryptographicHash::hash(test::contenuto(f), QCryptographicHash::Sha256);
    }
    QStringList Accanto(const QString& prefisso) const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(prefisso);
    }
};

// The copy of a company whose log is another's: refused with a text naming both
// files; the company, its log and the old copy stay as they were.
TEST_F(LogERiparazione, CopiaDiUnAziendaConLogEstraneo) {
    const QString azienda = Archivio("DITTA.MDB", 1500, QStringLiteral("pw"));
    const QString copia = dir.filePath(QStringLiteral("DITTA.CPY"));
    ASSERT_TRUE(murvex::CopiaArchivio(azienda, QStringLiteral("pw"), copia));
    LogDiUnAltro(azienda);
    const QByteArray prima = Impronta(azienda), log = Impronta(azienda + QStringLiteral("-wal")),
                     vecchia = Impronta(copia);
    QString errore;
    EXPECT_FALSE(murvex::CopiaArchivio(azienda, QStringLiteral("pw"), copia, true, &errore));
    EXPECT_TRUE(errore.contains(azienda + QStringLiteral("-wal")) && errore.contains(QStringLiteral("archivio ") + azienda))
        << errore.toStdString();
    EXPECT_EQ(Impronta(azienda), prima);
    EXPECT_EQ(Impronta(azienda + QStringLiteral("-wal")), log);
    EXPECT_EQ(Impronta(copia), vecchia);
}

// A log beside the copy file is not applied to the restored company, and the restore
// makes nothing beside the copy (no index, no empty log).
TEST_F(LogERiparazione, RipristinoDiUnaCopiaConUnLogAccanto) {
    const QString azienda = Archivio("DITTA.MDB", 1500, QStringLiteral("pw"));
    const QString copia = dir.filePath(QStringLiteral("DITTA.CPY"));
    ASSERT_TRUE(murvex::CopiaArchivio(azienda, QStringLiteral("pw"), copia));
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(azienda, QStringLiteral("pw"));
        cn->Execute(QStringLiteral("DELETE FROM righe WHERE id > 35"));
        cn->Close();
    }
    LogDiUnAltro(copia);
    const QStringList prima = Accanto(QStringLiteral("DITTA.CPY"));
    const QByteArray log = Impronta(copia + QStringLiteral("-wal"));
    ASSERT_EQ(murvex::RipristinaArchivio(copia, QStringLiteral("pw"), azienda), murvex::EsitoRipristino::Riuscito);
    EXPECT_EQ(Righe(azienda, QStringLiteral("pw")), 1500);
    EXPECT_EQ(Accanto(QStringLiteral("DITTA.CPY")), prima);
    EXPECT_EQ(Impronta(copia + QStringLiteral("-wal")), log);
    const db::ConnectionPtr cn = db::Connection::OpenFile(azienda, QStringLiteral("pw"));
    EXPECT_TRUE(db::ControlloIntegrita(*cn).isEmpty());
    cn->Close();
}

// A damaged company file made anew page by page (every row the pages still hold, the
// counter, the view, the password), the damaged one kept beside it: a zeroed index
// page loses nothing; a zeroed root page of the table loses nothing either (its
// leaves, out of the tree's reach, are read all the same); a zeroed leaf loses its
// own rows only, counted and named through the table's index. A zeroed first page
// (the file's header and schema): refused, what the check found told, the file's
// pages left as they were.
TEST_F(LogERiparazione, RecuperoDiUnArchivioDanneggiato) {
    const QString buono = Archivio("BUONO.MDB", 3000, QStringLiteral("pw"));
    qint64 radice = 0, righe = 0, foglia = 0, nellaFoglia = 0;
    QString primaPerduta;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(buono, QStringLiteral("pw"));
        // A table of another kind of tree (none of the program's), read by a scan, with an
        // index that vouches for its rows (with none, it is never called whole).
        cn->Execute(QStringLiteral("CREATE TABLE chiavi (k TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID"));
        cn->Execute(QStringLiteral("CREATE INDEX chiavi_v ON chiavi (v)"));
        cn->Execute(QStringLiteral("INSERT INTO chiavi VALUES ('a', '1'), ('b', '2'), ('c', '3')"));
        radice = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'righe_testo'")).toLong();
        righe = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'righe'")).toLong();
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = 'righe' AND pagetype = 'leaf' "
                                 "ORDER BY pageno LIMIT 1 OFFSET 10"),
                  {}, rs);
        ASSERT_EQ(rs.rows, 1u);
        foglia = rs.at(0, 0).toLong();
        nellaFoglia = rs.at(0, 1).toLong();
        cn->Close();
    }
    ASSERT_GT(nellaFoglia, 10);
    const QByteArray bytes = test::contenuto(buono);
    clsMurvex murvex;
    struct Caso {
        const char* cosa;
        qint64 pagina;
        bool recuperato;
        qint64 perdute;
    };
    for (const Caso& c : {Caso{"the index's root page", radice, true, 0}, Caso{"the table's root page", righe, true, 0},
                          Caso{"a leaf of the table", foglia, true, nellaFoglia}, Caso{"the first page", 1, false, 0}}) {
        SCOPED_TRACE(c.cosa);
        const QString f = dir.filePath(QStringLiteral("GUASTO.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("GUASTO-DANNEGGIATO.BAK")));
        const QByteArray guasto = ScriviConPaginaAzzerata(f, bytes, c.pagina);
        EXPECT_TRUE(db::ProblemaArchivio(f, QStringLiteral("pw")).contains(QStringLiteral("è danneggiato")));
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        // The last good safety copy is not replaced by the damaged file.
        const QString bak = dir.filePath(QStringLiteral("GUASTO.BAK"));
        ASSERT_TRUE(murvex::CopiaArchivio(buono, QStringLiteral("pw"), bak, true));
        const QByteArray buonaCopia = test::contenuto(bak);
        QString errore;
        EXPECT_FALSE(murvex::CopiaArchivio(f, QStringLiteral("pw"), bak, true, &errore));
        if (c.pagina != 1) {
            EXPECT_TRUE(errore.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato")))
                << errore.toStdString();
        }
        EXPECT_EQ(test::contenuto(bak), buonaCopia);
        EXPECT_EQ(murvex.RiparaDatabaseJet(f, QStringLiteral("pw"), &trovato, &recuperate), c.recuperato)
            << trovato.join(u'\n').toStdString();
        if (c.recuperato) {
            EXPECT_TRUE(trovato.isEmpty());
            EXPECT_EQ(db::ProblemaArchivio(f, QStringLiteral("pw")), QString());
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QStringLiteral("pw"));
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM righe")).toLong(), 3000 - c.perdute);
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM lunghe")).toLong(), 3000 - c.perdute)
                << cn->Scalar(QStringLiteral("SELECT group_concat(id || '=' || quote(testo), ' ; ') FROM righe WHERE length(testo) <= 20")).toString().toStdString();
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'righe'")).toLong(), 3000);
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'righe_testo'")).toLong(), 1);
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT group_concat(k || v, ' ') FROM chiavi")).toString(), QStringLiteral("a1 b2 c3"));
            // The rows kept with their ids and texts.
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM righe WHERE testo = printf('riga %05d ', id - 1) || "
                                                "printf('riga %05d ', id - 1) || printf('riga %05d ', id - 1)"))
                          .toLong(),
                      3000 - c.perdute);
            QStringList perdute;
            if (c.perdute > 0) {
                db::ResultSet rs;
                cn->Query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                         "SELECT printf('riga %05d ', i - 1) || printf('riga %05d ', i - 1) || "
                                         "printf('riga %05d', i - 1) FROM n WHERE i NOT IN (SELECT id FROM righe) "
                                         "ORDER BY 1 LIMIT 20"),
                          {}, rs);
                for (size_t r = 0; r < rs.rows; ++r) perdute << rs.at(r, 0).toString();
            }
            cn->Close();
            const auto r = std::find_if(recuperate.begin(), recuperate.end(),
                                        [](const db::TabellaRecuperata& t) { return t.nome == QLatin1String("righe"); });
            ASSERT_NE(r, recuperate.end());
            EXPECT_EQ(r->recuperate, 3000 - c.perdute);
            EXPECT_EQ(r->perdute, c.perdute);
            EXPECT_EQ(r->pagineIllegibili, c.pagina == radice ? 0 : 1);
            const QString descrizione = murvex::DescrizioneRecupero(recuperate);
            if (c.perdute > 0) {
                EXPECT_EQ(r->colonnaChiave, QStringLiteral("testo"));
                EXPECT_EQ(r->chiaviPerdute, perdute);
                EXPECT_TRUE(descrizione.startsWith(QStringLiteral("[righe]: ") +
                                                   vb::Format(Variant(double(3000 - c.perdute)), QStringLiteral("#,##0")) +
                                                   QStringLiteral(" righe recuperate, %1 perdute (testo: ").arg(c.perdute) +
                                                   perdute.value(0) + QStringLiteral(", ")))
                    << descrizione.toStdString();
            } else if (c.pagina == righe) {
                EXPECT_TRUE(descrizione.startsWith(QStringLiteral("[righe]: 3.000 righe recuperate, nessuna perduta\r")))
                    << descrizione.toStdString();
            } else {
                // Every row kept; the index that did not read named, rebuilt.
                EXPECT_TRUE(descrizione.startsWith(QStringLiteral("[righe]: 3.000 righe recuperate, nessuna perduta; ricostruito "
                                                                  "l'indice righe_testo, illeggibile o discorde dalla tabella\r")))
                    << descrizione.toStdString();
                EXPECT_TRUE(murvex::RecuperoCompleto(recuperate));
            }
            // Kept as it was, byte for byte.
            EXPECT_TRUE(test::contenuto(dir.filePath(QStringLiteral("GUASTO-DANNEGGIATO.BAK"))) == guasto);
        } else {
            EXPECT_FALSE(trovato.isEmpty());
            EXPECT_TRUE(recuperate.empty());
            EXPECT_EQ(test::contenuto(f).mid(100), guasto.mid(100));
            EXPECT_EQ(Accanto(QStringLiteral(".RIP")), QStringList());
        }
    }
}

// The damaged file a recovery keeps is the file as it was, byte for byte (its header
// and change counter too), whatever the opening for the recovery writes: a file with
// no id of its own yet (the opening gives it one), a file of the other journal mode
// (which no opening of the program refuses for a recovery), a file system without hard
// links (the copy moved under the kept name); and a recovery of the kept file runs, and
// brings back the same rows. The work files a killed recovery left beside the company
// (its new file, its copy) go with the next one.
TEST_F(LogERiparazione, IlFileDanneggiatoConservatoComEra) {
    const QString buono = Archivio("BUONO.MDB", 3000);
    qint64 foglia = 0, nellaFoglia = 0;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(buono, QString());
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = 'righe' AND pagetype = 'leaf' "
                                 "ORDER BY pageno LIMIT 1 OFFSET 7"),
                  {}, rs);
        ASSERT_EQ(rs.rows, 1u);
        foglia = rs.at(0, 0).toLong();
        nellaFoglia = rs.at(0, 1).toLong();
        cn->Close();
    }
    ASSERT_GT(nellaFoglia, 10);
    const QByteArray bytes = test::contenuto(buono);
    ASSERT_EQ(bytes.mid(18, 2), QByteArray("\x02\x02", 2));
    ASSERT_NE(bytes.mid(68, 4), QByteArray(4, '\0'));
    struct Caso {
        const char* cosa;
        qint64 posizione;
        QByteArray testata;
        bool senzaCollegamenti = false; // a file system without hard links
    };
    for (const Caso& c : {Caso{"a file with its log mode and id", 0, QByteArray()},
                          Caso{"a file with no id of its own", 68, QByteArray(4, '\0')},
                          Caso{"a file of the rollback journal", 18, QByteArray("\x01\x01", 2)},
                          Caso{"a file system without hard links", 0, QByteArray(), true}}) {
        SCOPED_TRACE(c.cosa);
        struct Collegamenti {
            explicit Collegamenti(bool no) {
                if (no)
                    murvex::ImpostaCollegamentoFisso([](const char*, const char*) {
                        errno = EPERM;
                        return -1;
                    });
            }
            ~Collegamenti() { murvex::ImpostaCollegamentoFisso({}); }
        } collegamenti(c.senzaCollegamenti);
        const QString f = dir.filePath(QStringLiteral("COMERA.MDB"));
        for (const QString& n : Accanto(QStringLiteral("COMERA"))) murvex::RimuoviArchivioEAccessori(dir.filePath(n));
        QByteArray guasto = bytes;
        guasto.replace(c.posizione, c.testata.size(), c.testata);
        guasto = ScriviConPaginaAzzerata(f, guasto, foglia);
        // The work files of a recovery killed before its end go with the next one.
        const QStringList interrotti{dir.filePath(QStringLiteral("COMERA-0badf00d.RIP")),
                                     dir.filePath(QStringLiteral("COMERA-0badf00d.RIP-journal")),
                                     dir.filePath(QStringLiteral("COMERA-1234abcd.DAN")),
                                     // A copy's temporary name, where the file system has no unnamed files.
                                     dir.filePath(QStringLiteral("COMERA-5678cdef.DAN.Ab12Cd"))};
        for (const QString& w : interrotti) {
            QFile lavoro(w);
            ASSERT_TRUE(lavoro.open(QIODevice::WriteOnly) && lavoro.write(QByteArray(64 * 1024, 'w')) == 64 * 1024);
        }
        clsMurvex murvex;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate)) << trovato.join(u'\n').toStdString();
        ASSERT_FALSE(recuperate.empty());
        EXPECT_EQ(Righe(f), 3000 - nellaFoglia);
        const QString tenuto = dir.filePath(QStringLiteral("COMERA-DANNEGGIATO.BAK"));
        ASSERT_EQ(murvex.FileDanneggiato, tenuto);
        const QByteArray conservato = test::contenuto(tenuto);
        EXPECT_EQ(conservato.size(), guasto.size());
        EXPECT_TRUE(conservato == guasto) << "header " << conservato.left(100).toHex().toStdString();
        EXPECT_EQ(Accanto(QStringLiteral(".DAN")), QStringList());
        EXPECT_EQ(Accanto(QStringLiteral(".RIP")), QStringList());
        // The kept file recovered in turn: the same rows, and it stays as it was too.
        QStringList ancora;
        std::vector<db::TabellaRecuperata> riprese;
        ASSERT_TRUE(murvex.RiparaDatabaseJet(tenuto, QString(), &ancora, &riprese)) << ancora.join(u'\n').toStdString();
        ASSERT_FALSE(riprese.empty());
        EXPECT_EQ(Righe(tenuto), 3000 - nellaFoglia);
        EXPECT_TRUE(test::contenuto(dir.filePath(QStringLiteral("COMERA-DANNEGGIATO-DANNEGGIATO.BAK"))) == guasto);
    }
}

// A recovery whose temporary folder is full: it fails with the data layer's full disk
// cause in Italian and the folder named, and the company is left as it was, with nothing
// of the recovery beside it. It needs a small tmpfs (root).
TEST_F(LogERiparazione, CartellaTemporaneaPiena) {
    const QString buono = Archivio("BUONO.MDB", 3000);
    qint64 foglia = 0;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(buono, QString());
        foglia = cn->Scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'righe' AND pagetype = 'leaf' "
                                           "ORDER BY pageno LIMIT 1 OFFSET 7"))
                     .toLong();
        cn->Close();
    }
    ASSERT_GT(foglia, 0);
    const QString f = dir.filePath(QStringLiteral("PIENO.MDB"));
    const QByteArray guasto = ScriviConPaginaAzzerata(f, test::contenuto(buono), foglia);
    ravo::test::DiscoPiccolo disco(64 * 1024);
    if (!disco.Montato())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): the full temporary folder is not tried";
    const QString punto = disco.Cartella();
    ASSERT_GT(disco.Riempi(), 0);
    const ravo::test::CartellaTemporaneaDelMotore temporanei(punto);
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    EXPECT_FALSE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate));
    const QString testo = trovato.join(u'\n');
    EXPECT_TRUE(testo.contains(QStringLiteral("ricostruzione non riuscita: ") + db::FraseCausa(db::CausaErrore::DiscoPieno)))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("cartella dei file temporanei ") + punto)) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("No space"))) << testo.toStdString();
    EXPECT_TRUE(test::contenuto(f) == guasto);
    EXPECT_EQ(Accanto(QStringLiteral(".DAN")), QStringList());
    EXPECT_EQ(Accanto(QStringLiteral(".RIP")), QStringList());
    EXPECT_EQ(Accanto(QStringLiteral("DANNEGGIATO")), QStringList());
}

// A recovery held to the last good copy kept before it: a table with far fewer rows than
// the copy held (under half) is said with both counts and the copy's date, never "nessuna
// perduta", and the recovery is not complete; a table near the copy's count is not.
TEST_F(LogERiparazione, TabellaConMoltoMenoRigheDellUltimaCopia) {
    for (const int nellaCopia : {70, 7}) {
        SCOPED_TRACE(nellaCopia);
        const QString f = dir.filePath(QStringLiteral("POCHE.MDB"));
        const QString bak = dir.filePath(QStringLiteral("POCHE.BAK"));
        for (const QString& n : Accanto(QStringLiteral("POCHE"))) murvex::RimuoviArchivioEAccessori(dir.filePath(n));
        ASSERT_EQ(Archivio("POCHE.MDB", nellaCopia), f);
        ASSERT_TRUE(murvex::CopiaArchivio(f, QString(), bak, true));
        qint64 radice = 0;
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(QStringLiteral("DELETE FROM righe WHERE id > 4"));
            radice = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'righe_testo'")).toLong();
            cn->Close();
        }
        ScriviConPaginaAzzerata(f, test::contenuto(f), radice);
        clsMurvex murvex;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate)) << trovato.join(u'\n').toStdString();
        ASSERT_EQ(recuperate.size(), 1u);
        EXPECT_EQ(recuperate[0].recuperate, 4);
        EXPECT_TRUE(murvex::RecuperoCompleto(recuperate)) << "the file alone vouches for its rows";
        murvex::ConfrontaConLaCopia(bak, QString(), recuperate);
        EXPECT_EQ(recuperate[0].righeCopia, nellaCopia);
        const QString data = QFileInfo(bak).lastModified().toString(QStringLiteral("dd/MM/yyyy"));
        const QString descrizione = murvex::DescrizioneRecupero(recuperate);
        if (nellaCopia == 70) {
            EXPECT_EQ(descrizione, QStringLiteral("[righe]: 4 righe recuperate, l'ultima copia di sicurezza del ") + data +
                                       QStringLiteral(" ne ha 70, perdute forse altre (quante non si può dire); "
                                                      "ricostruito l'indice righe_testo, illeggibile o discorde dalla tabella"));
            EXPECT_FALSE(murvex::RecuperoCompleto(recuperate));
        } else {
            EXPECT_FALSE(descrizione.contains(QStringLiteral("ultima copia"))) << descrizione.toStdString();
            EXPECT_TRUE(murvex::RecuperoCompleto(recuperate));
        }
    }
}

} // namespace log_e_riparazione

namespace log_e_riparazione {

// The names of the lost rows and of those set aside, in the recovery's account: a row with
// no value in the naming columns names nothing, and is not listed as an empty name.
TEST(DescrizioneDelRecupero, UnValoreVuotoNonNominaNessunaRiga) {
    struct Caso {
        QStringList perdute, daParte;
        const char* attesa;
    };
    const Caso casi[] = {
        {{QString(), QStringLiteral("2026-01"), QStringLiteral("2026-02")}, {},
         "[Liquidazioni]: 8 righe recuperate, 3 perdute (MeseVersamento: 2026-01, 2026-02)"},
        {{QString()}, {}, "[Liquidazioni]: 8 righe recuperate, 3 perdute"},
        {{}, {QString()},
         "[Liquidazioni]: 8 righe recuperate, 2 messe da parte nella tabella [Liquidazioni (righe messe da parte)], "
         "3 perdute"},
        {{}, {QString(), QStringLiteral("2026-03")},
         "[Liquidazioni]: 8 righe recuperate, 2 messe da parte nella tabella [Liquidazioni (righe messe da parte)] "
         "(MeseVersamento: 2026-03), 3 perdute"},
    };
    for (const Caso& c : casi) {
        db::TabellaRecuperata t;
        t.nome = QStringLiteral("Liquidazioni");
        t.recuperate = 8;
        t.perdute = 3;
        t.colonnaChiave = QStringLiteral("MeseVersamento");
        t.chiaviPerdute = c.perdute;
        if (!c.daParte.isEmpty()) {
            t.messeDaParte = 2;
            t.tabellaMesseDaParte = QStringLiteral("Liquidazioni (righe messe da parte)");
            t.chiaviMesseDaParte = c.daParte;
        }
        EXPECT_EQ(murvex::DescrizioneRecupero({t}).toStdString(), c.attesa);
    }
}

} // namespace log_e_riparazione
