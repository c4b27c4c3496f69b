// The journal-entry window's save: what the window shows handed to the
// window-free save, save-and-new, and the keep-changes answer of the closing.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "journalsave/IntegrazioneIva.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {

std::vector<QStringList> righeGriglia(const FlexGrid* g) {
    std::vector<QStringList> righe;
    righe.reserve(size_t(std::max(0, g->Rows() - 1)));
    for (int r = 1; r < g->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < 16; ++c) celle << g->TextMatrix(r, c);
        righe.push_back(celle);
    }
    return righe;
}

} // namespace

void frmPrimaNota::DecimaliSalvataggio() {
    objSalvataggio->decimaliImporti = mrc::Decimali_importi;
    objSalvataggio->decimaliCambi = mrc::Decimali_Cambi;
}

RegistrazioneVideo frmPrimaNota::RegistrazioneDaVideo() {
    RegistrazioneVideo r;
    r.nuova = NuovaRegistrazione();
    r.numeroReg = txtNumeroReg->text();
    r.dataReg = txtDataReg->Text();
    r.dataComp = txtDataComp->Text();
    r.dataCompAbilitata = txtDataComp->isEnabled();
    r.competenzaIva = txtCompetenzaIva->Text();
    r.dataDoc = txtDataDoc->Text();
    r.codCausale = txtCodCausale->text();
    r.desCausale = txtDesCausale->text();
    r.numeroDoc = txtNumeroDoc->text();
    r.serieDoc = txtSerieDoc->text();
    r.protocollo = txtProtocollo->text();
    r.registroIva = txtRegistroIva->text();
    r.registroCorr = txtRegistroCorr->text();
    r.codValuta = txtCodValuta->text();
    r.cambio = txtCambio->Text();
    r.noteReg = txtNoteReg->text();
    r.numeroDocEsteso = txtNumeroDocEsteso->text();
    r.scadenzeCollegate = m_scadenzeCollegate;
    r.numeroDocCollegato = m_numeroDocCollegato;
    r.serieDocCollegato = m_serieDocCollegato;
    r.dataDocCollegato = m_dataDocCollegato;
    r.indSpesometro = int_IndSpesometro;
    r.contoIva = txtCIva->text();
    r.dareAvereIva = txtDareAvereIva->text();
    r.tipoRegistroIva = str_TipoRegistroIva;
    r.tipoCausale = str_TipoCausale;
    r.tipoRegistroIvaCRSemp = str_TipoRegistroIVACRSemp;
    r.registroIvaCRSemp = str_RegistroIVACRSemp;
    r.causaleStornoIvaInded = str_CausStornoIvaInded;
    r.operativitaContabile = str_OperativitaContabile;
    QString indicatore, codice;
    GetCliForRegistrazione(indicatore, codice);
    r.indicatoreCliFor = indicatore;
    // Six digits, as the accounting lines and the registries hold it: the document
    // check and the registers look the code up as text.
    r.codiceCliFor = Variant(mcr::FormattaCodiceAnagrafico(Variant(codice)));
    r.totaleDocumento = mcr::ConvertiInCurrency(GetTotaleDocumento());
    r.movimenti = righeGriglia(vsMovimenti);
    r.iva = righeGriglia(vsIVA);
    // Laid out by the settlement window when it fills the grid.
    for (int i = 1; vsScadenze->Cols() > 13 && i < vsScadenze->Rows(); ++i) {
        const Currency pagato = mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(i, 10)));
        if (pagato.isZero()) continue;
        r.scadenzePagate.emplace_back(mcr::ConvertiInLong(Variant(vsScadenze->TextMatrix(i, 13))), pagato);
    }
    for (int i = 1; i <= int_NumIndicatoriGiroconto && i < int(arr_IndicatoriGiroconto.size()); ++i)
        r.indicatoriGiroconto << arr_IndicatoriGiroconto[size_t(i)];
    if (!r.nuova) {
        // The stored rate goes back as it is while the box still shows it as loaded.
        if (m_registrazioneCaricata.cambioCaricato && txtCambio->Text() == m_cambioCaricato)
            r.cambioCaricato = m_registrazioneCaricata.cambioCaricato;
        // A VAT row still as loaded keeps its stored transfer; a row inserted or
        // changed since has no twin among the loaded ones and takes today's share.
        r.girocontiIva.assign(r.iva.size(), std::nullopt);
        std::vector<bool> usata(m_ivaCaricata.size(), false);
        for (size_t i = 0; i < r.iva.size(); ++i)
            for (size_t j = 0; j < m_ivaCaricata.size(); ++j) {
                if (usata[j] || m_ivaCaricata[j] != r.iva[i]) continue;
                usata[j] = true;
                if (j < m_registrazioneCaricata.girocontiIva.size())
                    r.girocontiIva[i] = m_registrazioneCaricata.girocontiIva[j];
                break;
            }
        r.righeIvaLatoOpposto = m_registrazioneCaricata.righeIvaLatoOpposto;
    }
    return r;
}

