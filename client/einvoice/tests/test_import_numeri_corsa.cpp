// One seller is one supplier within an import run, whatever its invoices' spelling of
// its number and whoever stores it: the counterparts the run creates join the run's
// list of the numbers not written clean, and the look-up under the creation's lock
// reads that list again, so a seller another workstation stored during the run is
// taken, not made twice.
#include "ImportFixture.h"
#include "NumeriMemorizzati.h"
#include "SecondaPostazione.h"
#include "telematics/CaratteriFiscali.h"
#include "runtime/VbRuntime.h"
#include "telematics/CampiTelematici.h"
#include <QScopeGuard>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

RAVO_SECONDA_POSTAZIONE(MemorizzaFornitore) {
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Nazione], [SottocontoApparten]) VALUES (?, 'Venditore di un altra postazione', ?, "
                "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'), '0401001')",
                {Variant(argomenti.value(0)), Variant(argomenti.value(1))});
    return QStringLiteral("ok");
}

// The same with the number given as the hex of its UTF-8 bytes, so that no decoder on
// its way drops a leading byte-order mark; bound as a parameter, it reaches the engine
// byte for byte.
RAVO_SECONDA_POSTAZIONE(MemorizzaFornitoreComeByte) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString numero = utf8(QByteArray::fromHex(argomenti.value(1).toLatin1()));
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Nazione], [SottocontoApparten]) VALUES (?, 'Venditore di un altra postazione', ?, "
                "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'), '0401001')",
                {Variant(argomenti.value(0)), Variant(numero)});
    return QStringLiteral("ok");
}

// Another workstation's import of one invoice; the registration's number, 0 when none.
RAVO_SECONDA_POSTAZIONE(ImportaFatturaDiUnaGrafia) {
    modFWRavo::Decimali_importi = 2;
    clsPrimaNota pn;
    ServiziImportProva servizi;
    servizi.Collega(cn, pn);
    ServiziImportFE s = servizi.Servizi(pn);
    LogImportFE log;
    qint32 numero = 0;
    return QString::number(
        servizi.importFE.ImportFatturaPAPRPrimaNota(nullptr, argomenti.value(0), QString(), s, log, numero, Variant("PC2"), 8)
            ? numero
            : 0);
}

