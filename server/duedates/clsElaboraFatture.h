// clsElaboraFatture: the invoices of the sibling sales product ([Fatture]) as the
// posting sees them: the list of every invoice, the two flags this program may
// change (due dates generated, kept in [Stampata]; posted, kept in [Elaborata])
// and the list of the invoices of a period that cannot be posted yet because
// they were never printed.
//
// No member opens a transaction; database and file errors reach the caller.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace ravo {

class clsPrimaNota;
class clsCausaliContabili;
class clsTabRiferimenti;
class clsCodiciIva;
class clsClientiFornitori;
class clsBancheAzienda;
class clsDistinteEffetti;
class clsDistinteBonifici;
class clsSaldaconto;
class clsScadenze;
class clsProgrNumerazione;
namespace modRavoServer { class BarraStato; }
namespace elaborazionefatture { struct Fattura; }

// The VAT table of a document: rows 1 to 5 one VAT code each (row 0 and column 0
// unused; a row whose code is 0 is free). Columns: 1 code as a number, 2 expenses
// assigned, 3 taxable before discounts, 4 rate, 5 VAT, 6 after the customer
// discounts, 7 net taxable.
using TabellaIvaDocumento = std::array<std::array<double, 8>, 6>;

// The values of one journal line of an automatic posting, in the writer's order.
// Amounts are in the document's currency; CambioTmp is document units per account
// unit (0 counts as 1, and is set to 1 here).
struct RigaAutomaticaPrimaNota {
    Variant NumeroRegistrazioneTmp, DataRegistrazioneTmp, TipoRigaIvaNormaleTmp, NumRigaAVideoTmp, DareAvereTmp,
        SottocontoTmp, IndClienteFornitoreTmp, CodClienteFornitoreTmp, DataCompetenzaTmp, CodiceCausaleTmp,
        DescrizioneSupplementareTmp;
    Currency ImportoMovimentoTmp, imponibileTmp;
    Variant CodiceIvaTmp, IndicatoreCliFor_IvaTmp, CodiceCliFor_IvaTmp, TipoRegistroIvaTmp, NumRegistroIvaTmp,
        DataDocumentoTmp, SerieDocumentoTmp;
    qint32 NumeroDocumentoTmp = 0;
    Currency TotaleDocumentoTmp;
    Variant ValutaTmp;
    double CambioTmp = 1;
    qint32 KeyScadenzeTmp = 0, NumeroDiProtocolloTmp = 0;
    QString numeroDocumentoEstesoTmp;
    Variant DataCompetenzaIvaTmp;
    // The decimals of ValutaTmp when the caller has them already (a run writing many
    // rows in one currency); -1: read from the currency table.
    int DecimaliValutaTmp = -1;
};

// The causals and accounts of the invoice posting, as the posting window passes
// them (7-character sub-accounts, causal codes), and its two run settings.
struct ArgomentiElaborazioneFatture {
    Variant avar_DaData, avar_AData, avar_DataContabilizzazione;
    Variant avar_CausaleFatture, avar_CausaleNoteCredito, avar_CausaleIncassi, avar_CausaleOmaggi;
    Variant avar_ClientiStandard, avar_RicaviStandard, avar_RicaviAccessori;
    Variant avar_IvaVendite, avar_IvaCorrispettiviScorporo, avar_IvaSospensione, avar_IvaEsigDiff;
    Variant avar_SottocontoCassa, avar_SottocontoImponibileOmaggi, avar_SottocontoIvaOmaggi;
    Variant avar_SottIVASplitPaymentVend, avar_CausaleSplitPayment;
    Variant avar_SottocontoRitenuteSubite, avar_CausaleRitenuteSubite;
    Variant avar_SottocontoAbbuoni, avar_CausaleAbbuoni;
    // 1: the accessory revenues each on its own account; anything else: all on avar_RicaviAccessori.
    Variant avar_TipoContabRicAcc;
    Variant avar_SottRicaviAccessori2, avar_SottRicaviSpeseIncasso, avar_SottRicaviSpeseTrasporto, avar_SottRicaviBolli;
    // Each entry dated on its document's date instead of avar_DataContabilizzazione.
    bool bool_ContabilizzaDataFattura = false;
};

class clsElaboraFatture {
public:
    db::ConnectionPtr cn;

