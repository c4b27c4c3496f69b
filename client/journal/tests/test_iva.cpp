// The journal-entry VAT rows: tax and difference, the code and counter-account
// checks, where a row goes, what a change keeps, removal, the frame's state and
// the extraction dialog of receipts with VAT separation.
#include "PrimaNotaTest.h"
#include "fields/tests/RispostaLista.h"
#include "client/journal/frmScorporoIva.h"
#include <QDir>
#include <QLineEdit>
#include <QTimer>

using namespace ravo;
using namespace ravo::test;

namespace {

// Acts on the next extraction dialog once it is shown (ok: confirm, else cancel).
void rispondiScorporo(QString* totale, const QString& digitato, bool ok) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* d = qobject_cast<client::frmScorporoIva*>(QApplication::activeModalWidget());
        if (!d) {
            if (++*tentativi > 1000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no extraction dialog opened";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (totale) *totale = d->txtTotale->Text();
        if (!digitato.isNull()) d->txtTotale->SetText(digitato);
        if (ok) d->cmdOk->click();
        else d->cmdCancel->click();
    });
    timer->start();
}

class Iva : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Codici Iva]"));
        esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                              "[Percentuale indetraibilità]) VALUES ('022', 22, 'Iva 22%', 0), "
                              "('050', 10, 'Iva 10% indetraibile a meta', 50), ('004', 4, 'Iva 4%', 0)"));
        esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                              "VALUES ('97', '01', '001', 'Costi indeducibili'), ('97', '01', '002', 'Altri costi')"));
        esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Numero decimali valuta]) "
                              "VALUES ('ZZ0', 'Zero decimali', 0), ('ZZ3', 'Tre decimali', 3)"));
        apri();
        modoDati();
        w->arr_GruppiContiClienti[1] = QStringLiteral("0601");
        w->str_TipoRegistroIva = QStringLiteral("2");
        w->AbilitaCampiIva();
    }
    // A row in the fields as the code's validation leaves it, then inserted.
    void inserisci(const QString& codice, const QString& imponibile, const QString& conto = {}) {
        w->txtCodIva->setText(codice);
        bool cancel = false;
        w->txtCodIva_Validate(cancel);
        ASSERT_FALSE(cancel);
        w->txtImponibile->SetText(imponibile);
        w->CalcolaImposta();
        w->CalcolaDifferenzaIva();
        w->txtContoIndeducibile->setText(conto);
        w->cmdInsIva_Click();
    }
    QStringList colonna(int c) const {
        QStringList l;
        for (int r = 1; r < w->vsIVA->Rows(); ++r) l << w->vsIVA->TextMatrix(r, c);
        return l;
    }
    void seleziona(int riga) {
        for (int r = 1; r < w->vsIVA->Rows(); ++r) w->vsIVA->setIsSelected(r, false);
        if (riga > 0) {
            w->vsIVA->setRow(riga);
            w->vsIVA->setIsSelected(riga, true);
        }
    }
    void quattroRighe() {
        for (const char* i : {"1,00", "2,00", "3,00", "4,00"}) inserisci(QStringLiteral("022"), QString::fromLatin1(i));
    }
};

