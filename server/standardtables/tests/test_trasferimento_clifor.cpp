// The customer and supplier records of the archive transfer file: the golden line of
// customer 000123, the fields that vary (prefixes, bank, port, sex, in use), the
// record read back with its look-ups, the carrier imported in the same run, the
// period balances left to the journal, a record failing at its fourth save, and the
// full transfer of every kind into an empty company.
#include "DbTest.h"
#include "PianoContiTest.h"
#include "RifiutaScrittura.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsValute.h"
#include "registry/clsZone.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "standardtables/clsExportRavo.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include "CampiTracciato.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

using ravo::test::Dx;
using ravo::test::Sx;
using ravo::test::B;

// Fixture for every test below. It moves one customer row through a real file: Cliente123 stores
// it, esporta writes it, a test edits the bytes with leggi and scrivi, importa loads them, and
// colonna and conta look at the tables. The ten table classes, the exporter and the test itself
// work on one connection, so each sees the rows the others write.
class TrasferimentoCliFor : public test::DbTest {
protected:
    QTemporaryDir home;
    // RAVO_HOME as it stood before the test. A null array means the variable was not set, which
    // differs from set but empty; TearDown relies on that difference.
    QByteArray homePrima;
    ScriptedUserInterface ui;
    test::BarraTesti barra;
    clsExportRavo ex;
    clsNazioni naz;
    clsBanche banche;
    clsClientiFornitori cf;
    clsCodiciIva iva;
    clsZone zone;
    clsPagamenti pag;
    clsAnagraficaListini listini;
    clsAgenti agenti;
    clsSpedizioni sped;
    QString file;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp ends that function and not this one, so
        // it has to be asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        homePrima = qgetenv("RAVO_HOME");
        // The environment belongs to the whole process, so the change outlives this object unless
        // TearDown undoes it.
        qputenv("RAVO_HOME", home.path().toUtf8());
        modRavoServer::cnGlobale = cn;
        // One chained assignment hands the same connection to the exporter and to the ten table
        // classes. A table class added to the fixture must join this chain before a test passes it
        // to an export or import.
        ex.cn = naz.cn = banche.cn = cf.cn = iva.cn = zone.cn = pag.cn = listini.cn = agenti.cn = sped.cn = cn;
        file = home.filePath(QStringLiteral("TRdimCLI"));
        // Rows already in these tables would upset the tests that count rows or expect a single
        // exported line, so the ten tables start empty and receive just the rows below.
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori", "Nazioni", "Banche Clienti", "Codici Iva",
                              "Zone Sottozone", "Pagamenti", "Anagrafica Listini", "Anagrafica Agenti", "Spedizioni"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        // The numeric code and the ISO code differ on purpose. The export writes both, "IT " in
        // field 12 and "086" in field 22, and the import stores the ISO one as the country, so a
        // mix-up between them shows.
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES ('086', 'Italia', 'IT')");
        // The bank's own row has an empty agency and carries the ABI code; the agency's row
        // carries the CAB code. Each lacks the other's value, so fields 128 and 129 reading 03069
        // and 01234 prove which row each was taken from.
        cn->Execute("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB]) "
                    "VALUES ('00001', '', 'Banca Uno', '03069', ''), ('00001', '00002', 'Filiale Due', '', '01234')");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota]) VALUES ('003', 'Esente', 0), "
                    "('022', 'Iva 22%', 22)");
        cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES ('RB1', 'Ricevuta 30 gg')");
        cn->Execute("INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino]) VALUES ('1', 'Listino base')");
        cn->Execute("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale]) VALUES ('000045', 'Agente Verdi')");
        // The row whose sub-zone is three blanks describes the zone itself: the import test
        // expects "Nord" for zone N and "Milano" for sub-zone MI.
        cn->Execute("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], [Descrizione]) VALUES "
                    "('N', '   ', 'Nord'), ('N', 'MI', 'Milano')");
        // The record type tells apart three lists kept in one table: P gives the Porto
        // description, A the Aspetto Beni one and M the Mezzo one. Each list has its own code and
        // text, so a look-up with the wrong type finds nothing.
        cn->Execute("INSERT INTO [Spedizioni] ([Tipo record], [Codice], [Descrizione]) VALUES ('P', '01', 'Franco'), "
                    "('A', '02', 'Scatole'), ('M', '03', 'Vettore')");
        // Each test therefore starts with exactly one customer, 000123. A test that wants the row
        // afresh must delete or rename it first, because Cliente123 inserts that same code again.
        Cliente123();
    }
    void TearDown() override {
        // The global holds its own reference to the connection; it is released before the base
        // class tears the database down.
        modRavoServer::cnGlobale.reset();
        if (homePrima.isNull()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", homePrima);
        DbTest::TearDown();
    }
    // Stores the row that Riga123 describes as a file line. The values are chosen to be told
    // apart: the six balances run from 10 to 60, so two swapped columns change the line, and the
    // bank, agency and port are empty, so the golden line shows what empty codes look like. Any
    // change here has to be repeated in Riga123 and in the expected values of the import test.
    void Cliente123() {
        cn->Execute(
            "INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Nome], [Cognome], [Partita Iva], "
            "[Codice Fiscale], [Indirizzo], [Cap], [Località], [Provincia], [Codice Nazione], [Telefono], [Fax], "
            "[Data nascita], [Località nascita], [Provincia nascita], [Persona Fisica], [Sesso], [Contatto], "
            "[Codice selezione], [Obsoleto], [Codice valuta], [SottocontoApparten], [Fido], [SaldoInizPeriodo], "
            "[SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress], "
            "[Codice Iva], [Cod agente], [Codice Pagamento], [Codice Banca], [Codice Agenzia], [Cod Porto], "
            "[Numero Listino], [Sconto %], [Sconto2 %], [Fattura riepilogativa], [Scaglione provvigioni], "
            "[1 Mese Escluso], [2 Mese Escluso], [Scadenza al], [Stampa prezzi in DDT], [Addebito bolli in fattura], "
            "[Addebito spese incasso], [Scorporo iva], [Proposta ultimi prezzi], [ContrCostoRic], [Gestione ultimi prezzi], "
            "[E-mail], [Cellulare], [Autorizzazione trattamento dati], [IBAN], [BBAN], [Tipo soggetto allegati], "
            "[PEC], [Note]) VALUES "
            "('000123', 'Rossi Mario srl', 'Mario', 'Rossi', '01234567890', 'RSSMRA80A01H501U', 'Via Roma 1', '00100', "
            "'Roma', 'RM', '086', '06 1234', '06 5678', '1980-01-01', 'Roma', 'RM', 1, 'F', 'Anna', 'AB', 0, '06', "
            "'0105001', 250, 10, 20, 30, 40, 50, 60, '003', '000045', 'RB1', '', '', '', '1', 12.5, 0, 1, 'A', 8, NULL, "
            "15, 1, 0, 1, 0, 1, '0601001', 0, 'a@b.it', '333', 1, 'IT60', 'X0542811101000000123456', 1, 'pec@b.it', "
            "'nota')");
    }
    // A file that can't be opened reads as an empty array, so an export that wrote nothing shows
    // up as a failed comparison in the caller.
    QByteArray leggi(const QString& f) {
        QFile in(f);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Replaces the whole file. It returns void because ASSERT_TRUE needs that; a failure here
    // leaves this helper and not the calling test. The file is closed when the local object goes
    // out of scope, so the bytes are on disk before an import opens it.
    void scrivi(const QByteArray& b) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(b);
    }
    // cli and forn are the prefixes for customer and supplier codes, and both are passed whatever
    // the flag. 124 is the character code of "|", the separator the tests split and join on.
    void esporta(const char* flag, const QString& cli = QString(), const QString& forn = QString()) {
        ex.ExportCliFor(barra, naz, banche, Variant(flag), cli, forn, file, 124);
    }
    // A false return is expected on each call, while an exception passes through EXPECT_FALSE to
    // the caller, which is what the tests of a failing import catch. "PC1" ends up in the
    // clientName column. conPN says that the journal is imported in the same run, and it decides
    // whether the period balances are taken from the file.
    void importa(const char* flag, const QString& cli = QString(), const QString& forn = QString(), bool conPN = false) {
        EXPECT_FALSE(ex.ImportCliFor(barra, cf, iva, zone, pag, banche, listini, agenti, sped, Variant(flag), file, 124, cli,
                                     forn, Variant("PC1"), 7, conPN));
    }
    // The columns of one row, as text ("<null>" for Null), by name.
    QString colonna(const char* tabella, const char* codice, const char* nome) {
        db::Recordset rs;
        // Suppliers are found by [Codice Cliente] as well, because both tables use that name for
        // their key column. The table name can't be a bound parameter and is put into the text;
        // the code is bound.
        rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE [Codice Cliente] = ?").arg(QLatin1String(tabella)), cn,
                db::LockType::ReadOnly, {Variant(codice)});
        // A missing row gets its own text, so a test can tell "not stored" from a stored Null
        // ("<null>") and from a stored empty text.
        if (rs.Eof()) return QStringLiteral("<no row>");
        const Variant v = rs[QString::fromUtf8(nome)];
        if (v.isNull()) return QStringLiteral("<null>");
        if (v.type() == Variant::Type::Date) return v.toDate().date().toString(Qt::ISODate);
        // Booleans are tested before numbers and give "1" or "0", whereas numeric columns give two
        // decimals. That is why the expected values below hold "1" for [Stampa prezzi in DDT] but
        // "1.00" for [Persona Fisica].
        if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("1") : QStringLiteral("0");
        if (v.isNumber()) return QString::number(v.toDouble(), 'f', 2);
        return vb::AsText(v);
    }
    // Takes the first value of the query's result, so it fits a count(*) query.
    long conta(const char* sql) { return vb::CLng(cn->Scalar(QString::fromUtf8(sql))); }
};

