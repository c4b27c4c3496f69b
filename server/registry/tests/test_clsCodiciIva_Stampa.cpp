// The VAT-code list print: the detail line column by column, the heading and
// closing lines, the pages and their barring, and the refusals, on both kinds.
#include "RegistryFixture.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace {

struct BarraRegistrata : modRavoServer::BarraStato {
    QStringList testi;
    void MsgBar(const QString& rsMsg, int rPauseFlag) override {
        EXPECT_EQ(rPauseFlag, 0);
        // Kept in order, so a test can check both the texts and how many calls the print made.
        testi << rsMsg;
    }
};

// The company's fiscal data as clsAnagraficaAzienda gives them back.
struct AziendaFinta : FonteDatiFiscali {
    // The blanks around the address are there to be trimmed: the heading must show "Via Roma 1 -
    // 20100 Milano(MI)".
    QString nome = "ROSSI COMMERCIO SRL", indirizzo = "  Via Roma 1  ", cap = "20100", citta = "Milano",
            provincia = "MI", piva = "01234567890";
    // The print has to pick the right outputs by position. The warehouse address and the personal
    // fiscal code differ from the values expected in the heading, so a swapped argument shows up
    // in the company line.
    bool GetDatiFiscaliAzienda(Variant& rs, Variant& ie, Variant& ce, Variant& le, Variant& pe, Variant& id,
                               Variant& cd, Variant& ld, Variant& pd, Variant& cf, Variant& pi) override {
        rs = Variant(nome);
        ie = Variant("Via del Magazzino 99");
        ce = Variant("20019");
        le = Variant("Settimo Milanese");
        pe = Variant("MI");
        id = Variant(indirizzo);
        cd = Variant(cap);
        ld = Variant(citta);
        pd = Variant(provincia);
        cf = Variant("RSSMRA80A01F205X");
        pi = Variant(piva);
        return true;
    }
};

QString Spazi(int n) { return QString(n, QLatin1Char(' ')); }

// 105 characters long; the date, the page number and the closing signs add 26, which makes the 131
// of the heading lines.
const QString kTitolo = "===" + Spazi(35) + "S T A M P A   C O D I C I  I V A" + Spazi(29) + "Data: ";
const QString kColonne = "C.IVA Descrizione            Aliquota %Indetr.  Art.8 Fat.Es. Altre.Es. Escl.Sp. "
                         "Tipo operaz spesom.       Tipo operaz. B.L.       ";

class StampaCodiciIva : public RegistryDb {
protected:
    clsCodiciIva iva;
    BarraRegistrata barra;
    AziendaFinta azienda;
    QTemporaryDir home;
    QByteArray vecchiaHome;

    void SetUp() override {
        RegistryDb::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that method, so it has to
        // be checked here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        iva.cn = cn;
        // Saved before it is overwritten, because the variable belongs to the whole process and
        // later tests would otherwise inherit a deleted folder.
        vecchiaHome = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", home.path().toUtf8());
    }
    void TearDown() override {
        // qgetenv gives an empty array for an unset variable, so an empty saved value is put back
        // by unsetting.
        if (vecchiaHome.isEmpty()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", vecchiaHome);
        RegistryDb::TearDown();
    }
    QString Uscita() const { return home.filePath("stampa.txt"); }
    void Stampa(const Variant& data = Variant("31/12/2024"), const Variant& righe = Variant(60)) {
        iva.StampaCodiciIVA(barra, azienda, Variant("STUDIO BIANCHI"), Variant("09876543210"), Uscita(), data, righe);
    }
    // Reads in binary mode so that the CRLF pairs stay visible. The last pair is cut before
    // splitting, otherwise a 12-line page would give 13 entries. A file that can't be opened gives
    // an empty list, which the size checks then catch.
    QStringList Righe() const {
        QFile f(Uscita());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString t = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(t.endsWith("\r\n"));
        t.chop(2);
        return t.split("\r\n");
    }
    // The work files left in the program folder's Temp.
    QStringList FileDiLavoro() const { return QDir(home.filePath("Temp")).entryList(QDir::Files); }
    // The text goes into VALUES as it is: ten values in the order of the columns below, with the
    // caller quoting the texts. [Flag Fatture Esenti] is given as text, '0' or '1', the other
    // flags as numbers.
    void Inserisci(const QString& valori) {
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], [Percentuale "
                    "indetraibilità], [Flag Articolo 8], [Flag Fatture Esenti], [Flag Altre Esenzioni], [Tipo "
                    "operazione spesometro], [Tipo allegato clifor], [Tipo operazione black list]) VALUES (" +
                    valori + ")");
    }
};

