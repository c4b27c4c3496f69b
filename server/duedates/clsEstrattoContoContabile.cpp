// The statement of account; see clsEstrattoContoContabile.h. The documents, their
// due dates and the payments of the selection are read by three ordered queries
// and matched in memory, so the statement costs the same few reads whatever the
// number of documents; the rows are written by one insert statement.
#include "duedates/clsEstrattoContoContabile.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "schema/DdlGenerator.h"
#include "schema/Schema.h"
#include "ui/UserInterface.h"
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace ravo {

using namespace modComuniRavo;
using LT = schema::LogicalType;

// The name holds spaces, so each SQL text here puts it in square brackets, while the helpers that
// test for the table or empty it get the bare name.
const QString clsEstrattoContoContabile::TabellaElaborazione = QStringLiteral("Elaborazione Estratto Conto Ravo");

namespace {

// Null, Empty and blank text all come out as an empty string, so callers test isEmpty() alone. The
// trim also lets codes padded with blanks compare equal.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed(); }

// Guards each DateValue call in this file: Null, Empty and text that is no date are turned away
// before the conversion is tried.
bool eData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v) && vb::DateValue(v).date().isValid(); }

// A missing date gives empty text rather than a placeholder. A real one takes exactly 10
// characters, the width of [TextDataDoc].
QString testoData(const Variant& v) {
    return eData(v) ? vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Null counts as zero. The sum queries depend on this, because SQL sum over no rows gives Null and
// not 0.
Currency importo(const Variant& v) { return v.isNull() || v.isEmpty() ? Currency() : ConvertiInCurrency(v); }

// The key that ties a due date to its document: number (Null as 0), series (Null
// as empty, case as the database compares it) and date.
struct ChiaveDocumento {
    qint32 numero = 0;
    QString serie;
    QDate data;
    // Strict ordering for std::map, which takes two keys as equal when neither is less than the
    // other. A field added to the key must be compared here too, or documents that differ only in
    // it would share their due dates.
    bool operator<(const ChiaveDocumento& o) const {
        if (numero != o.numero) return numero < o.numero;
        if (data != o.data) return data < o.data;
        return serie < o.serie;
    }
};

// Both sides of the match must build their key here. Number Null, series "a " and date 05/03/2024
// 10:30 give {0, "A", 05/03/2024}, the same key as number 0, series "A" and the bare date. A
// missing date becomes the invalid QDate, which still equals itself.
ChiaveDocumento chiave(const Variant& numero, const Variant& serie, const Variant& data) {
    return {ConvertiInLong(numero), testo(serie).toUpper(), eData(data) ? vb::DateValue(data).date() : QDate()};
}

// The kind matters only when the description is empty: the text is then derived from the kind and
// the sign of the amount.
struct Pagamento {
    Currency importo;
    Variant data;
    QString descrizione, tipo;
};

// One due date. When insoluto is set its amount is owed again, so it is added back to the balances
// although payments may be recorded against it.
struct Scadenza {
    qint32 numero = 0;
    QString tipoEffetto, note;
    bool insoluto = false;
    Currency importo;
    Variant data;
};

// One distinct document, not one due date. progressivo is the lowest due date number of its group,
// and registrazione is read from that same due date.
struct DocumentoLetto {
    QString tipo, codice, ragione, serie, valuta, registrazione;
    Variant numero, data;
    Currency importo;
    qint32 progressivo = 0;
};

// The conditions shared by the three reads: kind, code and the period of the
// document date (the end bound taken as the day after, so a stored time counts).
const QString kFiltro = QStringLiteral("s.[Tipo] = ? AND s.[Codice Cliente] = ? AND s.[Data Documento] >= ? "
                                       "AND s.[Data Documento] < ?");

// The rows of one statement, written through one insert.
class Scrittore {
public:
    Scrittore(const db::ConnectionPtr& cn, const QString& clientName)
        : m_cn(cn), m_clientName(clientName),
          m_insert(QStringLiteral("INSERT INTO [%1] ([ClientName], [TipoCliFor], [CodiceCliente], [RagioneSociale], "
                                  "[Descrizione], [TextNumeroDoc], [SerieDoc], [Filler], [TextDataDoc], [SimboloValuta], "
                                  "[TextImportoScadenza], [TextImportoPagato], [TextImportoProgressivo], [Note], "
                                  "[Numero Progressivo], [NumeroRegistrazione], [CausaleContabile]) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(clsEstrattoContoContabile::TabellaElaborazione)) {}
    // The 13 columns after the document's three, Null where a row writes nothing.
    void Scrivi(const clsEstrattoContoContabile::Documento& d, const std::vector<Variant>& valori) {
        std::vector<Variant> p{Variant(m_clientName), Variant(d.tipo), Variant(d.codice), Variant(d.ragioneSociale)};
        p.insert(p.end(), valori.begin(), valori.end());
        // Brings the list to the 17 placeholders of the insert. The title row passes one value,
        // which makes 5 with the client name and the document's three, and the other 12 are
        // padded. Values beyond 17 would be cut off without an error, so a new column needs this
        // number changed as well.
        p.resize(17);
        m_cn->Execute(m_insert, p);
    }
    // A payment row, the balances lowered by it first.
    void ScriviPagamento(const clsEstrattoContoContabile::Documento& d, const Pagamento& p, Currency& saldoPartita,
                   Currency& saldoProgressivo) {
        // The subtraction comes before the texts are made because the row shows the balance after
        // the payment: with 300 running and 120 paid, the row prints 180. A negative payment
        // raises both balances. They are the caller's variables and carry on to the next row.
        saldoPartita -= p.importo;
        saldoProgressivo -= p.importo;
        const QString descrizione = p.descrizione.isEmpty()
                                        ? clsEstrattoContoContabile::DescrizionePagamento(p.tipo, p.importo)
                                        : p.descrizione;
        const QString pagato = clsEstrattoContoContabile::TestoImporto(p.importo);
        // The amount goes into both the due and the paid column, the first with six trailing
        // blanks that set it off from the due date's own figure. The 0 stands in [Numero
        // Progressivo], which carries a real number on the document row alone.
        Scrivi(d, {Variant(QString(10, u' ') + descrizione), Variant(QString()), Variant(QString()),
                   Variant(QStringLiteral("del")), Variant(testoData(p.data)), Variant(QString()),
                   Variant(pagato + QString(6, u' ')), Variant(pagato),
                   Variant(clsEstrattoContoContabile::TestoImporto(saldoProgressivo)), Variant(QString()), Variant(0),
                   Variant(QString()), Variant(QString())});
    }

private:
    db::ConnectionPtr m_cn;
    QString m_clientName;
    const QString m_insert;
};

// Columns are found by name, so the caller's SELECT must return these four names in any order. It
// starts at the current row and leaves the recordset at its end.
std::vector<Pagamento> leggiPagamenti(db::Recordset& rs) {
    std::vector<Pagamento> v;
    for (; !rs.Eof(); rs.MoveNext()) {
        Pagamento p;
        p.importo = importo(rs.Fields(QStringLiteral("Importo Pagato")).Value());
        p.data = rs.Fields(QStringLiteral("Data pagamento")).Value();
        p.descrizione = testo(rs.Fields(QStringLiteral("Descrizione Pagamento")).Value());
        p.tipo = testo(rs.Fields(QStringLiteral("Tipo")).Value());
        v.push_back(std::move(p));
    }
    return v;
}

} // namespace

// ---- Texts ----

QString clsEstrattoContoContabile::TestoImporto(const Currency& v) {
    // The decimals are read at each call, so a changed setting takes effect at once. With 2 the
    // mask ends in "##0.00", with 0 it has no decimal part; the final 0 makes a zero amount print
    // a digit instead of nothing.
    const int decimali = modFWRavo::Decimali_importi;
    const QString maschera = QStringLiteral("###,###,###,###,##0") +
                             (decimali > 0 ? QStringLiteral(".") + QString(decimali, u'0') : QString());
    return vb::Format(Variant(v), maschera);
}

// The sign decides within each kind, and supplier documents carry the opposite sign: -500 is a
// purchase invoice, while -500 for "CL" is a credit note issued. Any kind other than "CL" takes
// the supplier texts, and zero counts as not negative.
QString clsEstrattoContoContabile::DescrizioneDocumento(const QString& tipo, const Currency& importoDocumento) {
    const bool negativo = importoDocumento < Currency();
    if (tipo == QLatin1String("CL"))
        return negativo ? QStringLiteral("Nota di credito emessa") : QStringLiteral("Fattura emessa");
    return negativo ? QStringLiteral("Fattura di acquisto") : QStringLiteral("Nota credito da fornitore");
}

// The lookup is exact apart from outer blanks, so "rb" is not found. An unknown or empty code
// gives empty text, and the due date row is still written with no name for the effect.
QString clsEstrattoContoContabile::DescrizioneEffetto(const QString& tipoEffetto) {
    static const std::map<QString, QString> tabella{
        {QStringLiteral("TR"), QStringLiteral("Tratta")},          {QStringLiteral("RB"), QStringLiteral("Ricevuta bancaria")},
        {QStringLiteral("AB"), QStringLiteral("Avviso bancario")}, {QStringLiteral("RD"), QStringLiteral("Rimessa diretta")},
        {QStringLiteral("CO"), QStringLiteral("Contanti")},        {QStringLiteral("CE"), QStringLiteral("Cessioni")},
        {QStringLiteral("BO"), QStringLiteral("Bonifico bancario")}, {QStringLiteral("CT"), QStringLiteral("Contrassegno")},
        {QStringLiteral("AC"), QStringLiteral("Assegno circolare")}, {QStringLiteral("RI"), QStringLiteral("R.I.D.")},
        {QStringLiteral("AS"), QStringLiteral("Assegno banc.")},   {QStringLiteral("CP"), QStringLiteral("Carta Pagam.")},
        {QStringLiteral("GR"), QStringLiteral("Giroconto")},       {QStringLiteral("TT"), QStringLiteral("Trattenute")},
        {QStringLiteral("PA"), QStringLiteral("PagoPA")}};
    const auto it = tabella.find(tipoEffetto.trimmed());
    return it == tabella.end() ? QString() : it->second;
}

// Here the test is on "FO", so any other kind gets the customer texts. Zero falls to the usual
// direction of each side: a payment to a supplier, a receipt from a customer.
QString clsEstrattoContoContabile::DescrizionePagamento(const QString& tipo, const Currency& importoPagato) {
    if (tipo == QLatin1String("FO"))
        return importoPagato > Currency() ? QStringLiteral("Incasso da fornitore") : QStringLiteral("Pagamento a fornitore");
    return importoPagato < Currency() ? QStringLiteral("Pagamento a cliente") : QStringLiteral("Incasso cliente");
}

// ---- The work table ----

void clsEstrattoContoContabile::CreaTabellaElaborazione(const db::ConnectionPtr& cn) {
    // An existing table is kept as it is. A change to the columns below therefore shows only where
    // the temporary table has not been created yet.
    if (modRavoServer::EsisteTemporanea(cn, TabellaElaborazione)) return;
    // Descriptions hold up to 10 leading blanks before a stored payment text of 255.
    const modRavoServer::ColonnaTemporanea colonne[] = {
        {"ID", LT::Counter, 0},
        {"ClientName", LT::Text, 255},
        {"TipoCliFor", LT::Text, 2},
        {"CodiceCliente", LT::Text, 6},
        {"RagioneSociale", LT::Text, 100},
        {"Descrizione", LT::Text, 300},
        {"TextNumeroDoc", LT::Text, 20},
        {"SerieDoc", LT::Text, 10},
        {"Filler", LT::Text, 10},
        {"TextDataDoc", LT::Text, 10},
        {"SimboloValuta", LT::Text, 5},
        {"TextImportoScadenza", LT::Text, 40},
        {"TextImportoPagato", LT::Text, 40},
        {"TextImportoProgressivo", LT::Text, 40},
        {"Note", LT::Memo, 0},
        {"Numero Progressivo", LT::Long, 0},
        {"NumeroRegistrazione", LT::Text, 5},
        {"CausaleContabile", LT::Text, 10},
        {"CodiceBanca", LT::Text, 10},
        {"CodiceAgenzia", LT::Text, 10},
        {"DescrizioneBanca", LT::Text, 100},
        {"DescrizioneAgenzia", LT::Text, 100},
        {"TextDataPagamento", LT::Text, 10},
    };
    // ID is the key counter: SQLite's own rowid, PostgreSQL's identity.
    schema::Table t;
    t.name = TabellaElaborazione;
    t.primaryKey = {QStringLiteral("ID")};
    for (const auto& c : colonne) {
        schema::Column col;
        col.name = QString::fromUtf8(c.nome);
        col.type = c.tipo;
        col.size = c.lunghezza;
        t.columns.push_back(col);
    }
    QStringList parti;
    // The definitions are made once the table is complete, since columnDefinition is given the
    // whole table, key included, and the database kind along with the column.
    for (const schema::Column& col : t.columns)
        parti << QLatin1Char('[') + col.name + QStringLiteral("] ") + schema::columnDefinition(col, t, cn->kind());
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [%1] (%2)").arg(TabellaElaborazione, parti.join(QStringLiteral(", "))));
    // Serves the final read of the statement, which filters on the client name and orders by ID.
    cn->Execute(QStringLiteral("CREATE INDEX [%1_ClientName] ON [%1] ([ClientName], [ID])").arg(TabellaElaborazione));
}

// ---- Members ----

Currency clsEstrattoContoContabile::GetPagatoNumeroProgressivoEffetto(qint32 Numero_progressivo) {
    return importo(cn->Scalar(QStringLiteral("SELECT sum([Importo Pagato]) AS [SommaDiImporto pagato] "
                                             "FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?"),
                              {Variant(Numero_progressivo)}));
}

// Sums over the due dates the payments less the amount of those marked unpaid. Two due dates of
// 100, both paid, the second unpaid, give 100 + (100 - 100) = 100. MakeEstrattoConto works out the
// same figure in memory, so the two rules must change together.
Currency clsEstrattoContoContabile::GetPagatoPartita(const Variant& avarTipoCliFor, const Variant& avarCodiceCliFor,
                                                     const Variant& avar_NumeroDoc, const Variant& avar_SerieDoc,
                                                     const Variant& avar_DataDoc) {
    // A document without number or series matches 0 or Null, empty or Null.
    db::Recordset rs;
    // A missing date is passed as Null, and in SQL a comparison with Null is never true: no due
    // date is found and the result is zero.
    rs.Open(QStringLiteral("SELECT [Numero Progressivo], [Insoluto], [Importo Scadenza] FROM [Scadenziario] "
                           "WHERE [Tipo] = ? AND [Codice Cliente] = ? AND coalesce([Numero Documento], 0) = ? "
                           "AND coalesce([Serie], '') = ? AND [Data Documento] = ? "
                           "AND coalesce([Flag Unificata], 0) <> 2 "
                           "ORDER BY [Data Scadenza] NULLS FIRST, [Insoluto] DESC, [Numero Progressivo]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {Variant(testo(avarTipoCliFor)), Variant(testo(avarCodiceCliFor)), Variant(ConvertiInLong(avar_NumeroDoc)),
             Variant(testo(avar_SerieDoc)), eData(avar_DataDoc) ? Variant(vb::DateValue(avar_DataDoc).date()) : Variant::null()});
    // The due dates are gathered and the recordset closed before the sums are read, so no further
    // query runs on the connection while this cursor is open. Each pair holds the number and the
    // amount to take off, zero unless the due date is unpaid.
    std::vector<std::pair<qint32, Currency>> scadenze;
    for (; !rs.Eof(); rs.MoveNext())
        scadenze.emplace_back(ConvertiInLong(rs.Fields(0).Value()),
                              vb::CBool(rs.Fields(1).Value().isNull() ? Variant(false) : rs.Fields(1).Value())
                                  ? importo(rs.Fields(2).Value())
                                  : Currency());
    rs.Close();
    Currency pagato;
    for (const auto& [numero, insoluto] : scadenze) pagato += GetPagatoNumeroProgressivoEffetto(numero) - insoluto;
    return pagato;
}

QString clsEstrattoContoContabile::StringaDocumento(const QString& codice_causale) {
    const Variant v = cn->Scalar(QStringLiteral("SELECT coalesce([Valore Scarichi], '') FROM [Causali di Magazzino] "
                                                "WHERE [Codice Causale] = ?"),
                                 {Variant(codice_causale)});
    // The coalesce turns a Null value into empty text, so Null here means that no row has this
    // code. The user is told and the caller gets an empty string; an empty value in a row that
    // exists reads as an invoice.
    if (v.isNull()) {
        MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Codice causale ") + codice_causale + QStringLiteral(" non in archivio."), vbExclamation,
               QStringLiteral("Estratto conto - Codice causale di magazzino"));
        return {};
    }
    return testo(v) == QLatin1String("-") ? QStringLiteral("Nota di credito") : QStringLiteral("Fattura emessa");
}

// Appends the payment rows of one due date to the work table. It neither empties the table nor
// opens a transaction: the caller does both if needed. The row counter and the two balances are
// updated in place, so calls must follow the order of the statement.
void clsEstrattoContoContabile::AggiungiPagamenti(modRavoServer::FormEstrattoConto* /*objFormAttiva*/,
                                                  const QString& clientName, qint32& numeroRiga,
                                                  qint32 Numero_progressivo, Currency& SaldoPartita,
                                                  Currency& SaldoProgressivo, const Documento& TP) {
    CreaTabellaElaborazione(cn);
    std::vector<Pagamento> pagamenti;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Importo Pagato], [Data pagamento], [Descrizione Pagamento], [Tipo] "
                               "FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ? ORDER BY [Riga]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(Numero_progressivo)});
        pagamenti = leggiPagamenti(rs);
    }
    Scrittore scrittore(cn, clientName);
    for (const Pagamento& p : pagamenti) {
        scrittore.ScriviPagamento(TP, p, SaldoPartita, SaldoProgressivo);
        ++numeroRiga;
    }
}

