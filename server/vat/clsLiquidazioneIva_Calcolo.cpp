// clsLiquidazioneIva: the settlement box that closes the trial settlement print:
// the balance of the period (or of the year) worked out line by line from the
// summary totals, the run totals, the caller's amounts and the company's
// carry-overs, then the debt below the minimum, the amount to pay with its
// increase and offset, and the export plafond.
//
// Every amount that enters the balance is rounded to the account currency's
// decimals where it is formed, so the printed lines add up to the printed balance
// and the minimum is compared with the amount printed.
#include "clsLiquidazioneIva.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "vat/clsProgressiviIva.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// The box is laid out in fixed columns: 37 blanks, a 33 character label, 4 blanks and an 18
// character amount, so amounts end at column 92 and the sign at column 94. A new label must keep
// these widths or its amount falls out of line.
QString Blank(int n) { return QString(n, QLatin1Char(' ')); }
Currency Cur(const Variant& v) { return mcs::ConvertiInCurrency(v); }
// An amount rounded to the account currency's decimals.
Currency Arrotonda(const Currency& c) { return mcs::ArrotondaImporto(Variant(c)); }
QString Dx(const Currency& c, int larghezza) {
    return mcs::AllineaImportoADestra(mcs::FormattaImporto(Variant(c)), larghezza);
}

// kR1 frames the box, kR2 covers the amount and sign columns only (76 to 94) and is written before
// a total, kR3 spans the page and separates the notes below.
const QString kR1 = Blank(36) + QString(63, QLatin1Char('-'));
const QString kR2 = Blank(75) + QString(19, QLatin1Char('-'));
const QString kR3 = Blank(5) + QString(126, QLatin1Char('-'));

// The sign is only text after the amount. It changes no figure, so it has to agree with the sign
// the amount has in the balance formula.
QString Riga(const char* etichetta, const Currency& importo, const char* segno = "") {
    return Blank(37) + QString::fromUtf8(etichetta) + Blank(4) + Dx(importo, 18) + QString::fromUtf8(segno);
}
// A memo line: its amount takes no part in the balance.
QString Promemoria(const char* etichetta, const Currency& importo) {
    // The label brings its own spacing and the opening parenthesis (33 + 3 + 1 characters), which
    // puts the amount in the same columns as the lines of Riga.
    return Blank(37) + QString::fromUtf8(etichetta) + Dx(importo, 18) + QStringLiteral(" )");
}

} // namespace

// Writes to the settlement print in progress, so it stops with error 91 when no print file is
// open.
void clsLiquidazioneIva::ScriviSpecchiettoVersamento(const DatiVersamento& objDatiVersamento) {
    if (!m_file2) throw RuntimeError(91, QStringLiteral("Nessuna stampa di liquidazione in corso"));
    for (const QString& riga : RigheSpecchiettoVersamento(objDatiVersamento)) Scrivi2(riga);
}

// Returns the lines instead of writing them, because AccontoIva puts the same lines in a body of
// its own, with no settlement print open.
QStringList clsLiquidazioneIva::RigheSpecchiettoVersamento(const DatiVersamento& objDatiVersamento) {
    const std::pair<const char*, QString> righe[] = {
        {"Cod. Azienda di Credito (o ABI).:", objDatiVersamento.CodiceAzienda()},
        {"Descrizione Azienda di Credito..:", objDatiVersamento.DescrizioneAzienda()},
        {"Codice Dipendenza (o CAB).......:", objDatiVersamento.CodiceDipendenzaVersam()},
        {"Descrizione Dipendenza .........:", objDatiVersamento.DescrizioneDipendenza()},
        {"Localita' Dipendenza ...........:", objDatiVersamento.Località()},
        {"Provincia Dipendenza ...........:", objDatiVersamento.Provincia()},
        {"Data Versamento ................:", objDatiVersamento.DataVersamento()},
    };
    QStringList out;
    // A line is produced for an empty value too, so the block keeps its seven lines.
    for (const auto& [etichetta, valore] : righe) out << Blank(37) + QString::fromUtf8(etichetta) + Blank(4) + valore;
    return out;
}

