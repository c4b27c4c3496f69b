// Fixture of the registry services' database tests: a new company on each kind, a
// scripted user interface, a control that records its highlighting (ControlloFinto)
// and readers.
#pragma once
#include "DbTest.h"
#include "QtPrinters.h"
#include "core/modRavoServer.h"
#include "core/tests/ControlloFinto.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

namespace ravo::test {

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
