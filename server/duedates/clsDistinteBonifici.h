// clsDistinteBonifici: the lists of credit transfers to suppliers ([Distinte
// Bonifici] headers, [Distinte Bonifici Righe] rows) and the marks they leave on
// the supplier due dates: presented in list n, issued to the bank. Besides keeping
// the lists: the due dates that can still be listed, with what is left to pay on
// each; the data set of the bank files; the header data of the posting.
//
// A supplier due date is "FO" or "F"; it is listed for what is left to pay on it
// (due less paid, a negative amount): the selection, the rows, the issue data set
// and the posting carry that residual in the column [Importo Scadenza].
//
// No member opens a transaction or shows a message; database errors reach the
// caller. Booleans are written 1/0, every value bound.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsDistinteBonifici {
public:
    db::ConnectionPtr cn;

    // Highest list number, 0 when there is none.
    qint32 GetMaxDiNumeroDistinta();
    // "dd/mm/yyyy", "" when the list or the date is missing.
    QString GetDataDistinta(const Variant& Numero_Distinta);
    QString GetDataEsecuzione(const Variant& Numero_Distinta);
    // Trimmed, "" when missing.
    QString GetSottocontoBancaDistinta(const Variant& Numero_Distinta);
    // Frees every due date that is a row of the list.
    void SmarcaPresentazioneDistintaTutteLeRighe(const Variant& Numero_Distinta);
    // State True marks the due date presented in list Progressivo_Distinta (bank,
    // agency, date) only while it is in no list or already in that one; False frees
    // it. True when the due date was marked or freed; False when it does not exist
    // or (marking) another list holds it. The number is written back as a long.
    bool AggiornaFlagPresentatoInDistinta(Variant& Numero_progressivo, bool Stato, const Variant& Codice_Banca_Presentazione,
                                          const Variant& Codice_Agenzia_Presentazione, const Variant& Data_presentazione,
                                          const Variant& Progressivo_Distinta);
    // The header. NuovaDistinta (the window's list was new when loaded): only
    // inserted, a number stored meanwhile raises the duplicate-key error (3022).
    // Otherwise added or updated; another window's stamp is reported changed (False,
    // Cancel True, nothing written) unless NoPrompt.
    bool SalvaRecord(const Variant& Numero_Distinta, const Variant& Data_Distinta, const Variant& Data_Esecuzione,
                     const Variant& Codice_Banca, const Variant& Codice_Agenzia, const Variant& ImportoLimiteBO,
                     const Variant& DataLimiteBO, const Variant& ImportoDistinta, bool EffettiEmessi, bool Contabilizzata,
                     const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                     const Variant& SottocontoBanca, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NuovaDistinta = false, bool NoPrompt = false);
    // Adds one row (always a new one) with the amount transferred (Null: the due
    // date's residual now).
    bool SalvaRecordRighe(const Variant& Numero_Distinta, const Variant& Progressivo_Riga,
                          const Variant& Numero_progressivo, const Variant& Tipo_effetto, const Variant& clientID,
                          qint32 hWnd, const Variant& Importo = Variant());
    bool CancellaRecordRighe(const Variant& Numero_Distinta);
    bool CancellaRecord(const Variant& Numero_Distinta);
    bool ExistNumeroDistinta(const Variant& Numero_Distinta);
    // Any due date of the list issued.
    bool ExistEffettiEmessiDistinta(const Variant& Numero_Distinta);
    // The lowest (blank) or the next lower / the highest (blank) or the next higher
    // number, written back; False, the argument unchanged, when there is none.
    bool RecordPrecedente(Variant& Numero_Distinta);
    bool RecordSuccessivo(Variant& Numero_Distinta);
    // The header opened for the caller and stamped; True when it exists.
    bool LocalizzaRecord(db::Recordset& T, const Variant& Numero_Distinta, const Variant& clientID, qint32 hWnd);
    // The rows with their due dates (a row whose due date is gone keeps Null due-date
    // columns), by row; True when the list has rows. The fifteen grid columns.
    bool LocalizzaRecordRighe(db::Recordset& T, const Variant& Numero_Distinta);
    // The supplier due dates of that type of effect due by the limit that can still
    // be listed (amount left below 0, not suspended, in no list, Flag Unificata 0 or
    // 1), by due date and supplier; the fifteen grid columns.
    bool LocalizzaEffettiDaEmettere(db::Recordset& T, const Variant& Tipo_di_Effetto, const Variant& Data_Scadenza_Limite);
    // The data set of the bank files, 43 named columns, by row. The file writers read
    // it once from start to end: forward-only, it streams instead of being held whole.
    bool LocalizzaEffettiEmissione(db::Recordset& T, const Variant& Numero_Distinta,
                                   db::CursorType cursore = db::CursorType::Static);
    // The company's name, address, postcode, town and "(province)".
    void GetDatiAzienda(QString& Ragione_Sociale, QString& Indirizzo, QString& Cap, QString& Citta, QString& Provincia);
    // What is left to list of that type of effect, each converted at its own rate
    // (0 or Null as 1); Empty... a Variant holding the integer 0 when nothing qualifies.
    Variant GetResiduiTipoEffetto(const Variant& Tipo_di_Effetto);
    bool LocalizzaDatiBancaAzienda(const Variant& Codice_Banca, const Variant& Codice_Agenzia, QString& Descrizione,
                                   QString& codice_ABI, QString& codice_CAB);
    bool GetDatiBancaAgenziaPresDistintaBonifici(const Variant& Numero_Distinta, QString& Codice_Banca_Presentazione,
                                                 QString& Codice_Agenzia_Presentazione);
    // [Emesso] of the list's due dates; True when one changed.
    bool AggiornaFlagEffettiEmessi(const Variant& Numero_Distinta, bool Stato);
    bool AggiornaEffettiEmessiInDistinta(const Variant& Numero_Distinta, bool Stato);
    // [Contabilizzata] of the header, with the registration when given.
    bool AggiornaDistintaContabilizzata(const Variant& Numero_Distinta, bool Stato,
                                        const Variant& numeroRegistrazione = Variant(),
                                        const Variant& DataRegistrazione = Variant());

    // What is left to pay on a due date, as the lists read it.
    static QString SqlResiduo(const QString& alias);
    // The IBAN a due date is paid to: its own (head and BBAN), else its supplier's.
    static QString IbanBeneficiario(const QString& ibanScadenza, const QString& ibanFornitore) {
        return ibanScadenza.isEmpty() ? ibanFornitore : ibanScadenza;
    }
    // The beneficiary's "ABI/CAB", as a list's row shows it and its file writes it:
    // the bank's ABI and the branch's CAB; when the tables lack either, the two an
    // Italian IBAN holds, taken when it is of the same bank (or the bank has no ABI);
    // otherwise what the tables give (the ABI alone, or nothing). An IBAN whose check
    // digits or CIN fail, or another country's, holds no ABI or CAB here.
    static QString AbiCabBeneficiario(const QString& abiBanca, const QString& cabAgenzia, const QString& iban);
    // The beneficiary's account number, as a list's row shows it and its file writes it:
    // the due date's own; without one, the account an Italian IBAN holds (its last 12
    // characters), so that the account the file names and its IBAN are one account;
    // none from an IBAN whose check digits or CIN fail, nor from another country's.
    static QString ContoBeneficiario(const QString& contoScadenza, const QString& iban);
    // A due date as a refusal names it: "scadenza n. 12 del 30/04/2024" (without a date
    // when it has none).
    static QString NomeScadenza(const Variant& numero, const Variant& data);
};

} // namespace ravo
