// Every record window of the menu keyed by its own command keys from each kind of
// field it has, as the user presses them on the platform the program runs on (the
// X11 one gives a text box editing keys of its own: Ctrl+U erases the line, Ctrl+E
// goes to its end). Each key must run its command and nothing else: the next record
// shown, the deletion asked, the window cleared, the change undone, the window
// closed; the field the key was pressed in never takes the key. With its tool disabled
// or hidden at that moment, the key does nothing at all.
#include "PercorsoUtente.h"
#include "PrimaNotaDaTastiera.h"
#include "controls/FormRegistry.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "inputs/CampoImporto.h"
#include "inputs/TextBoxDate.h"
#include "main/frmMainMenu.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace ravo;
using namespace ravo::test;
namespace pnt = ravo::test::primanota;

namespace test_percorso_tasti_record {

// A key pressed with Control that reached a widget of the window as a key press:
// a field took the window's key for its own editing.
class SpiaTasti : public QObject {
public:
    SpiaTasti(QWidget* finestra, QKeyCombination tasto) : m_finestra(finestra), m_tasto(tasto) {
        qApp->installEventFilter(this);
    }
    ~SpiaTasti() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() && m_finestra &&
            (o == m_finestra || m_finestra->isAncestorOf(static_cast<QWidget*>(o))) &&
            static_cast<QKeyEvent*>(e)->keyCombination() == m_tasto)
            presoDa = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
        return false;
    }
    QString presoDa;

private:
    QPointer<QWidget> m_finestra;
    QKeyCombination m_tasto;
};

// The kind of field the focus is in, named for messages; empty for a control that
// is not a field (a button, a tab).
QString TipoCampo(QWidget* f, QWidget* finestra) {
    for (QWidget* w = f; w && w != finestra; w = w->parentWidget()) {
        if (qobject_cast<client::TextBoxDate*>(w)) return QStringLiteral("data");
        if (qobject_cast<client::CampoImporto*>(w)) return QStringLiteral("importo");
    }
    if (auto* t = qobject_cast<QLineEdit*>(f)) {
        if (t->isReadOnly()) return {};
        return t->inputMask().isEmpty() ? QStringLiteral("testo") : QStringLiteral("maschera");
    }
    if (qobject_cast<QCheckBox*>(f)) return QStringLiteral("spunta");
    if (qobject_cast<QRadioButton*>(f)) return QStringLiteral("opzione");
    if (qobject_cast<QComboBox*>(f)) return QStringLiteral("lista");
    if (qobject_cast<QAbstractItemView*>(f)) return QStringLiteral("griglia");
    if (qobject_cast<QPlainTextEdit*>(f) || qobject_cast<QTextEdit*>(f)) return QStringLiteral("note");
    return {};
}

// What a field shows: a key that edited it changes it (a key taken for the caret
// alone is caught by the spy, as a key the field took).
QString TestoDi(QWidget* f) {
    if (auto* t = qobject_cast<QLineEdit*>(f)) {
        // An empty amount shows as zero once the focus has left it.
        for (QWidget* w = f; w; w = w->parentWidget())
            if (qobject_cast<client::CampoImporto*>(w) && t->text().isEmpty()) return QStringLiteral("0,00");
        return t->text();
    }
    if (auto* c = qobject_cast<QCheckBox*>(f)) return c->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (auto* r = qobject_cast<QRadioButton*>(f)) return r->isChecked() ? QStringLiteral("(x)") : QStringLiteral("( )");
    if (auto* c = qobject_cast<QComboBox*>(f)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(f)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(f)) return t->toPlainText();
    if (auto* v = qobject_cast<QAbstractItemView*>(f))
        return v->currentIndex().data().toString() + QLatin1Char('@') + QString::number(v->currentIndex().row());
    return {};
}

// The record tools of the window's band with a key of their own, in the order they
// are pressed: those that keep the record first, the moves, then those that clear.
std::vector<ActiveBarTool*> StrumentiConTasto(ActiveBar* barra) {
    static const QStringList ordine = {QStringLiteral("mnuRipristina"), QStringLiteral("mnuCancella"),
                                       QStringLiteral("mnuStampa"),     QStringLiteral("mnuSuccessivo"),
                                       QStringLiteral("mnuPrecedente"), QStringLiteral("mnuNuovo"),
                                       QStringLiteral("mnuPulisci"),    QStringLiteral("mnuEsci")};
    std::vector<ActiveBarTool*> v;
    for (const QString& nome : ordine)
        if (ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), nome);
            t && t->Visible() && t->Enabled() && !t->ShortCuts().isEmpty())
            v.push_back(t);
    return v;
}

struct FinestraRecord {
    std::vector<VoceMenu> menu;
    QString finestra;
};

