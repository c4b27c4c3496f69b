// clsDistinteEffetti: the customer effect lists of the sibling sales product
// ([Distinte] headers, [Distinte Righe] rows), read for the bill posting and
// emptied by the archive zeroing. clsCausaliMagazzino: the warehouse causals of
// the same product, read for the receipt posting. No member shows anything;
// database errors reach the caller.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsDistinteEffetti {
public:
    db::ConnectionPtr cn;

    // True when the due date is a row of an effect list, with that list's bank
    // account (trimmed, "" when blank or Null; the first list found when two hold it).
    bool GetSottocontoBanca(const Variant& Numero_progressivo, QString& SottocontoBanca);
    // Empties both tables in one transaction (a savepoint inside the caller's).
    bool AzzeraArchivio();
};

class clsCausaliMagazzino {
public:
    db::ConnectionPtr cn;

    // The counterpart kind of the causal (trimmed, "" when Null); "N" when the
    // causal does not exist.
    QString GetControparteCausale(const Variant& codice_causale);
};

} // namespace ravo
