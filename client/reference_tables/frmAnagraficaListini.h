// frmAnagraficaListini ("Anagrafica listini"): the price lists, one row of
// [Anagrafica listini] at a time, on the record-window base: description, the
// list's own currency (with its list, F4, and the currencies window, F3), the
// VAT-inclusive and obsolete flags and two lines of notes. Two-digit numbers.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsValute.h"
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class GroupBox;

class frmAnagraficaListini : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmAnagraficaListini(QWidget* parent = nullptr);
    ~frmAnagraficaListini() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* Frame1;
    QLabel* lblCod;
    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QLabel* lblValuta;
    QLineEdit* txtCodiceValuta;
    QLineEdit* txtDescrizioneValuta;
    QCheckBox* chkPrezzoIvaCompresa;
    QCheckBox* chkObsoleto;
    QLabel* Label2;
    QLineEdit* txtNote1;
    QLineEdit* txtNote2;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    // Two digits; an empty number stays empty.
    void ValidaChiave(bool& Cancel) override;

private:
    // Pads a non-zero code and shows its description; an unknown code is refused.
    void ValidaValuta(bool& Cancel);
    void ListaValute();
    void ApriValute();

    std::unique_ptr<clsAnagraficaListini> m_listini;
    std::unique_ptr<clsValute> m_valute;
};

} // namespace ravo::client
