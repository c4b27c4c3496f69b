// Connection: what both kinds share (Scalar, literals).
#include "db/Connection.h"
#include "db/Connection_Interno.h"
#include "db/ResultSet.h"
#include "db/Values.h"
#include <charconv>
#include <cmath>

namespace ravo::db {

// Gives both engines their shared behaviour on top of the virtual Query and Execute. The three
// Accoda methods here run their statement at once and call back before returning, so an error
// surfaces in the call itself. Literal writes values as SQL text. Scalar answers Null both for no
// row and for a NULL in the first cell.
Variant Connection::Scalar(const QString& sql, const std::vector<Variant>& params) {
    ResultSet rs;
    Query(sql, params, rs);
    if (rs.rows == 0 || rs.columns.empty()) return Variant::null();
    return rs.at(0, 0);
}

void Connection::AccodaLettura(const QString& sql, const std::vector<Variant>& params,
                               std::function<void(const ResultSet&)> righe) {
    ResultSet rs;
    Query(sql, params, rs);
    if (righe) righe(rs);
}

void Connection::AccodaVerifica(const QString& condizione, const std::vector<Variant>& params,
                                std::function<void()> rifiutata) {
    const Variant v = Scalar(condizione, params);
    // A SELECT that finds no row comes back from Scalar as Null and counts as refused, like false.
    if (v.isNull() || !v.toBool()) {
        rifiutata();
        // Reached only when rifiutata returns without raising, so a refused condition still stops
        // the caller.
        throw DbError(dberr::Generic, QStringLiteral("A condition of the transaction does not hold."));
    }
}

void Connection::Accoda(const QString& sql, const std::vector<Variant>& params, std::function<void(long)> righe,
                        bool soloAvviso) {
    (void)soloAvviso;
    // Leading blanks are skipped so that "\n  select ..." is still recognised as a read and
    // counted by its rows.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    long n = 0;
    if (QStringView(sql).mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0) {
        ResultSet rs;
        Query(sql, params, rs);
        n = long(rs.rows);
    } else {
        n = Execute(sql, params);
    }
    if (righe) righe(n);
}

QString Connection::Literal(const Variant& v) const {
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return QStringLiteral("NULL");
    case Variant::Type::Boolean: return *v.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Type::Integer: return QString::number(*v.get<qint16>());
    case Variant::Type::Long: return QString::number(*v.get<qint32>());
    case Variant::Type::Single: {
        // The shortest text of the single itself (1.1, not 1.100000023841858).
        const float f = *v.get<float>();
        // to_chars would write "inf" or "nan", which are words and not numbers in a statement.
        if (!std::isfinite(f)) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, f);
        // to_chars adds no terminating NUL; the length comes from r.ptr.
        return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    case Variant::Type::Double: {
        const double d = *v.get<double>();
        if (!std::isfinite(d)) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, d);
        return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    case Variant::Type::Currency: return v.get<Currency>()->toDecimalText();
    case Variant::Type::Date: return u'\'' + values::dateToSql(*v.get<QDateTime>()) + u'\'';
    case Variant::Type::String: {
        QString s = *v.get<QString>();
        // On the file kind the UTF-8 bytes go out as hex: a, NUL, b becomes CAST(X'610062' AS
        // TEXT).
        if (s.contains(QChar(0))) {
            // The statement's text ends at a NUL: the file kind takes such a text as bytes.
            if (kind() == Kind::PostgreSQL) values::raiseNulText();
            return QStringLiteral("CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(s.toUtf8().toHex()));
        }
        // Doubling comes before the outer quotes are added, which must stay single: D'Angelo
        // becomes 'D''Angelo'.
        s.replace(u'\'', QStringLiteral("''"));
        return u'\'' + s + u'\'';
    }
    }
    return QStringLiteral("NULL");
}

void ConnessioneMotore::RollbackSenzaTransazione() {
    // The flag excuses one rollback only: it is cleared here, so a second one with nothing open
    // raises 3034.
    if (m_commitFallito) {
        m_commitFallito = false;
        return;
    }
    values::raise(3034,
                  QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
}

} // namespace ravo::db
