// The supplier transfer lists; see clsDistinteBonifici.h.
#include "duedates/clsDistinteBonifici.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "core/ControlloIban.h"

namespace ravo {

using namespace modComuniRavo;

namespace {

// Null and Empty both become "", and other values lose the blanks at their ends. Codes pass
// through here when they are written and when they are read, so a padded code still matches its
// key.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed(); }

// Gives "" for Null, Empty or a value that is not a date, so the callers can show the result
// without a test of their own. The time of day is dropped.
QString testoData(const Variant& v) {
    return v.isNull() || v.isEmpty() || !vb::IsDate(v) ? QString()
                                                       : vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Keys are bound through this one conversion, so that a list number given as text and one given as
// a number reach the query as the same value.
Variant numero(const Variant& v) { return Variant(ConvertiInLong(v)); }

// Prepares a date for storage: whatever cannot be read as one becomes Null instead of raising an
// error. A text with an underscore, such as "__/__/____", counts as not filled in, and is stopped
// before IsDate sees it.
Variant data(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return Variant::null();
    if (v.isString() && (vb::AsText(v).contains(u'_') || vb::AsText(v).trimmed().isEmpty())) return Variant::null();
    return vb::IsDate(v) ? Variant(vb::DateValue(v).date()) : Variant::null();
}

// The supplier due dates that can still be listed: conditions 3 to 7 of the
// selection, with what is left to pay instead of the due amount.
const QString kLiberi = QStringLiteral(
    "s.[Tipo di Effetto] = ? AND round(coalesce(s.[Importo Scadenza], 0) - coalesce(s.[Importo Pagato], 0), 4) < 0 "
    "AND s.[Flag Unificata] IN (0, 1) AND s.[Tipo] IN ('F', 'FO') "
    "AND coalesce(s.[Distinta], 0) = 0 AND coalesce(s.[Sospeso], 0) = 0");

// The columns shared by the stored rows of a list and the due dates still free, so both recordsets
// can be read by the same names. `importo` is an SQL expression inserted as it is, and the query
// around it must use the aliases s for the due dates and f for the suppliers. [AbiCab] comes back
// as an empty text.
QString colonneGriglia(const QString& importo) {
    return QStringLiteral("s.[Numero Progressivo], s.[Tipo di Effetto], s.[Codice Cliente], s.[Ragione Sociale], "
                          "s.[Codice Banca], s.[Codice Agenzia], s.[Descrizione Banca], s.[Descrizione Agenzia], "
                          "'' AS [AbiCab], s.[Conto corrente], s.[IBAN], s.[BBAN], s.[Data Scadenza], ") +
           importo + QStringLiteral(" AS [Importo Scadenza], s.[Cambio], f.[IBAN] AS [IBANFornitore], "
                                    "f.[BBAN] AS [BBANFornitore]");
}

// The supplier of a due date, whose IBAN stands in for a due date without one.
const QString kFornitore =
    QStringLiteral(" LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = s.[Codice Cliente]");

} // namespace

// The bank and branch codes stored with the due date come first; the IBAN completes them only when
// it does not contradict them. With "12345" stored and no branch, an IBAN of bank 12345 and branch
// 67890 gives "12345/67890", while an IBAN of another bank leaves "12345".
QString clsDistinteBonifici::AbiCabBeneficiario(const QString& abiBanca, const QString& cabAgenzia, const QString& iban) {
    QString abiCab = abiBanca.trimmed();
    if (!cabAgenzia.trimmed().isEmpty()) abiCab += QLatin1Char('/') + cabAgenzia.trimmed();
    // Five characters, the slash and five more make 11: the pair is complete and the IBAN is not
    // looked at.
    if (abiCab.size() == 11) return abiCab;
    const iban::ContoItaliano c = iban::Italiano(iban);
    // The comparison on the first five characters keeps a branch of one bank from being joined to
    // the code of another.
    if (c.valido() && (abiCab.isEmpty() || abiCab.left(5) == c.abi)) return c.abi + QLatin1Char('/') + c.cab;
    return abiCab;
}

// The account written on the due date wins over the one contained in the IBAN, the same precedence
// AbiCabBeneficiario gives to stored codes.
QString clsDistinteBonifici::ContoBeneficiario(const QString& contoScadenza, const QString& iban) {
    if (!contoScadenza.trimmed().isEmpty()) return contoScadenza.trimmed();
    return iban::Italiano(iban).conto;
}

// Names a due date for a message, as in "scadenza n. 12 del " and its date; without a date the
// text stops at the number.
QString clsDistinteBonifici::NomeScadenza(const Variant& numero, const Variant& data) {
    QString t = QStringLiteral("scadenza n. ") + QString::number(ConvertiInLong(numero));
    if (data.isDate()) t += QStringLiteral(" del ") + data.toDate().date().toString(QStringLiteral("dd/MM/yyyy"));
    return t;
}

// Builds the SQL for what is left to pay, `a` being the alias of the due dates in the caller's
// query. Supplier amounts are negative: -100 due and -40 paid leave -60. Rounding to four decimals
// keeps a tiny remainder of the subtraction from passing for an open amount. kLiberi repeats this
// expression for the alias s, so the two must change together.
QString clsDistinteBonifici::SqlResiduo(const QString& a) {
    return QStringLiteral("round(coalesce(%1.[Importo Scadenza], 0) - coalesce(%1.[Importo Pagato], 0), 4)").arg(a);
}

// The number is read and not reserved, so it may no longer be the highest when the caller stores a
// new list. On an empty table max() yields Null, which goes through ConvertiInLong like any other
// value.
qint32 clsDistinteBonifici::GetMaxDiNumeroDistinta() {
    return ConvertiInLong(cn->Scalar(QStringLiteral("SELECT max([Numero Distinta]) FROM [Distinte Bonifici]")));
}

// A list that does not exist and a list without a date both give ""; ExistNumeroDistinta tells the
// two apart.
QString clsDistinteBonifici::GetDataDistinta(const Variant& n) {
    return testoData(cn->Scalar(QStringLiteral("SELECT [Data Distinta] FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"),
                                {numero(n)}));
}

QString clsDistinteBonifici::GetDataEsecuzione(const Variant& n) {
    return testoData(cn->Scalar(
        QStringLiteral("SELECT [Data Esecuzione] FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"), {numero(n)}));
}

QString clsDistinteBonifici::GetSottocontoBancaDistinta(const Variant& n) {
    return testo(cn->Scalar(QStringLiteral("SELECT [SottocontoBanca] FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"),
                            {numero(n)}));
}

// Frees the due dates of a whole list. They are found through the list's rows, so this has to run
// before CancellaRecordRighe: once the rows are gone, nothing here would find the due dates to
// free.
void clsDistinteBonifici::SmarcaPresentazioneDistintaTutteLeRighe(const Variant& n) {
    // The numbers are collected first, and the inner block ends the life of the recordset before
    // the updates start on the same connection.
    std::vector<Variant> scadenze;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT r.[Numero Progressivo] FROM [Distinte Bonifici Righe] r "
                               "WHERE r.[Numero Distinta] = ? ORDER BY r.[Progressivo Riga]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {numero(n)});
        for (; !rs.Eof(); rs.MoveNext()) scadenze.push_back(rs.Fields(0).Value());
    }
    // With Stato false the last four arguments are not read, hence the empty Variants. A due date
    // that no longer exists updates no row, and the loop goes on.
    for (Variant& s : scadenze) AggiornaFlagPresentatoInDistinta(s, false, Variant(), Variant(), Variant(), Variant());
}

// Takes a due date into a list or frees it, and returns true when a row was really changed. A
// false with Stato true therefore means that the due date is missing or held by another list, and
// the caller must not treat it as taken.
bool clsDistinteBonifici::AggiornaFlagPresentatoInDistinta(Variant& Numero_progressivo, bool Stato,
                                                           const Variant& Codice_Banca_Presentazione,
                                                           const Variant& Codice_Agenzia_Presentazione,
                                                           const Variant& Data_presentazione,
                                                           const Variant& Progressivo_Distinta) {
    // The converted number is also written back into the caller's Variant, since the parameter is
    // a reference.
    Numero_progressivo = Variant(ConvertiInLong(Numero_progressivo));
    // Freeing looks at the due date's number alone, whichever list holds it, and resets all the
    // columns that the other branch fills.
    if (!Stato)
        return cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Distinta] = 0, [Tipo presentazione] = '', "
                                          "[Codice Banca presentazione] = '', [Codice Agenzia presentazione] = '', "
                                          "[Data presentazione] = NULL, [Progressivo Distinta] = 0 "
                                          "WHERE [Numero Progressivo] = ?"),
                           {Numero_progressivo}) > 0;
    // One conditional update: a due date another list took meanwhile is left alone.
    const Variant lista = numero(Progressivo_Distinta);
    // The list number is bound twice, as the new value and in the condition. A due date held by
    // list 7 can be marked again for list 7, which refreshes bank and date, but a call for list 8
    // matches no row and returns false. Test and write are one statement, so no other user can
    // come between them.
    return cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Distinta] = 1, [Tipo presentazione] = '', "
                                      "[Codice Banca presentazione] = ?, [Codice Agenzia presentazione] = ?, "
                                      "[Data presentazione] = ?, [Progressivo Distinta] = ? "
                                      "WHERE [Numero Progressivo] = ? AND (coalesce([Distinta], 0) = 0 "
                                      "OR coalesce([Progressivo Distinta], 0) = ?)"),
                       {Variant(testo(Codice_Banca_Presentazione)), Variant(testo(Codice_Agenzia_Presentazione)),
                        data(Data_presentazione), lista, Numero_progressivo, lista}) > 0;
}

