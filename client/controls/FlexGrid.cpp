// FlexGrid: see the header. Rows are the model's rows shifted by the heading.
#include "FlexGrid.h"
#include "modRavoClientFinestre.h"
#include "runtime/VbRuntime.h"
#include <QApplication>
#include <QDate>
#include <QTime>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QScrollBar>
#include <set>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <memory>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace ravo {

namespace {

// A short ASCII text read as numberOf reads it, without its pattern: false when the
// text is one that only the pattern can settle (another character, no digit before
// the decimals, a long text). `v` is then the number, or none.
bool numeroAscii(const QString& text, std::optional<double>& v) {
    v.reset();
    const qsizetype n = text.size();
    // The limit also keeps buf from overflowing: each source character adds at most one byte to
    // it, so 40 characters fit in its 48 bytes.
    if (n > 40) return false;
    const char16_t* s = QStringView(text).utf16();
    const auto spazio = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto cifra = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // A character that no number holds settles the question at once: true with v empty means
    // "surely not a number". A non-ASCII character met first returns false instead, because
    // isDigit and isSpace in numberOf also accept characters outside ASCII.
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = s[k];
        if (c >= 0x80) return false;
        if (!(cifra(c) || c == u'.' || c == u',' || c == u'-' || spazio(c))) return true;
    }
    qsizetype i = 0, fine = n;
    while (i < fine && spazio(s[i])) ++i;
    while (fine > i && spazio(s[fine - 1])) --fine;
    char buf[48];
    int b = 0;
    if (i < fine && s[i] == u'-') {
        buf[b++] = '-';
        ++i;
    }
    const qsizetype primo = i;
    while (i < fine && cifra(s[i])) buf[b++] = char(s[i++]);
    // No digit where the integer part starts: "", "-" or ",50". The last one is a number for the
    // pattern, whose integer part is optional, so the decision is left to it.
    if (i == primo) return false;
    if (i < fine && s[i] == u'.') {
        // Thousands: one to three digits, then groups of three.
        if (i - primo > 3) return true;
        // Each dot must be followed by three digits, and the dots are not copied: "1.234,50"
        // leaves "1234.50" in buf, while "12.34" stops at the missing third digit and is no
        // number.
        while (i < fine && s[i] == u'.') {
            ++i;
            for (int k = 0; k < 3; ++k, ++i) {
                if (i >= fine || !cifra(s[i])) return true;
                buf[b++] = char(s[i]);
            }
        }
        // A fourth digit after a group, as in "1.2345", makes the text no number.
        if (i < fine && cifra(s[i])) return true;
    }
    if (i < fine && s[i] == u',') {
        ++i;
        const qsizetype decimali = i;
        buf[b++] = '.';
        while (i < fine && cifra(s[i])) buf[b++] = char(s[i++]);
        if (i == decimali) return true;
    }
    if (i != fine) return true;
    double d = 0;
    const auto [fin, err] = std::from_chars(buf, buf + b, d);
    if (err != std::errc() || fin != buf + b) return false;
    v = d;
    return true;
}

