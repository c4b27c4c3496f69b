// The pages of one tree of a database file (a table's or an index's) of a kind, as the
// engine's page statistics list them: the tests that damage a chosen page pick it here.
#pragma once
#include "db/Connection.h"
#include "db/ResultSet.h"
#include <vector>

namespace ravo::db::test {

// The pages of a table or index of a kind ("leaf", "internal"), in the order of its tree.
inline std::vector<qint64> PagineDiUnAlbero(const QString& f, const char* nome, const char* tipo) {
    const ConnectionPtr cn = Connection::OpenFile(f);
    ResultSet rs;
    cn->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY path"),
              {Variant(QString::fromLatin1(nome)), Variant(QString::fromLatin1(tipo))}, rs);
    std::vector<qint64> v;
    for (size_t r = 0; r < rs.rows; ++r) v.push_back(rs.at(r, 0).toLong());
    cn->Close();
    return v;
}

} // namespace ravo::db::test
