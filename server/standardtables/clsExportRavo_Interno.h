// What the transfer file's archives share: the frames every record's export and
// import run in, and the field encodings of the journal and customer records.
// Internal to server/standardtables.
#pragma once
#include "standardtables/clsExportRavo.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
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

// One kind of record: its code, import title and progress texts.
struct Tipo {
    const char* codice;
    const char* titoloImport;
    const char* progressoExport;
    const char* progressoImport;
};

// A numeric code as the file writes it: its value read as a number (0 when none).
inline QString NumeroCodice(const QString& codice) {
    return QString::number(qint64(mcs::ConvertiInCurrency(Variant(codice.trimmed())).toDouble()));
}

// True (after the message) when the separator cannot be used.
bool RifiutaSeparatore(qint16 Separatore, const QString& titolo);

// The export frame: the old file goes first; the new one is written whole through
// a save file, or not at all when a value cannot travel.
void Esporta(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, const QString& sql,
             const std::function<QStringList(db::Recordset&)>& campi,
             const std::function<QString(db::Recordset&)>& chiave);

// A line the import could not take: its number and why.
struct Scartata {
    qint64 riga;
    QString motivo;
};

// Lines end with CR LF, CR alone or LF alone; read in blocks, never the whole file.
void LeggiRighe(QFile& file, const std::function<void(const QByteArray&)>& riga);

// Opens the file to import; false (after the message) when it cannot be read.
bool ApriImport(QFile& file, const QString& nomeFile, const QString& titolo);

// The fields of one line, or empty (with the reason in the report) when the line is
// empty or has fewer fields than the record.
QStringList CampiRiga(const QByteArray& byte, QChar sep, int numeroCampi, qint64 numero, std::vector<Scartata>& scarti);

// What the user reads of a record the database refused: the line (or lines) and the
// file, the field when the error names it, and why, in Italian.
ErroreImport RecordNonRegistrato(const RuntimeError& e, const QString& righe, const QString& nomeFile);

// Closes the file read and writes the kind's batch-error report afresh.
void ChiudiImport(QFile& file, const Tipo& tipo, const std::vector<Scartata>& scarti);

// The import frame: every line split on the separator; a line with fewer fields than
// the record, or that the kind refuses, goes to the report; each record is saved in
// its own transaction.
void Importa(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, int numeroCampi,
             const std::function<QString(const QStringList& campi, QString& chiave)>& salva);

// Left- and right-aligned text of a width, as the shared routines align it (blanks
// trimmed at both ends, cut to the width), without their copies.
inline QStringView SenzaBlank(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return QStringView(s).mid(b, e - b);
}
inline QString Sx(const QString& s, int w) {
    const QStringView t = SenzaBlank(s);
    if (t.size() >= w) return t.left(w).toString();
    QString r;
    r.reserve(w);
    r.append(t);
    r.append(QString(w - t.size(), u' '));
    return r;
}
inline QString Dx(const QString& s, int w) {
    const QStringView t = SenzaBlank(s);
    if (t.size() >= w) return t.left(w).toString();
    QString r(w - t.size(), u' ');
    r.append(t);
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
// The whole number, or the empty text for 0.
inline QString InteroOVuoto(const Variant& v) {
    qint64 n;
    if (InteroSemplice(v, n)) return n ? QString::number(n) : QString();
    return vb::AsText(mcs::NumeroExport(v));
}

// An amount right-aligned in 18 with two to four decimals ("1220.00", "0.1234"); a
// Currency is written from its digits, anything else through the shared routine.
inline QString Importo(const Variant& v) {
    if (v.type() != Variant::Type::Currency) return mcs::ImportoExport(v, Variant(true));
    const qint64 raw = v.toCurrency().raw();
    quint64 a = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    char16_t buf[32];
    char16_t* fine = buf + 32;
    char16_t* p = fine;
    // Four decimals, the last two only when not zero.
    int decimali = 4;
    if (a % 100 == 0) decimali = 2;
    else if (a % 10 == 0) decimali = 3;
    quint64 frazione = a % 10000, intero = a / 10000;
    for (int i = 4; i > decimali; --i) frazione /= 10;
    for (int i = 0; i < decimali; ++i, frazione /= 10) *--p = char16_t(u'0' + frazione % 10);
    *--p = u'.';
    do {
        *--p = char16_t(u'0' + intero % 10);
        intero /= 10;
    } while (intero);
    if (raw < 0) *--p = u'-';
    const qsizetype n = fine - p;
    if (n >= 18) return QStringView(p, n).left(18).toString();
    QString r(18 - n, u' ');
    r.append(QStringView(p, n));
    return r;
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
