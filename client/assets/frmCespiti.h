// frmCespiti ("Cespiti"): the register of fixed assets, one asset at a time, on
// the record-window base: description, state, category (whose rates it takes as
// defaults when the category changes), linked asset, rates, deductible share and
// limit, flags, picture. The tab "Movimenti" lists the asset's movement lines; a
// double-click opens the movement for correction in the movement window (found by
// name; nothing opens in a build without it). "&Stampa" prints every asset.
#pragma once
#include "assets/clsCespiti.h"
#include "assets/clsCespitiCategorie.h"
#include "fields/FormAnagrafica.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ravo {
class FlexGrid;
}

namespace ravo::client {

class GroupBox;
class ValutaBox;

class frmCespiti : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmCespiti(QWidget* parent = nullptr);
    ~frmCespiti() override;

    // Entry of the description: with a code in key entry, data entry and the load.
    Q_INVOKABLE void txtDescrizioneCespite_GotFocus();
    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;
    void Init_Griglie();
    void Formatta_Colonne_Valuta_Griglie(int decimali);
    void Localizza_Record_Movimenti();
    // The movement of the grid's current row in the movement window, waited for.
    void ApriMovimento();
    Q_INVOKABLE void Stampa();
    // The print's statement: every asset with its category, by category and code.
    static QString QueryStampaCespiti();
    // The preview of the picture path: shown only for a readable regular picture file.
    void AggiornaAnteprima();

    GroupBox* fraDatiPrincipali;
    GroupBox* fraAltriDati;
    QLabel* lblCod;
    QLineEdit* txtCodiceCespite;
    QLineEdit* txtDescrizioneCespite;
    QComboBox* cmbStato;
    QLabel* lblCodiceCategoria;
    QLineEdit* txtCodiceCategoria;
    QLineEdit* txtDescrizioneCategoria;
    QLineEdit* txtPercAmmOrdFisc;
    QLineEdit* txtPercAmmAntFisc;
    QLineEdit* txtPercAmmOrdCiv;
    QLineEdit* txtPercAmmAntCiv;
    QLineEdit* txtPercDeducFisc;
    ValutaBox* txtLimiteAmmortizzFisc;
    QCheckBox* chkFlagAmmIntegraleFisc;
    QCheckBox* chkFlagUsato;
    QCheckBox* chkFlagManutenzioneContr;
    QLabel* lblCodiceCespiteCorr;
    QLineEdit* txtCodiceCespiteCorr;
    QLineEdit* txtDesCespiteCorr;
    QLineEdit* txtSerialNumber;
    QLineEdit* txtUbicazione;
    QLineEdit* txtRiferimento;
    QTabWidget* tabSchede;
    FlexGrid* vsRighe;
    QLabel* lblImmagine;
    QLineEdit* txtImmagine;
    QLabel* imgAnteprima;
    QLabel* lblAnteprima;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    bool RipristinaRicarica() override;
    void StrumentoFinestra(const QString& nome) override;

private:
    void costruisci();
    void collegaCampi();
    void validaCategoria(bool& Cancel);
    void validaCollegato(bool& Cancel);
    void f4Categoria();
    void f4Collegato();
    void f3Collegato();
    void sfoglia();

    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsCespitiCategorie> m_categorie;
    QString m_categoriaEntrata;   // the category code when the field took the focus
    bool m_categoriaEntrataValida = false;
};

} // namespace ravo::client
