// The shipping window: the two-part key of the record-window base (the record
// type list and the code), navigation across the record types, deletion of one
// type's row, the carrying party of a means of transport.
#include "ReferenceTest.h"
#include "reference_tables/frmSpedizioni.h"
#include <QComboBox>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Spedizioni : public FinestraTest<frmSpedizioni> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Spedizioni]"));
        for (auto [tipo, codice, des, mezzo] :
             {std::tuple{"A", "01", "Scatole", 0}, std::tuple{"A", "02", "Sfuso", 0}, std::tuple{"C", "01", "Vendita", 0},
              std::tuple{"C", "03", "Reso", 0}, std::tuple{"M", "01", "Corriere", 2}, std::tuple{"P", "01", "Franco", 0},
              std::tuple{"X", "01", "Estraneo", 0}})
            esegui(QStringLiteral("INSERT INTO [Spedizioni] ([Tipo record], [Codice], [Descrizione], "
                                  "[Mezzo di trasporto]) VALUES (?, ?, ?, ?)"),
                   {Variant(QString::fromLatin1(tipo)), Variant(QString::fromLatin1(codice)),
                    Variant(QString::fromLatin1(des)), Variant(qint32(mezzo))});
        apri();
    }
    Variant colonna(const QString& tipo, const QString& codice, const QString& nome) {
        return cn->Scalar(
            QStringLiteral("SELECT [%1] FROM [Spedizioni] WHERE [Tipo record] = ? AND [Codice] = ?").arg(nome),
            {Variant(tipo), Variant(codice)});
    }
    // Chooses the record type and types the code, then goes on to the description.
    void carica(int tipo, const QString& codice) {
        attiva();
        w->cmbTipo->setFocus();
        w->cmbTipo->setCurrentIndex(tipo);
        digita(w->txtCod, codice);
        QTest::keyClick(w->txtCod, Qt::Key_Tab);
    }
};

TEST_P(Spedizioni, Apertura) {
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Aspetto esteriore beni"));
    EXPECT_EQ(QApplication::focusWidget(), w->cmbTipo);
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    EXPECT_FALSE(w->cmbMezzo->isEnabled());
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Tipo di dato spedizione"));
}

// "7" becomes "07"; "0" and "a7" give an empty code, and the description sends the
// focus back with a beep.
TEST_P(Spedizioni, CodiceNormalizzato) {
    for (auto [digitato, atteso] : {std::pair{"7", "07"}, std::pair{"0", ""}, std::pair{"a7", ""}}) {
        const int beep = ui.beeps;
        carica(0, QString::fromLatin1(digitato));
        EXPECT_EQ(w->txtCod->text(), QString::fromLatin1(atteso)) << digitato;
        if (*atteso) {
            EXPECT_EQ(stato().tag, QStringLiteral("DATI")) << digitato;
            EXPECT_FALSE(w->cmbTipo->isEnabled());
            EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella"))) << "a new row";
            ui.answer(vbYes);
            strumento(QStringLiteral("mnuRipristina"));
            EXPECT_EQ(stato().tag, QString()) << "a code never stored is cleared";
        } else {
            EXPECT_EQ(ui.beeps, beep + 1) << digitato;
            EXPECT_EQ(QApplication::focusWidget(), w->txtCod) << digitato;
        }
    }
}