TEST_P(StampaCodiciIva, OneCodePage) {
    // Twelve lines are 8 of heading, 1 code, 2 barred lines and 1 closing line, so this is the
    // smallest page that shows both bars.
    Inserisci("'022', 'Iva 22%', 22, 0, 0, '0', 0, 0, 0, 0");
    Stampa(Variant("31/12/2024"), Variant(12));
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 12);
    // Built from column widths, with the gaps written apart: 5 for the code, 20 description, 8
    // rate, 10 percentage, 6, 6, 7 and 6 for the four flags, 25 for each of the two operation
    // types.
    const QString dettaglio = "022  " + Spazi(1) + "Iva 22%" + Spazi(13) + Spazi(1) + "   22,00" + Spazi(1) +
                              "      0,00" + Spazi(1) + "    No" + Spazi(1) + "    No" + Spazi(1) + "     No" +
                              Spazi(3) + "    No" + Spazi(4) + "Non defin." + Spazi(15) + Spazi(1) + "Non definito" +
                              Spazi(13);
    // One more than the 131 of the heading; here the extra character is trailing padding.
    ASSERT_EQ(dettaglio.size(), 132);
    // 8 + 40 + 1 + 62 + 9 + 11 characters make 131, so the name and the address keep their padding
    // even when short.
    const QString ditta = "DITTA : " + QString("ROSSI COMMERCIO SRL").leftJustified(40) + " " +
                          QString("Via Roma 1 - 20100 Milano(MI)").leftJustified(62) + " P.IVA : 01234567890";
    const QStringList attese = {
        "",
        "",
        ditta,
        QString(131, '='),
        kTitolo + "31/12/24    Pag:     1 ===",
        QString(131, '='),
        kColonne,
        QString(131, '-'),
        dettaglio,
        Spazi(129) + "*",
        Spazi(130) + "*",
        "****************** STAMPA ELABORATA PRESSO : STUDIO BIANCHI P. IVA: 09876543210  ************************",
    };
    for (int i = 0; i < attese.size(); ++i) EXPECT_EQ(r[i], attese[i]) << "line " << i;
    for (int i : {2, 3, 4, 6, 7, 10}) EXPECT_EQ(r[i].size(), 131) << "line " << i;

    // One message for each code, with 022 shown as "02.2." and padded, then the closing message.
    EXPECT_EQ(barra.testi, QStringList({"02.2.    ", "Operazione completata"}));
    EXPECT_TRUE(FileDiLavoro().isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(StampaCodiciIva, DetailColumns) {
    struct Caso { const char* nome; QString valori; QString attesa; };
    // In the last case 1234.567 becomes "1.234,57", which fills its 8 characters, and the
    // description stops at "Aliquota ridotta del", exactly 20.
    const Caso casi[] = {
        {"flags set, spesometro excluded, last positions",
         "'910', 'Iva 10% indetraibile', 10, 100, 1, '1', 1, 1, 5, 7",
         "910   Iva 10% indetraibile    10,00     100,00     Si     Si      Si       Si    Impon. compr. imposta     "
         "Non sogg. relat. servizi "},
        {"Null values, positions without text print blank",
         "'X1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 9, 12",
         "X1   " + Spazi(1) + Spazi(20) + Spazi(1) + "    0,00" + Spazi(1) + "      0,00" + Spazi(1) + "    No" +
             Spazi(1) + "    No" + Spazi(1) + "     No" + Spazi(3) + "    No" + Spazi(4) + Spazi(25) + Spazi(1) +
             Spazi(25)},
        {"texts longer than their column are cut, decimals rounded",
         "'004', 'Aliquota ridotta del quattro', 1234.567, 12.5, 0, '0', 0, 2, 4, 2",
         "004   Aliquota ridotta del 1.234,57      12,50     No     No      No       Si    Impon.IVA non esp.in ft.  "
         "Imponibile relativo servi"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one table; a row left from the previous case would add a second page.
        cn->Execute("DELETE FROM [Codici Iva]");
        Inserisci(c.valori);
        Stampa(Variant("31/12/2024"), Variant(10));
        const QStringList r = Righe();
        ASSERT_EQ(r.size(), 10);
        // Checks the expected text itself, so a miscounted blank in the table is told apart from a
        // wrong print.
        EXPECT_EQ(c.attesa.size(), 132);
        EXPECT_EQ(r[8], c.attesa);
    }
}

// A page of 60 lines holds 60 - 8 - 1 = 51 codes, so 100 codes split into 51 and 49. The full
// first page gets no bars; the second has two free lines left and both are barred.
TEST_P(StampaCodiciIva, PagesBarsAndNumbers) {
    // Zero-padded to three digits, so that the text order of the codes is also their numeric
    // order.
    for (int i = 0; i < 100; ++i)
        Inserisci(QStringLiteral("'%1', 'Codice %2', 22, 0, 0, '0', 0, 0, 1, 0").arg(i, 3, 10, QLatin1Char('0')).arg(i));
    Stampa(Variant("31/02/2024"), Variant(60)); // not a date: today's
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 120);
    const QString oggi = QDate::currentDate().toString("dd/MM/yy");
    const QString chiusura =
        "****************** STAMPA ELABORATA PRESSO : STUDIO BIANCHI P. IVA: 09876543210  ************************";
    for (int pagina = 0; pagina < 2; ++pagina) {
        SCOPED_TRACE(pagina);
        const int o = pagina * 60;
        EXPECT_EQ(r[o], "");
        EXPECT_EQ(r[o + 1], "");
        EXPECT_TRUE(r[o + 2].startsWith("DITTA : "));
        EXPECT_EQ(r[o + 4], kTitolo + oggi + QStringLiteral("    Pag:     %1 ===").arg(pagina + 1));
        EXPECT_EQ(r[o + 6], kColonne);
        EXPECT_EQ(r[o + 7], QString(131, '-'));
        EXPECT_EQ(r[o + 59], chiusura);
    }
    // Page 1: codes 000 to 050; page 2: 051 to 099, then two barred lines.
    for (int i = 0; i < 51; ++i) EXPECT_TRUE(r[8 + i].startsWith(QStringLiteral("%1 ").arg(i, 3, 10, QLatin1Char('0')))) << i;
    for (int i = 0; i < 49; ++i)
        EXPECT_TRUE(r[68 + i].startsWith(QStringLiteral("%1 ").arg(51 + i, 3, 10, QLatin1Char('0')))) << i;
    EXPECT_EQ(r[117], Spazi(129) + "*");
    EXPECT_EQ(r[118], Spazi(130) + "*");
    // One message for each of the 100 codes plus the closing one, with nothing added at the page
    // change.
    EXPECT_EQ(barra.testi.size(), 101);
    EXPECT_TRUE(FileDiLavoro().isEmpty());
}

// An empty table is not an error for the caller: the user gets one warning and one beep, and the
// print returns before touching the destination or the bar.
TEST_P(StampaCodiciIva, EmptyTableWarnsAndWritesNothing) {
    Stampa();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Nessun dato da stampare.");
    EXPECT_EQ(ui.messages[0].title, "Stampa codici IVA.");
    EXPECT_EQ(ui.messages[0].style, vbExclamation + vbOKOnly);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_FALSE(QFile::exists(Uscita()));
    EXPECT_TRUE(FileDiLavoro().isEmpty());
    EXPECT_TRUE(barra.testi.isEmpty());
}

TEST_P(StampaCodiciIva, RefusalsAndFailuresLeaveNoWorkFile) {
    // With a row present, the empty-table warning can't be what stops the prints below.
    Inserisci("'022', 'Iva 22%', 22, 0, 0, '0', 0, 0, 0, 0");
    // Fewer than ten lines leave no room for a code under the heading.
    for (const Variant& righe : {Variant(9), Variant(3), Variant("abc"), Variant::null()}) {
        SCOPED_TRACE(T(righe).toStdString());
        // The type of exception is left open; what counts is that the call throws and leaves no
        // output.
        try {
            Stampa(Variant("31/12/2024"), righe);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(QFile::exists(Uscita()));
        EXPECT_TRUE(barra.testi.isEmpty());
    }
    // A destination that cannot be written: the error reaches the caller and the
    // work file is gone all the same.
    EXPECT_THROW(iva.StampaCodiciIVA(barra, azienda, Variant("A"), Variant("B"),
                                     home.filePath("manca/stampa.txt"), Variant(), Variant(60)),
                 RuntimeError);
    // Also covers the four refused line counts above, since they used the same Temp folder.
    EXPECT_TRUE(FileDiLavoro().isEmpty());

    // Ten lines: one code per page.
    Inserisci("'004', 'Iva 4%', 4, 0, 0, '0', 0, 0, 0, 0");
    Stampa(Variant("01/02/2025"), Variant(10));
    const QStringList r = Righe();
    ASSERT_EQ(r.size(), 20);
    EXPECT_TRUE(r[8].startsWith("004 "));
    EXPECT_TRUE(r[18].startsWith("022 "));
    EXPECT_TRUE(r[14].endsWith("Data: 01/02/25    Pag:     2 ==="));
}

// The work folder's disk full: the body's work file refused names the cause, the
// print stops before anything is paged, and the old print stays as it was.
TEST_P(StampaCodiciIva, DiscoPienoNelleCartelleDiLavoro) {
    Inserisci("'022', 'Iva 22%', 22, 0, 0, '0', 0, 0, 0, 0");
    {
        // The inner block closes the file, so yesterday's text is on disk before the print starts.
        QFile f(Uscita());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stampa di ieri");
    }
    QDir(home.path()).mkpath("Temp");
    // Stays in force until the call with -1, which comes after the catch so that the error path
    // resets it too.
    ScritturaFile::ProvaDiscoPieno(0, home.filePath("Temp"));
    QString errore;
    try {
        Stampa();
    } catch (const RuntimeError& e) {
        errore = e.Description();
    }
    ScritturaFile::ProvaDiscoPieno(-1);
    // Only the start and the end are compared, as the middle of the work file's name isn't fixed
    // here. If nothing was thrown, errore is empty and this fails.
    EXPECT_TRUE(errore.startsWith("Impossibile scrivere il file " + home.filePath("Temp/StamCIVA_")) &&
                errore.endsWith(": disco pieno, liberare spazio e riprovare."))
        << errore.toStdString();
    QFile f(Uscita());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "stampa di ieri");
    EXPECT_TRUE(FileDiLavoro().isEmpty());
}

RAVO_BOTH_KINDS(StampaCodiciIva);

// Over a new company's standard VAT codes: pages 131 columns wide.
class StampaCodiciIvaStandard : public DbTest {};

TEST_P(StampaCodiciIvaStandard, StandardCodesFitTheWidth) {
    QTemporaryDir home;
    const QByteArray vecchia = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", home.path().toUtf8());
    ScriptedUserInterface ui;
    clsCodiciIva iva;
    iva.cn = cn;
    BarraRegistrata barra;
    AziendaFinta azienda;
    azienda.nome = "UNA RAGIONE SOCIALE PIU LUNGA DI QUARANTA CARATTERI";
    const QString uscita = home.filePath("civa.txt");
    iva.StampaCodiciIVA(barra, azienda, Variant("STUDIO"), Variant("1"), uscita, Variant(), Variant(66));
    // Put back before the first ASSERT, which would leave the test at once and skip it.
    if (vecchia.isEmpty()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", vecchia);

    QFile f(uscita);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList r = QString::fromUtf8(f.readAll()).split("\r\n");
    const long codici = vb::CLng(cn->Scalar("SELECT count(*) FROM [Codici Iva]"));
    ASSERT_GT(codici, 0);
    // One message for each code and the closing one.
    EXPECT_EQ(barra.testi.size(), codici + 1);
    int dettagli = 0;
    for (int i = 0; i < r.size(); ++i) {
        // Measured without trailing blanks, because a detail line is padded to 132.
        EXPECT_LE(vb::RTrim(Variant(r[i])).size(), 131) << "line " << i;
        if (i % 66 >= 2 && i % 66 <= 7) {
            EXPECT_EQ(r[i].size(), 131) << "line " << i;
        }
        if (i % 66 >= 8 && i % 66 < 65 && !r[i].trimmed().startsWith('*') && !r[i].trimmed().isEmpty()) ++dettagli;
    }
    EXPECT_EQ(dettagli, codici);
    EXPECT_TRUE(r[2].startsWith("DITTA : UNA RAGIONE SOCIALE PIU LUNGA DI QUARANT Via Roma 1"));
}

RAVO_BOTH_KINDS(StampaCodiciIvaStandard);

} // namespace
