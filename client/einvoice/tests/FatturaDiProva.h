// FatturaDiProva: received invoices written by the tests (ordinary FatturaPA 1.2.2
// and simplified 1.0), shaped by a few fields. What the builder writes validates
// against the official schemas unless a test makes it invalid on purpose.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include "QtPrinters.h"
#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ravo::test {

// Amounts and rates are kept as text and written as given, so a test can also produce malformed
// numbers. prezzoTotale fills both PrezzoUnitario and PrezzoTotale.
struct LineaFE {
    QString codice;           // CodiceValore of a CodiceArticolo (none when empty)
    QString descrizione = QStringLiteral("Merce");
    QString prezzoTotale = QStringLiteral("100.00");
    QString aliquota = QStringLiteral("22.00");
    // Left out when empty. The builder does not tie it to the rate: a line with a nature needs
    // aliquota set to "0.00" by the test as well.
    QString natura;
    QString tipoCessione{};   // "SC" discount, "AC" accessory charge...
    QString contropartita{};  // the supplier's own account (AltriDatiGestionali "AswConCont")
};

// Not computed from the lines. A second default line of 100.00 calls for imponibile "200.00" and
// imposta "44.00" here, or the invoice contradicts itself.
struct RiepilogoFE {
    QString aliquota = QStringLiteral("22.00");
    QString natura;
    QString imponibile = QStringLiteral("100.00");
    QString imposta = QStringLiteral("22.00");
    QString arrotondamento{};
    QString esigibilita = QStringLiteral("I");
};

// importo matches the default invoice, 100.00 plus 22.00 tax. It does not follow changes to the
// summaries, so a test that alters those sets it too.
struct PagamentoFE {
    QString modalita = QStringLiteral("MP05");
    QString scadenza = QStringLiteral("2019-04-30");
    QString importo = QStringLiteral("122.00");
    QString iban, abi, cab, istituto;
};

struct AllegatoFE {
    QString nome, compressione, formato, descrizione;
    QByteArray contenuto;     // written in Base64
    // Leaves the Attachment element out altogether, whatever contenuto holds.
    bool senzaContenuto = false;
};

// Simplified lines: Importo, and Imposta and Aliquota of DatiIVA when given.
struct LineaSemplificataFE {
    // importo includes the tax: 122.00 holds 22.00 of imposta, unlike the ordinary line, whose
    // price is net.
    QString descrizione = QStringLiteral("Servizio");
    QString importo = QStringLiteral("122.00");
    QString imposta = QStringLiteral("22.00");
    QString aliquota = QStringLiteral("22.00");
    QString natura;
};

// A test changes the fields it cares about and then calls Xml or Scrivi; the defaults alone
// describe a consistent invoice of 122.00. Xml builds the text anew from the current fields at
// each call and changes none of them, so one object can yield several variants.
struct FatturaDiProva {
    // How the root is written: "p" prefix (the usual), "" in the default namespace.
    QString prefisso = QStringLiteral("p");
    // Has no effect when prefisso is empty. With a prefix and this off, the children belong to no
    // namespace, which is what the official schemas expect.
    bool figliPrefissati = false;   // the elements below the root carry the prefix too
    QString dichiarazione = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    // Inserted raw, without escaping, so it can carry markup.
    QString prima;                  // text between the declaration and the root (a DOCTYPE...)

    QString paeseCedente = QStringLiteral("IT"), pivaCedente = QStringLiteral("01234567890");
    QString cfCedente, denominazioneCedente = QStringLiteral("Fornitore Spa"), cognomeCedente, nomeCedente;
    QString sedeIndirizzo = QStringLiteral("Via Roma 1"), sedeCap = QStringLiteral("00100"),
            sedeComune = QStringLiteral("Roma"), sedeProvincia = QStringLiteral("RM"),
            sedeNazione = QStringLiteral("IT");
    QString telefono, email;
    QString paeseCessionario = QStringLiteral("IT"), pivaCessionario = QStringLiteral("09876543210");
    QString cfCessionario, denominazioneCessionario = QStringLiteral("Acquirente Srl");

