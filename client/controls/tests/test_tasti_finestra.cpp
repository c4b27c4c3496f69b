// A window's command keys from every kind of field: each key of its tool bar runs
// the tool once and leaves the field as it was (the X11 platform gives a text box
// Ctrl+U, Ctrl+E, Ctrl+H, Ctrl+D and Ctrl+K as editing keys, every platform Ctrl+A);
// a key of the table of record keys whose tool is off or missing does nothing, and a key
// no tool of the table names stays the field's.
#include "controls/ActiveBar.h"
#include "controls/TastiDellaFinestra.h"
#include "controls/modRavoClientFinestre.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace ravo;

namespace test_tasti_finestra {

// A window with a record bar of the program's tools and one field of each kind.
struct FinestraProva {
    QWidget w;
    ActiveBar* barra = nullptr;
    QLineEdit* testo = nullptr;
    QSpinBox* numero = nullptr;
    QDateEdit* data = nullptr;
    QComboBox* lista = nullptr;
    QPlainTextEdit* note = nullptr;
    QTextEdit* ricco = nullptr;
    QCheckBox* spunta = nullptr;
    QTableWidget* griglia = nullptr;
    QStringList cliccati;

    explicit FinestraProva(const std::vector<const char*>& strumenti) {
        w.setObjectName(QStringLiteral("frmProva"));
        barra = new ActiveBar(&w);
        ActiveBarBand* b = barra->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
        for (const char* s : strumenti) b->addTool(QString::fromLatin1(s), QString::fromLatin1(s).mid(3));
        client::modRavoClient::ImpostaScorciatoieTastiera(barra);
        barra->attach(&w);
        QObject::connect(barra, &ActiveBar::ToolClick, &w, [this](ActiveBarTool* t) { cliccati << t->Name(); });
        auto* lay = static_cast<QVBoxLayout*>(w.layout());
        testo = new QLineEdit(QStringLiteral("DESCRIZIONE"), &w);
        numero = new QSpinBox(&w);
        numero->setRange(0, 99999);
        numero->setValue(12345);
        data = new QDateEdit(QDate(2026, 10, 15), &w);
        lista = new QComboBox(&w);
        lista->setEditable(true);
        lista->addItems({QStringLiteral("PRIMA VOCE"), QStringLiteral("SECONDA VOCE")});
        note = new QPlainTextEdit(QStringLiteral("NOTE DEL RECORD"), &w);
        ricco = new QTextEdit(QStringLiteral("TESTO DEL RECORD"), &w);
        spunta = new QCheckBox(QStringLiteral("Attivo"), &w);
        spunta->setChecked(true);
        griglia = new QTableWidget(2, 2, &w);
        griglia->setItem(0, 0, new QTableWidgetItem(QStringLiteral("CELLA")));
        for (QWidget* c : std::initializer_list<QWidget*>{testo, numero, data, lista, note, ricco, spunta, griglia})
            lay->addWidget(c);
        w.resize(400, 600);
        w.show();
        w.activateWindow();
    }

    // What each field shows, and where its caret is: a key that edited the field changes it.
    QString stato() const {
        QStringList s{
            testo->text() + QLatin1Char('@') + QString::number(testo->cursorPosition()),
            numero->text() + QLatin1Char('@') + QString::number(numero->findChild<QLineEdit*>()->cursorPosition()),
            data->text() + QLatin1Char('@') + QString::number(data->findChild<QLineEdit*>()->cursorPosition()),
            lista->currentText() + QLatin1Char('@') + QString::number(lista->lineEdit()->cursorPosition()),
            note->toPlainText() + QLatin1Char('@') + QString::number(note->textCursor().position()),
            ricco->toPlainText() + QLatin1Char('@') + QString::number(ricco->textCursor().position()),
            spunta->isChecked() ? QStringLiteral("si") : QStringLiteral("no"),
            griglia->item(0, 0)->text()};
        return s.join(QLatin1Char('|'));
    }
};

// The field given the focus, its caret inside its text (where a key to the line's
// start or end, or a deletion, would show).
void Entra(QWidget* campo) {
    campo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return campo->hasFocus() || campo->isAncestorOf(QApplication::focusWidget()); }, 3000));
    QLineEdit* riga = qobject_cast<QLineEdit*>(campo);
    if (!riga) riga = campo->findChild<QLineEdit*>();
    if (riga) {
        riga->deselect();
        riga->setCursorPosition(3);
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(campo)) {
        QTextCursor c = p->textCursor();
        c.setPosition(3);
        p->setTextCursor(c);
    }
    if (auto* t = qobject_cast<QTextEdit*>(campo)) {
        QTextCursor c = t->textCursor();
        c.setPosition(3);
        t->setTextCursor(c);
    }
}

