// The numbers and codes of the 2013 communication by the rule every tax file
// shares: one VAT number (however its blanks were typed) one slot of the aggregated
// quadro, its fields summed before rounding; a tax code of any subject checked for
// its shape and check character; a cut measured on the text as written; an EU
// counterpart told what becomes of it.
#include "FileSpesometroFixture.h"
#include "runtime/RuntimeError.h"
#include "telematics/CaratteriFiscali.h"

using namespace ravo;
using namespace ravo::test;

namespace test_file_codici {

// The 24-character fields of the pages of a quadro, in the records' order.
QStringList CampiQuadro(const QStringList& records, const QString& quadro) {
    QStringList out;
    for (const QString& r : records) {
        if (!(r.startsWith('C') || r.startsWith('D')) || Pos(r, 90, 91) != quadro) continue;
        const QString corpo = Pos(r, 90, 1889);
        for (qsizetype i = 0; i + 24 <= corpo.size(); i += 24)
            if (!corpo.mid(i, 24).trimmed().isEmpty()) out << corpo.mid(i, 24);
    }
    return out;
}

// The lines of the warnings file after its heading.
QStringList SegnalazioniScritte(const QString& file) {
    QStringList righe = LeggiRighe(file).mid(4);
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return righe;
}

class FileCodici : public SpesometroFileDb {};

// A branch and a customer keyed twice with one VAT number, one of them typed with a
// no-break space: one FA slot, each amount the sum of theirs rounded once (100.50 +
// 200.50 is 301, not 101 + 201), the same bytes on both kinds and in both writers.
TEST_P(FileCodici, UnaPartitaIvaUnSoloRigoSommato) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [No su Allegati IVA]) VALUES "
                "('C00051', 'Filiale Nord', '00010000081', '', 'IT', 0, 0), "
                "('C00052', 'Filiale Sud', ?, '', 'IT', 0, 0)",
                {Variant(QString::fromUtf16(u"00010000081\u00A0"))});
    Scrivi(Op{0, "1", "C", "C00051", "00001", "10/01/2013", Variant(1), "A", 0, 100.50, 22.30});
    Scrivi(Op{0, "1", "C", "C00052", "00002", "11/01/2013", Variant(2), "A", 0, 200.50, 22.30});
    const QStringList attesi{F("FA001001", "00010000081", false), F("FA001004", "2", true), F("FA001007", "301", true),
                             F("FA001008", "45", true)};
    for (const bool anteriore : {false, true}) {
        SCOPED_TRACE(anteriore ? "anteriore" : "corrente");
        ParametriFileSpesometro p = Parametri(dir.path());
        p.indiceFormato = Variant(0);
        p.quadroFA = Variant(1);
        ASSERT_EQ(Errore(p, anteriore), "(nessun errore)");
        EXPECT_EQ(CampiQuadro(Records(p.nomeFile), "FA"), attesi);
    }
}

// A number stored with an ordinary space at one end (the registry window trims on
// save; the archive transfer, the SQL window or an older company do not), alone and
// beside its clean spelling held by a second subject, on either side and in either
// pass: one slot keyed by the cleaned number, with its count and every amount, and
// no line in the warnings. Figures by hand: the first subject's two documents are
// 100.50 + 50.25 = 150.75 (151) and 22.30 + 11.10 = 33.40 (33); with the second's
// 200.25 and 44.05 they make 351.00 (351) and 77.45 (77).
TEST_P(FileCodici, NumeroConUnoSpazioInUnSoloRigo) {
    ASSERT_TRUE(dir.isValid());
    const struct Caso {
        const char* nome;
        const char* ind;          // "C" or "F": the side of both subjects
        bool perPartitaIVA;       // else the tax code of subjects without a VAT number
        const char* memorizzato;  // the first subject's spelling
        bool gemello;             // a second subject with the clean spelling
    } casi[] = {
        {"cliente, spazio in coda", "C", true, "00010000081 ", false},
        {"cliente, spazio in testa", "C", true, " 00010000081", false},
        {"cliente, spazio in coda e gemello pulito", "C", true, "00010000081 ", true},
        {"fornitore, spazio in coda", "F", true, "00010000081 ", false},
        {"fornitore, spazio in testa e gemello pulito", "F", true, " 00010000081", true},
        {"codice fiscale, spazio in coda", "C", false, "00010000081 ", false},
        {"codice fiscale, spazio in testa e gemello pulito", "C", false, " 00010000081", true},
        {"codice fiscale del fornitore, spazio in coda e gemello pulito", "F", false, "00010000081 ", true},
    };
    for (const bool anteriore : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + c.nome);
            const bool fornitore = QByteArray(c.ind) == "F";
            const QString tabella = fornitore ? "Anagrafica Fornitori" : "Anagrafica Clienti";
            const QString colonna = c.perPartitaIVA ? "Partita Iva" : "Codice Fiscale";
            cn->Execute("DELETE FROM [Spesometro2013Riepilogato]");
            cn->Execute("DELETE FROM [" + tabella + "] WHERE [Codice Cliente] IN ('X00071', 'X00072')");
            cn->Execute("INSERT INTO [" + tabella + "] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                        "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                        "('X00071', 'Primo', '', '', 'IT', 0), ('X00072', 'Secondo', '', '', 'IT', 0)");
            cn->Execute("UPDATE [" + tabella + "] SET [" + colonna + "] = ? WHERE [Codice Cliente] = 'X00071'",
                        {Variant(c.memorizzato)});
            cn->Execute("UPDATE [" + tabella + "] SET [" + colonna + "] = '00010000081' WHERE [Codice Cliente] = 'X00072'");
            Documento(c.ind, "X00071", 1, "10/01/2013", 100.50, 22.30);
            Documento(c.ind, "X00071", 2, "11/01/2013", 50.25, 11.10);
            if (c.gemello) Documento(c.ind, "X00072", 3, "12/01/2013", 200.25, 44.05);
            ParametriFileSpesometro p = Parametri(dir.path());
            p.quadroFA = Variant(1);
            ASSERT_EQ(Errore(p, anteriore), "(nessun errore)");
            const QString n = c.gemello ? "3" : "2", imponibile = c.gemello ? "351" : "151",
                          imposta = c.gemello ? "77" : "33";
            QStringList attesi{F(c.perPartitaIVA ? "FA001001" : "FA001002", "00010000081", false)};
            attesi << (fornitore ? F("FA001005", n, true) : F("FA001004", n, true));
            attesi << F(fornitore ? "FA001012" : "FA001007", imponibile, true)
                   << F(fornitore ? "FA001013" : "FA001008", imposta, true);
            EXPECT_EQ(CampiQuadro(Records(p.nomeFile), "FA"), attesi);
            if (!anteriore) {
                EXPECT_EQ(SegnalazioniScritte(p.nomeFileSegnalazioni), QStringList());
            }
        }
}

