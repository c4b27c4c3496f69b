// The account edit window: levels, loading, saving with its balances, the
// ownership question, and the F3 routine of the journal entry that opens it.
#include "accounts/frmPianoContiConto.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <functional>

namespace ravo::test {
namespace {

using client::frmPianoContiConto;
namespace mfc = client::modFormattazioneCampi;

// Fixture for the account edit window. Helpers seed the chart and balance tables with SQL, open
// the window w on them, drive it with keys and clicks, then read the tables back with SQL, so a
// test compares what was stored and not just what the window shows. The order is seed, open, edit,
// conferma, check; rows changed after opening play the part of another user.
class PianoContiContoTest : public FinestraTest<frmPianoContiConto> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // tested again here before the tables are touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both tables start empty, so each test sees just the rows it inserts itself and counts
        // such as "one row" hold.
        esegui(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        esegui(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
        // Amounts are expected with two decimals, as in "100,00". The setting lives outside the
        // fixture, so TearDown puts it back to 0.
        mrc::Decimali_importi = 2;
        // InserisciNuovoConto finds the window through this registration; with the name removed it
        // returns an empty string, as the last test checks. Tests that build the window directly
        // do not need it.
        FormRegistry::Register(QStringLiteral("frmPianoContiConto"), [] { return new frmPianoContiConto; });
    }
    // Undoes SetUp before the base cleans up. The InserisciNuovoConto test has already removed the
    // name by then, so this second removal must do no harm.
    void TearDown() override {
        FormRegistry::Unregister(QStringLiteral("frmPianoContiConto"));
        mrc::Decimali_importi = 0;
        FinestraTest::TearDown();
    }
    // A chart row with every free column filled.
    void riga(const QString& g, const QString& c, const QString& s, const QString& des) {
        // Every level gets the same filled columns, even those its level does not use. That lets a
        // test see the save blank the foreign ones. The free texts differ by column (L1, L2, D1,
        // D2), so swapped columns would show. TrasfQuirn is not set here, because a save is
        // expected to write it.
        esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], "
                              "[IndDiBilancio], [SottocontoInBilancio], [MovimCentriCosto], [IndiceRicBilancio], "
                              "[Libero1], [Libero2], [Libero3], [Libero4], [Libero5], [LiberoDescrittivo1], "
                              "[LiberoDescrittivo2], [LiberoDescrittivo3], [LiberoDescrittivo4], [LiberoDescrittivo5], "
                              "[Riferimento1Iva11], [Iva11Segno1], [Iva11Segno2]) "
                              "VALUES (?, ?, ?, ?, '1', '1', '1', '77', 'L1', 'L2', 'L3', 'L4', 'X', 'D1', 'D2', 'D3', "
                              "'D4', 'D5', 'R1', '0', '1')"),
               {Variant(g), Variant(c), Variant(s), Variant(des)});
    }
    // One row per level, each the parent of the next: 01, then 01 02, then 01 02 003. An empty
    // code means the row stands above that level.
    void chartStandard() {
        riga(QStringLiteral("01"), QString(), QString(), QStringLiteral("ATTIVITA"));
        riga(QStringLiteral("01"), QStringLiteral("02"), QString(), QStringLiteral("CREDITI"));
        riga(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"), QStringLiteral("CLIENTI ITALIA"));
    }
    // The opening amount is a Variant so that a Null can be stored, which SaldiDerivati needs. The
    // two progressive movements are fixed at 0, so the totals depend only on the four amounts
    // passed in.
    void saldo(const QString& g, const QString& c, const QString& s, const Variant& ini, double dare, double avere,
               double iniProgr) {
        esegui(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                              "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizialeProgr], "
                              "[DareProgressivo], [AvereProgressivo]) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
               {Variant(g), Variant(c), Variant(s), ini, Variant(dare), Variant(avere), Variant(iniProgr)});
    }
    // The window, preset by the opener before it shows.
    void apriCon(const std::function<void(frmPianoContiConto&)>& prepara) {
        // The presets have to be in place before mostra, since the window decides from its codes,
        // enabled fields and focus flags how it starts. A window still held in w is replaced.
        w = std::make_unique<frmPianoContiConto>();
        if (prepara) prepara(*w);
        mostra();
    }
    // Opened on an existing row of a level, as the tree's change command does.
    void apriSu(const QString& g, const QString& c, const QString& s) {
        // The deepest code given picks the flag: 01 02 with an empty sub-account sets
        // FocusDesConto. With a flag set the window goes straight to the data of that row instead
        // of asking for a code.
        apriCon([&](frmPianoContiConto& f) {
            f.txtCodGruppo->setText(g);
            f.txtCodConto->setText(c);
            f.txtCodSConto->setText(s);
            if (!s.isEmpty()) f.FocusDesSottoconto = true;
            else if (!c.isEmpty()) f.FocusDesConto = true;
            else f.FocusDesGruppo = true;
        });
    }
    // Reads one column of the row with exactly these codes. The column name goes into the SQL text
    // because a name cannot be bound as a parameter. coalesce lets an upper-level row match
    // whether its lower codes are Null or empty.
    QString colonna(const QString& col, const QString& g, const QString& c, const QString& s) {
        const Variant v = cn->Scalar(QStringLiteral("SELECT [%1] FROM [Piano Dei Conti] WHERE [Gruppo] = ? AND "
                                                    "coalesce([Conto], '') = ? AND coalesce([Sottoconto], '') = ?")
                                         .arg(col),
                                     {Variant(g), Variant(c), Variant(s)});
        // A Null comes back as a visible marker, so a comparison with QString() passes only for a
        // stored empty text.
        return v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
    }
    // Looks up by sub-account code alone, which is enough while a test keeps a single balance row
    // for that code.
    Variant saldoDb(const QString& col, const QString& s) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Saldi Piano Dei Conti] WHERE [CodiceSottoconto] = ?").arg(col),
                          {Variant(s)});
    }
    // Boxes 0 to 5 hold stored amounts; 6 and 7 are the initial and current totals worked out from
    // them.
    QString importo(int i) { return mfc::Testo(w->txtImporto[size_t(i)]).trimmed(); }
    // Types like a user: select, delete the old amount, type, then Tab out. Callers read the
    // totals straight after the Tab, so leaving the box must already have updated them.
    void scriviImporto(int i, const QString& t) {
        attiva();
        QLineEdit* e = w->txtImporto[size_t(i)]->txtValuta();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Each call flips the check box, so a second call unchecks it. The box sits on the second tab,
    // which has to be in front to take the click. The point near the left edge hits the check mark
    // itself, as a click on the empty space beyond the label may not count.
    void variaSaldi() {
        attiva();
        w->tabSchede->setCurrentIndex(1);
        QTest::mouseClick(w->chkVariaSaldi, Qt::LeftButton, {}, QPoint(5, w->chkVariaSaldi->height() / 2));
    }
    // Pending events run before returning, so work queued by the confirmation is done when the
    // test looks at the window.
    void conferma() {
        strumento(QStringLiteral("mnuOk"));
        QApplication::processEvents();
    }
};

