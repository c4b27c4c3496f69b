// The record-window base on a window of its own that keeps its rows in memory:
// the departures a window makes through the base's flags and hooks.
#include "controls/ActiveBar.h"
#include "fields/FormAnagrafica.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

// Takes one record window from key entry to closing, with its rows held in a map instead of a
// database. The base decides when to load, save, list or close and calls the overrides, which read
// and write the map or note that they were called. The window's Tag shows the mode: empty while it
// waits for a key, DATI while a record is open. The single test is one continuous session, so its
// steps cannot be reordered: the row saved first is the one F4 loads later.
class FinestraAnagraficaProva : public FormAnagrafica {
public:
    FinestraAnagraficaProva() : FormAnagrafica(QStringLiteral("frmProva"), QStringLiteral("Prova")) {
        QWidget* s = superficie();
        lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice"), s);
        Posiziona(lblCod, 120, 120);
        txtCodice = CampoTesto(QStringLiteral("txtCodice"), s, 3);
        Posiziona(txtCodice, 1200, 120, 600, 315);
        txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), s, 20);
        Posiziona(txtDescrizione, 1900, 120, 3000, 315);
        DimensioneSuperficie(5200, 600);
        acbControlli->Band(QStringLiteral("tlbStandard"))->addTool(QStringLiteral("mnuStampa"), QStringLiteral("Stampa"));
        Strumento(QStringLiteral("mnuGuidaInLinea"))->setVisible(false);
        f4ConModificatori = false;
        domandaChiusura = QStringLiteral("Vuoi salvare?");
        Inizializza(txtCodice, txtDescrizione, lblCod, QStringLiteral(" Codice"), QStringLiteral(" Descrizione"));
    }
    bool Verifica_campi_obbligatori() override { return VerificaObbligatori({{txtDescrizione, QStringLiteral("Manca.")}}); }
    // Adds a new code or replaces the stored description of an existing one, and reports success
    // in both cases.
    bool Salva_Record(bool&) override {
        righe[txtCodice->text()] = txtDescrizione->text();
        return true;
    }
    void Azzera_Campi() override {
        txtCodice->clear();
        txtDescrizione->clear();
    }
    // An unknown code returns false and leaves the fields as they are.
    bool CaricaRecord(const QString& codice) override {
        if (!righe.contains(codice)) return false;
        txtDescrizione->setText(righe.value(codice));
        return true;
    }
    void CancellaRecord(const QString& codice) override { righe.remove(codice); }
    // No neighbour in either direction, so moving to the previous or next record finds nothing.
    bool RecordVicino(QString&, bool) override { return false; }
    bool EsisteCodice(const QString& codice) override { return righe.contains(codice); }
    // Picks "A" whatever it is asked, so F4 finds a row only after the test has saved that code.
    Variant ListaF4(const QString&) override {
        ++liste;
        return Variant(QStringLiteral("A"));
    }
    // Needs both a stored row and the flag. The flag starts false and the test leaves it so, which
    // makes Ripristina clear the window even though row "A" exists.
    bool RipristinaRicarica() override { return righe.contains(txtCodice->text()) && ricaricaDaArchivio; }
    void StrumentoFinestra(const QString& nome) override { strumenti << nome; }

    QLabel* lblCod;
    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QMap<QString, QString> righe;
    QStringList strumenti;
    int liste = 0;
    bool ricaricaDaArchivio = false;
};

class BaseAnagrafica : public ::testing::Test {
public:
    void SetUp() override {
        f = std::make_unique<FinestraAnagraficaProva>();
        f->resize(600, 200);
        f->show();
        f->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // Clicks the button that the tool's own band shows for its action, so the whole path from
    // mouse to hook is exercised. The tool must exist in tlbStandard, as the pointer is used
    // unchecked.
    void clic(const QString& nome) {
        ActiveBarTool* t = f->acbControlli->Tool(QStringLiteral("tlbStandard"), nome);
        QTest::mouseClick(t->band()->toolBar()->widgetForAction(t->action()), Qt::LeftButton);
    }
    QString tag() const { return f->property("Tag").toString(); }

    // Declared before the window, so the window is destroyed first and can still reach it while
    // closing.
    ScriptedUserInterface ui;
    std::unique_ptr<FinestraAnagraficaProva> f;
};

TEST_F(BaseAnagrafica, BandierineEAgganciDellaFinestra) {
    EXPECT_EQ(tag(), QString());
    EXPECT_FALSE(f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuNuovo"))->Enabled());
    EXPECT_FALSE(f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->Visible());

    // A new code is saved with Enter, then the window waits for the next key.
    QTest::keyClicks(f->txtCodice, QStringLiteral("A"));
    // Leaving the key field with a code not in the map opens data mode on a new record.
    QTest::keyClick(f->txtCodice, Qt::Key_Tab);
    EXPECT_EQ(tag(), QStringLiteral("DATI"));
    EXPECT_TRUE(f->RecordNuovo());
    QTest::keyClicks(f->txtDescrizione, QStringLiteral("Uno"));
    QTest::keyClick(f->txtDescrizione, Qt::Key_Return);
    EXPECT_EQ(f->righe.value(QStringLiteral("A")), QStringLiteral("Uno"));
    EXPECT_EQ(tag(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->txtCodice);

    // F4 with Shift is not this window's list; plain F4 is, and loads the choice.
    QTest::keyClick(f->txtCodice, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(f->liste, 0);
    // The list returns "A", which is then loaded as if typed: "Uno" comes from the map and the
    // record no longer counts as new.
    QTest::keyClick(f->txtCodice, Qt::Key_F4);
    EXPECT_EQ(f->liste, 1);
    EXPECT_EQ(tag(), QStringLiteral("DATI"));
    EXPECT_EQ(f->txtDescrizione->text(), QStringLiteral("Uno"));
    EXPECT_FALSE(f->RecordNuovo());

    // The window's own tool reaches its hook; the hidden help tool is gone.
    clic(QStringLiteral("mnuStampa"));
    EXPECT_EQ(f->strumenti, QStringList{QStringLiteral("mnuStampa")});
    EXPECT_FALSE(f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuGuidaInLinea"))->Visible());

    // Its own closing question.
    QTest::keyClicks(f->txtDescrizione, QStringLiteral("Due"));
    // The answer must be queued before close() asks. Cancel keeps the window open with the edit
    // still pending, which the Ripristina step relies on.
    ui.answer(vbCancel);
    EXPECT_FALSE(f->close());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi salvare?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Prova - Dati modificati"));

    // Ripristina clears when the window's own test says the row is not to reload.
    ui.answer(vbYes);
    clic(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(tag(), QString());
    EXPECT_EQ(f->txtCodice->text(), QString());
    // The typed "Due" was dropped without reaching the map.
    EXPECT_EQ(f->righe.value(QStringLiteral("A")), QStringLiteral("Uno"));
    EXPECT_TRUE(f->close()) << "an empty key closes without a question";
}

} // namespace
