// clsPrimaNota: the journal ([Prima Nota], one row per line of a registration),
// the balance posting that keeps [Saldi Piano Dei Conti] and the customer and
// supplier balances in step with every stored line, the registration numbering
// and the counters that follow a save.
//
// Balances move in single statements, so two workstations posting to the same
// account never fail each other's save. Every line records in the third flag of
// Stringa10indicatori the operativity under which it moved the balances; taking
// it back uses that, whatever the causal says by then.
//
// Nothing here shows a message while the caller's transaction is open: warnings
// are collected in Avvisi and shown by MostraAvvisi after the commit or rollback.
#pragma once
#include "core/AvvisiDifferiti.h"
#include "core/LettureTransazione.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ravo {

// The values of one line as SalvaRecord stores them (the column of the same name).
struct RigaPrimaNota {
    Variant DataRegistrazione, NumeroRegistrazione, TipoRigaIvaNormale, NumRigaAVideo, DareAvere, ContoPrimaNota,
        IndClienteFornitore, CodClienteFornitore, DataCompetenza, NumeroRegistrazione2, TipoRegistroIva,
        NumRegistroIva, DataRegistrazione2, NumeroDiProtocollo, DataDocumento, SerieDocumento, NumeroDocumento,
        CodiceCausale, DescrizioneSupplem, ImportoMovimento, Imponibile, CodiceIva, ContropIvaIndeduc,
        IndicatoreCliFor, CodiceCliFor, TotaleDocumento, RegIvaCorrMonteAcq, RigaLibroGiornale,
        Stringa10indicatori, Valuta, ImportoInValuta, Cambio, DataDelCambio, TrasfQuirn, TrasfRavo, TrasfSabeln,
        TrasfDortel, KeyDortel, KeyScadenze, DataCompetenzaIVA, ImponibileValuta, TotaleDocumentoVal;
    qint16 IndSpesometro = 0;
    QString NoteRegistrazione, NumeroDocumentoEsteso;
};

struct SpostamentiRinviati;

class clsPrimaNota {
public:
    // The refusal (Overflow) of lines saved together whose amounts, each within its
    // column, sum on one balance beyond the amount range.
    static inline const QString kSaldoFuoriMisura =
        QStringLiteral("The balance the lines move exceeds the amount range (field 'ImportoMovimento')");

    db::ConnectionPtr cn;
    // The caption of the window that saves through this object: the title of the
    // questions the save asks ("Prima nota" when no window gave one).
    QString TitoloFinestra;

    // A warning of the posting, for the caller to show after its transaction ends.
    AvvisiDifferiti Avvisi;
    // Shows the collected warnings (each different one once) and forgets them.
    void MostraAvvisi();

