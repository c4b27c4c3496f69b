// The payments of one registration; see frmPagamentiRegistrazione.h.
#include "client/duedates/frmPagamentiRegistrazione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "duedates/clsScadenze.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
} // namespace

// The base constructor has already created vsPagamenti when this body runs; here it is moved into
// the frame, and the toolbar, the heading fields, the row buttons and the total are built around
// it.
frmPagamentiRegistrazione::frmPagamentiRegistrazione(QWidget* parent)
    : FinestraPagamenti(QStringLiteral("frmPagamentiRegistrazione"),
                        QStringLiteral("Pagamenti associati alla registrazione contabile"), true, parent) {
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("&Salva"), QStringLiteral("Salva"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Chiudi"))
        ->setDescription(QStringLiteral("Chiude il form"));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuSalva")) {
            // The field being edited is validated first, and a refusal stops the save, so a value
            // still being typed cannot slip past its own check.
            if (eventi()->ValidateActiveControl()) Ok();
        } else if (t->Name() == QLatin1String("mnuChiudi")) {
            close();
        }
    });

    // In twips. The grid starts at 120 and is 13850 - 840 = 13010 wide, so it ends at 13130; the
    // buttons start at 13850 - 600 = 13250 and clear it by 120.
    constexpr int kLarghezza = 13850;
    Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), this, 0, 0, kLarghezza, 5000);
    Frame1->setMinimumSize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(5000));
    dsp::Etichetta(QStringLiteral("lblNumeroReg"), QStringLiteral("Num. Reg."), Frame1, 120, 300);
    txtNumeroReg = dsp::Testo(QStringLiteral("txtNumeroReg"), Frame1, 1200, 260, 900, 5);
    dsp::Etichetta(QStringLiteral("lblDataReg"), QStringLiteral("Data Reg."), Frame1, 2400, 300);
    txtDataReg = new TextBoxDate(Frame1);
    txtDataReg->setObjectName(QStringLiteral("txtDataReg"));
    dsp::Posiziona(txtDataReg, 3400, 260, 1500);
    vsPagamenti->setParent(Frame1);
    dsp::Posiziona(vsPagamenti, 120, 700, kLarghezza - 840, 3600);
    const RigheGriglia::Pulsanti p = RigheGriglia::CreaPulsanti(Frame1);
    // This window changes and removes payments but adds none, so the insert button of the shared
    // set is dropped at once.
    delete p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    cmdVar->setToolTip(QStringLiteral("Varia il pagamento selezionato"));
    cmdCanc->setToolTip(QStringLiteral("Elimina il pagamento selezionato"));
    dsp::Posiziona(cmdVar, kLarghezza - 600, 700, 420, 420);
    dsp::Posiziona(cmdCanc, kLarghezza - 600, 1200, 420, 420);
    dsp::Etichetta(QStringLiteral("lblTotali(0)"), QStringLiteral("Totale importo pagato"), Frame1, kLarghezza - 4000, 4460);
    txtTotali0 = new ValutaBox(Frame1);
    txtTotali0->setObjectName(QStringLiteral("txtTotali(0)"));
    dsp::Posiziona(txtTotali0, kLarghezza - 2280, 4420, 1600);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(mrc::TwipInPixel(60), mrc::TwipInPixel(60), mrc::TwipInPixel(60), 0);
    lay->addWidget(Frame1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    // Display only for the user, yet the registration number is also the search key that
    // LeggiPagamenti reads from its box.
    for (QWidget* c : std::initializer_list<QWidget*>{txtNumeroReg, txtDataReg, txtTotali0}) mfc::DisabilitaControllo(c);
    Init_Griglie();

    connect(cmdVar, &QPushButton::clicked, this, [this] { ApriRiga(); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { cmdCanc_Click(); });
    eventi()->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    MsgBar(QString());
}

frmPagamentiRegistrazione::~frmPagamentiRegistrazione() = default;

// The key is the text of txtNumeroReg, so it must be filled in before the payments are loaded. The
// client and window identifiers passed here are the same pair that Salva_Record later compares
// with each row.
bool frmPagamentiRegistrazione::LeggiPagamenti(db::Recordset& T) {
    return objScadenze->LocalizzaRecordPagamentiRegistrazione(T, Variant(txtNumeroReg->text().trimmed()), mrc::clientID,
                                                              mrc::HandleFinestra(this));
}

// The flag is cleared after the base has loaded the rows, so that filling the grid does not count
// as an edit and raise the closing question.
void frmPagamentiRegistrazione::Localizza_Record() {
    FinestraPagamenti::Localizza_Record();
    Modificato = false;
}

void frmPagamentiRegistrazione::Aggiorna_Totali() {
    // Each payment is in its document's currency: back to the account currency by its rate.
    Currency totale;
    for (int r = 1; r < vsPagamenti->Rows(); ++r) {
        // Column 12 holds the rate and column 3 the amount: 110.00 paid at a rate of 1.1 adds
        // 100.00 to the total. Each row is converted before adding, since the rows may be in
        // different currencies.
        double cambio = mcr::ConvertiInDouble(Variant(vsPagamenti->TextMatrix(r, 12)));
        totale += mcr::DividiImporto(mcr::ConvertiInCurrency(Variant(vsPagamenti->TextMatrix(r, 3))), cambio);
    }
    txtTotali0->SetText(vb::AsText(objValute->FormatValuta(Variant(totale))));
}

// Copies the grid into records, checks whether the stored rows changed meanwhile, then writes them
// all. Cancel comes back true only when the user refused the overwrite; a false return with Cancel
// false is a failure. An empty grid has nothing to check or write.
bool frmPagamentiRegistrazione::Salva_Record(bool& Cancel) {
    Cancel = false;
    // The row check and the overwrite confirmation use the connection of objScadenze: row locks
    // belong to the session that took them, and a save from another one would wait on them.
    const db::ConnectionPtr cn = objScadenze->cn;
    const qint32 hWnd = mrc::HandleFinestra(this);
    std::vector<PagamentoDati> righe;
    for (int i = 1; i < vsPagamenti->Rows(); ++i) {
        auto cella = [this, i](int c) { return Variant(vsPagamenti->TextMatrix(i, c)); };
        auto testo = [this, i](int c) { return Variant(vsPagamenti->TextMatrix(i, c).trimmed()); };
        PagamentoDati d;
        // Columns 1 and 2, the due-date number and the row within it, form the key that the check
        // below searches by. Both must stay as loaded, or the save would address another payment.
        d.Numero_progressivo = Variant(mcr::ConvertiInLong(cella(1)));
        // Narrowed to 16 bits, so row numbers go up to 32767.
        d.Riga = Variant(qint16(mcr::ConvertiInLong(cella(2))));
        d.Importo_Pagato = Variant(mcr::ConvertiInCurrency(cella(3)));
        d.Data_pagamento = mcr::FormattaData(cella(4));
        d.Descrizione_Pagamento = testo(5);
        d.numeroRegistrazione = testo(14);
        d.DataRegistrazione = mcr::FormattaData(cella(15));
        // Only the first two letters count, in upper case: a cell reading "Cliente" gives "CL".
        d.tipo = Variant(vsPagamenti->TextMatrix(i, 6).toUpper().left(2));
        d.Codice_Cliente = testo(7);
        d.Numero_Documento = Variant(mcr::ConvertiInLong(cella(8)));
        d.Serie = testo(9);
        d.Data_Documento = mcr::FormattaData(cella(10));
        d.Codice_valuta = testo(11);
        d.Cambio = Variant(mcr::ConvertiInDouble(cella(12)));
        d.Importo_Documento = Variant(mcr::ConvertiInCurrency(cella(13)));
        righe.push_back(d);
    }

    // What another holder did since the load, checked under the rows' lock and
    // asked about with none open: one question, for any row changed (or removed) meanwhile.
    const auto verifica = [&] {
        int variate = 0;
        // The loop goes on after finding a changed row: on PostgreSQL each query also locks its
        // row until the transaction ends, and stopping early would leave the later rows unlocked.
        for (const PagamentoDati& d : righe) {
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT [clientName], [hWnd] FROM [Scadenziario Pagamenti] "
                                   "WHERE [Numero Progressivo] = ? AND [Riga] = ?") +
                        (cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
                    cn, db::LockType::ReadOnly, {d.Numero_progressivo, d.Riga});
            // A row that is no longer there counts as changed. Eof must be tested first, since
            // RecordVariato needs a record to look at.
            if (rs.Eof() || modRavoServer::RecordVariato(rs, mrc::clientID, hWnd)) variate = 1;
        }
        return variate;
    };
    const bool salvato = SalvaConAvviso(this, [&](bool& c) {
        Clessidra clessidra;
        const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(*cn, verifica, [&] {
            for (const PagamentoDati& d : righe) {
                // The first payment that cannot be saved ends the loop with false, and the outcome
                // is then not Salvato.
                if (!objScadenze->SalvaRecordPagamento(d, mrc::clientID, hWnd, c, false, true)) return false;
                // Follows the payment's own save so that the due date's paid amount takes in the
                // new figure. With two payments of one due date it runs twice, and the second run
                // covers both.
                objScadenze->RiallineaImportoPagatoScadenza(d.Numero_progressivo);
            }
            return true;
        }, windowTitle());
        // A No is the caller's refusal as well: nothing said, the window kept.
        Cancel = esito == EsitoSovrascrittura::Rifiutato;
        // Combined with the old value and not assigned, because SalvaRecordPagamento may have set
        // c already.
        c = c || Cancel;
        return esito == EsitoSovrascrittura::Salvato;
    });
    // After a failure or a refusal the flag stays as it was, so closing the window still asks
    // about the unsaved edits.
    if (salvato) Modificato = false;
    return salvato;
}

