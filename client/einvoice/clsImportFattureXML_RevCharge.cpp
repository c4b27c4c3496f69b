// A FatturaPA purchase document with reverse-charge summaries into the journal:
// the purchase-register registration, the sales-register registration of the VAT
// the company owes itself, and the cost registration, with the supplier's due
// dates. The checks, the questions and the counterparts come first; the three
// registrations, their numbers and counters and the due dates are one unit of
// work: on the server kind one flight, its numbers foreseen and what it stands on
// checked by the server with its writes, a new supplier or customer's row with them. Every VAT row is rounded once and every total
// is the sum of rounded rows, so each registration balances to the cent.
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "core/LettureTransazione.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "einvoice/ImportFEComune.h"
#include "einvoice/clsImportFattureXML.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsTrascodifiche.h"
#include <cmath>
#include <optional>

namespace ravo {

namespace mcr = modComuniRavo;
namespace cmr = client::modComuniRavo;
using namespace importfe;

namespace {

bool RiepilogoReverseCharge(const RiepilogoLetto& r) { return r.natura.left(2) == QLatin1String("N6"); }

// The seller's data for a new supplier or customer (name rule and cuts of the ordinary import).
ControparteFE DatiControparte(const DocumentoLettoFE& d, const ServiziImportFE& s) {
    ControparteFE c;
    QString nome = d.denominazione.trimmed();
    if (nome.isEmpty()) nome = (d.cognome.trimmed() + QLatin1Char(' ') + d.nome.trimmed()).trimmed();
    c.Ragione_Sociale = nome.left(40).trimmed();
    c.Ragione_Sociale_2 = nome.mid(40, 40).trimmed();
    c.Partita_Iva = d.idCodice.trimmed();
    c.Codice_Fiscale = d.codiceFiscale.trimmed();
    c.Indirizzo = (d.indirizzo.trimmed() + QLatin1Char(' ') + d.civico.trimmed()).left(40).trimmed();
    c.Cap = d.cap.left(5).trimmed();
    c.Localita = d.comune.left(30).trimmed();
    c.Provincia = d.provincia.left(2).trimmed();
    c.E_mail = d.email.left(255).trimmed();
    c.Codice_Pagamento = s.codicePagamentoTmp;
    c.Numero_Listino = s.listinoTmp;
    return c;
}

} // namespace

bool clsImportFattureXML::ImportFatturaPAPRPrimaNotaRevCharge(modRavoServer::BarraStato* formAttiva,
                                                              const QString& nomeFile,
                                                              const QString& dataContabilizzazione,
                                                              ServiziImportRevChargeFE s, LogImportFE& log,
                                                              qint32& numeroRegistrazioneImport,
                                                              const Variant& clientID, qint32 hWnd) {
    // 1. One load; withholdings and fund contributions play no part here.
    const DocumentoFE doc(nomeFile);
    return ImportaConImpostazioniFerme(log, s.letture.get(), [&](LogImportFE& righe) {
        return ImportaRevCharge(formAttiva, doc, dataContabilizzazione, s, righe, numeroRegistrazioneImport, clientID, hWnd);
    });
}

bool clsImportFattureXML::ImportaRevCharge(modRavoServer::BarraStato* formAttiva, const DocumentoFE& doc,
                                           const QString& dataContabilizzazione, ServiziImportRevChargeFE& s,
                                           LogImportFE& log, qint32& numeroRegistrazioneImport, const Variant& clientID,
                                           qint32 hWnd) {
    const LettureDellaCorsa corsa(*this, s.letture.get());
    DocumentoLettoFE d;
    LeggiOrdinaria(doc, d);
    if (d.corpi > 1) {
        log.Riga(QStringLiteral("- Il file contiene %1 fatture, importazione non prevista: importare le fatture "
                                "singolarmente.")
                     .arg(d.corpi));
        return false;
    }
    if (!d.erroreImporti.isEmpty()) {
        log.Riga(QStringLiteral("- Impossibile elaborare la fattura n. %1: %2.").arg(d.numero, d.erroreImporti));
        return false;
    }
    const QString& numero = d.numero;
    if (const QString rifiuto = TipoDocumentoNonImportabile(d.tipoDocumento, numero, true); !rifiuto.isEmpty()) {
        log.Riga(rifiuto);
        return false;
    }
    // Kind of document, sides and causals.
    const bool notaCredito = IsNotaCredito(d.tipoDocumento);
    const QString latoCosti = notaCredito ? QStringLiteral("A") : QStringLiteral("D");
    const QString latoFornitore = notaCredito ? QStringLiteral("D") : QStringLiteral("A");
    const QString causaleAcquisti =
        notaCredito ? s.CodiceCausale_AnnotazioneAcquisti_NC : s.CodiceCausale_AnnotazioneAcquisti_Fatt;
    const QString causaleVendite =
        notaCredito ? s.CodiceCausale_AnnotazioneVendite_NC : s.CodiceCausale_AnnotazioneVendite_Fatt;
    const QString causaleCosti = notaCredito ? s.CodiceCausale_RilevazioneCosto_NC : s.CodiceCausale_RilevazioneCosto_Fatt;
    // A run that starts here reads its settings in one round trip too, with what this
    // document adds: its purchase and sales causals, the customers' list.
    LeggiCorsaInUnGiro(s, {causaleAcquisti, causaleVendite}, true);

    // 2. Buyer.
    if (!ConfermaCessionario(d, PartitaIvaAzienda(s), log)) return false;
    // 3. Currency.
    if (d.divisa.trimmed() != QLatin1String("EUR")) {
        Beep();
        log.Riga(QStringLiteral("- Attenzione la divisa della fattura è '%1', il software contabilizza solo fatture in "
                                "divisa 'EUR', impossibile proseguire")
                     .arg(d.divisa));
        return false;
    }
    // 4. A VAT code for every summary; all are examined before stopping.
    const CodiciStandardFE parametri = CodiciStandard(s);
    bool senzaCodice = false;
    for (RiepilogoLetto& r : d.riepiloghi) {
        if (RiepilogoReverseCharge(r)) {
            r.codiceIva = GetCodiceIvaReverseCharge(parametri, r.natura);
            if (r.codiceIva.isEmpty()) {
                log.Riga(QStringLiteral("- Attenzione non è stato possibile trovare un codice IVA reverse charge per la "
                                        "natura iva '%1', impossibile proseguire. (verificare la scheda CODICI IVA "
                                        "REVERSE CHARGE della maschera PARAMETRI PER FATTURA ELETTRONICA - CODICI IVA)")
                             .arg(r.natura));
                senzaCodice = true;
            }
        } else {
            QString natura = r.natura;
            r.codiceIva = GetCodiceIvaRiepilogo(parametri, r.aliquota, natura);
            if (r.codiceIva.isEmpty()) {
                log.Riga(QStringLiteral("- Attenzione non è stato possibile trovare un codice IVA per l'aliquota '%1', "
                                        "impossibile proseguire.")
                             .arg(r.aliquotaTesto));
                senzaCodice = true;
            } else if (!CodiceSplitPayment(r, numero, log)) {
                senzaCodice = true;
            }
        }
    }
    if (senzaCodice) return false;
    const QString contoSplit = ContoSplitPayment(d.riepiloghi, numero, log);
    if (contoSplit.isNull()) return false;

    // The causals (step 12) are taken above: the sales causal is checked before anything
    // is written.
    // A sales register is what integrates the VAT: any other causal would post it nowhere.
    const QString tipoRegistroVendite = TipoRegistroCausale(s, causaleVendite);
    if (tipoRegistroVendite != QLatin1String("1") && tipoRegistroVendite != QLatin1String("3") &&
        tipoRegistroVendite != QLatin1String("5")) {
        log.Riga(QStringLiteral("- Attenzione la causale %1 non è una causale del registro vendite, impossibile "
                                "proseguire.")
                     .arg(causaleVendite));
        return false;
    }

    // 5, 14. Number and series.
    QString parteNumero, parteSerie;
    DividiNumeroDocumento(numero, parteNumero, parteSerie);
    const qint32 numeroDocumento = mcr::ConvertiInLong(Variant(parteNumero.right(6)));
    const QString serie = parteSerie.left(6).trimmed();
    const QString suffisso = cmr::FormattaSerie(Variant(serie));
    const QString nFattura = QString::number(numeroDocumento);

    // 6-10. Supplier and customer: found, or created. On the server kind in a run a new
    // one is created in the registrations' own flight, its code and country foreseen and
    // what the look-ups read checked by the server under its lock; refused, or when its
    // creation would make a bank or branch row or the lines read the transcodings, it is
    // created in a unit of work of its own before them, and the registrations made reading.
    PagamentoBancaFE banca;
    const PagamentoBancaFE* bancaPagamento = nullptr;
    if (!d.pagamenti.empty()) {
        const PagamentoLetto& p = d.pagamenti[0];
        banca = {d.idPaese, p.abi, p.cab, p.bic, p.iban, p.istituto};
        bancaPagamento = &banca;
    }
    // The lines of a counterpart created.
    const auto creata = [&](const QString& indicatore, const ControparteFE& c) {
        const QString chi = indicatore == QLatin1String("F") ? QStringLiteral("fornitore") : QStringLiteral("cliente");
        log.Riga(QStringLiteral("- Creato il nuovo %1 con codice '%2' con i dati minimi, verificare e completare i dati "
                                "anagrafici.")
                     .arg(chi, c.Codice_Cliente));
        if (const QString a = importfe::AvvisoPartitaIva(chi, c.Codice_Cliente, d.idPaese, c.Partita_Iva); !a.isEmpty())
            log.Riga(a);
    };
    const auto crea = [&](const QString& indicatore, const QString& sottoconto, QString& codice) {
        ControparteFE c = DatiControparte(d, s);
        c.SottocontoApparten = sottoconto;
        QString riga;
        bool trovata = false;
        QStringList avvisiTrovata;
        if (!CreaControparte(s, indicatore, c, d.idPaese, bancaPagamento, clientID, hWnd, riga, &trovata,
                             &avvisiTrovata)) {
            // The limit line names the archive in capitals here.
            riga.replace(QStringLiteral("al nuovo fornitore "), QStringLiteral("al nuovo FORNITORE "));
            riga.replace(QStringLiteral("al nuovo cliente "), QStringLiteral("al nuovo CLIENTE "));
            log.Riga(riga);
            return false;
        }
        codice = c.Codice_Cliente;
        for (const QString& a : avvisiTrovata) log.Riga(a);
        // Created meanwhile by another workstation: taken as found.
        if (trovata) return true;
        creata(indicatore, c);
        return true;
    };
    // The sub-account, name, cost account and address of a counterpart found by its VAT
    // number come with its code.
    const QStringList kColonneFornitore{QStringLiteral("SottocontoApparten"), QStringLiteral("Ragione Sociale"),
                                        QStringLiteral("ContrCostoRic"),      QStringLiteral("Indirizzo"),
                                        QStringLiteral("Cap"),                QStringLiteral("Località"),
                                        QStringLiteral("Provincia")};
    std::vector<Variant> fornitoreLetto, clienteLetto;
    QStringList avvisi;
    // On the server kind in a run the seller's look-ups as supplier and as customer come
    // in one statement, taken by the look-ups below (not by those a creation makes).
    const QStringList kColonneCliente{QStringLiteral("SottocontoApparten")};
    LettureFornitoreFE lettoFornitore, lettoCliente;
    const bool inUnGiro = cn->kind() == db::Kind::PostgreSQL && m_lettureCorsa;
    const QString registroVendite = RegistroPropostoCausale(s, causaleVendite);
    if (inUnGiro) {
        // What a new one's creation reads, read with the look-ups.
        ControparteFE perCreazione;
        perCreazione.Codice_Pagamento = s.codicePagamentoTmp;
        perCreazione.Numero_Listino = s.listinoTmp;
        // With them what the run has not read yet: the rates of the document's reverse-charge
        // codes, and the sales series' last number when the run's last document did not
        // store it (the next one is foreseen from it and checked by the server with the
        // writes).
        const std::shared_ptr<LettureImportFE> letture = s.letture;
        QStringList aliquote;
        for (const RiepilogoLetto& r : d.riepiloghi)
            if (RiepilogoReverseCharge(r) && letture && !letture->aliquote.contains(r.codiceIva) &&
                !aliquote.contains(r.codiceIva))
                aliquote << r.codiceIva;
        const bool leggiSerie =
            letture && s.objProgrNumerazione &&
            !(letture->serieVendite && letture->serieVendite->tipoRegistro == tipoRegistroVendite &&
              letture->serieVendite->registro == registroVendite && letture->serieVendite->serie == s.serieDocVendite);
        const auto conLetture = [&] {
            if (s.objCodiciIVA)
                for (const QString& codice : aliquote) {
                    AccodaRigheAliquota(*this, letture.get(), codice);
                    s.objCodiciIVA->AccodaAliquotaIva(Variant(codice), [letture, codice](const Variant& aliquota) {
                        letture->aliquote.insert(codice, aliquota);
                    });
                }
            if (leggiSerie)
                s.objProgrNumerazione->AccodaUltimoNumeroDocumento(
                    Variant(tipoRegistroVendite), Variant(registroVendite), Variant(s.serieDocVendite),
                    [letture, scritta = LettureImportFE::SerieScritta{tipoRegistroVendite, registroVendite,
                                                                      s.serieDocVendite}](qint32 ultimo) mutable {
                        scritta.numero = ultimo;
                        letture->serieVendite = scritta;
                    });
        };
        LeggiFornitoreEClienteInUnGiro(d.idCodice, d.codiceFiscale, d.idPaese, kColonneFornitore, lettoFornitore,
                                       kColonneCliente, lettoCliente,
                                       DaLeggerePerCreazione(s, perCreazione, bancaPagamento),
                                       AltreBancheDaLeggere(s, d.idPaese, d.pagamenti),
                                       aliquote.isEmpty() && !leggiSerie ? std::function<void()>() : conLetture);
    }
    struct Letto {
        const LettureFornitoreFE*& dove;
        Letto(const LettureFornitoreFE*& d, const LettureFornitoreFE* l) : dove(d) { dove = l; }
        ~Letto() { dove = nullptr; }
    };
    QString codiceFornitore;
    {
        const Letto conLetto(m_fornitoreLetto, inUnGiro ? &lettoFornitore : nullptr);
        codiceFornitore = CercaControparte(QStringLiteral("F"), d.idCodice, d.codiceFiscale, d.idPaese, avvisi,
                                           kColonneFornitore, &fornitoreLetto);
    }
    for (const QString& a : avvisi) log.Riga(a);
    // 9, 10. Customer: the same seller in the customer archive; its lines after the
    // supplier's creation.
    QStringList avvisiCliente;
    QString codiceCliente;
    {
        const Letto conLetto(m_clienteLetto, inUnGiro ? &lettoCliente : nullptr);
        codiceCliente = CercaControparte(QStringLiteral("C"), d.idCodice, d.codiceFiscale, d.idPaese, avvisiCliente,
                                         kColonneCliente, &clienteLetto);
    }
    // A new supplier or customer in the flight: its code after the highest read, its
    // country, its bank and branch as read. Both new ones in it, or neither.
    std::optional<ControparteFE> nuovoFornitore, nuovoCliente;
    if (inUnGiro && !LeggeTrascodifiche(s, d.linee) && (codiceFornitore.isEmpty() || codiceCliente.isEmpty())) {
        const auto prevista = [&](const QString& indicatore, const LettureFornitoreFE& l,
                                  const QString& sottoconto) -> std::optional<ControparteFE> {
            const qint32 prossimo = mcr::ConvertiInLong(Variant(l.massimo)) + 1;
            if (prossimo >= 1000000 || l.nazione.isEmpty()) return std::nullopt;
            ControparteFE c = DatiControparte(d, s);
            c.SottocontoApparten = sottoconto;
            c.Codice_Cliente = QStringLiteral("%1").arg(prossimo, 6, 10, QLatin1Char('0'));
            c.Codice_Nazione = l.nazione;
            if (!FornitoreNelVolo(s, c, bancaPagamento, lettoFornitore.creazione, indicatore)) return std::nullopt;
            if (s.objBanche && bancaPagamento) {
                QString abi = banca.abi, cab = banca.cab;
                DatiBancariFE b;
                if (!PreparaDatiBancari(*s.objBanche, banca.idPaeseCedente, abi, cab, banca.bic, banca.iban,
                                        banca.istitutoFinanziario, b, clientID, hWnd, &lettoFornitore.creazione))
                    return std::nullopt;
                c.Codice_Banca = b.codiceBancaTmp;
                c.Codice_agenzia = b.codiceAgenziaTmp;
                c.IBAN = b.ibanTmp;
                c.BBAN = b.bbanTmp;
                c.numero_C_C = b.numeroContoTmp;
            }
            return c;
        };
        bool tutti = true;
        if (codiceFornitore.isEmpty()) {
            nuovoFornitore = prevista(QStringLiteral("F"), lettoFornitore, s.sottocontoAppartenTmp);
            tutti = tutti && nuovoFornitore;
        }
        if (codiceCliente.isEmpty()) {
            nuovoCliente = prevista(QStringLiteral("C"), lettoCliente, s.sottocontoAppartenCliTmp);
            tutti = tutti && nuovoCliente;
        }
        if (!tutti) {
            nuovoFornitore.reset();
            nuovoCliente.reset();
        }
    }

    // Everything after the counterparts: the three registrations with their rows, counters
    // and due dates. nelVolo: the new ones created in their flight; nothing of them is
    // written, asked or logged until it commits, and Rinvio says it did not.
    enum class Esito { Registrata, NonRegistrata, Rinvio };
    const auto registra = [&](bool nelVolo) -> Esito {
        LogImportFE rinviate;
        LogImportFE* logDoc = nelVolo ? &rinviate : &log;
        const auto fallita = [&] { return nelVolo ? Esito::Rinvio : Esito::NonRegistrata; };
        // The new ones' columns as the look-ups would read them.
        if (nuovoFornitore) fornitoreLetto = ValoriControparteNuova(QStringLiteral("F"), s, *nuovoFornitore, kColonneFornitore);
        if (nuovoCliente) clienteLetto = ValoriControparteNuova(QStringLiteral("C"), s, *nuovoCliente, kColonneCliente);

        const bool letto = fornitoreLetto.size() == size_t(kColonneFornitore.size());
        // 11. Supplier sub-account: whether the chart has it (and the customer's) is asked
        // inside the transaction, the warnings written after it.
        const QString sottocontoFornitoreLetto =
            letto ? vb::AsText(fornitoreLetto[0])
                : vb::AsText(s.objClientiFornitori->GetSottocontoCliFor(Variant(QStringLiteral("F")), Variant(codiceFornitore)));
        QString sottocontoFornitore = sottocontoFornitoreLetto;
        const bool verificaFornitore = !sottocontoFornitore.trimmed().isEmpty();
        if (!verificaFornitore) sottocontoFornitore = s.avar_FornitoriStandard;
        const QString avvisoFornitore =
            AvvisoSottocontoMancante(QStringLiteral("fornitore"), codiceFornitore, numero, sottocontoFornitore);
        // 13. Supplier name.
        const QString ragioneSociale =
            letto ? vb::AsText(fornitoreLetto[1])
                                       : vb::AsText(s.objClientiFornitori->GetRagioneSocialeCliFor(
                                             Variant(QStringLiteral("F")), Variant(codiceFornitore)));

        // 16-18. Progress, document date, requested posting date.
        if (formAttiva) formAttiva->MsgBar(QStringLiteral("Elaborazione fattura n. %1 %2").arg(nFattura, suffisso), 1);
        const QDate dataDocumento = DataDa(ConvertiDataXML(d.data));
        if (!dataDocumento.isValid()) {
            logDoc->Riga(QStringLiteral("- Impossibile elaborare la fattura n. %1%2, impossibile determinare la data documento.")
                         .arg(nFattura, suffisso));
            return fallita();
        }
        QDate dataRichiesta = DataDa(dataContabilizzazione.trimmed());
        if (!dataRichiesta.isValid() && vb::IsDate(Variant(dataContabilizzazione)))
            dataRichiesta = vb::CDate(Variant(dataContabilizzazione)).date();
        if (!dataRichiesta.isValid()) dataRichiesta = dataDocumento;

        // 15, 19. Registers of the purchase and sales causals. The register that gives the
        // protocol is the one its VAT rows and counters use, so the protocol advances.
        const QString tipoCausaleAcquisti = TipoCausale(s, causaleAcquisti);
        const QString tipoRegistroAcquisti = TipoRegistroCausale(s, causaleAcquisti);
        const QString registroAcquisti = RegistroPropostoCausale(s, causaleAcquisti);

        // 20. Duplicates: looked for by the registrations' own check, under the lock; its
        // question asked before when the transcoding window is to open.
        const std::function<QString()> giaRegistrata =
            CercaDoppia(*s.objPrimaNota, dataDocumento, numeroDocumento, serie, codiceFornitore, tipoCausaleAcquisti,
                        tipoRegistroAcquisti, registroAcquisti, numero);
        QString doppiaAccettata;
        const std::function<bool()> chiediDoppia = [&] { return ChiediDoppia(giaRegistrata, doppiaAccettata, *logDoc); };

        // Customer sub-account.
        QString sottocontoCliente =
            clienteLetto.size() == 1
                ? vb::AsText(clienteLetto[0])
                : vb::AsText(s.objClientiFornitori->GetSottocontoCliFor(Variant(QStringLiteral("C")), Variant(codiceCliente)));
        const bool verificaCliente = !sottocontoCliente.trimmed().isEmpty();
        if (!verificaCliente) sottocontoCliente = s.avar_ClientiStandard;
        const QString avvisoCliente =
            AvvisoSottocontoMancante(QStringLiteral("cliente"), codiceCliente, numero, sottocontoCliente);
        // The supplier's sub-account of the cost registration.
        QString sottocontoFornitoreCosti = sottocontoFornitoreLetto;
        if (sottocontoFornitoreCosti.trimmed().isEmpty()) sottocontoFornitoreCosti = s.avar_FornitoriStandard;

        // Cost groups, exact; the transcoding window once, before the transaction.
        std::vector<std::pair<QString, Importo8>> gruppi;
        Importo8 totaleAccessori = 0;
        const QString contropartita = letto ? vb::AsText(fornitoreLetto[2]) : QString();
        if (!GruppiCosti(s, d.linee, codiceFornitore, ragioneSociale, nFattura + suffisso, gruppi, totaleAccessori, *logDoc,
                         letto ? &contropartita : nullptr, chiediDoppia))
            return fallita();
        // The header the due dates carry, from the same read.
        std::optional<IntestazioneFE> intestazione;
        if (letto)
            intestazione = IntestazioneFE{fornitoreLetto[1], fornitoreLetto[3], fornitoreLetto[4], fornitoreLetto[5],
                                          fornitoreLetto[6]};

        // 23. Amounts, each row rounded once; totals are sums of rounded rows.
        const int decimali = DecimaliValuta(s);
        struct Riepilogo {
            bool reverseCharge;
            QString codiceIva;
            Currency imponibile, iva;
        };
        std::vector<Riepilogo> righeIva;
        Currency imponibileRC, ivaRC, imponibileAltri, ivaAltri, ivaSplit;
        Importo8 arrotondamenti8 = d.arrotondamentoDocumento;
        for (const RiepilogoLetto& r : d.riepiloghi) {
            Riepilogo v{RiepilogoReverseCharge(r), r.codiceIva, Arrotonda(r.imponibile, decimali), Currency()};
            if (v.reverseCharge) {
                // The VAT of the posted taxable amount, rounded once (the rate as stored, not a float).
                const double aliquota = mcr::ConvertiInDouble(AliquotaCodiceIva(s, *s.objCodiciIVA, r.codiceIva));
                v.iva = v.imponibile.percent(aliquota, std::clamp(decimali, 0, 4));
                imponibileRC += v.imponibile;
                ivaRC += v.iva;
            } else {
                // The VAT the invoice carries, as the ordinary import posts it.
                v.iva = Arrotonda(r.imposta, decimali);
                imponibileAltri += v.imponibile;
                ivaAltri += v.iva;
                if (r.esigibilita == QLatin1String("S")) ivaSplit += v.iva;
            }
            arrotondamenti8 += r.arrotondamento;
            righeIva.push_back(v);
        }
        const Currency importoDocumento = imponibileRC + ivaRC + imponibileAltri + ivaAltri;
        const Currency totaleRC = imponibileRC + ivaRC;
        // The document's own rounding is the cost registration's, like the summaries'.
        const Currency arrotondamentoDocumento = Arrotonda(d.arrotondamentoDocumento, decimali);
        const Currency fornitoreCosti = imponibileAltri + imponibileRC + arrotondamentoDocumento;
        std::vector<Currency> costi;
        for (const auto& g : gruppi) costi.push_back(Arrotonda(g.second, decimali));
        const Currency accessori = Arrotonda(totaleAccessori, decimali);
        Currency arrotondamenti = Arrotonda(arrotondamenti8, decimali);
        Currency dare = accessori + arrotondamenti;
        for (const Currency& c : costi) dare += c;
        QStringList righeDopo;
        if (const QString riga = Quadratura(fornitoreCosti - dare, arrotondamenti, costi.size(), nFattura + suffisso);
            !riga.isEmpty())
            righeDopo << riga;
        // What the seller is owed over the three registrations: the taxable amounts,
        // the VAT of the ordinary summaries and the document's rounding.
        const Currency totaleFornitore = fornitoreCosti + ivaAltri;
        if (d.totalePresente)
            if (const QString riga =
                    ConfrontoTotale(Arrotonda(d.totaleDocumento, decimali), totaleFornitore, ivaSplit, nFattura + suffisso);
                !riga.isEmpty())
                righeDopo << riga;
        // The due dates: what the supplier is owed, no withholding deducted.
        const Currency totaleScadenze = totaleFornitore - ivaSplit;
        std::vector<DettaglioPagamentoFE> dettagli;
        for (const PagamentoLetto& p : d.pagamenti) {
            const QDate scadenza = DataDa(ConvertiDataXML(p.scadenza));
            dettagli.push_back({ConvertiModalitaPagamento(p.modalita), scadenza.isValid() ? scadenza : dataDocumento,
                                Arrotonda(p.importo, decimali), {d.idPaese, p.abi, p.cab, p.bic, p.iban, p.istituto}});
        }

        // 24-26. The three registrations, their numbers and counters, the due dates. The
        // first number is foreseen, the two after it follow it under the lock: one taken
        // meanwhile fails the save with the duplicate key, and the next attempt reads it.
        const NumeriPrevisti previsti(*s.objPrimaNota);
        bool fornitoreMancante = false, clienteMancante = false;
        // On the server kind the three registrations go in one flight: what they stand on
        // without a read (the document not registered but as accepted, no due dates of it, the
        // purchase register's last protocol and the sales series' last number as this run
        // stored them) is checked by the server with the writes. A check refused undoes the
        // transaction, and the registrations are made again reading them.
        bool inUnVolo = cn->kind() == db::Kind::PostgreSQL;
        const auto nonPrevisti = [&] {
            inUnVolo = false;
            if (s.letture) {
                s.letture->protocollo.reset();
                s.letture->serieVendite.reset();
            }
        };
        const auto rifiuto = [&](const QString& testo) {
            nonPrevisti();
            throw db::DbError(db::dberr::DuplicateKey, testo, letture::kPrevisioneRifiutata);
        };
        for (int tentativo = 1;; ++tentativo) {
            QStringList righeData;
            fornitoreMancante = clienteMancante = false;
            const bool volo = inUnVolo;
            cn->BeginTrans();
            try {
                // The payment's bank read with the look-ups: the due dates read nothing, the
                // server checking it with the writes.
                // A new one's creation reads it too: the server checks it with the new rows.
                const BancaDelVolo bancaDelVolo(m_creazioneLetta,
                                                volo && !nelVolo && inUnGiro && BancaTrovata(lettoFornitore.creazione)
                                                    ? &lettoFornitore.creazione
                                                    : nullptr);
                // The other payment details' banks too.
                const AltreBancheDelVolo altreBanche(m_altreBanche, volo && inUnGiro ? &lettoFornitore.altreBanche : nullptr);
                const auto bancaVariata = [&] {
                    rifiuto(QStringLiteral("La banca dei pagamenti della fattura n. %1%2 è stata variata nel "
                                           "frattempo da un'altra postazione.")
                                .arg(nFattura, suffisso));
                };
                if (m_creazioneLetta && !nelVolo) AccodaVerificaBanca(*m_creazioneLetta, bancaVariata);
                AccodaVerificaAltreBanche(bancaVariata);
                // The new supplier and customer first, each under its lock, in the same flight.
                if (nuovoFornitore)
                    AccodaControparteNuova(QStringLiteral("F"), s, *nuovoFornitore, d.idPaese, lettoFornitore.massimo,
                                           clientID, hWnd, [&] {
                                               rifiuto(QStringLiteral("Il fornitore della fattura n. %1%2 è stato variato "
                                                                      "nel frattempo da un'altra postazione.")
                                                           .arg(nFattura, suffisso));
                                           });
                if (nuovoCliente)
                    AccodaControparteNuova(QStringLiteral("C"), s, *nuovoCliente, d.idPaese, lettoCliente.massimo,
                                           clientID, hWnd, [&] {
                                               rifiuto(QStringLiteral("Il cliente della fattura n. %1%2 è stato variato "
                                                                      "nel frattempo da un'altra postazione.")
                                                           .arg(nFattura, suffisso));
                                           });
                // The causals the lines and the check of the settings stand on, read once; the
                // costs one, which no setting names, announced as the lines read it.
                AnnunciaCausale(s, causaleAcquisti);
                AnnunciaCausale(s, causaleVendite);
                s.objPrimaNota->PrecaricaCausale(causaleCosti);
                if (verificaFornitore)
                    s.objPrimaNota->SeSottocontoManca(sottocontoFornitore, [&] { fornitoreMancante = true; });
                if (verificaCliente) s.objPrimaNota->SeSottocontoManca(sottocontoCliente, [&] { clienteMancante = true; });
                // The journal's lock first, then the check again, with the register's row, the
                // sales series and whether the document has due dates (in one flight: checked
                // with the writes).
                std::shared_ptr<std::optional<bool>> scadenzeEsistenti;
                Variant numeroVenditeLetto;
                bool venditeLette = false;
                std::optional<LettureImportFE::ProtocolloScritto> previsto;
                if (volo && s.letture && s.letture->protocollo && s.letture->protocollo->registro == registroAcquisti)
                    previsto = s.letture->protocollo;
                std::optional<LettureImportFE::SerieScritta> venditePreviste;
                if (volo && s.letture && s.letture->serieVendite &&
                    s.letture->serieVendite->tipoRegistro == tipoRegistroVendite &&
                    s.letture->serieVendite->registro == registroVendite && s.letture->serieVendite->serie == s.serieDocVendite)
                    venditePreviste = s.letture->serieVendite;
                const auto sottoIlBlocco = [&] {
                    if (!previsto || !s.objProgrNumerazione->AccodaVerificaProtocollo(
                                         Variant(registroAcquisti), previsto->numero, previsto->data, [&] {
                                             rifiuto(QStringLiteral("Il protocollo del registro acquisti è stato variato nel "
                                                                    "frattempo da un'altra postazione."));
                                         })) {
                        previsto.reset();
                        s.objProgrNumerazione->PrecaricaNuovoProtocollo(Variant(registroAcquisti));
                    }
                    if (!venditePreviste || !s.objProgrNumerazione->NumeroNuovoDocumentoPrevisto(
                                                Variant(tipoRegistroVendite), Variant(registroVendite),
                                                Variant(s.serieDocVendite), venditePreviste->numero, numeroVenditeLetto,
                                                nonPrevisti)) {
                        venditePreviste.reset();
                        s.objProgrNumerazione->AccodaNumeroNuovoDocumento(Variant(tipoRegistroVendite),
                                                                          Variant(registroVendite), Variant(s.serieDocVendite),
                                                                          [&](const Variant& n) {
                                                                              numeroVenditeLetto = n;
                                                                              venditeLette = true;
                                                                          });
                    }
                    scadenzeEsistenti = AccodaScadenzeDelDocumento(*s.objScadenze, volo, Variant(codiceFornitore),
                                                                   Variant(dataDocumento), Variant(serie),
                                                                   Variant(numeroDocumento), nFattura + suffisso, rifiuto);
                };
                const auto verificaDocumento = [&](const QString& accettata) {
                    return volo && s.objPrimaNota->AccodaVerificaDocumento(
                                       Variant(QString()), Variant(dataDocumento), Variant(numeroDocumento), Variant(serie),
                                       Variant(QStringLiteral("F")), Variant(codiceFornitore), Variant(tipoCausaleAcquisti),
                                       Variant(tipoRegistroAcquisti), Variant(registroAcquisti), numero, accettata, [&] {
                                           rifiuto(QStringLiteral("La fattura n. %1%2 è stata registrata nel frattempo da "
                                                                  "un'altra postazione.")
                                                       .arg(nFattura, suffisso));
                                       });
                };
                const Ricontrollo esame =
                    RicontrollaDoppia(*s.objPrimaNota, giaRegistrata, doppiaAccettata, *logDoc, sottoIlBlocco, verificaDocumento);
                if (esame == Ricontrollo::Annulla) return fallita();
                if (esame == Ricontrollo::Ripeti) continue;
                // The run's settings the registrations were built on, still as stored.
                {
                    QStringList codiciRC;
                    for (const RiepilogoLetto& r : d.riepiloghi)
                        if (RiepilogoReverseCharge(r) && !codiciRC.contains(r.codiceIva)) codiciRC << r.codiceIva;
                    VerificaImpostazioni(s, {causaleAcquisti, causaleVendite}, codiciRC, s.objCodiciIVA, volo);
                }
                const Variant numeroAcquisti = s.objPrimaNota->GetNumeroNuovaRegistrazionePrimaNota();   // locks
                QString dataUltimoProtocollo;
                const qint32 protocollo = ProssimoProtocollo(*s.objProgrNumerazione, previsto, registroAcquisti,
                                                             dataUltimoProtocollo);
                const QDate dataRegistrazione = DataRegistrazione(s, dataRichiesta, dataDocumento, tipoRegistroAcquisti,
                                                                  registroAcquisti, nFattura + suffisso, righeData,
                                                                  &dataUltimoProtocollo);

                int scritte = 0;
                const auto salva = [&](RigaAutomaticaPrimaNota r) { SalvaRiga(s, r, scritte, clientID, hWnd); };
                const auto riga = [&](RegistrazioneFE& g, const QString& lato, const QString& conto, const QString& indicatore,
                                      const QString& codice, const QString& descrizione, const Currency& importo) {
                    salva(RigaContabile(g, lato, conto, indicatore, codice, descrizione, importo));
                };
                const auto rigaIva = [&](RegistrazioneFE& g, const QString& lato, const QString& conto, const Riepilogo& v,
                                         const QString& indicatore, const QString& codice, const QString& tipoRegistro,
                                         const QString& registro, const Currency& totale) {
                    salva(RigaIva(g, lato, conto, v.iva, v.imponibile, v.codiceIva, indicatore, codice, tipoRegistro,
                                  registro, totale));
                };
                const QString F = QStringLiteral("F"), C = QStringLiteral("C");

                // Purchase register.
                RegistrazioneFE acquisti{numeroAcquisti, dataRegistrazione, causaleAcquisti, dataDocumento, serie,
                                         numeroDocumento, protocollo, numero, decimali};
                riga(acquisti, latoFornitore, sottocontoFornitore, F, codiceFornitore, QString(), importoDocumento - ivaSplit);
                riga(acquisti, latoFornitore, s.contoTransitoIVA, QString(), QString(), ragioneSociale, ivaRC);
                riga(acquisti, latoCosti, sottocontoFornitore, F, codiceFornitore, ragioneSociale,
                     imponibileAltri + imponibileRC + ivaRC);
                if (!ivaSplit.isZero())
                    riga(acquisti, latoFornitore, contoSplit, QString(), QString(), QStringLiteral("IVA split payment"),
                         ivaSplit);
                for (const Riepilogo& v : righeIva)
                    rigaIva(acquisti, latoCosti, s.avar_IvaAcquisti, v, F, codiceFornitore, tipoRegistroAcquisti,
                            registroAcquisti, importoDocumento);
                s.objPrimaNota->AggiornaProgressiviPrimaNota(numeroAcquisti, Variant(dataRegistrazione),
                                                             Variant(tipoRegistroAcquisti), Variant(registroAcquisti),
                                                             Variant(serie), Variant(numeroDocumento), Variant(dataDocumento),
                                                             Variant(protocollo), clientID, hWnd, true);

                // Sales register: the integrated VAT. A number read in the flight is waited for
                // (nothing else in it may have needed an answer yet).
                if (!venditePreviste && !venditeLette) cn->Sincronizza();
                const qint32 numeroVendite = mcr::ConvertiInLong(numeroVenditeLetto);
                const Currency primo = mcr::ConvertiInCurrency(numeroAcquisti);
                RegistrazioneFE vendite{Variant(primo + Currency(1)), dataRegistrazione, causaleVendite, dataRegistrazione,
                                        s.serieDocVendite, numeroVendite, 0, QString(), decimali};
                riga(vendite, latoCosti, sottocontoCliente, C, codiceCliente, QString(), totaleRC);
                riga(vendite, latoCosti, s.contoTransitoIVA, QString(), QString(), ragioneSociale, ivaRC);
                riga(vendite, latoFornitore, sottocontoCliente, C, codiceCliente, ragioneSociale, totaleRC);
                for (const Riepilogo& v : righeIva)
                    if (v.reverseCharge)
                        rigaIva(vendite, latoFornitore, s.avar_IvaVendite, v, C, codiceCliente, tipoRegistroVendite,
                                registroVendite, totaleRC);
                s.objPrimaNota->AggiornaProgressiviPrimaNota(vendite.numero, Variant(dataRegistrazione),
                                                             Variant(tipoRegistroVendite), Variant(registroVendite),
                                                             Variant(s.serieDocVendite), Variant(numeroVendite),
                                                             Variant(dataRegistrazione), Variant(qint32(0)), clientID, hWnd,
                                                             true);

                // Costs.
                RegistrazioneFE costo{Variant(primo + Currency(2)), dataRegistrazione, causaleCosti, dataDocumento, serie,
                                      numeroDocumento, 0, QString(), decimali};
                for (size_t g = 0; g < gruppi.size(); ++g)
                    riga(costo, latoCosti, gruppi[g].first, QString(), QString(), QString(), costi[g]);
                if (!accessori.isZero())
                    riga(costo, latoCosti, s.avar_CostiAccessori, QString(), QString(), ragioneSociale, accessori);
                if (!arrotondamenti.isZero())
                    riga(costo, latoCosti, s.avar_CostiAccessori, QString(), QString(), QStringLiteral("Arrotondamenti"),
                         arrotondamenti);
                riga(costo, latoFornitore, sottocontoFornitoreCosti, F, codiceFornitore, QString(), fornitoreCosti);
                s.objPrimaNota->AggiornaProgressiviPrimaNota(costo.numero, Variant(dataRegistrazione), Variant(QStringLiteral("0")),
                                                             Variant(QStringLiteral("00")), Variant(serie),
                                                             Variant(numeroDocumento), Variant(dataDocumento),
                                                             Variant(qint32(0)), clientID, hWnd, true);

                s.objPrimaNota->NumeriPresiInFila(3);
                // Due dates, linked to the cost registration, with the purchase protocol.
                const QString rigaScadenze =
                    ScriviScadenzeFornitore(s, codiceFornitore, dataDocumento, serie, numeroDocumento, notaCredito,
                                            totaleScadenze, dettagli, costo.numero, dataRegistrazione, protocollo,
                                            clientID, hWnd, intestazione ? &*intestazione : nullptr,
                                            scadenzeEsistenti.get());
                cn->CommitTrans();
                // What the registers hold now: the run's next reverse-charge document foresees from it.
                if (s.letture && cn->kind() == db::Kind::PostgreSQL) {
                    s.letture->protocollo = LettureImportFE::ProtocolloScritto{registroAcquisti, protocollo, dataRegistrazione};
                    s.letture->serieVendite =
                        LettureImportFE::SerieScritta{tipoRegistroVendite, registroVendite, s.serieDocVendite, numeroVendite};
                }
                if (nelVolo) {
                    // The creations' lines first, as counterparts created on their own write them.
                    logDoc = &log;
                    if (nuovoFornitore) creata(QStringLiteral("F"), *nuovoFornitore);
                    for (const QString& a : avvisiCliente) log.Riga(a);
                    if (nuovoCliente) creata(QStringLiteral("C"), *nuovoCliente);
                    for (const QString& l : rinviate.righe) log.Riga(l);
                    if (nuovoFornitore) NotaControparteCreata(QStringLiteral("F"), *nuovoFornitore);
                    if (nuovoCliente) NotaControparteCreata(QStringLiteral("C"), *nuovoCliente);
                }
                if (fornitoreMancante) log.Riga(avvisoFornitore);
                for (const QString& l : righeData) log.Riga(l);
                if (clienteMancante) log.Riga(avvisoCliente);
                for (const QString& l : righeDopo) log.Riga(l);
                log.Riga(rigaScadenze);
                numeroRegistrazioneImport = mcr::ConvertiInLong(numeroAcquisti);
                return Esito::Registrata;
            } catch (const RuntimeError& e) {
                cn->RollbackTrans();
                s.objPrimaNota->RileggiNumero();
                // Its settings changed: the document is made again from its start.
                if (m_impostazioniVariate && m_rifacimento < kUltimoRifacimento) return Esito::NonRegistrata;
                // With new ones in the flight, refused by a check of the import's own: they
                // are created on their own and the registrations made after them.
                const DopoErrore dopo = DopoErroreRegistrazione(e, nelVolo, volo, inUnVolo, tentativo);
                if (dopo == DopoErrore::Riprova) continue;
                if (dopo == DopoErrore::Rinvio) return Esito::Rinvio;
                log.Riga(QStringLiteral("- Errore durante la registrazione della fattura n. %1%2: %3")
                             .arg(nFattura, suffisso, e.Description()));
                return Esito::NonRegistrata;
            }
        }
    };

    if (nuovoFornitore || nuovoCliente) {
        codiceFornitore = nuovoFornitore ? nuovoFornitore->Codice_Cliente : codiceFornitore;
        codiceCliente = nuovoCliente ? nuovoCliente->Codice_Cliente : codiceCliente;
        struct Letta {
            const CreazioneLettaFE*& dove;
            Letta(const CreazioneLettaFE*& d, const CreazioneLettaFE* l) : dove(d) { dove = l; }
            ~Letta() { dove = nullptr; }
        } conLetta(m_creazioneLetta, lettoFornitore.creazione.letta ? &lettoFornitore.creazione : nullptr);
        const Esito e = registra(true);
        if (e != Esito::Rinvio) return e == Esito::Registrata;
        // Created on their own, then the registrations made reading.
        if (nuovoFornitore) {
            codiceFornitore.clear();
            fornitoreLetto.clear();
        }
        if (nuovoCliente) {
            codiceCliente.clear();
            clienteLetto.clear();
        }
        nuovoFornitore.reset();
        nuovoCliente.reset();
    }
    if (codiceFornitore.isEmpty() && !crea(QStringLiteral("F"), s.sottocontoAppartenTmp, codiceFornitore)) return false;
    for (const QString& a : avvisiCliente) log.Riga(a);
    if (codiceCliente.isEmpty() && !crea(QStringLiteral("C"), s.sottocontoAppartenCliTmp, codiceCliente)) return false;
    return registra(false) == Esito::Registrata;
}

} // namespace ravo
