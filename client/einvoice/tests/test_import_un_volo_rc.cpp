// A reverse-charge document in two round trips on the server kind: the seller's look-ups
// as supplier and customer, then its three registrations in one flight, what they stand
// on checked by the server with the writes. A check refused by what another workstation
// stored meanwhile makes the registrations again reading; under each fault of the COMMIT
// the document is registered once, never twice.
#include "Accesso.h"
#include "GuastiDelCommit.h"
#include "ImportFixture.h"
#include "ImportUnVolo.h"
#include "SecondaPostazione.h"
#include "Staffetta.h"
#include "db/DbError.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <QRegularExpression>
#include <tuple>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace import_un_volo {

// Another workstation's import of one reverse-charge file in a run of its own: the
// purchase registration's number, 0 when none.
RAVO_SECONDA_POSTAZIONE(ImportaRCInUnaCorsa) {
    modFWRavo::Decimali_importi = 2;
    clsPrimaNota pn;
    ServiziImportProva servizi;
    servizi.Collega(cn, pn);
    servizi.InizioElaborazione();
    clsCodiciIva codici;
    codici.cn = cn;
    const ServiziImportRevChargeFE s = ImportRCDb::ServiziRC(servizi.Servizi(pn), codici);
    LogImportFE log;
    qint32 numero = 0;
    return QString::number(servizi.importFE.ImportFatturaPAPRPrimaNotaRevCharge(nullptr, argomenti.value(0), "31/03/2019",
                                                                               s, log, numero, Variant("PC2"), 8)
                               ? numero
                               : 0);
}

// A reverse-charge document of a seller already supplier and customer in two round trips
// on the server kind: its look-ups as supplier and customer in one statement, then its
// three registrations in one flight, what they stand on checked by the server with the
// writes (the document not registered yet, no due dates of it, the purchase register's
// last protocol and the sales series' last number as the run stored them).
class ImportUnVoloRC : public ImportRCDb {
protected:
    // Reverse-charge invoice <n> (no series) of 1000.00 with one due date; with conBanca
    // its payment names the bank and branch of ArchiviDellaCreazione; with partitaIva of a
    // seller neither supplier nor customer yet.
    QString FatturaRC(int n, bool conBanca = false, const QString& partitaIva = QString()) {
        return File(DocumentoRC(n, conBanca, partitaIva));
    }
    FatturaDiProva DocumentoRC(int n, bool conBanca = false, const QString& partitaIva = QString()) {
        FatturaDiProva f;
        f.numero = QString::number(n);
        if (!partitaIva.isEmpty()) {
            f.pivaCedente = partitaIva;
            f.denominazioneCedente = QStringLiteral("Venditore ") + partitaIva;
        }
        LineaFE l;
        l.prezzoTotale = "1000.00";
        l.aliquota = "0.00";
        l.natura = "N6.7";
        f.linee = {l};
        RiepilogoFE r;
        r.imponibile = "1000.00";
        r.imposta = "0.00";
        r.aliquota = "0.00";
        r.natura = "N6.7";
        r.esigibilita.clear();
        f.riepiloghi = {r};
        f.totale = "1000.00";
        f.pagamenti = {PagamentoFE{}};
        f.pagamenti[0].importo = "1000.00";
        if (conBanca) {
            f.pagamenti[0].abi = "03069";
            f.pagamenti[0].cab = "01600";
        }
        EXPECT_EQ(ErroriSchema(f.Xml(), false), "");
        return f;
    }
    // Imports the file in the run s: the purchase registration's number, 0 when none.
    static qint32 ImportaRCFile(clsImportFattureXML& x, const ServiziImportRevChargeFE& s, const QString& file,
                                LogImportFE& log) {
        qint32 numero = 0;
        return x.ImportFatturaPAPRPrimaNotaRevCharge(nullptr, file, "31/03/2019", s, log, numero, Variant("PC1"), 7)
                   ? numero
                   : 0;
    }
    // The three registrations of document <n>: "causal|series|number|protocol" of each,
    // in the order of their numbers, and the document's due dates ("due dates:<count>
    // on <registration>").
    QString Tre(int documento) {
        const QString acquisti = vb::AsText(cn->Scalar("SELECT min([NumeroRegistrazione]) FROM [Prima Nota] WHERE "
                                                       "[NumeroDocumento] = ? AND [CodiceCausale] = 'AR'",
                                                       {Variant(documento)}))
                                     .trimmed();
        if (acquisti.isEmpty()) return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            QStringList righe;
            AccodaRighe(righe, QStringLiteral("SELECT DISTINCT [CodiceCausale], [SerieDocumento], [NumeroDocumento], "
                                              "[NumeroDiProtocollo] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '%1'")
                                   .arg(acquisti.toInt() + i, 5, 10, QLatin1Char('0')));
            out << righe.join(',');
        }
        out << QStringLiteral("scadenze:%1 su %2")
                   .arg(Conta("SELECT count(*) FROM [Scadenziario] WHERE [Numero Documento] = ?", {Variant(documento)}))
                   .arg(vb::AsText(cn->Scalar("SELECT max([NumeroRegistrazione]) FROM [Scadenziario] WHERE "
                                              "[Numero Documento] = ?",
                                              {Variant(documento)}))
                            .trimmed());
        return out.join(' ');
    }
    static QString Attesa(int acquisti, int documento, int protocollo, int vendite) {
        return QStringLiteral("AR||%1|%2 VR|RC|%3|0 CR||%1|0 scadenze:1 su %4")
            .arg(documento)
            .arg(protocollo)
            .arg(vendite)
            .arg(acquisti + 2, 5, 10, QLatin1Char('0'));
    }
};

