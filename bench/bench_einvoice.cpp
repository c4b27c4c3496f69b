// ravo-bench einvoice [sqlite|postgresql] [--count N]: N ordinary FatturaPA
// purchase invoices (default 1,000; 20 lines, two VAT summaries, two payment
// details; nine sellers in ten already suppliers by VAT number) imported into the
// journal of a company with 10,000 suppliers and a 300,000-line journal through
// clsImportFattureXML, against each file parsed once with libxml2 and the same
// reads and writes through each engine's C API, one transaction per invoice: the
// supplier look-up (and a new supplier), the duplicate check, the number under the
// counters' lock, four lines with their balances, the counters, and two due dates
// with their counters. The sides take turns on tenths of the invoices; everything
// imported is undone before each turn, and each services turn is an import run of its
// own (as a user's batch of files is), so that no run meets its rows deleted under it.
// One line per database kind ending in "ratio X.XX" (services/raw); on the server kind
// the round trips of the services' runs a invoice, every turn of those runs counted
// (what each run reads once at its first files included), then those of the later half
// of each run's invoices alone.
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoice/ServiziImportPropri.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kRighe = 300000;

QString PartitaIva(int fornitore) { return QStringLiteral("%1").arg(fornitore, 11, 10, QLatin1Char('0')); }

// Invoice i: from supplier 1 + i % 10,000, or (one in ten) from a seller not yet in the archive.
QByteArray Fattura(int i) {
    const bool nuovo = i % 10 == 9;
    const QString piva = nuovo ? QStringLiteral("9%1").arg(i, 10, 10, QLatin1Char('0')) : PartitaIva(1 + i % 10000);
    QString x = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
                    "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
                    "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdTrasmittente>"
                    "<ProgressivoInvio>%1</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione>"
                    "<CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione><CedentePrestatore><DatiAnagrafici>"
                    "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>%2</IdCodice></IdFiscaleIVA><Anagrafica>"
                    "<Denominazione>Venditore %1</Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale>"
                    "</DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>00100</CAP><Comune>Roma</Comune>"
                    "<Nazione>IT</Nazione></Sede></CedentePrestatore><CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA>"
                    "<IdPaese>IT</IdPaese><IdCodice>09876543210</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Bench"
                    "</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Via Po 2</Indirizzo><CAP>10100</CAP>"
                    "<Comune>Torino</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>"
                    "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento>"
                    "<Divisa>EUR</Divisa><Data>2024-%3</Data><Numero>FT%1</Numero>"
                    "<ImportoTotaleDocumento>2320.00</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>"
                    "<DatiBeniServizi>")
                    .arg(i + 1)
                    .arg(piva, QDate(2024, 1, 1).addDays(i % 360).toString(QStringLiteral("MM-dd")));
    for (int l = 1; l <= 20; ++l)
        x += QStringLiteral("<DettaglioLinee><NumeroLinea>%1</NumeroLinea><Descrizione>Articolo %1</Descrizione>"
                            "<PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale>"
                            "<AliquotaIVA>%2</AliquotaIVA></DettaglioLinee>")
                 .arg(l)
                 .arg(l <= 10 ? "22.00" : "10.00");
    x += QStringLiteral(
        "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>1000.00</ImponibileImporto><Imposta>220.00"
        "</Imposta></DatiRiepilogo><DatiRiepilogo><AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>1000.00"
        "</ImponibileImporto><Imposta>100.00</Imposta></DatiRiepilogo></DatiBeniServizi><DatiPagamento>"
        "<CondizioniPagamento>TP01</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>"
        "<DataScadenzaPagamento>2024-12-31</DataScadenzaPagamento><ImportoPagamento>1160.00</ImportoPagamento>"
        "</DettaglioPagamento><DettaglioPagamento><ModalitaPagamento>MP12</ModalitaPagamento>"
        "<DataScadenzaPagamento>2025-01-31</DataScadenzaPagamento><ImportoPagamento>1160.00</ImportoPagamento>"
        "</DettaglioPagamento></DatiPagamento></FatturaElettronicaBody></p:FatturaElettronica>");
    return x.toUtf8();
}

void Prepara(const db::ConnectionPtr& cn) {
    RiempiPrimaNota(cn, kRighe / 20, 20);
    cn->BeginTrans();
    if (cn->Scalar(QStringLiteral("SELECT 1 FROM [Nazioni] WHERE [Codice Nazione] = 'IT'")).isNull())
        cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES "
                                   "('IT', 'Italia', 'IT')"));
    for (int i = 1; i <= kClienti; ++i)
        cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = ?, [Codice Nazione] = 'IT' WHERE "
                                   "[Codice Cliente] = ?"),
                    {Variant(PartitaIva(i)), Variant(Codice(i, 6))});
    cn->Execute(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    cn->Execute(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Partita Iva]) VALUES ('Bench', '09876543210')"));
    clsRiferimentiStandard r;
    r.cn = cn;
    for (const auto& [k, v] : {std::pair{"Aliquota 1", "22"}, {"Codice IVA 1", "22"}, {"Aliquota 2", "10"}, {"Codice IVA 2", "10"}})
        r.SetRiferimentoStandard(Variant(QStringLiteral("Import documento FE - ") + QLatin1String(k)), Variant(v));
    cn->CommitTrans();
}