    QString tipo = QStringLiteral("TD01"), divisa = QStringLiteral("EUR"), data = QStringLiteral("2019-03-27"),
            numero = QStringLiteral("FT123");
    // ImportoTotaleDocumento: "=" the summaries' total with the document's rounding,
    // as a supplier's software writes it; empty for no element.
    QString totale = QStringLiteral("=");
    QString ritenuta;                       // ImportoRitenuta of DatiRitenuta
    QString bollo;                          // ImportoBollo of DatiBollo
    QString cassa;                          // ImportoContributoCassa of DatiCassaPrevidenziale
    QString arrotondamentoDocumento;
    std::vector<LineaFE> linee = {LineaFE{}};
    std::vector<RiepilogoFE> riepiloghi = {RiepilogoFE{}};
    std::vector<PagamentoFE> pagamenti;
    std::vector<AllegatoFE> allegati;
    // With 3 and numero "FT123" the bodies are numbered FT123, FT123-2 and FT123-3. The first is
    // dated data, the later ones all dataSecondoCorpo; 0 writes the header alone.
    int corpi = 1;                          // bodies; the later ones are copies with "-<n>" numbers
    QString dataSecondoCorpo = QStringLiteral("2019-05-02");

    // Simplified invoice (FatturaElettronicaSemplificata) instead of the ordinary one.
    bool semplificata = false;
    std::vector<LineaSemplificataFE> lineeSemplificate = {LineaSemplificataFE{}};

