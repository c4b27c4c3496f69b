// frmClientiFornitori ("Clienti" / "Fornitori"): one window for the customer and
// the supplier archives, on the record-window base. The archive is chosen before
// the window shows, through Property_ClienteFornitore ("C" or "F").
//
// The code is split by concern:
//   frmClientiFornitori.cpp          layout, set-up, archive, toolbar, commands
//   frmClientiFornitori_Campi.cpp    the field table: load rules and save values
//   frmClientiFornitori_Salva.cpp    the five blocks in one transaction
//   frmClientiFornitori_Verifica.cpp the checks before a save
//   frmClientiFornitori_Codici.cpp   the code fields: stored form, descriptions, states
//   frmClientiFornitori_Ricerche.cpp F4 lists, F3 windows, key filters, bank coordinates
//   frmClientiFornitori_Pulsanti.cpp the phone, map, web-site and e-invoice registry buttons
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsClientiFornitori.h"
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class clsAgenti;
class clsAnagraficaAzienda;
class clsAnagraficaListini;
class clsBanche;
class clsBancheAzienda;
class clsCodiciIva;
class clsGruppiCliFor;
class clsLingue;
class clsNazioni;
class clsPagamenti;
class clsParametriAzienda;
class clsPianoConti;
class clsRiferimentiStandard;
class clsSpedizioni;
class clsValute;
class clsZone;
}

namespace ravo::client {

class CommandBrowse;
class CommandMappe;
class CommandPhone;
class CommandWSFE;
class GroupBox;
class SchedeCampi;
class TextBoxDate;
class ValutaBox;

// The block of SalvaRecord2 (discounts on the price list and e-invoicing data).
struct CliForDatiSecondoBlocco {
    Variant ScontoArticolo_, Sconto2Articolo_, Codice_Univoco_PA, IndModalitaCorrisp, IndTipoSoggettoFE;
};

class frmClientiFornitori : public FormAnagrafica {
    Q_OBJECT
    Q_PROPERTY(QString Property_ClienteFornitore READ Property_ClienteFornitore WRITE SetProperty_ClienteFornitore)
public:
    explicit frmClientiFornitori(QWidget* parent = nullptr);
    ~frmClientiFornitori() override;

    QString Property_ClienteFornitore() const { return m_archivio; }
    void SetProperty_ClienteFornitore(const QString& valore);

    void Init_Controlli();
    bool Carica_Parametri_Cli_For();
    QString GetTipoSottoconto(const QString& sottoconto) const;
    Q_INVOKABLE void PulisciVideata();
    void Carica_Record();

    bool Verifica_campi_obbligatori() override;
    // The five blocks in one transaction, after the ownership question.
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;

    // The values of each block, read from the controls.
    CliForDatiCommerciali ValoriCommerciali() const;
    CliForDatiSecondoBlocco ValoriSecondoBlocco() const;
    CliForDatiAnagrafici ValoriAnagrafici() const;
    CliForDatiTrasporto ValoriTrasporto() const;

    // The two totals of the balances page and their marks, from the six amounts shown.
    void RefreshSaldi();
    // The captions of the free fields, kept for each archive in the settings store.
    void LoadControlli();
    void SaveControlli();

    // Validation handlers of the code fields (Cancel as the field's Validate step).
    void ValidaCodice(QWidget* campo, bool& Cancel);

    // Test hook: a failure raised inside the save transaction after the given block
    // (1 to 5); 0 never fails.
    int guastoDopoBlocco = 0;