// Stores the header of a list in one of two ways. A new list is a plain INSERT, which leaves
// Cancel untouched and ignores NoPrompt; an existing one goes through registry::SalvaRecord, which
// receives both together with the client and window. The rows are stored apart, by
// SalvaRecordRighe.
bool clsDistinteBonifici::SalvaRecord(const Variant& Numero_Distinta, const Variant& Data_Distinta,
                                      const Variant& Data_Esecuzione, const Variant& Codice_Banca,
                                      const Variant& Codice_Agenzia, const Variant& ImportoLimiteBO,
                                      const Variant& DataLimiteBO, const Variant& ImportoDistinta, bool EffettiEmessi,
                                      bool Contabilizzata, const Variant& numeroRegistrazione,
                                      const Variant& DataRegistrazione, const Variant& SottocontoBanca,
                                      const Variant& clientID, qint32 hWnd, bool& Cancel, bool NuovaDistinta,
                                      bool NoPrompt) {
    // The order must be that of `colonne` below, since values and names are matched by position.
    // Contabilizzata comes before EffettiEmessi here, the reverse of the parameters: swapping one
    // array alone would exchange the two flags without any error.
    const std::vector<Variant> valori{numero(Numero_Distinta),
                                      data(Data_Distinta),
                                      data(Data_Esecuzione),
                                      Variant(testo(Codice_Banca)),
                                      Variant(testo(Codice_Agenzia)),
                                      Variant(ConvertiInCurrency(ImportoLimiteBO)),
                                      data(DataLimiteBO),
                                      Variant(ConvertiInCurrency(ImportoDistinta)),
                                      Variant(Contabilizzata ? 1 : 0),
                                      Variant(EffettiEmessi ? 1 : 0),
                                      Variant(testo(numeroRegistrazione)),
                                      data(DataRegistrazione),
                                      Variant(testo(SottocontoBanca))};
    // Thirteen names for thirteen values. A new column needs an entry in both arrays and one more
    // placeholder in the INSERT, which has 15: these 13 plus client and window.
    static const char* const colonne[] = {"Numero Distinta", "Data Distinta", "Data Esecuzione", "Codice Banca",
                                          "Codice Agenzia", "ImportoLimiteBO", "DataLimiteBO", "ImportoDistinta",
                                          "Contabilizzata", "EffettiEmessi", "numeroRegistrazione",
                                          "DataRegistrazione", "SottocontoBanca"};
    if (NuovaDistinta) {
        // A proposal is never written over a list stored meanwhile.
        std::vector<Variant> p = valori;
        // Client and window go last, in the order in which the INSERT names them after the joined
        // columns.
        p.push_back(Variant(testo(clientID)));
        p.emplace_back(hWnd);
        QStringList nomi;
        for (const char* c : colonne) nomi << QStringLiteral("[%1]").arg(QString::fromLatin1(c));
        cn->Execute(QStringLiteral("INSERT INTO [Distinte Bonifici] (%1, [clientName], [hWnd]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(nomi.join(QStringLiteral(", "))),
                    p);
        return true;
    }
    std::vector<registry::Assegnazione> a;
    // Pairs each name with its value for the update. The list number is among them with the same
    // value as the key, so saving does not renumber the list.
    for (size_t i = 0; i < valori.size(); ++i) a.push_back({QString::fromLatin1(colonne[i]), valori[i]});
    return registry::SalvaRecord(cn, QStringLiteral("Distinte Bonifici"),
                                 registry::Chiave().Uguale(QStringLiteral("[Numero Distinta]"), numero(Numero_Distinta)), a,
                                 clientID, hWnd, Cancel, NoPrompt);
}

// Adds one row to a list, fixing the amount to be paid. It does not mark the due date as taken:
// that is the work of AggiornaFlagPresentatoInDistinta.
bool clsDistinteBonifici::SalvaRecordRighe(const Variant& Numero_Distinta, const Variant& Progressivo_Riga,
                                           const Variant& Numero_progressivo, const Variant& Tipo_effetto,
                                           const Variant& clientID, qint32 hWnd, const Variant& Importo) {
    const Variant scadenza = numero(Numero_progressivo);
    Variant importo = Importo;
    // Without an amount from the caller, the row takes what is left to pay at this moment. If the
    // due date is not found either, the amount stays Null and is stored as Null.
    if (importo.isNull() || importo.isEmpty())
        importo = cn->Scalar(QStringLiteral("SELECT %1 FROM [Scadenziario] s WHERE s.[Numero Progressivo] = ?")
                                 .arg(SqlResiduo(QStringLiteral("s"))),
                             {scadenza});
    // The row number is narrowed to 16 bits, so it must stay within 32767. The stored amount no
    // longer follows the due date: a payment recorded later does not change the row.
    cn->Execute(QStringLiteral("INSERT INTO [Distinte Bonifici Righe] ([Numero Distinta], [Progressivo Riga], "
                               "[Numero Progressivo], [Tipo effetto], [Importo], [clientName], [hWnd]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {numero(Numero_Distinta), Variant(qint16(ConvertiInLong(Progressivo_Riga))), scadenza,
                 Variant(testo(Tipo_effetto)), importo.isNull() ? Variant::null() : Variant(ConvertiInCurrency(importo)),
                 Variant(testo(clientID)), Variant(hWnd)});
    return true;
}

// False means that the list had no rows, not that the deletion failed. The marks on the due dates
// are not touched here.
bool clsDistinteBonifici::CancellaRecordRighe(const Variant& n) {
    return cn->Execute(QStringLiteral("DELETE FROM [Distinte Bonifici Righe] WHERE [Numero Distinta] = ?"), {numero(n)}) > 0;
}

// The statement names the header table alone; rows and due-date marks have their own methods, and
// the caller has to call them.
bool clsDistinteBonifici::CancellaRecord(const Variant& n) {
    return cn->Execute(QStringLiteral("DELETE FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"), {numero(n)}) > 0;
}

// The query selects the constant 1, which cannot be Null, so a Null result can only mean that no
// row was found.
bool clsDistinteBonifici::ExistNumeroDistinta(const Variant& n) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"), {numero(n)}).isNull();
}

