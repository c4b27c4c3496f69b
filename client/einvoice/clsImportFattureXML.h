// clsImportFattureXML: the import engine of received FatturaPA documents (ordinary,
// simplified, ordinary with reverse-charge summaries): kind tests, date readers,
// Base64 routines for signed files, attachments, the header parse of the browser,
// and the code maps that turn FatturaPA values into the system's codes.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/ResultSet.h"
#include "duedates/clsScadenze.h"
#include "einvoice/DocumentoFE.h"
#include "einvoice/Importo8.h"
#include "runtime/Variant.h"
#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ravo {

class clsAnagraficaAzienda;
class clsAnagraficaListini;
class clsBanche;
class clsCausaliContabili;
class clsClientiFornitori;
class clsCodiciIva;
class clsElaboraFatture;
class clsPagamenti;
class clsPrimaNota;
class clsProgrNumerazione;
class clsScadenze;
class clsTrascodifiche;
struct RigaAutomaticaPrimaNota;
namespace modRavoServer {
class BarraStato;
}

// Bank data of a counterpart as the archives store it.
struct DatiBancariFE {
    QString codiceBancaTmp, codiceAgenziaTmp, ibanTmp, bbanTmp, numeroContoTmp;
};

// The bank values of a payment detail (DettaglioPagamento) and the seller's country.
struct PagamentoBancaFE {
    QString idPaeseCedente, abi, cab, bic, iban, istitutoFinanziario;
};

// The columns Make_CliFor writes, as the importers pass them (cut to the columns).
struct ControparteFE {
    QString Codice_Cliente, Ragione_Sociale, Ragione_Sociale_2, Partita_Iva, Codice_Fiscale, Codice_Nazione,
        Indirizzo, Cap, Localita, Provincia, E_mail, Codice_Pagamento, Numero_Listino, Codice_valuta,
        SottocontoApparten, User_Web, Password_Web, Codice_Banca, Codice_agenzia, numero_C_C, IBAN, BBAN,
        Libero1_CliFor, Libero2_CliFor;
};

// The services that creating a counterpart uses (the caller's objects).
struct ServiziControparteFE {
    clsPagamenti* objPagamenti = nullptr;
    clsAnagraficaListini* objAnagraficaListini = nullptr;
    clsBanche* objBanche = nullptr;
};

// (DocumentoFE: the loaded file.)

// The standard VAT codes of the import: every setting whose name begins with
// "Import documento FE - ", read in one query per document.
class CodiciStandardFE {
public:
    static CodiciStandardFE Leggi(const db::ConnectionPtr& cn);
    // The same read sent as Connection::AccodaLettura sends it.
    static void Accoda(const db::ConnectionPtr& cn, std::function<void(const CodiciStandardFE&)> letti);
    // The trimmed value of "Import documento FE - " + chiave ("" when missing or Null).
    QString Valore(const QString& chiave) const;
    void Imposta(const QString& chiave, const QString& valore);   // for callers that build them by hand
    bool operator==(const CodiciStandardFE& o) const { return m_valori == o.m_valori; }
    // The statement Leggi reads the settings' rows with, and its values.
    static const QString& Sql();
    static std::vector<Variant> Parametri();

private:
    void Aggiungi(const QString& nome, const Variant& valore);   // a setting as read
    QHash<QString, QString> m_valori;   // keyed by the upper-case suffix
};

// The sixteen header values the browser shows, in the order of the parse members.
struct TestataFE {
    QString idPaeseCedente, IDCodiceCedente, CodiceFiscaleCedente, denominazioneCedente, cognomeCedente, nomeCedente;
    QString IdPaeseCessionario, IdCodiceCessionario, CodiceFiscaleCessionario, DenominazioneCessionario,
        CognomeCessionario, NomeCessionario;
    QString tipoDocumento, dataDocumento, numeroDocumento;
    double importoTotaleDocumento = 0;
};

// One due date to create from a payment detail: payment type, due date (the
// document date when the detail has none), amount as written, bank values.
struct DettaglioPagamentoFE {
    QString tipoEffetto;
    QDate scadenza;
    Currency importo;
    PagamentoBancaFE banca;
    // The supplier's own bank and branch (a simplified invoice carries none).
    bool bancaAnagrafica = false;
    QString codiceBanca{}, codiceAgenzia{};
    // Their descriptions read with the look-ups (else read with the due date).
    bool descrizioniLette = false;
    Variant descrizioneBanca{}, descrizioneAgenzia{};
};

// The header of a counterpart its due dates carry.
struct IntestazioneFE {
    Variant ragioneSociale, indirizzo, cap, localita, provincia;
};

// What an import reads of one document (ordinary or simplified), amounts as exact
// numbers of hundred-millionths.
struct LineaLetta {
    QString tipoCessione, codice;
    importfe::Importo8 importo = 0;
};
struct RiepilogoLetto {
    double aliquota = 0;
    QString aliquotaTesto;   // AliquotaIVA as written in the file
    QString natura, codiceIva;
    QString esigibilita;   // EsigibilitaIVA: "S" the buyer pays the VAT to the Treasury
    importfe::Importo8 arrotondamento = 0, imponibile = 0, imposta = 0;
};
struct PagamentoLetto {
    QString modalita, scadenza, istituto, iban, abi, cab, bic;
    importfe::Importo8 importo = 0;
};
struct DocumentoLettoFE {
    bool semplificata = false;
    int corpi = 0;
    QString idPaese, idCodice, codiceFiscale, denominazione, cognome, nome, indirizzo, civico, cap, comune, provincia,
        email, idCodiceCessionario, denominazioneCessionario, tipoDocumento, divisa, data, numero;
    importfe::Importo8 totaleDocumento = 0, totaleRitenute = 0, totaleCassa = 0;
    bool totalePresente = false;           // the file carries ImportoTotaleDocumento
    importfe::Importo8 arrotondamentoDocumento = 0;    // DatiGeneraliDocumento/Arrotondamento
    std::vector<PagamentoLetto> pagamenti;
    std::vector<LineaLetta> linee;
    std::vector<RiepilogoLetto> riepiloghi;
    QStringList avvisi;   // lines for the log, written before the checks
    QString erroreImporti;   // an amount that cannot be read or sums beyond the range: the document stops
};

