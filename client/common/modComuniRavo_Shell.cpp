// Outside programs: the desktop's default application, the mail client, starting
// a program and waiting, the wheel blocker of combo boxes.
#include "common/modComuniRavo.h"
#include "common/frmVisualizzaTesto.h"
#include "common/modMouseWheelBlocker.h"
#include "common/modShellSync.h"
#include "core/modComuniRavo.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/SqliteFile.h"
#include "ui/UserInterface.h"
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

namespace ravo::client {

// ---- Starting and waiting ----

namespace {

int eseguiEAttendi(const QString& programma, const QStringList& argomenti, int timeoutMs, const QByteArray* ingresso)
{
    const QString source = QStringLiteral("ShellSync");
    QProcess p;
    p.setProgram(programma);
    p.setArguments(argomenti);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(ingresso ? QIODevice::WriteOnly : QIODevice::NotOpen);
    if (!p.waitForStarted(30000))
        throw RuntimeError(53, QStringLiteral("File non trovato o non eseguibile: %1").arg(programma), source);
    if (ingresso) {
        // Written while the wait below runs; a program that never reads it only
        // closes its end.
        p.write(*ingresso);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        throw RuntimeError(long(0x8004AA03), QStringLiteral("Il programma %1 non è terminato entro %2 secondi ed è "
                                                            "stato interrotto.")
                                                 .arg(programma)
                                                 .arg(timeoutMs / 1000),
                           source);
    }
    if (p.exitStatus() != QProcess::NormalExit)
        throw RuntimeError(long(0x8004AA00), QStringLiteral("Failed to retrieve exit code, error %1").arg(int(p.error())),
                           source);
    return p.exitCode();
}

} // namespace

int modShellSync::ShellSync(const QString& programma, const QStringList& argomenti, int timeoutMs)
{
    return eseguiEAttendi(programma, argomenti, timeoutMs, nullptr);
}

int modShellSync::ShellSync(const QString& programma, const QStringList& argomenti, int timeoutMs,
                            const QByteArray& ingresso)
{
    return eseguiEAttendi(programma, argomenti, timeoutMs, &ingresso);
}

// ---- Wheel blocker ----

namespace {

class WheelFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        return e->type() == QEvent::Wheel;   // swallowed: the control never sees it
    }
};

const char* const kFiltroRotellina = "ravoFiltroRotellina";

} // namespace

void modMouseWheelBlocker::BloccaRotellina(QWidget* controllo)
{
    if (!controllo || RotellinaBloccata(controllo))
        return;
    auto* f = new WheelFilter(controllo);
    f->setObjectName(QString::fromLatin1(kFiltroRotellina));
    controllo->installEventFilter(f);
}

void modMouseWheelBlocker::SbloccaRotellina(QWidget* controllo)
{
    if (!controllo)
        return;
    const auto filtri = controllo->findChildren<WheelFilter*>(QString::fromLatin1(kFiltroRotellina),
                                                              Qt::FindDirectChildrenOnly);
    for (WheelFilter* f : filtri) {
        controllo->removeEventFilter(f);
        delete f;
    }
}

bool modMouseWheelBlocker::RotellinaBloccata(const QWidget* controllo)
{
    return controllo
        && controllo->findChild<WheelFilter*>(QString::fromLatin1(kFiltroRotellina), Qt::FindDirectChildrenOnly);
}

} // namespace ravo::client

