// The VAT codes window: the key's rules, loading a row into the share options
// and the rules between fields, the checks before saving, the free-field
// captions, and the record source of the list print.
#include "ReferenceTest.h"
#include "controls/ActiveBar.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/PageRenderer.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/EsportazioniLette.h"
#include "print/tests/ReportTestEnv.h"
#include "reference_tables/frmCodiciIva.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fixture that opens the VAT codes window on a table holding eight known rows. SetUp writes the
// rows and opens the window, the tests drive it through carica, clicca and strumento, and colonna
// and righe read the outcome from the database rather than from the window. The rows are chosen to
// work against each other: the same rate with different shares or flags. A change to one of them
// therefore reaches several tests, including the print tests, which count on these codes.
class CodiciIva : public FinestraTest<frmCodiciIva> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, not this one.
        // Without this test the SQL below would run on a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Codici Iva]"));
        // code, description, rate, share, Art. 8, monte acquisti, reverse charge, nature, split
        inserisci("001", "Esente", 0, 0, false, false, true, 4, false);
        inserisci("004", "Quattro", 4, 0, false, false, false, 0, false);
        // Stored on purpose with Art. 8 set at a rate of 22, just as 001 has reverse charge set at
        // rate 0. Loading must uncheck both flags, which CaricamentoERegolaAliquota verifies.
        inserisci("022", "Ventidue", 22, 0, true, false, false, 0, true);
        // Rate 22, share 0 and no flags: the one row that the deductible-code check accepts for a
        // plain 22 % code. Row 023 differs from it only in Monte acquisti, so that it fails on the
        // flags alone.
        inserisci("021", "Ventidue puro", 22, 0, false, false, false, 0, false);
        inserisci("023", "Ventidue monte", 22, 0, false, true, false, 0, false);
        // The shares 40, 50 and 100 lead to options 3, 1 and 2, and the share 0 of the other rows
        // to option 0. Only 40 has no option of its own and appears in the percentage field.
        inserisci("040", "Quaranta", 22, 40, false, false, false, 0, false);
        inserisci("050", "Cinquanta", 22, 50, false, false, false, 0, false);
        inserisci("099", "Cento", 22, 100, false, false, false, 0, false);
        apri();
    }
    // Writes one row with bound parameters, so quotes and accents in the texts need no escaping.
    // Columns not named here keep whatever the table gives them by default.
    void inserisci(const char* codice, const char* descrizione, double aliquota, double perc, bool art8, bool monte,
                   bool reverse, int natura, bool split) {
        esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], "
                              "[Percentuale indetraibilità], [Flag Articolo 8], [Flag Monte Acquisti], "
                              "[Flag Reverse Charge], [Natura operazione fattura PA], [Flag Split Payment fattura PA]) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Variant(QString::fromUtf8(codice)), Variant(QString::fromUtf8(descrizione)), Variant(aliquota),
                Variant(perc), Variant(art8), Variant(monte), Variant(reverse), Variant(qint32(natura)),
                Variant(split)});
    }
    // Looked up through w at each call instead of being kept, because several tests close the
    // window and call apri() again.
    QLineEdit* chiave() { return w->txtCodiceIVA; }
    // The Tab matters as much as the text: the key is padded, checked and loaded when the focus
    // leaves the field, so typing alone would load nothing.
    void carica(const QString& codice) {
        digita(chiave(), codice);
        QTest::keyClick(chiave(), Qt::Key_Tab);
    }
    // A column name cannot be a bound parameter, so it goes into the SQL text between brackets,
    // while the code is bound. Pass only literal column names.
    Variant colonna(const QString& codice, const QString& nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Codici Iva] WHERE [Codice IVA] = ?").arg(nome),
                          {Variant(codice)});
    }
    long righe(const QString& codice) {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Codici Iva] WHERE [Codice IVA] = ?"), {Variant(codice)})
            .toLong();
    }
    // Returns -1 when no option is checked, so that a window without a choice cannot be taken for
    // option 0.
    int opzione() {
        for (int i = 0; i < 4; ++i)
            if (w->optIndetraibilità[i]->isChecked()) return i;
        return -1;
    }
    // A click on the box or the round of a check box or option, as the user does.
    void clicca(QAbstractButton* b) {
        attiva();
        // The point lies 6 pixels from the left edge at mid height, on the indicator. The default
        // point of mouseClick is the centre of the widget, which in a wide check box with a short
        // caption can fall outside the area that reacts.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Gives an empty text when nothing was shown, since back() on an empty list is undefined. The
    // failure texts of cases that expect no message call it too.
    QString ultimoMessaggio() { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }
};

