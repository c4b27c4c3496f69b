// The standard rows of a new company: every code one table names in another
// exists there, at the right level of the chart of accounts, in both the ordinary
// and the simplified variant; spot checks of facts that a wrong data set or a
// slipped column would get wrong; and the look-ups the journal, customer and
// accounting-parameters windows run when a new company opens them.
#include "DbTest.h"
#include "QtPrinters.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/ScriptedUserInterface.h"
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// An ordinary chart and its causals, and the simplified pair that replaces them.
struct Variante { const char* piano; const char* causali; };
// Chart and causals must be taken from the same entry: an account named by a simplified causal has
// to be in the simplified chart. Most tests loop over both entries, so a row missing from just one
// variant is found too.
const Variante kVarianti[] = {
    {"Piano Dei Conti", "Causali Contabili"},
    {"Piano Dei Conti Mod Semplificati", "Causali Contabili Mod Semplificati"},
};

// Reads the standard rows on the connection of DbTest and offers the look-ups that the tests
// share. Every existence check asks for exactly one row, so a repeated code fails just as a
// missing one does.
class StandardTables : public test::DbTest {
protected:
    // Collects the messages shown while the look-ups run; the last test requires that there are
    // none.
    ScriptedUserInterface ui;

    // Every row of a statement, each cell as trimmed text.
    std::vector<QStringList> Righe(const QString& sql) {
        // All cells become trimmed text, so rows of different column types can be compared as
        // plain lists and an empty cell is tested with isEmpty. Cells are then found by position,
        // so the order of each SELECT list is part of the test that uses it.
        std::vector<QStringList> out;
        db::Recordset rs;
        rs.Open(sql, cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i) r << vb::AsTrimmedText(rs.Fields(i).Value());
            out.push_back(r);
        }
        return out;
    }
    // A single value as text. Counts come back as text too and are compared with "1", whatever
    // numeric type the database gives them.
    QString Testo(const QString& sql, const std::vector<Variant>& p = {}) {
        return vb::AsTrimmedText(cn->Scalar(sql, p));
    }

    // Section of the group of a code ("" when the group row is missing).
    QString Sezione(const QString& piano, const QString& codice) {
        // Only the first two digits count: "0105003" is looked up as group "01". The group row is
        // the one without an account, stored as Null or as empty text, and coalesce accepts both.
        // The table name can't be a bound parameter, so it is put into the statement.
        return Testo(QStringLiteral("SELECT IndDiBilancio FROM [%1] WHERE Gruppo = ? AND coalesce(Conto, '') = ''")
                         .arg(piano), {Variant(codice.left(2))});
    }
    // A row of the chart at the level the code's length names: 4 an account, 7 a sub-account.
    bool Esiste(const QString& piano, const QString& codice) {
        // An empty or non-numeric code is refused before any query, so a blank reference counts as
        // missing.
        static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
        if (!cifre.match(codice).hasMatch()) return false;
        // For "0105" the row wanted is group 01, account 05 with no sub-account. Without the last
        // condition the sub-accounts below it would be counted too, and the count would no longer
        // be 1.
        if (codice.size() == 4)
            return Testo(QStringLiteral("SELECT count(*) FROM [%1] WHERE Gruppo = ? AND Conto = ? "
                                        "AND coalesce(Sottoconto, '') = ''").arg(piano),
                         {Variant(codice.left(2)), Variant(codice.mid(2, 2))}) == QLatin1String("1");
        // "0105003" is split into 01, 05 and 003, which is how the chart stores the three levels.
        if (codice.size() == 7)
            return Testo(QStringLiteral("SELECT count(*) FROM [%1] WHERE Gruppo = ? AND Conto = ? AND Sottoconto = ?")
                             .arg(piano),
                         {Variant(codice.left(2)), Variant(codice.mid(2, 2)), Variant(codice.mid(4))}) == QLatin1String("1");
        // Any other length is no valid reference, a bare two-digit group included.
        return false;
    }
    bool CausaleEsiste(const QString& tabella, const QString& codice) {
        return Testo(QStringLiteral("SELECT count(*) FROM [%1] WHERE CodiceCausale = ?").arg(tabella),
                     {Variant(codice)}) == QLatin1String("1");
    }
    bool CodiceIvaEsiste(const QString& codice) {
        return Testo(QStringLiteral("SELECT count(*) FROM [Codici Iva] WHERE [Codice IVA] = ?"), {Variant(codice)})
               == QLatin1String("1");
    }
};

