// clsLiquidazioneIva: the register sections of the trial settlement and the
// summary by VAT code. Each section has the register service build the register's
// work tables, prints a block of the register part of the print (heading, one line
// per VAT code, totals) and copies the register's amounts per code into the
// settlement work table, which the summary then adds up per code.
#include "clsLiquidazioneIva.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

QString Blank(int n) { return QString(n, QLatin1Char(' ')); }

// An amount or a rate in the account currency's mask; an empty value prints empty,
// an amount wider than its column as a row of "*".
QString Importo(const Variant& v, int larghezza) {
    // A blank result is still "larghezza" spaces wide, so the columns after it stay in place. A
    // numeric zero is not blank and goes through the mask like any other amount.
    if (v.isNull() || v.isEmpty() || (v.isString() && vb::AsTrimmedText(v).isEmpty())) return Blank(larghezza);
    return mcs::AllineaImportoADestra(mcs::FormattaImporto(v), larghezza);
}
QString Sx(const QString& t, int larghezza) { return mcs::AllineaASinistra(t, larghezza); }

// A line of 131 characters with texts placed from the columns given (1-based).
QString Colonne(std::initializer_list<std::pair<int, const char*>> testi) {
    // Each text overwrites as many blanks as it has characters, so the line keeps its length as
    // long as the text ends by column 131. "Imposta" at 125 has 7 characters and fills 125 to 131
    // exactly; a text running past the end would lengthen the line.
    QString riga = Blank(131);
    for (const auto& [colonna, testo] : testi) {
        const QString t = QString::fromUtf8(testo);
        riga.replace(colonna - 1, t.size(), t);
    }
    return riga;
}

const QString kUguali(132, QLatin1Char('='));
const QString kMeno(132, QLatin1Char('-'));
const QString kOltreIlLimite =
    QStringLiteral(" non verrà liquidato: di indice superiore al numero di registri da portare in liquidazione");

// The columns of an invoice or separation register's block.
const QString& IntestazioneColonne() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QString r = Colonne({{1, "Cod. IVA"}, {23, "Aliquota"}, {45, "Descrizione"}, {91, "Imponibile"},
                                      {125, "Imposta"}});
    return r;
}

// The five heading lines of an invoice or separation register's block.
QStringList IntestazioneBlocco(const QString& titolo) {
    // The leading empty string prints as a blank line that separates this block from the one
    // before.
    return {QString(), titolo, kUguali, IntestazioneColonne(), kMeno};
}

// The widths mirror RigaCodice: 44 + 6 + 35 = 85 characters come before the first amount, which
// ends at column 100, and the second ends at 131. Those are the right edges of "Imponibile" and
// "Imposta" in the heading, so a width changed here must change in the other two places as well.
QString RigaTotali(const Currency& imponibile, const Currency& imposta) {
    return Blank(44) + QStringLiteral("Totali") + Blank(35) + Importo(Variant(imponibile), 15) + Blank(16) +
           Importo(Variant(imposta), 15);
}

// One row of a register's totals query. Of the last two fields at most one is filled, and only
// when the query returns a fifth column; otherwise both stay empty.
struct RigaRegistro {
    Variant codice, aliquota, imponibile, imposta, indeducibile, base;
};

// Columns are taken by position, not by name: code, rate, taxable amount, tax, then an optional
// fifth. Every query passed in must keep that order, with constants as fillers where a column has
// no meaning. The rows are collected in memory so that callers can test for an empty result before
// they print a heading, and can run other queries while they walk the rows.
std::vector<RigaRegistro> Leggi(const db::ConnectionPtr& cn, const QString& sql, bool conBase = false) {
    std::vector<RigaRegistro> righe;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaRegistro r;
        r.codice = rs.Fields(0).Value();
        r.aliquota = rs.Fields(1).Value();
        r.imponibile = rs.Fields(2).Value();
        r.imposta = rs.Fields(3).Value();
        // The caller says what the fifth column means: the apportionment base when conBase is
        // true, the non-deductible value otherwise.
        if (rs.FieldCount() > 4) (conBase ? r.base : r.indeducibile) = rs.Fields(4).Value();
        righe.push_back(r);
    }
    return righe;
}

