// The registry listing: its record source on a small registry (ranges, order,
// the joined descriptions and the cases where a code matches only in part, the
// analytic columns, the supplier archive), the dialog's code fields, the print
// through the dialog, and the opening from the customer and supplier window.
#include "ListingTest.h"
#include "controls/FormRegistry.h"
#include "customers/frmClientiFornitori.h"
#include "fields/tests/RispostaLista.h"
#include "listings/frmStampaAnagCliFor.h"
#include "runtime/VbRuntime.h"
#include <QLineEdit>
#include <QTimer>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fills a small registry, checks what the listing's query returns for it, then drives the same
// listing through its dialog. SetUp empties and refills the archives and the tables the
// descriptions come from; the query tests fetch rows through elenco and read them back with codici
// and campo. DialogoAnagrafica inherits that data and adds a live window, so its expected names,
// codes and ranges rest on the same rows. A changed row in SetUp therefore moves the expected
// values of both groups of tests.
class StampaAnagrafica : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that call, so both are
        // tested here; otherwise the inserts would still run after a failed set-up.
        if (IsSkipped() || HasFatalFailure()) return;
        // The tests expect exact row counts, four customers and one supplier, so rows already
        // present have to go first.
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori", "Zone Sottozone", "Banche Clienti",
                              "Anagrafica Agenti"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // The countries are added to, not emptied. Customer 000001 uses ZZ1, while the XXX of
        // customer 000003 is expected to match no row.
        esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione]) VALUES ('ZZ1', 'Zedlandia')"));
        // A sub-zone of three blanks marks the row that describes the zone itself. Sub-zone A
        // exists only under zone 01 and B only under 02, which lets a customer pair a real zone
        // with a sub-zone of the other one.
        const char* zone[][3] = {{"01", "   ", "Nord"}, {"01", "A", "Milano"}, {"02", "   ", "Sud"}, {"02", "B", "Napoli"}};
        for (auto& z : zone)
            esegui(QStringLiteral("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], [Descrizione]) "
                                  "VALUES (?, ?, ?)"),
                   {Variant(z[0]), Variant(z[1]), Variant(z[2])});
        // An empty agency marks the bank's own row, which has an ABI but no CAB. Agency 100
        // belongs only to 03069 and 200 only to 02008, the same trap as with the sub-zones.
        const char* banche[][6] = {{"03069", "", "Banca Uno", "03069", "", ""},
                                   {"03069", "100", "Filiale Roma", "03069", "03200", "BANKITRR"},
                                   {"02008", "", "Banca Due", "02008", "", ""},
                                   {"02008", "200", "Filiale Torino", "02008", "01000", ""}};
        for (auto& b : banche)
            esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], "
                                  "[Codice ABI], [Codice CAB], [Codice BIC]) VALUES (?, ?, ?, ?, ?, ?)"),
                   {Variant(b[0]), Variant(b[1]), Variant(b[2]), Variant(b[3]), Variant(b[4]), Variant(b[5])});
        esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale]) VALUES "
                              "('000001', 'Agente Uno'), ('000002', 'Agente Due')"));
        // code, name, zone, sub-zone, bank, agency, agent, sub-agent, country, subject kind, not in the lists
        cliente("Anagrafica Clienti", {"000001", "Zeta S.p.A.", "01", "A", "03069", "100", "000001", "000002", "ZZ1",
                                       Variant(qint32(1)), Variant(true)});
        // Zone 02 and bank 02008 exist, but sub-zone A and agency 100 belong to the other zone and
        // bank, so only the outer descriptions may be found. Subject kind 5 is a value the
        // analytic column has no words for.
        cliente("Anagrafica Clienti", {"000002", "Alfa d'Oro", "02", "A", "02008", "100", "000001", Variant::null(),
                                       Variant::null(), Variant(qint32(5)), Variant(false)});
        // Every code given here is unknown to its table: the row must still be listed, with Null
        // descriptions. A join that drops unmatched rows would lose this customer.
        cliente("Anagrafica Clienti", {"000003", "Mezzo", "09", "", "99999", Variant::null(), Variant::null(),
                                       "000009", "XXX", Variant::null(), Variant::null()});
        // Null sub-zone and empty agency: the zone and the bank are described, the inner
        // descriptions stay Null. Subject kind 0 is a real value and must not be taken for a
        // missing one.
        cliente("Anagrafica Clienti", {"000004", "Beta", "01", Variant::null(), "03069", "", Variant::null(),
                                       Variant::null(), Variant::null(), Variant(qint32(0)), Variant(false)});
        // Shares the code 000001 with a customer on purpose, so a query reading the wrong archive
        // shows up by its name.
        cliente("Anagrafica Fornitori", {"000001", "Fornitore Uno", "01", "A", Variant::null(), Variant::null(),
                                         Variant::null(), Variant::null(), Variant::null(), Variant(qint32(4)),
                                         Variant(false)});
    }
    // Takes the eleven values in the order of the column list. Both archives have the same column
    // names, "Codice Cliente" included, so one statement serves customers and suppliers.
    void cliente(const char* tabella, std::vector<Variant> v) {
        esegui(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [Codice zona], [Codice sottozona], "
                              "[Codice Banca], [Codice Agenzia], [Cod agente], [Cod Subagente], [Codice Nazione], "
                              "[Tipo soggetto allegati], [No su Allegati IVA]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(QString::fromLatin1(tabella)),
               v);
    }
    // Runs the query and returns its rows. The archive is "C" or "F", an empty bound leaves that
    // end of the range open, and ordine is 0 for code order or 1 for name order.
    std::vector<Riga> elenco(const char* archivio, const char* da, const char* a, qint16 ordine, bool analitico) {
        return righe(frmStampaAnagCliFor::QueryElencoCliFor(QString::fromLatin1(archivio), QString::fromLatin1(da),
                                                            QString::fromLatin1(a), ordine, analitico));
    }
    // Keeps the codes in row order, so one list comparison checks both the selection and the
    // sorting. Column keys are in lower case.
    static QStringList codici(const std::vector<Riga>& r) {
        QStringList c;
        for (const Riga& x : r) c << vb::AsText(x.at(QStringLiteral("codice cliente")));
        return c;
    }
    // Lowers the column name to match the row keys, and gives Null its own text so that a missing
    // description is not confused with an empty one.
    static QString campo(const Riga& r, const char* nome) {
        const Variant& v = r.at(QString::fromUtf8(nome).toLower());
        return v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
    }
};

