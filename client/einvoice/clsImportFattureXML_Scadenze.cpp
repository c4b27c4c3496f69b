// The supplier due dates of an imported document, written inside the
// registration's transaction: the document key and each due date's number are
// taken there, after the counters' lock (on the server kind, with the COMMIT).
#include "einvoice/clsImportFattureXML.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"

namespace ravo {

QString clsImportFattureXML::ScriviScadenzeFornitore(const ServiziImportFE& s, const QString& codiceFornitore,
                                                     const QDate& dataDocumento, const QString& serie,
                                                     qint32 numeroDocumento, bool notaCredito,
                                                     const Currency& totaleNetto,
                                                     const std::vector<DettaglioPagamentoFE>& dettagli,
                                                     const Variant& numeroRegistrazione,
                                                     const QDate& dataRegistrazione, qint32 protocollo,
                                                     const Variant& clientID, qint32 hWnd,
                                                     const IntestazioneFE* intestazione,
                                                     const std::optional<bool>* esistenti) {
    const Variant fo(QStringLiteral("FO"));
    // Read in this transaction already (esistenti): none, nothing to look for.
    if (!esistenti || !esistenti->has_value() || **esistenti) {
        db::Recordset rs;
        if (s.objScadenze->LocalizzaRecordDocumento(rs, fo, Variant(codiceFornitore), Variant(dataDocumento),
                                                    Variant(serie), Variant(numeroDocumento), clientID, hWnd)) {
            rs.Close();
            s.objElaboraFatture->UpdateDatiRegistrazioneInScadenza(fo, Variant(codiceFornitore), Variant(dataDocumento),
                                                                   Variant(serie), Variant(numeroDocumento),
                                                                   numeroRegistrazione, Variant(dataRegistrazione));
            return QStringLiteral("- Nello scadenzario sono state trovate delle scadenze associate a questo documento, si "
                                  "consiglia di verificarne la correttezza");
        }
    }
    // A payable is negative, a credit note positive.
    const auto segno = [&](const Currency& c) { return notaCredito ? c : -c; };
    IntestazioneFE letta;
    if (!intestazione) {
        s.objClientiFornitori->GetIntestazioneCliFor(Variant(QStringLiteral("F")), Variant(codiceFornitore),
                                                     letta.ragioneSociale, letta.indirizzo, letta.cap, letta.localita,
                                                     letta.provincia);
        intestazione = &letta;
    }
    const Variant &ragione = intestazione->ragioneSociale, &indirizzo = intestazione->indirizzo,
                  &cap = intestazione->cap, &localita = intestazione->localita, &provincia = intestazione->provincia;
    std::vector<ScadenzaDati> nuove;
    nuove.reserve(dettagli.size());
    int n = 0;
    for (const DettaglioPagamentoFE& d : dettagli) {
        if (m_primaDellaScadenza) m_primaDellaScadenza(++n);
        QString abi = d.banca.abi, cab = d.banca.cab;
        DatiBancariFE b;   // empty for each detail: its bank fields come from itself alone
        if (d.bancaAnagrafica) {
            b.codiceBancaTmp = d.codiceBanca;
            b.codiceAgenziaTmp = d.codiceAgenzia;
        }
        // The bank of the detail read with the look-ups of a new supplier: nothing read here.
        const CreazioneLettaFE* const letta = d.bancaAnagrafica ? nullptr : BancaLetta(d.banca);
        if (!d.bancaAnagrafica && s.objBanche)
            PreparaDatiBancari(*s.objBanche, d.banca.idPaeseCedente, abi, cab, d.banca.bic, d.banca.iban,
                               d.banca.istitutoFinanziario, b, clientID, hWnd, letta);
        ScadenzaDati v;
        v.tipo = fo;
        v.Data_Scadenza = Variant(d.scadenza);
        v.Tipo_di_Effetto = Variant(d.tipoEffetto);
        v.Nostra_Banca = Variant(QString());
        v.Codice_Cliente = Variant(codiceFornitore);
        v.Ragione_Sociale = ragione;
        v.Indirizzo = indirizzo;
        v.Cap = cap;
        v.Localita = localita;
        v.Provincia = provincia;
        v.Codice_recap = Variant(QString());
        v.Codice_Banca = Variant(b.codiceBancaTmp);
        v.Codice_Agenzia = Variant(b.codiceAgenziaTmp);
        // No bank code, no description: two look-ups saved on every due date without bank.
        const bool banca = s.objBanche && !b.codiceBancaTmp.isEmpty();
        const auto descrizione = [&](const QString& agenzia) {
            if (!letta) return s.objBanche->GetDescrizioneBanca(Variant(b.codiceBancaTmp), Variant(agenzia));
            // The branch's row, or with no branch the bank's own, as the service keys it.
            const Variant& v = letta->valori[size_t(agenzia.isEmpty() ? CreazioneLettaFE::DescrizioneBanca
                                                                      : CreazioneLettaFE::DescrizioneAgenzia)];
            return Variant(v.isNull() ? QString() : vb::Trim(v));
        };
        v.Descrizione_Banca = !banca ? Variant(QString()) : d.descrizioniLette ? d.descrizioneBanca : descrizione(QString());
        v.Descrizione_Agenzia =
            !banca ? Variant(QString()) : d.descrizioniLette ? d.descrizioneAgenzia : descrizione(b.codiceAgenziaTmp);
        v.NumeroDocumento = Variant(numeroDocumento);
        v.Serie = Variant(serie);
        v.DataDocumento = Variant(dataDocumento);
        v.CodiceValuta = Variant(QString());
        v.Cambio = Variant(1.0);
        v.Importo_Documento = Variant(segno(totaleNetto));
        v.Importo_Scadenza = Variant(segno(d.importo));
        v.Importo_Pagato = Variant(Currency());
        v.Data_pagamento = Variant::null();
        v.Note = v.Descrizione = Variant(QString());
        v.Importo_Bollo = Variant(Currency());
        v.Conto_corrente = Variant(b.numeroContoTmp);
        v.IBAN = Variant(b.ibanTmp);
        v.BBAN = Variant(b.bbanTmp);
        v.Distinta = v.Emesso = v.Sospeso = v.Insoluto = Variant(false);
        v.Tipo_presentazione = v.Codice_Banca_Presentazione = v.Codice_Agenzia_Presentazione = Variant(QString());
        v.Data_presentazione = Variant::null();
        v.Contabilizzato = v.Flag_Unificata = Variant(false);
        v.numeroRegistrazione = Variant(vb::Format(numeroRegistrazione, QStringLiteral("00000")));
        v.DataRegistrazione = Variant(dataRegistrazione);
        v.Numero_effetto_insoluto = Variant(0);
        v.NumeroDiProtocollo = Variant(protocollo);
        v.PA_codice_contratto_1 = Variant(QString());
        nuove.push_back(std::move(v));
    }
    // Each with a document key of its own, the keys and the numbers each in one move of
    // their counter; on the server kind they go with the COMMIT.
    s.objScadenze->AccodaRecordNuovi(std::move(nuove), clientID, hWnd);
    return QStringLiteral("- Sono state generate automaticamente delle nuove scadenze per questo documento, si consiglia "
                          "di verificarle");
}

} // namespace ravo