namespace ravo::client::modComuniRavo {

namespace {

ApriUrlFn& apriUrl()
{
    static ApriUrlFn fn;
    return fn;
}

GestoreDesktopFn& gestoreDesktop()
{
    static GestoreDesktopFn fn;
    return fn;
}

// Whether the desktop names a program for files of this type. Without one,
// xdg-open still starts and may hand the file to nothing, or to a terminal
// program on a desktop that has no terminal: the caller never learns it.
bool desktopHaGestore(const QString& tipo)
{
    if (gestoreDesktop())
        return gestoreDesktop()(tipo);
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!p.waitForStarted(3000))
        return false;
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
        && !QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().isEmpty();
}

// The type of a file to open. Qt's look at the content opens and closes the file
// with a descriptor of its own, which drops the process's locks when it is a file
// of a company the program holds (or its log): the name tells first, and the first
// bytes are read only through the one reader.
QMimeType tipoDelFile(const QString& path)
{
    const QMimeDatabase tipi;
    const QList<QMimeType> perNome = tipi.mimeTypesForFileName(path);
    if (perNome.size() == 1)
        return perNome.front();
    QByteArray inizio;
    try {
        db::LetturaFile f(path, db::LetturaFile::Origine::Utente);
        inizio.resize(16384);
        qint64 letti = 0;
        for (qint64 n; letti < inizio.size() && (n = f.read(inizio.data() + letti, inizio.size() - letti)) > 0;)
            letti += n;
        inizio.resize(letti);
    } catch (const RuntimeError&) {
        // A file kept beside a held database, or unreadable: its name alone.
        return perNome.isEmpty() ? tipi.mimeTypeForName(QStringLiteral("application/octet-stream")) : perNome.front();
    }
    return tipi.mimeTypeForFileNameAndData(path, inizio);
}

bool apri(const QUrl& url)
{
    if (apriUrl())
        return apriUrl()(url.toString());
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
        const QMimeType tipo = tipoDelFile(url.toLocalFile());
        if (desktopHaGestore(tipo.name()) && QDesktopServices::openUrl(url))
            return true;
        // A text the program offers to show is shown by the program itself.
        if (tipo.inherits(QStringLiteral("text/plain")))
            return frmVisualizzaTesto::Mostra(url.toLocalFile());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

EseguiProgrammaFn& eseguiMail()
{
    static EseguiProgrammaFn fn;
    return fn;
}

// An address the mail client can take as it is: no blanks, no URL syntax that
// would add headers or attachments, no leading "-" (an option of the program).
bool indirizzoAccettabile(const QString& a)
{
    static const QRegularExpression re(QStringLiteral("^[^\\s@?&%<>\"'\\\\,;:()\\[\\]]+@[^\\s@?&%<>\"'\\\\,;:()\\[\\]]+$"));
    return !a.startsWith(QLatin1Char('-')) && re.match(a).hasMatch();
}

} // namespace

void RegistraGestoreDesktop(GestoreDesktopFn fn)
{
    gestoreDesktop() = std::move(fn);
}

QString DoveSiTrova(const QString& file)
{
    return QStringLiteral("Il file si trova in:") + QLatin1Char('\r') + QFileInfo(file).absoluteFilePath();
}

void RegistraApriUrl(ApriUrlFn fn)
{
    apriUrl() = std::move(fn);
}

void ApriEmail(QWidget*, const QString& indirizzo)
{
    QUrl u;
    u.setScheme(QStringLiteral("mailto"));
    u.setPath(indirizzo.trimmed());
    if (!indirizzoAccettabile(indirizzo.trimmed()))
        return;   // nothing to open; the callers show no message either
    apri(u);
}

bool ApriDocumento(QWidget*, const QString& documento)
{
    const QString d = documento.trimmed();
    if (d.isEmpty())
        return false;
    // Asked before the desktop's type of it: another program's descriptor, or the type's
    // look at the file, would drop the process's locks on it.
    if (const QString rifiuto = db::porta::RifiutoDocumento(d); !rifiuto.isEmpty()) {
        Beep();
        MsgBox(rifiuto, vbExclamation, QStringLiteral("Ravo 7"));
        return true;
    }
    const QUrl u = QFileInfo::exists(d) ? QUrl::fromLocalFile(QFileInfo(d).absoluteFilePath())
                                        : QUrl::fromUserInput(d);
    return u.isValid() && apri(u);
}

void MostraDocumento(QWidget* finestra, const QString& documento)
{
    if (ApriDocumento(finestra, documento))
        return;
    Beep();
    MsgBox(QStringLiteral("Nessun programma del desktop apre questo file.") + QLatin1Char('\r') + DoveSiTrova(documento),
           vbExclamation, QStringLiteral("Ravo 7"));
}

void MostraReport(const QString& file)
{
    if (frmVisualizzaTesto::Mostra(file))
        return;
    Beep();
    MsgBox(QStringLiteral("Impossibile leggere il file delle segnalazioni.") + QLatin1Char('\r') + DoveSiTrova(file),
           vbExclamation, QStringLiteral("Ravo 7"));
}

QString ReportScrittoIn(const QString& file)
{
    return QStringLiteral("Le segnalazioni sono nel file:") + QLatin1Char('\r') + QFileInfo(file).absoluteFilePath();
}

bool ApriIndirizzo(QWidget*, const QUrl& indirizzo)
{
    static const QStringList schemi{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                    QStringLiteral("tel"), QStringLiteral("skype")};
    if (!indirizzo.isValid() || !schemi.contains(indirizzo.scheme().toLower()))
        return false;
    if (apriUrl())
        return apriUrl()(indirizzo.toString(QUrl::FullyEncoded));
    return QDesktopServices::openUrl(indirizzo);
}

bool EsisteFile(const QString& path)
{
    return ravo::modComuniRavo::EsisteFile(path);
}

void CancellaFileSeEsiste(const QString& path)
{
    if (!EsisteFile(path))
        return;
    QFile f(path);
    if (!f.remove())
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile eliminare il file %1: %2").arg(path, f.errorString()));
}

void ScaricaForm(QWidget* finestra)
{
    if (!finestra)
        return;
    finestra->close();
    if (!finestra->testAttribute(Qt::WA_DeleteOnClose))
        finestra->deleteLater();
}

void DeselezionaRigheGriglia(QTableWidget* griglia, int primaRigaDati)
{
    if (!griglia)
        return;
    for (QTableWidgetItem* it : griglia->selectedItems())
        if (it->row() >= primaRigaDati)
            it->setSelected(false);
}

// ---- Mail through the workstation's mail client ----

void RegistraEseguiMail(EseguiProgrammaFn fn)
{
    eseguiMail() = std::move(fn);
}

bool InviaMailMAPI(const QString& destinatari, const QString& oggetto, const QString& testo,
                   const QStringList& allegati, bool inviaDirettamente, qint16 numeroAllegati)
{
    (void)inviaDirettamente;   // the mail client always shows its window: the user sends
    auto errore = [](long numero, const QString& descrizione) {
        MousePointerDefault();
        MsgBox(QStringLiteral("Errore non gestito. Codice: %1\r%2").arg(numero).arg(descrizione), vbExclamation,
               QStringLiteral("Invio messaggio"));
    };
    QStringList args;
    args << QStringLiteral("--utf8") << QStringLiteral("--subject") << oggetto << QStringLiteral("--body") << testo;
    if (numeroAllegati > 0) {
        for (const QString& a : allegati)
            if (EsisteFile(a))
                args << QStringLiteral("--attach") << QFileInfo(a).absoluteFilePath();
    }
    QStringList indirizzi;
    for (const QString& parte : destinatari.split(QLatin1Char(';'))) {
        const QString a = parte.trimmed();
        if (a.isEmpty())
            continue;
        if (!indirizzoAccettabile(a)) {
            errore(5, QStringLiteral("Indirizzo non valido: %1").arg(a));
            return false;
        }
        indirizzi << a;
    }
    args << indirizzi;
    try {
        int rc = 0;
        if (eseguiMail())
            rc = eseguiMail()(QStringLiteral("xdg-email"), args);
        else
            rc = modShellSync::ShellSync(QStringLiteral("xdg-email"), args, 120000);
        if (rc != 0) {
            errore(rc, rc == 3 ? QStringLiteral("Nessun programma di posta configurato.")
                               : QStringLiteral("Il programma di posta ha rifiutato il messaggio."));
            return false;
        }
        return true;
    } catch (const RuntimeError& e) {
        errore(e.Number(), e.Description());
        return false;
    }
}

} // namespace ravo::client::modComuniRavo
