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

namespace {
bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }
bool Lettera(QChar c) { return c >= u'A' && c <= u'Z'; }
QString Vale(const QString& codice) { return QStringLiteral("vale '") + caratteri_fiscali::Leggibile(codice) + QStringLiteral("' ma "); }
// The first character of a number or a code that no code holds, described; -1 for none.
qsizetype NonAmmesso(const QString& codice) {
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar c = codice[i];
        if (!Cifra(c) && !Lettera(c) && !(c >= u'a' && c <= u'z')) return i;
    }
    return -1;
}
} // namespace

QString ErrorePartitaIva(const QString& partitaIva) {
    // Blanks around are the registry's padding; a TAB or a line break is a fault, named.
    const auto spazio = [](QChar c) { return c.category() == QChar::Separator_Space; };
    qsizetype da = 0, a = partitaIva.size();
    while (da < a && spazio(partitaIva[da])) ++da;
    while (a > da && spazio(partitaIva[a - 1])) --a;
    const QString p = partitaIva.mid(da, a - da);
    if (p.isEmpty()) return QString();
    for (qsizetype i = 0; i < p.size(); ++i)
        if (!Cifra(p[i]))
            return Vale(p) + QStringLiteral("contiene il carattere ") + caratteri_fiscali::Descrivi(p, i) +
                   QStringLiteral(", che non è una cifra: una partita IVA italiana è di 11 cifre");
    if (p.size() != 11) return Vale(p) + QStringLiteral("una partita IVA italiana è di 11 cifre");
    if (!mcs::VerificaPartitaIva(p)) return Vale(p) + QStringLiteral("la cifra di controllo della partita IVA è errata");
    return QString();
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
    if (codice.isEmpty() || !std::all_of(codice.begin(), codice.end(), Cifra)) return QString();
    if (codice.size() != 11) return Vale(codice) + QStringLiteral("un codice fiscale è di 11 cifre o di 16 caratteri");
    if (!mcs::VerificaPartitaIva(codice))
        return Vale(codice) + QStringLiteral("la cifra di controllo del codice fiscale numerico è errata");
    return QString();
}

// Capitals as the tax files make them: a letter whose capital Windows-1252 lacks (ł)
// stays as typed, so that a refusal names the character stored.
QString CodicePulito(const QString& codice) { return caratteri_fiscali::Maiuscolo(SenzaSpazi(codice)); }

QString NumeroPulito(const Variant& memorizzato) {
    if (memorizzato.isNull() || memorizzato.isEmpty()) return QString();
    return CodicePulito(vb::AsText(memorizzato));
}

QString SenzaRifiutati(const QString& pulito) {
    qsizetype i = PrimoRifiutato(pulito);
    if (i < 0) return pulito;
    QString t = pulito.left(i);
    for (; i < pulito.size(); ++i)
        if (const QChar c = pulito[i]; Cifra(c) || Lettera(c) || (c >= u'a' && c <= u'z')) t += c;
    return t;
}

qsizetype PrimoRifiutato(const QString& codice) { return NonAmmesso(codice); }

void PulisciNumeri(const db::ConnectionPtr& cn, const QString& tabella, const char* colonna, const QString& condizione,
                   const std::vector<Variant>& parametri) {
    const QString c = QLatin1String(colonna);
    // Read whole before the first rewrite: the spellings that change, usually none. Told
    // apart by case too ("|| ''" drops the column's case-blind comparison on both kinds):
    // a small-letter spelling beside the clean one is rewritten as well.
    std::vector<std::pair<Variant, QString>> cambi;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT DISTINCT [%2] || '' FROM [%1] WHERE %3 AND [%2] IS NOT NULL").arg(tabella, c, condizione),
            cn, db::LockType::ReadOnly, parametri);
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant v = rs.Fields(0).Value();
        if (const QString n = NumeroPulito(v); n != vb::AsText(v)) cambi.emplace_back(v, n);
    }
    rs.Close();
    for (const auto& [v, n] : cambi) {
        std::vector<Variant> p{Variant(n)};
        p.insert(p.end(), parametri.begin(), parametri.end());
        p.push_back(v);
        cn->Execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE %3 AND [%2] = ?").arg(tabella, c, condizione), p);
    }
}

namespace {
// The check character of a person's code: the odd places (first, third ...) by the
// rule's own table, the even ones by their value; a digit and its letter weigh alike.
QChar CarattereDiControllo(const QString& c) {
    static constexpr int kDispari[26] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                         20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const int v = Cifra(c[i]) ? c[i].unicode() - '0' : c[i].unicode() - 'A';
        somma += i % 2 == 0 ? kDispari[v] : v;
    }
    return QChar(char16_t(u'A' + somma % 26));
}
} // namespace

QString ErroreCarattereCodice(const QString& codice) {
    const qsizetype i = NonAmmesso(codice);
    if (i < 0) return QString();
    return Vale(codice) + QStringLiteral("contiene il carattere ") + caratteri_fiscali::Descrivi(codice, i) +
           QStringLiteral(", che un codice fiscale non può contenere");
}

QString ErroreCodiceFiscale(const QString& codice) {
    if (codice.isEmpty()) return QString();
    if (const QString e = ErroreCarattereCodice(codice); !e.isEmpty()) return e;
    if (std::all_of(codice.begin(), codice.end(), Cifra)) return ErroreCodiceNumerico(codice);
    if (codice.size() != 16) return Vale(codice) + QStringLiteral("un codice fiscale è di 11 cifre o di 16 caratteri");
    const QString c = codice.toUpper();
    // A letter, N a digit or, in a namesake's code, the letter that stands for it.
    static const char kForma[] = "AAAAAANNANNANNNA";
    for (int i = 0; i < 16; ++i) {
        const bool lettera = kForma[i] == 'A';
        if (lettera ? Lettera(c[i]) : Cifra(c[i]) || QStringView(u"LMNPQRSTUV").contains(c[i])) continue;
        return Vale(codice) + QStringLiteral("il carattere %1 di un codice fiscale di persona fisica deve essere ").arg(i + 1) +
               (lettera ? QStringLiteral("una lettera")
                        : QStringLiteral("una cifra (o, nel codice di un omonimo, una delle lettere LMNPQRSTUV)"));
    }
    if (CarattereDiControllo(c) != c[15])
        return Vale(codice) + QStringLiteral("il carattere di controllo (l'ultimo) del codice fiscale è errato");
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

QString TaglioMaiuscolo(const QString& campo, const QString& testo, int n) {
    return Taglio(campo, caratteri_fiscali::Maiuscolo(testo), n);
}

QString Taglio(const QString& campo, const QString& testo, int n) {
    if (testo.size() <= n) return QString();
    return QStringLiteral("il campo '") + campo +
           QStringLiteral("' ha %1 caratteri: nel file ne sono scritti %2, la parte esclusa è '").arg(testo.size()).arg(n) +
           caratteri_fiscali::Leggibile(testo.mid(n)) + QLatin1Char('\'');
}

} // namespace ravo::campi_telematici
