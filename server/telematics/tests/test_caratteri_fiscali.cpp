// The character rule of the XML tax files: which characters each alphabet takes,
// and how a refused one is shown; where in a document the schema saw an error.
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/ControlliDatiFatture.h"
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
        {u"a\u00a0b", Alfabeto::Ascii, "il carattere spazio U+00A0"},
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

// What a message cannot show as itself, by its own code point: a right-to-left
// override would reverse the rest of the line, a zero-width or format character is
// nothing between the quotes, half a pair is no character; a whole pair (an emoji)
// is seen, and named by its code point, not its high half.
TEST(CaratteriFiscali, InvisibiliEFuoriDalPiano) {
    const struct {
        const char16_t* testo;
        const char* leggibile;
        const char* rifiuto;   // Rifiutato(testo, Windows1252)
    } casi[] = {
        {u"abc\u202Edef", "abc[U+202E]def", "il carattere invisibile U+202E"},
        {u"a\u202Ab\u202Bc\u202Cd\u202De", "a[U+202A]b[U+202B]c[U+202C]d[U+202D]e", "il carattere invisibile U+202A"},
        {u"a\u2066b\u2067c\u2068d\u2069", "a[U+2066]b[U+2067]c[U+2068]d[U+2069]", "il carattere invisibile U+2066"},
        {u"Ros\u200Bsi", "Ros[U+200B]si", "il carattere invisibile U+200B"},
        {u"a\u200Cb\u200Dc", "a[U+200C]b[U+200D]c", "il carattere invisibile U+200C"},
        {u"x\uFEFFy", "x[U+FEFF]y", "il carattere invisibile U+FEFF"},
        // The soft hyphen is in Windows-1252, yet seen as nothing: refused as the others.
        {u"co\u00ADdice", "co[U+00AD]dice", "il carattere invisibile U+00AD"},
        // Any format character of Unicode, not only those of a list: a Mongolian vowel
        // separator, the deprecated shaping controls, a tag character beyond the plane.
        {u"Ros\u180Esi", "Ros[U+180E]si", "il carattere invisibile U+180E"},
        {u"a\u206Ab\u206Bc\u206Cd\u206De\u206Ef\u206F", "a[U+206A]b[U+206B]c[U+206C]d[U+206D]e[U+206E]f[U+206F]",
         "il carattere invisibile U+206A"},
        {u"x\U000E0041y", "x[U+E0041]y", "il carattere invisibile U+E0041"},
        {u"ok \U0001F600", "ok \U0001F600", "il carattere «\U0001F600» (U+1F600)"},
        {u"a\xD83D" u"b", "a[U+D83D]b", "il carattere non valido U+D83D"},
        {u"a\xDE00" u"b", "a[U+DE00]b", "il carattere non valido U+DE00"},
        {u"\xDE00\xD83D", "[U+DE00][U+D83D]", "il carattere non valido U+DE00"},
    };
    for (const auto& c : casi) {
        const QString t = QString::fromUtf16(c.testo);
        EXPECT_EQ(Leggibile(t).toStdString(), c.leggibile);
        EXPECT_EQ(Rifiutato(t, Alfabeto::Windows1252).toStdString(), c.rifiuto) << c.leggibile;
    }
    EXPECT_EQ(Descrivi(QString::fromUtf16(u"a\U0001F600"), 1).toStdString(), "«\U0001F600» (U+1F600)");
    EXPECT_EQ(Descrivi(QString::fromUtf16(u"a\t"), 1).toStdString(), "TAB (U+0009)");
}

// The fixed-width files' capitals: a letter whose capital Windows-1252 lacks stays
// itself, so that a refusal names what the user typed (ł, not Ł); µ (in the code
// page) keeps its place instead of turning into a Greek capital the file refuses.
TEST(CaratteriFiscali, MaiuscoloPerIlFile) {
    EXPECT_EQ(Maiuscolo(QStringLiteral("società à é")).toStdString(), "SOCIETÀ À É");
    EXPECT_EQ(Maiuscolo(QString::fromUtf8("Miłosz")).toStdString(), "MIłOSZ");
    EXPECT_EQ(Maiuscolo(QString::fromUtf8("5 µm")).toStdString(), "5 µM");
    EXPECT_EQ(Maiuscolo(QString::fromUtf8("ÿ œ š")).toStdString(), "Ÿ Œ Š");
    EXPECT_EQ(Maiuscolo(QString::fromUtf16(u"ok \U0001F600 \xD83D")), QString::fromUtf16(u"OK \U0001F600 \xD83D"));
}

