// Schema: lookups, the checks that need every file read, and the typing of
// literals for their columns.
#include "schema/Schema.h"
#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace ravo::schema {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// PostgreSQL keeps the first 63 bytes of a name; two names equal there are one name.
QString pgKey(const QString& name) {
    // The cut works on whole QChars but measures UTF-8 bytes, since PostgreSQL's limit is in
    // bytes: 40 letters "è" take 80 bytes and come down to 31 letters, 62 bytes.
    QString s = pgName(name);
    while (s.toUtf8().size() > 63) s.chop(1);
    return s.toCaseFolded();
}

QString typeText(LogicalType t, int size) {
    // Only Text shows its size. With no default label, a compiler that checks switches can point
    // out a LogicalType added later and forgotten here.
    switch (t) {
    case LogicalType::Text: return QStringLiteral("TEXT(%1)").arg(size);
    case LogicalType::Memo: return QStringLiteral("MEMO");
    case LogicalType::Byte: return QStringLiteral("BYTE");
    case LogicalType::Integer: return QStringLiteral("INTEGER");
    case LogicalType::Long: return QStringLiteral("LONG");
    case LogicalType::Counter: return QStringLiteral("COUNTER");
    case LogicalType::Single: return QStringLiteral("SINGLE");
    case LogicalType::Double: return QStringLiteral("DOUBLE");
    case LogicalType::Currency: return QStringLiteral("CURRENCY");
    case LogicalType::Date: return QStringLiteral("DATE");
    case LogicalType::YesNo: return QStringLiteral("YESNO");
    }
    return {};
}

// A key value compared as the engines compare it: text without regard to case.
QString keyPart(const Variant& v) {
    // The prefix keeps kinds apart, so the text '1' ("s:1") and the number 1 ("i:1") differ, while
    // both integer widths share "i:" and compare by value.
    if (v.isNull()) return QStringLiteral("n:");
    if (const QString* s = v.get<QString>()) return QStringLiteral("s:") + s->toCaseFolded();
    if (const Currency* c = v.get<Currency>()) return QStringLiteral("c:") + QString::number(c->raw());
    if (const QDateTime* d = v.get<QDateTime>()) return QStringLiteral("d:") + d->toString(Qt::ISODate);
    if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("b:1") : QStringLiteral("b:0");
    if (const qint16* i = v.get<qint16>()) return QStringLiteral("i:") + QString::number(*i);
    if (const qint32* i = v.get<qint32>()) return QStringLiteral("i:") + QString::number(*i);
    // Nine significant digits tell any two floats apart, and seventeen any two doubles; fewer
    // could make different keys look equal.
    if (const float* f = v.get<float>()) return QStringLiteral("f:") + QString::number(double(*f), 'g', 9);
    if (const double* f = v.get<double>()) return QStringLiteral("f:") + QString::number(*f, 'g', 17);
    return QStringLiteral("?");
}

} // namespace

QString Column::typeName() const { return typeText(type, size); }

// The pointer leads into the columns vector and lasts only until that vector grows or is moved.
const Column* Table::column(const QString& n) const {
    const int i = columnIndex(n);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

int Table::columnIndex(const QString& n) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].name, n)) return int(i);
    return -1;
}

// Returns the first counter found; resolve() refuses a second one, so after it the answer is
// unambiguous.
const Column* Table::counter() const {
    for (const Column& c : columns)
        if (c.type == LogicalType::Counter) return &c;
    return nullptr;
}

// Null also when the counter is just one part of a longer key, or stands outside the key.
const Column* Table::keyCounter() const {
    const Column* c = counter();
    return c && primaryKey.size() == 1 && sameName(primaryKey.first(), c->name) ? c : nullptr;
}

const Table* Schema::table(const QString& n) const {
    for (const Table& t : tables)
        if (sameName(t.name, n)) return &t;
    return nullptr;
}

const View* Schema::view(const QString& n) const {
    for (const View& v : views)
        if (sameName(v.name, n)) return &v;
    return nullptr;
}

// Moves the other schema's contents to the end of this one without any check. Growing the vectors
// can invalidate pointers handed out earlier by table() and view(). Clashes between files, and
// ROWS for a table defined in another file, are looked at only by resolve(), so that runs after
// the last append.
void Schema::append(Schema&& o) {
    for (Table& t : o.tables) tables.push_back(std::move(t));
    for (View& v : o.views) views.push_back(std::move(v));
    for (RowSet& r : o.rows) rows.push_back(std::move(r));
    files += o.files;
}

