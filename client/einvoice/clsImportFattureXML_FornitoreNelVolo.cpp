// A seller not yet a supplier, on the server kind, in the two round trips of an
// invoice: the supplier's look-ups, the highest code and the country's code read in
// one statement; then the supplier created in the registration's own flight, the
// server checking under the counterpart's lock that no supplier of that number was
// stored meanwhile and that the highest code and the country are still those read.
// What the creation reads (a payment term, a price list, its payment's bank and branch)
// comes with the look-ups and is checked again by the server with the supplier's row. A
// check refused, a bank or branch to make, or a line whose code reads the transcodings,
// and the supplier is created in a unit of work of its own as before. A reverse-charge
// document's seller is looked up as supplier and as customer in one statement, and a new
// supplier or customer of it created so in its registrations' flight.
#include "einvoice/clsImportFattureXML.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Catalog.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/ResultSet.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include <algorithm>

namespace ravo {

namespace {

const QString kFornitori = QStringLiteral("Anagrafica Fornitori");
const QString kClienti = QStringLiteral("Anagrafica Clienti");

// A stored number the run's list of the numbers not written clean holds.
const QString kNonPulito = QStringLiteral("[%1]::text ~ '[^0-9A-Z]|^IT'");

// What a creation reads, one scalar expression each in CreazioneLettaFE's order, with its
// values: as the services read it (the first row of the key; a description's Null as "",
// no row as Null); a code not looked up reads Null.
std::vector<std::pair<QString, std::vector<Variant>>> EspressioniCreazione(const CreazioneLettaFE& c) {
    std::vector<std::pair<QString, std::vector<Variant>>> e(CreazioneLettaFE::Quante,
                                                            {QStringLiteral("NULL::text"), {}});
    if (!c.pagamento.isEmpty())
        e[CreazioneLettaFE::Pagamento] = {
            QStringLiteral("(SELECT coalesce([Descrizione Pagamento], '')::text FROM [Pagamenti] WHERE "
                           "([Pagamenti].[Codice Pagamento]) = ? LIMIT 1)"),
            {Variant(c.pagamento)}};
    if (!c.listino.isEmpty())
        e[CreazioneLettaFE::Listino] = {
            QStringLiteral("(SELECT coalesce([Descrizione Listino], '')::text FROM [Anagrafica listini] WHERE "
                           "([Anagrafica listini].[Numero Listino]) = ? LIMIT 1)"),
            {Variant(c.listino)}};
    if (c.abi.isEmpty()) return e;
    const QString banca = QStringLiteral("(SELECT [Codice Banca]::text FROM [Banche Clienti] WHERE [Codice ABI] = ? "
                                         "ORDER BY [Codice Banca], [Codice Agenzia] LIMIT 1)");
    e[CreazioneLettaFE::Banca] = {banca, {Variant(c.abi)}};
    // The bank's own row: its code with no branch.
    e[CreazioneLettaFE::DescrizioneBanca] = {
        QStringLiteral("(SELECT coalesce(b.[Descrizione], '')::text FROM [Banche Clienti] b WHERE b.[Codice Banca] = "
                       "btrim(%1) AND (b.[Codice Agenzia] = '' OR b.[Codice Agenzia] IS NULL) LIMIT 1)")
            .arg(banca),
        {Variant(c.abi)}};
    if (c.cab.isEmpty()) return e;
    const QString agenzia = QStringLiteral("(SELECT [Codice Agenzia]::text FROM [Banche Clienti] WHERE [Codice ABI] = ? "
                                           "AND [Codice CAB] = ? ORDER BY [Codice Banca], [Codice Agenzia] LIMIT 1)");
    e[CreazioneLettaFE::Agenzia] = {agenzia, {Variant(c.abi), Variant(c.cab)}};
    e[CreazioneLettaFE::DescrizioneAgenzia] = {
        QStringLiteral("(SELECT coalesce(b.[Descrizione], '')::text FROM [Banche Clienti] b WHERE b.[Codice Banca] = "
                       "btrim(%1) AND b.[Codice Agenzia] = btrim(%2) LIMIT 1)")
            .arg(banca, agenzia),
        {Variant(c.abi), Variant(c.abi), Variant(c.cab)}};
    return e;
}

} // namespace

CreazioneLettaFE clsImportFattureXML::DaLeggerePerCreazione(const ServiziControparteFE& s, const ControparteFE& c,
                                                             const PagamentoBancaFE* banca) const {
    // What ColonneCliFor and PreparaDatiBancari read for this counterpart.
    CreazioneLettaFE l;
    if (s.objPagamenti && !c.Codice_Pagamento.trimmed().isEmpty()) l.pagamento = c.Codice_Pagamento;
    if (s.objAnagraficaListini && !c.Numero_Listino.trimmed().isEmpty()) l.listino = c.Numero_Listino;
    if (banca && s.objBanche && banca->idPaeseCedente == QLatin1String("IT")) {
        l.abi = CodiceBancarioDaCercare(banca->abi);
        if (!l.abi.isEmpty()) l.cab = CodiceBancarioDaCercare(banca->cab);
    }
    return l;
}

// The look-ups of one counterpart archive, as branches of one statement: each as its own
// look-up reads it (GetCodiceDaPartitaIva, by tax code, GetMaxCodice, GetCodiceNazioneDaISO),
// its first row, numbered from `base`. The others only when the counterpart is not found by
// its VAT number within its country, as the look-ups ask them: a known one costs the
// server that one read. `larghezza` columns after the code, the table's asked first.
void clsImportFattureXML::RamiControparte(const QString& tabella, int base, const QString& partitaIva,
                                          const QString& codiceFiscale, const QString& iso, const QStringList& colonne,
                                          bool perNuovo, qsizetype larghezza, LetturaInUnGiro& l) {
    QString altre, vuote;
    for (const QString& c : colonne) altre += QStringLiteral(", a.[%1]").arg(c);
    for (qsizetype i = colonne.size(); i < larghezza; ++i) altre += QStringLiteral(", NULL");
    // A branch without the columns gives Nulls of their types: a Null inside a branch's
    // own select would be text, which a number column's branch cannot be joined to.
    const db::CatalogTable* t = cn->catalog().table(tabella);
    for (qsizetype i = 0; i < larghezza; ++i) {
        const db::CatalogColumn* k = t && i < colonne.size() ? t->column(colonne[i]) : nullptr;
        vuote += k && !k->declaredType.isEmpty() ? QStringLiteral(", CAST(NULL AS %1)").arg(k->declaredType)
                                                 : QStringLiteral(", NULL");
    }
    const QString ramo = QStringLiteral("SELECT * FROM (%1 LIMIT 1) AS [r%2]");
    const QString primo = QStringLiteral("[r%1]").arg(base);
    const bool perPartitaIva = !partitaIva.trimmed().isEmpty();
    const QString seNonTrovato =
        perPartitaIva ? QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %1)").arg(primo) : QString();
    l.seNonTrovato[base] =
        perPartitaIva ? QStringLiteral("NOT EXISTS (SELECT 1 FROM %1)").arg(primo) : QStringLiteral("TRUE");
    if (perPartitaIva) {
        l.teste << QStringLiteral("%1 AS (SELECT %2 AS [k], a.[Codice Cliente] AS [c]%3 FROM [%4] a INNER JOIN [Nazioni] "
                                  "n ON a.[Codice Nazione] = n.[Codice Nazione] WHERE a.[Partita Iva] = ? AND "
                                  "n.[Codice ISO] = ? ORDER BY a.[Codice Cliente], a.[Obsoleto] DESC LIMIT 1)")
                       .arg(primo)
                       .arg(base)
                       .arg(altre, tabella);
        l.pTeste.insert(l.pTeste.end(), {Variant(partitaIva), Variant(iso)});
        l.rami << QStringLiteral("SELECT * FROM %1").arg(primo);
        l.rami << ramo.arg(QStringLiteral("SELECT %1, a.[Codice Cliente]%2 FROM [%3] a WHERE a.[Partita Iva] = ? AND "
                                          "(coalesce(a.[Codice Nazione], '') = '' OR NOT EXISTS (SELECT 1 FROM [Nazioni] n "
                                          "WHERE n.[Codice Nazione] = a.[Codice Nazione])) ORDER BY a.[Codice Cliente]")
                               .arg(base + 1)
                               .arg(altre, tabella))
                          .arg(base + 1) +
                      seNonTrovato;
        l.p.emplace_back(partitaIva);
    }
    if (!codiceFiscale.trimmed().isEmpty()) {
        // A supplier's tax code within the seller's country, a customer's in any.
        const bool conNazione = tabella == kFornitori;
        l.rami << ramo.arg(QStringLiteral("SELECT %1, a.[Codice Cliente]%2 FROM [%3] a INNER JOIN [Nazioni] n ON "
                                          "a.[Codice Nazione] = n.[Codice Nazione] WHERE a.[Codice Fiscale] = ?%4 ORDER BY "
                                          "a.[Codice Cliente], a.[Obsoleto] DESC")
                               .arg(base + 2)
                               .arg(altre, tabella, conNazione ? QStringLiteral(" AND n.[Codice ISO] = ?") : QString()))
                          .arg(base + 2) +
                      seNonTrovato;
        l.p.emplace_back(codiceFiscale);
        if (conNazione) l.p.emplace_back(iso);
    }
    if (!perNuovo) return;
    l.rami << ramo.arg(QStringLiteral("SELECT %1, [Codice Cliente]%2 FROM [%3] a WHERE a.[Codice Cliente]::text ~ "
                                      "'^[0-9]{6}$' ORDER BY a.[Codice Cliente] DESC")
                           .arg(base + 3)
                           .arg(vuote, tabella))
                      .arg(base + 3) +
                  seNonTrovato;
    l.rami << ramo.arg(QStringLiteral("SELECT %1, [Codice Nazione]%2 FROM [Nazioni] WHERE [Codice ISO] = ? "
                                      "ORDER BY [Codice Nazione]")
                           .arg(base + 4)
                           .arg(vuote))
                      .arg(base + 4) +
                  seNonTrovato;
    l.p.emplace_back(iso);
}