    // Writes into nomeFile (replacing it) the invoices dated from avar_DaData to
    // avar_AData that are neither printed nor posted, kinds 8 to 11 left out, by
    // number and series. None: False, and the file is not touched.
    bool PresentiFattureNonStampate(const Variant& avar_DaData, const Variant& avar_AData, const QString& nomeFile);

    // Every invoice, all columns, by number and series (T is read-only, the caller
    // closes it); True when there is at least one.
    bool LocalizzaTuttiRecordFatture(db::Recordset& T);

    // The flags of the invoices of that number (empty: 0 or Null) and series (empty:
    // empty or Null). With DataDocumento given, only the invoice of that date: the
    // same number and series come back every year; Null: only those without a date.
    // NomeTabella is not used.
    // True when at least one row changed.
    // Due dates generated: [Stampata] '1' for True, a single blank for False.
    bool Aggiorna_Campo_Generato_Scadenze(const QString& NomeTabella, const Variant& NumeroDocumento,
                                          const Variant& SerieDocumento, bool Stato,
                                          const Variant& DataDocumento = Variant());
    // Posted: [Elaborata] 1 or 0.
    bool Aggiorna_Campo_Fattura_Elaborata(const QString& NomeTabella, const Variant& NumeroDocumento,
                                          const Variant& SerieDocumento, bool Stato,
                                          const Variant& DataDocumento = Variant());

    // A line of the unprinted-invoice list: "Fattura n. ", number and series each
    // right-aligned in 6, " del ", the date as dd/mm/yyyy ("00.00.0000" without one).
    static QString RigaFatturaNonStampata(const Variant& numero, const Variant& serie, const Variant& data);

    // ---- Retail receipts posting ----
    // Posts the takings of the warehouse causal dated in the range and not yet
    // posted: one receipts entry per day, currency and rate (cash in debit for the
    // gross, revenue in credit for the taxable, VAT by code on the VAT account, the
    // document number the next of the causal's register), each with the flags of its
    // lines in one transaction. A line whose amount includes VAT under a code not in
    // the VAT table is neither posted nor flagged; the run lists such lines at its
    // end, then shows the count. Errors roll back the entry under way and reach the
    // caller (the entries before it stay).
    void ElaboraScontrini(modRavoServer::BarraStato* objFormAttiva, clsProgrNumerazione& objProgrNumerazione,
                          clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
                          const Variant& avar_DaData, const Variant& avar_AData,
                          const Variant& causale_magazzino_corrispettivi, const Variant& ContoPrimaNota_ContoCassa,
                          const Variant& ContoPrimaNota_RicaviStandard,
                          const Variant& CodiceCausale_CorrispettiviScorporo, const Variant& ContoPrimaNota_IVA,
                          const Variant& clientID, qint32 hWnd);
    // Flags the day's lines of the causal not yet flagged (only those of that currency
    // and rate when CodiceValuta is given; a Null rate counts 1), leaving out those
    // whose amount includes VAT under an unknown code. True when a line changed.
    bool Aggiorna_Campo_Movimento_Elaborato_Scontrino(const Variant& DataRegistrazione,
                                                      const Variant& causale_magazzino_corrispettivi,
                                                      const Variant& CodiceValuta = Variant(),
                                                      const Variant& Cambio = Variant());

    // ---- Invoice posting ----
    // Posts the printed, not yet posted invoices and credit notes dated in the range
    // (kinds 8 to 11 left out), by number and series: one main entry each (customer,
    // revenues by account, accessory revenues, split payment, VAT by code), then the
    // settlement entries of the amounts settled within it (split payment, advance,
    // two withholdings, write-off, gifts) each with its payment on the document's
    // due date; the document's due dates receive the main registration and the
    // invoice is flagged posted. Each document is one transaction: a refusal or an
    // error rolls it back (the error reported with its number) and the run goes on.
    // The document's messages show after its commit or rollback; the run ends with
    // the count. objSaldaconto is not used. Caption titles the empty-selection message.
    void ElaboraFatture(modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota,
                        clsCausaliContabili& objCausaliContabili, clsClientiFornitori& objClientiFornitori,
                        clsSaldaconto* objSaldaconto, clsScadenze& objScadenze, clsTabRiferimenti& objTabRiferimenti,
                        clsCodiciIva& objCodiciIVA, const ArgomentiElaborazioneFatture& rif, const Variant& clientID,
                        qint32 hWnd, const QString& Caption = QStringLiteral("Elaborazione fatture"));
    // About how many invoices the invoice posting reads at a time (a number's invoices
    // come together), so that its memory does not grow with the period's invoices.
    int FatturePerLettura = 256;