// Which data fields each level opens, and which columns its save fills.
TEST_P(PianoContiContoTest, LivelliCampiEColonneSalvate) {
    // What one level should show and store. liberiAperti holds zero-based positions, so {1, 2}
    // means Libero2 and Libero3; the group repeats its single position 0.
    struct Caso {
        QString g, c, s;
        int liberiAperti[2];
        bool sezione, inBilancio, centri, rifIva;
        const char* indDiBilancio;
        const char* sottocontoInBilancio;
        const char* movimCentri;
    };
    // riga stores '1' in all three flag columns at every level, so the empty strings here are
    // columns the save must blank. Each level keeps one: the group IndDiBilancio, the account
    // SottocontoInBilancio, the sub-account MovimCentriCosto.
    const Caso casi[] = {
        {"01", "", "", {0, 0}, true, false, false, false, "1", "", ""},
        {"01", "02", "", {1, 2}, false, true, false, false, "", "1", ""},
        {"01", "02", "003", {3, 4}, false, false, true, true, "", "", "1"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE((k.g + k.c + k.s).toStdString());
        // Rebuilt for each case, so that no save of an earlier case is left in the chart.
        esegui(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        chartStandard();
        apriSu(k.g, k.c, k.s);
        // The Tag tells the two modes apart: empty while a code is being entered, DATI once a row
        // is loaded. From then on the codes are locked, as they are the key of the row.
        EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
        EXPECT_FALSE(w->txtCodGruppo->isEnabled());
        EXPECT_FALSE(w->txtCodConto->isEnabled());
        EXPECT_FALSE(w->txtCodSConto->isEnabled());
        EXPECT_EQ(w->cmbSezioneBilancio->isEnabled(), k.sezione);
        // The section is displayed at all three levels, but just the group may change it.
        EXPECT_EQ(w->cmbSezioneBilancio->currentIndex(), 1) << "the section of the group";
        EXPECT_EQ(w->chkInBilancio->isEnabled(), k.inBilancio);
        EXPECT_EQ(w->chkInBilancio->isChecked(), k.inBilancio);
        EXPECT_EQ(w->chkMovimentaCentri->isEnabled(), k.centri);
        EXPECT_EQ(w->txtRifIva[0]->isEnabled(), k.rifIva);
        // The row holds R1 at every level, yet above the sub-account the field must stay blank.
        EXPECT_EQ(w->txtRifIva[0]->text(), k.rifIva ? QStringLiteral("R1") : QString());
        EXPECT_EQ(w->cmbSegnoIva[1]->currentIndex(), k.rifIva ? 1 : 0);
        EXPECT_TRUE(w->txtIndiceRiclassificazione->isEnabled());
        EXPECT_TRUE(w->chkVariaSaldi->isEnabled());
        for (int i = 0; i < 5; ++i) {
            const bool aperto = i == k.liberiAperti[0] || i == k.liberiAperti[1];
            EXPECT_EQ(w->txtLibero[size_t(i)]->isEnabled(), aperto) << i;
            // All five descriptions are filled in the row, so an empty one proves the load skipped
            // the fields that are closed at this level.
            EXPECT_EQ(w->txtDesLibero[size_t(i)]->text().isEmpty(), !aperto) << i;
        }
        EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))->Enabled());
        // Filling the fields during the load must not count as an edit, or an untouched window
        // would ask to save on closing. The first typed text then has to raise the flag.
        EXPECT_FALSE(w->DatiModificati);

        digita(w->txtLibero[size_t(k.liberiAperti[0])], QStringLiteral("NUOVO"));
        EXPECT_TRUE(w->DatiModificati);
        conferma();
        EXPECT_TRUE(w->premutoOk);
        EXPECT_FALSE(w->isVisible());
        // The opener reads the confirmed codes from these three; joined they give, for example,
        // 0102003.
        EXPECT_EQ(w->GruppoAttivo + w->ContoAttivo + w->SottocontoAttivo, k.g + k.c + k.s);
        EXPECT_EQ(colonna(QStringLiteral("IndDiBilancio"), k.g, k.c, k.s), QString::fromUtf8(k.indDiBilancio));
        EXPECT_EQ(colonna(QStringLiteral("SottocontoInBilancio"), k.g, k.c, k.s), QString::fromUtf8(k.sottocontoInBilancio));
        EXPECT_EQ(colonna(QStringLiteral("MovimCentriCosto"), k.g, k.c, k.s), QString::fromUtf8(k.movimCentri));
        EXPECT_EQ(colonna(QStringLiteral("IndiceRicBilancio"), k.g, k.c, k.s), QStringLiteral("77"));
        // Open fields keep their values and closed ones are stored as empty text, not as Null. For
        // the account, positions 1 and 2 are open: Libero2 becomes NUOVO, Libero3 stays L3, and
        // Libero1, Libero4 and Libero5 are emptied.
        for (int i = 0; i < 5; ++i) {
            const bool aperto = i == k.liberiAperti[0] || i == k.liberiAperti[1];
            const QString lib = colonna(QStringLiteral("Libero%1").arg(i + 1), k.g, k.c, k.s);
            const QString des = colonna(QStringLiteral("LiberoDescrittivo%1").arg(i + 1), k.g, k.c, k.s);
            if (!aperto) {
                EXPECT_EQ(lib, QString()) << i;
                EXPECT_EQ(des, QString()) << i;
            } else {
                EXPECT_EQ(lib, i == k.liberiAperti[0] ? QStringLiteral("NUOVO") : (i == 4 ? QStringLiteral("X") : QStringLiteral("L%1").arg(i + 1))) << i;
                EXPECT_EQ(des, QStringLiteral("D%1").arg(i + 1)) << i;
            }
        }
        EXPECT_EQ(colonna(QStringLiteral("Riferimento1Iva11"), k.g, k.c, k.s), k.rifIva ? QStringLiteral("R1") : QString());
        EXPECT_EQ(colonna(QStringLiteral("Iva11Segno2"), k.g, k.c, k.s), k.rifIva ? QStringLiteral("1") : QString());
        // Not set by riga, so this "0" comes from the save, at every level.
        EXPECT_EQ(colonna(QStringLiteral("TrasfQuirn"), k.g, k.c, k.s), QStringLiteral("0"));
        // The window goes before the next case clears the chart and opens its own.
        w.reset();
    }
}

