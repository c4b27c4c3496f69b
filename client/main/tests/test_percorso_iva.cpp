// The VAT side as a user keys it from the menu, in the program started as it
// starts: the sales and purchases registers printed on the bound book, the VAT
// settlement that follows the last register with its payment data, and the
// journal book. Every key goes to the focus of the moment, each question is
// answered by the scripted user, what was stored is read back from the company
// and each window is grabbed to a picture and looked at.
#include "ImmaginiFinestre.h"
#include "PrimaNotaDaTastiera.h"
#include "SchemaXml.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "einvoice/tests/FatturaDiProva.h"
#include "print/PageDocument.h"
#include "print/clsKelmo.h"
#include "print/tests/ReportTestEnv.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;
namespace pnt = ravo::test::primanota;

namespace {

class IvaDaTastiera : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral(
            "INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
            "[SottocontoApparten], [Codice Pagamento]) VALUES ('000012', 'Rossi Spa', '0601001', '003')"));
        cn->Execute(QStringLiteral(
            "INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
            "[SottocontoApparten], [Codice Pagamento]) VALUES ('000005', 'Bianchi Srl', '1401001', '001')"));
        // One register of sales and one of purchases, monthly settlement, nothing printed yet.
        cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [NumRegIVAVendite] = '1', [NumRegIvaAcquisti] = '1', "
                                   "[NumRegIVACorrispScorp] = '0', [NumRegIVACorrispVentil] = '0', "
                                   "[NumRegIVASospensione] = '0', [NumPagineAutoRegIVA] = '0', "
                                   "[PeriodicitaLiquidazione] = '0'"));
        cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = NULL"));
        // The company's data the telematic files carry.
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.r.l.', "
                                   "[Partita Iva] = '01234567897', [Codice Fiscale] = '01234567897', [Codice Nazione] "
                                   "= 'IT', [Indirizzo] = 'Via Roma 1', [Citta] = 'Milano', [Provincia] = 'MI', [Cap] "
                                   "= '20121'"));
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 0"));
        client::clsKelmo::RegistraStampa([this](const client::print::PageDocument& d) {
            for (qint32 p = 0; p < d.PageCount(); ++p)
                for (const QString& t : SoloTesti(d, p)) stampato << t;
        });
    }
    void TearDown() override {
        // Every window a journey opened was closed by its keys: one still up is a
        // window the user could not close, or a journey that left it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("frm")) &&
                w->objectName() != QLatin1String("frmMain")) {
                ADD_FAILURE() << "still open: " << w->objectName().toStdString() << " "
                              << w->windowTitle().toStdString();
                w->close();
            }
        client::clsKelmo::RegistraStampa({});
        ProgrammaAvviato::TearDown();
    }

    // The window as it shows now, to "finestre/<nome>.png", and what a look finds wrong.
    void guarda(QWidget* w, const QString& nome) {
        QDir().mkpath(QStringLiteral("finestre"));
        QWidget* radice = w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        radice->grab().save(QStringLiteral("finestre/") + nome + QStringLiteral(".png"));
        QStringList difetti;
        for (const DifettoFinestra& d : DifettiFinestra(w)) difetti << d.controllo + QLatin1Char(' ') + d.difetto;
        EXPECT_TRUE(difetti.isEmpty()) << nome.toStdString() << ": " << difetti.join(u'\n').toStdString();
    }

    // January's sale of 100.00 + 22 % to Rossi, and purchase of 200.00 + 22 % from Bianchi.
    static pnt::Registrazione vendita() {
        return {QStringLiteral("15012026"),
                QStringLiteral("01"),
                QStringLiteral("15012026"),
                QStringLiteral("1"),
                {{QStringLiteral("0601001"), {}, QStringLiteral("000012"), QStringLiteral("122")},
                 {{}, QStringLiteral("2001001"), {}, QStringLiteral("100")}},
                {{QStringLiteral("022"), QStringLiteral("100")}},
                QStringLiteral("122"),
                QStringLiteral("percorso-iva-vendita-scadenze"),
                {}};
    }
    static pnt::Registrazione acquisto() {
        return {QStringLiteral("20012026"),
                QStringLiteral("06"),
                QStringLiteral("18012026"),
                QStringLiteral("77"),
                {{{}, QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("244")},
                 {QStringLiteral("3001001"), {}, {}, QStringLiteral("200")}},
                {{QStringLiteral("022"), QStringLiteral("200")}},
                QStringLiteral("244"),
                QStringLiteral("percorso-iva-acquisto-scadenze"),
                {}};
    }

    // The settlement of January as the registers hand it over (final, its month
    // proposed): a further deduction of 10 % on 100.00 typed in "Compensazioni e
    // detrazioni" (Space on its command), then Ctrl+S: the payment by bank delegation
    // chosen by the arrow in its list, ABI and CAB typed, the date typed over the
    // one proposed, Ctrl+O; the printer by Ctrl+O.
    void liquidazione(QWidget* l) {
        guarda(l, QStringLiteral("percorso-frmLiquidazioneIva-bollato"));
        EXPECT_TRUE(FuocoIn(l, "txtMese")) << NomeFuoco().toStdString();
        auto* mese = l->findChild<QLineEdit*>(QStringLiteral("txtMese"));
        ASSERT_NE(mese, nullptr);
        EXPECT_EQ(mese->text(), QStringLiteral("01"));
        ASSERT_TRUE(pnt::Raggiungi(l, "cmdCompensazioni"));
        Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmCompensazioni", [&](QWidget* c) {
                  guarda(c, QStringLiteral("percorso-frmCompensazioni"));
                  if (!pnt::Raggiungi(c, "txtPercDetrazione1")) return;
                  Scrivi(QStringLiteral("10"));
                  Tab();
                  if (!FuocoIn(c, "txtBaseDetrazione1")) ADD_FAILURE() << "after the % " << NomeFuoco().toStdString();
                  Scrivi(QStringLiteral("100"));
                  Tab();
                  Tasto(Qt::Key_O, Qt::ControlModifier);
              }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == l; }, 3000));
        auto* detrazione = l->findChild<QLabel*>(QStringLiteral("lblCompensazioni(11)"));
        ASSERT_NE(detrazione, nullptr);
        EXPECT_EQ(detrazione->text(), QStringLiteral("10,00"));
        Tasto(Qt::Key_S, Qt::ControlModifier,
              NelleModali({{"frmDatiVersamento",
                            [&](QWidget* v) {
                                guarda(v, QStringLiteral("percorso-frmDatiVersamento"));
                                if (!FuocoIn(v, "optTipoVersamento")) ADD_FAILURE() << NomeFuoco().toStdString();
                                Tasto(Qt::Key_Down);
                                if (!pnt::Raggiungi(v, "txtCodiceAzienda")) return;
                                Scrivi(QStringLiteral("03069"));
                                if (!pnt::Raggiungi(v, "txtCodiceDipendenza")) return;
                                Scrivi(QStringLiteral("01600"));
                                if (!pnt::Raggiungi(v, "txtDataVersamento")) return;
                                Scrivi(QStringLiteral("16022026"));
                                Tab();
                                Tasto(Qt::Key_O, Qt::ControlModifier);
                            }},
                           {"frmKelmoDestinazioneStampa", [&](QWidget*) { Tasto(Qt::Key_O, Qt::ControlModifier); }}}),
              30000);
    }

    // The program's viewer of a text over the windows, once it is the active window:
    // its text, and the viewer closed by Esc ("" and nothing done when none came).
    QString letturaVisore(int attesaMs = 3000) {
        QWidget* visore = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    visore = nullptr;
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->objectName() == QLatin1String("frmVisualizzaTesto"))
                            if (!visore || w == QApplication::activeWindow()) visore = w;
                    return visore != nullptr;
                },
                attesaMs))
            return QString();
        // One shown beneath another one: the user brings it to the front.
        if (QApplication::activeWindow() != visore) {
            visore->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(visore, 3000));
        }
        auto* testo = visore->findChild<QPlainTextEdit*>();
        const QString t = testo ? testo->toPlainText() : QString();
        // The viewer goes when it closes.
        QPointer<QWidget> aperto(visore);
        Tasto(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aperto || !aperto->isVisible(); }, 3000)) << "the viewer stayed open";
        // The window system gives the activation back to the main window; the offscreen one does not.
        if (!QApplication::activeWindow()) m->activateWindow();
        return t;
    }

    QStringList stampato;
};

