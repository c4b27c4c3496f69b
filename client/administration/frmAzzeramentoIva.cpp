// The VAT reset window; see frmAzzeramentoIva.h.
#include "client/administration/frmAzzeramentoIva.h"
#include "common/modRavoClient.h"
#include "core/clsRiferimentiStandard.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/UserInterface.h"
#include "vat/clsProgressiviIva.h"
#include <QLabel>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace dsp = Disposizione;

frmAzzeramentoIva::frmAzzeramentoIva(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmAzzeramentoIva"), QStringLiteral("Azzeramento progressivi IVA"),
                           Comando::Elabora, parent),
      objProgAzienda(std::make_unique<clsProgAzienda>()), objProgrNumerazione(std::make_unique<clsProgrNumerazione>()),
      objNumerazioneFogli(std::make_unique<clsNumerazioneFogli>()),
      objProgressiviIva(std::make_unique<clsProgressiviIva>()),
      objRiferimentiStandard(std::make_unique<clsRiferimentiStandard>()) {
    // One connection for all five services, and the same source Elabora uses for the transaction;
    // this is what lets a rollback undo the work of every step.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objProgAzienda->cn = objProgrNumerazione->cn = objNumerazioneFogli->cn = cn;
    objProgressiviIva->cn = objRiferimentiStandard->cn = cn;
    creaControlli();
    // The window has only labels, with nothing to tick or fill in, so no control is passed.
    Inizializza(nullptr);
    Init_Controlli();
}

frmAzzeramentoIva::~frmAzzeramentoIva() = default;

void frmAzzeramentoIva::creaControlli() {
    QWidget* s = superficie();
    GroupBox* fraNote = dsp::Riquadro(QStringLiteral("fraNote"), QStringLiteral("Note sulla procedura"), s, 120, 60, 7200, 900);
    QLabel* note = dsp::Etichetta(QStringLiteral("lblNote"),
                                  QStringLiteral("Questa procedura va utilizzata al termine di un esercizio IVA prima di "
                                                 "eseguire le stampe IVA dell'esercizio successivo."),
                                  fraNote, 240, 300);
    // The sentence is too long for one line, so the label wraps and is then given a fixed box of
    // 6720 by 520, which replaces the position set at creation.
    note->setWordWrap(true);
    dsp::Posiziona(note, 240, 280, 6720, 520);
    GroupBox* fraElaborazioni = dsp::Riquadro(QStringLiteral("fraElaborazioni"),
                                              QStringLiteral("Elaborazioni che esegue la procedura"), s, 120, 1080, 7200, 3060);
    // Display text only, not tied to the steps: there are eight lines here and seven steps in
    // Catena, so a change to the chain has to be carried over to this list by hand.
    const char* const testi[8] = {"- Azzera i progressivi IVA",
                                  "- Azzera i progressivi 'Monte Acquisti'",
                                  "- Azzera i progressivi 'Corrispettivi'",
                                  "- Azzera i progressivi 'Liquidazioni IVA'",
                                  "- Azzera i progressivi numerazione documenti stampati",
                                  "- Azzera i progressivi 'Plafond Esenzione IVA'",
                                  "- Azzera la numerazione delle 'Pagine Registri IVA'",
                                  "- Azzera la data di ultima stampa Liquidazione IVA"};
    // Rows are 330 apart and 285 high: the first starts at 330, the eighth at 2640 and ends at
    // 2925, inside the frame's 3060. A ninth would start at 2970 and overrun it.
    for (int i = 0; i < 8; ++i) {
        lblElaborazione[size_t(i)] = dsp::Etichetta(QStringLiteral("lblElaborazione(%1)").arg(i), QString::fromUtf8(testi[i]),
                                                    fraElaborazioni, 240, 330 + i * 330);
        dsp::Posiziona(lblElaborazione[size_t(i)], 240, 330 + i * 330, 6720, 285);
    }
    // Leaves a margin of 120 past the frames: 120 + 7200 + 120 across, 1080 + 3060 + 120 down.
    DimensioneSuperficie(7440, 4260);
}

// The whole reset as a fixed chain of seven steps, with no choice by the user. Building it touches
// no data; the actions run later, in this order, and stop at the first that answers False. If the
// sheet numbering fails, for instance, the five steps before it are rolled back and the date of
// the last settlement is never reached. The lambdas use the window's services, so the list is
// meant to be consumed while the window exists.
std::vector<PassoAzzeramento> frmAzzeramentoIva::Catena() {
    const QString errori = QStringLiteral("Riscontrato errori in fase azzeramento ");
    return {
        {QStringLiteral("Azzeramento archivio progressivi IVA"), [this] { return objProgressiviIva->AzzeraProgressiviIva(); },
         errori + QStringLiteral("progressivi IVA.")},
        {QStringLiteral("Azzeramento progressivi numerazione documenti stampati"),
         [this] { return vb::CBool(objProgrNumerazione->AzzeraNumerazioneDocumentiStampati()); },
         errori + QStringLiteral("progressivi numerazione documenti stampati.")},
        {QStringLiteral("Azzeramento progressivi plafond IVA"), [this] { return objProgAzienda->AzzeraProgressiviPlafond(); },
         errori + QStringLiteral("progressivi plafond IVA.")},
        {QStringLiteral("Azzeramento progressivi liquidazione"),
         [this] { return objProgAzienda->AzzeraProgressiviLiquidazione(); },
         errori + QStringLiteral("progressivi liquidazione.")},
        // The two settings of the last VAT register printed go in the same transaction.
        {QStringLiteral("Azzeramento progressivi liquidazione"),
         [this] {
             // Both settings count as one step: if the first call answers False the second is not
             // tried. The status text is the same as in the step before, so only the failure text
             // tells the two apart.
             return objRiferimentiStandard->SetRiferimentoStandard(Variant(QStringLiteral("Tipo ultimo registro iva stampato")),
                                                                   Variant(QString())) &&
                    objRiferimentiStandard->SetRiferimentoStandard(
                        Variant(QStringLiteral("Numero ultimo registro iva stampato")), Variant(QString()));
         },
         errori + QStringLiteral("ultimo registro IVA stampato.")},
        {QStringLiteral("Azzeramento numerazione fogli IVA"),
         [this] { return vb::CBool(objNumerazioneFogli->AzzeraNumerazioneFogliIVA()); },
         errori + QStringLiteral("numerazione fogli IVA.")},
        {QStringLiteral("Azzeramento data ultima liquidazione IVA"),
         [this] { return objProgAzienda->AzzeraUltimaLiquidazioneIva(); },
         errori + QStringLiteral("della data ultima liquidazione IVA.")},
    };
}

// Asks once for the whole chain, since there are no options to check first.
void frmAzzeramentoIva::Elabora() {
    Beep();
    if (MsgBox(QStringLiteral("Stai procedendo all'azzeramento degli archivi con i progressivi IVA. Desideri continuare?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // The chain is built only after the user has said Yes, and EseguiAzzeramento reports the
    // outcome itself, so its result is not used.
    EseguiAzzeramento(*this, mrc::ConnessioneAziendaAttiva(), Catena(), windowTitle());
}

} // namespace ravo::client
