// The trial settlement run on both kinds: the print file against a golden text,
// the title lines, the pagination of the two work files, the registers skipped by
// their limits, the refusals and failures, and the transaction the run leaves open.
#include "LiquidazioneFixture.h"
#include "core/modComuniRavo.h"

namespace ravo::test {
namespace {

const char* const kGoldenT6L =
#include "golden/liquidazione_T6_L.txt.inc"
    ;

class LiquidazioneSimulazione : public LiquidazioneFixture {};

// A suspended-VAT register lists the period without a section: the register file
// is one page of barred lines, the settlement file the summary's frame with its
// line of zeros and the settlement box of zeros, over pages of three body lines.
TEST_P(LiquidazioneSimulazione, StampaGoldenESuoEsito) {
    Riga("I", "5", Variant("01"), QDate(2024, 5, 10));
    p.avar_RighePagina = Variant(14);
    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p)) << Avvisi().join('|').toStdString();
    EXPECT_TRUE(ui.messages.empty());

    QStringList attese = QString::fromUtf8(kGoldenT6L).split(u'\n');
    attese.removeLast();
    const QStringList righe = Stampa();
    ASSERT_EQ(righe.size(), attese.size());
    for (int i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << "line " << i + 1;

    // The caller's transaction is open; the work files and work tables are gone.
    EXPECT_EQ(cn->TransactionLevel(), 1);
    EXPECT_EQ(FileTemp(), QStringList{QStringLiteral("Liqiva.txt")});
    EXPECT_FALSE(modRavoServer::EsisteTabella(cn, QStringLiteral("_Riepilogo liquidazione iva")));
    EXPECT_EQ(finestra.testi, QStringList{QStringLiteral("Eliminazione tabelle temporanee")});
    cn->RollbackTrans();

    // A second run rewrites the print.
    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p));
    EXPECT_EQ(Stampa().size(), 112);
}

// The heading's title lines of the other registers and of the year, as printed.
TEST_P(LiquidazioneSimulazione, TitoliDelRegistroVenditeEDellAnno) {
    Riga("I", "5", Variant("01"), QDate(2024, 12, 10));
    struct Caso {
        const char *regime, *registro;
        int mese;
        QString titolo1, titolo2;
    };
    const QString b11(11, ' '), b28(28, ' '), b41(41, ' '), b4(4, ' '), b6(6, ' ');
    const Caso casi[] = {
        {"M", "V", 12, QString(), b11 + "ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A. DEL PERIODO DICEMBRE 2024"},
        {"T", "V", 13, QString(), b28 + "LIQUIDAZIONE I.V.A.RIEPILOGATIVA DELL' ANNO 2024"},
        {"M", "L", 13,
         "LIQUIDAZIONE I.V.A. RIEPILOGATIVA" + b4 + "REGISTRO DELLE LIQUIDAZIONI D.M. 20/06/79  E  REGISTRO RIEPILOGATIVO I.V.A." +
             b6 + "D.M. 24/01/77",
         "E  D.M. 20/06/79" + b41 + "DELL' ANNO 2024"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.regime) + c.registro + std::to_string(c.mese));
        p.avar_RegimeIva = Variant(c.regime);
        p.avar_RegistroStampa = Variant(c.registro);
        p.avar_Mese = Variant(c.mese);
        ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p));
        cn->RollbackTrans();
        const QStringList righe = Stampa();
        ASSERT_EQ(righe.size(), 220);
        EXPECT_EQ(righe[2], QString());
        EXPECT_EQ(righe[3], c.titolo1);
        EXPECT_EQ(righe[4], c.titolo2);
        // The second file's page repeats the heading.
        EXPECT_EQ(righe[110 + 4], c.titolo2);
        if (!c.titolo1.isEmpty()) { EXPECT_EQ(c.titolo1.size(), 131); }
    }
    // Quarter of the first months: the months before January have no name.
    EXPECT_EQ(clsLiquidazioneIva::TitoliStampaLiquidazione(Variant("V"), Variant("2"), Variant("T"), Variant("2024"))[1],
              b11 + "ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A. DEL PERIODO -GENNAIO-FEBBRAIO 2024");
    // A month outside 1-13 has no titles.
    for (const char* mese : {"0", "14", "", "ab"})
        EXPECT_EQ(clsLiquidazioneIva::TitoliStampaLiquidazione(Variant("L"), Variant(mese), Variant("M"), Variant("2024")),
                  QStringList({QString(), QString()}));
}

