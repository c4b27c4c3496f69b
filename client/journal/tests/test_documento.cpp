// The journal-entry document fields: the start of a new registration, the
// competence proposal, mandatory fields by register type, document numbers,
// series, registers, and the numbering and document checks with the
// out-of-sequence dialog.
#include "PrimaNotaTest.h"
#include "client/journal/DatePrimaNota.h"
#include <QDate>
#include <QDir>
#include <QTimer>
#include <functional>

using namespace ravo;
using namespace ravo::test;

namespace {

// Exercises the document side of the journal window: what it proposes for dates, numbers, series
// and registers, what it refuses when a field is left, and how it checks numbering against stored
// counters and entries. Tests either switch to data mode and set the window's public strings
// directly, or key an entry in through nuova(). Moving the focus into an empty field makes it
// propose a value, while valida() runs the check on leaving. Counters and entries must be stored
// before the action that looks them up, and whatever answers a modal dialog must be in place
// before the call that opens it.
class Documento : public PrimaNotaTest {
public:
    // The parameters are written before apri(), so the window opens on them; the two sales
    // registers are what makes register 3 too high in NumeriERegistri. Data mode is not switched
    // on here, because nuova() has to start from key entry.
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("UPDATE [Parametri Ravo] SET [GestDataCompetenzaIVA] = '1', [NumRegIVAVendite] = '2'"));
        apri();
    }
    // Calls the handler that runs when a field is left, without moving the focus, and returns true
    // when the field may be left. Earlier messages are dropped first so that a test sees only
    // those of this check. Answers queued before the call are still used.
    bool valida(QWidget* campo) {
        ui.messages.clear();
        return w->eventi()->Validate(campo);
    }
    // A new registration started as the user does: date, causal, then the document date.
    void nuova(const QString& causaleCodice, const QString& dataReg = QStringLiteral("20032026")) {
        // Only digits are typed, since the mask supplies the slashes: 20032026 reads 20/03/2026.
        // The Tab out of the causal is what brings the focus to the document date and starts the
        // new registration.
        digitaBox(w->txtDataReg, dataReg);
        tab(w->txtDataReg->lineEdit());
        digita(w->txtCodCausale, causaleCodice);
        tab(w->txtCodCausale);
    }
    // Stores the last number and date used by one register and series. The window counts on from
    // there: a stored 41 leads to a proposal of 42.
    void serie(const QString& tipo, const QString& registro, const QString& serie, qint32 ultimo, const QDate& data) {
        esegui(QStringLiteral("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                              "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc]) "
                              "VALUES (?, '', ?, '000', ?, ?, ?)"),
               {Variant(tipo), Variant(registro), Variant(serie), Variant(ultimo), Variant(data)});
    }
    // A VAT line of a stored registration.
    void rigaIva(const QString& numero, const QString& causaleCodice, const std::map<QString, Variant>& colonne) {
        // Column names cannot be bound as parameters, so they are joined into the statement while
        // the values are bound. The names, the question marks and the values grow together in one
        // loop and must keep the same order. The five fixed columns match the five places in
        // segni, of which the first and the last are the bound number and causal.
        QString nomi = QStringLiteral("[NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                                      "[CodiceCausale]");
        QString segni = QStringLiteral("?, 'I', '001', 'D', ?");
        std::vector<Variant> valori{Variant(numero), Variant(causaleCodice)};
        for (const auto& [nome, valore] : colonne) {
            nomi += QStringLiteral(", [") + nome + QLatin1Char(']');
            segni += QStringLiteral(", ?");
            valori.push_back(valore);
        }
        esegui(QStringLiteral("INSERT INTO [Prima Nota] (%1) VALUES (%2)").arg(nomi, segni), valori);
    }
};

// The competence date each register type proposes.
TEST_P(Documento, PropostaCompetenza) {
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    // A null attesa means that nothing may be proposed, which is different from an empty text. The
    // registration date stays at 20/03/2026 in all cases, so an expected 20/03 shows that the
    // proposal came from the registration and not from the document.
    struct Caso { const char* tipo; const char* kind; const char* documento; const char* autotrasp; const char* period;
                  const char* attesa; };
    // With the hauliers' setting on, types 1 and 3 move the date forward: a document of 05/02/2026
    // gives the end of the next month, 31/03/2026, or with period 1 the end of the next quarter,
    // 30/06/2026. A document of 05/11/2026 crosses the year and gives 31/03/2027. Type 4 ignores
    // the setting and keeps the document date. Types 2, 6 and 8 take the registration date, and
    // types 0, 7 and 9 propose nothing.
    const Caso casi[] = {
        {"1", "4", "05/02/2026", "0", "0", "20/03/2026"},  {"1", ":", "05/02/2026", "0", "0", "20/03/2026"},
        {"1", "0", "05/02/2026", "0", "0", "05/02/2026"},  {"1", "0", "__/__/____", "0", "0", nullptr},
        {"1", "0", "05/02/2026", "1", "0", "31/03/2026"},  {"1", "0", "05/02/2026", "1", "1", "30/06/2026"},
        {"1", "0", "05/11/2026", "1", "1", "31/03/2027"},  {"3", "2", "05/02/2026", "0", "0", "05/02/2026"},
        {"3", "2", "05/02/2026", "1", "", "31/03/2026"},   {"4", "", "05/02/2026", "1", "1", "05/02/2026"},
        {"5", "0", "__/__/____", "0", "0", nullptr},       {"5", "0", "06/02/2026", "0", "0", "06/02/2026"},
        {"2", "0", "05/02/2026", "0", "0", "20/03/2026"},  {"6", "0", "__/__/____", "0", "0", "20/03/2026"},
        {"8", "0", "05/02/2026", "0", "0", "20/03/2026"},  {"0", "", "05/02/2026", "0", "0", nullptr},
        {"7", "", "05/02/2026", "0", "0", nullptr},        {"9", "", "05/02/2026", "0", "0", nullptr},
    };
    for (const Caso& c : casi) {
        w->str_TipoRegistroIva = QString::fromUtf8(c.tipo);
        w->str_TipoCausale = QString::fromUtf8(c.kind);
        w->str_IndIVAAutotrasportatori = QString::fromUtf8(c.autotrasp);
        w->str_PeriodicitaLiquidazione = QString::fromUtf8(c.period);
        w->txtDataDoc->SetText(QString::fromUtf8(c.documento));
        QString proposta;
        const bool propone = w->PropostaCompetenzaIva(proposta);
        EXPECT_EQ(propone, c.attesa != nullptr) << c.tipo << c.kind << c.documento;
        // The text is compared only when a proposal is due, so nothing is required of the output
        // string when the method returns false.
        if (c.attesa) {
            EXPECT_EQ(proposta, QString::fromUtf8(c.attesa)) << c.tipo << c.kind << c.autotrasp << c.period;
        }
    }
}

