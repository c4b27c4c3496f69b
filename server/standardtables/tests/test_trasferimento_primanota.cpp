// The journal record of the archive transfer file: the golden line of a
// registration with its code prefixes and flags, the line decoded back, the
// numbering of imported registrations (taken numbers, a second workstation, the
// last number), lines that cannot be stored, and a registration that fails half-way.
#include "DbTest.h"
#include "PianoContiTest.h"
#include "RifiutaScrittura.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsExportRavo.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include "CampiTracciato.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// The columns of a journal line that the file carries, in a fixed order.
const char* const kColonne[] = {"DataRegistrazione", "NumeroRegistrazione", "TipoRigaIvaNormale", "NumRigaAVideo",
                                "DareAvere", "ContoPrimaNota", "IndClienteFornitore", "CodClienteFornitore",
                                "DataCompetenza", "TipoRegistroIva", "NumRegistroIva", "NumeroDiProtocollo",
                                "DataDocumento", "SerieDocumento", "NumeroDocumento", "CodiceCausale",
                                "DescrizioneSupplem", "ImportoMovimento", "Imponibile", "CodiceIva", "ContropIvaIndeduc",
                                "IndicatoreCliFor", "CodiceCliFor", "TotaleDocumento", "RegIvaCorrMonteAcq",
                                "RigaLibroGiornale", "Stringa10indicatori", "Valuta", "ImportoInValuta", "Cambio",
                                "DataDelCambio", "DataCompetenzaIVA", "KeyDortel", "TotaleDocumentoVal",
                                "ImponibileValuta"};

class TrasferimentoPrimaNota : public test::DbTest {
protected:
    QTemporaryDir home;
    QByteArray homePrima;
    ScriptedUserInterface ui;
    test::BarraTesti barra;
    clsExportRavo ex;
    clsPrimaNota pn;
    clsCausaliContabili cc;
    QString file;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", home.path().toUtf8());
        modRavoServer::cnGlobale = cn;
        ex.cn = pn.cn = cc.cn = cn;
        file = home.filePath(QStringLiteral("TRdimPRI"));
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Piano Dei Conti", "Causali Contabili",
                              "Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        const char* piano[][3] = {{"01", "Attività", "0"}, {"0105", "Crediti", ""}, {"0105001", "Clienti", ""},
                                  {"06", "Ricavi", "1"},   {"0601", "Vendite", ""}, {"0601001", "Merci", ""},
                                  {"0601010", "Iva", ""}};
        InserisciPianoConti(cn, piano);
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], "
                    "[OperativitaContabile]) VALUES ('01', 'Fattura', '0', '0'), ('AP', 'Apertura', '9', '1')");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000123', 'Rossi')");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES ('000045', 'Bianchi')");
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        if (homePrima.isNull()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", homePrima);
        DbTest::TearDown();
    }
    QByteArray leggi(const QString& f) {
        QFile in(f);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void scrivi(const QByteArray& b) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(b);
    }
    QString rapporto() { return QString::fromUtf8(leggi(clsExportRavo::FileErroriImport(QStringLiteral("PRI")))); }

    // A posted line of the registration (balances moved), through the journal.
    static RigaPrimaNota Riga(const char* numero, const char* riga, const char* dareAvere, const char* conto,
                              const char* importo, const char* ind = "", const char* cod = "", const char* causale = "01") {
        RigaPrimaNota r;
        r.DataRegistrazione = r.DataCompetenza = r.DataDocumento = Variant(QStringLiteral("15/03/2024"));
        r.NumeroRegistrazione = Variant(numero);
        r.TipoRigaIvaNormale = Variant(QString());
        r.NumRigaAVideo = Variant(riga);
        r.DareAvere = Variant(dareAvere);
        r.ContoPrimaNota = Variant(conto);
        r.IndClienteFornitore = Variant(ind);
        r.CodClienteFornitore = Variant(cod);
        r.TipoRegistroIva = Variant(QStringLiteral("0"));
        r.NumRegistroIva = Variant(QStringLiteral("00"));
        r.CodiceCausale = Variant(causale);
        r.ImportoMovimento = Variant(vb::Val(Variant(importo)));
        r.Cambio = Variant(1.0);
        return r;
    }
    void Salva(const RigaPrimaNota& r) {
        bool cancel = false;
        ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC0"), 1, cancel));
    }
    // Registration numero: customer 000123 debit, sales credit.
    void Registrazione(const char* numero, const char* importo = "100") {
        Salva(Riga(numero, "001", "D", "0105001", importo, "C", "000123"));
        Salva(Riga(numero, "002", "A", "0601001", importo));
    }

    // Every line as "number|kind|row|side|account|amount|description", in key order.
    QStringList righe() {
        QStringList r;
        db::Recordset rs;
        rs.Open("SELECT * FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                "[DareAvere]",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (const char* n : {"NumeroRegistrazione", "TipoRigaIvaNormale", "NumRigaAVideo", "DareAvere",
                                  "ContoPrimaNota"})
                c << vb::AsText(rs[QString::fromLatin1(n)]);
            c << QString::number(vb::Val(rs[QStringLiteral("ImportoMovimento")]), 'f', 2)
              << vb::AsText(rs[QStringLiteral("DescrizioneSupplem")]);
            r << c.join(u'|');
        }
        return r;
    }
    // Every carried column of every line, Null shown as "<null>".
    QStringList tutto() {
        QStringList r;
        db::Recordset rs;
        rs.Open("SELECT * FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                "[DareAvere]",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (const char* n : kColonne) {
                const Variant v = rs[QString::fromLatin1(n)];
                c << (v.isNull() ? QStringLiteral("<null>") : v.isNumber() ? QString::number(v.toDouble(), 'f', 4)
                                                                         : vb::AsText(v));
            }
            r << c.join(u'|');
        }
        return r;
    }
    // "opening/debit/credit" of a sub-account's or a customer's balance.
    QString saldo(const char* conto) {
        const QString c = QString::fromLatin1(conto);
        db::Recordset rs;
        rs.Open("SELECT [SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM [Saldi Piano Dei Conti] "
                "WHERE [CodiceGruppo] = ? AND [CodiceConto] = ? AND [CodiceSottoconto] = ?",
                cn, db::LockType::ReadOnly, {Variant(c.mid(0, 2)), Variant(c.mid(2, 2)), Variant(c.mid(4, 3))});
        if (rs.Eof()) return QStringLiteral("none");
        QStringList s;
        for (int i = 0; i < 3; ++i) s << QString::number(vb::Val(rs.Fields(i).Value()), 'f', 2);
        return s.join(u'/');
    }
    QString saldoCliente(const char* codice) {
        db::Recordset rs;
        rs.Open("SELECT [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM [Anagrafica Clienti] "
                "WHERE [Codice Cliente] = ?",
                cn, db::LockType::ReadOnly, {Variant(codice)});
        if (rs.Eof()) return QStringLiteral("none");
        QStringList s;
        for (int i = 0; i < 3; ++i) s << QString::number(vb::Val(rs.Fields(i).Value()), 'f', 2);
        return s.join(u'/');
    }
    void importa(const QString& cli = QString(), const QString& forn = QString()) {
        ex.ImportPrimaNota(barra, pn, file, 124, cli, forn, Variant("PC1"), 7);
    }
};