TEST_P(StandardTables, ChartsAreTreesOfThreeLevelsWithTheirSections) {
    for (const Variante& v : kVarianti) {
        SCOPED_TRACE(v.piano);
        const auto righe = Righe(QStringLiteral("SELECT Gruppo, Conto, Sottoconto, IndDiBilancio, Descrizione FROM [%1]")
                                     .arg(v.piano));
        // Stops here on a table that is empty or nearly so, because the loops below would pass
        // without checking anything.
        ASSERT_GT(righe.size(), 100u);
        QSet<QString> gruppi, conti, chiavi;
        // A first pass collects the groups and accounts, so that the second can look for a parent
        // wherever its row stands; the statement has no ORDER BY.
        for (const auto& r : righe) {
            if (r[1].isEmpty()) gruppi << r[0];
            else if (r[2].isEmpty()) conti << r[0] + r[1];
        }
        for (const auto& r : righe) {
            // The three parts have fixed lengths of 2, 2 and 3, checked below, so the joined text
            // identifies one row and is enough to find repeats.
            const QString codice = r[0] + r[1] + r[2];
            EXPECT_FALSE(chiavi.contains(codice)) << "repeated " << codice.toStdString();
            chiavi << codice;
            EXPECT_FALSE(r[4].isEmpty()) << codice.toStdString();
            if (r[1].isEmpty()) {
                // A group row has two characters and no sub-account. A row with a sub-account but
                // no account would also come here, and fails.
                EXPECT_TRUE(r[0].size() == 2 && r[2].isEmpty()) << codice.toStdString();
                // The sections as the later tests use them: "0" for balance sheet accounts such as
                // customers and VAT, "1" for revenues and costs, "2" for the summary accounts
                // outside both.
                EXPECT_TRUE(r[3] == QLatin1String("0") || r[3] == QLatin1String("1") || r[3] == QLatin1String("2"))
                    << "group " << codice.toStdString() << " section " << r[3].toStdString();
                continue;
            }
            // Accounts and sub-accounts take their group's section.
            EXPECT_EQ(r[3], QString()) << codice.toStdString();
            EXPECT_TRUE(gruppi.contains(r[0])) << "no group for " << codice.toStdString();
            EXPECT_EQ(r[1].size(), 2) << codice.toStdString();
            if (!r[2].isEmpty()) {
                EXPECT_EQ(r[2].size(), 3) << codice.toStdString();
                // A sub-account needs its account row as well as its group: 0105003 requires both
                // 01 05 and 01.
                EXPECT_TRUE(conti.contains(r[0] + r[1])) << "no account for " << codice.toStdString();
            }
        }
    }
}

