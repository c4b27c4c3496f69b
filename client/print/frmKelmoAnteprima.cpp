/*
 * Keeps at most one preview window for the whole program in a static QPointer: Istanza creates it
 * on demand, Caricata only looks, Scarica deletes it.
 */
#include "print/frmKelmoAnteprima.h"
#include "controls/ActiveBar.h"
#include "print/VistaPagine.h"
#include <QPointer>

namespace ravo::client::print {

namespace {

QPointer<frmKelmoAnteprima>& finestra()
{
    static QPointer<frmKelmoAnteprima> f;
    return f;
}

} // namespace

frmKelmoAnteprima::frmKelmoAnteprima()
    : AnteprimaStampa(QStringLiteral("frmKelmoAnteprima"), QStringLiteral("vspAnteprima"), true)
{
}

frmKelmoAnteprima* frmKelmoAnteprima::Istanza()
{
    if (!finestra())
        finestra() = new frmKelmoAnteprima;
    return finestra();
}

frmKelmoAnteprima* frmKelmoAnteprima::Caricata()
{
    return finestra();
}

void frmKelmoAnteprima::Scarica()
{
    // Deleting the window nulls the QPointer, so the next Istanza builds a new one; with none
    // loaded this deletes null, which does nothing.
    delete finestra().data();
}

double frmKelmoAnteprima::ZoomLetto() const
{
    return vista()->Zoom();
}

void frmKelmoAnteprima::PaginaCambiataDallaVista()
{
    // The view counts pages from 0: page 0 reads "1".
    acbControlli()->Tool(QStringLiteral("tlbStandard"), QStringLiteral("txtPagina"))
        ->setText(QString::number(vista()->Pagina() + 1));
}

} // namespace ravo::client::print
