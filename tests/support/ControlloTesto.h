// A control that keeps only its text: stands for the text boxes that a service
// writes, where a test or a benchmark has no window.
#pragma once
#include "core/modRavoServer.h"

namespace ravo::test {

class ControlloTesto : public modRavoServer::Controllo {
public:
    QString testo;
    Variant Enabled() const override { return Variant(true); }
    void setEnabled(bool) override {}
    void setBackColor(quint32) override {}
    QString Text() const override { return testo; }
    void setText(const QString& t) override { testo = t; }
    void setSelStart(int) override {}
    void setSelLength(int) override {}
};

} // namespace ravo::test
