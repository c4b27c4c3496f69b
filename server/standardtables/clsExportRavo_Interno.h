// What the transfer file's archives share: the frames every record's export and
// import run in, and the field encodings of the journal and customer records.
// Internal to server/standardtables.
#pragma once
#include "standardtables/clsExportRavo.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace ravo {

namespace mcs = modComuniRavo;

namespace trasferimento {

// The character of a separator code, as Windows-1252 reads the byte.
QChar CarattereSeparatore(int codice);

// The text of a stored value as the export reads it: the default for Null, text trimmed.
inline QString Valore(db::Recordset& rs, const char* campo, const Variant& predefinito) {
    const Variant v = mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(campo)), predefinito);
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
}

// A flag as the file carries it: "1" or "0" for a Yes/No column (never the
// language's words for True and False), the text of any other column.
inline QString Flag(db::Recordset& rs, const char* campo, const char* predefinito) {
    const Variant v = mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(campo)), Variant(QString::fromLatin1(predefinito)));
    if (v.type() == Variant::Type::Boolean) return vb::CBool(v) ? QStringLiteral("1") : QStringLiteral("0");
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
}

// A text without the blanks at its ends.
inline QStringView SenzaBlank(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

// One kind of record: its code, import title and progress texts.
struct Tipo {
    const char* codice;
    const char* titoloImport;
    const char* progressoExport;
    const char* progressoImport;
};

// True (after the message) when the separator cannot be used.
bool RifiutaSeparatore(qint16 Separatore, const QString& titolo);

// One line of the file as its record writes it: each field goes straight into the
// line's Windows-1252 bytes, without a text of its own. The first character the file
// cannot carry (the separator, a line end, one outside the code page) is kept, with
// its field, for the export's message; the line keeps its room from one row to the next.
class RigaExport {
public:
    RigaExport(char separatore, QChar sep) : m_separatore(separatore), m_sep(sep) {}
    void nuova() {
        m_n = 0;
        m_campi = m_errato = 0;
    }
    RigaExport& campo(QStringView s) {
        apri(s.size());
        scrivi(s);
        return *this;
    }
    RigaExport& campi(QStringView s, int n) {
        while (n-- > 0) campo(s);
        return *this;
    }
    // Blanks trimmed at both ends, cut to the width and padded to it on the right
    // (sx) or on the left (dx), as Sx and Dx give it.
    RigaExport& sx(QStringView s, int w) {
        const QStringView t = SenzaBlank(s).left(w);
        apri(w);
        scrivi(t);
        spazi(w - t.size());
        return *this;
    }
    RigaExport& dx(QStringView s, int w) {
        const QStringView t = SenzaBlank(s).left(w);
        apri(w);
        spazi(w - t.size());
        scrivi(t);
        return *this;
    }
    RigaExport& blank(int n) {
        apri(n);
        spazi(n);
        return *this;
    }
    // The field (from 1) of the first character refused, 0 when none; that character.
    int campoErrato() const { return m_errato; }
    QChar carattereErrato() const { return m_carattere; }
    // The line with its end.
    QByteArrayView chiudi() {
        spazio(2);
        m_byte[m_n++] = '\r';
        m_byte[m_n++] = '\n';
        return QByteArrayView(m_byte.data(), qsizetype(m_n));
    }

private:
    // Room for n more bytes (a Windows-1252 byte a character).
    void spazio(qsizetype n) {
        if (m_n + size_t(n) > m_byte.size()) m_byte.resize(std::max(m_byte.size() * 2, m_n + size_t(n) + 256));
    }
    void apri(qsizetype n) {
        spazio(n + 1);
        if (m_campi++) m_byte[m_n++] = m_separatore;
    }
    void spazi(qsizetype n) {
        if (n <= 0) return;
        std::memset(m_byte.data() + m_n, ' ', size_t(n));
        m_n += size_t(n);
    }
    // The characters of a field in Windows-1252; apri() made room for them.
    void scrivi(QStringView s) {
        if (s.isEmpty()) return;
        // Printable ASCII other than the separator is the same byte: one pass copies
        // and checks the whole field, the rare other one goes character by character.
        char* out = m_byte.data() + m_n;
        const char16_t* p = s.utf16();
        const char16_t sep = m_sep.unicode();
        bool ascii = true;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t u = p[i];
            out[i] = char(u);
            ascii &= char16_t(u - 0x20) < 0x5F && u != sep;
        }
        if (ascii) m_n += size_t(s.size());
        else scriviCodifica(s);
    }
    void scriviCodifica(QStringView s);
    std::vector<char> m_byte;
    size_t m_n = 0;
    char m_separatore;
    QChar m_sep, m_carattere;
    int m_campi = 0, m_errato = 0;
};

