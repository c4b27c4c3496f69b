// The price-lists window: the two-digit number, the list's currency with its
// own look-up, the link to the currencies window and the euro-code question.
#include "ReferenceTest.h"
#include "controls/FormRegistry.h"
#include "reference_tables/frmAnagraficaListini.h"
#include "reference_tables/frmValute.h"
#include <QCheckBox>
#include <QLabel>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Seeds three lists that differ where the window has cases to tell apart: 01 has a currency and
// the VAT flag set, 03 is obsolete with currency "00" and a Null flag, 05 has no currency and is
// the one that most tests edit.
class AnagraficaListini : public FinestraTest<frmAnagraficaListini> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or fatal failure in the base set-up only leaves that function, so it has to be
        // tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The euro code is a global of the program. It is kept and replaced by "01", so that the
        // question about the company's currency depends on a known value, and TearDown puts it
        // back.
        m_euro = mrc::CodiceValuta_EURO;
        mrc::CodiceValuta_EURO = QStringLiteral("01");
        // The registry outlives a single test, so the window is registered only if an earlier one
        // has not done it. F3 on the currency field needs this entry.
        if (!FormRegistry::Exists(QStringLiteral("frmValute")))
            FormRegistry::Register(QStringLiteral("frmValute"), [] { return new frmValute; });
        esegui(QStringLiteral("DELETE FROM [Valute]"));
        esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES "
                              "('01', 'Euro'), ('02', 'Dollaro USA')"));
        esegui(QStringLiteral("DELETE FROM [Anagrafica listini]"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica listini] ([Numero Listino], [Descrizione Listino], [Codice valuta], "
                              "[Flag Prezzo Iva Inclusa], [Obsoleto], [Note 1], [Note 2]) VALUES "
                              "('01', 'Ingrosso', '02', 1, ?, 'N1', NULL), ('03', 'Vecchio', '00', NULL, ?, NULL, NULL), "
                              "('05', 'Dettaglio', NULL, 0, ?, NULL, 'N2')"),
               {Variant(false), Variant(true), Variant(false)});
        // The window opens last, when the rows and the euro code it will meet are in place.
        apri();
    }
    void TearDown() override {
        mrc::CodiceValuta_EURO = m_euro;
        FinestraTest::TearDown();
    }
    // Reads the stored value, not the window's. The column name is put into the text because SQL
    // cannot bind an identifier; the list number is a parameter.
    Variant colonna(const QString& numero, const QString& nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Anagrafica listini] WHERE [Numero Listino] = ?").arg(nome),
                          {Variant(numero)});
    }
    // Tab is part of the step: leaving the key is what pads the number and loads the row.
    void carica(const QString& numero) {
        digita(w->txtCodice, numero);
        QTest::keyClick(w->txtCodice, Qt::Key_Tab);
    }
    QString m_euro;
};

