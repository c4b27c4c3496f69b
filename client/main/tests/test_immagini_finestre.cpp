// A picture of every registered window and of every row dialog: each opens as the
// program opens it (a child window inside the main window of a 1920x1080 screen,
// a dialog on its own) at its default size, with the program's font, and is
// grabbed to PNG beside the test program ("finestre/<kind>/<window>.png", kept
// for a look). The test fails on what DifettiFinestra finds: a control outside
// the view, under a sibling or over a frame's border, a caption, heading, tab or
// value wider than its place, an option without caption, a status text cut with
// "…", and a surface that scrolls although the screen has room for it.
#include "AzioniUtente.h"
#include "FontMaschere.h"
#include "ImmaginiFinestre.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include "controls/modRavoClientFinestre.h"
#include "main/frmMain.h"
#include "main/frmMainMenu.h"
#include "client/administration/frmDownloadAttesa.h"
#include "assetprocessing/frmCespitiContabilizzaParametri.h"
#include "assetprocessing/frmCespitiContabilizzaRiga.h"
#include "assetprocessing/frmCespitiMovimentiRiga.h"
#include "companysetup/frmProgressiviNumerazione.h"
#include "companysetup/frmProgressivoNumerazione.h"
#include "reference_tables/frmBanche.h"
#include "reference_tables/frmZone.h"
#include "customers/frmSede.h"
#include "client/duedates/frmEffetto.h"
#include "einvoice/frmTrascodifica.h"
#include "reference_tables/frmAgenzia.h"
#include "reference_tables/frmSottozona.h"
#include "client/vat/frmCompensazioni.h"
#include "client/vat/frmDatiVersamento.h"
#include "client/vat/frmProgressivoIva.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "common/modComuniRavo.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ravo;
namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

class ImmaginiFinestre : public test::AziendaTest {
protected:
    void SetUp() override {
        test::AziendaTest::SetUp();
        m_font = QApplication::font();
        QApplication::setFont(mrc::FontProgramma());
        m_fontMaschere = std::make_unique<test::FontMaschere>();
        test::FontMaschere::Nessuno();
    }
    void TearDown() override {
        m_fontMaschere.reset();
        QApplication::setFont(m_font);
        test::AziendaTest::TearDown();
    }
    QFont m_font;
    std::unique_ptr<test::FontMaschere> m_fontMaschere;
};

// The row dialogs that no menu command opens: their owners open them on a row.
const std::vector<std::pair<QString, std::function<QWidget*()>>>& DialoghiRiga() {
    using client::frmCespitiContabilizzaParametri;
    static const std::vector<std::pair<QString, std::function<QWidget*()>>> dialoghi = {
        {QStringLiteral("frmAgenzia"), [] { return new client::frmAgenzia; }},
        {QStringLiteral("frmCespitiContabilizzaParametri"), [] { return new client::frmCespitiContabilizzaParametri; }},
        {QStringLiteral("frmCespitiContabilizzaRiga"), [] { return new client::frmCespitiContabilizzaRiga; }},
        {QStringLiteral("frmCespitiMovimentiRiga"), [] { return new client::frmCespitiMovimentiRiga; }},
        {QStringLiteral("frmCompensazioni"), [] { return new client::frmCompensazioni; }},
        {QStringLiteral("frmDatiVersamento"), [] { return new client::frmDatiVersamento; }},
        {QStringLiteral("frmDownloadAttesa"), [] { return new client::frmDownloadAttesa; }},
        {QStringLiteral("frmEffetto"), [] { return new client::frmEffetto; }},
        {QStringLiteral("frmProgressivoIva"), [] { return new client::frmProgressivoIva; }},
        {QStringLiteral("frmProgressivoNumerazione"), [] { return new client::frmProgressivoNumerazione; }},
        {QStringLiteral("frmSede"), [] { return new client::frmSede; }},
        {QStringLiteral("frmSottozona"), [] { return new client::frmSottozona; }},
        {QStringLiteral("frmTrascodifica"), [] { return new client::frmTrascodifica; }},
    };
    return dialoghi;
}