// Months 1 to 12 are settled as a period and 13 as the year; with another value it returns before
// it prints or resets anything. Riepilogo and the run totals must be complete before the call.
// Results go to Quantita, which FaseFinale stores. The offset and the art. 38 bis amounts may be
// changed in p itself, and FaseFinale reads them from there afterwards.
void clsLiquidazioneIva::CalcoloLiquidazione(ParametriLiquidazioneSimulazione& p) {
    const int mese = int(mcs::ConvertiInCurrency(p.avar_Mese).toDouble());
    if (mese < 1 || mese > 13) return;
    if (!p.objProgressiviIVA) throw RuntimeError(91, QStringLiteral("Variabile oggetto non impostata"));
    clsProgressiviIva& progressivi = *p.objProgressiviIVA;
    const bool annuale = mese == 13;
    // Cleared here and filled only at the end, so a run that throws midway leaves zeros and not
    // the figures of an earlier run.
    Quantita = {};

    const TotaliRiepilogo& t = Riepilogo;
    // Each addend is rounded before the sum. With two decimals, 10.004 and 10.004 give 10.00 +
    // 10.00 = 20.00, where rounding the sum would give 20.01 under two printed amounts of 10.00.
    const Currency ivaVendite = Arrotonda(t.ImpostaIncassi) + Arrotonda(t.ImpostaFattureEmesse);
    const Currency ivaVenditeSP = Arrotonda(t.ImpostaIncassiSP) + Arrotonda(t.ImpostaFattureEmesseSP);
    const Currency ivaRicevute = Arrotonda(t.ImpostaFattureRicevute);
    const Currency ivaAcquistiSP = Arrotonda(t.ImpostaFattureRicevuteSP);
    const Currency percForfSemp = Cur(PercForfSemp);
    // A percentage of zero or less leaves the ordinary method, sales VAT minus deductible VAT.
    const bool forfetaria = percForfSemp > Currency();
    const bool prorata = vb::AsTrimmedText(p.GestioneProrataIVA) == QLatin1String("1");
    const double percProrata = mcs::ConvertiInDouble(p.PercentualeProrata);
    const Currency determinazione = mcs::PercentualeImporto(ivaVendite, percForfSemp.toDouble());
    const Currency debitoCreditoForfetario = Cur(p.DebitoCreditoForfetario);
    const Currency detrazione1 = Cur(p.Detrazione1), detrazione2 = Cur(p.Detrazione2);
    const Currency zero;

    Currency acconto;
    // The advance counts only in month 12 and in the yearly run; in other months it stays zero. A
    // negative amount is raised to zero, so it can't increase the debt.
    if (annuale || mese == 12) acconto = std::max(Cur(progressivi.GetAccontoIvaVersato()), zero);
    Currency creditoPrecedente, debitoPrecedente;
    if (!annuale) {
        // The carry-over has one signed field: positive is a credit, negative a debt that stayed
        // under the minimum. With -20 the previous credit gets 0 from it and the previous debt
        // becomes 20. The annual and infra-annual credits are added to the credit side in either
        // case.
        const Currency perPrec = Cur(CodIvaPerPrec);
        creditoPrecedente = (perPrec >= zero ? perPrec : zero) + p.ImportoCreditoAnnuale + Cur(p.CreditoIVAInfrannualeUsato);
        debitoPrecedente = perPrec < zero ? -perPrec : zero;
    }
    Currency versataConInteressi, creditoTrasferito, interessi;
    // These three stay zero in a periodic run, whose formula doesn't use them.
    if (annuale) {
        versataConInteressi = progressivi.GetIvaVersataConInteressi();
        creditoTrasferito = progressivi.GetCreditoIvaDaDichAnnualeTrasf();
        interessi = progressivi.GetInteressiVersati();
    }

    // Sales, purchases and the determination.
    Currency ivaDetraibile = ivaRicevute;
    Scrivi2(kR1);
    // With the flat-rate method the determination takes the place of sales minus purchases. The
    // sales total is therefore printed without a sign, and no deductible VAT line follows.
    if (forfetaria) {
        Scrivi2(Riga("Totale  IVA  vendite ...........:", ivaVendite));
        Scrivi2(Blank(37) + QStringLiteral("Determinaz. forfetaria ") +
                mcs::AllineaADestra(mcs::FormattaNumero(Variant(percForfSemp), Variant(2)), 6) + QStringLiteral(" %.:    ") +
                Dx(determinazione, 18) + QStringLiteral(" +"));
        Scrivi2(Riga("Totale  IVA  Vend. Split Payment:", ivaVenditeSP, " -"));
        Scrivi2(kR2);
        Scrivi2(Riga("Totale  IVA  Dovuta ............:", determinazione - ivaVenditeSP, " +"));
    } else {
        Scrivi2(Riga("Totale  IVA  Vendite ...........:", ivaVendite, " +"));
        Scrivi2(Riga("Totale  IVA  Vend. Split Payment:", ivaVenditeSP, " -"));
        Scrivi2(kR2);
        Scrivi2(Riga("Totale  IVA  Dovuta ............:", ivaVendite - ivaVenditeSP, " +"));
        if (TotaleIvaDifferitaVendite != zero)
            Scrivi2(Promemoria("Totale  IVA ad esig. diff. vend.:   (", TotaleIvaDifferitaVendite));
        if (TotaleIvaDifferitaAcquisti != zero)
            Scrivi2(Promemoria("Totale  IVA ad esig. diff. acqu.:   (", TotaleIvaDifferitaAcquisti));
        // Pro-rata replaces the deductible amount before both the balance and Quantita use it:
        // 1,000 at 80 % leaves 800. Its two working lines use amounts 16 wide, ending two columns
        // before those that count; the line after them carries the deduction.
        if (prorata) {
            ivaDetraibile = mcs::PercentualeImporto(ivaRicevute, percProrata);
            Scrivi2(Blank(37) + QStringLiteral("IVA Detraibile su acquisti .....:") + Blank(4) + Dx(ivaRicevute, 16) +
                    QStringLiteral(" +"));
            Scrivi2(Blank(37) + mcs::AllineaASinistra(mcs::FormattaNumero(Variant(percProrata), Variant(2)), 6) +
                    QStringLiteral(" % IVA detr. (PRORATA)....:    ") + Dx(ivaDetraibile, 16));
        }
        Scrivi2(Riga("Totale  IVA  Detraibile ........:", ivaDetraibile, " -"));
    }

    Currency saldo;
    if (!annuale) {
        // For example, sales 1,000, split payment 100, deductible 600, split payment on purchases
        // 50 and previous credit 200 give 1,000 - 100 - 600 + 50 - 200 = 150 of debt. A negative
        // result is a credit. The previous debt is added because it was carried forward unpaid.
        saldo = (forfetaria ? determinazione - ivaVenditeSP + debitoCreditoForfetario
                            : ivaVendite - ivaVenditeSP - ivaDetraibile + ivaAcquistiSP) +
                p.ImportoTrasferito - creditoPrecedente - detrazione1 - detrazione2 - acconto + debitoPrecedente;
        // The three arrays run in parallel, one position for each further deduction. Percentage
        // and base are only printed: the deduction is taken as the caller gave it and is already
        // in the balance, so a zero one can be skipped.
        const Variant* percentuali[] = {&p.PercentualeDetrazione1, &p.PercentualeDetrazione2};
        const Variant* basi[] = {&p.BaseDetrazione1, &p.BaseDetrazione2};
        const Currency detrazioni[] = {detrazione1, detrazione2};
        for (int k = 0; k < 2; ++k) {
            if (detrazioni[k] == zero) continue;
            Scrivi2(Blank(37) + QStringLiteral("Ulteriore detrazione IVA ........"));
            Scrivi2(Blank(37) + mcs::AllineaASinistra(mcs::FormattaNumero(*percentuali[k], Variant(2)), 6) +
                    QStringLiteral("% su   ") + Dx(Cur(*basi[k]), 18) + QStringLiteral(" :    ") + Dx(detrazioni[k], 18) +
                    QStringLiteral(" -"));
        }
        if (p.ImportoTrasferito != zero)
            Scrivi2(Riga("Cred. IVA da dichiar. ann. trasf.", p.ImportoTrasferito, " +"));
        Scrivi2(Riga("Credito Precedente .............:", creditoPrecedente, " -"));
        Scrivi2(Riga("Debito Artt. 27 e 33 DPR 633/72.:", debitoPrecedente, " +"));
        if (debitoCreditoForfetario > zero)
            Scrivi2(Riga("Ulteriore IVA debito ...........:", debitoCreditoForfetario, " +"));
        else if (debitoCreditoForfetario < zero)
            Scrivi2(Riga("Ulteriore IVA credito ..........:", debitoCreditoForfetario, " -"));
        if (acconto != zero) Scrivi2(Riga("Acconto versato ................:", acconto));
    } else {
        // The yearly balance uses the year's sums and not the period's carry-overs. The amount
        // paid is subtracted with its interest and the interest is added back: 1,010 paid with 10
        // of interest lowers the balance by 1,000.
        saldo = (forfetaria ? determinazione - ivaVenditeSP + debitoCreditoForfetario
                            : ivaVendite - ivaVenditeSP - ivaDetraibile + ivaAcquistiSP) +
                creditoTrasferito - Cur(CreditoIVAInizioAnnoUt) - acconto - versataConInteressi + interessi;
        if (creditoTrasferito > zero) Scrivi2(Riga("Cred. IVA da dichiar. ann. trasf.", creditoTrasferito, " +"));
        else if (creditoTrasferito < zero) Scrivi2(Riga("Cred. IVA da dichiar. ann. trasf.", creditoTrasferito, " -"));
        Scrivi2(Riga("Credito Inizio Anno ............:", Cur(CreditoIVAInizioAnnoUt), " -"));
        Scrivi2(Riga("Acconto versato ................:", acconto, " -"));
        if (interessi != zero) Scrivi2(Riga("Interessi precedenti liquidazioni", interessi, " +"));
        Scrivi2(Riga("IVA Versata/Compensata nell'anno:", versataConInteressi, versataConInteressi >= zero ? " -" : " +"));
    }
    Scrivi2(kR2);
    // A credit is printed without its minus sign, as the label already tells it apart; a balance
    // of exactly zero is printed as a debt of zero.
    Scrivi2(saldo < zero ? Riga("IVA  A  CREDITO ................:", -saldo) : Riga("IVA  A  DEBITO .................:", saldo));

    // The infra-annual credit (art. 38 bis) asked back or kept for offsets.
    const Currency rimborso = annuale ? progressivi.GetSommaDiRimborsoArt38Bis() : Cur(p.RimborsoArt38Bis);
    // The yearly run takes both amounts from the progressives, a periodic run from the caller.
    const Currency compensazione = annuale ? progressivi.GetSommaDiCompensazioneArt38Bis() : Cur(p.CompensazioneArt38Bis);
    const bool art38 = rimborso > zero || compensazione > zero;
    // The notice only informs: the calculation goes on after it.
    const auto avviso38bis = [] {
        mcs::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Attenzione l'importo totale indicato per il credito IVA infrannuale articolo 38 bis non è "
                              "coerente con gli importi risultanti in liquidazione, se si eseguendo la stampa su 'Bollato' "
                              "occorre riallineare manualmente i progressivi di credito IVA memorizzati automaticamente "
                              "dalla procedura."),
               vbExclamation, QStringLiteral("Liquidazione IVA"));
    };
    // Amounts asked back or kept for offsets use up the credit, so they are added to the negative
    // balance: -500 with 200 and 100 leaves -200, printed as a residual credit of 200. If they
    // reach or exceed the credit, as 300 and 200 do here, no residual is printed and a periodic
    // run shows the notice.
    if (saldo < zero) {
        if (rimborso > zero) {
            Scrivi2(Riga("Cred.art.38bis chiesto a rimborso", rimborso, " -"));
            saldo += rimborso;
        }
        if (compensazione > zero) {
            Scrivi2(Riga("Cred.art.38bis da usare x compen.", compensazione, " -"));
            saldo += compensazione;
        }
        if (art38) {
            if (saldo < zero) Scrivi2(Riga("IVA  A  CREDITO RESIDUA.........:", -saldo));
            else if (!annuale) avviso38bis();
        }
    } else if (annuale) {
        // In the yearly run with no credit the two amounts are added to the debt: 100 with a
        // refund of 40 becomes 140.
        if (rimborso > zero) {
            Scrivi2(Riga("Cred.art.38bis chiesto a rimborso", rimborso, " +"));
            saldo += rimborso;
        }
        if (compensazione > zero) {
            Scrivi2(Riga("Cred.art.38bis da usare x compen.", compensazione, " +"));
            saldo += compensazione;
        }
    } else {
        // A period without a credit has nothing to ask back. The amounts are shown but leave the
        // balance alone, and they are set to zero in p so that FaseFinale stores zero in the
        // month's row.
        if (art38) avviso38bis();
        if (rimborso > zero) {
            Scrivi2(Riga("Cred.art.38bis chiesto a rimborso", rimborso, " +"));
            p.RimborsoArt38Bis = Variant(qint16(0));
        }
        if (compensazione > zero) {
            Scrivi2(Riga("Cred.art.38bis da usare x compen.", compensazione, " +"));
            p.CompensazioneArt38Bis = Variant(qint16(0));
        }
    }

    // The debt below the minimum is carried to the next period.
    Currency sottoMinimo;
    if (!annuale) {
        // The limit itself counts as under the minimum: with a limit of 100, a debt of 100.00 is
        // carried and one of 100.01 is paid. The balance is not cleared; FaseFinale tells the two
        // cases apart by the amount under the minimum.
        if (saldo > zero && saldo <= Cur(ImportoMinLiqIva)) sottoMinimo = saldo;
        Scrivi2(Riga("IMPOSTA Artt. 27 e 33 DPR 633/72:", sottoMinimo));
    }
    Scrivi2(kR3);
    // The final print leaves out the reminder to post the apportioned VAT.
    const bool bollato = m_bollata && vb::AsTrimmedText(m_bollata->avar_ProvaBollato) == QLatin1String("B");
    if (TotaleIvaVentilazione != zero && !bollato) {
        const QString importo = modFWRavo::Simbolo_valuta_conto + Dx(TotaleIvaVentilazione, 15);
        Scrivi2(Blank(5) +
                (annuale ? QStringLiteral("N.B. L' importo totale annuale stornato dai ricavi ventilazione al conto IVA "
                                          "corrispondente deve essere di ") + importo
                         : QStringLiteral("N.B. Effettuare registrazione in Prima Nota stornando ricavi ventilazione per ") +
                               importo + QStringLiteral(" al conto IVA corrispondente!")));
        Scrivi2(kR3);
    }

    Currency maggiorazione;
    // In a yearly run the amount under the minimum is still zero, so any debt enters here.
    if (saldo > zero && sottoMinimo <= zero) {
        if (p.objDatiVersamento && p.objDatiVersamento->StampaDatiVersamento())
            ScriviSpecchiettoVersamento(*p.objDatiVersamento);
        Scrivi2(Riga("Importo da Versare .............:", saldo));
        // The surcharge is the quarterly filers' own: the payment data hand it back
        // for a monthly settlement too (the dialog only hides it).
        const bool trimestrale = vb::AsTrimmedText(p.avar_RegimeIva).trimmed() == QLatin1String("T");
        const double perc = p.objDatiVersamento && trimestrale ? p.objDatiVersamento->PercMaggiorazioneTrim() : 0.0;
        if (perc != 0) {
            // The surcharge becomes part of the balance: 1 % on 1,000 gives 10 and a balance of
            // 1,010. It is also kept apart, because FaseFinale needs the balance without it for
            // month 12.
            maggiorazione = mcs::PercentualeImporto(saldo, perc);
            saldo += maggiorazione;
            Scrivi2(Blank(37) + QStringLiteral("Maggiorazione del ") +
                    mcs::AllineaADestra(vb::Format(Variant(perc), QStringLiteral("##0.00")), 6) +
                    QStringLiteral(" % .....:    ") + Dx(maggiorazione, 18));
            Scrivi2(Riga("Importo da Versare Maggiorato ..:", saldo));
        }
        // A negative offset is no offset.
        if (p.ImportoCompensatoDL241 > zero) {
            // The offset can't exceed the debt: 1,200 against 1,010 becomes 1,010 and the net is
            // zero. The cap is written back to p because FaseFinale adds this amount to the stored
            // total of offsets. The balance itself is not reduced by it.
            if (p.ImportoCompensatoDL241 > saldo) p.ImportoCompensatoDL241 = saldo;
            Scrivi2(Riga("Importo compensato D.Lgs 241/97.:", p.ImportoCompensatoDL241));
            Scrivi2(kR2);
            Scrivi2(Riga("Importo da versare al netto comp:", saldo - p.ImportoCompensatoDL241));
        }
    }

    // The export plafond.
    const Currency disponibile = Cur(annuale ? PlafondIvaIniziale : PlafondIvaResiduo);
    // The plafond left is carried as it is, an overrun as a negative amount, whatever
    // the starting plafond; only the print shows 0 with its warning.
    const Currency residuo = disponibile - PlafondUtilizzato;
    // Only the printing depends on a positive starting amount; the amount left has been worked out
    // before and is handed on regardless.
    if (disponibile > zero) {
        Scrivi2(kR1);
        Scrivi2(Riga(annuale ? "Plafond Iniziale ...............:" : "Plafond Precedente .............:", disponibile, " +"));
        Scrivi2(Riga("Plafond Utilizzato .............:", PlafondUtilizzato, " -"));
        // Shown as a detail in parentheses; it takes no part in the amount left.
        if (PlafondAnniPrecedenti != zero)
            Scrivi2(Blank(37) + QStringLiteral("(plafond competenza anni preced.:") + Blank(4) +
                    Dx(PlafondAnniPrecedenti, 18) + QLatin1Char(')'));
        Scrivi2(kR2);
        Scrivi2(Riga("Plafond Residuo ................:", std::max(residuo, zero)));
        if (residuo < zero)
            Scrivi2(Blank(30) +
                    QStringLiteral("***  ATTENZIONE !!  Plafond Utilizzato superiore alla disponibilita' !! ***"));
        Scrivi2(kR1);
    }

    // This balance includes the surcharge and the art. 38 bis amounts that were applied, but not
    // the offset. A credit is negative.
    Quantita.SaldoLiquidazione = saldo;
    Quantita.DebitoSottoMinimo = sottoMinimo;
    Quantita.MaggiorazioneTrimestrale = maggiorazione;
    Quantita.CreditoPrecedente = creditoPrecedente;
    Quantita.DebitoMinimoPrecedente = debitoPrecedente;
    Quantita.TotaleIvaVendite = ivaVendite;
    Quantita.TotaleIvaSplitPayment = ivaVenditeSP;
    Quantita.IvaDetraibile = ivaDetraibile;
    Quantita.AccontoDaDetrarre = acconto;
    Quantita.PlafondResiduoNuovo = residuo;
}

} // namespace ravo
