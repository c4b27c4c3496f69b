// The settlement window's panel of settlement parameters as the offsets dialog
// reads and writes it: 26 entries (0-25), each the text shown ("1.234,56").
#pragma once
#include <QString>

namespace ravo::client {

class PannelloCompensazioni {
public:
    virtual ~PannelloCompensazioni() = default;
    virtual QString Compensazione(int indice) const = 0;
    virtual void ImpostaCompensazione(int indice, const QString& testo) = 0;
};

} // namespace ravo::client
