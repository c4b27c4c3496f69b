// clsPianoConti: chart of accounts and the balances of its codes.
#include "clsPianoConti.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/SetupUtil.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace pianoconti {

namespace {

// The leading digits of a code part as a number (0 when there are none).
qint64 ValoreParte(const Variant& v) {
    // Reading stops at the first character that is not a digit: "12A" gives 12, "A1" and an empty
    // part give 0. The test on n comes before the next digit is added, so the result stays at or
    // below 999999 however long the text is.
    const QString t = vb::Trim(Variant(vb::AsText(v)));
    qint64 n = 0;
    for (const QChar ch : t) {
        if (!ch.isDigit() || n > 99999) break;
        n = n * 10 + ch.digitValue();
    }
    return n;
}

// Zeros are put in front of the value and the last larghezza characters are cut out, starting just
// after as many characters as the value has. With width 3, '7' becomes '0007' and substr from 2
// gives '007'; '123' becomes '000123' and substr from 4 gives '123'. Null is taken as '' and gives
// '000', so the expression itself is not Null for a row with missing parts.
QString Paddata(const QString& colonna, int larghezza) {
    const QString valore = QStringLiteral("coalesce(rtrim(%1), '')").arg(colonna);
    return QStringLiteral("substr('%1' || %2, length(%2) + 1, %3)")
        .arg(QString(larghezza, QLatin1Char('0')), valore)
        .arg(larghezza);
}

} // namespace

// Group "1", account "2" and sub-account "3" give "0102003"; a group alone, "01", gives "0100000".
// The widths are minimums: a group or account above 99, or a sub-account above 999, is not cut and
// makes the code longer than 7 characters.
QString CodicePosizione(const Variant& gruppo, const Variant& conto, const Variant& sottoconto) {
    return QStringLiteral("%1%2%3")
        .arg(ValoreParte(gruppo), 2, 10, QLatin1Char('0'))
        .arg(ValoreParte(conto), 2, 10, QLatin1Char('0'))
        .arg(ValoreParte(sottoconto), 3, 10, QLatin1Char('0'));
}

// Each part brought to its width with leading zeros; for the digit codes the chart
// holds this is the numeric form of the position, in one statement for both engines.
QString CodicePaddato(const QString& gruppo, const QString& conto, const QString& sottoconto) {
    // The result has the form that CodicePosizione gives to a position, so the two can be compared
    // as text. The fixed widths make text order the same as number order for digit codes:
    // '0102003' comes before '0102010'.
    return Paddata(gruppo, 2) + QStringLiteral(" || ") + Paddata(conto, 2) + QStringLiteral(" || ") +
           Paddata(sottoconto, 3);
}

// Adds to where and params together, group first, then account, then sub-account. Values are bound
// by position, so whatever a caller appends later with a placeholder must have its value appended
// after these.
void CondizioneCodice(QString& where, std::vector<Variant>& params, const QString& colGruppo,
                      const QString& colConto, const QString& colSottoconto, const Variant& gruppo,
                      const Variant& conto, const Variant& sottoconto) {
    setup::CondizioneTesto(where, params, colGruppo, gruppo);
    setup::CondizioneTesto(where, params, colConto, conto);
    setup::CondizioneTesto(where, params, colSottoconto, sottoconto);
}

} // namespace pianoconti