class TastiDelRecord : public ProgrammaAvviato {
public:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Two records in every record window's table, so that each key has a record to act on.
        struct Righe {
            const char* tabella;
            const char* colonne;
            const char* valori[2];
        };
        const Righe righe[] = {
            {"[Anagrafica Clienti]",
             "[Codice Cliente], [Ragione Sociale], [Codice Nazione], [SottocontoApparten], [Codice Pagamento]",
             {"'000061', 'ROSSI SPA', 'IT', '0601001', '001'", "'000062', 'VERDI SRL', 'IT', '0601001', '001'"}},
            {"[Anagrafica Fornitori]",
             "[Codice Cliente], [Ragione Sociale], [Codice Nazione], [SottocontoApparten], [Codice Pagamento]",
             {"'000061', 'NERI SPA', 'IT', '1401001', '001'", "'000062', 'BIANCHI SRL', 'IT', '1401001', '001'"}},
            {"[Lingue]", "[Codice], [Descrizione]", {"'1', 'INGLESE'", "'2', 'TEDESCO'"}},
            {"[Gruppi cli/for]",
             "[Codice gruppo], [Descrizione gruppo]",
             {"'000001', 'GRANDI'", "'000002', 'PICCOLI'"}},
            {"[Anagrafica Agenti]",
             "[Codice Agente], [Ragione Sociale], [Codice Nazione]",
             {"'000001', 'BIANCHI', 'IT'", "'000002', 'VERDI', 'IT'"}},
            {"[Zone Sottozone]",
             "[Codice Zona], [Codice Sottozona], [Descrizione]",
             {"'Z1', '', 'NORD'", "'Z2', '', 'SUD'"}},
            {"[Banche Clienti]",
             "[Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI]",
             {"'03069', '', 'BANCA UNO', '03069'", "'05034', '', 'BANCA DUE', '05034'"}},
            {"[Banche Azienda]",
             "[Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB]",
             {"'03069', '01600', 'BANCA UNO', '03069', '01600'",
              "'03069', '01601', 'BANCA UNO SEDE', '03069', '01601'"}},
            {"[Spedizioni]", "[Tipo record], [Codice], [Descrizione]", {"'1', '01', 'SCATOLA'", "'1', '02', 'CASSA'"}},
            // The price lists hold "01" already.
            {"[Anagrafica Listini]", "[Numero Listino], [Descrizione Listino]", {"'02', 'LISTINO DUE'", nullptr}},
            {"[CespitiCategorie]",
             "[CodiceCategoria], [DescrizioneCategoria], [PercAmmOrdFisc]",
             {"'MACC', 'Macchinari', 15", nullptr}},
            {"[Cespiti]",
             "[CodiceCespite], [DescrizioneCespite], [CodiceCategoria]",
             {"'C1', 'TORNIO', 'MACC'", "'C2', 'FRESA', 'MACC'"}},
            {"[PA Contratti]",
             "[Codice], [Descrizione], [Numero], [Data], [Commessa]",
             {"'CONTRATTO1', 'FORNITURA UFFICI', 'N1', '2026-01-10', 'COMMESSA UNO'",
              "'CONTRATTO2', 'MANUTENZIONE', 'N2', '2026-02-10', 'COMMESSA DUE'"}},
            // Records of their own for the windows whose key is a number the table gives.
            {"[CespitiMovimentiTestate]",
             "[NumeroMovimento], [DataMovimento], [DataCompetenza], [CausaleCespiti], [NumeroDocumento], "
             "[SerieDocumento], [DataDocumento], [Note]",
             {"1, '2026-03-10', '2026-03-10', '04', 31, 'A', '2026-03-09', 'RIVALUTAZIONE UNO'",
              "2, '2026-03-20', '2026-03-20', '04', 32, 'A', '2026-03-19', 'RIVALUTAZIONE DUE'"}},
            // Two transfer lists, each presenting one transfer due date of supplier 000061.
            {"[Scadenziario]",
             "[Numero Progressivo], [Tipo], [Tipo di Effetto], [Data Scadenza], [Importo Scadenza], [Importo Pagato], "
             "[Codice Cliente], [Ragione Sociale], [Cambio], [Numero Documento], [Data Documento], [IBAN], [BBAN], "
             "[Distinta], [Progressivo Distinta], [Codice Banca presentazione], [Codice Agenzia presentazione]",
             {"901, 'FO', 'BO', '2026-04-30', -400, 0, '000061', 'NERI SPA', 1, 11, '2026-03-01', 'IT68', "
              "'D0300203280000400162854', 1, 1, '03069', '01600'",
              "902, 'FO', 'BO', '2026-05-31', -300, 0, '000061', 'NERI SPA', 1, 12, '2026-03-02', 'IT68', "
              "'D0300203280000400162854', 1, 2, '03069', '01600'"}},
            {"[CespitiMovimentiRighe]",
             "[NumeroMovimento], [NumeroRiga], [CodiceCespite], [ImportoMovimentoFisc], [ImportoMovimentoCiv], "
             "[DescrizioneSupplem]",
             {"1, 1, 'C1', 1000, 1000, 'RIVALUTAZIONE TORNIO'", "2, 1, 'C2', 500, 500, 'RIVALUTAZIONE FRESA'"}},
            {"[Distinte Bonifici]",
             "[Numero Distinta], [Data Distinta], [Data Esecuzione], [Codice Banca], [Codice Agenzia], "
             "[ImportoLimiteBO], [DataLimiteBO], [ImportoDistinta]",
             {"1, '2026-03-10', '2026-03-12', '03069', '01600', -5000, '2026-12-31', -400",
              "2, '2026-03-20', '2026-03-22', '03069', '01600', -5000, '2026-12-31', -300"}},
            {"[Distinte Bonifici Righe]",
             "[Numero Distinta], [Progressivo Riga], [Numero Progressivo], [Tipo effetto], [Importo]",
             {"1, 1, 901, 'BO', -400", "2, 1, 902, 'BO', -300"}},
            {"[Storico Contabile]",
             "[IDProgressivo], [SottocontoMovimento], [DataCompetenza], [NumeroRegistrazione], [DataDocumento], "
             "[NumeroDocumento], [CausaleContabile], [DescrizioneSuppleme], [DareAvere], [ImportoMovimento], "
             "[DataRegistrazione], [ImportoValuta]",
             {"1, '2001001', '2025-03-10', '00001', '2025-03-10', 1, '01', 'PRIMA', 'A', 100, '2025-03-10', 100",
              "2, '2001001', '2025-03-20', '00002', '2025-03-20', 2, '01', 'SECONDA', 'A', 200, '2025-03-20', 200"}},
            {"[Anagrafiche Comuni]",
             "[Codice Anagrafico], [Ragione Sociale], [Codice Nazione]",
             {"'000001', 'GIALLI SPA', 'IT'", "'000002', 'VIOLA SRL', 'IT'"}},
        };
        for (const Righe& r : righe)
            for (const char* v : r.valori)
                if (v)
                    cn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QLatin1String(r.tabella), QLatin1String(r.colonne), QLatin1String(v)));
    }

    // The record windows of the menu: each command of a child window whose window
    // keeps records by a key, with its path of menu letters.
    std::vector<FinestraRecord> finestreDelMenu() {
        std::vector<FinestraRecord> out;
        std::map<QString, bool> diRecord;
        const auto banda = [](const QString& nome) -> const frmMainMenu::BandDef* {
            for (const frmMainMenu::BandDef& b : frmMainMenu::Bande())
                if (b.name == nome) return &b;
            return nullptr;
        };
        std::function<void(const QString&, std::vector<VoceMenu>)> visita = [&](const QString& nome,
                                                                                std::vector<VoceMenu> via) {
            const frmMainMenu::BandDef* b = banda(nome);
            if (!b) return;
            for (const frmMainMenu::ToolDef& t : b->tools) {
                if (t.name == QLatin1String("|") || t.caption.isEmpty()) continue;
                std::vector<VoceMenu> qui = via;
                m_nomi.push_back(b->name.toUtf8());
                m_nomi.push_back(t.name.toUtf8());
                qui.push_back({m_nomi[m_nomi.size() - 2].constData(), m_nomi.back().constData()});
                if (!t.subBand.isEmpty()) {
                    visita(t.subBand, qui);
                    continue;
                }
                const frmMainMenu::ComandoDef* c = frmMainMenu::Comando(t.name);
                if (!c || c->kind != frmMainMenu::Kind::Child || !frmMain::ComandoDisponibile(t.name)) continue;
                if (!m->acbControlli()->Tool(b->name, t.name) || !m->acbControlli()->Tool(b->name, t.name)->Enabled())
                    continue;
                auto [it, nuovo] = diRecord.try_emplace(c->finestra, false);
                if (nuovo) {
                    std::unique_ptr<QWidget> w(FormRegistry::Create(c->finestra));
                    auto* f = dynamic_cast<client::FormAnagrafica*>(w.get());
                    it->second =
                        f && qobject_cast<QLineEdit*>(f->linkCampoCodice()) &&
                        f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSuccessivo")) &&
                        f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSuccessivo"))
                            ->Visible();
                }
                if (it->second) out.push_back({qui, c->finestra});
            }
        };
        visita(QStringLiteral("mnuMenu"), {});
        return out;
    }

    QWidget* apri(const FinestraRecord& f) {
        const auto& v = f.menu;
        switch (v.size()) {
        case 2: return apriDalMenu({v[0], v[1]});
        case 3: return apriDalMenu({v[0], v[1], v[2]});
        case 4: return apriDalMenu({v[0], v[1], v[2], v[3]});
        default: ADD_FAILURE() << "menu path of " << v.size(); return nullptr;
        }
    }

    // Tab until the focus is in `campo` (a group of options: on the one chosen); where
    // the Tab chain turns round without it, Shift+Tab, and a click as the last way.
    static bool TabA(QWidget* finestra, QWidget* campo, QStringList* visti = nullptr) {
        const bool opzione = qobject_cast<QRadioButton*>(campo);
        const auto dentro = [&] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == campo || campo->isAncestorOf(f) ||
                         (opzione && qobject_cast<QRadioButton*>(f) && f->parentWidget() == campo->parentWidget()));
        };
        for (const bool avanti : {true, false}) {
            QSet<QWidget*> visitati;
            for (int i = 0; i < 200; ++i) {
                if (dentro()) return true;
                QWidget* f = QApplication::focusWidget();
                if (!f || !finestra->isAncestorOf(f)) return false;
                if (avanti && visitati.contains(f) && i > 80) break;
                visitati << f;
                if (visti && visti->size() < 40) *visti << NomeFuoco();
                if (avanti)
                    Tab();
                else
                    Tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            }
        }
        // Out of the Tab chain from here (a stored registration's header, once in its
        // rows): a click in the field, as the user does.
        QWidget* bersaglio = campo->focusProxy() ? campo->focusProxy() : campo;
        if (auto* riga = campo->findChild<QLineEdit*>(); riga && !qobject_cast<QLineEdit*>(campo)) bersaglio = riga;
        if (bersaglio->isVisible() && bersaglio->isEnabled()) {
            QTest::mouseClick(bersaglio, Qt::LeftButton, Qt::NoModifier, QPoint(4, bersaglio->height() / 2));
            (void)QTest::qWaitFor(dentro, 1000);
        }
        return dentro();
    }

    // A key pressed with Control from the focus; a menu or a modal window it opens (a
    // print's destination, a list) is closed and named in `aperte`, as is a child
    // window it opened.
    void tastoControllo(Qt::Key k, QStringList& aperte) {
        const qsizetype figli = m->mdiArea()->subWindowList().size();
        QTimer chiudi;
        chiudi.setInterval(20);
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                aperte << menu->objectName();
                menu->close();
            } else if (QWidget* modale = QApplication::activeModalWidget()) {
                aperte << modale->objectName();
                modale->close();
            }
        });
        chiudi.start();
        Tasto(k, Qt::ControlModifier);
        chiudi.stop();
        const QList<QMdiSubWindow*> subs = m->mdiArea()->subWindowList();
        for (qsizetype i = figli; i < subs.size(); ++i) {
            aperte << (subs[i]->widget() ? subs[i]->widget()->objectName() : QString());
            subs[i]->close();
        }
    }

    // The moves from a text box the user emptied: Ctrl+U asks whether to keep the
    // change (No here) and shows the next record, Ctrl+P the first one again as it
    // is stored; the key never goes to the field.
    void vuotato(QWidget* w, QLineEdit* chiave, const std::vector<std::pair<QString, QPointer<QWidget>>>& campi,
                 const QString& primo) {
        const auto testo = std::find_if(campi.begin(), campi.end(), [&](const auto& c) {
            return c.first == QLatin1String("testo") && c.second != chiave;
        });
        if (testo == campi.end()) return;
        SCOPED_TRACE("text box emptied");
        QStringList visti;
        ASSERT_TRUE(TabA(w, testo->second, &visti))
            << "Tab went " << visti.join(u' ').toStdString() << "; " << messaggi().toStdString();
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(campo, nullptr);
        const QString stampato = campo->text();
        Tasto(Qt::Key_End);
        Tasto(Qt::Key_Home, Qt::ShiftModifier);
        Tasto(Qt::Key_Delete);
        ASSERT_TRUE(campo->text().isEmpty()) << campo->text().toStdString();
        QStringList aperte;
        for (const Qt::Key k : {Qt::Key_U, Qt::Key_P}) {
            ui.messages.clear();
            if (k == Qt::Key_U) ui.answer(vbNo);
            SpiaTasti spia(w, QKeyCombination(Qt::ControlModifier, k));
            tastoControllo(k, aperte);
            EXPECT_TRUE(spia.presoDa.isEmpty()) << "the key went to " << spia.presoDa.toStdString();
            if (k == Qt::Key_U) {
                EXPECT_NE(chiave->text().toStdString(), primo.toStdString()) << "the next record was not shown";
                EXPECT_TRUE(std::any_of(ui.messages.begin(), ui.messages.end(),
                                        [](const auto& x) { return (x.style & 7) != vbOKOnly; }))
                    << "the change was not asked about; " << messaggi().toStdString();
            } else {
                EXPECT_EQ(chiave->text().toStdString(), primo.toStdString()) << "the first record was not shown";
                EXPECT_EQ(campo->text().toStdString(), stampato.toStdString()) << "the emptied text was stored";
            }
        }
    }

    // Each key of the band with its tool off at that moment (disabled from every kind of
    // field, hidden from the first): the key does nothing, neither its command nor an
    // edit of the field, nor a move of its caret or selection.
    void spenti(QPointer<QWidget> w, ActiveBar* barra, QLineEdit* chiave,
                const std::vector<std::pair<QString, QPointer<QWidget>>>& campi, const QString& primo) {
        const auto stato = [](QWidget* f) {
            QString s = TestoDi(f);
            if (auto* t = qobject_cast<QLineEdit*>(f))
                s += QStringLiteral("@%1[%2]").arg(t->cursorPosition()).arg(t->selectedText());
            return s;
        };
        for (ActiveBarTool* t : StrumentiConTasto(barra))
            for (size_t c = 0; c < campi.size(); ++c)
                for (const bool nascosto : {false, true}) {
                    if (nascosto && c > 0) continue;
                    const auto& [tipo, campo] = campi[c];
                    const QKeySequence tasto = t->ShortCuts().value(0);
                    SCOPED_TRACE((tipo + (nascosto ? QStringLiteral(" nascosto ") : QStringLiteral(" disabilitato ")) +
                                  t->Name() + QLatin1Char(' ') + tasto.toString())
                                     .toStdString());
                    ASSERT_TRUE(w && campo) << "the window or the field is gone";
                    ASSERT_EQ(chiave->text().toStdString(), primo.toStdString());
                    ASSERT_TRUE(TabA(w, campo)) << NomeFuoco().toStdString();
                    QPointer<QWidget> fuoco = QApplication::focusWidget();
                    // The caret inside the text, where a key to the end or a deletion shows.
                    if (auto* riga = qobject_cast<QLineEdit*>(fuoco.data())) {
                        riga->deselect();
                        riga->setCursorPosition(std::min<int>(1, int(riga->text().size())));
                    }
                    const QString prima = stato(fuoco);
                    if (nascosto)
                        t->setVisible(false);
                    else
                        t->setEnabled(false);
                    QStringList cliccati, aperte;
                    const QMetaObject::Connection conn = QObject::connect(
                        barra, &ActiveBar::ToolClick, w, [&](ActiveBarTool* x) { cliccati << x->Name(); });
                    ui.messages.clear();
                    tastoControllo(tasto[0].key(), aperte);
                    if (w) QObject::disconnect(conn);
                    ASSERT_TRUE(w) << "the window closed";
                    t->setVisible(true);
                    t->setEnabled(true);
                    EXPECT_TRUE(cliccati.isEmpty()) << cliccati.join(u' ').toStdString();
                    EXPECT_TRUE(aperte.isEmpty()) << aperte.join(u' ').toStdString();
                    EXPECT_TRUE(ui.messages.empty()) << messaggi().toStdString();
                    EXPECT_EQ(chiave->text().toStdString(), primo.toStdString());
                    if (fuoco) {
                        EXPECT_EQ(stato(fuoco).toStdString(), prima.toStdString()) << "the key edited the field";
                    }
                }
    }

    // The window's close key (its Esci or Chiudi, else Ctrl+F4) with a text typed and not
    // saved: it asks whether to keep the change (Annulla here: the window stays as it was
    // typed), never closes in silence.
    void chiusuraChiede(QPointer<QWidget> w, ActiveBar* barra, QLineEdit* chiave,
                        const std::vector<std::pair<QString, QPointer<QWidget>>>& campi, const QString& primo) {
        auto* fa = dynamic_cast<client::FormAnagrafica*>(w.data());
        const auto testo = std::find_if(campi.begin(), campi.end(), [&](const auto& c) {
            return c.first == QLatin1String("testo") && c.second != chiave;
        });
        // Its close tool where it has one, else the close of the child window (Ctrl+F4).
        Qt::Key chiudi = Qt::Key_F4;
        for (ActiveBarTool* t : StrumentiConTasto(barra))
            if (t->Name() == QLatin1String("mnuEsci") || t->Name() == QLatin1String("mnuChiudi"))
                chiudi = t->ShortCuts().value(0)[0].key();
        if (!fa || testo == campi.end()) return;
        SCOPED_TRACE("closed with a text typed");
        ASSERT_TRUE(TabA(w, testo->second)) << NomeFuoco().toStdString();
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(campo, nullptr);
        const QString stampato = campo->text();
        Tasto(Qt::Key_End);
        Scrivi(QStringLiteral("9"));
        // A field typed full (a bank code) takes its last character changed instead.
        const bool pieno = campo->text() == stampato && !stampato.isEmpty();
        const QString ultimo = stampato.right(1);
        if (pieno) {
            Tasto(Qt::Key_Backspace);
            Scrivi(ultimo == QLatin1String("9") ? QStringLiteral("8") : QStringLiteral("9"));
        }
        ASSERT_NE(campo->text().toStdString(), stampato.toStdString()) << "the field took no change";
        ui.messages.clear();
        ui.answer(vbCancel);
        QStringList aperte;
        tastoControllo(chiudi, aperte);
        ASSERT_TRUE(w) << "the window closed; " << messaggi().toStdString();
        EXPECT_TRUE(w->isVisible()) << "the window closed";
        // The window's own question ("Vuoi mantenere le modifiche?", or the one its record asks).
        EXPECT_TRUE(std::any_of(ui.messages.begin(), ui.messages.end(),
                                [](const auto& x) { return (x.style & 7) == vbYesNoCancel; }))
            << "the close did not ask; " << messaggi().toStdString();
        EXPECT_EQ(chiave->text().toStdString(), primo.toStdString());
        // Back to the record as it is stored, for the keys that follow.
        if (campo) {
            Tasto(Qt::Key_Backspace);
            if (pieno) Scrivi(ultimo);
            EXPECT_EQ(campo->text().toStdString(), stampato.toStdString());
        }
        fa->DatiModificati = false;
        ++chiusureProvate;
    }

    // Every key of one record window from one field of each kind it has.
    void provaFinestra(const FinestraRecord& fr, QStringList& provate) {
        ui.messages.clear();
        QPointer<QWidget> w = apri(fr);
        ASSERT_NE(w, nullptr);
        auto* fa = dynamic_cast<client::FormAnagrafica*>(w.data());
        ASSERT_NE(fa, nullptr);
        auto* chiave = qobject_cast<QLineEdit*>(fa->linkCampoCodice());
        ASSERT_NE(chiave, nullptr);
        provaTasti(w, fa->acbControlli, chiave, fr.finestra, provate);
    }

    // Every key of the record window `w` (its band `barra`, its key `chiave`) from one
    // field of each kind it has.
    void provaTasti(QPointer<QWidget> w, ActiveBar* barra, QLineEdit* chiave, const QString& nome, QStringList& provate,
                    bool conVuotato = true) {
        // From the empty key Ctrl+U shows the last record, Ctrl+P then the one before:
        // the record the keys start from, with a next one.
        ASSERT_TRUE(TabA(w, chiave)) << NomeFuoco().toStdString();
        QStringList aperte;
        tastoControllo(Qt::Key_U, aperte);
        const QString secondo = chiave->text();
        tastoControllo(Qt::Key_P, aperte);
        const QString primo = chiave->text();
        if (primo.trimmed().isEmpty() || secondo == primo) {
            // A window whose table holds fewer than two records here: nothing to move to.
            ASSERT_TRUE(chiudiConTasto(w));
            return;
        }
        provate << nome;
        // A cleared window shows no stored record: its key empty, or the next free number
        // the window proposes for a new one (a movement, a transfer list).
        const auto pulita = [&] {
            const QString k = chiave->text().trimmed();
            return k.isEmpty() || (k != primo.trimmed() && k != secondo.trimmed() && chiave->isEnabled());
        };

        // One field of each kind, in the order Tab reaches them from the key; for a text
        // box, one the window does not check on leaving where there is one (a typed change
        // of a looked-up code is refused before any tool runs, as it should).
        std::vector<std::pair<QString, QPointer<QWidget>>> campi;
        {
            client::FormEvents* eventi = client::FormEvents::of(w);
            const auto controllato = [&](QWidget* f) {
                return eventi && qobject_cast<QLineEdit*>(f) && eventi->hasValidate(f);
            };
            QWidget* inizio = QApplication::focusWidget();
            for (int i = 0; i < 80; ++i) {
                QWidget* f = QApplication::focusWidget();
                if (!f || !w->isAncestorOf(f) || (i > 0 && f == inizio)) break;
                const QString tipo = TipoCampo(f, w);
                const auto preso = std::find_if(campi.begin(), campi.end(), [&](const auto& c) { return c.first == tipo; });
                if (!tipo.isEmpty() && f->isEnabled()) {
                    if (preso == campi.end())
                        campi.emplace_back(tipo, f);
                    else if (tipo == QLatin1String("testo") && controllato(preso->second) && !controllato(f))
                        preso->second = f;
                }
                Tab();
            }
        }
        ASSERT_FALSE(campi.empty());
        tipiProvati.clear();
        for (const auto& c : campi) tipiProvati << c.first;
        if (conVuotato) vuotato(w, chiave, campi, primo);
        if (HasFatalFailure()) return;
        spenti(w, barra, chiave, campi, primo);
        if (HasFatalFailure() || !w) return;
        chiusuraChiede(w, barra, chiave, campi, primo);
        if (HasFatalFailure() || !w) return;
        const std::vector<ActiveBarTool*> strumenti = StrumentiConTasto(barra);
        bool chiusa = false;
        QString testoDelPrimo; // the field on the first record, before Successivo
        for (size_t c = 0; c < campi.size() && !chiusa; ++c) {
            const auto& [tipo, campo] = campi[c];
            for (ActiveBarTool* t : strumenti) {
                const QString nome = t->Name();
                // The window closes once, from the last kind of field.
                if (nome == QLatin1String("mnuEsci") && c + 1 < campi.size()) continue;
                SCOPED_TRACE((tipo + QLatin1Char(' ') + nome + QLatin1Char(' ') + t->ShortCuts().value(0).toString())
                                 .toStdString());
                // The record shown again where a key before cleared the window, as at the start.
                if (chiave->text() != primo && nome != QLatin1String("mnuPrecedente")) {
                    ASSERT_TRUE(pulita()) << chiave->text().toStdString();
                    ASSERT_TRUE(TabA(w, chiave)) << NomeFuoco().toStdString();
                    tastoControllo(Qt::Key_U, aperte);
                    tastoControllo(Qt::Key_P, aperte);
                    ASSERT_EQ(chiave->text().toStdString(), primo.toStdString()) << messaggi().toStdString();
                }
                ASSERT_TRUE(campo) << "the field is gone";
                QStringList visti;
                ASSERT_TRUE(TabA(w, campo, &visti))
                    << "Tab never came back to the field " << campo->objectName().toStdString() << "; Tab went "
                    << visti.join(u' ').toStdString() << "; key " << chiave->text().toStdString() << "; "
                    << messaggi().toStdString();
                QPointer<QWidget> fuoco = QApplication::focusWidget();
                const QString stampato = TestoDi(fuoco);
                // A tool the window turns off while the focus is here: its key does nothing.
                if (!t->Enabled() || !t->Visible()) {
                    QStringList cliccati, aperteOra;
                    const QMetaObject::Connection conn = QObject::connect(
                        barra, &ActiveBar::ToolClick, w, [&](ActiveBarTool* x) { cliccati << x->Name(); });
                    tastoControllo(t->ShortCuts().value(0)[0].key(), aperteOra);
                    if (w) QObject::disconnect(conn);
                    ASSERT_TRUE(w) << "the window closed";
                    EXPECT_TRUE(cliccati.isEmpty()) << "a tool that is off ran: " << cliccati.join(u' ').toStdString();
                    EXPECT_TRUE(aperteOra.isEmpty()) << aperteOra.join(u' ').toStdString();
                    EXPECT_EQ(chiave->text().toStdString(), primo.toStdString());
                    if (fuoco) {
                        EXPECT_EQ(TestoDi(fuoco).toStdString(), stampato.toStdString()) << "the key edited the field";
                    }
                    continue;
                }
                // Ripristina undoes a change: the field changed first (typed over, or ticked).
                const bool cambia = nome == QLatin1String("mnuRipristina") &&
                                    (tipo == QLatin1String("testo") || tipo == QLatin1String("spunta"));
                if (cambia) {
                    if (tipo == QLatin1String("spunta"))
                        Tasto(Qt::Key_Space);
                    else
                        Scrivi(QStringLiteral("9"));
                    ASSERT_NE(TestoDi(fuoco).toStdString(), stampato.toStdString()) << "the field took no change";
                }
                const QString prima = cambia ? stampato : TestoDi(fuoco);
                const Qt::Key k = t->ShortCuts().value(0)[0].key();
                ui.messages.clear();
                if (nome == QLatin1String("mnuCancella")) ui.answer(vbNo);
                QStringList cliccati;
                const QMetaObject::Connection conn =
                    QObject::connect(barra, &ActiveBar::ToolClick, w, [&](ActiveBarTool* x) { cliccati << x->Name(); });
                QStringList aperteOra;
                {
                    SpiaTasti spia(w, QKeyCombination(Qt::ControlModifier, k));
                    tastoControllo(k, aperteOra);
                    EXPECT_TRUE(spia.presoDa.isEmpty()) << "the key went to " << spia.presoDa.toStdString();
                }
                if (w) QObject::disconnect(conn);
                // A tool that opens a menu opens it; any other runs its command.
                if (QMenu* menu = t->action()->menu()) {
                    EXPECT_TRUE(aperteOra.contains(menu->objectName()))
                        << "the key opened no menu: " << aperteOra.join(u' ').toStdString();
                } else {
                    EXPECT_EQ(cliccati.join(u' ').toStdString(), nome.toStdString())
                        << "the key did not run its command";
                }
                if (nome == QLatin1String("mnuEsci")) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 3000))
                        << "the window stayed open";
                    chiusa = true;
                    break;
                }
                ASSERT_TRUE(w) << "the window closed";
                if (nome == QLatin1String("mnuSuccessivo")) {
                    testoDelPrimo = prima;
                    EXPECT_NE(chiave->text().toStdString(), primo.toStdString()) << "the next record was not shown";
                } else if (nome == QLatin1String("mnuPrecedente")) {
                    // Pressed after Successivo: back on the first record, the field as it was.
                    EXPECT_EQ(chiave->text().toStdString(), primo.toStdString()) << "the record before was not shown";
                    if (fuoco) {
                        EXPECT_EQ(TestoDi(fuoco).toStdString(), testoDelPrimo.toStdString());
                    }
                } else if (nome == QLatin1String("mnuNuovo") || nome == QLatin1String("mnuPulisci")) {
                    EXPECT_TRUE(pulita())
                        << "the window was not cleared: " << chiave->text().toStdString() << "; "
                        << messaggi().toStdString();
                } else {
                    EXPECT_EQ(chiave->text().toStdString(), primo.toStdString());
                    if (fuoco) {
                        EXPECT_EQ(TestoDi(fuoco).toStdString(), prima.toStdString())
                            << (cambia ? "the change was not undone" : "the field changed");
                    }
                    if (nome == QLatin1String("mnuCancella")) {
                        EXPECT_TRUE(std::any_of(ui.messages.begin(), ui.messages.end(),
                                                [](const auto& x) { return (x.style & 7) != vbOKOnly; }))
                            << "the deletion was not asked; " << messaggi().toStdString();
                    }
                    if (nome == QLatin1String("mnuStampa")) {
                        EXPECT_FALSE(aperteOra.isEmpty() && ui.messages.empty()) << "the print opened nothing";
                    }
                }
            }
        }
        if (w) {
            ASSERT_TRUE(chiudiConTasto(w)) << messaggi().toStdString();
        }
    }

    // The window opened from another, `figlia`, keyed while its parent waits for it: from
    // one field of each kind it has, every key of the table of record keys whose tool it
    // lacks, and every key of its own tools with the tool turned off (disabled, then
    // hidden), does nothing: no tool runs, no window opens or closes, the field, its
    // caret and its selection stay as they were. Its close key then closes it (a close
    // box where it has none), unless `chiudi` is false: the caller goes on in it.
    void provaFiglia(QPointer<QWidget> figlia, bool chiudi = true) {
        auto* barra = figlia->findChild<ActiveBar*>();
        const auto stato = [](QWidget* f) {
            QString s = TestoDi(f);
            if (auto* t = qobject_cast<QLineEdit*>(f))
                s += QStringLiteral("@%1[%2]").arg(t->cursorPosition()).arg(t->selectedText());
            return s;
        };
        // One field of each kind, in the order Tab reaches them.
        std::vector<std::pair<QString, QPointer<QWidget>>> campi;
        {
            QWidget* inizio = QApplication::focusWidget();
            for (int i = 0; i < 60; ++i) {
                QWidget* f = QApplication::focusWidget();
                if (!f || !figlia->isAncestorOf(f) || (i > 0 && f == inizio)) break;
                const QString tipo = TipoCampo(f, figlia);
                if (!tipo.isEmpty() && f->isEnabled() &&
                    std::none_of(campi.begin(), campi.end(), [&](const auto& c) { return c.first == tipo; }))
                    campi.emplace_back(tipo, f);
                Tab();
            }
        }
        ASSERT_FALSE(campi.empty()) << "no field reached by Tab; focus " << NomeFuoco().toStdString();
        tipiProvati.clear();
        for (const auto& c : campi) tipiProvati << c.first;
        // The tools of its bar by their key.
        std::map<QString, ActiveBarTool*> strumenti;
        if (barra)
            for (int b = 0; b < barra->BandCount(); ++b)
                for (int t = 0; t < barra->Band(b)->ToolCount(); ++t) {
                    ActiveBarTool* tool = barra->Band(b)->Tool(t);
                    if (!tool->IsSeparator())
                        for (const QKeySequence& k : tool->ShortCuts()) strumenti.emplace(k.toString(), tool);
                }
        // A key the figlia's tool is turned off for, or that it has no tool on, from a field.
        const auto nulla = [&](Qt::Key k, QWidget* campo, const std::string& come) {
            SCOPED_TRACE(come);
            ++tastiNelleFiglie;
            ASSERT_TRUE(figlia && campo) << "the window or the field is gone";
            ASSERT_TRUE(TabA(figlia, campo)) << NomeFuoco().toStdString();
            QPointer<QWidget> fuoco = QApplication::focusWidget();
            if (auto* riga = qobject_cast<QLineEdit*>(fuoco.data())) {
                riga->deselect();
                riga->setCursorPosition(std::min<int>(1, int(riga->text().size())));
            }
            const QString prima = stato(fuoco);
            QStringList cliccati, aperte;
            QMetaObject::Connection conn;
            if (barra)
                conn = QObject::connect(barra, &ActiveBar::ToolClick, figlia,
                                        [&](ActiveBarTool* x) { cliccati << x->Name(); });
            const qsizetype finestre = m->mdiArea()->subWindowList().size();
            ui.messages.clear();
            {
                // What the key might open (a menu, a box, a list) is closed and named.
                QTimer chiudi;
                chiudi.setInterval(20);
                QObject::connect(&chiudi, &QTimer::timeout, [&] {
                    if (QWidget* menu = QApplication::activePopupWidget()) {
                        aperte << menu->objectName();
                        menu->close();
                    } else if (QWidget* modale = QApplication::activeModalWidget(); modale && modale != figlia) {
                        aperte << modale->objectName();
                        modale->close();
                    }
                });
                chiudi.start();
                QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier);
                QApplication::processEvents();
                chiudi.stop();
            }
            if (figlia) QObject::disconnect(conn);
            ASSERT_TRUE(figlia && figlia->isVisible()) << "the window closed";
            EXPECT_TRUE(cliccati.isEmpty()) << "a tool ran: " << cliccati.join(u' ').toStdString();
            EXPECT_TRUE(aperte.isEmpty()) << aperte.join(u' ').toStdString();
            EXPECT_TRUE(ui.messages.empty()) << messaggi().toStdString();
            EXPECT_EQ(m->mdiArea()->subWindowList().size(), finestre) << "a window opened";
            if (fuoco) {
                EXPECT_EQ(stato(fuoco).toStdString(), prima.toStdString()) << "the key edited the field";
            }
        };
        const Qt::Key tasti[] = {Qt::Key_P, Qt::Key_U, Qt::Key_N, Qt::Key_E, Qt::Key_R, Qt::Key_S, Qt::Key_T,
                                 Qt::Key_D, Qt::Key_A, Qt::Key_I, Qt::Key_O, Qt::Key_H, Qt::Key_L, Qt::Key_M};
        for (const Qt::Key k : tasti) {
            const QString nome = QKeySequence(QKeyCombination(Qt::ControlModifier, k)).toString();
            const auto it = strumenti.find(nome);
            ActiveBarTool* tool = it == strumenti.end() ? nullptr : it->second;
            for (const auto& [tipo, campo] : campi) {
                const std::string come = (tipo + QLatin1Char(' ') + nome).toStdString();
                if (!tool || !tool->Enabled() || !tool->Visible()) {
                    // With no tool on it, Ctrl+A selects the text, as everywhere.
                    if (k == Qt::Key_A && !tool) continue;
                    nulla(k, campo, come + " (senza strumento)");
                    if (HasFatalFailure()) return;
                    continue;
                }
                for (const bool nascosto : {false, true}) {
                    if (nascosto)
                        tool->setVisible(false);
                    else
                        tool->setEnabled(false);
                    nulla(k, campo, come + (nascosto ? " nascosto " : " disabilitato ") + tool->Name().toStdString());
                    if (tool) {
                        tool->setVisible(true);
                        tool->setEnabled(true);
                    }
                    if (HasFatalFailure()) return;
                }
            }
        }
        if (!chiudi) return;
        // Its close key closes it, nothing typed, with no question.
        ActiveBarTool* chiusura = nullptr;
        for (const char* n : {"mnuChiudi", "mnuEsci", "mnuAnnulla"})
            if (!chiusura && barra)
                for (const auto& [k, t] : strumenti)
                    if (t->Name() == QLatin1String(n) && t->Enabled() && t->Visible()) chiusura = t;
        ui.messages.clear();
        if (chiusura) {
            SCOPED_TRACE("closed by " + chiusura->Name().toStdString());
            Tasto(chiusura->ShortCuts().value(0)[0].key(), Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !figlia || !figlia->isVisible(); }, 3000))
                << "the window stayed open; " << messaggi().toStdString();
            EXPECT_TRUE(ui.messages.empty()) << messaggi().toStdString();
        }
        if (figlia && figlia->isVisible()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(figlia->parentWidget())) sub->close();
            else figlia->close();
        }
    }

    QStringList tipiProvati; // the kinds of field the last window was keyed from
    int tastiNelleFiglie = 0; // the keys pressed in windows opened from another
    int chiusureProvate = 0; // the windows closed with a text typed

