// What the import asks and tells the user about a document, on both kinds: nothing
// opens while the caller has a transaction open on the company connection (the
// transcoding window, the start date of a simplified document's payment terms, the
// messages of odd terms), and a message seen in a try is not shown again when the
// document is made again after its settings changed.
#include "ImportFixture.h"
#include "InterfacciaConAzione.h"
#include "runtime/VbRuntime.h"
#include "ui/DataDiversaPrompt.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace import_domande {
namespace {

class ImportDomande : public ImportRCDb {
protected:
    void SetUp() override {
        ImportRCDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], "
                    "[Numero Rate], [Numero Giorni Inizio Scadenza], [Flag Inizio Scadenza], [Flag prima rata]) VALUES "
                    "('DD1', 'Da una data', 'RB', 1, 30, 'DD', 'NO'), "
                    "('ZZ1', 'Inizio sconosciuto', 'RB', 1, 30, 'ZZ', 'NO'), "
                    "('ZZ2', 'Inizio sconosciuto bis', 'RB', 1, 60, 'ZZ', 'NO'), "
                    "('IV1', 'Iva alla prima, una rata', 'RB', 1, 30, 'DF', 'IV'), "
                    "('IV2', 'Iva alla prima, una rata bis', 'RB', 1, 60, 'DF', 'IV')");
    }
    void Pagamento(const char* codice) {
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = ? WHERE [Codice Cliente] = '000001'",
                    {Variant(QString::fromLatin1(codice))});
    }
    enum Tipo { Ordinaria, Semplificata, ReverseCharge };
    // Document n. 1 of the seller 01234567890; with `finestra` two lines with codes
    // the transcodings lack (A, B).
    static FatturaDiProva Documento(Tipo tipo, bool finestra) {
        FatturaDiProva f;
        f.numero = "1";
        if (tipo == Semplificata) {
            f.semplificata = true;
            f.tipo = "TD07";
        }
        if (tipo == ReverseCharge) {
            f.riepiloghi[0].imposta = f.riepiloghi[0].aliquota = f.linee[0].aliquota = "0.00";
            f.riepiloghi[0].natura = f.linee[0].natura = "N6.7";
            f.riepiloghi[0].esigibilita.clear();
            f.totale = "100.00";
        }
        if (finestra) {
            f.linee = {LineaFE{}, LineaFE{}};
            f.linee[0].contropartita = "A";
            f.linee[1].contropartita = "B";
            f.linee[0].prezzoTotale = f.linee[1].prezzoTotale = "50.00";
            for (LineaFE& l : f.linee) {
                l.aliquota = f.riepiloghi[0].aliquota;
                l.natura = f.riepiloghi[0].natura;
            }
        }
        return f;
    }
    bool ImportaTipo(Tipo tipo, const FatturaDiProva& f, const ServiziImportRevChargeFE& s, LogImportFE& log,
                     qint32& numero) {
        if (tipo == ReverseCharge)
            return importFE.ImportFatturaPAPRPrimaNotaRevCharge(nullptr, File(f), "31/03/2019", s, log, numero,
                                                                Variant("PC1"), 7);
        if (tipo == Semplificata)
            return importFE.ImportFatturaPRSPrimaNota(nullptr, File(f), QString(), s, log, numero, Variant("PC1"), 7);
        return importFE.ImportFatturaPAPRPrimaNota(nullptr, File(f), QString(), s, log, numero, Variant("PC1"), 7);
    }
    int Mostrati(const QString& testo) {
        int n = 0;
        for (const auto& m : ui.messages) n += m.prompt == testo ? 1 : 0;
        return n;
    }
};

const QString kNonGestito = QStringLiteral("Condizione di pagamento ZZ1: inizio scadenza non gestito.");
const QString kDueRate = QStringLiteral("Calcolo delle scadenze incompleto, il pagamento deve avere almeno 2 rate!");

