// The code fields: each code brought to its stored form, looked up in its table
// with its description beside it; the fields that follow another field's state
// (sub-agent, excluded months, natural person, e-invoice recipient code); the
// balances page.
#include "frmClientiFornitori.h"
#include "inputs/CommandWSFE.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/modRavoServer.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsGruppiCliFor.h"
#include "registry/clsLingue.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsValute.h"
#include "registry/clsZone.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "setup/clsBancheAzienda.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// A field as the look-up services highlight it.
class CampoServizio : public modRavoServer::Controllo {
public:
    // The adapter borrows the line edit and never deletes it, so it must not outlive the widget.
    // ValidaCodice builds one on the stack for each call and passes its address to the look-ups.
    explicit CampoServizio(QLineEdit* e) : m_e(e) {}
    Variant Enabled() const override { return Variant(m_e->isEnabled()); }
    void setEnabled(bool on) override { m_e->setEnabled(on); }
    void setBackColor(quint32 bgr) override { mfc::ImpostaBackColor(m_e, bgr); }
    QString Text() const override { return m_e->text(); }
    void setText(const QString& t) override { m_e->setText(t); }
    void setSelStart(int s) override { m_e->setSelection(s, 0); }
    // Qt reports a selection start of -1 when nothing is selected; in that case the selection
    // begins at position 0.
    void setSelLength(int l) override { m_e->setSelection(m_e->selectionStart() < 0 ? 0 : m_e->selectionStart(), l); }

private:
    QLineEdit* m_e;
};

// Writes only when the text differs. QLineEdit::setText moves the cursor, drops the selection and
// the undo history, and resets the modified flag, so a code already in its stored form is left
// untouched.
void scrivi(QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
}

// A bank or branch not in the table: the table's own warning, and where a bank is made.
void bancaInesistente(bool& Cancel, modRavoServer::Controllo& ctl) {
    // Shared by the customer bank and branch fields, whose existence is tested with ExistCodice
    // before any description is read. Cancel tells the caller that the code was refused; the text
    // itself stays in the field so it can be corrected.
    Beep();
    MsgBox(QStringLiteral("Codice inesistente.") + QLatin1Char('\n') + QLatin1Char('\n') +
               QStringLiteral("Le banche e le agenzie si inseriscono da Archivi > Banche clienti/fornitori (o con F3 "
                              "dal campo)."),
           vbExclamation + vbOKOnly, QStringLiteral("Banche/Agenzie"));
    Cancel = true;
    modRavoServer::EvidenziaControllo(ctl);
}

} // namespace

// Replays the validation of each listed field so that descriptions and dependent fields match the
// codes. The order matters: a zone comes before its sub-zone and a bank before its branch, because
// the second look-up reads the first field's text.
void frmClientiFornitori::codiciDopoCaricamento() {
    for (QLineEdit* campo : {txtSottoconto[0], txtSottoconto[1], txtCodiceNazione, txtCodiceNazioneNascita,
                             txtCodiceNazioneDomicilio, txtCodiceZona, txtCodiceSottozona, txtCodGruppoCliFor,
                             txtCodiceIva, txtCodicePagamento, txtCodiceBanca, txtCodiceAgenzia, txtNumeroListino,
                             txtCodiceValuta, txtCodAgente, txtCodSubagente, txtCodVettore, txtCodAspettoBeni,
                             txtCodPorto, txtCodMezzo, txtLingua, txtCodiceAgenziaAz}) {
        // A new flag for each field, dropped afterwards: a code refused here does not stop the
        // remaining ones from being processed.
        bool Cancel = false;
        ValidaCodice(campo, Cancel);
    }
}

