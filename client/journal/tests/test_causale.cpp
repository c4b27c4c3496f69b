// Applying a causal to the journal-entry window: field states by register type,
// refusals, the VAT account, the competence date, and the proposals of accounts
// and descriptions made while rows are typed.
#include "PrimaNotaTest.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Opens the journal window with VAT competence management on and puts it into data entry, so each
// test starts ready to apply a causal. Tests write a causal into the table, apply it by code and
// then read the window's fields and the messages it raised.
class Causale : public PrimaNotaTest {
public:
    // The parameter is updated before apri() because the window reads the company's parameters
    // while loading. The early return keeps the rest from running when the base set-up has skipped
    // or failed.
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("UPDATE [Parametri Ravo] SET [GestDataCompetenzaIVA] = '1'"));
        apri();
        modoDati();
    }
    // Clears earlier messages first, so what messaggi() returns afterwards belongs to this causal
    // alone. The result is true when the window accepts the causal.
    bool applica(const QString& codice) {
        ui.messages.clear();
        return w->ImpostaOperativitàCausale(codice);
    }
};

// The header fields and the VAT frame follow the register type; types 7 and 9
// leave them as they were.
TEST_P(Causale, StatiPerTipoRegistro) {
    // The five numbers are 1 for enabled and 0 for disabled, in the same order as the entries of
    // visti below.
    struct Caso { const char* tipo; const char* kind; int iva, registro, protocollo, esteso, competenza; };
    // -1: unchanged from the previous case.
    const Caso casi[] = {
        {"0", "", 0, 0, 0, 0, 0}, {"1", "0", 1, 1, 0, 0, 1}, {"2", "0", 1, 1, 1, 1, 1}, {"3", "0", 1, 1, 0, 0, 1},
        {"4", "", 0, 1, 0, 0, 1}, {"5", "0", 1, 1, 0, 0, 1}, {"6", "0", 1, 1, 0, 0, 1}, {"7", "", -1, -1, -1, -1, -1},
        {"8", "0", 1, 1, 1, 1, 1},  {"9", "", -1, -1, -1, -1, -1},
    };
    // Holds the states expected after the previous case, so the order of the table matters: type 7
    // must still show type 6's 1, 1, 0, 0, 1 and type 9 must show type 8's five ones.
    int prec[5] = {0, 0, 0, 0, 0};
    for (const Caso& c : casi) {
        causale(QStringLiteral("T") + QString::fromUtf8(c.tipo),
                {{QStringLiteral("TipoRegistroIva"), Variant(QString::fromUtf8(c.tipo))},
                 {QStringLiteral("TipoCausale"), Variant(QString::fromUtf8(c.kind))}});
        applica(QStringLiteral("T") + QString::fromUtf8(c.tipo));
        EXPECT_EQ(w->str_TipoRegistroIva, QString::fromUtf8(c.tipo));
        EXPECT_EQ(w->txtDesCausale->text(), QStringLiteral("Causale T") + QString::fromUtf8(c.tipo));
        const int attesi[5] = {c.iva, c.registro, c.protocollo, c.esteso, c.competenza};
        // Controls that belong together are joined with &&: an expected 1 needs all of them
        // enabled, while an expected 0 is met as soon as one is disabled.
        const bool visti[5] = {w->txtCodIva->isEnabled() && w->cmdInsIva->isEnabled() && w->vsIVA->isEnabled(),
                               w->txtRegistroIva->isEnabled() && w->lblRegistroIva->isEnabled(),
                               w->txtProtocollo->isEnabled(), w->txtNumeroDocEsteso->isEnabled(),
                               w->txtCompetenzaIva->isEnabled() && w->lblCompetenzaIva->isEnabled()};
        for (int i = 0; i < 5; ++i) {
            const int atteso = attesi[i] < 0 ? prec[i] : attesi[i];
            EXPECT_EQ(visti[i], atteso == 1) << "tipo " << c.tipo << " campo " << i;
            // Stores the expected state, not the one seen, so that one mismatch does not shift the
            // expectations of the cases after it.
            prec[i] = atteso;
        }
    }
}

