/*
 * Asks for a month and a year and, after a confirmation, hands the compaction of the journal to a
 * service inside one transaction. The constructor sets six services on one connection, lays out
 * the controls, wires the field checks and then loads the last compaction date and the history
 * setting. The field checks tidy what is typed but let an empty field pass, so Elabora tests month
 * and year again before it asks. After a completed run the loaded values are read once more.
 */
#include "frmCompattamentoPrimaNota.h"
#include "ElaborazioneInTransazione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsCompPrimaNota.h"
#include "maintenance/clsStoricoPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

const QString kCaption = QStringLiteral("Scarica prima nota");

// Makes a heading band of fixed height 300, owned by its parent widget. The font is fetched, made
// bold and set back, because the change is made on a local copy.
LabelBox* Titolo(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width) {
    auto* l = new LabelBox(padre);
    l->setObjectName(nome);
    l->SetCaption(caption);
    // The headings' band: white bold text on &HA78872, enabled so that it reads as text.
    l->SetBackColor(0xA78872);
    l->SetForeColor(0xFFFFFF);
    l->SetEnabled(true);
    QFont f = l->Font();
    f.setBold(true);
    l->SetFont(f);
    dsp::Posiziona(l, left, top, width, 300);
    return l;
}

} // namespace

// The services get their connection before Init_Controlli runs, because it queries two of them;
// the controls must exist by then too, since it writes the results into them.
frmCompattamentoPrimaNota::frmCompattamentoPrimaNota(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCompattamentoPrimaNota"), kCaption, Comando::Elabora, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objCompPrimaNota = std::make_unique<clsCompPrimaNota>();
    objStoricoPrimaNota = std::make_unique<clsStoricoPrimaNota>();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    objParametriAzienda = std::make_unique<clsParametriAzienda>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objSaldiContabili = std::make_unique<clsSaldiContabili>();
    objCompPrimaNota->cn = objStoricoPrimaNota->cn = objProgAzienda->cn = objParametriAzienda->cn = cn;
    objPrimaNota->cn = objSaldiContabili->cn = cn;

    creaControlli();
    collegaCampi();
    Inizializza(txtMese);
    Init_Controlli();
}

// Defined here, where the service classes are complete: the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
frmCompattamentoPrimaNota::~frmCompattamentoPrimaNota() = default;

void frmCompattamentoPrimaNota::creaControlli() {
    QWidget* s = superficie();
    GroupBox* Frame4 = dsp::Riquadro(QStringLiteral("Frame4"), QString(), s, 120, 60, 7100, 2700);
    Titolo(QStringLiteral("LabelBox1"), QStringLiteral("OPERAZIONI CHE OCCORRE AVER ESEGUITO"), Frame4, 120, 200, 6860);
    const char* prima[] = {"- Stampa dei mastrini", "- Stampa dei Libro Giornale",
                           "- Stampa dei Registri IVA e Liquidazioni IVA"};
    for (int i = 0; i < 3; ++i)
        dsp::Posiziona(dsp::Etichetta(QStringLiteral("lblPrima%1").arg(i + 1), QString::fromUtf8(prima[i]), Frame4, 240,
                                      560 + i * 260),
                       240, 560 + i * 260, 6700, 255);
    Titolo(QStringLiteral("LabelBox2"), QStringLiteral("OPERAZIONI CHE ESEGUE LA PROCEDURA"), Frame4, 120, 1420, 6860);
    const char* dopo[] = {"- Caricati i movimenti fino alla data indicata nell'archivio storico P.N.",
                          "- Aggiornati i saldi progressivi di sottoconti/clienti/fornitori",
                          "- Eliminati i movimenti contabili fino alla data indicata"};
    for (int i = 0; i < 3; ++i)
        dsp::Posiziona(dsp::Etichetta(QStringLiteral("lblDopo%1").arg(i + 1), QString::fromUtf8(dopo[i]), Frame4, 240,
                                      1780 + i * 260),
                       240, 1780 + i * 260, 6700, 255);

    GroupBox* Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QStringLiteral("Selezioni"), s, 120, 2880, 7100, 1800);
    dsp::Etichetta(QStringLiteral("lblScaricaFino"), QStringLiteral("Scarica fino:"), Frame1, 240, 360);
    dsp::Etichetta(QStringLiteral("lblMese"), QStringLiteral("Mese"), Frame1, 1560, 360);
    txtMese = dsp::Testo(QStringLiteral("txtMese"), Frame1, 2100, 360, 450, 2);
    txtDesMese = dsp::Testo(QStringLiteral("txtDesMese"), Frame1, 2620, 360, 1800, 0);
    // Display field: the check of txtMese writes the month's name here.
    txtDesMese->setEnabled(false);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), Frame1, 4650, 360);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), Frame1, 5200, 360, 700, 4);
    chkGestioneStorico = dsp::Casella(QStringLiteral("chkGestioneStorico"), QStringLiteral("Gestione storico contabile"),
                                      Frame1, 240, 820, 3200);
    chkForzaCompattamento = dsp::Casella(QStringLiteral("chkForzaCompattamento"),
                                         QStringLiteral("Forza scarico prima nota"), Frame1, 3600, 820, 3300);
    dsp::Etichetta(QStringLiteral("lblDataUltimoScarico"), QStringLiteral("Data ultimo scarico precedente"), Frame1, 240,
                   1260);
    txtDataUltimoScarico = new TextBoxDate(Frame1);
    txtDataUltimoScarico->setObjectName(QStringLiteral("txtDataUltimoScarico"));
    dsp::Posiziona(txtDataUltimoScarico, 3000, 1260, 1500);
    DimensioneSuperficie(7340, 4800);
}