// With the caller's transaction open the document's window, prompt or box does not
// open: a question refuses the document with its line (nothing written, the caller's
// transaction still open), a message goes to the log in its box's place. The same
// document without the transaction shows it, so each case reaches what it says.
TEST_P(ImportDomande, NullaSiApreConUnaTransazioneAperta) {
    struct Caso {
        const char* nome;
        Tipo tipo;
        const char* pagamento;   // the supplier's terms ("" none)
        bool finestra;           // lines with a code the transcodings lack
        QString riga;            // the log's line with the transaction open
        bool importata;          // with the transaction open
        QString messaggio;       // the box without it ("" none)
        int date;                // start dates asked without it
    };
    const QString aperta = ": con una transazione aperta non è possibile ";
    const Caso casi[] = {
        {"ordinaria, finestra delle trascodifiche", Ordinaria, "", true,
         "- Elaborazione annullata, la fattura n. 1 ha codici senza trascodifica (A, B)" + aperta +
             "aprire la finestra delle trascodifiche.",
         false, "", 0},
        {"reverse charge, finestra delle trascodifiche", ReverseCharge, "", true,
         "- Elaborazione annullata, la fattura n. 1 ha codici senza trascodifica (A, B)" + aperta +
             "aprire la finestra delle trascodifiche.",
         false, "", 0},
        {"semplificata, data di inizio delle scadenze", Semplificata, "DD1", false,
         "- Elaborazione annullata, la condizione di pagamento DD1 della fattura n. 1 chiede la data di inizio delle "
         "scadenze" + aperta + "chiederla.",
         false, "", 1},
        {"semplificata, inizio scadenza non gestito", Semplificata, "ZZ1", false,
         "- Attenzione per la fattura n. 1: " + kNonGestito, true, kNonGestito, 0},
        {"semplificata, almeno 2 rate", Semplificata, "IV1", false, "- Attenzione per la fattura n. 1: " + kDueRate,
         true, kDueRate, 0},
    };
    ScriptedDataDiversaPrompt prompt;
    for (const Caso& c : casi) {
        for (const bool transazione : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (transazione ? ", transazione aperta" : ", nessuna transazione"));
            for (const char* t : {"Prima Nota", "Scadenziario", "Trascodifiche", "Progressivi Numerazione Ravo"})
                cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
            // The seller known as a customer too: the reverse-charge document creates nothing.
            cn->Execute("DELETE FROM [Anagrafica Clienti]");
            cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                        "[SottocontoApparten], [Codice Nazione]) VALUES ('000007', 'Fornitore Spa', '01234567890', "
                        "'0501001', (SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'))");
            Pagamento(c.pagamento);
            const FatturaDiProva f = Documento(c.tipo, c.finestra);
            ServiziImportRevChargeFE s = ServiziRC();
            s.sottocontiControparteTmp = c.finestra;
            QList<int> finestre;   // the transaction level each window opened at
            s.finestraTrascodifiche = [&](const QString&, const QString&, const QStringList&) {
                finestre << cn->TransactionLevel();
            };
            prompt.answer(QDate(2019, 5, 1));
            prompt.chiesta = prompt.chiestaInTransazione = 0;
            ui.messages.clear();
            ui.questionsInTransaction.clear();
            if (transazione) cn->BeginTrans();
            const QString prima = Istantanea();
            LogImportFE log;
            qint32 numero = 0;
            const bool fatto = ImportaTipo(c.tipo, f, s, log, numero);
            const QString righe = log.righe.join(u'\n');
            EXPECT_EQ(ui.questionsInTransaction, QStringList());
            EXPECT_EQ(prompt.chiestaInTransazione, 0);
            for (const auto& m : ui.messages) EXPECT_EQ(m.transactionLevel, 0) << m.prompt.toStdString();
            if (transazione) {
                EXPECT_EQ(fatto, c.importata) << righe.toStdString();
                EXPECT_TRUE(log.righe.contains(c.riga)) << righe.toStdString();
                EXPECT_EQ(finestre, QList<int>());
                EXPECT_EQ(prompt.chiesta, 0);
                EXPECT_EQ(ui.messages.size(), 0u);
                if (!c.importata) {
                    EXPECT_EQ(Istantanea(), prima);
                }
                EXPECT_EQ(cn->TransactionLevel(), 1);
                cn->RollbackTrans();
            } else {
                EXPECT_TRUE(fatto) << righe.toStdString();
                EXPECT_FALSE(log.righe.contains(c.riga)) << righe.toStdString();
                EXPECT_EQ(finestre, c.finestra ? QList<int>{0} : QList<int>());
                EXPECT_EQ(prompt.chiesta, c.date);
                EXPECT_EQ(Mostrati(c.messaggio), c.messaggio.isEmpty() ? 0 : 1);
            }
            EXPECT_EQ(cn->TransactionLevel(), 0);
            while (prompt.Chiedi()) {
            }
        }
    }
}