// Without the company's VAT competence management the competence date is left alone.
TEST_P(Causale, CompetenzaIvaNonGestita) {
    // Changed on the window itself, because the database parameter was already read when it
    // loaded.
    w->str_GestDataCompetenzaIVA = Variant(QStringLiteral("0"));
    // Starts from disabled: with the management on, type 1 enables this field, so finding it still
    // disabled shows the causal did not touch it.
    mfc::DisabilitaControllo(w->txtCompetenzaIva);
    causale(QStringLiteral("V1"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
    applica(QStringLiteral("V1"));
    EXPECT_FALSE(w->txtCompetenzaIva->isEnabled());
}

// A register kind the company does not keep refuses the causal with its
// message; type 3 with a deferred kind adds the second message.
TEST_P(Causale, RegistriAZero) {
    // colonna selects which of the window's register counts is set to zero. Messages are compared
    // exactly, and the one for sales registers has no final full stop while the others do.
    struct Caso { const char* tipo; const char* colonna; const char* messaggio; };
    const Caso casi[] = {
        {"1", "NumRegIVAVendite", "Causale non utilizzabile, numero registri IVA vendite = 0 in parametri azienda"},
        {"6", "NumRegIVAVendite", "Causale non utilizzabile, numero registri IVA vendite = 0 in parametri azienda"},
        {"2", "NumRegIvaAcquisti", "Causale non utilizzabile, numero registri IVA acquisti = 0 in parametri azienda."},
        {"8", "NumRegIvaAcquisti", "Causale non utilizzabile, numero registri IVA acquisti = 0 in parametri azienda."},
        {"3", "NumRegIVACorrispScorp",
         "Causale non utilizzabile, numero registri IVA corrispettivi in scorporo = 0 in parametri azienda."},
        {"4", "NumRegIVACorrispVentil",
         "Causale non utilizzabile, numero registri IVA corrispettivi in ventilazione = 0 in parametri azienda."},
        {"5", "NumRegIVASospensione",
         "Causale non utilizzabile, numero registri IVA corrispettivi in sospensione = 0 in parametri azienda."},
    };
    for (const Caso& c : casi) {
        causale(QStringLiteral("R"), {{QStringLiteral("TipoRegistroIva"), Variant(QString::fromUtf8(c.tipo))},
                                      {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
        // Applied first with the company's own counts: being accepted here ties the later refusal
        // to the zero and not to the causal.
        EXPECT_TRUE(applica(QStringLiteral("R"))) << c.tipo;
        EXPECT_TRUE(ui.messages.empty()) << c.tipo;
        // Points at the window's copy of the count, so zeroing it takes effect without a reload
        // and leaves the database row as it was.
        Variant* numero = nullptr;
        const QString col = QString::fromUtf8(c.colonna);
        if (col == QLatin1String("NumRegIVAVendite")) numero = &w->str_NumRegIVAVendite;
        else if (col == QLatin1String("NumRegIvaAcquisti")) numero = &w->str_NumRegIvaAcquisti;
        else if (col == QLatin1String("NumRegIVACorrispScorp")) numero = &w->str_NumRegIVACorrispScorp;
        else if (col == QLatin1String("NumRegIVACorrispVentil")) numero = &w->str_NumRegIVACorrispVentil;
        else numero = &w->str_NumRegIVASospensione;
        // Kept so the count can be put back at the end of the round; types 1 and 6, like 2 and 8,
        // share a count and need it intact for their own first check.
        const Variant salvato = *numero;
        *numero = Variant(QStringLiteral("0"));
        EXPECT_FALSE(applica(QStringLiteral("R"))) << c.tipo;
        EXPECT_EQ(messaggi(), QStringList{QString::fromUtf8(c.messaggio)}) << c.tipo;
        *numero = salvato;
    }

    // Type 3 with the deferred and cash kinds: the count message first, then the scorporo one.
    const QString scorporo =
        QStringLiteral("Non si possono registrare corrispettivi in scorporo con IVA ad esigibilità differita se il") +
        QChar(13) + QStringLiteral("numero dei registri IVA vendite in liquidazione è maggiore di 0.");
    // Stays at zero to the end of the test, so the count message is expected in every check that
    // follows.
    w->str_NumRegIVACorrispScorp = Variant(QStringLiteral("0"));
    // A kind is a single character: ':' and ';' are the two that come right after '9' in the
    // character table.
    for (const char* kind : {"4", "7", "8", "9", ":", ";"}) {
        causale(QStringLiteral("R"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("3"))},
                                      {QStringLiteral("TipoCausale"), Variant(QString::fromUtf8(kind))}});
        EXPECT_FALSE(applica(QStringLiteral("R"))) << kind;
        // The list comparison also fixes the order of the two messages.
        EXPECT_EQ(messaggi(), (QStringList{QStringLiteral("Causale non utilizzabile, numero registri IVA corrispettivi in "
                                                          "scorporo = 0 in parametri azienda."),
                                           scorporo}))
            << kind;
    }
    // Kind "2" under type 3 is no such case.
    causale(QStringLiteral("R"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("3"))},
                                  {QStringLiteral("TipoCausale"), Variant(QStringLiteral("1"))}});
    applica(QStringLiteral("R"));
    // The count is still zero here, which accounts for the one message; the second text must not
    // be added.
    EXPECT_EQ(messaggi().size(), 1);
}

// The transfer causal, a causal marked not usable and a kind without a VAT side
// are refused; only the first says why, and it changes nothing.
TEST_P(Causale, Rifiuti) {
    // A valid causal goes first, so that the refusals below have a known state to be compared
    // with.
    causale(QStringLiteral("OK"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("SottocontoDare1"), Variant(QStringLiteral("0601001"))}});
    EXPECT_TRUE(applica(QStringLiteral("OK")));
    EXPECT_EQ(w->txtDareAvereIva->text(), QStringLiteral("Avere"));
    // The field shows the account followed by more text; the space in the prefix makes sure that
    // the account number ends there.
    EXPECT_TRUE(w->txtCIva->text().startsWith(QStringLiteral("1501001 "))) << w->txtCIva->text().toStdString();

    EXPECT_FALSE(applica(w->str_CausStornoIvaInded));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Causale Storno IVA indetraibile non utilizzabile manualmente.")});
    // Register type, proposed account and description are all still those of causal OK, so this
    // refusal happens before the window takes in anything of the new causal.
    EXPECT_EQ(w->str_TipoRegistroIva, QStringLiteral("1"));
    EXPECT_EQ(vb::AsText(w->arr_SottocontiPropostiDare[1]), QStringLiteral("0601001"));
    EXPECT_EQ(w->txtDesCausale->text(), QStringLiteral("Causale OK"));

    causale(QStringLiteral("NU"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("FlagNonUtilizzata"), Variant(QStringLiteral("1"))}});
    EXPECT_FALSE(applica(QStringLiteral("NU")));
    // An empty list means a silent refusal, as applica has just cleared the messages of the storno
    // case.
    EXPECT_TRUE(ui.messages.empty());

    causale(QStringLiteral("HS"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("2"))}});
    EXPECT_FALSE(applica(QStringLiteral("HS")));
    // Unlike the storno refusal, this one does alter the window: the side goes from "Avere" to
    // "#".
    EXPECT_EQ(w->txtDareAvereIva->text(), QStringLiteral("#"));
    EXPECT_TRUE(ui.messages.empty());
}