TEST_P(StandardTables, CausalsNameAccountsOfTheirOwnChart) {
    // The register kinds a causal may name. "7" is not one of them, so a causal with it fails.
    const QSet<QString> registri = {"0", "1", "2", "3", "4", "5", "6", "8"};
    for (const Variante& v : kVarianti) {
        SCOPED_TRACE(v.causali);
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(v.causali), cn);
        int causali = 0;
        // The counter moves together with the cursor, so it holds the number of causals read when
        // the loop ends and can show that the table was not short.
        for (; !rs.Eof(); rs.MoveNext(), ++causali) {
            const QString codice = vb::AsTrimmedText(rs[QStringLiteral("CodiceCausale")]);
            SCOPED_TRACE(codice.toStdString());
            EXPECT_EQ(codice.size(), 2);
            EXPECT_FALSE(vb::AsTrimmedText(rs[QStringLiteral("DescrizioneCausale")]).isEmpty());
            EXPECT_LE(vb::AsTrimmedText(rs[QStringLiteral("DescrizioneCausale")]).size(), 20);
            const QString registro = vb::AsTrimmedText(rs[QStringLiteral("TipoRegistroIva")]);
            const QString tipo = vb::AsTrimmedText(rs[QStringLiteral("TipoCausale")]);
            EXPECT_TRUE(registri.contains(registro)) << registro.toStdString();
            // A causal outside the VAT registers has no document kind; one inside has one
            // of the twelve, "0" to ";".
            if (registro == QLatin1String("0")) {
                EXPECT_EQ(tipo, QString());
            } else {
                // In character order ':' and ';' come right after '9', so the range from '0' to
                // ';' is ten digits and two signs, the twelve kinds.
                EXPECT_TRUE(tipo.size() == 1 && tipo[0] >= QLatin1Char('0') && tipo[0] <= QLatin1Char(';'));
            }
            // The nine account columns may be empty, but a code that is present must exist in the
            // chart of the same variant, at the level its length gives.
            for (int i = 1; i <= 9; ++i) {
                const QString conto = vb::AsTrimmedText(rs[QStringLiteral("Conto%1").arg(i)]);
                if (!conto.isEmpty()) {
                    EXPECT_TRUE(Esiste(v.piano, conto)) << "Conto" << i << " " << conto.toStdString();
                }
            }
            // One sub-account of its own and ten pairs of debit and credit make 21 columns for
            // each causal. Unused ones are empty and are passed over.
            QStringList sottoconti{vb::AsTrimmedText(rs[QStringLiteral("SottocontoIVARSM")])};
            for (int i = 1; i <= 10; ++i)
                sottoconti << vb::AsTrimmedText(rs[QStringLiteral("SottocontoDare%1").arg(i)])
                           << vb::AsTrimmedText(rs[QStringLiteral("SottocontoAvere%1").arg(i)]);
            for (const QString& s : sottoconti) {
                if (!s.isEmpty()) {
                    EXPECT_TRUE(Esiste(v.piano, s)) << s.toStdString();
                }
            }
        }
        EXPECT_GT(causali, 30);
    }
    // The simplified causals are the same causals.
    EXPECT_EQ(Righe(QStringLiteral("SELECT CodiceCausale, DescrizioneCausale, TipoRegistroIva, TipoCausale "
                                   "FROM [Causali Contabili] ORDER BY CodiceCausale")),
              Righe(QStringLiteral("SELECT CodiceCausale, DescrizioneCausale, TipoRegistroIva, TipoCausale "
                                   "FROM [Causali Contabili Mod Semplificati] ORDER BY CodiceCausale")));
}