// What one import run reads once of the settings it does not change: the company's
// VAT number, the standard VAT codes, the causals' kinds and registers, the rates of
// the VAT codes, the currency's decimals.
struct LettureImportFE {
    std::optional<QString> pivaAzienda;
    std::optional<CodiciStandardFE> codici;
    QHash<QString, QString> tipiCausale, tipiRegistroCausale, registriProposti;
    QHash<QString, Variant> aliquote;
    std::optional<int> decimali;
    // The counterparts whose stored VAT number or tax code is not written clean (a blank,
    // a small letter, anything but capitals and digits), by table and column, then by the
    // cleaned number: few or none, read once a run, so a new supplier's look-up by its
    // cleaned number costs no walk of the table.
    QHash<QString, QHash<QString, QStringList>> numeriNonPuliti;
    // File kind: the engine's count of other connections' commits when a table's list was
    // read; server kind: the oldest transaction then open (a 32-bit transaction id).
    QHash<QString, qint32> versioneDati;
    QHash<QString, QString> primaTransazione;
    // Server kind: the purchase register's last protocol as this run's last registration
    // stored it. The next one is foreseen from it, the server checking with the writes that
    // the register still holds it; none after a check refused, so the next one reads it.
    struct ProtocolloScritto {
        QString registro;
        qint32 numero = 0;
        QDate data;
    };
    std::optional<ProtocolloScritto> protocollo;
    // Server kind: the sales series' last number as this run's last reverse-charge
    // document stored it, foreseen and checked so too.
    struct SerieScritta {
        QString tipoRegistro, registro, serie;
        qint32 numero = 0;
    };
    std::optional<SerieScritta> serieVendite;
    // Server kind: what the run reads once was asked in one round trip at its first file.
    bool corsaLetta = false;
    // Server kind: the rows the settings above were read from, read with them or before
    // them, by what they hold ("S" the standard codes, "D" the decimals, "C" and a causal,
    // "I" and a VAT code): the server checks in a document's flight that they still hold.
    struct RigheImpostazione {
        QString sql;
        std::vector<Variant> parametri;
        db::ResultSet righe;
    };
    QHash<QString, RigheImpostazione> righeImpostazioni;
};

// What creating a new seller reads beyond its look-ups, read with them (server kind):
// the descriptions of the payment term and the price list the import gives it, the codes
// of the bank and the branch of its payment's ABI and CAB and their descriptions. The
// server checks them again with the supplier's row, under the seller's lock.
struct CreazioneLettaFE {
    QString pagamento, listino, abi, cab;   // what is looked up ("": nothing)
    bool letta = false;
    // By CreazioneLettaFE's order: the payment's and the list's descriptions, the bank's
    // and the branch's codes, the bank's and the branch's descriptions; each as stored
    // (a description's Null as ""), Null when no row holds it.
    enum { Pagamento, Listino, Banca, Agenzia, DescrizioneBanca, DescrizioneAgenzia, Quante };
    std::vector<Variant> valori;
};

// A simplified document's due dates read with its seller's look-ups (server kind): the
// payment terms of each supplier the look-ups may take (rv_fornitore, the keys joined
// rv_codice, rv_banca, rv_agenzia as the supplier's columns give them, the descriptions
// of its bank and branch rv_descrizione_banca, rv_descrizione_agenzia, then the terms'
// row, Null when none), those of the code a new supplier takes, the stamp amounts.
struct LettureSemplificataFE {
    bool lette = false;
    std::shared_ptr<const db::ResultSet> perFornitore, nuovo, importiFissi;
    QString codiceNuovo;
};

// The seller's look-ups in the supplier archive read in one statement (server kind): the
// code by VAT number within the country, without a valid country, by tax code (each with
// the columns asked); the highest six-digit code and the country's code for a new one,
// and what its creation reads.
struct LettureFornitoreFE {
    bool lette = false;
    QString conNazione, senzaNazione, perCodiceFiscale, massimo, nazione;
    std::vector<Variant> valori, valoriSenzaNazione, valoriCodiceFiscale;
    CreazioneLettaFE creazione;
    // The banks of the other payment details (their ABI and CAB other than the first's),
    // each read as creazione reads its bank.
    std::vector<CreazioneLettaFE> altreBanche;
};

// The services and the settings fields of an import, as the import window passes
// them (a fresh copy of the defaults for each file).
struct ServiziImportFE : ServiziControparteFE {
    // The run's reads, shared by the copies of its files; none: read for each file.
    std::shared_ptr<LettureImportFE> letture;

    clsClientiFornitori* objClientiFornitori = nullptr;
    clsPrimaNota* objPrimaNota = nullptr;
    clsCausaliContabili* objCausaliContabili = nullptr;
    clsElaboraFatture* objElaboraFatture = nullptr;
    clsProgrNumerazione* objProgrNumerazione = nullptr;
    clsScadenze* objScadenze = nullptr;
    clsTrascodifiche* objTrascodifiche = nullptr;
    clsAnagraficaAzienda* objAnagraficaAzienda = nullptr;

    QString avar_FornitoriStandard, avar_CausaleFattureAcq, avar_CausaleNoteCreditoAcq, avar_IvaAcquisti,
        avar_CostiStandard, avar_CostiAccessori, avar_CostiBolli, codicePagamentoTmp, listinoTmp,
        sottocontoAppartenTmp;
    bool sottocontiControparteTmp = false;
    QString avar_CausaleFattureAcqProf, avar_ErarioContoRitenute, avar_CassaPrevidenza, avar_CostiStandardProf;

    // The transcoding window in call mode: the supplier's code and name and the
    // line codes without a mapping; it stores what the user maps. None: the codes
    // stay unmapped and go to the default cost sub-account. Not opened while a
    // transaction is open on the company connection (the document is refused then).
    std::function<void(const QString& codiceFornitore, const QString& ragioneSociale, const QStringList& codici)>
        finestraTrascodifiche;
};

// What a reverse-charge document needs beyond the ordinary import: the VAT-code
// service, the customer defaults, the six causals (invoice and credit note), the
// VAT transit and sales VAT sub-accounts and the series of the sales register.
struct ServiziImportRevChargeFE : ServiziImportFE {
    clsCodiciIva* objCodiciIVA = nullptr;
    QString avar_ClientiStandard, sottocontoAppartenCliTmp;
    QString CodiceCausale_AnnotazioneAcquisti_Fatt, CodiceCausale_AnnotazioneVendite_Fatt,
        CodiceCausale_RilevazioneCosto_Fatt, CodiceCausale_AnnotazioneAcquisti_NC,
        CodiceCausale_AnnotazioneVendite_NC, CodiceCausale_RilevazioneCosto_NC;
    QString contoTransitoIVA, avar_IvaVendite, serieDocVendite;
};

