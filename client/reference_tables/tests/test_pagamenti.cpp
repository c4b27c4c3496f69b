// The payment terms window: the option groups and their hidden codes, the
// instalment and fixed-day rules, the zero-padded key, and what a save keeps.
#include "ReferenceTest.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/frmPagamenti.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Pagamenti : public FinestraTest<frmPagamenti> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Amounts with the two decimals of the euro.
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        esegui(QStringLiteral("DELETE FROM [Pagamenti]"));
        riga("001", "RIMESSA DIRETTA", "RD", 1, "DF", "NO");
        riga("002", "BONIFICO 30/60/90", "BO", 3, "FM", "SP");
        riga("003", "GIORNO FISSO 10", "RB", 2, "GF", "NO");
        riga("004", "GIORNO FISSO 15", "RB", 2, "GF", "NO");
        riga("005", "UNA RATA CON IVA", "RD", 1, "DF", "CI");
        esegui(QStringLiteral("UPDATE [Pagamenti] SET [Giorno Fisso] = 10 WHERE [Codice Pagamento] = '003'"));
        apri();
    }
    void riga(const char* codice, const char* descrizione, const char* tipo, int rate, const char* inizio,
              const char* primaRata) {
        esegui(QStringLiteral("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], "
                              "[Numero Rate], [Flag Inizio Scadenza], [Flag prima rata], [Flag calcolo provvigioni], "
                              "[Flag maturazione provvigioni]) VALUES (?, ?, ?, ?, ?, ?, 'DF', 'AU')"),
               {Variant(QString::fromUtf8(codice)), Variant(QString::fromUtf8(descrizione)),
                Variant(QString::fromUtf8(tipo)), Variant(qint32(rate)), Variant(QString::fromUtf8(inizio)),
                Variant(QString::fromUtf8(primaRata))});
    }
    void TearDown() override {
        FinestraTest::TearDown();
        mrc::Decimali_importi = m_decimali;
    }
    qint16 m_decimali = 0;
    QLineEdit* chiave() { return w->txtCodicePagamento; }
    void carica(const QString& codice) {
        digita(chiave(), codice);
        QTest::keyClick(chiave(), Qt::Key_Tab);
    }
    QRadioButton* opzione(const QString& nome) { return w->findChild<QRadioButton*>(nome); }
    void clicca(const QString& nome) {
        QRadioButton* o = opzione(nome);
        ASSERT_NE(o, nullptr) << nome.toStdString();
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    }
    Variant colonna(const QString& col, const QString& codice) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Pagamenti] WHERE [Codice Pagamento] = ?").arg(col),
                          {Variant(codice)});
    }
    // The stored number itself: a Yes/No column reads back as a Boolean.
    qint32 intero(const QString& col, const QString& codice) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT [%1] * 1 FROM [Pagamenti] WHERE [Codice Pagamento] = ?").arg(col),
                                   {Variant(codice)}));
    }
    QString testoColonna(const QString& col, const QString& codice) { return vb::AsText(colonna(col, codice)); }
    bool primaRataAperta() {
        bool tutte = w->fraPrimaRata->isEnabled();
        for (const char* n : {"optPRNormale", "optPRConIva", "optPRSoloIva", "optPRConSpese", "optPRSpeseIva",
                              "optPRSoloIvaSpese"})
            tutte = tutte && opzione(QString::fromUtf8(n))->isEnabled();
        return tutte;
    }
};

struct CasoOpzione {
    const char* nascosto;
    const char* opzione;
    const char* codice;
    const char* colonna;
};