    // The line of that key, stamped at once; false (T open and empty) when none.
    bool LocalizzaRecord(db::Recordset& T, const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale,
                         const Variant& NumRigaAVideo, const Variant& DareAvere, const Variant& clientID, qint32 hWnd);
    // Adds or replaces one line and moves the balances (the old effect out first).
    // NuovaRegistrazione: the line belongs to a registration numbered in this save;
    // a line already stored under its key is never overwritten then: the save fails
    // with a duplicate-key error (3022) and the caller retries with the next number.
    // Inside a transaction on the server kind the line and its balances go with the
    // save's next statement (Connection::Accoda), which raises that error (the COMMIT
    // at the latest). A number past "99999" is refused. Cancel is never set.
    bool SalvaRecord(const RigaPrimaNota& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NuovaRegistrazione = false);
    // The lines of new registrations, in their order, each stored and posted as
    // SalvaRecord(line, clientID, hWnd, Cancel, true) would (the same refusals,
    // warnings and balance columns), but written with a few statements of many rows
    // each and the balances moved once per account and customer or supplier: for
    // writers of thousands of lines. Takes the counters' row first; inside the
    // caller's transaction when one is open, else in its own. Cancel is never set.
    bool SalvaRecordNuovi(const std::vector<RigaPrimaNota>& righe, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // Both counters after a registration is stored. ConfermaDataInferiore: the
    // caller's answer, asked before its transaction (DomandaDataInferiore), to a
    // document or protocol dated before the series' last one.
    bool AggiornaProgressiviPrimaNota(const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                      const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                      const Variant& SerieDocumento, const Variant& NumeroDocumento,
                                      const Variant& DataDocumento, const Variant& NumeroDiProtocollo,
                                      const Variant& clientID, qint32 hWnd, bool ConfermaDataInferiore = false);
    // Every line of the registration, each taken out of the balances first. Inside
    // the caller's transaction when one is open, else in its own.
    bool CancellaRecord(const Variant& numeroRegistrazione);
    // Locks the company counters' row to the end of the caller's transaction. Every
    // save, change or deletion of registrations takes it first, so two of them take
    // turns instead of waiting for each other's lines and balances. On the server kind
    // the lock goes with the transaction's next statement, which runs under it.
    void BloccaProgressiviPrimaNota();
    bool CancellaRecordEccedentiRigoReg(const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale,
                                        const Variant& NumRigaAVideo);
    bool RecordSuccessivo(Variant& numeroRegistrazione);
    bool RecordPrecedente(Variant& numeroRegistrazione);
    Variant GetMaxRegistrazionePrimaNota();
    // Highest number + 1 (a Currency). Inside a transaction it first locks the row of
    // [Progressivi Azienda Ravo], so concurrent new registrations take turns.
    // With NumeroPrevisto, on the server kind, a connection that numbered a registration
    // in an earlier transaction foresees the next number and sends its check (still the
    // highest + 1 under the lock) with the save's other statements, instead of waiting
    // for the read: when another workstation or a rollback made it wrong, the
    // transaction fails with DuplicateKey, as a number stored meanwhile does, and the
    // save started again reads it.
    Variant GetNumeroNuovaRegistrazionePrimaNota();
    // With NumeroPrevisto, on the server kind, in a transaction whose number cannot be
    // foreseen (the connection's first save, or one after a number refused) and before
    // any of its lines: the counters' lock and the read of the highest number kept for
    // the next statement that waits for an answer, so that GetNumeroNuovaRegistrazionePrimaNota
    // takes the number without a round trip of its own.
    void AnnunciaNumero();
    // The caller starts the whole save again after a DuplicateKey (its retry loop): on
    // the server kind the number is foreseen, and the causals' operativity is kept across
    // the connection's transactions, checked by the server with the writes built on it.
    bool NumeroPrevisto = false;
    // The SQLSTATE of that DuplicateKey when something foreseen no longer held (a number
    // taken, a causal changed meanwhile): the save started again reads it.
    static inline const QString& kPrevisioneRifiutata = letture::kPrevisioneRifiutata;
    // After a save rolled back: the next one reads the number instead of foreseeing it.
    void RileggiNumero();
    // Server kind inside a transaction (a run's reads before its registrations): the
    // highest number read with the next statement that waits for an answer; the next
    // registration foresees the one after it, checked as any number foreseen.
    void AccodaNumeroPrevisto();
    // After a save rolled back whose number was not taken: the next one foresees it again.
    void NumeroNonPreso();
    // A save that numbered quanti registrations in a row from the number this transaction
    // took (the others after it, under the same lock): the next one is foreseen after them.
    void NumeriPresiInFila(qint32 quanti);
    bool ExistRegistrazione(const Variant& numeroRegistrazione);
    Currency GetDifferenzaIva(const Variant& ImponibileIva, const Variant& ImpostaIva, const Variant& AliquotaIva);
    // Applies (Storno false) or takes back the balance effect of the line T stands on.
    void MovimentaRecordContabile(db::Recordset& T, bool Storno);
    // The balance effect of a line given by its values, under its causal's operativity.
    bool MovimentaSaldiContabili(const Variant& codiceCausale, const Variant& ContoPrimaNota,
                                 const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                 const Variant& DareAvere, const Variant& ImportoMovimento, const Variant& Cambio,
                                 const Variant& DataCompetenza);
    bool MovimentaSaldiSottoconti(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                  const Variant& CodiceSottoconto, const Variant& DareAvere,
                                  const Variant& ImportoMovimento, const Variant& OperativitaContabile);
    bool MovimentaSaldiClientiFornitori(const Variant& ContoPrimaNota, const Variant& IndClienteFornitore,
                                        const Variant& codiceCliFor, const Variant& DareAvere,
                                        const Variant& ImportoMovimento, const Variant& OperativitaContabile);
    bool ExistSottoconto(const Variant& CodiceGruppo, const Variant& CodiceConto, const Variant& CodiceSottoconto);
    // Calls seManca when the 7-character sub-account is not in the chart: a check whose
    // answer only warns, so on the server kind inside a transaction it goes with the next
    // statement that waits for an answer (or the COMMIT), and seManca is called then;
    // never when the transaction fails first. Elsewhere it is checked at once.
    void SeSottocontoManca(const QString& conto, std::function<void()> seManca);
    bool GetParametriCausaleMovimentazione(const Variant& codiceCausale, Variant& TipoRegistroIva,
                                           Variant& TipoCausale, Variant& OperativitaPartite,
                                           Variant& OperativitaContabile, Variant& OperativitaIntra,
                                           Variant& IndQuadratura);
    bool AggiornaNumeroUltimaRegistrazione(const Variant& UltimaRegistrazionePN, const Variant& clientID, qint32 hWnd);
    // Moves a series counter forward (only ever forward); false when left as it was.
    bool AggiornaNumeroUltimoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                       const Variant& SerieDocumento, const Variant& NumeroUltimoDoc,
                                       const Variant& DataUltimoDoc, bool ConfermaDataInferiore = false);

