// The description of a fixed-asset causal: trimmed when found, the warning and
// the highlighting for a code that is not stored, nothing for an empty code.
#include "DbTest.h"
#include "assets/clsCausaliCespiti.h"
#include "core/tests/ControlloFinto.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;
using ravo::test::ControlloFinto;

namespace {

class CausaliCespiti : public ravo::test::DbTest {
protected:
    ScriptedUserInterface ui;
    clsCausaliCespiti c;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        c.cn = cn;
        cn->Execute(QStringLiteral("DELETE FROM [Causali Cespiti]"));
        cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione]) VALUES ('AMMO', "
                                   "' Ammortamento ordinario ')"));
    }
};

TEST_P(CausaliCespiti, Descrizione) {
    struct Caso { const char* codice; const char* descrizione; bool avviso; };
    for (const Caso& k : {Caso{"AMMO", "Ammortamento ordinario", false}, Caso{"XX", "", true}, Caso{"", "", false}}) {
        ui.messages.clear();
        bool Cancel = false;
        ControlloFinto controllo;
        EXPECT_EQ(vb::AsText(c.GetDescrizione(Variant(QString::fromLatin1(k.codice)), &Cancel, &controllo)),
                  QString::fromLatin1(k.descrizione))
            << k.codice;
        EXPECT_EQ(Cancel, k.avviso) << k.codice;
        EXPECT_EQ(controllo.evidenziato(), k.avviso) << k.codice;
        ASSERT_EQ(ui.messages.size(), k.avviso ? 1u : 0u) << k.codice;
        if (k.avviso) {
            EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice inesistente."));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Causale Cespite"));
        }
    }
    // Without Cancel nothing is shown.
    ui.messages.clear();
    EXPECT_EQ(vb::AsText(c.GetDescrizione(Variant(QStringLiteral("XX")))), QString());
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(CausaliCespiti);

} // namespace
