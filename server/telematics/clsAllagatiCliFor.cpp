// The annual lists: resets, extraction from the journal, row management, readers,
// per-subject totals, summaries and the small services of the screens. The file
// is in clsAllagatiCliFor_File.cpp, the prints in clsAllagatiCliFor_Stampe.cpp.
#include "telematics/clsAllagatiCliFor.h"
#include "telematics/AllegatiCliForSql.h"
#include "telematics/BloccoAllegati.h"
#include "telematics/CampiTelematici.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "runtime/ScritturaFile.h"
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Fills a year's rows in [Allegati CliFor] from the journal, sums them per subject into numbered
// code and amount pairs in [Allegati CliFor Totali], and reads both tables back for screens and
// lists. Years arrive as Variants and pass through Anno, so an unusable one writes no rows and
// finds none. Resets, extraction and totals call BloccaAnno before they touch the year. Neither
// extraction nor totals clear what an earlier run left, so the matching reset goes before each.
// The SQL texts are at the end, in allegati_sql, and their parameter order must match the calls.
Variant Testo(db::Recordset& rs, const char* campo) {
    return mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(campo)), Variant(QString()));
}

// A null sum, which SQL gives when every amount in the group is null, counts as zero, so its pair
// is later left unwritten.
Currency Importo(db::Recordset& rs, const char* campo) {
    const Variant v = rs.Fields(QString::fromUtf8(campo)).Value();
    return v.isNull() || v.isEmpty() ? Currency() : vb::CCur(v);
}

// A sum to whole euro, halves away from zero; a whole sum stays as it is.
Currency Intero(const Currency& c) { return Currency::fromDouble(std::round(c.toDouble())); }

// The field codes of one pass, per list kind; kind 1 has the taxable and the VAT.
struct CodiciPassaggio {
    // First index the list kind, 0 to 5, second the amount: 0 for the sum of [Imponibile], 1 for
    // that of [Imposta]. A nullptr means nothing is written for it; a kind with no first code is
    // skipped whole.
    const char* perTipo[6][2];
};

// customers (all rows, variations), suppliers (all rows, variations)
const CodiciPassaggio kPassaggi[4] = {
    {{{nullptr, nullptr}, {"CL004001", "CL004002"}, {"CL005001", nullptr}, {"CL006001", nullptr},
      {"CL007001", nullptr}, {nullptr, nullptr}}},
    {{{nullptr, nullptr}, {"CL008001", "CL008002"}, {"CL009001", nullptr}, {"CL010001", nullptr},
      {"CL011001", nullptr}, {nullptr, nullptr}}},
    {{{nullptr, nullptr}, {"FR004001", "FR004002"}, {"FR006001", nullptr}, {"FR007001", nullptr},
      {"FR008001", nullptr}, {"FR005001", nullptr}}},
    {{{nullptr, nullptr}, {"FR009001", "FR009002"}, {"FR011001", nullptr}, {"FR012001", nullptr},
      {"FR013001", nullptr}, {"FR010001", nullptr}}},
};

} // namespace

// Gives a whole year from 0 to 9999 or nothing: 2015 passes, while null, blank text and 2015.5 do
// not. Callers treat nothing as no work to do, not as an error.
std::optional<qint32> clsAllagatiCliFor::Anno(const Variant& anno) {
    if (anno.isNull() || anno.isEmpty()) return std::nullopt;
    if (anno.isString() && vb::Trim(anno).isEmpty()) return std::nullopt;
    if (!vb::IsNumeric(anno)) return std::nullopt;
    const double d = vb::CDbl(anno);
    // The range is checked on the double, since converting one that does not fit a qint32 is
    // undefined.
    if (d != std::floor(d) || d < 0 || d > 9999) return std::nullopt;
    return qint32(d);
}

void clsAllagatiCliFor::BloccaAnno(qint32 anno) { BloccaAnnoAllegati(cn, anno); }

// Returns the rows deleted; 0 means either an unusable year or a year without rows. The totals of
// the year stay.
qint32 clsAllagatiCliFor::AzzeraDatiAllegatiAnno(const Variant& anno) {
    const auto a = Anno(anno);
    if (!a) return 0;
    BloccaAnno(*a);
    return qint32(cn->Execute(QStringLiteral("DELETE FROM [Allegati CliFor] WHERE [Anno] = ?"), {Variant(*a)}));
}

