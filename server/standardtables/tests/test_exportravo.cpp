// The archive transfer file's frame and its chart-of-accounts record: golden lines
// byte for byte, the round trip into an empty chart and into the same company, the
// separator rules, values the file cannot carry, and the lines an import refuses.
#include "AltroProgramma.h"
#include "DbTest.h"
#include "PianoContiTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "setup/clsTabRiferimenti.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsExportRavo.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "runtime/ScritturaFile.h"
#include <gtest/gtest.h>
#include <map>

using namespace ravo;

namespace {

class ExportRavo : public test::DbTest {
protected:
    QTemporaryDir home;
    QByteArray homePrima;
    ScriptedUserInterface ui;
    test::BarraTesti barra;
    clsExportRavo ex;
    clsPianoConti pc;
    QString file;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", home.path().toUtf8());
        modRavoServer::cnGlobale = cn;
        ex.cn = pc.cn = cn;
        file = home.filePath(QStringLiteral("TRdimPCO"));
        for (const char* t : {"Piano Dei Conti", "Saldi Piano Dei Conti"}) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        const char* piano[][3] = {{"01", "Attività", "0"},
                                  {"0101", "Disponibilità liquide e altre voci", ""},
                                  {"0101001", "Cassa", ""},
                                  {"05", "Costi", "1"},
                                  {"09", "Conti d'ordine", "2"},
                                  {"08", "Altro", ""}};
        InserisciPianoConti(cn, piano);
        cn->Execute("UPDATE [Piano Dei Conti] SET [SottocontoInBilancio] = '1', [Libero1] = 'X' WHERE [Sottoconto] = '001'");
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizialeProgr], "
                    "[DareProgressivo], [AvereProgressivo]) VALUES ('01', '01', '001', -1234.5, 0.1234, 0, 7, 8, 9)");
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
    void scrivi(const QString& f, const QByteArray& b) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(b);
    }
    // Code, description, section, flag and Libero1 of every chart row, in code order.
    QStringList piano() {
        QStringList r;
        db::Recordset rs;
        rs.Open("SELECT * FROM [Piano Dei Conti] ORDER BY [Gruppo], coalesce([Conto], ''), coalesce([Sottoconto], '')", cn);
        auto t = [&](const char* c) {
            const Variant v = rs[QString::fromLatin1(c)];
            return v.isNull() ? QString() : vb::AsText(v);
        };
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringList{t("Gruppo"), t("Conto"), t("Sottoconto"), t("Descrizione"), t("IndDiBilancio"),
                             t("SottocontoInBilancio"), t("Libero1")}
                     .join(u'/');
        return r;
    }
    long saldi(const char* where) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Saldi Piano Dei Conti] WHERE ") + QLatin1String(where)));
    }
};

QByteArray Importo(const char* testo) { return QByteArray(testo).rightJustified(18, ' '); }

// The golden lines: the three levels of code, the description cut or padded, the
// six amounts, the section codes and the in-balance-sheet flag.
TEST_P(ExportRavo, RigheEsportate) {
    cn->Execute("UPDATE [Piano Dei Conti] SET [Descrizione] = 'Disponibilita liquide e altre voci di cassa' "
                "WHERE [Conto] = '01' AND coalesce([Sottoconto], '') = ''");
    ex.ExportPianoConti(barra, file, 124);
    const QByteArray zero = Importo("0.00");
    auto riga = [](std::initializer_list<QByteArray> campi) {
        QByteArray r;
        for (const QByteArray& c : campi) r += (r.isEmpty() ? "" : "|") + c;
        return r + "\r\n";
    };
    const QByteArray atteso =
        riga({"0100000", "1", QByteArray("Attivit\xe0").leftJustified(30, ' '), zero, zero, zero, zero, zero, zero, "1", "0"}) +
        riga({"0101000", "2", "Disponibilita liquide e altre ", zero, zero, zero, zero, zero, zero, "0", "0"}) +
        riga({"0101001", "3", QByteArray("Cassa").leftJustified(30, ' '), Importo("-1234.50"), Importo("0.1234"), zero,
              Importo("7.00"), Importo("8.00"), Importo("9.00"), "0", "1"}) +
        riga({"0500000", "1", QByteArray("Costi").leftJustified(30, ' '), zero, zero, zero, zero, zero, zero, "3", "0"}) +
        riga({"0800000", "1", QByteArray("Altro").leftJustified(30, ' '), zero, zero, zero, zero, zero, zero, "0", "0"}) +
        riga({"0900000", "1", QByteArray("Conti d'ordine").leftJustified(30, ' '), zero, zero, zero, zero, zero, zero, "5",
              "0"});
    EXPECT_EQ(leggi(file), atteso);
    EXPECT_EQ(barra.testi.last(), QStringLiteral("Elaborazione completata."));
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Export sottoconto: 0101001")));
    // A second export replaces the file, and separator 59 writes ";".
    ex.ExportPianoConti(barra, file, 59);
    EXPECT_EQ(leggi(file), QByteArray(atteso).replace('|', ';'));
    EXPECT_TRUE(ui.messages.empty());
}

