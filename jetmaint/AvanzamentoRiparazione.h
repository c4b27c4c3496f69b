// The repair's progress (clsMurvex::RiparaDatabaseJet) on the calling window's status
// bar, as the alignment shows its own: one figure from the start to the end over every
// step (the damaged file kept, its check, each table's indexes and rows read, the
// untouched tables copied, the indexes made again, the new file's check, the
// replacement), each step's text beside it. The work is weighed in pages of the damaged
// file, each table's and index's estimated from its tree; a step counts what the engine
// reads and writes on the lock's connection and the pages the walk reads itself. The
// check run on a thread of its own only publishes its thousandths: the window's thread
// reads them, and is the only one that shows anything.
#pragma once
#include "AvanzamentoAllineamento.h"
#include "db/sqlite/RecuperoPagine.h"
#include <QHash>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace ravo::murvex {

class AvanzamentoRiparazione final : public db::AvanzamentoRecupero {
public:
    using Barra = AvanzamentoAllineamento::Barra;
    // `pagine`: the damaged file's size in pages.
    AvanzamentoRiparazione(Barra barra, qint64 pagine);

    // The damaged file copied aside: the function to be told the bytes copied against the
    // file's size (an AvanzamentoCopia's).
    std::function<void(qint64 copiati, qint64 dimensione)> Copia();
    // A check of the damaged file on this thread: the function to give ControlloCompleto.
    std::function<void(int)> Controllo();
    // The engine's integrity check of `cn` (a file the whole check finds sound), run here
    // with its figure: what it found.
    QStringList ControlloMotore(db::Connection& cn);
    // The check run beside the walk, its thousandths in `millesimi`; `Accanto(nullptr)`
    // once it is joined.
    void Accanto(const std::atomic<int>* millesimi);
    // The wait for the check beside, painted until `finito` says it ended.
    void AttendiControllo(const std::function<bool()>& finito);
    // The new file about to be made from the damaged file's tables (on `cn`, the lock's
    // connection): each table's steps weighed, once.
    void Costruzione(db::Connection& cn);
    // The new file to be made again (the damaged file checked again first when
    // `conControllo`): the figure stays, what is left planned anew.
    void Ripianifica(bool conControllo);
    // db::AvanzamentoRecupero: the walk's steps and the pages it reads.
    void Inizia(Passo passo, const QString& tabella) override;
    void Letta() override;
    // Waiting for the indexes read beside: their pages and the parts beside shown as they go.
    void Attesa() override { m_avanzamento.Aggiorna(); }
    // An untouched table copied whole by the engine, its indexes with it.
    void CopiaTabella(const QString& tabella);
    // The untouched tables copied by the engine on a thread of its own while the walk runs:
    // a table the walk reads without writing has nothing planned after its reading.
    // `tabelle`: those it copies.
    void CopieAccanto(const QStringList& tabelle);
    // On the copies' thread: an engine's copy of a table begins there or was committed
    // (`disfatta` false), or one was undone (true), what it counted to be done again. Its
    // connection's count brought up to date (the engine calls back only every so many steps).
    void CopiaAccanto(bool disfatta);
    // The wait for those copies, painted until `finite` says they ended.
    void AttendiCopie(const std::function<bool()>& finite);
    // A table the walk wrote and proved untouched, taken as that thread copied it: nothing
    // more to do for it.
    void CopiataAccanto(const QString& tabella);
    // The new file made of those copies, the `pagine` of the tables the walk wrote moved into
    // it (a step the plan did not hold).
    void Composizione(qint64 pagine);
    // An index made in the new file.
    void Indice(const QString& indice);
    // The new file's check: the function to give ControlloCompleto.
    std::function<void(int)> ControlloNuovo();
    // The new file in the company's place.
    void Sostituzione();
    // The end: `riuscita` says the repair's own text, else the bar is emptied.
    void Fine(bool riuscita);
    // A connection beside the lock's (a reader of the indexes, on a thread of its own): what
    // the engine reads and writes on it counted with the step under way, by its own thread.
    // Called on that thread, once the connection is open. `copie`: the connection of the
    // engine's copies beside the walk, counted as their part.
    void ContaAccanto(db::Connection& cn, bool copie = false);
    // No more counting on the lock's connection (before it is closed).
    void Stacca() { m_avanzamento.Stacca(); }

private:
    struct Tabella {
        qint64 righe = 1;     // its tree's pages
        qint64 indici = 0;    // its indexes' pages
        qint64 costruiti = 0; // of those made again by a statement of their own
        int numeroIndici = 0; // those
    };
    void Parte(const QString& testo, qint64 peso, qint64 stimate, bool motore = true);
    static double Costo(const Tabella& t);
    // The plan of what is left: `prima`, pages of a step to do first, then each step not
    // done yet.
    void Piano(qint64 prima);
    std::function<void(int)> DaMillesimi(const QString& testo, qint64 peso);
    qint64 Pesato(double pagine) const { return qint64(pagine * m_scala + 0.5); }

    AvanzamentoAllineamento m_avanzamento;
    qint64 m_pagine;
    sqlite3* m_db = nullptr;
    QHash<QString, Tabella> m_tabelle; // by name in lower case
    struct Ricostruito {
        qint64 pagine = 1;
        QString tabella; // in lower case
    };
    QHash<QString, Ricostruito> m_indici;    // by name in lower case
    double m_scala = 1;                      // the build's estimates to the plan's weight
    int m_millesimi = 0;                     // told by the check on this thread
    bool m_copia = true, m_controllo = true; // still to do
    bool m_pesata = false;
    bool m_copieAccanto = false;
    // The pages the connections beside count, and each one's counter when it last counted.
    std::atomic<qint64> m_altre{0}, m_copieContate{0};
    // What the copies' undone copies counted; the count as the copy under way began (its thread's).
    std::atomic<qint64> m_copieDisfatte{0};
    qint64 m_inizioCopia = 0;
    int m_parteControllo = 0, m_parteCopie = 0; // the parts beside, in m_avanzamento
    std::mutex m_contatori;
    struct Lettore {
        std::atomic<qint64>* somma;
        sqlite3* db;
        qint64 ultimo;
    };
    std::deque<Lettore> m_lettori;
    qint64 m_daTogliere = 0;                       // planned for tables done already, taken off as the next step starts
    qint64 m_cacheNuovo = 500, m_cacheFile = 2000; // pages the new file's cache holds, and the damaged file's
    QHash<QString, double> m_previsto;             // what the plan still gives each table, by name in lower case
};

} // namespace ravo::murvex