// The proposed register: empty, "0" and "00" become "01"; the self-invoice
// button shows for the kinds 1 to 5; a closing causal opens the competence date.
TEST_P(Causale, RegistroPropostoEPulsante) {
    // "03" is the counter-check: a real register number must come through unchanged.
    for (const char* registro : {"", "0", "00", "03"}) {
        causale(QStringLiteral("RP"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                       {QStringLiteral("RegistroIVAProposto"), Variant(QString::fromUtf8(registro))}});
        applica(QStringLiteral("RP"));
        EXPECT_EQ(w->str_RegistroIVAProposto, QString::fromUtf8(*registro && QByteArray(registro) == "03" ? "03" : "01"))
            << registro;
    }
    // 0 and 6 lie just outside the range on either side, where the button must be hidden.
    for (qint32 k = 0; k <= 6; ++k) {
        causale(QStringLiteral("IA"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                       {QStringLiteral("OperativitaIntAut"), Variant(k)}});
        applica(QStringLiteral("IA"));
        // isHidden() reports the button's own state, whereas isVisible() would also be false
        // whenever a parent is not shown.
        EXPECT_EQ(!w->cmdGenFatIntAut->isHidden(), k >= 1 && k <= 5) << k;
    }

    causale(QStringLiteral("CH"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("OperativitaContabile"), Variant(QStringLiteral("2"))}});
    applica(QStringLiteral("CH"));
    EXPECT_TRUE(w->txtDataComp->isEnabled());
    // Checked before the comparison below, which two empty strings would also satisfy.
    EXPECT_FALSE(w->str_DataLogicaChiusuraBilancio.isEmpty());
    EXPECT_EQ(w->txtDataComp->Text(), w->str_DataLogicaChiusuraBilancio);
    // Only day and month are fixed; the year is left open.
    EXPECT_TRUE(w->txtDataComp->Text().startsWith(QStringLiteral("31/12/")));
    causale(QStringLiteral("NO"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("OperativitaContabile"), Variant(QStringLiteral("0"))}});
    // Follows the closing causal on purpose: the date field is enabled and filled at this point,
    // so the ordinary causal has to disable it and bring back the empty mask.
    applica(QStringLiteral("NO"));
    EXPECT_FALSE(w->txtDataComp->isEnabled());
    EXPECT_EQ(w->txtDataComp->Text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(w->str_DataLogicaChiusuraBilancio.isEmpty());
}

