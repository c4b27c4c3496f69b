// clsPianoConti: the chart of accounts ([Piano Dei Conti]: groups, accounts and
// sub-accounts, a 7-character code split in three parts) and the running balances
// of its codes ([Saldi Piano Dei Conti]).
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

// The 34 columns that SalvaRecord writes, in its order.
struct RecordPianoConti {
    Variant Gruppo, Conto, sottoconto, Descrizione, IndDiBilancio, SottocontoInBilancio, IndAmmortamenti,
        CompATerzi, CollegamentoPirm, Libero1, Libero2, Libero3, Libero4, Libero5, LiberoDescrittivo1,
        LiberoDescrittivo2, LiberoDescrittivo3, LiberoDescrittivo4, LiberoDescrittivo5, Riferimento1Iva11,
        Riferimento2Iva11, Riferimento3Iva11, Riferimento4Iva11, Riferimento5Iva11, Iva11Segno1, Iva11Segno2,
        Iva11Segno3, Iva11Segno4, Iva11Segno5, IndiceRicBilancio, TrasfQuirn, MovimCentriCosto, TrasfSabeln,
        QuadSabeln;
};

// The ten columns that SalvaRecordSaldi writes, in its order.
struct SaldiSottoconto {
    Variant CodiceGruppo, CodiceConto, CodiceSottoconto, SaldoInizialePeriodo, SaldoDarePeriodo,
        SaldoAverePeriodo, SaldoInizialeProgr, DareProgressivo, AvereProgressivo, SaldoContoSottocon;
};

class clsPianoConti {
public:
    db::ConnectionPtr cn;

    // Tree loads: T gets the read-only rows; true when there is at least one.
    // Every row with its section label SezBilancio, in code order.
    bool LocalizzaTuttiRecord(db::Recordset& T);
    bool LocalizzaRecord(db::Recordset& T, const Variant& CodiceGruppo, const Variant& CodiceConto,
                         const Variant& CodiceSottoconto, const Variant& clientID, qint32 hWnd);
    bool LocalizzaRecordSaldi(db::Recordset& T, const Variant& CodiceGruppo, const Variant& CodiceConto,
                              const Variant& CodiceSottoconto, const Variant& clientID, qint32 hWnd);
    // Adds or replaces the row; unless NoPrompt, a row stamped by somebody else is
    // reported changed (False, Cancel True, nothing written or asked).
    bool SalvaRecord(const RecordPianoConti& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NoPrompt = false);
    // Always reports another holder's stamp changed.
    bool SalvaRecordSaldi(const SaldiSottoconto& s, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // The row of exactly that level: a group or an account goes alone.
    bool CancellaRecord(const Variant& CodiceGruppo, const Variant& CodiceConto, const Variant& CodiceSottoconto);
    bool CancellaRecordSaldi(const Variant& CodiceGruppo, const Variant& CodiceConto,
                             const Variant& CodiceSottoconto);
    // Step through the whole chart in code order; an empty group asks for the last /
    // first row. False (codes unchanged) past either end.
    bool RecordSuccessivo(Variant& CodiceGruppo, Variant& CodiceConto, Variant& CodiceSottoconto);
    bool RecordPrecedente(Variant& CodiceGruppo, Variant& CodiceConto, Variant& CodiceSottoconto);
    bool ExistRecord(const Variant& CodiceGruppo, const Variant& CodiceConto, const Variant& CodiceSottoconto);
    QString GetDescrizione(const Variant& CodiceGruppo, const Variant& CodiceConto, const Variant& CodiceSottoconto);
    bool GruppoConConti(const Variant& CodiceGruppo);
    // Whether journal lines post to the sub-account or its balance row holds an
    // amount other than zero: such a sub-account is not to be deleted.
    bool SottocontoMovimentato(const Variant& CodiceGruppo, const Variant& CodiceConto,
                               const Variant& CodiceSottoconto);
    bool ContoConSottoconti(const Variant& CodiceGruppo, const Variant& CodiceConto);
    // The description of a 7-character code; a wrong code warns when Cancel is given
    // and highlights the control when one is given.
    QString GetDescrizioneSottoconto(const Variant& sottoconto, bool* Cancel = nullptr,
                                     modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Opening and current balance, each as an amount and a side ("D", "A" or "").
    QString GetDareAvereSaldoSottoconto(const Variant& sottoconto, Variant& DareAvereIniziale,
                                        Variant& SaldoIniziale, Variant& DareAvereAttuale, Variant& SaldoAttuale);
    bool AzzeraSaldi();
    // The group row's IndDiBilancio as text, or the number 0 when the group has no row.
    Variant GetSezioneBilancio(const Variant& sottoconto);
    bool AzzeraPianoConti();
    bool LocalizzaRamoConto(db::Recordset& T, const Variant& Gruppo, const Variant& Conto);
    bool LocalizzaRamoGruppo(db::Recordset& T, const Variant& Gruppo);
    bool LocalizzaTuttiGruppi(db::Recordset& T);
    // Every code once, with one description.
    bool LocalizzaTutti(db::Recordset& T);
    // The next row whose description holds Testo after the given position (codes
    // compared as whole codes); the codes move to it.
    bool Ricerca(const Variant& Testo, Variant& Gruppo, Variant& Conto, Variant& sottoconto);
    bool ExistSottoconto(const Variant& CodiceGruppo, const Variant& CodiceConto, const Variant& CodiceSottoconto);
};

namespace pianoconti {
// The padded 7-character code of a position: each part's numeric value (0 for a
// part without leading digits) in 2, 2 and 3 digits.
QString CodicePosizione(const Variant& gruppo, const Variant& conto, const Variant& sottoconto);
// The SQL of a row's padded code over the three given column expressions.
QString CodicePaddato(const QString& gruppo, const QString& conto, const QString& sottoconto);
// The three text conditions of a code (CondizioneSQLTesto each), values bound.
void CondizioneCodice(QString& where, std::vector<Variant>& params, const QString& colGruppo,
                      const QString& colConto, const QString& colSottoconto, const Variant& gruppo,
                      const Variant& conto, const Variant& sottoconto);
} // namespace pianoconti

} // namespace ravo
