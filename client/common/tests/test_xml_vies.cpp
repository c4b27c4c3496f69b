// E-invoice preview with our style sheet, refusal of unsafe XML, and the VIES
// check against a loopback fake of the service.
#include "CommonTestEnv.h"
#include "FakeVies.h"
#include "common/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>

using namespace ravo;
using ravo::test::FakeVies;
using ravo::test::impostaVies;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// Feeds small invoices, style sheets and VIES replies to the mcr functions and judges them by
// return value, output file, recorded messages and thrown errors. The preview tests write their
// input with scrivi, pass the paths to MakeAnteprimaFatturaElettronica and read the page back with
// leggi, while ui collects message boxes and beeps. The VIES tests first point the client at a
// FakeVies through impostaVies, then compare what the caller got with what the fake received.
// Messages and beeps add up within a test, so a later step must clear them or count on the total.
class XmlTest : public ravo::test::CommonTest {};

// The XML declaration must be the very first characters of the document, so the text starts right
// after the raw string's opening parenthesis. Denominazione and Causale carry escaped markup
// characters and non-ASCII text to exercise escaping and UTF-8 on the way to the page.
const char* const kFattura = R"(<?xml version="1.0" encoding="UTF-8"?>
<p:FatturaElettronica versione="FPR12" xmlns:p="http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2">
  <FatturaElettronicaHeader>
    <DatiTrasmissione><ProgressivoInvio>00001</ProgressivoInvio><CodiceDestinatario>ABC1234</CodiceDestinatario></DatiTrasmissione>
    <CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>00743110157</IdCodice></IdFiscaleIVA>
      <Anagrafica><Denominazione>Fornitore &amp; Figli S.r.l.</Denominazione></Anagrafica></DatiAnagrafici>
      <Sede><Indirizzo>Via Roma</Indirizzo><CAP>20100</CAP><Comune>Milano</Comune><Nazione>IT</Nazione></Sede></CedentePrestatore>
    <CessionarioCommittente><DatiAnagrafici><CodiceFiscale>RSSMRA85T10A562S</CodiceFiscale>
      <Anagrafica><Nome>Mario</Nome><Cognome>Rossi</Cognome></Anagrafica></DatiAnagrafici></CessionarioCommittente>
  </FatturaElettronicaHeader>
  <FatturaElettronicaBody>
    <DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>
      <Data>2024-03-05</Data><Numero>123/A</Numero><ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>
      <Causale>Città &lt;script&gt;alert(1)&lt;/script&gt; 日本</Causale></DatiGeneraliDocumento></DatiGenerali>
    <DatiBeniServizi>
      <DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Consulenza</Descrizione><Quantita>1.00</Quantita>
        <PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>
      <DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto><Imposta>22.00</Imposta></DatiRiepilogo>
    </DatiBeniServizi>
  </FatturaElettronicaBody>
</p:FatturaElettronica>
)";

} // namespace

TEST_F(XmlTest, PreviewOfAnInvoiceWithOurStyleSheet)
{
    const QString xml = scrivi(QStringLiteral("IT00743110157_00001.xml"), kFattura);
    const QString xsl = mcr::PercorsoFoglioStileFatturaPA();
    ASSERT_TRUE(QFileInfo::exists(xsl));
    // The style sheet on disk must match, byte for byte, the one the program holds.
    EXPECT_EQ(leggi(xsl), mcr::FoglioStileFatturaPA());
    const QString out = home() + QStringLiteral("/IT00743110157_00001_xml.html");
    ASSERT_TRUE(mcr::MakeAnteprimaFatturaElettronica(xml, xsl, out));
    EXPECT_TRUE(ui->messages.empty());
    const QString html = QString::fromUtf8(leggi(out));
    // The search runs on the raw page source, so the ampersand of the supplier's name is expected
    // in its escaped form.
    for (const char* atteso : {"Fornitore &amp; Figli S.r.l.", "0074311015", "RSSMRA85T10A562S", "Mario", "Rossi",
                               "TD01", "123/A", "Consulenza", "122.00", "22.00", "Città", "日本"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(atteso))) << atteso;
    // Text of the invoice is text of the page, never markup.
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    // The absence of the tag would also hold if Causale were dropped; this shows that its text did
    // reach the page, escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("\r\n")));
}