// Into an empty chart: every row back with its code, description, section and flag,
// the other columns empty, no balance rows; into the same company: the same rows,
// the balances untouched. Separator 59 both ways.
TEST_P(ExportRavo, AndataERitorno) {
    ex.ExportPianoConti(barra, file, 59);
    cn->Execute("DELETE FROM [Piano Dei Conti]");
    cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
    ex.ImportPianoConti(barra, pc, file, 59, Variant("PC1"), 7);
    // The description cut to 30, the groups' flag "0" as exported, Libero1 emptied.
    const QStringList atteso = {QStringLiteral("01///Attività/0/0/"), QStringLiteral("01/01//Disponibilità liquide e altre//0/"),
                                QStringLiteral("01/01/001/Cassa//1/"), QStringLiteral("05///Costi/1/0/"),
                                QStringLiteral("08///Altro//0/"), QStringLiteral("09///Conti d'ordine/2/0/")};
    EXPECT_EQ(piano(), atteso);
    EXPECT_EQ(saldi("1 = 1"), 0);
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Import sottoconto: 0101001")));
    EXPECT_FALSE(QFile::exists(clsExportRavo::FileErroriImport(QStringLiteral("PCO"))));

    cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], [DareProgressivo]) "
                "VALUES ('01', '01', '001', 55)");
    ex.ImportPianoConti(barra, pc, file, 59, Variant("PC1"), 7);
    EXPECT_EQ(piano(), atteso);
    EXPECT_EQ(saldi("[DareProgressivo] = 55"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// Separators that would split the encodings or are out of range are refused by both
// members, with no file written and nothing saved.
TEST_P(ExportRavo, SeparatoriRifiutati) {
    for (int s : {0, 46, 256, 13, 10, 32, 45, 48, -1}) {
        SCOPED_TRACE(s);
        ui.messages.clear();
        ex.ExportPianoConti(barra, file, qint16(s));
        EXPECT_FALSE(QFile::exists(file));
        ex.ImportPianoConti(barra, pc, file, qint16(s), Variant("PC1"), 7);
        ASSERT_EQ(ui.messages.size(), 2u);
        for (const auto& m : ui.messages) EXPECT_EQ(m.prompt, QStringLiteral("Separatore non valido."));
    }
    EXPECT_TRUE(clsExportRavo::SeparatoreValido(124));
    EXPECT_TRUE(clsExportRavo::SeparatoreValido(59));
    EXPECT_TRUE(clsExportRavo::SeparatoreValido(9));
}

// A value holding the separator or a character Windows-1252 lacks stops the export
// with a message naming the kind, the key and the field; no file is left, the old
// one included.
// On a full disk (nothing or part of the file written) the export fails with the
// cause, the old file stays and "Elaborazione completata." is never shown.
TEST_P(ExportRavo, DiscoPienoTieneIlVecchioFile) {
    for (const qint64 liberi : {qint64(0), qint64(60)}) {
        SCOPED_TRACE(liberi);
        scrivi(file, "vecchio\r\n");
        barra.testi.clear();
        ScritturaFile::ProvaDiscoPieno(liberi);
        QString errore;
        try {
            ex.ExportPianoConti(barra, file, 124);
        } catch (const RuntimeError& e) {
            errore = e.Description();
        }
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(file));
        EXPECT_EQ(leggi(file), QByteArray("vecchio\r\n"));
        EXPECT_FALSE(barra.testi.contains(QStringLiteral("Elaborazione completata."))) << barra.testi.join(" | ").toStdString();
    }
}

TEST_P(ExportRavo, ValoreNonTrasferibile) {
    for (const char* descrizione : {"Cassa | banca", "Cassa \xc5\x81\xc3\xb3" /* Łó */}) {
        SCOPED_TRACE(descrizione);
        scrivi(file, "vecchio\r\n");
        ui.messages.clear();
        cn->Execute("UPDATE [Piano Dei Conti] SET [Descrizione] = ? WHERE [Sottoconto] = '001'",
                    {Variant(QString::fromUtf8(descrizione))});
        ex.ExportPianoConti(barra, file, 124);
        EXPECT_EQ(leggi(file), QByteArray("vecchio\r\n")) << "the old file stays";
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("PCO")));
        EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("0101001")));
        EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("campo 3")));
    }
    // "ó" alone is Windows-1252 and travels: byte 0xF3 in the file, back as "ó".
    cn->Execute("UPDATE [Piano Dei Conti] SET [Descrizione] = ? WHERE [Sottoconto] = '001'", {Variant(QStringLiteral("Cassa ó"))});
    ex.ExportPianoConti(barra, file, 124);
    EXPECT_TRUE(leggi(file).contains("Cassa \xf3"));
    cn->Execute("DELETE FROM [Piano Dei Conti]");
    ex.ImportPianoConti(barra, pc, file, 124, Variant("PC1"), 7);
    EXPECT_EQ(pc.GetDescrizione(Variant("01"), Variant("01"), Variant("001")), QStringLiteral("Cassa ó"));
}