// Tax from taxable amount and rate, rounded by the currency's decimals; the
// difference shows a typed tax without correcting it.
TEST_P(Iva, ImpostaEDifferenza) {
    struct Caso {
        const char *valuta, *imponibile, *aliquota, *imposta, *digitata, *differenza;
    };
    const Caso casi[] = {
        {"", "100,00", "22,00", "22,00", nullptr, "0,00"},
        {"", "100,00", "22,00", "22,00", "22,01", "0,01"},
        {"", "10,25", "22,00", "2,26", nullptr, "0,01"},     // 2,255: half a cent goes up
        {"ZZ0", "100", "22,00", "22", nullptr, "0"},
        {"ZZ0", "7", "10,00", "1", nullptr, "0"},
        {"ZZ3", "10,255", "22,00", "2,256", nullptr, "0,000"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.valuta) + " " + c.imponibile + " " + (c.digitata ? c.digitata : ""));
        w->txtCodValuta->setText(QString::fromLatin1(c.valuta));
        w->txtAliquota->setText(QString::fromLatin1(c.aliquota));
        w->txtImponibile->SetText(QString::fromLatin1(c.imponibile));
        w->CalcolaImposta();
        EXPECT_EQ(w->txtImposta->Text(), QString::fromLatin1(c.imposta));
        if (c.digitata) w->txtImposta->SetText(QString::fromLatin1(c.digitata));
        w->CalcolaDifferenzaIva();
        EXPECT_EQ(w->txtDifferenzaIva->text(), QString::fromLatin1(c.differenza));
        if (c.digitata) { EXPECT_EQ(w->txtImposta->Text(), QString::fromLatin1(c.digitata)) << "a typed tax stays"; }
    }
}

// Leaving the code: "000" format, the code's values, the counter account opened
// only for a non-deductible share, refusals that keep the focus, an empty code
// clearing every field.
TEST_P(Iva, ValidazioneCodice) {
    digita(w->txtCodIva, QStringLiteral("22"));
    tab(w->txtCodIva);
    EXPECT_EQ(w->txtCodIva->text(), QStringLiteral("022"));
    EXPECT_EQ(w->txtAliquota->text(), QStringLiteral("22,00"));
    EXPECT_EQ(w->txtND->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->txtDescr->text(), QStringLiteral("Iva 22%"));
    EXPECT_FALSE(w->txtContoIndeducibile->isEnabled());
    EXPECT_TRUE(messaggi().isEmpty());

    for (const char* errato : {"99", "AB"}) {
        ui.messages.clear();
        digita(w->txtCodIva, QString::fromLatin1(errato));
        tab(w->txtCodIva);
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice iva inesistente.")}) << errato;
        EXPECT_EQ(focus(), w->txtCodIva) << errato;
    }
    EXPECT_EQ(w->txtCodIva->text(), QStringLiteral("AB")) << "letters are kept, not listed";

    // A non-deductible share only on purchases.
    w->str_TipoRegistroIva = QStringLiteral("1");
    ui.messages.clear();
    w->txtCodIva->setText(QStringLiteral("50"));
    bool cancel = false;
    w->txtCodIva_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(messaggi(),
              QStringList{QStringLiteral("Impossibile introdurre iva indetraibile se non è una Fattura di Acquisto.")});
    w->str_TipoRegistroIva = QStringLiteral("2");
    w->txtCodIva_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(w->txtND->text(), QStringLiteral("50,00"));
    EXPECT_TRUE(w->txtContoIndeducibile->isEnabled());
    w->txtContoIndeducibile->setText(QStringLiteral("9701001"));
    w->str_DescrizioneContoIndeducibile = QStringLiteral("Costi indeducibili");

    // Back to a code without share: the counter account closes and is forgotten.
    w->txtCodIva->setText(QStringLiteral("004"));
    w->txtCodIva_Validate(cancel);
    EXPECT_FALSE(w->txtContoIndeducibile->isEnabled());
    EXPECT_TRUE(w->txtContoIndeducibile->text().isEmpty());
    EXPECT_TRUE(w->str_DescrizioneContoIndeducibile.isEmpty());

    // An empty code clears the fields without a message.
    w->txtImponibile->SetText(QStringLiteral("100,00"));
    w->str_Stringa10indicatoriIva = QStringLiteral("R");
    ui.messages.clear();
    w->txtCodIva->clear();
    w->txtCodIva_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(messaggi().isEmpty());
    for (QLineEdit* e : {w->txtAliquota, w->txtND, w->txtDescr, w->txtDifferenzaIva}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(w->txtImponibile->Text().isEmpty());
    EXPECT_TRUE(w->str_Stringa10indicatoriIva.isEmpty());
}

// The counter account: no customer or supplier account, an unknown one reported,
// a short or dotted code opens the list and the chosen key loses its dots.
TEST_P(Iva, ContoIndeducibile) {
    w->txtCodIva->setText(QStringLiteral("050"));
    bool cancel = false;
    w->txtCodIva_Validate(cancel);
    ASSERT_TRUE(w->txtContoIndeducibile->isEnabled());

    w->txtContoIndeducibile->setText(QStringLiteral("0601001"));
    w->txtContoIndeducibile_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral(
                              "Impossibile inserire un Sottoconto Clienti/Fornitori nella Contropartita IVA Indetraibile")});

    w->txtContoIndeducibile->setText(QStringLiteral("9701001"));
    w->txtContoIndeducibile_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(w->str_DescrizioneContoIndeducibile, QStringLiteral("Costi indeducibili"));

    ui.messages.clear();
    w->txtContoIndeducibile->setText(QStringLiteral("9709999"));
    w->txtContoIndeducibile_Validate(cancel);
    EXPECT_TRUE(cancel) << "an unknown account is refused";
    EXPECT_FALSE(ui.messages.empty());

    // Digits list by code: the chosen key loses its dots.
    Lista lista;
    rispondiLista(&lista, 1);
    w->txtContoIndeducibile->setText(QStringLiteral("9701"));
    w->txtContoIndeducibile_Validate(cancel);
    QApplication::processEvents();
    EXPECT_FALSE(lista.righe.empty());
    EXPECT_EQ(w->txtContoIndeducibile->text(), QStringLiteral("9701001"));
    EXPECT_EQ(w->str_DescrizioneContoIndeducibile, QStringLiteral("Costi indeducibili"));
    EXPECT_FALSE(mfc::RicercaF4InCorso);
    // A dotted code is no code: it opens the list, and leaving it empty empties the field.
    for (const char* filtro : {"97.01", "97.01.002"}) {
        Lista puntato;
        rispondiLista(&puntato, Esc);
        w->txtContoIndeducibile->setText(QString::fromLatin1(filtro));
        w->txtContoIndeducibile_Validate(cancel);
        QApplication::processEvents();
        EXPECT_FALSE(puntato.sql.isEmpty()) << filtro;
        EXPECT_TRUE(w->txtContoIndeducibile->text().isEmpty()) << filtro;
        EXPECT_FALSE(mfc::RicercaF4InCorso);
    }
}

