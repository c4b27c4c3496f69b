// The ledger inquiry view on both kinds, through a recorder of the window's grid
// and balance box: the rows of a small cash ledger cell by cell with their
// colours, the balance box, the counter-entries of a VAT and of an accounting
// line, the stop at the first check, and the bounds of the period.
#include "ControlloTesto.h"
#include "DbTest.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "ledger/clsSaldiContabili.h"
#include "ledger/clsVisualizzaMastrini.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <functional>
#include <map>

using namespace ravo;

namespace {

constexpr quint32 kNessuno = 0xFFFFFFFF;

struct Riga {
    QStringList celle;
    quint32 sfondo = kNessuno;
    quint32 testo = kNessuno;
};

class GrigliaRegistrata : public modRavoServer::Griglia {
public:
    std::vector<Riga> righe{Riga{}};   // row 0: the heading
    int aggiornamenti = 0;
    int eventi = 0;
    std::function<void()> suEventi;

    void AddItem(const QStringList& celle, int indice) override {
        EXPECT_EQ(celle.size(), 20);
        EXPECT_GE(indice, 1);
        EXPECT_LE(indice, int(righe.size()));
        righe.insert(righe.begin() + std::min<size_t>(size_t(indice), righe.size()), Riga{celle});
    }
    int Cols() const override { return 20; }
    void Cell(int impostazione, int r1, int c1, int r2, int c2, quint32 valore) override {
        EXPECT_EQ(c1, 1);
        EXPECT_EQ(c2, 19);
        for (int r = r1; r <= r2; ++r) {
            if (impostazione == flexcpBackColor) righe.at(size_t(r)).sfondo = valore;
            else if (impostazione == flexcpForeColor) righe.at(size_t(r)).testo = valore;
            else ADD_FAILURE() << "setting " << impostazione;
        }
    }
    void Refresh() override { ++aggiornamenti; }
    void DoEvents() override {
        ++eventi;
        if (suEventi) suEventi();
    }
};

class FinestraRegistrata : public FormVisualizzaMastrini {
public:
    GrigliaRegistrata griglia;
    std::map<QString, test::ControlloTesto> caselle;
    modRavoServer::Griglia& vsMovimenti() override { return griglia; }
    modRavoServer::Controllo& Casella(const QString& nome) override {
        static const QStringList nomi{"txtTotaleDare", "txtTotaleAvere", "txtSaldo", "txtSaldoDA", "txtSaldoSelezione",
                                      "txtSaldoSelezioneDA", "txtSaldoAttuale", "txtSaldoAttualeDA"};
        EXPECT_TRUE(nomi.contains(nome)) << nome.toStdString();
        return caselle[nome];
    }
    // The eight boxes in the order of the balance box.
    QString Box() {
        QStringList t;
        for (const char* n : {"txtTotaleDare", "txtTotaleAvere", "txtSaldo", "txtSaldoDA", "txtSaldoSelezione",
                              "txtSaldoSelezioneDA", "txtSaldoAttuale", "txtSaldoAttualeDA"})
            t << caselle[QString::fromLatin1(n)].testo;
        return t.join(QLatin1Char(' '));
    }
};

QString Celle(const Riga& r) { return r.celle.join(QLatin1Char('|')); }

class VisualizzaMastrini : public test::DbTest {
protected:
    clsVisualizzaMastrini vista;
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    FinestraRegistrata finestra;
    qint16 decimali = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        vista.cn = saldi.cn = prog.cn = cn;
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Progressivi Azienda Ravo"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000007'");
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('98', '01', '001', 'Cassa prova'), ('98', '02', '001', 'Ricavi prova'), "
                    "('98', '03', '001', 'Iva prova'), ('98', '04', '001', 'Clienti prova')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES "
                    "('Y1', 'Versamento'), ('Y2', 'Fattura | vendita')");
        cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta]) VALUES "
                    "('ZZ', 'Prova', 'ZZS')");
        // Compacted on 31/12/2023 with an opening of 100 on the cash account.
        cn->Execute("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)",
                    {Variant(vb::DateSerial(2023, 12, 31))});
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES ('98', '01', '001', 100, 0, 0)");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    struct Linea {
        const char* numero;
        const char* tipo;
        const char* riga;
        const char* dareAvere;
        const char* conto;
        const char* competenza;
        const char* importo;
        const char* causale = "Y1";
        QString supplem = QString();
        const char* ind = "";
        const char* cod = "";
    };
    void Inserisci(const Linea& l) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [DataRegistrazione], [DataCompetenza], [ImportoMovimento], [CodiceCausale], "
                    "[DescrizioneSupplem], [IndClienteFornitore], [CodClienteFornitore]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(l.numero), Variant(l.tipo), Variant(l.riga), Variant(l.dareAvere), Variant(l.conto),
                     Variant(vb::CDate(Variant(l.competenza))), Variant(vb::CDate(Variant(l.competenza))),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(l.importo))), Variant(l.causale),
                     Variant(l.supplem), Variant(l.ind), Variant(l.cod)});
    }

    // A cash ledger: 150 brought forward at 01/03/2024, down to -50, back to 30, then 0
    // through a line of neither side (a credit here); a line after the period counts
    // only at today.
    void Cassa() {
        Inserisci({"00001", "", "001", "D", "9801001", "10/02/2024", "50"});
        Inserisci({"00002", "", "001", "A", "9801001", "02/03/2024", "200", "Y1", QStringLiteral("prelievo")});
        Inserisci({"00003", "", "001", "D", "9801001", "05/03/2024", "80", "Y2", QStringLiteral("a|b")});
        Inserisci({"00003", "", "001", "A", "9802001", "05/03/2024", "0.5", "Y2"});
        Inserisci({"00003", "", "002", "A", "9802001", "05/03/2024", "65.07", "Y2"});
        Inserisci({"00003", "", "003", "A", "9803001", "05/03/2024", "14.43", "Y2", QString(), "C", "000007"});
        Inserisci({"00003", "I", "001", "A", "9803001", "05/03/2024", "14.43", "Y2"});
        Inserisci({"00003", "I", "002", "A", "9803001", "05/03/2024", "1", "Y2"});
        Inserisci({"00004", "", "001", "X", "9801001", "05/03/2024", "30", "ZZZ"});
        Inserisci({"00005", "", "001", "D", "9801001", "20/04/2024", "10"});
        cn->Execute("UPDATE [Prima Nota] SET [Valuta] = 'ZZ', [ImportoInValuta] = 90, [Cambio] = 1.125, "
                    "[DataDocumento] = ?, [NumeroDocumento] = 12, [SerieDocumento] = 'B', [NumeroDiProtocollo] = 7 "
                    "WHERE [NumeroRegistrazione] = '00003'",
                    {Variant(vb::DateSerial(2024, 3, 5))});
    }
    void Carica(const Variant& da, const Variant& a, const char* conto = "9801001", bool cassa = true,
                const char* ind = "", const char* cod = "") {
        vista.VisualizzaMastrini(finestra, saldi, prog, da, a, Variant(conto), Variant(ind), Variant(cod), Variant(cassa));
    }
};

} // namespace

