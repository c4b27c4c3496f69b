// Saving a registration of the journal-entry window: numbering, the lines of the
// accounting and VAT rows, the non-deductible VAT transfer, the currency rounding,
// the counters and what another holder did since the load.
#include "journalsave/SalvataggioPrimaNota.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "core/clsRiferimentiStandard.h"
#include "duedates/clsScadenze.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "db/DbError.h"
#include "GuastiDelCommit.h"
#include "InterfacciaConAzione.h"
#include "SecondaPostazione.h"
#include "Staffetta.h"
#include <QElapsedTimer>
#include <atomic>
#include <signal.h>
#include <functional>
#include <set>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

QString cinque(const QString& n) { return n.rightJustified(5, QLatin1Char('0')); }

// Another workstation runs the statement given, in a transaction of its own.
RAVO_SECONDA_POSTAZIONE(CambiaCausale) {
    cn->Execute(argomenti.value(0));
    return QStringLiteral("fatto");
}

// A grid row of 16 cells from the visible ones given.
QStringList Cella(std::initializer_list<const char*> visibili) {
    QStringList r;
    for (const char* c : visibili) r << QString::fromUtf8(c);
    while (r.size() < 16) r << QString();
    return r;
}

class SalvataggioPN : public PrimaNotaDb {
protected:
    SalvataggioPrimaNota s;
    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        s.clientID = Variant(QStringLiteral("PC1"));
        s.hWnd = 7;
        s.contoCliFor = [](const QString& conto) { return conto.startsWith(QLatin1String("0105")); };
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('01', '07', '', 'Erario'), ('01', '07', '001', 'IVA su acquisti')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile]) "
                    "VALUES ('GI', 'Giroconto IVA indetraibile', '0')");
    }
    // A purchase: cost 100 + VAT 22 (half non-deductible) against the customer account.
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    qint16 m_decimali = 2;
    RegistrazioneVideo Acquisto() {
        RegistrazioneVideo r;
        r.nuova = true;
        r.numeroReg = QStringLiteral("00042");   // the number proposed on screen
        r.dataReg = QStringLiteral("01/03/2024");
        r.dataComp = QStringLiteral("__/__/____");
        r.competenzaIva = QStringLiteral("__/__/____");
        r.dataDoc = QStringLiteral("28/02/2024");
        r.codCausale = QStringLiteral("01");
        r.numeroDoc = QStringLiteral("15");
        r.serieDoc = QStringLiteral("A ");
        r.registroIva = QStringLiteral("01");
        r.cambio = QStringLiteral("1");
        r.contoIva = QStringLiteral("0107001 IVA su acquisti");
        r.dareAvereIva = QStringLiteral("Dare");
        r.tipoRegistroIva = QStringLiteral("2");
        r.tipoCausale = QStringLiteral("1");
        r.causaleStornoIvaInded = QStringLiteral("GI");
        r.operativitaContabile = QStringLiteral("0");
        r.indicatoreCliFor = QStringLiteral("C");
        r.codiceCliFor = Variant(123);
        r.totaleDocumento = Currency::fromDecimalText(QStringLiteral("122"));
        r.movimenti = {Cella({"0201001", "", "Merci", "", "01", "100,00", "Acquisto merci"}),
                       Cella({"", "0105003", "Rossi", "000123", "01", "122,00", "Fattura 15", "C"})};
        r.iva = {Cella({"022", "22", "100,00", "22,00", "50", "", "0201001", "Iva 22%"})};
        return r;
    }
    QStringList messaggi() const {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }
    QStringList Linee(const QString& numero) {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], [ImportoMovimento], "
                "[codiceCausale], [IndClienteFornitore], [CodClienteFornitore], [TipoRegistroIva] FROM [Prima Nota] "
                "WHERE [NumeroRegistrazione] = ? ORDER BY [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] DESC",
                cn, db::LockType::ReadOnly, {Variant(numero)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i)
                c << (i == 4 ? Importo(rs.Fields(i).Value()) : T(rs.Fields(i).Value()).trimmed());
            c.removeAll(QString());
            out << c.join(' ');
        }
        return out;
    }
};

TEST_P(SalvataggioPN, NuovaRegistrazioneConGirocontoIvaIndeducibile) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(r.numeroReg, "00001") << "the number is taken at save time";
    EXPECT_EQ(r.dataComp, "01/03/2024");
    EXPECT_EQ(r.competenzaIva, "01/03/2024");
    EXPECT_EQ(Linee("00001"), (QStringList{
                                  "001 D 0201001 100 01 0",
                                  "002 A 0105003 122 01 C 000123 0",
                                  "003 D 0201001 11 GI 0",   // the transfer after the two rows
                                  "003 A 0107001 11 GI 0",
                                  "I 001 D 0107001 22 01 2",
                              }));
    EXPECT_EQ(Saldo("0107001"), "0/22/11");
    EXPECT_EQ(Saldo("0201001"), "0/111/0");
    EXPECT_EQ(SaldoCliFor("Anagrafica Clienti", "000123"), "0/0/122");
    EXPECT_EQ(T(Leggi("SELECT [SerieDocumento] FROM [Prima Nota] WHERE [codiceCausale] = 'GI' AND [DareAvere] = 'A'")),
              "A") << "the transfer lines store the series trimmed";
    EXPECT_EQ(T(Leggi("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [codiceCausale] = 'GI' AND [DareAvere] = 'A'")),
              "  0       ");
    EXPECT_EQ(T(Leggi("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]")), "1");

    // VAT posted in credit: the counter account in credit first, the VAT account in debit.
    RegistrazioneVideo v = Acquisto();
    v.dareAvereIva = QStringLiteral("Avere");
    v.movimenti = {Cella({"", "0201001", "", "", "01", "100,00"}), Cella({"0105003", "", "", "000123", "01", "122,00", "", "C"}),
                   Cella({"0101001", "0101002", "", "", "01", "1,00"})};
    ASSERT_TRUE(s.Salva(v, cancel));
    EXPECT_EQ(v.numeroReg, "00002");
    const QStringList l = Linee("00002");
    EXPECT_TRUE(l.contains("003 D 0101001 1 01 0") && l.contains("003 A 0101002 1 01 0"))
        << "a row with both accounts gives one line per side under one number";
    EXPECT_TRUE(l.contains("004 A 0201001 11 GI 0") && l.contains("004 D 0107001 11 GI 0")) << l.join('\n').toStdString();
}

TEST_P(SalvataggioPN, RegistrazioneVariataConMenoRigheEFallimentoSenzaEffetti) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    // Changed into a plain transfer of two rows: nothing of the old lines stays.
    RegistrazioneVideo c = r;
    c.nuova = false;
    c.iva.clear();
    c.movimenti = {Cella({"0101001", "", "", "", "01", "5,00"}), Cella({"", "0101002", "", "", "01", "5,00"})};
    ASSERT_TRUE(s.Salva(c, cancel));
    EXPECT_EQ(Linee("00001"), (QStringList{"001 D 0101001 5 01 0", "002 A 0101002 5 01 0"}));
    // The balances are what the lines alone give.
    EXPECT_EQ(Saldo("0101001"), "0/5/0");
    EXPECT_EQ(Saldo("0101002"), "0/0/5");
    EXPECT_EQ(SommaSaldi(), Currency::fromDecimalText("10"));
    const QString dopo = Istantanea();

    // A line that cannot be written leaves lines, balances and counters as they were.
    if (isPostgres()) {
        cn->Execute("CREATE FUNCTION rifiuta_conto() RETURNS trigger AS $$ BEGIN "
                    "IF NEW.contoprimanota = '0999999' THEN RAISE EXCEPTION 'guasto'; END IF; RETURN NEW; END $$ "
                    "LANGUAGE plpgsql");
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION rifiuta_conto()");
    } else {
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] WHEN NEW.[ContoPrimaNota] = '0999999' "
                    "BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    }
    RegistrazioneVideo rotta = c;
    rotta.movimenti.push_back(Cella({"0101001", "", "", "", "01", "1,00"}));
    rotta.movimenti.push_back(Cella({"", "0999999", "", "", "01", "1,00"}));
    ASSERT_TRUE(s.Salva(rotta, cancel) == false);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Istantanea(), dopo);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

