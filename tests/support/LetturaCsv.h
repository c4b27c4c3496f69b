// A ";"-separated file read back as a spreadsheet reads it (quoted fields, doubled
// quotes, line breaks inside quotes), and the text a cell shows.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo::test {

// The records of the file's text (a byte-order mark first is passed over); a record
// ends at CR LF (or a lone LF) outside quotes.
inline std::vector<QStringList> RecordCsv(QString testo) {
    if (testo.startsWith(QChar(0xFEFF))) testo.remove(0, 1);
    std::vector<QStringList> righe;
    QStringList riga;
    QString campo;
    bool quotato = false, inizio = true;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (quotato) {
            if (c != u'"') campo += c;
            else if (i + 1 < testo.size() && testo[i + 1] == u'"') campo += testo[++i];
            else quotato = false;
            continue;
        }
        if (c == u'"' && inizio) { quotato = true; inizio = false; continue; }
        if (c == u';') { riga << campo; campo.clear(); inizio = true; continue; }
        if (c == u'\n' || (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')) {
            if (c == u'\r') ++i;
            riga << campo;
            righe.push_back(riga);
            riga.clear();
            campo.clear();
            inizio = true;
            continue;
        }
        campo += c;
        inizio = false;
    }
    if (!campo.isEmpty() || !riga.isEmpty()) righe.push_back(riga << campo);
    return righe;
}

// The first field of the file's text that breaks RFC 4180 2.5 (a quote inside a
// field that is not enclosed in quotes), with its record and field; "" when none.
inline QString CampoFuoriRfc4180(const QString& testo) {
    bool quotato = false, inizio = true;
    int riga = 1, campo = 1;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (quotato) {
            if (c == u'"' && i + 1 < testo.size() && testo[i + 1] == u'"') ++i;
            else if (c == u'"') quotato = false;
            continue;
        }
        if (c == u'"' && !inizio) return QStringLiteral("record %1, campo %2").arg(riga).arg(campo);
        if (c == u'"') { quotato = true; inizio = false; continue; }
        if (c == u';') { ++campo; inizio = true; continue; }
        if (c == u'\n') { ++riga; campo = 1; inizio = true; continue; }
        if (c != u'\r') inizio = false;
    }
    return QString();
}

// The longest formula a spreadsheet takes in a cell.
inline constexpr qsizetype kFormulaMassimaCsv = 8192;

// What a spreadsheet shows for a field: a text formula (="…", pieces joined by "&")
// gives its text; a field that would run as any other formula gives "(formula)"; a
// formula longer than a spreadsheet takes, "(formula rifiutata)"; anything else is
// itself.
inline QString TestoCella(const QString& campo) {
    if (campo.isEmpty()) return campo;
    if (campo.front() == u'=' && campo.size() > kFormulaMassimaCsv) return QStringLiteral("(formula rifiutata)");
    const QChar c = campo.front();
    if (c == u'+' || c == u'-' || c == u'@') {
        bool numero = campo.size() > 1;
        for (qsizetype i = 1; i < campo.size(); ++i)
            numero = numero && (campo[i].isDigit() || campo[i] == u'.' || campo[i] == u',' ||
                                (campo[i] == u'%' && i == campo.size() - 1 && i > 1));
        return numero ? campo : QStringLiteral("(formula)");
    }
    if (c != u'=') return campo;
    QString testo;
    qsizetype i = 1;
    while (i < campo.size()) {
        if (campo[i] != u'"') return QStringLiteral("(formula)");
        for (++i;; ++i) {
            if (i >= campo.size()) return QStringLiteral("(formula)");
            if (campo[i] != u'"') { testo += campo[i]; continue; }
            if (i + 1 < campo.size() && campo[i + 1] == u'"') { testo += u'"'; ++i; continue; }
            ++i;
            break;
        }
        if (i < campo.size() && campo[i++] != u'&') return QStringLiteral("(formula)");
    }
    return testo;
}

} // namespace ravo::test
