// clsLiquidazioneIva: what a final settlement stores once its print is written
// (company carry-overs, period progressives, the month's settlement row, the
// periodic VAT data, the book's next page), and the VAT advance print.
#include "clsLiquidazioneIva.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "telematics/clsDatiIVA.h"
#include "ui/UserInterface.h"
#include "vat/RegistriDaStampare.h"
#include "vat/clsProgressiviIva.h"
#include <QTemporaryFile>
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

Currency Cur(const Variant& v) { return mcs::ConvertiInCurrency(v); }
Currency Abs(const Currency& c) { return c < Currency() ? -c : c; }

// The payment channel's letter by its position in the window's list; Null otherwise.
Variant LetteraVersamento(const DatiVersamento* d) {
    // Positions 0 to 3 become "A" to "D", so 2 gives "C". A missing object, a value that isn't
    // numeric, a fraction or a position outside the list gives Null and not an error.
    if (!d) return Variant::null();
    const Variant t = d->TipoVersamento();
    if (t.isNull() || t.isEmpty() || !vb::IsNumeric(t)) return Variant::null();
    const double n = t.toDouble();
    if (n != std::floor(n) || n < 0 || n > 3) return Variant::null();
    return Variant(QString(QChar(u'A' + int(n))));
}

// An amount of the periodic VAT data, in cents.
Variant Centesimi(const Currency& c) { return Variant(std::round(c.toDouble() * 100.0) / 100.0); }

// A display amount ("1.234,56") as an amount; plain numbers pass as they are.
Currency ImportoVisualizzato(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return Currency();
    if (!v.isString()) return Cur(v);
    QString t = vb::AsText(v).trimmed();
    // A comma means the text is in display form, so its dots are thousands separators and go:
    // "1.234,56" becomes "1234.56". Without a comma a dot is the decimal point, and "1.234" is
    // read as one and 234 thousandths.
    if (t.contains(QLatin1Char(','))) t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The double serves only to check the text. The amount is read from the text itself, so it
    // doesn't pass through binary rounding.
    t.toDouble(&ok);
    if (!ok) throw RuntimeError(13, QStringLiteral("Tipo non corrispondente: ") + vb::AsText(v));
    return Currency::fromDecimalText(t);
}