bool frmPrimaNota::Salva_Record(bool& Cancel) {
    // An earlier save the server could not confirm is settled first: the numbering
    // checks read the counters it may have moved, and would take the same input
    // pressed again, once stored, for a number out of sequence.
    if (objSalvataggio->SalvataggioPrecedenteIncerto()) {
        objSalvataggio->caption = windowTitle();
        RegistrazioneVideo inviata = RegistrazioneDaVideo();
        SalvataggioPrimaNota::EsitoPrecedente esito = SalvataggioPrimaNota::EsitoPrecedente::Incerto;
        try {
            esito = objSalvataggio->VerificaSalvataggioPrecedente(inviata);
        } catch (const std::exception& e) {
            const auto* re = dynamic_cast<const RuntimeError*>(&e);
            objSalvataggio->MotivoErrore = re ? re->Description() : QString::fromStdString(e.what());
        }
        if (esito == SalvataggioPrimaNota::EsitoPrecedente::Incerto) return false;
        if (esito == SalvataggioPrimaNota::EsitoPrecedente::StessaSalvata) {
            if (txtDataComp->Text() != inviata.dataComp) txtDataComp->SetText(inviata.dataComp);
            if (txtCompetenzaIva->Text() != inviata.competenzaIva) txtCompetenzaIva->SetText(inviata.competenzaIva);
            txtNumeroReg->setText(inviata.numeroReg);
            return true;
        }
    }
    // The numbering checks only warn, and may change the document or protocol number.
    if (NuovaRegistrazione() || !objPrimaNota->ExistRegistrazione(Variant(txtNumeroReg->text()))) {
        avar_UltimaDataRegistrazione = txtDataReg->Text();
        avar_UltimaCausale = txtCodCausale->text();
        Verifica_progressione_numerazioni();
    } else {
        Verifica_progressione_numerazioni_in_modifica();
    }
    RegistrazioneVideo r = RegistrazioneDaVideo();
    objSalvataggio->caption = windowTitle();
    DecimaliSalvataggio();
    objSalvataggio->contoCliFor = [this](const QString& conto) { return !GetIndClienteFornitoreFast(conto).isEmpty(); };
    bool salvata = false;
    try {
        salvata = objSalvataggio->Salva(r, Cancel);
    } catch (const std::exception& e) {
        salvata = false;
        if (objSalvataggio->MotivoErrore.isEmpty()) {
            const auto* re = dynamic_cast<const RuntimeError*>(&e);
            objSalvataggio->MotivoErrore = re ? re->Description() : QString::fromStdString(e.what());
        }
    }
    // The competence dates filled by the save stay on screen.
    if (txtDataComp->Text() != r.dataComp) txtDataComp->SetText(r.dataComp);
    if (txtCompetenzaIva->Text() != r.competenzaIva) txtCompetenzaIva->SetText(r.competenzaIva);
    if (salvata) {
        txtNumeroReg->setText(r.numeroReg);
        m_numeroSalvato = r.numeroReg;
    }
    return salvata;
}

bool frmPrimaNota::SalvaModifiche() {
    CheckEstremiDocumentoScadenzeColl();
    bool Cancel = false;
    if (Salva_Record(Cancel)) return true;
    mcr::MousePointerDefault();
    if (Cancel) return false;
    Beep();
    MsgBox(MessaggioErroreScrittura(), vbExclamation, windowTitle());
    return false;
}

QString frmPrimaNota::MessaggioErroreScrittura() const {
    const QString motivo = objSalvataggio->MotivoErrore;
    return QStringLiteral("Errore durante la scrittura del record.") + (motivo.isEmpty() ? QString() : u'\r' + motivo);
}

// A purchase whose causal and VAT rows call for an integration, saved without one
// generated, would leave the sales side out of the registers: the user is asked.
bool frmPrimaNota::IntegrazioneChiesta() {
    const qint32 tipo = mcr::ConvertiInLong(str_OperativitaIntAut);
    if (!bool_DatiModificati || tipo < 1 || tipo > 5 || vsIVA->Rows() < 2 || RigheIvaDaIntegrare().empty()) return false;
    if (!NuovaRegistrazione() && ContaIntegrazioni(objPrimaNota->cn, txtNumeroReg->text(), nullptr) > 0) return false;
    mcr::MousePointerDefault();
    if (MsgBox(QStringLiteral("La causale e i righi IVA richiedono l'integrazione dell'IVA nel registro IVA vendite, che "
                              "non è stata generata.") +
                   QLatin1Char('\r') + QStringLiteral("Generare ora l'integrazione (Alt+I)?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return false;
    cmdGenFatIntAut_Click();
    return true;
}

bool frmPrimaNota::SalvaRegistrazione(bool collegate) {
    m_numeroSalvato.clear();
    if (!Verifica_campi_obbligatori()) return false;
    // Sì saves the purchase with its integration and clears the window; a refusal
    // on the way keeps the entry changed on screen.
    if (IntegrazioneChiesta()) return !bool_DatiModificati && !m_numeroSalvato.isEmpty();
    mcr::MousePointerClessidra();
    if (!SalvaModifiche()) return false;
    mcr::MousePointerDefault();
    if (collegate) {
        mfc::ImpostaFocus(txtCodValuta);
        // After the commit: the windows that go with the saved entry.
        ApreChiudeScadenze();
        MovimentaCespiti();
    }
    return true;
}

void frmPrimaNota::Nuovo() {
    if (bool_DatiModificati) {
        if (!SalvaRegistrazione(true)) return;
    } else if (!Verifica_campi_obbligatori()) return;
    tornaAChiave();
}

} // namespace ravo::client
