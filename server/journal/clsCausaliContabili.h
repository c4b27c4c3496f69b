// clsCausaliContabili: the posting causals ([Causali Contabili]): whole rows read,
// written, deleted and stepped through, and the look-ups through which postings
// read single parameters of a causal. A missing causal or a Null column gives
// fixed defaults, never an error.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <array>
#include <functional>
#include <vector>

namespace ravo {

namespace modRavoServer { class Controllo; class Lista; }

// The 44 columns that SalvaRecord writes, in its order; each is stored unchanged.
struct DatiCausaleContabile {
    Variant codiceCausale, DescrizioneCausale;
    Variant Conto1, Conto2, Conto3, Conto4, Conto5, Conto6, Conto7, Conto8, Conto9;
    Variant TipoRegistroIva, TipoCausale, OperativitaPartite, OperativitaContabile;
    Variant IndLibero1, IndLibero2, IndLibero3, IndLibero4, IndLibero5;
    Variant LiberoDescrittivo1, LiberoDescrittivo2, LiberoDescrittivo3, LiberoDescrittivo4, LiberoDescrittivo5;
    Variant OperativitaIntra, serieProposta, RegistroIVAProposto, FlagInsoluto, Spostamento, FlagDatiDocumento,
        OperativitaRitenute, TrasferitaQuirn, TrasferitaSabeln, PosContrClifor, FlagNonUtilizzata, IndQuadratura,
        OperativitaCespiti, RegistroIVAPropostoCorr, No_su_allegati_IVA, TipoRegistroIVACRSemp, RegistroIVACRSemp,
        SottocontoIVARSM, OperativitaIntAut;
};

class clsCausaliContabili {
public:
    db::ConnectionPtr cn;

    // Every causal by code, updatable; True when there is at least one.
    bool LocalizzaTuttiRecord(db::Recordset& T);
    // The causal, updatable and stamped with the caller's pair; False (nothing
    // stamped) when it is not stored.
    bool LocalizzaRecord(db::Recordset& T, const Variant& codiceCausale, const Variant& clientID, qint32 hWnd);
    // Adds or rewrites the causal's 44 columns. Unless NoPrompt, a row stamped by
    // another holder is reported changed: False with Cancel True, nothing written
    // or asked (the window's save routine asks). No transaction of its own: a caller that
    // needs this and the next save to hold together brackets them.
    bool SalvaRecord(const DatiCausaleContabile& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NoPrompt = false);
    // The ten proposed debit and ten credit sub-accounts (elements 0..9 are
    // SottocontoDare1..10 and SottocontoAvere1..10); a new code gets a row holding
    // only the code, these and the stamp.
    bool SalvaRecordSottocontiProposti(const Variant& codiceCausale, const std::array<Variant, 10>& SottocontoDare,
                                       const std::array<Variant, 10>& SottocontoAvere, const Variant& clientID,
                                       qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // Deletes the causal; True whether or not it was there.
    bool CancellaRecord(const Variant& codiceCausale);
    // The next (previous) code into codiceCausale. A blank code gives the last
    // causal for "next"; only the empty code gives the first for "previous".
    bool RecordSuccessivo(Variant& codiceCausale);
    bool RecordPrecedente(Variant& codiceCausale);
    // The description, or "": for a non-empty code that is not stored, warns when
    // Cancel is given and highlights the control when one is given.
    Variant GetDescrizioneCausale(const Variant& codiceCausale, bool* Cancel = nullptr,
                                  modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Every parameter of the causal; False when it is not stored. Every output is
    // written in both cases. The arrays are the caller's lists indexed as the
    // language's arrays: element i (1..10, 1..10, 1..9) is at index i; a list too
    // short for an element fails with error 9 there, the outputs before it written.
    bool GetParametriCausale(Variant codiceCausale, Variant& DescrizioneCausale, Variant& TipoRegistroIva,
                             Variant& TipoCausale, Variant& OperativitaPartite, Variant& OperativitaContabile,
                             Variant& OperativitaIntra, Variant& serieProposta, Variant& RegistroIVAProposto,
                             Variant& IndQuadratura, std::vector<Variant>& Sottoconti_proposti_dare,
                             std::vector<Variant>& Sottoconti_proposti_avere, std::vector<Variant>& Sottoconti_ammessi,
                             Variant& PosContrClifor, Variant& str_FlagNonUtilizzata, Variant& str_FlagInsoluto,
                             Variant& OperativitaCespiti, Variant& TipoRegistroIVACRSemp, Variant& RegistroIVACRSemp,
                             Variant& SottocontoIVARSM, Variant& OperativitaIntAut);
    bool GetParametriCausaleMovimentazione(Variant codiceCausale, Variant& TipoRegistroIva, Variant& TipoCausale,
                                           Variant& OperativitaPartite, Variant& OperativitaContabile,
                                           Variant& OperativitaIntra, Variant& IndQuadratura);
    bool ExistCausaleContabile(const Variant& codiceCausale);
    // Adds "code description" of every causal to the list (not cleared first);
    // True when at least one was added.
    bool LoadCausaliInCombo(modRavoServer::Lista& Combo);
    QString GetTipoRegistroIvaCausaleContabile(const Variant& codiceCausale);
    // The description of a VAT register type 0..9 given as a number or a text of
    // digits (Empty counts as 0); Empty for anything else.
    Variant GetDescrizioneTipoRegistroIva(const Variant& TipoRegistroIva);
    QString GetOperativitàCausaleContabile(const Variant& codiceCausale);
    // Deletes every causal; False, silently, when the deletion fails.
    bool AzzeraCausaliContabili();
    QString GetTipoCausale(const Variant& codiceCausale);
    // The same read sent as Connection::AccodaLettura sends it; letto gets what
    // GetTipoCausale would give.
    void AccodaTipoCausale(const Variant& codiceCausale, std::function<void(const QString&)> letto);
    // The causal's register type, kind and proposed register in one read sent so; letto
    // gets what GetTipoRegistroIvaCausaleContabile, GetTipoCausale and
    // GetRegistroIVAProposto would give.
    void AccodaParametriCausale(const Variant& codiceCausale,
                                std::function<void(const QString& tipoRegistroIva, const QString& tipoCausale,
                                                   const Variant& registroProposto)>
                                    letto);
    // The proposed register number, "01" when the causal is missing or it is Null.
    bool GetRegistroIVAProposto(Variant codiceCausale, Variant& RegistroIVAProposto);
    bool GetParametriCausaleContabilizzazione(Variant codiceCausale, Variant& TipoRegistroIva, Variant& TipoCausale,
                                              Variant& RegistroIVAProposto);
    // The series with "%AAA" and then "%A" replaced by the four- and two-digit year
    // of the date (dd/mm/yyyy), or of today when the text is no date.
    QString GetSeriePropostaDecodificata(QString serieProposta, QString DataDocumento);
    QString GetSerieProposta(const Variant& codiceCausale);
};

} // namespace ravo