// The golden line of customer 000123: every one of the 151 fields.
QByteArray Riga123(const QByteArray& codice, const QByteArray& archivio) {
    // The first 50 fields. In this function Sx fills a text with blanks on the right up to the
    // width, Dx on the left, and B is a run of blanks; "" is a field with no width at all, which
    // is not the same as a blank one. The list counts from 0 and the file's fields from 1, so
    // field 12 is f[11]. Sex F is written as "0" in field 32, and [Obsoleto] 0 as "1" in field 35.
    QList<QByteArray> f = {codice, archivio, Sx("Rossi Mario srl", 40), Sx("Mario", 20), Sx("Rossi", 20),
                           Sx("01234567890", 16), "RSSMRA80A01H501U", Sx("Via Roma 1", 35), "00100", Sx("Roma", 25), "RM ",
                           "IT ", "", "", B(18), B(18), "", Sx("Via Roma 1", 35), "00100", Sx("Roma", 25), "RM ", "086",
                           "", "", Sx("06 1234", 18), Sx("06 5678", 18), "", "19800101", Sx("Roma", 30), "RM ", "1", "0",
                           Sx("Anna", 35), "AB  ", "1", "", "", "0", "0", "06", "", B(30), B(30), B(20), B(20), "", " ",
                           " ", " ", " "};
    for (int i = 51; i <= 54; ++i) f << Dx("0.00", 18);
    f << "" << " " << " " << " " << " " << "0" << "0" << "0105001" << B(6) << "0" << "0" << "" << Dx("250.00", 18) << "";
    // Fields 69 to 74, in the order opening, debit and credit of the period, then the same three
    // of the progressive balances.
    for (const char* s : {"10.00", "20.00", "30.00", "40.00", "50.00", "60.00"}) f << Dx(s, 18);
    // Codes lose their leading zeros and are filled with blanks on the right: VAT 003 becomes "3
    // " in field 75 and agent 000045 becomes "45    " in field 79. The empty bank and agency,
    // fields 81 and 82, become a right-aligned 0 instead of blanks.
    f << "3  " << B(8) << B(8) << B(8) << "45    " << "RB1" << "    0" << "    0" << B(3) << B(3) << B(3) << "" << B(6)
      << "0  " << "1 " << "  12.5000" << "   0.0000" << "0" << "" << "1" << "0" << "A" << " 8" << "  " << "15" << ""
      << "" << "1" << "0" << "1" << "0" << "" << B(3) << " 0" << "0";
    for (int i = 110; i <= 116; ++i) f << "";
    f << "1" << "" << "" << "" << "0601001" << "" << "" << B(20) << B(5) << B(5) << B(7) << B(5) << B(5) << "0" << "0   "
      << "0" << "0" << "0" << "0" << B(6) << "" << Sx("a@b.it", 40) << B(60) << Sx("333", 18) << "0" << "0" << "1"
      << "IT60" << Sx("X0542811101000000123456", 30) << "0       " << "0" << "0" << "0" << "0    " << "1";
    // The function returns a value, so ASSERT_EQ would not compile here. A wrong count is
    // reported, and the line is still returned and compared.
    EXPECT_EQ(f.size(), 151);
    // The separator stands between fields and not after the last one. The line ends with CR and
    // LF, the two bytes that the tests remove with chopped(2).
    return f.join('|') + "\r\n";
}