TEST_F(XmlTest, MalformedInvoiceOrStyleSheetGivesItsMessageAndNoFile)
{
    const QString xsl = mcr::PercorsoFoglioStileFatturaPA();
    // Not well formed: a is closed while b is still open.
    const QString rotto = scrivi(QStringLiteral("rotto.xml"), "<a><b></a>");
    const QString out = home() + QStringLiteral("/out.html");
    EXPECT_FALSE(mcr::MakeAnteprimaFatturaElettronica(rotto, xsl, out));
    ASSERT_EQ(ui->messages.size(), 1u);
    // Only the start of the prompt is fixed; whatever detail follows the first line is left free.
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(QStringLiteral("Errore durante il caricamento del file XML '%1'\r\n")
                                                      .arg(rotto)));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Metodo MakeAnteprimaFatturaElettronica()"));
    EXPECT_EQ(ui->messages[0].style, int(vbInformation));
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_FALSE(QFileInfo::exists(out));

    // Only the messages are cleared. The beep count keeps the 1 from the broken invoice, so the
    // same 1 further down means that the style sheet error added none.
    ui->messages.clear();
    const QString xml = scrivi(QStringLiteral("f.xml"), kFattura);
    const QString xslRotto = scrivi(QStringLiteral("rotto.xsl"), "<xsl:stylesheet");
    EXPECT_FALSE(mcr::MakeAnteprimaFatturaElettronica(xml, xslRotto, out));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(
        QStringLiteral("Errore durante il caricamento del foglio di stile '%1'\r\n").arg(xslRotto)));
    EXPECT_EQ(ui->beeps, 1);   // no beep for the style sheet
    EXPECT_FALSE(QFileInfo::exists(out));

    // Well-formed XML that is no style sheet.
    ui->messages.clear();
    EXPECT_FALSE(mcr::MakeAnteprimaFatturaElettronica(xml, xml, out));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(XmlTest, DoctypeAndExternalEntitiesAreRefusedBeforeAnythingIsRead)
{
    const QString segreto = scrivi(QStringLiteral("segreto.txt"), "TOP-SECRET");
    // If the entity were expanded, the text of r would become the content of segreto.txt.
    const QByteArray xxe = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + segreto.toUtf8()
        + "\">]><r>&x;</r>";
    // Nested entities: a is 10 characters, b is ten a (100), c is ten b (1000), and the body holds
    // three c, so 3000 in all. That is small enough to pass a mere size limit, so the refusal has
    // to come from the DOCTYPE itself.
    const QByteArray risate = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                              "]><r>&c;&c;&c;</r>";
    // No entity is used here; naming an outside DTD is enough to be refused.
    const QByteArray dtdEsterno = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r/>";
    for (const QByteArray& testo : {xxe, risate, dtdEsterno}) {
        QString errore;
        void* doc = mcr::CaricaDocumentoXmlDaTesto(testo, &errore);
        EXPECT_EQ(doc, nullptr);
        // The error must name the DOCTYPE, which tells this refusal from an ordinary parse error.
        EXPECT_TRUE(errore.contains(QStringLiteral("DOCTYPE"))) << errore.toStdString();
    }
    // The same text again as a file, through the preview: one message, no page, and no content of
    // the secret file in the prompt.
    const QString xml = scrivi(QStringLiteral("xxe.xml"), xxe);
    const QString out = home() + QStringLiteral("/xxe.html");
    EXPECT_FALSE(mcr::MakeAnteprimaFatturaElettronica(xml, mcr::PercorsoFoglioStileFatturaPA(), out));
    EXPECT_FALSE(QFileInfo::exists(out));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_FALSE(ui->messages[0].prompt.contains(QStringLiteral("TOP-SECRET")));
}

TEST_F(XmlTest, StyleSheetCannotReadFiles)
{
    // The target is well-formed XML because document() parses what it loads; plain text would fail
    // for that reason and prove nothing about access.
    const QString segreto = scrivi(QStringLiteral("segreto.xml"), "<s>TOP-SECRET</s>");
    const QString xsl = scrivi(QStringLiteral("leggi.xsl"),
                               "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                               "<xsl:template match=\"/\"><out><xsl:value-of select=\"document('"
                                   + segreto.toUtf8() + "')\"/></out></xsl:template></xsl:stylesheet>");
    const QString xml = scrivi(QStringLiteral("f.xml"), kFattura);
    const QString out = home() + QStringLiteral("/o.html");
    // The result is not checked: the run may fail or give a page without the value, as long as the
    // secret is not in the output.
    mcr::MakeAnteprimaFatturaElettronica(xml, xsl, out);
    EXPECT_FALSE(leggi(out).contains("TOP-SECRET"));
}

