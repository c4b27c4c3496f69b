// The journal as a user keys it from the menu (Contabilità > Prima nota, Alt+C
// then its letter), in the program started as it starts: a sales invoice with its
// VAT row and its due dates, then a purchase in the same window, then the window
// closed and opened again from the menu for another registration. Every key goes
// to the focus of the moment; what was stored is read back from the company.
#include "GiroDiTab.h"
#include "PrimaNotaDaTastiera.h"
#include "db/Recordset.h"
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;
namespace pnt = ravo::test::primanota;

namespace {

class PrimaNotaDalMenu : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten], [Codice Pagamento]) VALUES ('000012', 'Rossi Spa', '0601001', '003')"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten], [Codice Pagamento]) VALUES ('000005', 'Bianchi Srl', '1401001', '001')"));
    }
    QWidget* apriPrimaNota() {
        return apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    }
    QString importi(const char* numero) {
        QStringList l;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [Imponibile] FROM [Prima Nota] "
                               "WHERE [NumeroRegistrazione] = ? ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo]"),
                cn, db::LockType::ReadOnly, {Variant(QString::fromLatin1(numero))});
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::AsText(rs.Fields(0).Value()) + QLatin1Char(' ') + vb::AsText(rs.Fields(1).Value()) +
                     QLatin1Char(' ') + vb::Format(rs.Fields(2).Value(), QStringLiteral("0.00")) + QLatin1Char('/') +
                     vb::Format(rs.Fields(3).Value(), QStringLiteral("0.00"));
        return l.join(QStringLiteral(", "));
    }
};

TEST_P(PrimaNotaDalMenu, FatturaAcquistoEDiNuovoDalMenu) {
    avvia();
    QWidget* pn = apriPrimaNota();
    ASSERT_NE(pn, nullptr);
    // One round of Tab in key entry, the causal left empty, comes back to the number
    // (and never passes through the background).
    ASSERT_TRUE(FuocoIn(pn, "txtNumeroReg")) << NomeFuoco().toStdString();
    Tab();
    Scrivi(QStringLiteral("20032026"));
    Tab();
    {
        QStringList giro;
        EXPECT_TRUE(TabFino(pn, "txtNumeroReg", 60, &giro)) << giro.join(u' ').toStdString();
    }

    // The sales invoice: customer row, revenue row, VAT row, its due dates.
    const pnt::Registrazione vendita{QStringLiteral("20032026"),
                                     QStringLiteral("01"),
                                     QStringLiteral("20032026"),
                                     QStringLiteral("1"),
                                     {{QStringLiteral("0601001"), {}, QStringLiteral("000012"), QStringLiteral("122")},
                                      {{}, QStringLiteral("2001001"), {}, QStringLiteral("100")}},
                                     {{QStringLiteral("022"), QStringLiteral("100")}},
                                     QStringLiteral("122"),
                                     QStringLiteral("percorso-vendita-scadenze"),
                                     QStringLiteral("percorso-primanota-documento")};
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, vendita)) << messaggi().toStdString();
    EXPECT_EQ(importi("00001"), QStringLiteral("D 0601001 122,00/0,00, A 2001001 100,00/0,00, A 1501001 22,00/100,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00001' AND "
                                   "[Codice Cliente] = '000012' AND [Importo Scadenza] = 122")),
              1);
    EXPECT_TRUE(FuocoIn(pn, "txtNumeroReg")) << NomeFuoco().toStdString();

    // A purchase after it, in the same window: supplier row, cost row, VAT row.
    const pnt::Registrazione acquisto{QStringLiteral("21032026"),
                                      QStringLiteral("06"),
                                      QStringLiteral("18032026"),
                                      QStringLiteral("77"),
                                      {{{}, QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("244")},
                                       {QStringLiteral("3001001"), {}, {}, QStringLiteral("200")}},
                                      {{QStringLiteral("022"), QStringLiteral("200")}},
                                      QStringLiteral("244"),
                                      QStringLiteral("percorso-acquisto-scadenze"),
                                      {}};
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, acquisto)) << messaggi().toStdString();
    EXPECT_EQ(importi("00002"), QStringLiteral("A 1401001 244,00/0,00, D 3001001 200,00/0,00, D 0701002 44,00/200,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00002' AND "
                                   "[Codice Cliente] = '000005'")),
              1);

    // Closed by Ctrl+F4, opened again from the menu: keyed as the first time.
    ASSERT_TRUE(chiudiConTasto(pn));
    pn = apriPrimaNota();
    ASSERT_NE(pn, nullptr);
    pnt::Registrazione seconda = vendita;
    seconda.data = seconda.dataDoc = QStringLiteral("22032026");
    seconda.numeroDoc = QStringLiteral("2");
    seconda.righe[0].importo = seconda.totale = QStringLiteral("61");
    seconda.righe[1].importo = seconda.iva[0].imponibile = QStringLiteral("50");
    seconda.immagine = QStringLiteral("percorso-vendita2-scadenze");
    seconda.immagineDati.clear();
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, seconda)) << messaggi().toStdString();
    EXPECT_EQ(importi("00003"), QStringLiteral("D 0601001 61,00/0,00, A 2001001 50,00/0,00, A 1501001 11,00/50,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Prima Nota]")), 9);
}

