// The statement-of-account window as the statement service drives it: its grid
// back to the heading row, the index of its open/all choice, and the two total
// boxes. The window implements it; tests record it.
#pragma once
#include <QString>

namespace ravo::modRavoServer {

class FormEstrattoConto {
public:
    virtual ~FormEstrattoConto() = default;
    // vsMovimenti: rows set to 1 (the heading alone), then redrawn.
    virtual void SvuotaMovimenti() = 0;
    // cmbStatoScadenze: 0 "Tutte", 1 "Aperte".
    virtual int StatoScadenze() const = 0;
    virtual void setTotaleFatture(const QString& testo) = 0;
    virtual void setSaldoSelezione(const QString& testo) = 0;
};

} // namespace ravo::modRavoServer
