// The tests' door to the class's private field appender and amount test.
#pragma once
#include "vatcomm/clsSpesometro2013.h"

namespace ravo {

struct AccessoCampiSpesometro {
    static void AccodaA(clsSpesometro2013& s, QString& modulo, const QString& codice, const Variant& valore,
                        const QString& tipo, qint16 cifre = 0) {
        s.AccodaCampoNonPosizionale(modulo, codice, valore, tipo, cifre);
    }
    static QString Accoda(clsSpesometro2013& s, const QString& codice, const Variant& valore, const QString& tipo,
                          qint16 cifre = 0) {
        QString modulo;
        AccodaA(s, modulo, codice, valore, tipo, cifre);
        return modulo;
    }
    static bool Oltre(clsSpesometro2013& s, const Variant& v) { return s.IsImportoOltre999999(v); }
};

} // namespace ravo