// One dispatcher for all the code fields, choosing the branch by comparing widget pointers. A
// typical branch writes the stored form back, then looks up the description with Cancel and ctl,
// through which the look-up can refuse the code and highlight the field. A widget that is not a
// line edit, or has no branch, passes unchanged.
void frmClientiFornitori::ValidaCodice(QWidget* w, bool& Cancel) {
    auto* campo = qobject_cast<QLineEdit*>(w);
    if (!campo) return;
    CampoServizio ctl(campo);
    // This is the text as it was on entry. It does not follow later writes to the field, so
    // branches that need the stored form read campo->text() again or use the value returned by
    // seiCifre.
    const QString t = campo->text();
    const Variant codice(t);
    // The number picks the formatter rather than a general width: 6 for registry codes, 5 for bank
    // and branch codes, anything else for shipping codes. The result is written to the field and
    // also returned, so the look-up uses exactly what the field shows.
    auto seiCifre = [&](int n) {
        const QString c = n == 6 ? mcr::FormattaCodiceAnagrafico(Variant(t.trimmed()))
                                 : n == 5 ? mcr::FormattaCodiceAbiCab(Variant(t.trimmed()))
                                          : mcr::FormattaCodiceSpedizione(Variant(t.trimmed()));
        scrivi(campo, c);
        return Variant(c);
    };

    if (campo == txtCodiceNazione || campo == txtCodiceNazioneNascita || campo == txtCodiceNazioneDomicilio) {
        scrivi(campo, t.toUpper());
        QLineEdit* des = campo == txtCodiceNazione ? txtDescrizioneNazione
                         : campo == txtCodiceNazioneNascita ? txtDescrizioneNazioneNascita
                                                            : txtDescrizioneNazioneDomicilio;
        des->setText(vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(campo->text()), &Cancel, &ctl)));
    } else if (campo == txtCodiceZona) {
        scrivi(campo, t.toUpper());
        txtDescrizioneZona->setText(vb::AsText(
            m_zone->GetDescrizioneZona(Variant(campo->text()), Variant(QStringLiteral("   ")), &Cancel, &ctl)));
        // A sub-zone has no meaning without its zone, so emptying the zone empties it too. The
        // nested call blanks the sub-zone's description and uses its own flag, leaving the outcome
        // of the zone's own look-up in Cancel. The sub-zone branch never calls back, so the
        // recursion stops there.
        if (campo->text().trimmed().isEmpty()) {
            txtCodiceSottozona->clear();
            bool c2 = false;
            ValidaCodice(txtCodiceSottozona, c2);
        }
    } else if (campo == txtCodiceSottozona) {
        scrivi(campo, t.toUpper());
        // The key is the zone and sub-zone together. An empty sub-zone is valid and skips the
        // look-up.
        txtDescrizioneSottozona->setText(
            campo->text().trimmed().isEmpty()
                ? QString()
                : vb::AsText(m_zone->GetDescrizioneSottozona(Variant(txtCodiceZona->text()), Variant(campo->text()),
                                                             &Cancel, &ctl)));
    } else if (campo == txtCodGruppoCliFor) {
        txtDesGruppoCliFor->setText(vb::AsText(m_gruppi->GetDescrizioneGruppo(seiCifre(6), &Cancel, &ctl)));
    } else if (campo == txtCodiceIva) {
        txtDescrizioneIva->setText(vb::AsText(m_codiciIva->GetDescrizioneIva(codice, &Cancel, &ctl)));
        // With no code the rate is left blank instead of showing a converted number.
        txtAliquota->setText(t.trimmed().isEmpty()
                                 ? QString()
                                 : mcr::NumeroInStringa(Variant(mcr::ConvertiInDouble(m_codiciIva->GetAliquotaIva(codice)))));
    } else if (campo == txtCodicePagamento) {
        // A code that converts to zero is left as typed; only a non-zero one is formatted. The
        // look-up then uses whatever the field holds.
        if (mcr::ConvertiInCurrency(Variant(t.trimmed())) != Currency())
            scrivi(campo, mcr::FormattaCodicePagamento(Variant(t.trimmed())));
        txtDesPagamento->setText(
            vb::AsText(m_pagamenti->GetDescrizionePagamento(Variant(campo->text()), &Cancel, &ctl)));
    } else if (campo == txtCodiceBanca) {
        const Variant banca = seiCifre(5);
        // The empty second argument stands in the branch position, so the test is for the bank
        // alone. An empty bank code is allowed and raises no warning.
        if (!campo->text().isEmpty() && !m_banche->ExistCodice(banca, Variant(QString()))) {
            txtDescrizioneBanca->clear();
            bancaInesistente(Cancel, ctl);
        } else {
            txtDescrizioneBanca->setText(vb::AsText(m_banche->GetDescrizioneBanca(banca, Variant(QString()))));
        }
        txtAbi->setText(vb::AsText(m_banche->GetAbiBanca(banca)));
        // Same cascade as zone and sub-zone: without a bank the branch code is cleared, and
        // validating it blanks its description and txtCab.
        if (campo->text().isEmpty()) {
            txtCodiceAgenzia->clear();
            bool c2 = false;
            ValidaCodice(txtCodiceAgenzia, c2);
        }
    } else if (campo == txtCodiceAgenzia) {
        const Variant agenzia = seiCifre(5);
        if (campo->text().isEmpty()) {
            txtDescrizioneAgenzia->clear();
            txtCab->clear();
        } else {
            // A branch is identified only together with its bank, so the bank field must already
            // hold its stored form here.
            if (m_banche->ExistCodice(Variant(txtCodiceBanca->text()), agenzia)) {
                txtDescrizioneAgenzia->setText(
                    vb::AsText(m_banche->GetDescrizioneAgenzia(Variant(txtCodiceBanca->text()), agenzia)));
            } else {
                txtDescrizioneAgenzia->clear();
                bancaInesistente(Cancel, ctl);
            }
            txtCab->setText(vb::AsText(m_banche->GetCabBanca(Variant(txtCodiceBanca->text()), agenzia)));
        }
    } else if (campo == txtCodiceBancaAz) {
        // Called for its write-back to the field; the returned value is not needed. No look-up
        // happens here because the description depends on bank and branch together and is filled
        // in by the txtCodiceAgenziaAz branch.
        seiCifre(5);
        if (campo->text().isEmpty()) {
            txtCodiceAgenziaAz->clear();
            bool c2 = false;
            ValidaCodice(txtCodiceAgenziaAz, c2);
        }
    } else if (campo == txtCodiceAgenziaAz) {
        const Variant agenzia = seiCifre(5);
        // Only when both parts are empty is the description blanked without a look-up. A bank with
        // no branch is still looked up.
        if (txtCodiceBancaAz->text().isEmpty() && campo->text().isEmpty()) {
            txtDesBancaAz->clear();
        } else {
            txtDesBancaAz->setText(vb::AsText(
                m_bancheAzienda->GetDescrizioneBanca(Variant(txtCodiceBancaAz->text()), agenzia, &Cancel, &ctl)));
        }
    } else if (campo == txtNumeroListino) {
        // An empty price list number is not formatted, so the field stays empty, but the look-up
        // still runs on it.
        if (!t.trimmed().isEmpty()) scrivi(campo, mcr::FormattaNumeroListino(Variant(t.trimmed())));
        txtDescrizioneListino->setText(
            vb::AsText(m_listini->GetDescrizioneListino(Variant(campo->text()), &Cancel, &ctl)));
    } else if (campo == txtCodiceValuta) {
        const QString c = mcr::FormattaCodiceValuta(Variant(t.trimmed()));
        scrivi(campo, c);
        txtDescrizioneValuta->setText(vb::AsText(m_valute->GetDescrizioneValuta(Variant(c), &Cancel, &ctl)));
    } else if (campo == txtCodAgente) {
        txtRagAgente->setText(vb::AsText(m_agenti->GetRagioneSocialeAgente(seiCifre(6), &Cancel, &ctl)));
        // Must follow the look-up line above, where seiCifre rewrites the field: statoSubagente
        // reads the agent code from the field, not from a parameter.
        statoSubagente();
    } else if (campo == txtCodSubagente) {
        txtRagSubagente->setText(vb::AsText(m_agenti->GetRagioneSocialeAgente(seiCifre(6), &Cancel, &ctl)));
    } else if (campo == txtCodVettore) {
        // The carrier is a supplier, whatever this window's archive.
        txtRagVettore->setText(vb::AsText(
            m_cliFor->GetRagioneSocialeCliFor(Variant(QStringLiteral("F")), seiCifre(6), Variant(), &Cancel, &ctl)));
    } else if (campo == txtCodAspettoBeni || campo == txtCodPorto || campo == txtCodMezzo) {
        // The three shipping tables share one look-up and are told apart by this letter. For
        // example, txtCodPorto gives "P" and its description goes to txtDesPorto.
        const QString tipo = campo == txtCodAspettoBeni ? QStringLiteral("A")
                             : campo == txtCodPorto     ? QStringLiteral("P")
                                                        : QStringLiteral("M");
        QLineEdit* des = campo == txtCodAspettoBeni ? txtDesAspettoBeni : campo == txtCodPorto ? txtDesPorto : txtDesMezzo;
        const Variant c = seiCifre(2);
        des->setText(vb::AsText(m_spedizioni->GetDescrizione(Variant(tipo), c, &Cancel, &ctl)));
        // The flag is read only for txtCodMezzo, with the same type letter and formatted code as
        // its description.
        if (campo == txtCodMezzo)
            txtFlagMezzo->setText(mcr::NumeroInStringa(Variant(m_spedizioni->GetFlagMezzo(Variant(tipo), c))));
    } else if (campo == txtLingua) {
        const QString c = mcr::NumeroInStringa(Variant(mcr::ConvertiInSingle(Variant(t.trimmed()))));
        scrivi(campo, c);
        // This look-up receives neither Cancel nor the control, so an unknown language cannot hold
        // the user in the field.
        txtDesLingua->setText(vb::AsText(m_lingue->GetDescrizione(Variant(c))));
    } else if (campo == txtSottoconto[0] || campo == txtSottoconto[1]) {
        const int i = campo == txtSottoconto[0] ? 0 : 1;
        // Only the first account must be of the archive's own type; the second skips this test. An
        // empty account passes. A mismatch returns early, so the description of an account of the
        // wrong type is never shown.
        if (i == 0 && !t.trimmed().isEmpty() && GetTipoSottoconto(t) != m_archivio) {
            Beep();
            MsgBox(m_archivio == QLatin1String("F")
                       ? QStringLiteral("Sottoconto non di tipo fornitore o codice non valido.")
                       : QStringLiteral("Sottoconto non di tipo cliente o codice non valido."),
                   vbExclamation, windowTitle());
            Cancel = true;
            txtDesSottoconto[i]->clear();
            mrc::EvidenziaCampo(campo);
            return;
        }
        txtDesSottoconto[i]->setText(m_pianoConti->GetDescrizioneSottoconto(Variant(t), &Cancel, &ctl));
    } else if (campo == txt1MeseEs) {
        valida1MeseEs(Cancel);
    } else if (campo == txt2MeseEs) {
        valida2MeseEs(Cancel);
    } else if (campo == txtGiornoAl) {
        // A disabled day field is not checked.
        if (!campo->isEnabled()) return;
        const double g = mcr::ConvertiInDouble(Variant(t.trimmed()));
        // Both ends are accepted, so 0 and 31 pass while 32 is rejected. Rejection leaves Cancel
        // alone and keeps the typed text; the focus is sent back to the field instead.
        if (g < 0 || g > 31) {
            Beep();
            MsgBox(QStringLiteral("Valore errato!"), vbExclamation, windowTitle());
            mfc::ImpostaFocus(campo);
        }
    } else if (campo == txtCF || campo == txtPI) {
        const bool cf = campo == txtCF;
        // The record's own code is passed along with the archive and the number being checked.
        const bool doppio = cf ? m_cliFor->ExistCodiceFiscale(Variant(m_archivio), Variant(txtCodiceCliente->text()),
                                                              Variant(t))
                               : m_cliFor->ExistPartitaIVA(Variant(m_archivio), Variant(txtCodiceCliente->text()),
                                                           Variant(t));
        if (doppio) {
            Beep();
            const QString testo = cf ? QStringLiteral("Attenzione il codice fiscale è già esistente.")
                                     : QStringLiteral("Attenzione la partita IVA è già esistente.");
            // A duplicate is a question, not a prohibition. Answering yes leaves Cancel as it was
            // and keeps the number; any other answer refuses it and runs the field's got-focus
            // handling again.
            if (MsgBox(testo + QChar(13) + QStringLiteral("Vuoi proseguire?"), vbYesNo + vbQuestion, windowTitle()) !=
                vbYes) {
                Cancel = true;
                eventi()->RunGotFocus(campo);
            }
        }
    } else if (campo == txtCodiceSelezione || campo == txtProvincia || campo == txtProvinciaNascita) {
        scrivi(campo, t.toUpper());
    } else if (campo == txtCodiceUnivocoPA) {
        // Unlike the three fields above, this one also loses its surrounding spaces.
        scrivi(campo, t.toUpper().trimmed());
    }
}