// A text read as a number with the Italian separators ("1.234,50", "-3"), or none.
std::optional<double> numberOf(const QString& text) {
    // True from the quick reader is final, also when v is empty; the rest runs just for the texts
    // it could not settle.
    if (std::optional<double> v; numeroAscii(text, v)) return v;
    // Most texts that are no number fail at a character no number holds, without the pattern.
    for (const QChar c : text)
        if (!(c.isDigit() || c == u'.' || c == u',' || c == u'-' || c.isSpace())) return std::nullopt;
    static const QRegularExpression re(QStringLiteral("^\\s*-?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d+)?\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || !re.match(t).hasMatch()) return std::nullopt;
    QString n = t;
    // The order matters: the thousands dots go first, then the comma becomes the decimal point.
    // Swapped, the new decimal point would be removed too, and "1.234,50" would read as 123450
    // rather than 1234.5.
    n.remove(QLatin1Char('.'));
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// A plain amount mask: only "#" and "," before a single "0", then "." and "0"s or nothing
// ("###,###,##0.00", "0", "#,##0.00000"). Such a mask writes a number of at most 15
// digits in one text only, so a text already in that form is what formatting it again
// would give back. The analysis is checked against the formatter itself on a few values.
struct MascheraSemplice {
    // While it is -1, formatted() skips the giaFormattato shortcut and passes each number through
    // vb::Format.
    int decimali = -1;   // -1: not a plain mask
    bool gruppi = false;
};

// Whether t is the text a plain mask writes for some number of at most 15 digits.
bool giaFormattato(const QString& t, const MascheraSemplice& m) {
    // Scans the text once, left to right: sign, integer part with its groups, then exactly
    // m.decimali decimals. Anything left over makes it false. A wrong true would leave a text
    // unformatted in the grid, while a wrong false costs just one more formatting, so doubtful
    // texts are refused.
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool meno = n > 0 && t[0] == u'-';
    if (meno) ++i;
    const auto cifra = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    // cifre counts the digits seen so far and gruppo those since the last dot; they are equal as
    // long as no dot has been met, which is how the first group is told from the later ones.
    int cifre = 0, gruppo = 0;
    bool tuttiZero = true;
    const qsizetype inizio = i;
    // The first group may have one to three digits, the later ones exactly three. In "1.23.456"
    // the second dot finds gruppo 2 and cifre 3, so the loop stops there and the final i == n test
    // fails. With groups in the mask "1234" fails at its fourth digit.
    for (; i < n; ++i) {
        if (cifra(i)) {
            tuttiZero = tuttiZero && t[i] == u'0';
            ++cifre;
            ++gruppo;
            if (m.gruppi && gruppo > 3) return false;
        } else if (m.gruppi && t[i] == u'.' && gruppo > 0 && (cifre == gruppo || gruppo == 3)) {
            gruppo = 0;
        } else {
            break;
        }
    }
    if (cifre == 0 || gruppo == 0) return false;                   // no digits, or ending in "."
    if (m.gruppi && cifre > gruppo && gruppo != 3) return false;   // short last group
    if (t[inizio] == u'0' && cifre > 1) return false;             // leading zero
    if (m.decimali > 0) {
        if (i >= n || t[i] != u',') return false;
        ++i;
        for (int k = 0; k < m.decimali; ++k, ++i) {
            if (!cifra(i)) return false;
            tuttiZero = tuttiZero && t[i] == u'0';
            ++cifre;
        }
    }
    // More than 15 digits may not survive a double unchanged, and a negative zero such as "-0,00"
    // is not taken as already formatted; both go on to the formatter.
    return i == n && cifre <= 15 && !(meno && tuttiZero);
}

// Returns the default, with decimali -1, for a mask it does not recognise in full. "#,##0.00"
// splits at the dot into "#,##0" and "00", which gives gruppi true and decimali 2.
MascheraSemplice analizzaMaschera(const QString& mask) {
    MascheraSemplice m;
    const qsizetype punto = mask.indexOf(u'.');
    const QString intera = punto < 0 ? mask : mask.left(punto);
    if (intera.isEmpty() || !intera.endsWith(u'0') || intera.startsWith(u',') || intera.contains(QLatin1String(",,")))
        return {};
    // The last character, already known to be "0", is left out of the loop, so a second "0" in the
    // integer part, as in "00", refuses the mask.
    for (qsizetype k = 0; k + 1 < intera.size(); ++k)
        if (intera[k] != u'#' && intera[k] != u',') return {};
    int decimali = 0;
    if (punto >= 0) {
        const QString dec = mask.mid(punto + 1);
        if (dec.isEmpty() || dec.count(u'0') != dec.size()) return {};
        decimali = int(dec.size());
    }
    m.decimali = decimali;
    m.gruppi = intera.contains(u',');
    // Each sample must come out in a form giaFormattato accepts and must give the same text again
    // after being read back by numberOf. One that does not turns the shortcut off for the mask, so
    // a formatter that behaves differently costs speed and not correctness.
    for (const double v : {1234567.891, -0.5, 12.0, 0.0, -9876543210.125}) {
        const QString atteso = vb::Format(Variant(v), mask);
        if (!giaFormattato(atteso, m) || vb::Format(Variant(numberOf(atteso).value_or(0.5)), mask) != atteso) return {};
    }
    return m;
}

// A text read as a date "dd/mm/yyyy", with a time "hh:mm" or "hh:mm:ss" or
// without, as seconds from a fixed origin; none for any other text.
std::optional<double> dateOf(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // The text has day, month, year and QDate takes year, month, day, hence the reversed captures.
    // The pattern checks just the count of digits: "31/02/2024" passes it and is refused by
    // isValid.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    int secondi = 0;
    if (m.hasCaptured(4)) {
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!t.isValid()) return std::nullopt;
        secondi = t.msecsSinceStartOfDay() / 1000;
    }
    // Days and time share one unit, so two results compare as moments: 02:00 on a day is its
    // midnight plus 7200, and still below the next midnight, which is plus 86400.
    return double(d.toJulianDay()) * 86400.0 + secondi;
}

} // namespace

// The grid's cells: texts by column, so a row costs its strings and nothing more;
// colours only for the cells given one. The heading's texts are the columns' own.
class FlexGridModel : public QAbstractTableModel {
public:
    // Between changes, celle has m_righe entries in each column and m_stili has as many, so one
    // row number indexes them all. A method that adds, removes or moves rows must treat every
    // column and the styles alike.
    struct Colonna {
        std::vector<QString> celle;
        QString intestazione;
        int allineamento = FlexGrid::flexAlignGeneral;
        QString formato;
        // Derived from formato and set together with it in setColFormat; formatted() relies on the
        // two agreeing.
        MascheraSemplice semplice;
        bool booleana = false;
        bool data = false;   // sorted as dates
    };
    // What a cell has of its own: colours and a picture.
    struct Stile {
        // An invalid colour or a null icon means the cell has none of its own and the grid's look
        // applies.
        QColor testo, sfondo;
        QIcon immagine;
        bool vuoto() const { return !testo.isValid() && !sfondo.isValid() && immagine.isNull(); }
    };
    // What the cells of a row have of their own, by column: nothing for most rows,
    // one block for a coloured row.
    using StiliRiga = std::vector<std::pair<int, Stile>>;

    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_righe; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_colonne.size()); }

    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return {};
        const Colonna& col = m_colonne[size_t(i.column())];
        switch (role) {
        case Qt::DisplayRole:
            // A Boolean column gives no display text, so that just its check box is drawn; the
            // text underneath is still there for EditRole, sorting and TextMatrix.
            if (col.booleana) return {};
            return col.celle[size_t(i.row())];
        case Qt::EditRole: return col.celle[size_t(i.row())];
        case Qt::CheckStateRole:
            if (!col.booleana) return {};
            return FlexGrid::TestoVero(col.celle[size_t(i.row())]) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole: {
            Qt::Alignment a = Qt::AlignVCenter;
            switch (col.allineamento) {
            case FlexGrid::flexAlignLeftCenter: a |= Qt::AlignLeft; break;
            case FlexGrid::flexAlignCenterCenter: a |= Qt::AlignHCenter; break;
            case FlexGrid::flexAlignRightCenter: a |= Qt::AlignRight; break;
            // General alignment goes by the content of each cell: "1.234,50" goes to the right and
            // "abc" to the left, even within one column.
            default: a |= numberOf(col.celle[size_t(i.row())]) ? Qt::AlignRight : Qt::AlignLeft; break;
            }
            return int(a);
        }
        case Qt::DecorationRole:
            if (const Stile* c = colori(i.row(), i.column()); c && !c->immagine.isNull()) return c->immagine;
            return {};
        case Qt::ForegroundRole:
            if (const Stile* c = colori(i.row(), i.column()); c && c->testo.isValid()) return QBrush(c->testo);
            return {};
        case Qt::BackgroundRole:
            if (const Stile* c = colori(i.row(), i.column()); c && c->sfondo.isValid()) return QBrush(c->sfondo);
            // Reached when the cell has no background of its own, so a cell colour wins over the
            // fixed one. m_fixedRows counts the heading, which is not a model row, hence the
            // shift: with one heading and m_fixedRows 2, model row 0 is fixed.
            if ((i.row() + m_grid->headerRows() < m_grid->m_fixedRows || i.column() < m_grid->m_fixedCols) &&
                m_grid->m_backFixed.isValid())
                return QBrush(m_grid->m_backFixed);
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= int(m_colonne.size())) return QAbstractTableModel::headerData(section, o, role);
        if (role == Qt::DisplayRole) return m_colonne[size_t(section)].intestazione;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override {
        if (!i.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const bool fixed = i.row() + m_grid->headerRows() < m_grid->m_fixedRows || i.column() < m_grid->m_fixedCols;
        if (m_grid->m_editable && !fixed) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole) return false;
        // Stores the text as it comes, without the column's mask. The delegate calls this after
        // commitEdit has accepted the text.
        m_colonne[size_t(i.column())].celle[size_t(i.row())] = v.toString();
        Q_EMIT dataChanged(i, i);
        return true;
    }

    // ---- For the grid ----
    Colonna& colonna(int c) { return m_colonne[size_t(c)]; }
    const Colonna& colonna(int c) const { return m_colonne[size_t(c)]; }
    const QString& testo(int r, int c) const { return m_colonne[size_t(c)].celle[size_t(r)]; }
    void impostaTesto(int r, int c, const QString& t) {
        m_colonne[size_t(c)].celle[size_t(r)] = t;
        const QModelIndex i = index(r, c);
        Q_EMIT dataChanged(i, i);
    }
    void impostaIntestazione(int c, const QString& t) {
        m_colonne[size_t(c)].intestazione = t;
        Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
    }

    // The same gap is opened at r in the columns and in the styles, between the begin and end
    // calls that let the views adjust their indexes. The guard is needed because beginInsertRows
    // must not be given a last row before the first.
    void inserisciRighe(int r, int quante) {
        if (quante <= 0) return;
        beginInsertRows({}, r, r + quante - 1);
        for (Colonna& c : m_colonne) c.celle.insert(c.celle.begin() + r, size_t(quante), QString());
        m_stili.insert(m_stili.begin() + r, size_t(quante), StiliRiga());
        m_righe += quante;
        endInsertRows();
    }
    void togliRighe(int r, int quante) {
        if (quante <= 0) return;
        beginRemoveRows({}, r, r + quante - 1);
        for (Colonna& c : m_colonne) c.celle.erase(c.celle.begin() + r, c.celle.begin() + r + quante);
        m_stili.erase(m_stili.begin() + r, m_stili.begin() + r + quante);
        m_righe -= quante;
        endRemoveRows();
    }
    void impostaRighe(int n) {
        if (n > m_righe) inserisciRighe(m_righe, n - m_righe);
        else if (n < m_righe) togliRighe(n, m_righe - n);
    }
    // New columns get m_righe empty cells at once, to keep the columns equally long. On shrinking,
    // the styles of the lost columns are dropped as well; otherwise they would show up again on
    // columns added later.
    void impostaColonne(int n) {
        const int ora = int(m_colonne.size());
        if (n > ora) {
            beginInsertColumns({}, ora, n - 1);
            m_colonne.resize(size_t(n));
            for (int c = ora; c < n; ++c) m_colonne[size_t(c)].celle.resize(size_t(m_righe));
            endInsertColumns();
        } else if (n < ora) {
            beginRemoveColumns({}, n, ora - 1);
            m_colonne.resize(size_t(n));
            for (StiliRiga& st : m_stili) {
                st.erase(std::remove_if(st.begin(), st.end(), [n](const auto& k) { return k.first >= n; }), st.end());
                // erase keeps the vector's storage; swapping with a new one releases it, so that
                // an uncoloured row holds no memory block.
                if (st.empty()) StiliRiga().swap(st);
            }
            endRemoveColumns();
        }
    }
    // Rows appended from their cells, one insertion for them all; rows given to keep
    // have the cells of the columns without a format moved out of them.
    template <typename Righe>
    void accoda(Righe& righe) {
        // The constness of the argument decides: AppendRows with a const vector copies the cells,
        // the overload taking an rvalue lets them be moved out.
        constexpr bool sposta = !std::is_const_v<Righe>;
        if (righe.empty()) return;
        const int prima = m_righe;
        const int n = int(righe.size());
        beginInsertRows({}, prima, prima + n - 1);
        for (Colonna& col : m_colonne) {
            // Declared before cresci so that it remembers the old storage; its destructor, at the
            // end of this turn of the loop, sees whether the cells were moved. After this loop
            // each column has room for the new rows, and the push_back calls below do not
            // reallocate.
            const Spostamento s(col.celle, m_spostate);
            cresci(col.celle, size_t(prima + n));
        }
        // Column by column over a block of rows at a time: a pass of every column over
        // every row would read all the rows' cells again for each column, from memory
        // once they no longer fit the cache.
        constexpr size_t kBlocco = 256;
        // With 600 rows the blocks are 0-255, 256-511 and 512-599; within a block each column
        // takes its cells in row order, so the order in celle is the same as with a plain pass.
        for (size_t da = 0; da < righe.size(); da += kBlocco) {
            const size_t a = std::min(righe.size(), da + kBlocco);
            for (int c = 0; c < int(m_colonne.size()); ++c) {
                Colonna& col = m_colonne[size_t(c)];
                const bool formato = !col.formato.isEmpty();
                for (size_t i = da; i < a; ++i) {
                    auto& r = righe[i];
                    // A row shorter than the grid is filled up with empty cells, since each column
                    // must grow by one cell per row; cells beyond the last column are not read.
                    if (c >= r.size()) col.celle.emplace_back();
                    else if (formato) col.celle.push_back(m_grid->formatted(c, r.at(c)));
                    else if constexpr (sposta) col.celle.push_back(std::move(r[c]));
                    else col.celle.push_back(r.at(c));
                }
            }
        }
        // The new rows start with no style; resize keeps the entries of the earlier rows.
        m_stili.resize(size_t(prima + n));
        m_righe += n;
        endInsertRows();
    }
    // Rows appended from their columns' cells, moved in; one insertion for them all.
    void accodaColonne(std::vector<std::vector<QString>>&& colonne) {
        size_t n = 0;
        // The longest column given decides how many rows are added. Shorter ones are padded to it,
        // grid columns without a counterpart get empty cells, and columns beyond the grid's are
        // ignored. Given lengths 3 and 5, five rows are added.
        for (const auto& c : colonne) n = std::max(n, c.size());
        if (n == 0) return;
        const int prima = m_righe;
        beginInsertRows({}, prima, prima + int(n) - 1);
        for (int c = 0; c < int(m_colonne.size()); ++c) {
            Colonna& col = m_colonne[size_t(c)];
            std::vector<QString> vuota;
            std::vector<QString>& nuove = c < int(colonne.size()) ? colonne[size_t(c)] : vuota;
            nuove.resize(n);
            if (!col.formato.isEmpty())
                for (QString& t : nuove) t = m_grid->formatted(c, t);
            // An empty column takes over the whole vector, without moving a single string.
            // Otherwise the strings are moved one by one behind the present ones, after making
            // room and counting what that relocated.
            if (col.celle.empty()) {
                col.celle = std::move(nuove);
            } else {
                const Spostamento s(col.celle, m_spostate);
                cresci(col.celle, size_t(prima) + n);
                std::move(nuove.begin(), nuove.end(), std::back_inserter(col.celle));
            }
        }
        m_stili.resize(size_t(prima) + n);
        m_righe += int(n);
        endInsertRows();
    }
    // Overwrites the whole row: columns past the end of the list become empty. The row must
    // already exist, which is why AddItem and InsertRow insert it first. One signal covers the
    // row, and none is sent without columns, as there would be no valid index to name.
    void riempiRiga(int r, const QStringList& celle) {
        for (int c = 0; c < int(m_colonne.size()); ++c)
            m_colonne[size_t(c)].celle[size_t(r)] = c < celle.size() ? m_grid->formatted(c, celle.at(c)) : QString();
        if (!m_colonne.empty()) Q_EMIT dataChanged(index(r, 0), index(r, int(m_colonne.size()) - 1));
    }

    // Null when the cell has nothing of its own. The pointer goes into the row's vector, so it
    // holds just until the styles of that row or the rows themselves change.
    const Stile* colori(int r, int c) const {
        for (const auto& k : m_stili[size_t(r)])
            if (k.first == c) return &k.second;
        return nullptr;
    }
    // Room for the n cells of a range in a row that has none of its own yet.
    void riserva(int r, int n) {
        // Lets a newly coloured row get its block in one allocation instead of growing cell by
        // cell.
        StiliRiga& st = m_stili[size_t(r)];
        if (st.empty()) st.reserve(size_t(n));
    }
    // An invalid colour takes the cell's colour away, and creates no entry where there was none.
    // No signal is sent from here: setCellColor calls this cell by cell and then announces the
    // whole range once through coloriCambiati.
    void impostaColore(int r, int c, const QColor& colore, bool sfondo) {
        StiliRiga& st = m_stili[size_t(r)];
        const auto it = std::find_if(st.begin(), st.end(), [c](const auto& k) { return k.first == c; });
        if (it == st.end()) {
            if (!colore.isValid()) return;
            Stile& k = st.emplace_back(c, Stile()).second;
            (sfondo ? k.sfondo : k.testo) = colore;
            return;
        }
        (sfondo ? it->second.sfondo : it->second.testo) = colore;
        // May erase the entry, so the iterator must not be used after it.
        togliSeVuoto(st, it);
    }
    void impostaImmagine(int r, int c, const QIcon& immagine) {
        StiliRiga& st = m_stili[size_t(r)];
        auto it = std::find_if(st.begin(), st.end(), [c](const auto& k) { return k.first == c; });
        if (it == st.end()) {
            if (immagine.isNull()) return;
            st.emplace_back(c, Stile());
            it = st.end() - 1;
        }
        it->second.immagine = immagine;
        togliSeVuoto(st, it);
        const QModelIndex i = index(r, c);
        Q_EMIT dataChanged(i, i, {Qt::DecorationRole});
    }
    void coloriCambiati(int r1, int c1, int r2, int c2) {
        // An empty range is normal here: setCellColor on the heading alone ends up with r1 beyond
        // r2.
        if (r1 <= r2 && c1 <= c2) Q_EMIT dataChanged(index(r1, c1), index(r2, c2), {Qt::ForegroundRole, Qt::BackgroundRole});
    }

    // The rows in a new order (ordine[i]: the old row that goes to i).
    void riordina(const std::vector<int>& ordine) {
        // The order must hold each old row exactly once. The strings and styles are moved rather
        // than copied, so a row named twice would arrive empty the second time and a missing one
        // would be lost.
        Q_EMIT layoutAboutToBeChanged();
        const QModelIndexList vecchi = persistentIndexList();
        // The inverse of the order: with {2, 0, 1}, old row 2 goes to 0, old row 0 to 1 and old
        // row 1 to 2, so nuovaDi is {1, 2, 0}.
        std::vector<int> nuovaDi(ordine.size());
        for (size_t i = 0; i < ordine.size(); ++i) nuovaDi[size_t(ordine[i])] = int(i);
        for (Colonna& col : m_colonne) {
            std::vector<QString> v(col.celle.size());
            for (size_t i = 0; i < ordine.size(); ++i) v[i] = std::move(col.celle[size_t(ordine[i])]);
            col.celle = std::move(v);
        }
        std::vector<StiliRiga> st(m_stili.size());
        for (size_t i = 0; i < ordine.size(); ++i) st[i] = std::move(m_stili[size_t(ordine[i])]);
        m_stili = std::move(st);
        QModelIndexList nuovi;
        nuovi.reserve(vecchi.size());
        // Selection and current cell are kept by the view as persistent indexes; mapping them
        // makes them follow their rows instead of staying at the old positions. It has to happen
        // before layoutChanged.
        for (const QModelIndex& i : vecchi) nuovi << index(nuovaDi[size_t(i.row())], i.column());
        changePersistentIndexList(vecchi, nuovi);
        Q_EMIT layoutChanged();
    }

    qint64 celleSpostate() const { return m_spostate; }