// The clause goes at the end of the statement, after any ORDER BY. On the other kind of database
// it is empty, so the same query text serves both.
QString ConBlocco(const db::ConnectionPtr& cn, bool blocca) {
    return blocca && cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

// The rows of a query as one text, to compare what was read with what is there now.
QString Righe(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& parametri = {}) {
    // Each value is closed by a bar and each row by a line break, and a null is written
    // differently from an empty text, so a change from one to the other is noticed. Rows are
    // compared in the order read, hence the ORDER BY in the queries that return several.
    QString out;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant& v = rs.Fields(i).Value();
            out += v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
            out += QLatin1Char('|');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

// False also when no final-run parameters are set, as in a trial.
bool clsLiquidazioneIva::Bollato() const {
    return m_bollata && vb::AsTrimmedText(m_bollata->avar_ProvaBollato) == QLatin1String("B");
}

// A final periodic run of a period that ends on or before the last settled day
// would store the month again and use its credit and offsets twice.
bool clsLiquidazioneIva::PeriodoGiaLiquidato() {
    // Works on m_bollata without testing it, so it is for final runs only. True means the run must
    // stop, and the user has already been told. If the last settlement is 31/03, a period ending
    // 28/02 or 31/03 is refused and one ending 30/04 goes on. The yearly run (13) is not checked
    // here, and without a valid last date there is nothing to compare with.
    const int mese = int(Cur(m_bollata->avar_Mese).toDouble());
    if (mese < 1 || mese > 12 || !m_ultimoGiorno.isValid()) return false;
    const Variant& ultima = UltimaLiquidazioneIva;
    if (ultima.isNull() || ultima.isEmpty() || !ultima.isDate()) return false;
    const QDate data = ultima.toDate().date();
    if (!data.isValid() || m_ultimoGiorno > data) return false;
    mcs::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("La liquidazione IVA del periodo è già stata stampata su bollato (ultima liquidazione al ") +
               data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("): la stampa su bollato non viene eseguita."),
           vbExclamation, m_titoloErrore);
    return true;
}

// Lets a caller make the check ahead of a run, so it sets the message title and the first and last
// day that RegistriNonStampati needs. A period that can't be worked out gives false, the same
// answer as no register waiting.
bool clsLiquidazioneIva::RegistriDaStamparePrima(const ParametriLiquidazioneSimulazione& p) {
    m_titoloErrore = QStringLiteral("Liquidazione IVA");
    if (!PeriodoLiquidazione(p.avar_Mese, p.avar_Anno, p.avar_RegimeIva, m_primoGiorno, m_ultimoGiorno)) return false;
    return RegistriNonStampati(p);
}

// The progressives a final settlement reads are those the final register prints
// keep: a register of the period not yet printed would be left out of it.
bool clsLiquidazioneIva::RegistriNonStampati(const ParametriLiquidazioneSimulazione& p) {
    // The registers are looked up within the period and the run's own register limits. FaseFinale
    // repeats this lookup with the same arguments inside its transaction, so the two calls have to
    // stay alike.
    const auto elenco = registriDaStampare::ConRigheNonStampate(cn, m_primoGiorno, m_ultimoGiorno,
                                                                p.str_IndIVAAutotrasportatori, LimitiRegistri(p));
    if (elenco.empty()) return false;
    QString nomi;
    // All the registers found go into one message, so the user sees the whole list at once.
    for (const auto& r : elenco) nomi += QStringLiteral("\r- ") + registriDaStampare::Nome(r);
    mcs::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Le righe IVA del periodo non sono ancora tutte stampate su bollato nei registri:") + nomi +
               QStringLiteral("\r\rStampare su bollato questi registri prima della liquidazione IVA su bollato: la "
                              "stampa su bollato non viene eseguita."),
           vbExclamation, m_titoloErrore);
    return true;
}

// What the final run reads and stores back: the company's settlement carry-overs,
// the VAT register progressives, the receipts and the purchase pool. Locked when
// read inside the storing transaction (the file kind's transaction already holds
// the database).
QString clsLiquidazioneIva::ImprontaProgressivi(bool blocca) {
    // The text is the same with or without the lock, which lets a reading taken before the print
    // be compared with the locked one in FaseFinale. A column that a final run reads and writes
    // back belongs in these queries, otherwise a change made meanwhile goes unnoticed.
    const QString lock = ConBlocco(cn, blocca);
    return Righe(cn, QStringLiteral("SELECT [UltimaLiquidazioneIva], [CodIvaPerPrec], [CreditoIVAInizioAnno], "
                                    "[CreditoIVAInizioAnnoUt], [PlafondIvaResiduo], [ValoreTotImpComp], "
                                    "[DebitoIvaAnnoPrec], [ImpIVACalcoloAcconto] FROM [Progressivi Azienda Ravo]") +
                         lock) +
           Righe(cn, QStringLiteral("SELECT [IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], [Imponibile], "
                                    "[IVA] FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' "
                                    "ORDER BY [IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva]") +
                         lock) +
           Righe(cn, QStringLiteral("SELECT [NumRegistriCorrisp], [CorrispettiviPeriodo], [CorrispettiviAnno] "
                                    "FROM [Corrispettivi Ventilazione] ORDER BY [NumRegistriCorrisp]") +
                         lock) +
           Righe(cn, QStringLiteral("SELECT [NumRegistroCorrisp], [CodiceIva], [ImportoMonteAcquisti] "
                                    "FROM [Monte Acquisti Ventilazione] ORDER BY [NumRegistroCorrisp], [CodiceIva]") +
                         lock);
}

