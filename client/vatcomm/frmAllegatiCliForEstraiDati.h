// frmAllegatiCliForEstraiDati ("Estrazione dati elenchi cli/for dalla contabilità"):
// rebuilds from the journal's VAT lines the annual-list rows of a year, after a
// question when the year has rows, and then lists the year's VAT codes whose list
// kind is not defined.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "runtime/Variant.h"
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace ravo {
class clsAllagatiCliFor;
class clsAvviso;
}

namespace ravo::client {

class frmAllegatiCliForEstraiDati : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmAllegatiCliForEstraiDati(QWidget* parent = nullptr);
    ~frmAllegatiCliForEstraiDati() override;

    void Elabora() override;
    bool Verifica_campi_obbligatori();
    void Init_Controlli();

    // One extraction as the window runs it: the VAT codes without a list kind set
    // to 0, the year's rows deleted, the customers' and the suppliers' rows
    // inserted, all in one transaction under the year's lock; the rows inserted.
    static qint32 EstraiInTransazione(clsAllagatiCliFor& a, const QString& anno, bool nettoIndetraibile);

    // The notice of the VAT codes without a list kind (replaceable by tests).
    std::function<void(clsAvviso&, const QString& titolo)> mostraAvviso;

    QComboBox* cmbAnno = nullptr;
    QCheckBox* chkIVAnettoindetrabile = nullptr;
    QPlainTextEdit* txtNote = nullptr;

    // The usage notes, one line each.
    static QStringList Note();

private:
    std::unique_ptr<clsAllagatiCliFor> m_allegati;
};

} // namespace ravo::client
