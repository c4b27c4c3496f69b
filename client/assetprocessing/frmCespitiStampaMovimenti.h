// frmCespitiStampaMovimenti ("Stampa movimenti cespiti"): the list of the rows of
// the fixed-asset movements, narrowed by number, dates, category, causal, asset
// and nature, as a report over a query of its own. It writes nothing.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "runtime/Variant.h"
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliCespiti;
class clsCespiti;
class clsCespitiCategorie;
}

namespace ravo::client {

class TextBoxDate;

class frmCespitiStampaMovimenti : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiStampaMovimenti(QWidget* parent = nullptr);
    ~frmCespitiStampaMovimenti() override;

    // Collects the selection as typed and prints it.
    Q_INVOKABLE void Elabora() override;
    Q_INVOKABLE void Stampa() override { Elabora(); }
    // The nature list, on "Tutti".
    void Init_Controlli();
    // Numbers 0 and dates "" for "not given"; naturaPosizione 0 all, 1 tangible, 2 intangible.
    void StampaReportMovimentiCespiti(qint32 daNumeroMov, qint32 aNumeroMov, const QString& daDataMov,
                                      const QString& aDataMov, const QString& daDataComp, const QString& aDataComp,
                                      const QString& codiceCategoria, const QString& codCausale,
                                      const QString& codiceCespite, qint16 naturaPosizione);
    // The report's statement for that selection, for both kinds of database.
    static QString QueryMovimentiCespiti(qint32 daNumeroMov, qint32 aNumeroMov, const QString& daDataMov,
                                         const QString& aDataMov, const QString& daDataComp, const QString& aDataComp,
                                         const QString& codiceCategoria, const QString& codCausale,
                                         const QString& codiceCespite, qint16 naturaPosizione);
    // "Materiale", "Immateriale" or "Tutti" for the list position.
    static QString TestoNatura(qint16 naturaPosizione);

    QLineEdit* txtDaNumeroMov = nullptr;
    QLineEdit* txtANumeroMov = nullptr;
    TextBoxDate* txtDaDataMov = nullptr;
    TextBoxDate* txtADataMov = nullptr;
    TextBoxDate* txtDaDataComp = nullptr;
    TextBoxDate* txtADataComp = nullptr;
    QLineEdit* txtCodiceCategoria = nullptr;
    QLineEdit* txtDescrizioneCategoria = nullptr;
    QLineEdit* txtCodCausale = nullptr;
    QLineEdit* txtDesCausale = nullptr;
    QLineEdit* txtCodiceCespite = nullptr;
    QLineEdit* txtDesCespite = nullptr;
    QComboBox* cmbNatura = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void impostaNumero(QLineEdit* campo, QLabel* etichetta, const QString& aiuto);
    void impostaData(TextBoxDate* campo, const QString& aiuto);
    void impostaCodice(QLineEdit* campo, QLabel* etichetta, const QString& aiuto, bool memorizza,
                       const std::function<Variant(const QString&)>& lista, const std::function<void(bool&)>& valida);
    void f4Numero(QLineEdit* campo);
    void validaCategoria(bool& Cancel);
    void validaCausale(bool& Cancel);
    void validaCespite(bool& Cancel);

    std::unique_ptr<clsCausaliCespiti> m_causali;
    std::unique_ptr<clsCespitiCategorie> m_categorie;
    std::unique_ptr<clsCespiti> m_cespiti;
    bool m_mostrata = false;
};

} // namespace ravo::client
