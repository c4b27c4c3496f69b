// What the two balance listings share: see the header.
#include "maintenance/StampeSaldi.h"
#include "core/modComuniRavo.h"
#include "ui/UserInterface.h"

namespace ravo::stampesaldi {

Saldi& Saldi::operator+=(const Saldi& o) {
    iniziale += o.iniziale;
    dareProgressivo += o.dareProgressivo;
    avereProgressivo += o.avereProgressivo;
    darePeriodo += o.darePeriodo;
    averePeriodo += o.averePeriodo;
    attuale += o.attuale;
    return *this;
}

Saldi Componi(Currency saldoInizialeProgr, Currency dareProgressivo, Currency avereProgressivo,
              Currency inizialePeriodo, Currency darePeriodo, Currency averePeriodo) {
    Saldi s;
    s.iniziale = saldoInizialeProgr + inizialePeriodo;
    s.dareProgressivo = dareProgressivo;
    s.avereProgressivo = avereProgressivo;
    s.darePeriodo = darePeriodo;
    s.averePeriodo = averePeriodo;
    s.attuale = s.iniziale + dareProgressivo + darePeriodo - avereProgressivo - averePeriodo;
    return s;
}

QString LetteraSaldo(Currency saldo) {
    if (saldo > Currency()) return QStringLiteral("D");
    if (saldo < Currency()) return QStringLiteral("A");
    return QStringLiteral(" ");
}

void NessunDato(const QString& titolo) {
    modComuniRavo::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Nessun dato da stampare."), vbExclamation, titolo);
}

QString Testo(const Variant& v) { return modComuniRavo::ConvertiInStringaBis(v); }

} // namespace ravo::stampesaldi