// Navigation runs across the record types; a stored type outside the four is
// shown with the key read-only; the last row of the table beeps.
TEST_P(Spedizioni, NavigazioneTraTipi) {
    carica(0, QStringLiteral("02"));
    EXPECT_EQ(w->txtDes->text(), QStringLiteral("Sfuso"));
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Causale trasporto"));
    EXPECT_EQ(w->txtCod->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtDes->text(), QStringLiteral("Vendita"));
    EXPECT_FALSE(w->cmbMezzo->isEnabled());
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->cmbTipo->currentIndex(), 0);
    EXPECT_EQ(w->txtCod->text(), QStringLiteral("02"));

    carica(3, QStringLiteral("01"));
    w->cmbTipo->setCurrentIndex(3);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("X"));
    EXPECT_EQ(w->txtDes->text(), QStringLiteral("Estraneo"));
    EXPECT_FALSE(w->cmbTipo->isEnabled());
    EXPECT_FALSE(w->txtCod->isEnabled());
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(ui.beeps, beep + 1);
    EXPECT_EQ(w->txtCod->text(), QStringLiteral("01"));
    // Saving writes the same row back; back in key entry the list has its four types.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("X"), QStringLiteral("01"), QStringLiteral("Descrizione")).toString(),
              QStringLiteral("Estraneo"));
    EXPECT_EQ(w->cmbTipo->count(), 4);
    EXPECT_EQ(w->cmbTipo->currentIndex(), 0);
}

// Cancella removes only the row of the selected type; the type stays selected.
TEST_P(Spedizioni, CancellaSoloIlTipo) {
    carica(1, QStringLiteral("1"));
    EXPECT_EQ(w->txtDes->text(), QStringLiteral("Vendita"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_TRUE(colonna(QStringLiteral("C"), QStringLiteral("01"), QStringLiteral("Codice")).isNull() ||
                colonna(QStringLiteral("C"), QStringLiteral("01"), QStringLiteral("Codice")).isEmpty());
    EXPECT_EQ(colonna(QStringLiteral("A"), QStringLiteral("01"), QStringLiteral("Descrizione")).toString(),
              QStringLiteral("Scatole"));
    EXPECT_EQ(w->cmbTipo->currentIndex(), 1);
    EXPECT_EQ(w->txtCod->text(), QString());
}

// The carrying party: enabled and stored for a means of transport only; choosing
// it marks the row as changed. A description of blanks is refused.
TEST_P(Spedizioni, MezzoDiTrasporto) {
    carica(2, QStringLiteral("01"));
    EXPECT_TRUE(w->cmbMezzo->isEnabled());
    EXPECT_EQ(w->cmbMezzo->currentIndex(), 2);
    EXPECT_FALSE(w->DatiModificati);
    w->cmbMezzo->setFocus();
    QTest::keyClick(w->cmbMezzo, Qt::Key_Up);
    EXPECT_EQ(w->cmbMezzo->currentIndex(), 1);
    EXPECT_TRUE(w->DatiModificati);
    ui.answer(vbYes);
    EXPECT_TRUE(w->close()) << "the question is asked; Yes saves and closes";
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("I dati sono stati modificati.\rVuoi salvare?"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Spedizioni"));
    EXPECT_EQ(colonna(QStringLiteral("M"), QStringLiteral("01"), QStringLiteral("Mezzo di trasporto")).toLong(), 1);
}

TEST_P(Spedizioni, NuovaRigaNonMezzo) {
    carica(3, QStringLiteral("05"));
    EXPECT_FALSE(w->cmbMezzo->isEnabled());
    digita(w->txtDes, QStringLiteral("   "));
    QTest::keyClick(w->txtDes, Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("La descrizione  e' un campo obbligatorio."));
    digita(w->txtDes, QStringLiteral("Assegnato"));
    QTest::keyClick(w->txtDes, Qt::Key_Return);
    EXPECT_EQ(colonna(QStringLiteral("P"), QStringLiteral("05"), QStringLiteral("Descrizione")).toString(),
              QStringLiteral("Assegnato"));
    EXPECT_EQ(colonna(QStringLiteral("P"), QStringLiteral("05"), QStringLiteral("Mezzo di trasporto")).toLong(), 0);
    EXPECT_EQ(w->cmbTipo->currentIndex(), 3) << "the next row keeps the type";
    EXPECT_EQ(w->txtCod->text(), QString());
}

RAVO_BOTH_KINDS(Spedizioni);

} // namespace