    // ---- Bill posting ----
    // Posts the customer bills ("RB", "TR", "AB", "RI" in this order) whose document
    // date is in the range, not posted, suspended or cancelled by a unification: an
    // issue entry each (customer to the portfolio account, or in direct mode only
    // bills in a list, to the bank), the due date paid and flagged. In portfolio mode
    // the issued lists dated from avar_DaData on become presentation entries. Each
    // entry is one transaction; its warnings show after it. Ends with the count.
    // A database error rolls back the entry under way and reaches the caller.
    void ElaboraEffetti(modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota,
                        clsCausaliContabili& objCausaliContabili, clsClientiFornitori& objClientiFornitori,
                        clsTabRiferimenti* objTabRiferimenti, clsBancheAzienda& objBancheAzienda,
                        clsDistinteEffetti& objDistinteEffetti, clsSaldaconto& objSaldaconto,
                        clsScadenze& objScadenze, const Variant& avar_DaData, const Variant& avar_AData,
                        const Variant& avar_DataContabilizzazione, const Variant& avar_ClientiStandard,
                        const Variant& avar_FornitoriStandard, const Variant& CodiceCausale_PresentazioneEffetti,
                        const Variant& CodiceCausale_EmissioneEffetti,
                        const Variant& ContoPrimaNota_ContoRicevuteBancarie,
                        const Variant& ContoPrimaNota_ContoEffettiAttivi, const Variant& ContoPrimaNota_ContoBanca,
                        const Variant& ContoPrimaNota_ClientiContoRID, const Variant& ContoPrimaNota_ClientiContoAvvisi,
                        bool bool_ContabilizzaDataFattura, bool bool_ContabilizzazioneDiretta, const Variant& clientID,
                        qint32 hWnd);

    // ---- The journal row writer and the document VAT table ----
    // Stores one line through objPrimaNota.SalvaRecord: amounts divided by the rate
    // and rounded to the account's decimals, their currency copies rounded to the
    // currency's, the causal's operativity in the flags text, the description cut
    // to 20. NuovaRegistrazione: the line is only inserted (a stored key raises the
    // duplicate-key error for the caller to take the next number). Opens no
    // transaction; errors reach the caller.
    void ScriviRecordPrimaNota(clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
                               RigaAutomaticaPrimaNota& riga, const Variant& clientID, qint32 hWnd,
                               bool NuovaRegistrazione = false);
    // Applies the cascading discounts, spreads the expenses over the codes, places
    // the collection expenses and the stamp duty, computes each code's VAT: the net
    // taxable, the share of the expenses and the VAT each worked out exactly and
    // rounded once to the amount decimals of the currency (the account's without
    // one). False,
    // with the warning in avvisi, when a sixth code would be needed: the VAT is then
    // not computed and the caller rejects the document.
    bool CompletaTabellaIva(clsTabRiferimenti& objTabRiferimenti, clsCodiciIva& objCodiciIVA,
                            TabellaIvaDocumento& TabellaIVA, double ScontoCliente1, double ScontoCliente2,
                            double ScontoPagamento, const Currency& SpeseIncasso, const Currency& SpeseTrasporto,
                            const Currency& SpeseAccessorie, const Currency& TotaleRighe, const Currency& Bolli,
                            AvvisiDifferiti& avvisi, const Variant& codiceValuta = Variant());
    // Adds one code into TabellaIvaRiepilogata (a code already there accumulates and
    // keeps its first rate). False, the table unchanged, when a sixth code would be needed.
    bool CompilaTabellaIvaRiepilogata(double codice, double aliquota, double ImponibileNettoSconti, double imposta,
                                      double SpeseRipartite);
    TabellaIvaDocumento TabellaIvaRiepilogata{};