// Counts the literals as read, not the typed values, so the number is right before resolve() too.
long Schema::rowCount() const {
    long n = 0;
    for (const RowSet& r : rows) n += long(r.literals.size());
    return n;
}

// Index names are unique only within their table, but the engines want them unique more widely,
// hence the table's name in front. The result depends on the two names alone, so each run gives an
// index the same name.
QString indexSqlName(const QString& table, const QString& index) {
    const QString full = table + QLatin1Char('_') + index;
    if (pgName(full).toUtf8().size() <= 63) return full;
    // Too long for PostgreSQL: keep a readable head and make it unique with a hash.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(pgName(full).toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    // The underscore and eight hex digits need 9 of the 63 bytes, which leaves 54 for the head.
    // The length is measured on the pgName form, while the head keeps the original spelling.
    QString head = full;
    while (pgName(head).toUtf8().size() > 63 - 9) head.chop(1);
    return head + QLatin1Char('_') + hash;
}

// Turns a literal into the Variant its column takes, or throws at the given position. resolve()
// uses it both to check defaults, dropping the result, and to fill the row values.
Variant literalValue(const Literal& lit, const Column& col, const SourcePos& pos) {
    const auto fail = [&](const QString& why) -> SchemaError {
        return SchemaError(pos, QStringLiteral("column [%1] %2: %3").arg(col.name, col.typeName(), why));
    };
    // Null is settled before the type, as it suits any nullable column. Key columns must already
    // be marked notNull by then, which resolve() does first.
    if (lit.kind == Literal::Kind::Null) {
        if (col.notNull) throw fail(QStringLiteral("NULL in a NOT NULL column"));
        return Variant::null();
    }
    switch (col.type) {
    case LogicalType::Text:
    case LogicalType::Memo:
        if (lit.kind != Literal::Kind::Text) throw fail(QStringLiteral("expects a quoted text"));
        // The size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
        // counts as two. Memo has no limit here.
        if (col.type == LogicalType::Text && lit.text.size() > col.size)
            throw fail(QStringLiteral("text of %1 characters is too long").arg(lit.text.size()));
        return Variant(lit.text);
    case LogicalType::Byte:
    case LogicalType::Integer:
    case LogicalType::Long:
    case LogicalType::Counter: {
        // Refuses "1.0", "1e3" and "+5" before any conversion, so a fraction is reported rather
        // than rounded.
        static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
        if (lit.kind != Literal::Kind::Number || !whole.match(lit.text).hasMatch())
            throw fail(QStringLiteral("expects a whole number, not %1").arg(lit.text));
        bool ok = false;
        const qlonglong v = lit.text.toLongLong(&ok);
        qlonglong lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
        if (col.type == LogicalType::Byte) lo = 0, hi = 255;
        if (col.type == LogicalType::Integer) lo = -32768, hi = 32767;
        // A number too long even for 64 bits leaves ok false and gets the same error as 300 in a
        // BYTE.
        if (!ok || v < lo || v > hi) throw fail(QStringLiteral("%1 is out of range").arg(lit.text));
        // Byte travels as a qint16 as well: its 0 to 255 fits there.
        if (col.type == LogicalType::Byte || col.type == LogicalType::Integer) return Variant(qint16(v));
        return Variant(int(v));
    }
    case LogicalType::Single:
    case LogicalType::Double: {
        bool ok = false;
        // A literal of another kind leaves ok false, so it falls into the same error as an
        // unreadable number.
        const double d = lit.kind == Literal::Kind::Number ? lit.text.toDouble(&ok) : 0;
        if (!ok) throw fail(QStringLiteral("expects a number"));
        // Beyond the column's range the value would be stored as an infinity.
        if (!std::isfinite(d) || (col.type == LogicalType::Single && std::fabs(d) > double(FLT_MAX)))
            throw fail(QStringLiteral("%1 is out of range").arg(lit.text));
        // The range test makes this narrowing well defined: 1e39 is finite as a double but above
        // FLT_MAX, about 3.4e38, so it is refused for SINGLE and accepted for DOUBLE. Digits
        // beyond a float's precision are rounded.
        if (col.type == LogicalType::Single) return Variant(float(d));
        return Variant(d);
    }
    case LogicalType::Currency: {
        // Takes "12" and "-0.5", refuses ".5", "1." and "1.23456". The amount is handed on as text
        // and never passes through a double here, so 0.1 picks up no binary rounding.
        static const QRegularExpression money(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]{1,4})?$"));
        if (lit.kind != Literal::Kind::Number || !money.match(lit.text).hasMatch())
            throw fail(QStringLiteral("expects an amount with at most four decimals, not %1").arg(lit.text));
        return Variant(Currency::fromDecimalText(lit.text));
    }
    case LogicalType::Date: {
        if (lit.kind == Literal::Kind::Text) {
            const QDate d = QDate::fromString(lit.text, QStringLiteral("yyyy-MM-dd"));
            // The length test insists on the full zero-padded form, and isValid() turns away days
            // such as 2023-02-30.
            if (lit.text.size() == 10 && d.isValid()) return Variant(d);
            const QDateTime dt = QDateTime::fromString(lit.text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // The parsed date and time are relabelled as UTC, not converted, so '08:30:00' stays
            // 08:30 on a machine whose clock is hours away from UTC.
            if (lit.text.size() == 19 && dt.isValid()) return Variant(QDateTime(dt.date(), dt.time(), Qt::UTC));
        }
        throw fail(QStringLiteral("expects 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'"));
    }
    case LogicalType::YesNo:
        if (lit.kind == Literal::Kind::Boolean) return Variant(lit.boolean);
        // -1 is how Jet stores True. The texts are compared exactly, so "2" and "01" are refused.
        if (lit.kind == Literal::Kind::Number && (lit.text == QLatin1String("0") || lit.text == QLatin1String("1")
                                                  || lit.text == QLatin1String("-1")))
            return Variant(lit.text != QLatin1String("0"));
        throw fail(QStringLiteral("expects TRUE, FALSE, 1 or 0"));
    }
    throw fail(QStringLiteral("unknown type"));
}

