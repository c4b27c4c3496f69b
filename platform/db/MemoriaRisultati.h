// How the process's heap treats the memory of results it frees.
#pragma once
#include <cstddef>

namespace ravo::db {

// Called once at the start of a program: a scan's result is freed and the next
// one's built in the same place, so the heap keeps what it frees instead of handing
// it back to the system and faulting it in again page by page. What it keeps is
// bounded by a share of the machine's memory (at most 512 MB).
void TrattieniMemoriaRisultati();

// Hands back to the system the memory the heap kept of freed results. The program
// calls it when an inquiry or print window closes and when it has been idle, so a
// large result read once is not carried for the life of the program.
void RestituisciMemoriaRisultati();

// The bytes freed memory may keep before the heap trims it (0 before the setting).
std::size_t MemoriaTrattenibile();

} // namespace ravo::db