TEST_P(SalvataggioPN, ValutaArrotondamentoEChiaviIntere) {
    RegistrazioneVideo r = Acquisto();
    r.iva.clear();
    r.codValuta = QStringLiteral("USD");
    r.cambio = QStringLiteral("1,1");
    r.movimenti = {Cella({"0101001", "", "", "", "01", "100,00"}), Cella({"", "0101002", "", "", "01", "50,00"}),
                   Cella({"", "0101002", "", "", "01", "50,00", "", "", "", "", "", "", "", "", "", "20000001"})};
    QString lato;
    int riga = 0;
    double delta = 0;
    EXPECT_TRUE(s.GetDeltaDareAvereImportoValuta(r, lato, riga, delta));
    EXPECT_EQ(lato, "A");
    EXPECT_EQ(riga, 3);
    EXPECT_NEAR(delta, 0.01, 1e-9);
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    EXPECT_EQ(Linee(r.numeroReg), (QStringList{"001 D 0101001 90.91 01 0", "002 A 0101002 45.45 01 0",
                                               "003 A 0101002 45.46 01 0"}));
    EXPECT_EQ(vb::CLng(Leggi("SELECT [KeyScadenze] FROM [Prima Nota] WHERE [NumRigaAVideo] = '003'")), 20000001);
    EXPECT_EQ(T(Leggi("SELECT [ImportoInValuta] FROM [Prima Nota] WHERE [NumRigaAVideo] = '003'")), "50");

    // Not a currency registration: no delta.
    RegistrazioneVideo e = Acquisto();
    EXPECT_FALSE(s.GetDeltaDareAvereImportoValuta(e, lato, riga, delta));
    // More than one unit either way is refused with the warning, and not applied.
    for (const char* credito : {"51,65", "48,35"}) {
        ui.messages.clear();
        RegistrazioneVideo g = r;
        g.cambio = QStringLiteral("1");
        g.movimenti = {Cella({"0101001", "", "", "", "01", "100,00"}), Cella({"", "0101002", "", "", "01", credito})};
        EXPECT_FALSE(s.GetDeltaDareAvereImportoValuta(g, lato, riga, delta)) << credito;
        EXPECT_EQ(delta, 0.0);
        ASSERT_EQ(ui.messages.size(), 1u) << credito;
        EXPECT_TRUE(ui.messages[0].prompt.contains("unità di valuta corrente")) << credito;
    }
}

TEST_P(SalvataggioPN, UltimoNumeroDocumentoCrescePerIRegistriSemplificati) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    bool cancel = false;
    for (const char* numero : {"20", "15", "21"}) {
        RegistrazioneVideo r = Acquisto();
        r.tipoRegistroIvaCRSemp = QStringLiteral("1");
        r.registroIvaCRSemp = QStringLiteral("01");
        r.numeroDoc = QString::fromLatin1(numero);
        ASSERT_TRUE(s.Salva(r, cancel)) << numero;
    }
    EXPECT_EQ(T(rif.GetRiferimentoStandard(Variant("Ultimo NumDoc C/R registro 1/01/2024/A"))), "21");
    // A changed registration never moves it.
    RegistrazioneVideo c = Acquisto();
    c.nuova = false;
    c.numeroReg = QStringLiteral("00001");
    c.tipoRegistroIvaCRSemp = QStringLiteral("1");
    c.registroIvaCRSemp = QStringLiteral("01");
    c.numeroDoc = QStringLiteral("99");
    ASSERT_TRUE(s.Salva(c, cancel));
    EXPECT_EQ(T(rif.GetRiferimentoStandard(Variant("Ultimo NumDoc C/R registro 1/01/2024/A"))), "21");
}

TEST_P(SalvataggioPN, QuelloCheAltriHannoFattoDopoIlCaricamento) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    const QString salvato = Istantanea();
    RegistrazioneVideo c = r;
    c.nuova = false;
    c.movimenti[0][6] = QStringLiteral("Descrizione cambiata");

    // Another window stamped a line: the question; No writes nothing and sets Cancel.
    cn->Execute("UPDATE [Prima Nota] SET [clientName] = 'PC2', [hWnd] = 9 WHERE [NumRigaAVideo] = '002'");
    ui.answer(vbNo);
    EXPECT_FALSE(s.Salva(c, cancel));
    EXPECT_TRUE(cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(Istantanea(), salvato);
    // Yes goes on.
    cancel = false;
    ui.answer(vbYes);
    EXPECT_TRUE(s.Salva(c, cancel));

    // Printed on the journal book since the load: refused.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = ' G0       ' WHERE [NumRigaAVideo] = '001'");
    ui.messages.clear();
    cancel = false;
    EXPECT_FALSE(s.Salva(c, cancel));
    EXPECT_TRUE(cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Registrazione già stampata su bollato.\rImpossibile memorizzare variazioni.");

    // Printed on the VAT registers since the load: a new description passes, another
    // customer or a changed header value does not.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R 0       '");
    cancel = false;
    EXPECT_TRUE(s.Salva(c, cancel)) << "only a description changed";
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R 0       '");
    RegistrazioneVideo altro = c;
    altro.codiceCliFor = Variant(124);
    ui.messages.clear();
    EXPECT_FALSE(s.Salva(altro, cancel));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.contains("modificata la controparte"));
    RegistrazioneVideo testata = c;
    testata.numeroDoc = QStringLiteral("16");
    ui.messages.clear();
    EXPECT_FALSE(s.Salva(testata, cancel));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.contains("modificati i dati di testata"));
}

// A user interface that acts while a question is on screen, as another
// workstation does meanwhile.
class UiConAzione : public ScriptedUserInterface {
public:
    std::function<void(const QString&)> azione;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        if (azione) azione(prompt);
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
};

// What another holder does while the save's questions are on screen is seen by the
// check inside the transaction: the save writes nothing.
TEST_P(SalvataggioPN, RicontrolloNellaTransazione) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    // The protocol series last moved on a later date: the save asks before its transaction.
    cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [DataUltimoDoc] = ? WHERE [TipoRegistro] = '2'",
                {Variant(QDate(2024, 12, 31))});
    RegistrazioneVideo c = r;
    c.nuova = false;
    c.movimenti[0][5] = QStringLiteral("90,00");
    struct Caso {
        const char* nome;
        const char* sql;   // what the other holder does during the question
    };
    const Caso casi[] = {
        {"another window stamps a line", "UPDATE [Prima Nota] SET [clientName] = 'PC2', [hWnd] = 9 WHERE [NumRigaAVideo] = '002'"},
        {"the journal book prints a line", "UPDATE [Prima Nota] SET [Stringa10indicatori] = ' G0       ' WHERE [NumRigaAVideo] = '001'"},
        {"a line is added", "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                            "[DareAvere], [clientName], [hWnd]) VALUES ('00001', '', '009', 'D', 'PC1', 7)"},
    };
    db::ConnectionPtr altra = openAgain();
    UiConAzione domande;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        domande.messages.clear();
        bool fatto = false;
        domande.azione = [&](const QString& prompt) {
            if (fatto || !prompt.startsWith(QStringLiteral("La registrazione di acquisto"))) return;
            fatto = true;
            altra->Execute(QString::fromLatin1(k.sql));
        };
        domande.answer(vbYes);
        cancel = false;
        EXPECT_FALSE(s.Salva(c, cancel));
        EXPECT_TRUE(fatto) << "the question was asked";
        EXPECT_TRUE(cancel);
        ASSERT_EQ(domande.messages.size(), 2u);
        EXPECT_EQ(domande.messages[1].prompt,
                  QStringLiteral("Il record è stato variato da un altro utente/istanza.\rImpossibile memorizzare variazioni."));
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [ImportoMovimento] = 90"), 0) << "nothing written";
        // Back as loaded for the next case.
        cn->Execute("DELETE FROM [Prima Nota] WHERE [NumRigaAVideo] = '009'");
        cn->Execute("UPDATE [Prima Nota] SET [clientName] = 'PC1', [hWnd] = 7, [Stringa10indicatori] = '  0       '");
    }
}

