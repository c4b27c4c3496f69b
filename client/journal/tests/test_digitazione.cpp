// Typing into a journal field that already holds a value, as the user does:
// a click (or Tab) into the field, perhaps Ctrl+A, then the new value. What is
// typed replaces the text: the field's focus highlight selects all of it, the
// click that brought the focus keeps that selection, Ctrl+A selects it again.
#include "PrimaNotaTest.h"

using namespace ravo;
using namespace ravo::test;

namespace {

class Digitazione : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        apri();
        modoDati();
        w->str_TipoRegistroIva = QStringLiteral("0");
        w->str_TipoCausale = QString();
    }
    // A click near the left edge of the box: the press puts the caret there.
    static void clic(QLineEdit* e) { QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(3, e->height() / 2)); }
    // Enters the field the given way, starting from another field.
    void entra(QLineEdit* e, QWidget* da, const char* via) {
        attiva();
        da->setFocus();
        QApplication::processEvents();
        const QString v = QString::fromLatin1(via);
        if (v.startsWith(QLatin1String("clic"))) clic(e);
        else e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // A second click in the field that has the focus just moves the caret.
        if (v.contains(QLatin1String("due clic"))) clic(e);
        if (v.contains(QLatin1String("Ctrl+A"))) QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
    }
};

TEST_P(Digitazione, IlTestoDigitatoSostituisceIlValore) {
    w->txtTotali[0]->setText(QStringLiteral("0,00"));
    w->txtDare->setText(QStringLiteral("0802001"));
    w->txtCausale->setText(QStringLiteral("01"));
    for (const char* via : {"Tab", "clic", "clic Ctrl+A", "due clic Ctrl+A", "Tab Ctrl+A"}) {
        SCOPED_TRACE(via);
        // The amount: 12.200,00 then 1220 typed reads 1.220,00.
        w->txtImporto->SetText(QStringLiteral("12.200,00"));
        entra(w->txtImporto->lineEdit(), w->txtDescrizione, via);
        ASSERT_EQ(focus(), w->txtImporto->lineEdit());
        QTest::keyClicks(w->txtImporto->lineEdit(), QStringLiteral("1220"));
        EXPECT_EQ(w->txtImporto->Text().toStdString(), "1.220,00");

        // The document number (digits only): 1 then 11 typed reads 11.
        w->txtNumeroDoc->setText(QStringLiteral("1"));
        entra(w->txtNumeroDoc, w->txtNoteReg, via);
        ASSERT_EQ(focus(), w->txtNumeroDoc);
        QTest::keyClicks(w->txtNumeroDoc, QStringLiteral("11"));
        EXPECT_EQ(w->txtNumeroDoc->text().toStdString(), "11");

        // The document date: a date there, the digits typed make the new one.
        w->txtDataDoc->SetText(QStringLiteral("05/03/2026"));
        entra(w->txtDataDoc->lineEdit(), w->txtNoteReg, via);
        ASSERT_EQ(focus(), w->txtDataDoc->lineEdit());
        QTest::keyClicks(w->txtDataDoc->lineEdit(), QStringLiteral("12032026"));
        EXPECT_EQ(w->txtDataDoc->Text().toStdString(), "12/03/2026");
    }
}

// A date proposed as the field is entered is selected like a typed one: the
// digits typed make the new date instead of being refused by a full mask.
TEST_P(Digitazione, DataPropostaSostituitaDallaDigitazione) {
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->str_DataLogicaChiusuraBilancio.clear();
    w->txtDataComp->SetEnabled(true);
    w->txtDataComp->setVisible(true);
    for (const char* via : {"Tab", "clic"}) {
        SCOPED_TRACE(via);
        w->txtDataComp->SetText(QStringLiteral("__/__/____"));
        entra(w->txtDataComp->lineEdit(), w->txtNoteReg, via);
        ASSERT_EQ(focus(), w->txtDataComp->lineEdit());
        EXPECT_EQ(w->txtDataComp->Text().toStdString(), "20/03/2026");
        QTest::keyClicks(w->txtDataComp->lineEdit(), QStringLiteral("31122026"));
        EXPECT_EQ(w->txtDataComp->Text().toStdString(), "31/12/2026");
    }
}

RAVO_BOTH_KINDS(Digitazione);

} // namespace
