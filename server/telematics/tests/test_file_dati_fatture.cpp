// The invoice-data file: formatters, the element tree of DTE, DTR and ANN files,
// the anomaly log, the schema check before a file is kept, files of at most 1,000
// counterparts and the reservation of the send progressive.
#include "AltroProgramma.h"
#include "FileDatiFattureFixture.h"
#include "runtime/ScritturaFile.h"
#include "telematics/SchemaUfficiale.h"
#include <QFileInfo>

using namespace ravo;
using namespace ravo::test;

namespace {

// A plain TEST with no fixture: the formatters are called on the class itself and need neither a
// connection nor a request.
TEST(FileDatiFattureFormati, NumeriDateProgressivi) {
    // Halves round away from zero: -100.125 becomes -100.13 and 0.005 becomes 0.01. Those two come
    // in as Currency built from decimal text, because a double could hold a value slightly off the
    // half. A comma in text is read as the decimal separator, there is no thousands separator, and
    // text that is no number or a null gives zero with the decimals asked for.
    const std::tuple<Variant, int, const char*> numeri[] = {
        {Variant(1234.5), 2, "1234.50"},       {Variant(22), 2, "22.00"},
        {Variant(Currency::fromDecimalText("-100.125")), 2, "-100.13"},
        {Variant(Currency::fromDecimalText("0.005")), 2, "0.01"},
        {Variant(1234567.891), 2, "1234567.89"}, {Variant("12,5"), 2, "12.50"},
        {Variant(7), 0, "7"},                    {Variant("abc"), 2, "0.00"},
        {Variant("abc"), 0, "0"},                {Variant::null(), 2, "0.00"},
    };
    for (const auto& [v, dec, atteso] : numeri)
        EXPECT_EQ(FileDatiFatture::FormatNumeri(v, qint16(dec)), QString::fromLatin1(atteso)) << atteso;
    EXPECT_EQ(FileDatiFatture::FormatDataDatiFatture(Variant(QDate(2018, 3, 5))), "2018-03-05");
    // Text dates are read day first, so this is 5 March and not 3 May. What is no date gives an
    // empty string.
    EXPECT_EQ(FileDatiFatture::FormatDataDatiFatture(Variant("05/03/2018")), "2018-03-05");
    EXPECT_EQ(FileDatiFatture::FormatDataDatiFatture(Variant("x")), "");
    EXPECT_EQ(FileDatiFatture::FormatDataDatiFatture(Variant::null()), "");
    // Padded with zeros to five digits, but a longer number is kept whole. Empty or non-numeric
    // text counts as 1, the first number.
    const std::pair<Variant, const char*> progressivi[] = {{Variant(42), "00042"}, {Variant("7"), "00007"},
                                                           {Variant(123456), "123456"}, {Variant("abc"), "00001"},
                                                           {Variant(""), "00001"}};
    for (const auto& [v, atteso] : progressivi)
        EXPECT_EQ(FileDatiFatture::FormatProgressivoInvio(v), QString::fromLatin1(atteso)) << atteso;
}

// The fixture of the writer's tests on a database. PartiteIvaValide runs after the base set-up has
// succeeded, so a test that needs a wrong or missing number sets it afterwards with its own
// UPDATE.
class FileDatiFattureTest : public FileDatiFattureDb {
protected:
    void SetUp() override {
        FileDatiFattureDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PartiteIvaValide();
    }
};

// Issued invoices: the company, one block per customer with its documents, credit
// notes written positive, nature sub-codes as their nature, names without a
// trailing blank, valid against the schema.
TEST_P(FileDatiFattureTest, FileDTE) {
    // The second part of the name is joined to the first after a blank. The next customer gets one
    // made of blanks only, which must add nothing, not even a trailing blank.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale 2] = 'Divisione Nord' WHERE [Codice Cliente] = 'C00002'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale 2] = '  ' WHERE [Codice Cliente] = 'C00003'");
    Trimestre();
    // The stored number is the last one used, so with 41 stored this file goes out as 42, written
    // 00042.
    Progressivo("41");
    // The first argument is the kind of file: 0 for issued invoices (DTE), 1 for received ones
    // (DTR), 2 for a cancellation (ANN).
    auto r = Richiesta(0);
    EXPECT_EQ(QFileInfo(r.nomeFile).fileName(), "IT01234567897_DF_00042.xml");
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    EXPECT_EQ(scritti, QStringList{r.nomeFile});
    // The written file also ends up in aperti. After a refusal that list has to stay empty, as
    // FileNonValidoNonSalvato checks.
    EXPECT_EQ(aperti, QStringList{r.nomeFile});
    const QByteArray xml = Leggi(r.nomeFile);
    // The opening is compared byte by byte, because the declaration, the namespace prefixes, the
    // CRLF line ends and the two-space indent do not show in the list of elements checked further
    // down.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<ns3:DatiFattura "
                               "xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\" "
                               "xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0\" "
                               "versione=\"DAT20\">\r\n  <DatiFatturaHeader>\r\n    <ProgressivoInvio>00042</ProgressivoInvio>\r\n"))
        << xml.left(300).toStdString();
    EXPECT_EQ(FormaRighe(xml), "");
    EXPECT_EQ(ErroriDatiFattura(xml), "");
    // A schema error names the line of the element it is about.
    {
        QByteArray guasto = xml;
        // The search starts at the first customer's block, since the company's own block holds the
        // same IdPaese text earlier in the file. The 21 below is the length of that whole element,
        // tags included.
        const qsizetype p = guasto.indexOf("<IdPaese>IT</IdPaese>", guasto.indexOf("<CessionarioCommittenteDTE>"));
        ASSERT_GT(p, 0);
        guasto.replace(p, 21, "<IdPaese>ITA</IdPaese>");
        // The line number is the count of line feeds before the element, plus one. The replacement
        // adds no line break, so the number also holds for the damaged file.
        const QString riga = QStringLiteral("riga %1:").arg(guasto.left(p).count('\n') + 1);
        const QString errori = ErroriSchema(SchemaUfficiale::DatiFattura, guasto);
        EXPECT_TRUE(errori.startsWith(riga) && errori.contains(QStringLiteral("IdPaese"))) << errori.toStdString();
    }
    // Albero turns the XML into a list of path=value entries in document order. The checks with
    // contains prove that a value is present under a path, but not which customer it belongs to,
    // because the blocks of different customers share the same paths.
    const QStringList a = Albero(xml);
    const QStringList attese = {
        "DatiFatturaHeader/ProgressivoInvio=00042",
        "DTE/CedentePrestatoreDTE/IdentificativiFiscali/IdFiscaleIVA/IdPaese=IT",
        "DTE/CedentePrestatoreDTE/IdentificativiFiscali/IdFiscaleIVA/IdCodice=01234567897",
        "DTE/CedentePrestatoreDTE/AltriDatiIdentificativi/Denominazione=Ditta Prova S.r.l.",
        "DTE/CedentePrestatoreDTE/AltriDatiIdentificativi/Sede/Provincia=MI",
        // Customer 000001: two documents, the credit note written positive.
        "DTE/CessionarioCommittenteDTE/IdentificativiFiscali/IdFiscaleIVA/IdCodice=12345678903",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiGenerali/TipoDocumento=TD04",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiGenerali/Numero=2/A",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/ImponibileImporto=100.00",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/DatiIVA/Imposta=22.00",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/ImponibileImporto=1000.00",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/ImponibileImporto=0.00",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/DatiIVA/Aliquota=22.00",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/Natura=N3",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/Natura=N6",
        "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/EsigibilitaIVA=S",
        "DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Sede/Nazione=FR",
    };
    for (const QString& e : attese) EXPECT_TRUE(a.contains(e)) << e.toStdString();
    // Counts the ordinary invoices over the whole file, where contains would be satisfied with
    // one.
    EXPECT_EQ(a.count("DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiGenerali/TipoDocumento=TD01"), 4);
    // No credit-note amount keeps its stored minus sign.
    EXPECT_TRUE(a.filter("=-").isEmpty());
    // The filtered list keeps the order of the blocks, so this fixes the order of the customers
    // and shows that none of these names is written twice. The ampersand is compared as read back
    // from the XML, not in its escaped form.
    EXPECT_EQ(a.filter(QRegularExpression("^DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Denominazione=")),
              (QStringList{"DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Denominazione=Alfa S.p.A.",
                           "DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Denominazione=Dell'Orto & Figli "
                           "Divisione Nord",
                           QString::fromUtf8("DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Denominazione="
                                             "Société Française")}));
    // A foreign customer's province is left out; no received-invoice block.
    EXPECT_EQ(a.filter("Provincia=RM").size(), 2);
    EXPECT_TRUE(a.filter("DTR").isEmpty());
    // The nature sub-codes are no anomaly: the rate of QIC and QRC is 0.
    EXPECT_EQ(log, 0);
    EXPECT_EQ(Anomalie(r.nomeFileLog), QStringList{});
    // The stored number moves on to the one the file carries, 41 to 42, once the file is written.
    EXPECT_EQ(w.ProgressivoMemorizzato(), 42);
}

