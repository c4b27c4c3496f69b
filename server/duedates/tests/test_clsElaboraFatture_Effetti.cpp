// Bill posting: which bills and lists each mode posts, on which accounts and dates,
// with what descriptions and currency; the count; a second run posting nothing; an
// entry refused on its second row leaving nothing of itself behind; a bill paid
// before its posting left alone; two workstations posting at once; the payment made
// from the bill's row or refused, and another workstation's payment of a bill a
// run holds.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "core/modFWRavo.h"
#include "duedates/clsDistinteEffetti.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "registry/clsClientiFornitori.h"
#include "setup/clsBancheAzienda.h"
#include "BarraTesti.h"
#include "GuastiDelCommit.h"
#include "Staffetta.h"
#include "db/DbError.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// One run of the portfolio or direct posting with the fixture's accounts and causals.
void ElaboraEffetti(clsElaboraFatture& ef, clsPrimaNota& pn, clsCausaliContabili& causali, clsClientiFornitori& clienti,
             clsBancheAzienda& banche, clsDistinteEffetti& distinte, clsSaldaconto& saldaconto, clsScadenze& scadenze,
             modRavoServer::BarraStato* barra, bool dataFattura, bool diretta, const char* postazione) {
    ef.ElaboraEffetti(barra, pn, causali, clienti, nullptr, banche, distinte, saldaconto, scadenze,
                      Variant(QDate(2024, 3, 1)), Variant(QDate(2024, 3, 31)), Variant(QDate(2024, 3, 31)),
                      Variant("0105003"), Variant(""), Variant("AP"), Variant("01"), Variant("0101001"),
                      Variant("0201001"), Variant("0106001"), Variant("0201002"), Variant("0201003"), dataFattura,
                      diretta, Variant(postazione), 9);
}

// The same run from another workstation, on its own connection and services.
RAVO_SECONDA_POSTAZIONE(ElaboraEffetti) {
    modFWRavo::Decimali_importi = 2;
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsBancheAzienda banche;
    clsDistinteEffetti distinte;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    ef.cn = pn.cn = causali.cn = clienti.cn = banche.cn = distinte.cn = saldaconto.cn = scadenze.cn = cn;
    ElaboraEffetti(ef, pn, causali, clienti, banche, distinte, saldaconto, scadenze, nullptr, false,
            argomenti.value(0) == "diretta", "PC2");
    return QStringLiteral("fatto");
}

// A payment of a due date from the journal on another workstation, in a transaction
// of its own: "numero|amount".
RAVO_SECONDA_POSTAZIONE(PagaEffetto) {
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    saldaconto.cn = scadenze.cn = cn;
    AvvisiDifferiti avvisi;
    cn->BeginTrans();
    const bool pagato = saldaconto.ChiudiScadenza(
        argomenti.value(0).toInt(), Currency::fromDecimalText(argomenti.value(1)), Variant(99),
        Variant(QDate(2024, 4, 2)), Variant("Incasso"), true, scadenze, Variant("PC2"), 2, avvisi);
    cn->CommitTrans();
    return pagato ? QStringLiteral("pagato") : QStringLiteral("non pagato");
}

