/*
 * Turns journal lines into balance amounts inside the database and writes such amounts onto
 * balance rows. A sum is built from the inside out: SqlRigheRaggruppate condenses [Prima Nota] by
 * trimmed keys, Righe joins each group to its causal to settle its operativity, kSomme spreads the
 * amount over three columns, and Leggi reads the result into SommaSaldi. The Da variants accept
 * another source with the same columns, so a work table can stand in for the grouped select. For
 * writing, ChiaveSottoconto or ChiaveCliFor prepares the key pieces that SpostaSaldi takes.
 */
#include "SaldiRighe.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "journal/clsPianoConti.h"
#include "runtime/VbRuntime.h"

namespace ravo::manutenzione {

namespace mcs = modComuniRavo;

namespace {

// The operativity of a group of lines: its third flag, else its causal's.
const QString kOperativita = QStringLiteral(
    "CASE WHEN R.[Flag] IS NOT NULL THEN R.[Flag] WHEN C.[CodiceCausale] IS NULL THEN '0' "
    "ELSE coalesce(trim(C.[OperativitaContabile]), '0') END");

// The classed lines of a source of grouped lines (a table or a parenthesised select).
QString Righe(const QString& sorgente) {
    // The left join keeps groups whose causal is unknown, which kOperativita then classes as '0';
    // an inner join would drop their amounts. It counts on one row per [CodiceCausale], since a
    // second match would add the amount twice.
    return QStringLiteral("SELECT R.[Conto], R.[Ind], R.[Cod], R.[DA], R.[Importo], ") + kOperativita +
           QStringLiteral(" AS [Op] FROM ") + sorgente +
           QStringLiteral(" R LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = R.[Causale]");
}

// The parentheses let the grouped select stand where Righe expects a table name, just before its
// alias R.
QString Raggruppate(const QString& condizione) {
    return QLatin1Char('(') + SqlRigheRaggruppate(condizione) + QLatin1Char(')');
}

// Lines of another operativity, or neither debit nor credit, moved no column.
const QString kSomme = QStringLiteral(
    "sum(CASE WHEN X.[Op] = '1' AND X.[DA] = 'D' THEN X.[Importo] WHEN X.[Op] = '1' AND X.[DA] = 'A' "
    "THEN -X.[Importo] ELSE 0 END) AS [Iniziale], "
    "sum(CASE WHEN X.[Op] IN ('0', '2') AND X.[DA] = 'D' THEN X.[Importo] ELSE 0 END) AS [Dare], "
    "sum(CASE WHEN X.[Op] IN ('0', '2') AND X.[DA] = 'A' THEN X.[Importo] ELSE 0 END) AS [Avere]");

std::vector<SommaSaldi> Leggi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& parametri,
                              bool cliFor) {
    std::vector<SommaSaldi> out;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    auto testo = [&](const char* c) { return vb::AsText(mcs::GetValoreCampo(rs.Fields(QLatin1String(c)), Variant(QString()))); };
    for (; !rs.Eof(); rs.MoveNext()) {
        SommaSaldi s;
        // cliFor must agree with the statement passed in: the customer and supplier sums return
        // [Ind] and [Cod] but no [Conto], the sub-account sums the reverse. The key fields that
        // are not read stay empty.
        if (cliFor) {
            s.ind = testo("Ind");
            s.cod = testo("Cod");
        } else {
            s.conto = testo("Conto");
        }
        s.iniziale = mcs::ConvertiInCurrency(rs.Fields(QStringLiteral("Iniziale")).Value());
        s.dare = mcs::ConvertiInCurrency(rs.Fields(QStringLiteral("Dare")).Value());
        s.avere = mcs::ConvertiInCurrency(rs.Fields(QStringLiteral("Avere")).Value());
        out.push_back(s);
    }
    return out;
}

} // namespace