// The import's lines: CR alone ends a line, extra fields are ignored, and a line that
// is empty, short of fields or without a code is not saved but reported with its
// number; the valid ones are saved. A missing file is told with the kind's title.
TEST_P(ExportRavo, RigheRifiutate) {
    cn->Execute("DELETE FROM [Piano Dei Conti]");
    const QByteArray resto = "|0.00|0.00|0.00|0.00|0.00|0.00|";
    const QByteArray righe = "0100000|1|Attivo" + resto + "1|0\r" +                  // CR alone
                             "0200000|1|Passivo" + resto + "1|0|extra\r\n" +       // 12 fields
                             "\r\n" +                                              // empty
                             "0300000|1|Corto|0.00\r\n" +                           // 4 fields
                             "0000000|1|Zero" + resto + "1|0\r\n" +                 // no code
                             "0401001|3|Vendite" + resto + "3|1";                   // no line end
    scrivi(file, righe);
    ex.ImportPianoConti(barra, pc, file, 124, Variant("PC1"), 7);
    EXPECT_EQ(piano(), (QStringList{"01///Attivo/0/0/", "02///Passivo/0/0/", "04/01/001/Vendite/1/1/"}));
    const QString rapporto = QString::fromUtf8(leggi(clsExportRavo::FileErroriImport(QStringLiteral("PCO"))));
    EXPECT_TRUE(rapporto.startsWith(QString(129, u'-')));
    EXPECT_TRUE(rapporto.contains(QStringLiteral(" - ERRORI RISCONTRATI IN FASE DI IMPORT")));
    for (const char* r : {"1) Riga 3:", "2) Riga 4:", "3) Riga 5:"}) EXPECT_TRUE(rapporto.contains(QLatin1String(r))) << r;
    EXPECT_FALSE(rapporto.contains(QStringLiteral("Riga 6")));
    EXPECT_TRUE(ui.messages.empty());

    ex.ImportPianoConti(barra, pc, home.filePath(QStringLiteral("manca")), 124, Variant("PC1"), 7);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile trovare il file ") + home.filePath(QStringLiteral("manca")) + u'.');
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("RavoPlus - Funzione Import Piano dei Conti"));
}