// Needed before the totals are made again: they are written by number, so after a run that reached
// pair 40, one that stops at 35 would leave the old 36 to 40 in place.
qint32 clsAllagatiCliFor::AzzeraDatiAllegatiTotaliAnno(const Variant& anno) {
    const auto a = Anno(anno);
    if (!a) return 0;
    BloccaAnno(*a);
    return qint32(cn->Execute(QStringLiteral("DELETE FROM [Allegati CliFor Totali] WHERE [Anno] = ?"), {Variant(*a)}));
}

qint32 clsAllagatiCliFor::EstraiDatiAllegatiClienti(const Variant& anno) {
    const auto a = Anno(anno);
    return a ? Estrai(*a, true, false) : 0;
}

// Only suppliers can have the non-deductible share taken off the VAT; the customer extraction
// passes false.
qint32 clsAllagatiCliFor::EstraiDatiAllegatiFornitori(const Variant& anno, bool boolEscludiIvaIndetraibile) {
    const auto a = Anno(anno);
    return a ? Estrai(*a, false, boolEscludiIvaIndetraibile) : 0;
}

// Adds to the rows already there. Customers and suppliers share the table, told apart by
// [IndicatoreCliFor], so the reset goes once before both extractions and not between them, where
// it would delete the first one's rows.
qint32 clsAllagatiCliFor::Estrai(qint32 anno, bool clienti, bool nettoIndetraibile) {
    BloccaAnno(anno);
    return qint32(cn->Execute(allegati_sql::Estrazione(anno, clienti, nettoIndetraibile)));
}

bool clsAllagatiCliFor::LocalizzaRecordGestioneAllegati(db::Recordset& T, const Variant& anno) {
    if (T.IsOpen()) T.Close();
    const auto a = Anno(anno);
    // An unusable year is bound as null, and [Anno] = NULL matches no row: the recordset is still
    // opened, just empty, and the result is false.
    T.Open(allegati_sql::Gestione(), cn, db::LockType::ReadOnly, {a ? Variant(*a) : Variant::null()});
    return !T.Eof();
}

// The bare rows of the table, without the registry joins of Gestione and with no ORDER BY, so
// callers cannot count on their order.
bool clsAllagatiCliFor::LocalizzaTuttiRecord(db::Recordset& T, const Variant& anno) {
    if (T.IsOpen()) T.Close();
    const auto a = Anno(anno);
    T.Open(QStringLiteral("SELECT * FROM [Allegati CliFor] WHERE [Anno] = ?"), cn, db::LockType::ReadOnly,
           {a ? Variant(*a) : Variant::null()});
    return !T.Eof();
}

bool clsAllagatiCliFor::SalvaRecord(const Variant& ID, const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                    const Variant& RagioneSociale, const Variant& imponibile, const Variant& imposta,
                                    const Variant& Tipo_allegato_clifor, const Variant& VarAnniPrec,
                                    const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // A row that is gone (the year extracted again meanwhile) is not added back
    // without its year: nothing would ever show it, and the grid would say saved.
    if (!vb::IsNumeric(ID) || ID.isEmpty()) return false;
    // A missing or blank kind becomes 0, the undefined one. Such a row stays out of the totals,
    // and its VAT code is listed by GetNumeroCodiciIvaNonImpostati.
    const Variant tipo = Tipo_allegato_clifor.isNull() || Tipo_allegato_clifor.isEmpty() ||
                                 (Tipo_allegato_clifor.isString() && vb::Trim(Tipo_allegato_clifor).isEmpty())
                             ? Variant(qint32(0))
                             : Variant(qint32(vb::CLng(Tipo_allegato_clifor)));
    // Extraction writes this flag as 0; it is set here, row by row, and the variation passes of
    // TotaliAnno pick up the rows that have it.
    const bool variazione = !(VarAnniPrec.isNull() || VarAnniPrec.isEmpty()) && vb::CBool(VarAnniPrec);
    const long n = cn->Execute(
        QStringLiteral("UPDATE [Allegati CliFor] SET [IndicatoreCliFor] = ?, [CodiceCliFor] = ?, [RagioneSociale] = ?, "
                       "[Imponibile] = ?, [Imposta] = ?, [Tipo allegato clifor] = ?, [VarAnniPrec] = ?, "
                       "[clientName] = ?, [hWnd] = ? WHERE [ID] = ?"),
        {Variant(vb::AsText(indicatoreCliFor)), Variant(vb::AsText(codiceCliFor)), Variant(vb::AsText(RagioneSociale)),
         Variant(mcs::ConvertiInCurrency(imponibile)), Variant(mcs::ConvertiInCurrency(imposta)), tipo,
         Variant(variazione), clientID, Variant(hWnd), Variant(qint32(vb::CLng(ID)))});
    return n > 0;
}