    // ---- Controls ----
    SchedeCampi* tabSchede = nullptr;
    GroupBox *fraChiave, *Frame1, *GroupBox1, *Frame4, *FrameBox1, *Frame9, *Frame8, *Frame2, *Frame3, *Frame6,
        *Frame5;
    QLabel* lblCod;
    QLineEdit* txtCodiceCliente;
    QPushButton* cmdGenera;
    QLineEdit* txtUltimoCodice;
    QLineEdit *txtRagioneSociale, *txtRagioneSociale2, *txtIndirizzo, *txtCap, *txtLocalità, *txtProvincia,
        *txtCodiceNazione, *txtDescrizioneNazione, *txtPI, *txtCF, *txtCodiceSelezione, *txtLibero1;
    QLabel* lblLibero1;
    QCheckBox* chkObsoleto;
    // Contacts.
    QLineEdit *txtTelefono, *txtTelefono2, *txtFax, *txtFax2, *txtCellulare, *txtCellulare2, *txtContatto, *txtEmail,
        *txtPEC, *txtWeb, *txtUtenteWeb, *txtPasswordWeb, *txtLingua, *txtDesLingua, *txtIscrizioneAlbo;
    QPushButton* cmdEmail;
    CommandPhone *phoTelefono, *phoTelefono2, *phoFax, *phoFax2, *phoCellulare, *phoCellulare2;
    CommandMappe* mapStandard;
    CommandBrowse* broSitoWeb;
    QComboBox* cmbModalitaCorrisp;
    QCheckBox *chkFlagVettore, *chkRichiestaDati, *chkAutorizzazioneDati;
    // E-invoicing.
    QComboBox* cmbTipoSoggettoFE;
    QLabel* lblCodiceUnivocoPA;
    QLineEdit* txtCodiceUnivocoPA;
    CommandWSFE* cwsFE;
    // Natural person.
    QCheckBox* chkPersonaFisica;
    QLineEdit *txtCognome, *txtNome, *txtLocalitàNascita, *txtProvinciaNascita, *txtCodiceNazioneNascita,
        *txtDescrizioneNazioneNascita, *txtCodiceNazioneDomicilio, *txtDescrizioneNazioneDomicilio;
    TextBoxDate* txtDataNascita;
    QRadioButton *optM, *optF;
    // Accounting and annual communications.
    QComboBox* cmbTipoSoggetto;
    QCheckBox* chkNoSuAllegati;
    std::array<QLabel*, 2> lblSottoconto{};
    std::array<QLineEdit*, 2> txtSottoconto{};
    std::array<QLineEdit*, 2> txtDesSottoconto{};
    QLineEdit *txtCodiceZona, *txtCodiceSottozona, *txtDescrizioneZona, *txtDescrizioneSottozona, *txtCodGruppoCliFor,
        *txtDesGruppoCliFor;
    // VAT exemption.
    QLineEdit *txtCodiceIva, *txtDescrizioneIva, *txtAliquota, *txtNumeroEsenzione, *txtProtocolloEsenzione;
    TextBoxDate* txtDataEsenzione;
    // Invoicing, payment, bank and agents.
    QLineEdit *txtCodicePagamento, *txtDesPagamento, *txt1MeseEs, *txtDes1MeseEs, *txt2MeseEs, *txtDes2MeseEs,
        *txtGiornoAl, *txtCodiceBanca, *txtDescrizioneBanca, *txtCodiceAgenzia, *txtDescrizioneAgenzia, *txtAbi,
        *txtCab, *txtNumeroCC, *txtIban, *txtBban, *txtNumeroListino, *txtDescrizioneListino, *txtCodiceValuta,
        *txtDescrizioneValuta, *txtSconto, *txtSconto2, *txtScontoArticolo, *txtScontoArticolo2, *txtCodAgente,
        *txtRagAgente, *txtCodSubagente, *txtRagSubagente, *txtScaglioneProvvigioni, *txtScaglioneSubagente,
        *txtCodiceBancaAz, *txtCodiceAgenziaAz, *txtDesBancaAz;
    QLabel *lblGiornoAl, *lblSubAgente, *lblScaglioneSubAgente;
    QPushButton* cmdCalcolaBBAN;
    ValutaBox *txtSaldo, *txtFido;
    QCheckBox *chkProvvigioniRicavo, *chkAddebitoSpese, *chkAddebitoBolli, *chkScorporoIva, *chkGesUltimiPrezzi,
        *chkProUltimiPrezzi;
    // Transport.
    QLineEdit *txtCodAspettoBeni, *txtDesAspettoBeni, *txtCodPorto, *txtDesPorto, *txtCodMezzo, *txtDesMezzo,
        *txtFlagMezzo, *txtCodVettore, *txtRagVettore;
    QCheckBox *chkFattRiepilogativa, *chkPrezziDDT, *chkNoCodiciDocVe;
    // Notes.
    QLineEdit* txtNoteDocVen;
    QPlainTextEdit *txtNote, *txtNote2;
    // Free fields.
    std::array<QLabel*, 9> lblLibero{};
    std::array<QLineEdit*, 9> txtLibero{};
    // Balances.
    std::array<ValutaBox*, 8> txtImporto{};
    std::array<QLineEdit*, 8> txtDA{};   // only elements 6 and 7 exist
    QCheckBox* chkVariaSaldi;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    // F3 in the key field gives the new code its hint offers, as cmdGenera does.
    void TastoChiave(int& KeyCode, int Shift) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    bool ChiaveVuota() const override;
    bool RipristinaRicarica() override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    void StrumentoFinestra(const QString& nome) override;
    void ModoChiaveImpostato() override;
    void RecordSalvato() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // One stored column: its control, how the load shows it, what the save writes.
    enum class Carica { Testo, Grezzo, Data, Importo, Flag, FlagTesto, Numero, NumeroAssoluto, TestoAssoluto,
                        Posizione, RidottoZero, RidottoVuoto, Sesso };
    enum class Salva { Testo, ComeDigitato, Double, Single, Currency, Data, Boolean, Check, CheckSingle, CheckTesto,
                       Posizione, Sesso };
    struct Colonna {
        const char* nome;
        QWidget* controllo;
        Carica carica;
        Salva salva;
        Variant CliForDatiCommerciali::*commerciale = nullptr;
        Variant CliForDatiSecondoBlocco::*secondo = nullptr;
        Variant CliForDatiAnagrafici::*anagrafico = nullptr;
        Variant CliForDatiTrasporto::*trasporto = nullptr;
    };

