// The telematic file of the 2013 communication: records A and B from the writer's
// arguments, page records from the module lists, quadri FE and FR with their
// warnings, records E and Z, and a failed run that leaves the old files.
#include "SpesometroFixture.h"
#include "ui/ScriptedUserInterface.h"
#include "vatcomm/FileSpesometro2013.h"
#include <QFile>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace {

using G = GeneratoreFileSpesometro;

QString Blank(int n) { return QString(n, QLatin1Char(' ')); }
// The text of positions da..a (from 1) of a record.
QString Pos(const QString& r, int da, int a) { return r.mid(da - 1, a - da + 1); }
QString F(const QString& codice, const QString& valore, bool destra) {
    return codice.leftJustified(8) + (destra ? valore.rightJustified(16) : valore.leftJustified(16));
}

ParametriFileSpesometro Parametri(const QString& dir) {
    ParametriFileSpesometro p;
    p.nomeFile = dir + "/NSP00.txt";
    p.nomeFileSegnalazioni = dir + "/Segnalazioni.txt";
    p.indiceTipo = Variant(0);
    p.indiceTipologiaComunicazione = Variant(0);
    p.Protocollo_telematico_da_sostituire_o_annullare = Variant("");
    p.Protocollo_documento = Variant("");
    p.codiceFiscaleSoggettoObbligato = Variant("01234567890");
    p.indiceImpegnoTrasmettere = Variant(0);
    p.indiceFormato = Variant(1);
    for (Variant* q : {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroFE, &p.quadroFR, &p.quadroNE, &p.quadroNR,
                       &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU})
        *q = Variant(0);
    p.partitaIVASRC = Variant("1234567890");
    p.denominazioneSRC = Variant("Ditta à prova €");
    p.AnnoRiferimento = Variant(2013);
    p.PeriodoRiferimento = Variant("");
    p.codiceFiscaleSTC = Variant("RSSMRA70A01F205X");
    p.codiceCaricaSTC = Variant(1);
    p.cognomeSTC = Variant("Rossi");
    p.nomeSTC = Variant("Mario\tLuigi");
    p.dataNascitaSTC = Variant("01/01/1970");
    p.codiceFiscaleIntermediario = Variant("NTRMDR80A01H501Z");
    p.iscrizioneCAFIntermediario = Variant(123);
    p.dataImpegnoTrasmissione = Variant("31/02/2013");
    return p;
}

// The records of a written file, each checked for its length and its last "A".
QStringList Records(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray dati = f.readAll();
    QStringList out;
    for (qsizetype i = 0; i < dati.size(); i += 1900) {
        const QByteArray r = dati.mid(i, 1900);
        EXPECT_EQ(r.size(), 1900);
        EXPECT_TRUE(r.endsWith("A\r\n")) << r.left(20).constData();
        out << QString::fromLatin1(r.left(1898));
    }
    return out;
}

QString Testo(const std::vector<FileTelematico::Campo>& campi) {
    QString t;
    for (const auto& c : campi) t += c.testo.leftJustified(c.larghezza, QLatin1Char(' '), true);
    return t;
}