// Converts one value to Currency and adds nothing up itself; the running sums are made by the
// callers with += and -=.
Currency Somma(const Variant& v) { return mcs::ConvertiInCurrency(v); }

// A VAT code's line of an invoice or separation register's block.
QString RigaCodice(const RigaRegistro& r, const QString& descrizione) {
    // 3 + 3 + 12 + 9 + 17 = 44 characters precede the description, which therefore starts at
    // column 45 under its heading. Then 31 + 10 bring the line to 85, where the taxable amount
    // begins as in RigaTotali.
    return Blank(3) + Sx(vb::AsTrimmedText(r.codice), 3) + Blank(12) + Importo(r.aliquota, 9) + Blank(17) + Sx(descrizione, 31) +
           Blank(10) + Importo(r.imponibile, 15) + Blank(16) + Importo(r.imposta, 15);
}

} // namespace

// Descriptions are cached by trimmed code, so the register service is asked once for a code
// however many registers and lines show it.
QString clsLiquidazioneIva::DescrizioneIva(const Variant& codice, RegistriIvaLiquidazione& registri) {
    const QString c = vb::AsTrimmedText(codice);
    auto it = m_descrizioni.constFind(c);
    if (it == m_descrizioni.constEnd()) it = m_descrizioni.insert(c, registri.GetDescrizioneIva(Variant(c)));
    return *it;
}

// Answers as text whether a VAT code carries the [Flag Articolo 8] flag, looking it up once per
// trimmed code. The empty answer for an unknown code is cached too, so the query is not repeated
// for it. Callers must compare with "1", because both "0" and "" mean that the code does not
// count.
Variant clsLiquidazioneIva::GetPlafondIva(const Variant& CodiceIva) {
    const QString c = vb::AsTrimmedText(CodiceIva);
    auto it = m_plafond.constFind(c);
    if (it == m_plafond.constEnd()) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Flag Articolo 8] FROM [Codici Iva] WHERE [Codice Iva] = ?"), cn,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(c)});
        // Yes/No here: "1" for any non-zero flag; "" without the row or with a Null flag.
        QString r;
        if (!rs.Eof() && !rs.Fields(0).Value().isNull())
            r = mcs::ConvertiInDouble(rs.Fields(0).Value()) != 0 ? QStringLiteral("1") : QStringLiteral("0");
        it = m_plafond.insert(c, r);
    }
    return Variant(*it);
}

// Taxable amount of one register's flagged VAT lines that fall in the period by VAT date but whose
// document is dated before 1 January of the year in which the period starts. For January 2024, an
// invoice of 20 December 2023 with a VAT date of 15 January counts, while one dated 3 January 2024
// does not. The listed causale types enter with the sign reversed. An invalid date at either end
// gives zero without a query.
Currency clsLiquidazioneIva::GetPlafondFattureAnniPrecedenti(const QDate& daData, const QDate& aData,
                                                             const Variant& TipoRegistroIva, const Variant& NumeroRegistro,
                                                             bool bool_NoFattureIvaDifferita) {
    if (!daData.isValid() || !aData.isValid()) return Currency();
    // A line whose causale is not found has a Null type and so takes the ELSE branch, with its
    // sign unchanged. The test on [Flag Articolo 8] in the WHERE drops lines whose VAT code is not
    // found, although the join itself would keep them.
    QString sql = QStringLiteral(
        "SELECT round(coalesce(sum(CASE WHEN c.[TipoCausale] IN ('1', '3', '6', '8', '9', ';') THEN -p.[Imponibile] "
        "ELSE p.[Imponibile] END), 0), 4) "
        "FROM ([Prima Nota] p LEFT JOIN [Codici Iva] i ON p.[CodiceIva] = i.[Codice Iva]) "
        "LEFT JOIN [Causali Contabili] c ON p.[CodiceCausale] = c.[CodiceCausale] "
        "WHERE p.[TipoRigaIvaNormale] = 'I' AND p.[DataCompetenzaIVA] >= ? AND p.[DataCompetenzaIVA] < ? "
        "AND p.[DataDocumento] < ? AND p.[TipoRegistroIva] = ? AND p.[NumRegistroIva] = ? AND i.[Flag Articolo 8] <> 0");
    // Both conditions are needed. The coalesce keeps a causale that exists with a Null type, which
    // a bare NOT IN would drop; but it would also let through lines with no matching causale, so
    // those are excluded by the IS NOT NULL test.
    if (bool_NoFattureIvaDifferita)
        sql += QStringLiteral(" AND c.[CodiceCausale] IS NOT NULL AND coalesce(c.[TipoCausale], '') NOT IN ('7', '8')");
    // The values follow the order of the question marks in the query. The upper limit is the day
    // after aData with a strict "<", so an entry on the last day counts even if its date carries a
    // time.
    return Somma(cn->Scalar(sql, {Variant(daData), Variant(aData.addDays(1)), Variant(QDate(daData.year(), 1, 1)),
                                  Variant(vb::AsTrimmedText(TipoRegistroIva)), Variant(vb::AsTrimmedText(NumeroRegistro))}));
}

