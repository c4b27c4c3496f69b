// The journal-entry header: causal code, currency and rate, row causal, and the
// list of a day's registrations.
#include "PrimaNotaTest.h"
#include "controls/FormRegistry.h"
#include <QDate>
#include <QDialog>
#include <QTimer>

using namespace ravo;
using namespace ravo::test;

namespace {

class Testata : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Valute]"));
        esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
                              "[Numero decimali valuta]) VALUES ('01', 'Dollaro USA', 'USD', 1.1, 2), "
                              "('02', 'Yen', 'JPY', 160.5, 0), ('03', 'Dinaro', 'KWD', 0.33, 3)"));
        apri();
    }
};

// A causal typed in lower case is found and upper-cased; an unknown one keeps
// the focus without a message. The causal opens the document date.
TEST_P(Testata, CodiceCausale) {
    causale(QStringLiteral("ZZ"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))}});
    digitaBox(w->txtDataReg, QStringLiteral("10032026"));
    tab(w->txtDataReg->lineEdit());
    EXPECT_EQ(focus(), w->txtCodCausale);
    EXPECT_FALSE(w->txtDataDoc->isEnabled());
    ui.messages.clear();
    const int beeps = ui.beeps;
    digita(w->txtCodCausale, QStringLiteral("QQ"));
    EXPECT_TRUE(w->txtDataDoc->isEnabled());
    EXPECT_TRUE(w->bool_DatiModificati);
    tab(w->txtCodCausale);
    EXPECT_EQ(focus(), w->txtCodCausale);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, beeps);
    w->txtCodCausale->clear();
    EXPECT_FALSE(w->txtDataDoc->isEnabled());

    // F3 without the causal window in this build only beeps.
    QTest::keyClick(w->txtCodCausale, Qt::Key_F3);
    EXPECT_EQ(ui.beeps, beeps + 1);

    // Entering the causal with no date sends the focus back to the date.
    w->txtDataReg->SetText(QStringLiteral("__/__/____"));
    w->txtNumeroReg->setFocus();
    w->txtCodCausale->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(focus(), w->txtDataReg->txtData());
    EXPECT_EQ(ui.beeps, beeps + 2);

    // Lower case found and upper-cased; leaving it starts the registration.
    digitaBox(w->txtDataReg, QStringLiteral("10032026"));
    tab(w->txtDataReg->lineEdit());
    digita(w->txtCodCausale, QStringLiteral("zz"));
    tab(w->txtCodCausale);
    EXPECT_EQ(w->txtCodCausale->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(focus(), w->txtDataDoc->txtData());
    EXPECT_TRUE(w->NuovaRegistrazione());
}

// The last causal saved is proposed in an empty causal box.
TEST_P(Testata, CausaleProposta) {
    w->avar_UltimaCausale = QStringLiteral("01");
    digitaBox(w->txtDataReg, QStringLiteral("10032026"));
    tab(w->txtDataReg->lineEdit());
    EXPECT_EQ(w->txtCodCausale->text(), QStringLiteral("01"));
}