bool clsAllagatiCliFor::SalvaRecordTotali(const Variant& anno, const Variant& Progressivo,
                                          const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                          const Variant& RagioneSociale, const Variant& CodiceFiscale,
                                          const Variant& PartitaIVA, const Variant& Identificativo,
                                          const Variant& valore, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    const Currency v = mcs::ConvertiInCurrency(valore);
    // A zero amount writes nothing and still counts as success. The caller has already used up its
    // number, so the stored numbers may have gaps: with pairs 1, 2 and 3 and the second at zero,
    // only 1 and 3 are written.
    if (v == Currency()) return true;
    const auto a = Anno(anno);
    if (!a) return true;
    // The values follow the column list in SalvaTotale one by one; change the two together.
    cn->Execute(allegati_sql::SalvaTotale(), {Variant(*a), Variant(vb::CLng(Progressivo)), Variant(vb::AsText(indicatoreCliFor)),
                                Variant(vb::AsText(codiceCliFor)), Variant(vb::AsText(RagioneSociale)),
                                Variant(vb::AsText(CodiceFiscale)), Variant(vb::AsText(PartitaIVA)),
                                Variant(vb::AsText(Identificativo)), Variant(v), clientID, Variant(hWnd)});
    return true;
}

double clsAllagatiCliFor::CancellaRecord(const Variant& ID) {
    if (!vb::IsNumeric(ID) || ID.isEmpty()) return 0;
    return double(cn->Execute(QStringLiteral("DELETE FROM [Allegati CliFor] WHERE [ID] = ?"),
                              {Variant(qint32(vb::CLng(ID)))}));
}

// SELECT 1 never yields null itself, so a null result can only mean that no row was found.
bool clsAllagatiCliFor::ExistDatiAnno(const Variant& anno) {
    const auto a = Anno(anno);
    if (!a) return false;
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Allegati CliFor] WHERE [Anno] = ? LIMIT 1"), {Variant(*a)})
                .isNull();
}

// ---- Formatters ----

namespace {

using campi_telematici::Larghezza;
using campi_telematici::NumeroIntero;

} // namespace

// The text formatters below all end here and differ only in the width they pass.
Variant clsAllagatiCliFor::FormatAN(const Variant& stringa, const Variant& Lunghezza) {
    return campi_telematici::Testo(stringa, Lunghezza);
}

Variant clsAllagatiCliFor::FormatCF(const Variant& stringa) { return FormatAN(stringa, Variant(16)); }
Variant clsAllagatiCliFor::FormatPI(const Variant& stringa) { return FormatAN(stringa, Variant(11)); }

Variant clsAllagatiCliFor::FormatDT(const Variant& stringa) { return campi_telematici::Data(stringa); }

Variant clsAllagatiCliFor::FormatNU(const Variant& stringa, const Variant& Lunghezza) {
    return campi_telematici::Intero(stringa, Lunghezza);
}

Variant clsAllagatiCliFor::FormatPR(const Variant& stringa, const Variant& Lunghezza) {
    return FormatAN(stringa, Lunghezza);
}

// Eight characters is the length of the field codes in kPassaggi, such as CL004001.
Variant clsAllagatiCliFor::FormatIDCampo(const Variant& stringa) { return FormatAN(stringa, Variant(8)); }