class Effetti : public PrimaNotaDb {
protected:
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsBancheAzienda banche;
    clsDistinteEffetti distinte;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    BarraTesti barra;
    qint16 m_decimali = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ef.cn = causali.cn = clienti.cn = banche.cn = distinte.cn = saldaconto.cn = scadenze.cn = cn;
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        cn->Execute("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], "
                    "[Sottoconto Banca sbf], [Sottoconto Banca cc]) VALUES ('B1', 'A1', 'Banca Uno', '0106001', '0101002')");
        Dati();
    }
    // The bills and lists of the fixture (after Azzera: nothing posted).
    void Dati() {
        for (const char* t : {"Scadenziario", "Scadenziario Pagamenti", "Distinte", "Distinte Righe"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        struct S {
            int n;
            const char *tipo, *effetto, *documento, *scadenza, *importo, *valuta;
            double cambio;
            int contabilizzato, sospeso, unificata, distinta;
            const char* bancaPres;
        };
        const S righe[] = {
            {1, "CL", "RB", "2024-03-05", "2024-04-30", "100", "", 1, 0, 0, 0, 0, ""},
            {2, "CL", "TR", "2024-03-06", "2024-05-31", "220", "01", 1.1, 0, 0, 0, 0, ""},
            {3, "CL", "RB", "2024-03-07", "2024-04-30", "10", "", 1, 1, 0, 0, 0, ""},
            {4, "CL", "RB", "2024-03-07", "2024-04-30", "10", "", 1, 0, 1, 0, 0, ""},
            {5, "CL", "RB", "2024-03-07", "2024-04-30", "10", "", 1, 0, 0, 2, 0, ""},
            {6, "FO", "RB", "2024-03-07", "2024-04-30", "10", "", 1, 0, 0, 0, 0, ""},
            {7, "CL", "RD", "2024-03-07", "2024-04-30", "10", "", 1, 0, 0, 0, 0, ""},
            {8, "CL", "AB", "2024-03-10", "2024-06-30", "80", "", 1, 0, 0, 0, 1, ""},
            {9, "CL", "RI", "2024-02-01", "2024-04-30", "10", "", 1, 0, 0, 0, 0, ""},
            {10, "CL", "RB", "2024-03-15", "2024-04-15", "50", "", 1, 0, 0, 1, 1, ""},
            {11, "CL", "RI", "2024-03-20", "2024-04-20", "30", "", 1, 0, 0, 0, 1, "B1"},
        };
        for (const S& s : righe)
            cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Tipo di Effetto], "
                        "[Data Documento], [Data Scadenza], [Importo Scadenza], [Importo Pagato], [Codice valuta], [Cambio], "
                        "[Contabilizzato], [Sospeso], [Flag Unificata], [Distinta], [Numero Documento], [Serie], "
                        "[Codice Banca presentazione], [Codice Agenzia presentazione]) "
                        "VALUES (?, ?, '000123', ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 'A', ?, 'A1')",
                        {Variant(s.n), Variant(s.tipo), Variant(s.effetto), Variant(QDate::fromString(s.documento, Qt::ISODate)),
                         Variant(QDate::fromString(s.scadenza, Qt::ISODate)),
                         Variant(Currency::fromDecimalText(QString::fromLatin1(s.importo))), Variant(s.valuta),
                         Variant(s.cambio), Variant(qint16(s.contabilizzato)), Variant(qint16(s.sospeso)),
                         Variant(qint16(s.unificata)), Variant(qint16(s.distinta)), Variant(100 + s.n), Variant(s.bancaPres)});
        cn->Execute("INSERT INTO [Distinte] ([Numero Distinta], [Data Distinta], [Codice Banca], [Codice Agenzia], "
                    "[ImportoDistinta], [SottocontoBanca], [EffettiEmessi], [Contabilizzata]) VALUES "
                    "(1, '2024-03-20', 'B9', 'A9', 80, '0106001', 1, 0), (2, '2024-05-01', 'B1', 'A1', 50, '  ', 1, 0), "
                    "(3, '2024-02-01', 'B1', 'A1', 10, '0106001', 1, 0), (4, '2024-03-20', 'B1', 'A1', 10, '0106001', 1, 1), "
                    "(5, '2024-03-20', 'B1', 'A1', 10, '0106001', 0, 0)");
        cn->Execute("INSERT INTO [Distinte Righe] ([Numero Distinta], [Numero Progressivo]) VALUES (1, 8), (2, 10)");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    void elabora(bool dataFattura, bool diretta) {
        ElaboraEffetti(ef, pn, causali, clienti, banche, distinte, saldaconto, scadenze, &barra, dataFattura, diretta,
                       "PC1");
    }
    // "number|row|side|account|amount|currency|customer|key|description|date" of every line.
    QStringList righe() {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [NumeroRegistrazione], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], [ImportoMovimento], "
                "[Valuta], [CodClienteFornitore], [KeyScadenze], [DescrizioneSupplem], [DataRegistrazione] "
                "FROM [Prima Nota] ORDER BY 1, 2",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < 10; ++i) {
                const Variant& v = rs.Fields(i).Value();
                if (i == 4) c << Importo(v);
                else if (i == 9) c << vb::DateValue(v).date().toString("dd/MM");
                else c << T(v);
            }
            out << c.join("|");
        }
        return out;
    }
    QString stato(int n) {
        return Importo(Leggi("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)})) +
               (vb::CBool(Leggi("SELECT [Contabilizzato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)}))
                    ? "/posted" : "/open");
    }
};

// The three ways of running over one fixture.
TEST_P(Effetti, ModiDiElaborazione) {
    struct Caso {
        const char* nome;
        bool dataFattura, diretta;
        QStringList righe;
        const char* conteggio;
        QStringList distinteContabilizzate;
    };
    const Caso casi[] = {
        {"portafoglio", false, false,
         {"00001|001|A|0105003|100||000123|1|Ric.Ban al 30/04/24|31/03", "00001|002|D|0101001|100|||0|Ric.Ban al 30/04/24|31/03",
          "00002|001|A|0105003|50||000123|10|Ric.Ban al 15/04/24|31/03", "00002|002|D|0101001|50|||0|Ric.Ban al 15/04/24|31/03",
          "00003|001|A|0105003|200|01|000123|2|Tratta  al 31/05/24|31/03", "00003|002|D|0201001|200|01||0|Tratta  al 31/05/24|31/03",
          "00004|001|A|0105003|80||000123|8|Avviso  al 30/06/24|31/03", "00004|002|D|0201003|80|||0|Avviso  al 30/06/24|31/03",
          "00005|001|A|0105003|30||000123|11|R.I.D.  al 20/04/24|31/03", "00005|002|D|0201002|30|||0|R.I.D.  al 20/04/24|31/03",
          "00006|001|D|0106001|80|||0||20/03", "00006|002|A|0101001|80|||0||20/03",
          "00007|001|D|0106001|50|||0|Banca Uno|01/05", "00007|002|A|0101001|50|||0|Banca Uno|01/05"},
         "Create 7 registrazioni di prima nota.", {"1|00006", "2|00007"}},
        {"diretta", false, true,
         {"00001|001|A|0105003|50||000123|10|Ric.Ban al 15/04/24|31/03", "00001|002|D|0106001|50|||0|Ric.Ban al 15/04/24|31/03",
          "00002|001|A|0105003|80||000123|8|Avviso  al 30/06/24|31/03", "00002|002|D|0106001|80|||0|Avviso  al 30/06/24|31/03",
          "00003|001|A|0105003|30||000123|11|R.I.D.  al 20/04/24|31/03", "00003|002|D|0101002|30|||0|R.I.D.  al 20/04/24|31/03"},
         "Create 3 registrazioni di prima nota.", {}},
        {"data del documento", true, true,
         {"00001|001|A|0105003|50||000123|10|Ric.Ban al 15/04/24|15/03", "00001|002|D|0106001|50|||0|Ric.Ban al 15/04/24|15/03",
          "00002|001|A|0105003|80||000123|8|Avviso  al 30/06/24|10/03", "00002|002|D|0106001|80|||0|Avviso  al 30/06/24|10/03",
          "00003|001|A|0105003|30||000123|11|R.I.D.  al 20/04/24|20/03", "00003|002|D|0101002|30|||0|R.I.D.  al 20/04/24|20/03"},
         "Create 3 registrazioni di prima nota.", {}},
    };
    const QString prima = Istantanea();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        ui.messages.clear();
        barra.testi.clear();
        elabora(c.dataFattura, c.diretta);
        EXPECT_EQ(righe().join("\n").toStdString(), c.righe.join("\n").toStdString());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromLatin1(c.conteggio));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Elaborazione effetti"));
        EXPECT_EQ(barra.testi.last(), QStringLiteral("Elaborazione effetti completata."));
        QStringList contabilizzate;
        db::Recordset rs;
        rs.Open("SELECT [Numero Distinta], [NumeroRegistrazione] FROM [Distinte] WHERE [Numero Distinta] <> 4 "
                "AND [Contabilizzata] <> 0 ORDER BY 1", cn);
        for (; !rs.Eof(); rs.MoveNext()) contabilizzate << T(rs.Fields(0).Value()) + "|" + T(rs.Fields(1).Value());
        EXPECT_EQ(contabilizzate, c.distinteContabilizzate);
        // Posted bills: paid to their amount, flagged, one payment row each.
        for (const QString& r : c.righe) {
            const QStringList f = r.split('|');
            if (f[1] != "001" || f[7] == "0") continue;
            const int n = f[7].toInt();
            EXPECT_EQ(stato(n), Importo(Leggi("SELECT [Importo Scadenza] FROM [Scadenziario] WHERE [Numero Progressivo] = ?",
                                              {Variant(n)})) + "/posted") << n;
            EXPECT_EQ(T(Leggi("SELECT [NumeroRegistrazione] FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?",
                              {Variant(n)})), f[0]);
        }
        for (int n : {3, 4, 5, 6, 7, 9}) EXPECT_EQ(stato(n), QString(n == 3 ? "0/posted" : "0/open")) << n;
        // A second run finds nothing.
        ui.messages.clear();
        elabora(c.dataFattura, c.diretta);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun effetto da elaborare."));
        cn->RollbackTrans();
        ASSERT_EQ(Istantanea(), prima);
    }
}

// The second row of the draft's entry refused: the bank receipts before it stay
// posted, the draft has no line, no payment, no flag; the error reaches the caller.
TEST_P(Effetti, RigaRifiutataNessunaMezzaRegistrazione) {
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "ContoPrimaNota", "0201001");
    EXPECT_ANY_THROW(elabora(false, false));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 4);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 2"), 0);
    EXPECT_EQ(stato(1), QStringLiteral("100/posted"));
    EXPECT_EQ(stato(2), QStringLiteral("0/open"));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 2"), 0);
}

