// Reverse-charge documents into the journal, on both kinds: the rows of the three
// registrations for a table of documents, the stops before anything is written,
// the seller as supplier and customer, the registers of the causals, a failure in
// the middle of the three registrations, and a second import of the same document.
#include "ImportFixture.h"
#include "db/DbError.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

// L and R build lines and summaries as in the other import tests, with this file's
// defaults: a namespace of its own keeps them apart when the sources share a unit.
namespace import_reverse_charge {
namespace {

class ImportReverseCharge : public ImportRCDb {
protected:
    // Document data of registration n: causal|series|number|protocol|document date.
    QString Testata(int n) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [CodiceCausale], [SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], "
                               "[DataDocumento] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '%1'")
                    .arg(n, 5, 10, QLatin1Char('0')),
                cn);
        QStringList diverse;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString t = QStringList{vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()),
                                          QString::number(vb::CLng(rs.Fields(2).Value())),
                                          QString::number(vb::CLng(rs.Fields(3).Value())),
                                          vb::CDate(rs.Fields(4).Value()).date().toString(Qt::ISODate)}
                                  .join("|");
            if (!diverse.contains(t)) diverse << t;
        }
        return diverse.join("\n");
    }
};

LineaFE L(const char* importo, const char* aliquota = "0.00", const char* natura = "N6.7") {
    LineaFE l;
    l.prezzoTotale = importo;
    l.aliquota = aliquota;
    l.natura = natura;
    return l;
}
RiepilogoFE R(const char* imponibile, const char* imposta, const char* aliquota = "0.00", const char* natura = "N6.7",
              const char* arrotondamento = "") {
    RiepilogoFE r;
    r.imponibile = imponibile;
    r.imposta = imposta;
    r.aliquota = aliquota;
    r.natura = natura;
    r.arrotondamento = arrotondamento;
    if (!r.natura.isEmpty()) r.esigibilita.clear();
    return r;
}

// A document of one reverse-charge line and summary of `importo`, its total the
// same; with `pagato`, one payment of the whole.
FatturaDiProva SoloReverseCharge(const char* importo, bool pagato = false) {
    FatturaDiProva f;
    f.linee = {L(importo)};
    f.riepiloghi = {R(importo, "0.00")};
    f.totale = importo;
    if (pagato) {
        f.pagamenti = {PagamentoFE{}};
        f.pagamenti[0].importo = importo;
    }
    return f;
}