Variant clsAllagatiCliFor::FormatNPNonPosizionale(const Variant& stringa, const Variant& Lunghezza) {
    // Text that gives no whole number is written as 0, not left blank.
    const auto n = NumeroIntero(stringa);
    return Variant(mcs::AllineaADestra(QString::number(n.value_or(0)), Larghezza(Lunghezza)));
}

Variant clsAllagatiCliFor::FormatNUNonPosizionale(const Variant& stringa, const Variant& Lunghezza) {
    return FormatNPNonPosizionale(stringa, Lunghezza);
}

// ---- Readers ----

bool clsAllagatiCliFor::Corpo(db::Recordset& T, const Variant& anno, bool clienti, bool variazioni) {
    // The recordset may still hold an earlier query, so it is closed before it is opened again.
    // The return value tells whether there is a first row to read.
    if (T.IsOpen()) T.Close();
    const auto a = Anno(anno);
    T.Open(allegati_sql::Corpo(clienti, variazioni),
           cn, db::LockType::ReadOnly, {a ? Variant(*a) : Variant::null()});
    return !T.Eof();
}

bool clsAllagatiCliFor::LocalizzaRecordCorpoAllegatiClienti(db::Recordset& T, const Variant& anno,
                                                            bool boolVariazioneAP) {
    return Corpo(T, anno, true, boolVariazioneAP);
}

bool clsAllagatiCliFor::LocalizzaRecordCorpoAllegatiFornitori(db::Recordset& T, const Variant& anno,
                                                              bool boolVariazioneAP) {
    return Corpo(T, anno, false, boolVariazioneAP);
}

bool clsAllagatiCliFor::LocalizzaTuttiRecordTotali(db::Recordset& T, const Variant& anno,
                                                   const Variant& indicatoreCliFor) {
    if (T.IsOpen()) T.Close();
    const auto a = Anno(anno);
    T.Open(allegati_sql::TotaliLista(),
           cn, db::LockType::ReadOnly, {a ? Variant(*a) : Variant::null(), Variant(vb::AsText(indicatoreCliFor))});
    return !T.Eof();
}

// ---- Totals ----

Variant clsAllagatiCliFor::MakeAllegatiCliFor(const Variant& AnnoRiferimento, const Variant& clientID, qint32 hWnd,
                                              bool& Cancel) {
    const auto a = Anno(AnnoRiferimento);
    // The result is an empty Variant both here and after a full run, so it tells the caller
    // nothing; a failure shows only as an exception.
    if (!a) return Variant();
    // On its own the run is one transaction: a failure leaves none of its pairs.
    const bool propria = cn->TransactionLevel() == 0;
    // Inside a caller's transaction this run neither begins, commits nor rolls back. The exception
    // goes up and the caller decides what happens to the pairs already written.
    if (propria) cn->BeginTrans();
    try {
        TotaliAnno(*a, clientID, hWnd, Cancel);
        if (propria) cn->CommitTrans();
    } catch (...) {
        if (propria) cn->RollbackTrans();
        throw;
    }
    return Variant();
}

