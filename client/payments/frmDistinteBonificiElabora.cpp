// The posting window of a transfer list; see frmDistinteBonificiElabora.h.
#include "payments/frmDistinteBonificiElabora.h"
#include "payments/ImpaginaElabora.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "duedates/clsDistinteBonifici.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsBancheAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace dsp = Disposizione;

// Builds the services, then the controls, and loads the accounting references last, because
// Carica_Riferimenti reads through objTabRiferimenti and writes into the edits. The list number is
// not filled here: while it is empty, Elabora stops at Verifica_campi_obbligatori.
frmDistinteBonificiElabora::frmDistinteBonificiElabora(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDistinteBonificiElabora"));
    setWindowTitle(QStringLiteral("Contabilizzazione distinta bonifici"));
    setModal(true);
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objElaboraFatture = std::make_unique<clsElaboraFatture>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objDistinteBonifici = std::make_unique<clsDistinteBonifici>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    // Copies the caption set above, so the title must be set before this line.
    objPrimaNota->TitoloFinestra = windowTitle();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objBancheAzienda = std::make_unique<clsBancheAzienda>();
    objSaldaconto = std::make_unique<clsSaldaconto>();
    objScadenze = std::make_unique<clsScadenze>();
    // All nine services get the same connection. A transaction belongs to one connection, so a
    // service left on another would work outside the posting's transaction.
    objElaboraFatture->cn = objTabRiferimenti->cn = objDistinteBonifici->cn = objPrimaNota->cn =
        objCausaliContabili->cn = objClientiFornitori->cn = objBancheAzienda->cn = objSaldaconto->cn =
            objScadenze->cn = cn;

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    // The tool names are the link to the ToolClick handler below, which compares them as strings;
    // a rename must be made in both places.
    b->addTool(QStringLiteral("mnuElabora"), QStringLiteral("Ela&bora"), QStringLiteral("Contabilizza la distinta"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esce"));

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("fraCorpo"));
    corpo->setFixedSize(mrc::TwipInPixel(6600), mrc::TwipInPixel(3900));
    dsp::Etichetta(QStringLiteral("lblNumeroDistinta"), QStringLiteral("Numero distinta"), corpo, 120, 120);
    txtNumeroDistinta = dsp::Testo(QStringLiteral("txtNumeroDistinta"), corpo, 2700, 120, 1100, 0);
    dsp::Etichetta(QStringLiteral("lblDataDistinta"), QStringLiteral("Data distinta"), corpo, 120, 540);
    txtDataDistinta = new TextBoxDate(corpo);
    txtDataDistinta->setObjectName(QStringLiteral("txtDataDistinta"));
    dsp::Posiziona(txtDataDistinta, 2700, 540, 1500, 315);
    dsp::Etichetta(QStringLiteral("lblImportoCommissioni"), QStringLiteral("Importo totale commissioni"), corpo, 120, 960);
    txtImportoCommissioni = new ValutaBox(corpo);
    txtImportoCommissioni->setObjectName(QStringLiteral("txtImportoCommissioni"));
    dsp::Posiziona(txtImportoCommissioni, 2700, 960, 1800, 315);
    // The frame ends at 120 + 6360 = 6480 across and 1440 + 2340 = 3780 down, which leaves a
    // margin of 120 inside the 6600 by 3900 body. Enlarging the frame means enlarging the body
    // too.
    fraRiferimenti = dsp::Riquadro(QStringLiteral("fraRiferimenti"), QStringLiteral("Riferimenti contabili"), corpo, 120,
                                   1440, 6360, 2340);
    const struct {
        const char* etichetta;
        const char* caption;
        const char* nome;
        // Address of the member pointer, not of an edit: the loop below creates each edit and
        // stores it through this, so the five members are not usable before the loop has run.
        QLineEdit** campo;
    } campi[] = {{"lblContoClienti", "C/Clienti Standard", "txtContoClienti", &txtContoClienti},
                 {"lblContoFornitori", "C/Fornitori Standard", "txtContoFornitori", &txtContoFornitori},
                 {"lblSottocontoBanca", "C/Banca Azienda stand.", "txtSottocontoBanca", &txtSottocontoBanca},
                 {"lblSottocontoCommissioni", "C/Commissioni", "txtSottocontoCommissioni", &txtSottocontoCommissioni},
                 {"lblCausaleBonifici", "Codice causale pag. bonif.", "txtCausaleBonifici", &txtCausaleBonifici}};
    int top = 300;
    for (const auto& c : campi) {
        dsp::Etichetta(QString::fromLatin1(c.etichetta), QString::fromLatin1(c.caption), fraRiferimenti, 120, top);
        *c.campo = dsp::Testo(QString::fromLatin1(c.nome), fraRiferimenti, 2580, top, 1100, 0);
        // The rows fall at 300, 700, 1100, 1500 and 1900. A sixth would start at 2300, in a frame
        // only 2340 high.
        top += 400;
    }
    // The commission amount is left out on purpose: it is the one field the user fills in. The
    // element type is spelled out because the list mixes QLineEdit and TextBoxDate pointers, from
    // which no common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNumeroDistinta, txtDataDistinta, txtContoClienti, txtContoFornitori,
                                                      txtSottocontoBanca, txtSottocontoCommissioni, txtCausaleBonifici}) {
        w->setFocusPolicy(Qt::NoFocus);
        mfc::DisabilitaControllo(w, false);
    }
    // Supplies the status bar that MsgBar writes to, so it has to come before the first MsgBar
    // call.
    stbStato = ImpaginaElabora(this, corpo, acbControlli);

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormElabora(this, k); });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuElabora")) {
            // A toolbar click need not take the focus from the field being edited, so its
            // validation is run here and a refusal stops the posting. The exit tool skips this
            // check, so a bad value cannot hold the user in the window.
            if (m_eventi->ValidateActiveControl()) Elabora();
        } else if (t->Name() == QLatin1String("mnuEsci")) {
            reject();
        }
    });
    // The company's amount decimals: a box left in whole-unit mode turns 2,50 into 3.
    txtImportoCommissioni->SetDecimali(mrc::Decimali_importi);
    // Starts from a formatted zero, which is what Elabora converts back when the user types no
    // commission.
    txtImportoCommissioni->SetText(mcr::FormattaImporto(Variant(Currency())));
    MsgBar(QString());
    // A failure shows its message but does not stop the window from being built; the outcome is
    // kept in m_riferimenti.
    m_riferimenti = Carica_Riferimenti();
}

