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
#include "vatcomm/SegnalazioniSpesometro.h"
#include <QString>
#include <optional>

namespace ravo {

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
    // ---- Quadro queries ----
    // ---- Aggregation per counterpart ----
    // ---- Draft print ----
    // ---- Quadro queries: SA and BL ----
    // ---- Telematic file writer and its checks ----
    // ---- Consistency checks: one line per operation into the warnings ----
    // Operations whose subject kind differs from their counterpart's registry (the
    // customers' or the suppliers' by side); a counterpart without a row or without
    // a kind is not reported. False.
    bool VerificaIndSoggettoSpesometro(const Variant& tipo, const Variant& anno, const Variant& periodo,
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
    qint32 Estrai(qint32 tipo, qint32 anno, const std::optional<QString>& periodo, const QString& CodiceNazioneRSM,
                  bool filtri);
    qint32 Ricostruisci(qint32 tipo, qint32 anno, const std::optional<QString>& periodo);
    qint32 NuovoIDOperazione();
};

} // namespace ravo
