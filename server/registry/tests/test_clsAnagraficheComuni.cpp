// The common registry: the save of the whole registry block with its question that
// cannot be skipped, the look-ups of the name lines and the town, the code proposal.
#include "SoggettiFixture.h"
#include "registry/clsAnagraficheComuni.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// The fixture holds the class under test and lends it the base fixture's connection. The helpers
// below are shared by the tests, and every test saves its own rows, so none depends on what
// another one left.
class Comuni : public SoggettiDb {
protected:
    clsAnagraficheComuni c;

    void SetUp() override {
        SoggettiDb::SetUp();
        // In GoogleTest a skip or a fatal assertion in the base SetUp returns from that function
        // alone, so this one must look for itself. Without the check it would go on with a
        // connection that may not have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        c.cn = cn;
    }

    // Every value of the block, each distinct, so that a value landing in the wrong
    // column shows.
    static ComuniDatiAnagrafici Completo(const char* codice) {
        // The tests repeat these literals as expected results. A value changed here must be
        // changed there too, and the apostrophe in the note is there to go through the save's SQL.
        ComuniDatiAnagrafici d;
        d.Codice_anagrafico = codice;
        d.Ragione_Sociale = "Studio Gialli";
        d.Ragione_Sociale_2 = "di Gialli & C.";
        d.Indirizzo = "Corso Italia, 5";
        d.Cap = "10121";
        d.Località = "Torino";
        d.Provincia = "TO";
        d.Telefono = "011 1";
        d.Fax = "011 2";
        d.Cellulare = "333 3";
        d.Telefono2 = "011 4";
        d.Fax2 = "011 5";
        d.Cellulare2 = "333 6";
        d.Partita_IVA = "09876543210";
        d.Codice_Nazione = "086";
        d.Codice_Fiscale = "GLLPLA60C03L219Z";
        d.Persona_Fisica = "1";
        d.Richiesta_trattamento_dati = "1";
        d.Autorizzazione_trattamento_dati = "1";
        d.Codice_selezione = "SEL";
        d.Libero1 = "libero";
        d.Contatto = "Sig.ra Rosa";
        d.E_mail = "studio@esempio.it";
        d.PEC = "studio@pec.esempio.it";
        d.Sito_Web = "https://esempio.it";
        d.User_Web = "gialli";
        d.Password_Web = "segreta";
        d.Cognome = "Gialli";
        d.Nome = "Paola";
        d.Località_nascita = "Torino";
        d.Provincia_nascita = "TO";
        d.Nazione_nascita = "086";
        d.Nazione_domicilio = "087";
        d.Data_nascita = "03/03/1960";
        d.Sesso = "F";
        d.Note = "Cliente dell'anno";
        d.Obsoleto = true;
        return d;
    }
    // A column name cannot be a bound parameter, so it goes into the statement's text, in brackets
    // because of the blanks in the names. The code is bound and may hold an apostrophe.
    QString Colonna(const QString& colonna, const char* codice) {
        return Testo(QStringLiteral("SELECT [%1] FROM [Anagrafiche Comuni] WHERE [Codice Anagrafico]=?").arg(colonna),
                     {Variant(codice)});
    }
};

