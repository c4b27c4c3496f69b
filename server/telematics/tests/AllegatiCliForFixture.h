// A company for the annual lists: VAT codes of every list kind, causals of invoices
// and credit notes, customers and suppliers, and helpers that write journal VAT
// lines, extracted rows and totals pairs directly.
#pragma once
#include "ComunicazioniIvaTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsAllagatiCliFor.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

// Sets up a test company for the annual customer and supplier lists and gives tests the means to
// fill each stage by hand. SetUp stores the codes, causals and counterparts; a test then writes
// journal lines with Giornale, or skips ahead by writing extracted rows with RigaEstratta or
// totals with Coppia, and reads the totals back as text with Coppie. The object under test and the
// helpers share the connection cn of the base fixture, so each sees what the other wrote. The
// folder of the expected files is worked out from this header's own path.
inline QString CartellaGoldenAllegati() { return CartellaGoldenDi(__FILE__); }

// Stands in for the status bar and keeps each text in order of arrival, so a test can check the
// messages; the number passed with them is dropped.
struct BarraRegistrata : modRavoServer::BarraStato {
    QStringList testi;
    void MsgBar(const QString& t, int) override { testi << t; }
};

class AllegatiCliForTest : public ComunicazioneIvaDb {
protected:
    // A company sending its lists without the customers' tax codes, 2010.
    static DatiFileTelematico Societa() {
        // Returned by value, so a test can change single fields of its copy without touching
        // another test's data.
        DatiFileTelematico d;
        d.CodiceFiscaleContrib = Variant("01234567897");
        d.PartitaIVAContri = Variant("01234567897");
        // These nine fields are set to empty text explicitly instead of keeping whatever a new
        // Variant holds. Pointers are used so that the loop writes into d itself and not into
        // copies.
        for (Variant* v : {&d.Cognome, &d.Nome, &d.Sesso, &d.DataNascita, &d.ComuneNascita, &d.ProvinciaNascita,
                           &d.CodiceFiscaleSogg, &d.CodFiscIntermediario, &d.DataImpegno})
            *v = Variant("");
        d.Denominazione = Variant("Ditta Prova S.r.l.");
        d.ComuneSedeLegale = Variant("Milano");
        // Lower case here and the non-numeric CAF number below give the code under test values
        // that are not in a regular form.
        d.ProvinciaSedeLegale = Variant("mi");
        d.AnnoRiferimento = Variant(2010);
        d.ProgrInvioTelem = Variant(0);
        d.NumTotInviiTelem = Variant(0);
        d.NumIscrizioneCaf = Variant("abc");
        d.ImpTrasmetViaTelemComun = Variant(0);
        d.DatiCliFor = Variant(1);
        return d;
    }
    clsAllagatiCliFor a;

    void SetUp() override {
        ComunicazioneIvaDb::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, not this one. Without
        // this return the inserts below would run on a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // The object under test works on the fixture's connection, so it reads the rows inserted
        // below and the helpers read what it writes.
        a.cn = cn;
        // VAT codes of every list kind; "XNU" without a kind, "X40" 40 % non-deductible,
        // "XNP" taxable with no percentage at all.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Percentuale indetraibilità], "
                    "[Tipo allegato clifor]) VALUES "
                    "('X22', 22, 'Imponibile 22%', 0, 1), ('X40', 22, 'Indetraibile 40%', 40, 1), "
                    "('XNI', 0, 'Non imponibile art.8', 0, 2), ('XES', 0, 'Esente art.10', 0, 3), "
                    "('XNE', 22, 'IVA non esposta', 0, 4), ('XCI', 22, 'Comprensivo imposta', 0, 5), "
                    "('XND', 0, 'Fuori campo', 0, 0), ('XNU', 22, 'Senza tipo', 0, NULL), "
                    "('XNP', 22, 'Senza percentuale', NULL, 1)");
        // Causals: an invoice, the three credit-note kinds, one kept out of the lists.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], "
                    "[No su allegati IVA]) VALUES ('ZFT', 'Fattura', '2', 0), ('ZN1', 'Nota credito', '1', 0), "
                    "('ZN8', 'Nota credito 8', '8', 0), ('ZN9', 'Nota credito 9', '9', NULL), "
                    "('ZNO', 'Autofattura', '2', 1)");
        // Each customer covers one case: C00001 is regular, C00002 has Null in both list flags and
        // an apostrophe and a bar in its name, C00003 is marked to stay out of the lists, C00004
        // has a tax code but no VAT number. The doubled apostrophe is SQL quoting and is stored as
        // one.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Tipo soggetto allegati], [No su Allegati IVA]) VALUES "
                    "('C00001', 'Alfa S.p.A.', '01234567890', '01234567890', 0, 0), "
                    "('C00002', 'Dell''Orto | Figli', '09876543210', 'DLLGNN60A01F205W', NULL, NULL), "
                    "('C00003', 'Escluso', '11111111111', '', 0, 1), "
                    "('C00004', 'Privato', '', 'PRVMRA70A01H501K', 1, 0)");
        // The supplier table names its key column [Codice Cliente] too. F00002 has a VAT number
        // and no tax code, the reverse of customer C00004.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Tipo soggetto allegati], [No su Allegati IVA]) VALUES "
                    "('F00001', 'Fornitore Uno', '22222222222', '22222222222', 0, 0), "
                    "('F00002', 'Fornitore Due', '33333333333', '', 0, 0)");
    }