namespace {

using pianoconti::CondizioneCodice;

const QString kPiano = QStringLiteral("[Piano Dei Conti]");
const QString kSaldi = QStringLiteral("[Saldi Piano Dei Conti]");
const QString kColonneAlbero = QStringLiteral("SELECT [Gruppo], [Conto], [Sottoconto], [Descrizione] FROM [Piano Dei Conti]");
// Empty and Null parts first on both engines, so parents come before children.
const QString kOrdineAlbero =
    QStringLiteral(" ORDER BY coalesce([Gruppo], ''), coalesce([Conto], ''), coalesce([Sottoconto], '')");
// Keeps complete codes and leaves out the group and account rows, whose missing parts may be
// stored either as Null or as ''.
const QString kSottoconti = QStringLiteral("coalesce([Conto], '') <> '' AND coalesce([Sottoconto], '') <> ''");

// The condition text and its bound values travel as a pair. The text is joined directly to "WHERE"
// by the callers, so it has to begin with a blank; text without placeholders may be added at its
// end without touching params.
struct Condizione {
    QString where;
    std::vector<Variant> params;
};

// For [Piano Dei Conti]; the balances table names its code columns differently and needs DelSaldo.
Condizione DelConto(const Variant& g, const Variant& c, const Variant& s) {
    Condizione k;
    CondizioneCodice(k.where, k.params, QStringLiteral("[Gruppo]"), QStringLiteral("[Conto]"),
                     QStringLiteral("[Sottoconto]"), g, c, s);
    return k;
}

Condizione DelSaldo(const Variant& g, const Variant& c, const Variant& s) {
    Condizione k;
    CondizioneCodice(k.where, k.params, QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"),
                     QStringLiteral("[CodiceSottoconto]"), g, c, s);
    return k;
}

// Closes T first, so a caller can use one recordset for several loads in a row. T is left open on
// its first row for the caller to read, also when the result is false and there are no rows.
bool Albero(db::Recordset& T, const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params = {}) {
    if (T.IsOpen()) T.Close();
    T.Open(sql, cn, db::LockType::ReadOnly, params);
    return !T.Eof();
}

// The query selects the constant 1, so a Null result can only mean that no row matched. The where
// text must bring its own leading blank, because it follows "WHERE" directly.
bool Esiste(const db::ConnectionPtr& cn, const QString& tabella, const QString& where,
            const std::vector<Variant>& params) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE%2 LIMIT 1").arg(tabella, where), params).isNull();
}

// A padded code cut into its parts; a part of zeros only is no part.
void ImpostaDaCodice(const QString& codice, Variant& g, Variant& c, Variant& s) {
    // Zeros stand for a missing part because CodicePaddato turns Null and '' into zeros. "0102003"
    // gives "01", "02", "003", while "0102000" gives "01", "02" and an empty sub-account, which is
    // the account row itself.
    auto parte = [](const QString& p) {
        for (const QChar ch : p)
            if (ch != QLatin1Char('0')) return p;
        return QString();
    };
    g = Variant(parte(codice.mid(0, 2)));
    c = Variant(parte(codice.mid(2, 2)));
    s = Variant(parte(codice.mid(4, 3)));
}

// Shared by both steps; avanti turns round both the comparison and the sort. The starting code
// need not be in the chart, since the search is for the nearest code beyond it. With 0100000,
// 0101000 and 0101001 stored, the step forward from 0101000 gives 0101001 and the step back gives
// 0100000.
bool Passo(const db::ConnectionPtr& cn, Variant& g, Variant& c, Variant& s, bool avanti) {
    const QString pad = pianoconti::CodicePaddato(QStringLiteral("[Gruppo]"), QStringLiteral("[Conto]"),
                                                   QStringLiteral("[Sottoconto]"));
    QString sql = QStringLiteral("SELECT %1 AS SottocontoTmp FROM [Piano Dei Conti]").arg(pad);
    std::vector<Variant> params;
    // An empty group alone decides this case; account and sub-account are then ignored. The sort
    // is the reverse of the one used for a normal step, because forward has to yield the last code
    // and back the first.
    if (vb::AsText(g).isEmpty()) {
        sql += avanti ? QStringLiteral(" ORDER BY SottocontoTmp DESC") : QStringLiteral(" ORDER BY SottocontoTmp");
    } else {
        // The comparison is strict, or the step would return the row it starts from. The padded
        // expression is written out again because standard SQL does not let WHERE use a select
        // alias, whereas ORDER BY may.
        sql += QStringLiteral(" WHERE %1 %2 ?").arg(pad, avanti ? QStringLiteral(">") : QStringLiteral("<"));
        sql += avanti ? QStringLiteral(" ORDER BY SottocontoTmp") : QStringLiteral(" ORDER BY SottocontoTmp DESC");
        params.emplace_back(pianoconti::CodicePosizione(g, c, s));
    }
    const Variant trovato = cn->Scalar(sql + QStringLiteral(" LIMIT 1"), params);
    // The padded code of a row is not Null, so Null here means there is no row on that side, and
    // the caller's codes stay as they were.
    if (trovato.isNull()) return false;
    ImpostaDaCodice(vb::AsText(trovato), g, c, s);
    return true;
}

// Key parts of a stored balance row: '' for a missing part, so the unique index holds.
Variant ParteChiave(const Variant& v) {
    // A unique index normally takes two Nulls as different values, so Null parts would let a
    // second balance row in for the same group or account.
    return v.isNull() || v.isEmpty() ? Variant(QString()) : v;
}

} // namespace

