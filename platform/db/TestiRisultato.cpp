#include "db/TestiRisultato.h"
#include <new>

namespace ravo::db {

void TestiRisultato::nuovoBlocco() {
    lascia();
    auto [blocco, base] = Blocco::allocate(kCaratteri);
    if (!blocco) throw std::bad_alloc();
    m_blocco = blocco;
    m_base = base;
    m_usati = 0;
    m_capienza = blocco->allocatedCapacity();
}

void TestiRisultato::lascia() noexcept {
    if (m_blocco && !m_blocco->deref()) Blocco::deallocate(m_blocco);
    m_blocco = nullptr;
    m_base = nullptr;
    m_usati = m_capienza = 0;
}

} // namespace ravo::db