    void costruisci();
    void costruisciTabella();
    void collegaCampi();
    void collegaRicerche();
    void collegaPulsanti();
    void cmdCalcolaBBAN_Click();
    void impostaArchivio();
    void caricaColonna(const Colonna& c, db::Recordset& T);
    void caricaValore(const Colonna& c, const db::Field& f);
    Variant valoreColonna(const Colonna& c) const;
    void caricaPassword(const Variant& memorizzata);
    void cmdGenera_Click();
    void StampaContabile();
    void StampaAnagrafica();
    void ApriStampa(const QString& finestra, const QString& opzioneFornitori);
    // Code fields (frmClientiFornitori_Codici.cpp).
    void codiciDopoCaricamento();
    void statoSubagente();
    void valida1MeseEs(bool& Cancel);
    void valida2MeseEs(bool& Cancel);
    void cambio1MeseEs();
    void statoPersonaFisica();
    void statoTipoSoggettoFE();
    void Carica_Saldi();
    QString nomeLibero(int indice) const;
    QString titolo() const { return m_caption; }

    QString m_archivio = QStringLiteral("C");
    QString m_caption = QStringLiteral("Clienti");
    bool m_trovato = false;   // the last load found a stored row
    std::vector<Colonna> m_colonne;
    std::array<Variant, 5> m_gruppiClienti{}, m_gruppiFornitori{};
    Variant m_passwordMemorizzata;
    bool m_passwordDisponibile = true;
    std::array<Currency, 6> m_saldiCaricati{};

    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsNazioni> m_nazioni;
    std::unique_ptr<clsCodiciIva> m_codiciIva;
    std::unique_ptr<clsValute> m_valute;
    std::unique_ptr<clsGruppiCliFor> m_gruppi;
    std::unique_ptr<clsBanche> m_banche;
    std::unique_ptr<clsBancheAzienda> m_bancheAzienda;
    std::unique_ptr<clsAnagraficaListini> m_listini;
    std::unique_ptr<clsZone> m_zone;
    std::unique_ptr<clsSpedizioni> m_spedizioni;
    std::unique_ptr<clsAgenti> m_agenti;
    std::unique_ptr<clsLingue> m_lingue;
    std::unique_ptr<clsPianoConti> m_pianoConti;
    std::unique_ptr<clsPagamenti> m_pagamenti;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
};

} // namespace ravo::client
