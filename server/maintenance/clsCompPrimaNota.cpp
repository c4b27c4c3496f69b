#include "clsCompPrimaNota.h"
#include "clsStoricoPrimaNota.h"
#include "core/modComuniRavo.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <limits>

namespace ravo {

namespace mcr = modComuniRavo;

namespace {

const QString kTitoloNessunMovimento = QStringLiteral("Compattamento prima nota");

QDateTime Mezzanotte(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The two bounds of the set's condition: from the first day, up to the day after the limit.
std::vector<Variant> Limiti(const QDateTime& daData, const QDateTime& aData) {
    return {Variant(Mezzanotte(daData.date())), Variant(Mezzanotte(aData.date().addDays(1)))};
}

QString Righe(const QString& colonna) {
    return QStringLiteral(" %1 IN (SELECT Q.[NumeroRegistrazione] FROM [Prima Nota] Q "
                          "WHERE Q.[DataRegistrazione] >= ? AND Q.[DataRegistrazione] < ?)")
        .arg(colonna);
}

// The operativity under which the journal moved a line's balances: its third flag,
// else (older lines) the causal's, "0" for a causal that does not exist.
const QString kOperativita = QStringLiteral(
    "CASE WHEN length(P.[Stringa10indicatori]) >= 3 AND substr(P.[Stringa10indicatori], 3, 1) <> ' ' "
    "THEN substr(P.[Stringa10indicatori], 3, 1) WHEN C.[CodiceCausale] IS NULL THEN '0' "
    "ELSE coalesce(trim(C.[OperativitaContabile]), '0') END");

// The lines of the set with what their balance effect needs.
QString RigheClassificate() {
    return QStringLiteral("SELECT trim(coalesce(P.[ContoPrimaNota], '')) AS [Conto], "
                          "trim(coalesce(P.[IndClienteFornitore], '')) AS [Ind], "
                          "trim(coalesce(P.[CodClienteFornitore], '')) AS [Cod], trim(P.[DareAvere]) AS [DA], "
                          "coalesce(P.[ImportoMovimento], 0) AS [Importo], ") +
           kOperativita +
           QStringLiteral(" AS [Op] FROM [Prima Nota] P "
                          "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = trim(P.[CodiceCausale]) WHERE") +
           Righe(QStringLiteral("P.[NumeroRegistrazione]"));
}

// Opening (signed, debits positive), debit and credit of the lines, as the journal
// classed them; lines of another operativity moved no column and count nowhere.
const QString kSomme = QStringLiteral(
    "sum(CASE WHEN X.[Op] = '1' AND X.[DA] = 'D' THEN X.[Importo] WHEN X.[Op] = '1' AND X.[DA] = 'A' "
    "THEN -X.[Importo] ELSE 0 END) AS [Iniziale], "
    "sum(CASE WHEN X.[Op] IN ('0', '2') AND X.[DA] = 'D' THEN X.[Importo] ELSE 0 END) AS [Dare], "
    "sum(CASE WHEN X.[Op] IN ('0', '2') AND X.[DA] = 'A' THEN X.[Importo] ELSE 0 END) AS [Avere]");

struct Colonne {
    QString iniziale, dare, avere;
};

// One statement per balance row: amounts join the progressive columns and leave
// the period columns; a row that does not exist is added (a row added meanwhile by
// another workstation makes the insert fail, and the update is tried again).
void Sposta(const db::ConnectionPtr& cn, const QString& tabella, const QString& where,
            const std::vector<Variant>& chiave, const Colonne& progr, const Colonne& periodo, Currency iniziale,
            Currency dare, Currency avere, bool azzera, const QStringList& colonneNuove,
            const std::vector<Variant>& valoriNuovi, const Variant& clientID, qint32 hWnd) {
    auto base = [azzera](const QString& c) { return azzera ? QStringLiteral("0") : QStringLiteral("coalesce([%1], 0)").arg(c); };
    const QString sql =
        QStringLiteral("UPDATE %1 SET [%2] = round(%3 + ?, 4), [%4] = round(%5 + ?, 4), [%6] = round(%7 + ?, 4), ")
            .arg(tabella, progr.iniziale, base(progr.iniziale), progr.dare, base(progr.dare), progr.avere,
                 base(progr.avere)) +
        QStringLiteral("[%1] = round(coalesce([%1], 0) - ?, 4), [%2] = round(coalesce([%2], 0) - ?, 4), "
                       "[%3] = round(coalesce([%3], 0) - ?, 4), [clientName] = ?, [hWnd] = ? WHERE")
            .arg(periodo.iniziale, periodo.dare, periodo.avere) +
        where;
    std::vector<Variant> p{Variant(iniziale), Variant(dare),  Variant(avere),   Variant(iniziale),
                           Variant(dare),     Variant(avere), Variant(vb::AsText(clientID)), Variant(hWnd)};
    p.insert(p.end(), chiave.begin(), chiave.end());
    for (int tentativo = 0;; ++tentativo) {
        if (cn->Execute(sql, p) > 0) return;
        QStringList colonne = colonneNuove;
        colonne << QStringLiteral("[%1]").arg(progr.iniziale) << QStringLiteral("[%1]").arg(progr.dare)
                << QStringLiteral("[%1]").arg(progr.avere) << QStringLiteral("[%1]").arg(periodo.iniziale)
                << QStringLiteral("[%1]").arg(periodo.dare) << QStringLiteral("[%1]").arg(periodo.avere)
                << QStringLiteral("[clientName]") << QStringLiteral("[hWnd]");
        std::vector<Variant> valori = valoriNuovi;
        for (Currency c : {iniziale, dare, avere}) valori.emplace_back(c);
        for (Currency c : {iniziale, dare, avere}) valori.emplace_back(-c);
        valori.emplace_back(vb::AsText(clientID));
        valori.emplace_back(hWnd);
        QStringList segnaposto;
        for (int i = 0; i < colonne.size(); ++i) segnaposto << QStringLiteral("?");
        try {
            modRavoServer::EseguiProtetto(cn, [&] {
                cn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
                            valori);
            });
            return;
        } catch (const db::DbError& e) {
            if (e.Number() != db::dberr::DuplicateKey || tentativo > 0) throw;
        }
    }
}

bool EUnaData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v); }

} // namespace