// The journal opened by a click on its tool after another window was opened and
// closed, keyed; then, while it stays open, opened again from the menu and keyed
// in the window the menu brings to the front.
TEST_P(PrimaNotaDalMenu, DalloStrumentoEDalMenuConAltreFinestre) {
    avvia();
    QWidget* iva = apriDalMenu({{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuCodiciIva"}});
    ASSERT_NE(iva, nullptr);
    ASSERT_TRUE(chiudiConTasto(iva));
    QWidget* pn = apriDalloStrumento("tlbAvvioVeloce", "mnuPrimaNota");
    ASSERT_NE(pn, nullptr);
    ASSERT_EQ(pn->objectName(), QStringLiteral("frmPrimaNota"));
    const pnt::Registrazione vendita{QStringLiteral("10042026"),
                                     QStringLiteral("01"),
                                     QStringLiteral("10042026"),
                                     QStringLiteral("1"),
                                     {{QStringLiteral("0601001"), {}, QStringLiteral("000012"), QStringLiteral("244")},
                                      {{}, QStringLiteral("2001001"), {}, QStringLiteral("200")}},
                                     {{QStringLiteral("022"), QStringLiteral("200")}},
                                     QStringLiteral("244"),
                                     QStringLiteral("percorso-strumento-scadenze"),
                                     {}};
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, vendita)) << messaggi().toStdString();
    EXPECT_EQ(importi("00001"), QStringLiteral("D 0601001 244,00/0,00, A 2001001 200,00/0,00, A 1501001 44,00/200,00"))
        << messaggi().toStdString();

    QWidget* dalMenu = apriPrimaNota();
    ASSERT_NE(dalMenu, nullptr);
    ASSERT_EQ(dalMenu->objectName(), QStringLiteral("frmPrimaNota"));
    pnt::Registrazione seconda = vendita;
    seconda.numeroDoc = QStringLiteral("2");
    seconda.immagine = QStringLiteral("percorso-menu-scadenze");
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), dalMenu, seconda)) << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002' AND "
                                   "[NumeroDocumento] = 2")),
              3)
        << messaggi().toStdString();
}