// The field rules the tax files share: a number written without blanks of any kind,
// one rule for every numeric code, and a cut told with what it leaves out.
TEST(CampiTelematici, CodiciSpaziETagli) {
    using namespace ravo::campi_telematici;
    EXPECT_EQ(SenzaSpazi(QString::fromUtf16(u"01234567897\u00A0")), "01234567897");
    EXPECT_EQ(SenzaSpazi(QString::fromUtf16(u"\u2007012 345\u202F67897\u3000")), "01234567897");
    // A TAB or a line break is a fault, left for the character rule to name.
    EXPECT_EQ(SenzaSpazi(QStringLiteral("0123\t4567897")), "0123\t4567897");
    EXPECT_EQ(SenzaSpazi(QString::fromUtf16(u"0123\u200B4567897")), QString::fromUtf16(u"0123\u200B4567897"));
    const struct {
        const char* codice;
        const char* errore;
    } codici[] = {
        {"01234567897", ""},
        {"02012345670", ""},
        {"", ""},
        {"RSSMRA80A01H501U", ""},  // a person's code: its field's own rule
        {"0123456789", "vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 caratteri"},
        {"012345678970", "vale '012345678970' ma un codice fiscale è di 11 cifre o di 16 caratteri"},
        {"012345678901234567", "vale '012345678901234567' ma un codice fiscale è di 11 cifre o di 16 caratteri"},
        {"01234567898", "vale '01234567898' ma la cifra di controllo del codice fiscale numerico è errata"},
    };
    for (const auto& c : codici) EXPECT_EQ(ErroreCodiceNumerico(QString::fromLatin1(c.codice)).toStdString(), c.errore);
    // The VAT number's own reason, shown readably.
    EXPECT_EQ(ErrorePartitaIva(QString::fromUtf16(u"0123456789\u200B7")).toStdString(),
              "vale '0123456789[U+200B]7' ma contiene il carattere invisibile U+200B, che non è una cifra: una partita "
              "IVA italiana è di 11 cifre");
    EXPECT_EQ(ErrorePartitaIva(QString::fromUtf16(u"\u202E01234567897")).toStdString(),
              "vale '[U+202E]01234567897' ma contiene il carattere invisibile U+202E, che non è una cifra: una partita "
              "IVA italiana è di 11 cifre");
    EXPECT_EQ(Taglio(QStringLiteral("Nome"), QString(60, QLatin1Char('x')), 60), "");
    EXPECT_EQ(Taglio(QStringLiteral("Nome"), QStringLiteral("Rossi\tMario"), 6).toStdString(),
              "il campo 'Nome' ha 11 caratteri: nel file ne sono scritti 6, la parte esclusa è 'Mario'");
    EXPECT_EQ(Taglio(QStringLiteral("Nome"), QStringLiteral("Rossi\tMario"), 5).toStdString(),
              "il campo 'Nome' ha 11 caratteri: nel file ne sono scritti 5, la parte esclusa è '[U+0009]Mario'");
}