// Mandatory fields by register type: the document date, the VAT competence
// date and the document number.
TEST_P(Documento, ObbligatoriPerTipo) {
    modoDati();
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    // Each flag says whether leaving that field empty must be refused. Type 4 is the odd one: it
    // demands both dates but not the number.
    struct Caso { const char* tipo; bool data, competenza, numero; };
    for (const Caso& c : {Caso{"0", false, false, false}, Caso{"1", true, true, true}, Caso{"2", true, true, true},
                          Caso{"3", true, true, true}, Caso{"4", true, true, false}, Caso{"5", true, true, true},
                          Caso{"6", true, true, true}, Caso{"7", false, false, false}, Caso{"8", true, true, true},
                          Caso{"9", false, false, false}}) {
        w->str_TipoRegistroIva = QString::fromUtf8(c.tipo);
        w->txtDataDoc->SetText(QStringLiteral("__/__/____"));
        EXPECT_EQ(!valida(w->txtDataDoc), c.data) << c.tipo;
        if (c.data) {
            EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.\nData doc.")}) << c.tipo;
        }
        // A good document date goes back in first, so that the empty competence date is the only
        // fault in the next check.
        w->txtDataDoc->SetText(QStringLiteral("10/03/2026"));
        w->txtCompetenzaIva->SetText(QStringLiteral("__/__/____"));
        EXPECT_EQ(!valida(w->txtCompetenzaIva), c.competenza) << c.tipo;
        w->txtNumeroDoc->clear();
        // Keeps the simplified regime out of it; NumeriERegistri sets this string to 2 to reach
        // that regime's own counter.
        w->str_TipoRegistroIVACRSemp = QStringLiteral("0");
        EXPECT_EQ(!valida(w->txtNumeroDoc), c.numero) << c.tipo;
        // A zero must be treated just like an empty number, refused by the same types and accepted
        // by the others.
        w->txtNumeroDoc->setText(QStringLiteral("0"));
        EXPECT_EQ(!valida(w->txtNumeroDoc), c.numero) << c.tipo;
    }
    // The accounting competence date is mandatory whatever the type.
    w->txtDataComp->SetText(QStringLiteral("__/__/____"));
    // With no closing date the proposal falls back to the registration date. The check refuses the
    // empty field and still fills it, so the user finds 20/03/2026 there after the message.
    w->str_DataLogicaChiusuraBilancio.clear();
    EXPECT_FALSE(valida(w->txtDataComp));
    EXPECT_EQ(ui.messages.at(0).prompt, QStringLiteral("Campo obbligatorio.\nCompet."));
    EXPECT_EQ(w->txtDataComp->Text(), QStringLiteral("20/03/2026"));   // proposed again
}

// Dates: a document after the registration, a VAT competence after the document
// (question) or after the registration (refused), except for hauliers.
TEST_P(Documento, DateFraLoro) {
    modoDati();
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->str_TipoCausale = QStringLiteral("0");
    w->txtDataDoc->SetText(QStringLiteral("21/03/2026"));
    EXPECT_FALSE(valida(w->txtDataDoc));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Data maggiore della data di registrazione.")});
    w->txtDataDoc->SetText(QStringLiteral("__/__/____"));
    // With both dates empty there is nothing to compare, and the refusal has to be the one for a
    // mandatory field. The registration date is put back straight afterwards because the
    // comparisons below need it.
    w->txtDataReg->SetText(QStringLiteral("__/__/____"));
    EXPECT_FALSE(valida(w->txtDataDoc));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.\nData doc.")});
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));

    w->txtDataDoc->SetText(QStringLiteral("10/03/2026"));
    w->txtCompetenzaIva->SetText(QStringLiteral("15/03/2026"));
    // The question asks whether to correct the date, so the answers work the other way round from
    // the save warnings: Yes keeps the user in the field and the check returns false, No accepts
    // 15/03 against a document of 10/03.
    ui.answer(vbYes);
    EXPECT_FALSE(valida(w->txtCompetenzaIva));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Data competenza IVA maggiore data documento.") + QChar(13) + QStringLiteral("Vuoi correggere ?"));
    EXPECT_EQ(ui.messages[0].style, vbYesNo + vbQuestion);
    ui.answer(vbNo);
    EXPECT_TRUE(valida(w->txtCompetenzaIva));
    // Later than the document and also later than the registration of 20/03. No gets past the
    // question, and the second comparison then refuses without asking.
    w->txtCompetenzaIva->SetText(QStringLiteral("25/03/2026"));
    ui.answer(vbNo);
    EXPECT_FALSE(valida(w->txtCompetenzaIva));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data maggiore della data di registrazione."));
    // A collection under deferred VAT is not compared with the document.
    w->str_TipoCausale = QStringLiteral("4");
    w->txtCompetenzaIva->SetText(QStringLiteral("15/03/2026"));
    EXPECT_TRUE(valida(w->txtCompetenzaIva));
    EXPECT_TRUE(ui.messages.empty());
    // Hauliers: neither.
    w->str_TipoCausale = QStringLiteral("0");
    w->str_IndIVAAutotrasportatori = QStringLiteral("1");
    w->txtCompetenzaIva->SetText(QStringLiteral("30/04/2026"));
    EXPECT_TRUE(valida(w->txtCompetenzaIva));
    EXPECT_TRUE(ui.messages.empty());
}