// A run of four documents, the first of which makes the seller a customer, the last two
// paid at a bank and branch of the archive: the three after the first cost two round trips
// each on the server kind, and every document takes the next purchase protocol and sales
// number, its due date the bank and branch, on both kinds alike.
TEST_P(ImportUnVoloRC, DueGiriPerDocumento) {
    ArchiviDellaCreazione(cn);
    InizioElaborazione();
    const ServiziImportRevChargeFE s = ServiziRC();
    std::vector<quint64> giri;
    for (int n = 1; n <= 4; ++n) {
        const QString file = FatturaRC(n, n >= 3);
        LogImportFE log;
        const quint64 prima = cn->GiriServer();
        EXPECT_EQ(ImportaRCFile(importFE, s, file, log), 3 * n - 2) << log.righe.join('|').toStdString();
        giri.push_back(cn->GiriServer() - prima);
    }
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Tre(n), Attesa(3 * n - 2, n, n, n)) << n;
    QStringList banche;
    AccodaRighe(banche, "SELECT [Numero Documento], [Codice Banca], [Descrizione Banca], [Codice Agenzia], "
                        "[Descrizione Agenzia] FROM [Scadenziario] ORDER BY [Numero Documento]");
    EXPECT_EQ(banche, QStringList({"1||||", "2||||",
                                   "3|B1|Banca Uno|A1|Agenzia Uno", "4|B1|Banca Uno|A1|Agenzia Uno"}))
        << banche.join('\n').toStdString();
    EXPECT_EQ(Conta("SELECT count(*) FROM [Banche Clienti]"), 3);
    if (isPostgres()) {
        EXPECT_EQ(giri[1], 2u);
        EXPECT_EQ(giri[2], 2u);
        EXPECT_EQ(giri[3], 2u);
    }
}

