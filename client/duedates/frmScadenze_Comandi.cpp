// The due-date window's commands on the whole document (look-up, deletion,
// restore, navigation), the header fields' own events, the generation of the due
// dates and the reopening of an unpaid bill; see frmScadenze.h.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/MainFrame.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "duedates/clsScadenze.h"
#include "client/duedates/frmEffetto.h"
#include "client/duedates/frmScadenze.h"
#include "fields/BarraRecord.h"
#include "fields/CampoCodice.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/Disposizione.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsNazioni.h"
#include "registry/clsValute.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsPAContratti.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <set>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

namespace {

// Text a masked date box shows when nothing is typed. Comparing with it tells a document with a
// date from an empty window, and writing it to a date box blanks that box.
const QString kMascheraVuota = QStringLiteral("__/__/____");
const QChar kCr(13);


// Raises the shared search flag for the life of the object and lowers it even when the list
// throws. The bank code's validation looks at the flag and does nothing while it is up. It is no
// counter: the end of an inner object would lower the flag for the outer one too.
struct RicercaInCorso {
    RicercaInCorso() { mfc::RicercaF4InCorso = true; }
    ~RicercaInCorso() { mfc::RicercaF4InCorso = false; }
};

} // namespace

// ---- Modes ----

void frmScadenze::impostaTipo(const QString& tipo) {
    // Only the first two letters count, in either case: "cl" selects the first entry that begins
    // with "CL". When no entry matches, the current choice stays as it was.
    const QString t = tipo.trimmed().left(2).toUpper();
    for (int i = 0; i < cmbTipo->count(); ++i)
        if (cmbTipo->itemText(i).left(2).toUpper() == t) {
            cmbTipo->setCurrentIndex(i);
            return;
        }
}

void frmScadenze::passaAModoDati() {
    // The mode is set before the tools, so that the search command switched off below is not
    // governed by an earlier state of the bar. The tool may be missing, hence the test.
    ImpostaModoDati8();
    AttivaStrumentiRecord(acbControlli, true, true, true);
    if (ActiveBarTool* t = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuCerca")))
        t->setEnabled(false);
}

void frmScadenze::ripartiDaCapo() {
    // The type box is enabled before it gets the focus, because a disabled widget cannot take it.
    Azzera_Campi();
    mfc::AbilitaControllo(cmbTipo);
    mfc::ImpostaFocus(cmbTipo);
}

// ---- Look-up ----

void frmScadenze::Ricerca() {
    // Declared outside the block so that the search flag is down again before the fields are
    // filled and the focus moves. Those steps then run with the ordinary validations active.
    Variant chiave;
    {
        RicercaInCorso inCorso;
        chiave = FormAnagrafica::ListeF4().F4_Scadenze_Documenti(
            Variant(Tipo()), Variant(txtCliFor->text()), mcr::FormattaData(Variant(txtDataDoc->Text())),
            Variant(txtSerieDoc->text()), Variant(txtNumeroDoc->text()));
    }
    ui().SetHourglass(false);
    const QString k = vb::AsText(chiave);
    // An empty key leaves the fields and the focus as they were.
    if (k.trimmed().isEmpty()) return;
    // The key has fixed columns: party 0-5, type 6-7, date 8-15, number 16-21, series 22-27. For
    // example "000012CL20250110000007" gives party 000012, type CL, date text 20250110 and number
    // 7, with a blank series. A change of width in the list must be matched here.
    txtCliFor->setText(k.mid(0, 6));
    impostaTipo(k.mid(6, 2));
    txtDataDoc->SetText(mcr::DataAAAAMMGGInMaschera(Variant(k.mid(8, 8))));
    txtNumeroDoc->setText(mcr::NumeroInStringa(Variant(mcr::ConvertiInCurrency(Variant(k.mid(16, 6))))));
    txtSerieDoc->setText(k.mid(22, 6).trimmed());
    // The focus on the document total opens the document.
    m_eventi->FocusDaCodice(txtTotaleDocValuta);
}

// ---- Deletion ----

bool frmScadenze::StopScadenzeBloccate() {
    // Answers true when the deletion must stop. With no blocked due date it answers false without
    // asking; otherwise the user decides. The document is looked up by the key now in the header
    // fields.
    if (!objScadenze->IsScadenzeDocumentoBloccate(Variant(Tipo()), Variant(txtCliFor->text()),
                                                  Variant(txtDataDoc->Text()), Variant(txtSerieDoc->text()),
                                                  Variant(mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text())))))
        return false;
    Beep();
    const QString testo = QStringLiteral("Almeno una delle scadenze nell'archivio si trovano nel seguente stato: ") + kCr +
                          QStringLiteral("- Scadenza parzialmente o totalmente pagata.") + kCr +
                          QStringLiteral("- Scadenza presentata in distinta.") + kCr + QStringLiteral("- Scadenza emessa.") +
                          kCr + QStringLiteral("- Scadenza unificata.") + kCr +
                          QStringLiteral("- Scadenza contabilizzata.") + kCr +
                          QStringLiteral("- Scadenza collegata a prima nota.") + kCr +
                          QStringLiteral("- Scadenza con pagamenti associati.") + kCr +
                          QStringLiteral("Si desidera proseguire ugualmente con la cancellazione?");
    // Only an explicit Yes lets the deletion go on.
    return MsgBox(testo, vbYesNo + vbQuestion, windowTitle()) != vbYes;
}

