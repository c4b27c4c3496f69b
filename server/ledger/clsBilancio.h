// clsBilancio: the accounting balance sheet of a period. Bilancio builds a cascade
// of work tables from the journal, the compacted balances and the chart of
// accounts (sub-account balances split by sign, per customer or supplier, then
// summed by group, account and sub-account into the two sides of each section),
// and hands them to the text print or to the report rows of
// [Elaborazione stampa bilancio]; GetRisultatoEsercizioEconomicoAData computes the
// income statement's result over the same cascade.
//
// Every work table is a temporary table of the connection, created with declared
// columns and filled by INSERT ... SELECT: two workstations, or a balance sheet and
// a result computation on two connections, never meet each other's tables. The
// report table outlives the run (the window prints from it on the same connection)
// and keeps each caller's rows apart by ClientName.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "registry/clsCodiciIva.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>

namespace ravo {

// The balance-sheet window as the service reaches it: its status line and its title.
class FinestraBilancio : public modRavoServer::BarraStato {
public:
    virtual QString Caption() const = 0;
};

class clsBilancio {
public:
    db::ConnectionPtr cn;

    // Builds the work tables of the period and writes the text print into nomeFile
    // (bilancioSuReport False) or the caller's rows of [Elaborazione stampa bilancio]
    // (True), then drops the work tables. avar_ContoRisultatoEsercizioPrec, when given
    // (not Empty), selects the opening-date mode: the income-statement lines before
    // avar_DataLogicaAperturaBilancio give way to the previous year's result, carried
    // on that account. Database and file errors are raised.
    void Bilancio(const QString& clientName, FinestraBilancio& frm_FormAttiva, FonteDatiFiscali& objAnagraficaAzienda,
                  const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                  const Variant& avar_DataStampa, const Variant& avar_DaData, const Variant& avar_AData,
                  const Variant& avar_StampaSituazionePatrimoniale, const Variant& avar_StampaContiRiepilogo,
                  const Variant& avar_RighePagina, const Variant& bilancioSuReport,
                  const Variant& avar_ContoRisultatoEsercizioPrec = Variant(),
                  const Variant& avar_DataLogicaAperturaBilancio = Variant());

    // The text print of the work tables, each section from the top of a page. A page
    // of 11 lines or fewer is refused with a message before anything is written.
    void CreaBilancio(modRavoServer::BarraStato& frm_FormAttiva, const db::ConnectionPtr& cn,
                      FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc, const Variant& AzParIva,
                      const QString& nomeFile, const Variant& avar_DataStampa, const Variant& avar_DaData,
                      const Variant& avar_AData, const Variant& avar_StampaSituazionePatrimoniale,
                      const Variant& avar_StampaContiRiepilogo, const Variant& avar_RighePagina);
    // The same print in one continuous run: the balance sheet always, the sections
    // two empty lines apart, the free lines of the last page barred.
    void CreaBilancioBak(modRavoServer::BarraStato& frm_FormAttiva, const db::ConnectionPtr& cn,
                         FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc, const Variant& AzParIva,
                         const QString& nomeFile, const Variant& avar_DataStampa, const Variant& avar_DaData,
                         const Variant& avar_AData, const Variant& avar_StampaContiRiepilogo,
                         const Variant& avar_RighePagina);

    // Costs minus revenues of the income-statement lines of the period (from the
    // first / up to the last competence date when a bound is no date), with the
    // compacted balances of the income-statement sub-accounts when asked: positive
    // for a loss, negative for a profit.
    Currency GetRisultatoEsercizioEconomicoAData(modRavoServer::BarraStato& frm_FormAttiva, const Variant& avar_DaData,
                                                 const Variant& avar_AData, bool bool_ConsideraSaldiProgressivi);

    // Rows of a section: the longer of its two sides (a missing table has none).
    qint32 GetNumeroRighePatrimoniale(const db::ConnectionPtr& cn);
    qint32 GetNumeroRigheEconomico(const db::ConnectionPtr& cn);
    qint32 GetNumeroRigheRiepilogo(const db::ConnectionPtr& cn);
    // Totals of the sides: the sum of their group rows (0 without the table or a row).
    Currency GetTotaleAttività(const db::ConnectionPtr& cn);
    Currency GetTotalePassività(const db::ConnectionPtr& cn);
    Currency GetTotaleCosti(const db::ConnectionPtr& cn);
    Currency GetTotaleRicavi(const db::ConnectionPtr& cn);
    Currency GetTotaleRiepilogoAttivi(const db::ConnectionPtr& cn);
    Currency GetTotaleRiepilogoPassivi(const db::ConnectionPtr& cn);
    // The trimmed description of a code of [Piano conti fittizio], "" when none; the
    // database's error when the table is missing.
    QString GetDescrizioneSottoconto(const db::ConnectionPtr& cn, const Variant& Conto);
    // The amount in 22 characters, placed by the level the code's length tells.
    static QString Formatta_saldo_per_bilancio(const Variant& Conto, const Variant& Saldo);
    // "###,###,##0.00".
    static QString FormatValutaBilancio(const Variant& Saldo);
    // The latest / earliest competence date of the journal; 31/12/3000 / 01/01/1900 when none.
    QDateTime GetDataMassimaCompetenzaPrimaNota();
    QDateTime GetDataMinimaCompetenzaPrimaNota();
    // The caller's rows of [Elaborazione stampa bilancio], from the work tables.
    void MakeDatiReportBilancio(const QString& clientName, modRavoServer::BarraStato& frm_FormAttiva,
                                const db::ConnectionPtr& cn, FonteDatiFiscali& objAnagraficaAzienda,
                                const Variant& avar_DaData, const Variant& avar_AData,
                                const Variant& avar_StampaSituazionePatrimoniale,
                                const Variant& avar_StampaContiRiepilogo);
    // " Dal x  al y", " Dal x", " Al y" or "", the dates as given.
    static QString GetStringaPeriodoBilancio(const Variant& avar_DaData, const Variant& avar_AData);
    // Whether the statement returns a row (run on cn).
    bool HasRecordsReportBilancio(const QString& sqlstm);

    static const QString TabellaElaborazione;   // "Elaborazione stampa bilancio"
    // Creates the connection's report table when it has none yet.
    static void CreaTabellaElaborazione(const db::ConnectionPtr& cn);

private:
    void EliminaTabelleTemporanee(modRavoServer::BarraStato& frm_FormAttiva);
    void ScriviBilancio(const db::ConnectionPtr& cn, FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc,
                        const Variant& AzParIva, const QString& nomeFile, const Variant& avar_DaData,
                        const Variant& avar_AData, bool patrimoniale, bool riepilogo, const Variant& avar_RighePagina,
                        bool continuo);
};

} // namespace ravo
