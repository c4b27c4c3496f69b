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

// The same in two steps, for a final print whose data are stored between them: the
// destination is chosen first, with nothing held open (False when cancelled), the
// file is written later and then printed to that destination, with the result of
// TrasferisciFileSuStampante.
bool ScegliDestinazioneStampa(clsKelmo& k);
bool StampaFileSuDestinazione(clsKelmo& k, const QString& file, const Variant& righePagina, const QString& fontName,
                              qint16 fontSize, bool fontBold, bool fontItalic);

} // namespace ravo::client::modRavoClient