// Runs in three stages: the confirmations, the gathering of the numbers to delete, and then one
// transaction over all of them. What was changed in linked tables is told to the user only after
// the transaction has succeeded.
void frmScadenze::Cancella() {
    Beep();
    if (MsgBox(QStringLiteral("Sei sicuro di procedere all'eliminazione ?"), vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    if (StopScadenzeBloccate()) return;
    const qint32 hWnd = mrc::HandleFinestra(this);
    // The stored due dates of the document, and any stored row the grid still shows.
    std::set<qint32> numeri;
    // Row 0 holds the headings, so the due dates start at row 1.
    for (int r = 1; r < vsScadenze->Rows(); ++r) {
        // A row not stored yet has no number, converts to 0 and is left out, since there is
        // nothing to delete for it.
        const qint32 n = mcr::ConvertiInLong(Variant(vsScadenze->TextMatrix(r, colNumeroProgressivo).trimmed()));
        if (n != 0) numeri.insert(n);
    }
    {
        // The recordset lives only in this block, so it is gone before the transaction starts.
        db::Recordset T;
        if (objScadenze->LocalizzaRecordDocumento(T, Variant(Tipo()), Variant(txtCliFor->text()),
                                                  Variant(txtDataDoc->Text()), Variant(txtSerieDoc->text()),
                                                  Variant(mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text()))),
                                                  mrc::clientID, hWnd))
            for (; !T.Eof(); T.MoveNext()) {
                const Variant n = T.Fields(QStringLiteral("Numero Progressivo")).Value();
                if (!n.isNull() && !n.isEmpty() && mcr::ConvertiInLong(n) != 0) numeri.insert(mcr::ConvertiInLong(n));
            }
    }
    // Kept outside the transaction body because it is shown after the body has ended.
    QString report;
    const bool cancellato = SalvaConAvviso(
        this,
        [&](bool&) {
            Clessidra clessidra;
            return InTransazione([&] {
                // Each run of the body starts with an empty report, so lines of an earlier attempt
                // could not appear twice.
                report.clear();
                // For each number the journal reference and the payments go before the due date
                // itself, so that neither is left pointing at a deleted row. A false result from
                // either step ends the loop and makes the whole body fail.
                for (const qint32 numero : numeri) {
                    qint32 righe = 0;
                    if (!objScadenze->RimuoviRiferimentoEffettoDaPrimaNota(numero, righe, mrc::clientID, hWnd))
                        return false;
                    // The count comes back through the reference argument. Due dates without
                    // journal rows add no line to the report.
                    if (righe > 0)
                        report += QStringLiteral("- Aggiornati n. %1 record di prima nota, rimosso il riferimento "
                                                 "dell'effetto n. %2.\r")
                                      .arg(righe)
                                      .arg(numero);
                    qint32 pagamenti = 0;
                    if (!objScadenze->EliminaPagamentiEffetto(numero, pagamenti)) return false;
                    if (pagamenti > 0)
                        report += QStringLiteral("- Rimossi n. %1 record di pagamento collegati all'effetto n. %2.\r")
                                      .arg(pagamenti)
                                      .arg(numero);
                    objScadenze->CancellaRecord(Variant(numero));
                }
                return true;
            });
        },
        QStringLiteral("Errore durante la cancellazione del record."));
    // A failure keeps the window with the document as stored.
    if (!cancellato) return;
    // Reached only after success, so the message never lists operations that were not kept.
    if (!report.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Attenzione sono state eseguite le seguenti operazioni automatiche: ") + kCr + report,
               vbExclamation, windowTitle());
    }
    ripartiDaCapo();
}

