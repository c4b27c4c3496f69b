// Reading and writing report layouts (LAYOUT.md).
#include "print/ReportLayout.h"
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace ravo::client::print {

namespace {

// Turns report layouts into XML and back. LeggiLayout walks the root's children, handing each
// section to leggiSezione and through it each control to leggiControllo, while ScriviLayout and
// scriviControllo emit the same elements and attribute names. Both directions share the name
// tables and the colour converters, so a new attribute or type has to be added on the reading and
// the writing side. While reading, one error string is passed down by pointer: the first message
// written to it is kept, stops the reading and makes the whole layout fail.
const QString kRadice = QStringLiteral("RavoReport");

// One row of a two-way table between an XML name and an enum value or code; cerca reads it by
// name, nomeDi by value.
struct NomeTipo {
    const char* nome;
    int valore;
};

const NomeTipo kSezioni[] = {
    {"ReportHeader", int(TipoSezione::ReportHeader)}, {"PageHeader", int(TipoSezione::PageHeader)},
    {"GroupHeader", int(TipoSezione::GroupHeader)},   {"Detail", int(TipoSezione::Detail)},
    {"GroupFooter", int(TipoSezione::GroupFooter)},   {"PageFooter", int(TipoSezione::PageFooter)},
    {"ReportFooter", int(TipoSezione::ReportFooter)},
};

const NomeTipo kControlli[] = {
    {"TextBox", int(TipoControllo::TextBox)},       {"Label", int(TipoControllo::Label)},
    {"Line", int(TipoControllo::Line)},             {"Rectangle", int(TipoControllo::Rectangle)},
    {"Image", int(TipoControllo::Image)},           {"PageNumber", int(TipoControllo::PageNumber)},
    {"SubReport", int(TipoControllo::SubReport)},   {"DataControl", int(TipoControllo::DataControl)},
};

// The numbers are the codes stored in Controllo::align, so they must stay in step with that field.
const NomeTipo kAllineamenti[] = {{"left", 0}, {"right", 1}, {"center", 2}};

// The array is taken by reference so that N is deduced and the loop covers the whole table without
// a separate length.
template <size_t N>
int cerca(const NomeTipo (&tabella)[N], QStringView nome)
{
    for (const NomeTipo& t : tabella)
        if (nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return t.valore;
    // -1 cannot collide with a table value, since the enums and the alignment codes start at 0;
    // callers test for a negative result before casting.
    return -1;
}

// The reverse lookup for writing; a value without a row gives a null string.
template <size_t N>
QString nomeDi(const NomeTipo (&tabella)[N], int valore)
{
    for (const NomeTipo& t : tabella)
        if (t.valore == valore)
            return QLatin1String(t.nome);
    return {};
}

// "#RRGGBB" as &HBBGGRR; "" or "transparent" as -1.
bool colore(QStringView testo, qint32& out)
{
    if (testo.isEmpty() || testo.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
        // Transparent is a valid colour, so this succeeds; false is kept for text that cannot be
        // read, and out is then left as it was.
        out = -1;
        return true;
    }
    if (testo.size() != 7 || testo.at(0) != QLatin1Char('#'))
        return false;
    bool ok = false;
    const quint32 rgb = testo.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Red and blue change places and green stays. "#FF8000" is read as 0xFF8000 and becomes
    // 0x0080FF: red FF moves to the low byte, green 80 stays in the middle, blue 00 goes to the
    // top.
    out = qint32(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    return true;
}

QString testoColore(qint32 bbggrr)
{
    // Any negative value is written as the word that colore turns back into -1.
    if (bbggrr < 0)
        return QStringLiteral("transparent");
    const quint32 v = quint32(bbggrr);
    const quint32 rgb = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    // Padding to six digits keeps the fixed length of seven that colore demands: pure red is
    // 0x0000FF here, swapped to 0xFF0000 and written "#FF0000", while black becomes "#000000" and
    // not "#0".
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

// The attributes of one element, each read once; an unknown one is an error, so a
// misspelt attribute does not pass silently.
class Attributi {
public:
    // Must be built while the reader stands on the element's start tag. The attributes are copied,
    // so they remain usable after the reader moves on; the line number is kept for the messages.
    Attributi(const QXmlStreamReader& xml, QString* errore, qint64 riga)
        : m_attr(xml.attributes()), m_errore(errore), m_riga(riga)
    {
    }
    QString testo(const char* nome, const QString& predefinito = {})
    {
        // The name is noted even when the attribute is absent: m_letti is the list of names the
        // element knows, which fine() compares with those present.
        m_letti << QLatin1String(nome);
        return m_attr.hasAttribute(QLatin1String(nome)) ? m_attr.value(QLatin1String(nome)).toString() : predefinito;
    }
    double numero(const char* nome, double predefinito = 0)
    {
        const QString t = testo(nome);
        // A null text means the attribute is missing, which is no error and gives the default;
        // text that is present but not a number goes on to the check below.
        if (t.isNull())
            return predefinito;
        bool ok = false;
        const double v = t.toDouble(&ok);
        // "nan", "inf" and huge numbers read as numbers: refused, the default kept, so
        // nothing out of range reaches an integer conversion.
        if (!ok || !std::isfinite(v) || v < -1e7 || v > 1e7) {
            sbaglia(nome, t);
            return predefinito;
        }
        return v;
    }
    // A whole number within minimo..massimo; anything else is refused.
    qint32 intero(const char* nome, qint32 predefinito, qint32 minimo, qint32 massimo)
    {
        // Parsed as a double and then tested for a fraction, so "3" and "3.0" both give 3 while
        // "2.5" is refused because its floor is 2. The range test comes before the cast, which
        // keeps the conversion within qint32.
        const QString t = testo(nome);
        if (t.isNull())
            return predefinito;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < minimo || v > massimo || v != std::floor(v)) {
            sbaglia(nome, t);
            return predefinito;
        }
        return qint32(v);
    }
    // Accepts exactly 1, true, 0 and false, in lower case; any other text is reported and the
    // default returned.
    bool booleano(const char* nome, bool predefinito)
    {
        const QString t = testo(nome);
        if (t.isNull())
            return predefinito;
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            return true;
        if (t == QLatin1String("0") || t == QLatin1String("false"))
            return false;
        sbaglia(nome, t);
        return predefinito;
    }
    // Only the first problem is stored, so the message points to the earliest fault and later ones
    // do not overwrite it. Reading goes on with the default, and the callers fail afterwards on
    // the non-empty string.
    void sbaglia(const char* nome, const QString& valore)
    {
        if (m_errore && m_errore->isEmpty())
            *m_errore = QStringLiteral("riga %1: valore non valido per %2: \"%3\"").arg(m_riga).arg(QLatin1String(nome), valore);
    }
    // Every attribute read: an unknown one is reported.
    void fine()
    {
        // Call this after the last read of the element: an attribute not asked for by then counts
        // as unknown, even when a later line would have read it.
        for (const QXmlStreamAttribute& a : m_attr) {
            if (!m_letti.contains(a.name().toString()) && m_errore && m_errore->isEmpty())
                *m_errore = QStringLiteral("riga %1: attributo sconosciuto \"%2\"").arg(m_riga).arg(a.name());
        }
    }

private:
    QXmlStreamAttributes m_attr;
    QString* m_errore;
    qint64 m_riga;
    QStringList m_letti;
};

// Fills c from the current element and leaves the reader on its end tag. Every value has a
// fallback, so c is complete even on failure; the result tells whether the shared error string is
// still empty.
bool leggiControllo(QXmlStreamReader& xml, int tipo, Controllo& c, QString* errore)
{
    c.tipo = TipoControllo(tipo);
    Attributi a(xml, errore, xml.lineNumber());
    c.name = a.testo("name");
    c.left = a.numero("left");
    c.top = a.numero("top");
    c.width = a.numero("width");
    c.height = a.numero("height");
    // The default pattern applies only when the attribute is missing. An empty text that is
    // present stays empty, which is why scriviControllo writes text for a PageNumber in every
    // case.
    c.Text = a.testo("text", c.tipo == TipoControllo::PageNumber ? QStringLiteral("{pagina}") : QString());
    c.fieldName = a.testo("fieldName");
    c.OutputFormat = a.testo("outputFormat");
    const QString allinea = a.testo("align", QStringLiteral("left"));
    // An unknown word gives -1, which is reported and replaced with left, so align stays within
    // 0..2.
    c.align = cerca(kAllineamenti, allinea);
    if (c.align < 0) {
        a.sbaglia("align", allinea);
        c.align = 0;
    }
    c.fontName = a.testo("fontName", c.fontName);
    // The structure's own size serves as default. A size outside 1..400, such as 0.5, is reported
    // and the default size stays in place.
    const float dimensione = float(a.numero("fontSize", c.fontSize));
    if (dimensione >= 1 && dimensione <= 400)
        c.fontSize = dimensione;
    else
        a.sbaglia("fontSize", QString::number(double(dimensione)));
    c.bold = a.booleano("bold", false);
    c.italic = a.booleano("italic", false);
    // Both colours follow one rule: a missing attribute keeps the structure's default, a malformed
    // one is reported.
    for (auto [nome, dest] : {std::pair{"foreColor", &c.foreColor}, std::pair{"backColor", &c.backColor}}) {
        const QString t = a.testo(nome);
        if (!t.isNull() && !colore(t, *dest))
            a.sbaglia(nome, t);
    }
    // Text has no transparent colour: a foreColor read as -1 becomes black.
    if (c.foreColor < 0)
        c.foreColor = 0;
    c.border = a.booleano("border", false);
    c.wrap = a.booleano("wrap", false);
    c.shrink = a.booleano("shrink", false);
    c.Visible = a.booleano("visible", true);
    const QString funzione = a.testo("function");
    // A missing function leaves Funzione::Nessuna in place; Sum and Count are matched without
    // regard to case.
    if (funzione.compare(QLatin1String("Sum"), Qt::CaseInsensitive) == 0)
        c.funzione = Funzione::Sum;
    else if (funzione.compare(QLatin1String("Count"), Qt::CaseInsensitive) == 0)
        c.funzione = Funzione::Count;
    else if (!funzione.isEmpty())
        a.sbaglia("function", funzione);
    c.ambito = a.testo("scope");
    c.primoNumero = a.intero("firstNumber", 1, -1000000000, 1000000000);
    c.immagine = a.testo("picture");
    c.sottoReport = a.testo("subReport");
    c.DatabaseName = a.testo("databaseName");
    c.Connect = a.testo("connect");
    c.RecordSource = a.testo("recordSource");
    a.fine();
    // Moves to the end tag of the control, passing over any children, so that the next
    // readNextStartElement in leggiSezione finds the following sibling.
    xml.skipCurrentElement();
    return errore == nullptr || errore->isEmpty();
}

// Reads the section's attributes first, then its children until its end tag. The order matters
// because the attributes belong to the start tag and are gone once the reader moves on.
bool leggiSezione(QXmlStreamReader& xml, int tipo, Sezione& s, QString* errore)
{
    s.tipo = TipoSezione(tipo);
    Attributi a(xml, errore, xml.lineNumber());
    s.name = a.testo("name");
    s.height = a.numero("height");
    s.Visible = a.booleano("visible", true);
    s.NewPage = a.intero("newPage", 0, 0, 3);
    s.campoGruppo = a.testo("groupField");
    s.ripetiIntestazione = a.booleano("repeatHeader", false);
    a.fine();
    // Only a group header needs its key field; an earlier message is left alone.
    if (s.tipo == TipoSezione::GroupHeader && s.campoGruppo.isEmpty() && errore && errore->isEmpty())
        *errore = QStringLiteral("riga %1: la sezione di gruppo %2 non indica groupField").arg(xml.lineNumber()).arg(s.name);
    // Ends at the section's end tag and also on malformed XML. The second case sets no message
    // here; LeggiLayout finds it through hasError.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Rule")) {
            // A second Rule replaces the first. An element nested in it makes readElementText
            // raise a reader error.
            s.Script = xml.readElementText();
            continue;
        }
        const int t = cerca(kControlli, xml.name());
        if (t < 0) {
            if (errore && errore->isEmpty())
                *errore = QStringLiteral("riga %1: controllo sconosciuto \"%2\"").arg(xml.lineNumber()).arg(xml.name());
            return false;
        }
        // The control is built in place, and the reference from back() holds during the call
        // because nothing else is appended meanwhile.
        s.Controls.emplace_back();
        if (!leggiControllo(xml, t, s.Controls.back(), errore))
            return false;
    }
    return errore == nullptr || errore->isEmpty();
}

void scriviControllo(QXmlStreamWriter& xml, const Controllo& c)
{
    const Controllo d;   // defaults are not written
    xml.writeStartElement(nomeDi(kControlli, int(c.tipo)));
    // Empty strings are left out, since a missing attribute is read back as empty for most of
    // them.
    auto testo = [&](const char* nome, const QString& v) {
        if (!v.isEmpty())
            xml.writeAttribute(QLatin1String(nome), v);
    };
    // Ten significant digits hold the largest firstNumber, 1000000000, without an exponent, and
    // leave decimals for positions in twips.
    auto numero = [&](const char* nome, double v) { xml.writeAttribute(QLatin1String(nome), QString::number(v, 'g', 10)); };
    testo("name", c.name);
    numero("left", c.left);
    numero("top", c.top);
    numero("width", c.width);
    numero("height", c.height);
    if (!c.Text.isEmpty() || c.tipo == TipoControllo::PageNumber)
        xml.writeAttribute(QStringLiteral("text"), c.Text);
    testo("fieldName", c.fieldName);
    testo("outputFormat", c.OutputFormat);
    if (c.align != 0)
        testo("align", nomeDi(kAllineamenti, c.align));
    testo("fontName", c.fontName);
    numero("fontSize", double(c.fontSize));
    if (c.bold)
        testo("bold", QStringLiteral("1"));
    if (c.italic)
        testo("italic", QStringLiteral("1"));
    // Colours are compared with a fresh Controllo, so a change of default in the structure is
    // followed here without an edit.
    if (c.foreColor != d.foreColor)
        testo("foreColor", testoColore(c.foreColor));
    if (c.backColor != d.backColor)
        testo("backColor", testoColore(c.backColor));
    if (c.border)
        testo("border", QStringLiteral("1"));
    if (c.wrap)
        testo("wrap", QStringLiteral("1"));
    if (c.shrink)
        testo("shrink", QStringLiteral("1"));
    if (!c.Visible)
        testo("visible", QStringLiteral("0"));
    if (c.funzione != Funzione::Nessuna)
        testo("function", c.funzione == Funzione::Sum ? QStringLiteral("Sum") : QStringLiteral("Count"));
    testo("scope", c.ambito);
    if (c.primoNumero != 1)
        numero("firstNumber", c.primoNumero);
    testo("picture", c.immagine);
    testo("subReport", c.sottoReport);
    testo("databaseName", c.DatabaseName);
    testo("connect", c.Connect);
    testo("recordSource", c.RecordSource);
    xml.writeEndElement();
}

} // namespace

// Exact, case-sensitive match; the first control of that name wins. The pointer goes into the
// Controls vector and is no longer valid once that vector grows.
Controllo* Sezione::controllo(const QString& nome)
{
    for (Controllo& c : Controls)
        if (c.name == nome)
            return &c;
    return nullptr;
}

// Same rules as Sezione::controllo: first exact match, or nullptr, and a pointer that lasts only
// until Sections is changed.
Sezione* Layout::sezione(const QString& nome)
{
    for (Sezione& s : Sections)
        if (s.name == nome)
            return &s;
    return nullptr;
}

Sezione* Layout::corpo()
{
    // The name goes before the type: a section called "Corpo" is returned whatever its tipo, and
    // the search by type runs only without one.
    if (Sezione* s = sezione(QStringLiteral("Corpo")))
        return s;
    for (Sezione& s : Sections)
        if (s.tipo == TipoSezione::Detail)
            return &s;
    return nullptr;
}

bool LeggiLayout(QXmlStreamReader& xml, Layout& layout, QByteArray* pagine, QString* errore)
{
    QString err;
    // Starts from the defaults, so nothing of an earlier layout remains and attributes missing
    // from Page get the A4 values.
    layout = Layout();
    if (!xml.readNextStartElement() || xml.name() != kRadice) {
        if (errore)
            *errore = QStringLiteral("il file non è un layout di report (%1 atteso)").arg(kRadice);
        return false;
    }
    // The error is tested before the reader moves, so reading stops at the first fault.
    while (err.isEmpty() && xml.readNextStartElement()) {
        const auto nome = xml.name();
        if (nome == QLatin1String("Page")) {
            Attributi a(xml, &err, xml.lineNumber());
            layout.paperWidth = a.numero("width", layout.paperWidth);
            layout.paperHeight = a.numero("height", layout.paperHeight);
            const QString o = a.testo("orientation", QStringLiteral("portrait"));
            if (o != QLatin1String("portrait") && o != QLatin1String("landscape"))
                a.sbaglia("orientation", o);
            layout.landscape = o == QLatin1String("landscape");
            layout.marginLeft = a.numero("marginLeft", layout.marginLeft);
            layout.marginTop = a.numero("marginTop", layout.marginTop);
            layout.marginRight = a.numero("marginRight", layout.marginRight);
            layout.marginBottom = a.numero("marginBottom", layout.marginBottom);
            a.fine();
            // 1440 twips are one inch, the smallest side accepted: 11906x16838 passes, 1000x16838
            // is refused.
            if (layout.paperWidth < 1440 || layout.paperHeight < 1440)
                a.sbaglia("width/height", QStringLiteral("%1x%2").arg(layout.paperWidth).arg(layout.paperHeight));
            xml.skipCurrentElement();
        } else if (nome == QLatin1String("Rule")) {
            layout.Script = xml.readElementText();
        } else if (nome == QLatin1String("Pages")) {
            // The text is read even when the caller wants no pages, since that also moves the
            // reader past the element.
            const QByteArray dati = QByteArray::fromBase64(xml.readElementText().toLatin1());
            if (pagine)
                *pagine = dati;
        } else {
            const int t = cerca(kSezioni, nome);
            if (t < 0) {
                err = QStringLiteral("riga %1: elemento sconosciuto \"%2\"").arg(xml.lineNumber()).arg(nome);
                break;
            }
            layout.Sections.emplace_back();
            // The result can be ignored because a failure has left its message in err, which the
            // loop condition tests.
            leggiSezione(xml, t, layout.Sections.back(), &err);
        }
    }
    // Malformed XML ends the loops like a normal end tag, so it must be asked for here; a message
    // already set is kept.
    if (err.isEmpty() && xml.hasError())
        err = QStringLiteral("riga %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    if (err.isEmpty() && layout.Sections.empty())
        err = QStringLiteral("il layout non ha sezioni");
    if (!err.isEmpty()) {
        if (errore)
            *errore = err;
        // A failed read hands back an empty layout, never a half-filled one.
        layout = Layout();
        return false;
    }
    return true;
}

// Writes Page, the report's rule and then the sections in their stored order, which is the order
// LeggiLayout appends them in.
void ScriviLayout(QXmlStreamWriter& xml, const Layout& layout)
{
    xml.writeStartElement(kRadice);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("Page"));
    auto numero = [&](const char* nome, double v) { xml.writeAttribute(QLatin1String(nome), QString::number(v, 'g', 10)); };
    numero("width", layout.paperWidth);
    numero("height", layout.paperHeight);
    xml.writeAttribute(QStringLiteral("orientation"), layout.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    numero("marginLeft", layout.marginLeft);
    numero("marginTop", layout.marginTop);
    numero("marginRight", layout.marginRight);
    numero("marginBottom", layout.marginBottom);
    xml.writeEndElement();
    if (!layout.Script.isEmpty())
        xml.writeTextElement(QStringLiteral("Rule"), layout.Script);
    for (const Sezione& s : layout.Sections) {
        xml.writeStartElement(nomeDi(kSezioni, int(s.tipo)));
        xml.writeAttribute(QStringLiteral("name"), s.name);
        numero("height", s.height);
        // Optional attributes are written only when they differ from what leggiSezione assumes for
        // a missing one.
        if (!s.Visible)
            xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("0"));
        if (s.NewPage != 0)
            numero("newPage", s.NewPage);
        if (!s.campoGruppo.isEmpty())
            xml.writeAttribute(QStringLiteral("groupField"), s.campoGruppo);
        if (s.ripetiIntestazione)
            xml.writeAttribute(QStringLiteral("repeatHeader"), QStringLiteral("1"));
        if (!s.Script.isEmpty())
            xml.writeTextElement(QStringLiteral("Rule"), s.Script);
        for (const Controllo& c : s.Controls)
            scriviControllo(xml, c);
        xml.writeEndElement();
    }
    // The caller closes the root, after the pages of a saved report.
}

} // namespace ravo::client::print