// A firm whose tax code a subject without a VAT number also holds, and a sole trader
// whose VAT number goes with a person's tax code the same person holds as a private
// customer: the firm's operations are in its VAT number's slot only, the other's in
// the tax code's, each once. By hand: the firm 1000 + 220, the other 100 + 22; the
// file's sales are 1100, not 2100.
TEST_P(FileCodici, DittaEPersonaSulloStessoCodiceUnaVoltaSola) {
    ASSERT_TRUE(dir.isValid());
    const struct Caso {
        const char* nome;
        const char* codice;   // the firm's tax code, the other subject's too
    } casi[] = {{"ditta", "00010000081"}, {"ditta individuale", "RSSNNA70A41Z133Y"}};
    for (const bool anteriore : {false, true})
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + c.nome);
            cn->Execute("DELETE FROM [Spesometro2013Riepilogato]");
            cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] IN ('X00081', 'X00082')");
            cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                        "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                        "('X00081', 'Ditta', '00010000081', ?, 'IT', 0), ('X00082', 'Privato', '', ?, 'IT', 1)",
                        {Variant(c.codice), Variant(c.codice)});
            Documento("C", "X00081", 1, "10/01/2013", 1000, 220);
            Documento("C", "X00082", 2, "11/01/2013", 100, 22);
            ParametriFileSpesometro p = Parametri(dir.path());
            p.quadroFA = Variant(1);
            ASSERT_EQ(Errore(p, anteriore), "(nessun errore)");
            EXPECT_EQ(CampiQuadro(Records(p.nomeFile), "FA"),
                      (QStringList{F("FA001001", "00010000081", false), F("FA001004", "1", true),
                                   F("FA001007", "1000", true), F("FA001008", "220", true),
                                   F("FA002002", c.codice, false), F("FA002004", "1", true),
                                   F("FA002007", "100", true), F("FA002008", "22", true)}));
        }
}