// A bill paid from the journal, in part or whole, before it is posted: posting it
// would set it paid to its amount and record a second payment; it is left as it
// is, the user told, and the other bills are posted.
TEST_P(Effetti, EffettoGiaPagatoNonContabilizzato) {
    const char* const pagati[] = {"40", "100"};
    const QString prima = Istantanea();
    for (const char* pagato : pagati) {
        SCOPED_TRACE(pagato);
        cn->BeginTrans();
        ui.messages.clear();
        cn->Execute("UPDATE [Scadenziario] SET [Importo Pagato] = ? WHERE [Numero Progressivo] = 1",
                    {Variant(Currency::fromDecimalText(QString::fromLatin1(pagato)))});
        elabora(false, false);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 1"), 0);
        EXPECT_EQ(stato(1), QString::fromLatin1(pagato) + "/open");
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 1"), 0);
        EXPECT_EQ(stato(2), QStringLiteral("220/posted"));
        QStringList testi;
        for (const auto& m : ui.messages) testi << m.prompt;
        EXPECT_TRUE(testi.contains(QStringLiteral("L'effetto n. 1 non è stato contabilizzato: la scadenza di 100,00 risulta "
                                                  "già pagata per %1,00 (può essere stata pagata nel frattempo da "
                                                  "un'altra postazione).")
                                       .arg(pagato)))
            << testi.join('|').toStdString();
        EXPECT_EQ(testi.last(), QStringLiteral("Create 6 registrazioni di prima nota."));
        cn->RollbackTrans();
        ASSERT_EQ(Istantanea(), prima);
    }
}