void clsImportFattureXML::LeggiInUnGiro(const LetturaInUnGiro& l, const std::vector<UscitaInUnGiro>& uscite,
                                        const std::function<void()>& conLetture) {
    std::vector<Variant> p = l.pTeste;
    p.insert(p.end(), l.p.begin(), l.p.end());
    const QString teste =
        l.teste.isEmpty() ? QString() : QStringLiteral("WITH ") + l.teste.join(QStringLiteral(", ")) + QLatin1Char(' ');
    const auto leggi = [&uscite](const db::ResultSet& r) {
        for (const UscitaInUnGiro& u : uscite) u.out->lette = true;
        for (size_t riga = 0; riga < r.rows; ++riga) {
            const int k = vb::CLng(r.at(riga, 0));
            const auto u = std::find_if(uscite.begin(), uscite.end(),
                                        [&](const UscitaInUnGiro& x) { return k >= x.base && k < x.base + 10; });
            if (u == uscite.end()) continue;
            LettureFornitoreFE& out = *u->out;
            const size_t quante = size_t(u->colonne);
            const QString codice = vb::AsText(r.at(riga, 1)).trimmed();
            // Null as the look-up of one column reads it: an empty text.
            const auto valori = [&](std::vector<Variant>& v) {
                for (size_t i = 2; i < 2 + quante; ++i)
                    v.push_back(modComuniRavo::GetValoreCampo(r.at(riga, i), r.columns[i].adoType, Variant(QString())));
            };
            switch (k - u->base) {
            case 0:
                out.conNazione = codice;
                valori(out.valori);
                break;
            case 1:
                out.senzaNazione = codice;
                valori(out.valoriSenzaNazione);
                break;
            case 2:
                out.perCodiceFiscale = codice;
                valori(out.valoriCodiceFiscale);
                break;
            case 3: out.massimo = codice; break;
            case 4: out.nazione = codice; break;
            case 5:
                out.creazione.letta = true;
                for (size_t i = 1; i <= size_t(CreazioneLettaFE::Quante); ++i) out.creazione.valori.push_back(r.at(riga, i));
                break;
            case 6:
            case 7:
            case 8:
            case 9:
                if (const size_t a = size_t(k - u->base - 6); a < out.altreBanche.size()) {
                    CreazioneLettaFE& b = out.altreBanche[a];
                    b.letta = true;
                    for (size_t i = 1; i <= size_t(CreazioneLettaFE::Quante); ++i) b.valori.push_back(r.at(riga, i));
                }
                break;
            default: break;
            }
        }
    };
    const QString sql = teste + l.rami.join(QStringLiteral(" UNION ALL "));
    if (!conLetture) {
        cn->AccodaLettura(sql, p, leggi);   // read at once, outside a transaction
        return;
    }
    // With the caller's reads: a transaction of reads alone, sent with its COMMIT (the
    // statement a SELECT, as a read kept is).
    cn->BeginTrans();
    try {
        cn->AccodaLettura(QStringLiteral("SELECT * FROM (%1) AS [rv_giro]").arg(sql), p, leggi);
        conLetture();
        cn->CommitTrans();
    } catch (...) {
        cn->RollbackTrans();
        throw;
    }
}

