// The annual-list tools of the main window: enabled once their windows are
// registered; the extraction and the two control prints open modal, the print
// and file screen and the rows grid as child windows, a new one each time.
#include "accounts/tests/ModaleTest.h"
#include "controls/FormRegistry.h"
#include "FinestraDalMenu.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "client/vatcomm/StampeControlloAllegati.h"
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include "client/vatcomm/frmAllegatiCliForStampa.h"
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Runs menu commands by name on a real main window and checks which window each one brings up.
// Modal tools go through modale, which sets up the closing of the window before running the
// command; child windows go through ApreFiglia. A single frmMain serves the whole test, so the
// child windows of the first round are still there in the second unless the helper closes them.
class AllegatiDalMenu : public test::AziendaTest {};

// The handler must be set before the command runs, because a modal window holds the call until it
// is closed. The title is copied out before close, so the check needs no live window; if W never
// opens, titolo stays empty and the comparison fails.
template <class W> void modale(frmMain& m, const char* comando, const char* caption) {
    SCOPED_TRACE(comando);
    EXPECT_TRUE(frmMain::ComandoDisponibile(QString::fromLatin1(comando)));
    QString titolo;
    test::rispondiModale<W>([&](W* f) {
        titolo = f->windowTitle();
        f->close();
    });
    m.Esegui_Comando_Form(QString::fromLatin1(comando));
    // The caption is read as UTF-8 because one of them holds "à"; the command names are plain
    // ASCII.
    EXPECT_EQ(titolo, QString::fromUtf8(caption));
}

TEST_P(AllegatiDalMenu, OgniStrumentoApreLaSuaFinestra) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    EXPECT_TRUE(FormRegistry::Exists(QStringLiteral("frmDettaglioAllegatiCliFor")));
    modale<client::frmAllegatiCliForEstraiDati>(m, "mnuEstraiDatiAllegati",
                                                 "Estrazione dati elenchi cli/for dalla contabilità");
    modale<client::frmAllegatiCercaDoppi>(m, "mnuStampaDoppi", "Controllo Partite IVA/Codici Fiscali doppi");
    modale<client::frmAllegatiCliForProgressivi>(m, "mnuDocumentiAllegati", "Dettaglio documenti elenchi cli/for");
    // Two rounds show that the command still opens its window when it has already been run once.
    for (int volta = 0; volta < 2; ++volta) {
        test::ApreFiglia<client::frmAllegatiCliForStampa>(m, "mnuStampaAllegati",
                                                          "Stampa o genera file telematico elenchi clienti/fornitori");
        test::ApreFiglia<client::frmGestioneDatiAllegati>(m, "mnuGestioneAllegati",
                                                          "Gestione dati elenchi clienti/fornitori");
    }
}

RAVO_BOTH_KINDS(AllegatiDalMenu);

} // namespace