TEST_P(SalvataggioPN, DueConnessioniSalvanoNuoveRegistrazioni) {
    // The second workstation saves while the first holds its save open: it waits
    // for the number, then takes the next one.
    db::ConnectionPtr altra = openAgain();
    altra->SetBusyTimeout(10000);
    cn->BeginTrans();
    clsPrimaNota a;
    a.cn = cn;
    const QString primo = cinque(T(a.GetNumeroNuovaRegistrazionePrimaNota()));
    bool cancel = false;
    a.SalvaRecord(PrimaNotaDb::Riga(primo, "", "001", "D", "0101001", "5", "01"), Variant("A"), 1, cancel, true);
    std::atomic<bool> salvato{false};
    QString numero;
    std::thread t([&] {
        SalvataggioPrimaNota b;
        b.cn = altra;
        b.clientID = Variant(QStringLiteral("PC2"));
        b.hWnd = 3;
        RegistrazioneVideo r = Acquisto();
        bool c = false;
        salvato = b.Salva(r, c);
        numero = r.numeroReg;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(salvato.load()) << "the second save waits";
    cn->CommitTrans();
    t.join();
    EXPECT_TRUE(salvato.load());
    EXPECT_EQ(numero, "00002");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001'"), 1);
}

// A new registration's number is foreseen from the connection's last one and checked
// under the counters' lock with the save's statements (server kind: no round trip of its
// own). Another workstation's save meanwhile, or a deletion of the last registration,
// makes it wrong: the save starts again with the number read, never takes one twice and
// leaves no gap; two workstations saving at once each take numbers of their own.
TEST_P(SalvataggioPN, NumeroPrevistoVerificatoSottoIlBloccoDaDuePostazioni) {
    db::ConnectionPtr altra = openAgain();
    altra->SetBusyTimeout(20000);
    SalvataggioPrimaNota b;
    b.cn = altra;
    b.clientID = Variant(QStringLiteral("PC2"));
    b.hWnd = 3;
    const auto salva = [this](SalvataggioPrimaNota& x) {
        RegistrazioneVideo r = Acquisto();
        bool cancel = false;
        EXPECT_TRUE(x.Salva(r, cancel));
        return r.numeroReg;
    };
    EXPECT_EQ(salva(s), "00001");
    EXPECT_EQ(salva(s), "00002");   // foreseen, and right
    EXPECT_EQ(salva(b), "00003");
    EXPECT_EQ(salva(s), "00004");   // foreseen 00003, taken by the other: read again
    EXPECT_EQ(salva(b), "00005");   // the same on the other side
    ASSERT_TRUE(b.Elimina(QStringLiteral("00005"), {}));
    EXPECT_EQ(salva(s), "00005");   // foreseen 00005 still free, and the highest + 1
    ASSERT_TRUE(s.Elimina(QStringLiteral("00005"), {}));
    ASSERT_TRUE(s.Elimina(QStringLiteral("00004"), {}));
    EXPECT_EQ(salva(s), "00004");   // foreseen 00006: a gap, refused under the lock

    // At once, from two workstations.
    constexpr int kOgnuna = 12;
    std::vector<QString> numeri[2];
    const auto postazione = [&](SalvataggioPrimaNota& x, std::vector<QString>& presi) {
        for (int i = 0; i < kOgnuna; ++i) {
            RegistrazioneVideo r = Acquisto();
            bool c = false;
            if (x.Salva(r, c)) presi.push_back(r.numeroReg);
        }
    };
    std::thread t([&] { postazione(b, numeri[1]); });
    postazione(s, numeri[0]);
    t.join();
    std::set<QString> tutti;
    for (const auto& n : numeri)
        for (const QString& x : n) tutti.insert(x);
    EXPECT_EQ(numeri[0].size() + numeri[1].size(), size_t(2 * kOgnuna));
    EXPECT_EQ(tutti.size(), size_t(2 * kOgnuna)) << "a number taken twice";
    EXPECT_EQ(Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 4 + 2 * kOgnuna);
    EXPECT_EQ(T(cn->Scalar(QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]"))),
              cinque(QString::number(4 + 2 * kOgnuna)));
    // Each registration whole: the same lines as the first.
    const long lineePerUna = Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001'");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), lineePerUna * (4 + 2 * kOgnuna));
    altra->Close();
}

// One save of a new registration, counted on the server: one flight, in it the counters'
// lock, the foreseen number's check, the check of the causals kept from the save before,
// the lines, the balances, the check that no question about the document's date is due,
// the counters, the closed-year read and the COMMIT with its mark.
TEST_P(SalvataggioPN, GiriDiUnaRegistrazioneNuova) {
    RegistrazioneVideo prima = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(prima, cancel)) << s.MotivoErrore.toStdString();
    const quint64 inizio = cn->GiriServer();
    RegistrazioneVideo r = Acquisto();
    ASSERT_TRUE(s.Salva(r, cancel));
    EXPECT_EQ(r.numeroReg, "00002");
    if (cn->kind() == db::Kind::PostgreSQL) {
        EXPECT_EQ(cn->GiriServer() - inizio, 1u);
    }
}

// The causals' operativity kept from the save before is checked by the server in the
// save's own flight: another workstation's change between two saves refuses it there,
// and the save made again reads the causal and posts under what the causal says now,
// never under what was kept. A change that leaves the operativity as it was costs nothing.
TEST_P(SalvataggioPN, CausaleCambiataDaUnAltraPostazioneFraDueSalvataggi) {
    struct Caso {
        const char* nome;
        const char* sql;        // the other workstation's change after the first save
        const char* costo;      // the balances of 0201001 and 0107001 after the second save
        const char* iva;
        long operativitaUno;    // lines of the second save posted under operativity 1
        const char* avviso;     // the warning of the second save, when any
        quint64 giri;           // round trips of the second save on the server
    };
    const Caso casi[] = {
        {"operatività cambiata", "UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = '01'",
         "100/122/0", "22/22/22", 3, nullptr, 4},
        {"causale tolta", "DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = '01'", "0/222/0", "0/44/22", 0,
         "Causale contabile '01' inesistente. Possibile disallinamento dei saldi contabili.", 4},
        {"descrizione cambiata", "UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'Altra' WHERE [CodiceCausale] = '01'",
         "0/222/0", "0/44/22", 0, nullptr, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        cn->Execute("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = '01'");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile]) "
                    "VALUES ('01', 'Normale', '0')");
        bool cancel = false;
        RegistrazioneVideo prima = Acquisto();
        ASSERT_TRUE(s.Salva(prima, cancel)) << s.MotivoErrore.toStdString();
        ASSERT_EQ(Saldo("0201001"), "0/111/0");
        {
            SecondaPostazione b(*this, "CambiaCausale", {QString::fromLatin1(c.sql)}, &ui);
            ASSERT_EQ(b.Esito(), QStringLiteral("fatto"));
        }
        ui.messages.clear();
        const quint64 inizio = cn->GiriServer();
        RegistrazioneVideo seconda = Acquisto();
        ASSERT_TRUE(s.Salva(seconda, cancel)) << s.MotivoErrore.toStdString();
        if (isPostgres()) {
            EXPECT_EQ(cn->GiriServer() - inizio, c.giri);
        }
        EXPECT_EQ(Saldo("0201001"), QString::fromLatin1(c.costo));
        EXPECT_EQ(Saldo("0107001"), QString::fromLatin1(c.iva));
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND "
                        "substr([Stringa10indicatori], 3, 1) = '1'",
                        {Variant(seconda.numeroReg)}),
                  c.operativitaUno);
        EXPECT_EQ(messaggi(), c.avviso ? QStringList{QString::fromUtf8(c.avviso)} : QStringList{});
        // Read again, kept again: the next save goes in one flight, under the same.
        ui.messages.clear();
        const quint64 terza = cn->GiriServer();
        RegistrazioneVideo ancora = Acquisto();
        ASSERT_TRUE(s.Salva(ancora, cancel)) << s.MotivoErrore.toStdString();
        if (isPostgres()) {
            EXPECT_EQ(cn->GiriServer() - terza, 1u);
        }
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND "
                        "substr([Stringa10indicatori], 3, 1) = '1'",
                        {Variant(ancora.numeroReg)}),
                  c.operativitaUno);
        EXPECT_EQ(messaggi(), c.avviso ? QStringList{QString::fromUtf8(c.avviso)} : QStringList{});
    }
    if (!isPostgres()) return;   // the file kind's open write holds the whole company

    // The change made while the save runs, committed after it: the save does not wait for
    // it and posts under the causal as committed; the save after the commit, under the new.
    Azzera();
    cn->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '0' WHERE [CodiceCausale] = '01'");
    bool cancel = false;
    RegistrazioneVideo prima = Acquisto();
    ASSERT_TRUE(s.Salva(prima, cancel)) << s.MotivoErrore.toStdString();
    db::ConnectionPtr altra = openAgain();
    altra->BeginTrans();
    altra->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = '01'");
    const quint64 inizio = cn->GiriServer();
    RegistrazioneVideo durante = Acquisto();
    ASSERT_TRUE(s.Salva(durante, cancel)) << s.MotivoErrore.toStdString();
    EXPECT_EQ(cn->GiriServer() - inizio, 1u);
    EXPECT_EQ(Saldo("0201001"), "0/222/0");
    altra->CommitTrans();
    RegistrazioneVideo dopo = Acquisto();
    ASSERT_TRUE(s.Salva(dopo, cancel)) << s.MotivoErrore.toStdString();
    EXPECT_EQ(Saldo("0201001"), "100/233/0");
    altra->Close();
}

