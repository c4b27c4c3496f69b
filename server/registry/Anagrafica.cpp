// The shared steps of the master-data services (see Anagrafica.h).
#include "registry/Anagrafica.h"
#include "core/modComuniRavo.h"
#include "db/Catalog.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"

namespace ravo::registry {

namespace {

// The column's text as compared: as stored, or without trailing blanks. lower() on
// both sides keeps the comparison blind to case, as the plain one is.
QString Lato(const QString& colonna, Confronto c) {
    return c == Confronto::Esatto ? QStringLiteral("(%1)").arg(colonna) : QStringLiteral("lower(rtrim(%1))").arg(colonna);
}
// Must match Lato for the same c: with SenzaSpaziFinali the code "ab " and a stored "AB" both
// become "ab". Both forms hold exactly one question mark, which is what Uguale binds.
QString Valore(Confronto c) { return c == Confronto::Esatto ? QStringLiteral("?") : QStringLiteral("lower(rtrim(?))"); }

// With trailing blanks ignored, a code of blanks is the empty code.
bool CodiceVuoto(const Variant& codice, Confronto c) {
    const QString t = vb::AsText(codice);
    return c == Confronto::Esatto ? t.isEmpty() : vb::RTrim(Variant(t)).isEmpty();
}

// A closing bracket inside the name is doubled so that it cannot end the quoting early: A]B
// becomes [A]]B]. Column texts given to Chiave do not pass through here and enter the SQL as they
// are.
QString Parentesi(const QString& nome) {
    QString n = nome;
    n.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Where() is appended after arg() has run, so a percent sign in a condition is not taken for a
// placeholder. The question marks are those of chiave, so whoever runs the statement must bind
// chiave.Parametri().
QString Seleziona(const QString& tabella, const Chiave& chiave) {
    return QStringLiteral("SELECT %1.* FROM %1").arg(Parentesi(tabella)) + chiave.Where();
}

} // namespace

// ---- Conditions ----

Chiave& Chiave::Uguale(const QString& colonna, const Variant& codice, Confronto c) {
    // m_parti and m_parametri grow in step: the values must stand in the order of the question
    // marks in the joined text, or a code would be bound to another column.
    m_parti << QStringLiteral("%1 = %2").arg(Lato(colonna, c), Valore(c));
    m_parametri.emplace_back(vb::AsText(codice));
    return *this;
}

Chiave& Chiave::Testo(const QString& colonna, const Variant& codice, Confronto c) {
    // For the empty code no value is bound, since ColonnaVuota holds no question mark. A plain
    // equality with '' would miss Null columns, because a comparison with Null is never true in
    // SQL.
    if (CodiceVuoto(codice, c)) return Sql(ColonnaVuota(colonna, c));
    return Uguale(colonna, codice, c);
}

Chiave& Chiave::TestoNonVuoto(const QString& colonna, const Variant& codice, Confronto c) {
    // For an empty code the two conditions contradict each other, so no row matches.
    Uguale(colonna, codice, c);
    return Sql(ColonnaNonVuota(colonna, c));
}

Chiave& Chiave::Sql(const QString& condizione, const std::vector<Variant>& parametri) {
    // The brackets keep an OR inside the condition from mixing with the ANDs of Condizione:
    // without them x = ? AND a = '' OR (a) IS NULL would also take rows with another x whenever a
    // is Null. condizione needs as many question marks as parametri has values.
    m_parti << QStringLiteral("(%1)").arg(condizione);
    m_parametri.insert(m_parametri.end(), parametri.begin(), parametri.end());
    return *this;
}

QString Chiave::Condizione() const {
    if (m_parti.isEmpty()) return QString();
    return QLatin1Char('(') + m_parti.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QString Chiave::Where() const {
    if (m_parti.isEmpty()) return QString();
    return QStringLiteral(" WHERE ") + Condizione();
}

QString ColonnaVuota(const QString& colonna, Confronto c) {
    const QString v = c == Confronto::Esatto ? QStringLiteral("(%1)").arg(colonna) : QStringLiteral("rtrim(%1)").arg(colonna);
    return QStringLiteral("%1 = '' OR (%2) IS NULL").arg(v, colonna);
}

QString ColonnaNonVuota(const QString& colonna, Confronto c) {
    const QString v = c == Confronto::Esatto ? QStringLiteral("(%1)").arg(colonna) : QStringLiteral("rtrim(%1)").arg(colonna);
    return QStringLiteral("%1 <> '' AND (%2) IS NOT NULL").arg(v, colonna);
}

// ---- Opening ----

bool LocalizzaEMarca(db::Recordset& T, const db::ConnectionPtr& cn, const QString& sql,
                     const std::vector<Variant>& params, const Variant& clientID, qint32 hWnd) {
    if (T.IsOpen()) T.Close();
    // Optimistic because the stamp is written through this recordset. When no row is found T stays
    // open at its end and nothing is stamped.
    T.Open(sql, cn, db::LockType::Optimistic, params);
    if (T.Eof()) return false;
    modRavoServer::MarcaRecordUtente(T, clientID, hWnd);
    return true;
}

bool LocalizzaRecord(db::Recordset& T, const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                     const Variant& clientID, qint32 hWnd) {
    return LocalizzaEMarca(T, cn, Seleziona(tabella, chiave), chiave.Parametri(), clientID, hWnd);
}

bool LocalizzaDettagli(db::Recordset& T, const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                       const QString& ordine) {
    if (T.IsOpen()) T.Close();
    T.Open(Seleziona(tabella, chiave) + QStringLiteral(" ORDER BY ") + ordine, cn, db::LockType::ReadOnly,
           chiave.Parametri());
    return !T.Eof();
}

// ---- Saving ----

bool SalvaRiga(db::Recordset& rs, const Preparazione& preparazione, const Variant& clientID, qint32 hWnd,
               bool& Cancel, bool controlla) {
    const bool nuova = rs.Eof();
    // Reported, never asked: the caller may hold a transaction; its save routine
    // asks once that is rolled back.
    if (!nuova && controlla && modRavoServer::RecordVariato(rs, clientID, hWnd)) {
        rs.Close();
        // Cancel is set here and not reset anywhere in this function, so the caller must pass it
        // in as False for its value to mean something afterwards.
        Cancel = true;
        return false;
    }
    // Runs after the stamp check and before AddNew, so the preparation reads the stored row as it
    // is and is not called for a refused save.
    const std::vector<Assegnazione> valori = preparazione(rs, nuova);
    // Convert first: a value the column refuses must fail before the row is touched.
    std::vector<Variant> convertiti;
    convertiti.reserve(valori.size());
    for (const auto& a : valori) convertiti.push_back(ValorePerColonna(rs.Fields(a.colonna), a.valore, a.colonna));

    if (nuova) rs.AddNew();
    try {
        for (std::size_t i = 0; i < valori.size(); ++i) rs.Fields(valori[i].colonna) = convertiti[i];
        modRavoServer::MarcaRecordUtente(rs, clientID, hWnd);
        rs.Update();
    } catch (...) {
        // An error may come when no edit is pending, so CancelUpdate is called only if there is
        // one to drop. The rethrow lets EseguiProtetto in SalvaRecord see the failure.
        if (rs.EditMode()) rs.CancelUpdate();
        rs.Close();
        throw;
    }
    rs.Close();
    return true;
}

bool SalvaRiga(db::Recordset& rs, const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd,
               bool& Cancel, bool controlla) {
    return SalvaRiga(rs, [&](db::Recordset&, bool) { return valori; }, clientID, hWnd, Cancel, controlla);
}

bool SalvaRecord(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                 const Preparazione& valori, const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt) {
    bool salvato = false;
    // Read, check and write share one protected step. A row reported changed leaves the lambda
    // normally, not by an exception, so the answer has to come out through salvato.
    modRavoServer::EseguiProtetto(cn, [&] {
        db::Recordset rs;
        rs.Open(Seleziona(tabella, chiave), cn, db::LockType::Optimistic, chiave.Parametri());
        salvato = SalvaRiga(rs, valori, clientID, hWnd, Cancel, !NoPrompt);
    });
    return salvato;
}

bool SalvaRecord(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                 const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                 bool NoPrompt) {
    return SalvaRecord(cn, tabella, chiave, [&](db::Recordset&, bool) { return valori; }, clientID, hWnd, Cancel,
                       NoPrompt);
}

namespace {

// The columns and values of a row to write, each converted to its column's type,
// the caller's stamp last.
struct RigaConvertita {
    // Same length as valori, index by index. The caller's assignments come first and in their
    // order, then the two stamp entries; ScriviRiga and InserisciRigaCalcolata depend on that
    // order.
    QStringList colonne;
    std::vector<Variant> valori;
};
RigaConvertita Converti(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<Assegnazione>& valori,
                        const Variant& clientID, qint32 hWnd) {
    const db::CatalogTable* t = cn->catalog().table(tabella);
    if (!t) throw db::DbError(db::dberr::Generic, QStringLiteral("Table '%1' does not exist.").arg(tabella));
    RigaConvertita r;
    r.valori.reserve(valori.size() + 2);
    for (const Assegnazione& a : valori) {
        const db::CatalogColumn* c = t->column(a.colonna);
        if (!c)
            throw db::DbError(3265, QStringLiteral("Item '%1' cannot be found in the collection corresponding "
                                                               "to the requested name or ordinal.").arg(a.colonna));
        r.colonne << Parentesi(c->name);
        r.valori.push_back(db::ValueForColumn(*c, ValorePerTipo(c->adoType, a.valore, a.colonna)));
    }
    r.colonne << QStringLiteral("[clientName]") << QStringLiteral("[hWnd]");
    r.valori.push_back(clientID);
    r.valori.push_back(Variant(hWnd));
    return r;
}

QString Inserimento(const QString& tabella, const QStringList& colonne, const QStringList& calcolate = {}) {
    QStringList segnaposto;
    // Columns beyond the end of calcolate, such as the stamp pair, get a plain question mark. For
    // [A], [B], [clientName], [hWnd] with calcolate {"", "? + 1"} the result is VALUES (?, ? + 1,
    // ?, ?): each expression holds one question mark, so the values still line up.
    for (qsizetype i = 0; i < colonne.size(); ++i)
        segnaposto << (i < calcolate.size() && !calcolate[i].isEmpty() ? calcolate[i] : QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Parentesi(tabella), colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
}

} // namespace

void ScriviRiga(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd,
                const QStringList& soloNuova) {
    const RigaConvertita r = Converti(cn, tabella, valori, clientID, hWnd);
    QStringList assegna;
    std::vector<Variant> conChiave;
    for (qsizetype i = 0; i < r.colonne.size(); ++i) {
        // The stamp pair has no entry in valori, so the index test comes first and the pair is
        // always written. A skipped column drops its name and its value together, or later values
        // would slide to the wrong question mark; the INSERT below still writes it.
        if (i < qsizetype(valori.size()) && soloNuova.contains(valori[size_t(i)].colonna, Qt::CaseInsensitive)) continue;
        assegna << r.colonne[i] + QStringLiteral(" = ?");
        conChiave.push_back(r.valori[size_t(i)]);
    }
    const QString aggiorna = QStringLiteral("UPDATE %1 SET %2").arg(Parentesi(tabella), assegna.join(QStringLiteral(", "))) +
                             chiave.Where();
    conChiave.insert(conChiave.end(), chiave.Parametri().begin(), chiave.Parametri().end());
    if (cn->Execute(aggiorna, conChiave) > 0) return;
    try {
        // If two workstations both update 0 rows, one INSERT wins and the other raises
        // DuplicateKey. The savepoint confines that error, so the UPDATE can be repeated in the
        // caller's transaction and now finds the row.
        modRavoServer::EseguiProtetto(cn, [&] { cn->Execute(Inserimento(tabella, r.colonne), r.valori); });
    } catch (const db::DbError& e) {
        if (e.Number() != db::dberr::DuplicateKey) throw;
        cn->Execute(aggiorna, conChiave);
    }
}

void InserisciRiga(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<Assegnazione>& valori,
                   const Variant& clientID, qint32 hWnd, bool accodata) {
    // Conversion errors are raised here at once, even with accodata; just the statement's own
    // error is put off.
    const RigaConvertita r = Converti(cn, tabella, valori, clientID, hWnd);
    if (accodata) cn->Accoda(Inserimento(tabella, r.colonne), r.valori);
    else cn->Execute(Inserimento(tabella, r.colonne), r.valori);
}

void InserisciRigaCalcolata(const db::ConnectionPtr& cn, const QString& tabella,
                            const std::vector<Assegnazione>& valori, const QHash<QString, QString>& calcolate,
                            const Variant& clientID, qint32 hWnd) {
    const RigaConvertita r = Converti(cn, tabella, valori, clientID, hWnd);
    QStringList espressioni;
    // value() gives an empty text for a column without an expression, which Inserimento turns into
    // a plain question mark. QHash compares keys exactly, so calcolate must spell the names as
    // valori does.
    for (const Assegnazione& a : valori) espressioni << calcolate.value(a.colonna);
    cn->Accoda(Inserimento(tabella, r.colonne, espressioni), r.valori);
}

long Cancella(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave) {
    long n = 0;
    modRavoServer::EseguiProtetto(cn, [&] {
        n = cn->Execute(QStringLiteral("DELETE FROM ") + Parentesi(tabella) + chiave.Where(), chiave.Parametri());
    });
    return n;
}

bool Azzera(const db::ConnectionPtr& cn, const QString& tabella) {
    try {
        // The empty key has no WHERE and so deletes every row. Cancella does it in its protected
        // step, so an error swallowed below does not leave a caller's transaction unusable.
        Cancella(cn, tabella, Chiave());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Navigation and look-ups ----

bool Sposta(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna, Variant& codice,
            bool successivo, const Chiave& filtro) {
    Chiave chiave = filtro;
    const QString col = QStringLiteral("[%1].[%2]").arg(tabella, colonna);
    bool ascendente;
    // With codes A, B and D, next from B takes the first code above it in ascending order, D, and
    // previous the first below it in descending order, A. The code need not exist: next from C
    // gives D too. A blank code adds no condition and turns the order round, so next gives D. In a
    // text column "10" comes before "9".
    if (vb::Trim(Variant(vb::AsText(codice))).isEmpty()) {
        // No current code: "next" is the last code, "previous" the first.
        ascendente = !successivo;
    } else {
        chiave.Sql(QStringLiteral("%1 %2 ?").arg(col, successivo ? QStringLiteral(">") : QStringLiteral("<")),
                   {Variant(vb::AsText(codice))});
        ascendente = successivo;
    }
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM %2").arg(col, Parentesi(tabella)) + chiave.Where() +
                QStringLiteral(" ORDER BY %1 %2 LIMIT 1").arg(col, ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC")),
            cn, db::LockType::ReadOnly, chiave.Parametri());
    if (rs.Eof()) return false;
    codice = modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QString()));
    return true;
}

Variant Colonna(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna, const Chiave& chiave,
                const Variant& predefinito, bool* trovata) {
    db::Recordset rs;
    // There is no ORDER BY: when the key matches several rows, which one answers is left to the
    // database.
    rs.Open(QStringLiteral("SELECT [%1] FROM %2").arg(colonna, Parentesi(tabella)) + chiave.Where() +
                QStringLiteral(" LIMIT 1"),
            cn, db::LockType::ReadOnly, chiave.Parametri());
    const bool c = !rs.Eof();
    if (trovata) *trovata = c;
    return c ? modComuniRavo::GetValoreCampo(rs.Fields(0), predefinito) : predefinito;
}

void CodiceInesistente(const QString& titolo, bool* Cancel, modRavoServer::Controllo* ControlloDaSelezionare) {
    if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel, titolo);
    if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
}

Variant Descrizione(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna,
                    const Chiave& chiave, bool avvisa, const QString& titolo, bool* Cancel,
                    modRavoServer::Controllo* ControlloDaSelezionare) {
    bool trovata = false;
    const Variant d = Colonna(cn, tabella, colonna, chiave, Variant(QString()), &trovata);
    // The warning depends on the row, not on the text: a row whose description is Null gives ""
    // without one.
    if (!trovata && avvisa) CodiceInesistente(titolo, Cancel, ControlloDaSelezionare);
    return d;
}

bool Esiste(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave, const QString& colonna,
            Variant* Descrizione) {
    bool trovata = false;
    // colonna is read even when no description is wanted, so it must name a real column.
    // Descrizione is overwritten with "" when no row is found, so no old text remains.
    const Variant d = Colonna(cn, tabella, colonna, chiave, Variant(QString()), &trovata);
    if (Descrizione) *Descrizione = d;
    return trovata;
}

// ---- Values ----

Variant Campo(db::Recordset& rs, const QString& colonna, const Variant& predefinito) {
    return modComuniRavo::GetValoreCampo(rs.Fields(colonna), predefinito);
}

QString TestoCampo(db::Recordset& rs, const QString& colonna, const QString& predefinito) {
    return vb::AsText(Campo(rs, colonna, Variant(predefinito)));
}

namespace {

bool IsTesto(int tipo) {
    switch (tipo) {
    case db::adChar: case db::adWChar: case db::adVarChar: case db::adLongVarChar:
    case db::adVarWChar: case db::adLongVarWChar:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void ValoreNonValido(const QString& nome, const Variant& valore) {
    throw RuntimeError(err::TypeMismatch,
                       QStringLiteral("Valore non valido per il campo %1: \"%2\".").arg(nome, vb::AsText(valore)));
}

} // namespace

Variant ValorePerColonna(const db::Field& campo, const Variant& valore, const QString& nome) {
    return ValorePerTipo(campo.Type(), valore, nome.isEmpty() ? campo.Name() : nome);
}

Variant ValorePerTipo(int tipo, const Variant& valore, const QString& colonna) {
    if (valore.isNull() || valore.isEmpty()) return Variant::null();
    if (IsTesto(tipo)) return valore.isString() ? valore : Variant(vb::CStr(valore));
    // Must follow the text case: a text of blanks stays as it is in a text column and becomes Null
    // in a numeric or date one. A blank date mask such as __/__/____ does not count as blank and
    // goes on to the date test.
    if (valore.isString() && valore.get<QString>()->trimmed().isEmpty()) return Variant::null();
    try {
        switch (tipo) {
        case db::adDate: case db::adDBDate: case db::adDBTimeStamp:
            if (valore.isString() && !vb::IsDate(valore)) ValoreNonValido(colonna, valore);
            return Variant(valore.toDate());
        case db::adCurrency: case db::adNumeric:
            return Variant(valore.toCurrency());
        case db::adSmallInt: case db::adTinyInt: case db::adUnsignedTinyInt:
            return Variant(valore.toInteger());
        case db::adInteger: case db::adBigInt:
            return Variant(valore.toLong());
        case db::adSingle:
            return Variant(valore.toSingle());
        case db::adDouble:
            return Variant(valore.toDouble());
        case db::adBoolean:
            return Variant(valore.toBool());
        default:
            return valore;
        }
    } catch (const RuntimeError& e) {
        // Both conversion errors are raised again as TypeMismatch with the column's name, so a
        // number too large for the column is reported like "abc" in an adInteger one. Other errors
        // keep their own number.
        if (e.Number() == err::TypeMismatch || e.Number() == err::Overflow) ValoreNonValido(colonna, valore);
        throw;
    }
}

} // namespace ravo::registry
