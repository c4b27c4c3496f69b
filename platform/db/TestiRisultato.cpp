/*
 * Starts a new shared block when a text does not fit the current one, first dropping this object's
 * own reference, so the old block lives on only while texts still use it.
 */
#include "db/TestiRisultato.h"
#include <algorithm>
#include <new>

namespace ravo::db {

void TestiRisultato::nuovoBlocco(qsizetype almeno) {
    lascia();
    auto [blocco, base] = Blocco::allocate(std::max(almeno, m_prossimo));
    m_prossimo = std::min(m_prossimo * 2, kCaratteri);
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
