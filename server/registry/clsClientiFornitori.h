// clsClientiFornitori: the customer and supplier archives, two tables of one layout
// ([Anagrafica Clienti] for "C", [Anagrafica Fornitori] for "F"), keyed by
// [Codice Cliente]: the row in five blocks, each saved by its own member, the six
// ledger balances, and the look-ups of the other windows and services.
//
// Every member works inside a caller's transaction on both kinds; the class opens
// none. A block over a row another window stamped is reported changed (False,
// Cancel True) unless NoPrompt; the window's save routine checks the row under the
// lock, asks once with no transaction open, and saves every block with NoPrompt true.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <vector>

namespace ravo {

// The block of SalvaRecord, in its order (terms and commercial data).
struct CliForDatiCommerciali {
    Variant Codice_Cliente, CodiceIva, Descrizione_Iva, aliquota, Numero_Esenzione, Data_Esenzione,
        Protocollo_Esenzione, Codice_Zona, Codice_Sottozona, Descrizione_Zona, Descrizione_Sottozona, CodiceGruppo,
        Codice_Pagamento, Descrizione_Pagamento, Mese_Escluso_1, Mese_Escluso_2, Scadenza_al, Codice_Banca,
        Descrizione_Banca, Codice_Agenzia, Descrizione_Agenzia, numero_C_C, IBAN, BBAN, Numero_Listino,
        Descrizione_Listino, CodiceValuta, Sconto_, Sconto2_, Saldo, Fido, Scaglione_provvigioni,
        Scaglione_provvigioni_subagente, Provvigioni_su_ricavo, Cod_agente, Rag_agente, Cod_Subagente, Rag_Subagente,
        Addebito_spese_incasso, Addebito_bolli_in_fattura, Scorporo_iva, Fattura_riepilogativa, Stampa_prezzi_in_DDT,
        No_stampa_codart_docven, Gestione_ultimi_prezzi, Proposta_ultimi_prezzi, Note_su_documenti_vendita, Note2,
        ContrCostoRic, SottocontoApparten, Tipo_soggetto_allegati, No_su_allegati_IVA, Lingua, NumeroIscrizioneAlbo;
};

// The block of SalvaRecordDatiAnagrafici, in its order. Password_Web is the clear
// value: it is stored protected with the company key (core/SegretiAzienda.h).
struct CliForDatiAnagrafici {
    Variant Codice_Cliente, Ragione_Sociale, Ragione_Sociale_2, Indirizzo, Cap, Località, Provincia, Telefono, Fax,
        Cellulare, Telefono2, Fax2, Cellulare2, Partita_IVA, Codice_Nazione, Codice_Fiscale, Persona_Fisica,
        Richiesta_trattamento_dati, Autorizzazione_trattamento_dati, Codice_selezione, Libero1, Libero2, Libero3,
        Libero4, Libero5, Libero6, Libero7, Libero8, Libero9, Libero10, Contatto, E_mail, PEC, Sito_Web, User_Web,
        Password_Web, Cognome, Nome, Località_nascita, Provincia_nascita, Nazione_nascita, Nazione_domicilio,
        Data_nascita, Sesso, Note, Obsoleto;
};

// The block of SalvaRecordDatiTrasporto, in its order.
struct CliForDatiTrasporto {
    Variant Cod_Aspetto_Beni, Des_Aspetto_Beni, Cod_Porto, Des_Porto, Cod_Mezzo, Des_Mezzo, Mezzo_di_trasporto,
        Cod_Vettore, Rag_Vettore, Codice_Banca_Azienda, Codice_Agenzia_Azienda, FlagVettore;
};

// The values of SalvaRecord2, in its order.
struct CliForDatiRecord2 {
    Variant ScontoArticolo_, Sconto2Articolo_, Codice_Univoco_PA, IndModalitaCorrisp, IndTipoSoggettoFE;
};

// The six balances of SalvaRecordSaldi, in its order.
struct CliForSaldi {
    Variant SaldoInizPeriodo, SaldoDarePeriodo, SaldoAverePeriodo, SaldoInizProgress, SaldoDareProgress,
        SaldoAvereProgress;
};

// Indicators other than "C" and "F" raise RuntimeError 5 before any statement, except
// where a member says it gives its default.
class clsClientiFornitori {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                         const Variant& clientID, qint32 hWnd);
    // The six balances, for editing; no stamp.
    bool LocalizzaRecordSaldi(db::Recordset& T, const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                              const Variant& clientID, qint32 hWnd);
    // aliquota is stored as a Double (0 for "" and Null). A value a column cannot hold
    // (a date that is no date) raises before the block is written.
    bool SalvaRecord(const Variant& IndClienteFornitore, const CliForDatiCommerciali& valori,
                     const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    bool SalvaRecord2(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                      const Variant& ScontoArticolo_, const Variant& Sconto2Articolo_,
                      const Variant& Codice_Univoco_PA, const Variant& IndModalitaCorrisp,
                      const Variant& IndTipoSoggettoFE, const Variant& clientID, qint32 hWnd, bool& Cancel,
                      bool NoPrompt = false);
    // Overwrites the six balances (a Variant holding the Boolean result).
    Variant SalvaRecordSaldi(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                             const Variant& SaldoInizPeriodo, const Variant& SaldoDarePeriodo,
                             const Variant& SaldoAverePeriodo, const Variant& SaldoInizProgress,
                             const Variant& SaldoDareProgress, const Variant& SaldoAvereProgress,
                             const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // Without the company key here, Password Web keeps its stored value.
    bool SalvaRecordDatiAnagrafici(const Variant& IndClienteFornitore, const CliForDatiAnagrafici& valori,
                                   const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // FlagVettore is stored as a Single (True is -1).
    bool SalvaRecordDatiTrasporto(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                  const CliForDatiTrasporto& valori, const Variant& clientID, qint32 hWnd,
                                  bool& Cancel, bool NoPrompt = false);
    // The five blocks of one code with one read and one write of its row, leaving it
    // as SalvaRecordDatiAnagrafici, SalvaRecord, SalvaRecord2, SalvaRecordDatiTrasporto
    // and SalvaRecordSaldi one after the other would (for an import, which saves
    // whole records). The row is the one of Codice_Cliente; the blocks' own codes are
    // not read. Another window's stamp is reported changed once; with NoPrompt the
    // row is written without being read first.
    bool SalvaRecordCompleto(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                             const CliForDatiAnagrafici& anagrafici, const CliForDatiCommerciali& commerciali,
                             const CliForDatiRecord2& record2, const CliForDatiTrasporto& trasporto,
                             const CliForSaldi& saldi, const Variant& clientID, qint32 hWnd, bool& Cancel,
                             bool NoPrompt = false);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    bool RecordSuccessivo(const Variant& IndClienteFornitore, Variant& Codice_Cliente);
    bool RecordPrecedente(const Variant& IndClienteFornitore, Variant& Codice_Cliente);
    // The highest code as "000000" (the window adds one); "000000" on an empty archive.
    Variant GetMaxCodice(const Variant& IndClienteFornitore);
    // "" for a bad indicator.
    Variant GetContropartitaCostoRicavo(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetSottocontoCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    // The sub-account, the name and the cost/revenue counterpart of a code in one
    // read, as the three single reads give them ("" for Null and for a missing row),
    // and the rest of the header as GetIntestazioneCliFor gives it.
    struct ContiCliFor {
        Variant sottoconto{QString()}, ragioneSociale{QString()}, contropartita{QString()};
        Variant indirizzo{QString()}, cap{QString()}, localita{QString()}, provincia{QString()};
    };
    ContiCliFor GetContiCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    // Opening and current balance, without sign, with their sides "D", "A" or "".
    void GetDareAvereSaldoClienteFornitore(Variant IndClienteFornitore, Variant Codice_Cliente,
                                           Variant& DareAvereIniziale, Variant& SaldoIniziale,
                                           Variant& DareAvereAttuale, Variant& SaldoAttuale);
    // SottocontoApparten Empty = omitted; given, a row of another sub-account does
    // not count. False for a bad indicator.
    bool ExistClienteFornitore(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                               const Variant& SottocontoApparten = Variant());
    // "" for a bad indicator.
    Variant GetPagamentoCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetAgenteCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetValutaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetBancaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetIBANCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetBBANCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetAgenziaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetContoCorrenteCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    // The name; a missing code (or one of another sub-account) gives "" and, when not
    // empty, the warning (with Cancel, title "Clienti/Fornitori") and the highlight.
    Variant GetRagioneSocialeCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                    const Variant& SottocontoApparten = Variant(), bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // The name for a print: "" for a missing code or an indicator other than "C"
    // and "F" (no query then), never a warning.
    static Variant RagioneSocialeSilenziosa(const db::ConnectionPtr& cn, const Variant& IndClienteFornitore,
                                            const Variant& Codice_Cliente);
    Variant GetLocalitàCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    bool GetIntestazioneCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                               Variant& Ragione_Sociale, Variant& Indirizzo, Variant& Cap, Variant& Località,
                               Variant& Provincia);
    // Every balance of both archives to 0, in two statements (customers first).
    Variant AzzeraSaldi();
    // "C" when the first four characters of the sub-account equal elements 1 to 5 of
    // the customer groups, else "F" for the supplier groups, else "". Element 0 is
    // never read.
    Variant GetTipoSottoconto(const Variant& sottoconto, const std::vector<Variant>& str_GruppiContiClienti,
                              const std::vector<Variant>& str_GruppiContiFornitori);
    Variant GetParametriPredefinitiCliFor();
    bool AzzeraClienti();
    bool AzzeraFornitori();
    // Another subject of the same archive with this exact value; "" gives False
    // without a query, and so does a bad indicator.
    bool ExistPartitaIVA(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                         const Variant& Partita_IVA);
    bool ExistCodiceFiscale(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                            const Variant& Codice_Fiscale);
    Variant GetNazioneCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    Variant GetCodiceFiscaleCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    // 0 for Null and for a missing row.
    double GetFidoCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente);
    bool GetDatiAnagraficiCompletiCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                         QString& Ragione_Sociale, QString& Ragione_Sociale_2,
                                         QString& Codice_Fiscale, QString& Partita_IVA, QString& Indirizzo,
                                         QString& Cap, QString& Località, QString& Provincia);
    // Missing row: "0", "", "", "", "1", "", "" and False; a Null Sesso reads "F".
    bool GetDatiPersonaFisicaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                    QString& IndPersonaFisica, QString& Nome, QString& Cognome,
                                    QString& DataDiNascita, QString& Sesso, QString& LuogoDiNascita,
                                    QString& ProvinciaDiNascita);
};

} // namespace ravo
