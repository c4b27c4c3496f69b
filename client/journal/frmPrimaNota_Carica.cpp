// The journal-entry window's loading of a stored registration: the window-free
// reader fills a RegistrazioneVideo, the window applies the causal, shows the
// header, the rows and the printed state.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

void frmPrimaNota::Carica_Registrazione_PN() {
    const QString numero = txtNumeroReg->text();
    Azzera_Campi();
    txtNumeroReg->setText(numero);
    mcr::MousePointerClessidra();
    RegistrazioneVideo r;
    r.causaleStornoIvaInded = str_CausStornoIvaInded;
    StatoCaricamento stato;
    objSalvataggio->caption = windowTitle();
    DecimaliSalvataggio();
    bool trovata = false;
    try {
        trovata = objSalvataggio->Carica(numero, r, stato);
    } catch (const std::exception& ex) {
        mcr::MousePointerDefault();
        Beep();
        MsgBox(QString::fromUtf8(ex.what()), vbExclamation, windowTitle());
        // Nothing half loaded stays on screen to be saved.
        tornaAChiave();
        return;
    }
    if (!trovata) {
        // Deleted by another workstation since its number was found.
        mcr::MousePointerDefault();
        Beep();
        tornaAChiave();
        return;
    }
    if (!r.dataReg.isEmpty()) Carica_Testata_Contabile_PN(r, stato);
    vsMovimenti->AppendRows(r.movimenti);
    vsIVA->AppendRows(r.iva);
    if (!r.iva.empty()) Carica_Testata_Iva_PN(r);
    else if (!r.registroIva.isEmpty()) txtRegistroIva->setText(r.registroIva);

    // The flags of the hidden transfer lines, as many as there are.
    int_NumIndicatoriGiroconto = int(r.indicatoriGiroconto.size());
    if (int(arr_IndicatoriGiroconto.size()) <= int_NumIndicatoriGiroconto)
        arr_IndicatoriGiroconto.resize(size_t(int_NumIndicatoriGiroconto) + 1);
    for (int i = 0; i < int_NumIndicatoriGiroconto; ++i) arr_IndicatoriGiroconto[size_t(i) + 1] = r.indicatoriGiroconto[i];

    // What a save compares with: the rate shown and the VAT rows as the grid shows them.
    m_registrazioneCaricata = r;
    m_cambioCaricato = txtCambio->Text();
    m_ivaCaricata.clear();
    for (int riga = 1; riga < vsIVA->Rows(); ++riga) {
        QStringList celle;
        for (int c = 0; c < 16; ++c) celle << vsIVA->TextMatrix(riga, c);
        m_ivaCaricata.push_back(celle);
    }

    attivaStrumenti(true, true, true, true, false);
    txtDataReg->SetKeyboardOpenCalendar(true);
    Aggiorna_barra_stato(stato.stampataGiornale, stato.stampataIva);
    Aggiorna_Totali();
    ImpostaStatoDareAvere();
    if (stato.stampataIva) DisabilitaCampiIva();
    bool_DatiModificati = false;
    mcr::MousePointerDefault();
    if (!r.righeIvaLatoOpposto.empty()) {
        Beep();
        MsgBox(SalvataggioPrimaNota::RigheIvaLatoOpposto(r) +
                   QStringLiteral("la registrazione non potrà essere memorizzata."),
               vbExclamation, windowTitle());
    }
}

void frmPrimaNota::Carica_Testata_Contabile_PN(const RegistrazioneVideo& r, const StatoCaricamento& stato) {
    txtDataReg->SetText(r.dataReg);
    txtCodCausale->setText(r.codCausale);
    str_TipoRegistroIva = r.tipoRegistroIva;
    ImpostaOperativitàCausale(r.codCausale);
    // The register the lines were written in stays theirs: the causal may have
    // been deleted or changed since.
    const bool causaleEsiste = objCausaliContabili->ExistCausaleContabile(Variant(r.codCausale));
    if (!stato.tipoRegistroIvaLinee.isEmpty() &&
        (!causaleEsiste || str_TipoRegistroIva != stato.tipoRegistroIvaLinee)) {
        Beep();
        MsgBox(QStringLiteral("La causale della registrazione è variata: mantenuto il tipo registro IVA memorizzato."),
               vbExclamation, windowTitle());
        str_TipoRegistroIva = stato.tipoRegistroIvaLinee;
    }

    txtCodValuta->setText(r.codValuta);
    Variant descrizione, simbolo, cambio, decimali;
    if (!r.codValuta.isEmpty() && objValute->GetParametriValuta(Variant(r.codValuta), Variant(txtDataReg->Text()),
                                                               descrizione, simbolo, cambio, decimali)) {
        txtDesValuta->setText(vb::AsText(descrizione));
        txtSimValuta->setText(vb::AsText(simbolo));
        const int n = mcr::ConvertiInLong(decimali);
        mfc::ImpostaDecimaliValutaBox(this, n);
        mfc::ImpostaDecimaliPrezzoBox(this, n);
        Formatta_Colonne_Valuta_Griglie(n);
    } else {
        decimaliValutaConto();
    }
    // The stored rate, not today's.
    txtCambio->SetText(r.cambio);
    txtDataComp->SetText(r.dataComp);
    txtNumeroDoc->setText(r.numeroDoc);
    txtSerieDoc->setText(r.serieDoc);
    txtDataDoc->SetText(r.dataDoc);
    txtProtocollo->setText(r.protocollo);
    txtCompetenzaIva->SetText(r.competenzaIva);
    txtNoteReg->setText(r.noteReg);
    txtNumeroDocEsteso->setText(r.numeroDocEsteso);
    int_IndSpesometro = r.indSpesometro;
}

void frmPrimaNota::Carica_Testata_Iva_PN(const RegistrazioneVideo& r) {
    txtCIva->setText(r.contoIva);
    txtDareAvereIva->setText(r.dareAvereIva);
    txtRegistroIva->setText(r.registroIva);
    txtRegistroCorr->setText(r.registroCorr);
}

} // namespace ravo::client