TEST(TastiDellaFinestra, OgniTastoDellaBarraDaOgniCampo) {
    FinestraProva f({"mnuPrecedente", "mnuSuccessivo", "mnuNuovo", "mnuCancella", "mnuRipristina", "mnuStampa",
                     "mnuEsci", "mnuPulisci", "mnuChiudi", "mnuElabAvanzate", "mnuDuplica"});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
    const struct {
        const char* campo;
        QWidget* w;
    } campi[] = {{"testo", f.testo}, {"numero", f.numero}, {"data", f.data},     {"lista", f.lista},
                 {"note", f.note},   {"ricco", f.ricco},   {"spunta", f.spunta}, {"griglia", f.griglia}};
    const struct {
        const char* strumento;
        Qt::Key tasto;
    } tasti[] = {{"mnuPrecedente", Qt::Key_P},   {"mnuSuccessivo", Qt::Key_U}, {"mnuNuovo", Qt::Key_N},
                 {"mnuCancella", Qt::Key_E},     {"mnuRipristina", Qt::Key_R}, {"mnuStampa", Qt::Key_S},
                 {"mnuEsci", Qt::Key_I},         {"mnuPulisci", Qt::Key_L},    {"mnuChiudi", Qt::Key_H},
                 {"mnuElabAvanzate", Qt::Key_A}, {"mnuDuplica", Qt::Key_D}};
    for (const auto& c : campi)
        for (const auto& t : tasti) {
            SCOPED_TRACE(std::string(c.campo) + " " + t.strumento);
            Entra(c.w);
            const QString prima = f.stato();
            f.cliccati.clear();
            QTest::keyClick(QApplication::focusWidget(), t.tasto, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(f.cliccati.join(u' ').toStdString(), t.strumento);
            EXPECT_EQ(f.stato().toStdString(), prima.toStdString()) << "the key edited the field";
        }
}

// A key no tool of the table names stays the field's: cut, paste, undo and copy edit
// the text as they do anywhere.
TEST(TastiDellaFinestra, UnTastoCheNessunoStrumentoNominaRestaAlCampo) {
    FinestraProva f({"mnuPrecedente", "mnuSuccessivo"});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
    Entra(f.testo);
    f.testo->setSelection(0, 4);
    QTest::keyClick(f.testo, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.testo->text(), QStringLiteral("RIZIONE"));
    QTest::keyClick(f.testo, Qt::Key_End);
    QTest::keyClick(f.testo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.testo->text(), QStringLiteral("RIZIONEDESC"));
    QTest::keyClick(f.testo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.testo->text(), QStringLiteral("RIZIONE"));
    f.testo->setSelection(0, 3);
    QTest::keyClick(f.testo, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f.testo, Qt::Key_End);
    QTest::keyClick(f.testo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.testo->text(), QStringLiteral("RIZIONERIZ"));
    // Ctrl+A, with no tool of the window on it, selects the text: a selection edits nothing.
    QTest::keyClick(f.testo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.testo->selectedText(), QStringLiteral("RIZIONERIZ"));
    EXPECT_TRUE(f.cliccati.isEmpty());
    EXPECT_FALSE(client::TastoDellaFinestra(f.testo, QKeySequence(QStringLiteral("Ctrl+A"))));
    EXPECT_TRUE(client::TastoDellaFinestra(f.testo, QKeySequence(QStringLiteral("Ctrl+U"))));
    EXPECT_FALSE(client::modRavoClient::TastoDelRecord(QKeySequence(QStringLiteral("Ctrl+C"))));
    EXPECT_TRUE(client::modRavoClient::TastoDelRecord(QKeySequence(QStringLiteral("Ctrl+A"))));
    // Another window's keys are not this one's.
    FinestraProva altra({"mnuElabAvanzate"});
    EXPECT_FALSE(client::TastoDellaFinestra(f.testo, QKeySequence(QStringLiteral("Ctrl+A"))));
}

// A key of the table whose tool is disabled or hidden now, or that the window has no
// tool on, does nothing from any field: it neither runs a tool nor edits the field (on
// X11 Ctrl+U would erase a text box, Ctrl+E go to its end, Ctrl+H and Ctrl+D delete;
// on every platform Ctrl+A would select the whole text where its tool is off).
TEST(TastiDellaFinestra, UnTastoDellaTabellaSenzaStrumentoNonFaNulla) {
    const struct {
        const char* caso;
        void (*spegni)(ActiveBarTool*);
    } casi[] = {{"disabilitato", [](ActiveBarTool* t) { t->setEnabled(false); }},
                {"nascosto", [](ActiveBarTool* t) { t->setVisible(false); }}};
    const struct {
        const char* strumento;
        Qt::Key tasto;
    } tasti[] = {{"mnuSuccessivo", Qt::Key_U}, {"mnuCancella", Qt::Key_E}, {"mnuChiudi", Qt::Key_H},
                 {"mnuDuplica", Qt::Key_D},    {"mnuNuovo", Qt::Key_N},    {"mnuElabAvanzate", Qt::Key_A}};
    // The window keeps one tool on, so a key that ran a tool would show.
    FinestraProva f({"mnuPrecedente", "mnuSuccessivo", "mnuCancella", "mnuChiudi", "mnuDuplica", "mnuNuovo",
                     "mnuElabAvanzate"});
    const auto prova = [](FinestraProva& fp, Qt::Key tasto) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fp.w));
        for (QWidget* c : std::initializer_list<QWidget*>{fp.testo, fp.numero, fp.data, fp.lista, fp.note, fp.ricco,
                                                          fp.spunta, fp.griglia}) {
            SCOPED_TRACE(c->metaObject()->className());
            Entra(c);
            const QString prima = fp.stato();
            fp.cliccati.clear();
            QTest::keyClick(QApplication::focusWidget(), tasto, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(fp.cliccati.join(u' ').toStdString(), "") << "a tool ran";
            EXPECT_EQ(fp.stato().toStdString(), prima.toStdString()) << "the key edited the field";
        }
    };
    for (const auto& caso : casi)
        for (const auto& t : tasti) {
            SCOPED_TRACE(std::string(caso.caso) + " " + t.strumento);
            ActiveBarTool* tool = f.barra->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(t.strumento));
            ASSERT_NE(tool, nullptr);
            caso.spegni(tool);
            prova(f, t.tasto);
            tool->setEnabled(true);
            tool->setVisible(true);
        }
    f.w.close();
    FinestraProva senza({"mnuPrecedente"});
    for (const auto& t : tasti) {
        if (t.tasto == Qt::Key_A) continue; // with no tool on it, the selection (above)
        SCOPED_TRACE(std::string("assente ") + t.strumento);
        prova(senza, t.tasto);
    }
}

// A window whose bar never took the table of record keys (a dialog of Qt's, a plain
// box) leaves the table's keys to its field.
TEST(TastiDellaFinestra, FuoriDaUnaFinestraDelRecordITastiRestanoAlCampo) {
    QWidget w;
    auto* testo = new QLineEdit(QStringLiteral("DESCRIZIONE"), &w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Entra(testo);
    QTest::keyClick(testo, Qt::Key_End);
    QTest::keyClick(testo, Qt::Key_Backspace);
    QTest::keyClick(testo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(testo->selectedText(), QStringLiteral("DESCRIZION"));
}

} // namespace test_tasti_finestra
