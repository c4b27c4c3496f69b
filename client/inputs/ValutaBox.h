// ValutaBox: the amount field of the windows. Text reads and writes the amount
// as shown ('1.234,50'); leaving the field reads it back as a Currency (MyCcur).
#pragma once
#include "CampoImporto.h"

namespace ravo::client {

class ValutaBox : public CampoImporto {
    Q_OBJECT
public:
    explicit ValutaBox(QWidget* parent = nullptr);
};

} // namespace ravo::client
