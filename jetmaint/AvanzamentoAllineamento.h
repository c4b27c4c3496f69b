// The progress of a long maintenance run (the alignment, the repair) as a percentage of
// its work, shown with each step's text on the calling window's status bar. The work is
// counted in pages: those the engine reads and writes (its own counters of the connection
// doing the step, looked at from its progress handler, so a long statement moves the
// figure too), or those the run counts itself (the copy's, the new file's on disk); the
// run is planned at its start in parts weighed by their pages (the safety copy, each
// table the prototype changes, the final compaction), so the figure grows with the work
// done and reaches 100 only at the end. The window is painted while it moves, at most
// every tenth of a second. Only the thread that made it shows anything: a part run on
// another thread beside the others publishes how far it went, which that thread reads.
#pragma once
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

struct sqlite3;

namespace ravo::db {
class Connection;
}

namespace ravo::murvex {

class AvanzamentoAllineamento {
public:
    using Barra = std::function<void(const QString& testo, int pausa)>;
    explicit AvanzamentoAllineamento(Barra barra);
    ~AvanzamentoAllineamento();
    AvanzamentoAllineamento(const AvanzamentoAllineamento&) = delete;
    AvanzamentoAllineamento& operator=(const AvanzamentoAllineamento&) = delete;

    // The whole run's weight, in pages; the parts that follow add up to it.
    void Pianifica(qint64 totale);
    // The work planned again (a step made anew, longer than planned): the figure reached
    // stays, and the new plan's parts share what is left of the bar, with the parts beside
    // for what they have left (`senzaAccanto`: those dropped, their work not to be waited for).
    void Ripianifica(qint64 totale, bool senzaAccanto = false);
    // Parts of `peso` pages planned that will not run (a shorter way taken), or, `peso`
    // negative, parts not planned that will: the figure reached stays, and the parts left
    // share the rest of the bar. The part under way is counted ended.
    void Togli(qint64 peso);
    // A part of `peso` pages of the plan run beside the others (on another thread), whose
    // share done `frazione` tells (asked on this thread, it reads what that thread
    // publishes); its number, for FineAccanto once it ended, counted whole.
    // `intera` false: what it did not do (its work stopped short) leaves the plan instead,
    // the figure where it is (as Togli, the part under way counted ended).
    int Accanto(qint64 peso, std::function<double()> frazione);
    void FineAccanto(int parte, bool intera = true);
    // Pages other connections read and write for the part under way, counted by their own
    // threads into `pagine` (which must outlive this): added to what each part counts.
    void ContaAnche(const std::atomic<qint64>* pagine);
    // The figure measured and shown again (a wait for a part run beside).
    void Aggiorna() {
        Misura();
        Mostra(false);
    }
    // A part of `peso` pages starts, whose work is expected at about `stimate` pages the
    // engine reads and writes on `db`, or the caller counts (0: none counted, the part is
    // done when the next starts). `db` stays open until the next part starts.
    // Whatever the previous part left undone is counted done.
    void Parte(qint64 peso, sqlite3* db = nullptr, qint64 stimate = 0);
    // The step's text, shown with the percentage reached.
    void Testo(const QString& testo);
    // Pages of a part without an engine counted by its caller.
    void Conta(qint64 pagine);
    // The work done: the text shown without a figure.
    void Fine(const QString& testo);
    // No more counting on the part's connection: before it is closed (a failed run).
    void Stacca() { Sgancia(); }

private:
    void Misura();
    void Mostra(bool forza);
    void Sgancia();
    double Raggiunto() const;
    void Ripianifica(qint64 totale, bool senzaAccanto, double raggiunto);
    struct ParteAccanto {
        int id;
        qint64 peso;
        std::function<double()> frazione;
        double base; // its share done when the plan was made again
    };
    static double Svolta(const ParteAccanto& a, double frazione);
    qint64 PesoAccanto() const;

    Barra m_barra;
    QString m_testo;
    qint64 m_totale = 1;
    double m_inizio = 0;                 // the share of the bar reached before the plan was made again
    qint64 m_fatto = 0;                  // the weight of the parts ended
    std::vector<ParteAccanto> m_accanto; // the parts run beside
    int m_ultimoAccanto = 0;
    std::thread::id m_filo = std::this_thread::get_id();
    qint64 m_peso = 0; // of the part under way
    qint64 m_stimate = 0;
    qint64 m_contate = 0; // pages counted in the part under way
    qint64 m_ultimoContatore = 0;
    const std::atomic<qint64>* m_altre = nullptr; // counted by other connections' threads
    qint64 m_ultimeAltre = 0;
    sqlite3* m_db = nullptr;
    int m_mostrata = -1;
    QElapsedTimer m_orologio;
};

// The pages the engine read into and wrote from the cache of connection `db`, since it opened.
qint64 PagineDelMotore(sqlite3* db);

// An estimate of the pages of the tree rooted at page `radice` of the file behind `cn`
// (pages of `dimensione` bytes): its leftmost path read, each level taken as wide as its
// first page. A few page reads, for weighing the parts of the run, not for counting.
qint64 PagineStimate(db::Connection& cn, quint32 radice, int dimensione);

} // namespace ravo::murvex
