// VAT codes: the master-data members, the fiscal look-ups, the base code and the
// e-invoice answers, on both kinds.
#include "RegistryFixture.h"
#include "registry/clsCodiciIva.h"
#include <set>

using namespace ravo;
using namespace ravo::test;

namespace {

// GetCodiceIVAPuro is called on an object with no connection set, so the reduction works on the
// text alone. The cases fix its rules: a three-digit code starting with 8 or 9 gets 0 as its first
// digit (822 and 922 both become 022), a shorter number is padded to three digits (4 becomes 004),
// and everything else passes unchanged, such as 122, 1234, A10 and N6. Null and empty both give an
// empty text, and the number 822 reduces just as the text does.
TEST(CodiciIva, PureCode) {
    clsCodiciIva c;
    struct Case { Variant in; QString expected; };
    const Case cases[] = {
        {Variant("022"), "022"}, {Variant("822"), "022"}, {Variant("904"), "004"}, {Variant("122"), "122"},
        {Variant("A10"), "A10"}, {Variant("4"), "004"},   {Variant(22), "022"},    {Variant("1234"), "1234"},
        {Variant("N6"), "N6"},   {Variant::null(), ""},   {Variant(""), ""},
        {Variant("922"), "022"}, {Variant("5"), "005"},   {Variant("22"), "022"},  {Variant(822), "022"},
    };
    for (const Case& k : cases) EXPECT_EQ(c.GetCodiceIVAPuro(k.in), k.expected) << vb::AsText(k.in).toStdString();
}

class CodiciIvaDb : public test::DbTest {};

// The two look-ups treat the code differently: the exemption reduces it to the base code first,
// while the rate searches for it exactly as given. The rows are chosen so that each choice gives a
// different answer.
TEST_P(CodiciIvaDb, ExemptionAndRate) {
    // The table is emptied first, so the count of 4 at the end can only come from the four inserts
    // below.
    cn->Execute("DELETE FROM [Codici Iva]");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('022', 22, '0')");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('015', 0, '1')");
    // The doubled quote is SQL escaping, so the stored code is N'1. Its rate and flag are Null, to
    // tell a Null column apart from a row that does not exist.
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('N''1', NULL, NULL)");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES ('805', 5.5, '1')");
    clsCodiciIva c;
    c.cn = cn;
    EXPECT_FALSE(c.IsCodiceIVAEsente("022"));
    EXPECT_TRUE(c.IsCodiceIVAEsente("015"));
    EXPECT_TRUE(c.IsCodiceIVAEsente("815")) << "reduced to 015 first";
    // Padded to 015, the exempt row; no row is stored under 15.
    EXPECT_TRUE(c.IsCodiceIVAEsente("15"));
    EXPECT_FALSE(c.IsCodiceIVAEsente("N'1")) << "Null flag reads as 0";
    EXPECT_FALSE(c.IsCodiceIVAEsente("999"));
    // The whole text must be taken as one code that matches no row. The count at the end of the
    // test shows that the rows are still there.
    EXPECT_FALSE(c.IsCodiceIVAEsente("'; DELETE FROM [Codici Iva]; --"));

    const Variant r = c.GetAliquotaIva(Variant("022"));
    EXPECT_EQ(r.type(), Variant::Type::Currency);
    EXPECT_EQ(r, Variant(Currency(22)));
    // Reduced, 805 would become 005, which has no row and would give 0. The 5.5 shows that the
    // variant's own row was read.
    EXPECT_EQ(c.GetAliquotaIva(Variant("805")), Variant(Currency::fromDecimalText("5.5"))) << "used as given";
    // A Null rate on an existing row gives a zero of type Currency, while a missing row gives a
    // zero of type Long. The type is therefore checked along with the value.
    const Variant nul = c.GetAliquotaIva(Variant("N'1"));
    EXPECT_EQ(nul.type(), Variant::Type::Currency);
    EXPECT_EQ(nul, Variant(Currency()));
    const Variant none = c.GetAliquotaIva(Variant("005"));
    EXPECT_EQ(none.type(), Variant::Type::Long) << "no row: the whole number 0";
    EXPECT_EQ(none, Variant(0));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Codici Iva]")), 4);
}

RAVO_BOTH_KINDS(CodiciIvaDb);