// Defined here, where the service headers are included, because destroying a unique_ptr needs the
// complete type.
frmDistinteBonificiElabora::~frmDistinteBonificiElabora() = default;

void frmDistinteBonificiElabora::MsgBar(const QString& testo, int pausa) { stbStato->MsgBar(testo, pausa); }

// On failure no field is touched, so at opening they stay empty and the later check refuses the
// posting. Success does not mean that each value is filled: a single empty one is also caught
// there.
bool frmDistinteBonificiElabora::Carica_Riferimenti() {
    RiferimentiElaborazioneBonifici r;
    if (!objTabRiferimenti->GetRiferimentiElaborazioneBonifici(r)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
        return false;
    }
    txtContoClienti->setText(r.SottocontoClienti);
    txtContoFornitori->setText(r.SottocontoFornitori);
    txtSottocontoBanca->setText(r.SottocontoBanca);
    txtSottocontoCommissioni->setText(r.SottCommissioniBancarie);
    txtCausaleBonifici->setText(r.CausPagamentoFornBonifico);
    return true;
}

// Goes through the table in order and reports only the first empty field. The commission is not
// checked, so a list without commissions can be posted.
bool frmDistinteBonificiElabora::Verifica_campi_obbligatori() {
    // The reference fields take no typing: the message says where their value is set.
    const char* const sottoconti = "Sottoconti', riquadro 'SOTTOCONTI STANDARD";
    // The inner quotes are unbalanced because the message adds the outer pair: the text reads
    // scheda 'CEE, IVA e ammortamenti', riquadro 'PAGAMENTI FORNITORI'.
    const char* const pagamenti = "CEE, IVA e ammortamenti', riquadro 'PAGAMENTI FORNITORI";
    const struct {
        QLineEdit* campo;
        const char* messaggio;
        const char* scheda;
    } obbligatori[] = {
        {txtNumeroDistinta, "Il numero distinta è un campo obbligatorio, impossibile proseguire.", nullptr},
        {txtContoClienti, "Il conto clienti standard è un campo obbligatorio, impossibile proseguire.", sottoconti},
        {txtContoFornitori, "Il conto fornitori standard è un campo obbligatorio, impossibile proseguire.", sottoconti},
        {txtSottocontoBanca, "Il sottoconto banca standard è un campo obbligatorio, impossibile proseguire.", sottoconti},
        {txtSottocontoCommissioni, "Il sottoconto commissioni è un campo obbligatorio, impossibile proseguire.",
         pagamenti},
        {txtCausaleBonifici, "La causale standard per i bonifici è un campo obbligatorio, impossibile proseguire.",
         pagamenti}};
    for (const auto& o : obbligatori) {
        if (!o.campo->text().isEmpty()) continue;
        // Read as UTF-8 because the messages contain accented letters; the constructor's captions
        // are plain ASCII, so Latin-1 is enough there.
        QString testo = QString::fromUtf8(o.messaggio);
        if (o.scheda)
            testo += QStringLiteral("\rIl valore si imposta nella finestra 'Riferimenti contabili' (menu Archivi, Azienda), "
                                    "scheda '") +
                     QString::fromUtf8(o.scheda) + QStringLiteral("'.");
        Beep();
        MsgBox(testo, vbExclamation, windowTitle());
        return false;
    }
    return true;
}