TEST_P(TrasferimentoCliFor, RigaEsportata) {
    esporta("C");
    // Comparing std::string makes a failure print the whole line readably, blanks included.
    EXPECT_EQ(leggi(file).toStdString(), Riga123("   123", "0").toStdString());
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Export Cli/For: 000123")));
    // Field 1 with the customers' prefix; the suppliers' prefix is not theirs.
    esporta("C", QStringLiteral("9"), QStringLiteral("5"));
    // The prefix takes the place of the first characters of the six-digit code: 9 over 000123
    // gives 900123, and 12 over it gives 120123. With no prefix the leading zeros turn into
    // blanks, "   123".
    EXPECT_EQ(leggi(file).toStdString(), Riga123("900123", "0").toStdString());
    esporta("C", QStringLiteral("12"));
    EXPECT_EQ(leggi(file).toStdString(), Riga123("120123", "0").toStdString());
    // The same row as a supplier: field 2 "1" and the suppliers' prefix.
    cn->Execute("INSERT INTO [Anagrafica Fornitori] SELECT * FROM [Anagrafica Clienti]");
    // INSERT ... SELECT * works because the two tables have matching columns in the same order.
    // The customers' prefix 9 is passed too and has to be ignored: the code comes out as 700123.
    esporta("F", QStringLiteral("9"), QStringLiteral("7"));
    EXPECT_EQ(leggi(file).toStdString(), Riga123("700123", "1").toStdString());
    EXPECT_TRUE(ui.messages.empty());
}

// The fields that depend on the row: (columns set, field, text expected).
TEST_P(TrasferimentoCliFor, CampiVariabili) {
    // One update of the row, the field to look at (counted from 1) and its exact text, blanks
    // included. One update may appear in several cases when it moves more than one field.
    struct Caso {
        const char* set;
        int campo;
        const char* atteso;
    };
    // Some pairs guard against neighbours being swapped. [Stampa prezzi in DDT] 0 with [Fattura
    // riepilogativa] -1 must give "1" in field 94 and "0" in field 102. Percentages have four
    // decimals in nine characters and are cut when too long, 1234567.891 giving 1234567.8. Amounts
    // have at least two decimals in eighteen characters and keep a third one: 0.125 stays 0.125.
    const Caso casi[] = {
        {"[Codice Banca] = '00001', [Codice Agenzia] = '00002'", 81, "    1"},
        {"[Codice Banca] = '00001', [Codice Agenzia] = '00002'", 82, "    2"},
        {"[Codice Banca] = '00001', [Codice Agenzia] = '00002'", 128, "03069"},
        {"[Codice Banca] = '00001', [Codice Agenzia] = '00002'", 129, "01234"},
        {"[Codice Banca] = '00009', [Codice Agenzia] = NULL", 128, "     "},
        {"[Codice Banca] = NULL, [Codice Agenzia] = NULL", 81, "    0"},
        {"[Cod Porto] = '01'", 88, "1  "},
        {"[Cod Porto] = NULL", 88, "0  "},
        {"[Sesso] = 'M'", 32, "1"},
        {"[Sesso] = NULL", 32, "1"},
        {"[Obsoleto] = 1", 35, "0"},
        {"[Obsoleto] = -1", 35, "0"},   // only 0 is in use
        {"[Codice Iva] = '022'", 75, "22 "},
        {"[Codice Iva] = NULL", 75, "   "},
        {"[Cod agente] = NULL", 79, "      "},
        {"[Data nascita] = NULL", 28, "        "},
        {"[Codice Nazione] = '999'", 12, "   "},
        {"[Codice Nazione] = '999'", 22, "999"},
        {"[Sconto2 %] = 3.25", 91, "   3.2500"},
        {"[Fido] = NULL", 67, "              0.00"},
        {"[Cod Mezzo] = '03', [Cod Aspetto Beni] = '02'", 85, " 03"},
        {"[Cod Vettore] = '000007'", 87, "7     "},
        {"[Stampa prezzi in DDT] = 0, [Fattura riepilogativa] = -1", 94, "1"},
        {"[Stampa prezzi in DDT] = 0, [Fattura riepilogativa] = -1", 102, "0"},
        // Percentages and amounts: Null, whole, exact and rounded decimals, too long.
        {"[Sconto %] = NULL", 90, "   0.0000"},
        {"[Sconto %] = -1.5", 90, "  -1.5000"},
        {"[Sconto %] = 0.1", 90, "   0.1000"},
        {"[Sconto %] = 33.33333", 90, "  33.3333"},
        {"[Sconto %] = 1234567.891", 90, "1234567.8"},
        {"[Fido] = -1250.5", 67, "          -1250.50"},
        {"[Fido] = 0.125", 67, "             0.125"},
        // Texts trimmed, cut to the width, written in Windows-1252.
        {"[Ragione Sociale] = '  Bianchi  '", 3, "Bianchi                                 "},
        {"[Nome] = 'Alessandro Maria Giuseppe'", 4, "Alessandro Maria Giu"},
        {"[Località] = 'Forlì'", 10, "Forl\xEC                    "},
        {"[Codice valuta] = ' 6'", 40, " 6"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.set) + " -> " + std::to_string(c.campo));
        // The row is rebuilt for each case, so no change is carried over to the next. The UPDATE
        // has no WHERE and relies on this being the only customer.
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
        Cliente123();
        cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET ") + QString::fromUtf8(c.set));
        esporta("C");
        const QList<QByteArray> f = leggi(file).chopped(2).split('|');
        // A stop here keeps the index below inside the list.
        ASSERT_EQ(f.size(), 151);
        EXPECT_EQ(f[c.campo - 1].toStdString(), std::string(c.atteso));
    }
}

