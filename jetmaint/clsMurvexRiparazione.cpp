// clsMurvex::RiparaDatabaseJet: a damaged company file made anew from its tables.
#include "clsMurvex.h"
#include "AvanzamentoRiparazione.h"
#include "modMurvex.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/CopieInDisparte.h"
#include "db/sqlite/TempiRiparazione.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/RegistroLog.h"
#include "db/sqlite/SchemaIndici.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/ScritturaFile.h"
#include "runtime/ScritturaFile_Avanzamento.h"
#include "runtime/VbRuntime.h"
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

namespace ravo {

namespace {

// The statement that made an object, made in the attached schema `nuovo` (or `schema`) instead.
QString NelloSchemaNuovo(QString sql, const char* tipo, const QString& schema = QStringLiteral("nuovo")) {
    static const char* prefissi[] = {"CREATE TABLE ", "CREATE UNIQUE INDEX ", "CREATE INDEX ", "CREATE VIEW ",
                                     "CREATE TRIGGER "};
    for (const char* p : prefissi) {
        const QString prefisso = QString::fromLatin1(p);
        if (sql.startsWith(prefisso, Qt::CaseInsensitive))
            return prefisso + schema + QLatin1Char('.') + sql.mid(prefisso.size());
    }
    throw RuntimeError(3146, QStringLiteral("Oggetto %1 non ricostruibile: %2").arg(QString::fromLatin1(tipo), sql));
}

// The program's own statement of an object ("" when it defines none of that name).
QString DefinizioneDelProgramma(db::Connection& prototipo, const char* tipo, const QString& nome) {
    for (const murvex::Oggetto& o : murvex::Oggetti(prototipo, QString::fromLatin1(tipo)))
        if (o.nome.compare(nome, Qt::CaseInsensitive) == 0) return o.sql;
    return QString();
}

// The definition of a table as the damaged file holds it, with each column name whose
// bytes a damage changed given back from the program's definition: a name of the file's
// that the program's lacks, where the program's has, at the same place and of the same
// declared type, a name the file's lacks. A column added or dropped by another version
// of the program moves the names after it, and is left as it is.
// A declared type that is no type name (the bytes between two columns changed, so one
// column's type runs on over the next one's name, which the table loses, and its rows no
// longer fit it) leaves nothing of the file's definition to trust: the program's is taken.
QString NomiDelProgramma(db::Connection& cn, db::Connection& prototipo, const murvex::Oggetto& t) {
    const auto colonne = [&t](db::Connection& c, QStringList& nomi, QStringList& tipi) {
        db::ResultSet rs;
        c.Query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {Variant(t.nome)}, rs);
        for (size_t r = 0; r < rs.rows; ++r) {
            nomi << rs.at(r, 0).toString();
            tipi << rs.at(r, 1).toString().toUpper();
        }
    };
    QStringList nomi, tipi, propri, tipiPropri;
    colonne(cn, nomi, tipi);
    colonne(prototipo, propri, tipiPropri);
    static const QRegularExpression tipo(
        QStringLiteral("^([A-Z_][A-Z0-9_]*( +[A-Z_][A-Z0-9_]*)* *(\\( *[-+]?[0-9]+ *(, *[-+]?[0-9]+ *)?\\))?)?$"));
    for (const QString& d : std::as_const(tipi))
        if (!tipo.match(d).hasMatch())
            if (const QString suo = DefinizioneDelProgramma(prototipo, "table", t.nome); !suo.isEmpty()) return suo;
    const auto contiene = [](const QStringList& l, const QString& n) { return l.contains(n, Qt::CaseInsensitive); };
    QString sql = t.sql;
    for (qsizetype i = 0; i < std::min(nomi.size(), propri.size()); ++i) {
        if (nomi[i].compare(propri[i], Qt::CaseInsensitive) == 0 || contiene(propri, nomi[i]) || contiene(nomi, propri[i]) ||
            tipi[i] != tipiPropri[i])
            continue;
        for (const auto& [apre, chiude] : {std::pair{u'"', u'"'}, std::pair{u'[', u']'}, std::pair{u'`', u'`'}})
            sql.replace(apre + nomi[i] + chiude, apre + propri[i] + chiude);
    }
    return sql;
}

QString Numero(qint64 n) { return vb::Format(Variant(double(n)), QStringLiteral("#,##0")); }

// Why a rebuild stopped, as the repair's message says it: a cause the user can act on in
// the program's words (the engine's after it), where the engine's text alone would say it
// in English or send the user to the maintenance they are running.
QString MotivoInterruzione(const RuntimeError& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    if (!d) return e.Description();
    if (d->Number() == db::dberr::FileLocked)
        return QStringLiteral("l'archivio è aperto su un'altra postazione o da un altro programma: chiudere l'azienda "
                              "sulle altre postazioni e ripetere il recupero");
    if (d->Number() == db::dberr::WrongPassword) return QStringLiteral("la password data non è quella dell'archivio");
    if (d->Causa() == db::CausaErrore::Danneggiato)
        return QStringLiteral("il motore del database non legge la struttura dell'archivio (la sua testata o l'elenco "
                              "delle sue tabelle), danneggiata, e senza di essa il recupero non si può fare: "
                              "ripristinare l'ultima copia di sicurezza (") +
               d->TestoMotore() + QLatin1Char(')');
    return e.Description();
}

// An object's statement made in `nuovo`; false, nothing made, when the engine refuses the
// statement itself (its text garbled, or a table it names not there).
bool FaiNelNuovo(db::Connection& cn, const QString& sql, const char* tipo) {
    if (sql.isEmpty()) return false;
    QString crea;
    try {
        crea = NelloSchemaNuovo(sql, tipo);
    } catch (const RuntimeError&) {
        return false;
    }
    try {
        cn.Execute(crea);
    } catch (const db::DbError& e) {
        // Of the engine's plain kind (a syntax error, a table or a collation it does not know).
        if ((e.SqlState().toInt() & 0xff) != SQLITE_ERROR) throw;
        return false;
    }
    return true;
}

// Whether the new file (attached as `nuovo`) holds a table or a view of that name.
bool NelNuovo(db::Connection& cn, const QString& nome) {
    return vb::CLng(cn.Scalar(QStringLiteral("SELECT count(*) FROM nuovo.sqlite_master WHERE type IN ('table', 'view') "
                                             "AND name = ? COLLATE NOCASE"),
                              {Variant(nome)})) > 0;
}

// Whether a view made in `nuovo` reads: every table it names there. Compiled, not run.
bool SiLegge(db::Connection& cn, const QString& vista) {
    try {
        db::ResultSet rs;
        cn.Query(QStringLiteral("EXPLAIN SELECT * FROM nuovo.") + QString::fromUtf8(db::NomeCitato(vista)), {}, rs);
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// An object of `tabella` left out (its table not made, or its statement garbled): noted on
// the table's line; a table the damaged file no longer lists gets one.
void Tralascia(std::vector<db::TabellaRecuperata>& righe, const QString& tabella, const QString& oggetto) {
    auto t = std::find_if(righe.begin(), righe.end(), [&tabella](const db::TabellaRecuperata& x) {
        return !x.vista && !x.nome.isEmpty() && x.nome.compare(tabella, Qt::CaseInsensitive) == 0;
    });
    if (t == righe.end()) {
        db::TabellaRecuperata n;
        n.nome = tabella;
        n.elencata = false;
        n.creata = false;
        t = righe.insert(righe.end(), std::move(n));
    }
    t->tralasciati << oggetto;
}

} // namespace

QString murvex::DescrizioneRecupero(const std::vector<db::TabellaRecuperata>& tabelle) {
    QStringList guaste;
    int intere = 0;
    // An empty value (a row with none in those columns) names no row: not listed.
    const auto elenco = [](const QString& colonna, const QStringList& chiavi) {
        QStringList nomi;
        for (const QString& k : chiavi)
            if (!k.isEmpty()) nomi << k;
        if (nomi.isEmpty()) return QString();
        return QStringLiteral(" (") + colonna + QStringLiteral(": ") + nomi.join(QStringLiteral(", ")) +
               (chiavi.size() >= 20 ? QStringLiteral(", ...") : QString()) + QLatin1Char(')');
    };
    for (const db::TabellaRecuperata& t : tabelle) {
        const auto tralasciati = [&t](const QString& anche) {
            return t.tralasciati.isEmpty() ? QString()
                                           : (t.tralasciati.size() == 1 ? QStringLiteral("; tralasciato") + anche +
                                                                              QStringLiteral(" [")
                                                                        : QStringLiteral("; tralasciati") + anche +
                                                                              QStringLiteral(" [")) +
                                                 t.tralasciati.join(QStringLiteral("], [")) + QLatin1Char(']');
        };
        if (!t.creata) {
            if (t.vista)
                guaste << QStringLiteral("[") + t.nome +
                              QStringLiteral("]: la vista non è stata ricreata: la sua definizione nell'archivio, "
                                             "danneggiato, non si legge o legge una tabella che non vi è più elencata");
            else if (t.nome.isEmpty())
                guaste << QStringLiteral("L'elenco delle tabelle dell'archivio è danneggiato: tabelle, con le loro "
                                         "righe, indici o viste che vi erano elencati possono essere perduti (quali non "
                                         "si può dire senza le definizioni del programma)");
            else
                guaste << QStringLiteral("[") + t.nome +
                              (t.elencata ? QStringLiteral("]: la sua definizione nell'archivio, danneggiato, non si "
                                                           "legge: la tabella non è stata creata, le sue righe sono "
                                                           "perdute (quante non si può dire)")
                                          : QStringLiteral("]: la tabella non è più nell'elenco dell'archivio, "
                                                           "danneggiato, e non se ne conosce la definizione: non è stata "
                                                           "creata, le sue righe sono perdute (quante non si può dire)")) +
                              tralasciati(QStringLiteral(" anche"));
            continue;
        }
        if (!t.elencata) {
            guaste << QStringLiteral("[") + t.nome +
                          (t.recuperate == 0
                               ? QStringLiteral("]: la tabella non è più nell'elenco dell'archivio, danneggiato: le sue "
                                                "righe sono perdute (quante non si può dire); è stata creata di nuovo, vuota")
                               : QStringLiteral("]: la tabella non è più nell'elenco dell'archivio, danneggiato: ") +
                                     Numero(t.recuperate) +
                                     (t.recuperate == 1 ? QStringLiteral(" riga ritrovata") : QStringLiteral(" righe ritrovate")) +
                                     QStringLiteral(" fra le sue pagine, perdute forse altre (quante non si può dire)"));
            continue;
        }
        // Whole only when every page read, no index of it disagrees with its rows and the
        // last good copy holds not far more.
        const bool pocheRighe = MoltoMenoDellaCopia(t);
        if (t.pagineIllegibili == 0 && t.perdute == 0 && t.messeDaParte == 0 && t.indiciRicostruiti.isEmpty() &&
            t.tralasciati.isEmpty() && !pocheRighe) {
            ++intere;
            continue;
        }
        QString riga = QStringLiteral("[") + t.nome + QStringLiteral("]: ") + Numero(t.recuperate) +
                       (t.recuperate == 1 ? QStringLiteral(" riga recuperata") : QStringLiteral(" righe recuperate"));
        if (pocheRighe)
            riga += QStringLiteral(", l'ultima copia di sicurezza del ") + t.dataCopia + QStringLiteral(" ne ha ") +
                    Numero(t.righeCopia);
        if (t.messeDaParte > 0) {
            // Kept in the recovered company, with why each row is there.
            riga += QStringLiteral(", ") + Numero(t.messeDaParte) +
                    (t.messeDaParte == 1 ? QStringLiteral(" messa da parte") : QStringLiteral(" messe da parte")) +
                    QStringLiteral(" nella tabella [") + t.tabellaMesseDaParte + QLatin1Char(']');
            if (!t.chiaviMesseDaParte.isEmpty()) riga += elenco(t.colonnaChiave, t.chiaviMesseDaParte);
        }
        if (t.perdute > 0) {
            riga += QStringLiteral(", ") + Numero(t.perdute) + (t.perdute == 1 ? QStringLiteral(" perduta") : QStringLiteral(" perdute"));
            if (!t.chiaviPerdute.isEmpty()) riga += elenco(t.colonnaChiave, t.chiaviPerdute);
        } else if (t.perdute < 0 && t.senzaTestimoni) {
            riga += QStringLiteral(", perdute forse altre, o tornate righe cancellate (quante non si può dire: nessun "
                                   "indice della tabella ne conferma le righe)");
        } else if (t.perdute < 0 && t.pagineIllegibili == 0) {
            riga += QStringLiteral(", perdute forse altre (quante non si può dire: le pagine della tabella non si leggono "
                                   "nel loro ordine)");
        } else if (t.perdute < 0) {
            riga += QStringLiteral(", perdute le righe di ") + Numero(t.pagineIllegibili) +
                    (t.pagineIllegibili == 1 ? QStringLiteral(" pagina illeggibile") : QStringLiteral(" pagine illeggibili")) +
                    QStringLiteral(" (quante non si può dire: nessun indice della tabella si legge)");
        } else if (pocheRighe) {
            riga += QStringLiteral(", perdute forse altre (quante non si può dire)");
        } else {
            riga += QStringLiteral(", nessuna perduta");
        }
        if (!t.indiciRicostruiti.isEmpty())
            riga += (t.indiciRicostruiti.size() == 1 ? QStringLiteral("; ricostruito l'indice ")
                                                     : QStringLiteral("; ricostruiti gli indici ")) +
                    t.indiciRicostruiti.join(QStringLiteral(", ")) +
                    (t.indiciRicostruiti.size() == 1 ? QStringLiteral(", illeggibile o discorde dalla tabella")
                                                     : QStringLiteral(", illeggibili o discordi dalla tabella"));
        if (!t.tralasciati.isEmpty())
            riga += tralasciati(QString()) + QStringLiteral(": la definizione nell'archivio, danneggiato, non si legge");
        guaste << riga;
    }
    QString testo = guaste.join(QStringLiteral("\r"));
    if (intere > 0) {
        const QString tutte = guaste.isEmpty()
                                  ? (intere == 1 ? QStringLiteral("Tutte le righe della tabella sono state recuperate.")
                                                 : QStringLiteral("Tutte le righe delle %1 tabelle sono state recuperate."))
                                  : (intere == 1 ? QStringLiteral("Tutte le righe dell'altra tabella sono state recuperate.")
                                                 : QStringLiteral("Tutte le righe delle altre %1 tabelle sono state recuperate."));
        testo += (testo.isEmpty() ? QString() : QStringLiteral("\r")) + (intere == 1 ? tutte : tutte.arg(intere));
    }
    return testo;
}

bool murvex::RecuperoCompleto(const std::vector<db::TabellaRecuperata>& tabelle) {
    for (const db::TabellaRecuperata& t : tabelle)
        if (!t.creata || !t.elencata || t.perdute != 0 || t.messeDaParte > 0 || !t.tralasciati.isEmpty() ||
            MoltoMenoDellaCopia(t))
            return false;
    return true;
}

bool murvex::MoltoMenoDellaCopia(const db::TabellaRecuperata& t) {
    return t.righeCopia > 0 && t.recuperate * 2 < t.righeCopia;
}

void murvex::ConfrontaConLaCopia(const QString& copia, const QString& password,
                                 std::vector<db::TabellaRecuperata>& tabelle) {
    if (copia.trimmed().isEmpty() || !QFileInfo(copia).isFile()) return;
    const QString data = QFileInfo(copia).lastModified().toString(QStringLiteral("dd/MM/yyyy"));
    try {
        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(copia.trimmed(), password);
        for (db::TabellaRecuperata& t : tabelle) {
            if (murvex::NomeMemorizzato(*cn, "table", t.nome).isEmpty()) continue;
            t.righeCopia = cn->Scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(db::NomeCitato(t.nome)))
                               .toLong();
            t.dataCopia = data;
        }
        cn->Close();
    } catch (const RuntimeError&) {
        // A copy that cannot be read says nothing.
    }
}

QString murvex::NomeLibero(const QString& base) {
    for (int n = 1; n < 1000; ++n) {
        const QString nome = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".BAK");
        if (!QFileInfo::exists(nome)) return nome;
    }
    return base + QStringLiteral(".BAK");
}

