// Warnings a service gathers while its caller's transaction is open: no message
// box may show then (it would hold the company's locks while the user reads), so
// the caller shows them after its commit or rollback.
#pragma once
#include <QString>
#include <vector>

namespace ravo {

class AvvisiDifferiti {
public:
    // The message box's icon (the values of the message-box styles).
    enum Icona { NessunaIcona = 0, Esclamazione = 48, Informazione = 64 };
    struct Avviso {
        QString testo, titolo;
        bool beep = true;
        Icona icona = Esclamazione;
    };
    // A bulk pass would repeat one warning per line: each different one is kept once.
    void Aggiungi(const QString& testo, const QString& titolo, bool beep = true, Icona icona = Esclamazione);
    const std::vector<Avviso>& Elenco() const { return m_avvisi; }
    bool Vuoto() const { return m_avvisi.empty(); }
    size_t size() const { return m_avvisi.size(); }
    bool empty() const { return m_avvisi.empty(); }
    void clear() { m_avvisi.clear(); }
    // Shows each different warning once (its icon, OK) and forgets them all.
    void Mostra();

private:
    std::vector<Avviso> m_avvisi;
};

} // namespace ravo