// A document dated before its series' last one: the question is asked once, with no
// transaction open (on the server kind after the save's flight found it due and was
// rolled back), and the answer decides whether the series moves; the registration is
// saved either way, once.
TEST_P(SalvataggioPN, DomandaDellaDataInferioreUnaVoltaFuoriDallaTransazione) {
    struct Caso {
        MsgBoxResult risposta;
        const char* serie;   // the protocol series after the second save
    };
    for (const Caso& c : {Caso{vbYes, "6 2024-02-15"}, Caso{vbNo, "5 2024-03-01"}}) {
        SCOPED_TRACE(c.risposta);
        Azzera();
        bool cancel = false;
        RegistrazioneVideo prima = Acquisto();
        prima.protocollo = QStringLiteral("5");
        ASSERT_TRUE(s.Salva(prima, cancel)) << s.MotivoErrore.toStdString();
        ui.messages.clear();
        ui.answer(c.risposta);
        RegistrazioneVideo seconda = Acquisto();
        seconda.protocollo = QStringLiteral("6");
        seconda.dataReg = QStringLiteral("15/02/2024");
        ASSERT_TRUE(s.Salva(seconda, cancel)) << s.MotivoErrore.toStdString();
        ASSERT_EQ(messaggi().size(), 1) << messaggi().join('|').toStdString();
        EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("La registrazione di acquisto che si sta memorizzando")));
        EXPECT_EQ(seconda.numeroReg, "00002");
        EXPECT_EQ(Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 2);
        const QString serie = T(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'")) +
                              QLatin1Char(' ') +
                              vb::Format(Leggi("SELECT [DataUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'"),
                                         QStringLiteral("yyyy-mm-dd"));
        EXPECT_EQ(serie, QString::fromLatin1(c.serie));
    }
}

// The registration's one flight under each fault of its COMMIT (the table of the data
// layer's tests): an answer held is said saved with its number, a COMMIT held or a
// backend ended before it arrived is said not saved with its cause and stores nothing,
// and Enter pressed again stores it once, under the same number.
TEST_P(SalvataggioPN, RegistrazioneInUnGiroSottoOgniGuastoDelCommit) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    int documento = 60;
    for (const CasoGuastoCommit& c : CasiGuastoCommit()) {
        SCOPED_TRACE(c.nome);
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        SalvataggioPrimaNota via;
        via.cn = postazione.cn;
        via.clientID = s.clientID;
        via.hWnd = s.hWnd;
        via.contoCliFor = s.contoCliFor;
        const auto conDocumento = [&](int n) {
            return Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [NumeroDocumento] = ?",
                         {Variant(n)});
        };
        // The save before keeps the causals and foresees the number: this one is one flight.
        bool cancel = false;
        RegistrazioneVideo prima = Acquisto();
        prima.numeroDoc = QString::number(documento++);
        ASSERT_TRUE(via.Salva(prima, cancel)) << via.MotivoErrore.toStdString();
        RegistrazioneVideo r = Acquisto();
        r.numeroDoc = QString::number(documento++);
        const QString numero = cinque(QString::number(prima.numeroReg.toInt() + 1));
        const QString salvata = Istantanea();

        postazione.Arma(c, *cn, ui);
        ui.messages.clear();
        const quint64 inizio = via.cn->GiriServer();
        QElapsedTimer t;
        t.start();
        const bool esito = via.Salva(r, cancel);
        EXPECT_LT(t.elapsed(), 4000);
        ui.annullaAttesa = false;
        ui.duranteAttesa = nullptr;
        EXPECT_TRUE(staffetta.Visto());
        EXPECT_EQ(via.cn->TransactionLevel(), 0);
        EXPECT_FALSE(ui.attesaInCorso);
        const db::EsitoCommit commit = via.cn->UltimoCommit();
        EXPECT_TRUE(commit.interrotto);
        EXPECT_FALSE(commit.gettone.isEmpty()) << "asked by the mark of the one flight";
        if (c.atteso == db::EsitoSalvataggio::Salvato) {
            EXPECT_TRUE(esito) << via.MotivoErrore.toStdString();
            EXPECT_EQ(r.numeroReg, numero);
            ASSERT_EQ(messaggi().size(), 1) << messaggi().join('|').toStdString();
            EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("La registrazione n. %1 è stata salvata").arg(numero)));
            EXPECT_EQ(via.cn->GiriServer() - inizio, 1u) << "the flight, then the question on a new connection";
        } else {
            EXPECT_FALSE(esito);
            EXPECT_FALSE(cancel);
            EXPECT_TRUE(via.MotivoErrore.startsWith(db::FraseCausa(c.causa))) << via.MotivoErrore.toStdString();
            EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('|').toStdString();
        }
        // The path free and the backend gone: what the relay held never lands after a "not saved".
        staffetta.Rilascia();
        postazione.Finito(*cn);
        EXPECT_EQ(conDocumento(r.numeroDoc.toInt()), c.atteso == db::EsitoSalvataggio::Salvato ? 1 : 0);
        if (c.atteso != db::EsitoSalvataggio::Salvato) {
            EXPECT_EQ(Istantanea(), salvata);
            ASSERT_TRUE(via.Salva(r, cancel)) << via.MotivoErrore.toStdString();
            EXPECT_EQ(r.numeroReg, numero);
        }
        // Enter again on what is saved: never twice.
        EXPECT_EQ(conDocumento(r.numeroDoc.toInt()), 1);
        ui.messages.clear();
        RegistrazioneVideo dopo = Acquisto();
        dopo.numeroDoc = QString::number(documento++);
        ASSERT_TRUE(via.Salva(dopo, cancel)) << via.MotivoErrore.toStdString();
        EXPECT_EQ(dopo.numeroReg, cinque(QString::number(numero.toInt() + 1)));
        via.cn->Close();
    }
}