TEST_P(Comuni, SaveWritesTheWholeBlockAndAlwaysChecksTheStamp) {
    bool cancel = false;
    ASSERT_TRUE(c.SalvaRecord(Completo("000001"), Variant("PC-A"), 11, cancel));
    EXPECT_TRUE(ui.messages.empty()) << "a new row: no question";
    // The web password, the birth date and the three flags are missing from this list because
    // their stored form is not the text passed in. They are checked one by one further down.
    const std::pair<const char*, const char*> testi[] = {
        {"Ragione Sociale", "Studio Gialli"}, {"Ragione Sociale 2", "di Gialli & C."}, {"Indirizzo", "Corso Italia, 5"},
        {"CAP", "10121"}, {"Località", "Torino"}, {"Provincia", "TO"}, {"Telefono", "011 1"}, {"Fax", "011 2"},
        {"Cellulare", "333 3"}, {"Telefono2", "011 4"}, {"Fax2", "011 5"}, {"Cellulare2", "333 6"},
        {"Partita Iva", "09876543210"}, {"Codice Nazione", "086"}, {"Codice Fiscale", "GLLPLA60C03L219Z"},
        {"Persona Fisica", "1"}, {"Codice selezione", "SEL"}, {"Libero1", "libero"}, {"Contatto", "Sig.ra Rosa"},
        {"E-mail", "studio@esempio.it"}, {"PEC", "studio@pec.esempio.it"}, {"Sito Web", "https://esempio.it"},
        {"User Web", "gialli"}, {"Cognome", "Gialli"}, {"Nome", "Paola"}, {"Località nascita", "Torino"},
        {"Provincia nascita", "TO"}, {"Nazione nascita", "086"}, {"Nazione Domicilio", "087"}, {"Sesso", "F"},
        {"Note", "Cliente dell'anno"}, {"clientName", "PC-A"}, {"hWnd", "11"},
    };
    for (const auto& [colonna, valore] : testi) EXPECT_EQ(Colonna(colonna, "000001"), valore) << colonna;
    // This read has no WHERE clause and relies on the table holding just the row saved above. A
    // second row added before this point would make the result uncertain.
    for (const char* flag : {"Richiesta trattamento dati", "Autorizzazione trattamento dati", "Obsoleto"})
        EXPECT_TRUE(vb::CBool(Leggi(QStringLiteral("SELECT [%1] FROM [Anagrafiche Comuni]").arg(flag)))) << flag;
    EXPECT_EQ(vb::Format(Leggi("SELECT [Data nascita] FROM [Anagrafiche Comuni]"), "dd/mm/yyyy"), "03/03/1960");
    // The password column keeps a protected text with a fixed prefix. Reading it back needs the
    // same purpose name, here "Password Web", and must give the value that was passed to the save.
    const QString password = Colonna("Password Web", "000001");
    EXPECT_TRUE(password.startsWith("RAVOA1:"));
    EXPECT_EQ(SegretiAzienda::Leggi(Variant(password), "Password Web").testo, "segreta");

    // No sex chosen (Empty) and no birth date: Null.
    ComuniDatiAnagrafici d = Completo("000001");
    d.Sesso = Variant();
    d.Data_nascita = Variant::null();
    // The row still carries the stamp PC-A/11 from the first save, so the same window may save
    // again without being refused.
    ASSERT_TRUE(c.SalvaRecord(d, Variant("PC-A"), 11, cancel));
    EXPECT_TRUE(Leggi("SELECT [Sesso] FROM [Anagrafiche Comuni]").isNull());
    EXPECT_TRUE(Leggi("SELECT [Data nascita] FROM [Anagrafiche Comuni]").isNull());

    // Another window opened the row: reported changed, nothing asked, the row kept.
    db::Recordset t;
    // Opening a row also writes the opener's stamp into it. From here the row belongs to PC-B/22,
    // which is why the next save by PC-A/11 is refused.
    ASSERT_TRUE(c.LocalizzaRecord(t, Variant("000001"), Variant("PC-B"), 22));
    t.Close();
    d.Ragione_Sociale = "Cambiato";
    EXPECT_FALSE(c.SalvaRecord(d, Variant("PC-A"), 11, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Colonna("Ragione Sociale", "000001"), "Studio Gialli");
    EXPECT_EQ(Colonna("clientName", "000001"), "PC-B");
}

TEST_P(Comuni, LookUps) {
    bool cancel = false;
    // The apostrophe in the code would break any look-up that pasted the code into its SQL text.
    ASSERT_TRUE(c.SalvaRecord(Completo("00'1"), Variant("PC"), 1, cancel));
    cn->Execute("INSERT INTO [Anagrafiche Comuni] ([Codice Anagrafico]) VALUES ('000002')");

    // Selects which look-up a case calls. The town's look-up takes the code alone, with no Cancel
    // and no control, so its cases have conCancel false.
    enum Membro { Nome, Nome2, Localita };
    struct Caso {
        Membro membro;
        const char* codice;
        bool conCancel;
        const char* atteso;
        bool avviso;
    };
    const Caso casi[] = {
        {Nome, "00'1", true, "Studio Gialli", false},
        {Nome2, "00'1", true, "di Gialli & C.", false},
        {Localita, "00'1", false, "Torino", false},
        {Nome, "000002", true, "", false},  // Null name
        {Nome2, "000002", true, "", false},
        {Localita, "000002", false, "", false},
        {Nome, "", true, "", false},        // empty code: silent
        {Nome2, "000099", true, "", true},  // unknown: warned
        {Nome, "000099", false, "", false}, // unknown without Cancel
        {Localita, "000099", false, "", false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(int(k.membro)) + " of '" + k.codice + "'");
        ui.messages.clear();
        bool annulla = false;
        ControlloFinto ctl;
        const Variant codice(k.codice);
        const Variant r = k.membro == Nome    ? c.GetRagioneSocialeCodice(codice, k.conCancel ? &annulla : nullptr, &ctl)
                          : k.membro == Nome2 ? c.GetRagioneSociale2Codice(codice, k.conCancel ? &annulla : nullptr, &ctl)
                                              : c.GetLocalitàCodice(codice);
        EXPECT_EQ(T(r), k.atteso);
        EXPECT_EQ(annulla, k.avviso);
        ASSERT_EQ(ui.messages.size(), k.avviso ? 1u : 0u);
        if (k.avviso) {
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, "Anagrafiche Comuni");
        }
        // The highlight does not depend on Cancel. For the name of "000099" without Cancel there
        // is no message, yet the control is highlighted. The town's look-up gets no control, so
        // nothing can be lit.
        EXPECT_EQ(ctl.evidenziato(), k.membro != Localita && std::string(k.codice) == "000099");
    }

    // The output starts as "x" so that a call which leaves it untouched shows. A Null name and a
    // missing code both give the empty text, and just the return value tells them apart.
    Variant nome("x");
    EXPECT_TRUE(c.ExistCodice(Variant("00'1"), &nome));
    EXPECT_EQ(T(nome), "Studio Gialli");
    nome = Variant("x");
    EXPECT_TRUE(c.ExistCodice(Variant("000002"), &nome));
    EXPECT_EQ(T(nome), "");
    nome = Variant("x");
    EXPECT_FALSE(c.ExistCodice(Variant("000099"), &nome));
    EXPECT_EQ(T(nome), "");
    EXPECT_TRUE(c.ExistCodice(Variant("000002")));
}

