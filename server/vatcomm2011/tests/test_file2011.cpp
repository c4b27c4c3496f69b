// The telematic file of a small company: every record kind of both directions,
// checked position by position and byte for byte against a golden file; the
// refusals that leave an older file as it was.
#include "Spesometro2011Fixture.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace ravo;
using namespace ravo::test;

QString CartellaGolden() { return CartellaGoldenDi(__FILE__); }

class File2011 : public Spesometro2011Db {
protected:
    QTemporaryDir dir;
    QByteArray home;

    // The program folder a temporary one: the list of cut texts goes to its Temp.
    void SetUp() override {
        home = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", dir.filePath("dati").toUtf8());
        Spesometro2011Db::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The file refuses an Italian VAT number without its check digit.
        for (const auto& [archivio, codice, pi] : {std::tuple{"Clienti", "C00001", "01234567897"},
                                                   std::tuple{"Clienti", "C00009", "22222222220"},
                                                   std::tuple{"Fornitori", "F00001", "33333333335"}})
            cn->Execute(QStringLiteral("UPDATE [Anagrafica %1] SET [Partita Iva] = ?, [Codice Fiscale] = CASE WHEN "
                                       "[Codice Fiscale] = [Partita Iva] THEN ? ELSE [Codice Fiscale] END "
                                       "WHERE [Codice Cliente] = ?")
                            .arg(QLatin1String(archivio)),
                        {Variant(pi), Variant(pi), Variant(codice)});
    }

    void TearDown() override {
        Spesometro2011Db::TearDown();
        qputenv("RAVO_HOME", home);
    }

    bool Scrivi(const QString& nome, qint16 tipologia = 1, qint16 tipo = 1, const Variant& denominazione = "Ditta prova s.r.l.",
                const Variant& cf = "01234567897", const Variant& caf = "12345", const Variant& anno = 2011,
                const Variant& protocollo = "12345678901234567") {
        return s.MakeFileTelematicoSpesometro(nome, tipologia, protocollo, "000042", cf, "01234567897", tipo, "Rossi",
                                              "Mario", "m", "31/02/1970", "Milano", "mi", denominazione, "Milano", "mi",
                                              anno, "", 2, 3, "rssmra70a01f205v", caf, 1, "15/01/2012");
    }
};

QStringList Linee(const QByteArray& dati) {
    QStringList out;
    for (const QByteArray& l : dati.split('\n'))
        if (!l.isEmpty()) out << QString::fromLatin1(l);
    return out;
}
QString Pos(const QString& linea, int dal, int al) { return linea.mid(dal - 1, al - dal + 1); }

