// The alignment run: a company database brought to the structure of the prototype.
// All the work is done on a working copy beside the company file, taken under an
// exclusive lock; the copy replaces the company file in one rename at the end, so
// a failure at any step leaves the company file as it was.
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "db/Recordset.h"
#include "db/sqlite/SqliteFile.h"
#include "modMurvex.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace ravo {

std::function<void(const QString&)> clsMurvex::ApriReport;
std::function<void(const char*)> clsMurvex::PassoAllineamento;

ReportAllineamento::ReportAllineamento(const QString& path) : m_file(std::make_unique<ScritturaFile>(path)) {
    m_file->apri();
}

ReportAllineamento::~ReportAllineamento() = default;

bool ReportAllineamento::isOpen() const { return m_file->isOpen(); }

void ReportAllineamento::Riga(const QString& riga) {
    if (m_file->isOpen()) m_file->scrivi((riga + QStringLiteral("\r\n")).toUtf8());
}

bool ReportAllineamento::Chiudi() { return m_file->chiudi(); }

void ReportAllineamento::Annulla() { m_file->annulla(); }

QString ReportAllineamento::messaggio() const { return m_file->messaggio(); }

namespace murvex {

// The full path of the database file, as its name is reported.
QString PercorsoDatabase(db::Connection& cn) {
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA database_list"), cn.shared_from_this());
    QString file;
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Fields(1).Value().toString() == QLatin1String("main")) file = rs.Fields(2).Value().toString();
    rs.Close();
    return file;
}

std::vector<Oggetto> Oggetti(db::Connection& cn, const QString& tipo, const QString& tabella) {
    std::vector<Oggetto> out;
    QString sql = QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type = ? AND sql IS NOT NULL");
    std::vector<Variant> p{Variant(tipo)};
    if (!tabella.isNull()) {
        sql += QStringLiteral(" AND tbl_name = ? COLLATE NOCASE");
        p.emplace_back(tabella);
    }
    sql += QStringLiteral(" ORDER BY rowid");
    db::Recordset rs;
    rs.Open(sql, cn.shared_from_this(), db::LockType::ReadOnly, p);
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString()});
    rs.Close();
    return out;
}

QString NomeMemorizzato(db::Connection& cn, const char* tipo, const QString& nome) {
    const Variant v = cn.Scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                                {Variant(QString::fromLatin1(tipo)), Variant(nome)});
    return v.isNull() ? QString() : v.toString();
}

