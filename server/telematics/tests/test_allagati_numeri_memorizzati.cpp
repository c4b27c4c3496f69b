// Every value a stored number can hold, through the annual lists' file: a customer's
// tax code and its VAT number. A number cleaned gives the file of the clean number, a
// value of blanks what the empty one gives, a character no number holds refuses the
// file naming it as stored; a tax code too long is named once, by its field.
#include "AllegatiCliForFixture.h"
#include "NumeriMemorizzati.h"
#include "runtime/RuntimeError.h"
#include "telematics/CampiTelematici.h"
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace test_allagati_numeri_memorizzati {

class AllegatiNumeriMemorizzati : public AllegatiCliForTest {
protected:
    QTemporaryDir dir;
    struct Esito {
        QString errore;
        QByteArray file;
        QStringList avvisi, doppi;
        bool operator==(const Esito&) const = default;
    };
    // A company sending its lists with the customers' tax codes, and one customer.
    Esito Scrivi(const QString& codiceFiscale, const QString& partitaIva) {
        cn->Execute("DELETE FROM [Allegati CliFor Totali]");
        cn->Execute("INSERT INTO [Allegati CliFor Totali] ([Anno], [Progressivo], [IndicatoreCliFor], [CodiceCliFor], "
                    "[RagioneSociale], [CodiceFiscale], [PartitaIVA], [Identificativo], [Valore]) "
                    "VALUES (2010, 1, 'C', '000002', 'Beta', ?, ?, 'CL004001', 100)",
                    {Variant(codiceFiscale), Variant(partitaIva)});
        DatiFileTelematico d = Societa();
        d.DatiCliFor = Variant(0);
        const QString nome = dir.filePath("ECF10001.txt");
        QFile::remove(nome);
        Esito e;
        try {
            a.MakeFileTelematico(nome, d);
        } catch (const RuntimeError& x) {
            e.errore = x.Description();
        }
        e.file = LeggiFile(nome);
        e.avvisi = a.Avvisi;
        e.doppi = a.Doppi;
        return e;
    }
};

TEST_P(AllegatiNumeriMemorizzati, OgniValoreUnGiudizio) {
    const QString cf = QStringLiteral("RSSMRA80A01H501U"), pi = QStringLiteral("01234567897");
    const Esito pulito = Scrivi(cf, pi);
    ASSERT_EQ(pulito.errore, "");
    ASSERT_TRUE(pulito.file.contains("CL002001RSSMRA80A01H501U"));
    const Esito senzaCodice = Scrivi(QString(), pi), senzaPartitaIva = Scrivi(cf, QString());
    for (const NumeroMemorizzato& n : NumeriMemorizzati()) {
        SCOPED_TRACE(n.caso);
        for (const bool codiceFiscale : {true, false}) {
            SCOPED_TRACE(codiceFiscale ? "codice fiscale" : "partita IVA");
            const Esito e = codiceFiscale ? Scrivi(n.memorizzato(cf), pi) : Scrivi(cf, n.memorizzato(pi));
            Giudica(n, codiceFiscale ? cf : pi, e, pulito, codiceFiscale ? senzaCodice : senzaPartitaIva, [&](const QString& carattere) {
                EXPECT_TRUE(e.errore.contains(carattere)) << e.errore.toStdString();
                EXPECT_TRUE(e.errore.contains("cliente 000002 Beta")) << e.errore.toStdString();
                EXPECT_EQ(e.file, "<missing>");
            });
        }
    }
}

TEST_P(AllegatiNumeriMemorizzati, CodiceDi17CaratteriDettoDalCampo) {
    const Esito e = Scrivi(QStringLiteral("RSSMRA80A01H501UX"), QStringLiteral("01234567897"));
    EXPECT_EQ(e.errore, "Il campo CL002001 (codice fiscale) del cliente 000002 Beta vale 'RSSMRA80A01H501UX' ma un codice "
                        "fiscale è di 11 cifre o di 16 caratteri.");
    EXPECT_EQ(e.file, "<missing>");
}

// A work table's numbers rewritten to their cleaned spelling: every spelling, the one
// in small letters beside the clean one too (the engines compare text blind to case).
TEST_P(AllegatiNumeriMemorizzati, OgniGrafiaRiscrittaPulita) {
    int progressivo = 0;
    for (const char16_t* cf : {u"RSSMRA80A01H501U", u"rssmra80a01h501u", u"RSSMRA80A01H501U\u00A0", u"Rssmra80 a01h501u"})
        cn->Execute("INSERT INTO [Allegati CliFor Totali] ([Anno], [Progressivo], [IndicatoreCliFor], [CodiceCliFor], "
                    "[RagioneSociale], [CodiceFiscale], [PartitaIVA], [Identificativo], [Valore]) "
                    "VALUES (2010, ?, 'C', '000002', 'Beta', ?, '01234567897', 'CL004001', 100)",
                    {Variant(++progressivo), Variant(QString::fromUtf16(cf))});
    cn->BeginTrans();
    campi_telematici::PulisciNumeri(cn, QStringLiteral("Allegati CliFor Totali"), "CodiceFiscale", QStringLiteral("[Anno] = ?"),
                                    {Variant(2010)});
    cn->CommitTrans();
    db::Recordset rs;
    rs.Open("SELECT [CodiceFiscale] FROM [Allegati CliFor Totali] ORDER BY [Progressivo]", cn, db::LockType::ReadOnly);
    QStringList letti;
    for (; !rs.Eof(); rs.MoveNext()) letti << vb::AsText(rs.Fields(0).Value());
    EXPECT_EQ(letti, QStringList(4, QStringLiteral("RSSMRA80A01H501U")));
}

RAVO_BOTH_KINDS(AllegatiNumeriMemorizzati);

} // namespace test_allagati_numeri_memorizzati