// The three registrations of a table of documents, row by row, each balanced.
TEST_P(ImportReverseCharge, RegistrazioniDiUnaTabellaDiDocumenti) {
    struct Caso {
        const char* nome;
        std::function<void(FatturaDiProva&)> prepara;
        QStringList acquisti, vendite, costi;   // kind|row|side|account|amount|VAT code|taxable|counterpart|description
        QStringList testate;                     // causal|series|number|protocol|date of the three
    };
    const Caso casi[] = {
        {"una natura N6.7",
         [](FatturaDiProva& f) {
             f.linee = {L("1000.00")};
             f.riepiloghi = {R("1000.00", "0.00")};
             f.totale = "1000.00";
         },
         {"|001|A|0401001|1220||0|000001|", "|002|A|0602001|220||0||Fornitore Spa",
          "|003|D|0401001|1220||0|000001|Fornitore Spa", "I|001|D|0601001|220|RC22|1000||"},
         {"|001|D|0501001|1220||0|000001|", "|002|D|0602001|220||0||Fornitore Spa",
          "|003|A|0501001|1220||0|000001|Fornitore Spa", "I|001|A|0403001|220|RC22|1000||"},
         {"|001|D|0701001|1000||0||", "|002|A|0401001|1000||0|000001|"},
         {"AR|FT|123|1|2019-03-27", "VR|RC|1|0|2019-03-31", "CR|FT|123|0|2019-03-27"}},
        {"con un riepilogo ordinario",
         [](FatturaDiProva& f) {
             f.linee = {L("1000.00"), L("500.00", "22.00", "")};
             f.riepiloghi = {R("1000.00", "0.00"), R("500.00", "110.00", "22.00", "")};
             f.totale = "1610.00";
         },
         {"|001|A|0401001|1830||0|000001|", "|002|A|0602001|220||0||Fornitore Spa",
          "|003|D|0401001|1720||0|000001|Fornitore Spa", "I|001|D|0601001|220|RC22|1000||",
          "I|002|D|0601001|110|22|500||"},
         {"|001|D|0501001|1220||0|000001|", "|002|D|0602001|220||0||Fornitore Spa",
          "|003|A|0501001|1220||0|000001|Fornitore Spa", "I|001|A|0403001|220|RC22|1000||"},
         {"|001|D|0701001|1500||0||", "|002|A|0401001|1500||0|000001|"},
         {}},
        {"nota di credito, natura N6.2 a sé",
         [](FatturaDiProva& f) {
             f.tipo = "TD04";
             f.linee = {L("200.00", "0.00", "N6.2")};
             f.riepiloghi = {R("200.00", "0.00", "0.00", "N6.2")};
             f.totale = "200.00";
         },
         {"|001|D|0401001|220||0|000001|", "|002|D|0602001|20||0||Fornitore Spa",
          "|003|A|0401001|220||0|000001|Fornitore Spa", "I|001|A|0601001|20|RC10|200||"},
         {"|001|A|0501001|220||0|000001|", "|002|A|0602001|20||0||Fornitore Spa",
          "|003|D|0501001|220||0|000001|Fornitore Spa", "I|001|D|0403001|20|RC10|200||"},
         {"|001|A|0701001|200||0||", "|002|D|0401001|200||0|000001|"},
         {"AN|FT|123|1|2019-03-27", "VN|RC|1|0|2019-03-31", "CN|FT|123|0|2019-03-27"}},
        {"arrotondamento, bollo e ritenuta",
         [](FatturaDiProva& f) {
             f.linee = {L("999.99")};
             f.riepiloghi = {R("1000.00", "0.00", "0.00", "N6.7", "0.01")};
             f.bollo = "2.00";
             f.ritenuta = "100.00";
             f.totale = "1000.00";
         },
         {"|001|A|0401001|1220||0|000001|", "|002|A|0602001|220||0||Fornitore Spa",
          "|003|D|0401001|1220||0|000001|Fornitore Spa", "I|001|D|0601001|220|RC22|1000||"},
         {"|001|D|0501001|1220||0|000001|", "|002|D|0602001|220||0||Fornitore Spa",
          "|003|A|0501001|1220||0|000001|Fornitore Spa", "I|001|A|0403001|220|RC22|1000||"},
         {"|001|D|0701001|999.99||0||", "|002|D|0701003|0.01||0||Arrotondamenti", "|003|A|0401001|1000||0|000001|"},
         {}},
        {"IVA ordinaria di un centesimo diversa e imponibile dispari",
         [](FatturaDiProva& f) {
             f.linee = {L("33.33"), L("500.00", "22.00", "")};
             f.riepiloghi = {R("33.33", "0.00"), R("500.00", "110.01", "22.00", "")};
             f.totale = "643.34";
         },
         {"|001|A|0401001|650.67||0|000001|", "|002|A|0602001|7.33||0||Fornitore Spa",
          "|003|D|0401001|540.66||0|000001|Fornitore Spa", "I|001|D|0601001|7.33|RC22|33.33||",
          "I|002|D|0601001|110.01|22|500||"},
         {"|001|D|0501001|40.66||0|000001|", "|002|D|0602001|7.33||0||Fornitore Spa",
          "|003|A|0501001|40.66||0|000001|Fornitore Spa", "I|001|A|0403001|7.33|RC22|33.33||"},
         {"|001|D|0701001|533.33||0||", "|002|A|0401001|533.33||0|000001|"},
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Prima Nota", "Scadenziario", "Progressivi Numerazione Ravo", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        FatturaDiProva f;
        c.prepara(f);
        EXPECT_EQ(ErroriSchema(f.Xml(), false), "");
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
        EXPECT_EQ(numero, 1);
        EXPECT_EQ(Righe(1), c.acquisti);
        EXPECT_EQ(Righe(2), c.vendite);
        EXPECT_EQ(Righe(3), c.costi);
        for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Sbilancio(n).isZero()) << n;
        if (!c.testate.isEmpty()) { EXPECT_EQ((QStringList{Testata(1), Testata(2), Testata(3)}), c.testate); }
        EXPECT_EQ(log.righe.first(), "- Creato il nuovo cliente con codice '000001' con i dati minimi, verificare e "
                                     "completare i dati anagrafici.");
    }
    // The counters: last registration, the purchase protocol, the sales series RC.
    EXPECT_EQ(vb::CLng(Leggi("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]")), 3);
    EXPECT_EQ(vb::CLng(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '1' "
                             "AND [SerieDocumento] = 'RC'")),
              1);
    EXPECT_EQ(vb::CLng(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2' "
                             "AND [NumeroRegistro] = '01'")),
              1);
}