// The number is padded to two digits ("0" too); a stored row fills every field,
// a stored currency "00" reads as none and is saved back empty.
TEST_P(AnagraficaListini, NumeroECaricamento) {
    carica(QStringLiteral("1"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("01"));
    // The values after the tag are key, description, delete, new and restore. A loaded row locks
    // the key and enables the rest.
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Ingrosso"));
    EXPECT_EQ(w->txtCodiceValuta->text(), QStringLiteral("02"));
    EXPECT_EQ(w->txtDescrizioneValuta->text(), QStringLiteral("Dollaro USA"));
    EXPECT_FALSE(w->txtDescrizioneValuta->isEnabled());
    EXPECT_TRUE(w->chkPrezzoIvaCompresa->isChecked());
    EXPECT_FALSE(w->chkObsoleto->isChecked());
    EXPECT_EQ(w->txtNote1->text(), QStringLiteral("N1"));
    // Filling the fields from the row must not count as an edit.
    EXPECT_FALSE(w->DatiModificati);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_FALSE(w->txtCodiceValuta->isEnabled()) << "key entry";

    carica(QStringLiteral("3"));
    EXPECT_EQ(w->txtCodiceValuta->text(), QString());
    EXPECT_EQ(w->txtDescrizioneValuta->text(), QString());
    EXPECT_FALSE(w->chkPrezzoIvaCompresa->isChecked()) << "Null flag";
    EXPECT_TRUE(w->chkObsoleto->isChecked());
    strumento(QStringLiteral("mnuNuovo"));
    // Nothing was edited, yet the stored "00" has become empty: mnuNuovo writes the loaded row
    // back even without changes.
    EXPECT_EQ(colonna(QStringLiteral("03"), QStringLiteral("Codice valuta")).toString(), QString());

    carica(QStringLiteral("0"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("00"));
    // List 00 has no row yet. The window still goes to data entry, but delete stays disabled
    // because there is nothing to delete.
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    QTest::keyClicks(w->txtDescrizione, QStringLiteral("Zero"));
    QTest::mouseClick(w->chkPrezzoIvaCompresa, Qt::LeftButton);
    w->txtNote2->setFocus();
    QTest::keyClicks(w->txtNote2, QStringLiteral("ultima"));
    // The tool is clicked straight after typing, with no Tab first, so the save must also take the
    // text of the field still being edited.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("00"), QStringLiteral("Descrizione Listino")).toString(), QStringLiteral("Zero"));
    EXPECT_EQ(colonna(QStringLiteral("00"), QStringLiteral("Flag Prezzo Iva Inclusa")).toDouble(), 1.0);
    EXPECT_FALSE(vb::CBool(colonna(QStringLiteral("00"), QStringLiteral("Obsoleto"))));
    EXPECT_EQ(colonna(QStringLiteral("00"), QStringLiteral("Note 2")).toString(), QStringLiteral("ultima"));
}

// The currency field pads a non-zero value and shows the description; a code
// with no row (digits or letters) is refused with the focus kept in the field.
TEST_P(AnagraficaListini, CampoValuta) {
    carica(QStringLiteral("5"));
    struct Caso { const char* digitato; const char* codice; const char* descrizione; bool rifiutato; };
    // "2" is padded and found. "9" is padded to "09" before the look-up fails, while "AB" fails as
    // typed. Empty text is accepted, as a list may have no currency.
    for (const Caso& c : {Caso{"2", "02", "Dollaro USA", false}, Caso{"9", "09", "", true},
                          Caso{"AB", "AB", "", true}, Caso{"", "", "", false}}) {
        digita(w->txtCodiceValuta, QString::fromUtf8(c.digitato));
        // Counted after the typing, so the difference measures only what leaving the field
        // produces.
        const size_t messaggi = ui.messages.size();
        QTest::keyClick(w->txtCodiceValuta, Qt::Key_Tab);
        EXPECT_EQ(w->txtCodiceValuta->text(), QString::fromUtf8(c.codice)) << c.digitato;
        EXPECT_EQ(w->txtDescrizioneValuta->text(), QString::fromUtf8(c.descrizione)) << c.digitato;
        // One comparison covers both outcomes: focus kept for a refused code, focus moved on for
        // an accepted one.
        EXPECT_EQ(QApplication::focusWidget() == w->txtCodiceValuta, c.rifiutato) << c.digitato;
        if (c.rifiutato) {
            // This has to stop the test when no message came, because the next lines read the last
            // one.
            ASSERT_EQ(ui.messages.size(), messaggi + 1) << c.digitato;
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice inesistente."));
            EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Valute"));
        } else {
            EXPECT_EQ(ui.messages.size(), messaggi) << c.digitato;
        }
    }
    // An unknown code stops the save at the field's own check.
    digita(w->txtCodiceValuta, QStringLiteral("9"));
    strumento(QStringLiteral("mnuNuovo"));
    // Still in data entry, and the Null from the set-up is still stored: the save did not happen.
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_TRUE(colonna(QStringLiteral("05"), QStringLiteral("Codice valuta")).isNull());

    // F4 over the currencies: the choice is taken and described at once.
    w->txtCodiceValuta->clear();
    Lista l;
    // The answer is prepared before F4 opens the list. Choice 2 is the second currency, "02".
    rispondiLista(&l, 2);
    QTest::keyClick(w->txtCodiceValuta, Qt::Key_F4);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca valute"));
    EXPECT_EQ(w->txtCodiceValuta->text(), QStringLiteral("02"));
    EXPECT_EQ(w->txtDescrizioneValuta->text(), QStringLiteral("Dollaro USA"));
    // The window is made active again after the list closes; otherwise the focus check would have
    // no active window to rely on.
    attiva();
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceValuta);

    // Closed without a choice: the field and its description are emptied.
    w->txtCodiceValuta->setText(QStringLiteral("09"));
    // The "09" put in beforehand makes an emptied field distinguishable from one left alone.
    rispondiLista(nullptr, Esc);
    QTest::keyClick(w->txtCodiceValuta, Qt::Key_F4);
    EXPECT_EQ(w->txtCodiceValuta->text(), QString());
    EXPECT_EQ(w->txtDescrizioneValuta->text(), QString());
}

// The company's own currency asks on every save: No keeps the row unsaved with
// the focus on the currency, Yes stores it.
TEST_P(AnagraficaListini, DomandaValutaDiConto) {
    carica(QStringLiteral("5"));
    // "1" is padded to "01", which is the euro code fixed by SetUp, so the save has to ask.
    digita(w->txtCodiceValuta, QStringLiteral("1"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il codice valuta indicato è uguale al codice della "
                                                                    "'Valuta di conto'")));
    EXPECT_TRUE(ui.lastMessage().prompt.endsWith(QStringLiteral("\r\nSi desidera proseguire ugualmente?")));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Anagrafica listini"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceValuta);
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_TRUE(colonna(QStringLiteral("05"), QStringLiteral("Codice valuta")).isNull());

    // The edit is still pending after the No, so the same click asks again. This time the row is
    // stored and the tag goes back to empty, the state of key entry.
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(stato().tag, QString());
    EXPECT_EQ(colonna(QStringLiteral("05"), QStringLiteral("Codice valuta")).toString(), QStringLiteral("01"));
}

