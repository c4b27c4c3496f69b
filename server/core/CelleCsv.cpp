#include "CelleCsv.h"

namespace ravo::csv {

namespace {

bool VaQuotato(QStringView t) {
    for (QChar c : t)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') return true;
    return false;
}

void AccodaQuotato(QString& out, QStringView t) {
    out += u'"';
    for (QChar c : t) {
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
}

// The longest text a spreadsheet takes inside one quoted string of a formula.
constexpr qsizetype kPezzo = 255;
// The longest formula a spreadsheet takes in a cell.
constexpr qsizetype kFormulaMassima = 8192;

// ="…" with the text's quotes doubled; a long text as pieces joined with "&".
QString TestoFormula(QStringView t) {
    QString f = QStringLiteral("=");
    qsizetype da = 0;
    do {
        if (da > 0) f += u'&';
        f += u'"';
        for (QChar c : t.mid(da, kPezzo)) {
            if (c == u'"') f += u'"';
            f += c;
        }
        f += u'"';
        da += kPezzo;
    } while (da < t.size());
    return f;
}

bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString Campo(QStringView testo) {
    if (!VaQuotato(testo)) return testo.toString();
    QString out;
    out.reserve(testo.size() + 2);
    AccodaQuotato(out, testo);
    return out;
}

void AccodaFormula(QString& out, QStringView testo) {
    // The common cell (short, no quote) goes straight in. The field holds the
    // formula's quotes, so it is quoted and they are doubled (RFC 4180 2.5).
    if (testo.size() <= kPezzo && !testo.contains(u'"')) {
        out += QLatin1String("\"=\"\"");
        out += testo;
        out += QLatin1String("\"\"\"");
        return;
    }
    const QString f = TestoFormula(testo);
    if (f.size() <= kFormulaMassima) {
        AccodaQuotato(out, f);
        return;
    }
    // A formula the spreadsheet would refuse: the text as a plain quoted cell, after an
    // apostrophe when the spreadsheet would run it as it stands.
    if (!SembraFormula(testo)) {
        AccodaQuotato(out, testo);
        return;
    }
    AccodaQuotato(out, QString(QLatin1Char('\'')).append(testo));
}

QString Formula(QStringView testo) {
    QString out;
    AccodaFormula(out, testo);
    return out;
}

bool SembraFormula(QStringView testo) {
    const QStringView t = testo.trimmed();
    if (t.isEmpty()) return false;
    const QChar c = t.front();
    if (c != u'=' && c != u'+' && c != u'-' && c != u'@') return false;
    // A signed number, as the grids show amounts (-1.234,56 or -5%), stays a number.
    if (c == u'=' || c == u'@' || t.size() < 2 || !Cifra(t[1])) return true;
    for (qsizetype i = 2; i < t.size(); ++i) {
        const QChar d = t[i];
        if (Cifra(d) || d == u'.' || d == u',') continue;
        if (d == u'%' && i == t.size() - 1) continue;
        return true;
    }
    return false;
}

void AccodaCella(QString& out, QStringView testo) {
    if (SembraFormula(testo)) AccodaFormula(out, testo);
    else if (VaQuotato(testo)) AccodaQuotato(out, testo);
    else out += testo;
}

QString Cella(QStringView testo) {
    QString out;
    AccodaCella(out, testo);
    return out;
}

} // namespace ravo::csv