TEST_P(File2011, OgniRecordAlSuoPosto) {
    AziendaCompleta();
    const QString nome = dir.filePath("art21.txt");
    ASSERT_TRUE(Scrivi(nome));
    const QByteArray dati = LeggiFile(nome);
    const QStringList linee = Linee(dati);
    QString tipi;
    for (const QString& l : linee) {
        EXPECT_EQ(l.size(), 1799) << l.left(1).toStdString();  // 1,798 and the CR
        EXPECT_TRUE(l.endsWith("A\r")) << l.left(1).toStdString();
        tipi += l.left(1);
    }
    EXPECT_EQ(dati.size(), linee.size() * 1800);
    EXPECT_EQ(tipi, "0111223333444559");
    const auto L = [](const char* t, int n) { return QString::fromUtf8(t).leftJustified(n, ' ', true); };
    const QString nomeLungo = "TITANO S.A. CON UN NOME MOLTO LUNGO CHE SUPERA I SESSANTA CARATTERI";
    struct Caso {
        int linea, dal, al;
        QString atteso;
    };
    const Caso casi[] = {
        {0, 1, 32, "0ART21471" + L("12345678901234567", 17) + "000042"},
        {0, 33, 59, L("01234567897", 16) + "01234567897"},
        {0, 60, 161, L("DITTA PROVA S.R.L.", 60) + L("MILANO", 40) + "MI"},
        {0, 162, 256, L("", 95)},
        {0, 257, 299, "2011 00010001RSSMRA70A01F205V12345115012012"},
        // record 1: manual rows by tax code (payment mode Null is 1), then the invoice to a private person
        {1, 1, 35, "1" + L("33333333335", 16) + "000000001000004000"},
        {2, 1, 35, "1RSSNNA70A41Z133Y050520113000003600"},
        {3, 1, 35, "1RSSNNA70A41Z133Y110120111000003660"},
        // record 2: 1234.60 is 1235, 4000.50 is 4001, a number without series
        {4, 1, 56, "20123456789710012011" + L("1/A", 15) + "1000001235000000272" + "1 "},
        {5, 1, 56, "23333333333513012011" + L("4", 15) + "1000004001000000880" + "2 "},
        // record 3, kind 2: the person half blank, the name cut at 60
        {6, 1, 98, "3" + L("", 97)},
        {6, 99, 241, nomeLungo.left(60) + L("BORGO", 40) + "037" + L("CONTRADA 5", 40)},
        {6, 242, 285, "12012011" + L("3/A", 15) + "1000005000000000000" + "1 "},
        // kind 3 without a birth date, born abroad; a row saved by hand has no registration date
        {7, 2, 98, L("MÜLLER", 24) + L("HANS", 20) + "00000000" + L("WIEN", 40) + "EE028"},
        {7, 99, 241, L("", 143)},
        {7, 242, 285, "00000000" + L("27/B", 15) + "1000003100000000000" + "0 "},
        {8, 99, 241, L("FORNITORE TITANO", 60) + L("SERRAVALLE", 40) + "037" + L("STRADA 9", 40)},
        {8, 284, 285, "2 "},
        // kind 4: both halves, the seat's country and the domicile's apart
        {9, 2, 98, L("VEREIN", 24) + L("KULTUR", 20) + "04051980" + L("GRAZ", 40) + "EE028"},
        {9, 99, 241, L("ASSOCIAZIONE ESTERA", 60) + L("BORGO", 40) + "037" + L("PIAZZA 1", 40)},
        {9, 242, 285, "00000000" + L("28", 15) + "1000003200000000000" + "2 "},
        // record 4: amounts without sign, VAT number or tax code
        {10, 1, 95, "4" + L("01234567897", 27) + "00000000" + L("29/A", 15) + "000000150000000033" + "01022011" +
                        L("1029/B", 15) + "DD "},
        {11, 1, 29, "4" + L("", 11) + "RSSNNA70A41Z133Y0"},
        {11, 52, 69, "000000060000000013"},
        {12, 2, 12, "33333333335"},
        {12, 52, 95, "000000080000000018" + QString("01022011") + L("1031/B", 15) + "CC "},
        // record 5: -1234.40 is 1234; a note without the invoice's date and a Null direction
        {13, 1, 98, "5" + L("", 97)},
        {13, 250, 308, L("32/A", 15) + "000001234000000000" + "01022011" + L("1032/B", 15) + "DD "},
        {14, 250, 308, L("33", 15) + "000000500000000000" + "00000000" + L("1033/B", 15) + "D  "},
        {15, 1, 9, "9ART21471"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Pos(linee.value(c.linea), c.dal, c.al), c.atteso)
            << "line " << c.linea << " " << c.dal << "-" << c.al;
    EXPECT_EQ(linee.front().mid(1), linee.back().mid(1));
    // Byte for byte.
    EXPECT_EQ(dati, LeggiFile(CartellaGolden() + "/art21.txt"));
    if (qEnvironmentVariableIsSet("RAVO_WRITE_GOLDEN")) {
        QFile g(CartellaGolden() + "/art21.txt");
        if (g.open(QIODevice::WriteOnly)) g.write(dati);
    }
}

// The invoice number of record 2 (positions 21-35): number and series, the series
// after a slash in capitals, blank or missing series left out, cut at 15.
TEST_P(File2011, NumeroDellaFattura) {
    struct Caso {
        int numero;
        const char* serie;  // nullptr: Null
        const char* atteso;
    };
    const Caso casi[] = {{1, "b", "1/B"},       {28, "  ", "28"},   {-5, "A", "-5/A"},
                         {123456789, "ABCDEFGHIJ", "123456789/ABCDE"}, {7, "è", "7/È"},
                         {8, " x ", "8/X"},     {9, nullptr, "9"},  {0, "", "0"},
                         {2147483647, "Z", "2147483647/Z"},
                         // Measured after upper case: "ß" is written "SS", 16 characters.
                         {2147483646, "ABC\u00DF", "2147483646/ABCS"}};
    for (const Caso& c : casi) {
        Salva("", 2011, 0, "C", "C00001", 4000, 880, 1, 0, c.numero, "10/03/2011", c.serie ? c.serie : "");
        if (!c.serie) cn->Execute("UPDATE [Spesometro riepilogato] SET [SerieDocumento] = NULL WHERE [NumeroDocumento] = 9");
    }
    const QString nome = dir.filePath("numeri.txt");
    ASSERT_TRUE(Scrivi(nome));
    QStringList numeri;
    for (const QString& l : Linee(LeggiFile(nome)))
        if (l.startsWith('2')) numeri << Pos(l, 21, 35);
    QStringList attesi;
    for (const Caso& c : casi) attesi << QString::fromUtf8(c.atteso).leftJustified(15);
    EXPECT_EQ(numeri, attesi);
    // The one number longer than its field: its first 15 characters, and a line that says so.
    EXPECT_EQ(s.Avvisi, (QStringList{QString::fromUtf8("record 2, cliente Alfa S.p.A., documento 123456789/ABCDE: il campo "
                                                       "'Numero della fattura' ha 20 caratteri: nel file ne sono scritti 15, "
                                                       "la parte esclusa è 'FGHIJ'"),
                                     QString::fromUtf8("record 2, cliente Alfa S.p.A., documento 2147483646/ABCS: il campo "
                                                       "'Numero della fattura' ha 16 caratteri: nel file ne sono scritti 15, "
                                                       "la parte esclusa è 'S'")}));
}

// Header cases: kind of send, natural person, names cut, empty selections.
TEST_P(File2011, IntestazioneESelezioniVuote) {
    const QString nome = dir.filePath("vuoto.txt");
    QFile vecchio(nome);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write(QByteArray(5000, 'x'));
    vecchio.close();
    ASSERT_TRUE(Scrivi(nome, 0, 0, QString(70, 'n'), Variant::null(), "", 2013, "123"));
    const QStringList linee = Linee(LeggiFile(nome));
    ASSERT_EQ(linee.size(), 2);
    const QString& h = linee[0];
    EXPECT_EQ(Pos(h, 9, 32), "0" + QString(23, ' '));
    EXPECT_EQ(Pos(h, 33, 48), QString(16, ' '));
    EXPECT_EQ(Pos(h, 60, 161), QString(102, ' '));
    EXPECT_EQ(Pos(h, 162, 214), "ROSSI                   MARIO               M00000000");
    EXPECT_EQ(Pos(h, 255, 260), "MI2013");
    EXPECT_EQ(Pos(h, 286, 290), "00000");
    EXPECT_EQ(linee[1].left(1), "9");
    EXPECT_EQ(linee[1].mid(1), h.mid(1));

    ASSERT_TRUE(Scrivi(nome, 1, 1, QString(70, 'n'), "RSSMRA85T10A562S", "", 2013, "123"));
    const QString h2 = Linee(LeggiFile(nome)).value(0);
    EXPECT_EQ(Pos(h2, 10, 26), "00000000000000123");
    EXPECT_EQ(Pos(h2, 60, 119), QString(60, 'N'));
    EXPECT_EQ(Pos(h2, 162, 256), QString(95, ' '));
}

// A value the file cannot hold whole refuses it: no file, the older one kept.
TEST_P(File2011, RifiutiLascianoIlFileVecchio) {
    AziendaCompleta();
    const QString nome = dir.filePath("art21.txt");
    ASSERT_TRUE(Scrivi(nome));
    const QByteArray buono = LeggiFile(nome);
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<bool()> scrivi;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"record 2 negativo", [&] { cn->Execute("UPDATE [Spesometro riepilogato] SET [Imponibile] = -3500 WHERE [NumeroRegistrazione] = '00001'"); },
         [&] { return Scrivi(nome); }, "documento 1/A"},
        {"miliardo", [&] { cn->Execute("UPDATE [Spesometro riepilogato] SET [Imponibile] = 1000000000 WHERE [NumeroRegistrazione] = '00001'"); },
         [&] { return Scrivi(nome); }, "Imponibile"},
        {"codice fiscale di 17", [] {}, [&] { return Scrivi(nome, 1, 1, "D", "01234567897123456"); }, "contribuente"},
        {"CAF di 6 cifre", [] {}, [&] { return Scrivi(nome, 1, 1, "D", "01234567897", "123456"); }, "C.A.F."},
        {"carattere fuori 1252", [] {}, [&] { return Scrivi(nome, 1, 1, QString::fromUtf8("Ditta \u0141odz")); }, "Denominazione"},
        {"cartella mancante", [] {}, [&] { return Scrivi(dir.filePath("manca/art21.txt")); }, ""},
    };
    for (const Caso& c : casi) {
        cn->BeginTrans();
        c.prepara();
        try {
            c.scrivi();
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(c.messaggio)) << c.nome << ": " << e.what();
        }
        cn->RollbackTrans();
        EXPECT_EQ(LeggiFile(nome), buono) << c.nome;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("manca/art21.txt")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"art21.txt"}));
}