// Checks the assembled schema and completes it: key columns become NOT NULL and each row list gets
// its typed values. It throws at the first fault, possibly with part of this done.
// insertStandardRows depends on it, since it skips a list whose values are empty and uses the
// table and column lookups without testing for null.
void Schema::resolve() {
    QHash<QString, SourcePos> relations;   // tables, views and indexes share one namespace
    const auto claim = [&](const QString& name, const SourcePos& pos, const QString& what) {
        // Keys follow PostgreSQL's rules whatever engine is used later, so a schema that passes
        // has distinct names on both.
        const QString key = pgKey(name);
        if (auto it = relations.constFind(key); it != relations.constEnd())
            throw SchemaError(pos, QStringLiteral("%1 [%2] clashes with a name defined at %3")
                                       .arg(what, name, it->toString()));
        relations.insert(key, pos);
    };

    for (Table& t : tables) {
        claim(t.name, t.pos, QStringLiteral("table"));
        // A key column never holds Null, as in Jet.
        for (Column& c : t.columns)
            if (t.primaryKey.contains(c.name, Qt::CaseInsensitive)) c.notNull = true;
        if (t.columns.empty()) throw SchemaError(t.pos, QStringLiteral("table [%1] has no columns").arg(t.name));
        // Columns are compared by pgKey too: two long names that differ only after the 63rd byte
        // clash.
        QHash<QString, SourcePos> cols;
        int counters = 0;
        for (const Column& c : t.columns) {
            const QString key = pgKey(c.name);
            if (auto it = cols.constFind(key); it != cols.constEnd())
                throw SchemaError(c.pos, QStringLiteral("column [%1] of [%2] clashes with the column at %3")
                                             .arg(c.name, t.name, it->toString()));
            cols.insert(key, c.pos);
            // The && keeps the count to COUNTER columns: the increment runs only for those.
            if (c.type == LogicalType::Counter && ++counters > 1)
                throw SchemaError(c.pos, QStringLiteral("table [%1] has more than one COUNTER").arg(t.name));
            // Only the check matters, the value is dropped. A default of 300 on a BYTE is thus
            // reported at its column's position, and a NULL default on a key column is refused.
            if (c.defaultValue) literalValue(*c.defaultValue, c, c.pos);
        }
        QSet<QString> seen;
        for (const QString& k : t.primaryKey) {
            if (!t.column(k)) throw SchemaError(t.pos, QStringLiteral("primary key of [%1]: no column [%2]").arg(t.name, k));
            if (seen.contains(k.toCaseFolded()))
                throw SchemaError(t.pos, QStringLiteral("primary key of [%1] repeats [%2]").arg(t.name, k));
            seen.insert(k.toCaseFolded());
        }
        // This set starts afresh for each table, so two tables may each have an index of the same
        // name.
        QSet<QString> indexNames;
        for (const Index& ix : t.indexes) {
            if (indexNames.contains(ix.name.toCaseFolded()))
                throw SchemaError(ix.pos, QStringLiteral("index [%1] of [%2] is defined twice").arg(ix.name, t.name));
            indexNames.insert(ix.name.toCaseFolded());
            QSet<QString> ixCols;
            for (const IndexColumn& ic : ix.columns) {
                if (!t.column(ic.name))
                    throw SchemaError(ix.pos, QStringLiteral("index [%1]: table [%2] has no column [%3]").arg(ix.name, t.name, ic.name));
                if (ixCols.contains(ic.name.toCaseFolded()))
                    throw SchemaError(ix.pos, QStringLiteral("index [%1] repeats [%2]").arg(ix.name, ic.name));
                ixCols.insert(ic.name.toCaseFolded());
            }
        }
    }
    // A separate pass, once all table names are claimed: index [Date] of [Orders] becomes
    // Orders_Date, and if a table has that name the error points at the index, even when the table
    // comes later.
    for (const Table& t : tables)
        for (const Index& ix : t.indexes) claim(indexSqlName(t.name, ix.name), ix.pos, QStringLiteral("index"));
    for (const View& v : views) claim(v.name, v.pos, QStringLiteral("view"));

    // Kept across row lists, so two ROWS lists for one table, perhaps from different files, cannot
    // repeat a key between them.
    QHash<QString, QSet<QString>> keysByTable;
    for (RowSet& rs : rows) {
        const Table* t = table(rs.table);
        if (!t) throw SchemaError(rs.pos, QStringLiteral("ROWS for [%1]: no such table").arg(rs.table));
        std::vector<const Column*> cols;
        QSet<QString> listed;
        for (const QString& c : rs.columns) {
            const Column* col = t->column(c);
            if (!col) throw SchemaError(rs.pos, QStringLiteral("ROWS for [%1]: no column [%2]").arg(t->name, c));
            if (listed.contains(c.toCaseFolded()))
                throw SchemaError(rs.pos, QStringLiteral("ROWS for [%1]: column [%2] listed twice").arg(t->name, c));
            listed.insert(c.toCaseFolded());
            cols.push_back(col);
        }
        // A column may be left out when the engine can fill it: by Null, by its default, or by the
        // counter.
        for (const Column& c : t->columns)
            if (c.notNull && !c.defaultValue && c.type != LogicalType::Counter && !listed.contains(c.name.toCaseFolded()))
                throw SchemaError(rs.pos, QStringLiteral("ROWS for [%1] must give the NOT NULL column [%2]").arg(t->name, c.name));

        // Key positions in this row list, when the whole key is listed.
        std::vector<int> keyAt;
        // With key (A, B) and listed columns (B, C, A), keyAt becomes 2, 0. Key texts thus follow
        // the key's order, and lists with different column orders compare correctly.
        for (const QString& k : t->primaryKey) {
            int found = -1;
            for (int j = 0; j < rs.columns.size(); ++j)
                if (sameName(rs.columns[j], k)) found = j;
            keyAt.push_back(found);
        }
        // A table without a key, or a list that leaves part of the key to a counter or default,
        // gets no duplicate check.
        const bool keyListed = !keyAt.empty() && std::find(keyAt.begin(), keyAt.end(), -1) == keyAt.end();
        QSet<QString>& keys = keysByTable[t->name.toCaseFolded()];

        // The literals are kept and the values rebuilt from them, so a second resolve() does not
        // double the rows.
        rs.values.clear();
        rs.values.reserve(rs.literals.size());
        for (size_t r = 0; r < rs.literals.size(); ++r) {
            const auto& lits = rs.literals[r];
            const SourcePos& pos = rs.rowPos[r];
            // Must come before the typing loop, which indexes the row's literals by column
            // position.
            if (lits.size() != cols.size())
                throw SchemaError(pos, QStringLiteral("row of [%1] has %2 values for %3 columns")
                                           .arg(t->name).arg(lits.size()).arg(cols.size()));
            std::vector<Variant> vals;
            vals.reserve(cols.size());
            for (size_t i = 0; i < cols.size(); ++i) vals.push_back(literalValue(lits[i], *cols[i], pos));
            if (keyListed) {
                QString key;
                // The separator ends each part, so the keys ('a', 'bc') and ('ab', 'c') cannot run
                // together into one text.
                for (int k : keyAt) key += keyPart(vals[size_t(k)]) + QChar(0x1f);
                if (keys.contains(key))
                    throw SchemaError(pos, QStringLiteral("row of [%1] repeats a primary key value").arg(t->name));
                keys.insert(key);
            }
            // Values stay in the order of rs.columns, which is the order insertStandardRows binds
            // them in.
            rs.values.push_back(std::move(vals));
        }
    }
}

} // namespace ravo::schema