// VAT codes: the golden line of "022" at 22 %, the code of apportionment absent
// ("0" and two blanks, back as empty), the round trip over a row holding other
// values in the columns the file does not carry, and a code "abc" not saved.
TEST_P(ExportRavo, CodiciIva) {
    cn->Execute("DELETE FROM [Codici Iva]");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], [Percentuale indetraibilità], "
                "[Flag Monte Acquisti], [Flag Fatture Esenti], [Flag Articolo 8], [Acquisto Intracomunitario], "
                "[Tipo allegato clifor], [Flag Altre Esenzioni], [Codice EDI]) "
                "VALUES ('022', 'Iva 22%', 22, 0, 1, 0, 1, 0, 2, 1, 'EDI')");
    const QString civ = home.filePath(QStringLiteral("TRdimCIV"));
    ex.ExportCodiciIVA(barra, civ, 124);
    QByteArray atteso = "22 |" + QByteArray("Iva 22%").leftJustified(20, ' ') + "|  22.0000|   0.0000|     |     |||" +
                        "|1|0  | | |0|1||0|0|0||||0||||||2|0|0\r\n";
    EXPECT_EQ(leggi(civ).toStdString(), atteso.toStdString());
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Export codice IVA: 022")));

    clsCodiciIva iva;
    iva.cn = cn;
    ex.ImportCodiciIVA(barra, iva, civ, 124, Variant("PC1"), 7);
    db::Recordset rs;
    rs.Open("SELECT * FROM [Codici Iva]", cn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs["Codice IVA"]), QStringLiteral("022"));
    EXPECT_EQ(vb::Val(rs["Aliquota"]), 22.0);
    EXPECT_EQ(vb::AsText(rs["Descrizione Iva"]), QStringLiteral("Iva 22%"));
    EXPECT_TRUE(vb::CBool(rs["Flag Articolo 8"]));
    EXPECT_TRUE(vb::CBool(rs["Flag Monte Acquisti"]));
    EXPECT_FALSE(vb::CBool(rs["Flag Altre Esenzioni"]));
    EXPECT_EQ(vb::AsText(rs["Codice EDI"]), QString());
    EXPECT_EQ(vb::AsText(rs["Codice IVA ventilare"]), QString());
    EXPECT_EQ(vb::Val(rs["Tipo allegato clifor"]), 2.0);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.Close();

    QByteArray riga = leggi(civ);
    riga.replace("22 |", "abc|");
    scrivi(civ, riga);
    ex.ImportCodiciIVA(barra, iva, civ, 124, Variant("PC1"), 7);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Codici Iva]")), 1);
    EXPECT_TRUE(QString::fromUtf8(leggi(clsExportRavo::FileErroriImport(QStringLiteral("CIV")))).contains(QStringLiteral("1) Riga 1:")));
    EXPECT_TRUE(ui.messages.empty());
}

// A VAT code of eight characters, which its column cannot hold: the import stops at
// that line with a message naming line, file and field; the line before stays.
TEST_P(ExportRavo, CodiceIvaTroppoLungo) {
    cn->Execute("DELETE FROM [Codici Iva]");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota]) VALUES ('022', 'Iva 22%', 22)");
    const QString civ = home.filePath(QStringLiteral("TRdimCIV"));
    ex.ExportCodiciIVA(barra, civ, 124);
    const QByteArray buona = leggi(civ);
    QByteArray lunga = buona, dopo = buona;
    lunga.replace("22 |", "12345678|");
    dopo.replace("22 |", "10 |");
    scrivi(civ, buona + lunga + dopo);
    cn->Execute("DELETE FROM [Codici Iva]");
    clsCodiciIva iva;
    iva.cn = cn;
    try {
        ex.ImportCodiciIVA(barra, iva, civ, 124, Variant("PC1"), 7);
        ADD_FAILURE() << "no error";
    } catch (const ErroreImport& e) {
        // The field as the engine names it (in lower case on the server kind).
        EXPECT_EQ(e.Description().compare(
                      QStringLiteral("Import interrotto alla riga 2 del file %1: il campo \"Codice IVA\" non può essere "
                                     "registrato (il valore è più lungo dei 3 caratteri ammessi). I record precedenti "
                                     "sono stati importati.")
                          .arg(civ),
                      Qt::CaseInsensitive),
                  0)
            << e.Description().toStdString();
    }
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT min([Codice IVA]) || '/' || count(*) FROM [Codici Iva]")), QStringLiteral("022/1"));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

