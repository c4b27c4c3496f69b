// frmStampaCausaliContabili: the list of the posting causals as a report, every
// coded field turned into its word, in code order.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

namespace ravo {
class clsAnagraficaAzienda;
}

namespace ravo::client {

class TextBoxDate;

class frmStampaCausaliContabili : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaCausaliContabili(QWidget* parent = nullptr);
    ~frmStampaCausaliContabili() override;

    Q_INVOKABLE void Elabora() override;

    // The report's record source: every causal, 46 columns, in code order.
    static QString QueryStampaCausali();

    TextBoxDate* txtDataStampa = nullptr;

private:
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
};

} // namespace ravo::client