TEST_P(VisualizzaMastrini, RighePresentanoIlMastrinoConColoriESaldi) {
    Cassa();
    Carica(Variant("01/03/2024"), Variant("31/03/2024"));
    const auto& r = finestra.griglia.righe;
    ASSERT_EQ(r.size(), 5u);
    const char* attese[] = {
        "1|||||Saldo ultimo scarico |||||||150,00|0,00|150,00 D|||||",
        "2|00002|02/03/24|02/03/24|Y1|Versamento\tprelievo||0|0|||200,00 A|0,00|200,00|50,00 A||0,00|0,00000||001",
        "3|00003|05/03/24|05/03/24|Y2|Fattura | vendita\ta|b||7|12|B|05/03/2024|80,00 D|80,00|0,00|30,00 D|ZZS|90,00|1,12500||001",
        "4|00004|05/03/24|05/03/24|ZZZ|\t||0|0|||30,00 X|0,00|30,00|0,00 A||0,00|0,00000||001",
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Celle(r[size_t(i + 1)]).toStdString(), attese[i]) << "row " << i + 1;
    // Column 5 keeps its tab and the "|" of the texts: one cell each.
    EXPECT_EQ(r[3].celle[5], QStringLiteral("Fattura | vendita\ta|b"));
    EXPECT_EQ(r[1].sfondo, 0x80FFFFu);
    EXPECT_EQ(r[2].sfondo, 255u);           // the cash account below zero
    EXPECT_EQ(r[3].sfondo, kNessuno);       // back above zero
    EXPECT_EQ(r[4].sfondo, kNessuno);       // exactly zero is not below
    for (const Riga& x : r) EXPECT_EQ(x.testo, kNessuno);
    // Debit 100 opening + 50 + 80, credit 200 + 30; the period moved -150. The balance
    // at today counts the line of neither side in no total: 100 + 140 - 200.
    EXPECT_EQ(finestra.Box(), QStringLiteral("230,00 230,00 0,00 A 150,00 A 40,00 D"));
    EXPECT_EQ(finestra.griglia.eventi, 0);

    // The same ledger not as a cash account: no red row.
    finestra = FinestraRegistrata();
    Carica(Variant("01/03/2024"), Variant("31/03/2024"), "9801001", false);
    EXPECT_EQ(finestra.griglia.righe.at(2).sfondo, kNessuno);
}

