// A line edit of the journal-entry window as the control a server look-up highlights.
#pragma once
#include "core/modRavoServer.h"
#include "fields/modFormattazioneCampi.h"
#include <QLineEdit>

namespace ravo::client {

class ControlloCampo : public modRavoServer::Controllo {
public:
    explicit ControlloCampo(QLineEdit* e) : m_e(e) {}
    Variant Enabled() const override { return Variant(m_e->isEnabled()); }
    void setEnabled(bool on) override { m_e->setEnabled(on); }
    void setBackColor(quint32 bgr) override { modFormattazioneCampi::ImpostaBackColor(m_e, bgr); }
    QString Text() const override { return m_e->text(); }
    void setText(const QString& text) override { m_e->setText(text); }
    void setSelStart(int start) override { m_e->setCursorPosition(start); }
    void setSelLength(int length) override { m_e->setSelection(m_e->cursorPosition(), length); }

private:
    QLineEdit* m_e;
};

} // namespace ravo::client