// The number's list leaves out obsolete lists; moving through the numbers still reaches them.
TEST_P(AnagraficaListini, ObsoletiFuoriDallaListaMaRaggiungibili) {
    Lista l;
    // Esc closes the list without a choice; l still receives its title and rows.
    rispondiLista(&l, Esc);
    QTest::keyClick(w->txtCodice, Qt::Key_F4);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca listini"));
    // Two of the three seeded lists, 01 and 05.
    ASSERT_EQ(l.righe.size(), 2u);
    for (const QStringList& r : l.righe) EXPECT_FALSE(r.contains(QStringLiteral("Vecchio"))) << r.join('|').toStdString();

    struct Passo { const char* strumento; const char* numero; };
    // With no list loaded, the first mnuSuccessivo is expected on 05, the highest number. The
    // steps then go down through 03 to 01 and up again, so the obsolete list is reached from both
    // sides.
    for (const Passo& p : {Passo{"mnuSuccessivo", "05"}, Passo{"mnuPrecedente", "03"}, Passo{"mnuPrecedente", "01"},
                           Passo{"mnuSuccessivo", "03"}}) {
        strumento(QString::fromUtf8(p.strumento));
        EXPECT_EQ(w->txtCodice->text(), QString::fromUtf8(p.numero)) << p.strumento;
    }
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Vecchio"));
    EXPECT_TRUE(w->chkObsoleto->isChecked());
}