// Every field a causal opens in the journal's header is reached by Tab: for one
// causal of each kind of VAT register the standard causals hold, the date and the
// causal typed, then Tab from where the causal hands the focus on until the focus
// leaves the header for the rows, the document's date and number typed where they
// are reached (Tab does not leave them empty). Every field the header shows enabled
// must be passed; where the kind has a document, its date, number and series are
// among them (a field greyed by mistake is never passed).
TEST_P(PrimaNotaDalMenu, OgniCampoApertoDallaCausaleRaggiuntoConTab) {
    avvia();
    QWidget* pn = apriPrimaNota();
    ASSERT_NE(pn, nullptr);
    QWidget* testata = pn->findChild<QWidget*>(QStringLiteral("fraChiave"));
    ASSERT_NE(testata, nullptr);
    // A deferred VAT's collection and payment go from their causal to the invoice they settle.
    std::vector<std::pair<QString, QString>> causali;  // register kind, causal
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [TipoRegistroIva], min([CodiceCausale]) FROM [Causali Contabili] WHERE "
                               "coalesce([FlagNonUtilizzata], '0') <> '1' AND [TipoRegistroIva] NOT IN ('6', '8') "
                               "GROUP BY [TipoRegistroIva] ORDER BY 1"),
                cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            causali.emplace_back(vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()));
    }
    ASSERT_GE(causali.size(), 4u) << "the standard causals hold fewer kinds of register";
    for (const auto& [tipo, causale] : causali) {
        SCOPED_TRACE((QStringLiteral("register kind ") + tipo + QStringLiteral(", causal ") + causale).toStdString());
        ASSERT_TRUE(conLaTastiera(pn));
        ASSERT_TRUE(FuocoIn(pn, "txtNumeroReg")) << NomeFuoco().toStdString();
        QSet<QWidget*> passati;
        const auto passa = [&] {
            for (QWidget* w = QApplication::focusWidget(); w && w != testata; w = w->parentWidget()) passati << w;
        };
        passa();
        Tab();
        passa();
        Scrivi(QStringLiteral("20032026"));
        Tab();
        ASSERT_TRUE(FuocoIn(pn, "txtCodCausale")) << NomeFuoco().toStdString();
        passa();
        Scrivi(causale);
        Tab();
        ASSERT_FALSE(FuocoIn(pn, "txtCodCausale")) << "the causal was refused: " << messaggi().toStdString();
        QStringList visti;
        const std::pair<const char*, const char*> testi[] = {{"txtDataDoc", "20032026"}, {"txtNumeroDoc", "7"}};
        std::vector<const char*> scritti;
        for (int i = 0; i < 30; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f || !testata->isAncestorOf(f)) break;
            visti << NomeFuoco();
            passa();
            for (const auto& [campo, testo] : testi)
                if (FuocoIn(pn, campo) && std::find(scritti.begin(), scritti.end(), campo) == scritti.end()) {
                    scritti.push_back(campo);
                    Scrivi(QString::fromLatin1(testo));
                }
            Tab();
        }
        EXPECT_FALSE(QApplication::focusWidget() && testata->isAncestorOf(QApplication::focusWidget()))
            << "Tab never left the header: " << visti.join(u' ').toStdString() << "\n" << messaggi().toStdString();
        for (QWidget* c : Raggiungibili(testata))
            if (!passati.contains(c) && c->isVisible())
                ADD_FAILURE() << "Tab never reaches " << immagini::nomeDi(c).toStdString() << "; Tab went "
                              << visti.join(u' ').toStdString();
        if (QStringLiteral("12345").contains(tipo) && !tipo.isEmpty()) {
            for (const char* campo : {"txtDataDoc", "txtNumeroDoc", "txtSerieDoc"})
                EXPECT_TRUE(std::any_of(visti.begin(), visti.end(),
                                        [&](const QString& v) { return v.split(u'<').contains(QLatin1String(campo)); }))
                    << campo << " never reached: " << visti.join(u' ').toStdString();
        }
        // The registration dropped by Pulisci, its question answered Yes, for the next causal.
        ui.messages.clear();
        ui.answer(vbYes);
        Tasto(Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FuocoIn(pn, "txtNumeroReg"); }, 3000))
            << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
    }
}

// Pulisci by its key (Ctrl+L) with a date typed by halves, in each date of the
// registration: the question about the changes answered Yes, the window is back on
// the registration number, empty, and no date was checked on the way.
TEST_P(PrimaNotaDalMenu, PulisciConUnaDataAMeta) {
    avvia();
    QWidget* pn = apriPrimaNota();
    ASSERT_NE(pn, nullptr);
    // The date, reached forward from the document (typed first or not) or back from it.
    struct Caso {
        const char* campo;
        bool documento, indietro;
    };
    for (const Caso c : {Caso{"txtDataDoc", false, false}, Caso{"txtCompetenzaIva", true, false},
                         Caso{"txtDataReg", true, true}}) {
        SCOPED_TRACE(c.campo);
        ASSERT_TRUE(pnt::Testata(pn, QStringLiteral("20032026"), QStringLiteral("01")));
        if (c.documento) {
            ASSERT_TRUE(pnt::Documento(pn, QStringLiteral("20032026"), QStringLiteral("1")));
        }
        for (int i = 0; c.indietro && i < 6 && !FuocoIn(pn, c.campo); ++i) Tasto(Qt::Key_Tab, Qt::ShiftModifier);
        QStringList visti;
        ASSERT_TRUE(TabFino(pn, c.campo, 40, &visti)) << visti.join(u' ').toStdString();
        Tasto(Qt::Key_Home);
        Scrivi(QStringLiteral("150"));
        ui.messages.clear();
        // "Vuoi pulire la videata senza salvare?", when asked, takes its default, Yes.
        Tasto(Qt::Key_L, Qt::ControlModifier);
        for (const auto& msg : ui.messages)
            EXPECT_FALSE(msg.prompt.contains(QStringLiteral("Data errata"))) << msg.prompt.toStdString();
        EXPECT_TRUE(FuocoIn(pn, "txtNumeroReg")) << NomeFuoco().toStdString() << "\n" << messaggi().toStdString();
        auto* causale = pn->findChild<QLineEdit*>(QStringLiteral("txtCodCausale"));
        ASSERT_NE(causale, nullptr);
        EXPECT_TRUE(causale->text().isEmpty()) << causale->text().toStdString();
    }
}

RAVO_BOTH_KINDS(PrimaNotaDalMenu);

} // namespace
