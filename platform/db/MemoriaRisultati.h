// How the process's heap treats the memory of results it frees.
#pragma once

namespace ravo::db {

// Called once at the start of a program: a scan's result is freed and the next
// one's built in the same place, so the heap keeps what it frees (up to 512 MB)
// instead of handing it back to the system and faulting it in again page by page.
void TrattieniMemoriaRisultati();

} // namespace ravo::db
