// Bill posting: each customer bank receipt, draft, bank notice and direct debit not
// yet posted becomes an issue entry (customer to bills account), its due date paid
// and flagged; in portfolio mode the issued effect lists then become presentation
// entries (portfolio to bank). Each entry is one transaction with its counters and
// flag, so an interruption never leaves half an entry or an entry without its flag;
// the bill or list is claimed inside it by a conditional update, so two workstations
// running at once post each once.
#include "core/modComuniRavo.h"
#include "core/LettureTransazione.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteEffetti.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsBancheAzienda.h"
#include "ui/UserInterface.h"
#include <algorithm>
#include <functional>
#include <iterator>

namespace ravo {

using namespace modComuniRavo;

namespace {

QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

bool EData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v) && vb::DateValue(v).date().isValid(); }

struct Passo {
    const char *tipo, *avanzamento, *prefisso, *pagamento;
    int conto; // index of the portfolio account among the caller's accounts
};

const Passo kPassi[] = {
    {"RB", "Elaborazione Ricevuta Bancaria n. ", "Ric.Ban al ", "Emiss. R.B.", 0},
    {"TR", "Elaborazione tratta n. ", "Tratta  al ", "Emiss. Tratte", 1},
    {"AB", "Elaborazione Avviso Bancario n. ", "Avviso  al ", "Emiss. A.B.", 2},
    {"RI", "Elaborazione R.I.D. n. ", "R.I.D.  al ", "Emiss. RID", 3},
};

struct Effetto {
    qint32 numero = 0;
    QString codice, valuta, serie, bancaPres, agenziaPres;
    double cambio = 1;
    qint32 documento = 0;
    Variant dataDocumento, dataScadenza;
    Currency importo;
    // The customer's account as the bills' selection read it: on the server kind the
    // entry takes it without a read and the server checks it with the writes.
    bool clienteTrovato = false;
    Variant sottocontoCliente;
    // The row's columns as the selection read them (kColonneEffetto): on the server kind
    // the entry takes them without a read and the server checks them under the claim.
    std::vector<Variant> letti;
};

// The bill's columns an entry takes, as the selection reads them and a check names them.
const char* const kColonneEffetto[] = {"Codice Cliente",  "Codice valuta",  "Cambio",
                                       "Numero Documento", "Serie",         "Data Documento",
                                       "Data Scadenza",   "Importo Scadenza", "Codice Banca presentazione",
                                       "Codice Agenzia presentazione", "Tipo di Effetto"};

// The bills' read: [Numero Progressivo], kColonneEffetto, then the customer's account.
QString SqlEffetti(const QString& dove) {
    QStringList colonne{QStringLiteral("s.[Numero Progressivo]")};
    for (const char* c : kColonneEffetto) colonne << QStringLiteral("s.[%1]").arg(QLatin1String(c));
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
           QStringLiteral(", c.[Codice Cliente], c.[SottocontoApparten] FROM [Scadenziario] AS s "
                          "LEFT JOIN [Anagrafica Clienti] AS c ON c.[Codice Cliente] = s.[Codice Cliente] WHERE ") +
           dove;
}

// What makes a bill one an entry of the run takes, its claim aside (alias s): a customer's,
// not suspended, not cancelled by a unification, in the period; posted directly, in a list.
QString EffettoDaContabilizzare(bool diretta) {
    return QStringLiteral("s.[Tipo] = 'CL' AND coalesce(s.[Sospeso], 0) = 0 AND coalesce(s.[Flag Unificata], 0) IN (0, 1) "
                          "AND s.[Data Documento] >= ? AND s.[Data Documento] <= ?") +
           (diretta ? QStringLiteral(" AND s.[Distinta] <> 0") : QString());
}