// San Marino accounting shows the causal's own VAT account, the reference one kept.
TEST_P(Causale, ContoIvaRsm) {
    causale(QStringLiteral("SM"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("SottocontoIVARSM"), Variant(QStringLiteral("1501009"))}});
    // The same causal is applied twice with only the accounting flag changed in between, so the
    // different account shown comes from the flag.
    applica(QStringLiteral("SM"));
    EXPECT_TRUE(w->txtCIva->text().startsWith(QStringLiteral("1501001 ")));
    w->bool_ContabilitaRSM = true;
    applica(QStringLiteral("SM"));
    EXPECT_TRUE(w->txtCIva->text().startsWith(QStringLiteral("1501009 ")));
    // Only the displayed account changes to 1501009; the stored reference account must remain
    // 1501001.
    EXPECT_EQ(w->str_SottocontoIva, QStringLiteral("1501001"));
}

// "*" skips a side on its row; from the eleventh row both sides are open and
// nothing is proposed.
TEST_P(Causale, StatiEProposteDiRiga) {
    // Row 1 allows only the debit side, row 2 only the credit side, and row 10 has its credit side
    // skipped. The last one checks the final row for which a causal has columns.
    causale(QStringLiteral("ST"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("SottocontoDare1"), Variant(QStringLiteral("0802001"))},
                                   {QStringLiteral("SottocontoAvere1"), Variant(QStringLiteral("*"))},
                                   {QStringLiteral("SottocontoDare2"), Variant(QStringLiteral("*"))},
                                   {QStringLiteral("SottocontoAvere2"), Variant(QStringLiteral("0802002"))},
                                   {QStringLiteral("SottocontoAvere10"), Variant(QStringLiteral("*"))}});
    // Leftover text, put there to show that closing a side also empties its field.
    w->txtAvere->setText(QStringLiteral("9999999"));
    applica(QStringLiteral("ST"));
    EXPECT_TRUE(w->txtDare->isEnabled());
    EXPECT_FALSE(w->txtAvere->isEnabled());
    EXPECT_TRUE(w->txtAvere->text().isEmpty());
    EXPECT_EQ(w->ProponiDareAvere(QStringLiteral("D")), QStringLiteral("0802001"));
    EXPECT_EQ(w->ProponiDareAvere(QStringLiteral("A")), QString());
    // A side other than "D" or "A" gets no proposal.
    EXPECT_EQ(w->ProponiDareAvere(QStringLiteral("X")), QString());
    // Rows() includes the heading row, so it equals the number of the row about to be typed: after
    // this insertion it is 2, and the second pair of accounts applies.
    riga(QStringLiteral("0802001"), QString());
    // The row went straight into the grid and not through the window's entry fields, so the states
    // are refreshed by hand.
    w->ImpostaStatoDareAvere();
    EXPECT_FALSE(w->txtDare->isEnabled());
    EXPECT_TRUE(w->txtAvere->isEnabled());
    EXPECT_EQ(w->ProponiDareAvere(QStringLiteral("A")), QStringLiteral("0802002"));
    while (w->vsMovimenti->Rows() < 10) riga(QStringLiteral("0802001"), QString());
    // Rows() is now 10, so SottocontoAvere10 and its "*" decide: the credit side is closed.
    w->ImpostaStatoDareAvere();
    EXPECT_FALSE(w->txtAvere->isEnabled());
    // Brings Rows() to 11, beyond the causal's ten pairs.
    riga(QStringLiteral("0802001"), QString());
    w->ImpostaStatoDareAvere();
    EXPECT_TRUE(w->txtDare->isEnabled());
    EXPECT_TRUE(w->txtAvere->isEnabled());
    EXPECT_EQ(w->ProponiDareAvere(QStringLiteral("A")), QString());
}

