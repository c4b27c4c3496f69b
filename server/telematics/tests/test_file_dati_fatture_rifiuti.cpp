// The invoice-data file refused before the schema: each refusal told by its line and
// counted in the message that closes the run, the send numbers given back; the
// numbers given back too when the rows cannot be read, the run fails or the file
// cannot be written; names cut to their elements with a warning line.
#include "FileDatiFattureFixture.h"
#include "NumeriMemorizzati.h"
#include <QDir>

using namespace ravo;
using namespace ravo::test;

namespace test_file_dati_fatture_rifiuti {

// A status line that fails at its first counterpart, as a lost connection would.
struct BarraCheFallisce : modRavoServer::BarraStato {
    void MsgBar(const QString&, int) override { throw std::runtime_error("connessione persa"); }
};

class FileDatiFattureRifiuti : public FileDatiFattureDb {
protected:
    void SetUp() override {
        FileDatiFattureDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PartiteIvaValide();
    }
    struct Esito {
        bool scritto = false;
        qint32 log = 0;
        QString errore;
        QStringList righe;
    };
    Esito Genera(const RichiestaFileDatiFatture& r) {
        Esito e;
        QStringList scritti;
        e.scritto = w.MakeFileDatiFatture(r, e.log, scritti, e.errore);
        e.righe = Anomalie(r.nomeFileLog);
        return e;
    }
    // Said in the singular for one.
    static QString Segnalazioni(int n) {
        return n == 1 ? QStringLiteral("(1 segnalazione)") : QStringLiteral("(%1 segnalazioni)").arg(n);
    }
    // What the run counts: the anomaly lines and, after them, each error of the schema.
    static qsizetype Segnalate(const QStringList& righe) {
        const qsizetype schema = righe.indexOf(QRegularExpression(".* - ERRORI RISCONTRATI .*"));
        if (schema < 0) return righe.size();
        return schema - 4 + righe.filter(QRegularExpression("^Messaggio: ")).size();
    }
};

// One datum the file cannot carry in each case: one line names subject (and
// document) and field, the run counts one refusal, no file is kept and the number
// stays. A foreign VAT number is not held to the Italian rule.
TEST_P(FileDatiFattureRifiuti, UnRifiutoPerCaso) {
    Trimestre();
    // An Italian supplier for the received invoices.
    Giornale({"00009", "001", "F", "F00003", "20/03/2018", "20/03/2018", "2", "QFT", "Q22", 100, 22, "01", 9});
    ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 10);
    const char* const alfa = "DTE - Cliente: 000001 Alfa S.p.A. ";
    const char* const italiano = "DTR - Fornitore: F00003 Fornitore Italiano ";
    const struct Caso {
        const char* nome;
        int tipo;
        const char* sql;   // the datum made wrong
        QString riga;      // "" for a file kept
    } casi[] = {
        {"partita IVA di 10 cifre", 0, "UPDATE [Anagrafica Clienti] SET [Partita Iva] = '1234567890' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Partita Iva' vale '1234567890' ma una partita IVA italiana è di 11 cifre"},
        {"partita IVA di 12 cifre", 0, "UPDATE [Anagrafica Clienti] SET [Partita Iva] = '123456789030' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Partita Iva' vale '123456789030' ma una partita IVA italiana è di 11 cifre"},
        {"cifra di controllo", 0, "UPDATE [Anagrafica Clienti] SET [Partita Iva] = '12345678904' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Partita Iva' vale '12345678904' ma la cifra di controllo della partita IVA è errata"},
        {"fornitore italiano, 10 cifre", 1,
         "UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '4444444444' WHERE [Codice Cliente] = 'F00003'",
         QString(italiano) + ", il campo 'Partita Iva' vale '4444444444' ma una partita IVA italiana è di 11 cifre"},
        {"azienda, cifra di controllo", 0, "UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567898'",
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Partita Iva' vale '01234567898' ma la cifra di controllo della "
         "partita IVA è errata"},
        {"azienda DTR, 10 cifre", 1, "UPDATE [Tabella Azienda] SET [Partita Iva] = '0123456789'",
         "DTR - Azienda: Ditta Prova S.r.l. , il campo 'Partita Iva' vale '0123456789' ma una partita IVA italiana è di "
         "11 cifre"},
        // A subject's tax code by the rule of every file; a blank cleaned, a TAB named.
        {"codice fiscale con il carattere di controllo errato", 0,
         "UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA80A01H501X' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Codice Fiscale' vale 'RSSMRA80A01H501X' ma il carattere di controllo (l'ultimo) "
                         "del codice fiscale è errato"},
        {"codice fiscale di 12 caratteri", 0,
         "UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA80A01H' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Codice Fiscale' vale 'RSSMRA80A01H' ma un codice fiscale è di 11 cifre o di 16 "
                         "caratteri"},
        {"codice fiscale di un omonimo", 0,
         "UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA80A01H50MM' WHERE [Codice Cliente] = '000001'", ""},
        {"partita IVA con uno spazio indivisibile", 0,
         "UPDATE [Anagrafica Clienti] SET [Partita Iva] = '12345678903\u00A0' WHERE [Codice Cliente] = '000001'", ""},
        {"partita IVA con un TAB", 0,
         "UPDATE [Anagrafica Clienti] SET [Partita Iva] = '12345678903\t' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Partita Iva' contiene il carattere TAB (U+0009), che il file non ammette"},
        {"trattino morbido nel nome", 0,
         "UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Alfa S.p.A.', [Ragione Sociale 2] = 'No\u00ADrd' "
         "WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Ragione Sociale' contiene il carattere invisibile U+00AD, che il file non "
                         "ammette"},
        {"partita IVA estera di 11 cifre", 1,
         "UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '12345678904' WHERE [Codice Cliente] = 'F00002'", ""},
        {"né partita IVA né codice fiscale", 0,
         "UPDATE [Anagrafica Clienti] SET [Partita Iva] = '', [Codice Fiscale] = '' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", deve essere valorizzato almeno un campo fra codice fiscale e partita IVA"},
        {"fornitore senza partita IVA", 1,
         "UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '' WHERE [Codice Cliente] = 'F00003'",
         QString(italiano) + ", deve essere valorizzata la partita IVA"},
        {"cap con una lettera", 0, "UPDATE [Anagrafica Clienti] SET [Cap] = 'AB123' WHERE [Codice Cliente] = '000001'",
         QString(alfa) + ", il campo 'Cap' vale 'AB123' ma deve contenere 5 cifre per un soggetto italiano"},
        {"cap con la O", 1, "UPDATE [Anagrafica Fornitori] SET [Cap] = '2O121' WHERE [Codice Cliente] = 'F00003'",
         QString(italiano) + ", il campo 'Cap' vale '2O121' ma deve contenere 5 cifre per un soggetto italiano"},
        // The company's own numbers as stored, judged as a counterpart's: blanks
        // cleaned, a TAB or a line break named.
        {"azienda, partita IVA con uno spazio in coda", 0, "UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567897 '",
         ""},
        {"azienda, partita IVA con un TAB", 0, "UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567897\t'",
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Partita Iva' contiene il carattere TAB (U+0009), che il file "
         "non ammette"},
        {"azienda DTR, partita IVA con un LF", 1, "UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567897\n'",
         "DTR - Azienda: Ditta Prova S.r.l. , il campo 'Partita Iva' contiene il carattere LF (U+000A), che il file "
         "non ammette"},
        {"azienda, codice fiscale con un TAB", 0, "UPDATE [Tabella Azienda] SET [Codice Fiscale] = '01234567897\t'",
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Codice Fiscale' contiene il carattere TAB (U+0009), che il "
         "file non ammette"},
        {"cap dell'azienda di 4 cifre", 0, "UPDATE [Tabella Azienda] SET [Cap] = '2012'",
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Cap' vale '2012' ma deve contenere 5 cifre per un soggetto "
         "italiano"},
        {"documento senza data", 0,
         "UPDATE [DatiFattureTestate] SET [DataDocumento] = NULL WHERE [NumeroRegistrazione] = '00002'",
         QString(alfa) + ", documento n. 2/A, il campo 'Data documento' non contiene una data"},
        {"imponibile di 13 cifre", 0,
         "UPDATE [DatiFattureRighe] SET [Imponib] = 1000000000000 WHERE [NumeroRegistrazione] = '00006'",
         QString(alfa) + ", documento n. 6/A, il campo 'Imponibile' vale 1000000000000.00 ma il file ammette al più 11 "
                         "cifre intere"},
        {"imposta di 12 cifre", 1,
         "UPDATE [DatiFattureRighe] SET [Imposta] = 100000000000 WHERE [NumeroRegistrazione] = '00009'",
         QString(italiano) + ", documento n. A/9, il campo 'Imposta' vale 100000000000.00 ma il file ammette al più 11 "
                             "cifre intere"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        cn->Execute(QString::fromUtf8(c.sql));
        Progressivo("7");
        auto r = Richiesta(c.tipo, "caso.xml");
        QFile::remove(r.nomeFile);
        const Esito e = Genera(r);
        if (c.riga.isEmpty()) {
            EXPECT_TRUE(e.scritto) << e.errore.toStdString() << "\n" << e.righe.join("\n").toStdString();
            EXPECT_EQ(ErroriDatiFattura(Leggi(r.nomeFile)), "");
            EXPECT_EQ(w.ProgressivoMemorizzato(), 8);
        } else {
            EXPECT_FALSE(e.scritto);
            EXPECT_TRUE(e.righe.contains(c.riga)) << e.righe.join("\n").toStdString();
            EXPECT_TRUE(e.errore.contains(Segnalazioni(1))) << e.errore.toStdString();
            EXPECT_FALSE(QFile::exists(r.nomeFile));
            EXPECT_EQ(w.ProgressivoMemorizzato(), 7);
        }
        EXPECT_EQ(e.log, Segnalate(e.righe));
        cn->RollbackTrans();
    }
}

// A control character in a natural person's first name or surname, the
// counterpart's or the company's, C1 controls included: refused by its code.
TEST_P(FileDatiFattureRifiuti, NomeECognomeConCaratteriDiControllo) {
    Giornale({"00001", "001", "C", "C00004", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", 1});
    ASSERT_EQ(Estrai(Variant(2018), Variant(6)), 1);
    const struct Caso {
        const char* sql;
        QString valore;
        QString riga;
    } casi[] = {
        {"UPDATE [Anagrafica Clienti] SET [Nome] = ? WHERE [Codice Cliente] = 'C00004'", QStringLiteral("Ma\trio"),
         "DTE - Cliente: C00004 Bianchi Mario , il campo 'Nome' contiene il carattere TAB (U+0009), che il file non ammette"},
        {"UPDATE [Anagrafica Clienti] SET [Cognome] = ? WHERE [Codice Cliente] = 'C00004'",
         QString::fromUtf16(u"Bian\u0085chi"),
         "DTE - Cliente: C00004 Bianchi Mario , il campo 'Cognome' contiene il carattere di controllo U+0085, che il "
         "file non ammette"},
        {"UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 1, [Cognome] = 'Verdi', [Nome] = ?",
         QStringLiteral("Lu\rca"),
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Nome' contiene il carattere CR (U+000D), che il file non ammette"},
        {"UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 1, [Nome] = 'Luca', [Cognome] = ?",
         QString::fromUtf16(u"Ver\u0085di"),
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Cognome' contiene il carattere di controllo U+0085, che il file "
         "non ammette"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        cn->BeginTrans();
        cn->Execute(QString::fromUtf8(c.sql), {Variant(c.valore)});
        auto r = Richiesta(0, "persona.xml");
        r.periodo = 6;
        const Esito e = Genera(r);
        EXPECT_FALSE(e.scritto);
        EXPECT_TRUE(e.righe.contains(c.riga)) << e.righe.join("\n").toStdString();
        EXPECT_TRUE(e.errore.contains(Segnalazioni(1))) << e.errore.toStdString();
        EXPECT_EQ(w.ProgressivoMemorizzato(), 0);
        cn->RollbackTrans();
    }
}

// A period without documents: told in Italian before the schema, no number taken.
TEST_P(FileDatiFattureRifiuti, PeriodoSenzaDocumenti) {
    Trimestre();
    Progressivo("7");
    for (const int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        auto r = Richiesta(tipo, "vuoto.xml");
        r.periodo = 9;   // April: no document extracted
        const Esito e = Genera(r);
        EXPECT_FALSE(e.scritto);
        EXPECT_EQ(e.righe, QStringList{(tipo == 0 ? QStringLiteral("DTE") : QStringLiteral("DTR")) +
                                       QStringLiteral(" - Il periodo scelto non contiene documenti da comunicare")});
        EXPECT_EQ(e.errore, "Il periodo scelto non contiene documenti da comunicare: il file non è stato generato.");
        EXPECT_EQ(e.log, 1);
        EXPECT_FALSE(QFile::exists(r.nomeFile));
        EXPECT_EQ(w.ProgressivoMemorizzato(), 7);
    }
}

// Names longer than their elements: cut as the file's rule says, and told with the
// text left out (the subject, the field); the file is kept.
TEST_P(FileDatiFattureRifiuti, NomiTroncatiConAvviso) {
    Trimestre();
    const QString novanta = QStringLiteral("Alfa Sistemi Informativi per la Contabilità e per il Controllo delle Ditte Italiane S.p.A.");
    ASSERT_EQ(novanta.size(), 90);
    const QString via = QStringLiteral("Via dei Mille ") + QString(50, u'x');
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ?, [Indirizzo] = ? WHERE [Codice Cliente] = '000001'",
                {Variant(novanta), Variant(via)});
    auto r = Richiesta(0, "lunghi.xml");
    const Esito e = Genera(r);
    ASSERT_TRUE(e.scritto) << e.errore.toStdString() << "\n" << e.righe.join("\n").toStdString();
    const QString testa = QStringLiteral("DTE - Cliente: 000001 ") + novanta + QLatin1Char(' ');
    EXPECT_EQ(e.righe, (QStringList{testa + ", il campo 'Ragione Sociale' ha 90 caratteri: nel file ne sono scritti 80, "
                                            "la parte esclusa è '" + novanta.mid(80) + "'",
                                    testa + ", il campo 'Indirizzo' ha 64 caratteri: nel file ne sono scritti 60, la parte "
                                            "esclusa è 'xxxx'"}));
    EXPECT_EQ(e.log, 2);
    const QByteArray xml = Leggi(r.nomeFile);
    EXPECT_EQ(ErroriDatiFattura(xml), "");
    const QStringList a = Albero(xml);
    EXPECT_TRUE(a.contains("DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Denominazione=" + novanta.left(80)));
    EXPECT_TRUE(a.contains("DTE/CessionarioCommittenteDTE/AltriDatiIdentificativi/Sede/Indirizzo=" + via.left(60)));
}

// More than 1,000 documents of a customer whose postcode the file refuses: one
// line, one refusal, though its block is in two files.
TEST_P(FileDatiFattureRifiuti, MilleDocumentiUnaSegnalazione) {
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Cap] = 'AB123' WHERE [Codice Cliente] = '000001'");
    cn->BeginTrans();
    for (int i = 1; i <= 1001; ++i) {
        const QByteArray numero = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
        Giornale({numero.constData(), "001", "C", "000001", "15/01/2018", "15/01/2018", "1", "QFT", "Q22", 100, 22, "01", i});
    }
    cn->CommitTrans();
    ASSERT_EQ(Estrai(Variant(2018), Variant(6)), 1001);
    Progressivo("41");
    auto r = Richiesta(0);
    r.periodo = 6;
    const Esito e = Genera(r);
    EXPECT_FALSE(e.scritto);
    // The schema, the last guard, finds the postcode in both files; the line is one.
    EXPECT_EQ(e.righe.value(0), "DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Cap' vale 'AB123' ma deve contenere 5 "
                                "cifre per un soggetto italiano");
    EXPECT_EQ(e.righe.filter(QRegularExpression("^DTE - .*AB123")).size(), 1);
    EXPECT_TRUE(e.errore.contains(Segnalazioni(1))) << e.errore.toStdString();
    EXPECT_EQ(e.log, Segnalate(e.righe));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
    EXPECT_TRUE(QDir(dir->path()).entryList({"*.xml"}).isEmpty());
}

// The numbers go back whatever stops the run: the document rows that cannot be
// read, a failure while the file is made, a file that cannot be written.
TEST_P(FileDatiFattureRifiuti, NumeriRestituiti) {
    Trimestre();
    const auto numeroNonSpeso = [&] { EXPECT_EQ(w.ProgressivoMemorizzato(), 41); };
    for (const int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        Progressivo("41");
        // A file that cannot be written: its folder is missing.
        auto r = Richiesta(tipo, "manca/file.xml");
        Esito e = Genera(r);
        EXPECT_FALSE(e.scritto);
        EXPECT_TRUE(e.errore.startsWith("Impossibile scrivere il file " + r.nomeFile)) << e.errore.toStdString();
        numeroNonSpeso();
        // A failure while the file is made.
        BarraCheFallisce barra;
        w.barra = &barra;
        r = Richiesta(tipo, "file.xml");
        EXPECT_THROW(Genera(r), std::runtime_error);
        w.barra = nullptr;
        EXPECT_FALSE(QFile::exists(r.nomeFile));
        numeroNonSpeso();
    }
    // The rows table unreadable: the error goes up, no number is spent.
    cn->Execute("DROP TABLE [DatiFattureRighe]");
    for (const int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        auto r = Richiesta(tipo, "righe.xml");
        EXPECT_ANY_THROW(Genera(r));
        EXPECT_FALSE(QFile::exists(r.nomeFile));
        numeroNonSpeso();
    }
}

// Every cut at its edge: a name of 81 characters (80 pass in silence), two lines of a
// name whose join passes 80, the counterpart's first name, surname and town, each
// field of the company; one line each, naming subject, field and the part left out.
TEST_P(FileDatiFattureRifiuti, OgniTaglioConIlSuoAvviso) {
    Trimestre();
    const QString x81 = QString(80, u'R') + u'Z', x80(80, u'R'), x61 = QString(60, u'L') + u'Y';
    const QString meta = QString(50, u'A'), seconda = QStringLiteral("Seconda riga ") + QString(27, u'S');
    const struct Caso {
        const char* nome;
        const char* sql;
        std::vector<Variant> valori;
        QStringList attese;   // the cut lines of the run
    } casi[] = {
        {"ragione sociale di 81", "UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = '000001'",
         {Variant(x81)},
         {"DTE - Cliente: 000001 " + x81 +
          " , il campo 'Ragione Sociale' ha 81 caratteri: nel file ne sono scritti 80, la parte esclusa è 'Z'"}},
        {"ragione sociale di 80", "UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = '000001'",
         {Variant(x80)}, {}},
        {"due righe oltre 80",
         "UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ?, [Ragione Sociale 2] = ? WHERE [Codice Cliente] = '000001'",
         {Variant(meta), Variant(seconda)},
         {"DTE - Cliente: 000001 " + meta + " , il campo 'Ragione Sociale' ha 91 caratteri: nel file ne sono scritti "
                                            "80, la parte esclusa è '" + (meta + ' ' + seconda).mid(80) + "'"}},
        {"nome e cognome della controparte",
         "UPDATE [Anagrafica Clienti] SET [Persona Fisica] = 1, [Nome] = ?, [Cognome] = ? WHERE [Codice Cliente] = '000001'",
         {Variant(x61), Variant(x61 + "KK")},
         {"DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Nome' ha 61 caratteri: nel file ne sono scritti 60, la parte "
          "esclusa è 'Y'",
          "DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Cognome' ha 63 caratteri: nel file ne sono scritti 60, la "
          "parte esclusa è 'YKK'"}},
        {"località della controparte", "UPDATE [Anagrafica Clienti] SET [Località] = ? WHERE [Codice Cliente] = '000001'",
         {Variant(x61)},
         {"DTE - Cliente: 000001 Alfa S.p.A. , il campo 'Località' ha 61 caratteri: nel file ne sono scritti 60, la "
          "parte esclusa è 'Y'"}},
        {"ragione sociale, indirizzo e città dell'azienda",
         "UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?, [Indirizzo] = ?, [Citta] = ?",
         {Variant(x81), Variant(x61), Variant(x61 + "W")},
         {"DTE - Azienda: " + x81 + " , il campo 'Ragione Sociale' ha 81 caratteri: nel file ne sono scritti 80, la "
                                   "parte esclusa è 'Z'",
          "DTE - Azienda: " + x81 + " , il campo 'Indirizzo' ha 61 caratteri: nel file ne sono scritti 60, la parte "
                                   "esclusa è 'Y'",
          "DTE - Azienda: " + x81 + " , il campo 'Città' ha 62 caratteri: nel file ne sono scritti 60, la parte "
                                   "esclusa è 'YW'"}},
        {"nome e cognome dell'azienda", "UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 1, [Nome] = ?, [Cognome] = ?",
         {Variant(x61), Variant(x61)},
         {"DTE - Azienda: Ditta Prova S.r.l. , il campo 'Nome' ha 61 caratteri: nel file ne sono scritti 60, la parte "
          "esclusa è 'Y'",
          "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Cognome' ha 61 caratteri: nel file ne sono scritti 60, la parte "
          "esclusa è 'Y'"}},
    };
    const auto tagli = [](const QStringList& righe) { return righe.filter(QStringLiteral(" caratteri: nel file ne sono scritti ")); };
    const QString azienda = vb::AsText(cn->Scalar("SELECT [Ragione Sociale] FROM [Tabella Azienda]"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute(QString::fromUtf8(c.sql), c.valori);
        auto r = Richiesta(0, "tagli.xml");
        const Esito e = Genera(r);
        EXPECT_TRUE(e.scritto) << e.errore.toStdString() << "\n" << e.righe.join("\n").toStdString();
        EXPECT_EQ(tagli(e.righe), c.attese) << e.righe.join("\n").toStdString();
        EXPECT_EQ(ErroriDatiFattura(Leggi(r.nomeFile)), "");
        // Back to the fixture's data for the next case.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Alfa S.p.A.', [Ragione Sociale 2] = NULL, "
                    "[Persona Fisica] = 0, [Nome] = NULL, [Cognome] = NULL, [Località] = 'Roma' "
                    "WHERE [Codice Cliente] = '000001'");
        cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?, [Indirizzo] = 'Via Roma 1', [Citta] = 'Milano'",
                    {Variant(azienda)});
        cn->Execute("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 0, [Nome] = NULL, [Cognome] = NULL");
    }
}

// The declarant's and the company's numeric codes by the one rule of every writer;
// the lines of duplicate VAT numbers show their names' TAB and separator by code.
// Two or three subjects on one number however it is stored (a blank at one end, a
// no-break space, small letters): one duplicate line, quoting the number as the file
// writes it and every subject by code, the same on both kinds.
TEST_P(FileDatiFattureRifiuti, DoppiDiOgniGrafia) {
    Trimestre();
    const QString alfa = QStringLiteral("000001 Alfa S.p.A."), orto = QStringLiteral("C00002 Dell'Orto & Figli");
    const QString terzo = QStringLiteral("C00003 ") +
                          vb::AsText(cn->Scalar("SELECT [Ragione Sociale] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = 'C00003'"));
    const QString pi = QStringLiteral("Cliente con 'Partita IVA' duplicata: 07777777777 - ");
    const QString fine = QStringLiteral(" (duplicazione del blocco <CessionarioCommittenteDTE> per lo stesso soggetto)");
    const struct {
        const char* colonna;
        const char16_t* primo;
        const char16_t* secondo;
        const char16_t* terzo;   // C00003's, nullptr to leave it
        QString riga;
    } casi[] = {
        {"Partita Iva", u"07777777777 ", u"07777777777", nullptr, pi + alfa + ", " + orto + fine},
        {"Partita Iva", u"07777777777\u00A0", u" 07777777777", nullptr, pi + alfa + ", " + orto + fine},
        {"Partita Iva", u"07777777777", u"0777 7777777", u"07777777777\u00A0", pi + alfa + ", " + orto + ", " + terzo + fine},
        {"Codice Fiscale", u"rssmra80a01h501u", u"RSSMRA80A01H501U", nullptr,
         "Cliente con 'Codice Fiscale' duplicato: RSSMRA80A01H501U - " + alfa + ", " + orto + fine},
        {"Codice Fiscale", u"RSSMRA80A01H501U", u"rssmra80a01h501u", u"rssmra80 a01h501u",
         "Cliente con 'Codice Fiscale' duplicato: RSSMRA80A01H501U - " + alfa + ", " + orto + ", " + terzo + fine},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        cn->BeginTrans();
        const QString sql = QStringLiteral("UPDATE [Anagrafica Clienti] SET [%1] = ? WHERE [Codice Cliente] = ?")
                                .arg(QLatin1String(c.colonna));
        cn->Execute(sql, {Variant(QString::fromUtf16(c.primo)), Variant("000001")});
        cn->Execute(sql, {Variant(QString::fromUtf16(c.secondo)), Variant("C00002")});
        if (c.terzo) cn->Execute(sql, {Variant(QString::fromUtf16(c.terzo)), Variant("C00003")});
        auto r = Richiesta(0, "doppi.xml");
        const Esito e = Genera(r);
        const QStringList doppi = e.righe.filter(QStringLiteral("duplicat"));
        ASSERT_EQ(doppi.size(), 1) << e.righe.join("\n").toStdString();
        EXPECT_EQ(doppi[0], c.riga);
        cn->RollbackTrans();
    }
}

// Every value a stored number can hold, as customer 000001's VAT number and tax code:
// a number cleaned gives the file and the log of the clean number, a value of blanks
// those of the empty one, a character no number holds refuses the file naming it.
TEST_P(FileDatiFattureRifiuti, OgniValoreMemorizzatoUnGiudizio) {
    Trimestre();
    struct Esito {
        bool scritto = false;
        QString errore;
        QStringList righe;
        QByteArray file;
        bool operator==(const Esito&) const = default;
    };
    const auto genera = [&](const QString& colonna, const QString& valore) {
        cn->BeginTrans();
        cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [%1] = ? WHERE [Codice Cliente] = '000001'").arg(colonna),
                    {Variant(valore)});
        auto r = Richiesta(0, "numeri.xml");
        QFile::remove(r.nomeFile);
        const auto g = Genera(r);
        Esito e{g.scritto, g.errore, g.righe, QFile::exists(r.nomeFile) ? Leggi(r.nomeFile) : QByteArray()};
        cn->RollbackTrans();
        return e;
    };
    for (const char* nome : {"Partita Iva", "Codice Fiscale"}) {
        SCOPED_TRACE(nome);
        const QString colonna = QString::fromLatin1(nome);
        const QString pulito =
            vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000001'")
                                      .arg(colonna)));
        ASSERT_FALSE(pulito.isEmpty());
        const Esito chiaro = genera(colonna, pulito), vuoto = genera(colonna, QString());
        ASSERT_TRUE(chiaro.scritto) << chiaro.righe.join("\n").toStdString();
        EXPECT_EQ(ErroriDatiFattura(chiaro.file), "");
        for (const NumeroMemorizzato& n : NumeriMemorizzati()) {
            SCOPED_TRACE(n.caso);
            const Esito e = genera(colonna, n.memorizzato(pulito));
            Giudica(n, pulito, e, chiaro, vuoto, [&](const QString& carattere) {
                EXPECT_FALSE(e.scritto);
                EXPECT_TRUE(e.righe.join("\n").contains(carattere)) << e.righe.join("\n").toStdString();
                EXPECT_TRUE(e.righe.join("\n").contains("000001")) << e.righe.join("\n").toStdString();
            });
        }
    }
}

