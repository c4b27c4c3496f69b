// The fixed-asset movement listing: which rows each selection lists and in what
// order, the columns the layout binds (movement-row number, nature text, the
// counterpart's name by its kind), the print with its header texts and amount
// formats, a cancelled destination, and the code, number and list fields.
#include "QtPrinters.h"
#include "assetprocessing/frmCespitiStampaMovimenti.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/TextBoxDate.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include "StampaCespitiTest.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {


// Checks the listing at three depths: the query run by itself, the print captured as pages of
// texts, and the window's own fields. The seeded movements are chosen so that the filters keep
// different rows, each named "movement-row" as in 12-3. query() and elenco() need only the
// connection, while stampa() and lascia() work on a window opened with apri(). The number of
// decimals is a global that SetUp saves and TearDown restores.
class StampaMovimentiCespiti : public StampaCespitiTest<frmCespitiStampaMovimenti> {
public:
    StampaMovimentiCespiti() : StampaCespitiTest({"Stampa movimenti cespiti.xml"}) {}

    void SetUp() override {
        StampaCespitiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        // The expected lists are complete ones, so a leftover row in any of these tables would
        // break them.
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Causali Cespiti", "Anagrafica Clienti", "Anagrafica Fornitori"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // Three natures: tangible, intangible and one the lists do not know.
        esegui(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura]) "
                              "VALUES ('MAT', 'Macchinari', 0), ('IMM', 'Software', 1), ('ALT', 'Altro', 5)"));
        // Z9's category has no row.
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria]) VALUES "
                              "('A1', 'Tornio', 'MAT'), ('B2', 'Gestionale', 'IMM'), ('C3', 'Varie', 'ALT'), "
                              "('D''4', 'Pressa d''officina', 'MAT'), ('Z9', 'Orfano', 'NOCAT')"));
        esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) VALUES "
                              "('01', 'Acquisto', 1), ('02', 'Vendita', 2)"));
        // One code in both archives: the kind decides whose name is shown.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES "
                              "('000001', 'Cliente Uno')"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES "
                              "('000001', 'Fornitore Uno')"));
        testata(3, QDate(2022, 1, 10), QDate(2022, 1, 10), "01", "F");
        riga(3, 1, "A1", 1000);
        // Movement and competence dates differ here and in movement 9, so a filter or a sort on
        // the wrong date shows up.
        testata(5, QDate(2022, 3, 1), QDate(2022, 2, 15), "01", "C");
        riga(5, 1, "B2", 500);
        riga(5, 2, "C3", 200);
        // An empty kind here and a null one in movement 9: both must list without a counterpart's
        // name, yet stay distinguishable in the kind column.
        testata(7, QDate(2022, 6, 30), QDate(2022, 6, 30), "02", "");
        riga(7, 1, "A1", 300);
        testata(9, QDate(2023, 1, 5), QDate(2022, 12, 31), "02", nullptr);
        riga(9, 1, "D'4", 50);
        riga(9, 2, "Z9", 70);
        testata(12, QDate(2023, 2, 1), QDate(2023, 2, 1), "01", "F");
        // The row numbers jump from 1 to 3, so "12-3" can only come from the stored row number,
        // not from a position.
        riga(12, 1, "B2", 20);
        riga(12, 3, "A1", 1234.5);
    }
    void TearDown() override {
        // The window goes before the decimals change back and before the base closes down.
        w.reset();
        mrc::Decimali_importi = m_decimali;
        StampaCespitiTest::TearDown();
    }
    // The counterpart's code is the same for every movement, and the document takes the movement
    // date, its year and 100 plus the number, so movement 7 has document 107. A null tipo is
    // stored as NULL, an empty one as an empty text.
    void testata(int numero, const QDate& data, const QDate& competenza, const char* causale, const char* tipo) {
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataMovimento], "
                              "[DataCompetenza], [CausaleCespiti], [IndClienteFornitore], [CodClienteFornitore], "
                              "[DataDocumento], [AnnoDocumento], [SerieDocumento], [NumeroDocumento]) "
                              "VALUES (?, ?, ?, ?, ?, '000001', ?, ?, 'A', ?)"),
               {Variant(numero), Variant(QDateTime(data, QTime())), Variant(QDateTime(competenza, QTime())),
                Variant(QString::fromLatin1(causale)), tipo ? Variant(QString::fromLatin1(tipo)) : Variant::null(),
                Variant(QDateTime(data, QTime())), Variant(data.year()), Variant(100 + numero)});
    }
    // The three amounts are the value, its half and its double, so that swapped columns cannot
    // pass: 1234.5 is stored with 617.25 and 2469.
    void riga(int numero, int r, const char* cespite, double importo) {
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                              "[ImportoMovimentoFisc], [ImportoMovimentoFiscDed], [ImportoMovimentoCiv]) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {Variant(numero), Variant(r), Variant(QString::fromLatin1(cespite)), Variant(importo),
                Variant(importo / 2), Variant(importo * 2)});
    }
    // The defaults mean "not given". natura is one more than the stored nature: 1 selects the
    // stored 0 (tangible), 2 the stored 1 (intangible), and 0 selects nothing. Designated
    // initialisers must follow the order of the fields.
    struct Selezione {
        qint32 daNum = 0, aNum = 0;
        const char *daMov = "", *aMov = "", *daComp = "", *aComp = "", *categoria = "", *causale = "", *cespite = "";
        qint16 natura = 0;
    };
    // The only place where the arguments are lined up. Seven neighbours are plain strings, so two
    // exchanged here would still compile.
    QString query(const Selezione& s) {
        return frmCespitiStampaMovimenti::QueryMovimentiCespiti(
            s.daNum, s.aNum, QString::fromLatin1(s.daMov), QString::fromLatin1(s.aMov), QString::fromLatin1(s.daComp),
            QString::fromLatin1(s.aComp), QString::fromLatin1(s.categoria), QString::fromLatin1(s.causale),
            QString::fromLatin1(s.cespite), s.natura);
    }
    // The listed rows as "movement-row", in the order listed.
    QStringList elenco(const Selezione& s) {
        QStringList out;
        db::Recordset rs;
        rs.Open(query(s), cn);
        for (; !rs.Eof(); rs.MoveNext()) out << vb::AsText(rs.Fields(QStringLiteral("NMov")).Value());
        return out;
    }
    // Clicks Stampa with the destination dialog answered (1 preview, -1 cancel).
    size_t stampa(int destinazione) {
        // The answer has to be ready before the tool is triggered, because the dialog appears
        // during that call. The result is the number of dialogs shown, which tells a print that
        // asked from one that did not.
        CopioneDestinazione copione({[destinazione](frmKelmoDestinazioneStampa& f) {
            if (destinazione < 0) return;
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(%1)").arg(destinazione))->click();
            f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
        }});
        strumento(QStringLiteral("mnuStampa"));
        return copione.mostrati();
    }
    // Compares whole texts, not parts of them: looking for "0" does not find "100", which is what
    // makes the negative checks mean something.
    bool ha(const QString& s) const {
        for (const auto& p : pagine)
            if (std::find(p.begin(), p.end(), s) != p.end()) return true;
        return false;
    }
    // Runs the validation that leaving the field would run, without moving the focus. False means
    // the field would be kept.
    bool lascia(QWidget* campo) { return FormEvents::of(w.get())->Validate(campo); }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
    }