// Key entry: the first open field, padding, empty and all-zero codes, no store.
TEST_P(PianoContiContoTest, ChiaveCodiciEInvio) {
    // The only row in the chart, so the count further down shows whether Enter stored anything.
    riga(QStringLiteral("01"), QString(), QString(), QStringLiteral("ATTIVITA"));
    apri();
    EXPECT_TRUE(w->txtCodGruppo->hasFocus());
    EXPECT_EQ(w->property("Tag").toString(), QString());
    // In key mode there is nothing to confirm yet, and the lower codes wait for the level above
    // them.
    EXPECT_FALSE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))->Enabled());
    EXPECT_FALSE(w->txtCodConto->isEnabled());
    EXPECT_FALSE(w->chkVariaSaldi->isEnabled());

    // Tab from an empty code, and from an all-zero one: a beep, the focus stays.
    for (const QString& t : {QString(), QStringLiteral("0"), QStringLiteral("00")}) {
        // Compared with the earlier count, because the beeps add up over the loop and only an
        // increase matters.
        const int beeps = ui.beeps;
        digita(w->txtCodGruppo, t);
        QTest::keyClick(w->txtCodGruppo, Qt::Key_Tab);
        EXPECT_GT(ui.beeps, beeps) << t.toStdString();
        EXPECT_TRUE(w->txtCodGruppo->hasFocus()) << t.toStdString();
    }
    // Letters are refused; a pasted text does not enter either.
    digita(w->txtCodGruppo, QStringLiteral("A5"));
    // Only the letter is dropped and the digit after it is taken. The "00" of the loop is gone
    // too, as digita replaces the old text.
    EXPECT_EQ(w->txtCodGruppo->text(), QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("X1"));
    w->txtCodGruppo->setFocus();
    QTest::keyClick(w->txtCodGruppo, Qt::Key_V, Qt::ControlModifier);
    // The paste is refused as a whole: the 1 of "X1" does not get in, unlike the 5 typed after a
    // letter.
    EXPECT_EQ(w->txtCodGruppo->text(), QStringLiteral("5"));
    // Enter in key mode stores nothing.
    QTest::keyClick(w->txtCodGruppo, Qt::Key_Return);
    // Enter confirms only once data is loaded; here the window stays open and the chart keeps its
    // one row.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]")).toDouble(), 1.0);
    // 5 becomes 05 and a new group loads.
    QTest::keyClick(w->txtCodGruppo, Qt::Key_Tab);
    // Group codes are padded to two digits. Since 05 is not in the chart, the window takes it as a
    // new group and moves on to its description; the account field stays closed because the level
    // is now settled.
    EXPECT_EQ(w->txtCodGruppo->text(), QStringLiteral("05"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_TRUE(w->txtDesGruppo->hasFocus());
    EXPECT_FALSE(w->txtCodGruppo->isEnabled());
    EXPECT_FALSE(w->txtCodConto->isEnabled());
    // The group description is required.
    conferma();
    ASSERT_FALSE(ui.messages.empty());
    // The double blank belongs to the message, which is compared as a whole.
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("La descrizione  e' un campo obbligatorio."));
    EXPECT_TRUE(w->isVisible());
    digita(w->txtDesGruppo, QStringLiteral("NUOVO GRUPPO"));
    // The same key that stored nothing in key mode now confirms the record.
    QTest::keyClick(w->txtDesGruppo, Qt::Key_Return);
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("05"), QString(), QString()),
              QStringLiteral("NUOVO GRUPPO"));
    // A section that was never chosen is stored as "0", whereas a stored "1" loads as index 1 in
    // the level test.
    EXPECT_EQ(colonna(QStringLiteral("IndDiBilancio"), QStringLiteral("05"), QString(), QString()), QStringLiteral("0"));
}