// Nothing imported: the journal of the company, no due dates, no new supplier.
void Azzera(const db::ConnectionPtr& cn, const QString& ultima) {
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] > ?"), {Variant(ultima)});
    cn->Execute(QStringLiteral("DELETE FROM [Scadenziario]"));
    cn->Execute(QStringLiteral("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] > ?"), {Variant(Codice(kClienti, 6))});
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'"));
}

// The values the import reads, by one walk of the parsed file.
struct Letti {
    QByteArray piva, data, numero, totale;
    int linee = 0, riepiloghi = 0, pagamenti = 0;
};
void Cammina(xmlNode* n, Letti& l) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const char* nome = reinterpret_cast<const char*>(n->name);
        auto testo = [&] {
            xmlChar* c = xmlNodeGetContent(n);
            QByteArray t(reinterpret_cast<const char*>(c));
            xmlFree(c);
            return t;
        };
        if (!qstrcmp(nome, "IdCodice") && l.piva.isEmpty() && n->parent && n->parent->parent &&
            !qstrcmp(reinterpret_cast<const char*>(n->parent->parent->name), "DatiAnagrafici"))
            l.piva = testo();
        else if (!qstrcmp(nome, "Data")) l.data = testo();
        else if (!qstrcmp(nome, "Numero")) l.numero = testo();
        else if (!qstrcmp(nome, "ImportoTotaleDocumento")) l.totale = testo();
        else if (!qstrcmp(nome, "PrezzoTotale")) ++l.linee;
        else if (!qstrcmp(nome, "DatiRiepilogo")) ++l.riepiloghi;
        else if (!qstrcmp(nome, "DettaglioPagamento")) ++l.pagamenti;
        Cammina(n->children, l);
    }
}

