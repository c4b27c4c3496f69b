// The journal-entry window after a save: the due-date window of each customer or
// supplier, the payment rows of a registration that settles due dates, the due
// dates of a document whose number, series or date changed, and the settlement
// window of a new entry. The other windows belong to other subsystems: they are
// created by class name and filled through their object names and members.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/cWaitForMDI.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/CambioBox.h"
#include "inputs/CampoComposto.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {

// Class names as the registry knows them. Each is tested with FormRegistry::Exists before use, and
// a name that is not registered makes its step end quietly.
const QString kScadenze = QStringLiteral("frmScadenze");
const QString kPagamenti = QStringLiteral("frmPagamentiRegistrazione");
const QString kDocumento = QStringLiteral("frmManipolazioneDocScadenze");
const QString kSaldaconto = QStringLiteral("frmSaldaconto");

// Searches the whole tree of children and gives null when the name is not there. The helpers below
// put up with that, since qobject_cast of null is null.
QWidget* controllo(QWidget* f, const char* nome) { return f->findChild<QWidget*>(QString::fromLatin1(nome)); }

// The text of another window's field, whatever box it is.
void scrivi(QWidget* f, const char* nome, const QString& testo) {
    // The box types are tried in turn and a missing or other control is ignored, so a misspelt
    // name shows up only as a field left unfilled.
    QWidget* c = controllo(f, nome);
    if (auto* composto = qobject_cast<CampoComposto*>(c)) {
        // A text the box's mask refuses leaves the box as it is.
        try {
            composto->SetText(testo);
        } catch (const std::exception&) {
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(testo);
    else if (auto* l = qobject_cast<QLabel*>(c)) l->setText(testo);
}

void scegli(QWidget* f, const char* nome, int indice) {
    if (auto* cmb = qobject_cast<QComboBox*>(controllo(f, nome))) cmb->setCurrentIndex(indice);
}

// The band "tlbStandard" of a window opened for one task: navigation and record
// tools hidden, its return tools shown.
void strumenti(QWidget* f, std::initializer_list<const char*> nascosti, std::initializer_list<const char*> visibili) {
    // A window without the bar, or a bar without one of the tools, is left as it is; the hidden
    // list is applied before the visible one, so a tool named in both ends up shown.
    auto* barra = f->findChild<ActiveBar*>(QStringLiteral("acbControlli"));
    if (!barra) return;
    for (const char* n : nascosti)
        if (ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(n))) t->setVisible(false);
    for (const char* n : visibili)
        if (ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(n))) t->setVisible(true);
}

// Calls a member by name and returns its bool. Qt refuses the first call when the member does not
// return a bool, and the second then runs it without a result, so such a member gives false. The
// direct connection makes the call finish before this returns, which the callers need to go on
// with what it loaded.
bool invoca(QWidget* f, const char* membro) {
    bool esito = false;
    if (!QMetaObject::invokeMethod(f, membro, Qt::DirectConnection, Q_RETURN_ARG(bool, esito)))
        QMetaObject::invokeMethod(f, membro, Qt::DirectConnection);
    return esito;
}

// A due-date number as a grid shows it ("1.234" or "1234"); 0 for none.
qint64 numeroScadenza(const QString& testo) {
    // The points go before the conversion: "1.234" gives 1234. Empty text, or text with other
    // characters in it, fails to convert and gives 0, which CorreggiPagamenti takes as no link.
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

// A proposed account counts only when it is neither blank nor "*".
bool usabile(const Variant& conto) {
    const QString c = vb::AsText(conto).trimmed();
    return !c.isEmpty() && c != QLatin1String("*");
}

} // namespace

