// The depreciation run window: the proposed year, the mandatory fields, the
// message for each outcome with its optional lines, the last-run date written
// with the run, and the error report.
#include "client/assets/frmCespitiCalcoloAmm.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace ravo::test {
namespace {

using client::frmCespitiCalcoloAmm;

// Each test starts with no assets, one category 'MAT', no last-run date and a temporary RAVO_HOME.
// Documents the program would open are collected as paths in aperti, so a test can read the error
// report without starting a viewer. The window is opened by the tests, because its proposed year
// depends on the date stored at that moment.
class CalcoloFinestra : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        // Read before the variable is overwritten, as TearDown writes this value back.
        homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", QFile::encodeName(home.path()));
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [IndNatura]) VALUES ('MAT', 0)"));
        cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [DataUltimoCalcoloAmm] = NULL"));
    }
    void TearDown() override {
        w.reset();
        // The registered function captures this fixture, so it is replaced by an empty one before
        // the fixture is destroyed.
        modRavoServer::RegistraApriDocumento({});
        qputenv("RAVO_HOME", homePrima);
        AziendaTest::TearDown();
    }
    // An ASSERT here ends only this helper, not the test that called it.
    void apri() {
        w = std::make_unique<frmCespitiCalcoloAmm>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Stores an asset at 20% in both columns and its purchase of 1000, as one header with causal
    // '01' and one row. The date must be written dd/MM/yyyy: "01/02/2025" is the first of
    // February.
    void cespite(const char* codice, const char* acquisto) {
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria], [PercAmmOrdFisc], "
                                   "[PercAmmOrdCiv], [IndStato]) VALUES (?, ?, 20, 20, 1)"),
                    {Variant(codice), Variant(QStringLiteral("MAT"))});
        // The next free number; coalesce makes it 1 when the table is empty, where max gives NULL.
        const qint32 n = vb::CLng(cn->Scalar(QStringLiteral("SELECT coalesce(max([NumeroMovimento]), 0) + 1 FROM [CespitiMovimentiTestate]")));
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], [DataCompetenza]) "
                                   "VALUES (?, '01', ?)"),
                    {Variant(n), Variant(QDateTime(QDate::fromString(QString::fromLatin1(acquisto), QStringLiteral("dd/MM/yyyy")), QTime()))});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                                   "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (?, 1, ?, 1000, 1000)"),
                    {Variant(n), Variant(codice)});
    }
    // An empty string stands for a date never written, so a test can tell it from a stored one.
    QString ultimaData() {
        const Variant v = cn->Scalar(QStringLiteral("SELECT [DataUltimoCalcoloAmm] FROM [Progressivi Azienda Ravo]"));
        return v.isNull() ? QString() : vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    QTemporaryDir home;
    QByteArray homePrima;
    QStringList aperti;
    std::unique_ptr<frmCespitiCalcoloAmm> w;
};

// Follows one database through two openings: a run refused for lack of a year, a run for 2023 with
// one good asset and one bad, then a reopened window that proposes 2024 and repeats 2023.
TEST_P(CalcoloFinestra, RunMessagesReportAndNextYear) {
    apri();
    EXPECT_EQ(w->cmbAnno->currentText(), QString()) << "no run date stored";
    EXPECT_EQ(w->txtCodCausaleAmm[0]->text(), "11");
    EXPECT_EQ(w->txtCodCausaleAmm[1]->text(), "12");
    EXPECT_FALSE(w->txtDesCausaleAmm[0]->text().isEmpty());
    ui.messages.clear();
    // With no stored date the year box is empty, so the run stops at the mandatory field with one
    // message.
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.");

    cespite("A", "01/01/2020");
    cespite("B", "01/02/2025");   // bought after the year: an error line
    // The year is typed as text, since the box is editable and need not hold it in its list.
    w->cmbAnno->setEditText(QStringLiteral("2023"));
    w->cmbMetodoCalcolo->setCurrentIndex(0);
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The number is read from the header on causal '11' and put into the expected text, so the
    // test does not depend on how the run numbers its movements.
    const qint32 numero = vb::CLng(cn->Scalar(QStringLiteral(
        "SELECT [NumeroMovimento] FROM [CespitiMovimentiTestate] WHERE [CausaleCespiti] = '11'")));
    // Asset A gives the single row counted here, and B the error. Only the ordinary movement is
    // named: the line for the other causal is left out when it has no movement.
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("L'operazione è stata conclusa ma sono stati rilevati degli errori, generate n. 1 righe di "
                             "ammortamento.\r\nSi consiglia di leggere il report con l'elenco degli errori e se necessario "
                             "rilanciare questa elaborazione (verranno creati i movimenti di ammortamento solo per i cespiti "
                             "per cui risulteranno ancora assenti).\r\n- Generato il movimento n. %1 per gli ammortamenti "
                             "ordinari.")
                  .arg(numero));
    EXPECT_EQ(ui.messages[0].title, "Generazione movimenti di ammortamento");
    // The date is the last day of the chosen year, stored even though one asset was refused.
    EXPECT_EQ(ultimaData(), "31/12/2023");
    ASSERT_EQ(aperti.size(), 1);
    QFile f(aperti[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(righe.size(), 5);
    // The report is a heading between two rules of 129 dashes, then the error lines; the first one
    // names B, as A raised no error.
    EXPECT_EQ(righe[0], QString(129, QLatin1Char('-')));
    EXPECT_TRUE(righe[1].endsWith(" - ERRORI RISCONTRATI IN FASE DI GENERAZIONE DEI MOVIMENTI DI AMMORTAMENTO"));
    EXPECT_EQ(righe[2], QString(129, QLatin1Char('-')));
    EXPECT_TRUE(righe[3].startsWith("Cespite: B ")) << righe[3].toStdString();

    // The next opening proposes the next year; a second run of 2023 writes nothing.
    w.reset();
    apri();
    EXPECT_EQ(w->cmbAnno->currentText(), "2024");
    w->cmbAnno->setEditText(QStringLiteral("2023"));
    ui.messages.clear();
    // A already has its 2023 depreciation and B was bought in 2025, so neither gives a row and the
    // message changes to the one for a run with errors and no movement.
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(
        "Non è stato generato nessun movimento di ammortamento, sono stati riscontrati una serie di errori."));
}

// There are no assets at all here, so the selection finds nothing. This is not an error run: two
// messages come, the date moves on and no report is opened.
TEST_P(CalcoloFinestra, EmptySelectionStillRecordsTheDate) {
    apri();
    ASSERT_NE(w->Strumento(QStringLiteral("mnuChiudi")), nullptr);
    EXPECT_EQ(w->Strumento(QStringLiteral("mnuEsci")), nullptr);
    w->cmbAnno->setEditText(QStringLiteral("2031"));   // beyond the list, typed
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].prompt, "Non è stato trovato nessun cespite per i parametri di selezione indicati");
    EXPECT_EQ(ui.messages[1].prompt, "Non è stato generato nessun movimento di ammortamento.");
    // Stored although no movement was written, so the next opening would start from this year.
    EXPECT_EQ(ultimaData(), "31/12/2031");
    EXPECT_TRUE(aperti.isEmpty());
    // A missing causal: its message on the references tab.
    w->txtCodCausaleAmm[1]->clear();
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "La causale per l'ammortamento anticipato è un campo obbligatorio.");
    EXPECT_EQ(w->tabSchede->currentIndex(), 1);
}

RAVO_BOTH_KINDS(CalcoloFinestra);

} // namespace
} // namespace ravo::test