// Received invoices with the numbers as the registration extended them, and the
// rectification of an earlier file.
TEST_P(FileDatiFattureTest, FileDTRConRettifica) {
    Trimestre();
    auto r = Richiesta(1, "dtr.xml");
    // The identifier of the file to rectify is given but its position is left empty on purpose, so
    // the first run is refused and the second, with the position filled in, goes through.
    r.idFileRettAnn = "123456789";
    r.codiceFiscaleDich = "RSSMRA70A01F205V";
    r.codiceCaricaDich = "1";
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    // An empty position is logged, and so is the N6 row without VAT; the schema
    // refuses the empty position, so that file is not kept.
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
    EXPECT_FALSE(QFile::exists(r.nomeFile));
    // Only the first two lines are compared: the errors of the schema check come after them in the
    // same log, and their wording is not fixed here.
    EXPECT_EQ(Anomalie(r.nomeFileLog).mid(0, 2),
              (QStringList{"DTR - Fattura n. 5 A del fornitore F00002, per le fatture ricevute se il campo Natura ha "
                           "valore N6 imponibile ed aliquota devono essere diversi da zero",
                           "DTR - Rettifica, campo 'Posizione' obbligatorio e non valorizzato"}));
    // The two anomalies plus at least one schema error.
    EXPECT_GT(log, 2);
    // A refused file uses up no number, so the repeat below can still go out as 00001.
    EXPECT_EQ(w.ProgressivoMemorizzato(), 0);

    r.posizioneFileRettAnn = "3";
    // Set back to 0 so that the count checked below is that of the second run alone.
    log = 0;
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    const QByteArray xml = Leggi(r.nomeFile);
    const QStringList a = Albero(xml);
    // In a received invoice the register comes before the number, A/5, while an issued one is
    // written the other way round, as 2/A in FileDTE. The header holds the declarant's office
    // because the request names one.
    for (const char* e : {"DatiFatturaHeader/ProgressivoInvio=00001", "DatiFatturaHeader/Dichiarante/Carica=1",
                          "DTR/CessionarioCommittenteDTR/IdentificativiFiscali/IdFiscaleIVA/IdCodice=01234567897",
                          "DTR/CedentePrestatoreDTR/DatiFatturaBodyDTR/DatiGenerali/TipoDocumento=TD10",
                          "DTR/CedentePrestatoreDTR/DatiFatturaBodyDTR/DatiGenerali/Numero=A/5",
                          "DTR/CedentePrestatoreDTR/DatiFatturaBodyDTR/DatiGenerali/DataRegistrazione=2018-03-28",
                          "DTR/CedentePrestatoreDTR/DatiFatturaBodyDTR/DatiRiepilogo/Natura=N6",
                          "DTR/CedentePrestatoreDTR/AltriDatiIdentificativi/Sede/Comune=Berlin",
                          "DTR/Rettifica/IdFile=123456789", "DTR/Rettifica/Posizione=3"})
        EXPECT_TRUE(a.contains(QString::fromLatin1(e))) << e;
    EXPECT_EQ(ErroriDatiFattura(xml), "");
    // The N6 line is still logged, but it is only a report: it does not stop a file that the
    // schema accepts.
    EXPECT_EQ(log, 1);
    EXPECT_EQ(w.ProgressivoMemorizzato(), 1);
}