// Sums the accounting rows into one entry for each pair of kind and code, in order of first
// appearance, then works out total and VAT for each. Rows whose column 7 is empty belong to no
// party and are left out.
std::vector<frmPrimaNota::DocumentoScadenze> frmPrimaNota::DocumentiScadenze() {
    std::vector<DocumentoScadenze> tabella;
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        const QString indicatore = vsMovimenti->TextMatrix(r, 7);
        if (indicatore.isEmpty()) continue;
        const QString codice = vsMovimenti->TextMatrix(r, 3);
        const Currency importo = mcr::ConvertiInCurrency(Variant(vsMovimenti->TextMatrix(r, 5)));
        // The amount counts on a side only when that side's account is a customer or supplier
        // group: a row of 100 with a customer in Dare and a bank in Avere adds 100 to dare and
        // nothing to avere.
        const Currency dare = GetIndClienteFornitoreFast(vsMovimenti->TextMatrix(r, 0)).isEmpty() ? Currency() : importo;
        const Currency avere = GetIndClienteFornitoreFast(vsMovimenti->TextMatrix(r, 1)).isEmpty() ? Currency() : importo;
        // Indicator and code compared exactly, letter case included.
        auto it = std::find_if(tabella.begin(), tabella.end(), [&](const DocumentoScadenze& d) {
            return d.indicatore == indicatore && d.codice == codice;
        });
        if (it == tabella.end()) tabella.push_back({indicatore, codice, dare, avere, {}, {}});
        else {
            // Several rows of the same party add up, so a document split over two revenue accounts
            // still gives one total.
            it->dare = it->dare + dare;
            it->avere = it->avere + avere;
        }
    }
    // The VAT belongs to a document only when the entry has one party.
    Currency imponibile, iva, ivaReverse;
    // With two or more parties the three sums stay zero: each document then gets a VAT of zero,
    // and its total is the plain balance.
    if (tabella.size() == 1) {
        for (int r = 1; r < vsIVA->Rows(); ++r) {
            imponibile = imponibile + mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 2)));
            QString codice = vsIVA->TextMatrix(r, 0);
            const Currency imposta = mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 3)));
            // The two taxes are kept apart because only the ordinary one enters the supplier's
            // total and the document's VAT; the other just signals that reverse charge is present.
            if (objCodiciIva->IsReverseCharge(codice)) ivaReverse = ivaReverse + imposta;
            else iva = iva + imposta;
        }
    }
    const bool notaCredito = str_TipoCausale == QLatin1String("1") || str_TipoCausale == QLatin1String("8");
    for (DocumentoScadenze& d : tabella) {
        // Debit less credit, so a customer invoice is positive and a supplier invoice negative;
        // the VAT below is given the same sign as its document, and a credit note turns both
        // round.
        const Currency saldo = d.dare - d.avere;
        // A supplier document with reverse charge: taxable plus ordinary VAT, without
        // the reverse-charge tax the entry also posts to the supplier's account.
        const Currency conReverse = imponibile + iva;
        if (d.indicatore == QLatin1String("C")) {
            d.totale = saldo;
            d.iva = notaCredito ? Currency() - iva : iva;
        } else if (d.indicatore == QLatin1String("F")) {
            if (notaCredito) {
                d.totale = ivaReverse.isZero() ? saldo : conReverse;
                d.iva = iva;
            } else {
                // Ordinary supplier invoice, 1000 plus 220 in Avere: the balance is -1220 and the
                // VAT -220. With 1000 taxable and 220 of reverse-charge tax, conReverse is 1000,
                // so the total is -1000 and the VAT zero.
                d.totale = ivaReverse.isZero() ? saldo : Currency() - conReverse;
                d.iva = Currency() - iva;
            }
        }
    }
    return tabella;
}