// Looks at the [Emesso] flag of the single due dates, not at the header's [EffettiEmessi]. One
// issued due date is enough, and rows whose due date was deleted do not count because of the inner
// join.
bool clsDistinteBonifici::ExistEffettiEmessiDistinta(const Variant& n) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Distinte Bonifici] d INNER JOIN [Distinte Bonifici Righe] r "
                                      "ON r.[Numero Distinta] = d.[Numero Distinta] INNER JOIN [Scadenziario] s "
                                      "ON s.[Numero Progressivo] = r.[Numero Progressivo] "
                                      "WHERE d.[Numero Distinta] = ? AND coalesce(s.[Emesso], 0) <> 0 LIMIT 1"),
                       {numero(n)})
                .isNull();
}

// With lists 3, 5 and 9, going back from 5 gives 3, and so does a blank number, which starts from
// the first list. From 3 there is nothing before: the result is false and the caller's number
// stays as it was.
bool clsDistinteBonifici::RecordPrecedente(Variant& Numero_Distinta) {
    const bool vuoto = testo(Numero_Distinta).isEmpty();
    const Variant v = vuoto ? cn->Scalar(QStringLiteral("SELECT min([Numero Distinta]) FROM [Distinte Bonifici]"))
                            : cn->Scalar(QStringLiteral("SELECT max([Numero Distinta]) FROM [Distinte Bonifici] "
                                                        "WHERE [Numero Distinta] < ?"),
                                         {numero(Numero_Distinta)});
    // min() and max() return a row even when nothing matches, with Null in it, so Null is the sign
    // of no list in that direction.
    if (v.isNull()) return false;
    Numero_Distinta = Variant(ConvertiInLong(v));
    return true;
}

