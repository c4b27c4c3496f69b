/*
 * Turns a typed or picked code into its normalised form and writes the description beside it. F4
 * does not know which kind of code it serves: the caller passes the list and the check, so a
 * picked value goes through the check the caller chose. The two check functions hand Cancel and
 * the field to the service lookup, which runs on the normalised text.
 */
#include "assetprocessing/CampiCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiCategorie.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/ControlloCampo.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include <QLineEdit>

namespace ravo::client::CampiCespiti {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

void F4(QLineEdit* campo, const std::function<Variant(const QString&)>& lista, const std::function<void(bool&)>& valida) {
    mrc::RipristinaCampo(campo);
    Variant scelta;
    {
        // Fine lowers the flag even when the list throws, and does so before the choice is written
        // and checked.
        mfc::RicercaF4InCorso = true;
        struct Fine {
            ~Fine() { mfc::RicercaF4InCorso = false; }
        } fine;
        scelta = lista(campo->text());
    }
    campo->setText(scelta.isNull() || scelta.isEmpty() ? QString() : vb::AsText(scelta));
    bool ignorato = false;
    valida(ignorato);
    mrc::EvidenziaCampo(campo);
    mfc::ImpostaFocus(campo);
}

void ValidaCategoria(QLineEdit* codice, QLineEdit* descrizione, clsCespitiCategorie& categorie, bool& Cancel) {
    const QString testo = codice->text().trimmed().toUpper();
    if (testo != codice->text()) codice->setText(testo);
    ControlloCampo campo(codice);
    descrizione->setText(vb::AsText(categorie.GetDescrizioneCategoria(Variant(testo), &Cancel, &campo)));
}

void ValidaCespite(QLineEdit* codice, QLineEdit* descrizione, clsCespiti& cespiti, bool& Cancel) {
    const QString testo = mcr::FormattaCodiceCespite(Variant(codice->text()));
    if (testo != codice->text()) codice->setText(testo);
    ControlloCampo campo(codice);
    descrizione->setText(vb::AsText(cespiti.GetDescrizioneCespite(Variant(testo), &Cancel, &campo)));
}

} // namespace ravo::client::CampiCespiti