    // ---- Posting flags and document look-ups ----
    // Posted flag of a due date; True when a row changed.
    bool Aggiorna_Campo_Effetto_Contabilizzato(const Variant& Numero_progressivo, bool Stato);
    // Posted flag and registration of a customer effect list; True when a row changed.
    bool Aggiorna_Campo_Distinta_Contabilizzata(const Variant& Numero_Distinta, bool Stato,
                                                const Variant& numeroRegistrazione, const Variant& DataRegistrazione);
    // The registration ("00000") written into every due date of the document; True
    // when there was one.
    bool UpdateDatiRegistrazioneInScadenza(const Variant& tipo, const Variant& Codice_Cliente,
                                           const Variant& DataDocumento, const Variant& Serie,
                                           const Variant& NumeroDocumento, const Variant& numeroRegistrazione,
                                           const Variant& DataRegistrazione);
    // The due date of a document with that payment type, amount and note (an empty
    // value matches empty or Null); 0 when none.
    qint32 GetNumeroScadenzaAcconto(const Variant& tipo, const Variant& Codice_Cliente, const Variant& DataDocumento,
                                    const Variant& Serie, const Variant& NumeroDocumento, const Variant& TipoEffetto,
                                    const Variant& ImportoEffetto, const Variant& Note);

    // The same due date taken without a read from `scadenze` (due dates read before, by
    // the names of their columns, the amount rounded to 4 decimals): on the server kind
    // inside a transaction the server checks in its flight that the read finds that one
    // still (or none), and refuses the transaction otherwise (DuplicateKey with
    // letture::kPrevisioneRifiutata, `rifiutata` run first). -1, nothing sent, elsewhere:
    // the caller reads it.
    qint32 ScadenzaAccontoVerificata(const db::ResultSet& scadenze, const Variant& tipo, const Variant& Codice_Cliente,
                                     const Variant& DataDocumento, const Variant& Serie, const Variant& NumeroDocumento,
                                     const Variant& TipoEffetto, const Variant& ImportoEffetto, const Variant& Note,
                                     std::function<void()> rifiutata);

    // ---- Write-off ----
    // Writes off the residual of one due date: line 1 the customer or supplier
    // ("Abbuono"), line 2 the write-off account ("Abbuoni"), the amount recorded as a
    // payment on the due date (negative when the write-off side is "A") and its paid
    // amount realigned with its payment rows, the counters. One transaction (a
    // savepoint inside the caller's), the number taken under the journal counters'
    // lock. The registration number; 0, nothing written, when the due date does not
    // exist, or is neither a customer's nor a supplier's (with a warning in avvisi).
    // Warnings go to avvisi, for the caller to show after its transaction.
    qint32 ContabilizzaAbbuono(modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota,
                               clsCausaliContabili& objCausaliContabili, clsClientiFornitori& objClientiFornitori,
                               clsSaldaconto& objSaldaconto, clsScadenze& objScadenze,
                               const Variant& avar_ClientiStandard, const Variant& avar_FornitoriStandard,
                               qint32 Numero_Progressivo_Scadenza_Partenza, const Currency& ImportoRegistrazione,
                               const Variant& CodiceCausaleAbbuoni, const Variant& ContoPrimaNota_Abbuoni,
                               const QString& DareAvere_CliFor, const QString& DareAvere_Abbuono,
                               const Variant& clientID, qint32 hWnd, AvvisiDifferiti& avvisi);

    // ---- Supplier transfer list ----
    // Posts one list into one registration dated on its execution date: a debit per
    // due date (its amount transferred, at its own rate), the commissions (when not
    // 0) and the bank credit of their sum in the account currency; each due date
    // paid by "Bonifico" (raised by the amount, so its paid amount reaches the due
    // amount) and flagged posted; the list flagged posted with the registration.
    // One transaction, numbered under the journal counters' lock; warnings after it.
    // The rows written; 0 with the message when nothing is left to post.
    // numeroNuovaRegistrazione receives the number (the next one when nothing posted).
    qint32 ContabilizzaDistintaBonifici(modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota,
                                        clsCausaliContabili& objCausaliContabili,
                                        clsClientiFornitori& objClientiFornitori, clsTabRiferimenti* objTabRiferimenti,
                                        clsBancheAzienda& objBancheAzienda, clsDistinteBonifici& objDistinteBonifici,
                                        clsSaldaconto& objSaldaconto, clsScadenze& objScadenze,
                                        const Variant& Numero_Distinta, const Variant& avar_ClientiStandard,
                                        const Variant& avar_FornitoriStandard,
                                        const Variant& CodiceCausale_BonificiFornitori,
                                        const Variant& ContoPrimaNota_ContoBanca,
                                        const Variant& ContoPrimaNota_CommissioniBancarie,
                                        const Currency& commissioniBancarie, Variant& numeroNuovaRegistrazione,
                                        const Variant& clientID, qint32 hWnd);
    // "Bon.FT " + number + "/" series + " " + date as dd/mm/yy; without a number
    // "Bon.FT " + the date.
    static QString DescrizioneBonifico(const Variant& NumeroDocumento, const Variant& Serie, const Variant& DataDocumento);

