// An invoice of a known supplier or of a new seller in two round trips on the server
// kind: the seller's look-ups, then the registration in one flight, what it stands on
// checked by the server with the writes (the document not registered yet, no due dates
// of it, the purchase register's last protocol as the run stored it). A check refused by
// what another workstation stored meanwhile makes the registration again reading, with
// the same result the reads give on the file kind; under each fault of its COMMIT an
// invoice is registered once, never twice. The reverse-charge document's in
// test_import_un_volo_rc.cpp.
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

// Another workstation's import of one file in a run of its own: the registration's
// number, 0 when none.
RAVO_SECONDA_POSTAZIONE(ImportaInUnaCorsa) {
    modFWRavo::Decimali_importi = 2;
    clsPrimaNota pn;
    ServiziImportProva servizi;
    servizi.Collega(cn, pn);
    servizi.InizioElaborazione();
    ServiziImportFE s = servizi.Servizi(pn);
    // The new supplier's payment term and price list, as the first workstation's.
    s.codicePagamentoTmp = argomenti.value(1);
    s.listinoTmp = argomenti.value(2);
    LogImportFE log;
    qint32 numero = 0;
    // "S": a simplified document.
    const bool importata =
        argomenti.value(3) == QLatin1String("S")
            ? servizi.importFE.ImportFatturaPRSPrimaNota(nullptr, argomenti.value(0), QString(), s, log, numero, Variant("PC2"), 8)
            : servizi.importFE.ImportFatturaPAPRPrimaNota(nullptr, argomenti.value(0), QString(), s, log, numero, Variant("PC2"), 8);
    return QString::number(importata ? numero : 0);
}

// The terms a simplified document's two due dates come from: two bank receipts at 30 and
// 60 days from the document.
void TerminiInDueRate(const db::ConnectionPtr& cn) {
    cn->Execute("DELETE FROM [Pagamenti] WHERE [Codice Pagamento] = 'T2'");
    cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], [Numero Rate], "
                "[Numero Giorni Inizio Scadenza], [Numero Giorni Inizio Scadenza 2], [Flag Inizio Scadenza], "
                "[Flag prima rata]) VALUES ('T2', 'Due rate', 'RB', 2, 30, 60, 'DF', 'NO')");
}

class ImportUnVolo : public ImportDb {
protected:
    // Invoice <n> (no series) with two due dates, of the fixture's supplier or, with
    // partitaIva, of a seller not yet a supplier.
    // With conBanca its payments name the bank and branch of ArchiviDellaCreazione.
    QString Fattura(int n, const QString& partitaIva = QString(), bool conBanca = false) {
        FatturaDiProva f;
        f.numero = QString::number(n);
        if (semplificate) {
            // The same total in one line; its due dates from the supplier's terms.
            f.semplificata = true;
            f.tipo = QStringLiteral("TD07");
            f.lineeSemplificate = {LineaSemplificataFE{}};
            if (!partitaIva.isEmpty()) {
                f.pivaCedente = partitaIva;
                f.denominazioneCedente = QStringLiteral("Venditore ") + partitaIva;
            }
            EXPECT_EQ(ErroriSchema(f.Xml(), true), "");
            return File(f);
        }
        if (!partitaIva.isEmpty()) {
            f.pivaCedente = partitaIva;
            f.denominazioneCedente = QStringLiteral("Venditore ") + partitaIva;
        }
        f.pagamenti = {PagamentoFE{}, PagamentoFE{}};
        f.pagamenti[0].importo = f.pagamenti[1].importo = QStringLiteral("61.00");
        f.pagamenti[1].scadenza = QStringLiteral("2019-05-31");
        if (conBanca)
            for (PagamentoFE& p : f.pagamenti) {
                p.abi = QStringLiteral("03069");
                p.cab = QStringLiteral("01600");
            }
        EXPECT_EQ(ErroriSchema(f.Xml(), false), "");
        return File(f);
    }
    // A run's services whose new suppliers take the payment term and the price list of
    // ArchiviDellaCreazione (conLetture), or neither.
    static ServiziImportFE ConLetture(ServiziImportFE s, bool conLetture) {
        if (conLetture) {
            s.codicePagamentoTmp = QStringLiteral("R30");
            s.listinoTmp = QStringLiteral("01");
        }
        return s;
    }
    // Imports the file in the run s: the registration's number, 0 when none.
    qint32 ImportaFile(clsImportFattureXML& x, ServiziImportFE s, const QString& file, LogImportFE& log) {
        qint32 numero = 0;
        const bool importata = semplificate
                                   ? x.ImportFatturaPRSPrimaNota(nullptr, file, QString(), s, log, numero, Variant("PC1"), 7)
                                   : x.ImportFatturaPAPRPrimaNota(nullptr, file, QString(), s, log, numero, Variant("PC1"), 7);
        return importata ? numero : 0;
    }
    // The invoices Fattura writes are simplified ones.
    bool semplificate = false;
    // The supplier of that VAT number as stored, every column but its code, number and name.
    QString FornitoreScritto(const QString& partitaIva) {
        return ControparteScritta(cn, QStringLiteral("Anagrafica Fornitori"), partitaIva);
    }
    // The registrations of document <n>: "registration/protocol/due dates" each.
    QStringList Registrazioni(int documento) {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT DISTINCT [NumeroRegistrazione], [NumeroDiProtocollo] FROM [Prima Nota] WHERE [NumeroDocumento] = ? "
                "ORDER BY [NumeroRegistrazione]",
                cn, db::LockType::ReadOnly, {Variant(documento)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString numero = vb::AsText(rs.Fields(0).Value()).trimmed();
            out << QStringLiteral("%1/%2/%3")
                       .arg(numero, vb::AsText(rs.Fields(1).Value()))
                       .arg(Conta("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = ?", {Variant(numero)}));
        }
        return out;
    }
};