TEST_P(FileDatiFattureRifiuti, CodiciNumericiENomiDeiDoppi) {
    Trimestre();
    const struct {
        const char* dichiarante;
        const char* azienda;
        const char* atteso;
    } casi[] = {
        {"01234567890", "01234567897",
         "Dichiarante: 01234567890 , il campo 'Codice fiscale' vale '01234567890' ma la cifra di controllo del codice "
         "fiscale numerico è errata"},
        {"012345678970", "01234567897",
         "Dichiarante: 012345678970 , il campo 'Codice fiscale' vale '012345678970' ma un codice fiscale è di 11 cifre "
         "o di 16 caratteri"},
        {"RSSMRA70A01F205V", "01234567890",
         "DTE - Azienda: Ditta Prova S.r.l. , il campo 'Codice Fiscale' vale '01234567890' ma la cifra di controllo del "
         "codice fiscale numerico è errata"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        cn->Execute("UPDATE [Tabella Azienda] SET [Codice Fiscale] = ?", {Variant(c.azienda)});
        auto r = Richiesta(0, "codici.xml");
        r.codiceFiscaleDich = QString::fromLatin1(c.dichiarante);
        r.codiceCaricaDich = "1";
        const Esito e = Genera(r);
        EXPECT_FALSE(e.scritto);
        EXPECT_TRUE(e.righe.contains(QString::fromUtf8(c.atteso))) << e.righe.join("\n").toStdString();
        EXPECT_FALSE(QFile::exists(r.nomeFile));
    }
    cn->Execute("UPDATE [Tabella Azienda] SET [Codice Fiscale] = '01234567897'");
    const Variant pi = cn->Scalar("SELECT [Partita Iva] FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000001'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ?, [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00002'",
                {pi, Variant(QString::fromUtf16(u"Dell\tOrto\u2028Figli"))});
    auto r = Richiesta(0, "doppi.xml");
    const Esito e = Genera(r);
    const QStringList doppi = e.righe.filter(QStringLiteral("duplicata"));
    ASSERT_FALSE(doppi.isEmpty()) << e.righe.join("\n").toStdString();
    EXPECT_TRUE(doppi.join("\n").contains(QStringLiteral("C00002 Dell[U+0009]Orto[U+2028]Figli (duplicazione")))
        << doppi.join("\n").toStdString();
    for (const QString& l : doppi)
        EXPECT_FALSE(l.contains(u'\t') || l.contains(QChar(0x2028))) << l.toStdString();
}

// A name the schema refuses, with a right-to-left override and a line separator: the
// schema's lines quote it as the Italian line shows it, by code, so that no line of
// the log is turned around or broken in the viewer.
TEST_P(FileDatiFattureRifiuti, RigheDelloSchemaSenzaCaratteriGrezzi) {
    Trimestre();
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = ? WHERE [Codice Cliente] = '000001'",
                {Variant(QString::fromUtf16(u"Alfa\u202ESpA\u2028Nord"))});
    auto r = Richiesta(0, "invisibili.xml");
    const Esito e = Genera(r);
    EXPECT_FALSE(e.scritto);
    const QStringList schema = e.righe.filter(QStringLiteral("Messaggio: "));
    ASSERT_FALSE(schema.isEmpty()) << e.righe.join("\n").toStdString();
    EXPECT_TRUE(schema.join("\n").contains(QStringLiteral("Alfa[U+202E]SpA[U+2028]Nord"))) << schema.join("\n").toStdString();
    for (const QString& l : e.righe) {
        EXPECT_FALSE(l.contains(QChar(0x202E)) || l.contains(QChar(0x2028))) << l.toStdString();
    }
    // The file itself holds every line whole.
    const QString log = QString::fromUtf8(Leggi(r.nomeFileLog));
    EXPECT_FALSE(log.contains(QChar(0x202E)) || log.contains(QChar(0x2028)));
}

RAVO_BOTH_KINDS(FileDatiFattureRifiuti);

} // namespace test_file_dati_fatture_rifiuti