void Misura(db::Kind kind, int quante) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_einvoice"), QStringLiteral("RavoBenchFatturaPA%1").arg(kRighe), Prepara, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    QTemporaryDir dir;
    QStringList file;
    for (int i = 0; i < quante; ++i) {
        file << dir.filePath(QStringLiteral("IT01234567890_%1.xml").arg(i));
        QFile f(file.last());
        if (!f.open(QIODevice::WriteOnly) || f.write(Fattura(i)) < 0) Fallisci(QStringLiteral("cannot write the invoices"));
    }
    const QString ultima = vb::AsText(a.cn->Scalar(QStringLiteral("SELECT max([NumeroRegistrazione]) FROM [Prima Nota]")));
    ScriptedUserInterface ui;
    ServiziImportPropriFE propri;
    clsPrimaNota pn;
    propri.Collega(a.cn, pn);
    propri.InizioElaborazione();
    ServiziImportFE s = propri.Servizi(pn);
    s.avar_FornitoriStandard = Sottoconto(10);
    s.avar_CausaleFattureAcq = s.avar_CausaleNoteCreditoAcq = QStringLiteral("FA");
    s.avar_IvaAcquisti = Sottoconto(11);
    s.avar_CostiStandard = Sottoconto(2000);
    s.avar_CostiAccessori = Sottoconto(2001);

    auto grezzo = a.grezzo();
    const QString kFornitore = QStringLiteral(
        "SELECT a.[Codice Cliente] FROM [Anagrafica Fornitori] a INNER JOIN [Nazioni] n ON a.[Codice Nazione] = "
        "n.[Codice Nazione] WHERE a.[Partita Iva] = ? AND n.[Codice ISO] = 'IT' ORDER BY a.[Codice Cliente] LIMIT 1");
    const QString kDoppione = QStringLiteral(
        "SELECT [NumeroRegistrazione] FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I' AND [DataDocumento] = ? AND "
        "[NumeroDocumento] = ? AND [IndicatoreCliFor] = 'F' AND [CodiceCliFor] = ? LIMIT 1");
    const QString kScadenza = QStringLiteral(
        "INSERT INTO [Scadenziario] ([Numero Progressivo], [Progressivo Documento], [Tipo], [Data Scadenza], "
        "[Tipo di Effetto], [Codice Cliente], [Ragione Sociale], [Numero Documento], [Data Documento], [Importo Documento], "
        "[Importo Scadenza], [NumeroRegistrazione], [clientName], [hWnd]) VALUES (?, ?, 'FO', ?, 'BO', ?, ?, ?, ?, "
        "-2320, -1160, ?, 'BENCH', 1)");
    std::vector<Letti> letti(static_cast<size_t>(quante));
    int prossimo = kClienti;
    qint64 scadenza = 0;
    // The raw side of invoices primo to primo + n - 1.
    auto grezze = [&](int primo, int n) {
        RegistrazioniGrezze(
            *grezzo, a.sqlite, n,
            [&](int i) {
                xmlDocPtr d = xmlReadFile(QFile::encodeName(file[i]).constData(), nullptr, XML_PARSE_NONET);
                Cammina(xmlDocGetRootElement(d), letti[size_t(i)]);
                xmlFreeDoc(d);
                DocumentoGrezzo doc;
                doc.imponibile = Currency(1000);
                doc.totale = Currency(2320);
                doc.linee = {{"", "001", "A", s.avar_FornitoriStandard, Currency(2320), true},
                             {"", "002", "D", s.avar_CostiStandard, Currency(2000), false},
                             {"I", "001", "D", s.avar_IvaAcquisti, Currency(220), false},
                             {"I", "002", "D", s.avar_IvaAcquisti, Currency(100), false}};
                return doc;
            },
            [&](Grezzo& g, int i, const QByteArray& numero) {
                const Letti& l = letti[size_t(i)];
                QByteArray codice;
                bool trovato = false;
                g.Comando(kFornitore, {Valore(l.piva)}, &codice, &trovato);
                if (!trovato) {
                    g.Comando(QStringLiteral("SELECT max([Codice Cliente]) FROM [Anagrafica Fornitori]"), {});
                    codice = Codice(++prossimo, 6).toLatin1();
                    g.Comando(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                                             "[Partita Iva], [Codice Nazione]) VALUES (?, 'Venditore', ?, 'IT')"),
                              {Valore(codice), Valore(l.piva)});
                }
                g.Comando(kDoppione, {Valore(l.data), Valore(qint64(i + 1)), Valore(codice)});
                for (int k = 0; k < 2; ++k) {
                    ++scadenza;
                    g.Comando(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = "
                                             "[UltimaRegistrazionePN]"),
                              {});
                    g.Comando(kScadenza, {Valore(scadenza), Valore(scadenza), Valore(l.data), Valore(codice),
                                          Valore(QByteArray("Venditore")), Valore(qint64(i + 1)), Valore(l.data),
                                          Valore(numero)});
                }
            },
            primo);
    };

    // The two sides take turns on tenths of the invoices, each from a journal cleared
    // of the last turn, so that a slower spell of the machine weighs on both alike.
    LogImportFE log;
    double servizi = 0, raw = 0;
    quint64 giri = 0;
    int corse = 0;
    // The later half of each run's invoices, after the reads a run makes once at its
    // first files (a known and a new seller's).
    quint64 giriSecondaMeta = 0;
    long secondaMeta = 0;
    const int passo = (quante + 9) / 10;
    for (int primo = 0; primo < quante; primo += passo) {
        const int n = std::min(passo, quante - primo);
        Azzera(a.cn, ultima);
        // Each turn is a run of its own, as a user's batch of files is: the clean-up
        // above never deletes what a live run has stored and relies on.
        propri.InizioElaborazione();
        s.letture = propri.letture;
        ++corse;
        int importate = 0;
        const quint64 giriPrima = a.cn->GiriServer();
        quint64 giriMeta = 0;
        servizi += Secondi([&] {
            for (int i = primo; i < primo + n; ++i) {
                if (i == primo + n / 2) giriMeta = a.cn->GiriServer();
                qint32 numero = 0;
                if (propri.importFE.ImportFatturaPAPRPrimaNota(nullptr, file[i], QString(), s, log, numero, Variant("BENCH"), 1))
                    ++importate;
            }
        });
        giri += a.cn->GiriServer() - giriPrima;
        giriSecondaMeta += a.cn->GiriServer() - giriMeta;
        secondaMeta += n - n / 2;
        if (importate != n) Fallisci(QStringLiteral("imported %1 of %2: %3").arg(importate).arg(n).arg(log.righe.value(0)));
        const long scadenzeServizi = vb::CLng(a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario]")));
        if (scadenzeServizi != 2 * n) Fallisci(QStringLiteral("due dates %1").arg(scadenzeServizi));
        Azzera(a.cn, ultima);
        raw += Secondi([&] { grezze(primo, n); });
    }
    std::printf("%-10s %-12s %7d invoices in %d runs  services %7.3f s (%.0f invoices/s)  raw %7.3f s  ratio %.2f\n",
                a.kind, "einvoice", quante, corse, servizi, quante / servizi, raw, servizi / raw);
    std::fflush(stdout);
    RiportaGiri(a.cn, "einvoice", a.cn->GiriServer() - giri, quante, "invoice");
    RiportaGiri(a.cn, "einvoice", a.cn->GiriServer() - giriSecondaMeta, secondaMeta, "invoice in each run's later half");
    Azzera(a.cn, ultima);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Einvoice(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "einvoice [sqlite|postgresql] [--count N]", {QStringLiteral("--count")}, {}, a)) return 2;
    const int quante = std::clamp(a.numero(QStringLiteral("--count"), 1000), 10, 50000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, quante);
    });
}