// Leaving the document date proposes the VAT competence only when the document
// date was changed: a competence date typed by the user survives a pass.
TEST_P(Documento, CompetenzaRipropostaSoloSeCambiaIlDocumento) {
    causale(QStringLiteral("V1"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
    nuova(QStringLiteral("V1"));
    ASSERT_EQ(focus(), w->txtDataDoc->txtData());
    digitaBox(w->txtDataDoc, QStringLiteral("10032026"));
    // Entering the competence field is what runs the proposal. For type 1 with kind 0 it is the
    // document's own date, 10/03/2026.
    w->txtCompetenzaIva->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtCompetenzaIva->Text(), QStringLiteral("10/03/2026"));
    digitaBox(w->txtCompetenzaIva, QStringLiteral("12032026"));
    // The typed 12/03 is later than the document of 10/03, so leaving the field asks whether to
    // correct it; the queued No keeps the date and lets the focus move on.
    ui.answer(vbNo);
    // A pass through the document date without a change, which must not bring the proposal back
    // over the typed date.
    w->txtDataDoc->lineEdit()->setFocus();
    QApplication::processEvents();
    w->txtCompetenzaIva->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtCompetenzaIva->Text(), QStringLiteral("12/03/2026"));
    // Going back to the document date leaves the competence field once more, still with 12/03
    // against 10/03, so the same question needs another No. Only then does the new document date
    // replace the competence.
    ui.answer(vbNo);
    digitaBox(w->txtDataDoc, QStringLiteral("11032026"));
    w->txtCompetenzaIva->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtCompetenzaIva->Text(), QStringLiteral("11/03/2026"));
}

// The document date starts a new registration: the next number, data mode, the
// causal applied, the tools of a new entry.
TEST_P(Documento, NuovaRegistrazione) {
    // The highest stored number is 00007, so the new entry must propose 00008, with the zeros kept
    // to five digits.
    esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                          "[DareAvere], [DataRegistrazione]) VALUES ('00007', 'N', '001', 'D', ?)"),
           {Variant(QDate(2026, 3, 1))});
    causale(QStringLiteral("V1"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
    // Typed in lower case although the causal is stored as V1; the description checked below shows
    // that it was found all the same.
    nuova(QStringLiteral("v1"));
    EXPECT_EQ(focus(), w->txtDataDoc->txtData());
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00008"));
    EXPECT_TRUE(w->ModoDati());
    EXPECT_TRUE(w->NuovaRegistrazione());
    // Number and causal are locked once the entry has begun, while the registration date can still
    // be changed.
    EXPECT_FALSE(w->txtNumeroReg->isEnabled());
    EXPECT_FALSE(w->txtCodCausale->isEnabled());
    EXPECT_TRUE(w->txtDataReg->isEnabled());
    EXPECT_EQ(w->str_TipoRegistroIva, QStringLiteral("1"));
    EXPECT_EQ(w->txtDesCausale->text(), QStringLiteral("Causale V1"));
    EXPECT_TRUE(w->txtCodIva->isEnabled());
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuNuovo")));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuRipristina")));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuPulisci")));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Data del documento."));
    // Nothing was stored: the number is a proposal.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 1);
}

// A causal that cannot be used clears the window and returns to key entry.
TEST_P(Documento, CausaleRifiutata) {
    struct Caso { const char* tipo; const char* kind; const char* flag; const char* messaggio; };
    // Two separate reasons for refusing: a causal flagged as not to be used, and a register type 1
    // combined with kind 2, which do not go together. Each has its own message and the same return
    // to key entry.
    for (const Caso& c : {Caso{"0", "", "1", "Causale non utilizzabile per l'azienda. Codice causale"},
                          Caso{"1", "2", "0", "Causale errata, incoerenza tra TipoRegistroIva e TipoCausale."}}) {
        causale(QStringLiteral("KO"), {{QStringLiteral("TipoRegistroIva"), Variant(QString::fromUtf8(c.tipo))},
                                       {QStringLiteral("TipoCausale"), Variant(QString::fromUtf8(c.kind))},
                                       {QStringLiteral("FlagNonUtilizzata"), Variant(QString::fromUtf8(c.flag))}});
        ui.messages.clear();
        nuova(QStringLiteral("KO"));
        EXPECT_EQ(messaggi(), QStringList{QString::fromUtf8(c.messaggio)}) << c.flag;
        EXPECT_EQ(focus(), w->txtNumeroReg) << c.flag;
        // The refusal undoes the start completely: data mode is off and the number, causal and
        // date are empty again. The second round of the loop depends on this, since nuova() begins
        // by typing the date from key entry.
        EXPECT_FALSE(w->ModoDati());
        EXPECT_TRUE(w->txtNumeroReg->text().isEmpty());
        EXPECT_TRUE(w->txtCodCausale->text().isEmpty());
        EXPECT_EQ(w->txtDataReg->Text(), QStringLiteral("__/__/____"));
        EXPECT_FALSE(w->NuovaRegistrazione());
        EXPECT_FALSE(abilitato(QStringLiteral("mnuNuovo")));
    }
}