// The tools of the window's bars whose key the user cannot see: neither its letter
// marked in the caption nor the key in the tip.
QStringList TastiNascosti(QWidget* w) {
    QStringList out;
    for (ActiveBar* barra : w->findChildren<ActiveBar*>())
        for (int b = 0; b < barra->BandCount(); ++b)
            for (ActiveBarTool* t : barra->Band(b)->Tools()) {
                if (t->IsSeparator() || !t->Visible() || t->ShortCuts().isEmpty()) continue;
                const QKeySequence tasto = t->ShortCuts().value(0);
                const QString testo = tasto.toString(QKeySequence::NativeText);
                const QString lettera = QKeySequence(tasto[0].key()).toString();
                const bool marcata = (tasto[0].keyboardModifiers() & ~Qt::ShiftModifier) == Qt::AltModifier ||
                                     tasto[0].keyboardModifiers() == Qt::ControlModifier;
                if (marcata && lettera.size() == 1 &&
                    t->Caption().contains(QLatin1Char('&') + lettera, Qt::CaseInsensitive))
                    continue;
                if (t->ToolTipText().contains(testo)) continue;
                out << QStringLiteral("%1 \"%2\" non mostra il suo tasto %3 (suggerimento \"%4\")")
                           .arg(t->Name(), t->Caption(), testo, t->ToolTipText());
            }
    return out;
}

// Opens each window as the program does inside a main window of `schermo`, grabs
// it into `cartella` (when given) and answers what the look finds wrong.
QStringList GuardaFinestre(const QSize& schermo, const QString& cartella, const QStringList& soltanto = {},
                           bool predefinita = false) {
    frmMain m;
    // The main window of the screen, less its title bar and the desktop's panel.
    m.resize(schermo.width(), schermo.height() - 68);
    m.show();
    if (!QTest::qWaitForWindowExposed(&m)) return {QStringLiteral("main window not shown")};

    std::vector<std::pair<QString, std::function<QWidget*()>>> finestre;
    // The main window registers the program's windows.
    if (FormRegistry::Registered().size() < 20) return {QStringLiteral("the program's windows are not registered")};
    for (const QString& nome : FormRegistry::Registered())
        finestre.push_back({nome, [nome] { return FormRegistry::Create(nome); }});
    for (const auto& d : DialoghiRiga())
        if (!FormRegistry::Exists(d.first)) finestre.push_back(d);
    QStringList difetti;
    for (const auto& [nome, crea] : finestre) {
        if (!soltanto.isEmpty() && !soltanto.contains(nome)) continue;
        QWidget* w = crea();
        if (!w) {
            difetti << nome + QStringLiteral(": not created");
            continue;
        }
        QWidget* radice = w;
        QMdiSubWindow* sub = nullptr;
        // A window that a menu command opens as a child window opens so; any other
        // opens on its own, as the modal windows do.
        const auto& comandi = frmMainMenu::Comandi();
        const bool figlia = std::any_of(comandi.begin(), comandi.end(), [&](const frmMainMenu::ComandoDef& c) {
            return c.finestra == nome && c.kind == frmMainMenu::Kind::Child;
        });
        if (!figlia) {
            w->show();
        } else {
            w->setAttribute(Qt::WA_DeleteOnClose);
            sub = m.mdiArea()->addSubWindow(w);
            w->show();
            sub->show();
            radice = sub;
        }
        if (!QTest::qWaitForWindowExposed(radice->window())) difetti << nome + QStringLiteral(": not shown");
        for (int i = 0; i < 3; ++i) QApplication::processEvents();

        if (!cartella.isEmpty()) {
            const QImage immagine = radice->grab().toImage();
            if (!immagine.save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png")))
                difetti << nome + QStringLiteral(": picture not saved");
        }
        const QSize area = m.mdiArea()->viewport()->size();
        // A child window lies inside the main window's area.
        if (sub && !QRect(QPoint(0, 0), area).contains(sub->geometry()))
            difetti << nome + QStringLiteral(": oltre il bordo della finestra principale (%1,%2 %3x%4 in %5x%6)")
                                  .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                                  .arg(area.width()).arg(area.height());
        for (const test::DifettoFinestra& d : test::DifettiFinestra(w, sub ? area : QSize(), predefinita))
            difetti << nome + QStringLiteral(": ") + d.controllo + QStringLiteral(" ") + d.difetto;
        for (const QString& d : TastiNascosti(w)) difetti << nome + QStringLiteral(": ") + d;
        // The pages behind the first of each tab strip are looked at as the user
        // turns to them.
        for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
            if (!t->isVisibleTo(w) || t->count() < 2) continue;
            const int prima = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (i == prima || !t->isTabEnabled(i) || !t->isTabVisible(i)) continue;
                t->setCurrentIndex(i);
                for (int k = 0; k < 3; ++k) QApplication::processEvents();
                const QString pagina = QStringLiteral("%1-%2-%3").arg(nome, t->objectName()).arg(i + 1);
                if (!cartella.isEmpty() && !radice->grab().toImage().save(cartella + QLatin1Char('/') + pagina + QStringLiteral(".png")))
                    difetti << pagina + QStringLiteral(": picture not saved");
                for (const test::DifettoFinestra& d : test::DifettiFinestra(w, sub ? area : QSize(), predefinita))
                    difetti << pagina + QStringLiteral(": ") + d.controllo + QStringLiteral(" ") + d.difetto;
            }
            t->setCurrentIndex(prima);
        }

        if (sub) {
            sub->setAttribute(Qt::WA_DeleteOnClose);
            delete sub;
        } else {
            delete w;
        }
        QApplication::processEvents();
    }
    return difetti;
}