void frmClientiFornitori::statoSubagente() {
    // The sub-agent fields are open only when the agent code is filled in and exists in the table.
    // An empty code is ruled out first, without querying.
    const bool esiste = !txtCodAgente->text().isEmpty() && m_agenti->ExistCodice(Variant(txtCodAgente->text()));
    // The casts give the braced list a single element type; with mixed widget pointers it could
    // not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(txtCodSubagente), static_cast<QWidget*>(lblSubAgente),
                       static_cast<QWidget*>(txtScaglioneSubagente), static_cast<QWidget*>(lblScaglioneSubAgente)}) {
        if (esiste) mfc::AbilitaControllo(w);
        else mfc::DisabilitaControllo(w);
    }
}

// A light test that only asks whether the text is a number, not whether it is a month: "13"
// enables the two fields here, and valida1MeseEs later clears it and disables them again.
void frmClientiFornitori::cambio1MeseEs() {
    bool numero = false;
    txt1MeseEs->text().trimmed().toDouble(&numero);
    if (numero) {
        mfc::AbilitaControllo(txt2MeseEs);
        mfc::AbilitaControllo(txtGiornoAl);
    } else {
        mfc::DisabilitaControllo(txt2MeseEs, true);
        mfc::DisabilitaControllo(txtGiornoAl, false);
    }
}