// The key is padded to three digits; it must begin with 0; "0" and letters are no key.
TEST_P(CodiciIva, Chiave) {
    struct Caso {
        const char* digitato;
        const char* messaggio;  // nullptr: no message
        bool carica;
        const char* chiave;     // the key afterwards
    };
    // A code with a wrong first digit stays in the field to be corrected, with a message. An entry
    // without a value is cleared with a beep alone. In both cases the focus returns to the key.
    const Caso casi[] = {
        {"22", nullptr, true, "022"},
        {"122", "I codici IVA devono avere come primo carattere lo zero e devono essere di tre caratteri.", false, "122"},
        {"0", nullptr, false, ""},
        {"ab", nullptr, false, ""},
    };
    for (const Caso& c : casi) {
        // Only "22" ends with Tag at DATI, so this runs once, before "122" is typed. Without it
        // the window would still be on record 022 instead of waiting for a key.
        if (w->property("Tag").toString() == QLatin1String("DATI")) {
            ui.answer(vbNo);
            strumento(QStringLiteral("mnuNuovo"));
        }
        // Both counters are taken after the return to the key, so that a message or beep of
        // mnuNuovo is not charged to the case under test.
        const size_t messaggi = ui.messages.size();
        const int beep = ui.beeps;
        carica(QString::fromUtf8(c.digitato));
        EXPECT_EQ(chiave()->text(), QString::fromUtf8(c.chiave)) << c.digitato;
        EXPECT_EQ(w->property("Tag").toString() == QLatin1String("DATI"), c.carica) << c.digitato;
        if (c.messaggio) {
            // Asserted before the text is compared: without a new message, ultimoMessaggio would
            // return one left by an earlier step.
            ASSERT_EQ(ui.messages.size(), messaggi + 1) << c.digitato;
            EXPECT_EQ(ultimoMessaggio(), QString::fromUtf8(c.messaggio));
            EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Codici IVA"));
        } else {
            EXPECT_EQ(ui.messages.size(), messaggi) << c.digitato;
        }
        if (!c.carica) {
            EXPECT_GT(ui.beeps, beep) << c.digitato;
            EXPECT_EQ(QApplication::focusWidget(), chiave()) << c.digitato;
        }
    }
}