// A run whose first file is a reverse-charge document, of a seller already supplier and
// customer, of one only a supplier, of one made both; and one whose reverse-charge document
// comes after an ordinary invoice. On the server kind that document costs one round trip
// of the run's reads (the run's one fixed turn, or what the document adds to it) and its
// own two (after the connection's own first reads), the next document two; each comes out as the same document imported outside a run leaves it (the
// new supplier and customer, the three registrations, the due date, the log), its sales
// registration numbered after the series' last.
TEST_P(ImportUnVoloRC, PrimoDellaCorsa) {
    const struct {
        const char* nome;
        bool ordinariaPrima;      // the run's first file an ordinary invoice
        bool fornitore, cliente;  // the seller stored beforehand as supplier, as customer
        quint64 giri;             // the reverse-charge document's on the server kind
    } casi[] = {
        {"venditore noto", false, true, true, 3},
        {"solo fornitore", false, true, false, 3},
        {"fornitore e cliente nuovi", false, false, false, 3},
        {"dopo una fattura ordinaria", true, true, true, 3},
    };
    ArchiviDellaCreazione(cn);
    int documento = 0, venditore = 0;
    const auto documentoDi = [&](bool fornitore, bool cliente, QString& piva) {
        piva = PartitaIvaValida(QStringLiteral("0555555%1").arg(++venditore, 3, 10, QLatin1Char('0')));
        for (const auto& [noto, tabella, conto] : {std::tuple{fornitore, "Anagrafica Fornitori", "0401001"},
                                                   std::tuple{cliente, "Anagrafica Clienti", "0501001"}})
            if (noto)
                cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                                           "[Codice Nazione], [SottocontoApparten]) VALUES (?, 'Venditore noto', ?, "
                                           "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'), ?)")
                                .arg(QLatin1String(tabella)),
                            {Variant(QStringLiteral("K%1").arg(venditore, 5, 10, QLatin1Char('0'))), Variant(piva),
                             Variant(QLatin1String(conto))});
        return FatturaRC(++documento, false, piva);
    };
    // What document <numero> leaves, its seller's name and codes and the registration
    // numbers masked.
    const auto lasciato = [&](const QString& piva, int registrazione, int numero, const LogImportFE& log) {
        QStringList out{ControparteScritta(cn, QStringLiteral("Anagrafica Fornitori"), piva),
                        ControparteScritta(cn, QStringLiteral("Anagrafica Clienti"), piva)};
        for (int i = 0; i < 3; ++i) out << Righe(registrazione + i);
        AccodaRighe(out, QStringLiteral("SELECT [Data Scadenza], [Codice Banca], [Importo Scadenza] FROM [Scadenziario] "
                                        "WHERE [Numero Documento] = %1")
                             .arg(numero));
        out << log.righe;
        for (QString& r : out) {
            r.replace(QRegularExpression("Venditore [0-9]+"), "Venditore <V>");
            r.replace(QRegularExpression("(?<![0-9])(K?[0-9]{5,6})(?![0-9])"), "#");
        }
        return out.join('\n');
    };
    // The sales series' last number, and the one of the sales registration <n>.
    const auto ultimoVendite = [&] {
        return Conta("SELECT coalesce(max([NumeroUltimoDoc]), 0) FROM [Progressivi Numerazione Ravo] WHERE "
                     "[TipoRegistro] = '1' AND [SerieDocumento] = 'RC'");
    };
    const auto numeroVendite = [&](int registrazione) {
        return Conta("SELECT max([NumeroDocumento]) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?",
                     {Variant(QStringLiteral("%1").arg(registrazione, 5, 10, QLatin1Char('0')))});
    };
    // The connection's own first reads (the tables' descriptions, the causals' kinds),
    // by a document outside a run.
    {
        QString piva;
        const QString file = documentoDi(false, false, piva);
        LogImportFE log;
        ASSERT_GT(ImportaRCFile(importFE, ServiziRC(), file, log), 0) << log.righe.join('|').toStdString();
    }
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The reference: the same kind of document outside a run.
        QString piva;
        QString file = documentoDi(c.fornitore, c.cliente, piva);
        ServiziImportRevChargeFE fuori = ServiziRC();
        fuori.letture.reset();
        LogImportFE logFuori;
        qint32 n = ImportaRCFile(importFE, fuori, file, logFuori);
        ASSERT_GT(n, 0) << logFuori.righe.join('|').toStdString();
        const QString atteso = lasciato(piva, n, documento, logFuori);
        // The run: that document (after an ordinary invoice), then one of a known seller.
        InizioElaborazione();
        const ServiziImportRevChargeFE s = ServiziRC();
        if (c.ordinariaPrima) {
            FatturaDiProva f;
            f.numero = QString::number(++documento);
            LogImportFE log;
            qint32 numero = 0;
            ServiziImportFE ordinari = s;
            ASSERT_TRUE(importFE.ImportFatturaPAPRPrimaNota(nullptr, File(f), QString(), ordinari, log, numero,
                                                            Variant("PC1"), 7))
                << log.righe.join('|').toStdString();
        }
        file = documentoDi(c.fornitore, c.cliente, piva);
        const int numero = documento;
        const QString dopo = FatturaRC(++documento);
        const long vendite = ultimoVendite();
        LogImportFE log;
        quint64 prima = cn->GiriServer();
        n = ImportaRCFile(importFE, s, file, log);
        const quint64 primo = cn->GiriServer() - prima;
        ASSERT_GT(n, 0) << log.righe.join('|').toStdString();
        EXPECT_EQ(lasciato(piva, n, numero, log).toStdString(), atteso.toStdString());
        EXPECT_EQ(numeroVendite(n + 1), vendite + 1);
        EXPECT_EQ(ultimoVendite(), vendite + 1);
        LogImportFE logDopo;
        prima = cn->GiriServer();
        const qint32 m = ImportaRCFile(importFE, s, dopo, logDopo);
        const quint64 secondo = cn->GiriServer() - prima;
        EXPECT_EQ(m, n + 3) << logDopo.righe.join('|').toStdString();
        EXPECT_EQ(numeroVendite(m + 1), vendite + 2);
        if (isPostgres()) {
            EXPECT_EQ(primo, c.giri);
            EXPECT_EQ(secondo, 2u);
        }
    }
}