// The export frame: the old file goes first; the new one is written whole through
// a save file, or not at all when a value cannot travel.
void Esporta(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, const QString& sql,
             const std::function<void(db::Recordset&, RigaExport&)>& scrivi,
             const std::function<QString(db::Recordset&)>& chiave);
// The same for a record that gives its fields as texts.
void Esporta(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, const QString& sql,
             const std::function<QStringList(db::Recordset&)>& campi,
             const std::function<QString(db::Recordset&)>& chiave);

// A line the import could not take: its number and why.
struct Scartata {
    qint64 riga;
    QString motivo;
};

// The file to import, read through the engine as every file the user picks (it may
// be the database of the company open: a file of our own would drop its lock).
using FileImport = std::optional<db::LetturaFile>;

// Lines end with CR LF, CR alone or LF alone; read in blocks, never the whole file.
void LeggiRighe(FileImport& file, const std::function<void(const QByteArray&)>& riga);

// Opens the file to import; false (after the message) when it cannot be read.
bool ApriImport(FileImport& file, const QString& nomeFile, const QString& titolo);

// The fields of one line, or empty (with the reason in the report) when the line is
// empty or has fewer fields than the record.
QStringList CampiRiga(const QByteArray& byte, QChar sep, int numeroCampi, qint64 numero, std::vector<Scartata>& scarti);

// What the user reads of a record the database refused: the line (or lines) and the
// file, the field when the error names it, and why, in Italian.
ErroreImport RecordNonRegistrato(const RuntimeError& e, const QString& righe, const QString& nomeFile);

// A value of the file converted for its field (a number for a code, a rate, a
// section): a conversion that fails names the field, as the layer's own refusals do.
[[noreturn]] void ConversioneNonRiuscita(const RuntimeError& e, const char* campo);
template <class F>
auto ValoreDelCampo(const char* campo, F&& converti) -> decltype(converti()) {
    try {
        return converti();
    } catch (const RuntimeError& e) {
        ConversioneNonRiuscita(e, campo);
    }
}

// Closes the file read and writes the kind's batch-error report afresh.
void ChiudiImport(FileImport& file, const Tipo& tipo, const std::vector<Scartata>& scarti);

// The import frame: every line split on the separator; a line with fewer fields than
// the record, or that the kind refuses, goes to the report; each record is saved in
// its own transaction.
void Importa(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, int numeroCampi,
             const std::function<QString(const QStringList& campi, QString& chiave)>& salva);

// Left- and right-aligned text of a width, as the shared routines align it (blanks
// trimmed at both ends, cut to the width), without their copies.
inline QString Sx(QStringView s, int w) {
    const QStringView t = SenzaBlank(s).left(w);
    QString r(w, u' ');
    std::copy(t.begin(), t.end(), r.begin());
    return r;
}
inline QString Dx(QStringView s, int w) {
    const QStringView t = SenzaBlank(s).left(w);
    QString r(w, u' ');
    std::copy(t.begin(), t.end(), r.end() - t.size());
    return r;
}

// The value of a code of digits ("00012", blanks around it allowed) or of a whole
// number column, without the shared routines' general parsing; false for anything else.
inline bool InteroSemplice(const Variant& v, qint64& n) {
    if (const qint32* i = v.get<qint32>()) {
        n = *i;
        return true;
    }
    if (const qint16* i = v.get<qint16>()) {
        n = *i;
        return true;
    }
    const QString* s = v.get<QString>();
    if (!s) return false;
    const QStringView t = SenzaBlank(*s);
    if (t.isEmpty() || t.size() > 9) return false;
    n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return true;
}
// A numeric code as the file writes it: its value read as a number (0 when none);
// a code of digits without the general parsing.
inline QString NumeroCodice(const QString& codice) {
    if (QStringView(codice).trimmed().isEmpty()) return QStringLiteral("0");
    qint64 n;
    if (InteroSemplice(Variant(codice), n)) return QString::number(n);
    return QString::number(qint64(mcs::ConvertiInCurrency(Variant(codice.trimmed())).toDouble()));
}
// The whole number, or the empty text for 0.
inline QString InteroOVuoto(const Variant& v) {
    qint64 n;
    if (InteroSemplice(v, n)) return n ? QString::number(n) : QString();
    return vb::AsText(mcs::NumeroExport(v));
}

