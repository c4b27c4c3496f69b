// A database that refuses a write half-way through a save: a trigger on one table
// fails every insert (or change) of a row whose column holds a value.
#pragma once
#include "db/Connection.h"
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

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

namespace ravo::test {

// A key taken by a writer outside every lock, just before the save's own insert: a
// trigger stores, ahead of each insert into the table of a row whose columns hold
// the values of `quando`, a row of the same key (the key columns alone), so that the
// insert fails on the key as if another workstation had stored it a moment before.
inline void OccupaChiave(const db::ConnectionPtr& cn, bool postgres, const QString& tabella,
                         const QList<QPair<QString, QString>>& quando, const QStringList& chiave) {
    const auto nome = [postgres](const QString& c) {
        return postgres ? QStringLiteral("\"%1\"").arg(c.toLower()) : QStringLiteral("[%1]").arg(c);
    };
    QStringList nomi, nuovi, condizioni;
    for (const QString& c : chiave) {
        nomi << nome(c);
        nuovi << QStringLiteral("NEW.") + nome(c);
    }
    for (const auto& [colonna, valore] : quando) condizioni << QStringLiteral("NEW.%1 = '%2'").arg(nome(colonna), valore);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                               .arg(nome(tabella), nomi.join(QStringLiteral(", ")), nuovi.join(QStringLiteral(", ")));
    const QString se = condizioni.join(QStringLiteral(" AND "));
    if (postgres) {
        // Its own insert runs the trigger again, one level deeper: that one does nothing.
        cn->Execute(QStringLiteral("CREATE FUNCTION occupa() RETURNS trigger AS $$ BEGIN IF pg_trigger_depth() = 1 "
                                   "AND %1 THEN %2 END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                        .arg(se, insert));
        cn->Execute(QStringLiteral("CREATE TRIGGER occupa BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION occupa()")
                        .arg(nome(tabella)));
    } else {
        // Triggers do not recurse on the file kind.
        cn->Execute(QStringLiteral("CREATE TRIGGER occupa BEFORE INSERT ON %1 WHEN %2 BEGIN %3 END").arg(nome(tabella), se, insert));
    }
}

} // namespace ravo::test