// 3 register lines and 100 settlement lines on pages of 110: the settlement's
// pages start on a page of their own, its second page barred from column 34.
TEST_P(LiquidazioneSimulazione, DueFileImpaginatiApartEUniti) {
    const QString dir = home.path() + QStringLiteral("/Temp");
    QDir().mkpath(dir);
    const auto scrivi = [&](const QString& nome, int righe) {
        QFile f(dir + '/' + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= righe; ++i) f.write(QStringLiteral("%1 riga %2\r\n").arg(nome).arg(i).toUtf8());
        return f.fileName();
    };
    const QString registri = scrivi("registri", 3), liquidazione = scrivi("liquidazione", 100);
    clsLiquidazioneIva::ComponiStampaLiquidazione(registri, liquidazione, dir + QStringLiteral("/paginato"), p);
    const QStringList r = Stampa();
    ASSERT_EQ(r.size(), 330);
    const auto stella = [](const QString& riga) { return riga.trimmed() == "*" ? int(riga.indexOf('*')) + 1 : 0; };
    // Page 1: three register lines, 96 barred (columns 36 to 131).
    EXPECT_EQ(r[9], "registri riga 1");
    EXPECT_EQ(r[11], "registri riga 3");
    EXPECT_EQ(stella(r[12]), 36);
    EXPECT_EQ(stella(r[107]), 131);
    EXPECT_TRUE(r[108].startsWith("************************  ELABORATO PRESSO : STUDIO BIANCHI"));
    // Page 2: the settlement's first 99 lines under their own heading.
    for (int i : {110, 111, 112}) EXPECT_EQ(r[i], QString());
    EXPECT_EQ(r[113], r[3]);
    EXPECT_EQ(r[116], r[6]);
    EXPECT_EQ(r[119], "liquidazione riga 1");
    EXPECT_EQ(r[217], "liquidazione riga 99");
    EXPECT_EQ(r[218], r[108]);
    // Page 3: line 100, then 98 barred lines, the first "*" in column 34, the last in 131.
    EXPECT_EQ(r[229], "liquidazione riga 100");
    for (int i = 0; i < 98; ++i) ASSERT_EQ(stella(r[230 + i]), 34 + i) << i;
    EXPECT_EQ(r[328], r[108]);
    EXPECT_EQ(r[329], QString());
}

