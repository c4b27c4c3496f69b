// The reading of received invoice files that the import window and the invoice
// browser share: the work folders under the program folder, signed files unwrapped
// into the work folder, and plain files declaring UTF-16 read from a converted copy,
// so that a received file is never rewritten.
#pragma once
#include <QString>

namespace ravo {
class clsImportFattureXML;
class LogImportFE;
}

namespace ravo::client::modFattureFirmate {

// The folder of that name under the program folder, created when missing.
QString CartellaLavoro(const QString& nome);

// Where a signed file's invoice is unwrapped: the work folder "Temp" and the signed
// file's name less its last four characters ("A.xml.p7m" gives "Temp/A.xml").
QString PercorsoEstratto(const QString& percorsoFirmato);

// The XML signed in percorsoFirmato (a base64 text decoded first) written to
// percorsoXml; True when that file exists afterwards. A signature that does not
// match its content is logged when a log is given. Shows no message.
bool EstraiFatturaFirmata(clsImportFattureXML& import, const QString& percorsoFirmato, const QString& percorsoXml,
                          LogImportFE* log);

// The file to read for xml: itself, or for one that declares UTF-16 a converted
// copy with a unique name in the work folder "Temp" (the caller may remove it).
QString CopiaLeggibile(const QString& xml);

} // namespace ravo::client::modFattureFirmate