void clsImportFattureXML::LeggiFornitoreInUnGiro(const QString& partitaIva, const QString& codiceFiscale,
                                                 const QString& iso, const QStringList& colonne,
                                                 LettureFornitoreFE& out, const CreazioneLettaFE& creazione,
                                                 const std::function<void()>& conLetture,
                                                 const std::vector<CreazioneLettaFE>& altreBanche) {
    out = LettureFornitoreFE();
    out.creazione = creazione;
    out.creazione.letta = false;
    out.creazione.valori.clear();
    LetturaInUnGiro l;
    RamiControparte(kFornitori, 0, partitaIva, codiceFiscale, iso, colonne, true, colonne.size(), l);
    // What a creation reads, in the columns of one row (the code's and the others').
    const bool perCreazione = !creazione.pagamento.isEmpty() || !creazione.listino.isEmpty() || !creazione.abi.isEmpty();
    if (perCreazione && 2 + colonne.size() >= 1 + CreazioneLettaFE::Quante) {
        QString valori;
        for (const auto& [espressione, v] : EspressioniCreazione(creazione)) {
            valori += QStringLiteral(", ") + espressione;
            l.p.insert(l.p.end(), v.begin(), v.end());
        }
        for (qsizetype i = 1 + CreazioneLettaFE::Quante; i < 2 + colonne.size(); ++i) valori += QStringLiteral(", NULL");
        // A payment's bank is read for a known supplier too: its due dates read it.
        l.rami << QStringLiteral("SELECT 5%1 WHERE %2")
                      .arg(valori, creazione.abi.isEmpty() ? l.seNonTrovato.value(0) : QStringLiteral("TRUE"));
    }
    if (2 + colonne.size() >= 1 + CreazioneLettaFE::Quante) RamiAltreBanche(altreBanche, colonne.size(), out, l);
    LeggiInUnGiro(l, {{0, &out, int(colonne.size())}}, conLetture);
}