// Builds the work tables of one invoice register and hands the name of its totals table to
// BloccoRegistroFatture. The body table must come before the totals: the totals call receives
// neither the register number nor the dates, only the prefix under which the tables are kept.
// Types 1 and 2 also add the register's deferred VAT to a running total, so several registers of
// the same type accumulate. p.objRegistriIva must be set.
void clsLiquidazioneIva::SezioneRegistroFatture(int tipo, const QString& numero, ParametriLiquidazioneSimulazione& p) {
    RegistriIvaLiquidazione& R = *p.objRegistriIva;
    QString tabella;
    switch (tipo) {
    case 1:
        TotaleIvaDifferitaVendite += R.GetTotaliIvaDifferitaVenditeSim(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso);
        R.MakeTable_RegistroIvaVenditeCorpo(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso, true,
                                            p.str_IndIVAAutotrasportatori);
        R.MakeTable_RegistroIvaVenditeTotali(cn, m_prefisso);
        tabella = QStringLiteral("Registro iva vendite totali");
        break;
    case 6:
        R.MakeTable_RegistroIvaDifferitaVenditeCorpo(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso, true);
        R.MakeTable_RegistroIvaDifferitaVenditeTotali(cn, m_prefisso);
        tabella = QStringLiteral("Registro iva differita vendite totali");
        break;
    case 2:
        TotaleIvaDifferitaAcquisti +=
            R.GetTotaliIvaDifferitaAcquistiSim(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso);
        R.MakeTable_RegistroIvaAcquistiCorpo(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso, true);
        R.MakeTable_RegistroIvaAcquistiTotali(cn, m_prefisso);
        tabella = QStringLiteral("Registro iva acquisti totali");
        break;
    case 8:
        R.MakeTable_RegistroIvaDifferitaAcquistiCorpo(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso, true);
        R.MakeTable_RegistroIvaDifferitaAcquistiTotali(cn, m_prefisso);
        tabella = QStringLiteral("Registro iva differita acquisti totali");
        break;
    // Other register types leave before anything is printed, so BloccoRegistroFatture gets a table
    // name in every case.
    default: return;
    }
    BloccoRegistroFatture(tipo, numero, tabella, R);
}

