// The print of a bound fiscal book (a VAT register, the settlement register, the
// journal book, the fixed-assets book), on trial or final.
//
// A final print stores what it printed (progressives, printed marks, the next page
// number) in the same transaction as the print-out, so that a cancelled or failed
// print-out stores nothing. That transaction must not stay open while the user
// chooses the destination: it holds the rows that every journal save of the book
// updates, and other workstations' saves would fail while the dialog is up. So:
//   1. a trial run ("P"), no transaction open; its warnings are shown at once;
//   2. the destination chosen, still no transaction open;
//   3. trial: the trial's file printed. Final: the transaction begun (the server
//      kind also takes an advisory lock on the book, so that two final prints of
//      it cannot both add the same month), the final run ("B"), the print-out, a
//      commit when the output was produced, else a rollback; the preview shows
//      after the commit. Then the final run's warnings not shown by the trial.
// With nothing to print the final run goes in a short transaction, no dialog.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <functional>

class QWidget;

namespace ravo::client {

struct LibroFiscale {
    // The print file the services write (deleted before each run).
    QString file;
    // The book, for the lock of the final print ("Registro IVA 1 01").
    QString chiave;
    Variant righePagina;
    QString fontName;
    qint16 fontSize = 10;
    bool fontBold = false, fontItalic = false;
    // The services' run in mode "P" or "B": their result; their warnings go to avvisi.
    std::function<bool(const QString& modo, AvvisiDifferiti& avvisi)> esegui;
    // What a final print stores besides the services' work, in its transaction,
    // once the run went through (may be empty).
    std::function<void()> registra;
};

enum class EsitoStampaLibro {
    Fallita,           // the run answered False or raised, or the output failed: nothing stored
    Annullata,         // no destination chosen: nothing stored
    NienteDaStampare,  // the services found nothing to print; a final run was committed
    Stampata,          // printed; a final run was committed
};

// finestra: the caption of the messages. An error raised by a run or by the
// output is shown as "Errore non gestito. Codice: " and its number, after the
// rollback.
EsitoStampaLibro StampaLibroFiscale(const LibroFiscale& libro, bool definitiva, QWidget* finestra);

// The lock of a final print of one book on the server kind, held until the
// transaction ends (a wait beyond the lock time-out raises error 70). Nothing on
// the file kind, whose writer lock already keeps two final prints apart.
void BloccaLibroFiscale(const db::ConnectionPtr& cn, const QString& chiave);

} // namespace ravo::client
