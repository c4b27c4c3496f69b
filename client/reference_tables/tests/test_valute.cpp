// The currencies window: the two-digit key read from its leading digits, the
// rate shown rounded yet stored whole, the date box, and the fields that mark
// the row as changed.
#include "ReferenceTest.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "reference_tables/frmValute.h"
#include <QCheckBox>
#include <QDate>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Valute : public FinestraTest<frmValute> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimaliCambi = mrc::Decimali_Cambi;
        mrc::Decimali_Cambi = 2;
        esegui(QStringLiteral("DELETE FROM [Valute]"));
        esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
                              "[Numero decimali valuta], [Flag valuta EMU], [Data cambio]) VALUES "
                              "('01', 'Dollaro USA', 'USD', 1.23456789, 2, 0, NULL)"));
        esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
                              "[Numero decimali valuta], [Flag valuta EMU], [Data cambio]) VALUES "
                              "('05', 'Marco tedesco', 'DEM', 1.95583, 2, 1, ?)"),
               {Variant(QDate(2001, 12, 31))});
        apri();
    }
    void TearDown() override {
        mrc::Decimali_Cambi = m_decimaliCambi;
        FinestraTest::TearDown();
    }
    Variant colonna(const QString& codice, const QString& nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Valute] WHERE [Codice Valuta] = ?").arg(nome),
                          {Variant(codice)});
    }
    void carica(const QString& codice) {
        digita(w->txtCodice, codice);
        QTest::keyClick(w->txtCodice, Qt::Key_Tab);
    }
    // Types into a composite box (the rate or the date) after emptying it.
    void digitaBox(CampoComposto* box, const QString& testo) {
        attiva();
        QLineEdit* e = box->lineEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, testo);
    }
    qint16 m_decimaliCambi = 0;
};

// The key keeps the value of its leading digits as two digits; a value of 0
// empties it, and the description then beeps and sends the focus back.
TEST_P(Valute, ChiaveNormalizzata) {
    struct Caso { const char* digitato; const char* atteso; };
    for (const Caso& c : {Caso{"5", "05"}, Caso{"12", "12"}, Caso{"5x", "05"}, Caso{"AB", ""}, Caso{"0", ""},
                          Caso{"00", ""}}) {
        digita(w->txtCodice, QString::fromUtf8(c.digitato));
        const int beep = ui.beeps;
        QTest::keyClick(w->txtCodice, Qt::Key_Tab);
        EXPECT_EQ(w->txtCodice->text(), QString::fromUtf8(c.atteso)) << c.digitato;
        if (*c.atteso) {
            EXPECT_EQ(stato().tag, QStringLiteral("DATI")) << c.digitato;
            ui.answer(vbYes);
            strumento(QStringLiteral("mnuRipristina"));
            ui.answer(vbYes);
            w->txtCodice->setEnabled(true);
            w->Azzera_Campi();
            w->txtCodice->setFocus();
        } else {
            EXPECT_EQ(ui.beeps, beep + 1) << c.digitato;
            EXPECT_EQ(QApplication::focusWidget(), w->txtCodice) << c.digitato;
            EXPECT_EQ(stato().tag, QString()) << c.digitato;
        }
    }
}

// A stored row shows its rate with the company's rate decimals and its date;
// changing only the description keeps every digit of the rate and the Null date.
TEST_P(Valute, CaricaESalvaSenzaArrotondareIlCambio) {
    carica(QStringLiteral("1"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Dollaro USA"));
    EXPECT_EQ(w->txtSimbolo->text(), QStringLiteral("USD"));
    EXPECT_EQ(w->txtDecimali->text(), QStringLiteral("2"));
    EXPECT_FALSE(w->chkValutaEmu->isChecked());
    EXPECT_EQ(w->txtCambioDiretto->Text(), QStringLiteral("1,23"));
    EXPECT_EQ(w->txtDataCambio->Text(), QStringLiteral("__/__/____"));
    EXPECT_FALSE(w->DatiModificati);

    QTest::keyClick(w->txtDescrizione, Qt::Key_End);
    QTest::keyClicks(w->txtDescrizione, QStringLiteral(" $"));
    // Passing through the rate and the date changes nothing of theirs.
    w->txtCambioDiretto->lineEdit()->setFocus();
    QTest::keyClick(w->txtCambioDiretto->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->txtDataCambio->txtData());
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(stato().tag, QString());
    EXPECT_EQ(colonna(QStringLiteral("01"), QStringLiteral("Descrizione valuta")).toString(),
              QStringLiteral("Dollaro USA $"));
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("01"), QStringLiteral("Cambio")).toDouble(), 1.23456789);
    EXPECT_TRUE(colonna(QStringLiteral("01"), QStringLiteral("Data cambio")).isNull());

    carica(QStringLiteral("05"));
    EXPECT_TRUE(w->chkValutaEmu->isChecked());
    EXPECT_EQ(w->txtCambioDiretto->Text(), QStringLiteral("1,96"));
    EXPECT_EQ(w->txtDataCambio->Text(), QStringLiteral("31/12/2001"));
}