// Settles the first excluded month and everything that depends on it. It never refuses the entry:
// a value outside 1 to 12 is silently cleared and treated as if no month had been given.
void frmClientiFornitori::valida1MeseEs(bool& Cancel) {
    Cancel = false;
    const QString t = txt1MeseEs->text().trimmed();
    if (!t.isEmpty()) {
        const double m = mcr::ConvertiInDouble(Variant(t));
        if (m < 1 || m > 12) {
            txt1MeseEs->clear();
            txtDes1MeseEs->clear();
        } else {
            // The stored form has two digits: "3" becomes "03", and the month's name is shown
            // beside it.
            scrivi(txt1MeseEs, vb::Format(Variant(m), QStringLiteral("00")));
            txtDes1MeseEs->setText(mcr::NomeMese(Variant(m)));
        }
    } else {
        txtDes1MeseEs->clear();
    }
    // The field is read again because the range check may just have emptied it. A typed "13"
    // therefore ends here exactly like an empty field, with the second month and the day closed.
    if (txt1MeseEs->text().trimmed().isEmpty()) {
        mfc::DisabilitaControllo(txt2MeseEs, true);
        txtDes2MeseEs->clear();
        lblGiornoAl->setEnabled(false);
        mfc::DisabilitaControllo(txtGiornoAl, true);
    } else {
        mfc::AbilitaControllo(txt2MeseEs);
        lblGiornoAl->setEnabled(true);
        mfc::AbilitaControllo(txtGiornoAl);
        // The focus moves only after the field has been enabled, since a disabled widget cannot
        // take it.
        mfc::ImpostaFocus(txt2MeseEs);
    }
}