// Reads the stored page number of the settlement book. The text is empty when the register type
// has no book and also when the book has no row yet; the row's later appearance then shows up as a
// difference.
QString clsLiquidazioneIva::ImprontaLibro(const Variant& TipoRegLiquidazione, const Variant& NumRegLiquidazione,
                                          const Variant& avar_Anno, bool blocca) {
    QString tipoStampa, tipoRegistro;
    LibroLiquidazione(TipoRegLiquidazione, tipoStampa, tipoRegistro);
    if (tipoStampa.isEmpty()) return QString();
    QString numero = vb::AsTrimmedText(NumRegLiquidazione);
    // A blank or zero register number stands for the first one, "01".
    if (Cur(NumRegLiquidazione) == Currency()) numero = QStringLiteral("01");
    const QString anno = vb::AsTrimmedText(avar_Anno);
    // The year is bound twice, as year and as series, matching the two year arguments that
    // SalvaUltimoNumero receives when the page is stored. A null register type is matched as an
    // empty text.
    return Righe(cn,
                 QStringLiteral("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = ? AND "
                                "coalesce([TipoRegistro], '') = ? AND [NumeroRegistro] = ? AND [Anno] = ? AND [Serie] = ?") +
                     ConBlocco(cn, blocca),
                 {Variant(tipoStampa), Variant(tipoRegistro), Variant(numero), Variant(anno), Variant(anno)});
}