// A code as the VAT-code window saves it: every column filled, flags 0 or 1.
DatiCodiceIva Codice(const QString& codice, const QString& descrizione, const Variant& aliquota) {
    DatiCodiceIva d;
    d.CodiceIva = Variant(codice);
    d.aliquota = aliquota;
    d.Descrizione_Iva = Variant(descrizione);
    d.Percentuale_indetraibilità = Variant(0);
    // The loops go through the addresses of the members, so each assignment lands in d itself. A
    // new column in DatiCodiceIva needs a place in the loop that matches its kind: flag, text or
    // number.
    for (Variant* f : {&d.Flag_Articolo_8, &d.Flag_Fatture_Esenti, &d.Flag_Altre_Esenzioni,
                       &d.Acquisto_Intracomunitario, &d.Flag_Monte_Acquisti, &d.Flag_Split_Payment_fattura_PA,
                       &d.Flag_Reverse_Charge})
        *f = Variant(0);
    for (Variant* t : {&d.CodiceIva_ventilare, &d.Codice_IVA_detraibile, &d.Codice_EDI, &d.Descrizione_Iva_Estesa,
                       &d.Libero_1, &d.Libero_2, &d.Libero_3, &d.Nota_su_documenti})
        *t = Variant(QString());
    for (Variant* n : {&d.Tipo_allegato_clifor, &d.Tipo_operazione_black_list, &d.Tipo_operazione_spesometro,
                       &d.Natura_operazione_fattura_PA})
        *n = Variant(0);
    return d;
}

class CodiciIvaServizio : public RegistryDb {
protected:
    // One object per test, usable only after SetUp has given it the fixture's connection.
    clsCodiciIva iva;
    void SetUp() override {
        RegistryDb::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        iva.cn = cn;
    }
    // Saves under a client name and window number, the stamp that SalvaRecord compares and stores.
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and later checks may fail as a consequence.
    void Salva(const DatiCodiceIva& d, const Variant& clientID = Variant("PC"), qint32 hWnd = 7) {
        bool cancel = false;
        ASSERT_TRUE(iva.SalvaRecord(d, clientID, hWnd, cancel));
        ASSERT_FALSE(cancel);
    }
};

// Texts and most numbers differ from column to column, so a value written to the wrong column
// shows up. The flags are all 1 here and all 0 in the second save, which checks them in both
// directions.
TEST_P(CodiciIvaServizio, SaveWritesEveryColumn) {
    DatiCodiceIva d = Codice("022", "Iva 22%", Variant(22.0));
    d.Percentuale_indetraibilità = Variant(50);
    d.Flag_Articolo_8 = Variant(1);
    d.Flag_Fatture_Esenti = Variant(1);
    d.Flag_Altre_Esenzioni = Variant(1);
    d.Acquisto_Intracomunitario = Variant(1);
    d.Flag_Monte_Acquisti = Variant(1);
    d.CodiceIva_ventilare = Variant("010");
    d.Codice_IVA_detraibile = Variant("004");
    d.Tipo_allegato_clifor = Variant(5);
    d.Tipo_operazione_black_list = Variant(7);
    d.Tipo_operazione_spesometro = Variant(1);
    d.Codice_EDI = Variant("EDI22");
    // The apostrophe here and the line break in the note below must come back unchanged from the
    // database.
    d.Descrizione_Iva_Estesa = Variant("Aliquota ordinaria dell'imposta");
    d.Libero_1 = Variant("uno");
    d.Libero_2 = Variant("due");
    d.Libero_3 = Variant("tre");
    d.Nota_su_documenti = Variant("Nota lunga\r\nsu due righe");
    d.Natura_operazione_fattura_PA = Variant(17);
    d.Flag_Split_Payment_fattura_PA = Variant(1);
    d.Flag_Reverse_Charge = Variant(1);
    Salva(d, Variant("PC-A"), 41);

    db::Recordset rs;
    rs.Open("SELECT * FROM [Codici Iva] WHERE [Codice IVA] = '022'", cn);
    ASSERT_FALSE(rs.Eof());
    // These helpers hold rs by reference and read its current row, so they are valid only until
    // rs.Close(). Names go through fromUtf8 because one column has an accented letter.
    const auto testo = [&](const char* c) { return T(rs[QString::fromUtf8(c)]); };
    const auto numero = [&](const char* c) { return vb::CDbl(rs[QString::fromUtf8(c)]); };
    const auto flag = [&](const char* c) { return clsCodiciIva::FlagImpostato(rs[QString::fromUtf8(c)]); };
    EXPECT_EQ(testo("Descrizione Iva"), "Iva 22%");
    EXPECT_EQ(numero("Aliquota"), 22.0);
    EXPECT_EQ(numero("Percentuale indetraibilità"), 50.0);
    for (const char* f : {"Flag Articolo 8", "Flag Fatture Esenti", "Flag Altre Esenzioni", "Acquisto Intracomunitario",
                          "Flag Monte Acquisti", "Flag Split Payment fattura PA", "Flag Reverse Charge"})
        EXPECT_TRUE(flag(f)) << f;
    EXPECT_EQ(testo("Codice IVA ventilare"), "010");
    EXPECT_EQ(testo("Codice IVA detraibile"), "004");
    EXPECT_EQ(numero("Tipo allegato clifor"), 5);
    EXPECT_EQ(numero("Tipo operazione black list"), 7);
    EXPECT_EQ(numero("Tipo operazione spesometro"), 1);
    EXPECT_EQ(testo("Codice EDI"), "EDI22");
    EXPECT_EQ(testo("Descrizione Iva Estesa"), "Aliquota ordinaria dell'imposta");
    EXPECT_EQ(testo("Libero 1") + testo("Libero 2") + testo("Libero 3"), "unoduetre");
    EXPECT_EQ(testo("Nota su documenti"), "Nota lunga\r\nsu due righe");
    EXPECT_EQ(numero("Natura operazione fattura PA"), 17);
    EXPECT_EQ(testo("clientName") + "/" + testo("hWnd"), "PC-A/41");
    rs.Close();

    // Saved again with the flags off: an update of the same row, not a second one.
    Salva(Codice("022", "Iva ventidue", Variant(22.0)), Variant("PC-A"), 41);
    EXPECT_EQ(Conta("Codici Iva"), 1);
    EXPECT_EQ(Testo("SELECT [Descrizione Iva] FROM [Codici Iva]"), "Iva ventidue");
    // Flags that were 1 must go back to 0, so a save has to write the cleared flags too and not
    // just the set ones.
    EXPECT_FALSE(clsCodiciIva::FlagImpostato(Leggi("SELECT [Flag Reverse Charge] FROM [Codici Iva]")));
    EXPECT_FALSE(clsCodiciIva::FlagImpostato(Leggi("SELECT [Flag Fatture Esenti] FROM [Codici Iva]")));
}

