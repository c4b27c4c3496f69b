// frmSpesometroEstraiDati ("Estrazione dati spesometro dalla contabilità"): rebuilds
// from the journal the VAT-communication operations of a year (ordinary kind), or of
// a month or quarter (black list, purchases from San Marino), after a question when
// data exist, and remembers the year for the grids and the file generation.
#pragma once
#include <functional>
#include "fields/FinestraElaborazione.h"
#include "runtime/Variant.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ravo {
class clsNazioni;
class clsRiferimentiStandard;
class clsSpesometro2013;
}

namespace ravo::client {

class frmSpesometroEstraiDati : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmSpesometroEstraiDati(QWidget* parent = nullptr);
    ~frmSpesometroEstraiDati() override;

    void Elabora() override;
    bool Verifica_campi_obbligatori();
    // The period code of the list position: "1"-"12", "T1"-"T4"; Null for "Tutti"
    // or no selection.
    static Variant CodicePeriodo(int posizione);
    // One extraction as the window runs it: the forcing of the VAT codes, the
    // kind's extraction and its operations in one transaction under the year's
    // lock, then what the caller stores with them (its settings); the operations written.
    static qint32 EstraiInTransazione(clsSpesometro2013& s, int tipo, const QString& anno, const Variant& periodo,
                                      const QString& nazione, bool senzaFiltri,
                                      const std::function<void()>& conIDati = {});

    QComboBox* cmbAnno = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbPeriodo = nullptr;
    QLabel* lblPeriodo = nullptr;
    QCheckBox* chkEstraiTutto = nullptr;
    QLabel* lblEstraiTutto = nullptr;
    QLineEdit* txtCodiceNazione = nullptr;
    QLineEdit* txtDescrizioneNazione = nullptr;
    QLabel* lblNazione = nullptr;
    QPlainTextEdit* txtNote = nullptr;

protected:
    // Closing stores the San Marino code, also when nothing was extracted.
    void closeEvent(QCloseEvent* e) override;

private:
    void Init_Controlli();
    void CaricaImpostazioni();
    void SalvaImpostazioni();
    void VisibilitaPerTipo();
    void VerificaNazione(bool& Cancel);
    // F3 in the country code: the countries window.
    void ApriNazioni();

    std::unique_ptr<clsSpesometro2013> m_spesometro;
    std::unique_ptr<clsNazioni> m_nazioni;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    bool m_salvate = false;
};

} // namespace ravo::client