// A reverse-charge document of a seller new as supplier, as customer or as both, whose
// creation may read (a payment term, a price list, its payment's bank and branch), each
// case imported in a run and, as the reference, outside a run, where each new one is
// created on its own, from the same archives. In a run the document costs two round trips
// on the server kind when what the creations read came with the look-ups, a second
// payment's bank and branch too; a bank or branch to make, or a line whose code reads the
// transcodings, is the creation on its own or read by its due date. Either
// way the supplier, the customer, the three registrations, the due date, the bank archive
// and the log come out as the reference leaves them.
TEST_P(ImportUnVoloRC, NuovoVenditoreCheLegge) {
    struct Caso {
        const char* nome;
        bool fornitore, cliente;   // new as supplier, as customer
        const char* pagamento;
        const char* listino;
        const char* abi;
        const char* cab;
        const char* paese;
        const char* codiceRiga;    // a line's own account code, the transcoding on
        bool nelVolo;              // in the two round trips on the server kind
        const char* abi2 = nullptr;   // a second payment's own ABI and CAB
        const char* cab2 = nullptr;
    };
    const Caso casi[] = {
        {"fornitore e cliente", true, true, "", "", "", "", "IT", "", true},
        {"solo cliente", false, true, "", "", "", "", "IT", "", true},
        {"solo fornitore", true, false, "", "", "", "", "IT", "", true},
        {"tutto", true, true, "R30", "01", "03069", "01600", "IT", "", true},
        {"solo cliente, tutto", false, true, "R30", "01", "03069", "01600", "IT", "", true},
        {"solo fornitore, banca senza agenzia", true, false, "", "", "03069", "", "IT", "", true},
        {"banca estera", true, true, "", "", "03069", "01600", "DE", "", true},
        {"pagamento inesistente", true, true, "ZZZ", "", "", "", "IT", "", true},
        {"banca senza la sua riga", true, true, "", "", "05000", "", "IT", "", true},
        {"agenzia da creare", true, true, "", "", "03069", "09999", "IT", "", false},
        {"solo cliente, banca da creare", false, true, "R30", "", "01234", "05678", "IT", "", false},
        {"trascodifica con codici", true, true, "", "", "", "", "IT", "0701002", false},
        {"seconda banca diversa", true, true, "", "", "03069", "01600", "IT", "", true, "05000", "00100"},
        {"solo cliente, seconda banca diversa", false, true, "", "", "03069", "", "IT", "", true, "03069", "01600"},
        {"seconda banca da creare", false, true, "", "", "03069", "01600", "IT", "", false, "01234", "05678"},
    };
    if (vb::CLng(cn->Scalar("SELECT count(*) FROM [Nazioni] WHERE [Codice ISO] = 'DE'")) == 0)
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES "
                    "('DE', 'Germania', 'DE')");
    // The customers' codes far from the suppliers', so a row's code says which it is.
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva]) VALUES "
                "('500000', 'Cliente lontano', '09999999990')");
    int documento = 0, venditore = 0;
    // The case's document; the seller stored beforehand as what it is not new as.
    const auto fattura = [&](const Caso& c, QString& piva) {
        piva = PartitaIvaValida(QStringLiteral("0444444%1").arg(++venditore, 3, 10, QLatin1Char('0')));
        for (const auto& [nuovo, tabella, conto] :
             {std::tuple{c.fornitore, "Anagrafica Fornitori", "0401001"}, std::tuple{c.cliente, "Anagrafica Clienti", "0501001"}})
            if (!nuovo)
                cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                                           "[Codice Nazione], [SottocontoApparten]) VALUES (?, ?, ?, (SELECT "
                                           "min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = ?), ?)")
                                .arg(QLatin1String(tabella)),
                            {Variant(QStringLiteral("K%1").arg(venditore, 5, 10, QLatin1Char('0'))),
                             Variant(QStringLiteral("Venditore noto")), Variant(piva),
                             Variant(QLatin1String(c.paese)), Variant(QLatin1String(conto))});
        FatturaDiProva f = DocumentoRC(++documento, false, piva);
        f.paeseCedente = QLatin1String(c.paese);
        f.denominazioneCedente = QStringLiteral("Venditore ") + QLatin1String(c.nome);
        f.linee[0].contropartita = QLatin1String(c.codiceRiga);
        f.pagamenti[0].abi = QLatin1String(c.abi);
        f.pagamenti[0].cab = QLatin1String(c.cab);
        f.pagamenti[0].istituto = QStringLiteral("Banca Nuova Spa");
        if (*c.abi) f.pagamenti[0].iban = QStringLiteral("IT60X0542811101000000123456");
        if (c.abi2) {
            f.pagamenti.push_back(f.pagamenti[0]);
            f.pagamenti[0].importo = f.pagamenti[1].importo = QStringLiteral("500.00");
            f.pagamenti[1].scadenza = QStringLiteral("2019-05-31");
            f.pagamenti[1].abi = QLatin1String(c.abi2);
            f.pagamenti[1].cab = QLatin1String(c.cab2);
        }
        EXPECT_EQ(ErroriSchema(f.Xml(), false), "") << c.nome;
        return File(f);
    };
    const auto servizi = [&](const Caso& c, bool inCorsa) {
        ServiziImportRevChargeFE s = ServiziRC();
        if (!inCorsa) s.letture.reset();
        s.codicePagamentoTmp = QLatin1String(c.pagamento);
        s.listinoTmp = QLatin1String(c.listino);
        s.sottocontiControparteTmp = *c.codiceRiga != 0;
        return s;
    };
    // What a case leaves: the new supplier's and customer's columns, the three
    // registrations' rows, the due date (the codes as <F> and <C>), the bank archive.
    const auto lasciato = [&](const Caso& c, const QString& piva, int registrazione, int n) {
        const auto codice = [&](const char* tabella) {
            return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Codice Cliente] FROM [%1] WHERE [Partita Iva] = ?")
                                             .arg(QLatin1String(tabella)),
                                         {Variant(piva)}))
                .trimmed();
        };
        const QString fornitore = codice("Anagrafica Fornitori"), cliente = codice("Anagrafica Clienti");
        QStringList out{c.fornitore ? ControparteScritta(cn, QStringLiteral("Anagrafica Fornitori"), piva) : QString(),
                        c.cliente ? ControparteScritta(cn, QStringLiteral("Anagrafica Clienti"), piva) : QString()};
        for (int i = 0; i < 3; ++i) out << Righe(registrazione + i);
        AccodaRighe(out, QStringLiteral("SELECT [Data Scadenza], [Tipo di Effetto], [Codice Cliente], [Ragione Sociale], "
                                        "[Codice Banca], [Descrizione Banca], [Codice Agenzia], [Descrizione Agenzia], "
                                        "[Importo Scadenza], [NumeroRegistrazione] FROM [Scadenziario] WHERE "
                                        "[Numero Documento] = %1 ORDER BY [Data Scadenza]")
                             .arg(n));
        AccodaRighe(out, "SELECT [Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB] FROM "
                         "[Banche Clienti] ORDER BY [Codice Banca], [Codice Agenzia]");
        // The codes as whole numbers only, not the digits of an account that hold them.
        for (const auto& [cod, segno] : {std::pair{fornitore, "<F>"}, std::pair{cliente, "<C>"}}) {
            if (cod.isEmpty()) continue;
            const QRegularExpression comeCodice(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(cod));
            for (QString& r : out) r.replace(comeCodice, segno);
        }
        // The registration numbers too.
        const QRegularExpression costo(
            QStringLiteral("(?<![0-9])%1(?![0-9])").arg(registrazione + 2, 5, 10, QLatin1Char('0')));
        for (QString& r : out) r.replace(costo, "<R>");
        return out.join('\n');
    };
    std::vector<std::pair<QString, QStringList>> riferimenti;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString piva;
        ArchiviDellaCreazione(cn);
        LogImportFE log;
        const QString file = fattura(c, piva);
        const qint32 n = ImportaRCFile(importFE, servizi(c, false), file, log);
        ASSERT_GT(n, 0) << log.righe.join('|').toStdString();
        riferimenti.emplace_back(lasciato(c, piva, n, documento), SenzaNumeri(log.righe));
    }
    InizioElaborazione();
    {
        // The run's first document and new seller read what the run keeps.
        ArchiviDellaCreazione(cn);
        LogImportFE log;
        ASSERT_GT(ImportaRCFile(importFE, ServiziRC(), FatturaRC(++documento, false, "07777777770"), log), 0)
            << log.righe.join('|').toStdString();
    }
    for (size_t i = 0; i < std::size(casi); ++i) {
        const Caso& c = casi[i];
        SCOPED_TRACE(c.nome);
        QString piva;
        ArchiviDellaCreazione(cn);
        LogImportFE log;
        const QString file = fattura(c, piva);
        const quint64 prima = cn->GiriServer();
        const qint32 n = ImportaRCFile(importFE, servizi(c, true), file, log);
        const quint64 giri = cn->GiriServer() - prima;
        ASSERT_GT(n, 0) << log.righe.join('|').toStdString();
        EXPECT_EQ(lasciato(c, piva, n, documento).toStdString(), riferimenti[i].first.toStdString());
        EXPECT_EQ(SenzaNumeri(log.righe), riferimenti[i].second);
        if (isPostgres()) {
            if (c.nelVolo) EXPECT_EQ(giri, 2u);
            else EXPECT_GT(giri, 2u);
        }
    }
}