// Records A and B follow the arguments; no database is read for them.
TEST(SpesometroFile, RecordAeB) {
    struct Caso {
        const char* nome;
        int impegno, tipologia, formato;
        const char* periodo;
        QString a21_38, b90_92, b116_117, b380_381, b571_601;
    };
    const Caso casi[] = {
        {"in proprio", 0, 0, 0, "", "01RSSMRA70A01F205X", "100", "10", "  ", Blank(16) + "00000" + "0" + " " + "00000000"},
        {"dal soggetto", 1, 1, 1, "3", "10NTRMDR80A01H501Z", "010", "01", "03",
         "NTRMDR80A01H501Z" + QString("00123") + "1" + " " + "00000000"},
        {"dall'intermediario", 2, 2, 1, "t2", "10NTRMDR80A01H501Z", "001", "01", "T2",
         "NTRMDR80A01H501Z" + QString("00123") + "2" + " " + "00000000"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        clsSpesometro2013 s;
        ParametriFileSpesometro p = Parametri("/tmp");
        p.indiceImpegnoTrasmettere = Variant(c.impegno);
        p.indiceTipologiaComunicazione = Variant(c.tipologia);
        p.indiceFormato = Variant(c.formato);
        p.PeriodoRiferimento = Variant(c.periodo);
        p.quadroFE = Variant(1);
        p.quadroTU = Variant("1");
        G g(s, p);
        const QString a = Testo(g.RecordA()), b = Testo(g.RecordB());
        ASSERT_EQ(a.size(), 1898);
        ASSERT_EQ(b.size(), 1898);
        EXPECT_EQ(Pos(a, 1, 20), "A" + Blank(14) + "NSP00");
        EXPECT_EQ(Pos(a, 21, 38), c.a21_38);
        EXPECT_EQ(Pos(a, 39, 529), Blank(483) + "00000000");
        EXPECT_EQ(Pos(a, 530, 1898), Blank(1368) + "A");
        // The intermediary is dropped when the file goes on one's own account.
        EXPECT_EQ(vb::AsText(p.codiceFiscaleIntermediario).isEmpty(), c.impegno == 0);
        EXPECT_EQ(Pos(b, 1, 25), "B01234567890     00000001");
        EXPECT_EQ(Pos(b, 90, 92), c.b90_92);
        EXPECT_EQ(Pos(b, 93, 115), QString(23, QLatin1Char('0')));
        EXPECT_EQ(Pos(b, 116, 117), c.b116_117);
        EXPECT_EQ(Pos(b, 118, 129), "00010000001" + QString("1"));
        EXPECT_EQ(Pos(b, 130, 140), "01234567890");
        EXPECT_EQ(Pos(b, 316, 381), QString::fromUtf8("DITTA À PROVA €").leftJustified(60) + "2013" + c.b380_381);
        EXPECT_EQ(Pos(b, 382, 399), "RSSMRA70A01F205X01");
        EXPECT_EQ(Pos(b, 400, 415), "0000000000000000");
        // The tab becomes a blank: it would split the record.
        EXPECT_EQ(Pos(b, 416, 468), "ROSSI" + Blank(19) + "MARIO LUIGI" + Blank(9) + " " + "01011970");
        EXPECT_EQ(Pos(b, 571, 601), c.b571_601);
        EXPECT_EQ(Pos(b, 602, 1898), Blank(1296) + "A");
    }
}

class SpesometroFileDb : public SpesometroDb {
protected:
    ScriptedUserInterface interfaccia;
    QTemporaryDir dir;
    int prossimo = 5000;
    void SetUp() override {
        SpesometroDb::SetUp();
        setUserInterface(&interfaccia);
    }
    void TearDown() override {
        setUserInterface(nullptr);
        SpesometroDb::TearDown();
    }
    // One document of the ordinary communication, as the rebuild leaves it.
    void Documento(const char* ind, const char* codice, int numero, const char* data, double imponibile,
                   double imposta, bool riepilogativo = false, int protocollo = 0) {
        const QDate d = vb::CDate(Variant(data)).date();
        // The subject kind as the registry has it (no warning of the kind check).
        const int soggetto = QByteArray(codice) == "C00005" || QByteArray(codice) == "C00009" ? 1 : 0;
        cn->Execute("INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [IndicatoreCliFor], "
                    "[CodiceCliFor], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], [NumeroDocumento], "
                    "[SerieDocumento], [NumeroDiProtocollo], [Imponibile], [Imposta], [AreaNazione], "
                    "[IndSoggettoSpesometro], [FlagNotaVariazione], [FlagIVANonEsposta], [FlagOperazTurismo], "
                    "[FlagBlackList], [FlagSanMarino], [IndTipoOperazBlackList], [IndTipoNoleggio], "
                    "[FlagDocRiepilogativo], [FlagAutofattura], [FlagReverseCharge]) "
                    "VALUES (?, 0, 2013, '', ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, NULL, ?, 0, 0)",
                    {Variant(prossimo), Variant(ind), Variant(codice), Variant(QString::number(prossimo)), Variant(d),
                     Variant(d), Variant(numero), Variant(protocollo), Variant(Currency::fromDouble(imponibile)),
                     Variant(Currency::fromDouble(imposta)), Variant(soggetto), Variant(riepilogativo)});
        ++prossimo;
    }
};

// Seven FE documents make a full module of six rows and a second of one; a summary
// document, an unidentified one, negative and zero amounts give their fields and
// warnings; FR likewise; E counts the documents and Z the records.
TEST_P(SpesometroFileDb, QuadriFEeFR) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('C00009', 'Senza numeri', '', '', 'IT', 1)");
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    Documento("C", "C00005", 2, "11/01/2013", 999999.49, 0);
    Documento("C", "C00001", 3, "12/01/2013", 999999.50, 220000);
    Documento("C", "C00009", 4, "13/01/2013", 10, 2.2);
    Documento("C", "C00001", 5, "14/01/2013", -100, -22);
    Documento("C", "C00001", 6, "15/01/2013", 0, 0);
    Documento("C", "C00001", 7, "16/01/2013", 0.4, 1, true);
    Documento("F", "F00001", 8, "17/01/2013", 200, 44, false, 1);
    Documento("F", "F00001", 9, "18/01/2013", 50, 11, true, 2);
    // The supplier without a VAT number: W1 only.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '' WHERE [Codice Cliente] = 'F00001'");

    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    p.quadroFR = Variant(1);
    p.quadroNE = Variant(0);
    EXPECT_EQ(s.MakeFileTelematicoSpesometro(p), 0);

    const QStringList r = Records(p.nomeFile);
    ASSERT_EQ(r.size(), 7);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "ABDDDEZ");
        // Module 1 of FE and of FR, then module 2 of FE.
    const QString fe1 = Pos(r[2], 90, 1889), fr = Pos(r[3], 90, 1889), fe2 = Pos(r[4], 90, 1889);
    EXPECT_EQ(Pos(r[2], 1, 25), "D01234567890     00000001");
    EXPECT_EQ(Pos(r[3], 18, 25), "00000001");
    EXPECT_EQ(Pos(r[4], 18, 25), "00000002");
    // Row 1: VAT number, dates, number, amounts.
    EXPECT_TRUE(fe1.startsWith(F("FE001001", "01234567890", false) + F("FE001007", "10012013", true) +
                               F("FE001008", "10012013", true) + F("FE001009", "1 A", false) +
                               F("FE001010", "100", true) + F("FE001011", "22", true) + F("FE002002", "RSSNNA70A41Z133X", false)));
    // 999,999.49 is not over the limit; 999,999.50 is.
    EXPECT_TRUE(fe1.contains(F("FE002010", "999999", true) + F("FE003001", "01234567890", false)));
    EXPECT_TRUE(fe1.contains(F("FE003010", "1000000", true) + F("FE003011", "220000", true) + F("FE003012", "1", true)));
    // The unidentified document has no identification field; the negative one is
    // written without sign; the zero one has no amounts.
    EXPECT_TRUE(fe1.contains(F("FE003012", "1", true) + F("FE004007", "13012013", true)));
    EXPECT_TRUE(fe1.contains(F("FE005010", "100", true) + F("FE005011", "22", true) + F("FE006001", "01234567890", false)));
    EXPECT_TRUE(fe1.contains(F("FE006009", "6 A", false) + Blank(24)));
    // The seventh opens module 2 at row 1: only the summary flag identifies it; 0.4 is written as 0.
    EXPECT_TRUE(fe2.startsWith(F("FE001003", "1", true) + F("FE001007", "16012013", true)));
    EXPECT_TRUE(fe2.contains(F("FE001010", "0", true) + F("FE001011", "1", true) + Blank(24)));
    EXPECT_TRUE(fr.startsWith(F("FR001003", "17012013", true)));
    EXPECT_TRUE(fr.contains(F("FR001009", "44", true) + F("FR002002", "1", true) + F("FR002003", "18012013", true)));
    // E: 6 ordinary and 1 summary FE, 1 and 1 FR; Z: 1 B, 0 C, 3 D, 1 E.
    EXPECT_EQ(Pos(r[5], 1, 25), "E01234567890     00000001");
    EXPECT_EQ(Pos(r[5], 90, 1889),
              (F("TA004001", "6", true) + F("TA004002", "1", true) + F("TA005001", "1", true) +
               F("TA005002", "1", true))
                  .leftJustified(1800));
    EXPECT_EQ(Pos(r[6], 1, 51), "Z" + Blank(14) + "000000001000000000000000003000000001");

    QFile f(p.nomeFileSegnalazioni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split("\r\n");
    ASSERT_GE(righe.size(), 9);
    EXPECT_EQ(righe[0], QString(106, QLatin1Char('-')));
    EXPECT_TRUE(righe[1].endsWith(" - SEGNALAZIONI FILE TELEMATICO"));
    EXPECT_EQ(righe[3], "");
    const QStringList avvisi = righe.mid(4, righe.size() - 5);
    const QString fe = "Quadro FE: Per il soggetto C ";
    EXPECT_EQ(avvisi, (QStringList{
                          fe + QString::fromUtf8("C00009 ed il documento numero 4 A del 13/01/2013 è stata riscontrata "
                                                 "l'assenza della partita IVA, del codice fiscale e del flag documento "
                                                 "riepilogativo, occorre impostare uno di questi tre campi."),
                          fe + QString::fromUtf8("C00001 ed il documento numero 5 A del 14/01/2013 è stato riscontrato "
                                                 "un imponibile o un'imposta negativa, si consiglia di contrassegnare "
                                                 "questo documento come nota di variazione."),
                          fe + QString::fromUtf8("C00001 ed il documento numero 6 A del 15/01/2013 è stato riscontrato "
                                                 "un imponibile uguale a zero e un'imposta uguale a zero, si consiglia "
                                                 "di verificare questo documento."),
                          QString::fromUtf8("Quadro FR: Per il soggetto F F00001 ed il protocollo numero 1 del 17/01/2013 "
                                            "è stata riscontrata l'assenza della partita IVA e del flag documento "
                                            "riepilogativo, occorre impostare uno di questi due campi.")}));
    EXPECT_EQ(p.numeroSegnalazioni, 4);
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_TRUE(interfaccia.messages[0].prompt.endsWith("(Fatture emesse). Documenti: 1"));
    EXPECT_EQ(interfaccia.messages[0].title, "Metodo MakeFileTelematicoSpesometro");
}