// The mirror of RecordPrecedente: with lists 3, 5 and 9, a blank number goes to 9, the last. The
// starting number need not exist, so from a deleted 7 the next is still 9.
bool clsDistinteBonifici::RecordSuccessivo(Variant& Numero_Distinta) {
    const bool vuoto = testo(Numero_Distinta).isEmpty();
    const Variant v = vuoto ? cn->Scalar(QStringLiteral("SELECT max([Numero Distinta]) FROM [Distinte Bonifici]"))
                            : cn->Scalar(QStringLiteral("SELECT min([Numero Distinta]) FROM [Distinte Bonifici] "
                                                        "WHERE [Numero Distinta] > ?"),
                                         {numero(Numero_Distinta)});
    if (v.isNull()) return false;
    Numero_Distinta = Variant(ConvertiInLong(v));
    return true;
}

// Finds the header by the same key that SalvaRecord updates, here qualified with the table's name.
bool clsDistinteBonifici::LocalizzaRecord(db::Recordset& T, const Variant& n, const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, QStringLiteral("Distinte Bonifici"),
                                     registry::Chiave().Uguale(QStringLiteral("[Distinte Bonifici].[Numero Distinta]"),
                                                               numero(n)),
                                     clientID, hWnd);
}

// Opens the rows of a list for display and leaves T open for the caller. The amount fixed in the
// row comes first; a row stored without one shows what is left to pay now, or 0 if its due date is
// gone as well.
bool clsDistinteBonifici::LocalizzaRecordRighe(db::Recordset& T, const Variant& n) {
    // The caller may pass the same recordset again to refresh it, so an earlier result is closed
    // before the new query.
    if (T.IsOpen()) T.Close();
    // A row whose due date was deleted stays, with Null due-date columns.
    T.Open(QStringLiteral("SELECT ") +
               colonneGriglia(QStringLiteral("coalesce(r.[Importo], ") + SqlResiduo(QStringLiteral("s")) +
                              QStringLiteral(")")) +
               QStringLiteral(", r.[Progressivo Riga] FROM [Distinte Bonifici] d INNER JOIN [Distinte Bonifici Righe] r "
                              "ON r.[Numero Distinta] = d.[Numero Distinta] LEFT JOIN [Scadenziario] s "
                              "ON s.[Numero Progressivo] = r.[Numero Progressivo]") +
               kFornitore +
               QStringLiteral(" WHERE d.[Numero Distinta] = ? "
                              "ORDER BY r.[Progressivo Riga], s.[Data Scadenza] NULLS FIRST"),
           cn, db::CursorType::Static, db::LockType::ReadOnly, {numero(n)});
    return !T.Eof();
}