// A run of three invoices and one of six, after one that made the connection's own first
// reads; one invoice in three from a seller not yet a supplier. The three more cost two
// round trips each, a new seller's as a known one's (the run's first registration reads
// the register and the journal's number once, its first new seller the run's list of
// the numbers not written clean). Each invoice is registered with the next registration
// and protocol number and its two due dates, on both kinds alike, and a supplier created
// in the registration's flight is the row a creation on its own (outside a run) writes.
TEST_P(ImportUnVolo, DueGiriPerFattura) {
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    int documento = 0;
    {
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, Servizi(), Fattura(++documento, "07777777770"), log), 1)
            << log.righe.join('|').toStdString();
    }
    const auto corsa = [&](int quante) {
        InizioElaborazione();
        const ServiziImportFE s = Servizi();
        QStringList file;
        for (int i = 0; i < quante; ++i) {
            ++documento;
            file << Fattura(documento, i % 3 == 2 ? QStringLiteral("0888888%1").arg(documento, 4, 10, QLatin1Char('0'))
                                                  : QString());
        }
        const quint64 prima = cn->GiriServer();
        for (const QString& f : file) {
            LogImportFE log;
            EXPECT_GT(ImportaFile(importFE, s, f, log), 0) << log.righe.join('|').toStdString();
        }
        return cn->GiriServer() - prima;
    };
    corsa(3);
    const quint64 tre = corsa(3);
    const quint64 sei = corsa(6);
    for (int n = 1; n <= documento; ++n)
        EXPECT_EQ(Registrazioni(n), QStringList{QStringLiteral("%1/%2/2").arg(n, 5, 10, QLatin1Char('0')).arg(n)}) << n;
    EXPECT_EQ(Conta("SELECT max([NumeroUltimoDoc]) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'"),
              documento);
    const QString proprio = FornitoreScritto("07777777770");
    EXPECT_NE(proprio, "<none>");
    for (int n : {4, 7, 10, 13}) {
        const QString piva = QStringLiteral("0888888%1").arg(n, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(FornitoreScritto(piva), proprio) << piva.toStdString();
    }
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori]"), 6);
    if (isPostgres()) {
        // What a run reads once comes in one round trip at its first file.
        EXPECT_EQ(tre, 3u * 2u + 1u);
        EXPECT_EQ(sei, 6u * 2u + 1u);
    }
}

// What a run reads once, read in one round trip at its first file, is what the reads one
// at a time give, whatever the stored rows hold: no company row, a VAT number Null or with
// blanks, a causal missing or with its kind, register type or proposed register Null or
// odd, a setting Null, the account currency with its own row or with its decimals Null;
// so for the causals a reverse-charge file reads with their registers, with the
// customers' list.
TEST_P(ImportUnVolo, LettureDellaCorsaInUnGiro) {
    const struct {
        const char* nome;
        std::vector<const char*> sql;
    } casi[] = {
        {"come la prepara la prova", {}},
        {"senza riga dell'azienda", {"DELETE FROM [Tabella Azienda]"}},
        {"partita IVA Null", {"UPDATE [Tabella Azienda] SET [Partita Iva] = NULL"}},
        {"partita IVA tra spazi", {"UPDATE [Tabella Azienda] SET [Partita Iva] = ' 09876543210 '"}},
        {"registro proposto tra spazi", {"UPDATE [Causali Contabili] SET [RegistroIVAProposto] = ' 02 ' WHERE "
                                         "[CodiceCausale] = 'NA'"}},
        {"registro proposto 00", {"UPDATE [Causali Contabili] SET [RegistroIVAProposto] = '00' WHERE [CodiceCausale] = 'FP'"}},
        {"registro proposto Null",
         {"UPDATE [Causali Contabili] SET [RegistroIVAProposto] = NULL WHERE [CodiceCausale] = 'FA'"}},
        {"tipo registro Null", {"UPDATE [Causali Contabili] SET [TipoRegistroIva] = NULL WHERE [CodiceCausale] = 'FA'"}},
        {"causale mancante", {"DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = 'NA'"}},
        {"tipo causale Null", {"UPDATE [Causali Contabili] SET [TipoCausale] = NULL WHERE [CodiceCausale] = 'FA'"}},
        {"impostazione Null",
         {"UPDATE [Riferimenti Standard] SET [Valore riferimento] = NULL WHERE [Nome riferimento] = "
          "'Import documento FE - Codice IVA 1'"}},
        {"valuta dei conti a tre decimali",
         {"INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Numero decimali valuta]) VALUES ('', 'Conti', 3)"}},
        {"valuta dei conti senza decimali", {"UPDATE [Valute] SET [Numero decimali valuta] = NULL WHERE [Codice Valuta] = ''"}},
    };
    ImportFattureXMLAccesso x(importFE);
    const QStringList causali{"FA", "NA", "FP"};
    const auto letto = [&](const ServiziImportFE& s, bool conRegistri) {
        QStringList v;
        v << x.PartitaIvaAzienda(s) << QString::number(x.DecimaliValuta(s));
        for (const QString& causale : causali) {
            v << x.TipoCausale(s, causale);
            if (conRegistri) v << x.TipoRegistroCausale(s, causale) << x.RegistroPropostoCausale(s, causale);
        }
        const CodiciStandardFE c = x.CodiciStandard(s);
        for (const char* k : {"Aliquota 1", "Codice IVA 1", "Aliquota 2", "Codice IVA 2", "Codice IVA N2.2"})
            v << c.Valore(QLatin1String(k));
        return v.join('|');
    };
    // The tables met a first time are described then: not counted below.
    InizioElaborazione();
    x.LeggiCorsaInUnGiro(Servizi(), causali, true);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* sql : c.sql) cn->Execute(QLatin1String(sql));
        // The ordinary run's reads, then a reverse-charge file's.
        for (const bool conRegistri : {false, true}) {
            SCOPED_TRACE(conRegistri ? "con i registri" : "ordinaria");
            ServiziImportFE unaAllaVolta = Servizi();
            unaAllaVolta.letture.reset();
            unaAllaVolta.avar_CausaleFattureAcqProf = "FP";
            InizioElaborazione();
            ServiziImportFE s = Servizi();
            s.avar_CausaleFattureAcqProf = "FP";
            const quint64 prima = cn->GiriServer();
            x.LeggiCorsaInUnGiro(s, conRegistri ? causali : QStringList(), conRegistri);
            if (isPostgres()) {
                EXPECT_EQ(cn->GiriServer() - prima, 1u);
                EXPECT_TRUE(s.letture->pivaAzienda && s.letture->codici && s.letture->decimali);
                for (const QString& causale : causali) {
                    EXPECT_TRUE(s.letture->tipiCausale.contains(causale)) << causale.toStdString();
                    EXPECT_EQ(s.letture->tipiRegistroCausale.contains(causale), conRegistri) << causale.toStdString();
                    EXPECT_EQ(s.letture->registriProposti.contains(causale), conRegistri) << causale.toStdString();
                }
                EXPECT_EQ(s.letture->numeriNonPuliti.contains("Anagrafica Clienti|Partita Iva"), conRegistri);
                EXPECT_EQ(s.letture->primaTransazione.contains("Anagrafica Clienti"), conRegistri);
            }
            const QString inUnGiro = letto(s, conRegistri);
            if (isPostgres()) {
                EXPECT_EQ(cn->GiriServer() - prima, 1u) << "nothing read again";
            }
            EXPECT_EQ(inUnGiro.toStdString(), letto(unaAllaVolta, conRegistri).toStdString());
            EXPECT_EQ(cn->TransactionLevel(), 0);
        }
    }
}