    // A line without VAT of an automatic entry: register "0" "00", accrued on the
    // registration date, document dated on it, in the account currency.
    static RigaAutomaticaPrimaNota RigaSenzaIva(qint32 numero, const Variant& data, int n, const char* dareAvere,
                                                const QString& conto, const Variant& causale,
                                                const QString& descrizione, const Currency& importo);

private:
    // One new registration in a transaction of its own (a savepoint inside the
    // caller's): its number taken inside it under the journal counters' lock, then
    // `scrivi`; committed when it answers True, rolled back otherwise or on an error.
    // A number stored meanwhile by another workstation starts it again with the next
    // one (avvisi emptied). The number, or 0 when `scrivi` refused.
    // `presa`, when given, runs under the counters' lock before the number is read:
    // what it keeps with Accoda goes to the server with the number's read.
    qint32 NuovaRegistrazione(clsPrimaNota& objPrimaNota, AvvisiDifferiti& avvisi,
                              const std::function<bool(qint32 numero)>& scrivi,
                              const std::function<void()>& presa = {});
    // Flags a bill posted inside the entry's transaction while it is not posted and
    // nothing of it is paid, kept to go with the next statement; `prese` receives the
    // rows it flagged when its answer comes. With `rifiutata`, on the server kind, the
    // server itself refuses the transaction when the bill cannot be taken (DuplicateKey,
    // *rifiutata set), so the entry needs no answer before its COMMIT.
    void PrendiEffetto(qint32 numero, long& prese, bool* rifiutata = nullptr);
    // On the server kind, the customer's account a bill's entry takes as its selection
    // read it, checked by the server in the entry's flight: changed meanwhile, the entry
    // is refused (DuplicateKey, rifiutata set) and made again with the account read.
    void VerificaSottocontoCliente(const QString& codice, bool trovato, const Variant& sottoconto, bool& rifiutata);
    // Why the bill could not be taken (avvisi): it is gone, posted or paid meanwhile.
    void EffettoNonPreso(qint32 numero, AvvisiDifferiti& avvisi);
    // condizione: a further condition on the row (the update then claims it only
    // while the condition holds).
    bool aggiornaFlag(const QString& assegnazione, const Variant& valore, const Variant& NumeroDocumento,
                      const Variant& SerieDocumento, const Variant& DataDocumento, const QString& condizione = QString());
    // Claims an invoice for its posting inside the caller's transaction ([Elaborata]
    // from 0 to 1, the row held to its end). The file kind answers at once (False:
    // posted already). The server kind keeps the claim, with the row's check, for the
    // next statement that waits for an answer or the COMMIT, and answers True: a row
    // posted already then raises FatturaGiaContabilizzata there, and nothing commits.
    struct FatturaGiaContabilizzata {};
    bool PrenotaFattura(const Variant& NumeroDocumento, const Variant& SerieDocumento, const QDate& DataDocumento);
    // The invoice of f's number, series and date read again in the caller's transaction,
    // into f, as the run reads one; False when no row has them any more (the claim finds
    // none either).
    bool RileggiFattura(elaborazionefatture::Fattura& f);
    // On the server kind inside the document's transaction: the header as the run read it
    // (every column the posting takes, still one it posts), checked by the server in the
    // document's flight; queued after the claim it holds under the claim's lock to the
    // COMMIT. Changed meanwhile, the transaction fails (DuplicateKey, rifiutata set) and
    // the document is made again on the header read in its transaction. False, nothing
    // sent, where it cannot be checked so: the caller reads the header.
    bool VerificaFattura(const elaborazionefatture::Fattura& f, bool& rifiutata);
    // UpdateDatiRegistrazioneInScadenza whose answer nobody waits for: on the server
    // kind sent with the next statement that waits for one, or with the COMMIT.
    void AccodaDatiRegistrazioneInScadenza(const Variant& tipo, const Variant& Codice_Cliente,
                                           const Variant& DataDocumento, const Variant& Serie,
                                           const Variant& NumeroDocumento, const Variant& numeroRegistrazione,
                                           const Variant& DataRegistrazione);
};

} // namespace ravo
