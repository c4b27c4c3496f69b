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

// Each name a table is asked by is a key of byName, folded; the bare name (without
// brackets or quotes) is one too, and the other spellings of it are listed under it, so
// that forgetting a name finds them all without a look at every key.
struct Catalog::Tenuto {
    Loader loader;
    Lister lister;
    WholeLoader whole;
    Epoch epoch;
    bool wholeLoaded = false;
    QHash<QString, std::shared_ptr<CatalogTable>> byName;   // tables found, never nullptr
    QHash<QString, QStringList> spellings;                   // bare name: its other keys in byName
    QHash<QString, quint64> absent;                          // bare names found absent, and when
    QHash<unsigned, std::shared_ptr<CatalogTable>> byOid;
    std::vector<std::shared_ptr<CatalogTable>> replaced;     // described again: kept until clear()

    // The description of a table by its oid; one it takes the place of stays valid until
    // clear(), as a caller may hold it (the company's table a work table hid, described
    // again once the work table is dropped).
    void keep(unsigned oid, const std::shared_ptr<CatalogTable>& t);

    // False when the whole set was already asked since the last clear().
    bool loadWhole();
    void name(const QString& key, const QString& bare, const std::shared_ptr<CatalogTable>& t);
    // A table described by its oid: its name reaches it (as the server said), so whatever
    // the name held before is no longer what it reaches.
    void nameFromOid(const std::shared_ptr<CatalogTable>& t);
    // The bare name and its spellings out of byName; what they reached, once each.
    std::vector<std::shared_ptr<CatalogTable>> unname(const QString& bare);
};

void Catalog::Tenuto::keep(unsigned oid, const std::shared_ptr<CatalogTable>& t) {
    if (auto it = byOid.find(oid); it != byOid.end()) {
        if (*it && *it != t) replaced.push_back(*it);
        *it = t;
    } else {
        byOid.insert(oid, t);
    }
}

bool Catalog::Tenuto::loadWhole() {
    if (!whole || wholeLoaded) return false;
    // Set first: the read that describes them must not ask for them again.
    wholeLoaded = true;
    std::vector<std::shared_ptr<CatalogTable>> tables;
    try {
        tables = whole();
    } catch (...) {
        wholeLoaded = false;
        throw;
    }
    for (std::shared_ptr<CatalogTable>& t : tables) {
        if (!t) continue;
        if (t->pgOid) keep(t->pgOid, t);
        const QString key = t->name.toCaseFolded();
        byName.insert(key, std::move(t));
    }
    return true;
}

void Catalog::Tenuto::name(const QString& key, const QString& bare, const std::shared_ptr<CatalogTable>& t) {
    byName.insert(key, t);
    if (key == bare) return;
    QStringList& altre = spellings[bare];
    if (!altre.contains(key)) altre << key;
}

void Catalog::Tenuto::nameFromOid(const std::shared_ptr<CatalogTable>& t) {
    if (!t || !t->nameReaches) return;
    const QString bare = t->name.toCaseFolded();
    if (byName.value(bare) == t) return;
    unname(bare);
    byName.insert(bare, t);
    absent.remove(bare);
}

std::vector<std::shared_ptr<CatalogTable>> Catalog::Tenuto::unname(const QString& bare) {
    std::vector<std::shared_ptr<CatalogTable>> reached;
    const auto take = [&](const QString& key) {
        if (std::shared_ptr<CatalogTable> t = byName.take(key);
            t && std::find(reached.begin(), reached.end(), t) == reached.end())
            reached.push_back(std::move(t));
    };
    take(bare);
    for (const QString& key : spellings.take(bare)) take(key);
    return reached;
}

Catalog::Catalog(Loader loader, Lister lister, WholeLoader whole, Epoch epoch) : d(std::make_unique<Tenuto>()) {
    d->loader = std::move(loader);
    d->lister = std::move(lister);
    d->whole = std::move(whole);
    d->epoch = std::move(epoch);
}

Catalog::~Catalog() = default;

const CatalogTable* Catalog::table(const QString& name) const {
    const QString key = name.toCaseFolded();
    if (auto it = d->byName.constFind(key); it != d->byName.constEnd()) return it->get();
    // The whole set, and the names found absent, are keyed by the names the engine
    // stores, without brackets or quotes.
    const QString bare = sqltext::unquoteName(name).toCaseFolded();
    if (d->whole) {
        d->loadWhole();
        if (auto it = d->byName.constFind(bare); it != d->byName.constEnd()) {
            const std::shared_ptr<CatalogTable> t = *it;
            if (bare != key) d->name(key, bare, t);
            return t.get();
        }
    }
    if (d->epoch)
        if (auto a = d->absent.constFind(bare); a != d->absent.constEnd() && *a == d->epoch()) return nullptr;
    std::shared_ptr<CatalogTable> t = d->loader(name, 0);
    if (!t) {
        // Absent until the next statement only: the table may be made by another
        // workstation (a realignment, a newer version) while this one stays open.
        if (d->epoch) d->absent.insert(bare, d->epoch());
        return nullptr;
    }
    d->absent.remove(bare);
    d->name(key, bare, t);
    if (bare != key && !d->byName.contains(bare)) d->byName.insert(bare, t);
    if (t->pgOid) d->keep(t->pgOid, t);
    return t.get();
}

const CatalogTable* Catalog::tableByOid(unsigned oid) const {
    if (auto it = d->byOid.constFind(oid); it != d->byOid.constEnd()) return it->get();
    if (d->loadWhole())
        if (auto it = d->byOid.constFind(oid); it != d->byOid.constEnd()) return it->get();
    std::shared_ptr<CatalogTable> t = d->loader(QString(), oid);
    d->byOid.insert(oid, t);
    d->nameFromOid(t);
    return t.get();
}

const CatalogTable* Catalog::describeAgain(unsigned oid) const {
    const std::shared_ptr<CatalogTable> before = d->byOid.value(oid);
    std::shared_ptr<CatalogTable> t = d->loader(QString(), oid);
    d->keep(oid, t);
    if (before) {
        // Every name that reached it (with brackets, in other cases) reaches the new one;
        // a name another table holds (a work table of the session) keeps it.
        for (auto it = d->byName.begin(); it != d->byName.end();) {
            if (*it != before) {
                ++it;
            } else if (t) {
                *it++ = t;
            } else {
                it = d->byName.erase(it);   // dropped meanwhile: asked again by name
            }
        }
    }
    d->nameFromOid(t);
    return t.get();
}

QStringList Catalog::tableNames() const { return d->lister(); }

void Catalog::forget(const QString& name) {
    const QString bare = sqltext::unquoteName(name).toCaseFolded();
    d->unname(bare);
    d->absent.remove(bare);
}

void Catalog::forgetDropped(const QString& name) {
    const QString bare = sqltext::unquoteName(name).toCaseFolded();
    for (const std::shared_ptr<CatalogTable>& t : d->unname(bare)) {
        if (!t->pgOid) continue;
        if (d->byOid.value(t->pgOid) == t) d->byOid.remove(t->pgOid);
        // Its oid is no table's now: the descriptions it had before go with it.
        std::erase_if(d->replaced, [&](const std::shared_ptr<CatalogTable>& r) { return r->pgOid == t->pgOid; });
    }
    d->absent.remove(bare);
}

void Catalog::clear() {
    d->byName.clear();
    d->spellings.clear();
    d->absent.clear();
    d->byOid.clear();
    d->replaced.clear();
    d->wholeLoaded = false;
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