using ravo::test::Dx;
using ravo::test::Sx;

// The stored line of the golden registration 00012, written as SQL so every column is set.
void InserisciRiga12(const db::ConnectionPtr& cn, const char* tipo, const char* riga, const char* ind, const char* cod,
                     const char* flag, const char* causale) {
    cn->Execute("INSERT INTO [Prima Nota] ([DataRegistrazione], [NumeroRegistrazione], [TipoRigaIvaNormale], "
                "[NumRigaAVideo], [DareAvere], [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], "
                "[DataCompetenza], [TipoRegistroIva], [NumRegistroIva], [NumeroDiProtocollo], [DataDocumento], "
                "[SerieDocumento], [NumeroDocumento], [CodiceCausale], [DescrizioneSupplem], [ImportoMovimento], "
                "[Imponibile], [CodiceIva], [ContropIvaIndeduc], [IndicatoreCliFor], [CodiceCliFor], [TotaleDocumento], "
                "[RegIvaCorrMonteAcq], [RigaLibroGiornale], [Stringa10indicatori], [Valuta], [ImportoInValuta], [Cambio], "
                "[DataDelCambio], [DataCompetenzaIVA], [KeyDortel], [TotaleDocumentoVal], [ImponibileValuta]) VALUES "
                "('2024-03-15', '00012', ?, ?, 'D', '0105001', ?, ?, '2024-03-15', '1', '01', 0, '2024-03-14', 'A', 45, ?, "
                "'Vendita merci marzo1', 1220, 1000, '022', '', 'F', '000045', 1220, '', 0, ?, '06', 0, 1936.27, NULL, "
                "NULL, 0, 0, 0)",
                {Variant(tipo), Variant(riga), Variant(ind), Variant(cod), Variant(causale), Variant(flag)});
}

