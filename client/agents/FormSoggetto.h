// FormSoggetto: what the agent window and the common-registry window share, on
// the record-window base: the registry block of a person or firm (names, address,
// contacts, tax codes, natural-person data, web data, privacy flags, notes) with
// the behaviour of each kind of field, the six-digit code with its "new code"
// button and last code, the mandatory-field and tax-code checks, the load and the
// values of the block, and the protected web password.
//
// Field kinds: plain text (highlight, hint, edits mark the record), upper-cased
// text, digits only, nation code with its description (F4 list, F3 window, check),
// percentage, date, check boxes and options, list labels (a click is F4 on their
// field), buttons bound to their fields (phone, map, web site, e-mail), and the
// natural-person switch. Every user edit marks the record modified.
//
// The web password is shown masked when this workstation holds the company key;
// a value not changed is saved back in its stored protected form, and without the
// key the field is read-only and the stored value is kept.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/Soggetti.h"
#include "registry/clsNazioni.h"
#include "setup/clsAnagraficaAzienda.h"
#include "core/clsRiferimentiStandard.h"
#include <QHash>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ravo::client {

class CommandBrowse;
class CommandMappe;
class CommandPhone;
class GroupBox;
class TextBoxDate;

class FormSoggetto : public FormAnagrafica {
    Q_OBJECT
public:
    ~FormSoggetto() override;

    bool Verifica_campi_obbligatori() override;
    void Azzera_Campi() override;

    GroupBox* fraChiave;
    GroupBox* Frame1;
    GroupBox* FrameBox1;
    GroupBox* Frame6;
    QLabel* lblCod;
    QLabel* lblDes;
    QLineEdit* txtCodiceAnagrafico;
    QPushButton* cmdGenera;
    QLineEdit* txtUltimoCodice;
    QLineEdit* txtRagioneSociale;
    QLineEdit* txtRagioneSociale2;
    QLineEdit* txtPI;
    QLineEdit* txtCF;
    QLineEdit* txtLibero1;
    QLineEdit* txtIndirizzo;
    QLineEdit* txtCap;
    QLabel* lblLocalità;
    QLineEdit* txtLocalità;
    QLineEdit* txtProvincia;
    QLabel* lblNazione;
    QLineEdit* txtCodiceNazione;
    QLineEdit* txtDescrizioneNazione;
    CommandMappe* mapStandard;
    QCheckBox* chkObsoleto;
    QLineEdit* txtTelefono;
    QLineEdit* txtTelefono2;
    QLineEdit* txtFax;
    QLineEdit* txtFax2;
    QLineEdit* txtCellulare;
    QLineEdit* txtCellulare2;
    CommandPhone* phoTelefono;
    CommandPhone* phoTelefono2;
    CommandPhone* phoFax;
    CommandPhone* phoFax2;
    CommandPhone* phoCellulare;
    CommandPhone* phoCellulare2;
    QLineEdit* txtContatto;
    QLineEdit* txtEmail;
    QPushButton* cmdEmail;
    QLineEdit* txtPEC;
    QLineEdit* txtWeb;
    CommandBrowse* broSitoWeb;
    QLineEdit* txtUtenteWeb;
    QLineEdit* txtPasswordWeb;
    QLineEdit* txtCodiceSelezione;
    QCheckBox* chkRichiestaDati;
    QCheckBox* chkAutorizzazioneDati;
    QCheckBox* chkPersonaFisica;
    QLineEdit* txtCognome;
    QLineEdit* txtNome;
    QLabel* lblSesso;
    QRadioButton* optM;
    QRadioButton* optF;
    TextBoxDate* txtDataNascita;
    QLineEdit* txtLocalitàNascita;
    QLineEdit* txtProvinciaNascita;
    QLabel* lblNazioneNascita;
    QLineEdit* txtCodiceNazioneNascita;
    QLineEdit* txtDescrizioneNazioneNascita;
    QLabel* lblNazioneDomicilio;
    QLineEdit* txtCodiceNazioneDomicilio;
    QLineEdit* txtDescrizioneNazioneDomicilio;
    QPlainTextEdit* txtNote;

protected:
    // The two windows differ in a few field rules.
    struct Varianti {
        bool comuni = false;            // the common registry (else the agents)
        QString nomeScript;             // the web button's script prefix
        QString archivioF4;             // the registry search's archive ("A", or "" for the common one)
    };
    FormSoggetto(const QString& nome, const QString& caption, const Varianti& varianti, QWidget* parent);

    // Builds the shared fields in the four frames; the window adds its own after.
    void CreaCampi();
    // Wires the shared fields once the window's own exist (end of its constructor),
    // with the hints of the window by control name.
    void ConfiguraCampi(const QHash<QString, QString>& suggerimenti);

    // ---- Field kinds, for the window's own fields too ----
    void CampoMaiuscolo(QLineEdit* campo, const QString& hint);
    // A nation code with its description box and list label.
    void CampoNazione(QLineEdit* codice, QLineEdit* descrizione, QLabel* etichetta, const QString& hint);
    void CampoPercentuale(QLineEdit* campo, const QString& hint);
    // A label whose click runs the F4 of its field while the label is enabled.
    void EtichettaLista(QLabel* etichetta, QWidget* campo);
    // Validate of a nation code with a Cancel of its own: the description follows.
    void VerificaNazione(QLineEdit* codice, bool& Cancel);
    void VerificaNazioni();

    // ---- The registry block ----
    void CaricaDatiAnagrafici(db::Recordset& T);
    void ValoriDatiAnagrafici(DatiAnagraficiSoggetto& d) const;
    // The natural-person switch, as the check box stands.
    void RegolaPersonaFisica();

    // The highest stored code ("000000" on an empty table; Empty after an error).
    virtual Variant GetMaxCodice() = 0;
    void AggiornaUltimoCodice();

    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    Variant ListaF4(const QString& testo) override;
    bool EsisteCodice(const QString& codice) override;
    // Whether the code has a row (the service's ExistCodice).
    virtual bool EsisteCodiceServizio(const QString& codice) = 0;

    std::unique_ptr<clsNazioni> m_nazioni;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;

private:
    void generaCodice();
    void legatoMappa();
    void f4Localita();
    void f3Nazione(QLineEdit* codice);
    void mostraPassword(const Variant& memorizzata);

    Varianti m_varianti;
    // The web password as stored (its protected form) and as shown.
    Variant m_passwordMemorizzata;
    QString m_passwordMostrata;
    bool m_passwordLeggibile = true;
};

} // namespace ravo::client