// Every reference of [Riferimenti Contabili] names a row: sub-accounts in both
// charts, causals in both causal tables, the VAT code, the fixed-asset causals
// in the standard fixed-asset causals.
TEST_P(StandardTables, ReferencesNameExistingRows) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Riferimenti Contabili]"), cn);
    ASSERT_FALSE(rs.Eof());
    int riferimenti = 0;
    // Goes through the columns of the one row and decides by the name's prefix where each value
    // must exist, so a new column with a known prefix is checked without being listed here.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString nome = rs.Fields(i).Name();
        const QString valore = vb::AsTrimmedText(rs.Fields(i).Value());
        SCOPED_TRACE(nome.toStdString() + " = " + valore.toStdString());
        // This test must come before the one for "Caus", which these names also match; otherwise
        // the fixed-asset causals would be looked for among the accounting ones.
        if (nome.startsWith(QLatin1String("CausAm"), Qt::CaseInsensitive)) {
            EXPECT_EQ(Testo(QStringLiteral("SELECT count(*) FROM [Causali Cespiti] WHERE Codice = ?"), {Variant(valore)}),
                      QStringLiteral("1"));
        } else if (nome.startsWith(QLatin1String("Sott"), Qt::CaseInsensitive)) {
            // The same reference serves both variants, so one sub-account code must be in both
            // charts, and always at the full seven digits.
            ++riferimenti;
            for (const Variante& v : kVarianti) EXPECT_TRUE(Esiste(v.piano, valore)) << v.piano;
            EXPECT_EQ(valore.size(), 7);
        } else if (nome.startsWith(QLatin1String("Caus"), Qt::CaseInsensitive)) {
            ++riferimenti;
            for (const Variante& v : kVarianti) EXPECT_TRUE(CausaleEsiste(v.causali, valore)) << v.causali;
        } else if (nome.compare(QLatin1String("CodIvaCee"), Qt::CaseInsensitive) == 0) {
            ++riferimenti;
            EXPECT_TRUE(CodiceIvaEsiste(valore));
        }
    }
    // 48 sub-accounts, 27 causals and one VAT code: the 88 references of the table
    // less the 11 fixed-asset causals and the option of accessory revenues.
    EXPECT_EQ(riferimenti, 76);

    // The year change's summary accounts are outside the balance sheet and the
    // income statement, so that the year change never closes them; the result of
    // the year stays in equity.
    const struct { const char* colonna; const char* sezione; } sezioni[] = {
        {"SottAperturaBilancio", "2"}, {"SottChiusuraBilancio", "2"}, {"SottUtilePerditaEse", "2"},
        {"SottRisultatoEsercizio", "0"}, {"SottIVACVendite", "0"}, {"SottRicaviStandard", "1"},
        {"SottCostiStandard", "1"},
    };
    for (const auto& s : sezioni) {
        // The code is read from the references and its first two digits give the group, whose
        // section must be the expected one in both charts.
        const QString codice = Testo(QStringLiteral("SELECT [%1] FROM [Riferimenti Contabili]").arg(s.colonna));
        for (const Variante& v : kVarianti) EXPECT_EQ(Sezione(v.piano, codice), s.sezione) << s.colonna << " " << v.piano;
    }
}

TEST_P(StandardTables, CompanyRowAndParametersNameExistingRows) {
    clsParametriAzienda parametri;
    parametri.cn = cn;
    std::array<Variant, 5> clienti, fornitori;
    // Fills five account groups for customers and five for suppliers, which the checks below take
    // together.
    ASSERT_TRUE(parametri.GetGruppiContiCliFor(clienti, fornitori));
    QSet<QString> gruppi;
    for (const auto* elenco : {&clienti, &fornitori})
        for (const Variant& g : *elenco) {
            const QString codice = vb::AsTrimmedText(g);
            gruppi << codice;
            for (const Variante& v : kVarianti) {
                EXPECT_TRUE(Esiste(v.piano, codice)) << codice.toStdString() << " " << v.piano;
                EXPECT_EQ(Sezione(v.piano, codice), QStringLiteral("0")) << codice.toStdString();
            }
        }
    // Five and five must give ten different codes. A group found in both lists would leave it
    // unclear whether an account belongs to a customer or to a supplier.
    EXPECT_EQ(gruppi.size(), 10);

    const auto azienda = Righe(QStringLiteral(
        "SELECT SottocontoClienti, SottocontoFornitori, SottocontoBanca, [Codice Iva Standard], [Codice Iva Art 15], "
        "[Codice Iva Spese Incasso], [Codice valuta EURO], [Codice valuta LIRE], [Codice Nazione] FROM [Tabella Azienda]"));
    // The company table must hold exactly one row. Its columns are used by position: 0 to 2
    // sub-accounts, 3 to 5 VAT codes, 6 and 7 currencies, 8 the country.
    ASSERT_EQ(azienda.size(), 1u);
    const QStringList& a = azienda[0];
    for (int i = 0; i < 3; ++i)
        for (const Variante& v : kVarianti) EXPECT_TRUE(Esiste(v.piano, a[i])) << a[i].toStdString();
    // The default customers and suppliers sub-accounts are in their account groups.
    EXPECT_EQ(vb::AsTrimmedText(parametri.GetIndClienteFornitore(Variant(a[0]))), QStringLiteral("C"));
    EXPECT_EQ(vb::AsTrimmedText(parametri.GetIndClienteFornitore(Variant(a[1]))), QStringLiteral("F"));
    // The bank sub-account belongs to neither list, so the answer must be empty; an answer of "C"
    // or "F" for every account would be caught here.
    EXPECT_EQ(vb::AsTrimmedText(parametri.GetIndClienteFornitore(Variant(a[2]))), QString());
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(CodiceIvaEsiste(a[i])) << a[i].toStdString();
    for (int i = 6; i < 8; ++i)
        EXPECT_EQ(Testo(QStringLiteral("SELECT count(*) FROM Valute WHERE [Codice Valuta] = ?"), {Variant(a[i])}),
                  QStringLiteral("1")) << a[i].toStdString();
    // The company's own country must be in area 0, the area that SpotChecks expects for Italy.
    EXPECT_EQ(Testo(QStringLiteral("SELECT [Area Nazione] FROM Nazioni WHERE [Codice Nazione] = ?"), {Variant(a[8])}),
              QStringLiteral("0"));
}