// Each option writes its code into the group's hidden field, each code written
// there selects its option, and a stored code that no option knows leaves the
// selection alone and is saved back as stored.
TEST_P(Pagamenti, GruppiDiOpzioni) {
    carica(QStringLiteral("002"));
    ASSERT_EQ(stato().tag, QStringLiteral("DATI"));
    const CasoOpzione casi[] = {
        {"txtFlagPagamento", "optContanti", "CO", "Tipo Pagamento"},
        {"txtFlagPagamento", "optRicevutaBancaria", "RB", "Tipo Pagamento"},
        {"txtFlagPagamento", "optRID", "RI", "Tipo Pagamento"},
        {"txtFlagPagamento", "optPagoPA", "PA", "Tipo Pagamento"},
        {"txtFlagPagamento", "optRimessaDiretta", "RD", "Tipo Pagamento"},
        {"txtFlagInizioScadenza", "optFineMese", "FM", "Flag Inizio Scadenza"},
        {"txtFlagInizioScadenza", "optDataDiversa", "DD", "Flag Inizio Scadenza"},
        {"txtFlagInizioScadenza", "optDataFattura", "DF", "Flag Inizio Scadenza"},
        {"txtPrimaRata", "optPRSoloIvaSpese", "SS", "Flag prima rata"},
        {"txtPrimaRata", "optPRConIva", "CI", "Flag prima rata"},
        {"txtFlagCalcoloProvv", "optAllaScadenza", "DS", "Flag calcolo provvigioni"},
        {"txtFlagCalcoloProvv", "optAllaDataFattura", "DF", "Flag calcolo provvigioni"},
        {"txtFlagMaturazioneProvv", "optManuale", "MA", "Flag maturazione provvigioni"},
        {"txtFlagMaturazioneProvv", "optAutomatica", "AU", "Flag maturazione provvigioni"},
    };
    for (const CasoOpzione& c : casi) {
        auto* nascosto = w->findChild<QLineEdit*>(QString::fromUtf8(c.nascosto));
        ASSERT_NE(nascosto, nullptr) << c.nascosto;
        EXPECT_FALSE(nascosto->isVisible()) << c.nascosto;
        // Start from another option of the group, then click.
        nascosto->setText(QStringLiteral("??"));
        w->DatiModificati = false;
        clicca(QString::fromUtf8(c.opzione));
        EXPECT_EQ(nascosto->text(), QString::fromUtf8(c.codice)) << c.opzione;
        EXPECT_TRUE(w->DatiModificati) << c.opzione;
    }
    // Written codes select, in the other direction (the earlier clicks left other options).
    for (const CasoOpzione& c : casi) {
        auto* nascosto = w->findChild<QLineEdit*>(QString::fromUtf8(c.nascosto));
        nascosto->setText(QString::fromUtf8(c.codice));
        EXPECT_TRUE(opzione(QString::fromUtf8(c.opzione))->isChecked()) << c.codice;
    }

    // Unknown stored codes: the options stay as they were and the text goes back as stored.
    esegui(QStringLiteral("UPDATE [Pagamenti] SET [Tipo Pagamento] = 'ZZ', [Flag calcolo provvigioni] = 'dS', "
                          "[Flag prima rata] = '' WHERE [Codice Pagamento] = '002'"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuPrecedente"));
    strumento(QStringLiteral("mnuSuccessivo"));
    ASSERT_EQ(chiave()->text(), QStringLiteral("002"));
    EXPECT_EQ(w->txtFlagPagamento->text(), QStringLiteral("ZZ"));
    EXPECT_TRUE(opzione(QStringLiteral("optRimessaDiretta"))->isChecked()) << "the selection of the row before stays";
    EXPECT_TRUE(opzione(QStringLiteral("optAllaDataFattura"))->isChecked()) << "codes compare exactly";
    QTest::keyClicks(w->txtDescrizionePagamento, QStringLiteral(" BIS"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(testoColonna(QStringLiteral("Descrizione Pagamento"), QStringLiteral("002")),
              QStringLiteral("BONIFICO 30/60/90 BIS"));
    EXPECT_EQ(testoColonna(QStringLiteral("Tipo Pagamento"), QStringLiteral("002")), QStringLiteral("ZZ"));
    EXPECT_EQ(testoColonna(QStringLiteral("Flag calcolo provvigioni"), QStringLiteral("002")), QStringLiteral("dS"));
}

// The key takes digits only and is padded to three digits when the description
// gets the focus; "0" is the valid code "000"; a new code starts with the defaults.
TEST_P(Pagamenti, ChiaveEValoriPredefiniti) {
    digita(chiave(), QStringLiteral("a5x"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("5"));
    QTest::keyClick(chiave(), Qt::Key_Tab);
    EXPECT_EQ(chiave()->text(), QStringLiteral("005"));
    EXPECT_EQ(w->txtDescrizionePagamento->text(), QStringLiteral("UNA RATA CON IVA"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());

    w.reset();
    apri();
    carica(QStringLiteral("0"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    for (const char* n : {"optRimessaDiretta", "optDataFattura", "optPRNormale", "optAllaDataFattura", "optAutomatica"})
        EXPECT_TRUE(opzione(QString::fromUtf8(n))->isChecked()) << n;
    EXPECT_EQ(w->txtFlagPagamento->text() + w->txtFlagInizioScadenza->text() + w->txtPrimaRata->text() +
                  w->txtFlagCalcoloProvv->text() + w->txtFlagMaturazioneProvv->text(),
              QStringLiteral("RDDFNODFAU"));
    EXPECT_FALSE(primaRataAperta());
    EXPECT_FALSE(w->txtGiornoFisso->isEnabled());
    EXPECT_FALSE(w->chkDaFineMese->isEnabled());
    EXPECT_TRUE(w->txtNumeroRate->isEnabled());

    // The instalments are checked last, after the description; 0 and empty are refused.
    QTest::keyClicks(w->txtDescrizionePagamento, QStringLiteral("NUOVO"));
    for (const char* rate : {"", "0"}) {
        digita(w->txtNumeroRate, QString::fromUtf8(rate));
        strumento(QStringLiteral("mnuNuovo"));
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Il numero rate e' un campo obbligatorio.")) << rate;
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Pagamenti"));
        EXPECT_EQ(QApplication::focusWidget(), w->txtNumeroRate) << rate;
    }
    EXPECT_FALSE(colonna(QStringLiteral("Codice Pagamento"), QStringLiteral("000")).isString());
    digita(w->txtNumeroRate, QStringLiteral("1"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(testoColonna(QStringLiteral("Descrizione Pagamento"), QStringLiteral("000")), QStringLiteral("NUOVO"));
    EXPECT_EQ(testoColonna(QStringLiteral("Tipo Pagamento"), QStringLiteral("000")), QStringLiteral("RD"));
    EXPECT_EQ(stato().tag, QString());

    // An empty key beeps and waits.
    const int beep = ui.beeps;
    carica(QString());
    EXPECT_EQ(ui.beeps, beep + 1);
    EXPECT_EQ(QApplication::focusWidget(), chiave());
}

// More than one instalment opens the first-instalment options; back to one they
// close on "Normale". A stored row of one instalment "CI" loads as "NO", changed.
TEST_P(Pagamenti, RegolaDelleRate) {
    carica(QStringLiteral("001"));
    EXPECT_FALSE(primaRataAperta());
    digita(w->txtNumeroRate, QStringLiteral("3"));
    QTest::keyClick(w->txtNumeroRate, Qt::Key_Tab);
    EXPECT_TRUE(primaRataAperta());
    clicca(QStringLiteral("optPRConSpese"));
    EXPECT_EQ(w->txtPrimaRata->text(), QStringLiteral("SP"));
    digita(w->txtNumeroRate, QStringLiteral("1"));
    QTest::keyClick(w->txtNumeroRate, Qt::Key_Tab);
    EXPECT_FALSE(primaRataAperta());
    EXPECT_TRUE(w->optPRNormale->isChecked());
    EXPECT_EQ(w->txtPrimaRata->text(), QStringLiteral("NO"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSuccessivo"));
    ASSERT_EQ(chiave()->text(), QStringLiteral("002"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_TRUE(opzione(QStringLiteral("optPRConSpese"))->isChecked());
    EXPECT_FALSE(w->DatiModificati);

    // The row of one instalment "CI", in a new window.
    w.reset();
    apri();
    carica(QStringLiteral("005"));
    EXPECT_TRUE(w->optPRNormale->isChecked());
    EXPECT_EQ(w->txtPrimaRata->text(), QStringLiteral("NO"));
    EXPECT_TRUE(w->DatiModificati);
    // Closing asks to save, titled with the bare caption; Yes writes "NO".
    ui.answer(vbYes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Pagamenti"));
    EXPECT_EQ(testoColonna(QStringLiteral("Flag prima rata"), QStringLiteral("005")), QStringLiteral("NO"));
}

// "Giorno fisso" opens the day and "da fine mese", also when the next row loaded
// has it already selected; the day must be 1 to 31 and is mandatory then.
TEST_P(Pagamenti, GiornoFisso) {
    carica(QStringLiteral("003"));
    EXPECT_TRUE(w->optGiornoFisso->isChecked());
    EXPECT_TRUE(w->txtGiornoFisso->isEnabled());
    EXPECT_EQ(w->txtGiornoFisso->text(), QStringLiteral("10"));
    strumento(QStringLiteral("mnuSuccessivo"));
    ASSERT_EQ(chiave()->text(), QStringLiteral("004"));
    EXPECT_TRUE(w->txtGiornoFisso->isEnabled()) << "already selected, still opened";
    EXPECT_TRUE(w->chkDaFineMese->isEnabled());

    struct Caso { const char* giorno; bool accettato; };
    for (const Caso& c : {Caso{"0", false}, Caso{"1", true}, Caso{"31", true}, Caso{"32", false}, Caso{"", false}}) {
        const std::size_t messaggi = ui.messages.size();
        digita(w->txtGiornoFisso, QString::fromUtf8(c.giorno));
        QTest::keyClick(w->txtGiornoFisso, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget() != w->txtGiornoFisso, c.accettato) << c.giorno;
        EXPECT_EQ(ui.messages.size() == messaggi, c.accettato) << c.giorno;
        if (!c.accettato) {
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo errato!"));
            EXPECT_EQ(ui.lastMessage().title, QString());
        }
    }
    // Another start closes both fields and keeps what they hold.
    digita(w->txtGiornoFisso, QStringLiteral("20"));
    w->chkDaFineMese->setFocus();
    QTest::keyClick(w->chkDaFineMese, Qt::Key_Space);
    clicca(QStringLiteral("optFineMese"));
    EXPECT_FALSE(w->txtGiornoFisso->isEnabled());
    EXPECT_FALSE(w->chkDaFineMese->isEnabled());
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(testoColonna(QStringLiteral("Flag Inizio Scadenza"), QStringLiteral("004")), QStringLiteral("FM"));
    EXPECT_EQ(vb::CLng(colonna(QStringLiteral("Giorno Fisso"), QStringLiteral("004"))), 20);
    EXPECT_EQ(intero(QStringLiteral("GF Da Fine Mese"), QStringLiteral("004")), 1);

    // A new code with "Giorno fisso" and no day is refused at the save.
    carica(QStringLiteral("8"));
    QTest::keyClicks(w->txtDescrizionePagamento, QStringLiteral("FISSO"));
    digita(w->txtNumeroRate, QStringLiteral("1"));
    clicca(QStringLiteral("optGiornoFisso"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Devi specificare il giorno fisso."));
    EXPECT_EQ(QApplication::focusWidget(), w->txtGiornoFisso);
    EXPECT_FALSE(colonna(QStringLiteral("Codice Pagamento"), QStringLiteral("008")).isString());
}

// A save writes the check boxes as 1 and 0, the amounts and days, and keeps
// the two columns that the window does not show.
TEST_P(Pagamenti, SalvataggioCompleto) {
    esegui(QStringLiteral("UPDATE [Pagamenti] SET [Data Diversa Inizio] = ?, [Flag inizio scadenza prima rata] = 'XY', "
                          "[Disattiva stampa scadenze] = 1 WHERE [Codice Pagamento] = '002'"),
           {Variant(QDate(2026, 3, 1))});
    carica(QStringLiteral("002"));
    EXPECT_TRUE(w->chkDisattivaStampa->isChecked());
    EXPECT_EQ(w->txtNumeroGgInizioScadenza[0]->text(), QStringLiteral("0"));
    w->chkDisattivaStampa->setFocus();
    w->DatiModificati = false;
    QTest::keyClick(w->chkDisattivaStampa, Qt::Key_Space);
    EXPECT_TRUE(w->DatiModificati) << "the print flag counts as a change";
    w->chkDaFineMese->setEnabled(true);
    w->chkDaFineMese->setChecked(true);
    digita(w->txtNumeroGgInizioScadenza[1], QStringLiteral("60"));
    digita(w->txtScontoPagamento, QStringLiteral("2,5"));
    QTest::keyClick(w->txtScontoPagamento, Qt::Key_Tab);
    EXPECT_EQ(w->txtScontoPagamento->text(), QStringLiteral("2,50"));
    w->txtSpeseDiIncasso->SetText(QStringLiteral("3,20"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(intero(QStringLiteral("Disattiva stampa scadenze"), QStringLiteral("002")), 0);
    EXPECT_EQ(intero(QStringLiteral("GF Da Fine Mese"), QStringLiteral("002")), 1);
    EXPECT_EQ(vb::CLng(colonna(QStringLiteral("Numero Giorni Inizio Scadenza"), QStringLiteral("002"))), 0);
    EXPECT_EQ(vb::CLng(colonna(QStringLiteral("Numero Giorni Inizio Scadenza 2"), QStringLiteral("002"))), 60);
    EXPECT_DOUBLE_EQ(vb::CDbl(colonna(QStringLiteral("Sconto pagamento"), QStringLiteral("002"))), 2.5);
    EXPECT_EQ(vb::CCur(colonna(QStringLiteral("Spese incasso"), QStringLiteral("002"))), Currency::fromDecimalText("3.2"));
    EXPECT_EQ(vb::CDate(colonna(QStringLiteral("Data Diversa Inizio"), QStringLiteral("002"))).date(), QDate(2026, 3, 1));
    EXPECT_EQ(testoColonna(QStringLiteral("Flag inizio scadenza prima rata"), QStringLiteral("002")), QStringLiteral("XY"));

    // A discount of 100 is refused and keeps the focus.
    carica(QStringLiteral("001"));
    digita(w->txtScontoPagamento, QStringLiteral("100"));
    QTest::keyClick(w->txtScontoPagamento, Qt::Key_Tab);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Valore errato."));
    EXPECT_EQ(QApplication::focusWidget(), w->txtScontoPagamento);
}

// Ripristina on a code with no row clears back to key entry; on a stored row it reloads.
TEST_P(Pagamenti, Ripristina) {
    carica(QStringLiteral("9"));
    ASSERT_EQ(chiave()->text(), QStringLiteral("009"));
    QTest::keyClicks(w->txtDescrizionePagamento, QStringLiteral("BOZZA"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    EXPECT_EQ(chiave()->text(), QString());
    EXPECT_EQ(w->txtDescrizionePagamento->text(), QString());

    carica(QStringLiteral("1"));
    QTest::keyClicks(w->txtDescrizionePagamento, QStringLiteral(" X"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(w->txtDescrizionePagamento->text(), QStringLiteral("RIMESSA DIRETTA"));
}

// Linked from a payment-code field: the code loads at once and Ritorno hands it back.
TEST_P(Pagamenti, AperturaCollegata) {
    w.reset();
    Padre padre;
    apriCollegata(padre, QStringLiteral("3"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Pagamenti"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("003"));
    EXPECT_EQ(w->txtDescrizionePagamento->text(), QStringLiteral("GIORNO FISSO 10"));
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("003"));
    EXPECT_TRUE(padre.isEnabled());
}

// Any key that goes down brings the focused field into sight, a bare Shift too.
TEST_P(Pagamenti, OgniTastoScorre) {
    carica(QStringLiteral("001"));
    // A window lower than its surface (the window opens as high as it, room permitting).
    w->resize(w->width(), 320);
    QApplication::processEvents();
    QScrollBar* barra = w->vsSfondo->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "the surface is taller than the window";
    barra->setValue(0);
    QRadioButton* manuale = opzione(QStringLiteral("optManuale"));
    manuale->setFocus();
    ASSERT_EQ(barra->value(), 0);
    QTest::keyClick(manuale, Qt::Key_Shift);
    EXPECT_GT(barra->value(), 0);
    EXPECT_FALSE(w->DatiModificati);
}

RAVO_BOTH_KINDS(Pagamenti);

} // namespace
