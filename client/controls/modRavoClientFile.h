// File outputs of modRavoClient that the windows share: a grid saved as a
// ";"-separated file, the ".BAK" copy of the company's file database, a zip
// archive of files, and the prefix of the VAT work tables. The print-out of the
// text prints goes through the print object (print/StampaTesto.h).
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>

class QTableView;
class QWidget;

namespace ravo::client::modRavoClient {

// Saves the grid as a ";"-separated file chosen by the user; headings first, one
// line per grid row. A cell holding ";", a quote or a line break is quoted; one
// that a spreadsheet would run as a formula is written as a text formula.
void EsportaGrigliaCSV(QTableView* griglia, QWidget* finestra);
// The writing itself; False (the writer's message in *errore) when the file cannot be written.
bool ScriviGrigliaCSV(const QTableView* griglia, const QString& file, QString* errore = nullptr);
// One CSV cell as written.
QString CellaCSV(const QString& testo);
// The file the user chose for saving, or "" when cancelled (tests replace it).
using SceltaFileSalvataggio = std::function<QString(QWidget* finestra)>;
void setSceltaFileSalvataggio(SceltaFileSalvataggio scelta);

// Copies a company file (the open company's when none is named) to the same name with
// ".BAK", through the engine, telling the outcome; True when the copy exists.
bool CopiaArchivioSicurezza(const QString& archivio = QString());
// Zips the files that match one pattern (wildcards allowed) by name only.
bool CreaFileZip(const QString& specificaFile, const QString& fileZip);
// Rewrites a PDF file in compressed form (object streams, compressed content),
// replacing it only with a whole copy. False, with the file left as it was, when
// the file cannot be read or the copy cannot be written.
bool UnisciFilePDF(const QString& file);
// Prefix of a workstation's VAT work tables: "_".
Variant GetPrefissoTabelleTmp(qint32 hWnd);

} // namespace ravo::client::modRavoClient
