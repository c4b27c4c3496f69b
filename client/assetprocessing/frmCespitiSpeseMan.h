// frmCespitiSpeseMan ("Calcolo spese di manutenzione"): the deductible part of a
// year's maintenance expenses (a percentage of the base of the flagged tangible
// assets) and the excess turned into a new intangible asset bought on 1 January
// of the following year. Calcola computes and proposes, writing the base and the
// error reports; Elabora stores the asset with its purchase movement in one
// transaction and closes the window. The company's year of incorporation is kept
// in the settings store.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliCespiti;
class clsCespiti;
class clsCespitiAmm;
class clsCespitiCategorie;
class clsCespitiMovimenti;
class clsParametriAzienda;
class clsRiferimentiStandard;
class clsTabRiferimenti;
}

namespace ravo::client {

class TextBoxDate;
class ValutaBox;

class frmCespitiSpeseMan : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiSpeseMan(QWidget* parent = nullptr);
    ~frmCespitiSpeseMan() override;

    static const QString kChiaveAnnoCostituzione;

    void Init_Controlli();
    Q_INVOKABLE void Calcola();
    void Elabora() override;
    // The reports' paths under the program folder's Temp.
    static QString PercorsoBase();
    static QString PercorsoErrori();

    QLineEdit *txtAnno = nullptr, *txtPercManDed = nullptr, *txtAnnoCostituzione = nullptr;
    ValutaBox *txtImportoContabileMan = nullptr, *txtBaseCalcoloLimiteDeducibilita = nullptr,
              *txtImportoDeducibile = nullptr, *txtImportoNonDeducibile = nullptr, *txtCostoIniziale = nullptr;
    QLineEdit *txtCodiceCespite = nullptr, *txtDesCespite = nullptr, *txtCodiceCategoria = nullptr,
              *txtDescrizioneCategoria = nullptr, *txtCodCausale = nullptr, *txtDesCausale = nullptr,
              *txtNumeroDoc = nullptr, *txtSerieDoc = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLabel *lblCodiceCespite = nullptr, *lblCodiceCategoria = nullptr, *lblCodCausale = nullptr, *lblDataDoc = nullptr,
           *lblNumeroDoc = nullptr, *lblCostoIniziale = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void creaControlli();
    void collega();
    void Carica_Riferimenti();
    void Salva_Riferimenti();
    void abilitaProposta(bool on);
    void focus(QWidget* campo);
    void validaCategoria(bool& Cancel);
    void validaCausale(bool& Cancel);
    void scriviReport(const QString& percorso, const QString& titolo, const QString& testo);

    std::unique_ptr<clsCespitiAmm> m_amm;
    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsCespitiCategorie> m_categorie;
    std::unique_ptr<clsCespitiMovimenti> m_movimenti;
    std::unique_ptr<clsCausaliCespiti> m_causali;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsTabRiferimenti> m_riferimenti;
    std::unique_ptr<clsRiferimentiStandard> m_impostazioni;
    bool m_riferimentiSalvati = false;
};

} // namespace ravo::client
