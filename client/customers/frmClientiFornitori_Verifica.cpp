// The checks before a customer or supplier is saved: the general ones, the
// e-invoicing and payment groups (customers, when the company switched them on),
// the common ones and the currency question. The first failing check stops.
#include "frmClientiFornitori.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/ControlloIban.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Title of the e-invoicing messages, which tells them apart from the other checks, shown under the
// window's own title.
const QString kTitoloFE = QStringLiteral("Verifica dati per fatture elettroniche");

} // namespace

// Returns true when the save may go on. There are two kinds of check: ferma always refuses, while
// correggi asks and refuses only if the user wants to correct. After a refusal the focus is on a
// field to correct, so the order of the checks decides which problem the user meets first.
bool frmClientiFornitori::Verifica_campi_obbligatori() {
    // Its result is false in every case, so "return ferma(...)" shows the message and refuses the
    // save in one step. seleziona chooses between ImpostaFocus and the route through the window's
    // events.
    auto ferma = [this](const QString& messaggio, const QString& titolo, QWidget* campo, bool seleziona) {
        Beep();
        MsgBox(messaggio, vbExclamation, titolo);
        if (seleziona) {
            mfc::ImpostaFocus(campo);
        } else {
            // Through the window's events: the focus lands in the field whether or not
            // the activation has come back from the box yet.
            mfc::MostraPaginaDi(campo);
            // The page has been brought up by now, since a field on a hidden page could not show
            // the focus. Without a FormEvents for the field, plain setFocus is used.
            if (FormEvents* fe = FormEvents::of(campo)) fe->FocusDaCodice(campo);
            else campo->setFocus();
        }
        return false;
    };
    // True when the user wants to correct (the field is then selected).
    auto correggi = [this](const QString& messaggio, QWidget* campo) {
        Beep();
        // An answer other than Yes gives false, and the caller then goes on to the next check with
        // the value left as it is.
        if (MsgBox(messaggio + QChar(13) + QStringLiteral("Vuoi correggere ?"), vbYesNo + vbQuestion,
                   windowTitle()) != vbYes)
            return false;
        mfc::ImpostaFocus(campo);
        return true;
    };
    const QString titolo = windowTitle();

    // Code, name and country are required for both archives and come first. The country has to be
    // there before the checks that ask for its area.
    if (txtCodiceCliente->text().isEmpty())
        return ferma(QStringLiteral("Il codice e' un campo obbligatorio."), titolo, txtCodiceCliente, true);
    if (txtRagioneSociale->text().isEmpty())
        return ferma(QStringLiteral("La Ragione Sociale un campo obbligatorio."), titolo, txtRagioneSociale, true);
    if (txtCodiceNazione->text().isEmpty())
        return ferma(QStringLiteral("La Nazione e' un campo obbligatorio."), titolo, txtCodiceNazione, false);

    // Both conditions are needed: the setting must be exactly "1" and the archive "C". For
    // suppliers the whole block is skipped, payment group included.
    const bool controlliFE =
        vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(QStringLiteral("Parametri: controlli fe clienti")),
                                                         Variant(QStringLiteral("0")))) == QLatin1String("1") &&
        m_archivio == QLatin1String("C");
    if (controlliFE) {
        // The checks rest on the position in the combo: 0 is not chosen, 1 public bodies, 2
        // subjects with an SDI code, 3 delivery by PEC. Reordering the entries would change which
        // rules apply.
        const int tipo = cmbTipoSoggettoFE->currentIndex();
        // Capitals are used for comparing with the fixed codes, so "2r4gto8" is accepted as
        // "2R4GTO8". The field itself is not rewritten.
        const QString sdi = txtCodiceUnivocoPA->text().toUpper();
        // Area 0 is Italy; a different area takes the foreign rules, where the VAT number is
        // required, the province must be empty and the SDI code is a fixed one.
        if (m_nazioni->GetAreaNazione(Variant(txtCodiceNazione->text())) != 0) {
            if (txtPI->text().isEmpty())
                return ferma(QStringLiteral("Per i soggetti esteri occorre indicare la partita IVA"), kTitoloFE, txtPI, false);
            if (txtIndirizzo->text().isEmpty())
                return ferma(QStringLiteral("L'indirizzo è un campo obbligatorio"), kTitoloFE, txtIndirizzo, false);
            if (txtLocalità->text().isEmpty())
                return ferma(QStringLiteral("La località è un campo obbligatorio"), kTitoloFE, txtLocalità, false);
            if (txtCap->text().isEmpty())
                return ferma(QStringLiteral("Il CAP è un campo obbligatorio (se non disponibile compilare con 5 zeri)"),
                             kTitoloFE, txtCap, false);
            // Foreign postcodes have to fit five characters too: "1234" is refused and "01234"
            // accepted, and "00000" stands for a missing one.
            if (txtCap->text().length() != 5)
                return ferma(QStringLiteral("Il CAP deve essere lungo 5 caratteri (se necessario formattare con gli "
                                            "zeri a sinistra)"),
                             kTitoloFE, txtCap, false);
            if (!txtProvincia->text().isEmpty())
                return ferma(QStringLiteral("Per i soggetti stranieri la provincia non deve essere compilata"),
                             kTitoloFE, txtProvincia, false);
            if (tipo == 0)
                return ferma(QStringLiteral("Indicare la tipologia di soggetto per la fatturazione elettronica"),
                             kTitoloFE, cmbTipoSoggettoFE, false);
            const bool sanMarino =
                m_nazioni->GetCodiceIsoNazione(txtCodiceNazione->text()).toUpper() == QLatin1String("SM");
            // San Marino is recognised by its ISO code. Type 2 requires the fixed code; types 1
            // and 3 pass this branch with no further check on it.
            if (sanMarino) {
                if (tipo == 2 && sdi != QLatin1String("2R4GTO8"))
                    return ferma(QStringLiteral("Per i soggetti passivi d'imposta sammarinesi nel codice SDI deve "
                                                "essere indicato il valore '2R4GTO8'"),
                                 kTitoloFE, txtCodiceUnivocoPA, false);
            } else {
                // Outside San Marino one combination is accepted, type 2 with seven X. The type is
                // checked first, so the message about the code appears only when the type is
                // right.
                if (tipo != 2)
                    return ferma(QStringLiteral("Per i soggetti stranieri tipo di soggetto deve essere indicato "
                                                "'Soggetto con cod. SDI'"),
                                 kTitoloFE, cmbTipoSoggettoFE, false);
                if (sdi != QLatin1String("XXXXXXX"))
                    return ferma(
                        QStringLiteral("Per i soggetti stranieri nel codice SDI deve essere indicato il valore 'XXXXXXX'"),
                        kTitoloFE, txtCodiceUnivocoPA, false);
            }
        } else {
            // One of the two numbers is enough here, and only its presence is tested. Whether it
            // is well formed is asked further down, in the part common to both archives.
            if (txtPI->text().isEmpty() && txtCF->text().isEmpty())
                return ferma(QStringLiteral("Indicare almeno un valore fra codice fiscale e partita IVA"), kTitoloFE,
                             txtPI, false);
            if (txtIndirizzo->text().isEmpty())
                return ferma(QStringLiteral("L'indirizzo è un campo obbligatorio"), kTitoloFE, txtIndirizzo, false);
            if (txtLocalità->text().isEmpty())
                return ferma(QStringLiteral("La località è un campo obbligatorio"), kTitoloFE, txtLocalità, false);
            if (txtCap->text().isEmpty())
                return ferma(QStringLiteral("Il CAP è un campo obbligatorio"), kTitoloFE, txtCap, false);
            if (txtCap->text().length() != 5)
                return ferma(QStringLiteral("Il CAP deve essere lungo 5 caratteri (se necessario formattare con gli "
                                            "zeri a sinistra)"),
                             kTitoloFE, txtCap, false);
            if (txtProvincia->text().isEmpty())
                return ferma(QStringLiteral("La provincia è un campo obbligatorio"), kTitoloFE, txtProvincia, false);
            // Two characters are required, as in "MI"; whether such a province exists is not
            // checked.
            if (txtProvincia->text().length() != 2)
                return ferma(QStringLiteral("La provincia deve avere una lunghezza di 2 caratteri"), kTitoloFE,
                             txtProvincia, false);
            if (tipo == 0)
                return ferma(QStringLiteral("Indicare la tipologia di soggetto per la fatturazione elettronica"),
                             kTitoloFE, cmbTipoSoggettoFE, false);
            // The text as typed, used for the presence and length tests; sdi, in capitals, serves
            // the comparison with the X code.
            const QString codiceSdi = txtCodiceUnivocoPA->text();
            if (tipo == 1 && codiceSdi.isEmpty())
                return ferma(QStringLiteral("Il codice SDI è un campo obbligatorio"), kTitoloFE, txtCodiceUnivocoPA, false);
            // The length depends on the type: 6 for type 1 and 7 for type 2. "ABC123" is right for
            // a public body and refused for a private subject.
            if (tipo == 1 && codiceSdi.length() != 6)
                return ferma(QStringLiteral("Il codice SDI per gli Enti Pubblici deve essere di 6 caratteri di lunghezza"),
                             kTitoloFE, txtCodiceUnivocoPA, false);
            if (tipo == 2 && codiceSdi.isEmpty())
                return ferma(QStringLiteral("Il codice SDI è un campo obbligatorio"), kTitoloFE, txtCodiceUnivocoPA, false);
            if (tipo == 2 && codiceSdi.length() != 7)
                return ferma(QStringLiteral("Il codice SDI per i soggetti privati deve essere di 7 caratteri di lunghezza"),
                             kTitoloFE, txtCodiceUnivocoPA, false);
            // Seven X would pass the length test just above, so the code reserved for foreign
            // subjects needs its own refusal. Small letters are caught too, as sdi is in capitals.
            if (tipo == 2 && sdi == QLatin1String("XXXXXXX"))
                return ferma(QStringLiteral("Per i soggetti italiani non si deve utilizzare il codice univoco 'XXXXXXX'"),
                             kTitoloFE, txtCodiceUnivocoPA, false);
            // Type 3 needs the PEC and has no check on the SDI code.
            if (tipo == 3 && txtPEC->text().isEmpty())
                return ferma(QStringLiteral("La PEC è un campo obbligatorio"), kTitoloFE, txtPEC, false);
        }
        // Payment group.
        const QString tipoPagamento = m_pagamenti->GetTipoPagamento(Variant(txtCodicePagamento->text()));
        // correggi stands last in the condition, so the question is asked only when the payment
        // type needs the customer's bank and ABI or CAB is missing. Moving it forward would ask it
        // every time. If the user declines to correct, the save goes on without them.
        if ((tipoPagamento == QLatin1String("TR") || tipoPagamento == QLatin1String("RB") ||
             tipoPagamento == QLatin1String("CE")) &&
            (txtAbi->text().isEmpty() || txtCab->text().isEmpty()) &&
            correggi(QStringLiteral("Con la modalità di pagamento indicata occorre compilare il codice banca e codice "
                                    "agenzia completi di ABI e CAB."),
                     txtCodiceBanca))
            return false;
        // BO and RI look at the company's bank instead of the customer's. Bank and branch are both
        // needed: a bank without its branch still raises the question.
        if ((tipoPagamento == QLatin1String("BO") || tipoPagamento == QLatin1String("RI")) &&
            (txtCodiceBancaAz->text().isEmpty() || txtCodiceAgenziaAz->text().isEmpty()) &&
            correggi(QStringLiteral("Con la modalità di pagamento indicata occorre indicare la Banca Azienda."),
                     txtCodiceBancaAz))
            return false;
    }

    // From here on the checks hold for customers and suppliers alike, whatever the e-invoicing
    // setting.
    if (txtSottoconto[0]->text().isEmpty())
        return ferma(QStringLiteral("Sottoconto Ravo, campo obbligatorio."), titolo, txtSottoconto[0], false);
    if (txtCodicePagamento->text().isEmpty())
        return ferma(QStringLiteral("Il codice pagamento e' un campo obbligatorio."), titolo, txtCodicePagamento, false);
    // The control digits are those of Italian numbers, so foreign subjects skip these three
    // questions.
    if (m_nazioni->GetAreaNazione(Variant(txtCodiceNazione->text())) == 0) {
        if (!mcr::VerificaPartitaIva(txtPI->text()) && correggi(QStringLiteral("Partita IVA errata."), txtPI))
            return false;
        const QString cf = txtCF->text();
        // A tax code of 11 characters is checked as a VAT number, another length as a personal tax
        // code: "01234567890" goes to VerificaPartitaIva, a 16-character code to
        // VerificaCodiceFiscale. An empty one raises no question.
        if (!cf.isEmpty() && cf.length() == 11 && !mcr::VerificaPartitaIva(cf) &&
            correggi(QStringLiteral("Codice Fiscale/Partita IVA errato."), txtCF))
            return false;
        if (!cf.isEmpty() && cf.length() != 11 && !mcr::VerificaCodiceFiscale(cf) &&
            correggi(QStringLiteral("Codice fiscale errato."), txtCF))
            return false;
    }
    // A mistyped IBAN would decide the account a bank file pays to.
    if (const QString iban = txtIban->text() + txtBban->text(); !::ravo::iban::Errore(iban).isEmpty())
        return ferma(QStringLiteral("L'IBAN '%1' non è valido: %2.").arg(iban.trimmed(), ::ravo::iban::Errore(iban)), titolo,
                     txtIban, false);
    // Without a price list there is nothing to compare, and the VAT separation box may have either
    // state.
    if (!txtNumeroListino->text().isEmpty()) {
        const bool ivaInclusa = m_listini->IsListinoIvaInclusa(Variant(txtNumeroListino->text()));
        const Qt::CheckState scorporo = chkScorporoIva->checkState();
        // List and box must agree: VAT included wants the box checked, VAT excluded wants it
        // unchecked. The tests name the exact states, so a partially checked box raises neither
        // question.
        if (ivaInclusa && scorporo == Qt::Unchecked &&
            correggi(QStringLiteral("Con i listini IVA inclusa si deve impostare lo scorporo IVA a fine fattura."),
                     chkScorporoIva))
            return false;
        if (!ivaInclusa && scorporo == Qt::Checked &&
            correggi(QStringLiteral("Con i listini IVA esclusa non si deve impostare lo scorporo IVA a fine fattura."),
                     chkScorporoIva))
            return false;
    }
    // This has to stay the last check, because a Yes returns true directly and a check added below
    // would be skipped. An empty currency field stands for the account currency and raises no
    // question.
    if (!txtCodiceValuta->text().isEmpty() && txtCodiceValuta->text() == mrc::CodiceValuta_EURO) {
        Beep();
        if (MsgBox(QStringLiteral("Il codice valuta indicato è uguale al codice della 'Valuta di conto', in questo "
                                  "caso si consiglia di lasciare il campo codice valuta vuoto.") +
                       QStringLiteral("\r\n") + QStringLiteral("Si desidera proseguire ugualmente?"),
                   vbYesNo + vbQuestion, titolo) == vbYes)
            return true;
        Beep();
        // The user chose not to go on: the focus goes to the currency field so that it can be
        // emptied, and the save is refused.
        txtCodiceValuta->setFocus();
        return false;
    }
    // Reached when the currency field is empty or holds a currency other than that of the
    // accounts.
    return true;
}

} // namespace ravo::client
