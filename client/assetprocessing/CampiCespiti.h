// CampiCespiti: the code fields of the fixed-asset selection windows (category,
// asset) with their description beside them, and the list F4 opens on one.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <functional>

class QLineEdit;

namespace ravo {
class clsCespiti;
class clsCespitiCategorie;
}

namespace ravo::client::CampiCespiti {

// The list opened on the field's text: the choice written in (a list closed without
// one empties the field), checked by `valida`, the field highlighted and focused.
void F4(QLineEdit* campo, const std::function<Variant(const QString&)>& lista, const std::function<void(bool&)>& valida);
// The category code trimmed in upper case, its description beside it.
void ValidaCategoria(QLineEdit* codice, QLineEdit* descrizione, clsCespitiCategorie& categorie, bool& Cancel);
// The asset code formatted, its description beside it.
void ValidaCespite(QLineEdit* codice, QLineEdit* descrizione, clsCespiti& cespiti, bool& Cancel);

} // namespace ravo::client::CampiCespiti