void clsImportFattureXML::LeggiFornitoreEClienteInUnGiro(const QString& partitaIva, const QString& codiceFiscale,
                                                         const QString& iso, const QStringList& colonneFornitore,
                                                         LettureFornitoreFE& fornitore,
                                                         const QStringList& colonneCliente, LettureFornitoreFE& cliente,
                                                         const CreazioneLettaFE& banca,
                                                         const std::vector<CreazioneLettaFE>& altreBanche,
                                                         const std::function<void()>& conLetture) {
    fornitore = cliente = LettureFornitoreFE();
    LetturaInUnGiro l;
    const qsizetype larghezza =
        std::max({colonneFornitore.size(), colonneCliente.size(), qsizetype(CreazioneLettaFE::Quante - 1)});
    // With what a new supplier or customer needs: the highest code, the country's code.
    RamiControparte(kFornitori, 0, partitaIva, codiceFiscale, iso, colonneFornitore, true, larghezza, l);
    RamiControparte(kClienti, 10, partitaIva, codiceFiscale, iso, colonneCliente, true, larghezza, l);
    // What a new one's creation reads (the same for both), and the bank of the payment the
    // due dates read.
    fornitore.creazione = banca;
    fornitore.creazione.letta = false;
    fornitore.creazione.valori.clear();
    if (!banca.pagamento.isEmpty() || !banca.listino.isEmpty() || !banca.abi.isEmpty()) {
        QString valori;
        for (const auto& [espressione, v] : EspressioniCreazione(banca)) {
            valori += QStringLiteral(", ") + espressione;
            l.p.insert(l.p.end(), v.begin(), v.end());
        }
        for (qsizetype i = 1 + CreazioneLettaFE::Quante; i < 2 + larghezza; ++i) valori += QStringLiteral(", NULL");
        l.rami << QStringLiteral("SELECT 5%1 WHERE %2")
                      .arg(valori, banca.abi.isEmpty() ? QStringLiteral("%1 OR %2").arg(l.seNonTrovato.value(0),
                                                                                         l.seNonTrovato.value(10))
                                                       : QStringLiteral("TRUE"));
    }
    RamiAltreBanche(altreBanche, larghezza, fornitore, l);
    // Each archive's values are its own columns'.
    LeggiInUnGiro(l, {{0, &fornitore, int(colonneFornitore.size())}, {10, &cliente, int(colonneCliente.size())}},
                  conLetture);
}

