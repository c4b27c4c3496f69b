// The due-date archive: numbers and document keys, saving and its ownership
// question, deletes, the moves from document to document, the lock tests and the
// links to effect lists and journal rows.
#include "DbTest.h"
#include "SecondaPostazione.h"
#include "QtPrinters.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "duedates/clsScadenze.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

ScadenzaDati scadenza(const char* tipo, const char* codice, const char* data, qint32 numero,
                      const char* serie, qint32 documento = 0) {
    ScadenzaDati d;
    d.Progressivo_Documento = Variant(documento);
    d.tipo = Variant(QString::fromUtf8(tipo));
    d.Codice_Cliente = Variant(QString::fromUtf8(codice));
    d.DataDocumento = Variant(QString::fromUtf8(data));
    d.NumeroDocumento = Variant(numero);
    d.Serie = Variant(QString::fromUtf8(serie));
    d.Data_Scadenza = Variant(QStringLiteral("31/03/2026"));
    d.Importo_Scadenza = Variant(Currency::fromDecimalText(QStringLiteral("100")));
    return d;
}

// The second workstation: two new due dates of a document of its own, in one
// transaction; their numbers.
RAVO_SECONDA_POSTAZIONE(DueNuoveScadenze) {
    clsScadenze s;
    s.cn = cn;
    qint32 prima = 0, seconda = 0;
    bool cancel = false;
    cn->BeginTrans();
    s.SalvaRecord(prima, scadenza("FO", "000002", "02/03/2026", 2, ""), Variant(QStringLiteral("NODO2")), 2, cancel);
    s.SalvaRecord(seconda, scadenza("FO", "000002", "02/03/2026", 2, ""), Variant(QStringLiteral("NODO2")), 2, cancel);
    cn->CommitTrans();
    return QStringLiteral("%1,%2").arg(prima).arg(seconda);
}

// The same, saved together.
RAVO_SECONDA_POSTAZIONE(DueNuoveScadenzeInsieme) {
    clsScadenze s;
    s.cn = cn;
    std::vector<qint32> numeri;
    cn->BeginTrans();
    s.SalvaRecordNuovi({scadenza("FO", "000002", "02/03/2026", 2, ""), scadenza("FO", "000002", "02/03/2026", 2, "")},
                       numeri, Variant(QStringLiteral("NODO2")), 2);
    cn->CommitTrans();
    std::sort(numeri.begin(), numeri.end());
    QStringList t;
    for (qint32 n : numeri) t << QString::number(n);
    return t.join(u',');
}

// The same, kept with the COMMIT, the save started again (at most twice) after a
// number taken meanwhile; the numbers stored and the attempt that stored them.
RAVO_SECONDA_POSTAZIONE(DueNuoveScadenzeAccodate) {
    clsScadenze s;
    s.cn = cn;
    for (int tentativo = 1;; ++tentativo) {
        cn->BeginTrans();
        try {
            s.AccodaRecordNuovi({scadenza("FO", "000002", "02/03/2026", 2, ""), scadenza("FO", "000002", "02/03/2026", 2, "")},
                                Variant(QStringLiteral("NODO2")), 2);
            cn->CommitTrans();
        } catch (const db::DbError& e) {
            cn->RollbackTrans();
            if (e.Number() == db::dberr::DuplicateKey && tentativo < 2) continue;
            throw;
        }
        QStringList t;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Numero Progressivo] FROM [Scadenziario] WHERE [clientName] = 'NODO2' ORDER BY 1"),
                cn);
        for (; !rs.Eof(); rs.MoveNext()) t << vb::AsText(rs.Fields(0).Value());
        return t.join(u',') + QStringLiteral(" al tentativo %1").arg(tentativo);
    }
}