Effetto LeggiEffetto(const db::ResultSet& rs, size_t r) {
    Effetto e;
    e.numero = vb::CLng(rs.at(r, 0));
    e.codice = testo(rs.at(r, 1));
    e.valuta = testo(rs.at(r, 2));
    e.cambio = rs.at(r, 3).isNull() ? 1.0 : ConvertiInDouble(rs.at(r, 3));
    // A bill without a document number posts number 0.
    e.documento = ConvertiInLong(rs.at(r, 4));
    e.serie = testo(rs.at(r, 5));
    e.dataDocumento = rs.at(r, 6);
    e.dataScadenza = rs.at(r, 7);
    e.importo = ConvertiInCurrency(rs.at(r, 8));
    e.bancaPres = testo(rs.at(r, 9));
    e.agenziaPres = testo(rs.at(r, 10));
    e.clienteTrovato = !rs.at(r, 12).isNull();
    e.sottocontoCliente = rs.at(r, 13);
    for (size_t c = 1; c <= std::size(kColonneEffetto); ++c) e.letti.push_back(rs.at(r, c));
    return e;
}

// A bill's payment the server refused: its entry is undone, the warning told.
struct PagamentoRifiutato {};

// A list's bank, a row the posting never writes: on the server kind kept across the
// entries (letture::Conservazione), so the lists of one bank wait for no read.
const QString kSqlBanca = QStringLiteral(
    "SELECT [Descrizione], [Sottoconto Banca sbf] FROM [Banche Azienda] WHERE [Codice Banca]=? AND [Codice Agenzia]=?");


struct Distinta {
    qint32 numero = 0;
    Variant data;
    QString banca, agenzia, conto;
    Currency importo;
    // The bank's row (kSqlBanca) as the lists' selection read it: on the server kind the
    // entry takes it without a read and the server checks it with the writes.
    bool bancaTrovata = false;
    Variant descrizioneBanca, sottocontoBanca;
    // The list's columns as the selection read them (kColonneDistinta): on the server kind
    // the entry takes them without a read and the server checks them under the claim.
    std::vector<Variant> letti;
};

// The list's columns an entry takes, as the selection reads them and a check names them.
const char* const kColonneDistinta[] = {"Data Distinta", "Codice Banca", "Codice Agenzia", "ImportoDistinta",
                                        "SottocontoBanca"};
// What makes a list one the run posts, its claim aside (alias d).
const QString kDistintaDaContabilizzare = QStringLiteral("d.[Data Distinta] >= ? AND d.[EffettiEmessi] <> 0");

// The lists' read: [Numero Distinta], kColonneDistinta, then, as kSqlBanca reads it by the
// list's codes, its bank's row.
QString SqlDistinte(const QString& dove) {
    QStringList colonne{QStringLiteral("d.[Numero Distinta]")};
    for (const char* c : kColonneDistinta) colonne << QStringLiteral("d.[%1]").arg(QLatin1String(c));
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
           QStringLiteral(", b.[Codice Banca], b.[Descrizione], b.[Sottoconto Banca sbf] FROM [Distinte] AS d "
                          "LEFT JOIN [Banche Azienda] AS b ON b.[Codice Banca] = coalesce(d.[Codice Banca], '') "
                          "AND b.[Codice Agenzia] = coalesce(d.[Codice Agenzia], '') WHERE ") +
           dove;
}

Distinta LeggiDistinta(const db::ResultSet& rs, size_t r) {
    Distinta d;
    d.numero = vb::CLng(rs.at(r, 0));
    d.data = rs.at(r, 1);
    d.banca = testo(rs.at(r, 2));
    d.agenzia = testo(rs.at(r, 3));
    d.importo = ConvertiInCurrency(rs.at(r, 4));
    d.conto = testo(rs.at(r, 5)).trimmed();
    d.bancaTrovata = !rs.at(r, 6).isNull();
    d.descrizioneBanca = rs.at(r, 7);
    d.sottocontoBanca = rs.at(r, 8);
    for (size_t c = 1; c <= std::size(kColonneDistinta); ++c) d.letti.push_back(rs.at(r, c));
    return d;
}