    // Appends the pieces front to back in the order the schemas prescribe. Their sequences are
    // strict, so moving an element to another place makes the document invalid.
    QByteArray Xml() const {
        const QString p = prefisso.isEmpty() ? QString() : prefisso + QLatin1Char(':');
        const QString c = figliPrefissati ? p : QString();
        // A null text omits the element, while an empty but non-null one writes an empty element.
        // The three values go into a single arg call, so a "%1" inside an invoice text is not
        // taken for a placeholder.
        auto el = [&](const QString& nome, const QString& testo) {
            return testo.isNull() ? QString() : QStringLiteral("<%1%2>%3</%1%2>").arg(c, nome, testo.toHtmlEscaped());
        };
        // ap opens and ch closes an element; nothing checks the nesting, so each ap needs its ch
        // in the right place.
        auto ap = [&](const QString& nome) { return QStringLiteral("<%1%2>").arg(c, nome); };
        auto ch = [&](const QString& nome) { return QStringLiteral("</%1%2>").arg(c, nome); };
        // For elements the schema allows to be absent: unlike el, it drops empty texts as well as
        // null ones.
        auto opz = [&](const QString& nome, const QString& testo) { return testo.isEmpty() ? QString() : el(nome, testo); };
        const QString radice = semplificata ? QStringLiteral("FatturaElettronicaSemplificata")
                                            : QStringLiteral("FatturaElettronica");
        const QString ns = semplificata ? QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0")
                                        : QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
        // Written twice, as the root's attribute and as FormatoTrasmissione, because the two must
        // agree.
        const QString versione = semplificata ? QStringLiteral("FSM10") : QStringLiteral("FPR12");
        QString x = dichiarazione + prima;
        // Prefix "p" gives <p:FatturaElettronica ... xmlns:p="...">; an empty prefix gives a plain
        // xmlns, which the children then inherit.
        x += QStringLiteral("<%1%2 versione=\"%3\" xmlns%4=\"%5\">")
                 .arg(p, radice, versione, prefisso.isEmpty() ? QString() : QLatin1Char(':') + prefisso, ns);
        x += ap("FatturaElettronicaHeader") + ap("DatiTrasmissione") + ap("IdTrasmittente") + el("IdPaese", "IT") +
             el("IdCodice", "01234567890") + ch("IdTrasmittente") + el("ProgressivoInvio", "00001") +
             el("FormatoTrasmissione", versione) + el("CodiceDestinatario", "0000000") + ch("DatiTrasmissione");
        // Used for both supplier and customer: changing a sede field moves the two together.
        const QString sede = ap("Sede") + el("Indirizzo", sedeIndirizzo) + el("CAP", sedeCap) +
                             el("Comune", sedeComune) + opz("Provincia", sedeProvincia) +
                             el("Nazione", sedeNazione) + ch("Sede");
        const QString idCedente = ap("IdFiscaleIVA") + el("IdPaese", paeseCedente) + el("IdCodice", pivaCedente) +
                                  ch("IdFiscaleIVA") + opz("CodiceFiscale", cfCedente);
        // The schema wants either the company name or first name and surname. A test for a natural
        // person must therefore empty denominazioneCedente, or the other two fields are ignored.
        const QString nomi = denominazioneCedente.isEmpty()
                                 ? el("Nome", nomeCedente) + el("Cognome", cognomeCedente)
                                 : el("Denominazione", denominazioneCedente);
        // An empty pivaCessionario drops the whole IdFiscaleIVA block, leaving a customer known by
        // tax code only. The supplier's block has no such test, as its VAT number is mandatory.
        const QString idCessionario =
            (pivaCessionario.isEmpty() ? QString()
                                       : ap("IdFiscaleIVA") + el("IdPaese", paeseCessionario) +
                                             el("IdCodice", pivaCessionario) + ch("IdFiscaleIVA")) +
            opz("CodiceFiscale", cfCessionario);
        // The simplified layout puts identifiers, name and address directly in the supplier
        // element, with the address before RegimeFiscale; the ordinary one wraps them in
        // DatiAnagrafici and places the address after it.
        if (semplificata) {
            x += ap("CedentePrestatore") + idCedente + nomi + sede + el("RegimeFiscale", "RF01") +
                 ch("CedentePrestatore");
            x += ap("CessionarioCommittente") + ap("IdentificativiFiscali") + idCessionario +
                 ch("IdentificativiFiscali") + ap("AltriDatiIdentificativi") +
                 el("Denominazione", denominazioneCessionario) + sede + ch("AltriDatiIdentificativi") +
                 ch("CessionarioCommittente");
        } else {
            QString contatti;
            if (!telefono.isEmpty() || !email.isEmpty())
                contatti = ap("Contatti") + opz("Telefono", telefono) + opz("Email", email) + ch("Contatti");
            x += ap("CedentePrestatore") + ap("DatiAnagrafici") + idCedente + ap("Anagrafica") + nomi +
                 ch("Anagrafica") + el("RegimeFiscale", "RF01") + ch("DatiAnagrafici") + sede + contatti +
                 ch("CedentePrestatore");
            x += ap("CessionarioCommittente") + ap("DatiAnagrafici") + idCessionario + ap("Anagrafica") +
                 el("Denominazione", denominazioneCessionario) + ch("Anagrafica") + ch("DatiAnagrafici") + sede +
                 ch("CessionarioCommittente");
        }
        x += ch("FatturaElettronicaHeader");
        // Each body repeats the same lines, summaries, payments and attachments; only number and
        // date differ.
        for (int b = 1; b <= corpi; ++b) {
            const QString num = b == 1 ? numero : QStringLiteral("%1-%2").arg(numero).arg(b);
            const QString dt = b == 1 ? data : dataSecondoCorpo;
            // DatiGenerali and DatiGeneraliDocumento stay open here, because the ordinary invoice
            // adds more to them. Both branches below must close them.
            x += ap("FatturaElettronicaBody") + ap("DatiGenerali") + ap("DatiGeneraliDocumento") +
                 el("TipoDocumento", tipo) + el("Divisa", divisa) + opz("Data", dt) + el("Numero", num);
            if (semplificata) {
                x += ch("DatiGeneraliDocumento") + ch("DatiGenerali");
                // Each simplified line gets a DatiBeniServizi of its own. Withholding, stamp duty,
                // fund contribution, total, summaries and payments are not written for this kind.
                for (const LineaSemplificataFE& l : lineeSemplificate) {
                    x += ap("DatiBeniServizi") + el("Descrizione", l.descrizione) + el("Importo", l.importo) +
                         ap("DatiIVA") + opz("Imposta", l.imposta) + opz("Aliquota", l.aliquota) + ch("DatiIVA") +
                         opz("Natura", l.natura) + ch("DatiBeniServizi");
                }
            } else {
                if (!ritenuta.isEmpty())
                    x += ap("DatiRitenuta") + el("TipoRitenuta", "RT01") + el("ImportoRitenuta", ritenuta) +
                         el("AliquotaRitenuta", "20.00") + el("CausalePagamento", "A") + ch("DatiRitenuta");
                if (!bollo.isEmpty())
                    x += ap("DatiBollo") + el("BolloVirtuale", "SI") + el("ImportoBollo", bollo) + ch("DatiBollo");
                if (!cassa.isEmpty())
                    x += ap("DatiCassaPrevidenziale") + el("TipoCassa", "TC22") + el("AlCassa", "4.00") +
                         el("ImportoContributoCassa", cassa) + el("AliquotaIVA", "22.00") + ch("DatiCassaPrevidenziale");
                // The "=" total covers the summaries and the document's rounding only. A fund
                // contribution in cassa counts only if the test also includes it in a summary's
                // imponibile and imposta.
                x += opz("ImportoTotaleDocumento", totale == QLatin1String("=") ? TotaleRiepiloghi() : totale) +
                     opz("Arrotondamento", arrotondamentoDocumento) +
                     ch("DatiGeneraliDocumento") + ch("DatiGenerali");
                x += ap("DatiBeniServizi");
                // Line numbers start again from 1 in each body.
                int n = 0;
                for (const LineaFE& l : linee) {
                    x += ap("DettaglioLinee") + el("NumeroLinea", QString::number(++n)) +
                         opz("TipoCessionePrestazione", l.tipoCessione);
                    if (!l.codice.isEmpty())
                        x += ap("CodiceArticolo") + el("CodiceTipo", "FORN") + el("CodiceValore", l.codice) +
                             ch("CodiceArticolo");
                    x += el("Descrizione", l.descrizione) + el("PrezzoUnitario", l.prezzoTotale) +
                         el("PrezzoTotale", l.prezzoTotale) + el("AliquotaIVA", l.aliquota) + opz("Natura", l.natura) +
                         (l.contropartita.isEmpty()
                              ? QString()
                              : ap("AltriDatiGestionali") + el("TipoDato", "AswConCont") +
                                    el("RiferimentoTesto", l.contropartita) + ch("AltriDatiGestionali")) +
                         ch("DettaglioLinee");
                }
                // A summary with a nature also gets a RiferimentoNormativo, so setting natura
                // alone is enough to have both.
                for (const RiepilogoFE& r : riepiloghi)
                    x += ap("DatiRiepilogo") + el("AliquotaIVA", r.aliquota) + opz("Natura", r.natura) +
                         opz("Arrotondamento", r.arrotondamento) + el("ImponibileImporto", r.imponibile) +
                         el("Imposta", r.imposta) + opz("EsigibilitaIVA", r.esigibilita) +
                         (r.natura.isEmpty() ? QString() : el("RiferimentoNormativo", "Art. di legge")) +
                         ch("DatiRiepilogo");
                x += ch("DatiBeniServizi");
                if (!pagamenti.empty()) {
                    // TP01 means payment in instalments and TP02 payment in full, so the code
                    // follows the number of entries.
                    x += ap("DatiPagamento") + el("CondizioniPagamento", pagamenti.size() > 1 ? "TP01" : "TP02");
                    for (const PagamentoFE& g : pagamenti)
                        x += ap("DettaglioPagamento") + el("ModalitaPagamento", g.modalita) +
                             opz("DataScadenzaPagamento", g.scadenza) + el("ImportoPagamento", g.importo) +
                             opz("IstitutoFinanziario", g.istituto) + opz("IBAN", g.iban) + opz("ABI", g.abi) +
                             opz("CAB", g.cab) + ch("DettaglioPagamento");
                    x += ch("DatiPagamento");
                }
            }
            // Outside the branches above, so both kinds of invoice carry attachments.
            for (const AllegatoFE& a : allegati)
                x += ap("Allegati") + el("NomeAttachment", a.nome) + opz("AlgoritmoCompressione", a.compressione) +
                     opz("FormatoAttachment", a.formato) + opz("DescrizioneAttachment", a.descrizione) +
                     (a.senzaContenuto ? QString()
                                       : el("Attachment", QString::fromLatin1(a.contenuto.toBase64()))) +
                     ch("Allegati");
            x += ch("FatturaElettronicaBody");
        }
        x += QStringLiteral("</%1%2>").arg(p, radice);
        // The bytes are UTF-8 whatever encoding dichiarazione names; a test that declares another
        // one gets a mismatch unless the text is plain ASCII.
        return x.toUtf8();
    }