// Adding an account under a group the opener made read-only; 7 in the
// sub-account field becomes 007.
TEST_P(PianoContiContoTest, AggiuntaSottoUnNodo) {
    chartStandard();
    // No focus flag is set, so the window opens in key mode. The opener closes the four upper
    // fields, which leaves the sub-account code as the first open one.
    apriCon([](frmPianoContiConto& f) {
        f.txtCodGruppo->setText(QStringLiteral("01"));
        f.txtDesGruppo->setText(QStringLiteral("ATTIVITA"));
        f.txtCodConto->setText(QStringLiteral("02"));
        f.txtDesConto->setText(QStringLiteral("CREDITI"));
        for (QLineEdit* e : {f.txtCodGruppo, f.txtDesGruppo, f.txtCodConto, f.txtDesConto})
            mfc::DisabilitaControllo(e);
    });
    EXPECT_TRUE(w->txtCodSConto->hasFocus());
    digita(w->txtCodSConto, QStringLiteral("7"));
    QTest::keyClick(w->txtCodSConto, Qt::Key_Tab);
    // Sub-account codes are padded to three digits, where groups take two.
    EXPECT_EQ(w->txtCodSConto->text(), QStringLiteral("007"));
    EXPECT_TRUE(w->txtDesSConto->hasFocus());
    // Loading the new row must not reopen what the opener had closed.
    EXPECT_FALSE(w->txtDesGruppo->isEnabled());
    // A blank-only description passes the check and is stored trimmed.
    digita(w->txtDesSConto, QStringLiteral("   "));
    conferma();
    EXPECT_TRUE(w->premutoOk);
    // The mandatory check looks at the text before trimming, so three blanks get through and
    // become an empty text in the table.
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("007")),
              QString());
    EXPECT_EQ(w->SottocontoAttivo, QStringLiteral("007"));
}

