// The VAT numbers of the communication: an Italian one of another length or check
// digit (the company's or a resident's) refuses the file, naming field and subject,
// in both writers; it is never padded into another taxpayer's number.
#include "FileSpesometroFixture.h"
#include "runtime/RuntimeError.h"

using namespace ravo;
using namespace ravo::test;

namespace test_file_partita_iva {

// Adds nothing to the shared fixture. Its own name gives these TEST_P bodies a suite of their own,
// instantiated once at the end of the file.
class FilePartitaIva : public SpesometroFileDb {};

// Five wrong numbers, two of the company and three of the customer, go through both writers, each
// paired with a valid number on the other side so that only one can cause the refusal. The closing
// run with both numbers valid shows that the data itself is acceptable.
TEST_P(FilePartitaIva, PartitaIvaItalianaErrataRifiutata) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    // The valid number is 01234567897: the digits in odd places give 0+2+4+6+8 = 20, those in even
    // places, doubled and less 9 when above 9, give 2+6+1+5+9 = 23, and 43 needs 7 to reach a
    // multiple of ten. The same ten digits followed by 0 are therefore the wrong check digit case.
    // The 12-digit case is the valid number with a 0 added, so cutting it to 11 would hide the
    // error.
    const struct Caso {
        const char* nome;
        const char* azienda;   // the company's VAT number
        const char* cliente;   // customer C00001's
        // Only the start, because the customer's messages go on after the code C00001.
        const char* atteso;    // the start of the refusal
    } casi[] = {
        {"azienda di 10 cifre", "1234567890", "01234567897",
         "Il campo partita IVA del record B vale '1234567890' ma una partita IVA italiana è di 11 cifre (contribuente)."},
        {"azienda con la cifra di controllo errata", "01234567890", "01234567897",
         "Il campo partita IVA del record B vale '01234567890' ma la cifra di controllo della partita IVA è errata "
         "(contribuente)."},
        {"cliente di 10 cifre", "01234567897", "1234567890",
         "Il campo FE001001 (partita IVA) vale '1234567890' ma una partita IVA italiana è di 11 cifre (quadro FE, "
         "cliente C00001"},
        {"cliente di 12 cifre", "01234567897", "012345678970",
         "Il campo FE001001 (partita IVA) vale '012345678970' ma una partita IVA italiana è di 11 cifre (quadro FE, "
         "cliente C00001"},
        {"cliente con la cifra di controllo errata", "01234567897", "01234567890",
         "Il campo FE001001 (partita IVA) vale '01234567890' ma la cifra di controllo della partita IVA è errata "
         "(quadro FE, cliente C00001"},
    };
    for (const bool anteriore : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + c.nome);
            // Written in every case, even when the company's number is the wrong one: the row
            // outlives the iteration, and the last case of the first writer leaves 01234567890 in
            // it, which would otherwise reach the first case of the second writer.
            cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'C00001'",
                        {Variant(c.cliente)});
            // Built anew for each case, so a wrong company number does not carry over to the next.
            ParametriFileSpesometro p = Parametri(dir.path());
            p.partitaIVASRC = Variant(c.azienda);
            p.quadroFE = Variant(1);
            // A refused run leaves an existing file as it was, so the absence checked below means
            // something only if the file is removed first.
            QFile::remove(p.nomeFile);
            const QString e = Errore(p, anteriore);
            EXPECT_TRUE(e.startsWith(QString::fromUtf8(c.atteso))) << e.toStdString();
            EXPECT_FALSE(QFile::exists(p.nomeFile));
        }
    // The same data with sound numbers: a file.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '01234567897' WHERE [Codice Cliente] = 'C00001'");
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    EXPECT_EQ(Errore(p, false), "(nessun errore)");
    // The last case removed this file and its refusal wrote none, so the one found here comes from
    // the run just made.
    EXPECT_TRUE(QFile::exists(p.nomeFile));
}

