// What the tests of the record windows share: a window of type W on a fresh
// company of either kind, shown and active, with the scripted user interface;
// the state of its mode and tools; a click on a tool; a stub opener window for
// the linked use.
#pragma once
#include "AzioniUtente.h"
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "fields/FormAnagrafica.h"
#include "fields/tests/RispostaLista.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace mrc = ravo::client::modRavoClient;

namespace ravo::test {

// The mode and the enabled states that the record windows show.
struct Stato {
    QString tag;
    bool chiave = false, descrizione = false, cancella = false, nuovo = false, ripristina = false;
    bool operator==(const Stato&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Stato& s) {
    return os << "{Tag \"" << s.tag.toStdString() << "\", chiave " << s.chiave << ", descrizione " << s.descrizione
              << ", mnuCancella " << s.cancella << ", mnuNuovo " << s.nuovo << ", mnuRipristina " << s.ripristina
              << "}";
}

// The window that opens a record window from one of its code fields.
class Padre : public QWidget {
public:
    Padre() {
        setObjectName(QStringLiteral("frmPadre"));
        setWindowTitle(QStringLiteral("Cliente"));
        auto* l = new QVBoxLayout(this);
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtCodice"));
        l->addWidget(campo);
        show();
    }
    QLineEdit* campo;
};

// A company open in the program: its connection and the workstation's node id.
class AziendaTest : public DbTest {
public:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
    }
    void TearDown() override {
        mrc::objDB.reset();
        mrc::clientID = Variant();
        DbTest::TearDown();
    }
    ScriptedUserInterface ui;
};

template <class W> class FinestraTest : public AziendaTest {
public:
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    void apri() {
        w = std::make_unique<W>();
        mostra();
    }
    // A window linked to the opener's field, as F3 there opens it.
    void apriCollegata(Padre& padre, const QString& codice) {
        w = std::make_unique<W>();
        mrc::ImpostaLink(w.get(), &padre, padre.campo, w->linkCampoDescrizione(), w->linkCampoCodice(),
                                   codice, nullptr, QString());
        mostra();
    }
    void mostra() {
        w->resize(760, 320);
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    void attiva() { AttivaFinestra(w.get()); }
    void esegui(const QString& sql, const std::vector<Variant>& p = {}) { cn->Execute(sql, p); }
    void digita(QLineEdit* campo, const QString& testo) { DigitaTesto(campo, testo); }
    void strumento(const QString& nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    bool abilitato(const QString& nome) { return w->acbControlli->Tool(QStringLiteral("tlbStandard"), nome)->Enabled(); }
    Stato stato() {
        return {w->property("Tag").toString(),
                w->linkCampoCodice()->isEnabled(),
                w->linkCampoDescrizione()->isEnabled(),
                abilitato(QStringLiteral("mnuCancella")),
                abilitato(QStringLiteral("mnuNuovo")),
                abilitato(QStringLiteral("mnuRipristina"))};
    }

    std::unique_ptr<W> w;
};

} // namespace ravo::test