// The exchange client's database during one folder run: opened once, its
// password asked at most once and kept in memory only.
struct DatabaseClientSdi {
    QString nomeFileDB;
    db::ConnectionPtr cn;
    bool rinuncia = false;   // cancelled or unreadable: not tried again in this run
    // Why it was given up without a box, the company connection being in a
    // transaction (empty otherwise): the caller writes it where the run reports.
    QString motivo;
};

// The import log the window opened: one UTF-8 line per remark, counted. Every line
// is kept in memory too: when a write to the file fails (a full disk) the file is
// written no more and the lines in memory are what the run shows.
class LogImportFE {
public:
    explicit LogImportFE(QIODevice* file = nullptr) : m_file(file) {}
    void Riga(const QString& testo);
    qint32 numeroLogGenerati = 0;
    QStringList righe;   // the lines written by this object, in order
    // Whether some line could not be written to the file, and why (Italian).
    bool Guasto() const { return !m_guasto.isEmpty(); }
    const QString& MotivoGuasto() const { return m_guasto; }
    // Test switch: the bytes the disk still takes for the log files (-1: no limit); a
    // write beyond them writes what fits and fails, as on a full disk.
    static inline qint64 SpazioDisco = -1;

private:
    QIODevice* m_file;
    QString m_guasto;
};

class clsImportFattureXML {
public:
    db::ConnectionPtr cn;
    // The title of the window that runs the import: its questions are titled by it.
    QString titoloFinestra;

    // ---- Kind tests and date readers (each loads the file anew) ----
    // A file that does not load: beep and "Impossibile caricare il file XML '…': cause.".
    bool IsFatturaOrdinaria(const QString& nomeFile);
    bool IsFatturaSemplificata(const QString& nomeFile);
    // Some VAT summary has a Natura beginning with "N6".
    bool IsFatturaReverseCharge(const QString& nomeFile);
    // The document date as written ("yyyy-mm-dd"), "" when missing.
    QString GetDataFatturaOrdinaria(const QString& nomeFile);
    QString GetDataFatturaSemplificata(const QString& nomeFile);

    // ---- Bytes and Base64 ----
    QByteArray FileIntoString(const QString& lp);
    // Every character in the Base64 alphabet, "=", CR or LF ("" is True).
    bool IsBase64String(const QString& stringa);
    // Lenient Base64: anything outside the alphabet is skipped, a short last group dropped.
    QByteArray DecodeFile(const QByteArray& LpStr);
    // 1-based position of the first (sPosition 0) or last (otherwise) occurrence; -1 when none.
    qint32 GetCharPos(const QString& LpStr, QChar lFindChar, qint16 sPosition);
    // The file holds exactly the bytes, replaced atomically.
    void SaveFile(const QString& lpFile, const QByteArray& lpData);

    // ---- Header parse of the browser ----
    bool ParseFatturaElettronicaPAPR(const QString& nomeFile, TestataFE& t);
    bool ParseFatturaElettronicaPRS(const QString& nomeFile, TestataFE& t);
    // The two kind tests and the header parse of the matching kind on one load of
    // the file, as the browser runs them: the ordinary test first (a file that does
    // not load says so, as IsFatturaOrdinaria does), then the simplified one; t is
    // left as it came for a file of neither kind.
    enum class TipoFE { Nessuno, Ordinaria, Semplificata };
    // With `motivo`, a file that does not load gives its cause there instead of a box
    // (a window names the file the user knows).
    TipoFE LeggiTestata(const QString& nomeFile, TestataFE& t, QString* motivo = nullptr);
    // "Impossibile caricare il file XML '<nomeFile>': <motivo>."
    static QString TestoNonCaricato(const QString& nomeFile, const QString& motivo);

    // ---- Attachments ----
    // Writes every attachment of the ordinary invoice into its folder under
    // pathFilesTmp; indiceAllegati counts them, tabellaAllegati[1..n] their paths
    // (entry 0 stays empty). File names never leave that folder.
    bool ShowAttachmentsFatturaPAPR(const QString& nomeFile, const QString& pathFilesTmp, qint32& indiceAllegati,
                                    QStringList& tabellaAllegati);
    // pathFilesTmp + "/" + the invoice's file name with "." and " " turned into "_".
    QString GetPathAttachmentTmp(const QString& pathFilesTmp, const QString& nomeFile);
    void SalvaAllegato(const QString& nomeFile, const QByteArray& Attachment);

    // ---- Ordinary invoice into the journal ----
    // One document, one registration of the purchase register "01": the questions
    // and the supplier's own unit of work first, then one transaction with the
    // numbers, every row, the counters and the due dates. True with the
    // registration's number when it was written; every stop writes its line.
    bool ImportFatturaPAPRPrimaNota(modRavoServer::BarraStato* formAttiva, const QString& nomeFile,
                                    const QString& dataContabilizzazione, ServiziImportFE s, LogImportFE& log,
                                    qint32& numeroRegistrazioneImport, const Variant& clientID, qint32 hWnd);

    // A simplified document: one cost row, one VAT row per rate and nature of its
    // lines, the due dates from the supplier's payment terms; "TD08" is a credit note.
    bool ImportFatturaPRSPrimaNota(modRavoServer::BarraStato* formAttiva, const QString& nomeFile,
                                   const QString& dataContabilizzazione, ServiziImportFE s, LogImportFE& log,
                                   qint32& numeroRegistrazioneImport, const Variant& clientID, qint32 hWnd);

    // A document with reverse-charge summaries (Natura "N6..."): three registrations
    // (purchase register, sales register with the integrated VAT, costs) and the
    // supplier's due dates linked to the cost registration, all in one transaction
    // after the questions and the counterparts' own units of work. The seller is
    // found or created as supplier and as customer. numeroRegistrazioneImport: the
    // purchase-register registration.
    bool ImportFatturaPAPRPrimaNotaRevCharge(modRavoServer::BarraStato* formAttiva, const QString& nomeFile,
                                             const QString& dataContabilizzazione, ServiziImportRevChargeFE s,
                                             LogImportFE& log, qint32& numeroRegistrazioneImport,
                                             const Variant& clientID, qint32 hWnd);

