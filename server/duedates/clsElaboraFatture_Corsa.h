// The invoices of an invoice-posting run, read a piece at a time so that the run holds
// a bounded part of them whatever the period's size. A piece is every selected invoice
// of a range of numbers (the next `perPezzo` invoices by number, and all those sharing
// the last number): the selection's order by number, series and date is kept across
// pieces, and a number's invoices never straddle two. On the server kind the piece that
// follows is read in the flight of a document of the piece before, with its documents'
// revenues and, once the run met a settlement, their due dates; read on its own only
// when that flight failed. The ends of the pieces after the first are read once, in the
// first document's flight (every perPezzo-th number: a few for the whole run), so each
// piece's reads name their range. What the run takes from a piece is checked by the
// server in each document's flight, as when the whole run was read at its start.
// Internal to the invoice posting.
#pragma once
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace ravo::elaborazionefatture {

// One invoice as the posting reads it (Null read as the defaults).
struct Fattura {
    QString tipoCliFor, codiceCliente, valuta, tipoDocumento, ragioneSociale, serie, causale, tabellaIva;
    double cambio = 1;
    Currency totale, bolli, incasso, trasporto, accessorie, varie, split, totaleRighe, acconto, ritenuta1, ritenuta2,
        abbuono;
    qint32 numero = 0;
    Variant data, dataCompetenzaIva;
    float sconto1 = 0, sconto2 = 0, scontoPagamento = 0;
    // The customer's account as the selection read it: on the server kind the document
    // takes it without a read and the server checks it with the writes.
    bool clienteTrovato = false;
    Variant sottocontoCliente;
    // The header's columns as the read gave them (ColonneTestata's order): on the server
    // kind the document's flight checks the row still holds them.
    std::vector<Variant> testata;
    // Whether the row could be posted when read: printed, of a kind the posting takes.
    bool daContabilizzare = true;
};

// The columns of the header a posting takes, as a check names them.
QStringList ColonneTestata();
// A read of the invoice whose rows of [Fatture] `dove` names (its own columns), as the
// run reads one, with its customer's account and whether it can be posted: the one that
// can first, then in the run's order; LeggiFattura takes its row (none: no row). With
// `bloccate` (the server kind) the rows are locked as the claim locks them.
QString SqlFattura(const QString& dove, bool bloccate);
std::optional<Fattura> LeggiFattura(const db::ResultSet& rs);
// What makes a row of [Fatture] one the posting takes, on its own columns (the period and
// the posted flag aside).
extern const QString kFatturaDaContabilizzare;

using ChiaveDocumento = QPair<qint32, QString>;

// A document's revenues by account, VAT included and rate, the lines summed by the
// database where their arithmetic is the same; its values the number and the series.
extern const QString kSqlRicaviDocumento;

// The revenues of a piece's documents, from the third column on as a document's own
// read gives them (account, VAT included, rate, sum); each document's rows by number
// and series (the first and how many: they come together).
struct RicaviPezzo {
    db::ResultSet tutte;
    QHash<ChiaveDocumento, QPair<size_t, size_t>> documenti;
    void Indicizza();
    // A document's rows as its own read would give them.
    db::ResultSet Di(const ChiaveDocumento& k) const;
};

class CorsaFatture {
public:
    // The printed invoices not posted yet dated in periodo (from, to the day after), kinds
    // 8 to 11 left out, about perPezzo at a time. Nothing is read yet.
    CorsaFatture(db::ConnectionPtr cn, std::vector<Variant> periodo, int perPezzo);
    ~CorsaFatture();
    CorsaFatture(const CorsaFatture&) = delete;
    CorsaFatture& operator=(const CorsaFatture&) = delete;

    // The next invoice; false at the end. Outside a transaction: the piece that follows
    // is read here when it did not come with a document's flight.
    bool Prossima(Fattura& f);
    // Server kind, inside the transaction of the document Prossima gave, before its first
    // statement that waits for an answer: the reads the run needs next kept for its flight
    // (this piece's revenues or due dates not read yet, the next piece when due). With
    // `scadenze` (the document settles an amount) the due dates are read from now on.
    void AccodaLetture(bool scadenze);
    // The VAT codes the company table named when the run's first piece was read (a
    // document's expenses and exclusions look them up): the first document announces them
    // with its other reads. Empty after that piece.
    QStringList CodiciIvaAzienda() const;
    // The revenues of the piece of the document Prossima gave; null when they were not
    // read with it (the document then reads its own).
    const RicaviPezzo* Ricavi() const;
    // The due dates of the piece's documents as a settlement looks one up, read now in
    // the caller's transaction the first time the run asks (then with every later piece);
    // null when the piece cannot tell (invoices without a number: the settlement reads).
    const db::ResultSet* Scadenze();

private:
    struct Pezzo;
    struct Stato;
    db::ConnectionPtr m_cn;
    std::vector<Variant> m_periodo;
    int m_perPezzo;
    std::unique_ptr<Stato> m_stato;

    std::shared_ptr<Pezzo> NuovoPezzo(std::optional<qint32> dopo) const;
    QString IntervalloDi(const Pezzo& p, std::vector<Variant>& valori) const;
    static void Riempi(Pezzo& p, const std::shared_ptr<const db::ResultSet>& righe, int perPezzo,
                       std::shared_ptr<Pezzo>* inCoda);
    std::shared_ptr<Pezzo> LeggiPezzo(std::optional<qint32> dopo);
    void AccodaPezzo(const std::shared_ptr<Pezzo>& p, bool selezione, bool ricavi, bool scadenze);
    void AccodaConfini(qint32 dopo);
};

} // namespace ravo::elaborazionefatture
