// The posting-causal listing: every decode of its record source on a few causals,
// and the print through the dialog (cancelled, then previewed).
#include "ListingTest.h"
#include "listings/frmStampaCausaliContabili.h"
#include "runtime/VbRuntime.h"

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Loads four causals whose codes cover known, unknown, empty and Null values, then checks the
// words the listing's query gives for them and the print made from it. SetUp fills the table
// through causale, and Decodifiche reads the query's rows directly. Stampa goes through the dialog
// instead and looks for the same words in the recorded preview. Both tests count on the rows
// coming back in code order.
class StampaCausali : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        // Stops here when the base set-up was skipped or failed, since its early return does not
        // end this method.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        // code, description, register type, kind, open items, operativity, intra, withholding, document data,
        // move, bounced, not in the lists
        causale({"01", "Fattura d'acquisto", "6", ":", "4", "2", "1", "4", "1", "0", Variant::null(), Variant(true)});
        causale({"02", "Giroconto", "9", Variant::null(), "", Variant::null(), "0", "0", "0", "1", "1", Variant(false)});
        causale({"03", "Pagamento", "1", ";", "3", "1", "5", "2", Variant::null(), Variant::null(), "0", Variant::null()});
        causale({"04", "Nota", "0", "9", "1", "0", "4", "3", "7", "1", "1", Variant(true)});
    }
    // Takes the first twelve columns in the order of the statement; the two account columns are
    // constants, the same for every causal.
    void causale(std::vector<Variant> v) {
        for (Variant& x : v)
            if (x.isString()) x = Variant(x.toString());
        esegui(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                              "[TipoCausale], [OperativitaPartite], [OperativitaContabile], [OperativitaIntra], "
                              "[OperativitaRitenute], [FlagDatiDocumento], [Spostamento], [FlagInsoluto], "
                              "[No su allegati IVA], [Conto1], [SottocontoAvere10]) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0102', '0102003')"),
               v);
    }
};

