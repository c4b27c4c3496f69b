// The main window's e-invoice tools: the code mappings and the standard VAT codes
// open their windows modally; the exchange client is started with the company's
// command line, or a warning names the program that is missing.
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoice/frmParametriFECodiciStandard.h"
#include "einvoice/frmTrascodifiche.h"
#include "einvoice/modClientSdi.h"
#include "einvoiceimport/frmPAContratti.h"
#include "fields/tests/RispostaDialogo.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

// Runs the main window's e-invoice commands and checks which windows they open or which command
// line they build. The fixture swaps the process launcher for one that records program and
// arguments as a single string, so no external program starts, and sets the active company's code
// and folder to fixed values that show up in the expected arguments. The launcher and both values
// are globals, saved in SetUp and put back in TearDown. Client settings are written with imposta
// through the test's connection, and the next command reads them.
class FattureElettronicheDalMenu : public test::AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_avvia = modClientSdi::AvviaProgramma;
        modClientSdi::AvviaProgramma = [this](const QString& p, const QStringList& a) {
            avviati << (QStringList{p} + a).join(" ");
            // Reports success, so the caller goes on as if the program had started.
            return true;
        };
        m_codice = mrc::CodiceAziendaAttiva;
        m_cartella = mrc::PathArchiviAzienda;
        mrc::CodiceAziendaAttiva = "01";
        // The space in the folder is deliberate: it shows whether a path stays within one
        // argument.
        mrc::PathArchiviAzienda = "/dati/AZI 01";
    }
    void TearDown() override {
        modClientSdi::AvviaProgramma = m_avvia;
        mrc::CodiceAziendaAttiva = m_codice;
        mrc::PathArchiviAzienda = m_cartella;
        AziendaTest::TearDown();
    }
    // Stores a standard setting in the company's database, where both ComandoClientSdi and the
    // menu command look it up.
    void imposta(const char* chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant(chiave), Variant(valore));
    }
    QStringList avviati;

private:
    std::function<bool(const QString&, const QStringList&)> m_avvia;
    QString m_codice, m_cartella;
};

