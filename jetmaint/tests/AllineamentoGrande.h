// A company and a newer prototype for an alignment that moves many pages: the company's
// table "Movimenti" of `righe` rows, whose description the prototype makes longer (the
// table made anew), with a new column and a new index, and a new table.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo::test {

inline void AziendaEPrototipoGrandi(const QString& azienda, const QString& prototipo, int righe) {
    db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
    cn->Execute(QStringLiteral("CREATE TABLE \"Movimenti\" (\"ID\" INTEGER PRIMARY KEY, \"Codice\" TEXT(10) COLLATE NOCASE NOT NULL, "
                               "\"Descrizione\" TEXT(20) COLLATE NOCASE, \"Importo\" DOUBLE, \"Note\" TEXT)"));
    cn->Execute(QStringLiteral("CREATE INDEX \"Movimenti_Codice\" ON \"Movimenti\" (\"Codice\")"));
    cn->Execute(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                               "INSERT INTO \"Movimenti\" SELECT i, printf('C%06d', i), 'Movimento ' || i, i * 1.25, ? || i FROM s"),
                {Variant(righe), Variant(QString(300, QLatin1Char('n')))});
    cn->Close();

    cn = db::Connection::CreateFile(prototipo);
    cn->Execute(QStringLiteral("CREATE TABLE \"Movimenti\" (\"ID\" INTEGER PRIMARY KEY, \"Codice\" TEXT(10) COLLATE NOCASE NOT NULL, "
                               "\"Descrizione\" TEXT(60) COLLATE NOCASE, \"Importo\" DOUBLE, \"Note\" TEXT, "
                               "\"Nota\" TEXT(40) COLLATE NOCASE DEFAULT '')"));
    cn->Execute(QStringLiteral("CREATE INDEX \"Movimenti_Codice\" ON \"Movimenti\" (\"Codice\")"));
    cn->Execute(QStringLiteral("CREATE INDEX \"Movimenti_Descrizione\" ON \"Movimenti\" (\"Descrizione\")"));
    cn->Execute(QStringLiteral("CREATE TABLE \"Zone\" (\"Codice\" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, \"Descrizione\" TEXT)"));
    cn->Close();
}

} // namespace ravo::test