private:
    // An entry with neither colours nor picture must not remain: sizeHint takes the presence of an
    // entry as a cell with a look of its own, and leaves the cache for it.
    static void togliSeVuoto(StiliRiga& st, StiliRiga::iterator it) {
        if (!it->second.vuoto()) return;
        st.erase(it);
        if (st.empty()) StiliRiga().swap(st);
    }
    // Room for `n` cells: at least twice the room there was, so that rows appended a few
    // at a time move the earlier ones a bounded number of times (an exact reserve moves
    // them all at every append).
    static void cresci(std::vector<QString>& celle, size_t n) {
        // Asked for 101 cells with room for 100, it reserves 200; asked for 500, it reserves 500.
        if (n > celle.capacity()) celle.reserve(std::max(n, 2 * celle.capacity()));
    }
    // Counts the cells an append moved to new storage.
    struct Spostamento {
        Spostamento(const std::vector<QString>& c, qint64& conto) : celle(c), dati(c.data()), prima(c.size()), n(conto) {}
        ~Spostamento() {
            if (celle.data() != dati) n += qint64(prima);
        }
        const std::vector<QString>& celle;
        const QString* dati;
        size_t prima;
        qint64& n;
    };

    FlexGrid* m_grid;
    qint64 m_spostate = 0;
    std::vector<Colonna> m_colonne;
    int m_righe = 0;
    std::vector<StiliRiga> m_stili;   // per row
};

