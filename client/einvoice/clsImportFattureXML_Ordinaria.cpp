// An ordinary FatturaPA purchase document into the journal: the checks and the
// questions first, the supplier's own unit of work, the transcoding window; then
// one transaction with the registration and protocol numbers, every row, the
// counters and the due dates. Amounts are exact decimals until each row is
// rounded once to the account's decimals.
#include "einvoice/clsImportFattureXML.h"
#include "einvoice/ImportFEComune.h"
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "core/LettureTransazione.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsTrascodifiche.h"
#include "ui/UserInterface.h"
#include <QFileDevice>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ravo {

namespace mcr = modComuniRavo;
namespace cmr = client::modComuniRavo;
using namespace importfe;

namespace {

const QString kTesta = QStringLiteral("FatturaElettronica//FatturaElettronicaHeader//");
const QString kCorpo = QStringLiteral("FatturaElettronica//FatturaElettronicaBody//");

// The amounts of one document: each read exactly, and the sum of their sizes kept
// within half the range of Currency, so that no sum of the rows made from them can
// leave it. The first amount that fails stops the document, naming its element.
class LettoreImporti {
public:
    explicit LettoreImporti(DocumentoLettoFE& d) : m_d(d) {}
    Importo8 operator()(const QString& testo, const char* elemento) {
        Importo8 v = 0;
        if (!m_d.erroreImporti.isEmpty()) return 0;
        if (!Decimale(testo, v)) {
            m_d.erroreImporti = QStringLiteral("l'importo \"%1\" dell'elemento %2 non è leggibile o supera il massimo "
                                               "gestito")
                                    .arg(testo.trimmed().left(40), QLatin1String(elemento));
            return 0;
        }
        m_volume += v < 0 ? -v : v;
        if (m_volume > kMassimoImporto8 / 2) {
            m_d.erroreImporti = QStringLiteral("la somma degli importi dell'elemento %1 supera il massimo gestito")
                                    .arg(QLatin1String(elemento));
            return 0;
        }
        return v;
    }

private:
    DocumentoLettoFE& m_d;
    Importo8 m_volume = 0;
};

} // namespace

void LogImportFE::Riga(const QString& testo) {
    righe << testo;
    ++numeroLogGenerati;
    if (!m_file || Guasto()) return;
    const QByteArray riga = (testo + QLatin1Char('\n')).toUtf8();
    if (SpazioDisco >= 0 && riga.size() > SpazioDisco) {
        if (SpazioDisco > 0) m_file->write(riga.constData(), SpazioDisco);
        SpazioDisco = 0;
        m_guasto = QStringLiteral("spazio su disco esaurito");
        return;
    }
    const qint64 scritti = m_file->write(riga);
    if (SpazioDisco >= 0) SpazioDisco -= std::max<qint64>(scritti, 0);
    if (scritti == riga.size()) return;
    const auto* f = qobject_cast<const QFileDevice*>(m_file);
    m_guasto = f && f->error() == QFileDevice::ResourceError ? QStringLiteral("spazio su disco esaurito")
                                                             : QStringLiteral("errore di scrittura: ") + m_file->errorString();
}

