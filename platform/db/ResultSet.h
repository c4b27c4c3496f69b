// ResultSet: the rows of one query as the engines hand them to Recordset, as Variants
// of the columns' declared types. Internal to the layer.
// A kept result may stay in the engine's own form (PackedRows): its cells are
// converted when read, a block of rows at a time, into a few blocks reused as the
// reading moves on, so a long result holds no Variant per cell. The block of a row
// written in place (an Update) is kept for good, and rows added (AddNew) are Variants
// of their own; neither moves. A stream's batch lives in chunks of Variants, which
// never move either.
#pragma once
#include "db/Catalog.h"
#include "runtime/Variant.h"
#include <algorithm>
#include <cstdint>
#include <memory>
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

// Rows kept in an engine's form, converted on demand.
class PackedRows {
public:
    virtual ~PackedRows() = default;
    virtual size_t rows() const = 0;
    // Appends to out the cells of rows [first, first + n), row after row.
    virtual void read(size_t first, size_t n, std::vector<Variant>& out) = 0;
};

struct ResultSet {
    std::vector<ResultColumn> columns;
    size_t rows = 0;

    // A reference stays good while the reading stays near its row (the blocks of rows
    // converted last); a row of a block written with editRow() or added keeps its place.
    const Variant& at(size_t row, size_t col) const { return this->row(row)[col]; }
    const Variant* row(size_t r) const {
        if (r >= packedRows) return eagerRow(r - packedRows);
        const size_t b = r / kBlockRows;
        const size_t offset = (r % kBlockRows) * columns.size();
        if (!kept.empty() && kept[b]) return keptBlocks[kept[b] - 1].data() + offset;
        Block& k = block(b);
        if (k.block != b) fill(k, b);
        return k.cells.data() + offset;
    }
    // A row to write into: its block of cells is kept from now on (and does not move).
    Variant* editRow(size_t r) {
        if (r >= packedRows) return eagerRow(r - packedRows);
        const size_t b = r / kBlockRows;
        if (kept.empty()) kept.assign((packedRows + kBlockRows - 1) / kBlockRows, 0);
        if (!kept[b]) {
            Block& k = block(b);
            if (k.block != b) fill(k, b);
            keptBlocks.push_back(std::move(k.cells));
            k.cells = {};
            k.block = size_t(-1);
            kept[b] = uint32_t(keptBlocks.size());
        }
        return keptBlocks[kept[b] - 1].data() + (r % kBlockRows) * columns.size();
    }

    // The rows of the result are p's; rows appended later follow them.
    void setPacked(std::shared_ptr<PackedRows> p) {
        packed = std::move(p);
        packedRows = packed->rows();
        rows = packedRows;
    }

    void clear() {
        columns.clear();
        chunks.clear();
        rows = 0;
        dropPacked();
    }
    // Drops the rows, keeping the columns and the first chunk's room: the next batch
    // of a stream goes where the last one was.
    void clearRows() {
        if (chunks.size() > 1) chunks.resize(1);
        if (!chunks.empty()) chunks.front().clear();
        rows = 0;
        dropPacked();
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
    Variant* eagerRow(size_t r) const {
        return const_cast<Variant*>(chunks[r >> shift].data()) + (r & mask) * columns.size();
    }

    static constexpr size_t kBlockRows = 64;
    static constexpr size_t kBlocks = 8;   // blocks converted last, each in the slot of its number modulo their count
    struct Block {
        size_t block = size_t(-1);
        std::vector<Variant> cells;
    };
    // Made at the first read: a result of a write, or one read through at() alone, costs nothing more.
    Block& block(size_t b) const {
        if (blocks.empty()) blocks.resize(std::min(kBlocks, (packedRows + kBlockRows - 1) / kBlockRows));
        return blocks[b % blocks.size()];
    }
    void fill(Block& k, size_t b) const {
        const size_t first = b * kBlockRows;
        const size_t n = std::min(kBlockRows, packedRows - first);
        k.cells.clear();
        k.cells.reserve(std::min(kBlockRows, packedRows) * columns.size());
        packed->read(first, n, k.cells);
        k.block = b;
    }
    void dropPacked() {
        packed.reset();
        packedRows = 0;
        blocks.clear();
        kept.clear();
        keptBlocks.clear();
    }

    std::vector<std::vector<Variant>> chunks;
    unsigned shift = 10;
    size_t mask = 1023;

    std::shared_ptr<PackedRows> packed;
    size_t packedRows = 0;
    mutable std::vector<Block> blocks;
    std::vector<uint32_t> kept;                      // by block: 1 + its index in keptBlocks, 0 when not kept
    std::vector<std::vector<Variant>> keptBlocks;   // blocks with rows written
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
