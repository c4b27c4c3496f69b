// clsVisualizzaMastrini: fills the ledger inquiry window with the ledger of a
// sub-account, or of one customer or supplier on it, between two competence
// dates: the balance brought forward, one row per journal line with its running
// balance, the counter-entries of a line on request, and the balance box.
//
// The window is reached through FormVisualizzaMastrini: its grid vsMovimenti (20
// columns, row 0 the heading) and the eight text boxes of the balance box.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsProgAzienda;
class clsSaldiContabili;

class FormVisualizzaMastrini {
public:
    virtual ~FormVisualizzaMastrini() = default;
    virtual modRavoServer::Griglia& vsMovimenti() = 0;
    // One of txtTotaleDare, txtTotaleAvere, txtSaldo, txtSaldoDA, txtSaldoSelezione,
    // txtSaldoSelezioneDA, txtSaldoAttuale, txtSaldoAttualeDA.
    virtual modRavoServer::Controllo& Casella(const QString& nome) = 0;
};

class clsVisualizzaMastrini {
public:
    db::ConnectionPtr cn;
    // Set by the window's stop command; a load checks it every 30 rows. Never reset here.
    bool Break = false;

    // Inserts under grid row avar_RigaGriglia the other lines of the line's registration.
    void InserisciContropartiteRegistrazione(FormVisualizzaMastrini& frm_FormAttiva, const Variant& avar_RigaGriglia,
                                             const Variant& avar_NumeroRegistrazione,
                                             const Variant& avar_TipoRivaIvaNormale, const Variant& avar_NumRigaAVideo,
                                             const Variant& avar_DareAvere);
    // Loads the ledger into the grid (the window has left the heading row alone).
    void VisualizzaMastrini(FormVisualizzaMastrini& frm_FormAttiva, clsSaldiContabili& objSaldiContabili,
                            clsProgAzienda& objProgAzienda, const Variant& avar_DaData, const Variant& avar_AData,
                            const Variant& avar_Sottoconto, const Variant& avar_IndCliFor, const Variant& avar_CodCliFor,
                            const Variant& abool_SottocontoCassa);
    void Aggiorna_Specchietto_Saldi(FormVisualizzaMastrini& frm_FormAttiva, const Variant& TotaleDare,
                                    const Variant& TotaleAvere, const Variant& SaldoProgressivo,
                                    const Variant& SaldoAttuale, const Variant& SaldoUltimoScarico);

    // The lines of a ledger: "?" for the sub-account, indicator, code and the two dates.
    static QString SqlRighe();

    static constexpr quint32 ColoreSaldoPrecedente = 0x80FFFF;
    static constexpr quint32 ColoreTestoContropartita = 0xC00000;
    static constexpr quint32 ColoreSfondoContropartita = 0xC0FFFF;
    static constexpr quint32 ColoreCassaNegativa = 255;
};

} // namespace ravo
