// InserimentoABlocchi: rows of a work table written by blocks, one multi-row INSERT
// a block, values bound. A statement a row costs the server kind a round trip each,
// more than the run that computes the rows.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo {

class InserimentoABlocchi {
public:
    InserimentoABlocchi(db::ConnectionPtr cn, const QString& tabella, const QStringList& colonne, int righeBlocco = 64);
    // One row, its values in the order of the columns.
    void Riga(std::vector<Variant> valori);
    // Writes the rows still held; call it before reading the table.
    void Scrivi();

private:
    QString Istruzione(int righe) const;

    db::ConnectionPtr m_cn;
    QString m_testa, m_gruppo, m_blocco;
    int m_colonne, m_righeBlocco, m_righe = 0;
    std::vector<Variant> m_valori;
};

} // namespace ravo