QString NomeSql(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace murvex

using namespace murvex;

namespace {

const QString kRigaRighello = QStringLiteral(" ") + QString(59, QLatin1Char('-'));

constexpr long kFormatoNonRiconosciuto = 3343;
constexpr long kErroreAccessoFile = 75;

[[noreturn]] void errore(long numero, const QString& testo) { throw RuntimeError(numero, testo); }
// Named with the system's cause when there is one (a full disk, a read-only folder).
[[noreturn]] void erroreFile(const QString& path, int numeroErrore = 0) {
    if (numeroErrore != 0)
        errore(kErroreAccessoFile, QStringLiteral("Impossibile scrivere il file %1: %2.")
                                       .arg(QDir::toNativeSeparators(path), ScritturaFile::CausaErrore(numeroErrore)));
    errore(kErroreAccessoFile, QStringLiteral("Errore di accesso al percorso o al file ") + path);
}

// Tables of the engine and of the data-access layer are never carried over.
bool tabellaDiServizio(const QString& nome) {
    const QString u = nome.toUpper();
    return u.startsWith(QStringLiteral("SQLITE_")) || u.startsWith(QStringLiteral("MSYS")) ||
           nome.compare(QLatin1String(db::kFilePasswordTable), Qt::CaseInsensitive) == 0;
}

void passo(const char* nome) {
    if (clsMurvex::PassoAllineamento) clsMurvex::PassoAllineamento(nome);
}

void stato(const clsMurvex::MsgBarFn& objForm, const QString& testo) {
    if (objForm) objForm(testo, 1);
}

// Writes the file's data to the disk before it takes another file's place.
void sincronizza(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) erroreFile(path, errno);
    const int r = ::fsync(fd);
    const int numero = errno;
    ::close(fd);
    if (r != 0) erroreFile(path, numero);
}

// The folder after a rename into it: a failure fails the step, before anything is
// recorded on the strength of the new file.
void sincronizzaCartella(const QString& cartella, const QString& file) {
    const int e = ScritturaFile::Sincronizza(cartella);
    if (e != 0 && e != EINVAL && e != EROFS) erroreFile(file, e);
}

// Working files of earlier runs that stopped half-way ("<name>-xxxxxxxx.BAK").
void rimuoviCopieResidue(const QString& base) {
    const QFileInfo fi(base);
    QDir dir(fi.absolutePath());
    const QStringList residui =
        dir.entryList({fi.fileName() + QStringLiteral("-????????.BAK*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : residui) dir.remove(f);
}

QString messaggioErrore(const RuntimeError& e) {
    switch (e.Number()) {
    case kErroreAccessoFile:
        return e.Description();
    case db::dberr::FileLocked:
        return QStringLiteral("Archivi bloccati da un'altro utente o istanza, l'operazione di riallineamento degli "
                              "archivi potrà essere eseguita in seguito.");
    case db::dberr::WrongPassword:
        return QStringLiteral("Password del database non valida.");
    case kFormatoNonRiconosciuto:
        return QStringLiteral("Formato di database non riconosciuto.\r\nSi consiglia di eseguire una verifica "
                              "dell'integrità del database da 'Servizi', 'Manutenzione archivi', 'Recupera e compatta "
                              "archivi' e di lanciare in seguito la 'Conversione degli archivi all'ultima versione'.");
    default:
        // A cause the user can act on (a full disk) is said first, in its own sentence.
        if (db::CausaDi(e) != db::CausaErrore::Nessuna) return e.Description();
        return QStringLiteral("Errore non gestito durante il tentativo di conversione degli archivi.\r\nCodice di erorre: ") +
               QString::number(e.Number()) + QStringLiteral(" - ") + e.Description();
    }
}

} // namespace

bool clsMurvex::EsisteTabella(db::Connection& cn, const QString& NomeTabella) {
    return !NomeMemorizzato(cn, "table", NomeTabella).isEmpty();
}

bool clsMurvex::ExistQuery(db::Connection& cn, const QString& NomeQuery) {
    return !NomeMemorizzato(cn, "view", NomeQuery).isEmpty();
}

void clsMurvex::EliminaQuery(db::Connection& cn, const QString& NomeQuery) {
    if (!ExistQuery(cn, NomeQuery)) return;
    cn.Execute(QStringLiteral("DROP VIEW ") + NomeSql(NomeQuery));
    cn.InvalidateCatalog();
}

void clsMurvex::EliminaTabella(db::Connection& cn, const QString& NomeTabella) {
    if (!EsisteTabella(cn, NomeTabella)) return;
    cn.Execute(QStringLiteral("DROP TABLE ") + NomeSql(NomeTabella));
    cn.InvalidateCatalog();
}

bool clsMurvex::CopiaTabella(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                             const QString& NomeCopia, ReportAllineamento* NumeroFileReport) {
    const QString nome = NomeMemorizzato(DBOrigine, "table", NomeOrigine);
    // The prototype's statements name the table: the copy takes the same name.
    if (nome.isEmpty() || nome.compare(NomeCopia, Qt::CaseInsensitive) != 0)
        errore(5, QStringLiteral("Invalid procedure call or argument: table ") + NomeOrigine);
    if (NumeroFileReport)
        NumeroFileReport->Riga(QStringLiteral("Tabella ") + NomeOrigine + QStringLiteral(" mancante - creata la tabella ") +
                               NomeCopia + QStringLiteral(" in ") + PercorsoDatabase(DBCopia));
    // Columns with keys and defaults, then its indexes and the counter triggers: the
    // prototype's own statements, so the copy's table is the very same.
    for (const char* tipo : {"table", "index", "trigger"})
        for (const Oggetto& o : Oggetti(DBOrigine, QString::fromLatin1(tipo), nome)) DBCopia.Execute(o.sql);
    DBCopia.InvalidateCatalog();
    return true;
}

bool clsMurvex::CopiaQuery(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                           const QString& NomeCopia, ReportAllineamento* NumeroFileReport) {
    const QString nome = NomeMemorizzato(DBOrigine, "view", NomeOrigine);
    if (nome.isEmpty() || nome.compare(NomeCopia, Qt::CaseInsensitive) != 0)
        errore(5, QStringLiteral("Invalid procedure call or argument: query ") + NomeOrigine);
    QString sql;
    for (const Oggetto& o : Oggetti(DBOrigine, QStringLiteral("view")))
        if (o.nome == nome) sql = o.sql;
    const QString nomeCopia = PercorsoDatabase(DBCopia);
    if (ExistQuery(DBCopia, NomeCopia)) {
        if (NumeroFileReport)
            NumeroFileReport->Riga(QStringLiteral("Query ") + NomeCopia + QStringLiteral(" riallineata in ") + nomeCopia);
        EliminaQuery(DBCopia, NomeCopia);
    } else if (NumeroFileReport) {
        NumeroFileReport->Riga(QStringLiteral("Query ") + NomeOrigine + QStringLiteral(" mancante - creata la query ") +
                               NomeCopia + QStringLiteral(" in ") + nomeCopia);
    }
    DBCopia.Execute(sql);
    DBCopia.InvalidateCatalog();
    return true;
}

QString clsMurvex::GetDBVersion(const QString& DbaseName, const QString& DbasePwd) {
    try {
        db::ConnectionPtr cn = db::Connection::OpenFile(DbaseName.trimmed(), DbasePwd);
        // The header keeps the number of the engine version that last wrote the file;
        // read through the connection, which may not be the program's only one on it.
        const QByteArray h = db::SqliteFileBytes(*cn, 0, 100);
        cn->Close();
        if (h.size() < 100) errore(kFormatoNonRiconosciuto, DbaseName);
        const quint32 n = (quint32(quint8(h[96])) << 24) | (quint32(quint8(h[97])) << 16) |
                          (quint32(quint8(h[98])) << 8) | quint32(quint8(h[99]));
        return QStringLiteral("%1.%2.%3").arg(n / 1000000).arg(n / 1000 % 1000).arg(n % 1000);
    } catch (const RuntimeError&) {
        Beep();
        return {};
    }
}

namespace murvex {

void SostituisciArchivio(db::Connection& blocco, const QString& nuovo, const QString& azienda) {
    for (const char* suffisso : {"-wal", "-shm", "-journal"}) {
        const QString f = nuovo + QLatin1String(suffisso);
        if (QFileInfo(f).size() > 0) erroreFile(f);
        QFile::remove(f);
    }
    sincronizza(nuovo);
    passo("sostituzione");
    // Still under the lock, the company's log goes into the old file and the
    // connection keeps no log file of its own: nobody can write the company
    // between the checks and the rename, and closing the lock afterwards
    // touches no file of the new one.
    blocco.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (vb::AsText(blocco.Scalar(QStringLiteral("PRAGMA journal_mode = MEMORY"))).compare(QLatin1String("memory"),
                                                                                     Qt::CaseInsensitive) != 0)
        errore(db::dberr::FileLocked, QStringLiteral("The company database is in use."));
    if (QFileInfo(azienda + QStringLiteral("-wal")).size() > 0)
        errore(db::dberr::FileLocked, QStringLiteral("The company database is in use."));
    QFile::remove(azienda + QStringLiteral("-wal"));
    QFile::remove(azienda + QStringLiteral("-shm"));
    passo("rinomina");
    if (std::rename(QFile::encodeName(nuovo).constData(), QFile::encodeName(azienda).constData()) != 0)
        erroreFile(azienda);
    sincronizzaCartella(QFileInfo(azienda).absolutePath(), azienda);
}

EsitoCompattazione CompattaArchivio(const QString& archivio, const QString& password, qint64& dimensionePrima,
                                    qint64& dimensioneDopo) {
    const QString azienda = QFileInfo(archivio.trimmed()).absoluteFilePath();
    dimensionePrima = QFileInfo(azienda).size();
    dimensioneDopo = dimensionePrima;
    db::ConnectionPtr blocco;
    QString nuovo;
    try {
        blocco = db::Connection::OpenFile(azienda, password);
    } catch (const RuntimeError&) {
        return EsitoCompattazione::Fallito;
    }
    try {
        blocco->SetBusyTimeout(1000);
        blocco->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        blocco->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        blocco->Execute(QStringLiteral("COMMIT"));
    } catch (const RuntimeError&) {
        blocco->Close();
        return EsitoCompattazione::InUso;
    }
    try {
        blocco->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        dimensionePrima = QFileInfo(azienda).size();
        // Beside the database: the rename never crosses a file system.
        nuovo = TogliEstensione(azienda) + QStringLiteral("-%1.CMP").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                         QLatin1Char('0'));
        {
            QFile f(nuovo);
            if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) erroreFile(nuovo);
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        passo("compattazione");
        blocco->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(nuovo)});
        SostituisciArchivio(*blocco, nuovo, azienda);
        blocco->Close();
        dimensioneDopo = QFileInfo(azienda).size();
        return EsitoCompattazione::Riuscito;
    } catch (const RuntimeError&) {
        if (blocco->IsOpen()) blocco->Close();
        if (!nuovo.isEmpty()) QFile::remove(nuovo);
        return EsitoCompattazione::Fallito;
    }
}

} // namespace murvex