TEST_P(FileDatiFattureTest, Annullamento) {
    Trimestre();
    // A cancellation needs no more than the identifier of the file to cancel. No position is set,
    // and here its absence is no anomaly.
    auto r = Richiesta(2, "ann.xml");
    r.idFileRettAnn = "987654321";
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    const QByteArray xml = Leggi(r.nomeFile);
    // The whole list is compared, so no party or document can slip into a cancellation. It also
    // shows the form of Albero's entries: an element that holds others follows them, with nothing
    // after the equals sign. Later tests count blocks by that entry.
    EXPECT_EQ(Albero(xml), (QStringList{"DatiFatturaHeader/ProgressivoInvio=00001", "DatiFatturaHeader=", "ANN/IdFile=987654321",
                                        "ANN="}));
    EXPECT_EQ(ErroriDatiFattura(xml), "");
    EXPECT_EQ(log, 0);
    EXPECT_EQ(Anomalie(r.nomeFileLog), QStringList{});
}

// The anomaly log: duplicates, identifiers, names, the nature rule.
TEST_P(FileDatiFattureTest, Anomalie) {
    // Two customers share one VAT number, a third loses both identifiers and a fourth, a natural
    // person, loses the first name. The changes come after the set-up has given out valid numbers,
    // and before the extraction.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '07777777777' WHERE [Codice Cliente] IN ('000001', 'C00002')");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '', [Codice Fiscale] = '' WHERE [Codice Cliente] = 'C00003'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Nome] = '' WHERE [Codice Cliente] = 'C00004'");
    Giornale({"00001", "001", "C", "000001", "15/01/2018", "15/01/2018", "1", "QFT", "QN3", 100, 22, "01", 11});
    Giornale({"00002", "001", "C", "C00002", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", 12});
    Giornale({"00003", "001", "C", "C00003", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", 13});
    Giornale({"00004", "001", "C", "C00004", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", 14});
    // QN3 stands for a nature. With a rate of 22 beside a taxable amount of 100, neither is zero,
    // so document 11 breaks the nature rule for issued invoices.
    cn->Execute("UPDATE [Codici Iva] SET [Aliquota] = 22 WHERE [Codice IVA] = 'QN3'");
    ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 4);
    auto r = Richiesta(0, "dte.xml");
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));  // customer C00003 has no identifier: refused
    const QStringList l = Anomalie(r.nomeFileLog);
    // An assertion, because the lines below index the list directly and would read past the end of
    // a shorter one.
    ASSERT_GE(l.size(), 4);
    // The duplicate line comes first, before the lines about single documents and customers, which
    // then follow in the order of the customers. Only its beginning and end are compared, so the
    // subject named in between is left open.
    EXPECT_TRUE(l[0].startsWith("Cliente con 'Partita IVA' duplicata: 07777777777 - ")) << l[0].toStdString();
    EXPECT_TRUE(l[0].endsWith(" (duplicazione del blocco <CessionarioCommittenteDTE> per lo stesso soggetto)"));
    EXPECT_EQ(l[1], "DTE - Fattura n. 11 A, per le fatture emesse se il campo Natura è valorizzato imponibile o aliquota "
                    "devono essere uguali a zero.");
    EXPECT_EQ(l[2], QString::fromUtf8("DTE - Cliente: C00003 Société Française , deve essere valorizzato almeno un campo "
                                      "fra codice fiscale e partita IVA"));
    EXPECT_EQ(l[3], "DTE - Cliente: C00004 Bianchi Mario , per le persone fisiche si consiglia di valorizzare il 'nome' "
                    "(campo non obbligatorio)");
    EXPECT_FALSE(QFile::exists(r.nomeFile));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 0);
}

// A file the schema refuses is not kept: an older file of that name stays, the
// errors are in the log with the counterpart whose block holds them, the
// progressive does not move. (A rate above 100 is no field the writer checks: the
// schema is the last guard.)
TEST_P(FileDatiFattureTest, FileNonValidoNonSalvato) {
    // 150 is a well-formed number, so the formatter writes it without complaint and only the
    // schema's limit can refuse it.
    cn->Execute("UPDATE [Codici Iva] SET [Aliquota] = 150 WHERE [Codice IVA] = 'QIC'");
    Trimestre();
    Progressivo("7");
    auto r = Richiesta(0, "vecchio.xml");
    {
        // The target name already holds known content. If the writer opened the target before the
        // schema check, this text would be lost.
        QFile f(r.nomeFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio");
    }
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
    EXPECT_TRUE(errore.contains("schema")) << errore.toStdString();
    EXPECT_TRUE(scritti.isEmpty());
    EXPECT_EQ(Leggi(r.nomeFile), QByteArray("vecchio"));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 7);
    EXPECT_TRUE(aperti.isEmpty());
    const QStringList l = Anomalie(r.nomeFileLog);
    // indexOf with a regular expression needs the whole line to match, hence the .* on both sides
    // of the heading. The part in front of it is left open.
    const int inizio = int(l.indexOf(QRegularExpression(".* - ERRORI RISCONTRATI DURANTE LA FASE DI VERIFICA OFFLINE.*")));
    ASSERT_GT(inizio, 0) << l.join("\n").toStdString();
    EXPECT_EQ(inizio, 4) << "no anomaly line before the schema's three blank lines and rule";
    // The heading and one more line come first, then five lines for each error: with the heading
    // at 4, a log with one error has at least 11 lines. This guards the indexes used below.
    ASSERT_GE(l.size(), inizio + 7);
    EXPECT_TRUE(l[inizio + 2].startsWith("Linea    : ")) << l[inizio + 2].toStdString();
    EXPECT_TRUE(l[inizio + 3].startsWith("Colonna  : "));
    // The writer has to trace the error from its place in the XML back to the customer whose block
    // holds it, and give the code as stored in the archives, which the XML does not carry.
    EXPECT_EQ(l[inizio + 4], QString::fromUtf8("Soggetto : cliente C00003 Société Française"));
    EXPECT_TRUE(l[inizio + 5].startsWith("Messaggio: ") && l[inizio + 5].contains("Aliquota"))
        << l[inizio + 5].toStdString();
    // The count must agree with the log. A log of 11 lines with the heading at 4 gives (11 - 4 -
    // 2) / 5 = 1.
    EXPECT_EQ(log, (l.size() - inizio - 2) / 5);
    EXPECT_GE(log, 1);
}

// More than 1,000 counterparts: two files, each valid, each with its own number.
TEST_P(FileDatiFattureTest, PiuDiMilleClienti) {
    Progressivo("41");
    // One transaction around the loop, so the two thousand and more inserts are not committed one
    // by one. It is closed before the extraction reads them.
    cn->BeginTrans();
    for (int i = 1; i <= 1001; ++i) {
        const QString codice = QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'));
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Nazione], [Indirizzo], [Cap], [Località], [Provincia]) "
                    "VALUES (?, ?, ?, 'IT', 'Via Po 1', '10100', 'Torino', 'TO')",
                    {Variant(codice), Variant("Cliente " + codice), Variant(PartitaIvaDi(i))});
        // Both byte arrays are named variables because Giornale is given bare pointers into them,
        // and these must stay valid until the call has returned.
        const QByteArray numero = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
        const QByteArray c = codice.toLatin1();
        Giornale({numero.constData(), "001", "C", c.constData(), "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22,
                  "01", i});
    }
    cn->CommitTrans();
    ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 1001);
    auto r = Richiesta(0);
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    ASSERT_EQ(scritti.size(), 2);
    // The request names only the first file. The writer makes the name of the second itself, with
    // the next number, 43.
    EXPECT_EQ(QFileInfo(scritti[1]).fileName(), "IT01234567897_DF_00043.xml");
    int controparti = 0;
    for (int i = 0; i < 2; ++i) {
        const QByteArray xml = Leggi(scritti[i]);
        EXPECT_EQ(ErroriDatiFattura(xml), "") << i;
        const QStringList a = Albero(xml);
        EXPECT_TRUE(a.contains(QStringLiteral("DatiFatturaHeader/ProgressivoInvio=%1").arg(42 + i, 5, 10, QLatin1Char('0'))));
        // The pattern ends with the equals sign, so it matches the entry of the customer block
        // itself and none of the entries below it. Each block counts once.
        controparti += int(a.filter(QRegularExpression("^DTE/CessionarioCommittenteDTE=")).size());
    }
    // The sum over both files shows that no customer is lost or written twice where the list is
    // divided.
    EXPECT_EQ(controparti, 1001);
    EXPECT_EQ(w.ProgressivoMemorizzato(), 43);

    // Room for the first file only (a full disk): the second is not left empty or
    // cut, both numbers go back, the cause is named, and the run leaves none of its
    // files: the first keeps the older file of its name, nothing else is left.
    const QByteArray vecchio = Leggi(scritti[0]);
    const qint64 primo = vecchio.size();
    const QString cartella = QFileInfo(scritti[0]).absolutePath();
    // Hidden files are listed too, so a temporary file left behind by the failed run would also
    // show.
    const QStringList prima = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    scritti.clear();
    r = Richiesta(0);
    // The data are the same and the number again has five digits, so the first file is as long as
    // before and fits. The 100 bytes left over are too few for the second.
    ScritturaFile::ProvaDiscoPieno(primo + 100);
    const bool fatto = w.MakeFileDatiFatture(r, log, scritti, errore);
    // The limit is lifted before the result is checked. The call's result is kept in a variable
    // for this reason: a failed check cannot leave the limit in force for later writes.
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_FALSE(fatto);
    EXPECT_TRUE(scritti.isEmpty());
    // With 43 stored the run takes 44 and 45, and the message names the file that did not fit, not
    // the first.
    EXPECT_TRUE(errore.endsWith("IT01234567897_DF_00045.xml: disco pieno, liberare spazio e riprovare.")) << errore.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(r.nomeFile).dir().filePath("IT01234567897_DF_00045.xml")));
    // The request uses the name of the earlier run's first file again. That file must still hold
    // number 42, so the new content that did fit must not have replaced it.
    EXPECT_EQ(Leggi(r.nomeFile), vecchio) << "the first file of the failed run is not left";
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), prima);
    // Neither 44 nor 45 counts as used, although the first file had been produced in full.
    EXPECT_EQ(w.ProgressivoMemorizzato(), 43);
}