// Currency: "1" becomes "01"; the same code keeps a typed rate; another code
// replaces the rate, moves to it and sets the decimals; an unknown code and an
// empty one restore the account currency's.
TEST_P(Testata, Valuta) {
    modoDati();
    digita(w->txtCodValuta, QStringLiteral("1"));
    tab(w->txtCodValuta);
    EXPECT_EQ(w->txtCodValuta->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtDesValuta->text(), QStringLiteral("Dollaro USA"));
    EXPECT_EQ(w->txtSimValuta->text(), QStringLiteral("USD"));
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,10000"));
    EXPECT_TRUE(w->txtCambio->isEnabled());
    EXPECT_EQ(focus(), w->txtCambio->lineEdit());

    // A typed rate survives leaving the unchanged code.
    w->txtCambio->SetText(QStringLiteral("1,25000"));
    w->txtCodValuta->setFocus();
    QApplication::processEvents();
    tab(w->txtCodValuta);
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,25000"));

    struct Caso { const char* codice; int decimali; const char* formato; };
    for (const Caso& c : {Caso{"02", 0, "###,###,###,###,##0"}, Caso{"03", 3, "###,###,###,###,##0.000"}}) {
        digita(w->txtCodValuta, QString::fromUtf8(c.codice));
        tab(w->txtCodValuta);
        EXPECT_EQ(focus(), w->txtCambio->lineEdit()) << c.codice;
        EXPECT_EQ(w->txtImporto->Decimali(), c.decimali) << c.codice;
        EXPECT_EQ(w->txtImponibile->Decimali(), c.decimali) << c.codice;
        EXPECT_EQ(w->vsMovimenti->ColFormat(5), QString::fromUtf8(c.formato)) << c.codice;
        EXPECT_EQ(w->vsIVA->ColFormat(2), QString::fromUtf8(c.formato)) << c.codice;
        EXPECT_EQ(w->vsIVA->ColFormat(5), QString::fromUtf8(c.formato)) << c.codice;
    }

    ui.messages.clear();
    digita(w->txtCodValuta, QStringLiteral("09"));
    tab(w->txtCodValuta);
    ASSERT_EQ(messaggi(), QStringList{QStringLiteral("Codice valuta non in archivio.")});
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Prima nota - Codice valuta"));
    EXPECT_EQ(focus(), w->txtCodValuta);
    EXPECT_EQ(w->txtImporto->Decimali(), 2);
    EXPECT_EQ(w->vsMovimenti->ColFormat(5), QStringLiteral("###,###,###,###,##0.00"));

    digita(w->txtCodValuta, QString());
    tab(w->txtCodValuta);
    EXPECT_TRUE(w->txtDesValuta->text().isEmpty());
    EXPECT_FALSE(w->txtCambio->isEnabled());
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,00000"));
    EXPECT_EQ(w->txtImporto->Decimali(), 2);
}

// Letters in the currency open the list searched by description; the chosen
// code is then validated.
TEST_P(Testata, ValutaConLettere) {
    modoDati();
    Lista lista;
    rispondiLista(&lista, 1);
    digita(w->txtCodValuta, QStringLiteral("Ye"));
    tab(w->txtCodValuta);
    EXPECT_TRUE(lista.sql.contains(QStringLiteral("Like '%Ye%'"))) << lista.sql.toStdString() << lista.titolo.toStdString();
    EXPECT_EQ(w->txtCodValuta->text(), QStringLiteral("02"));
    EXPECT_EQ(w->txtDesValuta->text(), QStringLiteral("Yen"));
    EXPECT_FALSE(mfc::RicercaF4InCorso);
}

// The row causal: the header's causal proposed when an account is typed; a
// customer row without its code refused; the transfer causal refused by hand.
TEST_P(Testata, CausaleRiga) {
    modoDati();
    w->txtCodCausale->setText(QStringLiteral("01"));
    w->txtCausale->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->txtCausale->text().isEmpty());
    w->txtDare->setText(QStringLiteral("0802001"));
    w->txtNoteReg->setFocus();
    w->txtCausale->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtCausale->text(), QStringLiteral("01"));

    digita(w->txtCausale, QStringLiteral("ab"));
    tab(w->txtCausale);
    EXPECT_EQ(w->txtCausale->text(), QStringLiteral("AB"));

    ui.messages.clear();
    digita(w->txtCausale, w->str_CausStornoIvaInded.toLower());
    tab(w->txtCausale);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Causale Storno IVA indetraibile non utilizzabile manualmente.")});
    EXPECT_EQ(focus(), w->txtCausale);
    w->txtCausale->clear();

    struct Caso { const char* tipo; const char* messaggio; };
    for (const Caso& c : {Caso{"C", "Codice cliente obbligatorio."}, Caso{"F", "Codice fornitore obbligatorio."}}) {
        ui.messages.clear();
        w->txtNoteReg->setFocus();
        w->str_IndClientefornitore = QString::fromUtf8(c.tipo);
        mfc::AbilitaControllo(w->txtCliFor);
        w->txtCausale->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(messaggi(), QStringList{QString::fromUtf8(c.messaggio)}) << c.tipo;
        EXPECT_EQ(focus(), w->txtCliFor) << c.tipo;
    }
}