// A quadro asked for without documents: its line and box, no page; no flag at all
// gives A, B, E, Z.
TEST_P(SpesometroFileDb, QuadriSenzaOperazioni) {
    ASSERT_TRUE(dir.isValid());
    for (bool fe : {false, true}) {
        SCOPED_TRACE(fe);
        interfaccia.messages.clear();
        ParametriFileSpesometro p = Parametri(dir.path());
        p.quadroFE = Variant(fe ? 1 : 2);
        s.MakeFileTelematicoSpesometro(p);
        const QStringList r = Records(p.nomeFile);
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[0].left(1) + r[1].left(1) + r[2].left(1) + r[3].left(1), "ABEZ");
        EXPECT_EQ(Pos(r[2], 90, 1889), Blank(1800));
        EXPECT_EQ(p.numeroSegnalazioni, fe ? 1 : 0);
        const QString riga = QString::fromUtf8("Errore nel 'Quadro FE': è stato richiesto ma non sono state trovate operazioni.");
        ASSERT_EQ(interfaccia.messages.size(), fe ? 1u : 0u);
        if (fe) EXPECT_EQ(interfaccia.messages[0].prompt, riga);
        QFile f(p.nomeFileSegnalazioni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()).contains(riga), fe);
    }
}

// Pages by module number, then quadro; a module over 1,800 characters on two
// records of the same number; a blank module inside the list gives its message.
TEST_P(SpesometroFileDb, OrdineDellePagine) {
    ASSERT_TRUE(dir.isValid());
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroBL = Variant(1);
    p.quadroFA = Variant(1);
    p.quadroSA = Variant(1);
    G g(s, p);
    const QString lungo = QString(3000, QLatin1Char('x')).replace(0, 8, "BL001001");
    g.quadri[G::BL].moduli = {QString(), "BL001001" + Blank(16), lungo};
    g.quadri[G::BL].contatoreModulo = 2;
    g.quadri[G::FA].moduli = {QString(), "FA001001" + Blank(16), "FA001002" + Blank(16), QString()};
    g.quadri[G::FA].contatoreModulo = 3;
    g.quadri[G::SA].moduli = {QString(), QString(), "SA001001" + Blank(16)};
    g.quadri[G::SA].contatoreModulo = 2;
    g.Esegui();
    const QStringList r = Records(p.nomeFile);
    QStringList pagine;
    for (const QString& x : r)
        if (x.startsWith('C')) pagine << Pos(x, 18, 25) + ":" + Pos(x, 90, 97);
    EXPECT_EQ(pagine, (QStringList{"00000001:BL001001", "00000001:FA001001", "00000002:BL001001",
                                   "00000002:xxxxxxxx", "00000002:FA001002", "00000002:SA001001"}));
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_EQ(interfaccia.messages[0].prompt,
              QString::fromUtf8("Attenzione è stata riscontata la generazione di una pagina 'bianca' nel quadro SA"));
    EXPECT_EQ(Pos(r.last(), 25, 33), "000000006");
}