    // The summaries' taxable amounts and taxes with the document's rounding, "0.00" form.
    QString TotaleRiepiloghi() const {
        // Sums in whole cents to avoid binary fractions: 1.15 * 100 falls just below 115, and
        // llround brings it back. Empty or unreadable text, including a decimal comma, counts as
        // 0.
        const auto centesimi = [](const QString& t) { return qint64(std::llround(t.toDouble() * 100)); };
        qint64 c = centesimi(arrotondamentoDocumento);
        for (const RiepilogoFE& r : riepiloghi) c += centesimi(r.imponibile) + centesimi(r.imposta);
        // The sign is written apart because integer division loses it: -5 cents has 0 whole units,
        // yet must give "-0.05". The default summary gives 10000 + 2200 = 12200 cents, hence
        // "122.00".
        return QStringLiteral("%1%2.%3")
            .arg(c < 0 ? QStringLiteral("-") : QString())
            .arg(std::llabs(c) / 100)
            .arg(std::llabs(c) % 100, 2, 10, QLatin1Char('0'));
    }

    // Writes the invoice to the path; true on success.
    bool Scrivi(const QString& path) const { return ScriviFile(path, Xml()); }

    // Static and fed with raw bytes, so tests can also write altered or broken documents. An
    // existing file is overwritten; the folder must already exist, or open fails and the result is
    // false.
    static bool ScriviFile(const QString& path, const QByteArray& dati) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
    }
};

} // namespace ravo::test