class ScadenzeArchivio : public DbTest {
protected:
    ScriptedUserInterface ui;
    clsScadenze s;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        cn->Execute(QStringLiteral("DELETE FROM [Progressivi Scadenze]"));
    }
    qint32 salva(qint32 numero, const ScadenzaDati& d, const Variant& cliente = Variant(QStringLiteral("NODO1")),
                 qint32 finestra = 1) {
        bool cancel = false;
        EXPECT_TRUE(s.SalvaRecord(numero, d, cliente, finestra, cancel));
        EXPECT_FALSE(cancel);
        return numero;
    }
    Variant contatore(const char* riga = "SCA") {
        return cn->Scalar(QStringLiteral("SELECT [Progressivo] FROM [Progressivi Scadenze] WHERE [IndicatoreFisso] = ?"),
                          {Variant(QString::fromLatin1(riga))});
    }
    void imposta(qint32 sca) {
        cn->Execute(QStringLiteral("DELETE FROM [Progressivi Scadenze]"));
        cn->Execute(QStringLiteral("INSERT INTO [Progressivi Scadenze] ([IndicatoreFisso], [Progressivo]) VALUES ('SCA', ?)"),
                    {Variant(sca)});
    }
    qint32 conta(const QString& dove = QString()) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario]") + dove));
    }
    Variant colonna(qint32 numero, const char* nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Scadenziario] WHERE [Numero Progressivo] = ?")
                              .arg(QString::fromUtf8(nome)),
                          {Variant(numero)});
    }
};

// Numbers: never below the counter + 1 nor a stored one; the counter follows.
TEST_P(ScadenzeArchivio, NumeriEContatore) {
    // Empty archive, no counter row: number 1, and the row made with 1.
    EXPECT_EQ(s.GetNuovoNumeroEffetto(), 1);
    EXPECT_EQ(salva(0, scadenza("CL", "000001", "01/03/2026", 1, "")), 1);
    EXPECT_EQ(vb::CLng(contatore()), 1);

    struct Caso { qint32 contatore, piuAlto, atteso; };
    for (const Caso c : {Caso{10, 25, 26}, Caso{30, 25, 31}}) {
        s.AzzeraScadenze();
        salva(c.piuAlto, scadenza("CL", "000001", "01/03/2026", 1, ""));
        imposta(c.contatore);
        EXPECT_EQ(s.GetNuovoNumeroEffetto(), c.atteso) << c.contatore;
        EXPECT_EQ(vb::CLng(contatore()), c.contatore) << "reading writes nothing";
        EXPECT_EQ(salva(0, scadenza("CL", "000001", "02/03/2026", 2, "")), c.atteso);
        EXPECT_EQ(vb::CLng(contatore()), c.atteso);
    }
    // A key given and not stored: added under it, the counter left alone.
    EXPECT_EQ(salva(500, scadenza("FO", "000002", "01/03/2026", 7, "")), 500);
    EXPECT_EQ(vb::CLng(contatore()), 31);
    EXPECT_EQ(salva(0, scadenza("FO", "000002", "01/03/2026", 8, "")), 501);
    // Zeroing: the next number is 1 again.
    s.AzzeraScadenze();
    s.SetProgressivoScadenze(0, Variant(QStringLiteral("NODO1")), 1);
    EXPECT_EQ(conta(), 0);
    EXPECT_EQ(s.GetNuovoNumeroEffetto(), 1);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [clientName] FROM [Progressivi Scadenze] WHERE "
                                                   "[IndicatoreFisso] = 'SCA'"))),
              QStringLiteral("NODO1"));
    // Beyond the long range: an overflow before anything is written.
    imposta(2147483647);
    EXPECT_THROW(s.GetNuovoNumeroEffetto(), RuntimeError);
    if (!isPostgres()) {   // the server kind refuses the value in the column itself
        bool cancel = false;
        qint32 n = 0;
        EXPECT_ANY_THROW(s.SalvaRecord(n, scadenza("CL", "000001", "01/03/2026", 1, ""), Variant(), 1, cancel));
    }
    EXPECT_EQ(conta(), 0);
}

