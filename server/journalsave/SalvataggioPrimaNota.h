// SalvataggioPrimaNota: the save of one registration of the journal-entry window,
// without the window. The window hands over what it shows (header texts, the rows
// of its accounting and VAT grids, the values it computes from them) and gets back
// the number stored; the benchmark drives the very same path.
//
// Everything that asks or warns happens before the transaction begins; inside it
// nothing is shown, and the warnings of the posting are shown after the commit or
// the rollback.
#pragma once
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace ravo {

class AvvisiDifferiti;
class clsPrimaNota;
struct RigaPrimaNota;

// The transfer of a VAT row's non-deductible tax as its last save wrote it.
struct GirocontoMemorizzato {
    Currency diConto, inValuta;
};

// A registration as the window shows it: texts as in the fields, grid rows as their
// 16 cells (row 0, the caption row, left out).
// A field added here goes into SalvataggioPrimaNota::ImprontaInvio too.
struct RegistrazioneVideo {
    bool nuova = true;                  // "NUOVA REG." shown
    QString numeroReg;                  // txtNumeroReg
    QString dataReg, dataComp, competenzaIva, dataDoc;   // "__/__/____" when empty
    bool dataCompAbilitata = true;
    QString codCausale, desCausale;
    QString numeroDoc, serieDoc, protocollo, registroIva, registroCorr;
    QString codValuta;
    QString cambio;                     // txtCambio as shown
    // The stored rate while txtCambio still shows it as loaded: written back as it
    // is, never recomputed from the rounded text.
    std::optional<double> cambioCaricato;
    QString noteReg, numeroDocEsteso;
    qint16 indSpesometro = 0;
    QString contoIva;                   // txtCIva: the VAT sub-account, then its description
    QString dareAvereIva;               // txtDareAvereIva: "Dare" or "Avere"
    QString tipoRegistroIva, tipoCausale;            // str_TipoRegistroIva, str_TipoCausale
    QString tipoRegistroIvaCRSemp, registroIvaCRSemp;
    QString causaleStornoIvaInded;      // str_CausStornoIvaInded
    QString operativitaContabile;       // str_OperativitaContabile
    QString indicatoreCliFor;           // GetCliForRegistrazione
    Variant codiceCliFor;
    Currency totaleDocumento;           // GetTotaleDocumento, in the registration's currency
    std::vector<QStringList> movimenti; // vsMovimenti rows 1..Rows-1
    std::vector<QStringList> iva;       // vsIVA rows 1..Rows-1
    // Flag strings of the hidden non-deductible VAT transfer lines as loaded.
    QStringList indicatoriGiroconto;
    // Per VAT row, the transfer stored for it while the row stays as loaded; a row
    // inserted or changed has none and takes its code's current share.
    std::vector<std::optional<GirocontoMemorizzato>> girocontiIva;
    // VAT rows (1-based) loaded on the side opposite to the VAT header's: such an
    // entry is not saved, since every VAT line is written on the header's side.
    std::vector<int> righeIvaLatoOpposto;
    // The due dates the entry pays through the open-item settlement (the hidden
    // vsScadenze: "Progressivo" and a non-zero "Imp. pagato"), in grid order.
    std::vector<std::pair<qint32, Currency>> scadenzePagate;
    // The due dates of the stored document whose references the user chose to move
    // to the entry's document number, series and date ("Numero Progressivo"): moved
    // by the save, in its transaction, never before.
    std::vector<qint32> scadenzeCollegate;
    // The stored document those due dates were chosen on (number, series, date): a due
    // date another workstation moved or deleted since stays as it is, and the save says so.
    qint32 numeroDocCollegato = 0;
    QString serieDocCollegato;
    QDate dataDocCollegato;
};

// What a load found beside the fields.
struct StatoCaricamento {
    bool stampataIva = false;        // a shown line printed on the VAT registers ("R")
    bool stampataGiornale = false;   // ... on the journal book ("G")
    // The VAT register type of the stored lines: the VAT lines', else "4" from the
    // accounting lines of receipts with apportionment; "" when none says.
    QString tipoRegistroIvaLinee;
};

// Counterpart and header of a registration as its first VAT line stores them
// (clsPrimaNota::GetDatiIVARegistrazione).
struct DatiIvaMemorizzati {
    QString indicatoreCliFor, codiceCliFor, dataRegistrazione, dataCompetenzaIva, codiceCausale, numRegistroIva,
        dataDocumento, serieDocumento, valuta;
    qint32 numeroDiProtocollo = 0, numeroDocumento = 0;
    double cambio = 1;
};

class SalvataggioPrimaNota {
public:
    db::ConnectionPtr cn;
    Variant clientID;
    qint32 hWnd = 0;
    QString caption = QStringLiteral("Prima nota");   // title of the messages
    // Whether an account is a customer or supplier account (the window's
    // GetIndClienteFornitoreFast); without it no account is.
    std::function<bool(const QString& conto)> contoCliFor;
    // A check that must hold when the registration is written, run inside the save's
    // transaction once the journal's counters are held (a second workstation saving
    // meanwhile has committed or waits): a non-empty answer refuses the save, and is
    // shown after the rollback.
    std::function<QString(const db::ConnectionPtr& cn)> controlloInTransazione;
    // Whether a save in a year the year change has closed (its competence date, or
    // the stored one of a changed registration, before the opening date of the open
    // year) is told after the commit: its closing and opening entries must be made
    // again. A save that follows another of the same registration needs no second word.
    bool avvisaEsercizioChiuso = true;
    // The run-time decimals the caller shows and rounds with: account amounts
    // (Decimali_importi) and rates (Decimali_Cambi), the window's own before each
    // call. Unset, the server's copy of the run-time parameters (modFWRavo).
    std::optional<qint16> decimaliImporti, decimaliCambi;

    // Stores the registration in one transaction. True when committed: r.numeroReg
    // then holds the number stored and the empty competence dates the registration
    // date. False with Cancel set when the user refused (nothing shown after), else
    // False after a failure (the caller reports it, with MotivoErrore).
    bool Salva(RegistrazioneVideo& r, bool& Cancel);
    // The outcome of an earlier save whose COMMIT went and that the server could not
    // tell, settled before anything else of a save (Salva asks it first; the window
    // asks it before its numbering checks, which read the counters that save may have
    // moved) and said. Nessuno: none was pending or it is settled, and r is to be
    // saved. StessaSalvata: r is the very input the server stored, r.numeroReg its
    // number. Incerto: the server still cannot tell, nothing is to be saved yet
    // (MotivoErrore says so).
    enum class EsitoPrecedente { Nessuno, StessaSalvata, Incerto };
    EsitoPrecedente VerificaSalvataggioPrecedente(RegistrazioneVideo& r);
    bool SalvataggioPrecedenteIncerto() const { return m_esitoIncerto.has_value(); }
    // After a failed save: the first error's description (a cause the user can act on
    // named first), "" when the save was refused without one.
    QString MotivoErrore;

    // Reads a stored registration into r (header, rows, hidden values), having
    // stamped all its lines for this window in one statement. Transfer lines of the
    // non-deductible VAT causal are not shown: their flags go to indicatoriGiroconto
    // and their amounts to the VAT rows they belong to. False when no line exists.
    bool Carica(const QString& numeroReg, RegistrazioneVideo& r, StatoCaricamento& stato);

    // Deletes a stored registration with the payments it recorded, in one
    // transaction: the due dates of those payments, and those named by the rows
    // (chiaviScadenze, the "Key Scad." column), get back the sum of their remaining
    // payments. A print found on its lines refuses it, also when it happens after the
    // window's own check; every refusal or failure is reported after the rollback
    // and leaves lines, balances, payments and due dates as they were.
    bool Elimina(const QString& numeroReg, const std::vector<qint32>& chiaviScadenze);

    // ---- The pieces, for the window and the tests ----
    static bool IsRegistrazioneInValuta(const RegistrazioneVideo& r);
    // The rounding delta of a currency registration and the row and side that take
    // it; False (outputs untouched) when there is none. A delta above one unit,
    // either way, is refused with the warning and not applied.
    bool GetDeltaDareAvereImportoValuta(const RegistrazioneVideo& r, QString& lato, int& riga, double& delta) const;
    // Positions 1, 2, 4-10 kept, position 3 the operativity's first character; 10 characters.
    static QString AggiornaStringa10Indicatori(const QString& indicatori, const QString& operativitaContabile);
    // The rate the lines carry: the stored one while shown as loaded, else the text; 0 counts 1.
    static double Cambio(const RegistrazioneVideo& r);
    // Reads the stored counterpart and header; false when the registration has no VAT line.
    static bool LeggiDatiIva(clsPrimaNota& pn, const QString& numeroReg, DatiIvaMemorizzati& d);
    // For a registration printed on the VAT registers: the refusal's first line when
    // r changes the stored counterpart or header, "" when it keeps both. The rate is
    // compared as shown (Decimali_Cambi), so a stored rate with more decimals than
    // the field shows (decimaliCambi) is no change.
    static QString VariazioneStampataIva(const RegistrazioneVideo& r, const DatiIvaMemorizzati& d,
                                         qint16 decimaliCambi);
    // The fingerprint of the whole input a save sends (the competence dates as the
    // save fills them): equal for the same input pressed again.
    static QByteArray ImprontaInvio(const RegistrazioneVideo& r);
    // The start of the messages about VAT rows on the side opposite to the header's.
    static QString RigheIvaLatoOpposto(const RegistrazioneVideo& r);
    // The settings key of the last document number of a simplified-regime register.
    static QString ChiaveUltimoNumDoc(const RegistrazioneVideo& r);
    // Records this entry's payments on the due dates it settles, inside the save's
    // transaction; what cannot be recorded is said through avvisi after the commit.
    // False, with rifiuto saying why, when a payment goes beyond what is left of its
    // due date: the caller rolls the whole registration back.
    bool ChiudiScadenzePagate(const RegistrazioneVideo& r, const QString& numeroReg, const Variant& dataReg,
                              AvvisiDifferiti& avvisi, QString& rifiuto);
    // The chosen due dates and their payments moved to the entry's document, inside
    // the save's transaction, each read under its lock and moved only from the document
    // it was chosen on; one moved or deleted meanwhile is said through avvisi.
    void AggiornaScadenzeCollegate(const RegistrazioneVideo& r, AvvisiDifferiti& avvisi);

private:
    // A save whose COMMIT went and whose outcome the server could not tell: asked
    // again before the next save of this window. It belongs to the input sent (its
    // number and fingerprint), never to the input on screen at the next Enter.
    std::optional<db::EsitoCommit> m_esitoIncerto;
    QString m_numeroIncerto;
    QByteArray m_improntaIncerta;
    static QString esitoIncerto(const QString& numero);
    qint16 DecimaliImporti() const;
    qint16 DecimaliCambi() const;
    // The two lines that move one VAT row's non-deductible tax from the VAT account
    // to its counter account: riga holds the header values and the line number,
    // DareAvereContoIva the side of the registration's VAT lines. True when both
    // were written (the second is written also after the first failed).
    bool Salva_Giroconto_Iva_Indeducibile(clsPrimaNota& pn, const RigaPrimaNota& riga, const QString& DareAvereContoIva,
                                          const QString& ContoIva, const QString& ContropartitaIndeducibile,
                                          Currency ImportoMovimento, Currency ImportoInValuta, bool nuova);
};

} // namespace ravo