// The stamp decides who may save. Salva leaves PC/7 on the row, opening it as PC-B/22 replaces
// that, and a save as PC-A/11 is then refused unless the last argument is true.
TEST_P(CodiciIvaServizio, AnotherStampReportedChangedUnlessNoPrompt) {
    Salva(Codice("010", "Iva 10%", Variant(10)));
    db::Recordset altro;
    // Locating the record is not a pure read: it writes the caller's stamp on the row, which is
    // what makes the next save fail.
    ASSERT_TRUE(iva.LocalizzaRecord(altro, Variant("010"), Variant("PC-B"), 22));
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Codici Iva]"), "PC-B") << "stamped when opened";

    bool cancel = false;
    EXPECT_FALSE(iva.SalvaRecord(Codice("010", "di A", Variant(10)), Variant("PC-A"), 11, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty()) << "reported changed, never asked";
    EXPECT_EQ(Testo("SELECT [Descrizione Iva] FROM [Codici Iva]"), "Iva 10%");

    // Still true from the refused save, so it is cleared to make the check after the next call
    // meaningful.
    cancel = false;
    EXPECT_TRUE(iva.SalvaRecord(Codice("010", "di A", Variant(10)), Variant("PC-A"), 11, cancel, true));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Testo("SELECT [Descrizione Iva] FROM [Codici Iva]"), "di A");
}