class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    // A Boolean cell: its check box alone, centred in the cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Just Boolean columns answer this role, so an invalid value means an ordinary cell.
        const QVariant stato = index.data(Qt::CheckStateRole);
        if (!stato.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QStyle* st = o.widget ? o.widget->style() : QApplication::style();
        QStyleOptionViewItem c = o;
        // Measured while the option still has its check indicator; after the flag is cleared below
        // the style would have no box to place. The size is the style's own, and just the position
        // changes.
        c.rect = st->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, o.widget);
        c.rect.moveCenter(option.rect.center());
        c.state = (c.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus)) |
                  (stato.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        // Without indicator and text the style draws what is left of the item, such as its
        // background and selection; the box then goes on top.
        o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        o.text.clear();
        st->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        st->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &c, painter, o.widget);
    }
    // While AutoSize measures a column: a cell with no colour nor picture of its own is
    // measured from its text alone, so each text of the column is measured once.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cache is keyed by text alone, so it serves just cells whose size depends on nothing
        // else: those of this grid's model without an entry in the styles. Outside AutoSize
        // m_misure is null and Qt measures as usual.
        if (!m_misure || index.model() != m_grid->m_model || m_grid->m_model->colori(index.row(), index.column()))
            return QStyledItemDelegate::sizeHint(option, index);
        const QString& testo = m_grid->m_model->testo(index.row(), index.column());
        if (const auto it = m_misure->constFind(testo); it != m_misure->constEnd()) return *it;
        const QSize s = QStyledItemDelegate::sizeHint(option, index);
        m_misure->insert(testo, s);
        return s;
    }
    void setMisure(QHash<QString, QSize>* misure) { m_misure = misure; }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (!le) { QStyledItemDelegate::setModelData(editor, model, index); return; }
        QString text = le->text();
        const int row = index.row() + m_grid->headerRows();
        // ValidateEdit is raised in here and may replace the text or refuse it; when refused, the
        // cell keeps its old text. AfterEdit comes after the model has the new text, so its
        // handlers read the new value.
        if (!m_grid->commitEdit(row, index.column(), text)) return;
        model->setData(index, text, Qt::EditRole);
        Q_EMIT m_grid->AfterEdit(row, index.column());
    }