TEST_P(IvaDaTastiera, RegistriLiquidazioneEGiornaleSulBollato) {
    avvia();
    QWidget* pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, vendita())) << messaggi().toStdString();
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, acquisto())) << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(pn));

    // The sales register, then the purchases one, on the bound book: the number, the
    // month and the year typed, Bollato by the arrow, Ctrl+S, the printer chosen by
    // Ctrl+O in the destination dialog. The purchases register closes the cycle: the
    // settlement of January comes up from it, on the bound book too.
    bool liquidata = false;
    for (const char* tipo : {"1", "2"}) {
        SCOPED_TRACE(tipo);
        ui.messages.clear();
        stampato.clear();
        QWidget* r = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuRegistriIva"}});
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(FuocoIn(r, "txtNumeroRegistro")) << NomeFuoco().toStdString();
        Scrivi(QStringLiteral("01"));
        Tab();
        ASSERT_TRUE(FuocoIn(r, "txtMese")) << NomeFuoco().toStdString();
        Scrivi(QStringLiteral("01"));
        Tab();
        ASSERT_TRUE(FuocoIn(r, "txtAnno")) << NomeFuoco().toStdString();
        Scrivi(QStringLiteral("2026"));
        ASSERT_TRUE(pnt::Raggiungi(r, "optTipoStampa(0)"));
        Tasto(Qt::Key_Down);
        ASSERT_TRUE(FuocoIn(r, "optTipoStampa(1)")) << NomeFuoco().toStdString();
        if (QLatin1String(tipo) == QLatin1String("1")) {
            // The sales register's pages numbered from 5: the box ticked by Space, its
            // command ("...") by Space, the book's description and first number typed
            // in "Numerazione pagine", Ctrl+S.
            ASSERT_TRUE(pnt::Raggiungi(r, "chkNumerazioneFogli"));
            Tasto(Qt::Key_Space);
            ASSERT_TRUE(pnt::Raggiungi(r, "cmdNumerazioneFogli"));
            bool numerazione = false;
            Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmNumerazioneFogli", [&](QWidget* n) {
                      numerazione = true;
                      guarda(n, QStringLiteral("percorso-frmNumerazioneFogli"));
                      if (!FuocoIn(n, "txtDescrizione")) ADD_FAILURE() << NomeFuoco().toStdString();
                      Scrivi(QStringLiteral("REGISTRO VENDITE"));
                      Tab();
                      if (!FuocoIn(n, "txtDaNumero")) ADD_FAILURE() << NomeFuoco().toStdString();
                      Scrivi(QStringLiteral("5"));
                      Tab();
                      Tasto(Qt::Key_S, Qt::ControlModifier);
                  }));
            ASSERT_TRUE(numerazione) << "no page numbering window with the focus; " << messaggi().toStdString();
            ASSERT_TRUE(conLaTastiera(r));
        }
        guarda(r, QStringLiteral("percorso-frmRegistriIVA-%1").arg(QLatin1String(tipo)));
        std::vector<PassoModale> passi = {{"frmKelmoDestinazioneStampa", [&](QWidget* d) {
                                               guarda(d, QStringLiteral("percorso-frmKelmoDestinazioneStampa"));
                                               Tasto(Qt::Key_O, Qt::ControlModifier);
                                           }}};
        if (QLatin1String(tipo) == QLatin1String("2"))
            passi.push_back({"frmLiquidazioneIva", [&](QWidget* l) {
                                 liquidata = true;
                                 liquidazione(l);
                             }});
        Tasto(Qt::Key_S, Qt::ControlModifier, NelleModali(std::move(passi)), 30000);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I' AND "
                                       "[TipoRegistroIva] = ? AND substr([Stringa10indicatori], 1, 1) = 'R'"),
                        {Variant(QString::fromLatin1(tipo))}),
                  1)
            << messaggi().toStdString();
        EXPECT_EQ(vb::Format(letto(QStringLiteral("SELECT [DataUltimaStampaBollato] FROM [Progressivi Registri Iva] "
                                                  "WHERE [TipoRegistroIva] = ? AND [NumRegistroIva] = '01' AND "
                                                  "[CodiceIva] = '00'"),
                                   {Variant(QString::fromLatin1(tipo))}),
                             QStringLiteral("dd/mm/yyyy")),
                  QStringLiteral("31/01/2026"));
        if (QLatin1String(tipo) == QLatin1String("1")) {
            // The pages printed from 5: the book goes on after them.
            EXPECT_GT(conta(QStringLiteral("SELECT max([Numero]) FROM [Numerazione Fogli] WHERE [Descrizione] = "
                                           "'REGISTRO VENDITE'")),
                      5)
                << messaggi().toStdString();
        }
        EXPECT_TRUE(conLaTastiera(r));
        ASSERT_TRUE(chiudiConTasto(r));
    }
    EXPECT_TRUE(liquidata) << "the settlement did not follow the last register; " << messaggi().toStdString();
    EXPECT_EQ(vb::Format(letto(QStringLiteral("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]")),
                         QStringLiteral("dd/mm/yyyy")),
              QStringLiteral("31/01/2026"))
        << messaggi().toStdString();
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [TotaleIVADebito], [TotaleIVACredito], [UlterioriDetrazioni1], "
                               "[CodiceAziendaVersam], [CodiceDipendenzaVersam], [TipoVersamento], [DataVersamento] "
                               "FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '01'"),
                cn, db::LockType::ReadOnly);
        ASSERT_FALSE(rs.Eof()) << "no settlement of January stored; " << messaggi().toStdString();
        QStringList l;
        for (int c = 0; c < 3; ++c) l << vb::Format(rs.Fields(c).Value(), QStringLiteral("0.00"));
        for (int c = 3; c < 6; ++c) l << vb::AsText(rs.Fields(c).Value()).trimmed();
        l << vb::Format(rs.Fields(6).Value(), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(l.join(u' '), QStringLiteral("22,00 44,00 10,00 03069 01600 B 16/02/2026"));
    }

    // The journal book of January on the bound book: every line of the month marked.
    ui.messages.clear();
    QWidget* g = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuLibroGiornale"}});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(FuocoIn(g, "txtMese")) << NomeFuoco().toStdString();
    Scrivi(QStringLiteral("01"));
    Tab();
    ASSERT_TRUE(FuocoIn(g, "txtAnno")) << NomeFuoco().toStdString();
    Scrivi(QStringLiteral("2026"));
    ASSERT_TRUE(pnt::Raggiungi(g, "optTipoStampa(0)"));
    Tasto(Qt::Key_Down);
    ASSERT_TRUE(FuocoIn(g, "optTipoStampa(1)")) << NomeFuoco().toStdString();
    guarda(g, QStringLiteral("percorso-frmLibroGiornale"));
    Tasto(Qt::Key_S, Qt::ControlModifier,
          NelleModali({{"frmKelmoDestinazioneStampa", [&](QWidget*) { Tasto(Qt::Key_O, Qt::ControlModifier); }}}));
    EXPECT_EQ(
        conta(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE substr([Stringa10indicatori], 2, 1) = 'G'")),
        conta(QStringLiteral("SELECT count(*) FROM [Prima Nota]")))
        << messaggi().toStdString();
    EXPECT_GT(conta(QStringLiteral("SELECT count(*) FROM [Prima Nota]")), 0);
    EXPECT_TRUE(conLaTastiera(g));
    ASSERT_TRUE(chiudiConTasto(g));
}