// Companion of valida1MeseEs for the second month, which must differ from the first. Bad values
// are cleared rather than refused, so Cancel stays false.
void frmClientiFornitori::valida2MeseEs(bool& Cancel) {
    Cancel = false;
    if (!txt2MeseEs->isEnabled()) return;
    const QString t = txt2MeseEs->text().trimmed();
    if (!t.isEmpty()) {
        const double m = mcr::ConvertiInDouble(Variant(t));
        if (m < 1 || m > 12) {
            txt2MeseEs->clear();
            // The months are compared as numbers, so "3" typed here matches a first month stored
            // as "03".
            txtDes2MeseEs->clear();
        } else if (m == mcr::ConvertiInDouble(Variant(txt1MeseEs->text().trimmed()))) {
            Beep();
            MsgBox(QStringLiteral("Campo errato"), vbExclamation, QString());
            txt2MeseEs->clear();
            txtDes2MeseEs->clear();
        } else {
            scrivi(txt2MeseEs, vb::Format(Variant(m), QStringLiteral("00")));
            txtDes2MeseEs->setText(mcr::NomeMese(Variant(m)));
        }
    } else {
        txtDes2MeseEs->clear();
    }
    // Leaving the second month empty, or having it cleared above, closes the field. It opens again
    // through the first month, in cambio1MeseEs or valida1MeseEs.
    if (txt2MeseEs->text().trimmed().isEmpty()) mfc::DisabilitaControllo(txt2MeseEs);
}