// What the three registrations stand on without a read, changed by another save between
// two documents of the run: the purchase protocol moved on, the sales series moved on,
// the same document registered, due dates of the next document stored. Each document
// after the change is refused by the server, made again on what is stored now, and comes
// out as the reads make it on the file kind.
TEST_P(ImportUnVoloRC, VariatiDaUnAltraPostazioneDuranteLaCorsa) {
    InizioElaborazione();
    const ServiziImportRevChargeFE s = ServiziRC();
    LogImportFE log;
    ASSERT_EQ(ImportaRCFile(importFE, s, FatturaRC(1), log), 1) << log.righe.join('|').toStdString();

    cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 40 WHERE [TipoRegistro] = '2' "
                "AND [NumeroRegistro] = '01'");
    log = LogImportFE();
    ASSERT_EQ(ImportaRCFile(importFE, s, FatturaRC(2), log), 4) << log.righe.join('|').toStdString();
    EXPECT_EQ(Tre(2), Attesa(4, 2, 41, 2));

    cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 70 WHERE [TipoRegistro] = '1' "
                "AND [NumeroRegistro] = '01' AND [SerieDocumento] = 'RC'");
    log = LogImportFE();
    ASSERT_EQ(ImportaRCFile(importFE, s, FatturaRC(3), log), 7) << log.righe.join('|').toStdString();
    EXPECT_EQ(Tre(3), Attesa(7, 3, 42, 71));

    ui.answer(vbNo);
    log = LogImportFE();
    EXPECT_EQ(ImportaRCFile(importFE, s, FatturaRC(1), log), 0);
    EXPECT_EQ(log.righe.value(0), "- Elaborazione annullata, esiste già la registrazione n. 00001 con i medesimi dati.");
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith("Attenzione esiste già la registrazione n. 00001"))
        << ui.lastMessage().prompt.toStdString();

    // Due dates of the fourth document stored before its registrations: linked to them.
    cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Progressivo Documento], [Tipo], [Codice Cliente], "
                "[Data Documento], [Numero Documento], [Serie], [Data Scadenza], [Importo Scadenza]) "
                "VALUES (90, 90, 'FO', '000001', ?, 4, '', ?, -1000)",
                {Variant(QDate(2019, 3, 27)), Variant(QDate(2019, 4, 30))});
    log = LogImportFE();
    ASSERT_EQ(ImportaRCFile(importFE, s, FatturaRC(4), log), 10) << log.righe.join('|').toStdString();
    EXPECT_TRUE(log.righe.contains("- Nello scadenzario sono state trovate delle scadenze associate a questo documento, si "
                                   "consiglia di verificarne la correttezza"))
        << log.righe.join('|').toStdString();
    EXPECT_EQ(Tre(4), Attesa(10, 4, 43, 72));
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 12);
}