// ---- Restore ----

void frmScadenze::Ripristina() {
    Beep();
    if (MsgBox(QStringLiteral("I dati sono stati modificati.") + kCr + QStringLiteral("Vuoi ripristinare?"),
               vbYesNo + vbQuestion, QString()) != vbYes)
        return;
    // With a date in the key the document is read again from the archive, which discards what was
    // typed. Without one there is no document to read, and the window goes back to its empty
    // state.
    if (txtDataDoc->Text() != kMascheraVuota) {
        Localizza_Record();
        return;
    }
    Clessidra clessidra;
    ripartiDaCapo();
}

// ---- Navigation ----

void frmScadenze::muovi(bool successivo) {
    // The question is asked only for a document that has a date and unsaved changes; an empty
    // window moves straight on.
    if (txtDataDoc->Text() != kMascheraVuota && Modificato) {
        Beep();
        const MsgBoxResult r = MsgBox(QStringLiteral("Vuoi mantenere le modifiche?"), vbYesNoCancel + vbQuestion,
                                      windowTitle() + QStringLiteral(" - Dati modificati"));
        // A document that could not be stored is not left behind.
        if (r == vbYes && !salvaDocumento()) return;
    }
    // These locals go in holding the current key and come back holding the key of the neighbouring
    // document. An empty mask is passed as an empty text, because the underscores are no date.
    Variant tipo(Tipo()), codice(txtCliFor->text()),
        data(txtDataDoc->Text() == kMascheraVuota ? QString() : txtDataDoc->Text()), numero(txtNumeroDoc->text()),
        serie(txtSerieDoc->text());
    const bool trovato = successivo ? objScadenze->RecordSuccessivo(tipo, codice, data, numero, serie)
                                    : objScadenze->RecordPrecedente(tipo, codice, data, numero, serie);
    // At either end of the archive the window keeps its document: the call worked on the locals,
    // and no field has been written yet.
    if (!trovato) {
        Beep();
        return;
    }
    // All five parts of the key must be in the fields before Localizza_Record, which takes no
    // arguments and so has to work from the window.
    impostaTipo(vb::AsText(tipo));
    txtCliFor->setText(vb::AsText(codice));
    txtDataDoc->SetText(vb::AsText(mcr::FormattaData(data)));
    txtNumeroDoc->setText(mcr::NumeroInStringa(numero));
    txtSerieDoc->setText(vb::AsText(serie).trimmed());
    passaAModoDati();
    Localizza_Record();
    // Enters the document total from code, the same step Ricerca ends with.
    m_eventi->FocusDaCodice(txtTotaleDocValuta);
}

void frmScadenze::Precedente() { muovi(false); }
void frmScadenze::Successivo() { muovi(true); }

// ---- Header fields ----

void frmScadenze::validaContratto(bool& Cancel) {
    // An empty code is accepted, since the contract is optional. An unknown one is reported and
    // Cancel set, which tells the caller to refuse it.
    Cancel = false;
    const QString codice = txtCodContratto[0]->text().trimmed();
    if (codice.isEmpty() || objPAContratti->ExistCodiceContratto(Variant(codice))) return;
    Beep();
    MsgBox(QStringLiteral("Codice contratto PA inesistente."), vbExclamation, windowTitle());
    Cancel = true;
}

void frmScadenze::f4Banca() {
    // The window counts as changed only when the list reports that it changed something.
    if (campiBanca().F4()) Modificato = true;
}

void frmScadenze::f4Contratto() {
    mrc::RipristinaCampo(txtCodContratto[0]);
    const QString scelta = vb::AsText(FormAnagrafica::ListeF4().F4_PAContratti(Variant(txtCodContratto[0]->text())));
    // The comparison has to come before the text is replaced; afterwards the two would be equal
    // and the change would go unnoticed.
    if (scelta != txtCodContratto[0]->text()) Modificato = true;
    txtCodContratto[0]->setText(scelta);
    // The check runs at once so that an unknown code is reported straight after the choice. Its
    // Cancel is dropped here, because the focus goes back to this field in any case.
    bool Cancel = false;
    validaContratto(Cancel);
    mrc::EvidenziaCampo(txtCodContratto[0]);
    mfc::ImpostaFocus(txtCodContratto[0]);
}

