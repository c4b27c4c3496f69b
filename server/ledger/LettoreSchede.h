// LettoreSchede: the names and the lines of a ledger run's cards, read a block of
// cards at a time. A run of thousands of cards with few lines each paid two queries
// per card (its name, its lines); here a block of consecutive cards of one kind
// (customer or supplier cards, sub-account cards) costs one query for the names and
// one ordered pass over the lines, whatever the cards' order; with the balance
// brought forward, two more queries a block (the compacted rows, the lines' totals)
// instead of a few a card.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "ledger/MastriniComune.h"
#include <QDateTime>
#include <QString>
#include <vector>

namespace ravo::mastrini {

// A card: sub-account, "C"/"F" for a customer's or supplier's card (else any text,
// a sub-account card), the customer's or supplier's code.
struct Scheda {
    QString sottoconto, indicatore, codice;
};

class LettoreSchede {
public:
    // Cards per block: a block's values are bound parameters (three a card).
    static int SchedePerBlocco;

    LettoreSchede(db::ConnectionPtr cn, const std::vector<Scheda>& schede, const QDateTime& da, const QDateTime& a);
    // Moves to card i (cards are visited in their order, each once) and gives its name.
    QString Apri(size_t i);
    // The next line of the card opened, false after its last; the line's columns are
    // those of clsStampaMastrini::SqlRigheScheda, in its order.
    bool Riga();
    db::Recordset& Righe() { return m_rs; }
    // The balance of the card opened at the end of alGiorno, with its components, as
    // SaldoADataScheda gives it one card at a time; read for the whole block when its
    // first card asks.
    Currency Saldo(clsSaldiContabili& saldi, clsProgAzienda& prog, const QDateTime& alGiorno, Componenti& c);

private:
    void LeggiBlocco(size_t inizio);
    void LeggiSaldi(clsSaldiContabili& saldi, clsProgAzienda& prog, const QDateTime& alGiorno);
    // The block's cards as rows "(n, ?, ...)" of a VALUES list, `colonne` values each.
    static QString Valori(int schede, int colonne, bool pg);
    int NumeroRiga();

    db::ConnectionPtr m_cn;
    const std::vector<Scheda>& m_schede;
    QDateTime m_da, m_a;
    size_t m_inizio = 0, m_fine = 0, m_corrente = 0;
    std::vector<QString> m_nomi;
    db::Recordset m_rs;
    bool m_consumata = false;
    // The block's balances, when asked, and the day they were read at.
    bool m_saldiLetti = false;
    QDateTime m_giornoSaldi;
    std::vector<Componenti> m_componenti;
};

} // namespace ravo::mastrini