// A document refused with the caller's transaction open after its new seller was
// made: the seller stays, once, with its creation line, as it stays when a document
// is refused after the creation without a transaction; nothing else is written, and
// the caller's commit or rollback decides. Made again once committed, the document
// takes that seller: none is made twice.
TEST_P(ImportDomande, VenditoreNuovoRestaNelRifiuto) {
    struct Caso {
        const char* nome;
        Tipo tipo;
        bool finestra;
        const char* pagamento;   // the new supplier's terms
        bool cliente;            // the seller made a customer too
    };
    const Caso casi[] = {
        {"ordinaria, finestra delle trascodifiche", Ordinaria, true, "", false},
        {"reverse charge, finestra delle trascodifiche", ReverseCharge, true, "", true},
        {"semplificata, data di inizio delle scadenze", Semplificata, false, "DD1", false},
    };
    const auto creato = [](const char* chi) {
        return QStringLiteral("- Creato il nuovo %1 con codice '000001' con i dati minimi, verificare e completare i dati "
                              "anagrafici.")
            .arg(QString::fromLatin1(chi));
    };
    const auto venditori = [&](const char* archivio) {
        return Conta(QStringLiteral("SELECT count(*) FROM [%1] WHERE [Partita Iva] = '01234567890'")
                         .arg(QString::fromLatin1(archivio)));
    };
    ScriptedDataDiversaPrompt prompt;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Prima Nota", "Scadenziario", "Trascodifiche", "Progressivi Numerazione Ravo",
                              "Anagrafica Fornitori", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        const FatturaDiProva f = Documento(c.tipo, c.finestra);
        ServiziImportRevChargeFE s = ServiziRC();
        s.sottocontiControparteTmp = c.finestra;
        s.codicePagamentoTmp = QString::fromLatin1(c.pagamento);
        int finestre = 0;
        s.finestraTrascodifiche = [&](const QString&, const QString&, const QStringList&) { ++finestre; };
        prompt.answer(QDate(2019, 5, 1));
        cn->BeginTrans();
        LogImportFE log;
        qint32 numero = 0;
        EXPECT_FALSE(ImportaTipo(c.tipo, f, s, log, numero));
        const QString righe = log.righe.join(u'\n');
        QStringList creati{creato("fornitore")};
        if (c.cliente) creati << creato("cliente");
        EXPECT_EQ(log.righe.filter(QStringLiteral("Creato il nuovo")), creati) << righe.toStdString();
        EXPECT_EQ(log.righe.filter(QStringLiteral("Elaborazione annullata")).size(), 1) << righe.toStdString();
        EXPECT_EQ(venditori("Anagrafica Fornitori"), 1);
        EXPECT_EQ(venditori("Anagrafica Clienti"), c.cliente ? 1 : 0);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 0);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 0);
        EXPECT_EQ(finestre, 0);
        ASSERT_EQ(cn->TransactionLevel(), 1);
        cn->CommitTrans();

        LogImportFE rifatto;
        EXPECT_TRUE(ImportaTipo(c.tipo, f, s, rifatto, numero)) << rifatto.righe.join(u'\n').toStdString();
        EXPECT_EQ(rifatto.righe.filter(QStringLiteral("Creato il nuovo")), QStringList());
        EXPECT_EQ(venditori("Anagrafica Fornitori"), 1);
        EXPECT_EQ(venditori("Anagrafica Clienti"), c.cliente ? 1 : 0);
        EXPECT_EQ(finestre, c.finestra ? 1 : 0);
        EXPECT_GT(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodClienteFornitore] = '000001'"), 0);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodClienteFornitore] NOT IN ('', '000001')"), 0);
        EXPECT_EQ(cn->TransactionLevel(), 0);
        while (prompt.Chiedi()) {
        }
    }
}