// The block of an invoice register from its totals table: heading, a line per code,
// plafond, totals, and the register's rows copied to the settlement work table.
void clsLiquidazioneIva::BloccoRegistroFatture(int tipo, const QString& numero, const QString& tabella,
                                               RegistriIvaLiquidazione& R) {
    // Types 2 and 8 are the purchase side. Their totals tables have other column names than the
    // sales ones, carry [Indeducibile], and are the only ones to touch the plafond totals.
    const bool acquisti = tipo == 2 || tipo == 8;
    const char* titolo = tipo == 1   ? "Registro IVA Vendite                     N. "
                         : tipo == 6 ? "Registro Inc. fatture IVA ad esig.diff.  N. "
                         : tipo == 2 ? "Registro IVA Acquisti                    N. "
                                     : "Registro Pag. fatture IVA ad esig.diff.  N. ";
    // The prefix is part of the table name and goes inside the brackets, which the spaces in the
    // names make necessary.
    const QString T = QLatin1Char('[') + m_prefisso + tabella + QLatin1Char(']');
    const QString riepilogo = QLatin1Char('[') + m_prefisso + QStringLiteral("Riepilogo liquidazione iva]");
    // Only the deductible VAT is settled.
    if (acquisti) cn->Execute(QStringLiteral("UPDATE ") + T + QStringLiteral(" SET [TotaleImposta] = 0 WHERE [Indeducibile] <> 0"));

    QString sql;
    // The three queries give different lines. Type 1 has one line per code and rate and leaves out
    // rows without a code. Type 6 prints the table's rows as they are, so a code can take several
    // lines. Purchases are also split by [Indeducibile], so a code with both deductible and
    // non-deductible amounts shows them apart.
    if (tipo == 1)
        sql = QStringLiteral("SELECT [CodiceIva], [Aliquota], round(sum([SommadiImponibileRigo]), 4), "
                             "round(sum([SommadiImposta]), 4) FROM ") + T +
              QStringLiteral(" WHERE coalesce([CodiceIva], '') <> '' GROUP BY [CodiceIva], [Aliquota] "
                             "ORDER BY [CodiceIva], [Aliquota]");
    else if (tipo == 6)
        sql = QStringLiteral("SELECT [CodiceIva], [Aliquota], [SommadiImponibileRigo], [SommadiImposta] FROM ") + T +
              QStringLiteral(" ORDER BY coalesce([CodiceIva], ''), [Aliquota], [TipoCausale]");
    else
        sql = QStringLiteral("SELECT [CodiceIva], [Aliquota], round(sum([TotaleImponibile]), 4), "
                             "round(sum([TotaleImposta]), 4), [Indeducibile] FROM ") + T +
              QStringLiteral(" GROUP BY [CodiceIva], [Aliquota], [Indeducibile] "
                             "ORDER BY coalesce([CodiceIva], ''), [Aliquota], [Indeducibile]");
    const std::vector<RigaRegistro> righe = Leggi(cn, sql);
    // A register without lines prints no heading and adds nothing to the plafond or to the
    // settlement work table.
    if (righe.empty()) return;

    for (const QString& riga : IntestazioneBlocco(QString::fromUtf8(titolo) + numero)) Scrivi1(riga);
    for (const RigaRegistro& r : righe) {
        Scrivi1(RigaCodice(r, DescrizioneIva(r.codice, R)));
        // The whole taxable amount of a flagged code is counted here first; the share belonging to
        // earlier years is taken out after the loop.
        if (acquisti && vb::AsText(GetPlafondIva(r.codice)) == QLatin1String("1")) PlafondUtilizzato += Somma(r.imponibile);
    }
    if (acquisti) {
        // Moves the earlier years' share from one plafond total to the other. With flagged lines
        // of 5,000, of which 1,200 come from documents of previous years, PlafondUtilizzato grows
        // by 3,800 and PlafondAnniPrecedenti by 1,200. For type 2 the causale types 7 and 8 are
        // left out of that share; for type 8 they are not.
        const Currency x = GetPlafondFattureAnniPrecedenti(m_primoGiorno, m_ultimoGiorno, Variant(QString::number(tipo)),
                                                           Variant(numero), tipo == 2);
        PlafondAnniPrecedenti += x;
        PlafondUtilizzato -= x;
    }

    // Totals over every row, those without a VAT code too.
    Currency imponibile, imposta;
    const QString colImponibile = acquisti ? QStringLiteral("[TotaleImponibile]") : QStringLiteral("[SommadiImponibileRigo]");
    const QString colImposta = acquisti ? QStringLiteral("[TotaleImposta]") : QStringLiteral("[SommadiImposta]");
    {
        db::Recordset rs;
        // Purchase rows with a Null [Indeducibile] are left out because neither of the two inserts
        // below picks them up, so the printed totals match what reaches the settlement work table.
        rs.Open(QStringLiteral("SELECT round(coalesce(sum(%1), 0), 4), round(coalesce(sum(%2), 0), 4) FROM ")
                        .arg(colImponibile, colImposta) +
                    T + (acquisti ? QStringLiteral(" WHERE [Indeducibile] IS NOT NULL") : QString()),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        if (!rs.Eof()) {
            imponibile = Somma(rs.Fields(0).Value());
            imposta = Somma(rs.Fields(1).Value());
        }
    }
    Scrivi1(kMeno);
    Scrivi1(RigaTotali(imponibile, imposta));

    const QString emesse = QStringLiteral("([CodiceIva], [Imponibile Fatture Emesse], [Imposta Fatture Emesse])");
    const QString ricevute = QStringLiteral("([CodiceIva], [Imponibile Fatture Ricevute], [Imposta Fatture Ricevute])");
    if (!acquisti) {
        // Rows are copied without summing, since the summary does the grouping. A Null code
        // becomes an empty one, so all rows without a code fall into a single group there.
        cn->Execute(QStringLiteral("INSERT INTO ") + riepilogo + emesse +
                    QStringLiteral(" SELECT coalesce([CodiceIva], ''), [SommadiImponibileRigo], [SommadiImposta] FROM ") + T);
    } else {
        // Deductible and non-deductible purchases go in with separate inserts, the second with a
        // tax of 0, so that the summary shows the full taxable amount but only the deductible tax.
        cn->Execute(QStringLiteral("INSERT INTO ") + riepilogo + ricevute +
                    QStringLiteral(" SELECT coalesce([CodiceIva], ''), [TotaleImponibile], [TotaleImposta] FROM ") + T +
                    QStringLiteral(" WHERE [Indeducibile] = 0"));
        cn->Execute(QStringLiteral("INSERT INTO ") + riepilogo + ricevute +
                    QStringLiteral(" SELECT coalesce([CodiceIva], ''), [TotaleImponibile], 0 FROM ") + T +
                    QStringLiteral(" WHERE [Indeducibile] <> 0"));
    }
}

// Receipts registers: type 3 with VAT separation, type 4 with apportionment; any other type does
// nothing. As with invoices, the body table is built before the totals, and the block is printed
// last from the totals table.
void clsLiquidazioneIva::SezioneCorrispettivi(int tipo, const QString& numero, ParametriLiquidazioneSimulazione& p) {
    RegistriIvaLiquidazione& R = *p.objRegistriIva;
    if (tipo == 3) {
        R.MakeTable_RegistroIvaCorrispettiviScorporoCorpo(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso, true,
                                                         p.str_IndIVAAutotrasportatori);
        R.MakeTable_RegistroIvaCorrispettiviScorporoTotali(cn, m_prefisso);
        BloccoScorporo(numero, R);
    } else if (tipo == 4) {
        R.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(cn, numero, m_primoGiorno, m_ultimoGiorno, m_prefisso, true,
                                                             p.str_IndIVAAutotrasportatori);
        R.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(cn, m_prefisso, m_ultimoGiorno, numero);
        // The period's receipts are asked for only after the work tables exist, because the call
        // finds its data through the prefix alone.
        BloccoVentilazione(numero, R.GetCorrispettiviPeriodo(cn, m_prefisso), R);
    }
}

// The block of a receipts register with VAT separation from its totals table.
void clsLiquidazioneIva::BloccoScorporo(const QString& numero, RegistriIvaLiquidazione& R) {
    const QString riepilogo = QLatin1Char('[') + m_prefisso + QStringLiteral("Riepilogo liquidazione iva]");
    const QString incassi = QStringLiteral("([CodiceIva], [Imponibile Incassi], [Imposta Incassi])");
    const QString T = QLatin1Char('[') + m_prefisso + QStringLiteral("Registro iva corrispettivi scorporo totali]");
    const std::vector<RigaRegistro> righe =
        Leggi(cn, QStringLiteral("SELECT [CodiceIva], [Aliquota], round(sum([SommadiImponibileRigo]), 4), "
                                 "round(sum([SommadiImposta]), 4) FROM ") +
                      T +
                      QStringLiteral(" WHERE coalesce([CodiceIva], '') <> '' GROUP BY [CodiceIva], [Aliquota] "
                                     "ORDER BY [CodiceIva], [Aliquota]"));
    if (righe.empty()) return;
    for (const QString& riga : IntestazioneBlocco(QStringLiteral("Registro IVA Corrispettivi Scorporo      N. ") + numero))
        Scrivi1(riga);
    for (const RigaRegistro& r : righe)
        Scrivi1(RigaCodice(r, DescrizioneIva(r.codice, R)));
    // The constants '' and 0 fill the code and rate positions that Leggi expects. A sum without
    // GROUP BY returns exactly one row, even over an empty table, so at(0) below always has a row
    // to read. Rows without a code, which the lines above omit, are included in these totals and
    // in the copy.
    const std::vector<RigaRegistro> totali =
        Leggi(cn, QStringLiteral("SELECT '', 0, round(coalesce(sum([SommadiImponibileRigo]), 0), 4), "
                                 "round(coalesce(sum([SommadiImposta]), 0), 4) FROM ") + T);
    Scrivi1(kMeno);
    Scrivi1(RigaTotali(Somma(totali.at(0).imponibile), Somma(totali.at(0).imposta)));
    cn->Execute(QStringLiteral("INSERT INTO ") + riepilogo + incassi +
                QStringLiteral(" SELECT coalesce([CodiceIva], ''), [SommadiImponibileRigo], [SommadiImposta] FROM ") + T);
}

// The block of a receipts register with apportionment from its apportionment table.
void clsLiquidazioneIva::BloccoVentilazione(const QString& numero, const Currency& corrispettivi,
                                            RegistriIvaLiquidazione& R) {
    const QString riepilogo = QLatin1Char('[') + m_prefisso + QStringLiteral("Riepilogo liquidazione iva]");
    const QString incassi = QStringLiteral("([CodiceIva], [Imponibile Incassi], [Imposta Incassi])");
    const QString T = QLatin1Char('[') + m_prefisso + QStringLiteral("Registro iva corrispettivi ventilazione totali]");
    // With conBase true the fifth column lands in the base field, which the last column of the
    // block prints.
    const std::vector<RigaRegistro> righe =
        Leggi(cn, QStringLiteral("SELECT [CodiceIva], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], "
                                 "[BaseVentilazione] FROM ") + T + QStringLiteral(" ORDER BY coalesce([CodiceIva], '')"),
              true);
    if (righe.empty()) {
        // Receipts that no purchase pool can split would leave the settlement in silence.
        if (corrispettivi != Currency()) {
            mcs::MousePointerDefault();
            Beep();
            MsgBox(QStringLiteral("Attenzione il registro IVA corrispettivi in ventilazione n. ") + numero +
                       QStringLiteral(": non ci sono acquisti da ventilare, i corrispettivi del periodo (") +
                       mcs::FormattaImporto(Variant(corrispettivi)) + QStringLiteral(") non vengono liquidati."),
                   vbExclamation, m_titoloAvvisi);
        }
        return;
    }
    Scrivi1(QString());
    // The register number is set in 2 columns so that the receipts amount ends at column 131: 44 +
    // 2 + 53 + 13 + 4 + 15.
    Scrivi1(QStringLiteral("Registro IVA Corrispettivi Ventilazione  N. ") + Sx(numero, 2) + Blank(53) +
                  QStringLiteral("Tot. Corrisp.") + Blank(4) + Importo(Variant(corrispettivi), 15));
    Scrivi1(kUguali);
    Scrivi1(Colonne({{1, "Cod. IVA"}, {23, "Aliquota"}, {45, "Descrizione"}, {76, "Imponibile"}, {102, "Imposta"},
                           {115, "Base Ventilazione"}}));
    Scrivi1(kMeno);
    // This block has three amount columns, so the description gets 26 characters instead of 31.
    // The amounts end at columns 85, 108 and 131, under the right edges of their headings, and the
    // totals line below uses the same positions.
    for (const RigaRegistro& r : righe)
        Scrivi1(Blank(3) + Sx(vb::AsTrimmedText(r.codice), 3) + Blank(12) + Importo(r.aliquota, 9) + Blank(17) +
                      Sx(DescrizioneIva(r.codice, R), 26) + Importo(r.imponibile, 15) + Blank(8) + Importo(r.imposta, 15) +
                      Blank(8) + Importo(r.base, 15));
    const std::vector<RigaRegistro> totali =
        Leggi(cn, QStringLiteral("SELECT '', 0, coalesce(sum([SommadiImponibileRigo]), 0), coalesce(sum([SommadiImposta]), 0), "
                                 "coalesce(sum([BaseVentilazione]), 0) FROM ") + T,
              true);
    const RigaRegistro& t = totali.at(0);
    Scrivi1(kMeno);
    Scrivi1(Blank(44) + QStringLiteral("Totali") + Blank(20) + Importo(t.imponibile, 15) + Blank(8) +
                  Importo(t.imposta, 15) + Blank(8) + Importo(t.base, 15));
    cn->Execute(QStringLiteral("INSERT INTO ") + riepilogo + incassi +
                QStringLiteral(" SELECT coalesce([CodiceIva], ''), [SommadiImponibileRigo], [SommadiImposta] FROM ") + T);
    // Kept apart from the summary's totals and accumulated over all the apportionment registers. A
    // register that left early for lack of rows adds nothing.
    TotaleIvaVentilazione += Somma(t.imposta);
}

// Adds up the settlement work table per VAT code, prints one line per code and the grand totals on
// the second part of the print, and stores the totals in Riepilogo. The register sections must
// have run first, since they are what fills the table.
void clsLiquidazioneIva::RiepilogoPerCodiceIva() {
    const QString W = QLatin1Char('[') + m_prefisso + QStringLiteral("Riepilogo liquidazione iva]");
    // 26 + 1 + 34 + 1 + 34 + 1 + 34 = 131, with the "+" signs at columns 27, 62 and 97, exactly
    // where the "|" of the headings and of the amount lines stand.
    const QString regola = QString(26, QLatin1Char('-')) + QLatin1Char('+') + QString(34, QLatin1Char('-')) +
                           QLatin1Char('+') + QString(34, QLatin1Char('-')) + QLatin1Char('+') +
                           QString(34, QLatin1Char('-'));
    Scrivi2(QString());
    Scrivi2(regola);
    Scrivi2(Colonne({{1, "CI"}, {5, "Aliq. Descrizione"}, {27, "|"}, {42, "Incassi"}, {62, "|"},
                           {74, "Fatture Emesse"}, {97, "|"}, {107, "Fatture Ricevute"}}));
    Scrivi2(Colonne({{27, "|"}, {35, "Imponibile"}, {54, "Imposta"}, {62, "|"}, {70, "Imponibile"},
                           {89, "Imposta"}, {97, "|"}, {105, "Imponibile"}, {125, "Imposta"}}));
    Scrivi2(regola);

    // Takes at least six values in the order receipts, invoices issued, invoices received, each as
    // taxable amount and then tax. It is used for the lines per code and for the totals, which
    // keeps the two aligned.
    const auto importi = [](const Variant* v) {
        return Importo(v[0], 15) + QLatin1Char(' ') + Importo(v[1], 15) + QStringLiteral(" |  ") + Importo(v[2], 15) +
               QLatin1Char(' ') + Importo(v[3], 15) + QStringLiteral(" |  ") + Importo(v[4], 15) + Blank(2) +
               Importo(v[5], 15);
    };
    // The LEFT JOIN keeps amounts whose code is empty or not in [Codici Iva]; they print without
    // rate and description but still count in the totals.
    const QString join = QStringLiteral(" FROM ") + W +
                         QStringLiteral(" r LEFT JOIN [Codici Iva] c ON r.[CodiceIva] = c.[Codice Iva]");
    {
        db::Recordset rs;
        // The sums are deliberately usable without coalesce: a code that occurs only in purchases
        // has Null for receipts and invoices issued, and Importo prints those columns blank rather
        // than as zeros.
        rs.Open(QStringLiteral("SELECT r.[CodiceIva], c.[Aliquota], c.[Descrizione Iva], "
                               "round(sum(r.[Imponibile Incassi]), 4), round(sum(r.[Imposta Incassi]), 4), "
                               "round(sum(r.[Imponibile Fatture Emesse]), 4), round(sum(r.[Imposta Fatture Emesse]), 4), "
                               "round(sum(r.[Imponibile Fatture Ricevute]), 4), round(sum(r.[Imposta Fatture Ricevute]), 4)") +
                    join +
                    QStringLiteral(" GROUP BY r.[CodiceIva], c.[Aliquota], c.[Descrizione Iva] "
                                   "ORDER BY coalesce(r.[CodiceIva], ''), c.[Aliquota]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            Variant v[6];
            for (int i = 0; i < 6; ++i) v[i] = rs.Fields(3 + i).Value();
            Scrivi2(Sx(vb::AsTrimmedText(rs.Fields(0).Value()), 3) + Importo(rs.Fields(1).Value(), 6) + QLatin1Char(' ') +
                          Sx(vb::AsTrimmedText(rs.Fields(2).Value()), 15) + QStringLiteral(" |  ") + importi(v));
        }
    }

    // Builds the sum of one tax column limited to the codes with the split payment flag. The CASE
    // has no ELSE, so other codes, and rows whose code is not found, give Null, which sum ignores;
    // the coalesce turns an all-Null result into 0.
    const auto sp = [](const char* colonna) {
        return QStringLiteral("round(coalesce(sum(CASE WHEN c.[Flag Split Payment fattura PA] <> 0 THEN r.[%1] END), 0), 4)")
            .arg(QString::fromUtf8(colonna));
    };
    // Positions 0 to 5 are the totals in the order importi prints them; 6 to 8 are the split
    // payment share of the three taxes, already contained in positions 1, 3 and 5.
    Variant v[9];
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT round(coalesce(sum(r.[Imponibile Incassi]), 0), 4), "
                           "round(coalesce(sum(r.[Imposta Incassi]), 0), 4), "
                           "round(coalesce(sum(r.[Imponibile Fatture Emesse]), 0), 4), "
                           "round(coalesce(sum(r.[Imposta Fatture Emesse]), 0), 4), "
                           "round(coalesce(sum(r.[Imponibile Fatture Ricevute]), 0), 4), "
                           "round(coalesce(sum(r.[Imposta Fatture Ricevute]), 0), 4), ") +
                sp("Imposta Incassi") + QStringLiteral(", ") + sp("Imposta Fatture Emesse") + QStringLiteral(", ") +
                sp("Imposta Fatture Ricevute") + join,
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (int i = 0; i < 9; ++i) v[i] = rs.Eof() ? Variant(Currency()) : Variant(Somma(rs.Fields(i).Value()));
    rs.Close();
    // The values are assigned by position, so their order must follow the order of the members in
    // the type of Riepilogo as well as that of the query.
    Riepilogo = {Somma(v[0]), Somma(v[1]), Somma(v[2]), Somma(v[3]), Somma(v[4]),
                 Somma(v[5]), Somma(v[6]), Somma(v[7]), Somma(v[8])};
    Scrivi2(regola);
    // importi reads only the first six of the nine values, so the split payment amounts are stored
    // but not printed on this line.
    Scrivi2(QStringLiteral("   Totali ----->          |  ") + importi(v));
    Scrivi2(regola);
}

// The summary goes first so that Riepilogo already holds this run's totals when
// CalcoloLiquidazione starts.
void clsLiquidazioneIva::RiepilogoECalcolo(ParametriLiquidazioneSimulazione& p) {
    RiepilogoPerCodiceIva();
    CalcoloLiquidazione(p);
}

} // namespace ravo