void frmScadenze::f4Valuta() {
    mrc::RipristinaCampo(txtCodValuta);
    Variant scelta;
    {
        RicercaInCorso inCorso;
        // Runs under the search flag, which is lowered before the result is compared and written.
        scelta = FormAnagrafica::ListeF4().F4_Valute(Variant(txtCodValuta->text()), Variant(qint16(1)));
    }
    if (vb::AsText(scelta) != txtCodValuta->text()) Modificato = true;
    txtCodValuta->setText(vb::AsText(scelta));
    // The currency itself is applied when the field is left.
    mrc::EvidenziaCampo(txtCodValuta);
    mfc::ImpostaFocus(txtCodValuta);
}

void frmScadenze::f4Recapito() {
    mrc::RipristinaCampo(txtCodRec);
    QString scelta;
    {
        RicercaInCorso inCorso;
        // The list is narrowed to the current party by its letter and code, so both must be set in
        // the header for the choice to make sense.
        scelta = FormAnagrafica::ListeF4().F4_Sedi(Variant(LetteraTipo()), Variant(txtCliFor->text()),
                                                   Variant(QStringLiteral("S")));
    }
    if (scelta != txtCodRec->text()) Modificato = true;
    txtCodRec->setText(scelta);
    mrc::EvidenziaCampo(txtCodRec);
    mfc::ImpostaFocus(txtCodRec);
}

