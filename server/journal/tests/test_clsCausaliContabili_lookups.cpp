// Posting causal look-ups: the defaults of a missing causal and of Null columns,
// the parameter set with its lists, the unknown-code warning, the register-type
// descriptions, the series variables and the code lists of the causal window.
#include "CausaliContabiliFixture.h"
#include "core/modRavoServer.h"
#include "core/tests/ControlloFinto.h"
#include "journal/CodiciCausaliContabili.h"
#include "runtime/RuntimeError.h"

using namespace ravo;
using ravo::test::CausaliDb;

namespace {

// The three rows every look-up table below reads: a causal that is not stored,
// one holding only its code, one with every column set.
const QString kMancante = QStringLiteral("QQ");
const QString kNulla = QStringLiteral("NU");
// The apostrophe makes the look-ups of the full row carry a quote character through their queries.
const QString kPiena = QStringLiteral("V'");

// Prepares two of the three rows before each test: the code-only one, and the full one through the
// two saves, whole row first and sub-accounts after. kMancante must never be stored by a test,
// since the "missing" cases rely on its absence.
class CausaliLookup : public CausaliDb {
protected:
    void SetUp() override {
        CausaliDb::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it must be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        SoloCodice(kNulla);
        bool cancel = false;
        ASSERT_TRUE(c.SalvaRecord(Completa(kPiena), Variant("PC1"), 1, cancel));
        std::array<Variant, 10> dare, avere;
        for (int i = 0; i < 10; ++i) {
            // The outer blanks are there to be trimmed by the look-up: " 01001 " must come back as
            // "01001". The Avere codes below use five digits instead, such as "0200010", so the
            // two lists cannot be confused.
            dare[i] = QStringLiteral(" 01%1 ").arg(i + 1, 3, 10, QLatin1Char('0'));
            avere[i] = QStringLiteral("02%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        }
        // Uses the same holder as the save above, PC1 and window 1, so the row is not reported as
        // changed.
        ASSERT_TRUE(c.SalvaRecordSottocontiProposti(Variant(kPiena), dare, avere, Variant("PC1"), 1, cancel));
    }
};

// A value with its kind, so that "0" and 0 are told apart.
std::string ConTipo(const Variant& v) {
    // Prefixes the text with the value's kind: the text "12" gives "text 12" and the number 12
    // gives "number 12", which vb::AsText alone would show as equal.
    return (v.isString() ? "text " : v.isNumber() ? "number " : "other ") + vb::AsText(v).toStdString();
}
Variant Testo(const char* s) { return Variant(QString::fromUtf8(s)); }

// Runs the call once for each of the three codes and compares all scalar outputs, kind included,
// then the three lists. A missing causal must still fill every output with its default; only the
// result tells the caller that it was missing.
TEST_P(CausaliLookup, AllParameters) {
    // The scalar outputs in parameter order: missing causal, Null column, stored value.
    struct Uscita { const char* nome; Variant mancante, nulla, piena; };
    // Missing and Null mostly share a default, but the proposed register is "" for a missing
    // causal and "01" for a Null column. PosContrClifor changes kind, empty text when absent and a
    // number when stored, while OperativitaIntAut is a number in all three cases.
    const Uscita uscite[] = {
        {"DescrizioneCausale", Testo(""), Testo(""), Testo("Fattura d'acquisto")},
        {"TipoRegistroIva", Testo("0"), Testo("0"), Testo("9")},
        {"TipoCausale", Testo(""), Testo(""), Testo(";")},
        {"OperativitaPartite", Testo("0"), Testo("0"), Testo("3")},
        {"OperativitaContabile", Testo("0"), Testo("0"), Testo("2")},
        {"OperativitaIntra", Testo("0"), Testo("0"), Testo("4")},
        {"serieProposta", Testo(""), Testo(""), Testo("F%A")},
        {"RegistroIVAProposto", Testo(""), Testo("01"), Testo("03")},
        {"IndQuadratura", Testo("0"), Testo("0"), Testo("1")},
        {"PosContrClifor", Testo(""), Testo(""), Variant(qint16(12))},
        {"str_FlagNonUtilizzata", Testo("0"), Testo("0"), Testo("1")},
        {"str_FlagInsoluto", Testo("0"), Testo("0"), Testo("1")},
        {"OperativitaCespiti", Testo("0"), Testo("0"), Testo("12")},
        {"TipoRegistroIVACRSemp", Testo("0"), Testo("0"), Testo("2")},
        {"RegistroIVACRSemp", Testo(""), Testo(""), Testo("05")},
        {"SottocontoIVARSM", Testo(""), Testo(""), Testo("2601007")},
        {"OperativitaIntAut", Variant(qint16(0)), Variant(qint16(0)), Variant(qint16(4))},
    };
    constexpr int N = int(std::size(uscite));
    for (const QString& codice : {kMancante, kNulla, kPiena}) {
        SCOPED_TRACE(codice.toStdString());
        Variant o[N];
        // Seeded with a word that is no default, so an output the call leaves unwritten fails the
        // comparison.
        for (Variant& v : o) v = "prima";
        // Element 0 is unused, so eleven elements hold the ten sub-accounts and ten hold the nine
        // admitted accounts.
        std::vector<Variant> dare(11, Variant("x")), avere(11, Variant("x")), ammessi(10, Variant("x"));
        // The first nine scalars come before the lists and the other eight after them. The rows of
        // the table above must keep this order, since o[i] is compared with row i.
        const bool r = c.GetParametriCausale(Variant(codice), o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8],
                                             dare, avere, ammessi, o[9], o[10], o[11], o[12], o[13], o[14], o[15],
                                             o[16]);
        EXPECT_EQ(r, codice != kMancante);
        for (int i = 0; i < N; ++i) {
            const Variant& atteso = codice == kMancante ? uscite[i].mancante
                                  : codice == kNulla    ? uscite[i].nulla
                                                        : uscite[i].piena;
            EXPECT_EQ(ConTipo(o[i]), ConTipo(atteso)) << uscite[i].nome;
        }
        EXPECT_EQ(vb::AsText(dare[0]), "x") << "the lists are filled from element 1";
        EXPECT_EQ(vb::AsText(ammessi[0]), "x");
        const bool piena = codice == kPiena;
        EXPECT_EQ(vb::AsText(dare[1]), piena ? "01001" : "") << "trimmed";
        EXPECT_EQ(vb::AsText(dare[10]), piena ? "01010" : "");
        EXPECT_EQ(vb::AsText(avere[10]), piena ? "0200010" : "");
        EXPECT_EQ(vb::AsText(ammessi[9]), piena ? "0509" : "");
        // Seen for a missing or Null causal, this proves that the elements were written as empty
        // text and not left as empty Variants.
        EXPECT_TRUE(dare[10].isString() && ammessi[9].isString());
    }
}

// Avere has six elements, 0 to 5, so writing its sixth sub-account fails. Outputs are written in
// parameter order, which leaves those before the failure filled and those after it untouched: a
// caller that catches the error holds a partial set.
TEST_P(CausaliLookup, ShortListStopsAtItsFirstMissingElement) {
    Variant o[17];
    for (Variant& v : o) v = "prima";
    std::vector<Variant> dare(11), avere(6, Variant("x")), ammessi(10);
    try {
        c.GetParametriCausale(Variant(kPiena), o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], dare, avere,
                              ammessi, o[9], o[10], o[11], o[12], o[13], o[14], o[15], o[16]);
        FAIL() << "a list of five elements holds no sixth";
    } catch (const RuntimeError& e) {
        // Error 9 is Visual Basic's "Subscript out of range".
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_EQ(vb::AsText(o[8]), "1") << "outputs before the lists are written";
    EXPECT_EQ(vb::AsText(dare[10]), "01010");
    // The last element that fits is still written before the error is raised.
    EXPECT_EQ(vb::AsText(avere[5]), "0200005");
    EXPECT_EQ(vb::AsText(ammessi[1]), "") << "the list after the short one is untouched";
    // Tells an untouched element from one written as empty text, which the line above cannot do.
    EXPECT_TRUE(ammessi[1].isEmpty());
    EXPECT_EQ(vb::AsText(o[9]), "prima") << "outputs after the lists are not written";
}

// Puts the three look-ups that return the proposed register side by side, because their defaults
// differ for a missing causal.
TEST_P(CausaliLookup, ProposedRegisterAcrossTheThreeLookUps) {
    // Stores an empty text, which is not the same as the Null of the code-only row.
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [RegistroIVAProposto]) VALUES ('VU', '')");
    struct Caso { QString codice; bool esiste; const char* perRegistro; const char* perParametri; };
    // GetRegistroIVAProposto answers "01" for a missing causal, while the two parameter look-ups
    // answer "". All three turn Null into "01" and keep a stored empty text as it is.
    const Caso casi[] = {
        {kMancante, false, "01", ""}, {kNulla, true, "01", "01"}, {"VU", true, "", ""}, {kPiena, true, "03", "03"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice.toStdString());
        Variant registro("x");
        EXPECT_EQ(c.GetRegistroIVAProposto(Variant(k.codice), registro), k.esiste);
        EXPECT_EQ(vb::AsText(registro), k.perRegistro);

        Variant tipo, documento, registro2("x");
        EXPECT_EQ(c.GetParametriCausaleContabilizzazione(Variant(k.codice), tipo, documento, registro2), k.esiste);
        EXPECT_EQ(vb::AsText(registro2), k.perParametri);
        EXPECT_EQ(vb::AsText(tipo), k.codice == kPiena ? "9" : "0");
        EXPECT_EQ(vb::AsText(documento), k.codice == kPiena ? ";" : "");

        Variant o[17];
        std::vector<Variant> dare(11), avere(11), ammessi(10);
        // The result is not checked here, as AllParameters does that; only the register, the
        // eighth scalar, matters.
        c.GetParametriCausale(Variant(k.codice), o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], dare, avere,
                              ammessi, o[9], o[10], o[11], o[12], o[13], o[14], o[15], o[16]);
        EXPECT_EQ(vb::AsText(o[7]), k.perParametri);
    }
}

