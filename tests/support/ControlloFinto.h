// A screen control for the server's highlighting routines, recording what they
// did to it (tests of the services that take the control of a wrong code).
#pragma once
#include "core/modRavoServer.h"
#include <QString>

namespace ravo::test {

class ControlloFinto : public modRavoServer::Controllo {
public:
    explicit ControlloFinto(QString testoIniziale = {}) : testo(std::move(testoIniziale)) {}
    Variant Enabled() const override { return Variant(enabled); }
    void setEnabled(bool on) override { enabled = on; }
    void setBackColor(quint32 bgr) override { colore = bgr; }
    QString Text() const override { return testo; }
    void setText(const QString& t) override { testo = t; }
    void setSelStart(int) override {}
    void setSelLength(int n) override { selezione = n; }
    bool enabled = false;
    quint32 colore = 0;
    QString testo;
    int selezione = -1;
};

} // namespace ravo::test
