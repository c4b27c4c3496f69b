// The alignment's progress; see AvanzamentoAllineamento.h.
#include "AvanzamentoAllineamento.h"
#include "db/sqlite/SqliteFile.h"
#include <QCoreApplication>
#include <algorithm>
#include <sqlite3.h>

namespace ravo::murvex {

namespace {

constexpr int kPassiMotore = 1000;    // engine steps between two looks at the counters (some microseconds)
constexpr qint64 kIntervalloMs = 100; // the window painted at least so often while it moves

} // namespace

qint64 PagineDelMotore(sqlite3* db) {
    int miss = 0, scritte = 0, massimo = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &miss, &massimo, 0);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &scritte, &massimo, 0);
    return qint64(miss) + qint64(scritte);
}

AvanzamentoAllineamento::AvanzamentoAllineamento(Barra barra) : m_barra(std::move(barra)) { m_orologio.start(); }

AvanzamentoAllineamento::~AvanzamentoAllineamento() { Sgancia(); }

void AvanzamentoAllineamento::Pianifica(qint64 totale) {
    m_totale = std::max<qint64>(1, totale);
    m_fatto = m_peso = m_stimate = m_contate = 0;
    m_accanto.clear();
    m_inizio = 0;
}

void AvanzamentoAllineamento::Ripianifica(qint64 totale, bool senzaAccanto) {
    Misura();
    Ripianifica(totale, senzaAccanto, Raggiunto());
}

void AvanzamentoAllineamento::Ripianifica(qint64 totale, bool senzaAccanto, double raggiunto) {
    Sgancia();
    // The parts beside go on, each for what it has left, from where it is.
    std::vector<ParteAccanto> accanto;
    qint64 loro = 0;
    if (!senzaAccanto)
        for (ParteAccanto& a : m_accanto) {
            const double ora = a.frazione();
            a.peso = qint64(double(a.peso) * (1.0 - Svolta(a, ora)));
            a.base = std::max(a.base, std::min(0.99, ora));
            loro += a.peso;
            accanto.push_back(std::move(a));
        }
    Pianifica(totale + loro);
    m_accanto = std::move(accanto);
    m_inizio = raggiunto;
}

qint64 AvanzamentoAllineamento::PesoAccanto() const {
    qint64 peso = 0;
    for (const ParteAccanto& a : m_accanto) peso += a.peso;
    return peso;
}

void AvanzamentoAllineamento::Togli(qint64 peso) {
    Ripianifica(std::max<qint64>(1, m_totale - m_fatto - m_peso - PesoAccanto() - peso));
}

int AvanzamentoAllineamento::Accanto(qint64 peso, std::function<double()> frazione) {
    m_accanto.push_back({++m_ultimoAccanto, std::max<qint64>(0, peso), std::move(frazione), 0.0});
    Mostra(false);
    return m_ultimoAccanto;
}

void AvanzamentoAllineamento::FineAccanto(int parte, bool intera) {
    for (auto a = m_accanto.begin(); a != m_accanto.end(); ++a) {
        if (a->id != parte) continue;
        if (intera) {
            m_fatto = std::min(m_totale, m_fatto + a->peso);
            m_accanto.erase(a);
            break;
        }
        // What it did not do leaves the plan, the figure where it is.
        Misura();
        const double raggiunto = Raggiunto();
        const qint64 peso = a->peso;
        m_accanto.erase(a);
        Ripianifica(std::max<qint64>(1, m_totale - m_fatto - m_peso - PesoAccanto() - peso), false, raggiunto);
        break;
    }
    Mostra(false);
}

double AvanzamentoAllineamento::Svolta(const ParteAccanto& a, double frazione) {
    return std::clamp((frazione - a.base) / (1.0 - a.base), 0.0, 0.99);
}

double AvanzamentoAllineamento::Raggiunto() const {
    // A part is never counted whole before it ends: a figure past its estimate waits there.
    const double parte = m_stimate > 0 ? std::min(0.99, double(m_contate) / double(m_stimate)) : 0.0;
    double accanto = 0;
    for (const ParteAccanto& a : m_accanto) accanto += double(a.peso) * Svolta(a, a.frazione());
    const double fatto = double(m_fatto) + double(m_peso) * parte + accanto;
    return m_inizio + (1.0 - m_inizio) * std::min(1.0, fatto / double(m_totale));
}

