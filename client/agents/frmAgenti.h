// frmAgenti ("Anagrafica agenti"): the company's sales agents, one row of
// [Anagrafica Agenti] at a time: the registry block shared with the common
// registry, and the commission block (zone, budgets, commissions, calculation
// mode, ten brackets, VAT code and rate, withholding and Enasarco percentages).
//
// Both blocks are written in one transaction: the ownership question is asked
// once before it begins, then the row is stamped again with this window's pair so
// that neither block asks; a refusal or a failure writes nothing.
#pragma once
#include "FormSoggetto.h"
#include "registry/clsAgenti.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsZone.h"
#include <array>
#include <memory>

class QRadioButton;

namespace ravo::client {

class ValutaBox;

class frmAgenti : public FormSoggetto {
    Q_OBJECT
public:
    explicit frmAgenti(QWidget* parent = nullptr);
    ~frmAgenti() override;

    // The whole save: both blocks in one transaction.
    bool Salva_Record(bool& Cancel) override;
    // The registry block, inside the transaction of Salva_Record (no question).
    bool Salva_Record_Dati_Anagrafici(bool& Cancel);
    void Azzera_Campi() override;
    // The company's agent defaults, read at load.
    void GetParametriAgenti();

    GroupBox* Frame2;
    GroupBox* Frame3;
    GroupBox* Frame4;
    GroupBox* Frame5;
    QLineEdit* txtCodiceZona;
    QLineEdit* txtDescrizioneZona;
    QLineEdit* txtCodiceSottozona;
    QLineEdit* txtDescrizioneSottozona;
    QLabel* lblCodIva;
    QLineEdit* txtCodiceIVA;
    QLineEdit* txtDescrizioneIVA;
    QLineEdit* txtAliquota;
    QLineEdit* txtPercRitenuta;
    QLineEdit* txtPercImpRitenuta;
    QLineEdit* txtEnasarco;
    ValutaBox* txtBudget1;
    ValutaBox* txtBudget2;
    ValutaBox* txtImponibileProvvigioni;
    ValutaBox* txtProvvigioniMaturate;
    QRadioButton* optPerArticolo;
    QRadioButton* optPerCliente;
    std::array<QLineEdit*, 10> txtScaglione{};

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodiceServizio(const QString& codice) override;
    bool RipristinaRicarica() override;
    Variant GetMaxCodice() override;

private:
    void verificaZona(bool& Cancel);
    void verificaSottozona(bool& Cancel);
    void verificaIva(bool& Cancel);
    void f4Zona();

    std::unique_ptr<clsAgenti> m_agenti;
    std::unique_ptr<clsZone> m_zone;
    std::unique_ptr<clsCodiciIva> m_iva;
    QString m_ivaStandard;
    double m_percRitenuta = 0, m_percImpRitenuta = 0, m_percEnasarco = 0;
};

} // namespace ravo::client
