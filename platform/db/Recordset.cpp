// Recordset: all rows of a query fetched at open (as a client-side cursor does),
// a current position, and writing back through INSERT/UPDATE/DELETE on the one
// table of the statement, the row located by its key (else rowid / ctid).
#include "db/Recordset.h"
#include "db/Catalog.h"
#include "db/Connection_Interno.h"
#include "db/ResultSet.h"
#include "db/SqlText.h"
#include "db/Values.h"
#include <QHash>
#include <deque>

namespace ravo::db {

using namespace values;

namespace {
constexpr long FieldNotUpdatable = 3164;
// Gives valueChecked() something that outlives the call: it returns a reference, and a field not
// yet set in a new row has no cell to refer to.
const Variant& nullValue() {
    static const Variant v = Variant::null();
    return v;
}
QString bracket(const QString& name) { return u'[' + name + u']'; }

// The value read, as the condition of sameValue() compares it.
Variant readValue(Kind kind, LogicalType type, const Variant& v) {
    // sameValue() compares a SQLite amount as a whole number of ten-thousandths, so the value
    // bound must be on that scale: an amount of 12.34 is bound as 123400.0. A Null has no Currency
    // inside, falls through and is bound as Null.
    if (kind == Kind::SQLite && type == LogicalType::Currency)
        if (const Currency* c = v.get<Currency>()) return Variant(double(c->raw()));
    return v;
}

// "The stored value of col is still the one read (bound next)", Null-safe, compared as
// the layer reads the column back: amounts to four decimals, dates to the second, text
// exactly (also where the column ignores case).
QString sameValue(Kind kind, const QString& col, LogicalType type) {
    // IS here, and IS NOT DISTINCT FROM further down, treat two Nulls as equal. A plain = would
    // give Null for them, and a row whose old value was Null could never be updated.
    if (kind == Kind::SQLite) {
        switch (type) {
        case LogicalType::Text:
        case LogicalType::Memo: return col + QStringLiteral(" IS ? COLLATE BINARY");
        // In ten-thousandths: round() to whole numbers takes the engine's fast path.
        case LogicalType::Currency: return QStringLiteral("round(%1 * 10000) IS ?").arg(col);
        // Both sides go through the same format, so fractions of a second drop out: a stored
        // 10:15:30.700 still matches the 10:15:30 that was read.
        case LogicalType::Date:
            return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', %1) IS strftime('%Y-%m-%d %H:%M:%S', ?)").arg(col);
        // Any stored non-zero number counts as yes, so a row holding -1 and one holding 1 compare
        // alike.
        case LogicalType::YesNo: return QStringLiteral("(%1 <> 0) IS ?").arg(col);
        // SQLite keeps reals in eight bytes, while the value read went through a four-byte one.
        // 0.1 comes back as about 0.100000001, which differs from the stored number, but seven
        // significant digits print as 0.1 on both sides.
        case LogicalType::Single: return QStringLiteral("printf('%.7g', %1) IS printf('%.7g', ?)").arg(col);
        default: return col + QStringLiteral(" IS ?");
        }
    }
    switch (type) {
    case LogicalType::Text:
    case LogicalType::Memo: return QStringLiteral("%1::text IS NOT DISTINCT FROM ?::text").arg(col);
    case LogicalType::Currency: return QStringLiteral("%1 IS NOT DISTINCT FROM ?::numeric").arg(col);
    case LogicalType::Date: return QStringLiteral("date_trunc('second', %1::timestamp) IS NOT DISTINCT FROM ?::timestamp").arg(col);
    case LogicalType::YesNo: return QStringLiteral("(%1 <> 0)::int IS NOT DISTINCT FROM ?::int").arg(col);
    case LogicalType::Single: return QStringLiteral("%1 IS NOT DISTINCT FROM ?::float4").arg(col);
    case LogicalType::Double: return QStringLiteral("%1 IS NOT DISTINCT FROM ?::float8").arg(col);
    default: return col + QStringLiteral(" IS NOT DISTINCT FROM ?");
    }
}
} // namespace

// Everything that belongs to one opening. Close() replaces the whole object, so a member added
// here starts again from its default at each Open; only the Field objects are carried over.
struct Recordset::Impl {
    ConnectionPtr cn;
    bool open = false;
    ResultSet rs;
    // A row is laid out as locator cells, then visible cells, so field i sits at cell hidden + i.
    // With a key of two columns, field 0 is cell 2. It stays 0 when the recordset is not
    // updatable.
    size_t hidden = 0;       // locator columns in front of the visible ones
    size_t width = 0;        // all columns of a row
    // Field objects live as long as the Recordset (a deque never moves them), so a
    // Field& kept across Close or a new Open raises 3704 instead of touching freed memory.
    std::deque<Field> fields;
    // The deque grows and never shrinks, so after a statement with fewer columns it holds more
    // objects than this. Those left over keep index -1 and raise 3704.
    size_t nfields = 0;      // the fields of the open statement, in front
    std::vector<Field*> fieldAt;   // the same, for indexing without the deque's arithmetic
    QHash<QString, int> byName;
    QHash<QString, int> byFoldedName;
    // Index into rs: -1 is before the first row, rows() is past the last. While streaming it
    // counts within the batch held, and base + pos is the place in the whole result.
    long pos = -1;
    std::vector<char> deleted;           // by row of rs; empty while streaming
    size_t deletedCount = 0;