TEST_P(StandardTables, VatCodesAndTheirTwins) {
    // The flags are turned into 1 or 0 by the statement, so the test does not depend on how each
    // kind of database stores a true value. Columns are used by position below: 1 the rate, 2 the
    // non-deductible percentage, 3 the nature, 6 the twin, 7 the apportionment code.
    const auto righe = Righe(QStringLiteral(
        "SELECT [Codice IVA], Aliquota, [Percentuale indetraibilità], [Natura operazione fattura PA], "
        "CASE WHEN [Flag Split Payment fattura PA] <> 0 THEN 1 ELSE 0 END, "
        "CASE WHEN [Flag Reverse Charge] <> 0 THEN 1 ELSE 0 END, [Codice IVA detraibile], [Codice IVA ventilare], "
        "CASE WHEN [Flag Monte Acquisti] <> 0 THEN 1 ELSE 0 END FROM [Codici Iva]"));
    ASSERT_GT(righe.size(), 20u);
    std::map<QString, QStringList> perCodice;
    // All rows are indexed before any is checked, because a code may refer to one that comes later
    // in the result.
    for (const auto& r : righe) perCodice[r[0]] = r;
    static const QRegularExpression treCifre(QStringLiteral("^[0-9]{3}$"));
    int gemelli = 0, rivendita = 0;
    for (const auto& r : righe) {
        SCOPED_TRACE(r[0].toStdString());
        EXPECT_TRUE(treCifre.match(r[0]).hasMatch());
        // Percentages and natures are numbers, never Null.
        EXPECT_FALSE(r[1].isEmpty());
        EXPECT_FALSE(r[2].isEmpty());
        // Must stop here: an empty nature would turn into 0 below and pass for that of a taxable
        // code.
        ASSERT_FALSE(r[3].isEmpty());
        const int natura = r[3].toInt();
        EXPECT_TRUE(natura >= 0 && natura <= 24) << natura;
        // A rate is taxable (nature 0); no rate means a nature of N1 to N7.
        EXPECT_EQ(vb::CDbl(Variant(r[1])) > 0, natura == 0) << "rate " << r[1].toStdString() << " nature " << natura;
        // The twin is the fully deductible form of a code that is not: this row's percentage is
        // above 0 and the twin's is 0, while rate, nature and the two flags must be equal.
        if (!r[6].isEmpty()) {
            ++gemelli;
            // Has to stop the test when the twin is missing, since the map's operator[] would add
            // an empty list and reading its cells would run past the end.
            ASSERT_TRUE(perCodice.count(r[6])) << "twin " << r[6].toStdString();
            const QStringList& g = perCodice[r[6]];
            EXPECT_GT(vb::CDbl(Variant(r[2])), 0);
            EXPECT_EQ(vb::CDbl(Variant(g[2])), 0);
            for (int c : {1, 3, 4, 5}) EXPECT_EQ(r[c], g[c]) << "column " << c;
        }
        if (r[8] == QLatin1String("1")) {
            ++rivendita;
            EXPECT_TRUE(perCodice.count(r[7])) << "apportionment code " << r[7].toStdString();
        }
        // A variant code (8 or 9 first) has its base row with the same rate.
        if (r[0].startsWith(QLatin1Char('8')) || r[0].startsWith(QLatin1Char('9'))) {
            // Replaces the first digit with 0, so that a code "822" would be compared with "022".
            const QString base = QLatin1Char('0') + r[0].mid(1);
            ASSERT_TRUE(perCodice.count(base)) << base.toStdString();
            EXPECT_EQ(perCodice[base][1], r[1]);
        }
    }
    // If no row had a twin or the resale flag, the checks above would never run and the test would
    // still pass; the two counts exclude that.
    EXPECT_GT(gemelli, 0);
    EXPECT_GT(rivendita, 0);
}