// The invoice data of March 2018: a sale keyed through the journal, the data
// extracted from it (Contabilità > Comunicazione dati fatture > Estrazione, the year
// and the period chosen by typing in their lists, Ctrl+R), looked at in their grid,
// and the file generated (Ctrl+R, the name proposed in the file dialog taken by
// Enter): the file on disk valid against the official schema.
TEST_P(IvaDaTastiera, DatiFattureDallEstrazioneAlFile) {
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '12345678903', [Codice Fiscale] = "
                               "'12345678903', [Codice Nazione] = 'IT', [Indirizzo] = 'Via Verdi 2', [Cap] = '00100', "
                               "[Località] = 'Roma', [Provincia] = 'RM' WHERE [Codice Cliente] = '000012'"));
    avvia();
    QWidget* pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    pnt::Registrazione marzo = vendita();
    marzo.data = marzo.dataDoc = QStringLiteral("15032018");
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, marzo)) << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(pn));

    ui.messages.clear();
    const std::initializer_list<VoceMenu> estrazione = {{"mnuMenu", "mnuContabilita"},
                                                        {"popContabilità", "mnuDatiFatture"},
                                                        {"popDatiFatture", "mnuEstraiDatiFatture"}};
    ASSERT_TRUE(apriModaleDalMenu(estrazione, "frmDatiFattureEstrai", [&](QWidget* e) {
        guarda(e, QStringLiteral("percorso-frmDatiFattureEstrai"));
        if (!FuocoIn(e, "cmbAnno")) ADD_FAILURE() << NomeFuoco().toStdString();
        Scrivi(QStringLiteral("2018"));
        if (!pnt::Raggiungi(e, "cmbPeriodo")) return;
        Scrivi(QStringLiteral("Marzo"));
        // One round of Tab comes back to the year, through the notes.
        QStringList visti;
        Tab();
        if (!TabFino(e, "cmbAnno", 10, &visti)) ADD_FAILURE() << "Tab stays in " << visti.join(u' ').toStdString();
        Tasto(Qt::Key_R, Qt::ControlModifier);
        // The run over, the window takes keys again.
        QWidget* f = QApplication::focusWidget();
        if (!f || !e->isAncestorOf(f))
            ADD_FAILURE() << "after the extraction the focus is in " << NomeFuoco().toStdString();
        Tasto(Qt::Key_Escape);
    }));
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("Estratti n. 1 record relativi al tipo di comunicazione richiesto."))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [DatiFatture] WHERE [Anno] = 2018 AND [Periodo] = 8")), 1);

    // The grid of the data extracted, on the year and the period of the extraction:
    // the invoice's row opened by Enter, its series typed, Ctrl+O; the window
    // closed by its Esci tool's key (Ctrl+I).
    QWidget* g = apriDalMenu({{"mnuMenu", "mnuContabilita"},
                              {"popContabilità", "mnuDatiFatture"},
                              {"popDatiFatture", "mnuGestioneDatiFatture"}});
    ASSERT_NE(g, nullptr);
    guarda(g, QStringLiteral("percorso-frmDatiFattureGestione"));
    ASSERT_TRUE(FuocoIn(g, "vsMovimenti")) << NomeFuoco().toStdString();
    Tasto(Qt::Key_Return, Qt::NoModifier, NellaModale("frmDatiFattureDettagli", [&](QWidget* d) {
              guarda(d, QStringLiteral("percorso-frmDatiFattureDettagli"));
              if (!pnt::Raggiungi(d, "txtSerieDoc")) return;
              Scrivi(QStringLiteral("FV"));
              Tab();
              Tasto(Qt::Key_O, Qt::ControlModifier);
          }));
    EXPECT_EQ(vb::AsText(letto(QStringLiteral("SELECT [SerieDocumento] FROM [DatiFattureTestate] WHERE [Anno] = "
                                              "2018 AND [Periodo] = 8"))),
              QStringLiteral("FV"))
        << messaggi().toStdString();
    EXPECT_TRUE(conLaTastiera(g));
    QPointer<QWidget> gestione(g);
    Tasto(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !gestione || !gestione->isVisible(); }, 3000))
        << "Ctrl+I did not close the window";
    if (gestione && gestione->isVisible()) {
        ASSERT_TRUE(chiudiConTasto(g));
    }

    ui.messages.clear();
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuContabilita"},
                              {"popContabilità", "mnuDatiFatture"},
                              {"popDatiFatture", "mnuGeneraFileDatiFatture"}});
    ASSERT_NE(w, nullptr);
    guarda(w, QStringLiteral("percorso-frmDatiFattureGeneraFile"));
    QString proposto;
    Tasto(Qt::Key_R, Qt::ControlModifier,
          NelleModali({{"QFileDialog",
                        [&](QWidget* d) {
                            if (auto* nome = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                                proposto = nome->text();
                            d->grab().save(QStringLiteral("finestre/percorso-datifatture-file.png"));
                            Tasto(Qt::Key_Return);
                        }}}),
          30000);
    EXPECT_TRUE(proposto.endsWith(QLatin1String("IT01234567897_DF_00001.xml"))) << proposto.toStdString();
    const QString file =
        QDir(QString::fromUtf8(qgetenv("RAVO_HOME"))).filePath(QStringLiteral("Stampe/IT01234567897_DF_00001.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << "\n" << messaggi().toStdString();
    const QByteArray xml = f.readAll();
    EXPECT_EQ(ErroriSchemaXml(xml, QStringLiteral(RAVO_FORMATS_DIR "/datifattura/DatiFatturav2.0.xsd"),
                              QStringLiteral(RAVO_FORMATS_DIR "/catalog.xml")),
              QString());
    EXPECT_TRUE(xml.contains("<IdCodice>12345678903</IdCodice>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<Numero>1/FV</Numero>")) << xml.toStdString();
    // The file written is shown in the program's viewer, over the window; Esc closes it.
    EXPECT_TRUE(letturaVisore().contains(QLatin1String("<ProgressivoInvio>00001</ProgressivoInvio>")))
        << "no viewer of the file; " << messaggi().toStdString();
    EXPECT_EQ(ui.messages.size(), 0u) << messaggi().toStdString();
    EXPECT_TRUE(conLaTastiera(w));
    ASSERT_TRUE(chiudiConTasto(w));

    // The file read back in its viewer (Contabilità > Comunicazione dati fatture >
    // Visualizza): the window's own tool by Alt and the letter its caption shows (not
    // one of the main menu's), the file's path typed in the file dialog, Enter; its
    // customer in the grid.
    QWidget* a = apriDalMenu({{"mnuMenu", "mnuContabilita"},
                              {"popContabilità", "mnuDatiFatture"},
                              {"popDatiFatture", "mnuAnalizzaFileDatiFatture"}});
    ASSERT_NE(a, nullptr);
    auto* barra = a->findChild<ActiveBar*>();
    ActiveBarTool* apri = barra ? barra->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuApri")) : nullptr;
    ASSERT_NE(apri, nullptr);
    const QChar lettera = LetteraDi(apri->Caption());
    ASSERT_FALSE(lettera.isNull()) << apri->Caption().toStdString();
    for (const VoceMenu titolo :
         {VoceMenu{"mnuMenu", "mnuArchivi"}, VoceMenu{"mnuMenu", "mnuContabilita"}, VoceMenu{"mnuMenu", "mnuServizi"}})
        EXPECT_NE(LetteraDi(m->acbControlli()
                                ->Tool(QString::fromLatin1(titolo.banda), QString::fromLatin1(titolo.voce))
                                ->Caption()),
                  lettera);
    Tasto(Qt::Key(QChar(lettera.toUpper()).unicode()), Qt::AltModifier,
          NelleModali({{"QFileDialog",
                        [&](QWidget*) {
                            Scrivi(file);
                            Tasto(Qt::Key_Return);
                        }}}),
          30000);
    auto* griglia = a->findChild<FlexGrid*>(QStringLiteral("vsMovimenti"));
    ASSERT_NE(griglia, nullptr);
    QStringList celle;
    for (int r = 1; r < griglia->Rows(); ++r)
        for (int c = 0; c < griglia->Cols(); ++c) celle << griglia->TextMatrix(r, c);
    EXPECT_TRUE(celle.contains(QStringLiteral("12345678903"))) << celle.join(u' ').toStdString();
    guarda(a, QStringLiteral("percorso-frmDatiFattureAnalizza"));
    EXPECT_TRUE(conLaTastiera(a));
    ASSERT_TRUE(chiudiConTasto(a));
}

// Two purchases keyed out of the order of their dates, their protocols renumbered
// by the date (Contabilità > Utilità > Riprotocollazione acquisti: the year typed
// in its list, Tab, the register, Ctrl+R); then a progressive of the sales register
// added in "Progressivi IVA" (Space on its add command, the row keyed in
// "Progressivo IVA" and confirmed by Ctrl+O, the window saved by Ctrl+S).
TEST_P(IvaDaTastiera, RiprotocollazioneEProgressivi) {
    avvia();
    QWidget* pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, acquisto())) << messaggi().toStdString();
    pnt::Registrazione prima = acquisto();
    prima.data = QStringLiteral("10012026");
    prima.dataDoc = QStringLiteral("08012026");
    prima.numeroDoc = QStringLiteral("78");
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, prima)) << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(pn));
    const auto protocolli = [&] {
        return vb::AsText(letto(QStringLiteral("SELECT DISTINCT [NumeroDiProtocollo] FROM [Prima Nota] WHERE "
                                               "[NumeroDocumento] = 77"))) +
               QLatin1Char(' ') +
               vb::AsText(letto(QStringLiteral("SELECT DISTINCT [NumeroDiProtocollo] FROM [Prima Nota] WHERE "
                                               "[NumeroDocumento] = 78"))) +
               QLatin1Char(' ') +
               vb::AsText(letto(QStringLiteral("SELECT [NumeroDiProtocollo] FROM [Scadenziario] WHERE "
                                               "[NumeroRegistrazione] = (SELECT max([NumeroRegistrazione]) FROM "
                                               "[Prima Nota] WHERE [NumeroDocumento] = 78)")));
    };
    EXPECT_EQ(protocolli(), QStringLiteral("1 2 2"));

    ui.messages.clear();
    QWidget* r = apriDalMenu({{"mnuMenu", "mnuContabilita"},
                              {"popContabilità", "mnuUtilitàRavo"},
                              {"popUtilitàRavo", "mnuRiprotocollazioneAcquisti"}});
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(FuocoIn(r, "cmbAnno")) << NomeFuoco().toStdString();
    Scrivi(QStringLiteral("2026"));
    Tab();
    ASSERT_TRUE(FuocoIn(r, "txtNumeroRegistro")) << NomeFuoco().toStdString();
    Scrivi(QStringLiteral("1"));
    guarda(r, QStringLiteral("percorso-frmRiprotocollazioneAcquisti"));
    Tasto(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QLatin1String("Operazione terminata con successo")))
        << messaggi().toStdString();
    EXPECT_EQ(protocolli(), QStringLiteral("2 1 1"));
    EXPECT_TRUE(conLaTastiera(r));
    ASSERT_TRUE(chiudiConTasto(r));

    ui.messages.clear();
    QWidget* p = apriDalMenu(
        {{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuUtilitàRavo"}, {"popUtilitàRavo", "mnuProgressiviIva"}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(pnt::Raggiungi(p, "cmdIns"));
    Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmProgressivoIva", [&](QWidget* d) {
              guarda(d, QStringLiteral("percorso-frmProgressivoIva"));
              if (!pnt::Raggiungi(d, "cmbTipoRegistro(0)")) return;
              Tasto(Qt::Key_Down);
              if (!pnt::Raggiungi(d, "txtRegistroIva(0)")) return;
              Scrivi(QStringLiteral("01"));
              if (!pnt::Raggiungi(d, "txtCodiceIva(0)")) return;
              Scrivi(QStringLiteral("022"));
              if (!pnt::Raggiungi(d, "txtImporto(0)")) return;
              Scrivi(QStringLiteral("500"));
              if (!pnt::Raggiungi(d, "txtImporto(1)")) return;
              Scrivi(QStringLiteral("110"));
              Tab();
              Tasto(Qt::Key_O, Qt::ControlModifier);
          }));
    EXPECT_TRUE(conLaTastiera(p));
    guarda(p, QStringLiteral("percorso-frmProgressiviIva"));
    Tasto(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(vb::Format(letto(QStringLiteral("SELECT [Imponibile] FROM [Progressivi Registri Iva] WHERE "
                                              "[IndicatoreFisso] = 'PI' AND [IndTipoRecord] = 'D' AND "
                                              "[TipoRegistroIva] = '1' AND [NumRegistroIva] = '01' AND "
                                              "[CodiceIva] = '022'")),
                         QStringLiteral("0.00")),
              QStringLiteral("500,00"))
        << messaggi().toStdString();
    EXPECT_TRUE(conLaTastiera(p));
    ASSERT_TRUE(chiudiConTasto(p)) << messaggi().toStdString();
}

