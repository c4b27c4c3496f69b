// The repair's progress; see AvanzamentoRiparazione.h.
#include "AvanzamentoRiparazione.h"
#include "ControlloManutenzione.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "runtime/RuntimeError.h"
#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn); // the engine's handle of a file-kind connection
}

namespace ravo::murvex {

namespace {
// The steps' weights, in the time the engine takes to read a page of an index (the unit),
// against the damaged file's pages or a tree's, as measured on a company of the program's
// own: the copy aside moves bytes, each check reads every page, the build reads the
// indexes and the tables, writes the rows (read again, held against the walk) and sorts
// each index anew, the replacement syncs what is left.
constexpr double kCopia = 0.16, kControllo = 0.3, kControlloNuovo = 0.3, kSostituzione = 0.12;
// The build as planned before it is weighed table by table.
constexpr double kCostruzione = 3.7;
// The engine's integrity check, asked of a file the whole check finds sound: several
// times its time.
constexpr double kControlloMotore = 1.0;
// A table's steps against its pages (its tree's, its indexes'): the trees placed, the
// indexes read, the rows written, each index made again (the table read and sorted).
constexpr double kAlberi = 0.07, kIndici = 0.4, kRighe = 2.9, kIndice = 0.32;
// A table read only, then copied whole by the engine: the reading against the rows'
// writing, the copy against the table's and its indexes' pages.
constexpr double kSoloLettura = 0.15, kCopiaTabella = 0.68;
// The pages the engine reads and writes beside for each page of the tables it copies there
// (1.76 on a company of 166 MB).
constexpr double kPagineCopiate = 1.8;
constexpr double kGiudizio = 0.08;
// The tables the walk wrote moved into the file of the engine's copies, against their pages.
constexpr double kComposizione = 1.0;

QString Nome(const QString& n) {
    return QStringLiteral("[") + n + QLatin1Char(']');
}

// Engine steps between two looks at a connection's counters beside (some tens of microseconds).
constexpr int kPassiAccanto = 10000;

} // namespace

AvanzamentoRiparazione::AvanzamentoRiparazione(Barra barra, qint64 pagine)
    : m_avanzamento(std::move(barra)), m_pagine(std::max<qint64>(1, pagine)) {
    Piano(0);
    m_avanzamento.ContaAnche(&m_altre);
}

void AvanzamentoRiparazione::ContaAccanto(db::Connection& cn, bool copie) {
    sqlite3* db = db::sqliteHandle(cn);
    Lettore* stato = nullptr;
    {
        const std::lock_guard<std::mutex> l(m_contatori);
        m_lettori.push_back(Lettore{copie ? &m_copieContate : &m_altre, db, PagineDelMotore(db)});
        stato = &m_lettori.back();
    }
    // Looked at by its own thread at the engine's steps, only the sum published; the
    // connection's close removes it.
    sqlite3_progress_handler(
        db, kPassiAccanto,
        [](void* p) {
            auto* s = static_cast<Lettore*>(p);
            const qint64 ora = PagineDelMotore(s->db);
            if (ora > s->ultimo) s->somma->fetch_add(ora - s->ultimo, std::memory_order_relaxed);
            s->ultimo = ora;
            return 0;
        },
        stato);
}

void AvanzamentoRiparazione::Piano(qint64 prima) {
    const double p = double(m_pagine);
    const double resto =
        (m_copia ? kCopia : 0) + (m_controllo ? kControllo : 0) + kCostruzione + kControlloNuovo + kSostituzione;
    const qint64 totale = prima + qint64(resto * p) + 1;
    // Made again, what ran beside is not waited for (the check joined, the copies dropped).
    if (prima == 0 && m_copia && m_controllo)
        m_avanzamento.Pianifica(totale);
    else
        m_avanzamento.Ripianifica(totale, true);
    m_parteCopie = m_parteControllo = 0;
}

void AvanzamentoRiparazione::Parte(const QString& testo, qint64 peso, qint64 stimate, bool motore) {
    if (m_daTogliere > 0) m_avanzamento.Togli(std::exchange(m_daTogliere, 0));
    m_avanzamento.Parte(peso, motore ? m_db : nullptr, stimate);
    m_avanzamento.Testo(testo);
}

std::function<void(qint64, qint64)> AvanzamentoRiparazione::Copia() {
    m_copia = false;
    auto millesimi = DaMillesimi(QStringLiteral("Copia del file danneggiato"), qint64(kCopia * double(m_pagine)));
    return [millesimi = std::move(millesimi)](qint64 copiati, qint64 dimensione) {
        millesimi(int(std::min<qint64>(1000, copiati * 1000 / std::max<qint64>(1, dimensione))));
    };
}

std::function<void(int)> AvanzamentoRiparazione::DaMillesimi(const QString& testo, qint64 peso) {
    Parte(testo, peso, 1000, false);
    m_millesimi = 0;
    return [this](int m) {
        if (m <= m_millesimi) return;
        const int prima = std::exchange(m_millesimi, m);
        m_avanzamento.Conta(m - prima);
    };
}

std::function<void(int)> AvanzamentoRiparazione::Controllo() {
    m_controllo = false;
    return DaMillesimi(QStringLiteral("Controllo del file danneggiato"), qint64(kControllo * double(m_pagine)));
}

QStringList AvanzamentoRiparazione::ControlloMotore(db::Connection& cn) {
    // Not in the plan: what is left planned again with it first. Counted as the
    // maintenance's check counts it (the pages of its walk, then its steps), not by the
    // engine's pages alone, which it reads in its first part.
    const qint64 peso = qint64(kControlloMotore * double(m_pagine));
    m_controllo = false;
    Piano(peso);
    Parte(QStringLiteral("Controllo del file danneggiato"), peso, StimaControlloIntegrita(cn), false);
    return ControlloIntegritaContato(cn, m_avanzamento);
}

void AvanzamentoRiparazione::Accanto(const std::atomic<int>* millesimi) {
    m_controllo = false;
    if (!millesimi) {
        m_avanzamento.FineAccanto(std::exchange(m_parteControllo, 0));
        return;
    }
    m_parteControllo = m_avanzamento.Accanto(qint64(kControllo * double(m_pagine)), [millesimi] {
        return millesimi->load(std::memory_order_relaxed) / 1000.0;
    });
    // What the run shows until the walk starts beside it.
    m_avanzamento.Testo(QStringLiteral("Controllo del file danneggiato"));
}

void AvanzamentoRiparazione::CopieAccanto(const QStringList& tabelle) {
    m_copieAccanto = true;
    // Not in the plan: added to it, beside, counted by the copies' own connection.
    double peso = 0, pagine = 0;
    for (const QString& n : tabelle) {
        const Tabella t = m_tabelle.value(n.toLower());
        peso += kCopiaTabella * double(t.righe + t.indici);
        pagine += double(t.righe + t.indici);
    }
    // What the engine reads as it copies and writes (each page read once and written once,
    // through small caches); a table it cannot copy whole (a page it cannot read) stops
    // short and is copied again, what the undone copy counted added to the estimate, and
    // what it did not do is dropped once the copies end.
    const double stimate = std::max(1.0, kPagineCopiate * pagine);
    m_avanzamento.Togli(-Pesato(peso));
    m_parteCopie = m_avanzamento.Accanto(Pesato(peso), [this, stimate] {
        return double(m_copieContate.load(std::memory_order_relaxed)) /
               (stimate + double(m_copieDisfatte.load(std::memory_order_relaxed)));
    });
}

void AvanzamentoRiparazione::CopiaAccanto(bool disfatta) {
    {
        // Its own connection's: the last of the copies' (one of a build made again is closed).
        const std::lock_guard<std::mutex> l(m_contatori);
        const auto s = std::find_if(m_lettori.rbegin(), m_lettori.rend(),
                                    [this](const Lettore& x) { return x.somma == &m_copieContate; });
        if (s != m_lettori.rend()) {
            const qint64 ora = PagineDelMotore(s->db);
            if (ora > s->ultimo) s->somma->fetch_add(ora - s->ultimo, std::memory_order_relaxed);
            s->ultimo = ora;
        }
    }
    const qint64 ora = m_copieContate.load(std::memory_order_relaxed);
    if (!disfatta)
        m_inizioCopia = ora;
    else if (ora > m_inizioCopia)
        m_copieDisfatte.fetch_add(ora - m_inizioCopia, std::memory_order_relaxed);
}

void AvanzamentoRiparazione::AttendiCopie(const std::function<bool()>& finite) {
    if (m_parteCopie == 0) return;
    Parte(QStringLiteral("Copia delle tabelle intatte"), 0, 0, false);
    while (!finite()) {
        m_avanzamento.Aggiorna();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_avanzamento.FineAccanto(std::exchange(m_parteCopie, 0), false);
}

void AvanzamentoRiparazione::AttendiControllo(const std::function<bool()>& finito) {
    m_avanzamento.Testo(QStringLiteral("Controllo del file danneggiato"));
    while (!finito()) {
        m_avanzamento.Aggiorna();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void AvanzamentoRiparazione::Costruzione(db::Connection& cn) {
    m_db = db::sqliteHandle(cn);
    if (m_pesata) return;
    m_pesata = true;
    // Each tree weighed by its leftmost path: a few pages read, whatever the damage.
    try {
        const int dimensione = int(cn.Scalar(QStringLiteral("PRAGMA main.page_size")).toLong());
        const auto pagine = [&](const char* schema) {
            const qint64 cache = cn.Scalar(QStringLiteral("PRAGMA %1.cache_size").arg(QLatin1String(schema))).toLong();
            return cache >= 0 ? cache : -cache * 1024 / std::max(512, dimensione);
        };
        m_cacheNuovo = pagine("nuovo");
        m_cacheFile = pagine("main");
        db::ResultSet rs;
        cn.Query(QStringLiteral(
                     "SELECT type, name, tbl_name, rootpage, sql IS NULL FROM main.sqlite_master WHERE rootpage > 0"),
                 {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) {
            const QString tipo = rs.at(r, 0).toString();
            const qint64 pagine = PagineStimate(cn, quint32(rs.at(r, 3).toLong()), dimensione);
            Tabella& t = m_tabelle[rs.at(r, 2).toString().toLower()];
            if (tipo == QLatin1String("index")) {
                t.indici += pagine;
                // A key's own index (no statement of its own) is written with the rows, not made again.
                if (rs.at(r, 4).toLong() != 0) continue;
                t.costruiti += pagine;
                ++t.numeroIndici;
                m_indici.insert(rs.at(r, 1).toString().toLower(), {pagine, rs.at(r, 2).toString().toLower()});
            } else {
                t.righe = pagine;
            }
        }
    } catch (const RuntimeError&) {
        // A schema that does not read: the steps weigh alike.
    }
    // Each table: its trees placed (half a pass), its indexes and rows read, its rows
    // written, its indexes made again.
    double somma = kGiudizio * double(m_pagine);
    for (auto t = m_tabelle.cbegin(); t != m_tabelle.cend(); ++t) {
        somma += Costo(*t);
        m_previsto.insert(t.key(), Costo(*t));
    }
    m_scala = kCostruzione * double(m_pagine) / std::max(1.0, somma);
}

double AvanzamentoRiparazione::Costo(const Tabella& t) {
    return kAlberi * double(t.righe + t.indici) + kIndici * double(t.indici) + kRighe * double(t.righe) +
           kIndice * double(t.numeroIndici * t.righe + t.costruiti);
}

void AvanzamentoRiparazione::Ripianifica(bool conControllo) {
    m_controllo = conControllo;
    Piano(0);
}

void AvanzamentoRiparazione::Inizia(Passo passo, const QString& tabella) {
    const Tabella t = m_tabelle.value(tabella.toLower());
    qint64 indici = 0, righe = 0;
    for (const Tabella& u : std::as_const(m_tabelle)) {
        indici += u.indici;
        righe += u.righe;
    }
    switch (passo) {
    case Passo::AlberiIndici:
        Parte(QStringLiteral("Lettura delle pagine degli indici"), Pesato(kAlberi * double(indici)), indici);
        break;
    case Passo::Indici:
        Parte(QStringLiteral("Lettura degli indici di ") + Nome(tabella), Pesato(kIndici * double(t.indici)), t.indici);
        // Its trees' placing too is behind by the time its rows are written.
        m_previsto[tabella.toLower()] -= kIndici * double(t.indici) + kAlberi * double(t.righe + t.indici);
        break;
    case Passo::AlberiTabelle:
        Parte(QStringLiteral("Lettura delle pagine delle tabelle"), Pesato(kAlberi * double(righe)), righe);
        break;
    // Counted by the pages the walk reads, and, its rows written, by those the engine
    // reads and writes for them past the two files' caches (a run of rows is one statement).
    case Passo::Righe:
        Parte(QStringLiteral("Lettura delle righe di ") + Nome(tabella), Pesato(kRighe * double(t.righe)),
              std::max(t.righe, 3 * t.righe - m_cacheFile - m_cacheNuovo));
        m_previsto[tabella.toLower()] -= kRighe * double(t.righe);
        break;
    case Passo::SoloLettura: {
        // With the copies beside, its copy is theirs (weighed beside): nothing is left for it
        // after its reading.
        const double lettura = kSoloLettura * kRighe * double(t.righe);
        if (m_copieAccanto) m_daTogliere += Pesato(std::max(0.0, m_previsto.value(tabella.toLower()) - lettura));
        Parte(QStringLiteral("Lettura delle righe di ") + Nome(tabella), Pesato(lettura), t.righe, false);
        m_previsto[tabella.toLower()] = m_copieAccanto ? 0 : m_previsto.value(tabella.toLower()) - lettura;
        break;
    }
    case Passo::Giudizio:
        Parte(QStringLiteral("Verifica delle righe recuperate"), Pesato(kGiudizio * double(m_pagine)), m_pagine / 2);
        break;
    }
}

void AvanzamentoRiparazione::Letta() {
    m_avanzamento.Conta(1);
}

void AvanzamentoRiparazione::CopiaTabella(const QString& tabella) {
    // In place of what was planned for the rest of it (its rows written, its indexes made
    // again): the engine moves its records and entries as they are, counted by the pages
    // it reads and writes past the two files' caches.
    const Tabella t = m_tabelle.value(tabella.toLower());
    const double peso = kCopiaTabella * double(t.righe + t.indici);
    m_avanzamento.Togli(Pesato(std::max(0.0, m_previsto.value(tabella.toLower()) - peso)));
    m_previsto[tabella.toLower()] = 0;
    Parte(QStringLiteral("Copia della tabella ") + Nome(tabella), Pesato(peso),
          std::max<qint64>(t.righe / 2, qint64(1.9 * double(t.righe + t.indici)) - m_cacheNuovo - m_cacheFile));
}

void AvanzamentoRiparazione::CopiataAccanto(const QString& tabella) {
    // Taken off the plan as the next step starts: the step under way goes on counting.
    m_daTogliere += Pesato(std::max(0.0, m_previsto.value(tabella.toLower())));
    m_previsto[tabella.toLower()] = 0;
}

void AvanzamentoRiparazione::Composizione(qint64 pagine) {
    // Read from the first new file and written row by row into the second, without indexes.
    const qint64 peso = Pesato(kComposizione * double(pagine));
    m_avanzamento.Togli(-peso);
    Parte(QStringLiteral("Composizione dell'archivio ricostruito"), peso,
          std::max(pagine, 2 * pagine - m_cacheFile - m_cacheNuovo));
}

void AvanzamentoRiparazione::Indice(const QString& indice) {
    // The engine reads the new table (the pages past the new file's cache), sorts, writes the index.
    const Ricostruito i = m_indici.value(indice.toLower());
    const Tabella t = m_tabelle.value(i.tabella);
    Parte(QStringLiteral("Ricostruzione dell'indice ") + Nome(indice), Pesato(kIndice * double(t.righe + i.pagine)),
          i.pagine + std::max<qint64>(0, t.righe - m_cacheNuovo));
}

std::function<void(int)> AvanzamentoRiparazione::ControlloNuovo() {
    return DaMillesimi(QStringLiteral("Controllo dell'archivio ricostruito"),
                       qint64(kControlloNuovo * double(m_pagine)));
}

void AvanzamentoRiparazione::Sostituzione() {
    Parte(QStringLiteral("Sostituzione dell'archivio"), qint64(kSostituzione * double(m_pagine)), 0, false);
}

void AvanzamentoRiparazione::Fine(bool riuscita) {
    m_avanzamento.Fine(riuscita ? QStringLiteral("Recupero dell'archivio terminato.") : QString());
}

} // namespace ravo::murvex
