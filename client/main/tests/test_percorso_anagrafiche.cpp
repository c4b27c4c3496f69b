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
         "099", {{"txtDescrizioneIVA", "ALIQUOTA DI PROVA"}},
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

RAVO_BOTH_KINDS(AnagraficheDaTastiera);

} // namespace
