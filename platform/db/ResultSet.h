// ResultSet: the rows of one query as the engines hand them to Recordset, already
// converted to Variants of the columns' declared types. Internal to the layer.
// Rows live in chunks so that a long result never moves the values already read.
#pragma once
#include "db/Catalog.h"
#include "runtime/Variant.h"
#include <vector>

namespace ravo::db {

struct ResultColumn {
    QString name;
    LogicalType type = LogicalType::Unknown;
    int adoType = 0;
    int size = 0;
    QString originTable;   // the table and column it reads, empty for expressions
    QString originColumn;
};

struct ResultSet {
    std::vector<ResultColumn> columns;
    size_t rows = 0;

    const Variant& at(size_t row, size_t col) const {
        return chunks[row >> shift][(row & mask) * columns.size() + col];
    }
    Variant* row(size_t r) { return chunks[r >> shift].data() + (r & mask) * columns.size(); }
    const Variant* row(size_t r) const { return chunks[r >> shift].data() + (r & mask) * columns.size(); }

    void clear() {
        columns.clear();
        chunks.clear();
        rows = 0;
    }
    // Drops the rows, keeping the columns and the first chunk's room: the next batch
    // of a stream goes where the last one was.
    void clearRows() {
        if (chunks.size() > 1) chunks.resize(1);
        if (!chunks.empty()) chunks.front().clear();
        rows = 0;
    }
    // Rows of one chunk for these columns: a streamed batch.
    size_t batchRows() const { return size_t(1) << shiftFor(columns.size()); }
    // Values are appended column by column; endRow() closes a row.
    std::vector<Variant>& current() {
        if (chunks.empty()) {
            shift = shiftFor(columns.size());
            mask = (size_t(1) << shift) - 1;
        }
        if (chunks.empty() || chunks.back().size() >= (size_t(1) << shift) * columns.size()) {
            chunks.emplace_back();
            chunks.back().reserve((size_t(1) << shift) * columns.size());
        }
        return chunks.back();
    }
    void endRow() { ++rows; }

private:
    // Chunks stay below the allocator's threshold for mapping fresh pages.
    static unsigned shiftFor(size_t ncols) {
        unsigned sh = 4;
        while ((size_t(2) << sh) * ncols * sizeof(Variant) <= 96 * 1024 && sh < 16) ++sh;
        return sh;
    }

    std::vector<std::vector<Variant>> chunks;
    unsigned shift = 10;
    size_t mask = 1023;
};

// The rows of a query still to come, for a forward-only, read-only Recordset: each
// batch replaces the last in the ResultSet the stream was opened on.
class RowStream {
public:
    virtual ~RowStream() = default;
    // The next batch; false (and no rows) when none is left.
    virtual bool next() = 0;
};

} // namespace ravo::db
