// The journal-entry window's integration command: the purchase saved as keyed, then
// its reverse-charge and intra-EU VAT integrated in the sales register by a second
// registration (see IntegrazioneIva.h for the postings).
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "frmPrimaNota.h"
#include "journalsave/IntegrazioneIva.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgrNumerazione.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// Where the user names the integration's sales causal of the kind.
QString DoveCausale(TipoIntegrazione tipo) {
    // The caption comes from the same tipo that picks the reference read in cmdGenFatIntAut_Click,
    // so the message names the very setting that was found empty or unsuitable.
    return QStringLiteral("Indicarla come '") + DidascaliaCausaleIntegrazione(tipo) +
           QStringLiteral("' nella finestra 'Riferimenti contabili' (menu Archivi, Azienda), scheda 'CEE, IVA e "
                          "ammortamenti'.");
}

} // namespace

// The VAT rows whose tax the company owes itself: reverse-charge and intra-EU purchase codes.
std::vector<QStringList> frmPrimaNota::RigheIvaDaIntegrare() {
    // Starts from row 1 because row 0 is the heading. A row is skipped when its code is neither
    // reverse charge nor flagged intra-EU; the flag is accepted either as the text "1" or as
    // whatever CheckInBoolean takes for true.
    std::vector<QStringList> righe;
    for (int r = 1; r < vsIVA->Rows(); ++r) {
        QString codice = vsIVA->TextMatrix(r, 0).trimmed();
        Variant aliquota, indetraibile, art8, esenti, altre, monte, intra;
        objCodiciIva->GetDatiIVA(Variant(codice), aliquota, indetraibile, art8, esenti, altre, monte, intra);
        if (!objCodiciIva->IsReverseCharge(codice) && vb::AsText(intra).trimmed() != QLatin1String("1") &&
            !mcr::CheckInBoolean(intra))
            continue;
        QStringList celle;
        // All 16 cells are copied, hidden ones included, so the positions stay those of
        // CelleRigaIva: the totals further on read the taxable amount from cell 2 and the tax from
        // cell 3.
        for (int c = 0; c < 16; ++c) celle << vsIVA->TextMatrix(r, c);
        righe.push_back(celle);
    }
    return righe;
}

