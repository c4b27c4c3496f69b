// The active-company file "Aziatti.ini" and the company parameter files
// "D_AZI/<code>PARAM.INI" of the program folder.
#include "core/FileTesto.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/modComuniRavo.h"
#include "runtime/ScritturaFile.h"
#include "ui/UserInterface.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ravo::modComuniRavo {

namespace {

const QString kScopoPassword = QStringLiteral("Ravo PARAM.INI Password database");
const QString kFileAziendaAttiva = QStringLiteral("Aziatti.ini");

QString testo(const Variant& v)
{
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
}

// Paths written on Windows use "\"; here "/" is the separator.
QString percorso(const QString& s)
{
    QString p = s.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

void controllaRiga(const QString& valore)
{
    if (valore.contains(QLatin1Char('\n')) || valore.contains(QLatin1Char('\r')))
        throw RuntimeError(5, QStringLiteral("Un valore dei parametri dell'azienda contiene un a capo."),
                           QStringLiteral("SalvaParametriAzienda"));
}

// The company code names files ("<code>PARAM.INI", "<code>ARCHI.MDB"): a code that
// holds a folder separator would reach a file outside the folder meant for it.
bool codiceConCartella(const QString& codice)
{
    return codice.contains(QLatin1Char('/')) || codice.contains(QLatin1Char('\\')) || codice.contains(QChar(0));
}

void controllaCodice(const QString& codice)
{
    if (codiceConCartella(codice))
        throw RuntimeError(5, QStringLiteral("Il codice dell'azienda non può contenere \"/\" o \"\\\"."),
                           QStringLiteral("SalvaParametriAzienda"));
}

QString cartellaDAzi(const QString& programma)
{
    return FileTesto::TrovaFile(programma, QStringLiteral("D_AZI"));
}

} // namespace

void StoreAziendaAttiva(const Variant& codice)
{
    const QString path = FileTesto::TrovaFile(ProgramFolder(), kFileAziendaAttiva);
    try {
        const QString c = testo(codice);
        controllaRiga(c);
        controllaCodice(c);
        QDir().mkpath(ProgramFolder());
        FileTesto::ScriviRighe(path, {QStringLiteral("[Azienda Attiva]"), c});
    } catch (const RuntimeError& e) {
        Beep();
        // The cause (a full disk, a read-only folder) after the number: the old file stays.
        MsgBox(QStringLiteral("Errore non gestito. Codice: %1\r%2").arg(e.Number()).arg(e.Description()), vbExclamation,
               QStringLiteral("Funzione StoreAziendaAttiva"));
    }
}

qint16 ParametriAziendaAttiva(QString& codiceAzienda, QString& pathArchiviComuni, QString& archivioAzienda,
                              QString& pathArchiviAzienda, Variant& nodoID, QString& tipoDatabase,
                              QString& userDatabase, QString& passwordDatabase, QString& nomeServer,
                              QString& nomeDatabase)
{
    InstallaAziendaDemo();

    const QString programma = ProgramFolder();
    const QString fileAttiva = FileTesto::TrovaFile(programma, kFileAziendaAttiva);
    if (!EsisteFile(fileAttiva))
        return 1;

    // Nothing of a company read earlier may survive a short or damaged file.
    codiceAzienda.clear();
    pathArchiviComuni.clear();
    archivioAzienda.clear();
    pathArchiviAzienda.clear();
    nodoID = Variant(QString());
    tipoDatabase.clear();
    userDatabase.clear();
    passwordDatabase.clear();
    nomeServer.clear();
    nomeDatabase.clear();

    try {
        const QStringList attiva = FileTesto::LeggiRighe(fileAttiva);
        const QString codice = attiva.size() > 1 ? attiva.at(1).trimmed().toUpper() : QString();
        codiceAzienda = codice;

        const QString dazi = cartellaDAzi(programma);
        if (!QFileInfo(dazi).isDir()) {
            MsgBox(QStringLiteral("Directory %1/D_AZI assente.").arg(programma), vbExclamation,
                   QStringLiteral("Funzione ParametriAziendaAttiva"));
            return 0;
        }
        const QString fileParam = FileTesto::TrovaFile(dazi, codice + QStringLiteral("PARAM.INI"));
        if (codiceConCartella(codice) || !EsisteFile(fileParam)) {
            Beep();
            MsgBox(QStringLiteral("File %1/D_AZI/%2PARAM.INI non trovato.").arg(programma, codice), vbCritical,
                   QStringLiteral("Funzione ParametriAziendaAttiva"));
            return 0;
        }
        const QStringList r = FileTesto::LeggiRighe(fileParam);
        auto riga = [&r](int n) { return n <= r.size() ? r.at(n - 1) : QString(); };   // 1-based
        pathArchiviComuni = percorso(riga(2));
        pathArchiviAzienda = riga(4);
        archivioAzienda = percorso(riga(4)) + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
        nodoID = Variant(riga(6).trimmed().toUpper());
        tipoDatabase = riga(8).trimmed();
        userDatabase = riga(10).trimmed();
        passwordDatabase = DecodificaPasswordDatabase(riga(12).trimmed());
        nomeServer = riga(14).trimmed();
        nomeDatabase = riga(16).trimmed();
        return -1;
    } catch (const RuntimeError& e) {
        MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Errore non gestito. Codice: %1\r%2").arg(e.Number()).arg(e.Description()),
               vbExclamation, QStringLiteral("Funzione ParametriAziendaAttiva"));
        return 0;
    }
}