    // Before the save's transaction: when the registration's document (or purchase
    // protocol) would move its series forward with an earlier date than the series'
    // last, asks the user; false when the user answered No.
    bool DomandaDataInferiore(const Variant& DataRegistrazione, const Variant& TipoRegistroIva,
                              const Variant& NumRegistroIva, const Variant& SerieDocumento,
                              const Variant& NumeroDocumento, const Variant& DataDocumento,
                              const Variant& NumeroDiProtocollo);

    // Server kind, inside the save's transaction, in place of DomandaDataInferiore before
    // it: the server refuses the transaction (seDaChiedere raises) when that question would
    // be asked, so the caller rolls back, asks it and saves again with the answer. False
    // elsewhere: the caller asks before its transaction.
    bool AccodaDomandaDataInferiore(const Variant& DataRegistrazione, const Variant& TipoRegistroIva,
                                    const Variant& NumRegistroIva, const Variant& SerieDocumento,
                                    const Variant& NumeroDocumento, const Variant& DataDocumento,
                                    const Variant& NumeroDiProtocollo, std::function<void()> seDaChiedere);

    // ---- Look-ups (read only) ----
    // Highest screen row of the registration's VAT lines ("I") or accounting lines.
    qint32 GetMaxRigheVideo(const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale);
    qint32 GetNumeroRecordContabili(const Variant& numeroRegistrazione);
    qint32 GetNumeroRecordIva(const Variant& numeroRegistrazione);
    QString GetCausaleContabileRegistrazione(const QString& numeroRegistrazione);
    // "dd/mm/yyyy", empty when the registration does not exist.
    QString GetDataRegistrazione(const QString& numeroRegistrazione);
    // The earliest registration date on the connection given; 01/01/1900 when none.
    static QDate GetDataMinimaRegistrazionePrimaNota(const db::ConnectionPtr& cn);
    // End of the settlement period after the document's ("0"/empty monthly, "1"
    // quarterly); any other periodicity gives the date itself. No date: today.
    static QDate GetDataCompetenzaIVAPropostaAutotrasportatori(const QString& strDataDocumento,
                                                               const QString& PeriodicitaLiquidazione);
    // Lines of the registration that carry a due-date key.
    qint32 GetNumeroScadenzeCollegate(const Variant& numeroRegistrazione);
    QString GetDataDocumento(const Variant& AnnoCompetenza, const Variant& NumeroDocumento,
                             const Variant& SerieDocumento, const Variant& TipoRegistroIva,
                             const Variant& NumRegistroIva);
    QString GetDataCompetenzaProtocollo(const Variant& AnnoCompetenza, const Variant& NumeroDiProtocollo,
                                        const Variant& TipoRegistroIva, const Variant& NumRegistroIva);
    // The same document in another registration; numeroRegistrazione receives its
    // number. A supplier's document ("F") falls back to its extended number.
    bool ExistsRegistrazioneDocumento(Variant& numeroRegistrazione, const Variant& DataDocumento,
                                      const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                      const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                      const Variant& TipoCausale, const Variant& TipoRegistroIva,
                                      const Variant& NumRegistroIva, const QString& numeroDocumentoEsteso = QString());
    // Server kind inside a transaction, in place of that look-up under the lock: the check
    // that it finds no registration but `accettata` ("" none) goes with the save's writes,
    // the server refusing the transaction (seRegistrato raises) when it would. False
    // elsewhere: the caller looks it up.
    bool AccodaVerificaDocumento(const Variant& numeroRegistrazione, const Variant& DataDocumento,
                                 const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                 const Variant& indicatoreCliFor, const Variant& codiceCliFor, const Variant& TipoCausale,
                                 const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                 const QString& numeroDocumentoEsteso, const QString& accettata,
                                 std::function<void()> seRegistrato);
    bool ExistsRegistrazioneDocumentoEsteso(Variant& numeroRegistrazione, const Variant& DataDocumento,
                                            const Variant& numeroDocumentoEsteso, const Variant& indicatoreCliFor,
                                            const Variant& codiceCliFor, const Variant& TipoCausale,
                                            const Variant& TipoRegistroIva, const Variant& NumRegistroIva);
    // The first VAT line's data; without one: empty texts, 0 and Cambio 1, false.
    bool GetDatiIVARegistrazione(const QString& numeroRegistrazione, QString& indicatoreCliFor,
                                 QString& codiceCliFor, QString& DataRegistrazione, QString& DataCompetenzaIVA,
                                 QString& codiceCausale, QString& NumRegistroIva, qint32& NumeroDiProtocollo,
                                 QString& DataDocumento, QString& SerieDocumento, qint32& NumeroDocumento,
                                 QString& Valuta, double& Cambio);
    bool GetEstremiDocumento(const QString& numeroRegistrazione, QString& indicatoreCliFor, QString& codiceCliFor,
                             QString& DataDocumento, QString& SerieDocumento, qint32& NumeroDocumento);

