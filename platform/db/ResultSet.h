// ResultSet: the rows of one query as the engines hand them to Recordset, already
// converted to Variants of the columns' declared types. Internal to the layer.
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
    std::vector<Variant> cells;   // row after row
    size_t rows = 0;
    const Variant& at(size_t row, size_t col) const { return cells[row * columns.size() + col]; }
};

} // namespace ravo::db
