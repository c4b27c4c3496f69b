// The file kind's list of what a user's statement may do; see ElencoAmmesso.h.
#include "db/sqlite/ElencoAmmesso.h"
#include "db/IstruzioniUtente.h"
#include <QSet>
#include <sqlite3.h>

namespace ravo::db::elencoammesso {

namespace {

QString testo(const char* s) { return QString::fromUtf8(s ? s : ""); }

// The main database, or a name the engine leaves out (a read of the schema table).
bool principale(const char* db) { return !db || !*db || qstricmp(db, "main") == 0; }

// Those that only look at the schema or check the file, whatever their argument (a
// table's name, a count of errors to list).
bool pragmaDiLettura(const QString& nome) {
    static const QSet<QString> kLetture = {
        QStringLiteral("table_info"),      QStringLiteral("table_xinfo"),       QStringLiteral("table_list"),
        QStringLiteral("index_list"),      QStringLiteral("index_info"),        QStringLiteral("index_xinfo"),
        QStringLiteral("foreign_key_list"), QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
        QStringLiteral("quick_check"),     QStringLiteral("database_list"),     QStringLiteral("collation_list"),
        QStringLiteral("function_list"),   QStringLiteral("module_list"),       QStringLiteral("pragma_list"),
        QStringLiteral("compile_options"), QStringLiteral("page_count"),        QStringLiteral("freelist_count")};
    return kLetture.contains(nome);
}

// The virtual table modules this engine has: a read of one by its name is no read of a
// company table (dbstat reads the file's pages, fts3tokenize calls a tokenizer). The
// engine's table-valued functions over a value (json_each, json_tree) and a pragma's
// table (judged as its pragma) are read.
bool moduloDelMotore(const QString& nome) {
    static const QSet<QString> kModuli = {
        QStringLiteral("dbstat"), QStringLiteral("sqlite_dbpage"), QStringLiteral("sqlite_stmt"),
        QStringLiteral("fts3"),   QStringLiteral("fts4"),          QStringLiteral("fts3tokenize"),
        QStringLiteral("fts4aux"), QStringLiteral("fts5"),         QStringLiteral("fts5vocab"),
        QStringLiteral("rtree"),  QStringLiteral("rtree_i32"),     QStringLiteral("geopoly"),
        QStringLiteral("generate_series"), QStringLiteral("carray"), QStringLiteral("completion")};
    return kModuli.contains(nome);
}

QString fuori(const QString& cosa) { return RifiutoFuoriDaiDati(cosa); }

} // namespace

bool FunzioneAmmessa(const QString& nome) {
    // The engine's core scalar, aggregate, window, date, mathematical and JSON
    // functions, and those the layer registers (sum and total exact, the date parts,
    // the rounded percentage). Left out: the full-text and r-tree modules' functions
    // (fts3_tokenizer takes an address), load_extension, sqlite_log, subtype and match.
    static const QSet<QString> kAmmesse = [] {
        QSet<QString> s;
        for (const char* f :
             {"->", "->>", "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "avg", "ceil", "ceiling",
              "changes", "char", "coalesce", "cos", "cosh", "count", "cume_dist", "current_date", "current_time",
              "current_timestamp", "date", "datetime", "degrees", "dense_rank", "exp", "first_value", "floor", "format",
              "glob", "group_concat", "hex", "ifnull", "iif", "instr", "json", "json_array", "json_array_length",
              "json_extract", "json_group_array", "json_group_object", "json_insert", "json_object", "json_patch",
              "json_quote", "json_remove", "json_replace", "json_set", "json_type", "json_valid", "julianday", "lag",
              "last_insert_rowid", "last_value", "lead", "length", "like", "likelihood", "likely", "ln", "log", "log10",
              "log2", "lower", "ltrim", "max", "min", "mod", "nth_value", "ntile", "nullif", "percent_rank", "pi", "pow",
              "power", "printf", "quote", "radians", "random", "randomblob", "rank", "replace", "round", "row_number",
              "rtrim", "sign", "sin", "sinh", "soundex", "sqlite_compileoption_get", "sqlite_compileoption_used",
              "sqlite_source_id", "sqlite_version", "sqrt", "strftime", "substr", "substring", "sum", "tan", "tanh",
              "time", "total", "total_changes", "trim", "trunc", "typeof", "unicode", "unixepoch", "unlikely", "upper",
              "zeroblob", "year", "month", "day", "percentuale_importo"})
            s.insert(QString::fromLatin1(f));
        return s;
    }();
    // The engine's own helpers of ALTER TABLE, which a statement cannot call by name.
    return kAmmesse.contains(nome) || nome.startsWith(QLatin1String("sqlite_rename_")) ||
           nome == QLatin1String("sqlite_drop_column");
}

QString Giudica(int azione, const char* a1, const char* a2, const char* a3) {
    switch (azione) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE: return QString();
    case SQLITE_READ: {
        const QString tabella = testo(a1).toLower();
        if (moduloDelMotore(tabella)) return fuori(QStringLiteral("che legge la tabella virtuale ") + tabella);
        // The session's own temporary tables are read too (none outlives the text).
        if (!principale(a3) && qstricmp(a3, "temp") != 0)
            return fuori(QStringLiteral("che legge la tabella %1.%2").arg(testo(a3), tabella));
        return QString();
    }
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        const QString tabella = testo(a1).toLower();
        if (moduloDelMotore(tabella)) return fuori(QStringLiteral("che scrive nella tabella virtuale ") + tabella);
        // The engine's own note of a temporary object comes first: the object's action
        // that follows it names what the text makes.
        if (qstricmp(a3, "temp") == 0 && tabella == QLatin1String("sqlite_temp_master")) return QString();
        if (!principale(a3)) return fuori(QStringLiteral("che scrive nella tabella %1.%2").arg(testo(a3), tabella));
        return QString();
    }
    // The schema statements of the main database.
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        if (!principale(a3)) return fuori(QStringLiteral("sullo schema %1").arg(testo(a3)));
        return QString();
    case SQLITE_ALTER_TABLE:
        if (!principale(a1)) return fuori(QStringLiteral("ALTER TABLE sullo schema %1").arg(testo(a1)));
        return QString();
    // A temporary object would be the session's, named like a company table.
    case SQLITE_CREATE_TEMP_INDEX: return fuori(QStringLiteral("CREATE TEMP INDEX ") + testo(a1));
    case SQLITE_CREATE_TEMP_TABLE: return fuori(QStringLiteral("CREATE TEMP TABLE ") + testo(a1));
    case SQLITE_CREATE_TEMP_TRIGGER: return fuori(QStringLiteral("CREATE TEMP TRIGGER ") + testo(a1));
    case SQLITE_CREATE_TEMP_VIEW: return fuori(QStringLiteral("CREATE TEMP VIEW ") + testo(a1));
    case SQLITE_DROP_TEMP_INDEX: return fuori(QStringLiteral("DROP INDEX temp.") + testo(a1));
    case SQLITE_DROP_TEMP_TABLE: return fuori(QStringLiteral("DROP TABLE temp.") + testo(a1));
    case SQLITE_DROP_TEMP_TRIGGER: return fuori(QStringLiteral("DROP TRIGGER temp.") + testo(a1));
    case SQLITE_DROP_TEMP_VIEW: return fuori(QStringLiteral("DROP VIEW temp.") + testo(a1));
    case SQLITE_CREATE_VTABLE: return fuori(QStringLiteral("CREATE VIRTUAL TABLE ") + testo(a1));
    case SQLITE_DROP_VTABLE: return fuori(QStringLiteral("DROP TABLE ") + testo(a1) + QStringLiteral(" (virtuale)"));
    case SQLITE_FUNCTION: {
        const QString funzione = testo(a2).toLower();
        if (FunzioneAmmessa(funzione)) return QString();
        return fuori(QStringLiteral("che usa la funzione ") + funzione);
    }
    case SQLITE_PRAGMA: {
        const QString nome = testo(a1).toLower();
        if (pragmaDiLettura(nome)) return QString();
        return RifiutoImpostazione(QStringLiteral("PRAGMA ") + nome);
    }
    case SQLITE_TRANSACTION: return RifiutoTransazione(testo(a1).toUpper());
    case SQLITE_SAVEPOINT: {
        const QString op = testo(a1).toLower();
        return RifiutoTransazione(op == QLatin1String("begin")     ? QStringLiteral("SAVEPOINT")
                                  : op == QLatin1String("release") ? QStringLiteral("RELEASE")
                                                                   : QStringLiteral("ROLLBACK TO"));
    }
    // VACUUM attaches a file of no name: it cannot run inside the window's transaction.
    case SQLITE_ATTACH:
        if (!a1 || !*a1) return RifiutoTransazione(QStringLiteral("VACUUM"));
        // Another file on the company's connection, opened and closed outside the gate.
        return RifiutoImpostazione(QStringLiteral("ATTACH"));
    case SQLITE_DETACH: return RifiutoImpostazione(QStringLiteral("DETACH"));
    default: return fuori(QStringLiteral("(azione %1 del motore)").arg(azione));
    }
}

} // namespace ravo::db::elencoammesso
