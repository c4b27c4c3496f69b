// The year's processing as a user keys it from the menu, in the program started as
// it starts: the depreciation of 2025 calculated (Ammortamenti > Calcola
// ammortamenti, the year typed, Enter), posted (Ammortamenti > Contabilizza
// ammortamenti, Alt+B, the causals' window confirmed by its key), its journal
// printed to the preview (Contabilità > Stampa prima nota), and the year 2025
// closed (Contabilità > Cambio esercizio contabile, the proposals kept, Enter, the
// question answered); the company copied and restored (Servizi > Gestione copie).
// The area's other windows opened from the menu and looked at. Every key goes to the focus of the moment; what
// was stored is read back from the company; each window is drawn at its default
// size under "finestre/".
#include "ImmaginiFinestre.h"
#include "PercorsoUtente.h"
#include "client/administration/frmCopie.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "print/clsKelmo.h"
#include "print/tests/ReportTestEnv.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRadioButton>
#include <QVector>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// The posting of 2025's depreciation: the fiscal amount, from the category's fund
// to its cost.
const QString kAmmortamento2025 = QStringLiteral("A 0301001 1000,00, D 3401001 1000,00");

QString Ordinate(QStringList righe) {
    righe.sort();
    return righe.join(QStringLiteral(", "));
}

