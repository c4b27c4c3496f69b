// clsVisualizzaStorico: the history ledger view (see the header).
#include "maintenance/clsVisualizzaStorico.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "ledger/MastriniComune.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Number of cells the load loop puts in one grid row; it only sizes the reserve, so the list of
// cells itself has to be kept in step by hand.
constexpr int kColonne = 19;

// Positions of the columns in the SELECT list of kSelezione, used as indexes into rs.Fields. The
// two lists must change together: a column added in the middle of one alone shifts the later
// fields and fills cells with the wrong data.
enum CampoRiga {
    fNumeroRegistrazione, fDataRegistrazione, fDataCompetenza, fCausaleContabile, fDescrizioneCausale,
    fDescrizioneSuppleme, fNumeroDocumento, fSerieDocumento, fDataDocumento, fImportoMovimento, fDareAvere,
    fNumeroProtocollo, fSimbolo, fImportoValuta, fCambio, fIDProgressivo
};

// Null document data come first, as on the old engines.
const QString kSelezione = QStringLiteral(
    "SELECT S.[NumeroRegistrazione], S.[DataRegistrazione], S.[DataCompetenza], S.[CausaleContabile], "
    "C.[DescrizioneCausale], S.[DescrizioneSuppleme], S.[NumeroDocumento], S.[SerieDocumento], S.[DataDocumento], "
    "S.[ImportoMovimento], S.[DareAvere], S.[NumeroProtocollo], V.[Simbolo valuta], S.[ImportoValuta], S.[Cambio], "
    "S.[IDProgressivo] "
    "FROM [Storico Contabile] S "
    "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = S.[CausaleContabile] "
    "LEFT JOIN [Valute] V ON V.[Codice Valuta] = S.[CodiceValuta] ");
// BETWEEN takes in both end dates, while a line with a Null competence date matches no period. The
// order matters beyond display, because the running balance is built in reading order. Both
// statements end with this text, so its two "?" are the fourth and fifth values bound.
const QString kPeriodoEOrdine = QStringLiteral(
    "AND S.[DataCompetenza] BETWEEN ? AND ? "
    "ORDER BY S.[DataCompetenza], S.[DataDocumento] NULLS FIRST, S.[NumeroDocumento] NULLS FIRST, "
    "S.[SerieDocumento] NULLS FIRST, S.[NumeroRegistrazione] NULLS FIRST");
// Indicator and code as stored: the card's index gives the lines in date order.
const QString kRighe = kSelezione +
    QStringLiteral("WHERE S.[SottocontoMovimento] = ? AND S.[IndClienteFornitore] = ? AND S.[CodClienteFornitore] = ? ") +
    kPeriodoEOrdine;
// An indicator or code stored as Null reads as empty. Compared that way they leave the
// index to the account alone, and every line of the account is sorted.
const QString kRigheConNulli = kSelezione +
    QStringLiteral("WHERE S.[SottocontoMovimento] = ? AND coalesce(S.[IndClienteFornitore], '') = ? "
                   "AND coalesce(S.[CodClienteFornitore], '') = ? ") +
    kPeriodoEOrdine;

// Whether a Null indicator or code could stand for the empty one asked: two seeks in
// the card's index.
bool ConNulli(const db::ConnectionPtr& cn, const QString& conto, const QString& ind, const QString& cod) {
    // The statement selects the constant 1, so a Null result can only mean that no row matched.
    // LIMIT 1 ends the search at the first hit.
    const auto esiste = [&](const QString& condizione, std::vector<Variant> valori) {
        return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Storico Contabile] WHERE [SottocontoMovimento] = ? AND ") +
                               condizione + QStringLiteral(" LIMIT 1"),
                           valori)
                    .isNull();
    };
    // Asked for "C" and "000100", neither test runs and the plain statement is used. Asked for "C"
    // and "", only the second seek runs, for lines under "C" with a Null code. With both empty,
    // the first seek finds Null indicators and the second finds empty indicators with a Null code;
    // a hit in either is enough.
    return (ind.isEmpty() && esiste(QStringLiteral("[IndClienteFornitore] IS NULL"), {Variant(conto)})) ||
           (cod.isEmpty() && esiste(QStringLiteral("[IndClienteFornitore] = ? AND [CodClienteFornitore] IS NULL"),
                               {Variant(conto), Variant(ind)}));
}

// Account, indicator and code pass through here once, so the Null test and the row query compare
// the same texts.
QString Testo(const Variant& v) { return mcs::ConvertiInStringaBis(v); }
QString Importo(const Currency& c) { return mcs::FormattaImporto(Variant(c)); }
// Drops the sign for display; the side is shown by a letter worked out from the signed value.
Currency Assoluto(const Currency& c) { return c < Currency() ? -c : c; }
Variant Campo(db::Recordset& rs, int i, const Variant& def) { return mcs::GetValoreCampo(rs.Fields(i), def); }
QString CampoTesto(db::Recordset& rs, int i) { return vb::AsText(Campo(rs, i, Variant(QString()))); }

} // namespace

// Hands out the form that compares the stored columns directly; the coalesce form, which the load
// picks when ConNulli answers True, is not what a caller gets here.
QString clsVisualizzaStorico::SqlRighe() { return kRighe; }

