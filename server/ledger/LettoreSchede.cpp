// LettoreSchede: the cards' names and lines by blocks (see the header).
#include "ledger/LettoreSchede.h"
#include "core/modComuniRavo.h"
#include "ledger/MastriniComune.h"
#include "ledger/clsStampaMastrini.h"
#include "runtime/VbRuntime.h"
#include <algorithm>

namespace ravo::mastrini {

int LettoreSchede::SchedePerBlocco = 500;

// The block's cards as a table of the statement, numbered from 0 in their order. On
// the server a value compares as the columns do, without regard to case.
QString LettoreSchede::Valori(int schede, int colonne, bool pg) {
    const QString valore = pg ? QStringLiteral("CAST(? AS citext)") : QStringLiteral("?");
    QString riga;
    for (int c = 0; c < colonne; ++c) riga += QStringLiteral(", ") + valore;
    QString t;
    t.reserve(schede * (riga.size() + 10));
    for (int i = 0; i < schede; ++i) t += (i ? QStringLiteral(", (") : QStringLiteral("(")) + QString::number(i) + riga + u')';
    return t;
}

LettoreSchede::LettoreSchede(db::ConnectionPtr cn, const std::vector<Scheda>& schede, const QDateTime& da,
                             const QDateTime& a)
    : m_cn(std::move(cn)), m_schede(schede), m_da(da), m_a(a) {}

void LettoreSchede::LeggiBlocco(size_t inizio) {
    if (m_rs.IsOpen()) m_rs.Close();
    const bool cliFor = SchedaCliFor(Variant(m_schede[inizio].indicatore));
    size_t fine = inizio + 1;
    while (fine < m_schede.size() && fine - inizio < size_t(std::max(1, SchedePerBlocco)) &&
           SchedaCliFor(Variant(m_schede[fine].indicatore)) == cliFor)
        ++fine;
    m_inizio = inizio;
    m_fine = fine;
    m_saldiLetti = false;
    const int n = int(fine - inizio);
    const bool pg = m_cn->kind() == db::Kind::PostgreSQL;

    // The names, one a card: a customer's or supplier's from its registry, a
    // sub-account's from the chart ("" for a code too short to be one).
    m_nomi.assign(size_t(n), QString());
    std::vector<Variant> valori;
    QString sql;
    if (cliFor) {
        for (size_t i = inizio; i < fine; ++i) {
            valori.emplace_back(m_schede[i].indicatore.trimmed());
            valori.emplace_back(m_schede[i].codice.trimmed());
        }
        sql = QStringLiteral("WITH K(N, Ind, Cod) AS (VALUES ") + Valori(n, 2, pg) +
              QStringLiteral(") SELECT K.N, CASE WHEN K.Ind = 'F' THEN AF.[Ragione Sociale] ELSE AC.[Ragione Sociale] END"
                             " FROM K LEFT JOIN [Anagrafica Clienti] AC ON K.Ind = 'C' AND AC.[Codice Cliente] = K.Cod"
                             " LEFT JOIN [Anagrafica Fornitori] AF ON K.Ind = 'F' AND AF.[Codice Cliente] = K.Cod");
    } else {
        int lunghi = 0;
        for (size_t i = inizio; i < fine; ++i) {
            const QString& codice = m_schede[i].sottoconto;
            if (codice.size() < 7) {
                // Bound all the same (the block's statement has a row a card), never matched.
                valori.emplace_back(QString());
                valori.emplace_back(QString());
                valori.emplace_back(QString());
                continue;
            }
            ++lunghi;
            valori.emplace_back(codice.mid(0, 2));
            valori.emplace_back(codice.mid(2, 2));
            valori.emplace_back(codice.mid(4));
        }
        if (lunghi > 0)
            sql = QStringLiteral("WITH K(N, G, C, S) AS (VALUES ") + Valori(n, 3, pg) +
                  QStringLiteral(") SELECT K.N, PC.[Descrizione] FROM K JOIN [Piano Dei Conti] PC ON PC.[Gruppo] = K.G"
                                 " AND PC.[Conto] = K.C AND PC.[Sottoconto] = K.S");
    }
    if (!sql.isEmpty()) {
        db::Recordset rs;
        rs.Open(sql + QStringLiteral(" ORDER BY K.N"), m_cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, valori);
        int ultimo = -1;
        for (; !rs.Eof(); rs.MoveNext()) {
            const int k = vb::CInt(rs.Fields(0).Value());
            // A code held by two rows names its card by the first, as a lookup by key does.
            if (k == ultimo || k < 0 || k >= n) continue;
            ultimo = k;
            m_nomi[size_t(k)] = vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(1), Variant(QString())));
        }
    }

    // The lines, card after card, each card's in the order of its own statement.
    valori.clear();
    for (size_t i = inizio; i < fine; ++i) {
        valori.emplace_back(m_schede[i].sottoconto);
        if (cliFor) {
            valori.emplace_back(m_schede[i].indicatore);
            valori.emplace_back(m_schede[i].codice);
        }
    }
    valori.emplace_back(m_da);
    valori.emplace_back(m_a);
    const QString chiave = cliFor ? QStringLiteral("K(N, Conto, Ind, Cod)") : QStringLiteral("K(N, Conto)");
    const QString unione = cliFor ? QStringLiteral(" AND P.[IndClienteFornitore] = K.Ind AND P.[CodClienteFornitore] = K.Cod")
                                  : QString();
    m_rs.Open(QStringLiteral("WITH ") + chiave + QStringLiteral(" AS (VALUES ") + Valori(n, cliFor ? 3 : 1, pg) +
                  QStringLiteral(") SELECT ") + clsStampaMastrini::ColonneRigheScheda() +
                  QStringLiteral(", K.N FROM K JOIN [Prima Nota] P ON P.[ContoPrimaNota] = K.Conto") + unione +
                  QStringLiteral(" LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale]"
                                 " WHERE P.[DataCompetenza] BETWEEN ? AND ? ORDER BY K.N, ") +
                  clsStampaMastrini::OrdineRigheScheda(),
              m_cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, valori);
    m_consumata = false;
}

int LettoreSchede::NumeroRiga() { return vb::CInt(m_rs.Fields(11).Value()); }

QString LettoreSchede::Apri(size_t i) {
    if (i >= m_fine || i < m_inizio || !m_rs.IsOpen()) LeggiBlocco(i);
    m_corrente = i;
    return m_nomi[i - m_inizio];
}

bool LettoreSchede::Riga() {
    if (m_consumata) {
        m_rs.MoveNext();
        m_consumata = false;
    }
    const int atteso = int(m_corrente - m_inizio);
    // Lines a card before left unread (its writing stopped) are passed over.
    while (!m_rs.Eof() && NumeroRiga() < atteso) m_rs.MoveNext();
    if (m_rs.Eof() || NumeroRiga() != atteso) return false;
    m_consumata = true;
    return true;
}

} // namespace ravo::mastrini
