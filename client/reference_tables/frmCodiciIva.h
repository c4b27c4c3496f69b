// frmCodiciIva ("Codici IVA"): the VAT codes, one row of [Codici Iva] at a time,
// on the record-window base: rate, non-deductible share, exemption and purchase
// flags, the ventilation and deductible codes, the operation kinds of the
// communications, the e-invoice nature, split payment and reverse charge; the
// captions of its three free fields and the print of the list of all codes.
#pragma once
#include "core/clsRiferimentiStandard.h"
#include "fields/FormAnagrafica.h"
#include "registry/clsCodiciIva.h"
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace ravo::client {

class GroupBox;

class frmCodiciIva : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmCodiciIva(QWidget* parent = nullptr);
    ~frmCodiciIva() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;
    // The list of all codes, through the report "Stampa codici IVA.xml".
    Q_INVOKABLE void Stampa();
    // Writes the captions of the free fields to the settings store.
    void SaveControlli();

    // The record source of the list print: every code in code order, with the
    // texts of its operation kinds and nature.
    static QString QueryElencoCodiciIva();

    GroupBox* fraChiave;
    QLabel* lblCod;
    QLineEdit* txtCodiceIVA;
    QLineEdit* txtDescrizioneIVA;
    QLineEdit* txtAliquota;
    std::array<QRadioButton*, 4> optIndetraibilità;
    QLineEdit* txtPercIndetraibilità;
    QCheckBox* chkFlagArt8;
    QCheckBox* chkFlagFattureEsenti;
    QCheckBox* chkFlagAltreEsenzioni;
    QCheckBox* chkAcquistiIntracomunitari;
    QCheckBox* chkMonteAcquisti;
    QCheckBox* chkReverseCharge;
    QLabel* lblCodIvaDetraibile;
    QLineEdit* txtCodIvaDetraibile;
    QLabel* lblCodIvaVentilazione;
    QLineEdit* txtCodIvaVentilazione;
    QLineEdit* txtCodiceEDI;
    QComboBox* cmbTipoOperazioneSpesometro;
    QComboBox* cmbTipoAllegatoCliFor;
    QComboBox* cmbTipoOperazioneBlackList;
    QCheckBox* chkSplitPayment;
    QComboBox* cmbNaturaFatturePA;
    QLineEdit* txtDescrizioneIvaEstesa;
    QPlainTextEdit* txtNoteIVA;
    std::array<QLabel*, 3> lblLibero;
    std::array<QLineEdit*, 3> txtLibero;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    bool ChiaveAccettata() override;
    bool RipristinaRicarica() override;
    void StrumentoFinestra(const QString& nome) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Init_Controlli();
    void StampaElencoCodiciIva(const QString& daCodice, const QString& aCodice, const QString& daDescrizione,
                               const QString& aDescrizione);
    // The rules that tie fields together.
    void RegolaAliquota();
    void RegolaMonteAcquisti();
    void RegolaIndetraibilità(int opzione);
    void CampoCodiceIva(QLineEdit* campo, const QString& hint);
    int opzioneIndetraibilità() const;
    double aliquota() const;
    double percentualeIndetraibilità() const;
    // The share lies within 0..100 %.
    bool percentualeAmmessa() const;

    std::unique_ptr<clsCodiciIva> m_codiciIva;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
};

} // namespace ravo::client
