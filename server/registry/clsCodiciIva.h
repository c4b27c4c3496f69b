// clsCodiciIva: the VAT-code service over [Codici Iva]: the master-data members,
// the fiscal look-ups of a code, the e-invoice natures of its base code and the
// fixed-width list print.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <array>
#include <functional>

namespace ravo {

// The e-invoice natures of the operation, at the positions [Natura operazione
// fattura PA] stores and the VAT-code window lists: first-level entries, then
// sub-codes. Position 0 also stands for a missing nature.
struct NaturaIva {
    const char* codice;   // "IM", "N1" ... "N6.9"
    const char* testo;    // the window's text
};
extern const std::array<NaturaIva, 25> NatureIvaFatturaPA;

// The columns of SalvaRecord, in the order they are written.
struct DatiCodiceIva {
    Variant CodiceIva, aliquota, Descrizione_Iva, Percentuale_indetraibilità, Flag_Articolo_8,
        Flag_Fatture_Esenti, Flag_Altre_Esenzioni, Acquisto_Intracomunitario, Flag_Monte_Acquisti,
        CodiceIva_ventilare, Codice_IVA_detraibile, Tipo_allegato_clifor, Tipo_operazione_black_list,
        Tipo_operazione_spesometro, Codice_EDI, Descrizione_Iva_Estesa, Libero_1, Libero_2, Libero_3,
        Nota_su_documenti, Natura_operazione_fattura_PA, Flag_Split_Payment_fattura_PA, Flag_Reverse_Charge;
};

// Where the list print takes the company's heading from: clsAnagraficaAzienda,
// through DatiFiscaliDi, or a test's own data.
class FonteDatiFiscali {
public:
    virtual ~FonteDatiFiscali() = default;
    virtual bool GetDatiFiscaliAzienda(Variant& Ragione_Sociale, Variant& Indirizzo_esercizio,
                                       Variant& CAP_Ubicazione_Eserc, Variant& Localita_Esercizio,
                                       Variant& Provincia_esercizio, Variant& Indirizzo_Domicilio,
                                       Variant& CAP_DomicilioFiscale, Variant& Localita_Domicilio,
                                       Variant& Provincia_Domicilio, Variant& Codice_Fiscale,
                                       Variant& Partita_IVA) = 0;
};
template <class T> class DatiFiscaliDi : public FonteDatiFiscali {
public:
    explicit DatiFiscaliDi(T& o) : m_o(o) {}
    bool GetDatiFiscaliAzienda(Variant& a, Variant& b, Variant& c, Variant& d, Variant& e, Variant& f, Variant& g,
                               Variant& h, Variant& i, Variant& j, Variant& k) override {
        return m_o.GetDatiFiscaliAzienda(a, b, c, d, e, f, g, h, i, j, k);
    }

private:
    T& m_o;
};

class clsCodiciIva {
public:
    db::ConnectionPtr cn;

    // Codes are used exactly as given (22 and 022 are different codes), except by
    // the e-invoice members, which first reduce them to the base code.
    bool LocalizzaRecord(db::Recordset& T, const Variant& CodiceIva, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const DatiCodiceIva& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NoPrompt = false);
    bool CancellaRecord(const Variant& CodiceIva);
    bool RecordSuccessivo(Variant& CodiceIva);
    bool RecordPrecedente(Variant& CodiceIva);
    // The rate as Currency (0 when Null), or the whole number 0 when no row exists.
    Variant GetAliquotaIva(const Variant& CodiceIva);
    // The same read sent as Connection::AccodaLettura sends it; letto gets the rate.
    void AccodaAliquotaIva(const Variant& CodiceIva, std::function<void(const Variant&)> letto);
    // A code's rate and flags are read from its row, read whole once per transaction;
    // this announces that read (server kind: sent with the next statement that waits
    // for an answer).
    void PrecaricaCodice(const Variant& CodiceIva);
    // The non-deductible percentage, by the same rule.
    Variant GetPercentualeIndetraibile(const Variant& CodiceIva);
    Variant GetDescrizioneIva(const Variant& CodiceIva, bool* Cancel = nullptr,
                              modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistCodiceIva(const Variant& CodiceIva, Variant* Descrizione_Iva = nullptr);
    bool AzzeraCodiciIva();
    // The list of every code as pages of avar_RighePagina lines (at least 10: the
    // heading, one code and the closing line) into nomeFile. An empty table warns
    // and writes no file.
    void StampaCodiciIVA(modRavoServer::BarraStato& frm_FormAttiva, FonteDatiFiscali& objAnagraficaAzienda,
                         const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                         const Variant& avar_DataStampa, const Variant& avar_RighePagina);

    // The base code: "8NN" and "9NN" are variants of "0NN"; other lengths as "000".
    QString GetCodiceIVAPuro(const Variant& CodiceIva);
    // These receive the base code in the caller's variable.
    qint16 GetNaturaIVAFatturaPA(QString& Codice_IVA);
    QString GetFlagSplitPayment(QString& Codice_IVA);   // "1" or "0"
    // The fiscal data of one code; no row: False, zeros and every flag "0".
    bool GetDatiIVA(const Variant& CodiceIva, Variant& aliquota, Variant& Percentuale_indetraibilità,
                    Variant& Flag_Articolo_8, Variant& Flag_Fatture_Esenti, Variant& Flag_Altre_Esenzioni,
                    Variant& Flag_Monte_Acquisti, Variant& Acquisto_Intracomunitario);
    // True (-1) when the nature lies in the family, else 0.
    qint16 IsNaturaIvaN2(QString& Codice_IVA);
    qint16 IsNaturaIvaN3(QString& Codice_IVA);
    qint16 IsNaturaIvaN6(QString& Codice_IVA);
    bool IsReverseCharge(QString& Codice_IVA);
    // The base code's [Flag Fatture Esenti] is set; the caller's code is left alone.
    bool IsCodiceIVAEsente(QString Codice_IVA);

    // A stored flag is set when it reads 1 or a true Boolean (whatever the column's
    // type: a text "1" too); 0, False and Null are not set.
    static bool FlagImpostato(const Variant& valore);

private:
    qint16 InFamiglia(QString& Codice_IVA, const char* famiglia);
    Variant ImportoCodice(const Variant& CodiceIva, const QString& colonna);
};

} // namespace ravo