// Insert: after the selected row, at the end with the last or none selected;
// the new row alone selected. The row checks come first.
TEST_P(Iva, PosizioniInserimento) {
    struct Caso {
        int selezionata;
        QStringList attesa;
        int nuova;
    };
    const Caso casi[] = {
        {2, {"1,00", "2,00", "9,00", "3,00", "4,00"}, 3},
        {4, {"1,00", "2,00", "3,00", "4,00", "9,00"}, 5},
        {0, {"1,00", "2,00", "3,00", "4,00", "9,00"}, 5},
        {1, {"1,00", "9,00", "2,00", "3,00", "4,00"}, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.selezionata);
        w->vsIVA->setRows(1);
        quattroRighe();
        seleziona(c.selezionata);
        w->bool_DatiModificati = false;
        inserisci(QStringLiteral("022"), QStringLiteral("9,00"));
        EXPECT_EQ(colonna(2), c.attesa);
        EXPECT_EQ(w->vsIVA->SelectedRows(), std::vector<int>{c.nuova});
        EXPECT_EQ(w->vsIVA->Row(), c.nuova);
        EXPECT_TRUE(w->bool_DatiModificati);
        EXPECT_TRUE(w->txtCodIva->text().isEmpty());
    }
    EXPECT_EQ(colonna(3)[1], QStringLiteral("1,98"));

    // Nothing inserted without a code, or without the counter account of a share.
    const int righe = w->vsIVA->Rows();
    ui.messages.clear();
    w->cmdInsIva_Click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->vsIVA->Rows(), righe);
    w->txtCodIva->setText(QStringLiteral("050"));
    bool cancel = false;
    w->txtCodIva_Validate(cancel);
    w->cmdInsIva_Click();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice Contropartita obbligatorio.")});
    EXPECT_EQ(w->vsIVA->Rows(), righe);
    w->cmdVarIva_Click();
    EXPECT_EQ(w->vsIVA->Rows(), righe);

    // A row whose description holds "|" keeps its hidden columns empty.
    w->txtContoIndeducibile->setText(QStringLiteral("9701001"));
    w->str_DescrizioneContoIndeducibile = QStringLiteral("Costi | R | G");
    seleziona(0);
    w->cmdInsIva_Click();
    const int r = w->vsIVA->Rows() - 1;
    EXPECT_EQ(w->vsIVA->TextMatrix(r, 7), QStringLiteral("Costi | R | G"));
    for (int c = 8; c <= 15; ++c) EXPECT_TRUE(w->vsIVA->TextMatrix(r, c).isEmpty()) << c;
}

