// The record windows of other subsystems that the journal-entry window opens
// with F3, found by class name in the window registry: a new posting causal and
// a new sub-account, each shown modally and returning the code saved there.
#pragma once
#include <QString>

namespace ravo {
class clsPianoConti;
}

namespace ravo::client {

// The causal confirmed in the posting-causal window opened on the typed code;
// "" when it was closed without confirming. disponibile False (and the code
// returned unchanged) when that window is not in this build.
QString InserisciNuovaCausale(const QString& codice, bool& disponibile);
// The 7-character code saved in the sub-account window; "" when it was closed
// without confirming. disponibile as above.
QString InserisciNuovoConto(clsPianoConti& pianoConti, const QString& testo, bool& disponibile);

} // namespace ravo::client
