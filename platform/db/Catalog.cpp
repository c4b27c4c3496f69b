// Catalog: declared types to logical types, and the per-connection cache of tables.
#include "db/Catalog.h"
#include "db/AdoType.h"
#include "db/SqlText.h"
#include <QRegularExpression>
#include <algorithm>

namespace ravo::db {

const CatalogColumn* CatalogTable::column(const QString& name) const {
    const auto it = byFoldedName.constFind(name.toCaseFolded());
    return it == byFoldedName.constEnd() ? nullptr : &columns[size_t(*it)];
}

const CatalogColumn* CatalogTable::columnByAttnum(int attnum) const {
    for (const CatalogColumn& c : columns)
        if (c.attnum == attnum) return &c;
    return nullptr;
}

bool Catalog::loadWhole() const {
    if (!m_whole || m_wholeLoaded) return false;
    // Set first: the read that describes them must not ask for them again.
    m_wholeLoaded = true;
    std::vector<std::shared_ptr<CatalogTable>> tables;
    try {
        tables = m_whole();
    } catch (...) {
        m_wholeLoaded = false;
        throw;
    }
    for (std::shared_ptr<CatalogTable>& t : tables) {
        if (!t) continue;
        if (t->pgOid) m_byOid.insert(t->pgOid, t);
        const QString key = t->name.toCaseFolded();
        m_byName.insert(key, std::move(t));
    }
    return true;
}

const CatalogTable* Catalog::table(const QString& name) const {
    const QString key = name.toCaseFolded();
    if (auto it = m_byName.constFind(key); it != m_byName.constEnd()) return it->get();
    // The whole set, and the names found absent, are keyed by the names the engine
    // stores, without brackets or quotes.
    const QString bare = sqltext::unquoteName(name).toCaseFolded();
    if (m_whole) {
        loadWhole();
        if (auto it = m_byName.constFind(bare); it != m_byName.constEnd()) {
            const std::shared_ptr<CatalogTable> t = *it;
            if (bare != key) m_byName.insert(key, t);
            return t.get();
        }
    }
    if (m_epoch)
        if (auto a = m_absent.constFind(bare); a != m_absent.constEnd() && *a == m_epoch()) return nullptr;
    std::shared_ptr<CatalogTable> t = m_loader(name, 0);
    if (!t) {
        // Absent until the next statement only: the table may be made by another
        // workstation (a realignment, a newer version) while this one stays open.
        if (m_epoch) m_absent.insert(bare, m_epoch());
        return nullptr;
    }
    m_absent.remove(bare);
    m_byName.insert(key, t);
    if (bare != key && !m_byName.contains(bare)) m_byName.insert(bare, t);
    if (t->pgOid) m_byOid.insert(t->pgOid, t);
    return t.get();
}

const CatalogTable* Catalog::tableByOid(unsigned oid) const {
    if (auto it = m_byOid.constFind(oid); it != m_byOid.constEnd()) return it->get();
    if (loadWhole())
        if (auto it = m_byOid.constFind(oid); it != m_byOid.constEnd()) return it->get();
    std::shared_ptr<CatalogTable> t = m_loader(QString(), oid);
    m_byOid.insert(oid, t);
    if (t) {
        m_byName.insert(t->name.toCaseFolded(), t);
        m_absent.remove(t->name.toCaseFolded());
    }
    return t.get();
}

const CatalogTable* Catalog::describeAgain(unsigned oid) const {
    const std::shared_ptr<CatalogTable> before = m_byOid.value(oid);
    std::shared_ptr<CatalogTable> t = m_loader(QString(), oid);
    m_byOid.insert(oid, t);
    if (before) {
        m_replaced.push_back(before);
        // Every name that reached it (with brackets, in other cases) reaches the new one;
        // a name another table holds (a work table of the session) keeps it.
        for (auto it = m_byName.begin(); it != m_byName.end();) {
            if (*it != before) {
                ++it;
            } else if (t) {
                *it++ = t;
            } else {
                it = m_byName.erase(it);   // dropped meanwhile: asked again by name
            }
        }
    }
    if (t && !m_byName.contains(t->name.toCaseFolded())) m_byName.insert(t->name.toCaseFolded(), t);
    return t.get();
}

QStringList Catalog::tableNames() const { return m_lister(); }

void Catalog::forget(const QString& name) {
    const QString bare = sqltext::unquoteName(name).toCaseFolded();
    const auto reaches = [&](const QString& key) { return key == bare || sqltext::unquoteName(key) == bare; };
    for (auto it = m_byName.begin(); it != m_byName.end();) {
        if (reaches(it.key()) || it.value()->name.toCaseFolded() == bare) {
            // Kept once, however many spellings reached it.
            if (std::find(m_replaced.begin(), m_replaced.end(), it.value()) == m_replaced.end())
                m_replaced.push_back(it.value());
            it = m_byName.erase(it);
        } else {
            ++it;
        }
    }
    m_absent.remove(bare);
}

void Catalog::clear() {
    m_byName.clear();
    m_absent.clear();
    m_byOid.clear();
    m_replaced.clear();
    m_wholeLoaded = false;
}

LogicalType Catalog::parseDeclaredType(const QString& declared, int* size, bool definitionKeywords) {
    if (size) *size = 0;
    QString t = declared.trimmed().toUpper();
    int len = 0;
    if (const int open = t.indexOf(u'('); open >= 0) {
        const int close = t.indexOf(u')', open);
        const QString inner = t.mid(open + 1, close > open ? close - open - 1 : -1);
        len = inner.section(u',', 0, 0).trimmed().toInt();
        t = t.left(open).trimmed();
    }
    // Two-word engine names; otherwise the first word (a comment may go on after the type).
    if (t.startsWith(QLatin1String("DOUBLE"))) return LogicalType::Double;
    if (t.startsWith(QLatin1String("TIMESTAMP"))) return LogicalType::Date;
    if (t.startsWith(QLatin1String("CHARACTER VARYING"))) t = QStringLiteral("VARCHAR");
    t = t.section(u' ', 0, 0);
    if (t == QLatin1String("TEXT") || t == QLatin1String("VARCHAR") || t == QLatin1String("NVARCHAR")
        || t == QLatin1String("CHAR") || t == QLatin1String("NCHAR") || t == QLatin1String("CHARACTER")
        || t == QLatin1String("CITEXT")) {
        if (len > 0) {
            if (size) *size = len;
            return LogicalType::Text;
        }
        return LogicalType::Memo;
    }
    if (t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT") || t == QLatin1String("CLOB")) return LogicalType::Memo;
    if (t == QLatin1String("BYTE") || t == QLatin1String("TINYINT")) return LogicalType::Byte;
    if (definitionKeywords && t == QLatin1String("INTEGER")) return LogicalType::Integer;
    if (definitionKeywords && t == QLatin1String("REAL")) return LogicalType::Single;
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT") || t == QLatin1String("INT2")) return LogicalType::Integer;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("LONG") || t == QLatin1String("INT4"))
        return LogicalType::Long;
    if (t == QLatin1String("COUNTER") || t == QLatin1String("AUTOINCREMENT")) return LogicalType::Counter;
    if (t == QLatin1String("BIGINT") || t == QLatin1String("INT8")) return LogicalType::BigInt;
    if (t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT") || t == QLatin1String("FLOAT4")) return LogicalType::Single;
    if (t == QLatin1String("FLOAT8") || t == QLatin1String("REAL")) return LogicalType::Double;
    if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY") || t == QLatin1String("NUMERIC")
        || t == QLatin1String("DECIMAL"))
        return LogicalType::Currency;
    if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME")) return LogicalType::Date;
    if (t == QLatin1String("YESNO") || t == QLatin1String("BOOLEAN") || t == QLatin1String("BOOL") || t == QLatin1String("BIT")
        || t == QLatin1String("LOGICAL"))
        return LogicalType::YesNo;
    return LogicalType::Unknown;
}

int Catalog::adoTypeOf(LogicalType t) {
    switch (t) {
    case LogicalType::Text: return adVarWChar;
    case LogicalType::Memo: return adLongVarWChar;
    case LogicalType::Byte: return adUnsignedTinyInt;
    case LogicalType::Integer: return adSmallInt;
    case LogicalType::Long:
    case LogicalType::Counter: return adInteger;
    case LogicalType::BigInt: return adBigInt;
    case LogicalType::Single: return adSingle;
    case LogicalType::Double: return adDouble;
    case LogicalType::Currency: return adCurrency;
    case LogicalType::Date: return adDate;
    case LogicalType::YesNo: return adBoolean;
    case LogicalType::Unknown: break;
    }
    return adEmpty;
}

QString Catalog::logicalName(LogicalType t) {
    switch (t) {
    case LogicalType::Text: return QStringLiteral("TEXT");
    case LogicalType::Memo: return QStringLiteral("MEMO");
    case LogicalType::Byte: return QStringLiteral("BYTE");
    case LogicalType::Integer: return QStringLiteral("INTEGER");
    case LogicalType::Long: return QStringLiteral("LONG");
    case LogicalType::Counter: return QStringLiteral("COUNTER");
    case LogicalType::BigInt: return QStringLiteral("BIGINT");
    case LogicalType::Single: return QStringLiteral("SINGLE");
    case LogicalType::Double: return QStringLiteral("DOUBLE");
    case LogicalType::Currency: return QStringLiteral("CURRENCY");
    case LogicalType::Date: return QStringLiteral("DATE");
    case LogicalType::YesNo: return QStringLiteral("YESNO");
    case LogicalType::Unknown: break;
    }
    return {};
}

} // namespace ravo::db