    // ---- Arrival dates and the folder work table ----
    // Opens the exchange client's database of the run (once): a protected file
    // warns and asks its password; a file the data layer cannot open warns
    // "Impossibile accedere al file '<path>'". False when it is not open. With a
    // transaction open on `cn` nothing is shown or asked: a protected or unreadable
    // file is given up, the reason in d.motivo.
    bool ApriDatabaseClientSdi(DatabaseClientSdi& d);
    // The delivery date of a received invoice ("dd/mm/yyyy", with the time when it
    // has one), "" when the invoice is not there or the database is not open.
    QString GetDataArrivoFatturaAcquisto(DatabaseClientSdi& d, const QString& cod_azienda,
                                         const QString& nome_file_fattura);
    // The work table "Elaborazione import fatture" is a temporary table of the
    // connection; its rows keep the workstation's node id.
    bool AzzeraElaborazioneImportFatture(const Variant& clientname);
    // Adds the row, or replaces the values of the row with the same number.
    // DataArrivo, dataDocumento: "dd/mm/yyyy" or Null.
    bool InsertIntoElaborazioneImportFatture(const Variant& clientname, qint32 progressivo, const QString& nomeFile,
                                             const Variant& DataArrivo, const Variant& dataDocumento);
    // The workstation's rows ordered by "DataArrivo" or "DataDocumento" (Null first,
    // then the listing order); any other column is refused (False, T closed).
    bool LocalizzaRecordElaborazioneImportFatture(db::Recordset& T, const QString& CampoOrdinamento,
                                                  const Variant& clientname);

    // ---- Counterpart search and creation ----
    // The seller in the supplier ("F") or customer ("C") archive: by VAT number
    // within its country, then a row of that VAT number without a valid country
    // (with a warning line in righeLog), then by tax code. "" when not found.
    // colonne: more columns of the row found, read with its code into *valori (left
    // empty when the code was not found by a look-up that reads them).
    QString CercaControparte(const QString& Ind_CliFor, const QString& partitaIva, const QString& codiceFiscale,
                             const QString& iso, QStringList& righeLog, const QStringList& colonne = {},
                             std::vector<Variant>* valori = nullptr);
    // A new supplier ("F") or customer ("C"): the bank and branch rows of the
    // payment detail (when given) and the counterpart, in one transaction committed
    // before returning. The code is the highest six-digit code + 1, only inserted:
    // a code stored meanwhile by another workstation takes the next one (at most
    // five tries). dati.Codice_Cliente receives the code. False with the log line
    // in rigaLog (over 999999, no country for the ISO code, a failure rolled back).
    // The counterpart's VAT number (else fiscal code) is locked and looked up again
    // inside the transaction: one that another workstation created meanwhile is
    // taken, not created twice; *trovata then says so, and *avvisi receives the look-up's
    // lines about it (a stored number the files refuse), as a look-up before the run
    // writes them.
    bool CreaControparte(const ServiziControparteFE& servizi, const QString& Ind_CliFor, ControparteFE& dati,
                         const QString& idPaeseISO, const PagamentoBancaFE* banca, const Variant& clientID,
                         qint32 hWnd, QString& rigaLog, bool* trovata = nullptr, QStringList* avvisi = nullptr);
    // After a counterpart was created and committed: the run's list of the numbers not
    // written clean learns its numbers.
    void NotaControparteCreata(const QString& Ind_CliFor, const ControparteFE& dati);
    // Holds, to the end of the open transaction, the lock of one counterpart's
    // imports: its VAT number within the country, else its fiscal code.
    void BloccaControparte(const QString& Ind_CliFor, const QString& iso, const QString& partitaIva,
                           const QString& codiceFiscale);
    // The one gate of what the import asks or tells the user about a document: every
    // question and message (its own, the transcoding window, those of the due dates'
    // generation) passes here before it opens. With a transaction open on the company
    // connection (a caller's own, around the import, which the import cannot roll back
    // to ask) no question opens: False, with rifiuto (the document's line saying why) in
    // the log, the document refused as a No refuses it.
    bool PuoChiedere(const QString& rifiuto, LogImportFE& log);
    // A plain message about the document (documento its number): True when its box is to
    // show. With a transaction open its text goes to the log in its place. On a try made
    // again the message the user saw in a try before, for the same cause (causa: what it
    // is about, as the supplier and its terms), is not shown again.
    bool PuoAvvisare(const QString& testo, const QString& causa, const QString& documento, LogImportFE& log);
    // The question for a document already registered as n, with its log line; True
    // to register it all the same. With a transaction still open on the connection (a
    // caller's own around the import) nothing is asked: False, with its line.
    bool ConfermaDoppia(const QString& n, LogImportFE& log);
    // The buyer check: a document addressed to another VAT number than the company's is
    // imported only when the user says so, with its warning line; False with its line
    // when not. With a transaction open on the connection nothing is asked: False.
    bool ConfermaCessionario(const DocumentoLettoFE& d, const QString& pivaAzienda, LogImportFE& log);
    // The look-up of the registration already holding a purchase document of the
    // supplier ("" when none), as every import asks it before its window and again
    // under the lock (RicontrollaDoppia); the values are kept by the look-up.
    std::function<QString()> CercaDoppia(clsPrimaNota& primaNota, const QDate& dataDocumento, qint32 numeroDocumento,
                                         const QString& serie, const QString& codiceFornitore,
                                         const QString& tipoCausale, const QString& tipoRegistro,
                                         const QString& registro, const QString& numero);
    // The duplicate question asked before a window opens: the registration found is kept
    // in accettata (the check under the lock takes it as answered). True to go on.
    bool ChiediDoppia(const std::function<QString()>& cerca, QString& accettata, LogImportFE& log);
    // The purchase register's next protocol and the last one's date, from the register's
    // row as foreseen (checked by the server with the writes) or read now under its lock.
    static qint32 ProssimoProtocollo(clsProgrNumerazione& numerazione,
                                     const std::optional<LettureImportFE::ProtocolloScritto>& previsto,
                                     const QString& registro, QString& dataUltimo);
    // Whether the purchase document has due dates: sent in one flight, the server checks
    // with the writes that it has none (refused, rifiuto is told which invoice, "n. " and
    // fattura); else it is read with the next statement that waits.
    static std::shared_ptr<std::optional<bool>> AccodaScadenzeDelDocumento(
        clsScadenze& scadenze, bool volo, const Variant& codiceFornitore, const Variant& dataDocumento,
        const Variant& serie, const Variant& numeroDocumento, const QString& fattura,
        const std::function<void(const QString&)>& rifiuto);
    // What a registration's failed try leaves to do, its transaction rolled back: the
    // try again (Riprova), the document left to be made with its new counterparts
    // created on their own (Rinvio), or its error logged (NonRegistrata). conNuove: the
    // new counterparts went in its flight; volo, inUnVolo: it was sent in one flight,
    // the one flight that takes its reads as read. A check of that one flight refused is
    // made again reading, not counted as a try.
    enum class DopoErrore { Riprova, Rinvio, NonRegistrata };
    static DopoErrore DopoErroreRegistrazione(const std::exception& e, bool conNuove, bool volo, bool inUnVolo,
                                              int& tentativo);
    // The log line of a counterpart ("fornitore", "cliente") whose sub-account the chart
    // of accounts lacks.
    static QString AvvisoSottocontoMancante(const QString& tipo, const QString& codice, const QString& numero,
                                            const QString& sottoconto);
    // Inside the registration's transaction: the supplier's lock, then the duplicate
    // check again. Prosegui: nothing new (or the one already accepted); Ripeti: one
    // stored meanwhile was accepted, the transaction rolled back to start again;
    // Annulla: refused, rolled back.
    enum class Ricontrollo { Prosegui, Ripeti, Annulla };
    // The lock is the journal's (the company counters' row), which every save of a
    // registration takes first and the new registration's number needs anyway.
    // sottoIlBlocco, when given, announces the reads the save makes under the lock: they
    // go with the check's own read.
    // accodaVerifica, when given, may send the check in place of the read (true when it
    // did): the server then refuses the transaction itself when a registration is found.
    Ricontrollo RicontrollaDoppia(clsPrimaNota& primaNota, const std::function<QString()>& giaRegistrata,
                                  QString& doppiaAccettata, LogImportFE& log,
                                  const std::function<void()>& sottoIlBlocco = {},
                                  const std::function<bool(const QString& accettata)>& accodaVerifica = {});

private:
    // Server kind, at a run's first file: the settings below, the journal's next number, the
    // purchase register's last protocol and the list of the suppliers' numbers not written
    // clean, read in one round trip; each is read on its own when this did not read it. A
    // reverse-charge file adds its causals' kinds and registers and the customers' list,
    // at a later file in one round trip of their own.
    void LeggiCorsaInUnGiro(const ServiziImportFE& s, const QStringList& altreCausali = {}, bool conClienti = false);
    // The run's settings, read at the first file (each time without a run's reads).
    QString PartitaIvaAzienda(const ServiziImportFE& s);
    CodiciStandardFE CodiciStandard(const ServiziImportFE& s);
    QString TipoCausale(const ServiziImportFE& s, const QString& causale);
    int DecimaliValuta(const ServiziImportFE& s);
    QString TipoRegistroCausale(const ServiziImportFE& s, const QString& causale);
    // A causal's proposed register as the import takes it.
    static QString RegistroProposto(const Variant& registro);
    // The causal's proposed VAT register; "01" when it reads as 0 (empty, "00").
    QString RegistroPropostoCausale(const ServiziImportFE& s, const QString& causale);
    Variant AliquotaCodiceIva(const ServiziImportFE& s, clsCodiciIva& codici, const QString& codice);
    friend class ImportFattureXMLAccesso;