// Every numeric code of the frontispiece by one rule, in both writers: 11 digits
// with their check digit, or the file refused naming whose code it is (the window
// then reports no file).
TEST_P(FilePartitaIva, CodiciNumericiDelFrontespizio) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    // Each case changes one code of otherwise equal parameters. The lambdas capture nothing, which
    // is what lets them convert to the plain function pointer; a case needing a local variable
    // would require another type for the field.
    const struct Caso {
        const char* nome;
        void (*cambia)(ParametriFileSpesometro&);
        const char* atteso;
    } casi[] = {
        {"intermediario di 10 cifre", [](ParametriFileSpesometro& p) { p.codiceFiscaleIntermediario = Variant("0123456789"); },
         "Il campo codice fiscale dell'intermediario vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 caratteri."},
        {"intermediario di 12 cifre",
         [](ParametriFileSpesometro& p) { p.codiceFiscaleIntermediario = Variant("012345678970"); },
         "Il campo codice fiscale dell'intermediario vale '012345678970' ma un codice fiscale è di 11 cifre o di 16 caratteri."},
        // Named for whose code it is, whatever the length.
        {"intermediario di 17 caratteri",
         [](ParametriFileSpesometro& p) { p.codiceFiscaleIntermediario = Variant("NTRMDR80A01H501TX"); },
         "Il valore \"NTRMDR80A01H501TX\" del campo codice fiscale dell'intermediario del record 1 supera le 16 "
         "posizioni del campo (fornitore del file)."},
        {"intermediario con la cifra di controllo errata",
         [](ParametriFileSpesometro& p) { p.codiceFiscaleIntermediario = Variant("01234567890"); },
         "Il campo codice fiscale dell'intermediario vale '01234567890' ma la cifra di controllo del codice fiscale "
         "numerico è errata."},
        {"contribuente con la cifra di controllo errata",
         [](ParametriFileSpesometro& p) { p.codiceFiscaleSoggettoObbligato = Variant("01234567890"); },
         "Il campo codice fiscale del contribuente vale '01234567890' ma la cifra di controllo del codice fiscale "
         "numerico è errata."},
        {"contribuente di 10 cifre",
         [](ParametriFileSpesometro& p) { p.codiceFiscaleSoggettoObbligato = Variant("0123456789"); },
         "Il campo codice fiscale del contribuente vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 caratteri."},
        {"firmatario di 12 cifre", [](ParametriFileSpesometro& p) { p.codiceFiscaleSTC = Variant("012345678970"); },
         "Il campo codice fiscale del firmatario vale '012345678970' ma un codice fiscale è di 11 cifre o di 16 caratteri."},
    };
    for (const bool anteriore : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + c.nome);
            ParametriFileSpesometro p = Parametri(dir.path());
            p.quadroFE = Variant(1);
            p.indiceImpegnoTrasmettere = Variant(1);
            // Comes after the defaults and the common settings, so the case's code is the value
            // the writer receives.
            c.cambia(p);
            QFile::remove(p.nomeFile);
            // The whole message is compared here, not its start, so any change of wording in the
            // writers has to be made in the table too.
            EXPECT_EQ(Errore(p, anteriore).toStdString(), c.atteso);
            EXPECT_FALSE(QFile::exists(p.nomeFile));
        }
    // A company's sound code of 11 digits as intermediary: a file.
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    p.indiceImpegnoTrasmettere = Variant(1);
    // Valid by its check digit: 0+0+2+4+6 = 12 and 4+2+6+1+5 = 18 make 30, which leaves 0 as the
    // last digit.
    p.codiceFiscaleIntermediario = Variant("02012345670");
    EXPECT_EQ(Errore(p, false), "(nessun errore)");
    // The first record must carry the intermediary's code. With no records, value(0) gives an
    // empty string and the check fails without an out-of-range access.
    EXPECT_TRUE(Records(p.nomeFile).value(0).contains("02012345670"));
}