// The customer's or supplier's counter-account replaces the causal's proposal at
// the position the causal names, found from the first row carrying a code.
TEST_P(Causale, ContropartitaCliFor) {
    // Customer 000010 has a counter-account and 000011 has none, which lets the checks tell which
    // of the two was used.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [ContrCostoRic], "
                          "[SottocontoApparten]) VALUES ('000010', 'Rossi Spa', '7001001', '0601001'), "
                          "('000011', 'Bianchi Srl', NULL, '0601001')"));
    // Positions run debit, credit, row by row: odd ones are debits, even ones credits, and the row
    // is (position + 1) / 2 without the remainder. So 3 is the debit of row 2, 10 the credit of
    // row 5 and 1 the debit of row 1.
    struct Caso { int posizione; int riga; const char* lato; };
    for (const Caso& c : {Caso{3, 2, "D"}, Caso{10, 5, "A"}, Caso{1, 1, "D"}}) {
        std::map<QString, Variant> colonne{{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                           {QStringLiteral("PosContrClifor"), Variant(qint32(c.posizione))}};
        // Debits and credits get different accounts, neither equal to 7001001, so each result
        // shows where it came from.
        for (int i = 1; i <= 5; ++i) {
            colonne[QStringLiteral("SottocontoDare%1").arg(i)] = Variant(QStringLiteral("0000001"));
            colonne[QStringLiteral("SottocontoAvere%1").arg(i)] = Variant(QStringLiteral("0000002"));
        }
        causale(QStringLiteral("PC"), colonne);
        applica(QStringLiteral("PC"));
        // Setting one row leaves only the heading, which empties the grid for the next case.
        w->vsMovimenti->setRows(1);
        // No row with a code yet: the causal's own proposal.
        while (w->vsMovimenti->Rows() < c.riga) riga(QStringLiteral("0802001"), QString());
        const QString propria = QString::fromUtf8(c.lato) == QLatin1String("D") ? QStringLiteral("0000001")
                                                                                : QStringLiteral("0000002");
        EXPECT_EQ(w->ProponiDareAvere(QString::fromUtf8(c.lato)), propria) << c.posizione;
        // On row 1 there is no earlier row that could carry a customer, so the causal's own
        // proposal is all there is to check.
        if (c.riga == 1) continue;
        w->vsMovimenti->setRows(1);
        // A row without a code comes first and customer 000011 after 000010, so the expected
        // account can come only from the first row that has a code, not from the first or last row
        // of the grid.
        riga(QString(), QStringLiteral("0802001"));
        riga(QStringLiteral("0601001"), QString(), QStringLiteral("000010"), QStringLiteral("C"));
        riga(QStringLiteral("0601001"), QString(), QStringLiteral("000011"), QStringLiteral("C"));
        while (w->vsMovimenti->Rows() < c.riga) riga(QStringLiteral("0802001"), QString());
        while (w->vsMovimenti->Rows() > c.riga) w->vsMovimenti->RemoveItem(w->vsMovimenti->Rows() - 1);
        // Fewer than three rows means no customer row is left. The row 2 case is cut back to its
        // single row without a code and ends here; the row 5 case goes on with both customers.
        if (w->vsMovimenti->Rows() < 3) continue;
        EXPECT_EQ(w->ProponiDareAvere(QString::fromUtf8(c.lato)), QStringLiteral("7001001")) << c.posizione;
        // The other side of that row keeps the causal's proposal.
        const QString altro = QString::fromUtf8(c.lato) == QLatin1String("D") ? QStringLiteral("A") : QStringLiteral("D");
        EXPECT_NE(w->ProponiDareAvere(altro), QStringLiteral("7001001")) << c.posizione;
    }
    // A first customer without a counter-account keeps the causal's proposal.
    causale(QStringLiteral("PC"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("PosContrClifor"), Variant(qint32(3))},
                                   {QStringLiteral("SottocontoDare2"), Variant(QStringLiteral("0000001"))}});
    applica(QStringLiteral("PC"));
    // With the one row added below, Rows() is 2, and position 3 is that row's debit: the
    // replacement would apply, but 000011 has a null counter-account.
    w->vsMovimenti->setRows(1);
    riga(QStringLiteral("0601001"), QString(), QStringLiteral("000011"), QStringLiteral("C"));
    EXPECT_EQ(w->ProponiDareAvere(QStringLiteral("D")), QStringLiteral("0000001"));
}

