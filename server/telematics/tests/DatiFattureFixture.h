// A company for the invoice data: VAT codes of several natures, causals of
// invoices, credit notes and INTRA purchases, customers and suppliers at home and
// abroad, and helpers that write journal VAT lines and read results back as text.
#pragma once
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsDatiFatture.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

// Sets up a test company for the invoice data and turns results into text that a test can compare.
// SetUp stores the VAT codes, causals and counterparts and points both the object under test and
// the server's global connection at the test database. A test then writes journal lines with
// Giornale or TrimestreDiProva, runs the extraction with Estrai and reads the tables back through
// Query or Conta, while the recording bar keeps the messages. TearDown gives the global connection
// up again, since it outlives the single test.
struct BarraDatiFatture : modRavoServer::BarraStato {
    QStringList testi;
    QList<int> flag;
    void MsgBar(const QString& t, int f) override {
        // The two lists grow together, so flag[i] belongs to testi[i].
        testi << t;
        flag << f;
    }
};

// A value as the listings write it: dates dd/mm/yyyy, amounts with a point,
// "NULL" for no value.
inline QString Cella(const Variant& v) {
    // Null is tested first, so that it shows as "NULL" and stays distinct from an empty text,
    // which shows as nothing between two bars.
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.isDate()) return v.toDate().date().toString(QStringLiteral("dd/MM/yyyy"));
    // The three amount types take the same path through Currency, so 220 reads the same whether
    // the column returns money or a floating-point number. Whole numbers and text fall through to
    // the last line.
    if (v.type() == Variant::Type::Currency || v.type() == Variant::Type::Double || v.type() == Variant::Type::Single)
        return Currency::fromDouble(v.toDouble()).toDecimalText();
    return v.toString();
}

// Every row of the record set, its values joined by "|".
inline QStringList Righe(db::Recordset& rs) {
    QStringList out;
    // Reads from the current row to the end and leaves the record set there, so a second call on
    // it returns an empty list unless the caller moves back first.
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i) r << Cella(rs.Fields(i).Value());
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