// The golden line: every field's width and encoding, the causal's type and
// operativity from the causal (not from the stored flags), the prefixes of the
// line's customer (field 6) and of the document's supplier (field 24).
TEST_P(TrasferimentoPrimaNota, RigaEsportata) {
    cn->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = '01'");
    InserisciRiga12(cn, "", "001", "C", "000123", "RG0S      ", "01");
    auto riga = [](const QByteArray& cliente, const QByteArray& fornitore) {
        const QList<QByteArray> f = {
            "20240315", "   12", "0", "0105001", "1", cliente, "20240315", "1", " 1", "    0", "20240314", Sx("A", 6),
            Sx("45", 12), "01 ", "1", "1", Sx("Vendita merci marzo1", 25), Dx("1220.00", 18), Dx("1000.00", 18), "22 ",
            "0", Sx("", 7), "2", fornitore, Dx("1220.00", 18), " 0", "     0", "1", "1", "1", "", "", "", "", "", "",
            "06 ", Dx("0.00", 18), Dx("1936.270000", 18), Sx("", 8), "0", "  1", Sx("", 8), Dx("0", 10), Dx("0.00", 18),
            Dx("0.00", 18), "0", "20020101"};
        return QByteArray(f.join('|')) + "\r\n";
    };
    struct Caso {
        const char *cli, *forn;
        QByteArray campo6, campo24;
    };
    const Caso casi[] = {{"", "", "   123", "    45"},
                         {"9", "", "900123", "    45"},
                         {"12", "3", "120123", "300045"},
                         {"", "777", "   123", "777045"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.cli) + "/" + c.forn);
        ex.ExportPrimaNota(barra, cc, file, 124, QString::fromLatin1(c.cli), QString::fromLatin1(c.forn));
        EXPECT_EQ(leggi(file).toStdString(), riga(c.campo6, c.campo24).toStdString());
    }
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Export prima nota registrazione n.: 00012")));
    EXPECT_TRUE(ui.messages.empty());

    // Amounts: two decimals at least, four at most, the sign before the digits.
    struct Importo {
        const char *valore, *atteso;
    };
    const Importo importi[] = {{"-1234.5", "-1234.50"}, {"0.1234", "0.1234"}, {"0.123", "0.123"},
                               {"1000000", "1000000.00"}, {"-0.0001", "-0.0001"}, {"0", "0.00"}};
    for (const Importo& c : importi) {
        cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [ImportoMovimento] = %1").arg(QLatin1String(c.valore)));
        ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
        EXPECT_EQ(leggi(file).split('|').at(17), Dx(c.atteso, 18)) << c.valore;
    }

    // A missing causal: type and operativity "0"; a line without a customer: six
    // blanks, no prefix; the default flags all "0".
    cn->Execute("DELETE FROM [Prima Nota]");
    InserisciRiga12(cn, "I", "003", "", "", "  0       ", "ZZ");
    ex.ExportPrimaNota(barra, cc, file, 124, QStringLiteral("9"), QStringLiteral("9"));
    const QList<QByteArray> f = leggi(file).chopped(2).split('|');
    ASSERT_EQ(f.size(), 48);
    EXPECT_EQ(f[4], "0");
    EXPECT_EQ(f[5], "      ");
    EXPECT_EQ(f[14], "0");
    EXPECT_EQ(f[15], "0");
    EXPECT_EQ(f[23], "900045");
    EXPECT_EQ((QList<QByteArray>{f[27], f[28], f[29]}), (QList<QByteArray>{"0", "0", "0"}));
    EXPECT_EQ(f[40], "1");
    EXPECT_EQ(f[41], "  3");
}