// The VAT account of every VAT causal, as the journal finds it from the references.
TEST_P(StandardTables, EveryVatCausalFindsItsVatAccount) {
    clsTabRiferimenti riferimenti;
    riferimenti.cn = cn;
    for (const Variante& v : kVarianti) {
        // Causals with register "0" are outside the VAT registers and have no VAT account to find,
        // so the statement leaves them out.
        for (const auto& r : Righe(QStringLiteral("SELECT CodiceCausale, TipoRegistroIva, TipoCausale FROM [%1] "
                                                  "WHERE TipoRegistroIva <> '0'").arg(v.causali))) {
            SCOPED_TRACE(v.causali + std::string(" ") + r[0].toStdString());
            Variant conto, lato;
            // Takes the register and the document kind of a causal and gives back the account and
            // its side. The references are common to both variants, so the account found is then
            // looked for in the chart of the variant being read.
            ASSERT_TRUE(riferimenti.GetSottocontoIvaCausale(Variant(r[1]), Variant(r[2]), conto, lato));
            // The look-up must succeed for these too; only the account and the side are left
            // unchecked.
            if (r[1] == QLatin1String("4")) continue;   // receipts by apportionment: the VAT comes later
            EXPECT_TRUE(vb::AsTrimmedText(lato) == QLatin1String("Dare") ||
                        vb::AsTrimmedText(lato) == QLatin1String("Avere"))
                << vb::AsTrimmedText(lato).toStdString();
            EXPECT_TRUE(Esiste(v.piano, vb::AsTrimmedText(conto))) << vb::AsTrimmedText(conto).toStdString();
        }
    }
}

TEST_P(StandardTables, PaymentTermsAndPlaces) {
    // The fifteen payment kinds allowed. Each row must use one of them, and the comparison after
    // the loop also requires that every kind is used by at least one row.
    const QSet<QString> tipi = {"RD", "CO", "RB", "TR", "AB", "CE", "BO", "AC", "CT", "RI", "AS", "CP", "GR", "TT", "PA"};
    QSet<QString> usati;
    static const QRegularExpression treCifre(QStringLiteral("^[0-9]{3}$"));
    for (const auto& r : Righe(QStringLiteral("SELECT [Codice Pagamento], [Tipo Pagamento], [Numero Rate], "
                                              "[Flag Inizio Scadenza] FROM Pagamenti"))) {
        SCOPED_TRACE(r[0].toStdString());
        EXPECT_TRUE(treCifre.match(r[0]).hasMatch());
        EXPECT_TRUE(tipi.contains(r[1])) << r[1].toStdString();
        usati << r[1];
        // A payment has one to six instalments; an empty or non-numeric value reads as 0 and
        // fails.
        EXPECT_TRUE(r[2].toInt() >= 1 && r[2].toInt() <= 6);
        EXPECT_TRUE(r[3] == QLatin1String("DF") || r[3] == QLatin1String("FM"));
    }
    EXPECT_EQ(usati, tipi);

    // A lower limit and not an exact figure: it catches a load cut short without tying the test to
    // one edition of the list.
    EXPECT_GT(Testo(QStringLiteral("SELECT count(*) FROM Localita")).toInt(), 7800);
    // The statement returns only codes that occur more than once, so no rows means that ISTAT
    // identifies a place. SpotChecks relies on this when it expects one row for a code.
    EXPECT_EQ(Righe(QStringLiteral("SELECT ISTAT FROM Localita GROUP BY ISTAT HAVING count(*) > 1")).size(), 0u);
    // The Null conditions are needed beside the lengths: in SQL length(NULL) <> 6 is itself Null
    // and not true, so a row without a code would otherwise not be counted.
    EXPECT_EQ(Testo(QStringLiteral("SELECT count(*) FROM Localita WHERE length(ISTAT) <> 6 OR length(Provincia) <> 2 "
                                   "OR length(CAP) <> 5 OR length(Codice) <> 4 OR ISTAT IS NULL OR CAP IS NULL "
                                   "OR Provincia IS NULL OR Codice IS NULL")),
              QStringLiteral("0"));
}