// Record 4 carries each amount's own direction (positions 93 and 94 apart); record
// 5 carries a non-resident note's VAT without its sign.
TEST_P(File2011, DirezioniENoteDiNonResidenti) {
    Salva("", 2011, 0, "C", "C00001", -100, -22, 0, 2, 41);
    cn->Execute("UPDATE [Spesometro riepilogato] SET [TipoVariazioneImpostaNV] = 'C' WHERE [NumeroDocumento] = 41");
    Salva("", 2011, 2, "C", "C00004", -500, -110, 0, 2, 42);
    const QString nome = dir.filePath("note.txt");
    ASSERT_TRUE(Scrivi(nome));
    const QStringList linee = Linee(LeggiFile(nome));
    ASSERT_EQ(linee.size(), 4);
    EXPECT_EQ(Pos(linee[1], 1, 1), "4");
    EXPECT_EQ(Pos(linee[1], 52, 69), "000000100000000022");
    EXPECT_EQ(Pos(linee[1], 93, 95), "DC ");
    EXPECT_EQ(Pos(linee[2], 1, 1), "5");
    EXPECT_EQ(Pos(linee[2], 250, 308),
              QString("42/A").leftJustified(15) + "000000500000000110" + "01022011" + QString("1042/B").leftJustified(15) +
                  "DD ");
}