// F4 from the account and sub-account fields: the choice gives the codes up to
// the field's own level, and the row of that level loads.
TEST_P(PianoContiContoTest, ListaDaContoESottoconto) {
    // The extra rows make the outcomes distinct: 004 has its own description, so loading it cannot
    // be mistaken for 003, and 03 gives a second account to choose.
    chartStandard();
    riga(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("004"), QStringLiteral("ALTRI CREDITI"));
    riga(QStringLiteral("01"), QStringLiteral("03"), QString(), QStringLiteral("DISPONIBILITA"));
    // Answers the next list with the row of that code.
    const auto scegli = [](const QString& codice) {
        // Must be called before F4, as the answer is used when the list opens. The code is
        // captured by copy because the callback runs after scegli has returned. The list shows
        // codes with blanks between the levels, as in "01 02 003", and the search starts below row
        // 0.
        rispondiLista(nullptr, OkSenzaRiga, [codice](frmLookup* f) {
            FlexGrid* g = f->vsGriglia();
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TextMatrix(r, 0).trimmed() == codice) {
                    g->setRow(r);
                    return;
                }
            ADD_FAILURE() << "not listed: " << codice.toStdString();
        });
    };
    // Presets the parents of the field under test: the group alone puts the focus on the account
    // code, group and account put it on the sub-account code.
    const auto sottoNodo = [this](bool conConto) {
        apriCon([conConto](frmPianoContiConto& f) {
            f.txtCodGruppo->setText(QStringLiteral("01"));
            f.txtDesGruppo->setText(QStringLiteral("ATTIVITA"));
            mfc::DisabilitaControllo(f.txtCodGruppo);
            mfc::DisabilitaControllo(f.txtDesGruppo);
            if (!conConto) return;
            f.txtCodConto->setText(QStringLiteral("02"));
            f.txtDesConto->setText(QStringLiteral("CREDITI"));
            mfc::DisabilitaControllo(f.txtCodConto);
            mfc::DisabilitaControllo(f.txtDesConto);
        });
    };
    // caricato says whether a row should load. When it is false the window must beep and stay in
    // key mode on the same field.
    struct Caso {
        const char* nome;
        bool daSottoconto;     // the list opened from the sub-account field, else the account field
        const char* digitato;  // typed in that field first
        const char* scelta;
        bool caricato;
        const char* conto;     // the codes and descriptions afterwards
        const char* sottoconto;
        const char* descrizione;
    };
    // A deeper choice is cut to the field's level: 01 02 003 from the account field gives account
    // 02. A shallower one fills what it has, and the typed code completes it: 4 with 01 02 gives
    // 004. With nothing typed there is no code at the field's own level, so no row loads.
    const Caso casi[] = {
        {"a sub-account from the account field loads its account", false, "", "01 02 003", true, "02", "", "CREDITI"},
        {"the group from the account field with no account typed", false, "", "01", false, "", "", ""},
        {"an account from the account field", false, "", "01 03", true, "03", "", "DISPONIBILITA"},
        {"an account from the sub-account field loads the sub-account typed", true, "4", "01 02", true, "02", "004",
         "ALTRI CREDITI"},
        {"an account from the sub-account field with none typed", true, "", "01 02", false, "02", "", ""},
        {"a sub-account from the sub-account field", true, "", "01 02 003", true, "02", "003", "CLIENTI ITALIA"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        sottoNodo(c.daSottoconto);
        QLineEdit* campo = c.daSottoconto ? w->txtCodSConto : w->txtCodConto;
        ASSERT_TRUE(campo->hasFocus());
        if (*c.digitato) digita(campo, QString::fromLatin1(c.digitato));
        // Taken after the typing, so that only beeps caused by the list count.
        const int beeps = ui.beeps;
        scegli(QString::fromLatin1(c.scelta));
        QTest::keyClick(campo, Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_EQ(w->property("Tag").toString(), c.caricato ? QStringLiteral("DATI") : QString());
        EXPECT_EQ(w->txtCodConto->text(), QString::fromLatin1(c.conto));
        EXPECT_EQ(w->txtCodSConto->text(), QString::fromLatin1(c.sottoconto));
        QLineEdit* descrizione = c.daSottoconto ? w->txtDesSConto : w->txtDesConto;
        if (c.caricato) {
            // focusWidget gives the window's own focus field even if the window is not active
            // again after the list closes; hasFocus would also demand that.
            EXPECT_EQ(w->focusWidget(), descrizione);
            EXPECT_EQ(descrizione->text(), QString::fromLatin1(c.descrizione));
        } else {
            EXPECT_GT(ui.beeps, beeps);
            EXPECT_EQ(w->focusWidget(), campo);
        }
        w.reset();
    }
}

// The two totals of the balances tab.
TEST_P(PianoContiContoTest, SaldiDerivati) {
    // The opening amount is a Variant so that one case can store a Null. The texts are the
    // formatted amounts and the side letter next to each total.
    struct Caso {
        Variant ini;
        double dare, avere, iniProgr;
        QString box0, iniziale, latoIniziale, attuale, latoAttuale;
    };
    // Initial total = opening + progressive opening; current total = initial + debit - credit. So
    // 100 - 150 = -50 shows as 50,00 with A, 80 - 80 = 0 has no side, and 30 - 10 = 20 shows D. A
    // Null opening leaves its own box empty but counts as 0 in the totals.
    const Caso casi[] = {
        {Variant(100.0), 0, 0, -150, "100,00", "50,00", "A", "50,00", "A"},
        {Variant(0.0), 80, 80, 0, "0,00", "0,00", "", "0,00", ""},
        {Variant(), 30, 10, 0, "", "0,00", "", "20,00", "D"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.iniziale.toStdString() + "/" + k.attuale.toStdString());
        esegui(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        esegui(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
        chartStandard();
        saldo(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"), k.ini, k.dare, k.avere, k.iniProgr);
        apriSu(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"));
        EXPECT_EQ(importo(0), k.box0);
        EXPECT_EQ(importo(6), k.iniziale);
        EXPECT_EQ(w->txtDA[6]->text(), k.latoIniziale);
        EXPECT_EQ(importo(7), k.attuale);
        EXPECT_EQ(w->txtDA[7]->text(), k.latoAttuale);
        // These two letters are the same in all the cases; only the letters of boxes 6 and 7
        // follow the sign of the total.
        EXPECT_EQ(w->txtDA[0]->text(), QStringLiteral("I"));
        EXPECT_EQ(w->txtDA[5]->text(), QStringLiteral("A"));
        // Amounts stay closed until "Varia saldi" is checked, and showing them is not an edit.
        EXPECT_FALSE(w->txtImporto[0]->isEnabled());
        EXPECT_FALSE(w->DatiModificati);
        w.reset();
    }
    // A code without a balance row shows zeros.
    apriSu(QStringLiteral("01"), QString(), QString());
    EXPECT_EQ(importo(1), QStringLiteral("0,00"));
    EXPECT_EQ(importo(7), QStringLiteral("0,00"));
    EXPECT_EQ(w->txtDA[7]->text(), QString());
}

// "Varia saldi": typed amounts stored with the row; unchecked, the stored ones
// come back and the confirmation stores no balances.
TEST_P(PianoContiContoTest, VariaSaldi) {
    chartStandard();
    saldo(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"), Variant(100.0), 0, 0, 0);
    apriSu(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"));
    variaSaldi();
    ASSERT_TRUE(w->chkVariaSaldi->isChecked());
    EXPECT_TRUE(w->txtImporto[1]->isEnabled());
    // Box 1 is the debit of the period: 100 + 10 gives 110,00 on side D at once, before anything
    // is stored.
    scriviImporto(1, QStringLiteral("10"));
    EXPECT_EQ(importo(7), QStringLiteral("110,00"));
    EXPECT_EQ(w->txtDA[7]->text(), QStringLiteral("D"));
    // The second click unchecks: the typed 10 is dropped, the stored 0 returns and the total falls
    // back to 100.
    variaSaldi();
    EXPECT_FALSE(w->chkVariaSaldi->isChecked());
    EXPECT_FALSE(w->txtImporto[1]->isEnabled());
    EXPECT_EQ(importo(1), QStringLiteral("0,00"));
    EXPECT_EQ(importo(7), QStringLiteral("100,00"));
    // Stamped by someone else now: a balance store would ask, and nothing asks.
    esegui(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [hWnd] = 1"));
    conferma();
    EXPECT_TRUE(w->premutoOk);
    EXPECT_TRUE(ui.messages.empty());
    // The foreign stamp is still in place, so the balance row was not written at all, not even
    // with the same amounts.
    EXPECT_EQ(vb::AsText(saldoDb(QStringLiteral("hWnd"), QStringLiteral("003"))), QStringLiteral("1"));
    w.reset();

    // Checked at the confirmation: the amounts are stored.
    apriSu(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"));
    variaSaldi();
    // Box 2 is the credit of the period. Only this amount is typed; the opening of 100 has to
    // survive the store unchanged.
    scriviImporto(2, QStringLiteral("25"));
    conferma();
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(saldoDb(QStringLiteral("SaldoAverePeriodo"), QStringLiteral("003")).toDouble(), 25.0);
    EXPECT_EQ(saldoDb(QStringLiteral("SaldoInizialePeriodo"), QStringLiteral("003")).toDouble(), 100.0);
}

// The ownership question answered No: nothing stored, the window open.
TEST_P(PianoContiContoTest, SovrascritturaRifiutata) {
    chartStandard();
    saldo(QStringLiteral("01"), QStringLiteral("02"), QString(), Variant(0.0), 0, 0, 0);
    apriSu(QStringLiteral("01"), QStringLiteral("02"), QString());
    digita(w->txtDesConto, QStringLiteral("CAMBIATA"));
    // The stamp changes after the window has read the row, which is what makes the confirmation
    // ask. The answer has to be queued before conferma, since the question comes up during it.
    esegui(QStringLiteral("UPDATE [Piano Dei Conti] SET [clientName] = 'ALTRO'"));
    ui.answer(vbNo);
    conferma();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->premutoOk);
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QString()),
              QStringLiteral("CREDITI"));
    // The same through the closing question: still open, still nothing stored.
    ui.answer(vbYes);
    ui.answer(vbNo);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QString()),
              QStringLiteral("CREDITI"));
    // Yes to the question: the row is written once, with the balances, no second question.
    esegui(QStringLiteral("UPDATE [Piano Dei Conti] SET [clientName] = 'ALTRO'"));
    // Both rows now carry a foreign stamp and the balances are to be stored too, yet only one
    // answer is queued: the Yes given for the chart row has to cover the balance row.
    esegui(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [clientName] = 'ALTRO'"));
    variaSaldi();
    ui.messages.clear();
    ui.answer(vbYes);
    conferma();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(w->premutoOk);
    // The text typed at the start of the test, which came through both refusals.
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QString()),
              QStringLiteral("CAMBIATA"));
}

// A posting between the load and the store is not written over.
TEST_P(PianoContiContoTest, RegistrazioneNelFrattempo) {
    chartStandard();
    saldo(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"), Variant(0.0), 50, 0, 0);
    apriSu(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003"));
    // With the box checked the confirmation writes balances as well, so a posting made meanwhile
    // could be lost.
    variaSaldi();
    scriviImporto(0, QStringLiteral("5"));
    digita(w->txtDesSConto, QStringLiteral("CAMBIATA"));
    // The journal posts without looking at the stamp.
    esegui(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoDarePeriodo] = 70"));
    conferma();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("I saldi sono stati variati da registrazioni successive: ricaricati."));
    EXPECT_FALSE(w->premutoOk);
    EXPECT_TRUE(w->isVisible());
    // The window now shows the posted 70, the table still has it, and the description was not
    // stored either: the chart row and its balances are saved together or not at all.
    EXPECT_EQ(importo(1), QStringLiteral("70,00"));
    EXPECT_EQ(saldoDb(QStringLiteral("SaldoDarePeriodo"), QStringLiteral("003")).toDouble(), 70.0);
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003")),
              QStringLiteral("CLIENTI ITALIA"));
    // Confirmed again on the reloaded figures: stored.
    conferma();
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(saldoDb(QStringLiteral("SaldoDarePeriodo"), QStringLiteral("003")).toDouble(), 70.0);
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("003")),
              QStringLiteral("CAMBIATA"));
}

// A new code stored meanwhile by another window is refused, never written over.
TEST_P(PianoContiContoTest, CodiceGiaUtilizzato) {
    chartStandard();
    // Account 09 is not in the chart when the window opens, so the flag leads to an empty new
    // record.
    apriCon([](frmPianoContiConto& f) {
        f.txtCodGruppo->setText(QStringLiteral("01"));
        f.txtDesGruppo->setText(QStringLiteral("ATTIVITA"));
        f.txtCodConto->setText(QStringLiteral("09"));
        f.FocusDesConto = true;
    });
    digita(w->txtDesConto, QStringLiteral("MIO"));
    // Stored after the window found the code free, so only a check made at the confirmation can
    // catch it.
    riga(QStringLiteral("01"), QStringLiteral("09"), QString(), QStringLiteral("ALTRUI"));
    conferma();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_FALSE(w->premutoOk);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("09"), QString()),
              QStringLiteral("ALTRUI"));
}