    // ---- Bulk deletion and printed flags ----
    // Deletes the registrations of the range (and causal), each line taken out of the
    // balances first; the count of lines. In a transaction of its own when the caller
    // holds none (its warnings then shown after it ends); only the lines reversed
    // are deleted.
    qint32 CancellaPrimaNota(const Variant& NumeroRegistrazione_Iniziale, const Variant& NumeroRegistrazione_Finale,
                             const Variant& DataRegistrazione_Iniziale, const Variant& DataRegistrazione_Finale,
                             const Variant& codiceCausale);
    // Sets (1) or clears (0) the "R" (VAT registers) or "G" (journal book) flag of
    // the range's lines.
    bool ManipolaIndicatoriPrimaNota(const Variant& NumeroRegistrazione_Iniziale,
                                     const Variant& NumeroRegistrazione_Finale,
                                     const Variant& DataRegistrazione_Iniziale,
                                     const Variant& DataRegistrazione_Finale, const Variant& Causale,
                                     const Variant& Tipo_Manipolazione, const Variant& Valore_Indicatori,
                                     const QString& IndIVAAutotrasportatori = QString());
    // Marks "R" on the VAT lines of one register printed over the period, chosen by
    // the date its print picks them by (journal/DataRegistroIva.h).
    Variant MarcaIndicatoriStampatoRegistriIva(const QDate& daData, const QDate& aData,
                                               const Variant& avar_TipoRegistroIva,
                                               const Variant& avar_NumRegistroIva,
                                               const QString& str_IndIVAAutotrasportatori = QString());
    // Marks "R" on exactly the journal lines a register print printed: those whose
    // key (NumeroRegistrazione, TipoRigaIvaNormale, NumRigaAVideo, DareAvere) is on
    // a row of its body table. A line saved after the body was built stays for the
    // next print. The lines marked.
    long MarcaStampatoRegistriIvaPerChiave(const QString& tabellaCorpo);
    // Empties the journal; false on any error.
    bool AzzeraPrimaNota();

