// clsVisualizzaMastrini: the ledger inquiry view (see the header).
#include "ledger/clsVisualizzaMastrini.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "ledger/MastriniComune.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <QDate>

namespace ravo {

namespace mcs = modComuniRavo;
using modRavoServer::Griglia;

namespace {

// Cells per grid row, indexes 0 to 19. The opening row and the counterpart rows presize their list
// with it and fill cells by index, while a movement row appends exactly this many in order; a new
// column has to be added in all three places.
constexpr int kColonne = 20;

// The lines of a ledger, by their positions in the select list.
enum CampoRiga {
    // Positions run from 0 and must follow the select list of kRighe one for one:
    // fImportoMovimento is 10 because the amount is the eleventh column. A column inserted in the
    // middle of the statement without its entry here shifts every later field.
    fNumeroRegistrazione, fDataRegistrazione, fDataCompetenza, fCodiceCausale, fDescrizioneCausale,
    fDescrizioneSupplem, fNumeroDiProtocollo, fNumeroDocumento, fSerieDocumento, fDataDocumento, fImportoMovimento,
    fDareAvere, fSimbolo, fImportoInValuta, fCambio, fTipoRigaIvaNormale, fNumRigaAVideo
};

// Null dates of the document come first, as on the old engines.
const QString kRighe = QStringLiteral(
    "SELECT P.[NumeroRegistrazione], P.[DataRegistrazione], P.[DataCompetenza], P.[CodiceCausale], "
    "C.[DescrizioneCausale], P.[DescrizioneSupplem], P.[NumeroDiProtocollo], P.[NumeroDocumento], P.[SerieDocumento], "
    "P.[DataDocumento], P.[ImportoMovimento], P.[DareAvere], V.[Simbolo valuta], P.[ImportoInValuta], P.[Cambio], "
    "P.[TipoRigaIvaNormale], P.[NumRigaAVideo] "
    "FROM [Prima Nota] P "
    "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
    "LEFT JOIN [Valute] V ON V.[Codice Valuta] = P.[Valuta] "
    "WHERE P.[ContoPrimaNota] = ? AND P.[IndClienteFornitore] = ? AND P.[CodClienteFornitore] = ? "
    "AND P.[DataCompetenza] BETWEEN ? AND ? "
    "ORDER BY P.[DataCompetenza], P.[NumeroRegistrazione], P.[DataDocumento] NULLS FIRST, P.[NumeroDocumento], "
    "P.[SerieDocumento]");

// A VAT line: the accounting lines of its registration and its other VAT lines.
const QString kContropartiteIva = QStringLiteral(
    "(coalesce(P.[TipoRigaIvaNormale], '') = '' OR (P.[TipoRigaIvaNormale] = 'I' AND P.[NumRigaAVideo] <> ?))");
// An accounting line: every line of the registration but itself.
const QString kContropartiteContabili = QStringLiteral(
    "(P.[NumRigaAVideo] <> ? OR P.[TipoRigaIvaNormale] = 'I' OR (P.[NumRigaAVideo] = ? AND P.[DareAvere] <> ?))");

QString Testo(const Variant& v) { return mcs::ConvertiInStringaBis(v); }
QString Importo(const Currency& c) { return mcs::FormattaImporto(Variant(c)); }
// Drops the sign for display; callers put the letter from LetteraSaldo beside the amount so that
// the side of the balance is not lost.
Currency Assoluto(const Currency& c) { return c < Currency() ? -c : c; }

// Reads go through a default because the left joins leave the causale description and the currency
// symbol null when no row matches.
Variant Campo(db::Recordset& rs, int i, const Variant& def) { return mcs::GetValoreCampo(rs.Fields(i), def); }
QString CampoTesto(db::Recordset& rs, int i) { return vb::AsText(Campo(rs, i, Variant(QString()))); }
QString DataBreve(db::Recordset& rs, int i) { return mastrini::DataRiga(rs.Fields(i).Value(), mastrini::FormatoData::Breve); }

// Colours from column 1 to the last one, leaving column 0 as it is; impostazione chooses whether
// the background or the text takes the colour.
void ColoraRiga(Griglia& g, int riga, int impostazione, quint32 colore) {
    g.Cell(impostazione, riga, 1, riga, g.Cols() - 1, colore);
}

} // namespace

// The statement takes five values in this order: sub-account, indicator, code, first and last
// competence date.
QString clsVisualizzaMastrini::SqlRighe() { return kRighe; }

// Fills the totals boxes from signed balances, where positive means debit. VisualizzaMastrini
// calls it twice: with empty balances before loading, so that the figures of an earlier ledger do
// not stay on the form, and with the final ones at the end.
void clsVisualizzaMastrini::Aggiorna_Specchietto_Saldi(FormVisualizzaMastrini& frm_FormAttiva, const Variant& TotaleDare,
                                                       const Variant& TotaleAvere, const Variant& SaldoProgressivo,
                                                       const Variant& SaldoAttuale, const Variant& SaldoUltimoScarico) {
    const Currency progressivo = mcs::ConvertiInCurrency(SaldoProgressivo);
    // What the loaded lines alone moved: with 100 brought forward and a final balance of -50 the
    // selection is -150, shown as 150 with the letter of a negative balance.
    const Currency selezione = progressivo - mcs::ConvertiInCurrency(SaldoUltimoScarico);
    const Currency attuale = mcs::ConvertiInCurrency(SaldoAttuale);
    const auto scrivi = [&](const char* nome, const QString& testo) {
        frm_FormAttiva.Casella(QString::fromLatin1(nome)).setText(testo);
    };
    scrivi("txtTotaleDare", Importo(mcs::ConvertiInCurrency(TotaleDare)));
    scrivi("txtTotaleAvere", Importo(mcs::ConvertiInCurrency(TotaleAvere)));
    scrivi("txtSaldo", Importo(Assoluto(progressivo)));
    scrivi("txtSaldoDA", mastrini::LetteraSaldo(progressivo));
    scrivi("txtSaldoSelezione", Importo(Assoluto(selezione)));
    scrivi("txtSaldoSelezioneDA", mastrini::LetteraSaldo(selezione));
    scrivi("txtSaldoAttuale", Importo(Assoluto(attuale)));
    scrivi("txtSaldoAttualeDA", mastrini::LetteraSaldo(attuale));
}

// Loads one ledger in the grid: the balance brought forward in row 1, then a row per journal line
// with its running balance, and last the totals boxes. Rows are placed from position 1 on, and
// nothing here empties the grid first.
void clsVisualizzaMastrini::VisualizzaMastrini(FormVisualizzaMastrini& frm_FormAttiva,
                                               clsSaldiContabili& objSaldiContabili, clsProgAzienda& objProgAzienda,
                                               const Variant& avar_DaData, const Variant& avar_AData,
                                               const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                               const Variant& avar_CodCliFor, const Variant& abool_SottocontoCassa) {
    Griglia& griglia = frm_FormAttiva.vsMovimenti();
    // The fallback dates, 1900 and 3000, lie so far out that a missing limit leaves that side of
    // the period open in practice.
    const QDateTime da = mastrini::DataOPredefinita(avar_DaData, 1900, 1, 1);
    const QDateTime a = mastrini::DataOPredefinita(avar_AData, 3000, 12, 31);
    // Null and empty are ruled out before the comparison, so a flag that was not given counts as
    // no.
    const bool cassa = !abool_SottocontoCassa.isNull() && !abool_SottocontoCassa.isEmpty() &&
                       abool_SottocontoCassa == Variant(true);

    Currency totaleDare, totaleAvere;
    Aggiorna_Specchietto_Saldi(frm_FormAttiva, Variant(totaleDare), Variant(totaleAvere), Variant(), Variant(), Variant());

    mastrini::Componenti c;
    // The balance is taken at the day before the period because the statement's BETWEEN includes
    // the first day. For a period from 10 March it stops at 9 March, and the lines of the 10th are
    // counted once, as rows.
    const Currency riportato = mastrini::SaldoADataScheda(objSaldiContabili, objProgAzienda,
                                                          Variant(da.addDays(-1)), avar_Sottoconto, avar_IndCliFor,
                                                          avar_CodCliFor, c);
    // The totals start from the debit and credit components behind the balance brought forward,
    // not from zero, so the boxes show progressive totals rather than those of the period.
    totaleDare = c.Dare();
    totaleAvere = c.Avere();

    Currency progressivo = riportato;
    {
        QStringList celle(kColonne);
        celle[0] = QStringLiteral("1");
        celle[5] = QStringLiteral("Saldo ultimo scarico ");
        // A positive balance goes in the debit column and a negative one, without its sign, in the
        // credit column; the other side shows a formatted zero. With -75, cell 12 holds zero, cell
        // 13 holds 75 and cell 14 holds 75 with its letter. A zero balance gives zero in both.
        celle[12] = Importo(riportato > Currency() ? riportato : Currency());
        celle[13] = Importo(riportato > Currency() ? Currency() : Assoluto(riportato));
        celle[14] = Importo(Assoluto(riportato)) + QLatin1Char(' ') + mastrini::LetteraSaldo(riportato);
        griglia.AddItem(celle, 1);
        ColoraRiga(griglia, 1, Griglia::flexcpBackColor, ColoreSaldoPrecedente);
    }

    db::Recordset rs;
    // Indicator and code are compared even for a plain sub-account, so the rows are those of
    // exactly this combination and not of the whole sub-account.
    rs.Open(SqlRighe(), cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {Variant(Testo(avar_Sottoconto)), Variant(Testo(avar_IndCliFor)), Variant(Testo(avar_CodCliFor)),
             Variant(da), Variant(a)});
    const QString zero = Importo(Currency());
    // Row 1 is taken by the balance brought forward.
    int r = 2;
    for (; !rs.Eof(); rs.MoveNext()) {
        const Currency importo = mcs::ConvertiInCurrency(Campo(rs, fImportoMovimento, Variant(0)));
        const QString dareAvere = CampoTesto(rs, fDareAvere);
        const QString testoImporto = Importo(importo);
        // Must come before the cells are built: it updates the running balance and the totals in
        // place, and the row shows the balance after its own line. The result tells which of the
        // two amount columns takes the figure.
        const bool dare = mastrini::Accumula(dareAvere, importo, progressivo, totaleDare, totaleAvere);
        QStringList celle;
        celle.reserve(kColonne);
        // Cells are appended in column order, so one left out would shift all that follow; the
        // empty string holds column 6. Line type and line number close the row in columns 18 and
        // 19.
        celle << QString::number(r) << CampoTesto(rs, fNumeroRegistrazione) << DataBreve(rs, fDataRegistrazione)
              << DataBreve(rs, fDataCompetenza) << CampoTesto(rs, fCodiceCausale)
              << mastrini::Unisci(CampoTesto(rs, fDescrizioneCausale), QLatin1Char('\t'),
                        mcs::EliminaCaratteriNulli(CampoTesto(rs, fDescrizioneSupplem)))
              << QString() << CampoTesto(rs, fNumeroDiProtocollo) << CampoTesto(rs, fNumeroDocumento)
              << CampoTesto(rs, fSerieDocumento)
              << mastrini::DataRiga(rs.Fields(fDataDocumento).Value(), mastrini::FormatoData::Intera)
              << mastrini::Unisci(testoImporto, QLatin1Char(' '), dareAvere) << (dare ? testoImporto : zero)
              << (dare ? zero : testoImporto)
              << mastrini::Unisci(Importo(Assoluto(progressivo)), QLatin1Char(' '), mastrini::LetteraSaldo(progressivo))
              << CampoTesto(rs, fSimbolo)
              << Importo(mcs::ConvertiInCurrency(Campo(rs, fImportoInValuta, Variant(0))))
              << vb::Format(Variant(mcs::ConvertiInDouble(Campo(rs, fCambio, Variant(0)))),
                            QStringLiteral("###,##0.00000"))
              << CampoTesto(rs, fTipoRigaIvaNormale) << CampoTesto(rs, fNumRigaAVideo);
        griglia.AddItem(celle, r);
        // Tested on the balance after this line, so a cash account that dips below zero and
        // recovers within the period still shows where it happened. A balance of exactly zero is
        // not coloured.
        if (cassa && progressivo < Currency()) ColoraRiga(griglia, r, Griglia::flexcpBackColor, ColoreCassaNegativa);
        // The loop has no increment of its own for r, which is handed to this call; the colouring
        // above therefore has to stay before it, while r still names the row just added. A true
        // result ends the load early, with the totals covering the rows up to this one.
        if (mastrini::DopoRiga(griglia, r, Break)) break;
    }
    rs.Close();
    griglia.Refresh();

    // Also after a period without lines or a stopped load: the totals of the rows
    // shown and the balance at today.
    mastrini::Componenti scarto;
    // Independent of the period asked for: when the period runs past today, the running balance
    // can include later lines that this one does not. The components are required by the call but
    // not used, hence a separate variable that leaves the totals alone.
    const Currency attuale = mastrini::SaldoADataScheda(
        objSaldiContabili, objProgAzienda, Variant(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
        avar_Sottoconto, avar_IndCliFor, avar_CodCliFor, scarto);
    // The balance brought forward goes in unchanged as the base of the selection: with 100 brought
    // forward, a debit of 200 and a credit of 50, the final balance is 250 and the selection 150.
    Aggiorna_Specchietto_Saldi(frm_FormAttiva, Variant(totaleDare), Variant(totaleAvere), Variant(progressivo),
                               Variant(attuale), Variant(riportato));
}

// Inserts the other lines of a registration directly under the grid row given, so the rows below
// move down. It leaves the totals boxes untouched, since counterparts belong to other accounts or
// lines and not to the running balance.
void clsVisualizzaMastrini::InserisciContropartiteRegistrazione(FormVisualizzaMastrini& frm_FormAttiva,
                                                                const Variant& avar_RigaGriglia,
                                                                const Variant& avar_NumeroRegistrazione,
                                                                const Variant& avar_TipoRivaIvaNormale,
                                                                const Variant& avar_NumRigaAVideo,
                                                                const Variant& avar_DareAvere) {
    Griglia& griglia = frm_FormAttiva.vsMovimenti();
    const bool rigaIva = Testo(avar_TipoRivaIvaNormale) == QLatin1String("I");
    std::vector<Variant> parametri{Variant(Testo(avar_NumeroRegistrazione)), Variant(Testo(avar_NumRigaAVideo))};
    if (!rigaIva) {
        parametri.emplace_back(Testo(avar_NumRigaAVideo));
        parametri.emplace_back(Testo(avar_DareAvere));
    }
    db::Recordset rs;
    // The chosen condition follows an AND, so both variants must keep their outer parentheses, or
    // their ORs would let in lines of other registrations. Columns are read below by position, 0
    // to 5. Lines with a null type sort before the VAT lines.
    rs.Open(QStringLiteral("SELECT P.[ContoPrimaNota], P.[IndClienteFornitore], P.[CodClienteFornitore], P.[DareAvere], "
                           "P.[ImportoMovimento], S.[Descrizione], P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], "
                           "P.[NumRigaAVideo] "
                           "FROM [Prima Nota] P LEFT JOIN [Descrizione sottoconti] S ON S.[Sottoconto] = P.[ContoPrimaNota] "
                           "WHERE P.[NumeroRegistrazione] = ? AND ") +
                (rigaIva ? kContropartiteIva : kContropartiteContabili) +
                QStringLiteral(" ORDER BY P.[TipoRigaIvaNormale] NULLS FIRST, P.[NumRigaAVideo], P.[DareAvere]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    int riga = vb::CLng(avar_RigaGriglia);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Advanced before the insertion, so that counterparts of row 5 land in 6, 7, 8 in the
        // order of the query; a fixed position would list them reversed.
        ++riga;
        const QString dareAvere = CampoTesto(rs, 3);
        const QString importo = Importo(mcs::ConvertiInCurrency(Campo(rs, 4, Variant(0))));
        // A side other than exactly "D" puts the amount in the credit column.
        const bool dare = dareAvere == QLatin1String("D");
        QStringList celle(kColonne);
        celle[5] = CampoTesto(rs, 5);
        // Counterpart rows reuse the movement columns with other contents: the document number
        // column holds the customer or supplier code, the series column its indicator and the
        // document date column the formatted account.
        celle[8] = CampoTesto(rs, 2);
        celle[9] = CampoTesto(rs, 1);
        celle[10] = mcs::FormattaCodiceConto(CampoTesto(rs, 0));
        celle[11] = importo + QLatin1Char(' ') + dareAvere;
        // The unused side stays blank here, unlike movement rows, which show a zero.
        celle[12] = dare ? importo : QString();
        celle[13] = dare ? QString() : importo;
        griglia.AddItem(celle, riga);
        ColoraRiga(griglia, riga, Griglia::flexcpForeColor, ColoreTestoContropartita);
        ColoraRiga(griglia, riga, Griglia::flexcpBackColor, ColoreSfondoContropartita);
    }
    rs.Close();
    griglia.Refresh();
}

} // namespace ravo