// A new registration refused at every attempt (here a unique index its lines always
// meet, whatever number they take): the save gives up and says the last refusal's
// cause, never a bare "error"; nothing of it is stored.
TEST_P(SalvataggioPN, RifiutataAOgniTentativoDiceLaCausa) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel)) << s.MotivoErrore.toStdString();
    cn->Execute("CREATE UNIQUE INDEX [DocumentoUnico] ON [Prima Nota] ([NumeroDocumento], [TipoRigaIvaNormale], "
                "[NumRigaAVideo], [DareAvere])");
    cn->InvalidateCatalog();
    const QString salvato = Istantanea();
    RegistrazioneVideo doppia = Acquisto();
    ui.messages.clear();
    EXPECT_FALSE(s.Salva(doppia, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(s.MotivoErrore.contains(QLatin1String("documentounico"), Qt::CaseInsensitive) ||
                s.MotivoErrore.contains(QLatin1String("NumeroDocumento"), Qt::CaseInsensitive))
        << s.MotivoErrore.toStdString();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('|').toStdString();
    EXPECT_EQ(Istantanea(), salvato);
}

// The company held by another workstation beyond the wait: the save and the
// deletion answer False with the message, write nothing and leave no transaction.
TEST_P(SalvataggioPN, ArchivioBloccatoDaUnAltraStazione) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    const QString salvato = Istantanea();
    db::ConnectionPtr altra = openAgain();
    altra->BeginTrans();
    // The file kind's transaction holds the whole company; on the server kind the
    // counters' row that every save takes first.
    altra->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = [UltimaRegistrazionePN]");
    cn->SetBusyTimeout(200);
    for (const bool nuova : {true, false}) {
        SCOPED_TRACE(nuova);
        RegistrazioneVideo c = r;
        c.nuova = nuova;
        ui.messages.clear();
        cancel = false;
        bool esito = true;
        EXPECT_NO_THROW(esito = s.Salva(c, cancel));
        EXPECT_FALSE(esito);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(messaggi(), QStringList{"Archivio bloccato da un altro utente: riprovare."});
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
    ui.messages.clear();
    EXPECT_FALSE(s.Elimina(r.numeroReg, {}));
    EXPECT_EQ(messaggi(), QStringList{"Archivio bloccato da un altro utente: riprovare."});
    EXPECT_EQ(cn->TransactionLevel(), 0);
    altra->RollbackTrans();
    cn->SetBusyTimeout(db::Connection::DefaultBusyTimeoutMs);
    EXPECT_EQ(Istantanea(), salvato);
    cancel = false;
    EXPECT_TRUE(s.Salva(r, cancel)) << "free again";
}

TEST_P(SalvataggioPN, EliminaConIPagamentiERiallineaLeScadenze) {
    const Currency vuoti = SommaSaldi();
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    // Two due dates paid by this registration (one also by another), one named by a row.
    for (int n : {7, 8, 9})
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Importo Scadenza], [Importo Pagato]) VALUES (?, 500, 99)",
                    {Variant(n)});
    clsScadenze sc;
    sc.cn = cn;
    auto paga = [&](int scadenza, int riga, const char* importo, const char* registrazione) {
        PagamentoDati p;
        p.Numero_progressivo = Variant(scadenza);
        p.Riga = Variant(riga);
        p.Importo_Pagato = Variant(Currency::fromDecimalText(QString::fromLatin1(importo)));
        p.numeroRegistrazione = Variant(QString::fromLatin1(registrazione));
        bool c = false;
        ASSERT_TRUE(sc.SalvaRecordPagamento(p, Variant("PC1"), 7, c));
    };
    paga(7, 1, "100", "00001");
    paga(8, 1, "30", "00001");
    paga(8, 2, "20", "00077");

    // Printed on the books meanwhile: refused, nothing touched.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R 0       ' WHERE [NumRigaAVideo] = '001'");
    const QString prima = Istantanea();
    EXPECT_FALSE(s.Elimina(r.numeroReg, {9}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Registrazione già stampata su bollato.\rImpossibile cancellare.");
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_TRUE(sc.ExistsPagamentiRegistrazione(Variant("00001")));
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = '  0       '");

    ui.messages.clear();
    ASSERT_TRUE(s.Elimina(r.numeroReg, {9}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 0);
    EXPECT_EQ(SommaSaldi(), vuoti) << "every balance back";
    EXPECT_FALSE(sc.ExistsPagamentiRegistrazione(Variant("00001")));
    auto pagato = [&](int n) {
        return Importo(Leggi("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)}));
    };
    EXPECT_EQ(pagato(7), "0");
    EXPECT_EQ(pagato(8), "20") << "the other registration's payment stays";
    EXPECT_EQ(pagato(9), "0") << "a due date named by a row is realigned too";
}

TEST_P(SalvataggioPN, CaricaCioCheIlSalvataggioHaScritto) {
    cn->Execute("DELETE FROM [Codici Iva]");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Percentuale indetraibilità]) "
                "VALUES ('022', 22, 'Iva 22%', 50)");
    RegistrazioneVideo r = Acquisto();
    r.iva[0][0] = QStringLiteral("022");
    r.movimenti[0][6] = QStringLiteral("Merci | reparto 2");   // a "|" stays in its cell
    r.movimenti[1][15] = QStringLiteral("20000001");
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    const QString salvato = Istantanea();

    s.hWnd = 8;   // another window loads it
    RegistrazioneVideo l;
    l.causaleStornoIvaInded = QStringLiteral("GI");
    StatoCaricamento st;
    ASSERT_TRUE(s.Carica(r.numeroReg, l, st));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [hWnd] = 8"), Conta("SELECT COUNT(*) FROM [Prima Nota]"))
        << "every line stamped for the loading window";
    EXPECT_FALSE(l.nuova);
    EXPECT_EQ(l.dataReg, "01/03/2024");
    EXPECT_EQ(l.dataComp, "01/03/2024");
    EXPECT_EQ(l.numeroDoc, "15");
    EXPECT_EQ(l.protocollo, "") << "a stored 0 shows empty";
    EXPECT_EQ(l.codCausale, "01");
    EXPECT_EQ(l.dareAvereIva, "Dare");
    EXPECT_EQ(l.contoIva, "0107001 IVA su acquisti");
    EXPECT_EQ(l.registroIva, "01");
    EXPECT_EQ(l.tipoRegistroIva, "2");
    EXPECT_EQ(st.tipoRegistroIvaLinee, "2");
    ASSERT_EQ(l.movimenti.size(), 2u) << "the transfer lines are not rows";
    EXPECT_EQ(l.movimenti[0].mid(0, 7), (QStringList{"0201001", "", "Merci conto acquisti", "", "01", "100", "Merci | reparto 2"}));
    EXPECT_EQ(l.movimenti[1].mid(0, 8),
              (QStringList{"", "0105003", "Clienti Italia 100%", "000123", "01", "122", "Fattura 15", "C"}));
    EXPECT_EQ(l.movimenti[1][15], "20000001");
    EXPECT_EQ(l.movimenti[1][8], "  0       ") << "the flags string untrimmed";
    ASSERT_EQ(l.iva.size(), 1u);
    EXPECT_EQ(l.iva[0].mid(0, 8), (QStringList{"022", "22", "100", "22", "50", "0,00", "0201001", "Merci conto acquisti"}));
    EXPECT_EQ(l.indicatoriGiroconto, (QStringList{"  0       ", "  0       "}));
    ASSERT_EQ(l.girocontiIva.size(), 1u);
    ASSERT_TRUE(l.girocontiIva[0].has_value());
    EXPECT_EQ(l.girocontiIva[0]->diConto, Currency::fromDecimalText("11"));
    EXPECT_FALSE(st.stampataIva || st.stampataGiornale);

    // The code's share changed since: saved as loaded, the transfer stays as it was.
    cn->Execute("UPDATE [Codici Iva] SET [Percentuale indetraibilità] = 100");
    l.iva[0][4] = QStringLiteral("100");
    l.indicatoreCliFor = r.indicatoreCliFor;
    l.codiceCliFor = r.codiceCliFor;
    l.totaleDocumento = r.totaleDocumento;
    l.operativitaContabile = r.operativitaContabile;
    l.tipoCausale = r.tipoCausale;
    ASSERT_TRUE(s.Salva(l, cancel));
    EXPECT_EQ(Istantanea(), salvato);
    // A row changed in the window takes today's share.
    l.girocontiIva[0].reset();
    ASSERT_TRUE(s.Salva(l, cancel));
    EXPECT_EQ(Saldo("0107001"), "0/22/22");
}

TEST_P(SalvataggioPN, CaricaIndiciConBuchiEIvaSulLatoOpposto) {
    cn->Execute("DELETE FROM [Codici Iva]");
    auto riga = [&](const char* tipo, const char* n, const char* da, const char* conto, const char* imp) {
        RigaPrimaNota x = PrimaNotaDb::Riga("00009", tipo, n, da, conto, imp, "01");
        x.Stringa10indicatori = Variant(QString::fromLatin1(*tipo ? " G0" : "  0"));
        x.CodiceIva = Variant(*tipo ? "099" : "");
        x.ImportoInValuta = x.ImportoMovimento;
        Salva(x);
    };
    riga("", "001", "D", "0101001", "10");
    riga("", "002", "A", "0101002", "4");
    riga("", "004", "A", "0101002", "6");
    riga("I", "001", "D", "0107001", "2");
    riga("I", "001", "A", "0107001", "1");
    RegistrazioneVideo l;
    StatoCaricamento st;
    ASSERT_TRUE(s.Carica("9", l, st));
    ASSERT_EQ(l.movimenti.size(), 3u) << "indices 1, 2 and 4 give three rows";
    EXPECT_EQ(l.movimenti[2][1], "0101002");
    EXPECT_EQ(l.movimenti[2][5], "6");
    ASSERT_EQ(l.iva.size(), 2u) << "a debit and a credit VAT record of one index, debit first";
    EXPECT_EQ(l.iva[0][1], "0") << "a VAT code no longer stored has rate 0";
    EXPECT_EQ(l.iva[0][5], "2,00") << "and its difference is the VAT amount";
    EXPECT_EQ(l.dareAvereIva, "Dare");
    EXPECT_EQ(l.righeIvaLatoOpposto, std::vector<int>{2});
    EXPECT_TRUE(st.stampataGiornale);
    EXPECT_FALSE(st.stampataIva);
    // Saved as it is, the credit VAT record would turn into a debit one: refused.
    const QString prima = Istantanea();
    bool cancel = false;
    EXPECT_FALSE(s.Salva(l, cancel));
    EXPECT_TRUE(cancel);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().prompt.contains("lato opposto"));
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_FALSE(s.Carica("00077", l, st)) << "no such registration";
}

