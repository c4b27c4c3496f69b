#include "print/frmKelmoReport.h"
#include "print/PagineReport.h"
#include "print/VistaPagine.h"
#include <cmath>

namespace ravo::client::print {

frmKelmoReport::frmKelmoReport()
    : AnteprimaStampa(QStringLiteral("frmKelmoReport"), QStringLiteral("arAnteprima"), false)
{
}

void frmKelmoReport::setReport(const PagineReport& report)
{
    setDocumento(&report.Pagine());
    // The viewer's notice that its pages are loaded.
    PaginaCambiataDallaVista();
}

double frmKelmoReport::ZoomDaNumero(double z) const
{
    return std::nearbyint(z);   // halves to even
}

double frmKelmoReport::ZoomLetto() const
{
    return std::nearbyint(vista()->Zoom());
}

} // namespace ravo::client::print
