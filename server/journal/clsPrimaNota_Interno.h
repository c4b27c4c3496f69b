// What the journal service's files share: the text and key forms of the values its
// columns keep, a statement's condition, the step to the next registration and
// the counter a registration moves. Internal to server/journal.
#pragma once
#include "db/Connection.h"
#include "db/DbError.h"
#include "runtime/RuntimeError.h"
#include "runtime/Variant.h"
#include "runtime/VbRuntime.h"
#include <QDate>
#include <QString>
#include <vector>

namespace ravo::primanota {

inline bool IsChiaveDuplicata(const RuntimeError& e) {
    return e.Number() == db::dberr::DuplicateKey;
}

inline QString TestoDi(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    return v.isString() ? *v.get<QString>() : vb::CStr(v);
}

inline bool Vuoto(const Variant& v) {
    return v.isNull() || v.isEmpty() || (v.isString() && v.get<QString>()->trimmed().isEmpty());
}

inline Variant DataDi(const Variant& v) {
    if (v.isDate()) return v;
    if (Vuoto(v) || !vb::IsDate(v)) return Variant::null();
    return Variant(v.toDate());
}

// A registration number as the key holds it: a number of up to five digits
// zero-padded; anything else as given.
inline QString NumeroChiave(const Variant& v) {
    const QString t = vb::Trim(Variant(TestoDi(v)));
    bool cifre = !t.isEmpty() && t.size() <= 5;
    for (const QChar ch : t) cifre = cifre && ch.isDigit();
    return cifre ? QStringLiteral("%1").arg(t.toInt(), 5, 10, QLatin1Char('0')) : t;
}

struct Condizione {
    QString where;
    std::vector<Variant> params;
};

// The next (or previous) registration number; without a number the last (first).
// The argument moves only when there is one.
inline bool PassoRegistrazione(const db::ConnectionPtr& cn, Variant& numero, bool avanti) {
    const QString n = vb::Trim(Variant(TestoDi(numero)));
    const QString estremo = avanti == n.isEmpty() ? QStringLiteral("MAX") : QStringLiteral("MIN");
    QString sql = QStringLiteral("SELECT %1([NumeroRegistrazione]) FROM [Prima Nota]").arg(estremo);
    std::vector<Variant> params;
    if (!n.isEmpty()) {
        sql += avanti ? QStringLiteral(" WHERE [NumeroRegistrazione] > ?")
                      : QStringLiteral(" WHERE [NumeroRegistrazione] < ?");
        params.emplace_back(NumeroChiave(Variant(n)));
    }
    const Variant v = cn->Scalar(sql, params);
    if (v.isNull() || vb::AsText(v).isEmpty()) return false;
    numero = Variant(vb::AsText(v));
    return true;
}

// What a registration moves: the series, the number and the date of its type.
struct Contatore {
    bool muove = false;
    Variant tipo, registro, serie, numero, data;
};

inline Contatore ContatoreRegistrazione(const Variant& DataRegistrazione, const Variant& TipoRegistroIva,
                                        const Variant& NumRegistroIva, const Variant& SerieDocumento,
                                        const Variant& NumeroDocumento, const Variant& DataDocumento,
                                        const Variant& NumeroDiProtocollo) {
    const QString tipo = vb::Trim(Variant(TestoDi(TipoRegistroIva)));
    Contatore c;
    c.tipo = Variant(tipo);
    c.registro = NumRegistroIva;
    if (tipo == QLatin1String("1") || tipo == QLatin1String("3") || tipo == QLatin1String("5")) {
        c.muove = true;
        c.serie = SerieDocumento;
        c.numero = NumeroDocumento;
        c.data = DataDocumento;
    } else if (tipo == QLatin1String("2")) {
        c.muove = true;
        c.serie = Variant(QString());
        c.numero = NumeroDiProtocollo;
        c.data = DataRegistrazione;
    }
    return c;
}

// A registration number or text as the conditions compare it: trimmed.
inline QString Tr(const Variant& v) {
    return vb::Trim(Variant(TestoDi(v)));
}

inline void CondizioneIntervallo(Condizione& k, const QString& colonna, const QDate& da, const QDate& a) {
    k.where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(colonna);
    k.params.emplace_back(da);
    k.params.emplace_back(a.addDays(1));
}

// Server kind, inside a transaction: the series counter moved forward by one
// statement kept for the next one (Connection::Accoda), as AggiornaNumeroUltimoDocumento
// moves it: only forward, not to an earlier date unless confirmed, the series made when
// missing. False where it does not apply (the caller moves it as before).
bool AvanzaSerieAccodata(const db::ConnectionPtr& cn, const Contatore& c, bool ConfermaDataInferiore);

} // namespace ravo::primanota