// Opens the due dates that can still enter a list, up to and including the limit day. They are
// only read: another user can take one before it is marked, which is why the marking has its own
// condition.
bool clsDistinteBonifici::LocalizzaEffettiDaEmettere(db::Recordset& T, const Variant& Tipo_di_Effetto,
                                                     const Variant& Data_Scadenza_Limite) {
    if (T.IsOpen()) T.Close();
    const Variant limite = data(Data_Scadenza_Limite);
    // The limit is the day after, compared with "<": for the 30th the query asks for dates before
    // the 31st, so a due date on the 30th counts even with a time of day. A Null limit makes the
    // comparison unknown for every row, so nothing is found. The first placeholder is inside
    // kLiberi, so the effect type must be bound before the date.
    T.Open(QStringLiteral("SELECT ") + colonneGriglia(SqlResiduo(QStringLiteral("s"))) +
               QStringLiteral(" FROM [Scadenziario] s") + kFornitore + QStringLiteral(" WHERE ") + kLiberi +
               QStringLiteral(" AND s.[Data Scadenza] < ? ORDER BY s.[Data Scadenza], s.[Codice Cliente], "
                              "s.[Numero Progressivo]"),
           cn, db::CursorType::Static, db::LockType::ReadOnly,
           {Variant(testo(Tipo_di_Effetto)),
            limite.isNull() ? Variant::null() : Variant(vb::DateValue(limite).date().addDays(1))});
    return !T.Eof();
}

