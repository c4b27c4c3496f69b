// Journal look-ups: screen rows, counts, dates of a registration, the proposed
// VAT date of road hauliers, previous document dates and the duplicate check.
#include "PrimaNotaFixture.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Pins the proposed date as a pure function of a date text and a periodicity code. It is a static
// call, so no fixture or database is involved, unlike the parameterised tests below.
TEST(Autotrasportatori, ProposedVatCompetenceDate) {
    struct Caso {
        const char* data;
        const char* periodicita;
        QDate atteso;
    };
    // With "0" or an empty periodicity the result is the last day of the following month:
    // 15/01/2024 gives 29/02/2024, leap day included, and 31/12/2023 rolls into the next year.
    // With "1" it is the last day of the following quarter: 15/02/2024 lies in January-March, so
    // 30/06/2024, and 10/11/2023 gives 31/03/2024. With "2" the date comes back unchanged. Both
    // ends of a quarter are covered, by 01/04/2024 and 30/09/2024.
    const Caso casi[] = {
        {"15/01/2024", "0", QDate(2024, 2, 29)},  {"31/12/2023", "0", QDate(2024, 1, 31)},
        {"30/11/2023", "", QDate(2023, 12, 31)},  {"15/02/2024", "1", QDate(2024, 6, 30)},
        {"01/04/2024", "1", QDate(2024, 9, 30)},  {"30/09/2024", "1", QDate(2024, 12, 31)},
        {"10/11/2023", "1", QDate(2024, 3, 31)},  {"31/03/2024", "1", QDate(2024, 6, 30)},
        {"15/02/2024", "2", QDate(2024, 2, 15)},
    };
    for (const auto& c : casi)
        EXPECT_EQ(clsPrimaNota::GetDataCompetenzaIVAPropostaAutotrasportatori(c.data, c.periodicita), c.atteso)
            << c.data << " " << c.periodicita;
    // A date left blank, as an unfilled input mask or as an empty string, counts as today, and the
    // periodicity rule is then applied to it.
    const QDate oggi = vb::Date().date();
    EXPECT_EQ(clsPrimaNota::GetDataCompetenzaIVAPropostaAutotrasportatori("__/__/____", "2"), oggi);
    // The expected end of next month is built from the first of this month, so the month length
    // cannot distort it: on 31 January 2024 it goes 1 January, 1 March, 29 February.
    EXPECT_EQ(clsPrimaNota::GetDataCompetenzaIVAPropostaAutotrasportatori("", "0"),
              QDate(oggi.year(), oggi.month(), 1).addMonths(2).addDays(-1));
}

// Adds two causals and a document builder to the shared journal fixture. Each test composes its
// own registrations, and the expected numbers depend on exactly those rows.
class Consultazioni : public PrimaNotaDb {
protected:
    void SetUp() override {
        PrimaNotaDb::SetUp();
        // A skip or fatal failure raised in the base SetUp returns from that function only, so it
        // has to be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The register types given here, '1' for FV and '2' for FA, must agree with the ones
        // Documento writes on the lines, because the look-ups are asked by register type.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], [TipoCausale], "
                    "[OperativitaContabile]) VALUES ('FV', 'Fattura vendita', '1', 'F', '0'), "
                    "('FA', 'Fattura acquisto', '2', 'F', '0')");
    }
    // A VAT line of a document, with the accounting line that goes with it.
    void Documento(const QString& numero, const char* causale, const char* ind, const char* cod, const char* data,
                   int documento, const Variant& serie, const char* esteso, int protocollo) {
        const QString tipo = QString(causale) == "FV" ? "1" : "2";
        RigaPrimaNota c = Riga(numero, "", "001", "D", "0101001", "122", causale);
        RigaPrimaNota r = Riga(numero, "I", "001", "A", "0101002", "22", causale);
        // Iterating over pointers changes c and r themselves; a loop over values would fill copies
        // and leave the saved lines without document data.
        for (RigaPrimaNota* x : {&c, &r}) {
            x->TipoRegistroIva = Variant(tipo);
            x->NumRegistroIva = Variant("01");
            x->DataDocumento = Variant(data);
            x->DataCompetenza = Variant(data);
            x->NumeroDocumento = Variant(documento);
            x->NumeroDiProtocollo = Variant(protocollo);
        }
        // From here on only the VAT line is filled: party, series, complete number, currency and
        // exchange rate are not set on the accounting line.
        r.IndicatoreCliFor = Variant(ind);
        r.CodiceCliFor = Variant(cod);
        // A null series is first saved as an empty string and turned into NULL by the update
        // below, once the lines exist. This gives the tests a row whose series is really missing,
        // beside rows where it is empty.
        r.SerieDocumento = serie.isNull() ? Variant("") : serie;
        r.NumeroDocumentoEsteso = esteso;
        r.Valuta = Variant("06");
        r.Cambio = Variant(1936.27);
        r.DataCompetenzaIVA = Variant(data);
        Salva(c);
        Salva(r);
        if (serie.isNull())
            cn->Execute("UPDATE [Prima Nota] SET [SerieDocumento] = NULL WHERE [NumeroRegistrazione] = ?", {Variant(numero)});
    }
};