TEST_P(VisualizzaMastrini, ContropartiteDiUnaRigaIvaEDiUnaRigaContabile) {
    Cassa();
    Carica(Variant("01/03/2024"), Variant("31/03/2024"));
    // Under the cash line of registration 00003 (grid row 3): every other line of it.
    vista.InserisciContropartiteRegistrazione(finestra, Variant(3), Variant("00003"), Variant(""), Variant("001"),
                                              Variant("D"));
    const auto& r = finestra.griglia.righe;
    ASSERT_EQ(r.size(), 10u);
    const char* contabile[] = {
        "|||||Ricavi prova|||||98.02.001|0,50 A||0,50||||||",
        "|||||Ricavi prova|||||98.02.001|65,07 A||65,07||||||",
        "|||||Iva prova|||000007|C|98.03.001|14,43 A||14,43||||||",
        "|||||Iva prova|||||98.03.001|14,43 A||14,43||||||",
        "|||||Iva prova|||||98.03.001|1,00 A||1,00||||||",
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Celle(r[size_t(4 + i)]).toStdString(), contabile[i]) << "row " << 4 + i;
        EXPECT_EQ(r[size_t(4 + i)].testo, 0xC00000u);
        EXPECT_EQ(r[size_t(4 + i)].sfondo, 0xC0FFFFu);
    }
    EXPECT_EQ(r[9].celle[1], QStringLiteral("00004"));   // the next line row moved down

    // A VAT line: the accounting lines and the other VAT lines.
    finestra = FinestraRegistrata();
    Carica(Variant("01/03/2024"), Variant("31/03/2024"));
    vista.InserisciContropartiteRegistrazione(finestra, Variant(3), Variant("00003"), Variant("I"), Variant("001"),
                                              Variant("A"));
    QStringList conti;
    for (size_t i = 4; i < finestra.griglia.righe.size() - 1; ++i)
        conti << finestra.griglia.righe[i].celle[10] + QLatin1Char(' ') + finestra.griglia.righe[i].celle[11];
    EXPECT_EQ(conti.join(QStringLiteral("; ")),
              QStringLiteral("98.02.001 0,50 A; 98.01.001 80,00 D; 98.02.001 65,07 A; 98.03.001 14,43 A; 98.03.001 1,00 A"));
}