// A refused value stops the run with its error; the old files stay as they were.
TEST_P(SpesometroFileDb, RifiutoLasciaIFileVecchi) {
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* nome;
        void (*guasta)(ParametriFileSpesometro&);
        const char* errore;
    };
    const Caso casi[] = {
        {"carattere", [](ParametriFileSpesometro& p) { p.cognomeSTC = Variant(QString::fromUtf8("Miłosz")); },
         "non è ammesso"},
        {"protocollo di 18 cifre",
         [](ParametriFileSpesometro& p) { p.Protocollo_telematico_da_sostituire_o_annullare = Variant("123456789012345678"); },
         "supera"},
        {"CAF di 6 cifre",
         [](ParametriFileSpesometro& p) {
             p.indiceImpegnoTrasmettere = Variant(1);
             p.iscrizioneCAFIntermediario = Variant(123456);
         },
         "supera"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriFileSpesometro p = Parametri(dir.path());
        for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        }
        c.guasta(p);
        try {
            s.MakeFileTelematicoSpesometro(p);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.errore))) << e.Description().toStdString();
        }
        for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "vecchio");
        }
    }
}

// The older writer: no warnings file, no lines, no boxes.
TEST_P(SpesometroFileDb, SenzaVerifiche) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 5, "14/01/2013", -100, -22);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    p.quadroFR = Variant(1);
    G(s, p, true).Esegui();
    EXPECT_EQ(Records(p.nomeFile).size(), 5);
    EXPECT_FALSE(QFile::exists(p.nomeFileSegnalazioni));
    EXPECT_EQ(p.numeroSegnalazioni, 0);
    EXPECT_TRUE(interfaccia.messages.empty());
}

RAVO_BOTH_KINDS(SpesometroFileDb);

} // namespace