// Runs four passes in the order of kPassaggi: 0 customers, 1 their variations, 2 suppliers, 3
// their variations. Rows flagged as variations count twice on purpose of the codes: in the pass of
// all rows and again under the variation codes.
void clsAllagatiCliFor::TotaliAnno(qint32 anno, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    BloccaAnno(anno);
    // One count runs through all four passes. Year and number are the key SalvaTotale updates on,
    // so starting again in a pass would overwrite the pairs of the one before.
    qint32 progressivo = 0;
    for (int passaggio = 0; passaggio < 4; ++passaggio) {
        // The pass number holds both choices: below 2 means customers, odd means variations only.
        // Reordering kPassaggi would put amounts under the wrong codes.
        const bool clienti = passaggio < 2;
        db::Recordset rs;
        if (!Corpo(rs, Variant(anno), clienti, passaggio % 2 == 1)) continue;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant tipoLetto =
                mcs::GetValoreCampo(rs.Fields(QStringLiteral("Tipo allegato clifor")), Variant(qint32(0)));
            const double tipoD = mcs::ConvertiInDouble(tipoLetto);
            // Keeps the index inside perTipo and drops kind 0. The test is on the double, so a
            // kind of 1.5 is skipped and not cut down to 1.
            if (tipoD < 1 || tipoD > 5 || tipoD != std::floor(tipoD)) continue;
            const int tipo = int(tipoD);
            const CodiciPassaggio& codici = kPassaggi[passaggio];
            if (!codici.perTipo[tipo][0]) continue;  // kind 5 of a customer
            const Variant indicatore = Testo(rs, "IndicatoreCliFor"), codice = Testo(rs, "CodiceCliFor"),
                          nome = Testo(rs, "Ragione Sociale"), cf = Testo(rs, "Codice Fiscale"),
                          pi = Testo(rs, "Partita Iva");
            // Kind 1 gives two pairs, the others one, as their second code is nullptr. In pass 2,
            // a supplier of kind 1 with sums 1200.50 and 264.11 gives FR004001 with 1201 and
            // FR004002 with 264.
            for (int k = 0; k < 2 && codici.perTipo[tipo][k]; ++k) {
                ++progressivo;
                // Rounding comes after the database has summed the group. Three rows of 0.40 give
                // 1.20 and so 1; rounded one by one they would give 0.
                const Currency somma = Importo(rs, k == 0 ? "SommaDiImponibile" : "SommaDiImposta");
                SalvaRecordTotali(Variant(anno), Variant(progressivo), indicatore, codice, nome, cf, pi,
                                  Variant(QString::fromLatin1(codici.perTipo[tipo][k])), Variant(Intero(somma)),
                                  clientID, hWnd, Cancel);
            }
        }
    }
}

// Adds up amounts already rounded per subject, so the result may differ by some euro from the
// rounded sum of the extracted rows.
double clsAllagatiCliFor::GetTotaliOperazioni(const Variant& anno, const Variant& Identificativo) {
    const auto a = Anno(anno);
    if (!a) return 0;
    const Variant s = cn->Scalar(allegati_sql::TotaleCodice(),
                                 {Variant(*a), Variant(vb::AsText(Identificativo))});
    // sum() over no rows is null, which is read here as 0.
    return s.isNull() || s.isEmpty() ? 0.0 : vb::CDbl(s);
}

qint32 clsAllagatiCliFor::GetNumeroCliFor(const Variant& anno, const Variant& indicatoreCliFor) {
    const auto a = Anno(anno);
    if (!a) return 0;
    // count(*) gives a number even with no rows, so no null test is needed here.
    return vb::CLng(cn->Scalar(allegati_sql::NumeroCliFor(),
                               {Variant(*a), Variant(vb::AsText(indicatoreCliFor))}));
}

// ---- VAT codes without a list kind ----

qint32 clsAllagatiCliFor::GetNumeroCodiciIvaNonImpostati(const Variant& anno, const QString& NomeFileAvvisi) {
    // As wide as the heading lines, which are padded with blanks to the same 56 characters.
    const QString regola(56, QLatin1Char('-'));
    QStringList righe = {regola,
                         QStringLiteral("I SEGUENTI CODICI IVA CODICI IVA NON SONO CONSIDERATI   "),
                         QStringLiteral("SU GLI ELENCHI CLIENTI/FORNITORI PERCHE' AVENTI         "),
                         QStringLiteral("IL FLAG 'TIPO ALLEGATO CLIFOR' = NON DEFINITO           "),
                         regola};
    qint32 codici = 0;
    // With an unusable year the query is skipped, but the file is still written with its heading
    // alone and the count is 0.
    if (const auto a = Anno(anno)) {
        db::Recordset rs;
        // The kind is the one stored in the extracted rows, not the present one in [Codici Iva]: a
        // code given a kind afterwards stays listed until the year is extracted again or its rows
        // are edited. The left join keeps codes missing from [Codici Iva], with no description.
        rs.Open(QStringLiteral("SELECT DISTINCT r.[CodiceIVA], i.[Descrizione Iva] FROM [Allegati CliFor] r "
                               "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIVA] "
                               "WHERE r.[Anno] = ? AND coalesce(r.[Tipo allegato clifor], 0) = 0 "
                               "ORDER BY r.[CodiceIVA] NULLS FIRST"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(*a)});
        for (; !rs.Eof(); rs.MoveNext()) {
            righe << vb::AsText(Testo(rs, "CodiceIVA")) + QLatin1Char(' ') + vb::AsText(Testo(rs, "Descrizione Iva"));
            ++codici;
        }
    }
    ScritturaFile f(NomeFileAvvisi);
    const QByteArray dati = (righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // A short write or a failed close counts as much as a failed open, so the number of codes is
    // returned only when the whole file has been written.
    if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size() || !f.chiudi())
        throw RuntimeError(err::PathFileAccessError, f.messaggio());
    return codici;
}