private:
    qint16 m_decimali = 2;
};

TEST_P(StampaMovimentiCespiti, SelectionsListTheirRowsInCategoryAssetCompetenceOrder) {
    struct Caso {
        const char* nome;
        Selezione s;
        QStringList attese;
    };
    // Sorted by category, then asset, then competence date: ALT gives 5-2; IMM gives 5-1 and 12-1;
    // MAT gives A1's 3-1, 7-1 and 12-3, then D'4's 9-1; last is 9-2, whose NOCAT has no category
    // row.
    const QStringList tutte{"5-2", "5-1", "12-1", "3-1", "7-1", "12-3", "9-1", "9-2"};
    // Bounds are inclusive: movements 5 and 7 fall exactly on the two movement dates, and 9 on the
    // first competence date. With all terms together only 12-3 is left, since 12-1 and both rows
    // of 5 are not MAT, and 7 and 9 have causal 02.
    const std::vector<Caso> casi = {
        {"nothing given", {}, tutte},
        {"from number 5", {.daNum = 5}, {"5-2", "5-1", "12-1", "7-1", "12-3", "9-1", "9-2"}},
        {"up to number 5", {.aNum = 5}, {"5-2", "5-1", "3-1"}},
        {"numbers 5 to 9", {.daNum = 5, .aNum = 9}, {"5-2", "5-1", "7-1", "9-1", "9-2"}},
        {"reversed numbers are passed on", {.daNum = 9, .aNum = 5}, {}},
        {"movement dates", {.daMov = "01/03/2022", .aMov = "30/06/2022"}, {"5-2", "5-1", "7-1"}},
        {"from a competence date", {.daComp = "31/12/2022"}, {"12-1", "12-3", "9-1", "9-2"}},
        {"up to a competence date", {.aComp = "15/02/2022"}, {"5-2", "5-1", "3-1"}},
        {"category", {.categoria = "MAT"}, {"3-1", "7-1", "12-3", "9-1"}},
        {"causal", {.causale = "02"}, {"7-1", "9-1", "9-2"}},
        {"asset code with an apostrophe", {.cespite = "D'4"}, {"9-1"}},
        {"tangible drops other natures and assets without a category", {.natura = 1}, {"3-1", "7-1", "12-3", "9-1"}},
        {"intangible", {.natura = 2}, {"5-1", "12-1"}},
        {"all terms together", {.daNum = 5, .aNum = 12, .categoria = "MAT", .causale = "01", .natura = 1}, {"12-3"}},
    };
    for (const Caso& c : casi) EXPECT_EQ(RigheUnite(elenco(c.s)), RigheUnite(c.attese)) << c.nome;
    EXPECT_FALSE(query({}).contains(QStringLiteral("WHERE"))) << "no selection, no WHERE clause";
}