// Registrations 00001, 00003 and 00004 share customer and date and differ by document number or
// series, so each case can isolate one part of the key.
TEST_P(Consultazioni, DuplicateDocument) {
    Documento("00001", "FV", "C", "000123", "05/03/2024", 10, Variant(""), "V-10", 0);
    Documento("00002", "FA", "F", "000999", "06/03/2024", 7, Variant("A"), "FT-7/A", 3);
    Documento("00003", "FV", "C", "000123", "05/03/2024", 10, Variant("B"), "", 0);
    Documento("00004", "FV", "C", "000123", "05/03/2024", 11, Variant::null(), "", 0);
    // One supplier document matched by its complete number, another by number and series.
    Documento("00005", "FA", "F", "000999", "06/03/2024", 9, Variant(""), "FT-9", 4);
    // 00005 and 00006 cross over on purpose: a search for number 8 with complete number FT-9 fits
    // 00006 by number and 00005 by complete number, which shows which match is tried first.
    Documento("00006", "FA", "F", "000999", "06/03/2024", 8, Variant(""), "FT-6", 5);
    struct Caso {
        const char* nome;
        const char* numero;  // the registration being saved
        const char* ind;
        const char* cod;
        const char* data;
        int documento;
        const char* serie;
        const char* tipoCausale;
        const char* tipoRegistro;
        const char* esteso;
        const char* trovato;  // nullptr: false, and the number left as it was
    };
    // Document 99 exists nowhere, so those rows can only succeed through the complete number. In
    // the last row the number match is 00006 itself, which is excluded as the registration being
    // saved, and the search goes on to FT-9 and finds 00005.
    const Caso casi[] = {
        {"another registration", "00009", "C", "000123", "05/03/2024", 10, "", "F", "1", "", "00001"},
        {"its own number", "00001", "C", "000123", "05/03/2024", 10, "", "F", "1", "", nullptr},
        {"the series", "00001", "C", "000123", "05/03/2024", 10, "B", "F", "1", "", "00003"},
        {"another series", "00009", "C", "000123", "05/03/2024", 10, "X", "F", "1", "", nullptr},
        {"empty series matches a missing one", "00009", "C", "000123", "05/03/2024", 11, "", "F", "1", "", "00004"},
        {"another date", "00009", "C", "000123", "06/03/2024", 10, "", "F", "1", "", nullptr},
        {"another customer", "00009", "C", "000124", "05/03/2024", 10, "", "F", "1", "", nullptr},
        {"register type of the causal", "00009", "C", "000123", "05/03/2024", 10, "", "F", "2", "", nullptr},
        {"customer: no extended fall-back", "00009", "C", "000123", "05/03/2024", 99, "", "F", "1", "V-10", nullptr},
        {"supplier: extended fall-back", "00009", "F", "000999", "06/03/2024", 99, "", "F", "2", "FT-7/A", "00002"},
        {"supplier: extended differs", "00009", "F", "000999", "06/03/2024", 99, "", "F", "2", "FT-8/A", nullptr},
        {"supplier: its own extended", "00002", "F", "000999", "06/03/2024", 99, "", "F", "2", "FT-7/A", nullptr},
        {"supplier: number and series before the extended", "00009", "F", "000999", "06/03/2024", 8, "", "F", "2", "FT-9",
         "00006"},
        {"supplier: the extended of another number", "00006", "F", "000999", "06/03/2024", 8, "", "F", "2", "FT-9",
         "00005"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The number is both input and output: it names the registration to leave out and is
        // overwritten with the one found. Each case therefore needs a fresh Variant.
        Variant numero(c.numero);
        const bool esiste = pn.ExistsRegistrazioneDocumento(numero, Variant(c.data), Variant(c.documento), Variant(c.serie),
                                                            Variant(c.ind), Variant(c.cod), Variant(c.tipoCausale),
                                                            Variant(c.tipoRegistro), Variant("01"), c.esteso);
        EXPECT_EQ(esiste, c.trovato != nullptr);
        EXPECT_EQ(T(numero), c.trovato ? c.trovato : c.numero);
    }
    // Called by itself the extended check applies to customers too.
    Variant numero("00009");
    EXPECT_TRUE(pn.ExistsRegistrazioneDocumentoEsteso(numero, Variant("05/03/2024"), Variant("V-10"), Variant("C"),
                                                      Variant("000123"), Variant("F"), Variant("1"), Variant("01")));
    EXPECT_EQ(T(numero), "00001");
    // The previous document of a series and the previous protocol of a register.
    EXPECT_EQ(pn.GetDataDocumento(Variant(2024), Variant(10), Variant(""), Variant("1"), Variant("01")), "05/03/2024");
    EXPECT_EQ(pn.GetDataDocumento(Variant(2024), Variant(11), Variant(""), Variant("1"), Variant("01")), "05/03/2024")
        << "a missing series is an empty one";
    EXPECT_EQ(pn.GetDataDocumento(Variant(2023), Variant(10), Variant(""), Variant("1"), Variant("01")), "");
    EXPECT_EQ(pn.GetDataDocumento(Variant(2024), Variant(10), Variant("A"), Variant("1"), Variant("01")), "");
    EXPECT_EQ(pn.GetDataCompetenzaProtocollo(Variant(2024), Variant(3), Variant("2"), Variant("01")), "06/03/2024");
    // Protocol 3 was saved under register type 2; the type 1 documents all carry protocol 0, which
    // is why the empty protocol in the next check finds them.
    EXPECT_EQ(pn.GetDataCompetenzaProtocollo(Variant(2024), Variant(3), Variant("1"), Variant("01")), "");
    EXPECT_EQ(pn.GetDataCompetenzaProtocollo(Variant(2024), Variant(""), Variant("1"), Variant("01")), "05/03/2024")
        << "no protocol matches 0";
}

TEST_P(Consultazioni, RegistrationLookUps) {
    // Has to run before anything is saved, since 1 January 1900 is the answer for an empty
    // journal.
    EXPECT_EQ(clsPrimaNota::GetDataMinimaRegistrazionePrimaNota(cn), QDate(1900, 1, 1));
    Documento("00001", "FA", "F", "000999", "06/03/2024", 7, Variant("A"), "", 3);
    Salva(Riga("00001", "", "002", "A", "0101002", "100", "FA"));
    Salva(Riga("00001", "", "003", "A", "0101002", "22", "FA"));
    RigaPrimaNota r = Riga("00002", "", "001", "D", "0101001", "5", "01");
    // Saved last but dated before the others, so the minimum date checked below cannot come from
    // insertion order.
    r.DataRegistrazione = Variant("28/02/2024");
    Salva(r);
    cn->Execute("UPDATE [Prima Nota] SET [KeyScadenze] = 41 WHERE [NumeroRegistrazione] = '00001' AND [NumRigaAVideo] <> '003'");

    EXPECT_EQ(pn.GetMaxRigheVideo(Variant("00001"), Variant("")), 3);
    // Accounting and VAT lines are numbered separately: the highest is 3 for the empty indicator
    // and 1 for "I".
    EXPECT_EQ(pn.GetMaxRigheVideo(Variant("00001"), Variant("I")), 1);
    EXPECT_EQ(pn.GetMaxRigheVideo(Variant("00007"), Variant("")), 0);
    // The unpadded "1" finds 00001, and the VAT line is left out of the three.
    EXPECT_EQ(pn.GetNumeroRecordContabili(Variant("1")), 3);
    EXPECT_EQ(pn.GetNumeroRecordIva(Variant("00001")), 1);
    EXPECT_EQ(pn.GetNumeroRecordIva(Variant("00002")), 0);
    EXPECT_EQ(pn.GetNumeroScadenzeCollegate(Variant("00001")), 3) << "lines, not distinct keys";
    EXPECT_EQ(pn.GetNumeroScadenzeCollegate(Variant("00002")), 0);
    EXPECT_EQ(pn.GetCausaleContabileRegistrazione("00001"), "FA");
    EXPECT_EQ(pn.GetCausaleContabileRegistrazione("00007"), "");
    EXPECT_EQ(pn.GetDataRegistrazione("00002"), "28/02/2024");
    EXPECT_EQ(pn.GetDataRegistrazione("00007"), "");
    EXPECT_EQ(clsPrimaNota::GetDataMinimaRegistrazionePrimaNota(cn), QDate(2024, 2, 28));

    // The starting values differ from every expected result, so an output the call fails to set
    // shows up.
    QString ind = "x", cod = "x", dataReg = "x", dataIva = "x", causale = "x", registro = "x", dataDoc = "x", serie = "x",
            valuta = "x";
    qint32 protocollo = -1, documento = -1;
    double cambio = 0;
    EXPECT_TRUE(pn.GetDatiIVARegistrazione("00001", ind, cod, dataReg, dataIva, causale, registro, protocollo, dataDoc,
                                           serie, documento, valuta, cambio));
    EXPECT_EQ(QStringList({ind, cod, dataReg, dataIva, causale, registro, dataDoc, serie, valuta}).join("|"),
              "F|000999|01/03/2024|06/03/2024|FA|01|06/03/2024|A|06");
    EXPECT_EQ(protocollo, 3);
    EXPECT_EQ(documento, 7);
    EXPECT_DOUBLE_EQ(cambio, 1936.27);
    // The outputs still hold the data of 00001 here, so the checks that follow prove that a failed
    // look-up clears them: texts empty, numbers 0, and the exchange rate 1 rather than 0.
    EXPECT_FALSE(pn.GetDatiIVARegistrazione("00002", ind, cod, dataReg, dataIva, causale, registro, protocollo, dataDoc,
                                            serie, documento, valuta, cambio))
        << "accounting lines only";
    EXPECT_EQ(QStringList({ind, cod, dataReg, dataIva, causale, registro, dataDoc, serie, valuta}).join(""), "");
    EXPECT_EQ(protocollo, 0);
    EXPECT_EQ(documento, 0);
    EXPECT_DOUBLE_EQ(cambio, 1.0);

    EXPECT_TRUE(pn.GetEstremiDocumento("00001", ind, cod, dataDoc, serie, documento));
    EXPECT_EQ(QStringList({ind, cod, dataDoc, serie}).join("|") + "|" + QString::number(documento), "F|000999|06/03/2024|A|7");
    EXPECT_FALSE(pn.GetEstremiDocumento("00002", ind, cod, dataDoc, serie, documento));
    // Four empty texts followed by document number 0 leave just "0".
    EXPECT_EQ(QStringList({ind, cod, dataDoc, serie}).join("") + QString::number(documento), "0");
}

// The TEST_P bodies above run only through an instantiation for their fixture.
RAVO_BOTH_KINDS(Consultazioni);

} // namespace