TEST(SalvataggioPNStringhe, AggiornaStringa10Indicatori) {
    struct Caso { const char* dato; const char* operativita; const char* atteso; };
    for (const Caso& c : {Caso{"RG", "1", "RG1       "}, Caso{"RGX4567890", "2", "RG24567890"},
                          Caso{"", "", "          "}, Caso{"RGX45678901234", "0", "RG04567890"}}) {
        EXPECT_EQ(SalvataggioPrimaNota::AggiornaStringa10Indicatori(QString::fromLatin1(c.dato),
                                                                    QString::fromLatin1(c.operativita)),
                  QString::fromLatin1(c.atteso))
            << c.dato;
    }
}

// Records, for every message, whether a transaction was open when it was shown.
class UiConTransazione : public ScriptedUserInterface {
public:
    explicit UiConTransazione(db::ConnectionPtr c) : cn(std::move(c)) {}
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        livelli.push_back(cn->TransactionLevel());
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
    db::ConnectionPtr cn;
    std::vector<int> livelli;
};

TEST_P(SalvataggioPN, ChiudeLeScadenzePagateNellaTransazione) {
    for (int n : {1, 2})
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Importo Scadenza], "
                    "[Importo Pagato]) VALUES (?, 'CL', '000123', 500, 10)",
                    {Variant(n)});
    const auto pagamenti = [&] {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [Numero progressivo], [Riga], [Importo Pagato], [numeroRegistrazione], [Data pagamento], "
                "[Descrizione Pagamento] FROM [Scadenziario Pagamenti] ORDER BY [Numero progressivo], [Riga]",
                cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringList{T(rs.Fields(0).Value()), T(rs.Fields(1).Value()), Importo(rs.Fields(2).Value()),
                               T(rs.Fields(3).Value()), modComuniRavo::DataOVuoto(rs.Fields(4).Value()), T(rs.Fields(5).Value())}
                       .join(' ');
        return out;
    };
    const auto pagato = [&](int n) {
        return Importo(Leggi("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)}));
    };
    RegistrazioneVideo r = Acquisto();
    r.desCausale = QStringLiteral("Incasso");
    // Two closings of one due date, a zero that closes nothing, a due date that is gone.
    r.scadenzePagate = {{1, Currency::fromDecimalText("30")}, {1, Currency::fromDecimalText("20")},
                        {2, Currency()}, {99, Currency::fromDecimalText("5")}};

    // A save rolled back leaves every due date open and says nothing about them.
    if (isPostgres()) {
        cn->Execute("CREATE FUNCTION rifiuta_conto() RETURNS trigger AS $$ BEGIN "
                    "IF NEW.contoprimanota = '0999999' THEN RAISE EXCEPTION 'guasto'; END IF; RETURN NEW; END $$ "
                    "LANGUAGE plpgsql");
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION rifiuta_conto()");
    } else {
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] WHEN NEW.[ContoPrimaNota] = '0999999' "
                    "BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    }
    RegistrazioneVideo rotta = r;
    rotta.movimenti.push_back(Cella({"", "0999999", "", "", "01", "1,00"}));
    bool cancel = false;
    ASSERT_FALSE(s.Salva(rotta, cancel));
    EXPECT_TRUE(pagamenti().isEmpty());
    EXPECT_EQ(pagato(1), "10");
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('\n').toStdString();
    cn->Execute("DROP TRIGGER guasto" + QString(isPostgres() ? " ON [Prima Nota]" : ""));

    {
        UiConTransazione registro(cn);
        ASSERT_TRUE(s.Salva(r, cancel));
        ASSERT_EQ(registro.messages.size(), 1u);
        EXPECT_EQ(registro.messages[0].prompt, "Impossibile trovare la scadenza con progressivo 99");
        EXPECT_EQ(registro.messages[0].title, "Chiudi scadenza");
        EXPECT_EQ(registro.livelli, std::vector<int>{0}) << "said after the commit";
    }
    setUserInterface(&ui);
    EXPECT_EQ(pagamenti(), (QStringList{"1 1 30 00001 01/03/2024 Incasso", "1 2 20 00001 01/03/2024 Incasso"}));
    EXPECT_EQ(pagato(1), "60");
    EXPECT_EQ(pagato(2), "10");
}

// The due dates the user chose to move to the entry's document go with its save: a
// save rolled back leaves them on the old document, the one that commits moves each
// due date and its payments to the number, series and date saved.
TEST_P(SalvataggioPN, ScadenzeCollegateSpostateNellaTransazione) {
    for (int n : {1, 2}) {
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Numero Documento], "
                    "[Serie], [Data Documento]) VALUES (?, 'CL', '000123', 3, 'B', ?)",
                    {Variant(n), Variant(QDate(2024, 2, 1))});
        cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Numero Documento], [Serie], "
                    "[Data Documento]) VALUES (?, 1, 3, 'B', ?)",
                    {Variant(n), Variant(QDate(2024, 2, 1))});
    }
    const auto documenti = [&] {
        QStringList out;
        for (const char* t : {"Scadenziario", "Scadenziario Pagamenti"}) {
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT [Numero Progressivo], [Numero Documento], [Serie], [Data Documento] FROM [%1] "
                                   "ORDER BY 1").arg(QLatin1String(t)),
                    cn, db::LockType::ReadOnly);
            for (; !rs.Eof(); rs.MoveNext())
                out << QStringList{T(rs.Fields(0).Value()), T(rs.Fields(1).Value()), T(rs.Fields(2).Value()),
                                   modComuniRavo::DataOVuoto(rs.Fields(3).Value())}
                           .join(' ');
        }
        return out;
    };
    const QStringList prima = documenti();
    RegistrazioneVideo r = Acquisto();
    r.serieDoc = QStringLiteral("A");
    r.scadenzeCollegate = {1};
    r.numeroDocCollegato = 3;
    r.serieDocCollegato = QStringLiteral("B");
    r.dataDocCollegato = QDate(2024, 2, 1);

    if (isPostgres()) {
        cn->Execute("CREATE FUNCTION rifiuta_conto() RETURNS trigger AS $$ BEGIN "
                    "IF NEW.contoprimanota = '0999999' THEN RAISE EXCEPTION 'guasto'; END IF; RETURN NEW; END $$ "
                    "LANGUAGE plpgsql");
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION rifiuta_conto()");
    } else {
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Prima Nota] WHEN NEW.[ContoPrimaNota] = '0999999' "
                    "BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    }
    RegistrazioneVideo rotta = r;
    rotta.movimenti.push_back(Cella({"", "0999999", "", "", "01", "1,00"}));
    bool cancel = false;
    ASSERT_FALSE(s.Salva(rotta, cancel));
    EXPECT_EQ(documenti(), prima);
    cn->Execute("DROP TRIGGER guasto" + QString(isPostgres() ? " ON [Prima Nota]" : ""));

    ASSERT_TRUE(s.Salva(r, cancel)) << messaggi().join('\n').toStdString();
    EXPECT_EQ(documenti(), (QStringList{"1 15 A 28/02/2024", "2 3 B 01/02/2024", "1 15 A 28/02/2024",
                                        "2 3 B 01/02/2024"}));
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// A save that fails for a cause the user can act on says which (the first error, not
// what the rollback after it met), stores nothing, and the save after it works: on
// the server kind the backend ends in the middle of the save, as when it is
// terminated or the server restarts; on the file kind the disk is full.
TEST_P(SalvataggioPN, GuastoNominatoNienteSalvatoEPoiSiRiprende) {
    RegistrazioneVideo r = Acquisto();
    bool cancel = false;
    ASSERT_TRUE(s.Salva(r, cancel));
    db::CausaErrore attesa;
    if (isPostgres()) {
        cn->Execute("CREATE FUNCTION termina_sessione() RETURNS trigger AS $$ BEGIN "
                    "IF NEW.contoprimanota = '0999999' THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                    "PERFORM pg_sleep(5); END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        cn->Execute("CREATE TRIGGER termina BEFORE INSERT ON [Prima Nota] FOR EACH ROW EXECUTE FUNCTION termina_sessione()");
        attesa = db::CausaErrore::ConnessionePersa;
    } else {
        // No page left for the journal: the file may not grow, and its pages are full
        // (filled by fewer and fewer rows a statement, each failing one undone alone).
        cn->Execute(QStringLiteral("PRAGMA max_page_count = %1").arg(cn->Scalar("PRAGMA page_count").toLong()));
        int primo = 90000;
        for (const int blocco : {1000, 100, 10, 1}) {
            for (bool pieno = false; !pieno && primo < 99000;) {
                try {
                    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                "[DareAvere], [DescrizioneSupplem]) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                "FROM n WHERE i + 1 < ?) SELECT ? + i, '', '001', 'D', ? FROM n",
                                {Variant(blocco), Variant(primo), Variant(QString(30, u'x'))});
                    primo += blocco;
                } catch (const db::DbError& e) {
                    ASSERT_EQ(e.Causa(), db::CausaErrore::DiscoPieno) << e.Description().toStdString();
                    pieno = true;
                }
            }
        }
        attesa = db::CausaErrore::DiscoPieno;
    }
    const QString prima = Istantanea();
    RegistrazioneVideo g = Acquisto();
    g.numeroDoc = QStringLiteral("16");
    for (int i = 0; i < 20; ++i) {
        g.movimenti.push_back(Cella({"0101001", "", "", "", "01", "1,00"}));
        g.movimenti.push_back(Cella({"", "0999999", "", "", "01", "1,00"}));
    }
    EXPECT_FALSE(s.Salva(g, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(s.MotivoErrore.startsWith(db::FraseCausa(attesa) + QStringLiteral(" ("))) << s.MotivoErrore.toStdString();
    EXPECT_FALSE(s.MotivoErrore.contains(QLatin1String("without first beginning"))) << s.MotivoErrore.toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Istantanea(), prima);
    if (isPostgres()) cn->Execute("DROP TRIGGER termina ON [Prima Nota]");
    else cn->Execute("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] >= '90000'");
    g.numeroDoc = QStringLiteral("17");
    g.movimenti.resize(2);
    EXPECT_TRUE(s.Salva(g, cancel)) << s.MotivoErrore.toStdString();
    EXPECT_TRUE(s.MotivoErrore.isEmpty());
}