// Stops before anything is written: the VAT codes (every summary examined) and a
// sales causal that is not of a sales register.
TEST_P(ImportReverseCharge, ArrestiSenzaScritture) {
    const QString rc = "- Attenzione non è stato possibile trovare un codice IVA reverse charge per la natura iva 'N6.3', "
                       "impossibile proseguire. (verificare la scheda CODICI IVA REVERSE CHARGE della maschera "
                       "PARAMETRI PER FATTURA ELETTRONICA - CODICI IVA)";
    const QString ord = "- Attenzione non è stato possibile trovare un codice IVA per l'aliquota '7.00', impossibile "
                        "proseguire.";
    struct Caso {
        const char* nome;
        std::function<void(FatturaDiProva&, ServiziImportRevChargeFE&)> prepara;
        QStringList log;
    } casi[] = {
        {"N6.3 senza chiavi",
         [&](FatturaDiProva& f, ServiziImportRevChargeFE&) {
             Imposta("Codice IVA N6 R.C.", "");
             f.linee = {L("100.00", "0.00", "N6.3")};
             f.riepiloghi = {R("100.00", "0.00", "0.00", "N6.3")};
         },
         {rc}},
        {"aliquota ordinaria senza codice e N6.3 senza chiavi",
         [&](FatturaDiProva& f, ServiziImportRevChargeFE&) {
             Imposta("Codice IVA N6 R.C.", "");
             f.linee = {L("100.00", "0.00", "N6.3"), L("100.00", "7.00", "")};
             f.riepiloghi = {R("100.00", "0.00", "0.00", "N6.3"), R("100.00", "7.00", "7.00", "")};
         },
         {rc, ord}},
        {"aliquota negativa accanto a N6.3",
         [&](FatturaDiProva& f, ServiziImportRevChargeFE&) {
             f.linee = {L("100.00", "0.00", "N6.3"), L("100.00", "-22.00", "")};
             f.riepiloghi = {R("100.00", "0.00", "0.00", "N6.3"), R("100.00", "-22.00", "-22.00", "")};
         },
         {"- Impossibile elaborare la fattura n. FT123: l'aliquota IVA \"-22.00\" del riepilogo 2 non è utilizzabile."}},
        {"causale vendite di un registro acquisti",
         [&](FatturaDiProva& f, ServiziImportRevChargeFE& s) {
             s.CodiceCausale_AnnotazioneVendite_Fatt = "VX";
             f.linee = {L("100.00")};
             f.riepiloghi = {R("100.00", "0.00")};
             f.pivaCedente = "05555555555";   // a new seller: not created either
         },
         {"- Attenzione la causale VX non è una causale del registro vendite, impossibile proseguire."}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Imposta("Codice IVA N6 R.C.", "RC22");
        FatturaDiProva f;
        ServiziImportRevChargeFE s = ServiziRC();
        c.prepara(f, s);
        const QString prima = Istantanea();
        const long fornitori = Conta("SELECT count(*) FROM [Anagrafica Fornitori]");
        LogImportFE log;
        qint32 numero = 0;
        EXPECT_FALSE(ImportaRC(f, log, numero, &s));
        EXPECT_EQ(log.righe, c.log);
        EXPECT_EQ(Istantanea(), prima);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori]"), fornitori);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti]"), 0);
    }
}