namespace {
void passo(const char* nome) {
    db::NotaTempo(nome);
    if (clsMurvex::PassoAllineamento) clsMurvex::PassoAllineamento(nome);
}

std::function<int(const char*, const char*)>& CollegamentoFisso() {
    static std::function<int(const char*, const char*)> f;
    return f;
}
int collega(const char* da, const char* a) { return CollegamentoFisso() ? CollegamentoFisso()(da, a) : ::link(da, a); }
} // namespace

void murvex::ImpostaCollegamentoFisso(std::function<int(const char*, const char*)> f) { CollegamentoFisso() = std::move(f); }

QString murvex::CollegaConNomeLibero(const QString& file, const QString& base) {
    const QByteArray da = QFile::encodeName(file);
    for (int n = 1; n < 1000; ++n) {
        const QString nome = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".BAK");
        if (collega(da.constData(), QFile::encodeName(nome).constData()) == 0) return nome;
        if (errno != EEXIST) return QString();
    }
    return QString();
}

QString murvex::SpostaConNomeLibero(const QString& file, const QString& base) {
    const QByteArray da = QFile::encodeName(file);
    for (int n = 1; n < 1000; ++n) {
        const QString nome = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".BAK");
        const QByteArray a = QFile::encodeName(nome);
        if (collega(da.constData(), a.constData()) == 0) {
            ::unlink(da.constData());
            return nome;
        }
        if (errno == EEXIST) continue;
        // No hard links on this file system (FAT, some network shares): moved instead,
        // never over a file of that name.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) return QString();
        if (::renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0) return nome;
        if (errno == EEXIST) continue;
        return QString();
    }
    return QString();
}