private:
    FlexGrid* m_grid;
    QHash<QString, QSize>* m_misure = nullptr;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(new FlexGridModel(this)) {
    // Must come before the connection to selectionModel() below, because setModel gives the view a
    // new selection model.
    setModel(m_model);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new FlexGridDelegate(this));
    setWordWrap(false);
    m_model->impostaColonne(2);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FlexGrid::onHeaderClicked);
    // Presses on the heading go to the header's viewport and do not reach the grid's
    // mousePressEvent; eventFilter picks them up from there.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                onCurrentCellChanged(now.row(), now.column(), before.row(), before.column());
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { Q_EMIT GridClick(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Q_EMIT GridDblClick(); });
    m_typeAheadClock.start();
    // Tab goes on to the next control, as on the grids of the other program
    // windows: the keyboard never stays trapped among the cells.
    setTabKeyNavigation(false);
    // The highlighted row shows also when the grid has not the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

double FlexGrid::TwipsPerPixel() {
    // Column widths scale with the program's font as the windows' positions do.
    return 1.0 / client::modRavoClient::ScalaTwip();
}

int FlexGrid::rowCount() const { return m_model->rowCount(); }
int FlexGrid::columnCount() const { return m_model->columnCount(); }

void FlexGrid::setCurrentCell(int row, int col) {
    // A negative row or column gives the invalid index, which leaves the grid with no current
    // cell.
    setCurrentIndex(row < 0 || col < 0 ? QModelIndex() : m_model->index(row, col));
}

void FlexGrid::setCurrentCell(int row, int col, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(row < 0 || col < 0 ? QModelIndex() : m_model->index(row, col), command);
}

// ---- Shape ----

int FlexGrid::Rows() const { return rowCount() + headerRows(); }

// The count includes the heading: with one heading row, setRows(5) leaves four model rows. Rows
// are added or cut at the end.
void FlexGrid::setRows(int rows) { m_model->impostaRighe(std::max(0, rows - headerRows())); }

int FlexGrid::Cols() const { return columnCount(); }

void FlexGrid::setCols(int cols) {
    m_model->impostaColonne(std::max(0, cols));
    // Keeps the remembered column within the grid; with no columns left it becomes 0.
    if (m_col >= cols) m_col = std::max(0, cols - 1);
}

void FlexGrid::setFixedRows(int n) {
    // Just the step between having a heading and having none moves any texts. From 1 to 2 fixed
    // rows the heading stays one row, and the second fixed row is an ordinary model row that
    // flags() and edit() lock.
    const int before = headerRows();
    m_fixedRows = std::max(0, n);
    const int after = headerRows();
    if (before == after) return;
    if (after == 1) {
        // The first data row becomes the heading.
        if (rowCount() > 0) {
            for (int c = 0; c < columnCount(); ++c) m_model->impostaIntestazione(c, m_model->testo(0, c));
            m_model->togliRighe(0, 1);
        }
        horizontalHeader()->show();
    } else {
        // The reverse of the case above: the captions become the texts of a new first row, so row
        // 0 reads the same through TextMatrix before and after.
        m_model->inserisciRighe(0, 1);
        for (int c = 0; c < columnCount(); ++c) m_model->impostaTesto(0, c, m_model->colonna(c).intestazione);
        horizontalHeader()->hide();
    }
}

void FlexGrid::setFixedCols(int n) {
    m_fixedCols = std::max(0, n);
    viewport()->update();
}

// ---- Cells ----

QString FlexGrid::TextMatrix(int row, int col) const {
    if (row < 0 || col < 0 || col >= columnCount() || row >= Rows())
        throw std::out_of_range("FlexGrid: subscript out of range");
    // Row 0 is the caption while there is a heading; the model's rows follow, so row 1 is then
    // model row 0.
    return row < headerRows() ? m_model->colonna(col).intestazione : m_model->testo(tableRow(row), col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || col >= columnCount() || row >= Rows())
        throw std::out_of_range("FlexGrid: subscript out of range");
    // Captions are stored as they are, cell texts go through the column's mask.
    if (row < headerRows()) m_model->impostaIntestazione(col, text);
    else m_model->impostaTesto(tableRow(row), col, formatted(col, text));
}

void FlexGrid::AddItem(const QString& itemText, int index) {
    // A tab anywhere makes tabs the separator, and a "|" in such a text is then plain content.
    const QStringList parts = itemText.contains(QLatin1Char('\t')) ? itemText.split(QLatin1Char('\t'))
                                                                  : itemText.split(QLatin1Char('|'));
    // With one heading row, index 1 becomes model row 0, index Rows() lands after the last row,
    // and a negative or larger index appends too. An index within the heading would also append,
    // but the next line sends it to the first data row.
    int r = (index < headerRows() || index > Rows() || index < 0) ? rowCount() : tableRow(index);
    if (index >= 0 && index < headerRows()) r = 0;
    m_model->inserisciRighe(r, 1);
    m_model->riempiRiga(r, parts);
}

int FlexGrid::InsertRow(const QStringList& cells, int index) {
    // Here an index within the heading appends, unlike in AddItem. The result counts the heading:
    // with one heading and three data rows, index 2 inserts at model row 1 and returns 2, while
    // index -1 inserts at 3 and returns 4.
    const int r = (index < headerRows() || index >= Rows()) ? rowCount() : tableRow(index);
    m_model->inserisciRighe(r, 1);
    m_model->riempiRiga(r, cells);
    return r + headerRows();
}

void FlexGrid::AppendRows(const std::vector<QStringList>& rows) { m_model->accoda(rows); }

// Inside the function the named parameter is a non-const lvalue, so accoda is instantiated with a
// non-const type and moves the cells out.
void FlexGrid::AppendRows(std::vector<QStringList>&& rows) { m_model->accoda(rows); }

void FlexGrid::AppendColumns(std::vector<std::vector<QString>>&& columns) { m_model->accodaColonne(std::move(columns)); }

qint64 FlexGrid::RelocatedCells() const { return m_model->celleSpostate(); }

void FlexGrid::RemoveItem(int row) {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    m_model->togliRighe(tableRow(row), 1);
}

// Removes the data rows; columns, captions, formats and alignments stay.
void FlexGrid::Clear() { m_model->impostaRighe(0); }

void FlexGrid::EditCell(int row, int col) {
    if (row < headerRows() || row >= Rows() || col < 0 || col >= columnCount())
        throw std::out_of_range("FlexGrid: subscript out of range");
    // Qt's one-argument edit() calls the virtual edit() with AllEditTriggers, so the fixed-cell
    // check and BeforeEdit of this class still apply.
    QAbstractItemView::edit(m_model->index(tableRow(row), col));
}

// ---- Current cell ----

int FlexGrid::Row() const {
    const int r = currentRow();
    // With no current cell the heading, when there is one, counts as the current row.
    if (r < 0) return headerRows() ? 0 : -1;
    return r + headerRows();
}

