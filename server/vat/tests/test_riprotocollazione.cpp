// The renumbering of the purchase protocols on both kinds: the order of the new
// numbers, the count of journal lines and due dates, one number per registration,
// what is left out, all or nothing on a failure, and two workstations at once.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "vat/clsRegistriIva.h"
#include <QDate>
#include <gtest/gtest.h>
#include <thread>

using namespace ravo;

namespace {

class Riprotocollazione : public test::DbTest {
protected:
    clsRegistriIva reg;
    int scadenza = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        reg.cn = cn;
        for (const char* t : {"Prima Nota", "Scadenziario"}) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
    }

    // A purchase registration: `righe` journal lines on register `registro`.
    void Registrazione(const db::ConnectionPtr& c, const char* numero, const QDate& competenza, const QDate& data,
                       int protocollo, const char* registro = "01", int righe = 2, const char* serie = "",
                       int documento = 1) {
        for (int i = 1; i <= righe; ++i)
            c->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [NumRigaAVideo], [TipoRigaIvaNormale], "
                       "[DareAvere], [TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataRegistrazione], "
                       "[NumeroDiProtocollo], [SerieDocumento], [NumeroDocumento]) VALUES (?, ?, ?, 'D', '2', ?, ?, ?, ?, ?, ?)",
                       {Variant(numero), Variant(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))),
                        Variant(i == righe ? "I" : ""), Variant(registro), Variant(competenza), Variant(data),
                        Variant(protocollo), Variant(serie), Variant(documento)});
    }
    void Scadenza(const char* numero, int protocollo) {
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [NumeroRegistrazione], [NumeroDiProtocollo]) "
                    "VALUES (?, 'FO', ?, ?)",
                    {Variant(++scadenza), Variant(numero), Variant(protocollo)});
    }
    QStringList Query(const QString& sql, const db::ConnectionPtr& c = nullptr) {
        QStringList out;
        db::Recordset rs;
        rs.Open(sql, c ? c : cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i) r << vb::AsText(rs.Fields(i).Value());
            out << r.join('|');
        }
        return out;
    }
    QStringList Protocolli() {
        return Query("SELECT [NumeroRegistrazione], [NumRigaAVideo], [NumeroDiProtocollo] FROM [Prima Nota] "
                     "ORDER BY [NumeroRegistrazione], [NumRigaAVideo]");
    }
    QStringList ProtocolliScadenze() {
        return Query("SELECT [Numero Progressivo], [NumeroDiProtocollo] FROM [Scadenziario] ORDER BY [Numero Progressivo]");
    }
};

// 10/03 p.7, 05/01 p.9, 10/03 p.3 get 3, 1 and 2; two due dates and four journal
// lines of one registration count 6 of the 12; a registration of the year before
// (registered in this one), another register and another year stay; a second run
// gives the same numbers and count.
TEST_P(Riprotocollazione, OrdineEConteggio) {
    Registrazione(cn, "00001", QDate(2024, 3, 10), QDate(2024, 3, 10), 7);
    Registrazione(cn, "00002", QDate(2024, 1, 5), QDate(2024, 1, 5), 9, "01", 4);
    Registrazione(cn, "00003", QDate(2024, 3, 10), QDate(2024, 3, 10), 3);
    Registrazione(cn, "00004", QDate(2023, 12, 30), QDate(2024, 1, 2), 44);
    Registrazione(cn, "00005", QDate(2024, 2, 1), QDate(2024, 2, 1), 55, "02");
    Registrazione(cn, "00006", QDate(2025, 1, 1), QDate(2025, 1, 1), 66);
    Scadenza("00002", 9);
    Scadenza("00002", 9);
    Scadenza("00004", 44);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        EXPECT_EQ(reg.EseguiRiprotocollazione("NODO1", 2024, "01"), 8 + 2);
        EXPECT_EQ(Protocolli(), QStringList({"00001|001|3", "00001|002|3", "00002|001|1", "00002|002|1", "00002|003|1",
                                             "00002|004|1", "00003|001|2", "00003|002|2", "00004|001|44",
                                             "00004|002|44", "00005|001|55", "00005|002|55", "00006|001|66",
                                             "00006|002|66"}));
        EXPECT_EQ(ProtocolliScadenze(), QStringList({"1|1", "2|1", "3|44"}));
    }
    // The work rows of the node stay, one per registration.
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione], [NumeroDiProtocollo], [NumRegistroIva] FROM "
                    "[Elaborazione riprotocollazione] WHERE [ClientName] = 'NODO1' ORDER BY [NumeroDiProtocollo]"),
              QStringList({"00002|1|01", "00003|2|01", "00001|3|01"}));
    EXPECT_EQ(reg.EseguiRiprotocollazione("NODO1", 2024, "03"), 0);
    EXPECT_EQ(reg.EseguiRiprotocollazione("NODO1", 2019, "01"), 0);
    // A node id with an apostrophe is a value like any other.
    EXPECT_EQ(reg.EseguiRiprotocollazione("NODO'1", 2024, "02"), 2);
    EXPECT_EQ(Query("SELECT [NumeroDiProtocollo] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00005'"),
              QStringList({"1", "1"}));
}

