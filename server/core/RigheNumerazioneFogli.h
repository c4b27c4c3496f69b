// The numbering lines of the bound books' pages (VAT registers, journal book),
// shared by their prints; written with the other print routines.
#pragma once
#include "runtime/Variant.h"
#include <QStringList>

namespace ravo::modComuniRavo {

// Holder, VAT number (the label of a tax code when it has 16 characters) and the
// book's title; then the address cut to 60 and padded to 120, where the page
// number follows.
QStringList RigheNumerazioneFogli(const Variant& azienda, const Variant& partitaIva, const Variant& descrizione,
                                  const Variant& indirizzo);

} // namespace ravo::modComuniRavo