TEST_P(Comuni, CodeProposalNavigationAndDeletion) {
    Variant codice("");
    EXPECT_EQ(T(c.GetMaxCodice()), "000000");
    EXPECT_FALSE(c.RecordSuccessivo(codice));
    EXPECT_FALSE(c.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "");

    // Codes sort as text: "000100", "000999", "41". The highest is therefore "41", proposed as
    // "000041" after padding to six digits, although 999 is the greater number.
    for (const char* k : {"000999", "41", "000100"})
        cn->Execute("INSERT INTO [Anagrafiche Comuni] ([Codice Anagrafico]) VALUES (?)", {Variant(k)});
    EXPECT_EQ(T(c.GetMaxCodice()), "000041") << "the highest in text order";

    // A blank code stands for no current row. The step forward then lands on the last code, "41",
    // and the step back on the first, "000100".
    codice = Variant(" ");
    EXPECT_TRUE(c.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "41");
    codice = Variant("");
    EXPECT_TRUE(c.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "000100");
    EXPECT_TRUE(c.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "000999");
    // The assignment hands the variable itself to the call, so the next line can check that a
    // failed step leaves the code as it was.
    EXPECT_FALSE(c.RecordPrecedente(codice = Variant("000100")));
    EXPECT_EQ(T(codice), "000100");

    // Here the result tells whether a row was deleted: true the first time, false once the row is
    // gone.
    EXPECT_TRUE(c.CancellaRecord(Variant("41")));
    EXPECT_FALSE(c.CancellaRecord(Variant("41")));
    EXPECT_EQ(T(c.GetMaxCodice()), "000999");
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(Comuni);

} // namespace