// Fields read back: the decodings of each kind of field, the flag string rebuilt
// from its four fields, the prefixes applied to the six-digit codes, the fixed
// fields ignored, a date that is no date stored as Null.
TEST_P(TrasferimentoPrimaNota, CampiImportati) {
    cn->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = '01'");
    InserisciRiga12(cn, "", "001", "C", "000123", "RG1S      ", "01");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    const QByteArray esportata = leggi(file);
    const QStringList prima = tutto();
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    importa();
    // Everything back as it was, the registration number included (it was free).
    EXPECT_EQ(tutto(), prima);
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Import prima nota, registrazione numero: 00012")));
    EXPECT_TRUE(ui.messages.empty());

    // Field by field: (field, text written in it, column, value stored).
    struct Caso {
        int campo;
        const char* testo;
        const char* colonna;
        const char* atteso;
    };
    const Caso casi[] = {
        {3, "1", "DareAvere", "A"},
        {3, " ", "DareAvere", " "},
        {5, "0", "IndClienteFornitore", ""},   // no indicator: no prefix, code kept
        {6, "   123", "CodClienteFornitore", "800123"},
        {9, " 0", "NumRegistroIva", "00"},
        {9, "", "NumRegistroIva", "00"},
        {12, "ab    ", "SerieDocumento", "AB"},
        {17, "Una descrizione lunga 25", "DescrizioneSupplem", "Una descrizione lung"},
        {20, "3  ", "CodiceIva", "003"},
        {20, "   ", "CodiceIva", ""},
        {26, " 7", "RegIvaCorrMonteAcq", "07"},
        {37, "6  ", "Valuta", "06"},
        {37, "USD", "Valuta", "USD"},
        {41, "1", "TipoRigaIvaNormale", "I"},
        {42, "  7", "NumRigaAVideo", "007"},
        {11, "20020230", "DataDocumento", "<null>"},
        {11, "        ", "DataDocumento", "<null>"},
        {47, "5", "ImportoMovimento", "1220.0000"},          // fixed fields change nothing
        {48, "19990101", "DataRegistrazione", "2024-03-15"},
        {15, "9", "ImportoMovimento", "1220.0000"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.campo) + " '" + c.testo + "'");
        QList<QByteArray> f = esportata.chopped(2).split('|');
        f[c.campo - 1] = c.testo;
        // A code without a customer or supplier indicator moves no balance: the journal refuses that.
        if (c.campo == 5) {
            f[5] = "   123";
            f[17] = Dx("0.00", 18);
        }
        scrivi(f.join('|') + "\r\n");
        cn->Execute("DELETE FROM [Prima Nota]");
        ex.ImportPrimaNota(barra, pn, file, 124, QStringLiteral("8"), QString(), Variant("PC1"), 7);
        db::Recordset rs;
        rs.Open("SELECT * FROM [Prima Nota]", cn);
        ASSERT_FALSE(rs.Eof());
        const Variant v = rs[QString::fromLatin1(c.colonna)];
        QString testo = v.isNull() ? QStringLiteral("<null>") : v.isNumber() ? QString::number(v.toDouble(), 'f', 4)
                                                                            : vb::AsText(v);
        if (v.type() == Variant::Type::Date) testo = v.toDate().date().toString(Qt::ISODate);
        EXPECT_EQ(testo, QString::fromUtf8(c.atteso));
        if (c.campo == 5) { EXPECT_EQ(vb::AsText(rs[QStringLiteral("CodClienteFornitore")]), QStringLiteral("000123")); }
    }

    // The flags: fields 28-30 give positions 1, 2 and 4, blanks after them; position 3
    // is the operativity under which the receiving company's causal moved the
    // balances ("1" here, "0" for a causal it does not have), which its deletion takes back.
    struct Flag {
        const char *r, *g, *op, *s, *causale, *atteso;
    };
    const Flag flag[] = {{"1", "1", "1", "1", "01 ", "RG1S      "},
                         {"0", "0", "0", "0", "01 ", "  1       "},
                         {"0", "1", "", "0", "01 ", " G1       "},
                         {"1", "0", "1", "1", "ZZ ", "R 0S      "}};
    for (const Flag& c : flag) {
        QList<QByteArray> f = esportata.chopped(2).split('|');
        f[27] = c.r;
        f[28] = c.g;
        f[15] = c.op;
        f[29] = c.s;
        f[13] = c.causale;
        scrivi(f.join('|') + "\r\n");
        cn->Execute("DELETE FROM [Prima Nota]");
        importa();
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Stringa10indicatori] FROM [Prima Nota]")), QString::fromLatin1(c.atteso))
            << c.atteso;
    }
    // Only the missing causal was told.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Causale contabile 'ZZ' inesistente.")));
}

// Numbering: a free number is kept; a taken one becomes the journal's highest + 1
// and the file's next registration, now taken too, the one after; a number that
// comes back after another starts a new registration; two lines of one key: the
// later one is stored. The balances follow every stored line.
TEST_P(TrasferimentoPrimaNota, Numerazione) {
    for (const char* n : {"00010", "00012", "00013"}) Registrazione(n);
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 0, [SaldoAverePeriodo] = 0");
    Registrazione("00001", "5");
    Registrazione("00012", "7");
    importa();
    // 10 free; 12 taken (highest 12) -> 13; 13 now taken -> 14.
    EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|5.00|", "00001||002|A|0601001|5.00|",
                                    "00010||001|D|0105001|100.00|", "00010||002|A|0601001|100.00|",
                                    "00012||001|D|0105001|7.00|", "00012||002|A|0601001|7.00|",
                                    "00013||001|D|0105001|100.00|", "00013||002|A|0601001|100.00|",
                                    "00014||001|D|0105001|100.00|", "00014||002|A|0601001|100.00|"}));
    EXPECT_EQ(barra.testi.filter(QStringLiteral("registrazione numero:")),
              (QStringList{"Import prima nota, registrazione numero: 00010",
                           "Import prima nota, registrazione numero: 00013",
                           "Import prima nota, registrazione numero: 00014"}));
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/312.00/0.00"));
    EXPECT_EQ(saldo("0601001"), QStringLiteral("0.00/0.00/312.00"));
    EXPECT_EQ(saldoCliente("000123"), QStringLiteral("0.00/312.00/0.00"));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]")), 14)
        << "the journal's last number follows the import";

    // The same file again: every registration under a new number, the balances moved again.
    importa();
    EXPECT_EQ(righe().size(), 16);
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/612.00/0.00"));

    // 30, 31, then 30 again: three registrations. Two lines of one key in 31: the later one.
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    const QList<QByteArray> modello = leggi(file).split('\n').first().chopped(1).split('|');
    auto linea = [&](const char* numero, const char* rigo, const char* dareAvere, const char* importo) {
        QList<QByteArray> f = modello;
        f[1] = Dx(numero, 5);
        f[41] = Dx(rigo, 3);
        f[2] = dareAvere;
        f[17] = Dx(importo, 18);
        f[5] = "";
        f[4] = "0";
        return f.join('|') + "\r\n";
    };
    scrivi(linea("30", "1", "0", "1.00") + linea("31", "1", "0", "2.00") + linea("31", "1", "0", "3.00") +
           linea("30", "1", "0", "4.00"));
    importa();
    EXPECT_EQ(righe(), (QStringList{"00030||001|D|0105001|1.00|", "00031||001|D|0105001|3.00|",
                                    "00032||001|D|0105001|4.00|"}));
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/8.00/0.00"));
    EXPECT_TRUE(ui.messages.empty());
}