TEST_P(FattureElettronicheDalMenu, FinestreModali) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    for (const char* c : {"mnuTrascodifiche", "mnuParametriFECodiciStandard"}) {
        ActiveBarTool* t = nullptr;
        // Each tool sits in one of two menus; the first band that yields it wins and the other is
        // not searched.
        for (const char* banda : {"popArchivi", "popServizi"})
            if (!t) t = m.acbControlli()->Tool(QString::fromLatin1(banda), QString::fromLatin1(c));
        ASSERT_NE(t, nullptr) << c;
        EXPECT_TRUE(t->Enabled()) << c;
    }
    bool aperta = false;
    // The answer is armed before the command, which does not return until the modal window closes;
    // closing it here is what lets the test continue.
    test::rispondiDialogo<frmTrascodifiche>([&](frmTrascodifiche* f) {
        aperta = true;
        EXPECT_TRUE(f->isModal());
        EXPECT_TRUE(f->cmbTipo->isEnabled());
        EXPECT_EQ(f->vsElenco->Rows(), 1);
        f->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuTrascodifiche"));
    QApplication::processEvents();
    EXPECT_TRUE(aperta);
    // Reset so that the second check cannot pass on the first window's result.
    aperta = false;
    test::rispondiDialogo<frmParametriFECodiciStandard>([&](frmParametriFECodiciStandard* f) {
        aperta = true;
        EXPECT_EQ(f->tabStandard->currentIndex(), 0);
        f->close();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuParametriFECodiciStandard"));
    QApplication::processEvents();
    EXPECT_TRUE(aperta);
}

// The command line of the exchange client, from the settings or by default.
TEST_P(FattureElettronicheDalMenu, ComandoDelClient) {
    clsRiferimentiStandard r;
    r.cn = cn;
    modClientSdi::Comando c = modClientSdi::ComandoClientSdi(r, "01", "/dati/AZI 01");
    EXPECT_EQ(c.programma, QStringLiteral("C:\\Dalvo\\Dalvo.exe"));
    // With no settings stored, the folder argument is the company folder plus /SDI_FILES/ and the
    // code, kept whole despite its space.
    EXPECT_EQ(c.argomenti, (QStringList{"-A:01", "-P:/dati/AZI 01/SDI_FILES/01"}));
    imposta("Comando client SDI", "/opt/dalvo/dalvo");
    // Three cases in one template: a plain placeholder, one inside quotes and one in capitals. The
    // quotes keep "01 bis" in one argument and are dropped from it, while <AZIENDA> stays as
    // written because the placeholder is case-sensitive.
    imposta("Parametro client SDI", "-A:<azienda> -N:\"<azienda> bis\" -X:<AZIENDA>");
    c = modClientSdi::ComandoClientSdi(r, "01", "/dati/AZI 01");
    EXPECT_EQ(c.programma, QStringLiteral("/opt/dalvo/dalvo"));
    EXPECT_EQ(c.argomenti, (QStringList{"-A:01", "-N:01 bis", "-X:<AZIENDA>"}));
}

// mnuDalvo: a missing program warns and starts nothing; an executable file starts.
TEST_P(FattureElettronicheDalMenu, AvvioDelClient) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    EXPECT_TRUE(m.acbControlli()->Tool("tlbStandard", "mnuDalvo")->Enabled());
    // Leaves only the command's own messages, so index 0 below is its warning.
    ui.messages.clear();
    m.Esegui_Comando_Form(QStringLiteral("mnuDalvo"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("File 'C:\\Dalvo\\Dalvo.exe' non trovato, assicurarsi di aver installato correttamente il "
                             "software di comunicazione con il Sistema di Interscambio denominato 'Dalvo'"));
    EXPECT_EQ(ui.messages[0].title, m.windowTitle());
    EXPECT_TRUE(avviati.isEmpty());

    QTemporaryDir dir;
    const QString programma = dir.filePath("dalvo");
    {
        // The inner block closes the file, so its content is on disk before the command looks at
        // it.
        QFile f(programma);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    imposta("Comando client SDI", programma);
    imposta("Parametro client SDI", "-A:<azienda>");
    // Not executable yet: the same warning, naming it.
    m.Esegui_Comando_Form(QStringLiteral("mnuDalvo"));
    EXPECT_TRUE(avviati.isEmpty());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith("File '" + programma + "' non trovato"));
    // Only the owner's execute permission is added, so the different outcome of the next run is
    // due to that alone.
    QFile::setPermissions(programma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The earlier warnings are still in the list, so the check is that their number does not grow.
    const size_t messaggi = ui.messages.size();
    m.Esegui_Comando_Form(QStringLiteral("mnuDalvo"));
    // The 01 is the company code set in SetUp, put in place of the placeholder.
    EXPECT_EQ(avviati, QStringList{programma + " -A:01"});
    EXPECT_EQ(ui.messages.size(), messaggi);
}

// The contracts register opens as a child window, one more at every click.
TEST_P(FattureElettronicheDalMenu, ContrattiPubblicaAmministrazione) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    ActiveBarTool* t = m.acbControlli()->Tool(QStringLiteral("popPA"), QStringLiteral("mnuPAContratti"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Enabled());
    // Windows may already be open, so the new ones are found by position: with a count of n
    // before, they are entries n and n + 1 in creation order.
    const int prima = int(m.mdiArea()->subWindowList().size());
    m.Esegui_Comando_Form(QStringLiteral("mnuPAContratti"));
    m.Esegui_Comando_Form(QStringLiteral("mnuPAContratti"));
    QApplication::processEvents();
    const QList<QMdiSubWindow*> figlie = m.mdiArea()->subWindowList();
    ASSERT_EQ(int(figlie.size()), prima + 2);
    auto* a = qobject_cast<frmPAContratti*>(figlie[prima]->widget());
    auto* b = qobject_cast<frmPAContratti*>(figlie[prima + 1]->widget());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two distinct objects show that the second command did not just bring the first window
    // forward.
    EXPECT_NE(a, b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Contratti pubblica amministrazione"));
    EXPECT_FALSE(b->isModal());
    EXPECT_EQ(b->property("Tag").toString(), QString()) << "key entry";
}

// Instantiates the suite; without it none of the tests above would run.
RAVO_BOTH_KINDS(FattureElettronicheDalMenu);

} // namespace