TEST_P(CodiciIvaServizio, LookUpsOfKnownAndUnknownCodes) {
    DatiCodiceIva d = Codice("022", "Iva 22%", Variant(22));
    d.Percentuale_indetraibilità = Variant(50);
    d.Flag_Articolo_8 = Variant(1);
    d.Flag_Monte_Acquisti = Variant(1);
    Salva(d);
    // A row whose rate, percentage and description are Null, to compare with the code 22, which
    // has no row at all.
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Percentuale indetraibilità], [Descrizione Iva]) "
                "VALUES ('910', NULL, NULL, NULL)");

    // 22 and 022 are different codes: only the code as stored finds the row.
    EXPECT_EQ(iva.GetPercentualeIndetraibile(Variant("022")), Variant(Currency(50)));
    EXPECT_EQ(iva.GetPercentualeIndetraibile(Variant("022")).type(), Variant::Type::Currency);
    EXPECT_EQ(iva.GetPercentualeIndetraibile(Variant("910")), Variant(Currency()));
    EXPECT_EQ(iva.GetPercentualeIndetraibile(Variant("22")), Variant(0));
    EXPECT_EQ(iva.GetAliquotaIva(Variant("22")), Variant(0));
    EXPECT_EQ(T(iva.GetDescrizioneIva(Variant("022"))), "Iva 22%");
    EXPECT_EQ(T(iva.GetDescrizioneIva(Variant("910"))), "") << "Null description";

    // The old text shows that the output is written in both outcomes: filled with the description
    // when the code is found, emptied when it is not.
    Variant descrizione("vecchia");
    EXPECT_TRUE(iva.ExistCodiceIva(Variant("022"), &descrizione));
    EXPECT_EQ(T(descrizione), "Iva 22%");
    EXPECT_FALSE(iva.ExistCodiceIva(Variant("22"), &descrizione));
    EXPECT_EQ(T(descrizione), "");
    EXPECT_TRUE(iva.ExistCodiceIva(Variant("910")));

    Variant a, p, f8, fe, fa, fm, ai;
    // Only Flag_Articolo_8 and Flag_Monte_Acquisti were saved as 1, so true in the first and
    // fourth flag outputs, and false in the others, confirms the order of the arguments.
    ASSERT_TRUE(iva.GetDatiIVA(Variant("022"), a, p, f8, fe, fa, fm, ai));
    EXPECT_EQ(vb::CDbl(a), 22.0);
    EXPECT_EQ(vb::CDbl(p), 50.0);
    EXPECT_TRUE(clsCodiciIva::FlagImpostato(f8));
    EXPECT_FALSE(clsCodiciIva::FlagImpostato(fe));
    EXPECT_FALSE(clsCodiciIva::FlagImpostato(fa));
    EXPECT_TRUE(clsCodiciIva::FlagImpostato(fm));
    EXPECT_FALSE(clsCodiciIva::FlagImpostato(ai));

    // Filled with a marker so that the failed look-up must overwrite all seven outputs: the two
    // numbers with 0 and the five flags with the text "0".
    a = p = f8 = fe = fa = fm = ai = Variant("x");
    EXPECT_FALSE(iva.GetDatiIVA(Variant("22"), a, p, f8, fe, fa, fm, ai));
    EXPECT_EQ(a, Variant(0));
    EXPECT_EQ(p, Variant(0));
    for (const Variant* f : {&f8, &fe, &fa, &fm, &ai}) EXPECT_EQ(*f, Variant("0"));

    // The Null row: zeros and "0" flags too, but found.
    ASSERT_TRUE(iva.GetDatiIVA(Variant("910"), a, p, f8, fe, fa, fm, ai));
    EXPECT_EQ(vb::CDbl(a), 0.0);
    EXPECT_EQ(vb::CDbl(p), 0.0);
    EXPECT_EQ(T(fe), "0");
}

TEST_P(CodiciIvaServizio, UnknownCodeWarningAndDelete) {
    Salva(Codice("004", "Iva 4%", Variant(4)));
    struct Caso { const char* codice; bool avviso; };
    // An empty code has no row but gives no warning, while 4 does, because it is not padded to 004
    // here.
    for (const Caso& c : {Caso{"999", true}, Caso{"4", true}, Caso{"", false}, Caso{"004", false}}) {
        SCOPED_TRACE(c.codice);
        ui.messages.clear();
        bool cancel = false;
        // Built anew for each case, so a highlight cannot carry over. Its text stays 999 even when
        // the code is 004, and no warning comes then, so the code looked up is the argument and
        // not the field's text.
        ControlloFinto campo(QStringLiteral(" 999 "));
        const Variant d = iva.GetDescrizioneIva(Variant(c.codice), &cancel, &campo);
        EXPECT_EQ(cancel, c.avviso);
        EXPECT_EQ(campo.evidenziato(), c.avviso);
        // Fatal on a mismatch, because the checks below read messages[0].
        ASSERT_EQ(ui.messages.size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            EXPECT_EQ(T(d), "");
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, "Codici IVA");
        }
    }
    // Deletion also needs the code as stored: 4 removes nothing and returns false, as does
    // deleting 004 a second time.
    EXPECT_FALSE(iva.CancellaRecord(Variant("4")));
    EXPECT_TRUE(iva.CancellaRecord(Variant("004")));
    EXPECT_EQ(Conta("Codici Iva"), 0);
    EXPECT_FALSE(iva.CancellaRecord(Variant("004")));
}