// Lines that cannot be stored: a registration number "ab", empty or 0, a short line;
// each goes to the report with its line number, the others are stored. A line of
// more than 48 fields is stored. A missing file: the message with the kind's title.
TEST_P(TrasferimentoPrimaNota, RigheRifiutate) {
    Registrazione("00005");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota]");
    const QByteArray buona = leggi(file).split('\n').first().chopped(1);
    auto con = [&](const char* numero) {
        QList<QByteArray> f = buona.split('|');
        f[1] = numero;
        return f.join('|');
    };
    scrivi(con("ab") + "\r\n" + con("") + "\r\n" + con("    0") + "\r\n" + "20240315|    5|0\r\n" + con("   6") +
           "|extra|campi\r\n" + con(" 1 2") + "\r\n");
    importa();
    EXPECT_EQ(righe(), QStringList{"00006||001|D|0105001|100.00|"});
    const QString r = rapporto();
    for (const char* atteso : {"1) Riga 1:", "2) Riga 2:", "3) Riga 3:", "4) Riga 4:", "5) Riga 6:"})
        EXPECT_TRUE(r.contains(QLatin1String(atteso))) << atteso << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("\"ab\"")));
    EXPECT_FALSE(r.contains(QStringLiteral("Riga 5:")));
    EXPECT_TRUE(ui.messages.empty());

    ex.ImportPrimaNota(barra, pn, home.filePath(QStringLiteral("manca")), 124, QString(), QString(), Variant("PC1"), 7);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile trovare il file ") + home.filePath(QStringLiteral("manca")) + u'.');
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("RavoPlus - Funzione Import Prima Nota"));
}

// The journal's warnings for an unknown causal and sub-account come once each at the
// end, however many lines carry them; the lines are stored with their codes, and so
// are an unknown VAT code and customer.
TEST_P(TrasferimentoPrimaNota, AvvisiUnaVolta) {
    for (const char* n : {"00001", "00002", "00003"}) {
        Salva(Riga(n, "001", "D", "0105001", "10", "C", "000999"));
        Salva(Riga(n, "002", "A", "0601001", "10"));
    }
    cn->Execute("UPDATE [Prima Nota] SET [CodiceCausale] = 'ZZ', [CodiceIva] = '077'");
    cn->Execute("UPDATE [Prima Nota] SET [ContoPrimaNota] = '0999999' WHERE [NumRigaAVideo] = '002'");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000999'");
    ui.messages.clear();
    importa();
    EXPECT_EQ(righe().size(), 6);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [CodiceIva] = '077' AND [CodiceCausale] = 'ZZ'")), 6);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [CodClienteFornitore] = '000999'")), 3);
    ASSERT_EQ(ui.messages.size(), 2u);
    QStringList testi{ui.messages[0].prompt, ui.messages[1].prompt};
    testi.sort();
    EXPECT_EQ(testi, (QStringList{"Causale contabile 'ZZ' inesistente. Possibile disallinamento dei saldi contabili.",
                                  "Sottoconto 0999999 inesistente."}));
}

