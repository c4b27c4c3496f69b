#include "FinestreCollegate.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFinestre.h"
#include "journal/clsPianoConti.h"

namespace ravo::client {

// The windows are opened by the program-wide routines; here only whether they are
// in this build, which the journal entry answers with a beep.

QString InserisciNuovaCausale(const QString& codice, bool& disponibile) {
    disponibile = FormRegistry::Exists(QStringLiteral("frmCausaleContabile"));
    if (!disponibile) return codice;
    QString c = codice;
    return modRavoClient::InserisciNuovaCausale(c);
}

QString InserisciNuovoConto(clsPianoConti& pianoConti, const QString& testo, bool& disponibile) {
    disponibile = FormRegistry::Exists(QStringLiteral("frmPianoContiConto"));
    if (!disponibile) return testo;
    QString c = testo;
    return modRavoClient::InserisciNuovoConto(pianoConti, c);
}

} // namespace ravo::client