TEST_P(StampaMovimentiCespiti, ColumnsTheLayoutBinds) {
    db::Recordset rs;
    rs.Open(query({}), cn);
    QStringList nomi;
    // Lower case on both sides, so the spelling a database reports for a column name does not
    // matter.
    for (int i = 0; i < rs.FieldCount(); ++i) nomi << rs.Fields(i).Name().toLower();
    EXPECT_EQ(RigheUnite(nomi),
              RigheUnite(QStringList{"nmov", "codicecespite", "descrizionecespite", "causalecespiti", "descrizione",
                                     "importomovimentofisc", "importomovimentofiscded", "importomovimentociv",
                                     "datadocumento", "annodocumento", "seriedocumento", "numerodocumento",
                                     "datamovimento", "datacompetenza", "numeromovimento", "indnatura", "desindnatura",
                                     "codicecategoria", "descrizionecategoria", "indclientefornitore",
                                     "codclientefornitore", "ragclientefornitore"}));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Null gets a visible mark, because an empty text and a null are different results here.
        const auto f = [&](const char* n) {
            const Variant v = rs.Fields(QString::fromLatin1(n)).Value();
            return v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
        };
        // The five texts are filled in by one call, so a percent sign inside one of them could not
        // be taken for a placeholder. The amount follows as %6.
        righe << QStringLiteral("%1 %2 [%3] [%4] %5 %6")
                     .arg(f("NMov"), f("IndClienteFornitore"), f("RagClienteFornitore"), f("DesIndNatura"),
                          f("Descrizione"))
                     .arg(vb::CDbl(rs.Fields(QStringLiteral("ImportoMovimentoCiv")).Value()));
    }
    // Code 000001 reads Cliente Uno under C and Fornitore Uno under F. With no kind the name is
    // empty, not null. The nature text is null for 5-2, whose nature is 5, and for 9-2, which has
    // no category row. Civil amounts are the doubled ones: 200 gives 400.
    EXPECT_EQ(RigheUnite(righe), RigheUnite(QStringList{"5-2 C [Cliente Uno] [<null>] Acquisto 400",
                                  "5-1 C [Cliente Uno] [Immateriale] Acquisto 1000",
                                  "12-1 F [Fornitore Uno] [Immateriale] Acquisto 40",
                                  "3-1 F [Fornitore Uno] [Materiale] Acquisto 2000",
                                  "7-1  [] [Materiale] Vendita 600",
                                  "12-3 F [Fornitore Uno] [Materiale] Acquisto 2469",
                                  "9-1 <null> [] [Materiale] Vendita 100",
                                  "9-2 <null> [] [<null>] Vendita 140"}));
}