// The three amounts are converted to Currency before formatting. The balance goes out in two
// boxes: a running balance of -150 shows 150 in txtSaldo, and txtSaldoDA gets the letter that
// LetteraSaldo gives for the signed -150.
void clsVisualizzaStorico::Aggiorna_Specchietto_Saldi(FormVisualizzaMastrini& frm_FormAttiva, const Variant& TotaleDare,
                                                      const Variant& TotaleAvere, const Variant& SaldoProgressivo) {
    const Currency progressivo = mcs::ConvertiInCurrency(SaldoProgressivo);
    frm_FormAttiva.Casella(QStringLiteral("txtTotaleDare")).setText(Importo(mcs::ConvertiInCurrency(TotaleDare)));
    frm_FormAttiva.Casella(QStringLiteral("txtTotaleAvere")).setText(Importo(mcs::ConvertiInCurrency(TotaleAvere)));
    frm_FormAttiva.Casella(QStringLiteral("txtSaldo")).setText(Importo(Assoluto(progressivo)));
    frm_FormAttiva.Casella(QStringLiteral("txtSaldoDA")).setText(mastrini::LetteraSaldo(progressivo));
}

void clsVisualizzaStorico::VisualizzaMastriniStorico(FormVisualizzaMastrini& frm_FormAttiva, const Variant& avar_DaData,
                                                     const Variant& avar_AData, const Variant& avar_Sottoconto,
                                                     const Variant& avar_IndCliFor, const Variant& avar_CodCliFor) {
    modRavoServer::Griglia& griglia = frm_FormAttiva.vsMovimenti();
    // The dates 1 January 1900 and 31 December 3000 are the fallback bounds, so that the statement
    // has two dates to bind even when the window gives none.
    const QDateTime da = mastrini::DataOPredefinita(avar_DaData, 1900, 1, 1);
    const QDateTime a = mastrini::DataOPredefinita(avar_AData, 3000, 12, 31);
    // A busy account's history runs to hundreds of thousands of lines: streamed.
    const QString conto = Testo(avar_Sottoconto), ind = Testo(avar_IndCliFor), cod = Testo(avar_CodCliFor);
    db::Recordset rs;
    // Both statements take the same five values in the same order, so one list serves whichever is
    // chosen. The cursor is forward-only: balance and totals must be gathered in the single pass
    // below, as no row can be read again.
    rs.Open(ConNulli(cn, conto, ind, cod) ? kRigheConNulli : kRighe, cn, db::CursorType::ForwardOnly,
            db::LockType::ReadOnly, {Variant(conto), Variant(ind), Variant(cod), Variant(da), Variant(a)});
    Currency progressivo, totaleDare, totaleAvere;
    const QString zero = Importo(Currency());
    // Serves both as the grid index and as the number shown in the first cell. It starts at 1
    // because row 0 is the heading.
    int r = 1;
    for (; !rs.Eof(); rs.MoveNext()) {
        const Currency importo = mcs::ConvertiInCurrency(Campo(rs, fImportoMovimento, Variant(0)));
        const QString dareAvere = CampoTesto(rs, fDareAvere);
        // Runs before the cells are built, so the balance shown on a row already includes that
        // row. Its result decides which of the two amount columns gets the amount; the other shows
        // a formatted zero.
        const bool dare = mastrini::Accumula(dareAvere, importo, progressivo, totaleDare, totaleAvere);
        // The raw value is kept beside the converted one to tell Null from zero: a Null amount
        // leaves the combined amount cell without a figure, while the debit and credit cells still
        // show a formatted number.
        const Variant valoreImporto = rs.Fields(fImportoMovimento).Value();
        const QString testoImporto = Importo(importo);
        QStringList celle;
        celle.reserve(kColonne);
        // The order of the cells is the column order of the grid. The seventh cell is left empty
        // on purpose of position: without it the document number and the cells after it would move
        // one column left.
        celle << QString::number(r) << CampoTesto(rs, fNumeroRegistrazione)
              << mastrini::DataRiga(rs.Fields(fDataRegistrazione).Value(), mastrini::FormatoData::Breve)
              << mastrini::DataRiga(rs.Fields(fDataCompetenza).Value(), mastrini::FormatoData::Breve)
              << CampoTesto(rs, fCausaleContabile)
              << mastrini::Unisci(CampoTesto(rs, fDescrizioneCausale), QLatin1Char('\t'),
                                  mcs::EliminaCaratteriNulli(CampoTesto(rs, fDescrizioneSuppleme)))
              << QString() << CampoTesto(rs, fNumeroDocumento) << CampoTesto(rs, fSerieDocumento)
              << mastrini::DataRiga(rs.Fields(fDataDocumento).Value(), mastrini::FormatoData::Intera)
              << mastrini::Unisci(valoreImporto.isNull() ? QString() : testoImporto, QLatin1Char(' '), dareAvere)
              << (dare ? testoImporto : zero) << (dare ? zero : testoImporto)
              << mastrini::Unisci(Importo(Assoluto(progressivo)), QLatin1Char(' '), mastrini::LetteraSaldo(progressivo))
              << CampoTesto(rs, fNumeroProtocollo) << CampoTesto(rs, fSimbolo)
              << Importo(mcs::ConvertiInCurrency(Campo(rs, fImportoValuta, Variant(0))))
              << vb::Format(Variant(mcs::ConvertiInDouble(Campo(rs, fCambio, Variant(0)))), QStringLiteral("###,##0.00000"))
              << QString::number(mcs::ConvertiInLong(Campo(rs, fIDProgressivo, Variant(0))));
        griglia.AddItem(celle, r);
        // Tested after the row is in the grid and in the totals, so after a stop the boxes agree
        // with the rows already shown.
        if (mastrini::DopoRiga(griglia, r, Break)) break;
    }
    rs.Close();
    // Reached both at the end of the data and after a stop. With no line found the three sums are
    // still zero and the boxes are written all the same.
    Aggiorna_Specchietto_Saldi(frm_FormAttiva, Variant(totaleDare), Variant(totaleAvere), Variant(progressivo));
}

} // namespace ravo