// The condition is glued straight after AND, so it must begin with a space, name its columns
// through P and enclose a top-level OR in parentheses. GROUP BY goes by position: the six keys
// must stay the first six columns. A third character '1' gives Flag '1'; a blank there, or a text
// of two characters, gives Null.
QString SqlRigheRaggruppate(const QString& condizione) {
    // The third flag when it holds an operativity, else Null (the causal's).
    return QStringLiteral("SELECT trim(coalesce(P.[ContoPrimaNota], '')) AS [Conto], "
                          "trim(coalesce(P.[IndClienteFornitore], '')) AS [Ind], "
                          "trim(coalesce(P.[CodClienteFornitore], '')) AS [Cod], trim(P.[DareAvere]) AS [DA], "
                          "trim(P.[CodiceCausale]) AS [Causale], CASE WHEN length(P.[Stringa10indicatori]) >= 3 AND "
                          "substr(P.[Stringa10indicatori], 3, 1) <> ' ' THEN substr(P.[Stringa10indicatori], 3, 1) END AS [Flag], "
                          "sum(P.[ImportoMovimento]) AS [Importo] FROM [Prima Nota] P "
                          "WHERE coalesce(P.[ImportoMovimento], 0) <> 0") +
           (condizione.isEmpty() ? QString() : QStringLiteral(" AND") + condizione) +
           QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6");
}

QString SqlSommeSottocontiDa(const QString& sorgente) {
    // For one account, opening lines of 100 D and 30 A give Iniziale 70, while ordinary lines of
    // 50 D and 20 A give Dare 50 and Avere 20, not a net 30.
    return QStringLiteral("SELECT X.[Conto], ") + kSomme + QStringLiteral(" FROM (") + Righe(sorgente) +
           QStringLiteral(") X WHERE X.[Conto] <> '' GROUP BY X.[Conto]");
}

// Zeros are stripped for the test alone: '0012' passes as '12', while '000' becomes empty and is
// left out. Grouping uses the code as written, so '0012' and '12' give two rows.
QString SqlSommeCliForDa(const QString& sorgente) {
    // A customer's or supplier's balance is kept by its code alone, whatever
    // sub-account its lines carry; the journal moves it only for a code whose
    // leading number is not 0.
    return QStringLiteral("SELECT X.[Ind], X.[Cod], ") + kSomme + QStringLiteral(" FROM (") + Righe(sorgente) +
           QStringLiteral(") X WHERE X.[Conto] <> '' AND substr(ltrim(X.[Cod], '0'), 1, 1) BETWEEN '1' AND '9' "
                          "AND X.[Ind] IN ('C', 'F') GROUP BY X.[Ind], X.[Cod]");
}

QString SqlSommeSottoconti(const QString& condizione) { return SqlSommeSottocontiDa(Raggruppate(condizione)); }

QString SqlSommeCliFor(const QString& condizione) { return SqlSommeCliForDa(Raggruppate(condizione)); }

std::vector<SommaSaldi> SommeSottoconti(const db::ConnectionPtr& cn, const QString& condizione,
                                        const std::vector<Variant>& parametri) {
    // The parameters fill the placeholders of the condition, the only ones in the statement, so
    // they go in the order in which it names them.
    return Leggi(cn, SqlSommeSottoconti(condizione) + QStringLiteral(" ORDER BY X.[Conto]"), parametri, false);
}

std::vector<SommaSaldi> SommeCliFor(const db::ConnectionPtr& cn, const QString& condizione,
                                    const std::vector<Variant>& parametri) {
    return Leggi(cn, SqlSommeCliFor(condizione) + QStringLiteral(" ORDER BY X.[Ind], X.[Cod]"), parametri, true);
}