// Runs in two separate saves: first the purchase, if it has changes, then the integration built
// from it. The checks that can stop the command for bad input come before the first save, so a
// refusal there leaves nothing written. Once the purchase is stored, a failed integration does not
// undo it.
void frmPrimaNota::cmdGenFatIntAut_Click() {
    if (vsIVA->Rows() < 2) {
        Beep();
        return;
    }
    const std::vector<QStringList> righe = RigheIvaDaIntegrare();
    const Variant valuta(txtCodValuta->text());
    // One formatter in the document's currency serves both the messages below and
    // RegistrazioneIntegrazione, so the amounts the user reads are written the same way in both
    // places.
    const auto importo = [&](const Currency& c) { return vb::AsText(objValute->FormatValuta(Variant(c), valuta)); };
    if (righe.empty()) {
        Beep();
        MsgBox(QStringLiteral("Nessun rigo IVA ha un codice reverse charge o per acquisti intracomunitari: non c'è IVA "
                              "da integrare."),
               vbExclamation, windowTitle());
        return;
    }
    // Summed over the rows to integrate and not over the whole grid: in a document with ordinary
    // rows too, those do not enter the amounts quoted in the message.
    Currency imponibile, iva;
    for (const QStringList& v : righe) {
        imponibile = imponibile + mcr::ConvertiInCurrency(Variant(v.value(2)));
        iva = iva + mcr::ConvertiInCurrency(Variant(v.value(3)));
    }
    // The label's own hidden state is the test for a balanced entry. With a taxable amount of 1000
    // and tax of 220 the supplier must be credited 1220 here; the integration then debits 1220,
    // credits 1000 and posts 220 as VAT, so that it balances and 1000 remains owed.
    if (!lblQuadratura->isHidden()) {
        // How the two registrations post, so that the user can square this one.
        Beep();
        MsgBox(QStringLiteral("Attenzione manca quadratura.") + QLatin1Char('\r') +
                   QStringLiteral("Per l'integrazione il fornitore va accreditato del totale del documento compresa "
                                  "l'IVA da integrare (") +
                   importo(imponibile + iva) +
                   QStringLiteral("): la registrazione di integrazione nel registro IVA vendite lo addebita di questo "
                                  "totale, lo accredita dell'imponibile (") +
                   importo(imponibile) + QStringLiteral(") e registra l'IVA (") + importo(iva) +
                   QStringLiteral(") a debito."),
               vbExclamation, windowTitle());
        return;
    }

    // The sales causal of the integration, from the company's references: the one of
    // its kind, so that a domestic reverse charge is not annotated as intra-EU.
    const TipoIntegrazione tipo = TipoIntegrazioneDi(objPrimaNota->cn, righe);
    CausaleIntegrazione c;
    c.codice = vb::AsText(objTabRiferimenti->GetRiferimentiSottoconti01(Variant(RiferimentoCausaleIntegrazione(tipo))))
                   .trimmed();
    // With no causal set the lookup is skipped and the type stays empty, so the single test below
    // catches both the missing causal and one that posts to another register; the message then
    // tells the two apart.
    c.tipoRegistroIva = c.codice.isEmpty() ? QString() : objCausaliContabili->GetTipoRegistroIvaCausaleContabile(Variant(c.codice));
    if (c.tipoRegistroIva != QLatin1String("1")) {
        Beep();
        MsgBox((c.codice.isEmpty() ? QStringLiteral("Manca la causale dell'integrazione nel registro IVA vendite.")
                                   : QStringLiteral("La causale ") + c.codice +
                                         QStringLiteral(" non registra nel registro IVA vendite.")) +
                   QLatin1Char('\r') + DoveCausale(tipo),
               vbExclamation, windowTitle());
        return;
    }
    if (!Verifica_campi_obbligatori()) return;

    // An integration already generated for the stored purchase is asked about; one
    // stored meanwhile by another workstation is refused by the save itself.
    int viste = 0;
    // A new registration cannot have integrations yet, so viste stays 0. For a stored one viste
    // keeps the number the user has seen and accepted, and the check inside the transaction
    // compares against it. The question defaults to No.
    if (!NuovaRegistrazione()) {
        QString ultima;
        viste = ContaIntegrazioni(objPrimaNota->cn, txtNumeroReg->text(), &ultima);
        if (viste > 0 &&
            MsgBox(QStringLiteral("Per la registrazione n. ") + txtNumeroReg->text().trimmed() +
                       QStringLiteral(" è già stata generata l'integrazione n. ") + ultima + QStringLiteral(".") +
                       QLatin1Char('\r') + QStringLiteral("Generarne un'altra?"),
                   vbYesNo + vbQuestion + vbDefaultButton2, windowTitle()) != vbYes)
            return;
    }

    // The purchase first, as keyed.
    mcr::MousePointerClessidra();
    // Taken before the flag is cleared below, because two later steps depend on it: whether the
    // closed-year warning is repeated, and whether the windows that follow a saved purchase are
    // opened.
    const bool salvataAdesso = bool_DatiModificati;
    if (bool_DatiModificati) {
        if (!SalvaModifiche()) return;
        bool_DatiModificati = false;
    }
    // Read only after the save, so that the integration is built from the form as it stands once
    // the purchase is stored, registration number included.
    const RegistrazioneVideo acquisto = RegistrazioneDaVideo();

    Variant tipoRegistro, tipoCausale, partite, operativita, intra, quadratura, registro;
    objCausaliContabili->GetParametriCausaleMovimentazione(Variant(c.codice), tipoRegistro, tipoCausale, partite,
                                                           operativita, intra, quadratura);
    objCausaliContabili->GetRegistroIVAProposto(Variant(c.codice), registro);
    c.descrizione = vb::AsText(objCausaliContabili->GetDescrizioneCausale(Variant(c.codice)));
    c.tipoCausale = vb::AsText(tipoCausale);
    c.operativitaContabile = vb::AsText(operativita);
    // A registry that converts to zero falls back to "01"; any other value is kept as proposed,
    // merely trimmed.
    c.registroIva = mcr::ConvertiInLong(registro) == 0 ? QStringLiteral("01") : vb::AsText(registro).trimmed();
    const QString serie = objCausaliContabili->GetSerieProposta(Variant(c.codice));
    // The proposed series may depend on the date, so it is decoded with the registration date of
    // the purchase. It has to be settled before the next call, which asks for the new document
    // number by register type, registry and series together.
    c.serie = objCausaliContabili->GetSeriePropostaDecodificata(serie, acquisto.dataReg);
    c.numeroDocumento = vb::AsText(objProgrNumerazione->GetNumeroNuovoDocumento(
        Variant(c.tipoRegistroIva), Variant(c.registroIva), Variant(c.serie)));
    Variant contoIva, latoIva;
    // Needs the type of causal filled in above: the VAT account and its side are looked up by
    // register type and causal type together.
    objTabRiferimenti->GetSottocontoIvaCausale(Variant(c.tipoRegistroIva), Variant(c.tipoCausale), contoIva, latoIva);
    c.contoIva = vb::AsText(contoIva).trimmed();
    c.dareAvereIva = vb::AsText(latoIva);

    RegistrazioneVideo integrazione = RegistrazioneIntegrazione(acquisto, righe, c, importo);
    bool Cancel = false;
    bool generata = false;
    const QString numeroAcquisto = acquisto.numeroReg;
    // Called by the save with its own connection, and a non-empty text refuses the registration.
    // Values are captured by copy, so the check works on the count and document number settled
    // before the save. The document check runs only when the first one has found nothing.
    objSalvataggio->controlloInTransazione = [numeroAcquisto, viste, c](const db::ConnectionPtr& cn) {
        const QString rifiuto = IntegrazioneNelFrattempo(cn, numeroAcquisto, viste);
        return rifiuto.isEmpty() ? DocumentoNelFrattempo(cn, c) : rifiuto;
    };
    DecimaliSalvataggio();
    // The purchase saved just now has said it of their common year.
    objSalvataggio->avvisaEsercizioChiuso = !salvataAdesso;
    // The exception is turned into a plain failure so that the lines after it still run:
    // objSalvataggio belongs to the window, and a check or a silenced warning left on it would
    // affect the next ordinary save.
    try {
        generata = objSalvataggio->Salva(integrazione, Cancel);
    } catch (const std::exception&) {
        generata = false;
    }
    objSalvataggio->avvisaEsercizioChiuso = true;
    objSalvataggio->controlloInTransazione = nullptr;
    mcr::MousePointerDefault();
    if (generata) {
        // The series is appended only when it is not blank: number 12 with series A reads 12/A,
        // without a series just 12.
        MsgBox(QStringLiteral("Generata la registrazione n. ") + integrazione.numeroReg +
                   QStringLiteral(" di integrazione nel registro IVA vendite (documento n. ") + c.numeroDocumento +
                   (c.serie.trimmed().isEmpty() ? QString() : QLatin1Char('/') + c.serie.trimmed()) +
                   QStringLiteral(" del ") + integrazione.dataDoc + QStringLiteral(")."),
               vbInformation, windowTitle());
    } else if (!Cancel) {
        // Reached only when the save failed without setting Cancel; with Cancel set no error is
        // shown. The text says that the purchase is stored, since its own save was completed
        // earlier.
        Beep();
        MsgBox(QStringLiteral("Errore durante la scrittura della registrazione di integrazione: la registrazione n. ") +
                   acquisto.numeroReg + QStringLiteral(" è memorizzata senza integrazione.") +
                   (objSalvataggio->MotivoErrore.isEmpty() ? QString() : u'\r' + objSalvataggio->MotivoErrore),
               vbExclamation, windowTitle());
    }
    // After the commits: the windows that go with the saved purchase, then a new entry.
    if (salvataAdesso) {
        // Depends on the purchase having been saved in this run and not on the integration, so
        // these windows open even when the second save failed.
        ApreChiudeScadenze();
        MovimentaCespiti();
    }
    tornaAChiave();
}

} // namespace ravo::client
