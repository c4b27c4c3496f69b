// CambioBox: the exchange-rate field. The amount box with one change: leaving
// the field reads the text back as a Double (MyCdbl), so a rate keeps decimals
// beyond the fourth ('0,00052' with Decimali 5).
#pragma once
#include "CampoImporto.h"

namespace ravo::client {

class CambioBox : public CampoImporto {
    Q_OBJECT
public:
    explicit CambioBox(QWidget* parent = nullptr);
    double MyCdbl(const Variant& Numero);
};

} // namespace ravo::client
