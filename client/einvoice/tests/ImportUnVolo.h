// What the one-flight import tests of an ordinary invoice and of a reverse-charge
// document share: the bank rows a new seller's creation reads, a counterpart as stored,
// a valid VAT number.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace import_un_volo {

using namespace ravo;

// The bank rows the creation cases start from: a bank of ABI 03069 with one branch of CAB
// 01600, a branch of ABI 05000 whose bank has no row of its own; a payment term and the
// standard price list.
inline void ArchiviDellaCreazione(const db::ConnectionPtr& cn) {
    cn->Execute("DELETE FROM [Banche Clienti]");
    cn->Execute("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                "[Codice CAB]) VALUES ('B1', '', ' Banca Uno ', '03069', ''), ('B1', 'A1', 'Agenzia Uno', '03069', "
                "'01600'), ('B5', 'A5', 'Agenzia Cinque', '05000', '00100')");
    cn->Execute("DELETE FROM [Pagamenti] WHERE [Codice Pagamento] = 'R30'");
    cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES ('R30', "
                "'Rimessa diretta 30 gg')");
    cn->Execute("DELETE FROM [Anagrafica Listini] WHERE [Numero Listino] = '01'");
    cn->Execute("INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino]) VALUES ('01', "
                "'LISTINO BASE')");
}

// The counterpart of that VAT number as stored in `tabella`, every column but its code,
// number and name.
inline QString ControparteScritta(const db::ConnectionPtr& cn, const QString& tabella, const QString& partitaIva) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE [Partita Iva] = ?").arg(tabella), cn, db::LockType::ReadOnly,
            {Variant(partitaIva)});
    if (rs.Eof()) return QStringLiteral("<none>");
    QStringList campi;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString nome = rs.Fields(i).Name();
        if (nome.compare("Codice Cliente", Qt::CaseInsensitive) == 0 || nome.compare("Partita Iva", Qt::CaseInsensitive) == 0 ||
            nome.compare("Ragione Sociale", Qt::CaseInsensitive) == 0)
            continue;
        const Variant& v = rs.Fields(i).Value();
        campi << nome.toLower() + "=" + (v.isNull() ? QStringLiteral("<null>") : vb::AsText(v));
    }
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << "one row of " << partitaIva.toStdString() << " in " << tabella.toStdString();
    return campi.join('|');
}

// A VAT number of eleven digits with a sound check digit, from its first ten.
inline QString PartitaIvaValida(QString dieci) {
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int cifra = dieci[i].digitValue() * (i % 2 ? 2 : 1);
        somma += cifra > 9 ? cifra - 9 : cifra;
    }
    return dieci + QString::number((10 - somma % 10) % 10);
}

// The log's lines with their numbers (codes, documents) left out.
inline QStringList SenzaNumeri(QStringList righe) {
    static const QRegularExpression numero(QStringLiteral("\\d+"));
    for (QString& r : righe) r.replace(numero, QStringLiteral("#"));
    return righe;
}

} // namespace import_un_volo
