// PagineAccanto: see PagineAccanto.h.
#include "db/sqlite/PagineAccanto.h"
#include <algorithm>
#include <cstring>

namespace ravo::db {

namespace {
// Batches of 256 KiB (64 pages of 4 KiB), four in all: the memory stays 1 MiB whatever the file.
constexpr size_t kByteLotto = 256 << 10;
// Bounds how far the first thread can get ahead: when no batch is free it waits in Consegna.
constexpr int kLotti = 4;
} // namespace

// Pages of 4096 bytes give 64 a batch; a page over 256 KiB still gives one.
PagineAccanto::PagineAccanto(int dimensione, Lettore lettore)
    : m_dimensione(dimensione), m_pagineLotto(std::max<size_t>(1, kByteLotto / size_t(std::max(1, dimensione)))),
      m_lettore(std::move(lettore)) {
    for (int i = 0; i < kLotti; ++i) {
        Lotto l;
        // The bytes are sized once, the numbers only reserved: the count of numbers is the count
        // of pages held.
        l.dati.resize(m_pagineLotto * size_t(m_dimensione));
        l.numeri.reserve(m_pagineLotto);
        m_liberi.push_back(std::move(l));
    }
    m_corrente = std::move(m_liberi.back());
    m_liberi.pop_back();
    // Started last, when the batches the thread shares are in place.
    m_filo = std::thread(&PagineAccanto::Lavora, this);
}

PagineAccanto::~PagineAccanto() { Fine(); }

void PagineAccanto::Pagina(quint32 numero, const unsigned char* dati) {
    // The third page of 4096 bytes goes at byte 8192. No lock is needed, as the second thread
    // never touches the batch being filled; so one thread only may call this.
    std::memcpy(m_corrente.dati.data() + m_corrente.numeri.size() * size_t(m_dimensione), dati, size_t(m_dimensione));
    m_corrente.numeri.push_back(numero);
    if (m_corrente.numeri.size() == m_pagineLotto) Consegna();
}

// The batch being filled to the second thread, an empty one taken (waited for) in its place.
void PagineAccanto::Consegna() {
    std::unique_lock<std::mutex> l(m_mutex);
    m_daLeggere.push_back(std::move(m_corrente));
    m_pieni.notify_one();
    m_vuoti.wait(l, [this] { return !m_liberi.empty(); });
    m_corrente = std::move(m_liberi.back());
    m_liberi.pop_back();
    m_corrente.numeri.clear();
}

void PagineAccanto::Fine() {
    // A second call, such as the destructor's after an explicit Fine, does nothing.
    if (!m_filo.joinable()) return;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (!m_corrente.numeri.empty()) m_daLeggere.push_back(std::move(m_corrente));
        // The batch has no buffer from here on, so no page may be handed after Fine.
        m_corrente = Lotto();
        m_fine = true;
    }
    m_pieni.notify_one();
    m_filo.join();
}

void PagineAccanto::Lavora() {
    for (;;) {
        Lotto lotto;
        {
            std::unique_lock<std::mutex> l(m_mutex);
            m_pieni.wait(l, [this] { return !m_daLeggere.empty() || m_fine; });
            // The end is obeyed only with the queue empty, so batches handed before it are still
            // read.
            if (m_daLeggere.empty()) return;
            lotto = std::move(m_daLeggere.front());
            m_daLeggere.pop_front();
        }
        // Read outside the lock, so the first thread can go on handing batches. The reader must
        // not throw: an exception leaving a thread's function ends the program.
        for (size_t i = 0; i < lotto.numeri.size(); ++i)
            m_lettore(lotto.numeri[i], lotto.dati.data() + i * size_t(m_dimensione));
        {
            std::lock_guard<std::mutex> l(m_mutex);
            lotto.numeri.clear();
            m_liberi.push_back(std::move(lotto));
        }
        m_vuoti.notify_one();
    }
}

} // namespace ravo::db