// A change keeps the row's place and, after its double click, its hidden columns;
// a delete removes the selected row, or the last one when none is selected.
TEST_P(Iva, VariazioneECancellazione) {
    quattroRighe();
    for (int c = 8; c <= 15; ++c) w->vsIVA->setTextMatrix(2, c, QStringLiteral("h%1").arg(c));
    seleziona(2);
    w->vsIVA_DblClick();
    EXPECT_EQ(w->txtImponibile->Text(), QStringLiteral("2,00"));
    EXPECT_EQ(w->txtAliquota->text(), QStringLiteral("22,00"));
    EXPECT_EQ(w->str_KeyScadenze_Iva, QStringLiteral("h15"));
    w->txtImponibile->SetText(QStringLiteral("20,00"));
    w->CalcolaImposta();
    w->bool_DatiModificati = false;
    w->cmdVarIva_Click();
    EXPECT_EQ(colonna(2), (QStringList{"1,00", "20,00", "3,00", "4,00"}));
    EXPECT_EQ(colonna(3)[1], QStringLiteral("4,40"));
    for (int c = 8; c <= 15; ++c) EXPECT_EQ(w->vsIVA->TextMatrix(2, c), QStringLiteral("h%1").arg(c));
    EXPECT_EQ(w->vsIVA->SelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(w->bool_DatiModificati);
    EXPECT_TRUE(w->txtCodIva->text().isEmpty());

    // Change without a selected row: nothing.
    seleziona(0);
    w->txtCodIva->setText(QStringLiteral("022"));
    w->cmdVarIva_Click();
    EXPECT_EQ(w->vsIVA->Rows(), 5);

    seleziona(2);
    w->cmdCancIva_Click();
    EXPECT_EQ(colonna(2), (QStringList{"1,00", "3,00", "4,00"}));
    seleziona(0);
    w->cmdCancIva_Click();
    EXPECT_EQ(colonna(2), (QStringList{"1,00", "3,00"}));
    w->vsIVA->setRows(1);
    w->bool_DatiModificati = false;
    w->cmdCancIva_Click();
    EXPECT_EQ(w->vsIVA->Rows(), 1);
    EXPECT_TRUE(w->bool_DatiModificati);
    EXPECT_FALSE(w->cmdGenFatIntAut->isEnabled());

    // A double click with nothing selected only beeps.
    ui.messages.clear();
    w->vsIVA_DblClick();
    EXPECT_TRUE(w->txtCodIva->text() == QStringLiteral("022"));
}

// Read-only frame: grey grid, buttons off; editable again, the counter account
// keeps its own state.
TEST_P(Iva, StatoRiquadro) {
    mfc::AbilitaControllo(w->txtContoIndeducibile);
    w->DisabilitaCampiIva();
    EXPECT_FALSE(w->vsIVA->isEnabled());
    EXPECT_EQ(w->vsIVA->palette().color(QPalette::Text), FlexGrid::ColoreVB(0x808080));
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtCodIva, w->txtImponibile, w->txtImposta,
                                                      w->txtContoIndeducibile, w->cmdInsIva, w->cmdVarIva, w->cmdCancIva})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    w->AbilitaCampiIva();
    EXPECT_TRUE(w->vsIVA->isEnabled());
    EXPECT_NE(w->vsIVA->palette().color(QPalette::Text), FlexGrid::ColoreVB(0x808080));
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtCodIva, w->txtImponibile, w->txtImposta, w->cmdInsIva,
                                                      w->cmdVarIva, w->cmdCancIva})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->txtContoIndeducibile->isEnabled()) << "the counter account keeps its state";
    mfc::AbilitaControllo(w->txtContoIndeducibile);
    w->DisabilitaCampiIva();
    w->AbilitaCampiIva();
    EXPECT_FALSE(w->txtContoIndeducibile->isEnabled());
}

