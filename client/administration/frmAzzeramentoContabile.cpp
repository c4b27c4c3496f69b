// The accounting reset window; see frmAzzeramentoContabile.h.
#include "client/administration/frmAzzeramentoContabile.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "duedates/clsDistinteEffetti.h"
#include "duedates/clsScadenze.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsStoricoPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsBancheAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsAllegati.h"
#include "ui/UserInterface.h"
#include "vat/clsProgressiviIva.h"
#include <QCheckBox>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// The position is the option number that links a caption to its check box and to its case in
// Passi, so moving an entry means moving all three. The order on screen is set separately in
// creaControlli.
const char* const frmAzzeramentoContabile::kCaption[10] = {
    "Azzera i dati contabili del piano dei conti",
    "Azzera i dati contabili dei clienti e fornitori",
    "Azzera i progressivi azienda",
    "Azzera i progressivi per la numerazione dei documenti",
    "Azzera i progressivi Bolli Virtuali",
    "Cancella gli archivi 'Scadenze', 'Scadenze Pagamenti' e i relativi progress.",
    "Cancella l'archivio con i dati progressivi IVA",
    "Cancella l'archivio 'Prima Nota'",
    "Cancella l'archivio 'Storico Contabile'",
    "Cancella l'archivio 'Distinte Effetti'",
};

frmAzzeramentoContabile::frmAzzeramentoContabile(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmAzzeramentoContabile"), QStringLiteral("Azzera contabilità"),
                           Comando::Elabora, parent),
      objPianoConti(std::make_unique<clsPianoConti>()), objPrimaNota(std::make_unique<clsPrimaNota>()),
      objClientiFornitori(std::make_unique<clsClientiFornitori>()), objProgAzienda(std::make_unique<clsProgAzienda>()),
      objProgrNumerazione(std::make_unique<clsProgrNumerazione>()),
      objBancheAzienda(std::make_unique<clsBancheAzienda>()), objScadenze(std::make_unique<clsScadenze>()),
      objDistinteEffetti(std::make_unique<clsDistinteEffetti>()),
      objProgressiviIva(std::make_unique<clsProgressiviIva>()), objAllegati(std::make_unique<clsAllegati>()),
      objStoricoPrimaNota(std::make_unique<clsStoricoPrimaNota>()) {
    // All the services get the same connection, the one Elabora later opens the transaction on. A
    // service left on another connection would do its work outside that transaction, and a
    // rollback would not undo it.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objPianoConti->cn = objPrimaNota->cn = objClientiFornitori->cn = objProgAzienda->cn = cn;
    objProgrNumerazione->cn = objBancheAzienda->cn = objScadenze->cn = objDistinteEffetti->cn = cn;
    objProgressiviIva->cn = objAllegati->cn = objStoricoPrimaNota->cn = cn;
    creaControlli();
    // Must follow creaControlli, since the array holds null pointers until then. Option 2 is the
    // box at the top of the window.
    Inizializza(chkElaborazione[2]);
    Init_Controlli();
}

// Defined here because the header only forward-declares the service classes, and unique_ptr needs
// the complete types to delete them.
frmAzzeramentoContabile::~frmAzzeramentoContabile() = default;

void frmAzzeramentoContabile::creaControlli() {
    QWidget* s = superficie();
    GroupBox* fraElaborazioni =
        dsp::Riquadro(QStringLiteral("fraElaborazioni"), QStringLiteral("Elaborazioni"), s, 120, 60, 7680, 4980);
    // Running vertical offset, captured by reference and advanced by both lambdas, so the order of
    // the calls below is the order on screen.
    int y = 300;
    auto intestazione = [&](const char* nome, const char* testo) {
        dsp::Titolo(QString::fromLatin1(nome), QString::fromLatin1(testo), fraElaborazioni, 120, y, 7440);
        y += 420;
    };
    // Places one box per option number, 360 apart, then leaves 120 before the next group. The
    // first heading sits at 300, its boxes at 720 to 2160, and the second heading at 2640; that
    // group's boxes run from 3060 to 4500 and y ends at 4980, the height of the frame. One more
    // option needs a taller frame and surface.
    auto opzioni = [&](std::initializer_list<int> indici) {
        for (int i : indici) {
            chkElaborazione[size_t(i)] = dsp::Casella(QStringLiteral("chkElaborazione(%1)").arg(i),
                                                       QString::fromUtf8(kCaption[i]), fraElaborazioni, 240, y, 7300);
            Suggerimento(chkElaborazione[size_t(i)], QString::fromUtf8(kCaption[i]), false);
            y += 360;
        }
        y += 120;
    };
    intestazione("lblProgressivi", "AZZERAMENTO DEI PROGRESSIVI CONTABILI");
    // Option numbers in display order, not in the order they run.
    opzioni({2, 0, 1, 3, 4});
    intestazione("lblArchivi", "CANCELLAZIONE DEGLI ARCHIVI CONTABILI");
    opzioni({7, 6, 5, 8, 9});
    DimensioneSuperficie(7920, 5160);
}