// Facts a wrong source, a slipped column or a wrong postcode rule would break.
TEST_P(StandardTables, SpotChecks) {
    const struct { const char* nazione; const char* area; } aree[] = {
        {"IT", "0"}, {"FR", "1"}, {"DE", "1"}, {"GR", "1"}, {"CH", "2"}, {"SM", "2"}, {"VA", "2"}, {"GB", "2"},
    };
    for (const auto& a : aree)
        EXPECT_EQ(Testo(QStringLiteral("SELECT [Area Nazione] FROM Nazioni WHERE [Codice ISO] = ?"), {Variant(a.nazione)}),
                  a.area) << a.nazione;
    // The samples above can't show a single country placed in the wrong area; one moved into or
    // out of area 1 changes this count.
    EXPECT_EQ(Testo(QStringLiteral("SELECT count(*) FROM Nazioni WHERE [Area Nazione] = 1")), QStringLiteral("26"));
    EXPECT_EQ(Testo(QStringLiteral("SELECT [Descrizione Nazione] FROM Nazioni WHERE [Codice Nazione] = 'IT'")),
              QStringLiteral("Italia"));

    // The expected texts follow the SELECT list: name, province, postcode, code. The large cities
    // have the general postcode, as 20100 for Milano, while a small place has its own, so a
    // shifted column or a wrong postcode rule shows up.
    const struct { const char* istat; QStringList atteso; } luoghi[] = {
        {"015146", {"Milano", "MI", "20100", "F205"}},
        {"058091", {"Roma", "RM", "00100", "H501"}},
        {"001272", {"Torino", "TO", "10100", "L219"}},
        {"028001", {"Abano Terme", "PD", "35031", "A001"}},
        // A merged municipality keeps the postcode of one of its parts, not a made-up generic one.
        {"022253", {"Novella", "TN", "38020", "M430"}},
    };
    for (const auto& l : luoghi) {
        const auto r = Righe(QStringLiteral("SELECT Localita, Provincia, CAP, Codice FROM Localita WHERE ISTAT = '%1'")
                                 .arg(QLatin1String(l.istat)));
        // Stops before r[0] is read if the place is missing.
        ASSERT_EQ(r.size(), 1u) << l.istat;
        EXPECT_EQ(r[0], l.atteso) << l.istat;
    }

    clsCodiciIva iva;
    iva.cn = cn;
    // The rate is read through the class and not straight from the table, so the look-up by
    // three-digit code is tested too: "022" gives 22 and "004" gives 4.
    EXPECT_EQ(vb::CDbl(iva.GetAliquotaIva(Variant(QStringLiteral("022")))), 22.0);
    EXPECT_EQ(vb::CDbl(iva.GetAliquotaIva(Variant(QStringLiteral("004")))), 4.0);

    const auto valute = Righe(QStringLiteral("SELECT [Codice Valuta], [Simbolo valuta], [Numero decimali valuta], Cambio "
                                             "FROM Valute WHERE [Codice Valuta] IN ('06', '16') ORDER BY [Codice Valuta]"));
    ASSERT_EQ(valute.size(), 2u);
    // The order by code puts '06' first. The three texts are compared as they are, while the
    // exchange rate is compared as a number, because its text form may vary.
    EXPECT_EQ(valute[0].mid(0, 3), (QStringList{"06", "EUR", "2"}));
    // Rates are in lire for one unit of the currency: 1936.27 for the euro and therefore 1 for the
    // lira, which also has no decimals.
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant(valute[0][3])), 1936.27);
    EXPECT_EQ(valute[1].mid(0, 3), (QStringList{"16", "ITL", "0"}));
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant(valute[1][3])), 1.0);
}

