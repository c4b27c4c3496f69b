// The journal-entry window's shell: opening refused without the company's
// journal parameters, the tools of key entry, clearing, and closing.
#include "PrimaNotaTest.h"
#include <QDate>

using namespace ravo;
using namespace ravo::test;

namespace {

class Finestra : public PrimaNotaTest {};

// Each missing piece of the company's set-up shows its message and the window
// does not stay open.
TEST_P(Finestra, AperturaRifiutata) {
    struct Caso { const char* sql; const char* messaggio; };
    const Caso casi[] = {
        {"DELETE FROM [Parametri Ravo]", "Mancano i dati nell'archivio Parametri azienda."},
        {"DELETE FROM [Riferimenti Contabili]", "Mancano i dati nell'archivio Riferimenti azienda."},
        {"UPDATE [Riferimenti Contabili] SET [CausStornoIvaInded] = NULL",
         "Causale storno IVA indetraibile non codificata in Tabella Riferimenti."},
    };
    for (const Caso& c : casi) {
        cn->BeginTrans();
        esegui(QString::fromUtf8(c.sql));
        ui.messages.clear();
        mostra();
        QApplication::processEvents();
        EXPECT_FALSE(w->Caricata()) << c.sql;
        EXPECT_FALSE(w->isVisible()) << c.sql;
        ASSERT_EQ(messaggi(), QStringList{QString::fromUtf8(c.messaggio)}) << c.sql;
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Prima nota"));
        w.reset();
        cn->RollbackTrans();
    }
}

// Key entry: only the three key fields, the tools of a window with no entry;
// the grids laid out with their 16 columns and the highest number shown.
TEST_P(Finestra, ModoChiave) {
    esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                          "[DareAvere], [DataRegistrazione]) VALUES ('00041', 'N', '001', 'D', ?)"),
           {Variant(QDate(2026, 3, 1))});
    apri();
    ASSERT_TRUE(w->Caricata());
    EXPECT_EQ(focus(), w->txtNumeroReg);
    EXPECT_FALSE(w->ModoDati());
    EXPECT_TRUE(w->txtNumeroReg->isEnabled());
    EXPECT_TRUE(w->txtDataReg->isEnabled());
    EXPECT_TRUE(w->txtCodCausale->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtDataDoc, w->txtNumeroDoc, w->txtCodValuta, w->txtDare,
                                                      w->txtNoteReg, w->cmdIns})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuNuovo")));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuRipristina")));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuPulisci")));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuImportFattureXML"))) << "its window is not in this build";
    // The import has its key all the same, told in its tip (Control+I closes the window).
    ActiveBarTool* importa = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuImportFattureXML"));
    EXPECT_EQ(importa->ShortCuts().value(0), QKeySequence(QStringLiteral("Alt+X")));
    EXPECT_EQ(importa->Caption(), QStringLiteral("Import fatture acquisto &XML"));
    EXPECT_TRUE(importa->ToolTipText().endsWith(QStringLiteral("(Alt+X)"))) << importa->ToolTipText().toStdString();
    EXPECT_FALSE(w->txtDataReg->KeyboardOpenCalendar());
    EXPECT_EQ(w->txtUltimoNumero->text(), QStringLiteral("00041"));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(),
              QStringLiteral(" Numero della registrazione da aprire (campo vuoto per nuova registrazione)."));
    EXPECT_EQ(w->vsMovimenti->Cols(), 16);
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(w->vsMovimenti->TextMatrix(0, 12), QStringLiteral(" Trasf. Sabeln"));
    EXPECT_TRUE(w->vsMovimenti->ColHidden(7));
    EXPECT_FALSE(w->vsMovimenti->ColHidden(6));
    EXPECT_EQ(w->vsIVA->TextMatrix(0, 0), QStringLiteral("C.I."));
    EXPECT_NEAR(w->vsIVA->ColWidth(7), 2230, 15);
    EXPECT_EQ(w->vsMovimenti->ColFormat(5), QStringLiteral("###,###,##0.00"));
}

// The number keeps only digits and is shown with five; the date is proposed in
// data entry only, and an emptied date is refused there and proposed again.
TEST_P(Finestra, NumeroEData) {
    apri();
    struct Caso { const char* digitato; const char* atteso; };
    for (const Caso& c : {Caso{"7", "00007"}, Caso{"0", ""}, Caso{"1a2", "00012"}, Caso{"abc", ""}}) {
        digita(w->txtNumeroReg, QString::fromUtf8(c.digitato));
        tab(w->txtNumeroReg);
        EXPECT_EQ(w->txtNumeroReg->text(), QString::fromUtf8(c.atteso)) << c.digitato;
        EXPECT_EQ(focus(), w->txtDataReg->txtData()) << c.digitato;
        // Key entry: never proposed.
        EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("__/__/____"));
        EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Data della registrazione da inserire o ricercare (F4 = Lista)"));
    }
    w->txtNumeroReg->setFocus();
    QApplication::processEvents();
    w->txtNumeroReg->clear();

    // Data entry: today, then the last saved date.
    modoDati();
    w->txtNoteReg->setFocus();
    w->txtDataReg->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDataReg->Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(w->bool_DatiModificati);
    w->txtNoteReg->setFocus();
    w->txtDataReg->SetText(QStringLiteral("__/__/____"));
    w->avar_UltimaDataRegistrazione = QStringLiteral("15/02/2026");
    w->txtDataReg->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("15/02/2026"));

    // Emptied: "Campo obbligatorio.", the focus stays and the date comes back.
    digitaBox(w->txtDataReg, QString());
    EXPECT_TRUE(w->bool_DatiModificati);
    w->txtDataReg->SetText(QStringLiteral("__/__/____"));
    ui.messages.clear();
    tab(w->txtDataReg->lineEdit());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.\nData reg.")});
    EXPECT_EQ(focus(), w->txtDataReg->txtData());
    EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("15/02/2026"));

    // A partial date is completed; a wrong one is refused by the date check.
    digitaBox(w->txtDataReg, QStringLiteral("0302"));
    tab(w->txtDataReg->lineEdit());
    EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("03/02/") + QString::number(QDate::currentDate().year()));
}