// The sales series' last number a run's first reverse-charge document foresees from (read
// with its look-ups), moved by another workstation before its flight is sent: the server
// refuses the flight, and the document is made again reading, numbered after the moved one.
TEST_P(ImportUnVoloRC, SerieVenditeVariataDopoLeLetture) {
    if (!isPostgres()) GTEST_SKIP() << "file kind: the sales number is read under the write lock";
    {
        // The series' row, by a document outside a run.
        LogImportFE log;
        ASSERT_EQ(ImportaRCFile(importFE, ServiziRC(), FatturaRC(1), log), 1) << log.righe.join('|').toStdString();
    }
    InizioElaborazione();
    const ServiziImportRevChargeFE s = ServiziRC();
    const db::ConnectionPtr altra = db::Connection::OpenServer(serverParams());
    ASSERT_NE(altra, nullptr);
    ImportFattureXMLAccesso accesso(importFE);
    int variata = 0;
    accesso.PrimaDellaRiga([&](int riga) {
        if (riga == 1 && variata++ == 0)
            altra->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 70 WHERE [TipoRegistro] = '1' "
                           "AND [NumeroRegistro] = '01' AND [SerieDocumento] = 'RC'");
    });
    LogImportFE log;
    const quint64 prima = cn->GiriServer();
    EXPECT_EQ(ImportaRCFile(importFE, s, FatturaRC(2), log), 4) << log.righe.join('|').toStdString();
    const quint64 giri = cn->GiriServer() - prima;
    accesso.PrimaDellaRiga({});
    EXPECT_EQ(variata, 2) << "the registrations made again after the refusal";
    EXPECT_GT(giri, 3u) << "refused, then made again reading";
    EXPECT_EQ(Tre(2), Attesa(4, 2, 2, 71));
    // The next document foresees from what this one stored.
    log = LogImportFE();
    const quint64 dopo = cn->GiriServer();
    EXPECT_EQ(ImportaRCFile(importFE, s, FatturaRC(3), log), 7) << log.righe.join('|').toStdString();
    EXPECT_EQ(cn->GiriServer() - dopo, 2u);
    EXPECT_EQ(Tre(3), Attesa(7, 3, 3, 72));
}