// Gathers in one row per payment what is needed to issue the list: the company's bank (b), the due
// date (s), the supplier (f) and the contract codes (c). The caller picks the cursor type to suit
// how it reads the rows.
bool clsDistinteBonifici::LocalizzaEffettiEmissione(db::Recordset& T, const Variant& n, db::CursorType cursore) {
    if (T.IsOpen()) T.Close();
    // Stricter than LocalizzaRecordRighe: the inner joins drop a row whose due date was deleted,
    // and the whole list if its bank and branch are not in [Banche Azienda]. A missing supplier or
    // contract leaves Null columns instead. The result can thus have fewer rows than the list
    // shows.
    T.Open(QStringLiteral(
               "SELECT d.[Numero Distinta], r.[Progressivo Riga], d.[Data Distinta], d.[Data Esecuzione], "
               "b.[Codice ABI], b.[Codice CAB], b.[Codice SIA], b.[Conto ordinante], b.[Firma azienda], "
               "b.[IBAN] AS [IBANAzienda], b.[BBAN] AS [BBANAzienda], r.[Numero Progressivo], s.[Tipo], "
               "s.[Data Scadenza], s.[Codice Cliente], f.[Ragione Sociale], f.[Ragione Sociale 2], f.[Partita Iva], "
               "f.[Codice Nazione], f.[Codice Fiscale], f.[Indirizzo], f.[Cap], f.[Località], f.[Provincia], "
               "f.[Telefono], f.[Fax], s.[Numero Documento], s.[Serie], s.[Data Documento], s.[NumeroDiProtocollo], "
               "s.[Codice valuta], s.[Cambio], s.[Importo Documento], coalesce(r.[Importo], ") +
               SqlResiduo(QStringLiteral("s")) +
               QStringLiteral(") AS [Importo Scadenza], s.[Codice Banca], s.[Codice Agenzia], s.[Conto corrente], "
                              "s.[IBAN], s.[BBAN], f.[IBAN] AS [IBANFornitore], f.[BBAN] AS [BBANFornitore], "
                              "c.[CUP], c.[CIG] "
                              "FROM [Distinte Bonifici Righe] r "
                              "INNER JOIN [Distinte Bonifici] d ON d.[Numero Distinta] = r.[Numero Distinta] "
                              "INNER JOIN [Scadenziario] s ON s.[Numero Progressivo] = r.[Numero Progressivo] "
                              "INNER JOIN [Banche Azienda] b ON b.[Codice Banca] = d.[Codice Banca] "
                              "AND b.[Codice Agenzia] = d.[Codice Agenzia] "
                              "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = s.[Codice Cliente] "
                              "LEFT JOIN [PA Contratti] c ON c.[Codice] = s.[PA codice contratto 1] "
                              "WHERE r.[Numero Distinta] = ? AND s.[Flag Unificata] <> 2 "
                              "ORDER BY r.[Numero Distinta], r.[Progressivo Riga]"),
           cn, cursore, db::LockType::ReadOnly, {numero(n)});
    return !T.Eof();
}