// The seller as supplier and customer: found by VAT number or tax code, created
// when missing, and the limits and the unknown country.
TEST_P(ImportReverseCharge, FornitoreECliente) {
    FatturaDiProva f = SoloReverseCharge("100.00");
    LogImportFE log;
    qint32 numero = 0;

    // Known as a customer by tax code only (no VAT number stored): found, nothing created.
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Codice Fiscale], "
                "[SottocontoApparten], [Codice Nazione]) VALUES ('000007', 'Fornitore come cliente', "
                "'FRNSPA80A01H501U', '0501099', (SELECT min([Codice Nazione]) FROM [Nazioni] WHERE [Codice ISO] = 'IT'))");
    f.cfCedente = "FRNSPA80A01H501U";
    f.numero = "FT1";
    ASSERT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti]"), 1);
    EXPECT_EQ(vb::AsText(Leggi("SELECT DISTINCT [CodClienteFornitore] FROM [Prima Nota] WHERE [NumeroRegistrazione] = "
                               "'00002' AND [ContoPrimaNota] = '0501099'")),
              "000007");
    // Its sub-account is not in the chart: a warning, posted all the same.
    EXPECT_TRUE(log.righe.contains("- Attenzione per il cliente con codice 000007 (utilizzato nella fattura FT1) è stato "
                                   "impostato il sottoconto 0501099 non esistente nel piano dei conti."));

    // Unknown everywhere, a country with no ISO code: the supplier's country line, no customer.
    f.paeseCedente = "ZZ";
    f.pivaCedente = "99999999999";
    f.cfCedente.clear();
    f.numero = "FT2";
    log = LogImportFE();
    EXPECT_FALSE(ImportaRC(f, log, numero));
    EXPECT_EQ(log.righe, QStringList{"- Attenzione non esiste nessuna nazione con il codice ISO 'ZZ', impossibile "
                                     "proseguire"});
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Clienti]"), 1);

    // The customer archive full: the supplier is created and stays, the customer's limit line.
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('999999', 'Ultimo')");
    f.paeseCedente = "IT";
    f.pivaCedente = "07777777777";
    f.numero = "FT3";
    log = LogImportFE();
    const long registrazioni = Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]");
    EXPECT_FALSE(ImportaRC(f, log, numero));
    EXPECT_EQ(log.righe,
              (QStringList{"- Creato il nuovo fornitore con codice '000002' con i dati minimi, verificare e completare i "
                           "dati anagrafici.",
                           "- Attenzione il codice attribuito al nuovo CLIENTE ha superato il valore limite 999999, "
                           "impossibile proseguire"}));
    EXPECT_EQ(vb::AsText(Leggi("SELECT [Partita Iva] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000002'")),
              "07777777777");
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), registrazioni);

    // Known as supplier only: the customer is created with its own sub-account.
    cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '999999'");
    f.numero = "FT4";
    log = LogImportFE();
    ASSERT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
    EXPECT_EQ(log.righe.first(), "- Creato il nuovo cliente con codice '000008' con i dati minimi, verificare e "
                                 "completare i dati anagrafici.");
    EXPECT_EQ(vb::AsText(Leggi("SELECT [SottocontoApparten] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000008'")),
              "0501001");
}

