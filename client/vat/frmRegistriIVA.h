// frmRegistriIVA ("Registri IVA"): prints one VAT register of the company for one
// month (sales, purchases, receipts with VAT separation or with apportionment,
// suspended VAT), on trial or final. After a final print it proposes the next
// register and month; a final print that closes the cycle of every register hands
// over to the VAT settlement window.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "setup/clsParametriAzienda.h"
#include "core/AvvisiDifferiti.h"
#include "runtime/Variant.h"
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class clsRegistriIva;
class clsAnagraficaAzienda;
class clsProgressiviIva;
class clsPrimaNota;
class clsRiferimentiStandard;
class clsProgAzienda;
class clsNumerazioneFogli;
class clsProgrNumerazione;
class clsCausaliContabili;
}

namespace ravo::client {

class TextBoxDate;
class ValutaBox;

class frmRegistriIVA : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmRegistriIVA(QWidget* parent = nullptr);
    ~frmRegistriIVA() override;

    // The print run (tool mnuStampa and Enter).
    Q_INVOKABLE void Elabora() override;
    Q_INVOKABLE void Stampa() override { Elabora(); }
    // Parameters, settlement data and the proposal of the next register; after a
    // final print that closes the cycle, the settlement window.
    void Refresh_Progressivi();
    void Refresh_DatiLiquidazione();
    // The month and year after the chosen register's last final print.
    void ProponiMeseAnnoStampa();
    // The field checks (run when the field is left).
    void txtMese_Validate();
    bool txtNumeroRegistro_Validate();
    void cmdNumerazioneFogli_Click();
    // Before a final print of a month already settled final: the user told that its
    // lines count in the next settlement, and asked to go on. True to go on.
    bool PeriodoLiquidatoConfermato(const QString& tipo);

    // The settings keys of the register printed last.
    static const QString kTipoUltimoRegistro, kNumeroUltimoRegistro;

    // The kind chosen: its TipoRegistroIva code "1".."5", "" for none.
    QString TipoRegistroIva() const;
    // The company's VAT parameters as loaded.
    const ParametriIva& Parametri() const { return m_parametri; }

    std::array<QRadioButton*, 5> optTipoRegistro{};
    std::array<QRadioButton*, 2> optTipoStampa{};
    QLabel* lbxOrdineStampa = nullptr;
    QLineEdit* txtNumeroRegistro = nullptr;
    QLineEdit* txtMese = nullptr;
    QLineEdit* txtDesMese = nullptr;
    QLineEdit* txtAnno = nullptr;
    QCheckBox* chkNumerazioneFogli = nullptr;
    QPushButton* cmdNumerazioneFogli = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    TextBoxDate* txtDataUltimaStampa = nullptr;
    TextBoxDate* txtUltimaLiquidazione = nullptr;
    ValutaBox* txtCreditoIva = nullptr;
    QLabel* lblPeriodicitàLiquidazione = nullptr;

private:
    void chkNumerazioneFogli_Click();
    void optTipoStampa_Click();
    // The register count of a kind code ("1".."5"); 0 for any other.
    int Conteggio(const QString& tipo) const;
    // The services of the chosen kind in mode "P" or "B" into file.
    bool EseguiRegistro(const QString& tipo, const QString& modo, const QString& file, AvvisiDifferiti& avvisi);
    void ApriLiquidazione(const QString& tipo, const QString& numero);

    std::unique_ptr<clsRegistriIva> m_registri;
    std::unique_ptr<clsAnagraficaAzienda> m_anagrafica;
    std::unique_ptr<clsParametriAzienda> m_parametriAzienda;
    std::unique_ptr<clsProgressiviIva> m_progressiviIva;
    std::unique_ptr<clsPrimaNota> m_primaNota;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    std::unique_ptr<clsProgAzienda> m_progAzienda;
    std::unique_ptr<clsNumerazioneFogli> m_numerazione;
    std::unique_ptr<clsProgrNumerazione> m_progrNumerazione;
    std::unique_ptr<clsCausaliContabili> m_causali;
    ParametriIva m_parametri;
};

} // namespace ravo::client