// Currencies: "06" at 1936.27 on 01/01/1999 written twice, a currency without a
// date (8 blanks, back as Null), the EMU flag, and fields 10-11 taking precedence.
TEST_P(ExportRavo, Valute) {
    cn->Execute("DELETE FROM [Valute]");
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], [Data cambio], "
                "[Numero decimali valuta], [Flag valuta EMU]) VALUES ('06', 'Lira italiana', 'ITL', 1936.27, '1999-01-01', 0, 1), "
                "('16', 'Dollaro', 'USD', 0, NULL, 2, 0)");
    const QString val = home.filePath(QStringLiteral("TRdimVAL"));
    ex.ExportValute(barra, val, 124);
    const QByteArray lira = "6  |" + QByteArray("Lira italiana").leftJustified(30, ' ') + "|ITL  |" +
                            QByteArray("1936.270000").rightJustified(18, ' ') + "|19990101|0|0|0|1|" +
                            QByteArray("1936.270000").rightJustified(18, ' ') + "|19990101\r\n";
    const QByteArray dollaro = "16 |" + QByteArray("Dollaro").leftJustified(30, ' ') + "|USD  |" +
                               QByteArray("0.000000").rightJustified(18, ' ') + "|        |0|0|2|0|" +
                               QByteArray("0.000000").rightJustified(18, ' ') + "|        \r\n";
    const QByteArray file = leggi(val);
    EXPECT_TRUE(file == lira + dollaro || file == dollaro + lira) << file.toStdString();

    // Fields 4-5 unlike 10-11: the import takes 10-11.
    QByteArray diversa = lira;
    diversa.replace(4 + 31 + 6, 18 + 1 + 8, QByteArray("1.000000").rightJustified(18, ' ') + "|20200101");
    scrivi(val, diversa + dollaro);
    cn->Execute("DELETE FROM [Valute]");
    clsValute v;
    v.cn = cn;
    ex.ImportValute(barra, v, val, 124, Variant("PC1"), 7);
    db::Recordset rs;
    rs.Open("SELECT * FROM [Valute] ORDER BY [Codice Valuta]", cn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs["Codice Valuta"]), QStringLiteral("06"));
    EXPECT_EQ(vb::Val(rs["Cambio"]), 1936.27);
    EXPECT_EQ(vb::CDate(rs["Data cambio"]).date(), QDate(1999, 1, 1));
    EXPECT_TRUE(vb::CBool(rs["Flag valuta EMU"]));
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs["Codice Valuta"]), QStringLiteral("16"));
    EXPECT_TRUE(rs["Data cambio"].isNull());
    EXPECT_FALSE(vb::CBool(rs["Flag valuta EMU"]));
    EXPECT_EQ(vb::Val(rs["Numero decimali valuta"]), 2.0);
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Import valuta: 06")));
    EXPECT_TRUE(ui.messages.empty());
}

// The open company's own database chosen as the file to import: read through the
// engine, so the process keeps its lock and another program still sees what the
// company writes; its lines are refused as any file's that is no transfer file.
TEST_P(ExportRavo, ImportDelDatabaseDellAziendaApertaTieneIlLock) {
    const QString f = home.filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr azienda = db::Connection::CreateFile(f);
    clsValute v;
    v.cn = cn;
    const long prima = vb::CLng(cn->Scalar("SELECT count(*) FROM [Valute]"));
    EXPECT_EQ(test::ScrittureVisteDaAltri(azienda, f, [&] { ex.ImportValute(barra, v, f, 124, Variant("PC1"), 7); }), "");
    EXPECT_TRUE(test::LockDelProcesso(f));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Valute]")), prima);
    azienda->Close();
}