// ---- Screens ----

void clsAllagatiCliFor::InitAnni(modRavoServer::Lista& cmbAnno) {
    // This bounds only what the list offers; the methods themselves take any year that Anno
    // accepts.
    for (int anno = 2006; anno <= 2020; ++anno) cmbAnno.AddItem(QString::number(anno));
}

QString clsAllagatiCliFor::GetDesTipoAllegato(const Variant& TipoAllegato) {
    // The position in the array is the kind, so the order must not change and a new kind also
    // needs the upper limit below raised.
    static const char* const kNomi[] = {"Non definito", "Imponibile", "Non imponibile", "Esente",
                                        "Imponibile IVA non esp. in fatt.", "Imponibile comprensivo imposta"};
    if (TipoAllegato.isNull() || !vb::IsNumeric(TipoAllegato)) return QString();
    if (TipoAllegato.isString() && vb::Trim(TipoAllegato).isEmpty()) return QString();
    const double d = vb::CDbl(TipoAllegato);
    // Tested before the cast, so a value such as 2.5 or 7 gives an empty text and never an index
    // outside the array.
    if (d < 0 || d > 5 || d != std::floor(d)) return QString();
    return QString::fromUtf8(kNomi[int(d)]);
}

// Extraction already reads a null kind as 0, so this changes what [Codici Iva] holds and not the
// rows extracted from it. Returns the number of codes changed.
qint32 clsAllagatiCliFor::ForzaTipoAllegatoZeroSeNull() {
    return qint32(
        cn->Execute(QStringLiteral("UPDATE [Codici Iva] SET [Tipo allegato clifor] = 0 WHERE [Tipo allegato clifor] IS NULL")));
}

// ---- Statements ----