// Base for the tests of the invoice data. d and barra are members, so each test starts with a new
// object and no recorded messages.
class DatiFattureDb : public DbTest {
protected:
    clsDatiFatture d;
    BarraDatiFatture barra;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this function by itself; going
        // on would use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // Code that reaches the database through the global connection and code that uses d.cn
        // must see the same data, so both are set to the test's connection before anything runs.
        modRavoServer::cnGlobale = cn;
        d.cn = cn;
        // Natures by position: 0 taxable, 3 N3, 10 N3.2, 18 N6.3 (split payment), 25
        // past the list.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                    "[Natura operazione fattura PA], [Flag Split Payment fattura PA]) VALUES "
                    "('Q22', 22, 'Imponibile 22%', 0, 0), ('Q10', 10, 'Imponibile 10%', 0, 1), "
                    "('QN3', 0, 'Non imponibile', 3, 0), ('QIC', 0, 'Cessione intra', 10, 0), "
                    "('QRC', 0, 'Reverse edile', 18, 1), ('QN9', 0, 'Altri casi', 24, 0), "
                    "('QXX', 0, 'Fuori lista', 25, 0)");
        // Only QIA and QIN carry the INTRA operation '3', one an invoice type and one a credit
        // note; QN8 and QN9 leave it Null, and the first two hold '0'.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], "
                    "[OperativitaIntra]) VALUES ('QFT', 'Fattura', '2', '0'), ('QNC', 'Nota di credito', '1', '0'), "
                    "('QN8', 'Nota credito 8', '8', NULL), ('QN9', 'Nota credito 9', '9', NULL), "
                    "('QIA', 'Acquisto intra', '2', '3'), ('QIN', 'Nota intra', '1', '3')");
        // Customers: at home (kind 0 and 1), abroad, at home not resident, without a
        // country, with an empty country.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [Persona Fisica], [Cognome], "
                    "[Nome]) VALUES "
                    "('000001', 'Alfa S.p.A.', '01234567890', '01234567890', 'IT', 0, 0, NULL, NULL), "
                    "('C00002', 'Dell''Orto & Figli', '09876543210', 'DLLGNN60A01F205W', 'IT', 1, 0, NULL, NULL), "
                    "('C00003', 'Société Française', 'FR12345678901', '', 'FR', 0, 0, NULL, NULL), "
                    "('C00004', 'Bianchi Mario', '', 'BNCMRA70A01H501Y', 'IT', 2, 1, 'Bianchi', 'Mario'), "
                    "('C00005', 'Senza Nazione', '11111111111', '', NULL, 0, 0, NULL, NULL), "
                    "('C00006', 'Nazione Vuota', '22222222222', '', '', 0, 0, NULL, NULL)");
        // Supplier 000001 shares its code with a customer.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [Persona Fisica]) VALUES "
                    "('000001', 'Fornitore Uno', '33333333333', '33333333333', 'DE', 0, 0), "
                    "('F00002', 'Lieferant GmbH', 'DE123456789', '', 'DE', 0, 0), "
                    "('F00003', 'Fornitore Italiano', '44444444444', '44444444444', 'IT', 0, 0)");
    }
    void TearDown() override {
        // Released before the base TearDown, so the global no longer holds the connection when the
        // base ends the test. This also runs after a skipped SetUp, when the global was never set
        // here.
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

public:
    // One journal VAT line.
    struct Riga {
        // Lines of one registration repeat this number and differ in the next field, as "00001"
        // with "001" and "002" does in TrimestreDiProva.
        const char* numero;     // registration
        const char* riga;       // NumRigaAVideo
        const char* ind;        // "C" / "F"
        const char* codice;     // counterpart
        const char* dataReg;
        const char* dataDoc;
        const char* registro;   // VAT register type
        const char* causale;
        const char* iva;
        double imponibile, imposta;
        // The fields from here on have defaults, so a brace list may stop after the two amounts:
        // register "01", document 1, line type "I".
        const char* numRegistro = "01";
        int documento = 1;
        const char* tipoRiga = "I";
    };

protected:
    void Giornale(const Riga& r) {
        // One field feeds several columns. The registration date is also the VAT competence date,
        // and documento is both document number and protocol and makes the extended number: 3
        // gives "A/3", matching the fixed series 'A'. The note comes from the registration number,
        // "Nota 00003" for "00003".
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                    "[DareAvere], [DataRegistrazione], [DataCompetenzaIVA], [DataDocumento], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[IndicatoreCliFor], [CodiceCliFor], [NumeroDocumento], [SerieDocumento], [NumeroDiProtocollo], "
                    "[NoteRegistrazione], [NumeroDocumentoEsteso]) "
                    "VALUES (?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?)",
                    {Variant(r.numero), Variant(r.tipoRiga), Variant(r.riga), Variant(vb::CDate(Variant(r.dataReg)).date()),
                     Variant(vb::CDate(Variant(r.dataReg)).date()), Variant(vb::CDate(Variant(r.dataDoc)).date()),
                     Variant(r.registro), Variant(r.numRegistro), Variant(r.causale), Variant(r.iva),
                     Variant(Currency::fromDouble(r.imponibile)), Variant(Currency::fromDouble(r.imposta)),
                     Variant(r.ind), Variant(r.codice), Variant(r.documento), Variant(r.documento),
                     Variant(QStringLiteral("Nota %1").arg(QLatin1String(r.numero))),
                     Variant(QStringLiteral("A/%1").arg(r.documento))});
    }

    // A small company's first quarter of 2018 (and one registration of April): sales
    // with a credit note, a zero-amount invoice, an INTRA purchase, natures and split
    // payment; nine VAT lines in the quarter.
    void TrimestreDiProva() {
        // This line and the next belong to one registration but differ in VAT code and in document
        // date, 12 and 15 January.
        Giornale({"00001", "001", "C", "000001", "15/01/2018", "12/01/2018", "1", "QFT", "Q22", 1000, 220, "01", 1});
        Giornale({"00001", "002", "C", "000001", "15/01/2018", "15/01/2018", "1", "QFT", "QN3", 500, 0, "01", 1});
        Giornale({"00002", "001", "C", "000001", "20/02/2018", "20/02/2018", "1", "QNC", "Q22", 100, 22, "01", 2});
        Giornale({"00003", "001", "C", "C00003", "10/03/2018", "10/03/2018", "1", "QFT", "QIC", 2000, 0, "01", 3});
        // Supplier 000001 has the code of the customer used above, so a result that ignores the
        // customer or supplier indicator would mix the two.
        Giornale({"00004", "001", "F", "000001", "05/02/2018", "05/02/2018", "2", "QIA", "Q22", 800, 176, "01", 4});
        Giornale({"00005", "001", "F", "F00002", "28/03/2018", "28/03/2018", "9", "QFT", "Q10", 300, 30, "03", 5});
        Giornale({"00005", "002", "F", "F00002", "28/03/2018", "28/03/2018", "9", "QFT", "QN9", 50, 0, "03", 5});
        // Tests two limits at once: the last day of the quarter and a line whose amounts are both
        // zero, which still counts among the nine.
        Giornale({"00006", "001", "C", "000001", "31/03/2018", "31/03/2018", "1", "QFT", "Q22", 0, 0, "01", 6});
        // One day past the quarter, so it must show up in the second quarter and not in the first.
        Giornale({"00007", "001", "C", "C00004", "01/04/2018", "01/04/2018", "1", "QFT", "Q22", 10, 2.2, "01", 7});
        Giornale({"00008", "001", "C", "C00002", "12/02/2018", "12/02/2018", "5", "QFT", "QRC", 1500, 0, "01", 8});
    }

    // Runs the extraction for kind 0 with the recording bar, so the messages can be read from
    // barra afterwards. It reads the journal, so the lines must be written first.
    qint32 Estrai(const Variant& anno, const Variant& periodo) {
        return d.EstraiDatiFattureDaPrimaNota(Variant(0), anno, periodo, barra);
    }

    // Without su the query runs on the test's own connection; passing one reads another database
    // with the same helper. Values in p fill the question marks of sql in order.
    QStringList Query(const QString& sql, const std::vector<Variant>& p = {}, const db::ConnectionPtr& su = nullptr) {
        db::Recordset rs;
        rs.Open(sql, su ? su : cn, db::LockType::ReadOnly, p);
        return Righe(rs);
    }
    // The statement has to return a single number, such as a COUNT, since only one value is read
    // and converted.
    qint32 Conta(const QString& sql, const db::ConnectionPtr& su = nullptr) {
        return vb::CLng((su ? su : cn)->Scalar(sql));
    }

    // A header written as the editor would: kind 0, "I", register "0"/"00".
    DatiFatturaTestata Documento(int anno, int periodo, const char* numero, const char* ind, const char* codice,
                                 int tipoDocumento = 0) {
        // Only builds the header; nothing is written to the database, so a test can still change
        // fields before it saves.
        DatiFatturaTestata t;
        t.tipo = Variant(0);
        t.anno = Variant(anno);
        t.periodo = Variant(periodo);
        t.numeroRegistrazione = Variant(numero);
        // The dates stay in January whatever periodo is: a header for period 2 of 2018 is still
        // registered on 15/01/2018. A test that depends on dates within the period sets them
        // itself.
        t.DataRegistrazione = Variant(QDate(anno, 1, 15));
        t.DataDocumento = Variant(QDate(anno, 1, 10));
        t.SerieDocumento = Variant("M");
        t.NumeroDocumento = Variant(7);
        t.NumeroDiProtocollo = Variant(0);
        t.TipoRigaIvaNormale = Variant("I");
        t.indicatoreCliFor = Variant(ind);
        t.codiceCliFor = Variant(codice);
        t.RagioneSociale = Variant("A mano");
        t.codiceCausale = Variant("");
        t.DescrizioneCausale = Variant("");
        t.TipoRegistroIva = Variant(0);
        t.NumRegistroIva = Variant("00");
        t.noteRegistrazione = Variant("");
        // Matches the series "M" and number 7 set above; a test that changes either one changes
        // this text too if they are to agree.
        t.numeroDocumentoEsteso = Variant("M/7");
        t.TipoDocumento = Variant(tipoDocumento);
        t.RettificaIDFile = Variant("");
        t.RettificaPosizione = Variant(0);
        return t;
    }
};

} // namespace ravo::test
