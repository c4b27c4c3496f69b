// The VAT numbers of the communication: an Italian one of another length or check
// digit (the company's or a resident's) refuses the file, naming field and subject,
// in both writers; it is never padded into another taxpayer's number.
#include "FileSpesometroFixture.h"
#include "runtime/RuntimeError.h"

using namespace ravo;
using namespace ravo::test;

namespace test_file_partita_iva {

class FilePartitaIva : public SpesometroFileDb {};

TEST_P(FilePartitaIva, PartitaIvaItalianaErrataRifiutata) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    const struct Caso {
        const char* nome;
        const char* azienda;   // the company's VAT number
        const char* cliente;   // customer C00001's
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
            cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'C00001'",
                        {Variant(c.cliente)});
            ParametriFileSpesometro p = Parametri(dir.path());
            p.partitaIVASRC = Variant(c.azienda);
            p.quadroFE = Variant(1);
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
    EXPECT_TRUE(QFile::exists(p.nomeFile));
}

RAVO_BOTH_KINDS(FilePartitaIva);

} // namespace test_file_partita_iva