void clsImportFattureXML::LeggiOrdinaria(const DocumentoFE& doc, DocumentoLettoFE& d) {
    const auto v = [&](const QString& percorso) { return doc.Valore(percorso); };
    d.corpi = int(doc.Lista(QStringLiteral("FatturaElettronica//FatturaElettronicaBody")).size());
    const QString cedente = kTesta + QStringLiteral("CedentePrestatore//");
    const QString idPaese = v(cedente + QStringLiteral("DatiAnagrafici//IdFiscaleIVA//IdPaese"));
    const QString idCodice = v(cedente + QStringLiteral("DatiAnagrafici//IdFiscaleIVA//IdCodice"));
    const QString codiceFiscale = v(cedente + QStringLiteral("DatiAnagrafici//CodiceFiscale"));
    const QString idCodiceCessionario =
        v(kTesta + QStringLiteral("CessionarioCommittente//DatiAnagrafici//IdFiscaleIVA//IdCodice"));
    const QString denominazioneCessionario =
        v(kTesta + QStringLiteral("CessionarioCommittente//DatiAnagrafici//Anagrafica//Denominazione"));
    const QString documento = kCorpo + QStringLiteral("DatiGenerali//DatiGeneraliDocumento//");
    const QString tipoDocumento = v(documento + QStringLiteral("TipoDocumento"));
    const QString divisa = v(documento + QStringLiteral("Divisa"));
    const QString data = v(documento + QStringLiteral("Data"));
    const QString numero = v(documento + QStringLiteral("Numero"));
    LettoreImporti Importo(d);
    const Importo8 totaleDocumento =
        Importo(v(documento + QStringLiteral("ImportoTotaleDocumento")), "ImportoTotaleDocumento");
    d.totalePresente = doc.Singolo(documento + QStringLiteral("ImportoTotaleDocumento")) != nullptr;
    d.arrotondamentoDocumento = Importo(v(documento + QStringLiteral("Arrotondamento")), "Arrotondamento");

    Importo8 totaleRitenute = 0, totaleCassa = 0;
    for (auto n : doc.Lista(documento + QStringLiteral("DatiRitenuta")))
        totaleRitenute += Importo(DocumentoFE::TestoFiglio(n, QStringLiteral("ImportoRitenuta")), "ImportoRitenuta");
    for (auto n : doc.Lista(documento + QStringLiteral("DatiCassaPrevidenziale")))
        totaleCassa += Importo(DocumentoFE::TestoFiglio(n, QStringLiteral("ImportoContributoCassa")),
                               "ImportoContributoCassa");
    std::vector<PagamentoLetto> pagamenti;
    for (auto n : doc.Lista(kCorpo + QStringLiteral("DatiPagamento//DettaglioPagamento"))) {
        PagamentoLetto p;
        for (const auto& [nome, f] : DocumentoFE::Figli(n)) {
            const QString t = DocumentoFE::Testo(f);
            if (nome == QLatin1String("ModalitaPagamento")) p.modalita = t;
            else if (nome == QLatin1String("DataScadenzaPagamento")) p.scadenza = t;
            else if (nome == QLatin1String("ImportoPagamento")) p.importo = Importo(t, "ImportoPagamento");
            else if (nome == QLatin1String("IstitutoFinanziario")) p.istituto = t;
            else if (nome == QLatin1String("IBAN")) p.iban = t;
            else if (nome == QLatin1String("ABI")) p.abi = t;
            else if (nome == QLatin1String("CAB")) p.cab = t;
            else if (nome == QLatin1String("BIC")) p.bic = t;
        }
        pagamenti.push_back(p);
    }
    std::vector<LineaLetta> linee;
    for (auto n : doc.Lista(kCorpo + QStringLiteral("DatiBeniServizi//DettaglioLinee"))) {
        LineaLetta l;
        for (const auto& [nome, f] : DocumentoFE::Figli(n)) {
            if (nome == QLatin1String("TipoCessionePrestazione")) l.tipoCessione = DocumentoFE::Testo(f);
            else if (nome == QLatin1String("PrezzoTotale")) l.importo = Importo(DocumentoFE::Testo(f), "PrezzoTotale");
            else if (nome == QLatin1String("AltriDatiGestionali") &&
                     DocumentoFE::TestoFiglio(f, QStringLiteral("TipoDato")) == QLatin1String("AswConCont"))
                l.codice = DocumentoFE::TestoFiglio(f, QStringLiteral("RiferimentoTesto"));
        }
        linee.push_back(l);
    }
    std::vector<RiepilogoLetto> riepiloghi;
    for (auto n : doc.Lista(kCorpo + QStringLiteral("DatiBeniServizi//DatiRiepilogo"))) {
        RiepilogoLetto r;
        for (const auto& [nome, f] : DocumentoFE::Figli(n)) {
            const QString t = DocumentoFE::Testo(f);
            if (nome == QLatin1String("AliquotaIVA")) {
                r.aliquota = ConvertiNumeroXML(t);
                r.aliquotaTesto = t;
                Importo8 tasso8 = 0;
                if ((!Decimale(t, tasso8) || tasso8 < 0) && d.erroreImporti.isEmpty())
                    d.erroreImporti = QStringLiteral("l'aliquota IVA \"%1\" del riepilogo %2 non è utilizzabile")
                                          .arg(t.trimmed().left(20))
                                          .arg(riepiloghi.size() + 1);
            }
            else if (nome == QLatin1String("Natura")) r.natura = t;
            else if (nome == QLatin1String("Arrotondamento")) r.arrotondamento = Importo(t, "Arrotondamento");
            else if (nome == QLatin1String("ImponibileImporto")) r.imponibile = Importo(t, "ImponibileImporto");
            else if (nome == QLatin1String("Imposta")) r.imposta = Importo(t, "Imposta");
            else if (nome == QLatin1String("EsigibilitaIVA")) r.esigibilita = t;
        }
        riepiloghi.push_back(r);
    }

    d.idPaese = idPaese;
    d.idCodice = idCodice;
    d.codiceFiscale = codiceFiscale;
    d.denominazione = v(cedente + QStringLiteral("DatiAnagrafici//Anagrafica//Denominazione"));
    d.cognome = v(cedente + QStringLiteral("DatiAnagrafici//Anagrafica//Cognome"));
    d.nome = v(cedente + QStringLiteral("DatiAnagrafici//Anagrafica//Nome"));
    d.indirizzo = v(cedente + QStringLiteral("Sede//Indirizzo"));
    d.civico = v(cedente + QStringLiteral("Sede//NumeroCivico"));
    d.cap = v(cedente + QStringLiteral("Sede//CAP"));
    d.comune = v(cedente + QStringLiteral("Sede//Comune"));
    d.provincia = v(cedente + QStringLiteral("Sede//Provincia"));
    d.email = v(cedente + QStringLiteral("Contatti//Email"));
    d.idCodiceCessionario = idCodiceCessionario;
    d.denominazioneCessionario = denominazioneCessionario;
    d.tipoDocumento = tipoDocumento;
    d.divisa = divisa;
    d.data = data;
    d.numero = numero;
    d.totaleDocumento = totaleDocumento;
    d.totaleRitenute = totaleRitenute;
    d.totaleCassa = totaleCassa;
    d.pagamenti = std::move(pagamenti);
    d.linee = std::move(linee);
    d.riepiloghi = std::move(riepiloghi);
}

