#include "db/MemoriaRisultati.h"
#include <malloc.h>

namespace ravo::db {

void TrattieniMemoriaRisultati() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // Fixing the trim threshold also fixes glibc's mmap threshold at its 128 KB
    // start: every larger block (a message being composed, a column of a grid)
    // would be mapped and unmapped again at each use. Blocks up to the largest
    // threshold glibc allows come from the heap, as they did once it had grown.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

} // namespace ravo::db
