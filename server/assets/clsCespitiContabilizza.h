// clsCespitiContabilizza: the posting of a year's depreciation (movements of
// kinds 11 and 12) into the journal: the proposal summed by category, kind,
// currency and competence date, the list of those dates, and the writer of one
// registration for one date and kind from the rows the user left in the proposal.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsCausaliContabili;
class clsElaboraFatture;
class clsPrimaNota;

// The proposal as the posting reads it, in the proposal's column order: data rows
// 1 to Rows() - 1 (row 0 is the heading), each cell as a value (amounts and rates
// as numbers, the date as a date), not as the text a grid shows.
class PropostaContabilizzazione {
public:
    enum Colonna {
        colIndNatura = 0, colDesNatura, colCodiceCategoria, colDescrizioneCategoria, colTipoMovimentazione,
        colDesTipoAmm, colCDare, colCAvere, colImporto, colDesCDare, colDesCAvere, colCodiceValuta, colCambio,
        colDataReg, NumeroColonne
    };
    virtual ~PropostaContabilizzazione() = default;
    virtual int Rows() const = 0;
    virtual Variant Valore(int riga, int colonna) const = 0;
};

class clsCespitiContabilizza {
public:
    db::ConnectionPtr cn;

    // The proposal of year anno (forward-only, read-only), ordered by nature and
    // category: one row per category, kind, currency and competence date. True
    // (a Boolean variant) when it has a row.
    Variant LocalizzaAmmDaContab(db::Recordset& T, const Variant& anno);
    // The distinct competence dates ("DataReg") of that depreciation, ascending.
    bool LocalizzaAmmDaContabRiepilogoDate(db::Recordset& T, qint16 anno);
    // The last competence year with depreciation rows (kinds 11 and 12), the one the
    // user comes to post; 0 when there is none.
    qint32 UltimoAnnoAmmortamenti();

    // One registration: the proposal rows of that date and kind whose amount is not
    // 0, a debit and a credit line each, numbered 1, 2 ... on screen, then the
    // journal counters. Gives the rows posted (0: nothing written, no counter moved).
    // The registration is a transaction of its own (a savepoint inside the caller's):
    // its number is taken there under the counters' lock and its lines are only
    // inserted; a number stored meanwhile by another workstation makes it start again
    // with the next. numeroRegistrazioneCreata receives the number, also when nothing
    // is posted. Warnings go to objPrimaNota.Avvisi; errors roll the registration back
    // and reach the caller. objFormAttiva is not used.
    qint32 GeneraScritturaPrimaNota(modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota,
                                    clsCausaliContabili& objCausaliContabili, clsElaboraFatture& objElaboraFatture,
                                    const PropostaContabilizzazione& vsMovimenti, qint16 tipoMovimentiDiAmmDaContab,
                                    const QString& DataRegistrazione, const QString& codiceCausaleAmmOrd,
                                    const QString& codiceCausaleAmmAnt, Variant& numeroRegistrazioneCreata,
                                    const Variant& clientID, qint32 hWnd);
};

} // namespace ravo
