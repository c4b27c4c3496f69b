// The field rules that the files to the tax authority share (annual lists, VAT
// communication, invoice and settlement data): one routine per rule, so that every
// file writes a text, a tax code, a province or a whole number the same way, and
// refuses an Italian VAT number the same way.
#pragma once
#include "runtime/Variant.h"
#include <optional>

namespace ravo::campi_telematici {

// Upper case, trimmed, cut or blank-padded to the width; Null raises
// InvalidUseOfNull (94).
Variant Testo(const Variant& stringa, const Variant& Lunghezza);
// A whole number (halves away from zero) zero-filled to the width, "-" before a
// negative one; the width in zeros for a value that is no number.
Variant Intero(const Variant& stringa, const Variant& Lunghezza);
// The nearest whole number of a numeric value (halves away from zero); nothing otherwise.
std::optional<qint64> NumeroIntero(const Variant& v);
// A width: the value as a whole number, never below 0.
int Larghezza(const Variant& l);
// A date as "ddmmyyyy"; "00000000" for Null, empty or no date. Made by hand: a
// file writes one per record, and QDate::toString goes through the calendar.
Variant Data(const Variant& stringa);
// Why an Italian VAT number cannot be sent: "" when it is 11 digits with a right
// check digit (or empty: whether it is mandatory is the writer's); else the reason,
// worded to follow the field ("vale '0123456789' ma ...").
QString ErrorePartitaIva(const QString& partitaIva);

} // namespace ravo::campi_telematici
