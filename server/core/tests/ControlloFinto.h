// A control for the highlighting routines that records what they did to it.
#pragma once
#include "core/modRavoServer.h"

namespace ravo::test {

class ControlloFinto : public modRavoServer::Controllo {
public:
    explicit ControlloFinto(QString t = QStringLiteral(" X1 ")) : testo(std::move(t)) {}
    Variant Enabled() const override { return Variant(enabled); }
    void setEnabled(bool on) override { enabled = on; }
    void setBackColor(quint32 bgr) override { colore = bgr; }
    QString Text() const override { return testo; }
    void setText(const QString& t) override { testo = t; }
    void setSelStart(int) override {}
    void setSelLength(int n) override { selezione = n; }
    // Enabled and painted yellow, as EvidenziaControllo leaves it.
    bool evidenziato() const { return colore == modRavoServer::ColoreGiallo && enabled; }

    bool enabled = false;
    quint32 colore = 0;
    QString testo;
    int selezione = -1;
};

} // namespace ravo::test