// Loading a row: the share picks its option and the state of the percentage and
// deductible-code fields; the rate rule unchecks the flags the rate excludes.
TEST_P(CodiciIva, CaricamentoERegolaAliquota) {
    struct Caso {
        const char* codice;
        int opzione;
        const char* percentuale;
        bool percentualeAttiva, detraibileAttivo;
        const char* aliquota;
        bool art8, art8Attivo, reverse, reverseAttivo;
    };
    // A rate other than zero unchecks and disables Art. 8, and a zero rate does the same to
    // reverse charge. So 022, stored with Art. 8 at 22, is expected with false, false for that
    // flag, and 001, stored with reverse charge at 0, with false, false for the other. Row 001
    // must stay last, because the save after the loop works on the row still in the window.
    const Caso casi[] = {
        {"004", 0, "", false, false, "4,00", false, false, false, true},
        {"050", 1, "", false, true, "22,00", false, false, false, true},
        {"099", 2, "", false, true, "22,00", false, false, false, true},
        {"040", 3, "40", true, true, "22,00", false, false, false, true},
        {"022", 0, "", false, false, "22,00", false, false, false, true},
        {"001", 0, "", false, false, "0,00", false, true, false, false},
    };
    for (const Caso& c : casi) {
        // Each row gets a newly opened window, so an enabled or checked state left by the previous
        // row cannot make a case pass.
        w->close();
        apri();
        carica(QString::fromUtf8(c.codice));
        EXPECT_EQ(opzione(), c.opzione) << c.codice;
        EXPECT_EQ(w->txtPercIndetraibilità->text(), QString::fromUtf8(c.percentuale)) << c.codice;
        EXPECT_EQ(w->txtPercIndetraibilità->isEnabled(), c.percentualeAttiva) << c.codice;
        EXPECT_EQ(w->txtCodIvaDetraibile->isEnabled(), c.detraibileAttivo) << c.codice;
        EXPECT_EQ(w->lblCodIvaDetraibile->isEnabled(), c.detraibileAttivo) << c.codice;
        EXPECT_EQ(w->txtAliquota->text(), QString::fromUtf8(c.aliquota)) << c.codice;
        EXPECT_EQ(w->chkFlagArt8->isChecked(), c.art8) << c.codice;
        EXPECT_EQ(w->chkFlagArt8->isEnabled(), c.art8Attivo) << c.codice;
        EXPECT_EQ(w->chkReverseCharge->isChecked(), c.reverse) << c.codice;
        EXPECT_EQ(w->chkReverseCharge->isEnabled(), c.reverseAttivo) << c.codice;
        // Loading does not count as a change by the user, even for 001 and 022, where the rate
        // rule has just unchecked a stored flag.
        EXPECT_FALSE(w->DatiModificati) << c.codice;
    }
    // The rows the rule changed store the cleared flag when saved again.
    strumento(QStringLiteral("mnuNuovo"));
    // This row was saved by mnuNuovo although DatiModificati was false: the cleared flag reaches
    // the table without any edit by the user.
    EXPECT_FALSE(vb::CBool(colonna(QStringLiteral("001"), QStringLiteral("Flag Reverse Charge"))));
    carica(QStringLiteral("022"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_FALSE(vb::CBool(colonna(QStringLiteral("022"), QStringLiteral("Flag Articolo 8"))));
    // The save rewrites the row, so a flag the rate rule does not touch is checked as well, to
    // show that it comes back unchanged.
    EXPECT_TRUE(vb::CBool(colonna(QStringLiteral("022"), QStringLiteral("Flag Split Payment fattura PA"))));
    EXPECT_DOUBLE_EQ(vb::CDbl(colonna(QStringLiteral("022"), QStringLiteral("Aliquota"))), 22) << "22,00 saved back";
}

// Ripristina reloads a code that has a row and clears the window for one that has none.
TEST_P(CodiciIva, Ripristina) {
    carica(QStringLiteral("040"));
    digita(w->txtDescrizioneIVA, QStringLiteral("Cambiata"));
    digita(w->txtPercIndetraibilità, QStringLiteral("45"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(w->txtDescrizioneIVA->text(), QStringLiteral("Quaranta"));
    EXPECT_EQ(w->txtPercIndetraibilità->text(), QStringLiteral("40"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    strumento(QStringLiteral("mnuNuovo"));
    // SetUp inserts no 061, so the window is now on a new code and Ripristina has no row to go
    // back to. The earlier 040 had one and kept Tag at DATI.
    carica(QStringLiteral("061"));
    digita(w->txtDescrizioneIVA, QStringLiteral("Nuova"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    EXPECT_EQ(chiave()->text(), QString());
    EXPECT_EQ(w->txtDescrizioneIVA->text(), QString());
    // Restoring must not save what was typed: the description "Nuova" is dropped and no row
    // appears.
    EXPECT_EQ(righe(QStringLiteral("061")), 0);
}

// Art. 8 and Altre esenzioni exclude each other; Monte acquisti governs the
// ventilation code, which must exist; the percentage under Altro stays within 0..100.
TEST_P(CodiciIva, RegoleDeiCampi) {
    // A code without a row, so every value read back at the end comes from this test. The
    // apostrophe in the description checks that the save copes with a quote.
    carica(QStringLiteral("010"));
    digita(w->txtDescrizioneIVA, QStringLiteral("Dieci l'esente"));
    // Art. 8 can be checked only at a zero rate, and the rule is applied on leaving the field, so
    // the rate and its Tab must come before the clicks.
    digita(w->txtAliquota, QStringLiteral("0"));
    QTest::keyClick(w->txtAliquota, Qt::Key_Tab);
    // Each box is clicked while the other is checked, in both directions. The sequence ends with
    // Altre esenzioni on and Art. 8 off, which is what the saved row is expected to hold.
    clicca(w->chkFlagAltreEsenzioni);
    clicca(w->chkFlagArt8);
    EXPECT_TRUE(w->chkFlagArt8->isChecked());
    EXPECT_FALSE(w->chkFlagAltreEsenzioni->isChecked());
    clicca(w->chkFlagAltreEsenzioni);
    EXPECT_FALSE(w->chkFlagArt8->isChecked());
    EXPECT_TRUE(w->chkFlagAltreEsenzioni->isChecked());

    EXPECT_FALSE(w->txtCodIvaVentilazione->isEnabled());
    clicca(w->chkMonteAcquisti);
    ASSERT_TRUE(w->txtCodIvaVentilazione->isEnabled());
    // No row has this code, so the field refuses it and takes the focus back. Later "x4" loses its
    // letter and is padded to 004, which exists.
    digita(w->txtCodIvaVentilazione, QStringLiteral("77"));
    QTest::keyClick(w->txtCodIvaVentilazione, Qt::Key_Tab);
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Codice iva inesistente."));
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodIvaVentilazione);
    digita(w->txtCodIvaVentilazione, QStringLiteral("x4"));
    EXPECT_EQ(w->txtCodIvaVentilazione->text(), QStringLiteral("4")) << "digits only";
    QTest::keyClick(w->txtCodIvaVentilazione, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodIvaVentilazione->text(), QStringLiteral("004"));
    clicca(w->chkMonteAcquisti);
    EXPECT_EQ(w->txtCodIvaVentilazione->text(), QString()) << "unchecking clears the code";

    // Option 3 is the one with a free percentage: the value field opens together with the
    // deductible code.
    clicca(w->optIndetraibilità[3]);
    ASSERT_TRUE(w->txtPercIndetraibilità->isEnabled());
    EXPECT_TRUE(w->txtCodIvaDetraibile->isEnabled());
    const size_t messaggi = ui.messages.size();
    // The range is checked here on leaving the field. ControlliPrimaDelSalvataggio covers the same
    // limit at the moment of saving.
    digita(w->txtPercIndetraibilità, QStringLiteral("150"));
    QTest::keyClick(w->txtPercIndetraibilità, Qt::Key_Tab);
    ASSERT_EQ(ui.messages.size(), messaggi + 1);
    EXPECT_EQ(ultimoMessaggio(), QStringLiteral("Valore errato."));
    EXPECT_EQ(QApplication::focusWidget(), w->txtPercIndetraibilità);
    digita(w->txtPercIndetraibilità, QStringLiteral("30"));

    // Enter inside the note is a new line, not a save.
    w->txtNoteIVA->setFocus();
    QTest::keyClicks(w->txtNoteIVA, QStringLiteral("riga 1"));
    QTest::keyClick(w->txtNoteIVA, Qt::Key_Return);
    QTest::keyClicks(w->txtNoteIVA, QStringLiteral("riga 2"));
    // The row is still missing after the Return, which shows that the key did not save. The
    // assertion after mnuNuovo then shows the save that was asked for.
    EXPECT_EQ(righe(QStringLiteral("010")), 0);
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_EQ(righe(QStringLiteral("010")), 1);
    EXPECT_EQ(vb::AsText(colonna(QStringLiteral("010"), QStringLiteral("Descrizione Iva"))),
              QStringLiteral("Dieci l'esente"));
    // Carriage returns are removed before comparing, so a note stored with CR LF line ends matches
    // as well as one with LF alone.
    EXPECT_EQ(vb::AsText(colonna(QStringLiteral("010"), QStringLiteral("Nota su documenti"))).remove(QLatin1Char('\r')),
              QStringLiteral("riga 1\nriga 2"));
    EXPECT_DOUBLE_EQ(vb::CDbl(colonna(QStringLiteral("010"), QStringLiteral("Percentuale indetraibilità"))), 30);
    EXPECT_FALSE(vb::CBool(colonna(QStringLiteral("010"), QStringLiteral("Flag Articolo 8"))));
    EXPECT_TRUE(vb::CBool(colonna(QStringLiteral("010"), QStringLiteral("Flag Altre Esenzioni"))));
    // The code 004 accepted above must not survive in the table, because Monte acquisti was
    // unchecked again before the save.
    EXPECT_EQ(vb::AsText(colonna(QStringLiteral("010"), QStringLiteral("Codice IVA ventilare"))), QString());
}

// The checks before saving, in their order: each stops with its message and
// focus, or (the two questions) lets the user save anyway.
TEST_P(CodiciIva, ControlliPrimaDelSalvataggio) {
    // One case: prepara fills the window, risposte are queued for the questions, and the rest is
    // the expected outcome. prepara receives the fixture as a parameter because the window is
    // opened anew before each case. An empty messaggio means that the save must show nothing, and
    // an empty focus that its place is not checked.
    struct Caso {
        const char* nome;
        std::function<void(CodiciIva&)> prepara;
        std::vector<MsgBoxResult> risposte;
        const char* messaggio;  // beginning of the last message
        bool salvato;
        const char* focus;      // the control holding the focus when stopped
    };
    // Starts the new code 060 with a description and a rate. The Tab makes the rate rule run
    // before the case sets its own flags, so the rule cannot undo them afterwards.
    auto base = [](CodiciIva& t, const char* aliquota) {
        t.carica(QStringLiteral("060"));
        t.digita(t.w->txtDescrizioneIVA, QStringLiteral("Prova"));
        t.digita(t.w->txtAliquota, QString::fromUtf8(aliquota));
        QTest::keyClick(t.w->txtAliquota, Qt::Key_Tab);
    };
    // Option 2, the 100 % share, enables the deductible code. Against a rate of 22, code 004 fails
    // on its rate, 050 has the right rate but a share, 023 passes both and fails on its Monte
    // acquisti flag, and 021 passes everything. Each case thus reaches a different check.
    auto detraibile = [base](CodiciIva& t, const char* codice) {
        base(t, "22");
        t.clicca(t.w->optIndetraibilità[2]);
        t.digita(t.w->txtCodIvaDetraibile, QString::fromUtf8(codice));
        QTest::keyClick(t.w->txtCodIvaDetraibile, Qt::Key_Tab);
    };
    const QString monte = QStringLiteral("Attenzione, i codici IVA che devono aggiornare il monte acquisti");
    const std::vector<Caso> casi = {
        {"monte acquisti con 50 %, No",
         [base](CodiciIva& t) {
             base(t, "22");
             t.clicca(t.w->chkMonteAcquisti);
             t.clicca(t.w->optIndetraibilità[1]);
         },
         {vbNo}, "Attenzione, i codici IVA che devono aggiornare il monte acquisti", false, "chkMonteAcquisti"},
        {"monte acquisti con Altro 0, nessuna domanda",
         [base](CodiciIva& t) {
             base(t, "22");
             t.clicca(t.w->chkMonteAcquisti);
             t.clicca(t.w->optIndetraibilità[3]);
             // A share of 0 under Altro does not conflict with Monte acquisti, unlike the 50 % of
             // the case before, so the save must go through without a question.
             t.digita(t.w->txtPercIndetraibilità, QStringLiteral("0"));
         },
         {}, nullptr, true, nullptr},
        {"percentuale oltre 100",
         [base](CodiciIva& t) {
             base(t, "22");
             t.clicca(t.w->optIndetraibilità[3]);
             // setText puts the value in without typing or leaving the field, so 150 gets past the
             // check on the field and must be stopped by the save itself.
             t.w->txtPercIndetraibilità->setText(QStringLiteral("150"));
         },
         {}, "Valore errato.", false, "txtPercIndetraibilità"},
        {"detraibile con altra aliquota", [detraibile](CodiciIva& t) { detraibile(t, "004"); }, {},
         "Attenzione, il codice da utilizzare per la parte IVA detraibile ha un'aliquota diversa", false,
         "txtCodIvaDetraibile"},
        {"detraibile con percentuale", [detraibile](CodiciIva& t) { detraibile(t, "050"); }, {},
         "Attenzione, il codice da utilizzare per la parte IVA detraibile deve avere una percentuale", false,
         "txtCodIvaDetraibile"},
        {"detraibile con indicatori diversi", [detraibile](CodiciIva& t) { detraibile(t, "023"); }, {},
         "Attenzione, gli indicatori sul codice IVA detraibile", false, "txtCodIvaDetraibile"},
        {"detraibile uguale", [detraibile](CodiciIva& t) { detraibile(t, "021"); }, {}, nullptr, true, nullptr},
        {"aliquota con natura non IM, No",
         [base](CodiciIva& t) {
             base(t, "22");
             t.w->cmbNaturaFatturePA->setCurrentIndex(4);
         },
         {vbNo}, "Attenzione, quando l'aliquota IVA è diversa da zero", false, "cmbNaturaFatturePA"},
        {"aliquota con natura non IM, Si",
         [base](CodiciIva& t) {
             base(t, "22");
             t.w->cmbNaturaFatturePA->setCurrentIndex(4);
         },
         {vbYes}, "Attenzione, quando l'aliquota IVA è diversa da zero", true, nullptr},
    };
    for (const Caso& c : casi) {
        // A case that saved leaves 060 behind. Without this the next case would load an existing
        // row, and a stopped save would still count one row.
        esegui(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] = '060'"));
        // A stopped case leaves its edits in the window. Clearing the mark first lets close() find
        // no pending change.
        w->DatiModificati = false;
        w->close();
        apri();
        c.prepara(*this);
        // Counted after prepara, so only messages of the save itself are compared.
        const size_t messaggi = ui.messages.size();
        for (MsgBoxResult r : c.risposte) ui.answer(r);
        strumento(QStringLiteral("mnuNuovo"));
        EXPECT_EQ(righe(QStringLiteral("060")), c.salvato ? 1 : 0) << c.nome;
        if (c.messaggio) {
            ASSERT_GT(ui.messages.size(), messaggi) << c.nome;
            EXPECT_TRUE(ultimoMessaggio().startsWith(QString::fromUtf8(c.messaggio)))
                << c.nome << ": " << ultimoMessaggio().toStdString();
        } else {
            EXPECT_EQ(ui.messages.size(), messaggi) << c.nome << ": " << ultimoMessaggio().toStdString();
        }
        if (c.focus) {
            // Asserted because the next line dereferences the pointer, and no widget may hold the
            // focus.
            ASSERT_NE(QApplication::focusWidget(), nullptr) << c.nome;
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.focus)) << c.nome;
        }
    }
    // Reads the row left by the last case, the one answered Yes, where index 4 of the nature list
    // is stored as 4. A case added after it would delete this row.
    EXPECT_EQ(vb::CLng(colonna(QStringLiteral("060"), QStringLiteral("Natura operazione fattura PA"))), 4);
}

// Renaming "Libero 2" stores it under "Codici IVA: Libero 1" when the window
// closes, and the next window shows it.
TEST_P(CodiciIva, DidascaliaCampoLibero) {
    carica(QStringLiteral("004"));
    ui.answerInput(QStringLiteral("Centro di costo"));
    QTest::mouseClick(w->lblLibero[1], Qt::LeftButton);
    EXPECT_EQ(w->lblLibero[1]->text(), QStringLiteral("Centro di costo"));
    // The new caption is looked for in the table only after the window has closed, since that is
    // when it is stored.
    w->close();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
                                    {Variant(QStringLiteral("Codici IVA: Libero 1"))})),
              QStringLiteral("Centro di costo"));
    apri();
    EXPECT_EQ(w->lblLibero[1]->text(), QStringLiteral("Centro di costo"));
    // The neighbouring caption must stay as it was. A mix-up between the stored number, which
    // starts at 0, and the caption's number, which starts at 1, would show the new text here.
    EXPECT_EQ(w->lblLibero[0]->text(), QStringLiteral("Libero 1"));
}

// The record source of the list print, read on the database without a layout.
TEST_P(CodiciIva, QueryStampa) {
    db::Recordset vuoto;
    esegui(QStringLiteral("DELETE FROM [Codici Iva]"));
    vuoto.Open(frmCodiciIva::QueryElencoCodiciIva(), cn);
    EXPECT_TRUE(vuoto.Eof()) << "an empty table gives no rows";

    // code, list kind, black-list kind, spesometro kind, nature, split payment
    struct Riga {
        const char* codice;
        int allegato, blackList, spesometro, natura;
        bool split;
        const char* desAllegato;
        const char* desBlackList;
        const char* desSpesometro;
        const char* desNatura;
        const char* esigibilita;
    };
    // The kinds -1 and 6 for the list, 8 for the black list and 2 for the spesometro have no text
    // and must give an empty one, not drop the row. Split payment true gives "S", false gives "I".
    // The rows are inserted out of code order so that the sorting is really tested.
    const Riga righe[] = {
        {"009", 4, 7, 1, 9, true, "Imponibile IVA non esp in ft", "Non soggetto relativo a servizi", "Escludi",
         "N2.2 - Non soggette - altri casi", "S"},
        {"001", -1, 0, 0, 0, false, "", "Non definito", "Includi", "", "I"},
        {"005", 5, 8, 2, 5, false, "Imponibile compren. imposta", "", "",
         "N5 - regime del margine / IVA non esposta in fattura", "I"},
        {"006", 6, 1, 0, 24, false, "", "Imponibile relativo a beni", "Includi", "N6.9 - Inv. cont. - altri casi",
         "I"},
    };
    for (const Riga& r : righe)
        esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], "
                              "[Tipo allegato clifor], [Tipo operazione black list], [Tipo operazione spesometro], "
                              "[Natura operazione fattura PA], [Flag Split Payment fattura PA]) "
                              "VALUES (?, 'L''IVA', 22, ?, ?, ?, ?, ?)"),
               {Variant(QString::fromUtf8(r.codice)), Variant(qint32(r.allegato)), Variant(qint32(r.blackList)),
                Variant(qint32(r.spesometro)), Variant(qint32(r.natura)), Variant(r.split)});
    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES ('003', 'Nulli')"));
    // Set to NULL in a separate statement because columns left out of an INSERT take their
    // defaults, which may not be NULL.
    esegui(QStringLiteral("UPDATE [Codici Iva] SET [Tipo allegato clifor] = NULL, [Tipo operazione black list] = "
                          "NULL, [Tipo operazione spesometro] = NULL, [Natura operazione fattura PA] = NULL, "
                          "[Flag Split Payment fattura PA] = NULL WHERE [Codice IVA] = '003'"));

    db::Recordset rs;
    rs.Open(frmCodiciIva::QueryElencoCodiciIva(), cn);
    const QStringList campi = {"Codice Iva", "Descrizione Iva", "Aliquota", "Percentuale indetraibilità",
                               "Flag Articolo 8", "Flag Fatture Esenti", "Flag Altre Esenzioni", "Flag Monte Acquisti",
                               "Acquisto Intracomunitario", "Codice IVA ventilare", "Tipo allegato clifor",
                               "DesTipoAllegato", "Tipo operazione black list", "DesTipoOpBlackList",
                               "Tipo operazione spesometro", "DesTipoOpSpesometro", "Codice EDI",
                               "Descrizione Iva Estesa", "Libero 1", "Libero 2", "Libero 3",
                               "Natura operazione fattura PA", "Flag Split Payment fattura PA", "DesNatura",
                               "EsigibilitaIVA"};
    // Asserted so that the loop below does not ask for fields beyond the end. Names are then
    // compared by position, ignoring case.
    ASSERT_EQ(rs.FieldCount(), campi.size());
    for (int i = 0; i < campi.size(); ++i) EXPECT_EQ(rs.Fields(i).Name().toLower(), campi[i].toLower()) << i;

    QStringList ordine;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codice = vb::AsText(rs[QStringLiteral("Codice Iva")]);
        ordine << codice;
        auto testo = [&rs](const char* campo) { return vb::AsText(rs[QString::fromUtf8(campo)]); };
        // A NULL kind is described like 0, "Non definito" for the list kind, whereas the -1 of row
        // 001 gives an empty text.
        if (codice == QLatin1String("003")) {
            EXPECT_EQ(testo("DesTipoAllegato"), QStringLiteral("Non definito")) << "null counts as 0";
            EXPECT_EQ(testo("DesTipoOpBlackList"), QStringLiteral("Non definito"));
            EXPECT_EQ(testo("DesTipoOpSpesometro"), QStringLiteral("Includi"));
            EXPECT_EQ(testo("DesNatura"), QString());
            EXPECT_EQ(testo("EsigibilitaIVA"), QStringLiteral("I"));
            continue;
        }
        for (const Riga& r : righe) {
            if (codice != QLatin1String(r.codice)) continue;
            EXPECT_EQ(testo("DesTipoAllegato"), QString::fromUtf8(r.desAllegato)) << r.codice;
            EXPECT_EQ(testo("DesTipoOpBlackList"), QString::fromUtf8(r.desBlackList)) << r.codice;
            EXPECT_EQ(testo("DesTipoOpSpesometro"), QString::fromUtf8(r.desSpesometro)) << r.codice;
            EXPECT_EQ(testo("DesNatura"), QString::fromUtf8(r.desNatura)) << r.codice;
            EXPECT_EQ(testo("EsigibilitaIVA"), QString::fromUtf8(r.esigibilita)) << r.codice;
            EXPECT_EQ(testo("Descrizione Iva"), QStringLiteral("L'IVA")) << r.codice;
        }
    }
    // Also proves that the loop met all five rows: with rows missing, the checks inside it would
    // simply not run.
    EXPECT_EQ(ordine, (QStringList{"001", "003", "005", "006", "009"}));
}

