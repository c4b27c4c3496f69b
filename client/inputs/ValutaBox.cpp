#include "ValutaBox.h"

namespace ravo::client {

ValutaBox::ValutaBox(QWidget* parent) : CampoImporto(parent, "ValutaBox", false) {}

} // namespace ravo::client