// Runs inside a transaction the caller has opened, after CalcoloLiquidazione has filled Quantita.
// All the comparisons come before the first write, so false means that nothing was stored. They
// must also stay ahead of the updates below, which change the very rows being compared.
bool clsLiquidazioneIva::FaseFinale(ParametriLiquidazioneBollata& p) {
    const bool numerata = vb::CBool(p.avar_NumerazionePagine);
    // Another workstation may have printed a register, settled or moved the book
    // while this run printed: what it would store no longer follows from what it read.
    if (ImprontaProgressivi(true) != m_impronta) return false;
    // ... or posted a line of the period that no final register print holds yet.
    if (!registriDaStampare::ConRigheNonStampate(cn, m_primoGiorno, m_ultimoGiorno, p.str_IndIVAAutotrasportatori,
                                                 LimitiRegistri(p))
             .empty())
        return false;
    // The book matters only if this print took page numbers from it.
    if (numerata && ImprontaLibro(p.TipoRegLiquidazione, p.NumRegLiquidazione, p.avar_Anno, true) != m_improntaLibro)
        return false;

    const int mese = int(Cur(p.avar_Mese).toDouble());
    const QuantitaLiquidazione& q = Quantita;
    const Currency zero;
    const Variant& id = p.clientID;
    if (mese >= 1 && mese <= 12) {
        if (!p.objProgressiviAzienda || !p.objProgressiviIVA)
            throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
        clsProgAzienda& azienda = *p.objProgressiviAzienda;
        clsProgressiviIva& progressivi = *p.objProgressiviIVA;
        // Carry-overs: a credit forward as a positive amount, a debt under the minimum
        // as a negative one; the start-of-year credit used never above the credit.
        Currency perPrec;
        // A credit of 300 (balance -300) is stored as 300, a debt of 20 under the minimum as -20,
        // and a debt to be paid as 0. CalcoloLiquidazione splits CodIvaPerPrec by this same sign,
        // so the two places must change together.
        if (q.SaldoLiquidazione <= zero)
            perPrec = Abs(q.SaldoLiquidazione);
        else if (q.DebitoSottoMinimo > zero)
            perPrec = -Abs(q.DebitoSottoMinimo);
        const Currency inizioAnno = Cur(CreditoIVAInizioAnno);
        // With a starting credit of 500, 300 used before and 300 used now, 500 is stored and not
        // 600.
        const Currency usato = std::min(Cur(CreditoIVAInizioAnnoUt) + p.ImportoCreditoAnnuale, inizioAnno);
        // The offset added to the running total is the one CalcoloLiquidazione may have capped at
        // the debt. The date passed is the last day of the period.
        azienda.AggiornaProgressiviLiquidazioneIva(QDateTime(m_ultimoGiorno, QTime()), q.PlafondResiduoNuovo, perPrec,
                                                   usato, Cur(ValoreTotImpComp) + p.ImportoCompensatoDL241, id, p.hWnd);

        // The period amounts start again from zero, except those of the registers the
        // run left out by their limit: a later settlement still owes them.
        std::vector<std::pair<QString, QString>> esclusi;
        // The same list of excluded registers goes to both resets, since a register's progressives
        // and its receipts to apportion must be kept or cleared together.
        for (const Registro& r : m_esclusi) esclusi.push_back({r.tipo, r.numero});
        progressivi.AzzeraProgressiviIvaPeriodo(esclusi);
        progressivi.AzzeraProgressiviVentilazionePeriodo(esclusi);

        LiquidazioneIva riga;
        const Variant z(zero);
        // The row's amounts that this run doesn't work out are stored as zero and not left unset.
        // The remaining fields are assigned below; a new amount field needs to be put in one place
        // or the other.
        for (Variant* v : {&riga.ImportoCompensato, &riga.OperazioniAttive, &riga.OperazioniAttiveIntra,
                           &riga.OperazioniPassive, &riga.OperazioniPassiveIntra, &riga.ImponibileOroArgento,
                           &riga.IVAOroArgento, &riga.IVADebitoPeriodo, &riga.IVACreditoPeriodo,
                           &riga.VariazioniImpostaDebito, &riga.VariazioniImpostaCredito, &riga.IVANonVersata,
                           &riga.IVAVersataEccesso, &riga.CreditoPeriodoPrecedente, &riga.IVADovuta, &riga.IVACredito,
                           &riga.CreditiSpeciali, &riga.AccontoVersato, &riga.ImportoDaVersare, &riga.ImportoVersato})
            *v = z;
        // Payment data are optional: without them the bank, branch, date and channel are stored as
        // Null.
        const DatiVersamento* dv = p.objDatiVersamento;
        riga.MeseVersamento = p.avar_Mese;
        // The signed balance: negative for a credit, surcharge included, offset not subtracted.
        riga.Importo_versato = Variant(q.SaldoLiquidazione);
        riga.CodiceAziendaVersam = dv ? Variant(dv->CodiceAzienda()) : Variant::null();
        riga.CodiceDipendenzaVersam = dv ? Variant(dv->CodiceDipendenzaVersam()) : Variant::null();
        riga.DataVersamento = dv ? Variant(dv->DataVersamento()) : Variant::null();
        riga.TipoVersamento = LetteraVersamento(dv);
        riga.TotaleIVADebito = Variant(q.TotaleIvaVendite - q.TotaleIvaSplitPayment);
        // The split payment VAT on purchases is taken out of the deductible VAT, as the balance
        // does by adding it back: 600 with 50 gives 550.
        riga.TotaleIVACredito = Variant(q.IvaDetraibile - Riepilogo.ImpostaFattureRicevuteSP);
        riga.UlterioriDetrazioni1 = Variant(Cur(p.Detrazione1));
        riga.UlterioriDetrazioni2 = Variant(Cur(p.Detrazione2));
        // This is the whole previous credit of the box, with the annual and infra-annual credits
        // in it.
        riga.CreditoUsato = Variant(q.CreditoPrecedente);
        riga.CreditoIVA = Variant(p.ImportoTrasferito);
        riga.Interessi = Variant(q.MaggiorazioneTrimestrale);
        // Both art. 38 bis amounts are zero here if the period closed without a credit, because
        // CalcoloLiquidazione cleared them.
        riga.RimborsoArt38Bis = Variant(Cur(p.RimborsoArt38Bis));
        riga.CompensazioneArt38Bis = Variant(Cur(p.CompensazioneArt38Bis));
        // The year's sums of paid VAT leave out a debt carried under the minimum.
        riga.DebitoInferioreMinimo = Variant(q.DebitoSottoMinimo);
        bool annulla = false;
        progressivi.SalvaRecord_LiquidazioneIva(riga, id, p.hWnd, annulla);

        // The periodic VAT data are kept from 2017 on; for earlier years objDatiIVA may be
        // missing.
        if (mcs::ConvertiInSingle(p.avar_Anno) >= 2017) {
            if (!p.objDatiIVA)
                throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
            const TotaliRiepilogo& t = Riepilogo;
            // Worked out from the summary totals as they are; rounding to cents happens when each
            // figure is put in the record.
            const Currency esigibile = t.ImpostaFattureEmesse + t.ImpostaIncassi - t.ImpostaIncassiSP - t.ImpostaFattureEmesseSP;
            // After pro-rata, as the box deducts it.
            const Currency detratta = q.IvaDetraibile - t.ImpostaFattureRicevuteSP;
            // One of the two results is always zero. VAT due of 900 against 550 deducted gives 350
            // to pay and no credit; the reverse gives a credit of 350.
            const Currency differenza = esigibile - detratta;
            const Currency dovuta = differenza > zero ? differenza : zero;
            const Currency credito = differenza > zero ? zero : Abs(differenza);
            const Currency debitoPrecedente = q.DebitoMinimoPrecedente;
            // The start-of-year credit used here is the year's, not the previous period's.
            const Currency creditoAnno = p.ImportoCreditoAnnuale;
            // CalcoloLiquidazione added the annual credit into the previous one, so it is taken
            // out here to report the two apart: 500 with 300 of annual credit leaves 200. Without
            // this the next sum would count it twice.
            const Currency creditoPeriodo = q.CreditoPrecedente - creditoAnno;
            // Worked out again from the record's own items, so that its closing amount follows
            // from them. For example 350 due + 20 of previous debt + 0 - 200 of previous credit =
            // 170 to pay; a result of -170 would be recorded as a credit of 170.
            const Currency saldo = (dovuta + debitoPrecedente + q.MaggiorazioneTrimestrale) -
                                   (credito + creditoPeriodo + creditoAnno + q.AccontoDaDetrarre);
            DatiIVAPeriodo d;
            // Whole-number division groups the months by three: 1 to 3 give 1, 4 gives 2, 12 gives
            // 4.
            d.trimestre = Variant(qint16((mese - 1) / 3 + 1));
            d.Subfornitura = Variant(qint16(0));
            d.EventiEccezionali = Variant(QString());
            d.TotaleOperazioniAttive = Centesimi(t.ImponibileFattureEmesse + t.ImponibileIncassi);
            d.TotaleOperazioniPassive = Centesimi(t.ImponibileFattureRicevute);
            d.IVAEsigibile = Centesimi(esigibile);
            d.IVADetratta = Centesimi(detratta);
            d.IVADovuta = Centesimi(dovuta);
            d.IVACredito = Centesimi(credito);
            d.DebitoPrecedente = Centesimi(debitoPrecedente);
            d.CreditoPeriodoPrecedente = Centesimi(creditoPeriodo);
            d.CreditoAnnoPrecedente = Centesimi(creditoAnno);
            d.VersamentiAutoUE = Centesimi(zero);
            d.CreditiImposta = Centesimi(zero);
            d.InteressiDovuti = Centesimi(q.MaggiorazioneTrimestrale);
            d.Acconto = Centesimi(q.AccontoDaDetrarre);
            d.ImportoDaVersare = Centesimi(saldo > zero ? saldo : zero);
            d.ImportoACredito = Centesimi(saldo > zero ? zero : Abs(saldo));
            const Variant anno{qint16(mcs::ConvertiInLong(p.avar_Anno))}, meseDati{qint16(mese)};
            // The month's record is removed before the new one is saved, so that the new one takes
            // its place and isn't added beside it.
            p.objDatiIVA->CancellaRecord(anno, meseDati);
            bool annullaDati = false;
            p.objDatiIVA->SalvaRecord(anno, meseDati, d, id, p.hWnd, annullaDati, true);
            // Shown by the caller once the transaction is committed.
            AvvisoDatiIva = QStringLiteral("Aggiornati i dati per la comunicazione trimestrale dei dati IVA richiesta dal "
                                           "2017.\n\nAnno: ") +
                            QString::number(mcs::ConvertiInLong(p.avar_Anno)) +
                            (vb::AsTrimmedText(p.avar_RegimeIva) == QLatin1String("M")
                                 ? QStringLiteral(" - Mese: ") + QString::number(mese)
                                 : QStringLiteral(" - Trimestre: ") + QString::number((mese - 1) / 3 + 1));
        }
        // The base is the December balance before the advance and without the surcharge: 1,010
        // with 10 of surcharge and 200 of advance gives 1,010 - 10 + 200 = 1,200. Both terms have
        // to be undone because the balance in Quantita already contains them.
        if (mese == 12) {
            const Currency base = q.SaldoLiquidazione - q.MaggiorazioneTrimestrale + q.AccontoDaDetrarre;
            azienda.AggiornaProgressiviLiquidazioneIvaAcconto(base, base, id, p.hWnd);
        }
    } else if (mese == 13) {
        if (!p.objProgressiviAzienda)
            throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
        // The yearly run passes on only a credit, as a positive amount; a debt passes zero. It
        // stores no month row and clears no period progressives.
        p.objProgressiviAzienda->AggiornaProgressiviLiquidazioneIvaAnnuali(
            q.SaldoLiquidazione <= zero ? Abs(q.SaldoLiquidazione) : zero, zero, zero, id, p.hWnd);
    }

    if (numerata) {
        QString tipoStampa, tipoRegistro;
        LibroLiquidazione(p.TipoRegLiquidazione, tipoStampa, tipoRegistro);
        // A register type without a book has no page number to store. The number saved is the page
        // counter reached by this print.
        if (!tipoStampa.isEmpty())
            p.objNumerazioneFogli->SalvaUltimoNumero(Variant(tipoStampa), Variant(tipoRegistro), p.NumRegLiquidazione,
                                                     p.avar_Anno, p.avar_Anno, Variant(m_contatore), id, p.hWnd);
    }
    return true;
}

