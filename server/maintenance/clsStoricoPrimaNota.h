// clsStoricoPrimaNota: the journal history [Storico Contabile], a plain store of
// lines keyed by IDProgressivo (the writers give highest + 1). Nothing here touches
// balances, counters or other tables, and nothing opens a transaction.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// The eighteen values of one history row, as SalvaRecord writes them.
struct RigaStorico {
    Variant IDProgressivo, SottocontoMovimento, IndClienteFornitore, CodClienteFornitore, DataCompetenza,
        numeroRegistrazione, DataDocumento, SerieDocumento, NumeroDocumento, CausaleContabile, DescrizioneSuppleme,
        DareAvere, ImportoMovimento, NumeroProtocollo, DataRegistrazione, CodiceValuta, Cambio, ImportoValuta;
};

class clsStoricoPrimaNota {
public:
    db::ConnectionPtr cn;

    // Keys are numbers, or texts of digits as the editor's key box holds them; an
    // empty key stands for 0.

    // The row of the key into T, stamped at once; False (T open and empty) when none.
    bool LocalizzaRecord(db::Recordset& T, const Variant& IDProgressivo, const Variant& clientID, qint32 hWnd);
    // Adds or replaces the row of r.IDProgressivo. A stored row stamped by another
    // window is reported changed: False with Cancel True, nothing written.
    // NuovoRecord: the key was proposed as new; the row is only inserted, and a key
    // taken meanwhile fails with the duplicate-key error (3022). Dates that are no
    // valid date ("", "__/__/____", Null) store Null.
    bool SalvaRecord(const RigaStorico& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NuovoRecord = false);
    // True whether or not a row was there.
    bool CancellaRecord(const Variant& IDProgressivo);
    // Key 0: the last (successivo) or first (precedente) row; else the next key
    // after / before it. Found: the key written back and True.
    bool RecordSuccessivo(Variant& IDProgressivo);
    bool RecordPrecedente(Variant& IDProgressivo);
    // Whether a row of that key exists.
    bool ExistRegistrazione(const Variant& IDProgressivo);
    // Empties the table.
    bool AzzeraStoricoPrimaNota();
    // The highest key stored, 0 when the table is empty.
    qint32 GetMaxIDProgressivoStoricoContabile();

    // The key as the statements bind it.
    static Variant Chiave(const Variant& IDProgressivo);
};

} // namespace ravo