// A character the file cannot carry (the separator, a line end, one outside
// Windows-1252) in the second customer: the export stops naming field, record and
// character, and leaves no file, not even the one that was there.
TEST_P(TrasferimentoCliFor, CarattereRifiutato) {
    struct Caso {
        const char* colonna;
        // The value is bound as a parameter further down, so a line feed or a character outside
        // Windows-1252 reaches the column unchanged.
        QString valore;
        int campo;
        QString carattere;
    };
    // The line feed is expected in the message as the words "a capo", since printing it would
    // break the sentence; the other two characters are shown as they are.
    const Caso casi[] = {{"Ragione Sociale", QStringLiteral("Rossi | Figli"), 3, QStringLiteral("|")},
                         {"Indirizzo", QStringLiteral("Via Roma\n1"), 8, QStringLiteral("a capo")},
                         {"Contatto", QString(QChar(0x0100)) + QStringLiteral("nna"), 33, QString(QChar(0x0100))}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.colonna);
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
        Cliente123();
        // Cliente123 always inserts 000123, so the row is renamed to 000124 before a second one is
        // added. 000123 comes first and is valid, so the export meets the refused character after
        // a good record.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Cliente] = '000124'");
        Cliente123();
        cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [%1] = ? WHERE [Codice Cliente] = '000124'")
                        .arg(QString::fromUtf8(c.colonna)),
                    {Variant(c.valore)});
        // Known earlier content: it shows whether the stopped export touched the file at all, even
        // with the valid line of 000123.
        scrivi("vecchio\r\n");
        // The check below wants exactly one message for each case, so those of the previous case
        // are dropped.
        ui.messages.clear();
        esporta("C");
        EXPECT_EQ(leggi(file), QByteArray("vecchio\r\n")) << "the old file stays";
        // Stops the test when there is no message, because the next check reads element 0.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt,
                  QStringLiteral("Export CLI interrotto: il campo %1 del record 000124 contiene il carattere \"%2\", "
                                 "che il file di trasferimento non può contenere.")
                      .arg(c.campo)
                      .arg(c.carattere));
    }
}

