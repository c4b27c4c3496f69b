/*
 * Copies standard rows and values from a prototype database into a company database, and reads
 * both to tell what a load would change. The source connection must be opened first, and the
 * company connection either opened here or lent by the caller; the loading methods share the two
 * until DisconnettiDatabase lets them go. A load reads the prototype into memory, then writes to
 * the company inside InTransazione, so a failure half way leaves the company as it was. Single-row
 * tables are merged column by column, keyed tables are replaced. The two probes at the end open
 * and close a connection of their own.
 */
#include "standardtables/clsCaricaTabelleStandard.h"
#include "core/InserimentoABlocchi.h"
#include "core/modComuniRavo.h"
#include "db/ReadOnlyScope.h"
#include "db/Recordset.h"
#include "journal/clsPianoConti.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QSet>
#include <array>

namespace ravo {

namespace {

namespace mcs = modComuniRavo;

// The brackets are needed because many column names hold spaces: "Codice ISO" and "Codice UIC"
// become "[Codice ISO], [Codice UIC]". The order is kept, since the readers take the fields by
// position.
QString Elenco(const QStringList& colonne) {
    QStringList b;
    for (const QString& c : colonne) b << QLatin1Char('[') + c + QLatin1Char(']');
    return b.join(QStringLiteral(", "));
}

// The rows of the prototype's table, the listed columns, as the engine gives them.
std::vector<std::vector<Variant>> Leggi(const db::ConnectionPtr& sorgente, const QString& tabella,
                                        const QStringList& colonne) {
    // The whole table goes into memory and the recordset is closed before returning, so callers
    // start writing with no read pending. The query sets no order, so callers must not rely on the
    // sequence of the rows.
    db::Recordset T;
    T.Open(QStringLiteral("SELECT ") + Elenco(colonne) + QStringLiteral(" FROM [") + tabella + QLatin1Char(']'), sorgente,
           db::CursorType::ForwardOnly);
    std::vector<std::vector<Variant>> righe;
    for (; !T.Eof(); T.MoveNext()) {
        std::vector<Variant> r;
        r.reserve(size_t(colonne.size()));
        // Position i in a row is column i of the list asked for, whatever the order in the table;
        // callers use r[0], r[1] on that basis.
        for (int i = 0; i < colonne.size(); ++i) r.push_back(T.Fields(i).Value());
        righe.push_back(std::move(r));
    }
    T.Close();
    return righe;
}

// An empty source is reported in one of two ways: added to the caller's list when there is one, so
// nothing appears during the load, or shown at once in a message box.
void SorgenteVuota(AvvisiDifferiti* avvisi, const QString& messaggio, const QString& titolo) {
    if (avvisi) {
        avvisi->Aggiungi(messaggio, titolo);
        return;
    }
    mcs::MousePointerDefault();
    Beep();
    MsgBox(messaggio, vbExclamation, titolo);
}

// One unit of work on the company: a savepoint inside the caller's transaction.
template <class F> void InTransazione(const db::ConnectionPtr& cn, F&& lavoro) {
    // The work can be abandoned only by throwing. A plain return from lavoro goes on to the
    // commit, even if it returned early.
    cn->BeginTrans();
    try {
        lavoro();
        // The commit stands inside the try, so a commit that throws is also followed by a
        // rollback.
        cn->CommitTrans();
    } catch (...) {
        // A rollback that fails as well is swallowed, so the caller receives the first exception,
        // the one that tells what went wrong.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

// The one row of a single-row table set from the values (added when missing).
void ScriviRigaUnica(const db::ConnectionPtr& cn, const QString& tabella, const QStringList& colonne,
                     const std::vector<Variant>& valori) {
    // Only the listed columns are assigned; the others keep what the row holds. The two lists run
    // in parallel, and a value list shorter than the column list throws at valori.at before the
    // row is updated.
    db::Recordset T;
    T.Open(QStringLiteral("SELECT * FROM [") + tabella + QLatin1Char(']'), cn, db::LockType::Optimistic);
    // The recordset stands on the first row if there is one, and that row is edited; on an empty
    // table a new row is started, so the same assignments serve both cases.
    if (T.Eof()) T.AddNew();
    for (int i = 0; i < colonne.size(); ++i) T.Fields(colonne.at(i)).setValue(valori.at(size_t(i)));
    T.Update();
    T.Close();
}

// The ownership stamp of the record windows: a loaded row carries none, so that a
// window holding the row asks before it saves over what the load wrote.
const QStringList kTimbro{QStringLiteral("clientName"), QStringLiteral("hWnd")};

// The prototype's rows over the columns the load writes: those both tables have,
// but the stamp and those the load leaves to another.
struct RigheStandard {
    // The two members go together: in each row, the value at position c belongs to colonne[c].
    QStringList colonne;
    std::vector<std::vector<Variant>> righe;
};

RigheStandard LeggiStandard(const db::ConnectionPtr& sorgente, const QString& tabella, const db::ConnectionPtr& cn,
                            const QString& destinazione, const clsCaricaTabelleStandard::ColonneCopiate& scelta) {
    QStringList diDestinazione;
    {
        db::Recordset D;
        // The condition is never true, so the query brings no rows but still describes the
        // columns, which is all that is needed from the destination.
        D.Open(QStringLiteral("SELECT * FROM [") + destinazione + QStringLiteral("] WHERE 1 = 0"), cn,
               db::CursorType::ForwardOnly);
        for (int i = 0; i < D.FieldCount(); ++i) diDestinazione << D.Fields(i).Name();
    }
    db::Recordset T;
    T.Open(QStringLiteral("SELECT * FROM [") + tabella + QLatin1Char(']'), sorgente, db::CursorType::ForwardOnly);
    RigheStandard s;
    std::vector<int> indici;
    for (int i = 0; i < T.FieldCount(); ++i) {
        const QString& nome = T.Fields(i).Name();
        // Names are compared without regard to case. An empty "solo" means no restriction,
        // otherwise a column must be in it; "escluse" removes columns in either case. A column the
        // company table lacks is passed over, so a prototype with more columns can still be
        // loaded.
        if (kTimbro.contains(nome, Qt::CaseInsensitive) || scelta.escluse.contains(nome, Qt::CaseInsensitive) ||
            (!scelta.solo.isEmpty() && !scelta.solo.contains(nome, Qt::CaseInsensitive)) ||
            !diDestinazione.contains(nome, Qt::CaseInsensitive))
            continue;
        s.colonne << nome;
        // The field's position in the source is remembered, since skipped columns shift the rest:
        // with fields A, hWnd, C the names are A and C and the positions 0 and 2.
        indici.push_back(i);
    }
    for (; !T.Eof(); T.MoveNext()) {
        std::vector<Variant> r;
        r.reserve(indici.size());
        for (const int i : indici) r.push_back(T.Fields(i).Value());
        s.righe.push_back(std::move(r));
    }
    return s;
}

// A single-row table: every value the prototype holds (the last row's, when it has
// several) goes over the company's row; a column the prototype leaves Null keeps the
// company's value.
void ScriviRigaUnica(const db::ConnectionPtr& cn, const QString& tabella, const RigheStandard& s) {
    QStringList colonne;
    std::vector<Variant> valori;
    for (int c = 0; c < s.colonne.size(); ++c) {
        // The last value that is not Null is sought for each column on its own, so the result may
        // combine rows: from (5, Null) and (Null, 7) come 5 and 7. The pointer refers into s,
        // which outlives the loop.
        const Variant* ultimo = nullptr;
        for (const std::vector<Variant>& r : s.righe)
            if (!r[size_t(c)].isNull()) ultimo = &r[size_t(c)];
        if (!ultimo) continue;
        colonne << s.colonne.at(c);
        valori.push_back(*ultimo);
    }
    // The stamp columns were left out when the prototype was read, so they are added here as
    // explicit Nulls; otherwise the updated row would keep its old stamp.
    for (const QString& t : kTimbro) {
        colonne << t;
        valori.push_back(Variant::null());
    }
    ScriviRigaUnica(cn, tabella, colonne, valori);
}

// A keyed table: the company's rows become the prototype's, whole. A value the
// prototype leaves Null is Null in the company too: the load gives back the standard
// rows, not a mixture of them and the user's changes.
// tieni: the codes of the key column chiave that stay as the company has them.
void SostituisciRighe(const db::ConnectionPtr& cn, const QString& tabella, const RigheStandard& s,
                      const QString& chiave = QString(), const QStringList& tieni = {}) {
    // With two codes to keep and CodiceCausale as the key, the statement ends in "WHERE
    // [CodiceCausale] NOT IN (?,?)", one parameter per code. With nothing to keep there is no
    // condition and the table is emptied.
    QString sql = QStringLiteral("DELETE FROM [") + tabella + QLatin1Char(']');
    std::vector<Variant> parametri;
    if (!tieni.isEmpty()) {
        QStringList segnaposto;
        for (const QString& c : tieni) {
            segnaposto << QStringLiteral("?");
            parametri.push_back(Variant(c));
        }
        sql += QStringLiteral(" WHERE [") + chiave + QStringLiteral("] NOT IN (") + segnaposto.join(u',') + u')';
    }
    // The delete comes before the insert, or the standard rows would meet company rows with the
    // same key. Both depend on the caller's transaction: outside one, a failed insert would leave
    // the table emptied.
    cn->Execute(sql, parametri);
    // The insert names only the columns that were read. The stamp columns are not among them, so
    // nothing is written to them for the new rows.
    InserimentoABlocchi blocchi(cn, tabella, s.colonne);
    // Each row is copied on purpose: s is constant, while Riga is handed a row it may move from.
    for (std::vector<Variant> r : s.righe) blocchi.Riga(std::move(r));
    blocchi.Scrivi();
}

db::ConnectionPtr ApriFile(const Variant& NomeDatabase, const Variant& PasswordDB) {
    // A Null and an Empty password are treated alike: both open the file with an empty string.
    const QString password = PasswordDB.isNull() || PasswordDB.isEmpty() ? QString() : vb::AsText(PasswordDB);
    return db::Connection::OpenFile(vb::AsText(NomeDatabase), password);
}

// Whether the table of a company file has no row; the file is opened and closed here.
bool TabellaVuota(const Variant& NomeDatabase, const Variant& PasswordDB, const QString& tabella) {
    const db::ConnectionPtr c = ApriFile(NomeDatabase, PasswordDB);
    bool vuota = true;
    try {
        // A constant is selected instead of a column, so a Null result can only mean that no row
        // was found; a Null in a column would look the same as an empty table. The limit stops the
        // read at the first row.
        vuota = c->Scalar(QStringLiteral("SELECT 1 FROM [") + tabella + QStringLiteral("] LIMIT 1")).isNull();
    } catch (...) {
        // The connection is closed on this path too before the error goes on to the caller.
        c->Close();
        throw;
    }
    c->Close();
    return vuota;
}

} // namespace

// ---- Connections ----

void clsCaricaTabelleStandard::ConnettiDatabaseOrigine(const Variant& NomeDatabase) {
    // The prototype is opened with no password, which ApriFile turns into an empty string.
    cnDbPrototipo = ApriFile(NomeDatabase, Variant());
    // Every load only reads the prototype.
    db::engine::SqliteSetReadOnly(*cnDbPrototipo, true);
}

void clsCaricaTabelleStandard::ConnettiDatabaseDestinazione(const Variant& NomeDatabase, const Variant& PasswordDB) {
    cn = ApriFile(NomeDatabase, PasswordDB);
    // Marks the connection as opened here. A caller that assigns cn directly leaves the flag
    // false, and DisconnettiDatabase then does not close it.
    m_cnProprio = true;
}

void clsCaricaTabelleStandard::DisconnettiDatabase() {
    if (cnDbPrototipo && cnDbPrototipo->IsOpen()) cnDbPrototipo->Close();
    // The program's own connection, when the caller lent it, stays open.
    if (m_cnProprio && cn && cn->IsOpen()) cn->Close();
    // Both pointers are dropped, the lent one included, so the object has to be connected again
    // before its next use.
    cnDbPrototipo.reset();
    cn.reset();
    // Without this reset, a connection lent after an owned one would be taken for owned and closed
    // at the next disconnection.
    m_cnProprio = false;
}

// ---- The table copy ----

bool clsCaricaTabelleStandard::CopiaTabella(const QString& sorgente, const QString& destinazione,
                                            const QStringList& chiave, const ColonneCopiate& colonne,
                                            const QString& messaggio, const QString& titolo) {
    // The prototype is read completely before the transaction starts. Errors reach the caller as
    // exceptions; false means only that the source table has no rows, in which case the company is
    // not touched.
    const RigheStandard s = LeggiStandard(cnDbPrototipo, sorgente, cn, destinazione, colonne);
    if (s.righe.empty()) {
        SorgenteVuota(avvisi, messaggio, titolo);
        return false;
    }
    InTransazione(cn, [&] {
        // The key columns serve here only to tell the two kinds of table apart: an empty list
        // means one row to merge, a list with names means rows to replace.
        if (chiave.isEmpty())
            ScriviRigaUnica(cn, destinazione, s);
        else
            SostituisciRighe(cn, destinazione, s);
    });
    return true;
}

bool clsCaricaTabelleStandard::AggiornaRigaUnica(const QString& tabella, const QStringList& colonne,
                                                 const std::vector<Variant>& valori) {
    // In contrast to CopiaTabella, a failure becomes false here. By the time it is caught,
    // InTransazione has already rolled the write back.
    try {
        InTransazione(cn, [&] { ScriviRigaUnica(cn, tabella, colonne, valori); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Chart of accounts, causals, parameters, references ----

bool clsCaricaTabelleStandard::CaricaPianoDeiContiStandard(modRavoServer::BarraStato*, bool semplificati) {
    // The flag changes only the source; the destination is the same table either way. As a keyed
    // table it is replaced whole, so accounts the standard lacks disappear.
    // SottocontoMovimentatoMancante lets a caller find out beforehand whether one of them has
    // movements.
    return CopiaTabella(semplificati ? QStringLiteral("Piano Dei Conti Mod Semplificati") : QStringLiteral("Piano Dei Conti"),
                        QStringLiteral("Piano Dei Conti"),
                        {QStringLiteral("Gruppo"), QStringLiteral("Conto"), QStringLiteral("Sottoconto")}, {},
                        QStringLiteral("Piano dei conti dal DB origine vuoto"),
                        QStringLiteral("Carica piano dei conti standard"));
}

bool clsCaricaTabelleStandard::CaricaCausaliContabiliStandard(modRavoServer::BarraStato*, bool semplificati) {
    // This form replaces the table without a check, so the company's own causals go too. The
    // overload that takes the list of shown causals can keep them.
    return CopiaTabella(semplificati ? QStringLiteral("Causali Contabili Mod Semplificati")
                                     : QStringLiteral("Causali Contabili"),
                        QStringLiteral("Causali Contabili"), {QStringLiteral("CodiceCausale")}, {},
                        QStringLiteral("Tabella 'Causali Contabili' dal DB origine vuota."),
                        QStringLiteral("Carica causali contabili standard"));
}

namespace {
const QString kCausali = QStringLiteral("Causali Contabili");
// The check and the load both take the source name from here, so the causals counted as
// non-standard are judged against the very table that is then loaded.
QString SorgenteCausali(bool semplificati) {
    return semplificati ? QStringLiteral("Causali Contabili Mod Semplificati") : kCausali;
}
} // namespace

std::vector<clsCaricaTabelleStandard::CausaleFuoriStandard> clsCaricaTabelleStandard::CausaliFuoriStandard(
    bool semplificati) {
    QSet<QString> standard;
    // Codes are compared trimmed and in capitals, so " ab1 " in one database and "AB1" in the
    // other count as the same causal.
    for (const std::vector<Variant>& r : Leggi(cnDbPrototipo, SorgenteCausali(semplificati), {QStringLiteral("CodiceCausale")}))
        standard.insert(vb::AsText(r[0]).trimmed().toUpper());
    std::vector<CausaleFuoriStandard> proprie;
    // An empty standard set is not loaded: it removes nothing.
    if (standard.isEmpty()) return proprie;
    {
        db::Recordset T;
        T.Open(QStringLiteral("SELECT [CodiceCausale], [DescrizioneCausale] FROM [Causali Contabili] "
                              "ORDER BY [CodiceCausale]"),
               cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !T.Eof(); T.MoveNext()) {
            // The code is kept exactly as stored, blanks included, because it later serves as a
            // parameter in SQL comparisons; only the copy used for the lookup is normalised.
            const QString codice = vb::AsText(T.Fields(0).Value());
            if (standard.contains(codice.trimmed().toUpper())) continue;
            proprie.push_back({codice, vb::AsText(T.Fields(1).Value()).trimmed(), 0});
        }
    }
    // The counts are made after the recordset above has gone out of scope. Distinct numbers are
    // counted, so a registration with three lines under the same causal counts once.
    for (CausaleFuoriStandard& c : proprie)
        c.registrazioni = vb::CLng(cn->Scalar(QStringLiteral("SELECT count(DISTINCT [NumeroRegistrazione]) FROM "
                                                             "[Prima Nota] WHERE [CodiceCausale] = ?"),
                                              {Variant(c.codice)}));
    return proprie;
}

bool clsCaricaTabelleStandard::CaricaCausaliContabiliStandard(bool semplificati,
                                                             const std::vector<CausaleFuoriStandard>& mostrate,
                                                             bool rimuovi, bool& cambiate) {
    // There are three outcomes: true when the rows were loaded, false with cambiate set when the
    // list no longer matches the one shown, and false with cambiate clear when the prototype table
    // is empty.
    cambiate = false;
    const RigheStandard s = LeggiStandard(cnDbPrototipo, SorgenteCausali(semplificati), cn, kCausali, {});
    if (s.righe.empty()) {
        SorgenteVuota(avvisi, QStringLiteral("Tabella 'Causali Contabili' dal DB origine vuota."),
                      QStringLiteral("Carica causali contabili standard"));
        return false;
    }
    bool caricate = false;
    InTransazione(cn, [&] {
        // No causal added, nor registration saved, between the count and the delete.
        if (cn->kind() == db::Kind::PostgreSQL) {
            cn->Execute(QStringLiteral("LOCK TABLE [Causali Contabili] IN SHARE ROW EXCLUSIVE MODE"));
            cn->Execute(QStringLiteral("LOCK TABLE [Prima Nota] IN SHARE MODE"));
        }
        // The list is built again after the locks are taken and compared with the one the user was
        // shown, counts included in what it holds. A causal added or removed meanwhile, or a
        // different order, makes the two differ and stops the load.
        if (CausaliFuoriStandard(semplificati) != mostrate) {
            cambiate = true;
            // Leaving here commits a transaction that has written nothing; its effect is to
            // release the locks.
            return;
        }
        // If the company's causals are to be removed the list stays empty, and SostituisciRighe
        // then deletes without a condition. The codes kept are absent from the standard, so the
        // insert does not bring them a second time.
        QStringList tieni;
        if (!rimuovi)
            for (const CausaleFuoriStandard& c : mostrate) tieni << c.codice;
        SostituisciRighe(cn, kCausali, s, QStringLiteral("CodiceCausale"), tieni);
        // Set only after the rows are written, so the early return above leaves it false.
        caricate = true;
    });
    return caricate;
}

bool clsCaricaTabelleStandard::CaricaParametriContabiliStandard(modRavoServer::BarraStato*) {
    // The empty key selects the merge into a single row. The fixed-asset columns are excluded here
    // and loaded by CaricaParametriCespitiStandard, so each load leaves the other's settings
    // alone.
    return CopiaTabella(QStringLiteral("Parametri Ravo"), QStringLiteral("Parametri Ravo"), {},
                        {{}, ParametriCespiti()}, QStringLiteral("Tabella 'Parametri Ravo' dal DB origine vuota."),
                        QStringLiteral("Carica Parametri Ravo standard"));
}

bool clsCaricaTabelleStandard::CaricaRiferimentiContabiliStandard(modRavoServer::BarraStato*) {
    // The table is divided like the parameters: the columns in RiferimentiCespiti are left to
    // CaricaRiferimentiCespitiStandard.
    return CopiaTabella(QStringLiteral("Riferimenti Contabili"), QStringLiteral("Riferimenti Contabili"), {},
                        {{}, RiferimentiCespiti()},
                        QStringLiteral("Tabella 'Riferimenti Contabili' dal DB origine vuota."),
                        QStringLiteral("Carica riferimenti contabili standard"));
}

// ---- Defaults ----

bool clsCaricaTabelleStandard::CaricaListiniStandard() {
    // The five names match the five placeholders of the insert, and each row read in this order
    // serves directly as its parameter list.
    const QStringList colonne = {QStringLiteral("Numero Listino"), QStringLiteral("Descrizione Listino"),
                                 QStringLiteral("Codice valuta"), QStringLiteral("Flag Prezzo Iva Inclusa"),
                                 QStringLiteral("Obsoleto")};
    // Lists the company already has keep the user's description and flags. An empty prototype
    // table is not reported: the loop does nothing and the result is still true.
    const std::vector<std::vector<Variant>> righe = Leggi(cnDbPrototipo, QStringLiteral("Anagrafica Listini"), colonne);
    InTransazione(cn, [&] {
        for (const std::vector<Variant>& r : righe) {
            // Inserted only where missing, in one statement: a list added meanwhile stays.
            cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Listini] (") + Elenco(colonne) +
                            QStringLiteral(") VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                        r);
        }
    });
    return true;
}

bool clsCaricaTabelleStandard::SottocontoATutti(const QString& tabella, const Variant& codice, qint32& recordsAffected) {
    // An empty code would blank every ledger sub-account of the table.
    if (codice.isNull() || codice.isEmpty() || vb::AsText(codice).trimmed().isEmpty()) return false;
    try {
        // The count reaches the caller only after the commit. On a failure, or with a blank code,
        // recordsAffected keeps the value it had before the call.
        long n = 0;
        InTransazione(cn, [&] {
            // The update has no condition, so rows with a sub-account of their own receive the new
            // code as well, and the count covers the whole table.
            n = cn->Execute(QStringLiteral("UPDATE [") + tabella + QStringLiteral("] SET [SottocontoApparten] = ?"),
                            {Variant(vb::AsText(codice))});
        });
        recordsAffected = qint32(n);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool clsCaricaTabelleStandard::SetSottocontoStandardAClienti(const Variant& SottocontoApparten, qint32& recordsAffected) {
    return SottocontoATutti(QStringLiteral("Anagrafica Clienti"), SottocontoApparten, recordsAffected);
}

bool clsCaricaTabelleStandard::SetSottocontoStandardAFornitori(const Variant& SottocontoApparten,
                                                               qint32& recordsAffected) {
    return SottocontoATutti(QStringLiteral("Anagrafica Fornitori"), SottocontoApparten, recordsAffected);
}

namespace {
// The order is part of the contract: SetSottocontiStandard and GetSottocontiStandard pair these
// names with their arguments by position, so a change here needs the same change in both.
const QStringList kSottocontiAzienda{QStringLiteral("SottocontoClienti"), QStringLiteral("SottocontoFornitori"),
                                     QStringLiteral("SottocontoBanca"), QStringLiteral("Contropartita costo"),
                                     QStringLiteral("Contropartita ricavo")};
// Paired by position as well, with the five arguments of GetImportiFissiRavoStandard and
// SetImportiFissiRavoStandard.
const QStringList kImportiFissi{QStringLiteral("PercCalcoloAcconto"), QStringLiteral("ImportoMinAcconto"),
                                QStringLiteral("ImportoMinLiqIva"), QStringLiteral("PercMaggTrim"),
                                QStringLiteral("PercForfSemp")};

// The first row of a prototype table into the outputs (through GetValoreCampo with
// the empty value as default); without a row every output takes the empty value.
bool LeggiPrimaRiga(const db::ConnectionPtr& sorgente, const QString& tabella, const QStringList& colonne,
                    const std::vector<Variant*>& uscite, const Variant& vuoto) {
    db::Recordset T;
    T.Open(QStringLiteral("SELECT ") + Elenco(colonne) + QStringLiteral(" FROM [") + tabella + QStringLiteral("] LIMIT 1"),
           sorgente);
    const bool trovata = !T.Eof();
    // Each output is assigned whether or not a row was found, so the caller never sees an old
    // value; the result tells a real row from the defaults.
    for (int i = 0; i < colonne.size(); ++i)
        *uscite.at(size_t(i)) = trovata ? mcs::GetValoreCampo(T.Fields(i), vuoto) : vuoto;
    T.Close();
    return trovata;
}
} // namespace

bool clsCaricaTabelleStandard::SetSottocontiStandard(const Variant& SottocontoClienti, const Variant& SottocontoFornitori,
                                                     const Variant& SottocontoBanca, const Variant& Contropartita_costo,
                                                     const Variant& Contropartita_ricavo, bool saltaVuoti) {
    // The array follows the order of kSottocontiAzienda, which gives the column name for each
    // index.
    const Variant valori[] = {SottocontoClienti, SottocontoFornitori, SottocontoBanca, Contropartita_costo,
                              Contropartita_ricavo};
    QStringList colonne;
    std::vector<Variant> scritti;
    for (int i = 0; i < 5; ++i) {
        const Variant& v = valori[i];
        // With saltaVuoti a Null, Empty or blank value is left out and the company keeps its own:
        // if only the third has text, only SottocontoBanca is written. Without it the five are
        // written as they come, and a blank one clears the column.
        if (saltaVuoti && (v.isNull() || v.isEmpty() || vb::AsText(v).trimmed().isEmpty())) continue;
        colonne << kSottocontiAzienda.at(i);
        scritti.push_back(v);
    }
    // Nothing to write counts as success. Going on would start a new row when the table is empty.
    if (colonne.isEmpty()) return true;
    return AggiornaRigaUnica(QStringLiteral("Tabella Azienda"), colonne, scritti);
}

bool clsCaricaTabelleStandard::GetSottocontiStandard(Variant& SottocontoClienti, Variant& SottocontoFornitori,
                                                     Variant& SottocontoBanca, Variant& Contropartita_costo,
                                                     Variant& Contropartita_ricavo) {
    // The values come from the prototype, while SetSottocontiStandard writes to the company; a
    // caller can read the defaults here and pass them on there.
    return LeggiPrimaRiga(cnDbPrototipo, QStringLiteral("Tabella Azienda"), kSottocontiAzienda,
                          {&SottocontoClienti, &SottocontoFornitori, &SottocontoBanca, &Contropartita_costo,
                           &Contropartita_ricavo},
                          Variant(QString()));
}

bool clsCaricaTabelleStandard::InsertContropartiteStandard(const Variant& Codice_sottoconto,
                                                           const Variant& Descrizione_sottoconto) {
    try {
        InTransazione(cn, [&] {
            db::Recordset T;
            T.Open(QStringLiteral("SELECT * FROM [Contropartite] WHERE [Codice sottoconto] = ?"), cn,
                   db::LockType::Optimistic, {Codice_sottoconto});
            // The code is set only on a new row. For an existing one just the description is
            // replaced, so a repeated call adds no duplicate.
            if (T.Eof()) {
                T.AddNew();
                T.Fields(QStringLiteral("Codice sottoconto")).setValue(Codice_sottoconto);
            }
            T.Fields(QStringLiteral("Descrizione sottoconto")).setValue(Descrizione_sottoconto);
            T.Update();
            T.Close();
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString clsCaricaTabelleStandard::GetDesSottocontoStandard(const Variant& sottoconto) {
    const QString s = sottoconto.isNull() || sottoconto.isEmpty() ? QString() : vb::AsText(sottoconto);
    std::vector<Variant> p;
    QString where;
    int inizio = 0;
    // The code is cut into pieces of 2, 2 and 3 characters: "0102003" gives group "01", account
    // "02" and sub-account "003". A shorter code leaves the last pieces empty.
    const std::pair<const char*, int> parti[] = {{"[Gruppo]", 2}, {"[Conto]", 2}, {"[Sottoconto]", 3}};
    for (const auto& [colonna, lunghezza] : parti) {
        const QString parte = s.mid(inizio, lunghezza);
        inizio += lunghezza;
        const QString c = QString::fromLatin1(colonna);
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        // An empty piece must match a row where that level is blank, stored either as empty text
        // or as Null. So "0102" finds the heading of the account and not one of its sub-accounts.
        if (parte.isEmpty()) {
            where += QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(c);
        } else {
            where += c + QStringLiteral(" = ?");
            p.emplace_back(parte);
        }
    }
    db::Recordset T;
    T.Open(QStringLiteral("SELECT [Descrizione] FROM [Piano Dei Conti]") + where + QStringLiteral(" LIMIT 1"),
           cnDbPrototipo, db::LockType::ReadOnly, p);
    // No matching row and a Null description both come back as an empty string, so the caller
    // cannot tell them apart.
    const QString d = T.Eof() ? QString() : vb::AsText(mcs::GetValoreCampo(T.Fields(0), Variant(QString())));
    T.Close();
    return d;
}

bool clsCaricaTabelleStandard::GetImportiFissiRavoStandard(Variant& PercCalcoloAcconto, Variant& ImportoMinAcconto,
                                                           Variant& ImportoMinLiqIva, Variant& PercMaggTrim,
                                                           Variant& PercForfSemp) {
    // The amounts default to a numeric zero, unlike the sub-accounts, which default to empty text.
    return LeggiPrimaRiga(cnDbPrototipo, QStringLiteral("Importi Fissi"), kImportiFissi,
                          {&PercCalcoloAcconto, &ImportoMinAcconto, &ImportoMinLiqIva, &PercMaggTrim, &PercForfSemp},
                          Variant(qint16(0)));
}

bool clsCaricaTabelleStandard::SetImportiFissiRavoStandard(const Variant& PercCalcoloAcconto,
                                                           const Variant& ImportoMinAcconto,
                                                           const Variant& ImportoMinLiqIva, const Variant& PercMaggTrim,
                                                           const Variant& PercForfSemp) {
    // All five values are written as given; there is no option here to pass over blank ones.
    return AggiornaRigaUnica(QStringLiteral("Importi Fissi"), kImportiFissi,
                             {PercCalcoloAcconto, ImportoMinAcconto, ImportoMinLiqIva, PercMaggTrim, PercForfSemp});
}

bool clsCaricaTabelleStandard::SetArchivioContropartiteRavo() {
    return AggiornaRigaUnica(QStringLiteral("Tabella Azienda"), {QStringLiteral("ArchivioContropartite")},
                             {Variant(qint16(1))});
}

// ---- Fixed assets ----

const QStringList& clsCaricaTabelleStandard::ParametriCespiti() {
    // This one list is used both as the exclusion of the general load and as the selection of the
    // fixed-asset load. A name added here moves the column from the first to the second, with no
    // gap or overlap.
    static const QStringList c{QStringLiteral("SogliaAmmIntegrale"), QStringLiteral("PercAbbattimAmmAnno1"),
                               QStringLiteral("PercManutenzioniDeducibili")};
    return c;
}

const QStringList& clsCaricaTabelleStandard::RiferimentiCespiti() {
    static const QStringList c{
        QStringLiteral("CausAmAmmOrd"),        QStringLiteral("CausAmAmmAnt"),         QStringLiteral("CausAmAcquisto"),
        QStringLiteral("CausAmRivalutazione"), QStringLiteral("CausAmSvalutazione"),   QStringLiteral("CausAmDismissione"),
        QStringLiteral("CausAmManutenzione"),  QStringLiteral("CausAmOneriSpese"),     QStringLiteral("CausAmVarFondoAmmOrd"),
        QStringLiteral("CausAmVarFondoAmmAnt"), QStringLiteral("CausAmPlusvalReinvestita"),
        QStringLiteral("CausConAmmOrd"),       QStringLiteral("CausConAmmAnt")};
    return c;
}

bool clsCaricaTabelleStandard::CaricaCausaliCespitiStandard(modRavoServer::BarraStato*) {
    // Being keyed, the table is replaced: causals the user added and the prototype lacks do not
    // survive the load.
    return CopiaTabella(QStringLiteral("Causali Cespiti"), QStringLiteral("Causali Cespiti"), {QStringLiteral("Codice")}, {},
                        QStringLiteral("Tabella 'Causali Cespiti' dal DB origine vuota."),
                        QStringLiteral("Carica causali cespiti standard"));
}

bool clsCaricaTabelleStandard::CaricaCespitiCategorieStandard(modRavoServer::BarraStato*) {
    return CopiaTabella(QStringLiteral("CespitiCategorie"), QStringLiteral("CespitiCategorie"),
                        {QStringLiteral("CodiceCategoria")}, {},
                        QStringLiteral("Tabella 'CespitiCategorie' dal DB origine vuota."),
                        QStringLiteral("Carica CespitiCategorie standard"));
}

bool clsCaricaTabelleStandard::CaricaParametriCespitiStandard(modRavoServer::BarraStato*) {
    // Restricted to the listed columns and merged into the existing row, so the other parameters
    // stay, as do those of the listed ones the prototype leaves Null.
    return CopiaTabella(QStringLiteral("Parametri Ravo"), QStringLiteral("Parametri Ravo"), {}, {ParametriCespiti(), {}},
                        QStringLiteral("Tabella 'Parametri Ravo' dal DB origine vuota."),
                        QStringLiteral("Carica Parametri Ravo standard"));
}

bool clsCaricaTabelleStandard::CaricaRiferimentiCespitiStandard(modRavoServer::BarraStato*) {
    return CopiaTabella(QStringLiteral("Riferimenti Contabili"), QStringLiteral("Riferimenti Contabili"), {},
                        {RiferimentiCespiti(), {}}, QStringLiteral("Tabella 'Riferimenti Contabili' dal DB origine vuota."),
                        QStringLiteral("Carica riferimenti cespiti standard"));
}

bool clsCaricaTabelleStandard::SetRegimeContabile(qint16 regimeContabile) {
    // Changes a single column of the parameter row; if the table has no row yet, one is added with
    // the other columns unassigned.
    return AggiornaRigaUnica(QStringLiteral("Parametri Ravo"), {QStringLiteral("regimeContabile")},
                             {Variant(regimeContabile)});
}

qint32 clsCaricaTabelleStandard::CaricaCodiciNazioniStandard() {
    const std::vector<std::vector<Variant>> righe =
        Leggi(cnDbPrototipo, QStringLiteral("Nazioni"),
              {QStringLiteral("Codice ISO"), QStringLiteral("Codice UIC"), QStringLiteral("Nazione Black List")});
    qint32 riempite = 0;
    // Each update checks the empty code itself, so a second workstation loading at
    // the same time, or a user typing a code meanwhile, is never overwritten.
    InTransazione(cn, [&] {
        for (const auto& r : righe) {
            const QString iso = vb::AsText(r[0]).trimmed(), uic = vb::AsText(r[1]).trimmed();
            // A row without an ISO code identifies no country, and one without a UIC code has
            // nothing to fill in.
            if (iso.isEmpty() || uic.isEmpty()) continue;
            const bool nera = !r[2].isNull() && vb::CBool(r[2]);
            // The statement returns the number of rows changed: 0 when the country already has a
            // code or is absent. The black-list flag is written only together with the code, so a
            // country whose code is already present keeps its flag.
            riempite += qint32(cn->Execute(
                QStringLiteral("UPDATE [Nazioni] SET [Codice UIC] = ?, [Nazione Black List] = ? "
                               "WHERE [Codice ISO] = ? AND ([Codice UIC] IS NULL OR [Codice UIC] = '')"),
                {Variant(uic), Variant(nera), Variant(iso)}));
        }
    });
    return riempite;
}

QString clsCaricaTabelleStandard::SottocontoMovimentatoMancante(bool semplificati) {
    QSet<QString> standard;
    {
        db::Recordset T;
        // The condition drops the headings of groups and accounts: an empty sub-account fails it,
        // and so does a Null one, because a comparison with Null is not true.
        T.Open(QStringLiteral("SELECT [Gruppo], [Conto], [Sottoconto] FROM [") +
                   (semplificati ? QStringLiteral("Piano Dei Conti Mod Semplificati") : QStringLiteral("Piano Dei Conti")) +
                   QStringLiteral("] WHERE [Sottoconto] <> ''"),
               cnDbPrototipo, db::CursorType::ForwardOnly);
        for (; !T.Eof(); T.MoveNext())
            standard.insert(vb::AsText(T.Fields(0).Value()) + vb::AsText(T.Fields(1).Value()) + vb::AsText(T.Fields(2).Value()));
    }
    std::vector<std::array<QString, 3>> mancanti;
    {
        db::Recordset T;
        T.Open(QStringLiteral("SELECT [Gruppo], [Conto], [Sottoconto] FROM [Piano Dei Conti] WHERE [Sottoconto] <> '' "
                              "ORDER BY [Gruppo], [Conto], [Sottoconto]"),
               cn, db::CursorType::ForwardOnly);
        for (; !T.Eof(); T.MoveNext()) {
            // The three parts are kept apart because SottocontoMovimentato takes them separately;
            // they are joined only for the lookup in the set, as "01", "02", "003" into "0102003".
            const std::array<QString, 3> k{vb::AsText(T.Fields(0).Value()), vb::AsText(T.Fields(1).Value()),
                                           vb::AsText(T.Fields(2).Value())};
            if (!standard.contains(k[0] + k[1] + k[2])) mancanti.push_back(k);
        }
    }
    // The company connection is lent to the chart object after both recordsets are done, so its
    // queries do not run in the middle of a read.
    clsPianoConti piano;
    piano.cn = cn;
    // The search stops at the first sub-account with movements, in the order of group, account and
    // sub-account. An empty result means that no sub-account with movements is missing from the
    // standard.
    for (const auto& k : mancanti)
        if (piano.SottocontoMovimentato(Variant(k[0]), Variant(k[1]), Variant(k[2]))) return k[0] + k[1] + k[2];
    return QString();
}

// ---- Emptiness probes ----

bool clsGestioneAziende::PianoDeiContiVuotoJet(const Variant& NomeDatabase, const Variant& PasswordDB) {
    // Works on a file given by name and uses no connection set up elsewhere, so it can be asked
    // before any database is connected. A file that cannot be opened raises an exception and is
    // not reported as empty.
    return TabellaVuota(NomeDatabase, PasswordDB, QStringLiteral("Piano Dei Conti"));
}

bool clsGestioneAziende::CausaliContabiliVuoteJet(const Variant& NomeDatabase, const Variant& PasswordDB) {
    return TabellaVuota(NomeDatabase, PasswordDB, QStringLiteral("Causali Contabili"));
}

} // namespace ravo
