// frmCespitiStampaSchede ("Stampa schede contabili cespiti"): the accounting cards
// of the selected assets, one line per year of each asset's life, with the fiscal
// or the civil values, by category, with totals per asset, per category and overall.
#pragma once
#include "assetprocessing/FinestraSchedeCespiti.h"

namespace ravo::client {

class frmCespitiStampaSchede : public FinestraSchedeCespiti {
    Q_OBJECT
public:
    explicit frmCespitiStampaSchede(QWidget* parent = nullptr);
    ~frmCespitiStampaSchede() override;

    // Builds the cards of the selection and prints them.
    Q_INVOKABLE void Elabora() override;
    // The two lists, on their first entries.
    void Init_Controlli();
    // tipoSchede 0 fiscal, 1 civil; the rest as the fields hold them.
    void StampaReportSchedeCespiti(const QString& clientName, qint16 tipoSchede, const QString& codiceCategoria,
                                   const QString& daCodiceCespite, const QString& aCodiceCespite,
                                   qint16 naturaPosizione);
    // The print's statement over the tag's cards.
    static QString QuerySchedeCespiti(const QString& clientName, const QString& codiceCategoria,
                                      const QString& daCodiceCespite, const QString& aCodiceCespite,
                                      qint16 naturaPosizione);
};

} // namespace ravo::client
