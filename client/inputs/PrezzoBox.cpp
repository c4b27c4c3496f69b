/*
 * Configures the shared amount box as PrezzoBox and hands its Double conversion to MotoreImporti.
 */
#include "PrezzoBox.h"
#include "MotoreImporti.h"

namespace ravo::client {

PrezzoBox::PrezzoBox(QWidget* parent) : CampoImporto(parent, "PrezzoBox", true) {}

double PrezzoBox::MyCdbl(const Variant& Numero) { return MotoreImporti::MyCdbl(Numero); }

} // namespace ravo::client
