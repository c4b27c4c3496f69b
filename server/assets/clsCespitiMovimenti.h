// clsCespitiMovimenti: fixed-asset movements, a header in [CespitiMovimentiTestate]
// and its asset rows in [CespitiMovimentiRighe]; their numbering, navigation and
// deletions, and the link to the journal registration.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <vector>

namespace ravo {

// The fifteen header columns, in the order SalvaRecord takes them.
struct DatiMovimentoCespiti {
    Variant NumeroMovimento, DataMovimento, DataCompetenza, CausaleCespiti, IndClienteFornitore,
        CodClienteFornitore, AnnoDocumento, SerieDocumento, NumeroDocumento, DataDocumento, CodiceValuta, Cambio,
        DataCambio, numeroRegistrazione, Note;
};

// One row of a movement (its number and row number set by the writer).
struct DatiRigaMovimentoCespiti {
    Variant NumeroMovimento, numeroRiga, codiceCespite, ImportoMovimentoFisc, ImportoMovimentoFiscDed,
        ImportoMovimentoCiv, DescrizioneSupplem;
};

class clsCespitiMovimenti {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& NumeroMovimento, const Variant& clientID, qint32 hWnd);
    // The rows of the movement by row number, read-only.
    bool LocalizzaRecordRighe(db::Recordset& T, const Variant& NumeroMovimento);
    // NumeroDocumento through the whole-number conversion, Cambio through the
    // double one ("" gives 0). Nuovo: the movement was not stored when the writer
    // took its number: it is only inserted, and a number taken meanwhile fails with
    // the duplicate-key error (3022) writing nothing. A stored header stamped by
    // another window is reported changed unless NoPrompt (False, Cancel True).
    bool SalvaRecord(const DatiMovimentoCespiti& d, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NoPrompt = false, bool Nuovo = false);
    bool SalvaRecordRighe(const DatiRigaMovimentoCespiti& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                          bool NoPrompt = false, bool Nuovo = false);
    // The header only; its rows stay. True.
    bool CancellaRecord(const Variant& NumeroMovimento);
    bool CancellaRecordRighe(const Variant& NumeroMovimento);
    // Numeric order; an empty number gives the highest (next) or lowest (previous).
    bool RecordSuccessivo(Variant& NumeroMovimento);
    bool RecordPrecedente(Variant& NumeroMovimento);
    // DataMovimento receives "dd/mm/yyyy" ("" for Null or no header). An empty
    // number looks for a header numbered 0 or Null.
    bool ExistMovimento(const Variant& NumeroMovimento, Variant* DataMovimento = nullptr);
    bool ExistRigaMovimento(const Variant& NumeroMovimento, const Variant& numeroRiga, Variant* codiceCespite = nullptr);
    qint32 GetMaxDiNumeroMovimento();
    // Compared as text ("12" does not find "00012"); 0 when none.
    qint32 GetNumeroMovimentoByNumeroReg(const QString& numeroRegistrazione);
    bool AzzeraCespitiMovimentiTestate();
    bool AzzeraCespitiMovimentiRighe();
    // Depreciation movements (kinds 11 and 12) of the competence year, or of every
    // year for 0: rows first, then headers (the rows are found through them).
    bool CancellaAmmortamentiCespitiMovimentiRighe(qint16 anno = 0);
    bool CancellaAmmortamentiCespitiMovimentiTestate(qint16 anno = 0);
    // Rows of the asset with a header whose causal exists.
    qint32 GetNumeroMovimentiCespite(const QString& codiceCespite);

    // For the services that create movements (depreciation run, opening balances,
    // maintenance): header and rows of a new movement, inside the caller's
    // transaction; the number is the highest + 1 read there, and the next one when
    // another writer took it meanwhile. Rows are numbered from 1. Gives the number.
    qint32 InserisciNuovoMovimento(DatiMovimentoCespiti testata, std::vector<DatiRigaMovimentoCespiti> righe,
                                   const Variant& clientID, qint32 hWnd);
    // One new row of a movement the caller has just created in its open
    // transaction: a single insert, no ownership question (the run's row writer).
    void InserisciRigaNuova(const DatiRigaMovimentoCespiti& r, const Variant& clientID, qint32 hWnd);
};

} // namespace ravo
