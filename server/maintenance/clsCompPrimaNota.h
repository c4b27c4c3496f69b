// clsCompPrimaNota: the journal compaction ("scarico"). One run takes every
// registration registered from the first journal date to the last day of a
// month out of [Prima Nota]: optionally copied into [Storico Contabile], its
// movements moved from the period columns of the balances to the progressive
// ones, its lines deleted, and the month's last day recorded as the date of the
// last compaction.
//
// One set of lines serves every step: the rows of the registrations that have a
// row registered in [first date, limit date]. The sums are classed as the
// journal posted them (the operativity in the third flag, else the causal's), so
// that what leaves the period columns is exactly what the lines had put there,
// and every balance, at any date, stays what it was.
//
// The caller brackets the run in one transaction and shows nothing while it is
// open: refusals are gathered in `avvisi`, shown after the rollback. Balance
// rows move in one statement each and ask no ownership question. A database
// error goes on to the caller, whose rollback undoes the whole run.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>

namespace ravo {

class clsPrimaNota;
class clsProgAzienda;
class clsSaldiContabili;
class clsStoricoPrimaNota;

class clsCompPrimaNota {
public:
    db::ConnectionPtr cn;

    // True when no line of the run's set lacks the journal-book mark ("G" at
    // position 2); a Null flags string counts as unprinted.
    bool StampatoSuLibroGiornale(const QDateTime& daData, const QDateTime& aData);
    // True when no VAT line ("I") of the set lacks the register mark ("R" at
    // position 1); accounting lines are not printed on the registers.
    bool StampatoSuRegistriIva(const QDateTime& daData, const QDateTime& aData);

    // The run. frm_FormAttiva: the calling window's status line; caption: its
    // title, for the refusals. Month "01".."12" and a four-digit year as texts;
    // avar_DataUltimoCompattamento: the date the window shows ("__/__/____" when
    // none). True when the run went to the end; False with its warning in avvisi
    // when refused or when there was nothing to compact, nothing written.
    bool CompattamentoPrimaNota(modRavoServer::BarraStato* frm_FormAttiva, const QString& caption,
                                clsPrimaNota& objPrimaNota, clsProgAzienda& objProgAzienda,
                                clsStoricoPrimaNota& objStoricoPrimaNota, clsSaldiContabili& objSaldiContabili,
                                const QString& avar_Mese, const QString& avar_Anno,
                                const Variant& avar_DataUltimoCompattamento, bool abool_ForzaCompattamento,
                                bool abool_GestioneStorico, const Variant& clientID, qint32 hWnd,
                                AvvisiDifferiti& avvisi);

    // The balance step: for each sub-account, and each customer or supplier, of the
    // set, the sums of its lines leave the period columns and join the progressive
    // ones (which start from zero on the first compaction, primoScarico).
    void AggiornamentoSaldiProgressivi(modRavoServer::BarraStato* frm_FormAttiva, const QDateTime& daData,
                                       const QDateTime& aData, bool primoScarico, const Variant& clientID,
                                       qint32 hWnd);
    // The deletion step: the lines of the set, in one statement (their balance
    // effect was moved by the balance step). Always True.
    bool EliminazioneFinaleMovimentiCompattati(const QDateTime& daData, const QDateTime& aData);
    // One balance row's move: the three amounts added to its progressive columns
    // (from zero when azzera) and taken off its period columns, in one statement;
    // a missing row is added.
    bool SalvaRecordSaldiProgressiviSottoconto(const QString& CodiceGruppo, const QString& CodiceConto,
                                               const QString& CodiceSottoconto, Currency SaldoInizialeProgr,
                                               Currency DareProgressivo, Currency AvereProgressivo, bool azzera,
                                               const Variant& clientID, qint32 hWnd);
    // The same for a customer ("C") or supplier ("F") by its code.
    bool SalvaSaldiProgressiviCliFor(const QString& IndClienteFornitore, const QString& codiceCliFor,
                                     Currency SaldoInizialeProgr, Currency DareProgressivo,
                                     Currency AvereProgressivo, bool azzera, const Variant& clientID, qint32 hWnd);

    // The condition (" [Prima Nota].[NumeroRegistrazione] IN (...)", two date
    // parameters) of the run's set of lines, for the checks of the tests.
    static QString CondizioneRighe();
};

} // namespace ravo