QString clsCompPrimaNota::CondizioneRighe() { return Righe(QStringLiteral("[Prima Nota].[NumeroRegistrazione]")); }

bool clsCompPrimaNota::StampatoSuLibroGiornale(const QDateTime& daData, const QDateTime& aData) {
    return cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] P WHERE") + Righe(QStringLiteral("P.[NumeroRegistrazione]")) +
                          QStringLiteral(" AND (P.[Stringa10indicatori] IS NULL OR "
                                         "substr(P.[Stringa10indicatori], 2, 1) <> 'G') LIMIT 1"),
                      Limiti(daData, aData))
        .isNull();
}

bool clsCompPrimaNota::StampatoSuRegistriIva(const QDateTime& daData, const QDateTime& aData) {
    return cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] P WHERE") + Righe(QStringLiteral("P.[NumeroRegistrazione]")) +
                          QStringLiteral(" AND P.[TipoRigaIvaNormale] = 'I' AND (P.[Stringa10indicatori] IS NULL OR "
                                         "substr(P.[Stringa10indicatori], 1, 1) <> 'R') LIMIT 1"),
                      Limiti(daData, aData))
        .isNull();
}

bool clsCompPrimaNota::CompattamentoPrimaNota(modRavoServer::BarraStato* frm, const QString& caption,
                                              clsPrimaNota& objPrimaNota, clsProgAzienda& objProgAzienda,
                                              clsStoricoPrimaNota& objStoricoPrimaNota, clsSaldiContabili&,
                                              const QString& avar_Mese, const QString& avar_Anno,
                                              const Variant& avar_DataUltimoCompattamento,
                                              bool abool_ForzaCompattamento, bool abool_GestioneStorico,
                                              const Variant& clientID, qint32 hWnd, AvvisiDifferiti& avvisi) {
    (void)objPrimaNota;
    auto rifiuta = [&](const QString& testo, const QString& titolo) {
        avvisi.Aggiungi(testo, titolo);
        return false;
    };
    auto msg = [frm](const QString& t) {
        if (frm) frm->MsgBar(t, 0);
    };

    // The company counters' row first: new registrations (which number under it)
    // and another compaction wait for this run to end.
    if (cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [ProgressivoXMovimenti] = [ProgressivoXMovimenti]")) == 0)
        cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([ProgressivoXMovimenti]) VALUES (0)"));

    // Limit date: the last day of the month.
    const QString mese = avar_Mese.trimmed(), anno = avar_Anno.trimmed();
    const int m = mese.toInt();
    bool annoOk = anno.size() == 4 && anno.toInt() > 0;
    for (QChar c : anno) annoOk = annoOk && c.isDigit();
    if (m < 1 || m > 12 || !annoOk) return rifiuta(QStringLiteral("Valore errato."), caption);
    QDateTime limite = Mezzanotte(QDate(anno.toInt(), m, 1).addMonths(1).addDays(-1));
    QDateTime primaData = Mezzanotte(clsPrimaNota::GetDataMinimaRegistrazionePrimaNota(cn));

    if (primaData > limite)
        return rifiuta(QStringLiteral("Non esistono registrazioni di Prima Nota inferiori alla data indicata."), caption);
    // The window's date, and the stored one: another workstation may have compacted since.
    const Variant memorizzata = objProgAzienda.GetDataUltimoScaricoPrimaNota();
    for (const Variant& ultima : {avar_DataUltimoCompattamento, memorizzata})
        if (EUnaData(ultima) && limite <= Mezzanotte(vb::CDate(ultima).date()))
            return rifiuta(QStringLiteral("La data indicata è inferiore o uguale alla data di ultimo compattamento "
                                          "della prima nota, impossibile proseguire."),
                           caption);
    const bool primoScarico = !EUnaData(memorizzata);
    primaData = mcr::CorreggiSecolo(primaData);
    limite = mcr::CorreggiSecolo(limite);

    if (!abool_ForzaCompattamento) {
        if (!StampatoSuLibroGiornale(primaData, limite))
            return rifiuta(QStringLiteral("Sono presenti movimenti non stampati su libro giornale. Impossibile continuare."),
                           caption);
        if (!StampatoSuRegistriIva(primaData, limite))
            return rifiuta(QStringLiteral("Sono presenti movimenti non stampati sui registri. Impossibile continuare."),
                           caption);
    }

    const std::vector<Variant> limiti = Limiti(primaData, limite);
    const qint64 righe = mcr::ConvertiInCurrency(
                             cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE") + CondizioneRighe(), limiti))
                             .toDouble();
    if (righe == 0) return rifiuta(QStringLiteral("Non sono presenti movimenti di prima nota compattabili."), kTitoloNessunMovimento);

    if (abool_GestioneStorico) {
        const qint64 ultimo = objStoricoPrimaNota.GetMaxIDProgressivoStoricoContabile();
        if (ultimo + righe > std::numeric_limits<qint32>::max())
            return rifiuta(QStringLiteral("Numerazione dello storico contabile esaurita, impossibile proseguire."), caption);
        msg(QStringLiteral("Elaborazione registrazioni fino al ") + vb::Format(Variant(limite), QStringLiteral("dd/mm/yyyy")));
        std::vector<Variant> p{Variant(qint32(ultimo))};
        p.insert(p.end(), limiti.begin(), limiti.end());
        p.insert(p.begin() + 1, Variant(qint32(hWnd)));
        p.insert(p.begin() + 1, Variant(vb::AsText(clientID)));
        // History keys run on from the highest stored, one per line, in the order of
        // registration and screen row; inserted only, so a key never overwrites a row.
        cn->Execute(
            QStringLiteral(
                "INSERT INTO [Storico Contabile] ([IDProgressivo], [clientName], [hWnd], [SottocontoMovimento], "
                "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], [DataDocumento], "
                "[SerieDocumento], [NumeroDocumento], [CausaleContabile], [DescrizioneSuppleme], [DareAvere], "
                "[ImportoMovimento], [NumeroProtocollo], [DataRegistrazione], [CodiceValuta], [Cambio], [ImportoValuta]) "
                "SELECT ? + row_number() OVER (ORDER BY P.[NumeroRegistrazione], P.[NumRigaAVideo], "
                "P.[TipoRigaIvaNormale], P.[DareAvere]), ?, ?, trim(coalesce(P.[ContoPrimaNota], '')), "
                "trim(coalesce(P.[IndClienteFornitore], '')), trim(coalesce(P.[CodClienteFornitore], '')), "
                "P.[DataCompetenza], P.[NumeroRegistrazione], P.[DataDocumento], trim(coalesce(P.[SerieDocumento], '')), "
                "coalesce(P.[NumeroDocumento], 0), trim(coalesce(P.[CodiceCausale], '')), "
                "trim(coalesce(P.[DescrizioneSupplem], '')), trim(P.[DareAvere]), coalesce(P.[ImportoMovimento], 0), "
                "coalesce(P.[NumeroDiProtocollo], 0), P.[DataRegistrazione], trim(coalesce(P.[Valuta], '')), P.[Cambio], "
                "coalesce(P.[ImportoInValuta], 0) FROM [Prima Nota] P WHERE") +
                Righe(QStringLiteral("P.[NumeroRegistrazione]")),
            p);
        objProgAzienda.AggiornaNumeroUltimaRegStorico(qint32(ultimo + righe), clientID, hWnd);
    }

    AggiornamentoSaldiProgressivi(frm, primaData, limite, primoScarico, clientID, hWnd);
    EliminazioneFinaleMovimentiCompattati(primaData, limite);
    objProgAzienda.AggiornaDataUltimoScarico(limite, clientID, hWnd);
    return true;
}

void clsCompPrimaNota::AggiornamentoSaldiProgressivi(modRavoServer::BarraStato* frm, const QDateTime& daData,
                                                     const QDateTime& aData, bool primoScarico,
                                                     const Variant& clientID, qint32 hWnd) {
    const std::vector<Variant> limiti = Limiti(daData, aData);
    struct Somma {
        QString conto, ind, cod;
        Currency iniziale, dare, avere;
    };
    auto leggi = [&](const QString& sql, bool cliFor) {
        std::vector<Somma> out;
        db::Recordset rs;
        rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, limiti);
        for (; !rs.Eof(); rs.MoveNext()) {
            Somma s;
            if (cliFor) {
                s.ind = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Ind")), Variant(QString())));
                s.cod = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Cod")), Variant(QString())));
            } else {
                s.conto = vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Conto")), Variant(QString())));
            }
            s.iniziale = mcr::ConvertiInCurrency(rs.Fields(QStringLiteral("Iniziale")).Value());
            s.dare = mcr::ConvertiInCurrency(rs.Fields(QStringLiteral("Dare")).Value());
            s.avere = mcr::ConvertiInCurrency(rs.Fields(QStringLiteral("Avere")).Value());
            out.push_back(s);
        }
        return out;
    };
    const std::vector<Somma> sottoconti =
        leggi(QStringLiteral("SELECT X.[Conto], ") + kSomme + QStringLiteral(" FROM (") + RigheClassificate() +
                  QStringLiteral(") X WHERE X.[Conto] <> '' GROUP BY X.[Conto] ORDER BY X.[Conto]"),
              false);
    // A customer's or supplier's balance is kept by its code alone, whatever
    // sub-account its lines carry: one move per (letter, code).
    const std::vector<Somma> clifor =
        leggi(QStringLiteral("SELECT X.[Ind], X.[Cod], ") + kSomme + QStringLiteral(" FROM (") + RigheClassificate() +
                  QStringLiteral(") X WHERE X.[Cod] <> '' AND X.[Ind] IN ('C', 'F') GROUP BY X.[Ind], X.[Cod] "
                                 "ORDER BY X.[Ind], X.[Cod]"),
              true);
    for (const Somma& s : sottoconti) {
        if (frm)
            frm->MsgBar(QStringLiteral("Aggiornamento saldi progressivi sottoconto ") + mcr::FormattaCodiceConto(s.conto), 0);
        SalvaRecordSaldiProgressiviSottoconto(s.conto.mid(0, 2), s.conto.mid(2, 2), s.conto.mid(4, 3), s.iniziale, s.dare,
                                              s.avere, primoScarico, clientID, hWnd);
    }
    for (const Somma& s : clifor) {
        // The journal moves a customer's balance only for a code that is a number other than 0.
        if (mcr::ConvertiInCurrency(Variant(s.cod)).isZero()) continue;
        if (frm)
            frm->MsgBar(QStringLiteral("Aggiornamento saldi progressivi ") +
                            (s.ind == QLatin1String("C") ? QStringLiteral("cliente ") : QStringLiteral("fornitore ")) + s.cod,
                        0);
        SalvaSaldiProgressiviCliFor(s.ind, s.cod, s.iniziale, s.dare, s.avere, primoScarico, clientID, hWnd);
    }
}

bool clsCompPrimaNota::EliminazioneFinaleMovimentiCompattati(const QDateTime& daData, const QDateTime& aData) {
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota] WHERE") + CondizioneRighe(), Limiti(daData, aData));
    return true;
}

