// The file kind's wait for a user's text; see AttesaTesto.h.
#include "db/sqlite/AttesaTesto.h"
#include "ui/UserInterface.h"

namespace ravo::db {

namespace {
const QString kTestoAttesa = QStringLiteral(
    "I comandi sono ancora in corso. Premere Annulla per interromperli: nulla di quello che hanno fatto resta "
    "nell'archivio.");
} // namespace

void AttesaTesto::Inizia() {
    m_t.start();
    m_avviso = false;
    m_annullata = false;
}

bool AttesaTesto::Interrompere() {
    // The timer is invalid before the first Inizia and after Fine, so a past cancel stops no later
    // statement.
    if (!m_t.isValid()) return false;
    if (!m_avviso && m_t.elapsed() >= RitardoAvvisoAttesaMs()) {
        m_avviso = true;
        ui().AttesaServerIniziata(kTestoAttesa);
    }
    // Asked only once the notice is up; a cancel then holds without asking again.
    if (m_avviso && !m_annullata && ui().AttesaServerAnnullata()) m_annullata = true;
    return m_annullata;
}

void AttesaTesto::Fine() {
    if (m_avviso) ui().AttesaServerFinita();
    m_avviso = false;
    // m_annullata stays set, so Annullata() still answers after the end, until the next Inizia.
    m_t.invalidate();
}

} // namespace ravo::db