bool clsPianoConti::LocalizzaTuttiRecord(db::Recordset& T) {
    // The CASE has no ELSE: a row whose IndDiBilancio is Null or other than '0', '1' and '2' is
    // still listed, with a Null SezBilancio.
    return Albero(T, cn,
                  QStringLiteral("SELECT [Gruppo], [Conto], [Sottoconto], [Descrizione], CASE [IndDiBilancio] "
                                 "WHEN '0' THEN 'Patrimoniale' WHEN '1' THEN 'Economico' WHEN '2' THEN 'Riepilogo' "
                                 "END AS SezBilancio FROM [Piano Dei Conti]") +
                      kOrdineAlbero);
}

// A caller that means to save the row passes the same clientID and hWnd here and to SalvaRecord,
// which reports a row stamped by somebody else as changed.
bool clsPianoConti::LocalizzaRecord(db::Recordset& T, const Variant& CodiceGruppo, const Variant& CodiceConto,
                                    const Variant& CodiceSottoconto, const Variant& clientID, qint32 hWnd) {
    const Condizione k = DelConto(CodiceGruppo, CodiceConto, CodiceSottoconto);
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT * FROM [Piano Dei Conti] WHERE") + k.where,
                                  k.params, clientID, hWnd);
}

// The counterpart for the balance row, to be followed by SalvaRecordSaldi with the same pair. That
// save has no NoPrompt, so the stamp matters each time.
bool clsPianoConti::LocalizzaRecordSaldi(db::Recordset& T, const Variant& CodiceGruppo, const Variant& CodiceConto,
                                         const Variant& CodiceSottoconto, const Variant& clientID, qint32 hWnd) {
    const Condizione k = DelSaldo(CodiceGruppo, CodiceConto, CodiceSottoconto);
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT * FROM [Saldi Piano Dei Conti] WHERE") + k.where,
                                  k.params, clientID, hWnd);
}

bool clsPianoConti::SalvaRecord(const RecordPianoConti& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                                bool NoPrompt) {
    // Pairs each column name with the struct member that supplies its value. A field added to
    // RecordPianoConti is not stored until it has an entry here. The three code parts are in the
    // list so that a new row receives its key.
    static const setup::Colonna<RecordPianoConti> colonne[] = {
        {"Gruppo", &RecordPianoConti::Gruppo},
        {"Conto", &RecordPianoConti::Conto},
        {"Sottoconto", &RecordPianoConti::sottoconto},
        {"Descrizione", &RecordPianoConti::Descrizione},
        {"IndDiBilancio", &RecordPianoConti::IndDiBilancio},
        {"SottocontoInBilancio", &RecordPianoConti::SottocontoInBilancio},
        {"IndAmmortamenti", &RecordPianoConti::IndAmmortamenti},
        {"CompATerzi", &RecordPianoConti::CompATerzi},
        {"CollegamentoPirm", &RecordPianoConti::CollegamentoPirm},
        {"Libero1", &RecordPianoConti::Libero1},
        {"Libero2", &RecordPianoConti::Libero2},
        {"Libero3", &RecordPianoConti::Libero3},
        {"Libero4", &RecordPianoConti::Libero4},
        {"Libero5", &RecordPianoConti::Libero5},
        {"LiberoDescrittivo1", &RecordPianoConti::LiberoDescrittivo1},
        {"LiberoDescrittivo2", &RecordPianoConti::LiberoDescrittivo2},
        {"LiberoDescrittivo3", &RecordPianoConti::LiberoDescrittivo3},
        {"LiberoDescrittivo4", &RecordPianoConti::LiberoDescrittivo4},
        {"LiberoDescrittivo5", &RecordPianoConti::LiberoDescrittivo5},
        {"Riferimento1Iva11", &RecordPianoConti::Riferimento1Iva11},
        {"Riferimento2Iva11", &RecordPianoConti::Riferimento2Iva11},
        {"Riferimento3Iva11", &RecordPianoConti::Riferimento3Iva11},
        {"Riferimento4Iva11", &RecordPianoConti::Riferimento4Iva11},
        {"Riferimento5Iva11", &RecordPianoConti::Riferimento5Iva11},
        {"Iva11Segno1", &RecordPianoConti::Iva11Segno1},
        {"Iva11Segno2", &RecordPianoConti::Iva11Segno2},
        {"Iva11Segno3", &RecordPianoConti::Iva11Segno3},
        {"Iva11Segno4", &RecordPianoConti::Iva11Segno4},
        {"Iva11Segno5", &RecordPianoConti::Iva11Segno5},
        {"IndiceRicBilancio", &RecordPianoConti::IndiceRicBilancio},
        {"TrasfQuirn", &RecordPianoConti::TrasfQuirn},
        {"MovimCentriCosto", &RecordPianoConti::MovimCentriCosto},
        {"TrasfSabeln", &RecordPianoConti::TrasfSabeln},
        {"QuadSabeln", &RecordPianoConti::QuadSabeln},
    };
    // The row is looked up by the code inside r. Saving with a changed code therefore adds or
    // rewrites the row of the new code and leaves the row of the old one in place; it does not
    // rename.
    const Condizione k = DelConto(r.Gruppo, r.Conto, r.sottoconto);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Piano Dei Conti] WHERE") + k.where, cn, db::LockType::Optimistic, k.params);
    // The last argument asks for the check of the stamp, hence the negation of NoPrompt.
    return setup::SalvaRiga(rs, setup::Assegnazioni(r, colonne), clientID, hWnd, Cancel, !NoPrompt);
}

