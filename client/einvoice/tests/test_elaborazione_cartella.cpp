// A folder import's bookkeeping: the delivery dates read from the exchange
// client's database (made here, with and without a password), and the
// workstation's list of files in the work table, ordered by date.
#include "DbTest.h"
#include "db/sqlite/FilePassword.h"
#include "db/Recordset.h"
#include "einvoice/clsImportFattureXML.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

class ElaborazioneCartella : public DbTest {
protected:
    clsImportFattureXML x;
    ScriptedUserInterface ui;
    QTemporaryDir dir;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        x.cn = cn;
    }
    // The exchange client's database: three received invoices of company 01, one
    // of another company, one sent; optionally protected.
    QString ClientSdi(const QString& password = QString()) {
        const QString path = dir.filePath(password.isEmpty() ? "dalvo.mdb" : "dalvo-protetto.mdb");
        {
            db::ConnectionPtr c = db::Connection::CreateFile(path);
            c->Execute("CREATE TABLE [Fatture] ([cod_azienda] TEXT, [ind_tipo] INTEGER, [nome_file] TEXT, "
                       "[data_spedizione_sdi] DATETIME, [data_consegna_sdi] DATETIME)");
            c->Execute("INSERT INTO [Fatture] VALUES ('01', 2, 'IT01_a.xml', NULL, '2019-04-02 10:30:00'), "
                       "('01', 2, 'fattura dell''ufficio.xml', NULL, '2019-04-05 00:00:00'), "
                       "('01', 2, 'senza_data.xml', NULL, NULL), ('02', 2, 'IT01_b.xml', NULL, '2019-04-03 00:00:00'), "
                       "('01', 1, 'IT01_b.xml', NULL, '2019-04-04 00:00:00')");
            c->Close();
        }
        if (!password.isEmpty()) db::SetFilePassword(path, QString(), password);
        return path;
    }
    QStringList Righe(const QString& ordine, const QString& client) {
        db::Recordset T;
        QStringList out;
        if (!x.LocalizzaRecordElaborazioneImportFatture(T, ordine, Variant(client))) return out;
        for (; !T.Eof(); T.MoveNext()) {
            const Variant a = T.Fields("DataArrivo").Value(), d = T.Fields("dataDocumento").Value();
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(vb::CLng(T.Fields("Progressivo").Value()))
                       .arg(vb::AsText(T.Fields("nomeFile").Value()),
                            a.isNull() ? QString() : vb::CDate(a).date().toString(Qt::ISODate),
                            d.isNull() ? QString() : vb::CDate(d).date().toString(Qt::ISODate));
        }
        return out;
    }
};

// Delivery dates: found with or without time, an apostrophe in the name, another
// company's or a sent invoice not taken, a missing date empty.
TEST_P(ElaborazioneCartella, DataArrivo) {
    DatabaseClientSdi d;
    d.nomeFileDB = ClientSdi();
    const struct {
        const char* azienda;
        const char* file;
        const char* data;
    } casi[] = {{"01", "IT01_a.xml", "02/04/2019 10:30:00"}, {"01", "fattura dell'ufficio.xml", "05/04/2019"},
                {"01", "senza_data.xml", ""},                 {"01", "IT01_b.xml", ""},
                {"02", "IT01_b.xml", "03/04/2019"},            {"01", "assente.xml", ""}};
    for (const auto& c : casi)
        EXPECT_EQ(x.GetDataArrivoFatturaAcquisto(d, c.azienda, QString::fromUtf8(c.file)), QString::fromUtf8(c.data))
            << c.file;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.passwordPrompts.empty());
}