// Causals: the widths of the 81 fields, the VAT sub-account of each register and
// causal type (none after one that had one), the proposed register, and the round
// trip into the same company.
TEST_P(ExportRavo, CausaliContabili) {
    cn->Execute("DELETE FROM [Causali Contabili]");
    if (vb::CLng(cn->Scalar("SELECT count(*) FROM [Riferimenti Contabili]")) == 0)
        cn->Execute("INSERT INTO [Riferimenti Contabili] ([SottIVACVendite]) VALUES (NULL)");
    cn->Execute("UPDATE [Riferimenti Contabili] SET [SottIVACVendite] = '0601010', [SottEsigDiffVend] = '0601020'");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], [TipoCausale], "
                "[RegistroIVAProposto], [SottocontoDare1], [SottocontoAvere1], [SottocontoDare6], [Conto1]) VALUES "
                "('01', 'Fattura di vendita merci Italia', '1', '0', '01', '0105001', '0601001', '0101001', '0105'), "
                "('02', 'Fattura esigib. differita', '1', '7', NULL, '', '', '', ''), "
                "('03', 'Giroconto', '0', '0', NULL, '', '', '', ''), "
                "('04', 'Senza registro', NULL, NULL, NULL, '', '', '', '')");
    clsTabRiferimenti rif;
    rif.cn = cn;
    const QString cac = home.filePath(QStringLiteral("TRdimCAC"));
    ex.ExportCausaliContabili(barra, rif, cac, 124);
    std::map<QString, QStringList> righe;
    for (const QByteArray& r : leggi(cac).split('\n')) {
        if (r.isEmpty()) continue;
        ASSERT_TRUE(r.endsWith('\r'));
        const QString testo = QString::fromLatin1(r.chopped(1));
        const QStringList f = testo.split(u'|');
        ASSERT_EQ(f.size(), 81) << r.toStdString();
        // 325 characters of fixed fields, the 80 separators and the free fields 72 and 79.
        EXPECT_EQ(testo.size(), 325 + 80 + f[71].size() + f[78].size()) << r.toStdString();
        righe[f[0]] = f;
    }
    ASSERT_EQ(righe.size(), 4u);
    const QStringList& uno = righe.at(QStringLiteral("01 "));
    EXPECT_EQ(uno[1], QStringLiteral("Fattura di vendita m"));
    EXPECT_EQ(uno[2], QStringLiteral("0105"));
    EXPECT_EQ(uno[12], QStringLiteral("0"));
    EXPECT_EQ(uno[13], QStringLiteral("1"));
    EXPECT_EQ(uno[14], QStringLiteral(" 1"));
    EXPECT_EQ(uno[16], QStringLiteral("0601010"));
    EXPECT_EQ(uno[27], QStringLiteral("0105001"));
    EXPECT_EQ(uno[35], QStringLiteral("0601001"));
    EXPECT_EQ(uno[71], QStringLiteral("0"));
    EXPECT_EQ(uno[74], QStringLiteral("0"));
    EXPECT_EQ(righe.at(QStringLiteral("02 "))[16], QStringLiteral("0601020"));
    EXPECT_EQ(righe.at(QStringLiteral("02 "))[14], QStringLiteral(" 0"));
    EXPECT_EQ(righe.at(QStringLiteral("03 "))[16], QString(7, u' '));
    EXPECT_EQ(righe.at(QStringLiteral("04 "))[16], QString(7, u' '));
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Export causale contabile: 01")));

    clsCausaliContabili cc;
    cc.cn = cn;
    ex.ImportCausaliContabili(barra, cc, cac, 124, Variant("PC1"), 7);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Causali Contabili]")), 4);
    db::Recordset rs;
    rs.Open("SELECT * FROM [Causali Contabili] WHERE [CodiceCausale] = '01'", cn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs["DescrizioneCausale"]), QStringLiteral("Fattura di vendita m"));
    EXPECT_EQ(vb::AsText(rs["RegistroIVAProposto"]), QStringLiteral("01"));
    EXPECT_EQ(vb::AsText(rs["SottocontoDare1"]), QStringLiteral("0105001"));
    EXPECT_EQ(vb::AsText(rs["SottocontoAvere1"]), QStringLiteral("0601001"));
    EXPECT_EQ(vb::AsText(rs["SottocontoDare6"]), QString());
    EXPECT_EQ(vb::AsText(rs["Conto1"]), QStringLiteral("0105"));
    rs.Close();
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [RegistroIVAProposto] FROM [Causali Contabili] WHERE [CodiceCausale] = '02'")),
              QStringLiteral("00"));

    // A three-character code is read back as its first two; an empty code is reported.
    QByteArray file = leggi(cac);
    const qsizetype inizio = file.indexOf("03 |");
    ASSERT_GE(inizio, 0);
    file.replace(inizio, 3, "123");
    const qsizetype vuoto = file.indexOf("04 |");
    file.replace(vuoto, 3, "   ");
    scrivi(cac, file);
    cn->Execute("DELETE FROM [Causali Contabili]");
    ex.ImportCausaliContabili(barra, cc, cac, 124, Variant("PC1"), 7);
    QStringList codici;
    rs.Open("SELECT [CodiceCausale] FROM [Causali Contabili] ORDER BY [CodiceCausale]", cn);
    for (; !rs.Eof(); rs.MoveNext()) codici << vb::AsText(rs["CodiceCausale"]);
    EXPECT_EQ(codici, (QStringList{"01", "02", "12"}));
    rs.Close();
    EXPECT_TRUE(QString::fromUtf8(leggi(clsExportRavo::FileErroriImport(QStringLiteral("CAC")))).contains(QStringLiteral("1) Riga")));

    // The second save of a line fails (a proposed sub-account longer than its column):
    // the error ends the import and nothing of that causal stays, its first save included.
    cn->Execute("DELETE FROM [Causali Contabili]");
    file = leggi(cac);
    file.replace("0105001", "01050019999");
    scrivi(cac, file);
    EXPECT_THROW(ex.ImportCausaliContabili(barra, cc, cac, 124, Variant("PC1"), 7), RuntimeError);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Causali Contabili] WHERE [CodiceCausale] = '01'")), 0);
}

