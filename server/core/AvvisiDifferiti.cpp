#include "AvvisiDifferiti.h"
#include "ui/UserInterface.h"
#include <QSet>

namespace ravo {

void AvvisiDifferiti::Mostra() {
    const std::vector<Avviso> avvisi = std::move(m_avvisi);
    m_avvisi.clear();
    QSet<QString> mostrati;
    for (const Avviso& a : avvisi) {
        const QString chiave = a.titolo + QChar(1) + a.testo;
        if (mostrati.contains(chiave)) continue;
        mostrati.insert(chiave);
        if (a.beep) Beep();
        MsgBox(a.testo, vbExclamation + vbOKOnly, a.titolo);
    }
}

} // namespace ravo