// The purchase causal's register gives the protocol and holds the VAT rows; a
// causal without one uses "01" throughout.
TEST_P(ImportReverseCharge, RegistroDellaCausaleAcquisti) {
    for (const char* registro : {"02", ""}) {
        SCOPED_TRACE(registro);
        cn->Execute("UPDATE [Causali Contabili] SET [RegistroIVAProposto] = ? WHERE [CodiceCausale] = 'AR'",
                    {Variant(registro)});
        const QString atteso = *registro ? registro : "01";
        const long protocollo = Conta(QStringLiteral("SELECT coalesce(max([NumeroUltimoDoc]), 0) FROM [Progressivi "
                                                     "Numerazione Ravo] WHERE [TipoRegistro] = '2' AND [NumeroRegistro] = '%1'")
                                          .arg(atteso)) + 1;
        FatturaDiProva f = SoloReverseCharge("100.00");
        f.numero = QStringLiteral("FT%1").arg(atteso);
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
        const QString reg = QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
        EXPECT_EQ(vb::AsText(Leggi(QStringLiteral("SELECT [NumRegistroIva] FROM [Prima Nota] WHERE [NumeroRegistrazione] "
                                                  "= '%1' AND [TipoRigaIvaNormale] = 'I'").arg(reg))),
                  atteso);
        EXPECT_EQ(vb::CLng(Leggi(QStringLiteral("SELECT DISTINCT [NumeroDiProtocollo] FROM [Prima Nota] WHERE "
                                                "[NumeroRegistrazione] = '%1'").arg(reg))),
                  protocollo);
        EXPECT_EQ(Conta(QStringLiteral("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE "
                                       "[TipoRegistro] = '2' AND [NumeroRegistro] = '%1'").arg(atteso)),
                  protocollo);
    }
}

// The posting date moves on to the last protocol date of the purchase causal's own
// register, not of another purchase register.
TEST_P(ImportReverseCharge, DataDelRegistroDellaCausale) {
    const auto importa = [&](const char* registro, const char* numeroFile, const QDate& ultimaData, LogImportFE& log) {
        cn->Execute("UPDATE [Causali Contabili] SET [RegistroIVAProposto] = ? WHERE [CodiceCausale] = 'AR'",
                    {Variant(registro)});
        FatturaDiProva f = SoloReverseCharge("100.00");
        f.numero = QString::fromLatin1(numeroFile);
        qint32 numero = 0;
        EXPECT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
        if (ultimaData.isValid())
            cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [DataUltimoDoc] = ? WHERE [TipoRegistro] = '2' AND "
                        "[NumeroRegistro] = ?",
                        {Variant(ultimaData), Variant(registro)});
        return numero;
    };
    LogImportFE log1, log2, log3;
    importa("01", "FT1", QDate(2019, 4, 20), log1);
    importa("02", "FT2", QDate(2019, 4, 5), log2);
    const qint32 numero = importa("02", "FT3", QDate(), log3);
    EXPECT_TRUE(log3.righe.contains("- Per la fattura n. 3/FT è stata posticipata la data di contabilizzazione al "
                                    "05/04/19 in quanto la data richiesta (31/03/19) risultava antecedente alla data "
                                    "dell'ultimo protocollo inserito (05/04/19)"))
        << log3.righe.join("\n").toStdString();
    EXPECT_EQ(vb::AsText(Leggi(QStringLiteral("SELECT DISTINCT [DataRegistrazione] FROM [Prima Nota] WHERE "
                                              "[NumeroRegistrazione] = '%1'")
                                   .arg(numero, 5, 10, QLatin1Char('0'))))
                  .toStdString(),
              "05/04/2019");
}

// A failure in the sales-register registration: none of the three stays, no due
// date, balances and counters as before.
TEST_P(ImportReverseCharge, GuastoNellaRegistrazioneVendite) {
    FatturaDiProva f = SoloReverseCharge("1000.00", true);
    LogImportFE log0;
    qint32 numero = 0;
    f.numero = "FT1";
    ASSERT_TRUE(ImportaRC(f, log0, numero));
    // Rows 1-4 are the purchase register's; row 5 opens the sales register's.
    ImportFattureXMLAccesso(importFE).PrimaDellaRiga([](int riga) {
        if (riga == 5) throw db::DbError(db::dberr::Generic, "disco pieno");
    });
    f.numero = "FT2";
    SenzaTracce([&](LogImportFE& log) { return ImportaRC(f, log, numero); },
                "- Errore durante la registrazione della fattura n. 2/FT: disco pieno");
}