// New due dates saved together take the numbers saved one by one would take: after
// the counter or after the highest stored, whichever is greater; the first ever on
// an empty archive without a counter row.
TEST_P(ScadenzeArchivio, NuoveInsiemeNumeriInFila) {
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Scadenze]"));
    const auto nuove = [&](int quante) {
        std::vector<ScadenzaDati> v;
        for (int i = 0; i < quante; ++i) v.push_back(scadenza("FO", "000002", "02/03/2026", 2, ""));
        std::vector<qint32> numeri;
        s.SalvaRecordNuovi(v, numeri, Variant(QStringLiteral("NODO1")), 1);
        QStringList t;
        for (qint32 n : numeri) t << QString::number(n);
        return t.join(u',');
    };
    EXPECT_EQ(nuove(2), QStringLiteral("1,2"));
    EXPECT_EQ(vb::CLng(contatore()), 2);
    imposta(5);
    EXPECT_EQ(nuove(3), QStringLiteral("6,7,8"));
    salva(20, scadenza("CL", "000001", "01/03/2026", 1, ""));
    EXPECT_EQ(nuove(2), QStringLiteral("21,22"));
    EXPECT_EQ(vb::CLng(contatore()), 22);
    EXPECT_EQ(nuove(0), QString());
    EXPECT_EQ(conta(), 8);
    EXPECT_EQ(vb::AsText(colonna(22, "clientName")), QStringLiteral("NODO1"));
    // Beyond the long range: nothing written.
    imposta(2147483646);
    EXPECT_THROW(nuove(2), RuntimeError);
    EXPECT_EQ(conta(), 8);
}

// Document keys: 1 on an empty archive, then one after another, never a stored one;
// several at once are the ones taken one by one would be.
TEST_P(ScadenzeArchivio, ChiaviDiDocumento) {
    EXPECT_EQ(s.GetNuovoProgressivoDocumento(), 1);
    EXPECT_EQ(s.GetNuovoProgressivoDocumento(), 2);
    salva(0, scadenza("CL", "000001", "01/03/2026", 1, "", 40));
    EXPECT_EQ(s.GetNuovoProgressivoDocumento(), 41);
    EXPECT_EQ(vb::CLng(contatore("DOC")), 41);
    EXPECT_EQ(s.GetNuoviProgressiviDocumento(3, Variant(QStringLiteral("NODO1")), 1), 42);
    EXPECT_EQ(vb::CLng(contatore("DOC")), 44);
    salva(0, scadenza("CL", "000001", "01/03/2026", 1, "", 60));
    EXPECT_EQ(s.GetNuoviProgressiviDocumento(2, Variant(QStringLiteral("NODO1")), 1), 61);
    EXPECT_EQ(s.GetNuovoProgressivoDocumento(), 63);
    EXPECT_TRUE(s.CancellaRecordDocumento(Variant(60)));
    // Deleting by document key; 0 deletes nothing.
    salva(0, scadenza("CL", "000001", "01/03/2026", 1, "", 40));
    salva(0, scadenza("CL", "000003", "01/03/2026", 1, "", 41));
    EXPECT_TRUE(s.CancellaRecordDocumento(Variant(0)));
    EXPECT_EQ(conta(), 3);
    EXPECT_TRUE(s.CancellaRecordDocumento(Variant(40)));
    EXPECT_EQ(conta(), 1);
    const qint32 resta = vb::CLng(cn->Scalar(QStringLiteral("SELECT [Numero Progressivo] FROM [Scadenziario]")));
    EXPECT_TRUE(s.CancellaRecord(Variant(resta)));
    EXPECT_TRUE(s.CancellaRecord(Variant(resta)));
    EXPECT_EQ(conta(), 0);
}