// The purchase register as a run finds it at its start (no row, a row at 0 without a
// date, a row with a protocol and a later date, one with a protocol but no date), or moved
// after the run's reads together with a registration stored meanwhile: the run's first
// invoice takes the protocol and registration number the reads give, and the posting date
// of the register's last protocol; on the server kind in the two round trips of any
// invoice after the run's reads, unless the register's row cannot be foreseen or moved.
TEST_P(ImportUnVolo, RegistroAllInizioDellaCorsa) {
    const struct {
        const char* nome;
        const char* riga;   // the register's row, none when null
        bool spostato;      // moved after the run's reads
        qint32 protocollo;
        const char* data;   // the registration's date
        quint64 giri;       // after the run's reads
    } casi[] = {
        {"senza riga", nullptr, false, 1, "27/03/2019", 2},
        {"a zero senza data", "0, NULL", false, 1, "27/03/2019", 2},
        {"protocollo 5 del 10/04/2019", "5, '2019-04-10'", false, 6, "10/04/2019", 2},
        {"protocollo 7 senza data", "7, NULL", false, 8, "27/03/2019", 3},
        {"spostato dopo le letture", "5, '2019-03-01'", true, 41, "27/03/2019", 0},
    };
    // A journal that holds a registration (its next number is foreseen), made by the
    // connection's first import (the tables met a first time described then).
    int documento = 0;
    {
        InizioElaborazione();
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, Servizi(), Fattura(++documento), log), 1) << log.righe.join('|').toStdString();
    }
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
        if (c.riga)
            cn->Execute(QStringLiteral("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                                       "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], "
                                       "[NumeroUltimoDocBollato]) VALUES ('2', '', '01', '000', '', %1, 0)")
                            .arg(QLatin1String(c.riga)));
        const QString file = Fattura(++documento);
        const qint32 ultima = Conta("SELECT coalesce(max(CAST([NumeroRegistrazione] AS INTEGER)), 0) FROM [Prima Nota]");
        InizioElaborazione();
        const ServiziImportFE s = Servizi();
        ImportFattureXMLAccesso(importFE).LeggiCorsaInUnGiro(s);
        qint32 attesa = ultima + 1;
        if (c.spostato) {
            cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 40 WHERE [TipoRegistro] = '2'");
            cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                                       "[NumRigaAVideo], [DareAvere]) VALUES ('%1', '', 1, 'D')")
                            .arg(ultima + 5, 5, 10, QLatin1Char('0')));
            attesa = ultima + 6;
        }
        const quint64 prima = cn->GiriServer();
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, s, file, log), attesa) << log.righe.join('|').toStdString();
        if (isPostgres() && c.giri) {
            EXPECT_EQ(cn->GiriServer() - prima, c.giri);
        }
        EXPECT_EQ(Registrazioni(documento),
                  QStringList{QStringLiteral("%1/%2/2").arg(attesa, 5, 10, QLatin1Char('0')).arg(c.protocollo)});
        EXPECT_EQ(vb::CDate(Leggi(QStringLiteral("SELECT [DataRegistrazione] FROM [Prima Nota] WHERE [NumeroDocumento] = ? "
                                                 "LIMIT 1"),
                                  {Variant(documento)}))
                      .date()
                      .toString(QStringLiteral("dd/MM/yyyy")),
                  QLatin1String(c.data));
    }
}

