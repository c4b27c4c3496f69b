// The character rule of the XML tax files: which characters each alphabet takes,
// and how a refused one is shown; where in a document the schema saw an error.
#include "telematics/CaratteriFiscali.h"
#include "telematics/SchemaUfficiale.h"
#include <gtest/gtest.h>

using namespace ravo::caratteri_fiscali;

namespace {

TEST(CaratteriFiscali, AlfabetiEDescrizioni) {
    const struct {
        const char16_t* testo;
        Alfabeto alfabeto;
        const char* atteso;   // "" when taken
    } casi[] = {
        {u"Rossi & Figli S.r.l.", Alfabeto::Ascii, ""},
        {u"Société", Alfabeto::Latin1, ""},
        {u"Société", Alfabeto::Ascii, "il carattere «é» (U+00E9)"},
        {u"10 \u20ac", Alfabeto::Windows1252, ""},
        {u"10 \u20ac", Alfabeto::Latin1, "il carattere «€» (U+20AC)"},
        {u"a\tb", Alfabeto::Windows1252, "il carattere TAB (U+0009)"},
        {u"a\rb", Alfabeto::Latin1, "il carattere CR (U+000D)"},
        {u"a\nb", Alfabeto::Ascii, "il carattere LF (U+000A)"},
        {u"a\u0001", Alfabeto::Windows1252, "il carattere di controllo U+0001"},
        {u"a\u0081", Alfabeto::Windows1252, "il carattere di controllo U+0081"},
        {u"\u0141\u00f3d\u017a", Alfabeto::Windows1252, "il carattere «Ł» (U+0141)"},
        // The invisible ones by their name or code, never themselves between the quotes.
        {u"a\u2028b", Alfabeto::Windows1252, "il carattere separatore di riga (U+2028)"},
        {u"a\u2029b", Alfabeto::Latin1, "il carattere separatore di paragrafo (U+2029)"},
        {u"a\u0085b", Alfabeto::Latin1, "il carattere di controllo U+0085"},
        {u"a\u0085b", Alfabeto::Windows1252, "il carattere di controllo U+0085"},
        {u"a\u00a0b", Alfabeto::Latin1, ""},
        {u"a\u00a0b", Alfabeto::Ascii, "il carattere «\u00a0» (U+00A0)"},
        {u"ok \U0001F600", Alfabeto::Windows1252, "il carattere «😀» (U+1F600)"},
    };
    for (const auto& c : casi) {
        const QString t = QString::fromUtf16(c.testo);
        EXPECT_EQ(Rifiutato(t, c.alfabeto), QString::fromUtf8(c.atteso)) << t.toStdString();
    }
    EXPECT_EQ(Leggibile(QStringLiteral("Alfa\r\nBeta")), "Alfa[U+000D][U+000A]Beta");
    EXPECT_EQ(Leggibile(QString::fromUtf8("Łódź\u2028Nord")), QString::fromUtf8("Łódź[U+2028]Nord"));
    EXPECT_EQ(Leggibile(QStringLiteral("Rossi")), "Rossi");
    EXPECT_EQ(Leggibile(QString::fromUtf16(u"A\u0085B\u2029")), "A[U+0085]B[U+2029]");
}

// The schema's column counts characters: after a counterpart whose texts are full
// of two-byte characters, the error of the next one is found at its own element.
TEST(CaratteriFiscali, PosizioneErroreSchema) {
    const QString e80(80, QChar(0xE9)), e60(60, QChar(0xE9));
    const auto cliente = [&](const QString& nome, const char* aliquota) {
        return (QStringLiteral("<CessionarioCommittenteDTE><AltriDatiIdentificativi><Denominazione>") + nome +
                QStringLiteral("</Denominazione><Sede><Indirizzo>") + e60 + QStringLiteral("</Indirizzo><Comune>") + e60 +
                QStringLiteral("</Comune><Nazione>FR</Nazione></Sede></AltriDatiIdentificativi><DatiFatturaBodyDTE>"
                               "<DatiGenerali><TipoDocumento>TD01</TipoDocumento><Data>2018-01-15</Data><Numero>1</Numero>"
                               "</DatiGenerali><DatiRiepilogo><ImponibileImporto>100.00</ImponibileImporto><DatiIVA>"
                               "<Imposta>22.00</Imposta><Aliquota>") +
                QLatin1String(aliquota) +
                QStringLiteral("</Aliquota></DatiIVA><EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo>"
                               "</DatiFatturaBodyDTE></CessionarioCommittenteDTE>"))
            .toUtf8();
    };
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns3:DatiFattura "
                     "xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0\" versione=\"DAT20\"><DTE>"
                     "<CedentePrestatoreDTE><IdentificativiFiscali><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>"
                     "01234567897</IdCodice></IdFiscaleIVA></IdentificativiFiscali><AltriDatiIdentificativi>"
                     "<Denominazione>Ditta</Denominazione></AltriDatiIdentificativi></CedentePrestatoreDTE>";
    doc += cliente(e80, "22.00");
    const qsizetype secondo = doc.size();
    doc += cliente(QStringLiteral("Beta"), "150.00");
    doc += "</DTE></ns3:DatiFattura>";
    const std::vector<ravo::ErroreSchema> errori = ravo::ElencoErroriSchema(ravo::SchemaUfficiale::DatiFattura, doc);
    ASSERT_EQ(errori.size(), 1u);
    const qsizetype pos = ravo::PosizioneErrore(doc, errori[0]);
    EXPECT_GT(pos, secondo);
    const QByteArray intorno = doc.mid(pos - 30, 30);
    EXPECT_TRUE(intorno.contains("150.00</Aliquota>")) << intorno.toStdString() << " / " << errori[0].messaggio.toStdString();
}

} // namespace