// The code range: none, first only, last only, both, equal, reversed; and the
// two orders (a reversed range lists nothing, as BETWEEN gives).
TEST_P(StampaAnagrafica, IntervalloEOrdine) {
    struct Caso {
        const char *da, *a;
        qint16 ordine;
        QStringList attesi;
    };
    // With order 1 the names run Alfa, Beta, Mezzo, Zeta, hence the codes 2, 4, 3, 1. The bound
    // with an apostrophe must reach the database as plain text: it matches no code and must not
    // break the statement.
    const Caso casi[] = {
        {"", "", 0, {"000001", "000002", "000003", "000004"}},
        {"000002", "", 0, {"000002", "000003", "000004"}},
        {"", "000002", 0, {"000001", "000002"}},
        {"000002", "000003", 0, {"000002", "000003"}},
        {"000003", "000003", 0, {"000003"}},
        {"000003", "000002", 0, {}},
        {"", "", 1, {"000002", "000004", "000003", "000001"}},
        {"00'1", "00'1", 0, {}},
    };
    // The analytic variant only adds columns, so each case must list the same codes in both
    // variants.
    for (const Caso& c : casi)
        for (bool analitico : {false, true})
            EXPECT_EQ(codici(elenco("C", c.da, c.a, c.ordine, analitico)), c.attesi)
                << c.da << "-" << c.a << " order " << c.ordine << " analytic " << analitico;
}