// Builds a few local helpers and then applies them field by field. To be called once for each
// window: the Qt connections made here with lambdas would add up, and a second call would make
// every button act twice.
void frmScadenze::collegaCampi() {
    FormEvents* ev = m_eventi;
    // Lambdas below capture this by reference. They refer to the object ListeF4() returned and not
    // to the local name, so they stay usable after this method ends as long as that object lives.
    clsF4Ravo& f4 = FormAnagrafica::ListeF4();
    const Variant uno(qint16(1));
    // Highlight (or remember and highlight) and the hint on entry; the colours back on leaving.
    auto campo = [this, ev](QWidget* c, const QString& hint, bool memorizza = false, bool hintPrima = false) {
        // A null hint means no message at all. With hintPrima the hint is written before the field
        // is highlighted, otherwise after it. With memorizza the first helper replaces the plain
        // highlight and also remembers the value.
        ev->onGotFocus(c, [this, c, hint, memorizza, hintPrima] {
            if (hintPrima && !hint.isNull()) MsgBar(hint);
            if (memorizza) mfc::GotFocusMemorizzaValore(c);
            else mrc::EvidenziaCampo(c);
            if (!hintPrima && !hint.isNull()) MsgBar(hint);
        });
        ev->onLostFocus(c, [c] { mrc::RipristinaCampo(c); });
    };
    auto soloCifre = [ev](QWidget* c) { ev->onKeyPress(c, [c](int& k) { mfc::KeyPressSoloCifre(c, k); }); };
    auto tastoF4 = [ev](QWidget* c, std::function<void()> azione, std::function<void()> f3 = nullptr, bool f3Maiuscolo = false) {
        ev->onKeyDown(c, [azione, f3, f3Maiuscolo](int& KeyCode, int Shift) {
            // Only F4 without modifiers opens the list, so Alt+F4 is left to close the window. The
            // key code is zeroed before the action runs, which marks the key as used whatever the
            // action does.
            if (KeyCode == vbkey::vbKeyF4 && Shift == 0) {
                KeyCode = 0;
                azione();
            } else if (KeyCode == vbkey::vbKeyF3 && f3 && (Shift == 0 || f3Maiuscolo)) {
                KeyCode = 0;
                f3();
            }
        });
    };
    auto etichetta = [this](const char* nome, std::function<void()> azione) {
        // Labels are found by object name at run time. A name that is not in the form is skipped
        // silently, so renaming a label there also means changing it here.
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(nome))) {
            Disposizione::Collegamento(l);
            l->setCursor(Qt::PointingHandCursor);
            m_eventi->onClick(l, [azione] { azione(); });
        }
    };

    // The document key.
    campo(txtSerieDoc, QStringLiteral(" Serie del documento. (F4 - Ricerca scadenze)"));
    campo(txtNumeroDoc, QStringLiteral(" Numero del documento. (F4 - Ricerca scadenze)"));
    campo(txtDataDoc, QStringLiteral(" Data del documento (F4 - Ricerca scadenze)"));
    soloCifre(txtNumeroDoc);
    for (QWidget* c : std::initializer_list<QWidget*>{txtSerieDoc, txtNumeroDoc, txtDataDoc})
        tastoF4(c, [this] { Ricerca(); });
    // The series is kept in capitals: "a" becomes "A" on leaving, so that the key is written one
    // way.
    ev->onValidate(txtSerieDoc, [this](bool&) {
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });

    // The party.
    campo(txtCliFor, QStringLiteral(" Introdurre codice o descrizione cliente fornitore (F4 = Lista) (F3 = Esegue programma)"));
    // The helper receives the box, the list to open, the validation and, last, the action that
    // opens the linked window. The list is limited to the letter of the current document type,
    // read at each call and not when the field is wired.
    ImpostaCampoCodice(
        txtCliFor,
        [this, &f4, uno](const QString& t) {
            return f4.F4_ClientiFornitori(Variant(LetteraTipo()), Variant(t), Variant(QString()), uno);
        },
        [this](bool& Cancel) { validaCliFor(Cancel); }, {},
        [this] {
            // The code is brought to its standard form first, so that the linked window receives a
            // complete code. For a type that is neither C nor F there is no party window to open.
            txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
            const QString lettera = LetteraTipo();
            if (lettera != QLatin1String("C") && lettera != QLatin1String("F")) return;
            Clessidra clessidra;
            mrc::ApriFinestraCollegata(QStringLiteral("frmClientiFornitori"), this, txtCliFor, txtCliFor->text(), lettera);
        });

    // Payment terms.
    campo(txtCodicePagamento, QString());
    ImpostaCampoCodice(
        txtCodicePagamento, [&f4, uno](const QString& t) { return f4.F4_Pagamenti(Variant(t), uno); },
        [this](bool& Cancel) { validaPagamento(Cancel); }, {},
        [this] {
            // Normalised before use, as for the party code, because F3 can be pressed before the
            // field has been validated.
            txtCodicePagamento->setText(mcr::FormattaCodicePagamento(Variant(txtCodicePagamento->text())));
            Clessidra clessidra;
            mrc::ApriFinestraCollegata(QStringLiteral("frmPagamenti"), this, txtCodicePagamento, txtCodicePagamento->text());
        });
    etichetta("lblCodicePagamento", [this] { EseguiF4(txtCodicePagamento); });

    // Bank and branch: one list for both.
    campo(txtCodiceBanca, QStringLiteral(" Codice Banca - F4 per lista codici."), false, true);
    campo(txtCodiceAgenzia, QStringLiteral(" Codice agenzia"), false, true);
    for (QLineEdit* c : {txtCodiceBanca, txtCodiceAgenzia}) {
        soloCifre(c);
        // The F3 action goes through the main frame, which may not exist; then the key does
        // nothing. The final true accepts F3 with modifiers as well.
        tastoF4(c, [this] { f4Banca(); }, [] {
            if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(QStringLiteral("mnuBancheClienti"));
        }, true);
    }
    ev->onValidate(txtCodiceBanca, [this](bool& Cancel) {
        // Opening a list takes the focus from the box and can start this validation. While the
        // search flag is up it must not judge a code the user is still choosing.
        if (mfc::RicercaF4InCorso) return;
        // Text with anything but digits is treated as something to search for: a pasted "Milano"
        // opens the list, while "03069" goes on to the ordinary check.
        if (mfc::ContieneNonCifre(txtCodiceBanca->text())) {
            f4Banca();
            return;
        }
        validaBanca(Cancel);
    });
    etichetta("lblBancadappoggio", [this] { f4Banca(); });

    // Public-administration contract.
    campo(txtCodContratto[0], QStringLiteral("Indicare il codice del contratto con la Pubblica Amministrazione (se "
                                             "compilato vengono annotati su RIBA e bonifici CIG/CUP )"));
    tastoF4(txtCodContratto[0], [this] { f4Contratto(); });
    ev->onValidate(txtCodContratto[0], [this](bool& Cancel) { validaContratto(Cancel); });
    etichetta("lblCodContratto(0)", [this] { f4Contratto(); });

    // Currency.
    campo(txtCodValuta, QStringLiteral(" Valuta (F4 = Lista) (F3 = Esegue programma)."), true);
    tastoF4(txtCodValuta, [this] { f4Valuta(); }, [this] {
        txtCodValuta->setText(mcr::FormattaCodiceValuta(Variant(txtCodValuta->text())));
        Clessidra clessidra;
        mrc::ApriFinestraCollegata(QStringLiteral("frmValute"), this, txtCodValuta, txtCodValuta->text());
    });
    ev->onValidate(txtCodValuta, [this](bool& Cancel) { validaValuta(Cancel, true); });
    etichetta("lblValuta", [this] {
        // A label can be clicked even when its box is disabled, so the state is tested here;
        // otherwise the currency could be changed while locked.
        if (txtCodValuta->isEnabled()) f4Valuta();
    });

    // Mailing address.
    campo(txtCodRec, QStringLiteral(" Codice recapito effetto (F4 = Lista)."), true);
    tastoF4(txtCodRec, [this] { f4Recapito(); });
    etichetta("lblRecapito", [this] { f4Recapito(); });

    // The rest.
    campo(txtNumeroCC, QStringLiteral("Indicare il numero di conto corrente"));
    // Each due date stores its own account number, and the header's is the one the
    // new rows take: typed here by the user, it goes also to the rows that held
    // the header's previous number (or none), so that it is saved with them.
    // (the two signals of one edit may come in either order)
    connect(txtNumeroCC, &QLineEdit::textChanged, this, [this](const QString& t) {
        // This signal also comes when the program sets the text, so the two members follow the
        // header without touching the rows. If textEdited came first it has already stored the new
        // text, and returning here keeps the previous number it saved.
        if (t == m_ccAttuale) return;
        m_ccPrecedente = m_ccAttuale;
        m_ccAttuale = t;
    });
    connect(txtNumeroCC, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Finds the number before this keystroke in either order. Going from "12345" to "123456":
        // if textChanged came first, m_ccAttuale is already the new text and the old one is in
        // m_ccPrecedente; if not, m_ccAttuale still holds "12345".
        const QString prima = (m_ccAttuale == t ? m_ccPrecedente : m_ccAttuale).trimmed();
        m_ccPrecedente = prima;
        m_ccAttuale = t;
        for (int r = 1; r < vsScadenze->Rows(); ++r) {
            // A row with its own different number is left alone. With rows "12345", empty and
            // "999", the edit above gives "123456", "123456" and "999". It runs at every
            // keystroke, so the rows that follow the header keep following it.
            const QString cella = vsScadenze->TextMatrix(r, colContoCorrente).trimmed();
            if (cella.isEmpty() || cella == prima) vsScadenze->setTextMatrix(r, colContoCorrente, t.trimmed());
        }
        Modificato = true;
    });
    campo(txtDescrizione, QStringLiteral("Indicare la descrizione per le scadenze"));
    campo(txtProtocollo,
          QStringLiteral(" Indicare il numero di protocollo interno attribuito (valido per le fatture di acquisto)"));
    soloCifre(txtProtocollo);
    campo(txtBban, QStringLiteral("Codice BBAN formato da CIN(1 car.)+ABI(5 car.)+CAB(5 car.)+C/C(12 car.)"));
    campo(txtIban, QStringLiteral("Codice IBAN formato da Codice ISO Nazione (2 car.)+check digit(2 car.)+BBAN"));

    ev->onGotFocus(cmdGeneraScadenze, [this] { MsgBar(QStringLiteral("Premere per la generazione automatica delle scadenze")); });
    connect(cmdGeneraScadenze, &QPushButton::clicked, this, [this] { cmdGeneraScadenze_Click(); });
    connect(cmdInsoluta, &QPushButton::clicked, this, [this] { cmdInsoluta_Click(); });
    connect(cmdCalcolaBBAN, &QPushButton::clicked, this, [this] { cmdCalcolaBBAN_Click(); });
}