void clsDistinteBonifici::GetDatiAzienda(QString& Ragione_Sociale, QString& Indirizzo, QString& Cap, QString& Citta,
                                         QString& Provincia) {
    // Cleared before the query, so that without a company row the caller gets blanks and not the
    // values it passed in.
    Ragione_Sociale = Indirizzo = Cap = Citta = Provincia = QString();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Ragione Sociale], [Indirizzo], [Cap], [Citta], [Provincia] FROM [Tabella Azienda] LIMIT 1"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    if (rs.Eof()) return;
    Ragione_Sociale = testo(rs.Fields(0).Value());
    Indirizzo = testo(rs.Fields(1).Value());
    Cap = testo(rs.Fields(2).Value());
    Citta = testo(rs.Fields(3).Value());
    const Variant p = rs.Fields(4).Value();
    // The province comes ready for an address line, "MI" as "(MI)"; a Null one gives "" so that no
    // empty brackets are printed.
    Provincia = p.isNull() ? QString() : QStringLiteral("(") + testo(p) + QStringLiteral(")");
}

// Adds up what is left to pay on the free due dates of one effect type, with the same conditions
// as LocalizzaEffettiDaEmettere but no date limit. As kLiberi takes amounts below zero, the rows
// added are negative.
Variant clsDistinteBonifici::GetResiduiTipoEffetto(const Variant& Tipo_di_Effetto) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT ") + SqlResiduo(QStringLiteral("s")) +
                QStringLiteral(", s.[Cambio] FROM [Scadenziario] s WHERE ") + kLiberi,
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(testo(Tipo_di_Effetto))});
    // With no due dates the result is a 16-bit integer 0, not a Currency: a caller that looks at
    // the Variant's type must expect both.
    if (rs.Eof()) return Variant(qint16(0));
    Currency totale;
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant c = rs.Fields(1).Value();
        // A due date without an exchange rate counts at rate 1. Each amount is converted with its
        // own rate before the sum, because rates can differ from row to row and a mixed total
        // could not be converted afterwards.
        double cambio = c.isNull() ? 1.0 : ConvertiInDouble(c);
        totale += DividiImporto(ConvertiInCurrency(rs.Fields(0).Value()), cambio);
    }
    return Variant(totale);
}