// Every field that changes the row marks it, the two check boxes included.
TEST_P(AnagraficaListini, OgniCampoSegnaLeModifiche) {
    // Each edit receives the fixture and not the window, because apri replaces w at every turn and
    // the function must reach the current one.
    struct Caso { const char* campo; std::function<void(AnagraficaListini&)> modifica; };
    const std::vector<Caso> casi = {
        {"txtDescrizione", [](AnagraficaListini& t) { t.digita(t.w->txtDescrizione, QStringLiteral("Altro")); }},
        {"txtCodiceValuta", [](AnagraficaListini& t) { t.digita(t.w->txtCodiceValuta, QStringLiteral("2")); }},
        {"chkPrezzoIvaCompresa",
         [](AnagraficaListini& t) { QTest::mouseClick(t.w->chkPrezzoIvaCompresa, Qt::LeftButton); }},
        {"chkObsoleto", [](AnagraficaListini& t) { QTest::mouseClick(t.w->chkObsoleto, Qt::LeftButton); }},
        {"txtNote1", [](AnagraficaListini& t) { t.digita(t.w->txtNote1, QStringLiteral("a")); }},
        {"txtNote2", [](AnagraficaListini& t) { t.digita(t.w->txtNote2, QStringLiteral("b")); }},
    };
    for (const Caso& c : casi) {
        carica(QStringLiteral("05"));
        // Checked before the edit, so that a flag already set by loading cannot pass for the
        // field's own effect.
        ASSERT_FALSE(w->DatiModificati) << c.campo;
        c.modifica(*this);
        EXPECT_TRUE(w->DatiModificati) << c.campo;
        // The No is queued before the close that asks. It discards the edit, so list 05 is
        // unchanged when the next case loads it.
        ui.answer(vbNo);
        EXPECT_TRUE(w->close()) << c.campo;
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?")) << c.campo;
        apri();
    }
}

// F3 on the currency field opens the currencies window linked to it on the
// padded code; its Ritorno hands the code back and leaving the field describes it.
TEST_P(AnagraficaListini, CatenaF3VersoLeValute) {
    carica(QStringLiteral("5"));
    digita(w->txtCodiceValuta, QStringLiteral("2"));
    // The raw "2" is put back so that F3 starts from an unpadded code. The description is emptied
    // so that its later return can only come from a new look-up.
    w->txtCodiceValuta->setText(QStringLiteral("2"));
    w->txtDescrizioneValuta->clear();
    QTest::keyClick(w->txtCodiceValuta, Qt::Key_F3);
    frmValute* valute = nullptr;
    // The window is created through the registry, so the test has no pointer to it and searches
    // the visible top-level windows.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmValute*>(t); v && v->isVisible()) valute = v;
    ASSERT_NE(valute, nullptr);
    // A new window is the window manager's to activate; a bare X server has none.
    if (!valute->isActiveWindow()) valute->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(valute));
    QApplication::processEvents();
    // The opener stays disabled while the linked window is open, and is enabled again by Ritorno.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(valute->windowTitle(), QStringLiteral("Anagrafica listini->Valute"));
    // The field held "2", so the code was padded on its way to the linked window.
    EXPECT_EQ(valute->txtCodice->text(), QStringLiteral("02"));
    EXPECT_EQ(valute->txtDescrizione->text(), QStringLiteral("Dollaro USA"));

    w->txtCodiceValuta->setText(QString());
    // The code and the flag are both reset, so what is found after Ritorno was put there by it:
    // "02" in the field and the row marked as changed.
    w->DatiModificati = false;
    valute->Ritorno();
    QApplication::processEvents();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->txtCodiceValuta->text(), QStringLiteral("02"));
    EXPECT_TRUE(w->DatiModificati);
    attiva();
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceValuta);
    // Ritorno hands over the code only. The description comes from the look-up made on leaving the
    // field.
    QTest::keyClick(w->txtCodiceValuta, Qt::Key_Tab);
    EXPECT_EQ(w->txtDescrizioneValuta->text(), QStringLiteral("Dollaro USA"));
}

// The TEST_P bodies above run only through this instantiation, once for each kind of company.
RAVO_BOTH_KINDS(AnagraficaListini);

} // namespace