// What SalvaRecord stores from odd input, and a row another window holds
// reported changed.
TEST_P(ScadenzeArchivio, SalvataggioEDomandaDiProprieta) {
    ScadenzaDati d = scadenza("CL", "000001", "01/03/2026", 1234567, "  SERIELUNGA ");
    d.Distinta = Variant::null();
    d.Emesso = Variant(true);
    d.Importo_Pagato = Variant::null();
    d.Data_pagamento = Variant::null();
    d.Flag_Unificata = Variant::null();
    const qint32 n = salva(0, d);
    EXPECT_EQ(vb::AsText(colonna(n, "Serie")), QStringLiteral("SERIELUNGA"));
    EXPECT_EQ(vb::CLng(colonna(n, "Numero Documento")), 1234567);
    EXPECT_FALSE(colonna(n, "Distinta").isNull()) << "a Null flag is stored as no";
    EXPECT_FALSE(vb::CBool(colonna(n, "Distinta")));
    EXPECT_TRUE(vb::CBool(colonna(n, "Emesso")));
    EXPECT_TRUE(colonna(n, "Importo Pagato").isNull());
    EXPECT_TRUE(colonna(n, "Data pagamento").isNull());
    EXPECT_EQ(vb::Format(colonna(n, "Data Documento"), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/03/2026"));

    // Opened by key and by document: stamped with the caller's pair.
    db::Recordset t;
    EXPECT_TRUE(s.LocalizzaRecord(t, Variant(n), Variant(QStringLiteral("NODO2")), 7));
    t.Close();
    EXPECT_EQ(vb::AsText(colonna(n, "clientName")), QStringLiteral("NODO2"));
    EXPECT_FALSE(s.LocalizzaRecord(t, Variant(n + 1), Variant(QStringLiteral("NODO2")), 7));
    t.Close();

    // Another window's row: reported changed, nothing written or asked.
    d.Note = Variant(QStringLiteral("cambiata"));
    bool cancel = false;
    qint32 chiave = n;
    EXPECT_FALSE(s.SalvaRecord(chiave, d, Variant(QStringLiteral("NODO1")), 1, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(colonna(n, "Note").isNull() || vb::AsText(colonna(n, "Note")).isEmpty());
    EXPECT_TRUE(ui.messages.empty());
    // NoPrompt: the window's routine checked it in its transaction; written over.
    cancel = false;
    EXPECT_TRUE(s.SalvaRecord(chiave, d, Variant(QStringLiteral("NODO1")), 1, cancel, true));
    EXPECT_EQ(vb::AsText(colonna(n, "Note")), QStringLiteral("cambiata"));
    EXPECT_TRUE(s.SalvaRecord(chiave, d, Variant(QStringLiteral("NODO3")), 3, cancel, true));
    EXPECT_TRUE(ui.messages.empty());

    // Document data rewritten; an unknown key changes nothing.
    EXPECT_TRUE(s.UpdateEstremiDoc(Variant(n), Variant(77), Variant(QStringLiteral(" B ")), Variant(QStringLiteral("05/03/2026"))));
    EXPECT_EQ(vb::CLng(colonna(n, "Numero Documento")), 77);
    EXPECT_EQ(vb::AsText(colonna(n, "Serie")), QStringLiteral(" B ")) << "as given";
    EXPECT_FALSE(s.UpdateEstremiDoc(Variant(n + 9), Variant(78), Variant(QString()), Variant(QStringLiteral("05/03/2026"))));
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// The due dates of one document: its own only, by due date, the first stamped; an
// empty series also finds a Null one.
TEST_P(ScadenzeArchivio, ScadenzeDelDocumento) {
    ScadenzaDati d = scadenza("CL", "000001", "01/03/2026", 15, "");
    for (const char* data : {"30/04/2026", "31/03/2026", "31/05/2026"}) {
        d.Data_Scadenza = Variant(QString::fromLatin1(data));
        salva(0, d);
    }
    salva(0, scadenza("FO", "000001", "01/03/2026", 15, ""));
    salva(0, scadenza("CL", "000001", "01/03/2026", 15, "A"));
    cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Serie] = NULL WHERE [Numero Progressivo] = 3"));
    db::Recordset t;
    ASSERT_TRUE(s.LocalizzaRecordDocumento(t, Variant(QStringLiteral("CL")), Variant(QStringLiteral("000001")),
                                           Variant(QStringLiteral("01/03/2026")), Variant(QString()), Variant(15),
                                           Variant(QStringLiteral("NODO9")), 9));
    QStringList visti;
    for (; !t.Eof(); t.MoveNext()) visti << QString::number(vb::CLng(t.Fields(QStringLiteral("Numero Progressivo")).Value()));
    t.Close();
    EXPECT_EQ(visti, (QStringList{"2", "1", "3"}));
    EXPECT_EQ(vb::AsText(colonna(2, "clientName")), QStringLiteral("NODO9"));
    EXPECT_NE(vb::AsText(colonna(1, "clientName")), QStringLiteral("NODO9"));
    EXPECT_FALSE(s.LocalizzaRecordDocumento(t, Variant(QStringLiteral("CL")), Variant(QStringLiteral("000001")),
                                            Variant(QStringLiteral("01/03/2026")), Variant(QString()), Variant(16),
                                            Variant(), 9));
    t.Close();
}

// From document to document: code, kind, date, number, series; each document once
// whatever its instalments; "AL" without a code; a number above 999,999 and a long
// series kept whole.
TEST_P(ScadenzeArchivio, Navigazione) {
    salva(0, scadenza("FO", "000001", "01/03/2026", 15, ""));
    for (int rata = 0; rata < 3; ++rata) salva(0, scadenza("CL", "000001", "01/03/2026", 15, ""));
    salva(0, scadenza("CL", "000001", "01/03/2026", 1234567, "SERIELUNGA"));
    salva(0, scadenza("CL", "000002", "15/02/2026", 3, "B"));
    salva(0, scadenza("AL", "", "10/01/2026", 9, ""));
    // The documents in order, as the moves forward visit them from the first.
    const QStringList attesi{"AL||10/01/2026|9|", "CL|000001|01/03/2026|15|", "CL|000001|01/03/2026|1234567|SERIELUNGA",
                             "FO|000001|01/03/2026|15|", "CL|000002|15/02/2026|3|B"};
    Variant tipo{QStringLiteral("CL")}, codice{QString()}, data{QString()}, numero{QString()}, serie{QString()};
    const auto chiave = [&] {
        return QStringList{vb::AsText(tipo), vb::AsText(codice), vb::AsText(data), vb::AsText(numero), vb::AsText(serie)}
            .join(QLatin1Char('|'));
    };
    // Only the kind: previous gives the first document, next the last.
    ASSERT_TRUE(s.RecordPrecedente(tipo, codice, data, numero, serie));
    EXPECT_EQ(chiave(), attesi.first());
    QStringList visti{chiave()};
    while (s.RecordSuccessivo(tipo, codice, data, numero, serie)) visti << chiave();
    EXPECT_EQ(visti, attesi);
    // From the last, forward finds nothing and leaves the values as they were.
    EXPECT_EQ(chiave(), attesi.last());
    // Backwards the same documents in reverse.
    QStringList indietro{chiave()};
    while (s.RecordPrecedente(tipo, codice, data, numero, serie)) indietro << chiave();
    std::reverse(indietro.begin(), indietro.end());
    EXPECT_EQ(indietro, attesi);
    Variant t2{QStringLiteral("FO")}, c2{QString()}, d2{QString()}, n2{QString()}, s2{QString()};
    ASSERT_TRUE(s.RecordSuccessivo(t2, c2, d2, n2, s2));
    EXPECT_EQ(vb::AsText(c2), QStringLiteral("000002"));
    // A code typed short is the six-digit code.
    Variant t3{QStringLiteral("CL")}, c3{QStringLiteral("1")}, d3{QStringLiteral("01/03/2026")},
        n3{QStringLiteral("15")}, s3{QString()};
    ASSERT_TRUE(s.RecordSuccessivo(t3, c3, d3, n3, s3));
    EXPECT_EQ(vb::AsText(n3), QStringLiteral("1234567"));
}

// The lock tests: five reasons in their order; suspended or made from an unpaid
// bill is no lock.
TEST_P(ScadenzeArchivio, Blocchi) {
    struct Caso { const char* colonna; const char* valore; const char* riga; };
    const Caso casi[] = {
        {"Importo Pagato", "10", "- Scadenza parzialmente o totalmente pagata."},
        {"Distinta", "1", "- Scadenza presentata in distinta."},
        {"Emesso", "1", "- Scadenza emessa."},
        {"Flag Unificata", "2", "- Scadenza unificata."},
        {"Contabilizzato", "1", "- Scadenza contabilizzata."},
        {"Sospeso", "1", nullptr},
        {"Insoluto", "1", nullptr},
    };
    int documento = 0;
    for (const Caso& c : casi) {
        ++documento;
        const qint32 n = salva(0, scadenza("CL", "000001", "01/03/2026", documento, ""));
        salva(0, scadenza("CL", "000001", "01/03/2026", documento, ""));
        cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [%1] = %2 WHERE [Numero Progressivo] = ?")
                        .arg(QString::fromUtf8(c.colonna), QString::fromLatin1(c.valore)),
                    {Variant(n)});
        QString stato = QStringLiteral("x");
        EXPECT_EQ(s.IsScadenzaBloccata(Variant(n), stato), c.riga != nullptr) << c.colonna;
        EXPECT_EQ(stato, c.riga ? QLatin1Char('\r') + QString::fromUtf8(c.riga) : QString()) << c.colonna;
        EXPECT_EQ(s.IsScadenzeDocumentoBloccate(Variant(QStringLiteral("CL")), Variant(QStringLiteral("000001")),
                                                Variant(QStringLiteral("01/03/2026")), Variant(QString()),
                                                Variant(documento)),
                  c.riga != nullptr)
            << c.colonna;
    }
    // Issued and posted: both lines, issued first; Null flags lock nothing.
    const qint32 n = salva(0, scadenza("CL", "000009", "01/03/2026", 1, ""));
    QString stato;
    EXPECT_FALSE(s.IsScadenzaBloccata(Variant(n), stato));
    cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 1, [Contabilizzato] = 1, [Distinta] = NULL, "
                               "[Importo Pagato] = NULL WHERE [Numero Progressivo] = ?"),
                {Variant(n)});
    EXPECT_TRUE(s.IsScadenzaBloccata(Variant(n), stato));
    EXPECT_EQ(stato, QStringLiteral("\r- Scadenza emessa.\r- Scadenza contabilizzata."));
    EXPECT_FALSE(s.IsScadenzaBloccata(Variant(n + 100), stato));
    EXPECT_TRUE(stato.isEmpty());
    EXPECT_FALSE(s.IsScadenzeDocumentoBloccate(Variant(QStringLiteral("CL")), Variant(QStringLiteral("000099")),
                                               Variant(QStringLiteral("01/03/2026")), Variant(QString()), Variant(1)));
}

// Links: effect lists, journal rows and their removal.
TEST_P(ScadenzeArchivio, CollegamentiADistinteEPrimaNota) {
    const qint32 n = salva(0, scadenza("CL", "000001", "01/03/2026", 1, ""));
    EXPECT_FALSE(s.EffettoCollegatoADistinta(Variant(n)));
    cn->Execute(QStringLiteral("INSERT INTO [Distinte Righe] ([Numero Distinta], [Numero Progressivo]) VALUES (3, ?)"),
                {Variant(n)});
    EXPECT_TRUE(s.EffettoCollegatoADistinta(Variant(n)));

    QString registrazione = QStringLiteral("x");
    EXPECT_FALSE(s.EffettoCollegatoAPrimaNota(n, &registrazione));
    EXPECT_TRUE(registrazione.isEmpty());
    for (const char* numero : {"00012", "00007"})
        cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                   "[DareAvere], [KeyScadenze]) VALUES (?, '', '001', 'D', ?)"),
                    {Variant(QString::fromLatin1(numero)), Variant(n)});
    EXPECT_TRUE(s.EffettoCollegatoAPrimaNota(n, &registrazione));
    EXPECT_EQ(registrazione, QStringLiteral("00007"));
    qint32 righe = 0;
    EXPECT_TRUE(s.RimuoviRiferimentoEffettoDaPrimaNota(n, righe, Variant(QStringLiteral("NODO4")), 4));
    EXPECT_EQ(righe, 2);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 0 AND "
                                                 "[clientName] = 'NODO4' AND [hWnd] = 4"))),
              2);
    EXPECT_FALSE(s.EffettoCollegatoAPrimaNota(n));
}