// Another workstation saves a registration while the import runs: it takes the
// number the file's next registration would have kept, which then moves on; no
// line of either is overwritten.
TEST_P(TrasferimentoPrimaNota, AltraPostazione) {
    for (const char* n : {"00001", "00002", "00003"}) Registrazione(n);
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota]");
    auto altra = openAgain();
    clsPrimaNota pn2;
    pn2.cn = altra;
    bool fatto = false;
    barra.azione = [&](const QString& t) {
        if (fatto || !t.endsWith(QStringLiteral("00001"))) return;
        fatto = true;
        altra->BeginTrans();
        pn2.BloccaProgressiviPrimaNota();
        const QString n = vb::Format(pn2.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"));
        EXPECT_EQ(n, QStringLiteral("00002"));
        bool cancel = false;
        RigaPrimaNota r = Riga("00002", "001", "D", "0105001", "55");
        r.DescrizioneSupplem = Variant(QStringLiteral("altra postazione"));
        pn2.SalvaRecord(r, Variant("PC2"), 2, cancel, true);
        altra->CommitTrans();
    };
    importa();
    ASSERT_TRUE(fatto);
    EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|",
                                    "00002||001|D|0105001|55.00|altra postazione", "00003||001|D|0105001|100.00|",
                                    "00003||002|A|0601001|100.00|", "00004||001|D|0105001|100.00|",
                                    "00004||002|A|0601001|100.00|"}));
}

// A number taken at the second line of a registration (by a writer outside the
// counters' lock): the registration moves whole to the next number; the first line
// written under the taken number and its balances are taken back.
TEST_P(TrasferimentoPrimaNota, NumeroPresoAllaSecondaRiga) {
    Registrazione("00010");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 0, [SaldoAverePeriodo] = 0");
    test::OccupaChiave(cn, isPostgres(), QStringLiteral("Prima Nota"),
                       {{QStringLiteral("NumeroRegistrazione"), QStringLiteral("00010")},
                        {QStringLiteral("NumRigaAVideo"), QStringLiteral("002")}},
                       {QStringLiteral("NumeroRegistrazione"), QStringLiteral("TipoRigaIvaNormale"),
                        QStringLiteral("NumRigaAVideo"), QStringLiteral("DareAvere")});
    importa();
    EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|"}));
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/100.00/0.00"));
    EXPECT_EQ(saldo("0601001"), QStringLiteral("0.00/0.00/100.00"));
    EXPECT_EQ(saldoCliente("000123"), QStringLiteral("0.00/100.00/0.00"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// The last number: a taken registration that would need 100000 is not stored and the
// import stops with the journal's message; what came before stays.
TEST_P(TrasferimentoPrimaNota, NumerazioneEsaurita) {
    Registrazione("00007");
    Registrazione("00008");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00007'");
    Registrazione("99999");
    cn->Execute("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00008'");
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) "
                "VALUES ('00008', '', '009', 'D')");
    importa();
    // 7 was free; 8 is taken and 99999 is the highest: stopped there.
    EXPECT_EQ(righe(), (QStringList{"00007||001|D|0105001|100.00|", "00007||002|A|0601001|100.00|",
                                    "00008||009|D||0.00|", "99999||001|D|0105001|100.00|",
                                    "99999||002|A|0601001|100.00|"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Numerazione registrazioni esaurita: compattare la prima nota."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("RavoPlus - Funzione Import Prima Nota"));
}

// A write refused at the third line of a registration: nothing of that registration
// is stored and its balances do not move; the registration before it stays whole.
TEST_P(TrasferimentoPrimaNota, ErroreAllaTerzaRiga) {
    Registrazione("00001");
    Salva(Riga("00002", "001", "D", "0105001", "30", "C", "000123"));
    Salva(Riga("00002", "002", "A", "0601001", "20"));
    RigaPrimaNota terza = Riga("00002", "003", "A", "0601010", "10");
    terza.DescrizioneSupplem = Variant(QStringLiteral("ROTTA"));
    Salva(terza);
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 0");
    test::RifiutaInserimento(cn, isPostgres(), QStringLiteral("Prima Nota"), QStringLiteral("DescrizioneSupplem"),
                             QStringLiteral("ROTTA"));
    try {
        importa();
        ADD_FAILURE() << "no error";
    } catch (const ErroreImport& e) {
        // The registration's lines in the file, in Italian, with the database's own reason.
        EXPECT_TRUE(e.Description().startsWith(
            QStringLiteral("Import interrotto alle righe da 3 a 5 del file %1: il record non può essere registrato (").arg(file)))
            << e.Description().toStdString();
    }
    EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|"}));
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/100.00/0.00"));
    EXPECT_EQ(saldo("0601010"), QStringLiteral("none"));
    EXPECT_EQ(saldoCliente("000123"), QStringLiteral("0.00/100.00/0.00"));
}

// A journal of more than twice the lines after which the import first analyses
// the journal, into the emptied journal of a new company: every line and balance is
// stored, and on the server kind the journal's figures count at least the lines of
// the second analysis, not the empty table (autovacuum is off for the journal here:
// only the import can have counted them).
TEST_P(TrasferimentoPrimaNota, GiornaleGrandeInAziendaNuova) {
    Registrazione("00001");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    const QList<QByteArray> modello = leggi(file).split('\n').mid(0, 2);   // 001 customer debit, 002 sales credit
    ASSERT_EQ(modello.size(), 2);
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 0");
    if (isPostgres()) {
        cn->Execute("ALTER TABLE [Prima Nota] SET (autovacuum_enabled = false)");
        cn->Execute("VACUUM ANALYZE [Prima Nota]");
    }
    auto stimate = [&] {
        return vb::CDbl(cn->Scalar("SELECT reltuples FROM pg_class WHERE relname = ?", {Variant("prima nota")}));
    };
    if (isPostgres()) { ASSERT_EQ(stimate(), 0.0); }

    // Registrations of five debit and five credit lines (rows 001-010).
    constexpr int kCoppie = 5;
    const int registrazioni = int(2 * clsExportRavo::kRigheAnalisiPrimaNota / (2 * kCoppie)) + 1;
    QByteArray testo;
    for (int n = 1; n <= registrazioni; ++n)
        for (int riga = 0; riga < 2 * kCoppie; ++riga) {
            QList<QByteArray> f = modello[riga % 2].split('|');
            f[1] = QByteArray::number(n).rightJustified(5, ' ');
            f[41] = QByteArray::number(riga + 1).rightJustified(3, ' ');
            testo += f.join('|') + '\n';
        }
    scrivi(testo);
    importa();
    const int righe = 2 * kCoppie * registrazioni;
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota]")), righe);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")), registrazioni);
    const QString somma = QString::number(100 * kCoppie * registrazioni) + QStringLiteral(".00");
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/") + somma + QStringLiteral("/0.00"));
    EXPECT_EQ(saldo("0601001"), QStringLiteral("0.00/0.00/") + somma);
    EXPECT_EQ(saldoCliente("000123"), QStringLiteral("0.00/") + somma + QStringLiteral("/0.00"));
    EXPECT_TRUE(ui.messages.empty());
    if (isPostgres()) { EXPECT_GE(stimate(), double(2 * clsExportRavo::kRigheAnalisiPrimaNota)); }
}

