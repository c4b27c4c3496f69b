// The languages window: the one-digit key whose value 0 is no key, and the
// shape of the base on this window's fields.
#include "ReferenceTest.h"
#include "reference_tables/frmLingue.h"
#include <QLabel>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Lingue : public FinestraTest<frmLingue> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Lingue]"));
        esegui(QStringLiteral("INSERT INTO [Lingue] ([Codice], [Descrizione], [Note 1], [Note 2]) VALUES "
                              "('2', 'Inglese', 'UK', NULL), ('7', 'Tedesco', NULL, 'DE')"));
        apri();
    }
    QLineEdit* chiave() { return w->txtCodice; }
    QString descrizioneRegistrata(const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Lingue] WHERE [Codice] = ?"), {Variant(codice)}));
    }
};

// A key of value 0 (empty or "0") never loads: a beep and the focus back on the key.
TEST_P(Lingue, ChiaveZeroRifiutata) {
    for (const char* codice : {"", "0"}) {
        digita(chiave(), QString::fromUtf8(codice));
        const int beep = ui.beeps;
        QTest::keyClick(chiave(), Qt::Key_Tab);
        EXPECT_EQ(ui.beeps, beep + 1) << codice;
        EXPECT_EQ(QApplication::focusWidget(), chiave()) << codice;
        EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false})) << codice;
    }
    // One digit at most; letters and punctuation beep and are not typed.
    digita(chiave(), QStringLiteral("a3.9"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("3"));
    EXPECT_GE(ui.beeps, 4);
}

// A stored code loads with its notes; a new one saves under its code; moving
// from an empty key reaches the ends, and beyond them only beeps.
TEST_P(Lingue, CaricaSalvaENaviga) {
    digita(chiave(), QStringLiteral("2"));
    QTest::keyClick(chiave(), Qt::Key_Tab);
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Inglese"));
    EXPECT_EQ(w->txtNote1->text(), QStringLiteral("UK"));
    EXPECT_EQ(w->txtNote2->text(), QString());
    EXPECT_TRUE(w->txtNote1->isEnabled());
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Digitare la descrizione della lingua."));
    w->txtNote2->setFocus();
    QTest::keyClicks(w->txtNote2, QStringLiteral("Regno Unito"));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Digitare la descrizione della lingua."))
        << "the notes write no hint";
    QTest::keyClick(w->txtNote2, Qt::Key_Return);
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Note 2] FROM [Lingue] WHERE [Codice] = '2'"))),
              QStringLiteral("Regno Unito"));
    EXPECT_FALSE(w->txtNote1->isEnabled()) << "notes disabled in key entry";

    digita(chiave(), QStringLiteral("3"));
    QTest::keyClick(chiave(), Qt::Key_Tab);
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    EXPECT_EQ(w->txtDescrizione->text(), QString());
    QTest::keyClicks(w->txtDescrizione, QStringLiteral("Francese"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(descrizioneRegistrata(QStringLiteral("3")), QStringLiteral("Francese"));

    struct Passo { const char* strumento; const char* codice; bool beep; };
    for (const Passo& p : {Passo{"mnuSuccessivo", "7", false}, Passo{"mnuSuccessivo", "7", true},
                           Passo{"mnuPrecedente", "3", false}, Passo{"mnuPrecedente", "2", false},
                           Passo{"mnuPrecedente", "2", true}}) {
        const int beep = ui.beeps;
        strumento(QString::fromUtf8(p.strumento));
        EXPECT_EQ(chiave()->text(), QString::fromUtf8(p.codice)) << p.strumento;
        EXPECT_EQ(ui.beeps > beep, p.beep) << p.strumento << " " << p.codice;
    }
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Inglese"));
}

// The mandatory description, and the code of a language stored meanwhile elsewhere.
TEST_P(Lingue, ObbligatoriECodiceGiaUtilizzato) {
    digita(chiave(), QStringLiteral("5"));
    QTest::keyClick(chiave(), Qt::Key_Tab);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("La descrizione e' un campo obbligatorio."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Lingue"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtDescrizione);

    QTest::keyClicks(w->txtDescrizione, QStringLiteral("Spagnolo"));
    openAgain()->Execute(QStringLiteral("INSERT INTO [Lingue] ([Codice], [Descrizione]) VALUES ('5', 'Russo')"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Spagnolo"));
    EXPECT_EQ(descrizioneRegistrata(QStringLiteral("5")), QStringLiteral("Russo"));
}

// Linked from a customer's language field: "0" or nothing waits in key entry
// with a beep; a stored code loads at once and Ritorno hands it back.
TEST_P(Lingue, AperturaCollegata) {
    w.reset();
    Padre padre;
    for (const char* codice : {"0", ""}) {
        const int beep = ui.beeps;
        apriCollegata(padre, QString::fromUtf8(codice));
        EXPECT_GT(ui.beeps, beep) << codice;
        EXPECT_EQ(stato().tag, QString()) << codice;
        EXPECT_EQ(QApplication::focusWidget(), chiave()) << codice;
        EXPECT_TRUE(w->close());
    }
    padre.campo->clear();
    apriCollegata(padre, QStringLiteral("7"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Lingue"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Tedesco"));
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("7"));
    EXPECT_TRUE(padre.isEnabled());
}

// A click on "Codice lingua" opens the list; the chosen language loads at once.
TEST_P(Lingue, EtichettaApreLaLista) {
    Lista l;
    rispondiLista(&l, 2);
    QTest::mouseClick(w->lblCod, Qt::LeftButton);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca lingue"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("7"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Tedesco"));
}

RAVO_BOTH_KINDS(Lingue);

} // namespace
