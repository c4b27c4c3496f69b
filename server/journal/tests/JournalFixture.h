// Fixture of the journal services' database tests: a new company on each kind,
// a scripted user interface and a small chart of accounts of two groups.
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

class JournalDb : public DbTest {
protected:
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    // Group and account rows keep some parts Null and some '', as old charts do.
    void PianoDeiConti() {
        cn->Execute("DELETE FROM [Piano Dei Conti]");
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES "
                    "('01', NULL, NULL, 'Attività', '0'), ('01', '01', NULL, 'Immobilizzazioni', ''), "
                    "('01', '01', '001', 'Terreni', ''), ('01', '01', '002', 'Fabbricati', ''), "
                    "('01', '05', '', 'Crediti', ''), ('01', '05', '003', 'Clienti Italia 100%', ''), "
                    "('01', '06', '', 'Banche', ''), ('01', '06', '001', 'Banca Uno conto', ''), "
                    "('02', '', '', 'Costi', '1'), ('02', '01', '', 'Acquisti dell''anno', NULL), "
                    "('02', '01', '001', 'Merci conto acquisti', '')");
    }

    Variant Leggi(const QString& sql, const std::vector<Variant>& valori = {}) { return cn->Scalar(sql, valori); }
    long Conta(const QString& sql, const std::vector<Variant>& valori = {}) { return vb::CLng(cn->Scalar(sql, valori)); }
};

// Text of a value, Null read as "".
inline QString T(const Variant& v) { return v.isNull() ? QString() : vb::AsText(v); }

} // namespace ravo::test