// The bad input of the file, one case a row: a character that would split a record
// or that Windows-1252 lacks in a non-resident's name or address, an Italian company
// without a VAT number in record 2 or 4. Each refuses the file naming the field and
// the subject; the older file stays.
TEST_P(File2011, DatiRifiutatiNominanoCampoESoggetto) {
    const QString nome = dir.filePath("art21.txt");
    Salva("", 2011, 2, "C", "C00004", 5000, 0, 0, 0, 43);
    ASSERT_TRUE(Scrivi(nome));
    const QByteArray buono = LeggiFile(nome);
    struct Caso {
        const char* nome;
        const char* colonna;    // of the customers' registry, or nullptr
        QString valore;
        QStringList parole;     // what the message must name
    };
    // The file refused with a message naming every word, the older file kept.
    const auto Rifiutato = [&](const QStringList& parole) {
        try {
            Scrivi(nome);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            for (const QString& p : parole) EXPECT_TRUE(e.Description().contains(p)) << e.Description().toStdString();
        }
        cn->RollbackTrans();
        EXPECT_EQ(LeggiFile(nome), buono);
    };
    const QStringList nomeCampo = {"Ragione sociale", "documento 43/A"};
    const QStringList indirizzoCampo = {"Indirizzo della sede legale", "cliente Titano S.A.", "documento 43/A"};
    const Caso casi[] = {
        {"tabulazione nel nome", "Ragione Sociale", "Titano\tS.A.", nomeCampo + QStringList{"TAB (U+0009)"}},
        {"a capo nel nome", "Ragione Sociale", "Titano\nS.A.", nomeCampo + QStringList{"LF (U+000A)"}},
        {"ritorno nel nome", "Ragione Sociale", "Titano\rS.A.", nomeCampo + QStringList{"CR (U+000D)"}},
        {"L barrata nel nome", "Ragione Sociale", QString::fromUtf8("Titano \u0141"), nomeCampo + QStringList{"U+0141"}},
        {"separatore nel nome", "Ragione Sociale", QString::fromUtf8("Titano\u2028S.A."), nomeCampo + QStringList{"U+2028"}},
        {"tabulazione nell'indirizzo", "Indirizzo", "Contrada\t5", indirizzoCampo + QStringList{"TAB (U+0009)"}},
        {"a capo nell'indirizzo", "Indirizzo", "Contrada\r\n5", indirizzoCampo + QStringList{"CR (U+000D)"}},
        {"L barrata nell'indirizzo", "Indirizzo", QString::fromUtf8("\u0141odz 5"), indirizzoCampo + QStringList{"U+0141"}},
        {"separatore nell'indirizzo", "Indirizzo", QString::fromUtf8("Contrada\u20285"), indirizzoCampo + QStringList{"U+2028"}},
        {"società italiana senza partita IVA (record 2)", nullptr, QString(),
         {"Partita IVA del record 2", "cliente Alfa S.p.A.", "documento 44/A"}},
        {"società italiana senza partita IVA (record 4)", nullptr, QString(),
         {"Partita IVA del record 4", "cliente Alfa S.p.A.", "documento 45/A"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        if (c.colonna)
            cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [%1] = ? WHERE [Codice Cliente] = 'C00004'")
                            .arg(QLatin1String(c.colonna)),
                        {Variant(c.valore)});
        else {
            cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '' WHERE [Codice Cliente] = 'C00001'");
            if (QString::fromUtf8(c.nome).contains("record 2")) Salva("", 2011, 0, "C", "C00001", 4000, 880, 1, 0, 44);
            else Salva("", 2011, 0, "C", "C00001", -100, -22, 0, 2, 45);
        }
        Rifiutato(c.parole);
    }
    // An operation no record takes: an Italian customer of a non-resident kind, a
    // foreign one of a resident kind, one without a country; each refused by name.
    struct Fuori {
        const char* nome;
        int soggetto;
        const char* codice;
        QStringList parole;
    };
    const Fuori fuori[] = {
        {"italiano di tipo 2", 2, "C00001", {"cliente C00001 Alfa S.p.A., documento 47/A", "area 0", "tipo soggetto 2"}},
        {"estero di tipo 0", 0, "C00004", {"cliente C00004 Titano S.A., documento 47/A", "area 2", "tipo soggetto 0"}},
        {"senza paese", 0, "C00007", {"cliente C00007 Senza nazione, documento 47/A", "non ha un paese"}},
    };
    for (const Fuori& f : fuori) {
        SCOPED_TRACE(f.nome);
        cn->BeginTrans();
        Salva("", 2011, f.soggetto, "C", f.codice, 5000, 1100, 0, 0, 47);
        Rifiutato(f.parole);
    }
    // Below the year's threshold it is in no record by rule: no refusal.
    Salva("", 2011, 2, "C", "C00001", 2999, 0, 0, 0, 48);
    EXPECT_TRUE(Scrivi(nome));
    // A private customer (kind 1) has no VAT number to give: record 1, no refusal.
    Salva("", 2011, 1, "C", "C00005", 4000, 880, 1, 0, 46);
    EXPECT_TRUE(Scrivi(nome));
}

// Journal lines whose counterpart no record takes: no registry, no country, a
// country the table lacks, an EU customer of a resident kind, a supplier without a
// country. Each is extracted and the file is refused naming them all with their
// documents and reasons; the older file stays.
TEST_P(File2011, OperazioniCheNessunRecordAccoglie) {
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Nazione], [Tipo soggetto allegati]) VALUES ('C00010', 'Cliente UE', '77777777777', 'ZE', 0)");
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Nazione], [Tipo soggetto allegati]) VALUES ('F00009', 'Fornitore senza paese', "
                "'88888888888', NULL, 0)");
    struct Caso {
        Riga riga;
        const char* atteso;
    };
    const Caso casi[] = {
        {{"00007", "001", "C", "C00007", "16/01/2011", "1", "QFT", "Q22", 4000, 880},
         "cliente C00007 Senza nazione, documento 7/A: l'anagrafica non ha un paese"},
        {{"00008", "001", "C", "C00008", "17/01/2011", "1", "QFT", "Q22", 4000, 880},
         "cliente C00008 Nazione ignota, documento 8/A: il paese XX dell'anagrafica non è nella tabella delle nazioni"},
        {{"00009", "001", "C", "C00077", "18/01/2011", "1", "QFT", "Q22", 4000, 880},
         "cliente C00077, documento 9/A: il soggetto non è nell'anagrafica"},
        {{"00010", "001", "C", "C00010", "19/01/2011", "1", "QFT", "Q22", 4000, 880},
         "cliente C00010 Cliente UE, documento 10/A: il paese dell'anagrafica (area 1) e il tipo soggetto 0 non "
         "concordano"},
        {{"00011", "001", "F", "F00009", "20/01/2011", "2", "QFT", "Q22", 4000, 880},
         "fornitore F00009 Fornitore senza paese, documento 11/A: l'anagrafica non ha un paese"},
    };
    Giornale({"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 4000, 880});
    for (const Caso& c : casi) Giornale(c.riga);
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 6);
    const QString nome = dir.filePath("art21.txt");
    QFile vecchio(nome);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    try {
        Scrivi(nome);
        ADD_FAILURE() << "the file was written";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.Description().startsWith("Operazioni che nessun record del file accoglie (")) << e.what();
        for (const Caso& c : casi) EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.atteso))) << e.what();
    }
    EXPECT_EQ(LeggiFile(nome), QByteArray("vecchio"));
}