// A new seller whose creation reads (a payment term, a price list, the bank and branch of
// its payment's ABI and CAB, the transcoding on), each case imported in a run and, as the
// reference, by a creation on its own outside a run, from the same archives. In a run the
// invoice costs the two round trips of a known supplier's on the server kind when its
// reads came with the look-ups, the bank and branch of a second payment other than the
// first's too; a bank or branch to make, or a line whose code reads the transcodings, is
// the creation on its own. Either way the supplier, its registration, its due dates and
// the bank archive come out as the reference leaves them.
TEST_P(ImportUnVolo, NuovoVenditoreCheLegge) {
    struct Caso {
        const char* nome;
        const char* pagamento;
        const char* listino;
        const char* abi;
        const char* cab;
        const char* paese;
        bool trascodifica;       // the transcoding on
        const char* codiceRiga;  // a line's own account code
        bool nelVolo;            // in the two round trips on the server kind
        bool noto = false;       // from the fixture's supplier: only its payment's bank is read
        const char* abi2 = nullptr;   // the second payment's own ABI and CAB
        const char* cab2 = nullptr;
    };
    const Caso casi[] = {
        {"pagamento", "R30", "", "", "", "IT", false, "", true},
        {"listino", "", "01", "", "", "IT", false, "", true},
        {"banca e agenzia", "", "", "03069", "01600", "IT", false, "", true},
        {"banca senza agenzia", "", "", "03069", "", "IT", false, "", true},
        {"tutto", "R30", "01", "03069", "01600", "IT", true, "", true},
        {"banca estera", "", "", "03069", "01600", "DE", false, "", true},
        {"trascodifica senza codici", "", "", "", "", "IT", true, "", true},
        {"agenzia da creare", "", "", "03069", "09999", "IT", false, "", false},
        {"banca da creare", "R30", "", "01234", "05678", "IT", false, "", false},
        {"pagamento inesistente", "ZZZ", "", "", "", "IT", false, "", true},
        {"banca senza la sua riga", "", "", "05000", "", "IT", false, "", true},
        {"trascodifica con codici", "", "", "", "", "IT", true, "0701002", false},
        {"fornitore noto, banca e agenzia", "", "", "03069", "01600", "IT", false, "", true, true},
        {"fornitore noto, banca senza agenzia", "", "", "03069", "", "IT", false, "", true, true},
        {"fornitore noto, agenzia da creare", "", "", "03069", "09999", "IT", false, "", false, true},
        {"seconda banca diversa", "", "", "03069", "01600", "IT", false, "", true, false, "05000", "00100"},
        {"seconda banca, la prima senza", "R30", "", "", "", "IT", false, "", true, false, "03069", "01600"},
        {"fornitore noto, seconda banca diversa", "", "", "03069", "", "IT", false, "", true, true, "05000", "00100"},
        {"fornitore noto, seconda banca senza agenzia", "", "", "03069", "01600", "IT", false, "", true, true, "03069", ""},
        {"seconda agenzia da creare", "", "", "03069", "01600", "IT", false, "", false, false, "03069", "09999"},
        {"fornitore noto, seconda banca da creare", "", "", "03069", "01600", "IT", false, "", false, true, "01234", "05678"},
    };
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    if (vb::CLng(cn->Scalar("SELECT count(*) FROM [Nazioni] WHERE [Codice ISO] = 'DE'")) == 0)
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES "
                    "('DE', 'Germania', 'DE')");
    int documento = 0, venditore = 0;
    const auto fattura = [&](const Caso& c, QString& piva) {
        FatturaDiProva f;
        f.numero = QString::number(++documento);
        // A sound number each, so no case's log warns of its check digit.
        piva = QStringLiteral("0333333%1").arg(++venditore, 3, 10, QLatin1Char('0'));
        int somma = 0;
        for (int i = 0; i < 10; ++i) {
            const int cifra = piva[i].digitValue() * (i % 2 ? 2 : 1);
            somma += cifra > 9 ? cifra - 9 : cifra;
        }
        piva += QString::number((10 - somma % 10) % 10);
        if (c.noto) piva = QStringLiteral("01234567890");
        f.paeseCedente = QLatin1String(c.paese);
        f.pivaCedente = piva;
        if (!c.noto) f.denominazioneCedente = QStringLiteral("Venditore ") + QLatin1String(c.nome);
        f.linee[0].contropartita = QLatin1String(c.codiceRiga);
        f.pagamenti = {PagamentoFE{}, PagamentoFE{}};
        f.pagamenti[0].importo = f.pagamenti[1].importo = QStringLiteral("61.00");
        f.pagamenti[1].scadenza = QStringLiteral("2019-05-31");
        for (PagamentoFE& p : f.pagamenti) {
            p.abi = QLatin1String(c.abi);
            p.cab = QLatin1String(c.cab);
            p.istituto = QStringLiteral("Banca Nuova Spa");
            if (*c.abi) p.iban = QStringLiteral("IT60X0542811101000000123456");
        }
        if (c.abi2) {
            f.pagamenti[1].abi = QLatin1String(c.abi2);
            f.pagamenti[1].cab = QLatin1String(c.cab2);
        }
        EXPECT_EQ(ErroriSchema(f.Xml(), false), "") << c.nome;
        return File(f);
    };
    const auto servizi = [&](const Caso& c, bool inCorsa) {
        ServiziImportFE s = Servizi();
        if (!inCorsa) s.letture.reset();
        s.codicePagamentoTmp = QLatin1String(c.pagamento);
        s.listinoTmp = QLatin1String(c.listino);
        s.sottocontiControparteTmp = c.trascodifica;
        return s;
    };
    // What a case leaves: the supplier's columns, the registration's rows and due dates
    // (the supplier's code as <F>), the bank archive.
    const auto lasciato = [&](const QString& piva, int registrazione, int n, bool noto) {
        const QString codice = vb::AsText(cn->Scalar("SELECT [Codice Cliente] FROM [Anagrafica Fornitori] WHERE "
                                                     "[Partita Iva] = ?",
                                                     {Variant(piva)}))
                                   .trimmed();
        // A known supplier's row moves with each registration (its balance): not compared.
        QStringList out{noto ? QString() : FornitoreScritto(piva)};
        out << Righe(registrazione);
        AccodaRighe(out, QStringLiteral("SELECT [Data Scadenza], [Tipo di Effetto], [Codice Cliente], [Ragione Sociale], "
                                        "[Codice Banca], [Descrizione Banca], [Codice Agenzia], [Descrizione Agenzia], "
                                        "[Importo Scadenza] FROM [Scadenziario] WHERE [Numero Documento] = %1 ORDER BY "
                                        "[Data Scadenza]")
                             .arg(n));
        AccodaRighe(out, "SELECT [Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB] FROM "
                         "[Banche Clienti] ORDER BY [Codice Banca], [Codice Agenzia]");
        // The code as a whole number only, not the digits of an account that hold it.
        const QRegularExpression comeCodice(QStringLiteral("(?<![0-9])%1(?![0-9])").arg(codice));
        for (QString& r : out) r.replace(comeCodice, "<F>");
        return out.join('\n');
    };
    // The references first, so the run's registrations follow one another.
    std::vector<std::pair<QString, QStringList>> riferimenti;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString piva;
        ArchiviDellaCreazione(cn);
        LogImportFE log;
        const qint32 n = ImportaFile(importFE, servizi(c, false), fattura(c, piva), log);
        ASSERT_GT(n, 0) << log.righe.join('|').toStdString();
        riferimenti.emplace_back(lasciato(piva, n, documento, c.noto), SenzaNumeri(log.righe));
    }
    InizioElaborazione();
    {
        // The run's first registration and new seller read what the run keeps.
        LogImportFE log;
        ASSERT_GT(ImportaFile(importFE, Servizi(), Fattura(++documento, "07777777770"), log), 0)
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
        const qint32 n = ImportaFile(importFE, servizi(c, true), file, log);
        const quint64 giri = cn->GiriServer() - prima;
        ASSERT_GT(n, 0) << log.righe.join('|').toStdString();
        EXPECT_EQ(lasciato(piva, n, documento, c.noto).toStdString(), riferimenti[i].first.toStdString());
        EXPECT_EQ(SenzaNumeri(log.righe), riferimenti[i].second);
        if (isPostgres()) {
            if (c.nelVolo) EXPECT_EQ(giri, 2u);
            else EXPECT_GT(giri, 2u);
        }
    }
}