// The description of a new row: the customer's name for the invoice registers,
// the last row's description for the others, none for a row with customer
// accounts on both sides or none.
TEST_P(Causale, DescrizioneProposta) {
    esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                          "VALUES ('000010', 'Rossi Spa', '0601001')"));
    // An empty grid has no last row to draw on, so nothing is proposed.
    EXPECT_EQ(w->ProponiDescrizioneContabile(), QString());
    riga(QStringLiteral("0601001"), QString(), QStringLiteral("000010"), QStringLiteral("C"), QStringLiteral("Fattura 5"));
    // The grid stays the same for every case; only the register type changes, set directly on the
    // window without applying a causal. Types 7 and 9 propose nothing even though the row has both
    // a customer and a description.
    struct Caso { const char* tipo; const char* attesa; };
    for (const Caso& c : {Caso{"1", "Rossi Spa"}, Caso{"2", "Rossi Spa"}, Caso{"5", "Rossi Spa"}, Caso{"6", "Rossi Spa"},
                          Caso{"8", "Rossi Spa"}, Caso{"0", "Fattura 5"}, Caso{"", "Fattura 5"}, Caso{"3", "Fattura 5"},
                          Caso{"4", "Fattura 5"}, Caso{"7", ""}, Caso{"9", ""}}) {
        w->str_TipoRegistroIva = QString::fromUtf8(c.tipo);
        EXPECT_EQ(w->ProponiDescrizioneContabile(), QString::fromUtf8(c.attesa)) << c.tipo;
    }
    w->str_TipoRegistroIva = QStringLiteral("1");
    // The last row decides, so each row added from here on replaces the previous one as the
    // subject. This one has a customer account in debit and a supplier account in credit.
    riga(QStringLiteral("0601001"), QStringLiteral("1401001"), QStringLiteral("000010"), QStringLiteral("C"));
    EXPECT_EQ(w->ProponiDescrizioneContabile(), QString());
    // Neither account belongs to a customer or supplier group, which also gives no proposal.
    riga(QStringLiteral("0802001"), QStringLiteral("0802002"));
    EXPECT_EQ(w->ProponiDescrizioneContabile(), QString());
    // A supplier on the credit side.
    riga(QStringLiteral("0802001"), QStringLiteral("1401001"), QString(), QStringLiteral("F"), QStringLiteral("Pag."));
    w->str_TipoRegistroIva = QStringLiteral("0");
    // The row carries no supplier code, yet its description is proposed: for this register type
    // the supplier account on one side is enough.
    EXPECT_EQ(w->ProponiDescrizioneContabile(), QStringLiteral("Pag."));
}