// The user cancels the wait while the server has the save's COMMIT (the relay holds
// its answer, or the backend stops with it in its socket): a save the server stored
// is said saved with its number and the window's input counts as saved; one the
// server cannot yet tell is not called unsaved, and Enter pressed again registers
// nothing twice: the save asks the server first.
TEST_P(SalvataggioPN, AnnullataDuranteIlCommitNonRegistraDueVolte) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    using A = Staffetta::Azione;
    for (const bool fermo : {false, true}) {
        SCOPED_TRACE(fermo);
        ui.messages.clear();
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        SalvataggioPrimaNota via;
        via.cn = postazione.cn;
        via.clientID = s.clientID;
        via.hWnd = s.hWnd;
        via.contoCliFor = s.contoCliFor;
        const long processo = postazione.processo;
        struct Riprendi {
            long p;
            ~Riprendi() { ::kill(pid_t(p), SIGCONT); }
        } riprendi{processo};
        staffetta.Al("COMMIT", fermo ? A::Chiama : A::TrattieniRisposta, [&] { ::kill(pid_t(processo), SIGSTOP); });
        const QString registrazioni = QStringLiteral("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] "
                                                     "WHERE [NumeroDocumento] = %1").arg(fermo ? 31 : 30);
        RegistrazioneVideo r = Acquisto();
        r.numeroDoc = fermo ? QStringLiteral("31") : QStringLiteral("30");
        bool cancel = false;
        ui.annullaAttesa = true;
        const bool salvata = via.Salva(r, cancel);
        ui.annullaAttesa = false;
        ASSERT_TRUE(staffetta.Visto());
        const QStringList mostrati = messaggi();
        if (!fermo) {
            // Stored: said so, with its number, and the input is saved.
            EXPECT_TRUE(salvata) << via.MotivoErrore.toStdString();
            ASSERT_EQ(mostrati.size(), 1) << mostrati.join('|').toStdString();
            EXPECT_TRUE(mostrati[0].startsWith(QStringLiteral("La registrazione n. %1 è stata salvata").arg(r.numeroReg)))
                << mostrati[0].toStdString();
            EXPECT_EQ(Conta(registrazioni), 1);
            continue;
        }
        // The server cannot tell yet: never "not saved".
        EXPECT_FALSE(salvata);
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(via.MotivoErrore.contains(QStringLiteral("non è stata salvata"))) << via.MotivoErrore.toStdString();
        EXPECT_TRUE(via.MotivoErrore.contains(QStringLiteral("Premere di nuovo Invio"))) << via.MotivoErrore.toStdString();
        // The backend runs again and ends one way or the other; Enter again saves it at
        // most once, and says which number holds it when it was stored.
        staffetta.Rilascia();
        ::kill(pid_t(processo), SIGCONT);
        postazione.Finito(*cn);
        const long dopo = Conta(registrazioni);
        ui.messages.clear();
        EXPECT_TRUE(via.Salva(r, cancel)) << via.MotivoErrore.toStdString();
        EXPECT_EQ(Conta(registrazioni), 1);
        if (dopo == 1) {
            ASSERT_EQ(messaggi().size(), 1);
            EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("La registrazione n. %1 risulta salvata").arg(r.numeroReg)));
        }
    }
}