// The rows kSqlBanca gives for a list, as its selection read them (the columns those of
// the selection's bank).
db::ResultSet RigheBanca(const Distinta& d, const std::vector<db::ResultColumn>& colonne) {
    db::ResultSet rs;
    rs.columns = colonne;
    if (d.bancaTrovata) {
        std::vector<Variant>& celle = rs.current();
        celle.push_back(d.descrizioneBanca);
        celle.push_back(d.sottocontoBanca);
        rs.endRow();
    }
    return rs;
}

} // namespace

void clsElaboraFatture::PrendiEffetto(qint32 numero, long& prese, bool* rifiutata) {
    // The bill is set paid in whole: it is taken only while nothing of it is paid
    // and it is not posted, and the row count says whether it was.
    if (rifiutata && cn->kind() == db::Kind::PostgreSQL) {
        // The entry goes in one flight with its writes: the server holds the bill's row
        // while it can be taken, or refuses the whole entry, which is made again with
        // the claim's count awaited (to say why it was not taken).
        cn->AccodaVerifica(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Scadenziario] WHERE [Numero Progressivo] = ? "
                                          "AND coalesce([Contabilizzato], 0) = 0 "
                                          "AND round(coalesce([Importo Pagato], 0), 4) = 0 FOR UPDATE)"),
                           {Variant(numero)}, [rifiutata, numero] {
                               *rifiutata = true;
                               throw db::DbError(db::dberr::DuplicateKey,
                                                 QStringLiteral("L'effetto n. %1 è stato variato nel frattempo da "
                                                                "un'altra postazione.")
                                                     .arg(numero),
                                                 letture::kPrevisioneRifiutata);
                           });
    }
    cn->Accoda(QStringLiteral("UPDATE [Scadenziario] SET [Contabilizzato] = ? "
                              "WHERE [Numero Progressivo] = ? AND coalesce([Contabilizzato], 0) = 0 "
                              "AND round(coalesce([Importo Pagato], 0), 4) = 0"),
               {Variant(qint16(1)), Variant(numero)}, [&prese](long n) { prese = n; }, true);
}

void clsElaboraFatture::VerificaSottocontoCliente(const QString& codice, bool trovato, const Variant& sottoconto,
                                                  bool& rifiutata) {
    const QString condizione =
        trovato ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Anagrafica Clienti] WHERE [Codice Cliente] = ? "
                                 "AND [SottocontoApparten] IS NOT DISTINCT FROM ?)")
                : QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [Anagrafica Clienti] WHERE [Codice Cliente] = ?)");
    std::vector<Variant> p{Variant(codice)};
    if (trovato) p.push_back(sottoconto);
    cn->AccodaVerifica(condizione, p, [&rifiutata, codice] {
        rifiutata = true;
        throw db::DbError(db::dberr::DuplicateKey,
                          QStringLiteral("Il cliente '%1' è stato variato nel frattempo da un'altra postazione.").arg(codice),
                          letture::kPrevisioneRifiutata);
    });
}

void clsElaboraFatture::EffettoNonPreso(qint32 numero, AvvisiDifferiti& avvisi) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Contabilizzato], [Importo Pagato], [Importo Scadenza] FROM [Scadenziario] "
                           "WHERE [Numero Progressivo] = ?"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(numero)});
    const auto euro = [](const Variant& v) { return vb::Format(Variant(ConvertiInCurrency(v)), QStringLiteral("#,##0.00")); };
    QString testoAvviso;
    if (rs.Eof())
        testoAvviso = QStringLiteral("L'effetto n. %1 non è stato contabilizzato: la scadenza non esiste più.").arg(numero);
    else if (ConvertiInLong(rs.Fields(0).Value()) != 0)
        testoAvviso = QStringLiteral("L'effetto n. %1 risulta già contabilizzato (da un'altra postazione): non è stato "
                                     "contabilizzato di nuovo.")
                          .arg(numero);
    else
        testoAvviso = QStringLiteral("L'effetto n. %1 non è stato contabilizzato: la scadenza di %2 risulta già pagata "
                                     "per %3 (può essere stata pagata nel frattempo da un'altra postazione).")
                          .arg(numero)
                          .arg(euro(rs.Fields(2).Value()), euro(rs.Fields(1).Value()));
    avvisi.Aggiungi(testoAvviso, QStringLiteral("Elaborazione effetti"));
}