// The window closes only after a successful save. The confirmation flag is raised before close(),
// which would otherwise pass through the closing question.
void frmPagamentiRegistrazione::Ok() {
    bool Cancel = false;
    if (!Salva_Record(Cancel)) return;
    m_chiusuraConfermata = true;
    close();
}

// Unlike edits, which wait for the save, a removal is written to the database at once: answering
// No to the closing question later does not bring the payment back. Confirmation is asked before
// the selection is looked at.
void frmPagamentiRegistrazione::cmdCanc_Click() {
    Beep();
    if (MsgBox(QStringLiteral("Sei sicuro di voler procedere all'eliminazione della riga selezionata?"),
               vbYesNoCancel + vbQuestion, windowTitle()) != vbYes)
        return;
    const int r = vsPagamenti->FirstSelectedRow();
    if (r > 0 && r < vsPagamenti->Rows()) {
        const Variant n(mcr::ConvertiInLong(Variant(vsPagamenti->TextMatrix(r, 1))));
        const Variant g(mcr::ConvertiInLong(Variant(vsPagamenti->TextMatrix(r, 2))));
        // The row and its due date's paid amount go together, at once.
        const bool cancellato = SalvaConAvviso(
            this,
            [&](bool&) {
                // Cancelling the payment comes first, so the realigned amount no longer includes
                // it.
                return InTransazione([&] {
                    objScadenze->CancellaRecordPagamenti(n, g);
                    objScadenze->RiallineaImportoPagatoScadenza(n);
                    return true;
                });
            },
            QStringLiteral("Errore durante la cancellazione del record."));
        // The grid row goes only once the database removal has succeeded; otherwise the list would
        // hide a payment that is still stored.
        if (cancellato) vsPagamenti->RemoveItem(r);
    } else if (r == -1) {
        // Reached when no row is selected (-1). A selected heading, row 0, matches neither branch
        // and nothing is said.
        Beep();
        MsgBox(QStringLiteral("Selezionare la riga da cancellare."), vbInformation, windowTitle());
    }
    Aggiorna_Totali();
}