// A registration whose lines carry two document numbers and two protocols gets one
// number, from its first values; series and document number order one date.
TEST_P(Riprotocollazione, UnNumeroPerRegistrazione) {
    Registrazione(cn, "00001", QDate(2024, 5, 2), QDate(2024, 5, 2), 2, "01", 1, "A", 9);
    cn->Execute("UPDATE [Prima Nota] SET [NumRigaAVideo] = '002'");
    Registrazione(cn, "00001", QDate(2024, 5, 2), QDate(2024, 5, 2), 8, "01", 1, "B", 4);
    Registrazione(cn, "00002", QDate(2024, 5, 2), QDate(2024, 5, 2), 5, "01", 2, "A", 3);
    Registrazione(cn, "00003", QDate(2024, 5, 2), QDate(2024, 5, 2), 5, "01", 2, "A", 1);
    EXPECT_EQ(reg.EseguiRiprotocollazione("NODO1", 2024, "01"), 6);
    // 00001 first (protocol 2), then protocol 5: series A, document 1 before 3.
    EXPECT_EQ(Protocolli(), QStringList({"00001|001|1", "00001|002|1", "00002|001|3", "00002|002|3", "00003|001|2",
                                         "00003|002|2"}));
}

// A failure after the journal's update (the due dates' table gone) leaves journal
// and due dates as they were; inside the caller's transaction only the service's
// part is undone.
TEST_P(Riprotocollazione, TuttoONiente) {
    Registrazione(cn, "00001", QDate(2024, 3, 10), QDate(2024, 3, 10), 7);
    Registrazione(cn, "00002", QDate(2024, 1, 5), QDate(2024, 1, 5), 9);
    Scadenza("00002", 9);
    const QStringList prima = Protocolli();
    cn->Execute("ALTER TABLE [Scadenziario] RENAME TO [Scadenziario spostato]");
    EXPECT_ANY_THROW(reg.EseguiRiprotocollazione("NODO1", 2024, "01"));
    EXPECT_EQ(Protocolli(), prima);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    cn->BeginTrans();
    cn->Execute("UPDATE [Prima Nota] SET [SerieDocumento] = 'Z'");
    EXPECT_ANY_THROW(reg.EseguiRiprotocollazione("NODO1", 2024, "01"));
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->CommitTrans();
    EXPECT_EQ(Protocolli(), prima);
    EXPECT_EQ(Query("SELECT DISTINCT [SerieDocumento] FROM [Prima Nota]"), QStringList({"Z"}));
    cn->Execute("ALTER TABLE [Scadenziario spostato] RENAME TO [Scadenziario]");
    EXPECT_EQ(reg.EseguiRiprotocollazione("NODO1", 2024, "01"), 5);
    EXPECT_EQ(ProtocolliScadenze(), QStringList({"1|1"}));
}

// Two workstations at once on two registers (server kind): each numbers its own
// register and keeps its own work rows.
TEST_P(Riprotocollazione, DuePostazioni) {
    if (!isPostgres()) GTEST_SKIP() << "the file kind has one writer at a time";
    for (int i = 0; i < 200; ++i) {
        const QString n = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        Registrazione(cn, n.toLatin1().constData(), QDate(2024, 1, 1).addDays(i), QDate(2024, 1, 1).addDays(i), 1000 - i,
                      i % 2 ? "02" : "01");
    }
    db::ConnectionPtr altra = openAgain();
    clsRegistriIva reg2;
    reg2.cn = altra;
    qint32 conteggio1 = 0, conteggio2 = 0;
    std::thread t([&] { conteggio2 = reg2.EseguiRiprotocollazione("NODO2", 2024, "02"); });
    conteggio1 = reg.EseguiRiprotocollazione("NODO1", 2024, "01");
    t.join();
    EXPECT_EQ(conteggio1, 200);
    EXPECT_EQ(conteggio2, 200);
    for (const char* registro : {"01", "02"}) {
        SCOPED_TRACE(registro);
        EXPECT_EQ(Query(QStringLiteral("SELECT count(DISTINCT [NumeroDiProtocollo]), min([NumeroDiProtocollo]), "
                                       "max([NumeroDiProtocollo]) FROM [Prima Nota] WHERE [NumRegistroIva] = '%1'")
                            .arg(registro)),
                  QStringList({"100|1|100"}));
        // Registered in date order: the first registration of the register has 1.
        EXPECT_EQ(Query(QStringLiteral("SELECT [NumeroDiProtocollo] FROM [Prima Nota] WHERE [NumRegistroIva] = '%1' "
                                       "AND [NumeroRegistrazione] = '%2'")
                            .arg(registro, registro == QLatin1String("01") ? "00001" : "00002")),
                  QStringList({"1", "1"}));
    }
    EXPECT_EQ(Query("SELECT DISTINCT [ClientName], [NumRegistroIva] FROM [Elaborazione riprotocollazione]"),
              QStringList({"NODO1|01"}));
    EXPECT_EQ(Query("SELECT DISTINCT [ClientName], [NumRegistroIva] FROM [Elaborazione riprotocollazione]", altra),
              QStringList({"NODO2|02"}));
}

RAVO_BOTH_KINDS(Riprotocollazione);

} // namespace