// Two workstations post at once: the first holds its run open while the second
// runs; each bill and list is posted once, paid once, with one payment row, and
// the second is told what it found posted. Without bills left to post the second
// reaches the lists while the first still holds them.
TEST_P(Effetti, DueStazioni) {
    struct Caso {
        bool diretta, soloDistinte;
        const char* avviso;   // one of the second's messages
    };
    const Caso casi[] = {
        {false, false, "L'effetto n. 10 risulta già contabilizzato (da un'altra postazione): non è stato contabilizzato "
                       "di nuovo."},
        {true, false, "L'effetto n. 10 risulta già contabilizzato (da un'altra postazione): non è stato contabilizzato "
                      "di nuovo."},
        {false, true, "La distinta effetti n. 1 risulta già contabilizzata (da un'altra postazione): non è stata "
                      "contabilizzata di nuovo."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.diretta) + std::to_string(c.soloDistinte));
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Scadenziario Pagamenti]");
        cn->Execute("UPDATE [Scadenziario] SET [Importo Pagato] = 0, [Contabilizzato] = ? WHERE [Numero Progressivo] <> 3",
                    {Variant(qint16(c.soloDistinte ? 1 : 0))});
        cn->Execute("UPDATE [Distinte] SET [Contabilizzata] = 0, [NumeroRegistrazione] = NULL WHERE [Numero Distinta] <> 4");
        Azzera();
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        elabora(false, c.diretta);
        const int registrazioni = Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]");
        ASSERT_GT(registrazioni, 0);
        SecondaPostazione b(*this, "ElaboraEffetti", {c.diretta ? "diretta" : "portafoglio"}, &ui);
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), "fatto");
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), registrazioni);
        EXPECT_TRUE(b.Messaggi().contains(QString::fromUtf8(c.avviso))) << b.Messaggi().join('|').toStdString();
        EXPECT_EQ(b.Messaggi().last(), QStringLiteral("Nessun effetto da elaborare."));
        if (!c.soloDistinte) {
            db::Recordset rs;
            rs.Open("SELECT [Numero Progressivo], [Importo Scadenza], [Importo Pagato] FROM [Scadenziario] "
                    "WHERE [Contabilizzato] <> 0 AND [Numero Progressivo] <> 3",
                    cn);
            int contabilizzati = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++contabilizzati) {
                const Variant n = rs.Fields(0).Value();
                const std::string t = T(n).toStdString();
                EXPECT_EQ(Importo(rs.Fields(2).Value()), Importo(rs.Fields(1).Value())) << t;
                EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?", {n}), 1) << t;
                EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = ?", {n}), 1) << t;
            }
            EXPECT_EQ(contabilizzati, c.diretta ? 3 : 5);
        }
        // Each list once: one debit of its amount on the bank.
        if (!c.diretta) {
            EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [ContoPrimaNota] = '0106001' AND [KeyScadenze] = 0 "
                            "AND [DareAvere] = 'D'"),
                      2);
        }
    }
}