    // Streaming (forward-only, read-only): rs holds the current batch, base rows came before it.
    std::unique_ptr<RowStream> stream;   // after rs: ends before the rows it fills
    bool forwardOnly = false;
    long base = 0;
    QString sql;                         // for MoveFirst, which runs the query again
    std::vector<Variant> params;

    // Writing back.
    bool updatable = false;
    QString table;
    QStringList locator;                 // bracketed key columns, or rowid / ctid
    std::vector<LogicalType> allTypes;   // hidden then visible, for reading RETURNING rows
    std::vector<QString> writeName;      // table column of each visible field, empty when computed
    std::vector<LogicalType> writeType;
    std::vector<int> writeSize;
    std::vector<int> keyField;           // for each key column in front, the field that shows it (-1 when none)
    // AddNew() enters Add, the first assignment to a field enters Edit. Update, CancelUpdate and
    // Delete go back to None. pending and dirty have one entry per visible field, and are
    // meaningful only while the mode is not None.
    enum class Mode { None, Add, Edit } mode = Mode::None;
    std::vector<Variant> pending;
    std::vector<char> dirty;
    long savedPos = -1;
    QHash<quint64, QString> updateSql;   // by the set of changed fields (and AddNew), when they fit in the key

    long rows() const { return long(rs.rows); }
    bool isDeleted(long p) const { return size_t(p) < deleted.size() && deleted[size_t(p)]; }
    bool onRow() const { return pos >= 0 && pos < rows() && !isDeleted(pos); }
    // Past the batch held: the next one, or nothing more.
    void nextBatch() {
        if (!stream || pos < rows()) return;
        // The count has to be taken before next() refills rs, because rows() reads the batch held
        // now.
        base += rows();
        pos = 0;
        // Row numbers start again at 0 in each batch, so a cached row 0 would otherwise be taken
        // for the new one and give cells of the old batch.
        cachedRow = -1;
        if (!stream->next()) stream.reset();
    }
    void requireScrollable() const {
        if (forwardOnly) raise(3219, QStringLiteral("Operation is not allowed in this context: the recordset is forward-only."));
    }
    void requireRow() const {
        if (!onRow())
            raise(NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                  "Requested operation requires a current record."));
    }
    void requireOpen() const {
        if (!open) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    void requireUpdatable() const {
        if (!updatable)
            raise(NotUpdatable, QStringLiteral("Current Recordset does not support updating: it must be opened for update "
                                               "on a statement that reads one table."));
    }
    // The cells of the row read last: fields are read row after row, several per row.
    mutable long cachedRow = -1;
    mutable const Variant* cachedCells = nullptr;
    const Variant& cell(long row, size_t col) const {
        if (row != cachedRow) {
            cachedCells = rs.row(size_t(row));
            cachedRow = row;
        }
        return cachedCells[col];
    }

    // Lists the columns in the exact layout of a row of rs, with NULL holding the place of
    // computed ones, so what comes back can be read with allTypes and appended cell by cell. For
    // key id and fields name and a computed total it gives "[id], [name], NULL".
    QString returningList() const {
        QStringList items = locator;
        for (const QString& n : writeName) items << (n.isEmpty() ? QStringLiteral("NULL") : bracket(n));
        return items.join(QStringLiteral(", "));
    }
    // The marks follow the order of the locator, so callers bind the hidden cells from 0 upwards,
    // in the same order.
    QString locatorWhere() const {
        QStringList parts;
        for (const QString& l : locator) parts << l + QStringLiteral(" = ?");
        return parts.join(QStringLiteral(" AND "));
    }
};

// Outside an edit the value comes from the current row. During an edit or an add, a field already
// assigned gives its pending value; one not assigned gives the row's value in an edit and Null in
// an add, since defaults of the table are known only after the insert.
const Variant& Field::valueChecked() const {
    const Recordset::Impl& d = *m_rs->d;
    if (m_index < 0) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    const size_t i = size_t(m_index);
    if (d.mode == Recordset::Impl::Mode::None) {
        d.requireRow();
        // Points at the first visible cell, so it can be indexed by field number without adding
        // hidden. It is set only outside an edit, when all the fields come from the row itself.
        m_rs->m_current = &d.cell(d.pos, d.hidden);
        return m_rs->m_current[i];
    }
    if (d.dirty[i]) return d.pending[i];
    if (d.mode == Recordset::Impl::Mode::Add) return nullValue();
    d.requireRow();
    return d.cell(d.pos, d.hidden + i);
}

// Assigning to a field is what starts an edit; there is no separate call for it. Nothing reaches
// the database until updateRow() runs, through Update() or a move.
void Field::setValue(const Variant& v) {
    m_rs->changing();
    Recordset::Impl& d = *m_rs->d;
    if (m_index < 0) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    d.requireOpen();
    d.requireUpdatable();
    const size_t i = size_t(m_index);
    // An empty name marks a column that does not come straight from the table, such as an
    // expression.
    if (d.writeName[i].isEmpty())
        raise(FieldNotUpdatable, QStringLiteral("Field '%1' cannot be updated: it is not a column of table '%2'.").arg(m_name, d.table));
    if (d.mode == Recordset::Impl::Mode::None) {
        d.requireRow();
        d.mode = Recordset::Impl::Mode::Edit;
        d.pending.assign(d.nfields, Variant());
        d.dirty.assign(d.nfields, 0);
    }
    // The conversion comes before the dirty mark: if it raises, the field does not count as
    // changed. The edit may then be open with nothing to write, which updateRow() accepts.
    d.pending[i] = coerceForColumn(v, d.writeType[i], d.writeSize[i], m_name);
    d.dirty[i] = 1;
}

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;
// Each Field points back to its Recordset, so the pointers must be turned to the new owner. The
// source gets a fresh Impl and is left as a closed recordset, not one with a null d.
Recordset::Recordset(Recordset&& o) noexcept : d(std::move(o.d)) {
    o.d = std::make_unique<Impl>();
    o.changing();
    for (Field& f : d->fields) f.m_rs = this;
}
Recordset& Recordset::operator=(Recordset&& o) noexcept {
    if (this != &o) {
        changing();
        o.changing();
        // The former Impl is freed here with its fields, so a Field& taken from this object before
        // the assignment is no longer valid. One taken from the source stays valid and now belongs
        // to this object.
        d = std::move(o.d);
        o.d = std::make_unique<Impl>();
        for (Field& f : d->fields) f.m_rs = this;
    }
    return *this;
}

void Recordset::Open(const QString& sql, const ConnectionPtr& cn, LockType lock, const std::vector<Variant>& params) {
    Open(sql, cn, CursorType::Static, lock, params);
}

// Fetches the rows, or the first batch of them, and works out which fields can be written back.
// The open flag is set near the end, so an error from the query leaves the recordset closed.
void Recordset::Open(const QString& sql, const ConnectionPtr& cn, CursorType cursor, LockType lock, const std::vector<Variant>& params) {
    Close();
    if (!cn || !cn->IsOpen()) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    Impl& s = *d;
    s.cn = cn;
    QString text = sql;
    std::vector<LogicalType> hiddenTypes;
    const CatalogTable* table = nullptr;
    // A statement that does not read one table, or reads a view, still opens, but without locators
    // and not updatable: the first write raises NotUpdatable, not the Open.
    if (lock == LockType::Optimistic) {
        const sqltext::SingleTable st = sqltext::singleTable(sql);
        if (st.ok) table = cn->catalog().table(st.table);
        if (table && !table->isView) {
            s.table = table->name;
            if (!table->primaryKey.empty()) {
                for (int k : table->primaryKey) {
                    s.locator << bracket(table->columns[size_t(k)].name);
                    hiddenTypes.push_back(table->columns[size_t(k)].type);
                }
            } else if (cn->kind() == Kind::SQLite) {
                s.locator << QStringLiteral("rowid");
                hiddenTypes.push_back(LogicalType::BigInt);
            } else {
                s.locator << QStringLiteral("ctid");
                hiddenTypes.push_back(LogicalType::Memo);
            }
            // Puts the locator in front of the caller's select list: with key id, "SELECT name
            // FROM customers" becomes "SELECT [id], name FROM customers". The rest of the
            // statement is kept as written.
            text = sql.left(st.selectListStart) + u' ' + s.locator.join(QStringLiteral(", ")) + u',' + sql.mid(st.selectListStart);
            s.hidden = size_t(s.locator.size());
            s.updatable = true;
        } else {
            table = nullptr;
        }
    }
    // Both conditions are needed. A forward-only cursor opened for update takes the other branch:
    // its rows are all fetched and it can be scrolled. A streamed recordset therefore has no
    // hidden columns and no pending edits.
    if (cursor == CursorType::ForwardOnly && lock == LockType::ReadOnly) {
        s.stream = Motore(*cn).Stream(text, params, s.rs);
        s.forwardOnly = true;
        s.sql = sql;
        s.params = params;
    } else {
        cn->Query(text, params, s.rs);
    }
    s.width = s.rs.columns.size();
    const size_t visible = s.width - s.hidden;
    // Only grows, since shrinking would destroy Field objects that callers may still refer to.
    if (s.fields.size() < visible) s.fields.resize(visible);
    s.nfields = visible;
    s.fieldAt.resize(visible);
    s.writeName.assign(visible, QString());
    s.writeType.assign(visible, LogicalType::Unknown);
    s.writeSize.assign(visible, 0);
    s.allTypes = hiddenTypes;
    for (size_t i = 0; i < visible; ++i) {
        const ResultColumn& c = s.rs.columns[s.hidden + i];
        Field& f = s.fields[i];
        s.fieldAt[i] = &f;
        f.m_rs = this;
        f.m_index = int(i);
        f.m_name = c.name;
        f.m_type = c.adoType;
        f.m_size = c.size;
        // The first value that is not Null decides. With a stream just the first batch is looked
        // at, and if all its values are Null the type given by the query stays.
        if (c.type == LogicalType::Unknown) {
            // A computed column takes the type of its first value.
            for (size_t r = 0; r < s.rs.rows; ++r) {
                const Variant& v = s.rs.at(r, s.hidden + i);
                if (!v.isNull()) { f.m_type = adoTypeOfValue(v); break; }
            }
        }
        // With two columns of the same name the first one wins, and the second is reached by its
        // index.
        if (!s.byName.contains(c.name)) s.byName.insert(c.name, int(i));
        const QString folded = c.name.toCaseFolded();
        if (!s.byFoldedName.contains(folded)) s.byFoldedName.insert(folded, int(i));
        s.allTypes.push_back(c.type);
        // A field is writable only when the engine reports it as a plain column of the table being
        // updated. The name is taken from the catalog, so an alias in the select list does not end
        // up in the INSERT or UPDATE.
        if (table && !c.originColumn.isEmpty() && c.originTable.compare(table->name, Qt::CaseInsensitive) == 0) {
            if (const CatalogColumn* tc = table->column(c.originColumn)) {
                s.writeName[i] = tc->name;
                s.writeType[i] = tc->type;
                s.writeSize[i] = tc->size;
            }
        }
    }
    // Tells updateRow() which visible field carries each key column, so that an edited key also
    // changes the hidden copy. With rowid or ctid all entries stay -1.
    s.keyField.assign(s.hidden, -1);
    if (table && !table->primaryKey.empty()) {
        for (size_t k = 0; k < s.hidden; ++k) {
            const QString& key = table->columns[size_t(table->primaryKey[k])].name;
            for (size_t i = 0; i < visible; ++i)
                if (s.writeName[i].compare(key, Qt::CaseInsensitive) == 0) { s.keyField[k] = int(i); break; }
        }
    }
    if (!s.forwardOnly) s.deleted.assign(s.rs.rows, 0);
    s.deletedCount = 0;
    // On an empty result this is already the end, and Eof() and Bof() are both true.
    s.pos = 0;
    s.open = true;
    if (s.stream && s.rs.rows == 0) s.stream.reset();
}

// Drops the result, the stream and the hold on the connection. A change not yet saved is
// discarded, not written.
void Recordset::Close() {
    changing();
    std::deque<Field> keep = std::move(d->fields);   // moving a deque keeps its elements in place
    for (Field& f : keep) f.m_index = -1;
    d = std::make_unique<Impl>();
    d->fields = std::move(keep);
}

bool Recordset::IsOpen() const { return d->open; }

bool Recordset::Eof() const {
    d->requireOpen();
    // The second condition covers an empty result and one whose rows were all deleted here,
    // wherever the position is; Bof() does the same.
    return d->pos >= d->rows() || d->rs.rows == d->deletedCount;
}
bool Recordset::Bof() const {
    d->requireOpen();
    return d->pos < 0 || d->rs.rows == d->deletedCount;
}

// Like the other moves, first saves a pending add or edit. If that raises, the position does not
// change and the edit stays open.
void Recordset::MoveFirst() {
    changing();
    d->requireOpen();
    if (d->mode != Impl::Mode::None) Update();
    // While the first batch is still held, going back to position 0 is enough and the query is not
    // run again.
    if (d->forwardOnly && d->base > 0) {
        // The first rows are gone: run the query again, as a forward-only cursor does.
        const QString sql = d->sql;
        const std::vector<Variant> params = d->params;
        const ConnectionPtr cn = d->cn;
        // Open() takes references and closes first, which frees the Impl holding the statement and
        // its parameters; hence the copies.
        Open(sql, cn, CursorType::ForwardOnly, LockType::ReadOnly, params);
        return;
    }
    d->pos = 0;
    while (d->pos < d->rows() && d->isDeleted(d->pos)) ++d->pos;
}
void Recordset::MoveLast() {
    changing();
    d->requireOpen();
    d->requireScrollable();
    if (d->mode != Impl::Mode::None) Update();
    d->pos = d->rows() - 1;
    while (d->pos >= 0 && d->isDeleted(d->pos)) --d->pos;
    // When no row is left the position goes to the end, as MoveFirst() leaves it, not before the
    // first row.
    if (d->pos < 0) d->pos = d->rows();
}
void Recordset::MoveNext() {
    changing();
    d->requireOpen();
    // Saving an added row leaves the position on it, and it is the last one, so the step that
    // follows reaches the end.
    if (d->mode != Impl::Mode::None) Update();
    if (Eof()) raise(NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
    // Steps over rows deleted here: with rows 1 and 2 deleted, the move from 0 lands on 3. From
    // before the first row it lands on the first one left.
    do ++d->pos;
    while (d->pos < d->rows() && d->isDeleted(d->pos));
    d->nextBatch();
}
void Recordset::MovePrevious() {
    changing();
    d->requireOpen();
    d->requireScrollable();
    if (d->mode != Impl::Mode::None) Update();
    if (Bof()) raise(NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
    do --d->pos;
    while (d->pos >= 0 && d->isDeleted(d->pos));
}

long Recordset::RecordCount() const {
    d->requireOpen();
    // The total is not known while rows arrive in batches, so -1 is given for the whole life of a
    // forward-only recordset.
    if (d->forwardOnly) return -1;
    return long(d->rs.rows - d->deletedCount);
}

long Recordset::AbsolutePosition() const {
    d->requireOpen();
    if (!d->onRow()) return 0;
    long n = 0;
    // Counts from 1. With 200 rows in earlier batches and position 4 in this one, the result is
    // 205. base is 0 when not streaming.
    if (d->deletedCount == 0) return d->base + d->pos + 1;
    // Deleted rows do not count: at index 3 with one deleted row before it, the result is 3.
    for (long r = 0; r <= d->pos; ++r)
        if (!d->deleted[size_t(r)]) ++n;
    return n;
}

int Recordset::FieldCount() const { return int(d->nfields); }

Field& Recordset::Fields(const QString& name) {
    d->requireOpen();
    // The exact spelling goes first, so columns "Id" and "ID" can both be reached; any other
    // spelling finds the first of them.
    auto it = d->byName.constFind(name);
    if (it == d->byName.constEnd()) {
        it = d->byFoldedName.constFind(name.toCaseFolded());
        if (it == d->byFoldedName.constEnd())
            raise(ItemNotFound, QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.").arg(name));
    }
    return *d->fieldAt[size_t(*it)];
}

Field& Recordset::Fields(int index) {
    d->requireOpen();
    if (index < 0 || size_t(index) >= d->nfields)
        raise(ItemNotFound, QStringLiteral("Item %1 cannot be found in the collection corresponding to the requested name or ordinal.").arg(index));
    return *d->fieldAt[size_t(index)];
}

void Recordset::AddNew() {
    changing();
    d->requireOpen();
    d->requireUpdatable();
    if (d->mode != Impl::Mode::None) Update();
    // Taken after the Update() above, which may itself have moved to a row just added.
    // CancelUpdate() comes back here.
    d->savedPos = d->pos;
    d->mode = Impl::Mode::Add;
    d->pending.assign(d->nfields, Variant());
    d->dirty.assign(d->nfields, 0);
}

void Recordset::Update() { updateRow(true); }

bool Recordset::UpdateOverwrite() {
    // Only an edit can overwrite. An add, or no pending change at all, takes the ordinary way.
    if (!d || d->mode != Impl::Mode::Edit) {
        Update();
        return true;
    }
    return updateRow(false);
}

// Writes the pending add or edit. With check, a row changed or gone raises an error; without it, a
// row gone gives false. When an error is raised, the mode and the pending values remain, so the
// caller can correct and retry, call UpdateOverwrite(), or cancel.
bool Recordset::updateRow(bool check) {
    changing();
    Impl& s = *d;
    s.requireOpen();
    if (s.mode == Impl::Mode::None) return true;
    s.requireUpdatable();
    std::vector<Variant> params;
    params.reserve(s.nfields + s.hidden);
    // Bit 0 tells an insert from an update, and field i sets bit i + 1: changing fields 0 and 2
    // gives 2 + 8 = 10 in an edit, 11 in an add.
    quint64 mask = s.mode == Impl::Mode::Add ? 1 : 0;
    for (size_t i = 0; i < s.nfields; ++i) {
        if (!s.dirty[i]) continue;
        params.push_back(s.pending[i]);
        if (i < 63) mask |= quint64(2) << i;
    }
    QString scratch;
    // Statements are kept per set of changed fields; beyond 63 fields, and for the
    // writes without the check, they are built each time.
    QString& sql = s.nfields < 63 && check ? s.updateSql[mask] : scratch;
    ResultSet out;
    if (s.mode == Impl::Mode::Add) {
        if (sql.isEmpty()) {
            QStringList cols, marks;
            for (size_t i = 0; i < s.nfields; ++i)
                if (s.dirty[i]) { cols << bracket(s.writeName[i]); marks << QStringLiteral("?"); }
            // With no field assigned the row is still inserted, all from the table's defaults.
            sql = cols.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(bracket(s.table), s.returningList())
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                            .arg(bracket(s.table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), s.returningList());
        }
        s.cn->Query(sql, params, out, &s.allTypes);
        if (out.rows != 1) raise(dberr::Generic, QStringLiteral("The new row of table '%1' was not stored.").arg(s.table));
        // A counter numbered by a trigger after the insert is not in what the insert returns: read the row again.
        bool reread = false;
        for (size_t i = 0; i < s.nfields; ++i)
            if (s.writeType[i] == LogicalType::Counter && out.at(0, s.hidden + i).isNull()) reread = true;
        if (reread) {
            std::vector<Variant> key;
            for (size_t k = 0; k < s.hidden; ++k) key.push_back(out.at(0, k));
            ResultSet again;
            s.cn->Query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(s.returningList(), bracket(s.table), s.locatorWhere()), key,
                        again, &s.allTypes);
            // If the row is not found again, the values returned by the insert are kept.
            if (again.rows == 1) out = std::move(again);
        }
        std::vector<Variant>& cells = s.rs.current();
        // The new row goes at the end of rs whatever the statement's ORDER BY. deleted must grow
        // with it, as both are indexed by the same position.
        for (size_t c = 0; c < s.width; ++c) cells.push_back(out.at(0, c));
        s.rs.endRow();
        s.deleted.push_back(0);
        s.pos = s.rows() - 1;
    } else {
        s.requireRow();
        if (params.empty()) {
            s.mode = Impl::Mode::None;
            return true;
        }
        // The row keeps the values written (as a client cursor does); only a ctid moves.
        const bool ctid = s.locator.size() == 1 && s.locator.front() == QLatin1String("ctid");
        if (sql.isEmpty()) {
            // The condition carries the values read of the columns written: a row that
            // another user changed meanwhile matches nothing and stays as it is.
            QStringList sets, same;
            for (size_t i = 0; i < s.nfields; ++i) {
                if (!s.dirty[i]) continue;
                sets << bracket(s.writeName[i]) + QStringLiteral(" = ?");
                // Only the columns being written are compared, so two users who change different
                // columns of one row do not stop each other.
                same << sameValue(s.cn->kind(), bracket(s.writeName[i]), s.writeType[i]);
            }
            sql = check ? QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4")
                                  .arg(bracket(s.table), sets.join(QStringLiteral(", ")), s.locatorWhere(),
                                       same.join(QStringLiteral(" AND ")))
                            : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(bracket(s.table), sets.join(QStringLiteral(", ")), s.locatorWhere());
            // PostgreSQL stores an updated row as a new version with another ctid, and this is how
            // the new one is learnt.
            if (ctid) sql += QStringLiteral(" RETURNING ctid");
        }
        // The order must follow the marks: new values, locator, old values. Changing city from
        // Rome to Milan in row 7 binds Milan, 7, Rome.
        for (size_t k = 0; k < s.hidden; ++k) params.push_back(s.cell(s.pos, k));
        if (check)
            for (size_t i = 0; i < s.nfields; ++i)
                if (s.dirty[i]) params.push_back(readValue(s.cn->kind(), s.writeType[i], s.cell(s.pos, s.hidden + i)));
        long changed;
        if (ctid) {
            static const std::vector<LogicalType> ctidType{LogicalType::Memo};
            s.cn->Query(sql, params, out, &ctidType);
            changed = long(out.rows);
        } else {
            changed = s.cn->Execute(sql, params);
        }
        // The row no longer exists under its locator. The edit is dropped, and the row held here
        // keeps the values it had.
        if (changed == 0 && !check) {
            s.mode = Impl::Mode::None;
            s.pending.clear();
            s.dirty.clear();
            return false;
        }
        if (changed == 0)
            raise(dberr::RowNotLocated,
                  QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read "
                                 "(table '%1').").arg(s.table));
        // From here on the values written count as the values read, and the next Update() of this
        // row compares with them.
        Variant* row = s.rs.row(size_t(s.pos));
        for (size_t i = 0; i < s.nfields; ++i)
            if (s.dirty[i]) row[s.hidden + i] = s.pending[i];
        if (ctid) row[0] = out.at(0, 0);
        // If key 7 was changed to 9, the hidden cell must become 9 too, or the next update or
        // delete would look for row 7.
        for (size_t k = 0; k < s.hidden; ++k)
            if (s.keyField[k] >= 0 && s.dirty[size_t(s.keyField[k])]) row[k] = s.pending[size_t(s.keyField[k])];
    }
    s.mode = Impl::Mode::None;
    s.pending.clear();
    s.dirty.clear();
    return true;
}

void Recordset::CancelUpdate() {
    changing();
    d->requireOpen();
    // Only an add goes back to a saved position. An edit needs nothing restored, because its
    // values were never put in the row.
    if (d->mode == Impl::Mode::Add) d->pos = d->savedPos;
    d->mode = Impl::Mode::None;
    d->pending.clear();
    d->dirty.clear();
}

// During an add it just cancels it; a pending edit is discarded. The row is located by its key
// alone, so changes by others to its remaining columns do not prevent the deletion.
void Recordset::Delete() {
    changing();
    Impl& s = *d;
    s.requireOpen();
    s.requireUpdatable();
    if (s.mode == Impl::Mode::Add) {
        CancelUpdate();
        return;
    }
    s.mode = Impl::Mode::None;
    s.requireRow();
    std::vector<Variant> params;
    for (size_t k = 0; k < s.hidden; ++k) params.push_back(s.cell(s.pos, k));
    const long n = s.cn->Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(bracket(s.table), s.locatorWhere()), params);
    if (n == 0)
        raise(RowChanged, QStringLiteral("The row of table '%1' was deleted or its key changed by another user.").arg(s.table));
    // The row is marked, not removed, so the other positions stay valid. The position stays on it,
    // and reading a field raises NoCurrentRecord until a move.
    s.deleted[size_t(s.pos)] = 1;
    ++s.deletedCount;
}

bool Recordset::EditMode() const { return d->mode != Impl::Mode::None; }

// Returns the values by column, then row: out[2][0] is the third field of the first row taken. It
// starts at the current position, not at the first row, and leaves the position at the end. With
// nothing to read it raises an error and does not return empty columns.
std::vector<std::vector<Variant>> Recordset::GetRows() {
    changing();
    Impl& s = *d;
    s.requireOpen();
    if (s.mode != Impl::Mode::None) Update();
    std::vector<std::vector<Variant>> out(s.nfields);
    if (Eof()) raise(NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
    if (s.pos < 0) s.pos = 0;
    for (;;) {
        for (; s.pos < s.rows(); ++s.pos) {
            if (s.isDeleted(s.pos)) continue;
            for (size_t c = 0; c < s.nfields; ++c) out[c].push_back(s.cell(s.pos, s.hidden + c));
        }
        if (!s.stream) break;
        s.nextBatch();
    }
    return out;
}

// Applies the same conversion as an assignment to a Field, for values that are not written through
// a Recordset.
Variant ValueForColumn(const CatalogColumn& column, const Variant& v) {
    return coerceForColumn(v, column.type, column.size, column.name);
}

} // namespace ravo::db
