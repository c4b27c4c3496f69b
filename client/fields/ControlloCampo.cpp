#include "ControlloCampo.h"
#include "modFormattazioneCampi.h"

namespace ravo::client {

namespace mfc = modFormattazioneCampi;

Variant ControlloCampo::Enabled() const { return m_campo ? Variant(m_campo->isEnabled()) : Variant(); }

void ControlloCampo::setEnabled(bool on) {
    if (m_campo) m_campo->setEnabled(on);
}

void ControlloCampo::setBackColor(quint32 bgr) {
    if (m_campo) mfc::ImpostaBackColor(m_campo, bgr);
}

QString ControlloCampo::Text() const { return m_campo ? mfc::Testo(m_campo) : QString(); }

void ControlloCampo::setText(const QString& text) {
    if (m_campo) mfc::ImpostaTesto(m_campo, text);
}

void ControlloCampo::setSelStart(int start) {
    if (m_campo) mfc::ImpostaSelStart(m_campo, start);
}

void ControlloCampo::setSelLength(int length) {
    if (m_campo) mfc::ImpostaSelLength(m_campo, length);
}

} // namespace ravo::client