// The customer/supplier kind of an account from the groups in memory, and the
// entry's customer or supplier from the first row with a code.
TEST_P(Causale, CliForDiRegistrazione) {
    // An empty account has no kind. In the cases below the leading four digits decide: 0601 is a
    // customer group, 1401 a supplier group, and 0802 is neither.
    EXPECT_EQ(w->GetIndClienteFornitoreFast(QString()), QString());
    EXPECT_EQ(w->GetIndClienteFornitoreFast(QStringLiteral("0601001")), QStringLiteral("C"));
    EXPECT_EQ(w->GetIndClienteFornitoreFast(QStringLiteral("1401005")), QStringLiteral("F"));
    EXPECT_EQ(w->GetIndClienteFornitoreFast(QStringLiteral("0802001")), QString());
    // Puts the customer group among the suppliers' as well: when both lists contain it, the
    // customer kind wins.
    w->arr_GruppiContiFornitori[5] = QStringLiteral("0601");
    EXPECT_EQ(w->GetIndClienteFornitoreFast(QStringLiteral("0601001")), QStringLiteral("C"));

    QString ind, cod;
    // With no rows, both results come back empty.
    w->GetCliForRegistrazione(ind, cod);
    EXPECT_EQ(ind, QString());
    EXPECT_EQ(cod, QString());
    riga(QStringLiteral("0802001"), QString());
    riga(QStringLiteral("0601001"), QString(), QStringLiteral("000010"), QStringLiteral("C"));
    riga(QString(), QStringLiteral("1401001"), QStringLiteral("000020"), QStringLiteral("F"));
    // The first row has neither kind nor code and is passed over; customer 000010 is then taken,
    // and the supplier in the row after it is ignored.
    w->GetCliForRegistrazione(ind, cod);
    EXPECT_EQ(ind, QStringLiteral("C"));
    EXPECT_EQ(cod, QStringLiteral("000010"));
    w->vsMovimenti->setRows(1);
    // A row with a kind but no code still counts. Both strings hold the previous answer at this
    // point, so the empty code also shows that the call overwrites its outputs.
    riga(QStringLiteral("0802001"), QString(), QString(), QStringLiteral("X"));
    w->GetCliForRegistrazione(ind, cod);
    EXPECT_EQ(ind, QStringLiteral("X"));
    EXPECT_EQ(cod, QString());
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters,
// which is the purpose of this line.
RAVO_BOTH_KINDS(Causale);

} // namespace