// Only builds the list; no service is called until EseguiAzzeramento invokes the actions. The
// lambdas hold `this`, so the steps must not outlive the window.
std::vector<PassoAzzeramento> frmAzzeramentoContabile::Passi(int indice) {
    const QString errori = QStringLiteral("Riscontrato errori in fase azzeramento ");
    switch (indice) {
    case 0:
        return {{QStringLiteral("Azzeramento saldi piano dei conti"), [this] { return objPianoConti->AzzeraSaldi(); },
                 errori + QStringLiteral("saldi piano dei conti.")}};
    case 1:
        // The answer goes through vb::CBool because a step's action has to return a plain bool.
        return {{QStringLiteral("Azzeramento saldi clienti/fornitori"),
                 [this] { return vb::CBool(objClientiFornitori->AzzeraSaldi()); },
                 errori + QStringLiteral("saldi clienti/fornitori.")}};
    case 2:
        return {{QStringLiteral("Azzeramento progressivi azienda"), [this] { return objProgAzienda->AzzeraProgressiviAzienda(); },
                 errori + QStringLiteral("progressivi azienda.")}};
    case 3:
        return {{QStringLiteral("Azzeramento progressivi numerazione"),
                 [this] { return vb::CBool(objProgrNumerazione->AzzeraProgressiviNumerazione()); },
                 errori + QStringLiteral("progressivi numerazione.")}};
    case 4:
        return {{QStringLiteral("Azzeramento progressivi bolli virtuali"),
                 [this] { return objBancheAzienda->AzzeraProgressiviBolliVirtuali(); },
                 errori + QStringLiteral("progressivi bolli virtuali.")}};
    // Two steps under one option, sharing the failure text: the user is told that the due dates
    // failed, while the status line shows which of the two was running.
    case 5: {
        const QString f = errori + QStringLiteral("scadenze.");
        return {{QStringLiteral("Azzeramento archivio scadenze"),
                 [this] {
                     // The progressive is set to 0 only if the archive was cleared; when the first
                     // call answers False the second is skipped and the step fails.
                     return objScadenze->AzzeraScadenze() &&
                            objScadenze->SetProgressivoScadenze(0, mrc::clientID, mrc::HandleFinestra(this));
                 },
                 f},
                {QStringLiteral("Azzeramento archivio Scadenze Pagamenti"), [this] { return objScadenze->AzzeraScadenzePagamenti(); },
                 f}};
    }
    // Unlike option 5, each of the two steps has a failure text of its own.
    case 6:
        return {{QStringLiteral("Azzeramento archivio IVA"), [this] { return objProgressiviIva->AzzeraProgressiviIva(); },
                 errori + QStringLiteral("progressivi IVA.")},
                {QStringLiteral("Azzeramento archivio allegati clienti e fornitori"),
                 [this] { return objAllegati->AzzeraProgressiviAllegati(); }, errori + QStringLiteral("allegati clienti/fornitori.")}};
    case 7:
        return {{QStringLiteral("Azzeramento archivio prima nota"), [this] { return objPrimaNota->AzzeraPrimaNota(); },
                 errori + QStringLiteral("prima nota.")}};
    case 8:
        return {{QStringLiteral("Azzeramento storico di prima nota"),
                 [this] { return objStoricoPrimaNota->AzzeraStoricoPrimaNota(); },
                 errori + QStringLiteral("storico di prima nota.")}};
    case 9:
        return {{QStringLiteral("Azzeramento archivio distinte effetti"),
                 [this] { return objDistinteEffetti->AzzeraArchivio(); },
                 errori + QStringLiteral("archivio distinte effetti.")}};
    // An unknown number yields no steps, so it adds nothing to the run.
    default:
        return {};
    }
}

void frmAzzeramentoContabile::Elabora() {
    std::vector<PassoAzzeramento> passi;
    // Flattens the ticked options into one list by ascending number, whatever the order on screen:
    // ticking 2, 0 and 7 runs 0, 2, 7. Options 5 and 6 together give four steps, and a failure in
    // the last undoes the first three.
    for (int i = 0; i < 10; ++i)
        if (chkElaborazione[size_t(i)]->isChecked())
            for (PassoAzzeramento& p : Passi(i)) passi.push_back(std::move(p));
    // Stops before the confirmation, as an empty list would otherwise commit nothing and still
    // report success.
    if (passi.empty()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare almeno una elaborazione"), vbExclamation, windowTitle());
        return;
    }
    Beep();
    // Any answer but Yes leaves before a transaction is opened.
    if (MsgBox(QStringLiteral("Stai procedendo all'azzeramento degli archivi selezionati. Desideri continuare?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // The result can be dropped because the outcome has already been shown to the user.
    EseguiAzzeramento(*this, mrc::ConnessioneAziendaAttiva(), passi, windowTitle());
}

} // namespace ravo::client
