// A company for the 2011-2012 communication: VAT codes included, excluded and
// without a kind; invoice, credit-note and excluded causals; customers and
// suppliers at home, in a black-list country ("ZB"), outside the Union ("ZS"),
// in the Union ("ZE"), without a country and with an unknown one; helpers that
// write journal VAT lines and read rows back as text.
#pragma once
#include "ComunicazioniIvaTest.h"
#include "QtPrinters.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "vatcomm2011/clsSpesometro.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace ravo::test {

// Column names compare without case: the server kind folds them.
inline QStringList Colonne2011(db::Recordset& rs) {
    // Gives the names in field order, so a comparison with an expected list checks the order of
    // the columns as well.
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Fields(i).Name().toLower();
    return out;
}
// Folds an expected list as Colonne2011 folds the real one. The list is taken by value, so the
// caller's copy keeps its case.
inline QStringList Minuscole(QStringList l) {
    for (QString& s : l) s = s.toLower();
    return l;
}

// SetUp seeds the master tables, then a test adds movements by one of two routes: Giornale writes
// journal lines for s to extract, while Salva and SalvaNoPIVA store rows directly through s.
// Riepilogo reads the summarised rows back as text, and AziendaCompleta combines both routes into
// one full year.
class Spesometro2011Db : public ComunicazioneIvaDb {
protected:
    // The object under test; it has no connection until SetUp assigns cn, the same one the helpers
    // use for their statements.
    clsSpesometro s;

    void SetUp() override {
        ComunicazioneIvaDb::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so control comes
        // back here; without this check the inserts would run on a connection that may not be
        // there.
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        // ZB is the only one flagged as black list. It shares area 2 with ZS, so a test can tell
        // the effect of the flag from that of the area; ZE has area 1.
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione], [Codice UIC], "
                    "[Nazione Black List]) VALUES ('ZB', 'Paradiso fiscale', 2, '999', 1), "
                    "('ZS', 'Extra UE prova', 2, '037', 0), ('ZE', 'Estero UE', 1, '028', 0)");
        // QNU has a null kind, which differs from the 0 of Q22 and Q10 and from the 1 of QES; its
        // rate is 0 like that of QES, so the rate alone does not tell them apart.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                    "[Tipo operazione spesometro]) VALUES ('Q22', 22, 'Imponibile 22%', 0), "
                    "('Q10', 10, 'Imponibile 10%', 0), ('QES', 0, 'Fuori campo', 1), ('QNU', 0, 'Senza tipo', NULL)");
        // QNO has the same type as QFT and differs in its exclusion flag, so a row left out
        // because of it is left out by the flag and not by the type.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], "
                    "[No su allegati IVA]) VALUES ('QFT', 'Fattura', '2', 0), ('QNC', 'Nota di credito', '1', 0), "
                    "('QN8', 'Nota 8', '8', 0), ('QN9', 'Nota 9', '9', 0), ('QNO', 'Fuori comunicazione', '2', 1)");
        // The subject kinds run from 0 to 3 here. C00007 has no country, C00008 a code not among
        // those added above, and C00009 is an ordinary home customer but for its exclusion flag.
        // C00006 is a natural person without any personal data, which AziendaCompleta fills in
        // later.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [No su Allegati IVA], "
                    "[Località], [Indirizzo], [Persona Fisica], [Cognome], [Nome], [Data nascita], "
                    "[Località nascita], [Provincia nascita], [Nazione nascita], [Nazione Domicilio]) VALUES "
                    "('C00001', 'Alfa S.p.A.', '01234567890', '01234567890', 'IT', 0, 0, 'Milano', 'Via Roma 1', 0, "
                    "NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                    "('C00002', 'Offshore Ltd', '', '', 'ZB', 2, 0, 'Isola', 'Bay Street 3', 0, NULL, NULL, NULL, "
                    "NULL, NULL, NULL, 'ZB'), "
                    "('C00004', 'Titano S.A.', 'SM12345', '', 'ZS', 2, 0, 'Borgo', 'Contrada 5', 0, NULL, NULL, "
                    "NULL, NULL, NULL, NULL, NULL), "
                    "('C00005', 'Rossi Anna', '', 'RSSNNA70A41Z133Y', 'IT', 1, 0, 'Lugano', 'Via Lago 2', 1, 'Rossi', "
                    "'Anna', '1970-01-01', 'Vienna', 'MI', 'ZE', 'ZE'), "
                    "('C00006', 'Persona estera', '', '', 'ZS', 3, 0, '', '', 1, NULL, NULL, NULL, NULL, NULL, NULL, "
                    "NULL), "
                    "('C00007', 'Senza nazione', '55555555555', '', NULL, 0, 0, '', '', 0, NULL, NULL, NULL, NULL, "
                    "NULL, NULL, NULL), "
                    "('C00008', 'Nazione ignota', '66666666666', '', 'XX', 0, 0, '', '', 0, NULL, NULL, NULL, NULL, "
                    "NULL, NULL, NULL), "
                    "('C00009', 'Riservata S.r.l.', '22222222222', '', 'IT', 0, 1, '', '', 0, NULL, NULL, NULL, NULL, "
                    "NULL, NULL, NULL)");
        // The key column is called Codice Cliente in the suppliers' table too. F00003 is the only
        // subject of kind 4, the one that fills both lines of a non-resident row in the draft; its
        // name and birth data are not set here.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [No su Allegati IVA], "
                    "[Località], [Indirizzo], [Persona Fisica], [Nazione Domicilio]) VALUES "
                    "('F00001', 'Fornitore Italia', '33333333333', '33333333333', 'IT', 0, 0, 'Torino', 'Via Po 1', "
                    "0, NULL), "
                    "('F00002', 'Fornitore Titano', 'SM99999', '', 'ZS', 2, 0, 'Serravalle', 'Strada 9', 0, 'ZE'), "
                    "('F00003', 'Associazione estera', '', '', 'ZS', 4, 0, 'Borgo', 'Piazza 1', 0, NULL)");
    }