// Called by SalvaRegistrazione once the entry is stored. "1" opens a due-date window for each
// party, "2" and "3" open the payments of the registration, and other values do nothing. It
// returns true on every path, even when a window cannot be created, so the result says nothing
// about what was opened.
bool frmPrimaNota::ApreChiudeScadenze() {
    const QString operativita = str_OperativitaPartite;
    if (operativita == QLatin1String("1")) {
        if (!FormRegistry::Exists(kScadenze)) return true;
        // Taken once before the first window opens, so the list does not depend on what happens
        // while the windows are up.
        const std::vector<DocumentoScadenze> documenti = DocumentiScadenze();
        const QString valuta = txtCodValuta->text();
        for (const DocumentoScadenze& d : documenti) {
            // Without a code there is no party to look due dates up for.
            if (d.codice.isEmpty()) continue;
            // A guarded pointer: it turns null by itself if the window is destroyed.
            QPointer<QWidget> f;
            {
                // The inner block ends this object's life before the window is shown.
                Clessidra clessidra;
                f = FormRegistry::Create(kScadenze);
                if (!f) return true;
                f->setProperty("Form_Padre", QVariant::fromValue<QWidget*>(this));
                if (d.indicatore == QLatin1String("C")) scegli(f, "cmbTipo", 0);
                else if (d.indicatore == QLatin1String("F")) scegli(f, "cmbTipo", 1);
                scrivi(f, "txtCliFor", d.codice);
                scrivi(f, "txtDataDoc", txtDataDoc->Text());
                scrivi(f, "txtNumeroDoc", txtNumeroDoc->text());
                scrivi(f, "txtSerieDoc", txtSerieDoc->text());
                // The look-up takes no arguments, so kind, party, date, number and series must
                // already be in the fields. Its result also decides between correcting and
                // generating in the title.
                const bool trovate = invoca(f, "Localizza_Record");
                // The stored due dates of an unpaid bill are shown as they are.
                if (!(trovate && str_FlagInsoluto == QLatin1String("1"))) {
                    f->setWindowTitle(trovate ? QStringLiteral("Prima nota -> Rettifica scadenze")
                                              : QStringLiteral("Prima nota -> Generazione scadenze"));
                    // DocumentiScadenze works out totals for these two kinds only; for another,
                    // the zeros are not written over the window's fields.
                    if (d.indicatore == QLatin1String("C") || d.indicatore == QLatin1String("F")) {
                        // The entry's amounts are in its own currency: they go undivided into the
                        // currency field, and divided by the rate into the other. A total of 1100
                        // at a rate of 1.10 is written as 1100 and 1000.
                        const double cambio = mcr::ConvertiInDouble(Variant(txtCambio->Text()));
                        scrivi(f, "txtTotaleDoc", mcr::FormattaImporto(Variant(mcr::DividiImporto(d.totale, cambio))));
                        scrivi(f, "txtTotaleDocValuta", mcr::FormattaImporto(Variant(d.totale), Variant(valuta)));
                        scrivi(f, "txtIvaDoc", mcr::FormattaImporto(Variant(d.iva), Variant(valuta)));
                    }
                    scrivi(f, "txtCodValuta", valuta);
                    scrivi(f, "txtDesValuta", txtDesValuta->text());
                    scrivi(f, "txtCambio", txtCambio->Text());
                    scrivi(f, "txtNumReg", txtNumeroReg->text());
                    scrivi(f, "txtDataReg", txtDataReg->Text());
                    scrivi(f, "txtProtocollo", txtProtocollo->text());
                }
                for (const char* nome : {"txtTotaleDocValuta", "lblValuta", "txtCodValuta", "txtCambio"})
                    if (QWidget* c = controllo(f, nome)) mfc::DisabilitaControllo(c);
                strumenti(f, {"mnuPrecedente", "mnuSuccessivo", "mnuCerca", "mnuCancella", "mnuNuovo", "mnuRipristina"},
                          {"mnuRitorno", "mnuChiudi"});
            }
            mrc::MostraFiglio(f);
            // Typed again by the user, in the read-only colour.
            if (QWidget* totale = controllo(f, "txtTotaleDocValuta")) {
                // Undoes, for this field alone, the disabling done in the loop above, so it has to
                // stay after it.
                totale->setEnabled(true);
                // An amount box: ImpostaFocus moves only to text fields and lists.
                if (FormEvents* fe = FormEvents::of(totale)) fe->FocusDaCodice(totale);
                else totale->setFocus(Qt::OtherFocusReason);
            }
            // This window stops taking input while the due dates are worked on, and the waiter is
            // given both windows.
            setEnabled(false);
            cWaitForMDI attesa;
            attesa.setChildForm(f, this);
        }
        return true;
    }
    if (operativita != QLatin1String("2") && operativita != QLatin1String("3")) return true;
    if (!FormRegistry::Exists(kPagamenti)) return true;
    // Owned here, so the early returns and the end of the modal run free the window.
    std::unique_ptr<QWidget> f(FormRegistry::Create(kPagamenti));
    if (!f) return true;
    scrivi(f.get(), "txtNumeroReg", txtNumeroReg->text());
    scrivi(f.get(), "txtDataReg", txtDataReg->Text());
    // The order matters: the payments are loaded first, then corrected in the grid, and the totals
    // are worked out last so that they include the corrections.
    invoca(f.get(), "Localizza_Record");
    // The window is marked as changed only when a cell really differed, so payments already in
    // line with the entry leave it unmarked.
    if (CorreggiPagamenti(f->findChild<FlexGrid*>(QStringLiteral("vsPagamenti")))) f->setProperty("Modificato", true);
    invoca(f.get(), "Aggiorna_Totali");
    if (auto* d = qobject_cast<QDialog*>(f.get())) {
        // A dialog runs to its end here and is then destroyed by the smart pointer.
        d->exec();
        return true;
    }
    // A window that is not a dialog outlives this method, so ownership is given up before it is
    // shown; kept in the smart pointer, it would be destroyed on return.
    QWidget* w = f.release();
    mrc::MostraFiglio(w);
    setEnabled(false);
    cWaitForMDI attesa;
    attesa.setChildForm(w, this);
    return true;
}