// A document made again after a setting it stands on changed in its registration's
// check: the message of its terms the user saw in the first try is not shown again,
// and the registration is made all the same. Terms changed meanwhile by another
// workstation are another cause: their message shows again, even with the same text.
TEST_P(ImportDomande, AvvisoVistoNonRipetutoNelRifacimento) {
    const db::ConnectionPtr altra = openAgain();
    const auto codiceIva = [&](const char* codice) {
        altra->Execute("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? WHERE [Nome riferimento] = "
                       "'Import documento FE - Codice IVA 1'",
                       {Variant(QString::fromLatin1(codice))});
    };
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('V22', 22, 'Iva 22% bis')");
    // The other workstation's change while the first try's box is open.
    InterfacciaConAzione caselle;
    struct Caso {
        const char* nome;
        const char* pagamento;
        const char* poi;   // the supplier's terms set by the other workstation during the first box ("" none)
        QStringList mostrati;
    };
    const Caso casi[] = {
        {"inizio scadenza non gestito", "ZZ1", "", {kNonGestito}},
        {"almeno 2 rate", "IV1", "", {kDueRate}},
        {"inizio non gestito, pagamento variato", "ZZ1", "ZZ2",
         {kNonGestito, QStringLiteral("Condizione di pagamento ZZ2: inizio scadenza non gestito.")}},
        {"almeno 2 rate, pagamento variato", "IV1", "IV2", {kDueRate, kDueRate}},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Prima Nota", "Scadenziario"}) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        Pagamento(c.pagamento);
        codiceIva("22");
        ServiziImportFE s = Servizi();
        const auto importa = [&](const FatturaDiProva& doc, LogImportFE& log, qint32& numero) {
            return importFE.ImportFatturaPRSPrimaNota(nullptr, File(doc), QString(), s, log, numero, Variant("PC1"), 7);
        };
        // The run reads its settings at its first document.
        InizioElaborazione();
        s.letture = letture;
        FatturaDiProva primo, f;
        primo.semplificata = f.semplificata = true;
        primo.tipo = f.tipo = "TD07";
        primo.numero = QStringLiteral("FT%1").arg(++n);
        f.numero = QStringLiteral("FT%1").arg(++n);
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(importa(primo, log, numero)) << log.righe.join(u'\n').toStdString();
        codiceIva("V22");
        caselle.messages.clear();
        caselle.azione = [&](const QString&) {
            if (*c.poi)
                altra->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = ? WHERE [Codice Cliente] = '000001'",
                               {Variant(QString::fromLatin1(c.poi))});
            caselle.azione = nullptr;
        };
        LogImportFE rifatto;
        const bool fatto = importa(f, rifatto, numero);
        EXPECT_TRUE(fatto) << rifatto.righe.join(u'\n').toStdString();
        QStringList mostrati;
        for (const auto& m : caselle.messages) mostrati << m.prompt;
        EXPECT_EQ(mostrati, c.mostrati);
        // Made again on the setting stored now.
        EXPECT_EQ(Righe(numero).filter("|V22|").size(), 1) << Righe(numero).join('\n').toStdString();
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

} // namespace
RAVO_BOTH_KINDS(ImportDomande);
} // namespace import_domande