// A counterpart in an EU country with a resident's kind goes to FE (it counts as
// resident), whose field takes an Italian number: the refusal says what to change.
TEST_P(FilePartitaIva, NumeroEsteroDiUnResidente) {
    ASSERT_TRUE(dir.isValid());
    // The key XF differs from the ISO code FR on purpose of the check below: the refusal must say
    // FR, not the key of the table.
    cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione]) "
                "VALUES ('XF', 'Francia di prova', 'FR', 1)");
    // The last value, 0, is the resident's kind that sends this foreign number to FE.
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], [Codice Nazione], "
                "[Tipo soggetto allegati]) VALUES ('C00040', 'Dupont SA', 'FR12345678901', 'XF', 0)");
    Documento("C", "C00040", 1, "10/01/2013", 100, 22);
    for (const bool anteriore : {false, true}) {
        SCOPED_TRACE(anteriore ? "anteriore" : "corrente");
        ParametriFileSpesometro p = Parametri(dir.path());
        p.quadroFE = Variant(1);
        EXPECT_EQ(Errore(p, anteriore).toStdString(),
                  "Il campo FE001001 (partita IVA) vale 'FR12345678901' (quadro FE, cliente C00040 Dupont SA): il "
                  "soggetto è del paese FR con una partita IVA estera, che il campo, riservato a una partita IVA "
                  "italiana, non può contenere: nell'anagrafica il suo 'Tipo soggetto allegati' deve essere quello di "
                  "un non residente; dopo la modifica le sue operazioni, di un soggetto dell'Unione europea, restano "
                  "fuori da questa comunicazione e sono segnalate nel file delle segnalazioni.");
        EXPECT_FALSE(QFile::exists(p.nomeFile));
    }
}

// A number pasted with a no-break space (or another blank) is checked and written
// as one value: its digits alone, no byte 0xA0 in the record.
TEST_P(FilePartitaIva, NumeriSenzaSpazi) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'C00001'",
                {Variant(QString::fromUtf16(u"01234567897\u00A0"))});
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                {Variant(QString::fromUtf16(u"RSSNNA70A41Z133Y\u00A0"))});
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    Documento("C", "C00005", 2, "11/01/2013", 200, 44);
    for (const bool anteriore : {false, true}) {
        SCOPED_TRACE(anteriore ? "anteriore" : "corrente");
        ParametriFileSpesometro p = Parametri(dir.path());
        p.quadroFE = Variant(1);
        p.partitaIVASRC = Variant(QString::fromUtf16(u"\u00A001234567897\u202F"));
        p.codiceFiscaleSoggettoObbligato = Variant(QString::fromUtf16(u"01234567897\u00A0"));
        // Stops the test on a refusal: the file is not removed between the two passes, and the
        // first writer's could be read as the second's.
        ASSERT_EQ(Errore(p, anteriore), "(nessun errore)");
        QFile f(p.nomeFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dati = f.readAll();
        // Finds U+00A0 alone. A U+202F left in a number would not contain this byte.
        EXPECT_FALSE(dati.contains('\xA0'));
        // A field is 24 characters, 8 of name and 16 of value, so 11 digits are followed by 5
        // blanks. The customer's 16-character tax code in the next check fills its field without
        // any.
        EXPECT_TRUE(dati.contains("FE00100101234567897     ")) << dati.mid(1900 * 2, 200).constData();
        EXPECT_TRUE(dati.contains("FE002002RSSNNA70A41Z133Y")) << dati.mid(1900 * 2, 300).constData();
        const QStringList r = Records(p.nomeFile);
        // Positions count from 1 and include both ends, so 2 to 17 are the 16 characters after the
        // record's type letter.
        EXPECT_EQ(Pos(r.value(1), 2, 17), "01234567897     ");
    }
}

// Google Test runs a TEST_P body only for the parameters an instantiation supplies. A test added
// to this suite is covered by this same line.
RAVO_BOTH_KINDS(FilePartitaIva);

} // namespace test_file_partita_iva