bool clsPianoConti::SalvaRecordSaldi(const SaldiSottoconto& s, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    const Condizione k = DelSaldo(s.CodiceGruppo, s.CodiceConto, s.CodiceSottoconto);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Saldi Piano Dei Conti] WHERE") + k.where, cn, db::LockType::Optimistic,
            k.params);
    // The key parts go through ParteChiave and the amounts are stored as given. SaldoContoSottocon
    // is written too, but GetDareAvereSaldoSottoconto works its balances out from the other six
    // amounts. The closing true asks for the check of the stamp.
    return setup::SalvaRiga(rs,
                            {{QStringLiteral("CodiceGruppo"), ParteChiave(s.CodiceGruppo)},
                             {QStringLiteral("CodiceConto"), ParteChiave(s.CodiceConto)},
                             {QStringLiteral("CodiceSottoconto"), ParteChiave(s.CodiceSottoconto)},
                             {QStringLiteral("SaldoInizialePeriodo"), s.SaldoInizialePeriodo},
                             {QStringLiteral("SaldoDarePeriodo"), s.SaldoDarePeriodo},
                             {QStringLiteral("SaldoAverePeriodo"), s.SaldoAverePeriodo},
                             {QStringLiteral("SaldoInizialeProgr"), s.SaldoInizialeProgr},
                             {QStringLiteral("DareProgressivo"), s.DareProgressivo},
                             {QStringLiteral("AvereProgressivo"), s.AvereProgressivo},
                             {QStringLiteral("SaldoContoSottocon"), s.SaldoContoSottocon}},
                            clientID, hWnd, Cancel, true);
}

// True also when no row matched. Nothing is checked here: whether a group has accounts, an account
// has sub-accounts or a sub-account has movements is asked beforehand through GruppoConConti,
// ContoConSottoconti and SottocontoMovimentato.
bool clsPianoConti::CancellaRecord(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                   const Variant& CodiceSottoconto) {
    const Condizione k = DelConto(CodiceGruppo, CodiceConto, CodiceSottoconto);
    cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti] WHERE") + k.where, k.params);
    return true;
}

// CancellaRecord leaves the balance row alone, so removing a code together with its balances takes
// both calls.
bool clsPianoConti::CancellaRecordSaldi(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                        const Variant& CodiceSottoconto) {
    const Condizione k = DelSaldo(CodiceGruppo, CodiceConto, CodiceSottoconto);
    cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti] WHERE") + k.where, k.params);
    return true;
}

// Since whole padded codes are compared, the steps go down into each branch before the next group:
// 0100000, 0101000, 0101001, 0200000.
bool clsPianoConti::RecordSuccessivo(Variant& CodiceGruppo, Variant& CodiceConto, Variant& CodiceSottoconto) {
    return Passo(cn, CodiceGruppo, CodiceConto, CodiceSottoconto, true);
}

bool clsPianoConti::RecordPrecedente(Variant& CodiceGruppo, Variant& CodiceConto, Variant& CodiceSottoconto) {
    return Passo(cn, CodiceGruppo, CodiceConto, CodiceSottoconto, false);
}

