// The posting row dialog; see frmCespitiContabilizzaRiga.h.
#include "assetprocessing/frmCespitiContabilizzaRiga.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "journal/clsPianoConti.h"
#include "runtime/VbRuntime.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Lets the user correct the debit and credit sub-accounts of one row, and gives them back in
// sottocontoDare and sottocontoAvere. Leaving a field runs valida, which looks up digits in the
// chart of accounts and treats other text as a search by opening the list. The list's choice comes
// back through apriLista, which calls valida again with m_inLista set so that the two do not call
// each other endlessly. SalvaDati copies the codes and sets premutoOk.
std::function<QString(const QString&)> frmCespitiContabilizzaRiga::Lista = [](const QString& filtro) {
    Variant testo(filtro);
    const Variant scelta = FormAnagrafica::ListeF4().F4_PianoDeiConti(testo, Variant(qint32(1)));
    return scelta.isNull() || scelta.isEmpty() ? QString() : vb::AsText(scelta);
};

frmCespitiContabilizzaRiga::frmCespitiContabilizzaRiga(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmCespitiContabilizzaRiga"), QStringLiteral("Contabilizzazione ammortamenti dettaglio"),
                  QStringLiteral("mnuChiudi"), parent),
      m_pianoConti(std::make_unique<clsPianoConti>()) {
    // The chart needs its connection before the first valida, which reads the account description
    // through it.
    m_pianoConti->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Riga"), s, 240, 180 + 45);
    Posiziona(txtRigo, 2040, 180, 735, 315);
    const char* const caption[2] = {"Sottoconto dare", "Sottonto avere"};
    const char* const hint[2] = {"S/conto da indicare in dare (F4 per lista)", "S/conto da indicare in avere (F4 per lista)"};
    // Index 0 is the debit account and index 1 the credit one, in the widgets as in SalvaDati. The
    // rows stand at 600 and 600 + 420 = 1020.
    for (int i = 0; i < 2; ++i) {
        const int top = 600 + i * 420;
        QLabel* l = lblSottoconto[size_t(i)] =
            Etichetta(QStringLiteral("lblSottoconto(%1)").arg(i), QString::fromUtf8(caption[i]), s, 240, top + 45);
        dsp::Collegamento(l);
        QLineEdit* c = txtSottoconto[size_t(i)] = CampoTesto(QStringLiteral("txtSottoconto(%1)").arg(i), s, 7, 2040, top, 1095);
        txtDesSottoconto[size_t(i)] = CampoTesto(QStringLiteral("txtDesSottoconto(%1)").arg(i), s, 0, 3195, top, 4500);
        mfc::DisabilitaControllo(txtDesSottoconto[size_t(i)]);
        Campo(c, QString::fromUtf8(hint[i]));
        FormEvents* ev = eventi();
        ev->onKeyDown(c, [this, i](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
            KeyCode = 0;
            apriLista(i);
        });
        ev->onClick(l, [this, i] { apriLista(i); });
        ev->onValidate(c, [this, i](bool& Cancel) { valida(i, Cancel); });
    }
    DimensioneSuperficie(7920, 1500);
    Inizializza();
}

frmCespitiContabilizzaRiga::~frmCespitiContabilizzaRiga() = default;

void frmCespitiContabilizzaRiga::valida(int i, bool& Cancel) {
    Cancel = false;
    QLineEdit* c = txtSottoconto[size_t(i)];
    // Letters are a search: the list opens on them and the field is accepted.
    if (mfc::ContieneNonCifre(c->text()) && !m_inLista) {
        apriLista(i);
        // apriLista has already checked the chosen code, so a second lookup here would only repeat
        // it. Cancel is still false.
        return;
    }
    ControlloCampo controllo(c);
    txtDesSottoconto[size_t(i)]->setText(m_pianoConti->GetDescrizioneSottoconto(Variant(c->text().trimmed()), &Cancel, &controllo));
}

void frmCespitiContabilizzaRiga::apriLista(int i) {
    QLineEdit* c = txtSottoconto[size_t(i)];
    mfc::RicercaF4InCorso = true;
    QString scelta;
    try {
        scelta = Lista(c->text());
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // The list gives a dotted code, while valida takes a dot as a non-digit and thus as a search.
    // The dots go first: 12.34.567 becomes 1234567.
    c->setText(mcr::RimuoviPunti(scelta));
    bool Cancel = false;
    // Raised around the check alone, so that a choice with other characters in it is looked up
    // instead of opening the list again.
    m_inLista = true;
    valida(i, Cancel);
    m_inLista = false;
    mrc::EvidenziaCampo(c);
    mfc::ImpostaFocus(c);
}

// Verifica_campi_obbligatori accepts whatever is typed, so either code can be empty here and the
// caller has to expect that. premutoOk tells a confirmed dialog from one that was just closed.
void frmCespitiContabilizzaRiga::SalvaDati() {
    sottocontoDare = txtSottoconto[0]->text().trimmed();
    sottocontoAvere = txtSottoconto[1]->text().trimmed();
    premutoOk = true;
}

} // namespace ravo::client
