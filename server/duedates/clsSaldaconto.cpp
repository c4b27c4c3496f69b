// Open items and the closing of a due date by a payment.
#include "duedates/clsSaldaconto.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "duedates/clsScadenze.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

using namespace modComuniRavo;

namespace {

QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

std::optional<QDate> Data(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return std::nullopt;
    const QDate d = vb::DateValue(v).date();
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace

bool clsSaldaconto::LocalizzaScadenzeSaldaconto(db::Recordset& T, Variant& tipo, const Variant& Codice_Cliente,
                                               const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                               const Variant& Data_Scadenza_Iniziale,
                                               const Variant& Data_Scadenza_Finale, const Variant& NumeroDocumento,
                                               const Variant& Serie, const Variant& DataDocumento) {
    if (testo(tipo) == QLatin1String("F")) tipo = Variant(QStringLiteral("FO"));
    else if (testo(tipo) == QLatin1String("C")) tipo = Variant(QStringLiteral("CL"));

    QStringList dove;
    std::vector<Variant> valori;
    auto uguale = [&](const char* colonna, const Variant& v) {
        if (testo(v).isEmpty()) return;
        dove << QStringLiteral("[%1] = ?").arg(QString::fromUtf8(colonna));
        valori.push_back(Variant(testo(v)));
    };
    uguale("Tipo", tipo);
    uguale("Codice Cliente", Codice_Cliente);
    uguale("Codice Banca", Codice_Banca);
    uguale("Codice Agenzia", Codice_Agenzia);
    if (const auto da = Data(Data_Scadenza_Iniziale)) {
        dove << QStringLiteral("[Data Scadenza] >= ?");
        valori.push_back(Variant(*da));
    }
    if (const auto a = Data(Data_Scadenza_Finale)) {
        dove << QStringLiteral("[Data Scadenza] <= ?");
        valori.push_back(Variant(*a));
    }
    if (!testo(NumeroDocumento).trimmed().isEmpty()) {
        dove << QStringLiteral("[Numero Documento] = ?");
        valori.push_back(Variant(vb::CDbl(NumeroDocumento)));
        const QString serie = testo(Serie).trimmed();
        if (serie.isEmpty()) dove << QStringLiteral("([Serie] = '' OR [Serie] IS NULL)");
        else {
            dove << QStringLiteral("[Serie] = ?");
            valori.push_back(Variant(serie));
        }
    }
    if (const auto d = Data(DataDocumento)) {
        dove << QStringLiteral("[Data Documento] = ?");
        valori.push_back(Variant(*d));
    }
    // Rounded: on the file kind the amounts are binary floating point.
    dove << QStringLiteral("round([Importo Scadenza] - [Importo Pagato], 4) <> 0");
    dove << QStringLiteral("([Flag Unificata] <> 2 OR [Flag Unificata] IS NULL)");
    T.Open(QStringLiteral("SELECT * FROM [Scadenziario] WHERE (%1) "
                          "ORDER BY [Data Scadenza] NULLS FIRST, [Numero Progressivo]")
               .arg(dove.join(QStringLiteral(" AND "))),
           cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, valori);
    return !T.Eof();
}

bool clsSaldaconto::ChiudiScadenza(qint32 Numero_progressivo, const Currency& Importo_Pagato,
                                   const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                   const Variant& Descrizione_Pagamento, bool IncrementaPagato,
                                   clsScadenze& objScadenze, const Variant& clientID, qint32 hWnd,
                                   AvvisiDifferiti& avvisi) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Tipo], [Codice Cliente], [Numero Documento], [Serie], [Data Documento], "
                           "[Codice valuta], [Cambio], [Importo Documento] FROM [Scadenziario] "
                           "WHERE [Numero Progressivo] = ?"),
            cn, db::LockType::ReadOnly, {Variant(Numero_progressivo)});
    if (rs.Eof()) {
        rs.Close();
        MousePointerDefault();
        avvisi.Aggiungi(QStringLiteral("Impossibile trovare la scadenza con progressivo %1").arg(Numero_progressivo),
                        QStringLiteral("Chiudi scadenza"));
        return false;
    }
    PagamentoDati p;
    p.Numero_progressivo = Variant(Numero_progressivo);
    p.Importo_Pagato = Variant(Importo_Pagato);
    p.Data_pagamento = DataRegistrazione;
    p.Descrizione_Pagamento = Descrizione_Pagamento;
    p.numeroRegistrazione = numeroRegistrazione;
    p.DataRegistrazione = DataRegistrazione;
    p.tipo = Variant(testo(rs[QStringLiteral("Tipo")]));
    p.Codice_Cliente = Variant(testo(rs[QStringLiteral("Codice Cliente")]));
    p.Numero_Documento = rs[QStringLiteral("Numero Documento")].isNull() ? Variant(0) : rs[QStringLiteral("Numero Documento")];
    p.Serie = Variant(testo(rs[QStringLiteral("Serie")]));
    p.Data_Documento = rs[QStringLiteral("Data Documento")];
    p.Codice_valuta = Variant(testo(rs[QStringLiteral("Codice valuta")]));
    p.Cambio = rs[QStringLiteral("Cambio")].isNull() ? Variant(1.0) : rs[QStringLiteral("Cambio")];
    p.Importo_Documento = Variant(ConvertiInCurrency(rs[QStringLiteral("Importo Documento")]));
    rs.Close();

    // The payment row first: when it cannot be written the paid amount stays as it was.
    if (!objScadenze.AggiungiPagamento(p, clientID, hWnd)) {
        avvisi.Aggiungi(QStringLiteral("Errore in fase di registrazione del pagamento relativo alla scadenza n. %1")
                            .arg(Numero_progressivo),
                        QStringLiteral("Attenzione"));
        return false;
    }
    const QString nuovo = IncrementaPagato ? QStringLiteral("round(coalesce([Importo Pagato], 0) + ?, 4)")
                                           : QStringLiteral("?");
    cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Importo Pagato] = %1 WHERE [Numero Progressivo] = ?").arg(nuovo),
                {Variant(Importo_Pagato), Variant(Numero_progressivo)});
    return true;
}

} // namespace ravo