bool clsPianoConti::ExistRecord(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                const Variant& CodiceSottoconto) {
    const Condizione k = DelConto(CodiceGruppo, CodiceConto, CodiceSottoconto);
    return Esiste(cn, kPiano, k.where, k.params);
}

// A missing row and a row with a Null description both give an empty text; use ExistRecord to tell
// them apart.
QString clsPianoConti::GetDescrizione(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                      const Variant& CodiceSottoconto) {
    const Condizione k = DelConto(CodiceGruppo, CodiceConto, CodiceSottoconto);
    const Variant d = cn->Scalar(QStringLiteral("SELECT coalesce([Descrizione], '') FROM [Piano Dei Conti] WHERE") +
                                     k.where + QStringLiteral(" LIMIT 1"),
                                 k.params);
    return d.isNull() ? QString() : vb::Trim(d);
}

// The group's own row has no account part and does not count. Sub-account rows do count, even when
// their account has no row of its own.
bool clsPianoConti::GruppoConConti(const Variant& CodiceGruppo) {
    return Esiste(cn, kPiano, QStringLiteral(" [Gruppo] = ? AND coalesce([Conto], '') <> ''"),
                  {Variant(vb::AsText(CodiceGruppo))});
}

bool clsPianoConti::SottocontoMovimentato(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                          const Variant& CodiceSottoconto) {
    // Journal lines hold the code as one text, and the parts are joined as they come, without
    // padding. They must arrive at full width: "01", "02", "003" looks for "0102003", but "1",
    // "2", "3" would look for "123".
    const QString codice = vb::AsText(CodiceGruppo) + vb::AsText(CodiceConto) + vb::AsText(CodiceSottoconto);
    if (Esiste(cn, QStringLiteral("[Prima Nota]"), QStringLiteral(" [ContoPrimaNota] = ?"), {Variant(codice)}))
        return true;
    Condizione k = DelSaldo(CodiceGruppo, CodiceConto, CodiceSottoconto);
    // The amounts are tested one by one and not as a balance: a debit of 100 and a credit of 100
    // cancel out but still count as movement. The brackets are needed because AND binds tighter
    // than OR; without them the non-zero amounts of any other code would match. No placeholder is
    // added, so k.params stays valid.
    k.where += QStringLiteral(
        " AND (coalesce([SaldoInizialePeriodo], 0) <> 0 OR coalesce([SaldoDarePeriodo], 0) <> 0 OR "
        "coalesce([SaldoAverePeriodo], 0) <> 0 OR coalesce([SaldoInizialeProgr], 0) <> 0 OR "
        "coalesce([DareProgressivo], 0) <> 0 OR coalesce([AvereProgressivo], 0) <> 0)");
    return Esiste(cn, kSaldi, k.where, k.params);
}

// The account's own row has an empty sub-account part and does not count.
bool clsPianoConti::ContoConSottoconti(const Variant& CodiceGruppo, const Variant& CodiceConto) {
    return Esiste(cn, kPiano,
                  QStringLiteral(" [Gruppo] = ? AND [Conto] = ? AND coalesce([Sottoconto], '') <> ''"),
                  {Variant(vb::AsText(CodiceGruppo)), Variant(vb::AsText(CodiceConto))});
}

QString clsPianoConti::GetDescrizioneSottoconto(const Variant& sottoconto, bool* Cancel,
                                                modRavoServer::Controllo* ControlloDaSelezionare) {
    const QString codice = vb::AsText(sottoconto);
    // An empty code is accepted as "nothing entered": no warning and no highlight.
    if (codice.isEmpty()) return QString();
    // Groups, accounts and half-typed codes, such as "0102", stop here with their own message and
    // without a query.
    if (codice.size() < 7) {
        if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel, QStringLiteral("Inserire un sottoconto"));
        if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
        return QString();
    }
    // Cut as 2, 2 and 3 characters; anything after the seventh is ignored.
    const Condizione k = DelConto(Variant(codice.mid(0, 2)), Variant(codice.mid(2, 2)), Variant(codice.mid(4, 3)));
    // The coalesce separates two cases: a stored row with a Null description gives '' and passes
    // without a warning, so a Null result means that the code does not exist.
    const Variant d = cn->Scalar(
        QStringLiteral("SELECT coalesce([Descrizione], '') FROM [Piano Dei Conti] WHERE") + k.where + " LIMIT 1",
        k.params);
    if (!d.isNull()) return vb::Trim(d);
    if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel);
    if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
    return QString();
}