// Registers above their kind's count are warned of, each once, and skipped; the
// deferred-VAT registers and the types without a section have no count.
TEST_P(LiquidazioneSimulazione, RegistriOltreIlNumeroDaLiquidare) {
    const QDate d(2024, 6, 3);
    for (const char* n : {"1", "2", "3"}) Riga("I", "1", Variant(n), d);
    Riga("I", "1", Variant::null(), d);
    Riga("I", "2", Variant("1a"), d);
    Riga("I", "2", Variant("2"), d);
    Riga("I", "3", Variant("10"), d);
    Riga("I", "3", Variant("9"), d);
    Riga("", "4", Variant("2"), d);
    Riga("I", "6", Variant("5"), d);
    Riga("I", "8", Variant("7"), d);
    Riga("I", "X", Variant("9"), d);
    Riga("I", "", Variant("9"), d);
    p.NumRegIVAVenditeLiq = Variant(2);
    p.NumRegIVAAcquistiLiq = Variant("1");
    p.NumRegIVACorrispScorpLiq = Variant(9);
    p.NumRegIVACorrispVentilLiq = Variant(1);
    ASSERT_TRUE(liq.LiquidazioneIvaSimulazione(p));
    const QString oltre =
        QStringLiteral(" non verrà liquidato: di indice superiore al numero di registri da portare in liquidazione");
    EXPECT_EQ(Avvisi(), QStringList({"Attenzione il registro IVA vendite n. 3" + oltre,
                                     "Attenzione il registro IVA acquisti n. 2" + oltre,
                                     "Attenzione il registro IVA corrispettivi n. 10" + oltre,
                                     "Attenzione il registro IVA corrispettivi in ventilazione n. 2" + oltre}));
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.title, "Stampa liquidazione iva in simulazione");
        EXPECT_EQ(m.style, vbExclamation);
    }
    EXPECT_EQ(ui.beeps, 4);
    EXPECT_EQ(cn->TransactionLevel(), 1);
    // Each register within its count reached its section, in the list's order.
    QStringList corpi;
    for (const QString& c : registri.chiamate)
        if (c.contains("Corpo")) corpi << c;
    EXPECT_EQ(corpi, QStringList({"MakeTable_RegistroIvaVenditeCorpo", "MakeTable_RegistroIvaVenditeCorpo 1",
                                  "MakeTable_RegistroIvaVenditeCorpo 2", "MakeTable_RegistroIvaAcquistiCorpo 1a",
                                  "MakeTable_RegistroIvaCorrispettiviScorporoCorpo 9",
                                  "MakeTable_RegistroIvaDifferitaVenditeCorpo 5",
                                  "MakeTable_RegistroIvaDifferitaAcquistiCorpo 7"}));
}

// No register in the period, a page too short, a prefix that is no name, a print
// that cannot be written: False, no transaction, no work file left behind.
TEST_P(LiquidazioneSimulazione, RifiutiEFallimenti) {
    Riga("I", "1", Variant("1"), QDate(2024, 7, 1));   // outside the second quarter
    ASSERT_FALSE(liq.LiquidazioneIvaSimulazione(p));
    EXPECT_EQ(Avvisi(), QStringList{"Nessun dato da stampare."});
    EXPECT_EQ(ui.message(0).title, "Stampa liquidazione iva in simulazione");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(FileTemp().isEmpty());
    // The summary table stays, created and empty.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [_Riepilogo liquidazione iva]")), 0);

    // An unset period (regime "X") lists nothing either.
    Riga("I", "1", Variant("1"), QDate(2024, 6, 1));
    ui.messages.clear();
    p.avar_RegimeIva = Variant("X");
    EXPECT_FALSE(liq.LiquidazioneIvaSimulazione(p));
    EXPECT_EQ(Avvisi(), QStringList{"Nessun dato da stampare."});
    p.avar_RegimeIva = Variant("T");

    ui.messages.clear();
    p.avar_RighePagina = Variant(11);
    EXPECT_FALSE(liq.LiquidazioneIvaSimulazione(p));
    EXPECT_EQ(Avvisi(), QStringList{"Il numero di righe per pagina deve essere almeno 12."});
    EXPECT_FALSE(QFile::exists(vb::AsText(p.nomeFile)));
    p.avar_RighePagina = Variant(12);

    ui.messages.clear();
    p.avar_PrefissoTabelleTmp = Variant("x]; DROP TABLE [Prima Nota");
    EXPECT_FALSE(liq.LiquidazioneIvaSimulazione(p));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. 5 ")) << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(ui.messages[0].title, "Liquidazione IVA in simulazione");
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota]")), 2);
    p.avar_PrefissoTabelleTmp = Variant("_");

    // The print's folder is missing: the work files written so far are removed and
    // the work tables dropped before the message.
    ui.messages.clear();
    p.nomeFile = Variant(home.path() + QStringLiteral("/manca/Liqiva.txt"));
    EXPECT_FALSE(liq.LiquidazioneIvaSimulazione(p));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. 75 ")) << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(FileTemp().isEmpty()) << FileTemp().join(' ').toStdString();
    EXPECT_FALSE(modRavoServer::EsisteTabella(cn, QStringLiteral("_Riepilogo liquidazione iva")));
}

RAVO_BOTH_KINDS(LiquidazioneSimulazione);

} // namespace
} // namespace ravo::test
