#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDate>
#include <cmath>
#include <algorithm>

namespace ravo::campi_telematici {

namespace mcs = modComuniRavo;

namespace {
// The value of a text of 1 to 15 plain digits (exact in a double, so read as the
// general rule reads it); nothing for any other text.
std::optional<qint64> Cifre(const QString& t) {
    const qsizetype n = t.size();
    if (n == 0 || n > 15) return std::nullopt;
    qint64 x = 0;
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u < '0' || u > '9') return std::nullopt;
        x = x * 10 + (u - '0');
    }
    return x;
}
} // namespace

std::optional<qint64> NumeroIntero(const Variant& v) {
    // The kinds a file's columns mostly hold, without the text round trip: whole
    // numbers are already whole, a code of digits reads as its digits.
    switch (v.type()) {
    case Variant::Type::Integer: return qint64(*v.get<qint16>());
    case Variant::Type::Long: return qint64(*v.get<qint32>());
    case Variant::Type::String:
        if (const auto x = Cifre(*v.get<QString>())) return x;
        break;
    default: break;
    }
    if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v)) return std::nullopt;
    if (v.isString() && vb::Trim(v).isEmpty()) return std::nullopt;
    const double d = mcs::ArrotondaAMultiplo(Variant(mcs::ConvertiInDouble(v)), Variant(1), 2).toDouble();
    return qint64(std::llround(d));
}

int Larghezza(const Variant& l) { return std::max<int>(0, vb::CLng(l)); }

Variant Testo(const Variant& stringa, const Variant& Lunghezza) {
    if (stringa.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Uso non valido di Null"));
    return Variant(mcs::AllineaASinistra(caratteri_fiscali::Maiuscolo(vb::AsText(stringa)), Larghezza(Lunghezza)));
}

Variant Data(const Variant& stringa) {
    if (stringa.isNull() || stringa.isEmpty() || !vb::IsDate(stringa)) return Variant(QStringLiteral("00000000"));
    const QDate d = stringa.isDate() ? stringa.get<QDateTime>()->date() : vb::CDate(stringa).date();
    int y = 0, m = 0, g = 0;
    d.getDate(&y, &m, &g);   // one pass through the calendar, not one per part
    if (y < 1 || y > 9999) return Variant(d.toString(QStringLiteral("ddMMyyyy")));
    const char16_t t[8] = {char16_t('0' + g / 10),         char16_t('0' + g % 10),        char16_t('0' + m / 10),
                           char16_t('0' + m % 10),         char16_t('0' + y / 1000),      char16_t('0' + y / 100 % 10),
                           char16_t('0' + y / 10 % 10),    char16_t('0' + y % 10)};
    return Variant(QString(reinterpret_cast<const QChar*>(t), 8));
}

Variant Intero(const Variant& stringa, const Variant& Lunghezza) {
    const int l = Larghezza(Lunghezza);
    const auto n = NumeroIntero(stringa);
    if (!n) return Variant(QString(l, QLatin1Char('0')));
    // The digits written once into their zero-filled slot.
    char buf[24];
    const bool meno = *n < 0;
    quint64 x = meno ? 0 - quint64(*n) : quint64(*n);
    int k = 0;
    do {
        buf[sizeof buf - 1 - k++] = char('0' + x % 10);
        x /= 10;
    } while (x);
    const int zeri = std::max(0, l - k);
    QString t(qsizetype(meno) + zeri + k, QLatin1Char('0'));
    QChar* p = t.data();
    if (meno) *p++ = QLatin1Char('-');
    p += zeri;
    for (int i = sizeof buf - k; i < int(sizeof buf); ++i) *p++ = QLatin1Char(buf[i]);
    return Variant(std::move(t));
}

QString ErrorePartitaIva(const QString& partitaIva) {
    if (mcs::VerificaPartitaIva(partitaIva)) return QString();
    const QString p = partitaIva.trimmed();
    const QString vale = QStringLiteral("vale '") + caratteri_fiscali::Leggibile(p) + QStringLiteral("' ma ");
    if (p.size() != 11 || std::any_of(p.begin(), p.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return vale + QStringLiteral("una partita IVA italiana è di 11 cifre");
    return vale + QStringLiteral("la cifra di controllo della partita IVA è errata");
}

QString SenzaSpazi(const QString& codice) {
    // Blanks only (the space separators): a TAB or a line break is no blank of a
    // number but a fault, refused by the character rule, naming it.
    const auto bianco = [](QChar c) { return c.category() == QChar::Separator_Space; };
    if (std::none_of(codice.begin(), codice.end(), bianco)) return codice;
    QString t;
    t.reserve(codice.size());
    for (const QChar c : codice)
        if (!bianco(c)) t += c;
    return t;
}

QString ErroreCodiceNumerico(const QString& codice) {
    if (codice.isEmpty() || std::any_of(codice.begin(), codice.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return QString();
    const QString vale = QStringLiteral("vale '") + codice + QStringLiteral("' ma ");
    if (codice.size() != 11) return vale + QStringLiteral("un codice fiscale numerico è di 11 cifre");
    if (!mcs::VerificaPartitaIva(codice))
        return vale + QStringLiteral("la cifra di controllo del codice fiscale numerico è errata");
    return QString();
}

QString PaeseEstero(const db::ConnectionPtr& cn, bool fornitore, const QString& codice, const QString& partitaIva) {
    if (cn && !codice.isEmpty()) {
        db::Recordset n;
        n.Open(QStringLiteral("SELECT coalesce(n.[Codice ISO], a.[Codice Nazione]), n.[Area Nazione] "
                              "FROM [%1] a LEFT JOIN [Nazioni] n ON n.[Codice Nazione] = a.[Codice Nazione] "
                              "WHERE a.[Codice Cliente] = ?")
                   .arg(fornitore ? QStringLiteral("Anagrafica Fornitori") : QStringLiteral("Anagrafica Clienti")),
               cn, db::LockType::ReadOnly, {Variant(codice)});
        if (!n.Eof() && mcs::ConvertiInDouble(mcs::GetValoreCampo(n.Fields(1), Variant(0))) > 0)
            return vb::AsText(mcs::GetValoreCampo(n.Fields(0), Variant(QString()))).trimmed();
    }
    const auto lettera = [&](int i) { return partitaIva[i] >= u'A' && partitaIva[i] <= u'Z'; };
    if (partitaIva.size() > 2 && lettera(0) && lettera(1) && !partitaIva.startsWith(QLatin1String("IT")))
        return partitaIva.left(2);
    return QString();
}

QString PartitaIvaEstera(const QString& paese) {
    return QStringLiteral("il soggetto è del paese ") + paese +
           QStringLiteral(" con una partita IVA estera, che il campo, riservato a una partita IVA italiana, non può "
                          "contenere: nell'anagrafica il suo 'Tipo soggetto allegati' deve essere quello di un non "
                          "residente");
}

QString Taglio(const QString& campo, const QString& testo, int n) {
    if (testo.size() <= n) return QString();
    return QStringLiteral("il campo '") + campo +
           QStringLiteral("' ha %1 caratteri: nel file ne sono scritti %2, la parte esclusa è '").arg(testo.size()).arg(n) +
           caratteri_fiscali::Leggibile(testo.mid(n)) + QLatin1Char('\'');
}

} // namespace ravo::campi_telematici