// A supplier's e-invoice imported from the journal (Alt+X on Prima nota): the
// import's options opened by their letter and confirmed, the file chosen in the
// browser of a folder, Enter; the purchase the journal then shows is the one stored.
TEST_P(IvaDaTastiera, FatturaElettronicaImportataDallaPrimaNota) {
    cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Acquirente Srl', [Partita Iva] = "
                               "'09876543210'"));
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '01234567890', [Codice Nazione] = "
                               "'IT' WHERE [Codice Cliente] = '000005'"));
    cn->Execute(QStringLiteral("DELETE FROM [Anagrafica Listini]"));
    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino]) VALUES "
                               "('01', 'Base')"));
    QTemporaryDir ricevute;
    FatturaDiProva fe;
    fe.denominazioneCedente = QStringLiteral("Bianchi Srl");
    fe.data = QStringLiteral("2026-01-12");
    fe.numero = QStringLiteral("FT88");
    PagamentoFE pagamento;
    pagamento.scadenza = QStringLiteral("2026-02-28");
    fe.pagamenti = {pagamento};
    const QString file = ricevute.filePath(QStringLiteral("IT01234567890_00088.xml"));
    ASSERT_TRUE(fe.Scrivi(file));
    avvia();
    QWidget* pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    bool opzioni = false;
    Tasto(Qt::Key_X, Qt::AltModifier,
          NellaModale("frmImportFattureXML",
                      [&](QWidget* w) {
                          guarda(w, QStringLiteral("percorso-frmImportFattureXML"));
                          Tasto(Qt::Key_O, Qt::AltModifier,
                                NellaModale("frmImportFattureXMLOpzioni",
                                            [&](QWidget* o) {
                                                opzioni = true;
                                                guarda(o, QStringLiteral("percorso-frmImportFattureXMLOpzioni"));
                                                // The imported files moved to the folder of those to keep.
                                                if (!pnt::Raggiungi(o, "cmbDirectorySpostamento")) return;
                                                Tasto(Qt::Key_Down);
                                                Tasto(Qt::Key_O, Qt::ControlModifier);
                                            }),
                                5000);
                          // The price list and the payment of a new supplier, then the file.
                          if (!pnt::Raggiungi(w, "txtNumeroListino")) return;
                          Scrivi(QStringLiteral("01"));
                          if (!pnt::Raggiungi(w, "txtCodicePagamento")) return;
                          Scrivi(QStringLiteral("001"));
                          // The file chosen in the browser of the received invoices (Space on the
                          // browse command): the folder typed over the one proposed, Tab lists it,
                          // Ctrl+O takes the invoice on the grid.
                          if (!pnt::Raggiungi(w, "cmdSfoglia")) return;
                          Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmBrowseFE", [&](QWidget* b) {
                                    if (!pnt::Raggiungi(b, "txtCartella")) return;
                                    Scrivi(ricevute.path());
                                    Tab();
                                    if (!pnt::Raggiungi(b, "vsGriglia")) return;
                                    guarda(b, QStringLiteral("percorso-frmBrowseFE"));
                                    Tasto(Qt::Key_O, Qt::ControlModifier);
                                }));
                          auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txtNomeFile"));
                          if (!nome || nome->text() != file)
                              ADD_FAILURE()
                                  << "the browser gave " << (nome ? nome->text().toStdString() : std::string("nothing"))
                                  << "; " << messaggi().toStdString();
                          if (!pnt::Raggiungi(w, "txtNomeFile")) return;
                          Tasto(Qt::Key_Return);
                      }),
          30000);
    EXPECT_TRUE(opzioni) << "no options window by Alt+O";
    EXPECT_EQ(vb::AsText(letto(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE "
                                              "[Nome riferimento] = 'Archivio SDI: Indice directory spostamento file "
                                              "import prima nota'"))),
              QStringLiteral("1"));
    // The viewers over the journal, each closed by Esc: the invoice as the supplier
    // made it and the import's log, with the due dates it made.
    QStringList visti;
    for (QString t = letturaVisore(); !t.isEmpty(); t = letturaVisore(1000)) visti << t;
    EXPECT_EQ(visti.size(), 2) << visti.join(u'\n').toStdString();
    EXPECT_EQ(visti.filter(QStringLiteral("nuove scadenze")).size(), 1) << messaggi().toStdString();
    EXPECT_EQ(visti.filter(QStringLiteral("FT88")).size(), 1) << visti.join(u'\n').toStdString();
    // The purchase of the known supplier: his account credited with the total, the
    // cost and the VAT debited; the journal shows it.
    QStringList righe;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [NumeroRegistrazione] FROM "
                           "[Prima Nota] WHERE [NumeroDocumentoEsteso] = 'FT88' ORDER BY [TipoRigaIvaNormale], "
                           "[NumRigaAVideo]"),
            cn, db::LockType::ReadOnly);
    QString numero;
    for (; !rs.Eof(); rs.MoveNext()) {
        righe << vb::AsText(rs.Fields(0).Value()) + QLatin1Char(' ') + vb::AsText(rs.Fields(1).Value()) +
                     QLatin1Char(' ') + vb::Format(rs.Fields(2).Value(), QStringLiteral("0.00"));
        numero = vb::AsText(rs.Fields(3).Value()).trimmed();
    }
    rs.Close();
    EXPECT_EQ(righe.join(QStringLiteral(", ")), QStringLiteral("A 1401001 122,00, D 3001001 100,00, D 0701002 22,00"))
        << messaggi().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = '01234567890'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = ? AND "
                                   "[Codice Cliente] = '000005' AND [Importo Scadenza] = -122"),
                    {Variant(numero)}),
              1);
    auto* numeroReg = pn->findChild<QLineEdit*>(QStringLiteral("txtNumeroReg"));
    ASSERT_NE(numeroReg, nullptr);
    EXPECT_EQ(numeroReg->text(), numero);
    // The file moved out of the folder it was read from.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(conLaTastiera(pn));
    ASSERT_TRUE(chiudiConTasto(pn));
}

