// frmBancheAzienda ("Banche azienda"): the company's own bank accounts, one row of
// [Banche Azienda] at a time keyed by bank and agency code (five digits each), on
// the record-window base with its two-part key, and the ten lines of the virtual
// stamps used through the bank ([Bolli Utilizzati]). The bank and its stamp lines
// are saved together and deleted together, each in one transaction.
#pragma once
#include "fields/FormAnagrafica.h"
#include "journal/clsPianoConti.h"
#include "registry/clsNazioni.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include "setup/clsParametriAzienda.h"
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmBancheAzienda : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmBancheAzienda(QWidget* parent = nullptr);
    ~frmBancheAzienda() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;
    // The authorisation fields shut when the company pays no stamp duty virtually.
    void Init_Controlli();
    void Localizza_Record_Bolli_Utilizzati();
    // The stamp lines as the save sends them (the lines beyond the ten shown included).
    std::vector<RigaBolli> RigheBolliUtilizzati() const;
    Q_INVOKABLE void CalcolaBBAN();

    GroupBox* fraChiave;
    QLabel* lblCod;
    QLabel* lblCod2;
    QLineEdit* txtCodiceBanca;
    QLineEdit* txtCodiceAgenzia;
    QLineEdit* txtDescrizioneBanca;
    QLineEdit* txtLocalita;
    QLineEdit* txtAbi;
    QLineEdit* txtCab;
    QLineEdit* txtContoOrdinante;
    QLineEdit* txtCodiceBIC;
    QLineEdit* txtIban;
    QLineEdit* txtBban;
    QPushButton* cmdCalcolaBBAN;
    std::array<QLabel*, 2> lblSottoconto{};
    std::array<QLineEdit*, 2> txtSottoconto{};
    std::array<QLineEdit*, 2> txtDesSottoconto{};
    QLineEdit* txtCodiceSia;
    QLineEdit* txtRifMittente;
    QLineEdit* txtFirmaAzienda;
    QLineEdit* txtCodiceCUC;
    QLineEdit* txtIntendenza;
    QLineEdit* txtNumAutor;
    TextBoxDate* txtDataAutor;
    ValutaBox* txtPlafond;
    std::array<ValutaBox*, 10> txtValBollo{};
    std::array<QLineEdit*, 10> txtQtaBollo{};
    QLineEdit* txtNote;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    bool ChiaveVuota() const override;
    QWidget* CampoChiaveVuota() const override;
    bool RipristinaRicarica() override;

private:
    void ListaBanche();
    void ListaSottoconti(int i);
    void ValidaSottoconto(int i, bool& Cancel);
    void ValidaSottocontoSilenzioso(int i);

    // Stamp rows beyond the ten lines, kept so that a save never drops them.
    std::vector<RigaBolli> m_altriBolli;
    std::unique_ptr<clsBancheAzienda> m_banche;
    std::unique_ptr<clsPianoConti> m_pianoConti;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsNazioni> m_nazioni;
};

} // namespace ravo::client
