// The print path as a user keys it, in the program started as it starts: the chart
// of accounts opened from the menu (Contabilità > Piano dei conti), its print by
// Ctrl+S, the print window's Enter, the destination chosen in "Scelta destinazione
// di stampa" by Tab and the arrows, Ctrl+O, the file's name typed in the file
// dialog, Enter. The file is read back from disk whole; a target the program must
// keep (the open company's database, its parameter file) is refused with its
// cause and stays as it was. Every key goes to the focus of the moment; each
// window is drawn at its default size under "finestre/".
#include "PercorsoUtente.h"
#include "ImmaginiFinestre.h"
#include "controls/FlexGrid.h"
#include "print/ReportLayout.h"
#include "print/clsKelmo.h"
#include "print/tests/EsportazioniLette.h"
#include "print/tests/PdfLetto.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

QByteArray Impronta(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class StampeDaTastiera : public ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // The printer's and page's set-up dialogs of the system, as asked for.
        client::clsKelmo::RegistraDialogoImpostazione([this](QPrinter&, bool pagina) {
            impostazioni << (pagina ? QStringLiteral("pagina") : QStringLiteral("stampante"));
            return false;
        });
    }
    void TearDown() override {
        client::clsKelmo::RegistraDialogoImpostazione({});
        // A window left open is a window the user could not close.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("frm")) &&
                w->objectName() != QLatin1String("frmMain")) {
                ADD_FAILURE() << "still open: " << w->objectName().toStdString();
                w->close();
            }
        ProgrammaAvviato::TearDown();
    }

    // The window as it shows now, to "finestre/<nome>.png", and what a look finds wrong.
    void guarda(QWidget* w, const QString& nome) {
        QDir().mkpath(QStringLiteral("finestre"));
        QWidget* radice = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        radice->grab().save(QStringLiteral("finestre/percorso-") + nome + QStringLiteral(".png"));
        QStringList difetti;
        for (const DifettoFinestra& d : DifettiFinestra(w)) difetti << d.controllo + QLatin1Char(' ') + d.difetto;
        EXPECT_TRUE(difetti.isEmpty()) << nome.toStdString() << ": " << difetti.join(u'\n').toStdString();
    }

    QStringList impostazioni;

    static QString home() { return QString::fromUtf8(qgetenv("RAVO_HOME")); }

    // One print of the chart from its window `piano`: Ctrl+S opens the print window,
    // Enter the destination dialog, where Tab reaches the options and `frecce` the
    // one numbered `opzione`; Ctrl+O asks for the file, whose name `nome` is typed
    // over the proposal; `overwrite` answers Qt's question on a file that exists.
    // The print window is closed by its key afterwards.
    void stampaSuFile(QWidget* piano, int opzione, std::vector<Qt::Key> frecce, const QString& nome,
                      bool sovrascrivi, bool primaVolta) {
        ASSERT_TRUE(conLaTastiera(piano));
        const QString opz = QStringLiteral("optTipoStampa(%1)").arg(opzione);
        bool finestra = false, destinazione = false, dialogo = false, domanda = false;
        std::vector<PassoModale> file = {{"QFileDialog", [&](QWidget* d) {
                                              dialogo = true;
                                              if (primaVolta) d->grab().save(QStringLiteral("finestre/percorso-stampa-file.png"));
                                              EXPECT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                                                  << NomeFuoco().toStdString();
                                              Tasto(Qt::Key_A, Qt::ControlModifier);
                                              Scrivi(nome);
                                              Tasto(Qt::Key_Return, Qt::NoModifier,
                                                    sovrascrivi ? NelleModali({{"QMessageBox", [&](QWidget*) {
                                                        domanda = true;
                                                        Tasto(Qt::Key_Y, Qt::AltModifier);
                                                    }}})
                                                                : std::function<bool()>());
                                          }}};
        // The print window is modal over the chart: Enter starts the print, Esc closes it.
        Tasto(Qt::Key_S, Qt::ControlModifier, NellaModale("frmStampaPianoConti", [&](QWidget* stampa) {
                  finestra = true;
                  if (primaVolta) guarda(stampa, QStringLiteral("frmStampaPianoConti"));
                  // The first time the printer's set-up is asked for by its letter (Alt+S):
                  // the dialog comes back after it.
                  const auto scelta = [&](QWidget* f) {
                            destinazione = true;
                            if (primaVolta) guarda(f, QStringLiteral("frmKelmoDestinazioneStampa"));
                            for (int i = 0; i < 20 && !qobject_cast<QRadioButton*>(QApplication::focusWidget()); ++i)
                                Tab();
                            for (Qt::Key k : frecce) Tasto(k);
                            auto* opzioneScelta = f->findChild<QRadioButton*>(opz);
                            EXPECT_TRUE(opzioneScelta && opzioneScelta->isChecked() && FuocoIn(f, opz.toLatin1().constData()))
                                << NomeFuoco().toStdString();
                            Tasto(Qt::Key_O, Qt::ControlModifier, NelleModali(file), 60000);
                        };
                  std::vector<PassoModale> passi;
                  if (primaVolta)
                      passi.push_back({"frmKelmoDestinazioneStampa", [&](QWidget*) { Tasto(Qt::Key_S, Qt::AltModifier); }});
                  passi.push_back({"frmKelmoDestinazioneStampa", scelta});
                  Tasto(Qt::Key_Return, Qt::NoModifier, NelleModali(passi), 90000);
                  QPointer<QWidget> w(stampa);
                  EXPECT_TRUE(QTest::qWaitFor([&] {
                      QWidget* fu = QApplication::focusWidget();
                      return fu && w && w->isAncestorOf(fu);
                  }, 3000)) << "the print window did not get the keyboard back; focus " << NomeFuoco().toStdString();
                  Tasto(Qt::Key_Escape);
                  EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 3000)) << "Esc left the print window open";
              }), 120000);
        EXPECT_TRUE(finestra) << "Ctrl+S showed no print window; focus " << NomeFuoco().toStdString();
        EXPECT_TRUE(destinazione) << "Enter showed no destination dialog; focus " << NomeFuoco().toStdString();
        EXPECT_TRUE(dialogo) << "Ctrl+O asked for no file";
        if (primaVolta) {
            EXPECT_EQ(impostazioni, QStringList{QStringLiteral("stampante")}) << "Alt+S did not ask for the printer";
        }
        if (sovrascrivi) {
            EXPECT_TRUE(domanda) << "no question on the file that exists";
        }
    }
};