// The supplier's codes transcoded (File > Tabelle trascodifica codici cli/for): the
// kind chosen by the arrow, the supplier's code typed, a row added by Space on the
// add command ("Trascodifica sottoconto": the supplier's code for the account and
// the account, Ctrl+O), the table saved by Ctrl+N.
TEST_P(IvaDaTastiera, TrascodificaDiUnFornitore) {
    avvia();
    ASSERT_TRUE(apriModaleDalMenu(
        {{"mnuMenu", "mnuArchivi"}, {"popArchivi", "mnuTrascodifiche"}}, "frmTrascodifiche", [&](QWidget* t) {
            guarda(t, QStringLiteral("percorso-frmTrascodifiche"));
            if (!FuocoIn(t, "cmbTipo")) ADD_FAILURE() << NomeFuoco().toStdString();
            Tasto(Qt::Key_Down);
            Tab();
            if (!FuocoIn(t, "txtCliFor")) ADD_FAILURE() << NomeFuoco().toStdString();
            Scrivi(QStringLiteral("000005"));
            if (!pnt::Raggiungi(t, "cmdIns")) return;
            Tasto(Qt::Key_Space, Qt::NoModifier, NellaModale("frmTrascodifica", [&](QWidget* r) {
                      guarda(r, QStringLiteral("percorso-frmTrascodifica"));
                      if (!FuocoIn(r, "txtCodiceEsterno")) ADD_FAILURE() << NomeFuoco().toStdString();
                      Scrivi(QStringLiteral("ACQ01"));
                      if (!pnt::Raggiungi(r, "txtCodiceInterno")) return;
                      Scrivi(QStringLiteral("3001001"));
                      Tab();
                      Tasto(Qt::Key_O, Qt::ControlModifier);
                  }));
            guarda(t, QStringLiteral("percorso-frmTrascodifiche-riga"));
            Tasto(Qt::Key_N, Qt::ControlModifier);
            Tasto(Qt::Key_Escape);
        }));
    EXPECT_EQ(vb::AsText(letto(QStringLiteral("SELECT [CodiceInterno] FROM [Trascodifiche] WHERE [IndClienteFornitore] "
                                              "= 'F' AND [CodClienteFornitore] = '000005' AND [CodiceEsterno] = "
                                              "'ACQ01'"))),
              QStringLiteral("3001001"))
        << messaggi().toStdString();
}