// Brings the payment rows into line with the entry's amounts and date, and tells whether it
// changed any cell. Rows are matched through the due-date number in column 15 of the entry and
// column 1 of the payments.
bool frmPrimaNota::CorreggiPagamenti(FlexGrid* vsPagamenti) const {
    // Column 15 is written below, hence at least 16 columns; a missing or narrower grid counts as
    // unchanged.
    if (!vsPagamenti || vsPagamenti->Cols() < 16) return false;
    // One fixed layout, because the date cells below are compared as text: the same day written
    // differently would count as a change. Text that is no date is used as typed.
    const Variant data = mcr::FormattaData(Variant(txtDataReg->Text()));
    const QString dataReg = vb::IsDate(data) ? vb::DateValue(data).date().toString(QStringLiteral("dd/MM/yyyy"))
                                             : txtDataReg->Text();
    bool modificato = false;
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        Currency importo;
        const QString tipo = vsMovimenti->TextMatrix(r, 7);
        if (tipo == QLatin1String("F") || tipo == QLatin1String("C")) {
            // The side gives the sign: 100 with an account in Dare becomes -100, and 100 in Avere
            // stays 100.
            const Currency riga = mcr::ConvertiInCurrency(Variant(vsMovimenti->TextMatrix(r, 5)));
            // The credit side wins on a row with both accounts.
            if (!vsMovimenti->TextMatrix(r, 0).trimmed().isEmpty()) importo = Currency() - riga;
            if (!vsMovimenti->TextMatrix(r, 1).trimmed().isEmpty()) importo = riga;
        }
        // Compared as numbers: a grid may show the number with its thousands separator.
        const qint64 chiave = numeroScadenza(vsMovimenti->TextMatrix(r, 15));
        // A row without a due-date number was not born from a settlement and has no payment to
        // correct.
        if (chiave == 0) continue;
        // The search does not stop at the first match: each payment row with that number gets the
        // amount and the date.
        for (int p = 1; p < vsPagamenti->Rows(); ++p) {
            if (numeroScadenza(vsPagamenti->TextMatrix(p, 1)) != chiave) continue;
            // Compared as amounts and not as text, so a different layout of the same figure is not
            // taken for a change.
            if (mcr::ConvertiInCurrency(Variant(vsPagamenti->TextMatrix(p, 3))) != importo) {
                vsPagamenti->setTextMatrix(p, 3, mcr::FormattaImporto(Variant(importo)));
                modificato = true;
            }
            // Both date columns take the registration date, each compared on its own.
            for (int c : {4, 15}) {
                if (vsPagamenti->TextMatrix(p, c) == dataReg) continue;
                vsPagamenti->setTextMatrix(p, c, dataReg);
                modificato = true;
            }
        }
    }
    return modificato;
}

