// frmStampaPrimaNota: the journal listing, chosen by registration numbers, dates,
// causal, sub-account, customer or supplier, currency and VAT code, optionally
// only the registrations that do not balance; printed as text or as a report by
// the report-format box.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsStampaPrimaNota;
class clsCausaliContabili;
class clsPrimaNota;
class clsAnagraficaAzienda;
class clsParametriAzienda;
class clsClientiFornitori;
class clsPianoConti;
class clsValute;
class clsCodiciIva;
}

namespace ravo::client {

class TextBoxDate;

class frmStampaPrimaNota : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaPrimaNota(QWidget* parent = nullptr);
    ~frmStampaPrimaNota() override;

    void Elabora() override;
    // Presets the registration range: a numeric bound as five digits, any other left as it is.
    Q_INVOKABLE void CaricaDatiStampaPrimaNota(const QString& da, const QString& a);
    void Imposta_Ultima_Registrazione();
    // False (after the message) when the customer or supplier field is open and empty.
    bool Verifica_campi_obbligatori();

    // The report's record source over the work table rows of the workstation.
    static QString QueryStampaPrimaNota(const QString& nomeComputer);

    QLineEdit* txtDaRegistrazione = nullptr;
    QLineEdit* txtARegistrazione = nullptr;
    QLineEdit* txtUltimoNumero = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QLabel* lblCodCausale = nullptr;
    QLineEdit* txtCausale = nullptr;
    QLineEdit* txtDesCausale = nullptr;
    QLabel* lblSottoconto = nullptr;
    QLineEdit* txtSottoconto = nullptr;
    QLineEdit* txtDesSottoconto = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    QLabel* lblValuta = nullptr;
    QLineEdit* txtCodValuta = nullptr;
    QLineEdit* txtDesValuta = nullptr;
    QLabel* lblCodIva = nullptr;
    QLineEdit* txtCodIva = nullptr;
    QLineEdit* txtDesIva = nullptr;
    QCheckBox* chkSoloErrate = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    QCheckBox* chkStampaFormatoReport = nullptr;

private:
    // The customer or supplier kind of the typed sub-account: "C", "F" or "".
    QString indCliFor() const;
    void aggiornaCliFor();
    void stampaReport();
    void stampaTesto();

    std::unique_ptr<clsStampaPrimaNota> m_stampa;
    std::unique_ptr<clsCausaliContabili> m_causali;
    std::unique_ptr<clsPrimaNota> m_primaNota;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsPianoConti> m_piano;
    std::unique_ptr<clsValute> m_valute;
    std::unique_ptr<clsCodiciIva> m_codiciIva;
};

} // namespace ravo::client