void clsImportFattureXML::LeggiSemplificata(const DocumentoFE& doc, DocumentoLettoFE& d) {
    const auto v = [&](const QString& percorso) { return doc.Valore(percorso); };
    const QString testa = QStringLiteral("FatturaElettronicaSemplificata//FatturaElettronicaHeader//");
    const QString corpo = QStringLiteral("FatturaElettronicaSemplificata//FatturaElettronicaBody//");
    const QString cedente = testa + QStringLiteral("CedentePrestatore//");
    d.semplificata = true;
    d.corpi = int(doc.Lista(QStringLiteral("FatturaElettronicaSemplificata//FatturaElettronicaBody")).size());
    d.idPaese = v(cedente + QStringLiteral("IdFiscaleIVA//IdPaese"));
    d.idCodice = v(cedente + QStringLiteral("IdFiscaleIVA//IdCodice"));
    d.codiceFiscale = v(cedente + QStringLiteral("CodiceFiscale"));
    d.denominazione = v(cedente + QStringLiteral("Denominazione"));
    d.cognome = v(cedente + QStringLiteral("Cognome"));
    d.nome = v(cedente + QStringLiteral("Nome"));
    d.indirizzo = v(cedente + QStringLiteral("Sede//Indirizzo"));
    d.civico = v(cedente + QStringLiteral("Sede//NumeroCivico"));
    d.cap = v(cedente + QStringLiteral("Sede//CAP"));
    d.comune = v(cedente + QStringLiteral("Sede//Comune"));
    d.provincia = v(cedente + QStringLiteral("Sede//Provincia"));
    d.idCodiceCessionario =
        v(testa + QStringLiteral("CessionarioCommittente//IdentificativiFiscali//IdFiscaleIVA//IdCodice"));
    d.denominazioneCessionario =
        v(testa + QStringLiteral("CessionarioCommittente//AltriDatiIdentificativi//Denominazione"));
    const QString documento = corpo + QStringLiteral("DatiGenerali//DatiGeneraliDocumento//");
    d.tipoDocumento = v(documento + QStringLiteral("TipoDocumento"));
    d.divisa = v(documento + QStringLiteral("Divisa"));
    d.data = v(documento + QStringLiteral("Data"));
    d.numero = v(documento + QStringLiteral("Numero"));
    LettoreImporti Importo(d);
    int n = 0;
    for (auto riga : doc.Lista(corpo + QStringLiteral("DatiBeniServizi"))) {
        ++n;
        QString importo, natura, imposta, aliquota;
        bool conImposta = false;
        for (const auto& [nome, f] : DocumentoFE::Figli(riga)) {
            if (nome == QLatin1String("Importo")) importo = DocumentoFE::Testo(f);
            else if (nome == QLatin1String("Natura")) natura = DocumentoFE::Testo(f).trimmed();
            else if (nome == QLatin1String("DatiIVA"))
                for (const auto& [n2, f2] : DocumentoFE::Figli(f)) {
                    if (n2 == QLatin1String("Imposta")) {
                        imposta = DocumentoFE::Testo(f2);
                        conImposta = true;
                    } else if (n2 == QLatin1String("Aliquota")) {
                        aliquota = DocumentoFE::Testo(f2);
                    }
                }
        }
        const Importo8 lordo = Importo(importo, "Importo");
        Importo8 tasso8 = 0;
        const bool letta = Decimale(aliquota, tasso8);
        const bool scorporo = !conImposta && tasso8 != 0;
        // No VAT rate is negative, and the VAT taken out of the gross amount needs a
        // rate below 100: another stops the document, never divides.
        if (!letta || tasso8 < 0 || (scorporo && tasso8 >= Importo8(100) * kScala)) {
            if (d.erroreImporti.isEmpty())
                d.erroreImporti = QStringLiteral("l'aliquota IVA \"%1\" della riga %2 non è utilizzabile%3")
                                      .arg(aliquota.trimmed().left(20))
                                      .arg(n)
                                      .arg(scorporo ? QStringLiteral(" per scorporare l'imposta dall'importo")
                                                    : QString());
            continue;
        }
        const double tasso = double(tasso8) / double(kScala);
        Importo8 iva = Importo(imposta, "Imposta");
        if (scorporo) {
            // Importo includes the VAT: taken out at the rate, to the cent, rounded
            // once in integers (lordo × rate ÷ (100 + rate), half away from zero).
            const Importo8 centesimo = kScala / 100;
            const Importo8 num = (lordo < 0 ? -lordo : lordo) * tasso8;
            const Importo8 den = (Importo8(100) * kScala + tasso8) * centesimo;
            const Importo8 centesimi = (2 * num + den) / (2 * den);
            iva = (lordo < 0 ? -centesimi : centesimi) * centesimo;
            d.avvisi << QStringLiteral("- Attenzione la riga %1 della fattura n. %2 non riporta l'imposta: è stata "
                                       "scorporata dall'importo all'aliquota del %3%.")
                            .arg(n)
                            .arg(d.numero, vb::AsText(Variant(tasso)));
        }
        auto it = std::find_if(d.riepiloghi.begin(), d.riepiloghi.end(),
                               [&](const RiepilogoLetto& r) { return r.aliquota == tasso && r.natura == natura; });
        if (it == d.riepiloghi.end()) {
            RiepilogoLetto r;
            r.aliquota = tasso;
            r.natura = natura;
            d.riepiloghi.push_back(r);
            it = d.riepiloghi.end() - 1;
        }
        it->imponibile += lordo - iva;
        it->imposta += iva;
    }
    // One cost row: the groups' taxable amounts on one account (a row of 0 without lines).
    Importo8 costo = 0;
    for (const RiepilogoLetto& r : d.riepiloghi) {
        costo += r.imponibile;
        d.totaleDocumento += r.imponibile + r.imposta;
    }
    LineaLetta l;
    l.importo = costo;
    d.linee.push_back(l);
}

bool clsImportFattureXML::ImportFatturaPAPRPrimaNota(modRavoServer::BarraStato* formAttiva, const QString& nomeFile,
                                                     const QString& dataContabilizzazione, ServiziImportFE s,
                                                     LogImportFE& log, qint32& numeroRegistrazioneImport,
                                                     const Variant& clientID, qint32 hWnd) {
    // 1. One load; every value and table read from it.
    const DocumentoFE doc(nomeFile);
    DocumentoLettoFE d;
    LeggiOrdinaria(doc, d);
    return ImportaConImpostazioniFerme(log, s.letture.get(), [&](LogImportFE& righe) {
        return ImportaDocumento(formAttiva, d, dataContabilizzazione, s, righe, numeroRegistrazioneImport, clientID, hWnd);
    });
}

bool clsImportFattureXML::ImportFatturaPRSPrimaNota(modRavoServer::BarraStato* formAttiva, const QString& nomeFile,
                                                    const QString& dataContabilizzazione, ServiziImportFE s,
                                                    LogImportFE& log, qint32& numeroRegistrazioneImport,
                                                    const Variant& clientID, qint32 hWnd) {
    const DocumentoFE doc(nomeFile);
    DocumentoLettoFE d;
    LeggiSemplificata(doc, d);
    return ImportaConImpostazioniFerme(log, s.letture.get(), [&](LogImportFE& righe) {
        return ImportaDocumento(formAttiva, d, dataContabilizzazione, s, righe, numeroRegistrazioneImport, clientID, hWnd);
    });
}

