#include "db/MemoriaRisultati.h"
#include <algorithm>
#include <malloc.h>
#include <unistd.h>

namespace ravo::db {

namespace {
std::size_t g_trattenibile = 0;

// A sixteenth of the physical memory: 256 MB on a 4 GB workstation.
std::size_t QuotaMemoria() {
    const long pagine = sysconf(_SC_PHYS_PAGES);
    const long pagina = sysconf(_SC_PAGESIZE);
    if (pagine <= 0 || pagina <= 0) return 64u * 1024 * 1024;
    return std::size_t(pagine) / 16 * std::size_t(pagina);
}
} // namespace

void TrattieniMemoriaRisultati() {
#if defined(__GLIBC__)
    g_trattenibile = std::min<std::size_t>(512u * 1024 * 1024, QuotaMemoria());
    mallopt(M_TRIM_THRESHOLD, int(g_trattenibile));
    // Fixing the trim threshold also fixes glibc's mmap threshold at its 128 KB
    // start: every larger block (a message being composed, a column of a grid)
    // would be mapped and unmapped again at each use. Blocks up to the largest
    // threshold glibc allows come from the heap, as they did once it had grown.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

void RestituisciMemoriaRisultati() {
#if defined(__GLIBC__)
    // Also releases the free pages inside the heap, not only its top.
    malloc_trim(0);
#endif
}

std::size_t MemoriaTrattenibile() { return g_trattenibile; }

} // namespace ravo::db