void FlexGrid::setRow(int row) {
    if (row < headerRows()) {
        // Going to the heading means having no current cell. m_syncing silences
        // onCurrentCellChanged in the meantime, so that RowColChange is raised once, and after
        // m_captionSelected has its new value.
        m_syncing = true;
        setCurrentCell(-1, -1);
        clearSelection();
        m_syncing = false;
        m_captionSelected = headerRows() > 0;
        Q_EMIT RowColChange();
        return;
    }
    if (row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    m_captionSelected = false;
    // Stays in the remembered column, limited to the last one there is. RowColChange then comes
    // from onCurrentCellChanged if the current cell really changes.
    setCurrentCell(tableRow(row), std::min(m_col, std::max(0, columnCount() - 1)));
}

// The scroll bar's value can be read as a row number because the constructor sets vertical
// scrolling per item.
int FlexGrid::TopRow() const { return verticalScrollBar()->value() + headerRows(); }

void FlexGrid::setTopRow(int row) {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    // Rows just added are laid out later: the scroll range would still be the old
    // rows', and the value clamped to it.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(tableRow(row));
}

// ---- Selection ----

bool FlexGrid::IsSelected(int row) const {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    return selectionModel()->rowIntersectsSelection(tableRow(row), QModelIndex());
}

void FlexGrid::setIsSelected(int row, bool on) {
    if (row < headerRows() || row >= Rows()) throw std::out_of_range("FlexGrid: subscript out of range");
    if (columnCount() == 0) return;
    const int r = tableRow(row);
    // Adds or removes this one row and leaves the others as they are; the current cell does not
    // move.
    const QItemSelection sel(m_model->index(r, 0), m_model->index(r, columnCount() - 1));
    selectionModel()->select(sel, on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    if (on) m_captionSelected = false;
}

std::vector<int> FlexGrid::SelectedRows() const {
    // The set sorts the rows and drops duplicates, since the selection's ranges come in no fixed
    // order and several may touch the same row, for instance when single cells are selected.
    std::set<int> rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i) rows.insert(i + headerRows());
    return std::vector<int>(rows.begin(), rows.end());
}

int FlexGrid::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) return rows.front();
    // 0 stands for the heading and -1 for nothing selected; m_captionSelected tells them apart,
    // because the selection model knows no heading.
    return m_captionSelected ? 0 : -1;
}

// Takes heading rows as valid, so callers that go on to tableRow() must first exclude or skip
// them.
void FlexGrid::checkRange(int row1, int col1, int row2, int col2) const {
    if (row1 < 0 || row2 < 0 || col1 < 0 || col2 < 0 || row1 >= Rows() || row2 >= Rows() || col1 >= columnCount() ||
        col2 >= columnCount())
        throw std::out_of_range("FlexGrid: subscript out of range");
}

void FlexGrid::Select(int row1, int col1, int row2, int col2) {
    checkRange(row1, col1, row2, col2);
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    m_syncing = true;
    clearSelection();
    m_syncing = false;
    m_captionSelected = row1 < headerRows();
    // The heading cannot be in Qt's selection and is skipped: with one heading row, rows 0 to 3
    // select 1 to 3. A range of the heading alone goes through setRow(0).
    const int first = std::max(row1, headerRows());
    if (first > row2) {
        setRow(0);
        return;
    }
    m_col = col1;
    // NoUpdate moves the current cell without touching the selection, which is then set explicitly
    // to the range; otherwise the view's selection mode would decide what gets selected.
    setCurrentCell(tableRow(first), col1, QItemSelectionModel::NoUpdate);
    const bool rows = selectionBehavior() == QAbstractItemView::SelectRows;
    // When the grid selects by rows the range spans every column, whatever col1 and col2 say; col1
    // still gives the current column.
    const QItemSelection sel(m_model->index(tableRow(first), rows ? 0 : col1),
                             m_model->index(tableRow(row2), rows ? columnCount() - 1 : col2));
    selectionModel()->select(sel, QItemSelectionModel::Select);
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= columnCount()) throw std::out_of_range("FlexGrid: subscript out of range");
    m_col = col;
    // With a current row the signal comes from onCurrentCellChanged. Without one no current cell
    // changes, so it is raised here.
    if (currentRow() >= 0) setCurrentCell(currentRow(), col);
    else Q_EMIT RowColChange();
}

void FlexGrid::onCurrentCellChanged(int row, int col, int, int) {
    // Column -1, sent when the current cell goes away, is ignored, so the column is still known
    // when a row becomes current again. This runs even while m_syncing is set.
    if (col >= 0) m_col = col;
    if (m_syncing) return;
    if (row >= 0) m_captionSelected = false;
    Q_EMIT RowColChange();
}

// ---- Columns ----

int FlexGrid::ColWidth(int col) const { return int(columnWidth(col) * TwipsPerPixel() + 0.5); }

// Both directions round to the nearest whole, so a width may not read back exactly: at 15 twips
// per pixel, 1000 twips become 67 pixels and read as 1005.
void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, std::max(0, int(twips / TwipsPerPixel() + 0.5))); }

int FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= columnCount()) return int(flexAlignGeneral);
    return m_model->colonna(col).allineamento;
}

void FlexGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= columnCount()) return;
    m_model->colonna(col).allineamento = alignment;
    if (rowCount() > 0) Q_EMIT m_model->dataChanged(m_model->index(0, col), m_model->index(rowCount() - 1, col), {Qt::TextAlignmentRole});
}

int FlexGrid::ColDataType(int col) const {
    checkRange(0, col, 0, col);
    const auto& c = m_model->colonna(col);
    return c.booleana ? flexDTBoolean : c.data ? flexDTDate : flexDTString;
}

void FlexGrid::setColDataType(int col, int type) {
    checkRange(0, col, 0, col);
    // The two flags exclude each other, and a type other than these two clears both. The signal
    // names no roles, since a Boolean column changes its text as well as its check state.
    m_model->colonna(col).booleana = type == flexDTBoolean;
    m_model->colonna(col).data = type == flexDTDate;
    if (m_model->rowCount() > 0)
        Q_EMIT m_model->dataChanged(m_model->index(0, col), m_model->index(m_model->rowCount() - 1, col));
}