// The same document twice, Yes at the duplicate question: three more registrations,
// the due dates of the first import linked to the new cost registration.
TEST_P(ImportReverseCharge, StessoDocumentoDueVolte) {
    FatturaDiProva f = SoloReverseCharge("1000.00", true);
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(ImportaRC(f, log, numero));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 1);
    EXPECT_EQ(vb::AsText(Leggi("SELECT [NumeroRegistrazione] FROM [Scadenziario]")), "00003");
    EXPECT_EQ(Importo(Leggi("SELECT [Importo Documento] FROM [Scadenziario]")), "-1000");

    ui.answer(vbYes);
    log = LogImportFE();
    ASSERT_TRUE(ImportaRC(f, log, numero));
    EXPECT_EQ(numero, 4);
    EXPECT_EQ(ui.lastMessage().prompt, "Attenzione esiste già la registrazione n. 00001 con i medesimi dati, si "
                                         "desidera proseguire ugualmente?");
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 6);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 1);
    EXPECT_EQ(vb::AsText(Leggi("SELECT [NumeroRegistrazione] FROM [Scadenziario]")), "00006");
    EXPECT_EQ(Testata(5), "VR|RC|2|0|2019-03-31");

    ui.answer(vbNo);
    log = LogImportFE();
    EXPECT_FALSE(ImportaRC(f, log, numero));
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 6);
}

// On the server kind a reverse-charge document of a seller already supplier and
// customer, with a due date, after a first one of the same run, costs two round trips:
// the supplier with its accounts and the customer in one statement, then the checks and
// every write with the COMMIT; its three registrations take the next numbers.
TEST_P(ImportReverseCharge, GiriServerDiUnaFattura) {
    if (!isPostgres()) GTEST_SKIP() << "round trips are the server kind's";
    FatturaDiProva f = SoloReverseCharge("1000.00", true);
    LogImportFE log;
    qint32 numero = 0;
    InizioElaborazione();
    f.numero = "FT1";
    ASSERT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
    f.numero = "FT2";
    const quint64 prima = cn->GiriServer();
    ASSERT_TRUE(ImportaRC(f, log, numero)) << log.righe.join("\n").toStdString();
    EXPECT_EQ(cn->GiriServer() - prima, 2u);
    EXPECT_EQ(numero, 4);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 6);
    EXPECT_EQ(vb::AsText(Leggi("SELECT max([NumeroRegistrazione]) FROM [Scadenziario]")), "00006");
    EXPECT_EQ(Testata(5), "VR|RC|2|0|2019-03-31");
}

// The first number foreseen and the two after it taken in a row: after a document
// another workstation imported meanwhile each of the three registrations, its
// protocol and the sales series take the next ones, none twice, none skipped.
TEST_P(ImportReverseCharge, NumeriPresiDaUnAltraPostazione) {
    const db::ConnectionPtr altra = openAgain();
    FatturaDiProva f = SoloReverseCharge("1000.00", true);
    LogImportFE log;
    qint32 n1 = 0, n2 = 0, n3 = 0;
    InizioElaborazione();
    f.numero = "FT1";
    ASSERT_TRUE(ImportaRC(f, log, n1)) << log.righe.join(u'\n').toStdString();
    Collega(altra);
    f.numero = "FT2";
    ASSERT_TRUE(ImportaRC(f, log, n2)) << log.righe.join(u'\n').toStdString();
    Collega(cn);
    f.numero = "FT3";
    ASSERT_TRUE(ImportaRC(f, log, n3)) << log.righe.join(u'\n').toStdString();
    EXPECT_EQ(QList<qint32>({n1, n2, n3}), QList<qint32>({1, 4, 7}));
    QStringList testate;
    for (int n = 1; n <= 9; ++n) testate << Testata(n);
    EXPECT_EQ(testate, QStringList({"AR|FT|1|1|2019-03-27", "VR|RC|1|0|2019-03-31", "CR|FT|1|0|2019-03-27",
                                    "AR|FT|2|2|2019-03-27", "VR|RC|2|0|2019-03-31", "CR|FT|2|0|2019-03-27",
                                    "AR|FT|3|3|2019-03-27", "VR|RC|3|0|2019-03-31", "CR|FT|3|0|2019-03-27"}));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 3);
    EXPECT_TRUE(log.righe.filter(QStringLiteral("Errore")).isEmpty()) << log.righe.join(u'\n').toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// A document of another buyer: the question comes with no transaction open on the
