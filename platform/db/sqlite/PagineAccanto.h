// PagineAccanto: the pages one thread reads handed to a second thread that reads them
// again, in the order handed. The first thread only copies each page into a batch; the
// second gets a batch once it is full, so the two meet once every batch, not every page.
#pragma once
#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ravo::db {

class PagineAccanto {
public:
    using Lettore = std::function<void(quint32 numero, const unsigned char* dati)>;
    // `dimensione`: the bytes of a page. Throws std::system_error when no thread is to be had.
    PagineAccanto(int dimensione, Lettore lettore);
    ~PagineAccanto();
    PagineAccanto(const PagineAccanto&) = delete;
    PagineAccanto& operator=(const PagineAccanto&) = delete;

    // A page, copied at once (the caller's buffer may go when this returns).
    void Pagina(quint32 numero, const unsigned char* dati);
    // Once every page handed was read by the second thread, which is then joined.
    void Fine();

private:
    struct Lotto {
        std::vector<unsigned char> dati;
        std::vector<quint32> numeri;
    };
    void Lavora();
    void Consegna();

    const int m_dimensione;
    const size_t m_pagineLotto;
    Lettore m_lettore;
    std::mutex m_mutex;
    std::condition_variable m_pieni, m_vuoti;
    std::deque<Lotto> m_daLeggere;
    std::vector<Lotto> m_liberi;
    Lotto m_corrente;
    bool m_fine = false;
    std::thread m_filo;
};

} // namespace ravo::db
