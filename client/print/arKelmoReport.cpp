// The report object: layout files, the rules, and the run that lays out sections
// over the rows into the page model.
#include "print/arKelmoReport.h"
#include "db/sqlite/SqliteFile.h"
#include "print/PageRenderer.h"
#include "common/modRavoClient.h"
#include "db/ReadOnlyScope.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QBuffer>
#include <algorithm>
#include <optional>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ravo::client {

using print::Controllo;
using print::Funzione;
using print::Sezione;
using print::TipoControllo;
using print::TipoSezione;

// ---- Rows ----

namespace {

// Rows of a query, read forward once. Prossima must have returned True before Valore is asked for.
class RigheRecordset : public FonteRighe {
public:
    RigheRecordset(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& parametri)
        : m_solaLettura(cn)
    {
        // Read-only and read once, front to back: the rows stream, so memory stays
        // flat whatever the report's length.
        m_rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
        for (int i = 0; i < m_rs.FieldCount(); ++i)
            m_campi << m_rs.Fields(i).Name();
    }
    QStringList Campi() const override { return m_campi; }
    bool Prossima() override
    {
        // Opening already stands on the first row, so the first call only clears the flag; moving
        // there would lose that row. At the end it no longer moves and goes on answering False.
        if (m_primo)
            m_primo = false;
        else if (!m_rs.Eof())
            m_rs.MoveNext();
        return !m_rs.Eof();
    }
    // The reference belongs to the recordset; leggiRiga copies the value before the next move.
    const Variant& Valore(int campo) const override { return const_cast<db::Recordset&>(m_rs).Fields(campo).Value(); }

private:
    // The statement is the layout's, not the program's: it reads and nothing else, and
    // what it sets on the connection is rolled back after the last row (members are
    // destroyed in reverse order: the recordset first).
    db::ReadOnlyScope m_solaLettura;
    db::Recordset m_rs;
    QStringList m_campi;
    bool m_primo = true;
};

// Blanks, comments and literals skipped: what the statement says.
QString senzaLetterali(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    // A skipped stretch leaves one blank, so that the words around it do not join. Each branch
    // stops on the stretch's last character and the loop's own increment passes it.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // A square bracket closes with its opposite, a quote with itself. A doubled quote
            // inside a literal, as in 'a''b', reads as two literals in a row, with the same
            // effect.
            const QChar fine = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < sql.size() && sql.at(i) != fine)
                ++i;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype f = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment swallows the rest of the statement.
            i = f < 0 ? sql.size() : f + 1;
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// The statement runs at once, in the constructor. Both callers in this unit pass text that came
// back from VerificaIstruzione.
std::unique_ptr<FonteRighe> RighePerIstruzione(const db::ConnectionPtr& cn, const QString& istruzione,
                                               const std::vector<Variant>& parametri)
{
    return std::make_unique<RigheRecordset>(cn, istruzione, parametri);
}

// Checks a copy stripped of literals and comments but returns the real text, trimmed and without
// its final semicolons. "SELECT A FROM T;" comes back without the semicolon; "SELECT 1; SELECT 2"
// raises 3001, as do an empty text and one that starts with WITH. A literal 'update' or a column
// DATA_UPDATE passes, since only whole words outside literals count.
QString VerificaIstruzione(const QString& istruzione, const QString& layout)
{
    QString sql = istruzione.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    const QString nudo = senzaLetterali(sql);
    static const QRegularExpression vietate(
        QStringLiteral("\\b(INTO|INSERT|UPDATE|DELETE|DROP|ALTER|CREATE|PRAGMA|ATTACH|GRANT|TRUNCATE|COPY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A name after "@", ":" or "$" is a parameter nobody binds: SQLite would read it as Null.
    static const QRegularExpression segnaposto(QStringLiteral("(?<![\\w@:$])[@:$][A-Za-z_]"));
    // Trimmed again, because a leading comment has become a blank.
    const bool select = nudo.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (sql.isEmpty() || !select || nudo.contains(QLatin1Char(';')) || nudo.contains(vietate) || nudo.contains(segnaposto))
        throw RuntimeError(3001, QStringLiteral("Il report %1 accetta come origine dei dati una sola istruzione SELECT: %2")
                                     .arg(layout, istruzione));
    return sql;
}

// ---- Rules ----

static bool ApplicaStile(Controllo& c, const QString& stile);

// Reads blocks line by line through three states: "SE LUNGHEZZA CodFisc IN 11, 16", style lines
// such as "CodFisc, Nome = color: #FF0000", optionally ALTRIMENTI with more style lines, then
// FINE. Blocks do not nest, and blank lines are skipped. A line that does not fit its state raises
// error 5, for example FINE outside a block or a second ALTRIMENTI.
QList<RegolaStile> LeggiRegoleSezione(const QString& testo, const QString& membro)
{
    auto errore = [&](const QString& riga) {
        return RuntimeError(5, QStringLiteral("%1: regola non riconosciuta: \"%2\"").arg(membro, riga));
    };
    static const QRegularExpression se(QStringLiteral("^SE\\s+LUNGHEZZA\\s+(\\w+)\\s+IN\\s+([0-9,\\s]+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stile(QStringLiteral("^([\\w\\s,]+)=(.*)$"));
    QList<RegolaStile> regole;
    enum { Fuori, Allora, Altrimenti } stato = Fuori;
    for (const QString& grezza : testo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString riga = grezza.trimmed();
        if (riga.isEmpty())
            continue;
        if (stato == Fuori) {
            const auto m = se.match(riga);
            if (!m.hasMatch())
                throw errore(riga);
            RegolaStile r;
            r.controlloProva = m.captured(1);
            for (const QString& n : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                // The pattern admits digits, commas and blanks in any order, so "11 16" without a
                // comma gets this far and fails here, as does a number too big for an int.
                r.lunghezze << n.trimmed().toInt(&ok);
                if (!ok)
                    throw errore(riga);
            }
            // A list of commas alone matches the pattern but leaves no length.
            if (r.lunghezze.isEmpty())
                throw errore(riga);
            regole << r;
            stato = Allora;
        } else if (riga.compare(QLatin1String("ALTRIMENTI"), Qt::CaseInsensitive) == 0 && stato == Allora) {
            stato = Altrimenti;
        } else if (riga.compare(QLatin1String("FINE"), Qt::CaseInsensitive) == 0) {
            stato = Fuori;
        } else {
            const auto m = stile.match(riga);
            if (!m.hasMatch())
                throw errore(riga);
            RegolaStile::Stile s;
            for (const QString& c : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                s.controlli << c.trimmed();
            s.stile = m.captured(2).trimmed();
            // Checked now, so a misspelt property fails where it is set.
            Controllo prova;
            if (!ApplicaStile(prova, s.stile))
                throw errore(riga);
            (stato == Allora ? regole.back().allora : regole.back().altrimenti) << s;
        }
    }
    // The text ended inside a block.
    if (stato != Fuori)
        throw errore(QStringLiteral("FINE mancante"));
    return regole;
}

// Applies "property: value; ..." to a control; False for a property or value
// that is not one of LAYOUT.md's.
static bool ApplicaStile(Controllo& c, const QString& stile)
{
    // Properties are written to the control from left to right, so a False can come after some
    // were already set. LeggiRegoleSezione therefore tries a style on a throwaway control, and
    // disegna, which uses only styles that passed, ignores the result.
    for (const QString& parte : stile.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype due = parte.indexOf(QLatin1Char(':'));
        if (due < 0) {
            // Allows the blank left after a final semicolon.
            if (parte.trimmed().isEmpty())
                continue;
            return false;
        }
        const QString k = parte.left(due).trimmed().toLower();
        const QString v = parte.mid(due + 1).trimmed();
        const QString vl = v.toLower();
        if (k == QLatin1String("font-size")) {
            bool ok = false;
            // "10pt" and "10" read alike.
            const float pt = QString(vl).remove(QLatin1String("pt")).trimmed().toFloat(&ok);
            if (!ok || !(pt >= 1 && pt <= 400))   // NaN too
                return false;
            c.fontSize = pt;
        } else if (k == QLatin1String("font-weight")) {
            if (vl != QLatin1String("bold") && vl != QLatin1String("normal"))
                return false;
            c.bold = vl == QLatin1String("bold");
        } else if (k == QLatin1String("font-style")) {
            if (vl != QLatin1String("italic") && vl != QLatin1String("normal"))
                return false;
            c.italic = vl == QLatin1String("italic");
        } else if (k == QLatin1String("font-family")) {
            // Keeps the name as written; the lower-cased copy serves only for comparing keywords.
            c.fontName = v;
        } else if (k == QLatin1String("text-align")) {
            static const QStringList valori{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
                                            QStringLiteral("justify")};
            const int i = int(valori.indexOf(vl));
            if (i < 0)
                return false;
            // The position in the list is the alignment code: 0 left, 1 right, 2 centre. Justified
            // text is drawn as left.
            c.align = i == 3 ? 0 : i;
        } else if (k == QLatin1String("vertical-align")) {
            // Text boxes hold one line: the vertical place changes nothing.
            if (vl != QLatin1String("top") && vl != QLatin1String("middle") && vl != QLatin1String("bottom"))
                return false;
        } else if (k == QLatin1String("color")) {
            bool ok = false;
            const quint32 rgb = vl.startsWith(QLatin1Char('#')) && vl.size() == 7 ? vl.mid(1).toUInt(&ok, 16) : 0;
            if (!ok)
                return false;
            // Swaps red and blue, as colours here keep red in the low byte: #FF8000 becomes
            // 0x0080FF.
            c.foreColor = qint32(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        } else {
            return false;
        }
    }
    return true;
}

// Reads one line such as "NUMERO PAGINA Piede.txtPagina DA 5": that text box shows 5 on the first
// page, 6 on the second. Blank text means no rule. The start may be negative; a number that does
// not fit 32 bits raises error 5, like any other text.
std::optional<RegolaNumeroPagina> LeggiRegolaReport(const QString& testo, const QString& membro)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral("^NUMERO\\s+PAGINA\\s+(\\w+)\\.(\\w+)\\s+DA\\s+(-?\\d+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(testo.trimmed());
    bool ok = false;
    const qint32 n = m.hasMatch() ? m.captured(3).toInt(&ok) : 0;
    if (!ok)
        throw RuntimeError(5, QStringLiteral("%1: regola non riconosciuta: \"%2\"").arg(membro, testo.trimmed()));
    return RegolaNumeroPagina{m.captured(1), m.captured(2), n};
}

// ---- The run ----

// One run of a layout over rows. A sub-report runs as a nested run that draws into
// its parent's pages.
class EsecuzioneReport {
public:
    // The run keeps references to the report, its layout and the rows, and pointers to single
    // sections and controls. All must outlive it, and the layout's lists must not grow or shrink
    // meanwhile. x0 is the left shift of a sub-report, 0 for the main run.
    EsecuzioneReport(arKelmoReport& r, FonteRighe& righe, EsecuzioneReport* padre = nullptr, double x0 = 0)
        : m_r(r), m_l(r.m_layout), m_righe(righe), m_padre(padre), m_x0(x0)
    {
    }

    // A classic control break: for each row it finds the outermost changed group, closes footers
    // from the inside out, opens headers from the outside in, adds the row to the totals and
    // prints the detail. The lists filled here are not cleared first, so an object serves one run.
    void esegui()
    {
        // An unknown field or a bad rule raises before m_doc is cleared, so the pages of an
        // earlier run survive such an error.
        preparaCampi();
        m_regolaPagina = LeggiRegolaReport(m_l.Script, QStringLiteral("SetScriptToActiveReportObject"));
        for (Sezione& s : m_l.Sections) {
            // One entry per section, even without rules, because disegna finds them by the
            // section's index.
            m_regole.push_back(LeggiRegoleSezione(s.Script, QStringLiteral("SetScriptToSection")));
            switch (s.tipo) {
            case TipoSezione::GroupHeader: m_testate.push_back(&s); break;
            case TipoSezione::GroupFooter: m_piedi.push_back(&s); break;
            case TipoSezione::PageHeader: m_testataPagina = &s; break;
            case TipoSezione::PageFooter: m_piedePagina = &s; break;
            default: break;
            }
        }
        // Footers follow the detail innermost first: the k-th group header pairs with
        // the k-th footer from the end.
        std::reverse(m_piedi.begin(), m_piedi.end());
        // The starting values do not matter: the flag prima opens all groups on the first row.
        m_chiavi.assign(m_testate.size(), Variant());

        // The first row is read before anything is drawn, so that the headers of the
        // first page show its fields as later pages show their rows'.
        bool riga = m_righe.Prossima();
        if (riga)
            leggiRiga();
        if (!m_padre) {
            // The report header comes first on the first page, the page header below it.
            m_r.m_doc.Clear();
            nuovaPagina(false);
            stampaTipo(TipoSezione::ReportHeader);
            // If the report header asked for a break after itself, the page header is left to the
            // new page, which nuovaPagina will start with it.
            if (!m_saltoInSospeso)
                testataPagina();
        } else {
            stampaTipo(TipoSezione::ReportHeader);
        }
        bool prima = true;
        for (; riga; prima = false) {
            // The outermost group whose key changed: its footers and those inside it close.
            size_t cambio = m_testate.size();
            for (size_t g = 0; g < m_testate.size(); ++g) {
                // With groups Region and Client, a new client in the same region gives 1, so only
                // Client closes and opens again. With no change cambio stays at the number of
                // groups and both steps below do nothing.
                if (prima || !stessaChiave(m_chiavi[g], m_riga[size_t(m_campoGruppo[g])])) {
                    cambio = g;
                    break;
                }
            }
            if (!prima) {
                // A footer must show the last row of its group, not the row that ended it. The
                // totals are still right too, since accumula has not yet seen the new row.
                std::swap(m_riga, m_precedente);
                chiudiGruppi(cambio);
                std::swap(m_riga, m_precedente);
            }
            for (size_t g = cambio; g < m_testate.size(); ++g) {
                m_chiavi[g] = m_riga[size_t(m_campoGruppo[g])];
                // The totals restart before the header prints and before this row is added.
                azzera(m_testate[g]->name);
                // Counted as open before printing, so a page turn made for this header repeats the
                // outer ones; nuovaPagina leaves out the one being printed.
                m_aperti = g + 1;
                stampa(*m_testate[g]);
            }
            // Before the detail, so that a running total shown there includes its own row.
            accumula();
            for (Sezione& s : m_l.Sections)
                if (s.tipo == TipoSezione::Detail)
                    stampa(s);
            // Keeps the printed row as the previous one without copying; leggiRiga then overwrites
            // all the columns of the other buffer.
            std::swap(m_riga, m_precedente);
            riga = m_righe.Prossima();
            if (riga)
                leggiRiga();
        }
        // After the loop the last row sits in m_precedente; this brings it back for the closing
        // footers and for the report footer. With no rows at all the report header and footer
        // still print, their fields empty.
        if (!prima) {
            std::swap(m_riga, m_precedente);
            chiudiGruppi(0);
        }
        stampaTipo(TipoSezione::ReportFooter);
        // Earlier pages got their footer from nuovaPagina; the last one gets it here, drawn by the
        // main run alone.
        if (!m_padre)
            piede();
    }

private:
    // A running total of one control; the sum is in Currency, so that amounts add up without
    // binary rounding.
    struct Accumulo {
        Currency somma;
        qint64 conta = 0;
    };

    // Ties controls and groups to column numbers once, so that rows need no search by name. Names
    // compare without regard to case, and a missing one raises 3265.
    void preparaCampi()
    {
        const QStringList campi = m_righe.Campi();
        QHash<QString, int> indice;
        for (int i = int(campi.size()) - 1; i >= 0; --i)
            indice.insert(campi.at(i).toLower(), i);   // the first of equal names wins
        auto campo = [&](const QString& nome) {
            const auto it = indice.constFind(nome.toLower());
            if (it == indice.constEnd())
                throw RuntimeError(3265, QStringLiteral("Il report %1 usa il campo \"%2\", che i dati non contengono.")
                                             .arg(QFileInfo(m_r.m_file).fileName(), nome));
            return *it;
        };
        m_nCampi = campi.size();
        m_riga.assign(size_t(m_nCampi), Variant());
        m_precedente.assign(size_t(m_nCampi), Variant());
        for (Sezione& s : m_l.Sections) {
            if (s.tipo == TipoSezione::GroupHeader)
                m_campoGruppo.push_back(campo(s.campoGruppo));
            for (Controllo& c : s.Controls) {
                int i = -1;
                if (c.tipo == TipoControllo::TextBox && !c.fieldName.isEmpty())
                    i = campo(c.fieldName);
                // The key is the control's address in the layout, so later lookups need the
                // layout's own control, not a copy. A control without a field gets -1.
                m_campo.insert(&c, Campo{i, Variant(), QString()});
                if (c.funzione != Funzione::Nessuna)
                    m_accumuli.insert(&c, Accumulo());
            }
        }
    }

    // Copies the row, since it must still be there after the source has moved on.
    void leggiRiga()
    {
        for (int i = 0; i < m_nCampi; ++i)
            m_riga[size_t(i)] = m_righe.Valore(i);
    }

    // Null equals only Null, so it forms a group apart from the empty text. Other values compare
    // by their text: 1 and "1" are the same key.
    static bool stessaChiave(const Variant& a, const Variant& b)
    {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull();
        return a.toString() == b.toString();
    }

    // The scope of a Sum/Count: its own group in a group footer unless it names one.
    QString ambito(const Sezione& s, const Controllo& c) const
    {
        // An empty result outside a footer means the whole run: such a total is not restarted by a
        // group's name.
        if (!c.ambito.isEmpty() || s.tipo != TipoSezione::GroupFooter)
            return c.ambito;
        // m_piedi was already reversed in esegui, so equal positions belong to the same group. A
        // footer without a header falls through to the empty scope.
        for (size_t k = 0; k < m_piedi.size(); ++k)
            if (m_piedi[k] == &s && k < m_testate.size())
                return m_testate[k]->name;
        return {};
    }

    // Restarts the totals of this group wherever they stand, including those in other sections
    // that name it.
    void azzera(const QString& gruppo)
    {
        for (Sezione& s : m_l.Sections)
            for (Controllo& c : s.Controls)
                if (c.funzione != Funzione::Nessuna && ambito(s, c) == gruppo)
                    m_accumuli[&c] = Accumulo();
    }

    // Runs once per row. For values 100, Null and 50 a Sum gives 150 and a Count on that field 2,
    // while a Count without a field gives 3.
    void accumula()
    {
        for (auto it = m_accumuli.begin(); it != m_accumuli.end(); ++it) {
            const Controllo& c = *it.key();
            if (c.fieldName.isEmpty()) {
                ++it->conta;
                continue;
            }
            const int i = indiceCampo(&c);
            const Variant& v = m_riga[size_t(i)];
            if (v.isNull() || v.isEmpty())
                continue;
            ++it->conta;
            if (c.funzione == Funzione::Sum)
                it->somma += v.toCurrency();
        }
    }

    void chiudiGruppi(size_t daGruppo)
    {
        // m_riga holds the last row of the groups that close.
        for (size_t g = m_testate.size(); g-- > daGruppo;) {
            // Lowered before the footer prints, so that a page turn caused by the footer does not
            // repeat the header of a group that is ending.
            m_aperti = g;
            if (g < m_piedi.size())
                stampa(*m_piedi[g]);
        }
    }

    void stampaTipo(TipoSezione tipo)
    {
        for (Sezione& s : m_l.Sections)
            if (s.tipo == tipo)
                stampa(s);
    }

    // ---- Pages ----

    EsecuzioneReport& radice() { return m_padre ? m_padre->radice() : *this; }
    // A nested run draws into the root's document. The page counter, the height reached, the
    // pending break and the empty-page flag are likewise used only in the root.
    print::PageDocument& doc() { return radice().m_r.m_doc; }
    // The lowest point the body may reach, and also where the page footer starts. A page 16838
    // high with a bottom margin of 567 and a footer of 400 gives 15871.
    double fondo() const
    {
        const double piede = m_piedePagina && m_piedePagina->Visible ? m_piedePagina->height : 0;
        return m_l.altezzaPagina() - m_l.marginBottom - piede;
    }

    void piede()
    {
        // Drawn at a fixed height; the position reached by the body does not move.
        if (m_piedePagina && m_piedePagina->Visible)
            disegna(*m_piedePagina, fondo());
    }

    void testataPagina()
    {
        if (m_testataPagina && m_testataPagina->Visible) {
            disegna(*m_testataPagina, m_y);
            m_y += m_testataPagina->height;
        }
    }

    // Closes the current page with its footer, adds the next one, then prints the page header and
    // the repeating group headers from the top margin. testata is False only for the first page,
    // where the report header comes before the page header.
    void nuovaPagina(bool testata = true)
    {
        // A sub-report turns its parent's page, so the headers that reappear are those of the
        // outermost report, not its own.
        if (m_padre) {
            m_padre->nuovaPagina();
            return;
        }
        // Must come before the old page is let go and before the counter moves, so that the footer
        // lands on its own page with its own number.
        if (m_pagina > 0)
            piede();
        // Pages nobody will read again are let go as the next one starts.
        if (m_r.SoloPaginaCorrente)
            doc().Clear();
        doc().AddPage(float(m_l.larghezzaPagina()), float(m_l.altezzaPagina()));
        // Counted before the header is drawn, since the header may show the number.
        ++m_pagina;
        m_y = m_l.marginTop;
        if (testata)
            testataPagina();
        // Group headers that repeat, for the groups still open.
        for (size_t g = 0; g < m_aperti && g < m_testate.size(); ++g) {
            if (m_testate[g]->ripetiIntestazione && m_testate[g]->Visible && m_testate[g] != m_inStampa) {
                disegna(*m_testate[g], m_y);
                m_y += m_testate[g]->height;
            }
        }
        // Headers alone do not make a page used. This is what stops a section too tall for any
        // page from asking for new pages again.
        m_vuota = true;
    }

    // The height reached on the root's page, shared by nested runs so that parent and child carry
    // on from one another.
    double& y() { return radice().m_y; }

    // Places one section in the flow: makes any pending break, turns the page if the section asks
    // for it or does not fit, draws, then moves the height down. An invisible section takes no
    // space and leaves a pending break pending.
    void stampa(Sezione& s)
    {
        if (!s.Visible)
            return;
        EsecuzioneReport& r = radice();
        // A break after a section waits for the next section to print, so a report does not end on
        // an empty page. The flag is cleared first because the break is being made now.
        if (r.m_saltoInSospeso) {
            r.m_saltoInSospeso = false;
            nuovaPagina();
        }
        m_inStampa = &s;
        // Bit 1 of NewPage asks for a break before the section, bit 2 for one after, and 3 for
        // both. On a page still empty the first changes nothing.
        if ((s.NewPage & 1) && !r.m_vuota)
            nuovaPagina();
        // A section that reaches past the bottom moves whole to the next page. One taller than a
        // page is drawn from the top of a fresh page and runs over.
        if (y() + s.height > r.fondo() && !r.m_vuota)
            nuovaPagina();
        m_inStampa = nullptr;
        const double inizio = y();
        disegna(s, inizio);
        // A sub-report may already have moved the height below the section's own end.
        y() = std::max(y(), inizio + s.height);
        r.m_vuota = false;
        if (s.NewPage & 2)
            r.m_saltoInSospeso = true;
    }

    // The text a control shows for the current row. The control must be the layout's own, because
    // totals and columns are looked up by its address.
    QString testo(const Sezione& s, const Controllo& c)
    {
        switch (c.tipo) {
        case TipoControllo::TextBox: {
            // The page rule wins over the box's field or total. With a first number of 5, page 3
            // shows 3 + 5 - 1 = 7.
            if (m_regolaPagina && m_regolaPagina->sezione == s.name && m_regolaPagina->controllo == c.name)
                return QString::number(qint64(radice().m_pagina) + m_regolaPagina->primoNumero - 1);
            if (c.funzione != Funzione::Nessuna) {
                const Accumulo a = m_accumuli.value(&c);
                const Variant v = c.funzione == Funzione::Sum ? Variant(a.somma) : Variant(qint64(a.conta));
                return vb::Format(v, c.OutputFormat);
            }
            const auto campo = m_campo.find(&c);
            // A box without a field shows its fixed text.
            if (campo == m_campo.end() || campo->indice < 0)
                return c.Text;
            const Variant& v = m_riga[size_t(campo->indice)];
            // Null stays blank instead of going through the format.
            if (v.isNull() || v.isEmpty())
                return {};
            if (v.type() != Variant::Type::Date)
                return vb::Format(v, c.OutputFormat);
            // The stored value starts out as no date, so the first date is formatted; the type
            // test also keeps dates from being compared with anything else.
            if (campo->data.type() != Variant::Type::Date || !(campo->data == v)) {
                campo->data = v;
                campo->testo = vb::Format(v, c.OutputFormat);
            }
            return campo->testo;
        }
        case TipoControllo::Label:
            return c.Text;
        case TipoControllo::PageNumber: {
            QString t = c.Text;
            // The placeholder stands inside free text: "Pag. {pagina}" gives "Pag. 3" on page 3
            // when the first number is 1.
            return t.replace(QLatin1String("{pagina}"), QString::number(qint64(radice().m_pagina) + c.primoNumero - 1));
        }
        default:
            return {};
        }
    }

    // Draws a section at a given height without moving the flow: texts first, then the restyled
    // copies, the drawing, the observer and last the sub-reports. The buffers m_testi, m_stili and
    // m_disegnati are reused by later calls, and a sub-report that turns the page calls this
    // method again on its parent, so nothing after that point may read them.
    void disegna(Sezione& s, double y0)
    {
        // The section must be an element of the layout's own list; its distance from the start is
        // its index.
        const size_t indice = size_t(&s - m_l.Sections.data());
        const QList<RegolaStile>& regole = m_regole[indice];
        // The texts first: a rule reads a control's text to style others.
        m_testi.resize(s.Controls.size());
        for (size_t i = 0; i < s.Controls.size(); ++i)
            m_testi[i] = testo(s, s.Controls[i]);
        // The controls as drawn: their own, or restyled copies when the section has rules
        // (copying every control of every row costs more than drawing it).
        m_disegnati.resize(s.Controls.size());
        if (regole.isEmpty()) {
            for (size_t i = 0; i < s.Controls.size(); ++i)
                m_disegnati[i] = &s.Controls[i];
        } else {
            // Filled before the pointers are taken, because the assignment may move the copies in
            // memory. The layout's controls keep their own style, so a rule does not carry over to
            // the next row.
            m_stili.assign(s.Controls.begin(), s.Controls.end());
            for (size_t i = 0; i < s.Controls.size(); ++i)
                m_disegnati[i] = &m_stili[i];
        }
        // Rules apply in order, so a later one overrides an earlier one on the same property. With
        // lengths 11 and 16, a trimmed text of 11 characters takes the first styles and one of 12
        // those after ALTRIMENTI.
        for (const RegolaStile& r : regole) {
            const Controllo* prova = s.controllo(r.controlloProva);
            // An unknown test control gives -1, which no list contains, so the ALTRIMENTI styles
            // apply.
            const qsizetype n = prova ? m_testi[size_t(prova - s.Controls.data())].trimmed().size() : -1;
            for (const RegolaStile::Stile& st : r.lunghezze.contains(int(n)) ? r.allora : r.altrimenti)
                for (const QString& nome : st.controlli)
                    if (const Controllo* c = s.controllo(nome))
                        ApplicaStile(m_stili[size_t(c - s.Controls.data())], st.stile);
        }
        std::vector<std::pair<const Controllo*, double>> sottoreport;
        for (size_t i = 0; i < s.Controls.size(); ++i) {
            const Controllo& c = *m_disegnati[i];
            if (!c.Visible)
                continue;
            if (c.tipo == TipoControllo::SubReport) {
                // Points at the layout's control, not at the styled copy, which may be overwritten
                // while an earlier sub-report of this section runs.
                sottoreport.emplace_back(&s.Controls[i], y0 + c.top);
                continue;
            }
            // The style comes from the copy, but the check for a number needs the original's
            // address.
            disegnaControllo(c, m_testi[i], y0, numerico(s.Controls[i]));
        }
        // Called before the sub-reports, so the observer receives this section ahead of theirs.
        if (const auto& o = radice().m_r.Osservatore)
            osserva(o, s);
        for (const auto& [c, ys] : sottoreport)
            eseguiSottoreport(*c, ys, y0 + s.height);
    }

    // Hands a section to the observer as cells: x includes a sub-report's shift but not the page
    // margin, and y counts from the section's top. Lines, pictures and invisible controls are left
    // out.
    void osserva(const arKelmoReport::OsservatoreSezione& o, const Sezione& s)
    {
        std::vector<print::CellaRiga> celle;
        for (size_t i = 0; i < s.Controls.size(); ++i) {
            const Controllo& c = *m_disegnati[i];
            if (!c.Visible || (c.tipo != TipoControllo::TextBox && c.tipo != TipoControllo::Label &&
                               c.tipo != TipoControllo::PageNumber))
                continue;
            print::CellaRiga cella;
            cella.x = m_x0 + c.left;
            cella.y = c.top;
            cella.testo = m_testi[i];
            cella.OutputFormat = c.OutputFormat;
            // Totals and columns are keyed by the original, while c may be a styled copy.
            const Controllo* originale = &s.Controls[i];
            if (c.tipo == TipoControllo::TextBox) {
                if (c.funzione == Funzione::Sum)
                    cella.valore = Variant(m_accumuli.value(originale).somma);
                else if (c.funzione == Funzione::Count)
                    cella.valore = Variant(qint64(m_accumuli.value(originale).conta));
                else if (const int k = indiceCampo(originale); k >= 0)
                    cella.valore = m_riga[size_t(k)];
                // The value travels along only for numbers and dates; for a Boolean or a text the
                // cell keeps just what was printed.
                if ((!cella.valore.isNumber() && cella.valore.type() != Variant::Type::Date) ||
                    cella.valore.type() == Variant::Type::Boolean)
                    cella.valore = Variant();
            }
            celle.push_back(std::move(cella));
        }
        o(s, std::move(celle));
    }

    // A number or a date shown by a text box: shrunk to its box, never cut.
    bool numerico(const Controllo& c) const
    {
        if (c.tipo != TipoControllo::TextBox)
            return false;
        // A total is a number whatever its field holds.
        if (c.funzione != Funzione::Nessuna)
            return true;
        const int k = indiceCampo(&c);
        if (k < 0)
            return false;
        const Variant& v = m_riga[size_t(k)];
        // Goes by the value of the current row, so a number stored as text is treated as text.
        return (v.isNumber() && v.type() != Variant::Type::Boolean) || v.type() == Variant::Type::Date;
    }

    // Turns a control's look into an index in the document's style table. Callers ask for a fill
    // when backColor is 0 or more; a negative one means none. Text is drawn with pieno False, its
    // background being a separate shape.
    quint32 stile(const Controllo& c, bool pieno)
    {
        print::Style st;
        st.fontName = c.fontName;
        st.fontSize = c.fontSize;
        st.bold = c.bold;
        st.italic = c.italic;
        st.textColor = c.foreColor;
        st.brushColor = pieno ? c.backColor : 0xFFFFFF;
        st.brushStyle = pieno ? 0 : 1;
        st.penStyle = pieno && !c.border ? 5 : 0;
        return doc().StyleIndex(st);
    }

    void disegnaControllo(const Controllo& c, const QString& t, double y0, bool numero)
    {
        // The left margin is the main report's; a sub-report adds only its shift, and its own
        // margins do not count.
        const float x1 = float(m_x0 + radice().m_l.marginLeft + c.left), y1 = float(y0 + c.top);
        float x2 = float(x1 + c.width);
        const float y2 = float(y1 + c.height);
        switch (c.tipo) {
        case TipoControllo::Line:
            doc().AddShape(print::OpKind::Line, x1, y1, x2, y2, stile(c, false));
            return;
        case TipoControllo::Rectangle:
            doc().AddShape(print::OpKind::Rect, x1, y1, x2, y2, stile(c, c.backColor >= 0), c.backColor >= 0);
            return;
        case TipoControllo::Image: {
            // A relative picture path starts from the layout file's folder, not from the working
            // folder.
            const QString file = QFileInfo(c.immagine).isAbsolute()
                ? c.immagine
                : QFileInfo(m_r.m_file).absolutePath() + QLatin1Char('/') + c.immagine;
            auto it = m_immagini.find(file);
            if (it == m_immagini.end()) {
                // Read through the one reader: the path may name a file the program holds.
                QByteArray dati;
                QImage immagine;
                if (db::LeggiFile(file, dati)) immagine.loadFromData(dati);
                // A picture that could not be read is stored as well, as a null image, so a
                // missing file is tried once per run and not on every row.
                it = m_immagini.insert(file, immagine);
            }
            if (!it->isNull())
                doc().AddPicture(*it, x1, y1, x2, y2);
            return;
        }
        case TipoControllo::DataControl:
        case TipoControllo::SubReport:
            return;
        default:
            break;
        }
        // Drawn before the text, which must lie on top, and also when the text is empty.
        if (c.backColor >= 0 || c.border)
            doc().AddShape(print::OpKind::Rect, x1, y1, x2, y2, stile(c, c.backColor >= 0), c.backColor >= 0);
        if (t.isEmpty())
            return;
        // Text stays inside its box and inside the right margin.
        const auto& l = radice().m_l;
        x2 = std::min(x2, float(l.larghezzaPagina() - l.marginRight));
        // The box begins at or past the right margin: nothing of its text could show.
        if (x2 <= x1)
            return;
        // Wrapped text goes to the document whole, so shrinking and the stars below do not apply
        // to it.
        if (c.wrap) {
            doc().AddTextBox(x1, y1, x2, y2, stile(c, false), quint8(c.align), false, t);
            return;
        }
        const quint32 indice = stile(c, false);
        // A copy, so a smaller size set for this text does not touch the shared style.
        print::Style st = doc().style(indice);
        // Numbers and dates may shrink even when the box does not ask for it. If "1.234.567,89"
        // still came back as "1.234", five stars would be printed, as a cut amount would read as a
        // different one.
        QString dentro = print::AdattaTesto(st, t, double(x2 - x1), c.shrink || numero);
        // An amount too wide even when shrunk shows as stars, as the text prints do.
        if (numero && dentro.size() != t.size())
            dentro.fill(QLatin1Char('*'));
        if (dentro.isEmpty())
            return;
        // A second style is looked up only when the size really changed.
        doc().AddText(x1, y1, x2, y2 - y1, st.fontSize == c.fontSize ? indice : doc().StyleIndex(st),
                      quint8(c.align), dentro);
    }

    // Runs the nested report inside the parent's pages, with a query of its own each time the
    // parent's section prints. Without an attached report, or without a source in its
    // DAODataControl1, it prints nothing and raises nothing.
    void eseguiSottoreport(const Controllo& c, double ys, double)
    {
        if (!c.Object)
            return;
        arKelmoReport& sotto = *c.Object;
        Sezione* corpo = sotto.m_layout.corpo();
        const Controllo* dati = corpo ? corpo->controllo(QStringLiteral("DAODataControl1")) : nullptr;
        if (!dati || dati->RecordSource.trimmed().isEmpty())
            return;
        // The same check as for the main report, since this statement too comes from a layout.
        const QString sql = VerificaIstruzione(dati->RecordSource, sotto.m_file);
        // The sub-report's own connection comes first, then the main report's, then that of the
        // active company.
        const db::ConnectionPtr cn = sotto.m_cn ? sotto.m_cn : radice().m_r.m_cn;
        auto righe = RighePerIstruzione(cn ? cn : modRavoClient::ConnessioneAziendaAttiva(), sql, sotto.Parametri);
        // Moves down to the control's top, or stays lower if an earlier sub-report already went
        // past it.
        y() = std::max(y(), ys);
        // A fresh run, so its totals and groups start again for each parent section. The shift
        // adds up through the levels.
        EsecuzioneReport figlio(sotto, *righe, this, m_x0 + c.left);
        figlio.esegui();
    }

    arKelmoReport& m_r;
    print::Layout& m_l;
    FonteRighe& m_righe;
    EsecuzioneReport* m_padre;
    double m_x0;

    int m_nCampi = 0;
    // Two buffers that swap roles: the current row and the one before it, needed when groups
    // close.
    std::vector<Variant> m_riga, m_precedente;
    // The row's column of a text box, with the text its last date gave: a listing's dates
    // repeat line after line and are written again at every one.
    struct Campo {
        int indice = -1;
        Variant data;
        QString testo;
    };
    // Filled once by preparaCampi; only the remembered date text changes during the run.
    QHash<const Controllo*, Campo> m_campo;
    int indiceCampo(const Controllo* c) const
    {
        const auto it = m_campo.constFind(c);
        return it == m_campo.constEnd() ? -1 : it->indice;
    }
    QHash<const Controllo*, Accumulo> m_accumuli;
    // Parallel to m_testate: the column whose change closes that group.
    std::vector<int> m_campoGruppo;
    std::vector<Sezione*> m_testate, m_piedi;
    std::vector<Variant> m_chiavi;
    // How many groups are open, counted from the outermost; the open ones are the first entries of
    // m_testate.
    size_t m_aperti = 0;
    Sezione* m_testataPagina = nullptr;
    Sezione* m_piedePagina = nullptr;
    // The section stampa is making room for, so that nuovaPagina does not also repeat it as a
    // group header.
    const Sezione* m_inStampa = nullptr;
    std::vector<QList<RegolaStile>> m_regole;
    std::optional<RegolaNumeroPagina> m_regolaPagina;
    std::vector<QString> m_testi;
    std::vector<Controllo> m_stili;
    std::vector<const Controllo*> m_disegnati;
    QHash<QString, QImage> m_immagini;

    // Pages started so far, so the first page is 1. It goes on counting when SoloPaginaCorrente
    // drops the earlier pages.
    qint32 m_pagina = 0;
    double m_y = 0;
    bool m_vuota = true;
    bool m_saltoInSospeso = false;
};

// ---- The report object ----

arKelmoReport::arKelmoReport()
{
    // The design of the report: three empty sections until a layout is loaded.
    for (auto [tipo, nome] : {std::pair{TipoSezione::PageHeader, "PageHeader"}, std::pair{TipoSezione::Detail, "Detail"},
                              std::pair{TipoSezione::PageFooter, "PageFooter"}}) {
        Sezione s;
        s.tipo = tipo;
        s.name = QLatin1String(nome);
        m_layout.Sections.push_back(s);
    }
}

arKelmoReport::~arKelmoReport() = default;

// Reads into a local layout and replaces the current one only at the end. An unreadable file or a
// bad layout leaves the report as it was; bad saved pages leave the old layout in place, but the
// earlier pages are gone and the report counts as not run.
bool arKelmoReport::Carica(const QString& file, QString* errore)
{
    // Read through the engine, as every file the user picks.
    QByteArray dati;
    if (!db::LeggiFile(file, dati, errore))
        return false;
    QXmlStreamReader xml(dati);
    QByteArray pagine;
    QString err;
    print::Layout layout;
    if (!print::LeggiLayout(xml, layout, &pagine, &err)) {
        if (errore)
            *errore = QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), err);
        return false;
    }
    m_doc.Clear();
    m_eseguito = false;
    m_daFile = false;
    // Stored pages make this a saved report: it counts as run, and Run will not touch its pages.
    if (!pagine.isEmpty()) {
        QBuffer b(&pagine);
        b.open(QIODevice::ReadOnly);
        if (!m_doc.Load(b, &err)) {
            if (errore)
                *errore = QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), err);
            return false;
        }
        m_eseguito = true;
        m_daFile = true;
    }
    m_layout = std::move(layout);
    m_file = file;
    return true;
}

bool arKelmoReport::Salva(const QString& file, QString* errore) const
{
    // The pages are serialised before the file is opened, so a failure here does not touch the
    // destination.
    QByteArray pagine;
    {
        QBuffer b(&pagine);
        b.open(QIODevice::WriteOnly);
        if (!m_doc.Save(b, 1, -1, errore))
            return false;
    }
    ScritturaFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (errore)
            *errore = out.errorString();
        return false;
    }
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    print::ScriviLayout(xml, m_layout);
    // Base64, because raw bytes cannot stand in XML. The layout's outer element is still open at
    // this point and is closed just below, so the pages lie inside it.
    xml.writeTextElement(QStringLiteral("Pages"), QString::fromLatin1(pagine.toBase64()));
    xml.writeEndElement();
    xml.writeEndDocument();
    // The save counts only once closing has succeeded too.
    if (xml.hasError() || !out.chiudi()) {
        if (errore)
            *errore = out.errorString();
        return false;
    }
    return true;
}

// Finds the layout's data source, checks its statement and runs the report over the rows. A
// missing body section or data source raises error 5, and having no connection raises 3704.
void arKelmoReport::Run()
{
    if (m_daFile)
        return;   // a saved report: its pages are made
    Sezione* corpo = m_layout.corpo();
    if (!corpo)
        throw RuntimeError(5, QStringLiteral("Il report %1 non ha la sezione \"Corpo\".").arg(QFileInfo(m_file).fileName()));
    const Controllo* dati = nullptr;
    // Takes the first data control whose name begins with DAODataControl in any case, so
    // DAODataControl1 and daodatacontrol2 both qualify.
    for (const Controllo& c : corpo->Controls)
        if (c.tipo == TipoControllo::DataControl && c.name.left(14).toUpper() == QLatin1String("DAODATACONTROL")) {
            dati = &c;
            break;
        }
    if (!dati)
        throw RuntimeError(5, QStringLiteral("Il report %1 non ha un'origine dei dati.").arg(QFileInfo(m_file).fileName()));
    const QString sql = VerificaIstruzione(dati->RecordSource, QFileInfo(m_file).fileName());
    const db::ConnectionPtr cn = m_cn ? m_cn : modRavoClient::ConnessioneAziendaAttiva();
    if (!cn)
        throw RuntimeError(3704, QStringLiteral("Nessuna azienda aperta."));
    auto righe = RighePerIstruzione(cn, sql, Parametri);
    Run(*righe);
}

// The rows are read forward once, so a source already used cannot feed a second run. The flag goes
// down first: a run that raises leaves the report marked as not run, though pages drawn until then
// may remain.
void arKelmoReport::Run(FonteRighe& righe)
{
    m_eseguito = false;
    EsecuzioneReport e(*this, righe);
    e.esegui();
    m_eseguito = true;
}

} // namespace ravo::client