// A number of the file that its column cannot hold: the import stops naming the line
// and the column, not as a numbering past 99999 nor with a bare "Overflow"; the
// registrations before it stay, nothing of its own is stored.
TEST_P(TrasferimentoPrimaNota, NumeroFuoriMisura) {
    Registrazione("00001");
    Registrazione("00002");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    const QByteArray buono = leggi(file);
    const struct {
        int campo;   // from 0
        const char* valore;
        const char* colonna;
    } casi[] = {
        {17, "99999999999999999999.00", "ImportoMovimento"},
        {18, "-1e300", "Imponibile"},
        {9, "99999999999", "NumeroDiProtocollo"},
        {26, "4294967296", "RigaLibroGiornale"},
        // Codes and numbers of a few digits, converted before the save.
        {5, "900000000000000", "CodClienteFornitore"},
        {19, "1e20", "CodiceIva"},
        {23, "900000000000000", "CodiceCliFor"},
        {25, "-900000000000000", "RegIvaCorrMonteAcq"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.colonna);
        cn->Execute("DELETE FROM [Prima Nota]");
        ui.messages.clear();
        QList<QByteArray> righeFile = buono.split('\n');
        QList<QByteArray> campi = righeFile[3].split('|');
        campi[k.campo] = k.valore;
        righeFile[3] = campi.join('|');
        scrivi(righeFile.join('\n'));
        try {
            importa();
            ADD_FAILURE() << "no error";
        } catch (const ErroreImport& e) {
            EXPECT_EQ(e.Description(),
                      QStringLiteral("Import interrotto alla riga 4 del file %1: il campo \"%2\" non può essere registrato "
                                     "(il valore supera i limiti del campo). I record precedenti sono stati importati.")
                          .arg(file, QLatin1String(k.colonna)));
        }
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|"}));
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// An amount with decimals beyond what the file kind keeps exactly: its refusal comes
// from the save, and names the column of the line that carries it, with the limit;
// the server kind keeps the amount as it is.
TEST_P(TrasferimentoPrimaNota, ImportoOltreLaPrecisioneDellArchivio) {
    Registrazione("00001");
    Registrazione("00002");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    const QByteArray buono = leggi(file);
    const struct {
        int campo;   // from 0
        const char* colonna;
    } casi[] = {{17, "ImportoMovimento"}, {18, "Imponibile"}, {24, "TotaleDocumento"}, {45, "ImponibileValuta"}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.colonna);
        cn->Execute("DELETE FROM [Prima Nota]");
        QList<QByteArray> righeFile = buono.split('\n');
        QList<QByteArray> campi = righeFile[3].split('|');
        campi[k.campo] = "600000000000.50";
        righeFile[3] = campi.join('|');
        scrivi(righeFile.join('\n'));
        if (isPostgres()) {
            importa();
            EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota]")), 4);
            continue;
        }
        try {
            importa();
            ADD_FAILURE() << "no error";
        } catch (const ErroreImport& e) {
            EXPECT_EQ(e.Description(),
                      QStringLiteral("Import interrotto alle righe da 3 a 4 del file %1: il campo \"%2\" non può essere "
                                     "registrato (l'importo 600000000000.5 ha più cifre di quante l'archivio ne conservi "
                                     "esattamente: con i decimali al massimo 549.755.813.887,9999). I record precedenti "
                                     "sono stati importati.")
                          .arg(file, QLatin1String(k.colonna)));
        }
        EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|"}));
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// Amounts each within their column that take one balance past its limits: two
// debit lines of one registration on one sub-account (both kinds), or a second
// registration on a balance the first took near the limit (refused by the server
// kind's column; the file kind keeps the balance). The refusal names the lines'
// column and says it is the balance's limit.
TEST_P(TrasferimentoPrimaNota, SaldoOltreILimiti) {
    Registrazione("00001");
    Registrazione("00002");
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    const QByteArray buono = leggi(file);
    const auto refusal = [&](const char* righeFile) {
        return QStringLiteral(
                   "Import interrotto %1 del file %2: il campo \"ImportoMovimento\" non può essere registrato "
                   "(gli importi della registrazione portano il saldo di un conto oltre i limiti del suo "
                   "campo). I record precedenti sono stati importati.")
            .arg(QLatin1String(righeFile), file);
    };

    // One registration: its credit line made a second debit on the customer's sub-account.
    QList<QByteArray> righeFile = buono.split('\n');
    for (int r : {2, 3}) {
        QList<QByteArray> campi = righeFile[r].split('|');
        campi[17] = "500000000000000";
        if (r == 3) {
            campi[2] = "0";
            campi[3] = campi[3].replace("0601001", "0105001");
        }
        righeFile[r] = campi.join('|');
    }
    scrivi(righeFile.join('\n'));
    cn->Execute("DELETE FROM [Prima Nota]");
    try {
        importa();
        ADD_FAILURE() << "no error";
    } catch (const ErroreImport& e) {
        EXPECT_EQ(e.Description(), refusal("alle righe da 3 a 4"));
    }
    EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|"}));
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // Two registrations of 900 thousand billion each on the same balances.
    righeFile = buono.split('\n');
    for (int r : {0, 1, 2, 3}) {
        QList<QByteArray> campi = righeFile[r].split('|');
        campi[17] = "900000000000000";
        righeFile[r] = campi.join('|');
    }
    scrivi(righeFile.join('\n'));
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 0");
    if (!isPostgres()) return;
    try {
        importa();
        ADD_FAILURE() << "no error";
    } catch (const ErroreImport& e) {
        EXPECT_EQ(e.Description(), refusal("alle righe da 3 a 4"));
    }
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota]")), 2);
    EXPECT_EQ(saldo("0105001"), QStringLiteral("0.00/900000000000000.00/0.00"));
}

// A line with a customer's code and no side (neither C nor F): the refusal names the
// line and the column, as every other refusal of the import does.
TEST_P(TrasferimentoPrimaNota, IndicatoreClienteFornitoreNonValido) {
    Registrazione("00001");
    Salva(Riga("00002", "001", "D", "0105001", "30", "C", "000123"));
    Salva(Riga("00002", "002", "A", "0601001", "30"));
    ex.ExportPrimaNota(barra, cc, file, 124, QString(), QString());
    QList<QByteArray> righeFile = leggi(file).split('\n');
    QList<QByteArray> campi = righeFile[2].split('|');
    ASSERT_GT(campi.size(), 5);
    campi[4] = "";
    righeFile[2] = campi.join('|');
    scrivi(righeFile.join('\n'));
    cn->Execute("DELETE FROM [Prima Nota]");
    try {
        importa();
        ADD_FAILURE() << "no error";
    } catch (const ErroreImport& e) {
        EXPECT_TRUE(e.Description().startsWith(
            QStringLiteral("Import interrotto alle righe da 3 a 4 del file %1: il campo \"IndClienteFornitore\" non può "
                           "essere registrato (il valore \"\" non è C (cliente) né F (fornitore), e la riga ha il codice ")
                .arg(file)))
            << e.Description().toStdString();
    }
    EXPECT_EQ(righe(), (QStringList{"00001||001|D|0105001|100.00|", "00001||002|A|0601001|100.00|"}));
}

RAVO_BOTH_KINDS(TrasferimentoPrimaNota);

} // namespace