void clsImportFattureXML::RamiAltreBanche(const std::vector<CreazioneLettaFE>& altre, qsizetype larghezza,
                                          LettureFornitoreFE& out, LetturaInUnGiro& l) {
    // Numbered after the creation's branch, four at most: a fifth is read by its due date.
    for (size_t a = 0; a < altre.size() && a < 4; ++a) {
        CreazioneLettaFE b = altre[a];
        b.pagamento.clear();
        b.listino.clear();
        b.letta = false;
        b.valori.clear();
        QString valori;
        for (const auto& [espressione, v] : EspressioniCreazione(b)) {
            valori += QStringLiteral(", ") + espressione;
            l.p.insert(l.p.end(), v.begin(), v.end());
        }
        for (qsizetype i = 1 + CreazioneLettaFE::Quante; i < 2 + larghezza; ++i) valori += QStringLiteral(", NULL");
        l.rami << QStringLiteral("SELECT %1%2").arg(6 + int(a)).arg(valori);
        out.altreBanche.push_back(std::move(b));
    }
}

std::vector<CreazioneLettaFE> clsImportFattureXML::AltreBancheDaLeggere(const ServiziControparteFE& s,
                                                                        const QString& idPaese,
                                                                        const std::vector<PagamentoLetto>& pagamenti) const {
    std::vector<CreazioneLettaFE> altre;
    CreazioneLettaFE prima;
    for (size_t i = 0; i < pagamenti.size(); ++i) {
        const PagamentoLetto& p = pagamenti[i];
        const PagamentoBancaFE banca{idPaese, p.abi, p.cab, p.bic, p.iban, p.istituto};
        CreazioneLettaFE b = DaLeggerePerCreazione(s, ControparteFE{}, &banca);
        if (i == 0) {
            prima = b;
            continue;
        }
        const auto stessa = [&](const CreazioneLettaFE& x) { return x.abi == b.abi && x.cab == b.cab; };
        if (b.abi.isEmpty() || stessa(prima) || std::any_of(altre.begin(), altre.end(), stessa)) continue;
        altre.push_back(std::move(b));
    }
    return altre;
}

void clsImportFattureXML::AccodaVerificaAltreBanche(const std::function<void()>& rifiutata) {
    if (!m_altreBanche) return;
    for (const CreazioneLettaFE& b : *m_altreBanche)
        if (BancaTrovata(b)) AccodaVerificaBanca(b, rifiutata);
}