// A closing causal: the competence date is the fiscal year's last day and may
// pass the registration date up to that day.
TEST_P(Documento, CausaleDiChiusura) {
    causale(QStringLiteral("CH"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("0"))},
                                   {QStringLiteral("OperativitaContabile"), Variant(QStringLiteral("2"))}});
    nuova(QStringLiteral("CH"), QStringLiteral("15012026"));
    // Taken from the window and not written into the test, as the last day depends on the
    // company's fiscal year. The test only requires a valid date and works out the others from it.
    const QString fine = w->str_DataLogicaChiusuraBilancio;
    ASSERT_TRUE(client::primanota::ComeData(fine).isValid()) << fine.toStdString();
    w->txtDataComp->SetText(QStringLiteral("__/__/____"));
    w->txtDataComp->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDataComp->Text(), fine);
    EXPECT_TRUE(valida(w->txtDataComp));
    // The competence date is now ten days later than the registration. An ordinary causal would be
    // refused for that, but a closing one is measured against the last day of the year.
    w->txtDataReg->SetText(client::primanota::ComeData(fine).addDays(-10).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(valida(w->txtDataComp));
    // One day past the limit, the smallest step that must be refused.
    w->txtDataComp->SetText(client::primanota::ComeData(fine).addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(valida(w->txtDataComp));
    EXPECT_EQ(ui.messages.at(0).prompt,
              QStringLiteral("La data di competenza non deve essere superiore alla data di fine esercizio."));
    // Another causal: not after the registration date.
    w->str_DataLogicaChiusuraBilancio.clear();
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->txtDataComp->SetText(QStringLiteral("21/03/2026"));
    EXPECT_FALSE(valida(w->txtDataComp));
    EXPECT_EQ(ui.messages.at(0).prompt, QStringLiteral("Data maggiore della data di registrazione."));
}

// Numbers proposed from the series (1 for a new one), the protocol of a purchase,
// the simplified-regime counter; registers bounded by the company's count.
TEST_P(Documento, NumeriERegistri) {
    modoDati();
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->txtRegistroIva->setText(QStringLiteral("01"));
    w->txtSerieDoc->setText(QStringLiteral("A"));
    serie(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("A"), 41, QDate(2026, 3, 1));
    // The proposal is made as the field receives the focus: the last number stored for type 1,
    // register 01 and series A is 41, so 42 appears.
    w->txtNumeroDoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("42"));
    // Zero counts as no number, so the field may be proposed again. Series B has no stored counter
    // and starts from 1.
    w->txtNumeroDoc->setText(QStringLiteral("0"));
    w->txtSerieDoc->setText(QStringLiteral("B"));
    // The focus goes elsewhere first, because setting it on a field that already has it raises no
    // focus event and nothing would be proposed.
    w->txtNoteReg->setFocus();
    w->txtNumeroDoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("1"));
    // A typed number is never replaced.
    w->txtNumeroDoc->setText(QStringLiteral("7"));
    w->txtNoteReg->setFocus();
    w->txtNumeroDoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("7"));

    w->str_TipoRegistroIva = QStringLiteral("2");
    // The protocol counter is stored with an empty series, while the series field on screen still
    // shows B. The proposal of 10 shows that the document's series does not enter into the search
    // for the protocol.
    serie(QStringLiteral("2"), QStringLiteral("01"), QString(), 9, QDate(2026, 3, 1));
    w->txtProtocollo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtProtocollo->text(), QStringLiteral("10"));

    // Simplified regime: the stored last number of the register, year and series.
    w->str_TipoRegistroIva = QStringLiteral("0");
    w->str_TipoRegistroIVACRSemp = QStringLiteral("2");
    w->str_RegistroIVACRSemp = QStringLiteral("03");
    // The counter is found by a name made up of the register type 2, the register 03, the year of
    // the registration and the series B left on screen. The number stored there is the last one
    // used, so 17 gives 18.
    esegui(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '17')"),
           {Variant(QStringLiteral("Ultimo NumDoc C/R registro 2/03/2026/B"))});
    w->txtNumeroDoc->clear();
    w->txtNoteReg->setFocus();
    w->txtNumeroDoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("18"));

    // The register: "1" becomes "01", 0 is mandatory, 3 is beyond two sales registers.
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->txtRegistroIva->setText(QStringLiteral("1"));
    EXPECT_TRUE(valida(w->txtRegistroIva));
    EXPECT_EQ(w->txtRegistroIva->text(), QStringLiteral("01"));
    w->txtRegistroIva->setText(QStringLiteral("0"));
    EXPECT_FALSE(valida(w->txtRegistroIva));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.\nN.Reg.")});
    // An excessive register gets a message of its own, different from the one for a missing
    // register, because a value was given but it is over the count of two.
    w->txtRegistroIva->setText(QStringLiteral("3"));
    EXPECT_FALSE(valida(w->txtRegistroIva));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Valore errato.")});
    // Type 0 has no bound.
    w->str_TipoRegistroIva = QStringLiteral("0");
    w->txtRegistroIva->setText(QStringLiteral("9"));
    EXPECT_TRUE(valida(w->txtRegistroIva));
    EXPECT_EQ(w->txtRegistroIva->text(), QStringLiteral("09"));
    // The proposed register in an empty field.
    w->str_RegistroIVAProposto = QStringLiteral("02");
    w->txtRegistroIva->clear();
    w->txtNoteReg->setFocus();
    w->txtRegistroIva->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtRegistroIva->text(), QStringLiteral("02"));
    w->txtRegistroCorr->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtRegistroCorr->text(), QStringLiteral("02"));
    w->txtRegistroCorr->setText(QStringLiteral("5"));
    w->txtNoteReg->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtRegistroCorr->text(), QStringLiteral("05"));
}

// The series from the causal's pattern by the document's year; a lower-case
// pattern is not expanded and the series is upper-cased when left.
TEST_P(Documento, Serie) {
    modoDati();
    w->txtDataDoc->SetText(QStringLiteral("05/02/2024"));
    // The number of letters after the percent sign decides how much of the year appears: %AAA
    // gives all four digits, 2024, and %A only the last two, so F%A becomes F24. The last column
    // is the text after the field is left, when the lower-case pattern has been raised to %AAA but
    // is still not expanded.
    struct Caso { const char* pattern; const char* attesa; const char* lasciata; };
    for (const Caso& c : {Caso{"%AAA", "2024", "2024"}, Caso{"F%A", "F24", "F24"}, Caso{"%aaa", "%aaa", "%AAA"}}) {
        w->str_SerieProposta = QString::fromUtf8(c.pattern);
        w->txtSerieDoc->clear();
        w->txtNoteReg->setFocus();
        w->txtSerieDoc->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w->txtSerieDoc->text(), QString::fromUtf8(c.attesa)) << c.pattern;
        EXPECT_TRUE(valida(w->txtSerieDoc));
        EXPECT_EQ(w->txtSerieDoc->text(), QString::fromUtf8(c.lasciata)) << c.pattern;
    }
    // Without a document date there is no year to take from it, and the series falls back to the
    // current year.
    w->txtDataDoc->SetText(QStringLiteral("__/__/____"));
    w->str_SerieProposta = QStringLiteral("%AAA");
    w->txtSerieDoc->clear();
    w->txtNoteReg->setFocus();
    w->txtSerieDoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtSerieDoc->text(), QString::number(QDate::currentDate().year()));
}

