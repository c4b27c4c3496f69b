// clsSpesometro2013: the VAT communication in the 2013 format (kinds 0 ordinary,
// 1 black list, 2 purchases from San Marino). The journal's VAT lines of a kind,
// year and (kinds 1 and 2) period are extracted into [Spesometro2013], rebuilt into
// the operations of [Spesometro2013Riepilogato] that the user reviews and edits,
// completed by the operations without invoice of [Spesometro2013NoFattura], and
// aggregated per counterpart for the quadri FA and SA; the telematic file and the
// draft read them through the quadro queries.
//
// Every member runs on cn, inside the caller's transaction when one is open. Kinds,
// years and period codes are checked: anything else selects nothing, and a rewrite
// of a selection with a bad one deletes nothing. Each extraction, rebuild and
// aggregation is all or nothing and first takes the year's lock of these tables
// (BloccoSpesometro.h): a second workstation waits for the first (error 70 past
// the time-out) instead of doubling or mixing rows.
//
// The members keep the order of the class's interface; the file side adds its own
// in their places.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include "vatcomm/FileSpesometro2013.h"
#include "vatcomm/SegnalazioniSpesometro.h"
#include "registry/clsCodiciIva.h"
#include "runtime/Currency.h"
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace ravo {

// One row of an aggregated quadro (FA, SA) as the file writes it and the draft
// prints it: the number cleaned as the totals key it, whether it is a VAT number
// (FA's first pass) or a tax code, the counts of operations (SA's in `attive`) and
// the exact sum of each field code ("FAXXX007" ...), rounded only when written.
struct RigaQuadroAggregato {
    QString numero;
    bool perPartitaIVA = false;
    qint32 attive = 0, passive = 0;
    std::map<QString, Currency> importi;
};

// The columns of an operation that SalvaRecord writes, in the order they are written.
struct OperazioneSpesometro {
    Variant tipo, anno, periodo, FlagBlackList, FlagSanMarino, IndTipoOperazBlackList, IndSoggettoSpesometro,
        DataRegistrazione, DataCompetenzaIVA, indicatoreCliFor, codiceCliFor, RagioneSociale, imponibile, imposta,
        AreaNazione, DataDocumento, SerieDocumento, NumeroDocumento, FlagNotaVariazione, FlagDocRiepilogativo,
        FlagIVANonEsposta, IndTipoNoleggio, FlagAutofattura, FlagReverseCharge, FlagOperazTurismo;
};

class clsSpesometro2013 {
public:
    db::ConnectionPtr cn;

    // ---- Field formatters of the telematic file ----
    // Positional fields. The text formatters (AN, CF, PI, PN, PR and the
    // non-positional AN, CF, CN, PI, PN, PR, PE) raise InvalidUseOfNull (94) for Null.
    Variant FormatAN(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatCF(const Variant& stringa);
    // Eleven digits at least (zeros on the left), then 16 characters.
    Variant FormatPI(const Variant& stringa);
    // "ddmmyyyy"; "00000000" for no date, 8 blanks for "" when stringaVuotaSeNull.
    Variant FormatDT(const Variant& stringa, bool stringaVuotaSeNull = false);
    Variant FormatDA(const Variant& stringa);
    // A whole number's digits as they stand, zero-filled to Lunghezza.
    Variant FormatNUProtocolli(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatNU(const Variant& stringa, const Variant& Lunghezza);
    Variant FormatPN(const Variant& stringa, const Variant& Lunghezza, bool estero);
    Variant FormatPR(const Variant& stringa, const Variant& Lunghezza);
    // A number past the 16-bit range raises Overflow (6).
    Variant FormatCB(const Variant& stringa);
    // Non-positional values: 16 characters.
    Variant FormatNonPosAN(const Variant& stringa);
    Variant FormatNonPosCB(const Variant& stringa);
    // Every character other than "0" and "1" is named in one warning per call.
    Variant FormatNonPosCB12(const Variant& stringa);
    Variant FormatNonPosCF(const Variant& stringa);
    Variant FormatNonPosCN(const Variant& stringa);
    Variant FormatNonPosPI(const Variant& stringa);
    Variant FormatNonPosDA(const Variant& data);
    Variant FormatNonPosDT(const Variant& stringa);
    Variant FormatNonPosDN(const Variant& stringa, bool stringaVuotaSeNull = false);
    Variant FormatNonPosD4(const Variant& stringa, bool stringaVuotaSeNull = false);
    Variant FormatNonPosD6(const Variant& stringa, bool stringaVuotaSeNull = false);
    Variant FormatNonPosNP(const Variant& stringa);
    Variant FormatNonPosNU(const Variant& stringa);
    Variant FormatNonPosUIC(const Variant& stringa);
    Variant FormatNonPosNx(const Variant& stringa);
    Variant FormatNonPosPC(const Variant& stringa);
    Variant FormatNonPosPN(const Variant& stringa, bool estero);
    Variant FormatNonPosPR(const Variant& stringa);
    Variant FormatNonPosPE(const Variant& stringa);
    Variant FormatNonPosQU(const Variant& stringa);

    // ---- Extraction from the journal: the VAT lines copied ----
    // Kind 0: the whole year. Without estraiSenzaFiltri, lines of VAT codes,
    // counterparts or causals kept out of the communication and counterparts of
    // black-list countries are left out. CodiceNazioneRSM marks the San Marino rows.
    qint32 EstraiDatiSpesometroDaPrimaNota(const Variant& tipo, const Variant& anno, const QString& CodiceNazioneRSM,
                                           bool estraiSenzaFiltri = false);
    // Kind 1, a month "1"-"12" or a quarter "T1"-"T4": counterparts of black-list countries.
    qint32 EstraiDatiBlackListDaPrimaNota(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                          const QString& CodiceNazioneRSM);
    // Kind 2, a month or a quarter: purchases from suppliers of San Marino (an empty
    // code selects nothing).
    qint32 EstraiDatiAcquistiRSMDaPrimaNota(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                            const QString& CodiceNazioneRSM);
    // ---- Operations rebuilt from the extraction: the operations written ----
    // Every operation of the kind and year, hand-added ones too, is replaced.
    qint32 AccodaASpesometro2013RiepilogatoDatiSpesometro(const Variant& tipo, const Variant& anno);
    qint32 AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(const Variant& tipo, const Variant& anno,
                                                           const Variant& periodo);
    // Whether the kind and year were extracted (hand-added operations do not count).
    bool ExistDatiAnno(const Variant& tipo, const Variant& anno);
    qint32 GetNumeroDocumentiRiepilogativiAnnoSpesometro2013Riepilogato(const Variant& tipo, const Variant& anno);
    qint32 GetNumeroNoleggiAnnoSpesometro2013Riepilogato(const Variant& tipo, const Variant& anno);
    // tipo plays no part: operations without invoice have no kind.
    qint32 GetNumeroNoleggiAnnoSpesometro2013NoFattura(const Variant& tipo, const Variant& anno);
    bool ExistDatiAnnoPeriodo(const Variant& tipo, const Variant& anno, const Variant& periodo);
    // Sets kind 0 on every VAT code without a communication kind; the codes changed.
    qint32 ForzaTipoOperazioneSpesometroZeroSeNull();
    // "2012" ... "2018", added after what the list holds.
    void InitAnni(modRavoServer::Lista& cmbAnno);
    // The months ("Tutti" first when asked).
    void InitMesi(modRavoServer::Lista& cmbMese, bool includiOpzioneTutti);
    // The months, then the quarters ("Tutti" first when asked): the position is the
    // period code ("1"-"12", then "T1"-"T4").
    void InitPeriodi(modRavoServer::Lista& cmbPeriodo, bool includiOpzioneTutti);
    // ---- Operations: management ----
    // The grid's 48 columns for the kind, year and period ("0" every period), by ID.
    bool LocalizzaRecordGestioneSpesometro(db::Recordset& T, const Variant& tipo, const Variant& anno,
                                           const Variant& periodo);
    // The operations deleted (0 or 1).
    double CancellaRecord(const Variant& ID);
    // Replaces the columns of the operation ID, or adds one when ID holds no
    // operation (an empty or non-numeric ID too); NuovoID is its ID. A date that is
    // not one is stored as Null, an empty document number as 0; an amount that is
    // not a number raises TypeMismatch (13) and writes nothing. Cancel has no effect.
    bool SalvaRecord(const Variant& ID, const OperazioneSpesometro& valori, qint32& NuovoID, const Variant& clientID,
                     qint32 hWnd, bool& Cancel);
    // ---- Older telematic file writer ----
    // The telematic file alone, from the current writer's first 47 arguments: no
    // warnings file, no subject-kind or per-operation check, a quadro asked for
    // without operations reported by its box only, and the pages laid out quadro
    // after quadro under one running module number per record kind. The file is
    // replaced only when written whole; an error reaches the caller. With
    // indiceImpegnoTrasmettere 0 codiceFiscaleIntermediario comes back empty. 0.
    qint16 MakeFileTelematicoSpesometroBak(
        const QString& nomeFile, const Variant& indiceTipo, const Variant& indiceTipologiaComunicazione,
        const Variant& Protocollo_telematico_da_sostituire_o_annullare, const Variant& Protocollo_documento,
        const Variant& codiceFiscaleSoggettoObbligato, const Variant& indiceImpegnoTrasmettere,
        const Variant& indiceFormato, const Variant& quadroFA, const Variant& quadroSA, const Variant& quadroBL,
        const Variant& quadroFE, const Variant& quadroFR, const Variant& quadroNE, const Variant& quadroNR,
        const Variant& quadroDF, const Variant& quadroFN, const Variant& quadroSE, const Variant& quadroTU,
        const Variant& partitaIVASRC, const Variant& codiceAttivitaSRC, const Variant& telefonoSRC,
        const Variant& faxSRC, const Variant& emailSRC, const Variant& cognomeSRC, const Variant& nomeSRC,
        const Variant& sessoSRC, const Variant& dataNascitaSRC, const Variant& comuneNascitaSRC,
        const Variant& provinciaNascitaSRC, const Variant& denominazioneSRC, const Variant& AnnoRiferimento,
        const Variant& PeriodoRiferimento, const Variant& codiceFiscaleSTC, const Variant& codiceCaricaSTC,
        const Variant& dataInizioProcSTC, const Variant& dataFineProcSTC, const Variant& cognomeSTC,
        const Variant& nomeSTC, const Variant& sessoSTC, const Variant& dataNascitaSTC,
        const Variant& comuneNascitaSTC, const Variant& provinciaNascitaSTC, const Variant& denominazioneSTC,
        Variant& codiceFiscaleIntermediario, const Variant& iscrizioneCAFIntermediario,
        const Variant& dataImpegnoTrasmissione);
    // ---- Operations without invoice ----
    // As SalvaRecord, for one operation without invoice.
    bool SalvaRecordNoFattura(const Variant& ID, const Variant& anno, const Variant& indicatoreCliFor,
                              const Variant& codiceCliFor, const Variant& RagioneSociale,
                              const Variant& DataOperazione, const Variant& ImportoDocumento,
                              const Variant& IndTipoNoleggio, qint32& NuovoID, const Variant& clientID, qint32 hWnd,
                              bool& Cancel);
    qint32 CancellaRecordNoFattura(const Variant& ID);
    // The year's operations without invoice (10 columns, by ID), customers' and suppliers'.
    bool LocalizzaRecordGestioneSpesometroNoFattura(db::Recordset& T, const Variant& anno);
    // ---- Quadro queries of the ordinary communication (kind 0) ----
    // The rows the callers walk, in their order; True when T holds a row. Amounts
    // are the sums of one document's operations.
    bool LocalizzaRecordQuadroFE(db::Recordset& T, const Variant& anno);
    // The totals of a quadro ("FA", "SA") for one VAT number, by field code.
    bool LocalizzaRecordQuadroAggregatoByPartitaIVA(db::Recordset& T, const Variant& anno, const Variant& PartitaIVA,
                                                    const Variant& tipo);
    bool LocalizzaRecordQuadroAggregatoByCodiceFiscale(db::Recordset& T, const Variant& anno,
                                                       const Variant& CodiceFiscale, const Variant& tipo);
    // The totals whose VAT number and tax code are both empty (Null is neither).
    bool LocalizzaRecordQuadroAggregatoNoCodiceFiscaleNoPartitaIVA(db::Recordset& T, const Variant& anno,
                                                                   const Variant& tipo);
    // The registrations behind a counterpart's totals (a Null one counts once).
    qint32 GetNumeroOperazioniAttiveAggregateByCodiceFiscale(const Variant& anno, const Variant& CodiceFiscale,
                                                             const Variant& tipo);
    qint32 GetNumeroOperazioniPassiveAggregateByCodiceFiscale(const Variant& anno, const Variant& CodiceFiscale,
                                                              const Variant& tipo);
    qint32 GetNumeroOperazioniAttiveAggregateByPartitaIVA(const Variant& anno, const Variant& PartitaIVA,
                                                          const Variant& tipo);
    qint32 GetNumeroOperazioniPassiveAggregateByPartitaIVA(const Variant& anno, const Variant& PartitaIVA,
                                                           const Variant& tipo);
    bool LocalizzaRecordQuadroFR(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordQuadroNE(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordQuadroNR(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordQuadroDF(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordQuadroFN(db::Recordset& T, const Variant& anno);
    // Purchases from non-residents of the communication of kind tipo (kind 2: its
    // own extraction of the period); with comunicaAcquistiRSM only San Marino's.
    bool LocalizzaRecordQuadroSE(db::Recordset& T, const Variant& anno, bool comunicaAcquistiRSM,
                                 const Variant& periodo, const Variant& tipo = Variant(0));
    bool LocalizzaRecordQuadroTU(db::Recordset& T, const Variant& anno);
    // ---- Aggregation per counterpart and field code ----
    // The year's rows of the quadro ("FA", "SA") deleted.
    qint32 CancellaRecordTotali(const Variant& anno, const QString& quadro);
    qint32 CancellaRecordPreaggregazione(const Variant& anno, const QString& quadro);
    // One total per counterpart and field code from the registrations' amounts.
    qint32 AccodaPreaggregazioneATotali(const Variant& anno, const QString& quadro);
    // One amount per counterpart, field code and registration ("FAXXX007" ... "FAXXX016").
    qint32 AccodaOperazioniAttiveImponibiliQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniAttiveImposteQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniAttiveIVANonEspostaQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniAttiveImponibiliNoteVariazioniQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniAttiveImposteNoteVariazioniQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniPassiveImponibiliQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniPassiveImposteQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniPassiveIVANonEspostaQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniPassiveImponibiliNoteVariazioniQuadroFA(const Variant& anno);
    qint32 AccodaOperazioniPassiveImposteNoteVariazioniQuadroFA(const Variant& anno);
    // One "SAXXX003" total per customer of the operations without invoice.
    qint32 AccodaOperazioniSenzaFatturaQuadroSA(const Variant& anno);
    // The quadro's VAT numbers, once each, in order.
    bool GetElencoPartiteIVAAggregate(db::Recordset& T, const Variant& anno, const Variant& tipo);
    // The quadro's tax codes of totals without a VAT number, once each, in order.
    bool GetElencoCodiciFiscaliAggregati(db::Recordset& T, const Variant& anno, const Variant& tipo);
    // The rows of an aggregated quadro ("FA": the VAT numbers, then the tax codes of
    // the subjects without one; "SA": the tax codes) from the year's totals, in the
    // order the file writes them; each number once, however it was stored.
    std::vector<RigaQuadroAggregato> RigheAggregate(const Variant& anno, const QString& quadro);
    // The year's aggregation of quadro FA (deletes, the ten appenders, the sum) and
    // of quadro SA, in one transaction under the year's lock: committed before the
    // caller reads it, never mixed with another workstation's.
    void AggregaAnno(const Variant& anno, bool quadroFA, bool quadroSA);
    // ---- Draft print ----
    // The draft of the communication of the year (indiceTipo 0), or of a period's
    // black-list operations (1) or San Marino purchases (2): the sections whose
    // switch equals 1, paged at avar_RighePagina lines into nomeFile, which is
    // replaced whole only when the whole draft is made. The year's FA and SA
    // totals are rebuilt first and committed, whatever the switches. indiceFormato
    // is not used.
    bool MakeStampaBrogliaccioSpesometro(FonteDatiFiscali& objAnagraficaAzienda, const Variant& avar_RighePagina,
                                         const Variant& AzRagSoc, const Variant& AzParIva, const Variant& nomeFile,
                                         const Variant& AnnoRiferimento, const Variant& indiceTipo,
                                         const Variant& PeriodoRiferimento, const Variant& indiceFormato,
                                         const Variant& quadroFA, const Variant& quadroSA, const Variant& quadroBL,
                                         const Variant& quadroFE, const Variant& quadroFR, const Variant& quadroNE,
                                         const Variant& quadroNR, const Variant& quadroDF, const Variant& quadroFN,
                                         const Variant& quadroSE, const Variant& quadroTU);
    // ---- Quadro queries: SA and BL ----
    // The year's operations without invoice of the customers with that tax code.
    qint32 GetNumeroOperazioniQuadroSA(const Variant& anno, const Variant& CodiceFiscale);
    // One row per counterpart of a privileged-tax country, of the communication of
    // kind tipo and its period code (kind 1: "T1", "3" ...).
    bool LocalizzaRecordQuadroBL_TipoBL002002(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                              const Variant& tipo = Variant(1));
    // Operations with non-residents and purchases of services from non-residents.
    bool LocalizzaRecordQuadroBL_TipoBL002003(db::Recordset& T, const Variant& anno);
    bool LocalizzaRecordQuadroBL_TipoBL002004(db::Recordset& T, const Variant& anno);
    // ---- Telematic file writer and its checks ----
    // Writes the telematic file and its warnings file (FileSpesometro2013.h); 0.
    // An error ends the run with the old files intact and reaches the caller.
    qint16 MakeFileTelematicoSpesometro(ParametriFileSpesometro& parametri);
    // Counts and totals per quadro read back from a written file into a report
    // (UTF-8, saved whole); errors reach the caller. Empty.
    Variant EseguiVerificheFileSpesometroGenerato(const QString& nomeFileSpesometro, const QString& nomeFileReport);
    // The code with "XXX" for its row ("FE003009" gives "FEXXX009"); BL codes whole.
    QString InsertWildCardRigaColonna(const QString& quadroRigaColonna);
    // The field code's description; empty for a code the dictionary lacks.
    QString GetDescrizioneCampo(const QString& quadroRigaColonna);
    // One line per field of the file (UTF-8 with BOM, ";"); False after an error,
    // shown in a box.
    bool MakeFileCSV(const QString& nomeFileSpesometro, const QString& nomeFileReport);
    // One row per field appended from row primaRiga on (the rows the grid holds).
    void CaricaCorpoFileSpesometroInGrid(const QString& nomeFileSpesometro, modRavoServer::Griglia& vsGriglia,
                                         int primaRiga);
    // ---- Consistency checks: one line per operation into the warnings ----
    // Operations whose subject kind differs from their counterpart's registry (the
    // customers' or the suppliers' by side); a counterpart without a row or without
    // a kind is not reported. False.
    bool VerificaIndSoggettoSpesometro(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                       SegnalazioniSpesometro& segnalazioni);
    // Which quadri a communication's file takes, for the check below.
    struct QuadriScelti {
        bool FA = false, SA = false, BL = false, FE = false, FR = false, NE = false, NR = false, DF = false,
             FN = false, SE = false, TU = false;
    };
    // Operations of the communication that none of the chosen quadri takes: one
    // line each, naming the subject, the document and the reason. The number of lines.
    qint32 VerificaOperazioniSenzaQuadro(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                         const QuadriScelti& quadri, SegnalazioniSpesometro& segnalazioni);
    // Black-list operations whose VAT code has no black-list kind (quadro BL then
    // carries the subject without amounts): one line each, naming the VAT code. The
    // number of lines.
    qint32 VerificaTipoOperazioneBlackList(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                           SegnalazioniSpesometro& segnalazioni);
    // Purchases from San Marino in a communication of kind 0 or 1; True for kind 2
    // (nothing checked), else False.
    bool VerificaEsclusivitàAcquistiSanMarino(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                             SegnalazioniSpesometro& segnalazioni);

    // The kind 0, 1 or 2; nothing for anything else.
    static std::optional<qint32> Tipo(const Variant& tipo);
    // A period code "1"-"12" or "T1"-"T4" (as given, trimmed, upper case); nothing
    // for anything else.
    static std::optional<QString> Periodo(const Variant& periodo);
    // First and last day of a period code of the year; false for a bad one.
    static bool RangePeriodo(qint32 anno, const QString& periodo, QDate& dal, QDate& al);

private:
    // Appends one non-positional field (8-character code, 16-character value; long
    // texts continued in fields beginning with "+") to the module text.
    void AccodaCampoNonPosizionale(QString& modulo, const QString& codice, Variant valore, const QString& tipo,
                                   qint16& cifre);
    // The amount's magnitude, rounded to the euro, above 999999.
    bool IsImportoOltre999999(Variant importo);
    friend struct AccessoCampiSpesometro;
    friend class GeneratoreFileSpesometro;

    bool Quadro(db::Recordset& T, const QString& sql, const std::vector<Variant>& parametri);
    qint32 Accoda(const Variant& anno, int appender);
    qint32 Conta(const Variant& anno, const Variant& chiave, const Variant& tipo, bool perPartitaIVA, bool attive);
    qint32 Estrai(qint32 tipo, qint32 anno, const std::optional<QString>& periodo, const QString& CodiceNazioneRSM,
                  bool filtri);
    qint32 Ricostruisci(qint32 tipo, qint32 anno, const std::optional<QString>& periodo);
    qint32 NuovoIDOperazione();
};

} // namespace ravo