// Checks the one-value look-ups against the same three rows. Missing and code-only causals give
// equal values throughout, so a caller that must tell them apart needs ExistCausaleContabile or a
// look-up that returns a Boolean.
TEST_P(CausaliLookup, SingleParameters) {
    struct Caso { QString codice; const char* tipoRegistro; const char* operativita; const char* tipoCausale;
                  const char* serie; const char* descrizione; bool esiste; };
    const Caso casi[] = {
        {kMancante, "0", "0", "", "", "", false},
        {kNulla, "0", "0", "", "", "", true},
        {kPiena, "9", "2", ";", "F%A", "Fattura d'acquisto", true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice.toStdString());
        const Variant codice(k.codice);
        EXPECT_EQ(c.GetTipoRegistroIvaCausaleContabile(codice), k.tipoRegistro);
        EXPECT_EQ(c.GetOperativitàCausaleContabile(codice), k.operativita);
        EXPECT_EQ(c.GetTipoCausale(codice), k.tipoCausale);
        EXPECT_EQ(c.GetSerieProposta(codice), k.serie);
        EXPECT_EQ(vb::AsText(c.GetDescrizioneCausale(codice)), k.descrizione);
        EXPECT_EQ(c.ExistCausaleContabile(codice), k.esiste);

        Variant o[6];
        for (Variant& v : o) v = "prima";
        EXPECT_EQ(c.GetParametriCausaleMovimentazione(codice, o[0], o[1], o[2], o[3], o[4], o[5]), k.esiste);
        // All six outputs are text, the numeric-looking ones included, and a missing causal gets
        // the same defaults as Null columns.
        const QStringList attesi = k.codice == kPiena ? QStringList{"9", ";", "3", "2", "4", "1"}
                                                      : QStringList{"0", "", "0", "0", "0", "0"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(ConTipo(o[i]), ConTipo(Variant(attesi[i]))) << i;
    }
    EXPECT_TRUE(ui.messages.empty()) << "the code alone never warns";
}

// The two optional pointers work independently: passing cancel asks for the warning, passing a
// control asks for the highlight. Neither happens for an empty code or a stored one.
TEST_P(CausaliLookup, DescriptionWarnsAndHighlightsOnlyOnRequest) {
    struct Caso { const char* nome; QString codice; bool conCancel, conControllo; bool avviso, evidenziato; };
    // The two blanks are not treated as an empty code, so they do raise the warning. The stored
    // case uses the code-only row, whose description is empty too, showing that the warning
    // depends on the row and not on the text found.
    const Caso casi[] = {
        {"missing, both asked", kMancante, true, true, true, true},
        {"missing, Cancel only", kMancante, true, false, true, false},
        {"missing, control only", kMancante, false, true, false, true},
        {"missing, neither", kMancante, false, false, false, false},
        {"two blanks are a code", QStringLiteral("  "), true, false, true, false},
        {"empty code", QString(), true, true, false, false},
        {"stored", kNulla, true, true, false, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ui.messages.clear();
        ui.beeps = 0;
        bool cancel = false;
        // The blanks around the text show what highlighting does to it: " QQ " is trimmed to "QQ"
        // and its 2 characters are selected.
        test::ControlloFinto controllo(QStringLiteral(" QQ "));
        const Variant d = c.GetDescrizioneCausale(Variant(k.codice), k.conCancel ? &cancel : nullptr,
                                                  k.conControllo ? &controllo : nullptr);
        // An empty text is expected in every case, never Null or an empty Variant.
        EXPECT_EQ(ConTipo(d), "text ");
        EXPECT_EQ(cancel, k.avviso);
        ASSERT_EQ(ui.messages.size(), k.avviso ? 1u : 0u);
        if (k.avviso) {
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, "Causale Contabile");
            // The mask keeps the icon bits of the message style, so the check does not depend on
            // its buttons.
            EXPECT_EQ(ui.messages[0].style & 0x30, vbExclamation);
            EXPECT_EQ(ui.beeps, 1);
        }
        // Colour 0 and selection -1 are the values of a control that was not touched.
        EXPECT_EQ(controllo.colore, k.evidenziato ? modRavoServer::ColoreGiallo : 0u);
        EXPECT_EQ(controllo.enabled, k.evidenziato);
        EXPECT_EQ(controllo.testo, k.evidenziato ? "QQ" : " QQ ");
        EXPECT_EQ(controllo.selezione, k.evidenziato ? 2 : -1);
    }
    // Starts at True to show that a successful look-up does not clear it. A caller reusing the
    // variable must reset it before each call.
    bool cancel = true;
    EXPECT_EQ(vb::AsText(c.GetDescrizioneCausale(Variant(kPiena), &cancel)), "Fattura d'acquisto");
    EXPECT_TRUE(cancel) << "Cancel is never set back";
}

RAVO_BOTH_KINDS(CausaliLookup);

// Needs no database: the object is used without a connection. The argument may be a number of any
// kind or numeric text, and a value outside the known types gives an empty Variant, not an error.
TEST(CausaliSenzaDb, RegisterTypeDescriptions) {
    clsCausaliContabili c;
    struct Caso { Variant tipo; const char* descrizione; };
    // An empty Variant counts as 0 and gives "NESSUNO", but Null and empty text match nothing. 2.5
    // is not rounded to a neighbouring type.
    const Caso casi[] = {
        {Variant(0), "NESSUNO"},
        {Variant(), "NESSUNO"},
        {Variant("3"), "CORRISPETTIVI IN SCORPORO"},
        {Variant(3), "CORRISPETTIVI IN SCORPORO"},
        {Variant(3.0), "CORRISPETTIVI IN SCORPORO"},
        {Variant(qint16(6)), "INCASSO FATT. ESIGIBILITA' DIFFERITA"},
        {Variant("7"), "FATT. VENDITA IVA AD ESIG. DIFFERITA"},
        {Variant(8), "PAGAMENTO FATTURE CON ESIG. DIFF."},
        {Variant("9"), "FATT. ACQUISTI IVA AD ESIG. DIFF."},
        {Variant(10), nullptr},
        {Variant(-1), nullptr},
        {Variant(2.5), nullptr},
        {Variant::null(), nullptr},
        {Variant("abc"), nullptr},
        {Variant(""), nullptr},
    };
    for (const Caso& k : casi) {
        const Variant d = c.GetDescrizioneTipoRegistroIva(k.tipo);
        if (k.descrizione) {
            EXPECT_EQ(vb::AsText(d), k.descrizione) << ConTipo(k.tipo);
        } else {
            EXPECT_TRUE(d.isEmpty()) << ConTipo(k.tipo) << " gave " << vb::AsText(d).toStdString();
        }
    }
}

// "%AAA" stands for the four-digit year of the date and "%A" for its last two digits, in capitals
// only. A text that is no valid date falls back to the current year.
TEST(CausaliSenzaDb, SeriesVariables) {
    clsCausaliContabili c;
    const QString oggi = QString::number(QDate::currentDate().year());
    struct Caso { const char* serie; const char* data; QString attesa; };
    // The long variable has to be recognised before the short one, otherwise "%AAA" would give
    // "24AA". In "%AA" only the short one matches, so the second "A" stays: "24A". The unfilled
    // mask, the empty text and 31 February all take the current year.
    const Caso casi[] = {
        {"%AAA", "15/03/2024", "2024"},
        {"F%A", "15/03/2024", "F24"},
        {"%AAA/%A", "15/03/2024", "2024/24"},
        {"%AA", "15/03/2024", "24A"},
        {"%aaa%a", "15/03/2024", "%aaa%a"},
        {"ABC", "15/03/2024", "ABC"},
        {"%A", "01/01/1999", "99"},
        {"", "15/03/2024", ""},
        {"%AAA", "__/__/____", oggi},
        {"S%A", "", "S" + oggi.mid(2)},
        {"%AAA", "31/02/2024", oggi},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(c.GetSeriePropostaDecodificata(k.serie, k.data), k.attesa) << k.serie << " on " << k.data;
}

TEST(CausaliSenzaDb, CodeListsOfTheCausalWindow) {
    // The window's list positions: register types 6 and 8 sit at 6 and 7.
    const auto registri = causali::VociOfferte(QStringLiteral("tiporegistroiva"));
    QStringList codici;
    for (const auto& v : registri) codici << v.codice;
    // Position and code part at the end: position 7 holds code "8". Types 7 and 9 have a
    // description in GetDescrizioneTipoRegistroIva but are not offered, so a position must never
    // be stored as if it were the code.
    EXPECT_EQ(codici, QStringList({"0", "1", "2", "3", "4", "5", "6", "8"}));
    EXPECT_EQ(registri[7].didascalia, "Acquisti Chius. docum. IVA esig. diff./IVA per cassa");

    // The document kinds are the consecutive characters from "0" to ";".
    const auto tipi = causali::VociOfferte(QStringLiteral("TipoCausale"));
    ASSERT_EQ(tipi.size(), 12u);
    // In character order ":" and ";" follow "9", so positions 10 and 11 give those two: twelve
    // kinds, each one character long.
    for (std::size_t i = 0; i < tipi.size(); ++i) EXPECT_EQ(tipi[i].codice, QString(QChar(char16_t(u'0' + i))));

    struct Lista { const char* colonna; std::size_t voci; const char* ultimoCodice; const char* ultimaDidascalia; };
    // Checks the length and the last entry of each list. The codes need not be consecutive:
    // OperativitaCespiti has nine entries but ends at "12". A column without a list, such as
    // CodiceCausale, gives an empty one.
    const Lista liste[] = {
        {"OperativitaContabile", 3, "2", "Chiusura/rettifica di bilancio"},
        {"OperativitaPartite", 4, "3", "Chiude partita/scadenza fornitore"},
        {"OperativitaIntra", 5, "4", "Rettifica Acquisto"},
        {"OperativitaRitenute", 5, "4", "Fattura dopo pagam./anticipo"},
        {"OperativitaCespiti", 9, "12", "Ammortamento anticipato"},
        {"IndQuadratura", 2, "1", "Nuova riga per differenza"},
        {"TipoRegistroIVACRSemp", 6, "5", "Sospensione"},
        {"OperativitaIntAut", 6, "5", "TD19 - Integraz. acq. ex. art. 17 c.2"},
        {"CodiceCausale", 0, "", ""},
    };
    for (const Lista& l : liste) {
        const auto voci = causali::VociOfferte(QString::fromUtf8(l.colonna));
        ASSERT_EQ(voci.size(), l.voci) << l.colonna;
        // Calling back() on an empty vector is undefined, so the column without entries stops
        // here.
        if (voci.empty()) continue;
        EXPECT_EQ(voci.back().codice, l.ultimoCodice) << l.colonna;
        EXPECT_EQ(voci.back().didascalia, l.ultimaDidascalia) << l.colonna;
    }
}

} // namespace