// The payment of a posted bill is made from the bill's own row: numbered after the
// rows it has (an earlier payment taken back leaves its row), with the bill's
// document, currency and rate, the entry's number and date and the run's stamp.
TEST_P(Effetti, PagamentoDallaScadenza) {
    cn->Execute("UPDATE [Scadenziario] SET [Importo Documento] = 500, [Serie] = 'A  ' WHERE [Numero Progressivo] = 2");
    cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                "[Descrizione Pagamento]) VALUES (2, 1, 0, 'Stornato')");
    elabora(false, false);
    db::Recordset rs;
    rs.Open("SELECT [Numero Progressivo], [Riga], [Importo Pagato], [Data pagamento], [Descrizione Pagamento], "
            "[NumeroRegistrazione], [DataRegistrazione], [Tipo], [Codice Cliente], [Numero Documento], [Serie], "
            "[Data Documento], [Codice valuta], [Cambio], [Importo Documento], [clientName], [hWnd] "
            "FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] IN (1, 2) ORDER BY 1, 2",
            cn);
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList c;
        for (int i = 0; i < 17; ++i) {
            const Variant& v = rs.Fields(i).Value();
            if (v.isNull())
                c << "";
            else if (i == 2 || i == 14)
                c << Importo(v);
            else if (i == 3 || i == 6 || i == 11)
                c << vb::DateValue(v).date().toString(Qt::ISODate);
            else if (i == 13)
                c << QString::number(vb::CDbl(v));
            else
                c << T(v);
        }
        righe << c.join("|");
    }
    EXPECT_EQ(
        righe.join("\n").toStdString(),
        QStringList({"1|1|100|2024-03-31|Emiss. R.B.|00001|2024-03-31|CL|000123|101|A|2024-03-05||1|0|PC1|9",
                     "2|1|0||Stornato||||||||||0||",
                     "2|2|220|2024-03-31|Emiss. Tratte|00003|2024-03-31|CL|000123|102|A|2024-03-06|01|1.1|500|PC1|9"})
            .join("\n")
            .toStdString());
}

// A bill whose payment cannot be numbered (its rows reach the last number) is not
// posted: its entry undone whole, the user told; the other bills are posted.
TEST_P(Effetti, PagamentoSenzaNumeroNonContabilizzato) {
    cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato]) "
                "VALUES (1, 32767, 0)");
    elabora(false, false);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 1"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 1"), 1);
    EXPECT_EQ(stato(1), QStringLiteral("0/open"));
    EXPECT_EQ(stato(2), QStringLiteral("220/posted"));
    QStringList testi;
    for (const auto& m : ui.messages) testi << m.prompt;
    EXPECT_TRUE(
        testi.contains(QStringLiteral("Errore in fase di registrazione del pagamento relativo alla scadenza n. 1")))
        << testi.join('|').toStdString();
    EXPECT_EQ(testi.last(), QStringLiteral("Create 6 registrazioni di prima nota."));
}

// A bill's payment made on another workstation while a run holds the bill: it waits
// for the run's end and takes the next payment number after the run's.
TEST_P(Effetti, PagamentoDiUnAltraPostazioneDopoLaContabilizzazione) {
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    elabora(false, false);
    SecondaPostazione b(*this, "PagaEffetto", {"1", "5"}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the payment waits for the run";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "pagato");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 1 AND [Riga] = 1 "
                    "AND [NumeroRegistrazione] = '00001'"),
              1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 1 AND [Riga] = 2 "
                    "AND [NumeroRegistrazione] = '00099'"),
              1);
    EXPECT_EQ(stato(1), QStringLiteral("105/posted"));
}

// On the server kind a bill costs one round trip once the run has numbered an entry:
// the counters' lock, the claim with the server's check that the bill can be taken, the
// causal's and currency's checks, the customer's account as the selection read it with
// its check, the lines, balances, counters, the payment, the foreseen number's check
// and the COMMIT, in one flight. An effect list the same, its bank as the lists'
// selection read it. Held as the difference between a run of three new bills and lists
// and one of one, the run's own reads alike in both and at most four.
TEST_P(Effetti, UnGiroPerEffetto) {
    elabora(false, false);   // the fixture's bills and lists
    const auto nuovi = [&](int da, int a) {
        for (int n = da; n <= a; ++n)
            cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Tipo di Effetto], "
                        "[Data Documento], [Data Scadenza], [Importo Scadenza], [Importo Pagato], [Codice valuta], "
                        "[Cambio], [Contabilizzato], [Sospeso], [Flag Unificata], [Distinta], [Numero Documento], "
                        "[Serie]) VALUES (?, 'CL', '000123', 'RB', ?, ?, 10, 0, '', 1, 0, 0, 0, 0, ?, 'A')",
                        {Variant(n), Variant(QDate(2024, 3, 25)), Variant(QDate(2024, 5, 31)), Variant(n)});
        for (int n = da; n <= a; ++n)
            cn->Execute("INSERT INTO [Distinte] ([Numero Distinta], [Data Distinta], [Codice Banca], [Codice Agenzia], "
                        "[ImportoDistinta], [SottocontoBanca], [EffettiEmessi], [Contabilizzata]) "
                        "VALUES (?, '2024-03-25', 'B1', 'A1', 10, '0106001', 1, 0)",
                        {Variant(n)});
    };
    const auto giri = [&] {
        cn->InvalidateCatalog();   // the table descriptions counted among the run's own reads
        const quint64 prima = cn->GiriServer();
        elabora(false, false);
        return cn->GiriServer() - prima;
    };
    const long registrazioni = Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]");
    nuovi(101, 101);
    const quint64 una = giri();
    nuovi(102, 104);
    const quint64 tre = giri();
    for (int n = 101; n <= 104; ++n) EXPECT_EQ(stato(n), QStringLiteral("10/posted")) << n;
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] > 100"), 4);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Distinte] WHERE [Numero Distinta] > 100 AND [Contabilizzata] <> 0 "
                    "AND [NumeroRegistrazione] IS NOT NULL"),
              4);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), registrazioni + 8);
    if (cn->kind() == db::Kind::PostgreSQL) {
        EXPECT_EQ(tre - una, 2u + 2u);
        // The run's own: the table descriptions, the bills of the four kinds in one read,
        // the lists with their banks, the first entry's registration number.
        EXPECT_LE(una - 2u, 4u);
    }
}