bool FlexGrid::TestoVero(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

namespace {
int tastiMaiuscole(Qt::KeyboardModifiers m) {
    // The keys add up as bits: Shift with Ctrl gives 3, Ctrl with Alt 6.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    m_mouseRow = i.isValid() ? i.row() + headerRows() : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
    // Raised before the base class handles the press, so a handler still finds the previous
    // current cell in Row() and gets the pressed one from the arguments. A press outside the cells
    // gives -1 for both.
    Q_EMIT MouseDown(int(e->button()), tastiMaiuscole(e->modifiers()), m_mouseRow, m_mouseCol);
    QTableView::mousePressEvent(e);
}

bool FlexGrid::eventFilter(QObject* o, QEvent* e) {
    // While the heading is shown it is reported as row 0, with -1 where no column is hit. The
    // event is not consumed, so sorting and resizing by the header go on working.
    if (o == horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress && headerRows() > 0) {
        auto* m = static_cast<QMouseEvent*>(e);
        m_mouseCol = horizontalHeader()->logicalIndexAt(m->position().toPoint());
        m_mouseRow = m_mouseCol >= 0 ? 0 : -1;
        Q_EMIT MouseDown(int(m->button()), tastiMaiuscole(m->modifiers()), m_mouseRow, m_mouseCol);
    }
    return QTableView::eventFilter(o, e);
}

QString FlexGrid::ColFormat(int col) const {
    if (col < 0 || col >= columnCount()) return QString();
    return m_model->colonna(col).formato;
}

void FlexGrid::setColFormat(int col, const QString& mask) {
    if (col < 0 || col >= columnCount()) throw std::out_of_range("FlexGrid: subscript out of range");
    m_model->colonna(col).formato = mask;
    // Must be set before the loop below, because formatted() reads both the mask and its analysis.
    // Removing a mask leaves the texts in the form it gave them.
    m_model->colonna(col).semplice = mask.isEmpty() ? MascheraSemplice{} : analizzaMaschera(mask);
    if (mask.isEmpty()) return;
    for (QString& t : m_model->colonna(col).celle) t = formatted(col, t);
    if (rowCount() > 0) Q_EMIT m_model->dataChanged(m_model->index(0, col), m_model->index(rowCount() - 1, col));
}

// A number of the column formatted with its mask; other text as it is.
QString FlexGrid::formatted(int col, const QString& text) const {
    const auto& colonna = m_model->colonna(col);
    const QString& mask = colonna.formato;
    if (mask.isEmpty()) return text;
    // The services write amounts already in the column's form: those are kept as they are.
    if (colonna.semplice.decimali >= 0 && giaFormattato(text, colonna.semplice)) return text;
    if (text.trimmed().isEmpty()) return text;
    // Text that is no number is kept, so "n.d." stays in an amount column. With mask "#,##0.00",
    // "1234,5" is read as 1234.5 and goes to vb::Format.
    const std::optional<double> n = numberOf(text);
    if (!n) return text;
    return vb::Format(Variant(*n), mask);
}

QColor FlexGrid::ColoreVB(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

void FlexGrid::setCellColor(int row1, int col1, int row2, int col2, const QColor& c, bool back) {
    checkRange(row1, col1, row2, col2);
    // The corners may come in either order, and heading rows are cut off. For the heading alone r1
    // ends up greater than r2, and neither the loop nor the signal does anything.
    const int r1 = std::max(std::min(row1, row2), headerRows()), r2 = std::max(row1, row2);
    const int c1 = std::min(col1, col2), c2 = std::max(col1, col2);
    for (int r = r1; r <= r2; ++r) {
        // Room is reserved just when a colour is being set; taking colours away adds no entries.
        if (c.isValid()) m_model->riserva(tableRow(r), c2 - c1 + 1);
        for (int col = c1; col <= c2; ++col) m_model->impostaColore(tableRow(r), col, c, back);
    }
    m_model->coloriCambiati(tableRow(r1), c1, tableRow(r2), c2);
}

void FlexGrid::setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c) {
    setCellColor(row1, col1, row2, col2, c, false);
}

void FlexGrid::setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c) {
    setCellColor(row1, col1, row2, col2, c, true);
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    checkRange(row, col, row, col);
    const FlexGridModel::Stile* k = row < headerRows() ? nullptr : m_model->colori(tableRow(row), col);
    return k && k->testo.isValid() ? k->testo : palette().color(QPalette::Text);
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    checkRange(row, col, row, col);
    // Follows the model's BackgroundRole: the cell's own colour, then the fixed one, then the
    // palette's base.
    if (row >= headerRows()) {
        if (const FlexGridModel::Stile* k = m_model->colori(tableRow(row), col); k && k->sfondo.isValid()) return k->sfondo;
        if ((row < m_fixedRows || col < m_fixedCols) && m_backFixed.isValid()) return m_backFixed;
    }
    return palette().color(QPalette::Base);
}

void FlexGrid::setCellPicture(int row, int col, const QIcon& picture) {
    checkRange(row, col, row, col);
    if (row < headerRows()) throw std::out_of_range("FlexGrid: the heading holds no picture");
    m_model->impostaImmagine(tableRow(row), col, picture);
}

QIcon FlexGrid::CellPicture(int row, int col) const {
    checkRange(row, col, row, col);
    if (row < headerRows()) return {};
    const FlexGridModel::Stile* k = m_model->colori(tableRow(row), col);
    return k ? k->immagine : QIcon();
}

void FlexGrid::AutoSize(int col1, int col2) {
    // A negative second column means the first one alone.
    if (col2 < 0) col2 = col1;
    auto* delegato = dynamic_cast<FlexGridDelegate*>(itemDelegate());
    QHash<QString, QSize> misure;
    // Takes the cache away from the delegate however the function is left. Being declared after
    // misure, it is destroyed first, so the delegate does not keep a pointer to a hash that is
    // gone.
    struct Fine {
        FlexGridDelegate* d;
        ~Fine() { if (d) d->setMisure(nullptr); }
    } fine{delegato};
    for (int c = col1; c <= col2 && c < columnCount(); ++c) {
        // A column's texts measured once each (the sizes hold for one column's cells).
        misure.clear();
        if (delegato) delegato->setMisure(&misure);
        resizeColumnToContents(c);
        // The caption is measured apart, with 16 pixels of margin, and can just widen the column
        // that the cells asked for.
        const int hw = fontMetrics().horizontalAdvance(m_model->colonna(c).intestazione) + 16;
        if (columnWidth(c) < hw) setColumnWidth(c, hw);
    }
}

void FlexGrid::SortByColumn(int col, bool ascending) {
    if (col < 0 || col >= columnCount() || rowCount() < 2) return;
    const int n = rowCount();
    const int curRow = currentRow();
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    const std::vector<QString>& key = m_model->colonna(col).celle;
    const bool date = m_model->colonna(col).data;
    // Each text is parsed once here instead of at each comparison. As numbers "9" comes before
    // "10", which as texts would be the other way round; in a date column "02/01/2024" comes after
    // "31/12/2023".
    std::vector<std::optional<double>> numeri(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) numeri[size_t(i)] = date ? dateOf(key[size_t(i)]) : numberOf(key[size_t(i)]);
    // The rows themselves stay put while their numbers are sorted, so key and numeri can still be
    // indexed by the old row. The sort is stable: rows that compare equal keep their present
    // order, so sorting by one column and then by another leaves the first as the secondary order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& na = numeri[size_t(a)];
        const auto& nb = numeri[size_t(b)];
        int cmp;
        if (na && nb) cmp = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        else if (na != nb && (na || nb)) cmp = na ? -1 : 1;   // values before text
        else cmp = QString::compare(key[size_t(a)], key[size_t(b)], Qt::CaseInsensitive);
        // Descending tests cmp > 0 rather than negating the ascending answer: negation would make
        // equal rows each come before the other, which std::stable_sort does not allow. Descending
        // also puts texts before values.
        return ascending ? cmp < 0 : cmp > 0;
    });
    // Finds where the current row went, so that the same record stays current after the sort. With
    // no current row curRow is -1, matches nothing, and no cell is made current.
    int newCur = -1;
    for (int r = 0; r < n; ++r)
        if (order[size_t(r)] == curRow) newCur = r;
    m_model->riordina(order);
    if (newCur >= 0) setCurrentCell(newCur, m_col);
    m_sortCol = col;
    m_sortAscending = ascending;
    Q_EMIT AfterSort(col, ascending);
}

