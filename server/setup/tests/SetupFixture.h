// Fixture of the set-up services' database tests: a new company on each kind,
// a scripted user interface, and small helpers to shape the single-row tables.
#pragma once
#include "DbTest.h"
#include "QtPrinters.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

namespace ravo::test {

class SetupDb : public DbTest {
protected:
    ScriptedUserInterface ui;

    void Svuota(const QString& tabella) { cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(tabella)); }
    // Sets columns of every row of a table (values bound).
    void Imposta(const QString& tabella, const QString& assegnazioni, const std::vector<Variant>& valori = {}) {
        cn->Execute(QStringLiteral("UPDATE [%1] SET %2").arg(tabella, assegnazioni), valori);
    }
    Variant Leggi(const QString& sql, const std::vector<Variant>& valori = {}) { return cn->Scalar(sql, valori); }
    QString Testo(const QString& sql, const std::vector<Variant>& valori = {}) {
        return vb::AsText(cn->Scalar(sql, valori));
    }
    long Conta(const QString& tabella) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabella)));
    }
};

} // namespace ravo::test
