// What the annual-list windows share: the settings key of the year last shown by
// the management grid, the year proposed from it, the rows per page of the text
// prints, and the report of a run that failed.
#pragma once
#include <QString>
#include <exception>

class QComboBox;
class QLineEdit;

#include <functional>

namespace ravo {
class clsAllagatiCliFor;
class clsRiferimentiStandard;
class Variant;
}

namespace ravo::client {

extern const QString kChiaveAnnoAllegati;

// Selects the list entry of the stored year; a year not in the list (or none, or
// a failing read) leaves the list as it was.
void ProponiAnnoAllegati(QComboBox* cmbAnno, clsRiferimentiStandard& riferimenti);

// The rows per page of the print settings (108 when none are stored).
QString RighePaginaPredefinite();

// Fewer than 12 rows per page make no page at all: the beep, the message titled
// with the caption, the focus on the field; False then.
bool RighePaginaAccettabili(QLineEdit* txtRighePagina, const QString& caption);

// The year's totals rebuilt from its rows (deleted, then made anew) and then the
// output made from them, in one transaction under the year's lock: a second
// workstation on the year waits, a failure leaves the old totals.
void RicostruisciTotaliAllegati(clsAllagatiCliFor& allegati, const Variant& anno, int hWnd,
                                const std::function<void()>& uscita);

// The report of an error a run did not expect ("Errore non gestito. Codice: ").
void SegnalaErroreAllegati(const std::exception& e, const QString& caption);

} // namespace ravo::client