// The extended number of a supplier's document, proposed from number and series;
// upper-cased when left; kept when typed.
TEST_P(Documento, NumeroEsteso) {
    modoDati();
    w->str_TipoRegistroIva = QStringLiteral("2");
    // The proposal trims and raises both parts and joins them with a slash: 12a and " b " give
    // 12A/B. With an empty series the slash is left out as well, hence 12A below.
    w->txtNumeroDoc->setText(QStringLiteral("12a"));
    w->txtSerieDoc->setText(QStringLiteral(" b "));
    w->ProponiNumeroDocEsteso();
    EXPECT_EQ(w->txtNumeroDocEsteso->text(), QStringLiteral("12A/B"));
    w->txtNumeroDocEsteso->clear();
    w->txtSerieDoc->clear();
    EXPECT_TRUE(valida(w->txtNumeroDoc));
    EXPECT_EQ(w->txtNumeroDocEsteso->text(), QStringLiteral("12A"));
    // The number changes but the extended number is already filled, so it must stay at 12A: a
    // proposal goes only into an empty field.
    w->txtNumeroDoc->setText(QStringLiteral("13"));
    EXPECT_TRUE(valida(w->txtNumeroDoc));
    EXPECT_EQ(w->txtNumeroDocEsteso->text(), QStringLiteral("12A"));
    // A sample of register types other than the supplier's type 2, for which the field has to stay
    // empty.
    for (const char* tipo : {"1", "0", "6"}) {
        w->str_TipoRegistroIva = QString::fromUtf8(tipo);
        w->txtNumeroDocEsteso->clear();
        w->ProponiNumeroDocEsteso();
        EXPECT_TRUE(w->txtNumeroDocEsteso->text().isEmpty()) << tipo;
    }
    w->txtNumeroDocEsteso->setText(QStringLiteral("ft/12"));
    EXPECT_TRUE(valida(w->txtNumeroDocEsteso));
    EXPECT_EQ(w->txtNumeroDocEsteso->text(), QStringLiteral("FT/12"));
}

// The numbering check of a new entry: the next number passes; another opens the
// dialog, whose Ok writes into the document number or (purchases) the protocol;
// a date before the series' last one warns.
TEST_P(Documento, ProgressioneNumerazioni) {
    // An entry can fail this check by its number or by its date. The steps below keep one of the
    // two right while they spoil the other, and the purchase at the end spoils both in the same
    // call.
    modoDati();
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->txtDataDoc->SetText(QStringLiteral("10/03/2026"));
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->txtRegistroIva->setText(QStringLiteral("01"));
    w->txtSerieDoc->setText(QStringLiteral("A"));
    serie(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("A"), 41, QDate(2026, 3, 1));
    w->txtNumeroDoc->setText(QStringLiteral("42"));
    EXPECT_TRUE(w->Verifica_progressione_numerazioni());
    EXPECT_TRUE(ui.messages.empty());

    QString proposta;
    w->txtNumeroDoc->setText(QStringLiteral("45"));
    // Arranged before the call because the dialog is modal and the check does not return until it
    // is closed. The helper reports the number that the dialog proposed, can type another one when
    // given a text, and presses Ok or gives up according to the last argument.
    rispondiFuoriSequenza(&proposta, QString(), true);
    EXPECT_TRUE(w->Verifica_progressione_numerazioni());
    EXPECT_EQ(proposta, QStringLiteral("42"));
    // The check passes since Ok replaced the 45 with the proposal, 41 + 1 = 42.
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("42"));

    w->txtNumeroDoc->setText(QStringLiteral("45"));
    rispondiFuoriSequenza(nullptr, QString(), false);
    // Only the document number matters here: giving up the dialog must leave the typed 45 where it
    // was.
    w->Verifica_progressione_numerazioni();
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("45"));

    // Numbered right, dated before the last document: warned, False.
    w->txtNumeroDoc->setText(QStringLiteral("42"));
    // The number 42 is in sequence, so no dialog opens, but the date falls before the 01/03/2026
    // stored with number 41. This second check works alone and makes the result false.
    w->txtDataDoc->SetText(QStringLiteral("28/02/2026"));
    EXPECT_FALSE(w->Verifica_progressione_numerazioni());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("la data di documento indicata 28/02/2026")));
    EXPECT_TRUE(ui.messages[0].prompt.endsWith(QStringLiteral("L'ultimo documento aveva data 01/03/2026.")));

    // Purchases: the protocol, compared with the registration date.
    ui.messages.clear();
    w->str_TipoRegistroIva = QStringLiteral("2");
    // The last protocol is 9, dated 25/03/2026. Protocol 3 is out of sequence, so the dialog opens
    // first, and after its Ok the registration date of 20/03, earlier than 25/03, still raises the
    // warning.
    serie(QStringLiteral("2"), QStringLiteral("01"), QString(), 9, QDate(2026, 3, 25));
    w->txtNumeroDoc->setText(QStringLiteral("777"));
    w->txtProtocollo->setText(QStringLiteral("3"));
    rispondiFuoriSequenza(&proposta, QStringLiteral("0010"), true);
    EXPECT_FALSE(w->Verifica_progressione_numerazioni());
    EXPECT_EQ(proposta, QStringLiteral("10"));
    // The text goes in as typed, zeros included, and lands in the protocol field; the document
    // number, which is the supplier's own, stays as it was.
    EXPECT_EQ(w->txtProtocollo->text(), QStringLiteral("0010"));
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("777"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("la data di registrazione 20/03/2026")));

    // Other types pass.
    w->str_TipoRegistroIva = QStringLiteral("4");
    EXPECT_TRUE(w->Verifica_progressione_numerazioni());
}

