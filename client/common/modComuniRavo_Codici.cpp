// Italian check rules: VAT number, personal fiscal code, CIN, BBAN and IBAN.
#include "common/modComuniRavo.h"
#include "core/ControlloIban.h"
#include "core/modComuniRavo.h"
#include "ui/UserInterface.h"
#include "runtime/RuntimeError.h"

namespace ravo::client::modComuniRavo {

namespace {

bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool maiuscola(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool minuscola(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

// The odd-position table of the fiscal-code rule: A or 0 -> 1, B or 1 -> 0, ...
constexpr int kDispari[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Raises for a character that has no entry in the tables.
int valoreDispari(QChar c)
{
    if (cifra(c))
        return kDispari[c.unicode() - '0'];
    if (maiuscola(c))
        return kDispari[c.unicode() - 'A'];
    throw RuntimeError(5, QStringLiteral("Carattere non ammesso: '%1'").arg(c));
}

int valorePari(QChar c)
{
    if (cifra(c))
        return c.unicode() - '0';
    if (maiuscola(c))
        return c.unicode() - 'A';
    throw RuntimeError(5, QStringLiteral("Carattere non ammesso: '%1'").arg(c));
}

// Positions counted from 1: the first character is in an odd position.
int sommaTabelle(const QString& s)
{
    int somma = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        somma += (i % 2 == 0) ? valoreDispari(s.at(i)) : valorePari(s.at(i));
    return somma;
}

QString conZeri(const QString& s, int larghezza)
{
    return s.size() >= larghezza ? s.right(larghezza) : QString(larghezza - s.size(), QLatin1Char('0')) + s;
}

QString soloCifre(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (cifra(c))
            out += c;
    return out;
}

// MOD 97-10 of a text of digits and capitals, taken five digits at a time.
int resto97(const QString& s)
{
    QString numeri;
    for (QChar c : s)
        numeri += cifra(c) ? QString(c) : QString::number(c.unicode() - 'A' + 10);
    int resto = 0;
    for (qsizetype i = 0; i < numeri.size(); i += 5)
        resto = int((QString::number(resto) + numeri.mid(i, 5)).toLongLong() % 97);
    return resto;
}

bool alfanumericoMaiuscolo(const QString& s)
{
    for (QChar c : s)
        if (!cifra(c) && !maiuscola(c))
            return false;
    return true;
}

} // namespace

// One rule for the windows and the tax files.
bool VerificaPartitaIva(const QString& partitaIva)
{
    return ::ravo::modComuniRavo::VerificaPartitaIva(partitaIva);
}

bool VerificaCodiceFiscale(const QString& codiceFiscale)
{
    const QString c = codiceFiscale.trimmed().toUpper();
    if (c.isEmpty())
        return true;
    if (c.size() != 16)
        return false;
    for (int i = 0; i < 6; ++i)
        if (cifra(c.at(i)))
            return false;
    try {
        const int somma = sommaTabelle(c.left(15));
        return c.at(15) == QChar(QLatin1Char(char('A' + somma % 26)));
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("Errore durante la verifica del codice fiscale '%1'\r\n%2").arg(c, e.Description()),
               vbInformation, QStringLiteral("Metodo VerificaCodiceFiscale"));
        return false;
    }
}

QString CalcolaCin(const QString& abi, const QString& cab, const QString& conto)
{
    QString c;
    for (QChar ch : conto)
        if (cifra(ch) || maiuscola(ch))
            c += ch;
    const QString s = conZeri(soloCifre(abi), 5) + conZeri(soloCifre(cab), 5) + conZeri(c, 12);
    return QString(QChar(QLatin1Char(char('A' + sommaTabelle(s) % 26))));
}

// Small letters of the account are put in capitals: the IBAN check values capitals only.
// An ABI or CAB of more than 5 digits, or an account of more than 12 characters
// (zeros in front aside), is refused with "": cut to its last digits it would give
// the coordinates of another account.
QString CalcolaBban(const QString& abi, const QString& cab, const QString& conto)
{
    QString c;
    for (QChar ch : conto)
        if (cifra(ch) || maiuscola(ch) || minuscola(ch))
            c += ch.toUpper();
    const auto troppoLungo = [](const QString& s, int lunghezza) {
        qsizetype zeri = 0;
        while (zeri < s.size() && s.at(zeri) == QLatin1Char('0'))
            ++zeri;
        return s.size() - zeri > lunghezza;
    };
    if (troppoLungo(soloCifre(abi), 5) || troppoLungo(soloCifre(cab), 5) || troppoLungo(c, 12))
        return QString();
    return CalcolaCin(abi, cab, c) + conZeri(soloCifre(abi), 5) + conZeri(soloCifre(cab), 5) + conZeri(c, 12);
}

QString CalcolaIban(const QString& bban, const QString& codicePaese)
{
    QString b = bban.toUpper();
    b.remove(QLatin1Char(' '));
    QString paese = codicePaese.trimmed().toUpper();
    if (b.isEmpty() || paese.size() != 2 || !alfanumericoMaiuscolo(b) || !maiuscola(paese.at(0))
        || !maiuscola(paese.at(1)))
        return QString();
    const int controllo = 98 - resto97(b + paese + QStringLiteral("00"));
    return paese + QStringLiteral("%1").arg(controllo, 2, 10, QLatin1Char('0'));
}

bool VerificaIban(const QString& iban)
{
    // One rule for the windows and the bank files.
    return !::ravo::iban::Normalizzato(iban).isEmpty() && ::ravo::iban::Errore(iban).isEmpty();
}

} // namespace ravo::client::modComuniRavo