// A value in ten-thousandths when its digits are exact: a Currency, a whole number,
// or a double of at most nine whole digits that is a whole count of ten-thousandths
// (within the general formatter's significant digits, so it rounds it the same way).
inline bool Diecimillesimi(const Variant& v, qint64& raw) {
    if (v.type() == Variant::Type::Currency) {
        raw = v.toCurrency().raw();
        return true;
    }
    if (const qint32* i = v.get<qint32>()) {
        raw = qint64(*i) * 10000;
        return true;
    }
    if (const qint16* i = v.get<qint16>()) {
        raw = qint64(*i) * 10000;
        return true;
    }
    if (const double* d = v.get<double>()) {
        const double x = *d * 10000;
        if (!(std::fabs(*d) < 1e9) || x != std::floor(x) || (x == 0 && std::signbit(x))) return false;
        raw = qint64(x);
        return true;
    }
    return false;
}

// The text of ten-thousandths with at least minimi decimals, the last of the four
// only when not zero ("1220.00", "0.1234"; "12.5000" with four), in the end of buf.
inline QStringView Cifre(qint64 raw, int minimi, char16_t (&buf)[32]) {
    quint64 a = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    char16_t* fine = buf + 32;
    char16_t* p = fine;
    int decimali = 4;
    if (minimi <= 2 && a % 100 == 0) decimali = 2;
    else if (minimi <= 3 && a % 10 == 0) decimali = 3;
    quint64 frazione = a % 10000, intero = a / 10000;
    for (int i = 4; i > decimali; --i) frazione /= 10;
    for (int i = 0; i < decimali; ++i, frazione /= 10) *--p = char16_t(u'0' + frazione % 10);
    *--p = u'.';
    do {
        *--p = char16_t(u'0' + intero % 10);
        intero /= 10;
    } while (intero);
    if (raw < 0) *--p = u'-';
    return QStringView(p, fine - p);
}

// An amount right-aligned in 18 with two to four decimals ("1220.00", "0.1234"):
// exact digits written as they are, anything else through the shared routine.
inline QString Importo(const Variant& v) {
    qint64 raw;
    char16_t buf[32];
    if (!Diecimillesimi(v, raw)) return mcs::ImportoExport(v, Variant(true));
    return Dx(Cifre(raw, 2, buf), 18);
}
inline void Importo(RigaExport& r, const Variant& v) {
    qint64 raw;
    char16_t buf[32];
    if (Diecimillesimi(v, raw)) r.dx(Cifre(raw, 2, buf), 18);
    else r.campo(mcs::ImportoExport(v, Variant(true)));
}

// A percentage with four decimals right-aligned in 9 ("  12.5000"), as the shared
// routine writes it.
inline void Percentuale(RigaExport& r, const Variant& v) {
    qint64 raw;
    char16_t buf[32];
    if (Diecimillesimi(v, raw)) r.dx(Cifre(raw, 4, buf), 9);
    else r.dx(mcs::PercentualeExport(v), 9);
}

// A date as "yyyymmdd", the empty text for none.
inline QString Data(const Variant& v) {
    if (v.type() == Variant::Type::Date) {
        const QDate d = v.toDate().date();
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) {
            const int y = d.year(), m = d.month(), g = d.day();
            const char16_t c[8] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                   char16_t(u'0' + y % 10),       char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),
                                   char16_t(u'0' + g / 10),       char16_t(u'0' + g % 10)};
            return QString(reinterpret_cast<const QChar*>(c), 8);
        }
    }
    return mcs::DataExport(v);
}

// A number read from the file (locale-free; 0 for the empty text).
inline Variant NumeroFile(const QString& t) { return Variant(vb::Val(Variant(t))); }

} // namespace trasferimento

} // namespace ravo