// The standard causals through the file and back: every column the record carries
// comes back equal, the fixed-asset operativities of two characters included, and a
// line of the one-character layout still reads.
TEST_P(ExportRavo, CausaliStandardAndataERitorno) {
    const QStringList colonne = {"CodiceCausale", "DescrizioneCausale", "Conto1", "Conto2", "Conto3", "Conto4",
                                 "Conto5", "Conto6", "Conto7", "Conto8", "Conto9", "TipoCausale", "TipoRegistroIva",
                                 "RegistroIVAProposto", "SottocontoDare1", "SottocontoDare2", "SottocontoDare3",
                                 "SottocontoDare4", "SottocontoDare5", "SottocontoAvere1", "SottocontoAvere2",
                                 "SottocontoAvere3", "SottocontoAvere4", "SottocontoAvere5", "OperativitaPartite",
                                 "OperativitaContabile", "FlagInsoluto", "SerieProposta", "Spostamento",
                                 "OperativitaIntra", "FlagDatiDocumento", "OperativitaRitenute", "TrasferitaQuirn",
                                 "TrasferitaSabeln", "PosContrClifor", "FlagNonUtilizzata", "IndQuadratura",
                                 "OperativitaCespiti"};
    const auto causali = [&] {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT * FROM [Causali Contabili] ORDER BY [CodiceCausale]", cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (const QString& c : colonne) {
                const Variant v = rs.Fields(c).Value();
                QString t = v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
                // What the format gives an empty value back as.
                if (c == QLatin1String("RegistroIVAProposto") && t.isEmpty()) t = QStringLiteral("00");
                if (t == QLatin1String("False")) t = QStringLiteral("0");
                if (t == QLatin1String("True")) t = QStringLiteral("1");
                r << c + u'=' + t;
            }
            out << r.join(u' ');
        }
        return out;
    };
    const QStringList prima = causali();
    ASSERT_GT(prima.size(), 60);
    for (const char* op : {"'11'", "'12'"})
        ASSERT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Contabili] WHERE "
                                                     "[OperativitaCespiti] = %1").arg(QLatin1String(op)))),
                  1)
            << op;
    clsTabRiferimenti rif;
    rif.cn = cn;
    clsCausaliContabili cc;
    cc.cn = cn;
    const QString cac = home.filePath(QStringLiteral("TRdimCAC"));
    ex.ExportCausaliContabili(barra, rif, cac, 124);
    cn->Execute("DELETE FROM [Causali Contabili]");
    ex.ImportCausaliContabili(barra, cc, cac, 124, Variant("PC1"), 7);
    EXPECT_TRUE(ui.messages.empty());
    const QStringList dopo = causali();
    ASSERT_EQ(dopo.size(), prima.size());
    for (int i = 0; i < prima.size(); ++i) EXPECT_EQ(dopo[i].toStdString(), prima[i].toStdString());

    // A file of the one-character layout: field 79 of one character reads as it is.
    QByteArray righe = leggi(cac);
    QByteArray vecchia;
    for (const QByteArray& r : righe.split('\n'))
        if (r.startsWith("65 |")) vecchia = r + '\n';
    ASSERT_FALSE(vecchia.isEmpty());
    ASSERT_EQ(vecchia.chopped(2).split('|').value(78), QByteArray("1"));
    scrivi(cac, vecchia);
    cn->Execute("DELETE FROM [Causali Contabili]");
    ex.ImportCausaliContabili(barra, cc, cac, 124, Variant("PC1"), 7);
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [OperativitaCespiti] FROM [Causali Contabili] WHERE [CodiceCausale] = '65'")),
              QStringLiteral("1"));
}

RAVO_BOTH_KINDS(ExportRavo);

} // namespace

