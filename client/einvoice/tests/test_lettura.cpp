// Reading received FatturaPA files: loading (safe against outside input), the
// kind tests, date readers, the path rules, Base64 and bytes, the header parse
// of the browser and the attachments. The test invoices are checked against the
// official schemas first.
#include "FatturaDiProva.h"
#include "ValidazioneSchema.h"
#include "einvoice/DocumentoFE.h"
#include "einvoice/clsImportFattureXML.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using test::FatturaDiProva;

namespace {

// Each test gets a fresh instance, so no file, message or importer state passes from one test to
// another. The importer is handed no reference to ui, yet what it says is expected in ui.messages.
// dir is declared first and so is destroyed last, after x and ui.
class LetturaFE : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    clsImportFattureXML x;

    // A failed write marks the test as failed but does not stop it: the path comes back all the
    // same and the caller goes on with it.
    QString Scrivi(const QString& nome, const QByteArray& dati) {
        const QString path = dir.filePath(nome);
        EXPECT_TRUE(FatturaDiProva::ScriviFile(path, dati));
        return path;
    }
    QString Scrivi(const QString& nome, const FatturaDiProva& f) { return Scrivi(nome, f.Xml()); }
    // The flag and the document type have to change together: TD07 is the FatturaPA code of a
    // simplified invoice, and the schema test below checks the pair.
    static FatturaDiProva Semplificata() {
        FatturaDiProva f;
        f.semplificata = true;
        f.tipo = QStringLiteral("TD07");
        return f;
    }
};

// Guards the generator the other tests rely on. ErroriSchema gives an empty text for a valid
// document; its second argument is false for the ordinary invoices and true for the simplified
// one.
TEST_F(LetturaFE, LeFattureDiProvaSonoValide) {
    FatturaDiProva ordinaria;
    ordinaria.pagamenti = {test::PagamentoFE{}};
    ordinaria.allegati = {{"fattura", "", "PDF", "copia", "%PDF-1.4"}};
    EXPECT_EQ(test::ErroriSchema(ordinaria.Xml(), false), "");
    // Copied after the payment and the attachment were set, so the file with two bodies is checked
    // with both in place.
    FatturaDiProva lotto = ordinaria;
    lotto.corpi = 2;
    EXPECT_EQ(test::ErroriSchema(lotto.Xml(), false), "");
    EXPECT_EQ(test::ErroriSchema(Semplificata().Xml(), true), "");
    // The schema check is not what gates reading: the default namespace fails it
    // (the schema qualifies nothing below the root) and is read all the same.
    FatturaDiProva predefinito = ordinaria;
    predefinito.prefisso.clear();
    EXPECT_NE(test::ErroriSchema(predefinito.Xml(), false), "");
    EXPECT_TRUE(x.IsFatturaOrdinaria(Scrivi("ns.xml", predefinito)));
}