// A person's tax code in a quadro and in the frontispiece: its letters and digits in
// their places (a namesake's letters for digits), its check character, 16 long; a
// code of digits only by the numeric rule. A wrong one refuses the file naming field
// and subject; a blank is cleaned, a TAB named.
TEST_P(FileCodici, CodiciFiscaliDiOgniSoggetto) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00005", 1, "10/01/2013", 100, 22);
    const QString chi = QStringLiteral(" (quadro FE, cliente C00005 Rossi Anna).");
    const struct Caso {
        const char16_t* codice;
        const char* motivo;   // "" when written
    } casi[] = {
        {u"RSSNNA70A41Z133Y", ""},
        {u"RSSNNA70A41Z13PU", ""},   // a namesake's
        {u"rssnna70a41z133y\u00A0", ""},
        {u"RSSNNA70A41Z133X", "il carattere di controllo (l'ultimo) del codice fiscale è errato"},
        {u"RSSNNA70A41Z13PY", "il carattere di controllo (l'ultimo) del codice fiscale è errato"},
        {u"RSSNNA7OA41Z133Y", "il carattere 8 di un codice fiscale di persona fisica deve essere una cifra (o, nel "
                              "codice di un omonimo, una delle lettere LMNPQRSTUV)"},
        {u"RSSMRA80A01H", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"0123456789A", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"RSSNNA70A41Z133", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"0123456789", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"01234567898", "la cifra di controllo del codice fiscale numerico è errata"},
        {u"RSSNNA70A41Z133Y\t", "contiene il carattere TAB (U+0009), che un codice fiscale non può contenere"},
    };
    for (const bool anteriore : {false, true})
        for (const Caso& c : casi) {
            const QString codice = QString::fromUtf16(c.codice);
            SCOPED_TRACE((anteriore ? "anteriore, " : "corrente, ") + codice.toStdString());
            cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                        {Variant(codice)});
            ParametriFileSpesometro p = Parametri(dir.path());
            p.quadroFE = Variant(1);
            QFile::remove(p.nomeFile);
            const QString e = Errore(p, anteriore);
            if (!*c.motivo) {
                EXPECT_EQ(e, "(nessun errore)");
                EXPECT_TRUE(CampiQuadro(Records(p.nomeFile), "FE")
                                .contains(F("FE001002", codice.trimmed().toUpper().remove(QChar(0xA0)), false)));
                continue;
            }
            const QString scritto = caratteri_fiscali::Leggibile(codice);
            EXPECT_EQ(e.toStdString(), ("Il campo FE001002 (codice fiscale) vale '" + scritto + "' ma " +
                                        QString::fromUtf8(c.motivo) + chi)
                                           .toStdString());
            EXPECT_FALSE(QFile::exists(p.nomeFile));
        }
    // The signatory of the frontispiece by the same rule.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSNNA70A41Z133Y' WHERE [Codice Cliente] = 'C00005'");
    for (const bool anteriore : {false, true}) {
        ParametriFileSpesometro p = Parametri(dir.path());
        p.quadroFE = Variant(1);
        p.indiceImpegnoTrasmettere = Variant(1);
        p.codiceFiscaleSTC = Variant("RSSMRA70A01F205X");
        EXPECT_EQ(Errore(p, anteriore).toStdString(),
                  "Il campo codice fiscale del firmatario vale 'RSSMRA70A01F205X' ma il carattere di controllo "
                  "(l'ultimo) del codice fiscale è errato.");
    }
}

// A name whose capitals are longer than its letters: "ß" is written "SS", so a name
// of the field's width ending in it loses a letter, and that is told.
TEST_P(FileCodici, TaglioMisuratoSulTestoScritto) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    const QString nome = QString(59, QLatin1Char('a')) + QChar(0xDF);
    p.denominazioneSRC = Variant(nome);
    ASSERT_EQ(Errore(p, false), "(nessun errore)");
    EXPECT_TRUE(SegnalazioniScritte(p.nomeFileSegnalazioni)
                    .contains("Frontespizio: il campo 'denominazione' ha 61 caratteri: nel file ne sono scritti 60, la "
                              "parte esclusa è 'S'."))
        << SegnalazioniScritte(p.nomeFileSegnalazioni).join('\n').toStdString();
    EXPECT_TRUE(Records(p.nomeFile).value(1).contains(QString(59, QLatin1Char('A')) + QLatin1Char('S')));
}

// An EU customer of a resident's kind whose number has no country prefix: the
// registry's country says it is foreign, and the refusal says what the change of
// kind leads to (its operations out of the file, told), not another refusal.
// The aggregated quadro the same: its row has no registry row of its own, the
// slot's subjects say where it is.
TEST_P(FileCodici, ClienteUESenzaPrefissoConTipoResidente) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione]) "
                "VALUES ('XF', 'Francia di prova', 'FR', 1)");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], [Codice Nazione], "
                "[Tipo soggetto allegati]) VALUES ('C00061', 'Dupont Sud', '12345678901', 'XF', 0)");
    Documento("C", "C00061", 1, "10/01/2013", 100, 22);
    const struct {
        Variant ParametriFileSpesometro::*quadro;
        const char* campo;
        const char* soggetto;
    } quadri[] = {{&ParametriFileSpesometro::quadroFE, "FE001001", "quadro FE, cliente C00061 Dupont Sud"},
                  {&ParametriFileSpesometro::quadroFA, "FA001001",
                   "quadro FA, partita IVA 12345678901, cliente C00061 Dupont Sud"}};
    for (const bool anteriore : {false, true})
        for (const auto& q : quadri) {
            SCOPED_TRACE(std::string(anteriore ? "anteriore, " : "corrente, ") + q.campo);
            ParametriFileSpesometro p = Parametri(dir.path());
            p.*q.quadro = Variant(1);
            EXPECT_EQ(Errore(p, anteriore).toStdString(),
                      std::string("Il campo ") + q.campo + " (partita IVA) vale '12345678901' (" + q.soggetto +
                          "): il soggetto è del paese FR con una partita IVA estera, che il campo, riservato a una "
                          "partita IVA italiana, non può contenere: nell'anagrafica il suo 'Tipo soggetto allegati' deve "
                          "essere quello di un non residente; dopo la modifica le sue operazioni, di un soggetto "
                          "dell'Unione europea, restano fuori da questa comunicazione e sono segnalate nel file delle "
                          "segnalazioni.");
            EXPECT_FALSE(QFile::exists(p.nomeFile));
        }
}

RAVO_BOTH_KINDS(FileCodici);

} // namespace test_file_codici
