// Reading and writing the small text files of the program folder (INI files,
// key=value files, company files). Files are UTF-8, but a line edited on Windows
// may hold Windows-1252 bytes: each line is read as UTF-8 when it is valid UTF-8,
// else as Windows-1252, so one stray byte spoils no other line. Line ends CR LF,
// LF or CR alone are all accepted; writes replace the file atomically.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ravo::FileTesto {

// The lines of a file, without their line ends (a last line without one counts).
// Raises RuntimeError 53 when the file cannot be opened.
QStringList LeggiRighe(const QString& path);
// Decodes the bytes of one line as above.
QString DecodificaRiga(const QByteArray& bytes);
// Replaces the file with the lines, each ended by CR LF (or LF when crlf is false).
// Raises RuntimeError 75 when the file cannot be written; the old file is then untouched.
void ScriviRighe(const QString& path, const QStringList& righe, bool crlf = true);
// The path of the file named `nome` in `cartella` whatever its case, when one
// exists; otherwise cartella + "/" + nome.
QString TrovaFile(const QString& cartella, const QString& nome);

// A file edited line by line: the lines left alone are written back byte for
// byte (their encoding and line end included), a UTF-8 byte-order mark is kept,
// changed and new lines are written in UTF-8. A new line ends as the file's
// first line does (CR LF when the file has none).
class RigheFile {
public:
    // Raises RuntimeError 53 when the file cannot be opened.
    static RigheFile Leggi(const QString& path);

    int size() const { return int(m_righe.size()); }
    QString testo(int i) const { return m_righe.at(i).testo; }
    QStringList testi() const;

    void sostituisci(int i, const QString& testo);   // keeps the line's own line end
    void inserisci(int i, const QString& testo);
    void aggiungi(const QString& testo) { inserisci(size(), testo); }

    // Raises RuntimeError 75 when the file cannot be written; the old file is then untouched.
    void Scrivi(const QString& path) const;

private:
    struct Riga {
        QByteArray byte;   // the line as stored, without its line end
        QByteArray fine;   // its line end ("" for a last line without one)
        QString testo;
    };
    QByteArray m_bom;
    QByteArray m_fine = QByteArrayLiteral("\r\n");
    QList<Riga> m_righe;
};

} // namespace ravo::FileTesto