private:
    std::deque<QByteArray> m_nomi; // the menu names the paths point at
};

TEST_P(TastiDelRecord, OgniTastoDaOgniCampoDiOgniFinestra) {
    avvia();
    const std::vector<FinestraRecord> finestre = finestreDelMenu();
    QStringList provate;
    for (const FinestraRecord& fr : finestre) {
        SCOPED_TRACE(fr.finestra.toStdString());
        provaFinestra(fr, provate);
        // A window a failure left open goes, so the next one starts alone.
        for (QMdiSubWindow* s : m->mdiArea()->subWindowList()) {
            if (auto* f = dynamic_cast<client::FormAnagrafica*>(s->widget())) f->DatiModificati = false;
            s->close();
        }
        QApplication::processEvents();
    }
    // Every record window of the menu is swept.
    for (const FinestraRecord& fr : finestre)
        EXPECT_TRUE(provate.contains(fr.finestra)) << fr.finestra.toStdString() << " not swept";
    EXPECT_GE(provate.size(), 15) << provate.join(u' ').toStdString();
    EXPECT_GE(chiusureProvate, 15) << "windows closed with a text typed";
}

// The journal, the record window of the registrations: every key of its band from
// each kind of field it has, on two sales invoices keyed first.
TEST_P(TastiDelRecord, OgniTastoDaOgniCampoDellaPrimaNota) {
    avvia();
    QPointer<QWidget> pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    for (const char* n : {"1", "2"}) {
        const pnt::Registrazione fattura{
            QStringLiteral("20032026"),
            QStringLiteral("01"),
            QStringLiteral("20032026"),
            QString::fromLatin1(n),
            {{QStringLiteral("0601001"), {}, QStringLiteral("000061"), QStringLiteral("122")},
             {{}, QStringLiteral("2001001"), {}, QStringLiteral("100")}},
            {{QStringLiteral("022"), QStringLiteral("100")}},
            QStringLiteral("122"),
            QStringLiteral("tasti-fattura-scadenze"),
            {}};
        ASSERT_TRUE(pnt::Registra(m->mdiArea(), pn, fattura)) << messaggi().toStdString();
    }
    auto* barra = pn->findChild<ActiveBar*>();
    auto* numero = pn->findChild<QLineEdit*>(QStringLiteral("txtNumeroReg"));
    ASSERT_NE(barra, nullptr);
    ASSERT_NE(numero, nullptr);
    QStringList provate;
    // Its first text box is the document's number, which may not be left empty.
    provaTasti(pn, barra, numero, QStringLiteral("frmPrimaNota"), provate, false);
    EXPECT_EQ(provate.join(u' ').toStdString(), "frmPrimaNota") << "the journal was not swept";
    for (const char* tipo : {"testo", "data", "importo", "griglia"})
        EXPECT_TRUE(tipiProvati.contains(QLatin1String(tipo)))
            << tipo << " not among " << tipiProvati.join(u' ').toStdString();
}