namespace {

// A value of the file that its field cannot take stops the import naming the field,
// whichever step refuses it: the file's own conversion (a number too large for a
// code, a section beyond any number), the registry's conversion for the column, the
// server's refusal of a NUL. The line and the file are named too.
TEST_P(ExportRavo, RifiutiCheNominanoIlCampo) {
    cn->Execute("DELETE FROM [Codici Iva]");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], [Percentuale indetraibilità], "
                "[Flag Monte Acquisti], [Flag Fatture Esenti], [Flag Articolo 8], [Acquisto Intracomunitario], "
                "[Tipo allegato clifor], [Flag Altre Esenzioni], [Codice EDI]) "
                "VALUES ('022', 'Iva 22%', 22, 0, 1, 0, 1, 0, 2, 1, 'EDI')");
    cn->Execute("DELETE FROM [Valute]");
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], [Data cambio], "
                "[Numero decimali valuta], [Flag valuta EMU]) VALUES ('06', 'Lira italiana', 'ITL', 1936.27, '1999-01-01', 0, 1)");
    cn->Execute("DELETE FROM [Causali Contabili]");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], [TipoCausale], "
                "[RegistroIVAProposto], [SottocontoDare1], [SottocontoAvere1], [Conto1]) VALUES "
                "('01', 'Fattura di vendita', '1', '0', '01', '0105001', '0601001', '0105')");
    clsTabRiferimenti rif;
    clsCodiciIva iva;
    clsValute v;
    clsCausaliContabili cc;
    rif.cn = iva.cn = v.cn = cc.cn = cn;
    const QString fp = home.filePath("TRdimPCO"), fi = home.filePath("TRdimCIV"), fv = home.filePath("TRdimVAL"),
                  fc = home.filePath("TRdimCAC");
    ex.ExportPianoConti(barra, fp, 124);
    ex.ExportCodiciIVA(barra, fi, 124);
    ex.ExportValute(barra, fv, 124);
    ex.ExportCausaliContabili(barra, rif, fc, 124);
    struct Tipo {
        QString file;
        const char* tabella;
        std::function<void(const QString&)> importa;
    };
    const std::map<std::string, Tipo> tipi = {
        {"PCO", {fp, "Piano Dei Conti", [&](const QString& f) { ex.ImportPianoConti(barra, pc, f, 124, Variant("PC1"), 7); }}},
        {"CIV", {fi, "Codici Iva", [&](const QString& f) { ex.ImportCodiciIVA(barra, iva, f, 124, Variant("PC1"), 7); }}},
        {"VAL", {fv, "Valute", [&](const QString& f) { ex.ImportValute(barra, v, f, 124, Variant("PC1"), 7); }}},
        {"CAC", {fc, "Causali Contabili", [&](const QString& f) { ex.ImportCausaliContabili(barra, cc, f, 124, Variant("PC1"), 7); }}},
    };
    struct Caso {
        const char* tipo;
        int campo;   // 1-based field of the line
        QByteArray valore;
        const char* nome;   // the field named
        bool soloServer;    // the file kind stores it
    };
    const Caso casi[] = {
        {"PCO", 10, "1e400", "IndDiBilancio", false},
        {"CIV", 1, "99999999999999999999", "Codice IVA", false},
        {"CIV", 3, "99999999999999999999", "Aliquota", false},
        {"VAL", 1, "99999999999999999999", "Codice Valuta", false},
        {"VAL", 8, "abc", "Numero decimali valuta", false},
        {"CAC", 15, "99999999999999999999", "RegistroIVAProposto", false},
        {"CAC", 76, "abc", "PosContrClifor", false},
        {"CAC", 2, QByteArray("Giro\0conto", 10), "DescrizioneCausale", true},
    };
    const bool server = GetParam() == db::Kind::PostgreSQL;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.nome);
        const Tipo& t = tipi.at(c.tipo);
        QList<QByteArray> campi = leggi(t.file).split('\n').value(0).chopped(1).split('|');
        ASSERT_GE(campi.size(), c.campo);
        campi[c.campo - 1] = c.valore;
        const QString f = home.filePath("rifiuto");
        scrivi(f, campi.join('|') + "\r\n");
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t.tabella)));
        QString messaggio;
        try {
            t.importa(f);
        } catch (const RuntimeError& e) {
            messaggio = e.Description();
        }
        if (c.soloServer && !server) {
            EXPECT_EQ(messaggio, QString());
            continue;
        }
        const QString atteso = QStringLiteral("Import interrotto alla riga 1 del file %1: il campo \"%2\" non può essere "
                                              "registrato (").arg(f, QString::fromUtf8(c.nome));
        // The server gives a recordset's column names in lower case.
        EXPECT_TRUE(messaggio.startsWith(atteso, Qt::CaseInsensitive)) << messaggio.toStdString();
    }
}

} // namespace
