// One received invoice imported from two workstations at once: the supplier is
// looked up and created under the lock of its VAT number, the duplicate check runs
// again under the journal's lock inside the registration's transaction, so the
// document is registered once and its supplier exists once; the second workstation
// meets the duplicate question, as one importing after the other does. Two
// different invoices take their numbers in turn.
#include "ImportFixture.h"
#include "SecondaPostazione.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// The import's services on a connection of their own.
struct ServiziSu : ServiziImportProva {
    clsPrimaNota pn;
    explicit ServiziSu(const db::ConnectionPtr& c) { Collega(c, pn); }
    // The registration's number, 0 when the file was not registered.
    qint32 Importa(const QString& file) {
        modFWRavo::Decimali_importi = 2;
        ServiziImportFE s = Servizi(pn);
        LogImportFE log;
        qint32 numero = 0;
        return importFE.ImportFatturaPAPRPrimaNota(nullptr, file, QString(), s, log, numero, Variant("PC2"), 8) ? numero : 0;
    }
};

RAVO_SECONDA_POSTAZIONE(ImportaFattura) { return QString::number(ServiziSu(cn).Importa(argomenti.value(0))); }

// The same for a reverse-charge document: its purchase registration's number.
struct ServiziRCSu : ServiziSu {
    clsCodiciIva codici;
    explicit ServiziRCSu(const db::ConnectionPtr& c) : ServiziSu(c) { codici.cn = c; }
    qint32 ImportaRC(const QString& file) {
        modFWRavo::Decimali_importi = 2;
        const ServiziImportRevChargeFE s = ImportRCDb::ServiziRC(Servizi(pn), codici);
        LogImportFE log;
        qint32 numero = 0;
        return importFE.ImportFatturaPAPRPrimaNotaRevCharge(nullptr, file, "31/03/2019", s, log, numero, Variant("PC2"), 8)
                   ? numero
                   : 0;
    }
};

RAVO_SECONDA_POSTAZIONE(ImportaFatturaRC) { return QString::number(ServiziRCSu(cn).ImportaRC(argomenti.value(0))); }

// The second workstation met the duplicate question, answered no, stored nothing.
void NonRegistrataDallaSeconda(SecondaPostazione& b) {
    EXPECT_EQ(b.Esito(), "0") << b.Messaggi().join('|').toStdString();
    EXPECT_TRUE(b.Messaggi().contains("Attenzione esiste già la registrazione n. 00001 con i medesimi dati, si "
                                      "desidera proseguire ugualmente?"))
        << b.Messaggi().join('|').toStdString();
}

class ImportDueStazioni : public ImportDb {};

// The first workstation holds its import open while the second imports the same
// file; both for a known supplier and for one neither had.
TEST_P(ImportDueStazioni, UnaRegistrazioneUnFornitore) {
    for (const char* piva : {"01234567890", "05555555555"}) {
        SCOPED_TRACE(piva);
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Scadenziario]");
        FatturaDiProva f;
        f.pivaCedente = QString::fromLatin1(piva);
        f.denominazioneCedente = QStringLiteral("Fornitore ") + piva;
        const QString file = File(f);
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        ServiziSu a(cn);
        ASSERT_EQ(a.Importa(file), 1);
        SecondaPostazione b(*this, "ImportaFattura", {file}, &ui, {vbNo});
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        NonRegistrataDallaSeconda(b);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
    }
}

// Two invoices of one supplier at once: the second workstation waits for the first
// and takes the next registration, protocol and due-date numbers, without gaps.
TEST_P(ImportDueStazioni, DueFattureNumeriInFila) {
    cn->Execute("DELETE FROM [Prima Nota]");
    cn->Execute("DELETE FROM [Scadenziario]");
    cn->Execute("DELETE FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'");
    QStringList file;
    for (const char* numero : {"FT1", "FT2"}) {
        FatturaDiProva f;
        f.numero = QString::fromLatin1(numero);
        f.pagamenti = {PagamentoFE{}, PagamentoFE{}};
        f.pagamenti[0].importo = f.pagamenti[1].importo = QStringLiteral("61.00");
        f.pagamenti[1].scadenza = QStringLiteral("2019-05-31");
        file << File(f);
    }
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    ServiziSu a(cn);
    ASSERT_EQ(a.Importa(file[0]), 1);
    SecondaPostazione b(*this, "ImportaFattura", {file[1]}, &ui);
    EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "2") << b.Messaggi().join('|').toStdString();
    EXPECT_TRUE(b.Messaggi().isEmpty()) << b.Messaggi().join('|').toStdString();
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroDiProtocollo]) FROM [Prima Nota] WHERE [NumeroDiProtocollo] IN (1, 2)"), 2);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002' AND [NumeroDocumento] = 2 "
                    "AND [NumeroDiProtocollo] = 2"),
              Conta("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'"));
    EXPECT_EQ(Conta("SELECT max([NumeroUltimoDoc]) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2'"), 2);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [Numero Progressivo]) FROM [Scadenziario]"), 4);
    EXPECT_EQ(Conta("SELECT max([Numero Progressivo]) FROM [Scadenziario]"), 4);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00002' AND [NumeroDiProtocollo] = 2"),
              2);
}

RAVO_BOTH_KINDS(ImportDueStazioni);

class ImportRCDueStazioni : public ImportRCDb {};

// A reverse-charge document gives three registrations (purchase, sales, cost): the
// second workstation, importing the same file while the first holds its import
// open, meets the duplicate question and, answered no, stores none.
TEST_P(ImportRCDueStazioni, TreRegistrazioniUnaVolta) {
    struct Caso {
        const char* piva;
        bool cliente;   // the seller is already a customer too
    };
    for (const Caso& c : {Caso{"01234567890", true}, Caso{"01234567890", false}, Caso{"05555555555", false}}) {
        const char* piva = c.piva;
        SCOPED_TRACE(std::string(piva) + (c.cliente ? " cliente" : ""));
        cn->Execute("DELETE FROM [Prima Nota]");
        cn->Execute("DELETE FROM [Scadenziario]");
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
        if (c.cliente)
            cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                        "[Codice Nazione], [SottocontoApparten]) VALUES ('000001', 'Fornitore Spa', ?, "
                        "(SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'), '0501001')",
                        {Variant(piva)});
        FatturaDiProva f;
        f.pivaCedente = QString::fromLatin1(piva);
        f.denominazioneCedente = QStringLiteral("Fornitore ") + piva;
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
        const QString file = File(f);
        cn->SetBusyTimeout(30000);
        cn->BeginTrans();
        ServiziRCSu a(cn);
        ASSERT_EQ(a.ImportaRC(file), 1);
        SecondaPostazione b(*this, "ImportaFatturaRC", {file}, &ui, {vbNo});
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        cn->CommitTrans();
        NonRegistrataDallaSeconda(b);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 3);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti] WHERE [Partita Iva] = ?", {Variant(piva)}), 1);
    }
}

RAVO_BOTH_KINDS(ImportRCDueStazioni);

} // namespace
