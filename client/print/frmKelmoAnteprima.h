// frmKelmoAnteprima: the preview of drawn documents, one window for the whole
// program. Its surface vspAnteprima shows the document that a print object ended
// with the preview destination; the zoom is a real percentage and the zoom list
// ends with "Due pagine".
#pragma once
#include "print/AnteprimaStampa.h"

namespace ravo::client::print {

class frmKelmoAnteprima : public AnteprimaStampa {
    Q_OBJECT
public:
    // The program's window, loaded (and left hidden) when first asked for.
    static frmKelmoAnteprima* Istanza();
    // The loaded window, or nullptr.
    static frmKelmoAnteprima* Caricata();
    // Unloads the window (a print object being released).
    static void Scarica();

    // The document on view (not owned): from its first page, the zoom kept.
    using AnteprimaStampa::setDocumento;
    VistaPagine* vspAnteprima() const { return vista(); }

protected:
    double ZoomDaNumero(double z) const override { return z; }
    double ZoomLetto() const override;
    void PaginaCambiataDallaVista() override;

private:
    frmKelmoAnteprima();
};

} // namespace ravo::client::print
