// The reading of received invoice files that the import window and the invoice
// browser share: the work folders under the program folder, signed files unwrapped
// into the work folder, and plain files declaring UTF-16 read from a converted copy,
// so that a received file is never rewritten.
#pragma once
#include <QString>

namespace ravo {
class clsImportFattureXML;
class clsRiferimentiStandard;
class LogImportFE;
}

namespace ravo::client::modFattureFirmate {

// The folder of that name under the program folder, created when missing.
QString CartellaLavoro(const QString& nome);

// Where a signed file's invoice is unwrapped: the work folder "Temp" and the signed
// file's name less its last four characters ("A.xml.p7m" gives "Temp/A.xml").
QString PercorsoEstratto(const QString& percorsoFirmato);

// The exchange client named by the setting "Comando client SDI" (its default when
// empty), when it is a program that can be run; "" otherwise.
QString ProgrammaClientSdi(clsRiferimentiStandard& riferimenti);
// One step of the exchange client ("-E:DC" decode, "-E:EX" extract) from ingresso to
// uscita, stopped after tempoMassimo ms; True when it left the output file.
bool PassoClientSdi(clsRiferimentiStandard& riferimenti, const QString& passo, const QString& ingresso,
                    const QString& uscita, int tempoMassimo);

// The XML signed in percorsoFirmato (a base64 text decoded first, a large one by the
// exchange client) written to percorsoXml; what cannot be opened here is handed to the
// exchange client. True when that file exists afterwards (also an empty one). A
// signature that does not match its content is logged when a log is given. Shows no message.
bool EstraiFatturaFirmata(clsImportFattureXML& import, clsRiferimentiStandard& riferimenti,
                          const QString& percorsoFirmato, const QString& percorsoXml, LogImportFE* log,
                          int tempoMassimo = 120000);

// The message of a signed file that could not be unwrapped into percorsoXml: it
// names the folder the extraction writes into (the work folder, not the file's own).
QString MessaggioEstrazioneFallita(const QString& percorsoFirmato, const QString& percorsoXml);

// The file to read for xml: itself, or for one that declares UTF-16 a converted
// copy with a unique name in the work folder "Temp" (the caller may remove it).
QString CopiaLeggibile(const QString& xml);

} // namespace ravo::client::modFattureFirmate