// The outcome of a save the server could not tell belongs to the input sent. The
// relay holds the COMMIT on its way (never stored: the backend is then ended) or
// its answer (stored), and takes no new connection while the wait is cancelled, so
// the outcome stays unknown; then Enter is pressed on the same input or on other
// input keyed since. The old outcome is said first; the input on screen counts as
// saved only once the server holds it, and other input is written on its own.
TEST_P(SalvataggioPN, EsitoIncertoDellInputInviatoPoiAltroInput) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    using A = Staffetta::Azione;
    struct Caso {
        bool stessa, salvata;
    };
    int documento = 40;
    for (const Caso caso : {Caso{true, true}, Caso{true, false}, Caso{false, true}, Caso{false, false}}) {
        SCOPED_TRACE(testing::Message() << "stessa " << caso.stessa << ", salvata " << caso.salvata);
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        SalvataggioPrimaNota via;
        via.cn = postazione.cn;
        via.clientID = s.clientID;
        via.hWnd = s.hWnd;
        via.contoCliFor = s.contoCliFor;
        const long processo = postazione.processo;
        const auto conDocumento = [&](int n) {
            return Conta(QStringLiteral("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE "
                                        "[NumeroDocumento] = %1")
                             .arg(n));
        };
        const int docPrima = documento++, docAltro = documento++;
        RegistrazioneVideo prima = Acquisto();
        prima.numeroDoc = QString::number(docPrima);

        const Variant ultimo = cn->Scalar(QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]"));
        const long prossimo = (ultimo.isNull() ? 0 : vb::CLng(ultimo)) + 1;
        const QString numero = cinque(QString::number(prossimo));
        // The COMMIT (or its answer) held, and the relay taking no new connection from
        // then on: the cancel request and the question of the outcome find no server.
        staffetta.Al("COMMIT", caso.salvata ? A::TrattieniRisposta : A::Trattieni);
        std::thread muta([&] {
            QElapsedTimer t;
            t.start();
            while (!staffetta.Visto() && t.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            staffetta.Muta();
        });
        struct Unisci {
            std::thread& t;
            ~Unisci() {
                if (t.joinable()) t.join();
            }
        } unisci{muta};
        bool cancel = false;
        ui.messages.clear();
        ui.annullaAttesa = true;
        const bool primaSalvata = via.Salva(prima, cancel);
        ui.annullaAttesa = false;
        muta.join();
        ASSERT_TRUE(staffetta.Visto());
        ASSERT_FALSE(primaSalvata);
        EXPECT_FALSE(cancel);
        ASSERT_TRUE(via.MotivoErrore.startsWith(
            QStringLiteral("Il server del database non ha confermato se la registrazione n. %1").arg(numero)))
            << via.MotivoErrore.toStdString();
        EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('|').toStdString();

        // What the server holds is now settled: the answer held after a COMMIT it ran,
        // or a COMMIT that never came to a backend ended meanwhile.
        QElapsedTimer t;
        t.start();
        if (caso.salvata) {
            while (conDocumento(docPrima) == 0 && t.elapsed() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            cn->Scalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(processo));
            while (t.elapsed() < 5000 &&
                   Conta(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(processo)) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(conDocumento(docPrima), caso.salvata ? 1 : 0);
        staffetta.Rilascia();

        RegistrazioneVideo seconda = prima; // as the window shows it after the failed save
        if (!caso.stessa) {
            // Pulisci, another invoice keyed: the same number is proposed on screen.
            seconda = Acquisto();
            seconda.numeroDoc = QString::number(docAltro);
            seconda.codiceCliFor = Variant(124);
        }
        ui.messages.clear();
        ASSERT_TRUE(via.Salva(seconda, cancel)) << via.MotivoErrore.toStdString();
        QStringList esiti;
        for (const QString& m : messaggi())
            if (m.startsWith(QStringLiteral("La registrazione n."))) esiti << m;
        const QString salvata = QStringLiteral("La registrazione n. %1 risulta salvata").arg(numero);
        const QString nonSalvata = QStringLiteral("La registrazione n. %1 non risulta salvata").arg(numero);
        if (caso.stessa) {
            // Never registered twice; one the server never stored is registered now.
            EXPECT_EQ(conDocumento(docPrima), 1);
            EXPECT_EQ(seconda.numeroReg, numero);
            if (caso.salvata) {
                ASSERT_EQ(esiti.size(), 1) << esiti.join('|').toStdString();
                EXPECT_TRUE(esiti[0].startsWith(salvata)) << esiti[0].toStdString();
            } else {
                EXPECT_TRUE(esiti.isEmpty()) << esiti.join('|').toStdString();
            }
            continue;
        }
        // The earlier input's outcome said, then the input on screen written on its own.
        ASSERT_EQ(esiti.size(), 1) << esiti.join('|').toStdString();
        EXPECT_TRUE(esiti[0].startsWith(caso.salvata ? salvata : nonSalvata)) << esiti[0].toStdString();
        EXPECT_EQ(conDocumento(docPrima), caso.salvata ? 1 : 0);
        EXPECT_EQ(conDocumento(docAltro), 1);
        EXPECT_EQ(seconda.numeroReg, caso.salvata ? cinque(QString::number(prossimo + 1)) : numero);
        // The number given back holds the input on screen, and only it.
        EXPECT_FALSE(Linee(seconda.numeroReg).isEmpty());
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND "
                                       "[NumeroDocumento] <> %1")
                            .arg(docAltro),
                        {Variant(seconda.numeroReg)}),
                  0);
    }
}

RAVO_BOTH_KINDS(SalvataggioPN);

} // namespace
