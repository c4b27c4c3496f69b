/*
 * Asks for confirmation, then clears doubled chart codes and has the account balances rebuilt from
 * the journal. Elabora does the work in two stages: the duplicate search first, then Ricostruisci
 * inside InTransazione, whose exceptions end in a message and an early return. What the rebuild
 * wants to tell the user is gathered in avvisi and shown only once the transaction is over. The
 * boolean kept from Ricostruisci chooses the closing message.
 */
#include "frmRicostruzioneContabile.h"
#include "common/modRavoClient.h"
#include "fields/BarraRecord.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsRicosContabile.h"
#include "db/DbError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace dsp = Disposizione;

frmRicostruzioneContabile::frmRicostruzioneContabile(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmRicostruzioneContabile"), QStringLiteral("Ricostruzione contabile"),
                           Comando::Elabora, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objRicosContabile = std::make_unique<clsRicosContabile>();
    // Ricostruisci is handed objPrimaNota as well, so both objects must work on the same
    // connection.
    objPrimaNota->cn = objRicosContabile->cn = cn;
    GroupBox* Frame4 = dsp::Riquadro(QStringLiteral("Frame4"), QStringLiteral("Elaborazioni"), superficie(), 120, 60, 6300, 900);
    dsp::Posiziona(dsp::Etichetta(QStringLiteral("Label1"),
                                  QStringLiteral("- Ricostruzioni saldi contabili piano conti e clienti/fornitori"), Frame4,
                                  240, 420),
                   240, 420, 5900, 255);
    DimensioneSuperficie(6540, 1080);
    Inizializza(nullptr);
}

frmRicostruzioneContabile::~frmRicostruzioneContabile() = default;

void frmRicostruzioneContabile::Elabora() {
    Beep();
    if (MsgBox(QStringLiteral("Stai procedendo alla ricostruzione saldi contabili. Desideri proseguire?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    // Declared outside the block so that it outlives the transaction and the Clessidra: no notice
    // box then waits for an answer while the archives are held.
    AvvisiDifferiti avvisi;
    bool ricostruiti = false;
    {
        Clessidra clessidra;
        // Duplicate codes first, outside the transaction: each deletion follows its box.
        MsgBar(QStringLiteral("Ricerca sottoconti doppi nel piano dei conti"), 0);
        objRicosContabile->VerificaContiDoppiPianoConti();
        try {
            // Zeroing and replay stand or fall together: a failure leaves the former balances.
            InTransazione([&] {
                ricostruiti = objRicosContabile->Ricostruisci(this, *objPrimaNota, avvisi, mrc::clientID,
                                                              mrc::HandleFinestra(this));
                return true;
            });
        } catch (const std::exception& e) {
            // Rolled back: the former balances stand.
            MsgBar(QString(), 0);
            Beep();
            // The cast gives null for an exception that is not a DbError; such a failure, like a
            // DbError with another number, is told with its own text, read as UTF-8.
            const auto* d = dynamic_cast<const db::DbError*>(&e);
            MsgBox(QStringLiteral("Ricostruzione saldi contabili non eseguita, i saldi sono rimasti invariati: ") +
                       (d && d->Number() == db::dberr::FileLocked
                            ? QStringLiteral("archivi bloccati da un'altra postazione, riprovare più tardi.")
                            : QString::fromUtf8(e.what())),
                   vbExclamation, windowTitle());
            return;
        }
    }
    avvisi.Mostra();
    // The failure text is the default; it is replaced only when Ricostruisci answered true.
    QString esito = QStringLiteral("Riscontrati errori in fase di ricostruzione saldi contabili.");
    if (ricostruiti) {
        MsgBar(QString(), 0);
        esito = QStringLiteral("Elaborazione completata con successo");
    }
    Beep();
    MsgBox(esito, vbExclamation, windowTitle());
}

} // namespace ravo::client