void clsElaboraFatture::ElaboraEffetti(
    modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
    clsClientiFornitori& objClientiFornitori, clsTabRiferimenti* /*objTabRiferimenti*/,
    clsBancheAzienda& objBancheAzienda, clsDistinteEffetti& objDistinteEffetti, clsSaldaconto& objSaldaconto,
    clsScadenze& objScadenze, const Variant& avar_DaData, const Variant& avar_AData,
    const Variant& avar_DataContabilizzazione, const Variant& avar_ClientiStandard,
    const Variant& /*avar_FornitoriStandard*/, const Variant& CodiceCausale_PresentazioneEffetti,
    const Variant& CodiceCausale_EmissioneEffetti, const Variant& ContoPrimaNota_ContoRicevuteBancarie,
    const Variant& ContoPrimaNota_ContoEffettiAttivi, const Variant& ContoPrimaNota_ContoBanca,
    const Variant& ContoPrimaNota_ClientiContoRID, const Variant& ContoPrimaNota_ClientiContoAvvisi,
    bool bool_ContabilizzaDataFattura, bool bool_ContabilizzazioneDiretta, const Variant& clientID, qint32 hWnd) {
    auto msgBar = [&](const QString& t) {
        if (objFormAttiva) objFormAttiva->MsgBar(t, 1);
    };
    const QString portafoglio[4] = {testo(ContoPrimaNota_ContoRicevuteBancarie).trimmed(),
                                    testo(ContoPrimaNota_ContoEffettiAttivi).trimmed(),
                                    testo(ContoPrimaNota_ClientiContoAvvisi).trimmed(),
                                    testo(ContoPrimaNota_ClientiContoRID).trimmed()};
    const QString contoBanca = testo(ContoPrimaNota_ContoBanca).trimmed();
    qint32 registrazioni = 0;

    // Each entry below starts again after a DuplicateKey (NuovaRegistrazione).
    const NumeriPrevisti previsti(objPrimaNota);
    const letture::Conservazione conservate(cn);
    EsercizioChiusoPostato chiuso(objPrimaNota);

    // One entry, flagged with its counters, or rolled back whole; the warnings
    // gathered while it was open are shown after it ended.
    auto registra = [&](const std::function<bool(qint32, AvvisiDifferiti&)>& scrivi, const std::function<void()>& presa) {
        AvvisiDifferiti avvisi;
        qint32 numero = 0;
        try {
            numero = NuovaRegistrazione(objPrimaNota, avvisi, [&](qint32 n) { return scrivi(n, avvisi); }, presa);
        } catch (const PagamentoRifiutato&) {
            // Undone with its rollback; the warning was gathered with the refusal.
            numero = 0;
        } catch (...) {
            avvisi.Mostra();
            throw;
        }
        avvisi.Mostra();
        if (numero > 0) ++registrazioni;
    };

    MousePointerClessidra();
    try {
        const Variant da(vb::DateValue(avar_DaData).date()), a(vb::DateValue(avar_AData).date());
        // The bills of the four kinds are read first, in one read, and posted after, kind
        // by kind: the entries commit one by one, which would end a selection still open on
        // the server kind.
        std::vector<Effetto> perPasso[std::size(kPassi)];
        {
            db::ResultSet rs;
            cn->Query(SqlEffetti(EffettoDaContabilizzare(bool_ContabilizzazioneDiretta) +
                                 QStringLiteral(" AND s.[Tipo di Effetto] IN (?, ?, ?, ?) "
                                                "AND coalesce(s.[Contabilizzato], 0) = 0 ORDER BY s.[Data Documento], "
                                                "s.[Numero Documento], s.[Serie] NULLS FIRST, s.[Numero Progressivo]")),
                      {da, a, Variant(QString::fromLatin1(kPassi[0].tipo)), Variant(QString::fromLatin1(kPassi[1].tipo)),
                       Variant(QString::fromLatin1(kPassi[2].tipo)), Variant(QString::fromLatin1(kPassi[3].tipo))},
                      rs);
            for (size_t r = 0; r < rs.rows; ++r) {
                // The kind as the engine compared it (case ignored where its text type ignores it).
                const QString tipo = testo(rs.at(r, 11));
                size_t p = 0;
                while (p < std::size(kPassi) && tipo.compare(QLatin1String(kPassi[p].tipo), Qt::CaseInsensitive) != 0) ++p;
                if (p == std::size(kPassi)) continue;
                perPasso[p].push_back(LeggiEffetto(rs, r));
            }
        }
        for (size_t p = 0; p < std::size(kPassi); ++p) {
            const Passo& passo = kPassi[p];
            const std::vector<Effetto> effetti = std::move(perPasso[p]);
            for (const Effetto& letto : effetti) {
                Effetto e = letto;
                const QString scadenza = EData(e.dataScadenza) ? vb::DateValue(e.dataScadenza).date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
                msgBar(QString::fromLatin1(passo.avanzamento) + QString::number(e.numero) + QStringLiteral(" con scadenza ") + scadenza);
                if (!EData(e.dataDocumento)) {
                    Beep();
                    MousePointerDefault();
                    MsgBox(QStringLiteral("Impossibile elaborare l'effetto numero %1: Data Documento non indicata.").arg(e.numero),
                           vbOKOnly);
                    MousePointerClessidra();
                    continue;
                }
                // Claimed inside the entry, after the counters' lock (the claim goes with
                // the number's read): a bill another workstation posted meanwhile, or one
                // paid since it was selected, is left as it is.
                long prese = -1;
                // The server refused the claim of the entry's one flight: made again, the
                // entry waits for the claim's count.
                bool presaRifiutata = false;
                bool presaVerificata = false;
                registra([&](qint32 numero, AvvisiDifferiti& avvisi) {
                    // The bill as this transaction reads it after its claim (the file kind,
                    // whose write lock keeps every other workstation out, or a check that
                    // refused what the selection read); a bill that no longer is one the run
                    // takes (suspended, unified, of another kind or date meanwhile) is left.
                    bool daContabilizzare = true;
                    if (!presaVerificata) {
                        db::ResultSet rs;
                        cn->Query(SqlEffetti(QStringLiteral("s.[Numero Progressivo] = ? AND s.[Tipo di Effetto] = ? AND ") +
                                             EffettoDaContabilizzare(bool_ContabilizzazioneDiretta)),
                                  {Variant(e.numero), Variant(QString::fromLatin1(passo.tipo)), da, a}, rs);
                        if (rs.rows > 0) e = LeggiEffetto(rs, 0);
                        else daContabilizzare = false;
                    }
                    // The customer's account read with the claim, the lock and the
                    // announced reads; in the entry's one flight, as the selection read
                    // it, checked by the server with the writes.
                    QString cliente;
                    if (presaVerificata) {
                        cliente = testo(e.sottocontoCliente).trimmed();
                        VerificaSottocontoCliente(e.codice, e.clienteTrovato, e.sottocontoCliente, presaRifiutata);
                    } else {
                        cliente = testo(objClientiFornitori.GetSottocontoCliFor(Variant("C"), Variant(e.codice))).trimmed();
                    }
                    if (cliente.isEmpty()) cliente = testo(avar_ClientiStandard).trimmed();
                    if (prese < 0 && !presaVerificata) cn->Sincronizza();
                    if (!presaVerificata && prese != 1) {
                        EffettoNonPreso(e.numero, avvisi);
                        return false;
                    }
                    if (!daContabilizzare) return false;
                    const QDate dataDocumento = vb::DateValue(e.dataDocumento).date();
                    const Variant dataRegistrazione = bool_ContabilizzaDataFattura
                                                          ? Variant(dataDocumento)
                                                          : Variant(vb::DateValue(avar_DataContabilizzazione).date());
                    const QString descrizione =
                        QString::fromLatin1(passo.prefisso) +
                        (EData(e.dataScadenza) ? vb::DateValue(e.dataScadenza).date().toString(QStringLiteral("dd/MM/yy"))
                                               : QString());
                    auto riga = [&](int n, const char* dareAvere, const QString& conto, bool delCliente) {
                        RigaAutomaticaPrimaNota r = RigaSenzaIva(numero, dataRegistrazione, n, dareAvere, conto,
                                                                 CodiceCausale_EmissioneEffetti, descrizione, e.importo);
                        if (delCliente) {
                            r.IndClienteFornitoreTmp = Variant(QStringLiteral("C"));
                            r.CodClienteFornitoreTmp = Variant(e.codice);
                            r.KeyScadenzeTmp = e.numero;
                        }
                        r.DataDocumentoTmp = Variant(dataDocumento);
                        r.SerieDocumentoTmp = Variant(e.serie);
                        r.NumeroDocumentoTmp = e.documento;
                        r.ValutaTmp = Variant(e.valuta);
                        r.CambioTmp = e.cambio;
                        ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
                    };
                    // The bill's row is held by its claim: its whole payment needs no read
                    // first and goes with the COMMIT; a payment that cannot be recorded
                    // undoes the entry.
                    objSaldaconto.ChiudiScadenzaPresa(e.numero, e.importo, Variant(numero), dataRegistrazione,
                                                      Variant(QString::fromLatin1(passo.pagamento)), objScadenze, clientID,
                                                      hWnd, [&avvisi, n = e.numero] {
                                                          avvisi.Aggiungi(QStringLiteral("Errore in fase di registrazione "
                                                                                         "del pagamento relativo alla "
                                                                                         "scadenza n. %1")
                                                                              .arg(n),
                                                                          QStringLiteral("Attenzione"));
                                                          throw PagamentoRifiutato{};
                                                      });
                    riga(1, "A", cliente, true);
                    QString conto;
                    if (!bool_ContabilizzazioneDiretta) {
                        conto = portafoglio[passo.conto];
                    } else {
                        QString contoDistinta;
                        if (objDistinteEffetti.GetSottocontoBanca(Variant(e.numero), contoDistinta)) conto = contoDistinta;
                        else conto = testo(objBancheAzienda.GetSottocontoBanca(Variant(e.bancaPres), Variant(e.agenziaPres))).trimmed();
                        if (conto.isEmpty()) conto = contoBanca;
                    }
                    riga(2, "D", conto, false);
                    objPrimaNota.AggiornaProgressiviPrimaNota(Variant(numero), dataRegistrazione, Variant("0"), Variant("00"),
                                                             Variant(e.serie), Variant(e.documento), Variant(dataDocumento),
                                                             Variant(0), clientID, hWnd);
                    // Flagged posted by its claim above, in this same entry.
                    return true;
                }, [&] {
                    prese = -1;
                    presaVerificata = !presaRifiutata && cn->kind() == db::Kind::PostgreSQL &&
                                      std::all_of(e.letti.begin(), e.letti.end(), letture::ValoreConfrontabile);
                    PrendiEffetto(e.numero, prese, presaVerificata ? &presaRifiutata : nullptr);
                    // Under the claim's lock: the bill's row still as the selection read it.
                    if (presaVerificata) {
                        QStringList colonne;
                        for (const char* c : kColonneEffetto) colonne << QStringLiteral("s.[%1]").arg(QLatin1String(c));
                        letture::VerificaRiga(cn, QStringLiteral("[Scadenziario] AS s"),
                                              QStringLiteral("s.[Numero Progressivo] = ? AND ") +
                                                  EffettoDaContabilizzare(bool_ContabilizzazioneDiretta),
                                              {Variant(e.numero), da, a}, colonne, e.letti,
                                              QStringLiteral("L'effetto n. %1 è stato variato nel frattempo da un'altra "
                                                             "postazione.")
                                                  .arg(e.numero),
                                              [&presaRifiutata] { presaRifiutata = true; });
                    }
                    objPrimaNota.PrecaricaCausale(testo(CodiceCausale_EmissioneEffetti).trimmed());
                    modRavoServer::PrecaricaDecimaliValuta(Variant(e.valuta), cn);
                });
            }
        }

        if (!bool_ContabilizzazioneDiretta) {
            std::vector<Distinta> distinte;
            std::vector<db::ResultColumn> colonneBanca;
            {
                // With each list its bank's row, as kSqlBanca reads it by the list's codes.
                db::ResultSet rs;
                cn->Query(SqlDistinte(kDistintaDaContabilizzare + QStringLiteral(" AND coalesce(d.[Contabilizzata], 0) = 0 "
                                                                                 "ORDER BY d.[Data Distinta], d.[Numero Distinta]")),
                          {da}, rs);
                for (size_t r = 0; r < rs.rows; ++r) distinte.push_back(LeggiDistinta(rs, r));
                colonneBanca.assign(rs.columns.begin() + 7, rs.columns.end());
            }
            for (const Distinta& letta : distinte) {
                Distinta d = letta;
                msgBar(QStringLiteral("Elaborazione Distinta Effetti n. ") + QString::number(d.numero));
                // Claimed inside the entry, after the counters' lock (with the number's
                // read): a list another workstation posted meanwhile is not posted again.
                long presa = -1;
                // As for a bill: the server refused the claim of the entry's one flight,
                // made again the entry waits for the claim's count.
                bool presaRifiutata = false;
                bool presaVerificata = false;
                // The bank as the selection read it, checked by the server with the writes;
                // refused (changed meanwhile), the entry made again reads it.
                bool bancaRifiutata = false;
                bool bancaLetta = false;
                registra([&](qint32 numero, AvvisiDifferiti& avvisi) {
                    // The list as this transaction reads it after its claim (the file kind,
                    // or a check that refused what the selection read); one no longer issued
                    // or dated before the run's start is left.
                    bool daContabilizzare = true;
                    if (!presaVerificata) {
                        db::ResultSet rs;
                        cn->Query(SqlDistinte(QStringLiteral("d.[Numero Distinta] = ? AND ") + kDistintaDaContabilizzare),
                                  {Variant(d.numero), da}, rs);
                        if (rs.rows > 0) d = LeggiDistinta(rs, 0);
                        else daContabilizzare = false;
                    }
                    // Read, the bank's reads carry the claim, the lock and the announced
                    // reads (a bank kept from an earlier entry is checked with them).
                    const std::vector<Variant> chiaveBanca{Variant(d.banca), Variant(d.agenzia)};
                    letture::Righe banca;
                    db::ResultSet righeBanca = bancaLetta ? db::ResultSet() : RigheBanca(d, colonneBanca);
                    if (!bancaLetta &&
                        letture::VerificaRighe(cn, kSqlBanca, chiaveBanca, righeBanca,
                                               QStringLiteral("La banca della distinta effetti n. %1 è stata variata nel "
                                                              "frattempo da un'altra postazione.")
                                                   .arg(d.numero),
                                               [&bancaRifiutata] { bancaRifiutata = true; }))
                        banca = std::make_shared<const db::ResultSet>(std::move(righeBanca));
                    else
                        banca = letture::Leggi(cn, kSqlBanca, chiaveBanca);
                    const QString descrizione = testo(letture::Valore(banca, 0, Variant(QString())));
                    QString conto = d.conto;
                    if (conto.isEmpty()) conto = testo(letture::Valore(banca, 1, Variant(QString()))).trimmed();
                    if (conto.isEmpty()) conto = contoBanca;
                    if (presa < 0 && !presaVerificata) cn->Sincronizza();
                    if (!presaVerificata && presa != 1) {
                        avvisi.Aggiungi(QStringLiteral("La distinta effetti n. %1 risulta già contabilizzata (da un'altra "
                                                       "postazione): non è stata contabilizzata di nuovo.")
                                            .arg(d.numero),
                                        QStringLiteral("Elaborazione effetti"));
                        return false;
                    }
                    if (!daContabilizzare) return false;
                    const Variant data(vb::DateValue(d.data).date());
                    auto riga = [&](int n, const char* dareAvere, const QString& sottoconto) {
                        RigaAutomaticaPrimaNota r = RigaSenzaIva(numero, data, n, dareAvere, sottoconto,
                                                                 CodiceCausale_PresentazioneEffetti, descrizione, d.importo);
                        ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
                    };
                    riga(1, "D", conto);
                    riga(2, "A", portafoglio[0]);
                    objPrimaNota.AggiornaProgressiviPrimaNota(Variant(numero), data, Variant("0"), Variant("00"),
                                                             Variant(QString()), Variant(0), data, Variant(0), clientID, hWnd);
                    // The list's row is held by its claim: the write needs no answer.
                    cn->Accoda(QStringLiteral("UPDATE [Distinte] SET [NumeroRegistrazione] = ?, [DataRegistrazione] = ? "
                                              "WHERE [Numero Distinta] = ?"),
                               {Variant(vb::Format(Variant(numero), QStringLiteral("00000"))), data, Variant(d.numero)});
                    return true;
                }, [&] {
                    presa = -1;
                    presaVerificata = !presaRifiutata && cn->kind() == db::Kind::PostgreSQL &&
                                      std::all_of(d.letti.begin(), d.letti.end(), letture::ValoreConfrontabile);
                    if (presaVerificata)
                        cn->AccodaVerifica(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Distinte] WHERE [Numero Distinta] = ? "
                                                          "AND coalesce([Contabilizzata], 0) = 0 FOR UPDATE)"),
                                           {Variant(d.numero)}, [&presaRifiutata, n = d.numero] {
                                               presaRifiutata = true;
                                               throw db::DbError(db::dberr::DuplicateKey,
                                                                 QStringLiteral("La distinta effetti n. %1 è stata variata "
                                                                                "nel frattempo da un'altra postazione.")
                                                                     .arg(n),
                                                                 letture::kPrevisioneRifiutata);
                                           });
                    cn->Accoda(QStringLiteral("UPDATE [Distinte] SET [Contabilizzata] = ? WHERE [Numero Distinta] = ? "
                                              "AND coalesce([Contabilizzata], 0) = 0"),
                               {Variant(qint16(1)), Variant(d.numero)}, [&presa](long n) { presa = n; }, true);
                    // Under the claim's lock: the list's row still as the selection read it.
                    if (presaVerificata) {
                        QStringList colonne;
                        for (const char* c : kColonneDistinta) colonne << QStringLiteral("d.[%1]").arg(QLatin1String(c));
                        letture::VerificaRiga(cn, QStringLiteral("[Distinte] AS d"),
                                              QStringLiteral("d.[Numero Distinta] = ? AND ") + kDistintaDaContabilizzare,
                                              {Variant(d.numero), da}, colonne, d.letti,
                                              QStringLiteral("La distinta effetti n. %1 è stata variata nel frattempo da "
                                                             "un'altra postazione.")
                                                  .arg(d.numero),
                                              [&presaRifiutata] { presaRifiutata = true; });
                    }
                    // Read again after the claim, the list may name another bank: read too.
                    bancaLetta = bancaRifiutata || !presaVerificata || cn->kind() != db::Kind::PostgreSQL;
                    if (bancaLetta) letture::Precarica(cn, kSqlBanca, {Variant(d.banca), Variant(d.agenzia)});
                    objPrimaNota.PrecaricaCausale(testo(CodiceCausale_PresentazioneEffetti).trimmed());
                    modRavoServer::PrecaricaDecimaliValuta(Variant(QString()), cn);
                });
            }
        }

    } catch (...) {
        MousePointerDefault();
        throw;
    }
    msgBar(QStringLiteral("Elaborazione effetti completata."));
    MousePointerDefault();
    Beep();
    MsgBox(registrazioni > 0 ? QStringLiteral("Create %1 registrazioni di prima nota.").arg(registrazioni)
                             : QStringLiteral("Nessun effetto da elaborare."),
           vbExclamation, QStringLiteral("Elaborazione effetti"));
    chiuso.Mostra(QStringLiteral("Elaborazione effetti"));
}

} // namespace ravo
