/*
 * Queues warnings, the first of each text and title pair, until they are shown in order of
 * arrival.
 */
#include "AvvisiDifferiti.h"
#include "ui/UserInterface.h"

namespace ravo {

void AvvisiDifferiti::Aggiungi(const QString& testo, const QString& titolo, bool beep, Icona icona) {
    for (const Avviso& a : m_avvisi)
        if (a.testo == testo && a.titolo == titolo) return;
    m_avvisi.push_back({testo, titolo, beep, icona});
}

void AvvisiDifferiti::Mostra() {
    // Moved out first: a warning added while a box is open waits for the next call.
    const std::vector<Avviso> avvisi = std::move(m_avvisi);
    m_avvisi.clear();
    for (const Avviso& a : avvisi) {
        if (a.beep) Beep();
        MsgBox(a.testo, int(a.icona) + vbOKOnly, a.titolo);
    }
}

} // namespace ravo