void frmClientiFornitori::statoPersonaFisica() {
    const Qt::CheckState stato = chkPersonaFisica->checkState();
    // The third state of the check box says neither yes nor no, so the fields keep their current
    // state.
    if (stato == Qt::PartiallyChecked) return;
    const bool persona = stato == Qt::Checked;
    // Finds labels by object name. findChild returns null when no name matches, so these strings
    // must stay equal to the names given to the labels.
    auto etichetta = [this](const char* nome) { return findChild<QLabel*>(QString::fromUtf8(nome)); };
    for (QWidget* w : std::initializer_list<QWidget*>{txtCognome, txtNome, txtLocalitàNascita, txtProvinciaNascita,
                                                      txtDataNascita, etichetta("lblNazioneNascita"),
                                                      txtCodiceNazioneNascita, etichetta("lblNazioneDomicilio"),
                                                      txtCodiceNazioneDomicilio}) {
        if (persona) mfc::AbilitaControllo(w);
        else mfc::DisabilitaControllo(w);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{etichetta("lblSesso"), optM, optF}) w->setEnabled(persona);
}

void frmClientiFornitori::statoTipoSoggettoFE() {
    const int tipo = cmbTipoSoggettoFE->currentIndex();
    // No selection gives -1; that and any index above 4 change nothing.
    if (tipo < 0 || tipo > 4) return;
    // Entries 1 and 2 open the recipient code together with its label and cwsFE; 0, 3 and 4 close
    // all three.
    const bool codice = tipo == 1 || tipo == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lblCodiceUnivocoPA, txtCodiceUnivocoPA, cwsFE}) {
        if (codice) mfc::AbilitaControllo(w);
        else mfc::DisabilitaControllo(w);
    }
}

// ---- Balances ----

void frmClientiFornitori::Carica_Saldi() {
    // Every way out must turn the hourglass off and close the recordset if it is open. The catch
    // block does both and rethrows, so the caller still sees the error.
    ui().SetHourglass(true);
    db::Recordset T;
    try {
        // No row: the amounts keep what they show.
        if (m_cliFor->LocalizzaRecordSaldi(T, Variant(m_archivio), Variant(txtCodiceCliente->text()), clientID(),
                                           hWnd())) {
            // The first six columns of the record map by position to the first six amount boxes,
            // so the column order matters. The numeric values are also kept in m_saldiCaricati.
            for (int i = 0; i < 6; ++i) {
                m_saldiCaricati[i] = mcr::ConvertiInCurrency(mcr::GetValoreCampo(T.Fields(i), Variant(QString())));
                txtImporto[i]->SetText(mcr::FormattaImporto(mcr::GetValoreCampo(T.Fields(i), Variant(QString()))));
            }
            // Runs after the loop because the totals are computed from the text of all six boxes.
            RefreshSaldi();
        }
    } catch (...) {
        if (T.IsOpen()) T.Close();
        ui().SetHourglass(false);
        throw;
    }
    if (T.IsOpen()) T.Close();
    ui().SetHourglass(false);
}

// Derives the opening and current balances, boxes 6 and 7, from the six amounts on screen rather
// than from m_saldiCaricati, so a changed box counts at the next call.
void frmClientiFornitori::RefreshSaldi() {
    Currency a[6];
    for (int i = 0; i < 6; ++i) a[i] = mcr::ConvertiInCurrency(Variant(txtImporto[i]->Text()));
    const Currency iniziale = a[0] + a[3];
    // Amounts 0 and 3 are opening values, 1 and 4 add, 2 and 5 subtract. With 100, 50, 30, 0, 20
    // and 200 the opening balance is 100 and the current one is 100 + 50 - 30 + 0 + 20 - 200 =
    // -60.
    const Currency attuale = a[0] + a[1] - a[2] + a[3] + a[4] - a[5];
    // The amount is shown without its sign, which moves to the letter beside it: D above zero, A
    // below, nothing at zero. A balance of -60 appears as 60 with A.
    auto mostra = [this](int i, const Currency& v) {
        txtImporto[i]->SetText(mcr::AllineaADestra(Variant(mcr::FormattaImporto(Variant(v < Currency() ? -v : v))), 16));
        txtDA[i]->setText(v > Currency() ? QStringLiteral("D") : v < Currency() ? QStringLiteral("A") : QString());
    };
    mostra(6, iniziale);
    mostra(7, attuale);
}

} // namespace ravo::client
