// The draft print: against its golden file, the layout rules line by line, the
// pages, and the failures that leave the caller's file and Temp clean.
#include "Spesometro2011Fixture.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace ravo;
using namespace ravo::test;

// The heading as a company lookup that answers False leaves it.
struct AziendaProva : DatiFiscaliProva {
    // Sets the answer to False and nothing else, so the heading has to come from the values that
    // Stampa passes.
    AziendaProva() { esito = false; }
};

// The path starts from the folder of this source file, so the golden file is found whatever the
// working directory is.
QString Golden(const char* nome) { return CartellaGoldenDi(__FILE__) + QLatin1Char('/') + QLatin1String(nome); }

// Splits on CR LF, so a file with bare LF would come back as one long line and fail the size
// checks. The closing CR LF yields one empty element, which is removed. Just one goes, because the
// empty last line of a page has to stay in the count.
QStringList Linee(const QString& path) {
    QStringList l = QString::fromUtf8(LeggiFile(path)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Runs the draft print with a temporary folder as RAVO_HOME, so that its work files land in a Temp
// folder the tests can inspect. The tests fill the journal or the registry, call Stampa, and read
// the result back with Linee.
class Stampa2011 : public Spesometro2011Db {
protected:
    QTemporaryDir home;
    AziendaProva azienda;

    void SetUp() override {
        Spesometro2011Db::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
    }
    void TearDown() override {
        // The variable belongs to the whole process: left set, it would point later tests at a
        // folder that is deleted with this fixture.
        qunsetenv("RAVO_HOME");
        Spesometro2011Db::TearDown();
    }
    // Fixes the heading data and leaves open what the tests vary: file name, lines per page,
    // indice and year. With indice 0 the heading carries the person block (Rossi Mario), as the
    // empty year test checks.
    bool Stampa(const QString& nome, const Variant& righe = 60, const Variant& indice = 1, const Variant& anno = 2011) {
        return s.MakeStampaBrogliaccioSpesometro(
            azienda, righe, "Studio Elabora", "09876543210", nome, indice, "Società", "01234567890", "1234567890",
            "Rossi", "Mario", "m", "05/03/1970", "Milano", "mi", "Ditta prova s.r.l.", "Milano", "mi", "", anno, 1, 1,
            "rssmra70a01f205v", "123", "1", "15/01/2012");
    }
    // Holds after a failed print as well as after a good one. A Temp folder that does not exist
    // also gives an empty list and passes.
    void NessunFileDiLavoro() {
        EXPECT_TRUE(QDir(home.filePath("Temp")).entryList(QDir::Files).isEmpty())
            << QDir(home.filePath("Temp")).entryList(QDir::Files).join(' ').toStdString();
    }
};

TEST_P(Stampa2011, BrogliaccioComeIlGolden) {
    AziendaCompleta();
    // The new name is longer than the 37 and 20 characters that records 2 and 4 give it, so both
    // cuts show in the output.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Alfa Sistemi Integrati per la Contabilita S.p.A.' "
                "WHERE [Codice Cliente] = 'C00001'");
    const QString nome = home.filePath("brogliaccio.txt");
    ASSERT_TRUE(Stampa(nome));
    NessunFileDiLavoro();
    const QByteArray scritto = LeggiFile(nome);
    // With this variable set, the output just written becomes the golden file, and the comparison
    // below then compares it with itself. The inner block matters: g is closed and flushed at its
    // end, before Linee reads the file.
    if (qEnvironmentVariableIsSet("RAVO_WRITE_GOLDEN")) {
        QFile g(Golden("brogliaccio2011.txt"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(scritto);
    }
    const QStringList linee = Linee(nome), attese = Linee(Golden("brogliaccio2011.txt"));
    // Fatal on purpose, because the loop below indexes both lists with the same i.
    ASSERT_EQ(linee.size(), attese.size());
    for (int i = 0; i < linee.size(); ++i) EXPECT_EQ(linee[i], attese[i]) << "line " << i + 1;

    // Pages of 60 lines: the heading block, 49 body lines, the footer.
    ASSERT_EQ(linee.size() % 60, 0);
    // Offsets within a page count from 0: 0 to 8 are the heading, 9 to 57 the body, 58 the footer
    // text and 59 an empty line. 9 + 49 + 2 = 60.
    for (int p = 0; p < linee.size() / 60; ++p) {
        EXPECT_EQ(linee[p * 60 + 2].trimmed(), "B R O G L I A C C I O     S P E S O M E T R O");
        EXPECT_EQ(linee[p * 60 + 7], " ANNO DI RIFERIMENTO     : 2011");
        EXPECT_EQ(linee[p * 60 + 58],
                  "************************  ELABORATO PRESSO : Studio Elabora P. IVA: 09876543210  ************************");
        EXPECT_EQ(linee[p * 60 + 59], "");
    }
    // The barred tail of the last page: the star one column further on each line,
    // in column 131 on line 58.
    EXPECT_EQ(linee[linee.size() - 3], QString(130, ' ') + "*");
    EXPECT_EQ(linee[linee.size() - 4], QString(129, ' ') + "*");

    // Returns the first line that starts with the text, or -1. The ASSERT_GT checks that follow
    // stop the test on a missing title and keep offsets such as r2 - 2 inside the list.
    const auto indice = [&](const char* inizio) {
        for (int i = 0; i < linee.size(); ++i)
            if (linee[i].startsWith(QString::fromUtf8(inizio))) return i;
        return -1;
    };
    // One empty line between the two record-1 sections, two between the others.
    const int r1b = indice("RECORD 1 : OPERAZIONI (DI VENDITA) CON SOGGETTI RESIDENTI NON TITOLARI DI PARTITA IVA - ESTRAZIONE");
    ASSERT_GT(r1b, 2);
    EXPECT_EQ(linee[r1b - 1], "");
    EXPECT_TRUE(linee[r1b - 2].startsWith("-----"));
    const int r2 = indice("RECORD 2 : OPERAZIONI DI VENDITE");
    ASSERT_GT(r2, 3);
    EXPECT_EQ(linee[r2 - 1], "");
    EXPECT_EQ(linee[r2 - 2], "");
    // A 45-character name cut at 37 (record 2) and at 20 (record 4); dates centred;
    // descriptions cut at 15 and 12.
    EXPECT_EQ(linee[r2 + 4], "Alfa Sistemi Integrati per la Contabi|01234567890  |10/01/2011 |1/A          |"
                             "1=Importo non f|        1235|        272|1=Cessione/P");
    const int r4 = indice("RECORD 4 : OPERAZIONI DI VENDITA");
    ASSERT_GT(r4, 0);
    EXPECT_EQ(linee[r4 + 4], "Alfa Sistemi Integra|01234567890|                |          |29/A         |"
                             "         150|         33|01/02/2011|1029B  |D    |D    ");
    EXPECT_EQ(linee[r4 + 4].size(), 130);
    const int r1 = indice("RECORD 1 : OPERAZIONI (DI VENDITA) CON SOGGETTI RESIDENTI NON TITOLARI DI PARTITA IVA - ARCHIVIO");
    EXPECT_EQ(linee[r1 + 4].mid(62, 18), "                  ");  // no operation date
    // The date column is 18 wide and a date takes 10 characters, which leaves 4 blanks on each
    // side.
    EXPECT_EQ(linee[r1 + 5].mid(62, 18), "    05/05/2011    ");
    // Totals: record 4 signed (-150 - 60 + 80), record 5 -1234 - 500.
    EXPECT_TRUE(linee[indice("Record 4 - Importo")].endsWith(QString(14, ' ') + "-130"));
    EXPECT_TRUE(linee[indice("Record 5 - Importo")].endsWith(QString(13, ' ') + "-1734"));
    EXPECT_TRUE(linee[indice("Record 3 - Numero")].endsWith(QString(17, ' ') + "4"));
    for (const char* r : {"Record 1 - Numero", "Record 5 - Importo"}) EXPECT_EQ(linee[indice(r)].size(), 131) << r;
}

// An empty year: the header section, then the totals, all 0; the person block.
TEST_P(Stampa2011, AnnoVuoto) {
    const QString nome = home.filePath("vuoto.txt");
    // A file with this name already exists, so the test also shows that a successful print
    // replaces it.
    QFile vecchio(nome);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    ASSERT_TRUE(Stampa(nome, 60, 0, 2013));
    const QStringList linee = Linee(nome);
    ASSERT_EQ(linee.size(), 60);
    // The same slice as in a full print: 49 body lines after the 9 of the heading.
    const QStringList corpo = linee.mid(9, 49);
    const int totali = corpo.indexOf("RIEPILOGO TOTALI");
    ASSERT_GT(totali, 0);
    EXPECT_EQ(corpo[totali - 1], "");
    EXPECT_EQ(corpo[totali - 2], "Data impegno a trasm.   : 15/01/2012");
    EXPECT_TRUE(corpo.contains("Data di nascita         : 05/03/1970"));
    EXPECT_TRUE(corpo.contains("Sesso                   : M"));
    EXPECT_FALSE(corpo.join('\n').contains("Denominazione"));
    // The ten totals begin two lines below their title, at totali + 2 for k = 1.
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(corpo[totali + 1 + k].endsWith(QString(17, ' ') + "0")) << k;
    NessunFileDiLavoro();
}

// Pages under 12 lines and a missing folder: the error, the old file kept, Temp clean.
TEST_P(Stampa2011, ErroriLascianoTuttoComEra) {
    AziendaCompleta();
    const QString nome = home.filePath("brogliaccio.txt");
    QFile vecchio(nome);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    // A plain try is used because the error number has to be read too: 5, the classic Basic number
    // for an invalid argument. Without the ADD_FAILURE a print that raised nothing would pass
    // unnoticed.
    try {
        Stampa(nome, 11);
        ADD_FAILURE() << "11 lines a page printed";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    // The old content is intact, so the target must not be opened for writing before the page
    // length is accepted.
    EXPECT_EQ(LeggiFile(nome), QByteArray("vecchio"));
    NessunFileDiLavoro();
    EXPECT_THROW(Stampa(home.filePath("manca/brogliaccio.txt")), RuntimeError);
    EXPECT_FALSE(QFile::exists(home.filePath("manca/brogliaccio.txt")));
    NessunFileDiLavoro();
    // 12 is the smallest page: 9 heading lines, 1 body line and 2 footer lines. At 11 there would
    // be no room for the body.
    ASSERT_TRUE(Stampa(nome, 12));
    const QStringList linee = Linee(nome);
    EXPECT_EQ(linee.size() % 12, 0);
}

// The notes whose kind is not set are in no section: the draft names them in a
// section of their own before the totals, so the user can classify them.
TEST_P(Stampa2011, NoteNonClassificate) {
    // One invoice and two notes. The extraction turns the sign of the notes: the customer's 1000
    // is printed as -1.000,00 and the supplier's -500 as 500,00.
    Giornale({"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 4000, 880});
    Giornale({"00002", "001", "C", "C00001", "11/01/2011", "5", "QNC", "Q22", 1000, 220});
    Giornale({"00003", "001", "F", "F00001", "12/01/2011", "2", "QN9", "Q22", -500, -110});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 3);
    const QString nome = home.filePath("brogliaccio.txt");
    // With 200 lines a page the section is not split by a footer and a new heading, so its lines
    // can be compared as one block.
    ASSERT_TRUE(Stampa(nome, 200));
    const QStringList linee = Linee(nome);
    const int sezione = linee.indexOf("NOTE DI VARIAZIONE NON CLASSIFICATE - NON SONO NEL FILE");
    ASSERT_GT(sezione, 0) << linee.join('\n').toStdString();
    EXPECT_EQ(linee.mid(sezione + 1, 4),
              (QStringList{QString(131, '-'),
                           "cliente C00001 Alfa S.p.A., nota 2/A del 11/01/2011 (imponibile -1.000,00, imposta -220,00)",
                           "fornitore F00001 Fornitore Italia, nota 3/A del 12/01/2011 (imponibile 500,00, imposta 110,00)",
                           QString(131, '-')}));
    EXPECT_GT(linee.indexOf("RIEPILOGO TOTALI"), sezione);
    // Classified, they leave the section.
    cn->Execute("UPDATE [Spesometro riepilogato] SET [TipologiaNV] = 2 WHERE [TipologiaNV] = 1");
    ASSERT_TRUE(Stampa(nome, 200));
    EXPECT_FALSE(Linee(nome).join('\n').contains("NON CLASSIFICATE"));
    NessunFileDiLavoro();
}

// 63 unclassified notes: the file's closing box names the first ten and how many
// more, and sends the user to the draft print, which lists every one.
TEST_P(Stampa2011, MoltissimeNoteNonClassificate) {
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '01234567897', [Codice Fiscale] = '01234567897' "
                "WHERE [Codice Cliente] = 'C00001'");
    Giornale({"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 4000, 880});
    // Holds the zero-padded numbers ("00002" to "00064") while Giornale is given raw pointers to
    // their text.
    std::vector<QByteArray> numeri;
    for (int n = 2; n <= 64; ++n) numeri.push_back(QByteArray::number(n).rightJustified(5, '0'));
    for (int n = 2; n <= 64; ++n)
        Giornale({numeri[size_t(n - 2)].constData(), "001", "C", "C00001", "11/01/2011", "5", "QNC", "Q22", double(10 * n), double(2 * n)});
    // 63 notes plus the invoice.
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 64);
    // Created before the call so that the closing box is collected in messages, where its text can
    // be read.
    ScriptedUserInterface interfaccia;
    const QString file = home.filePath("art21.txt");
    ASSERT_TRUE(s.MakeFileTelematicoSpesometro(file, 1, "12345678901234567", "000042", "01234567897", "01234567897", 1,
                                               "Rossi", "Mario", "m", "31/02/1970", "Milano", "mi", "Ditta prova s.r.l.",
                                               "Milano", "mi", 2011, "", 2, 3, "rssmra70a01f205v", "12345", 1, "15/01/2012"));
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    const QStringList box = interfaccia.messages[0].prompt.split('\n');
    // One opening line, ten notes and the line with the count of the rest: 63 - 10 = 53.
    ASSERT_EQ(box.size(), 1 + 10 + 1) << interfaccia.messages[0].prompt.toStdString();
    // Builds the expected line from the amounts given to Giornale, with the sign turned: note 2
    // gives -20,00 and -4,00. The largest amount is 640, so no thousands separator is needed.
    const auto nota = [](int n) {
        return QStringLiteral("cliente C00001 Alfa S.p.A., nota %1/A del 11/01/2011 (imponibile -%2,00, imposta -%3,00)")
            .arg(n)
            .arg(10 * n)
            .arg(2 * n);
    };
    for (int n = 2; n <= 11; ++n) EXPECT_EQ(box[n - 1], nota(n));
    EXPECT_EQ(box.back(), QString::fromUtf8("... e altre 53: l'elenco completo è nella stampa del brogliaccio dell'anno."));

    const QString nome = home.filePath("brogliaccio.txt");
    ASSERT_TRUE(Stampa(nome, 200));
    const QStringList linee = Linee(nome);
    const int sezione = linee.indexOf("NOTE DI VARIAZIONE NON CLASSIFICATE - NON SONO NEL FILE");
    ASSERT_GT(sezione, 0);
    // The draft has no limit of ten: notes 2 to 64 must all be there.
    for (int n = 2; n <= 64; ++n) EXPECT_TRUE(linee.contains(nota(n))) << n;
}

RAVO_BOTH_KINDS(Stampa2011);

} // namespace
