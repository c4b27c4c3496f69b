// A posting watched for a year the year change closed: whatever shape its
// transactions take (committed, rolled back, savepoints kept or rolled back, a write
// outside any, lines written in bulk), the notice tells the earliest competence date
// committed before the open year's start, once, after the commit, and nothing when
// every line committed lies in the open year or nothing was watched.
#include "PrimaNotaFixture.h"
#include "EsercizioChiusoAtteso.h"
#include <functional>

using namespace ravo;
using namespace ravo::test;

namespace {

const QDate kApertura(2026, 1, 1);

class EsercizioChiuso : public PrimaNotaDb {
protected:
    int m_numero = 0;
    // A line of a registration of its own, accrued on `competenza`.
    RigaPrimaNota RigaDel(const QDate& competenza) {
        RigaPrimaNota r = Riga(QString::number(++m_numero).rightJustified(5, QLatin1Char('0')), "N", "001", "D",
                               "0101001", "10.00", "01");
        r.DataRegistrazione = r.DataCompetenza = Variant(competenza.toString(QStringLiteral("dd/MM/yyyy")));
        return r;
    }
    void Scrivi(const QDate& competenza) { Salva(RigaDel(competenza)); }
};

TEST_P(EsercizioChiuso, AvvisoDopoIlCommitDelleSoleRigheConfermate) {
    AperturaEsercizio(cn, kApertura);
    const QDate chiusa(2025, 12, 15), primaChiusa(2025, 12, 1), aperta(2026, 1, 15);
    struct Caso {
        const char* nome;
        std::function<void()> scrivi;
        QDate atteso;   // the competence told; none when nothing is
        bool sorvegliato = true;
    };
    auto& c = *cn;
    const Caso casi[] = {
        {"transazione confermata", [&] { c.BeginTrans(); Scrivi(chiusa); c.CommitTrans(); }, chiusa},
        {"transazione annullata", [&] { c.BeginTrans(); Scrivi(chiusa); c.RollbackTrans(); }, {}},
        {"fuori da una transazione", [&] { Scrivi(chiusa); }, chiusa},
        {"esercizio aperto", [&] { c.BeginTrans(); Scrivi(aperta); c.CommitTrans(); }, {}},
        {"savepoint annullato dentro una transazione confermata",
         [&] {
             c.BeginTrans();
             Scrivi(aperta);
             c.BeginTrans();
             Scrivi(chiusa);
             c.RollbackTrans();
             c.CommitTrans();
         },
         {}},
        {"savepoint confermato dentro una transazione confermata",
         [&] {
             c.BeginTrans();
             c.BeginTrans();
             Scrivi(chiusa);
             c.CommitTrans();
             Scrivi(aperta);
             c.CommitTrans();
         },
         chiusa},
        {"savepoint confermato dentro una transazione annullata",
         [&] {
             c.BeginTrans();
             c.BeginTrans();
             Scrivi(chiusa);
             c.CommitTrans();
             c.RollbackTrans();
         },
         {}},
        // A savepoint of the same depth after one rolled back is another: its lines count alone.
        {"un savepoint annullato, il successivo confermato",
         [&] {
             c.BeginTrans();
             c.BeginTrans();
             Scrivi(primaChiusa);
             c.RollbackTrans();
             c.BeginTrans();
             Scrivi(chiusa);
             c.CommitTrans();
             c.CommitTrans();
         },
         chiusa},
        {"righe in blocco",
         [&] {
             c.BeginTrans();
             bool cancel = false;
             ASSERT_TRUE(pn.SalvaRecordNuovi({RigaDel(aperta), RigaDel(chiusa), RigaDel(aperta)},
                                               Variant("PC1"), 1, cancel));
             c.CommitTrans();
         },
         chiusa},
        {"due transazioni: la prima competenza",
         [&] {
             c.BeginTrans();
             Scrivi(chiusa);
             c.CommitTrans();
             c.BeginTrans();
             Scrivi(primaChiusa);
             Scrivi(aperta);
             c.CommitTrans();
         },
         primaChiusa},
        // The year change's own entries: written with nothing watching.
        {"senza sorveglianza", [&] { c.BeginTrans(); Scrivi(chiusa); c.CommitTrans(); }, {},
         false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        Azzera();
        ui.messages.clear();
        std::optional<EsercizioChiusoPostato> prima;
        if (k.sorvegliato) prima.emplace(pn);
        k.scrivi();
        ASSERT_EQ(cn->TransactionLevel(), 0);
        EsercizioChiusoPostato sorveglianza(pn);
        ui.messages.clear();
        EXPECT_EQ(sorveglianza.Avviso().isEmpty(), !k.atteso.isValid()) << sorveglianza.Avviso().toStdString();
        sorveglianza.Mostra(QStringLiteral("Posta"));
        sorveglianza.Mostra(QStringLiteral("Posta"));   // told once
        const auto avvisi = AvvisiEsercizioChiuso(ui);
        if (!k.atteso.isValid()) {
            EXPECT_TRUE(avvisi.empty()) << avvisi.front().prompt.toStdString();
            continue;
        }
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_EQ(avvisi[0].prompt, TestoEsercizioChiuso(k.atteso, kApertura));
        EXPECT_EQ(avvisi[0].transactionLevel, 0);
        EXPECT_EQ(avvisi[0].title, QStringLiteral("Posta"));
    }
}

} // namespace

RAVO_BOTH_KINDS(EsercizioChiuso);