bool clsImportFattureXML::ImportaDocumento(modRavoServer::BarraStato* formAttiva, DocumentoLettoFE& d,
                                           const QString& dataContabilizzazione, ServiziImportFE& s, LogImportFE& log,
                                           qint32& numeroRegistrazioneImport, const Variant& clientID, qint32 hWnd) {
    const LettureDellaCorsa corsa(*this, s.letture.get());
    if (d.corpi > 1) {
        // Posting several documents as one registration would mix their numbers.
        log.Riga(QStringLiteral("- Il file contiene %1 fatture, importazione non prevista: importare le fatture "
                                "singolarmente.")
                     .arg(d.corpi));
        return false;
    }
    if (!d.erroreImporti.isEmpty()) {
        log.Riga(QStringLiteral("- Impossibile elaborare la fattura n. %1: %2.").arg(d.numero, d.erroreImporti));
        return false;
    }
    if (const QString rifiuto = TipoDocumentoNonImportabile(d.tipoDocumento, d.numero, false); !rifiuto.isEmpty()) {
        log.Riga(rifiuto);
        return false;
    }
    for (const QString& a : d.avvisi) log.Riga(a);
    LeggiCorsaInUnGiro(s);
    const QString& idPaese = d.idPaese;
    const QString& idCodice = d.idCodice;
    const QString& codiceFiscale = d.codiceFiscale;
    const QString& tipoDocumento = d.tipoDocumento;
    const QString& divisa = d.divisa;
    const QString& data = d.data;
    const QString& numero = d.numero;
    const Importo8 totaleDocumento = d.totaleDocumento;
    const Importo8 totaleRitenute = d.totaleRitenute, totaleCassa = d.totaleCassa;
    const std::vector<PagamentoLetto>& pagamenti = d.pagamenti;
    const std::vector<LineaLetta>& linee = d.linee;
    std::vector<RiepilogoLetto>& riepiloghi = d.riepiloghi;

    // 2. Buyer.
    if (!ConfermaCessionario(d, PartitaIvaAzienda(s), log)) return false;
    // 3. Currency.
    if (divisa.trimmed() != QLatin1String("EUR")) {
        Beep();
        log.Riga(QStringLiteral("- Attenzione la divisa della fattura è '%1', il software contabilizza solo fatture in "
                                "divisa 'EUR', impossibile proseguire")
                     .arg(divisa));
        return false;
    }
    // 4. A VAT code for every summary (the settings read once).
    const CodiciStandardFE parametri = CodiciStandard(s);
    bool senzaCodice = false;
    for (RiepilogoLetto& r : riepiloghi) {
        QString natura = r.natura;
        r.codiceIva = GetCodiceIvaRiepilogo(parametri, r.aliquota, natura);
        if (r.codiceIva.isEmpty()) {
            log.Riga(QStringLiteral("- Attenzione non è stato possibile trovare un codice IVA con aliquota '%1', "
                                    "impossibile proseguire.")
                         .arg(vb::AsText(Variant(r.aliquota))));
            senzaCodice = true;
        } else if (!CodiceSplitPayment(r, numero, log)) {
            senzaCodice = true;
        }
    }
    if (senzaCodice) return false;
    const QString contoSplit = ContoSplitPayment(riepiloghi, numero, log);
    if (contoSplit.isNull()) return false;

    // 5, 12. Number and series.
    QString parteNumero, parteSerie;
    DividiNumeroDocumento(numero, parteNumero, parteSerie);
    const qint32 numeroDocumento = mcr::ConvertiInLong(Variant(parteNumero.right(6)));
    const QString serie = parteSerie.left(6).trimmed();
    const QString suffisso = cmr::FormattaSerie(Variant(serie));
    const QString nFattura = QString::number(numeroDocumento);

    // 7, 8. Supplier: found, or created in its own unit of work.
    // The accounts of a supplier found by its VAT number come with its code.
    static const QStringList kConti{QStringLiteral("SottocontoApparten"), QStringLiteral("Ragione Sociale"),
                                    QStringLiteral("ContrCostoRic"),      QStringLiteral("Indirizzo"),
                                    QStringLiteral("Cap"),                QStringLiteral("Località"),
                                    QStringLiteral("Provincia")};
    // A simplified document's due dates read the supplier's payment columns too.
    const QStringList colonne = d.semplificata ? kConti + ColonneScadenzeSemplificata() : kConti;
    std::vector<Variant> contiLetti;
    QStringList avvisi;
    // On the server kind in a run the look-ups of the seller, and what a new supplier
    // needs (the highest code, the country's code), come in one statement.
    LettureFornitoreFE letto;
    LettureSemplificataFE letteSemplificata;
    const bool inUnGiro = cn->kind() == db::Kind::PostgreSQL && m_lettureCorsa;
    // The bank of the first payment detail, which a new supplier takes.
    PagamentoBancaFE banca;
    if (!pagamenti.empty())
        banca = {idPaese, pagamenti[0].abi, pagamenti[0].cab, pagamenti[0].bic, pagamenti[0].iban, pagamenti[0].istituto};
    if (inUnGiro) {
        // What a new supplier's creation reads, read with the look-ups.
        ControparteFE perCreazione;
        perCreazione.Codice_Pagamento = s.codicePagamentoTmp;
        perCreazione.Numero_Listino = s.listinoTmp;
        // A simplified document's due dates: what their generation reads, with the look-ups.
        std::function<void()> scadenze;
        if (d.semplificata)
            scadenze = [&] {
                AccodaLettureSemplificata(idCodice, codiceFiscale,
                                          vb::AsText(vb::Trim(Variant(s.codicePagamentoTmp.left(3)))), letteSemplificata);
            };
        LeggiFornitoreInUnGiro(idCodice, codiceFiscale, idPaese, colonne, letto,
                               DaLeggerePerCreazione(s, perCreazione, pagamenti.empty() ? nullptr : &banca), scadenze,
                               AltreBancheDaLeggere(s, idPaese, pagamenti));
    }
    QString codiceFornitore;
    {
        struct Letto {
            const LettureFornitoreFE*& dove;
            Letto(const LettureFornitoreFE*& d, const LettureFornitoreFE* l) : dove(d) { dove = l; }
            ~Letto() { dove = nullptr; }
        } conLetto(m_fornitoreLetto, inUnGiro ? &letto : nullptr);
        codiceFornitore =
            CercaControparte(QStringLiteral("F"), idCodice, codiceFiscale, idPaese, avvisi, colonne, &contiLetti);
    }
    for (const QString& a : avvisi) log.Riga(a);
    // Everything after the supplier: the registration with its rows, counters and due
    // dates. nuova: a supplier not yet stored (its code and country foreseen, massimo the
    // highest code read) created in the registration's own flight; nothing of it is
    // written, asked or logged until it commits, and Rinvio says it did not.
    enum class Esito { Registrata, NonRegistrata, Rinvio };
    const auto registra = [&](const ControparteFE* nuova, const QString& massimo) -> Esito {
        LogImportFE rinviate;
        LogImportFE* logDoc = nuova ? &rinviate : &log;
        const auto fallita = [&] { return nuova ? Esito::Rinvio : Esito::NonRegistrata; };
        // 9. Supplier sub-account: whether the chart has it is asked inside the transaction,
        // its warning written after it.
        clsClientiFornitori::ContiCliFor conti;
        if (nuova) contiLetti = ValoriControparteNuova(QStringLiteral("F"), s, *nuova, colonne);
        if (contiLetti.size() == size_t(colonne.size())) {
            Variant* campi[] = {&conti.sottoconto, &conti.ragioneSociale, &conti.contropartita, &conti.indirizzo,
                                &conti.cap,        &conti.localita,       &conti.provincia};
            for (size_t i = 0; i < std::size(campi); ++i) *campi[i] = contiLetti[i];
        } else {
            conti = s.objClientiFornitori->GetContiCliFor(Variant(QStringLiteral("F")), Variant(codiceFornitore));
        }
        QString sottocontoFornitore = vb::AsText(conti.sottoconto);
        const bool sottocontoDaVerificare = !sottocontoFornitore.trimmed().isEmpty();
        if (!sottocontoDaVerificare) sottocontoFornitore = s.avar_FornitoriStandard;
        const QString avvisoSottoconto =
            AvvisoSottocontoMancante(QStringLiteral("fornitore"), codiceFornitore, numero, sottocontoFornitore);
        // 10, 11. Professional kind, sides and causal.
        const bool professionale = totaleRitenute + totaleCassa != 0;
        if (professionale && !s.avar_CostiStandardProf.isEmpty()) s.avar_CostiStandard = s.avar_CostiStandardProf;
        // "TD08" is the simplified format's credit note.
        const bool notaCredito =
            IsNotaCredito(tipoDocumento) || (d.semplificata && tipoDocumento == QLatin1String("TD08"));
        const QString latoCosti = notaCredito ? QStringLiteral("A") : QStringLiteral("D");
        const QString latoFornitore = notaCredito ? QStringLiteral("D") : QStringLiteral("A");
        const QString causale = notaCredito ? s.avar_CausaleNoteCreditoAcq
                                : (professionale && !s.avar_CausaleFattureAcqProf.isEmpty()) ? s.avar_CausaleFattureAcqProf
                                                                                              : s.avar_CausaleFattureAcq;
        const QString ragioneSociale = vb::AsText(conti.ragioneSociale);
        // The header the due dates carry, from the same read as the rows' name.
        const IntestazioneFE intestazione{conti.ragioneSociale, conti.indirizzo, conti.cap, conti.localita, conti.provincia};

        // 14, 15, 16. Progress, document date, requested posting date.
        if (formAttiva) formAttiva->MsgBar(QStringLiteral("Elaborazione fattura n. %1 %2").arg(nFattura, suffisso), 1);
        const QString dataDocumentoTesto = ConvertiDataXML(data);
        const QDate dataDocumento = DataDa(dataDocumentoTesto);
        if (!dataDocumento.isValid()) {
            logDoc->Riga(QStringLiteral("- Impossibile elaborare la fattura n. %1%2, impossibile determinare la data %3.")
                         .arg(nFattura, suffisso, d.semplificata ? QStringLiteral("del documento") : QStringLiteral("documento")));
            return fallita();
        }
        QDate dataRichiesta = DataDa(dataContabilizzazione.trimmed());
        if (!dataRichiesta.isValid() && vb::IsDate(Variant(dataContabilizzazione))) dataRichiesta = vb::CDate(Variant(dataContabilizzazione)).date();
        if (!dataRichiesta.isValid()) dataRichiesta = dataDocumento;

        // 17, 18. Register and duplicates.
        const QString tipoCausale = TipoCausale(s, causale);
        // The registration of the same document another holds, empty when none; looked for
        // by the registration's own check, under the lock.
        const std::function<QString()> giaRegistrata =
            CercaDoppia(*s.objPrimaNota, dataDocumento, numeroDocumento, serie, codiceFornitore, tipoCausale,
                        QStringLiteral("2"), QStringLiteral("01"), numero);
        // Its question comes before any window: asked now when a window may follow (the
        // transcoding window, the payment terms of a simplified document), else only under
        // the lock, where one found rolls back and asks with nothing open.
        QString doppiaAccettata;
        const std::function<bool()> chiediDoppia = [&] { return ChiediDoppia(giaRegistrata, doppiaAccettata, *logDoc); };
        // A simplified document's due dates from what the look-ups read: when they ask
        // nothing, its duplicate is looked for under the lock as an ordinary one's.
        Variant descrizioneBanca, descrizioneAgenzia;
        const std::optional<LettureGeneraScadenze> scadenzeLette =
            d.semplificata && contiLetti.size() == size_t(colonne.size())
                ? ScadenzeLette(s, letteSemplificata, codiceFornitore, nuova != nullptr, contiLetti, size_t(kConti.size()),
                                descrizioneBanca, descrizioneAgenzia)
                : std::nullopt;
        // A supplier not stored yet has no terms to read: without them it is created on its own.
        if (nuova && d.semplificata && !scadenzeLette) return Esito::Rinvio;
        // The start date of the payment terms the user gave a try before, for the same
        // supplier and terms: asked once a document.
        const auto dataRisposta = [&](const Variant& pagamento) {
            const bool data =
                m_rifacimento > 0 && m_risposte.pagamentoChiesto == codiceFornitore + QLatin1Char('|') + vb::AsText(pagamento);
            return data ? Variant(m_risposte.dataChiesta) : Variant();
        };
        const bool senzaDomande =
            scadenzeLette &&
            !clsScadenze::GeneraScadenzeChiede(*scadenzeLette, dataRisposta(contiLetti[size_t(kConti.size())]));
        if (d.semplificata && !senzaDomande && !chiediDoppia()) return fallita();

        // Cost groups, exact; the transcoding window once, before the transaction.
        std::vector<std::pair<QString, Importo8>> gruppi;
        Importo8 totaleAccessori = 0;
        const QString contropartita = vb::AsText(conti.contropartita);
        if (!GruppiCosti(s, linee, codiceFornitore, ragioneSociale, nFattura + suffisso, gruppi, totaleAccessori, *logDoc,
                         &contropartita, d.semplificata ? std::function<bool()>() : chiediDoppia))
            return fallita();

        // Amounts of the rows, each rounded once. The document's own rounding joins the
        // summaries' on the rounding row, so the supplier row is the document total.
        const int decimali = DecimaliValuta(s);
        Importo8 documento8 = d.arrotondamentoDocumento, arrotondamenti8 = d.arrotondamentoDocumento;
        Currency ivaSplit;   // VAT the buyer pays to the Treasury: never owed to the supplier
        for (const RiepilogoLetto& r : riepiloghi) {
            documento8 += r.imponibile + r.imposta;
            arrotondamenti8 += r.arrotondamento;
            if (r.esigibilita == QLatin1String("S")) ivaSplit += Arrotonda(r.imposta, decimali);
        }
        const Currency importoDocumento = Arrotonda(documento8, decimali);
        const Currency importoFornitore = importoDocumento - ivaSplit;
        std::vector<Currency> costi;
        for (const auto& g : gruppi) costi.push_back(Arrotonda(g.second, decimali));
        const Currency cassa = Arrotonda(totaleCassa, decimali);
        const Currency accessori = Arrotonda(totaleAccessori, decimali);
        Currency arrotondamenti = Arrotonda(arrotondamenti8, decimali);
        const Currency ritenute = Arrotonda(totaleRitenute, decimali);
        Currency avere = cassa + accessori + arrotondamenti;
        for (const Currency& c : costi) avere += c;
        for (const RiepilogoLetto& r : riepiloghi) avere += Arrotonda(r.imposta, decimali);
        QStringList righeDopo;
        // Lines that disagree with the summaries: the registration still balances, on
        // the rounding row, and the supplier keeps the summaries' total.
        if (const QString riga = Quadratura(importoDocumento - avere, arrotondamenti, costi.size(), nFattura + suffisso);
            !riga.isEmpty())
            righeDopo << riga;
        if (d.totalePresente)
            if (const QString riga = ConfrontoTotale(Arrotonda(totaleDocumento, decimali), importoDocumento, ivaSplit,
                                                     nFattura + suffisso);
                !riga.isEmpty())
                righeDopo << riga;
        // The document amount of the due dates: the total the supplier row posts, before
        // the withholding moves part of it to the Treasury (the instalments carry the net).
        const Currency totaleScadenze = importoFornitore;
        std::vector<DettaglioPagamentoFE> dettagli;
        if (d.semplificata) {
            // No payment block: the instalments of the supplier's payment terms, computed
            // before the transaction (the terms may ask a start date).
            std::vector<ScadenzaGenerata> rate;
            qint32 quante = 0;
            const Variant F(QStringLiteral("F")), codice(codiceFornitore);
            const Variant zero{Currency()};
            const size_t k = size_t(kConti.size());
            const Variant pagamento = scadenzeLette ? contiLetti[k] : s.objClientiFornitori->GetPagamentoCliFor(F, codice);
            QDate chiesta;
            // What the generation tells or asks passes the import's gate.
            const QString termini = codiceFornitore + QLatin1Char('|') + vb::AsText(pagamento);
            bool dataNegata = false;
            DialogoGeneraScadenze dialogo;
            dialogo.messaggio = [&](const QString& testo) {
                return PuoAvvisare(testo, termini, nFattura + suffisso, *logDoc);
            };
            dialogo.data = [&] {
                dataNegata = !PuoChiedere(QStringLiteral("- Elaborazione annullata, la condizione di pagamento %1 della "
                                                         "fattura n. %2 chiede la data di inizio delle scadenze: con una "
                                                         "transazione aperta non è possibile chiederla.")
                                              .arg(vb::AsText(pagamento), nFattura + suffisso),
                                          *logDoc);
                return !dataNegata;
            };
            const bool generate = s.objScadenze->GeneraScadenze(
                rate, quante, F, codice, Variant(dataDocumento), Variant(numeroDocumento), Variant(serie),
                Variant(importoFornitore), zero, zero, zero, zero, zero, zero, zero, zero, Variant(QString()), Variant(1.0),
                pagamento, Variant(QString()), Variant(QString()), dataRisposta(pagamento),
                scadenzeLette ? &*scadenzeLette : nullptr, &chiesta, &dialogo);
            if (dataNegata) return fallita();
            if (chiesta.isValid()) {
                m_risposte.pagamentoChiesto = codiceFornitore + QLatin1Char('|') + vb::AsText(pagamento);
                m_risposte.dataChiesta = chiesta;
            }
            if (generate) {
                const QString banca =
                    vb::AsText(scadenzeLette ? contiLetti[k + 1] : s.objClientiFornitori->GetBancaCliFor(F, codice));
                const QString agenzia =
                    vb::AsText(scadenzeLette ? contiLetti[k + 2] : s.objClientiFornitori->GetAgenziaCliFor(F, codice));
                for (const ScadenzaGenerata& r : rate) {
                    DettaglioPagamentoFE g;
                    g.tipoEffetto = r.celle.value(0).left(2).trimmed();
                    const QDate scadenza = DataDa(r.celle.value(1).trimmed());
                    g.scadenza = scadenza.isValid() ? scadenza : dataDocumento;
                    // The amount in the Italian format, kept exact.
                    g.importo = Currency::fromDecimalText(
                        r.celle.value(2).trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
                    g.bancaAnagrafica = true;
                    g.codiceBanca = banca;
                    g.codiceAgenzia = agenzia;
                    g.descrizioniLette = scadenzeLette.has_value();
                    g.descrizioneBanca = descrizioneBanca;
                    g.descrizioneAgenzia = descrizioneAgenzia;
                    dettagli.push_back(g);
                }
            }
        }
        for (const PagamentoLetto& p : pagamenti) {
            const QDate scadenza = DataDa(ConvertiDataXML(p.scadenza));
            dettagli.push_back({ConvertiModalitaPagamento(p.modalita), scadenza.isValid() ? scadenza : dataDocumento,
                                Arrotonda(p.importo, decimali), {idPaese, p.abi, p.cab, p.bic, p.iban, p.istituto}});
        }

        // 13, 19-23. The registration in one transaction. Its number is foreseen: one taken
        // meanwhile fails the save with the duplicate key, and the next attempt reads it.
        const NumeriPrevisti previsti(*s.objPrimaNota);
        bool sottocontoMancante = false;
        // On the server kind the registration goes in one flight: what it stands on without a
        // read (the document not registered but as accepted, no due dates of it, the register's
        // last protocol as this run stored it) is checked by the server with the writes. A check
        // refused undoes the transaction, and the registration is made again reading them.
        bool inUnVolo = cn->kind() == db::Kind::PostgreSQL;
        const QString registroAcquisti = QStringLiteral("01");
        const auto rifiuto = [&](const QString& testo) {
            inUnVolo = false;
            if (s.letture) s.letture->protocollo.reset();
            throw db::DbError(db::dberr::DuplicateKey, testo, letture::kPrevisioneRifiutata);
        };
        for (int tentativo = 1;; ++tentativo) {
            QStringList righeData;
            sottocontoMancante = false;
            const bool volo = inUnVolo;
            cn->BeginTrans();
            try {
                // A known supplier's payment bank read with the look-ups: its due dates read
                // nothing, the server checking it with the writes.
                const BancaDelVolo bancaDelVolo(
                    m_creazioneLetta, volo && !nuova && inUnGiro && BancaTrovata(letto.creazione) ? &letto.creazione : nullptr);
                // The other payment details' banks too.
                const AltreBancheDelVolo altreBanche(m_altreBanche, volo && inUnGiro ? &letto.altreBanche : nullptr);
                const auto bancaVariata = [&] {
                    rifiuto(QStringLiteral("La banca dei pagamenti della fattura n. %1%2 è stata variata nel "
                                           "frattempo da un'altra postazione.")
                                .arg(nFattura, suffisso));
                };
                if (volo && !nuova && m_creazioneLetta) AccodaVerificaBanca(*m_creazioneLetta, bancaVariata);
                AccodaVerificaAltreBanche(bancaVariata);
                // A new supplier first, under its lock, in the same flight.
                if (nuova)
                    AccodaControparteNuova(QStringLiteral("F"), s, *nuova, idPaese, massimo, clientID, hWnd, [&] {
                        rifiuto(QStringLiteral("Il fornitore della fattura n. %1%2 è stato variato nel frattempo da "
                                               "un'altra postazione.")
                                    .arg(nFattura, suffisso));
                    });
                // The causal the lines and the check of the settings stand on, read once.
                AnnunciaCausale(s, causale);
                if (sottocontoDaVerificare)
                    s.objPrimaNota->SeSottocontoManca(sottocontoFornitore, [&] { sottocontoMancante = true; });
                // The journal's lock first, then the check again.
                // The register's row and the document's due dates are read under the lock,
                // with the check (in one flight: checked with the writes).
                std::shared_ptr<std::optional<bool>> scadenzeEsistenti;
                std::optional<LettureImportFE::ProtocolloScritto> previsto;
                if (volo && s.letture && s.letture->protocollo && s.letture->protocollo->registro == registroAcquisti)
                    previsto = s.letture->protocollo;
                const Ricontrollo esame = RicontrollaDoppia(
                    *s.objPrimaNota, giaRegistrata, doppiaAccettata, *logDoc,
                    [&] {
                        if (!previsto ||
                            !s.objProgrNumerazione->AccodaVerificaProtocollo(
                                Variant(registroAcquisti), previsto->numero, previsto->data, [&] {
                                    rifiuto(QStringLiteral("Il protocollo del registro acquisti è stato variato nel frattempo "
                                                           "da un'altra postazione."));
                                })) {
                            previsto.reset();
                            s.objProgrNumerazione->PrecaricaNuovoProtocollo(Variant(registroAcquisti));
                        }
                        scadenzeEsistenti = AccodaScadenzeDelDocumento(*s.objScadenze, volo, Variant(codiceFornitore),
                                                                       Variant(dataDocumento), Variant(serie),
                                                                       Variant(numeroDocumento), nFattura + suffisso, rifiuto);
                    },
                    [&](const QString& accettata) {
                        return volo && s.objPrimaNota->AccodaVerificaDocumento(
                                           Variant(QString()), Variant(dataDocumento), Variant(numeroDocumento),
                                           Variant(serie), Variant(QStringLiteral("F")), Variant(codiceFornitore),
                                           Variant(tipoCausale), Variant(QStringLiteral("2")), Variant(registroAcquisti),
                                           numero, accettata, [&] {
                                               rifiuto(QStringLiteral("La fattura n. %1%2 è stata registrata nel frattempo "
                                                                      "da un'altra postazione.")
                                                           .arg(nFattura, suffisso));
                                           });
                    });
                if (esame == Ricontrollo::Annulla) return fallita();
                if (esame == Ricontrollo::Ripeti) continue;
                // The run's settings the registration was built on, still as stored.
                VerificaImpostazioni(s, {causale}, {}, nullptr, volo);
                const Variant numeroRegistrazione = s.objPrimaNota->GetNumeroNuovaRegistrazionePrimaNota();   // locks
                QString dataUltimoProtocollo;
                const qint32 protocollo = ProssimoProtocollo(*s.objProgrNumerazione, previsto, registroAcquisti,
                                                             dataUltimoProtocollo);
                const QDate dataRegistrazione =
                    DataRegistrazione(s, dataRichiesta, dataDocumento, QStringLiteral("2"), QStringLiteral("01"),
                                      nFattura + suffisso, righeData, &dataUltimoProtocollo);

                RegistrazioneFE g{numeroRegistrazione, dataRegistrazione, causale, dataDocumento, serie,
                                  numeroDocumento, protocollo, numero, decimali};
                const QString F = QStringLiteral("F");
                int scritte = 0;
                const auto salva = [&](RigaAutomaticaPrimaNota r) { SalvaRiga(s, r, scritte, clientID, hWnd); };
                salva(RigaContabile(g, latoFornitore, sottocontoFornitore, F, codiceFornitore, QString(), importoFornitore));
                for (size_t i = 0; i < gruppi.size(); ++i)
                    salva(RigaContabile(g, latoCosti, gruppi[i].first, QString(), QString(), ragioneSociale, costi[i]));
                if (!cassa.isZero())
                    salva(RigaContabile(g, latoCosti, s.avar_CassaPrevidenza, QString(), QString(), ragioneSociale, cassa));
                if (!accessori.isZero())
                    salva(RigaContabile(g, latoCosti, s.avar_CostiAccessori, QString(), QString(), ragioneSociale, accessori));
                if (!arrotondamenti.isZero())
                    salva(RigaContabile(g, latoCosti, s.avar_CostiAccessori, QString(), QString(),
                                        QStringLiteral("Arrotondamenti"), arrotondamenti));
                if (!ritenute.isZero()) {
                    salva(RigaContabile(g, latoCosti, sottocontoFornitore, F, codiceFornitore, ragioneSociale, ritenute));
                    salva(RigaContabile(g, latoFornitore, s.avar_ErarioContoRitenute, QString(), QString(), ragioneSociale,
                                        ritenute));
                }
                if (!ivaSplit.isZero())
                    salva(RigaContabile(g, latoFornitore, contoSplit, QString(), QString(), QStringLiteral("IVA split payment"),
                                        ivaSplit));
                QString tipoRegistro = QStringLiteral("0"), numeroRegistro = QStringLiteral("00");
                for (const RiepilogoLetto& rp : riepiloghi) {
                    tipoRegistro = QStringLiteral("2");
                    numeroRegistro = QStringLiteral("01");
                    salva(RigaIva(g, latoCosti, s.avar_IvaAcquisti, Arrotonda(rp.imposta, decimali),
                                  Arrotonda(rp.imponibile, decimali), rp.codiceIva, F, codiceFornitore, tipoRegistro,
                                  numeroRegistro, importoDocumento));
                }
                s.objPrimaNota->AggiornaProgressiviPrimaNota(numeroRegistrazione, Variant(dataRegistrazione),
                                                             Variant(tipoRegistro), Variant(numeroRegistro), Variant(serie),
                                                             Variant(numeroDocumento), Variant(dataDocumento),
                                                             Variant(protocollo), clientID, hWnd, true);
                const QString rigaScadenze =
                    ScriviScadenzeFornitore(s, codiceFornitore, dataDocumento, serie, numeroDocumento, notaCredito,
                                            totaleScadenze, dettagli, numeroRegistrazione, dataRegistrazione, protocollo,
                                            clientID, hWnd, &intestazione, scadenzeEsistenti.get());
                cn->CommitTrans();
                if (nuova) {
                    // The creation's lines first, as a supplier created on its own writes them.
                    logDoc = &log;
                    log.Riga(QStringLiteral("- Creato il nuovo fornitore con codice '%1' con i dati minimi, verificare e "
                                            "completare i dati anagrafici.")
                                 .arg(codiceFornitore));
                    if (const QString a = importfe::AvvisoPartitaIva(QStringLiteral("fornitore"), codiceFornitore, idPaese,
                                                                     nuova->Partita_Iva);
                        !a.isEmpty())
                        log.Riga(a);
                    for (const QString& l : rinviate.righe) log.Riga(l);
                    NotaControparteCreata(QStringLiteral("F"), *nuova);
                }
                // What the register holds now: the next registration of the run foresees from it.
                if (s.letture && cn->kind() == db::Kind::PostgreSQL)
                    s.letture->protocollo = LettureImportFE::ProtocolloScritto{registroAcquisti, protocollo, dataRegistrazione};
                if (sottocontoMancante) logDoc->Riga(avvisoSottoconto);
                for (const QString& l : righeData) logDoc->Riga(l);
                for (const QString& l : righeDopo) logDoc->Riga(l);
                logDoc->Riga(rigaScadenze);
                numeroRegistrazioneImport = mcr::ConvertiInLong(numeroRegistrazione);
                return Esito::Registrata;
            } catch (const RuntimeError& e) {
                cn->RollbackTrans();
                s.objPrimaNota->RileggiNumero();
                // Its settings changed: the document is made again from its start.
                if (m_impostazioniVariate && m_rifacimento < kUltimoRifacimento) return Esito::NonRegistrata;
                // With the new supplier in the flight, refused by a check of the import's own:
                // it is created on its own, and the registration made after it.
                const DopoErrore dopo = DopoErroreRegistrazione(e, nuova != nullptr, volo, inUnVolo, tentativo);
                if (dopo == DopoErrore::Riprova) continue;
                if (dopo == DopoErrore::Rinvio) return Esito::Rinvio;
                (nuova ? &log : logDoc)->Riga(QStringLiteral("- Errore durante la registrazione della fattura n. %1%2: %3")
                                                  .arg(nFattura, suffisso, e.Description()));
                return Esito::NonRegistrata;
            }
        }
    };

    if (codiceFornitore.isEmpty()) {
        ControparteFE c;
        QString nome = d.denominazione.trimmed();
        if (nome.isEmpty()) nome = (d.cognome.trimmed() + QLatin1Char(' ') + d.nome.trimmed()).trimmed();
        c.Ragione_Sociale = nome.left(40).trimmed();
        c.Ragione_Sociale_2 = nome.mid(40, 40).trimmed();
        c.Partita_Iva = idCodice.trimmed();
        c.Codice_Fiscale = codiceFiscale.trimmed();
        c.Indirizzo = (d.indirizzo.trimmed() + QLatin1Char(' ') + d.civico.trimmed()).left(40).trimmed();
        c.Cap = d.cap.left(5).trimmed();
        c.Localita = d.comune.left(30).trimmed();
        c.Provincia = d.provincia.left(2).trimmed();
        c.E_mail = d.email.left(255).trimmed();
        c.Codice_Pagamento = s.codicePagamentoTmp;
        c.Numero_Listino = s.listinoTmp;
        c.SottocontoApparten = s.sottocontoAppartenTmp;
        // In the registration's flight when what the creation reads came with the look-ups.
        const qint32 prossimo = mcr::ConvertiInLong(Variant(letto.massimo)) + 1;
        // Not a simplified document whose due dates' reads did not come with the look-ups,
        // nor one whose lines read the transcodings of the supplier's code (and may open
        // their window for it).
        if (inUnGiro && (!d.semplificata || letteSemplificata.lette) && !LeggeTrascodifiche(s, linee) && prossimo < 1000000 &&
            !letto.nazione.isEmpty()) {
            c.Codice_Cliente = QStringLiteral("%1").arg(prossimo, 6, 10, QLatin1Char('0'));
            c.Codice_Nazione = letto.nazione;
            if (FornitoreNelVolo(s, c, pagamenti.empty() ? nullptr : &banca, letto.creazione)) {
                bool senzaLetture = true;
                if (s.objBanche && !pagamenti.empty()) {
                    QString abi = banca.abi, cab = banca.cab;
                    DatiBancariFE b;
                    senzaLetture = PreparaDatiBancari(*s.objBanche, banca.idPaeseCedente, abi, cab, banca.bic, banca.iban,
                                                      banca.istitutoFinanziario, b, clientID, hWnd, &letto.creazione);
                    c.Codice_Banca = b.codiceBancaTmp;
                    c.Codice_agenzia = b.codiceAgenziaTmp;
                    c.IBAN = b.ibanTmp;
                    c.BBAN = b.bbanTmp;
                    c.numero_C_C = b.numeroContoTmp;
                }
                if (senzaLetture) {
                    codiceFornitore = c.Codice_Cliente;
                    struct Letta {
                        const CreazioneLettaFE*& dove;
                        Letta(const CreazioneLettaFE*& d, const CreazioneLettaFE* l) : dove(d) { dove = l; }
                        ~Letta() { dove = nullptr; }
                    } conLetta(m_creazioneLetta, letto.creazione.letta ? &letto.creazione : nullptr);
                    const Esito e = registra(&c, letto.massimo);
                    if (e != Esito::Rinvio) return e == Esito::Registrata;
                }
                c.Codice_Banca = c.Codice_agenzia = c.IBAN = c.BBAN = c.numero_C_C = QString();
            }
        }
        contiLetti.clear();
        QString riga;
        bool trovato = false;
        QStringList avvisiTrovato;
        if (!CreaControparte(s, QStringLiteral("F"), c, idPaese, pagamenti.empty() ? nullptr : &banca, clientID, hWnd,
                             riga, &trovato, &avvisiTrovato)) {
            log.Riga(riga);
            return false;
        }
        for (const QString& a : avvisiTrovato) log.Riga(a);
        codiceFornitore = c.Codice_Cliente;
        // Created meanwhile by another workstation: this document takes that one.
        if (!trovato) {
            log.Riga(QStringLiteral("- Creato il nuovo fornitore con codice '%1' con i dati minimi, verificare e "
                                    "completare i dati anagrafici.")
                         .arg(codiceFornitore));
            if (const QString a = importfe::AvvisoPartitaIva(QStringLiteral("fornitore"), codiceFornitore, idPaese,
                                                             c.Partita_Iva);
                !a.isEmpty())
                log.Riga(a);
        }
    }
    return registra(nullptr, QString()) == Esito::Registrata;
}

} // namespace ravo