bool clsImportFattureXML::FornitoreNelVolo(const ServiziImportFE& s, const ControparteFE& c,
                                           const PagamentoBancaFE* banca, const CreazioneLettaFE& letta,
                                           const QString& Ind_CliFor) const {
    if (cn->kind() != db::Kind::PostgreSQL || !m_lettureCorsa || m_codiceScelto) return false;
    // The run's list of the numbers not written clean, and when it was read: what the
    // server's check stands on.
    const QString tabella = Ind_CliFor == QLatin1String("F") ? kFornitori : kClienti;
    if (!m_lettureCorsa->primaTransazione.contains(tabella) ||
        !m_lettureCorsa->numeriNonPuliti.contains(tabella + QStringLiteral("|Partita Iva")))
        return false;
    // What the creation reads read with the look-ups, for this very counterpart: a payment
    // term or price list that names no row gives no description, as its service reads it;
    // a bank or branch the payment names and the archive lacks is made, by a creation on
    // its own.
    const CreazioneLettaFE chiesta = DaLeggerePerCreazione(s, c, banca);
    if (!chiesta.pagamento.isEmpty() || !chiesta.listino.isEmpty() || !chiesta.abi.isEmpty()) {
        if (!letta.letta || letta.valori.size() != size_t(CreazioneLettaFE::Quante) ||
            letta.pagamento != chiesta.pagamento || letta.listino != chiesta.listino || letta.abi != chiesta.abi ||
            letta.cab != chiesta.cab)
            return false;
        if (!chiesta.abi.isEmpty() && !BancaTrovata(letta)) return false;
    }
    return !c.Codice_Nazione.isEmpty() && !c.Codice_Cliente.isEmpty();
}

bool clsImportFattureXML::BancaTrovata(const CreazioneLettaFE& l) {
    if (!l.letta || l.abi.isEmpty() || l.valori.size() != size_t(CreazioneLettaFE::Quante)) return false;
    const auto trovato = [&](int i) { return !l.valori[size_t(i)].isNull(); };
    if (!trovato(CreazioneLettaFE::Banca)) return false;
    const bool conAgenzia = !l.cab.isEmpty();
    // A description no row holds is none, as the service reads it.
    return !conAgenzia || trovato(CreazioneLettaFE::Agenzia);
}

QString clsImportFattureXML::VerificaLetta(const CreazioneLettaFE& l, std::vector<Variant>& p, bool soloBanca) {
    QString condizioni;
    const auto espressioni = EspressioniCreazione(l);
    for (size_t i = 0; i < espressioni.size(); ++i) {
        if (espressioni[i].second.empty()) continue;
        if (soloBanca && (i == size_t(CreazioneLettaFE::Pagamento) || i == size_t(CreazioneLettaFE::Listino))) continue;
        condizioni += QStringLiteral(" AND %1 IS NOT DISTINCT FROM ?::text").arg(espressioni[i].first);
        p.insert(p.end(), espressioni[i].second.begin(), espressioni[i].second.end());
        p.push_back(l.valori[i]);
    }
    return condizioni;
}

void clsImportFattureXML::AccodaVerificaBanca(const CreazioneLettaFE& l, std::function<void()> rifiutata) {
    std::vector<Variant> p;
    const QString condizioni = VerificaLetta(l, p, true);
    if (condizioni.isEmpty()) return;
    cn->AccodaVerifica(QStringLiteral("SELECT TRUE") + condizioni, p, std::move(rifiutata));
}