// ---- The VAT advance ----

bool clsLiquidazioneIva::AccontoIva(ParametriAccontoIva& p) {
    const QString titolo = QStringLiteral("Acconto IVA");
    bool transazione = false;
    try {
        // The page numbering object is required only for a numbered print.
        if (!p.objDatiVersamento || !p.objProgressiviIVA || (p.avar_NumerazionePagine && !p.objNumerazioneFogli))
            throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
        const bool bollato = vb::AsTrimmedText(p.avar_ProvaBollato) == QLatin1String("B");
        // Read before anything is written: a display amount that is no amount stops here.
        const Currency totale = ImportoVisualizzato(p.avar_TotaleAcconto);
        // The book before the print is made from it: read again under the lock before
        // the final print stores its page.
        const bool libro = bollato && p.avar_NumerazionePagine;
        const QString improntaLibro =
            libro ? ImprontaLibro(p.TipoRegLiquidazione, p.NumRegLiquidazione, p.avar_Anno, false) : QString();
        QString temp = TempFolder();
        mcs::CreaCartella(temp);

        // Each call makes a file with a unique name, so that prints running together don't share
        // one. The file is deleted when its object goes out of scope, on the error exits too.
        const auto lavoro = [&](const char* modello) {
            auto f = std::make_unique<QTemporaryFile>(temp + QLatin1Char('/') + QLatin1String(modello));
            f->setAutoRemove(true);
            if (!f->open()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro in ") + temp);
            return f;
        };
        auto corpo = lavoro("liqiva-XXXXXX.tmp");
        auto pagine = lavoro("~liqiva-XXXXXX.tmp");
        // Only the name is needed from here on: the paging step writes the file by its path. The
        // object is kept alive because its end deletes the file.
        pagine->close();
        QStringList righe;
        const QString regola = QString(36, QLatin1Char(' ')) + QString(60, QLatin1Char('-'));
        // The label is padded to column 70 and the amount takes the next 20. Values go through
        // ImportoVisualizzato, so a display text and a plain number print alike, and a text that
        // is no amount raises error 13.
        const auto importo = [](const char* etichetta, const Variant& v) {
            const QString e = QString(37, QLatin1Char(' ')) + QLatin1String(etichetta);
            return e.leftJustified(70, QLatin1Char(' ')) +
                   mcs::AllineaADestra(vb::Format(Variant(ImportoVisualizzato(v)), QStringLiteral("###,###,###,##0.00")), 20);
        };
        righe << QString() << regola;
        // The presumed VAT and the percentage appear only in the complete print; the total is
        // printed in both forms.
        if (p.abool_StampaCompleta) {
            righe << importo("Importo IVA presunto ...........:", p.avar_ImportoIvaPresunto);
            righe << importo("Percentuale acconto ............:", p.avar_PercentualeAcconto);
        }
        righe << importo("Totale acconto .................:", p.avar_TotaleAcconto) << regola;
        righe << RigheSpecchiettoVersamento(*p.objDatiVersamento) << regola;
        QByteArray testo;
        for (const QString& r : righe) testo += r.toUtf8() + "\r\n";
        // Through the checked writer: a full disk is named as the cause, and nothing is
        // paged (or the book marked printed) from a cut body.
        corpo->close();
        QString errore;
        if (!ScritturaFile::Scrivi(corpo->fileName(), testo, &errore))
            throw RuntimeError(err::PathFileAccessError, errore);

        // Without the company object the eleven values stay unset, and the heading lines are still
        // built from them.
        Variant dati[11];
        if (p.objAnagraficaAzienda)
            p.objAnagraficaAzienda->GetDatiFiscaliAzienda(dati[0], dati[1], dati[2], dati[3], dati[4], dati[5], dati[6],
                                                          dati[7], dati[8], dati[9], dati[10]);
        const QStringList azienda = mcs::RigheAziendaStampa(dati);
        const QString uguali(131, QLatin1Char('='));
        mcs::ImpaginaFileStampa(corpo->fileName(), pagine->fileName(), p.avar_RighePagina, QString(), QString(),
                                QString(26, QLatin1Char(' ')) + QStringLiteral("ANNOTAZIONE ACCONTO I.V.A. ANNO ") +
                                    vb::AsTrimmedText(p.avar_Anno),
                                uguali, azienda[0], azienda[1], uguali,
                                mcs::RigaElaboratoPresso(vb::AsTrimmedText(p.AzRagSoc), vb::AsTrimmedText(p.AzParIva)), QString(), Variant(true));
        const QString nomeFile = vb::AsText(p.nomeFile);
        // Filled in by the numbering step with the page reached, and needed again when the book's
        // number is stored.
        qint32 contatore = 0;
        if (p.avar_NumerazionePagine) {
            NumeraStampaLiquidazione(pagine->fileName(), nomeFile, *p.objNumerazioneFogli, p.TipoRegLiquidazione,
                                     p.NumRegLiquidazione, p.avar_Anno, p.avar_RighePagina, p.clientID, p.hWnd,
                                     contatore);
        } else {
            // The older file stays until the new one is whole; the cause is named.
            QString errore;
            if (!ScritturaFile::Copia(pagine->fileName(), nomeFile, &errore))
                throw RuntimeError(err::PathFileAccessError, errore);
        }

        // Begun only after the print file is written, so the locks aren't held during paging and
        // an error up to this point has nothing to roll back.
        cn->BeginTrans();
        transazione = true;
        // The second reading takes the lock. If another workstation moved the book since the first
        // one, the page numbers just printed no longer follow from it, so the run ends before any
        // row is written.
        if (libro && ImprontaLibro(p.TipoRegLiquidazione, p.NumRegLiquidazione, p.avar_Anno, true) != improntaLibro) {
            cn->RollbackTrans();
            // Cleared at once, so that an error raised after this point doesn't lead the handler
            // to roll back a second time.
            transazione = false;
            mcs::MousePointerDefault();
            Beep();
            MsgBox(QStringLiteral("La numerazione dei fogli del registro è stata modificata da un'altra postazione "
                                  "durante la stampa: nulla è stato aggiornato, ripetere la stampa dell'acconto."),
                   vbExclamation, titolo);
            return false;
        }
        // A trial print stores neither the payment row nor a page number.
        if (bollato) {
            const DatiVersamento& dv = *p.objDatiVersamento;
            LiquidazioneIva riga;
            const Variant z{Currency()};
            // An advance has only a total, so the other amounts of the row are set to zero and not
            // left unset.
            for (Variant* v :
                 {&riga.TotaleIVADebito, &riga.TotaleIVACredito, &riga.UlterioriDetrazioni1, &riga.UlterioriDetrazioni2,
                  &riga.CreditoUsato, &riga.ImportoCompensato, &riga.CreditoIVA, &riga.Interessi, &riga.RimborsoArt38Bis,
                  &riga.CompensazioneArt38Bis, &riga.OperazioniAttive, &riga.OperazioniAttiveIntra,
                  &riga.OperazioniPassive, &riga.OperazioniPassiveIntra, &riga.ImponibileOroArgento, &riga.IVAOroArgento,
                  &riga.IVADebitoPeriodo, &riga.IVACreditoPeriodo, &riga.VariazioniImpostaDebito,
                  &riga.VariazioniImpostaCredito, &riga.IVANonVersata, &riga.IVAVersataEccesso,
                  &riga.DebitoInferioreMinimo, &riga.CreditoPeriodoPrecedente, &riga.IVADovuta, &riga.IVACredito,
                  &riga.CreditiSpeciali, &riga.AccontoVersato, &riga.ImportoDaVersare, &riga.ImportoVersato})
                *v = z;
            // The advance shares the table of the settlements. Their months go from 1 to 12, with
            // 13 for the year, so 14 keeps its row apart from them.
            riga.MeseVersamento = Variant(QStringLiteral("14"));
            // The amount was read at the top of the function, so a malformed text has stopped the
            // run before any file was made.
            riga.Importo_versato = Variant(totale);
            riga.CodiceAziendaVersam = Variant(dv.CodiceAzienda());
            riga.CodiceDipendenzaVersam = Variant(dv.CodiceDipendenzaVersam());
            riga.DataVersamento = Variant(dv.DataVersamento());
            riga.TipoVersamento = LetteraVersamento(&dv);
            bool annulla = false;
            p.objProgressiviIVA->SalvaRecord_LiquidazioneIva(riga, p.clientID, p.hWnd, annulla);
            if (p.avar_NumerazionePagine) {
                QString tipoStampa, tipoRegistro;
                LibroLiquidazione(p.TipoRegLiquidazione, tipoStampa, tipoRegistro);
                // The year is passed both as year and as series, the pair by which ImprontaLibro
                // looks the row up.
                if (!tipoStampa.isEmpty())
                    p.objNumerazioneFogli->SalvaUltimoNumero(Variant(tipoStampa), Variant(tipoRegistro),
                                                             p.NumRegLiquidazione, p.avar_Anno, p.avar_Anno,
                                                             Variant(contatore), p.clientID, p.hWnd);
            }
        }
        return true;
    } catch (const std::exception& e) {
        // The flag tells whether a transaction is open. An error in the rollback itself is
        // swallowed, so that the user is shown the one that caused it.
        if (transazione) {
            try {
                cn->RollbackTrans();
            } catch (const std::exception&) {
            }
        }
        // A RuntimeError brings its own number and description; another exception is shown with
        // number 0 and its text. Either way the caller gets false and no exception.
        const auto* errore = dynamic_cast<const RuntimeError*>(&e);
        mcs::MousePointerDefault();
        MsgBox(QStringLiteral("Errore non gestito. ") + QString::number(errore ? errore->Number() : 0) +
                   QLatin1Char(' ') + (errore ? errore->Description() : QString::fromUtf8(e.what())),
               vbExclamation, titolo);
        return false;
    }
}

} // namespace ravo