// The dialog refuses an empty number and puts the proposal back.
TEST_P(Documento, DialogoFuoriSequenza) {
    // The dialog is never shown here: its button handler is called directly. Form_Padre, the
    // proposal and the register type must be set beforehand, since the handler writes its result
    // through them, for type 1 into the parent's document number.
    client::frmFuoriSequenza d;
    d.Form_Padre = w.get();
    d.str_Numero_Proposto = QStringLiteral("12");
    d.str_Tipo_registro_IVA = QStringLiteral("1");
    d.txtNumeroDoc->clear();
    d.cmdOk_Click();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.")});
    EXPECT_EQ(ui.message(0).title, QStringLiteral("Numero protocollo fuori sequenza"));
    EXPECT_EQ(d.txtNumeroDoc->text(), QStringLiteral("12"));
    // A refused Ok must not reach the journal window; only the dialog's own field is put back to
    // 12.
    EXPECT_TRUE(w->txtNumeroDoc->text().isEmpty());
    d.txtNumeroDoc->setText(QStringLiteral("007"));
    d.cmdOk_Click();
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("007"));
    // Writing the number from the dialog has to mark the entry as changed, just as if it had been
    // typed in the window.
    EXPECT_TRUE(w->bool_DatiModificati);
}

// The dialog as the user meets it: its buttons in Italian, each pressed by the
// letter its caption underlines (Alt+A gives up and writes nothing, Alt+O writes).
TEST_P(Documento, DialogoFuoriSequenzaDallaTastiera) {
    for (const Qt::Key tasto : {Qt::Key_A, Qt::Key_O}) {
        w->txtNumeroDoc->clear();
        client::frmFuoriSequenza d(w.get());
        d.Form_Padre = w.get();
        d.str_Numero_Proposto = QStringLiteral("12");
        d.str_Tipo_registro_IVA = QStringLiteral("1");
        d.txtNumeroDoc->setText(QStringLiteral("12"));
        EXPECT_EQ(d.cmdOk->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("&Annulla"));
        // Shown modally, as the numbering check shows it.
        QTimer::singleShot(0, &d, [&d, tasto] {
            // Shortcuts with Alt reach the buttons only in the active window, so the key waits for
            // the activation and asks for it if it does not come.
            if (!QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; })) d.activateWindow();
            const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
            QDir().mkpath(cartella);
            EXPECT_TRUE(d.grab().save(cartella + QStringLiteral("/frmFuoriSequenza.png")));
            QTest::keyClick(d.txtNumeroDoc, tasto, Qt::AltModifier);
        });
        // The result -1 is neither Accepted nor Rejected, so a dialog closed by this limit fails
        // the comparison below instead of passing for a cancelled one.
        QTimer::singleShot(5000, &d, [&d] { d.done(-1); });   // never left waiting
        d.exec();
        EXPECT_EQ(d.result(), tasto == Qt::Key_O ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(w->txtNumeroDoc->text(), tasto == Qt::Key_O ? QStringLiteral("12") : QString());
    }
}

