// The logged-in user's menu rights on the main window's tools.
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/clsUtenti.h"
#include "frmMain.h"
#include "modRavoClientAzienda.h"

namespace ravo {

namespace mrc = client::modRavoClient;

// Asks for one state per user, band name and tool name, so the same command can be allowed in one
// band and hidden in another. Without an open connection or the rights table the tools keep their
// state, except mnuDatiIVA, which is hidden in either case.
void frmMain::Set_Layout_Autorizzazioni_Utente() {
    if (mrc::objDB && mrc::objDB->cn) {
        clsUtenti utenti;
        mrc::ImpostaConnessione(utenti, *mrc::objDB);
        if (utenti.EsisteTabellaUtentiAutorizzazioni()) {
            for (ActiveBarBand* band : m_bar->Bands()) {
                if (band->Type() == BandType::StatusBar) continue;
                for (ActiveBarTool* tool : band->Tools()) {
                    if (tool->IsSeparator()) continue;
                    const qint16 stato = utenti.GetStatoVoceMenu(Variant(mrc::UtenteCollegato), Variant(band->Name()),
                                                                 Variant(tool->Name()));
                    // A tool whose window is not in this build stays disabled.
                    const bool disponibile = ComandoDisponibile(tool->Name());
                    // State 0 offers the tool, 1 shows it greyed out and 2 hides it; another value
                    // leaves the tool as it was.
                    if (stato == 0) {
                        tool->setEnabled(disponibile);
                        tool->setVisible(true);
                    } else if (stato == 1) {
                        tool->setEnabled(false);
                        tool->setVisible(true);
                    } else if (stato == 2) {
                        tool->setVisible(false);
                    }
                }
            }
        }
    }
    // Nobody sees this one.
    if (ActiveBarTool* t = m_bar->Tool(QStringLiteral("popContabilità"), QStringLiteral("mnuDatiIVA")))
        t->setVisible(false);
    // Comes after the last change of visibility, so one call takes in all tools shown or hidden
    // above.
    m_bar->RecalcLayout();
}

} // namespace ravo
