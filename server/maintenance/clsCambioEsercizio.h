// clsCambioEsercizio: the accounting year change. Every income-statement
// sub-account is closed into the profit-and-loss summary, the result goes to the
// result sub-account, every balance-sheet sub-account is closed into the closing
// summary and opened again in the new year against the opening summary; each step
// is an ordinary journal registration written through clsPrimaNota.
//
// Balances come from work tables built as temporary tables of the connection: the
// journal lines of the period summed per sub-account and customer or supplier, plus
// the compacted balances. The run is one transaction (the caller's when it holds
// one): a failure leaves no half year change, and the registration numbers stay
// locked to it, so nobody posts or numbers while it runs.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>

namespace ravo {

class clsPrimaNota;
class clsCausaliContabili;
class clsProgAzienda;

class clsCambioEsercizio {
public:
    virtual ~clsCambioEsercizio() = default;
    db::ConnectionPtr cn;

    static const QString TabellaMovimenti;       // "Tmp tabella movimenti prima nota"
    static const QString TabellaProgressivi;     // "Tabella saldi progressivi sottoconti"
    static const QString TabellaProgressiviCliFor;
    static const QString TabellaSottocontiCliFor;

    // The whole year change. False, with a message and nothing written, when the
    // journal was compacted past the closing date (its balances would hold later
    // lines). Errors reach the caller after the rollback of the run's transaction;
    // the journal's warnings are shown after the commit or rollback (when the caller
    // holds the transaction, the caller shows them with objPrimaNota.MostraAvvisi).
    virtual bool CambioEsercizioRavo(modRavoServer::BarraStato& frm_FormAttiva, clsPrimaNota& objPrimaNota,
                             clsCausaliContabili& objCausaliContabili, clsProgAzienda& objProgressiviAzienda,
                             const Variant& avar_DaData, const Variant& avar_AData,
                             const Variant& avar_DataRegistrazioneChiusura, const Variant& avar_DataCompetenzaChiusura,
                             const Variant& avar_SottocontoProfittiPerdite, const Variant& avar_CausaleBilancioChiusura,
                             const Variant& var_DescrizioneSupplem_Chiusura, const Variant& avar_SottocontoUtilePerdita,
                             const Variant& avar_SottocontoBilancioChiusura,
                             const Variant& avar_SottocontoBilancioApertura,
                             const Variant& avar_DataRegistrazioneApertura, const Variant& avar_DataCompetenzaApertura,
                             const Variant& avar_CausaleBilancioApertura, const Variant& var_DescrizioneSupplem_Apertura,
                             const Variant& clientID, qint32 hWnd, bool& Cancel);

    // The first day of the year a year change is to close next: the earliest year,
    // by the fiscal closing month, with journal lines of competence on or after the
    // opening date the last year change wrote (years before it are closed). Years
    // close in order: a later year cannot be closed before an earlier one with
    // entries. Null when no open year has entries.
    QDate InizioEsercizioDaChiudere(const Variant& meseChiusuraFiscale);

    // Over the work tables of the last run on that connection: credits minus debits
    // of the income statement (positive: profit), the integer 0 without any; and
    // debits minus credits of the balance sheet.
    Variant GetSaldoContoEconomico(const db::ConnectionPtr& cn);
    Variant GetSaldoSituazionePatrimoniale(const db::ConnectionPtr& cn);

private:
    struct Corsa;
    struct Passo;

    // The work tables of the period. From `numeroDa` on, only the journal lines of
    // registrations numbered from it are added to the movements already built.
    void GeneraTabelleSaldi(const QDate& da, const QDate& a, const QString& numeroDa = QString());
    // One balance per sub-account (per customer or supplier on theirs) of the sign
    // and section asked, by account, smallest amount first.
    db::Recordset SelezionaSaldi(bool saldiDare, const QString& sezione);
    void ChiudiSaldi(Corsa& corsa, const Passo& passo);
    Variant SaldoSezione(const db::ConnectionPtr& c, const QString& sezione, bool dareNegativo);
};

} // namespace ravo