void frmCompattamentoPrimaNota::collegaCampi() {
    FormEvents* ev = eventi();
    Suggerimento(txtMese, QStringLiteral("Indicare il mese limite per il compattamento."));
    Suggerimento(txtAnno, QStringLiteral("Indicare l'anno limite per il compattamento."));
    Suggerimento(chkForzaCompattamento,
                 QStringLiteral("Indicare se si desidera forzare lo scarico della prima nota (senza la verifica "
                                "dell'esecuzione delle operazioni richieste)."),
                 false);
    ev->onKeyPress(txtMese, [this](int& k) { mfc::KeyPressSoloCifre(txtMese, k); });
    ev->onKeyPress(txtAnno, [this](int& k) { mfc::KeyPressSoloCifre(txtAnno, k); });
    // Does not hold the focus: a value outside 1 to 12 empties both month fields instead, and
    // Elabora then finds the month missing. A valid one is rewritten with two digits, so "3"
    // becomes "03" and its name appears beside it, while "13" leaves both fields blank.
    ev->onValidate(txtMese, [this](bool& Cancel) {
        Cancel = false;
        const double mese = mcr::ConvertiInCurrency(Variant(txtMese->text())).toDouble();
        if (mese < 1 || mese > 12) {
            txtMese->clear();
            txtDesMese->clear();
            return;
        }
        txtMese->setText(QStringLiteral("%1").arg(int(mese), 2, 10, QLatin1Char('0')));
        txtDesMese->setText(mcr::NomeMese(Variant(int(mese))));
    });
    // Passes an empty year or one of exactly four characters; "24" sounds the beep, shows the
    // message and keeps the focus in the field. Empty must pass here so that the user can move
    // through the window; Elabora refuses it later.
    ev->onValidate(txtAnno, [this](bool& Cancel) {
        const int n = int(txtAnno->text().size());
        Cancel = n != 0 && n != 4;
        if (!Cancel) return;
        Beep();
        MsgBox(QStringLiteral("Valore errato."), vbExclamation, windowTitle());
    });
}

// Also runs after a completed compaction, so a history box the user had switched goes back to the
// company's setting. Without a usable last date the date box keeps what it shows.
void frmCompattamentoPrimaNota::Init_Controlli() {
    const Variant ultimo = objProgAzienda->GetDataUltimoScaricoPrimaNota();
    if (!ultimo.isNull() && !ultimo.isEmpty() && vb::IsDate(ultimo))
        txtDataUltimoScarico->SetText(vb::Format(ultimo, QStringLiteral("dd/mm/yyyy")));
    chkGestioneStorico->setChecked(objParametriAzienda->GetGestioneStoricoContabile());
}

void frmCompattamentoPrimaNota::Elabora() {
    // Tests the numeric value, not the text: a year of "0000" has four characters and passes the
    // field check, but is stopped here like an empty one. The month is tested first, and the first
    // failing field gets the focus.
    for (QLineEdit* campo : {txtMese, txtAnno}) {
        if (!mcr::ConvertiInCurrency(Variant(campo->text())).isZero()) continue;
        MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, windowTitle());
        eventi()->FocusDaCodice(campo);
        return;
    }
    const bool forza = chkForzaCompattamento->isChecked();
    const bool storico = chkGestioneStorico->isChecked();
    // Nothing has been changed up to this question, and an answer other than Yes leaves without
    // starting the transaction.
    Beep();
    if (MsgBox(QStringLiteral("Stai procedendo alla cancellazione dei movimenti di prima nota. Desideri continuare?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // The run works on these copies and does not read the fields again. The last compaction date
    // is the text shown in its box, not a new query.
    const QString mese = txtMese->text(), anno = txtAnno->text(), ultimo = txtDataUltimoScarico->Text();
    const qint32 hWnd = mrc::HandleFinestra(this);
    // The service's result is returned through the lambda; messages go into avvisi, which the
    // wrapper supplies, so they need not open while the transaction is running.
    const bool completata =
        ElaboraInTransazione(this, QStringLiteral("Storicizzazione movimenti di prima nota"), [&](AvvisiDifferiti& avvisi) {
            return objCompPrimaNota->CompattamentoPrimaNota(this, windowTitle(), *objPrimaNota, *objProgAzienda,
                                                            *objStoricoPrimaNota, *objSaldiContabili, mese, anno,
                                                            Variant(ultimo), forza, storico, mrc::clientID, hWnd, avvisi);
        });
    // Reloads the last compaction date, which the run may have moved; after a run that did not
    // complete, the user's choices stay as they are.
    if (completata) Init_Controlli();
}

} // namespace ravo::client