// The windows a record window opens from one of its controls, keyed while it waits
// for them: the parent from its menu letters on its first record, the control Tab
// reaches there and the key that opens the window from it.
TEST_P(TastiDelRecord, OgniTastoDelleFinestreAperteDaUnAltra) {
    avvia();
    struct Figlia {
        const char* padre;
        const char* controllo;
        Qt::Key tasto;      // pressed there: Space on a button, Enter on a grid's row (its double click)
        const char* figlia;
        const char* tipi;   // the kinds of field Tab reaches in it
    };
    const Figlia figlie[] = {
        // "Riga movimento cespite", a new row and the stored one
        {"frmCespitiMovimenti", "cmdIns", Qt::Key_Space, "frmCespitiMovimentiRiga", "testo importo note"},
        {"frmCespitiMovimenti", "vsRighe", Qt::Key_Return, "frmCespitiMovimentiRiga", "testo importo note"},
        // its limits read-only
        {"frmDistinteBonifici", "cmdIns", Qt::Key_Space, "frmDistinteBonificiSelezione", "griglia"},
        // A movement of the asset, its navigation hidden there.
        {"frmCespiti", "vsRighe", Qt::Key_Return, "frmCespitiMovimenti", "data testo lista griglia note"},
    };
    const std::vector<FinestraRecord> finestre = finestreDelMenu();
    for (const Figlia& f : figlie) {
        SCOPED_TRACE(std::string(f.padre) + " " + f.controllo + " > " + f.figlia);
        const auto fr = std::find_if(finestre.begin(), finestre.end(),
                                     [&](const FinestraRecord& x) { return x.finestra == QLatin1String(f.padre); });
        ASSERT_NE(fr, finestre.end()) << "not a window of the menu";
        ui.messages.clear();
        QPointer<QWidget> w = apri(*fr);
        ASSERT_NE(w, nullptr);
        if (auto* fa = dynamic_cast<client::FormAnagrafica*>(w.data())) {
            auto* chiave = qobject_cast<QLineEdit*>(fa->linkCampoCodice());
            ASSERT_NE(chiave, nullptr);
            // The first record: Ctrl+U from the empty key shows the last, Ctrl+P the one before.
            ASSERT_TRUE(TabA(w, chiave)) << NomeFuoco().toStdString();
            QStringList aperte;
            tastoControllo(Qt::Key_U, aperte);
            tastoControllo(Qt::Key_P, aperte);
            ASSERT_FALSE(chiave->text().trimmed().isEmpty()) << messaggi().toStdString();
        }
        auto* controllo = w->findChild<QWidget*>(QString::fromLatin1(f.controllo));
        ASSERT_NE(controllo, nullptr);
        ASSERT_TRUE(TabA(w, controllo)) << NomeFuoco().toStdString();
        bool raggiunta = false;
        tastiNelleFiglie = 0;
        if (auto* griglia = qobject_cast<QAbstractItemView*>(controllo); griglia && !griglia->currentIndex().isValid())
            Tasto(Qt::Key_Down);
        Tasto(f.tasto, Qt::NoModifier, [&] {
            QWidget* a = QApplication::activeModalWidget();
            if (!a) a = finestraAttiva();
            QWidget* fuoco = QApplication::focusWidget();
            if (!a || a->objectName() != QLatin1String(f.figlia) || !fuoco || !a->isAncestorOf(fuoco)) return false;
            raggiunta = true;
            provaFiglia(a);
            return true;
        });
        EXPECT_TRUE(raggiunta) << "the window did not open with the focus inside it; focus "
                               << NomeFuoco().toStdString() << "; " << messaggi().toStdString();
        // Every key of the table from each kind of field it has.
        EXPECT_EQ(tipiProvati.join(u' ').toStdString(), f.tipi);
        EXPECT_GE(tastiNelleFiglie, 14 * int(tipiProvati.size())) << tipiProvati.join(u' ').toStdString();
        for (QMdiSubWindow* s : m->mdiArea()->subWindowList()) {
            if (auto* x = dynamic_cast<client::FormAnagrafica*>(s->widget())) x->DatiModificati = false;
            s->close();
        }
        QApplication::processEvents();
        if (HasFatalFailure()) return;
    }
}