// The yearly list of 2018 (Contabilità > Comunicazioni precedenti > Spesometro 2.0):
// the data extracted from a sale keyed through the journal (the year typed in its
// list, all the VAT operations ticked by Space, Ctrl+R), looked at in their grid,
// then the telematic file generated (Ctrl+R, the name proposed taken by Enter):
// its records of fixed length on disk.
TEST_P(IvaDaTastiera, SpesometroDallEstrazioneAlFile) {
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '12345678903', [Codice Fiscale] = "
                               "'12345678903', [Codice Nazione] = 'IT', [Indirizzo] = 'Via Verdi 2', [Cap] = '00100', "
                               "[Località] = 'Roma', [Provincia] = 'RM' WHERE [Codice Cliente] = '000012'"));
    if (conta(QStringLiteral("SELECT count(*) FROM [Nazioni] WHERE [Codice Nazione] = 'SM'")) == 0)
        cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) "
                                   "VALUES ('SM', 'San Marino', 'SM')"));
    avvia();
    QWidget* pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    pnt::Registrazione marzo = vendita();
    marzo.data = marzo.dataDoc = QStringLiteral("15032018");
    ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, marzo)) << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(pn));

    ui.messages.clear();
    ASSERT_TRUE(apriModaleDalMenu({{"mnuMenu", "mnuContabilita"},
                                   {"popContabilità", "mnuComunicazioniPrecedenti"},
                                   {"popComunicazioniPrecedenti", "mnuSpesometro"},
                                   {"popSpesometro", "mnuEstraiDatiSpesometro"}},
                                  "frmSpesometroEstraiDati", [&](QWidget* e) {
                                      guarda(e, QStringLiteral("percorso-frmSpesometroEstraiDati"));
                                      if (!FuocoIn(e, "cmbAnno")) ADD_FAILURE() << NomeFuoco().toStdString();
                                      Scrivi(QStringLiteral("2018"));
                                      if (!pnt::Raggiungi(e, "chkEstraiTutto")) return;
                                      Tasto(Qt::Key_Space);
                                      if (!pnt::Raggiungi(e, "txtCodiceNazione")) return;
                                      Scrivi(QStringLiteral("SM"));
                                      Tab();
                                      Tasto(Qt::Key_R, Qt::ControlModifier);
                                      QWidget* f = QApplication::focusWidget();
                                      if (!f || !e->isAncestorOf(f))
                                          ADD_FAILURE()
                                              << "after the extraction the focus is in " << NomeFuoco().toStdString();
                                      Tasto(Qt::Key_Escape);
                                  }));
    EXPECT_GT(conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013] WHERE [Anno] = 2018")), 0)
        << messaggi().toStdString();

    QWidget* g = apriDalMenu({{"mnuMenu", "mnuContabilita"},
                              {"popContabilità", "mnuComunicazioniPrecedenti"},
                              {"popComunicazioniPrecedenti", "mnuSpesometro"},
                              {"popSpesometro", "mnuGestioneDatiSpesometro"}});
    ASSERT_NE(g, nullptr);
    guarda(g, QStringLiteral("percorso-frmSpesometroGestione"));
    ASSERT_TRUE(chiudiConTasto(g));

    ui.messages.clear();
    QWidget* w = apriDalMenu({{"mnuMenu", "mnuContabilita"},
                              {"popContabilità", "mnuComunicazioniPrecedenti"},
                              {"popComunicazioniPrecedenti", "mnuSpesometro"},
                              {"popSpesometro", "mnuSpesometroGeneraFile"}});
    ASSERT_NE(w, nullptr);
    guarda(w, QStringLiteral("percorso-frmSpesometroGeneraFile"));
    QString proposto;
    Tasto(Qt::Key_R, Qt::ControlModifier,
          NelleModali({{"QFileDialog",
                        [&](QWidget*) {
                            if (auto* nome = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                                proposto = nome->text();
                            Tasto(Qt::Key_Return);
                        }}}),
          30000);
    EXPECT_EQ(proposto, QStringLiteral("SPE18001.txt"));
    EXPECT_TRUE(messaggi().contains(QStringLiteral("Stampe/SPE18001.txt é stato generato correttamente")))
        << messaggi().toStdString();
    // The totals of the file in the program's viewer, each closed by Esc.
    QStringList visti;
    for (QString t = letturaVisore(); !t.isEmpty(); t = letturaVisore(1000)) visti << t;
    EXPECT_EQ(visti.filter(QStringLiteral("TOTALI RILEVATI DAL FILE TELEMATICO GENERATO")).size(), 1)
        << visti.join(u'\n').toStdString();
    // The records on disk: of one length each, from the header A to the closing Z,
    // the customer's VAT number among them.
    const QString file = QDir(QString::fromUtf8(qgetenv("RAVO_HOME"))).filePath(QStringLiteral("Stampe/SPE18001.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << "\n" << messaggi().toStdString();
    const QByteArray dati = f.readAll();
    QList<QByteArray> righe = dati.split('\n');
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    ASSERT_GE(righe.size(), 3);
    for (const QByteArray& r : righe) EXPECT_EQ(r.size(), righe.front().size()) << r.left(40).toStdString();
    EXPECT_TRUE(righe.front().startsWith('A'));
    EXPECT_TRUE(righe.back().startsWith('Z'));
    EXPECT_TRUE(dati.contains("12345678903"));
    EXPECT_TRUE(conLaTastiera(w));
    ASSERT_TRUE(chiudiConTasto(w));
}

RAVO_BOTH_KINDS(IvaDaTastiera);

} // namespace