// The split of a gross total at the rate: the taxable amount rounded once, the tax
// what is left of the total.
TEST_P(Iva, Scorporo) {
    struct Caso {
        const char *totale, *aliquota, *imponibile, *imposta;
    };
    const Caso casi[] = {
        {"122,00", "22,00", "100,00", "22,00"},
        {"100,00", "22,00", "81,97", "18,03"},
        {"10,00", "0,00", "10,00", "0,00"},
        {"1,17", "4,00", "1,13", "0,04"},      // 1.125 and 0.045: both up would make 1.18
        {"0,13", "4,00", "0,13", "0,00"},      // 0.125 and 0.005
        {"0,01", "100,00", "0,01", "0,00"},    // 0.005 and 0.005
        {"-1,17", "4,00", "-1,13", "-0,04"},
        {"", "22,00", "0,00", "0,00"},
    };
    client::frmScorporoIva d(w.get());
    d.Form_Padre = w.get();
    d.InizializzaCampi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.totale);
        d.txtAliquota->setText(QString::fromLatin1(c.aliquota));
        d.txtTotale->SetText(QString::fromLatin1(c.totale));
        d.AggiornaCampiIva();
        EXPECT_EQ(d.txtImponibile->Text(), QString::fromLatin1(c.imponibile));
        EXPECT_EQ(d.txtImposta->Text(), QString::fromLatin1(c.imposta));
    }
    // A rate of -100 has no split: the amounts stay.
    d.txtAliquota->setText(QStringLiteral("-100,00"));
    d.txtTotale->SetText(QStringLiteral("50,00"));
    d.AggiornaCampiIva();
    EXPECT_EQ(d.txtImponibile->Text(), QStringLiteral("0,00"));

    // Filled from the opener, its own field names never confused with the opener's.
    w->txtAliquota->setText(QStringLiteral("22,00"));
    w->txtImponibile->SetText(QStringLiteral("50,00"));
    w->txtImposta->SetText(QStringLiteral("11,00"));
    d.InizializzaCampi();
    EXPECT_EQ(d.txtTotale->Text(), QStringLiteral("61,00"));
    EXPECT_EQ(d.txtAliquota->text(), QStringLiteral("22,00"));
    EXPECT_EQ(d.txtImponibile->Text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->txtImponibile->Text(), QStringLiteral("50,00"));

    // At its default size each amount box holds a large amount whole.
    d.txtTotale->SetText(QStringLiteral("1.234.567,89"));
    d.show();
    QApplication::processEvents();
    for (client::ValutaBox* b : {d.txtTotale, d.txtImponibile, d.txtImposta}) {
        SCOPED_TRACE(b->objectName().toStdString());
        QLineEdit* e = b->lineEdit();
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(QStringLiteral("1.234.567.890,00")) + 8);
    }
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/ravo-immagini"));
    d.grab().save(QDir::tempPath() + QStringLiteral("/ravo-immagini/frmScorporoIva.png"));
}

