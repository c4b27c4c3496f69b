// clsLiquidazioneIva: the periodic VAT settlement. Its state holds the company
// values every run needs (credit, plafond and offset carry-overs, the fixed
// amounts and percentages of the settlement), loaded at the start of each run
// from the company set-up services; the run reads them from here only.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <vector>

namespace ravo {

class clsImportiFissi;
class clsProgAzienda;

class clsLiquidazioneIva {
public:
    db::ConnectionPtr cn;

    // The state, in its order: Empty until the first load, then the stored column
    // of the same name (a Null column as 0).
    Variant DebitoIvaAnnoPrec, ImpIVACalcoloAcconto, UltimaLiquidazioneIva, CreditoIVAInizioAnno,
        CreditoIVAInizioAnnoUt, CodIvaPerPrec, PlafondIvaIniziale, PlafondIvaResiduo, ValoreTotImpComp,
        PercCalcoloAcconto, ImportoMinAcconto, ImportoMinLiqIva, PercMaggTrim, PercForfSemp;

    // Values 1-9 from the company progressives. Without their row: the warning
    // (beep, exclamation, "Liquidazione IVA"), the nine values 0, False.
    bool CaricaProgressiviLiquidazioneIva(clsProgAzienda& objProgressiviAzienda);
    // Values 10-12 and 13-14 from the fixed amounts; the same without the row.
    bool Carica_ImportiFissi(clsImportiFissi& objImportiFissi);
    bool Carica_ImportiFissi2(clsImportiFissi& objImportiFissi);

    // The settlement period: month 1-12 of a monthly ("M") or quarterly ("T", the
    // quarter ending with it) regime, or 13 for the whole year. False, both dates
    // null, for any other month, regime or year.
    static bool PeriodoLiquidazione(const Variant& avar_Mese, const Variant& avar_Anno, const Variant& avar_RegimeIva,
                                    QDate& primoGiorno, QDate& ultimoGiorno);

    struct Registro {
        QString tipo, numero;   // TipoRegistroIva, NumRegistroIva ("" when Null)
    };
    // The VAT registers with lines in the period, ordered by type and number as
    // text: the VAT lines, and the revenue lines of receipts with apportionment
    // (type 4). A line counts when either its competence date or its VAT date is
    // in the period: the builders date purchases by the VAT date, sales by either
    // as the haulier setting says, so no register with lines of the period is left out.
    std::vector<Registro> ElencoRegistriIva(const QDate& primoGiorno, const QDate& ultimoGiorno);
};

} // namespace ravo