public:
    // One VAT line of a journal entry; the entry's number tells the lines apart.
    struct Riga {
        const char* ind;       // "C" / "F"
        const char* codice;    // customer or supplier
        const char* dataDoc;   // document date
        const char* dataReg;   // registration date
        const char* registro;  // VAT register type
        const char* causale;
        const char* iva;       // VAT code
        double imponibile, imposta;
        // Comes last and has a default, so a brace list that ends with the two amounts gets an "I"
        // line.
        const char* tipoRiga = "I";
    };

protected:
    // Use a different number for each line: it is the only thing here that keeps two otherwise
    // equal lines apart.
    void Giornale(const Riga& r, int numero) {
        RigaIvaGiornale g;
        // Padded with zeros to five digits: 7 becomes "00007", so the text order of the numbers is
        // also their numeric order up to 99999.
        g.numero = QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
        g.tipoRiga = QString::fromLatin1(r.tipoRiga);
        g.registrazione = vb::CDate(Variant(r.dataReg)).date();
        g.documento = vb::CDate(Variant(r.dataDoc)).date();
        g.registro = QString::fromLatin1(r.registro);
        g.causale = QString::fromLatin1(r.causale);
        g.iva = QString::fromLatin1(r.iva);
        g.ind = QString::fromLatin1(r.ind);
        g.codice = QString::fromLatin1(r.codice);
        g.imponibile = r.imponibile;
        g.imposta = r.imposta;
        // The one number also serves as document number and protocol, so a line found in a result
        // leads back to the call that wrote it.
        g.numeroDocumento = g.protocollo = numero;
        GiornaleIva(g);
    }

    // One extracted row, written as the extraction would.
    void RigaEstratta(int anno, const char* ind, const char* codice, int tipo, double imponibile, double imposta,
                      bool variazione = false, const char* iva = "X22", const char* nome = "") {
        // The name defaults to empty and is not looked up in the master data, so a test that needs
        // it passes it. Amounts go through Currency, so they are stored as money and not as raw
        // doubles.
        cn->Execute("INSERT INTO [Allegati CliFor] ([Anno], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], "
                    "[Tipo allegato clifor], [Imponibile], [Imposta], [VarAnniPrec], [CodiceIVA]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(anno), Variant(ind), Variant(codice), Variant(nome), Variant(tipo),
                     Variant(Currency::fromDouble(imponibile)), Variant(Currency::fromDouble(imposta)),
                     Variant(variazione), Variant(iva)});
    }

    // One pair of the totals, written as MakeAllegatiCliFor would.
    void Coppia(int anno, int progressivo, const char* ind, const char* codice, const char* nome, const char* cf,
                const char* pi, const char* id, double valore) {
        // The caller chooses the progressive number, and Coppie returns the pairs in its order,
        // not in the order of the calls.
        cn->Execute("INSERT INTO [Allegati CliFor Totali] ([Anno], [Progressivo], [IndicatoreCliFor], [CodiceCliFor], "
                    "[RagioneSociale], [CodiceFiscale], [PartitaIVA], [Identificativo], [Valore]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(anno), Variant(progressivo), Variant(ind), Variant(codice), Variant(nome), Variant(cf),
                     Variant(pi), Variant(id), Variant(Currency::fromDouble(valore))});
    }

    // The year's pairs as "progressivo|side|code|name|cf|pi|id|value", by number.
    QStringList Coppie(int anno) {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [Progressivo], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceFiscale], "
                "[PartitaIVA], [Identificativo], [Valore] FROM [Allegati CliFor Totali] WHERE [Anno] = ? "
                "ORDER BY [Progressivo]",
                cn, db::LockType::ReadOnly, {Variant(anno)});
        // A year without pairs skips the loop and gives an empty list.
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i) c << vb::AsText(rs.Fields(i).Value());
            // The bar is not escaped: a pair named "Dell'Orto | Figli" shows one bar more than the
            // seven separators, and an expected text must contain it too.
            out << c.join('|');
        }
        return out;
    }
};

} // namespace ravo::test
