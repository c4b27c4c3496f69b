// Small text files of the program folder; see FileTesto.h.
#include "common/FileTesto.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace ravo::client::FileTesto {

QString Decodifica(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

QStringList LeggiRighe(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RuntimeError(53, QStringLiteral("File non trovato: %1").arg(path));
    QString text = Decodifica(f.readAll());
    if (text.isEmpty())
        return {};
    QStringList righe = text.split(QLatin1Char('\n'));
    if (righe.last().isEmpty())
        righe.removeLast();   // the line end of the last line
    for (QString& r : righe)
        if (r.endsWith(QLatin1Char('\r')))
            r.chop(1);
    return righe;
}

void ScriviRighe(const QString& path, const QStringList& righe, bool crlf)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw RuntimeError(75, QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, f.errorString()));
    const QByteArray eol = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    for (const QString& r : righe) {
        f.write(r.toUtf8());
        f.write(eol);
    }
    if (!f.commit())
        throw RuntimeError(75, QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, f.errorString()));
}

bool UsaCrLf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = f.read(64 * 1024);
    const int nl = head.indexOf('\n');
    return nl < 0 || (nl > 0 && head.at(nl - 1) == '\r');
}

QString TrovaFile(const QString& cartella, const QString& nome)
{
    const QString esatto = cartella + QLatin1Char('/') + nome;
    if (QFile::exists(esatto))
        return esatto;
    const QStringList voci = QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& v : voci)
        if (v.compare(nome, Qt::CaseInsensitive) == 0)
            return cartella + QLatin1Char('/') + v;
    return esatto;
}

} // namespace ravo::client::FileTesto