void SpostaSaldi(const db::ConnectionPtr& cn, const QString& tabella, const QString& where,
                 const std::vector<Variant>& chiave, const std::vector<Movimento>& movimenti,
                 const QStringList& colonneChiave, const std::vector<Variant>& valoriChiave, const Variant& clientID,
                 qint32 hWnd) {
    QStringList set;
    std::vector<Variant> p;
    for (const Movimento& m : movimenti) {
        // Without coalesce a Null column would stay Null, because Null plus an amount is Null. A
        // column at 10 moved by 2.5 becomes 12.5, or 2.5 with daZero.
        set << (m.daZero ? QStringLiteral("[%1] = round(?, 4)").arg(m.colonna)
                         : QStringLiteral("[%1] = round(coalesce([%1], 0) + ?, 4)").arg(m.colonna));
        p.emplace_back(m.importo);
    }
    set << QStringLiteral("[clientName] = ?") << QStringLiteral("[hWnd] = ?");
    p.emplace_back(vb::AsText(clientID));
    p.emplace_back(hWnd);
    // Placeholders are bound by position: amounts, client, window, then the key, because WHERE
    // closes the statement.
    p.insert(p.end(), chiave.begin(), chiave.end());
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE").arg(tabella, set.join(QStringLiteral(", "))) + where;
    for (int tentativo = 0;; ++tentativo) {
        // No row changed means the balance row is missing. The insert then writes the bare
        // amounts, with or without daZero, since there is no earlier balance to add to.
        if (cn->Execute(sql, p) > 0) return;
        QStringList colonne = colonneChiave;
        std::vector<Variant> valori = valoriChiave;
        for (const Movimento& m : movimenti) {
            colonne << QStringLiteral("[%1]").arg(m.colonna);
            valori.emplace_back(m.importo);
        }
        colonne << QStringLiteral("[clientName]") << QStringLiteral("[hWnd]");
        valori.emplace_back(vb::AsText(clientID));
        valori.emplace_back(hWnd);
        QStringList segnaposto;
        for (int i = 0; i < colonne.size(); ++i) segnaposto << QStringLiteral("?");
        try {
            modRavoServer::EseguiProtetto(cn, [&] {
                cn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
                            valori);
            });
            return;
        } catch (const db::DbError& e) {
            // A duplicate key on the first try means the row has appeared since the update, so the
            // loop returns to the update and adds to it. Other errors, or a second duplicate, go
            // to the caller.
            if (e.Number() != db::dberr::DuplicateKey || tentativo > 0) throw;
        }
    }
}

void ChiaveSottoconto(const QString& conto, QString& where, std::vector<Variant>& chiave, QStringList& colonne,
                      std::vector<Variant>& valori) {
    // Fixed positions 2, 2 and 3: '0102003' gives '01', '02' and '003'. A shorter account leaves
    // the later parts empty.
    const Variant g(conto.mid(0, 2)), c(conto.mid(2, 2)), s(conto.mid(4, 3));
    where.clear();
    chiave.clear();
    pianoconti::CondizioneCodice(where, chiave, QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"),
                                 QStringLiteral("[CodiceSottoconto]"), g, c, s);
    colonne = {QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"), QStringLiteral("[CodiceSottoconto]")};
    valori = {g, c, s};
}

bool ChiaveCliFor(const QString& ind, const QString& cod, QString& tabella, QString& where, std::vector<Variant>& chiave,
                  QStringList& colonne, std::vector<Variant>& valori) {
    // On false no output has been touched, so a caller that reuses its variables must test the
    // result before using them.
    if (ind == QLatin1String("C")) tabella = QStringLiteral("[Anagrafica Clienti]");
    else if (ind == QLatin1String("F")) tabella = QStringLiteral("[Anagrafica Fornitori]");
    else return false;
    where = QStringLiteral(" [Codice Cliente] = ?");
    chiave = {Variant(cod)};
    // These columns serve the insert alone, where a new registry row starts with an empty name; an
    // update leaves the existing name as it is.
    colonne = {QStringLiteral("[Codice Cliente]"), QStringLiteral("[Ragione Sociale]")};
    valori = {Variant(cod), Variant(QString())};
    return true;
}

} // namespace ravo::manutenzione
