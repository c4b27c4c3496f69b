// A window's command keys from every kind of field: each key of its tool bar runs
// the tool once and leaves the field as it was (the X11 platform gives a text box
// Ctrl+U, Ctrl+E, Ctrl+H, Ctrl+D and Ctrl+K as editing keys, every platform Ctrl+A);
// a key the window does not bind stays the field's.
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

// Without a tool of its own on the key, the field keeps it: Ctrl+A selects the text.
TEST(TastiDellaFinestra, UnTastoCheLaFinestraNonHaRestaAlCampo) {
    FinestraProva f({"mnuPrecedente", "mnuSuccessivo"});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
    Entra(f.testo);
    QTest::keyClick(f.testo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.testo->selectedText(), QStringLiteral("DESCRIZIONE"));
    EXPECT_TRUE(f.cliccati.isEmpty());
    EXPECT_FALSE(client::TastoDellaFinestra(f.testo, QKeySequence(QStringLiteral("Ctrl+A"))));
    EXPECT_TRUE(client::TastoDellaFinestra(f.testo, QKeySequence(QStringLiteral("Ctrl+U"))));
    // Another window's keys are not this one's.
    FinestraProva altra({"mnuElabAvanzate"});
    EXPECT_FALSE(client::TastoDellaFinestra(f.testo, QKeySequence(QStringLiteral("Ctrl+A"))));
}

} // namespace test_tasti_finestra