// A second payment's bank, read with the look-ups, changed by another workstation before
// the registration's flight: the server refuses it, and the invoice made again reading
// gives its due date the branch as stored now; the first due date keeps its own. One
// registration, two due dates.
TEST_P(ImportUnVolo, SecondaBancaVariataDaUnAltraPostazione) {
    if (!isPostgres()) GTEST_SKIP() << "file kind: the due dates read their banks under the write lock";
    ArchiviDellaCreazione(cn);
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    InizioElaborazione();
    const ServiziImportFE s = Servizi();
    {
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, s, Fattura(1), log), 1) << log.righe.join('|').toStdString();
    }
    FatturaDiProva f;
    f.numero = QStringLiteral("2");
    f.pagamenti = {PagamentoFE{}, PagamentoFE{}};
    f.pagamenti[0].importo = f.pagamenti[1].importo = QStringLiteral("61.00");
    f.pagamenti[1].scadenza = QStringLiteral("2019-05-31");
    f.pagamenti[0].abi = QStringLiteral("03069");
    f.pagamenti[0].cab = QStringLiteral("01600");
    f.pagamenti[1].abi = QStringLiteral("05000");
    f.pagamenti[1].cab = QStringLiteral("00100");
    ASSERT_EQ(ErroriSchema(f.Xml(), false), "");
    const QString file = File(f);
    const db::ConnectionPtr altra = db::Connection::OpenServer(serverParams());
    ASSERT_NE(altra, nullptr);
    ImportFattureXMLAccesso accesso(importFE);
    int variata = 0;
    accesso.PrimaDellaRiga([&](int riga) {
        if (riga == 1 && variata++ == 0)
            altra->Execute("UPDATE [Banche Clienti] SET [Descrizione] = 'Agenzia Cinque bis' WHERE [Codice Banca] = "
                           "'B5' AND [Codice Agenzia] = 'A5'");
    });
    LogImportFE log;
    const quint64 prima = cn->GiriServer();
    EXPECT_EQ(ImportaFile(importFE, s, file, log), 2) << log.righe.join('|').toStdString();
    const quint64 giri = cn->GiriServer() - prima;
    accesso.PrimaDellaRiga({});
    EXPECT_EQ(variata, 2) << "the registration made again after the refusal";
    EXPECT_GT(giri, 2u) << "refused, then made again reading";
    QStringList scadenze;
    AccodaRighe(scadenze, "SELECT [Codice Banca], [Descrizione Banca], [Codice Agenzia], [Descrizione Agenzia] FROM "
                          "[Scadenziario] WHERE [Numero Documento] = 2 ORDER BY [Data Scadenza]");
    EXPECT_EQ(scadenze, QStringList({"B1|Banca Uno|A1|Agenzia Uno", "B5||A5|Agenzia Cinque bis"}))
        << scadenze.join('\n').toStdString();
    EXPECT_EQ(Registrazioni(2), QStringList{"00002/2/2"});
}

// What a registration of the run stands on without a read, changed by another save
// between two invoices of the run: the register's protocol moved on, the same document
// registered, due dates of the next document stored, a registration stored. Each invoice after the change is
// refused by the server, made again on what is stored now, and comes out as the reads
// make it on the file kind: the next protocol after the moved one, the duplicate
// question (answered no: nothing stored), the stored due dates linked instead of new ones,
// a new seller's supplier and registration after a registration stored meanwhile.
TEST_P(ImportUnVolo, VariatiDaUnAltraPostazioneDuranteLaCorsa) {
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    InizioElaborazione();
    const ServiziImportFE s = Servizi();
    const QString primo = Fattura(1), secondo = Fattura(2), terzo = Fattura(3);
    LogImportFE log;
    ASSERT_EQ(ImportaFile(importFE, s, primo, log), 1) << log.righe.join('|').toStdString();

    cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = 40 WHERE [TipoRegistro] = '2' "
                "AND [NumeroRegistro] = '01'");
    ASSERT_EQ(ImportaFile(importFE, s, secondo, log), 2) << log.righe.join('|').toStdString();
    EXPECT_EQ(Registrazioni(2), QStringList{"00002/41/2"});

    ui.answer(vbNo);
    log = LogImportFE();
    EXPECT_EQ(ImportaFile(importFE, s, primo, log), 0);
    EXPECT_EQ(log.righe.value(0), "- Elaborazione annullata, esiste già la registrazione n. 00001 con i medesimi dati.");
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith("Attenzione esiste già la registrazione n. 00001"))
        << ui.lastMessage().prompt.toStdString();
    EXPECT_EQ(Registrazioni(1), QStringList{"00001/1/2"});

    // Due dates of the third document stored before its registration: linked to it.
    cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Progressivo Documento], [Tipo], [Codice Cliente], "
                "[Data Documento], [Numero Documento], [Serie], [Data Scadenza], [Importo Scadenza]) "
                "VALUES (90, 90, 'FO', '000001', ?, 3, '', ?, -122)",
                {Variant(QDate(2019, 3, 27)), Variant(QDate(2019, 4, 30))});
    log = LogImportFE();
    ASSERT_EQ(ImportaFile(importFE, s, terzo, log), 3) << log.righe.join('|').toStdString();
    EXPECT_TRUE(log.righe.contains("- Nello scadenzario sono state trovate delle scadenze associate a questo documento, si "
                                   "consiglia di verificarne la correttezza"))
        << log.righe.join('|').toStdString();
    EXPECT_EQ(Registrazioni(3), QStringList{"00003/42/1"});

    // A registration stored meanwhile, then a seller not yet a supplier: its supplier and
    // registration after it, the supplier once.
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) "
                "VALUES ('00060', '', 1, 'D')");
    log = LogImportFE();
    ASSERT_EQ(ImportaFile(importFE, s, Fattura(4, "05555555555"), log), 61) << log.righe.join('|').toStdString();
    EXPECT_EQ(Registrazioni(4), QStringList{"00061/43/2"});
    EXPECT_EQ(log.righe.value(0), "- Creato il nuovo fornitore con codice '000002' con i dati minimi, verificare e "
                                  "completare i dati anagrafici.");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = '05555555555'"), 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 7);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 5);
}