// A setting the run read at its first document changed by another workstation before the
// next document's flight: the reverse-charge code's rate, the sales causal's register, the
// purchase causal's operativity, the currency's decimals, the standard reverse-charge
// code. The next document's three registrations carry the value stored now, as a run that
// read it from its start makes them (a later document of a run of its own), not what the
// first document was posted with.
TEST_P(ImportUnVoloRC, ImpostazioniVariateDaUnAltraPostazioneDuranteLaCorsa) {
    struct Caso {
        const char* nome;
        const char* varia;      // by the other workstation
        const char* ripristina;
    };
    const Caso casi[] = {
        {"aliquota", "UPDATE [Codici Iva] SET [Aliquota] = 10 WHERE [Codice IVA] = 'RC22'",
         "UPDATE [Codici Iva] SET [Aliquota] = 22 WHERE [Codice IVA] = 'RC22'"},
        {"registro della causale", "UPDATE [Causali Contabili] SET [RegistroIVAProposto] = '03' WHERE [CodiceCausale] = 'VR'",
         "UPDATE [Causali Contabili] SET [RegistroIVAProposto] = '01' WHERE [CodiceCausale] = 'VR'"},
        // The operativity the lines move the balances by comes with the causal's row the check holds.
        {"operatività della causale", "UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = 'AR'",
         "UPDATE [Causali Contabili] SET [OperativitaContabile] = '0' WHERE [CodiceCausale] = 'AR'"},
        {"decimali", "UPDATE [Valute] SET [Numero decimali valuta] = 0 WHERE [Codice Valuta] = ''",
         "UPDATE [Valute] SET [Numero decimali valuta] = 2 WHERE [Codice Valuta] = ''"},
        {"codice standard",
         "UPDATE [Riferimenti Standard] SET [Valore riferimento] = 'RC10' WHERE [Nome riferimento] = "
         "'Import documento FE - Codice IVA N6 R.C.'",
         "UPDATE [Riferimenti Standard] SET [Valore riferimento] = 'RC22' WHERE [Nome riferimento] = "
         "'Import documento FE - Codice IVA N6 R.C.'"},
    };
    cn->Execute("DELETE FROM [Valute] WHERE [Codice Valuta] = ''");
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Numero decimali valuta]) VALUES ('', 'Euro', 2)");
    const db::ConnectionPtr altra = isPostgres() ? db::Connection::OpenServer(serverParams()) : cn;
    // Amounts with cents, so the decimals show.
    const auto documento = [&](int n) {
        FatturaDiProva f = DocumentoRC(n);
        f.linee[0].prezzoTotale = f.riepiloghi[0].imponibile = f.totale = f.pagamenti[0].importo = "1000.45";
        EXPECT_EQ(ErroriSchema(f.Xml(), false), "");
        return File(f);
    };
    // The rows of the document's three registrations, without their numbers.
    const auto righe = [&](int n) {
        const qint32 acquisti = vb::CLng(cn->Scalar("SELECT min([NumeroRegistrazione]) FROM [Prima Nota] WHERE "
                                                    "[NumeroDocumento] = ? AND [CodiceCausale] = 'AR'",
                                                    {Variant(n)}));
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [CodiceCausale], [TipoRigaIvaNormale], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], "
                "[DareAvere], [ImportoMovimento], [ImportoInValuta], [Stringa10indicatori] FROM [Prima Nota] "
                "WHERE [NumeroRegistrazione] IN (?, ?, ?) "
                "ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo]",
                cn, db::LockType::ReadOnly,
                {Variant(QStringLiteral("%1").arg(acquisti, 5, 10, QLatin1Char('0'))),
                 Variant(QStringLiteral("%1").arg(acquisti + 1, 5, 10, QLatin1Char('0'))),
                 Variant(QStringLiteral("%1").arg(acquisti + 2, 5, 10, QLatin1Char('0')))});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campi;
            for (int i = 0; i < rs.FieldCount(); ++i) campi << vb::AsText(rs.Fields(i).Value()).trimmed();
            out << campi.join('|');
        }
        return out;
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        InizioElaborazione();
        const ServiziImportRevChargeFE s = ServiziRC();
        LogImportFE log;
        const int prima = ++n;
        ASSERT_NE(ImportaRCFile(importFE, s, documento(prima), log), 0) << log.righe.join('|').toStdString();
        altra->Execute(c.varia);
        const int dopo = ++n;
        log = LogImportFE();
        const quint64 giri = cn->GiriServer();
        ASSERT_NE(ImportaRCFile(importFE, s, documento(dopo), log), 0) << log.righe.join('|').toStdString();
        const quint64 giriDopo = cn->GiriServer() - giri;
        const QStringList logDopo = log.righe;
        // The same document in a run that read the change from its start.
        InizioElaborazione();
        const ServiziImportRevChargeFE nuova = ServiziRC();
        const int letto = ++n;
        log = LogImportFE();
        ImportaRCFile(importFE, nuova, documento(letto), log);
        const int giaLetto = ++n;
        log = LogImportFE();
        ASSERT_NE(ImportaRCFile(importFE, nuova, documento(giaLetto), log), 0) << log.righe.join('|').toStdString();
        EXPECT_NE(righe(prima), righe(giaLetto)) << "the change shows in the registrations";
        EXPECT_EQ(righe(dopo), righe(giaLetto)) << righe(dopo).join('\n').toStdString();
        // Made again, its lines written once.
        QStringList unaVolta = logDopo;
        EXPECT_EQ(unaVolta.removeDuplicates(), 0) << logDopo.join('|').toStdString();
        EXPECT_EQ(logDopo.size(), log.righe.size()) << logDopo.join('|').toStdString();
        // Refused once in its flight, then made again reading: more round trips for that document alone.
        if (isPostgres()) {
            EXPECT_GT(giriDopo, 2u);
        }
        cn->Execute(c.ripristina);
    }
}