// Many operations no record takes: the refusal names the first ones, as high as a
// box holds, then how many more; none is named twice and the file is not written.
TEST_P(File2011, OperazioniSenzaRecordInUnBoxLimitato) {
    const int n = 30;
    for (int i = 0; i < n; ++i) {
        const QString codice = QStringLiteral("C%1").arg(201 + i, 5, 10, QLatin1Char('0'));
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Nazione], [Tipo soggetto allegati]) VALUES (?, ?, '77777777777', NULL, 0)",
                    {Variant(codice), Variant(QStringLiteral("Senza paese %1").arg(i, 2, 10, QLatin1Char('0')))});
        const QByteArray c = codice.toLatin1(), r = QByteArray::number(10 + i).rightJustified(5, '0');
        Giornale({r.constData(), "001", "C", c.constData(), "12/01/2011", "1", "QFT", "Q22", 4000, 880});
    }
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), n);
    const QString nome = dir.filePath("art21.txt");
    QString testo;
    try {
        Scrivi(nome);
        ADD_FAILURE() << "the file was written";
    } catch (const RuntimeError& e) {
        testo = e.Description();
    }
    ASSERT_TRUE(testo.startsWith("Operazioni che nessun record del file accoglie (")) << testo.toStdString();
    const QRegularExpression altre(QStringLiteral("; \\.\\.\\. e altre (\\d+)\\): occorre correggere l'anagrafica o "
                                                  "le operazioni\\.$"));
    const QRegularExpressionMatch m = altre.match(testo);
    ASSERT_TRUE(m.hasMatch()) << testo.toStdString();
    const int nascoste = m.captured(1).toInt();
    int mostrate = 0;
    for (int i = 0; i < n; ++i)
        if (testo.contains(QStringLiteral("cliente C%1 ").arg(201 + i, 5, 10, QLatin1Char('0')))) ++mostrate;
    EXPECT_GE(mostrate, 1);
    EXPECT_EQ(mostrate + nascoste, n);
    // The first ones are those shown.
    for (int i = 0; i < mostrate; ++i)
        EXPECT_TRUE(testo.contains(QStringLiteral("cliente C%1 ").arg(201 + i, 5, 10, QLatin1Char('0')))) << i;
    EXPECT_LE(testo.size(), 20 * 70 + 200);
    EXPECT_FALSE(QFile::exists(nome));
}