bool clsCompPrimaNota::SalvaRecordSaldiProgressiviSottoconto(const QString& CodiceGruppo, const QString& CodiceConto,
                                                             const QString& CodiceSottoconto, Currency SaldoInizialeProgr,
                                                             Currency DareProgressivo, Currency AvereProgressivo,
                                                             bool azzera, const Variant& clientID, qint32 hWnd) {
    QString where;
    std::vector<Variant> chiave;
    pianoconti::CondizioneCodice(where, chiave, QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"),
                                 QStringLiteral("[CodiceSottoconto]"), Variant(CodiceGruppo), Variant(CodiceConto),
                                 Variant(CodiceSottoconto));
    Sposta(cn, QStringLiteral("[Saldi Piano Dei Conti]"), where, chiave,
           {QStringLiteral("SaldoInizialeProgr"), QStringLiteral("DareProgressivo"), QStringLiteral("AvereProgressivo")},
           {QStringLiteral("SaldoInizialePeriodo"), QStringLiteral("SaldoDarePeriodo"), QStringLiteral("SaldoAverePeriodo")},
           SaldoInizialeProgr, DareProgressivo, AvereProgressivo, azzera,
           {QStringLiteral("[CodiceGruppo]"), QStringLiteral("[CodiceConto]"), QStringLiteral("[CodiceSottoconto]")},
           {Variant(CodiceGruppo), Variant(CodiceConto), Variant(CodiceSottoconto)}, clientID, hWnd);
    return true;
}

