// modFWRavo: the library-wide values of the open company that clsDB sets when it
// connects: the SQL-dialect flag and the server's copy of the run-time parameters.
// One copy per process, written only by clsDB; they outlive a disconnection.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <functional>

namespace ravo::modFWRavo {

// "0" the embedded file kind, "1" the server kind.
extern QString TipoDatabase;

// The server's copy of the run-time parameters, named and ordered as the outputs
// of clsParametriAzienda::GetParametriGlobali.
extern QString Valuta_di_conto;
extern QString Simbolo_valuta_conto;
extern QString Descrizione_valuta_conto;
extern qint16 Decimali_importi;
extern QString CodiceValuta_LIRE;
extern QString CodiceValuta_EURO;
extern double Cambio_fisso_LIRE_EURO;
extern qint16 Decimali_Cambi;
extern qint16 Decimali_quantita;
extern qint16 Decimali_prezzi_valuta_conto;

// The loader of the run-time parameters. It lives in the company set-up services,
// which stand above this library, so they register it here (a call of
// clsParametriAzienda::GetParametriGlobali with these ten outputs, in this order);
// clsDB calls it at every connect that loads the parameters.
using CaricaParametriGlobaliFn = std::function<Variant(
    const db::ConnectionPtr& cn, QString& Valuta_di_conto, QString& Simbolo_valuta_conto,
    QString& Descrizione_valuta_conto, qint16& Decimali_importi, QString& CodiceValuta_LIRE,
    QString& CodiceValuta_EURO, double& Cambio_fisso_LIRE_EURO, Variant& Decimali_Cambi,
    Variant& Decimali_quantita, Variant& Decimali_prezzi_valuta_conto)>;
void RegistraCaricaParametriGlobali(CaricaParametriGlobaliFn fn);
const CaricaParametriGlobaliFn& CaricaParametriGlobali();

} // namespace ravo::modFWRavo