void frmScadenze::cmdCalcolaBBAN_Click() {
    const QString lettera = LetteraTipo();
    QString nazione;
    // The country is looked up only for a customer or a supplier. For other types, or when none is
    // recorded, the calculation receives an empty country code.
    if (lettera == QLatin1String("C") || lettera == QLatin1String("F"))
        nazione = vb::AsText(objClientiFornitori->GetNazioneCliFor(Variant(lettera), Variant(txtCliFor->text())));
    const QString iso = nazione.trimmed().isEmpty() ? QString() : objNazioni->GetCodiceIsoNazione(nazione);
    if (campiBanca().CalcolaBbanIban(windowTitle(), iso, txtNumeroCC, txtBban, txtIban)) Modificato = true;
}

// ---- Generation ----

void frmScadenze::cmdGeneraScadenze_Click() {
    // Generation works only on an empty grid, where the heading is the single row. Existing due
    // dates are never replaced or added to from here.
    if (vsScadenze->Rows() > 1) {
        Beep();
        return;
    }
    try {
        const QString testoData = txtDataDoc->Text();
        // Without a valid document date the due dates are counted from today.
        const Variant data = vb::IsDate(Variant(testoData)) ? Variant(vb::DateValue(Variant(testoData)).date())
                                                            : Variant(QDate::currentDate());
        std::vector<ScadenzaGenerata> righe;
        qint32 numero = 0;
        const Variant zero{Currency()};
        objScadenze->GeneraScadenze(
            righe, numero, Variant(LetteraTipo()), Variant(txtCliFor->text()), data,
            Variant(mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text()))), Variant(QString()),
            Variant(mcr::ConvertiInCurrency(Variant(txtTotaleDocValuta->Text()))),
            Variant(mcr::ConvertiInCurrency(Variant(txtIvaDoc->Text()))), zero, zero, zero, zero, zero, zero, zero,
            Variant(txtCodValuta->text()), Variant(mcr::ConvertiInDouble(Variant(txtCambio->Text()))),
            Variant(txtCodicePagamento->text()), Variant(txtDescrizione->text()), Variant(txtNumeroCC->text()),
            Variant());
        // The count and the rows come back separately. Taking the smaller one keeps the index
        // inside the vector: a count of 4 with 3 rows inserts 3.
        const qint32 n = std::min<qint32>(numero, qint32(righe.size()));
        for (qint32 i = 0; i < n; ++i) vsScadenze->InsertRow(righe[size_t(i)].celle);
        // New due dates are a change: closing must ask before they are lost.
        if (n > 0) Modificato = true;
        Aggiorna_Totali();
    } catch (const std::exception& e) {
        // Restored here because the exception may have left the wait cursor on, and a message box
        // follows.
        ui().SetHourglass(false);
        Beep();
        // A RuntimeError carries its own number and description. Any other exception is shown with
        // number 0 and its what() text.
        const auto* errore = dynamic_cast<const RuntimeError*>(&e);
        MsgBox(QString::number(errore ? errore->Number() : 0) + QLatin1Char(' ') +
                   (errore ? errore->Description() : QString::fromUtf8(e.what())),
               vbInformation, QStringLiteral("Errore non gestito nel metodo cmdGeneraScadenze_Click"));
        // The failure may come after some rows were inserted. The grid was empty at the start, so
        // any row present now is new and must be counted as a change.
        if (vsScadenze->Rows() > 1) Modificato = true;
        Aggiorna_Totali();
    }
    vsScadenze->setFocus();
}