// company connection. With a caller's transaction open it cannot be asked: the document
// is refused as a No refuses it, nothing written, the reason in its line, the caller's
// transaction still open. Without one, Yes imports it with its warning, No refuses it.
TEST_P(ImportReverseCharge, CessionarioDiversoChiestoSenzaTransazioniAperte) {
    const QString chi = "risulta intestata ad un cessionario diverso (Acquirente Srl - P.IVA 11111111111)";
    const QString annullata = "Elaborazione annullata, la fattura n. FT123 " + chi;
    enum Tipo { Ordinaria, Semplificata, ReverseCharge };
    const struct {
        const char* nome;
        Tipo tipo;
        bool transazione;
        MsgBoxResult risposta;   // to the question, when it comes
        bool importata;
        QString riga;   // the first line of the log
    } casi[] = {
        {"ordinaria, transazione aperta", Ordinaria, true, vbYes, false,
         annullata + ": con una transazione aperta non è possibile chiedere se proseguire."},
        {"semplificata, transazione aperta", Semplificata, true, vbYes, false,
         annullata + ": con una transazione aperta non è possibile chiedere se proseguire."},
        {"reverse charge, transazione aperta", ReverseCharge, true, vbYes, false,
         annullata + ": con una transazione aperta non è possibile chiedere se proseguire."},
        {"ordinaria, No", Ordinaria, false, vbNo, false, annullata},
        {"reverse charge, No", ReverseCharge, false, vbNo, false, annullata},
        {"ordinaria, Sì", Ordinaria, false, vbYes, true, "Attenzione, la fattura n. FT123 " + chi},
        {"semplificata, Sì", Semplificata, false, vbYes, true, "Attenzione, la fattura n. FT123 " + chi},
        {"reverse charge, Sì", ReverseCharge, false, vbYes, true, "Attenzione, la fattura n. FT123 " + chi},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Prima Nota", "Scadenziario", "Progressivi Numerazione Ravo", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        FatturaDiProva f = SoloReverseCharge("1000.00");
        if (c.tipo == Ordinaria) {
            f = FatturaDiProva();
        } else if (c.tipo == Semplificata) {
            f = FatturaDiProva();
            f.semplificata = true;
        }
        f.pivaCessionario = "11111111111";
        ui.messages.clear();
        ui.questionsInTransaction.clear();
        if (!c.transazione) ui.answer(c.risposta);
        LogImportFE log;
        qint32 numero = 0;
        if (c.transazione) cn->BeginTrans();
        const QString prima = Istantanea();
        bool fatto = false;
        if (c.tipo == ReverseCharge) {
            fatto = ImportaRC(f, log, numero);
        } else {
            ServiziImportFE s = Servizi();
            fatto = c.tipo == Ordinaria
                        ? importFE.ImportFatturaPAPRPrimaNota(nullptr, File(f), QString(), s, log, numero, Variant("PC1"), 7)
                        : importFE.ImportFatturaPRSPrimaNota(nullptr, File(f), QString(), s, log, numero, Variant("PC1"), 7);
        }
        EXPECT_EQ(fatto, c.importata) << log.righe.join("\n").toStdString();
        EXPECT_EQ(log.righe.value(0), c.riga);
        EXPECT_EQ(ui.questionsInTransaction, QStringList());
        EXPECT_EQ(ui.messages.size(), c.transazione ? 0u : 1u);
        if (!c.importata) {
            EXPECT_EQ(Istantanea(), prima);
        }
        if (c.transazione) {
            EXPECT_EQ(cn->TransactionLevel(), 1);
            cn->RollbackTrans();
        }
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

} // namespace

RAVO_BOTH_KINDS(ImportReverseCharge);

} // namespace import_reverse_charge