TEST_F(XmlTest, ViesRequestIsTheSoapEnvelopeWithEscapedValues)
{
    // Compared as a whole string, so a change of spacing, prefix or attribute order in the
    // envelope fails here.
    EXPECT_EQ(mcr::RichiestaVies(QStringLiteral("IT"), QStringLiteral("00743110157")),
              QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "xmlns:urn=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\"><soapenv:Header/>"
                             "<soapenv:Body><urn:checkVat><urn:countryCode>IT</urn:countryCode>"
                             "<urn:vatNumber>00743110157</urn:vatNumber></urn:checkVat></soapenv:Body>"
                             "</soapenv:Envelope>"));
    // The value tries to close its own element. With the angle brackets, ampersand and quote
    // escaped, it stays text inside urn:vatNumber.
    EXPECT_TRUE(mcr::RichiestaVies(QStringLiteral("IT"), QStringLiteral("1<2&3\"</urn:vatNumber>"))
                    .contains(QStringLiteral("<urn:vatNumber>1&lt;2&amp;3&quot;&lt;/urn:vatNumber&gt;</urn:vatNumber>")));
}

TEST_F(XmlTest, ViesAnswersValidInvalidAndFault)
{
    FakeVies fake;
    ASSERT_TRUE(fake.isListening());
    impostaVies(fake.url(), 10);
    // Each case pairs the fake's reply with the expected result and a piece of text that must come
    // back in risposta. The answer is handed to the caller even when the result is false, as with
    // the fault and the reply that is not XML.
    const struct { FakeVies::Modo modo; bool atteso; const char* nellaRisposta; } casi[] = {
        {FakeVies::Modo::Valido, true, "<ns2:valid>true</ns2:valid>"},
        {FakeVies::Modo::ValidoMaiuscolo, true, "True"},
        {FakeVies::Modo::NonValido, false, "<ns2:valid>false</ns2:valid>"},
        {FakeVies::Modo::Fault, false, "MS_UNAVAILABLE"},
        {FakeVies::Modo::NonXml, false, "Service down"},
    };
    for (const auto& c : casi) {
        fake.modo = c.modo;
        // Emptied so that a request left from the previous case cannot satisfy the checks below.
        fake.richiesta.clear();
        QString risposta;
        EXPECT_EQ(mcr::VerificaPartitaIvaVies(QStringLiteral("IT"), QStringLiteral("00743110157"), risposta), c.atteso)
            << c.nellaRisposta;
        EXPECT_TRUE(risposta.contains(QString::fromUtf8(c.nellaRisposta))) << risposta.toStdString();
        EXPECT_TRUE(fake.richiesta.startsWith("POST /taxation_customs/vies/services/checkVatService HTTP/1.1\r\n"));
        EXPECT_TRUE(fake.richiesta.contains("Content-Type: text/xml;\r\n"));
        // The expected body comes from the same builder, whose exact text is fixed by the envelope
        // test above.
        EXPECT_EQ(fake.corpoRichiesta(), mcr::RichiestaVies(QStringLiteral("IT"), QStringLiteral("00743110157")).toUtf8());
    }
}

TEST_F(XmlTest, ViesThatDoesNotAnswerRaisesAClearError)
{
    FakeVies fake;
    fake.modo = FakeVies::Modo::Muto;
    // The second argument is the time limit in seconds; the 1 comes back in the error text below.
    impostaVies(fake.url(), 1);
    // A marker value: finding it unchanged at the end shows that a failed call leaves risposta
    // alone.
    QString risposta = QStringLiteral("prima");
    QElapsedTimer t;
    t.start();
    try {
        mcr::VerificaPartitaIvaVies(QStringLiteral("IT"), QStringLiteral("00743110157"), risposta);
        // Without this line a call that returns normally would pass the test unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("Il servizio VIES non ha risposto entro 1 secondi."));
    }
    // Well above the limit of 1 second to allow for a slow machine, yet low enough to catch a wait
    // that ignores the setting.
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_EQ(risposta, QStringLiteral("prima"));

    // Nobody listening.
    const quint16 porta = fake.serverPort();
    fake.close();
    impostaVies(QStringLiteral("http://127.0.0.1:%1/x").arg(porta), 5);
    try {
        mcr::VerificaPartitaIvaVies(QStringLiteral("IT"), QStringLiteral("1"), risposta);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        // The wording differs from the timeout's, so the user can tell an unreachable service from
        // a silent one; the detail after the colon is left free.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Servizio VIES non raggiungibile: ")));
    }
    // An address that is no web address is refused before any network use.
    impostaVies(QStringLiteral("file:///etc/passwd"), 5);
    EXPECT_THROW(mcr::VerificaPartitaIvaVies(QStringLiteral("IT"), QStringLiteral("1"), risposta), RuntimeError);
}