    // ---- The run's settings a document stands on (clsImportFattureXML_Impostazioni.cpp) ----
    // Server kind: the rows of a setting read with the next statement that waits, kept
    // in the run's reads under chiave; sent before the setting's own read.
    void AccodaRigheImpostazione(LettureImportFE* l, const QString& chiave, const QString& sql,
                                 std::vector<Variant> parametri);
    static void AccodaRigheCausale(clsImportFattureXML& x, LettureImportFE* l, const QString& causale);
    static void AccodaRigheAliquota(clsImportFattureXML& x, LettureImportFE* l, const QString& codice);
    static void AccodaRigheDecimali(clsImportFattureXML& x, LettureImportFE* l);
    // Inside the registration's transaction, under its lock: the run's settings the document
    // took (the standard codes, the decimals, the causals, the VAT codes' rates) still as
    // stored. In one flight the server checks the rows they were read from; else, or
    // without them, they are read now. Changed: m_impostazioniVariate and the transaction
    // fails with DuplicateKey, so the document is made again on the settings read afresh.
    void VerificaImpostazioni(const ServiziImportFE& s, const QStringList& causali, const QStringList& codiciIva,
                              clsCodiciIva* codici, bool volo);
    // Inside the registration's transaction, before its lines: the causal both its lines
    // and the check of the settings stand on, read once. On the server kind its row as the
    // run read it (VerificaImpostazioni checks it under its shared lock, to the COMMIT);
    // on the file kind read now, under the write lock the transaction took first. The lines
    // take its operativity with no read of their own. Else announced as the lines read it.
    void AnnunciaCausale(const ServiziImportFE& s, const QString& causale);
    // A causal's values as AnnunciaCausale read them, for the transaction it read them in.
    struct CausaleLettaFE {
        quint64 transazione = 0;
        QString tipo, tipoRegistro, registroProposto;
    };
    QHash<QString, CausaleLettaFE> m_causaliLette;
    // The settings the run read, forgotten: the next document reads them afresh.
    static void DimenticaImpostazioni(LettureImportFE* l);
    // A document's import, made again from its start while its settings were changed by
    // another workstation in its registration's flight (a few times at most); the lines of
    // a try made again go to the log once the last try ends, those the first wrote not twice.
    bool ImportaConImpostazioniFerme(LogImportFE& log, LettureImportFE* l,
                                     const std::function<bool(LogImportFE& log)>& importa);
    // Set by VerificaImpostazioni when a setting was changed; the try ends unregistered.
    bool m_impostazioniVariate = false;
    // Which try of the document this is (0 the first); the last one ends as before.
    int m_rifacimento = 0;
    // The user's answers about the document, kept for its tries made again: it is asked
    // once, unless what an answer was about changed.
    struct RisposteDocumento {
        QString doppia;   // the registration already holding it, accepted
        // The transcoding window shown, for the supplier: each code shown with what it
        // maps to after the window ("" left unmapped).
        bool finestra = false;
        QString fornitoreFinestra;
        QHash<QString, QString> codiciFinestra;
        // The start date of the supplier's payment terms asked, for the supplier and its
        // terms' code ("|" between).
        QString pagamentoChiesto;
        QDate dataChiesta;
        // The messages seen (or logged in their place), each as its cause and text.
        QStringList avvisi;
    };
    RisposteDocumento m_risposte;
    static constexpr int kUltimoRifacimento = 4;
    bool ImportaRevCharge(modRavoServer::BarraStato* formAttiva, const DocumentoFE& doc,
                          const QString& dataContabilizzazione, ServiziImportRevChargeFE& s, LogImportFE& log,
                          qint32& numeroRegistrazioneImport, const Variant& clientID, qint32 hWnd);

