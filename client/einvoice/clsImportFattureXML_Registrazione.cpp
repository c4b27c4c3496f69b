// The steps the ordinary and the reverse-charge imports take alike on their way to
// the registrations: the cost groups of the lines, the posting date and the rows.
#include "einvoice/clsImportFattureXML.h"
#include "einvoice/ImportFEComune.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "duedates/clsElaboraFatture.h"
#include "setup/clsProgrNumerazione.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsTrascodifiche.h"
#include <algorithm>

namespace ravo {

using importfe::DataDa;
using importfe::Importo8;

// Tells whether GruppiCosti would have at least one code to look up. Both the sottoconti switch
// and objTrascodifiche must be set; lines of type AC and lines without a code do not count, since
// GruppiCosti never looks those up. The two conditions have to stay in step with the ones used
// there. An empty list gives false.
bool clsImportFattureXML::LeggeTrascodifiche(const ServiziImportFE& s, const std::vector<LineaLetta>& linee) {
    if (!s.sottocontiControparteTmp || !s.objTrascodifiche) return false;
    return std::any_of(linee.begin(), linee.end(), [](const LineaLetta& l) {
        return l.tipoCessione != QLatin1String("AC") && !l.codice.isEmpty();
    });
}

// Sums the line amounts by cost account into gruppi, in order of first appearance, and the AC
// lines into accessori. False means the document cannot go on. A refusal before the window leaves
// both outputs untouched, while a missing account found in the last loop leaves them partly
// filled, so they are usable only when the result is true. A non-null contropartitaLetta spares
// the read of the supplier's account.
bool clsImportFattureXML::GruppiCosti(const ServiziImportFE& s, const std::vector<LineaLetta>& linee,
                                      const QString& codiceFornitore, const QString& ragioneSociale,
                                      const QString& documento, std::vector<std::pair<QString, Importo8>>& gruppi,
                                      Importo8& accessori, LogImportFE& log, const QString* contropartitaLetta,
                                      const std::function<bool()>& primaDellaFinestra) {
    const bool trascodifica = s.sottocontiControparteTmp && s.objTrascodifiche;
    // Dereferences objTrascodifiche unchecked, so it may be called only where trascodifica is
    // true.
    const auto interno = [&](const QString& codice) {
        return s.objTrascodifiche->GetCodiceInterno(Variant(QStringLiteral("F")), Variant(codiceFornitore), Variant(0),
                                                    Variant(codice));
    };
    if (trascodifica) {
        // Holds each unmapped code once, in line order, for both the message and the window. The
        // contains test comes before the lookup, so a code already listed is not looked up again.
        QStringList senzaMappa;
        for (const LineaLetta& l : linee)
            if (l.tipoCessione != QLatin1String("AC") && !l.codice.isEmpty() && !senzaMappa.contains(l.codice) &&
                interno(l.codice).isEmpty())
                senzaMappa << l.codice;
        // A document made again shows the window no more while the user's answers to it
        // hold: the same supplier, no code unmapped but those the user left so.
        const RisposteDocumento& r = m_risposte;
        // Example: the window left A empty and gave B an account. If only A is unmapped now, the
        // answer holds and the window stays shut. If a new code C is unmapped too, or B has lost
        // its account, or the supplier differs, it opens again. With m_rifacimento at 0 earlier
        // answers never count.
        const bool risposta =
            m_rifacimento > 0 && r.finestra && r.fornitoreFinestra == codiceFornitore &&
            std::all_of(senzaMappa.begin(), senzaMappa.end(), [&](const QString& c) {
                const auto it = r.codiciFinestra.constFind(c);
                return it != r.codiciFinestra.cend() && it->isEmpty();
            });
        if (!senzaMappa.isEmpty() && s.finestraTrascodifiche && !risposta) {
            // The caller's hook runs first and may stop the document. Then PuoChiedere decides
            // whether a window may be opened at all, as it may not be with a transaction open.
            // Both must pass before the window is shown.
            if (primaDellaFinestra && !primaDellaFinestra()) return false;
            if (!PuoChiedere(QStringLiteral("- Elaborazione annullata, la fattura n. %1 ha codici senza trascodifica "
                                            "(%2): con una transazione aperta non è possibile aprire la finestra delle "
                                            "trascodifiche.")
                                 .arg(documento, senzaMappa.join(QStringLiteral(", "))),
                             log))
                return false;
            s.finestraTrascodifiche(codiceFornitore, ragioneSociale, senzaMappa);
            contropartitaLetta = nullptr;   // read after the window
            m_risposte.finestra = true;
            m_risposte.fornitoreFinestra = codiceFornitore;
            m_risposte.codiciFinestra.clear();
            // Each code shown starts with an empty answer. The loop over the lines below fills in
            // the account found after the window, so an entry still empty at the end means the
            // user left that code unmapped.
            for (const QString& c : senzaMappa) m_risposte.codiciFinestra.insert(c, QString());
        }
    }
    const QString contropartita =
        contropartitaLetta ? *contropartitaLetta
                           : vb::AsText(s.objClientiFornitori->GetContropartitaCostoRicavo(Variant(QStringLiteral("F")),
                                                                                         Variant(codiceFornitore)));
    gruppi.clear();
    accessori = 0;
    for (const LineaLetta& l : linee) {
        if (l.tipoCessione == QLatin1String("AC")) {
            // Accessory amounts get no account here: they are only totalled, and no missing
            // account on them can refuse the document.
            accessori += l.importo;
            continue;
        }
        QString conto;
        if (trascodifica && !l.codice.isEmpty()) {
            // Looked up again rather than kept from the first pass, because the window may have
            // added a mapping in between.
            conto = interno(l.codice);
            // What the window left for a code it showed: the user's answer.
            if (const auto it = m_risposte.codiciFinestra.find(l.codice);
                it != m_risposte.codiciFinestra.end() && m_risposte.fornitoreFinestra == codiceFornitore)
                *it = conto;
        } else {
            // Trimmed so that an account made only of blanks counts as missing and gives way to
            // the standard costs account on the next step.
            conto = contropartita.trimmed();
        }
        if (conto.isEmpty()) conto = s.avar_CostiStandard;
        if (conto.trimmed().isEmpty()) {
            // Dropping such an amount would store an unbalanced registration.
            log.Riga(QStringLiteral("- Impossibile elaborare la fattura n. %1, non è stato indicato il sottoconto dei "
                                    "costi standard.")
                         .arg(documento));
            return false;
        }
        // Accounts match by exact text. Example: 100 on a code mapped to X, 20 without a code
        // where the supplier's account is also X, and 50 of type AC give one group X with 120 and
        // accessori 50.
        auto it = std::find_if(gruppi.begin(), gruppi.end(), [&](const auto& g) { return g.first == conto; });
        if (it == gruppi.end()) gruppi.emplace_back(conto, l.importo);
        else it->second += l.importo;
    }
    return true;
}

// Gives the latest of the requested date, the date of the last protocol and the document date.
// Each postponement adds a line to righe instead of writing to the log, so the caller decides what
// to do with the messages. A non-null ultimaLetta replaces the read of the last date.
QDate clsImportFattureXML::DataRegistrazione(const ServiziImportFE& s, const QDate& richiesta,
                                             const QDate& dataDocumento, const QString& tipoRegistro,
                                             const QString& registro, const QString& documento, QStringList& righe,
                                             const QString* ultimaLetta) {
    QDate data = richiesta;
    const QDate ultima = DataDa(ultimaLetta ? *ultimaLetta
                                            : s.objProgrNumerazione->GetDataUltimoDocumento(
                                                  Variant(tipoRegistro), Variant(registro), Variant(QString())));
    const auto breve = [](const QDate& g) { return g.toString(QStringLiteral("dd/MM/yy")); };
    // An invalid date, as when no earlier document gives one, sets no limit.
    if (ultima.isValid() && ultima > data) {
        righe << QStringLiteral("- Per la fattura n. %1 è stata posticipata la data di contabilizzazione al %2 in "
                                "quanto la data richiesta (%3) risultava antecedente alla data dell'ultimo protocollo "
                                "inserito (%2)")
                     .arg(documento, breve(ultima), breve(data));
        data = ultima;
    }
    // Compared with the date as already moved. Example: requested 10/03, last protocol 12/03,
    // document 15/03: the date goes to 12/03, then to 15/03, and the second message shows 12/03 as
    // the requested date.
    if (dataDocumento > data) {
        righe << QStringLiteral("- Per la fattura n. %1 è stata posticipata la data di contabilizzazione al %2 in "
                                "quanto la data richiesta (%3) risultava antecedente alla data del documento (%2)")
                     .arg(documento, breve(dataDocumento), breve(data));
        data = dataDocumento;
    }
    return data;
}

// Builds an ordinary row from the registration's shared data and changes g: each call takes the
// next row number, so the order of the calls is the order of the rows.
RigaAutomaticaPrimaNota clsImportFattureXML::RigaContabile(RegistrazioneFE& g, const QString& lato, const QString& conto,
                                                           const QString& indicatore, const QString& codice,
                                                           const QString& descrizione, const Currency& importo) {
    RigaAutomaticaPrimaNota r;
    r.NumeroRegistrazioneTmp = g.numero;
    r.DataRegistrazioneTmp = r.DataCompetenzaTmp = Variant(g.data);
    r.TipoRigaIvaNormaleTmp = Variant(QString());
    r.NumRigaAVideoTmp = Variant(++g.righe);
    r.DareAvereTmp = Variant(lato);
    r.SottocontoTmp = Variant(conto);
    r.IndClienteFornitoreTmp = Variant(indicatore);
    r.CodClienteFornitoreTmp = Variant(codice);
    r.CodiceCausaleTmp = Variant(g.causale);
    r.DescrizioneSupplementareTmp = Variant(descrizione);
    r.ImportoMovimentoTmp = importo;
    // The VAT fields get neutral values here; RigaIva overwrites those that a VAT row needs.
    r.CodiceIvaTmp = Variant(QString());
    r.IndicatoreCliFor_IvaTmp = Variant(QString());
    r.CodiceCliFor_IvaTmp = Variant(QStringLiteral("0"));
    r.TipoRegistroIvaTmp = Variant(QStringLiteral("0"));
    r.NumRegistroIvaTmp = Variant(QStringLiteral("00"));
    r.DataDocumentoTmp = Variant(g.dataDocumento);
    r.SerieDocumentoTmp = Variant(g.serie);
    r.NumeroDocumentoTmp = g.numeroDocumento;
    r.ValutaTmp = Variant(QString());
    r.DecimaliValutaTmp = g.decimali;
    r.NumeroDiProtocolloTmp = g.protocollo;
    r.numeroDocumentoEstesoTmp = g.esteso;
    r.DataCompetenzaIvaTmp = Variant(QString());
    return r;
}

// Reuses RigaContabile for the common fields and then turns the row into a VAT one. The supplier
// or customer goes in the VAT fields only, which is why the ordinary ones are passed empty. The
// tax is the row's amount and the taxable base is kept beside it.
RigaAutomaticaPrimaNota clsImportFattureXML::RigaIva(RegistrazioneFE& g, const QString& lato, const QString& conto,
                                                     const Currency& imposta, const Currency& imponibile,
                                                     const QString& codiceIva, const QString& indicatore,
                                                     const QString& codice, const QString& tipoRegistro,
                                                     const QString& registro, const Currency& totale) {
    RigaAutomaticaPrimaNota r = RigaContabile(g, lato, conto, QString(), QString(), QString(), imposta);
    // Gives back the number RigaContabile took, since VAT rows are counted apart. Example: with
    // righe at 2 and righeIva at 0, righe goes to 3 and back to 2, and the row is numbered 1.
    // Without this the ordinary rows would have gaps.
    --g.righe;
    r.NumRigaAVideoTmp = Variant(++g.righeIva);
    r.TipoRigaIvaNormaleTmp = Variant(QStringLiteral("I"));
    r.imponibileTmp = imponibile;
    r.CodiceIvaTmp = Variant(codiceIva);
    r.IndicatoreCliFor_IvaTmp = Variant(indicatore);
    r.CodiceCliFor_IvaTmp = Variant(codice);
    r.TipoRegistroIvaTmp = Variant(tipoRegistro);
    r.NumRegistroIvaTmp = Variant(registro);
    r.TotaleDocumentoTmp = totale;
    return r;
}

void clsImportFattureXML::SalvaRiga(const ServiziImportFE& s, RigaAutomaticaPrimaNota& r, int& scritte,
                                    const Variant& clientID, qint32 hWnd) {
    // The hook is told the row's number before the write, so the count includes a row whose write
    // then fails. Without a hook scritte does not move.
    if (m_primaDellaRiga) m_primaDellaRiga(++scritte);
    s.objElaboraFatture->ScriviRecordPrimaNota(*s.objPrimaNota, *s.objCausaliContabili, r, clientID, hWnd, true);
}

// With a foreseen protocol the next number is worked out from it, 41 giving 42, and numerazione is
// not asked. Either way dataUltimo receives the date of the last protocol.
qint32 clsImportFattureXML::ProssimoProtocollo(clsProgrNumerazione& numerazione,
                                               const std::optional<LettureImportFE::ProtocolloScritto>& previsto,
                                               const QString& registro, QString& dataUltimo) {
    if (previsto) {
        dataUltimo = previsto->data.toString(QStringLiteral("dd/MM/yyyy"));
        return previsto->numero + 1;
    }
    return modComuniRavo::ConvertiInLong(numerazione.GetNumeroNuovoProtocollo(Variant(registro), &dataUltimo));
}

std::shared_ptr<std::optional<bool>> clsImportFattureXML::AccodaScadenzeDelDocumento(
    clsScadenze& scadenze, bool volo, const Variant& codiceFornitore, const Variant& dataDocumento,
    const Variant& serie, const Variant& numeroDocumento, const QString& fattura,
    const std::function<void(const QString&)>& rifiuto) {
    const Variant fo(QStringLiteral("FO"));
    // When the check is queued, a refusal arrives through rifiuto, so the result handed back
    // already says false: no due dates exist. Without volo, or if the check cannot be queued, the
    // question is queued as an ordinary one and its own result is returned.
    if (volo && scadenze.AccodaVerificaSenzaScadenze(fo, codiceFornitore, dataDocumento, serie, numeroDocumento, [rifiuto, fattura] {
            // Called when the flight's answer comes, after this returned: held by value.
            rifiuto(QStringLiteral("Le scadenze della fattura n. %1 sono state variate nel frattempo da un'altra "
                                   "postazione.")
                        .arg(fattura));
        }))
        return std::make_shared<std::optional<bool>>(false);
    return scadenze.AccodaEsisteDocumento(fo, codiceFornitore, dataDocumento, serie, numeroDocumento);
}

// Chooses between trying again, putting the document off and giving it up. Only a duplicate key
// leads to another try. It may also change tentativo, so the caller must go on with the value left
// here.
clsImportFattureXML::DopoErrore clsImportFattureXML::DopoErroreRegistrazione(const std::exception& e, bool conNuove,
                                                                             bool volo, bool inUnVolo, int& tentativo) {
    // Null for an exception that is not a database one: that gives Rinvio when conNuove is set and
    // NonRegistrata otherwise.
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    // Refused by what the journal foresaw (the numbers, a causal kept) or by a check.
    const bool rifiutata = dbe && dbe->Number() == db::dberr::DuplicateKey;
    if (conNuove) {
        // Example: a duplicate key in a flight is tried again at attempt 4; at attempt 5 it falls
        // through to the choice below.
        if (rifiutata && volo && inUnVolo && tentativo < 5) return DopoErrore::Riprova;
        // Not after a fault the user is told of (a connection lost, a wait cancelled, an
        // outcome unknown): nothing is stored then, and the document is imported again
        // as it stands.
        return dbe && dbe->Causa() != db::CausaErrore::Nessuna ? DopoErrore::NonRegistrata : DopoErrore::Rinvio;
    }
    if (rifiutata && volo && !inUnVolo) {
        // This retry is not held to the limit of five, and the counter is lowered so that it does
        // not weigh on later attempts.
        --tentativo;
        return DopoErrore::Riprova;
    }
    return rifiutata && tentativo < 5 ? DopoErrore::Riprova : DopoErrore::NonRegistrata;
}

} // namespace ravo