// mnuStampa: the destination chosen, the list in code order on the installed
// layout, with the title, the company line and the two-decimal formats.
TEST_P(CodiciIva, StampaInAnteprima) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray homePrima = qgetenv("RAVO_HOME");
    // The window looks for its layout under this folder, so the test points it at a temporary one
    // and copies the layout there. The previous value is put back after printing.
    qputenv("RAVO_HOME", QFile::encodeName(home.path()));
    QString sorgente = QStringLiteral(__FILE__);
    // Depending on the build, __FILE__ can be a relative path. It is then resolved from two levels
    // above the program's folder, so the test does not depend on the current directory.
    if (QFileInfo(sorgente).isRelative())
        sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
    ASSERT_TRUE(QFile::copy(QFileInfo(sorgente).dir().filePath(QStringLiteral("../layout/Stampa codici IVA.xml")),
                            home.path() + QStringLiteral("/Stampa codici IVA.xml")));
    std::vector<std::vector<QString>> pagine;
    // For destination 1 this handler receives the finished document and keeps its texts by page.
    // It holds a reference to pagine, so it must be removed before that variable goes out of
    // scope.
    clsKelmo::RegistraGestoreDestinazione(1, [&pagine](clsKelmo& k, QWidget*) {
        for (qint32 p = 0; p < k.Documento().PageCount(); ++p) pagine.push_back(SoloTesti(k.Documento(), p));
    });
    // Builds the script for the destination dialog: it selects the option with that number and
    // triggers mnuOk. A negative number leaves the dialog without confirming it.
    auto scegli = [](int opzione) {
        return [opzione](frmKelmoDestinazioneStampa& f) {
            if (opzione < 0) return;
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(%1)").arg(opzione))->click();
            f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
        };
    };
    {
        // Cancelled: nothing is read or shown.
        CopioneDestinazione copione({scegli(-1)});
        strumento(QStringLiteral("mnuStampa"));
        EXPECT_EQ(copione.mostrati(), 1u);
        EXPECT_TRUE(pagine.empty());
    }
    {
        CopioneDestinazione copione({scegli(1)});
        strumento(QStringLiteral("mnuStampa"));
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    clsKelmo::RegistraGestoreDestinazione(1, {});
    qputenv("RAVO_HOME", homePrima);
    ASSERT_EQ(pagine.size(), 1u);
    const std::vector<QString>& p = pagine[0];
    // A text that is not found gives p.size(), so the comparisons with p.size() below mean "is on
    // the page".
    auto indice = [&p](const QString& t) { return std::find(p.begin(), p.end(), t) - p.begin(); };
    EXPECT_NE(indice(QStringLiteral("STAMPA CODICI IVA")), p.size());
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const QString& t) { return t.startsWith(QStringLiteral("Elaborato presso: ")); }));
    EXPECT_NE(indice(QStringLiteral("22,00")), p.size());
    EXPECT_NE(indice(QStringLiteral("40,00")), p.size());
    EXPECT_EQ(std::count(p.begin(), p.end(), QStringLiteral("@dacodice")), 0);
    const QStringList codici = {"001", "004", "021", "022", "023", "040", "050", "099"};
    // A missing code has the position p.size(), which is not below that of the next code, so the
    // chain breaks there. The check after the loop covers the last code, which has no successor.
    for (int i = 1; i < codici.size(); ++i)
        EXPECT_LT(indice(codici[i - 1]), indice(codici[i])) << codici[i].toStdString();
    EXPECT_LT(indice(codici.back()), p.size());
}

