// The journal entry in the program, with the real windows it opens after a save:
// a sales invoice under the standard causal 01 opens the due-date window with its
// total and VAT; a purchase of an asset under causal 65 then opens the movement
// window with the standard purchase causal. Each window is looked at and closed.
#include "assetprocessing/frmCespitiMovimenti.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "client/duedates/frmScadenze.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/journal/frmPrimaNota.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

class PrimaNotaDopoSalvataggio : public test::AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        for (const char* t : {"Prima Nota", "Scadenziario", "CespitiMovimentiTestate"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000005', 'Bianchi Srl', '1401001')"));
    }
    void TearDown() override {
        mrc::Decimali_importi = m_decimali;
        AziendaTest::TearDown();
    }
    struct Vista {
        QString classe, titolo;
        std::map<QString, QString> campi;
        bool giornaleDisabilitato = false;
    };
    // Every due-date or movement window that opens is recorded and closed.
    void osserva(frmMain& m, frmPrimaNota* pn, const QString& png) {
        timer = std::make_unique<QTimer>();
        timer->setInterval(10);
        QObject::connect(timer.get(), &QTimer::timeout, [this, &m, pn, png] {
            for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) {
                QWidget* f = s->widget();
                if (!s->isVisible() || !f) continue;
                Vista v;
                if (auto* sc = qobject_cast<frmScadenze*>(f)) {
                    v.classe = QStringLiteral("frmScadenze");
                    v.campi = {{"txtCliFor", sc->txtCliFor->text()},
                               {"txtTotaleDoc", sc->txtTotaleDoc->Text()},
                               {"txtTotaleDocValuta", sc->txtTotaleDocValuta->Text()},
                               {"txtIvaDoc", sc->txtIvaDoc->Text()},
                               {"txtNumReg", sc->txtNumReg->text()}};
                    sc->Modificato = false;
                } else if (auto* mc = qobject_cast<frmCespitiMovimenti*>(f)) {
                    v.classe = QStringLiteral("frmCespitiMovimenti");
                    v.campi = {{"txtCodCausale", mc->txtCodCausale->text()},
                               {"txtDesCausale", mc->txtDesCausale->text()},
                               {"txtCliFor", mc->txtCliFor->text()},
                               {"txtRagioneSociale", mc->txtRagioneSociale->text()},
                               {"txtImponibileDoc", mc->txtImponibileDoc->Text()}};
                    mc->DatiModificati = false;
                } else {
                    continue;
                }
                v.titolo = f->windowTitle();
                v.giornaleDisabilitato = !pn->isEnabled();
                viste.push_back(v);
                m.grab().save(QDir::temp().filePath(png + QString::number(viste.size()) + QStringLiteral(".png")));
                s->close();
                return;
            }
        });
        timer->start();
    }
    // The main window shown and active, as the program starts it.
    static void mostra(frmMain& m) {
        m.resize(1280, 900);
        m.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    }
    frmPrimaNota* apriPrimaNota(frmMain& m) {
        m.Esegui_Comando_Form(QStringLiteral("mnuPrimaNota"));
        QApplication::processEvents();
        auto* pn = qobject_cast<frmPrimaNota*>(m.mdiArea()->subWindowList().last()->widget());
        return pn;
    }
    void testata(frmPrimaNota* pn, const QString& causale) {
        pn->txtNumeroReg->setFocus();
        pn->txtDataReg->SetText(QStringLiteral("20/03/2026"));
        pn->txtCodCausale->setText(causale);
        pn->txtDataDoc->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(pn->NuovaRegistrazione()) << ui.messages.size();
        pn->txtDataDoc->SetText(QStringLiteral("20/03/2026"));
        pn->txtCompetenzaIva->SetText(QStringLiteral("20/03/2026"));
        pn->txtNumeroDoc->setText(QStringLiteral("1"));
        pn->txtRegistroIva->setText(QStringLiteral("01"));
    }
    static void riga(frmPrimaNota* pn, const char* dare, const char* avere, const char* cliFor, const char* tipo,
                     const char* causale, const char* importo) {
        QStringList c(16);
        c[0] = QString::fromLatin1(dare);
        c[1] = QString::fromLatin1(avere);
        c[3] = QString::fromLatin1(cliFor);
        c[4] = QString::fromLatin1(causale);
        c[5] = QString::fromLatin1(importo);
        c[7] = QString::fromLatin1(tipo);
        pn->vsMovimenti->InsertRow(c);
    }
    static void iva(frmPrimaNota* pn, const char* imponibile, const char* imposta) {
        QStringList c(16);
        c[0] = QStringLiteral("022");
        c[1] = QStringLiteral("22");
        c[2] = QString::fromLatin1(imponibile);
        c[3] = QString::fromLatin1(imposta);
        c[4] = QStringLiteral("0");
        pn->vsIVA->InsertRow(c);
    }
    QStringList messaggi() const {
        QStringList l;
        for (const auto& x : ui.messages) l << x.prompt;
        return l;
    }
    std::vector<Vista> viste;
    std::unique_ptr<QTimer> timer;
    qint16 m_decimali = 0;
};