// F4 in the date lists that day's registrations in key entry; an empty date is
// refused; closing the list without a choice leaves the number empty.
TEST_P(Testata, ListaRegistrazioni) {
    esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                          "[DareAvere], [DataRegistrazione], [CodiceCausale]) VALUES "
                          "('00003', 'N', '001', 'D', ?, '01'), ('00004', 'N', '001', 'D', ?, '01')"),
           {Variant(QDate(2026, 3, 10)), Variant(QDate(2026, 3, 11))});
    w->txtDataReg->lineEdit()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w->txtDataReg->lineEdit(), Qt::Key_F4);
    EXPECT_EQ(messaggi(),
              QStringList{QStringLiteral("Indicare la data per cui visualizzare le registrazioni di prima nota.")});

    Lista lista;
    rispondiLista(&lista, Esc);
    digitaBox(w->txtDataReg, QStringLiteral("100326"));
    QTest::keyClick(w->txtDataReg->lineEdit(), Qt::Key_F4);
    EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("10/03/2026"));
    ASSERT_EQ(lista.righe.size(), 1u) << lista.sql.toStdString();
    EXPECT_EQ(lista.righe[0][0], QStringLiteral("00003"));
    EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());

    Lista seconda;
    rispondiLista(&seconda, 1);
    attiva();
    QTest::keyClick(w->txtDataReg->lineEdit(), Qt::Key_F4);
    EXPECT_EQ(seconda.righe.size(), 1u) << seconda.sql.toStdString() << messaggi().join(QStringLiteral(" # ")).toStdString();
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00003"));
    EXPECT_FALSE(mfc::RicercaF4InCorso);
}

// F3 opens the posting-causal window on the typed code, upper-cased; the code
// confirmed there comes back, a window closed without confirming empties the box.
TEST_P(Testata, NuovaCausaleConF3) {
    struct Ripristino {
        ~Ripristino() { FormRegistry::Unregister(QStringLiteral("frmCausaleContabile")); }
    } ripristino;
    auto conferma = std::make_shared<bool>(true);
    auto ricevuto = std::make_shared<QString>();
    FormRegistry::Register(QStringLiteral("frmCausaleContabile"), [conferma, ricevuto] {
        auto* d = new QDialog;
        auto* chiave = new QLineEdit(d);
        chiave->setObjectName(QStringLiteral("txtCodiceCausale"));
        QTimer::singleShot(0, d, [d, chiave, conferma, ricevuto] {
            *ricevuto = chiave->text() + (d->property("FocusDescrizione").toBool() ? QStringLiteral("+") : QString());
            d->setProperty("premutoOk", *conferma);
            d->setProperty("CausaleAttiva", QStringLiteral("NW"));
            d->accept();
        });
        return d;
    });
    digitaBox(w->txtDataReg, QStringLiteral("10032026"));
    tab(w->txtDataReg->lineEdit());
    digita(w->txtCodCausale, QStringLiteral("nw"));
    QTest::keyClick(w->txtCodCausale, Qt::Key_F3);
    EXPECT_EQ(*ricevuto, QStringLiteral("NW+"));
    EXPECT_EQ(w->txtCodCausale->text(), QStringLiteral("NW"));
    *conferma = false;
    attiva();
    QTest::keyClick(w->txtCodCausale, Qt::Key_F3);
    EXPECT_TRUE(w->txtCodCausale->text().isEmpty());
}

RAVO_BOTH_KINDS(Testata);

} // namespace