// The windows the journal opens for a registration: the due-date window its save
// waits for, and in it a due date's window opened by Enter on its grid's row (its
// double click), keyed as the other windows opened from another; the due dates then
// saved by Ctrl+T, the registration stored.
TEST_P(TastiDelRecord, OgniTastoDelleFinestreDellaPrimaNota) {
    avvia();
    QPointer<QWidget> pn = apriDalMenu({{"mnuMenu", "mnuContabilita"}, {"popContabilità", "mnuPrimaNota"}});
    ASSERT_NE(pn, nullptr);
    ASSERT_TRUE(pnt::Testata(pn, QStringLiteral("20032026"), QStringLiteral("01")));
    ASSERT_TRUE(pnt::Documento(pn, QStringLiteral("20032026"), QStringLiteral("1")));
    ASSERT_TRUE(pnt::RigaContabile(pn, {QStringLiteral("0601001"), {}, QStringLiteral("000061"), QStringLiteral("122")}));
    ASSERT_TRUE(pnt::RigaContabile(pn, {{}, QStringLiteral("2001001"), {}, QStringLiteral("100")}));
    ASSERT_TRUE(pnt::RigaIvaDigitata(pn, {QStringLiteral("022"), QStringLiteral("100")}));
    QStringList viste;
    QString tipiScadenze, tipiEffetto;
    Tasto(Qt::Key_N, Qt::ControlModifier, [&] {
        QWidget* a = pnt::FinestraDavanti(m->mdiArea());
        QWidget* f = QApplication::focusWidget();
        if (!a || a->objectName() != QLatin1String("frmScadenze") || !f || !a->isAncestorOf(f)) return false;
        viste << a->objectName();
        Scrivi(QStringLiteral("122"));
        if (!pnt::Raggiungi(a, "cmdGeneraScadenze")) return true;
        Tasto(Qt::Key_Space);
        {
            SCOPED_TRACE("frmScadenze");
            provaFiglia(a, false);
            tipiScadenze = tipiProvati.join(u' ');
        }
        if (HasFatalFailure() || !a) return true;
        auto* griglia = a->findChild<QAbstractItemView*>(QStringLiteral("vsScadenze"));
        if (!griglia || !TabA(a, griglia)) {
            ADD_FAILURE() << "Tab never reached the due dates' grid; focus " << NomeFuoco().toStdString();
            return true;
        }
        if (!griglia->currentIndex().isValid()) Tasto(Qt::Key_Down);
        Tasto(Qt::Key_Return, Qt::NoModifier, NellaModale("frmEffetto", [&](QWidget* e) {
                  SCOPED_TRACE("frmEffetto");
                  viste << e->objectName();
                  provaFiglia(e);
                  tipiEffetto = tipiProvati.join(u' ');
              }));
        if (!a) return true;
        if (!TabA(a, griglia)) ADD_FAILURE() << "Tab never came back to the grid; focus " << NomeFuoco().toStdString();
        Tasto(Qt::Key_T, Qt::ControlModifier);
        return true;
    });
    EXPECT_EQ(viste.join(u' ').toStdString(), "frmScadenze frmEffetto") << messaggi().toStdString();
    EXPECT_EQ(tipiScadenze.toStdString(), "griglia importo testo data");
    EXPECT_EQ(tipiEffetto.toStdString(), "lista data testo importo spunta");
    // The registration stored with its due dates, the journal back in front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pnt::FinestraDavanti(m->mdiArea()) == pn; }, 5000)) << NomeFuoco().toStdString();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"))), "1");
    EXPECT_GE(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [Codice Cliente] = '000061'"))), 1);
}

RAVO_BOTH_KINDS(TastiDelRecord);

} // namespace test_percorso_tasti_record