// The chart printed to an Excel workbook and to a PDF, each named by keys; then the
// PDF's file dialog given the company's own files, which the print must not touch.
TEST_P(StampeDaTastiera, PianoDeiContiSuFileDalMenu) {
    avvia();
    // The layouts the program's start copies beside it.
    ASSERT_GT(client::print::AggiornaLayout(QStringLiteral(RAVO_LAYOUT_INSTALLATI), QString()), 0);
    const QString descrizione = vb::AsText(letto(QStringLiteral(
        "SELECT [Descrizione] FROM [Piano Dei Conti] WHERE coalesce([Sottoconto], '') <> '' ORDER BY [Gruppo], "
        "[Conto], [Sottoconto]")));
    ASSERT_FALSE(descrizione.isEmpty());
    QWidget* piano = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPianoDeiConti"}});
    ASSERT_NE(piano, nullptr);
    ASSERT_EQ(piano->objectName(), QStringLiteral("frmPianoContiAv"));
    const QString stampe = home() + QStringLiteral("/Stampe/");

    // Excel: third to the right of the printer, above.
    ui.messages.clear();
    stampaSuFile(piano, 7, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, QStringLiteral("piano"), false, true);
    {
        const QString file = stampe + QStringLiteral("piano.xlsx");
        ASSERT_TRUE(QFileInfo::exists(file)) << messaggi().toStdString();
        const QByteArray foglio = VoceZip(file, "xl/worksheets/sheet1.xml");
        const QByteArray testi = VoceZip(file, "xl/sharedStrings.xml");
        EXPECT_FALSE(foglio.isEmpty()) << "the workbook has no sheet";
        EXPECT_TRUE(foglio.contains(descrizione.toUtf8()) || testi.contains(descrizione.toUtf8()))
            << descrizione.toStdString();
        EXPECT_EQ(ui.messages.size(), 0u) << messaggi().toStdString();
    }

    // PDF: below the printer.
    ui.messages.clear();
    stampaSuFile(piano, 3, {Qt::Key_Down}, QStringLiteral("piano"), false, false);
    {
        const QString file = home() + QStringLiteral("/Documenti PDF/piano.pdf");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << "\n" << messaggi().toStdString();
        const QByteArray dati = f.readAll();
        EXPECT_TRUE(dati.startsWith("%PDF-"));
        EXPECT_TRUE(dati.trimmed().endsWith("%%EOF")) << "the file is cut";
        const PdfLetto pdf = LeggiPdf(file);
        EXPECT_TRUE(pdf.valido && !pdf.pagine.empty());
        EXPECT_EQ(ui.messages.size(), 0u) << messaggi().toStdString();
    }

    // The company's files as the PDF's target: Qt's question on a file that exists
    // answered Yes, the print refuses it with the cause, the file is as it was.
    struct Bersaglio {
        QString file;
        bool soloFile;   // the database is a file of the file kind only
        QString causa;
    };
    const Bersaglio bersagli[] = {
        {home() + QStringLiteral("/ARCHIVI/TSTARCHI.MDB"), true,
         QStringLiteral("è l'archivio di un'azienda aperto nel programma, scegliere un altro file.")},
        {home() + QStringLiteral("/D_AZI/TSTPARAM.INI"), false,
         QStringLiteral("è il file dei parametri di un'azienda, scegliere un altro file.")},
    };
    for (const Bersaglio& b : bersagli) {
        if (b.soloFile && isPostgres()) continue;
        SCOPED_TRACE(b.file.toStdString());
        ASSERT_TRUE(QFileInfo::exists(b.file));
        const QByteArray prima = Impronta(b.file);
        ui.messages.clear();
        stampaSuFile(piano, 3, {Qt::Key_Down}, b.file, true, false);
        EXPECT_EQ(Impronta(b.file), prima) << "the print wrote over " << b.file.toStdString();
        EXPECT_EQ(ui.messages.size(), 1u) << messaggi().toStdString();
        EXPECT_TRUE(messaggi().contains(b.causa)) << messaggi().toStdString();
    }
    EXPECT_GT(conta(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]")), 0);
    ASSERT_TRUE(chiudiConTasto(piano));
}

// The companies' list from the menu (Servizi > Gestione aziende): the open company
// listed. On the file kind a new company created by keys: "Nuova" by its letter
// (Alt+N), its code typed, the model chosen in the file dialog by its
// path, Ctrl+O, the questions answered; registered with its whole file, aligned to
// the prototype, and opened by the login's Enter.
TEST_P(StampeDaTastiera, NuovaAziendaDalMenu) {
    const QString modello = home() + QStringLiteral("/Modello.mdb");
    if (!isPostgres()) {
        // The built prototype beside the program (a new company is aligned to it),
        // the open company aligned to it; a copy of it as the model chosen.
        const QString prototipo = home() + QStringLiteral("/Ravo.mdb");
        for (const QString& f : {prototipo, modello}) {
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(PrototipoDiProva(), f));
            QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        clsMurvex().AggiornaInfoUltimoAllineamento(nullptr, prototipo,
                                                   home() + QStringLiteral("/ARCHIVI/TSTARCHI.MDB"));
    }
    avvia();
    ui.messages.clear();
    ui.answer(vbYes);   // "Confermi i dati di creazione?"
    ui.answer(vbNo);    // the alignment's report not shown
    QStringList elenco, viste;
    bool nuova = false;
    ASSERT_TRUE(apriModaleDalMenu(
        {{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuGestioneAziende"}}, "frmGestioneAziende", [&](QWidget* w) {
            guarda(w, QStringLiteral("frmGestioneAziende"));
            if (auto* g = w->findChild<FlexGrid*>(QStringLiteral("grdAziende")))
                for (int r = 1; r < g->Rows(); ++r) elenco << g->TextMatrix(r, 0);
            if (isPostgres()) {
                Tasto(Qt::Key_Escape);
                return;
            }
            QStringList visti;
            // A button's letter presses it as a click does, the moment after.
            Tasto(Qt::Key_N, Qt::AltModifier);
            nuova = QTest::qWaitFor([&] { return w->windowTitle() == QStringLiteral("Creazione nuova azienda"); }, 3000);
            ASSERT_TRUE(TabFino(w, "txtCodAzienda", 20, &visti)) << visti.join(u' ').toStdString();
            Scrivi(QStringLiteral("nuo"));
            ASSERT_TRUE(TabFino(w, "cmdScegliModello", 20, &visti)) << visti.join(u' ').toStdString();
            bool scelto = false;
            Tasto(Qt::Key_Space, Qt::NoModifier, NelleModali({{"QFileDialog", [&](QWidget*) {
                                                                   scelto = true;
                                                                   Tasto(Qt::Key_A, Qt::ControlModifier);
                                                                   Scrivi(modello);
                                                                   Tasto(Qt::Key_Return);
                                                               }}}));
            EXPECT_TRUE(scelto) << "Space on the model's button showed no file dialog";
            guarda(w, QStringLiteral("frmGestioneAziende-nuova"));
            // The windows the creation brings up, in whatever order they come: the
            // standard tables offered (left by Esc), the new company's login.
            Tasto(Qt::Key_O, Qt::ControlModifier, [&] {
                QWidget* d = QApplication::activeModalWidget();
                QWidget* f = QApplication::focusWidget();
                if (d && f && d->isAncestorOf(f) && d != w && !viste.contains(d->objectName())) {
                    viste << d->objectName();
                    if (d->objectName() == QLatin1String("frmAccesso")) {
                        Tasto(Qt::Key_Return);   // the model's supervisor has no password
                    } else {
                        Tasto(Qt::Key_Escape);
                    }
                }
                QPointer<QWidget> g(w);
                return !g || !g->isVisible();
            }, 20000);
        }, 30000));
    EXPECT_TRUE(elenco.contains(QStringLiteral("TST"))) << elenco.join(u' ').toStdString();
    if (isPostgres()) return;
    EXPECT_TRUE(nuova) << "Alt+N did not start a creation";
    const QString archivio = home() + QStringLiteral("/ARCHIVI/NUOARCHI.MDB");
    ASSERT_TRUE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/NUOPARAM.INI")))
        << viste.join(u' ').toStdString() << "\n" << messaggi().toStdString();
    ASSERT_TRUE(QFileInfo::exists(archivio));
    EXPECT_EQ(Impronta(archivio).isEmpty(), false);
    EXPECT_EQ(client::modRavoClient::CodiceAziendaAttiva, QStringLiteral("NUO"))
        << viste.join(u' ').toStdString() << "\n" << messaggi().toStdString();
    EXPECT_EQ(client::modRavoClient::ArchivioAzienda, archivio);
    // The new company is a whole database: its chart as the model's.
    const long conti = conta(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]"));
    const db::ConnectionPtr nuovo = db::Connection::OpenFile(archivio);
    EXPECT_GT(vb::CLng(nuovo->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]"))), 0) << conti;
    nuovo->Close();

    // The list again: both companies. The other one chosen by the arrow and
    // "Elimina" pressed by its letter (Alt+L): its question answered by Enter (the
    // user's default) keeps it, registration and file.
    ui.messages.clear();
    elenco.clear();
    ASSERT_TRUE(apriModaleDalMenu(
        {{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuGestioneAziende"}}, "frmGestioneAziende", [&](QWidget* w) {
            auto* g = w->findChild<FlexGrid*>(QStringLiteral("grdAziende"));
            ASSERT_NE(g, nullptr);
            for (int r = 1; r < g->Rows(); ++r) elenco << g->TextMatrix(r, 0);
            QStringList visti;
            ASSERT_TRUE(TabFino(w, "grdAziende", 20, &visti)) << visti.join(u' ').toStdString();
            for (int i = 0; i < 3 && g->TextMatrix(std::max(1, g->Row()), 0) != QLatin1String("TST"); ++i)
                Tasto(Qt::Key_Down);
            Tasto(Qt::Key_L, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.messages.empty(); }, 3000)) << "Alt+L asked nothing";
            QPointer<QWidget> finestra(w);
            Tasto(Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !finestra || !finestra->isVisible(); }, 3000))
                << "Esc left the list open";
        }));
    EXPECT_EQ(elenco, (QStringList{QStringLiteral("NUO"), QStringLiteral("TST")}));
    ASSERT_EQ(ui.messages.size(), 1u) << messaggi().toStdString();
    EXPECT_TRUE(ui.message(0).prompt.startsWith(QStringLiteral("Confermi l'annullamento dell'azienda TST")))
        << messaggi().toStdString();
    EXPECT_EQ(ui.message(0).answer, vbNo) << "the deletion's first question answers No by default";
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/TSTPARAM.INI")));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/ARCHIVI/TSTARCHI.MDB")));
}