// Notes whose kind is not set stay out of the file, as the rule says, but the run
// ends naming each one (not those kept out by their indicator); classified, they
// are in record 4 and nothing is said.
TEST_P(File2011, NoteNonClassificateNominate) {
    Giornale({"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 4000, 880});
    Giornale({"00002", "001", "C", "C00001", "11/01/2011", "5", "QNC", "Q22", 1000, 220});
    Giornale({"00003", "001", "F", "F00001", "12/01/2011", "2", "QN9", "Q22", -500, -110});
    Giornale({"00004", "001", "C", "C00001", "13/01/2011", "5", "QNC", "Q22", 300, 66});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 4);
    cn->Execute("UPDATE [Spesometro riepilogato] SET [IndSpesometro] = 2 WHERE [NumeroRegistrazione] = '00004'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00001'",
                {Variant(QString::fromUtf8("Alfa\tS.p.A.\u2028Due"))});
    ScriptedUserInterface interfaccia;
    const QString nome = dir.filePath("art21.txt");
    ASSERT_TRUE(Scrivi(nome));
    QString tipi;
    for (const QString& l : Linee(LeggiFile(nome))) tipi += l.left(1);
    EXPECT_EQ(tipi, "029");
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_EQ(interfaccia.messages[0].prompt,
              QString::fromUtf8("Il file è stato creato senza le note di variazione seguenti, che non sono classificate: "
                                "occorre indicare se accorparle alla fattura o comunicarle, poi creare di nuovo il file.\n"
                                "cliente C00001 Alfa[U+0009]S.p.A.[U+2028]Due, nota 2/A del 11/01/2011 (imponibile "
                                "-1.000,00, imposta -220,00)\n"
                                "fornitore F00001 Fornitore Italia, nota 3/A del 12/01/2011 (imponibile 500,00, imposta "
                                "110,00)"));
    EXPECT_EQ(interfaccia.messages[0].style, vbOKOnly + vbExclamation);
    interfaccia.messages.clear();
    cn->Execute("UPDATE [Spesometro riepilogato] SET [TipologiaNV] = 2 WHERE [TipologiaNV] = 1");
    ASSERT_TRUE(Scrivi(nome));
    tipi.clear();
    for (const QString& l : Linee(LeggiFile(nome))) tipi += l.left(1);
    EXPECT_EQ(tipi, "02449");
    EXPECT_TRUE(interfaccia.messages.empty());
}

// A subject's name with a tab and a line separator, in the refusal of another
// field and of the name itself: shown by the codes, the message on one line.
TEST_P(File2011, NomiLeggibiliNeiRifiuti) {
    const QString nome = dir.filePath("art21.txt");
    const QString strano = QString::fromUtf8("Titano\tS.A.\u2028Due");
    struct Caso {
        const char* nome;
        const char* codice;
        int soggetto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"partita IVA vuota nel record 2", "C00001", 0, "Il campo Partita IVA del record 2 è vuoto"},
        {"il nome stesso nel record 3", "C00004", 2, "Ragione sociale"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ?, [Partita Iva] = '' WHERE [Codice Cliente] = ?",
                    {Variant(strano), Variant(c.codice)});
        Salva("", 2011, c.soggetto, "C", c.codice, 5000, 1100, 0, 0, 47);
        try {
            Scrivi(nome);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            const QString m = e.Description();
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.atteso))) << e.what();
            EXPECT_TRUE(m.contains(QStringLiteral("cliente Titano[U+0009]S.A.[U+2028]Due, documento 47/A"))) << e.what();
            EXPECT_FALSE(std::any_of(m.begin(), m.end(), [](QChar ch) {
                return ch.unicode() < 0x20 || ch.unicode() == 0x2028 || ch.unicode() == 0x2029 || ch.unicode() == 0x85;
            })) << e.what();
        }
        cn->RollbackTrans();
    }
}

