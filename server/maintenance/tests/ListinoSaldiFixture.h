// A company for the balance listings: its own chart, journal, compacted
// progressives and customers, a recorder of the status texts, and the readers of
// the work tables.
#pragma once
#include "DbTest.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include <QStringList>
#include <QTemporaryDir>

namespace ravo::test {

// Collects the status texts in order, so that a test can check the last one; the numeric argument
// is ignored.
class Barra : public modRavoServer::BarraStato {
public:
    void MsgBar(const QString& t, int) override { testi << t; }
    QStringList testi;
};

// The base of the listing tests: it provides an emptied database and a private home folder,
// leaving it to the derived class to insert the parties and lines it needs.
class ListinoSaldi : public DbTest {
protected:
    // A folder of its own per test, deleted with the fixture object.
    QTemporaryDir home;
    ScriptedUserInterface ui;
    Barra barra;
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    qint16 decimali = 0;
    int riga = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        // Set before any listing runs, so that the files of a run are looked up and written under
        // the temporary folder.
        qputenv("RAVO_HOME", home.path().toUtf8());
        modRavoServer::cnGlobale = cn;
        // Read before the next line overwrites it: the setting is global, and TearDown writes this
        // copy back.
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        saldi.cn = prog.cn = cn;
        // The chart is emptied too and not refilled here.
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Progressivi Azienda Ravo", "Anagrafica Clienti",
                              "Anagrafica Fornitori", "Piano Dei Conti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        modRavoServer::cnGlobale.reset();
        qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }

    // A journal line; `terzo` is the third flag ("1" an opening line).
    void Movimento(const char* conto, const char* dareAvere, const char* importo, const char* competenza,
                   const char* ind = "", const char* cod = "", const char* terzo = "0") {
        const Variant data(vb::CDate(Variant(competenza)));
        // Each call opens a new registration with the single line "001". The ten flags are two
        // blanks, terzo and seven blanks, so terzo = "1" gives a string with "1" in third place.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataRegistrazione], "
                    "[DataCompetenza], [ImportoMovimento], [Stringa10indicatori]) VALUES (?, '', '001', ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++riga, 5, 10, QLatin1Char('0'))), Variant(dareAvere),
                     Variant(conto), Variant(ind), Variant(cod), data, data,
                     Variant(Currency::fromDecimalText(QString::fromLatin1(importo))),
                     Variant(QStringLiteral("  ") + QLatin1String(terzo) + QStringLiteral("       "))});
    }
    // The last compaction on 31/12/2023.
    void Compattato() {
        // With this row present, a listing without a start date begins on 01/01/2024, the day
        // after.
        cn->Execute("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)",
                    {Variant(vb::DateSerial(2023, 12, 31))});
    }

    // The rows of a work table under one tag, "|"-joined, in Progressivo order; the
    // numbers must run 1, 2, 3 without gaps.
    QStringList Righe(const QString& tabella, const QString& clientName, const QString& colonne) {
        QStringList righe;
        db::Recordset rs;
        // The two-argument arg fills both places in one pass: the column list goes into the first,
        // the table name into the second.
        rs.Open(QStringLiteral("SELECT [Progressivo], %1 FROM [%2] WHERE [ClientName] = ? ORDER BY [Progressivo]")
                    .arg(colonne, tabella),
                cn, db::LockType::ReadOnly, {Variant(clientName)});
        // The expected number advances with the rows, so a gap or a repeated number is reported at
        // the row where it occurs.
        for (int atteso = 1; !rs.Eof(); rs.MoveNext(), ++atteso) {
            EXPECT_EQ(rs.Fields(0).Value().toDouble(), atteso) << "Progressivo without gaps";
            QStringList celle;
            // Starts at 1 because column 0 is the Progressivo already checked.
            for (int i = 1; i < rs.FieldCount(); ++i) {
                const Variant v = rs.Fields(i).Value();
                // Null becomes the word NULL and so differs from an empty text. Texts are kept as
                // stored, blanks included; numbers pass through Currency, so 350.0 reads "350".
                celle << (v.isNull()     ? QStringLiteral("NULL")
                          : v.isString() ? v.toString()
                                         : Currency::fromDouble(v.toDouble()).toDecimalText());
            }
            righe << celle.join(QLatin1Char('|'));
        }
        return righe;
    }
};

} // namespace ravo::test