TEST_P(StampaCausali, Decodifiche) {
    const QString sql = frmStampaCausaliContabili::QueryStampaCausali();
    const QStringList nomi = nomiCampi(sql);
    // Fatal, because fixed positions up to 38 are read next.
    ASSERT_EQ(nomi.size(), 46);
    EXPECT_EQ(nomi.first().toLower(), QStringLiteral("codicecausale"));
    EXPECT_EQ(nomi[3].toLower(), QStringLiteral("tiporegiva"));
    EXPECT_EQ(nomi[38].toLower(), QStringLiteral("tipocaus"));
    EXPECT_EQ(nomi.last().toLower(), QStringLiteral("escludispesometro"));
    const std::vector<Riga> r = righe(sql);
    ASSERT_EQ(r.size(), 4u);
    // Reads a column by lower-case name and shows Null as its own text. The name is decoded as
    // UTF-8 because one column has an accented letter.
    auto t = [&r](size_t i, const char* campo) {
        const Variant& v = r[i].at(QString::fromUtf8(campo).toLower());
        return v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
    };
    // code order
    EXPECT_EQ(t(0, "CodiceCausale"), QStringLiteral("01"));
    EXPECT_EQ(t(3, "CodiceCausale"), QStringLiteral("04"));
    struct Caso {
        size_t riga;
        const char* campo;
        const char* atteso;
    };
    // Row 0 is causal 01, row 3 is 04. Fallbacks differ by column: a Null kind gives an empty
    // text, an empty open-items code gives "Non movimenta partita", while codes without words,
    // such as open items 4, intra 5 or document data 7, give Null. A Null exclusion flag reads
    // "No", but a Null bounced flag stays Null.
    const Caso casi[] = {
        {0, "TipoRegIva", "Inc.Fatt.Iva Es.Diff"},
        {1, "TipoRegIva", "Fatt.Acq.Iva Es.Diff"},
        {2, "TipoRegIva", "Vendite"},
        {3, "TipoRegIva", "Non movimenta"},
        {0, "TipoCaus", "Pag.Inc.Fatt.Iva cassa"},
        {1, "TipoCaus", ""},
        {2, "TipoCaus", "Pag.Inc.N.C.Iva cassa"},
        {3, "TipoCaus", "Pag.Inc.Iva Esig.Diff"},
        {0, "OperativitaPartite", "<null>"},
        {1, "OperativitaPartite", "Non movimenta partita"},
        {2, "OperativitaPartite", "Chiude partita fornitori"},
        {3, "OperativitaPartite", "Apre partita"},
        {0, "TipoOperatività", "Chius.Rettifica"},
        {1, "TipoOperatività", "<null>"},
        {2, "TipoOperatività", "Apertura"},
        {0, "OperIntra", "Cessione"},
        {2, "OperIntra", "<null>"},
        {3, "OperIntra", "Rett.Acquisti"},
        {0, "OperativitaRiten", "Fatt.dopo pag.ant"},
        {2, "OperativitaRiten", "Pagamento"},
        {3, "OperativitaRiten", "Anticipo"},
        {0, "FlagDatiDoc", "Si"},
        {1, "FlagDatiDoc", "No"},
        {3, "FlagDatiDoc", "<null>"},
        {0, "Spostam", "No"},
        {1, "Spostam", "Si"},
        {0, "FlagInsol", "<null>"},
        {1, "FlagInsol", "Si"},
        {0, "EscludiSpesometro", "Si"},
        {1, "EscludiSpesometro", "No"},
        {2, "EscludiSpesometro", "No"},
        {0, "DescrizioneCausale", "Fattura d'acquisto"},
        {0, "Conto1", "0102"},
        {0, "SottocontoAvere10", "0102003"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(t(c.riga, c.campo), QString::fromUtf8(c.atteso)) << c.riga << " " << c.campo;
}

// The print: a cancelled destination reads nothing and says nothing; the preview
// shows the title, the causals in code order with their words, and the
// "Elaborato presso" line.
TEST_P(StampaCausali, Stampa) {
    frmStampaCausaliContabili w;
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clsKelmo_RegistraAnteprima(true);
    {
        // Cancels the destination: it is asked for once, then nothing may be printed and the
        // dialog must stay open for the next attempt.
        CopioneDestinazione copione({scegli(-1)});
        CliccaStrumento(&w, w.acbControlli, QStringLiteral("mnuStampa"));
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    EXPECT_TRUE(pagine.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(w.isVisible());
    {
        CopioneDestinazione copione({scegli(1)});
        // The second print starts from the Return key instead of the tool, so the window needs to
        // be active again after the first request. The key goes to the focused control, or to the
        // window if none has the focus.
        AttivaFinestra(&w);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Return);
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    const std::vector<QString> p = testi();
    // Gives the position of a text among the printed ones, or the count of texts when it is
    // absent, so a result below fine means it was found.
    auto indice = [&p](const QString& s) { return std::find(p.begin(), p.end(), s) - p.begin(); };
    const auto fine = qsizetype(p.size());
    EXPECT_LT(indice(QStringLiteral("STAMPA CAUSALI CONTABILI")), fine);
    EXPECT_LT(indice(QStringLiteral("Inc.Fatt.Iva Es.Diff")), fine);
    // Positions must follow the codes: 01 Fattura d'acquisto, 02 Giroconto, 03 Pagamento.
    EXPECT_LT(indice(QStringLiteral("Fattura d'acquisto")), indice(QStringLiteral("Giroconto")));
    EXPECT_LT(indice(QStringLiteral("Giroconto")), indice(QStringLiteral("Pagamento")));
    // Only the start of the line is compared; the text after it is left open.
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const QString& s) { return s.startsWith(QStringLiteral("Elaborato presso: ")); }));
    EXPECT_TRUE(ui.messages.empty());
}

// Without this line the TEST_P bodies above would be compiled but not run.
RAVO_BOTH_KINDS(StampaCausali);

} // namespace