// Two workstations store new due dates of new documents at once: each takes its own
// numbers and document key, and nothing is written over.
TEST_P(ScadenzeArchivio, DueConnessioniInsieme) {
    if (!isPostgres()) GTEST_SKIP() << "one writer at a time on the file kind";
    db::ConnectionPtr altra = openAgain();
    clsScadenze s2;
    s2.cn = altra;
    cn->BeginTrans();
    const qint32 documento1 = s.GetNuovoProgressivoDocumento(Variant(QStringLiteral("NODO1")), 1);
    const qint32 n1 = salva(0, scadenza("CL", "000001", "01/03/2026", 1, "", documento1));
    qint32 documento2 = 0, n2 = 0;
    std::string errore;
    std::thread seconda([&] {
        try {
            altra->BeginTrans();
            documento2 = s2.GetNuovoProgressivoDocumento(Variant(QStringLiteral("NODO2")), 2);
            bool cancel = false;
            s2.SalvaRecord(n2, scadenza("FO", "000002", "02/03/2026", 2, "", documento2), Variant(QStringLiteral("NODO2")),
                           2, cancel);
            altra->CommitTrans();
        } catch (const std::exception& e) {
            errore = e.what();
            altra->RollbackTrans();
        }
    });
    // The second waits on the counters until the first commits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cn->CommitTrans();
    seconda.join();
    ASSERT_TRUE(errore.empty()) << errore;
    EXPECT_NE(n1, n2);
    EXPECT_NE(documento1, documento2);
    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(vb::AsText(colonna(n1, "Tipo")), QStringLiteral("CL"));
    EXPECT_EQ(vb::AsText(colonna(n2, "Tipo")), QStringLiteral("FO"));
}