// The records' own rule on each side: no record takes a supplier of kind 1 (record
// 2 is for kind 0, record 1 for customers), nor a row whose kind is Null (its test
// is unknown, not false). Each is named, on its side, with the name shown by
// codes; a subject that is not in the registry is named when it is the only one.
TEST_P(File2011, SoggettiSenzaRecordSuEntrambiILati) {
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('F00010', ?, '', 'VRDLGI70A01F205F', 'IT', 1)",
                {Variant(QString::fromUtf8("Verdi\tLuigi\u2028Privato"))});
    Giornale({"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 4000, 880});
    Giornale({"00002", "001", "F", "F00010", "11/01/2011", "2", "QFT", "Q22", 4000.50, 880.11});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 2);
    Salva("", 2011, 0, "C", "C00001", 6000, 1320, 0, 0, 31);
    cn->Execute("UPDATE [Spesometro riepilogato] SET [IndSoggettoSpesometro] = NULL WHERE [NumeroDocumento] = 31");
    const QString nome = dir.filePath("art21.txt");
    try {
        Scrivi(nome);
        ADD_FAILURE() << "the file was written";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description().toStdString(),
                  "Operazioni che nessun record del file accoglie (cliente C00001 Alfa S.p.A., documento 31/A: il tipo "
                  "soggetto dell'operazione non è indicato; fornitore F00010 Verdi[U+0009]Luigi[U+2028]Privato, "
                  "documento 2/A: nessun record accoglie la fattura di un fornitore privato (tipo soggetto 1): il "
                  "record 2 è per i fornitori con partita IVA (tipo soggetto 0)): occorre correggere l'anagrafica o le "
                  "operazioni.");
    }
    EXPECT_FALSE(QFile::exists(nome));
    // A private supplier's communicated note has its record (4): nothing said of it.
    cn->Execute("DELETE FROM [Spesometro riepilogato] WHERE [NumeroDocumento] = 31");
    cn->Execute("UPDATE [Spesometro riepilogato] SET [TipologiaNV] = 2, [Imponibile] = -100, [Imposta] = -22 "
                "WHERE [CodiceCliFor] = 'F00010'");
    ASSERT_TRUE(Scrivi(nome));
    // The only one that fits no record: a subject not in the registry.
    cn->Execute("DELETE FROM [Prima Nota]");
    Giornale({"00003", "001", "C", "C00077", "12/01/2011", "1", "QFT", "Q22", 4000, 880});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 1);
    try {
        Scrivi(nome);
        ADD_FAILURE() << "the file was written";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description().toStdString(),
                  "Operazione che nessun record del file accoglie (cliente C00077, documento 3/A: il soggetto non è "
                  "nell'anagrafica): occorre correggere l'anagrafica o l'operazione.");
    }
}

// The numeric codes of the header by one rule: 11 digits with their check digit,
// or refused naming whose code it is; a VAT number written without blanks.
TEST_P(File2011, CodiciNumericiESpazi) {
    Giornale({"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 4000, 880});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 1);
    const QString nome = dir.filePath("art21.txt");
    const auto scrivi = [&](const Variant& cf, const Variant& pi, const Variant& intermediario) {
        try {
            s.MakeFileTelematicoSpesometro(nome, 1, "12345678901234567", "000042", cf, pi, 1, "Rossi", "Mario", "m",
                                           "31/02/1970", "Milano", "mi", "Ditta", "Milano", "mi", 2011, "", 2, 3,
                                           intermediario, "12345", 1, "15/01/2012");
        } catch (const RuntimeError& e) {
            return e.Description().toStdString();
        }
        return std::string("(nessun errore)");
    };
    EXPECT_EQ(scrivi("01234567897", "01234567897", "0123456789"),
              "Il campo Codice fiscale dell'intermediario vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 caratteri.");
    EXPECT_EQ(scrivi("01234567897", "01234567897", "012345678970"),
              "Il campo Codice fiscale dell'intermediario vale '012345678970' ma un codice fiscale è di 11 cifre o di 16 "
              "caratteri.");
    EXPECT_EQ(scrivi("01234567897", "01234567897", "01234567890"),
              "Il campo Codice fiscale dell'intermediario vale '01234567890' ma la cifra di controllo del codice "
              "fiscale numerico è errata.");
    EXPECT_EQ(scrivi("01234567890", "01234567897", "rssmra70a01f205v"),
              "Il campo Codice fiscale del contribuente vale '01234567890' ma la cifra di controllo del codice fiscale "
              "numerico è errata.");
    EXPECT_FALSE(QFile::exists(nome));
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'C00001'",
                {Variant(QString::fromUtf16(u"0123456\u00A07897"))});
    EXPECT_EQ(scrivi(QString::fromUtf16(u"01234567897\u00A0"), QString::fromUtf16(u"\u202F01234567897"), "02012345670"),
              "(nessun errore)");
    const QByteArray dati = LeggiFile(nome);
    EXPECT_FALSE(dati.contains('\xA0'));
    const QStringList l = Linee(dati);
    EXPECT_EQ(Pos(l.value(0), 33, 59), "01234567897     01234567897");
    EXPECT_EQ(Pos(l.value(1), 2, 12), "01234567897");
}

// Names cut to their fields: written as the records say, each cut named with its
// subject, field and the part left out, in the box that ends the run and in the list it names.
TEST_P(File2011, NomiTagliatiConAvviso) {
    const QString lungo = QStringLiteral("Titano s.a. con un nome molto lungo che supera i sessanta caratteri");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00004'",
                {Variant(lungo)});
    Giornale({"00003", "001", "C", "C00004", "12/01/2011", "1", "QFT", "Q22", 5000, 0});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 1);
    ScriptedUserInterface interfaccia;
    const QString nome = dir.filePath("art21.txt");
    const QString azienda = QString(60, QLatin1Char('D')) + QStringLiteral(" e figli");
    ASSERT_TRUE(Scrivi(nome, 1, 1, Variant(azienda)));
    // Measured and told on the text as written, in capitals.
    const QStringList attesi = {
        "contribuente: il campo 'Denominazione' ha 68 caratteri: nel file ne sono scritti 60, la parte esclusa è ' E "
        "FIGLI'",
        "record 3, cliente " + lungo + ", documento 3/A: il campo 'Ragione sociale' ha 67 caratteri: nel file ne sono "
        "scritti 60, la parte esclusa è 'RATTERI'"};
    EXPECT_EQ(s.Avvisi, attesi);
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    // The list is named for the company and the run, in the shared Temp folder.
    const QDir temp(dir.filePath("dati/Temp"));
    const auto elenchi = [&] {
        return temp.entryList({QStringLiteral("SegnalazioniFileTelematicoSpesometro_01234567897_*.txt")}, QDir::Files,
                              QDir::Name);
    };
    ASSERT_EQ(elenchi().size(), 1) << temp.entryList().join(' ').toStdString();
    const QString elenco = temp.filePath(elenchi().front());
    EXPECT_EQ(interfaccia.messages[0].prompt.toStdString(),
              ("Il file è stato creato con 2 testi troncati alla larghezza del loro campo:\n" + attesi.join("\n") +
               "\nL'elenco completo è nel file " + elenco + ".")
                  .toStdString());
    EXPECT_EQ(QString::fromUtf8(LeggiFile(elenco)), attesi.join("\r\n") + "\r\n");
    // A second run leaves the first one's list as it was, and names its own.
    ASSERT_TRUE(Scrivi(nome, 1, 1, Variant(azienda + QStringLiteral(" bis"))));
    ASSERT_EQ(elenchi().size(), 2);
    EXPECT_EQ(QString::fromUtf8(LeggiFile(elenco)), attesi.join("\r\n") + "\r\n");
    ASSERT_EQ(interfaccia.messages.size(), 2u);
    EXPECT_FALSE(interfaccia.messages[1].prompt.contains(elenco));
    // The first 60 characters in the record.
    EXPECT_TRUE(QString::fromLatin1(LeggiFile(nome)).contains(lungo.left(60).toUpper()));
}