void frmPrimaNota::CheckEstremiDocumentoScadenzeColl() {
    // Each save asks again: the choice belongs to the references on screen now.
    m_scadenzeCollegate.clear();
    // Leaving here, or at a later return before the choice is confirmed, keeps the list empty, so
    // RegistrazioneDaVideo passes no linked due dates to the save.
    if (str_OperativitaPartite != QLatin1String("1")) return;
    // A new entry has nothing stored yet, whatever its proposed number.
    if (NuovaRegistrazione()) return;
    // SalvaModifiche calls this method before Salva_Record, while the stored references are still
    // the old ones; after the save there would be no difference left to find.
    QString indicatore, codice, data, serie;
    qint32 numero = 0;
    if (!objPrimaNota->GetEstremiDocumento(txtNumeroReg->text(), indicatore, codice, data, serie, numero)) return;
    const Variant digitata(txtDataDoc->Text());
    if (!vb::IsDate(digitata)) return;
    // A stored date that is no date cannot be compared: nothing is offered.
    if (!vb::IsDate(Variant(data))) return;
    // Compared as dates, so the way the day is written does not matter.
    const QDate nuovaData = vb::DateValue(digitata).date();
    const QDate vecchiaData = vb::DateValue(Variant(data)).date();
    // One difference is enough. The number is compared as a number and the series without regard
    // to case: series "a" against a stored "A" is no change.
    const bool cambiato = mcr::ConvertiInLong(Variant(txtNumeroDoc->text())) != numero ||
                          txtSerieDoc->text().toUpper() != serie.toUpper() || nuovaData != vecchiaData;
    if (!cambiato || !FormRegistry::Exists(kDocumento)) return;
    // Keeps the dialog alive after it closes, because the answers are read from its properties,
    // and frees it on every return.
    std::unique_ptr<QWidget> f;
    {
        Clessidra clessidra;
        f.reset(FormRegistry::Create(kDocumento));
        if (!f) return;
        f->setWindowTitle(QStringLiteral("Prima nota -> Aggiornamento dati documento su scadenze collegate"));
        scrivi(f.get(), "lblTitolo",
               QStringLiteral("Attenzione per la registrazione di prima nota appena modificata sono state trovate le "
                              "seguenti scadenze collegate"));
        // The new references go in as properties, the old ones as arguments of CaricaScadenze
        // below: the linked due dates still carry the old ones.
        f->setProperty("nuovo_numero_documento", txtNumeroDoc->text());
        f->setProperty("nuova_data_documento", txtDataDoc->Text());
        f->setProperty("nuova_serie", txtSerieDoc->text());
        // Only the choice: the due dates move with the registration's save.
        f->setProperty("soloScelta", true);
        // A direct call, so the list is filled before the dialog is shown. Every kind other than
        // "F" is passed as a customer.
        QMetaObject::invokeMethod(f.get(), "CaricaScadenze", Qt::DirectConnection,
                                  Q_ARG(QString, indicatore == QLatin1String("F") ? QStringLiteral("FO")
                                                                                  : QStringLiteral("CL")),
                                  Q_ARG(QString, codice), Q_ARG(QDate, vecchiaData), Q_ARG(qint32, numero),
                                  Q_ARG(QString, serie));
    }
    auto* d = qobject_cast<QDialog*>(f.get());
    // The choice is needed before the save goes on, and only a dialog can be waited for with
    // exec(); any other window is dropped without being shown.
    if (!d) return;
    d->exec();
    // The confirmation is read from the property and not from the result of exec(). Closing
    // without it leaves the list empty, and the save goes on all the same.
    if (!f->property("premutoOk").toBool()) return;
    for (const int n : f->property("scadenzeScelte").value<QList<int>>()) m_scadenzeCollegate.push_back(n);
    // The old references go with the chosen numbers, since the screen already shows the new ones;
    // RegistrazioneDaVideo hands both to the save.
    m_numeroDocCollegato = numero;
    m_serieDocCollegato = serie;
    m_dataDocCollegato = vecchiaData;
}