// Runs each generated file through the three kind tests and the two date readers, and compares the
// five answers and the number of messages with one row of a table.
TEST_F(LetturaFE, TipiEDate) {
    FatturaDiProva reverse;
    // The N6.3 summary comes last, after an N2.2 one and a taxed one with no nature code, so the
    // reverse charge test has to look past the first summary; one match is enough.
    reverse.riepiloghi = {{"0.00", "N2.2", "10.00", "0.00"}, {"22.00", "", "100.00", "22.00"},
                          {"0.00", "N6.3", "50.00", "0.00"}};
    FatturaDiProva minuscolo;
    // Expected not to be reverse charge: the code is compared with its case, so n6 does not count
    // as N6.
    minuscolo.riepiloghi = {{"0.00", "n6", "10.00", "0.00"}};
    FatturaDiProva n6NelleLinee;   // N6 on a line, not as a direct child of a summary
    n6NelleLinee.linee = {{"A", "x", "10.00", "0.00", "N6.1"}};
    n6NelleLinee.riepiloghi = {{"0.00", "N2.1", "10.00", "0.00"}};
    FatturaDiProva prefissati;
    // The row built from this expects both kind tests to fail and both dates to be empty, with no
    // message: the file loads, but its prefixed elements do not match the unprefixed names looked
    // for.
    prefissati.figliPrefissati = true;
    FatturaDiProva predefinito;
    predefinito.prefisso.clear();
    FatturaDiProva lotto;
    lotto.corpi = 2;
    FatturaDiProva senzaData;
    senzaData.data.clear();
    FatturaDiProva altroPrefisso;
    altroPrefisso.prefisso = QStringLiteral("ns2");

    struct Caso {
        const char* nome; QByteArray dati; bool ordinaria, semplificata, reverseCharge; const char* data;
        const char* dataSemplificata; int messaggi;
    };
    // In the rows that do not load, 2 is one message from IsFatturaOrdinaria plus one from
    // GetDataFatturaOrdinaria. A file that loads but lacks its date ("senza data") gives an empty
    // text and no message.
    const Caso casi[] = {
        {"ordinaria", FatturaDiProva().Xml(), true, false, false, "2019-03-27", "", 0},
        {"ns2", altroPrefisso.Xml(), true, false, false, "2019-03-27", "", 0},
        {"predefinito", predefinito.Xml(), true, false, false, "2019-03-27", "", 0},
        {"semplificata", Semplificata().Xml(), false, true, false, "", "2019-03-27", 0},
        {"reverse", reverse.Xml(), true, false, true, "2019-03-27", "", 0},
        {"n6 minuscolo", minuscolo.Xml(), true, false, false, "2019-03-27", "", 0},
        {"n6 nelle linee", n6NelleLinee.Xml(), true, false, false, "2019-03-27", "", 0},
        {"figli prefissati", prefissati.Xml(), false, false, false, "", "", 0},
        {"lotto", lotto.Xml(), true, false, false, "2019-03-27", "", 0},
        {"senza data", senzaData.Xml(), true, false, false, "", "", 0},
        {"non xml", "questo non è XML", false, false, false, "", "", 2},
        {"vuoto", "", false, false, false, "", "", 2},
        {"troncato", FatturaDiProva().Xml().left(300), false, false, false, "", "", 2},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // The count below is per row, so messages of the row before must go first.
        ui.messages.clear();
        const QString path = Scrivi(QString::fromUtf8(k.nome) + ".xml", k.dati);
        EXPECT_EQ(x.IsFatturaOrdinaria(path), k.ordinaria);
        EXPECT_EQ(x.IsFatturaSemplificata(path), k.semplificata);
        EXPECT_EQ(x.IsFatturaReverseCharge(path), k.reverseCharge);
        EXPECT_EQ(x.GetDataFatturaOrdinaria(path), k.data);
        EXPECT_EQ(x.GetDataFatturaSemplificata(path), k.dataSemplificata);
        // Only the ordinary kind test and its date reader speak of a file that does not
        // load, naming it and why.
        ASSERT_EQ(int(ui.messages.size()), k.messaggi);
        for (const auto& m : ui.messages) {
            EXPECT_TRUE(m.prompt.startsWith("Impossibile caricare il file XML '" + path + "': ")) << m.prompt.toStdString();
            EXPECT_TRUE(m.prompt.endsWith(".")) << m.prompt.toStdString();
            // The text on the right is the whole sentence with an empty reason, so being strictly
            // longer proves that some reason was given, whatever its wording.
            EXPECT_GT(m.prompt.size(), QString("Impossibile caricare il file XML '" + path + "': .").size());
            // Both messages of a row carry this title, the date reader's included.
            EXPECT_EQ(m.title, "Metodo IsFatturaOrdinaria");
        }
        if (k.messaggi > 0 && QString::fromUtf8(k.nome) == "vuoto") {
            EXPECT_EQ(ui.messages[0].prompt, "Impossibile caricare il file XML '" + path + "': il file è vuoto.");
        }
    }
    ui.messages.clear();
    // The reason here is a full sentence that names the path again, so the path appears twice in
    // the expected text. One call gives one message.
    EXPECT_FALSE(x.IsFatturaOrdinaria(dir.filePath("manca.xml")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Impossibile caricare il file XML '" + dir.filePath("manca.xml") + "': Il file '" +
                                         dir.filePath("manca.xml") + "' non esiste.");
}

// Documents with an external entity, an external DTD or a wrong declared encoding must be refused
// whole, both from bytes and from a file, while genuine UTF-16 must load.
TEST_F(LetturaFE, CaricamentoSicuro) {
    const QString segreto = Scrivi("segreto.txt", "SEGRETO");
    FatturaDiProva entita;
    entita.prima = QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file://%1\">]>").arg(segreto);
    entita.denominazioneCedente = QStringLiteral("placeholder");
    // The reference is put in after Xml() has built the text, so it reaches the parser as a bare
    // entity reference and not as escaped characters.
    const QByteArray conEntita = entita.Xml().replace("placeholder", "&e;");
    FatturaDiProva dtd;
    dtd.prima = QStringLiteral("<!DOCTYPE p:FatturaElettronica SYSTEM \"http://127.0.0.1:9/x.dtd\">");
    FatturaDiProva utf16;
    // Only the declaration changes: the bytes from Xml() are still UTF-8, so declaration and
    // content disagree.
    utf16.dichiarazione = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16"?>)");
    // UTF-16 written as UTF-16 loads; a real document with its BOM.
    FatturaDiProva vero16;
    vero16.dichiarazione = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16"?>)");
    const QString testo16 = QString::fromUtf8(vero16.Xml());
    // The length 2 is given explicitly for the byte order mark, which announces little-endian.
    // utf16() yields units in the machine's own order, so the two agree on a little-endian
    // machine. Each unit takes two bytes, hence size() * 2 below.
    QByteArray dati16("\xFF\xFE", 2);
    dati16.append(reinterpret_cast<const char*>(testo16.utf16()), testo16.size() * 2);

    struct Caso { const char* nome; QByteArray dati; bool caricato; };
    const Caso casi[] = {
        {"entita esterna", conEntita, false},
        {"dtd esterna", dtd.Xml(), false},
        {"utf16 dichiarato su byte", utf16.Xml(), false},
        {"utf16 vero", dati16, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        DocumentoFE doc;
        EXPECT_EQ(doc.CaricaDaTesto(k.dati), k.caricato);
        EXPECT_EQ(doc.Carica(Scrivi(QString::fromUtf8(k.nome) + ".xml", k.dati)), k.caricato);
        // A refused document answers like an empty one: no root prefix is left from the text that
        // was turned down.
        if (!k.caricato) { EXPECT_EQ(doc.PrefissoRadice(), ""); }
    }
    ui.messages.clear();
    // Reads the file the loop above wrote under the row's name, so renaming that row means
    // changing this path too; the same holds for "entita esterna.xml" below.
    EXPECT_FALSE(x.IsFatturaOrdinaria(dir.filePath("utf16 dichiarato su byte.xml")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Impossibile caricare il file XML '" + dir.filePath("utf16 dichiarato su byte.xml") +
                                         "': la codifica dichiarata nel file non è quella dei suoi byte.");
    TestataFE t;
    // The return value is not checked here; what matters is that the content of segreto.txt has
    // not reached the seller's name.
    x.ParseFatturaElettronicaPAPR(dir.filePath("entita esterna.xml"), t);
    EXPECT_FALSE(t.denominazioneCedente.contains("SEGRETO"));
    // Too large: not even read.
    QFile grande(dir.filePath("grande.xml"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // One byte past the limit is the smallest size that must be refused. resize() sets the length
    // without building that much data in memory.
    ASSERT_TRUE(grande.resize(DocumentoFE::kDimensioneMassima + 1));
    grande.close();
    EXPECT_FALSE(DocumentoFE(dir.filePath("grande.xml")).Caricato());
}

TEST_F(LetturaFE, PercorsiETesti) {
    // Holds one B for each situation: directly under A, deeper inside C with a nested element,
    // outside A, under a second A, under a prefixed A, and as a mere word in a comment.
    const QByteArray xml =
        "<p:R xmlns:p=\"urn:x\"><A><B>uno</B><C><B> due <i>bis</i> </B></C></A><B>fuori</B>"
        "<A><X><B>tre</B></X></A><p:A><B>prefissato</B></p:A><!-- B --></p:R>";
    DocumentoFE doc;
    ASSERT_TRUE(doc.CaricaDaTesto(xml));
    EXPECT_EQ(doc.PrefissoRadice(), "p");
    QStringList testi;
    // The path names the root without its prefix, though it is written p:R, while p:A does not
    // match A, so "prefissato" is left out; "fuori" has no A above it. The text of nested elements
    // is joined and trimmed: " due " and "bis" give "due bis".
    for (auto n : doc.Lista("R//A//B")) testi << DocumentoFE::Testo(n);
    EXPECT_EQ(testi, QStringList({"uno", "due bis", "tre"})) << "any depth, document order, the prefix as written";
    // With several matches the first in document order is returned.
    EXPECT_EQ(doc.Valore("R//A//B"), "uno");
    EXPECT_EQ(doc.Valore("R//C"), "due bis");
    EXPECT_EQ(doc.Valore("R//b"), "") << "case counts";
    EXPECT_EQ(doc.Singolo("R//Z"), nullptr);
    EXPECT_EQ(DocumentoFE::Testo(nullptr, "def"), "def");
    std::vector<QString> nomi;
    // Only direct children are listed: the B inside C does not appear a second time.
    for (const auto& [nome, n] : DocumentoFE::Figli(doc.Singolo("R//A"))) nomi.push_back(nome);
    EXPECT_EQ(nomi, (std::vector<QString>{"B", "C"}));
    EXPECT_EQ(DocumentoFE::TestoFiglio(doc.Singolo("R//A"), "C"), "due bis");
    // X exists, but under the second A; the lookup stays within the node it is given and yields an
    // empty text.
    EXPECT_EQ(DocumentoFE::TestoFiglio(doc.Singolo("R//A"), "X"), "");
}

// The check and the decoder differ in strictness: IsBase64String turns down spaces and tabs, while
// DecodeFile skips whatever is outside the alphabet.
TEST_F(LetturaFE, Base64EByte) {
    EXPECT_TRUE(x.IsBase64String(""));
    // Line breaks are accepted and the amount of padding is not verified: REVG is already a full
    // group of four, yet the two extra signs pass.
    EXPECT_TRUE(x.IsBase64String("QUJD\r\nREVG=="));
    EXPECT_FALSE(x.IsBase64String("QUJD REVG"));
    EXPECT_FALSE(x.IsBase64String("QUJD\tREVG"));
    EXPECT_FALSE(x.IsBase64String("QUJD-"));

    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    // Doubling gives 512 bytes, with each byte value present twice. As 512 is 170 * 3 + 2, the
    // encoded text ends in one padding sign; its 684 characters make nine lines of 76.
    bytes += bytes;
    const QByteArray b64 = bytes.toBase64();
    QByteArray righe;
    for (int i = 0; i < b64.size(); i += 76) righe += b64.mid(i, 76) + "\r\n";
    QByteArray spazi;
    for (char c : b64) spazi += QByteArray(1, c) + ' ';
    struct Caso { const char* nome; QByteArray in; QByteArray atteso; };
    // Each character carries 6 bits and only whole bytes come out. "QUI" has 18 bits, so "AB" and
    // 2 bits dropped; the lone R in "QUJDR" has 6 bits, too few for a byte. The junk literal is
    // split after \x01 because the D that follows would otherwise be read as part of the hex
    // escape.
    const Caso casi[] = {
        {"righe CR LF", righe, bytes},
        {"spazi", spazi, bytes},
        {"senza padding", "QUI", "AB"},
        {"padding", "QUJD", "ABC"},
        {"padding non aggiunge", "QUI=", "AB"},
        {"un carattere finale", "QUJDR", "ABC"},
        {"due caratteri finali", "QUJDRA", "ABCD"},
        {"tre caratteri finali", "QUJDREU", "ABCDE"},
        {"spazzatura", "Q*U?J\x01" "D", "ABC"},
        {"vuoto", "", ""},
    };
    for (const Caso& k : casi) EXPECT_EQ(x.DecodeFile(k.in), k.atteso) << k.nome;

    // Positions count from one: x stands at 2, 4 and 6. With 0 the first is returned, with 1 the
    // last and not the second; a character that is absent gives -1.
    EXPECT_EQ(x.GetCharPos("axaxax", 'x', 0), 2);
    EXPECT_EQ(x.GetCharPos("axaxax", 'x', 1), 6);
    EXPECT_EQ(x.GetCharPos("axaxax", 'z', 0), -1);

    const QString path = dir.filePath("dati.bin");
    x.SaveFile(path, bytes);
    EXPECT_EQ(x.FileIntoString(path), bytes);
    x.SaveFile(path, "corto");
    EXPECT_EQ(x.FileIntoString(path), "corto") << "replaced, nothing added";
    // An empty file reads back as empty data, whereas a missing one raises an error, so callers
    // can tell the two apart.
    x.SaveFile(path, "");
    EXPECT_EQ(x.FileIntoString(path), "");
    EXPECT_THROW(x.FileIntoString(dir.filePath("manca.bin")), RuntimeError);
}

TEST_F(LetturaFE, TestataPerIlBrowser) {
    FatturaDiProva persona;
    // A seller who is a person has surname and first name in place of the company name, so the
    // latter is expected empty below and must not be composed from the other two.
    persona.denominazioneCedente.clear();
    persona.cognomeCedente = "Rossi";
    persona.nomeCedente = "Mario";
    persona.cfCedente = "RSRLWX43Y41X667P";
    persona.totale = "1234.56";
    persona.corpi = 2;
    ASSERT_EQ(test::ErroriSchema(persona.Xml(), false), "");
    TestataFE t;
    ASSERT_TRUE(x.ParseFatturaElettronicaPAPR(Scrivi("persona.xml", persona), t));
    // The two lists are compared position by position, so a field added to one needs its value at
    // the same place in the other. Values not set above, such as FT123 or the buyer's, are the
    // defaults of FatturaDiProva.
    EXPECT_EQ(QStringList({t.idPaeseCedente, t.IDCodiceCedente, t.CodiceFiscaleCedente, t.denominazioneCedente,
                           t.cognomeCedente, t.nomeCedente, t.IdPaeseCessionario, t.IdCodiceCessionario,
                           t.CodiceFiscaleCessionario, t.DenominazioneCessionario, t.CognomeCessionario,
                           t.NomeCessionario, t.tipoDocumento, t.dataDocumento, t.numeroDocumento}),
              QStringList({"IT", "01234567890", "RSRLWX43Y41X667P", "", "Rossi", "Mario", "IT", "09876543210", "",
                           "Acquirente Srl", "", "", "TD01", "2019-03-27", "FT123"}));
    EXPECT_DOUBLE_EQ(t.importoTotaleDocumento, 1234.56);

    FatturaDiProva s = Semplificata();
    s.cfCessionario = "09876543210";
    ASSERT_EQ(test::ErroriSchema(s.Xml(), true), "");
    const QString ps = Scrivi("semplificata.xml", s);
    TestataFE u;
    ASSERT_TRUE(x.ParseFatturaElettronicaPRS(ps, u));
    EXPECT_EQ(QStringList({u.IDCodiceCedente, u.denominazioneCedente, u.IdCodiceCessionario,
                           u.CodiceFiscaleCessionario, u.DenominazioneCessionario, u.tipoDocumento, u.numeroDocumento}),
              QStringList({"01234567890", "Fornitore Spa", "09876543210", "09876543210", "Acquirente Srl", "TD07",
                           "FT123"}));
    // The ordinary parser on a simplified file: nothing found, no error.
    TestataFE v;
    // Filled beforehand to show that the parser clears the record it is given: a value from an
    // earlier file must not survive when nothing is found.
    v.numeroDocumento = "prima";
    EXPECT_TRUE(x.ParseFatturaElettronicaPAPR(ps, v));
    EXPECT_EQ(v.numeroDocumento, "");
    EXPECT_EQ(v.importoTotaleDocumento, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LetturaFE, Allegati) {
    FatturaDiProva f;
    // The extension comes from the compression if it is zip ("fattura" gives "fattura.zip" despite
    // PDF), otherwise from the format, with no second dot for ".pdf"; 7Z is passed over in favour
    // of the format. Folder parts are cut off, and a name with a control character or made of dots
    // becomes "allegato_" and its position, as in "allegato_7.PDF".
    f.allegati = {
        {"fattura", "ZIP", "PDF", "", "zip1"},
        {"fattura.pdf", "zip", "", "", "zip2"},
        {"copia", "", ".pdf", "", "pdf"},
        {"doc", "7Z", "PDF", "", "7z"},
        {"..\\x.pdf", "", "", "", "fuga1"},
        {"a/b.pdf", "", "", "", "fuga2"},
        {"a\tb", "", "PDF", "", "tab"},
        {"stesso.txt", "", "", "", "primo"},
        {"stesso.txt", "", "", "", "secondo"},
        {"vuoto.txt", "", "", "", "", true},
        {"..", "", "", "", "punti"},
    };
    FatturaDiProva valida = f;   // the schema wants every attachment's content
    // Index 9 is "vuoto.txt", the entry without content; inserting a row before it shifts this
    // number.
    valida.allegati.erase(valida.allegati.begin() + 9);
    ASSERT_EQ(test::ErroriSchema(valida.Xml(), false), "");
    const QString invoice = Scrivi("IT01234567890 1.fattura.xml", f);
    const QString base = dir.filePath("Temp_Extract_Attachment");
    qint32 n = 0;
    QStringList tabella;
    ASSERT_TRUE(x.ShowAttachmentsFatturaPAPR(invoice, base, n, tabella));
    ASSERT_EQ(n, 11);
    // The folder is named after the invoice file, with the space and the dots, the one before the
    // extension included, turned into underscores.
    const QString cartella = base + "/IT01234567890_1_fattura_xml";
    EXPECT_EQ(x.GetPathAttachmentTmp(base, invoice), cartella);
    // Entry 0 is an empty text and the paths start at 1, hence 12 entries for 11 attachments and
    // the i + 1 below.
    ASSERT_EQ(tabella.size(), 12);
    EXPECT_EQ(tabella[0], "");
    const char* attesi[] = {"fattura.zip", "fattura.pdf.zip", "copia.pdf", "doc.PDF", "x.pdf", "b.pdf",
                            "allegato_7.PDF", "stesso.txt", "stesso (2).txt", "vuoto.txt", "allegato_11"};
    const char* contenuti[] = {"zip1", "zip2", "pdf", "7z", "fuga1", "fuga2", "tab", "primo", "secondo", "", "punti"};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(tabella[i + 1], cartella + "/" + attesi[i]);
        EXPECT_EQ(x.FileIntoString(tabella[i + 1]), contenuti[i]) << attesi[i];
    }
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 11) << "nothing written outside the folder";
    // Seen from cartella, one step up is base and two are dir; both places are checked for the
    // file whose name starts with a parent step.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
    EXPECT_FALSE(QFile::exists(base + "/x.pdf"));

    // A file of another kind, or one that does not load: no attachment, True.
    n = 0;
    tabella.clear();
    EXPECT_TRUE(x.ShowAttachmentsFatturaPAPR(Scrivi("s.xml", Semplificata()), base, n, tabella));
    EXPECT_TRUE(x.ShowAttachmentsFatturaPAPR(Scrivi("no.xml", "no"), base, n, tabella));
    EXPECT_EQ(n, 0);
}

// Many attachments of one name each get the next free number; a name of up to 255
// bytes is cut to make room for its number, never refused by the file system.
TEST_F(LetturaFE, AllegatiDelloStessoNome) {
    const QString lungo = QString(251, u'x') + ".pdf";                        // 255 bytes
    const QString accenti = QString(125, QChar(0xE8)) + ".pdf";               // 254 bytes
    // Each emoji is four bytes in UTF-8 but two units in a QString, so a cut made by units could
    // split one in half.
    const QString emoji = QString(62, u'y') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(47) + ".pdf";  // 254 bytes
    struct Caso {
        const char* nome;
        std::vector<QString> allegati;
        std::vector<QString> attesi;
    };
    std::vector<QString> molti(4000, QStringLiteral("a.pdf")), nomiMolti;
    nomiMolti.push_back("a.pdf");
    // Starts at 2 because the first file keeps its plain name.
    for (int i = 2; i <= 4000; ++i) nomiMolti.push_back(QStringLiteral("a (%1).pdf").arg(i));
    // The number goes after the whole stem: once the second "nota" has taken "nota (2)", the real
    // "nota (2)" becomes "nota (2) (2)". For long names, 255 bytes less 4 for " (2)" and 4 for
    // ".pdf" leave 247: 247 x, or 123 two-byte letters (246), or 62 y and 46 emoji (246), since a
    // character is kept whole or dropped.
    const Caso casi[] = {
        {"4000 volte a.pdf", molti, nomiMolti},
        {"un numero già preso", {"a.pdf", "a (2).pdf", "a.pdf", "a.pdf"}, {"a.pdf", "a (2).pdf", "a (3).pdf", "a (4).pdf"}},
        {"senza estensione", {"nota", "nota", "nota (2)"}, {"nota", "nota (2)", "nota (2) (2)"}},
        {"255 byte due volte", {lungo, lungo, lungo},
         {lungo, QString(247, u'x') + " (2).pdf", QString(247, u'x') + " (3).pdf"}},
        {"lettere di due byte", {accenti, accenti}, {accenti, QString(123, QChar(0xE8)) + " (2).pdf"}},
        {"caratteri di quattro byte", {emoji, emoji},
         {emoji, QString(62, u'y') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(46) + " (2).pdf"}},
    };
    int k = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FatturaDiProva f;
        // The content is the start of the attachment's own name. Twenty units never split an
        // emoji, as that name begins with 62 plain letters.
        for (const QString& a : c.allegati) f.allegati.push_back({a, "", "", "", a.left(20).toUtf8()});
        // The counter gives each case its own invoice name and so its own folder under the shared
        // base; otherwise files of an earlier case could occupy the names expected here.
        const QString invoice = Scrivi(QStringLiteral("IT01234567890 %1.xml").arg(++k), f);
        const QString base = dir.filePath("Temp_Extract_Attachment");
        qint32 n = 0;
        QStringList tabella;
        ASSERT_TRUE(x.ShowAttachmentsFatturaPAPR(invoice, base, n, tabella));
        // Stops the test on a wrong count, before the loop indexes tabella by the expected names.
        ASSERT_EQ(n, qint32(c.attesi.size()));
        const QString cartella = x.GetPathAttachmentTmp(base, invoice);
        for (size_t i = 0; i < c.attesi.size(); ++i) {
            ASSERT_EQ(tabella[qsizetype(i) + 1], cartella + "/" + c.attesi[i]) << i;
            // Measured in UTF-8 bytes, not characters, because that is what a 255-byte file name
            // limit counts.
            EXPECT_LE(c.attesi[i].toUtf8().size(), 255);
            EXPECT_EQ(x.FileIntoString(tabella[qsizetype(i) + 1]), c.allegati[i].left(20).toUtf8()) << i;
        }
        // As many files as attachments means that none was written over another of the same name.
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), qsizetype(c.attesi.size()));
    }
}

} // namespace