// A seller whose VAT number no supplier holds, found or created by its tax code within
// its country: the tax code of an Italian supplier (with no VAT number, or another one),
// of a supplier of another country only, of none. In a run each invoice costs the two
// round trips of a known supplier's on the server kind, and each is registered on the
// supplier the look-ups one at a time take on the file kind; a new one holds the tax code.
TEST_P(ImportUnVolo, VenditorePerCodiceFiscale) {
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    if (vb::CLng(cn->Scalar("SELECT count(*) FROM [Nazioni] WHERE [Codice ISO] = 'SM'")) == 0)
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES "
                    "('SM', 'San Marino', 'SM')");
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], [Codice Fiscale], "
                "[Codice Nazione]) VALUES ('000002', 'Rossi Mario', NULL, 'RSSMRA70A01H501U', "
                "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT')), "
                "('000003', 'Neri Ugo', '02222222220', 'NRIUGO65A01H501Z', "
                "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT')), "
                "('000004', 'Bianchi Laura', NULL, 'BNCLRA80A41F205X', "
                "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'SM'))");
    struct Caso {
        const char* partitaIva;
        const char* codiceFiscale;
        const char* fornitore;   // the supplier of the registration
        bool nuovo;              // created by the import
    };
    const Caso casi[] = {
        {"03333333330", "RSSMRA70A01H501U", "000002", false},
        {"03333333331", "NRIUGO65A01H501Z", "000003", false},
        {"03333333332", "BNCLRA80A41F205X", "000006", true},
        {"03333333333", "VRDGPP60A01L219K", "000007", true},
    };
    int documento = 0;
    const auto fattura = [&](const QString& partitaIva, const QString& codiceFiscale) {
        FatturaDiProva f;
        f.numero = QString::number(++documento);
        f.pivaCedente = partitaIva;
        f.cfCedente = codiceFiscale;
        f.denominazioneCedente = QStringLiteral("Venditore ") + partitaIva;
        f.pagamenti = {PagamentoFE{}, PagamentoFE{}};
        f.pagamenti[0].importo = f.pagamenti[1].importo = QStringLiteral("61.00");
        f.pagamenti[1].scadenza = QStringLiteral("2019-05-31");
        return File(f);
    };
    InizioElaborazione();
    const ServiziImportFE s = Servizi();
    {
        // The run's first registration and first new seller with a tax code read what the
        // run keeps (the register, the lists of the numbers not written clean).
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, s, fattura("07777777770", "GLLNNA90A41H501T"), log), 1)
            << log.righe.join('|').toStdString();
    }
    for (const Caso& c : casi) {
        const QString file = fattura(QLatin1String(c.partitaIva), QLatin1String(c.codiceFiscale));
        LogImportFE log;
        const quint64 prima = cn->GiriServer();
        EXPECT_EQ(ImportaFile(importFE, s, file, log), documento) << c.codiceFiscale << " " << log.righe.join('|').toStdString();
        if (isPostgres()) {
            EXPECT_EQ(cn->GiriServer() - prima, 2u) << c.codiceFiscale;
        }
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT DISTINCT [CodiceCliFor] FROM [Prima Nota] WHERE [NumeroDocumento] = ? "
                                        "AND [IndicatoreCliFor] = 'F'",
                                        {Variant(documento)}))
                      .trimmed(),
                  QLatin1String(c.fornitore))
            << c.codiceFiscale;
        EXPECT_EQ(Registrazioni(documento), QStringList{QStringLiteral("%1/%2/2").arg(documento, 5, 10, QLatin1Char('0')).arg(documento)})
            << c.codiceFiscale;
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(c.partitaIva)}),
                  c.nuovo ? 1 : 0)
            << c.codiceFiscale;
        if (c.nuovo) {
            EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Codice Fiscale] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = ?",
                                            {Variant(QLatin1String(c.fornitore))})),
                      QLatin1String(c.codiceFiscale));
        }
    }
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori]"), 7);
}

