// Two workstations paying one due date from the journal at once: the second save
// reads what is left under the due date's lock, so the due date is never paid
// beyond its amount and a refused save stores nothing of its registration.
#include "journalsave/SalvataggioPrimaNota.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "SecondaPostazione.h"
#include "core/modFWRavo.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// A collection from customer 000123 that pays `importo` on due date `scadenza`.
RegistrazioneVideo Incasso(qint32 scadenza, const QString& importo) {
    RegistrazioneVideo r;
    r.nuova = true;
    r.dataReg = QStringLiteral("01/03/2024");
    r.dataComp = QStringLiteral("__/__/____");
    r.competenzaIva = QStringLiteral("__/__/____");
    r.dataDoc = QStringLiteral("01/03/2024");
    r.codCausale = QStringLiteral("01");
    r.desCausale = QStringLiteral("Incasso");
    r.cambio = QStringLiteral("1");
    r.tipoRegistroIva = QStringLiteral("0");
    r.operativitaContabile = QStringLiteral("0");
    const auto cella = [](std::initializer_list<QString> c) {
        QStringList l(c);
        while (l.size() < 16) l << QString();
        return l;
    };
    const QString riga = QString(importo).remove(u'-');
    r.movimenti = {cella({"0106001", "", "Banca", "", "01", riga, "Incasso"}),
                   cella({"", "0105003", "Rossi", "000123", "01", riga, "Incasso", "C"})};
    r.scadenzePagate = {{scadenza, Currency::fromDecimalText(QString(importo).remove(u'.').replace(u',', u'.'))}};
    return r;
}

// Saves the collection through the journal window's save on connection c.
bool SalvaIncasso(const db::ConnectionPtr& c, qint32 scadenza, const QString& importo) {
    modFWRavo::Decimali_importi = 2;
    SalvataggioPrimaNota s;
    s.cn = c;
    s.clientID = Variant(QStringLiteral("PC2"));
    s.hWnd = 9;
    s.contoCliFor = [](const QString& conto) { return conto.startsWith(QLatin1String("0105")); };
    RegistrazioneVideo r = Incasso(scadenza, importo);
    bool cancel = false;
    return s.Salva(r, cancel);
}

RAVO_SECONDA_POSTAZIONE(PagaScadenza) {
    return SalvaIncasso(cn, argomenti.value(0).toInt(), argomenti.value(1)) ? QStringLiteral("salvata")
                                                                           : QStringLiteral("rifiutata");
}

class PagamentoDueStazioni : public PrimaNotaDb {
protected:
    qint16 m_decimali = 2;
    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimali = modFWRavo::Decimali_importi;
        cn->SetBusyTimeout(30000);
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    void Scadenza(const char* tipo, const char* importo) {
        cn->Execute("DELETE FROM [Scadenziario]");
        cn->Execute("DELETE FROM [Scadenziario Pagamenti]");
        Azzera();
        cn->Execute(QString("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                            "[Importo Scadenza], [Importo Pagato], [Data Scadenza]) VALUES (1, '%1', '000123', %2, 0, "
                            "'2024-03-31')")
                        .arg(tipo, importo));
    }
};

// The first workstation holds its save open (its transaction not yet committed)
// while the second saves a payment of the same due date; then the first commits.
TEST_P(PagamentoDueStazioni, IlResiduoRiLettoSottoIlBlocco) {
    struct Caso {
        const char* primo;
        const char* secondo;
        const char* esitoSecondo;
        const char* pagato;
        int righe;   // payment rows, one per saved registration
        const char* rifiuto = "";
    };
    const Caso casi[] = {
        // the whole residual from both
        {"1000,00", "1000,00", "rifiutata", "1000", 1, "Il pagamento di 1.000,00 della scadenza n. 1 supera il residuo da pagare di 0,00 "},
        {"500,00", "500,00", "salvata", "1000", 2},       // half from each
        // together beyond the residual
        {"600,00", "600,00", "rifiutata", "600", 1, "Il pagamento di 600,00 della scadenza n. 1 supera il residuo da pagare di 400,00 "},
        {"0,01", "999,99", "salvata", "1000", 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.primo + std::string(" + ") + c.secondo);
        Scadenza("CL", "1000");
        cn->BeginTrans();
        ASSERT_TRUE(SalvaIncasso(cn, 1, QString::fromLatin1(c.primo)));
        SecondaPostazione b(*this, "PagaScadenza", {"1", QString::fromLatin1(c.secondo)}, &ui);
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), QString::fromLatin1(c.esitoSecondo));
        if (QLatin1String(c.esitoSecondo) == QLatin1String("rifiutata")) {
            ASSERT_FALSE(b.Messaggi().isEmpty());
            EXPECT_TRUE(b.Messaggi().back().startsWith(QString::fromUtf8(c.rifiuto)))
                << b.Messaggi().join('|').toStdString();
            EXPECT_TRUE(b.Messaggi().back().endsWith("Impossibile memorizzare variazioni."));
        }
        EXPECT_EQ(Importo(Leggi("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = 1")),
                  QString::fromLatin1(c.pagato));
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Scadenziario Pagamenti]"), c.righe);
        EXPECT_EQ(Conta("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), c.righe)
            << "a refused payment stores nothing of its registration";
        EXPECT_EQ(Importo(Leggi("SELECT coalesce(sum([Importo Pagato]), 0) FROM [Scadenziario Pagamenti]")),
                  QString::fromLatin1(c.pagato));
    }
}

// Without anyone else: a payment beyond what is left is refused, also on a
// supplier's due date (stored negative); one within it is saved.
TEST_P(PagamentoDueStazioni, OltreIlResiduoDaSolo) {
    struct Caso {
        const char* tipo;
        const char* importo;
        const char* pagamento;
        bool salvata;
    };
    const Caso casi[] = {
        {"CL", "1000", "1000,01", false}, {"CL", "1000", "1000,00", true},
        {"FO", "-1000", "-1000,01", false}, {"FO", "-1000", "-400,00", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo + std::string(" ") + c.pagamento);
        Scadenza(c.tipo, c.importo);
        ui.messages.clear();
        EXPECT_EQ(SalvaIncasso(cn, 1, QString::fromLatin1(c.pagamento)), c.salvata);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]") > 0, c.salvata);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Scadenziario Pagamenti]"), c.salvata ? 1 : 0);
        if (!c.salvata) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_TRUE(ui.messages[0].prompt.contains("supera il residuo da pagare")) << ui.messages[0].prompt.toStdString();
        }
    }
}

RAVO_BOTH_KINDS(PagamentoDueStazioni);

} // namespace
