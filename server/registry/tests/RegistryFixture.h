// Fixture of the registry services' database tests: a new company on each kind, a
// scripted user interface, a control that records its highlighting, and readers.
#pragma once
#include "DbTest.h"
#include "QtPrinters.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

namespace ravo::test {

class ControlloFinto : public modRavoServer::Controllo {
public:
    Variant Enabled() const override { return Variant(enabled); }
    void setEnabled(bool on) override { enabled = on; }
    void setBackColor(quint32 bgr) override { colore = bgr; }
    QString Text() const override { return testo; }
    void setText(const QString& t) override { testo = t; }
    void setSelStart(int) override {}
    void setSelLength(int n) override { selezione = n; }
    bool evidenziato() const { return colore == modRavoServer::ColoreGiallo && enabled; }
    bool enabled = false;
    quint32 colore = 0;
    QString testo = " X1 ";
    int selezione = -1;
};

class RegistryDb : public DbTest {
protected:
    ScriptedUserInterface ui;

    Variant Leggi(const QString& sql, const std::vector<Variant>& valori = {}) { return cn->Scalar(sql, valori); }
    QString Testo(const QString& sql, const std::vector<Variant>& valori = {}) {
        return vb::AsText(cn->Scalar(sql, valori));
    }
    long Conta(const QString& tabella, const QString& where = QString(), const std::vector<Variant>& valori = {}) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] ").arg(tabella) + where, valori));
    }
};

inline QString T(const Variant& v) { return vb::AsText(v); }

} // namespace ravo::test