namespace allegati_sql {

// Builds the whole statement as text, without parameters. The first arg() fills %1 with the year,
// and the second fills %2 to %8 in one call, so their order must follow the markers. With
// nettoIndetraibile, a VAT of 220.00 on a code 40 percent non-deductible is stored as 220 * (100 -
// 40) / 100 = 132.00; a code with no percentage keeps the full amount.
QString Estrazione(int anno, bool clienti, bool nettoIndetraibile) {
    // Causes of these types turn the sign of both amounts: 100.00 with 22.00 of VAT is stored as
    // -100.00 and -22.00, so the later sums subtract it. A row whose cause is not found makes the
    // test null, and CASE then takes the ELSE, the plain sign.
    const QString notaCredito = QStringLiteral("c.[TipoCausale] IN ('1', '8', '9')");
    // The non-deductible share in exact arithmetic on the server kind (numeric), rounded
    // to the amounts' four decimals on both.
    const QString imposta =
        nettoIndetraibile
            ? QStringLiteral("round(p.[ImportoMovimento] * (100.0 - CAST(coalesce(i.[Percentuale indetraibilità], 0) "
                             "AS NUMERIC)) / 100.0, 4)")
            : QStringLiteral("p.[ImportoMovimento]");
    // The document date decides the year: a document of 30 December 2014 registered in January
    // 2015 belongs to 2014. The range runs from 1 January up to but not including the next 1
    // January, so a 31 December date with a time still falls inside. The coalesce() around the
    // exclusion flags matters: with the left joins, a bare comparison would drop rows whose
    // subject or cause is missing or has a null flag.
    return QStringLiteral(
            "INSERT INTO [Allegati CliFor] ([Anno], [DataCompetenzaIva], [NumeroRegistrazione], [DataRegistrazione], "
            "[NumRigaAVideo], [TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], "
            "[Imposta], [CodiceIVA], [Tipo allegato clifor], [CodiceCausale], [DescrizioneCausale], [DataDocumento], "
            "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], "
            "[VarAnniPrec]) "
            "SELECT %1, p.[DataCompetenzaIVA], p.[NumeroRegistrazione], p.[DataRegistrazione], p.[NumRigaAVideo], "
            "p.[TipoRigaIvaNormale], p.[IndicatoreCliFor], p.[CodiceCliFor], a.[Ragione Sociale], "
            "CASE WHEN %2 THEN -p.[Imponibile] ELSE p.[Imponibile] END, "
            "CASE WHEN %2 THEN -(%3) ELSE %3 END, "
            "p.[CodiceIva], coalesce(i.[Tipo allegato clifor], 0), p.[CodiceCausale], c.[DescrizioneCausale], "
            "p.[DataDocumento], p.[SerieDocumento], p.[NumeroDocumento], p.[NumeroDiProtocollo], p.[TipoRegistroIva], "
            "p.[NumRegistroIva], 0 "
            "FROM [Prima Nota] p "
            "LEFT JOIN [Causali Contabili] c ON c.[CodiceCausale] = p.[CodiceCausale] "
            "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = p.[CodiceIva] "
            "LEFT JOIN [%4] a ON a.[Codice Cliente] = p.[CodiceCliFor] "
            "WHERE p.[TipoRigaIvaNormale] = 'I' AND p.[IndicatoreCliFor] = '%5' "
            "AND p.[DataDocumento] >= %6 AND p.[DataDocumento] < %7 "
            "AND p.[TipoRegistroIva] IN (%8) "
            "AND coalesce(a.[Tipo soggetto allegati], 0) = 0 AND coalesce(a.[No su Allegati IVA], 0) = 0 "
            "AND coalesce(c.[No su allegati IVA], 0) = 0")
            .arg(anno)
            .arg(notaCredito, imposta,
                 clienti ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori"),
                 clienti ? QStringLiteral("C") : QStringLiteral("F"),
                 mcs::DataSQL(Variant(QDate(anno, 1, 1))), mcs::DataSQL(Variant(QDate(anno + 1, 1, 1))),
                 clienti ? QStringLiteral("'1', '5', '7'") : QStringLiteral("'2', '9'"));
}

// Joins both registries on the same code, as a customer and a supplier may share one; the
// indicator picks the side, and anything other than F reads the customer. The [ID] closes the
// sort, so rows equal in date, number and line keep a steady order.
QString Gestione() {
    return QStringLiteral(
               "SELECT r.[ID], r.[DataCompetenzaIva] AS [DataComIVA], r.[DataRegistrazione] AS [DataReg], "
               "r.[NumeroRegistrazione] AS [NumReg], r.[NumRigaAVideo] AS [Riga], r.[IndicatoreCliFor] AS [I], "
               "r.[CodiceCliFor] AS [CodCliFor], "
               "CASE WHEN r.[IndicatoreCliFor] = 'F' THEN f.[Ragione Sociale] ELSE c.[Ragione Sociale] END AS [RagioneSociale], "
               "CASE WHEN r.[IndicatoreCliFor] = 'F' THEN f.[Codice Fiscale] ELSE c.[Codice Fiscale] END AS [CodiceFiscaleCliFor], "
               "CASE WHEN r.[IndicatoreCliFor] = 'F' THEN f.[Partita Iva] ELSE c.[Partita Iva] END AS [PartitaIVACliFor], "
               "r.[Imponibile], r.[Imposta], r.[CodiceIVA] AS [CI], r.[Tipo allegato clifor] AS [TipoOperazione], "
               "r.[CodiceCausale] AS [Cau], r.[DescrizioneCausale] AS [DesCausale], r.[DataDocumento] AS [DataDoc], "
               "r.[NumeroDocumento] AS [NumDoc], r.[SerieDocumento] AS [S], r.[NumeroDiProtocollo] AS [Protoc], "
               "r.[TipoRegistroIva] AS [TipoRegIVA], r.[NumRegistroIva] AS [NumRegIVA], r.[VarAnniPrec] "
               "FROM [Allegati CliFor] r "
               "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = r.[CodiceCliFor] "
               "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor] "
               "WHERE r.[Anno] = ? "
               "ORDER BY r.[DataRegistrazione] NULLS FIRST, r.[NumeroRegistrazione] NULLS FIRST, "
               "r.[NumRigaAVideo] NULLS FIRST, r.[ID]");
}

// One row per subject and kind. Name, tax code and VAT number come from the registry as it stands
// now, not from the name stored in the row. Kinds sort downwards, and TotaliAnno numbers its pairs
// in this order: a customer with kinds 1 and 3 gets the pair of kind 3 first, then the two of kind
// 1.
QString Corpo(bool clienti, bool variazioni) {
    return QStringLiteral(
               "SELECT r.[Anno], r.[IndicatoreCliFor], r.[CodiceCliFor], a.[Ragione Sociale], a.[Partita Iva], "
               "a.[Codice Fiscale], sum(r.[Imponibile]) AS [SommaDiImponibile], sum(r.[Imposta]) AS [SommaDiImposta], "
               "r.[Tipo allegato clifor] "
               "FROM [Allegati CliFor] r LEFT JOIN [%1] a ON a.[Codice Cliente] = r.[CodiceCliFor] "
               "WHERE r.[Anno] = ? AND r.[IndicatoreCliFor] = '%2'%3 "
               "GROUP BY r.[Anno], r.[IndicatoreCliFor], r.[CodiceCliFor], a.[Ragione Sociale], a.[Partita Iva], "
               "a.[Codice Fiscale], r.[Tipo allegato clifor] "
               "ORDER BY r.[Anno], r.[IndicatoreCliFor], r.[CodiceCliFor] NULLS FIRST, "
               "r.[Tipo allegato clifor] DESC NULLS LAST")
               .arg(clienti ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori"),
                    clienti ? QStringLiteral("C") : QStringLiteral("F"),
                    variazioni ? QStringLiteral(" AND r.[VarAnniPrec] <> 0") : QString());
}

// The conflict clause needs a unique key on [Anno] and [Progressivo] in the table. Writing a
// number again replaces the whole pair, subject and code included.
QString SalvaTotale() {
    return QStringLiteral(
        "INSERT INTO [Allegati CliFor Totali] ([Anno], [Progressivo], [IndicatoreCliFor], [CodiceCliFor], "
        "[RagioneSociale], [CodiceFiscale], [PartitaIVA], [Identificativo], [Valore], [clientName], [hWnd]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT ([Anno], [Progressivo]) DO UPDATE SET "
        "[IndicatoreCliFor] = excluded.[IndicatoreCliFor], [CodiceCliFor] = excluded.[CodiceCliFor], "
        "[RagioneSociale] = excluded.[RagioneSociale], [CodiceFiscale] = excluded.[CodiceFiscale], "
        "[PartitaIVA] = excluded.[PartitaIVA], [Identificativo] = excluded.[Identificativo], "
        "[Valore] = excluded.[Valore], [clientName] = excluded.[clientName], [hWnd] = excluded.[hWnd]");
}

// Sorted by subject and then by field code, so the order is not that of [Progressivo], in which
// the pairs were written.
QString TotaliLista() {
    return QStringLiteral("SELECT [Anno], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceFiscale], "
                          "[PartitaIVA], [Identificativo], [Valore] FROM [Allegati CliFor Totali] "
                          "WHERE [Anno] = ? AND [IndicatoreCliFor] = ? "
                          "ORDER BY [Anno], [IndicatoreCliFor], [CodiceCliFor] NULLS FIRST, [Identificativo] NULLS FIRST");
}

QString TotaleCodice() {
    return QStringLiteral("SELECT sum([Valore]) FROM [Allegati CliFor Totali] WHERE [Anno] = ? AND [Identificativo] = ?");
}

// Grouping counts a subject once however many codes it has, and rows with a null code together as
// one, which count(DISTINCT) would leave out. A subject whose amounts all came to zero has no rows
// here and is not counted.
QString NumeroCliFor() {
    return QStringLiteral("SELECT count(*) FROM (SELECT [CodiceCliFor] FROM [Allegati CliFor Totali] "
                          "WHERE [Anno] = ? AND [IndicatoreCliFor] = ? GROUP BY [CodiceCliFor]) g");
}

} // namespace allegati_sql

} // namespace ravo