bool clsMurvex::ExistTableVersioneArchivi(const QString& DBConvertito, const QString& PasswordDB) {
    db::ConnectionPtr cn = db::Connection::OpenFile(DBConvertito.trimmed(), PasswordDB);
    const bool esiste = EsisteTabella(*cn, QStringLiteral("Versione Archivi"));
    cn->Close();
    return esiste;
}

bool clsMurvex::EseguiAllineamentoArchivi(const MsgBarFn& objForm, const QString& DBPrototipo,
                                          const QString& DBConvertito, const QString& PwdDBConvertito) {
    // A file that cannot even be probed is reported once, by the run below.
    bool protetto = false;
    try {
        protetto = db::FileHasPassword(DBConvertito.trimmed());
    } catch (const RuntimeError&) {
    }
    if (protetto && !VerificaPasswordDB(DBConvertito, PwdDBConvertito)) {
        Beep();
        MsgBox(QStringLiteral("Password db ") + DBConvertito + QStringLiteral(" errata."), vbExclamation,
               QStringLiteral("Funzione EseguiAllineamentoArchivi"));
        return false;
    }

    const QString azienda = QFileInfo(DBConvertito.trimmed()).absoluteFilePath();
    // One alignment of the file at a time, whichever workstation runs it: taken
    // before anything of the file is looked at or copied, let go before the last question.
    std::optional<murvex::BloccoAzienda> bloccoAzienda(std::in_place, azienda);
    AllineamentoBloccato = false;
    MessaggioAllineamento.clear();
    if (!bloccoAzienda->Preso()) {
        AllineamentoBloccato = true;
        Beep();
        MsgBox(QStringLiteral("Archivi bloccati da un'altro utente o istanza, l'operazione di riallineamento degli "
                              "archivi potrà essere eseguita in seguito."),
               vbExclamation, murvex::NomeProgramma());
        return false;
    }
    const QString base = murvex::TogliEstensione(azienda);
    // The prototype as it is before the run opens it.
    const QString impronta = murvex::ImprontaPrototipo(DBPrototipo);
    const QString fileReport = murvex::CartellaProgramma() + QStringLiteral("/CONVTOLM.TXT");
    QString copia;
    std::unique_ptr<ReportAllineamento> report;
    db::ConnectionPtr blocco, prototipo, lavoro;
    auto chiudi = [](db::ConnectionPtr& cn) {
        if (cn && cn->IsOpen()) cn->Close();
        cn.reset();
    };

    ui().SetHourglass(true);
    try {
        stato(objForm, QStringLiteral("Esecuzione copia di sicurezza"));
        rimuoviCopieResidue(base);
        // No other program may hold the company file during the run: taken here,
        // the lock stands until the copy has replaced the file.
        blocco = db::Connection::OpenFile(azienda, PwdDBConvertito);
        blocco->SetBusyTimeout(1000);
        blocco->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        blocco->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        blocco->Execute(QStringLiteral("COMMIT"));
        blocco->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        blocco->Execute(QStringLiteral("PRAGMA temp_store = FILE"));
        blocco->Execute(QStringLiteral("PRAGMA main.cache_size = -8192"));

        copia = base + QStringLiteral("-%1.BAK").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        {
            // Readable by its owner only, like the company file it becomes.
            QFile f(copia);
            if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) erroreFile(copia, errno);
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        blocco->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(copia)});
        passo("copia");

        report = std::make_unique<ReportAllineamento>(fileReport);
        if (!report->isOpen()) errore(kErroreAccessoFile, report->messaggio());
        report->Riga(kRigaRighello);
        report->Riga(QStringLiteral(" ALLINEAMENTO ARCHIVI *.MDB     -  Data: ") +
                     QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm")));
        report->Riga(kRigaRighello);
        report->Riga(QStringLiteral(" Database prototipo    : ") + DBPrototipo);
        report->Riga(QStringLiteral(" Database da allineare : ") + DBConvertito);
        report->Riga(QStringLiteral(" E' stata creata una copia del database denominata ") + copia);
        report->Riga(QStringLiteral(" OPERAZIONI DI ALLINEAMENTO ESEGUITE SULLA COPIA DEL DATABASE "));
        report->Riga(kRigaRighello);

        ui().SetHourglass(true);
        // Read only, nothing written beside it: the program folder may be full, and the
        // prototype is no company to keep a log of.
        prototipo = db::Connection::OpenFileWithoutLog(DBPrototipo.trimmed());
        lavoro = db::Connection::OpenFile(copia, PwdDBConvertito);
        // The work on disk, as the recovery's: a table made anew, its indexes' sorts and
        // the final compaction's transient database in temporary files, the engine's
        // cache of a fixed size, so what the alignment holds in memory does not grow
        // with the company.
        lavoro->Execute(QStringLiteral("PRAGMA temp_store = FILE"));
        lavoro->Execute(QStringLiteral("PRAGMA main.cache_size = -8192"));

        stato(objForm, QStringLiteral("Analisi TABLEDEFS"));
        for (const Oggetto& t : Oggetti(*prototipo, QStringLiteral("table"))) {
            stato(objForm, QStringLiteral(" Analisi struttura tabella: ") + t.nome);
            if (tabellaDiServizio(t.nome)) continue;
            if (EsisteTabella(*lavoro, t.nome)) {
                if (!AllineaTabelle(*prototipo, t.nome, *lavoro, t.nome, report.get()))
                    report->Riga(QStringLiteral("Errore durante l'allineamento delle tabelle."));
            } else {
                CopiaTabella(*prototipo, t.nome, *lavoro, t.nome, report.get());
            }
        }
        stato(objForm, QStringLiteral("Analisi delle QUERYDEFS"));
        for (const Oggetto& v : Oggetti(*prototipo, QStringLiteral("view")))
            if (!v.nome.toUpper().startsWith(QStringLiteral("~TMP"))) CopiaQuery(*prototipo, v.nome, *lavoro, v.nome, report.get());
        chiudi(prototipo);

        stato(objForm, QStringLiteral("Compattamento finale degli archivi."));
        lavoro->Execute(QStringLiteral("VACUUM"));
        // Every page in the file itself before it takes the company's place.
        lavoro->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        chiudi(lavoro);
        report->Riga(QStringLiteral("Eseguita una compattazione al database ") + copia);
        report->Riga(QString());
        report->Riga(QStringLiteral("Sostituiti gli archivi originali azienda con gli archivi    "));
        report->Riga(QStringLiteral("copia convertiti."));
        report->Riga(kRigaRighello);
        report->Riga(QStringLiteral(" Si consiglia di analizzare gli eventuali campi aggiunti per"));
        report->Riga(QStringLiteral(" verificare se sono dei campi obbligatori, se  si compilarli"));
        report->Riga(QStringLiteral(" immediatamente."));
        // The report is offered to the user as the run's account: a cut one fails the run.
        if (!report->Chiudi()) errore(kErroreAccessoFile, report->messaggio());

        stato(objForm, QStringLiteral("Passaggio all'utilizzo della copia convertita come archivio."));
        murvex::SostituisciArchivio(*blocco, copia, azienda);
        chiudi(blocco);
        stato(objForm, QStringLiteral(" Operazione di riallineamento archivi completata."));
        ui().SetHourglass(false);
    } catch (const RuntimeError& e) {
        chiudi(prototipo);
        chiudi(lavoro);
        chiudi(blocco);
        if (report) report->Annulla();
        if (e.Number() == db::dberr::FileLocked) AllineamentoBloccato = true;
        if (!copia.isEmpty()) {
            QFile::remove(copia);
            for (const char* suffisso : {"-wal", "-shm", "-journal"}) QFile::remove(copia + QLatin1String(suffisso));
        }
        ui().SetHourglass(false);
        MessaggioAllineamento = messaggioErrore(e);
        if (!TaciErroreAllineamento) {
            Beep();
            MsgBox(MessaggioAllineamento, vbExclamation, murvex::NomeProgramma());
        }
        return false;
    }

    // Every workstation sees the file aligned to this prototype.
    murvex::RegistraAllineamento(azienda, impronta);
    bloccoAzienda.reset();
    if (!murvex::AziendaDimostrativa(azienda) &&
        MsgBox(QStringLiteral("Operazione di riallineamento degli archivi completata, si desidera visualizzare il "
                              "report delle operazioni eseguite?"),
               vbYesNo + vbQuestion, murvex::NomeProgramma()) == vbYes &&
        ApriReport) {
        try {
            ApriReport(fileReport);
        } catch (...) {
            // The report is only offered: the alignment is done.
        }
    }
    return true;
}

} // namespace ravo