// A changed entry: the previous number's document date from the journal.
TEST_P(Documento, ProgressioneInModifica) {
    causale(QStringLiteral("V1"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
    // Document 4, dated 12/03, is the one just before the number 5 that the test puts on screen;
    // its date is the limit that 5 may not precede.
    rigaIva(QStringLiteral("00001"), QStringLiteral("V1"),
            {{QStringLiteral("NumeroDocumento"), Variant(qint32(4))}, {QStringLiteral("SerieDocumento"), Variant(QString())},
             {QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
             {QStringLiteral("NumRegistroIva"), Variant(QStringLiteral("01"))},
             {QStringLiteral("DataDocumento"), Variant(QDate(2026, 3, 12))},
             {QStringLiteral("DataCompetenza"), Variant(QDate(2026, 3, 12))}});
    // Stored with number 0 so that it is found when the previous number works out to 0. Its date
    // of 15/03 differs from that of document 4, and so the message tells which of the two was
    // used.
    rigaIva(QStringLiteral("00002"), QStringLiteral("V1"),
            {{QStringLiteral("NumeroDocumento"), Variant(qint32(0))}, {QStringLiteral("SerieDocumento"), Variant(QString())},
             {QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("1"))},
             {QStringLiteral("NumRegistroIva"), Variant(QStringLiteral("01"))},
             {QStringLiteral("DataDocumento"), Variant(QDate(2026, 3, 15))},
             {QStringLiteral("DataCompetenza"), Variant(QDate(2026, 3, 15))}});
    modoDati();
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->txtRegistroIva->setText(QStringLiteral("01"));
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->txtDataDoc->SetText(QStringLiteral("10/03/2026"));
    w->txtNumeroDoc->setText(QStringLiteral("5"));
    // Number 5 looks for number 4: a date of 10/03 falls before its 12/03 and is reported, while
    // 13/03 passes.
    EXPECT_FALSE(w->Verifica_progressione_numerazioni_in_modifica());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.endsWith(QStringLiteral("aveva data 12/03/2026.")));
    ui.messages.clear();
    w->txtDataDoc->SetText(QStringLiteral("13/03/2026"));
    EXPECT_TRUE(w->Verifica_progressione_numerazioni_in_modifica());
    // Not numeric, or 1: the previous number is 0.
    for (const char* numero : {"A1", "1"}) {
        // For 1 the previous number is 1 - 1 = 0, and a text that is not numeric is treated the
        // same way. Both find the line dated 15/03, which is later than the 13/03 on screen.
        w->txtNumeroDoc->setText(QString::fromUtf8(numero));
        ui.messages.clear();
        EXPECT_FALSE(w->Verifica_progressione_numerazioni_in_modifica()) << numero;
        EXPECT_TRUE(ui.messages.at(0).prompt.endsWith(QStringLiteral("aveva data 15/03/2026."))) << numero;
    }
    // With no document date there is nothing to compare, and the check passes even though the
    // number is still one that was refused above.
    w->txtDataDoc->SetText(QStringLiteral("__/__/____"));
    EXPECT_TRUE(w->Verifica_progressione_numerazioni_in_modifica());
}

// The same document in another registration; a supplier's extended number.
TEST_P(Documento, DocumentoGiaRegistrato) {
    causale(QStringLiteral("A1"), {{QStringLiteral("TipoRegistroIva"), Variant(QStringLiteral("2"))},
                                   {QStringLiteral("TipoCausale"), Variant(QStringLiteral("0"))}});
    rigaIva(QStringLiteral("00003"), QStringLiteral("A1"),
            {{QStringLiteral("NumeroDocumento"), Variant(qint32(55))}, {QStringLiteral("SerieDocumento"), Variant(QStringLiteral("X"))},
             {QStringLiteral("NumRegistroIva"), Variant(QStringLiteral("01"))},
             {QStringLiteral("DataDocumento"), Variant(QDate(2026, 3, 12))},
             {QStringLiteral("IndicatoreCliFor"), Variant(QStringLiteral("F"))},
             {QStringLiteral("CodiceCliFor"), Variant(QStringLiteral("000020"))},
             {QStringLiteral("NumeroDocumentoEsteso"), Variant(QStringLiteral("FT55/X/2026"))}});
    modoDati();
    w->str_TipoRegistroIva = QStringLiteral("2");
    w->str_TipoCausale = QStringLiteral("0");
    w->txtRegistroIva->setText(QStringLiteral("01"));
    w->txtDataDoc->SetText(QStringLiteral("12/03/2026"));
    w->txtNumeroDoc->setText(QStringLiteral("55"));
    w->txtSerieDoc->setText(QStringLiteral("X"));
    // The supplier is read from the accounting rows, so the duplicate search needs this row with
    // the same code 000020 and indicator F as the stored line.
    riga(QString(), QStringLiteral("1401001"), QStringLiteral("000020"), QStringLiteral("F"));
    // The argument works both ways: it goes in as the number of the entry on screen, to be left
    // out of the search, and comes back as the number of the registration that already holds the
    // document.
    Variant numero(QStringLiteral("00009"));
    EXPECT_TRUE(w->Verifica_documento_gia_registrato(numero));
    EXPECT_EQ(vb::AsText(numero), QStringLiteral("00003"));
    // The same registration is no duplicate of itself.
    numero = Variant(QStringLiteral("00003"));
    EXPECT_FALSE(w->Verifica_documento_gia_registrato(numero));
    // Another number: found only by the extended number.
    numero = Variant(QStringLiteral("00009"));
    // Number 56 does not match the stored 55, so the first search fails. The extended number is
    // equal to the stored one and is enough by itself to find 00003.
    w->txtNumeroDoc->setText(QStringLiteral("56"));
    EXPECT_FALSE(w->Verifica_documento_gia_registrato(numero));
    w->txtNumeroDocEsteso->setText(QStringLiteral("FT55/X/2026"));
    EXPECT_TRUE(w->Verifica_documento_gia_registrato(numero));
    EXPECT_EQ(vb::AsText(numero), QStringLiteral("00003"));
    // Register types without the check.
    w->str_TipoRegistroIva = QStringLiteral("4");
    EXPECT_FALSE(w->Verifica_documento_gia_registrato(numero));
}

// Admitted accounts and the counts of the rows' sides.
TEST_P(Documento, ContiAmmessiERighe) {
    // With no admitted account set, every account is accepted, so a false result here means no
    // restriction and not a match.
    EXPECT_FALSE(w->IncoerenzaContiAmmessi(QStringLiteral("0802001")));
    // A single entry in the middle of the array is enough to switch the restriction on; the places
    // before it may be empty. The comparison is by prefix: 0802005 begins with 0802 and is
    // admitted, 0801001 and 0601001 do not.
    w->arr_SottocontiAmmessi[4] = Variant(QStringLiteral("0802"));
    EXPECT_FALSE(w->IncoerenzaContiAmmessi(QStringLiteral("0802005")));
    EXPECT_TRUE(w->IncoerenzaContiAmmessi(QStringLiteral("0801001")));
    EXPECT_TRUE(w->IncoerenzaContiAmmessi(QStringLiteral("0601001")));

    qint32 dare = 0, avere = 0;
    w->ContaRigheDareAvere(dare, avere);
    EXPECT_EQ(dare, 0);
    EXPECT_EQ(avere, 0);
    riga(QStringLiteral("0802001"), QString());
    // A credit cell that holds only a blank counts as empty, so this row belongs to the debit side
    // and the totals are 2 and 1.
    riga(QStringLiteral("0802001"), QStringLiteral(" "));
    riga(QString(), QStringLiteral("0601001"));
    w->ContaRigheDareAvere(dare, avere);
    EXPECT_EQ(dare, 2);
    EXPECT_EQ(avere, 1);
}

// Three purchases of a new company keyed with Tab, the register left to its own
// proposal: each is proposed the next protocol of the causal's register and is
// saved with Enter without the out-of-sequence dialog.
TEST_P(Documento, ProtocolliPropostiDallaTastieraInSequenza) {
    esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                          "[SottocontoApparten]) VALUES ('000021', 'Bianchi Srl', '1401001')"));
    int fuoriSequenza = 0;
    QTimer guardia;
    guardia.setInterval(5);
    // Looks for the dialog every few milliseconds while the keys are being handled. Closing it at
    // once keeps the test from hanging inside a modal loop, and the count makes the test fail at
    // the end if it ever appeared.
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<client::frmFuoriSequenza*>(QApplication::activeModalWidget())) {
            ++fuoriSequenza;
            d->reject();
        }
    });
    guardia.start();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ui.messages.clear();
        nuova(QStringLiteral("06"));
        ASSERT_EQ(focus(), w->txtDataDoc->lineEdit());
        QTest::keyClicks(focus(), QStringLiteral("18032026"));
        QWidget* campo = focus();
        // Walks the fields in the order the window gives them and fills the document number on the
        // way. The limit of six steps turns a wrong tab order into a failed assertion instead of
        // an endless loop. The numbers 101, 102 and 103 also identify each registration in the
        // query below.
        for (int passi = 0; campo != w->txtProtocollo && passi < 6; ++passi) {
            if (campo == w->txtNumeroDoc) QTest::keyClicks(campo, QStringLiteral("%1").arg(100 + n));
            tab(campo);
            campo = focus();
        }
        ASSERT_EQ(campo, w->txtProtocollo) << messaggi().join('|').toStdString();
        // With no earlier purchase the first protocol is 1. The later rounds get 2 and 3 only if
        // each save has moved the counter forward.
        EXPECT_EQ(w->txtProtocollo->text(), QString::number(n));
        tab(campo);
        ASSERT_EQ(focus(), w->txtRegistroIva);
        EXPECT_EQ(w->txtRegistroIva->text(), QStringLiteral("01"));
        tab(focus());

        // The rows go straight into the grids, 16 cells each. The entry balances: the supplier's
        // 122,00 in credit equals the cost of 100,00 plus the VAT of 22,00.
        QStringList costo(16), fornitore(16), iva(16);
        costo[0] = QStringLiteral("3001001");
        costo[4] = fornitore[4] = QStringLiteral("06");
        costo[5] = QStringLiteral("100,00");
        fornitore[1] = QStringLiteral("1401001");
        fornitore[3] = QStringLiteral("000021");
        fornitore[5] = QStringLiteral("122,00");
        fornitore[7] = QStringLiteral("F");
        w->vsMovimenti->InsertRow(fornitore);
        w->vsMovimenti->InsertRow(costo);
        iva[0] = QStringLiteral("022");
        iva[1] = QStringLiteral("22");
        iva[2] = QStringLiteral("100,00");
        iva[3] = QStringLiteral("22,00");
        iva[4] = QStringLiteral("0");
        w->vsIVA->InsertRow(iva);
        // Filling the grids directly does not go through the entry fields, so the totals are
        // worked out here before Enter saves.
        w->Aggiorna_Totali();
        attiva();
        w->txtNoteReg->setFocus();
        QTest::keyClick(w->txtNoteReg, Qt::Key_Return);
        QApplication::processEvents();
        // Leaving data mode is the sign that the save went through; if it did not, the recorded
        // messages say why. It is an ASSERT because the next round needs key entry.
        ASSERT_FALSE(w->ModoDati()) << messaggi().join('|').toStdString();
        EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT max([NumeroDiProtocollo]) FROM [Prima Nota] "
                                                       "WHERE [NumeroDocumento] = ?"),
                                        {Variant(qint32(100 + n))}))
                      .toLong(),
                  n);
    }
    EXPECT_EQ(fuoriSequenza, 0);
}