// ---- Unpaid bill ----

void frmScadenze::cmdInsoluta_Click() {
    // Prepares a new due date from the selected one and lets the user complete it in frmEffetto.
    // The old row gets its note only if the user confirms; until then nothing in this window
    // changes.
    const int riga = vsScadenze->FirstSelectedRow();
    if (riga < 0) {
        Beep();
        MsgBox(QStringLiteral("Selezionare la scadenza da riaprire perchè insoluta."), vbExclamation, windowTitle());
        return;
    }
    // The heading can be the selected row too; it is no due date, so nothing happens.
    if (riga == 0 || riga >= vsScadenze->Rows()) return;
    auto cella = [this, riga](int c) { return vsScadenze->TextMatrix(riga, c); };
    // A rate that is no number counts as 1.
    double cambio = mcr::ConvertiInDouble(Variant(txtCambio->Text()));
    // A rate typed as 0 also becomes 1, so the conversion below never works with a zero rate.
    if (cambio == 0) cambio = 1;
    const Variant valuta(txtCodValuta->text());
    // Two zeros, because amounts in the document's currency and in the account currency are
    // formatted separately.
    const QString zeroValuta = mcr::FormattaImporto(Variant(Currency()), valuta);
    const QString zeroConto = mcr::FormattaImporto(Variant(Currency()));
    const QString numero = cella(colNumeroProgressivo).trimmed();
    frmEffetto f(this);
    f.Form_Padre = this;
    f.Inizializza_Controlli();
    // Rows() counts the heading, so it is also the index just past the last row: with three due
    // dates it is 4, the place of the new one.
    f.setRigo(vsScadenze->Rows());
    f.setWindowTitle(QStringLiteral("Nuova scadenza generata da scadenza insoluta"));
    const QString tipo = cella(colTipoPagamento).trimmed().left(2);
    for (int i = 0; i < f.cmbTipoPagamento->count(); ++i)
        if (f.cmbTipoPagamento->itemText(i).left(2) == tipo) {
            f.cmbTipoPagamento->setCurrentIndex(i);
            break;
        }
    f.txtDescrizione->setText(cella(colDescrizione).trimmed());
    const Currency importo = mcr::ConvertiInCurrency(Variant(cella(colImportoScadenza).trimmed()));
    // The whole amount of the old due date is due again, and the paid amounts and charges start
    // from zero. At rate 1 the amount in account currency below is the same figure.
    f.txtImportoPagareValuta->SetText(mcr::FormattaImporto(Variant(importo), valuta));
    f.txtImportoPagatoValuta->SetText(zeroValuta);
    f.txtImportoPagatoPNValuta->SetText(zeroValuta);
    f.txtBolloValuta->SetText(zeroValuta);
    // The number stays blank because the new due date is not stored yet. The old number goes to
    // the unpaid-bill field and the note instead, which keep the link between the two.
    f.txtProgressivoScadenza->clear();
    f.txtImportoPagare->setText(mcr::FormattaImporto(Variant(mcr::DividiImporto(importo, cambio))));
    f.txtImportoPagato->setText(zeroConto);
    f.txtImportoPagatoPN->setText(zeroConto);
    f.txtBollo->setText(zeroConto);
    // Bank and branch come from the document header, while the account number comes from the row,
    // since each due date stores its own.
    f.txtCodiceBanca->setText(txtCodiceBanca->text());
    f.txtCodiceAgenzia->setText(txtCodiceAgenzia->text());
    f.txtContoCorrente->setText(cella(colContoCorrente).trimmed());
    f.chkInDistinta->setChecked(false);
    f.chkStampato->setChecked(false);
    f.chkDaInsoluto->setChecked(true);
    f.txtNumeroEffettoInsoluto->setText(numero);
    f.txtNote->setText(QStringLiteral("Gener.da eff. n.") + numero + QStringLiteral(" insoluto."));
    f.chkScadenzaSospesa->setChecked(false);
    f.cmbTipoPresentazione->setCurrentIndex(0);
    f.txtCodiceBancaPres->clear();
    f.txtCodiceAgenziaPres->clear();
    // Up only around this setChecked, so that clearing the box from code is covered by the block
    // on warnings and the user's later clicks are not.
    f.boolBloccaAvvisi = true;
    f.chkContabilizzato->setChecked(false);
    f.boolBloccaAvvisi = false;
    f.cmbUnificazione->setCurrentIndex(0);
    // Both dates are left blank: the old ones do not apply to the reopened bill.
    f.txtDataScadenza->SetText(kMascheraVuota);
    f.txtDataPagamento->SetText(kMascheraVuota);
    bool c1 = false, c2 = false;
    // Called by hand because filling the boxes from code does not pass through leaving them. Both
    // codes must already be set. The Cancel results are not used, since the user can still correct
    // the codes in the dialog.
    f.txtCodiceBanca_Validate(c1);
    f.txtCodiceAgenzia_Validate(c2);
    MostraEffetto(f);
    // Read after the dialog returns. Without OK the old row and the change flag stay as they were.
    if (!f.premutoOk) return;
    vsScadenze->setTextMatrix(riga, colNote, QStringLiteral("Scadenza insoluta"));
    // The new due date is a change: closing must ask before it is lost.
    Modificato = true;
    Aggiorna_Totali();
    if (vsScadenze->Rows() > 1) {
        // The last row is the new due date. The old selection is cleared first, so that this row
        // alone is selected.
        const int ultima = vsScadenze->Rows() - 1;
        vsScadenze->clearSelection();
        vsScadenze->setIsSelected(ultima, true);
        vsScadenze->setRow(ultima);
    }
}

} // namespace ravo::client
