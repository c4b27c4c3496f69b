#pragma once
// Small charts of accounts for the tests: each row is a code (2, 4 or 7 digits), its description and
// its balance-sheet class.

#include "db/Connection.h"
#include "runtime/VbRuntime.h"
#include <QString>
#include <cstddef>

template <std::size_t N>
inline void InserisciPianoConti(const ravo::db::ConnectionPtr& cn, const char* const (&righe)[N][3]) {
    for (const auto& r : righe) {
        const QString c = QString::fromLatin1(r[0]);
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {ravo::Variant(c.mid(0, 2)), ravo::Variant(c.mid(2, 2)), ravo::Variant(c.mid(4)),
                     ravo::Variant(QString::fromUtf8(r[1])), ravo::Variant(r[2])});
    }
}
