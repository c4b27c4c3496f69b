/*
 * Connects the print object to its preview windows by registering handlers with clsKelmo.
 * Destination 1 shows drawn documents in the single frmKelmoAnteprima instance, while reports get
 * a window per print object, held in a hash that rilascia and RimuoviAnteprime empty.
 */
#include "print/Anteprime.h"
#include "common/modComuniRavo.h"
#include "print/PagineReport.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoAnteprima.h"
#include "print/frmKelmoReport.h"
#include <QHash>
#include <QPointer>

namespace ravo::client::print {

namespace {

// Each print object's report preview, made when the object first shows a report.
QHash<const clsKelmo*, QPointer<frmKelmoReport>>& anteprimeReport()
{
    static QHash<const clsKelmo*, QPointer<frmKelmoReport>> h;
    return h;
}

void rilascia(clsKelmo& kelmo)
{
    frmKelmoAnteprima::Scarica();
    // The entry leaves the hash before its window is deleted. A missing entry, or a window already
    // destroyed, gives null here, and deleting null does nothing.
    delete anteprimeReport().take(&kelmo).data();
}

} // namespace

void InstallaAnteprime()
{
    clsKelmo::RegistraGestoreDestinazione(1, [](clsKelmo& kelmo, QWidget* objFormCovering) {
        frmKelmoAnteprima* f = frmKelmoAnteprima::Istanza();
        f->setDocumento(&kelmo.Documento());
        f->AggiornaControlli();
        f->Mostra(objFormCovering);
    });
    clsKelmo::RegistraAnteprimaReport([](clsKelmo& kelmo, const PagineReport& report, QWidget* objFormCovering) {
        QPointer<frmKelmoReport>& f = anteprimeReport()[&kelmo];
        // Null for a new print object, and also after Esc destroyed the earlier window.
        if (!f)
            f = new frmKelmoReport;
        f->setReport(report);
        modComuniRavo::MousePointerDefault();
        f->Mostra(objFormCovering);
    });
    clsKelmo::RegistraRilascio(rilascia);
}

void RimuoviAnteprime()
{
    clsKelmo::RegistraGestoreDestinazione(1, {});
    clsKelmo::RegistraAnteprimaReport({});
    clsKelmo::RegistraRilascio({});
    frmKelmoAnteprima::Scarica();
    for (const QPointer<frmKelmoReport>& f : std::as_const(anteprimeReport()))
        delete f.data();
    anteprimeReport().clear();
}

} // namespace ravo::client::print