void AvanzamentoAllineamento::Sgancia() {
    if (m_db) sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
}

void AvanzamentoAllineamento::Parte(qint64 peso, sqlite3* db, qint64 stimate) {
    Sgancia();
    m_fatto = std::min(m_totale, m_fatto + m_peso);
    m_peso = std::max<qint64>(0, peso);
    m_stimate = std::max<qint64>(0, stimate);
    m_contate = 0;
    if (db && stimate > 0) {
        m_db = db;
        m_ultimoContatore = PagineDelMotore(db);
        // The engine calls back inside a long statement too (a copy, a table made anew).
        sqlite3_progress_handler(
            db, kPassiMotore,
            [](void* p) {
                auto* a = static_cast<AvanzamentoAllineamento*>(p);
                a->Misura();
                a->Mostra(false);
                return 0;
            },
            this);
    }
    Mostra(false);
}

void AvanzamentoAllineamento::Testo(const QString& testo) {
    m_testo = testo;
    Misura();
    Mostra(true);
}

void AvanzamentoAllineamento::Conta(qint64 pagine) {
    m_contate += pagine;
    Mostra(false);
}

void AvanzamentoAllineamento::Fine(const QString& testo) {
    Sgancia();
    m_accanto.clear();
    m_fatto = m_totale;
    m_peso = 0;
    m_mostrata = 100;
    m_testo = testo;
    if (m_barra) m_barra(testo, 1);
}

void AvanzamentoAllineamento::ContaAnche(const std::atomic<qint64>* pagine) {
    m_altre = pagine;
    m_ultimeAltre = pagine ? pagine->load(std::memory_order_relaxed) : 0;
}

void AvanzamentoAllineamento::Misura() {
    if (m_altre) {
        const qint64 ora = m_altre->load(std::memory_order_relaxed);
        if (ora > m_ultimeAltre) m_contate += ora - m_ultimeAltre;
        m_ultimeAltre = ora;
    }
    if (!m_db) return;
    // An attached file's pages (a copy's target) leave the sum when it is detached:
    // only what was added counts.
    const qint64 ora = PagineDelMotore(m_db);
    if (ora > m_ultimoContatore) m_contate += ora - m_ultimoContatore;
    m_ultimoContatore = ora;
}

void AvanzamentoAllineamento::Mostra(bool forza) {
    if (std::this_thread::get_id() != m_filo) return;
    const int percento = std::max(m_mostrata, int(std::min(99.0, Raggiunto() * 100.0)));
    const bool nuovo = percento != m_mostrata;
    m_mostrata = percento;
    if ((nuovo || forza) && m_barra && !m_testo.isEmpty())
        m_barra(m_testo + QStringLiteral(" - %1%").arg(percento), 1);
    // Painted at each new figure or text, and at least every interval while the engine works.
    if ((nuovo || forza || m_orologio.elapsed() >= kIntervalloMs) && QCoreApplication::instance()) {
        m_orologio.restart();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

qint64 PagineStimate(db::Connection& cn, quint32 radice, int dimensione) {
    qint64 larghezza = 1, pagine = 0;
    quint32 pagina = radice;
    // An index of this engine is at most some twenty levels deep; a loop in a damaged
    // file ends there.
    for (int livello = 0; livello < 20 && pagina > 1; ++livello) {
        const QByteArray p = db::SqliteFileBytes(cn, qint64(pagina - 1) * dimensione, dimensione);
        if (p.size() < 12) break;
        const auto b = [&p](int i) { return quint32(quint8(p[i])); };
        const quint8 tipo = quint8(p[0]);
        pagine += larghezza;
        if (tipo != 2 && tipo != 5) break; // a leaf: the last level
        const quint32 celle = b(3) << 8 | b(4);
        if (celle == 0) break;
        larghezza *= qint64(celle) + 1;
        // The first cell's left child: the next level's first page.
        const int cella = int(b(12) << 8 | b(13));
        if (cella + 4 > p.size()) break;
        pagina = b(cella) << 24 | b(cella + 1) << 16 | b(cella + 2) << 8 | b(cella + 3);
    }
    return std::max<qint64>(1, pagine);
}

} // namespace ravo::murvex
