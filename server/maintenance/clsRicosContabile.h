// clsRicosContabile: the rebuild of the period balances from the journal, and the
// removal of chart-of-accounts codes stored more than once.
//
// Only the period columns are rebuilt: the progressive columns hold the lines that
// compactions took out of the journal, which no line left can reproduce. The
// replay gives exactly what posting every line again through the journal gives
// (see SaldiRighe.h), one statement per balance row. The caller runs the zeroing
// and the replay in one transaction; warnings are gathered for after it.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include <QString>

namespace ravo {

class clsPrimaNota;

class clsRicosContabile {
public:
    db::ConnectionPtr cn;

    // The three period columns of every balance row to zero. Always True.
    bool AzzeraSaldiPianoConti();
    bool AzzeraSaldiClientiFornitori();
    // The journal's lines added onto the period columns; balance rows that do not
    // exist are added. An empty journal: False, with "Archivio Prima Nota vuoto" in
    // avvisi. Missing causals and sub-accounts: one warning each in avvisi.
    bool RicostruisciSaldiContabili(modRavoServer::BarraStato* frm_FormAttiva, clsPrimaNota& objPrimaNota,
                                    AvvisiDifferiti& avvisi, const Variant& clientID = Variant(QString()),
                                    qint32 hWnd = 0);
    // The whole rebuild inside the caller's transaction: the journal's counters'
    // row first, as every posting takes it (a posting on another workstation ends
    // before the rebuild or waits for it, and neither holds a balance row the other
    // needs), then the zeroing and the replay, each step announced on frm. The
    // replay's result.
    bool Ricostruisci(modRavoServer::BarraStato* frm, clsPrimaNota& objPrimaNota, AvvisiDifferiti& avvisi,
                      const Variant& clientID = Variant(QString()), qint32 hWnd = 0);
    // Every code stored more than once (trimmed parts joined; rows with a Null part
    // left out) keeps one row. True when the chart holds at least one code.
    bool VerificaContiDoppiPianoConti();
    // Keeps the first row of the code, as the chart's own look-up opens it, and
    // deletes each other after a warning box. True when the code has a row.
    // Shows boxes: never call it inside a transaction.
    bool EliminaContiDoppiPianoConti(const QString& CodiceGruppo, const QString& CodiceConto,
                                     const QString& CodiceSottoconto);
};

} // namespace ravo
