// Signed files (".p7m", CMS): the signed content taken out in process, and its
// signature checked against that content. The signer's certificate chain is not
// checked: the file is opened for reading, not accepted as trusted.
#pragma once
#include <QByteArray>
#include <QString>

namespace ravo::client {

// Writes the content signed in `sorgente` (CMS, DER or PEM) to `destinazione`
// (an existing file there is replaced); an empty target is the source without its
// last four characters. A target that is empty even so, or names the source itself,
// is refused with nothing touched. True when the content was written. firmaValida, when given,
// says whether the signature matches the content.
bool EstraiFileP7M(const QString& sorgente, QString destinazione, bool* firmaValida = nullptr);
// The content signed in `firmato` (CMS signed data, DER or PEM) taken out in memory;
// False for anything else (a detached signature included). firmaValida as above.
bool EstraiContenutoP7M(const QByteArray& firmato, QByteArray& contenuto, bool* firmaValida = nullptr);

// A name free in `cartella` for a copy of `nome`: its stem with a unique suffix, and
// the same extension ("a.xml" -> "a_k3F9qz.xml"). The empty file is created, so two
// callers never get one name.
QString NomeFileUnivoco(const QString& cartella, const QString& nome);

// A copy that declares encoding="utf-16" made readable as UTF-8 in place: text
// stored as UTF-16 is transcoded, and the declaration becomes encoding="utf-8".
// False when the file declares no UTF-16 (left as it is) or cannot be rewritten.
bool ConvertiCopiaUtf16(const QString& file);
// Whether a file declares encoding="utf-16", whether its bytes are UTF-16 or not.
bool DichiaraUtf16(const QString& file);

} // namespace ravo::client