// A protected database: the warning and the password once for the whole run; a
// wrong password then a cancel gives no dates and no further question.
TEST_P(ElaborazioneCartella, DatabaseProtetto) {
    DatabaseClientSdi d;
    d.nomeFileDB = ClientSdi("segreta");
    ui.answerPassword(PasswordPromptAnswer::Ok, "segreta");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(x.GetDataArrivoFatturaAcquisto(d, "01", "IT01_a.xml"), QStringLiteral("02/04/2019 10:30:00"));
    EXPECT_EQ(ui.passwordPrompts.size(), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Attenzione il database dalvo-protetto.mdb ha una password."));

    DatabaseClientSdi e;
    e.nomeFileDB = d.nomeFileDB;
    ui.messages.clear();
    ui.passwordPrompts.clear();
    ui.answerPassword(PasswordPromptAnswer::Ok, "sbagliata");
    ui.answerPassword(PasswordPromptAnswer::Annulla);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(x.GetDataArrivoFatturaAcquisto(e, "01", "IT01_a.xml"), QString());
    EXPECT_EQ(ui.passwordPrompts.size(), 2u);
    EXPECT_FALSE(e.cn);
}

// A path that is empty, missing or not a database: one warning, then nothing more.
TEST_P(ElaborazioneCartella, DatabaseInaccessibile) {
    QFile f(dir.filePath("client.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Standard Jet DB\0\0\0 not an embedded database of ours", 50);
    f.close();
    for (const QString& path : {QString(), dir.filePath("manca.mdb"), f.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        ui.messages.clear();
        DatabaseClientSdi d;
        d.nomeFileDB = path;
        EXPECT_FALSE(x.ApriDatabaseClientSdi(d));
        EXPECT_EQ(x.GetDataArrivoFatturaAcquisto(d, "01", "IT01_a.xml"), QString());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, "Impossibile accedere al file '" + path + "'");
    }
}

// With a transaction open on the company connection nothing is shown or asked: a
// protected or unreadable database is given up with its reason, the transaction
// left to its caller; one that needs nothing asked opens and gives its dates.
TEST_P(ElaborazioneCartella, NullaSiChiedeConUnaTransazioneAperta) {
    const QString protetto = ClientSdi("segreta");
    const QString manca = dir.filePath("manca.mdb");
    const struct {
        const char* nome;
        QString path;
        QString data;
        QString motivo;
    } casi[] = {
        {"protetto", protetto, QString(),
         "Attenzione il database dalvo-protetto.mdb ha una password: con una transazione aperta non è possibile "
         "chiederla."},
        {"inesistente", manca, QString(), "Impossibile accedere al file '" + manca + "'"},
        {"senza password", ClientSdi(), QStringLiteral("02/04/2019 10:30:00"), QString()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        ui.passwordPrompts.clear();
        ui.beeps = 0;
        // Were it asked, the right password: only the transaction stops it.
        ui.answerPassword(PasswordPromptAnswer::Ok, "segreta");
        DatabaseClientSdi d;
        d.nomeFileDB = c.path;
        cn->BeginTrans();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(x.GetDataArrivoFatturaAcquisto(d, "01", "IT01_a.xml"), c.data);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.passwordPrompts.empty());
        EXPECT_EQ(ui.beeps, 0);
        EXPECT_EQ(d.motivo, c.motivo);
        EXPECT_EQ(d.rinuncia, !c.motivo.isEmpty());
        EXPECT_EQ(cn->TransactionLevel(), 1);
        cn->RollbackTrans();
    }
}

// The work table: two workstations apart, a second run replacing the first, the
// same number replaced, the order by date with Null first, other columns refused.
TEST_P(ElaborazioneCartella, TabellaDiLavoro) {
    EXPECT_FALSE(x.AzzeraElaborazioneImportFatture(Variant("PC1")));
    x.InsertIntoElaborazioneImportFatture(Variant("PC1"), 1, "c.xml", Variant("03/04/2019"), Variant("01/03/2019"));
    x.InsertIntoElaborazioneImportFatture(Variant("PC1"), 2, "a'b.xml", Variant::null(), Variant("02/03/2019"));
    x.InsertIntoElaborazioneImportFatture(Variant("PC1"), 3, "b.xml", Variant("01/04/2019"), Variant::null());
    x.InsertIntoElaborazioneImportFatture(Variant("PC2"), 1, "altro.xml", Variant("01/01/2019"), Variant("01/01/2019"));
    EXPECT_EQ(Righe("DataArrivo", "PC1"),
              (QStringList{"2|a'b.xml||2019-03-02", "3|b.xml|2019-04-01|", "1|c.xml|2019-04-03|2019-03-01"}));
    EXPECT_EQ(Righe("DataDocumento", "PC1"),
              (QStringList{"3|b.xml|2019-04-01|", "1|c.xml|2019-04-03|2019-03-01", "2|a'b.xml||2019-03-02"}));
    // The same number again: its values replaced.
    x.InsertIntoElaborazioneImportFatture(Variant("PC1"), 3, "b2.xml", Variant(""), Variant("05/03/2019"));
    EXPECT_EQ(Righe("DataDocumento", "PC1").last(), QStringLiteral("3|b2.xml||2019-03-05"));
    // Only the two dates order the rows.
    db::Recordset T;
    EXPECT_FALSE(x.LocalizzaRecordElaborazioneImportFatture(T, "nomeFile", Variant("PC1")));
    EXPECT_FALSE(x.LocalizzaRecordElaborazioneImportFatture(T, "DataArrivo; DELETE FROM x", Variant("PC1")));
    // A second run of PC1 leaves PC2's rows.
    EXPECT_TRUE(x.AzzeraElaborazioneImportFatture(Variant("PC1")));
    x.InsertIntoElaborazioneImportFatture(Variant("PC1"), 1, "nuovo.xml", Variant::null(), Variant::null());
    EXPECT_EQ(Righe("DataArrivo", "PC1"), QStringList{"1|nuovo.xml||"});
    EXPECT_EQ(Righe("DataArrivo", "PC2"), QStringList{"1|altro.xml|2019-01-01|2019-01-01"});
    // Another connection has a table of its own.
    clsImportFattureXML altra;
    altra.cn = openAgain();
    db::Recordset U;
    EXPECT_FALSE(altra.LocalizzaRecordElaborazioneImportFatture(U, "DataArrivo", Variant("PC2")));
}

RAVO_BOTH_KINDS(ElaborazioneCartella);

} // namespace