void clsImportFattureXML::AccodaControparteNuova(const QString& Ind_CliFor, const ServiziControparteFE& servizi,
                                                 const ControparteFE& c, const QString& iso, const QString& massimo,
                                                 const Variant& clientID, qint32 hWnd, std::function<void()> rifiutata) {
    const bool fornitore = Ind_CliFor == QLatin1String("F");
    const QString tabella = fornitore ? kFornitori : kClienti;
    // Another workstation importing the same seller waits here, as it does for a creation.
    BloccaControparte(Ind_CliFor, iso, c.Partita_Iva, c.Codice_Fiscale);
    // No row the look-ups could take for this seller stored meanwhile: its number as
    // written or cleaned, or any number not written clean since the run's list was read.
    QStringList chi;
    std::vector<Variant> p;
    const auto numero = [&](const char* colonna, const QString& n) {
        if (n.trimmed().isEmpty()) return;
        chi << QStringLiteral("[%1] IN (?, ?, ?)").arg(QLatin1String(colonna));
        p.insert(p.end(), {Variant(n), Variant(n.trimmed()), Variant(campi_telematici::CodicePulito(n))});
    };
    numero("Partita Iva", c.Partita_Iva);
    // A supplier's tax code is looked up within the seller's country only: another
    // country's supplier of the same code is not this seller. A customer's in any.
    if (!c.Codice_Fiscale.trimmed().isEmpty() && !fornitore) numero("Codice Fiscale", c.Codice_Fiscale);
    if (!c.Codice_Fiscale.trimmed().isEmpty() && fornitore) {
        numero("Codice Fiscale", c.Codice_Fiscale);
        chi.last() = QStringLiteral("(%1 AND [Codice Nazione] IN (SELECT [Codice Nazione] FROM [Nazioni] WHERE "
                                    "[Codice ISO] = ?))")
                         .arg(chi.last());
        p.emplace_back(iso);
    }
    chi << QStringLiteral("CASE WHEN age(xmin) <= age(?::xid) THEN %1 OR %2 ELSE false END")
               .arg(kNonPulito.arg(QStringLiteral("Partita Iva")), kNonPulito.arg(QStringLiteral("Codice Fiscale")));
    p.emplace_back(m_lettureCorsa->primaTransazione.value(tabella));
    // The code after the highest, and the country, as read.
    p.emplace_back(massimo.isEmpty() ? Variant::null() : Variant(massimo));
    p.emplace_back(iso);
    p.emplace_back(c.Codice_Nazione);
    // What the creation read with the look-ups, still as read.
    const QString creazione =
        m_creazioneLetta && m_creazioneLetta->letta ? VerificaLetta(*m_creazioneLetta, p, false) : QString();
    cn->AccodaVerifica(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [%3] WHERE %1) "
                                      "AND (SELECT [Codice Cliente] FROM [%3] WHERE [Codice Cliente]::text "
                                      "~ '^[0-9]{6}$' ORDER BY [Codice Cliente] DESC LIMIT 1) IS NOT DISTINCT FROM ? "
                                      "AND coalesce((SELECT [Codice Nazione] FROM [Nazioni] WHERE [Codice ISO] = ? "
                                      "ORDER BY [Codice Nazione] LIMIT 1) = ?, FALSE)%2")
                           .arg(chi.join(QStringLiteral(" OR ")), creazione, tabella),
                       p, std::move(rifiutata));
    // The row as Make_CliFor writes it, sent with the registration's writes.
    const db::CatalogTable* t = cn->catalog().table(tabella);
    QStringList nomi, segni;
    std::vector<Variant> valori;
    for (const auto& [nome, valore] : ColonneCliFor(servizi, c)) {
        const db::CatalogColumn* colonna = t ? t->column(nome) : nullptr;
        nomi << QStringLiteral("[%1]").arg(nome);
        segni << QStringLiteral("?");
        valori.emplace_back(colonna && colonna->size > 0 ? valore.left(colonna->size) : valore);
    }
    nomi << QStringLiteral("[clientName]") << QStringLiteral("[hWnd]");
    segni << QStringLiteral("?") << QStringLiteral("?");
    valori.push_back(clientID);
    valori.emplace_back(hWnd);
    cn->Accoda(QStringLiteral("INSERT INTO [%3] (%1) VALUES (%2)")
                   .arg(nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")), tabella),
               valori);
}

std::vector<Variant> clsImportFattureXML::ValoriControparteNuova(const QString& Ind_CliFor,
                                                                const ServiziControparteFE& servizi,
                                                                const ControparteFE& c, const QStringList& colonne) {
    const db::CatalogTable* t = cn->catalog().table(Ind_CliFor == QLatin1String("F") ? kFornitori : kClienti);
    QHash<QString, QString> scritti;
    for (const auto& [nome, valore] : ColonneCliFor(servizi, c)) {
        const db::CatalogColumn* colonna = t ? t->column(nome) : nullptr;
        scritti.insert(nome.toLower(),
                       vb::Trim(Variant(colonna && colonna->size > 0 ? valore.left(colonna->size) : valore)));
    }
    // A column the creation does not write is Null: an empty text.
    std::vector<Variant> valori;
    for (const QString& c : colonne) valori.emplace_back(scritti.value(c.toLower()));
    return valori;
}

} // namespace ravo