// Receipts with VAT separation: a valid code opens the dialog; OK hands the split
// back, Cancel leaves the amounts and returns to the code.
TEST_P(Iva, ScorporoDallaFinestra) {
    w->str_TipoRegistroIva = QStringLiteral("3");
    QString totale;
    rispondiScorporo(&totale, QStringLiteral("122,00"), true);
    w->txtCodIva->setText(QStringLiteral("22"));
    bool cancel = false;
    w->txtCodIva_Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(totale, QStringLiteral("0,00"));
    EXPECT_EQ(w->txtImponibile->Text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->txtImposta->Text(), QStringLiteral("22,00"));

    // Another code opens it again; Cancel keeps the amounts the code computed.
    w->txtImponibile->SetText(QStringLiteral("50,00"));
    w->txtCodIva->setText(QStringLiteral("4"));
    rispondiScorporo(&totale, QStringLiteral("200,00"), false);
    w->txtCodIva_Validate(cancel);
    EXPECT_EQ(totale, QStringLiteral("52,00"));
    EXPECT_EQ(w->txtImponibile->Text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->txtImposta->Text(), QStringLiteral("2,00"));
    QApplication::processEvents();
    EXPECT_EQ(w->focusWidget(), w->txtCodIva);
    w->txtImposta->SetText(QStringLiteral("11,00"));

    // Another register type: no dialog.
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->txtCodIva->setText(QStringLiteral("22"));
    w->txtCodIva_Validate(cancel);
    EXPECT_EQ(w->txtImponibile->Text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->txtImposta->Text(), QStringLiteral("11,00"));
}

// Receipts keyed: Tab out of the code opens the dialog, the total typed and Enter
// confirm, the focus moves on; back on the same code and out again, no dialog.
// A second row with the other code has its own.
TEST_P(Iva, ScorporoUnaVoltaPerCodiceDallaTastiera) {
    w->str_TipoRegistroIva = QStringLiteral("3");
    attiva();
    int aperti = 0;
    QTimer risposta;
    risposta.setInterval(5);
    QObject::connect(&risposta, &QTimer::timeout, [&] {
        auto* d = qobject_cast<client::frmScorporoIva*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        ++aperti;
        QLineEdit* totale = d->txtTotale->lineEdit();
        totale->selectAll();
        QTest::keyClicks(totale, aperti == 1 ? QStringLiteral("122") : QStringLiteral("104"));
        QTest::keyClick(totale, Qt::Key_Return);
        if (d->isVisible()) d->cmdCancel->click();   // Enter did not confirm: leave the dialog
    });
    risposta.start();
    struct Caso {
        const char* codice;
        const char* imponibile;
        const char* imposta;
        int aperti;
    };
    for (const Caso& c : {Caso{"22", "100,00", "22,00", 1}, Caso{"4", "100,00", "4,00", 2}}) {
        SCOPED_TRACE(c.codice);
        digita(w->txtCodIva, QString::fromLatin1(c.codice));
        tab(w->txtCodIva);
        QApplication::processEvents();
        ASSERT_EQ(aperti, c.aperti);
        EXPECT_EQ(w->txtImponibile->Text(), QString::fromLatin1(c.imponibile));
        EXPECT_EQ(w->txtImposta->Text(), QString::fromLatin1(c.imposta));
        EXPECT_NE(focus(), w->txtCodIva);
        // Back to the code and out again: the dialog stays closed.
        w->txtCodIva->setFocus();
        QApplication::processEvents();
        tab(w->txtCodIva);
        QApplication::processEvents();
        EXPECT_EQ(aperti, c.aperti);
        EXPECT_EQ(w->txtImponibile->Text(), QString::fromLatin1(c.imponibile));
        w->cmdInsIva_Click();
    }
    risposta.stop();
    ASSERT_EQ(w->vsIVA->Rows(), 3);
    EXPECT_EQ(w->vsIVA->TextMatrix(1, 3), QStringLiteral("22,00"));
    EXPECT_EQ(w->vsIVA->TextMatrix(2, 3), QStringLiteral("4,00"));
}

RAVO_BOTH_KINDS(Iva);

} // namespace