void FlexGrid::onHeaderClicked(int section) {
    m_col = section;
    if (!m_explorerBar) { Q_EMIT RowColChange(); return; }
    // The first click on a column sorts it ascending and the next one descending; a click on
    // another column starts again from ascending.
    const bool asc = !(m_sortCol == section && m_sortAscending);
    SortByColumn(section, asc);
}

// ---- Behaviour and look ----

void FlexGrid::setEditable(bool on) {
    m_editable = on;
    // Sets just how an edit may start; which cells accept one is decided by flags() and edit().
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
    viewport()->update();
}

void FlexGrid::setSelectionModeSetting(int mode) {
    switch (mode) {
    case flexSelectionFree:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case flexSelectionListBox:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    default:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    }
}

void FlexGrid::setBackColorFixed(const QColor& c) {
    m_backFixed = c;
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(c.name()));
    viewport()->update();
}

void FlexGrid::setBackColorAlternate(const QColor& c) {
    m_backAlternate = c;
    // An invalid colour switches the alternating rows off.
    setAlternatingRowColors(c.isValid());
    applyPalette();
}

void FlexGrid::setBackColorBkg(const QColor& c) {
    m_backBkg = c;
    applyPalette();
}

void FlexGrid::applyPalette() {
    QPalette p = palette();
    if (m_backAlternate.isValid()) p.setColor(QPalette::AlternateBase, m_backAlternate);
    if (m_backBkg.isValid()) p.setColor(QPalette::Window, m_backBkg);
    setPalette(p);
    if (m_backBkg.isValid()) {
        // The area beyond the cells belongs to the viewport, which is a widget with a palette of
        // its own, so the colour is set there too.
        viewport()->setAutoFillBackground(true);
        QPalette vp = viewport()->palette();
        vp.setColor(QPalette::Window, m_backBkg);
        viewport()->setPalette(vp);
    }
}

// A disabled grid shows grey like the other disabled controls; the captions follow its font.
void FlexGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        QPalette p = viewport()->palette();
        // Taken from the Active group, so it does not depend on the Disabled colours that are
        // about to be replaced. The viewport and the grid each get it, and setPalette raises a
        // palette change rather than another EnabledChange, so this does not call itself.
        const QColor grigio = palette().color(QPalette::Active, QPalette::Window);
        p.setColor(QPalette::Disabled, QPalette::Base, grigio);
        p.setColor(QPalette::Disabled, QPalette::Window, grigio);
        p.setColor(QPalette::Disabled, QPalette::AlternateBase, grigio);
        viewport()->setPalette(p);
        QPalette g = palette();
        g.setColor(QPalette::Disabled, QPalette::Base, grigio);
        g.setColor(QPalette::Disabled, QPalette::AlternateBase, grigio);
        setPalette(g);
    }
    // The captions take the grid's face, also where a window gave every child its own
    // font first: a wider one cuts them at the columns' widths.
    if (e->type() == QEvent::FontChange) horizontalHeader()->setFont(font());
    QTableView::changeEvent(e);
}

// ---- Editing ----

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!m_editable || !index.isValid()) return false;
    // AllEditTriggers marks a call from the program, as by EditCell, and passes whatever triggers
    // are set; a user's action must be among those setEditable enabled.
    if (trigger != QAbstractItemView::AllEditTriggers && !(editTriggers() & trigger)) return false;
    const int row = index.row() + headerRows();
    if (row < m_fixedRows || index.column() < m_fixedCols) return false;
    bool cancel = false;
    // Asked last, so handlers hear just of edits that would otherwise begin; setting cancel keeps
    // the editor from opening.
    Q_EMIT BeforeEdit(row, index.column(), cancel);
    if (cancel) return false;
    return QTableView::edit(index, trigger, event);
}

bool FlexGrid::commitEdit(int row, int col, QString& text) {
    // m_editText carries the text to the ValidateEdit handlers and back: what it holds afterwards
    // is what gets stored. After a cancel the caller's text is left alone.
    m_editText = text;
    bool cancel = false;
    Q_EMIT ValidateEdit(row, col, cancel);
    if (cancel) return false;
    text = m_editText;
    return true;
}

bool FlexGrid::ApriRigaConInvio() {
    if (!m_invioComeDoppioClic || m_editable || !isEnabled()) return false;
    const int r = Row();
    // Refuses the fixed rows and also the case of no current cell, since Row() then gives 0 with a
    // heading, which counts as fixed, or -1 without one.
    if (r < m_fixedRows || r >= Rows()) return false;
    Q_EMIT GridDblClick();
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    // Enter first gets the chance to act as a double click; if ApriRigaConInvio declines, the next
    // test passes the key on to the parent. Ctrl and Alt combinations skip the first step, and an
    // editable grid leaves Enter to QTableView.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && ApriRigaConInvio()) {
        e->accept();
        return;
    }
    // Enter is the window's key (OK of a list); the grid does not move on it.
    if (!m_editable && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) { e->ignore(); return; }
    QTableView::keyPressEvent(e);
}

void FlexGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    // The selection looks the same with and without the focus: a frame in the
    // highlight colour tells that the keys now go to the grid.
    if (!hasFocus()) return;
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the line, so the frame is drawn 1 pixel inside the edge to
    // be seen at its full width.
    p.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // The frame runs round the whole viewport, so all of it is repainted when the focus comes or
    // goes, not just the current cell.
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    viewport()->update();
}

void FlexGrid::keyboardSearch(const QString& search) {
    if (search.isEmpty() || rowCount() == 0) return;
    // restart() gives the time since the previous key: within m_typeAheadMs the keys add up to one
    // prefix, after a longer pause a new one starts.
    if (m_typeAheadClock.restart() > m_typeAheadMs) m_typeAhead.clear();
    m_typeAhead += search;
    const int start = std::max(0, currentRow());
    // Starts at the current row and wraps round: with five rows and row 3 current, it tries 3, 4,
    // 0, 1, 2. The current row is tried first, so it stays while the longer prefix still matches
    // it. With no match nothing moves.
    for (int i = 0; i < rowCount(); ++i) {
        const int r = (start + i) % rowCount();
        if (m_col < columnCount() && m_model->testo(r, m_col).startsWith(m_typeAhead, Qt::CaseInsensitive)) {
            setCurrentCell(r, m_col);
            return;
        }
    }
}

} // namespace ravo