// A number the first workstation stores meanwhile under an explicit key is passed
// over by the second one's new due date, which takes the next; its transaction goes on.
TEST_P(ScadenzeArchivio, NumeroPresoIntantoDaUnAltraPostazione) {
    for (const char* corpo : {"DueNuoveScadenze", "DueNuoveScadenzeInsieme"}) {
        SCOPED_TRACE(corpo);
        s.AzzeraScadenze();
        imposta(5);
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        salva(6, scadenza("CL", "000001", "01/03/2026", 1, ""));   // its own key: the counter stays
        SecondaPostazione b(*this, corpo, {}, &ui);
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), QStringLiteral("7,8")) << b.Messaggi().join('|').toStdString();
        EXPECT_EQ(conta(), 3);
        EXPECT_EQ(vb::AsText(colonna(6, "Tipo")), QStringLiteral("CL"));
        EXPECT_EQ(vb::AsText(colonna(7, "Codice Cliente")), QStringLiteral("000002"));
        EXPECT_EQ(vb::AsText(colonna(8, "Codice Cliente")), QStringLiteral("000002"));
        EXPECT_EQ(vb::CLng(contatore()), 8);
    }
}

// New due dates kept with the COMMIT take the numbers and document keys those saved one
// by one would take, the missing counter rows made; on the server kind the counters'
// moves and the rows cost no round trip of their own.
TEST_P(ScadenzeArchivio, NuoveAccodateNumeriEChiavi) {
    const auto nuove = [&](int quante, bool transazione) {
        std::vector<ScadenzaDati> v;
        for (int i = 0; i < quante; ++i) v.push_back(scadenza("FO", "000002", "02/03/2026", 2, ""));
        const quint64 giri = cn->GiriServer();
        if (transazione) cn->BeginTrans();
        s.AccodaRecordNuovi(v, Variant(QStringLiteral("NODO1")), 1);
        if (transazione) cn->CommitTrans();
        if (transazione && isPostgres() && quante > 0) {
            EXPECT_EQ(cn->GiriServer() - giri, 1u) << "with the COMMIT";
        }
        QStringList t;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Numero Progressivo], [Progressivo Documento], [clientName] FROM [Scadenziario] "
                               "WHERE [hWnd] = 1 ORDER BY 1"),
                cn);
        for (; !rs.Eof(); rs.MoveNext())
            t << vb::AsText(rs.Fields(0).Value()) + QLatin1Char('/') + vb::AsText(rs.Fields(1).Value()) +
                     QLatin1Char('/') + vb::AsText(rs.Fields(2).Value());
        s.AzzeraScadenze();
        return t.join(u',');
    };
    // No counter rows: both made, the first numbers and keys.
    salva(0, scadenza("CL", "000001", "01/03/2026", 1, ""), Variant(QStringLiteral("NODO3")), 3);
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Scadenze]"));
    EXPECT_EQ(nuove(2, true), QStringLiteral("2/1/NODO1,3/2/NODO1"));
    EXPECT_EQ(vb::CLng(contatore()), 3);
    EXPECT_EQ(vb::CLng(contatore("DOC")), 2);
    // After the counter, or after the highest stored, whichever is greater; outside a
    // transaction too.
    imposta(5);
    EXPECT_EQ(nuove(3, true), QStringLiteral("6/1/NODO1,7/2/NODO1,8/3/NODO1"));
    salva(20, scadenza("CL", "000001", "01/03/2026", 1, "", 40), Variant(QStringLiteral("NODO3")), 3);
    EXPECT_EQ(nuove(2, false), QStringLiteral("21/41/NODO1,22/42/NODO1"));
    EXPECT_EQ(vb::CLng(contatore()), 22);
    EXPECT_EQ(vb::CLng(contatore("DOC")), 42);
    EXPECT_EQ(nuove(0, true), QString());
    // Beyond the long range: the transaction fails, nothing written.
    imposta(2147483646);
    EXPECT_ANY_THROW({
        try {
            nuove(2, true);
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
    });
    EXPECT_EQ(conta(), 0);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// A number the first workstation stores meanwhile under an explicit key: on the server
// kind the second one's due dates kept with the COMMIT fail it with the duplicate key
// and store nothing, and the save started again takes the numbers after it; the file
// kind's second workstation waits and passes it over at once.
TEST_P(ScadenzeArchivio, AccodateNumeroPresoIntanto) {
    s.AzzeraScadenze();
    imposta(5);
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    salva(6, scadenza("CL", "000001", "01/03/2026", 1, ""));   // its own key: the counter stays
    SecondaPostazione b(*this, "DueNuoveScadenzeAccodate", {}, &ui);
    if (isPostgres()) {
        // Until the second waits for the row, bounded.
        const db::ConnectionPtr spia = openAgain();
        bool attende = false;
        for (int i = 0; i < 1000 && !attende && !b.Finita(0); ++i) {
            attende = vb::CLng(spia->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                           "wait_event_type = 'Lock' AND datname = current_database()"))) > 0;
            if (!attende) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(attende) << "the second workstation waits for the row";
    } else {
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    }
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), isPostgres() ? QStringLiteral("7,8 al tentativo 2") : QStringLiteral("7,8 al tentativo 1"))
        << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(conta(), 3);
    EXPECT_EQ(vb::AsText(colonna(6, "Tipo")), QStringLiteral("CL"));
    EXPECT_EQ(vb::CLng(contatore()), 8);
}

RAVO_BOTH_KINDS(ScadenzeArchivio);

} // namespace
