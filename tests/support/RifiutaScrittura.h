// A database that refuses a write half-way through a save: a trigger on one table
// fails every insert (or change) of a row whose column holds a value.
#pragma once
#include "db/Connection.h"
#include <QString>

namespace ravo::test {

// Every insert (or, with evento "UPDATE", every change) into the table of a row
// whose column holds the value fails, as a write that the database refuses
// half-way through a save.
inline void RifiutaScrittura(const db::ConnectionPtr& cn, bool postgres, const QString& tabella, const QString& colonna,
                             const QString& valore, const QString& evento) {
    if (postgres) {
        cn->Execute(QStringLiteral("CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN IF NEW.\"%1\" = '%2' THEN "
                                   "RAISE EXCEPTION 'rifiutato'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                        .arg(colonna.toLower(), valore));
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE %2 ON \"%1\" FOR EACH ROW EXECUTE FUNCTION rifiuta()")
                        .arg(tabella.toLower(), evento));
    } else {
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE %4 ON [%1] WHEN NEW.[%2] = '%3' "
                                   "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")
                        .arg(tabella, colonna, valore, evento));
    }
}

inline void RifiutaInserimento(const db::ConnectionPtr& cn, bool postgres, const QString& tabella, const QString& colonna,
                               const QString& valore) {
    RifiutaScrittura(cn, postgres, tabella, colonna, valore, QStringLiteral("INSERT"));
}

} // namespace ravo::test
