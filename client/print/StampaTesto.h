// The print-out of the text prints: a text file of the services drawn line by line
// through a print object, to the destination the user chooses.
#pragma once
#include "runtime/Variant.h"
#include <QString>

namespace ravo::client {
class clsKelmo;
}

namespace ravo::client::modRavoClient {

// Prints a text file: a new page after every `righePagina` lines, no control
// character interpreted (a line wider than the page goes on below, as DrawText
// does). True when the output was
// produced, or the file held nothing ("Nessun dato da stampare"); False when no
// destination was chosen, the file is missing or the output could not be produced.
bool TrasferisciFileSuStampante(const QString& file, const Variant& righePagina, const QString& fontName,
                                qint16 fontSize, bool fontBold, bool fontItalic);

// The two halves of the print-out, for callers that must choose the destination at
// another moment than the print (a final print of a fiscal book asks before its
// transaction begins). Neither shows a message.
enum class FileComposto { Mancante, Vuoto, Composto };
// Draws the file into k's document, pages of `righePagina` lines (at least 1).
FileComposto ComponiFileTesto(clsKelmo& k, const QString& file, const Variant& righePagina, const QString& fontName,
                              qint16 fontSize, bool fontBold, bool fontItalic);
// Sends k's document to the destination already chosen; True when the output was
// produced. An error of the destination (a printer that fails, a file that cannot
// be written) is raised.
bool ConsegnaDocumento(clsKelmo& k);

} // namespace ravo::client::modRavoClient