public:
    // An aggregate: the base's values come first in a braced list and indSpesometro last, so a
    // list that stops earlier leaves it at 0.
    struct Riga : RigaGiornaleComunicazione {
        int indSpesometro = 0;
    };

protected:
    // A journal VAT line; its document number is its registration number.
    void Giornale(const Riga& r, const db::ConnectionPtr& su = nullptr) {
        RigaIvaGiornale g = RigaConNota(r);
        // The registration number is text with leading zeros: "00004" gives document and protocol
        // 4. Text that is not a number would give 0.
        g.numeroDocumento = g.protocollo = QString::fromLatin1(r.numero).toInt();
        g.indSpesometro = Variant(r.indSpesometro);
        GiornaleIva(g, su);
    }
    // The summarised rows of a year by registration and kind: registration,
    // indicator, subject kind, side, counterpart, name, amounts, note kinds,
    // payment mode, operation kind, document number.
    QStringList Riepilogo(int anno, const db::ConnectionPtr& su = nullptr) {
        // Rows without a registration number come first, and ID settles ties, so the order is
        // fixed and the result can be compared line by line with an expected list.
        return Query("SELECT [NumeroRegistrazione], [IndSpesometro], [IndSoggettoSpesometro], [IndicatoreCliFor], "
                     "[CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [TipologiaNV], "
                     "[TipoVariazioneImponibileNV], [TipoVariazioneImpostaNV], [ModalitaPagamento], "
                     "[TipologiaOperazione], [NumeroDocumento] FROM [Spesometro riepilogato] WHERE [Anno] = ? "
                     "ORDER BY [NumeroRegistrazione] NULLS FIRST, [ID]",
                     {Variant(anno)}, su);
    }

    // A row as the review window saves it; NuovoID back.
    qint32 Salva(const Variant& ID, int anno, int soggetto, const char* ind, const char* codice, double imponibile,
                 double imposta, int indSpesometro, int tipologiaNV, int documento, const char* data = "10/03/2011",
                 const char* serie = "A") {
        // Starts at -1, so a test can tell an id assigned by SalvaRecord from none at all.
        qint32 nuovo = -1;
        bool cancel = false;
        // The reference to an earlier invoice is filled only for tipologiaNV 2: date 01/02/2011,
        // series B and the document number plus 1000, so document 29 refers to 1029. Any
        // tipologiaNV but 0 also sets both variation kinds from the sign of the taxable amount: 80
        // gives C, -150 gives D, and zero gives D as well.
        s.SalvaRecord(ID, Variant(anno), Variant(soggetto), Variant(ind), Variant(codice), Variant("A mano"),
                      Variant(imponibile), Variant(imposta), Variant(indSpesometro), Variant(data), Variant(serie),
                      Variant(documento), Variant(1), Variant(QString(ind) == "F" ? 2 : 1), Variant(tipologiaNV),
                      Variant(tipologiaNV == 2 ? "01/02/2011" : ""), Variant(tipologiaNV == 2 ? "B" : ""),
                      Variant(tipologiaNV == 2 ? documento + 1000 : 0),
                      Variant(tipologiaNV ? (imponibile > 0 ? "C" : "D") : ""),
                      Variant(tipologiaNV ? (imponibile > 0 ? "C" : "D") : ""), nuovo, Variant("POSTAZIONE1"), 77,
                      cancel);
        return nuovo;
    }
    // The company of the golden files: journal rows of kinds 0 to 2 extracted, rows
    // of kinds 3 and 4 and manual operations saved by hand; every record kind of
    // both directions.
    void AziendaCompleta() {
        // The master data are changed before the extraction and the saves, so both work on the
        // final names. This name is far longer than the 18 places the draft has for it.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Titano s.a. con un nome molto lungo "
                    "che supera i sessanta caratteri', [Nazione Domicilio] = 'ZE' WHERE [Codice Cliente] = 'C00004'");
        // Covers a surname with a letter outside ASCII and a person whose birth date is missing
        // while the place is known.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Cognome] = 'Müller', [Nome] = 'Hans', "
                    "[Data nascita] = NULL, [Località nascita] = 'Wien', [Provincia nascita] = 'XX', "
                    "[Nazione nascita] = 'ZE', [Nazione Domicilio] = 'ZE' WHERE [Codice Cliente] = 'C00006'");
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Cognome] = 'Verein', [Nome] = 'Kultur', "
                    "[Data nascita] = '1980-05-04', [Località nascita] = 'Graz', [Nazione nascita] = 'ZE', "
                    "[Nazione Domicilio] = 'ZE' WHERE [Codice Cliente] = 'F00003'");
        // Customers of kinds 0, 1 and 2 and suppliers of kinds 0 and 2. The cents in 1234.60 and
        // 4000.50 matter wherever amounts are turned into whole numbers.
        const Riga righe[] = {
            {"00001", "001", "C", "C00001", "10/01/2011", "1", "QFT", "Q22", 1234.60, 271.61, 1},
            {"00002", "001", "C", "C00005", "11/01/2011", "1", "QFT", "Q22", 3000, 660},
            {"00003", "001", "C", "C00004", "12/01/2011", "1", "QFT", "Q22", 5000, 0},
            {"00004", "001", "F", "F00001", "13/01/2011", "2", "QFT", "Q22", 4000.50, 880.11},
            {"00005", "001", "F", "F00002", "14/01/2011", "9", "QFT", "Q22", 3500, 0},
        };
        for (const Riga& r : righe) Giornale(r);
        // All five lines must be extracted. On a mismatch the assertion leaves only this function,
        // so a caller that goes on would work on half the data unless it checks for a fatal
        // failure.
        ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(2011), 5);
        // Serie-less supplier invoice: number without "/".
        cn->Execute("UPDATE [Spesometro riepilogato] SET [SerieDocumento] = '' WHERE [NumeroRegistrazione] = '00004'");
        // Document numbers from 27 on do not meet the 1 to 5 of the journal rows, so the updates
        // below can pick a single row by its number.
        Salva("", 2011, 3, "C", "C00006", 3100, 0, 0, 0, 27, "10/03/2011", "B");
        Salva("", 2011, 4, "F", "F00003", 3200, 0, 1, 0, 28, "10/03/2011", "");
        // Variation notes, with tipologiaNV 2: a home company, a home person and a supplier, then
        // two non-residents. The supplier's is the only positive one and gets C, the others D.
        Salva("", 2011, 0, "C", "C00001", -150, -33, 0, 2, 29);
        Salva("", 2011, 1, "C", "C00005", -60, -13.2, 0, 2, 30);
        Salva("", 2011, 0, "F", "F00001", 80, 17.6, 0, 2, 31);
        Salva("", 2011, 2, "C", "C00004", -1234.40, 0, 0, 2, 32);
        Salva("", 2011, 3, "C", "C00006", -500, 0, 0, 2, 33, "", "");
        // Sets real nulls where Salva can pass only empty text or a fixed value, so that readers
        // of the row meet both forms of a missing value.
        cn->Execute("UPDATE [Spesometro riepilogato] SET [DataFattRifNV] = NULL, [TipoVariazioneImpostaNV] = NULL, "
                    "[ModalitaPagamento] = NULL WHERE [NumeroDocumento] = 33");
        cn->Execute("UPDATE [Spesometro riepilogato] SET [ModalitaPagamento] = NULL, [TipologiaOperazione] = NULL "
                    "WHERE [NumeroDocumento] = 27");
        cn->Execute("UPDATE [Spesometro riepilogato] SET [TipoVariazioneImpostaNV] = 'C' WHERE [NumeroDocumento] = 31");
        SalvaNoPIVA(2011, "C", "C00005", 3600.49);
        qint32 id = -1;
        bool cancel = false;
        // Called directly because SalvaNoPIVA has a fixed date and a fixed 3 after it; this row
        // needs an empty date and a null there, on the supplier side.
        s.SalvaRecordNoPIVA("", 2011, "F", "F00001", "Manuale", "", Variant::null(), 4000, id, "P", 1, cancel);
    }
    qint32 SalvaNoPIVA(int anno, const char* ind, const char* codice, double importo) {
        // As in Salva, -1 comes back when SalvaRecordNoPIVA assigns no id.
        qint32 nuovo = -1;
        bool cancel = false;
        s.SalvaRecordNoPIVA(Variant(""), Variant(anno), Variant(ind), Variant(codice), Variant("Manuale"),
                            Variant("05/05/2011"), Variant(3), Variant(importo), nuovo, Variant("POSTAZIONE1"), 77,
                            cancel);
        return nuovo;
    }
};

} // namespace ravo::test
