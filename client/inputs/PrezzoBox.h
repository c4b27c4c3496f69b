// PrezzoBox: the unit-price field. The amount box with one change: leaving the
// field reads the text back as a Double (MyCdbl), keeping every decimal.
#pragma once
#include "CampoImporto.h"

namespace ravo::client {

class PrezzoBox : public CampoImporto {
    Q_OBJECT
public:
    explicit PrezzoBox(QWidget* parent = nullptr);
    double MyCdbl(const Variant& Numero);
};

} // namespace ravo::client
