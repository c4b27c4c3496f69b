// Retail receipts posting: the takings of one warehouse causal, recorded by the
// sibling product as lines of [Movimenti Magazzino], become one receipts entry per
// day, currency and rate (cash, revenue, VAT by code) and those lines are flagged,
// the entry and its flags in one transaction.
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/UserInterface.h"
#include <QSet>
#include <optional>
#include <set>

namespace ravo {

using namespace modComuniRavo;

namespace {

QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

// The lines summed where their arithmetic is the same (a sum of amounts is exact):
// by VAT code, VAT included or not, and the three discounts.
const QString kSommeRighe = QStringLiteral(
    "coalesce(m.[Codice Iva], ''), max(c.[Aliquota]), coalesce(m.[Scorporo iva], 0), "
    "coalesce(m.[Sconto Pagamento %], 0), coalesce(m.[Sconto (cliente)%], 0), coalesce(m.[Sconto2 (cliente)%], 0), "
    "round(sum(m.[Importo]), 4)");
const QString kGruppiRighe = QStringLiteral(
    "coalesce(m.[Codice Iva], ''), coalesce(m.[Scorporo iva], 0), coalesce(m.[Sconto Pagamento %], 0), "
    "coalesce(m.[Sconto (cliente)%], 0), coalesce(m.[Sconto2 (cliente)%], 0)");

// A line whose amount includes VAT at a rate nobody knows: left out of every sum
// and flag, and listed at the end of the run.
const QString kSenzaAliquota =
    QStringLiteral("coalesce([Scorporo iva], 0) <> 0 AND NOT EXISTS (SELECT 1 FROM [Codici Iva] ci WHERE "
                   "ci.[Codice IVA] = [Movimenti Magazzino].[Codice Iva])");

// The lines of the range and causal still to post, these left out (alias m).
const QString kDaElaborare = QStringLiteral(
    "FROM [Movimenti Magazzino] m LEFT JOIN [Codici Iva] c ON c.[Codice IVA] = m.[Codice Iva] "
    "WHERE m.[Causale Magazzino] = ? AND coalesce(m.[Flag Elaborato Scontrini], 0) = 0 "
    "AND NOT (coalesce(m.[Scorporo iva], 0) <> 0 AND c.[Codice IVA] IS NULL) ");

// The register the causal posts the takings into (a row a posting never writes).
const QString kSqlRegistroCausale =
    QStringLiteral("SELECT [TipoRegistroIva], [RegistroIVAProposto] FROM [Causali Contabili] WHERE [CodiceCausale]=?");

const QString kValuta = QStringLiteral("coalesce(m.[Codice valuta], '')");
const QString kCambio = QStringLiteral("coalesce(m.[Cambio], 1)");

struct Gruppo {
    QDate giorno;
    QString valuta;
    double cambio = 1;
    // The group's sums (kSommeRighe) as the run's first read gave them (its rows from
    // `prima`, `quante` of them): on the server kind the entry is built on them and the
    // server checks them in its flight. Not kept (false) for a day whose lines came in
    // groups of several times of day.
    bool conservate = false;
    size_t prima = 0, quante = 0;
};

// Rows of a read, from one of its columns on.
db::ResultSet Righe(const db::ResultSet& da, size_t prima, size_t quante, size_t colonna) {
    db::ResultSet out;
    if (da.columns.size() > colonna) out.columns.assign(da.columns.begin() + qsizetype(colonna), da.columns.end());
    for (size_t r = prima; r < prima + quante && r < da.rows; ++r) {
        std::vector<Variant>& celle = out.current();
        for (size_t c = colonna; c < da.columns.size(); ++c) celle.push_back(da.at(r, c));
        out.endRow();
    }
    return out;
}

struct Iva {
    QString codice;
    Currency imponibile, imposta;
};

// The taxable amount and VAT of each code from the sums of kSommeRighe (ordered by
// code): the discounts applied, the VAT added or taken out, all exactly, then each
// rounded once to the currency's decimals.
std::vector<Iva> PerCodice(const db::ResultSet& rs, int decimali) {
    struct Esatti {
        QString codice;
        ExactAmount imponibile, imposta;
    };
    std::vector<Esatti> esatti;
    // The discounts are single precision: read as the decimal they were typed as.
    const auto percento = [](const Variant& v) { return Currency::fromDouble(double(float(ConvertiInDouble(v)))); };
    for (size_t r = 0; r < rs.rows; ++r) {
        const QString codice = testo(rs.at(r, 0)).trimmed();
        const Currency aliquota = Currency::fromDouble(ConvertiInDouble(rs.at(r, 1)));
        const bool scorporo = ConvertiInDouble(rs.at(r, 2)) != 0;
        const ExactAmount netto = ExactAmount(ConvertiInCurrency(rs.at(r, 6)))
                                      .lessPercent(percento(rs.at(r, 3)))
                                      .lessPercent(percento(rs.at(r, 4)))
                                      .lessPercent(percento(rs.at(r, 5)));
        const ExactAmount imponibile = scorporo ? netto.withoutVat(aliquota) : netto;
        const ExactAmount imposta = scorporo ? netto - imponibile : netto.percent(aliquota);
        if (esatti.empty() || esatti.back().codice != codice) esatti.push_back({codice, {}, {}});
        esatti.back().imponibile += imponibile;
        esatti.back().imposta += imposta;
    }
    std::vector<Iva> codici;
    for (const Esatti& e : esatti) codici.push_back({e.codice, e.imponibile.round(decimali), e.imposta.round(decimali)});
    return codici;
}

} // namespace

namespace {

std::pair<QString, std::vector<Variant>> FlagScontrini(const Variant& DataRegistrazione,
                                                       const Variant& causale_magazzino_corrispettivi,
                                                       const Variant& CodiceValuta, const Variant& Cambio) {
    const QDate giorno = vb::DateValue(DataRegistrazione).date();
    QString sql = QStringLiteral("UPDATE [Movimenti Magazzino] SET [Flag Elaborato Scontrini] = 1 WHERE "
                                 "[Data Registrazione] >= ? AND [Data Registrazione] < ? AND [Causale Magazzino] = ? "
                                 "AND coalesce([Flag Elaborato Scontrini], 0) = 0 AND NOT (") +
                  kSenzaAliquota + QLatin1Char(')');
    std::vector<Variant> valori{Variant(giorno), Variant(giorno.addDays(1)), Variant(testo(causale_magazzino_corrispettivi))};
    if (!CodiceValuta.isEmpty()) {
        sql += QStringLiteral(" AND coalesce([Codice valuta], '') = ? AND coalesce([Cambio], 1) = ?");
        valori.push_back(Variant(testo(CodiceValuta).trimmed()));
        valori.emplace_back(Cambio.isNull() || Cambio.isEmpty() ? 1.0 : ConvertiInDouble(Cambio));
    }
    return {sql, std::move(valori)};
}

} // namespace

bool clsElaboraFatture::Aggiorna_Campo_Movimento_Elaborato_Scontrino(const Variant& DataRegistrazione,
                                                                     const Variant& causale_magazzino_corrispettivi,
                                                                     const Variant& CodiceValuta, const Variant& Cambio) {
    const auto [sql, valori] = FlagScontrini(DataRegistrazione, causale_magazzino_corrispettivi, CodiceValuta, Cambio);
    return cn->Execute(sql, valori) > 0;
}

void clsElaboraFatture::ElaboraScontrini(modRavoServer::BarraStato* objFormAttiva,
                                         clsProgrNumerazione& objProgrNumerazione, clsPrimaNota& objPrimaNota,
                                         clsCausaliContabili& objCausaliContabili, const Variant& avar_DaData,
                                         const Variant& avar_AData, const Variant& causale_magazzino_corrispettivi,
                                         const Variant& ContoPrimaNota_ContoCassa,
                                         const Variant& ContoPrimaNota_RicaviStandard,
                                         const Variant& CodiceCausale_CorrispettiviScorporo,
                                         const Variant& ContoPrimaNota_IVA, const Variant& clientID, qint32 hWnd) {
    auto msgBar = [&](const QString& t) {
        if (objFormAttiva) objFormAttiva->MsgBar(t, 1);
    };
    const QString causaleMagazzino = testo(causale_magazzino_corrispettivi).trimmed();
    const QString cassa = testo(ContoPrimaNota_ContoCassa).trimmed();
    const QString ricavi = testo(ContoPrimaNota_RicaviStandard).trimmed();
    const QString contoIva = testo(ContoPrimaNota_IVA).trimmed();
    const Variant causale(testo(CodiceCausale_CorrispettiviScorporo).trimmed());
    qint32 registrazioni = 0;
    QStringList escluse;

    // Each entry below starts again after a DuplicateKey.
    const NumeriPrevisti previsti(objPrimaNota);
    // The causal and the currency kept across the entries on the server kind, checked in
    // each entry's flight.
    const letture::Conservazione conservate(cn);
    EsercizioChiusoPostato chiuso(objPrimaNota);
    // On the server kind each entry is one flight: its sums come from the run's first
    // read and its document number is foreseen after the last one this run took, both
    // checked by the server with its writes.
    const bool unVolo = cn->kind() == db::Kind::PostgreSQL;
    std::optional<qint32> ultimoDocumento;

    MousePointerClessidra();
    try {
        const QDate da = vb::DateValue(avar_DaData).date(), a = vb::DateValue(avar_AData).date();
        const std::vector<Variant> periodo{Variant(causaleMagazzino), Variant(da), Variant(a.addDays(1))};
        const QString nelPeriodo = QStringLiteral("AND m.[Data Registrazione] >= ? AND m.[Data Registrazione] < ? ");

        // The groups are read first, with their sums: each entry commits on its own.
        std::vector<Gruppo> gruppi;
        db::ResultSet sommeCorsa;
        {
            // An entry sums its whole day: on the server kind the groups are the days, so a
            // day whose lines carry several times of day is one group whose sums the entry
            // takes as read (the file kind's reads cost nothing: grouped by the stored value).
            const QString quando = unVolo ? QStringLiteral("date_trunc('day', m.[Data Registrazione])")
                                          : QStringLiteral("m.[Data Registrazione]");
            cn->Query(QStringLiteral("SELECT %1, %2, %3, ").arg(quando, kValuta, kCambio) + kSommeRighe +
                          QLatin1Char(' ') + kDaElaborare + nelPeriodo +
                          QStringLiteral("GROUP BY %1, %2, %3, ").arg(quando, kValuta, kCambio) + kGruppiRighe +
                          QStringLiteral(" ORDER BY 1, 2, 3, 4"),
                      periodo, sommeCorsa);
            QSet<QString> giorniDivisi;
            std::set<QString> visti;
            for (size_t r = 0; r < sommeCorsa.rows; ++r) {
                const Variant& quando = sommeCorsa.at(r, 0);
                const QString valuta = testo(sommeCorsa.at(r, 1)).trimmed();
                const double cambio = ConvertiInDouble(sommeCorsa.at(r, 2));
                const bool stesso = r > 0 && vb::AsText(sommeCorsa.at(r - 1, 0)) == vb::AsText(quando) &&
                                    testo(sommeCorsa.at(r - 1, 1)).trimmed() == valuta &&
                                    ConvertiInDouble(sommeCorsa.at(r - 1, 2)) == cambio;
                if (!stesso) {
                    Gruppo g;
                    g.giorno = vb::DateValue(quando).date();
                    g.valuta = valuta;
                    g.cambio = cambio;
                    g.conservate = true;
                    g.prima = r;
                    const QString giorno = g.giorno.toString(Qt::ISODate);
                    if (!visti.insert(giorno + QLatin1Char('|') + valuta + QLatin1Char('|') +
                                      QString::number(cambio, 'g', 17))
                             .second)
                        giorniDivisi.insert(giorno);
                    gruppi.push_back(std::move(g));
                }
                ++gruppi.back().quante;
            }
            // A day whose lines are stamped with several times is summed whole by its
            // first group: its sums are read in its entry.
            for (Gruppo& g : gruppi)
                if (giorniDivisi.contains(g.giorno.toString(Qt::ISODate))) g.conservate = false;
        }

        // The register the causal posts into, as an entry takes it (kSqlRegistroCausale).
        const std::vector<Variant> chiaveCausale{Variant(testo(causale))};
        db::ResultSet causaleLetta;
        cn->Query(kSqlRegistroCausale, chiaveCausale, causaleLetta);

        // What was left out, for the user to mend in the sibling product: read in the
        // last day's entry, after its flags (its rows go with the COMMIT), or on its own
        // when that day posted nothing.
        const QString sqlEscluse =
            QStringLiteral("SELECT m.[Data Registrazione], m.[Numero], m.[Serie], m.[Codice Iva], m.[Importo] "
                           "FROM [Movimenti Magazzino] m WHERE m.[Causale Magazzino] = ? "
                           "AND coalesce(m.[Flag Elaborato Scontrini], 0) = 0 ") +
            nelPeriodo +
            QStringLiteral("AND coalesce(m.[Scorporo iva], 0) <> 0 AND NOT EXISTS (SELECT 1 FROM "
                           "[Codici Iva] c WHERE c.[Codice IVA] = m.[Codice Iva]) ORDER BY 1, 2, 3");
        std::optional<db::ResultSet> righeEscluse;

        for (const Gruppo& g : gruppi) {
            const Variant giorno(g.giorno);
            msgBar(QStringLiteral("Elaborazione scontrini del giorno ") + g.giorno.toString(QStringLiteral("dd/MM/yyyy")));
            // One entry with its flags; its numbers taken under the journal counters'
            // lock; a number stored meanwhile by a writer outside that lock makes the
            // entry start again.
            // The server refused the sums or the document number taken without a read:
            // made again, the entry reads them.
            bool sommeRifiutate = false, numeroRifiutato = false, causaleRifiutata = false;
            for (int tentativo = 0;; ++tentativo) {
                cn->BeginTrans();
                try {
                    // The day's lines are read under the day's lock (the file kind's write
                    // lock is already taken): a second workstation that posted them
                    // meanwhile has flagged them, and they are not posted twice.
                    // The lock and the reads of the tables a posting never writes go with
                    // the day's sums on the server kind.
                    modRavoServer::AccodaBloccoLavoro(cn, QStringLiteral("Elaborazione scontrini"),
                                                      causaleMagazzino + QLatin1Char(' ') + g.giorno.toString(Qt::ISODate));
                    objPrimaNota.PrecaricaCausale(testo(causale));
                    modRavoServer::PrecaricaDecimaliValuta(Variant(g.valuta), cn);
                    // The journal counters' lock, under which the register's series is
                    // read, so that two workstations posting different days never take
                    // one document number: sent with the sums too.
                    objPrimaNota.BloccaProgressiviPrimaNota();
                    // The causal's register type and proposed register: on the server kind as
                    // read before (the run's start, or the entry before that read it), checked by
                    // the server in the entry's flight; else, or refused, read in the transaction.
                    // Under the causal's shared lock, so that the check holds to the COMMIT.
                    const QString sqlCausale = letture::ConBloccoCondiviso(cn, kSqlRegistroCausale);
                    if (!unVolo || causaleRifiutata ||
                        !letture::VerificaRighe(cn, sqlCausale, chiaveCausale, causaleLetta,
                                                QStringLiteral("La causale %1 è stata variata nel frattempo.")
                                                    .arg(testo(causale)),
                                                [&causaleRifiutata] { causaleRifiutata = true; })) {
                        causaleLetta = db::ResultSet();
                        cn->Query(sqlCausale, chiaveCausale, causaleLetta);
                    }
                    const auto parametro = [&](size_t c) {
                        return causaleLetta.rows > 0 ? testo(causaleLetta.at(0, c)).trimmed() : QString();
                    };
                    QString tipoRegistro = parametro(0);
                    if (tipoRegistro.isEmpty()) tipoRegistro = QStringLiteral("0");
                    QString registro = parametro(1);
                    if (registro.isEmpty()) registro = QStringLiteral("01");
                    Variant documentoLetto;
                    const std::optional<qint32> ultimoPrevisto = numeroRifiutato ? std::nullopt : ultimoDocumento;
                    ultimoDocumento.reset();
                    if (!ultimoPrevisto ||
                        !objProgrNumerazione.NumeroNuovoDocumentoPrevisto(Variant(tipoRegistro), Variant(registro),
                                                                          Variant(QString()), *ultimoPrevisto,
                                                                          documentoLetto,
                                                                          [&numeroRifiutato] { numeroRifiutato = true; }))
                        objProgrNumerazione.AccodaNumeroNuovoDocumento(
                            Variant(tipoRegistro), Variant(registro), Variant(QString()),
                            [&documentoLetto](const Variant& n) { documentoLetto = n; });
                    // The VAT of the same day, causal, currency and rate, by code; the
                    // lines without a code count in the revenue only.
                    const QString sqlSomme = QStringLiteral("SELECT ") + kSommeRighe + QLatin1Char(' ') + kDaElaborare +
                                             QStringLiteral("AND m.[Data Registrazione] >= ? AND m.[Data Registrazione] < ? "
                                                            "AND %1 = ? AND %2 = ? GROUP BY ")
                                                 .arg(kValuta, kCambio) +
                                             kGruppiRighe + QStringLiteral(" ORDER BY 1");
                    const std::vector<Variant> parametriSomme{Variant(causaleMagazzino), giorno, Variant(g.giorno.addDays(1)),
                                                              Variant(g.valuta), Variant(g.cambio)};
                    const int decimali = DecimaliImporto(g.valuta.isEmpty() ? Variant() : Variant(g.valuta), cn);
                    std::vector<Iva> codici;
                    // The run's sums, checked by the server under the day's lock with the
                    // writes; else read here (the currency's decimals came with them).
                    const db::ResultSet lette = unVolo && g.conservate ? Righe(sommeCorsa, g.prima, g.quante, 3) : db::ResultSet();
                    if (unVolo && g.conservate && !sommeRifiutate &&
                        letture::VerificaRighe(cn, sqlSomme, parametriSomme, lette,
                                               QStringLiteral("Gli scontrini del giorno %1 sono stati variati nel "
                                                              "frattempo.")
                                                   .arg(g.giorno.toString(QStringLiteral("dd/MM/yyyy"))),
                                               [&sommeRifiutate] { sommeRifiutate = true; })) {
                        codici = PerCodice(lette, decimali);
                    } else {
                        db::ResultSet somme;
                        cn->Query(sqlSomme, parametriSomme, somme);
                        codici = PerCodice(somme, decimali);
                    }
                    if (codici.empty()) {
                        cn->RollbackTrans();
                        break;
                    }
                    Currency ricaviGiorno, lordo;
                    for (const Iva& c : codici) {
                        ricaviGiorno += c.imponibile;
                        lordo += c.imponibile + c.imposta;
                    }
                    // Foreseen on the server kind and checked under the lock with the writes:
                    // wrong, the entry starts again (DuplicateKey, below).
                    const qint32 numero = vb::CLng(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota());
                    // Read with the counters' lock when not foreseen: its answer is awaited here
                    // when nothing before waited for one.
                    if (documentoLetto.isEmpty()) cn->Sincronizza();
                    const qint32 documento = vb::CLng(documentoLetto);
                    auto riga = [&](const char* tipo, int n, const char* lato, const QString& conto, const Currency& importo) {
                        RigaAutomaticaPrimaNota r;
                        r.NumeroRegistrazioneTmp = Variant(numero);
                        r.DataRegistrazioneTmp = giorno;
                        r.DataCompetenzaTmp = giorno;
                        r.TipoRigaIvaNormaleTmp = Variant(QString::fromLatin1(tipo));
                        r.NumRigaAVideoTmp = Variant(n);
                        r.DareAvereTmp = Variant(QString::fromLatin1(lato));
                        r.SottocontoTmp = Variant(conto);
                        r.IndClienteFornitoreTmp = Variant(QString());
                        r.CodClienteFornitoreTmp = Variant(QString());
                        r.CodiceCausaleTmp = causale;
                        r.DescrizioneSupplementareTmp = Variant(QString());
                        r.ImportoMovimentoTmp = importo;
                        r.CodiceIvaTmp = Variant(QString());
                        r.IndicatoreCliFor_IvaTmp = Variant(QString());
                        r.CodiceCliFor_IvaTmp = Variant(QString());
                        r.TipoRegistroIvaTmp = Variant("0");
                        r.NumRegistroIvaTmp = Variant("00");
                        r.DataDocumentoTmp = giorno;
                        r.SerieDocumentoTmp = Variant(QString());
                        r.NumeroDocumentoTmp = documento;
                        r.ValutaTmp = Variant(g.valuta);
                        r.CambioTmp = g.cambio;
                        return r;
                    };
                    RigaAutomaticaPrimaNota r = riga("", 1, "D", cassa, lordo);
                    ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
                    r = riga("", 2, "A", ricavi, ricaviGiorno);
                    ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);

                    int nIva = 0;
                    for (const Iva& c : codici) {
                        if (c.codice.isEmpty()) continue;
                        // The journal's code: the line's without its first character.
                        const QString resto = c.codice.mid(1);
                        r = riga("I", ++nIva, "A", contoIva, c.imposta);
                        r.imponibileTmp = c.imponibile;
                        r.CodiceIvaTmp = Variant(vb::IsNumeric(Variant(resto)) && !resto.trimmed().isEmpty()
                                                     ? vb::Format(Variant(vb::CDbl(Variant(resto))), QStringLiteral("000"))
                                                     : resto);
                        r.TipoRegistroIvaTmp = Variant(tipoRegistro);
                        r.NumRegistroIvaTmp = Variant(registro);
                        r.TotaleDocumentoTmp = lordo;
                        ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
                    }
                    objPrimaNota.AggiornaProgressiviPrimaNota(
                        Variant(numero), giorno, Variant(nIva > 0 ? tipoRegistro : QStringLiteral("0")),
                        Variant(nIva > 0 ? registro : QStringLiteral("00")), Variant(QString()), Variant(documento), giorno,
                        Variant(0), clientID, hWnd);
                    // Under the day's lock: nobody else flags these lines meanwhile.
                    const auto [flag, valoriFlag] =
                        FlagScontrini(giorno, Variant(causaleMagazzino), Variant(g.valuta), Variant(g.cambio));
                    cn->Accoda(flag, valoriFlag);
                    if (&g == &gruppi.back())
                        cn->AccodaLettura(sqlEscluse, periodo,
                                          [&righeEscluse](const db::ResultSet& rs) { righeEscluse = rs; });
                    cn->CommitTrans();
                    ++registrazioni;
                    // The series stands at this entry's number when it moved it (an entry
                    // with VAT), at the one before otherwise.
                    if (unVolo && documento > 0) ultimoDocumento = nIva > 0 ? documento : documento - 1;
                    break;
                } catch (const db::DbError& e) {
                    cn->RollbackTrans();
                    if (e.Number() != db::dberr::DuplicateKey || tentativo >= 20) throw;
                } catch (...) {
                    cn->RollbackTrans();
                    throw;
                }
            }
        }

        if (!righeEscluse) {
            righeEscluse.emplace();
            cn->Query(sqlEscluse, periodo, *righeEscluse);
        }
        const db::ResultSet& rs = *righeEscluse;
        for (size_t r = 0; r < rs.rows; ++r)
            escluse << QStringLiteral("%1 n. %2%3 codice IVA \"%4\" importo %5")
                           .arg(vb::DateValue(rs.at(r, 0)).date().toString(QStringLiteral("dd/MM/yyyy")),
                                testo(rs.at(r, 1)), FormattaSerieDocumento(rs.at(r, 2)), testo(rs.at(r, 3)).trimmed(),
                                vb::Format(rs.at(r, 4), QStringLiteral("#,##0.00")));
    } catch (...) {
        MousePointerDefault();
        throw;
    }
    msgBar(QStringLiteral("Elaborazione scontrini completata."));
    MousePointerDefault();
    if (!escluse.isEmpty()) {
        const QString elenco = ElencoPerMessaggio(escluse, 20);
        Beep();
        MsgBox(QStringLiteral("Le seguenti righe con IVA inclusa hanno un codice IVA non codificato e non sono state "
                              "elaborate:\n") + elenco,
               vbExclamation, QStringLiteral("Elaborazione scontrini"));
    }
    Beep();
    MsgBox(registrazioni > 0 ? QStringLiteral("Create %1 registrazioni di prima nota.").arg(registrazioni)
                             : QStringLiteral("Nessuno scontrino elaborabile."),
           vbExclamation, QStringLiteral("Elaborazione scontrini"));
    chiuso.Mostra(QStringLiteral("Elaborazione scontrini"));
}

} // namespace ravo
