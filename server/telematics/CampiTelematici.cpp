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

namespace {
// The digit or Latin capital a character looks like; the character itself for any other.
QChar Apparente(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) return QChar(char16_t(u - 0xFF10 + u'0'));   // full-width digits
    if (u >= 0xFF21 && u <= 0xFF3A) return QChar(char16_t(u - 0xFF21 + u'A'));   // full-width capitals
    if (u >= 0xFF41 && u <= 0xFF5A) return QChar(char16_t(u - 0xFF41 + u'A'));
    if (u >= 0x0660 && u <= 0x0669) return QChar(char16_t(u - 0x0660 + u'0'));   // Arabic-Indic
    if (u >= 0x06F0 && u <= 0x06F9) return QChar(char16_t(u - 0x06F0 + u'0'));   // extended Arabic-Indic
    if (u >= u'a' && u <= u'z') return QChar(char16_t(u - u'a' + u'A'));
    // Cyrillic and Greek capitals and small letters drawn as a Latin capital or a digit.
    static constexpr struct {
        char16_t sosia, latina;
    } kSosia[] = {
        {0x0410, u'A'}, {0x0412, u'B'}, {0x0421, u'C'}, {0x0415, u'E'}, {0x041D, u'H'}, {0x0406, u'I'}, {0x0408, u'J'},
        {0x041A, u'K'}, {0x041C, u'M'}, {0x041E, u'O'}, {0x0420, u'P'}, {0x0405, u'S'}, {0x0422, u'T'}, {0x0425, u'X'},
        {0x04AE, u'Y'}, {0x0417, u'3'}, {0x0430, u'A'}, {0x0441, u'C'}, {0x0435, u'E'}, {0x043E, u'O'}, {0x0440, u'P'},
        {0x0455, u'S'}, {0x0456, u'I'}, {0x0445, u'X'}, {0x0391, u'A'}, {0x0392, u'B'}, {0x0395, u'E'}, {0x0396, u'Z'},
        {0x0397, u'H'}, {0x0399, u'I'}, {0x039A, u'K'}, {0x039C, u'M'}, {0x039D, u'N'}, {0x039F, u'O'}, {0x03A1, u'P'},
        {0x03A4, u'T'}, {0x03A5, u'Y'}, {0x03A7, u'X'}, {0x03BF, u'O'},
    };
    for (const auto& s : kSosia)
        if (u == s.sosia) return QChar(s.latina);
    return c;
}
bool SoloCifreAscii(QStringView t) { return std::all_of(t.begin(), t.end(), Cifra); }
// Whether a code read as it looks begins with the country prefix before a number.
bool PrefissoPaese(const QString& t) {
    return t.startsWith(QLatin1String("IT")) &&
           ((t.size() == 13 && SoloCifreAscii(QStringView(t).mid(2))) || t.size() == 18);
}
} // namespace

QString ErrorePrefissoPaese(const QString& codice) {
    if (!PrefissoPaese(codice.toUpper())) return QString();
    return Vale(codice) + QStringLiteral("comincia con il carattere ") + caratteri_fiscali::Descrivi(codice, 0) +
           QStringLiteral(" del prefisso del paese, che il campo non ammette");
}

QString ComeAppare(const QString& pulito) {
    QString t = pulito;
    for (QChar& c : t) c = Apparente(c);
    // A round letter in a number of digits (the country prefix aside) is a zero drawn
    // as the Cyrillic or Greek "O".
    const bool prefisso = t.startsWith(QLatin1String("IT"));
    qsizetype lettere = 0, tonde = 0;
    for (qsizetype i = prefisso ? 2 : 0; i < t.size(); ++i) {
        if (t[i] == u'O' && pulito[i] != u'O') ++tonde;
        else if (Lettera(t[i])) ++lettere;
    }
    if (tonde > 0 && lettere == 0)
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == u'O' && pulito[i] != u'O') t[i] = u'0';
    t = SenzaRifiutati(t);
    if (PrefissoPaese(t)) t.remove(0, 2);
    return t;
}

qsizetype PrimoSosia(const QString& pulito) {
    for (qsizetype i = 0; i < pulito.size(); ++i)
        if (const QChar c = pulito[i]; Apparente(c) != c && !(c >= u'a' && c <= u'z')) return i;
    QString t = pulito;
    for (QChar& c : t) c = Apparente(c);
    return PrefissoPaese(t) ? 0 : -1;
}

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
    // A code copied with a VAT number's country prefix: the prefix named, as a VAT
    // number names it, not only a length.
    if (i < 0) return ErrorePrefissoPaese(codice);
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
