#include "db/MemoriaRisultati.h"
#include <malloc.h>

namespace ravo::db {

void TrattieniMemoriaRisultati() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

} // namespace ravo::db
