// The checks of the invoice-data fields before the schema; see ControlliDatiFatture.h.
#include "telematics/ControlliDatiFatture.h"
#include "telematics/CampiTelematici.h"

namespace ravo::controlli_dati_fatture {

namespace {

// The text opens with a comma so that a reason can be appended to words naming the subject or
// document. With "Cap" it gives ", il campo 'Cap'".
QString Campo(const char* campo) { return QStringLiteral(", il campo '") + QString::fromUtf8(campo) + QLatin1Char('\''); }

// The reason a code is refused: its first character outside basic Latin, else its value.
QString Codice(const char* campo, QStringView valore, const QString& regola) {
    // There is no empty result here, so this is called only for a value already found wrong. A
    // postcode "2010" has plain characters and gets the second wording, with its value and the
    // rule.
    const QString c = caratteri_fiscali::Rifiutato(valore, Alfabeto::Ascii);
    if (!c.isEmpty()) return Campo(campo) + QStringLiteral(" contiene ") + c + QStringLiteral(", che il file non ammette");
    return Campo(campo) + QStringLiteral(" vale '") + valore.toString() + QStringLiteral("' ma deve contenere ") + regola;
}

// An empty text passes, so callers test the length or emptiness first. Only 0 to 9 count, not the
// digits of other scripts.
bool Cifre(QStringView v) {
    for (const QChar c : v)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

// Gives the first reason found, or "" when the text can go in the file. A blank optional text
// passes; a massimo of 0 or less means no length limit.
QString Testo(const char* campo, QStringView valore, Alfabeto alfabeto, bool obbligatorio, int massimo) {
    if (valore.trimmed().isEmpty())
        return obbligatorio ? Campo(campo) + QStringLiteral(" è obbligatorio e non è valorizzato") : QString();
    const QString c = caratteri_fiscali::Rifiutato(valore, alfabeto);
    if (!c.isEmpty()) return Campo(campo) + QStringLiteral(" contiene ") + c + QStringLiteral(", che il file non ammette");
    // The length is taken on the text as given, outer blanks included.
    if (massimo > 0 && valore.size() > massimo)
        return Campo(campo) + QStringLiteral(" supera i %1 caratteri ammessi dal file").arg(massimo);
    return QString();
}

bool CapValido(QStringView cap) { return cap.size() == 5 && Cifre(cap); }

QString CapItaliano(QStringView cap) {
    if (cap.isEmpty() || CapValido(cap)) return QString();
    return Codice("Cap", cap, QStringLiteral("5 cifre per un soggetto italiano"));
}

QString Sigla(const char* campo, QStringView valore) {
    // The length test comes first, as it protects the two index reads. "It" is refused because of
    // its small letter.
    if (valore.size() == 2 && valore[0] >= u'A' && valore[0] <= u'Z' && valore[1] >= u'A' && valore[1] <= u'Z')
        return QString();
    if (valore.isEmpty()) return Campo(campo) + QStringLiteral(" è obbligatorio e non è valorizzato");
    return Codice(campo, valore, QStringLiteral("2 lettere maiuscole"));
}

// The character test goes first so that the message names the offending character rather than
// calling the whole code wrong.
QString CodiceFiscale(const char* campo, QStringView valore, bool) {
    // The one rule of every tax file: a person's code by its shape and check
    // character, a code of digits only by the numeric rule.
    const QString c = caratteri_fiscali::Rifiutato(valore, Alfabeto::Ascii);
    if (!c.isEmpty()) return Campo(campo) + QStringLiteral(" contiene ") + c + QStringLiteral(", che il file non ammette");
    const QString e = campi_telematici::ErroreCodiceFiscale(valore.toString());
    return e.isEmpty() ? QString() : Campo(campo) + QLatin1Char(' ') + e;
}

QString PartitaIvaItaliana(const char* campo, const QString& valore) {
    const QString e = campi_telematici::ErrorePartitaIva(valore);
    return e.isEmpty() ? QString() : Campo(campo) + QLatin1Char(' ') + e;
}

QString Importo(const char* campo, const QString& testo) {
    // Counts the digits before the point, and without a point the whole text counts.
    // "-12345678901.00" has its point at 12, less one for the sign gives 11, and passes;
    // "123456789012" gives 12 and is refused. The text must come without grouping, as FormatNumeri
    // writes it.
    qsizetype intere = testo.indexOf(QLatin1Char('.'));
    if (intere < 0) intere = testo.size();
    if (testo.startsWith(QLatin1Char('-'))) --intere;
    if (intere <= 11) return QString();
    return Campo(campo) + QStringLiteral(" vale ") + testo + QStringLiteral(" ma il file ammette al più 11 cifre intere");
}

QString Numero(const char* campo, QStringView valore, int massimo) {
    if (valore.isEmpty()) return Campo(campo) + QStringLiteral(" è obbligatorio e non è valorizzato");
    // Nine digits at most keep toInt within 32 bits, and Cifre shuts out the signs and blanks
    // toInt would take. Leading zeros pass: "007" counts as 7.
    const bool ok = valore.size() <= 9 && Cifre(valore) && valore.toInt() >= 1 && valore.toInt() <= massimo;
    return ok ? QString() : Codice(campo, valore, QStringLiteral("un numero da 1 a %1").arg(massimo));
}

} // namespace ravo::controlli_dati_fatture