// The descriptions: found, missing (Null), a sub-zone of another zone, an agency
// of another bank (the bank itself still found), an empty sub-zone or agency that
// must not take the zone's or the bank's own row, agent and sub-agent.
TEST_P(StampaAnagrafica, Descrizioni) {
    const std::vector<Riga> r = elenco("C", "", "", 0, false);
    // Fatal, because the cases below index the rows directly. In code order, row 0 is customer
    // 000001 and row 3 is 000004.
    ASSERT_EQ(r.size(), 4u);
    struct Caso {
        size_t riga;
        const char* campo;
        const char* atteso;
    };
    // Customer 000002 shows how ABI and CAB part ways: bank 02008 is found, so the ABI is 02008,
    // but its agency 100 is not, so the CAB is Null. For customer 000001 both rows match and the
    // CAB is the agency's 03200.
    const Caso casi[] = {
        {0, "Descrizione Nazione", "Zedlandia"}, {0, "DesZona", "Nord"},        {0, "DesSottozona", "Milano"},
        {0, "DesBanca", "Banca Uno"},            {0, "DesAgenzia", "Filiale Roma"}, {0, "Codice ABI", "03069"},
        {0, "Codice CAB", "03200"},              {0, "Codice BIC", "BANKITRR"},  {0, "RagAgente", "Agente Uno"},
        {0, "RagSubAgente", "Agente Due"},
        {1, "DesZona", "Sud"},                   {1, "DesSottozona", "<null>"},  {1, "DesBanca", "Banca Due"},
        {1, "DesAgenzia", "<null>"},             {1, "Codice ABI", "02008"},     {1, "Codice CAB", "<null>"},
        {1, "RagAgente", "Agente Uno"},          {1, "RagSubAgente", "<null>"},  {1, "Descrizione Nazione", "<null>"},
        {1, "Ragione Sociale", "Alfa d'Oro"},
        {2, "DesZona", "<null>"},                {2, "DesSottozona", "<null>"},  {2, "DesBanca", "<null>"},
        {2, "Codice ABI", "<null>"},             {2, "RagAgente", "<null>"},     {2, "RagSubAgente", "<null>"},
        {2, "Descrizione Nazione", "<null>"},    {2, "DesPagamento", "<null>"},  {2, "DesValuta", "<null>"},
        {3, "DesZona", "Nord"},                  {3, "DesSottozona", "<null>"},  {3, "DesBanca", "Banca Uno"},
        {3, "DesAgenzia", "<null>"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(campo(r[c.riga], c.campo), QString::fromUtf8(c.atteso)) << c.riga << " " << c.campo;
}

// The columns of both variants, and the analytic ones' values; the supplier
// archive under the same names.
TEST_P(StampaAnagrafica, ColonneAnalitiche) {
    const QStringList sintetica = nomiCampi(frmStampaAnagCliFor::QueryElencoCliFor("C", "", "", 0, false));
    const QStringList analitica = nomiCampi(frmStampaAnagCliFor::QueryElencoCliFor("C", "", "", 0, true));
    // Both sizes are fatal checks because fixed positions are read next. The analytic variant
    // appends its two columns after the 125 shared ones, at positions 125 and 126.
    ASSERT_EQ(sintetica.size(), 125);
    ASSERT_EQ(analitica.size(), 127);
    EXPECT_EQ(sintetica.first().toLower(), QStringLiteral("codice cliente"));
    EXPECT_EQ(sintetica[41].toLower(), QStringLiteral("deszona"));
    EXPECT_EQ(sintetica.last().toLower(), QStringLiteral("libero10"));
    EXPECT_EQ(analitica[125].toLower(), QStringLiteral("tiposoggspesometro"));
    EXPECT_EQ(analitica[126].toLower(), QStringLiteral("escludispesometro"));
    EXPECT_FALSE(analitica.contains(QStringLiteral("Password Web"), Qt::CaseInsensitive));

    const std::vector<Riga> r = elenco("C", "", "", 0, true);
    ASSERT_EQ(r.size(), 4u);
    // Kinds 0, 1 and 4 come back as number and words; kind 5 and Null both give Null.
    EXPECT_EQ(campo(r[0], "TipoSoggSpesometro"), QStringLiteral("1=Non titolare partita IVA"));
    EXPECT_EQ(campo(r[0], "EscludiSpesometro"), QStringLiteral("Si"));
    EXPECT_EQ(campo(r[1], "TipoSoggSpesometro"), QStringLiteral("<null>"));
    EXPECT_EQ(campo(r[1], "EscludiSpesometro"), QStringLiteral("No"));
    EXPECT_EQ(campo(r[2], "TipoSoggSpesometro"), QStringLiteral("<null>"));
    // The flag is Null for this customer and still reads "No", as false does; only true gives
    // "Si".
    EXPECT_EQ(campo(r[2], "EscludiSpesometro"), QStringLiteral("No"));
    EXPECT_EQ(campo(r[3], "TipoSoggSpesometro"), QStringLiteral("0=Titolare partita IVA"));

    const std::vector<Riga> f = elenco("F", "", "", 0, true);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(campo(f[0], "Codice Cliente"), QStringLiteral("000001"));
    EXPECT_EQ(campo(f[0], "Ragione Sociale"), QStringLiteral("Fornitore Uno"));
    EXPECT_EQ(campo(f[0], "DesSottozona"), QStringLiteral("Milano"));
    EXPECT_EQ(campo(f[0], "TipoSoggSpesometro"), QStringLiteral("4=Soggetto non res associaz"));
}

// Adds the dialog to the registry data. Tests call apri first, then type through esci or click the
// tools, and read the outcome from the fields, the recorded messages and the preview pages.
class DialogoAnagrafica : public StampaAnagrafica {
public:
    void TearDown() override {
        // The window is destroyed before the base fixture is taken down, so it cannot outlive what
        // it was opened on.
        w.reset();
        StampaAnagrafica::TearDown();
    }
    // Waits until the window is active, since the tests depend on keyboard focus. It returns void
    // because ASSERT_TRUE needs that.
    void apri() {
        w = std::make_unique<frmStampaAnagCliFor>();
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Leaving the field with Tab is what sets off the check of the code; setting the text alone
    // would not move the focus. Pending events run before the caller looks at the result.
    void esci(QLineEdit* campo, const QString& testo) {
        DigitaTesto(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Only the prompts, in the order they were shown; titles are read from ui.message.
    QStringList messaggi() const {
        QStringList r;
        for (const auto& m : ui.messages) r << m.prompt;
        return r;
    }
    // Null until apri is called.
    std::unique_ptr<frmStampaAnagCliFor> w;
};

// The code fields: six digits and the name; "0" empties; a code the archive does
// not hold is refused and keeps the focus; letters open the list on them.
TEST_P(DialogoAnagrafica, CampiCodice) {
    apri();
    EXPECT_TRUE(w->optClienti->isChecked());
    EXPECT_TRUE(w->optCodice->isChecked());
    EXPECT_TRUE(w->optStampaSintetica->isChecked());
    // The short code is padded to 000001 and the name is looked up in the customer archive, the
    // one selected at opening.
    esci(w->txtdaCodice, QStringLiteral("1"));
    EXPECT_EQ(w->txtdaCodice->text(), QStringLiteral("000001"));
    EXPECT_EQ(w->txtdaRagSoc->text(), QStringLiteral("Zeta S.p.A."));
    // All zeros count as no code: code and name are emptied and no message appears.
    esci(w->txtdaCodice, QStringLiteral("000000"));
    EXPECT_EQ(w->txtdaCodice->text(), QString());
    EXPECT_EQ(w->txtdaRagSoc->text(), QString());
    EXPECT_TRUE(ui.messages.empty());

    // The padded 000012 stays in the field although no such customer exists; the name stays empty.
    esci(w->txtaCodice, QStringLiteral("12"));
    EXPECT_EQ(w->txtaCodice->text(), QStringLiteral("000012"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice inesistente.")});
    EXPECT_EQ(ui.message(0).title, QStringLiteral("Clienti/Fornitori"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtaCodice);
    EXPECT_EQ(w->txtaRagSoc->text(), QString());
    // The close tool too waits for a valid field.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuEsci"));
    EXPECT_TRUE(w->isVisible());

    // The answer is arranged before the typing that opens the list, and lista receives the title
    // the list was shown with.
    Lista lista;
    rispondiLista(&lista, 1);
    esci(w->txtaCodice, QStringLiteral("Alfa"));
    EXPECT_TRUE(lista.titolo.contains(QStringLiteral("clienti"), Qt::CaseInsensitive)) << lista.titolo.toStdString();
    EXPECT_EQ(w->txtaCodice->text(), QStringLiteral("000002"));
    EXPECT_EQ(w->txtaRagSoc->text(), QStringLiteral("Alfa d'Oro"));
}

// The print: titles and layouts by listing and archive, the rows of the chosen
// archive within the range; a cancelled destination shows nothing.
TEST_P(DialogoAnagrafica, Stampa) {
    apri();
    // Has to be on before the first print, as the checks read the recorded preview.
    clsKelmo_RegistraAnteprima(true);
    {
        // The script covers one print and ends with its block. A choice of -1 cancels the
        // destination request, 1 sends the print to the preview.
        CopioneDestinazione copione({scegli(-1)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    EXPECT_TRUE(pagine.empty());
    EXPECT_TRUE(ui.messages.empty());

    // A start of 000002 with an open end leaves out Zeta, code 000001, and keeps the other three.
    esci(w->txtdaCodice, QStringLiteral("2"));
    {
        CopioneDestinazione copione({scegli(1)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    }
    std::vector<QString> p = testi();
    // Captures p by reference, so after each new assignment to p the same lambda searches the
    // latest print.
    auto ha = [&p](const QString& s) { return std::find(p.begin(), p.end(), s) != p.end(); };
    EXPECT_TRUE(ha(QStringLiteral("ELENCO SINTETICO CLIENTI")));
    EXPECT_TRUE(ha(QStringLiteral("Alfa d'Oro")));
    EXPECT_TRUE(ha(QStringLiteral("Beta")));
    EXPECT_FALSE(ha(QStringLiteral("Zeta S.p.A.")));

    // Pages pile up across prints; without clearing them, texts of the customer listing could
    // satisfy the supplier checks.
    pagine.clear();
    w->optFornitori->setChecked(true);
    w->optStampaAnalitica->setChecked(true);
    // The only supplier is 000001, which a start of 000002 would exclude.
    w->txtdaCodice->clear();
    {
        CopioneDestinazione copione({scegli(1)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    }
    p = testi();
    EXPECT_TRUE(ha(QStringLiteral("ELENCO ANALITICO FORNITORI")));
    EXPECT_TRUE(ha(QStringLiteral("Fornitore Uno")));
    EXPECT_TRUE(ha(QStringLiteral("4=Soggetto non res associaz")));

    pagine.clear();
    w->optStampaSintetica->setChecked(true);
    {
        CopioneDestinazione copione({scegli(1)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    }
    p = testi();
    EXPECT_TRUE(ha(QStringLiteral("ELENCO SINTITICO FORNITORI")));
    EXPECT_TRUE(ui.messages.empty());
}

// The customer and supplier window opens the dialog modally on its own archive.
TEST_P(DialogoAnagrafica, DallaFinestraClienti) {
    // Makes the dialog available under the name by which the customer window opens it; the entry
    // is removed at the end so that it does not carry over to other tests.
    FormRegistry::Register(QStringLiteral("frmStampaAnagCliFor"), [] { return new frmStampaAnagCliFor; });
    for (const char* archivio : {"C", "F"}) {
        frmClientiFornitori clienti;
        clienti.SetProperty_ClienteFornitore(QString::fromLatin1(archivio));
        clienti.show();
        clienti.activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&clienti));
        ActiveBarTool* t = clienti.acbControlli->Tool(QStringLiteral("popStampa"), QStringLiteral("mnuStampaAnagrafica"));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Enabled());
        // Stays at -1 if no dialog of this type is found, which differs from both expected values.
        int fornitori = -1;
        // Queued before the trigger, because a modal dialog holds up the trigger call until it
        // closes. The timer fires inside the dialog's own event loop, reads the option and closes
        // it, which lets the trigger return.
        QTimer::singleShot(0, [&fornitori] {
            auto* d = qobject_cast<frmStampaAnagCliFor*>(QApplication::activeModalWidget());
            if (!d) return;
            fornitori = d->optFornitori->isChecked() ? 1 : 0;
            d->close();
        });
        t->action()->trigger();
        EXPECT_EQ(fornitori, archivio[0] == 'F' ? 1 : 0) << archivio;
    }
    FormRegistry::Unregister(QStringLiteral("frmStampaAnagCliFor"));
}

RAVO_BOTH_KINDS(StampaAnagrafica);
// A derived fixture is a suite of its own, so it needs its own line: TEST_P bodies run only for
// suites that are instantiated.
RAVO_BOTH_KINDS(DialogoAnagrafica);

} // namespace
