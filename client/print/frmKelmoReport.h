// frmKelmoReport: the preview of a report, one window per print object. Its viewer
// arAnteprima shows the report's pages; the zoom is a whole percentage (a half
// goes to the even neighbour) and the zoom list has no "Due pagine".
#pragma once
#include "print/AnteprimaStampa.h"

namespace ravo::client::print {

class PagineReport;

class frmKelmoReport : public AnteprimaStampa {
    Q_OBJECT
public:
    frmKelmoReport();

    // Gives the viewer the report: its pages from the first, and the boxes filled.
    void setReport(const PagineReport& report);
    VistaPagine* arAnteprima() const { return vista(); }

protected:
    double ZoomDaNumero(double z) const override;
    double ZoomLetto() const override;
    void PaginaCambiataDallaVista() override { AggiornaControlli(); }
};

} // namespace ravo::client::print
