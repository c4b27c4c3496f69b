// The check of an IBAN, for every place that pays to one or takes a bank account from
// it (the transfer list's bank files, the supplier and due date windows, the e-invoice
// import): its check digits by MOD 97-10 and, for an Italian one, its shape and CIN.
// A mistyped IBAN must not decide the account a bank file names, and an IBAN of
// another country is never read as an Italian account because it has the same shape
// (San Marino's has).
#pragma once
#include <QString>

namespace ravo::iban {

// The IBAN as it is checked and written: blanks dropped, in capitals.
QString Normalizzato(const QString& iban);
// Whether the check digits are right (MOD 97-10 gives 1): two letters, two digits,
// then up to 30 digits and capitals. Blanks and small letters are accepted.
bool CifreDiControlloGiuste(const QString& iban);
// The CIN of an Italian BBAN from its ABI (5 digits), CAB (5 digits) and account (12
// digits and capitals); a blank for a text of another shape.
QChar Cin(const QString& abiCabConto);
// Why an IBAN cannot be used, "" when it can (or is empty): worded to follow the IBAN
// ("le cifre di controllo sono errate"). An Italian one is 27 characters, its CIN
// right.
QString Errore(const QString& iban);
// The ABI, CAB and account an IBAN holds when it is a right Italian one; empty
// texts otherwise (another country's, a wrong check digit or CIN).
struct ContoItaliano {
    QString abi, cab, conto;
    bool valido() const { return !abi.isEmpty(); }
};
ContoItaliano Italiano(const QString& iban);

} // namespace ravo::iban
