// frmNumerazioneFogli ("Numerazione pagine"): the page-numbering row of one bound
// fiscal book (a VAT register, the VAT settlement register or the journal book),
// on the record-window base's keyless variant. The print window that opens it
// sets the book's key, shown read-only; the user edits the page heading and the
// number the next print starts from. A completed save closes the window.
#pragma once
#include "fields/FormAnagrafica.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include <memory>

class QComboBox;
class QLineEdit;

namespace ravo::client {

class GroupBox;

// A book's key as the window's controls show it: list indexes of the kind of
// print ("R", "L", "G") and of the kind of VAT register ("", "V", "A", "E", "C",
// "S"), and the texts of the register number, the year and the series.
struct ChiaveLibro {
    int tipoStampa = 0;
    int tipoRegistro = 0;
    QString numeroRegistro, anno, serie;
    bool operator==(const ChiaveLibro&) const = default;
};

class frmNumerazioneFogli : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmNumerazioneFogli(QWidget* parent = nullptr);
    ~frmNumerazioneFogli() override;

    // The opener's key, written into the read-only controls (locate afterwards).
    void ImpostaChiave(const ChiaveLibro& chiave);
    // The stored row of the key shown, or the proposed one; DatiModificati False.
    void Localizza_Record() { FormAnagrafica::Localizza_Record(); }
    void InitControlli();
    // "Da numero" read as a number must not be 0.
    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    QComboBox* cmbTipoStampa;
    QComboBox* cmbTipoRegistroIVA;
    QLineEdit* txtRegistroIva;
    QLineEdit* txtAnno;
    QLineEdit* txtSerie;
    QLineEdit* txtDaNumero;
    QLineEdit* txtANumero;
    GroupBox* Frame1;
    QLineEdit* txtDescrizione;
    QLineEdit* txtAzienda;
    QLineEdit* txtPIva;
    QComboBox* cmbIndSede;
    QLineEdit* txtIndirizzo;

protected:
    bool CaricaRecord(const QString& codice) override;

private:
    // The seat list chosen by the user: VAT number or tax code and address from the company record.
    void cmbIndSede_Click();

    std::unique_ptr<clsNumerazioneFogli> m_numerazione;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
};

// The codes stored for the list indexes of the key ("" for an index out of the list).
QString CodiceTipoStampa(int indice);
QString CodiceTipoRegistro(int indice);

// The keys the print windows open the window with: the journal book of a year;
// the settlement register by the company's TipoRegLiquidazione and
// NumRegLiquidazione; a VAT register by the list index of its kind
// (1 "Vendite" ... 5 "Sospensione") and its number.
ChiaveLibro ChiaveLibroGiornale(const QString& anno);
// The fixed-assets book of a year (kind "B").
ChiaveLibro ChiaveLibroCespiti(const QString& anno);
ChiaveLibro ChiaveLiquidazioneIva(const QString& tipoRegLiquidazione, const QString& numRegLiquidazione,
                                  const QString& anno);
ChiaveLibro ChiaveRegistroIva(int tipoRegistro, const QString& numeroRegistro, const QString& anno);

// The opening protocol: loads the window, sets the key, locates its row and shows
// the window modally, centred, returning once it has closed.
void ApriNumerazioneFogli(const ChiaveLibro& chiave);

} // namespace ravo::client