bool clsEstrattoContoContabile::MakeEstrattoConto(
    modRavoServer::FormEstrattoConto* objFormAttiva, const QString& clientName, clsValute& objValute,
    clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili, const Variant& /*CausAnticipiDDT*/,
    const Variant& /*CausAnticipoForn*/, const Variant& avarTipoCliFor, const Variant& avarCodiceCliFor,
    const Variant& avar_DaData, const Variant& avar_AData, const Variant& /*avar_DataRiferimento*/, db::Recordset& TE) {
    // Declared first, so destroyed last: the pointer is restored on every way out, exceptions
    // included, after the transaction has been closed.
    struct PuntatoreAlTermine {
        ~PuntatoreAlTermine() { MousePointerDefault(); }
    } puntatore;

    // Created before the transaction begins, because a rollback would otherwise undo the creation
    // of the table too.
    CreaTabellaElaborazione(cn);
    // The work rows go in one transaction: row by row in autocommit a second
    // statement over the emptied rows costs three times the first.
    cn->BeginTrans();
    bool aperta = true;
    // Closes the transaction once; later calls do nothing. The flag is cleared before the commit
    // or rollback, so the guard below does not try a second time if that call throws.
    const auto chiudi = [&](bool conferma) {
        if (!aperta) return;
        aperta = false;
        if (conferma) cn->CommitTrans();
        else cn->RollbackTrans();
    };
    // Rolls back on any exit that has not closed the transaction, such as an exception from a read
    // or an insert. It must stay after aperta and chiudi, since the lambda refers to aperta by
    // reference.
    struct Annulla {
        std::function<void(bool)> f;
        ~Annulla() { f(false); }
    } annulla{chiudi};
    // Emptied inside the transaction, so a failure further on brings the earlier rows back instead
    // of leaving half a statement.
    modRavoServer::SvuotaTemporanea(cn, TabellaElaborazione, clientName);

    // A bound that is missing or not a date becomes a wide default, so an open period still covers
    // 1980 to 2050. Documents outside those years need explicit bounds.
    const QDate da = eData(avar_DaData) ? vb::DateValue(avar_DaData).date() : QDate(1980, 1, 1);
    const QDate a = eData(avar_AData) ? vb::DateValue(avar_AData).date() : QDate(2050, 12, 31);
    if (objFormAttiva) objFormAttiva->SvuotaMovimenti();

    const QString tipo = testo(avarTipoCliFor);
    // The four values follow the placeholders of kFiltro and serve all three reads. With an end
    // date of 31/03/2024 the last value is 01/04/2024, compared with "<". A condition with a
    // placeholder of its own would need its value added in the same position.
    const std::vector<Variant> filtro{Variant(tipo), Variant(testo(avarCodiceCliFor)), Variant(da),
                                      Variant(a.addDays(1))};

    // The documents: one group per distinct document (no number and no series
    // read as 0 and empty), with the number and the registration of its due date
    // of lowest number.
    std::vector<DocumentoLetto> documenti;
    {
        db::Recordset rs;
        // The fields are read by position below: 0 to 8 are the columns of g in the order of the
        // inner SELECT, 9 is the registration. A column added inside shifts those after it. The
        // join is needed because the registration must come from the very row that min() picked,
        // and it is not part of the grouping.
        rs.Open(QStringLiteral("SELECT g.*, r.[NumeroRegistrazione] AS [RegistrazionePrimo] FROM ("
                               "SELECT s.[Tipo], s.[Codice Cliente], s.[Ragione Sociale], coalesce(s.[Numero Documento], 0) AS [Numero Documento], "
                               "coalesce(s.[Serie], '') AS [Serie], s.[Data Documento], s.[Codice valuta], "
                               "s.[Importo Documento], min(s.[Numero Progressivo]) AS [NumeroProgressivo] "
                               "FROM [Scadenziario] s WHERE ") +
                    kFiltro +
                    QStringLiteral(" GROUP BY s.[Tipo], s.[Codice Cliente], s.[Ragione Sociale], coalesce(s.[Numero Documento], 0), "
                                   "coalesce(s.[Serie], ''), s.[Data Documento], s.[Codice valuta], s.[Importo Documento]) g "
                                   "INNER JOIN [Scadenziario] r ON r.[Numero Progressivo] = g.[NumeroProgressivo] "
                                   "ORDER BY g.[Data Documento], g.[Numero Documento], g.[Serie], "
                                   "g.[NumeroProgressivo]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, filtro);
        for (; !rs.Eof(); rs.MoveNext()) {
            DocumentoLetto d;
            d.tipo = testo(rs.Fields(0).Value());
            d.codice = testo(rs.Fields(1).Value());
            d.ragione = testo(rs.Fields(2).Value());
            d.numero = rs.Fields(3).Value();
            d.serie = testo(rs.Fields(4).Value());
            d.data = rs.Fields(5).Value();
            d.valuta = testo(rs.Fields(6).Value());
            d.importo = importo(rs.Fields(7).Value());
            d.progressivo = ConvertiInLong(rs.Fields(8).Value());
            d.registrazione = testo(rs.Fields(9).Value());
            documenti.push_back(std::move(d));
        }
    }
    // The commit makes the emptying final, so rows of an earlier run do not return, and it comes
    // before the message so that no transaction stays open while the user reads it. TE is not
    // opened on this path.
    if (documenti.empty()) {
        chiudi(true);
        MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Nessun dato da elaborare."), vbExclamation, QStringLiteral("Estratto conto"));
        return false;
    }

    // The due dates of those documents (unifications' cancelled ones left out), in
    // the order the statement lists them: due date, unpaid first, number.
    std::map<ChiaveDocumento, std::vector<Scadenza>> scadenze;
    {
        db::Recordset rs;
        // NULLS FIRST is spelled out because SQLite puts Nulls first by default and PostgreSQL
        // last; without it the rows would be listed differently on the two databases.
        rs.Open(QStringLiteral("SELECT s.[Numero Progressivo], s.[Numero Documento], s.[Serie], s.[Data Documento], "
                               "s.[Tipo di Effetto], s.[Insoluto], s.[Importo Scadenza], s.[Data Scadenza], s.[Note] "
                               "FROM [Scadenziario] s WHERE ") +
                    kFiltro +
                    QStringLiteral(" AND coalesce(s.[Flag Unificata], 0) <> 2 "
                                   "ORDER BY s.[Data Scadenza] NULLS FIRST, s.[Insoluto] DESC, s.[Numero Progressivo]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, filtro);
        for (; !rs.Eof(); rs.MoveNext()) {
            Scadenza s;
            s.numero = ConvertiInLong(rs.Fields(0).Value());
            s.tipoEffetto = testo(rs.Fields(4).Value());
            const Variant insoluto = rs.Fields(5).Value();
            s.insoluto = !insoluto.isNull() && vb::CBool(insoluto);
            s.importo = importo(rs.Fields(6).Value());
            s.data = rs.Fields(7).Value();
            s.note = testo(rs.Fields(8).Value());
            // Appending keeps the order of the query within each document. The order of the map's
            // keys has no effect on the statement, which follows the list of documents.
            scadenze[chiave(rs.Fields(1).Value(), rs.Fields(2).Value(), rs.Fields(3).Value())].push_back(std::move(s));
        }
    }
    std::unordered_map<qint32, std::vector<Pagamento>> pagamenti;
    {
        db::Recordset rs;
        // The join applies the same conditions as the due dates read, so payments of cancelled due
        // dates stay out. Ordering by [Riga] lists the payments of a due date as AggiungiPagamenti
        // does.
        rs.Open(QStringLiteral("SELECT p.[Numero Progressivo], p.[Importo Pagato], p.[Data pagamento], "
                               "p.[Descrizione Pagamento], p.[Tipo] FROM [Scadenziario Pagamenti] p "
                               "INNER JOIN [Scadenziario] s ON s.[Numero Progressivo] = p.[Numero Progressivo] WHERE ") +
                    kFiltro +
                    QStringLiteral(" AND coalesce(s.[Flag Unificata], 0) <> 2 ORDER BY p.[Numero Progressivo], p.[Riga]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, filtro);
        for (; !rs.Eof(); rs.MoveNext()) {
            Pagamento p;
            p.importo = importo(rs.Fields(1).Value());
            p.data = rs.Fields(2).Value();
            p.descrizione = testo(rs.Fields(3).Value());
            p.tipo = testo(rs.Fields(4).Value());
            pagamenti[ConvertiInLong(rs.Fields(0).Value())].push_back(std::move(p));
        }
    }

    // The form is optional: with a null pointer every document of the selection is listed and no
    // totals are shown.
    const bool soloAperte = objFormAttiva && objFormAttiva->StatoScadenze() == 1;
    std::map<QString, QString> simboli, descrizioniCausali;
    // Each currency is looked up once per run. The symbol is cut or padded to exactly 5
    // characters, the size of its column, so that the texts line up; a document without a currency
    // takes the account currency's symbol.
    const auto simbolo = [&](const QString& valuta) {
        auto it = simboli.find(valuta);
        if (it == simboli.end()) {
            const QString s = valuta.isEmpty() ? modFWRavo::Simbolo_valuta_conto
                                               : vb::AsText(objValute.GetSimboloValuta(Variant(valuta)));
            it = simboli.emplace(valuta, s.trimmed().left(5).leftJustified(5, u' ')).first;
        }
        return it->second;
    };
    // Empty lists that the lookups below return by reference when nothing is found. They must
    // outlive the loop.
    const std::vector<Scadenza> nessuna;
    const std::vector<Pagamento> nessuno;

    Scrittore scrittore(cn, clientName);
    Currency totaleFatture, saldoProgressivo;
    qint32 contatore = 1, numeroRiga = 1;
    for (const DocumentoLetto& d : documenti) {
        // A document may have no entry: the documents read does not leave out cancelled due dates,
        // the due dates read does. Such a document is listed with its own amount and no due date
        // rows.
        const auto its = scadenze.find(chiave(d.numero, Variant(d.serie), d.data));
        const std::vector<Scadenza>& righe = its == scadenze.end() ? nessuna : its->second;
        const auto pagamentiDi = [&](qint32 n) -> const std::vector<Pagamento>& {
            const auto it = pagamenti.find(n);
            return it == pagamenti.end() ? nessuno : it->second;
        };
        // Leaves out settled documents. For 1000 in two due dates of 500, both paid but the second
        // unpaid, pagato is 1000 - 500 = 500 and 500 remains, so it is listed. The skip comes
        // before any counter or total is touched, which keeps the numbering unbroken and the
        // running balance equal to the rows shown.
        if (soloAperte) {
            Currency pagato;
            for (const Scadenza& s : righe) {
                for (const Pagamento& p : pagamentiDi(s.numero)) pagato += p.importo;
                if (s.insoluto) pagato -= s.importo;
            }
            if (d.importo - pagato == Currency()) continue;
        }
        const Documento doc{d.tipo, d.codice, d.ragione};
        scrittore.Scrivi(doc, {Variant(QStringLiteral(" Partita n. ") + QString::number(contatore))});
        ++numeroRiga;
        Currency saldoPartita;

        QString causale, descrizione;
        // The description comes from the accounting reason of the registration when there is one.
        // Without a registration or a reason, it is derived from the kind and the sign of the
        // amount.
        if (!d.registrazione.isEmpty()) causale = objPrimaNota.GetCausaleContabileRegistrazione(d.registrazione);
        if (!causale.isEmpty()) {
            auto it = descrizioniCausali.find(causale);
            if (it == descrizioniCausali.end())
                it = descrizioniCausali.emplace(causale, testo(objCausaliContabili.GetDescrizioneCausale(Variant(causale)))).first;
            descrizione = it->second;
        } else {
            descrizione = DescrizioneDocumento(d.tipo, d.importo);
        }
        // The document's whole amount enters the balances here, once. Its due dates only split
        // that amount, so their rows must not add it again unless they are unpaid.
        totaleFatture += d.importo;
        saldoPartita += d.importo;
        saldoProgressivo += d.importo;
        scrittore.Scrivi(doc, {Variant(QString(4, u' ') + descrizione), Variant(testo(d.numero)), Variant(d.serie),
                               Variant(QStringLiteral("del")), Variant(testoData(d.data)), Variant(simbolo(d.valuta)),
                               Variant(TestoImporto(d.importo)), Variant(QString()),
                               Variant(TestoImporto(saldoProgressivo)), Variant(QString()), Variant(d.progressivo),
                               Variant(d.registrazione), Variant(causale)});
        ++numeroRiga;

        for (const Scadenza& s : righe) {
            QString effetto = DescrizioneEffetto(s.tipoEffetto);
            QString progressivo;
            // An unpaid due date charges its amount again to offset the payment recorded on it. An
            // invoice of 500 with one unpaid due date of 500 and a payment of 500 goes 500, 1000,
            // 500: it is still owed. The running balance is printed on this row only when the row
            // changes it.
            if (s.insoluto) {
                effetto += QStringLiteral(" da insol.");
                saldoPartita += s.importo;
                saldoProgressivo += s.importo;
                progressivo = TestoImporto(saldoProgressivo);
            }
            scrittore.Scrivi(doc, {Variant(QString(7, u' ') + effetto), Variant(QString::number(s.numero) + u' '),
                                   Variant(QString()), Variant(QStringLiteral("scad. il")), Variant(testoData(s.data)),
                                   Variant(QString()), Variant(TestoImporto(s.importo) + QString(3, u' ')),
                                   Variant(QString()), Variant(progressivo), Variant(s.note), Variant(0),
                                   Variant(QString()), Variant(QString())});
            ++numeroRiga;
            for (const Pagamento& p : pagamentiDi(s.numero)) {
                scrittore.ScriviPagamento(doc, p, saldoPartita, saldoProgressivo);
                ++numeroRiga;
            }
        }
        // The closing row puts its label in the due amount column and the document's balance in
        // the paid column, next to the running balance.
        scrittore.Scrivi(doc, {Variant(QString()), Variant(QString()), Variant(QString()), Variant(QString()),
                               Variant(QString()), Variant(QString()), Variant(QStringLiteral(" Saldo partita")),
                               Variant(TestoImporto(saldoPartita)), Variant(TestoImporto(saldoProgressivo)),
                               Variant(QString()), Variant(0), Variant(QString()), Variant(QString())});
        ++numeroRiga;
        ++contatore;
    }

    // Committed before the form is updated and TE is opened, so the totals shown belong to rows
    // already stored and the recordset handed to the caller does not depend on a transaction of
    // this method.
    chiudi(true);
    if (objFormAttiva) {
        objFormAttiva->setTotaleFatture(AllineaADestra(TestoImporto(totaleFatture), 13));
        objFormAttiva->setSaldoSelezione(AllineaADestra(TestoImporto(saldoProgressivo), 13));
    }
    // ID rises with each insert, so ordering by it returns the rows as they were written. TE stays
    // open on its first row for the caller. If every document was skipped as settled, it is open
    // but empty and the result is false, with no message.
    TE.Open(QStringLiteral("SELECT * FROM [%1] WHERE [ClientName] = ? ORDER BY [ID]").arg(TabellaElaborazione), cn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(clientName)});
    return !TE.Eof();
}

} // namespace ravo
