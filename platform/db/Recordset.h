// Recordset: the rows of a query with a current position, in place of the ADO
// recordset. Opened on a one-table statement it is updatable (AddNew, Update,
// CancelUpdate, Delete); rows are found again by primary key, else rowid / ctid.
#pragma once
#include "db/AdoType.h"
#include "db/Connection.h"
#include <QStringList>
#include <memory>
#include <vector>

namespace ravo::db {

enum class LockType { ReadOnly, Optimistic };
// Static: every row is fetched at opening (moves in any direction, RecordCount).
// ForwardOnly with ReadOnly: the rows stream in batches as MoveNext reaches them, so
// memory stays flat whatever the size of the result; MovePrevious and MoveLast raise
// 3219, MoveFirst runs the query again, RecordCount is -1 as ADO gives it. With
// Optimistic it keeps the whole result, as Static does.
enum class CursorType { Static, ForwardOnly };

class Recordset;

class Field {
public:
    const QString& Name() const { return m_name; }
    int Type() const { return m_type; }            // AdoType
    int DefinedSize() const { return m_size; }     // declared text length, 0 when none
    inline const Variant& Value() const;
    // Assign in edit mode (after AddNew, or on the current row: the change is
    // kept until Update). Raises when the recordset is read-only.
    void setValue(const Variant& v);
    Field& operator=(const Variant& v) { setValue(v); return *this; }
    operator const Variant&() const { return Value(); }

private:
    friend class Recordset;
    const Variant& valueChecked() const;
    Recordset* m_rs = nullptr;
    int m_index = 0;
    QString m_name;
    int m_type = adEmpty;
    int m_size = 0;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs the query and fetches its rows. Optimistic locking asks for an updatable
    // recordset: the statement must select from one table.
    void Open(const QString& sql, const ConnectionPtr& cn, LockType lock = LockType::ReadOnly,
              const std::vector<Variant>& params = {});
    void Open(const QString& sql, const ConnectionPtr& cn, CursorType cursor, LockType lock = LockType::ReadOnly,
              const std::vector<Variant>& params = {});
    void Close();
    bool IsOpen() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long RecordCount() const;           // -1 for a streaming recordset
    long AbsolutePosition() const;      // 1-based, 0 when before/after the rows

    int FieldCount() const;
    // Lookup ignores case; an unknown name raises DbError 3265 ("Item not found").
    Field& Fields(const QString& name);
    Field& Fields(int index);
    const Variant& operator[](const QString& name) { return Fields(name).Value(); }

    void AddNew();
    void Update();          // writes the pending new row or changes; refreshes the current row
    // Writes the pending changes of the current row whatever another user wrote to
    // those columns since it was read, for a value whose last writer wins (the
    // ownership stamp). False, nothing written and the changes dropped, when the row
    // is no longer there. A new row is added as Update does.
    bool UpdateOverwrite();
    void CancelUpdate();
    void Delete();          // deletes the current row from the table
    bool EditMode() const;  // a new row or changes are pending

    // All remaining rows, column by column as the language's GetRows gives them ([field][row]).
    std::vector<std::vector<Variant>> GetRows();

private:
    friend class Field;
    struct Impl;
    void changing() { m_current = nullptr; }
    // Update with or without the check of the values read; false: no row.
    bool updateRow(bool check);
    std::unique_ptr<Impl> d;
    // The visible cells of the current row while it is only read (on a row, nothing
    // pending): fields read in a loop take their value without the checks. Every
    // member that moves, edits, opens or closes clears it first.
    mutable const Variant* m_current = nullptr;
};

struct CatalogColumn;
// A value as a field of that column takes it for writing (its type, a text's length
// checked), for a caller that writes the column with a statement of its own.
Variant ValueForColumn(const CatalogColumn& column, const Variant& v);

inline const Variant& Field::Value() const {
    if (const Variant* row = m_rs->m_current) return row[m_index];
    return valueChecked();
}

} // namespace ravo::db