// Picks the account to propose to the settlement window. Position 2 comes first, and there Dare
// replaces Avere because it is assigned last. With "*" in Dare and "0201005" in Avere the result
// is "0201005".
QString frmPrimaNota::SottocontoSaldaconto() const {
    QString conto;
    if (usabile(arr_SottocontiPropostiAvere[2])) conto = vb::AsText(arr_SottocontiPropostiAvere[2]).trimmed();
    if (usabile(arr_SottocontiPropostiDare[2])) conto = vb::AsText(arr_SottocontiPropostiDare[2]).trimmed();
    if (!conto.isEmpty()) return conto;
    // Only when position 2 has nothing usable: positions 1 to 10 in order, Dare before Avere at
    // each. With none usable the text is empty and the caller leaves the account fields alone.
    for (size_t i = 1; i <= 10; ++i) {
        if (usabile(arr_SottocontiPropostiDare[i])) return vb::AsText(arr_SottocontiPropostiDare[i]).trimmed();
        if (usabile(arr_SottocontiPropostiAvere[i])) return vb::AsText(arr_SottocontiPropostiAvere[i]).trimmed();
    }
    return {};
}

// "2" settles customers and "3" suppliers; with other values nothing opens. Every early return
// comes before this window is hidden, so a settlement window that cannot be created leaves the
// entry on screen.
void frmPrimaNota::ApriSaldaconto() {
    const bool clienti = str_OperativitaPartite == QLatin1String("2");
    if (!clienti && str_OperativitaPartite != QLatin1String("3")) return;
    if (!FormRegistry::Exists(kSaldaconto)) return;
    QWidget* f = nullptr;
    {
        Clessidra clessidra;
        f = FormRegistry::Create(kSaldaconto);
        if (!f) return;
        // The settlement window receives this one as its parent form, which it needs to write the
        // rows back here.
        f->setProperty("Form_Padre", QVariant::fromValue<QWidget*>(this));
        scegli(f, "cmbTipo", clienti ? 0 : 1);
        // The kind follows from the causal, so it is shown but cannot be changed there.
        if (QWidget* tipo = controllo(f, "cmbTipo")) mfc::DisabilitaControllo(tipo);
        scrivi(f, "txtCausale", txtCodCausale->text());
        const QString conto = SottocontoSaldaconto();
        if (!conto.isEmpty()) {
            scrivi(f, "txtSottoconto", conto);
            scrivi(f, "txtDesSottoconto", objPianoConti->GetDescrizioneSottoconto(Variant(conto)));
        }
    }
    // The settlement window writes the rows here and shows this window again when it goes.
    setVisible(false);
    // Shown only after this window is hidden. cmdIns_Click tests isVisible() for this case, so
    // that rows written meanwhile do not move the focus.
    mrc::MostraFiglio(f);
}

} // namespace ravo::client