QString clsPianoConti::GetDareAvereSaldoSottoconto(const Variant& sottoconto, Variant& DareAvereIniziale,
                                                   Variant& SaldoIniziale, Variant& DareAvereAttuale,
                                                   Variant& SaldoAttuale) {
    const QString codice = vb::AsText(sottoconto);
    const Condizione k = DelSaldo(Variant(codice.mid(0, 2)), Variant(codice.mid(2, 2)), Variant(codice.mid(4, 3)));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], "
                           "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo] FROM [Saldi Piano Dei Conti] WHERE") +
                k.where,
            cn, db::LockType::ReadOnly, k.params);
    Currency v[6];
    // Fields are read by position, so the order of the SELECT list and the meaning of v[0] to v[5]
    // must change together.
    if (!rs.Eof())
        for (int i = 0; i < 6; ++i) v[i] = mcs::ConvertiInCurrency(mcs::GetValoreCampo(rs.Fields(i), Variant(0)));
    rs.Close();
    // Both periods add up: each has an opening amount, debits that raise the balance and credits
    // that lower it. With a period opening of 100, debits of 50, credits of 200 and the
    // progressive amounts at zero, the opening balance is 100 on side "D" and the current one is
    // 100 + 50 - 200 = -50, given out as 50 on side "A".
    const Currency iniziale = v[0] + v[3];
    const Currency attuale = v[0] + v[1] - v[2] + v[3] + v[4] - v[5];
    // The sign becomes the side, so the amounts below go out without it. A zero balance has no
    // side.
    auto lato = [](Currency c) {
        return Variant(c > Currency() ? QStringLiteral("D") : c < Currency() ? QStringLiteral("A") : QString());
    };
    DareAvereIniziale = lato(iniziale);
    SaldoIniziale = Variant(iniziale < Currency() ? -iniziale : iniziale);
    DareAvereAttuale = lato(attuale);
    SaldoAttuale = Variant(attuale < Currency() ? -attuale : attuale);
    // The results are in the four reference arguments; the returned text is always empty.
    return QString();
}

// Clears the six amounts in all balance rows but keeps the rows. These are the amounts
// SottocontoMovimentato tests, so afterwards just the journal lines can make a sub-account count
// as moved.
bool clsPianoConti::AzzeraSaldi() {
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoInizialePeriodo] = 0, [SaldoDarePeriodo] = 0, "
                               "[SaldoAverePeriodo] = 0, [SaldoInizialeProgr] = 0, [DareProgressivo] = 0, "
                               "[AvereProgressivo] = 0"));
    return true;
}

// The section is held by the group, so the first two characters of the code are enough, and the
// empty account part picks the group's own row. A group row with a Null section gives an empty
// text, unlike the number 0 of a missing group.
Variant clsPianoConti::GetSezioneBilancio(const Variant& sottoconto) {
    const Variant sezione = cn->Scalar(
        QStringLiteral("SELECT coalesce([IndDiBilancio], '') FROM [Piano Dei Conti] "
                       "WHERE [Gruppo] = ? AND coalesce([Conto], '') = '' LIMIT 1"),
        {Variant(vb::AsText(sottoconto).left(2))});
    if (sezione.isNull()) return Variant(0);
    return Variant(vb::Trim(sezione));
}

