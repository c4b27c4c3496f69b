// clsScadenze: the due-date archive. The due dates of documents, one row each in
// [Scadenziario], numbered from the counters of [Progressivi Scadenze]; and their
// payments, kept as rows of [Scadenziario Pagamenti] keyed by the due date's
// [Numero Progressivo] and the payment's [Riga]; the paid amount of the due date
// ([Scadenziario].[Importo Pagato]) follows them only when a caller realigns it.
//
// Every member works inside a caller's transaction on both kinds and shows no
// message; database errors reach the caller (EliminaPagamentiEffetto excepted).
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/ResultSet.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ravo {

// The values of SalvaRecordPagamento, in its order.
struct PagamentoDati {
    Variant Numero_progressivo, Riga, Importo_Pagato, Data_pagamento, Descrizione_Pagamento, numeroRegistrazione,
        DataRegistrazione, tipo, Codice_Cliente, Numero_Documento, Serie, Data_Documento, Codice_valuta, Cambio,
        Importo_Documento;
};

// The values of SalvaRecord after its key, in its order.
struct ScadenzaDati {
    Variant Progressivo_Documento, tipo, Data_Scadenza, Tipo_di_Effetto, Nostra_Banca, Codice_Cliente, Ragione_Sociale,
        Indirizzo, Cap, Localita, Provincia, Codice_recap, Codice_Banca, Descrizione_Banca, Codice_Agenzia,
        Descrizione_Agenzia, NumeroDocumento, Serie, DataDocumento, CodiceValuta, Cambio, Importo_Documento,
        Importo_Scadenza, Importo_Pagato, Data_pagamento, Note, Importo_Bollo, Descrizione, Conto_corrente, IBAN, BBAN,
        Distinta, Emesso, Sospeso, Insoluto, Tipo_presentazione, Codice_Banca_Presentazione,
        Codice_Agenzia_Presentazione, Data_presentazione, Contabilizzato, Flag_Unificata, numeroRegistrazione,
        DataRegistrazione, Numero_effetto_insoluto, NumeroDiProtocollo, PA_codice_contratto_1;
};

// One generated due date: 20 cells, field k in cell k - 1 (the due-date window's
// column k - 1). A cell may hold "|" (an account number): read the cells, never
// split the joined text.
struct ScadenzaGenerata {
    QStringList celle;
    // The cells joined, each followed by "|".
    QString Testo() const;
};

// What GeneraScadenze reads, read beforehand by a caller that sends its reads together
// (the e-invoice import, with the supplier's look-ups): with it GeneraScadenze reads
// nothing. importiFissi: SELECT * FROM [Importi Fissi]; pagamento: the row of the
// terms' code (rigaPagamento its row; none: no terms); the counterpart's excluded months
// and day as stored; the decimals of the document's currency.
struct LettureGeneraScadenze {
    std::shared_ptr<const db::ResultSet> importiFissi, pagamento;
    size_t rigaPagamento = 0;
    Variant meseEscluso1, meseEscluso2, scadenzaAl;
    int decimali = 2;
};

// A caller's gate before GeneraScadenze talks to the user (the e-invoice import, which may
// run inside a transaction of its caller's): its messages and its start-date prompt pass
// through it before they show.
struct DialogoGeneraScadenze {
    // Before a message, with its text: False shows none, the generation going on as after its OK.
    std::function<bool(const QString& testo)> messaggio;
    // Before the start-date prompt: False asks nothing, and nothing is generated, as when cancelled.
    std::function<bool()> data;
};

class clsScadenze {
public:
    db::ConnectionPtr cn;

    // ---- Due dates ----
    // The due dates of one document (kind, code, date, series, number; an empty
    // value matches an empty or Null column), by due date; the first is stamped.
    bool LocalizzaRecordDocumento(db::Recordset& T, const Variant& tipo, const Variant& Codice_Cliente,
                                  const Variant& DataDocumento, const Variant& Serie, const Variant& NumeroDocumento,
                                  const Variant& clientID, qint32 hWnd);
    // Whether the document has due dates, read as Connection::AccodaLettura reads: the
    // answer is set when it comes (on the server kind inside a transaction, with the
    // next statement that waits; at once otherwise), left empty when it never came.
    std::shared_ptr<std::optional<bool>> AccodaEsisteDocumento(const Variant& tipo, const Variant& Codice_Cliente,
                                                               const Variant& DataDocumento, const Variant& Serie,
                                                               const Variant& NumeroDocumento);
    // Server kind inside a transaction, in place of that read: the check that the document
    // has none goes with the save's writes, the server refusing the transaction
    // (rifiutata raises) when it has. False elsewhere: the caller reads it.
    bool AccodaVerificaSenzaScadenze(const Variant& tipo, const Variant& Codice_Cliente, const Variant& DataDocumento,
                                     const Variant& Serie, const Variant& NumeroDocumento,
                                     std::function<void()> rifiutata);
    bool LocalizzaRecord(db::Recordset& T, const Variant& Numero_progressivo, const Variant& clientID, qint32 hWnd);
    // The stored due dates of one document as "number|clientName|hWnd", by number,
    // read without stamping: a window compares them with what it loaded to see
    // another holder's change.
    QStringList StatoDocumento(const Variant& tipo, const Variant& Codice_Cliente, const Variant& DataDocumento,
                               const Variant& Serie, const Variant& NumeroDocumento);
    // Adds or updates one due date. Key 0: a new number is taken from the "SCA"
    // counter inside the caller's transaction and written back into
    // Numero_progressivo; the row is only inserted. An existing row bearing another
    // window's stamp is reported changed unless NoPrompt (the window's save routine
    // checked it in its transaction): False with Cancel True.
    bool SalvaRecord(qint32& Numero_progressivo, const ScadenzaDati& valori, const Variant& clientID, qint32 hWnd,
                     bool& Cancel, bool NoPrompt = false);
    // New due dates, only inserted, their numbers taken in one move of the "SCA"
    // counter inside the caller's transaction (as many SalvaRecord with key 0 would
    // take them, in order); a number stored meanwhile under an explicit key is passed
    // over as SalvaRecord passes it. numeri receives the numbers.
    void SalvaRecordNuovi(const std::vector<ScadenzaDati>& valori, std::vector<qint32>& numeri, const Variant& clientID,
                          qint32 hWnd);
    // New due dates whose numbers the caller does not need, each with a document key of
    // its own: the keys in one move of the "DOC" counter, then the numbers in one move of
    // the "SCA" counter, in that order as every save takes them, inside the caller's
    // transaction. On the server kind inside a transaction the counters' moves and the
    // rows are kept (Connection::Accoda) and go with the next statement that waits for an
    // answer, or with the COMMIT: a number stored meanwhile under an explicit key, or one
    // past the long range, fails the transaction (a number taken meanwhile with
    // DuplicateKey: the caller starts its save again). Elsewhere as
    // GetNuoviProgressiviDocumento and SalvaRecordNuovi.
    void AccodaRecordNuovi(std::vector<ScadenzaDati> valori, const Variant& clientID, qint32 hWnd);
    bool CancellaRecord(const Variant& Numero_progressivo);
    // Every due date of the document key; 0 deletes nothing.
    bool CancellaRecordDocumento(const Variant& Progressivo_Documento);
    // The next or previous document in the order code, kind, date, number, series;
    // with only the kind given, the last (next) or the first (previous) document.
    // Found: the five values are rewritten; otherwise False and they stay.
    bool RecordSuccessivo(Variant& tipo, Variant& Codice_Cliente, Variant& DataDocumento, Variant& NumeroDocumento,
                          Variant& Serie);
    bool RecordPrecedente(Variant& tipo, Variant& Codice_Cliente, Variant& DataDocumento, Variant& NumeroDocumento,
                          Variant& Serie);
    bool AzzeraScadenze();
    // A new document key, taken from the "DOC" counter as SalvaRecord takes numbers.
    qint32 GetNuovoProgressivoDocumento(const Variant& clientID = Variant(), qint32 hWnd = 0);
    // quanti document keys in one move of the counter: the first of them, the others
    // following it.
    qint32 GetNuoviProgressiviDocumento(qint32 quanti, const Variant& clientID, qint32 hWnd);
    // The number the next new due date would take; writes nothing.
    qint32 GetNuovoNumeroEffetto();
    bool SetProgressivoScadenze(qint32 Numero_progressivo, const Variant& clientID, qint32 hWnd);
    bool EffettoCollegatoADistinta(const Variant& Numero_progressivo);
    // Locked: paid in part or whole, in a list, issued, unified or posted.
    bool IsScadenzeDocumentoBloccate(const Variant& tipo, const Variant& Codice_Cliente, const Variant& DataDocumento,
                                     const Variant& Serie, const Variant& NumeroDocumento);
    // strStato: one line per reason, each after a carriage return.
    bool IsScadenzaBloccata(const Variant& Numero_progressivo, QString& strStato);
    bool EffettoCollegatoAPrimaNota(qint32 Numero_progressivo, QString* numeroRegistrazione = nullptr);
    // The journal rows that carry the due date lose it; False on any database error.
    bool RimuoviRiferimentoEffettoDaPrimaNota(qint32 Numero_progressivo, qint32& recordsAffected,
                                              const Variant& clientID, qint32 hWnd);
    // The document data of one due date, in a transaction of its own (a savepoint
    // inside the caller's); False when no due date has that number.
    bool UpdateEstremiDoc(const Variant& Numero_progressivo, const Variant& Numero_Documento, const Variant& Serie,
                          const Variant& Data_Documento);

    // ---- Generation ----
    // The instalments of a document from its payment terms, each preceded by one
    // paid row per settlement amount that is not zero. Rows are appended to the
    // caller's list and the index grows by one per row. True when every instalment
    // was generated; False for a payment code without terms, terms whose start rule
    // is unknown, a start date not given, or an error (reported); rows appended
    // before stay. Amounts are Variants read null-safe; the start date of "DD"
    // terms is a_datDataDiversa or, when that is not a date, asked of the user (the date
    // the user gave in *dataChiesta, when given). dialogo, when given, screens every
    // message and the prompt first.
    bool GeneraScadenze(std::vector<ScadenzaGenerata>& Array_Scadenze_Generate, qint32& Indice_Array_Scadenze_Generate,
                        const Variant& a_varTipoCliFor, const Variant& a_varCodiceCliente,
                        const Variant& a_datDataDocumento, const Variant& a_varNumeroDocumento,
                        const Variant& a_varSerieDocumento, const Variant& a_curImportoDocumento,
                        const Variant& a_curIvaDocumento, const Variant& a_curSpeseDocumento,
                        const Variant& a_curAcconto, const Variant& a_curRitenuta1, const Variant& a_curRitenuta2,
                        const Variant& a_curAbbuono, const Variant& a_curOmaggi, const Variant& a_curSplitPayment,
                        const Variant& a_varCodiceValuta, const Variant& a_varCambio,
                        const Variant& a_varCodicePagamento, const Variant& a_varDescrizione,
                        const Variant& a_varContoCorrente, const Variant& a_datDataDiversa = Variant(),
                        const LettureGeneraScadenze* lette = nullptr, QDate* dataChiesta = nullptr,
                        const DialogoGeneraScadenze* dialogo = nullptr);
    // Whether GeneraScadenze on those rows would show a message or ask something (terms
    // whose start rule is unknown, a start date to ask, one instalment where two are due).
    static bool GeneraScadenzeChiede(const LettureGeneraScadenze& lette, const Variant& a_datDataDiversa = Variant());
    // The description of a two-letter payment type, case counting; "" otherwise.
    static QString GetDesTipoPagamento(const Variant& a_varTipo);
    // A whole multiple of 30 greater than 0 (a step of months).
    static bool Multiplo30(const Variant& giorni);

    // ---- Payments ----
    // Adds or updates one payment row. An existing row bearing another window's
    // stamp is reported changed unless NoPrompt: False with Cancel True.
    // NuovoPagamento: the row is numbered by the caller (GetMaxRigaPagamento + 1), a
    // proposal: it is only inserted, and a number taken meanwhile raises the
    // duplicate-key error (3022) for the caller to take the next one. NoPrompt: no
    // check (a window whose save routine checked it in its transaction).
    bool SalvaRecordPagamento(const PagamentoDati& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                              bool NuovoPagamento = false, bool NoPrompt = false);
    // A new payment row of valori.Numero_progressivo, numbered after the highest one
    // (the next number when another workstation took it meanwhile); valori.Riga
    // receives it. Overflow past 32,767 before anything is written. False when
    // SalvaRecordPagamento refused the row.
    bool AggiungiPagamento(PagamentoDati& valori, const Variant& clientID, qint32 hWnd);
    // AggiungiPagamento whose answer nobody waits for: on the server kind inside a
    // transaction the row is kept with Accoda, numbered after the due date's highest by
    // the statement itself, its values as given; no number left past 32,767 fails the
    // transaction with the same overflow. False, nothing kept, elsewhere: the caller
    // calls AggiungiPagamento.
    bool AccodaPagamento(const PagamentoDati& valori, const Variant& clientID, qint32 hWnd);
    // A new payment row of a due date whose row the transaction holds, numbered after
    // its highest and carrying the due date's document (type, customer, number, series,
    // date, currency, exchange rate, amount), read from its row by the same statement:
    // of valori only the payment's own values count. Kept with Accoda after its check
    // (AccodaVerifica): with no such due date, or no number left past 32,767, the
    // transaction fails with what `rifiutato` raises (it must raise).
    void AccodaPagamentoDallaScadenza(const PagamentoDati& valori, const Variant& clientID, qint32 hWnd,
                                      std::function<void()> rifiutato);
    bool CancellaTuttiRecordsPagamento(const Variant& Numero_progressivo);
    bool CancellaRecordPagamenti(const Variant& Numero_progressivo, const Variant& Riga);
    // The payment rows of a due date (or of a registration) by due date and row,
    // each stamped with the caller's pair; False when there is none.
    bool LocalizzaRecordPagamenti(db::Recordset& T, const Variant& Numero_progressivo, const Variant& clientID,
                                  qint32 hWnd);
    bool LocalizzaRecordPagamentiRegistrazione(db::Recordset& T, const Variant& numeroRegistrazione,
                                               const Variant& clientID, qint32 hWnd);
    // The highest row of the due date; 0 without payments.
    qint32 GetMaxRigaPagamento(const Variant& Numero_progressivo);
    qint32 GetMaxRigaScadenzePagamenti(qint32 Numero_progressivo) { return GetMaxRigaPagamento(Variant(Numero_progressivo)); }
    // The sum paid on the due date; 0 without payments, and for key 0 without reading.
    double GetImportoPagatoNumeroProgressivo(const Variant& Numero_progressivo);
    // [Importo Pagato] of the due date set to the sum of its payment rows; False when
    // no due date has that number.
    bool RiallineaImportoPagatoScadenza(Variant Numero_progressivo);
    // Deletes the payments recorded by a registration; recordsAffected receives how
    // many. The paid amounts of their due dates are not realigned here.
    bool CancellaRecordPagamentiRegistrazione(const Variant& numeroRegistrazione, qint32& recordsAffected);
    bool ExistsPagamentiRegistrazione(const Variant& numeroRegistrazione);
    // NumeroRecords (when given) receives the count of the due date's payments.
    bool EffettoCollegatoAScadenzarioPagamenti(qint32 Numero_progressivo, qint32* NumeroRecords = nullptr);
    // Deletes the due date's payments; False on any database error (count unchanged).
    bool EliminaPagamentiEffetto(qint32 Numero_progressivo, qint32& recordsAffected);
    bool AzzeraScadenzePagamenti();
    // Rewrites the document data on the due date's payments in a transaction of its
    // own (the caller holds none); the rows changed.
    qint32 UpdateEstremiDocPagamenti(const Variant& Numero_progressivo, const Variant& Numero_Documento,
                                     const Variant& Serie, const Variant& Data_Documento);
};

} // namespace ravo