// Bank and branch are both needed to find the row. When it is missing the three texts come back
// empty with false, so values of an earlier bank do not linger.
bool clsDistinteBonifici::LocalizzaDatiBancaAzienda(const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                                    QString& Descrizione, QString& codice_ABI, QString& codice_CAB) {
    Descrizione = codice_ABI = codice_CAB = QString();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Descrizione], [Codice ABI], [Codice CAB] FROM [Banche Azienda] "
                           "WHERE [Codice Banca] = ? AND [Codice Agenzia] = ?"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {Variant(testo(Codice_Banca)), Variant(testo(Codice_Agenzia))});
    if (rs.Eof()) return false;
    Descrizione = testo(rs.Fields(0).Value());
    codice_ABI = testo(rs.Fields(1).Value());
    codice_CAB = testo(rs.Fields(2).Value());
    return true;
}

// True means that the list exists, even if its bank or branch is blank; the caller must test the
// texts if it needs them filled.
bool clsDistinteBonifici::GetDatiBancaAgenziaPresDistintaBonifici(const Variant& n, QString& Codice_Banca_Presentazione,
                                                                  QString& Codice_Agenzia_Presentazione) {
    Codice_Banca_Presentazione = Codice_Agenzia_Presentazione = QString();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Codice Banca], [Codice Agenzia] FROM [Distinte Bonifici] WHERE [Numero Distinta] = ?"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {numero(n)});
    if (rs.Eof()) return false;
    Codice_Banca_Presentazione = testo(rs.Fields(0).Value());
    Codice_Agenzia_Presentazione = testo(rs.Fields(1).Value());
    return true;
}

// Sets or clears the issued flag on the due dates of the list's rows, so the rows must still be
// there. False means that no due date was updated, as for a list without rows.
bool clsDistinteBonifici::AggiornaFlagEffettiEmessi(const Variant& n, bool Stato) {
    return cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = ? WHERE [Numero Progressivo] IN "
                                      "(SELECT [Numero Progressivo] FROM [Distinte Bonifici Righe] WHERE [Numero Distinta] = ?)"),
                       {Variant(Stato ? 1 : 0), numero(n)}) > 0;
}

// The header's own flag, apart from the one on the due dates: nothing here keeps the two in step,
// so a change of state needs both this call and AggiornaFlagEffettiEmessi.
bool clsDistinteBonifici::AggiornaEffettiEmessiInDistinta(const Variant& n, bool Stato) {
    return cn->Execute(QStringLiteral("UPDATE [Distinte Bonifici] SET [EffettiEmessi] = ? WHERE [Numero Distinta] = ?"),
                       {Variant(Stato ? 1 : 0), numero(n)}) > 0;
}

bool clsDistinteBonifici::AggiornaDistintaContabilizzata(const Variant& n, bool Stato, const Variant& numeroRegistrazione,
                                                         const Variant& DataRegistrazione) {
    // Without a registration number the flag alone changes, and the number and date already stored
    // remain, also when Stato is false.
    if (numeroRegistrazione.isNull() || numeroRegistrazione.isEmpty())
        return cn->Execute(QStringLiteral("UPDATE [Distinte Bonifici] SET [Contabilizzata] = ? WHERE [Numero Distinta] = ?"),
                           {Variant(Stato ? 1 : 0), numero(n)}) > 0;
    // Number and date are replaced together; a date that cannot be read is stored as Null over the
    // earlier one.
    return cn->Execute(QStringLiteral("UPDATE [Distinte Bonifici] SET [Contabilizzata] = ?, [numeroRegistrazione] = ?, "
                                      "[DataRegistrazione] = ? WHERE [Numero Distinta] = ?"),
                       {Variant(Stato ? 1 : 0), Variant(testo(numeroRegistrazione)), data(DataRegistrazione), numero(n)}) > 0;
}

} // namespace ravo