TEST_P(CodiciIvaServizio, NavigationAndEmptying) {
    // Saved out of order on purpose: the moves below must follow the code order 004, 022, 910 and
    // not the order of insertion.
    for (const char* c : {"022", "004", "910"}) Salva(Codice(c, c, Variant(1)));
    Variant codice("004");
    ASSERT_TRUE(iva.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "022");
    ASSERT_TRUE(iva.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "910");
    // At the end the call returns false and leaves the code as it was, so the caller stays on 910.
    EXPECT_FALSE(iva.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "910");
    ASSERT_TRUE(iva.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "022");
    codice = Variant(QString());
    ASSERT_TRUE(iva.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "910") << "no code: next is the last";
    codice = Variant(QString());
    ASSERT_TRUE(iva.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "004") << "no code: previous is the first";

    EXPECT_TRUE(iva.AzzeraCodiciIva());
    EXPECT_EQ(Conta("Codici Iva"), 0);
}

TEST(CodiciIvaNature, CodesMatchTheirTexts) {
    for (size_t i = 0; i < NatureIvaFatturaPA.size(); ++i) {
        const QString codice = QString::fromUtf8(NatureIvaFatturaPA[i].codice);
        EXPECT_TRUE(QString::fromUtf8(NatureIvaFatturaPA[i].testo).startsWith(codice + " - ")) << i;
    }
    // The stored nature is an index into this list, so the order matters: inserting an entry in
    // the middle would change the meaning of saved rows. The later entries do not follow code
    // order, as N7 is at 7 but N6.2 is at 17.
    EXPECT_STREQ(NatureIvaFatturaPA[0].codice, "IM");
    EXPECT_STREQ(NatureIvaFatturaPA[7].codice, "N7");
    EXPECT_STREQ(NatureIvaFatturaPA[17].codice, "N6.2");
    EXPECT_STREQ(NatureIvaFatturaPA[24].codice, "N6.9");
}

// A flag counts as set only for 1 or true, as a number, Boolean or text, with surrounding spaces
// ignored. Other values are not set, even a non-zero 2 or the text S.
TEST(CodiciIvaNature, FlagRule) {
    struct Caso { Variant valore; bool impostato; };
    const Caso casi[] = {
        {Variant(1), true},        {Variant(true), true},     {Variant("1"), true},  {Variant(" 1 "), true},
        {Variant(0), false},       {Variant(false), false},   {Variant("0"), false}, {Variant::null(), false},
        {Variant(), false},        {Variant(QString()), false}, {Variant(2), false}, {Variant("S"), false},
    };
    for (const Caso& c : casi) EXPECT_EQ(clsCodiciIva::FlagImpostato(c.valore), c.impostato) << T(c.valore).toStdString();
}