// The list on the installed layout with texts longer than their columns: on the
// page every text stays inside its box and the page's margin (a description is
// cut, the nature shrunk, the amounts whole); in the spreadsheet the page header
// stands apart above the data and each field has its column under its heading.
TEST_P(CodiciIva, StampaNelleColonne) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QString sorgente = QStringLiteral(__FILE__);
    if (QFileInfo(sorgente).isRelative())
        sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
    const QString layout = home.path() + QStringLiteral("/Stampa codici IVA.xml");
    ASSERT_TRUE(QFile::copy(QFileInfo(sorgente).dir().filePath(QStringLiteral("../layout/Stampa codici IVA.xml")), layout));
    const QString lunga = QStringLiteral("Non imponibile art. 8 c. 1 lett. c dichiarazione XY");   // 50 characters
    inserisci("077", lunga.toUtf8().constData(), 0, 0, true, false, false, 9, false);
    esegui(QStringLiteral("UPDATE [Codici Iva] SET [Aliquota] = 1234567890.5 WHERE [Codice IVA] = '099'"));

    // Runs the same report for the page and for the spreadsheet; only the destination and the file
    // name change. An ASSERT inside a lambda ends only the lambda, so the callers check afterwards
    // that texts or a file were really produced.
    const auto esegue = [&](qint32 destinazione, const QString& file) {
        clsKelmo k;
        k.setMostraReport(true);
        k.settitoloReport(QStringLiteral("STAMPA CODICI IVA"));
        k.setnomeReport(layout);
        k.setPrintDestination(destinazione);
        k.setFileName(file);
        k.setApriDocumento(false);
        k.Report().setConnessione(cn);
        QString sql = frmCodiciIva::QueryElencoCodiciIva();
        ASSERT_TRUE(k.ConnectReportToDB(QString(), sql, QString()));
        k.SetTestoParametro(QStringLiteral("@elaboratopresso"), QStringLiteral("Elaborato presso: Prova"));
        k.SetOutputFormatCampo(QStringLiteral("txtAliquota"), QStringLiteral("#,##0.00"));
        k.ShowReport();
    };

    struct Testo { QString t; double larghezza, x1, x2, margine; float punti; };
    std::vector<Testo> testi;
    // Texts, widths and sizes are copied out here because the document belongs to the clsKelmo
    // object, which is gone once esegue returns.
    clsKelmo::RegistraGestoreDestinazione(1, [&testi](clsKelmo& k, QWidget*) {
        const print::PageDocument& d = k.Documento();
        for (qint32 p = 0; p < d.PageCount(); ++p)
            for (const print::Op& op : d.page(p).ops)
                if (op.kind == print::OpKind::Text)
                    testi.push_back({d.page(p).testo(op).toString(),
                                     print::LarghezzaTesto(d.style(op.style), d.page(p).testo(op)), op.x1, op.x2,
                                     d.page(p).width - 567, d.style(op.style).fontSize});
    });
    esegue(1, QString());
    clsKelmo::RegistraGestoreDestinazione(1, {});
    ASSERT_FALSE(testi.empty());
    for (const Testo& t : testi) {
        // The half unit allows for rounding between the measured width of the text and the box.
        EXPECT_LE(t.larghezza, t.x2 - t.x1 + 0.5) << t.t.toStdString();
        EXPECT_LE(t.x2, t.margine) << t.t.toStdString();
    }
    const auto trova = [&](const QString& inizio) {
        return std::find_if(testi.begin(), testi.end(), [&](const Testo& t) { return t.t.startsWith(inizio); });
    };
    // The description is cut to its column, the amount shrunk but whole.
    const auto descrizione = trova(QStringLiteral("Non imponibile"));
    ASSERT_NE(descrizione, testi.end());
    EXPECT_LT(descrizione->t.size(), lunga.size());
    EXPECT_TRUE(lunga.startsWith(descrizione->t));
    const auto importo = trova(QStringLiteral("1.234.567.890,50"));
    ASSERT_NE(importo, testi.end());
    EXPECT_LT(importo->punti, 8.0f);

    const QString xlsx = home.path() + QStringLiteral("/codici.xlsx");
    esegue(8, xlsx);
    ASSERT_TRUE(QFileInfo::exists(xlsx));
    const FoglioLetto foglio = LeggiFoglio(VoceZip(xlsx, "xl/worksheets/sheet1.xml"));
    // The rows are indexed up to foglio[3] below, so a shorter sheet must stop the test here.
    ASSERT_GE(foglio.size(), 5u);
    // The column letter and the row number of a cell.
    const auto colonna = [](const CellaFoglio& c) { return c.riferimento.left(c.riferimento.indexOf(QRegularExpression(QStringLiteral("[0-9]")))); };
    // In a reference such as "C6" the first digit is at index 1: the part before it is the column
    // "C" and the rest is row 6. The lambda colonna hides the fixture's method of the same name in
    // this test.
    const auto riga = [](const CellaFoglio& c) { return c.riferimento.mid(c.riferimento.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt(); };
    // Returns the first cell whose whole value matches, or nullptr. "Ventidue" therefore does not
    // find "Ventidue puro", and the long description is found only if the spreadsheet holds it
    // uncut.
    const auto cella = [&](const QString& testo) -> const CellaFoglio* {
        for (const auto& r : foglio)
            for (const CellaFoglio& c : r)
                if (c.valore == testo) return &c;
        return nullptr;
    };
    // Title, company line, filter line and headings: four rows of their own.
    const CellaFoglio* titolo = cella(QStringLiteral("STAMPA CODICI IVA"));
    const CellaFoglio* presso = cella(QStringLiteral("Elaborato presso: Prova"));
    const CellaFoglio* intestazione = cella(QStringLiteral("Descrizione"));
    ASSERT_TRUE(titolo && presso && intestazione);
    EXPECT_EQ(riga(*titolo), 1);
    EXPECT_EQ(riga(*presso), 2);
    EXPECT_EQ(riga(*intestazione), 4);
    EXPECT_EQ(foglio[3].size(), 10u) << "the headings alone on their row, each in its cell";
    // An empty row, then the data: each field under its heading.
    const CellaFoglio* primo = cella(QStringLiteral("001"));
    ASSERT_NE(primo, nullptr);
    EXPECT_EQ(riga(*primo), 6);
    const std::vector<CellaFoglio>& intestazioni = foglio[3];
    QStringList colonne;
    for (const CellaFoglio& c : intestazioni) colonne << colonna(c);
    // Ten headings must still give ten columns after duplicates are removed; fewer would mean that
    // two headings share a column.
    colonne.removeDuplicates();
    EXPECT_EQ(colonne.size(), 10) << colonne.join(QLatin1Char(',')).toStdString();
    const auto sotto = [&](const QString& testo, const QString& titoloColonna) {
        const CellaFoglio* dato = cella(testo);
        const CellaFoglio* testa = cella(titoloColonna);
        ASSERT_TRUE(dato && testa) << testo.toStdString();
        EXPECT_EQ(colonna(*dato), colonna(*testa)) << testo.toStdString();
    };
    sotto(QStringLiteral("Ventidue"), QStringLiteral("Descrizione"));
    sotto(lunga, QStringLiteral("Descrizione"));
    sotto(QStringLiteral("S"), QStringLiteral("Esig."));
    sotto(QStringLiteral("077"), QStringLiteral("Cod."));
    // Below the headings, numeric cells are allowed only in the two amount columns. A code such as
    // 077 must therefore be stored as text, or it would lose its leading zero.
    for (const auto& r : foglio)
        for (const CellaFoglio& c : r)
            if (c.numero && riga(c) > 5) {
                EXPECT_TRUE(colonna(c) == colonna(*cella(QStringLiteral("Aliquota"))) ||
                            colonna(c) == colonna(*cella(QStringLiteral("% Indetr."))))
                    << c.riferimento.toStdString();
            }
}

// The black-list kind says what it is for where the user sees it: on the status
// line when the field is entered, and on its tooltip.
TEST_P(CodiciIva, TipoBlackListSpiegato) {
    carica(QStringLiteral("022"));
    w->cmbTipoOperazioneBlackList->setFocus();
    // Lets pending focus events be handled before the status line is read.
    QApplication::processEvents();
    const QString testo = w->stbStato->Panel(1)->Text();
    for (const char* parola : {"quadro BL", "Non definito", "senza importi"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(parola))) << testo.toStdString();
        EXPECT_TRUE(w->cmbTipoOperazioneBlackList->toolTip().contains(QString::fromUtf8(parola)));
    }
    // Saves a picture of the window in the current directory only when the variable is set; no
    // check depends on it.
    if (qEnvironmentVariableIsSet("RAVO_IMMAGINI")) w->grab().save(QStringLiteral("codici_iva_black_list.png"));
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so without this line none of the
// tests above would be executed.
RAVO_BOTH_KINDS(CodiciIva);

} // namespace
