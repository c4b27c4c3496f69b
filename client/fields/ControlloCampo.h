// ControlloCampo: a window's field as the server's look-ups see it
// (modRavoServer::Controllo), so that a description service can enable, colour,
// trim and select the field of a code it does not know.
#pragma once
#include "core/modRavoServer.h"
#include <QPointer>
#include <QWidget>

namespace ravo::client {

class ControlloCampo : public modRavoServer::Controllo {
public:
    explicit ControlloCampo(QWidget* campo) : m_campo(campo) {}
    Variant Enabled() const override;
    void setEnabled(bool on) override;
    void setBackColor(quint32 bgr) override;
    QString Text() const override;
    void setText(const QString& text) override;
    void setSelStart(int start) override;
    void setSelLength(int length) override;

private:
    QPointer<QWidget> m_campo;
};

} // namespace ravo::client