// F3 of the journal entry: the window preset by the typed code.
TEST_P(PianoContiContoTest, InserisciNuovoConto) {
    chartStandard();
    // The routine works on the same connection as the test, so it sees the rows of chartStandard.
    clsPianoConti piano;
    piano.cn = cn;
    // gruppo, conto and sottoconto are the codes expected in the window, gruppoFisso and
    // contoFisso whether the routine closed them, risultato the code handed back to the journal
    // entry.
    struct Caso {
        QString codice;
        QString gruppo, conto, sottoconto;
        bool gruppoFisso, contoFisso;
        QString focus;        // the field that has the focus
        QString descrizione;  // typed there (empty: closed with Esc)
        QString risultato;
    };
    // The typed code splits into 2, 2 and 3 digits, and only parents found in the chart are
    // preset. 0109 keeps 01 and drops the unknown 09; 0199001 also stops at 01. 0102008 has both
    // parents, so 008 is preset as new and the focus goes to its description. 01A is not all
    // digits and presets nothing.
    const Caso casi[] = {
        {"05", "", "", "", false, false, "txtCodGruppo", "", ""},
        {"01", "01", "", "", true, false, "txtCodConto", "", ""},
        {"0102", "01", "02", "", true, true, "txtCodSConto", "", ""},
        {"0109", "01", "", "", true, false, "txtCodConto", "", ""},
        {"0199001", "01", "", "", true, false, "txtCodConto", "", ""},
        {"0102008", "01", "02", "008", true, true, "txtDesSConto", "NUOVO", "0102008"},
        {"01A", "", "", "", false, false, "txtCodGruppo", "", ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice.toStdString());
        QString visto;
        bool gruppoAperto = true, contoAperto = true;
        QString g, c, s;
        // InserisciNuovoConto returns only when its modal window closes, so a timer started
        // beforehand has to inspect and close that window from inside the call. It keeps firing
        // until the window is there.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* f = qobject_cast<frmPianoContiConto*>(QApplication::activeModalWidget());
            if (!f) return;
            // Stopped first, because the wait below processes events and would let the timer fire
            // again on the same window. It is deleted later since it is still sending its signal.
            timer->stop();
            timer->deleteLater();
            if (!f->isActiveWindow()) f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            QWidget* fw = f->focusWidget();
            visto = fw ? fw->objectName() : QString();
            g = f->txtCodGruppo->text();
            c = f->txtCodConto->text();
            s = f->txtCodSConto->text();
            gruppoAperto = f->txtCodGruppo->isEnabled();
            contoAperto = f->txtCodConto->isEnabled();
            if (k.descrizione.isEmpty()) {
                QTest::keyClick(fw ? fw : f, Qt::Key_Escape);
            } else {
                // Set directly instead of typed; Ok then runs the save that the toolbar would
                // start.
                f->txtDesSConto->setText(k.descrizione);
                f->Ok();
            }
            // A window left open would keep the call below from ever returning. Clearing the flag
            // avoids the question about unsaved changes.
            if (f->isVisible()) {
                ADD_FAILURE() << "the edit window stayed open";
                f->DatiModificati = false;
                f->close();
            }
        });
        timer->start();
        QString codice = k.codice;
        const QString r = client::modRavoClient::InserisciNuovoConto(piano, codice);
        EXPECT_EQ(r, k.risultato);
        EXPECT_EQ(g, k.gruppo);
        EXPECT_EQ(c, k.conto);
        EXPECT_EQ(s, k.sottoconto);
        EXPECT_EQ(!gruppoAperto, k.gruppoFisso);
        // The account field is also closed while the group code is still being entered, as with
        // 05. It counts as fixed by the routine only if an account was preset.
        EXPECT_EQ(!contoAperto && !k.conto.isEmpty(), k.contoFisso);
        EXPECT_EQ(visto, k.focus);
    }
    // The code was returned and the row is really in the chart, with the text set through the
    // timer.
    EXPECT_EQ(colonna(QStringLiteral("Descrizione"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("008")),
              QStringLiteral("NUOVO"));
    // Not in the build: nothing opens.
    FormRegistry::Unregister(QStringLiteral("frmPianoContiConto"));
    // No timer is running this time, so the call has to come back by itself with an empty code.
    QString codice = QStringLiteral("01");
    EXPECT_EQ(client::modRavoClient::InserisciNuovoConto(piano, codice), QString());
}

// TEST_P bodies run only when their suite is instantiated, so the fixture has to be named here.
RAVO_BOTH_KINDS(PianoContiContoTest);

} // namespace
} // namespace ravo::test
