// Reading and writing the small text files of the program folder (INI files,
// key=value files, company files). Files are UTF-8; a file that is not valid
// UTF-8 came from Windows and is read as Windows-1252. Line ends CR LF or LF are
// both accepted; writes replace the file atomically.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo::client::FileTesto {

// The lines of a file, without their line ends (a last line without one counts).
// Raises RuntimeError 53 when the file cannot be opened.
QStringList LeggiRighe(const QString& path);
// Decodes bytes as above.
QString Decodifica(const QByteArray& bytes);
// Replaces the file with the lines, each ended by CR LF (or LF when crlf is false).
// Raises RuntimeError 75 when the file cannot be written; the old file is then untouched.
void ScriviRighe(const QString& path, const QStringList& righe, bool crlf = true);
// True when the file's lines end with CR LF (or it does not exist / has no line end).
bool UsaCrLf(const QString& path);
// The path of the file named `nome` in `cartella` whatever its case, when one
// exists; otherwise cartella + "/" + nome.
QString TrovaFile(const QString& cartella, const QString& nome);

} // namespace ravo::client::FileTesto