class ImportNumeriCorsa : public ImportDb {
protected:
    // The suppliers whose number, cleaned as the files clean it, is `pulito`.
    QStringList FornitoriDi(const QString& pulito) {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [Codice Cliente], [Partita Iva] FROM [Anagrafica Fornitori] ORDER BY [Codice Cliente]", cn,
                db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            if (campi_telematici::NumeroPulito(rs.Fields(1).Value()) == pulito)
                out << vb::AsText(rs.Fields(0).Value()).trimmed();
        return out;
    }
    // The invoice FT<n> of a seller spelling its number so, imported in the run.
    QString Importa(const QString& partitaIva, int n, ServiziImportFE& s, QStringList* righe = nullptr) {
        FatturaDiProva f;
        f.pivaCedente = partitaIva;
        f.denominazioneCedente = QStringLiteral("Venditore nuovo");
        f.numero = QStringLiteral("FT%1").arg(n);
        LogImportFE log;
        qint32 numero = 0;
        const auto conLeRighe = qScopeGuard([&] {
            if (righe) *righe = log.righe;
        });
        EXPECT_TRUE(ImportDb::Importa(f, log, numero, QString(), &s)) << log.righe.join('|').toStdString();
        return vb::AsText(cn->Scalar("SELECT max([CodClienteFornitore]) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?",
                                     {Variant(QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')))}));
    }
};

// Two invoices of one new seller in one run, its number spelt two ways: the second
// takes the supplier the first created, in either order.
TEST_P(ImportNumeriCorsa, DueGrafieDiUnNuovoVenditore) {
    const struct Caso {
        const char* prima;
        const char* seconda;
    } casi[] = {
        {"13579 246801", "13579246801"},
        {"13579246801", "1357 9246801"},
        {"13579\u00A0246801", "13 579 246801"},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.prima);
        cn->Execute("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] <> '000001'");
        InizioElaborazione();
        ServiziImportFE s = Servizi();
        const QString primo = Importa(QString::fromUtf8(c.prima), ++n, s);
        const QString secondo = Importa(QString::fromUtf8(c.seconda), ++n, s);
        EXPECT_EQ(FornitoriDi("13579246801"), QStringList{primo});
        EXPECT_EQ(secondo, primo);
    }
}

// Another workstation stores the seller (spelt with a blank) between two look-ups of one
// run: the run's next invoice of that seller takes it.
TEST_P(ImportNumeriCorsa, VenditoreMemorizzatoDaUnAltraPostazione) {
    InizioElaborazione();
    ServiziImportFE s = Servizi();
    // The run's list is read by this first new seller's look-up.
    const QString primo = Importa(QStringLiteral("1357 9246801"), 1, s);
    ASSERT_EQ(FornitoriDi("13579246801"), QStringList{primo});
    {
        SecondaPostazione b(*this, "MemorizzaFornitore", {"000090", "2468 0135797"}, &ui);
        ASSERT_EQ(b.Esito(), "ok");
    }
    EXPECT_EQ(Importa(QStringLiteral("24680135797"), 2, s), "000090");
    EXPECT_EQ(FornitoriDi("24680135797"), QStringList{"000090"});
}

// Every value of the table of stored spellings, stored by another workstation (through
// the engine, as bytes) during a run after the run's list was read: the run's invoice of
// that seller takes it (its number cleaned; or refused by the files, then named in the
// log with its character) or, for a value of blanks, which is no number, makes a new one.
TEST_P(ImportNumeriCorsa, OgniGrafiaMemorizzataDaUnAltraPostazione) {
    const QString pulito = QStringLiteral("24680135797");
    int n = 0;
    for (const NumeroMemorizzato& m : NumeriMemorizzati()) {
        SCOPED_TRACE(m.caso);
        cn->Execute("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] <> '000001'");
        InizioElaborazione();
        ServiziImportFE s = Servizi();
        const QString primo = Importa(QStringLiteral("1357 9246801"), ++n, s);
        ASSERT_FALSE(primo.isEmpty());
        const QString memorizzato = m.memorizzato(pulito);
        {
            SecondaPostazione b(*this, "MemorizzaFornitoreComeByte",
                                {"000090", QString::fromLatin1(memorizzato.toUtf8().toHex())}, &ui);
            ASSERT_EQ(b.Esito(), "ok");
        }
        // The engine's own bytes, and the text read of them.
        const bool server = cn->kind() == db::Kind::PostgreSQL;
        EXPECT_EQ(Leggi(server ? "SELECT coalesce(encode(convert_to([Partita Iva], 'UTF8'), 'hex'), '') FROM "
                                 "[Anagrafica Fornitori] WHERE [Codice Cliente] = '000090'"
                               : "SELECT lower(hex([Partita Iva])) FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = "
                                 "'000090'")
                      .toString(),
                  QString::fromLatin1(memorizzato.toUtf8().toHex()));
        EXPECT_EQ(vb::AsText(Leggi("SELECT [Partita Iva] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000090'")),
                  memorizzato);
        QStringList righe;
        const QString trovato = Importa(pulito, ++n, s, &righe);
        const QString nome = QStringLiteral("- Attenzione il fornitore con codice 000090 ha nel campo 'Partita Iva' il "
                                            "valore '%1', con il carattere %2 che i file fiscali non ammettono")
                                 .arg(caratteri_fiscali::Leggibile(memorizzato), m.Carattere(pulito));
        switch (m.giudizio) {
        case Giudizio::Pulito:
            EXPECT_EQ(trovato, "000090");
            EXPECT_FALSE(righe.join('|').contains("000090")) << righe.join('|').toStdString();
            break;
        case Giudizio::Assente:
            EXPECT_NE(trovato, "000090");
            EXPECT_TRUE(righe.join('|').contains("Creato il nuovo fornitore")) << righe.join('|').toStdString();
            break;
        case Giudizio::Rifiutato:
            EXPECT_EQ(trovato, "000090");
            EXPECT_TRUE(righe.join('|').contains(nome)) << righe.join('|').toStdString();
            EXPECT_FALSE(righe.join('|').contains("Creato il nuovo fornitore")) << righe.join('|').toStdString();
            break;
        }
    }
}

// Two workstations import one new seller at once, each invoice spelling its number its
// own way: the second waits for the first (the creation's lock is the cleaned number's)
// and takes the supplier it made.
TEST_P(ImportNumeriCorsa, DueGrafieDaDuePostazioniInsieme) {
    FatturaDiProva f;
    f.pivaCedente = QStringLiteral("13579 246801");
    f.denominazioneCedente = QStringLiteral("Venditore nuovo");
    FatturaDiProva g = f;
    g.pivaCedente = QStringLiteral("13579246801");
    g.numero = QStringLiteral("FT2");
    const QString prima = File(f), seconda = File(g);
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    ServiziImportFE s = Servizi();
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(importFE.ImportFatturaPAPRPrimaNota(nullptr, prima, QString(), s, log, numero, Variant("PC1"), 7))
        << log.righe.join('|').toStdString();
    SecondaPostazione b(*this, "ImportaFatturaDiUnaGrafia", {seconda}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "2") << b.Messaggi().join('|').toStdString();
    const QStringList fornitori = FornitoriDi("13579246801");
    ASSERT_EQ(fornitori.size(), 1);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [CodClienteFornitore] = ?",
                    {Variant(fornitori[0])}),
              2);
}

// The same when the two choose different codes (this one's archive holds a higher code
// of its own, not yet committed): no duplicate key then stops the second, only the
// creation's lock, which must be keyed by the cleaned number, not by the spelling.
TEST_P(ImportNumeriCorsa, DueGrafieDaDuePostazioniConCodiciDiversi) {
    FatturaDiProva f;
    f.pivaCedente = QStringLiteral("13579\u00A0246801");
    f.denominazioneCedente = QStringLiteral("Venditore nuovo");
    FatturaDiProva g = f;
    g.pivaCedente = QStringLiteral("1357 9246801");
    g.numero = QStringLiteral("FT2");
    const QString prima = File(f), seconda = File(g);
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES ('000050', 'Altro')");
    ServiziImportFE s = Servizi();
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(importFE.ImportFatturaPAPRPrimaNota(nullptr, prima, QString(), s, log, numero, Variant("PC1"), 7))
        << log.righe.join('|').toStdString();
    ASSERT_TRUE(log.righe.join('|').contains("Creato il nuovo fornitore con codice '000051'"))
        << log.righe.join('|').toStdString();
    SecondaPostazione b(*this, "ImportaFatturaDiUnaGrafia", {seconda}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "2") << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(FornitoriDi("13579246801"), QStringList{"000051"});
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [CodClienteFornitore] = ?",
                    {Variant("000051")}),
              2);
}

RAVO_BOTH_KINDS(ImportNumeriCorsa);

} // namespace
