// How far a copy through ScritturaFile (Copia, CopiaSenzaChiudere) went, told while it
// copies, for a long run that shows its progress. Kept out of ScritturaFile.h, which most
// of the program includes: only a caller that shows a copy's progress includes this.
#pragma once
#include <QtGlobal>
#include <functional>

namespace ravo {

// While it lives, each copy this thread makes through ScritturaFile tells `copiati` the
// bytes copied so far against the source's size, after each piece it writes, on this
// thread. One made while another lives on the thread takes its place until it goes.
class AvanzamentoCopia {
public:
    using Copiati = std::function<void(qint64 copiati, qint64 dimensione)>;
    explicit AvanzamentoCopia(Copiati copiati);
    ~AvanzamentoCopia();
    AvanzamentoCopia(const AvanzamentoCopia&) = delete;
    AvanzamentoCopia& operator=(const AvanzamentoCopia&) = delete;

    // For the copy: told to the one that lives on this thread, if any.
    static void Racconta(qint64 copiati, qint64 dimensione);

private:
    Copiati m_copiati;
    AvanzamentoCopia* m_prima;
};

} // namespace ravo