TEST_P(ImmaginiFinestre, OgniFinestraRegistrata) {
    const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/") +
                             QString::fromStdString(test::kindName({GetParam(), 0}));
    QDir().mkpath(cartella);
    const QStringList difetti = GuardaFinestre(QSize(1920, 1080), cartella, {}, true);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

// Every window again under the fonts the start-up sets: the fields take them
// (bold where their formatting says), and the layouts still hold them.
TEST_P(ImmaginiFinestre, OgniFinestraConIFontDiAvvio) {
    const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/") +
                             QString::fromStdString(test::kindName({GetParam(), 0})) + QStringLiteral("-avvio");
    QDir().mkpath(cartella);
    test::FontMaschere::DiAvvio();
    const QStringList difetti = GuardaFinestre(QSize(1920, 1080), cartella, {}, true);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

// A smaller screen: a window scrolls only in the direction its surface exceeds the
// main window's area, and stays inside it.
TEST_P(ImmaginiFinestre, SchermoPiccolo) {
    const QStringList difetti = GuardaFinestre(QSize(1366, 768), QString());
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

// The screens at either end and a font one step larger: the layouts scale, nothing
// overlaps, nothing is cut, and no window leaves the main window.
TEST_P(ImmaginiFinestre, SchermiEFontEstremi) {
    const QStringList campione = {QStringLiteral("frmPagamenti"), QStringLiteral("frmPrimaNota"),
                                  QStringLiteral("frmScadenze"), QStringLiteral("frmStoricoPrimaNota"),
                                  QStringLiteral("frmCausaleContabile"), QStringLiteral("frmZone"),
                                  QStringLiteral("frmProgressivoIva"), QStringLiteral("frmCespitiMovimentiRiga"),
                                  QStringLiteral("frmClientiFornitori"), QStringLiteral("frmTabellaRiferimenti"),
                                  QStringLiteral("frmAnagraficaAzienda"), QStringLiteral("frmParametriAzienda")};
    QStringList difetti;
    for (const QSize schermo : {QSize(1024, 600), QSize(3840, 2160)})
        for (const QString& d : GuardaFinestre(schermo, QString(), campione))
            difetti << QStringLiteral("%1x%2 ").arg(schermo.width()).arg(schermo.height()) + d;
    QFont grande = mrc::FontProgramma();
    grande.setPointSize(grande.pointSize() + 1);
    QApplication::setFont(grande);
    for (const QString& d : GuardaFinestre(QSize(1920, 1080), QString(), campione)) difetti << QStringLiteral("font+1 ") + d;
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

// A record window opened on its own (an inquiry opens the history editor so when
// there is no main window) comes up as large as its surface: nothing scrolls, nothing is cut.
TEST_P(ImmaginiFinestre, FinestraDaSola) {
    frmMain m;   // registers the windows; the windows below open outside it
    QStringList difetti;
    for (const QString& nome : {QStringLiteral("frmStoricoPrimaNota"), QStringLiteral("frmPagamenti"),
                                QStringLiteral("frmZone"), QStringLiteral("frmCodiciIva")}) {
        std::unique_ptr<QWidget> w(FormRegistry::Create(nome));
        ASSERT_TRUE(w) << nome.toStdString();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get())) << nome.toStdString();
        QApplication::processEvents();
        for (QScrollArea* s : w->findChildren<QScrollArea*>())
            if (s->isVisible() && (s->verticalScrollBar()->isVisible() || s->horizontalScrollBar()->isVisible()))
                difetti << QStringLiteral("%1: %2 scorre (%3x%4 in %5x%6)")
                               .arg(nome, s->objectName())
                               .arg(s->widget()->width()).arg(s->widget()->height())
                               .arg(s->viewport()->width()).arg(s->viewport()->height());
        for (const test::DifettoFinestra& d : test::DifettiFinestra(w.get()))
            difetti << nome + QStringLiteral(": ") + d.controllo + QStringLiteral(" ") + d.difetto;
    }
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

RAVO_BOTH_KINDS(ImmaginiFinestre);

} // namespace

namespace {

// The look finds each kind of defect on a small window, and nothing on a sound one.
TEST(EsameFinestra, TrovaOgniDifetto) {
    struct Caso {
        const char* nome;
        std::function<void(QWidget&)> costruisci;
        QStringList attesi;   // "control kind" prefixes, in order
    };
    const auto etichetta = [](QWidget& w, const char* nome, const char* testo, QRect r) {
        auto* l = new QLabel(QString::fromUtf8(testo), &w);
        l->setObjectName(QLatin1String(nome));
        l->setGeometry(r);
    };
    const auto casella = [](QWidget& w, const char* nome, const char* testo, QRect r) {
        auto* e = new QLineEdit(QString::fromUtf8(testo), &w);
        e->setObjectName(QLatin1String(nome));
        e->setGeometry(r);
    };
    const std::vector<Caso> casi = {
        {"sana",
         [&](QWidget& w) {
             etichetta(w, "lblDes", "Descrizione", QRect(10, 10, 120, 20));
             casella(w, "txtDes", "Prova", QRect(140, 10, 120, 22));
         },
         {}},
        {"didascalia tagliata",
         [&](QWidget& w) { etichetta(w, "lblLibera", "Descrizione libera", QRect(10, 10, 40, 20)); },
         {"lblLibera didascalia"}},
        {"data tagliata",
         [&](QWidget& w) { casella(w, "txtData", "20/03/2026", QRect(10, 10, 40, 22)); },
         {"txtData testo"}},
        {"sovrapposti",
         [&](QWidget& w) {
             casella(w, "txtUno", "", QRect(10, 10, 100, 22));
             casella(w, "txtDue", "", QRect(60, 15, 100, 22));
         },
         {"txtDue sotto/sopra txtUno"}},
        {"didascalie attaccate",
         [&](QWidget& w) {
             const int fine = 10 + QFontMetrics(w.font()).horizontalAdvance(QStringLiteral("N.Reg.C."));
             etichetta(w, "lblRegistroCorr", "N.Reg.C.", QRect(10, 10, fine - 10, 15));
             etichetta(w, "lblCompetenzaIva", "Comp. IVA", QRect(fine + 2, 40, 70, 15));
             etichetta(w, "lblData", "Data", QRect(fine + 2, 10, 70, 15));
         },
         {"lblData attaccata a lblRegistroCorr"}},
        {"didascalia attaccata al campo",
         [&](QWidget& w) {
             const int fine = 10 + QFontMetrics(w.font()).horizontalAdvance(QStringLiteral("Numero documento"));
             etichetta(w, "lblNumeroDoc", "Numero documento", QRect(10, 10, fine - 10, 20));
             casella(w, "txtNumeroDoc", "", QRect(fine + 1, 9, 60, 22));
             etichetta(w, "lblImposta", "Imposta", QRect(10, 40, 80, 20));   // its text ends well before the field
             casella(w, "txtImposta", "", QRect(fine + 1, 39, 60, 22));
         },
         {"lblNumeroDoc didascalia attaccata a txtNumeroDoc"}},
        {"segnaposto",
         [&](QWidget& w) {
             auto* b = new client::LabelBox(&w);
             b->setObjectName(QStringLiteral("fraChiave"));
             b->setGeometry(10, 10, 300, 60);
         },
         {"fraChiave didascalia segnaposto"}},
        {"fuori dal bordo",
         [&](QWidget& w) { casella(w, "txtFuori", "", QRect(380, 10, 100, 22)); },
         {"txtFuori oltre il bordo"}},
        {"opzione senza didascalia",
         [&](QWidget& w) {
             auto* o = new QRadioButton(&w);
             o->setObjectName(QStringLiteral("optFineMese"));
             o->setGeometry(10, 10, 120, 20);
             auto* c = new QCheckBox(&w);   // its caption is the label beside it
             c->setObjectName(QStringLiteral("chkObsoleto"));
             c->setGeometry(10, 40, 20, 20);
             etichetta(w, "lblObsoleto", "Obsoleto", QRect(32, 42, 80, 16));
         },
         {"optFineMese senza didascalia"}},
        {"sul bordo della cornice",
         [&](QWidget& w) {
             auto* g = new client::GroupBox(&w);
             g->setObjectName(QStringLiteral("Frame3"));
             g->SetCaption(QStringLiteral("Contropartita registrazione"));
             g->setGeometry(10, 10, 380, 60);
             casella(*g, "txtDentro", "", QRect(10, 16, 100, 20));
             casella(*g, "txtCausale", "", QRect(10, 37, 100, 22));
             auto* b = new client::LabelBox(&w);
             b->setObjectName(QStringLiteral("lblAltreGestioni"));
             b->SetCaption(QString());
             b->setGeometry(10, 100, 380, 80);
             etichetta(w, "lblSopra", "Sopra", QRect(20, 90, 60, 20));
         },
         {"txtCausale sul bordo di Frame3", "lblSopra sotto/sopra lblAltreGestioni"}},
        {"intestazione e cella strette",
         [&](QWidget& w) {
             auto* t = new QTableWidget(1, 2, &w);
             t->setObjectName(QStringLiteral("vsSottozone"));
             t->setHorizontalHeaderLabels({QStringLiteral("Sottozona"), QStringLiteral("Tipo")});
             t->setItem(0, 1, new QTableWidgetItem(QStringLiteral("RettificaMinusvalenzaDaVendita")));
             t->setColumnWidth(0, 30);
             t->setColumnWidth(1, 60);
             t->setGeometry(10, 10, 300, 150);
         },
         {"vsSottozone intestazione \"Sottozona\"", "vsSottozone cella \"RettificaMinusvalenzaDaVendita\""}},
        {"linguette tagliate",
         [&](QWidget& w) {
             auto* t = new QTabWidget(&w);
             t->setObjectName(QStringLiteral("tabSchede"));
             for (const char* c : {"Parametri", "Partite / Scadenze", "Conti ammessi", "Campi liberi"})
                 t->addTab(new QWidget, QString::fromUtf8(c));
             t->setGeometry(10, 10, 200, 150);
         },
         {"qt_tabwidget_tabbar linguetta \"Conti ammessi\"", "qt_tabwidget_tabbar linguetta \"Campi liberi\""}},
        {"testo di stato troncato",
         [&](QWidget& w) {
             auto* b = new StatusBar(&w);
             b->setObjectName(QStringLiteral("stbStato"));
             b->AddPanel();
             b->setGeometry(0, 170, 400, 20);
             b->MsgBar(QStringLiteral(" Digitare il Codice di Pagamento da inserire o da visualizzare.   (Premere F4 per la "
                                      "lista dei codici) (Premere F3 per inserire un nuovo tipo di pagamento)"),
                       0);
         },
         {"stbStato testo"}},
        {"casella di spunta stretta",
         [&](QWidget& w) {
             auto* c = new QCheckBox(QStringLiteral("Registro IVA solo conti economici"), &w);
             c->setObjectName(QStringLiteral("chkStretta"));
             c->setGeometry(10, 10, 60, 20);
         },
         {"chkStretta didascalia"}},
    };
    for (const Caso& c : casi) {
        QWidget w;
        w.resize(400, 200);
        c.costruisci(w);
        w.show();
        QStringList trovati;
        for (const test::DifettoFinestra& d : test::DifettiFinestra(&w)) trovati << d.controllo + QLatin1Char(' ') + d.difetto;
        ASSERT_EQ(trovati.size(), c.attesi.size()) << c.nome << ": " << trovati.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < trovati.size(); ++i)
            EXPECT_TRUE(trovati[i].startsWith(c.attesi[i])) << c.nome << ": " << trovati[i].toStdString();
    }
}

// A child window (300x200 inside its frame) whose scrolling surface is `superficie` large.
struct FinestraConSuperficie {
    QWidget cornice;   // the child window's frame
    QWidget* w;
    QScrollArea* s;
    QWidget* sup;
    FinestraConSuperficie(QSize frame, QSize superficie) {
        cornice.resize(frame);
        w = new QWidget(&cornice);
        w->setGeometry(0, 0, 300, 200);
        s = new QScrollArea(w);
        s->setObjectName(QStringLiteral("vsSfondo"));
        s->setGeometry(0, 0, 300, 200);
        sup = new QWidget;
        sup->resize(superficie);
    }
    void mostra() {
        s->setWidget(sup);
        cornice.show();
        QApplication::processEvents();
    }
};

// A child window whose surface scrolls although the main window's area holds it
// whole; the same window in an area too low for it may scroll, only in height.
// At its default size a window scrolls in no direction, unless made to scroll;
// one made to scroll still grows where the area holds it.
TEST(EsameFinestra, ScorreSoloSeNonCiSta) {
    struct Caso {
        QSize area;
        bool predefinita;
        const char* scorrevole;   // who is made to scroll: "finestra", "superficie" or nobody
        QStringList attesi;
    };
    const QStringList entrambe = {"barra di scorrimento verticale", "barra di scorrimento orizzontale"};
    for (const Caso& c : {Caso{QSize(1000, 1000), false, "", entrambe},
                          Caso{QSize(1000, 400), false, "", {"barra di scorrimento orizzontale"}},
                          Caso{QSize(400, 400), false, "", {}},
                          Caso{QSize(400, 400), true, "", entrambe},
                          Caso{QSize(1000, 400), true, "", entrambe},
                          Caso{QSize(400, 400), true, "finestra", {}},
                          Caso{QSize(400, 400), true, "superficie", {}},
                          Caso{QSize(1000, 1000), true, "finestra", entrambe}}) {
        FinestraConSuperficie f(QSize(320, 220), QSize(500, 600));
        if (std::string(c.scorrevole) == "finestra") f.w->setProperty("scorrevole", true);
        if (std::string(c.scorrevole) == "superficie") f.s->setProperty("scorrevole", true);
        f.mostra();
        QStringList trovati;
        for (const test::DifettoFinestra& d : test::DifettiFinestra(f.w, c.area, c.predefinita))
            if (d.difetto.startsWith(QStringLiteral("barra"))) trovati << d.difetto.section(QLatin1Char(' '), 0, 3);
        EXPECT_EQ(trovati, c.attesi) << c.area.width() << "x" << c.area.height() << " predefinita " << c.predefinita
                                     << " " << c.scorrevole;
    }
}

// A control that the scrolling surface shows only in part is outside the view,
// unless the surface is wider than the main window's whole area and so scrolls
// sideways there.
TEST(EsameFinestra, SuperficieTagliata) {
    struct Caso {
        QSize area;   // invalid: a dialog
        QStringList attesi;
    };
    for (const Caso& c : {Caso{QSize(), {"cmdRiga fuori vista"}},
                          Caso{QSize(1000, 1000), {"vsSfondo barra di scorrimento orizzontale", "cmdRiga fuori vista"}},
                          Caso{QSize(400, 1000), {}}}) {
        FinestraConSuperficie f(QSize(310, 210), QSize(500, 150));
        auto* e = new QLineEdit(f.sup);
        e->setObjectName(QStringLiteral("cmdRiga"));
        e->setGeometry(400, 10, 80, 22);
        f.mostra();
        QStringList trovati;
        for (const test::DifettoFinestra& d : test::DifettiFinestra(f.w, c.area)) trovati << d.controllo + QLatin1Char(' ') + d.difetto;
        ASSERT_EQ(trovati.size(), c.attesi.size()) << trovati.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < trovati.size(); ++i)
            EXPECT_TRUE(trovati[i].startsWith(c.attesi[i])) << trovati[i].toStdString();
    }
}

} // namespace

namespace {

// Twips follow the font: 15 to the pixel with the program's font, more pixels with
// a wider one (the desktop's larger font), never fewer with a smaller one.
TEST(ScalaTwip, SegueIlFont) {
    const QFont prima = QApplication::font();
    QApplication::setFont(mrc::FontProgramma());
    EXPECT_EQ(mrc::TwipInPixel(1500), 100);
    EXPECT_EQ(mrc::PixelInTwip(100), 1500);
    QFont largo(QStringLiteral("DejaVu Sans"));
    largo.setPointSize(11);
    QApplication::setFont(largo);
    const int px = mrc::TwipInPixel(1500);
    EXPECT_GT(px, 115);
    EXPECT_NEAR(mrc::PixelInTwip(px), 1500, 15);
    QFont piccolo(QStringLiteral("Liberation Sans"));
    piccolo.setPointSize(6);
    QApplication::setFont(piccolo);
    EXPECT_EQ(mrc::TwipInPixel(1500), 100);
    QApplication::setFont(prima);
}

} // namespace
