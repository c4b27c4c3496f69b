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
    // Values are appended column by column; endRow() closes a row.
    std::vector<Variant>& current() {
        if (chunks.empty()) {
            // Chunks stay below the allocator's threshold for mapping fresh pages.
            shift = 4;
            while ((size_t(2) << shift) * columns.size() * sizeof(Variant) <= 96 * 1024 && shift < 16) ++shift;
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
    std::vector<std::vector<Variant>> chunks;
    unsigned shift = 10;
    size_t mask = 1023;
};

} // namespace ravo::db