// Clearing leaves the grids with their headings, the neutral causal values,
// the highest number, zero totals, hidden labels and buttons.
TEST_P(Finestra, AzzeraCampi) {
    apri();
    riga(QStringLiteral("0601001"), QString(), QStringLiteral("000001"), QStringLiteral("C"));
    w->vsIVA->InsertRow(QStringList(16));
    w->lblNuovaReg->setVisible(true);
    w->cmdGenFatIntAut->setVisible(true);
    w->str_TipoRegistroIva = QStringLiteral("2");
    w->str_RegistroIVAProposto = QStringLiteral("03");
    w->arr_SottocontiPropostiDare[3] = Variant(QStringLiteral("*"));
    w->str_IndClientefornitore = QStringLiteral("C");
    w->int_IndSpesometro = 2;
    w->txtCodValuta->setText(QStringLiteral("01"));
    w->txtDare->setText(QStringLiteral("0601001"));
    w->stbStato->Panel(4)->setText(QStringLiteral("Variazione"));
    w->Azzera_Campi();
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(w->vsIVA->Rows(), 1);
    EXPECT_EQ(w->str_TipoRegistroIva, QStringLiteral("0"));
    EXPECT_EQ(w->str_OperativitaContabile, QStringLiteral("0"));
    EXPECT_EQ(w->str_TipoCausale, QString());
    EXPECT_EQ(w->str_RegistroIVAProposto, QStringLiteral("01"));
    EXPECT_EQ(vb::AsText(w->arr_SottocontiPropostiDare[3]), QString());
    EXPECT_EQ(w->str_IndClientefornitore, QString());
    EXPECT_EQ(w->int_IndSpesometro, 0);
    EXPECT_TRUE(w->txtCodValuta->text().isEmpty());
    EXPECT_TRUE(w->txtDare->text().isEmpty());
    EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->txtUltimoNumero->text(), QStringLiteral("00000"));
    EXPECT_TRUE(w->lblNuovaReg->isHidden());
    EXPECT_TRUE(w->cmdGenFatIntAut->isHidden());
    EXPECT_FALSE(w->cmdGenFatIntAut->isEnabled());
    EXPECT_TRUE(w->lblQuadratura->isHidden());
    EXPECT_EQ(w->txtTotali[0]->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->stbStato->Panel(4)->Text(), QString());
    EXPECT_FALSE(w->txtCliFor->isEnabled());
}

// Closing asks only with a number and changes; Cancel and Yes keep the window.
TEST_P(Finestra, Chiusura) {
    apri();
    digita(w->txtCodCausale, QStringLiteral("X"));   // a change, but no number
    w->txtCodCausale->clear();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(ui.messages.empty());

    apri();
    w->txtNumeroReg->setText(QStringLiteral("00005"));
    w->bool_DatiModificati = true;
    ui.answer(vbCancel);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(messaggi(), QStringList{QStringLiteral("Vuoi mantenere le modifiche?")});
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Prima nota - Dati modificati"));
    EXPECT_EQ(ui.messages[0].style, vbYesNoCancel + vbQuestion);
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
}

// In data entry the date is one more field: a click into it keeps what was typed
// worth the closing question. In key entry the date starts clean.
TEST_P(Finestra, ClicSullaDataInImmissione) {
    causale(QStringLiteral("G1"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
    apri();
    digitaBox(w->txtDataReg, QStringLiteral("20032026"));
    tab(w->txtDataReg->lineEdit());
    digita(w->txtCodCausale, QStringLiteral("G1"));
    tab(w->txtCodCausale);
    ASSERT_TRUE(w->NuovaRegistrazione());
    ASSERT_TRUE(w->bool_DatiModificati);
    QTest::mouseClick(w->txtDataReg->txtData(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(focus(), w->txtDataReg->txtData());
    EXPECT_TRUE(w->bool_DatiModificati);
    ui.messages.clear();
    ui.answer(vbCancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Vuoi mantenere le modifiche?")});
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());

    // Key entry: a change of the number alone is no change once the date is entered.
    apri();
    w->txtNumeroReg->setText(QStringLiteral("00005"));
    w->bool_DatiModificati = true;
    QTest::mouseClick(w->txtDataReg->txtData(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(w->bool_DatiModificati);
}

// Esc on a field closes the window through the closing question.
TEST_P(Finestra, EscChiude) {
    apri();
    QTest::keyClick(w->txtNumeroReg, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

// The dispatcher's factory gives a new window each time.
TEST_P(Finestra, NuovaIstanza) {
    apri();
    client::frmPrimaNota altra;
    altra.show();
    QApplication::processEvents();
    EXPECT_TRUE(altra.Caricata());
    EXPECT_NE(mrc::HandleFinestra(&altra), mrc::HandleFinestra(w.get()));
}

RAVO_BOTH_KINDS(Finestra);

} // namespace
