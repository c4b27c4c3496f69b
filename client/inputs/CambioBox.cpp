/*
 * Reads the field back as a Double and hands conversion to the amount engine.
 */
#include "CambioBox.h"
#include "MotoreImporti.h"

namespace ravo::client {

CambioBox::CambioBox(QWidget* parent) : CampoImporto(parent, "CambioBox", true) {}

double CambioBox::MyCdbl(const Variant& Numero) { return MotoreImporti::MyCdbl(Numero); }

} // namespace ravo::client