// Positions 0 to 24 on codes 000..024; each asked through its "8" variant, which
// the member replaces with the base code.
TEST_P(CodiciIvaServizio, NatureFamilies) {
    for (int p = 0; p < 25; ++p) {
        // The position is padded to two digits after the leading 0, so 6 gives 006 and 17 gives
        // 017, already in base form.
        DatiCodiceIva d = Codice(QStringLiteral("0%1").arg(p, 2, 10, QLatin1Char('0')), "n", Variant(0));
        d.Natura_operazione_fattura_PA = Variant(p);
        Salva(d);
    }
    // These are positions in the list, not code numbers: 17 stands for N6.2 and so belongs to n6.
    // Positions 0, 1, 4, 5 and 7 are in none of the three families.
    const std::set<int> n2{2, 8, 9}, n3{3, 10, 11, 12, 13, 14, 15}, n6{6, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    for (int p = 0; p < 25; ++p) {
        SCOPED_TRACE(p);
        const QString base = QStringLiteral("0%1").arg(p, 2, 10, QLatin1Char('0'));
        const QString variante = QStringLiteral("8%1").arg(p, 2, 10, QLatin1Char('0'));
        // Each member writes the base code back through its argument, so c is set to the variant
        // again before every call; otherwise the later calls would start from a code already
        // reduced. No 8xx row is saved, so position 17 is found for 817 only through 017.
        QString c = variante;
        EXPECT_EQ(iva.GetNaturaIVAFatturaPA(c), p);
        EXPECT_EQ(c, base);
        c = variante;
        // The family members answer -1 for yes and 0 for no, so comparing them with 1 would fail.
        EXPECT_EQ(iva.IsNaturaIvaN2(c), n2.count(p) ? -1 : 0);
        EXPECT_EQ(c, base);
        c = variante;
        EXPECT_EQ(iva.IsNaturaIvaN3(c), n3.count(p) ? -1 : 0);
        EXPECT_EQ(c, base);
        c = variante;
        EXPECT_EQ(iva.IsNaturaIvaN6(c), n6.count(p) ? -1 : 0);
        EXPECT_EQ(c, base);
    }
    // An unknown code reads as position 0, as a Null column does.
    cn->Execute("UPDATE [Codici Iva] SET [Natura operazione fattura PA] = NULL WHERE [Codice IVA] = '006'");
    // 055 has no row, and 6 is padded to 006, whose position is now Null. That row held position
    // 6, an N6 one, before the update.
    for (const char* codice : {"055", "6", "006"}) {
        QString c = codice;
        EXPECT_EQ(iva.GetNaturaIVAFatturaPA(c), 0) << codice;
        c = codice;
        EXPECT_EQ(iva.IsNaturaIvaN6(c), 0) << codice;
    }
    // A stored position outside the list belongs to no family.
    cn->Execute("UPDATE [Codici Iva] SET [Natura operazione fattura PA] = 40 WHERE [Codice IVA] = '016'");
    // Position 16 was in the N6 family until the update, so the 0 comes from the new value 40.
    QString c = "016";
    EXPECT_EQ(iva.IsNaturaIvaN6(c), 0);
}

// Three members answer from the base row, whatever the variant's own row says. Two pairs check
// this in opposite directions: 922 has no flags but 022 does, and 915 has flags but 015 does not.
TEST_P(CodiciIvaServizio, SplitPaymentReverseChargeExemption) {
    DatiCodiceIva base = Codice("022", "Iva 22%", Variant(22));
    base.Flag_Reverse_Charge = Variant(1);
    base.Flag_Split_Payment_fattura_PA = Variant(true); // a check box's Boolean reads as set too
    base.Flag_Fatture_Esenti = Variant(true);
    Salva(base);
    Salva(Codice("922", "variante senza flag", Variant(22)));
    DatiCodiceIva solo = Codice("915", "variante con flag", Variant(15));
    solo.Flag_Reverse_Charge = Variant(1);
    solo.Flag_Split_Payment_fattura_PA = Variant(1);
    solo.Flag_Fatture_Esenti = Variant(1);
    Salva(solo);
    Salva(Codice("015", "base senza flag", Variant(15)));
    // The flag was given as a Boolean true, yet it must read back as the text 1.
    EXPECT_EQ(Testo("SELECT [Flag Fatture Esenti] FROM [Codici Iva] WHERE [Codice IVA] = '022'"), "1");

    // The split-payment answer is the text "1" or "0", unlike the other two, which are tested as
    // Booleans. The base column is what the first two members leave in the caller's string.
    struct Caso { const char* codice; const char* base; bool reverse; const char* split; bool esente; };
    const Caso casi[] = {
        {"922", "022", true, "1", true},    // the base row answers, not the 922 row of its own
        {"822", "022", true, "1", true},
        {"22", "022", true, "1", true},
        {"022", "022", true, "1", true},
        {"915", "015", false, "0", false},  // the variant's own flags are not read
        {"015", "015", false, "0", false},
        {"123", "123", false, "0", false},  // no row
        {"N6", "N6", false, "0", false},
        {"", "", false, "0", false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        // Set again before each call because IsReverseCharge and GetFlagSplitPayment replace it,
        // for example 22 with 022. IsCodiceIVAEsente uses the base code as well but leaves the
        // caller's string alone.
        QString c = k.codice;
        EXPECT_EQ(iva.IsReverseCharge(c), k.reverse);
        EXPECT_EQ(c, k.base);
        c = k.codice;
        EXPECT_EQ(iva.GetFlagSplitPayment(c), k.split);
        EXPECT_EQ(c, k.base);
        c = k.codice;
        EXPECT_EQ(iva.IsCodiceIVAEsente(c), k.esente);
        EXPECT_EQ(c, k.codice) << "taken by value";
        const Variant v(QString::fromUtf8(k.codice));
        // The base code is only returned here, so the argument must keep its original text.
        iva.GetCodiceIVAPuro(v);
        EXPECT_EQ(T(v), k.codice);
    }
}

RAVO_BOTH_KINDS(CodiciIvaServizio);

} // namespace
