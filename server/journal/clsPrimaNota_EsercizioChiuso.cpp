// The watch of a posting over a year the year change closed: what the line writers
// note of each line, kept as its transaction commits, told after the posting.
#include "clsPrimaNota.h"
#include "db/DopoIlCommit.h"
#include "db/TransactionId.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace {

// The open year's start as one transaction read it (its answer may come later, with the
// transaction's next statement that waits or its COMMIT).
struct AperturaLetta {
    bool letta = false;
    QDate data;
};

} // namespace

struct clsPrimaNota::CompetenzeScritte {
    int attive = 0;
    // Kept from the transactions committed: the earliest competence before the open year
    // its transaction read, and that year's start.
    QDate prima, apertura;
    // The transaction written now, its read of the open year, the level (savepoint) whose
    // earliest line is already noted and that line's date, the level that asked the read.
    quint64 transazione = 0;
    std::shared_ptr<AperturaLetta> letta;
    quint64 livello = 0, richiesta = 0;
    QDate minimo;

    void Confermata(const QDate& competenza, const QDate& inizio) {
        if (!inizio.isValid() || competenza >= inizio) return;
        if (!prima.isValid() || competenza < prima) {
            prima = competenza;
            apertura = inizio;
        }
    }
};

void clsPrimaNota::NotaCompetenza(const Variant& dataCompetenza) {
    if (!m_competenze || m_competenze->attive == 0 || !vb::IsDate(dataCompetenza)) return;
    const QDate d = vb::DateValue(dataCompetenza).date();
    if (!d.isValid()) return;
    const std::shared_ptr<CompetenzeScritte> s = m_competenze;
    clsProgAzienda prog;
    prog.cn = cn;
    const quint64 livello = db::LivelloCorrente(*cn);
    if (livello == 0) {
        // Written outside a transaction: already stored.
        if (!s->prima.isValid() || d < s->prima) s->Confermata(d, prog.AperturaEsercizioAperto());
        return;
    }
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione != s->transazione || !s->letta) {
        s->transazione = transazione;
        s->letta = std::make_shared<AperturaLetta>();
        s->livello = s->richiesta = 0;
    }
    // A later line of the same level adds nothing to what its commit will keep.
    if (livello == s->livello && d >= s->minimo) return;
    s->livello = livello;
    s->minimo = d;
    const std::shared_ptr<AperturaLetta> letta = s->letta;
    // Asked again from a new level while unanswered: a savepoint rolled back takes a
    // read still kept for the server with it.
    if (!letta->letta && s->richiesta != livello) {
        s->richiesta = livello;
        prog.AccodaAperturaEsercizioAperto([letta](const QDate& a) {
            letta->letta = true;
            letta->data = a;
        });
    }
    db::DopoIlCommit(*cn, [s, letta, d] {
        if (letta->letta) s->Confermata(d, letta->data);
    });
}

EsercizioChiusoPostato::EsercizioChiusoPostato(clsPrimaNota& pn) : m_pn(pn) {
    if (!pn.m_competenze || pn.m_competenze->attive == 0) pn.m_competenze = std::make_shared<clsPrimaNota::CompetenzeScritte>();
    m_stato = pn.m_competenze;
    ++m_stato->attive;
}

EsercizioChiusoPostato::~EsercizioChiusoPostato() {
    if (--m_stato->attive == 0 && m_pn.m_competenze == m_stato) m_pn.m_competenze.reset();
}

QString EsercizioChiusoPostato::Avviso() const { return clsProgAzienda::AvvisoEsercizioChiuso(m_stato->prima, m_stato->apertura); }

void EsercizioChiusoPostato::Mostra(const QString& titolo) {
    const QString avviso = Avviso();
    m_stato->prima = m_stato->apertura = QDate();
    if (avviso.isEmpty()) return;
    Beep();
    MsgBox(avviso, vbExclamation, titolo);
}

} // namespace ravo