// Typed values: a rate shown with thousands points, a date completed from its day and
// month, an impossible date refused on leaving; an empty rate and decimals are
// stored as 0, an empty date as Null.
TEST_P(Valute, ValoriDigitati) {
    carica(QStringLiteral("7"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    QTest::keyClicks(w->txtDescrizione, QStringLiteral("Yen"));
    digitaBox(w->txtCambioDiretto, QStringLiteral("1234,5"));
    QTest::keyClick(w->txtCambioDiretto->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(w->txtCambioDiretto->Text(), QStringLiteral("1.234,50"));

    digitaBox(w->txtDataCambio, QStringLiteral("31022024"));
    const int beep = ui.beeps;
    QTest::keyClick(w->txtDataCambio->txtData(), Qt::Key_Tab);
    EXPECT_GT(ui.beeps, beep) << "31/02/2024 is no date";
    EXPECT_EQ(QApplication::focusWidget(), w->txtDataCambio->txtData());
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI")) << "nothing saved with a wrong date";

    // "3/4" fills the mask as "3_/4_/____": read up to its first place-holder it is no date.
    digitaBox(w->txtDataCambio, QStringLiteral("3/4"));
    const int beepParziale = ui.beeps;
    QTest::keyClick(w->txtDataCambio->txtData(), Qt::Key_Tab);
    EXPECT_GT(ui.beeps, beepParziale);
    EXPECT_EQ(QApplication::focusWidget(), w->txtDataCambio->txtData());
    digitaBox(w->txtDataCambio, QStringLiteral("0304"));
    QTest::keyClick(w->txtDataCambio->txtData(), Qt::Key_Tab);
    const QString completa = QStringLiteral("03/04/%1").arg(QDate::currentDate().year());
    EXPECT_EQ(w->txtDataCambio->Text(), completa);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(stato().tag, QString());
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("07"), QStringLiteral("Cambio")).toDouble(), 1234.5);
    EXPECT_EQ(colonna(QStringLiteral("07"), QStringLiteral("Data cambio")).toDate().date(),
              QDate(QDate::currentDate().year(), 4, 3));

    carica(QStringLiteral("8"));
    QTest::keyClicks(w->txtDescrizione, QStringLiteral("Sterlina"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("08"), QStringLiteral("Cambio")).toDouble(), 0.0);
    EXPECT_EQ(colonna(QStringLiteral("08"), QStringLiteral("Numero decimali valuta")).toDouble(), 0.0);
    EXPECT_FALSE(vb::CBool(colonna(QStringLiteral("08"), QStringLiteral("Flag valuta EMU"))));
    EXPECT_TRUE(colonna(QStringLiteral("08"), QStringLiteral("Data cambio")).isNull());
}

// Every field the user can change marks the row, so leaving it asks.
TEST_P(Valute, OgniCampoSegnaLeModifiche) {
    struct Caso { const char* campo; std::function<void(Valute&)> modifica; };
    const std::vector<Caso> casi = {
        {"txtDescrizione", [](Valute& t) { QTest::keyClicks(t.w->txtDescrizione, QStringLiteral("x")); }},
        {"txtSimbolo", [](Valute& t) { t.digita(t.w->txtSimbolo, QStringLiteral("$")); }},
        {"txtDecimali", [](Valute& t) { t.digita(t.w->txtDecimali, QStringLiteral("3")); }},
        {"chkValutaEmu", [](Valute& t) { QTest::mouseClick(t.w->chkValutaEmu, Qt::LeftButton); }},
        {"txtCambioDiretto", [](Valute& t) { t.digitaBox(t.w->txtCambioDiretto, QStringLiteral("2")); }},
        {"txtDataCambio", [](Valute& t) { t.digitaBox(t.w->txtDataCambio, QStringLiteral("01012020")); }},
    };
    for (const Caso& c : casi) {
        carica(QStringLiteral("01"));
        ASSERT_FALSE(w->DatiModificati) << c.campo;
        c.modifica(*this);
        EXPECT_TRUE(w->DatiModificati) << c.campo;
        ui.answer(vbYes);
        strumento(QStringLiteral("mnuRipristina"));
        ui.answer(vbYes);
        strumento(QStringLiteral("mnuNuovo"));
        ASSERT_EQ(stato().tag, QString()) << c.campo;
    }
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("01"), QStringLiteral("Cambio")).toDouble(), 1.23456789);
}

// Opened linked with a code: the row at once, Ritorno hands the code back.
TEST_P(Valute, AperturaCollegata) {
    w.reset();
    Padre padre;
    apriCollegata(padre, QStringLiteral("05"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Valute"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Marco tedesco"));
    padre.campo->clear();
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("05"));
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_DOUBLE_EQ(colonna(QStringLiteral("05"), QStringLiteral("Cambio")).toDouble(), 1.95583);
}

RAVO_BOTH_KINDS(Valute);

} // namespace