// Bills and lists posted into a year the year change closed: told once after the run's
// report, with the earliest competence posted (a list's own date, before the bills' day).
TEST_P(Effetti, EsercizioChiuso) {
    const QDate apertura(2024, 4, 1);
    AperturaEsercizio(cn, apertura);
    elabora(false, false);
    EXPECT_EQ(vb::DateValue(Leggi("SELECT min([DataCompetenza]) FROM [Prima Nota]")).date(), QDate(2024, 3, 20));
    VerificaAvvisoDopo(ui, "Create ", QDate(2024, 3, 20), apertura);
}

RAVO_BOTH_KINDS(Effetti);

} // namespace

// What an entry takes without a read on the server kind (the customer's account as the
// selection read it, a list's bank kept from the run's earlier list) changed by another
// workstation between two entries of the run: the entry after the change is refused by
// the server, made again on what is stored now, and posted once; the entries before
// keep what they were posted with. The file kind reads both inside each entry.
TEST_P(Effetti, VariatiDaUnAltraPostazioneDuranteLaCorsa) {
    cn->Execute("INSERT INTO [Distinte] ([Numero Distinta], [Data Distinta], [Codice Banca], [Codice Agenzia], "
                "[ImportoDistinta], [SottocontoBanca], [EffettiEmessi], [Contabilizzata]) "
                "VALUES (6, '2024-03-25', 'B1', 'A1', 20, '  ', 1, 0)");
    barra.azione = [&](const QString& t) {
        if (t.endsWith(QStringLiteral(" 10 con scadenza 15/04/2024")) &&
            cn->Execute("UPDATE [Anagrafica Clienti] SET [SottocontoApparten] = '0101002' WHERE [Codice Cliente] = '000123'") == 0)
            cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                        "VALUES ('000123', 'Cliente', '0101002')");
        if (t == QStringLiteral("Elaborazione Distinta Effetti n. 2"))
            cn->Execute("UPDATE [Banche Azienda] SET [Descrizione] = 'Banca Nuova', [Sottoconto Banca sbf] = '0101002' "
                        "WHERE [Codice Banca] = 'B1' AND [Codice Agenzia] = 'A1'");
    };
    elabora(false, false);
    barra.azione = nullptr;
    const auto conto = [&](int effetto) {
        return T(Leggi("SELECT [ContoPrimaNota] FROM [Prima Nota] WHERE [KeyScadenze] = ? AND [DareAvere] = 'A'",
                       {Variant(effetto)}));
    };
    EXPECT_EQ(conto(1), QStringLiteral("0105003"));
    for (int n : {10, 2, 8, 11}) EXPECT_EQ(conto(n), QStringLiteral("0101002")) << n;
    for (int n : {1, 10, 2, 8, 11}) {
        EXPECT_EQ(stato(n), QStringLiteral("posted").prepend(Importo(Leggi(
                                "SELECT [Importo Scadenza] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)})) + "/"))
            << n;
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?", {Variant(n)}), 1) << n;
    }
    // The lists of the bank: the one before the change on its old account and name, the
    // one after on the new.
    const auto lista = [&](const char* importo) {
        return T(Leggi("SELECT [ContoPrimaNota] FROM [Prima Nota] WHERE [DareAvere] = 'D' AND [CodiceCausale] = 'AP' "
                       "AND [ImportoMovimento] = ?",
                       {Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))})) +
               "|" +
               T(Leggi("SELECT [DescrizioneSupplem] FROM [Prima Nota] WHERE [DareAvere] = 'D' AND [CodiceCausale] = 'AP' "
                       "AND [ImportoMovimento] = ?",
                       {Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))}));
    };
    EXPECT_EQ(lista("20"), QStringLiteral("0106001|Banca Uno"));
    EXPECT_EQ(lista("50"), QStringLiteral("0101002|Banca Nuova"));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Distinte] WHERE [Numero Distinta] IN (1, 2, 6) AND [Contabilizzata] <> 0"), 3);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 8);
}