// A soft hyphen is seen as nothing: refused by its code, as the other invisible characters.
TEST_P(File2011, TrattinoMorbidoRifiutato) {
    const QString nome = dir.filePath("art21.txt");
    try {
        Scrivi(nome, 1, 1, Variant(QString::fromUtf16(u"Ditta\u00ADprova s.r.l.")));
        ADD_FAILURE() << "scritto";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.Description().contains("invisibile U+00AD")) << e.Description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(nome));
}

// Many names cut to their field: the closing box shows what fits the screen's height
// (a name of 100 characters takes several lines), then how many more and where the
// whole list is.
TEST_P(File2011, TagliInUnBoxAltoQuantoLoSchermo) {
    for (int i = 0; i < 12; ++i) {
        const QString codice = QStringLiteral("C%1").arg(101 + i, 5, 10, QLatin1Char('0'));
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Nazione], [Tipo soggetto allegati]) VALUES (?, ?, '', 'ZS', 2)",
                    {Variant(codice), Variant(QStringLiteral("Cliente %1 ").arg(i, 2, 10, QLatin1Char('0')) +
                                              QString(90, QLatin1Char('x')))});
        const QByteArray c = codice.toLatin1(), r = QByteArray::number(10 + i).rightJustified(5, '0');
        Giornale({r.constData(), "001", "C", c.constData(), "12/01/2011", "1", "QFT", "Q22", 5000, 0});
    }
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 12);
    ScriptedUserInterface interfaccia;
    ASSERT_TRUE(Scrivi(dir.filePath("art21.txt")));
    ASSERT_EQ(s.Avvisi.size(), 12);
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    const QStringList righe = interfaccia.messages[0].prompt.split('\n');
    // The heading, the cuts shown, "... e altri N." and the list's name.
    ASSERT_GE(righe.size(), 4);
    const QStringList mostrati = righe.mid(1, righe.size() - 3);
    qsizetype alte = 0;
    for (const QString& r : mostrati) alte += (r.size() + 69) / 70;
    EXPECT_LE(alte, 20);
    EXPECT_GE(mostrati.size(), 1);
    EXPECT_LT(mostrati.size(), 12);
    EXPECT_EQ(righe[righe.size() - 2], QStringLiteral("... e altri %1.").arg(12 - mostrati.size()));
    EXPECT_TRUE(righe.last().startsWith(QString::fromUtf8("L'elenco completo è nel file "))) << righe.last().toStdString();
}

RAVO_BOTH_KINDS(File2011);

} // namespace
