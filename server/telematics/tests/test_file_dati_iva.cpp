// The periodic VAT settlement file: formatters, the element tree per settlement
// mode, the period filter, the module-count lines, the schema check before a file
// is kept and the reservation of the progressive.
#include "NumeriMemorizzati.h"
#include <QRegularExpression>
#include "FileDatiFattureFixture.h"
#include "runtime/ScritturaFile.h"
#include "telematics/FileDatiIVA.h"
#include <QFileInfo>
#include <QProcess>

using namespace ravo;
using namespace ravo::test;

namespace {

QString ErroriIvp17(const QByteArray& xml) {
    return ErroriSchemaXml(xml, QStringLiteral(RAVO_FORMATS_DIR "/lipe/fornituraIvp_2017_v1.xsd"),
                           QStringLiteral(RAVO_FORMATS_DIR "/catalog.xml"));
}

// A module row: month, quarter, flag, event, then VP2 ... VP14 credit as displayed.
RigaModuloIVA Modulo(int mese, int trimestre, std::initializer_list<const char*> importi, const char* flag = "0",
                   const char* evento = "") {
    RigaModuloIVA r{QString::number(mese), QString::number(trimestre), QString::fromLatin1(flag),
                    QString::fromLatin1(evento)};
    for (const char* i : importi) r << QString::fromUtf8(i);
    while (r.size() < 19) r << QStringLiteral("0,00");
    return r;
}

FrontespizioDatiIVA Frontespizio(int modalita, int trimestre) {
    FrontespizioDatiIVA f;
    f.codiceFiscaleSoggetto = "01234567897";
    f.partitaIVA = "01234567897";
    f.anno = "2018";
    f.modalita = modalita;
    f.trimestre = qint16(trimestre);
    f.dataImpegno = "__/__/____";
    return f;
}

TEST(FileDatiIVAFormati, NumeriDateProgressivi) {
    const std::tuple<Variant, int, const char*> numeri[] = {
        {Variant(Currency::fromDecimalText("-12.5")), 2, "-12,50"},
        {Variant(Currency::fromDecimalText("1234.567")), 2, "1234,57"},
        {Variant(Currency::fromDecimalText("-0.005")), 2, "-0,01"},
        {Variant("2018"), 0, "2018"},
        {Variant("abc"), 0, "0"},
        {Variant("abc"), 2, "0,00"},
    };
    for (const auto& [v, dec, atteso] : numeri)
        EXPECT_EQ(FileDatiIVA::FormatNumeri(v, qint16(dec)), QString::fromLatin1(atteso)) << atteso;
    EXPECT_EQ(FileDatiIVA::FormatDataFornitura(Variant("05/03/2018")), "05032018");
    EXPECT_EQ(FileDatiIVA::FormatDataFornitura(Variant("__/__/____")), "");
    const std::pair<Variant, const char*> progressivi[] = {
        {Variant(42), "00042"}, {Variant(100000), "100000"}, {Variant("abc"), "00001"}};
    for (const auto& [v, atteso] : progressivi)
        EXPECT_EQ(FileDatiIVA::FormatProgressivoFile(v), QString::fromLatin1(atteso)) << atteso;
    std::vector<RigaModuloIVA> righe = {Modulo(12, 4, {}), Modulo(3, 1, {}), Modulo(10, 4, {})};
    FileDatiIVA::OrdinaRighe(righe, 0);
    EXPECT_EQ(righe[0][0], "3");
    EXPECT_EQ(righe[1][0], "10");
    EXPECT_EQ(righe[2][0], "12");
}

// The element tree by mode and quarter; each document valid against the schema.
TEST(FileDatiIVADocumento, AlberoPerModalita) {
    struct Caso {
        int modalita, trimestre;
        std::vector<RigaModuloIVA> righe;
        int moduli;
        std::vector<const char*> presenti, assenti;
    };
    const std::vector<Caso> casi = {
        // Mode 1, fourth quarter: "5"; a row of another quarter left out.
        {1, 3, {Modulo(12, 4, {"1.000,00", "0,00", "220,00", "100,00", "120,00"}), Modulo(9, 3, {"5,00"})}, 1,
         {"iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Trimestre=5",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:TotaleOperazioniAttive=1000,00",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:IvaDovuta=120,00"},
         {"iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:TotaleOperazioniPassive=0,00",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:IvaCredito=0,00"}},
        // Mode 1, third quarter: "3".
        {1, 2, {Modulo(9, 3, {"10,00"})}, 1, {"iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Trimestre=3"}, {}},
        // Mode 2, fourth quarter: "4"; a negative VP2, the flag and the event.
        {2, 3, {Modulo(12, 4, {"-12,50"}, "1", "9")}, 1,
         {"iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Trimestre=4",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:TotaleOperazioniAttive=-12,50",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Subfornitura=1",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:EventiEccezionali=9"},
         {}},
        // Monthly: three months, "iv:Mese" without a leading zero, no quarter.
        {0, 0, {Modulo(2, 1, {"2,00"}), Modulo(1, 1, {"1,00"}), Modulo(3, 1, {"3,00"}), Modulo(4, 2, {"4,00"})}, 3,
         {"iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Mese=1", "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Mese=3"},
         {"iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Mese=4",
          "iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Trimestre=1"}},
    };
    for (const Caso& c : casi) {
        int moduli = 0;
        const QByteArray xml = FileDatiIVA::Documento(Frontespizio(c.modalita, c.trimestre), c.righe, moduli);
        const QStringList albero = Albero(xml);
        EXPECT_EQ(moduli, c.moduli) << c.modalita << "/" << c.trimestre;
        for (const char* p : c.presenti) EXPECT_TRUE(albero.contains(QString::fromUtf8(p))) << p << "\n" << albero.join("\n").toStdString();
        for (const char* a : c.assenti) EXPECT_FALSE(albero.contains(QString::fromUtf8(a))) << a;
        EXPECT_TRUE(albero.contains("iv:Intestazione/iv:CodiceFornitura=IVP17"));
        EXPECT_TRUE(xml.contains("<iv:Comunicazione identificativo=\"00001\">"));
        EXPECT_EQ(FormaRighe(xml), "");
        EXPECT_EQ(ErroriIvp17(xml).toStdString(), "") << xml.toStdString();
    }
}

// The frontispiece's optional elements.
TEST(FileDatiIVADocumento, Frontespizio) {
    FrontespizioDatiIVA f = Frontespizio(1, 0);
    f.codiceFiscaleDichiarante = "   ";
    int moduli = 0;
    const std::vector<RigaModuloIVA> righe = {Modulo(3, 1, {"1,00"})};
    QStringList a = Albero(FileDatiIVA::Documento(f, righe, moduli));
    for (const char* e : {"iv:CodiceFiscaleDichiarante", "iv:CodiceCarica", "iv:CFDichiarante", "iv:DataImpegno",
                          "iv:ImpegnoPresentazione", "iv:FirmaIntermediario", "iv:FlagConferma"})
        for (const QString& r : a) EXPECT_FALSE(r.contains(QString::fromLatin1(e) + "=")) << e;
    EXPECT_TRUE(a.contains("iv:Comunicazione/iv:Frontespizio/iv:FirmaDichiarazione=0"));
    f.codiceFiscaleDichiarante = "RSSMRA80A01F205X";
    f.codiceCarica = "11";
    f.codiceFiscaleSocieta = "01234567897";
    f.firmaDichiarazione = true;
    f.codFiscIntermediario = "RSSMRA80A01F205X";
    f.impegno = 2;
    f.dataImpegno = "05/03/2018";
    f.firmaIntermediario = f.flagConferma = true;
    const QByteArray xml = FileDatiIVA::Documento(f, righe, moduli);
    a = Albero(xml);
    for (const char* e : {"iv:Intestazione/iv:CodiceFiscaleDichiarante=RSSMRA80A01F205X",
                          "iv:Intestazione/iv:CodiceCarica=11", "iv:Comunicazione/iv:Frontespizio/iv:CFDichiarante=RSSMRA80A01F205X",
                          "iv:Comunicazione/iv:Frontespizio/iv:CodiceCaricaDichiarante=11",
                          "iv:Comunicazione/iv:Frontespizio/iv:DataImpegno=05032018",
                          "iv:Comunicazione/iv:Frontespizio/iv:ImpegnoPresentazione=2",
                          "iv:Comunicazione/iv:Frontespizio/iv:FlagConferma=1"})
        EXPECT_TRUE(a.contains(QString::fromLatin1(e))) << e;
    EXPECT_EQ(ErroriIvp17(xml).toStdString(), "") << xml.toStdString();
}

class FileDatiIVATest : public FileDatiFattureDb {
protected:
    FileDatiIVA iva;
    void SetUp() override {
        FileDatiFattureDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        iva.cn = cn;
    }
    QString Memorizzato(const db::ConnectionPtr& c) {
        return vb::AsText(c->Scalar("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?",
                                    {Variant(FileDatiIVA::kChiaveProgressivo)}));
    }
};

// A valid file is kept, opened and numbered; the module-count line of a monthly
// filer reads n.2; the fixture file also passes xmllint offline.
TEST_P(FileDatiIVATest, FileSalvatoEConteggioModuli) {
    const QString path = dir->filePath("IT01234567897_LI_00001.xml"), rep = dir->filePath("rep.txt");
    qint16 anomalie = 0;
    QString errore;
    const std::vector<RigaModuloIVA> righe = {Modulo(1, 1, {"1,00"}), Modulo(2, 1, {"2,00"})};
    ASSERT_TRUE(iva.MakeFornitura(path, Frontespizio(0, 0), righe, 1, anomalie, rep, errore)) << errore.toStdString();
    EXPECT_EQ(anomalie, 1);
    EXPECT_TRUE(QString::fromUtf8(Leggi(rep)).contains(
        "è stata riscontrata la presenza di n.2 moduli.\r\n"));
    EXPECT_EQ(ErroriIvp17(Leggi(path)), "");
    EXPECT_EQ(aperti, QStringList{path});
    EXPECT_EQ(Memorizzato(cn), "1");
    QProcess p;
    p.setProcessEnvironment([] {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert("XML_CATALOG_FILES", RAVO_FORMATS_DIR "/catalog.xml");
        return e;
    }());
    p.start("xmllint", {"--nonet", "--noout", "--schema", RAVO_FORMATS_DIR "/lipe/fornituraIvp_2017_v1.xsd", path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Mode 1 with two quarters' rows in the first: one module, no anomaly.
    anomalie = 0;
    ASSERT_TRUE(iva.MakeFornitura(dir->filePath("b.xml"), Frontespizio(1, 0), {Modulo(3, 1, {"1,00"}), Modulo(6, 2, {})}, 2,
                                  anomalie, rep, errore));
    EXPECT_EQ(anomalie, 0);
    EXPECT_EQ(Memorizzato(cn), "2");
}

// On a full disk (nothing or a cut file written) the old file stays, the send
// number goes back, nothing is opened, the cause is named; with room again the same
// number is used.
TEST_P(FileDatiIVATest, DiscoPienoRestituisceIlNumero) {
    const QString path = dir->filePath("IT01234567897_LI_00001.xml"), rep = dir->filePath("rep.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("file di ieri");
    }
    const std::vector<RigaModuloIVA> righe = {Modulo(1, 1, {"1,00"}), Modulo(2, 1, {"2,00"})};
    for (const qint64 liberi : {qint64(0), qint64(100)}) {
        SCOPED_TRACE(liberi);
        qint16 anomalie = 0;
        QString errore;
        ScritturaFile::ProvaDiscoPieno(liberi, dir->path());
        const bool fatto = iva.MakeFornitura(path, Frontespizio(0, 0), righe, 1, anomalie, rep, errore);
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_FALSE(fatto);
        EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(path))
            << errore.toStdString();
        EXPECT_EQ(Leggi(path), QByteArray("file di ieri"));
        EXPECT_EQ(Memorizzato(cn).toInt(), 0) << "the number given back";
        EXPECT_TRUE(aperti.isEmpty());
    }
    qint16 anomalie = 0;
    QString errore;
    ASSERT_TRUE(iva.MakeFornitura(path, Frontespizio(0, 0), righe, 1, anomalie, rep, errore)) << errore.toStdString();
    EXPECT_EQ(Memorizzato(cn), "1");
}

// What the schema refuses is not kept and stores no number; the report says which
// part of the communication holds each error.
TEST_P(FileDatiIVATest, FileNonValidoNonSalvato) {
    struct Caso {
        const char* nome;
        FrontespizioDatiIVA f;
        std::vector<RigaModuloIVA> righe;
        const char* parte;
    };
    FrontespizioDatiIVA carica = Frontespizio(1, 0);
    carica.codiceFiscaleDichiarante = "RSSMRA80A01F205X";
    carica.codiceCarica = "10";
    const std::vector<Caso> casi = {
        {"carica 10", carica, {Modulo(3, 1, {"1,00"})}, "intestazione"},
        {"VP7 negativo", Frontespizio(1, 0), {Modulo(3, 1, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "-1,00"})},
         "modulo del trimestre 1"},
        {"VP14 negativo", Frontespizio(1, 0), {Modulo(3, 1, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                                             "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "-5,00"})},
         "modulo del trimestre 1"},
        {"nessun modulo", Frontespizio(1, 1), {Modulo(3, 1, {"1,00"})}, "frontespizio"},
    };
    for (const Caso& c : casi) {
        const QString path = dir->filePath(QString::fromLatin1(c.nome) + ".xml"), rep = dir->filePath("rep.txt");
        qint16 anomalie = 0;
        QString errore;
        EXPECT_FALSE(iva.MakeFornitura(path, c.f, c.righe, 1, anomalie, rep, errore)) << c.nome;
        EXPECT_FALSE(QFile::exists(path)) << c.nome;
        EXPECT_GT(anomalie, 0) << c.nome;
        EXPECT_TRUE(QString::fromUtf8(Leggi(rep)).contains("Messaggio: ")) << c.nome;
        EXPECT_TRUE(QString::fromUtf8(Leggi(rep)).contains(QStringLiteral("\r\nParte    : ") + c.parte + "\r\nMessaggio: "))
            << c.nome << "\n" << Leggi(rep).toStdString();
        EXPECT_TRUE(errore.contains("non rispetta lo schema")) << c.nome;
        EXPECT_EQ(Memorizzato(cn), "") << c.nome;
    }
    EXPECT_TRUE(aperti.isEmpty());
}

// The schema's own message quotes the refused value: an invisible character in it
// is shown by its code on the report's line, never written raw.
TEST_P(FileDatiIVATest, RigheDelloSchemaLeggibili) {
    FrontespizioDatiIVA f = Frontespizio(1, 0);
    f.codiceFiscaleDichiarante = "RSSMRA80A01F205X";
    f.codiceCarica = QString::fromUtf16(u"1\u200B0");
    const QString path = dir->filePath("x.xml"), rep = dir->filePath("rep.txt");
    qint16 anomalie = 0;
    QString errore;
    EXPECT_FALSE(iva.MakeFornitura(path, f, {Modulo(3, 1, {"1,00"})}, 1, anomalie, rep, errore));
    EXPECT_FALSE(QFile::exists(path));
    const QString report = QString::fromUtf8(Leggi(rep));
    const QStringList messaggi = report.split("\r\n").filter(QRegularExpression("^Messaggio: "));
    ASSERT_FALSE(messaggi.isEmpty()) << report.toStdString();
    EXPECT_TRUE(messaggi.join('\n').contains("1[U+200B]0")) << report.toStdString();
    EXPECT_FALSE(report.contains(QChar(0x200B))) << report.toStdString();
    EXPECT_EQ(Memorizzato(cn), "");
}

// What the file cannot carry in the codes it holds: a control character, a
// character outside basic Latin or an invisible separator, a code of the wrong
// shape, an event code the schema does not know. Refused before the schema check
// with a line naming the field and its subject, nothing kept, no number.
TEST_P(FileDatiIVATest, DatiNonTrasmissibili) {
    const struct Caso {
        std::function<void(FrontespizioDatiIVA&, RigaModuloIVA&)> guasto;
        QString riga;
    } casi[] = {
        {[](auto& f, auto&) { f.codiceFiscaleSoggetto = "01234567\t897"; },
         "Frontespizio, contribuente: il campo 'Codice fiscale' contiene il carattere TAB (U+0009), che il file non "
         "ammette."},
        {[](auto& f, auto&) { f.partitaIVA = "0123456789\r"; },
         "Frontespizio, contribuente: il campo 'Partita IVA' contiene il carattere CR (U+000D), che il file non ammette."},
        {[](auto& f, auto&) { f.codiceFiscaleDichiarante = "RSSMRA80A01F205X\n"; },
         "Frontespizio, dichiarante: il campo 'Codice fiscale del dichiarante' contiene il carattere LF (U+000A), che il "
         "file non ammette."},
        {[](auto& f, auto&) { f.codFiscIntermediario = QString::fromUtf8("ŁSSMRA80A01F205X"); },
         QString::fromUtf8("Frontespizio, intermediario: il campo 'Codice fiscale dell'intermediario' contiene il "
                           "carattere «Ł» (U+0141), che il file non ammette.")},
        // The character named is the one stored, not the capital the cleaning would make.
        {[](auto& f, auto&) { f.partitaIVA = QString::fromUtf8("0123456789ł"); },
         QString::fromUtf8("Frontespizio, contribuente: il campo 'Partita IVA' contiene il carattere «ł» (U+0142), che "
                           "il file non ammette.")},
        {[](auto& f, auto&) { f.codiceFiscaleSoggetto = QString::fromUtf8("rssmra80a01h50łx"); },
         QString::fromUtf8("Frontespizio, contribuente: il campo 'Codice fiscale' contiene il carattere «ł» (U+0142), "
                           "che il file non ammette.")},
        {[](auto& f, auto&) { f.codiceFiscaleSocieta = QString::fromUtf8("01234567897\u2028"); },
         QString::fromUtf8("Frontespizio, società dichiarante: il campo 'Codice fiscale della società dichiarante' "
                           "contiene il carattere separatore di riga (U+2028), che il file non ammette.")},
        // A blank of any kind is cleaned; a TAB is refused by its name.
        {[](auto& f, auto&) { f.codiceFiscaleSocieta = QString::fromUtf8("01234567897\t"); },
         QString::fromUtf8("Frontespizio, società dichiarante: il campo 'Codice fiscale della società dichiarante' "
                           "contiene il carattere TAB (U+0009), che il file non ammette.")},
        // A person's code by its check character too; a namesake's code is a right one.
        {[](auto& f, auto&) { f.codiceFiscaleSoggetto = "RSSMRA80A01H501X"; },
         "Frontespizio, contribuente: il campo 'Codice fiscale' vale 'RSSMRA80A01H501X' ma il carattere di controllo "
         "(l'ultimo) del codice fiscale è errato."},
        {[](auto& f, auto&) { f.partitaIVA = "0123456789\t"; },
         "Frontespizio, contribuente: il campo 'Partita IVA' contiene il carattere TAB (U+0009), che il file non "
         "ammette."},
        {[](auto& f, auto&) { f.partitaIVA = "81234567897"; },
         "Frontespizio, contribuente: il campo 'Partita IVA' vale '81234567897' ma deve contenere una partita IVA (11 "
         "cifre, la prima da 0 a 7)."},
        // A VAT number, or a company's numeric tax code, with a wrong check digit names another taxpayer.
        {[](auto& f, auto&) { f.partitaIVA = "01234567890"; },
         "Frontespizio, contribuente: il campo 'Partita IVA' vale '01234567890' ma la cifra di controllo della partita "
         "IVA è errata."},
        {[](auto& f, auto&) { f.codFiscIntermediario = "01234567898"; },
         "Frontespizio, intermediario: il campo 'Codice fiscale dell'intermediario' vale '01234567898' ma la cifra di "
         "controllo del codice fiscale numerico è errata."},
        {[](auto& f, auto&) { f.codFiscIntermediario = "012345678970"; },
         "Frontespizio, intermediario: il campo 'Codice fiscale dell'intermediario' vale '012345678970' ma un codice "
         "fiscale è di 11 cifre o di 16 caratteri."},
        {[](auto& f, auto&) { f.codiceFiscaleDichiarante = "0123456789"; },
         "Frontespizio, dichiarante: il campo 'Codice fiscale del dichiarante' vale '0123456789' ma un codice fiscale "
         "è di 11 cifre o di 16 caratteri."},
        {[](auto& f, auto&) { f.codiceFiscaleDichiarante = "RSSMRA80A01F205"; },
         "Frontespizio, dichiarante: il campo 'Codice fiscale del dichiarante' vale 'RSSMRA80A01F205' ma deve contenere "
         "un codice fiscale (11 cifre o 16 caratteri)."},
        {[](auto&, auto& r) { r[3] = "2"; },
         "Contribuente 01234567897, modulo del trimestre 1: il campo 'Eventi eccezionali' vale '2' ma può valere solo 1 "
         "o 9."},
        {[](auto&, auto& r) { r[3] = "\t"; },
         "Contribuente 01234567897, modulo del trimestre 1: il campo 'Eventi eccezionali' contiene il carattere TAB "
         "(U+0009), che il file non ammette."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        FrontespizioDatiIVA f = Frontespizio(1, 0);
        RigaModuloIVA r = Modulo(3, 1, {"1,00"}, "0", "9");
        c.guasto(f, r);
        const QString path = dir->filePath("x.xml"), rep = dir->filePath("rep.txt");
        qint16 anomalie = 0;
        QString errore;
        EXPECT_FALSE(iva.MakeFornitura(path, f, {r}, 1, anomalie, rep, errore));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(errore.contains("non è stato salvato")) << errore.toStdString();
        const QStringList righe = QString::fromUtf8(Leggi(rep)).split("\r\n");
        EXPECT_EQ(righe.value(3), c.riga) << Leggi(rep).toStdString();
        EXPECT_EQ(Memorizzato(cn), "");
    }
    EXPECT_TRUE(aperti.isEmpty());
}

// Codes as every file writes them: a blank of any kind (a no-break space pasted
// from a PDF) cleaned, small letters in capitals; a namesake's code taken. The file
// passes the schema.
TEST_P(FileDatiIVATest, CodiciSenzaSpaziNelFile) {
    FrontespizioDatiIVA f = Frontespizio(1, 0);
    f.partitaIVA = QString::fromUtf16(u"01234567897\u00A0");
    f.codiceFiscaleSoggetto = QString::fromUtf16(u"\u202F01234567897");
    f.codiceFiscaleDichiarante = QString::fromUtf16(u"rssmra80a01h50mm\u00A0");
    f.codiceCarica = "1";
    EXPECT_EQ(FileDatiIVA::Rifiuti(f, {Modulo(3, 1, {"1,00"})}), QStringList());
    const QString path = dir->filePath("codici.xml"), rep = dir->filePath("rep.txt");
    qint16 anomalie = 0;
    QString errore;
    ASSERT_TRUE(iva.MakeFornitura(path, f, {Modulo(3, 1, {"1,00"})}, 1, anomalie, rep, errore)) << errore.toStdString();
    const QByteArray xml = Leggi(path);
    EXPECT_FALSE(xml.contains("\xC2\xA0"));
    EXPECT_TRUE(xml.contains("<iv:PartitaIVA>01234567897</iv:PartitaIVA>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<iv:CodiceFiscaleDichiarante>RSSMRA80A01H50MM</iv:CodiceFiscaleDichiarante>"));
    EXPECT_EQ(ErroriIvp17(xml).toStdString(), "");
}

// Every value a number can hold, as the contributor's VAT number and the declarant's
// tax code: judged as every writer judges it (the refusals of the clean number, of the
// empty one, or the character named as typed).
TEST_P(FileDatiIVATest, OgniNumeroUnGiudizio) {
    const std::vector<RigaModuloIVA> righe = {Modulo(3, 1, {"1,00"})};
    struct Campo {
        const char* nome;
        QString FrontespizioDatiIVA::*campo;
        QString pulito;
    };
    for (const Campo& c : {Campo{"partita IVA", &FrontespizioDatiIVA::partitaIVA, QStringLiteral("01234567897")},
                           Campo{"dichiarante", &FrontespizioDatiIVA::codiceFiscaleDichiarante,
                                 QStringLiteral("RSSMRA80A01H50MM")}}) {
        SCOPED_TRACE(c.nome);
        const auto rifiuti = [&](const QString& valore) {
            FrontespizioDatiIVA f = Frontespizio(1, 0);
            f.codiceCarica = "1";
            f.*c.campo = valore;
            return FileDatiIVA::Rifiuti(f, righe);
        };
        const QStringList chiaro = rifiuti(c.pulito), vuoto = rifiuti(QString());
        ASSERT_EQ(chiaro, QStringList());
        for (const test::NumeroMemorizzato& n : test::NumeriMemorizzati()) {
            SCOPED_TRACE(n.caso);
            const QStringList e = rifiuti(n.memorizzato(c.pulito));
            test::Giudica(n, c.pulito, e, chiaro, vuoto, [&](const QString& carattere) {
                EXPECT_TRUE(e.join('\n').contains(carattere)) << e.join('\n').toStdString();
            });
        }
    }
}

// Two connections generating at once with the same shown number: one keeps it,
// the other is refused and takes the next one once it shows it.
TEST_P(FileDatiIVATest, DueConnessioniDueNumeri) {
    cn->Execute("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '41')",
                {Variant(FileDatiIVA::kChiaveProgressivo)});
    db::ConnectionPtr altra = openAgain();
    FileDatiIVA b;
    b.cn = altra;
    const std::vector<RigaModuloIVA> righe = {Modulo(3, 1, {"1,00"})};
    qint16 anomalie = 0;
    QString errore;
    ASSERT_TRUE(b.MakeFornitura(dir->filePath("b.xml"), Frontespizio(1, 0), righe, 42, anomalie, dir->filePath("rb.txt"),
                                errore));
    EXPECT_FALSE(iva.MakeFornitura(dir->filePath("a.xml"), Frontespizio(1, 0), righe, 42, anomalie,
                                   dir->filePath("ra.txt"), errore));
    EXPECT_TRUE(errore.contains("già stato utilizzato")) << errore.toStdString();
    EXPECT_FALSE(QFile::exists(dir->filePath("a.xml")));
    ASSERT_TRUE(iva.MakeFornitura(dir->filePath("a.xml"), Frontespizio(1, 0), righe, 43, anomalie,
                                  dir->filePath("ra.txt"), errore));
    EXPECT_EQ(Memorizzato(altra), "43");
    // A file that cannot be written gives its number back.
    EXPECT_FALSE(iva.MakeFornitura(dir->filePath("manca/x.xml"), Frontespizio(1, 0), righe, 44, anomalie,
                                   dir->filePath("ra.txt"), errore));
    EXPECT_EQ(Memorizzato(cn), "43");
    altra->Close();
}

RAVO_BOTH_KINDS(FileDatiIVATest);

} // namespace
