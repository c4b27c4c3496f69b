// The record windows as a user keys them from the menu, in the program started as
// it starts: each opened by its menu letters, a new record keyed from the key to
// its save by Ctrl+N, the window closed by Ctrl+F4 and opened again from the menu,
// where the code typed again shows what was stored. Every key goes to the focus of
// the moment; what was stored is read back from the company.
#include "PercorsoUtente.h"
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

using namespace ravo;
using namespace ravo::test;

namespace {

class AnagraficheDaTastiera : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], "
                                   "[PercAmmOrdFisc]) VALUES ('MACC', 'Macchinari', 15)"));
    }
};

// One record window: its menu path, the key typed, the fields typed after it (each
// reached by Tab from the key), where the description shows, and the stored value read back.
struct Anagrafica {
    const char* nome;
    std::vector<VoceMenu> menu;
    const char* finestra;
    const char* chiave;
    const char* codice;
    std::vector<std::pair<const char*, const char*>> campi;  // field reached by Tab, text typed
    const char* lettura;  // SQL giving the stored description of the code
};

TEST_P(AnagraficheDaTastiera, OgniFinestraDallaChiaveAlSalvataggio) {
    const std::vector<Anagrafica> finestre = {
        {"Codici IVA", {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuCodiciIva"}}, "frmCodiciIva", "txtCodiceIVA",
         "099", {{"txtDescrizioneIVA", "ALIQUOTA DI PROVA"}, {"txtNoteIVA", "NOTA"}, {"txtLibero(0)", "LIBERO"}},
         "SELECT [Descrizione Iva] FROM [Codici Iva] WHERE [Codice IVA] = '099'"},
        {"Clienti", {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuClienti"}}, "frmClientiFornitori",
         "txtCodiceCliente", "000077", {{"txtRagioneSociale", "VERDI SPA"}, {"txtCodiceNazione", "IT"}, {"txtSottoconto(0)", "0601001"}, {"txtCodicePagamento", "001"}},
         "SELECT [Ragione Sociale] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000077'"},
        {"Fornitori", {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuFornitori"}}, "frmClientiFornitori",
         "txtCodiceCliente", "000078", {{"txtRagioneSociale", "NERI SRL"}, {"txtCodiceNazione", "IT"}, {"txtSottoconto(0)", "1401001"}, {"txtCodicePagamento", "001"}},
         "SELECT [Ragione Sociale] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000078'"},
        {"Cespiti", {{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuCespiti"}}, "frmCespiti",
         "txtCodiceCespite", "TORNIO1", {{"txtDescrizioneCespite", "TORNIO PARALLELO"}, {"txtCodiceCategoria", "MACC"}},
         "SELECT [DescrizioneCespite] FROM [Cespiti] WHERE [CodiceCespite] = 'TORNIO1'"},
    };
    avvia();
    for (const Anagrafica& a : finestre) {
        SCOPED_TRACE(a.nome);
        ui.messages.clear();
        QWidget* w = nullptr;
        if (a.menu.size() == 2) w = apriDalMenu({a.menu[0], a.menu[1]});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(a.finestra));
        // In key entry on the key; the code, Tab, the fields.
        EXPECT_TRUE(FuocoIn(w, a.chiave)) << NomeFuoco().toStdString();
        Scrivi(QString::fromLatin1(a.codice));
        for (const auto& [campo, testo] : a.campi) {
            QStringList visti;
            ASSERT_TRUE(TabFino(w, campo, 80, &visti)) << campo << ": " << visti.join(u' ').toStdString();
            EXPECT_TRUE(QApplication::focusWidget()->isEnabled());
            Scrivi(QString::fromUtf8(testo));
        }
        QDir().mkpath(QStringLiteral("finestre"));
        w->parentWidget()->grab().save(QStringLiteral("finestre/percorso-%1.png").arg(QString::fromLatin1(a.finestra)));
        // Saved by Ctrl+N: back in key entry on the key, the record stored.
        Tasto(Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FuocoIn(w, a.chiave); }, 3000))
            << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
        EXPECT_EQ(vb::AsText(letto(QString::fromLatin1(a.lettura))), QString::fromUtf8(a.campi.front().second))
            << messaggi().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
        // Opened again from the menu: the code typed again shows what was stored.
        w = apriDalMenu({a.menu[0], a.menu[1]});
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(FuocoIn(w, a.chiave)) << NomeFuoco().toStdString();
        Scrivi(QString::fromLatin1(a.codice));
        Tab();
        auto* descrizione = w->findChild<QLineEdit*>(QString::fromLatin1(a.campi.front().first));
        ASSERT_NE(descrizione, nullptr);
        EXPECT_EQ(descrizione->text(), QString::fromUtf8(a.campi.front().second));
        EXPECT_TRUE(FuocoIn(w, a.campi.front().first)) << NomeFuoco().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

// The record windows with no key (the company record, the references): opened by
// their menu letters, in data entry on their first field; the value typed saved by
// Ctrl+S and shown again when the window is opened again from the menu.
TEST_P(AnagraficheDaTastiera, FinestreSenzaChiaveDalPrimoCampoAlSalvataggio) {
    struct SenzaChiave {
        const char* nome;
        VoceMenu menu[3];
        const char* finestra;
        const char* campo;
        const char* testo;
        const char* lettura;
        const char* lista;  // a list reached by Tab after it, or none
        int giu;            // Down presses on that list
    };
    const SenzaChiave finestre[] = {
        {"Anagrafica azienda",
         {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuAzienda"}, {"popAzienda", "mnuAnagraficaAzienda"}},
         "frmAnagraficaAzienda", "txtRagioneSociale", "ROSSI E FIGLI SRL",
         "SELECT [Ragione Sociale] FROM [Tabella Azienda]", "cmbTipoSoggettoFE", 4},
        {"Riferimenti contabili",
         {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuAzienda"}, {"popAzienda", "mnuTabellaRiferimenti"}},
         "frmTabellaRiferimenti", nullptr, "0602001", "SELECT [SottocontoClienti] FROM [Tabella Azienda]", nullptr, 0},
    };
    avvia();
    for (const SenzaChiave& a : finestre) {
        SCOPED_TRACE(a.nome);
        ui.messages.clear();
        QWidget* w = apriDalMenu({a.menu[0], a.menu[1], a.menu[2]});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(a.finestra));
        QWidget* primo = QApplication::focusWidget();
        ASSERT_NE(primo, nullptr);
        if (a.campo) {
            EXPECT_TRUE(FuocoIn(w, a.campo)) << NomeFuoco().toStdString();
        }
        EXPECT_TRUE(primo->isEnabled());
        Scrivi(QString::fromLatin1(a.testo));
        Tab();
        if (a.lista) {
            QStringList visti;
            ASSERT_TRUE(TabFino(w, a.lista, 80, &visti)) << visti.join(u' ').toStdString();
            for (int i = 0; i < a.giu; ++i) Tasto(Qt::Key_Down);
        }
        QDir().mkpath(QStringLiteral("finestre"));
        w->parentWidget()->grab().save(QStringLiteral("finestre/percorso-%1.png").arg(QString::fromLatin1(a.finestra)));
        Tasto(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(vb::AsText(letto(QString::fromLatin1(a.lettura))), QString::fromLatin1(a.testo))
            << messaggi().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
        w = apriDalMenu({a.menu[0], a.menu[1], a.menu[2]});
        ASSERT_NE(w, nullptr);
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(campo, nullptr) << NomeFuoco().toStdString();
        EXPECT_EQ(campo->text(), QString::fromLatin1(a.testo));
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

// The windows that list their records in a tree (the causals, the chart of
// accounts): opened by their menu letters, Ctrl+A on the root opens the record
// window, keyed from its code to Ctrl+O; done twice, the second time after the
// tree window was closed and opened again from the menu.
TEST_P(AnagraficheDaTastiera, AlberiDalMenuAlSalvataggio) {
    struct Albero {
        const char* nome;
        VoceMenu menu[2];
        const char* finestra;
        const char* record;  // the record window Ctrl+A opens
        const char* chiave;
        const char* codici[2];
        const char* descrizioni[2];
        const char* lettura;  // SQL giving the description of the code bound to it
    };
    const Albero alberi[] = {
        {"Causali contabili", {{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuCausaliContabili"}},
         "frmCausaliContabiliAv", "frmCausaleContabile", "txtCodiceCausale", {"97", "98"},
         {"PROVA UNO", "PROVA DUE"}, "SELECT [DescrizioneCausale] FROM [Causali Contabili] WHERE [CodiceCausale] = ?"},
        {"Piano dei conti", {{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPianoDeiConti"}}, "frmPianoContiAv",
         "frmPianoContiConto", "txtCodGruppo", {"95", "96"}, {"GRUPPO UNO", "GRUPPO DUE"},
         "SELECT [Descrizione] FROM [Piano Dei Conti] WHERE [Gruppo] = ? AND [Conto] = '' AND [Sottoconto] = ''"},
    };
    avvia();
    for (const Albero& a : alberi) {
        SCOPED_TRACE(a.nome);
        for (int volta = 0; volta < 2; ++volta) {
            SCOPED_TRACE(volta);
            ui.messages.clear();
            QWidget* w = apriDalMenu({a.menu[0], a.menu[1]});
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), QString::fromLatin1(a.finestra));
            // The tree opens with no node chosen: the arrows choose its root.
            Tasto(Qt::Key_Down);
            Tasto(Qt::Key_Home);
            bool vista = false;
            Tasto(Qt::Key_A, Qt::ControlModifier, NellaModale(a.record, [&](QWidget* r) {
                      vista = true;
                      EXPECT_TRUE(FuocoIn(r, a.chiave)) << NomeFuoco().toStdString();
                      Scrivi(QString::fromLatin1(a.codici[volta]));
                      Tab();
                      EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->isEnabled());
                      Scrivi(QString::fromUtf8(a.descrizioni[volta]));
                      if (volta == 0) {
                          QDir().mkpath(QStringLiteral("finestre"));
                          r->grab().save(QStringLiteral("finestre/percorso-%1.png").arg(QString::fromLatin1(a.record)));
                      }
                      Tasto(Qt::Key_O, Qt::ControlModifier);
                  }));
            ASSERT_TRUE(vista) << "no " << a.record << " with the focus after Ctrl+A; focus "
                               << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
            EXPECT_EQ(vb::AsText(letto(QString::fromLatin1(a.lettura), {Variant(QString::fromLatin1(a.codici[volta]))})),
                      QString::fromUtf8(a.descrizioni[volta]))
                << messaggi().toStdString();
            EXPECT_TRUE(conLaTastiera(w));
            ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
        }
    }
}

// The asset movements from the menu, twice: the number proposed, the date and the
// causal typed, a row added through "Riga movimento cespite" (Space on the add
// command, the row typed, Ctrl+O), the movement saved by Ctrl+N.
TEST_P(AnagraficheDaTastiera, MovimentoCespiteDalMenu) {
    cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [PercDeducFisc], "
                               "[LimiteAmmortizzFisc]) VALUES ('A', 'Tornio', 0, 0)"));
    avvia();
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        ui.messages.clear();
        QWidget* w = apriDalMenu({{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuMovimentiCespiti"}});
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(FuocoIn(w, "txtNumeroMovimento")) << NomeFuoco().toStdString();
        Tab();
        ASSERT_TRUE(FuocoIn(w, "txtDataMovimento")) << NomeFuoco().toStdString();
        Tab();
        Scrivi(QStringLiteral("31032025"));
        QStringList visti;
        ASSERT_TRUE(TabFino(w, "txtCodCausale", 10, &visti)) << visti.join(u' ').toStdString();
        Scrivi(QStringLiteral("04"));
        ASSERT_TRUE(TabFino(w, "cmdIns", 40, &visti)) << visti.join(u' ').toStdString();
        bool riga = false;
        Tasto(Qt::Key_Space, Qt::NoModifier, [&] {
            QWidget* r = finestraAttiva();
            QWidget* f = QApplication::focusWidget();
            if (!r || r->objectName() != QLatin1String("frmCespitiMovimentiRiga") || !f || !r->isAncestorOf(f))
                return false;
            riga = true;
            EXPECT_TRUE(FuocoIn(r, "txtCodiceCespite")) << NomeFuoco().toStdString();
            Scrivi(QStringLiteral("A"));
            Tab();
            Scrivi(QStringLiteral("1000"));
            Tab();
            Scrivi(QStringLiteral("1000"));
            Tasto(Qt::Key_O, Qt::ControlModifier);
            return true;
        });
        ASSERT_TRUE(riga) << "no row window with the focus; focus " << NomeFuoco().toStdString();
        ASSERT_TRUE(conLaTastiera(w));
        Tasto(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe] WHERE [NumeroMovimento] = ? AND "
                                       "[CodiceCespite] = 'A' AND [ImportoMovimentoFisc] = 1000"),
                        {Variant(qint32(volta))}),
                  1)
            << messaggi().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return FuocoIn(w, "txtNumeroMovimento"); }, 3000)) << NomeFuoco().toStdString();
        ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

RAVO_BOTH_KINDS(AnagraficheDaTastiera);

} // namespace