// "Duplica azienda" from the companies' list by its letter (Alt+D): the dialog waits
// on the new company's code, which the code typed fills; Ctrl+R takes it to the
// confirmation (answered No: nothing is copied), Esc leaves the dialog, then the list.
TEST_P(StampeDaTastiera, DuplicazioneSulCodiceNuovo) {
    if (isPostgres()) GTEST_SKIP() << "a server company is duplicated on the server";
    avvia();
    ui.messages.clear();
    ui.answer(vbNo);   // "Confermi i dati di creazione?"
    QString fuoco, codice;
    bool dialogo = false;
    ASSERT_TRUE(apriModaleDalMenu(
        {{"mnuMenu", "mnuServizi"}, {"popServizi", "mnuGestioneAziende"}}, "frmGestioneAziende", [&](QWidget* w) {
            Tasto(Qt::Key_D, Qt::AltModifier, NellaModale("frmDuplicazioneAzienda", [&](QWidget* d) {
                      dialogo = true;
                      fuoco = NomeFuoco();
                      guarda(d, QStringLiteral("frmDuplicazioneAzienda"));
                      Scrivi(QStringLiteral("cop"));
                      if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("txtCodNuovaAzienda"))) codice = e->text();
                      Tasto(Qt::Key_R, Qt::ControlModifier);
                      Tasto(Qt::Key_Escape);
                  }));
            QPointer<QWidget> lista(w);
            Tasto(Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !lista || !lista->isVisible(); }, 3000)) << "Esc left the list open";
        }));
    ASSERT_TRUE(dialogo) << "Alt+D showed no duplication dialog with the focus inside; focus " << NomeFuoco().toStdString();
    EXPECT_TRUE(fuoco.startsWith(QStringLiteral("txtCodNuovaAzienda"))) << fuoco.toStdString();
    EXPECT_EQ(codice.toUpper(), QStringLiteral("COP"));
    ASSERT_EQ(ui.messages.size(), 1u) << messaggi().toStdString();
    EXPECT_EQ(ui.message(0).prompt, QStringLiteral("Confermi i dati di creazione?"));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/COPPARAM.INI")));
}

RAVO_BOTH_KINDS(StampeDaTastiera);

} // namespace
