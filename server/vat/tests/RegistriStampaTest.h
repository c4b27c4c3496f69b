// What the register print tests share: golden texts, line-by-line comparison and a
// status bar that keeps nothing.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

// A golden text included as a raw string: its first and last (empty) lines dropped.
inline QStringList Golden(const char* testo) {
    QStringList r = QString::fromUtf8(testo).split(u'\n');
    r.removeFirst();
    r.removeLast();
    return r;
}

inline void Confronta(const QStringList& righe, const QStringList& attese) {
    ASSERT_EQ(righe.size(), attese.size()) << righe.join('\n').toStdString();
    for (int i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << "line " << i + 1;
}

// The lines of a print file (CR LF ends), the trailing empty one dropped.
inline QStringList RigheFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

// The rows of a query, each as its values joined by "|" (Null as "null", dates in formatoData).
inline QStringList RigheQuery(const db::ConnectionPtr& cn, const QString& sql,
                              const QString& formatoData = QStringLiteral("dd/MM/yyyy")) {
    QStringList out;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant& v = rs.Fields(i).Value();
            r << (v.isNull() ? QStringLiteral("null") : v.isDate() ? v.toDate().toString(formatoData) : vb::AsText(v));
        }
        out << r.join('|');
    }
    return out;
}

// The firm the register headings print: registered office in Milan, business premises in Turin.
inline void InserisciAzienda(const db::ConnectionPtr& cn) {
    cn->Execute("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Cap], [Citta], [Provincia], "
                "[Partita Iva], [Codice Fiscale], [Indirizzo esercizio], [CAP esercizio], [Citta esercizio], "
                "[Provincia esercizio]) VALUES ('Ditta Prova S.p.A.', 'Via Roma 1', '20100', 'Milano', 'MI', "
                "'12345678901', 'RSSMRA80A01F205X', 'Via Po 2', '10100', 'Torino', 'TO')");
}

class BarraMuta : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString&, int) override {}
};

} // namespace ravo::test
