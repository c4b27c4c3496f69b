// File outputs of modRavoClient that the windows share: the print-out of a
// paginated text file, a grid saved as a ";"-separated file, the ".BAK" copy of
// the company's file database, a zip archive of files, and the prefix of the VAT
// work tables.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QTableWidget;
class QWidget;

namespace ravo::client::modRavoClient {

// Prints a text file: a new page after every `righePagina` lines, no control
// character interpreted, lines neither wrapped nor cut. True when the file was read
// (printed, or found empty: "Nessun dato da stampare"); False when no destination
// was chosen, the file is missing or the destination cannot be written.
bool TrasferisciFileSuStampante(const QString& file, const Variant& righePagina, const QString& fontName,
                                qint16 fontSize, bool fontBold, bool fontItalic);
// The pages of a text print: lines grouped by `righePagina` (at least 1 per page).
std::vector<QStringList> PagineTesto(const QStringList& righe, int righePagina);
// Where a text print goes: the chosen printer (a PDF file or a printer), or nullptr
// when the user chose nothing. The program asks with the print dialog; tests
// install their own destination.
using DestinazioneStampa = std::function<std::unique_ptr<QPrinter>()>;
void setDestinazioneStampa(DestinazioneStampa scelta);

// Saves the grid as a ";"-separated file chosen by the user; headings first, one
// line per grid row. A cell holding ";", a quote or a line break is quoted.
void EsportaGrigliaCSV(QTableWidget* griglia, QWidget* finestra);
// The writing itself; False when the file cannot be written.
bool ScriviGrigliaCSV(const QTableWidget* griglia, const QString& file);
// One CSV cell as written.
QString CellaCSV(const QString& testo);
// The file the user chose for saving, or "" when cancelled (tests replace it).
using SceltaFileSalvataggio = std::function<QString(QWidget* finestra)>;
void setSceltaFileSalvataggio(SceltaFileSalvataggio scelta);

// Copies ArchivioAzienda to the same name with ".BAK"; True when the copy exists.
bool CopiaArchivioSicurezza();
// Zips the files that match one pattern (wildcards allowed) by name only.
bool CreaFileZip(const QString& specificaFile, const QString& fileZip);
// Rewrites a PDF file in compressed form (object streams, compressed content)
// through a work copy under the program's Temp folder. False, with the file left
// as it was, when the file cannot be read or the work copy cannot be written.
bool UnisciFilePDF(const QString& file);
// Prefix of a workstation's VAT work tables: "_".
Variant GetPrefissoTabelleTmp(qint32 hWnd);

} // namespace ravo::client::modRavoClient