bool clsCompPrimaNota::SalvaSaldiProgressiviCliFor(const QString& IndClienteFornitore, const QString& codiceCliFor,
                                                   Currency SaldoInizialeProgr, Currency DareProgressivo,
                                                   Currency AvereProgressivo, bool azzera, const Variant& clientID,
                                                   qint32 hWnd) {
    QString tabella;
    if (IndClienteFornitore == QLatin1String("C")) tabella = QStringLiteral("[Anagrafica Clienti]");
    else if (IndClienteFornitore == QLatin1String("F")) tabella = QStringLiteral("[Anagrafica Fornitori]");
    else return false;
    Sposta(cn, tabella, QStringLiteral(" [Codice Cliente] = ?"), {Variant(codiceCliFor)},
           {QStringLiteral("SaldoInizProgress"), QStringLiteral("SaldoDareProgress"), QStringLiteral("SaldoAvereProgress")},
           {QStringLiteral("SaldoInizPeriodo"), QStringLiteral("SaldoDarePeriodo"), QStringLiteral("SaldoAverePeriodo")},
           SaldoInizialeProgr, DareProgressivo, AvereProgressivo, azzera,
           {QStringLiteral("[Codice Cliente]"), QStringLiteral("[Ragione Sociale]")},
           {Variant(codiceCliFor), Variant(QString())}, clientID, hWnd);
    return true;
}

} // namespace ravo