// A bill's or a list's own columns, one a case, changed by another workstation after the
// run's selection read them and before the entry's transaction (as the run shows the
// entry before's progress; on the server kind by another connection): each run is held
// to a run that found the new value stored from its start, the same lines, payments,
// flags and messages. A bill changed to a kind the run does not post, suspended, unified
// or made a supplier's, a list no longer issued, is left as the selection would leave it.
TEST_P(Effetti, RigaVariataDaUnAltraPostazioneDuranteLaCorsa) {
    struct Caso {
        const char* tabella;
        int numero;
        const char* colonna;
        Variant valore;
        bool diretta;
    };
    const Caso casi[] = {
        {"Scadenziario", 10, "Codice Cliente", Variant("000124"), false},
        {"Scadenziario", 10, "Codice valuta", Variant("01"), false},
        {"Scadenziario", 10, "Cambio", Variant(1.25), false},
        {"Scadenziario", 10, "Numero Documento", Variant(999), false},
        {"Scadenziario", 10, "Serie", Variant("B"), false},
        {"Scadenziario", 10, "Data Documento", Variant(QDate(2024, 3, 25)), false},
        {"Scadenziario", 10, "Data Scadenza", Variant(QDate(2024, 4, 18)), false},
        {"Scadenziario", 10, "Importo Scadenza", Variant(Currency(55)), false},
        {"Scadenziario", 10, "Tipo di Effetto", Variant("RD"), false},
        {"Scadenziario", 10, "Tipo", Variant("FO"), false},
        {"Scadenziario", 10, "Sospeso", Variant(qint16(1)), false},
        {"Scadenziario", 10, "Flag Unificata", Variant(qint16(2)), false},
        {"Scadenziario", 11, "Codice Banca presentazione", Variant("B9"), true},
        {"Scadenziario", 11, "Codice Agenzia presentazione", Variant("A9"), true},
        {"Scadenziario", 11, "Distinta", Variant(qint16(0)), true},
        {"Distinte", 2, "Data Distinta", Variant(QDate(2024, 5, 2)), false},
        {"Distinte", 2, "Codice Banca", Variant("B9"), false},
        {"Distinte", 2, "Codice Agenzia", Variant("A9"), false},
        {"Distinte", 2, "ImportoDistinta", Variant(Currency(60)), false},
        {"Distinte", 2, "SottocontoBanca", Variant("0101009"), false},
        {"Distinte", 2, "EffettiEmessi", Variant(qint16(0)), false},
    };
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                "VALUES ('000124', 'Bianchi', '0105004')");
    const db::ConnectionPtr altra = isPostgres() ? db::Connection::OpenServer(serverParams()) : cn;
    const auto varia = [&](const db::ConnectionPtr& su, const Caso& c) {
        const QString chiave = QLatin1String(c.tabella) == QLatin1String("Distinte") ? QStringLiteral("Numero Distinta")
                                                                                     : QStringLiteral("Numero Progressivo");
        su->Execute(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%3] = ?")
                        .arg(QLatin1String(c.tabella), QLatin1String(c.colonna), chiave),
                    {c.valore, Variant(c.numero)});
    };
    const auto esito = [&] {
        QStringList out = righe();
        AccodaRighe(out, "SELECT [CodClienteFornitore], [NumeroDocumento], [SerieDocumento], [DataDocumento], [Cambio] "
                         "FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [NumRigaAVideo]");
        AccodaRighe(out, "SELECT [Numero Progressivo], [Importo Pagato], [Contabilizzato] FROM [Scadenziario] ORDER BY 1");
        AccodaRighe(out, "SELECT [Numero Progressivo], [Riga], [Importo Pagato], [NumeroRegistrazione], "
                         "[Descrizione Pagamento] FROM [Scadenziario Pagamenti] ORDER BY 1, 2");
        AccodaRighe(out, "SELECT [Numero Distinta], [Contabilizzata], [NumeroRegistrazione], [DataRegistrazione] "
                         "FROM [Distinte] ORDER BY 1");
        for (const auto& m : ui.messages) out << m.prompt;
        return out.join("\n");
    };
    const auto corsa = [&](bool diretta, const std::function<void(const QString&)>& azione) {
        ui.messages.clear();
        barra.azione = azione;
        elabora(false, diretta);
        barra.azione = nullptr;
        EXPECT_EQ(cn->TransactionLevel(), 0);
        return esito();
    };
    const auto rifai = [&] {
        Azzera();
        Dati();
    };
    QString invariato[2];
    for (const bool diretta : {false, true}) {
        rifai();
        invariato[diretta] = corsa(diretta, nullptr);
    }
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.tabella)).arg(c.numero).arg(QLatin1String(c.colonna))
                         .toStdString());
        rifai();
        varia(cn, c);
        const QString atteso = corsa(c.diretta, nullptr);
        EXPECT_NE(atteso, invariato[c.diretta]) << "the column changes nothing the posting writes";
        rifai();
        // As the entry before shows its progress: the bank receipt 1, the list 1.
        const QString prima = QLatin1String(c.tabella) == QLatin1String("Distinte")
                                  ? QStringLiteral("Elaborazione Distinta Effetti n. 1")
                                  : (c.diretta ? QStringLiteral("Elaborazione Avviso Bancario n. 8 ")
                                               : QStringLiteral("Elaborazione Ricevuta Bancaria n. 1 "));
        bool variata = false;
        const QString visto = corsa(c.diretta, [&](const QString& t) {
            if (variata || !t.startsWith(prima)) return;
            variata = true;
            varia(altra, c);
        });
        EXPECT_TRUE(variata);
        EXPECT_EQ(visto.toStdString(), atteso.toStdString());
    }
}