// Two workstations import the same invoice of a seller neither has, each in a run: the
// first holds its registration open (the supplier created in its flight, under the
// seller's lock) while the second imports; the second waits, finds the supplier the first
// stored and meets the duplicate question (answered no). One supplier, one registration.
TEST_P(ImportUnVolo, NuovoVenditoreDaDuePostazioni) {
    // A seller whose creation reads nothing, then one whose creation reads a payment term,
    // a price list and the bank and branch of its payments.
    ArchiviDellaCreazione(cn);
    for (const bool conLetture : {false, true}) {
        SCOPED_TRACE(conLetture ? "con letture" : "senza letture");
        const int primo = conLetture ? 3 : 1;
        const QString piva = conLetture ? QStringLiteral("05555555550") : QStringLiteral("05555555555");
        const QString file = Fattura(primo, piva, conLetture);
        // The run's list of the numbers not written clean read before the transaction, as a
        // run that met a new seller before has it.
        InizioElaborazione();
        const ServiziImportFE s = ConLetture(Servizi(), conLetture);
        {
            LogImportFE log;
            ASSERT_EQ(ImportaFile(importFE, s, Fattura(primo + 1, conLetture ? "06666666660" : "06666666666"), log),
                      primo)
                << log.righe.join('|').toStdString();
        }
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, s, file, log), primo + 1) << log.righe.join('|').toStdString();
        SecondaPostazione b(*this, "ImportaInUnaCorsa", {file, s.codicePagamentoTmp, s.listinoTmp}, &ui, {vbNo});
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), "0") << b.Messaggi().join('|').toStdString();
        EXPECT_TRUE(b.Messaggi().contains(QStringLiteral("Attenzione esiste già la registrazione n. %1 con i medesimi "
                                                         "dati, si desidera proseguire ugualmente?")
                                              .arg(primo + 1, 5, 10, QLatin1Char('0'))))
            << b.Messaggi().join('|').toStdString();
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [NumeroDocumento] = ?",
                        {Variant(primo)}),
                  1);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [Numero Documento] = ?", {Variant(primo)}), 2);
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Codice Pagamento] || '/' || [Numero Listino] || '/' || [Codice Banca] "
                                        "|| '/' || [Codice Agenzia] FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?",
                                        {Variant(piva)})),
                  conLetture ? "R30/01/B1/A1" : "///");
        EXPECT_EQ(Conta("SELECT count(*) FROM [Banche Clienti]"), 3);
    }
}

// Simplified invoices in a run cost the two round trips of ordinary ones on the server
// kind: what their due dates' generation reads (the supplier's payment terms and excluded
// month, its bank's and branch's descriptions, the stamp amounts) comes with the seller's
// look-ups, and the duplicate is looked for under the lock; one in three from a seller not
// yet a supplier, created in the registration's flight with the run's payment term. Each
// comes out as the reads one at a time make it on the file kind: two due dates of the
// terms, the excluded month skipped, with the bank's descriptions; a new supplier the row a
// creation on its own writes; a registered one met again is asked about.
TEST_P(ImportUnVolo, SemplificataInDueGiri) {
    semplificate = true;
    ArchiviDellaCreazione(cn);
    TerminiInDueRate(cn);
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = 'T2', [Codice Banca] = 'B1', "
                "[Codice Agenzia] = 'A1', [1 Mese Escluso] = 5 WHERE [Codice Cliente] = '000001'");
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    const auto servizi = [&] {
        ServiziImportFE s = Servizi();
        s.codicePagamentoTmp = QStringLiteral("T2");
        return s;
    };
    int documento = 0;
    {
        // Outside a run: the supplier created on its own, the due dates read one at a time.
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, servizi(), Fattura(++documento, "07777777770"), log), 1)
            << log.righe.join('|').toStdString();
    }
    InizioElaborazione();
    const ServiziImportFE s = servizi();
    {
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, s, Fattura(++documento), log), 2) << log.righe.join('|').toStdString();
    }
    for (int i = 0; i < 6; ++i) {
        ++documento;
        const QString file =
            Fattura(documento, i % 3 == 2 ? QStringLiteral("0888888%1").arg(documento, 4, 10, QLatin1Char('0')) : QString());
        LogImportFE log;
        const quint64 prima = cn->GiriServer();
        EXPECT_EQ(ImportaFile(importFE, s, file, log), documento) << log.righe.join('|').toStdString();
        if (isPostgres()) {
            EXPECT_EQ(cn->GiriServer() - prima, 2u) << documento;
        }
        EXPECT_TRUE(ui.messages.empty());
    }
    for (int n = 1; n <= documento; ++n)
        EXPECT_EQ(Registrazioni(n), QStringList{QStringLiteral("%1/%2/2").arg(n, 5, 10, QLatin1Char('0')).arg(n)}) << n;
    QStringList scadenze;
    AccodaRighe(scadenze, "SELECT [Data Scadenza], [Tipo di Effetto], [Importo Scadenza], [Codice Banca], [Codice Agenzia], "
                          "[Descrizione Banca], [Descrizione Agenzia] FROM [Scadenziario] WHERE [Codice Cliente] = '000001' "
                          "AND [Numero Documento] = 3 ORDER BY [Data Scadenza]");
    EXPECT_EQ(scadenze.join('\n').toStdString(), "27/04/2019|RB|-61|B1|A1|Banca Uno|Agenzia Uno\n"
                                                  "01/06/2019|RB|-61|B1|A1|Banca Uno|Agenzia Uno");
    const QString proprio = FornitoreScritto("07777777770");
    EXPECT_NE(proprio, "<none>");
    for (int n : {5, 8}) {
        const QString piva = QStringLiteral("0888888%1").arg(n, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(FornitoreScritto(piva), proprio) << piva.toStdString();
    }
    // The same document again: asked under the lock, answered no, nothing stored.
    ui.answer(vbNo);
    LogImportFE log;
    EXPECT_EQ(ImportaFile(importFE, s, Fattura(3), log), 0);
    EXPECT_EQ(log.righe.value(0), "- Elaborazione annullata, esiste già la registrazione n. 00003 con i medesimi dati.");
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), documento);
}

// Two workstations import the same simplified invoice of a known supplier, each in a run:
// the first holds its registration open while the second imports; the second waits, finds
// the registration the first stored and meets the duplicate question (answered no). One
// registration, its two due dates once.
TEST_P(ImportUnVolo, SemplificataDaDuePostazioni) {
    semplificate = true;
    TerminiInDueRate(cn);
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = 'T2' WHERE [Codice Cliente] = '000001'");
    const QString file = Fattura(1);
    InizioElaborazione();
    const ServiziImportFE s = Servizi();
    {
        LogImportFE log;
        ASSERT_EQ(ImportaFile(importFE, s, Fattura(2), log), 1) << log.righe.join('|').toStdString();
    }
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    LogImportFE log;
    ASSERT_EQ(ImportaFile(importFE, s, file, log), 2) << log.righe.join('|').toStdString();
    SecondaPostazione b(*this, "ImportaInUnaCorsa", {file, QString(), QString(), QStringLiteral("S")}, &ui, {vbNo});
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "0") << b.Messaggi().join('|').toStdString();
    EXPECT_TRUE(b.Messaggi().contains("Attenzione esiste già la registrazione n. 00002 con i medesimi dati, si "
                                      "desidera proseguire ugualmente?"))
        << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [NumeroDocumento] = 1"), 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [Numero Documento] = 1"), 2);
}