QString murvex::ConservaCopiaPrimaDelRecupero(const QString& archivio) {
    const QString base = TogliEstensione(QFileInfo(archivio.trimmed()).absoluteFilePath());
    const QString bak = base + QStringLiteral(".BAK");
    struct stat copia {};
    if (::stat(QFile::encodeName(bak).constData(), &copia) != 0) return QString();
    // Kept already (a recovery that stopped, and the copy not renewed since): not twice.
    const QString prefisso = base + QStringLiteral("-PRIMA-DEL-RECUPERO");
    for (int n = 1; n < 1000; ++n) {
        const QString nome = prefisso + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".BAK");
        struct stat st {};
        if (::stat(QFile::encodeName(nome).constData(), &st) != 0) break;
        if (st.st_dev == copia.st_dev && st.st_ino == copia.st_ino) return nome;
    }
    // A second name of the same file: the maintenance replaces the copy by a rename, so
    // what this name holds stays as it is.
    return CollegaConNomeLibero(bak, prefisso);
}

namespace {
// The new file (<name>-<8 hex>.RIP) and the copy of the damaged one (.DAN) of a recovery of
// `azienda` killed before its end, all but `proprio`.
void RimuoviLavoriInterrotti(const QString& azienda, const QString& proprio) {
    const QFileInfo f(murvex::TogliEstensione(azienda));
    // A copy killed before its name was given may lie under its writer's temporary name
    // where the file system has no unnamed files (".DAN.xxxxxx").
    static const QRegularExpression lavoro(QStringLiteral("^-[0-9a-f]{8}\\.(RIP|DAN(\\.[A-Za-z0-9]{6})?)$"));
    const QDir cartella = QFileInfo(azienda).absoluteDir();
    for (const QString& n : cartella.entryList({f.fileName() + QStringLiteral("-*")}, QDir::Files | QDir::Hidden)) {
        if (!lavoro.match(n.mid(f.fileName().size())).hasMatch()) continue;
        const QString p = cartella.filePath(n);
        if (!proprio.isEmpty() && (p == proprio || p.startsWith(proprio + QLatin1Char('.')))) continue;
        if (n.endsWith(QLatin1String(".RIP")))
            murvex::RimuoviArchivioEAccessori(p);
        else
            QFile::remove(p);
    }
}

// A new empty file of the recovery beside `azienda` (<name>-<8 hex>.RIP), with the company's
// permissions, for the engine to attach and fill; false when it cannot be made.
bool FileNuovoAccanto(const QString& azienda, QString& nome) {
    nome = murvex::TogliEstensione(azienda) +
           QStringLiteral("-%1.RIP").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    QFile f(nome);
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return false;
    f.setPermissions(QFileInfo(azienda).permissions());
    return true;
}
} // namespace