// What the journal, customer and accounting-parameters windows look up when they
// open on a new company: nothing is missing, nothing is refused, no message.
TEST_P(StandardTables, WindowsOfANewCompanyFindWhatTheyLookUp) {
    clsTabRiferimenti riferimenti;
    riferimenti.cn = cn;
    clsCausaliContabili causali;
    causali.cn = cn;
    clsParametriAzienda parametri;
    parametri.cn = cn;

    // Journal: the non-deductible VAT transfer causal, a causal outside the VAT registers.
    QString storno;
    ASSERT_TRUE(riferimenti.GetRiferimentiPrimaNota(storno));
    ASSERT_FALSE(storno.isEmpty());
    bool cancel = false;
    // An empty description or a raised cancel would both mean that the causal was not found, so
    // the two are checked together.
    EXPECT_FALSE(vb::AsTrimmedText(causali.GetDescrizioneCausale(Variant(storno), &cancel)).isEmpty());
    EXPECT_FALSE(cancel);
    EXPECT_EQ(causali.GetTipoRegistroIvaCausaleContabile(Variant(storno)), QStringLiteral("0"));

    // Journal: one register of each kind, so that no VAT causal is refused.
    ParametriPrimaNota p;
    ASSERT_TRUE(parametri.GetParametriPrimaNota(p));
    for (const Variant* n : {&p.NumRegIVAVendite, &p.NumRegIvaAcquisti, &p.NumRegIVACorrispScorp,
                             &p.NumRegIVACorrispVentil, &p.NumRegIVASospensione})
        EXPECT_GE(vb::CLng(*n), 1);
    ParametriIva liq;
    ASSERT_TRUE(parametri.GetParametriIva(liq));
    // Four register numbers are held a second time in the parameters with the Liq suffix. In a new
    // company both must agree, or the two sets would name different registers for the same kind of
    // VAT.
    EXPECT_EQ(vb::AsTrimmedText(liq.NumRegIVAVenditeLiq), vb::AsTrimmedText(liq.NumRegIVAVendite));
    EXPECT_EQ(vb::AsTrimmedText(liq.NumRegIVAAcquistiLiq), vb::AsTrimmedText(liq.NumRegIvaAcquisti));
    EXPECT_EQ(vb::AsTrimmedText(liq.NumRegIVACorrispScorpLiq), vb::AsTrimmedText(liq.NumRegIVACorrispScorp));
    EXPECT_EQ(vb::AsTrimmedText(liq.NumRegIVACorrispVentilLiq), vb::AsTrimmedText(liq.NumRegIVACorrispVentil));

    // Customer window and accounting parameters: the account groups and their descriptions.
    for (const Variant& g : p.GruppiContiClienti)
        EXPECT_TRUE(Esiste(QStringLiteral("Piano Dei Conti"), vb::AsTrimmedText(g)));
    for (const Variant& g : p.GruppiContiFornitori)
        EXPECT_TRUE(Esiste(QStringLiteral("Piano Dei Conti"), vb::AsTrimmedText(g)));
    // Every causal the references name has a description.
    for (const char* c : {"CausEmisFatturaClienti", "CausIncassoCliente", "CausFatturaForn", "CausPagamentoForn",
                          "CausAperturaBilancio", "CausChiusuraBilancio"}) {
        // The flag is shared by all the calls, so it is reset each time; otherwise one failure
        // would also be reported for the causals after it.
        cancel = false;
        const QString codice = Testo(QStringLiteral("SELECT [%1] FROM [Riferimenti Contabili]").arg(c));
        EXPECT_FALSE(vb::AsTrimmedText(causali.GetDescrizioneCausale(Variant(codice), &cancel)).isEmpty()) << c;
        EXPECT_FALSE(cancel) << c;
    }
    // googletest evaluates the text after << only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().prompt.toStdString();
}

// Runs each test on both kinds of database, so the standard rows and the statements used here must
// give the same results on either.
RAVO_BOTH_KINDS(StandardTables);

} // namespace