// Only the field that has the focus is yellow: the journal's number behind the
// out-of-sequence dialog shows its plain colour while the dialog's field has the
// focus, and takes the highlight back when the dialog closes.
TEST_P(Documento, UnaSolaEvidenzaConIlDialogoSopra) {
    const QColor giallo(255, 255, 0);
    modoDati();
    w->txtDataReg->SetText(QStringLiteral("20/03/2026"));
    w->txtDataDoc->SetText(QStringLiteral("10/03/2026"));
    w->str_TipoRegistroIva = QStringLiteral("1");
    w->txtRegistroIva->setText(QStringLiteral("01"));
    w->txtSerieDoc->setText(QStringLiteral("A"));
    serie(QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("A"), 41, QDate(2026, 3, 1));
    // Typed instead of set, so that the field really has the focus and its highlight before the
    // dialog opens.
    digita(w->txtNumeroDoc, QStringLiteral("45"));
    QApplication::processEvents();
    ASSERT_EQ(focus(), w->txtNumeroDoc);
    EXPECT_EQ(w->txtNumeroDoc->palette().color(QPalette::Base), giallo);

    QColor dietro;
    bool visto = false;
    auto* timer = new QTimer;
    timer->setInterval(5);
    // The locals are captured by reference, which works because the check called below blocks in
    // the dialog and the test is still inside this function when the timer fires.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* d = qobject_cast<client::frmFuoriSequenza*>(QApplication::activeModalWidget());
        // The dialog exists for a while before it is active and its field has the focus. Reading
        // the colour earlier could still catch the yellow of the journal's field, so these rounds
        // are passed over.
        if (!d || !d->isActiveWindow() || QApplication::focusWidget() != d->txtNumeroDoc) return;
        // The focus settles first, the colours a moment after.
        QTest::qWait(20);
        dietro = w->txtNumeroDoc->palette().color(QPalette::Base);
        visto = true;
        timer->stop();
        // Deleted later and not at once, since the code is still running inside the timer's own
        // signal.
        timer->deleteLater();
        // Ok accepts the proposed 42, which closes the dialog and lets the blocked check return
        // true.
        d->cmdOk_Click();
    });
    timer->start();
    EXPECT_TRUE(w->Verifica_progressione_numerazioni());
    // Without this the next comparison would mean nothing: a colour that was never read is invalid
    // and so differs from yellow anyway.
    ASSERT_TRUE(visto) << "no out-of-sequence dialog took the focus";
    EXPECT_NE(dietro, giallo) << "the journal's field kept its highlight behind the dialog";

    attiva();
    QTest::qWait(20);
    EXPECT_EQ(focus(), w->txtNumeroDoc);
    EXPECT_EQ(w->txtNumeroDoc->palette().color(QPalette::Base), giallo);
}

// GoogleTest needs the suite to be instantiated before the TEST_P bodies above can run, and this
// is the only line that does it for Documento.
RAVO_BOTH_KINDS(Documento);

} // namespace
