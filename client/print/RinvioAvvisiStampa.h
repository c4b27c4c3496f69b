// While a final print's transaction is open, the print-out's own messages (a file
// in use, a PDF not made) are kept instead of shown: the caller shows them after
// its commit or rollback. One scope at a time, on the thread of the windows.
#pragma once
#include "core/AvvisiDifferiti.h"

namespace ravo::client {

class RinvioAvvisiStampa {
public:
    explicit RinvioAvvisiStampa(AvvisiDifferiti& avvisi);
    ~RinvioAvvisiStampa();
    RinvioAvvisiStampa(const RinvioAvvisiStampa&) = delete;
    RinvioAvvisiStampa& operator=(const RinvioAvvisiStampa&) = delete;

private:
    AvvisiDifferiti* m_prima;
};

} // namespace ravo::client