bool clsMurvex::RiparaDatabaseJet(const QString& Name, const QString& PwdDB, QStringList* Trovato,
                                  std::vector<db::TabellaRecuperata>* Recuperate, const QString& DBPrototipo,
                                  const MsgBarFn& objForm) {
    if (Recuperate) Recuperate->clear();
    FileDanneggiato.clear();
    const QString azienda = QFileInfo(Name.trimmed()).absoluteFilePath();
    QStringList trovato;
    db::ConnectionPtr blocco;
    // Its progress from the start to the end, weighed by the file's pages (after the lock's
    // connection, which it may count on: let go before it).
    murvex::AvanzamentoRiparazione avanzamento(objForm, std::max<qint64>(1, QFileInfo(azienda).size() / 4096));
    bool riparato = false;
    const auto esito = [&](bool ok) {
        if (Trovato) *Trovato = trovato;
        avanzamento.Fine(ok && riparato);
        return ok;
    };
    // `copie`: the second new file, of the engine's copies made beside the walk.
    QString nuovo, comEra, copie;
    // The damaged file's copy: written whole at the start, synced by a thread of its own
    // while the file is checked and made anew, named only then (a stop before leaves nothing).
    struct CopiaConservata {
        std::unique_ptr<ScritturaFile> file;
        std::thread sincronizza;
        int errore = 0;
        void Attendi() {
            if (sincronizza.joinable()) sincronizza.join();
        }
        // Never committed: dropped.
        ~CopiaConservata() { Attendi(); }
    } copiaDanno;
    // The damaged file's whole check on a connection of its own, beside the reading of its
    // indexes: joined on every path before the lock's connection goes.
    struct ControlloInDisparte {
        std::thread filo;
        QStringList trovato;
        QString errore;     // why it could not be run there: it is run on the lock's connection
        bool atteso = false;
        // What the thread publishes for the window's thread: how far it went, and its end.
        std::atomic<int> millesimi{0};
        std::atomic<bool> finito{false};
        void Attendi() {
            if (filo.joinable()) filo.join();
        }
        ~ControlloInDisparte() { Attendi(); }
    } controllo;
    // What the check of the damaged file gives when it does not speak for the walk: it found
    // nothing (the slower checks asked next), or it could not be run beside it.
    struct ControlloDaRifare {};
    try {
        if (!QFileInfo(azienda).isFile()) return esito(false);
        // The file as it was, taken before anything of the recovery writes into it (the
        // opening may give the file its id, which goes through the log; the first write
        // fills a file cut inside a page up to whole pages): its size, so the page the
        // cut runs through is read as lost and never as a row padded with zeros, unless
        // its log held frames that may hold that page; and its bytes, kept as the
        // damaged file. With frames in its log the file is whole only with them: it is
        // kept once the log is emptied into it, under the lock.
        const qint64 dimensione =
            db::registrolog::LogConFrame(azienda) ? -1 : QFileInfo(azienda).size();
        const auto conserva = [&] {
            const QString copia = murvex::TogliEstensione(azienda) +
                                  QStringLiteral("-%1.DAN").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
            QString messaggio;
            copiaDanno.file = std::make_unique<ScritturaFile>(copia, ScritturaFile::Modo::Sostituisci,
                                                              ScritturaFile::Destinazione::FileAzienda);
            const AvanzamentoCopia copiati(avanzamento.Copia());
            if (!ScritturaFile::CopiaSenzaChiudere(azienda, *copiaDanno.file, &messaggio))
                throw RuntimeError(3146, QStringLiteral("Impossibile conservare il file danneggiato: ") + messaggio);
            comEra = copia;
        };
        if (dimensione >= 0) conserva();
        // A file cut short opens as well: the pages it still has are recovered.
        blocco = db::ApriPerRecupero(azienda, PwdDB);
        // Nobody else may read or write the file while it is made anew and replaced;
        // its pages are read as they are in it, the log emptied into it first. True when
        // the log is all in the file.
        const auto blocca = [&] {
            blocco->SetBusyTimeout(1000);
            blocco->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            blocco->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
            blocco->Execute(QStringLiteral("COMMIT"));
            db::ResultSet rs;
            blocco->Query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, rs);
            return rs.rows == 1 && rs.at(0, 0).toLong() == 0 && rs.at(0, 1).toLong() == rs.at(0, 2).toLong();
        };
        // The opening's whole check first: what it finds is damage, at a fraction of the
        // integrity check's time; only a file it finds sound is asked of that check too.
        const auto controlla = [&](bool completo = true) {
            trovato = completo ? db::ControlloCompleto(*blocco, azienda, QString(), avanzamento.Controllo()) : QStringList();
            if (trovato.isEmpty()) {
                trovato = avanzamento.ControlloMotore(*blocco);
            }
            if (trovato.isEmpty()) trovato = db::ControlloRapido(*blocco);
            return !trovato.isEmpty();
        };
        // A file of whole pages, its log of no frames, held by the lock's connection: its
        // bytes are all in the file and no one changes them, so a second connection of
        // this process reads them as they are, with no lock and no log of its own (the
        // engine keeps its descriptor until the lock goes), while the lock's connection
        // reads the indexes. A file cut short is read only as the recovery opens it.
        bool inDisparte = false;
        if (dimensione >= 0 && dimensione == db::SqliteFileSize(*blocco)) {
            const QByteArray testata = db::SqliteFileBytes(*blocco, 0, 100);
            const auto be32 = [&testata](int i) {
                return quint32(quint8(testata[i])) << 24 | quint32(quint8(testata[i + 1])) << 16 |
                       quint32(quint8(testata[i + 2])) << 8 | quint32(quint8(testata[i + 3]));
            };
            const qint64 pagina = testata.size() < 100 ? 0 : (be32(16) >> 16) == 1 ? 65536 : qint64(be32(16) >> 16);
            inDisparte = pagina >= 512 && dimensione % pagina == 0 &&
                         (be32(92) != be32(24) || qint64(be32(28)) * pagina == dimensione);
        }
        if (inDisparte) {
            try {
                inDisparte = blocca();
            } catch (const RuntimeError&) {
                // Another workstation in it: checked as it is first, as a sound file
                // needs no lock; held after.
                blocco->Close();
                blocco = db::ApriPerRecupero(azienda, PwdDB);
                inDisparte = false;
                if (!controlla()) {
                    blocco->Close();
                    return esito(true);
                }
                blocca();
            }
            if (!inDisparte && !controlla()) {
                blocco->Close();
                return esito(true);
            }
        } else {
            if (!controlla()) {
                blocco->Close();
                return esito(true);
            }
            blocca();
        }
        // So held, the file is read by a second connection for the engine's copies too.
        const bool tenuto = inDisparte;
        if (inDisparte) {
            try {
                avanzamento.Accanto(&controllo.millesimi);
                passo("filo");
                controllo.filo = std::thread([&controllo, azienda, PwdDB] {
                    struct Finito {
                        std::atomic<bool>& f;
                        ~Finito() { f.store(true); }
                    } finito{controllo.finito};
                    try {
                        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(azienda, PwdDB);
                        // Each page is read once: a small cache, so the repair's memory stays as it was.
                        cn->Execute(QStringLiteral("PRAGMA cache_size = -2048"));
                        passo("accanto");
                        // Only published: the window's thread shows it.
                        controllo.trovato = db::ControlloCompletoInDisparte(
                            *cn, azienda, [&controllo](int m) { controllo.millesimi.store(m, std::memory_order_relaxed); });
                        cn->Close();
                    } catch (const RuntimeError& e) {
                        controllo.errore = e.Description();
                    } catch (const std::exception& e) {
                        controllo.errore = QString::fromLocal8Bit(e.what());
                    } catch (...) {
                        controllo.errore = QStringLiteral("errore sconosciuto");
                    }
                });
            } catch (const std::system_error& e) {
                // No thread to be had: checked on the lock's connection when the walk asks.
                controllo.errore = QString::fromLocal8Bit(e.what());
                controllo.finito = true;
            }
        }
        // Waited for where the walk first needs what it found.
        const auto difetti = [&]() -> QStringList {
            if (!inDisparte || controllo.atteso) return trovato;
            // The window painted with the check's figure while it ends.
            avanzamento.AttendiControllo([&controllo] { return controllo.finito.load(); });
            controllo.Attendi();
            avanzamento.Accanto(nullptr);
            controllo.atteso = true;
            passo("controllo");
            if (!controllo.errore.isEmpty() || controllo.trovato.isEmpty()) throw ControlloDaRifare{};
            trovato = controllo.trovato;
            return trovato;
        };
        // A recovery that runs holds the file so: the work files of this company's beside it
        // were left by one that was killed.
        RimuoviLavoriInterrotti(azienda, comEra);
        if (comEra.isEmpty()) conserva();
        // To the disk while the file is read, not left to the system to write with the new
        // file; only once the file is held, as the opening's own writes beside the file
        // would wait behind it.
        try {
            const int fd = copiaDanno.file->handle();
            copiaDanno.sincronizza = std::thread([fd, &copiaDanno] { copiaDanno.errore = ::fdatasync(fd) == 0 ? 0 : errno; });
        } catch (const std::system_error&) {
            // No thread to be had: synced when it is closed.
        }
        passo("conservata");
        // The work of the recovery on disk, the sorts of the indexes made anew too: what it
        // keeps in memory does not grow with the rows.
        blocco->Execute(QStringLiteral("PRAGMA temp_store = FILE"));
        // The engine sorts in memory up to the main file's cache before it writes the runs.
        blocco->Execute(QStringLiteral("PRAGMA main.cache_size = -8192"));
        // Its runs sorted by helper threads while it reads the table: each its own buffer of
        // that size, so the bound stays fixed; one core left to the reading.
        blocco->Execute(QStringLiteral("PRAGMA threads = %1")
                            .arg(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 4)));
        // The new file made beside the company. A table the walk proves untouched is copied
        // by the engine itself, its records and index entries as they are; should the
        // engine fail to copy one (a page it cannot read that the walk could), the file is
        // made again with every table written row by row.
        struct CopiaNonRiuscita {};
        const auto costruisci = [&](bool diretta) {
            // Named as the repair's own only once made: a name taken already is not removed.
            QString fatto;
            if (!FileNuovoAccanto(azienda, fatto))
                throw RuntimeError(3146, QStringLiteral("Impossibile creare il file ") + fatto);
            nuovo = fatto;
            blocco->Execute(QStringLiteral("ATTACH DATABASE ? AS nuovo"), {Variant(nuovo)});
            blocco->Execute(QStringLiteral("PRAGMA nuovo.page_size = ") +
                            vb::AsText(blocco->Scalar(QStringLiteral("PRAGMA main.page_size"))));
            blocco->Execute(QStringLiteral("PRAGMA nuovo.journal_mode = OFF"));
            blocco->Execute(QStringLiteral("PRAGMA nuovo.synchronous = OFF"));
            avanzamento.Costruzione(*blocco);
            // Each object once: a page of the schema written over another of its pages names
            // some of them twice.
            const auto oggetti = [&](const char* tipo) {
                std::vector<murvex::Oggetto> v;
                QSet<QString> visti;
                for (const murvex::Oggetto& o : murvex::Oggetti(*blocco, QString::fromLatin1(tipo)))
                    if (!o.nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && !o.sql.isEmpty() &&
                        !visti.contains(o.nome.toLower())) {
                        visti.insert(o.nome.toLower());
                        v.push_back(o);
                    }
                return v;
            };
            std::vector<murvex::Oggetto> tabelle = oggetti("table");
            std::vector<db::CopieInDisparte::Tabella> daCopiare;
            // A table whose statement the damaged file garbled, and the program does not define:
            // not made, and named.
            std::vector<db::TabellaRecuperata> nonFatte;
            // The program's definitions, opened when first needed, closed while the walk runs.
            db::ConnectionPtr definizioni;
            const auto prototipo = [&]() -> db::Connection* {
                if (!definizioni && !DBPrototipo.trimmed().isEmpty() && QFileInfo(DBPrototipo.trimmed()).isFile())
                    definizioni = db::Connection::OpenFileWithoutLog(DBPrototipo.trimmed());
                return definizioni.get();
            };
            for (auto t = tabelle.begin(); t != tabelle.end();) {
                db::Connection* suo = prototipo();
                if (suo && murvex::NomeMemorizzato(*suo, "table", t->nome).isEmpty()) suo = nullptr;
                QString sql = suo ? NomiDelProgramma(*blocco, *suo, *t) : t->sql;
                if (!FaiNelNuovo(*blocco, sql, "table") &&
                    !(suo && FaiNelNuovo(*blocco, sql = DefinizioneDelProgramma(*suo, "table", t->nome), "table"))) {
                    db::TabellaRecuperata n;
                    n.nome = t->nome;
                    n.creata = false;
                    nonFatte.push_back(std::move(n));
                    t = tabelle.erase(t);
                    continue;
                }
                daCopiare.push_back({t->nome, NelloSchemaNuovo(sql, "table"), {}, {}, false});
                ++t;
            }
            if (definizioni) definizioni->Close();
            definizioni.reset();
            // The statements of a table's indexes the file lists, each once, made in `schema`.
            QSet<QString> elencati;
            for (const murvex::Oggetto& i : oggetti("index")) elencati.insert(i.nome.toLower());
            const auto indiciDi = [&](const QString& tabella, const QString& schema, QStringList& nomiSuoi) {
                QStringList suoi;
                nomiSuoi.clear();
                for (const murvex::Oggetto& i : murvex::Oggetti(*blocco, QStringLiteral("index"), tabella))
                    if (elencati.contains(i.nome.toLower()) && !nomiSuoi.contains(i.nome.toLower())) {
                        suoi << NelloSchemaNuovo(i.sql, "index", schema);
                        nomiSuoi << i.nome.toLower();
                    }
                return suoi;
            };
            // The same, but for those the walk found did not read as one index: made again
            // after the table is copied.
            const auto indiciCopiati = [&](const db::TabellaRecuperata& t, const QString& schema, QStringList& nomiSuoi) {
                QStringList suoi = indiciDi(t.nome, schema, nomiSuoi);
                QSet<QString> rifatti;
                for (const QString& n : t.indiciRicostruiti) rifatti.insert(n.toLower());
                for (qsizetype i = nomiSuoi.size() - 1; i >= 0; --i)
                    if (rifatti.contains(nomiSuoi[i])) {
                        suoi.removeAt(i);
                        nomiSuoi.removeAt(i);
                    }
                return suoi;
            };
            // While the walk judges them, every table with row ids is copied by the engine
            // into a second new file, by a second connection of the file held: those proved
            // untouched are there already when the walk ends (the others are thrown away).
            std::optional<db::CopieInDisparte> inParallelo;
            if (diretta && tenuto) {
                for (db::CopieInDisparte::Tabella& t : daCopiare) {
                    QStringList nomiSuoi;
                    try {
                        t.indici = indiciDi(t.nome, QStringLiteral("nuovo"), nomiSuoi);
                        t.nomiIndici = nomiSuoi;
                        t.copiare = !t.crea.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
                    } catch (const RuntimeError&) {
                        // An index the file names and cannot be made: met again where every index is made.
                    }
                }
                if (FileNuovoAccanto(azienda, copie)) {
                    inParallelo.emplace();
                    QStringList copiate;
                    for (const db::CopieInDisparte::Tabella& t : daCopiare)
                        if (t.copiare) copiate << t.nome;
                    if (!inParallelo->Avvia(azienda, PwdDB, copie,
                                            blocco->Scalar(QStringLiteral("PRAGMA main.page_size")).toLong(),
                                            std::move(daCopiare),
                                            [&avanzamento](db::Connection& c) { avanzamento.ContaAccanto(c, true); },
                                            [&avanzamento](bool disfatta) { avanzamento.CopiaAccanto(disfatta); }))
                        inParallelo.reset();
                    else
                        avanzamento.CopieAccanto(copiate);
                    if (!inParallelo) QFile::remove(copie);
                }
                // A name not made here (one taken already) is never removed.
                if (!inParallelo) copie.clear();
            }
            // The rows page by page from each table's tree: a damaged page loses its own
            // rows only, and no index of the damaged file is read for them.
            QStringList nomi;
            for (const murvex::Oggetto& t : tabelle)
                if (!t.sql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive)) nomi << t.nome;
            // The program's own definitions are a witness too: with the file's schema damaged,
            // a table the program defines that the file no longer lists went with it. It is
            // made anew, its tree looked for among the pages no tree reaches, and named.
            QStringList mancanti;
            std::vector<murvex::Oggetto> indiciMancanti;
            if (!DBPrototipo.trimmed().isEmpty() && QFileInfo(DBPrototipo.trimmed()).isFile() &&
                !db::SchemaIntero(*blocco)) {
                const db::ConnectionPtr prototipo = db::Connection::OpenFileWithoutLog(DBPrototipo.trimmed());
                for (const murvex::Oggetto& t : murvex::Oggetti(*prototipo, QStringLiteral("table"))) {
                    if (t.nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || t.sql.isEmpty() ||
                        !murvex::NomeMemorizzato(*blocco, "table", t.nome).isEmpty())
                        continue;
                    blocco->Execute(NelloSchemaNuovo(t.sql, "table"));
                    for (const murvex::Oggetto& i : murvex::Oggetti(*prototipo, QStringLiteral("index"), t.nome))
                        if (!i.sql.isEmpty()) indiciMancanti.push_back(i);
                    mancanti << t.nome;
                }
                prototipo->Close();
            }
            // The new file made of the engine's copies, when they hold more than the walk wrote:
            // each table the walk proved untouched as the thread copied it (as many rows as the
            // walk read), every other one as the walk wrote it, moved by the engine from the
            // first file, which then goes. False, the first file as it was, where that cannot be.
            struct AltraVia {};
            const auto componi = [&](const db::CopieInDisparte& fatte, const std::vector<db::TabellaRecuperata>& lette,
                                     QSet<QString>& indiciFatti) {
                const auto pagine = [&](const QString& schema) {
                    return blocco->Scalar(QStringLiteral("PRAGMA %1.page_count").arg(schema)).toLong() -
                           blocco->Scalar(QStringLiteral("PRAGMA %1.freelist_count").arg(schema)).toLong();
                };
                if (pagine(QStringLiteral("nuovo")) >= fatte.Pagine()) return false;
                avanzamento.Composizione(pagine(QStringLiteral("nuovo")));
                blocco->Execute(QStringLiteral("ATTACH DATABASE ? AS finale"), {Variant(copie)});
                QSet<QString> fatti;
                try {
                    blocco->Execute(QStringLiteral("PRAGMA finale.journal_mode = OFF"));
                    blocco->Execute(QStringLiteral("PRAGMA finale.synchronous = OFF"));
                    db::ResultSet rs;
                    blocco->Query(QStringLiteral("SELECT name, sql FROM nuovo.sqlite_master WHERE type = 'table' AND "
                                                 "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                                  {}, rs);
                    for (size_t r = 0; r < rs.rows; ++r) {
                        const QString nome = rs.at(r, 0).toString();
                        const QString citato = QString::fromUtf8(db::NomeCitato(nome));
                        const auto t = std::find_if(lette.begin(), lette.end(),
                                                    [&nome](const db::TabellaRecuperata& x) { return x.nome == nome; });
                        const qint64 copiate = fatte.Copiate(nome);
                        QStringList nomiSuoi;
                        if (t != lette.end() && t->copiabile) {
                            // The thread's copy serves when every index it holds is one the walk
                            // believed (it left out at least those that did not read whole).
                            const QStringList senza = fatte.Tralasciati(nome);
                            const bool serve = std::all_of(t->indiciRicostruiti.begin(), t->indiciRicostruiti.end(),
                                                           [&senza](const QString& i) {
                                                               return senza.contains(i.toLower());
                                                           });
                            if (copiate >= 0 && serve) {
                                if (copiate != t->recuperate) throw CopiaNonRiuscita{};
                                avanzamento.CopiataAccanto(nome);
                                indiciDi(nome, QStringLiteral("finale"), nomiSuoi);
                                for (const QString& i : std::as_const(nomiSuoi))
                                    if (!senza.contains(i)) fatti.insert(i);
                                continue;
                            }
                            if (copiate >= 0 && !t->scritte) throw CopiaNonRiuscita{};
                        }
                        if (t != lette.end() && t->copiabile && copiate < 0) {
                            bool copiata = false;
                            avanzamento.CopiaTabella(nome);
                            try {
                                copiata = db::CopiaDiretta(*blocco, nome, QStringLiteral("finale"),
                                                           indiciCopiati(*t, QStringLiteral("finale"), nomiSuoi),
                                                           t->recuperate);
                            } catch (const RuntimeError&) {
                                throw CopiaNonRiuscita{};
                            }
                            if (!copiata && !t->scritte) throw CopiaNonRiuscita{};
                            if (copiata) {
                                for (const QString& i : std::as_const(nomiSuoi)) fatti.insert(i);
                                continue;
                            }
                        }
                        // As the walk wrote it; what the thread copied of it goes, its indexes
                        // made again after the rows as every written table's.
                        if (copiate >= 0) {
                            blocco->Execute(QStringLiteral("DELETE FROM finale.") + citato);
                            db::ResultSet suoi;
                            blocco->Query(QStringLiteral("SELECT name FROM finale.sqlite_master WHERE type = 'index' AND "
                                                         "tbl_name = ? AND sql IS NOT NULL"),
                                          {Variant(nome)}, suoi);
                            for (size_t i = 0; i < suoi.rows; ++i)
                                blocco->Execute(QStringLiteral("DROP INDEX finale.") +
                                                QString::fromUtf8(db::NomeCitato(suoi.at(i, 0).toString())));
                        }
                        if (vb::CLng(blocco->Scalar(QStringLiteral("SELECT count(*) FROM finale.sqlite_master WHERE "
                                                                   "type = 'table' AND name = ?"),
                                                    {Variant(nome)})) == 0)
                            blocco->Execute(NelloSchemaNuovo(rs.at(r, 1).toString(), "table", QStringLiteral("finale")));
                        // Row by row with its row id (the engine's copy into a table with no index
                        // would number its rows anew); its values as the walk wrote them.
                        db::ResultSet colonne;
                        blocco->Query(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?, 'nuovo')"),
                                      {Variant(nome)}, colonne);
                        QStringList nomi;
                        for (size_t c = 0; c < colonne.rows; ++c) {
                            if (colonne.at(c, 1).toLong() != 0) throw AltraVia{};
                            nomi << QString::fromUtf8(db::NomeCitato(colonne.at(c, 0).toString()));
                        }
                        if (nomi.isEmpty()) throw AltraVia{};
                        if (!rs.at(r, 1).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
                            nomi.prepend(QStringLiteral("rowid"));
                        blocco->Execute(QStringLiteral("INSERT INTO finale.%1 (%2) SELECT %2 FROM nuovo.%1")
                                            .arg(citato, nomi.join(QStringLiteral(", "))));
                    }
                } catch (const AltraVia&) {
                    blocco->Execute(QStringLiteral("DETACH DATABASE finale"));
                    return false;
                }
                blocco->Execute(QStringLiteral("DETACH DATABASE nuovo"));
                murvex::RimuoviArchivioEAccessori(nuovo);
                blocco->Execute(QStringLiteral("DETACH DATABASE finale"));
                nuovo = copie;
                copie.clear();
                blocco->Execute(QStringLiteral("ATTACH DATABASE ? AS nuovo"), {Variant(nuovo)});
                blocco->Execute(QStringLiteral("PRAGMA nuovo.journal_mode = OFF"));
                blocco->Execute(QStringLiteral("PRAGMA nuovo.synchronous = OFF"));
                passo("composta");
                indiciFatti = fatti;
                return true;
            };
            std::vector<db::TabellaRecuperata> righe;
            try {
                // The indexes read on connections like the check's beside the lock's, where it may run.
                std::function<db::ConnectionPtr()> lettore;
                if (inDisparte)
                    lettore = [azienda, PwdDB, &avanzamento] {
                        const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(azienda, PwdDB);
                        cn->Execute(QStringLiteral("PRAGMA cache_size = -2048"));
                        avanzamento.ContaAccanto(*cn);
                        return cn;
                    };
                // An index a reading finds the engine cannot read through: the copies beside
                // told at once, so a copy of its table that would fail there stops now.
                db::CopieInDisparte* accanto = inParallelo ? &*inParallelo : nullptr;
                righe = db::RecuperaTabelle(*blocco, nomi, QStringLiteral("nuovo"), dimensione, mancanti, difetti, diretta,
                                            &avanzamento, lettore, [accanto](const QString& t, const QString& i) {
                                                if (accanto) accanto->NonSiLegge(t, i);
                                            });
            } catch (const db::TabellaNonIntatta&) {
                throw CopiaNonRiuscita{};
            }
            righe.insert(righe.end(), nonFatte.begin(), nonFatte.end());
            // Before the counters are set: the engine's copy moves a table's on.
            QSet<QString> indiciFatti;
            bool nelleCopie = false;
            if (inParallelo) {
                // Each table it copies the lock's connection would copy now, as long.
                avanzamento.AttendiCopie([&inParallelo] { return inParallelo->Finita(); });
                const bool riuscite = inParallelo->Attendi();
                passo("copiate");
                nelleCopie = riuscite && componi(*inParallelo, righe, indiciFatti);
                if (!nelleCopie) {
                    murvex::RimuoviArchivioEAccessori(copie);
                    copie.clear();
                }
            }
            if (diretta && !nelleCopie) {
                for (const db::TabellaRecuperata& t : righe) {
                    if (!t.copiabile) continue;
                    QStringList nomiSuoi;
                    const QStringList suoi = indiciCopiati(t, QStringLiteral("nuovo"), nomiSuoi);
                    bool copiata = false;
                    avanzamento.CopiaTabella(t.nome);
                    try {
                        copiata = db::CopiaDiretta(*blocco, t.nome, QStringLiteral("nuovo"), suoi, t.recuperate);
                    } catch (const RuntimeError&) {
                        throw CopiaNonRiuscita{};
                    }
                    // A table read without writing its rows has them only so.
                    if (!copiata && !t.scritte) throw CopiaNonRiuscita{};
                    if (copiata)
                        for (const QString& i : std::as_const(nomiSuoi)) indiciFatti.insert(i);
                }
            }
            // A table without row ids (none of the program's) is a tree of another kind:
            // read by a scan, whole only when it reads in its key's order.
            for (const murvex::Oggetto& t : tabelle)
                if (!nomi.contains(t.nome)) righe.push_back(db::RecuperaSenzaRowid(*blocco, t.nome, QStringLiteral("nuovo")));
            if (!murvex::NomeMemorizzato(*blocco, "table", QStringLiteral("sqlite_sequence")).isEmpty()) {
                blocco->Execute(QStringLiteral("DELETE FROM nuovo.sqlite_sequence"));
                try {
                    blocco->Execute(QStringLiteral("INSERT INTO nuovo.sqlite_sequence SELECT * FROM main.sqlite_sequence"));
                } catch (const RuntimeError&) {
                    // Its page lost: the engine numbers each table on from its highest row kept,
                    // as it does for a table the list does not name.
                    blocco->Execute(QStringLiteral("DELETE FROM nuovo.sqlite_sequence"));
                }
            }
            QSet<QString> indiciElencati;
            for (const char* tipo : {"index", "view", "trigger"})
                for (const murvex::Oggetto& o : oggetti(tipo)) {
                    if (indiciFatti.contains(o.nome.toLower()) && qstrcmp(tipo, "index") == 0) {
                        indiciElencati.insert(o.nome.toLower());
                        continue;
                    }
                    if (qstrcmp(tipo, "index") == 0) {
                        avanzamento.Indice(o.nome);
                        db::NotaTempo("indice", o.nome);
                    }
                    // Its statement garbled: the program's own, where it defines one of that name.
                    // Of a table the damaged list lost and nothing made again, or garbled past
                    // that: left out, and named.
                    if (!FaiNelNuovo(*blocco, o.sql, tipo) &&
                        !(prototipo() && FaiNelNuovo(*blocco, DefinizioneDelProgramma(*prototipo(), tipo, o.nome), tipo))) {
                        if (qstrcmp(tipo, "view") != 0) {
                            Tralascia(righe, o.tabella, o.nome);
                            continue;
                        }
                    } else if (qstrcmp(tipo, "index") == 0) {
                        indiciElencati.insert(o.nome.toLower());
                    }
                    if (qstrcmp(tipo, "view") == 0 && (!NelNuovo(*blocco, o.nome) || !SiLegge(*blocco, o.nome))) {
                        if (NelNuovo(*blocco, o.nome))
                            blocco->Execute(QStringLiteral("DROP VIEW nuovo.") + QString::fromUtf8(db::NomeCitato(o.nome)));
                        db::TabellaRecuperata v;
                        v.nome = o.nome;
                        v.creata = false;
                        v.vista = true;
                        righe.push_back(std::move(v));
                    }
                }
            // Without the program's definitions, a damaged list may have lost tables nothing names.
            if (DBPrototipo.trimmed().isEmpty() || !QFileInfo(DBPrototipo.trimmed()).isFile())
                if (!db::SchemaIntero(*blocco)) {
                    db::TabellaRecuperata ignote;
                    ignote.elencata = false;
                    ignote.creata = false;
                    righe.push_back(std::move(ignote));
                }
            if (definizioni) definizioni->Close();
            definizioni.reset();
            // The indexes of the tables made anew that the file does not list still.
            for (const murvex::Oggetto& i : indiciMancanti)
                if (!indiciElencati.contains(i.nome.toLower())) blocco->Execute(NelloSchemaNuovo(i.sql, "index"));
            blocco->Execute(QStringLiteral("PRAGMA nuovo.user_version = ") +
                            vb::AsText(blocco->Scalar(QStringLiteral("PRAGMA main.user_version"))));
            blocco->Execute(QStringLiteral("DETACH DATABASE nuovo"));
            return righe;
        };
        const auto togliNuovo = [&] {
            db::ResultSet aggiunti;
            blocco->Query(QStringLiteral("PRAGMA database_list"), {}, aggiunti);
            for (size_t r = 0; r < aggiunti.rows; ++r)
                if (const QString a = aggiunti.at(r, 1).toString(); a == QLatin1String("nuovo") || a == QLatin1String("finale"))
                    blocco->Execute(QStringLiteral("DETACH DATABASE ") + a);
            murvex::RimuoviArchivioEAccessori(nuovo);
            nuovo.clear();
            if (!copie.isEmpty()) murvex::RimuoviArchivioEAccessori(copie);
            copie.clear();
        };
        const auto costruisciTutto = [&] {
            try {
                return costruisci(true);
            } catch (const CopiaNonRiuscita&) {
                togliNuovo();
                avanzamento.Ripianifica(false);
                return costruisci(false);
            }
        };
        std::vector<db::TabellaRecuperata> righe;
        try {
            righe = costruisciTutto();
        } catch (const ControlloDaRifare&) {
            // Checked on the lock's connection, as with no second one: the whole check again
            // only where it could not be run beside.
            togliNuovo();
            inDisparte = false;
            avanzamento.Ripianifica(true);
            if (!controlla(!controllo.errore.isEmpty())) {
                blocco->Close();
                return esito(true);
            }
            righe = costruisciTutto();
        }
        // The new file read whole before it takes the company's place (every page, every
        // index held against its table), as the opening reads a file that may be damaged;
        // its pages go to the disk meanwhile (it was built without syncs), so the sync
        // before the replacement finds little left to write.
        struct stat controllato {};
        {
            passo("ricostruita");
            // In the company's log mode already: its first opening as the company has no
            // file changing its mode to check.
            murvex::InModoLog(nuovo);
            const int fd = ::open(QFile::encodeName(nuovo).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fstat(fd, &controllato) != 0) {
                if (fd >= 0) ::close(fd);
                throw RuntimeError(3146, QStringLiteral("Impossibile leggere il file ") + nuovo);
            }
            int sincronizzato = 0;
            std::thread scrittura([fd, &sincronizzato] { sincronizzato = ::fdatasync(fd) == 0 ? 0 : errno; });
            QStringList difetti;
            try {
                const db::ConnectionPtr fatto = db::Connection::OpenFileWithoutLog(nuovo, PwdDB);
                difetti = db::ControlloCompletoADueFili(*fatto, azienda, QStringLiteral("archivio ricostruito"),
                                                        avanzamento.ControlloNuovo());
                fatto->Close();
            } catch (...) {
                // Closed once the engine let the file go: this close drops no lock of the engine's.
                scrittura.join();
                ::close(fd);
                throw;
            }
            // The new file's pages and the damaged file's copy on disk, then the replacement.
            avanzamento.Sostituzione();
            scrittura.join();
            ::close(fd);
            if (!difetti.isEmpty()) throw RuntimeError(3146, difetti.join(QStringLiteral("; ")));
            if (sincronizzato != 0 && sincronizzato != EINVAL && sincronizzato != EROFS)
                throw RuntimeError(3146, QStringLiteral("Impossibile scrivere il file %1: %2.")
                                             .arg(QDir::toNativeSeparators(nuovo), ScritturaFile::CausaErrore(sincronizzato)));
        }
        // The damaged file stays under another name, its bytes as they were: what the
        // rebuild could not read is still there for whoever can, and a recovery of it
        // can be run again. A damaged file an earlier recovery kept is never replaced:
        // it may hold rows this one's file no longer has.
        passo("controllata");
        // The copy whole on disk under a name of its own before it is named as kept.
        copiaDanno.Attendi();
        if (copiaDanno.errore != 0 && copiaDanno.errore != EINVAL && copiaDanno.errore != EROFS)
            throw RuntimeError(3146, QStringLiteral("Impossibile conservare il file danneggiato: ") +
                                         QStringLiteral("Impossibile scrivere il file %1: %2.")
                                             .arg(QDir::toNativeSeparators(comEra), ScritturaFile::CausaErrore(copiaDanno.errore)));
        if (!copiaDanno.file->chiudi())
            throw RuntimeError(3146, QStringLiteral("Impossibile conservare il file danneggiato: ") + copiaDanno.file->messaggio());
        const QString danneggiato =
            murvex::SpostaConNomeLibero(comEra, murvex::TogliEstensione(azienda) + QStringLiteral("-DANNEGGIATO"));
        if (danneggiato.isEmpty())
            throw RuntimeError(3146, QStringLiteral("Impossibile conservare il file danneggiato accanto a ") + azienda);
        QFile::remove(comEra);
        comEra.clear();
        FileDanneggiato = danneggiato;
        // The old file goes with the replacement (the lock's last writes are its own).
        murvex::SostituisciArchivio(*blocco, nuovo, azienda);
        blocco->Close();
        passo("riparata");
        // Read whole already, under the lock, before the rename: the company is that very
        // file now, opened once as the program opens it (its log mode and id given), and
        // its next opening need not read it whole again.
        const auto stessoFile = [&] {
            struct stat ora {};
            return ::stat(QFile::encodeName(azienda).constData(), &ora) == 0 && ora.st_dev == controllato.st_dev &&
                   ora.st_ino == controllato.st_ino;
        };
        blocco = db::Connection::OpenFile(azienda, PwdDB);
        const bool suo = stessoFile();
        blocco->Close();
        trovato.clear();
        if (!suo || !stessoFile())
            trovato << QStringLiteral("il file ") + azienda + QStringLiteral(" non è quello ricostruito");
        else if (QFileInfo::exists(db::chiusura::FileNota(azienda)))
            db::chiusura::ControlloCompletoEseguito(azienda);
        if (Recuperate) *Recuperate = std::move(righe);
        riparato = true;
        return esito(trovato.isEmpty());
    } catch (const RuntimeError& e) {
        avanzamento.Stacca();
        controllo.Attendi();
        // What the check beside found, before why the repair stopped, as when it ran first.
        if (!controllo.atteso && trovato.isEmpty()) trovato = controllo.trovato;
        if (blocco && blocco->IsOpen()) blocco->Close();
        if (!nuovo.isEmpty()) murvex::RimuoviArchivioEAccessori(nuovo);
        if (!copie.isEmpty()) murvex::RimuoviArchivioEAccessori(copie);
        if (!comEra.isEmpty()) QFile::remove(comEra);
        trovato << QStringLiteral("ricostruzione non riuscita: ") + MotivoInterruzione(e);
        return esito(false);
    }
}

} // namespace ravo