TEST_P(VisualizzaMastrini, BreakAllaPrimaVerificaDopo28Righe) {
    for (int i = 1; i <= 40; ++i)
        Inserisci({qPrintable(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))), "", "001", "D", "9801001",
                   "10/03/2024", "1"});
    finestra.griglia.suEventi = [this] { vista.Break = true; };
    Carica(Variant("01/03/2024"), Variant("31/03/2024"));
    // The brought-forward row and 28 line rows, refreshed at rows 10 and 20 and at the end.
    EXPECT_EQ(finestra.griglia.righe.size(), 30u);
    EXPECT_EQ(finestra.griglia.eventi, 1);
    EXPECT_EQ(finestra.griglia.aggiornamenti, 3);
    EXPECT_EQ(finestra.griglia.righe.back().celle[0], QStringLiteral("29"));
    // Totals of the rows read and the balance at today of all 40 lines.
    EXPECT_EQ(finestra.Box(), QStringLiteral("128,00 0,00 128,00 D 28,00 D 140,00 D"));

    // Without a stop the load reads every line, processing events every 30 rows.
    finestra = FinestraRegistrata();
    vista.Break = false;
    Carica(Variant("01/03/2024"), Variant("31/03/2024"));
    EXPECT_EQ(finestra.griglia.righe.size(), 42u);
    EXPECT_EQ(finestra.griglia.eventi, 1);
    EXPECT_EQ(finestra.Box(), QStringLiteral("140,00 0,00 140,00 D 40,00 D 140,00 D"));
}

TEST_P(VisualizzaMastrini, LimitiDelPeriodoEPeriodoSenzaRighe) {
    Cassa();
    cn->Execute("UPDATE [Prima Nota] SET [DataRegistrazione] = NULL WHERE [NumeroRegistrazione] = '00005'");
    // No start date: from 01/01/1900, brought forward at 31/12/1899 is the compacted 100;
    // an empty end reads to 31/12/3000.
    Carica(Variant(""), Variant("__/__/____"));
    ASSERT_EQ(finestra.griglia.righe.size(), 7u);
    EXPECT_EQ(finestra.griglia.righe[6].celle[2], QStringLiteral("00.00.00")) << "a missing date";
    EXPECT_EQ(finestra.griglia.righe[1].celle[14], QStringLiteral("100,00 D"));
    EXPECT_EQ(finestra.griglia.righe[6].celle[1], QStringLiteral("00005"));
    EXPECT_EQ(finestra.Box(), QStringLiteral("240,00 230,00 10,00 D 90,00 A 40,00 D"));

    // A period without lines still shows the totals, the brought-forward balance as
    // running balance and the balance at today (the balances count the line of
    // neither side in no total).
    finestra = FinestraRegistrata();
    Carica(Variant("01/06/2024"), Variant("30/06/2024"));
    ASSERT_EQ(finestra.griglia.righe.size(), 2u);
    EXPECT_EQ(Celle(finestra.griglia.righe[1]).toStdString(), "1|||||Saldo ultimo scarico |||||||40,00|0,00|40,00 D|||||");
    EXPECT_EQ(finestra.Box(), QStringLiteral("240,00 200,00 40,00 D 0,00 A 40,00 D"));

    // A customer's ledger: only its lines on the sub-account, never compacted for it.
    finestra = FinestraRegistrata();
    Carica(Variant("01/01/2024"), Variant(""), "9803001", false, "C", "000007");
    ASSERT_EQ(finestra.griglia.righe.size(), 3u);
    EXPECT_EQ(finestra.griglia.righe[2].celle[11], QStringLiteral("14,43 A"));
    EXPECT_EQ(finestra.Box(), QStringLiteral("0,00 14,43 14,43 A 14,43 A 14,43 A"));
}

RAVO_BOTH_KINDS(VisualizzaMastrini);