class ElaborazioniDaTastiera : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A plant of 10,000.00 bought on 01/01/2025, depreciated at 20 % (halved by the
        // fiscal rule in its first year), its
        // category posting the cost and the fund to sub-accounts of the chart.
        cn->Execute(
            QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura], "
                           "[SottCostoAmmOrd], [SottFondoAmmOrd], [SottCostoAmmAnt], [SottFondoAmmAnt]) VALUES "
                           "('IMP', 'Impianti', 0, '3401001', '0301001', '3401002', '0301002')"));
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria], "
                                   "[PercAmmOrdFisc], [PercAmmOrdCiv], [IndStato]) VALUES ('TORNIO', 'Tornio', 'IMP', "
                                   "20, 20, 1)"));
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                   "[DataCompetenza]) VALUES (1, '01', ?)"),
                    {Variant(QDateTime(QDate(2025, 1, 1), QTime()))});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], "
                                   "[CodiceCespite], [ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (1, 1, "
                                   "'TORNIO', 10000, 10000)"));
    }

    // The journal rows dated in `anno`, "D 3401001 2000,00" each, sorted (the rows of
    // one registration may share their place on screen).
    QString righeContabili(const QString& anno) {
        QStringList l;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [DataRegistrazione] FROM "
                               "[Prima Nota] ORDER BY [NumeroRegistrazione], [NumRigaAVideo]"),
                cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            if (vb::DateValue(rs.Fields(3).Value()).date().year() == anno.toInt())
                l << vb::AsText(rs.Fields(0).Value()) + QLatin1Char(' ') + vb::AsText(rs.Fields(1).Value()) +
                         QLatin1Char(' ') + vb::Format(rs.Fields(2).Value(), QStringLiteral("0.00"));
        l.sort();
        return l.join(QStringLiteral(", "));
    }

    // The depreciation run of `anno`: the year typed where the window waits, Enter.
    void calcolaAmmortamenti(const QString& anno) {
        ASSERT_TRUE(apriModaleDalMenu({{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuCalcoloAmmortamenti"}},
                                      "frmCespitiCalcoloAmm", [&](QWidget* w) {
                                          immagine(w, QStringLiteral("frmCespitiCalcoloAmm"));
                                          QStringList visti;
                                          EXPECT_TRUE(TabFino(w, "cmbAnno", 20, &visti)) << visti.join(u' ').toStdString();
                                          Tasto(Qt::Key_A, Qt::ControlModifier);
                                          Scrivi(anno);
                                          Tasto(Qt::Key_Return);
                                          Tasto(Qt::Key_Escape);
                                      }));
    }
    // The posting window from the menu, the proposal of the year loaded on opening,
    // Alt+B, the causals' window confirmed by its key. The window is given back open.
    QWidget* contabilizzaAmmortamenti() {
        QWidget* c = apriDalMenu({{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuContabilizzaAmmortamenti"}});
        if (!c) return nullptr;
        EXPECT_EQ(c->objectName(), QStringLiteral("frmCespitiContabilizza"));
        immagine(c, QStringLiteral("frmCespitiContabilizza"));
        auto* proposta = c->findChild<FlexGrid*>(QStringLiteral("vsMovimenti"));
        EXPECT_TRUE(proposta && proposta->Rows() == 2) << messaggi().toStdString();
        bool parametri = false;
        Tasto(Qt::Key_B, Qt::AltModifier, NellaModale("frmCespitiContabilizzaParametri", [&](QWidget* p) {
                  parametri = true;
                  immagine(p, QStringLiteral("frmCespitiContabilizzaParametri"));
                  Tasto(Qt::Key_Return);
              }));
        EXPECT_TRUE(parametri) << "Alt+B showed no causals' window with the focus; focus " << NomeFuoco().toStdString();
        return c;
    }
    // The year change from the menu: the references' proposals kept, Enter, the
    // question answered Yes by the scripted user.
    void cambiaEsercizio() {
        ASSERT_TRUE(apriModaleDalMenu(
            {{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuCambioEsercizioContabile"}}, "frmCambioEsercizio",
            [&](QWidget* w) {
                immagine(w, QStringLiteral("frmCambioEsercizio"));
                QPointer<QWidget> finestra(w);
                Tasto(Qt::Key_Return);
                // Done, the window closes by itself.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !finestra || !finestra->isVisible(); }, 3000));
            }));
        EXPECT_TRUE(messaggi().contains(QStringLiteral("Confermi il cambio esercizio?"))) << messaggi().toStdString();
    }

    // The picture of a window at the size it opened with.
    static void immagine(QWidget* w, const QString& nome) {
        QDir().mkpath(QStringLiteral("finestre"));
        QWidget* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        cornice->grab().save(QStringLiteral("finestre/percorso-%1.png").arg(nome));
    }
};

TEST_P(ElaborazioniDaTastiera, AmmortamentiContabilizzatiEdEsercizioChiuso) {
    avvia();

    // The depreciation run: the year typed where the window waits, Enter.
    ui.messages.clear();
    calcolaAmmortamenti(QStringLiteral("2025"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(vb::Format(letto(QStringLiteral("SELECT sum(r.[ImportoMovimentoFisc]) FROM [CespitiMovimentiRighe] r "
                                              "INNER JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = "
                                              "r.[NumeroMovimento] WHERE t.[CausaleCespiti] = '11' AND "
                                              "r.[CodiceCespite] = 'TORNIO'")),
                         QStringLiteral("0.00")),
              QStringLiteral("1000,00"))
        << "the fiscal rate halved in the year of purchase; " << messaggi().toStdString();

    // The posting: the proposal of 2025 loaded on opening, Alt+B, the causals'
    // window confirmed by its key: one registration of the fiscal 1,000.00.
    ui.messages.clear();
    QWidget* c = contabilizzaAmmortamenti();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(righeContabili(QStringLiteral("2025")), kAmmortamento2025) << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(c)) << messaggi().toStdString();

    // The journal print of the posting (Contabilità > Stampa prima nota): its
    // proposal kept, Enter, the destination dialog keyed to the preview by Tab and
    // the arrows, Ctrl+O: the preview's pages read.
    std::vector<QString> stampati;
    client::clsKelmo::RegistraGestoreDestinazione(1, [&](client::clsKelmo& k, QWidget*) {
        for (qint32 p = 0; p < k.Documento().PageCount(); ++p)
            for (const QString& t : SoloTesti(k.Documento(), p)) stampati.push_back(t);
    });
    struct Ripristino {
        ~Ripristino() { client::clsKelmo::RegistraGestoreDestinazione(1, {}); }
    } ripristino;
    QWidget* stampa = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuStampaPrimaNota"}});
    ASSERT_NE(stampa, nullptr);
    ASSERT_EQ(stampa->objectName(), QStringLiteral("frmStampaPrimaNota"));
    immagine(stampa, QStringLiteral("frmStampaPrimaNota"));
    ui.messages.clear();
    bool destinazione = false;
    Tasto(Qt::Key_Return, Qt::NoModifier, NellaModale("frmKelmoDestinazioneStampa", [&](QWidget* f) {
              destinazione = true;
              immagine(f, QStringLiteral("frmKelmoDestinazioneStampa"));
              for (int i = 0; i < 20 && !qobject_cast<QRadioButton*>(QApplication::focusWidget()); ++i) Tab();
              for (int i = 0; i < 8 && !FuocoIn(f, "optTipoStampa(1)"); ++i) Tasto(Qt::Key_Right);
              auto* anteprima = f->findChild<QRadioButton*>(QStringLiteral("optTipoStampa(1)"));
              EXPECT_TRUE(anteprima && anteprima->isChecked()) << NomeFuoco().toStdString();
              Tasto(Qt::Key_O, Qt::ControlModifier);
          }));
    EXPECT_TRUE(destinazione) << "Enter showed no destination dialog with the focus; focus "
                              << NomeFuoco().toStdString() << "\n"
                              << messaggi().toStdString();
    const auto stampato = [&](const QString& t) {
        return std::any_of(stampati.begin(), stampati.end(), [&](const QString& s) { return s.contains(t); });
    };
    EXPECT_TRUE(stampato(QStringLiteral("34.01.001")) && stampato(QStringLiteral("03.01.001")) &&
                stampato(QStringLiteral("1.000,00")))
        << QStringList(stampati.begin(), stampati.end()).join(u'|').toStdString() << "\n"
        << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(stampa)) << messaggi().toStdString();

    // The year change: the references' proposals kept, Enter, the question
    // answered Yes by the scripted user: 2025 closed, 2026 opened.
    ui.messages.clear();
    cambiaEsercizio();
    // Dated on the new year's first day: the profit and loss closed into the loss
    // of the year, the balance sheet closed, then opened again.
    EXPECT_EQ(righeContabili(QStringLiteral("2026")),
              Ordinate({"A 3401001 1000,00", "D 9001001 1000,00", "A 9001001 1000,00", "D 1003003 1000,00",
                        "A 1003003 1000,00", "D 9001002 1000,00", "D 0301001 1000,00", "A 9001002 1000,00",
                        "D 1003003 1000,00", "A 9001003 1000,00", "A 0301001 1000,00", "D 9001003 1000,00"}))
        << messaggi().toStdString();
    EXPECT_EQ(righeContabili(QStringLiteral("2025")), kAmmortamento2025);
}

// The depreciation of 2025 calculated, the year closed by the year change (the one
// before today's), then the depreciation posted: it goes into a closed year, and the
// user is told so as the journal tells a registration of a closed year, after the
// posting's report.
TEST_P(ElaborazioniDaTastiera, AmmortamentiContabilizzatiInUnEsercizioChiuso) {
    avvia();
    calcolaAmmortamenti(QStringLiteral("2025"));
    if (HasFatalFailure()) return;
    ui.messages.clear();
    cambiaEsercizio();
    if (HasFatalFailure()) return;
    ui.messages.clear();
    QWidget* c = contabilizzaAmmortamenti();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(righeContabili(QStringLiteral("2025")), kAmmortamento2025) << messaggi().toStdString();
    ASSERT_GE(ui.messages.size(), 2u) << messaggi().toStdString();
    EXPECT_TRUE(ui.message(ui.messages.size() - 2).prompt.startsWith(QStringLiteral("Operazione terminata con successo")))
        << messaggi().toStdString();
    // The open year as the year change wrote it.
    const Variant apertura = letto(QStringLiteral("SELECT [DataAperturaBilancio] FROM [Progressivi Azienda Ravo]"));
    ASSERT_TRUE(vb::IsDate(apertura)) << vb::AsText(apertura).toStdString();
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("La registrazione ha competenza 31/12/2025, in un esercizio già chiuso con il cambio "
                             "esercizio (il nuovo esercizio è aperto dal %1): le scritture di chiusura e di "
                             "apertura dell'esercizio vanno rifatte. Per rifarle: da Contabilità, \"Prima "
                             "nota\", cancellare le registrazioni di chiusura e di apertura di bilancio; poi da "
                             "Contabilità, \"Cambio esercizio contabile\", ripetere il cambio esercizio con la "
                             "chiusura al %2 e l'apertura al %1.")
                  .arg(vb::DateValue(apertura).date().toString(QStringLiteral("dd/MM/yyyy")),
                       vb::DateValue(apertura).date().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))))
        << messaggi().toStdString();
    ASSERT_TRUE(chiudiConTasto(c)) << messaggi().toStdString();
}

// The company's internal copy and its restore, keyed from the menu (Servizi >
// Gestione copie): the copy by Ctrl+O on the option the window proposes, the
// question answered; a customer stored after it; the restore chosen by the arrows
// and confirmed, whose two questions answer No by default (Enter twice must not
// overwrite the company), then Yes twice: the company is the copy again, without
// that customer. The server kind has no copies: the menu does not offer them.
TEST_P(ElaborazioniDaTastiera, CopiaInternaERipristinoDalMenu) {
    avvia();
    ActiveBarTool* voce = m->acbControlli()->Tool(QStringLiteral("popServizi"), QStringLiteral("mnuGestioneCopie"));
    ASSERT_NE(voce, nullptr);
    if (isPostgres()) {
        EXPECT_FALSE(voce->Visible());
        return;
    }
    const QVector<VoceMenu> percorso = {{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuGestioneCopie"}};
    const QString copia = client::frmCopie::FileCopiaInterna();
    ui.messages.clear();
    ASSERT_TRUE(apriModaleDalMenu({percorso[0], percorso[1]}, "frmCopie", [&](QWidget* w) {
        immagine(w, QStringLiteral("frmCopie"));
        auto* interna = w->findChild<QRadioButton*>(QStringLiteral("optCopiaInterna"));
        EXPECT_TRUE(interna && interna->isChecked());
        Tasto(Qt::Key_O, Qt::ControlModifier);
    }));
    EXPECT_TRUE(QFileInfo::exists(copia)) << messaggi().toStdString();
    EXPECT_TRUE(messaggi().contains(QStringLiteral("Continuo con la copia interna?"))) << messaggi().toStdString();

    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES "
                               "('000099', 'Dopo la copia')"));
    const auto clienti = [&] {
        return conta(QStringLiteral("SELECT count(*) FROM [Anagrafica Clienti] WHERE "
                                    "[Codice Cliente] = '000099'"));
    };
    ASSERT_EQ(clienti(), 1);
    // The test's own connection lets the file go while the program restores it.
    const QString archivio = qEnvironmentVariable("RAVO_HOME") + QStringLiteral("/ARCHIVI/TSTARCHI.MDB");
    cn->Close();
    for (const bool conferma : {false, true}) {
        SCOPED_TRACE(conferma ? "Sì, Sì" : "Enter, Enter");
        ui.messages.clear();
        if (conferma) {
            ui.answer(vbYes);
            ui.answer(vbYes);
        }
        ASSERT_TRUE(apriModaleDalMenu({percorso[0], percorso[1]}, "frmCopie", [&](QWidget* w) {
            for (int i = 0; i < 4 && !FuocoIn(w, "optRipristinoInterno"); ++i) Tasto(Qt::Key_Right);
            auto* ripristino = w->findChild<QRadioButton*>(QStringLiteral("optRipristinoInterno"));
            EXPECT_TRUE(ripristino && ripristino->isChecked()) << NomeFuoco().toStdString();
            QPointer<QWidget> finestra(w);
            // Restored, the company opens again with its login, answered by Enter.
            bool accesso = false;
            Tasto(Qt::Key_O, Qt::ControlModifier,
                  conferma ? NellaModale("frmAccesso",
                                         [&](QWidget*) {
                                             accesso = true;
                                             Tasto(Qt::Key_Return);
                                         })
                           : std::function<bool()>());
            EXPECT_EQ(accesso, conferma);
            if (finestra && finestra->isVisible()) Tasto(Qt::Key_Escape);
        }));
        EXPECT_TRUE(messaggi().contains(QStringLiteral("Continuo con il ripristino?"))) << messaggi().toStdString();
        if (!conferma) {
            ASSERT_GE(ui.messages.size(), 1u);
            EXPECT_EQ(ui.message(0).answer, vbNo) << "the restore's first question answers No by default";
        }
        cn = db::Connection::OpenFile(archivio);
        EXPECT_EQ(clienti(), conferma ? 0 : 1) << messaggi().toStdString();
        if (!conferma) cn->Close();
    }
}

// The other windows of the area, each opened from the menu by its letters as the
// user opens it: up with the focus inside, nothing cut or out of view at the size it
// opens with (its picture under "finestre/"), closed by its key (Ctrl+F4 a child
// window, Esc a modal one), the main window then back with the keyboard.
TEST_P(ElaborazioniDaTastiera, FinestreDalMenu) {
    struct Finestra {
        VoceMenu menu[3];
        int voci;
        const char* nome;
        bool modale;
        bool soloFile = false;
    };
    const Finestra finestre[] = {
        {{{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuScadenze"}, {"popScadenze", "mnuStampaScadenze"}},
         3,
         "frmStampaScadenze",
         false},
        {{{"mnuMenu", "mnuContabilita"},
          {"popContabilità", "mnuScadenze"},
          {"popScadenze", "mnuEstrattoContoContabile"}},
         3,
         "frmEstrattoContoContabile",
         false},
        {{{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuStampaMastrini"}}, 2, "frmStampaMastrini", false},
        {{{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuBilancio"}}, 2, "frmBilancio", false},
        {{{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuElaborazioneScontrini"}},
         2,
         "frmElaborazioneScontrini",
         true},
        {{{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuRegistroBeniAmmortizzabili"}},
         2,
         "frmCespitiRegistro",
         false},
        {{{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuStampaSchedeCespiti"}},
         2,
         "frmCespitiStampaSchede",
         false},
        {{{"mnuMenu", "mnuAmmortamenti"}, {"popAmmortamenti", "mnuStampaPianoAmmortamento"}},
         2,
         "frmStampaPianoAmm",
         false},
        // The file kind's alone: the server kind's menu does not offer it.
        {{{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuManutenzioneArchivi"}},
         2,
         "frmManutenzioneArchivi",
         true,
         true},
    };
    avvia();
    const QSize area = m->mdiArea()->viewport()->size();
    for (const Finestra& f : finestre) {
        SCOPED_TRACE(f.nome);
        ui.messages.clear();
        if (f.soloFile && isPostgres()) {
            const ActiveBarTool* t = m->acbControlli()->Tool(QString::fromUtf8(f.menu[f.voci - 1].banda),
                                                             QString::fromUtf8(f.menu[f.voci - 1].voce));
            EXPECT_TRUE(t && !t->Visible());
            continue;
        }
        const auto esamina = [&](QWidget* w, bool figlia) {
            EXPECT_EQ(w->objectName(), QString::fromLatin1(f.nome));
            immagine(w, QString::fromLatin1(f.nome));
            QStringList difetti;
            for (const DifettoFinestra& d : DifettiFinestra(w, figlia ? area : QSize()))
                difetti << d.controllo + QLatin1Char(' ') + d.difetto;
            EXPECT_TRUE(difetti.isEmpty()) << difetti.join(u'\n').toStdString();
        };
        if (f.modale) {
            const auto azione = [&](QWidget* w) {
                esamina(w, false);
                QPointer<QWidget> finestra(w);
                Tasto(Qt::Key_Escape);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !finestra || !finestra->isVisible(); }, 3000))
                    << "Esc did not close it";
            };
            const bool vista = f.voci == 2 ? apriModaleDalMenu({f.menu[0], f.menu[1]}, f.nome, azione)
                                           : apriModaleDalMenu({f.menu[0], f.menu[1], f.menu[2]}, f.nome, azione);
            EXPECT_TRUE(vista) << messaggi().toStdString();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m.get(), 3000));
            continue;
        }
        QWidget* w = f.voci == 2 ? apriDalMenu({f.menu[0], f.menu[1]}) : apriDalMenu({f.menu[0], f.menu[1], f.menu[2]});
        ASSERT_NE(w, nullptr) << messaggi().toStdString();
        esamina(w, true);
        EXPECT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
    }
}

RAVO_BOTH_KINDS(ElaborazioniDaTastiera);

} // namespace