// The save dialog's file is the open company's database: refused and named, the
// number goes back, the database stays whole and its lock the program's.
TEST_P(FileDatiFattureTest, FileDellAziendaRifiutato) {
    if (isPostgres()) GTEST_SKIP() << "a server company has no file of its own";
    Trimestre();
    Progressivo("41");
    auto r = Richiesta(0);
    // The path of the database file itself is given as the place to write to.
    r.nomeFile = databaseName();
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    // Starts as true, so the check below fails if the call inside the lambda never sets it.
    bool fatto = true;
    EXPECT_EQ(
        ScrittureVisteDaAltri(cn, databaseName(), [&] { fatto = w.MakeFileDatiFatture(r, log, scritti, errore); }), "");
    EXPECT_FALSE(fatto);
    EXPECT_TRUE(scritti.isEmpty());
    EXPECT_EQ(errore,
              QStringLiteral("Impossibile scrivere il file %1: è l'archivio di un'azienda aperto nel programma, "
                             "scegliere un altro file.")
                  .arg(databaseName()));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
    // Checked after the refused save: the attempt must not have cost the process its lock on the
    // open database.
    EXPECT_TRUE(LockDelProcesso(databaseName()));
}

// The send progressive taken by another workstation after the window showed it:
// refused, nothing written; two workstations get two numbers.
TEST_P(FileDatiFattureTest, ProgressivoRiservato) {
    Trimestre();
    Progressivo("41");
    // A cancellation is the shortest request that still takes a number, and the number is what
    // this test is about.
    auto r = Richiesta(2, "a.xml");
    r.idFileRettAnn = "1";
    // A second connection to the same database with a writer and client name of its own stands in
    // for another workstation. The stored number is all that the two share.
    db::ConnectionPtr altra = openAgain();
    FileDatiFatture b;
    b.cn = altra;
    b.clientID = Variant("PC2");
    // The copy carries the same proposed number as r, so both ask for 42. The file and log names
    // are changed, so that the check for r's file further down cannot find the other one's.
    auto rb = r;
    rb.nomeFile = dir->filePath("b.xml");
    rb.nomeFileLog = dir->filePath("b.txt");
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    ASSERT_TRUE(b.MakeFileDatiFatture(rb, log, scritti, errore)) << errore.toStdString();
    EXPECT_EQ(b.ProgressivoMemorizzato(), 42);
    // This window still shows 41.
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
    EXPECT_TRUE(errore.contains("già stato utilizzato")) << errore.toStdString();
    EXPECT_FALSE(QFile::exists(r.nomeFile));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 42);
    // Shown again, it takes the next one.
    r.progressivoInvio = QString::number(w.ProgressivoMemorizzato() + 1);
    // Only a request that carries the new number goes through, which leaves the choice to repeat
    // the send with the caller.
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    EXPECT_TRUE(Albero(Leggi(r.nomeFile)).contains("DatiFatturaHeader/ProgressivoInvio=00043"));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 43);
    // The second connection is closed here, before the fixture takes down its own.
    altra->Close();
}

