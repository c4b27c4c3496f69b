// frmStampaPianoAmm ("Stampa piano di ammortamento"): the depreciation plan of one
// year, one line per selected asset with its cost, rates, depreciation, funds,
// residue and sale, fiscal or civil, by nature of the goods and by category. The
// cards of every year are built as for the asset-card print; the year's are printed.
#pragma once
#include "assetprocessing/FinestraSchedeCespiti.h"

namespace ravo {
class clsProgAzienda;
}

namespace ravo::client {

class frmStampaPianoAmm : public FinestraSchedeCespiti {
    Q_OBJECT
public:
    explicit frmStampaPianoAmm(QWidget* parent = nullptr);
    ~frmStampaPianoAmm() override;

    // Refuses an empty year, builds the cards of the selection and prints the year.
    Q_INVOKABLE void Elabora() override;
    // The years of the list, the two lists on their first entries, the year proposed.
    void Init_Controlli();
    // The year of the last depreciation run, or an empty year when none is recorded.
    void ProponiAnnoUltimoCalcolo();
    void StampaReportPianoAmmortamento(const QString& clientName, qint16 anno, qint16 tipoSchede,
                                       const QString& codiceCategoria, const QString& daCodiceCespite,
                                       const QString& aCodiceCespite, qint16 naturaPosizione);
    // The print's statement over the tag's cards of the year.
    static QString QueryPianoAmmortamento(const QString& clientName, qint16 anno, const QString& codiceCategoria,
                                          const QString& daCodiceCespite, const QString& aCodiceCespite,
                                          qint16 naturaPosizione);
    // The year typed: its leading number, 0 for none.
    static qint16 AnnoDaTesto(const QString& testo);

    QComboBox* cmbAnno = nullptr;

private:
    std::unique_ptr<clsProgAzienda> m_progAzienda;
};

} // namespace ravo::client
