// frmCespitiRegistro ("Stampa libro cespiti"): the fixed-assets book of a year,
// one card per asset in use, by category, on the book's numbered pages; trial or
// final. A final print records 31 December of the year as the last print, once
// the print-out was produced, and the window proposes the following year.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class clsCespiti;
class clsCespitiAmm;
class clsCespitiRegistro;
class clsProgAzienda;
class clsAnagraficaAzienda;
class clsNumerazioneFogli;
}

namespace ravo::client {

class TextBoxDate;

class frmCespitiRegistro : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiRegistro(QWidget* parent = nullptr);
    ~frmCespitiRegistro() override;

    Q_INVOKABLE void Elabora() override;
    Q_INVOKABLE void Stampa() override { Elabora(); }
    // The last final print and the year and print date after it. False.
    bool Refresh_Progressivi();
    // Deletes the book's page numbering of every year. True.
    bool AzzeraProgressivi();
    void cmdNumerazioneFogli_Click();

    // The statement of the print over the work table: the tag's rows of the year.
    static QString QueryLibroCespiti(const QString& clientName, qint16 anno);
    // "name - COD. FISC.: code" for a 16-character value, else "name - P. IVA: number".
    static QString IntestazioneAzienda(const QString& azienda, const QString& partitaIva);

    QLineEdit* txtAnno = nullptr;
    TextBoxDate* txtDataStampa = nullptr;
    std::array<QRadioButton*, 2> optTipoStampa{};
    TextBoxDate* txtDataUltimaStampa = nullptr;
    QPushButton* cmdNumerazioneFogli = nullptr;

private:
    // True when the print-out was produced (a destination chosen and the report run).
    bool StampaLibroCespiti(const QString& clientName, qint16 anno, const QString& dataStampa,
                            const QString& descrizione, const QString& intestazione, const QString& indirizzo,
                            const QString& serie, qint32 daNumero);

    std::unique_ptr<clsCespitiRegistro> m_registro;
    std::unique_ptr<clsProgAzienda> m_progAzienda;
    std::unique_ptr<clsAnagraficaAzienda> m_anagrafica;
    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsNumerazioneFogli> m_numerazione;
    std::unique_ptr<clsCespitiAmm> m_amm;
};

} // namespace ravo::client