// Decides whether the window may close: at once if already confirmed or unchanged, otherwise by
// asking. Cancel keeps it open, No drops the edits, and Yes closes it only if the save succeeds.
bool frmPagamentiRegistrazione::PuoChiudere() {
    if (m_chiusuraConfermata || !Modificato) return true;
    Beep();
    const MsgBoxResult r = MsgBox(QStringLiteral("I dati sono stati modificati, salvare le modifiche?"),
                                  vbYesNoCancel + vbQuestion, windowTitle());
    if (r == vbCancel) return false;
    if (r == vbNo) return true;
    bool Cancel = false;
    if (Salva_Record(Cancel)) return true;
    // A failure was said by the save; a refused overwrite is said here.
    if (Cancel) {
        Beep();
        MsgBox(QStringLiteral("Errore in fase di salvataggio"), vbExclamation, windowTitle());
    }
    return false;
}

void frmPagamentiRegistrazione::closeEvent(QCloseEvent* e) {
    if (!PuoChiudere()) {
        e->ignore();
        return;
    }
    // Raised before the base runs: if its close handling goes on to reject(), PuoChiudere returns
    // true there without asking a second time.
    m_chiusuraConfermata = true;
    FinestraPagamenti::closeEvent(e);
}

void frmPagamentiRegistrazione::reject() {
    // Esc and the platform's close go through the closing question.
    if (!PuoChiudere()) return;
    // Same guard in the other direction, for a close event that follows the rejection.
    m_chiusuraConfermata = true;
    FinestraPagamenti::reject();
}

} // namespace ravo::client