    // ---- Counterparts (lowest code first; values bound) ----
    // By VAT number within the country; a row of that VAT number without a valid
    // country is taken next, with its code in *senzaNazione.
    QString GetCodiceFornitoreDaPartitaIva(const QString& partitaIva, const QString& iso,
                                           QString* senzaNazione = nullptr);
    QString GetCodiceFornitoreDaCodiceFiscale(const QString& codiceFiscale, const QString& iso);
    QString GetCodiceClienteDaPartitaIva(const QString& partitaIva, const QString& iso,
                                         QString* senzaNazione = nullptr);
    QString GetCodiceClienteDaCodiceFiscale(const QString& codiceFiscale);
    QString GetCodiceNazioneDaISO(const QString& iso);
    // The highest six-digit numeric code ("" when none).
    QString GetMaxCodiceFornitore();
    QString GetMaxCodiceCliente();
    bool GetCodiceBancaDaABI(const QString& abi, QString& codiceBanca);
    bool GetCodiceAgenziaDaABICAB(const QString& abi, const QString& cab, QString& codiceAgenzia);
    // letta: the bank's and branch's codes read before (CreazioneLettaFE): nothing read
    // here, and False when a bank or branch row would have to be made.
    bool PreparaDatiBancari(clsBanche& objBanche, const QString& idPaeseCedente, QString& abiTmp, QString& cabTmp,
                            const QString& bicTmp, const QString& ibanCompletoTmp,
                            const QString& istitutoFinanziarioTmp, DatiBancariFE& out, const Variant& clientID,
                            qint32 hWnd, const CreazioneLettaFE* letta = nullptr);
    // The ABI or CAB code as the bank look-ups take it: up to five digits padded with zeros.
    static QString CodiceBancarioDaCercare(const QString& codice);
    // The columns Make_CliFor writes and their values before the cut to each column (a
    // description of a code read when the code is given, or taken from m_creazioneLetta).
    std::vector<std::pair<QString, QString>> ColonneCliFor(const ServiziControparteFE& servizi, const ControparteFE& d);
    // While set, what a new supplier's creation reads was read with its look-ups.
    const CreazioneLettaFE* m_creazioneLetta = nullptr;
    // For a registration's try: m_creazioneLetta set to `letta` when given, given back
    // as it was at the end of the try.
    struct BancaDelVolo {
        const CreazioneLettaFE*& dove;
        const CreazioneLettaFE* const prima;
        BancaDelVolo(const CreazioneLettaFE*& d, const CreazioneLettaFE* letta) : dove(d), prima(d) {
            if (letta) dove = letta;
        }
        ~BancaDelVolo() { dove = prima; }
        BancaDelVolo(const BancaDelVolo&) = delete;
        BancaDelVolo& operator=(const BancaDelVolo&) = delete;
    };
    // m_creazioneLetta when it read the bank of this payment detail (its ABI and CAB), else none.
    const CreazioneLettaFE* BancaLetta(const PagamentoBancaFE& banca) const;
    // While set, the other payment details' banks read with the look-ups.
    const std::vector<CreazioneLettaFE>* m_altreBanche = nullptr;
    // For a registration's try: m_altreBanche set to `lette`, none at the end of the try.
    struct AltreBancheDelVolo {
        const std::vector<CreazioneLettaFE>*& dove;
        AltreBancheDelVolo(const std::vector<CreazioneLettaFE>*& d, const std::vector<CreazioneLettaFE>* lette)
            : dove(d) {
            dove = lette;
        }
        ~AltreBancheDelVolo() { dove = nullptr; }
        AltreBancheDelVolo(const AltreBancheDelVolo&) = delete;
        AltreBancheDelVolo& operator=(const AltreBancheDelVolo&) = delete;
    };
    // The banks of the payment details after the first to read with the look-ups: their
    // ABI and CAB as the look-ups take them, each once, none of the first's.
    std::vector<CreazioneLettaFE> AltreBancheDaLeggere(const ServiziControparteFE& s, const QString& idPaese,
                                                       const std::vector<PagamentoLetto>& pagamenti) const;
    // Inside a transaction: the server's check that each of m_altreBanche the look-ups
    // found is still as read.
    void AccodaVerificaAltreBanche(const std::function<void()>& rifiutata);
    // ---- A new supplier in the registration's flight (clsImportFattureXML_FornitoreNelVolo.cpp) ----
    // One statement of look-ups in the counterpart archives (server kind): the WITH parts
    // and their values, the branches and theirs, each archive's condition of not found.
    struct LetturaInUnGiro {
        QStringList teste, rami;
        std::vector<Variant> pTeste, p;
        QHash<int, QString> seNonTrovato;
    };
    // Where the rows of the branches numbered from base go, with the columns asked.
    struct UscitaInUnGiro {
        int base;
        LettureFornitoreFE* out;
        int colonne;
    };
    void RamiControparte(const QString& tabella, int base, const QString& partitaIva, const QString& codiceFiscale,
                         const QString& iso, const QStringList& colonne, bool perNuovo, qsizetype larghezza,
                         LetturaInUnGiro& l);
    // conLetture, when given, queues the caller's reads: they go in the same round trip.
    void LeggiInUnGiro(const LetturaInUnGiro& l, const std::vector<UscitaInUnGiro>& uscite,
                       const std::function<void()>& conLetture = {});
    // The seller's look-ups as supplier and as customer in one statement (a reverse-charge
    // document), each with its columns.
    void LeggiFornitoreEClienteInUnGiro(const QString& partitaIva, const QString& codiceFiscale, const QString& iso,
                                        const QStringList& colonneFornitore, LettureFornitoreFE& fornitore,
                                        const QStringList& colonneCliente, LettureFornitoreFE& cliente,
                                        const CreazioneLettaFE& banca = {},
                                        const std::vector<CreazioneLettaFE>& altreBanche = {},
                                        const std::function<void()>& conLetture = {});
    // Whether the look-ups found the bank (and the branch) of l's ABI (and CAB): nothing to
    // read or make for it.
    static bool BancaTrovata(const CreazioneLettaFE& l);
    // The conditions (" AND ...") that what l read is still as read, their values in p;
    // soloBanca: the bank's and branch's only.
    static QString VerificaLetta(const CreazioneLettaFE& l, std::vector<Variant>& p, bool soloBanca);
    // Inside a transaction: the server's check that the payment's bank is as the look-ups
    // read it (rifiutata raises when not).
    void AccodaVerificaBanca(const CreazioneLettaFE& l, std::function<void()> rifiutata);
    // The customer's look-ups read so, while set.
    const LettureFornitoreFE* m_clienteLetto = nullptr;
    // creazione: what a new supplier's creation would read (its codes), read too when
    // the seller is no supplier yet.
    void LeggiFornitoreInUnGiro(const QString& partitaIva, const QString& codiceFiscale, const QString& iso,
                                const QStringList& colonne, LettureFornitoreFE& out,
                                const CreazioneLettaFE& creazione = {}, const std::function<void()>& conLetture = {},
                                const std::vector<CreazioneLettaFE>& altreBanche = {});
    // The branches that read altre's banks in one statement of width larghezza, for out.
    static void RamiAltreBanche(const std::vector<CreazioneLettaFE>& altre, qsizetype larghezza, LettureFornitoreFE& out,
                                LetturaInUnGiro& l);
    // ---- A simplified document's due dates read with the look-ups (clsImportFattureXML_Semplificata.cpp) ----
    // The columns of the supplier its due dates read, after those of its accounts.
    static const QStringList& ColonneScadenzeSemplificata();
    // Queued with the look-ups (conLetture): the payment terms, excluded months' source and
    // bank descriptions of every supplier the look-ups of that VAT number or tax code can
    // take, the terms of codiceNuovo (the code a new supplier takes), the stamp amounts.
    void AccodaLettureSemplificata(const QString& partitaIva, const QString& codiceFiscale, const QString& codiceNuovo,
                                   LettureSemplificataFE& out);
    // What GeneraScadenze reads for the supplier codice, from those reads and the columns
    // its look-up read (colonne: its accounts' then ColonneScadenzeSemplificata's); none
    // when they do not hold it (the supplier found another way, its keys not those joined).
    std::optional<LettureGeneraScadenze> ScadenzeLette(const ServiziImportFE& s, const LettureSemplificataFE& l,
                                                       const QString& codice, bool nuovo,
                                                       const std::vector<Variant>& valori, size_t primo,
                                                       Variant& descrizioneBanca, Variant& descrizioneAgenzia);
    // Whether the cost groups of the lines read the supplier's transcodings (a line of
    // goods or services with a code, the transcoding on): a new supplier's code then
    // exists before them.
    static bool LeggeTrascodifiche(const ServiziImportFE& s, const std::vector<LineaLetta>& linee);
    // What creating the supplier c reads, as a creation on its own would ask it (the
    // payment term, the price list, the bank of the payment detail), for the look-ups.
    CreazioneLettaFE DaLeggerePerCreazione(const ServiziControparteFE& s, const ControparteFE& c,
                                           const PagamentoBancaFE* banca) const;
    // Whether the supplier c (its code and country foreseen) can be created in the
    // registration's flight: the server kind in a run, and what its creation reads read
    // with the look-ups (letta), with no bank or branch row to make.
    bool FornitoreNelVolo(const ServiziImportFE& s, const ControparteFE& c, const PagamentoBancaFE* banca,
                          const CreazioneLettaFE& letta, const QString& Ind_CliFor = QStringLiteral("F")) const;
    // Inside the registration's transaction: the counterpart's lock, the server's check
    // that the look-ups would still find no supplier (Ind_CliFor "F") or customer ("C")
    // and the code and country still hold (rifiutata raises when not), the row.
    void AccodaControparteNuova(const QString& Ind_CliFor, const ServiziControparteFE& servizi, const ControparteFE& c,
                                const QString& iso, const QString& massimo, const Variant& clientID, qint32 hWnd,
                                std::function<void()> rifiutata);
    // The columns' values a look-up reads of the counterpart AccodaControparteNuova writes
    // (as GetValoreCampo gives them: cut to the column, trimmed, "" for none).
    std::vector<Variant> ValoriControparteNuova(const QString& Ind_CliFor, const ServiziControparteFE& servizi,
                                                const ControparteFE& c, const QStringList& colonne);
    // The look-ups read in one statement, taken by the supplier's look-ups while set.
    const LettureFornitoreFE* m_fornitoreLetto = nullptr;
    // Inserts the counterpart (never writes over a stored row: a duplicate key raises).
    bool Make_CliFor(const ServiziControparteFE& servizi, const QString& Ind_CliFor, const ControparteFE& d,
                     const Variant& clientID, qint32 hWnd);
    void ImpostaNodoID(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    QString GetMaxCodice(const QString& tabella);
    // Tests only: runs once a new code is chosen, before its unit of work begins.
    std::function<void(const QString& codice)> m_codiceScelto;
    // The run's reads while one document is imported (none: the look-ups read for themselves).
    LettureImportFE* m_lettureCorsa = nullptr;

public:
    // While it lives, the look-ups of this import use `l`, the run's reads.
    struct LettureDellaCorsa {
        clsImportFattureXML& x;
        LettureImportFE* const prima;
        LettureDellaCorsa(clsImportFattureXML& i, LettureImportFE* l) : x(i), prima(i.m_lettureCorsa) {
            x.m_lettureCorsa = l;
        }
        ~LettureDellaCorsa() { x.m_lettureCorsa = prima; }
    };

private:
    // The first code `sql` reads (the code, then the number; `%1` its filter, `dopo` the
    // values after it) of a row of `colonna` whose cleaned number is `numero`'s, after
    // the stored spelling did not match.
    QString PerNumeroPulito(const QString& tabella, const QString& colonna, const QString& sql,
                            std::vector<Variant> dopo, const QString& numero);
    // A row of the run's list of the numbers not written clean, under its cleaned number
    // (and without the characters no number holds, when it has one).
    // The run's list of a table's counterparts whose VAT number or tax code is not
    // written clean (both columns, one pass), read with the next statement that waits;
    // soloNuovi: on the server kind only the rows written since it was read, added to it.
    void LeggiNumeriNonPuliti(const QString& tabella, bool soloNuovi = false);
    static void AggiungiNumeroNonPulito(QHash<QString, QStringList>& perNumero, const Variant& memorizzato,
                                        const QString& codice);
    // Where the look-ups name a stored number found only without the characters no number holds.
    QStringList* m_avvisiRicerca = nullptr;
    QString GetCodiceDaPartitaIva(const QString& tabella, const QString& partitaIva, const QString& iso,
                                  QString* senzaNazione, const QStringList& colonne = {},
                                  std::vector<Variant>* valori = nullptr);   // the tests' door to the private members

    QString GetTestoNodo(DocumentoFE::Nodo nodo, const QString& predefinito);

    // ---- Code maps and conversions ----
    QString GetCodiceIvaDaParametri(const CodiciStandardFE& parametri, double aliquota, QString& natura);
    QString GetCodiceIvaRiepilogo(const CodiciStandardFE& parametri, double aliquota, QString& natura);
    QString GetCodiceIvaReverseCharge(const CodiciStandardFE& parametri, const QString& natura);
    // The VAT code of a summary the buyer pays to the Treasury (EsigibilitaIVA "S"):
    // codice itself when it is a split-payment code, else the first split-payment
    // code of that rate; "" when the company has none.
    QString GetCodiceIvaSplitPayment(double aliquota, const QString& codice);
    // A summary "S" takes its split-payment code; False with the log line when there is none.
    bool CodiceSplitPayment(RiepilogoLetto& r, const QString& numero, LogImportFE& log);
    // The account that receives the split-payment VAT (the references' "IVA c/vendite
    // Split Payment"): "" without "S" summaries, a null text with the log line when unset.
    QString ContoSplitPayment(const std::vector<RiepilogoLetto>& riepiloghi, const QString& numero, LogImportFE& log);
    // The refusal line of a document kind that is no purchase from the seller
    // (integration documents, self-invoices); "" when the kind is imported.
    // TD16-TD19 go through the reverse-charge import when a summary has nature N6.
    QString TipoDocumentoNonImportabile(const QString& tipoDocumento, const QString& numero, bool reverseCharge);
    QString ConvertiModalitaPagamento(const QString& ModalitaPagamento);
    bool IsNotaCredito(const QString& TipoDocumento);
    double ConvertiNumeroXML(const QString& testo);
    QString ConvertiDataXML(const QString& testo);
    void DividiNumeroDocumento(QString Numero, QString& numero, QString& serie);

    // Tests only: runs before each journal row is written (its number among the rows).
    std::function<void(int riga)> m_primaDellaRiga;
    // Tests only: runs before each due date is stored.
    std::function<void(int scadenza)> m_primaDellaScadenza;

    // The supplier due dates ("FO") of the document inside the caller's transaction:
    // those already stored are linked to the registration, else one per payment
    // detail is created, their numbers taken together. Gives the log line to write
    // after the commit. intestazione: the supplier's header as read for the
    // registration (read here when not given).
    QString ScriviScadenzeFornitore(const ServiziImportFE& s, const QString& codiceFornitore, const QDate& dataDocumento,
                                    const QString& serie, qint32 numeroDocumento, bool notaCredito,
                                    const Currency& totaleNetto, const std::vector<DettaglioPagamentoFE>& dettagli,
                                    const Variant& numeroRegistrazione, const QDate& dataRegistrazione,
                                    qint32 protocollo, const Variant& clientID, qint32 hWnd,
                                    const IntestazioneFE* intestazione = nullptr,
                                    const std::optional<bool>* esistenti = nullptr);

    // The cost groups of the lines: the supplier's sub-account of each line (its
    // transcoded code, else the counterpart of costs, else the standard costs), in
    // the order first met, exact; the ancillary charges ("AC") summed apart. The
    // transcoding window opens once for the codes without a mapping. False with
    // the log line when a line has no sub-account, or when the window cannot open with a
    // transaction open (PuoChiedere). primaDellaFinestra, when given, runs just before the
    // window opens: False stops there (its own line written).
    bool GruppiCosti(const ServiziImportFE& s, const std::vector<LineaLetta>& linee, const QString& codiceFornitore,
                     const QString& ragioneSociale, const QString& documento,
                     std::vector<std::pair<QString, importfe::Importo8>>& gruppi, importfe::Importo8& accessori,
                     LogImportFE& log, const QString* contropartitaLetta = nullptr,
                     const std::function<bool()>& primaDellaFinestra = {});
    // Inside the registration's transaction: the requested posting date moved on to
    // the register's last protocol date, then to the document's, with a log line each.
    // ultimaLetta: that date as read with the protocol number ("dd/mm/yyyy" or ""),
    // read here when not given.
    QDate DataRegistrazione(const ServiziImportFE& s, const QDate& richiesta, const QDate& dataDocumento,
                            const QString& tipoRegistro, const QString& registro, const QString& documento,
                            QStringList& righe, const QString* ultimaLetta = nullptr);

    // What the rows of one registration share, and how many it holds: each row is
    // numbered after the last of its kind (accounting rows and VAT rows apart).
    struct RegistrazioneFE {
        Variant numero;
        QDate data;   // the posting and competence date
        QString causale;
        QDate dataDocumento;
        QString serie;
        qint32 numeroDocumento = 0, protocollo = 0;
        QString esteso;   // the document number as the file writes it
        int decimali = -1;
        int righe = 0, righeIva = 0;
    };
    // The next accounting row of g: its side, sub-account, counterpart (indicator and
    // code, empty for none), description and amount; no VAT.
    static RigaAutomaticaPrimaNota RigaContabile(RegistrazioneFE& g, const QString& lato, const QString& conto,
                                                 const QString& indicatore, const QString& codice,
                                                 const QString& descrizione, const Currency& importo);
    // The next VAT row of g: the tax and its taxable amount of one VAT code, the
    // counterpart the register names, the register, the document's total.
    static RigaAutomaticaPrimaNota RigaIva(RegistrazioneFE& g, const QString& lato, const QString& conto,
                                           const Currency& imposta, const Currency& imponibile, const QString& codiceIva,
                                           const QString& indicatore, const QString& codice, const QString& tipoRegistro,
                                           const QString& registro, const Currency& totale);
    // Writes the row inside the registration's transaction; scritte counts the rows of
    // the document written so far.
    void SalvaRiga(const ServiziImportFE& s, RigaAutomaticaPrimaNota& r, int& scritte, const Variant& clientID,
                   qint32 hWnd);

    void LeggiOrdinaria(const DocumentoFE& doc, DocumentoLettoFE& d);
    void LeggiSemplificata(const DocumentoFE& doc, DocumentoLettoFE& d);
    bool ImportaDocumento(modRavoServer::BarraStato* formAttiva, DocumentoLettoFE& d,
                          const QString& dataContabilizzazione, ServiziImportFE& s, LogImportFE& log,
                          qint32& numeroRegistrazioneImport, const Variant& clientID, qint32 hWnd);

    void ParseTestata(const DocumentoFE& doc, const QString& radice, bool semplificata, TestataFE& t);
};

} // namespace ravo