// Data the archives lack: a VAT code without a row (rate 0, no nature), a
// counterpart without a registry row, no company record.
TEST_P(FileDatiFattureTest, DatiMancanti) {
    // ZZZ has no row in the VAT code table, but the document must still be extracted and written.
    Giornale({"00001", "001", "C", "000001", "15/01/2018", "15/01/2018", "1", "QFT", "ZZZ", 50, 11, "01", 1});
    // Periods 6, 7 and 8 take in January, February and March here, while 0 is used elsewhere for a
    // whole quarter. The period in the request has to be set to the one extracted.
    ASSERT_EQ(Estrai(Variant(2018), Variant(6)), 1);
    auto r = Richiesta(0, "gennaio.xml");
    r.periodo = 6;
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    const QStringList a = Albero(Leggi(r.nomeFile));
    // The rate falls back to 0, yet the tax stays at the 11.00 of the registration: it is copied
    // and not worked out from taxable amount and rate, which would give 0.
    EXPECT_TRUE(a.contains("DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/DatiIVA/Aliquota=0.00"));
    EXPECT_TRUE(a.contains("DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiRiepilogo/DatiIVA/Imposta=11.00"));
    EXPECT_TRUE(a.filter("Natura=").isEmpty());
    EXPECT_EQ(log, 0);

    // C99999 is in the journal but not in the customer registry. The extraction still counts the
    // document, and it is the writer that refuses it.
    Giornale({"00002", "001", "C", "C99999", "15/02/2018", "15/02/2018", "1", "QFT", "Q22", 50, 11, "01", 2});
    ASSERT_EQ(Estrai(Variant(2018), Variant(7)), 1);
    r = Richiesta(0, "febbraio.xml");
    r.periodo = 7;
    log = 0;
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
    // The name is empty, so the line has two blanks between the code and the comma. The missing
    // identifier is an error, the missing name only advice.
    EXPECT_EQ(Anomalie(r.nomeFileLog).mid(0, 2),
              (QStringList{"DTE - Cliente: C99999  , deve essere valorizzato almeno un campo fra codice fiscale e partita IVA",
                           "DTE - Cliente: C99999  , si consiglia di valorizzare la 'denominazione' (campo non "
                           "obbligatorio)"}));
    EXPECT_FALSE(QFile::exists(r.nomeFile));

    // Without a company record the received invoice has no buyer to write, and the first line must
    // name the missing VAT number.
    cn->Execute("DELETE FROM [Tabella Azienda]");
    Giornale({"00003", "001", "F", "F00002", "15/03/2018", "15/03/2018", "2", "QFT", "Q22", 50, 11, "01", 3});
    ASSERT_EQ(Estrai(Variant(2018), Variant(8)), 1);
    r = Richiesta(1, "marzo.xml");
    r.periodo = 8;
    log = 0;
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
    // value(0) gives an empty string when the log has no lines, so the check fails with a message
    // instead of reading outside the list.
    EXPECT_EQ(Anomalie(r.nomeFileLog).value(0), "DTR - PartitaIVAAzienda: deve essere valorizzato la partita IVA");
    // Only January's file was written. The two refusals after it used no number.
    EXPECT_EQ(w.ProgressivoMemorizzato(), 1);
}