bool SalvaParametriAzienda(const Variant& codice, const Variant& pathArchiviComuni, const Variant& pathArchiviAzienda,
                           const Variant& nodoID, const Variant& tipoDatabase, const Variant& userDatabase,
                           const Variant& passwordDatabase, const Variant& nomeServer, const Variant& nomeDatabase)
{
    const QStringList valori = {
        percorso(testo(pathArchiviComuni)), percorso(testo(pathArchiviAzienda)), testo(nodoID).trimmed().toUpper(),
        testo(tipoDatabase).trimmed(), testo(userDatabase).trimmed(), testo(nomeServer).trimmed(),
        testo(nomeDatabase).trimmed(), testo(codice)};
    for (const QString& v : valori)
        controllaRiga(v);
    controllaCodice(testo(codice));
    const QString password = testo(passwordDatabase);
    controllaRiga(password);

    QString dazi = ProgramFolder() + QStringLiteral("/D_AZI");
    if (!QFileInfo(cartellaDAzi(ProgramFolder())).isDir())
        CreaCartella(dazi);
    dazi = cartellaDAzi(ProgramFolder());
    const QString path = FileTesto::TrovaFile(dazi, testo(codice) + QStringLiteral("PARAM.INI"));
    FileTesto::ScriviRighe(path, {
        QStringLiteral("[Archivi comuni]"), valori.at(0),
        QStringLiteral("[Archivi azienda]"), valori.at(1),
        QStringLiteral("[Nodo ID]"), valori.at(2),
        QStringLiteral("[Tipo database]"), valori.at(3),
        QStringLiteral("[User database]"), valori.at(4),
        QStringLiteral("[Password database]"), CodificaPasswordDatabase(password),
        QStringLiteral("[Nome Server]"), valori.at(5),
        QStringLiteral("[Nome Database]"), valori.at(6)});
    return true;
}

namespace {

// The file as the sample company's installation writes it: a file kind company
// whose archives are the program folder's "ARCHIVI".
bool parametriDemoAutomatici(const QString& file, const QString& programma)
{
    const QStringList righe = FileTesto::LeggiRighe(file);
    return righe.size() >= 8 && righe.at(3).trimmed() == programma + QStringLiteral("/ARCHIVI") &&
           righe.at(7).trimmed() == QLatin1String("0");
}

} // namespace

void InstallaAziendaDemo()
{
    try {
        const QString programma = ProgramFolder();
        const QString archivi = FileTesto::TrovaFile(programma, QStringLiteral("ARCHIVI"));
        if (EsisteFile(FileTesto::TrovaFile(archivi, QStringLiteral("VIZEDUVU.MDB"))))
            return;
        const QString mdb = FileTesto::TrovaFile(programma, QStringLiteral("VIZEDUVU.MDB"));
        const QString logo = FileTesto::TrovaFile(programma, QStringLiteral("DIMLOGO.IMG"));
        const QString dazi = cartellaDAzi(programma);
        const QString parametri = FileTesto::TrovaFile(dazi, QStringLiteral("DIMPARAM.INI"));
        // Without the sample database there is no sample company: a parameter file
        // for it would send the company window to a database that does not exist.
        // One laid out so by an earlier start goes, unless its database is there.
        if (!EsisteFile(mdb)) {
            if (QFileInfo::exists(parametri) &&
                !EsisteFile(FileTesto::TrovaFile(archivi, QStringLiteral("DIMARCHI.MDB"))) &&
                parametriDemoAutomatici(parametri, programma))
                QFile::remove(parametri);
            return;
        }
        QDir().mkpath(archivi);
        // Whole on disk before the company is registered: a copy cut by a full disk
        // would be a damaged sample company that no later start copies again.
        if (!ScritturaFile::Copia(mdb, archivi + QStringLiteral("/VIZEDUVU.MDB"), nullptr,
                                  ScritturaFile::Destinazione::FileAzienda))
            return;
        if (EsisteFile(logo)) {
            const QString dest = FileTesto::TrovaFile(archivi, QStringLiteral("DIMLOGO.IMG"));
            if (!QFile::exists(dest))
                ScritturaFile::Copia(logo, dest);
        }
        // Written once: a sample company the user has since changed keeps its parameters.
        if (QFileInfo::exists(parametri))
            return;
        SalvaParametriAzienda(Variant("DIM"), Variant(QString()), Variant(programma + QStringLiteral("/ARCHIVI")),
                              Variant(GetNomeComputer()), Variant("0"), Variant("Admin"), Variant(QString()),
                              Variant(QString()), Variant(QString()));
    } catch (const RuntimeError&) {
        // A read-only or full program folder: the active company is still read.
    }
}

QString CodificaPasswordDatabase(const QString& password)
{
    return SecretStore::Cifra(password, kScopoPassword);
}

QString DecodificaPasswordDatabase(const QString& memorizzata)
{
    return SecretStore::Decifra(memorizzata.trimmed(), kScopoPassword).value_or(QString());
}

} // namespace ravo::modComuniRavo