TEST_P(StampaMovimentiCespiti, PrintCarriesTheSelectionAndFormatsTheAmounts) {
    {
        // The inner block ends the settings object before the window opens, and its destructor
        // writes out what is pending.
        QSettings impostazioni(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        impostazioni.setValue(QStringLiteral("Elaborato presso/RagioneSociale"), QStringLiteral("Studio Rossi"));
        impostazioni.setValue(QStringLiteral("Elaborato presso/PartitaIva"), QStringLiteral("01234567890"));
    }
    apri();
    EXPECT_EQ(w->windowTitle(), "Stampa movimenti cespiti");
    EXPECT_EQ(w->cmbNatura->count(), 3);
    EXPECT_EQ(w->cmbNatura->currentText(), "Tutti");
    EXPECT_EQ(w->txtDaDataMov->Text(), "__/__/____");

    // Cancelled: nothing printed; the next print asks again.
    EXPECT_EQ(stampa(-1), 1u);
    // The dialog was shown once and left unanswered, which counts as a cancel.
    EXPECT_TRUE(pagine.empty());

    // Zero stands for no lower limit: 3-1 is still printed and no "0" appears among the header
    // texts.
    w->txtDaNumeroMov->setText(QStringLiteral("0"));
    w->txtANumeroMov->setText(QStringLiteral("12"));
    w->txtCodiceCategoria->setText(QStringLiteral("MAT"));
    w->txtCodCausale->setText(QStringLiteral("01"));
    // Entry 1 is the tangible nature. Together with MAT, causal 01 and the limit of 12 it leaves
    // 3-1 and 12-3.
    w->cmbNatura->setCurrentIndex(1);
    EXPECT_EQ(stampa(1), 1u);
    ASSERT_FALSE(pagine.empty());
    EXPECT_TRUE(ha(QStringLiteral("Stampa movimenti cespiti")));
    EXPECT_TRUE(ha(QStringLiteral("12"))) << "the last number";
    EXPECT_FALSE(ha(QStringLiteral("0"))) << "a number 0 is not given";
    EXPECT_TRUE(ha(QStringLiteral("Macchinari")));
    EXPECT_TRUE(ha(QStringLiteral("Acquisto")));
    EXPECT_TRUE(ha(QStringLiteral("Materiale")));
    EXPECT_TRUE(ha(QStringLiteral("12-3")));
    EXPECT_TRUE(ha(QStringLiteral("3-1")));
    EXPECT_FALSE(ha(QStringLiteral("7-1"))) << "another causal";
    // The three amounts of row 12-3: 1234.5, its half and its double.
    EXPECT_TRUE(ha(QStringLiteral("1.234,50")));
    EXPECT_TRUE(ha(QStringLiteral("617,25")));
    EXPECT_TRUE(ha(QStringLiteral("2.469,00")));
    EXPECT_TRUE(ha(QStringLiteral("Elaborato presso: Studio Rossi  -  P.IVA: 01234567890")));

    // No decimals: the three amounts shown whole.
    pagine.clear();
    // Changed with the window already open, so the amount format must be taken at each print and
    // not once on opening.
    mrc::Decimali_importi = 0;
    EXPECT_EQ(stampa(1), 1u);
    // 1234.5 becomes 1.235, so a half is rounded up; rounding to the even digit would give 1.234.
    EXPECT_TRUE(ha(QStringLiteral("1.235")));
    EXPECT_TRUE(ha(QStringLiteral("2.469")));
    EXPECT_FALSE(ha(QStringLiteral("1.234,50")));
    EXPECT_TRUE(ui.messages.empty());

    // A causal without a row printed from the toolbar: no word, an empty description, no rows.
    pagine.clear();
    // Setting the text skips the check made on leaving the field, which refuses unknown codes, so
    // the print meets a causal that has no row.
    w->txtCodCausale->setText(QStringLiteral("99"));
    EXPECT_EQ(stampa(1), 1u);
    EXPECT_TRUE(ha(QStringLiteral("99")));
    EXPECT_FALSE(ha(QStringLiteral("Acquisto")));
    EXPECT_FALSE(ha(QStringLiteral("12-3")));
    EXPECT_TRUE(ui.messages.empty()) << RigheUnite(messaggi());
}

TEST_P(StampaMovimentiCespiti, CodeAndNumberFields) {
    apri();
    // Unknown codes are refused on leaving, with the description emptied.
    struct Caso {
        QLineEdit* codice;
        QLineEdit* descrizione;
        const char* digitato;
        const char* normalizzato;
        const char* attesa;
    };
    // Typed text, text after leaving, and description found. " mat " loses its blanks and becomes
    // upper case, and "d'4" also proves that an apostrophe survives the look-up.
    const Caso casi[] = {
        {w->txtCodiceCategoria, w->txtDescrizioneCategoria, " mat ", "MAT", "Macchinari"},
        {w->txtCodCausale, w->txtDesCausale, "02", "02", "Vendita"},
        {w->txtCodiceCespite, w->txtDesCespite, "d'4", "D'4", "Pressa d'officina"},
    };
    for (const Caso& c : casi) {
        c.codice->setText(QString::fromLatin1(c.digitato));
        EXPECT_TRUE(lascia(c.codice)) << c.digitato;
        EXPECT_EQ(c.codice->text(), QString::fromLatin1(c.normalizzato));
        EXPECT_EQ(c.descrizione->text(), QString::fromLatin1(c.attesa));
        // Cleared so that the message compared below belongs to the unknown code alone.
        ui.messages.clear();
        c.codice->setText(QStringLiteral("XX"));
        EXPECT_FALSE(lascia(c.codice)) << "an unknown code keeps the focus";
        EXPECT_EQ(RigheUnite(messaggi()), "Codice inesistente.");
        EXPECT_EQ(c.descrizione->text(), QString());
        c.codice->clear();
        // An empty code is no error: the field may be left blank.
        EXPECT_TRUE(lascia(c.codice));
    }
    // Relies on the asset field being the last entry of casi, since its refusal is then the last
    // message.
    EXPECT_EQ(ui.lastMessage().title, "Cespiti") << "the asset look-up's own title";

    // F3 in the category only writes it in upper case.
    w->txtCodiceCategoria->setFocus();
    DigitaTesto(w->txtCodiceCategoria, QStringLiteral("ab1"));
    QTest::keyClick(w->txtCodiceCategoria, Qt::Key_F3);
    EXPECT_EQ(w->txtCodiceCategoria->text(), "AB1");
    w->txtCodiceCategoria->clear();

    // F4 closed without a choice empties the field and its description.
    w->txtCodiceCespite->setText(QStringLiteral("A1"));
    w->txtDesCespite->setText(QStringLiteral("Tornio"));
    Lista lista;
    // Prepared before the key is pressed, because the list opens while F4 is being handled.
    rispondiLista(&lista, Esc);
    attiva();
    w->txtCodiceCespite->setFocus();
    QTest::keyClick(w->txtCodiceCespite, Qt::Key_F4);
    // Without this check an F4 that merely cleared the field would pass as well.
    EXPECT_FALSE(lista.sql.isEmpty()) << "the asset list opened";
    EXPECT_EQ(w->txtCodiceCespite->text(), QString());
    EXPECT_EQ(w->txtDesCespite->text(), QString());

    // The movement list on a number field, with Shift too: the chosen number comes back.
    Lista movimenti;
    rispondiLista(&movimenti, 2);
    attiva();
    w->txtANumeroMov->setFocus();
    QTest::keyClick(w->txtANumeroMov, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(movimenti.titolo, "Ricerca Movimenti Cespiti") << RigheUnite(messaggi());
    // Answer 2 brings back movement 5, the second lowest of the seeded numbers.
    EXPECT_EQ(w->txtANumeroMov->text(), "5");

    // Only digits reach a number field.
    DigitaTesto(w->txtDaNumeroMov, QStringLiteral("1a2"));
    // The letter is dropped and the digits around it are kept, so "1a2" leaves 12.
    EXPECT_EQ(w->txtDaNumeroMov->text(), "12");
}

// Without this line the parameterised tests above would not be run.
RAVO_BOTH_KINDS(StampaMovimentiCespiti);

} // namespace