// The record read back into an empty archive: every column the file carries, the
// descriptions from the archives, the fixed values of the saves, the ISO code as
// the country; a code without a row in its archive kept with an empty description,
// without a message and without adding a row.
TEST_P(TrasferimentoCliFor, AndataERitorno) {
    // Fills the codes that the basic row leaves empty, so that bank, agency, zone, port, goods
    // appearance and carrier mode each have a look-up to make on import.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Banca] = '00001', [Codice Agenzia] = '00002', [Codice zona] = 'N', "
                "[Codice sottozona] = 'MI', [Cod Porto] = '01', [Cod Aspetto Beni] = '02', [Cod Mezzo] = '03', "
                "[Numero C/C] = '12345'");
    esporta("C");
    // With the customer gone, every value found after the import was put there by the import and
    // not left over from the original row.
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    importa("C");
    struct Atteso {
        const char *colonna, *valore;
    };
    // Codes get their zeros back: "3  " is stored as 003, "    1" as 00001 and "45    " as 000045.
    // Descriptions are not in the source row; they come from the rows of SetUp. PEC and Note had a
    // value before the export and are expected empty, because the file does not carry them.
    const Atteso attesi[] = {
        {"Ragione Sociale", "Rossi Mario srl"}, {"Nome", "Mario"}, {"Cognome", "Rossi"}, {"Partita Iva", "01234567890"},
        {"Codice Fiscale", "RSSMRA80A01H501U"}, {"Indirizzo", "Via Roma 1"}, {"Cap", "00100"}, {"Località", "Roma"},
        {"Provincia", "RM"}, {"Codice Nazione", "IT"},
        // Telephone and fax are read from fields 15-16, which the export leaves blank.
        {"Telefono", ""}, {"Fax", ""}, {"Cellulare", "333"}, {"Data nascita", "1980-01-01"}, {"Sesso", "F"},
        {"Persona Fisica", "1.00"}, {"Obsoleto", "0.00"}, {"Contatto", "Anna"}, {"Codice selezione", "AB"},
        {"Codice valuta", "06"}, {"SottocontoApparten", "0105001"}, {"Fido", "250.00"}, {"SaldoInizPeriodo", "10.00"},
        {"SaldoDarePeriodo", "20.00"}, {"SaldoAverePeriodo", "30.00"}, {"SaldoInizProgress", "40.00"},
        {"SaldoDareProgress", "50.00"}, {"SaldoAvereProgress", "60.00"}, {"Codice Iva", "003"},
        {"Descrizione Iva", "Esente"}, {"Cod agente", "000045"}, {"Rag agente", "Agente Verdi"},
        {"Codice Pagamento", "RB1"}, {"Descrizione Pagamento", "Ricevuta 30 gg"}, {"Codice Banca", "00001"},
        {"Descrizione Banca", "Banca Uno"}, {"Codice Agenzia", "00002"}, {"Descrizione Agenzia", "Filiale Due"},
        {"Codice zona", "N"}, {"Descrizione Zona", "Nord"}, {"Codice sottozona", "MI"},
        {"Descrizione Sottozona", "Milano"}, {"Numero Listino", "1"}, {"Descrizione Listino", "Listino base"},
        {"Sconto %", "12.50"}, {"Fattura riepilogativa", "1.00"}, {"Scaglione provvigioni", "A"},
        {"1 Mese Escluso", "8.00"}, {"Scadenza al", "15.00"}, {"Stampa prezzi in DDT", "1"},
        {"Addebito spese incasso", "1.00"}, {"Proposta ultimi prezzi", "1"}, {"Gestione ultimi prezzi", "0"},
        {"ContrCostoRic", "0601001"}, {"E-mail", "a@b.it"}, {"Autorizzazione trattamento dati", "1"}, {"IBAN", "IT60"},
        {"BBAN", "X0542811101000000123456"}, {"Tipo soggetto allegati", "1.00"}, {"Numero C/C", "12345"},
        {"Cod Porto", "01"}, {"Des Porto", "Franco"}, {"Cod Aspetto Beni", "02"}, {"Des Aspetto Beni", "Scatole"},
        {"Cod Mezzo", "03"}, {"Des Mezzo", "Vettore"}, {"Cod Vettore", ""}, {"Saldo", "0.00"}, {"PEC", ""},
        {"Note", ""}, {"clientName", "PC1"}};
    for (const Atteso& a : attesi) EXPECT_EQ(colonna("Anagrafica Clienti", "000123", a.colonna), QString::fromUtf8(a.valore)) << a.colonna;
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Import cliente/fornitore: 000123 Rossi Mario srl")));

    // Codes without a row: kept, empty descriptions, no message, nothing added.
    QList<QByteArray> f = leggi(file).chopped(2).split('|');
    // An index is the field number less one, so f[74] is field 75, the VAT code. The five codes
    // replaced here have no row in their tables.
    f[74] = "9  ";
    f[82] = "S  ";
    f[79] = "XX ";
    f[87] = "5  ";
    f[78] = "99    ";
    scrivi(f.join('|') + "\r\n");
    // This import meets the 000123 stored by the first one, so the old descriptions ("Esente",
    // "Nord" and the others) must be overwritten with empty text and not just left alone.
    importa("C");
    // The unknown codes are still brought to their usual width: "9  " to 009, "5  " to 05 and "99
    // " to 000099, while the payment "XX " is just trimmed.
    for (const Atteso& a : {Atteso{"Codice Iva", "009"}, Atteso{"Descrizione Iva", ""}, Atteso{"aliquota", "0.00"},
                            Atteso{"Codice zona", "S"}, Atteso{"Descrizione Zona", ""}, Atteso{"Codice Pagamento", "XX"},
                            Atteso{"Descrizione Pagamento", ""}, Atteso{"Cod Porto", "05"}, Atteso{"Des Porto", ""},
                            Atteso{"Cod agente", "000099"}, Atteso{"Rag agente", ""}})
        EXPECT_EQ(colonna("Anagrafica Clienti", "000123", a.colonna), QString::fromUtf8(a.valore)) << a.colonna;
    // The four counts equal the rows inserted by SetUp, which shows that an unknown code is not
    // added to its table.
    EXPECT_EQ(conta("SELECT count(*) FROM [Codici Iva]"), 2);
    EXPECT_EQ(conta("SELECT count(*) FROM [Zone Sottozone]"), 2);
    EXPECT_EQ(conta("SELECT count(*) FROM [Pagamenti]"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM [Anagrafica Agenti]"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// Decoding of field 1 and of the fields the export leaves blank, and the lines
// that are not saved: (text of the field, prefix, code saved or "" when refused).
TEST_P(TrasferimentoCliFor, CodiciImportati) {
    esporta("C");
    const QByteArray riga = leggi(file).chopped(2);
    // An empty codice means that the line must be refused.
    struct Caso {
        const char *campo1, *prefisso, *codice;
    };
    // A prefix overwrites the first digits and is not put in front of them: 123 over 000123 gives
    // 123123, and 9 over 900123 changes nothing. Zeros, blanks and letters are no valid code.
    const Caso casi[] = {{"   123", "", "000123"}, {"   123", "9", "900123"}, {"900123", "9", "900123"},
                         {"   123", "12", "120123"}, {"   123", "123", "123123"}, {"000000", "", ""},
                         {"      ", "", ""},         {"ab", "", ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo1) + "/" + c.prefisso);
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
        QList<QByteArray> f = riga.split('|');
        f[0] = c.campo1;
        scrivi(f.join('|') + "\r\n");
        // The suppliers' prefix 4 is passed in each case and must not show in a customer's code.
        importa("C", QString::fromLatin1(c.prefisso), QStringLiteral("4"));
        if (*c.codice) {
            EXPECT_EQ(conta("SELECT count(*) FROM [Anagrafica Clienti]"), 1);
            EXPECT_EQ(colonna("Anagrafica Clienti", c.codice, "Ragione Sociale"), QStringLiteral("Rossi Mario srl"));
        } else {
            EXPECT_EQ(conta("SELECT count(*) FROM [Anagrafica Clienti]"), 0);
            // A refused line is reported in the error file for CLI. The entry starts with its own
            // number and is followed by the number of the line in the imported file, here 1 for
            // both.
            EXPECT_TRUE(QString::fromUtf8(leggi(clsExportRavo::FileErroriImport(QStringLiteral("CLI"))))
                            .contains(QStringLiteral("1) Riga 1:")));
        }
    }
    // A line of 160 fields: the extra ones ignored; one of 150: refused. The fields
    // read on import only (telephone, fax, transport by, group) and the VAT number
    // cut to 11.
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    QList<QByteArray> f = riga.split('|');
    f[14] = "06 999";
    f[15] = "06 888";
    f[85] = "3";
    f[135] = "    12";
    f[5] = "IT01234567890";
    // The flag is compared as it stands, blank included, so " 1" is stored as [Obsoleto] 1.
    f[34] = " 1";   // untrimmed: not "1", so not in use
    QList<QByteArray> lunga = f;
    // Nine more fields bring the line from 151 to 160.
    for (int i = 0; i < 9; ++i) lunga << "x";
    QList<QByteArray> corta = f.mid(0, 150);
    // The short line gets a code of its own. Stored by mistake, it would raise the count to two
    // instead of silently overwriting 000123.
    corta[0] = "   124";
    // The short line comes second, so its entry reads "1) Riga 2": the first error, found on the
    // second line.
    scrivi(lunga.join('|') + "\r\n" + corta.join('|') + "\r\n");
    importa("C");
    EXPECT_EQ(conta("SELECT count(*) FROM [Anagrafica Clienti]"), 1);
    EXPECT_EQ(colonna("Anagrafica Clienti", "000123", "Telefono"), QStringLiteral("06 999"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000123", "Fax"), QStringLiteral("06 888"));
    // Field 86 holds "3" and the column gets 2, so the file's value is one higher than the stored
    // one.
    EXPECT_EQ(colonna("Anagrafica Clienti", "000123", "Mezzo di trasporto"), QStringLiteral("2.00"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000123", "Codice gruppo"), QStringLiteral("000012"));
    // The thirteen characters of IT01234567890 are cut after the eleventh, the country letters
    // included.
    EXPECT_EQ(colonna("Anagrafica Clienti", "000123", "Partita Iva"), QStringLiteral("IT012345678"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000123", "Obsoleto"), QStringLiteral("1.00"));
    EXPECT_TRUE(QString::fromUtf8(leggi(clsExportRavo::FileErroriImport(QStringLiteral("CLI"))))
                    .contains(QStringLiteral("1) Riga 2: campi 150 invece di 151")));
    // Refused lines go to the error file and must not open a message as well.
    EXPECT_TRUE(ui.messages.empty());
}

// Suppliers: a carrier imported earlier in the same run is found by a later
// supplier, and so is a supplier that is its own carrier; the look-up of a carrier
// not yet there is asked again. The existing supplier's columns that the file does
// not carry take the fixed values.
TEST_P(TrasferimentoCliFor, VettoreNelloStessoFile) {
    cn->Execute("INSERT INTO [Anagrafica Fornitori] SELECT * FROM [Anagrafica Clienti]");
    esporta("F");
    const QByteArray riga = leggi(file).chopped(2);
    // Builds a supplier line from the exported one, changing code, name and carrier (fields 1, 3
    // and 87). The names are not filled up to their width, so the import has to take the fields by
    // separator and not by position.
    auto con = [&](const char* codice, const char* nome, const char* vettore) {
        QList<QByteArray> f = riga.split('|');
        f[0] = codice;
        f[2] = nome;
        f[86] = vettore;
        return f.join('|') + "\r\n";
    };
    cn->Execute("DELETE FROM [Anagrafica Fornitori]");
    // The order of the lines is the point of the test. 8 asks for carrier 7 before it is stored; 7
    // follows; 9 asks again and must find it, so the earlier miss may not be remembered. 10 names
    // itself as carrier, and 11 then uses 10.
    scrivi(con("     8", "Prima del vettore", "7     ") + con("     7", "Trasporti Neri", "") +
           con("     9", "Dopo il vettore", "7     ") + con("    10", "Autotrasporti Bruni", "10    ") +
           con("    11", "Cliente di Bruni", "10    "));
    importa("F");
    EXPECT_EQ(colonna("Anagrafica Fornitori", "000010", "Rag Vettore"), QStringLiteral("Autotrasporti Bruni"));
    EXPECT_EQ(colonna("Anagrafica Fornitori", "000011", "Rag Vettore"), QStringLiteral("Autotrasporti Bruni"));
    // An empty QString here means a stored empty text: colonna would give "<null>" for a Null and
    // "<no row>" for a missing supplier. The code 000007 is kept even though its name was not
    // found.
    EXPECT_EQ(colonna("Anagrafica Fornitori", "000008", "Rag Vettore"), QString());
    EXPECT_EQ(colonna("Anagrafica Fornitori", "000008", "Cod Vettore"), QStringLiteral("000007"));
    EXPECT_EQ(colonna("Anagrafica Fornitori", "000009", "Rag Vettore"), QStringLiteral("Trasporti Neri"));
    EXPECT_EQ(colonna("Anagrafica Fornitori", "000009", "PEC"), QString());
    // Just the customer from SetUp is there, so importing suppliers put nothing into the
    // customers' table.
    EXPECT_EQ(conta("SELECT count(*) FROM [Anagrafica Clienti]"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// With the journal in the same run the three period balances keep what the row
// holds (the journal's lines move them); the progressive ones are stored either way.
TEST_P(TrasferimentoCliFor, SaldiConPrimaNota) {
    esporta("C");
    QByteArray riga = leggi(file);
    // The separator is part of the searched text, so what is replaced is the whole of field 1 and
    // not the same digits inside another field.
    riga.replace("   123|", "   124|");
    // The argument is built before scrivi opens the file, so the old content is read before it is
    // overwritten.
    scrivi(leggi(file) + riga);
    // The stored row gets balances unlike those in the file, so each check shows whether a column
    // was kept or replaced. 000124 is not stored yet and covers the case of a new row.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoInizPeriodo] = 1, [SaldoDarePeriodo] = 2, [SaldoAverePeriodo] = 3, "
                "[SaldoDareProgress] = 0");
    importa("C", QString(), QString(), true);
    auto saldi = [&](const char* codice) {
        QStringList s;
        for (const char* c : {"SaldoInizPeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizProgress",
                               "SaldoDareProgress", "SaldoAvereProgress"})
            s << colonna("Anagrafica Clienti", codice, c);
        return s.join(u'/');
    };
    // The first three are the stored 1, 2 and 3 and the last three come from the file. The new
    // 000124 has no earlier period balances and starts from zero.
    EXPECT_EQ(saldi("000123"), QStringLiteral("1.00/2.00/3.00/40.00/50.00/60.00"));
    EXPECT_EQ(saldi("000124"), QStringLiteral("0.00/0.00/0.00/40.00/50.00/60.00"));
    // Without the journal nothing else would set the period balances, so the file's 10, 20 and 30
    // replace the stored ones.
    importa("C");
    EXPECT_EQ(saldi("000123"), QStringLiteral("10.00/20.00/30.00/40.00/50.00/60.00"));
}

// A write refused while a record is saved (its transport block's carrier mode):
// nothing of that record is stored, neither a new code nor any block of a stored
// one; the record before it is whole.
TEST_P(TrasferimentoCliFor, ErroreNelSalvataggio) {
    // Puts " 03" in field 85, which gives the replacements below a text to find, "| 03|".
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Cod Mezzo] = '03'");
    esporta("C");
    QByteArray seconda = leggi(file);
    seconda.replace("   123|", "   200|").replace("| 03|", "| 07|");
    QByteArray prima = leggi(file);
    prima.replace("   123|", "   199|");
    // The good record goes first, so the test also shows that a later failure does not take away
    // what was already stored.
    scrivi(prima + seconda);
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    // Makes the database itself refuse a customer whose [Cod Mezzo] is 07, on the event given. The
    // failure then comes from the write and not from a check made before it.
    auto rifiuta = [&](const char* evento) {
        test::RifiutaScrittura(cn, isPostgres(), QStringLiteral("Anagrafica Clienti"), QStringLiteral("Cod Mezzo"),
                               QStringLiteral("07"), QString::fromLatin1(evento));
    };
    rifiuta("INSERT");
    EXPECT_THROW(importa("C"), RuntimeError);
    // The last of the six balances is there, so 000199 was stored to the end and not just begun.
    EXPECT_EQ(colonna("Anagrafica Clienti", "000199", "SaldoAvereProgress"), QStringLiteral("60.00"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000200", "Ragione Sociale"), QStringLiteral("<no row>"));

    // The stored 000199 again, now with the refused carrier mode.
    if (isPostgres()) {
        cn->Execute("DROP TRIGGER rifiuta ON [Anagrafica Clienti]");
        cn->Execute("DROP FUNCTION rifiuta()");
    } else {
        cn->Execute("DROP TRIGGER rifiuta");
    }
    rifiuta("UPDATE");
    // Marks the stored row with values the file does not have. The trigger is already in place,
    // but this row still holds carrier mode 03, so the update goes through.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoAvereProgress] = 1, [Ragione Sociale] = 'Prima'");
    // QByteArray::replace changes the array it is called on, so it works on a copy and leaves
    // prima as it was.
    QByteArray terza = prima;
    scrivi(terza.replace("| 03|", "| 07|"));
    EXPECT_THROW(importa("C"), RuntimeError);
    // Name, balance and carrier mode sit in different parts of the record. Any one of them taken
    // from the file would mean that part of the refused record was kept.
    EXPECT_EQ(colonna("Anagrafica Clienti", "000199", "SaldoAvereProgress"), QStringLiteral("1.00"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000199", "Ragione Sociale"), QStringLiteral("Prima"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000199", "Cod Mezzo"), QStringLiteral("03"));
}

// A VAT code of eight characters in the second customer of a file: the import stops
// there naming line, file and field, in Italian; the first customer stays.
TEST_P(TrasferimentoCliFor, CodiceIvaTroppoLungo) {
    esporta("C");
    QList<QByteArray> campi = leggi(file).chopped(2).split('|');
    ASSERT_EQ(campi.size(), 151);
    campi[0] = "   199";
    // The good line is joined before the list is changed again for the second customer.
    const QByteArray prima = campi.join('|') + "\r\n";
    campi[0] = "   200";
    // Eight characters in field 75, where the export writes three.
    campi[74] = "12345678";
    scrivi(prima + campi.join('|') + "\r\n");
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    try {
        importa("C");
        // Reached when the import does not throw; without it the test would pass with no error
        // raised.
        ADD_FAILURE() << "no error";
    } catch (const ErroreImport& e) {
        // The start and the end of the text are checked apart, so whatever the message puts
        // between them is free. Case is ignored, so a difference in the letters of the path does
        // not fail the test.
        EXPECT_TRUE(e.Description().startsWith(
            QStringLiteral("Import interrotto alla riga 2 del file %1: il campo \"Codice Iva\" non può essere registrato")
                .arg(file),
            Qt::CaseInsensitive))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().endsWith(QStringLiteral("I record precedenti sono stati importati.")));
    }
    EXPECT_EQ(colonna("Anagrafica Clienti", "000199", "Ragione Sociale"), QStringLiteral("Rossi Mario srl"));
    EXPECT_EQ(colonna("Anagrafica Clienti", "000200", "Ragione Sociale"), QStringLiteral("<no row>"));
    // The failed record must not leave its transaction open, or later work on this connection
    // would end up inside it.
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// Every kind exported and imported into an empty company in the order of the
// transfer screen, the customer and supplier imports told that the journal
// follows: the period balances of every sub-account, customer and supplier equal
// the source's, and so do the progressive balances of the customers and suppliers.
TEST_P(TrasferimentoCliFor, TrasferimentoCompleto) {
    // These tables are not emptied by SetUp, and rows left in them would enter the balances
    // compared below.
    for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Piano Dei Conti", "Causali Contabili", "Valute"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    // Code, description and a third value given for the groups alone. The length of the code sets
    // the level: two digits for a group, four for an account and seven for a sub-account, so
    // 0105001 is sub-account 001 of account 05 in group 01.
    const char* piano[][3] = {{"01", "Attività", "0"}, {"0101", "Cassa", ""},    {"0101001", "Cassa contanti", ""},
                              {"0105", "Crediti", ""}, {"0105001", "Clienti", ""}, {"02", "Passività", "0"},
                              {"0201", "Debiti", ""},  {"0201001", "Fornitori", ""}, {"0205", "Erario", ""},
                              {"0205001", "Iva", ""},  {"05", "Costi", "1"},     {"0501", "Acquisti", ""},
                              {"0501001", "Merci", ""}, {"06", "Ricavi", "1"},   {"0601", "Vendite", ""},
                              {"0601001", "Merci", ""}};
    InserisciPianoConti(cn, piano);
    // Three kinds of causale, because an opening, an ordinary and a closing entry have to be
    // carried across alike.
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], "
                "[OperativitaContabile]) VALUES ('01', 'Fattura', '0', '0'), ('AP', 'Apertura', '9', '1'), "
                "('CH', 'Chiusura', '9', '2')");
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Cambio]) VALUES ('06', 'Lira', 1936.27)");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SaldoInizProgress], "
                "[SaldoDareProgress], [SaldoAvereProgress]) VALUES ('000124', 'Verdi', 5, 6, 7)");
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SaldoDareProgress]) "
                "VALUES ('000045', 'Bianchi', 9)");
    // The period balances of 000123 start from zero, so they come from the journal lines below and
    // from nothing else. Its progressive balances keep their 40, 50 and 60.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoInizPeriodo] = 0, [SaldoDarePeriodo] = 0, [SaldoAverePeriodo] = 0 "
                "WHERE [Codice Cliente] = '000123'");
    clsPrimaNota pn;
    pn.cn = cn;
    int riga = 0;
    // Saves one journal line through the journal class and not with an INSERT, because saving is
    // what moves the balances of the sub-account and of the customer or supplier. riga runs on
    // across the registrations, so the twelve lines are numbered 001 to 012.
    auto linea = [&](const char* numero, const char* dareAvere, const char* conto, const char* importo,
                     const char* causale, const char* ind = "", const char* cod = "", const char* tipo = "") {
        RigaPrimaNota r;
        r.DataRegistrazione = r.DataCompetenza = Variant(QStringLiteral("10/02/2024"));
        r.NumeroRegistrazione = Variant(numero);
        r.TipoRigaIvaNormale = Variant(tipo);
        r.NumRigaAVideo = Variant(vb::Format(Variant(++riga), QStringLiteral("000")));
        r.DareAvere = Variant(dareAvere);
        r.ContoPrimaNota = Variant(conto);
        r.IndClienteFornitore = Variant(ind);
        r.CodClienteFornitore = Variant(cod);
        r.CodiceCausale = Variant(causale);
        r.ImportoMovimento = Variant(vb::Val(Variant(importo)));
        r.Cambio = Variant(1.0);
        bool cancel = false;
        // "PC0" differs from the "PC1" given to the imports, so the source's lines and the
        // imported ones are saved under different names.
        ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC0"), 1, cancel));
    };
    linea("00001", "D", "0105001", "500", "AP", "C", "000123");
    linea("00001", "A", "0201001", "300.5", "AP", "F", "000045");
    // A negative debit, which must keep its sign through the file. It balances the opening
    // registration: 500 - 199.5 = 300.5.
    linea("00001", "D", "0101001", "-199.5", "AP");
    linea("00002", "D", "0105001", "1220", "01", "C", "000123");
    linea("00002", "A", "0601001", "1000", "01");
    linea("00002", "A", "0205001", "220", "01", "", "", "I");
    linea("00003", "A", "0201001", "300", "01", "F", "000045");
    linea("00003", "D", "0501001", "300", "01");
    // A second customer on the same sub-account. The credit of 0105001 becomes 50.25 + 20 = 70.25,
    // while customer 000123 has just his own 20.
    linea("00004", "A", "0105001", "50.25", "01", "C", "000124");
    linea("00004", "D", "0101001", "50.25", "01");
    linea("00005", "A", "0105001", "20", "CH", "C", "000123");
    linea("00005", "D", "0101001", "20", "CH");

    // Turns the balances into a list of texts that can be compared before and after the transfer.
    // Both queries are sorted, since the order in which rows were stored may differ, and amounts
    // are written with two decimals, so the type of the column plays no part.
    auto fotografia = [&] {
        QStringList r;
        db::Recordset rs;
        rs.Open("SELECT [CodiceGruppo], [CodiceConto], [CodiceSottoconto], [SaldoInizialePeriodo], [SaldoDarePeriodo], "
                "[SaldoAverePeriodo] FROM [Saldi Piano Dei Conti] ORDER BY 1, 2, 3",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            // The first three columns are codes and stay text, which keeps their leading zeros;
            // the other three are amounts.
            for (int i = 0; i < 6; ++i)
                c << (i < 3 ? vb::AsText(rs.Fields(i).Value()) : QString::number(vb::Val(rs.Fields(i).Value()), 'f', 2));
            // A row of zeros and no row are the same balance.
            if (c.mid(3) != QStringList{"0.00", "0.00", "0.00"}) r << c.join(u'/');
        }
        rs.Close();
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"}) {
            rs.Open(QStringLiteral("SELECT * FROM [%1] ORDER BY [Codice Cliente]").arg(QLatin1String(t)), cn);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList c{QLatin1String(t), vb::AsText(rs[QStringLiteral("Codice Cliente")])};
                for (const char* s : {"SaldoInizPeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizProgress",
                                      "SaldoDareProgress", "SaldoAvereProgress"})
                    c << QString::number(vb::Val(rs[QString::fromLatin1(s)]), 'f', 2);
                // Customers and suppliers are listed even when their balances are zero, so a lost
                // record shows up as a missing entry.
                r << c.join(u'/');
            }
            rs.Close();
        }
        return r;
    };
    const QStringList sorgente = fotografia();
    // Fixes two known results before the transfer, so that two equally empty or wrong pictures
    // can't pass as equal. Sub-account 0105001 has opening 500, debit 1220 and credit 50.25 + 20 =
    // 70.25.
    ASSERT_TRUE(sorgente.contains(QStringLiteral("01/05/001/500.00/1220.00/70.25")));
    ASSERT_TRUE(sorgente.contains(QStringLiteral("Anagrafica Clienti/000123/500.00/1220.00/20.00/40.00/50.00/60.00")));

    clsPianoConti pc;
    clsCausaliContabili cc;
    clsValute val;
    clsTabRiferimenti rif;
    pc.cn = cc.cn = val.cn = rif.cn = pn.cn = cn;
    // One file for each kind, because all the exports are done before the first import.
    auto f = [&](const char* tipo) { return home.filePath(QStringLiteral("TRdim") + QLatin1String(tipo)); };
    if (conta("SELECT count(*) FROM [Riferimenti Contabili]") == 0)
        cn->Execute("INSERT INTO [Riferimenti Contabili] ([SottIVACVendite]) VALUES (NULL)");
    ex.ExportPianoConti(barra, f("PCO"), 124);
    ex.ExportCausaliContabili(barra, rif, f("CAC"), 124);
    ex.ExportCodiciIVA(barra, f("CIV"), 124);
    ex.ExportValute(barra, f("VAL"), 124);
    ex.ExportPrimaNota(barra, cc, f("PRI"), 124, QString(), QString());
    ex.ExportCliFor(barra, naz, banche, Variant("C"), QString(), QString(), f("CLI"), 124);
    ex.ExportCliFor(barra, naz, banche, Variant("F"), QString(), QString(), f("FOR"), 124);

    // Empties what the imports have to fill again. Zones, payments, banks, price lists, agents and
    // shipping codes stay, since no import here brings them back.
    for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Piano Dei Conti", "Causali Contabili", "Valute",
                          "Codici Iva", "Anagrafica Clienti", "Anagrafica Fornitori"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    ex.ImportPianoConti(barra, pc, f("PCO"), 124, Variant("PC1"), 7);
    ex.ImportCodiciIVA(barra, iva, f("CIV"), 124, Variant("PC1"), 7);
    ex.ImportCausaliContabili(barra, cc, f("CAC"), 124, Variant("PC1"), 7);
    ex.ImportValute(barra, val, f("VAL"), 124, Variant("PC1"), 7);
    // The last argument says that the journal follows, so the period balances in these files are
    // left aside. Taken from the file they would count twice: 000123 would begin at 500, 1220 and
    // 20, and the journal lines would add the same amounts again.
    for (const char* k : {"C", "F"})
        EXPECT_FALSE(ex.ImportCliFor(barra, cf, iva, zone, pag, banche, listini, agenti, sped, Variant(k),
                                     f(*k == 'C' ? "CLI" : "FOR"), 124, QString(), QString(), Variant("PC1"), 7, true));
    // The journal goes last: its lines move balances of sub-accounts, customers and suppliers,
    // which have to be there by then.
    ex.ImportPrimaNota(barra, pn, f("PRI"), 124, QString(), QString(), Variant("PC1"), 7);
    EXPECT_EQ(fotografia(), sorgente);
    // One row for each call of linea above.
    EXPECT_EQ(conta("SELECT count(*) FROM [Prima Nota]"), 12);
    EXPECT_TRUE(ui.messages.empty());
}

// Tests written with TEST_P run only once the suite is instantiated with its parameters. This does
// it for both kinds of database, which is why ErroreNelSalvataggio has to ask isPostgres().
RAVO_BOTH_KINDS(TrasferimentoCliFor);

} // namespace
