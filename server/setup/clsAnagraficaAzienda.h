// clsAnagraficaAzienda: the company record (its columns of [Tabella Azienda]) and
// the accounting-side company data ([Tabella Azienda Ravo]), with the getters that
// hand the company's name, identifiers and addresses to prints and files.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

// The 26 columns of [Tabella Azienda] that SalvaRecord writes, in its order.
struct DatiAnagraficaAzienda {
    Variant Ragione_Sociale, Rappresentante_Azienda, Partita_IVA, Codice_Fiscale, Codice_Nazione, Codice_attivita,
        Attivita_Esercitata, Note, Indirizzo, Citta, Provincia, Cap, Telefono, Fax, Indirizzo_esercizio,
        Citta_esercizio, Provincia_esercizio, Cap_esercizio, Telefono_esercizio, Fax_esercizio, Capitale_Sociale,
        E_mail, Sito_Web, IndTipoSoggettoFE, CodiceUnivocoFE, PEC;
};

// The 34 columns of [Tabella Azienda Ravo] that SalvaRecordRavo writes, in its order.
struct DatiAziendaRavo {
    Variant IndPersonaFisica, IndirizzoSedeLegale, CapSedeLegale, LocalitaSedeLegale, ProvinciaSedeLegale,
        TelefonoSedeLegale, IndirizzoSedeAmmin, CapSedeAmmin, LocalitaSedeAmmin, ProvinciaSedeAmmin,
        TelefonoSedeAmmin, SiglaSocieta, DataCostituzione, StatoSocieta, NaturaGiuridica, SituazioneSocieta,
        DataApprovazBilancio, TermineApprovBilancio, IndirizzoResidenza, CapResidenza, LocalitaResidenza,
        ProvinciaResidenza, TelefonoResidenza, Nome, Cognome, DataDiNascita, Sesso, LuogoDiNascita,
        ProvinciaDiNascita, ObbligoIscrizioneREA, ProvinciaREA, NumeroIscrizioneREA, SocioUnico, RegimeFiscaleFattPA;
};

class clsAnagraficaAzienda {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool LocalizzaRecordRavo(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    // Writes only the 26 company-record columns (and the stamp); the other columns of
    // the shared row stay as they are.
    bool SalvaRecord(const DatiAnagraficaAzienda& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool SalvaRecordRavo(const DatiAziendaRavo& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);

    // Empty text when there is no row; any error reading gives the empty text too.
    Variant GetRagioneSocialeAzienda();
    Variant GetPartitaIVAAzienda();
    Variant GetNazioneAzienda();

    // The heading of the fiscal prints: business site and fiscal domicile side by side.
    bool GetDatiFiscaliAzienda(Variant& Ragione_Sociale, Variant& Indirizzo_esercizio, Variant& CAP_Ubicazione_Eserc,
                               Variant& Localita_Esercizio, Variant& Provincia_esercizio,
                               Variant& Indirizzo_Domicilio, Variant& CAP_DomicilioFiscale,
                               Variant& Localita_Domicilio, Variant& Provincia_Domicilio, Variant& Codice_Fiscale,
                               Variant& Partita_IVA);
    // False without a company record (the outputs are empty then).
    bool GetDatiFiscaliNumerazioneFogli(Variant& Ragione_Sociale, Variant& Indirizzo_Domicilio,
                                        Variant& CAP_DomicilioFiscale, Variant& Localita_Domicilio,
                                        Variant& Provincia_Domicilio, Variant& Codice_Fiscale, Variant& Partita_IVA,
                                        Variant& IndPersonaFisica, Variant& IndirizzoSedeLegale,
                                        Variant& CapSedeLegale, Variant& LocalitaSedeLegale,
                                        Variant& ProvinciaSedeLegale);
    bool GetDatiFiscaliAllegatiCliFor(Variant& Codice_Fiscale, Variant& Partita_IVA, Variant& Ragione_Sociale,
                                      Variant& IndPersonaFisica, Variant& Nome, Variant& Cognome, Variant& Sesso,
                                      Variant& DataNascita, Variant& LuogoDiNascita, Variant& ProvinciaDiNascita,
                                      Variant& LocalitaSedeLegale, Variant& ProvinciaSedeLegale, Variant& Telefono,
                                      Variant& Fax);
    bool IsPersonaFisica();
    bool GetDatiAzienda(QString& Ragione_Sociale, QString& Partita_IVA, QString& Indirizzo, QString& Citta,
                        QString& Provincia, QString& Cap, QString& Codice_Nazione, QString& Iscrizione_Tribunale,
                        QString& Iscrizione_CCIAA_riforma, QString& Codice_Fiscale, QString& Telefono, QString& Fax,
                        double& Capitale_Sociale, QString& Email_Azienda, QString& Web_Azienda);
    bool GetDatiPersonaFisicaAzienda(QString& IndPersonaFisica, QString& Nome, QString& Cognome,
                                     QString& DataDiNascita, QString& Sesso, QString& LuogoDiNascita,
                                     QString& ProvinciaDiNascita);
    bool GetDatiREAAzienda(bool& ObbligoIscrizioneREA, QString& ProvinciaREA, QString& NumeroIscrizioneREA,
                           bool& SocioUnico, QString& RegimeFiscaleFattPA, QString& StatoSocieta,
                           QString& NaturaGiuridica, QString& SituazioneSocieta);
};

} // namespace ravo
