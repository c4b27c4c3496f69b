#include "clsRicosContabile.h"
#include "SaldiRighe.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace mcr = modComuniRavo;

bool clsRicosContabile::AzzeraSaldiPianoConti() {
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoInizialePeriodo] = 0, [SaldoDarePeriodo] = 0, "
                               "[SaldoAverePeriodo] = 0"));
    return true;
}

bool clsRicosContabile::AzzeraSaldiClientiFornitori() {
    for (const char* t : {"[Anagrafica Clienti]", "[Anagrafica Fornitori]"})
        cn->Execute(QStringLiteral("UPDATE %1 SET [SaldoInizPeriodo] = 0, [SaldoDarePeriodo] = 0, [SaldoAverePeriodo] = 0")
                        .arg(QLatin1String(t)));
    return true;
}

bool clsRicosContabile::RicostruisciSaldiContabili(modRavoServer::BarraStato* frm, clsPrimaNota&,
                                                    AvvisiDifferiti& avvisi, const Variant& clientID, qint32 hWnd) {
    if (cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] LIMIT 1")).isNull()) {
        avvisi.Aggiungi(QStringLiteral("Archivio Prima Nota vuoto"), QStringLiteral("Ricostruzione saldi contabili"));
        return false;
    }
    // The warnings the journal's posting gives, once each: causals and sub-accounts
    // of moving lines that do not exist.
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT DISTINCT trim(P.[CodiceCausale]) FROM [Prima Nota] P WHERE "
                               "trim(coalesce(P.[ContoPrimaNota], '')) <> '' AND coalesce(P.[ImportoMovimento], 0) <> 0 AND "
                               "(length(P.[Stringa10indicatori]) < 3 OR P.[Stringa10indicatori] IS NULL OR "
                               "substr(P.[Stringa10indicatori], 3, 1) = ' ') AND NOT EXISTS (SELECT 1 FROM "
                               "[Causali Contabili] C WHERE C.[CodiceCausale] = trim(P.[CodiceCausale])) ORDER BY 1"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            avvisi.Aggiungi(QStringLiteral("Causale contabile '") + vb::AsText(mcr::GetValoreCampo(rs.Fields(0), Variant(QString()))) +
                                QStringLiteral("' inesistente. Possibile disallinamento dei saldi contabili."),
                            QStringLiteral("Movimenta Saldi Contabili"));
    }
    if (frm) frm->MsgBar(QStringLiteral("Ricostruzione saldi sottoconti"), 0);
    const std::vector<manutenzione::SommaSaldi> sottoconti = manutenzione::SommeSottoconti(cn, QString(), {});
    for (const manutenzione::SommaSaldi& s : sottoconti) {
        if (frm) frm->MsgBar(QStringLiteral("Ricostruzione saldi sottoconto ") + mcr::FormattaCodiceConto(s.conto), 0);
        const QString g = s.conto.mid(0, 2), c = s.conto.mid(2, 2), so = s.conto.mid(4, 3);
        if (cn->Scalar(QStringLiteral("SELECT 1 FROM [Piano Dei Conti] WHERE [Gruppo] = ? AND [Conto] = ? AND "
                                      "[Sottoconto] = ? LIMIT 1"),
                       {Variant(g), Variant(c), Variant(so)})
                .isNull())
            avvisi.Aggiungi(QStringLiteral("Sottoconto ") + s.conto + QStringLiteral(" inesistente."),
                            QStringLiteral("Funzione MovimentaSaldiContabili"), false);
        QString where;
        std::vector<Variant> chiave, valori;
        QStringList colonne;
        manutenzione::ChiaveSottoconto(s.conto, where, chiave, colonne, valori);
        manutenzione::SpostaSaldi(cn, QStringLiteral("[Saldi Piano Dei Conti]"), where, chiave,
                                  {{QStringLiteral("SaldoInizialePeriodo"), s.iniziale},
                                   {QStringLiteral("SaldoDarePeriodo"), s.dare},
                                   {QStringLiteral("SaldoAverePeriodo"), s.avere}},
                                  colonne, valori, clientID, hWnd);
    }
    if (frm) frm->MsgBar(QStringLiteral("Ricostruzione saldi clienti/fornitori"), 0);
    for (const manutenzione::SommaSaldi& s : manutenzione::SommeCliFor(cn, QString(), {})) {
        QString tabella, where;
        std::vector<Variant> chiave, valori;
        QStringList colonne;
        if (!manutenzione::ChiaveCliFor(s.ind, s.cod, tabella, where, chiave, colonne, valori)) continue;
        manutenzione::SpostaSaldi(cn, tabella, where, chiave,
                                  {{QStringLiteral("SaldoInizPeriodo"), s.iniziale},
                                   {QStringLiteral("SaldoDarePeriodo"), s.dare},
                                   {QStringLiteral("SaldoAverePeriodo"), s.avere}},
                                  colonne, valori, clientID, hWnd);
    }
    return true;
}

bool clsRicosContabile::VerificaContiDoppiPianoConti() {
    struct Codice {
        QString codice;
        qint32 righe;
    };
    std::vector<Codice> codici;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT X.[Sottoconto], count(*) AS [NRecords] FROM (SELECT trim([Gruppo]) || trim([Conto]) || "
                               "trim([Sottoconto]) AS [Sottoconto] FROM [Piano Dei Conti]) X WHERE X.[Sottoconto] IS NOT NULL "
                               "GROUP BY X.[Sottoconto] ORDER BY X.[Sottoconto]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            codici.push_back({vb::AsText(rs.Fields(0).Value()), mcr::ConvertiInLong(rs.Fields(1).Value())});
    }
    for (const Codice& c : codici)
        if (c.righe > 1) EliminaContiDoppiPianoConti(c.codice.mid(0, 2), c.codice.mid(2, 2), c.codice.mid(4, 3));
    return !codici.empty();
}

bool clsRicosContabile::EliminaContiDoppiPianoConti(const QString& CodiceGruppo, const QString& CodiceConto,
                                                    const QString& CodiceSottoconto) {
    // The same trimmed parts that found the code; the first row read is kept.
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Piano Dei Conti] WHERE trim([Gruppo]) = ? AND trim([Conto]) = ? AND "
                           "trim([Sottoconto]) = ?"),
            cn, db::LockType::Optimistic,
            {Variant(CodiceGruppo), Variant(CodiceConto), Variant(CodiceSottoconto)});
    if (rs.Eof()) return false;
    for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Rilevato il conto ") + CodiceGruppo + CodiceConto + CodiceSottoconto +
                   QStringLiteral(" doppio, annotarselo e controllarlo, cancellato il record doppio dall'archivio PIANO DEI CONTI."),
               vbExclamation, QStringLiteral("Ricostruzione contabile."));
        rs.Delete();
    }
    return true;
}

} // namespace ravo