// A bill's entry in one flight under each fault of its COMMIT (the table of the data
// layer's tests), met at the run's second entry: an answer held is the entry saved and
// the run goes on; a COMMIT held or a backend ended before it arrived stops the run with
// its cause, nothing of that entry stored; run again, every bill and list is posted
// once, with one payment each.
TEST_P(Effetti, UnGiroPerEffettoSottoOgniGuastoDelCommit) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    for (const CasoGuastoCommit& c : CasiGuastoCommit()) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Scadenziario Pagamenti]");
        cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
        cn->Execute("UPDATE [Scadenziario] SET [Importo Pagato] = 0, [Contabilizzato] = 0 WHERE [Numero Progressivo] <> 3");
        cn->Execute("UPDATE [Distinte] SET [Contabilizzata] = 0, [NumeroRegistrazione] = NULL WHERE [Numero Distinta] <> 4");
        Azzera();
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        const db::ConnectionPtr via = postazione.cn;
        clsElaboraFatture ef2;
        clsPrimaNota pn2;
        clsCausaliContabili causali2;
        clsClientiFornitori clienti2;
        clsBancheAzienda banche2;
        clsDistinteEffetti distinte2;
        clsSaldaconto saldaconto2;
        clsScadenze scadenze2;
        ef2.cn = pn2.cn = causali2.cn = clienti2.cn = banche2.cn = distinte2.cn = saldaconto2.cn = scadenze2.cn = via;
        BarraTesti barra2;
        barra2.azione = [&](const QString& t) {
            if (!t.endsWith(QStringLiteral(" 10 con scadenza 15/04/2024"))) return;
            postazione.Arma(c, *cn, ui);
        };
        ui.messages.clear();
        bool fermata = false;
        try {
            ElaboraEffetti(ef2, pn2, causali2, clienti2, banche2, distinte2, saldaconto2, scadenze2, &barra2, false, false,
                           "PC1");
        } catch (const db::DbError& e) {
            fermata = true;
            EXPECT_NE(c.atteso, db::EsitoSalvataggio::Salvato) << e.Description().toStdString();
            EXPECT_EQ(e.Causa(), c.causa) << e.Description().toStdString();
        }
        ui.annullaAttesa = false;
        ui.duranteAttesa = nullptr;
        barra2.azione = nullptr;
        EXPECT_TRUE(staffetta.Visto());
        EXPECT_EQ(via->TransactionLevel(), 0);
        staffetta.Rilascia();
        postazione.Finito(*cn);
        if (c.atteso == db::EsitoSalvataggio::Salvato) {
            EXPECT_FALSE(fermata);
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Create 7 registrazioni di prima nota."));
            EXPECT_EQ(stato(10), QStringLiteral("50/posted"));
        } else {
            EXPECT_TRUE(fermata);
            EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
            EXPECT_EQ(stato(10), QStringLiteral("0/open"));
            EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 10"), 0);
            // Run again: what the first run left is posted now.
            ElaboraEffetti(ef2, pn2, causali2, clienti2, banche2, distinte2, saldaconto2, scadenze2, nullptr, false, false,
                           "PC1");
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Create 6 registrazioni di prima nota."));
        }
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 7);
        for (int n : {1, 10, 2, 8, 11}) {
            EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = ?", {Variant(n)}), 1) << n;
            EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?", {Variant(n)}), 1)
                << n;
        }
        EXPECT_EQ(Conta("SELECT count(*) FROM [Distinte] WHERE [Numero Distinta] IN (1, 2) AND [Contabilizzata] <> 0 "
                        "AND [NumeroRegistrazione] IS NOT NULL"),
                  2);
    }
}
