// Paths, folders, files, key=value files and small text helpers.
#include "core/FileTesto.h"
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "db/sqlite/SqliteFile.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

namespace ravo::client::modComuniRavo {

namespace {

QString testo(const Variant& v)
{
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
}

const QChar kSep = QLatin1Char('/');

// The key of a key=value line: the caller's key with one trailing "=".
QString chiaveIni(const QString& chiave)
{
    return chiave.endsWith(QLatin1Char('=')) ? chiave : chiave + QLatin1Char('=');
}

// A line belongs to key K when its first len(K) characters, trimmed and in capitals,
// equal K trimmed and in capitals.
bool rigaDellaChiave(const QString& riga, const QString& k)
{
    return riga.left(k.size()).trimmed().toUpper() == k.trimmed().toUpper();
}

// The lines of a file of 8-bit text, as bytes (the e-invoice encoding routines
// work on bytes so that a file's own encoding never matters).
QList<QByteArray> righeByte(const QString& path)
{
    // The one reader: the path may name a file the program holds.
    QByteArray dati;
    QString errore;
    if (!db::LeggiFile(path, dati, &errore))
        throw RuntimeError(53, QFileInfo::exists(path) ? errore : QStringLiteral("File non trovato: %1").arg(path));
    QList<QByteArray> righe = dati.split('\n');
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    for (QByteArray& r : righe)
        if (r.endsWith('\r'))
            r.chop(1);
    return righe;
}

const QRegularExpression& reUtf16()
{
    static const QRegularExpression re(QStringLiteral("encoding=\"utf-16\""), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

// ---- Path parts ("/" is the separator) ----

QString NomeFile(const Variant& path)
{
    const QString p = testo(path);
    const int i = p.lastIndexOf(kSep);
    return i < 0 ? p : p.mid(i + 1);
}

QString PercorsoFile(const Variant& path)
{
    const QString p = testo(path);
    const int i = p.lastIndexOf(kSep);
    return i < 0 ? QString() : p.left(i + 1);
}

QString EstensioneFile(const Variant& path)
{
    const QString nome = NomeFile(path);
    const int i = nome.lastIndexOf(QLatin1Char('.'));
    return i < 0 ? QString() : nome.mid(i + 1);
}

// Only the file-name part loses its extension: a "." in a folder name is not one.
QString TogliEstensione(const Variant& path)
{
    return TogliEstensione2(path);
}

QString TogliEstensione2(const Variant& path)
{
    const QString p = testo(path);
    for (int i = p.size() - 1; i >= 0; --i) {
        if (p.at(i) == QLatin1Char('.'))
            return p.left(i);
        if (p.at(i) == kSep)
            return p;
    }
    return p;
}

QString TogliBarraFinale(const QString& path)
{
    return ravo::modComuniRavo::TogliBarraFinale(path);
}

// ---- Folders ----

void CreaCartella(QString& path)
{
    ravo::modComuniRavo::CreaCartella(path);
}

bool EsisteCartella(const Variant& path)
{
    return ravo::modComuniRavo::EsisteCartella(testo(path));
}

bool EsisteFileDir(const Variant& path)
{
    const QString p = testo(path);
    if (p.isEmpty())
        return false;
    const QString nome = NomeFile(p);
    if (!nome.contains(QLatin1Char('*')) && !nome.contains(QLatin1Char('?')))
        return QFileInfo(p).isFile();
    QString cartella = PercorsoFile(p);
    if (cartella.isEmpty())
        cartella = QStringLiteral(".");
    return !QDir(cartella).entryList({nome}, QDir::Files | QDir::Hidden).isEmpty();
}

QString SfogliaCartelle(const QString& cartellaIniziale, QWidget* owner, const QString& titolo)
{
    return QFileDialog::getExistingDirectory(owner, titolo, cartellaIniziale, QFileDialog::ShowDirsOnly);
}

// ---- Files with their messages ----

void CancellaFile(const QString& path)
{
    if (!EsisteFile(path)) {
        Beep();
        MsgBox(QStringLiteral("Attenzione il file %1 non è accessibile, impossibile proseguire con la sua rimozione")
                   .arg(path),
               vbExclamation, QStringLiteral("Metodo CancellaFile"));
        return;
    }
    QFile f(path);
    if (!f.remove()) {
        Beep();
        MsgBox(QStringLiteral("Errore non gestito: 75%1").arg(f.errorString()), vbExclamation,
               QStringLiteral("Metodo CancellaFile"));
    }
}

void CopiaFile(const QString& origine, const QString& destinazione)
{
    if (!EsisteFile(origine)) {
        Beep();
        MsgBox(QStringLiteral("Attenzione il file di origine %1 non è accessibile, impossibile proseguire con la copia")
                   .arg(origine),
               vbExclamation, QStringLiteral("Metodo CopiaFile"));
        return;
    }
    if (QFileInfo::exists(destinazione)) {
        Beep();
        MsgBox(QStringLiteral("Attenzione il file di destinazione %1 è già esistente, il file di destinazione "
                              "verrà sovrascritto")
                   .arg(destinazione),
               vbExclamation, QStringLiteral("Metodo CopiaFile"));
        CancellaFile(destinazione);
    }
    // The source read through the one reader, the copy written whole by the one writer.
    QString errore;
    if (!ScritturaFile::Copia(origine, destinazione, &errore)) {
        Beep();
        MsgBox(QStringLiteral("Errore non gestito: 75%1").arg(errore), vbExclamation, QStringLiteral("Metodo CopiaFile"));
    }
}

bool CopiaPrototipo(const QString& prototipo, const QString& copia)
{
    // Through the one reader and the one writer: the old copy stays until the new one
    // is whole on disk (a full disk never leaves a cut prototype to align companies
    // to). With the prototype's own date, which the alignment of the companies compares.
    QFile::remove(copia + QStringLiteral(".nuovo")); // a work name of older programs
    if (!ScritturaFile::Copia(prototipo, copia, nullptr, ScritturaFile::Destinazione::FileAzienda))
        return false;
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ImpostaDataFile(copia, QFileInfo(prototipo).lastModified());
    return true;
}

void ImpostaDataFile(const QString& path, const QDateTime& data)
{
    // By its name, with no descriptor of the file: closing one would drop the locks
    // of a connection of the process on it.
    const qint64 ms = data.toMSecsSinceEpoch();
    const struct timespec tempi[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), tempi, 0);
}

QString GeneraNomeFileUnivoco(const QString& prefisso, const QString& suffisso)
{
    const int caso = QRandomGenerator::global()->bounded(1, 1000);
    const QDateTime t = QDateTime::currentDateTimeUtc();
    return prefisso + t.toString(QStringLiteral("yyMMddHHmmsszzz")) + QStringLiteral("%1").arg(caso, 3, 10, QLatin1Char('0'))
        + suffisso;
}

// ---- key=value files ----

bool SetKeyIni(const Variant& path, const Variant& chiave, const Variant& valore)
{
    const QString p = testo(path);
    QString k = testo(chiave);
    if (p.isEmpty() || k.isEmpty())
        return false;
    k = chiaveIni(k);
    const QString v = testo(valore);
    if (v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')) || k.contains(QLatin1Char('\n'))
        || k.contains(QLatin1Char('\r')))
        return false;   // a line break would make a second line of the file
    if (!QFileInfo::exists(p)) {
        FileTesto::ScriviRighe(p, {k + v});
        return true;
    }
    // Only the lines of the key change: the others keep their bytes.
    FileTesto::RigheFile righe = FileTesto::RigheFile::Leggi(p);
    bool trovata = false;
    for (int i = 0; i < righe.size(); ++i) {
        const QString r = righe.testo(i);
        if (rigaDellaChiave(r, k)) {
            righe.sostituisci(i, r.left(k.size()) + v);   // the key as spelt in the file
            trovata = true;
        }
    }
    if (!trovata)
        righe.aggiungi(k + v);
    righe.Scrivi(p);
    return true;
}

Variant GetKeyIni(const Variant& path, const QString& chiave, bool silenzioso)
{
    const QString p = testo(path);
    if (p.isEmpty() || chiave.isEmpty())
        return Variant(QString());
    const QString k = chiaveIni(chiave);
    if (!QFileInfo::exists(p)) {
        if (!silenzioso) {
            Beep();
            MsgBox(QStringLiteral("File %1 non trovato.").arg(p), vbExclamation, QStringLiteral("Funzione GetKeyIni"));
        }
        return Variant(QString());
    }
    QString risultato;
    for (const QString& r : FileTesto::LeggiRighe(p))
        if (rigaDellaChiave(r, k))
            risultato = r.mid(k.size()).trimmed();
    return Variant(risultato);
}

// ---- Text files ----

bool FileContieneTesto(const QString& path, const QString& testoCercato)
{
    for (const QString& r : FileTesto::LeggiRighe(path))
        if (r.contains(testoCercato, Qt::CaseInsensitive))
            return true;
    return false;
}

bool FileCodificaUtf16(const QString& path)
{
    for (const QByteArray& r : righeByte(path))
        if (reUtf16().match(QString::fromLatin1(r)).hasMatch())
            return true;
    return false;
}

bool ConvertiCodificaUtf8(const QString& path)
{
    try {
        QList<QByteArray> righe = righeByte(path);
        ScritturaFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        for (const QByteArray& r : righe) {
            // Latin-1 maps every byte to one character and back: other bytes stay as they were.
            QString s = QString::fromLatin1(r);
            s.replace(reUtf16(), QStringLiteral("encoding=\"utf-8\""));
            out.write(s.toLatin1());
            out.write("\r\n");
        }
        return out.chiudi();
    } catch (const RuntimeError&) {
        return false;
    }
}

bool ScaricaFileDaUrl(const QString& url, const QString& path, int timeoutSecondi, qint64 limiteByte)
{
    const QUrl u(url);
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return false;
    ScritturaFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QNetworkAccessManager nam;
    QNetworkRequest req(u);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Every hop is looked at: a redirect may only lead to https.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    req.setTransferTimeout(timeoutSecondi * 1000);
    std::unique_ptr<QNetworkReply> reply(nam.get(req));
    QNetworkReply* r = reply.get();
    bool scartato = false;
    qint64 ricevuti = 0;
    const auto abbandona = [&] {
        scartato = true;
        r->abort();
    };
    // The body goes to the file as it comes, so a large file never sits in memory.
    const auto scrivi = [&] {
        if (scartato || !r->isOpen())
            return;
        const QByteArray parte = r->readAll();
        ricevuti += parte.size();
        if (ricevuti > limiteByte || f.write(parte) != parte.size())
            abbandona();
    };
    QObject::connect(r, &QNetworkReply::redirected, r, [&](const QUrl& destinazione) {
        if (destinazione.scheme() == QLatin1String("https"))
            Q_EMIT r->redirectAllowed();
        else
            abbandona();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&] {
        bool ok = false;
        const qint64 dichiarati = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && dichiarati > limiteByte)
            abbandona();
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, scrivi);
    if (!r->isFinished()) {
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    scrivi();
    bool ok = !scartato && r->error() == QNetworkReply::NoError;
    const QVariant stato = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (stato.isValid() && (stato.toInt() < 200 || stato.toInt() > 299))
        ok = false;
    bool dichiarato = false;
    const qint64 attesi = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&dichiarato);
    if (dichiarato && attesi != ricevuti)
        ok = false;
    if (!ok) {
        f.annulla();
        return false;
    }
    return f.chiudi();
}

// ---- System and text helpers ----

QString GetNomeComputer()
{
    return ravo::modComuniRavo::GetNomeComputer();
}

QString GetNomeComputer2()
{
    return QSysInfo::machineHostName().left(1024);
}

void ImpostaColoreSfondo(QWidget* controllo, qint32 colore)
{
    if (!controllo)
        return;
    const quint32 bgr = quint32(colore);
    QPalette pal = controllo->palette();
    pal.setColor(QPalette::Window, QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    controllo->setPalette(pal);
    controllo->setAutoFillBackground(true);
}

bool FormCaricata(const QString& nomeForm)
{
    for (QWidget* w : QApplication::allWidgets()) {
        const bool finestra = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (finestra && w->objectName().compare(nomeForm, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList ListaInArray(const QListWidget* lista)
{
    QStringList out;
    if (lista)
        for (int i = 0; i < lista->count(); ++i)
            out << lista->item(i)->text();
    return out;
}

QStringList ListaInArray(const QComboBox* lista)
{
    QStringList out;
    if (lista)
        for (int i = 0; i < lista->count(); ++i)
            out << lista->itemText(i);
    return out;
}

QString TogliCaratteriNonAscii(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() < 128)
            out += c;
    return out;
}

bool SoloCifre(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString EstraiCifre(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

} // namespace ravo::client::modComuniRavo