// Two workstations import the same reverse-charge document, each in a run: the first holds
// its registrations open while the second imports; the second waits, finds them and meets
// the duplicate question (answered no). One set of three registrations, one due date. The
// document of a known seller, then of a seller neither supplier nor customer yet: the
// first creates both in its flight, under the seller's locks; the second finds them, one
// supplier and one customer.
TEST_P(ImportUnVoloRC, StessoDocumentoDaDuePostazioni) {
    InizioElaborazione();
    const ServiziImportRevChargeFE s = ServiziRC();
    {
        LogImportFE log;
        ASSERT_EQ(ImportaRCFile(importFE, s, FatturaRC(1), log), 1) << log.righe.join('|').toStdString();
    }
    for (const bool nuovo : {false, true}) {
        SCOPED_TRACE(nuovo ? "venditore nuovo" : "venditore noto");
        const int documento = nuovo ? 3 : 2, registrazione = nuovo ? 7 : 4;
        const QString piva = nuovo ? QStringLiteral("05555555555") : QString();
        const QString file = FatturaRC(documento, false, piva);
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        LogImportFE log;
        ASSERT_EQ(ImportaRCFile(importFE, s, file, log), registrazione) << log.righe.join('|').toStdString();
        SecondaPostazione b(*this, "ImportaRCInUnaCorsa", {file}, &ui, {vbNo});
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), "0") << b.Messaggi().join('|').toStdString();
        EXPECT_TRUE(b.Messaggi().contains(QStringLiteral("Attenzione esiste già la registrazione n. %1 con i medesimi "
                                                         "dati, si desidera proseguire ugualmente?")
                                              .arg(registrazione, 5, 10, QLatin1Char('0'))))
            << b.Messaggi().join('|').toStdString();
        EXPECT_EQ(Tre(documento), Attesa(registrazione, documento, documento, documento));
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 3 * documento);
        if (nuovo) {
            EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
            EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
        }
    }
}

// A reverse-charge document's flight under each fault of its COMMIT, met at the run's
// second document: an answer held is the document registered; a COMMIT held or a backend
// ended before it arrived is none of its three registrations stored, the cause in the
// log, and the run's next document registered after it. Imported again, each document has
// its three registrations once, with its own protocol, sales number and due date.
TEST_P(ImportUnVoloRC, UnVoloPerDocumentoSottoOgniGuastoDelCommit) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    // Each fault met by a document of a known seller, then of one neither supplier nor
    // customer yet, created in the document's flight.
    for (const bool nuovo : {false, true})
    for (const CasoGuastoCommit& c : CasiGuastoCommit()) {
        SCOPED_TRACE(c.nome);
        SCOPED_TRACE(nuovo ? "venditore nuovo" : "venditore noto");
        for (const char* t : {"Prima Nota", "Scadenziario", "Saldi Piano Dei Conti", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        cn->Execute("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] <> '000001'");
        const QString piva = nuovo ? QStringLiteral("05555555555") : QString();
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] IN ('1', '2')");
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        const db::ConnectionPtr via = postazione.cn;
        clsPrimaNota pn2;
        ServiziImportProva servizi;
        servizi.Collega(via, pn2);
        servizi.InizioElaborazione();
        clsCodiciIva codici;
        codici.cn = via;
        const ServiziImportRevChargeFE s = ServiziRC(servizi.Servizi(pn2), codici);
        const QString file[] = {FatturaRC(1), FatturaRC(2, false, piva), FatturaRC(3)};
        LogImportFE log;
        ASSERT_EQ(ImportaRCFile(servizi.importFE, s, file[0], log), 1) << log.righe.join('|').toStdString();

        postazione.Arma(c, *cn, ui);
        log = LogImportFE();
        const qint32 secondo = ImportaRCFile(servizi.importFE, s, file[1], log);
        ui.annullaAttesa = false;
        ui.duranteAttesa = nullptr;
        EXPECT_TRUE(staffetta.Visto());
        EXPECT_EQ(via->TransactionLevel(), 0);
        staffetta.Rilascia();
        postazione.Finito(*cn);
        if (c.atteso == db::EsitoSalvataggio::Salvato) {
            EXPECT_EQ(secondo, 4) << log.righe.join('|').toStdString();
        } else {
            EXPECT_EQ(secondo, 0);
            EXPECT_TRUE(log.righe.value(0).startsWith("- Errore durante la registrazione della fattura n. 2: "))
                << log.righe.join('|').toStdString();
            EXPECT_EQ(Tre(2), "<none>");
            EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [Numero Documento] = 2"), 0);
            if (nuovo) {
                EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 0);
                EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti] WHERE [Partita Iva] = ?", {Variant(piva)}), 0);
            }
        }
        log = LogImportFE();
        EXPECT_GT(ImportaRCFile(servizi.importFE, s, file[2], log), 0) << log.righe.join('|').toStdString();
        if (c.atteso != db::EsitoSalvataggio::Salvato) {
            log = LogImportFE();
            EXPECT_GT(ImportaRCFile(servizi.importFE, s, file[1], log), 0) << log.righe.join('|').toStdString();
        }
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 9);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroDiProtocollo]) FROM [Prima Nota] WHERE [CodiceCausale] = 'AR'"), 3);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroDocumento]) FROM [Prima Nota] WHERE [CodiceCausale] = 'VR'"), 3);
        EXPECT_EQ(Conta("SELECT max([NumeroUltimoDoc]) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '1'"), 3);
        EXPECT_EQ(Conta("SELECT max([NumeroUltimoDoc]) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'"), 3);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 3);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti]"), nuovo ? 2 : 1);
        if (nuovo) {
            EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
            EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
        }
    }
}

RAVO_BOTH_KINDS(ImportUnVoloRC);

} // namespace import_un_volo