    // The causals' operativity is read once per transaction of the connection; the
    // causal window calls this after it saves, for a change inside one transaction.
    static void AggiornaCacheCausali(const db::ConnectionPtr& cn);
    // Announces the causal's read of the next line saved in this transaction (server
    // kind: sent with the next statement that waits for an answer).
    void PrecaricaCausale(const QString& codice);
    // The causal's operativity as the caller read it for this transaction, its row checked
    // by the caller under its lock to the COMMIT: the lines saved in the transaction take it
    // with no read or check of their own.
    void CausaleLetta(const QString& codice, bool esiste, const QString& operativita);

private:
    friend class EsercizioChiusoPostato;
    // What a watch of a posting keeps (clsPrimaNota_EsercizioChiuso.cpp); null outside one.
    struct CompetenzeScritte;
    std::shared_ptr<CompetenzeScritte> m_competenze;
    // The competence date of a line written now, for the watch.
    void NotaCompetenza(const Variant& dataCompetenza);
    // Sub-accounts already looked up by a bulk reversal (null outside one).
    QHash<QString, bool>* m_sottoconti = nullptr;
    // The balance moves of a reversal, written at its end (null outside one).
    SpostamentiRinviati* m_rinviati = nullptr;
    void SpostaSaldo(const QString& tabella, const QString& where, const std::vector<Variant>& params,
                     const QString& colonna, Currency importo, const QStringList& colonneNuove,
                     const std::vector<Variant>& valoriNuovi);
    // Outside a bulk reversal, the answers inside one transaction hold for the rest
    // of it, as the causals' operativity does (the warning of a missing sub-account is
    // all that hangs on them).
    quint64 m_transazioneSottoconti = 0;
    QHash<QString, bool> m_sottocontiTransazione;
    // The transaction that holds the company counters' row from its outermost level
    // (a savepoint rolled back would let a hold taken inside it go).
    quint64 m_transazioneBlocco = 0;
    void Movimenta(const QString& causale, const QString& conto, const QString& ind, const QString& codCliFor,
                   const QString& dareAvere, Currency importo, const QString& operativita);
    QString OperativitaCausale(const QString& causale);
    // Deletes the lines of the condition and takes back what each deleted row held;
    // the count of rows deleted.
    qint32 StornaEliminate(const QString& where, const std::vector<Variant>& params);
    bool EsisteSottocontoCache(const QString& conto);
    // The warning of a missing sub-account. On the server kind the look-up goes with
    // the save's other statements and its answer comes later (with the COMMIT at the
    // latest), the warning with it.
    void AvvisaSeSottocontoManca(const QString& conto);
    void Avvisa(const QString& testo, const QString& titolo, bool beep);
    // What an answer that comes later reaches: this object while it lives (a copy has
    // its own, and an object gone leaves the answer with no one).
    struct Presidio {
        std::shared_ptr<clsPrimaNota*> p;
        Presidio() = default;
        Presidio(const Presidio&) {}
        Presidio& operator=(const Presidio&) { return *this; }
        ~Presidio() {
            if (p) *p = nullptr;
        }
    };
    Presidio m_presidio;
};

// For a save whose every transaction starts again after a DuplicateKey (a posting, an
// import): its registration numbers may be foreseen (NumeroPrevisto) while it runs.
class NumeriPrevisti {
public:
    explicit NumeriPrevisti(clsPrimaNota& pn) : m_pn(pn), m_prima(pn.NumeroPrevisto) { pn.NumeroPrevisto = true; }
    ~NumeriPrevisti() { m_pn.NumeroPrevisto = m_prima; }
    NumeriPrevisti(const NumeriPrevisti&) = delete;
    NumeriPrevisti& operator=(const NumeriPrevisti&) = delete;

private:
    clsPrimaNota& m_pn;
    const bool m_prima;
};

// A posting's run over a year the year change may have closed: while it lives, the lines
// its clsPrimaNota writes are watched, each transaction's earliest competence date held
// against the open year's start read in that transaction, and kept once it commits (a
// savepoint or transaction rolled back keeps nothing). Mostra, after the posting's own
// messages and outside any transaction, tells the earliest one kept as the journal tells
// a registration of a closed year, once. The year change's own entries are not watched.
class EsercizioChiusoPostato {
public:
    explicit EsercizioChiusoPostato(clsPrimaNota& pn);
    ~EsercizioChiusoPostato();
    EsercizioChiusoPostato(const EsercizioChiusoPostato&) = delete;
    EsercizioChiusoPostato& operator=(const EsercizioChiusoPostato&) = delete;
    // The notice ("" when every line committed lay in the open year), and its showing.
    QString Avviso() const;
    void Mostra(const QString& titolo);

private:
    clsPrimaNota& m_pn;
    std::shared_ptr<clsPrimaNota::CompetenzeScritte> m_stato;
};

} // namespace ravo