bool clsPianoConti::AzzeraPianoConti() {
    // A failed deletion becomes False here, whereas the other deletions and AzzeraSaldi let the
    // error go up to the caller. The balance rows are not deleted by this statement.
    try {
        cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// Gives the account's own row first, because its empty sub-account part sorts ahead, and then its
// sub-accounts.
bool clsPianoConti::LocalizzaRamoConto(db::Recordset& T, const Variant& Gruppo, const Variant& Conto) {
    return Albero(T, cn, kColonneAlbero + QStringLiteral(" WHERE [Gruppo] = ? AND [Conto] = ?") + kOrdineAlbero,
                  {Variant(vb::AsText(Gruppo)), Variant(vb::AsText(Conto))});
}

// Gives the group's own row and its accounts. The empty sub-account condition keeps the level
// below out; LocalizzaRamoConto reads that for one account.
bool clsPianoConti::LocalizzaRamoGruppo(db::Recordset& T, const Variant& Gruppo) {
    return Albero(T, cn,
                  kColonneAlbero + QStringLiteral(" WHERE [Gruppo] = ? AND coalesce([Sottoconto], '') = ''") +
                      kOrdineAlbero,
                  {Variant(vb::AsText(Gruppo))});
}

bool clsPianoConti::LocalizzaTuttiGruppi(db::Recordset& T) {
    return Albero(T, cn, kColonneAlbero + QStringLiteral(" WHERE coalesce([Conto], '') = ''") + kOrdineAlbero);
}

// Rows that differ just by Null against '' in a part, such as ('01', Null, Null) and ('01', '',
// ''), come out as one. MIN skips Nulls, so a filled description wins over a missing one. ORDER BY
// 1, 2, 3 sorts on the three coalesced parts.
bool clsPianoConti::LocalizzaTutti(db::Recordset& T) {
    // Empty and Null parts are one key.
    return Albero(T, cn,
                  QStringLiteral("SELECT coalesce([Gruppo], '') AS Gruppo, coalesce([Conto], '') AS Conto, "
                                 "coalesce([Sottoconto], '') AS Sottoconto, MIN([Descrizione]) AS Descrizione "
                                 "FROM [Piano Dei Conti] GROUP BY coalesce([Gruppo], ''), coalesce([Conto], ''), "
                                 "coalesce([Sottoconto], '') ORDER BY 1, 2, 3"));
}

bool clsPianoConti::Ricerca(const Variant& Testo, Variant& Gruppo, Variant& Conto, Variant& sottoconto) {
    QString modello = vb::AsText(Testo);
    // Makes the typed text match literally: "10%" looks for a percent sign, not for anything after
    // 10. The backslash is doubled first; done last, it would also double the ones just put before
    // % and _.
    modello.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    QString where = QStringLiteral(" [Descrizione] LIKE ? ESCAPE '\\'");
    std::vector<Variant> params{Variant(QStringLiteral("%") + modello + QStringLiteral("%"))};
    const QString g = vb::AsText(Gruppo), c = vb::AsText(Conto), s = vb::AsText(sottoconto);
    // Without a group the search covers rows of all levels and may stop on a group or an account.
    // Passing that result back in then moves on to sub-accounts: from "01", "", "" the next search
    // takes those with a code of at least 0100000.
    if (!g.isEmpty()) {
        // From a group or an account: the sub-accounts at or after it; from a
        // sub-account: those after it. Codes compare whole, not level by level.
        const bool daSottoconto = !c.isEmpty() && !s.isEmpty();
        where += QStringLiteral(" AND ") + kSottoconti + QStringLiteral(" AND ") +
                 pianoconti::CodicePaddato(QStringLiteral("[Gruppo]"), QStringLiteral("[Conto]"),
                                           QStringLiteral("[Sottoconto]")) +
                 (daSottoconto ? QStringLiteral(" > ?") : QStringLiteral(" >= ?"));
        // Bound after the description pattern, in the order of the placeholders. A sub-account
        // given without an account is dropped: "01", "", "005" starts from 0100000. From "01",
        // "02", "003" the search wants codes above 0102003, so a repeated call does not find the
        // same row again.
        params.emplace_back(pianoconti::CodicePosizione(Variant(g), Variant(c), Variant(daSottoconto ? s : QString())));
    }
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Gruppo], [Conto], [Sottoconto] FROM [Piano Dei Conti] WHERE") + where +
                kOrdineAlbero + QStringLiteral(" LIMIT 1"),
            cn, db::LockType::ReadOnly, params);
    // With nothing found the three codes keep their values, so the caller's position is not lost.
    if (rs.Eof()) return false;
    // Missing parts are handed back as empty texts, the form the next call expects when it tells a
    // group or account from a sub-account.
    Gruppo = setup::Campo(rs, QStringLiteral("Gruppo"), Variant(QString()));
    Conto = setup::Campo(rs, QStringLiteral("Conto"), Variant(QString()));
    sottoconto = setup::Campo(rs, QStringLiteral("Sottoconto"), Variant(QString()));
    return true;
}

// Adds no check that CodiceSottoconto is filled in; a caller that needs a real sub-account has to
// make sure of that itself.
bool clsPianoConti::ExistSottoconto(const Variant& CodiceGruppo, const Variant& CodiceConto,
                                    const Variant& CodiceSottoconto) {
    return ExistRecord(CodiceGruppo, CodiceConto, CodiceSottoconto);
}

} // namespace ravo
