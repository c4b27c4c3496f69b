// The invoices of the sibling product as the posting sees them: the list of the
// unprinted ones, the whole list, and the two flags set and cleared.
#include "DbTest.h"
#include "duedates/clsElaboraFatture.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

// T and D here make the Variants the service reads (a text, a date from its text), not
// the fixtures' text of a value and ISO date: a namespace of its own keeps them apart
// when the sources share a unit.
namespace elabora_fatture {
namespace {

class ElaboraFatture : public DbTest {
protected:
    ScriptedUserInterface ui;
    clsElaboraFatture f;
    QTemporaryDir dir;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        f.cn = cn;
    }
    void fattura(const Variant& numero, const Variant& serie, const Variant& data, const Variant& stampata,
                 int elaborata, const Variant& tipo, const QString& cliente = QStringLiteral("000001")) {
        cn->Execute(QStringLiteral("INSERT INTO [Fatture] ([Numero], [Serie], [Data], [Codice Cliente], [Ragione Sociale], "
                                   "[Tipo fattura], [Stampata], [Elaborata]) VALUES (?, ?, ?, ?, 'Rossi S.r.l.', ?, ?, ?)"),
                    {numero, serie, data, Variant(cliente), tipo, stampata, Variant(qint16(elaborata))});
    }
    // "number/series/date stampata elaborata" of every invoice, by number, series and date.
    QStringList stati() {
        db::Recordset T;
        T.Open(QStringLiteral("SELECT [Numero], [Serie], [Data], [Stampata], [Elaborata] FROM [Fatture] "
                              "ORDER BY [Numero], coalesce([Serie], ''), [Data]"),
               cn);
        QStringList out;
        for (; !T.Eof(); T.MoveNext())
            out << QStringLiteral("%1/%2/%3 [%4] %5")
                       .arg(vb::AsText(T["Numero"]), T["Serie"].isNull() ? QStringLiteral("null") : vb::AsText(T["Serie"]),
                            vb::Format(T["Data"], QStringLiteral("yyyy")),
                            T["Stampata"].isNull() ? QStringLiteral("null") : vb::AsText(T["Stampata"]),
                            QString::number(vb::CBool(T["Elaborata"]) ? 1 : 0));
        return out;
    }
    static QString leggi(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
};

const Variant kNull = Variant::null();
Variant D(const char* t) { return Variant(vb::DateValue(Variant(QString::fromLatin1(t)))); }
Variant T(const char* t) { return Variant(QString::fromLatin1(t)); }

TEST_P(ElaboraFatture, ElencoDelleNonStampate) {
    fattura(Variant(123), T("A"), D("15/03/2024"), T(" "), 0, Variant(qint16(1)));
    fattura(Variant(7), kNull, D("31/03/2024 18:30:00"), kNull, 0, kNull);      // kind Null counts as 0: listed
    fattura(Variant(8), T("B"), D("20/03/2024"), T(" "), 0, Variant(qint16(9)));   // kind 9: left out
    fattura(Variant(9), T("B"), D("20/03/2024"), T("1"), 0, Variant(qint16(1)));   // printed
    fattura(Variant(10), T("B"), D("20/03/2024"), T(" "), 1, Variant(qint16(1)));  // posted
    fattura(Variant(11), T("B"), D("01/04/2024"), T(" "), 0, Variant(qint16(1)));  // after the range
    fattura(Variant(1234567), T("SERIELUNGA"), D("01/03/2024"), T(""), 0, Variant(qint16(7)));

    const QString file = dir.filePath(QStringLiteral("FattureDaStampare.Txt"));
    ASSERT_TRUE(f.PresentiFattureNonStampate(T("01/03/2024"), T("31/03/2024"), file));
    const QString atteso = QStringLiteral(
        "Le seguenti fatture risultano ancora non stampate \r\n"
        "e quindi non contabilizzabili.                    \r\n"
        "--------------------------------------------------\r\n"
        "Fattura n.      7       del 31/03/2024\r\n"
        "Fattura n.    123     A del 15/03/2024\r\n"
        "Fattura n. 123456SERIEL del 01/03/2024\r\n"
        "--------------------------------------------------\r\n");
    EXPECT_EQ(leggi(file).toStdString(), atteso.toStdString());
    EXPECT_FALSE(ui.hourglass);

    // Nothing in the range: False and the file as it was.
    EXPECT_FALSE(f.PresentiFattureNonStampate(T("01/01/2023"), T("31/12/2023"), file));
    EXPECT_EQ(leggi(file), atteso);
    EXPECT_FALSE(f.PresentiFattureNonStampate(T("01/01/2023"), T("31/12/2023"), dir.filePath(QStringLiteral("no.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no.txt"))));
}

TEST_P(ElaboraFatture, RigaSenzaData) {
    EXPECT_EQ(clsElaboraFatture::RigaFatturaNonStampata(Variant(5), T(" B "), kNull),
              QStringLiteral("Fattura n.      5     B del 00.00.0000"));
}

TEST_P(ElaboraFatture, TutteLeFattureInOrdine) {
    db::Recordset R;
    EXPECT_FALSE(f.LocalizzaTuttiRecordFatture(R));
    fattura(Variant(5), T("B"), D("02/02/2024"), T("1"), 0, Variant(qint16(1)));
    fattura(Variant(5), T("A"), D("01/02/2024"), T("1"), 0, Variant(qint16(9)));
    fattura(Variant(2), kNull, D("03/02/2024"), kNull, 0, kNull);
    ASSERT_TRUE(f.LocalizzaTuttiRecordFatture(R));
    QStringList ordine;
    for (; !R.Eof(); R.MoveNext()) ordine << vb::AsText(R["Numero"]) + vb::AsText(R["Serie"]) + vb::AsText(R["Ragione Sociale"]).left(1);
    EXPECT_EQ(ordine, (QStringList{QStringLiteral("2R"), QStringLiteral("5AR"), QStringLiteral("5BR")}));
}

TEST_P(ElaboraFatture, FlagPerNumeroSerieEData) {
    fattura(Variant(5), T("A"), D("10/05/2023"), T("1"), 1, Variant(qint16(1)));
    fattura(Variant(5), T("A"), D("10/05/2024"), T("1"), 1, Variant(qint16(1)));
    fattura(Variant(6), T(""), D("10/05/2024"), T("1"), 0, Variant(qint16(1)));
    fattura(Variant(6), kNull, D("11/05/2024"), T("1"), 0, Variant(qint16(1)));
    fattura(Variant(6), T("C"), D("12/05/2024"), T("1"), 0, Variant(qint16(1)));

    const QString tab = QStringLiteral("Fatture");
    // Only the invoice of that date, not its namesake of the other year.
    EXPECT_TRUE(f.Aggiorna_Campo_Generato_Scadenze(tab, Variant(5), T("A"), false, D("10/05/2024")));
    EXPECT_TRUE(f.Aggiorna_Campo_Fattura_Elaborata(tab, T("5"), T("A "), false, D("10/05/2024")));
    // A blank series matches the empty and the Null one, not "C".
    EXPECT_TRUE(f.Aggiorna_Campo_Fattura_Elaborata(tab, Variant(6), T(""), true));
    EXPECT_EQ(stati(), (QStringList{QStringLiteral("5/A/2023 [1] 1"), QStringLiteral("5/A/2024 [ ] 0"),
                                    QStringLiteral("6//2024 [1] 1"), QStringLiteral("6/null/2024 [1] 1"),
                                    QStringLiteral("6/C/2024 [1] 0")}));
    // Without a date every year's invoice of that number and series changes.
    EXPECT_TRUE(f.Aggiorna_Campo_Generato_Scadenze(tab, Variant(5), T("A"), true));
    EXPECT_EQ(stati().mid(0, 2), (QStringList{QStringLiteral("5/A/2023 [1] 1"), QStringLiteral("5/A/2024 [1] 0")}));
    // No such invoice: False, nothing changed.
    const QStringList prima = stati();
    EXPECT_FALSE(f.Aggiorna_Campo_Generato_Scadenze(tab, Variant(99), T("A"), false));
    EXPECT_FALSE(f.Aggiorna_Campo_Fattura_Elaborata(tab, Variant(5), T("A"), true, D("10/05/2022")));
    EXPECT_EQ(stati(), prima);
}

RAVO_BOTH_KINDS(ElaboraFatture);

} // namespace

} // namespace elabora_fatture
