// Small text files of the program folder; see FileTesto.h.
#include "core/FileTesto.h"
#include "db/sqlite/SqliteFile.h"
#include <QFileInfo>
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace ravo::FileTesto {

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

QByteArray leggiTutto(const QString& path)
{
    // The one reader: the path may name a file the program holds.
    QByteArray dati;
    QString errore;
    // Both failures raise error 53: a file that is there but cannot be read carries the reader's
    // own message, a missing one its path.
    if (!db::LeggiFile(path, dati, &errore))
        throw RuntimeError(53, QFileInfo::exists(path) ? errore : QStringLiteral("File non trovato: %1").arg(path));
    return dati;
}

void scriviTutto(const QString& path, const QByteArray& bytes)
{
    // The program's own files: a company's parameter file among them.
    ScritturaFile::ScriviOSolleva(path, bytes, ScritturaFile::Destinazione::FileAzienda);
}

// Calls f(line, lineEnd) for each line of the bytes; CR LF, LF and CR alone end a line.
template <class F> void perRiga(const QByteArray& bytes, F f)
{
    qsizetype inizio = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r')
            continue;
        // CR LF counts as one end. In "a", CR, LF, "b" the end found at 1 is 2 long and the next
        // line starts at 3; taken singly, the LF would add an empty line.
        const qsizetype lung = (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n') ? 2 : 1;
        f(bytes.mid(inizio, i - inizio), bytes.mid(i, lung));
        i += lung - 1;
        inizio = i + 1;
    }
    // A line end at the very end of the file opens no further line, and an empty file has no
    // lines.
    if (inizio < n)
        f(bytes.mid(inizio), QByteArray());
}

} // namespace

QString DecodificaRiga(const QByteArray& bytes)
{
    // Stateless makes a sequence cut short at the end of the line an error, instead of being held
    // back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    // Latin-1 accepts every byte, so this last resort cannot fail, but 0x80 to 0x9F come out as
    // control characters.
    return QString::fromLatin1(bytes);
}

QStringList LeggiRighe(const QString& path)
{
    return RigheFile::Leggi(path).testi();
}

void ScriviRighe(const QString& path, const QStringList& righe, bool crlf)
{
    const QByteArray eol = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray out;
    for (const QString& r : righe)
        out += r.toUtf8() + eol;
    scriviTutto(path, out);
}

QString TrovaFile(const QString& cartella, const QString& nome)
{
    const QString esatto = cartella + QLatin1Char('/') + nome;
    // The exact name wins over an entry that differs only by case.
    if (QFile::exists(esatto))
        return esatto;
    const QStringList voci = QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& v : voci)
        if (v.compare(nome, Qt::CaseInsensitive) == 0)
            return cartella + QLatin1Char('/') + v;
    return esatto;
}

RigheFile RigheFile::Leggi(const QString& path)
{
    RigheFile file;
    QByteArray bytes = leggiTutto(path);
    // Taken off before the decoding, or the first line's text would begin with the mark; Scrivi
    // puts it back.
    if (bytes.startsWith(kBom)) {
        file.m_bom = kBom;
        bytes.remove(0, kBom.size());
    }
    bool primaFine = true;
    perRiga(bytes, [&](const QByteArray& riga, const QByteArray& fine) {
        if (primaFine && !fine.isEmpty()) {
            file.m_fine = fine;
            primaFine = false;
        }
        file.m_righe.append({riga, fine, DecodificaRiga(riga)});
    });
    return file;
}

QStringList RigheFile::testi() const
{
    QStringList out;
    out.reserve(m_righe.size());
    for (const Riga& r : m_righe)
        out << r.testo;
    return out;
}

// The text and the bytes change together: testo and testi answer from the first, Scrivi writes the
// second. i must be an existing line.
void RigheFile::sostituisci(int i, const QString& testo)
{
    Riga& r = m_righe[i];
    if (r.testo == testo)
        return;   // unchanged: its bytes stay as they are
    r.testo = testo;
    r.byte = testo.toUtf8();
}

// i may equal size(), which appends. In a file holding only "a" with no line end, adding "b"
// writes "a" and "b" each ended by CR LF.
void RigheFile::inserisci(int i, const QString& testo)
{
    m_righe.insert(i, {testo.toUtf8(), m_fine, testo});
}

void RigheFile::Scrivi(const QString& path) const
{
    QByteArray out = m_bom;
    for (qsizetype i = 0; i < m_righe.size(); ++i) {
        const Riga& r = m_righe.at(i);
        out += r.byte;
        // A last line without a line end gets one when lines follow it.
        out += r.fine.isEmpty() && i + 1 < m_righe.size() ? m_fine : r.fine;
    }
    scriviTutto(path, out);
}

} // namespace ravo::FileTesto