// An invoice's flight under each fault of its COMMIT (the table of the data layer's
// tests), met at the run's second invoice, from a seller not yet a supplier: an answer
// held is the invoice registered with its new supplier; a COMMIT held or a backend ended
// before it arrived is neither stored, the cause in the log, and the run's next invoice
// registered after it. Imported again, each invoice is registered once, with its own
// protocol and due dates, and the new seller is one supplier.
TEST_P(ImportUnVolo, UnVoloPerFatturaSottoOgniGuastoDelCommit) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's COMMIT ends in the program";
    db::Connection::SetServerNoticeMs(200);
    struct Ripristina {
        ~Ripristina() { db::Connection::SetServerNoticeMs(db::Connection::DefaultServerNoticeMs); }
    } ripristina;
    // Each fault met by a seller whose creation reads nothing, then by one whose creation
    // reads a payment term, a price list and its payments' bank and branch, then by a
    // simplified document whose due dates come from the terms the new supplier takes.
    const struct {
        bool conLetture, semplificata;
    } tipi[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& tipo : tipi)
    for (const CasoGuastoCommit& c : CasiGuastoCommit()) {
        const bool conLetture = tipo.conLetture;
        semplificate = tipo.semplificata;
        SCOPED_TRACE(c.nome);
        SCOPED_TRACE(conLetture ? "con letture" : semplificate ? "semplificata" : "senza letture");
        ArchiviDellaCreazione(cn);
        TerminiInDueRate(cn);
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = ? WHERE [Codice Cliente] = '000001'",
                    {Variant(semplificate ? QStringLiteral("T2") : QString())});
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Scadenziario]");
        cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
        cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
        PostazioneInStaffetta postazione(serverParams());
        ASSERT_NE(postazione.cn, nullptr) << "the relay did not open";
        Staffetta& staffetta = postazione.staffetta;
        const db::ConnectionPtr via = postazione.cn;
        clsPrimaNota pn2;
        ServiziImportProva servizi;
        servizi.Collega(via, pn2);
        servizi.InizioElaborazione();
        ServiziImportFE s = ConLetture(servizi.Servizi(pn2), conLetture);
        if (semplificate) s.codicePagamentoTmp = QStringLiteral("T2");
        cn->Execute("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] <> '000001'");
        const QString file[] = {Fattura(1, "04444444440"), Fattura(2, "05555555555", conLetture), Fattura(3)};
        LogImportFE log;
        ASSERT_EQ(ImportaFile(servizi.importFE, s, file[0], log), 1) << log.righe.join('|').toStdString();

        // A simplified document's look-ups end a transaction of reads of their own: the
        // fault is met by the registration's COMMIT, armed once its flight has begun.
        ImportFattureXMLAccesso accesso(servizi.importFE);
        if (semplificate)
            accesso.PrimaDellaRiga([&, armata = false](int) mutable {
                if (!armata) postazione.Arma(c, *cn, ui);
                armata = true;
            });
        else
            postazione.Arma(c, *cn, ui);
        log = LogImportFE();
        const qint32 secondo = ImportaFile(servizi.importFE, s, file[1], log);
        accesso.PrimaDellaRiga({});
        ui.annullaAttesa = false;
        ui.duranteAttesa = nullptr;
        EXPECT_TRUE(staffetta.Visto());
        EXPECT_EQ(via->TransactionLevel(), 0);
        staffetta.Rilascia();
        postazione.Finito(*cn);
        if (c.atteso == db::EsitoSalvataggio::Salvato) {
            EXPECT_EQ(secondo, 2) << log.righe.join('|').toStdString();
        } else {
            EXPECT_EQ(secondo, 0);
            EXPECT_TRUE(log.righe.value(0).startsWith("- Errore durante la registrazione della fattura n. 2: "))
                << log.righe.join('|').toStdString();
            EXPECT_TRUE(Registrazioni(2).isEmpty());
            EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = '05555555555'"), 0);
        }
        log = LogImportFE();
        EXPECT_GT(ImportaFile(servizi.importFE, s, file[2], log), 0) << log.righe.join('|').toStdString();
        if (c.atteso != db::EsitoSalvataggio::Salvato) {
            log = LogImportFE();
            EXPECT_GT(ImportaFile(servizi.importFE, s, file[1], log), 0) << log.righe.join('|').toStdString();
        }
        for (int n = 1; n <= 3; ++n) {
            const QStringList r = Registrazioni(n);
            ASSERT_EQ(r.size(), 1) << n << " " << r.join(',').toStdString();
            EXPECT_TRUE(r[0].endsWith("/2")) << n << " " << r[0].toStdString();
        }
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroDiProtocollo]) FROM [Prima Nota]"), 3);
        EXPECT_EQ(Conta("SELECT max([NumeroUltimoDoc]) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'"), 3);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 6);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = '05555555555'"), 1);
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Codice Pagamento] || '/' || [Numero Listino] || '/' || [Codice Banca] "
                                        "|| '/' || [Codice Agenzia] FROM [Anagrafica Fornitori] WHERE [Partita Iva] = "
                                        "'05555555555'")),
                  conLetture ? "R30/01/B1/A1" : semplificate ? "T2///" : "///");
        EXPECT_EQ(Conta("SELECT count(*) FROM [Banche Clienti]"), 3);
    }
}

RAVO_BOTH_KINDS(ImportUnVolo);

} // namespace import_un_volo