TEST_P(PrimaNotaDopoSalvataggio, FatturaDiVenditaApreLeScadenze) {
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    testata(pn, QStringLiteral("01"));
    riga(pn, "0601001", "", "000012", "C", "01", "122,00");
    riga(pn, "", "2001001", "", "", "01", "100,00");
    iva(pn, "100,00", "22,00");
    pn->Aggiorna_Totali();
    pn->bool_DatiModificati = true;
    osserva(m, pn, QStringLiteral("primanota-scadenze-"));
    pn->acbControlli_ToolClick(pn->Strumento(QStringLiteral("mnuNuovo")));
    QApplication::processEvents();
    ASSERT_EQ(viste.size(), 1u) << messaggi().join('\n').toStdString();
    EXPECT_EQ(viste[0].classe, "frmScadenze");
    EXPECT_EQ(viste[0].titolo, "Prima nota -> Generazione scadenze");
    const std::map<QString, QString> attesi{{"txtCliFor", "000012"},
                                            {"txtTotaleDoc", "122,00"},
                                            {"txtTotaleDocValuta", "122,00"},
                                            {"txtIvaDoc", "22,00"},
                                            {"txtNumReg", "00001"}};
    EXPECT_EQ(viste[0].campi, attesi);
    EXPECT_TRUE(viste[0].giornaleDisabilitato);
    EXPECT_TRUE(pn->isEnabled());
    timer.reset();
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

TEST_P(PrimaNotaDopoSalvataggio, AcquistoCespiteApreIlMovimento) {
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    testata(pn, QStringLiteral("65"));
    pn->txtProtocollo->setText(QStringLiteral("1"));
    riga(pn, "0202002", "", "", "", "65", "1.000,00");
    riga(pn, "", "1401001", "000005", "F", "65", "1.220,00");
    iva(pn, "1.000,00", "220,00");
    pn->Aggiorna_Totali();
    pn->bool_DatiModificati = true;
    osserva(m, pn, QStringLiteral("primanota-cespiti-"));
    pn->acbControlli_ToolClick(pn->Strumento(QStringLiteral("mnuNuovo")));
    QApplication::processEvents();
    ASSERT_EQ(viste.size(), 2u) << messaggi().join('\n').toStdString();
    EXPECT_EQ(viste[0].titolo, "Prima nota -> Generazione scadenze") << "the due dates first";
    EXPECT_EQ(viste[0].campi.at("txtTotaleDocValuta"), "-1.220,00");
    EXPECT_EQ(viste[1].classe, "frmCespitiMovimenti");
    EXPECT_EQ(viste[1].titolo, "Prima nota -> Generazione movimenti cespiti");
    EXPECT_EQ(viste[1].campi.at("txtCodCausale"), "01") << "the standard purchase causal";
    EXPECT_EQ(viste[1].campi.at("txtDesCausale"), "ACQUISTO");
    EXPECT_EQ(viste[1].campi.at("txtCliFor"), "000005");
    EXPECT_EQ(viste[1].campi.at("txtRagioneSociale"), "Bianchi Srl");
    EXPECT_EQ(viste[1].campi.at("txtImponibileDoc"), "1.000,00");
    EXPECT_TRUE(viste[1].giornaleDisabilitato);
    EXPECT_TRUE(pn->isEnabled());
    timer.reset();
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

// The due-date window the journal hands over to, closed by its own Chiudi: the
// journal is back in front and no empty frame stays behind (one per invoice).
TEST_P(PrimaNotaDopoSalvataggio, LeScadenzeChiuseNonLascianoCornici) {
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    const auto cornici = [&m] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        int n = 0;
        for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) n += s->isVisible() ? 1 : 0;
        return n;
    };
    for (const char* documento : {"1", "2"}) {
        SCOPED_TRACE(documento);
        testata(pn, QStringLiteral("01"));
        pn->txtNumeroDoc->setText(QString::fromLatin1(documento));
        riga(pn, "0601001", "", "000012", "C", "01", "122,00");
        riga(pn, "", "2001001", "", "", "01", "100,00");
        iva(pn, "100,00", "22,00");
        pn->Aggiorna_Totali();
        pn->bool_DatiModificati = true;
        int aperte = 0, durante = 0;
        timer = std::make_unique<QTimer>();
        timer->setInterval(10);
        QObject::connect(timer.get(), &QTimer::timeout, [&] {
            for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) {
                auto* sc = s->isVisible() ? qobject_cast<frmScadenze*>(s->widget()) : nullptr;
                if (!sc) continue;
                ++aperte;
                durante = cornici();
                sc->Modificato = false;
                sc->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuChiudi"))->action()->trigger();
                return;
            }
        });
        timer->start();
        pn->acbControlli_ToolClick(pn->Strumento(QStringLiteral("mnuNuovo")));
        timer.reset();
        EXPECT_EQ(aperte, 1) << messaggi().join('\n').toStdString();
        EXPECT_EQ(durante, 2) << "the journal and its due dates";
        EXPECT_EQ(cornici(), 1) << "the journal alone";
        EXPECT_TRUE(pn->isEnabled());
    }
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

RAVO_BOTH_KINDS(PrimaNotaDopoSalvataggio);

} // namespace