// One document of every kind the writer handles: its code, and the stored sign
// turned back for the two credit notes only (the stored amounts here are positive,
// as an editor may leave them). The summary document goes to a file of its own,
// whose kind the schema does not know: refused, naming the document.
TEST_P(FileDatiFattureTest, OgniTipoDocumento) {
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')).toLatin1();
        Giornale({n.constData(), "001", "C", "000001", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", i + 1});
    }
    ASSERT_EQ(Estrai(Variant(2018), Variant(6)), 8);
    // The kind is set on the extracted rows and not in the journal, so that all eight codes, 0 to
    // 7, reach the writer. In order they stand for TD01, TD04, TD05, TD07, TD08, TD10, TD11 and
    // TD12.
    for (int i = 0; i < 8; ++i)
        cn->Execute("UPDATE [DatiFattureTestate] SET [TipoDocumento] = ? WHERE [NumeroRegistrazione] = ?",
                    {Variant(qint32(i)), Variant(QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')))});
    auto r = Richiesta(0, "tipi.xml");
    r.periodo = 6;
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    // This succeeds although document 8 is a TD12: with documentiRiepilogativi unset the writer
    // leaves it out, so seven documents are expected.
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    const QByteArray xml = Leggi(r.nomeFile);
    EXPECT_EQ(ErroriDatiFattura(xml), "");
    // Document by document, in number order: its kind and the sign of its amounts.
    QStringList visti;
    const QString body = "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/";
    // One pass in document order picks out the kind, the taxable amount and the tax, three values
    // for each document. A sign on the wrong document therefore breaks the comparison.
    for (const QString& e : Albero(xml))
        if (e.startsWith(body + "DatiGenerali/TipoDocumento=") || e.startsWith(body + "DatiRiepilogo/ImponibileImporto=") ||
            e.startsWith(body + "DatiRiepilogo/DatiIVA/Imposta="))
            visti << e.mid(e.indexOf('=') + 1);
    // For TD04 and TD08 the stored 100 is written as -100.00. The sign is turned and not dropped,
    // which is how the negative amounts normally stored for credit notes come out positive.
    EXPECT_EQ(visti, (QStringList{"TD01", "100.00", "22.00", "TD04", "-100.00", "-22.00", "TD05", "100.00", "22.00",
                                  "TD07", "100.00", "22.00", "TD08", "-100.00", "-22.00", "TD10", "100.00", "22.00",
                                  "TD11", "100.00", "22.00"}));
    EXPECT_EQ(log, 0);

    r = Richiesta(0, "riepilogativi.xml");
    r.periodo = 6;
    // The flag turns the choice round: only the TD12 is taken, and the refusal names document 8/A.
    r.documentiRiepilogativi = true;
    r.nomeFileLog = dir->filePath("SegnalazioniGenerazioneFileTelematicoDocRiep.txt");
    log = 0;
    EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
    EXPECT_FALSE(QFile::exists(r.nomeFile));
    EXPECT_EQ(Anomalie(r.nomeFileLog).value(0), "DTE - Cliente: 000001 Alfa S.p.A. , documento n. 8/A, il tipo documento "
                                                "TD12 non è previsto dallo schema del file");
    // Still the number of the first file.
    EXPECT_EQ(w.ProgressivoMemorizzato(), 1);
}

// More than 1,000 documents of one customer: the first 1,000 in the first file, the
// rest in the next under its own number; a later customer fills the first file.
TEST_P(FileDatiFattureTest, PiuDiMilleDocumentiDiUnCliente) {
    Progressivo("41");
    cn->BeginTrans();
    for (int i = 1; i <= 1001; ++i) {
        const QByteArray numero = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
        Giornale({numero.constData(), "001", "C", "000001", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", i});
    }
    // This customer comes after the one with 1,001 documents. Its registration is the last in
    // number and date, yet it has to land in the first file.
    Giornale({"02000", "001", "C", "C00002", "16/01/2018", "16/01/2018", "1", "QFT", "Q22", 50, 11, "01", 2000});
    cn->CommitTrans();
    ASSERT_EQ(Estrai(Variant(2018), Variant(6)), 1002);
    auto r = Richiesta(0);
    r.periodo = 6;
    qint32 log = 0;
    QStringList scritti;
    QString errore;
    ASSERT_TRUE(w.MakeFileDatiFatture(r, log, scritti, errore)) << errore.toStdString();
    ASSERT_EQ(scritti.size(), 2);
    EXPECT_EQ(QFileInfo(scritti[1]).fileName(), "IT01234567897_DF_00043.xml");
    // The limit of 1,000 documents holds for one customer in a file and not for the file. The
    // first file has 1,000 documents of 000001 and the one of C00002, so 1,001 in two blocks. The
    // second has just document 1001 in one block.
    const struct {
        int controparti, documenti;
        const char* progressivo;
    } attesi[] = {{2, 1001, "00042"}, {1, 1, "00043"}};
    QStringList numeri;
    for (int i = 0; i < 2; ++i) {
        const QByteArray xml = Leggi(scritti[i]);
        EXPECT_EQ(ErroriDatiFattura(xml), "") << i;
        const QStringList a = Albero(xml);
        EXPECT_TRUE(a.contains(QStringLiteral("DatiFatturaHeader/ProgressivoInvio=") + attesi[i].progressivo)) << i;
        EXPECT_EQ(a.filter(QRegularExpression("^DTE/CessionarioCommittenteDTE=")).size(), attesi[i].controparti) << i;
        EXPECT_EQ(a.filter(QRegularExpression("^DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE=")).size(),
                  attesi[i].documenti)
            << i;
        // The numbers of both files go into one list, in the order of the files, so that losses
        // and repeats show across the division.
        numeri << a.filter(QRegularExpression("/DatiGenerali/Numero="));
    }
    // Every document once, the last of customer 000001 in the second file.
    EXPECT_EQ(numeri.size(), 1002);
    EXPECT_EQ(numeri.last(), "DTE/CessionarioCommittenteDTE/DatiFatturaBodyDTE/DatiGenerali/Numero=1001/A");
    // removeDuplicates changes the list and returns how many entries it took out, so it comes
    // after the checks on size and last entry. With 1,002 entries and none removed, each document
    // is there once.
    EXPECT_EQ(numeri.removeDuplicates(), 0);
    EXPECT_EQ(log, 0);
    EXPECT_EQ(w.ProgressivoMemorizzato(), 43);
}

// Data the file cannot carry, in a name and an address of each side: a foreign
// postcode the schema does not take is left out (a sound file); an Italian one, a
// control character, a character outside Latin-1 or an invisible separator refuse
// the file with a line naming the subject, the field and the character by its code.
TEST_P(FileDatiFattureTest, DatiNonTrasmissibili) {
    // Trimestre runs once, before the loop. The cases then change the registry with no new
    // extraction, so MakeFileDatiFatture has to read names and addresses itself as it writes.
    Trimestre();
    // The refusal of a character: the subject as the log shows it, the field, the character.
    const auto carattere = [](const char* soggetto, const char* campo, const char* c) {
        // The subject is passed in as the log shows it, with a control character or separator in a
        // name spelled out, as in Alfa[U+000D]S.p.A., so that the line stays on one line. A letter
        // outside Latin-1 such as Ł stays as it is.
        return QString::fromUtf8(soggetto) + QStringLiteral(" , il campo '") + QString::fromUtf8(campo) +
               QStringLiteral("' contiene il carattere ") + QString::fromUtf8(c) + QStringLiteral(", che il file non ammette");
    };
    const char* const alfa = "DTE - Cliente: 000001 Alfa";
    const char* const lieferant = "DTR - Fornitore: F00002 Lieferant GmbH";
    // One value in one registry column, the kind of file that uses it and the line expected. The
    // cases come in contrasts: 8001 as a postcode passes for the foreign C00003 and is refused for
    // the Italian 000001, and Kraków passes because ó is in Latin-1 while the Ł of Łódź is not.
    // Where a value has two bad characters, as with CR and LF in the street, the line names the
    // first.
    const struct Caso {
        int tipo;
        const char *archivio, *codice, *campo;
        Variant valore;
        QString riga;   // "" for a sound file
    } casi[] = {
        {0, "Clienti", "C00003", "Cap", "8001", ""},
        {0, "Clienti", "C00003", "Cap", "SW1A 1AA", ""},
        {1, "Fornitori", "F00002", "Cap", "8001", ""},
        {0, "Clienti", "000001", "Cap", "8001",
         "DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Cap' vale '8001' ma deve contenere 5 cifre per un soggetto italiano"},
        {0, "Clienti", "000001", "Cap", "SW1A 1AA",
         "DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Cap' vale 'SW1A 1AA' ma deve contenere 5 cifre per un soggetto "
         "italiano"},
        {0, "Clienti", "000001", "Ragione Sociale", "Alfa\rS.p.A.",
         carattere("DTE - Cliente: 000001 Alfa[U+000D]S.p.A.", "Ragione Sociale", "CR (U+000D)")},
        {0, "Clienti", "000001", "Ragione Sociale", "Alfa\nS.p.A.",
         carattere("DTE - Cliente: 000001 Alfa[U+000A]S.p.A.", "Ragione Sociale", "LF (U+000A)")},
        {1, "Fornitori", "F00002", "Ragione Sociale", "Lieferant\tGmbH",
         carattere("DTR - Fornitore: F00002 Lieferant[U+0009]GmbH", "Ragione Sociale", "TAB (U+0009)")},
        {0, "Clienti", "C00003", "Ragione Sociale", QString::fromUtf8("Łódź Sp. z o.o."),
         carattere("DTE - Cliente: C00003 Łódź Sp. z o.o.", "Ragione Sociale", "«Ł» (U+0141)")},
        {0, "Clienti", "000001", "Ragione Sociale", QString::fromUtf8("Alfa\u2028S.p.A."),
         carattere("DTE - Cliente: 000001 Alfa[U+2028]S.p.A.", "Ragione Sociale", "separatore di riga (U+2028)")},
        {0, "Clienti", "000001", "Indirizzo", "Via\tRoma 1",
         carattere((QByteArray(alfa) + " S.p.A.").constData(), "Indirizzo", "TAB (U+0009)")},
        {1, "Fornitori", "F00002", "Indirizzo", "Hauptstr.\r\n5", carattere(lieferant, "Indirizzo", "CR (U+000D)")},
        {0, "Clienti", "C00003", "Località", QString::fromUtf8("Kraków"), ""},
        {1, "Fornitori", "F00002", "Località", QString::fromUtf8("Łódź"), carattere(lieferant, "Località", "«Ł» (U+0141)")},
        {1, "Fornitori", "F00002", "Località", QString::fromUtf8("Berlin\u2028Mitte"),
         carattere(lieferant, "Località", "separatore di riga (U+2028)")},
        // No name the schema takes: advice lines, then the refusal.
        {0, "Clienti", "000001", "Persona Fisica", Variant(qint32(1)),
         "DTE - Cliente: 000001 Alfa S.p.A. , lo schema del file richiede la denominazione oppure nome e cognome: il "
         "soggetto non può essere trasmesso senza"},
        {0, "Clienti", "000001", "Persona Fisica", Variant(qint32(2)),
         "DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Persona Fisica' vale '2' ma deve valere 0 o 1"},
    };
    for (const Caso& c : casi) {
        const QString valore = vb::AsText(c.valore);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.codice, c.campo, valore).toStdString());
        const QString tabella = QStringLiteral("[Anagrafica %1]").arg(QLatin1String(c.archivio));
        const QString colonna = QStringLiteral("[%1]").arg(QString::fromUtf8(c.campo));
        // The old value is kept and put back at the end of the turn, so that each case differs
        // from the base data in one column only.
        const Variant prima = cn->Scalar("SELECT " + colonna + " FROM " + tabella + " WHERE [Codice Cliente] = ?",
                                         {Variant(c.codice)});
        cn->Execute("UPDATE " + tabella + " SET " + colonna + " = ? WHERE [Codice Cliente] = ?",
                    {c.valore, Variant(c.codice)});
        // Set again in each turn, so the number expected is 8 after a written file and 7 after a
        // refusal, whatever the case before did.
        Progressivo("7");
        auto r = Richiesta(c.tipo, "caso.xml");
        // The cases share one file name. A file left by an earlier accepted case would make the
        // check that a refused one does not exist fail.
        QFile::remove(r.nomeFile);
        qint32 log = 0;
        QStringList scritti;
        QString errore;
        const bool scritto = w.MakeFileDatiFatture(r, log, scritti, errore);
        const QStringList righe = Anomalie(r.nomeFileLog);
        if (c.riga.isEmpty()) {
            // The rest of this branch reads the file, so a refusal ends the test here.
            ASSERT_TRUE(scritto) << errore.toStdString();
            const QByteArray xml = Leggi(r.nomeFile);
            EXPECT_EQ(ErroriDatiFattura(xml), "");
            const QStringList a = Albero(xml);
            const QString sede = c.tipo == 0 ? "DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Sede/"
                                             : "DTR/CedentePrestatoreDTR/AltriDatiIdentificativi/Sede/";
            // A postcode the schema does not take is left out of the address, and the file goes
            // out without it. A town must appear exactly as stored.
            if (QLatin1String(c.campo) == QLatin1String("Cap")) EXPECT_FALSE(a.contains(sede + "CAP=" + valore));
            else EXPECT_TRUE(a.contains(sede + "Comune=" + valore));
            // The received invoices carry one nature anomaly of their own.
            EXPECT_EQ(righe.filter("Cap").size() + righe.filter("carattere").size(), 0) << righe.join("\n").toStdString();
            EXPECT_EQ(w.ProgressivoMemorizzato(), 8);
        } else {
            EXPECT_FALSE(scritto);
            EXPECT_TRUE(errore.contains("non è stato salvato")) << errore.toStdString();
            EXPECT_FALSE(QFile::exists(r.nomeFile));
            // The line only has to be among those logged: advice lines may stand beside it, as in
            // the case without a usable name.
            EXPECT_TRUE(righe.contains(c.riga)) << righe.join("\n").toStdString();
            EXPECT_EQ(w.ProgressivoMemorizzato(), 7);
        }
        cn->Execute("UPDATE " + tabella + " SET " + colonna + " = ? WHERE [Codice Cliente] = ?", {prima, Variant(c.codice)});
    }
}

// The company's data and the identifiers typed in the window, refused before the
// schema as a counterpart's are: the line names the company or the file to cancel.
TEST_P(FileDatiFattureTest, AziendaEAnnullamentoNonTrasmissibili) {
    Trimestre();
    // A company column and its value, the kind of file, the identifier typed in and the line
    // expected. The two cancellation cases write a valid postcode, so the company is in order and
    // only the identifier is at fault: one has 19 characters where 18 are allowed, the other ends
    // in an è. That letter passes in a town's name, but not in an identifier.
    const struct Caso {
        const char *colonna, *valore;
        int tipo;
        const char *idFile, *riga;
    } casi[] = {
        {"Ragione Sociale", "Ditta\tProva", 0, "",
         "DTE - Azienda: Ditta[U+0009]Prova , il campo 'Ragione Sociale' contiene il carattere TAB (U+0009), che il file "
         "non ammette"},
        {"Cap", "2012", 1, "",
         "DTR - Azienda: Ditta Prova S.r.l. , il campo 'Cap' vale '2012' ma deve contenere 5 cifre per un soggetto "
         "italiano"},
        {"Indirizzo", "", 0, "", "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Indirizzo' è obbligatorio e non è valorizzato"},
        {"Cap", "20121", 2, "1234567890123456789",
         "ANN - Annullamento , il campo 'Id file' supera i 18 caratteri ammessi dal file"},
        {"Cap", "20121", 2, "12345\u00e8", "ANN - Annullamento , il campo 'Id file' contiene il carattere «è» (U+00E8), che il "
                                          "file non ammette"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        // A column name cannot be a bound parameter, so it is put into the statement text, while
        // the value is bound.
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [%1] = ?").arg(QLatin1String(c.colonna)),
                    {Variant(QString::fromUtf8(c.valore))});
        auto r = Richiesta(c.tipo, "azienda.xml");
        r.idFileRettAnn = QString::fromUtf8(c.idFile);
        qint32 log = 0;
        QStringList scritti;
        QString errore;
        EXPECT_FALSE(w.MakeFileDatiFatture(r, log, scritti, errore));
        EXPECT_FALSE(QFile::exists(r.nomeFile));
        EXPECT_TRUE(Anomalie(r.nomeFileLog).contains(QString::fromUtf8(c.riga))) << Anomalie(r.nomeFileLog).join("\n").toStdString();
        // No case writes a file, so the stored number stays at 0 through the whole loop.
        EXPECT_EQ(w.ProgressivoMemorizzato(), 0);
        // All three columns go back to their base values, whichever one the case changed.
        // Otherwise the tab in the first case's company name would turn up in the lines expected
        // from the later ones.
        cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.r.l.', [Indirizzo] = 'Via Roma 1', "
                    "[Cap] = '20121'");
    }
}

RAVO_BOTH_KINDS(FileDatiFattureTest);

} // namespace