// Only a posting that reports rows closes the window; an exception or a result of zero leaves it
// open with its fields as they were.
void frmDistinteBonificiElabora::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    Variant numeroRegistrazione;
    qint32 righe = 0;
    // Tied to objPrimaNota before the posting starts, while its Mostra is called only after the
    // success message.
    EsercizioChiusoPostato chiuso(*objPrimaNota);
    try {
        // Lives only inside the try block, so it is gone before a message box opens; on an
        // exception, unwinding destroys it before the handler runs.
        Clessidra clessidra;
        // The call hands back two results: the row count, which decides the outcome, and
        // numeroRegistrazione, which is read only when that count is positive.
        righe = objElaboraFatture->ContabilizzaDistintaBonifici(
            this, *objPrimaNota, *objCausaliContabili, *objClientiFornitori, objTabRiferimenti.get(), *objBancheAzienda,
            *objDistinteBonifici, *objSaldaconto, *objScadenze, Variant(txtNumeroDistinta->text()),
            Variant(txtContoClienti->text()), Variant(txtContoFornitori->text()), Variant(txtCausaleBonifici->text()),
            Variant(txtSottocontoBanca->text()), Variant(txtSottocontoCommissioni->text()),
            mcr::ConvertiInCurrency(Variant(txtImportoCommissioni->Text())), numeroRegistrazione, mrc::clientID,
            mrc::HandleFinestra(this));
    } catch (const std::exception& e) {
        // The service rolled its transaction back: nothing is posted, the window stays for another try.
        MsgBar(QString());
        Beep();
        MsgBox(QStringLiteral("Errore durante la contabilizzazione della distinta: ") + QString::fromUtf8(e.what()),
               vbExclamation, windowTitle());
        return;
    }
    MsgBar(QString());
    // No exception but nothing created either: PremutoElabora is left alone and the dialog is not
    // accepted.
    if (righe <= 0) {
        Beep();
        MsgBox(QStringLiteral("Non è stato possibile creare nessuna nuova registrazione."), vbExclamation, windowTitle());
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Creata la registrazione n. %1 con successo.").arg(vb::CLng(numeroRegistrazione)), vbExclamation,
           windowTitle());
    chiuso.Mostra(windowTitle());
    // Set before accept, which emits its signals at once, so code reacting to the closing already
    // finds the flag.
    PremutoElabora = true;
    accept();
}

// Centres at each show event, after the base class has handled it, so a window that was moved and
// hidden comes back centred.
void frmDistinteBonificiElabora::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

} // namespace ravo::client