// A tax code of any subject by one rule: a person's code by the places of its
// letters and digits (a namesake's code has letters for digits) and its check
// character, a code of digits only by the numeric rule, any other length refused; a
// character no code holds named. A VAT number names the character that is no digit.
TEST(CampiTelematici, CodiceFiscaleFormaEControllo) {
    using namespace ravo::campi_telematici;
    const struct {
        const char16_t* codice;
        const char* errore;   // after "vale '<codice>' ma "; "" when taken
    } casi[] = {
        {u"", ""},
        {u"RSSMRA85T10A562S", ""},
        {u"rssmra85t10a562s", ""},
        {u"RSSMRA85T10A56NH", ""},   // a namesake's: one digit as its letter, its own check
        {u"RSSMRA80A01H50MM", ""},
        {u"RSSMRAULALMHRLMD", ""},   // every digit as its letter
        {u"01234567897", ""},
        {u"RSSMRA85T10A562T", "il carattere di controllo (l'ultimo) del codice fiscale è errato"},
        {u"RSSMRA85T10A56NS", "il carattere di controllo (l'ultimo) del codice fiscale è errato"},
        {u"RSSMRA8OT10A562S", "il carattere 8 di un codice fiscale di persona fisica deve essere una cifra (o, nel "
                              "codice di un omonimo, una delle lettere LMNPQRSTUV)"},
        {u"RSSMR485T10A562S", "il carattere 6 di un codice fiscale di persona fisica deve essere una lettera"},
        {u"RSSMRA85T10A562", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"RSSMRA85T10A562SX", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"RSSMRA80A01H", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"0123456789A", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"0123456789", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"012345678901234", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"012345678901234567", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"01234567898", "la cifra di controllo del codice fiscale numerico è errata"},
        {u"RSSMRA85T10A562S\t", "contiene il carattere TAB (U+0009), che un codice fiscale non può contenere"},
        {u"RSSMRA85\nT10A562S", "contiene il carattere LF (U+000A), che un codice fiscale non può contenere"},
        {u"RSSMRA85T10\u00ADA562S", "contiene il carattere invisibile U+00AD, che un codice fiscale non può contenere"},
    };
    for (const auto& c : casi) {
        const QString codice = QString::fromUtf16(c.codice);
        const std::string atteso = *c.errore ? "vale '" + ravo::caratteri_fiscali::Leggibile(codice).toStdString() +
                                                   "' ma " + c.errore
                                             : "";
        EXPECT_EQ(ErroreCodiceFiscale(codice).toStdString(), atteso) << codice.toStdString();
    }
    // A number or a code as every file writes it: no blank of any kind, capitals.
    EXPECT_EQ(CodicePulito(QString::fromUtf16(u" rssmra85t10a562s\u00A0")), "RSSMRA85T10A562S");
    EXPECT_EQ(CodicePulito(QStringLiteral("0123\t4567897")), "0123\t4567897");
    const struct {
        const char16_t* numero;
        const char* errore;
    } numeri[] = {
        {u"01234567897", ""},
        {u" 01234567897 ", ""},
        {u"0123456789A", "vale '0123456789A' ma contiene il carattere «A» (U+0041), che non è una cifra: una partita "
                         "IVA italiana è di 11 cifre"},
        {u"01234567897\t", "vale '01234567897[U+0009]' ma contiene il carattere TAB (U+0009), che non è una cifra: "
                           "una partita IVA italiana è di 11 cifre"},
        {u"0123456789", "vale '0123456789' ma una partita IVA italiana è di 11 cifre"},
    };
    for (const auto& n : numeri)
        EXPECT_EQ(ErrorePartitaIva(QString::fromUtf16(n.numero)).toStdString(), n.errore);
    // A cut measured on the text as written: one "ß" is two capitals.
    const QString nome = QString(59, QLatin1Char('a')) + QChar(0xDF);
    EXPECT_EQ(Taglio(QStringLiteral("Denominazione"), nome, 60), "");
    EXPECT_EQ(TaglioMaiuscolo(QStringLiteral("Denominazione"), nome, 60).toStdString(),
              "il campo 'Denominazione' ha 61 caratteri: nel file ne sono scritti 60, la parte esclusa è 'S'");
}

// The invoice data's amounts at their edge: 11 whole digits, the sign apart.
TEST(CampiTelematici, ImportiAlLimite) {
    namespace ctl = ravo::controlli_dati_fatture;
    EXPECT_EQ(ctl::Importo("ImponibileImporto", QStringLiteral("-99999999999.99")), "");
    EXPECT_EQ(ctl::Importo("ImponibileImporto", QStringLiteral("99999999999.99")), "");
    EXPECT_EQ(ctl::Importo("ImponibileImporto", QStringLiteral("-100000000000.00")).toStdString(),
              ", il campo 'ImponibileImporto' vale -100000000000.00 ma il file ammette al più 11 cifre intere");
    EXPECT_EQ(ctl::Importo("ImponibileImporto", QStringLiteral("100000000000")).toStdString(),
              ", il campo 'ImponibileImporto' vale 100000000000 ma il file ammette al più 11 cifre intere");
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
